// Plane geometry in points (doubles) and colours on the unit scale.
#pragma once

#include <algorithm>
#include <span>

namespace ui {

struct Point {
    double x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    double width = 0, height = 0;
    bool operator==(const Size&) const = default;
};

struct EdgeInsets {
    double top = 0, left = 0, bottom = 0, right = 0;
    bool operator==(const EdgeInsets&) const = default;
};

// The size may be negative; the origin is then not the smallest corner, which is why the edge
// getters go through min and max.
struct Rect {
    Point origin;
    Size size;

    Rect() = default;
    Rect(Point o, Size s) : origin(o), size(s) {}
    Rect(double x, double y, double w, double h) : origin{x, y}, size{w, h} {}

    // With x 10 and width -4 the edges are 6 and 10, so minX() does not exceed maxX().
    double minX() const { return std::min(origin.x, origin.x + size.width); }
    double maxX() const { return std::max(origin.x, origin.x + size.width); }
    double midX() const { return origin.x + size.width / 2; }
    double minY() const { return std::min(origin.y, origin.y + size.height); }
    double maxY() const { return std::max(origin.y, origin.y + size.height); }
    double midY() const { return origin.y + size.height / 2; }
    double width() const { return size.width; }
    double height() const { return size.height; }
    Point center() const { return {midX(), midY()}; }
    // Tests for exact zero; a negative width or height does not count as empty.
    bool isEmpty() const { return size.width == 0 || size.height == 0; }

    // Half-open like the host toolkit: the max edges are outside.
    bool contains(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
    // Both sides move, so the size loses twice the amount: {0, 0, 10, 10} inset by 2 and 3 gives
    // {2, 3, 6, 4}. Negative amounts grow the rectangle; more than half the size makes the size
    // negative.
    Rect insetBy(double dx, double dy) const { return {origin.x + dx, origin.y + dy, size.width - 2 * dx, size.height - 2 * dy}; }
    Rect inset(const EdgeInsets& e) const {
        return {origin.x + e.left, origin.y + e.top, size.width - e.left - e.right, size.height - e.top - e.bottom};
    }
    Rect offsetBy(double dx, double dy) const { return {origin.x + dx, origin.y + dy, size.width, size.height}; }
    bool operator==(const Rect&) const = default;
};

// The smallest rectangle holding every point (the zero rectangle for none).
inline Rect boundingRect(std::span<const Point> points) {
    // Has to come before the scan, which starts from points[0].
    if (points.empty()) return {};
    double x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
    for (const Point& p : points) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // A single point gives a zero size, for which isEmpty() is true. Since contains() is
    // half-open, points on the right or bottom edge are not inside the result.
    return {x0, y0, x1 - x0, y1 - y0};
}

// Straight (not premultiplied) components, each 0..1.
struct Color {
    double r = 0, g = 0, b = 0, a = 1;
    bool operator==(const Color&) const = default;

    static Color black() { return {0, 0, 0, 1}; }
    static Color white() { return {1, 1, 1, 1}; }
    static Color clear() { return {0, 0, 0, 0}; }
};

}  // namespace ui

// Layout constraints: linear relations between the edges, sizes and centres
// of a view's subviews (and the view itself), made one by one or from the
// visual format language, held by the view and solved at its layout pass.
// Required constraints must hold; the others are met as closely as their
// priorities allow, higher priorities first. Labels and image views also
// pull towards their intrinsic sizes (hugging 250, compression resistance 750).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class View;

enum class LayoutAttribute { NotAnAttribute, Left, Right, Top, Bottom, Leading, Trailing, Width, Height, CenterX, CenterY };
enum class LayoutRelation { LessThanOrEqual = -1, Equal = 0, GreaterThanOrEqual = 1 };

namespace LayoutPriority {
constexpr float Required = 1000;
constexpr float DefaultHigh = 750;
constexpr float DefaultLow = 250;
}  // namespace LayoutPriority

// Spacing of a bare "-" in the visual format: between two views, and to the edge of the superview.
inline constexpr double kStandardSpacing = 8;
inline constexpr double kStandardSuperviewSpacing = 20;

class LayoutConstraint {
public:
    using Ptr = std::shared_ptr<LayoutConstraint>;

    // first.a1 (relation) multiplier * second.a2 + constant. `second` is null
    // with NotAnAttribute for a constant (a width or height). The views are
    // not owned: the view holding the constraint owns them as its subviews.
    static Ptr make(View* first, LayoutAttribute firstAttribute, LayoutRelation relation, View* second,
                    LayoutAttribute secondAttribute, double multiplier, double constant);

    // The constraints of one visual format line, such as "H:|-10-[a(90)]->=0-[b]|" or
    // "V:[a]-(-10)-[b]": "|" is the superview of the views named, a number or a
    // metric name is a spacing or size, "(...)" holds a list of predicates with
    // optional ==, <=, >= and "@priority", "[a(==b)]" equals b's width. An empty
    // list and a message in `error` (when given) for a format that does not parse.
    static std::vector<Ptr> constraintsWithVisualFormat(const std::string& format,
                                                        const std::map<std::string, double>& metrics,
                                                        const std::map<std::string, std::shared_ptr<View>>& views,
                                                        std::string* error = nullptr);

    View* firstItem() const { return first_; }
    LayoutAttribute firstAttribute() const { return firstAttribute_; }
    LayoutRelation relation() const { return relation_; }
    View* secondItem() const { return second_; }
    LayoutAttribute secondAttribute() const { return secondAttribute_; }
    double multiplier() const { return multiplier_; }
    double constant() const { return constant_; }
    void setConstant(double c) { constant_ = c; }
    float priority() const { return priority_; }
    void setPriority(float p) { priority_ = p; }

private:
    View* first_ = nullptr;
    LayoutAttribute firstAttribute_ = LayoutAttribute::NotAnAttribute;
    LayoutRelation relation_ = LayoutRelation::Equal;
    View* second_ = nullptr;
    LayoutAttribute secondAttribute_ = LayoutAttribute::NotAnAttribute;
    double multiplier_ = 1;
    double constant_ = 0;
    float priority_ = LayoutPriority::Required;
};

// Solves the constraints held by `container` and sets the frames of the
// container's subviews that they name (the container's own frame is given).
// Returns the required constraints that had to be broken because they
// contradict earlier ones, in the order they were given (empty when all hold).
std::vector<const LayoutConstraint*> applyConstraints(View& container, const std::vector<LayoutConstraint::Ptr>& constraints);

}  // namespace ui

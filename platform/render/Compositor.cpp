#include "platform/render/Compositor.h"

#include "platform/render/Composite.h"
#include "platform/render/Content.h"
#include "platform/render/Flip.h"
#include "platform/render/Shadow.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace render {

namespace {

// Offscreen planes never exceed this many pixels per side; a bigger extent is
// drawn at a lower resolution instead.
constexpr double kMaxPlanePixels = 4096;

// A flipping child turns in its own plane before it is placed in its parent's.
Homography childMapping(const ui::View& child, double time) {
    Homography placed = Homography::fromTransform(child.layer().presentationTransformToSuperlayer(time));
    if (auto flip = runningFlip(child, time)) return flipTurn(*flip, child.layer().presentationBounds(time)).then(placed);
    return placed;
}

ui::Rect unite(const ui::Rect& a, const ui::Rect& b) {
    double x0 = std::min(a.minX(), b.minX()), y0 = std::min(a.minY(), b.minY());
    double x1 = std::max(a.maxX(), b.maxX()), y1 = std::max(a.maxY(), b.maxY());
    return {x0, y0, x1 - x0, y1 - y0};
}

ShadowStyle shadowOf(const ui::Layer& layer, double pixelsPerPoint) {
    return {layer.shadowColor(), layer.shadowOpacity(), layer.shadowRadius() * pixelsPerPoint,
            {layer.shadowOffset().width * pixelsPerPoint, layer.shadowOffset().height * pixelsPerPoint}};
}

bool hasDrawnChildren(const ui::View& view, double time) {
    return std::any_of(view.subviews().begin(), view.subviews().end(), [time](const ui::View::Ptr& child) {
        return !child->isHidden() && child->layer().presentationOpacity(time) > 0;
    });
}

// A layer reaching to or behind the eye plane is not drawn (nothing clips it
// at the eye). A single-sided layer turned away from the viewer is not drawn
// either: its quad comes out with the opposite winding.
bool isSeen(const ui::View& view, const ui::Rect& bounds, const Homography& toTarget) {
    auto q = mapCorners(toTarget, bounds);
    if (!q) return false;
    if (view.layer().isDoubleSided()) return true;
    double area = 0;
    for (int i = 0; i < 4; ++i) area += q->at(i).x * q->at((i + 1) % 4).y - q->at((i + 1) % 4).x * q->at(i).y;
    return area >= 0;
}

// The part of the view's plane (bounds coordinates) that the view and its
// subtree draw into, shadows included.
ui::Rect drawnExtent(const ui::View& view, double time) {
    const ui::Layer& layer = view.layer();
    ui::Rect extent = layer.presentationBounds(time);
    if (!layer.masksToBounds()) {
        for (const auto& child : view.subviews()) {
            if (child->isHidden() || !(child->layer().presentationOpacity(time) > 0)) continue;
            if (auto box = mapBoundingBox(childMapping(*child, time), drawnExtent(*child, time)))
                extent = unite(extent, *box);
        }
    }
    ShadowStyle shadow = shadowOf(layer, 1.0);
    if (isVisible(shadow)) {
        double reach = shadowReach(shadow);
        extent = extent.insetBy(-reach, -reach);
    }
    return extent;
}

bool overlaps(const ui::Rect& a, const ui::Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

// Whether nothing the child draws reaches `area` of its parent's plane (an
// extent that cannot be mapped is not known to be outside).
bool isOutside(const ui::View& child, double time, const Homography& toParent, const ui::Rect& area) {
    auto box = mapBoundingBox(toParent, drawnExtent(child, time));
    return box && !overlaps(*box, area);
}

// Near the horizon a child's extent can be astronomically large; nothing far
// outside its parent can be seen through the parent's plane anyway.
ui::Rect limitExtent(const ui::Rect& extent, const ui::Rect& bounds) {
    double margin = std::max({bounds.width(), bounds.height(), 512.0});
    ui::Rect limit = bounds.insetBy(-margin, -margin);
    double x0 = std::max(extent.minX(), limit.minX()), y0 = std::max(extent.minY(), limit.minY());
    double x1 = std::min(extent.maxX(), limit.maxX()), y1 = std::min(extent.maxY(), limit.maxY());
    return {x0, y0, std::max(0.0, x1 - x0), std::max(0.0, y1 - y0)};
}

// An offscreen plane over `area` (points) at `pixelsPerPoint` along each axis,
// with a transparent border of one pixel so bilinear sampling fades its edges.
struct Plane {
    Plane(const ui::Rect& area, ui::Size pixelsPerPoint)
        : canvas(int(std::ceil(area.width() * pixelsPerPoint.width)) + 2,
                 int(std::ceil(area.height() * pixelsPerPoint.height)) + 2,
                 std::max(pixelsPerPoint.width, pixelsPerPoint.height)),
          content(1, 1, area.width() * pixelsPerPoint.width, area.height() * pixelsPerPoint.height),
          fromLocal(Homography::toPixels(area.origin, pixelsPerPoint.width, pixelsPerPoint.height)
                        .then(Homography::translation(1, 1))) {}

    void compositeInto(Canvas& target, const Homography& localToTarget, double opacity) {
        if (auto toLocal = fromLocal.inverse())
            composite({canvas.pixman(), canvas.width(), canvas.height(), content}, target, toLocal->then(localToTarget),
                      opacity);
    }

    Canvas canvas;
    ui::Rect content;  // pixels
    Homography fromLocal;
};

// Moves an area's origin back onto the target's pixel grid when the target
// shows the plane unrotated at the plane's resolution, so the plane's pixels
// land on the target's exactly (no resampling blur for flat groups).
ui::Rect alignedToTarget(const ui::Rect& area, const Homography& toTarget, double resolution) {
    if (!toTarget.isAxisAligned()) return area;
    const double w = toTarget.m[2][2], sx = toTarget.m[0][0] / w, sy = toTarget.m[1][1] / w;
    if (std::abs(sx - resolution) > 1e-9 || std::abs(sy - resolution) > 1e-9) return area;
    const double tx = toTarget.m[2][0] / w, ty = toTarget.m[2][1] / w;
    double x0 = (std::floor(area.minX() * sx + tx + 1e-9) - tx) / sx;
    double y0 = (std::floor(area.minY() * sy + ty + 1e-9) - ty) / sy;
    return {x0, y0, area.maxX() - x0, area.maxY() - y0};
}

double planeResolution(double extent, double wanted) {
    return extent * wanted > kMaxPlanePixels ? kMaxPlanePixels / extent : wanted;
}

double planeResolution(const ui::Rect& area, double wanted) {
    return planeResolution(std::max(area.width(), area.height()), wanted);
}

cairo_t* cairoThrough(Canvas& canvas, const Homography& h) {
    cairo_t* cr = canvas.beginCairo();
    double w = h.m[2][2];
    cairo_matrix_t m{h.m[0][0] / w, h.m[0][1] / w, h.m[1][0] / w, h.m[1][1] / w, h.m[2][0] / w, h.m[2][1] / w};
    cairo_set_matrix(cr, &m);
    return cr;
}

// The target pixels of a clipping layer's bounds when a clip box cuts them
// exactly: square corners, unrotated, edges on whole pixels.
std::optional<PixelBox> exactClip(const ui::Layer& layer, const ui::Rect& bounds, const Homography& toTarget) {
    if (layer.cornerRadius() > 0 || !toTarget.isAxisAligned()) return std::nullopt;
    auto box = mapBoundingBox(toTarget, bounds);
    if (!box) return std::nullopt;
    const double edges[] = {box->minX(), box->minY(), box->maxX(), box->maxY()};
    int whole[4];
    for (int i = 0; i < 4; ++i) {
        double r = std::round(edges[i]);
        if (std::abs(edges[i] - r) > 1e-6 || std::abs(r) > Canvas::kMaxSide) return std::nullopt;
        whole[i] = int(r);
    }
    return PixelBox{whole[0], whole[1], whole[2], whole[3]};
}

// Cuts everything outside the layer's bounds (rounded by its corner radius).
void clipToBounds(Plane& plane, const ui::Layer& layer, const ui::Rect& bounds) {
    cairo_t* cr = cairoThrough(plane.canvas, plane.fromLocal);
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
    boundsPath(cr, bounds, layer.cornerRadius());
    cairo_fill(cr);
    plane.canvas.finishCairo(cr);
}

// Resolutions are rounded up to steps of this many pixels per point, so a
// layer moving in depth keeps reusing its drawing until the step changes.
constexpr double kResolutionStep = 0.25;

// The resolution along each axis of a layer's plane as the target sees it
// (a layer turned away is seen narrower along one axis only): the projective
// step then samples its plane about one to one, so nothing drawn on it
// aliases, however far it is shrunk.
ui::Size seenResolution(const ui::Rect& bounds, const Homography& toTarget, double maximum) {
    ui::Size seen = toTarget.axisMagnificationAt(bounds.center());
    auto step = [maximum](double m, double extent) {
        double stepped = std::clamp(std::ceil(m / kResolutionStep) * kResolutionStep, kResolutionStep, maximum);
        return planeResolution(extent, stepped);
    };
    return {step(seen.width, bounds.width()), step(seen.height, bounds.height())};
}

// Moves an area's origin back onto the pixel grid a plane over all of the
// bounds would have, so a part of the bounds rasterises as the whole would.
ui::Rect onBoundsGrid(const ui::Rect& area, const ui::Rect& bounds, ui::Size resolution) {
    double x0 = bounds.minX() + std::floor((area.minX() - bounds.minX()) * resolution.width + 1e-9) / resolution.width;
    double y0 = bounds.minY() + std::floor((area.minY() - bounds.minY()) * resolution.height + 1e-9) / resolution.height;
    return {x0, y0, area.maxX() - x0, area.maxY() - y0};
}

// How a layer is drawn: not at all, as the old look of a flip, flattened
// into a plane of its own, or straight into its target (its children cut by
// a clip box when one cuts them exactly).
struct Plan {
    enum class Way { none, oldLook, flattened, direct } way = Way::none;
    double opacity = 0;
    ui::Rect bounds;
    ui::Image::Ptr oldLook;  // held, so its identity stays unique while compared
    std::optional<PixelBox> clip;
};

Plan planFor(const ui::View& view, double time, const Homography& toTarget) {
    const ui::Layer& layer = view.layer();
    Plan plan;
    if (view.isHidden()) return plan;
    plan.opacity = layer.presentationOpacity(time);
    if (!(plan.opacity > 0)) return plan;
    plan.bounds = layer.presentationBounds(time);
    if (!isSeen(view, plan.bounds, toTarget)) return plan;
    if (auto flip = runningFlip(view, time); flip && flip->showsOldLook()) {
        plan.way = Plan::Way::oldLook;
        plan.oldLook = flip->transition->oldLook();
        return plan;
    }
    const bool children = hasDrawnChildren(view, time), shadowed = isVisible(shadowOf(layer, 1.0));
    // An opaque clipping layer cuts its children with a clip box where one
    // cuts exactly, instead of flattening them into a plane of its own.
    if (layer.masksToBounds() && children && plan.opacity == 1 && !shadowed)
        plan.clip = exactClip(layer, plan.bounds, toTarget);
    const bool flattened = shadowed || (children && (plan.opacity < 1 || (layer.masksToBounds() && !plan.clip)));
    plan.way = flattened ? Plan::Way::flattened : Plan::Way::direct;
    return plan;
}

PixelBox unite(const PixelBox& a, const PixelBox& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Overlapping or side by side: drawn as one box.
bool touches(const PixelBox& a, const PixelBox& b) {
    return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

// The frame pixels an extent (bounds coordinates) can touch through the
// mapping, with a pixel around for antialiasing and bilinear filtering; all
// of the frame when the extent cannot be mapped. Min and max are kept apart:
// near the horizon a corner may be infinite.
PixelBox pixelsTouched(const Homography& toFrame, const ui::Rect& extent, const PixelBox& frame) {
    auto corners = mapCorners(toFrame, extent);
    if (!corners) return frame;
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const auto& p : *corners) {
        if (std::isnan(p.x) || std::isnan(p.y)) return frame;
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    auto clampTo = [](double v, int lo, int hi) { return int(std::clamp(v, double(lo), double(hi))); };
    return {clampTo(std::floor(x0) - 1, frame.x0, frame.x1), clampTo(std::floor(y0) - 1, frame.y0, frame.y1),
            clampTo(std::ceil(x1) + 1, frame.x0, frame.x1), clampTo(std::ceil(y1) + 1, frame.y0, frame.y1)};
}

// The pixel size of an image of the bounds at the scale; nothing when it is
// empty or too large for an image.
std::optional<std::pair<int, int>> imageSize(const ui::Rect& bounds, double scale) {
    double width = std::ceil(bounds.width() * scale), height = std::ceil(bounds.height() * scale);
    if (!(width >= 1 && height >= 1 && width <= Canvas::kMaxSide && height <= Canvas::kMaxSide)) return std::nullopt;
    return std::pair{int(width), int(height)};
}

// A layer that paints only a colour (and a border) gives the same pixels
// wherever its bounds origin is, as long as its bounds land on the same frame
// pixels: a list's background stays as it was while the list scrolls.
void placeOnFrame(ContentKey& content, Homography& toFrame) {
    if (content.contents || content.image || !content.text.empty()) return;
    toFrame = Homography::translation(content.bounds.minX(), content.bounds.minY()).then(toFrame);
    content.bounds.origin = {};
}

// More boxes than this are drawn as the one box around them all.
constexpr std::size_t kMaxDamageBoxes = 8;

// Adds a box to disjoint damage, merging it with every box it touches.
void addDamage(std::vector<PixelBox>& boxes, PixelBox box) {
    if (box.empty()) return;
    for (auto it = boxes.begin(); it != boxes.end();) {
        if (touches(*it, box)) {
            box = unite(*it, box);
            boxes.erase(it);
            it = boxes.begin();
        } else {
            ++it;
        }
    }
    boxes.push_back(box);
    if (boxes.size() > kMaxDamageBoxes) {
        PixelBox all{};
        for (const auto& b : boxes) all = unite(all, b);
        boxes.assign(1, all);
    }
}

void clear(ui::Image& image, const PixelBox& box) {
    for (int y = box.y0; y < box.y1; ++y)
        std::memset(image.data() + std::size_t(y) * image.stride() + std::size_t(box.x0) * 4, 0,
                    std::size_t(box.x1 - box.x0) * 4);
}

}  // namespace

// What each layer drew on the last frame and where, walked as drawLayer
// walks the tree: a frame changes exactly where a layer's look changed.
class Compositor::DrawnLayers {
public:
    // Notes what every layer draws at `time` (the last frame's notes kept to compare).
    void collect(const ui::View& view, double time, const Homography& toFrame, const PixelBox& frame) {
        previous_.swap(current_);
        current_.clear();
        frame_ = frame;
        visit(view, time, toFrame, Context{});
    }
    // The frame pixels that differ between the last two collected frames.
    std::vector<PixelBox> damage() const {
        std::vector<PixelBox> boxes;
        for (const auto& [view, now] : current_) {
            auto before = previous_.find(view);
            if (before == previous_.end()) {
                addDamage(boxes, now.look.box);
            } else if (!(before->second.look == now.look)) {
                addDamage(boxes, before->second.look.box);
                addDamage(boxes, now.look.box);
            }
        }
        for (const auto& [view, before] : previous_)
            if (!current_.contains(view)) addDamage(boxes, before.look.box);
        return boxes;
    }
    // Whether the view is drawn and it or its subtree touches `box`.
    bool reaches(const ui::View& view, const PixelBox& box) const {
        auto it = current_.find(&view);
        return it != current_.end() && !it->second.reach.intersection(box).empty();
    }
    bool drawn(const ui::View* view) const { return current_.contains(view); }

private:
    // Everything about a layer that decides the pixels it gives the frame.
    struct Look {
        ContentKey content;
        Homography toFrame;
        double opacity;  // with its superlayers'
        ShadowStyle shadow;
        Plan::Way way;
        ui::Image::Ptr oldLook;
        // Its place among the layers drawn before and after it.
        const ui::View* superview;
        std::size_t index;
        // The frame pixels it touches: within a flattened plane, all of the
        // plane's (a change anywhere there can move its shadow or its grid).
        PixelBox box;
        bool operator==(const Look&) const = default;
    };
    struct Drawn {
        Look look;
        PixelBox reach;  // of the layer and its subtree
    };
    struct Context {
        double opacity = 1;
        std::optional<PixelBox> clip;
        std::optional<PixelBox> plane;
        const ui::View* superview = nullptr;
        std::size_t index = 0;
    };

    PixelBox visit(const ui::View& view, double time, const Homography& toFrame, const Context& context) {
        const Plan plan = planFor(view, time, toFrame);
        if (plan.way == Plan::Way::none) return {};
        const ui::Layer& layer = view.layer();
        const ui::Rect extent =
            plan.way == Plan::Way::flattened ? limitExtent(drawnExtent(view, time), plan.bounds) : plan.bounds;
        PixelBox box = context.plane ? *context.plane : pixelsTouched(toFrame, extent, frame_);
        if (context.clip && !context.plane) box = box.intersection(*context.clip);
        Drawn& drawn = current_[&view];
        drawn.look = {contentKey(view, plan.bounds), toFrame,       context.opacity * plan.opacity,
                      shadowOf(layer, 1.0),          plan.way,      plan.oldLook,
                      context.superview,             context.index, box};
        if (plan.way == Plan::Way::direct) placeOnFrame(drawn.look.content, drawn.look.toFrame);
        PixelBox reach = box;
        if (plan.way != Plan::Way::oldLook) {
            Context inner{drawn.look.opacity, context.clip, context.plane, &view, 0};
            if (plan.way == Plan::Way::flattened && !inner.plane) inner.plane = box;
            if (plan.clip) inner.clip = context.clip ? context.clip->intersection(*plan.clip) : *plan.clip;
            std::optional<ui::Rect> shown;
            if (layer.masksToBounds()) shown = plan.bounds;
            const auto& children = view.subviews();
            for (std::size_t i = 0; i < children.size(); ++i) {
                const Homography mapping = childMapping(*children[i], time);
                if (shown && isOutside(*children[i], time, mapping, *shown)) continue;
                inner.index = i;
                reach = unite(reach, visit(*children[i], time, mapping.then(toFrame), inner));
            }
        }
        drawn.reach = reach;
        return reach;
    }

    std::unordered_map<const ui::View*, Drawn> previous_, current_;
    PixelBox frame_{};
};

// What a shadowed layer without children flattens to depends on nothing else
// than this: its plane, shadow included, is drawn again only when one changes.
struct FlatKey {
    ContentKey content;
    ShadowStyle shadow;
    ui::Rect area;
    double resolution;
    bool clipped;
    bool operator==(const FlatKey&) const = default;
};

// Drawings kept by view: the rasterised contents of layers drawn through a
// perspective, and the flattened planes of shadowed layers. A drawing is
// reused while its key matches; draw() drops the ones a frame did not use.
class Compositor::ContentCache {
public:
    // The plane of the view's content, drawn anew only when needed.
    Plane& planeFor(const ui::View& view, const ui::Rect& bounds, ui::Size resolution) {
        return contents_.planeFor(view, {contentKey(view, bounds), resolution}, [&] {
            auto plane =
                std::make_unique<Plane>(onBoundsGrid(contentArea(view, bounds), bounds, resolution), resolution);
            cairo_t* cr = cairoThrough(plane->canvas, plane->fromLocal);
            paintContent(cr, view, bounds);
            plane->canvas.finishCairo(cr);
            return plane;
        });
    }

    template <class Draw> Plane& flattenedPlaneFor(const ui::View& view, const FlatKey& key, Draw&& draw) {
        return flattened_.planeFor(view, key, std::forward<Draw>(draw));
    }

    // Keeps the drawings of views for which `kept` holds, used or not.
    void dropUnused(const std::function<bool(const ui::View*)>& kept = {}) {
        contents_.dropUnused(kept);
        flattened_.dropUnused(kept);
    }

private:
    struct ContentAtResolution {
        ContentKey content;
        ui::Size resolution;
        bool operator==(const ContentAtResolution&) const = default;
    };

    template <class Key> class Planes {
    public:
        template <class Draw> Plane& planeFor(const ui::View& view, const Key& key, Draw&& draw) {
            Entry& entry = entries_[&view];
            if (!entry.plane || !(entry.key == key)) {
                entry.plane = draw();
                entry.key = key;
            }
            entry.used = true;
            return *entry.plane;
        }

        void dropUnused(const std::function<bool(const ui::View*)>& kept) {
            std::erase_if(entries_,
                          [&](const auto& item) { return !item.second.used && !(kept && kept(item.first)); });
            for (auto& [view, entry] : entries_) entry.used = false;
        }

    private:
        struct Entry {
            Key key;
            std::unique_ptr<Plane> plane;
            bool used = false;
        };
        std::unordered_map<const ui::View*, Entry> entries_;
    };

    Planes<ContentAtResolution> contents_;
    Planes<FlatKey> flattened_;
};

Compositor::Compositor(double scale)
    : scale_(scale > 0 ? scale : 1.0), cache_(std::make_unique<ContentCache>()), drawn_(std::make_unique<DrawnLayers>()) {}

Compositor::~Compositor() = default;

ui::Image::Ptr Compositor::render(const ui::View& view, double time) {
    const ui::Rect bounds = view.layer().presentationBounds(time);
    const auto size = imageSize(bounds, scale_);
    if (!size) return nullptr;
    const auto [width, height] = *size;
    // The last frame's pixels are drawn into again once the caller has let go of them.
    const bool kept = frame_ && frame_.use_count() == 1 && frame_->pixelWidth() == width && frame_->pixelHeight() == height;
    if (!kept) frame_ = ui::Image::make(width, height, scale_);
    drawDamage(view, time, Homography::toPixels(bounds.origin, scale_), !kept || frameDrawnOver_);
    frameDrawnOver_ = false;
    return frame_;
}

void Compositor::drawDamage(const ui::View& view, double time, const Homography& toPixels, bool whole) {
    const PixelBox all{0, 0, frame_->pixelWidth(), frame_->pixelHeight()};
    drawn_->collect(view, time, toPixels, all);
    damage_ = whole ? std::vector<PixelBox>{all} : drawn_->damage();
    Canvas canvas(frame_);
    frameCanvas_ = &canvas;
    for (const auto& box : damage_) {
        clear(*frame_, box);
        Canvas::ClipScope scope(canvas, box);
        drawLayer(view, time, canvas, toPixels);
    }
    frameCanvas_ = nullptr;
    // A drawing kept for a layer still on the frame serves the next time it is damaged.
    cache_->dropUnused([this](const ui::View* drawn) { return drawn_->drawn(drawn); });
}

ui::Image::Ptr Compositor::snapshot(const ui::View& view, double time) {
    const ui::Rect bounds = view.layer().presentationBounds(time);
    const auto size = imageSize(bounds, scale_);
    if (!size) return nullptr;
    auto image = ui::Image::make(size->first, size->second, scale_);
    Canvas canvas(image);
    const Homography toPixels = Homography::toPixels(bounds.origin, scale_);
    drawContent(view, time, canvas, toPixels, 1.0);
    drawChildren(view, time, canvas, toPixels);
    return image;
}

void Compositor::draw(const ui::View& view, double time, Canvas& target, const Homography& toTarget) {
    drawLayer(view, time, target, toTarget);
    cache_->dropUnused();
}

void Compositor::drawLayer(const ui::View& view, double time, Canvas& target, const Homography& toTarget) {
    const Plan plan = planFor(view, time, toTarget);
    switch (plan.way) {
        case Plan::Way::none: return;
        case Plan::Way::oldLook: drawOldLook(*plan.oldLook, plan.bounds, target, toTarget, plan.opacity); return;
        case Plan::Way::flattened: drawFlattened(view, time, target, toTarget, plan.opacity); return;
        case Plan::Way::direct: break;
    }
    drawContent(view, time, target, toTarget, plan.opacity);
    std::optional<Canvas::ClipScope> scope;
    if (plan.clip) scope.emplace(target, *plan.clip);
    drawChildren(view, time, target, toTarget);
}

void Compositor::drawChildren(const ui::View& view, double time, Canvas& target, const Homography& toTarget) {
    // On the frame, a child reaching none of the damage is not drawn again
    // (one outside a clipping view reaches nothing).
    const bool onDamage = &target == frameCanvas_ && target.clip();
    // A clipping view shows nothing of a child wholly outside its bounds:
    // such a child is not drawn at all (a long list, the pages of a home screen).
    std::optional<ui::Rect> shown;
    if (view.layer().masksToBounds() && !onDamage) shown = view.layer().presentationBounds(time);
    for (const auto& child : view.subviews()) {
        if (onDamage && !drawn_->reaches(*child, *target.clip())) continue;
        const Homography mapping = childMapping(*child, time);
        if (shown && isOutside(*child, time, mapping, *shown)) continue;
        drawLayer(*child, time, target, mapping.then(toTarget));
    }
}

void Compositor::drawContent(const ui::View& view, double time, Canvas& target, const Homography& toTarget,
                             double opacity) {
    if (!hasContent(view)) return;
    ui::Rect bounds = view.layer().presentationBounds(time);
    if (toTarget.isAxisAligned()) {
        cairo_t* cr = cairoThrough(target, toTarget);
        if (opacity < 1) cairo_push_group(cr);
        paintContent(cr, view, bounds);
        if (opacity < 1) {
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, opacity);
        }
        target.finishCairo(cr);
        return;
    }
    // Rasterise at the size the layer is seen at, so text stays sharp and
    // foreshortened layers stay cheap, then map the pixels onto the target.
    cache_->planeFor(view, bounds, seenResolution(bounds, toTarget, 4 * scale_)).compositeInto(target, toTarget, opacity);
}

// The snapshot stands for the whole subtree, drawn over the bounds.
void Compositor::drawOldLook(const ui::Image& look, const ui::Rect& bounds, Canvas& target, const Homography& toTarget,
                             double opacity) {
    Plane plane(bounds, ui::Size{look.scale(), look.scale()});
    cairo_t* cr = cairoThrough(plane.canvas, plane.fromLocal);
    paintImage(cr, look, bounds);
    plane.canvas.finishCairo(cr);
    plane.compositeInto(target, toTarget, opacity);
}

void Compositor::drawFlattened(const ui::View& view, double time, Canvas& target, const Homography& toTarget,
                               double opacity) {
    const ui::Layer& layer = view.layer();
    ui::Rect bounds = layer.presentationBounds(time);
    ui::Rect area = limitExtent(drawnExtent(view, time), bounds);
    double resolution = planeResolution(area, scale_);
    const ui::Rect aligned = alignedToTarget(area, toTarget, resolution);
    const ShadowStyle shadow = shadowOf(layer, resolution);
    auto drawPlane = [&] {
        auto plane = std::make_unique<Plane>(aligned, ui::Size{resolution, resolution});
        drawContent(view, time, plane->canvas, plane->fromLocal, 1.0);
        drawChildren(view, time, plane->canvas, plane->fromLocal);
        if (isVisible(shadow)) drawShadowBeneath(plane->canvas, shadow);
        if (layer.masksToBounds()) clipToBounds(*plane, layer, bounds);
        return plane;
    };
    // A shadowed layer alone (a switch's knob) looks the same frame after frame.
    if (isVisible(shadow) && !hasDrawnChildren(view, time)) {
        const FlatKey key{contentKey(view, bounds), shadow, aligned, resolution, layer.masksToBounds()};
        cache_->flattenedPlaneFor(view, key, drawPlane).compositeInto(target, toTarget, opacity);
        return;
    }
    drawPlane()->compositeInto(target, toTarget, opacity);
}

ui::Image::Ptr renderToImage(const ui::View& view, double time, double scale) {
    return Compositor(scale).render(view, time);
}

}  // namespace render

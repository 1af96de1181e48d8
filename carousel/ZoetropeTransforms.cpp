// Where each item goes: its offset from the centre, the transform of every
// carousel type, its fade and hidden backface, and the pass that lays out all
// loaded items with the option answers asked once.
#include "carousel/Zoetrope.h"
#include "carousel/ZoetropeShared.h"

#include "platform/ui/Screen.h"
#include "platform/ui/Transaction.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

using zoetrope::boolOption;
using zoetrope::clampUnit;
using zoetrope::isCircularType;
using zoetrope::kTwoPi;
using zoetrope::truncateToInt;

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kMinCircleSlots = 12;
constexpr double kMaxCircleSlots = 30;

// The coordinate axes the item transforms turn about, as unit vectors.
enum class Axis { NegativeX, Y, Z };
constexpr double kAxes[3][3] = {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

bool isFinite(const ui::Transform3D& t) {
    bool finite = true;
    for (int i = 0; i < 16; ++i) finite &= std::isfinite(t.at(i / 4, i % 4));
    return finite;
}

// The rotation R · t about a coordinate axis, to the bit what
// ui::Transform3DRotate gives, in a fraction of its time. R is built from the
// same products (a unit axis needs no normalising). Off its last row and
// column R has four non-zero entries; for a finite t and angle the others add
// only zeros to each sum of the product, which change no sum (a sum that
// starts at +0 never becomes -0), so they are left out.
template <Axis axis>
ui::Transform3D rotate(const ui::Transform3D& t, double angle) {
    constexpr const double* a = kAxes[static_cast<int>(axis)];
    if (!std::isfinite(angle) || !isFinite(t)) return ui::Transform3DRotate(t, angle, a[0], a[1], a[2]);
    const double x = a[0], y = a[1], z = a[2];
    const double c = std::cos(angle), s = std::sin(angle), k = 1 - c;
    const double r[3][3] = {{k * x * x + c, k * x * y + s * z, k * x * z - s * y},
                            {k * x * y - s * z, k * y * y + c, k * y * z + s * x},
                            {k * x * z + s * y, k * y * z - s * x, k * z * z + c}};
    // The plane the rotation turns (rows p < q) and the axis row it keeps.
    constexpr int p = axis == Axis::NegativeX ? 1 : 0;
    constexpr int q = axis == Axis::Z ? 1 : 2;
    constexpr int kept = 3 - p - q;
    ui::Transform3D product;
    for (int j = 0; j < 4; ++j) {
        product.at(p, j) = (0.0 + r[p][p] * t.at(p, j)) + r[p][q] * t.at(q, j);
        product.at(q, j) = (0.0 + r[q][p] * t.at(p, j)) + r[q][q] * t.at(q, j);
        product.at(kept, j) = 0.0 + r[kept][kept] * t.at(kept, j);
        product.at(3, j) = 0.0 + t.at(3, j);
    }
    return product;
}

}  // namespace

void Zoetrope::setVertical(bool b) {
    if (b == vertical_) return;
    vertical_ = b;
    layOutItemViews();
}

void Zoetrope::setType(std::int64_t type) {
    if (type == type_) return;
    type_ = type;
    layOutItemViews();
}

void Zoetrope::setContentOffset(ui::Size offset) {
    if (offset == contentOffset_) return;
    contentOffset_ = offset;
    layOutItemViews();
}

void Zoetrope::setViewpointOffset(ui::Size offset) {
    if (offset == viewpointOffset_) return;
    viewpointOffset_ = offset;
    updateBaseTransform();
    transformItemViews();
}

void Zoetrope::setPerspective(double p) {
    perspective_ = p;
    updateBaseTransform();
    transformItemViews();
}

void Zoetrope::updateBaseTransform() {
    ui::Transform3D base;
    base.m34 = perspective_;
    baseTransform_ = ui::Transform3DTranslate(base, -viewpointOffset_.width, -viewpointOffset_.height, 0);
}

double Zoetrope::offsetForItemAtIndex(std::int64_t index) const {
    double offset = static_cast<double>(index) - scrollOffset_;
    if (wrapEnabled_) {
        const double n = static_cast<double>(numberOfItems_);
        if (offset > n / 2)
            offset -= n;
        else if (offset < -n / 2)
            offset += n;
    }
    return offset;
}

std::int64_t Zoetrope::circularCarouselItemCount() {
    const std::int64_t available = numberOfItems_ + numberOfPlaceholdersToShow_;
    if (!isCircularType(type_)) return available;
    const double spacing = valueForOption(ZoetropeOptionSpacing, 1.0);
    const double length = vertical_ ? bounds().height() : bounds().width();
    const double slots = std::ceil(length / (spacing * itemWidth_)) * kPi;
    std::int64_t count = slots > kMaxCircleSlots   ? static_cast<std::int64_t>(kMaxCircleSlots)
                         : slots < kMinCircleSlots ? static_cast<std::int64_t>(kMinCircleSlots)
                                                   : truncateToInt(slots);
    count = std::min(count, available);
    return truncateToInt(valueForOption(ZoetropeOptionCircleCount, static_cast<double>(count)));
}

Zoetrope::ItemGeometry Zoetrope::itemGeometry() {
    ItemGeometry g;
    switch (type_) {
    case ZoetropeTypeRotary:
    case ZoetropeTypeInvertedRotary:
    case ZoetropeTypeCylinder:
    case ZoetropeTypeInvertedCylinder: {
        g.count = static_cast<double>(circularCarouselItemCount());
        g.spacing = valueForOption(ZoetropeOptionSpacing, 1.0);
        g.arc = valueForOption(ZoetropeOptionArcAngle, kTwoPi);
        const double halfWidth = g.spacing * itemWidth_ * 0.5;
        // The radius that fits the items around the arc uses a single-precision tangent.
        const float halfStep = static_cast<float>(g.arc * 0.5 / g.count);
        const double fittingRadius = halfWidth / static_cast<double>(std::tan(halfStep));
        const bool rotary = type_ == ZoetropeTypeRotary || type_ == ZoetropeTypeInvertedRotary;
        const double defaultRadius =
            rotary ? (halfWidth > fittingRadius ? halfWidth : fittingRadius) : std::max(0.01, fittingRadius);
        g.radius = valueForOption(ZoetropeOptionRadius, defaultRadius);
        if (type_ == ZoetropeTypeInvertedRotary || type_ == ZoetropeTypeInvertedCylinder) g.radius = -g.radius;
        if (!rotary) g.start = ui::Transform3DTranslate(baseTransform_, 0, 0, -g.radius);
        break;
    }
    case ZoetropeTypeWheel:
    case ZoetropeTypeInvertedWheel:
        g.count = static_cast<double>(circularCarouselItemCount());
        g.spacing = valueForOption(ZoetropeOptionSpacing, 1.0);
        g.arc = valueForOption(ZoetropeOptionArcAngle, kTwoPi);
        g.radius = valueForOption(ZoetropeOptionRadius, g.spacing * itemWidth_ * g.count / g.arc);
        // Here the angle option is the step between neighbours, not one item's angle.
        g.angleStep = valueForOption(ZoetropeOptionItemAngle, g.arc / g.count);
        if (type_ == ZoetropeTypeInvertedWheel) {
            g.radius = -g.radius;
            g.angleStep = -g.angleStep;
        }
        g.start = vertical_ ? ui::Transform3DTranslate(baseTransform_, -g.radius, 0, 0)
                            : ui::Transform3DTranslate(baseTransform_, 0, g.radius, 0);
        break;
    case ZoetropeTypeCoverFlow1:
    case ZoetropeTypeCoverFlow2:
        g.tilt = valueForOption(ZoetropeOptionTilt, static_cast<double>(0.9f));
        g.spacing = valueForOption(ZoetropeOptionSpacing, 0.25);
        break;
    case ZoetropeTypeTimeMachine:
    case ZoetropeTypeInvertedTimeMachine:
        g.tilt = valueForOption(ZoetropeOptionTilt, static_cast<double>(0.3f));
        g.spacing = valueForOption(ZoetropeOptionSpacing, 1.0);
        if (type_ == ZoetropeTypeInvertedTimeMachine) g.tilt = -g.tilt;
        break;
    case ZoetropeTypeCustom:
        break;  // the delegate places each item
    default:
        g.spacing = valueForOption(ZoetropeOptionSpacing, 1.0);  // linear
        break;
    }
    return g;
}

ui::Transform3D Zoetrope::transformForItemViewWithOffset(double offset) {
    return transformForOffset(offset, itemGeometry());
}

ui::Transform3D Zoetrope::transformForOffset(double offset, const ItemGeometry& g) {
    switch (type_) {
    case ZoetropeTypeRotary:
    case ZoetropeTypeInvertedRotary:
    case ZoetropeTypeCylinder:
    case ZoetropeTypeInvertedCylinder:
        return circularTransform(offset, g);
    case ZoetropeTypeWheel:
    case ZoetropeTypeInvertedWheel:
        return wheelTransform(offset, g);
    case ZoetropeTypeCoverFlow1:
    case ZoetropeTypeCoverFlow2:
        return coverFlowTransform(offset, g);
    case ZoetropeTypeTimeMachine:
    case ZoetropeTypeInvertedTimeMachine:
        return timeMachineTransform(offset, g);
    case ZoetropeTypeCustom:
        return delegate_ ? delegate_->itemTransformForOffset(*this, offset, baseTransform_) : ui::Transform3D::zero();
    default:
        // Linear, and the fallback for a type outside the table: a plain row
        // keeps such a carousel usable.
        return linearTransform(offset, g);
    }
}

ui::Transform3D Zoetrope::linearTransform(double offset, const ItemGeometry& g) const {
    const double distance = offset * itemWidth_ * g.spacing;
    return vertical_ ? ui::Transform3DTranslate(baseTransform_, 0, distance, 0)
                     : ui::Transform3DTranslate(baseTransform_, distance, 0, 0);
}

ui::Transform3D Zoetrope::circularTransform(double offset, const ItemGeometry& g) {
    // Each item answers the angle option for itself: its default follows the offset.
    double angle = valueForOption(ZoetropeOptionItemAngle, g.arc * (offset / g.count));
    if (type_ == ZoetropeTypeInvertedRotary || type_ == ZoetropeTypeInvertedCylinder) angle = -angle;
    const double radius = g.radius;
    if (type_ == ZoetropeTypeRotary || type_ == ZoetropeTypeInvertedRotary) {
        const double x = radius * std::sin(angle);
        const double z = radius * std::cos(angle) - radius;
        return vertical_ ? ui::Transform3DTranslate(baseTransform_, 0, x, z)
                         : ui::Transform3DTranslate(baseTransform_, x, 0, z);
    }
    const ui::Transform3D t =
        vertical_ ? rotate<Axis::NegativeX>(g.start, angle) : rotate<Axis::Y>(g.start, angle);
    return ui::Transform3DTranslate(t, 0, 0, radius + 0.01);
}

ui::Transform3D Zoetrope::wheelTransform(double offset, const ItemGeometry& g) const {
    const ui::Transform3D t = rotate<Axis::Z>(g.start, g.angleStep * offset);
    return vertical_ ? ui::Transform3DTranslate(t, g.radius, 0, offset * 0.01)
                     : ui::Transform3DTranslate(t, 0, -g.radius, offset * 0.01);
}

double Zoetrope::coverFlowSwing(double offset) const {
    if (type_ != ZoetropeTypeCoverFlow2) return clampUnit(offset);
    // The second cover flow swings the items next to the centre by the toggle.
    const double g = toggle_;
    if (g > 0) {
        if (offset <= -0.5) return -1;
        if (offset <= 0.5) return -g;
        if (offset <= 1.5) return 1 - g;
        return clampUnit(offset);
    }
    if (offset > 0.5) return 1;
    if (offset > -0.5) return -g;
    if (offset > -1.5) return -1 - g;
    return clampUnit(offset);
}

ui::Transform3D Zoetrope::coverFlowTransform(double offset, const ItemGeometry& g) const {
    const double swing = coverFlowSwing(offset);
    const double x = itemWidth_ * (g.spacing * offset + g.tilt * swing * 0.5);
    const double z = -0.5 * itemWidth_ * std::fabs(swing);
    const double angle = g.tilt * swing * -kHalfPi;
    if (vertical_) return rotate<Axis::NegativeX>(ui::Transform3DTranslate(baseTransform_, 0, x, z), angle);
    return rotate<Axis::Y>(ui::Transform3DTranslate(baseTransform_, x, 0, z), angle);
}

ui::Transform3D Zoetrope::timeMachineTransform(double offset, const ItemGeometry& g) const {
    if (type_ == ZoetropeTypeInvertedTimeMachine) offset = -offset;
    const double distance = offset * itemWidth_;
    const double sideways = g.tilt * distance;
    const double depth = g.spacing * distance;
    return vertical_ ? ui::Transform3DTranslate(baseTransform_, 0, sideways, depth)
                     : ui::Transform3DTranslate(baseTransform_, sideways, 0, depth);
}

Zoetrope::Fade Zoetrope::fade() {
    const double infinity = std::numeric_limits<double>::infinity();
    return {valueForOption(ZoetropeOptionFadeLowerOffset, type_ == ZoetropeTypeInvertedTimeMachine ? 0.0 : -infinity),
            valueForOption(ZoetropeOptionFadeUpperOffset, type_ == ZoetropeTypeTimeMachine ? 0.0 : infinity),
            valueForOption(ZoetropeOptionFadeDistance, 1.0), valueForOption(ZoetropeOptionFadeFloor, 0.0)};
}

double Zoetrope::alphaForOffset(double offset, const Fade& f) {
    const double excess = offset > f.upper ? offset - f.upper : offset < f.lower ? f.lower - offset : 0.0;
    return 1.0 - (1.0 - f.floor) * std::min(excess, f.distance) / f.distance;
}

double Zoetrope::alphaForItemWithOffset(double offset) { return alphaForOffset(offset, fade()); }

Zoetrope::ItemPass Zoetrope::itemPass() {
    ItemPass pass;
    pass.fade = fade();
    pass.geometry = itemGeometry();
    pass.centre = {bounds().width() * 0.5 + contentOffset_.width, bounds().height() * 0.5 + contentOffset_.height};
    pass.currentIndex = currentItemIndex();
    pass.rasterizationScale = ui::Screen::main().scale();
    // The cover-flow-2 swing follows each item's own offset while the
    // carousel moves on its own or rests past an end.
    const bool movingByItself = decelerating_ || (scrolling_ && !dragging_ && !didDrag_) || (autoscroll_ != 0 && !dragging_);
    const bool pastAnEnd = !wrapEnabled_ && (scrollOffset_ < 0 || scrollOffset_ >= static_cast<double>(numberOfItems_ - 1));
    pass.refreshesToggle = movingByItself || pastAnEnd;
    pass.recording = !ui::Transaction::disableActions();
    return pass;
}

double Zoetrope::ItemPass::backfaces(Zoetrope& carousel, bool byDefault) {
    std::optional<double>& answer = backfacesAnswers[byDefault ? 1 : 0];
    if (!answer) answer = carousel.valueForOption(ZoetropeOptionBackfaces, boolOption(byDefault));
    return *answer;
}

void Zoetrope::layOutItem(ui::View& itemView, std::int64_t index, ItemPass& pass) {
    ui::View& container = *itemView.superview();
    const double offset = offsetForItemAtIndex(index);
    // While the innermost transaction disables actions no view animation can
    // record, so the layer takes each value directly, without the view setters
    // first working out start values for an animation that never comes.
    const auto alpha = static_cast<float>(alphaForOffset(offset, pass.fade));
    if (pass.recording)
        container.setAlpha(alpha);
    else
        container.layer().setOpacity(alpha);
    if (pass.recording || container.center() != pass.centre) container.setCenter(pass.centre);
    container.setUserInteractionEnabled(!centerItemWhenSelected_ || index == pass.currentIndex);
    container.layer().setRasterizationScale(pass.rasterizationScale);

    if (pass.refreshesToggle) {
        const double target = offset > 0.5 ? 1.0 : offset > -0.5 ? 0.0 : -1.0;
        toggle_ = target - clampUnit(offset);
    }

    const ui::Transform3D transform = transformForOffset(offset, pass.geometry);
    if (pass.recording)
        container.setTransform(transform);
    else
        container.layer().setTransform(transform);

    bool backfacesByDefault = true;
    if (type_ >= ZoetropeTypeLinear && type_ <= ZoetropeTypeCustom)
        backfacesByDefault = itemView.layer().isDoubleSided() && type_ != ZoetropeTypeInvertedCylinder;
    container.setHidden(pass.backfaces(*this, backfacesByDefault) == 0 && transform.m33 <= 0);
}

void Zoetrope::transformItemView(ui::View& itemView, std::int64_t index) {
    if (!itemView.superview()) return;
    ItemPass pass = itemPass();
    layOutItem(itemView, index, pass);
}

void Zoetrope::transformItemViews() {
    // Asked for only once a loaded item needs it, as a pass over no items asks nothing.
    std::optional<ItemPass> pass;
    for (const auto& [index, view] : itemViews_) {
        if (!view->superview()) continue;
        if (!pass) pass = itemPass();
        layOutItem(*view, index, *pass);
    }
}

#include "carousel/Zoetrope.h"

#include "platform/ui/Animation.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Transaction.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kStepInterval = 1.0 / 60;
constexpr double kEpsilon = 0.000001;
constexpr double kAnimatedScrollDuration = 0.4;
constexpr double kNudgeDuration = 0.01;
constexpr double kRemoveFadeDuration = 0.1;
constexpr double kMaxVisibleItems = 30;
constexpr double kMinCircleSlots = 12;
constexpr double kMaxCircleSlots = 30;
// A rate of 1 or more would keep all speed and never stop; such rates glide
// as this one does (3.3 seconds, whatever the speed).
constexpr double kLongestGlideRate = 0.99;
// Items per second, far beyond any finger: keeps a fling's arithmetic finite.
constexpr double kMaxVelocity = 1e5;
// From here on a double holds no fraction and n · floor(x / n) may miss x by
// more than n.
constexpr double kInexactOffset = 4503599627370496.0;  // 2^52

// Option answers and computed counts may be anything a double holds; never
// let NaN or an out-of-range value reach an integer conversion.
std::int64_t truncateToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
    if (v <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(v);
}

double clampUnit(double v) { return std::clamp(v, -1.0, 1.0); }

double boolOption(bool b) { return b ? 1.0 : 0.0; }

bool isCircularType(std::int64_t type) { return type >= ZoetropeTypeRotary && type <= ZoetropeTypeInvertedWheel; }

// What each type starts a full layout from, before the delegate answers;
// a type outside the table keeps the current values.
struct TypeDefaults {
    bool wraps;
    double offsetMultiplier;
};

std::optional<TypeDefaults> typeDefaults(std::int64_t type) {
    switch (type) {
    case ZoetropeTypeLinear:
    case ZoetropeTypeTimeMachine:
    case ZoetropeTypeInvertedTimeMachine:
    case ZoetropeTypeCustom:
        return TypeDefaults{false, 1.0};
    case ZoetropeTypeCoverFlow1:
    case ZoetropeTypeCoverFlow2:
        return TypeDefaults{false, 2.0};
    default:
        if (isCircularType(type)) return TypeDefaults{true, 1.0};
        return std::nullopt;
    }
}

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

void registerRuntimeClass() {
    static const bool registered = [] {
        runtime::registerClass("Zoetrope", "UIView");
        return true;
    }();
    (void)registered;
}

}  // namespace

// ---------------------------------------------------------------- set-up

Zoetrope::Zoetrope(ui::Rect frame) : ui::View(frame) {
    registerRuntimeClass();
    setUp();
}

Zoetrope::~Zoetrope() {
    // A touch may still be following our recognizers: cancel them without
    // letting a cancelled drag start new motion, then stop the timer.
    scrollEnabled_ = false;
    for (const auto& recognizer : contentView_->gestureRecognizers()) {
        recognizer->setEnabled(false);
        recognizer->setDelegate(nullptr);
    }
    stopAnimation();
}

Zoetrope::Ptr Zoetrope::make(ui::Rect frame) { return std::make_shared<Zoetrope>(frame); }

void Zoetrope::setUp() {
    updateBaseTransform();
    contentView_ = ui::View::make(bounds());
    contentView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);

    pan_ = std::make_shared<ui::PanGestureRecognizer>();
    pan_->addTarget([this](ui::GestureRecognizer& r) { didPan(r); });
    tap_ = std::make_shared<ui::TapGestureRecognizer>();
    tap_->addTarget([this](ui::GestureRecognizer& r) { didTap(r); });
    longPress_ = std::make_shared<ui::LongPressGestureRecognizer>();
    longPress_->addTarget([this](ui::GestureRecognizer& r) { didLongPress(r); });
    const std::shared_ptr<ui::GestureRecognizer> recognizers[] = {pan_, tap_, longPress_};
    for (const auto& recognizer : recognizers) {
        recognizer->setDelegate(this);
        contentView_->addGestureRecognizer(recognizer);
    }
    // Assistive tools pass touches straight through, so the gestures keep working.
    setIsAccessibilityElement(true);
    setAccessibilityTraits(ui::AccessibilityTrait::AllowsDirectInteraction);
    addSubview(contentView_);
}

void Zoetrope::didMoveToSuperview() {
    if (superview())
        startAnimation();
    else
        stopAnimation();
}

// ---------------------------------------------------------------- setters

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

void Zoetrope::setAutoscroll(double itemsPerSecond) {
    autoscroll_ = itemsPerSecond;
    if (autoscroll_ != 0) startAnimation();
}

void Zoetrope::setDataSource(ZoetropeDataSource* dataSource) {
    if (dataSource == dataSource_) return;
    dataSource_ = dataSource;
    if (dataSource_) reloadData();
}

void Zoetrope::setDelegate(ZoetropeDelegate* delegate) {
    if (delegate == delegate_) return;
    delegate_ = delegate;
    if (delegate_ && dataSource_) setNeedsLayout();
}

// ---------------------------------------------------------------- derived state

std::int64_t Zoetrope::currentItemIndex() const { return clampedIndex(truncateToInt(std::round(scrollOffset_))); }

void Zoetrope::setCurrentItemIndex(std::int64_t index) { setScrollOffset(static_cast<double>(index)); }

ui::View::Ptr Zoetrope::currentItemView() const { return itemViewAtIndex(currentItemIndex()); }

std::vector<std::int64_t> Zoetrope::indexesForVisibleItems() const {
    std::vector<std::int64_t> indexes;
    indexes.reserve(itemViews_.size());
    for (const auto& entry : itemViews_) indexes.push_back(entry.first);
    return indexes;
}

std::vector<ui::View::Ptr> Zoetrope::visibleItemViews() const {
    std::vector<ui::View::Ptr> views;
    views.reserve(itemViews_.size());
    for (const auto& entry : itemViews_) views.push_back(entry.second);
    return views;
}

ui::View* Zoetrope::containerForIndex(std::int64_t index) const {
    auto it = itemViews_.find(index);
    return it == itemViews_.end() ? nullptr : it->second->superview();
}

// ---------------------------------------------------------------- layout of one item

double Zoetrope::valueForOption(ZoetropeOption option, double defaultValue) {
    return delegate_ ? delegate_->valueForOption(*this, option, defaultValue) : defaultValue;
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

// ---------------------------------------------------------------- item views

void Zoetrope::reloadData() {
    for (const auto& entry : itemViews_)
        if (ui::View* container = entry.second->superview()) container->removeFromSuperview();
    if (!dataSource_ || !contentView_) return;

    numberOfVisibleItems_ = 0;
    numberOfItems_ = dataSource_->numberOfItemsInCarousel(*this);
    numberOfPlaceholders_ = dataSource_->numberOfPlaceholdersInCarousel(*this);
    itemViews_.clear();
    itemViewPool_.clear();
    placeholderViewPool_.clear();
    setNeedsLayout();
    if (numberOfItems_ > 0 && scrollOffset_ < 0) scrollToItemAtIndex(0, numberOfPlaceholders_ > 0);
}

void Zoetrope::layoutSubviews() {
    contentView_->setFrame(bounds());
    layOutItemViews();
}

void Zoetrope::layOutItemViews() {
    if (!dataSource_ || !contentView_) return;
    const std::optional<TypeDefaults> defaults = typeDefaults(type_);
    if (defaults) wrapEnabled_ = defaults->wraps;
    wrapEnabled_ = valueForOption(ZoetropeOptionWrapping, boolOption(wrapEnabled_)) != 0;
    numberOfPlaceholdersToShow_ = wrapEnabled_ ? 0 : numberOfPlaceholders_;
    updateItemWidth();
    updateNumberOfVisibleItems();
    previousScrollOffset_ = scrollOffset_;
    // Set only now: until here the delegate's answers see the previous multiplier.
    if (defaults) offsetMultiplier_ = defaults->offsetMultiplier;
    offsetMultiplier_ = valueForOption(ZoetropeOptionOffsetMultiplier, offsetMultiplier_);
    if (!scrolling_ && !decelerating_ && autoscroll_ == 0) {
        if (scrollToItemBoundary_)
            scrollToItemAtIndex(currentItemIndex(), true);
        else
            scrollOffset_ = clampedOffset(scrollOffset_);
    }
    didScroll();
}

void Zoetrope::updateItemWidth() {
    if (delegate_) {
        const double width = delegate_->carouselItemWidth(*this);
        if (width != 0) itemWidth_ = width;
    }
    if (!itemViews_.empty()) return;
    if (numberOfItems_ >= 1)
        loadViewAtIndex(0);
    else if (numberOfPlaceholders_ >= 1)
        loadViewAtIndex(-1);
}

void Zoetrope::updateNumberOfVisibleItems() {
    const double length = vertical_ ? bounds().height() : bounds().width();
    const double w = itemWidth_;
    double count = static_cast<double>(numberOfVisibleItems_);
    switch (type_) {
    case ZoetropeTypeLinear:
        count = std::ceil(length / (valueForOption(ZoetropeOptionSpacing, 1.0) * w)) + 2;
        break;
    case ZoetropeTypeCoverFlow1:
    case ZoetropeTypeCoverFlow2:
        count = std::ceil(length / (valueForOption(ZoetropeOptionSpacing, 0.25) * w)) + 2;
        break;
    case ZoetropeTypeRotary:
    case ZoetropeTypeCylinder:
        count = static_cast<double>(circularCarouselItemCount());
        break;
    case ZoetropeTypeInvertedRotary:
    case ZoetropeTypeInvertedCylinder:
        count = std::ceil(static_cast<double>(circularCarouselItemCount()) / 2);
        break;
    case ZoetropeTypeWheel:
    case ZoetropeTypeInvertedWheel: {
        const double slots = static_cast<double>(circularCarouselItemCount());
        const double spacing = valueForOption(ZoetropeOptionSpacing, 1.0);
        const double arc = valueForOption(ZoetropeOptionArcAngle, kTwoPi);
        const double radius = valueForOption(ZoetropeOptionRadius, spacing * w * slots / arc);
        // A wheel larger than the view shows only its upper half.
        const bool wholeWheelShows = radius - w / 2 < std::min(bounds().width(), bounds().height()) / 2;
        count = wholeWheelShows ? slots : std::ceil(slots / 2) + 1;
        break;
    }
    case ZoetropeTypeTimeMachine:
    case ZoetropeTypeInvertedTimeMachine:
    case ZoetropeTypeCustom:
        count = kMaxVisibleItems;
        break;
    default:
        break;
    }
    // Written so that NaN (a zero-sized view with no item width) ends at the cap.
    count = count < kMaxVisibleItems ? count : kMaxVisibleItems;
    numberOfVisibleItems_ = truncateToInt(count);
    numberOfVisibleItems_ = truncateToInt(valueForOption(ZoetropeOptionVisibleCount, static_cast<double>(numberOfVisibleItems_)));
    numberOfVisibleItems_ = std::clamp<std::int64_t>(numberOfVisibleItems_, 0,
                                                     std::max<std::int64_t>(0, numberOfItems_ + numberOfPlaceholdersToShow_));
}

ui::View::Ptr Zoetrope::loadViewAtIndex(std::int64_t index) { return loadViewAtIndex(index, nullptr); }

ui::View::Ptr Zoetrope::loadViewAtIndex(std::int64_t index, const ui::View::Ptr& containerView) {
    pushAnimationState(false);
    const std::int64_t placeholders = numberOfPlaceholdersToShow_;
    const bool isPlaceholder = index < 0 || index >= numberOfItems_;
    ui::View::Ptr view;
    if (index < 0) {
        const auto leftHalf = static_cast<std::int64_t>(std::ceil(static_cast<double>(placeholders) / 2));
        view = dataSource_->placeholderViewAtIndex(*this, index + leftHalf, dequeuePlaceholderView());
    } else if (index >= numberOfItems_) {
        const double placeholder = static_cast<double>(index) + static_cast<double>(placeholders) / 2 -
                                   static_cast<double>(numberOfItems_);
        view = dataSource_->placeholderViewAtIndex(*this, truncateToInt(placeholder), dequeuePlaceholderView());
    } else {
        view = dataSource_->viewForItemAtIndex(*this, index, dequeueItemView());
    }
    if (!view) view = ui::View::make();
    setItemView(view, index);

    ui::View::Ptr container = containerView;
    if (!container) {
        container = containView(view);
        contentView_->addSubview(container);
    } else {
        ui::View::Ptr previous = container->subviews().empty() ? nullptr : container->subviews().back();
        // A data source may hand back the very view the container holds; it stays loaded then.
        if (previous && previous != view) {
            if (isPlaceholder)
                queuePlaceholderView(previous);
            else
                queueItemView(previous);
        }
        const ui::Rect viewFrame = view->frame();
        ui::Rect containerBounds = container->bounds();
        containerBounds.size = vertical_ ? ui::Size{viewFrame.width(), std::min(itemWidth_, viewFrame.height())}
                                         : ui::Size{std::min(itemWidth_, viewFrame.width()), viewFrame.height()};
        container->setBounds(containerBounds);
        view->setFrame({(containerBounds.width() - viewFrame.width()) / 2,
                        (containerBounds.height() - viewFrame.height()) / 2, viewFrame.width(), viewFrame.height()});
        if (previous && previous != view) previous->removeFromSuperview();
        if (view->superview() != container.get()) container->addSubview(view);
    }
    container->setAlpha(0);
    transformItemView(*view, index);
    popAnimationState();
    return view;
}

ui::View::Ptr Zoetrope::containView(const ui::View::Ptr& view) {
    const ui::Rect viewBounds = view->bounds();
    if (itemWidth_ == 0) itemWidth_ = vertical_ ? viewBounds.height() : viewBounds.width();
    const ui::Size size = vertical_ ? ui::Size{viewBounds.width(), itemWidth_} : ui::Size{itemWidth_, viewBounds.height()};
    auto container = ui::View::make(ui::Rect(viewBounds.origin, size));
    view->setFrame({(size.width - viewBounds.width()) / 2, (size.height - viewBounds.height()) / 2, viewBounds.width(),
                    viewBounds.height()});
    container->addSubview(view);
    container->setAlpha(0);
    return container;
}

void Zoetrope::loadUnloadViews() {
    updateItemWidth();
    updateNumberOfVisibleItems();
    const std::int64_t visible = numberOfVisibleItems_;
    const std::int64_t placeholders = numberOfPlaceholdersToShow_;
    const std::int64_t n = numberOfItems_;

    std::int64_t first = currentItemIndex() - visible / 2;
    if (!wrapEnabled_) {
        first = std::min(first, n - visible + placeholders / 2);
        first = std::max(first, -static_cast<std::int64_t>(std::ceil(static_cast<double>(placeholders) / 2)));
    }
    wanted_.clear();
    const Fade itemFade = visible > 0 ? fade() : Fade{};
    for (std::int64_t k = 0; k < visible; ++k) {
        const std::int64_t index = wrapEnabled_ ? clampedIndex(first + k) : first + k;
        if (alphaForOffset(offsetForItemAtIndex(index), itemFade) != 0) wanted_.push_back(index);
    }
    wantedSorted_.assign(wanted_.begin(), wanted_.end());
    std::sort(wantedSorted_.begin(), wantedSorted_.end());

    // Both run in ascending order: one walk finds the loaded indexes no longer wanted.
    unwanted_.clear();
    auto wanted = wantedSorted_.begin();
    for (const auto& entry : itemViews_) {
        while (wanted != wantedSorted_.end() && *wanted < entry.first) ++wanted;
        if (wanted == wantedSorted_.end() || *wanted != entry.first) unwanted_.push_back(entry.first);
    }
    for (std::int64_t index : unwanted_) unloadViewAtIndex(index);
    // Most steps keep the same indexes: then every wanted one is loaded already.
    if (itemViews_.size() == wanted_.size()) return;
    for (std::int64_t index : wanted_)
        if (!itemViews_.count(index)) loadViewAtIndex(index);
}

void Zoetrope::unloadViewAtIndex(std::int64_t index) {
    auto it = itemViews_.find(index);
    if (it == itemViews_.end()) return;
    ui::View::Ptr view = it->second;
    itemViews_.erase(it);
    if (index < 0 || index >= numberOfItems_)
        queuePlaceholderView(view);
    else
        queueItemView(view);
    if (ui::View* container = view->superview()) {
        view->removeFromSuperview();
        container->removeFromSuperview();
    }
}

void Zoetrope::sortContainersByDepth() {
    ui::View* current = containerForIndex(currentItemIndex());
    const ui::Transform3D currentTransform = current ? current->transform() : ui::Transform3D::zero();
    auto across = [this](const ui::Transform3D& t) {
        return vertical_ ? t.m12 + t.m22 + t.m32 + t.m42 : t.m11 + t.m21 + t.m31 + t.m41;
    };
    const double currentAcross = across(currentTransform);
    depthOrder_.clear();
    for (const auto& entry : itemViews_) {
        ui::View* container = entry.second->superview();
        if (!container) continue;
        const ui::Transform3D& t = container->transform();
        DepthKey key{container, entry.first, t.m13 + t.m23 + t.m33 + t.m43, std::fabs(across(t) - currentAcross)};
        // NaN keys would break the ordering the sort relies on; such items go to the back.
        if (std::isnan(key.depth)) key.depth = -std::numeric_limits<double>::infinity();
        if (std::isnan(key.distanceFromCurrent)) key.distanceFromCurrent = std::numeric_limits<double>::infinity();
        depthOrder_.push_back(key);
    }
    // Deeper items first; at equal depth the one farther from the current item goes behind.
    std::sort(depthOrder_.begin(), depthOrder_.end(), [](const DepthKey& a, const DepthKey& b) {
        if (a.depth != b.depth) return a.depth < b.depth;
        return a.distanceFromCurrent > b.distanceFromCurrent;
    });
}

void Zoetrope::depthSortViews() {
    sortContainersByDepth();
    for (const DepthKey& key : depthOrder_) contentView_->bringSubviewToFront(key.container);
}

ui::View::Ptr Zoetrope::itemViewAtIndex(std::int64_t index) const {
    auto it = itemViews_.find(index);
    return it == itemViews_.end() ? nullptr : it->second;
}

void Zoetrope::setItemView(const ui::View::Ptr& view, std::int64_t index) { itemViews_[index] = view; }

std::int64_t Zoetrope::indexOfItemView(const ui::View* view) const {
    for (const auto& [index, itemView] : itemViews_)
        if (itemView.get() == view) return index;
    return NSNotFound;
}

std::int64_t Zoetrope::indexOfItemViewOrSubview(const ui::View* view) const {
    for (; view && view != contentView_.get(); view = view->superview()) {
        const std::int64_t index = indexOfItemView(view);
        if (index != NSNotFound) return index;
    }
    return NSNotFound;
}

ui::View::Ptr Zoetrope::itemViewAtPoint(ui::Point point) {
    sortContainersByDepth();
    for (auto it = depthOrder_.rbegin(); it != depthOrder_.rend(); ++it) {
        if (it->container->layer().containsPointFromSuperlayer(point)) return itemViewAtIndex(it->index);
    }
    return nullptr;
}

void Zoetrope::queueItemView(const ui::View::Ptr& view) {
    if (view && std::find(itemViewPool_.begin(), itemViewPool_.end(), view) == itemViewPool_.end())
        itemViewPool_.push_back(view);
}

void Zoetrope::queuePlaceholderView(const ui::View::Ptr& view) {
    if (view && std::find(placeholderViewPool_.begin(), placeholderViewPool_.end(), view) == placeholderViewPool_.end())
        placeholderViewPool_.push_back(view);
}

ui::View::Ptr Zoetrope::dequeueItemView() {
    if (itemViewPool_.empty()) return nullptr;
    ui::View::Ptr view = std::move(itemViewPool_.back());
    itemViewPool_.pop_back();
    return view;
}

ui::View::Ptr Zoetrope::dequeuePlaceholderView() {
    if (placeholderViewPool_.empty()) return nullptr;
    ui::View::Ptr view = std::move(placeholderViewPool_.back());
    placeholderViewPool_.pop_back();
    return view;
}

// ---------------------------------------------------------------- changing the item set

void Zoetrope::reloadItemAtIndex(std::int64_t index, bool animated) {
    ui::View* container = containerForIndex(index);
    if (!container) return;
    if (animated) ui::addFadeTransition(*container, kAnimatedScrollDuration, ui::TimingFunction::easeInEaseOut());
    loadViewAtIndex(index, container->self());
}

void Zoetrope::insertView(const ui::View::Ptr& view, std::int64_t index) {
    ItemViewMap shifted;
    for (auto& [key, itemView] : itemViews_) shifted.emplace(key >= index ? key + 1 : key, std::move(itemView));
    if (view) shifted[index] = view;
    itemViews_ = std::move(shifted);
}

void Zoetrope::removeViewAtIndex(std::int64_t index) {
    ItemViewMap shifted;
    for (auto& [key, itemView] : itemViews_)
        if (key != index) shifted.emplace(key > index ? key - 1 : key, std::move(itemView));
    itemViews_ = std::move(shifted);
}

void Zoetrope::insertItemAtIndex(std::int64_t index, bool animated) {
    numberOfItems_ += 1;
    wrapEnabled_ = valueForOption(ZoetropeOptionWrapping, boolOption(wrapEnabled_)) != 0;
    updateNumberOfVisibleItems();
    const std::int64_t at = clampedIndex(index);
    insertView(nullptr, at);
    loadViewAtIndex(at);
    if (std::fabs(itemWidth_) < kEpsilon) updateItemWidth();

    if (animated) {
        std::weak_ptr<runtime::Object> weakSelf = weak_from_this();
        ui::View::animate(kAnimatedScrollDuration, [this] { transformItemViews(); }, [this, weakSelf](bool) {
            if (weakSelf.lock()) didScroll();
        });
    } else {
        pushAnimationState(false);
        didScroll();
        popAnimationState();
    }
    if (scrollOffset_ < 0) scrollToItemAtIndex(0, animated && numberOfPlaceholders_ > 0);
}

void Zoetrope::closeGapAndRelayout(std::int64_t index) {
    removeViewAtIndex(index);
    numberOfItems_ -= 1;
    wrapEnabled_ = valueForOption(ZoetropeOptionWrapping, boolOption(wrapEnabled_)) != 0;
    updateNumberOfVisibleItems();
    scrollOffset_ = static_cast<double>(currentItemIndex());
    didScroll();
}

void Zoetrope::removeItemAtIndex(std::int64_t index, bool animated) {
    // With nothing left to remove the count would go negative.
    if (numberOfItems_ <= 0) return;
    const std::int64_t at = clampedIndex(index);
    const ui::View::Ptr view = itemViewAtIndex(at);
    const ui::View::Ptr container = view && view->superview() ? view->superview()->self() : nullptr;

    if (!animated) {
        pushAnimationState(false);
        if (view) queueItemView(view);
        if (container) container->removeFromSuperview();
        closeGapAndRelayout(at);
        depthSortViews();
        popAnimationState();
        return;
    }

    std::weak_ptr<runtime::Object> weakSelf = weak_from_this();
    if (container) {
        ui::View::animate(kRemoveFadeDuration, [container] { container->setAlpha(0); },
                          [container](bool) { container->removeFromSuperview(); });
        foundation::RunLoop::main().scheduleTimer(kRemoveFadeDuration, false, [this, weakSelf, view] {
            if (weakSelf.lock()) queueItemView(view);
        });
    }
    ui::View::animate(kAnimatedScrollDuration, kRemoveFadeDuration, [this, at] { closeGapAndRelayout(at); },
                      [this, weakSelf](bool) {
                          if (weakSelf.lock()) depthSortViews();
                      });
}

// ---------------------------------------------------------------- scrolling

void Zoetrope::setScrollOffset(double offset) {
    if (!std::isfinite(offset)) return;
    scrolling_ = false;
    decelerating_ = false;
    startOffset_ = offset;
    endOffset_ = offset;
    if (offset == scrollOffset_) return;
    scrollOffset_ = offset;
    // Sorted after the update, so the order matches the new transforms.
    didScroll();
    depthSortViews();
}

void Zoetrope::scrollByOffset(double distance, double duration) {
    if (!std::isfinite(scrollOffset_ + distance)) return;
    if (duration <= 0) {
        setScrollOffset(scrollOffset_ + distance);
        return;
    }
    decelerating_ = false;
    scrolling_ = true;
    startTime_ = foundation::mediaTime();
    startOffset_ = scrollOffset_;
    scrollDuration_ = duration;
    endOffset_ = startOffset_ + distance;
    if (!wrapEnabled_) endOffset_ = clampedOffset(endOffset_);
    if (delegate_) delegate_->carouselWillBeginScrollingAnimation(*this);
    startAnimation();
}

void Zoetrope::scrollToOffset(double offset, double duration) {
    scrollByOffset(minScrollDistanceFromOffset(scrollOffset_, offset), duration);
}

void Zoetrope::scrollByNumberOfItems(std::int64_t count, double duration) {
    if (duration <= 0) {
        setScrollOffset(static_cast<double>(clampedIndex(previousItemIndex_ + count)));
        return;
    }
    const double k = static_cast<double>(count);
    const double target = count > 0   ? std::floor(scrollOffset_) + k
                          : count < 0 ? std::ceil(scrollOffset_) + k
                                      : std::round(scrollOffset_);
    scrollByOffset(target - scrollOffset_, duration);
}

void Zoetrope::scrollToItemAtIndexDuration(std::int64_t index, double duration) {
    scrollToOffset(static_cast<double>(index), duration);
}

void Zoetrope::scrollToItemAtIndex(std::int64_t index, bool animated) {
    scrollToItemAtIndexDuration(index, animated ? kAnimatedScrollDuration : 0);
}

std::int64_t Zoetrope::clampedIndex(std::int64_t index) const {
    const std::int64_t n = numberOfItems_;
    if (n <= 0) return -1;
    // Integer remainder: exact for every index, and in 0 .. n-1 for negative ones too.
    if (wrapEnabled_) return ((index % n) + n) % n;
    return std::clamp<std::int64_t>(index, 0, n - 1);
}

double Zoetrope::clampedOffset(double offset) const {
    const double n = static_cast<double>(numberOfItems_);
    if (numberOfItems_ <= 0) return -1.0;
    if (wrapEnabled_ && std::fabs(offset) >= kInexactOffset) {
        const double remainder = std::fmod(offset, n);  // exact
        return remainder < 0 ? remainder + n : remainder;
    }
    if (wrapEnabled_) return offset - n * std::floor(offset / n);
    return std::clamp(offset, 0.0, n - 1);
}

std::int64_t Zoetrope::minScrollDistanceFromIndex(std::int64_t from, std::int64_t to) const {
    const std::int64_t direct = to - from;
    if (!wrapEnabled_) return direct;
    std::int64_t around = std::min(from, to) + numberOfItems_ - std::max(from, to);
    if (to > from) around = -around;
    return std::llabs(direct) <= std::llabs(around) ? direct : around;
}

double Zoetrope::minScrollDistanceFromOffset(double from, double to) const {
    const double direct = to - from;
    if (!wrapEnabled_) return direct;
    double around = std::min(from, to) + static_cast<double>(numberOfItems_) - std::max(from, to);
    if (to > from) around = -around;
    return std::fabs(direct) <= std::fabs(around) ? direct : around;
}

double Zoetrope::decelerationDistance() const {
    double rate = decelerationRate_;
    if (rate >= 1)
        rate = kLongestGlideRate;
    else if (rate < 0)
        rate = 0;  // no speed kept: the shortest glide
    // v² / (2 · 30 · v · (1 - rate)), written so that it keeps the sign of v and is 0 at rest.
    return startVelocity_ / (60.0 * (1.0 - rate));
}

bool Zoetrope::shouldDecelerate() const {
    return std::fabs(startVelocity_) > 2 && std::fabs(decelerationDistance()) > 0.1;
}

bool Zoetrope::shouldScroll() const {
    return std::fabs(startVelocity_) > 2 &&
           std::fabs(scrollOffset_ - static_cast<double>(currentItemIndex())) > 0.1;
}

void Zoetrope::startDecelerating() {
    const double distance = decelerationDistance();
    startOffset_ = scrollOffset_;
    endOffset_ = startOffset_ + distance;
    if (pagingEnabled_)
        endOffset_ = distance > 0 ? std::ceil(startOffset_) : std::floor(startOffset_);
    else if (stopAtItemBoundary_)
        endOffset_ = distance > 0 ? std::ceil(endOffset_) : std::floor(endOffset_);
    if (!wrapEnabled_) {
        if (bounces_)
            endOffset_ = std::clamp(endOffset_, -bounceDistance_,
                                    static_cast<double>(numberOfItems_ - 1) + bounceDistance_);
        else
            endOffset_ = clampedOffset(endOffset_);
    }
    startTime_ = foundation::mediaTime();
    scrollDuration_ = std::fabs(endOffset_ - startOffset_) / std::fabs(startVelocity_ / 2);
    if (endOffset_ != startOffset_) {
        decelerating_ = true;
        startAnimation();
    }
}

double Zoetrope::easeInOut(double time) {
    if (time < 0.5) {
        const double t = time * 2;
        return 0.5 * t * t * t;
    }
    const double t = time * 2 - 2;
    return 0.5 * t * t * t + 1;
}

bool Zoetrope::wantsSnapToItem() const {
    return (scrollToItemBoundary_ || std::fabs(scrollOffset_ - clampedOffset(scrollOffset_)) > kEpsilon) &&
           autoscroll_ == 0;
}

void Zoetrope::snapToCurrentItem(bool flickOneFurther) {
    const std::int64_t current = currentItemIndex();
    if (std::fabs(scrollOffset_ - static_cast<double>(current)) < kEpsilon)
        scrollToItemAtIndexDuration(current, kNudgeDuration);
    else if (flickOneFurther && shouldScroll())
        scrollToItemAtIndex(current + (startVelocity_ > 0 ? 1 : -1), true);
    else
        scrollToItemAtIndex(current, true);
}

void Zoetrope::notifyAnimated(void (ZoetropeDelegate::*notification)(Zoetrope&)) {
    if (!delegate_) return;
    pushAnimationState(true);
    (delegate_->*notification)(*this);
    popAnimationState();
}

void Zoetrope::step() {
    pushAnimationState(false);
    const double now = foundation::mediaTime();
    const double elapsed = now - lastTime_;
    lastTime_ = now;

    if (scrolling_ && !dragging_)
        stepAnimatedScroll(now);
    else if (decelerating_)
        stepDeceleration(now);
    else if (autoscroll_ != 0 && !dragging_)
        setScrollOffset(clampedOffset(scrollOffset_ - elapsed * autoscroll_));
    else if (std::fabs(toggle_) > kEpsilon)
        stepToggleSwing(now);
    else if (autoscroll_ == 0)
        stopAnimation();  // idle
    popAnimationState();
}

void Zoetrope::stepAnimatedScroll(double now) {
    const double progress = std::min(1.0, (now - startTime_) / scrollDuration_);
    scrollOffset_ = startOffset_ + (endOffset_ - startOffset_) * easeInOut(progress);
    didScroll();
    if (progress < 1) return;
    scrolling_ = false;
    depthSortViews();
    notifyAnimated(&ZoetropeDelegate::carouselDidEndScrollingAnimation);
}

void Zoetrope::stepDeceleration(double now) {
    const double t = std::min(scrollDuration_, now - startTime_);
    const double acceleration = -startVelocity_ / scrollDuration_;
    scrollOffset_ = startOffset_ + startVelocity_ * t + 0.5 * acceleration * t * t;
    didScroll();
    if (std::fabs(t - scrollDuration_) >= kEpsilon) return;

    decelerating_ = false;
    notifyAnimated(&ZoetropeDelegate::carouselDidEndDecelerating);
    if (wantsSnapToItem()) {
        snapToCurrentItem(false);
        return;
    }
    // Resting between items: swing the cover flow back from where it stopped.
    double d = std::round(scrollOffset_) - scrollOffset_;
    if (d > 0.5)
        d -= 1;
    else if (d < -0.5)
        d += 1;
    toggleTime_ = now - 0.4 * std::fabs(d);
    toggle_ = clampUnit(-d);
}

void Zoetrope::stepToggleSwing(double now) {
    // Faster after fast flings: 0.2 to 0.4 s back from a full swing.
    const double duration = startVelocity_ == 0 ? 0.4 : 0.2 + 0.2 * std::min(1.0, 1.0 / std::fabs(startVelocity_));
    const double eased = easeInOut(std::min(1.0, (now - toggleTime_) / duration));
    toggle_ = toggle_ < 0 ? eased - 1 : 1 - eased;
    didScroll();
}

void Zoetrope::didScroll() {
    const std::int64_t n = numberOfItems_;
    if (wrapEnabled_ || !bounces_) {
        scrollOffset_ = clampedOffset(scrollOffset_);
    } else {
        const double lowest = -bounceDistance_;
        const double highest = static_cast<double>(std::max<std::int64_t>(n - 1, 0)) + bounceDistance_;
        if (scrollOffset_ < lowest || scrollOffset_ > highest) {
            scrollOffset_ = scrollOffset_ < lowest ? lowest : highest;
            startVelocity_ = 0;
        }
    }

    const std::int64_t indexChange = minScrollDistanceFromIndex(currentItemIndex(), previousItemIndex_);
    if (indexChange != 0) {
        toggleTime_ = foundation::mediaTime();
        toggle_ = clampUnit(static_cast<double>(indexChange));
        startAnimation();
    }

    loadUnloadViews();
    transformItemViews();

    if (std::fabs(scrollOffset_ - previousScrollOffset_) > kEpsilon)
        notifyAnimated(&ZoetropeDelegate::carouselDidScroll);
    if (previousItemIndex_ != currentItemIndex()) notifyAnimated(&ZoetropeDelegate::carouselCurrentItemIndexDidChange);

    previousScrollOffset_ = scrollOffset_;
    previousItemIndex_ = currentItemIndex();
}

// ---------------------------------------------------------------- step timer

void Zoetrope::startAnimation() {
    if (timer_) return;
    // The first step measures its elapsed time from now, not from a step of
    // an earlier motion, so autoscroll does not jump when the timer restarts.
    lastTime_ = foundation::mediaTime();
    timer_ = foundation::RunLoop::main().scheduleTimer(kStepInterval, true, [this] { step(); });
}

void Zoetrope::stopAnimation() {
    if (!timer_) return;
    timer_->invalidate();
    timer_.reset();
}

void Zoetrope::pushAnimationState(bool enabled) {
    ui::Transaction::begin();
    ui::Transaction::setDisableActions(!enabled);
}

void Zoetrope::popAnimationState() { ui::Transaction::commit(); }

// ---------------------------------------------------------------- gestures

bool Zoetrope::touchHandledBySubview(const ui::View* touched, bool moved) const {
    for (const ui::View* v = touched; v && v != contentView_.get(); v = v->superview())
        if (moved ? v->handlesTouchesMoved() : v->handlesTouchesBegan()) return true;
    return false;
}

bool Zoetrope::panMayTakeTouch(const ui::View* touched) const {
    if (!touchHandledBySubview(touched, true)) return true;
    const ui::View* scrollView = nullptr;
    bool insideButton = false;
    for (const ui::View* v = touched; v && v != contentView_.get(); v = v->superview()) {
        insideButton = insideButton || v->isButton();
        if (!scrollView && v->isScrollView()) scrollView = v;
    }
    if (!scrollView) return insideButton;
    // Inner content that can scroll along our axis keeps the touch.
    const ui::Size content = scrollView->contentSize();
    const ui::Rect frame = scrollView->frame();
    return !scrollView->canScroll() ||
           (vertical_ ? content.height <= frame.height() : content.width <= frame.width());
}

bool Zoetrope::shouldReceiveTouch(ui::GestureRecognizer& recognizer, const ui::Touch& touch) {
    if (scrollEnabled_) {
        // Any new touch stops a running scroll or deceleration where it is.
        dragging_ = false;
        scrolling_ = false;
        decelerating_ = false;
    }
    const ui::View* touched = touch.view.get();
    if (&recognizer == tap_.get()) {
        std::int64_t index = indexOfItemViewOrSubview(touched);
        if (index == NSNotFound && centerItemWhenSelected_ && touched && !touched->subviews().empty())
            index = indexOfItemViewOrSubview(touched->subviews().back().get());
        if (index == NSNotFound) return true;
        return !touchHandledBySubview(touched, false);
    }
    if (&recognizer == pan_.get()) return scrollEnabled_ && panMayTakeTouch(touched);
    return true;
}

bool Zoetrope::gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) {
    if (&recognizer != pan_.get() || !ignorePerpendicularSwipes_) return true;
    const ui::Point translation = pan_->translationInView(this);
    return vertical_ ? std::fabs(translation.x) <= std::fabs(translation.y)
                     : std::fabs(translation.x) >= std::fabs(translation.y);
}

void Zoetrope::didPan(ui::GestureRecognizer&) {
    // Without an item width a drag distance has no meaning in items.
    if (!scrollEnabled_ || numberOfItems_ == 0 || itemWidth_ == 0) return;
    switch (pan_->state()) {
    case ui::GestureState::Began:
        dragging_ = true;
        scrolling_ = false;
        decelerating_ = false;
        previousTranslation_ = alongAxis(pan_->translationInView(this));
        if (delegate_) delegate_->carouselWillBeginDragging(*this);
        break;
    case ui::GestureState::Changed: {
        const double translation = alongAxis(pan_->translationInView(this));
        const double delta = translation - previousTranslation_;
        double resistance = 1;
        if (!wrapEnabled_ && bounces_) {
            const double excess = std::fabs(scrollOffset_ - clampedOffset(scrollOffset_));
            resistance = 1 - std::min(excess, bounceDistance_) / bounceDistance_;
        }
        previousTranslation_ = translation;
        const double velocity = -(scrollSpeed_ * resistance * alongAxis(pan_->velocityInView(this))) / itemWidth_;
        startVelocity_ = std::isnan(velocity) ? 0 : std::clamp(velocity, -kMaxVelocity, kMaxVelocity);
        // A move too large to be a number of items leaves the offset where it is.
        const double change = delta * resistance * offsetMultiplier_ / itemWidth_;
        if (std::isfinite(scrollOffset_ - change)) scrollOffset_ -= change;
        didScroll();
        break;
    }
    case ui::GestureState::Ended:
    case ui::GestureState::Cancelled:
    case ui::GestureState::Failed:
        dragging_ = false;
        didDrag_ = true;
        if (shouldDecelerate()) {
            didDrag_ = false;
            startDecelerating();
        }
        if (delegate_) {
            pushAnimationState(true);
            delegate_->carouselDidEndDragging(*this, decelerating_);
            popAnimationState();
        }
        if (decelerating_)
            notifyAnimated(&ZoetropeDelegate::carouselWillBeginDecelerating);
        else if (wantsSnapToItem())
            snapToCurrentItem(true);
        else
            depthSortViews();
        break;
    case ui::GestureState::Possible:
        break;
    }
}

void Zoetrope::didTap(ui::GestureRecognizer& recognizer) {
    if (recognizer.state() != ui::GestureState::Ended) return;
    const ui::View::Ptr view = itemViewAtPoint(recognizer.locationInView(contentView_.get()));
    const std::int64_t index = view ? indexOfItemView(view.get()) : NSNotFound;
    if (index == NSNotFound) return;

    if (delegate_ && !delegate_->shouldSelectItemAtIndex(*this, index)) {
        if (scrollEnabled_ && scrollToItemBoundary_ && autoscroll_ != 0) scrollToItemAtIndex(currentItemIndex(), true);
        return;
    }
    const std::int64_t current = currentItemIndex();
    if ((index != current && centerItemWhenSelected_) || (index == current && scrollToItemBoundary_))
        scrollToItemAtIndex(index, true);
    if (delegate_) delegate_->didSelectItemAtIndex(*this, index);
}

void Zoetrope::didLongPress(ui::GestureRecognizer& recognizer) {
    if (recognizer.state() != ui::GestureState::Began) return;
    const ui::View::Ptr view = itemViewAtPoint(recognizer.locationInView(contentView_.get()));
    const std::int64_t index = view ? indexOfItemView(view.get()) : NSNotFound;
    if (delegate_ && delegate_->providesDidHoldItemAtIndex()) delegate_->didHoldItemAtIndex(*this, index);
}

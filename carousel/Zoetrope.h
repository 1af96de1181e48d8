// The carousel engine: a view that lays its items out on one of twelve paths,
// loads and recycles the item views a data source supplies, orders them front
// to back, and scrolls them by drags, flings, animated scrolls and autoscroll,
// all driven by one 60 Hz step timer that runs only while something moves.
// One file per concern: ZoetropeTransforms.cpp places the items,
// ZoetropeItemViews.cpp loads, recycles and orders them, ZoetropeScrolling.cpp
// moves them, ZoetropeGestures.cpp takes touches and talks to the clients.
#pragma once

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Gesture.h"
#include "platform/ui/Transform3D.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// The index value meaning "no such item".
inline constexpr std::int64_t NSNotFound = std::numeric_limits<std::int64_t>::max();

// Carousel types. The type field is a plain signed 64-bit number (clients
// store and pass it unchanged), so values outside this table are possible.
enum ZoetropeType : std::int64_t {
    ZoetropeTypeLinear = 0,
    ZoetropeTypeRotary = 1,
    ZoetropeTypeInvertedRotary = 2,
    ZoetropeTypeCylinder = 3,
    ZoetropeTypeInvertedCylinder = 4,
    ZoetropeTypeWheel = 5,
    ZoetropeTypeInvertedWheel = 6,
    ZoetropeTypeCoverFlow1 = 7,
    ZoetropeTypeCoverFlow2 = 8,
    ZoetropeTypeTimeMachine = 9,
    ZoetropeTypeInvertedTimeMachine = 10,
    ZoetropeTypeCustom = 11,
};

// Layout parameters the engine asks its delegate about, one at a time.
enum ZoetropeOption : std::int64_t {
    ZoetropeOptionWrapping = 0,
    ZoetropeOptionBackfaces = 1,
    ZoetropeOptionOffsetMultiplier = 2,
    ZoetropeOptionVisibleCount = 3,
    ZoetropeOptionCircleCount = 4,
    ZoetropeOptionArcAngle = 5,
    ZoetropeOptionItemAngle = 6,
    ZoetropeOptionRadius = 7,
    ZoetropeOptionTilt = 8,
    ZoetropeOptionSpacing = 9,
    ZoetropeOptionFadeLowerOffset = 10,
    ZoetropeOptionFadeUpperOffset = 11,
    ZoetropeOptionFadeDistance = 12,
    ZoetropeOptionFadeFloor = 13,
};

class Zoetrope;

// Supplies the items. The two operations without a body are required.
class ZoetropeDataSource {
public:
    virtual ~ZoetropeDataSource() = default;
    virtual std::int64_t numberOfItemsInCarousel(Zoetrope& carousel) = 0;
    // May reconfigure and return `reusingView` (a recycled item view, or null)
    // or return a new view; null gets an empty plain view.
    virtual ui::View::Ptr viewForItemAtIndex(Zoetrope& carousel, std::int64_t index,
                                             ui::View::Ptr reusingView) = 0;
    virtual std::int64_t numberOfPlaceholdersInCarousel(Zoetrope& /*carousel*/) { return 0; }
    // Asked only when placeholders exist; a source that reports placeholders provides it.
    virtual ui::View::Ptr placeholderViewAtIndex(Zoetrope& /*carousel*/, std::int64_t /*index*/,
                                                 ui::View::Ptr /*reusingView*/) {
        return nullptr;
    }
};

// Told about scrolling, taps and holds; may override every layout parameter.
// Every operation is optional: the bodies are the answers used when a client
// does not provide one.
class ZoetropeDelegate {
public:
    virtual ~ZoetropeDelegate() = default;

    virtual void carouselWillBeginScrollingAnimation(Zoetrope& /*carousel*/) {}
    virtual void carouselDidEndScrollingAnimation(Zoetrope& /*carousel*/) {}
    virtual void carouselDidScroll(Zoetrope& /*carousel*/) {}
    virtual void carouselCurrentItemIndexDidChange(Zoetrope& /*carousel*/) {}
    virtual void carouselWillBeginDragging(Zoetrope& /*carousel*/) {}
    virtual void carouselDidEndDragging(Zoetrope& /*carousel*/, bool /*willDecelerate*/) {}
    virtual void carouselWillBeginDecelerating(Zoetrope& /*carousel*/) {}
    virtual void carouselDidEndDecelerating(Zoetrope& /*carousel*/) {}

    virtual bool shouldSelectItemAtIndex(Zoetrope& /*carousel*/, std::int64_t /*index*/) { return true; }
    virtual void didSelectItemAtIndex(Zoetrope& /*carousel*/, std::int64_t /*index*/) {}

    // The hold report has no default answer: the engine calls didHoldItemAtIndex
    // only for a delegate that answers true here. `index` may be NSNotFound.
    virtual bool providesDidHoldItemAtIndex() const { return false; }
    virtual void didHoldItemAtIndex(Zoetrope& /*carousel*/, std::int64_t /*index*/) {}

    // A non-zero answer becomes the item width.
    virtual double carouselItemWidth(Zoetrope& /*carousel*/) { return 0; }
    // The item transform of the custom type.
    virtual ui::Transform3D itemTransformForOffset(Zoetrope& /*carousel*/, double /*offset*/,
                                                   const ui::Transform3D& baseTransform) {
        return baseTransform;
    }
    virtual double valueForOption(Zoetrope& /*carousel*/, ZoetropeOption /*option*/, double defaultValue) {
        return defaultValue;
    }
};

class Zoetrope : public ui::View, public ui::GestureRecognizerDelegate {
public:
    using Ptr = std::shared_ptr<Zoetrope>;
    using ItemViewMap = std::map<std::int64_t, ui::View::Ptr>;  // ascending index

    explicit Zoetrope(ui::Rect frame = {});
    ~Zoetrope() override;
    static Ptr make(ui::Rect frame = {});
    const char* className() const override { return "Zoetrope"; }

    // ---- Settings ----
    bool scrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool b) { scrollEnabled_ = b; }
    bool pagingEnabled() const { return pagingEnabled_; }
    void setPagingEnabled(bool b) { pagingEnabled_ = b; }
    bool isVertical() const { return vertical_; }
    void setVertical(bool b);
    bool wrapEnabled() const { return wrapEnabled_; }
    void setWrapEnabled(bool b) { wrapEnabled_ = b; }
    bool bounces() const { return bounces_; }
    void setBounces(bool b) { bounces_ = b; }
    bool stopAtItemBoundary() const { return stopAtItemBoundary_; }
    void setStopAtItemBoundary(bool b) { stopAtItemBoundary_ = b; }
    bool scrollToItemBoundary() const { return scrollToItemBoundary_; }
    void setScrollToItemBoundary(bool b) { scrollToItemBoundary_ = b; }
    bool ignorePerpendicularSwipes() const { return ignorePerpendicularSwipes_; }
    void setIgnorePerpendicularSwipes(bool b) { ignorePerpendicularSwipes_ = b; }
    bool centerItemWhenSelected() const { return centerItemWhenSelected_; }
    void setCenterItemWhenSelected(bool b) { centerItemWhenSelected_ = b; }

    std::int64_t type() const { return type_; }
    void setType(std::int64_t type);
    double perspective() const { return perspective_; }
    void setPerspective(double p);
    double decelerationRate() const { return decelerationRate_; }
    void setDecelerationRate(double r) { decelerationRate_ = r; }
    double scrollSpeed() const { return scrollSpeed_; }
    void setScrollSpeed(double s) { scrollSpeed_ = s; }
    double bounceDistance() const { return bounceDistance_; }
    void setBounceDistance(double d) { bounceDistance_ = d; }
    double offsetMultiplier() const { return offsetMultiplier_; }
    void setOffsetMultiplier(double m) { offsetMultiplier_ = m; }
    double autoscroll() const { return autoscroll_; }
    void setAutoscroll(double itemsPerSecond);
    ui::Size contentOffset() const { return contentOffset_; }
    void setContentOffset(ui::Size offset);
    ui::Size viewpointOffset() const { return viewpointOffset_; }
    void setViewpointOffset(ui::Size offset);

    // ---- Clients (non-owning; the client outlives the carousel) ----
    ZoetropeDataSource* dataSource() const { return dataSource_; }
    void setDataSource(ZoetropeDataSource* dataSource);
    ZoetropeDelegate* delegate() const { return delegate_; }
    void setDelegate(ZoetropeDelegate* delegate);

    // ---- State ----
    bool dragging() const { return dragging_; }
    bool decelerating() const { return decelerating_; }
    bool scrolling() const { return scrolling_; }
    bool didDrag() const { return didDrag_; }
    double scrollOffset() const { return scrollOffset_; }
    void setScrollOffset(double offset);
    std::int64_t numberOfItems() const { return numberOfItems_; }
    std::int64_t numberOfPlaceholders() const { return numberOfPlaceholders_; }
    std::int64_t numberOfPlaceholdersToShow() const { return numberOfPlaceholdersToShow_; }
    std::int64_t previousItemIndex() const { return previousItemIndex_; }
    double previousScrollOffset() const { return previousScrollOffset_; }
    std::int64_t numberOfVisibleItems() const { return numberOfVisibleItems_; }
    double itemWidth() const { return itemWidth_; }
    double toggle() const { return toggle_; }
    double toggleTime() const { return toggleTime_; }
    double startOffset() const { return startOffset_; }
    double endOffset() const { return endOffset_; }
    double scrollDuration() const { return scrollDuration_; }
    double startTime() const { return startTime_; }
    double lastTime() const { return lastTime_; }
    double startVelocity() const { return startVelocity_; }
    double previousTranslation() const { return previousTranslation_; }

    const ui::View::Ptr& contentView() const { return contentView_; }
    const ItemViewMap& itemViews() const { return itemViews_; }
    std::size_t itemViewPoolSize() const { return itemViewPool_.size(); }
    std::size_t placeholderViewPoolSize() const { return placeholderViewPool_.size(); }
    // The container holding a loaded index's view, or null.
    ui::View* containerForIndex(std::int64_t index) const;
    const std::shared_ptr<ui::PanGestureRecognizer>& panGesture() const { return pan_; }
    const std::shared_ptr<ui::TapGestureRecognizer>& tapGesture() const { return tap_; }
    const std::shared_ptr<ui::LongPressGestureRecognizer>& longPressGesture() const { return longPress_; }

    std::int64_t currentItemIndex() const;
    void setCurrentItemIndex(std::int64_t index);
    ui::View::Ptr currentItemView() const;
    std::vector<std::int64_t> indexesForVisibleItems() const;
    std::vector<ui::View::Ptr> visibleItemViews() const;

    // ---- Layout of one item ----
    // The delegate's answer when a delegate is set, else the default.
    double valueForOption(ZoetropeOption option, double defaultValue);
    double offsetForItemAtIndex(std::int64_t index) const;
    std::int64_t circularCarouselItemCount();
    ui::Transform3D transformForItemViewWithOffset(double offset);
    double alphaForItemWithOffset(double offset);
    void transformItemView(ui::View& itemView, std::int64_t index);
    void transformItemViews();

    // ---- Item views ----
    void reloadData();
    void layoutSubviews() override;
    void layOutItemViews();
    void loadUnloadViews();
    ui::View::Ptr loadViewAtIndex(std::int64_t index);
    ui::View::Ptr loadViewAtIndex(std::int64_t index, const ui::View::Ptr& containerView);
    ui::View::Ptr containView(const ui::View::Ptr& view);
    void updateItemWidth();
    void updateNumberOfVisibleItems();
    void depthSortViews();

    ui::View::Ptr itemViewAtIndex(std::int64_t index) const;
    void setItemView(const ui::View::Ptr& view, std::int64_t index);
    std::int64_t indexOfItemView(const ui::View* view) const;
    std::int64_t indexOfItemViewOrSubview(const ui::View* view) const;
    // The front-most loaded item whose container is hit; the point is in
    // content-view coordinates.
    ui::View::Ptr itemViewAtPoint(ui::Point point);

    void queueItemView(const ui::View::Ptr& view);
    void queuePlaceholderView(const ui::View::Ptr& view);
    ui::View::Ptr dequeueItemView();
    ui::View::Ptr dequeuePlaceholderView();

    void reloadItemAtIndex(std::int64_t index, bool animated);
    void insertItemAtIndex(std::int64_t index, bool animated);
    void removeItemAtIndex(std::int64_t index, bool animated);
    void removeViewAtIndex(std::int64_t index);
    void insertView(const ui::View::Ptr& view, std::int64_t index);

    // ---- Scrolling ----
    void scrollByOffset(double distance, double duration);
    void scrollToOffset(double offset, double duration);
    void scrollByNumberOfItems(std::int64_t count, double duration);
    void scrollToItemAtIndexDuration(std::int64_t index, double duration);
    void scrollToItemAtIndex(std::int64_t index, bool animated);

    std::int64_t clampedIndex(std::int64_t index) const;
    double clampedOffset(double offset) const;
    std::int64_t minScrollDistanceFromIndex(std::int64_t from, std::int64_t to) const;
    double minScrollDistanceFromOffset(double from, double to) const;
    double decelerationDistance() const;
    bool shouldDecelerate() const;
    bool shouldScroll() const;
    void startDecelerating();
    static double easeInOut(double time);
    void step();
    void didScroll();

    // ---- Step timer ----
    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return timer_ != nullptr; }

    // Opens an animation transaction whose implicit animations are disabled
    // unless `enabled`; popAnimationState commits it.
    static void pushAnimationState(bool enabled);
    static void popAnimationState();

    // ---- Recognizer delegate ----
    bool shouldReceiveTouch(ui::GestureRecognizer& recognizer, const ui::Touch& touch) override;
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override;

    void didMoveToSuperview() override;

private:
    // A loaded container with its sort keys: depth of the point (1, 1, 1),
    // and distance from the current item along the scroll axis.
    struct DepthKey {
        ui::View* container;
        std::int64_t index;
        double depth;
        double distanceFromCurrent;
    };

    // What placing an item takes that is the same for every item of a layout
    // pass: the type's option answers and what follows from them.
    struct ItemGeometry {
        double spacing = 1.0;
        double count = 0;       // circle slots of the circular types
        double arc = 0;
        double radius = 0;      // negated for the inverted types
        double angleStep = 0;   // wheels: between neighbours, negated for the inverted one
        double tilt = 0;        // negated for the inverted time machine
        ui::Transform3D start;  // circular types but the rotaries: the base moved by the radius
    };
    struct Fade {
        double lower = 0, upper = 0, distance = 0, floor = 0;
    };
    // One pass over the loaded items asks each option once instead of once per item.
    struct ItemPass {
        ItemGeometry geometry;
        Fade fade;
        ui::Point centre;
        std::int64_t currentIndex = 0;
        double rasterizationScale = 1;
        bool refreshesToggle = false;
        bool recording = false;  // property changes may record view animations
        // The backfaces answer depends on the default, which follows each item's layer.
        std::optional<double> backfacesAnswers[2];
        double backfaces(Zoetrope& carousel, bool byDefault);
    };

    void setUp();
    void updateBaseTransform();
    ItemGeometry itemGeometry();
    ui::Transform3D transformForOffset(double offset, const ItemGeometry& g);
    ui::Transform3D linearTransform(double offset, const ItemGeometry& g) const;
    ui::Transform3D circularTransform(double offset, const ItemGeometry& g);
    ui::Transform3D wheelTransform(double offset, const ItemGeometry& g) const;
    double coverFlowSwing(double offset) const;
    ui::Transform3D coverFlowTransform(double offset, const ItemGeometry& g) const;
    ui::Transform3D timeMachineTransform(double offset, const ItemGeometry& g) const;
    Fade fade();
    static double alphaForOffset(double offset, const Fade& f);
    ItemPass itemPass();
    void layOutItem(ui::View& itemView, std::int64_t index, ItemPass& pass);
    void stepAnimatedScroll(double now);
    void stepDeceleration(double now);
    void stepToggleSwing(double now);
    void unloadViewAtIndex(std::int64_t index);
    void closeGapAndRelayout(std::int64_t index);
    // Fills depthOrder_ with the loaded containers, back to front.
    void sortContainersByDepth();
    bool wantsSnapToItem() const;
    void snapToCurrentItem(bool flickOneFurther);
    void notifyAnimated(void (ZoetropeDelegate::*notification)(Zoetrope&));
    double alongAxis(ui::Point p) const { return vertical_ ? p.y : p.x; }
    bool touchHandledBySubview(const ui::View* touched, bool moved) const;
    bool panMayTakeTouch(const ui::View* touched) const;
    void didPan(ui::GestureRecognizer& recognizer);
    void didTap(ui::GestureRecognizer& recognizer);
    void didLongPress(ui::GestureRecognizer& recognizer);

    bool scrollEnabled_ = true;
    bool pagingEnabled_ = false;
    bool vertical_ = false;
    bool wrapEnabled_ = false;
    bool bounces_ = true;
    bool stopAtItemBoundary_ = true;
    bool scrollToItemBoundary_ = true;
    bool ignorePerpendicularSwipes_ = true;
    bool centerItemWhenSelected_ = true;
    bool dragging_ = false;
    bool decelerating_ = false;
    bool scrolling_ = false;
    bool didDrag_ = false;
    ZoetropeDataSource* dataSource_ = nullptr;
    ZoetropeDelegate* delegate_ = nullptr;
    std::int64_t type_ = ZoetropeTypeLinear;
    double perspective_ = -0.002;
    double decelerationRate_ = 0.95;
    double scrollSpeed_ = 1.0;
    double bounceDistance_ = 1.0;
    double scrollOffset_ = 0;
    double offsetMultiplier_ = 1.0;
    std::int64_t numberOfItems_ = 0;
    std::int64_t numberOfPlaceholders_ = 0;
    std::int64_t previousItemIndex_ = 0;
    std::int64_t numberOfVisibleItems_ = 0;
    double itemWidth_ = 0;
    ui::View::Ptr contentView_;
    double toggle_ = 0;
    double autoscroll_ = 0;
    ItemViewMap itemViews_;
    std::vector<ui::View::Ptr> itemViewPool_;
    std::vector<ui::View::Ptr> placeholderViewPool_;
    double previousScrollOffset_ = 0;
    std::int64_t numberOfPlaceholdersToShow_ = 0;
    double startOffset_ = 0;
    double endOffset_ = 0;
    double scrollDuration_ = 0;
    double startTime_ = 0;
    double lastTime_ = 0;
    double startVelocity_ = 0;
    std::shared_ptr<foundation::Timer> timer_;
    double previousTranslation_ = 0;
    double toggleTime_ = 0;
    ui::Size contentOffset_;
    ui::Size viewpointOffset_;
    // Every item transform starts from this; it changes only with the
    // perspective and the viewpoint.
    ui::Transform3D baseTransform_;

    std::shared_ptr<ui::PanGestureRecognizer> pan_;
    std::shared_ptr<ui::TapGestureRecognizer> tap_;
    std::shared_ptr<ui::LongPressGestureRecognizer> longPress_;
    // Scratch space reused by every load/unload pass and sort, so a scroll
    // step does not allocate.
    std::vector<std::int64_t> wanted_;
    std::vector<std::int64_t> wantedSorted_;
    std::vector<std::int64_t> unwanted_;
    std::vector<DepthKey> depthOrder_;
};

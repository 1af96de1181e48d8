// The item views: loading them from the data source into containers,
// keeping loaded only the indexes in view, recycling views through the two
// pools, depth order and hit testing, and reloading, inserting and removing items.
#include "carousel/Zoetrope.h"
#include "carousel/ZoetropeShared.h"

#include "platform/ui/Animation.h"

#include <algorithm>
#include <cmath>
#include <optional>

using zoetrope::boolOption;
using zoetrope::isCircularType;
using zoetrope::kAnimatedScrollDuration;
using zoetrope::kEpsilon;
using zoetrope::kTwoPi;
using zoetrope::truncateToInt;

namespace {

// Shared by the fade of a removed item, the timer that recycles its view and the delay before the
// gap closes; the three have to stay equal.
constexpr double kRemoveFadeDuration = 0.1;
constexpr double kMaxVisibleItems = 30;

// What each type starts a full layout from, before the delegate answers;
// a type outside the table keeps the current values.
struct TypeDefaults {
    bool wraps;
    double offsetMultiplier;
};

// The circular types are caught by the default branch through isCircularType, so a new circular
// type needs no case here. Any other number gives no defaults.
std::optional<TypeDefaults> typeDefaults(std::int64_t type) {
    switch (type) {
    case ZoetropeTypeLinear:
    case ZoetropeTypeTimeMachine:
    case ZoetropeTypeInvertedTimeMachine:
    case ZoetropeTypeCustom:
        return TypeDefaults{false, 1.0};
    case ZoetropeTypeCoverFlow1:
    case ZoetropeTypeCoverFlow2:
        // A multiplier of 2 makes a drag of one item width move the offset by two items.
        return TypeDefaults{false, 2.0};
    default:
        if (isCircularType(type)) return TypeDefaults{true, 1.0};
        return std::nullopt;
    }
}

}  // namespace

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

// An item view's superview is its container, so containers need no map of their own.
ui::View* Zoetrope::containerForIndex(std::int64_t index) const {
    auto it = itemViews_.find(index);
    return it == itemViews_.end() ? nullptr : it->second->superview();
}

// Starts over with fresh counts. Both pools are emptied too, so no view from before the reload is
// offered for reuse. The items themselves are loaded by the layout requested here.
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
    // A negative offset is moved to the first item, with animation only if there are placeholders.
    if (numberOfItems_ > 0 && scrollOffset_ < 0) scrollToItemAtIndex(0, numberOfPlaceholders_ > 0);
}

void Zoetrope::layoutSubviews() {
    contentView_->setFrame(bounds());
    layOutItemViews();
}

// The full layout. Its steps build on each other: wrapping decides whether placeholders show, the
// placeholder count and the item width decide how many items are visible, and only then is the
// offset settled and didScroll run.
void Zoetrope::layOutItemViews() {
    if (!dataSource_ || !contentView_) return;
    const std::optional<TypeDefaults> defaults = typeDefaults(type_);
    // For a type in the table the stored flag is replaced on each full layout, so a value from
    // setWrapEnabled lasts only until then. The delegate's answer has the last word.
    if (defaults) wrapEnabled_ = defaults->wraps;
    wrapEnabled_ = valueForOption(ZoetropeOptionWrapping, boolOption(wrapEnabled_)) != 0;
    // A wrapping carousel has no ends, so it shows no placeholders.
    numberOfPlaceholdersToShow_ = wrapEnabled_ ? 0 : numberOfPlaceholders_;
    updateItemWidth();
    updateNumberOfVisibleItems();
    previousScrollOffset_ = scrollOffset_;
    // Set only now: until here the delegate's answers see the previous multiplier.
    if (defaults) offsetMultiplier_ = defaults->offsetMultiplier;
    offsetMultiplier_ = valueForOption(ZoetropeOptionOffsetMultiplier, offsetMultiplier_);
    // Only a carousel at rest is aligned here; doing it during a scroll, a deceleration or
    // autoscroll would fight the running motion.
    if (!scrolling_ && !decelerating_ && autoscroll_ == 0) {
        if (scrollToItemBoundary_)
            scrollToItemAtIndex(currentItemIndex(), true);
        else
            scrollOffset_ = clampedOffset(scrollOffset_);
    }
    didScroll();
}

// The delegate's width wins. While nothing is loaded, one view is loaded as well, because
// containView takes a missing width from the first view it wraps. That view may lie outside the
// visible window; the next loadUnloadViews pass then recycles it.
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

// Works out how many indexes to keep loaded: an estimate by type, capped, then offered to the
// delegate, then limited to what exists. A type outside the table starts from the previous count.
void Zoetrope::updateNumberOfVisibleItems() {
    const double length = vertical_ ? bounds().height() : bounds().width();
    const double w = itemWidth_;
    double count = static_cast<double>(numberOfVisibleItems_);
    switch (type_) {
    case ZoetropeTypeLinear:
        // The two extra items cover those partly in view at the edges. A view 320 long with items
        // 100 wide gives ceil(3.2) + 2 = 6. A zero width gives infinity, which the cap turns into
        // 30.
        count = std::ceil(length / (valueForOption(ZoetropeOptionSpacing, 1.0) * w)) + 2;
        break;
    case ZoetropeTypeCoverFlow1:
    case ZoetropeTypeCoverFlow2:
        // The default spacing of a quarter packs the items closer: 320 over 25 gives 13 + 2 = 15.
        count = std::ceil(length / (valueForOption(ZoetropeOptionSpacing, 0.25) * w)) + 2;
        break;
    case ZoetropeTypeRotary:
    case ZoetropeTypeCylinder:
        count = static_cast<double>(circularCarouselItemCount());
        break;
    case ZoetropeTypeInvertedRotary:
    case ZoetropeTypeInvertedCylinder:
        // Half of the circle is loaded, rounded up: 13 slots give 7.
        count = std::ceil(static_cast<double>(circularCarouselItemCount()) / 2);
        break;
    case ZoetropeTypeWheel:
    case ZoetropeTypeInvertedWheel: {
        const double slots = static_cast<double>(circularCarouselItemCount());
        const double spacing = valueForOption(ZoetropeOptionSpacing, 1.0);
        const double arc = valueForOption(ZoetropeOptionArcAngle, kTwoPi);
        // The default radius makes the arc as long as all slots side by side: 12 slots of 100 over
        // a full circle give about 191. The wheel then shows whole if 191 - 50 = 141 is less than
        // half the view's shorter side: true for a side of 320, so 12 items are loaded, and false
        // for 200, so 7 are.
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
    // The delegate is asked after the cap, so its answer may exceed 30.
    numberOfVisibleItems_ = truncateToInt(valueForOption(ZoetropeOptionVisibleCount, static_cast<double>(numberOfVisibleItems_)));
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. Under wrapping the limit also keeps an index from appearing twice in one window.
    numberOfVisibleItems_ = std::clamp<std::int64_t>(numberOfVisibleItems_, 0,
                                                     std::max<std::int64_t>(0, numberOfItems_ + numberOfPlaceholdersToShow_));
}

ui::View::Ptr Zoetrope::loadViewAtIndex(std::int64_t index) { return loadViewAtIndex(index, nullptr); }

// Gets the view for an index from the data source, registers it, and puts it in a new container or
// swaps it into the given one. Indexes below 0 or from numberOfItems_ up are placeholders.
// Animations are disabled throughout, so the item does not slide in from a default position.
ui::View::Ptr Zoetrope::loadViewAtIndex(std::int64_t index, const ui::View::Ptr& containerView) {
    pushAnimationState(false);
    const std::int64_t placeholders = numberOfPlaceholdersToShow_;
    const bool isPlaceholder = index < 0 || index >= numberOfItems_;
    ui::View::Ptr view;
    if (index < 0) {
        // Placeholders are numbered from left to right across both ends. With 4 of them and 10
        // items, indexes -2 and -1 ask for 0 and 1, and indexes 10 and 11 ask for 2 and 3.
        const auto leftHalf = static_cast<std::int64_t>(std::ceil(static_cast<double>(placeholders) / 2));
        view = dataSource_->placeholderViewAtIndex(*this, index + leftHalf, dequeuePlaceholderView());
    } else if (index >= numberOfItems_) {
        const double placeholder = static_cast<double>(index) + static_cast<double>(placeholders) / 2 -
                                   static_cast<double>(numberOfItems_);
        view = dataSource_->placeholderViewAtIndex(*this, truncateToInt(placeholder), dequeuePlaceholderView());
    } else {
        view = dataSource_->viewForItemAtIndex(*this, index, dequeueItemView());
    }
    // A null answer still gets a view, so each loaded index has an entry and a container.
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
            // The old view is queued only after the new one was requested, so the data source is
            // not handed the view still on show as its reusable one.
            if (isPlaceholder)
                queuePlaceholderView(previous);
            else
                queueItemView(previous);
        }
        const ui::Rect viewFrame = view->frame();
        ui::Rect containerBounds = container->bounds();
        // Along the scroll axis the container shrinks to a narrower view but does not grow past
        // the item width. With an item width of 100, a view 80 wide gets a container of 80, and
        // one 120 wide gets 100 and sits at x = -10.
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

// Unlike the swap in loadViewAtIndex, a new container has exactly the item width along the axis,
// with the view centred in it: a view 80 wide in a container of 100 sits at x = 10.
ui::View::Ptr Zoetrope::containView(const ui::View::Ptr& view) {
    const ui::Rect viewBounds = view->bounds();
    // The first view wrapped while no width is known sets the width for all that follow.
    if (itemWidth_ == 0) itemWidth_ = vertical_ ? viewBounds.height() : viewBounds.width();
    const ui::Size size = vertical_ ? ui::Size{viewBounds.width(), itemWidth_} : ui::Size{itemWidth_, viewBounds.height()};
    auto container = ui::View::make(ui::Rect(viewBounds.origin, size));
    view->setFrame({(size.width - viewBounds.width()) / 2, (size.height - viewBounds.height()) / 2, viewBounds.width(),
                    viewBounds.height()});
    container->addSubview(view);
    container->setAlpha(0);
    return container;
}

// Brings the loaded views in line with the window around the current item. It computes the wanted
// indexes, unloads the rest and loads what is new. Unloading comes first so that the freed views
// are in the pools when the data source is asked for new ones.
void Zoetrope::loadUnloadViews() {
    updateItemWidth();
    updateNumberOfVisibleItems();
    const std::int64_t visible = numberOfVisibleItems_;
    const std::int64_t placeholders = numberOfPlaceholdersToShow_;
    const std::int64_t n = numberOfItems_;

    std::int64_t first = currentItemIndex() - visible / 2;
    if (!wrapEnabled_) {
        // Without wrapping the window is pushed back inside the ends. With 10 items, 5 visible and
        // current item 9, first goes from 7 to 5, so 5 to 9 are loaded. With 4 placeholders it
        // stays at 7, and the window runs to 11. The lower limit comes last, so it wins when both
        // apply.
        first = std::min(first, n - visible + placeholders / 2);
        first = std::max(first, -static_cast<std::int64_t>(std::ceil(static_cast<double>(placeholders) / 2)));
    }
    wanted_.clear();
    const Fade itemFade = visible > 0 ? fade() : Fade{};
    for (std::int64_t k = 0; k < visible; ++k) {
        const std::int64_t index = wrapEnabled_ ? clampedIndex(first + k) : first + k;
        // An item faded out completely is not loaded at all, so fewer than the visible count may
        // be wanted.
        if (alphaForOffset(offsetForItemAtIndex(index), itemFade) != 0) wanted_.push_back(index);
    }
    // A wrapped window can run 8, 9, 0, 1, 2, so a sorted copy is needed to walk it alongside the
    // map. The original order is kept for loading.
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

// Takes the view out of the map and queues it by kind. The kind is judged by the present
// numberOfItems_, so the count and the map keys must agree when this is called. Only the view is
// recycled; its container is dropped.
void Zoetrope::unloadViewAtIndex(std::int64_t index) {
    auto it = itemViews_.find(index);
    if (it == itemViews_.end()) return;
    // Holds the view by its own pointer, because erasing the entry gives up the map's reference.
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

// The container pointers in depthOrder_ are not owned and become stale once items are unloaded, so
// each use sorts again first.
void Zoetrope::sortContainersByDepth() {
    ui::View* current = containerForIndex(currentItemIndex());
    // If the current item is not loaded, the zero transform makes the distances count from 0.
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
        // For flat items 100 apart the positions across are 1, 101 and 201, so the distances from
        // the first are 0, 100 and 200. Depth is equal, and the item at 200 goes furthest back.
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
    // Each container is raised above those before it, so the last one, the nearest, ends up in
    // front.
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

// Lets a touch on something inside an item, such as a label, be traced to that item. Reaching the
// content view or a null view means no item was hit.
std::int64_t Zoetrope::indexOfItemViewOrSubview(const ui::View* view) const {
    for (; view && view != contentView_.get(); view = view->superview()) {
        const std::int64_t index = indexOfItemView(view);
        if (index != NSNotFound) return index;
    }
    return NSNotFound;
}

// Walks the depth order from its end, so where items overlap the one in front takes the hit.
ui::View::Ptr Zoetrope::itemViewAtPoint(ui::Point point) {
    sortContainersByDepth();
    for (auto it = depthOrder_.rbegin(); it != depthOrder_.rend(); ++it) {
        if (it->container->layer().containsPointFromSuperlayer(point)) return itemViewAtIndex(it->index);
    }
    return nullptr;
}

// A view already in the pool is not added again; otherwise two indexes could be given the same
// view.
void Zoetrope::queueItemView(const ui::View::Ptr& view) {
    if (view && std::find(itemViewPool_.begin(), itemViewPool_.end(), view) == itemViewPool_.end())
        itemViewPool_.push_back(view);
}

void Zoetrope::queuePlaceholderView(const ui::View::Ptr& view) {
    if (view && std::find(placeholderViewPool_.begin(), placeholderViewPool_.end(), view) == placeholderViewPool_.end())
        placeholderViewPool_.push_back(view);
}

// Hands out the view queued last. With an empty pool the result is null, and the data source has
// to make a new view.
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

// An item that is not loaded needs nothing, since the data source is asked for it when it comes
// into view. A loaded one keeps its container, and the fade is added before the swap so that it
// covers the change of content.
void Zoetrope::reloadItemAtIndex(std::int64_t index, bool animated) {
    ui::View* container = containerForIndex(index);
    if (!container) return;
    if (animated) ui::addFadeTransition(*container, kAnimatedScrollDuration, ui::TimingFunction::easeInEaseOut());
    loadViewAtIndex(index, container->self());
}

// Keys from index up move by one: inserting at 2 turns keys 1, 2, 3 into 1, 3, 4. A null view
// leaves the gap open for a later load.
void Zoetrope::insertView(const ui::View::Ptr& view, std::int64_t index) {
    ItemViewMap shifted;
    for (auto& [key, itemView] : itemViews_) shifted.emplace(key >= index ? key + 1 : key, std::move(itemView));
    if (view) shifted[index] = view;
    itemViews_ = std::move(shifted);
}

// The reverse shift: removing 2 from keys 1, 2, 3 leaves 1, 2. The removed view is neither queued
// nor detached; that is up to the caller.
void Zoetrope::removeViewAtIndex(std::int64_t index) {
    ItemViewMap shifted;
    for (auto& [key, itemView] : itemViews_)
        if (key != index) shifted.emplace(key > index ? key - 1 : key, std::move(itemView));
    itemViews_ = std::move(shifted);
}

void Zoetrope::insertItemAtIndex(std::int64_t index, bool animated) {
    // The count grows before the load, which treats an index at or past the count as a
    // placeholder. Appending at 5 to five items would otherwise request a placeholder.
    numberOfItems_ += 1;
    wrapEnabled_ = valueForOption(ZoetropeOptionWrapping, boolOption(wrapEnabled_)) != 0;
    updateNumberOfVisibleItems();
    const std::int64_t at = clampedIndex(index);
    insertView(nullptr, at);
    loadViewAtIndex(at);
    if (std::fabs(itemWidth_) < kEpsilon) updateItemWidth();

    if (animated) {
        std::weak_ptr<runtime::Object> weakSelf = weak_from_this();
        // didScroll waits until the items have moved to their new places. The completion may run
        // after the carousel is gone, hence the weak reference.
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

// The keys shift and the count drops together, so the first placeholder on the right still sits at
// numberOfItems_. The offset then becomes a whole index, so the carousel rests on an item.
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
    // Own references are taken here because closing the gap drops the map's. An item that is not
    // loaded leaves both null and has nothing to fade.
    const ui::View::Ptr view = itemViewAtIndex(at);
    const ui::View::Ptr container = view && view->superview() ? view->superview()->self() : nullptr;

    if (!animated) {
        pushAnimationState(false);
        // Queued before the relayout, so the view can already serve an item that moves into the
        // window.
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
        // The view is recycled only after the fade; queued earlier, it could be given to another
        // index while its old container is still fading out.
        foundation::RunLoop::main().scheduleTimer(kRemoveFadeDuration, false, [this, weakSelf, view] {
            if (weakSelf.lock()) queueItemView(view);
        });
    }
    // The neighbours close up once the fade is over, and the depth order is restored when they
    // have arrived.
    ui::View::animate(kAnimatedScrollDuration, kRemoveFadeDuration, [this, at] { closeGapAndRelayout(at); },
                      [this, weakSelf](bool) {
                          if (weakSelf.lock()) depthSortViews();
                      });
}

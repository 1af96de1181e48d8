/*
 * Shows one page at a time and changes it on a call of setViewControllers or under a pan. An
 * animated change and a swipe share one path: begin puts the new page beside the current one,
 * settle animates the rest, and finishTransition makes one of the two current and sends the
 * closing callbacks. transition_ is set only in between, and pages_ names the old page until the
 * end. A swipe is first vetted in gestureRecognizerShouldBegin, which leaves the neighbour in
 * candidate_ for panned to pick up.
 */
#include "platform/ui/PageViewController.h"

#include <algorithm>
#include <cmath>

namespace ui {

// A page change under way: `from` is the current page until it completes.
// An interactive one follows the finger, then settles; the delegate hears
// only of interactive ones.
struct PageViewController::Transition {
    Direction direction;
    ViewController::Ptr from, to;
    bool interactive;
    std::function<void(bool finished)> completion;
};

PageViewController::PageViewController(Style style, Orientation orientation)
    : style_(style), orientation_(orientation), pageControl_(PageControl::make()) {}

PageViewController::~PageViewController() {
    // The view shares the recognizer and may keep it after the pager is gone, so its pointer back
    // to us is cleared. There is no recognizer if the view was never loaded.
    if (pan_) pan_->setDelegate(nullptr);
}

void PageViewController::loadView() {
    ViewController::loadView();
    view()->setBackgroundColor(std::nullopt);
    const Rect b = view()->bounds();
    pageControl_->setFrame({b.minX(), b.maxY() - PageControl::height, b.width(), PageControl::height});
    pageControl_->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleTopMargin);
    // The count may have been set before the view was loaded, so the hidden state is derived from
    // it here.
    pageControl_->setHidden(pageControl_->numberOfPages() <= 0);
    view()->addSubview(pageControl_);
    // The view may outlive the pager in a tree someone else holds: it pans only while we exist.
    pan_ = std::make_shared<PanGestureRecognizer>();
    pan_->setDelegate(this);
    pan_->addTarget([weak = weak_from_this()](GestureRecognizer&) {
        if (auto self = std::static_pointer_cast<PageViewController>(weak.lock())) self->panned();
    });
    view()->addGestureRecognizer(pan_);
    // A page chosen before loading has only been given its parent. It goes in last because install
    // places it below the page control, which must already be a subview.
    if (!pages_.empty()) install(pages_.front());
}

// ---- geometry along the navigation axis

double PageViewController::pageLength() {
    const Rect b = view()->bounds();
    return orientation_ == Orientation::horizontal ? b.width() : b.height();
}

// `along` is a signed distance from the resting place: 0 centres a page, plus or minus one page
// length puts it just outside the view.
Point PageViewController::pageCenter(double along) {
    const Rect b = view()->bounds();
    return orientation_ == Orientation::horizontal ? Point{b.midX() + along, b.midY()} : Point{b.midX(), b.midY() + along};
}

namespace {
// Forward pages come in from the far side (right or bottom).
double sideOf(PageViewControllerNavigationDirection d) {
    return d == PageViewControllerNavigationDirection::forward ? 1.0 : -1.0;
}
double along(Point p, PageViewControllerNavigationOrientation o) {
    return o == PageViewControllerNavigationOrientation::horizontal ? p.x : p.y;
}
double across(Point p, PageViewControllerNavigationOrientation o) {
    return o == PageViewControllerNavigationOrientation::horizontal ? p.y : p.x;
}
}  // namespace

// `offset` 0..length: how far the transition has moved the pages.
void PageViewController::place(double offset) {
    // The two pages stay exactly one length apart. Forward with length 320 and offset 80, the old
    // page sits at -80 and the new one at 240; reverse mirrors both signs.
    const double side = sideOf(transition_->direction), length = pageLength();
    transition_->from->view()->setCenter(pageCenter(-side * offset));
    transition_->to->view()->setCenter(pageCenter(side * (length - offset)));
}

// ---- pages

bool PageViewController::onScreen() { return isViewLoaded() && view()->window(); }

void PageViewController::install(const ViewController::Ptr& page) {
    page->setParent(this);
    // Without a view only the parent is set; loadView installs the current page later.
    if (!isViewLoaded()) return;
    const View::Ptr& v = page->view();
    // The page may still carry a transform or frame from earlier use. Both are reset outside any
    // animation, so the page does not glide in from its old place.
    View::performWithoutAnimation([&] {
        v->setTransform(Transform3D::identity());
        v->setFrame(view()->bounds());
    });
    v->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    view()->insertSubviewBelow(v, pageControl_.get());
}

// Undoes install for a page that is no longer shown. The view is removed only if it still sits in
// ours, since it may have been moved to another parent view meanwhile.
void PageViewController::release(const ViewController::Ptr& page) {
    if (page->isViewLoaded() && isViewLoaded() && page->view()->superview() == view().get())
        page->view()->removeFromSuperview();
    // A page that was also added as a child keeps the pager as its parent after it leaves the
    // screen.
    const bool attached = std::any_of(children_.begin(), children_.end(), [&](const auto& c) { return c == page; });
    if (!attached) page->setParent(nullptr);
}

void PageViewController::updatePageControl() {
    const std::int64_t count = dataSource_ ? dataSource_->presentationCount(*this) : 0;
    // The count goes first because setCurrentPage clamps to it; the other way round, a new index
    // could be cut to the old count.
    pageControl_->setNumberOfPages(count);
    pageControl_->setCurrentPage(count > 0 ? dataSource_->presentationIndex(*this) : 0);
    pageControl_->setHidden(count <= 0);
}

void PageViewController::setViewControllers(const std::vector<ViewController::Ptr>& controllers, Direction direction,
                                            bool animated, std::function<void(bool finished)> completion) {
    const ViewController::Ptr page = controllers.empty() ? nullptr : controllers.front();
    if (!page || page.get() == this) {
        if (completion) completion(false);
        return;
    }
    // A running change is ended at its old page, and its completion gets false. This must come
    // before `from` is read, so that the new change starts from a settled page.
    if (transition_) finishTransition(false, false);
    updatePageControl();
    const ViewController::Ptr from = pages_.empty() ? nullptr : pages_.front();
    // Choosing the current page again refreshes the indicator but makes no appearance calls, and
    // counts as finished.
    if (page == from) {
        if (completion) completion(true);
        return;
    }
    if (!animated || !from || !isViewLoaded()) {
        // Visibility is read once so that every "will" call gets its matching "did" call. `from`
        // is a copy of the pointer and keeps the old page alive after pages_ is overwritten.
        const bool visible = onScreen();
        if (visible && from) from->viewWillDisappear(false);
        pages_ = {page};
        install(page);
        if (visible) page->viewWillAppear(false);
        if (from) release(from);
        if (visible && from) from->viewDidDisappear(false);
        if (visible) page->viewDidAppear(false);
        if (completion) completion(true);
        return;
    }
    begin(direction, page, false, std::move(completion));
    settle(true);
}

// Both pages are in the view from here until the transition finishes.
void PageViewController::begin(Direction direction, ViewController::Ptr to, bool interactive,
                               std::function<void(bool)> completion) {
    // Needs a current page. Both callers see to that: setViewControllers checks `from`, and a
    // swipe has a candidate only if neighbour found a page to start from.
    transition_ = std::make_shared<Transition>(Transition{direction, pages_.front(), std::move(to), interactive,
                                                          std::move(completion)});
    install(transition_->to);
    // install has just centred the new page over the old one; offset 0 moves it one full length to
    // its side before the slide starts.
    View::performWithoutAnimation([&] { place(0); });
    if (interactive && delegate_) delegate_->willTransitionTo(*this, {transition_->to});
    if (onScreen()) {
        transition_->from->viewWillDisappear(true);
        transition_->to->viewWillAppear(true);
    }
}

void PageViewController::settle(bool complete) {
    // The completion holds the pager strongly, so it lives until the slide ends, but the
    // transition weakly. Comparing it with transition_ keeps a stale completion from ending a
    // newer change.
    const std::weak_ptr<Transition> settling = transition_;
    auto self = std::static_pointer_cast<PageViewController>(shared_from_this());
    View::animate(settleDuration, [&] { place(complete ? pageLength() : 0); }, [self, settling, complete](bool) {
        // A later page change may have finished this one already.
        if (auto t = settling.lock(); t && t == self->transition_) self->finishTransition(complete, true);
    });
}

// Completed: the new page is current; otherwise the old one stays. The
// appearance calls mirror the ones made when the transition began.
void PageViewController::finishTransition(bool completed, bool finished) {
    // Emptying transition_ first means that the callbacks below see the pager idle and may start
    // another change. `t` keeps both pages alive for the references that follow.
    const std::shared_ptr<Transition> t = std::move(transition_);
    const bool visible = onScreen();
    const ViewController::Ptr& shown = completed ? t->to : t->from;
    const ViewController::Ptr& gone = completed ? t->from : t->to;
    // begin announced that the old page would leave and the new one would come. On a return both
    // announcements are reversed first, so that the \"did\" calls below fit the last \"will\"
    // calls.
    if (!completed && visible) {
        gone->viewWillDisappear(true);
        shown->viewWillAppear(true);
    }
    pages_ = {shown};
    release(gone);
    // A settling cut short leaves its slide behind.
    for (const auto* page : {&shown, &gone}) (*page)->view()->layer().removeAnimationForKey("position");
    View::performWithoutAnimation([&] { shown->view()->setCenter(pageCenter(0)); });
    if (visible) {
        gone->viewDidDisappear(true);
        shown->viewDidAppear(true);
    }
    // Only a swipe steps the indicator, since setViewControllers has already asked the data source
    // for the index. setCurrentPage clamps the step at either end.
    if (completed && t->interactive)
        pageControl_->setCurrentPage(pageControl_->currentPage() + (t->direction == Direction::forward ? 1 : -1));
    if (t->interactive && delegate_) delegate_->didFinishAnimating(*this, finished, {t->from}, completed);
    if (t->completion) t->completion(finished && completed);
}

// ---- the swipe

ViewController::Ptr PageViewController::neighbour(Direction direction) {
    if (!dataSource_ || pages_.empty()) return nullptr;
    ViewController& current = *pages_.front();
    ViewController::Ptr page = direction == Direction::forward ? dataSource_->viewControllerAfter(*this, current)
                                                               : dataSource_->viewControllerBefore(*this, current);
    // A data source that wraps round may answer with the current page itself; that counts as no
    // neighbour, as a page cannot slide in beside itself.
    return page && page != pages_.front() && page.get() != this ? page : nullptr;
}

// Views inside the pages that pan by themselves keep their touches.
bool PageViewController::shouldReceiveTouch(GestureRecognizer& recognizer, const Touch& touch) {
    if (&recognizer != pan_.get()) return true;
    // The climb from the touched view stops short of the pager's view, where pan_ itself would
    // match. Disabled recognizers do not count, so a scroll view with scrolling turned off lets
    // the swipe through.
    for (const View* v = touch.view.get(); v && v != view().get(); v = v->superview())
        for (const auto& r : v->gestureRecognizers())
            if (r->isEnabled() && dynamic_cast<const PanGestureRecognizer*>(r.get())) return false;
    return true;
}

// A swipe begins along the axis toward an existing neighbour only.
bool PageViewController::gestureRecognizerShouldBegin(GestureRecognizer& recognizer) {
    if (&recognizer != pan_.get() || transition_) return false;
    const Point moved = pan_->translationInView(view().get());
    const double a = along(moved, orientation_);
    // The movement must be mainly along the axis; an exact diagonal such as (-10, 10) is refused.
    if (std::abs(a) <= std::abs(across(moved, orientation_))) return false;
    // A finger moving left or up asks for the next page. The answer is kept so that panned brings
    // in the very page that was approved here.
    candidate_ = neighbour(a < 0 ? Direction::forward : Direction::reverse);
    return candidate_ != nullptr;
}

void PageViewController::panned() {
    const GestureState state = pan_->state();
    if (state == GestureState::Began) {
        if (!candidate_) return;
        const double first = along(pan_->translationInView(view().get()), orientation_);
        begin(first < 0 ? Direction::forward : Direction::reverse, std::move(candidate_), true, {});
    }
    // If setViewControllers ended the swipe while the finger was still down, the remaining pan
    // events stop here.
    if (!transition_ || !transition_->interactive) return;
    const double side = sideOf(transition_->direction), length = pageLength();
    // Positive toward the new page.
    const double moved = -side * along(pan_->translationInView(view().get()), orientation_);
    // Dragging back past the start holds at 0, so one swipe never turns into a change in the other
    // direction.
    const double offset = std::clamp(moved, 0.0, length);
    switch (state) {
    case GestureState::Began:
    case GestureState::Changed:
        View::performWithoutAnimation([&] { place(offset); });
        break;
    case GestureState::Ended: {
        const double velocity = -side * along(pan_->velocityInView(view().get()), orientation_);
        const bool past = length > 0 && offset / length >= completionThreshold;
        // With a length of 320, a release at 200 (0.625) and velocity -100 completes, but at -400
        // it springs back. A release at 40 completes only when faster than 300.
        settle(velocity > flickVelocity || (past && velocity >= -flickVelocity));
        break;
    }
    case GestureState::Cancelled: settle(false); break;
    default: break;
    }
}

// ---- children and appearance

void PageViewController::addChildViewController(const ViewController::Ptr& child) {
    if (!child || child.get() == this || std::find(children_.begin(), children_.end(), child) != children_.end()) return;
    child->setParent(this);
    children_.push_back(child);
}

void PageViewController::removeChildViewController(const ViewController* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; });
    if (it == children_.end()) return;
    const ViewController::Ptr removed = *it;
    children_.erase(it);
    // A page on show or in transition keeps its parent for now; release clears it when the page
    // leaves, as it is no longer among the children.
    const bool shown = std::find(pages_.begin(), pages_.end(), removed) != pages_.end() ||
                       (transition_ && (transition_->from == removed || transition_->to == removed));
    if (!shown) removed->setParent(nullptr);
}

// The pager's own appearance is handed on to the current page alone. During a transition that is
// still the old page.
void PageViewController::viewWillAppear(bool animated) {
    if (!pages_.empty()) pages_.front()->viewWillAppear(animated);
}

void PageViewController::viewDidAppear(bool animated) {
    if (!pages_.empty()) pages_.front()->viewDidAppear(animated);
}

void PageViewController::viewWillDisappear(bool animated) {
    if (!pages_.empty()) pages_.front()->viewWillDisappear(animated);
}

void PageViewController::viewDidDisappear(bool animated) {
    if (!pages_.empty()) pages_.front()->viewDidDisappear(animated);
}

}  // namespace ui

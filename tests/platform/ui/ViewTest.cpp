/*
 * Builds small view trees, changes them and compares the outcome with numbers worked out by hand:
 * frames, sibling order, hook calls, layout counts, hit tests and converted points. HookView keeps
 * a record of the calls a view receives, so the order and number of calls can be checked as well
 * as the end state. The layout and window tests first bring a tree to rest, then make a change and
 * look at what was added to the record. The hit tests share a fixture with a turned child, and the
 * conversions are checked both against plain sums and by round trips.
 */
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using namespace ui;

namespace {

constexpr double pi = std::numbers::pi;

// Overload for points beside the one for transforms. The tolerance absorbs rounding from sines and
// divisions; a failure is reported at the lines in here, so the caller has to be told from the
// test's name and the values.
void expectNear(Point a, Point b, double eps = 1e-9) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

// Records the hierarchy hooks it receives.
class HookView : public View {
public:
    using View::View;
    // Hook calls in the order they arrive. A test that cares about one step clears this after the
    // set-up.
    std::vector<std::string> calls;
    // Keeps no more than whether there is a new parent, so a move between two parents reads the
    // same as a first insertion.
    void willMoveToSuperview(View* s) override { calls.push_back(s ? "will:parent" : "will:none"); }
    void didMoveToSuperview() override { calls.push_back("did"); }
    // Reads window() at the moment of the call, so the record is right only if the view's window
    // has already changed when the hook runs.
    void didMoveToWindow() override { calls.push_back(window() ? "window" : "no-window"); }
    int layouts = 0;
    void layoutSubviews() override { ++layouts; }
};

}  // namespace

// The centre is the origin plus half the size, 10 + 100 / 2 = 60 and 20 + 50 / 2 = 45. Scaling by
// 2 leaves the frame alone, because the frame here is derived from centre and bounds. New bounds
// resize about the centre: 20 x 10 around (0, 0) starts at (-10, -5), and the bounds origin (5, 5)
// plays no part in the frame.
TEST(ui_View, FrameFollowsCentreAndBoundsAndIgnoresTheTransform) {
    auto v = View::make({10, 20, 100, 50});
    EXPECT_EQ(v->center(), (Point{60, 45}));
    EXPECT_EQ(v->bounds(), (Rect{0, 0, 100, 50}));
    v->setTransform(Transform3DMakeScale(2, 2, 1));
    EXPECT_EQ(v->frame(), (Rect{10, 20, 100, 50}));
    v->setCenter({0, 0});
    EXPECT_EQ(v->frame(), (Rect{-50, -25, 100, 50}));
    v->setBounds({5, 5, 20, 10});
    EXPECT_EQ(v->frame(), (Rect{-10, -5, 20, 10}));
}

// Subviews are listed from back to front. Adding a view that is already a child moves it and never
// lists it twice: a, b, c becomes b, c, a.
TEST(ui_View, AddingAChildAgainBringsItToTheFront) {
    auto parent = View::make();
    auto a = View::make(), b = View::make(), c = View::make();
    parent->addSubview(a);
    parent->addSubview(b);
    parent->addSubview(c);
    parent->addSubview(a);
    EXPECT_EQ(parent->subviews(), (std::vector<View::Ptr>{b, c, a}));
    parent->insertSubview(a, 0);
    EXPECT_EQ(parent->subviews(), (std::vector<View::Ptr>{a, b, c}));
    parent->insertSubview(View::make(), 99);  // clamped to the end
    EXPECT_EQ(parent->subviews().size(), 4u);
    // The list is now a, b, c and the unnamed view. Bringing b forward gives a, c, unnamed, b, and
    // sending c back gives c, a, unnamed, b.
    parent->bringSubviewToFront(b.get());
    EXPECT_EQ(parent->subviews().back(), b);
    parent->sendSubviewToBack(c.get());
    EXPECT_EQ(parent->subviews().front(), c);
}

// The sibling's index must be taken after the moved view has left the list. With a, b, c, taking a
// out puts c at index 1, and a goes in there to give b, a, c; the old index 2 would give b, c, a.
// The view d is new to the parent, so nothing shifts for it.
TEST(ui_View, InsertingNextToASiblingAccountsForTheViewLeavingItsPlace) {
    auto parent = View::make();
    auto a = View::make(), b = View::make(), c = View::make();
    for (const auto& v : {a, b, c}) parent->addSubview(v);
    parent->insertSubviewBelow(a, c.get());
    EXPECT_EQ(parent->subviews(), (std::vector<View::Ptr>{b, a, c}));
    parent->insertSubviewAbove(c, b.get());
    EXPECT_EQ(parent->subviews(), (std::vector<View::Ptr>{b, c, a}));
    auto d = View::make();
    parent->insertSubviewAbove(d, b.get());
    EXPECT_EQ(parent->subviews(), (std::vector<View::Ptr>{b, d, c, a}));
}

// A move reports a single will and did pair naming the new parent. The old parent loses the child
// without a "will:none" in between, which is left to a real removal.
TEST(ui_View, AddingAnotherViewsChildMovesIt) {
    auto first = View::make(), second = View::make();
    auto child = std::make_shared<HookView>();
    first->addSubview(child);
    second->addSubview(child);
    EXPECT_TRUE(first->subviews().empty());
    EXPECT_EQ(child->superview(), second.get());
    child->removeFromSuperview();
    EXPECT_EQ(child->superview(), nullptr);
    EXPECT_EQ(child->calls, (std::vector<std::string>{"will:parent", "did", "will:parent", "did", "will:none", "did"}));
}

// Both calls must leave the tree as it was. A cycle would give a walk up the superviews no end,
// and parents that own their children would keep each other alive.
TEST(ui_View, AViewCannotBecomeItsOwnDescendant) {
    auto root = View::make(), child = View::make();
    root->addSubview(child);
    child->addSubview(root);
    child->addSubview(child);
    EXPECT_EQ(root->superview(), nullptr);
    EXPECT_TRUE(child->subviews().empty());
}

TEST(ui_View, WindowHooksFollowTheTree) {
    auto window = Window::make({0, 0, 320, 568});
    auto container = View::make();
    auto leaf = std::make_shared<HookView>();
    container->addSubview(leaf);
    // Joining the container has already been recorded; clearing leaves what the window change
    // alone causes. The leaf's own superview stays the same when the container moves, so no "will"
    // or "did" is expected from here on.
    leaf->calls.clear();
    window->addSubview(container);
    EXPECT_EQ(leaf->window(), window.get());
    container->removeFromSuperview();
    EXPECT_EQ(leaf->calls, (std::vector<std::string>{"window", "no-window"}));
}

TEST(ui_View, RemovingTheLastOwnerDuringRemovalIsSafe) {
    auto parent = View::make();
    std::weak_ptr<View> weak;
    {
        // After this block the parent's list holds the one strong reference to the child.
        auto child = View::make();
        weak = child;
        parent->addSubview(child);
    }
    // The temporary from lock() keeps the view alive until the end of this statement. That the
    // pointer has expired on the next line shows that the removal left no other owner behind.
    weak.lock()->removeFromSuperview();
    EXPECT_TRUE(weak.expired());
}

// One mask and the child frame it should give. The name becomes the suffix of the test's name, so
// it must be unique and made of letters and digits.
struct AutoresizeCase {
    const char* name;
    unsigned mask;
    Rect expected;
};

class ui_Autoresizing : public ::testing::TestWithParam<AutoresizeCase> {};

// Parent 100 x 100 grows to 200 x 150; the child starts at (10, 10, 30, 30),
// so its margins are 10 before and 60 after on each axis.
TEST_P(ui_Autoresizing, DistributesTheGrowthOverTheFlexibleParts) {
    using namespace Autoresizing;
    auto parent = View::make({0, 0, 100, 100});
    auto child = View::make({10, 10, 30, 30});
    // The mask and the parent have to be set before the parent's size changes, because the child
    // is adjusted by the difference between the old and the new size, here 100 across and 50 down.
    child->setAutoresizingMask(GetParam().mask);
    parent->addSubview(child);
    parent->setFrame({0, 0, 200, 150});
    const Rect f = child->frame(), e = GetParam().expected;
    EXPECT_NEAR(f.origin.x, e.origin.x, 1e-9);
    EXPECT_NEAR(f.origin.y, e.origin.y, 1e-9);
    EXPECT_NEAR(f.size.width, e.size.width, 1e-9);
    EXPECT_NEAR(f.size.height, e.size.height, 1e-9);
}

// Growth is shared in proportion to the present sizes of the flexible parts. BothMargins: 10 and
// 60 are flexible, so the left margin gets 100 * 10 / 70 = 14.29 and x becomes 24.29.
// TopAndHeight: 10 and 30 are flexible, so the top gets 50 * 10 / 40 = 12.5 and the height 37.5,
// giving y = 22.5 and height 67.5. A lone flexible part takes the whole growth, and a right or
// bottom margin that takes it leaves the frame unchanged.
INSTANTIATE_TEST_SUITE_P(
    Masks, ui_Autoresizing,
    ::testing::Values(
        AutoresizeCase{"None", Autoresizing::None, {10, 10, 30, 30}},
        AutoresizeCase{"Width", Autoresizing::FlexibleWidth, {10, 10, 130, 30}},
        AutoresizeCase{"WidthHeight", Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight, {10, 10, 130, 80}},
        AutoresizeCase{"LeftMargin", Autoresizing::FlexibleLeftMargin, {110, 10, 30, 30}},
        AutoresizeCase{"RightMargin", Autoresizing::FlexibleRightMargin, {10, 10, 30, 30}},
        AutoresizeCase{"BothMargins", Autoresizing::FlexibleLeftMargin | Autoresizing::FlexibleRightMargin,
                       {10 + 100.0 * 10 / 70, 10, 30, 30}},
        AutoresizeCase{"TopAndHeight", Autoresizing::FlexibleTopMargin | Autoresizing::FlexibleHeight,
                       {10, 10 + 50.0 * 10 / 40, 30, 30 + 50.0 * 30 / 40}},
        AutoresizeCase{"BottomMargin", Autoresizing::FlexibleBottomMargin, {10, 10, 30, 30}}),
    [](const auto& info) { return std::string(info.param.name); });

// The flexible parts add up to zero here, so a proportional share would be 0 / 0. The content must
// still take the whole growth and fill the parent.
TEST(ui_View, AutoresizingFillsFromAZeroFrame) {
    auto parent = View::make();
    auto content = View::make();
    content->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    parent->addSubview(content);
    parent->setFrame({0, 0, 320, 90});
    EXPECT_EQ(content->frame(), (Rect{0, 0, 320, 90}));
}

TEST(ui_View, LayoutRunsOnceWhenRequested) {
    auto parent = std::make_shared<HookView>(Rect{0, 0, 10, 10});
    auto child = std::make_shared<HookView>();
    parent->addSubview(child);
    // New views start out needing layout, so the first call runs both once; the second finds
    // nothing marked.
    parent->layoutIfNeeded();
    parent->layoutIfNeeded();
    EXPECT_EQ(parent->layouts, 1);
    EXPECT_EQ(child->layouts, 1);
    parent->setFrame({0, 0, 20, 10});  // a size change asks for layout
    parent->setFrame({5, 5, 20, 10});  // a move alone does not
    parent->layoutIfNeeded();
    EXPECT_EQ(parent->layouts, 2);
    // The child has no autoresizing mask, so its size did not change with the parent's and it is
    // not laid out again.
    EXPECT_EQ(child->layouts, 1);
}

// A pass visits only the way to marked views, so every way a view can come
// to need layout must mark that way: deep in a laid-out tree, while detached,
// and from inside another view's layoutSubviews.
TEST(ui_View, APassLaysOutEveryMarkedViewAndNoOther) {
    auto root = std::make_shared<HookView>(Rect{0, 0, 10, 10});
    auto middle = std::make_shared<HookView>(), leaf = std::make_shared<HookView>(),
         sibling = std::make_shared<HookView>();
    root->addSubview(middle);
    root->addSubview(sibling);
    middle->addSubview(leaf);
    root->layoutIfNeeded();
    // Reads the counters anew at each call, in the order root, middle, leaf, sibling.
    auto layouts = [&] { return std::vector{root->layouts, middle->layouts, leaf->layouts, sibling->layouts}; };
    ASSERT_EQ(layouts(), (std::vector{1, 1, 1, 1}));

    // The pass has to go through root and middle to reach the leaf without running their
    // layoutSubviews, so their counts stay at 1.
    leaf->setNeedsLayout();
    root->layoutIfNeeded();
    EXPECT_EQ(layouts(), (std::vector{1, 1, 2, 1})) << "a deep mark";

    // Marked while out of the tree, then brought back with a child of its own.
    middle->removeFromSuperview();
    // There is no parent to tell at this point. The mark has to be passed up when middle is added
    // to root again, or the next pass would not find it. Root itself stays at 1, since gaining a
    // subview does not ask the parent for layout.
    middle->setNeedsLayout();
    auto added = std::make_shared<HookView>();
    middle->addSubview(added);
    root->addSubview(middle);
    root->layoutIfNeeded();
    EXPECT_EQ(layouts(), (std::vector{1, 2, 2, 1})) << "a subtree marked while detached";
    EXPECT_EQ(added->layouts, 1);

    // A layout that marks a child lays it out in the same pass.
    struct MarkingView : HookView {
        // Not owned. It stays null for the first pass, so that pass leaves both views unmarked.
        View* marks = nullptr;
        void layoutSubviews() override {
            HookView::layoutSubviews();
            if (marks) marks->setNeedsLayout();
        }
    };
    auto marking = std::make_shared<MarkingView>();
    root->addSubview(marking);
    auto marked = std::make_shared<HookView>();
    marking->addSubview(marked);
    root->layoutIfNeeded();
    marking->marks = marked.get();
    marking->setNeedsLayout();
    // Children must be looked at after their parent's layoutSubviews has run, or the mark made
    // there would wait for another pass. The mark must not leave marking itself to be laid out
    // again either: it would mark the child once more, and the next pass would take the count to
    // 3.
    root->layoutIfNeeded();
    EXPECT_EQ(marked->layouts, 2);
    root->layoutIfNeeded();
    EXPECT_EQ(marked->layouts, 2) << "nothing is left marked after a pass";
}

// The larger subview does not count: a plain view's fitting size is the size it has.
TEST(ui_View, PlainViewKeepsItsSizeOnSizeToFit) {
    auto v = View::make({3, 4, 60, 74});
    v->addSubview(View::make({0, 0, 200, 200}));
    v->sizeToFit();
    EXPECT_EQ(v->frame(), (Rect{3, 4, 60, 74}));
}

// A 100-point square centred in a 400-point parent, turned 60 degrees about y.
class ui_HitTest : public ::testing::Test {
protected:
    // The turn is about the child's centre, (200, 200) in the parent, so the cosine of 60 degrees
    // halves the width evenly on both sides. Each test gets a new fixture, and may change the tree
    // freely.
    void SetUp() override {
        parent->addSubview(child);
        child->setTransform(Transform3DMakeRotation(pi / 3, 0, 1, 0));
    }
    View::Ptr parent = View::make({0, 0, 400, 400});
    View::Ptr child = View::make({150, 150, 100, 100});
};

TEST_F(ui_HitTest, RotatedLayerIsHitOnlyInsideItsForeshortenedExtent) {
    // Without perspective the square is 50 points wide on screen: 175..225.
    for (double x : {176.0, 200.0, 224.0}) EXPECT_EQ(parent->hitTest({x, 200}), child.get()) << x;
    // These points lie within the child's frame, 150..250, but beside the turned square, so a test
    // against the frame alone would wrongly give the child.
    for (double x : {170.0, 230.0, 245.0}) EXPECT_EQ(parent->hitTest({x, 200}), parent.get()) << x;
    EXPECT_TRUE(child->layer().containsPointFromSuperlayer({224, 200}));
    EXPECT_FALSE(child->layer().containsPointFromSuperlayer({226, 200}));
}

TEST_F(ui_HitTest, PerspectiveOfTheParentMakesTheNearEdgeWider) {
    Transform3D perspective;
    perspective.m34 = -1.0 / 500;
    // The parent's centre, about which the perspective works, is also the child's centre, so the
    // shift along x comes from depth alone.
    parent->layer().setSublayerTransform(perspective);
    // Local x = -50 comes toward the viewer and reaches 200 - 25 / (1 - 0.0866) = 172.63;
    // local x = +50 goes away and reaches 200 + 25 / (1 + 0.0866) = 223.01.
    EXPECT_TRUE(child->layer().containsPointFromSuperlayer({173, 200}));
    EXPECT_FALSE(child->layer().containsPointFromSuperlayer({172, 200}));
    EXPECT_TRUE(child->layer().containsPointFromSuperlayer({222.9, 200}));
    EXPECT_FALSE(child->layer().containsPointFromSuperlayer({223.2, 200}));
    // In bounds coordinates x = 0 is the near edge, 50 points left of the centre, and y = 50 is
    // the middle line.
    const Point nearEdge = child->convertPointToView({0, 50}, parent.get());
    EXPECT_NEAR(nearEdge.x, 200 - 25 / (1 - std::sin(pi / 3) * 50 / 500), 1e-9);
}

TEST_F(ui_HitTest, SkipsViewsTheUserCannotTouch) {
    struct Case {
        const char* name;
        void (*change)(View&);
    };
    const Case cases[] = {
        {"hidden", [](View& v) { v.setHidden(true); }},
        {"transparent", [](View& v) { v.setAlpha(0.005f); }},
        {"no interaction", [](View& v) { v.setUserInteractionEnabled(false); }},
    };
    // Each new view covers the child's place in front of it, so the touch reaches the child only
    // if the view is skipped. It is removed again so that it cannot affect the next case.
    for (const auto& c : cases) {
        auto fresh = View::make({150, 150, 100, 100});
        parent->addSubview(fresh);
        c.change(*fresh);
        EXPECT_EQ(parent->hitTest({200, 200}), child.get()) << c.name;
        fresh->removeFromSuperview();
    }
    // The limit itself can still be touched. As a float, 0.01 is slightly below the double 0.01,
    // so a comparison with a double limit would skip this view.
    child->setAlpha(0.01f);
    EXPECT_EQ(parent->hitTest({200, 200}), child.get());
}

TEST_F(ui_HitTest, FrontMostDescendantWins) {
    auto inner = View::make({0, 0, 100, 100});
    child->addSubview(inner);
    auto sibling = View::make({0, 0, 50, 50});
    parent->addSubview(sibling);
    EXPECT_EQ(parent->hitTest({200, 200}), inner.get());
    EXPECT_EQ(parent->hitTest({10, 10}), sibling.get());
    EXPECT_EQ(parent->hitTest({-1, 10}), nullptr);
    // The layer takes the point in its superlayer's coordinates, while a view takes it in its own:
    // (200, 200) is outside the child's 100-point bounds and still a hit here.
    EXPECT_EQ(child->layer().hitTest({200, 200}), &inner->layer());
}

// Going up, each step adds the frame's origin and takes away the bounds' origin: x = 5 + 10 - 30 =
// -15 and y = 5 + 20 - 0 = 25. A null view stands for the top of the tree, whose origin here is
// root's own, so both give the same numbers.
TEST(ui_Convert, PointsTravelThroughOffsetsAndBoundsOrigins) {
    auto root = View::make({0, 0, 320, 568});
    auto a = View::make({10, 20, 100, 100});
    auto b = View::make({5, 5, 50, 50});
    root->addSubview(a);
    a->addSubview(b);
    a->setBounds({30, 0, 100, 100});  // scrolled 30 points
    EXPECT_EQ(b->convertPointToView({0, 0}, root.get()), (Point{-15, 25}));
    EXPECT_EQ(b->convertPointToView({0, 0}, nullptr), (Point{-15, 25}));
    EXPECT_EQ(root->convertPointToView({-15, 25}, b.get()), (Point{0, 0}));
    EXPECT_EQ(b->convertPointFromView({-15, 25}, nullptr), (Point{0, 0}));
}

// The way from item to other goes up through a perspective and down into a flat rotation. Coming
// back, the point has to be put on the tilted plane of the item again, since its depth is lost
// once it is projected.
TEST(ui_Convert, RoundTripsThroughThreeDimensionalTransforms) {
    auto root = View::make({0, 0, 320, 568});
    auto content = View::make({0, 400, 320, 90});
    Transform3D perspective;
    perspective.m34 = -0.002;
    content->layer().setSublayerTransform(perspective);
    auto item = View::make({130, 10, 60, 74});
    item->setTransform(Transform3DRotate(Transform3DMakeTranslation(40, 0, -30), 0.8, 0, 1, 0));
    auto other = View::make({200, 100, 50, 50});
    other->setTransform(Transform3DMakeRotation(0.3, 0, 0, 1));
    root->addSubview(content);
    content->addSubview(item);
    root->addSubview(other);
    for (Point p : {Point{0, 0}, Point{30, 37}, Point{59, 73}}) {
        const Point there = item->convertPointToView(p, other.get());
        expectNear(other->convertPointToView(there, item.get()), p);
        expectNear(item->convertPointFromView(there, other.get()), p);
    }
    // The mapping handed to the compositor agrees with point conversion.
    const Point viaMatrix = *Transform3DProjectPoint(item->transformToAncestor(nullptr), Point{30, 37});
    expectNear(viaMatrix, item->convertPointToView({30, 37}, nullptr));
}

// With no common ancestor, the two root spaces are taken as one: a's corner is at (10, 10) there,
// b's at (50, 50), and the difference is (-40, -40).
TEST(ui_Convert, ViewsOfSeparateTreesMeetAtTheirRoots) {
    auto left = View::make({0, 0, 100, 100}), right = View::make({0, 0, 100, 100});
    auto a = View::make({10, 10, 10, 10}), b = View::make({50, 50, 10, 10});
    left->addSubview(a);
    right->addSubview(b);
    EXPECT_EQ(a->convertPointToView({0, 0}, b.get()), (Point{-40, -40}));
}

TEST(ui_RuntimeClasses, ViewClassesAreRegisteredWithTheirSuperclasses) {
    auto label = Label::make();
    EXPECT_TRUE(runtime::isKindOfClass(label, "UIView"));
    EXPECT_TRUE(runtime::isKindOfClass(Window::make(), "UIView"));
    // Stops the test on a missing class, because the next line follows the pointer.
    ASSERT_NE(runtime::getClass("UILabel"), nullptr);
    EXPECT_EQ(runtime::getClass("UILabel")->superclass()->name(), "UIView");
    EXPECT_FALSE(runtime::isKindOfClass(View::make(), "UILabel"));
}

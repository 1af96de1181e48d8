/*
 * Checks visual format strings turned into constraints, constraints solved into view frames, and
 * the linear program on its own. A typical layout test puts views into a container, parses strings
 * against a name-to-view map, applies the result and compares frames worked out by hand. Views
 * must be in the container before a string with "|" is read, as that sign stands for the
 * superview's edge. applyConstraints both sets the frames and returns the constraints it had to
 * break.
 */
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/LinearProgram.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>

using namespace ui;

namespace {

// A view whose content asks for a fixed size, as a label or an image view does.
class SizedView : public View {
public:
    explicit SizedView(Size s) : size_(s) {}
    Size intrinsicContentSize() const override { return size_; }
    Size size_;
};

using Views = std::map<std::string, std::shared_ptr<View>>;

std::vector<LayoutConstraint::Ptr> format(const std::string& f, const Views& views) {
    std::string error;
    auto c = LayoutConstraint::constraintsWithVisualFormat(f, {}, views, &error);
    EXPECT_EQ(error, "") << f;
    return c;
}

void expectFrame(const View& v, Rect expected) {
    const Rect f = v.frame();
    EXPECT_NEAR(f.origin.x, expected.origin.x, 1e-6);
    EXPECT_NEAR(f.origin.y, expected.origin.y, 1e-6);
    EXPECT_NEAR(f.size.width, expected.size.width, 1e-6);
    EXPECT_NEAR(f.size.height, expected.size.height, 1e-6);
}

// The settings root page's header: an icon and a product name whose centre
// sits 60 points right of the container's, and a credit line under the name.
struct Header {
    std::shared_ptr<View> container = View::make({0, 0, 375, 100});
    std::shared_ptr<SizedView> imageView = std::make_shared<SizedView>(Size{60, 60});
    std::shared_ptr<SizedView> label;
    std::shared_ptr<SizedView> label2 = std::make_shared<SizedView>(Size{150, 58});
    std::vector<const LayoutConstraint*> broken;

    explicit Header(double labelWidth) : label(std::make_shared<SizedView>(Size{labelWidth, 58})) {
        for (auto v : {std::shared_ptr<View>(imageView), std::shared_ptr<View>(label), std::shared_ptr<View>(label2)})
            container->addSubview(v);
        const Views views{{"label", label}, {"label2", label2}, {"imageView", imageView}};
        // The negative gap makes the credit line overlap the name: the label runs from 10 to 70,
        // and the line starts at 70 - 10 = 60.
        for (const char* f : {"H:|->=0-[imageView(90)]-10-[label]->=0-|", "V:|-13-[imageView(90)]", "V:|-10-[label(60)]",
                              "V:[label2(40)]", "V:[label]-(-10)-[label2]"})
            container->addConstraints(format(f, views));
        // The constant 60 puts the name's centre at 375 / 2 + 60 = 247.5; a name 120 wide then
        // starts at 187.5.
        container->addConstraint(LayoutConstraint::make(label.get(), LayoutAttribute::CenterX, LayoutRelation::Equal,
                                                        container.get(), LayoutAttribute::CenterX, 1, 60));
        container->addConstraint(LayoutConstraint::make(label2.get(), LayoutAttribute::CenterX, LayoutRelation::Equal,
                                                        label.get(), LayoutAttribute::CenterX, 1, 0));
        broken = applyConstraints(*container, container->constraints());
    }
};

}  // namespace

TEST(LayoutConstraintTest, HeaderPlacesTheNameRightOfCentreAndTheIconBeforeIt) {
    Header h(120);
    EXPECT_TRUE(h.broken.empty());
    expectFrame(*h.label, {187.5, 10, 120, 60});
    expectFrame(*h.imageView, {87.5, 13, 90, 90});
    expectFrame(*h.label2, {172.5, 60, 150, 40});
}

// From the centre at 247.5 to the right edge is 127.5, so the name shrinks from 300 to 255 and
// starts at 120; the icon follows at 120 - 10 - 90 = 20.
TEST(LayoutConstraintTest, AWideNameGivesWayToTheTrailingEdgeNotTheCentre) {
    Header h(300);
    EXPECT_TRUE(h.broken.empty());
    expectFrame(*h.label, {120, 10, 255, 60});
    expectFrame(*h.imageView, {20, 13, 90, 90});
}

TEST(LayoutConstraintTest, LayoutPassSolvesTheHeldConstraints) {
    auto container = View::make({0, 0, 200, 50});
    auto a = View::make();
    container->addSubview(a);
    container->addConstraints(format("H:|-[a]-|", {{"a", a}}));
    container->addConstraints(format("V:|[a]|", {{"a", a}}));
    container->layoutIfNeeded();
    expectFrame(*a, {kStandardSuperviewSpacing, 0, 200 - 2 * kStandardSuperviewSpacing, 50});
}

TEST(LayoutConstraintTest, VisualFormatForms) {
    struct Case {
        const char* format;
        Rect a, b;
    };
    // Each string covers one axis, and the frames keep zeros on the other. A bare "-" between
    // siblings gives 8 points, so b starts at 5 + 50 + 8 = 63. Tied to the right edge at 200, b
    // starts at 160 and a at 160 - 10 - 40 = 110.
    const Case cases[] = {
        {"H:|[a(50)][b(30)]", {0, 0, 50, 0}, {50, 0, 30, 0}},
        {"H:|-5-[a(50)]-[b(30)]", {5, 0, 50, 0}, {63, 0, 30, 0}},
        {"H:|-5-[a(50)]-(-20)-[b(30)]", {5, 0, 50, 0}, {35, 0, 30, 0}},
        {"H:[a(40)]-10-[b(==a)]-0-|", {110, 0, 40, 0}, {160, 0, 40, 0}},
        {"H:|-gap-[a(size)]-gap-[b(size@500)]", {12, 0, 44, 0}, {68, 0, 44, 0}},
        {"V:|-(>=7,<=7)-[a(>=20,<=20)][b(20)]", {0, 7, 0, 20}, {0, 27, 0, 20}},
    };
    for (const Case& c : cases) {
        auto container = View::make({0, 0, 200, 100});
        auto a = View::make(), b = View::make();
        container->addSubview(a);
        container->addSubview(b);
        std::string error;
        auto constraints = LayoutConstraint::constraintsWithVisualFormat(c.format, {{"gap", 12}, {"size", 44}},
                                                                         {{"a", a}, {"b", b}}, &error);
        ASSERT_EQ(error, "") << c.format;
        EXPECT_TRUE(applyConstraints(*container, constraints).empty()) << c.format;
        SCOPED_TRACE(c.format);
        expectFrame(*a, c.a);
        expectFrame(*b, c.b);
    }
}

TEST(LayoutConstraintTest, MalformedFormatsAreRefusedWithAMessage) {
    auto container = View::make({0, 0, 100, 100});
    auto a = View::make();
    container->addSubview(a);
    auto orphan = View::make();
    // orphan is in the view map but has no superview, so its name resolves and "|" still has
    // nothing to refer to. A readable start does not help: "H:[a(10)]junk" gives no constraints
    // rather than the part before the junk.
    for (const char* f : {"H:|-[a", "H:|-[nobody]", "H:|-(-)-[a]", "H:|-10[a]", "[a(]", "H:|-10-|", "H:[a]-x-[a]",
                          "H:[a(10)]junk", "H:|-[orphan]"}) {
        std::string error;
        const auto c = LayoutConstraint::constraintsWithVisualFormat(f, {}, {{"a", a}, {"orphan", orphan}}, &error);
        EXPECT_TRUE(c.empty()) << f;
        EXPECT_NE(error.find("cannot read the visual format"), std::string::npos) << f;
    }
}

TEST(LayoutConstraintTest, ContradictingRequiredConstraintIsBrokenAndReported) {
    auto container = View::make({0, 0, 100, 100});
    auto a = View::make();
    container->addSubview(a);
    auto first = format("H:|-10-[a(30)]", {{"a", a}});
    auto clash = format("H:[a(60)]", {{"a", a}});
    // Both widths, 30 and 60, are required, and the one expected to break is the later in this
    // list, so the order of joining matters.
    std::vector<LayoutConstraint::Ptr> all = first;
    all.insert(all.end(), clash.begin(), clash.end());
    const auto broken = applyConstraints(*container, all);
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_EQ(broken[0], clash[0].get());
    expectFrame(*a, {10, 0, 30, 0});
}

TEST(LayoutConstraintTest, HigherPriorityWinsAndLowerIsMetAsFarAsItCan) {
    auto container = View::make({0, 0, 100, 100});
    auto a = View::make();
    container->addSubview(a);
    auto weak = format("H:|[a(80@250)]", {{"a", a}});
    auto strong = format("H:[a(<=50@750)]", {{"a", a}});
    std::vector<LayoutConstraint::Ptr> all = weak;
    all.insert(all.end(), strong.begin(), strong.end());
    // An optional constraint that is not fully met does not count as broken: the width of 80 at
    // priority 250 stops at the cap of 50, and nothing is reported.
    EXPECT_TRUE(applyConstraints(*container, all).empty());
    expectFrame(*a, {0, 0, 50, 0});
}

TEST(LinearProgramTest, FindsTheOptimumAndRefusesContradictions) {
    LinearProgram lp;
    const int x = lp.addVariable(), y = lp.addVariable(), s = lp.addVariable();
    lp.addRow({{x, 1}, {y, 1}}, 10);    // x + y = 10
    // s takes up the excess: x - s = 3 with s at least 0 means x is at least 3. The optimum x =
    // 10, y = 0 leaves s = 7.
    lp.addRow({{x, 1}, {s, -1}}, 3);    // x >= 3
    const auto v = lp.minimize({{y, 1}});  // as little y as possible
    ASSERT_TRUE(v);
    EXPECT_NEAR((*v)[x], 10, 1e-9);
    EXPECT_NEAR((*v)[y], 0, 1e-9);

    lp.addRow({{x, 1}}, 2);  // x = 2 contradicts x >= 3
    // An empty objective asks just whether the rows can hold together. The earlier rows still
    // apply, and x = 2 would need s = -1.
    EXPECT_FALSE(lp.minimize({}));
}

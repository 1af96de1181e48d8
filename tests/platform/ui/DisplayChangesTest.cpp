// What counts as a change of what the screen shows: every setter of a drawn
// value when the value differs (and none when it does not), the hierarchy,
// and animations, which also say how long presentation values keep moving.
#include "platform/ui/DisplayChanges.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/platform/ui/ManualClockFixture.h"

#include <functional>

namespace {

// One case of the table: a change to either view, with a name that becomes part of the test's
// name. Both views are passed so that label and image setters fit one signature.
struct Setter {
    const char* name;
    std::function<void(ui::Label& label, ui::ImageView& image)> change;
};

// GoogleTest finds this by its name and argument type; without it a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const Setter& setter, std::ostream* os) { *os << setter.name; }

// The same image is handed out on each call. A new one per call would be a different value, and
// the repeated setter would rightly count as a change.
const ui::Image::Ptr& picture() {
    static const auto image = ui::Image::make(2, 2);
    return image;
}

// A value here must differ from what a fresh label or image view holds, or the first call would
// count nothing. Calling an entry twice must set an equal value. Names must be unique and made of
// letters, digits or underscores, since GoogleTest builds test names from them.
const Setter kSetters[] = {
    {"frame", [](ui::Label& l, ui::ImageView&) { l.setFrame({1, 2, 30, 40}); }},
    {"center", [](ui::Label& l, ui::ImageView&) { l.setCenter({5, 6}); }},
    {"bounds", [](ui::Label& l, ui::ImageView&) { l.setBounds({1, 1, 10, 10}); }},
    {"transform", [](ui::Label& l, ui::ImageView&) { l.setTransform(ui::Transform3DMakeScale(2, 2, 1)); }},
    {"alpha", [](ui::Label& l, ui::ImageView&) { l.setAlpha(0.5f); }},
    {"hidden", [](ui::Label& l, ui::ImageView&) { l.setHidden(true); }},
    {"clipsToBounds", [](ui::Label& l, ui::ImageView&) { l.setClipsToBounds(true); }},
    {"backgroundColor", [](ui::Label& l, ui::ImageView&) { l.setBackgroundColor(ui::Color::white()); }},
    {"sublayerTransform", [](ui::Label& l, ui::ImageView&) { l.layer().setSublayerTransform(ui::Transform3DMakeScale(2, 2, 1)); }},
    {"doubleSided", [](ui::Label& l, ui::ImageView&) { l.layer().setDoubleSided(false); }},
    {"cornerRadius", [](ui::Label& l, ui::ImageView&) { l.layer().setCornerRadius(4); }},
    {"shadowOpacity", [](ui::Label& l, ui::ImageView&) { l.layer().setShadowOpacity(1); }},
    {"shadowOffset", [](ui::Label& l, ui::ImageView&) { l.layer().setShadowOffset({1, 1}); }},
    {"contents", [](ui::Label& l, ui::ImageView&) { l.layer().setContents(picture()); }},
    {"text", [](ui::Label& l, ui::ImageView&) { l.setText("Mail"); }},
    {"fontName", [](ui::Label& l, ui::ImageView&) { l.setFontName("HelveticaNeue-Bold"); }},
    {"fontSize", [](ui::Label& l, ui::ImageView&) { l.setFontSize(11); }},
    {"textColor", [](ui::Label& l, ui::ImageView&) { l.setTextColor(ui::Color::white()); }},
    {"textAlignment", [](ui::Label& l, ui::ImageView&) { l.setTextAlignment(ui::TextAlignment::center); }},
    {"numberOfLines", [](ui::Label& l, ui::ImageView&) { l.setNumberOfLines(0); }},
    {"image", [](ui::Label&, ui::ImageView& i) { i.setImage(picture()); }},
    {"contentMode", [](ui::Label&, ui::ImageView& i) { i.setContentMode(ui::ContentMode::center); }},
};

class DisplayChanges : public ManualClockTest, public ::testing::WithParamInterface<Setter> {};

TEST_P(DisplayChanges, ASetterCountsAChangeOnlyWhenTheValueDiffers) {
    auto label = ui::Label::make();
    auto image = ui::ImageView::make();
    // Read after both views are made, so that whatever their creation counts stays out of the
    // comparison.
    auto before = ui::displayGeneration();
    GetParam().change(*label, *image);
    EXPECT_GT(ui::displayGeneration(), before);
    // A new baseline for the second call, which sets the value already held.
    before = ui::displayGeneration();
    GetParam().change(*label, *image);
    EXPECT_EQ(ui::displayGeneration(), before);
}

INSTANTIATE_TEST_SUITE_P(Setters, DisplayChanges, ::testing::ValuesIn(kSetters),
                         [](const auto& info) { return std::string(info.param.name); });

class DisplayChangesOf : public ManualClockTest {
protected:
    // Whether `change` counted as a change.
    bool counts(const std::function<void()>& change) {
        // Compares for difference only: it tells that something counted, not how many times.
        const auto before = ui::displayGeneration();
        change();
        return ui::displayGeneration() != before;
    }
};

TEST_F(DisplayChangesOf, TheHierarchy) {
    auto root = ui::View::make();
    auto a = ui::View::make(), b = ui::View::make();
    EXPECT_TRUE(counts([&] { root->addSubview(a); }));
    EXPECT_TRUE(counts([&] { root->addSubview(b); }));
    // The order is a, b with b in front, so this gives b, a; repeating it moves nothing.
    EXPECT_TRUE(counts([&] { root->bringSubviewToFront(a.get()); }));
    EXPECT_FALSE(counts([&] { root->bringSubviewToFront(a.get()); }));  // already in front
    // Back to a, b, which is also the order the `insertSubview` below starts from.
    EXPECT_TRUE(counts([&] { root->sendSubviewToBack(a.get()); }));
    EXPECT_FALSE(counts([&] { root->sendSubviewToBack(a.get()); }));
    // `a` is already a child, so this is a move from index 0 to 1 and not a second entry.
    EXPECT_TRUE(counts([&] { root->insertSubview(a, 1); }));
    EXPECT_TRUE(counts([&] { a->removeFromSuperview(); }));
    // It has no superview any more, so there is nothing to take out and nothing to count.
    EXPECT_FALSE(counts([&] { a->removeFromSuperview(); }));
}

TEST_F(DisplayChangesOf, AlertsShownAndDismissed) {
    auto alert = ui::AlertView::make("Title", "Message", std::string("OK"), {});
    EXPECT_TRUE(counts([&] { alert->show(); }));
    EXPECT_TRUE(counts([&] { alert->dismissWithButtonIndex(0); }));
    ui::AlertView::forgetAllAlerts();
}

TEST_F(DisplayChangesOf, AnimationsRunUntilTheirEnd) {
    auto view = ui::View::make({0, 0, 10, 10});
    EXPECT_TRUE(counts([&] { ui::View::animate(0.5, 0.25, [&] { view->setAlpha(0); }, {}); }));
    // The wait covers both times given: 0.5 + 0.25 = 0.75 seconds from now.
    EXPECT_DOUBLE_EQ(ui::animationsRunUntil(), now() + 0.75);
    // Its removal at the end changes the presentation once more.
    EXPECT_TRUE(counts([&] { advance(0.8); }));
    // Once the animation is gone, the passing of time alone is not a change.
    EXPECT_FALSE(counts([&] { advance(1); }));
    // A shorter one later does not shorten the wait for a longer one.
    auto slow = ui::BasicAnimation::make("opacity", 0.0, 1.0);
    // Far longer than the 0.1 second animation started below, so the latest end must stay with
    // this one.
    slow->setDuration(3);
    view->layer().addAnimation(slow, "slow");
    // Read before the short animation starts, to be compared with the value after it.
    const double end = ui::animationsRunUntil();
    ui::View::animate(0.1, [&] { view->setCenter({4, 4}); });
    EXPECT_DOUBLE_EQ(ui::animationsRunUntil(), end);
    // Taking an animation off by hand counts too, without waiting for its end.
    EXPECT_TRUE(counts([&] { view->layer().removeAnimationForKey("slow"); }));
}

}  // namespace

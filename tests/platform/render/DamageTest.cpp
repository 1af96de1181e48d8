// One compositor across frames draws anew only what changed: every frame it
// gives must be byte for byte the frame a fresh compositor draws whole, and
// what it draws anew is only the boxes of what changed.
#include "platform/render/Compositor.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/ViewTransition.h"
#include "tests/platform/render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace render_test;

bool samePixels(const ui::Image& a, const ui::Image& b) {
    if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) return false;
    for (int y = 0; y < a.pixelHeight(); ++y)
        if (std::memcmp(a.data() + std::size_t(y) * a.stride(), b.data() + std::size_t(y) * b.stride(),
                        std::size_t(a.pixelWidth()) * 4) != 0)
            return false;
    return true;
}

long area(const std::vector<render::PixelBox>& boxes) {
    long sum = 0;
    for (const auto& b : boxes) sum += long(b.x1 - b.x0) * (b.y1 - b.y0);
    return sum;
}

bool within(const std::vector<render::PixelBox>& boxes, const render::PixelBox& limit) {
    for (const auto& b : boxes)
        if (b.x0 < limit.x0 || b.y0 < limit.y0 || b.x1 > limit.x1 || b.y1 > limit.y1) return false;
    return true;
}

// The pixels at scale 2 of a frame with `margin` points around it.
render::PixelBox pixelsAround(const ui::Rect& frame, double margin) {
    const ui::Rect r = frame.insetBy(-margin, -margin);
    return {int(r.minX() * 2), int(r.minY() * 2), int(r.maxX() * 2), int(r.maxY() * 2)};
}

// A settings-like screen: a solid background, a clipping list of labelled
// rows, a switch (its knob shadowed), a badge and a card that can turn.
struct Screen {
    Screen() {
        root->setBackgroundColor(ui::Color{0.94, 0.94, 0.96, 1});
        list->setClipsToBounds(true);
        list->setBackgroundColor(ui::Color{0.9, 0.9, 0.92, 1});
        list->setContentSize({200, 800});
        root->addSubview(list);
        for (int i = 0; i < 12; ++i) addRow(i);
        toggle->setCenter({150, 40});
        root->addSubview(toggle);
        badge->setBackgroundColor(red());
        badge->layer().setCornerRadius(6);
        root->addSubview(badge);
        card->setBackgroundColor(blue());
        card->layer().setShadowOpacity(0.5f);
        card->layer().setShadowRadius(4);
        cardLabel->setText("Card");
        cardLabel->setTextColor(ui::Color::white());
        card->addSubview(cardLabel);
        root->addSubview(card);
        halo->layer().setShadowOpacity(0.8f);
        halo->layer().setShadowRadius(3);
        halo->addSubview(dot);
        root->addSubview(halo);
    }
    void addRow(int i) {
        auto row = ui::Label::make({0, i * 44.0, 200, 43.5});
        row->setBackgroundColor(ui::Color::white());
        row->setText("Row " + std::to_string(i));
        list->addSubview(row);
    }

    ui::View::Ptr root = solidView({0, 0, 200, 300}, ui::Color::white());
    ui::ScrollView::Ptr list = ui::ScrollView::make({0, 80, 200, 180});
    ui::Switch::Ptr toggle = ui::Switch::make();
    ui::View::Ptr badge = ui::View::make({20, 20, 24, 24});
    ui::View::Ptr card = ui::View::make({120, 200, 60, 40});
    ui::Label::Ptr cardLabel = ui::Label::make({5, 5, 50, 20});
    // A shadow cast by its child alone.
    ui::View::Ptr halo = ui::View::make({20, 240, 60, 50});
    ui::View::Ptr dot = solidView({20, 15, 20, 20}, green());
};

TEST(render_Damage, EveryFrameIsTheFrameAFullRedrawGives) {
    ManualTime clock(1000.0);
    Screen screen;
    ui::Transform3D turn;
    turn.m34 = -1.0 / 300;
    turn = ui::Transform3DRotate(turn, 0.5, 0, 1, 0);
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"nothing changed", [] {}},
        {"the list dragged", [&] { screen.list->setContentOffset({0, 37.5}); }},
        {"dragged by a fraction of a pixel", [&] { screen.list->setContentOffset({0, 38.25}); }},
        {"a row added", [&] { screen.addRow(12); }},
        {"a row removed", [&] { screen.list->subviews().at(2)->removeFromSuperview(); }},
        {"the switch turned on", [&] { screen.toggle->setOn(true, true); }},
        {"its knob halfway", [&] { clock.advance(0.1); }},
        {"its knob at rest", [&] { clock.advance(1); }},
        {"the shadow's caster fading", [&] { screen.dot->setAlpha(0.3f); }},
        {"the shadow's caster recoloured", [&] { screen.dot->setBackgroundColor(red()); }},
        {"the badge fading", [&] { screen.badge->setAlpha(0.4f); }},
        {"the badge hidden", [&] { screen.badge->setHidden(true); }},
        {"the card turned", [&] { screen.card->setTransform(turn); }},
        {"the card's text changed", [&] { screen.cardLabel->setText("Turned"); }},
        {"the card faded while turned", [&] { screen.card->setAlpha(0.5f); }},
        {"the card moving in an animation",
         [&] { ui::View::animate(1.0, [&] { screen.card->setCenter({100, 150}); }); }},
        {"a third of the way", [&] { clock.advance(0.33); }},
        {"the card at rest", [&] { clock.advance(1); }},
        {"the card flipping", [&] {
             ui::transitionWithView(*screen.card, 0.5, ui::ViewTransitionOption::flipFromRight,
                                    [&] { screen.card->setBackgroundColor(red()); });
         }},
        {"a fifth of the flip", [&] { clock.advance(0.1); }},
        {"past half of the flip", [&] { clock.advance(0.2); }},
        {"the flip over", [&] { clock.advance(1); }},
        {"the badge shown in front of the list",
         [&] {
             screen.badge->setHidden(false);
             screen.badge->setCenter({100, 120});
         }},
        {"the badge sent behind the list", [&] { screen.root->insertSubview(screen.badge, 0); }},
        {"the list stops clipping", [&] { screen.list->setClipsToBounds(false); }},
        {"the background changed", [&] { screen.root->setBackgroundColor(green()); }},
    };
    render::Compositor kept(2.0);
    kept.render(*screen.root, clock.now());
    for (const auto& [name, change] : steps) {
        change();
        screen.root->layoutIfNeeded();
        auto frame = kept.render(*screen.root, clock.now());
        auto whole = render::renderToImage(*screen.root, clock.now(), 2.0);
        ASSERT_TRUE(frame && whole) << name;
        EXPECT_TRUE(samePixels(*frame, *whole)) << name;
    }
}

TEST(render_Damage, DrawsAnewOnlyTheBoxesOfWhatChanged) {
    ManualTime clock(1000.0);
    Screen screen;
    render::Compositor compositor(2.0);
    const render::PixelBox all{0, 0, 400, 600};
    compositor.render(*screen.root, clock.now());
    EXPECT_EQ(compositor.damage(), std::vector{all}) << "the first frame is drawn whole";

    compositor.render(*screen.root, clock.now());
    EXPECT_TRUE(compositor.damage().empty()) << "a still frame draws nothing";

    // A switch turned on: its knob slides and its fill shows, within the
    // switch and its knob's shadow (a few points around it).
    screen.toggle->setOn(true);
    screen.root->layoutIfNeeded();
    compositor.render(*screen.root, clock.now());
    EXPECT_FALSE(compositor.damage().empty());
    EXPECT_TRUE(within(compositor.damage(), pixelsAround(screen.toggle->frame(), 8)));

    // A drag redraws the list's rows and nothing outside the list.
    screen.list->setContentOffset({0, 30});
    compositor.render(*screen.root, clock.now());
    EXPECT_TRUE(within(compositor.damage(), pixelsAround(screen.list->frame(), 1)));
    EXPECT_GT(area(compositor.damage()), 400L * 300);

    // A frame the caller still holds is never drawn over: the next is drawn whole.
    auto held = compositor.render(*screen.root, clock.now());
    screen.badge->setAlpha(0.5f);
    compositor.render(*screen.root, clock.now());
    EXPECT_EQ(compositor.damage(), std::vector{all});
    held.reset();

    compositor.forgetFrame();
    compositor.render(*screen.root, clock.now());
    EXPECT_EQ(compositor.damage(), std::vector{all}) << "after something else drew over the frame";
}

// A scrolled list's own background lands on the same pixels: only the row
// that moved is drawn anew.
TEST(render_Damage, AScrolledBackgroundStaysAsItWas) {
    auto root = solidView({0, 0, 200, 300}, ui::Color::white());
    auto list = ui::ScrollView::make({0, 50, 200, 200});
    list->setBackgroundColor(ui::Color{0.9, 0.9, 0.92, 1});
    list->setClipsToBounds(true);
    list->setContentSize({200, 600});
    auto row = solidView({10, 20, 180, 30}, blue());
    list->addSubview(row);
    root->addSubview(list);
    render::Compositor compositor(2.0);
    compositor.render(*root, 0);
    list->setContentOffset({0, 10});
    auto frame = compositor.render(*root, 0);
    EXPECT_TRUE(within(compositor.damage(), pixelsAround({10, 60, 180, 40}, 1)));
    EXPECT_TRUE(samePixels(*frame, *render::renderToImage(*root, 0, 2.0)));
}

// A shadowed knob moved well away: its old box and its new one, each with
// its shadow, and not the space between them.
TEST(render_Damage, AMovedKnobDrawsAnewItsOldAndNewBoxesOnly) {
    auto root = solidView({0, 0, 200, 100}, ui::Color::white());
    auto knob = solidView({20, 30, 28, 28}, ui::Color::white());
    knob->layer().setCornerRadius(14);
    knob->layer().setShadowOpacity(0.3f);
    knob->layer().setShadowRadius(2);
    knob->layer().setShadowOffset({0, 2});
    root->addSubview(knob);
    render::Compositor compositor(2.0);
    compositor.render(*root, 0);
    const ui::Rect before = knob->frame();
    knob->setCenter({150, 44});
    auto frame = compositor.render(*root, 0);
    // The shadow reaches about 9 points beyond the knob.
    ASSERT_EQ(compositor.damage().size(), 2u);
    for (const auto& box : compositor.damage())
        EXPECT_TRUE(within({box}, pixelsAround(before, 10)) || within({box}, pixelsAround(knob->frame(), 10)));
    EXPECT_TRUE(samePixels(*frame, *render::renderToImage(*root, 0, 2.0)));
}

}  // namespace

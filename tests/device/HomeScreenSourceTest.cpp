// The home screen on a source other than the device's folders: what the
// source reports reaches the host classes the way the dock library sees
// installs, uninstalls, launches and badges; a dock-strip shape gives the dock
// the whole window.
#include "device/springboard/SpringBoard.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Screen.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace springboard {
namespace {

using runtime::Value;

// Plays the source: its public fields set what it answers and record what the home screen asked of
// it. Installs reported through the listener are not added to apps, so the tests can tell the
// report from the first listing.
class FakeSource final : public HomeScreenSource {
public:
    std::vector<device::InstalledApp> apps{{"alpha", "Alpha", false, "/fake/alpha"},
                                           {"beta", "Beta", false, "/fake/beta"},
                                           {"system", "System", true, "/fake/system"}};
    std::vector<std::string> launched, removed;
    // What launch returns: whether the application counts as started right away.
    bool startsAtOnce = false;
    // Set by the home screen and not owned here. Tests call it to play the source's own reports,
    // which is possible only after boot.
    Listener* listener = nullptr;

    ui::ApplicationListing::Ptr listing() override { return std::make_shared<const ui::ApplicationListing>(apps); }
    ui::Image::Ptr iconImage(const device::InstalledApp&, int) override { return nullptr; }
    // "missing" is in no listing, so that the dock has an identifier to skip.
    std::vector<std::string> dockIdentifiers(bool) override { return {"beta", "missing"}; }
    // Only alpha has artwork; the null for the others lets a test see what the host does without
    // an image.
    ui::Image::Ptr artwork(const device::InstalledApp& app, IconSize size) override {
        return app.bundleIdentifier == "alpha" ? ui::Image::make(size == IconSize::Small ? 29 : 60, 60, 1) : nullptr;
    }
    std::string iconPath(const device::InstalledApp& app, IconSize) override { return app.location + ".png"; }
    bool launch(const device::InstalledApp& app, bool) override {
        launched.push_back(app.bundleIdentifier);
        return startsAtOnce;
    }
    bool remove(const device::InstalledApp& app) override {
        removed.push_back(app.bundleIdentifier);
        return true;
    }
    void setListener(Listener* l) override { listener = l; }
};

class HomeScreenSourceTest : public ::testing::Test {
protected:
    // Done once for the suite, as the run loop and the host classes are shared by its tests. The
    // manual clock keeps time from moving on its own.
    static void SetUpTestSuite() {
        foundation::RunLoop::main().setClock(std::make_shared<foundation::ManualClock>());
        SpringBoard::registerHostClasses();
    }

    // Applications are loaded first, then the views are built, then laid out. With no shape given
    // the home screen has its pages; a test may boot again to get a new board on another source.
    void boot(std::optional<ScreenShape> shape = std::nullopt) {
        board_ = std::make_shared<SpringBoard>(source_, shape);
        board_->loadApplications();
        board_->buildViews();
        board_->layout();
    }
    Application::Ptr app(const std::string& id) const {
        return board_->applicationController()->applicationWithBundleIdentifier(id);
    }
    Value iconOf(const std::string& id) const {
        return runtime::send(board_->iconController()->model(), "applicationIconForBundleIdentifier:", {Value(id)});
    }
    // What a tap on the icon does: the icon controller's launch step.
    void tapHomeScreenIcon(const std::string& id) {
        // Launches from the first icon view and returns from inside the loop; reaching the end
        // means that the application has no view to tap.
        for (const auto& view : app(id)->liveIconViews())
            return (void)runtime::send(board_->iconController(), "_launchFromIconView:", {Value(view)});
        FAIL() << "no icon view of " << id;
    }

    // Declared before the board, so the board is destroyed first and the source outlives it in the
    // fixture.
    std::shared_ptr<FakeSource> source_ = std::make_shared<FakeSource>();
    std::shared_ptr<SpringBoard> board_;
};

TEST_F(HomeScreenSourceTest, TheSourcesApplicationsArtworkAndStockRowAreTheHostsOwn) {
    boot();
    // Three, because the hidden application counts here too, though it gets no icon.
    ASSERT_EQ(board_->applicationController()->applications().size(), 3u);
    Value path = runtime::send(app("alpha"), "pathForIcon");
    ASSERT_NE(path.string(), nullptr);
    // The path is the fake's location with ".png" added: "/fake/alpha" gives "/fake/alpha.png".
    EXPECT_EQ(*path.string(), "/fake/alpha.png");
    EXPECT_NE(app("alpha")->iconImage(), nullptr);
    EXPECT_EQ(app("beta")->iconImage(), nullptr);  // the views' fallback
    EXPECT_TRUE(iconOf("system").isNil());         // hidden: no icon
    const auto& row = board_->rootFolderView()->dockListView()->placedIcons();
    ASSERT_EQ(row.size(), 1u);  // an identifier the source lacks is skipped
    EXPECT_EQ(row[0]->application()->bundleIdentifier(), "beta");
}

TEST_F(HomeScreenSourceTest, ALaunchRunsTheApplicationOnlyWhenTheSourceSaysItStarted) {
    struct Case {
        bool startsAtOnce;
        bool runningAfterTap;
    };
    // Both cases must reach the source and the board's launch record; what differs is the running
    // state. With {false, false} the tap is recorded but alpha does not run, since the source did
    // not say that it started.
    for (Case c : {Case{false, false}, Case{true, true}}) {
        source_ = std::make_shared<FakeSource>();
        source_->startsAtOnce = c.startsAtOnce;
        boot();
        tapHomeScreenIcon("alpha");
        EXPECT_EQ(source_->launched, std::vector<std::string>{"alpha"});
        EXPECT_EQ(board_->launched(), std::vector<std::string>{"alpha"});
        EXPECT_EQ(app("alpha")->isRunning(), c.runningAfterTap) << c.startsAtOnce;
    }
}

TEST_F(HomeScreenSourceTest, ReportedChangesReachTheHostClasses) {
    boot();
    ASSERT_NE(source_->listener, nullptr);
    source_->listener->applicationRunningChanged("beta", true);
    EXPECT_TRUE(app("beta")->isRunning());
    source_->listener->applicationRunningChanged("beta", false);
    EXPECT_FALSE(app("beta")->isRunning());

    // The badge is read back through the icon as the number 4. A nil Value then takes it away,
    // which the application must show as nil and not as 0.
    source_->listener->applicationBadgeChanged("alpha", Value(std::int64_t(4)));
    EXPECT_EQ(runtime::send(iconOf("alpha").object(), "badgeValue").asInt(), 4);
    source_->listener->applicationBadgeChanged("alpha", Value());
    EXPECT_TRUE(app("alpha")->badge().isNil());

    // gamma is not in the fake's apps, so the report is its only way to the host. It must get an
    // application, an icon in the model and a view on the screen.
    source_->listener->applicationInstalled({"gamma", "Gamma", false, "/fake/gamma"});
    ASSERT_NE(app("gamma"), nullptr);
    EXPECT_FALSE(iconOf("gamma").isNil());
    EXPECT_FALSE(app("gamma")->liveIconViews().empty());

    // Through the uninstall operation the dock hooks, the source told to remove it.
    source_->listener->applicationRemoved("alpha");
    EXPECT_EQ(app("alpha"), nullptr);
    EXPECT_TRUE(iconOf("alpha").isNil());
    // Exactly one entry: the report led to one removal. A second report about alpha must leave it
    // at one, which the last check below confirms.
    EXPECT_EQ(source_->removed, std::vector<std::string>{"alpha"});
    // Reports about applications it does not have change nothing.
    source_->listener->applicationRemoved("alpha");
    source_->listener->applicationRunningChanged("nowhere", true);
    EXPECT_EQ(source_->removed.size(), 1u);
}

TEST_F(HomeScreenSourceTest, ADockStripShapeGivesTheDockTheWholeWindowOnALandscapeScreenAndMakesNoPages) {
    // The screen is given upright as 800 by 1280 and turned by orientation 3, so the host sees
    // 1280 by 800. The strip of 1280 by 96 is the window, and the dock fills it from (0, 0).
    boot(ScreenShape{{800, 1280}, 3, ui::Size{1280, 96}});
    EXPECT_EQ(board_->screenSize(), (ui::Size{1280, 800}));
    EXPECT_EQ(ui::Screen::main().bounds().size, (ui::Size{1280, 800}));
    EXPECT_EQ(board_->window()->bounds().size, (ui::Size{1280, 96}));
    EXPECT_EQ(board_->dockView()->frame(), (ui::Rect{0, 0, 1280, 96}));
    // Asked by message, the way the dock library would ask the application object, and not through
    // the board.
    EXPECT_EQ(
        runtime::send(runtime::sendClass("UIApplication", "sharedApplication").object(), "activeInterfaceOrientation")
            .asInt(),
        3);
    // No page shows, so none of its icon views is made, not even for an install.
    source_->listener->applicationInstalled({"gamma", "Gamma", false, "/fake/gamma"});
    EXPECT_TRUE(board_->rootFolderView()->pages().empty());
    EXPECT_TRUE(app("alpha")->liveIconViews().empty());
    EXPECT_TRUE(app("gamma")->liveIconViews().empty());
}

}  // namespace
}  // namespace springboard

// The simulated home screen's classes, driven through the runtime the way the
// dock library reaches them.
#include "device/apps/AppDirectory.h"
#include "device/apps/StockApps.h"
#include "device/springboard/SpringBoard.h"
#include "platform/foundation/DeviceFiles.h"
#include "platform/foundation/Notifications.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ImageView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace springboard {
namespace {

using runtime::Value;

// Keeps the order of the icons, so a caller can compare the result with an expected dock order as
// well as test membership.
std::vector<std::string> identifiers(const std::vector<IconView::Ptr>& icons) {
    std::vector<std::string> ids;
    for (const auto& icon : icons) ids.push_back(icon->application()->bundleIdentifier());
    return ids;
}

bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Replaces an operation the way a hook does (the replacement is made from the
// previous implementation) and puts the previous one back at the end of the test.
class Replacement {
public:
    using Maker = std::function<runtime::Implementation(const runtime::Implementation& previous)>;
    // The class must already be registered under this name, since the pointer from the lookup is
    // used at once. The saved implementation serves two purposes: make receives it, so a
    // replacement can call through to it, and the destructor puts it back.
    Replacement(const std::string& cls, const std::string& op, bool classSide, const Maker& make)
        : cls_(runtime::getClass(cls)), op_(op), classSide_(classSide) {
        // Read before the swap; afterwards the same lookup would find the replacement.
        previous_ = classSide ? cls_->classMethod(op) : cls_->instanceMethod(op);
        if (classSide) {
            cls_->replaceClassMethod(op, make(previous_));
        } else {
            cls_->replaceInstanceMethod(op, make(previous_));
        }
    }
    // Runs on an early return from a failed ASSERT too, so a replaced operation does not leak into
    // the next test. The class side must match the one chosen in the constructor, because class
    // and instance operations are replaced separately.
    ~Replacement() {
        if (classSide_) {
            cls_->replaceClassMethod(op_, previous_);
        } else {
            cls_->replaceInstanceMethod(op_, previous_);
        }
    }

private:
    runtime::Class* cls_;
    std::string op_;
    bool classSide_;
    runtime::Implementation previous_;
};

// Gives each test its own device directory and a board that has already been booted from it. Tests
// reach the board directly through board_ or by class name through the runtime, and both routes
// are expected to lead to the same objects.
class DeviceSpringBoardTest : public ::testing::Test {
protected:
    // Runs once before the first test of this fixture, ahead of any boot. The manual clock lets a
    // test step time forward instead of waiting for it.
    static void SetUpTestSuite() {
        foundation::RunLoop::main().setClock(std::make_shared<foundation::ManualClock>());
        SpringBoard::registerHostClasses();
    }

    void SetUp() override {
        // The process id keeps parallel test runs apart, and the test name keeps tests within one
        // process apart.
        root_ = std::filesystem::temp_directory_path() /
                ("device_springboard_" + std::to_string(getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A directory left by a run that never reached TearDown could hold an applications folder,
        // and the installer would then leave that folder as it is instead of filling a new one.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        // Must come before the install, which writes below the device root.
        foundation::setDeviceRoot(root_);
        std::string problem;
        // A failure here returns before boot, and the test body is then skipped. TearDown still
        // runs and copes with a null board_.
        ASSERT_TRUE(device::installStockAppsIfMissing(problem)) << problem;
        boot();
    }

    void TearDown() override {
        // The fixture lets go of the board before the files it was booted from are deleted.
        board_.reset();
        std::filesystem::remove_all(root_);
    }

    // Also called in the middle of a test to stand for a restart with the current directory
    // contents. The new board is constructed before the assignment drops the fixture's hold on the
    // old one, so the two overlap for a moment. The steps run in this order because views are
    // built from the loaded applications and layout places the built views.
    void boot() {
        board_ = std::make_shared<SpringBoard>();
        board_->loadApplications();
        board_->buildViews();
        board_->layout();
    }

    // Gives null for an identifier that is not installed, which the uninstall test relies on.
    Application::Ptr app(const std::string& id) { return board_->applicationController()->applicationWithBundleIdentifier(id); }
    // Returns whichever live view comes first, or null when the application has none, as for a
    // hidden one. The application itself must exist, because the result of app is used unchecked.
    // Nothing here confirms that the view sits on a page, so a test that also makes its own views
    // asks for this one first.
    IconView::Ptr homeScreenIcon(const std::string& id) {
        for (const auto& view : app(id)->liveIconViews()) return view;
        return nullptr;
    }
    // Joins the pages in order into one list. The dock list is not read, so an identifier found
    // here is on a page.
    std::vector<std::string> pageIdentifiers() {
        std::vector<std::string> ids;
        for (const auto& page : board_->rootFolderView()->pages()) {
            auto pageIds = identifiers(page);
            ids.insert(ids.end(), pageIds.begin(), pageIds.end());
        }
        return ids;
    }
    // Builds a view purely by runtime messages: alloc, initialise, look up the icon in the shared
    // controller's model, then attach it. The model answers nil for a hidden application, so this
    // suits applications that have an icon.
    IconView::Ptr newIconView(const std::string& id) {
        auto view = runtime::send(runtime::sendClass("SBIconView", "alloc").object(), "initWithContentType:", {0}).as<IconView>();
        auto model = runtime::send(runtime::sendClass("SBIconController", "sharedInstance").object(), "model");
        runtime::send(view, "setIcon:", {runtime::send(model.object(), "applicationIconForBundleIdentifier:", {id})});
        return view;
    }

    std::filesystem::path root_;
    std::shared_ptr<SpringBoard> board_;
};

TEST_F(DeviceSpringBoardTest, NewDeviceGetsTheStockApplicationsAsBundles) {
    for (const auto& stock : device::stockApps()) {
        std::string bundle = "/Applications/" + stock.folderName + ".app";
        // The fallback text keeps a missing file from being dereferenced as an empty optional; the
        // assertion below then names the bundle.
        auto info = foundation::parsePlistDict(foundation::readDeviceFile(bundle + "/Info.plist").value_or(""));
        ASSERT_TRUE(info.has_value()) << bundle;
        EXPECT_EQ(*info->at("CFBundleIdentifier").string(), stock.bundleIdentifier);
        EXPECT_EQ(*info->at("CFBundleDisplayName").string(), stock.displayName);
        // Comparing two booleans checks both directions: a hidden application must carry the key
        // and a visible one must not.
        EXPECT_EQ(info->count(device::kAppTagsKey) == 1, stock.hidden) << bundle;

        for (auto [file, pixels] : {std::pair{device::kIconFileName, 120}, std::pair{device::kSmallIconFileName, 58}}) {
            auto image = ui::Image::fromPngFile(*foundation::hostPath(bundle + "/" + file));
            ASSERT_TRUE(image) << bundle << "/" << file;
            EXPECT_EQ(image->pixelWidth(), pixels);
            EXPECT_EQ(image->pixelHeight(), pixels);
            // The top byte of a pixel is its alpha, so shifting right by 24 leaves 0 for
            // transparent and 0xFF for opaque.
            EXPECT_EQ(image->pixel(0, 0) >> 24, 0u) << "the rounded corner is transparent";
            // Samples near the left edge but halfway down, away from the rounded corners: (15, 60)
            // in the 120 pixel icon and (7, 29) in the 58 pixel one.
            EXPECT_EQ(image->pixel(pixels / 8, pixels / 2) >> 24, 0xFFu) << "the face is opaque";
        }
    }
}

TEST_F(DeviceSpringBoardTest, AnExistingApplicationsFolderIsLeftAsItIs) {
    // Removes one bundle but leaves the applications folder, which is what the installer is
    // expected to notice.
    ASSERT_TRUE(device::removeAppBundle(app("com.apple.weather")->info()));
    std::string problem;
    // Finding the folder already there counts as success, even though Weather is not restored.
    EXPECT_TRUE(device::installStockAppsIfMissing(problem));
    EXPECT_FALSE(foundation::deviceFileExists("/Applications/Weather.app/Info.plist"));
}

// The home screen and the Settings application boot a new device at once.
TEST(DeviceStockApps, TwoProcessesInstallingAtOnceBothFindEveryBundleWhole) {
    // Worked out before the fork, so both processes get the same path. This test has no fixture
    // and therefore sets up and removes its own device root.
    const auto root = std::filesystem::temp_directory_path() / ("orrery-stock-race-" + std::to_string(getpid()));
    // The interleaving differs from run to run, so the race is tried five times, each from an
    // empty directory.
    for (int attempt = 0; attempt < 5; ++attempt) {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        foundation::setDeviceRoot(root);
        // Both processes carry on from here and race through the same install; other is 0 in the
        // child and the child's id in the parent.
        const pid_t other = fork();
        std::string problem;
        const bool installed = device::installStockAppsIfMissing(problem);
        // The count catches missing or extra bundles, and the search catches a bundle that is
        // listed before its small icon has been written. Both are skipped when the install itself
        // failed.
        const bool whole = installed && device::installedApps()->applications().size() == device::stockApps().size() &&
                           std::all_of(device::stockApps().begin(), device::stockApps().end(), [](const auto& app) {
                               auto found = device::findInstalledApp(app.bundleIdentifier);
                               return found && foundation::deviceFileExists(device::smallIconPath(*found));
                           });
        // The child must leave here, or it would go on to run the rest of the test program. _exit
        // also skips exit handlers and stream flushing, so output buffered by the parent before
        // the fork is not printed twice. Its verdict travels back as the exit code alone.
        if (other == 0) _exit(whole ? 0 : 1);
        int status = 0;
        // Waiting also keeps the next round from deleting the directory while the child is still
        // using it.
        waitpid(other, &status, 0);
        EXPECT_TRUE(whole) << problem;
        // The exit code means something only after a normal exit, so WIFEXITED is tested first and
        // a crash of the child counts as a failure.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process found a partial set";
    }
    std::filesystem::remove_all(root);
}

TEST_F(DeviceSpringBoardTest, ControllerIsThereOnlyOnceApplicationsAreLoaded) {
    // The fixture's board has already loaded its applications, so it has to go before the shared
    // controller can be expected to be absent.
    board_.reset();
    auto fresh = std::make_shared<SpringBoard>();
    EXPECT_TRUE(runtime::sendClass("SBApplicationController", "sharedInstanceIfExists").isNil());
    fresh->loadApplications();
    auto controller = runtime::sendClass("SBApplicationController", "sharedInstanceIfExists").object();
    ASSERT_TRUE(controller);
    auto all = runtime::send(controller, "allApplications");
    ASSERT_TRUE(all.list());
    EXPECT_EQ(all.list()->size(), device::stockApps().size());
}

TEST_F(DeviceSpringBoardTest, StockDockPlacesItsIconsAndThePagesHoldTheRest) {
    auto dock = board_->dockView();
    const auto& list = board_->rootFolderView()->dockListView();
    EXPECT_EQ(list->superview(), dock.get());
    EXPECT_EQ(identifiers(list->placedIcons()), stockDockIdentifiers(false));
    // The dock touches the bottom of the 667 point high screen: 571 + 96 = 667.
    EXPECT_EQ(dock->frame(), (ui::Rect{0, 571, 375, 96}));
    // The rectangle starts at the origin and not at y 571, because the centres are expected
    // relative to the dock and not to the window.
    for (const auto& icon : list->placedIcons()) EXPECT_TRUE(ui::Rect({0, 0}, {375, 96}).contains(icon->center()));

    auto pages = pageIdentifiers();
    for (const auto& stock : device::stockApps()) {
        bool inDock = contains(stockDockIdentifiers(false), stock.bundleIdentifier);
        // One comparison catches both a visible icon missing from the pages and a hidden or docked
        // icon that strays onto them.
        EXPECT_EQ(contains(pages, stock.bundleIdentifier), !stock.hidden && !inDock) << stock.bundleIdentifier;
    }
}

// Only the first page is ever on screen: the icons of the others stay out of
// the tree and read no artwork, until a new layout brings them onto it.
TEST_F(DeviceSpringBoardTest, OnlyTheFirstPagesIconsAreInTheTreeAndHoldArtwork) {
    std::string problem;
    // Enough applications to fill at least three pages, which the check below insists on.
    for (int i = 0; i < 60; ++i)
        ASSERT_TRUE(device::installApp(device::appToInstall("com.example.page" + std::to_string(i), "Page"), problem))
            << problem;
    // The board from SetUp loaded its applications before these were installed.
    boot();
    // Relies on the image view being the first subview of an icon view; the cast is not checked.
    auto artworkOf = [](const IconView& icon) {
        return std::static_pointer_cast<ui::ImageView>(icon.subviews().at(0))->image();
    };
    auto expectOnlyTheFirstPageShown = [&](const char* when) {
        const auto& pages = board_->rootFolderView()->pages();
        ASSERT_GE(pages.size(), 3u) << when;
        for (std::size_t page = 0; page < pages.size(); ++page)
            for (const auto& icon : pages[page]) {
                EXPECT_EQ(icon->window() != nullptr, page == 0) << when << ", page " << page;
                // Artwork is required on the first page but not ruled out on later ones, since an
                // icon that was shown before a rotation may still hold its image after moving to
                // another page.
                EXPECT_TRUE(page > 0 || artworkOf(*icon)) << when << ", page " << page;
            }
    };
    expectOnlyTheFirstPageShown("portrait");
    // Run before the rotation, while the icons past the first page have never been shown.
    for (const auto& page : std::vector(board_->rootFolderView()->pages().begin() + 1, board_->rootFolderView()->pages().end()))
        for (const auto& icon : page) EXPECT_FALSE(artworkOf(*icon)) << "an icon never shown reads no artwork";
    board_->rotate(3);  // the pages hold other counts of icons
    expectOnlyTheFirstPageShown("landscape");
}

TEST_F(DeviceSpringBoardTest, CountOperationsAnsweringZeroMoveTheDockIconsToThePages) {
    struct Case {
        const char* op;
        bool classSide;
        bool iconsStayInDock;
    };
    const Case cases[] = {
        {"iconColumnsOrRows", true, false},
        {"iconRowsForInterfaceOrientation:", true, false},
        // Spacing for no icons alone still leaves room for the ones placed.
        {"iconsInRowForSpacingCalculation", false, true},
    };
    for (const auto& c : cases) {
        // Lives for one pass of the loop, so each operation is zeroed alone while the others keep
        // their usual answers.
        Replacement zero("SBDockIconListView", c.op, c.classSide, [&](const runtime::Implementation& previous) {
            // Confirms that the class really had the operation; otherwise the test would be adding
            // one instead of replacing it.
            EXPECT_TRUE(previous) << c.op;
            return [](const runtime::ObjectPtr&, const runtime::Args&) { return Value(0); };
        });
        // The replacement shows its effect in a new layout, not in the icons already placed.
        board_->layout();
        auto placed = identifiers(board_->rootFolderView()->dockListView()->placedIcons());
        auto pages = pageIdentifiers();
        EXPECT_EQ(placed.empty(), !c.iconsStayInDock) << c.op;
        // No dock icon may get lost: each is either still in the dock or on a page, never both.
        for (const auto& id : stockDockIdentifiers(false)) EXPECT_EQ(contains(pages, id), !c.iconsStayInDock) << c.op << " " << id;
    }
    // The last replacement has gone out of scope, so this layout must bring back the stock dock.
    board_->layout();
    EXPECT_EQ(identifiers(board_->rootFolderView()->dockListView()->placedIcons()), stockDockIdentifiers(false));
}

TEST_F(DeviceSpringBoardTest, OperationsOfTheDefaultSystemVersion) {
    auto controller = board_->applicationController();
    auto mail = app("com.apple.mobilemail");
    auto model = runtime::send(runtime::sendClass("SBIconController", "sharedInstance").object(), "model").object();
    // Allocated but not initialised, which is enough for asking what it responds to.
    auto view = runtime::sendClass("SBIconView", "alloc").object();
    struct Case {
        runtime::ObjectPtr receiver;
        const char* op;
        bool answered;
    };
    // The false rows matter as much as the true ones: a caller that probes for an operation before
    // using it would take the wrong branch if one of them were answered.
    const Case cases[] = {
        {mail, "bundleIdentifier", true},
        {mail, "displayIdentifier", false},
        {mail, "pathForIcon", true},
        {controller, "applicationWithBundleIdentifier:", true},
        {controller, "applicationWithDisplayIdentifier:", false},
        {model, "applicationIconForBundleIdentifier:", true},
        {model, "expectedIconForDisplayIdentifier:", false},
        {model, "applicationIconForDisplayIdentifier:", false},
        {model, "iconForDisplayIdentifier:", false},
        {view, "initWithContentType:", true},
        {view, "initWithDefaultSize", false},
    };
    for (const auto& c : cases) EXPECT_EQ(runtime::respondsTo(c.receiver, c.op), c.answered) << c.op;
    EXPECT_TRUE(runtime::getClass("SBIconView")->field("_accessoryView"));
    EXPECT_FALSE(runtime::getClass("SBIconView")->field("_badgeView"));
    EXPECT_TRUE(runtime::getClass("SBApplicationIcon")->instanceMethod("getIconImage:"));
    EXPECT_FALSE(runtime::getClass("SBApplicationIcon")->instanceMethod("smallIcon"));
}

TEST_F(DeviceSpringBoardTest, IconViewMadeThroughTheRuntimeShowsArtworkNameAndBadge) {
    auto view = newIconView("com.apple.mobilemail");
    ASSERT_TRUE(view);
    EXPECT_EQ(view->frame(), (ui::Rect{0, 0, 60, 74}));
    EXPECT_EQ(view->labelView()->text(), "Mail");
    auto imageView = runtime::send(view, "_iconImageView").as<ui::ImageView>();
    ASSERT_TRUE(imageView && imageView->image());
    EXPECT_EQ(imageView->image()->size(), (ui::Size{60, 60}));
    // The field read by name and the accessor must give the same label object, not two that look
    // alike.
    EXPECT_EQ(runtime::getField(view, "_labelView").object(), view->labelView());
    runtime::send(view, "setLabelHidden:", {true});
    EXPECT_TRUE(view->labelView()->isHidden());

    struct Case {
        Value badge;
        std::int64_t badgeValue;
        const char* shown;  // null: the badge view is hidden
    };
    // Zero, nil and text that is not a number all give the value 0 and hide the badge, while the
    // text "12" counts as the number 12.
    const Case cases[] = {{Value(3), 3, "3"}, {Value(0), 0, nullptr}, {Value(), 0, nullptr},
                          {Value("12"), 12, "12"}, {Value("new"), 0, nullptr}};
    auto mail = app("com.apple.mobilemail");
    for (const auto& c : cases) {
        // Set before the view is made, so the new view has to pick up the existing badge without
        // any change arriving afterwards.
        runtime::send(mail, "setBadge:", {c.badge});
        // A fresh icon has no badge history of its own, so the value it reports must come from the
        // application.
        auto icon = runtime::send(runtime::sendClass("SBApplicationIcon", "alloc").object(), "initWithApplication:", {mail});
        EXPECT_EQ(runtime::send(icon.object(), "badgeValue").asInt(), c.badgeValue);
        auto badged = newIconView("com.apple.mobilemail");
        auto badge = runtime::getField(badged, "_accessoryView").as<ui::View>();
        ASSERT_TRUE(badge);
        EXPECT_EQ(!badge->isHidden(), c.shown != nullptr) << c.badgeValue;
        if (c.shown) {
            EXPECT_EQ(std::static_pointer_cast<ui::Label>(badge->subviews().at(0))->text(), c.shown);
        }
    }
}

TEST_F(DeviceSpringBoardTest, BadgeChangesRefreshEveryIconViewOfTheApplication) {
    // Fetched before the second view is made, so that this is the one built by the board.
    auto icon = homeScreenIcon("com.apple.mobilemail");
    ASSERT_TRUE(icon);
    auto another = newIconView("com.apple.mobilemail");  // made through the runtime, as the dock makes its own
    auto anotherBadge = runtime::getField(another, "_accessoryView").as<ui::View>();
    ASSERT_TRUE(anotherBadge);
    EXPECT_TRUE(icon->badgeView()->isHidden());
    // A single message to the application has to reach both views.
    runtime::send(app("com.apple.mobilemail"), "setBadge:", {5});
    EXPECT_FALSE(icon->badgeView()->isHidden());
    EXPECT_EQ(icon->badgeView()->superview(), icon.get());
    EXPECT_FALSE(anotherBadge->isHidden());
    runtime::send(app("com.apple.mobilemail"), "setBadge:", {Value()});
    EXPECT_TRUE(icon->badgeView()->isHidden());
    EXPECT_TRUE(anotherBadge->isHidden());
}

TEST_F(DeviceSpringBoardTest, ABadgeViewTakenAwayStaysAway) {
    auto view = newIconView("com.apple.mobilemail");
    auto badge = runtime::getField(view, "_accessoryView").as<ui::View>();
    ASSERT_TRUE(badge);
    // The local pointer keeps the badge alive after its removal, so its place in the tree can
    // still be checked.
    badge->removeFromSuperview();
    runtime::send(app("com.apple.mobilemail"), "setBadge:", {7});
    // Looks for the badge at any depth, so putting it back inside some nested view would fail too.
    EXPECT_FALSE(badge->isDescendantOfView(view.get()));
}

TEST_F(DeviceSpringBoardTest, HiddenApplicationsHaveNoIconButTheirArtworkIsThere) {
    auto diagnostics = app("com.apple.Diagnostics");
    ASSERT_TRUE(diagnostics);
    EXPECT_FALSE(homeScreenIcon("com.apple.Diagnostics"));
    auto model = runtime::send(runtime::sendClass("SBIconController", "sharedInstance").object(), "homescreenIconViewMap");
    auto iconModel = runtime::send(model.object(), "iconModel").object();
    EXPECT_TRUE(runtime::send(iconModel, "applicationIconForBundleIdentifier:", {"com.apple.Diagnostics"}).isNil());
    // Shows that the nil above is due to the application being hidden and not to a lookup that
    // finds nothing at all.
    EXPECT_FALSE(runtime::send(iconModel, "applicationIconForBundleIdentifier:", {"com.apple.mobilemail"}).isNil());
    auto path = runtime::send(diagnostics, "pathForIcon");
    ASSERT_TRUE(path.string());
    EXPECT_TRUE(ui::Image::imageWithContentsOfFile(*path.string()));
}

TEST_F(DeviceSpringBoardTest, UninstallRemovesTheBundleTheIconAndItsViews) {
    // Both pointers are held across the uninstall, so the detached icon can be examined after the
    // board has let go of it.
    auto notes = app("com.apple.mobilenotes");
    auto icon = homeScreenIcon("com.apple.mobilenotes");
    ASSERT_TRUE(notes && icon);
    ASSERT_TRUE(foundation::deviceFileExists(device::iconPath(notes->info())));
    runtime::send(board_->applicationController(), "uninstallApplication:", {notes});
    EXPECT_FALSE(app("com.apple.mobilenotes"));
    // Checks the host file system directly instead of asking the device about its own files.
    EXPECT_FALSE(std::filesystem::exists(root_ / "Applications/Notes.app"));
    EXPECT_EQ(icon->superview(), nullptr);
    EXPECT_FALSE(contains(pageIdentifiers(), "com.apple.mobilenotes"));
    EXPECT_TRUE(board_->iconController()->model()->iconForIdentifier("com.apple.mobilenotes") == nullptr);

    boot();  // a later boot reads the directory without it
    EXPECT_FALSE(app("com.apple.mobilenotes"));
    EXPECT_TRUE(app("com.apple.mobilemail"));
}

TEST_F(DeviceSpringBoardTest, LaunchFromAnIconViewReportsTheProcessOnce) {
    // Declared before the replacement, so it outlives the closure that appends to it.
    std::vector<std::string> reported;
    Replacement record("SBMainWorkspace", "applicationProcessDidLaunch:", false, [&](const runtime::Implementation& previous) {
        // Takes its own copy of the previous implementation, because the closure lives on after
        // the maker returns, and calls it so that the launch still takes its normal course.
        return [&, previous](const runtime::ObjectPtr& self, const runtime::Args& args) {
            reported.push_back(*runtime::send(args.at(0).object(), "bundleIdentifier").string());
            return previous(self, args);
        };
    });
    auto controller = runtime::sendClass("SBIconController", "sharedInstance").object();
    auto icon = homeScreenIcon("com.apple.camera");
    runtime::send(controller, "_launchFromIconView:", {icon});
    runtime::send(controller, "_launchFromIconView:", {icon});
    // Both launches are recorded, but the application is already running at the second one, so its
    // process is reported once.
    EXPECT_EQ(board_->launched(), (std::vector<std::string>{"com.apple.camera", "com.apple.camera"}));
    EXPECT_EQ(reported, (std::vector<std::string>{"com.apple.camera"}));
    EXPECT_TRUE(app("com.apple.camera")->isRunning());

    // The exit is reported by hand, since the test has no real process that could end.
    runtime::send(board_->workspace(), "applicationProcessDidExit:withContext:",
                  {SpringBoard::processFor(app("com.apple.camera")), Value()});
    EXPECT_FALSE(app("com.apple.camera")->isRunning());
}

TEST_F(DeviceSpringBoardTest, TappingAStockDockIconLaunchesIt) {
    auto phone = board_->rootFolderView()->dockListView()->placedIcons().at(0);
    // Touches are sent to the window, so the centre is converted from the icon's own coordinates
    // to the window's; a null target stands for the window.
    ui::Point centre = phone->convertPointToView(phone->bounds().center(), nullptr);
    auto& loop = foundation::RunLoop::main();
    board_->window()->sendTouch(ui::TouchPhase::Began, centre, loop.now());
    // Puts 0.05 seconds of simulated time between touch and release, short enough to count as a
    // tap.
    loop.advanceBy(0.05);
    board_->window()->sendTouch(ui::TouchPhase::Ended, centre, loop.now());
    EXPECT_EQ(board_->launched(), (std::vector<std::string>{"com.apple.mobilephone"}));
}

TEST_F(DeviceSpringBoardTest, RotationLaysTheDockOutAlongTheRightEdge) {
    std::vector<std::int64_t> rotatedFrom;
    Replacement record("SBRootFolderController", "didRotateFromInterfaceOrientation:", false,
                       [&](const runtime::Implementation& previous) {
                           return [&, previous](const runtime::ObjectPtr& self, const runtime::Args& args) {
                               rotatedFrom.push_back(args.at(0).asInt());
                               return previous(self, args);
                           };
                       });
    auto springBoard = runtime::sendClass("UIApplication", "sharedApplication").object();

    board_->rotate(3);
    EXPECT_EQ(runtime::send(springBoard, "activeInterfaceOrientation").asInt(), 3);
    // The screen's sides have swapped, so the dock now ends at the right edge, 571 + 96 = 667, and
    // spans the full height of 375.
    EXPECT_EQ(board_->dockView()->frame(), (ui::Rect{571, 0, 96, 375}));
    EXPECT_EQ(board_->window()->bounds().size, (ui::Size{667, 375}));
    auto placed = board_->rootFolderView()->dockListView()->placedIcons();
    ASSERT_EQ(placed.size(), 4u);
    // An equal x and a growing y mean that the four icons form a column with the first one at the
    // top.
    EXPECT_EQ(placed[0]->frame().origin.x, placed[3]->frame().origin.x);
    EXPECT_LT(placed[0]->frame().origin.y, placed[3]->frame().origin.y);

    board_->rotate(1);
    EXPECT_EQ(board_->dockView()->frame(), (ui::Rect{0, 571, 375, 96}));
    // The message carries the orientation being left: 1 on the way to 3, then 3 on the way back to
    // 1.
    EXPECT_EQ(rotatedFrom, (std::vector<std::int64_t>{1, 3}));
}

TEST_F(DeviceSpringBoardTest, HostNotificationsArePostedOnTheLocalCentre) {
    struct Case {
        const char* name;
        std::function<void(SpringBoard&)> action;
    };
    const Case cases[] = {
        {foundation::kApplicationDidFinishLaunchingNotification, [](SpringBoard& b) { b.postLaunchFinished(); }},
        {foundation::kWindowDidRotateNotification, [](SpringBoard& b) { b.rotate(4); }},
        {foundation::kApplicationDidReceiveMemoryWarningNotification, [](SpringBoard& b) { b.memoryWarning(); }},
    };
    for (const auto& c : cases) {
        int delivered = 0;
        // Registered before the action, because an observer added later would miss the post.
        auto token = foundation::localNotificationCenter().addObserver(c.name, [&](const std::string&) { ++delivered; });
        c.action(*board_);
        // The observer refers to a counter local to this pass, so it must be gone before the pass
        // ends.
        foundation::localNotificationCenter().removeObserver(token);
        // Exactly one delivery, so a notification posted twice fails as well as one never posted.
        EXPECT_EQ(delivered, 1) << c.name;
        EXPECT_EQ(board_->postedNotifications().back(), c.name);
    }
}

}  // namespace
}  // namespace springboard

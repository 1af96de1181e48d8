// The device services the Settings application gives the platform, in
// process on a temporary device root: the installed-applications directory
// and its icons, URL opening, and the command call.
#include "device/RespringRequest.h"
#include "device/apps/AppDirectory.h"
#include "device/apps/StockApps.h"
#include "device/settings-app/DeviceServices.h"
#include "platform/foundation/DeviceFiles.h"
#include "platform/foundation/Notifications.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemCommand.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace device::settingsapp {
namespace {

namespace fs = std::filesystem;

// Gives each test its own device root with the stock applications, and the services object that
// answers the platform's calls for it.
class DeviceServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Unique to the process and the test, so that parallel runs do not share a root.
        root_ = fs::temp_directory_path() / ("settings_services_" + std::to_string(getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
        foundation::setDeviceRoot(root_);
        // Keeps system notifications within this process, so a respring posted here is heard by
        // the test's own observer and goes no further.
        foundation::useInProcessSystemCenter();
        std::string problem;
        ASSERT_TRUE(installStockAppsIfMissing(problem)) << problem;
        // Created last, when the root and its applications are in place. The callback counts how
        // often the services ask for the pages to be closed.
        services_ = std::make_unique<DeviceServices>([this] { ++closed_; });
    }
    void TearDown() override {
        // The services go before the folder they work on, and while the counter their callback
        // uses still exists.
        services_.reset();
        fs::remove_all(root_);
    }

    fs::path root_;
    std::unique_ptr<DeviceServices> services_;
    int closed_ = 0;
};

TEST_F(DeviceServicesTest, TheDirectoryListsEveryInstalledApplicationAfreshHiddenOnesToo) {
    auto apps = ui::installedApplications();
    EXPECT_EQ(apps->applications().size(), stockApps().size());
    EXPECT_EQ(apps->find("com.apple.mobilemail")->displayName, "Mail");
    EXPECT_EQ(apps->find("com.apple.Diagnostics")->displayName, "Diagnostics") << "hidden applications are installed too";

    std::string problem;
    ASSERT_TRUE(installApp(appToInstall("com.example.extra", "Extra"), problem)) << problem;
    ASSERT_TRUE(removeAppBundle(*findInstalledApp("com.apple.weather")));
    // Asked for again, because the listing held so far was taken before the two changes. The total
    // would be the same, one in and one out, so the entries themselves are checked.
    apps = ui::installedApplications();
    EXPECT_EQ(apps->find("com.example.extra")->displayName, "Extra");
    EXPECT_FALSE(apps->contains("com.apple.weather"));
}

// The screen has two pixels to a point: 29 points give 58 pixels, 60 give 120 and 90 give 180. The
// top byte of a pixel is its alpha, so the shift by 24 tells a drawn centre from a transparent
// one.
TEST_F(DeviceServicesTest, IconsComeAtTheAskedSizeOnTheScreenScale) {
    for (double points : {29.0, 60.0, 90.0}) {
        auto icon = ui::iconForApplication("com.apple.mobilemail", points);
        ASSERT_TRUE(icon) << points;
        EXPECT_EQ(icon->size().width, points);
        EXPECT_EQ(icon->pixelWidth(), int(points * 2));
        EXPECT_NE(icon->pixel(icon->pixelWidth() / 2, icon->pixelHeight() / 2) >> 24, 0u) << "drawn, not empty";
    }
    // An unknown application and a size of zero both give no icon rather than an empty one.
    EXPECT_FALSE(ui::iconForApplication("com.example.none", 29));
    EXPECT_FALSE(ui::iconForApplication("com.apple.mobilemail", 0));
}

TEST_F(DeviceServicesTest, URLsAreRecordedAndTakenOverByTheApplicationOfTheirScheme) {
    auto& application = ui::Application::sharedApplication();
    EXPECT_TRUE(application.openURL("mailto:someone@example.org?subject=Hi%20there"));
    // The scheme is matched without regard to case, but the address is recorded as it was given.
    EXPECT_TRUE(application.openURL("HTTPS://example.org/"));
    EXPECT_FALSE(application.openURL("unknown:thing"));
    // The same kind of address was accepted above. With the application gone it is refused, so the
    // choice follows what is installed at the time.
    ASSERT_TRUE(removeAppBundle(*findInstalledApp("com.apple.mobilemail")));
    EXPECT_FALSE(application.openURL("mailto:someone@example.org")) << "no mail application takes it";
    // Refused addresses are recorded too, in order. The list of launched applications grows only
    // when one takes the address, so four requests leave two launches.
    EXPECT_EQ(services_->urls(), (std::vector<std::string>{"mailto:someone@example.org?subject=Hi%20there",
                                                           "HTTPS://example.org/", "unknown:thing",
                                                           "mailto:someone@example.org"}));
    EXPECT_EQ(services_->launched(), (std::vector<std::string>{"com.apple.mobilemail", "com.apple.mobilesafari"}));
}

TEST_F(DeviceServicesTest, TheCommandCallRunsOnlyTheRespringAndClosesThePagesAfterTheAction) {
    int heard = 0;
    auto token = foundation::systemNotificationCenter().addObserver(respringRequestName(root_),
                                                                    [&](const std::string&) { ++heard; });
    // The command must match to the character: a leading space, a trailing newline or a second
    // command after it is enough for a refusal. Neither the counter nor the observer may move.
    for (const char* refused : {"killall SpringBoard", "killall backboardd; rm -rf /", " killall backboardd",
                                "killall backboardd\n", "", "reboot"}) {
        EXPECT_EQ(foundation::runSystemCommand(refused), foundation::kCommandRefused) << refused;
    }
    EXPECT_EQ(services_->resprings(), 0);
    EXPECT_EQ(heard, 0);

    EXPECT_EQ(foundation::runSystemCommand("killall backboardd"), 0);
    EXPECT_EQ(services_->resprings(), 1);
    EXPECT_EQ(heard, 1) << "the home screen of this device root is told";
    EXPECT_EQ(closed_, 0) << "the page that asked is still running its action";
    // Closing is queued on the main run loop, so it happens after the caller has returned. One
    // turn without waiting is enough to run it.
    foundation::RunLoop::main().runOnce(0);
    EXPECT_EQ(closed_, 1);
    EXPECT_TRUE(services_->notifications().empty()) << "the device's own message is not the product's post";
    // The observer refers to a local variable, so it must not outlive this test.
    foundation::systemNotificationCenter().removeObserver(token);
}

// The name is made from the folder a path leads to, not from its spelling. A link back to the root
// and a way through ".." both arrive at the root and share its name, while the folder "other" gets
// one of its own.
TEST_F(DeviceServicesTest, TheRespringReachesOnlyTheHomeScreenOfTheSameDeviceRoot) {
    fs::create_directories(root_ / "other");
    fs::create_symlink(root_, root_ / "other/link");
    EXPECT_EQ(respringRequestName(root_), respringRequestName(root_ / "other/link")) << "one folder, one name";
    EXPECT_EQ(respringRequestName(root_), respringRequestName(root_ / "other/.."));
    EXPECT_NE(respringRequestName(root_), respringRequestName(root_ / "other"));
}

TEST_F(DeviceServicesTest, WithoutTheDeviceEveryCommandIsRefused) {
    // Destroying the services takes their handlers back from the platform. The command below is
    // the one that succeeds while they exist. The clean-up resets the pointer again, which does
    // nothing when it is empty.
    services_.reset();
    EXPECT_EQ(foundation::runSystemCommand("killall backboardd"), foundation::kCommandRefused);
    EXPECT_FALSE(ui::Application::sharedApplication().openURL("mailto:someone@example.org"));
}

}  // namespace
}  // namespace device::settingsapp

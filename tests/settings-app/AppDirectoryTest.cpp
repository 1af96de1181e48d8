// The device's applications directory on a temporary device root: what it
// reads and when, and that installing and removing stay inside the root
// whatever links the device holds.
#include "device/apps/AppDirectory.h"
#include "device/apps/StockApps.h"
#include "platform/foundation/DeviceFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace device {
namespace {

namespace fs = std::filesystem;

// A missing file reads as an empty string, so a deleted file fails a comparison of contents just
// as an overwritten one does.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class AppDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process number and test name keep tests that run side by side apart. Anything left under
        // the same name by an earlier run is cleared first.
        base_ = fs::temp_directory_path() / ("app_directory_" + std::to_string(getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(base_);
        root_ = base_ / "root";
        // Beside the root, not in it, so that device paths can lead here only through a link.
        outside_ = base_ / "outside";
        fs::create_directories(root_);
        fs::create_directories(outside_);
        // Must come before the installation, which writes into the current device root. A failure
        // there ends the set-up and the test body is not run.
        foundation::setDeviceRoot(root_);
        std::string problem;
        ASSERT_TRUE(installStockAppsIfMissing(problem)) << problem;
    }
    // Links are removed as links here and not followed, so the planted ones do no harm to the
    // clean-up.
    void TearDown() override { fs::remove_all(base_); }

    // A bundle written as another process would, behind this one's back.
    void writeBundle(const std::string& folder, const std::string& identifier, const std::string& name) {
        // An existing folder is accepted and its Info.plist overwritten. No icon is written, which
        // leaves its place free for a test to plant one.
        fs::create_directories(root_ / "Applications" / folder);
        std::ofstream(root_ / "Applications" / folder / "Info.plist")
            << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleIdentifier</key><string>" +
                   identifier + "</string><key>CFBundleDisplayName</key><string>" + name +
                   "</string></dict></plist>";
    }

    // The work done since `before`, which the tests keep as a copy so that it stands still while
    // the directory goes on counting.
    AppDirectory::Reads readsSince(const AppDirectory::Reads& before) const {
        const auto& now = appDirectory()->reads();
        return {now.scans - before.scans, now.infoPlists - before.infoPlists};
    }

    fs::path base_, root_, outside_;
};

TEST_F(AppDirectoryTest, TheFoldersAreReadOncePerChangeAndThenOnlyWhatChanged) {
    auto listing = installedApps();  // whatever the set-up left to read
    const AppDirectory::Reads start = appDirectory()->reads();
    for (int k = 0; k < 50; ++k) {
        EXPECT_EQ(installedApps(), listing) << "the same listing while nothing changed";
        EXPECT_TRUE(findInstalledApp("com.apple.mobilemail"));
        // A different identifier each time, so that remembering one failed lookup would not be
        // enough: a miss must be answered from the listing in memory, without another scan.
        EXPECT_FALSE(findInstalledApp("org.unknown.app" + std::to_string(k)));
    }
    EXPECT_EQ(readsSince(start).scans, 0u);
    EXPECT_EQ(readsSince(start).infoPlists, 0u);

    // The change has to be noticed from the folder, since this process was not told of it. One
    // scan finds the new name, and the bundles already known keep what was read before.
    writeBundle("Other.app", "com.example.other", "Other");
    listing = installedApps();
    EXPECT_EQ(listing->find("com.example.other")->displayName, "Other");
    EXPECT_EQ(listing->applications().size(), stockApps().size() + 1);
    EXPECT_EQ(readsSince(start).scans, 1u);
    EXPECT_EQ(readsSince(start).infoPlists, 1u) << "only the new bundle is read";

    // The entry goes without any Info.plist being read, so the count stays at 1.
    fs::remove_all(root_ / "Applications/Other.app");
    EXPECT_FALSE(installedApps()->contains("com.example.other"));
    EXPECT_EQ(readsSince(start).infoPlists, 1u);
}

TEST_F(AppDirectoryTest, InstallAndRemoveApplyTheirOwnChangeWithoutRereading) {
    // Brings the listing up to date first, so that reads still owed from the set-up are not
    // counted against the installs.
    installedApps();
    const AppDirectory::Reads start = appDirectory()->reads();
    std::string problem;
    // Installing the same identifier again replaces the bundle: five reads in the end, but one
    // entry in the listing.
    for (int k = 0; k < 5; ++k) ASSERT_TRUE(installApp(appToInstall("com.example.again", "Again"), problem)) << problem;
    ASSERT_TRUE(installApp(appToInstall("com.example.new", "New"), problem)) << problem;
    ASSERT_TRUE(removeAppBundle(*findInstalledApp("com.apple.weather")));
    auto listing = installedApps();
    EXPECT_TRUE(listing->contains("com.example.again"));
    EXPECT_TRUE(listing->contains("com.example.new"));
    EXPECT_FALSE(listing->contains("com.apple.weather"));
    // Two identifiers came and one went: + 2 - 1. The reads below are 5 + 1 = 6, and the removal
    // adds none.
    EXPECT_EQ(listing->applications().size(), stockApps().size() + 1);
    EXPECT_EQ(readsSince(start).scans, 0u) << "no listing of the folder";
    EXPECT_EQ(readsSince(start).infoPlists, 6u) << "each installed bundle read once, nothing else";
    EXPECT_TRUE(fs::exists(root_ / "Applications/com.example.again.app/Icon@2x.png"));
    // The partial install has a hidden name of its own beside the bundle, and must be gone once
    // the install is finished.
    EXPECT_FALSE(fs::exists(root_ / "Applications/.com.example.again.app.installing"));
}

// Links planted in the device point out of it: nothing outside is written or removed.
TEST_F(AppDirectoryTest, InstallingAndRemovingNeverReachOutOfTheRoot) {
    // Two files that must survive everything below. They are compared once, at the end, so the
    // check covers the installs as well as the removal.
    std::ofstream(outside_ / "icon.png") << "keep me";
    fs::create_directories(outside_ / "Mail.app");
    std::ofstream(outside_ / "Mail.app/Info.plist") << "keep me too";

    // An existing bundle folder whose icon is a link out.
    writeBundle("com.example.linked.app", "com.example.linked", "Linked");
    // Writing the new icon through this link would overwrite the file outside.
    fs::create_symlink(outside_ / "icon.png", root_ / "Applications/com.example.linked.app/Icon@2x.png");
    // A planted partial install that is a link out.
    fs::create_directory_symlink(outside_, root_ / "Applications/.com.example.planted.app.installing");
    std::string problem;
    ASSERT_TRUE(installApp(appToInstall("com.example.linked", "Linked"), problem)) << problem;
    ASSERT_TRUE(installApp(appToInstall("com.example.planted", "Planted"), problem)) << problem;
    // The link was replaced by the installed icon and not written through.
    EXPECT_FALSE(fs::is_symlink(root_ / "Applications/com.example.linked.app/Icon@2x.png"));
    EXPECT_TRUE(fs::exists(root_ / "Applications/com.example.planted.app/Icon@2x.png"));

    // The applications folder itself a link out, to a folder with a bundle there.
    fs::rename(root_ / "Applications", root_ / "Applications.real");
    fs::create_directory_symlink(outside_, root_ / "Applications");
    // Through the link this path now leads to the Mail.app outside. The application is described
    // by hand, so the removal is put to the test whatever the directory would list, and what
    // counts is the state of the files, not the result of the call.
    removeAppBundle({"com.apple.mobilemail", "Mail", false, "/Applications/Mail.app"});

    EXPECT_EQ(readFile(outside_ / "icon.png"), "keep me");
    EXPECT_EQ(readFile(outside_ / "Mail.app/Info.plist"), "keep me too");
}

}  // namespace
}  // namespace device

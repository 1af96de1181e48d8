// Runs the simulated home screen with the dock library loaded, on a fresh
// device root per test, and reads back its dumps.
#pragma once

#include "JsonReader.h"
#include "platform/foundation/PropertyList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace docktest {

struct ScenarioRun {
    int exitCode = -1;
    std::string output;
    std::string errors;
    std::vector<Json> dumps;

    Json dump(std::size_t i) const { return dumps.at(i); }
    Json dock(std::size_t i) const { return dumps.at(i)["dock"]; }
};

class DockScenario : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new, empty device (for table-driven tests that start over per case).
    void resetDevice();
    // Makes the next start a hooked one (as after the first start).
    void markInstalled();
    // Stores keys in the settings file through the shared contract.
    void storeSettings(const foundation::PlistDict& changes);
    std::optional<foundation::PlistDict> storedSettings();
    // Runs one script; a run that does not exit 0 fails the test with its errors.
    ScenarioRun run(const std::string& script, bool expectSuccess = true);
    // "boot" on an installed device, then the given lines.
    ScenarioRun runInstalled(const std::string& script);

    std::filesystem::path root_;
};

foundation::PlistValue texts(std::vector<std::string> values);
foundation::PlistValue integers(std::vector<int> values);

// Phone device list, the seeded enabled applications.
extern const std::vector<std::string> kPhoneApps;
// Identifiers the tests build their docks from.
inline constexpr const char* kMail = "com.apple.mobilemail";
inline constexpr const char* kBrowser = "com.apple.mobilesafari";
inline constexpr const char* kMusic = "com.apple.Music";
inline constexpr const char* kPhone = "com.apple.mobilephone";
inline constexpr const char* kMessages = "com.apple.MobileSMS";
inline constexpr const char* kVideos = "com.apple.videos";

}  // namespace docktest

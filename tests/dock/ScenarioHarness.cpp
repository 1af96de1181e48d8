/*
 * Gives each test a temporary directory with a simulated device in it, runs the simulator there as
 * a child process and collects what it prints. Settings are written from the test process into the
 * same directory that the simulator receives as its root, so they must be stored before run()
 * starts it. Device state stays on disk between runs until resetDevice or TearDown removes it.
 */
#include "ScenarioHarness.h"

#include "contract/SettingsFile.h"
#include "platform/foundation/DeviceFiles.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace docktest {

const std::vector<std::string> kPhoneApps = {kPhone, kMail, kBrowser, kMusic};

namespace {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

void DockScenario::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "dock-scenario-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so root_ is set only after it returns.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    std::filesystem::create_directories(root_ / "device");
    foundation::setDeviceRoot(root_ / "device");
}

void DockScenario::TearDown() { std::filesystem::remove_all(root_); }

void DockScenario::resetDevice() {
    std::filesystem::remove_all(root_ / "device");
    std::filesystem::create_directories(root_ / "device");
}

void DockScenario::markInstalled() {
    ASSERT_TRUE(foundation::createEmptyDeviceFile("/var/mobile/Library/OrreryFirstRun"));
}

void DockScenario::storeSettings(const foundation::PlistDict& changes) {
    // A failed ASSERT leaves only this helper; the test itself carries on with the failure
    // recorded.
    ASSERT_TRUE(contract::updateSettings(changes));
}

std::optional<foundation::PlistDict> DockScenario::storedSettings() { return contract::readSettings(); }

ScenarioRun DockScenario::run(const std::string& script, bool expectSuccess) {
    const auto scriptFile = root_ / "scenario.txt";
    // The temporary stream is closed at the end of the statement, so the script is complete on
    // disk before the simulator starts.
    std::ofstream(scriptFile) << script << "\n";
    const auto out = root_ / "out.json", err = root_ / "err.txt";
    auto quoted = [](const std::string& path) { return "'" + path + "'"; };
    const std::string command = quoted(ORRERY_SIM) + " --root " + quoted((root_ / "device").string()) +
                                " --headless --dock-library " + quoted(ORRERY_DOCK_LIBRARY) + " --script " +
                                quoted(scriptFile.string()) + " >" + quoted(out.string()) + " 2>" +
                                quoted(err.string()) + " </dev/null";
    ScenarioRun result;
    const int status = std::system(command.c_str());
    // A normal exit status is 0 to 255, so -1 cannot be mistaken for one.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.output = readFile(out);
    result.errors = readFile(err);
    if (expectSuccess) {
        EXPECT_EQ(result.exitCode, 0) << "scenario failed:\n" << script << "\nstderr:\n" << result.errors;
    }
    // Unreadable output is recorded as a failure and leaves dumps empty, which is why tests check
    // dumps.size() before indexing.
    try {
        result.dumps = parseJsonSequence(result.output);
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what() << "\noutput:\n" << result.output;
    }
    return result;
}

ScenarioRun DockScenario::runInstalled(const std::string& script) {
    // The first-run marker has to exist before the script's "boot" runs.
    markInstalled();
    return run("boot\n" + script);
}

foundation::PlistValue texts(std::vector<std::string> values) {
    foundation::PlistArray array;
    for (auto& v : values) array.emplace_back(std::move(v));
    return foundation::PlistValue(std::move(array));
}

foundation::PlistValue integers(std::vector<int> values) {
    foundation::PlistArray array;
    for (int v : values) array.emplace_back(v);
    return foundation::PlistValue(std::move(array));
}

}  // namespace docktest

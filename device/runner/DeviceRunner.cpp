#include "device/runner/DeviceRunner.h"

#include "device/RespringRequest.h"
#include "device/Supervisor.h"
#include "device/runner/RoutedLine.h"
#include "device/runner/SimulatorProcess.h"

#include <csignal>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

namespace device::runner {
namespace {

using Json = nlohmann::ordered_json;

struct Reply {
    int code = kScenarioOk;
    std::string message;
};

std::vector<std::string> simulatorArguments(const std::filesystem::path& root, const std::vector<std::string>& extra) {
    std::vector<std::string> arguments{"--root", root.string(), "--headless", "--script", "-"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return arguments;
}

// Both applications, each line done before the next is read: every line is
// followed by a "dump status" the runner keeps to itself, whose arrival says
// the line is done (the simulators run one line at a time and write nothing
// else to standard output). A whole dump, which holds the settings file, is
// asked for only where the scenario asks for one.
class Device {
public:
    explicit Device(const RunnerOptions& options)
        : options_(options), syncName_(deviceSyncName(options.deviceRoot)) {}

    Reply start() {
        std::string problem;
        home_ = SimulatorProcess::start("home", options_.springboardSim,
                                        simulatorArguments(options_.deviceRoot, options_.homeOptions), problem);
        if (home_)
            settings_ = SimulatorProcess::start("settings", options_.settingsSim,
                                                simulatorArguments(options_.deviceRoot, options_.settingsOptions),
                                                problem);
        if (!home_ || !settings_) return {kScenarioFailed, problem};
        return {};
    }

    Reply run(const RoutedLine& line, int number) {
        if (*line.role == Role::Home) {
            Json state;
            Reply reply = exchange(*home_, line.command, line.isDump, number, state);
            if (reply.code == kScenarioOk) homeRunning_ = state.value("homeScreen", false);
            return reply;
        }
        Json state;
        Reply reply = exchange(*settings_, line.command, line.isDump, number, state);
        if (reply.code != kScenarioOk) return reply;
        return homeHears(state.value("resprings", 0), number);
    }

    // Ends both; the first failure is the answer.
    Reply finish() {
        Reply reply = end(home_);
        Reply settings = end(settings_);
        return reply.code != kScenarioOk ? reply : settings;
    }

private:
    // After a line of the Settings application: a respring it asked for is
    // carried out; otherwise the home screen waits for the sync
    // notification the Settings application posts after the line, and so has
    // handled each of its posts before.
    Reply homeHears(int resprings, int number) {
        bool respringAsked = resprings > resprings_;
        resprings_ = resprings;
        if (!homeRunning_) return {};
        Json state;
        std::string wait = " " + std::to_string(options_.waitSeconds);
        if (respringAsked) {
            Reply reply = exchange(*home_, "wait-for-respring" + wait, false, number, state);
            if (reply.code == kScenarioOk) homeRunning_ = state.value("homeScreen", false);
            return reply;
        }
        if (!home_->send("wait-for " + syncName_ + wait, number)) return ended(*home_);
        Json settingsState;
        if (Reply posted = exchange(*settings_, "post " + syncName_, false, number, settingsState);
            posted.code != kScenarioOk)
            return posted;
        return exchange(*home_, "", false, number, state);
    }

    // Sends the line (none: only the status), passes its dump on and reads
    // the runner's own status.
    Reply exchange(SimulatorProcess& process, const std::string& line, bool isDump, int number, Json& state) {
        if (!line.empty() && !process.send(line, number)) return ended(process);
        if (!process.send("dump status", number)) return ended(process);
        if (isDump) {
            auto dump = process.readLine();
            if (!dump) return ended(process);
            std::cout << process.role() << ": " << withoutSyncPosts(*dump) << std::endl;
        }
        auto own = process.readLine();
        if (!own) return ended(process);
        state = Json::parse(*own, nullptr, false);
        if (!state.is_object())
            return {kScenarioFailed, process.programName() + " wrote \"" + *own + "\", not a status"};
        return {};
    }

    // The Settings application lists what it posted; the runner's own posts
    // are the runner's business.
    std::string withoutSyncPosts(const std::string& dump) const {
        Json state = Json::parse(dump, nullptr, false);
        if (!state.is_object() || !state.contains("notifications") || !state["notifications"].is_array()) return dump;
        Json kept = Json::array();
        for (auto& name : state["notifications"])
            if (name != syncName_) kept.push_back(name);
        state["notifications"] = std::move(kept);
        return state.dump();
    }

    Reply ended(SimulatorProcess& process) {
        std::string how;
        int status = process.finish(how);
        return {status == kScenarioBadInput ? kScenarioBadInput : kScenarioFailed,
                process.role() + ": " + process.programName() + " stopped: " + how};
    }

    Reply end(std::unique_ptr<SimulatorProcess>& process) {
        if (!process) return {};
        std::string how;
        int status = process->finish(how);
        Reply reply;
        if (status != kScenarioOk)
            reply = {status == kScenarioBadInput ? kScenarioBadInput : kScenarioFailed,
                     process->role() + ": " + process->programName() + " ended badly: " + how};
        process.reset();
        return reply;
    }

    const RunnerOptions& options_;
    const std::string syncName_;
    std::unique_ptr<SimulatorProcess> home_, settings_;
    bool homeRunning_ = false;
    int resprings_ = 0;  // asked by the Settings application so far
};

}  // namespace

int runDeviceScenario(std::istream& script, const RunnerOptions& options) {
    std::signal(SIGPIPE, SIG_IGN);
    Device device(options);
    if (Reply started = device.start(); started.code != kScenarioOk) {
        reportLine("orrery-device: " + started.message);
        return started.code;
    }
    std::string line;
    for (int number = 1; std::getline(script, line); ++number) {
        RoutedLine routed = routeLine(line);
        Reply reply;
        if (!routed.error.empty()) {
            reply = {kScenarioBadInput, routed.error};
        } else if (routed.role) {
            reply = device.run(routed, number);
        }
        if (reply.code != kScenarioOk) {
            device.finish();
            reportLine("orrery-device: line " + std::to_string(number) + ": " + reply.message);
            return reply.code;
        }
    }
    Reply ended = device.finish();
    if (ended.code != kScenarioOk) {
        reportLine("orrery-device: at the end of the script: " + ended.message);
        return ended.code;
    }
    return kScenarioOk;
}

}  // namespace device::runner

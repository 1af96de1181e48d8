// The workspace ("SBMainWorkspace") that hears of application processes
// starting and ending. The reports may arrive on any thread: the host's own
// steps only flip the application's running flag.
#pragma once

#include "device/springboard/Application.h"
#include "platform/runtime/Runtime.h"

#include <functional>
#include <string>

namespace springboard {

// A process of an application ("SBApplicationProcess").
class ApplicationProcess : public runtime::Object {
public:
    explicit ApplicationProcess(std::string bundleIdentifier) : bundleIdentifier_(std::move(bundleIdentifier)) {}
    const char* className() const override { return "SBApplicationProcess"; }
    const std::string& bundleIdentifier() const { return bundleIdentifier_; }

private:
    std::string bundleIdentifier_;
};

class MainWorkspace : public runtime::Object {
public:
    using Ptr = std::shared_ptr<MainWorkspace>;
    explicit MainWorkspace(std::function<ApplicationController::Ptr()> controller) : controller_(std::move(controller)) {}
    const char* className() const override { return "SBMainWorkspace"; }

    void processChanged(const runtime::Value& process, bool running) const;

private:
    std::function<ApplicationController::Ptr()> controller_;
};

void registerWorkspaceClasses();

}  // namespace springboard

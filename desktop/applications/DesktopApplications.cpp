#include "desktop/applications/DesktopApplications.h"

namespace desktop {

struct DesktopApplications::Impl {
    std::vector<DesktopApplication> applications;
    std::function<void()> changed;
};

DesktopApplications::DesktopApplications(foundation::RunLoop&) : impl_(std::make_unique<Impl>()) {}
DesktopApplications::~DesktopApplications() = default;

const std::vector<DesktopApplication>& DesktopApplications::applications() const { return impl_->applications; }

const DesktopApplication* DesktopApplications::find(const std::string& id) const {
    for (const auto& application : impl_->applications)
        if (application.id == id) return &application;
    return nullptr;
}

void DesktopApplications::onChanged(std::function<void()> handler) { impl_->changed = std::move(handler); }

bool DesktopApplications::launch(const std::string& id, std::string& error) {
    error = "no application " + id;
    return false;
}

}  // namespace desktop

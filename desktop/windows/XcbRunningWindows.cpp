#include "desktop/windows/XcbRunningWindows.h"

namespace desktop {

struct XcbRunningWindows::Impl {
    std::function<void()> changed;
};

std::unique_ptr<XcbRunningWindows> XcbRunningWindows::connect(foundation::RunLoop&, std::string& error, const char*) {
    error = "cannot open the display";
    return nullptr;
}

XcbRunningWindows::XcbRunningWindows(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
XcbRunningWindows::~XcbRunningWindows() = default;
std::vector<TopLevelWindow> XcbRunningWindows::windows() const { return {}; }
void XcbRunningWindows::activate(std::uint32_t) {}
void XcbRunningWindows::onChanged(std::function<void()> handler) { impl_->changed = std::move(handler); }

}  // namespace desktop

// Running windows on an X11 display: the window manager's _NET_CLIENT_LIST,
// followed through PropertyNotify on the root window.
#pragma once

#include "desktop/windows/RunningWindows.h"

#include <memory>
#include <string>

namespace foundation {
class RunLoop;
}

namespace desktop {

class XcbRunningWindows : public RunningWindows {
public:
    // Opens its own connection to `display` ($DISPLAY when null) and serves it
    // on `loop`. Null with a message in `error` when the display cannot be
    // opened.
    static std::unique_ptr<XcbRunningWindows> connect(foundation::RunLoop& loop, std::string& error,
                                                      const char* display = nullptr);
    ~XcbRunningWindows() override;

    std::vector<TopLevelWindow> windows() const override;
    void activate(std::uint32_t window) override;
    void onChanged(std::function<void()> handler) override;

    struct Impl;
    explicit XcbRunningWindows(std::unique_ptr<Impl> impl);

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace desktop

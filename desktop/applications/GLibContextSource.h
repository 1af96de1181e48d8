// Serves a GLib main context from the process's run loop: its file
// descriptors become the loop's fd sources and its timeouts a timer fd, so
// GLib's sources dispatch on the loop's thread without a thread or polling.
#pragma once

#include "platform/foundation/RunLoop.h"

#include <glib.h>

#include <vector>

namespace desktop {

class GLibContextSource {
public:
    // Acquires `context` for the loop's thread for as long as this lives.
    GLibContextSource(foundation::RunLoop& loop, GMainContext* context);
    ~GLibContextSource();
    GLibContextSource(const GLibContextSource&) = delete;
    GLibContextSource& operator=(const GLibContextSource&) = delete;

private:
    void iterate();
    void watch();
    void unwatch();

    foundation::RunLoop& loop_;
    GMainContext* context_;
    int timerFd_ = -1;
    int priority_ = 0;
    bool prepared_ = false;
    bool iterating_ = false;
    unsigned generation_ = 0;  // which query the registered fds belong to
    std::vector<GPollFD> fds_;
    std::vector<foundation::RunLoop::SourceId> sources_;
    foundation::RunLoop::SourceId timerSource_ = 0;
};

}  // namespace desktop

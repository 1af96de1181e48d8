#include "desktop/applications/GLibContextSource.h"

#include <cstdint>

#include <poll.h>

#include <sys/timerfd.h>
#include <unistd.h>

namespace desktop {

GLibContextSource::GLibContextSource(foundation::RunLoop& loop, GMainContext* context)
    : loop_(loop), context_(g_main_context_ref(context)) {
    g_main_context_acquire(context_);
    timerFd_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (timerFd_ >= 0) {
        timerSource_ = loop_.addFdSource(timerFd_, POLLIN, [this](short) {
            std::uint64_t expirations;
            [[maybe_unused]] auto got = read(timerFd_, &expirations, sizeof expirations);
            iterate();
        });
    }
    watch();
}

GLibContextSource::~GLibContextSource() {
    unwatch();
    if (timerSource_) loop_.removeFdSource(timerSource_);
    if (timerFd_ >= 0) close(timerFd_);
    g_main_context_release(context_);
    g_main_context_unref(context_);
}

// One GLib iteration split around the loop's poll: check and dispatch what
// the last query waited for, then prepare and query the next one.
void GLibContextSource::iterate() {
    if (iterating_) return;  // a dispatched callback turned the loop
    iterating_ = true;
    if (prepared_ && g_main_context_check(context_, priority_, fds_.data(), int(fds_.size())))
        g_main_context_dispatch(context_);
    prepared_ = false;
    watch();
    iterating_ = false;
}

void GLibContextSource::watch() {
    unwatch();
    bool ready = g_main_context_prepare(context_, &priority_);
    int timeoutMs = -1;
    fds_.resize(4);
    int needed;
    while ((needed = g_main_context_query(context_, priority_, &timeoutMs, fds_.data(), int(fds_.size()))) >
           int(fds_.size()))
        fds_.resize(std::size_t(needed));
    fds_.resize(std::size_t(needed));
    prepared_ = true;
    unsigned generation = ++generation_;
    for (std::size_t k = 0; k < fds_.size(); ++k) {
        fds_[k].revents = 0;
        sources_.push_back(loop_.addFdSource(fds_[k].fd, short(fds_[k].events), [this, k, generation](short revents) {
            if (generation != generation_) return;  // an earlier fd of this turn already iterated
            fds_[k].revents = revents;
            iterate();
        }));
    }
    if (ready) timeoutMs = 0;
    if (timerFd_ >= 0) {
        // A due source fires the timer at once (1 ns: zero would disarm it).
        itimerspec when{};
        if (timeoutMs >= 0) {
            when.it_value.tv_sec = timeoutMs / 1000;
            when.it_value.tv_nsec = timeoutMs % 1000 * 1000000L + 1;
        }
        timerfd_settime(timerFd_, 0, &when, nullptr);
    }
}

void GLibContextSource::unwatch() {
    for (auto id : sources_) loop_.removeFdSource(id);
    sources_.clear();
}

}  // namespace desktop

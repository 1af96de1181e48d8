/*
 * Announces application launches over X through libsn and ends each announcement later. The X
 * connection is opened by the first begin() and kept; events arriving on it are read off and
 * dropped from the run loop. Each launch becomes a launcher context stored under its startup ID,
 * which either end() or a 15-second timer hands to finish(). Without a usable display begin()
 * returns an empty ID, and end() with an unknown ID does nothing, so callers need no special case.
 */
#include "desktop/applications/StartupNotification.h"

#define SN_API_NOT_YET_FROZEN
#include <libsn/sn-launcher.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <map>

#include <poll.h>

namespace desktop {

namespace {

// Applications that never report their start stop the feedback after this.
constexpr double kSequenceTimeoutSeconds = 15.0;

}  // namespace

struct StartupNotification::Impl {
    foundation::RunLoop& loop;
    xcb_connection_t* connection = nullptr;
    SnDisplay* display = nullptr;
    int screen = 0;
    bool failed = false;  // no display, or it went away: launches go on without
    foundation::RunLoop::SourceId source = 0;
    // Holds one reference to each context under its startup ID; finish() and disconnect() give it
    // back as they remove the entry.
    std::map<std::string, SnLauncherContext*> sequences;
    // Timers keep a weak pointer to this, so one that fires after the Impl is gone leaves the
    // dangling pointer alone.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    explicit Impl(foundation::RunLoop& runLoop) : loop(runLoop) {}

    ~Impl() {
        for (auto& [id, context] : sequences) sn_launcher_context_complete(context);
        if (connection) xcb_flush(connection);
        disconnect();
    }

    // Opened at the first launch: a process without a display launches too.
    bool connect() {
        if (display) return true;
        if (failed) return false;
        const char* name = std::getenv("DISPLAY");
        // An unset or empty DISPLAY is remembered, so later launches do not try again.
        failed = !name || !*name;
        if (failed) return false;
        connection = xcb_connect(name, &screen);
        if (xcb_connection_has_error(connection)) {
            disconnect();
            return false;
        }
        display = sn_xcb_display_new(connection, nullptr, nullptr);
        // Nothing is asked of the server, but what it sends must be read.
        source = loop.addFdSource(xcb_get_file_descriptor(connection), POLLIN, [this](short) { drain(); });
        return true;
    }

    void drain() {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) free(event);
        // xcb_poll_for_event returns null both for an empty queue and for a broken connection, so
        // the error has to be asked for separately.
        if (xcb_connection_has_error(connection)) disconnect();
    }

    // Sequences hold the display, whose connection is about to go.
    void disconnect() {
        for (auto& [id, context] : sequences) sn_launcher_context_unref(context);
        sequences.clear();
        if (source) loop.removeFdSource(source);
        source = 0;
        if (display) sn_display_unref(display);
        display = nullptr;
        // Asked before xcb_disconnect frees the connection. A broken connection thus bars later
        // attempts, while an ordinary teardown leaves the flag alone.
        if (connection && xcb_connection_has_error(connection)) failed = true;
        if (connection) xcb_disconnect(connection);
        connection = nullptr;
    }

    void finish(const std::string& id) {
        auto it = sequences.find(id);
        // The timer still fires after end() or a lost connection has removed the sequence; it then
        // finds no entry here.
        if (it == sequences.end()) return;
        sn_launcher_context_complete(it->second);
        sn_launcher_context_unref(it->second);
        sequences.erase(it);
        if (connection) xcb_flush(connection);
    }
};

StartupNotification::StartupNotification(foundation::RunLoop& loop) : impl_(std::make_unique<Impl>(loop)) {}
StartupNotification::~StartupNotification() = default;

std::string StartupNotification::begin(const std::string& name, const std::string& binary, const std::string& icon) {
    if (!impl_->connect()) return {};
    SnLauncherContext* context = sn_launcher_context_new(impl_->display, impl_->screen);
    sn_launcher_context_set_name(context, name.c_str());
    sn_launcher_context_set_description(context, ("Starting " + name).c_str());
    sn_launcher_context_set_binary_name(context, binary.c_str());
    if (!icon.empty()) sn_launcher_context_set_icon_name(context, icon.c_str());
    sn_launcher_context_initiate(context, "orrery-desktop", binary.c_str(), XCB_CURRENT_TIME);
    // XCB buffers requests, so without the flush the announcement could reach the server after the
    // application has started.
    xcb_flush(impl_->connection);
    std::string id = sn_launcher_context_get_startup_id(context);
    impl_->sequences[id] = context;
    impl_->loop.scheduleTimer(kSequenceTimeoutSeconds, false, [impl = impl_.get(), alive = std::weak_ptr(impl_->alive), id] {
        if (alive.lock()) impl->finish(id);
    });
    return id;
}

void StartupNotification::end(const std::string& id) { impl_->finish(id); }

}  // namespace desktop

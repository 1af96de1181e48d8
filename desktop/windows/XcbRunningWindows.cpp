#include "desktop/windows/XcbRunningWindows.h"

#include "platform/foundation/RunLoop.h"

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>
#include <xcb/xcb_icccm.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>

#include <poll.h>
#include <unistd.h>

namespace desktop {

namespace {

bool contains(const xcb_atom_t* atoms, std::uint32_t count, xcb_atom_t wanted) {
    return std::find(atoms, atoms + count, wanted) != atoms + count;
}

}  // namespace

struct XcbRunningWindows::Impl {
    foundation::RunLoop& loop;
    xcb_connection_t* connection = nullptr;
    xcb_ewmh_connection_t ewmh{};
    bool ewmhReady = false;
    int screen = 0;
    xcb_window_t root = XCB_NONE;
    foundation::RunLoop::SourceId source = 0;
    // Every listed client, with what was learnt of it when it appeared;
    // null for those that are not application windows.
    std::map<xcb_window_t, std::optional<TopLevelWindow>> known;
    std::vector<TopLevelWindow> windows;
    std::function<void()> changed;

    explicit Impl(foundation::RunLoop& runLoop) : loop(runLoop) {}

    ~Impl() {
        if (source) loop.removeFdSource(source);
        if (ewmhReady) xcb_ewmh_connection_wipe(&ewmh);
        if (connection) xcb_disconnect(connection);
    }

    bool open(const char* display, std::string& error) {
        connection = xcb_connect(display, &screen);
        if (xcb_connection_has_error(connection)) {
            const char* name = display ? display : std::getenv("DISPLAY");
            error = std::string("cannot open the X display \"") + (name ? name : "") + "\"";
            return false;
        }
        ewmhReady = xcb_ewmh_init_atoms_replies(&ewmh, xcb_ewmh_init_atoms(connection, &ewmh), nullptr);
        if (!ewmhReady) {
            error = "the X display does not answer";
            return false;
        }
        root = ewmh.screens[screen]->root;
        std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
        source = loop.addFdSource(xcb_get_file_descriptor(connection), POLLIN, [this](short) { drain(); });
        refresh();
        // The round trips of refresh() may have queued events the fd will not announce again.
        drain();
        return true;
    }

    void drain() {
        bool listChanged = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const int type = event->response_type & 0x7f;
            if (type == XCB_PROPERTY_NOTIFY) {
                auto* property = reinterpret_cast<xcb_property_notify_event_t*>(event);
                listChanged |= property->window == root && property->atom == ewmh._NET_CLIENT_LIST;
            } else if (type == XCB_DESTROY_NOTIFY) {
                // The server hands a gone client's window ids to the next
                // client: a window of the same id is another window.
                auto* destroyed = reinterpret_cast<xcb_destroy_notify_event_t*>(event);
                listChanged |= known.erase(destroyed->window) > 0;
            }
            free(event);
        }
        if (xcb_connection_has_error(connection)) {
            lose();
            return;
        }
        if (listChanged) {
            refresh();
            drain();
        }
    }

    // The display went away: no windows any more, and nothing to serve.
    void lose() {
        loop.removeFdSource(source);
        source = 0;
        known.clear();
        publish({});
    }

    void refresh() {
        xcb_ewmh_get_windows_reply_t list{};
        std::vector<xcb_window_t> clients;
        if (xcb_ewmh_get_client_list_reply(&ewmh, xcb_ewmh_get_client_list(&ewmh, screen), &list, nullptr)) {
            clients.assign(list.windows, list.windows + list.windows_len);
            xcb_ewmh_get_windows_reply_wipe(&list);
        }
        std::map<xcb_window_t, std::optional<TopLevelWindow>> now;
        std::vector<TopLevelWindow> listed;
        for (xcb_window_t window : clients) {
            auto it = known.find(window);
            if (it != known.end()) {
                now.insert(*it);
            } else if (auto described = describe(window)) {
                // A window gone while it was asked about is not kept: its id
                // may come back as another client's window.
                now.emplace(window, *described);
            }
            if (auto found = now.find(window); found != now.end() && found->second) listed.push_back(*found->second);
        }
        known = std::move(now);
        publish(std::move(listed));
    }

    void publish(std::vector<TopLevelWindow> listed) {
        auto same = [](const TopLevelWindow& a, const TopLevelWindow& b) { return a.id == b.id; };
        if (std::equal(listed.begin(), listed.end(), windows.begin(), windows.end(), same)) return;
        windows = std::move(listed);
        if (changed) changed();
    }

    // The window as an application window, or null for docks, desktops,
    // windows that keep out of task lists and ours; nothing for a window
    // already gone.
    std::optional<std::optional<TopLevelWindow>> describe(xcb_window_t window) {
        // Its destruction is heard (first, so that it cannot slip between).
        const std::uint32_t structure = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &structure);
        auto classCookie = xcb_icccm_get_wm_class(connection, window);
        auto pidCookie = xcb_ewmh_get_wm_pid(&ewmh, window);
        auto typeCookie = xcb_ewmh_get_wm_window_type(&ewmh, window);
        auto stateCookie = xcb_ewmh_get_wm_state(&ewmh, window);

        TopLevelWindow described;
        described.id = window;
        xcb_icccm_get_wm_class_reply_t wmClass{};
        xcb_generic_error_t* gone = nullptr;
        if (xcb_icccm_get_wm_class_reply(connection, classCookie, &wmClass, &gone)) {
            described.wmInstance = wmClass.instance_name ? wmClass.instance_name : "";
            described.wmClass = wmClass.class_name ? wmClass.class_name : "";
            xcb_icccm_get_wm_class_reply_wipe(&wmClass);
        }
        std::uint32_t pid = 0;
        if (xcb_ewmh_get_wm_pid_reply(&ewmh, pidCookie, &pid, nullptr)) described.pid = int(pid);

        bool shown = true;
        xcb_ewmh_get_atoms_reply_t atoms{};
        if (xcb_ewmh_get_wm_window_type_reply(&ewmh, typeCookie, &atoms, nullptr)) {
            shown = !contains(atoms.atoms, atoms.atoms_len, ewmh._NET_WM_WINDOW_TYPE_DOCK) &&
                    !contains(atoms.atoms, atoms.atoms_len, ewmh._NET_WM_WINDOW_TYPE_DESKTOP);
            xcb_ewmh_get_atoms_reply_wipe(&atoms);
        }
        if (xcb_ewmh_get_wm_state_reply(&ewmh, stateCookie, &atoms, nullptr)) {
            shown &= !contains(atoms.atoms, atoms.atoms_len, ewmh._NET_WM_STATE_SKIP_TASKBAR);
            xcb_ewmh_get_atoms_reply_wipe(&atoms);
        }
        const bool wasGone = gone != nullptr;
        free(gone);
        if (wasGone) return std::nullopt;
        if (!shown || (described.pid != 0 && described.pid == getpid())) return std::optional<TopLevelWindow>();
        return std::optional<TopLevelWindow>(described);
    }
};

std::unique_ptr<XcbRunningWindows> XcbRunningWindows::connect(foundation::RunLoop& loop, std::string& error,
                                                              const char* display) {
    auto impl = std::make_unique<Impl>(loop);
    if (!impl->open(display, error)) return nullptr;
    return std::make_unique<XcbRunningWindows>(std::move(impl));
}

XcbRunningWindows::XcbRunningWindows(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
XcbRunningWindows::~XcbRunningWindows() = default;

std::vector<TopLevelWindow> XcbRunningWindows::windows() const { return impl_->windows; }

void XcbRunningWindows::activate(std::uint32_t window) {
    if (!impl_->source) return;
    xcb_ewmh_request_change_active_window(&impl_->ewmh, impl_->screen, window, XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER,
                                          XCB_CURRENT_TIME, XCB_NONE);
    xcb_flush(impl_->connection);
}

void XcbRunningWindows::onChanged(std::function<void()> handler) { impl_->changed = std::move(handler); }

}  // namespace desktop

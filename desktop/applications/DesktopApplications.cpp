/*
 * Keeps a list of the installed desktop applications that should be shown, sorted by id, and
 * starts them through GIO. The list is read once at construction and again whenever GIO's monitor
 * reports a change, which arrives through a private GLib context attached to the caller's run
 * loop. Lookups search that list, and a launch goes from the id to the listed entry, then to a
 * freshly loaded desktop entry. Failures to launch come back as false with a sentence in the error
 * text.
 */
#include "desktop/applications/DesktopApplications.h"

#include "desktop/applications/GLibContextSource.h"
#include "desktop/applications/StartupNotification.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <algorithm>
#include <optional>

namespace desktop {

namespace {

// Takes over a string GLib allocated: copies it, then frees it, so the caller must not use the
// pointer again. Null gives an empty string.
std::string owned(char* text) {
    std::string value = text ? text : "";
    g_free(text);
    return value;
}

std::string withoutSuffix(std::string text, std::string_view suffix) {
    if (text.ends_with(suffix)) text.resize(text.size() - suffix.size());
    return text;
}

// The Icon key names a theme icon or an absolute file; a theme name written
// with an image extension means the name without it.
std::string iconOf(GDesktopAppInfo* info) {
    // This getter returns a new allocation, unlike the borrowed strings read in shownApplication,
    // so it goes through owned.
    std::string icon = owned(g_desktop_app_info_get_string(info, "Icon"));
    if (icon.empty() || icon.front() == '/') return icon;
    // "editor.png" becomes "editor", while "/opt/editor.png" has already returned unchanged. At
    // most one extension is removed.
    for (std::string_view extension : {".png", ".svg", ".xpm"})
        if (icon.ends_with(extension)) return withoutSuffix(icon, extension);
    return icon;
}

// Gives nothing for entries that are hidden or lack an id or a program. All texts are copied,
// because the list frees its GAppInfo objects right after this.
std::optional<DesktopApplication> shownApplication(GAppInfo* info) {
    if (!G_IS_DESKTOP_APP_INFO(info) || !g_app_info_should_show(info)) return std::nullopt;
    const char* id = g_app_info_get_id(info);
    const char* executable = g_app_info_get_executable(info);
    if (!id || !executable || !*executable) return std::nullopt;
    auto* desktop = G_DESKTOP_APP_INFO(info);
    const char* wmClass = g_desktop_app_info_get_startup_wm_class(desktop);
    const char* file = g_desktop_app_info_get_filename(desktop);
    const char* name = g_app_info_get_name(info);
    return DesktopApplication{withoutSuffix(id, ".desktop"), name ? name : "", iconOf(desktop),
                              wmClass ? wmClass : "", executable, file ? file : ""};
}

std::vector<DesktopApplication> listApplications() {
    std::vector<DesktopApplication> applications;
    GList* all = g_app_info_get_all();
    for (GList* item = all; item; item = item->next)
        if (auto application = shownApplication(G_APP_INFO(item->data))) applications.push_back(std::move(*application));
    g_list_free_full(all, g_object_unref);
    // find does a binary search with the same comparison, so the order must stay by id, taken
    // after ".desktop" was removed.
    std::sort(applications.begin(), applications.end(),
              [](const auto& a, const auto& b) { return a.id < b.id; });
    return applications;
}

}  // namespace

struct DesktopApplications::Impl {
    GMainContext* context = g_main_context_new();
    std::unique_ptr<GLibContextSource> source;
    GAppInfoMonitor* monitor = nullptr;
    gulong changedHandler = 0;
    StartupNotification startup;
    std::vector<DesktopApplication> applications;
    std::function<void()> changed;

    explicit Impl(foundation::RunLoop& loop) : startup(loop) {
        source = std::make_unique<GLibContextSource>(loop, context);
        // The monitor reports on the context that is the thread's default
        // when it is made.
        g_main_context_push_thread_default(context);
        monitor = g_app_info_monitor_get();
        g_main_context_pop_thread_default(context);
        // Connected before the first read, so a change in between is not missed. The handler holds
        // a bare pointer to this object, which the destructor must disconnect.
        changedHandler = g_signal_connect(monitor, "changed", G_CALLBACK(&Impl::onMonitorChanged), this);
        applications = listApplications();
    }

    ~Impl() {
        // GLib may keep the monitor alive after our reference is dropped, so the handler goes
        // first. The source is destroyed while its context still exists.
        g_signal_handler_disconnect(monitor, changedHandler);
        g_object_unref(monitor);
        source.reset();
        g_main_context_unref(context);
    }

    // The monitor says "changed" once until the list is read again.
    static void onMonitorChanged(GAppInfoMonitor*, gpointer self) {
        auto* impl = static_cast<Impl*>(self);
        // Reading the list again also rearms the monitor. It comes before the callback, so the
        // callback sees the new list; pointers from an earlier find are invalid from here on.
        impl->applications = listApplications();
        if (impl->changed) impl->changed();
    }

    bool launch(const DesktopApplication& application, std::string& error) {
        // GIO starts a helper that reports success even when the program is missing.
        std::string program = owned(g_find_program_in_path(application.executable.c_str()));
        if (program.empty()) {
            error = "cannot start \"" + application.name + "\": its program \"" + application.executable +
                    "\" is not installed";
            return false;
        }
        // Puts back the suffix removed for the list: id "editor" loads "editor.desktop". The
        // result is null if the entry vanished since the last read.
        GDesktopAppInfo* info = g_desktop_app_info_new((application.id + ".desktop").c_str());
        if (!info) {
            error = "the desktop entry of \"" + application.id + "\" is gone";
            return false;
        }
        bool launched = launch(info, application, error);
        g_object_unref(info);
        return launched;
    }

    bool launch(GDesktopAppInfo* info, const DesktopApplication& application, std::string& error) {
        GAppLaunchContext* launchContext = g_app_launch_context_new();
        // Our own start's ID is not the child's.
        g_app_launch_context_unsetenv(launchContext, "DESKTOP_STARTUP_ID");
        std::string startupId;
        // Only entries that ask for startup notification get an id; for the others the child
        // starts without DESKTOP_STARTUP_ID.
        if (g_desktop_app_info_get_boolean(info, "StartupNotify"))
            startupId = startup.begin(application.name, application.executable, application.icon);
        if (!startupId.empty()) g_app_launch_context_setenv(launchContext, "DESKTOP_STARTUP_ID", startupId.c_str());
        GError* failure = nullptr;
        bool launched = g_app_info_launch(G_APP_INFO(info), nullptr, launchContext, &failure);
        if (!launched) {
            error = "cannot start \"" + application.name + "\": " + (failure ? failure->message : "unknown error");
            // No program will appear to complete the notification, so it is ended here.
            startup.end(startupId);
        }
        if (failure) g_error_free(failure);
        g_object_unref(launchContext);
        return launched;
    }
};

DesktopApplications::DesktopApplications(foundation::RunLoop& loop) : impl_(std::make_unique<Impl>(loop)) {}
DesktopApplications::~DesktopApplications() = default;

const std::vector<DesktopApplication>& DesktopApplications::applications() const { return impl_->applications; }

const DesktopApplication* DesktopApplications::find(const std::string& id) const {
    auto it = std::lower_bound(impl_->applications.begin(), impl_->applications.end(), id,
                               [](const DesktopApplication& a, const std::string& key) { return a.id < key; });
    // lower_bound gives the first id not less than the key, which may be a different one, hence
    // the equality check. The pointer refers into the list and lasts only until the next reread.
    return it != impl_->applications.end() && it->id == id ? &*it : nullptr;
}

void DesktopApplications::onChanged(std::function<void()> handler) { impl_->changed = std::move(handler); }

bool DesktopApplications::launch(const std::string& id, std::string& error) {
    const DesktopApplication* application = find(id);
    if (!application) {
        error = "no application \"" + id + "\" is installed";
        return false;
    }
    return impl_->launch(*application, error);
}

}  // namespace desktop

/*
 * Keeps one badge per application from the Update signals on the user's session bus and reports
 * changes of what is visible. A signal is parsed whole into an Update, then apply() merges it into
 * the badge map and calls the handler if the visible count differs. Badges belong to the bus
 * connection that sent them: when it leaves, or the bus itself is lost, they are dropped and the
 * visible ones are reported as null. The bus callbacks get the Impl as a raw pointer, so its slots
 * must go before it does.
 */
#include "desktop/badges/LauncherEntryBadges.h"

#include "platform/foundation/BusOnRunLoop.h"
#include "platform/foundation/RunLoop.h"

#include <systemd/sd-bus.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <vector>

namespace desktop {

namespace {

constexpr const char* kInterface = "com.canonical.Unity.LauncherEntry";
// Senders announce badges only while a dock owns this name.
constexpr const char* kDockName = "com.canonical.Unity";
constexpr std::string_view kUriPrefix = "application://";
constexpr std::string_view kUriSuffix = ".desktop";

// Count and visibility are kept apart because a sender may change one without the other: hiding a
// count of 3 and showing it again brings back the 3.
struct Badge {
    std::string sender;
    std::optional<std::int64_t> count;
    bool countVisible = false;

    std::optional<std::int64_t> visible() const { return countVisible ? count : std::nullopt; }
};

// What one Update signal says; keys it leaves out keep their values.
struct Update {
    std::string id;
    std::optional<std::int64_t> count;
    std::optional<bool> countVisible;
};

std::optional<std::string> applicationId(std::string_view uri) {
    if (!uri.starts_with(kUriPrefix) || !uri.ends_with(kUriSuffix)) return std::nullopt;
    uri.remove_prefix(kUriPrefix.size());
    uri.remove_suffix(kUriSuffix.size());
    if (uri.empty()) return std::nullopt;
    return std::string(uri);
}

// The count as any integer type senders use.
std::optional<std::int64_t> readCount(sd_bus_message* message, const char* type) {
    std::optional<std::int64_t> count;
    if (sd_bus_message_enter_container(message, 'v', type) < 0) return std::nullopt;
    if (std::strcmp(type, "x") == 0) {
        std::int64_t value;
        if (sd_bus_message_read_basic(message, 'x', &value) > 0) count = value;
    } else if (std::strcmp(type, "i") == 0) {
        std::int32_t value;
        if (sd_bus_message_read_basic(message, 'i', &value) > 0) count = value;
    } else {
        // Read as unsigned and then widened, so values above 2147483647 stay positive.
        std::uint32_t value;
        if (sd_bus_message_read_basic(message, 'u', &value) > 0) count = value;
    }
    sd_bus_message_exit_container(message);
    return count;
}

std::optional<bool> readFlag(sd_bus_message* message) {
    // sd-bus stores a boolean into an int, so a C++ bool here would be overrun.
    int value = 0;
    if (sd_bus_message_enter_container(message, 'v', "b") < 0) return std::nullopt;
    bool read = sd_bus_message_read_basic(message, 'b', &value) > 0;
    sd_bus_message_exit_container(message);
    return read ? std::optional(value != 0) : std::nullopt;
}

// Reads one property of the dictionary; false when the message is broken.
bool readProperty(sd_bus_message* message, Update& update) {
    // The key and the contents string point into the message; they are valid while it lives and
    // are not freed here.
    const char* key = nullptr;
    if (sd_bus_message_read_basic(message, 's', &key) < 0) return false;
    char type = 0;
    const char* contents = nullptr;
    // Peeking leaves the read position in place, so the variant can still be entered by its type
    // or skipped whole.
    if (sd_bus_message_peek_type(message, &type, &contents) < 0 || type != 'v' || !contents) return false;
    std::string_view name = key, inner = contents;
    // A known key with another value type falls through to the skip, like an unknown key, and the
    // rest of the dictionary is still read.
    if (name == "count" && (inner == "x" || inner == "i" || inner == "u"))
        update.count = readCount(message, contents);
    else if (name == "count-visible" && inner == "b")
        update.countVisible = readFlag(message);
    else
        return sd_bus_message_skip(message, "v") >= 0;
    return true;
}

std::optional<Update> readUpdate(sd_bus_message* message) {
    // The whole signature is checked first, so the reads below meet the types they ask for.
    if (!sd_bus_message_has_signature(message, "sa{sv}")) return std::nullopt;
    const char* uri = nullptr;
    if (sd_bus_message_read_basic(message, 's', &uri) < 0) return std::nullopt;
    auto id = applicationId(uri);
    if (!id) return std::nullopt;
    Update update{*id, {}, {}};
    if (sd_bus_message_enter_container(message, 'a', "{sv}") < 0) return std::nullopt;
    // Returns 0 at the end of the array, which ends the loop. A broken property gives up the whole
    // update, so apply() never sees half of one.
    while (sd_bus_message_enter_container(message, 'e', "sv") > 0) {
        if (!readProperty(message, update)) return std::nullopt;
        sd_bus_message_exit_container(message);
    }
    return update;
}

}  // namespace

struct LauncherEntryBadges::Impl {
    foundation::RunLoop& loop;
    sd_bus* bus = nullptr;
    sd_bus_slot* updates = nullptr;
    sd_bus_slot* departures = nullptr;
    std::optional<foundation::BusOnRunLoop> served;
    std::map<std::string, Badge> badges;
    BadgeHandler handler;

    explicit Impl(foundation::RunLoop& runLoop) : loop(runLoop) {}

    ~Impl() {
        // The run loop's hold on the bus ends first, then the subscriptions, then the bus.
        // Unreferencing a null slot is allowed, so this also cleans up after an open() that failed
        // midway.
        served.reset();
        sd_bus_slot_unref(updates);
        sd_bus_slot_unref(departures);
        if (bus) sd_bus_flush_close_unref(bus);
    }

    bool open(std::string& error) {
        int r = sd_bus_open_user(&bus);
        if (r < 0) {
            error = std::string("no session bus: ") + std::strerror(-r);
            return false;
        }
        // The null sender and path match any connection and any object. Keeping the slot ties the
        // subscription to its lifetime.
        r = sd_bus_match_signal(bus, &updates, nullptr, nullptr, kInterface, "Update", &Impl::onUpdate, this);
        if (r >= 0)
            r = sd_bus_match_signal(bus, &departures, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                    "org.freedesktop.DBus", "NameOwnerChanged", &Impl::onOwnerChanged, this);
        if (r < 0) {
            error = std::string("cannot subscribe on the session bus: ") + std::strerror(-r);
            return false;
        }
        // Another dock may hold the name; its senders still reach us.
        sd_bus_request_name(bus, kDockName, 0);
        // Asked for after both matches are in place, so announcements prompted by the name's
        // appearance are not missed. Flags of 0 neither queue for a name in use nor take it from
        // its owner.
        served.emplace(loop, bus, [this](int) { lose(); });
        served->process();
        return true;
    }

    // The bus went away: no sender can keep a badge.
    void lose() {
        dropBadges([](const Badge&) { return true; });
    }

    template <typename Which>
    void dropBadges(Which which) {
        // The IDs are gathered first and told after the loop, so a handler that calls
        // visibleCount() finds the badges gone and cannot disturb the iteration.
        std::vector<std::string> cleared;
        for (auto it = badges.begin(); it != badges.end();) {
            if (!which(it->second)) {
                ++it;
                continue;
            }
            // A badge that was hidden or had no count showed nothing, so its removal is not
            // reported.
            if (it->second.visible()) cleared.push_back(it->first);
            it = badges.erase(it);
        }
        for (const auto& id : cleared) tell(id, std::nullopt);
    }

    void tell(const std::string& id, std::optional<std::int64_t> count) {
        if (handler) handler(id, count);
    }

    void apply(const Update& update, const char* sender) {
        // Creates an empty, hidden badge on the first announcement. The visible count is taken
        // before a change of sender resets the badge, so the comparison at the end covers the
        // reset too. Example: one sender shows 3 and another sends count 3 without count-visible;
        // the fresh badge is hidden, so the handler hears null.
        Badge& badge = badges[update.id];
        auto before = badge.visible();
        std::string from = sender ? sender : "";
        // Another sender's announcement starts afresh.
        if (badge.sender != from) badge = Badge{from, {}, false};
        if (update.count) badge.count = update.count;
        if (update.countVisible) badge.countVisible = *update.countVisible;
        // Repeated announcements and changes to a hidden count stay silent.
        if (badge.visible() != before) tell(update.id, badge.visible());
    }

    static int onUpdate(sd_bus_message* message, void* self, sd_bus_error*) {
        if (auto update = readUpdate(message)) static_cast<Impl*>(self)->apply(*update, sd_bus_message_get_sender(message));
        return 0;
    }

    static int onOwnerChanged(sd_bus_message* message, void* self, sd_bus_error*) {
        const char *name = nullptr, *oldOwner = nullptr, *newOwner = nullptr;
        if (sd_bus_message_read(message, "sss", &name, &oldOwner, &newOwner) < 0) return 0;
        // Unique connection names start with a colon, and an empty new owner means the name is
        // gone. Badges are stored under the sender's unique name, so a well-known name changing
        // hands does not matter here.
        if (name[0] != ':' || newOwner[0] != '\0') return 0;  // only a connection that left
        std::string gone = name;
        static_cast<Impl*>(self)->dropBadges([&](const Badge& badge) { return badge.sender == gone; });
        return 0;
    }
};

std::unique_ptr<LauncherEntryBadges> LauncherEntryBadges::connect(foundation::RunLoop& loop, std::string& error) {
    auto impl = std::make_unique<Impl>(loop);
    // On failure the Impl is destroyed here and releases whatever open() had acquired.
    if (!impl->open(error)) return nullptr;
    return std::make_unique<LauncherEntryBadges>(std::move(impl));
}

LauncherEntryBadges::LauncherEntryBadges(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
LauncherEntryBadges::~LauncherEntryBadges() = default;

void LauncherEntryBadges::onBadge(BadgeHandler handler) { impl_->handler = std::move(handler); }

std::optional<std::int64_t> LauncherEntryBadges::visibleCount(const std::string& id) const {
    auto it = impl_->badges.find(id);
    return it != impl_->badges.end() ? it->second.visible() : std::nullopt;
}

}  // namespace desktop

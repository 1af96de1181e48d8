/*
 * Runs a LauncherEntryBadges against a real session bus and checks which announced counts become
 * visible badges. A Sender plays the announcing application on a connection of its own, while the
 * fixture holds the object under test and records the reported changes in seen. Signals arrive
 * asynchronously, so a case sends, then pumps the run loop through sync or a condition of its own,
 * and then asserts. Cases on the fixture begin with ON_PRIVATE_BUS, because SetUp leaves badges
 * null when the process is not on the test bus.
 */
#include "desktop/badges/LauncherEntryBadges.h"
#include "platform/foundation/RunLoop.h"
#include "tests/desktop/support/ChildProcess.h"
#include "tests/support/PrivateBus.h"
#include "tests/desktop/support/PumpUntil.h"
#include "tests/desktop/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <systemd/sd-bus.h>

#include <chrono>
#include <variant>
#include <vector>

using desktop::LauncherEntryBadges;
using testsupport::onSessionBus;
using testsupport::rerunOnPrivateBus;
using foundation::RunLoop;

using desktop_test::pumpUntil;

namespace {

using Value = std::variant<std::int64_t, std::int32_t, std::uint32_t, bool, double, std::string>;
// One entry of the a{sv} dictionary. The alternative held by value decides the D-Bus type on the
// wire, so integer literals in the cases are cast explicitly: the same count may travel as x, i or
// u.
struct Property {
    const char* key;
    Value value;
};

// An application on its own bus connection, announcing badges.
class Sender {
public:
    // A failed open leaves bus_ null, and connected() reports exactly that.
    Sender() { sd_bus_open_user(&bus_); }
    ~Sender() { leave(); }
    bool connected() const { return bus_ != nullptr; }

    // Sends one Update signal. With a signature other than "sa{sv}" the properties are dropped and
    // the body ends after the URI, which gives the receiver a message of the wrong type.
    void update(const std::string& uri, const std::vector<Property>& properties, const char* signature = "sa{sv}") {
        sd_bus_message* message = nullptr;
        sd_bus_message_new_signal(bus_, &message, "/com/example/launcher", "com.canonical.Unity.LauncherEntry", "Update");
        sd_bus_message_append(message, "s", uri.c_str());
        if (std::string(signature) == "sa{sv}") {
            // The array is opened once and a dict entry once per property; each container has to
            // be closed again before the message can be sent.
            sd_bus_message_open_container(message, 'a', "{sv}");
            for (const auto& property : properties) {
                sd_bus_message_open_container(message, 'e', "sv");
                sd_bus_message_append(message, "s", property.key);
                append(message, property.value);
                sd_bus_message_close_container(message);
            }
            sd_bus_message_close_container(message);
        }
        sd_bus_send(bus_, message, nullptr);
        // Drops this function's reference; the bus holds its own for as long as the message is
        // queued.
        sd_bus_message_unref(message);
        // Blocks until the queue is written out, so the signal is on its way when update returns,
        // without this connection needing an event loop.
        sd_bus_flush(bus_);
    }

    // Disconnects, which makes the bus drop this sender's unique name. Clearing bus_ lets the
    // destructor call this again after an explicit leave without closing twice.
    void leave() {
        if (bus_) sd_bus_flush_close_unref(bus_);
        bus_ = nullptr;
    }

private:
    static void append(sd_bus_message* message, const Value& value) {
        // The if constexpr branches discard the calls that do not fit T; a plain if would not
        // compile, since v.c_str() does not exist for the numbers.
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::int64_t>) sd_bus_message_append(message, "v", "x", v);
                if constexpr (std::is_same_v<T, std::int32_t>) sd_bus_message_append(message, "v", "i", v);
                if constexpr (std::is_same_v<T, std::uint32_t>) sd_bus_message_append(message, "v", "u", v);
                // sd-bus reads a "b" argument from the variadic list as an int, hence the cast.
                if constexpr (std::is_same_v<T, bool>) sd_bus_message_append(message, "v", "b", int(v));
                if constexpr (std::is_same_v<T, double>) sd_bus_message_append(message, "v", "d", v);
                if constexpr (std::is_same_v<T, std::string>) sd_bus_message_append(message, "v", "s", v.c_str());
            },
            value);
    }

    sd_bus* bus_ = nullptr;
};

using Seen = std::vector<std::pair<std::string, std::optional<std::int64_t>>>;

class LauncherEntryBadgesTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!onSessionBus()) return;  // the case runs again on a private bus
        std::string error;
        badges = LauncherEntryBadges::connect(RunLoop::main(), error);
        ASSERT_TRUE(badges) << error;
        // Marker announcements from sync are left out, so seen holds just the changes a case
        // caused itself.
        badges->onBadge([this](const std::string& id, std::optional<std::int64_t> count) {
            if (id != "sync") seen.emplace_back(id, count);
        });
    }

    // Signals from one connection arrive in order: once the marker is seen,
    // everything sent before it has been handled.
    void sync(Sender& sender) {
        // The marker grows with each call, so a count left from an earlier sync cannot end the
        // wait too soon. The order holds for this sender's connection alone; signals of another
        // one need their own wait.
        sender.update("application://sync.desktop", {{"count", std::int64_t(++marker)}, {"count-visible", true}});
        ASSERT_TRUE(pumpUntil([&] { return badges->visibleCount("sync") == marker; }));
    }

    std::unique_ptr<LauncherEntryBadges> badges;
    Seen seen;
    std::int64_t marker = 0;
};

// A macro, because the return has to leave the test body itself. It must come before any use of
// badges.
#define ON_PRIVATE_BUS \
    if (!onSessionBus()) return rerunOnPrivateBus()

// The steps build on one another, as all of them address the same entry. A property that is absent
// or has the wrong type leaves the stored value alone: count 3 stays hidden until count-visible
// arrives, and the string "12" leaves the badge at 9.
TEST_F(LauncherEntryBadgesTest, AVisibleCountIsTheBadge) {
    ON_PRIVATE_BUS;
    Sender app;
    ASSERT_TRUE(app.connected());
    struct Step {
        std::vector<Property> properties;
        std::optional<std::int64_t> expected;
    } steps[] = {
        {{{"count", std::int64_t(3)}}, std::nullopt},  // not shown until it is made visible
        {{{"count-visible", true}}, 3},
        {{{"count", std::int32_t(7)}}, 7},
        {{{"count", std::uint32_t(9)}, {"count-visible", true}}, 9},
        {{{"count", std::string("12")}}, 9},  // not a number
        {{{"progress", 0.5}, {"urgent", true}, {"quicklist", std::string("/menu")}}, 9},
        {{{"count-visible", std::string("yes")}}, 9},
        {{{"count-visible", false}}, std::nullopt},
        {{{"count", std::int64_t(2)}, {"count-visible", true}}, 2},
    };
    for (const auto& step : steps) {
        app.update("application://org.example.Mail.desktop", step.properties);
        sync(app);
        EXPECT_EQ(badges->visibleCount("org.example.Mail"), step.expected) << "step " << (&step - steps);
    }
    // Nine steps give five reports, since a step that leaves the visible count as it was is not
    // reported.
    EXPECT_EQ(seen, (Seen{{"org.example.Mail", 3},
                          {"org.example.Mail", 7},
                          {"org.example.Mail", 9},
                          {"org.example.Mail", std::nullopt},
                          {"org.example.Mail", 2}}));
}

// The URIs lack, in turn, the scheme, the suffix, the id between them, the right scheme, and
// everything.
TEST_F(LauncherEntryBadgesTest, MalformedAnnouncementsAreIgnored) {
    ON_PRIVATE_BUS;
    Sender app;
    const std::vector<Property> shown = {{"count", std::int64_t(5)}, {"count-visible", true}};
    for (const char* uri : {"org.example.Mail.desktop", "application://org.example.Mail", "application://.desktop",
                            "file://org.example.Mail.desktop", ""})
        app.update(uri, shown);
    // Here the URI is good and the body is wrong: it stops after the string.
    app.update("application://org.example.Mail.desktop", shown, "s");
    sync(app);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(badges->visibleCount("org.example.Mail"), std::nullopt);
}

TEST_F(LauncherEntryBadgesTest, ASendersBadgesGoWhenItLeavesTheBus) {
    ON_PRIVATE_BUS;
    Sender mail, chat;
    mail.update("application://mail.desktop", {{"count", std::int64_t(4)}, {"count-visible", true}});
    chat.update("application://chat.desktop", {{"count", std::int64_t(1)}, {"count-visible", true}});
    sync(mail);
    // sync(mail) says nothing about chat's signal, which comes over another connection.
    ASSERT_TRUE(pumpUntil([&] { return badges->visibleCount("chat") == 1; }));
    // Forgets the two arrivals, so that the next entry can only come from mail's departure.
    seen.clear();
    mail.leave();
    ASSERT_TRUE(pumpUntil([&] { return !seen.empty(); }));
    EXPECT_EQ(seen, (Seen{{"mail", std::nullopt}}));
    EXPECT_EQ(badges->visibleCount("chat"), 1);
}

TEST_F(LauncherEntryBadgesTest, AnnouncementsOfAnotherProgramArrive) {
    ON_PRIVATE_BUS;
    // gdbus sends and leaves at once: the badge comes and goes.
    desktop_test::ChildProcess gdbus({"gdbus", "emit", "--session", "--object-path", "/com/example/launcher",
                                      "--signal", "com.canonical.Unity.LauncherEntry.Update",
                                      "application://org.example.Chat.desktop",
                                      "{'count': <int64 12>, 'count-visible': <true>}"});
    // Waits on the recorded history, not on visibleCount: both changes may be handled in one pump,
    // and the count would then never be seen as 12.
    ASSERT_TRUE(pumpUntil([&] { return seen.size() == 2; }));
    EXPECT_EQ(seen, (Seen{{"org.example.Chat", 12}, {"org.example.Chat", std::nullopt}}));
}

TEST_F(LauncherEntryBadgesTest, TakesTheDockNameSoThatSendersTalk) {
    ON_PRIVATE_BUS;
    sd_bus* bus = nullptr;
    ASSERT_GE(sd_bus_open_user(&bus), 0);
    // Asks the bus daemon over a second connection, independent of the object under test. A failed
    // call leaves has at 0 and counts as not owned.
    auto owned = [&] {
        sd_bus_message* reply = nullptr;
        int has = 0;
        if (sd_bus_call_method(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                               "NameHasOwner", nullptr, &reply, "s", "com.canonical.Unity") >= 0)
            sd_bus_message_read(reply, "b", &has);
        sd_bus_message_unref(reply);
        return has != 0;
    };
    EXPECT_TRUE(owned());
    badges.reset();
    // Polled, because the daemon may handle the release after reset has returned.
    EXPECT_TRUE(pumpUntil([&] { return !owned(); }));
    sd_bus_flush_close_unref(bus);
}

// Needs no bus and so uses neither the fixture nor the macro. The rfind from position 0 tests for
// a prefix, leaving the rest of the message free.
TEST(LauncherEntryBadgesConnect, SaysWhenThereIsNoSessionBus) {
    desktop_test::ScopedEnvironment env{{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus"}};
    std::string error;
    EXPECT_FALSE(LauncherEntryBadges::connect(RunLoop::main(), error));
    EXPECT_EQ(error.rfind("no session bus: ", 0), 0u) << error;
}

}  // namespace

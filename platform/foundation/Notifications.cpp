#include "platform/foundation/Notifications.h"

#include "platform/foundation/BusOnRunLoop.h"
#include "platform/foundation/RunLoop.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include <systemd/sd-bus.h>

namespace foundation {

namespace {

// Observers by token, in the order they were added. Delivery works on a
// snapshot and re-checks each observer, so callbacks may add or remove
// observers (themselves included) while a post is being delivered.
class ObserverRegistry {
public:
    using Token = NotificationCenter::Token;
    using Callback = NotificationCenter::Callback;

    Token add(const std::string& name, Callback callback) {
        std::lock_guard lock(mutex_);
        Token token = nextToken_++;
        entries_.emplace(token, Entry{name, std::make_shared<Callback>(std::move(callback))});
        return token;
    }

    void remove(Token token) {
        std::lock_guard lock(mutex_);
        entries_.erase(token);
    }

    // No lock is held while a callback runs: mutex_ is not recursive, so a callback calling add()
    // or remove() would otherwise deadlock. An observer added during a delivery is not in the
    // snapshot and first hears the next post.
    void deliver(const std::string& name) {
        for (const auto& [token, callback] : observersOf(name))
            if (isRegistered(token)) (*callback)(name);
    }

private:
    struct Entry {
        std::string name;
        // Shared with the snapshot in deliver(), so a callback that removes its own observer is
        // not destroyed while it is still running.
        std::shared_ptr<Callback> callback;
    };

    std::vector<std::pair<Token, std::shared_ptr<Callback>>> observersOf(const std::string& name) {
        std::lock_guard lock(mutex_);
        std::vector<std::pair<Token, std::shared_ptr<Callback>>> matching;
        for (const auto& [token, entry] : entries_)
            if (entry.name == name) matching.emplace_back(token, entry.callback);
        return matching;
    }

    bool isRegistered(Token token) {
        std::lock_guard lock(mutex_);
        return entries_.count(token) != 0;
    }

    std::mutex mutex_;
    std::map<Token, Entry> entries_;
    // Tokens count up and are not reused after a removal, so removing the same one twice does
    // nothing.
    Token nextToken_ = 1;
};

class InProcessCenter final : public NotificationCenter {
public:
    Token addObserver(const std::string& name, Callback callback) override {
        return registry_.add(name, std::move(callback));
    }
    void removeObserver(Token token) override { registry_.remove(token); }
    void post(const std::string& name) override { registry_.deliver(name); }

private:
    ObserverRegistry registry_;
};

constexpr const char* kBusPath = "/org/orrery/Notify";
constexpr const char* kBusInterface = "org.orrery.Notify";
constexpr const char* kPostedMember = "Posted";
// A private marker a process sends to itself to learn that its earlier posts
// have made the round trip.
constexpr const char* kPingMember = "Ping";
constexpr auto kDrainTimeout = std::chrono::seconds(5);
constexpr double kDrainPumpWait = 0.02;

// Expects a positive errno value; sd-bus results are negative, so callers negate them.
void sayNotificationsStayLocal(const char* what, int error) {
    std::fprintf(stderr,
                 "orrery: %s (%s); system-wide notifications stay within this process: changes other processes "
                 "announce do not arrive here and this process's reach no other (run both under one session bus, "
                 "e.g. dbus-run-session)\n",
                 what, std::strerror(error));
}

// The session-bus backend. Every process subscribes to the one signal
// interface; the bus echoes a process's own signals back to it, so every
// subscriber, local or not, is reached the same way: from the main loop.
class BusCenter final : public NotificationCenter {
public:
    // Null when the bus cannot be used; the destructor then cleans up however far open() got,
    // relying on the members' null, -1 and 0 defaults.
    static std::unique_ptr<BusCenter> connect() {
        auto center = std::unique_ptr<BusCenter>(new BusCenter());
        if (!center->open()) return nullptr;
        return center;
    }

    ~BusCenter() override {
        served_.reset();
        sd_bus_slot_unref(match_);
        sd_bus_flush_close_unref(bus_);
    }

    Token addObserver(const std::string& name, Callback callback) override {
        return registry_.add(name, std::move(callback));
    }
    void removeObserver(Token token) override { registry_.remove(token); }

    void post(const std::string& name) override {
        // sd-bus connections belong to one thread: other threads hand the post over.
        if (!RunLoop::main().isLoopThread()) {
            // Looks the centre up again instead of capturing this, because the backend may have
            // been replaced by the time the loop runs the task.
            RunLoop::main().post([name] { systemNotificationCenter().post(name); });
            return;
        }
        if (lost_) {
            registry_.deliver(name);
            return;
        }
        emit(kPostedMember, name);
    }

    bool connected() const { return !lost_; }

    void drain() {
        // Inside a delivery the bus cannot be read again, so no ping could come back.
        if (lost_ || served_->dispatching() || !RunLoop::main().isLoopThread()) return;
        pendingPing_ = uniqueName_ + "#" + std::to_string(++pingCount_);
        pingReturned_ = false;
        emit(kPingMember, pendingPing_);
        auto deadline = std::chrono::steady_clock::now() + kDrainTimeout;
        while (!pingReturned_ && !lost_ && std::chrono::steady_clock::now() < deadline) {
            served_->process();
            if (!pingReturned_) RunLoop::main().runOnce(kDrainPumpWait);
        }
    }

private:
    BusCenter() = default;

    bool open() {
        int r = sd_bus_open_user(&bus_);
        if (r < 0) {
            sayNotificationsStayLocal("no session bus is running or reachable", -r);
            return false;
        }
        r = sd_bus_match_signal(bus_, &match_, nullptr, kBusPath, kBusInterface, nullptr, &BusCenter::onSignal, this);
        const char* unique = nullptr;
        if (r >= 0) r = sd_bus_get_unique_name(bus_, &unique);
        if (r < 0) {
            sayNotificationsStayLocal("cannot subscribe on the session bus", -r);
            return false;
        }
        uniqueName_ = unique;
        served_.emplace(RunLoop::main(), bus_, [this](int error) { lose(error); });
        // Waiting for the subscription may have queued messages already read.
        served_->process();
        return !lost_;
    }

    void emit(const char* member, const std::string& text) {
        int r = sd_bus_emit_signal(bus_, kBusPath, kBusInterface, member, "s", text.c_str());
        if (r == -EINVAL) return;  // not a text the bus can carry (malformed UTF-8)
        if (r >= 0) r = sd_bus_flush(bus_);
        if (r < 0)
            lose(r);
        else
            served_->watch();
    }

    void lose(int error) {
        if (lost_) return;
        lost_ = true;
        if (served_) served_->stop();
        sayNotificationsStayLocal("lost the session bus", -error);
    }

    // Every subscribed process sees every ping, so only the text this one is waiting for counts.
    // The text belongs to the message and is copied before callbacks get it.
    static int onSignal(sd_bus_message* message, void* userdata, sd_bus_error*) {
        auto* self = static_cast<BusCenter*>(userdata);
        const char* member = sd_bus_message_get_member(message);
        const char* text = nullptr;
        if (!member || sd_bus_message_read(message, "s", &text) < 0 || !text) return 0;
        std::string name(text);
        if (std::strcmp(member, kPostedMember) == 0)
            self->registry_.deliver(name);
        else if (std::strcmp(member, kPingMember) == 0 && name == self->pendingPing_)
            self->pingReturned_ = true;
        return 0;
    }

    sd_bus* bus_ = nullptr;
    sd_bus_slot* match_ = nullptr;
    std::optional<BusOnRunLoop> served_;
    std::string uniqueName_;
    ObserverRegistry registry_;
    bool lost_ = false;
    std::string pendingPing_;
    std::uint64_t pingCount_ = 0;
    bool pingReturned_ = false;
};

// The system-wide centre callers hold on to; the backend behind it can be
// exchanged for tests.
class SystemCenter final : public NotificationCenter {
public:
    Token addObserver(const std::string& name, Callback callback) override {
        return backend().addObserver(name, std::move(callback));
    }
    void removeObserver(Token token) override { backend().removeObserver(token); }
    void post(const std::string& name) override {
        ++posts_;
        if (postObserver) postObserver(name);
        backend().post(name);
    }

    std::function<void(const std::string&)> postObserver;

    // Posts made so far, from any thread.
    std::uint64_t postCount() const { return posts_; }

    // The old backend takes its observers with it, and the new registry issues tokens from 1
    // again, so observers must register anew and old tokens must not be used.
    void useInProcess() {
        std::lock_guard lock(mutex_);
        bus_ = nullptr;
        backend_ = std::make_unique<InProcessCenter>();
    }

    BusCenter* bus() {
        backend();
        return bus_;
    }

    // The bus backend if this process has already connected, without connecting.
    BusCenter* connectedBus() {
        std::lock_guard lock(mutex_);
        return bus_;
    }

private:
    NotificationCenter& backend() {
        std::lock_guard lock(mutex_);
        if (!backend_) {
            // Connecting happens under mutex_. Messages handled meanwhile find the new centre's
            // registry empty, so no callback can call back into this lock. bus_ is taken before
            // the move, which leaves the local pointer null.
            auto bus = BusCenter::connect();
            bus_ = bus.get();
            if (bus)
                backend_ = std::move(bus);
            else
                backend_ = std::make_unique<InProcessCenter>();
        }
        return *backend_;
    }

    std::mutex mutex_;
    std::unique_ptr<NotificationCenter> backend_;
    BusCenter* bus_ = nullptr;
    std::atomic<std::uint64_t> posts_{0};
};

SystemCenter& systemCenter() {
    static SystemCenter center;
    return center;
}

}  // namespace

NotificationCenter& localNotificationCenter() {
    static InProcessCenter center;
    return center;
}

NotificationCenter& systemNotificationCenter() { return systemCenter(); }

void useInProcessSystemCenter() { systemCenter().useInProcess(); }

void setSystemPostObserver(std::function<void(const std::string& name)> observer) {
    systemCenter().postObserver = std::move(observer);
}

std::optional<std::string> sessionBusUnreachable() {
    sd_bus* bus = nullptr;
    const int r = sd_bus_open_user(&bus);
    // Also runs after a failed open, when bus is still null, which sd-bus accepts.
    sd_bus_flush_close_unref(bus);
    if (r < 0) return std::string(std::strerror(-r));
    return std::nullopt;
}

bool systemCenterUsesBus() {
    BusCenter* bus = systemCenter().bus();
    // The pointer outlives a lost connection, so connected() has to be asked as well.
    return bus && bus->connected();
}

void drainSystemNotifications() {
    // The in-process backend gives a null bus; its posts were delivered before post() returned, so
    // there is nothing to wait for.
    if (BusCenter* bus = systemCenter().bus()) bus->drain();
}

void deliverPendingNotifications() {
    // Observers that post again and again would keep a line from ending; the
    // bound ends it after what any real chain of reactions needs.
    constexpr int kMaxRounds = 64;
    auto& loop = RunLoop::main();
    for (int round = 0; round < kMaxRounds; ++round) {
        const std::uint64_t before = systemCenter().postCount();
        for (int turn = 0; turn < kMaxRounds && loop.runOnce(0); ++turn) {
        }
        if (BusCenter* bus = systemCenter().connectedBus()) bus->drain();
        if (systemCenter().postCount() == before) return;
    }
}

}  // namespace foundation

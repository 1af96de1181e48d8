// Where the home screen's applications, their icon artwork, what a launch
// does and which applications run come from: the platform's applications
// source (the listing and the icons) and what only a home screen needs of
// it. The simulated device reads its application folders
// (StockHomeScreenSource); another host brings its own (a desktop's entries,
// icon theme and windows). The home screen is the same on both sides: the
// dock library cannot tell which source it runs on.
#pragma once

#include "device/apps/AppDirectory.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/ApplicationDirectory.h"
#include "platform/ui/Image.h"

#include <memory>
#include <string>
#include <vector>

namespace springboard {

// The settings-sized and the home-screen artwork (29 and 60 points on a side).
enum class IconSize { Small, Large };
inline constexpr double iconPoints(IconSize size) { return size == IconSize::Small ? 29 : 60; }

class HomeScreenSource : public ui::ApplicationSource {
public:
    // What the source reports to the home screen after boot, on the main thread.
    class Listener {
    public:
        virtual ~Listener() = default;
        // An application that appeared (reaches the home screen as an install).
        virtual void applicationInstalled(device::InstalledApp app) = 0;
        // An application that went away (reaches it as an uninstall).
        virtual void applicationRemoved(const std::string& identifier) = 0;
        virtual void applicationRunningChanged(const std::string& identifier, bool running) = 0;
        // nil clears the badge.
        virtual void applicationBadgeChanged(const std::string& identifier, runtime::Value badge) = 0;
    };

    // The stock dock's row, in order (identifiers the source does not have are skipped).
    virtual std::vector<std::string> dockIdentifiers(bool padIdiom) = 0;
    // The home screen's artwork of the application; null when it has none
    // (the views show their fallback).
    virtual ui::Image::Ptr artwork(const device::InstalledApp& app, IconSize size) = 0;
    // The artwork's file as the host reports it ("pathForIcon").
    virtual std::string iconPath(const device::InstalledApp& app, IconSize size) = 0;
    // What a tap's launch does; true when the application's process is to be
    // reported as started now (the source reports it later otherwise).
    virtual bool launch(const device::InstalledApp& app, bool running) = 0;
    // The host's own uninstall step for the application's files; false when it failed.
    virtual bool remove(const device::InstalledApp& app) = 0;
    // From here on changes go to `listener` (null: nowhere).
    virtual void setListener(Listener* listener) { (void)listener; }
};

// The simulated device: the bundles of its application folders.
class StockHomeScreenSource final : public HomeScreenSource {
public:
    ui::ApplicationListing::Ptr listing() override { return device::appDirectory()->listing(); }
    ui::Image::Ptr iconImage(const device::InstalledApp& app, int pixels) override {
        return device::appDirectory()->iconImage(app, pixels);
    }
    std::vector<std::string> dockIdentifiers(bool padIdiom) override;
    ui::Image::Ptr artwork(const device::InstalledApp& app, IconSize size) override;
    std::string iconPath(const device::InstalledApp& app, IconSize size) override;
    bool launch(const device::InstalledApp& app, bool running) override;
    bool remove(const device::InstalledApp& app) override;
};

}  // namespace springboard

// The applications directory: every application installed on the device
// (hidden system services included), its names and its icons. The hosting
// process puts one source of applications behind it at start; product code
// only asks. A source reads what it stands for once per change of it, and the
// directory keeps each icon it draws by identifier and size until the source
// changes, so asking is cheap however often the pages ask, and asking for an
// identifier that is not installed costs a hash look-up.
#pragma once

#include "platform/ui/Image.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ui {

struct InstalledApplication {
    std::string bundleIdentifier;
    std::string displayName;  // the bundle identifier when the application names none
    bool hidden = false;      // installed, but given no home-screen icon
    // Where the source keeps the application (for the device's source, the
    // bundle folder's device path, e.g. "/Applications/Mail.app"). Only the
    // source and the host that made it read it.
    std::string location;
};

// One read of a source: immutable, shared by everyone who asks while the
// source is unchanged, indexed by identifier.
class ApplicationListing {
public:
    using Ptr = std::shared_ptr<const ApplicationListing>;

    ApplicationListing() = default;
    // The order is kept; of applications sharing an identifier the first counts.
    explicit ApplicationListing(std::vector<InstalledApplication> applications);
    ApplicationListing(const ApplicationListing&) = delete;
    ApplicationListing& operator=(const ApplicationListing&) = delete;

    const std::vector<InstalledApplication>& applications() const { return applications_; }
    // Null when no application has the identifier.
    const InstalledApplication* find(std::string_view bundleIdentifier) const;
    bool contains(std::string_view bundleIdentifier) const { return find(bundleIdentifier) != nullptr; }

private:
    std::vector<InstalledApplication> applications_;
    std::unordered_map<std::string_view, std::size_t> index_;  // views into applications_
};

// Where the applications come from: the device's application folders, or
// another host's own idea of what is installed.
class ApplicationSource {
public:
    virtual ~ApplicationSource() = default;
    // The applications as they are now. While the source is unchanged every
    // call returns the same listing (the same pointer); after a change, a new
    // one, read once. Never null.
    virtual ApplicationListing::Ptr listing() = 0;
    // The application's icon, about `pixels` on a side (the nearest the
    // source has; the directory scales it); null when it has none. The
    // directory asks once per application, size and listing.
    virtual Image::Ptr iconImage(const InstalledApplication& application, int pixels) = 0;
};

// Puts a source behind the directory of this process (null: none). Icons kept
// from the previous source are dropped.
void setApplicationSource(std::shared_ptr<ApplicationSource> source);
// The current listing; empty (never null) when no source is set.
ApplicationListing::Ptr installedApplications();
// The icon of an installed application at `points` x `points` on the main
// screen's scale, made once per listing, identifier and size. Null for an
// identifier that is not installed, an application without an icon, a size
// that is not positive, or when no source is set.
Image::Ptr iconForApplication(const std::string& bundleIdentifier, double points);

}  // namespace ui

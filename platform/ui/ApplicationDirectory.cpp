/*
 * Keeps one process-wide application source and answers look-ups of installed applications and
 * their icons from it. An icon request takes the source's current listing, finds the identifier
 * there, and only then consults a map of icons already drawn. That map belongs to a single
 * listing: when the source returns a different listing pointer, the map is emptied before use.
 * Setting another source also drops the held listing and the icons.
 */
#include "platform/ui/ApplicationDirectory.h"

#include "platform/ui/Screen.h"

#include <cairo.h>

#include <cmath>
#include <map>
#include <utility>

namespace ui {

ApplicationListing::ApplicationListing(std::vector<InstalledApplication> applications)
    : applications_(std::move(applications)) {
    index_.reserve(applications_.size());
    // The keys are views of strings inside applications_, so that vector must not change once
    // indexed. emplace leaves an existing key alone, so the first of two equal identifiers wins.
    for (std::size_t k = 0; k < applications_.size(); ++k) index_.emplace(applications_[k].bundleIdentifier, k);
}

const InstalledApplication* ApplicationListing::find(std::string_view bundleIdentifier) const {
    auto it = index_.find(bundleIdentifier);
    return it == index_.end() ? nullptr : &applications_[it->second];
}

namespace {

struct IconKey {
    std::string bundleIdentifier;
    double points, scale;
    bool operator<(const IconKey& o) const {
        return std::tie(bundleIdentifier, points, scale) < std::tie(o.bundleIdentifier, o.points, o.scale);
    }
};

// The source and what was made from its last listing; the listing is held
// so that its address is never reused by a newer one while compared.
struct Directory {
    std::shared_ptr<ApplicationSource> source;
    ApplicationListing::Ptr iconsListing;
    std::map<IconKey, Image::Ptr> icons;  // null entries too: "has no icon" is kept
};

Directory& directory() {
    static Directory d;
    return d;
}

const ApplicationListing::Ptr& emptyListing() {
    static const ApplicationListing::Ptr empty = std::make_shared<const ApplicationListing>();
    return empty;
}

Image::Ptr scaledIcon(const Image::Ptr& source, double points, double scale) {
    if (!source) return nullptr;
    return Image::draw({points, points}, scale, [&](cairo_t* cr) {
        cairo_surface_t* pixels = source->makeSurface();
        // Maps source pixels to points: a 120-pixel-wide source at 60 points is scaled by 0.5.
        // Each axis has its own factor, so a non-square source is stretched to the square.
        cairo_scale(cr, points / source->pixelWidth(), points / source->pixelHeight());
        cairo_set_source_surface(cr, pixels, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_surface_destroy(pixels);
    });
}

}  // namespace

void setApplicationSource(std::shared_ptr<ApplicationSource> source) {
    Directory& d = directory();
    d.source = std::move(source);
    d.iconsListing.reset();
    d.icons.clear();
}

ApplicationListing::Ptr installedApplications() {
    const Directory& d = directory();
    return d.source ? d.source->listing() : emptyListing();
}

Image::Ptr iconForApplication(const std::string& bundleIdentifier, double points) {
    Directory& d = directory();
    // Written as !(points > 0) so that NaN is refused too; as a map key it would break the
    // ordering.
    if (!d.source || !(points > 0) || !std::isfinite(points)) return nullptr;
    ApplicationListing::Ptr listing = d.source->listing();
    const InstalledApplication* application = listing->find(bundleIdentifier);
    if (!application) return nullptr;
    if (listing != d.iconsListing) {
        d.icons.clear();
        d.iconsListing = listing;
    }
    const double scale = Screen::main().scale();
    // Inserts a null entry first, so an application without an icon is not asked for again under
    // this listing.
    auto [it, made] = d.icons.try_emplace(IconKey{bundleIdentifier, points, scale});
    if (made) {
        // 29 points at scale 2 asks the source for 58 pixels.
        const int pixels = static_cast<int>(std::lround(points * scale));
        it->second = scaledIcon(d.source->iconImage(*application, pixels), points, scale);
    }
    return it->second;
}

}  // namespace ui

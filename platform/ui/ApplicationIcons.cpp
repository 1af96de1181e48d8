/*
 * Holds one process-wide icon source and forwards icon requests to it.
 */
#include "platform/ui/ApplicationIcons.h"

#include <utility>

namespace ui {
namespace {

ApplicationIconSource& registeredSource() {
    static ApplicationIconSource source;
    return source;
}

}  // namespace

void setApplicationIconSource(ApplicationIconSource source) { registeredSource() = std::move(source); }

Image::Ptr iconForApplication(const std::string& bundleIdentifier, double points) {
    const auto& source = registeredSource();
    // The negated comparison refuses a NaN size as well as zero and negative ones.
    if (!source || !(points > 0)) return nullptr;
    return source(bundleIdentifier, points);
}

}  // namespace ui

// Icons of installed applications, drawn by the device. The hosting device
// process registers the source at start; product code only asks.
#pragma once

#include "platform/ui/Image.h"

#include <functional>
#include <string>

namespace ui {

// The icon of `bundleIdentifier` at `points` x `points`, or null.
using ApplicationIconSource = std::function<Image::Ptr(const std::string& bundleIdentifier, double points)>;

// Replaces the process's icon source; an empty source leaves none.
void setApplicationIconSource(ApplicationIconSource source);
// Null for an application that is not installed, a size that is not
// positive, or when no source is registered.
Image::Ptr iconForApplication(const std::string& bundleIdentifier, double points);

}  // namespace ui

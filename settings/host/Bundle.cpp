/*
 * Builds resource paths inside the bundle.
 */
#include "settings/host/Bundle.h"

namespace settings::host {

std::string bundleResourcePath(std::string_view name, std::string_view type) {
    std::string path(kBundlePath);
    path += '/';
    path += name;
    // Without a type no dot is added.
    if (!type.empty()) (path += '.') += type;
    return path;
}

}  // namespace settings::host

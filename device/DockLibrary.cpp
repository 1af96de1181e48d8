/*
 * Loads the dock library and turns its two debug entry points into optional answers: a symbol that
 * is not found stays a null pointer, and the query built on it then returns nothing, while loading
 * still succeeds.
 */
#include "device/DockLibrary.h"

#include <cstdlib>
#include <dlfcn.h>

namespace device {

std::unique_ptr<DockLibrary> DockLibrary::load(const std::string& path, std::string& problem) {
    // The library stays loaded for the life of the home-screen process, as on the device.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!handle) {
        const char* why = dlerror();
        problem = "cannot load the dock library " + path + ": " + (why ? why : "unknown error");
        return nullptr;
    }
    auto copy = reinterpret_cast<CopyDebugState>(dlsym(handle, "OrreryCopyDebugState"));
    auto centre = reinterpret_cast<ItemCentre>(dlsym(handle, "OrreryItemCentre"));
    return std::unique_ptr<DockLibrary>(new DockLibrary(path, copy, centre));
}

std::optional<std::string> DockLibrary::copyDebugState() const {
    if (!copyDebugState_) return std::nullopt;
    char* text = copyDebugState_();
    if (!text) return std::nullopt;
    // Copied into a string first, because the buffer handed over by the library is this side's to
    // free.
    std::string state(text);
    std::free(text);
    return state;
}

std::optional<ui::Point> DockLibrary::itemCentre(std::int64_t index) const {
    double x = 0, y = 0;
    // A zero return means there is no centre to report, so x and y are then ignored.
    if (!itemCentre_ || !itemCentre_(static_cast<long long>(index), &x, &y)) return std::nullopt;
    return ui::Point{x, y};
}

}  // namespace device

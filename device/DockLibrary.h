// The dock library as the home-screen process loads it: dlopen before the
// views are built (its load-time initialiser runs then), and the two debug
// entry points the runner reaches with dlsym.
#pragma once

#include "platform/ui/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace device {

class DockLibrary {
public:
    // Nothing when dlopen fails; `problem` then holds dlerror's words.
    static std::unique_ptr<DockLibrary> load(const std::string& path, std::string& problem);

    const std::string& path() const { return path_; }
    // The library's debug state as JSON text; nothing when it does not export it.
    std::optional<std::string> copyDebugState() const;
    bool reportsItemCentres() const { return itemCentre_ != nullptr; }
    // The on-screen centre of a loaded item in dock-view coordinates; nothing
    // when the item is not loaded or the library does not tell.
    std::optional<ui::Point> itemCentre(std::int64_t index) const;

private:
    using CopyDebugState = char* (*)();
    using ItemCentre = int (*)(long long, double*, double*);
    DockLibrary(std::string path, CopyDebugState copy, ItemCentre centre)
        : path_(std::move(path)), copyDebugState_(copy), itemCentre_(centre) {}

    std::string path_;
    CopyDebugState copyDebugState_;
    ItemCentre itemCentre_;
};

}  // namespace device

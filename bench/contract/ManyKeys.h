// A settings dictionary of `count` keys: integers, reals and texts in turn,
// as a hand-grown settings file might hold.
#pragma once

#include "platform/foundation/PropertyList.h"

#include <cstdint>
#include <string>

inline foundation::PlistDict manyKeys(std::int64_t count) {
    foundation::PlistDict settings;
    for (std::int64_t i = 0; i < count; ++i) {
        std::string key = "key" + std::to_string(1000000 + i);
        if (i % 3 == 0) settings.emplace(key, i);
        else if (i % 3 == 1) settings.emplace(key, double(i) * 0.5);
        else settings.emplace(key, "text " + std::to_string(i));
    }
    return settings;
}

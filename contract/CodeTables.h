// The code tables stored in the settings: carousel types (`kListValue`, equal
// to the engine's type number), scroll animations (`scrollAnimation`) and
// hold actions (elements of `enabledLongHold`) with their status letters.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace contract {

struct CodeTitle {
    std::int64_t code;
    std::string_view title;
};

inline constexpr std::array<CodeTitle, 11> kCarouselTypes{{
    {0, "Linear"},
    {1, "Rotary"},
    {2, "Inverted Rotary"},
    {3, "Cylinder"},
    {4, "Inverted Cylinder"},
    {5, "Wheel"},
    {6, "Inverted Wheel"},
    {7, "Cover Flow 1"},
    {8, "Cover Flow 2"},
    {9, "Time Machine"},
    {10, "Inverted Time Machine"},
}};

inline constexpr std::array<CodeTitle, 6> kScrollAnimations{{
    {0, "None"},
    {1, "Bounce"},
    {2, "Flip"},
    {3, "Pulsate"},
    {4, "Rotate"},
    {5, "Wiggle"},
}};

struct HoldAction {
    std::int64_t code;
    std::string_view shows;         // which applications the dock shows
    std::string_view statusLetter;  // the status label's text while in force
};

inline constexpr std::array<HoldAction, 5> kHoldActions{{
    {0, "the enabled applications", "D"},
    {1, "badged applications", "B"},
    {2, "favorite applications", "F"},
    {3, "badged applications, then the other enabled applications", "BD"},
    {4, "running applications", "R"},
}};

}  // namespace contract

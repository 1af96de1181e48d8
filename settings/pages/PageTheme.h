// The accent colour and the page theme every settings page wears while shown:
// the navigation bar and the key window take the accent colour; leaving, the
// page hands them (and its own view) back to the system's tint.
#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/ViewController.h"

namespace settings::pages {

inline constexpr ui::Color kAccentColor{255.0 / 255, 80.0 / 255, 70.0 / 255, 255.0 / 255};

void applyPageTheme(ui::ViewController& page);
void clearPageTheme(ui::ViewController& page);

}  // namespace settings::pages

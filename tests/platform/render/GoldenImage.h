// Golden-image comparison for scene tests: a rendered image against a
// reviewed PNG under tests/golden/. A mismatch writes the actual image next
// to the golden (NAME.actual.png) for review; goldens are never rewritten.
#pragma once

#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace golden {

// tests/golden/ in the source tree.
std::filesystem::path goldenDirectory();

// Matches when sizes agree and every premultiplied channel of every pixel is
// within `tolerance` (0..255) of the golden's. Failures name the worst pixel.
::testing::AssertionResult matchesGoldenFile(const ui::Image& actual, const std::filesystem::path& goldenPng,
                                             int tolerance = 2);
// The same for goldenDirectory() / (name + ".png").
::testing::AssertionResult matchesGolden(const ui::Image& actual, const std::string& name, int tolerance = 2);

}  // namespace golden

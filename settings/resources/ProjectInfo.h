// The project's own contact texts, in one place: where feature requests go,
// what the share button posts, and the credit under the product name.
#pragma once

#include <string_view>

namespace settings::resources {

inline constexpr std::string_view kFeatureRequestAddress = "features@orrery.example";
inline constexpr std::string_view kShareText = "I'm spinning my dock with Orrery, a 3D carousel for the home screen!";
inline constexpr std::string_view kShareLink = "https://orrery.example/";
inline constexpr std::string_view kHeaderCredit = "Your dock,\nin orbit";

}  // namespace settings::resources

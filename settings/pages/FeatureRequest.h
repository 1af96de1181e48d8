// The feature-request mail, in the composer when the device can send mail,
// else as a "mailto:" URL for the mail application.
#pragma once

#include <string>
#include <string_view>

namespace settings::pages {

inline constexpr std::string_view kFeatureRequestSubject = "Orrery Feature Request";
inline constexpr std::string_view kFeatureRequestBody = "Feature Description: ";

// UTF-8 percent escapes for every byte that may not stand in a URL; the
// characters that give a URL its structure stay, blanks are escaped.
std::string percentEscaped(std::string_view text);
// "mailto:ADDRESS?subject=SUBJECT&body=BODY", escaped.
std::string featureRequestURL();

}  // namespace settings::pages

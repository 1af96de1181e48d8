// The choices of "Return Icon": "Default" (the empty text), then every
// enabled application the installed-applications directory knows, by display
// name without regard to case, the applications without a name last.
#pragma once

#include "platform/foundation/PropertyList.h"

#include <optional>
#include <string>
#include <vector>

namespace settings::pages {

struct ReturnIconChoice {
    std::string value;  // the bundle identifier, "" for "Default"
    std::string title;
};

std::vector<ReturnIconChoice> returnIconChoices(const std::optional<foundation::PlistDict>& snapshot);

}  // namespace settings::pages

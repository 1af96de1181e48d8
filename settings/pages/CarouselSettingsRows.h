// The carousel page's rows, built from the settings as read once when the
// page builds them (the snapshot), and the rows the page inserts later.
#pragma once

#include "platform/foundation/PropertyList.h"
#include "settings/host/RowDescription.h"

#include <optional>
#include <vector>

namespace settings::pages {

class CarouselSettingsController;

std::vector<host::PSSpecifier::Ptr> carouselSettingsRows(CarouselSettingsController& page,
                                                         const std::optional<foundation::PlistDict>& snapshot);
// "Highlight Color", shown while the running applications are highlighted.
host::PSSpecifier::Ptr highlightColorRow(CarouselSettingsController& page);
// The radius slider, shown while the radius does not follow the item count.
host::PSSpecifier::Ptr radiusSliderRow(CarouselSettingsController& page);
// The live preview that replaces the spinner.
host::PSSpecifier::Ptr previewRow(CarouselSettingsController& page);
// The copy button's title while editing `orientation` (0 portrait).
std::string copyButtonTitle(std::int64_t orientation);

}  // namespace settings::pages

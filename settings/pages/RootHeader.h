// The root page's header: the product's icon and name over a two-line
// credit, placed by layout constraints only.
#pragma once

#include "platform/ui/View.h"

#include <string>
#include <utility>
#include <vector>

namespace settings::pages {

inline constexpr double kHeaderSectionHeight = 90;

// A container `width` wide and 100 high that stretches with the list,
// holding the views named "label", "label2" and "imageView".
ui::View::Ptr makeRootHeader(double width);
// The frames of the named views in the container, laid out now.
std::vector<std::pair<std::string, ui::Rect>> rootHeaderFrames(ui::View& header);

}  // namespace settings::pages

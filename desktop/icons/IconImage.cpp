#include "desktop/icons/IconImage.h"

namespace desktop {

ui::Image::Ptr loadIconImage(const std::filesystem::path&, int, double) { return nullptr; }

}  // namespace desktop

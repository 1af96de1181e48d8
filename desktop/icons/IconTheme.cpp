#include "desktop/icons/IconTheme.h"

namespace desktop {

struct IconTheme::Impl {
    std::string name;
    std::vector<std::filesystem::path> baseDirs;
};

std::vector<std::filesystem::path> IconTheme::defaultBaseDirs() { return {"/usr/share/icons", "/usr/share/pixmaps"}; }
std::string IconTheme::userThemeName() { return "hicolor"; }

IconTheme::IconTheme(std::string themeName, std::vector<std::filesystem::path> baseDirs)
    : impl_(std::make_unique<Impl>(Impl{themeName.empty() ? userThemeName() : themeName, std::move(baseDirs)})) {}
IconTheme::~IconTheme() = default;
IconTheme::IconTheme(IconTheme&&) noexcept = default;
IconTheme& IconTheme::operator=(IconTheme&&) noexcept = default;

const std::string& IconTheme::themeName() const { return impl_->name; }

std::optional<std::string> IconTheme::lookup(const std::string& name, int, int) const {
    if (!name.empty() && name.front() == '/') return name;
    return std::nullopt;
}

void IconTheme::revalidate() const {}

}  // namespace desktop

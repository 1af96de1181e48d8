// Finds icon files by the freedesktop icon theme rules: the theme's
// directories by size, scale and type, its inherited themes depth-first,
// hicolor, then loose files in the base directories.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

class IconTheme {
public:
    // $HOME/.icons, $XDG_DATA_HOME/icons, each $XDG_DATA_DIRS/icons, then
    // /usr/share/pixmaps.
    static std::vector<std::filesystem::path> defaultBaseDirs();
    // The user's theme: gtk-icon-theme-name of gtk-3.0/settings.ini in the
    // XDG config directories, else "hicolor".
    static std::string userThemeName();

    // An empty theme name means the user's theme.
    explicit IconTheme(std::string themeName = {},
                       std::vector<std::filesystem::path> baseDirs = defaultBaseDirs());
    ~IconTheme();
    IconTheme(IconTheme&&) noexcept;
    IconTheme& operator=(IconTheme&&) noexcept;

    const std::string& themeName() const;

    // The file of icon `name` for `size` (the icon's size at scale 1) drawn at
    // `scale` pixels per point: an exact match in the nearest theme, else the
    // closest size. An absolute path is returned as it is when it is a file.
    // PNG and SVG files only.
    std::optional<std::string> lookup(const std::string& name, int size, int scale = 1) const;

    // Directories are indexed once; an index is rebuilt when its directory's
    // modification time has changed, which lookups check at most once a
    // second. This makes the next lookup check at once.
    void revalidate() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace desktop

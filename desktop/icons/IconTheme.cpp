/*
 * Finds the file of an icon by name, size and scale among freedesktop icon themes. Construction
 * reads the theme descriptions into a chain: the chosen theme, its ancestors, then hicolor. A
 * lookup walks that chain, taking a directory of fitting size or else the nearest one, and at last
 * tries loose files in the base directories. File names come from cached directory listings that
 * are checked again by modification time. Lookups are const but update this cache without a lock,
 * so callers must not run them on one object from several threads at once.
 */
#include "desktop/icons/IconTheme.h"

#include <glib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include <dirent.h>
#include <sys/stat.h>

namespace desktop {

namespace fs = std::filesystem;

namespace {

// A theme description or settings file larger than this is not one.
constexpr off_t kMaxKeyFileBytes = 1024 * 1024;
// How long a directory's index is trusted before its mtime is looked at again.
constexpr auto kRecheckInterval = std::chrono::seconds(1);
// Themes inherit a few levels deep; a longer chain is a loop or a broken theme.
constexpr int kMaxInheritDepth = 16;
// The order is the preference within one directory: name.png wins over name.svg. Matching is
// case-sensitive, so name.PNG is not listed.
constexpr std::array<const char*, 2> kExtensions{".png", ".svg"};

enum class SizeType { Fixed, Scalable, Threshold };

// Sizes here are unscaled; multiplied by scale they give pixels. The minimum and maximum count
// only for Scalable, the threshold only for Threshold.
struct ThemeDirectory {
    std::string subdir;
    int size = 0, scale = 1, minSize = 0, maxSize = 0, threshold = 2;
    SizeType type = SizeType::Threshold;

    // The scale must be equal, not just the pixel count: size 24 at scale 2 does not match a
    // request for 48 at scale 1. With size 48 and threshold 2, a Threshold directory takes 46 to
    // 50.
    bool matches(int iconSize, int iconScale) const {
        if (scale != iconScale) return false;
        switch (type) {
        case SizeType::Fixed: return size == iconSize;
        case SizeType::Scalable: return minSize <= iconSize && iconSize <= maxSize;
        case SizeType::Threshold: return size - threshold <= iconSize && iconSize <= size + threshold;
        }
        return false;
    }

    // How far this directory's icons are from the wanted size, in pixels.
    long distance(int iconSize, int iconScale) const {
        // Both sides are compared in pixels. For 48 at scale 2, wanted is 96; a Scalable directory
        // of 16 to 64 at scale 1 ends at 64, so its distance is 32. The products are made in long
        // so that large sizes do not overflow int where long is wider.
        long wanted = long(iconSize) * iconScale;
        long low = long(size) * scale, high = low;
        if (type == SizeType::Scalable) {
            low = long(minSize) * scale;
            high = long(maxSize) * scale;
        } else if (type == SizeType::Threshold) {
            low = long(size - threshold) * scale;
            high = long(size + threshold) * scale;
        }
        if (wanted < low) return low - wanted;
        if (wanted > high) return wanted - high;
        return 0;
    }
};

// One theme may be spread over several base directories, for example the user's and the system's.
// The roots keep the order of the base directories, so an earlier root wins.
struct Theme {
    std::string name;
    std::vector<fs::path> roots;  // base/name for every base directory that has it
    std::vector<ThemeDirectory> directories;
    std::vector<std::string> inherits;
};

// The names in one directory as of its last reading. A directory that does not exist has an entry
// too, with a zero mtime and no files, so asking for it again is cheap.
struct DirectoryIndex {
    timespec mtime{};
    std::chrono::steady_clock::time_point checkedAt;
    unsigned generation = 0;
    std::unordered_set<std::string> files;
};

bool isRegularFile(const fs::path& path, off_t maxBytes = -1) {
    // stat follows symbolic links, so a link to a regular file counts as one. A negative maxBytes
    // means no limit.
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (maxBytes < 0 || st.st_size <= maxBytes);
}

bool isDirectory(const fs::path& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Theme and icon names become path components: nothing that leaves the directory.
bool isPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// Owns the GKeyFile, which is freed in the destructor; copying is deleted because two copies would
// free it twice. Lists in index.theme are separated by commas, while GLib expects semicolons
// unless told otherwise.
struct KeyFile {
    GKeyFile* file = g_key_file_new();
    KeyFile() { g_key_file_set_list_separator(file, ','); }
    KeyFile(const KeyFile&) = delete;
    KeyFile& operator=(const KeyFile&) = delete;
    ~KeyFile() { g_key_file_free(file); }

    // Only regular files of a sane size: a FIFO would block the read.
    bool load(const fs::path& path) {
        return isRegularFile(path, kMaxKeyFileBytes) &&
               g_key_file_load_from_file(file, path.c_str(), G_KEY_FILE_NONE, nullptr);
    }
    std::string string(const char* group, const char* key) const {
        char* value = g_key_file_get_string(file, group, key, nullptr);
        std::string text = value ? value : "";
        g_free(value);
        return text;
    }
    std::vector<std::string> list(const char* group, const char* key) const {
        std::vector<std::string> items;
        gsize count = 0;
        // A missing key gives null and leaves the count at zero, which both the loop and
        // g_strfreev accept. Items lose surrounding spaces and empty ones are dropped: "a, ,b"
        // gives a and b.
        char** values = g_key_file_get_string_list(file, group, key, &count, nullptr);
        for (gsize k = 0; k < count; ++k) {
            std::string item = values[k];
            item.erase(0, item.find_first_not_of(' '));
            item.erase(item.find_last_not_of(' ') + 1);
            if (!item.empty()) items.push_back(item);
        }
        g_strfreev(values);
        return items;
    }
    int integer(const char* group, const char* key, int fallback) const {
        GError* error = nullptr;
        int value = g_key_file_get_integer(file, group, key, &error);
        // Set for a missing key as well as for a value that is not a number, so both give the
        // fallback.
        if (error) {
            g_error_free(error);
            return fallback;
        }
        return value;
    }
};

SizeType sizeTypeOf(const std::string& text) {
    if (text == "Fixed") return SizeType::Fixed;
    if (text == "Scalable") return SizeType::Scalable;
    // Threshold is the icon theme standard's default, used for a missing type and here for an
    // unknown one too.
    return SizeType::Threshold;
}

// Gives nothing for a directory that is listed but has no group of its own or no positive size;
// loadTheme leaves it out and keeps the rest of the theme.
std::optional<ThemeDirectory> readDirectory(const KeyFile& index, const std::string& subdir) {
    const char* group = subdir.c_str();
    if (!g_key_file_has_group(index.file, group)) return std::nullopt;
    ThemeDirectory directory;
    directory.subdir = subdir;
    directory.size = index.integer(group, "Size", 0);
    if (directory.size <= 0) return std::nullopt;
    directory.scale = std::max(1, index.integer(group, "Scale", 1));
    directory.type = sizeTypeOf(index.string(group, "Type"));
    // Without explicit limits both equal the size, so a Scalable directory then matches just that
    // one size.
    directory.minSize = index.integer(group, "MinSize", directory.size);
    directory.maxSize = index.integer(group, "MaxSize", directory.size);
    directory.threshold = index.integer(group, "Threshold", 2);
    return directory;
}

std::optional<Theme> loadTheme(const std::string& name, const std::vector<fs::path>& baseDirs) {
    if (!isPlainName(name)) return std::nullopt;
    Theme theme;
    theme.name = name;
    KeyFile index;
    bool described = false;
    for (const auto& base : baseDirs) {
        fs::path root = base / name;
        if (!isDirectory(root)) continue;
        theme.roots.push_back(root);
        // The first index.theme that loads describes the theme; later roots add only their icons.
        // A root whose description is missing or unreadable still counts as a root, and the next
        // one is tried.
        if (!described) described = index.load(root / "index.theme");
    }
    if (!described) return std::nullopt;
    std::set<std::string> seen;
    for (const char* key : {"Directories", "ScaledDirectories"}) {
        for (const auto& subdir : index.list("Icon Theme", key)) {
            // A subdirectory named twice, or under both keys, is taken once, at its first place.
            if (!seen.insert(subdir).second) continue;
            if (auto directory = readDirectory(index, subdir)) theme.directories.push_back(*directory);
        }
    }
    theme.inherits = index.list("Icon Theme", "Inherits");
    return theme;
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::vector<std::string> splitPaths(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Empty parts are dropped: "/a::/b" gives /a and /b, and an empty text gives no parts. The
    // start moves past the end after the last part, which ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find(':', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// $HOME/relative; none without an absolute home, rather than a path
// relative to wherever the process runs.
std::optional<fs::path> inHome(const char* relative) {
    std::string home = environment("HOME");
    if (home.empty() || home.front() != '/') return std::nullopt;
    return fs::path(home) / relative;
}

// $variable when it is absolute, else $HOME/fallback.
std::optional<fs::path> homeSubdir(const char* variable, const char* fallback) {
    std::string value = environment(variable);
    if (!value.empty() && value.front() == '/') return value;
    return inHome(fallback);
}

}  // namespace

// The chain is built in the constructor and only read afterwards. The mutable members are the
// cache, which gains an entry for each directory asked about.
struct IconTheme::Impl {
    std::string name;
    std::vector<fs::path> baseDirs;
    std::vector<Theme> chain;  // the theme, what it inherits depth-first, hicolor
    mutable std::unordered_map<std::string, DirectoryIndex> indices;
    mutable unsigned generation = 0;

    void addToChain(const std::string& themeName, int depth, std::set<std::string>& visited) {
        // Names are marked as visited even when the theme turns out to be missing, so a loop such
        // as A inheriting B inheriting A ends. If A inherits B and C, and B inherits D, the chain
        // is A, B, D, C.
        if (depth > kMaxInheritDepth || !visited.insert(themeName).second) return;
        auto theme = loadTheme(themeName, baseDirs);
        if (!theme) return;  // missing or broken themes are skipped
        // Copied before the theme is moved into the chain. A reference into the chain would not do
        // either, since the recursive calls grow that vector.
        auto parents = theme->inherits;
        chain.push_back(std::move(*theme));
        for (const auto& parent : parents) addToChain(parent, depth + 1, visited);
    }

    // Gives the current listing of a directory. An entry checked 0.4 seconds ago is returned
    // untouched; after 1.2 seconds it costs one stat, and the names are read again only if the
    // mtime differs. The reference stays valid when other entries are added, as unordered_map does
    // not move its elements.
    const DirectoryIndex& index(const fs::path& directory) const {
        auto now = std::chrono::steady_clock::now();
        auto [it, added] = indices.try_emplace(directory.string());
        DirectoryIndex& entry = it->second;
        if (!added && entry.generation == generation && now - entry.checkedAt < kRecheckInterval) return entry;
        struct stat st {};
        bool exists = stat(directory.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        timespec mtime = exists ? st.st_mtim : timespec{};
        // A directory that is still missing compares equal, zero with zero. Once it appears its
        // mtime normally differs, and it is read.
        bool unchanged = !added && mtime.tv_sec == entry.mtime.tv_sec && mtime.tv_nsec == entry.mtime.tv_nsec;
        // Noted before the early return, so an unchanged listing is also good for another
        // interval.
        entry.checkedAt = now;
        entry.generation = generation;
        if (unchanged) return entry;
        // This mtime was taken before the names are read, so a change made during the reading can
        // still be noticed at the next check.
        entry.mtime = mtime;
        entry.files.clear();
        if (exists) readNames(directory, entry.files);
        return entry;
    }

    static void readNames(const fs::path& directory, std::unordered_set<std::string>& files) {
        DIR* dir = opendir(directory.c_str());
        if (!dir) return;
        while (const dirent* item = readdir(dir)) {
            // Some file systems report no type, and links have their own, so only entries known to
            // be directories are skipped.
            if (item->d_type == DT_DIR) continue;
            std::string_view name = item->d_name;
            for (const char* extension : kExtensions)
                if (name.ends_with(extension)) files.emplace(name);
        }
        closedir(dir);
    }

    std::optional<std::string> find(const fs::path& directory, const std::string& name) const {
        // Tests names against the listing, so a lookup through many directories does not touch the
        // disk for each candidate.
        const auto& files = index(directory).files;
        for (const char* extension : kExtensions)
            if (files.count(name + extension)) return (directory / (name + extension)).string();
        return std::nullopt;
    }

    // The first pass takes the first matching directory that has the icon. Only if none has it
    // does the second pass look for the nearest size.
    std::optional<std::string> lookupIn(const Theme& theme, const std::string& name, int size, int scale) const {
        for (const auto& directory : theme.directories) {
            if (!directory.matches(size, scale)) continue;
            for (const auto& root : theme.roots)
                if (auto file = find(root / directory.subdir, name)) return file;
        }
        std::optional<std::string> closest;
        long closestDistance = LONG_MAX;
        for (const auto& directory : theme.directories) {
            long distance = directory.distance(size, scale);
            // Skips directories that could not improve the result before searching them, and keeps
            // the earlier one on a tie: if distances 16, 8 and 8 all have the icon, the second
            // directory wins.
            if (distance >= closestDistance) continue;
            for (const auto& root : theme.roots) {
                if (auto file = find(root / directory.subdir, name)) {
                    closest = file;
                    closestDistance = distance;
                    // Leaves only the loop over the roots; a later directory may still be nearer.
                    break;
                }
            }
        }
        return closest;
    }
};

// The order sets precedence, the user's directories first. With HOME=/home/u and no XDG variables
// the list is /home/u/.icons, /home/u/.local/share/icons, /usr/local/share/icons, /usr/share/icons
// and /usr/share/pixmaps.
std::vector<fs::path> IconTheme::defaultBaseDirs() {
    std::vector<fs::path> dirs;
    if (auto home = inHome(".icons")) dirs.push_back(*home);
    if (auto data = homeSubdir("XDG_DATA_HOME", ".local/share")) dirs.push_back(*data / "icons");
    auto dataDirs = splitPaths(environment("XDG_DATA_DIRS"));
    if (dataDirs.empty()) dataDirs = {"/usr/local/share", "/usr/share"};
    for (const auto& dir : dataDirs) dirs.push_back(fs::path(dir) / "icons");
    dirs.push_back("/usr/share/pixmaps");
    return dirs;
}

std::string IconTheme::userThemeName() {
    std::vector<fs::path> configDirs;
    if (auto config = homeSubdir("XDG_CONFIG_HOME", ".config")) configDirs.push_back(*config);
    auto systemDirs = splitPaths(environment("XDG_CONFIG_DIRS"));
    if (systemDirs.empty()) systemDirs = {"/etc/xdg"};
    for (const auto& dir : systemDirs) configDirs.push_back(dir);
    for (const auto& dir : configDirs) {
        KeyFile settings;
        if (!settings.load(dir / "gtk-3.0" / "settings.ini")) continue;
        std::string name = settings.string("Settings", "gtk-icon-theme-name");
        // A file without the key, or with a name that is not plain, does not end the search; the
        // next configuration directory is tried.
        if (isPlainName(name)) return name;
    }
    return "hicolor";
}

IconTheme::IconTheme(std::string themeName, std::vector<fs::path> baseDirs) : impl_(std::make_unique<Impl>()) {
    impl_->name = themeName.empty() ? userThemeName() : std::move(themeName);
    // Must be set before addToChain, which reads the themes from these directories.
    impl_->baseDirs = std::move(baseDirs);
    std::set<std::string> visited;
    impl_->addToChain(impl_->name, 0, visited);
    // Does nothing when hicolor was already reached through inheritance; it then keeps its place
    // in the chain.
    impl_->addToChain("hicolor", 0, visited);
}

// Defaulted here, where Impl is complete, because destroying it needs the full type.
IconTheme::~IconTheme() = default;
IconTheme::IconTheme(IconTheme&&) noexcept = default;
IconTheme& IconTheme::operator=(IconTheme&&) noexcept = default;

const std::string& IconTheme::themeName() const { return impl_->name; }

std::optional<std::string> IconTheme::lookup(const std::string& name, int size, int scale) const {
    // An absolute path bypasses the themes, size and scale, and is returned whatever its extension
    // if it is a regular file.
    if (!name.empty() && name.front() == '/') return isRegularFile(name) ? std::optional(name) : std::nullopt;
    if (!isPlainName(name) || size <= 0 || scale <= 0) return std::nullopt;
    // A whole theme is exhausted before the next, so an icon of the wrong size in the chosen theme
    // wins over an exact one in a parent.
    for (const auto& theme : impl_->chain)
        if (auto file = impl_->lookupIn(theme, name, size, scale)) return file;
    // Icons outside any theme lie loose in the base directories.
    for (const auto& base : impl_->baseDirs)
        if (auto file = impl_->find(base, name)) return file;
    return std::nullopt;
}

// Keeps the listings but makes the next use of each one check its mtime, even within the
// one-second interval.
void IconTheme::revalidate() const { ++impl_->generation; }

}  // namespace desktop

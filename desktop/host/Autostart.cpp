/*
 * Writes and removes the desktop entry that starts the dock at login. Both operations find the
 * file through autostartEntryPath(), so they must run with the same environment to meet the same
 * file. Enabling builds the Exec line argument by argument, writes a temporary file and renames it
 * into place.
 */
#include "desktop/host/Autostart.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace desktop {

std::filesystem::path autostartEntryPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path base;
    // An empty or relative value is ignored in favour of the home directory.
    if (config && *config == '/') {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        base = std::filesystem::path(home ? home : "") / ".config";
    }
    return base / "autostart" / "orrery-desktop.desktop";
}

// Escapes in two layers, for the Exec quoting and then for the key's string value. The argument
// a$b is first quoted as "a\$b" and then stored as "a\\$b"; a single literal backslash ends up as
// four. An empty argument becomes a pair of quotes, so it is not lost.
std::string execArgument(const std::string& argument) {
    bool plain = !argument.empty() && argument.find_first_of(" \t\n\"'\\><~|&;$*?#()`=%") == std::string::npos;
    if (plain) return argument;
    std::string quoted = "\"";
    for (char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        if (c == '%') quoted += '%';  // a field code otherwise
        quoted += c;
    }
    quoted += '"';
    // The key's own escapes come on top: each backslash is written twice.
    std::string escaped;
    for (char c : quoted) {
        if (c == '\\') escaped += '\\';
        if (c == '\n') {
            escaped += "\\n";
            continue;
        }
        escaped += c;
    }
    return escaped;
}

bool enableAutostart(const std::vector<std::string>& command, std::string& problem) {
    std::string exec;
    for (const auto& argument : command) exec += (exec.empty() ? "" : " ") + execArgument(argument);
    std::string entry =
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=Orrery\n"
        "Comment=A 3D carousel of your applications at the edge of the screen\n"
        "Exec=" +
        exec +
        "\n"
        "X-GNOME-Autostart-enabled=true\n";
    auto path = autostartEntryPath();
    std::error_code error;
    // A failure here is not reported by itself; opening the file below then fails and sets the
    // problem.
    std::filesystem::create_directories(path.parent_path(), error);
    std::filesystem::path temporary = path;
    // Kept in the same directory so the rename stays on one file system and replaces an old entry
    // in one step.
    temporary += ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << entry;
        // Pushes buffered data out before the check, so a full disk is noticed. The enclosing
        // block closes the file before the rename.
        out.flush();
        if (!out) {
            problem = "cannot write " + temporary.string();
            std::filesystem::remove(temporary, error);
            return false;
        }
    }
    std::filesystem::rename(temporary, path, error);
    if (error) {
        // The message is built before the cleanup below overwrites the error code.
        problem = "cannot write " + path.string() + ": " + error.message();
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

bool disableAutostart(std::string& problem) {
    auto path = autostartEntryPath();
    std::error_code error;
    // Removing a file that does not exist sets no error, so disabling twice succeeds.
    std::filesystem::remove(path, error);
    if (error) {
        problem = "cannot remove " + path.string() + ": " + error.message();
        return false;
    }
    return true;
}

}  // namespace desktop

/*
 * Puts the settings store and plain property-list files behind functions that either succeed or
 * throw a Failure whose text can be shown as it stands. Calls on the device's settings go through
 * the contract functions, whose results and error texts become failures here; files named by a
 * path are read and written directly. The update, replace and remove calls share one convention:
 * errno is cleared first, and writeFailure then compares it with the contract's text. Checking a
 * value against the key table is a separate step that the write functions do not perform
 * themselves.
 */
#include "tools/orrery-defaults/SettingsAccess.h"

#include "contract/SettingsFile.h"
#include "contract/SettingsKeys.h"
#include "platform/foundation/DeviceFiles.h"
#include "tools/orrery-defaults/Failure.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iterator>

namespace tools {
namespace {

constexpr const char* kExchangeFile = "/var/mobile/Library/OrrerySettings.ORS";
constexpr const char* kNotADictionary = "not a property list with a dictionary at its root";

// Falls back to the device path itself when it has no host path, so a message always has a path to
// name.
std::string hostPathOf(std::string_view devicePath) {
    const auto path = foundation::hostPath(devicePath);
    return path ? path->string() : std::string(devicePath);
}

// Why an existing file cannot be read as a property list: its access, its
// kind, or its content. Opening never waits on a FIFO.
std::string readProblem(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    struct stat status {};
    // S_ISREG is consulted only after fstat succeeds; a file whose status cannot be had is
    // reported as not regular.
    const bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    ::close(fd);
    // Reached only once the file has opened, so for a regular file the content is the remaining
    // explanation.
    return regular ? kNotADictionary : "not a regular file";
}

// The contract's account of a failed write, which names the system's reason
// (a full disk, a refused access); said of the host path where it is one.
Failure writeFailure(const std::string& error, int reason) {
    // With ENOSPC, an error ending in ": No space left on device" is rebuilt around the host path.
    // An error with another ending, or a reason of 0, passes through unchanged, because errno then
    // does not explain it.
    const std::string said = std::strerror(reason);
    if (reason != 0 && error.ends_with(": " + said))
        return {kFileFailure, "cannot write " + settingsHostPath() + ": " + said};
    return {kFileFailure, error};
}

}  // namespace

std::string settingsHostPath() { return hostPathOf(contract::settingsFilePath()); }

std::filesystem::path exchangeHostPath() { return hostPathOf(kExchangeFile); }

std::optional<foundation::PlistDict> readExistingSettings() {
    auto settings = contract::readSettings();
    // An empty result alone is ambiguous: no file is a normal answer for the caller, while a file
    // that exists but gave no settings must stop the command before anything is written over it.
    if (!settings && foundation::deviceFileExists(contract::settingsFilePath()))
        throw Failure{kFileFailure,
                      "cannot read " + settingsHostPath() + ": " + readProblem(settingsHostPath()) + "; left as it is"};
    return settings;
}

void updateSettingsOrFail(const foundation::PlistDict& changes) {
    std::string error;
    // Successful calls leave errno alone, so without this reset a value left by earlier work could
    // be taken for the reason of this failure.
    errno = 0;
    if (!contract::updateSettings(changes, &error)) throw writeFailure(error, errno);
}

void replaceSettingsOrFail(const foundation::PlistDict& settings) {
    std::string error;
    errno = 0;
    if (!contract::replaceSettings(settings, &error)) throw writeFailure(error, errno);
}

void removeSettingOrFail(const std::string& key) {
    std::string error;
    errno = 0;
    switch (contract::removeSetting(key, &error)) {
        case contract::Removal::removed: return;
        // An absent key is a failure here, so a mistyped name does not pass for a removal.
        case contract::Removal::absent: throw Failure{kFileFailure, "no key \"" + key + "\" in " + settingsHostPath()};
        case contract::Removal::failed: throw writeFailure(error, errno);
    }
}

foundation::PlistDict readDictionaryFile(const std::filesystem::path& path) {
    std::error_code error;
    // The error_code overload keeps exists from throwing its own exception type; a path that
    // cannot be examined is also reported as no file.
    if (!std::filesystem::exists(path, error)) throw Failure{kFileFailure, "no file at " + path.string()};
    foundation::DeviceReadProblem problem{};
    const auto bytes = foundation::readHostFile(path, &problem);
    // The specific problems are tested before the missing bytes, so the general message below is
    // left for failures with no better explanation.
    if (problem == foundation::DeviceReadProblem::tooLarge)
        throw Failure{kFileFailure, "cannot read " + path.string() + ": larger than the " +
                                        std::to_string(foundation::kMaxDeviceFileBytes) + " bytes a settings file may hold"};
    if (problem == foundation::DeviceReadProblem::cannotOpen)
        throw Failure{kFileFailure, "cannot read " + path.string() + ": " + readProblem(path)};
    if (!bytes) throw Failure{kFileFailure, "cannot read " + path.string()};
    const auto dict = foundation::parsePlistDict(*bytes);
    if (!dict) throw Failure{kFileFailure, "cannot import " + path.string() + ": " + kNotADictionary};
    return *dict;
}

void writeDictionaryFile(const std::filesystem::path& path, const foundation::PlistDict& settings) {
    const auto xml = foundation::toXmlPlist(foundation::PlistValue(settings));
    if (!xml) throw Failure{kFileFailure, "cannot write the settings as a property list"};
    // The temporary file must share the target's directory, since rename replaces a file
    // atomically only within one file system. For "out.plist" the parent is empty, so the template
    // becomes "./.out.plist.XXXXXX".
    const auto directory = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    std::string temporary = (directory / ("." + path.filename().string() + ".XXXXXX")).string();
    // mkstemp fills in the X characters in place, so from here on the string holds the real name
    // that rename and unlink need.
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) throw Failure{kFileFailure, "cannot write " + path.string() + ": " + std::strerror(errno)};
    std::size_t written = 0;
    // One write may take fewer bytes than asked, so each round resumes after those already
    // written.
    while (written < xml->size()) {
        const ssize_t n = ::write(fd, xml->data() + written, xml->size() - written);
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    const int saved = written == xml->size() ? 0 : errno;
    // mkstemp creates the file readable by its owner alone, hence the wider mode. The fsync comes
    // before the rename so the final name does not take over before the data has been flushed.
    const bool ok = saved == 0 && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || ::rename(temporary.c_str(), path.c_str()) != 0) {
        // The reason is copied before unlink, which could change errno.
        const std::string reason = std::strerror(saved ? saved : errno);
        ::unlink(temporary.c_str());
        throw Failure{kFileFailure, "cannot write " + path.string() + ": " + reason};
    }
}

std::string unknownKeyMessage(const std::string& key) {
    std::string message = "no settings key \"" + key + "\"";
    // Only the portrait form is looked up; when the table has it, both forms are suggested.
    const std::string portrait = contract::orientedKey(key, contract::Orientation::Portrait);
    if (contract::keyDescriptor(portrait))
        message +=
            "; did you mean " + portrait + " or " + contract::orientedKey(key, contract::Orientation::Landscape) + "?";
    return message + " (orrery-defaults keys lists them)";
}

void checkAgainstKeyTable(const std::string& key, const foundation::PlistValue& value, bool force) {
    // Force skips the type check as well as the key lookup.
    if (force) return;
    const contract::KeyDescriptor* entry = contract::keyDescriptor(key);
    if (!entry) throw Failure{kUsageFailure, unknownKeyMessage(key) + "; --force stores it anyway"};
    if (auto mismatch = contract::valueMismatch(*entry, value))
        throw Failure{kUsageFailure, *mismatch + "; --force stores it anyway"};
}

}  // namespace tools

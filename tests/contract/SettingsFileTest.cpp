/*
 * Exercises reading and writing of the settings file inside a fresh device root made for each
 * test. Raw bytes go in through writeRaw, past the contract's own writers, or changes go in
 * through its update, replace, modify, remove and seed calls; the outcome is checked by reading
 * back and, where the stored form matters, on the bytes themselves. The concurrent tests fork
 * processes that share nothing but the files, and must wait for them to exit before counting what
 * was lost.
 */
#include "contract/SettingsFile.h"

#include "CommaDecimalLocale.h"
#include "RacingWriter.h"
#include "TempDeviceRoot.h"

#include <plist/plist.h>

#include <cstdlib>
#include <functional>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using foundation::PlistArray;
using foundation::PlistDict;
using foundation::PlistValue;

// Covers strings, integers, a boolean, a real and arrays of two element types. kListValue is a
// number held as a string, so a reader that converts by content would be caught.
const char* kXmlSettings = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
	<key>kListValue</key><string>5</string>
	<key>enabledApps</key><array><string>com.apple.mobilemail</string><string>com.apple.Music</string></array>
	<key>enabledLongHold</key><array><integer>0</integer><integer>2</integer></array>
	<key>wraps</key><false/>
	<key>tilt-portrait</key><real>0.89999997615814209</real>
	<key>maxVisIcons-landscape</key><integer>12</integer>
</dict>
</plist>
)";

// The values kXmlSettings must read as, types included. The real is a float widened to double:
// 0.9f becomes 0.89999997615814209, which is not equal to the double 0.9, hence the cast.
const PlistDict kExpectedSettings{
    {"kListValue", PlistValue("5")},
    {"enabledApps", PlistValue(PlistArray{PlistValue("com.apple.mobilemail"), PlistValue("com.apple.Music")})},
    {"enabledLongHold", PlistValue(PlistArray{PlistValue(0), PlistValue(2)})},
    {"wraps", PlistValue(false)},
    {"tilt-portrait", PlistValue(double(0.9f))},
    {"maxVisIcons-landscape", PlistValue(12)},
};

// Parses the XML into a libplist tree and serialises that as a binary list. XML that does not
// parse leaves root null and gives an empty string, so callers that depend on the bytes should
// check them.
std::string binaryFromXml(const std::string& xml) {
    plist_t root = nullptr;
    plist_from_xml(xml.data(), uint32_t(xml.size()), &root);
    char* bytes = nullptr;
    uint32_t length = 0;
    if (root) plist_to_bin(root, &bytes, &length);
    // Copied by length, because a binary property list contains zero bytes. The buffer is malloc
    // memory owned by the caller and is freed below.
    std::string binary = bytes ? std::string(bytes, length) : std::string();
    free(bytes);
    plist_free(root);
    return binary;
}

using ContractSettingsFile = TempDeviceRoot;

TEST_F(ContractSettingsFile, PathIsUnderThePreferencesOfTheDomain) {
    EXPECT_EQ(contract::settingsFilePath(),
              "/var/mobile/Library/Preferences/" + std::string(contract::SettingsDomain) + ".plist");
}

// Nothing is distinct from an empty dictionary: a caller can tell that there is no file from a
// file without keys.
TEST_F(ContractSettingsFile, MissingFileReadsAsNothing) { EXPECT_EQ(contract::readSettings(), std::nullopt); }

TEST_F(ContractSettingsFile, XmlAndBinaryFilesReadAlike) {
    writeRaw(contract::settingsFilePath(), kXmlSettings);
    EXPECT_EQ(contract::readSettings(), kExpectedSettings);

    const std::string binary = binaryFromXml(kXmlSettings);
    // Guards the second half: had the conversion failed, an empty file would be written and the
    // mismatch below would point at the reader.
    ASSERT_TRUE(binary.starts_with("bplist00"));
    writeRaw(contract::settingsFilePath(), binary);
    EXPECT_EQ(contract::readSettings(), kExpectedSettings);
}

// Two kinds of input must give the same answer: bytes that are no complete property list, and
// well-formed lists whose root is an array or a string instead of a dictionary.
TEST_F(ContractSettingsFile, UnreadableFilesReadAsNothing) {
    // The cut falls inside the root dictionary, after some whole entries, so a reader that
    // returned what it had parsed so far would fail here.
    const std::string truncated = std::string(kXmlSettings).substr(0, 300);
    const std::string arrayRoot = binaryFromXml(
        "<plist version=\"1.0\"><array><string>kListValue</string></array></plist>");
    for (const std::string& bytes : {std::string("garbage \x01\x02"), std::string(), truncated, arrayRoot,
                                     std::string("<plist version=\"1.0\"><string>3</string></plist>")}) {
        writeRaw(contract::settingsFilePath(), bytes);
        EXPECT_EQ(contract::readSettings(), std::nullopt) << bytes;
    }
}

TEST_F(ContractSettingsFile, UpdateCreatesTheFileWithOnlyTheGivenKeys) {
    ASSERT_TRUE(contract::updateSettings({{"wraps", PlistValue(true)}}));
    EXPECT_EQ(contract::readSettings(), (PlistDict{{"wraps", PlistValue(true)}}));
    EXPECT_TRUE(readRaw(contract::settingsFilePath()).starts_with("<?xml")) << "written as an XML property list";
}

TEST_F(ContractSettingsFile, UpdateKeepsEveryOtherKeyAndItsType) {
    // Starting from the binary form makes the update carry every type across from one format to
    // the other, as updates write XML.
    writeRaw(contract::settingsFilePath(), binaryFromXml(kXmlSettings));
    ASSERT_TRUE(contract::updateSettings({{"aKeyOfSomeoneElse", PlistValue("kept")}}));
    // One key changes its boolean and the other its string; kListValue must remain a string and
    // not turn into the integer 7.
    ASSERT_TRUE(contract::updateSettings({{"wraps", PlistValue(true)}, {"kListValue", PlistValue("7")}}));

    PlistDict expected = kExpectedSettings;
    expected["aKeyOfSomeoneElse"] = PlistValue("kept");
    expected["wraps"] = PlistValue(true);
    expected["kListValue"] = PlistValue("7");
    EXPECT_EQ(contract::readSettings(), expected);
}

TEST_F(ContractSettingsFile, UpdateOverAnUnreadableFileStartsFromNothing) {
    writeRaw(contract::settingsFilePath(), "not a property list");
    ASSERT_TRUE(contract::updateSettings({{"favApps", PlistValue(PlistArray{})}}));
    EXPECT_EQ(contract::readSettings(), (PlistDict{{"favApps", PlistValue(PlistArray{})}}));
}

TEST_F(ContractSettingsFile, FailedWriteIsReportedAndLeavesTheFile) {
    writeRaw(contract::settingsFilePath(), kXmlSettings);
    // A folder where the writers' lock belongs: no writer can take it.
    std::filesystem::create_directories(*foundation::hostPath(contract::settingsLockPath()) / "in-the-way");
    std::string error;
    EXPECT_FALSE(contract::updateSettings({{"wraps", PlistValue(true)}}, &error));
    EXPECT_NE(error.find("cannot lock"), std::string::npos) << error;
    EXPECT_FALSE(contract::replaceSettings({{"wraps", PlistValue(true)}}));
    // The key is present in the file, and the answer is failed, not absent: without the lock a
    // removal may not claim to know what the file holds.
    EXPECT_EQ(contract::removeSetting("wraps"), contract::Removal::failed);
    // Compared as bytes and not as values, so even a rewrite with equal contents would show.
    EXPECT_EQ(readRaw(contract::settingsFilePath()), kXmlSettings);
}

// What is at the path but does not read is kept aside, whatever it is, before
// the change is written into a new, readable file; a change that declines
// moves nothing.
TEST_F(ContractSettingsFile, AWriteOverWhatDoesNotReadKeepsItAside) {
    writeRaw(contract::settingsFilePath(), "<plist><dict><key>half");
    // A callback that returns false declines the change. Neither this nor removing a key that is
    // not there is a reason to move the unreadable file.
    EXPECT_FALSE(contract::modifySettings([](PlistDict&) { return false; }));
    EXPECT_EQ(contract::removeSetting("wraps"), contract::Removal::absent);
    EXPECT_TRUE(keptUnreadableSettings().empty());
    // Mode 0 also stops an ordinary user from opening the file, so the next write has to set it
    // aside without having read it.
    chmod(foundation::hostPath(contract::settingsFilePath())->c_str(), 0);
    ASSERT_TRUE(contract::updateSettings({{"wraps", PlistValue(true)}}));
    // The first update has left a readable file, so this one must merge with it and keep nothing
    // aside; a second backup would break the count below.
    ASSERT_TRUE(contract::updateSettings({{"tilt-portrait", PlistValue(0.5)}}));
    EXPECT_EQ(contract::readSettings(), (PlistDict{{"wraps", PlistValue(true)}, {"tilt-portrait", PlistValue(0.5)}}));
    // The new file must not take over mode 0 from the one it replaces, or other readers would be
    // shut out.
    EXPECT_EQ(std::filesystem::status(*foundation::hostPath(contract::settingsFilePath())).permissions(),
              std::filesystem::perms(0644));
    // Exactly one file was kept, with its bytes intact. Comparing them also requires that the kept
    // copy can be opened, although the original had mode 0.
    EXPECT_EQ(keptUnreadableSettings(), std::vector<std::string>{"<plist><dict><key>half"});

    std::filesystem::remove(*foundation::hostPath(contract::settingsFilePath()));
    // A file cannot be renamed over a folder, so the write succeeds only if the folder is moved
    // out of the way first. It is given a child so that it is not empty either.
    std::filesystem::create_directories(*foundation::hostPath(contract::settingsFilePath()) / "a-folder");
    ASSERT_TRUE(contract::updateSettings({{"wraps", PlistValue(false)}}));
    EXPECT_EQ(contract::readSettings(), (PlistDict{{"wraps", PlistValue(false)}}));
}

// Deleting runs under the lock too: keys written meanwhile by another process stay.
TEST_F(ContractSettingsFile, RemovalsLoseNothingAnotherProcessWritesMeanwhile) {
    constexpr int kKeys = 200;
    ASSERT_TRUE(contract::replaceSettings(RacingWriter::doomedKeys(kKeys)));
    // The constructor returns once the other process has stored its first key, so the removals
    // below overlap with its remaining writes.
    RacingWriter other(kKeys);
    for (int k = 0; k < kKeys; ++k) EXPECT_EQ(contract::removeSetting(RacingWriter::doomedKey(k)), contract::Removal::removed);
    // Waits for the other process, so it has to come before the size check. That check then proves
    // both halves at once: 200 doomed keys gone and 200 raced keys present.
    EXPECT_EQ(other.lostKeys(), 0) << "keys lost of " << kKeys;
    EXPECT_EQ(contract::readSettings()->size(), std::size_t(kKeys));
}

TEST_F(ContractSettingsFile, ReplaceDropsKeysThatAreNotGiven) {
    writeRaw(contract::settingsFilePath(), kXmlSettings);
    // Unlike an update, a replacement does not merge: all six keys of the stored file must go.
    ASSERT_TRUE(contract::replaceSettings({{"favApps", PlistValue(PlistArray{PlistValue("a")})}}));
    EXPECT_EQ(contract::readSettings(), (PlistDict{{"favApps", PlistValue(PlistArray{PlistValue("a")})}}));
}

TEST_F(ContractSettingsFile, RealsSurviveAWriteUnderACommaDecimalLocale) {
    // Affects the whole process until the end of the scope, including when the test is skipped.
    // Number formatting that follows the locale would write a comma into the real, which must come
    // back as exactly the same double.
    const CommaDecimalLocale locale;
    if (!locale.active()) GTEST_SKIP() << "no comma-decimal locale installed";
    ASSERT_TRUE(contract::updateSettings({{"iconSpacing-portrait", PlistValue(double(1.2f))}}));
    EXPECT_EQ(contract::readSettings(), (PlistDict{{"iconSpacing-portrait", PlistValue(double(1.2f))}}));
}

// Forks a process that runs `body` and exits with its verdict.
pid_t inAnotherProcess(const std::function<bool()>& body) {
    pid_t child = fork();
    // _exit runs no destructors or exit handlers and does not flush copied output buffers, so the
    // child cannot run the test's teardown and delete the device root under its parent.
    if (child == 0) _exit(body() ? 0 : 1);
    return child;
}

// Reaps the child and accepts only a normal exit with status 0; a child killed by a signal counts
// as a failure.
bool exitedWell(pid_t child) {
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(ContractSettingsFile, TwoProcessesUpdatingAtOnceLoseNoWrite) {
    constexpr int kWrites = 150;
    ASSERT_TRUE(contract::updateSettings({{"kept", PlistValue("from before")}}));
    auto writer = [](char who) {
        // The inner function holds the letter by value, as it runs after the outer call has
        // returned.
        return [who] {
            for (int k = 0; k < kWrites; ++k)
                if (!contract::updateSettings({{std::string(1, who) + std::to_string(k), PlistValue(k)}})) return false;
            return true;
        };
    };
    // Both children are started before either is waited for, otherwise the writes would follow one
    // another. Their keys, a0 to a149 and b0 to b149, never collide, so a missing key means a lost
    // update.
    const pid_t a = inAnotherProcess(writer('a')), b = inAnotherProcess(writer('b'));
    EXPECT_TRUE(exitedWell(a));
    EXPECT_TRUE(exitedWell(b));
    const auto settings = contract::readSettings();
    ASSERT_TRUE(settings);
    int lost = 0;
    for (char who : {'a', 'b'})
        for (int k = 0; k < kWrites; ++k) lost += settings->count(std::string(1, who) + std::to_string(k)) ? 0 : 1;
    EXPECT_EQ(lost, 0) << "writes lost of " << 2 * kWrites;
    EXPECT_EQ(settings->at("kept"), PlistValue("from before"));
}

// As the dock's uninstall and the applications editor both rewrite one list.
TEST_F(ContractSettingsFile, TwoProcessesEditingOneListLoseNoElement) {
    constexpr int kEdits = 100;
    auto appender = [](char who) {
        return [who] {
            for (int k = 0; k < kEdits; ++k) {
                // The list is read and extended inside one callback. Reading it first and storing
                // it with a separate update would let the other process append in between, and
                // that element would be overwritten.
                const bool written = contract::modifySettings([&](PlistDict& settings) {
                    PlistArray apps;
                    // Looking up a missing key adds an empty value that is no array, so the first
                    // edit starts from an empty list.
                    if (auto* stored = settings["enabledApps"].array()) apps = *stored;
                    apps.emplace_back(std::string(1, who) + std::to_string(k));
                    settings["enabledApps"] = PlistValue(std::move(apps));
                    return true;
                });
                if (!written) return false;
            }
            return true;
        };
    };
    const pid_t a = inAnotherProcess(appender('a')), b = inAnotherProcess(appender('b'));
    EXPECT_TRUE(exitedWell(a));
    EXPECT_TRUE(exitedWell(b));
    const auto settings = contract::readSettings();
    ASSERT_TRUE(settings && settings->at("enabledApps").array());
    // Each process appends 100 elements, so one lost append leaves fewer than 200.
    EXPECT_EQ(settings->at("enabledApps").array()->size(), std::size_t(2 * kEdits));

    std::string error;
    const std::string before = readRaw(contract::settingsFilePath());
    EXPECT_FALSE(contract::modifySettings([](PlistDict& settings) {
        // The dictionary is emptied before the change is declined, which shows that edits made in
        // the callback are dropped and not merely that an untouched dictionary is skipped.
        settings.clear();
        return false;
    }, &error));
    EXPECT_EQ(readRaw(contract::settingsFilePath()), before) << "a declined change writes nothing";
}

TEST_F(ContractSettingsFile, WhatReadersWouldRefuseIsNeverWritten) {
    ASSERT_TRUE(contract::updateSettings({{"wraps", PlistValue(true)}}));
    const std::string before = readRaw(contract::settingsFilePath());
    PlistValue deep = 1;
    // Wraps the integer in one array per permitted level; the root dictionary around them takes
    // the nesting past the limit.
    for (int k = 0; k < foundation::kMaxPlistDepth; ++k) deep = PlistArray{deep};
    // The list of applications holds 700000 strings of 15 bytes, 10500000 in all, but each takes
    // 32 bytes with its string tags: 22400000, over the limit of 16777216. The last case passes an
    // explicit length, since a plain C string would end at the zero byte and hide it.
    const std::pair<PlistDict, const char*> cases[] = {
        {{{"huge", PlistValue(std::string(foundation::kMaxPlistBytes, 'x'))}}, "16777216 bytes"},
        // Under the size limit as values, over it as XML text.
        {{{"apps", PlistValue(PlistArray(700000, PlistValue("com.example.app")))}}, "16777216 bytes"},
        {{{"deep", deep}}, "deeper than 64 levels"},
        {{{"cut", PlistValue(std::string("a\0b", 3))}}, "NUL"},
    };
    for (const auto& [changes, reason] : cases) {
        std::string error;
        EXPECT_FALSE(contract::updateSettings(changes, &error)) << reason;
        EXPECT_NE(error.find(reason), std::string::npos) << error;
        EXPECT_FALSE(contract::replaceSettings(changes, &error)) << reason;
        // Checked after both writers in each round, so a refusal that had already truncated or
        // replaced the file is pinned to its case.
        EXPECT_EQ(readRaw(contract::settingsFilePath()), before) << reason;
    }
    EXPECT_EQ(contract::readSettings(), (PlistDict{{"wraps", PlistValue(true)}}));
}

TEST_F(ContractSettingsFile, ReadsOfAnUnchangedFileShareOneParseAndSeeEveryChange) {
    ASSERT_TRUE(contract::updateSettings({{"kListValue", PlistValue("3")}}));
    const auto first = contract::readSettingsSnapshot();
    EXPECT_EQ(contract::readSettingsSnapshot(), first) << "an unchanged file is not parsed again";

    // Rewritten in place, same size: the same inode, new times.
    std::string bytes = readRaw(contract::settingsFilePath());
    // Both texts are 18 characters long, so the size of the file cannot give the change away.
    bytes.replace(bytes.find("<string>3</string>"), 18, "<string>7</string>");
    writeRaw(contract::settingsFilePath(), bytes);
    EXPECT_EQ(contract::readSettings(), (PlistDict{{"kListValue", PlistValue("7")}}));

    // Replaced by another process.
    EXPECT_TRUE(exitedWell(inAnotherProcess([] { return contract::updateSettings({{"wraps", PlistValue(true)}}); })));
    // The child's memory is separate, so the parent can learn of the write only from the file.
    EXPECT_EQ(contract::readSettings(), (PlistDict{{"kListValue", PlistValue("7")}, {"wraps", PlistValue(true)}}));

    // Gone, then another device root.
    std::filesystem::remove(*foundation::hostPath(contract::settingsFilePath()));
    EXPECT_EQ(contract::readSettings(), std::nullopt);
    // Placed under the first root so that the teardown removes both.
    const std::filesystem::path other = root_ / "other-root";
    foundation::setDeviceRoot(other);
    writeRaw(contract::settingsFilePath(), kXmlSettings);
    // The device path is the same as before while the host file behind it differs, so a parse
    // remembered by device path alone would be stale.
    EXPECT_EQ(contract::readSettings(), kExpectedSettings);
}

TEST_F(ContractSettingsFile, SeedingKeepsAnUnreadableFileAndWritesAnOrdinaryOne) {
    writeRaw(contract::settingsFilePath(), "<plist><dict><key>half");
    chmod(foundation::hostPath(contract::settingsFilePath())->c_str(), 0);
    const PlistDict seeded{{"kListValue", PlistValue("3")}};
    ASSERT_TRUE(contract::seedSettings(seeded));
    EXPECT_EQ(contract::readSettings(), seeded);
    const std::string backup = "/var/mobile/Library/Preferences/org.orrery.dock.unreadable-";
    int backups = 0;
    for (const auto& entry : std::filesystem::directory_iterator(foundation::hostPath(backup)->parent_path())) {
        if (!entry.path().filename().string().starts_with("org.orrery.dock.unreadable-")) continue;
        ++backups;
        // readRaw expects a device path, so the file name found on the host is joined to the
        // folder part of the backup prefix.
        EXPECT_EQ(readRaw(backup.substr(0, backup.rfind('/') + 1) + entry.path().filename().string()),
                  "<plist><dict><key>half");
    }
    EXPECT_EQ(backups, 1);
    EXPECT_EQ(std::filesystem::status(*foundation::hostPath(contract::settingsFilePath())).permissions(),
              std::filesystem::perms(0644));
    // Refusal is reported as false, and the read below confirms that the first seed still stands.
    EXPECT_FALSE(contract::seedSettings({{"kListValue", PlistValue("5")}})) << "a readable file is never seeded over";
    EXPECT_EQ(contract::readSettings(), seeded);
}

}  // namespace

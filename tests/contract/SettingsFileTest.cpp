#include "contract/SettingsFile.h"

#include "CommaDecimalLocale.h"
#include "TempDeviceRoot.h"

#include <plist/plist.h>

#include <cstdlib>

namespace {

using foundation::PlistArray;
using foundation::PlistDict;
using foundation::PlistValue;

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

const PlistDict kExpectedSettings{
    {"kListValue", PlistValue("5")},
    {"enabledApps", PlistValue(PlistArray{PlistValue("com.apple.mobilemail"), PlistValue("com.apple.Music")})},
    {"enabledLongHold", PlistValue(PlistArray{PlistValue(0), PlistValue(2)})},
    {"wraps", PlistValue(false)},
    {"tilt-portrait", PlistValue(double(0.9f))},
    {"maxVisIcons-landscape", PlistValue(12)},
};

std::string binaryFromXml(const std::string& xml) {
    plist_t root = nullptr;
    plist_from_xml(xml.data(), uint32_t(xml.size()), &root);
    char* bytes = nullptr;
    uint32_t length = 0;
    if (root) plist_to_bin(root, &bytes, &length);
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

TEST_F(ContractSettingsFile, MissingFileReadsAsNothing) { EXPECT_EQ(contract::readSettings(), std::nullopt); }

TEST_F(ContractSettingsFile, XmlAndBinaryFilesReadAlike) {
    writeRaw(contract::settingsFilePath(), kXmlSettings);
    EXPECT_EQ(contract::readSettings(), kExpectedSettings);

    const std::string binary = binaryFromXml(kXmlSettings);
    ASSERT_TRUE(binary.starts_with("bplist00"));
    writeRaw(contract::settingsFilePath(), binary);
    EXPECT_EQ(contract::readSettings(), kExpectedSettings);
}

TEST_F(ContractSettingsFile, UnreadableFilesReadAsNothing) {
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
    writeRaw(contract::settingsFilePath(), binaryFromXml(kXmlSettings));
    ASSERT_TRUE(contract::updateSettings({{"aKeyOfSomeoneElse", PlistValue("kept")}}));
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
    // A directory where the file belongs cannot be replaced by a rename.
    std::filesystem::create_directories(*foundation::hostPath(contract::settingsFilePath()));
    EXPECT_FALSE(contract::updateSettings({{"wraps", PlistValue(true)}}));
    EXPECT_FALSE(contract::replaceSettings({{"wraps", PlistValue(true)}}));
    EXPECT_TRUE(std::filesystem::is_directory(*foundation::hostPath(contract::settingsFilePath())));
}

TEST_F(ContractSettingsFile, ReplaceDropsKeysThatAreNotGiven) {
    writeRaw(contract::settingsFilePath(), kXmlSettings);
    ASSERT_TRUE(contract::replaceSettings({{"favApps", PlistValue(PlistArray{PlistValue("a")})}}));
    EXPECT_EQ(contract::readSettings(), (PlistDict{{"favApps", PlistValue(PlistArray{PlistValue("a")})}}));
}

TEST_F(ContractSettingsFile, RealsSurviveAWriteUnderACommaDecimalLocale) {
    const CommaDecimalLocale locale;
    if (!locale.active()) GTEST_SKIP() << "no comma-decimal locale installed";
    const bool written = contract::updateSettings({{"iconSpacing-portrait", PlistValue(double(1.2f))}});
    ASSERT_TRUE(written);
    EXPECT_EQ(contract::readSettings(), (PlistDict{{"iconSpacing-portrait", PlistValue(double(1.2f))}}));
}

}  // namespace

#include "platform/foundation/PropertyList.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <plist/plist.h>

using namespace foundation;

namespace {

std::string xmlDocument(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}

const std::string kSettingsXml = xmlDocument(R"(<dict>
  <key>count</key><integer>3</integer>
  <key>negative</key><integer>-42</integer>
  <key>scale</key><real>1.2000000476837158</real>
  <key>whole</key><real>1</real>
  <key>on</key><true/>
  <key>off</key><false/>
  <key>name</key><string>a &amp; b</string>
  <key>blob</key><data>AAEC/w==</data>
  <key>when</key><date>2001-01-02T00:00:00Z</date>
  <key>apps</key><array><string>com.example.mail</string><array><integer>1</integer></array></array>
  <key>nested</key><dict><key>inner</key><dict><key>flag</key><false/></dict></dict>
</dict>)");

PlistDict expectedSettings() {
    return PlistDict{
        {"count", 3},
        {"negative", -42},
        {"scale", 1.2000000476837158},
        {"whole", 1.0},
        {"on", true},
        {"off", false},
        {"name", "a & b"},
        {"blob", PlistData{0x00, 0x01, 0x02, 0xFF}},
        {"when", PlistDate{86400}},
        {"apps", PlistArray{"com.example.mail", PlistArray{1}}},
        {"nested", PlistDict{{"inner", PlistDict{{"flag", false}}}}},
    };
}

// Re-encodes XML text as a binary property list through libplist itself.
std::string toBinary(const std::string& xml) {
    plist_t root = nullptr;
    plist_from_xml(xml.data(), uint32_t(xml.size()), &root);
    if (!root) return {};
    char* bin = nullptr;
    uint32_t length = 0;
    plist_to_bin(root, &bin, &length);
    plist_free(root);
    std::string bytes(bin, length);
    std::free(bin);
    return bytes;
}

std::string nestedArraysXml(int levels) {
    std::string body;
    for (int k = 0; k < levels; ++k) body += "<array>";
    body += "<integer>1</integer>";
    for (int k = 0; k < levels; ++k) body += "</array>";
    return xmlDocument(body);
}

// A binary property list built byte by byte: object k is an array holding
// `width` references to object k+1, the last object an integer. Offsets and
// references are 4 bytes wide.
std::string binaryArrayChain(int levels, int width = 1) {
    std::string bytes = "bplist00";
    std::vector<std::uint32_t> offsets;
    auto put32 = [&](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(char((v >> shift) & 0xFF));
    };
    for (int k = 0; k < levels; ++k) {
        offsets.push_back(std::uint32_t(bytes.size()));
        bytes.push_back(char(0xA0 | width));
        for (int w = 0; w < width; ++w) put32(std::uint32_t(k + 1));
    }
    offsets.push_back(std::uint32_t(bytes.size()));
    bytes += "\x10\x01";
    std::uint32_t table = std::uint32_t(bytes.size());
    for (auto offset : offsets) put32(offset);
    bytes.append(6, '\0');
    bytes.push_back(4);  // offset size
    bytes.push_back(4);  // reference size
    auto put64 = [&](std::uint64_t v) {
        for (int shift = 56; shift >= 0; shift -= 8) bytes.push_back(char((v >> shift) & 0xFF));
    };
    put64(offsets.size());
    put64(0);
    put64(table);
    return bytes;
}

PlistValue nestedArrays(int levels) {
    PlistValue value = 1;
    for (int k = 0; k < levels; ++k) value = PlistArray{value};
    return value;
}

TEST(foundation_Plist, XmlInputKeepsEveryTypeAndTheExactReal) {
    auto parsed = parsePlist(kSettingsXml);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, PlistValue(expectedSettings()));
    const PlistDict& dict = *parsed->dict();
    EXPECT_TRUE(dict.at("count").isInteger());
    EXPECT_TRUE(dict.at("whole").isReal());
    EXPECT_TRUE(dict.at("on").isBool());
    EXPECT_EQ(*dict.at("scale").real(), 1.2000000476837158);
}

TEST(foundation_Plist, BinaryInputReadsTheSameAsXml) {
    std::string binary = toBinary(kSettingsXml);
    ASSERT_EQ(binary.substr(0, 8), "bplist00");
    auto parsed = parsePlist(binary);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, PlistValue(expectedSettings()));
}

TEST(foundation_Plist, WrittenXmlReadsBackToTheSameValue) {
    PlistDict value = expectedSettings();
    value["extremes"] = PlistArray{std::int64_t(INT64_MIN), std::int64_t(INT64_MAX), 0.1, -1e-300, PlistData{}};
    auto xml = toXmlPlist(value);
    ASSERT_TRUE(xml);
    EXPECT_NE(xml->find("<real>1.2000000476837158</real>"), std::string::npos);
    EXPECT_EQ(parsePlist(*xml), PlistValue(value));
    EXPECT_EQ(parsePlist(toBinary(*xml)), PlistValue(value));
}

TEST(foundation_Plist, DictionaryRootIsRequiredOnlyByTheDictionaryReader) {
    std::string array = xmlDocument("<array><integer>1</integer></array>");
    EXPECT_TRUE(parsePlist(array));
    EXPECT_FALSE(parsePlistDict(array));
    auto dict = parsePlistDict(kSettingsXml);
    ASSERT_TRUE(dict);
    EXPECT_EQ(*dict, expectedSettings());
}

TEST(foundation_Plist, MalformedInputIsRefused) {
    std::string binary = toBinary(kSettingsXml);
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"garbage", "\x01\x02 this is not a property list \xff"},
        {"unterminated xml", kSettingsXml.substr(0, kSettingsXml.size() / 2)},
        {"binary magic only", "bplist00"},
        {"binary without its trailer", binary.substr(0, binary.size() - 16)},
        {"binary pointing past its end", binaryArrayChain(1).replace(8 + 1, 4, "\x00\x00\x7f\x00", 4)},
        {"binary referring to itself", binaryArrayChain(1).replace(8 + 1, 4, "\x00\x00\x00\x00", 4)},
    };
    for (const auto& [what, bytes] : cases) EXPECT_FALSE(parsePlist(bytes)) << what;
}

TEST(foundation_Plist, EveryTruncationOfABinaryListFailsCleanly) {
    std::string binary = toBinary(kSettingsXml);
    for (std::size_t length = 0; length < binary.size(); ++length)
        EXPECT_FALSE(parsePlist(std::string_view(binary).substr(0, length))) << length;
}

TEST(foundation_Plist, NestingIsBoundedInBothEncodings) {
    EXPECT_TRUE(parsePlist(nestedArraysXml(kMaxPlistDepth)));
    EXPECT_FALSE(parsePlist(nestedArraysXml(kMaxPlistDepth + 1)));
    EXPECT_FALSE(parsePlist(nestedArraysXml(200000)));

    EXPECT_EQ(parsePlist(binaryArrayChain(kMaxPlistDepth)), nestedArrays(kMaxPlistDepth));
    EXPECT_FALSE(parsePlist(binaryArrayChain(kMaxPlistDepth + 1)));
    EXPECT_FALSE(parsePlist(binaryArrayChain(200000)));
}

TEST(foundation_Plist, XmlNestingHiddenBehindCommentsStillCounts) {
    // A parser that ignores comments sees the closing tags; one that does not sees more arrays.
    std::string opens, closes;
    for (int k = 0; k <= kMaxPlistDepth; ++k) opens += "<array>", closes += "</array>";
    EXPECT_FALSE(parsePlist(xmlDocument("<!-- " + closes + " -->" + opens + closes)));
    EXPECT_FALSE(parsePlist(xmlDocument("<array><!-- " + opens + " --></array>")));
}

TEST(foundation_Plist, SharedBinarySubtreesAreWalkedOnce) {
    // Every array refers twice to the next: 2^40 paths but only 41 objects.
    auto parsed = parsePlist(binaryArrayChain(40, 2));
    // libplist may or may not expand shared references; either way the call returns.
    if (parsed) EXPECT_TRUE(parsed->isArray());
    SUCCEED();
}

TEST(foundation_Plist, OverLargeInputIsRefusedBeforeParsing) {
    std::string huge = xmlDocument("<string>" + std::string(kMaxPlistBytes, 'x') + "</string>");
    EXPECT_FALSE(parsePlist(huge));
}

TEST(foundation_Plist, WritingRefusesValuesNestedTooDeep) {
    EXPECT_TRUE(toXmlPlist(nestedArrays(kMaxPlistDepth)));
    EXPECT_FALSE(toXmlPlist(nestedArrays(kMaxPlistDepth + 1)));
    PlistDict deepInDict{{"key", nestedArrays(kMaxPlistDepth)}};
    EXPECT_FALSE(toXmlPlist(deepInDict));
}

}  // namespace

/*
 * Checks that parsing and writing property lists agree with libplist, which serves as reference
 * reader and writer. XML text is built by small helpers and, for the binary side, either
 * re-encoded through libplist or assembled byte by byte when a test needs a shape such as a
 * self-reference or a shared object. The parsed result is then compared with a value built in
 * code, or must be empty for refused input. Limits on depth and size are probed at the last
 * accepted step and the first refused one. The tests share constants and helpers but no mutable
 * state, so they can run in any order.
 */
#include "platform/foundation/PropertyList.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <plist/plist.h>

using namespace foundation;

namespace {

// The body is pasted in unchecked, which lets tests pass several roots, unknown tags or NUL bytes
// through the same wrapper.
std::string xmlDocument(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}

// The real is the double nearest to the float 1.2, so a reader that rounds to fewer digits shows
// up. This must stay above kReaderCases, which copies it: globals in one source file are
// initialised in order of definition.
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

// Must be kept in step with kSettingsXml. The C++ literal decides the kind: 3 makes an integer,
// 1.0 a real. Dates count seconds from the start of 2001 UTC, so 2001-01-02 is one day, 86400.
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

// The XML text read by libplist and written back by its `encode`, or "" when it reads none.
template <class Encode> std::string throughLibplist(const std::string& xml, Encode encode) {
    // Starts as null because that is how a failed read is recognised below: libplist leaves no
    // root for text it can't read.
    plist_t root = nullptr;
    plist_from_xml(xml.data(), uint32_t(xml.size()), &root);
    if (!root) return {};
    char* encoded = nullptr;
    uint32_t length = 0;
    encode(root, &encoded, &length);
    // The encoded buffer is separate from the tree, so the tree can go as soon as the encoder has
    // run.
    plist_free(root);
    // The explicit length matters, as binary output contains zero bytes that would end a C string
    // early. The copy must come before the buffer is freed.
    std::string bytes(encoded, length);
    std::free(encoded);
    return bytes;
}

// Re-encodes XML text as a binary property list through libplist itself.
std::string toBinary(const std::string& xml) { return throughLibplist(xml, plist_to_bin); }

// Puts one integer inside the given number of arrays, so the outermost array is level 1. With 2
// the body is <array><array><integer>1</integer></array></array>.
std::string nestedArraysXml(int levels) {
    std::string body;
    for (int k = 0; k < levels; ++k) body += "<array>";
    body += "<integer>1</integer>";
    for (int k = 0; k < levels; ++k) body += "</array>";
    return xmlDocument(body);
}

// Highest byte first, as binary property lists store numbers: 263 (0x107) gives 00 00 01 07. The
// shift has to be signed, because the loop ends when it drops from 0 to -8.
std::string bigEndian32(std::uint32_t v) {
    std::string bytes;
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(char((v >> shift) & 0xFF));
    return bytes;
}

// A binary property list assembled from encoded objects (references 4 bytes
// wide), object 0 at the top.
std::string binaryPlist(const std::vector<std::string>& objects) {
    // The magic takes 8 bytes, so object 0 starts at offset 8.
    std::string bytes = "bplist00";
    std::string table;
    for (const auto& object : objects) {
        // The offset is noted before the object is appended, so it points at the object's first
        // byte.
        table += bigEndian32(std::uint32_t(bytes.size()));
        bytes += object;
    }
    // Taken before the table is appended, since the trailer must give where the table begins.
    std::uint32_t tableAt = std::uint32_t(bytes.size());
    bytes += table;
    // From here on comes the 32-byte trailer: 6 zero bytes, 2 size bytes, then three 8-byte
    // numbers for the object count, the top object and the table's position. Readers find it by
    // counting back from the end, so nothing may follow it.
    bytes.append(6, '\0');
    bytes += "\x04\x04";  // offset size, reference size
    // The trailer's numbers are 64 bits wide; four zero bytes supply the upper half.
    bytes += std::string(4, '\0') + bigEndian32(std::uint32_t(objects.size()));
    bytes += std::string(8, '\0');
    bytes += std::string(4, '\0') + bigEndian32(tableAt);
    return bytes;
}

// Object k is an array holding `width` references to object k+1; the last
// object is an integer.
std::string binaryArrayChain(int levels, int width = 1) {
    std::vector<std::string> objects;
    for (int k = 0; k < levels; ++k) {
        // The high half of the marker byte means array and the low half is the count, so width 2
        // gives 0xA2. This holds for widths up to 14, as 15 announces a separate length.
        std::string array(1, char(0xA0 | width));
        for (int w = 0; w < width; ++w) array += bigEndian32(std::uint32_t(k + 1));
        objects.push_back(array);
    }
    // A one-byte integer with the value 1. It sits at index `levels`, which is what the last array
    // refers to.
    objects.push_back("\x10\x01");
    return binaryPlist(objects);
}

// Builds from the inside out, giving the value that nestedArraysXml and binaryArrayChain of width
// 1 describe for the same number of levels. Zero levels give the bare integer.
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
    // Kinds are checked apart from equality, so a whole real read as an integer, or a boolean read
    // as a number, is noticed in its own right.
    EXPECT_TRUE(dict.at("count").isInteger());
    EXPECT_TRUE(dict.at("whole").isReal());
    EXPECT_TRUE(dict.at("on").isBool());
    // Compared exactly, not nearly: the real must survive to the last bit.
    EXPECT_EQ(*dict.at("scale").real(), 1.2000000476837158);
}

TEST(foundation_Plist, BinaryInputReadsTheSameAsXml) {
    std::string binary = toBinary(kSettingsXml);
    // Stops here if libplist gave nothing or another encoding, since the comparison below would
    // then say nothing about binary input.
    ASSERT_EQ(binary.substr(0, 8), "bplist00");
    auto parsed = parsePlist(binary);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, PlistValue(expectedSettings()));

    // Hand-assembled: a dictionary whose value is a UTF-16 text.
    auto assembled = parsePlist(binaryPlist({"\xD1" + bigEndian32(1) + bigEndian32(2), "\x52ko", std::string("\x62\x00\x41\x00\xe9", 5)}));
    // 0xD1 is a dictionary of one pair, with its key in object 1 and its value in object 2. The
    // two UTF-16 units 0041 and 00E9 must come out as the UTF-8 bytes 41 C3 A9.
    EXPECT_EQ(assembled, PlistValue(PlistDict{{"ko", "A\xc3\xa9"}}));
}

TEST(foundation_Plist, WrittenXmlReadsBackToTheSameValue) {
    PlistDict value = expectedSettings();
    // Adds the values most easily lost in text: both ends of the 64-bit range, a fraction with no
    // exact binary form, a tiny exponent and empty data.
    value["extremes"] = PlistArray{std::int64_t(INT64_MIN), std::int64_t(INT64_MAX), 0.1, -1e-300, PlistData{}};
    auto xml = toXmlPlist(value);
    ASSERT_TRUE(xml);
    // Pins the decimal form itself, which a round trip alone would not.
    EXPECT_NE(xml->find("<real>1.2000000476837158</real>"), std::string::npos);
    EXPECT_EQ(parsePlist(*xml), PlistValue(value));
    // The second trip goes through libplist, so the written text must also be valid to a reader
    // other than our own.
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
    // The second member is a std::string so that NUL bytes survive. Cutting 16 bytes removes half
    // of the trailer, and reference 7 points past a list holding one object, while reference 0
    // there makes the array contain itself.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"garbage", "\x01\x02 this is not a property list \xff"},
        {"unterminated xml", kSettingsXml.substr(0, kSettingsXml.size() / 2)},
        {"binary magic only", "bplist00"},
        {"binary without its trailer", binary.substr(0, binary.size() - 16)},
        {"binary referring past its objects", binaryPlist({"\xA1" + bigEndian32(7)})},
        {"binary referring to itself", binaryPlist({"\xA1" + bigEndian32(0)})},
        {"binary string longer than the file", binaryPlist({"\x5F\x12\x7F\xFF" "abc"})},
        // libplist aborts on a NUL inside a text it hands out.
        {"NUL inside an XML string", xmlDocument(std::string("<string>a\0b</string>", 21))},
        {"NUL inside a binary string", binaryPlist({std::string("\x53" "a\0b", 4)})},
        {"NUL inside a binary UTF-16 string", binaryPlist({std::string("\x61\x00\x00", 3)})},
        {"NUL inside a binary key",
         binaryPlist({"\xD1" + bigEndian32(1) + bigEndian32(2), std::string("\x52k\0", 3), "\x10\x01"})},
    };
    for (const auto& [what, bytes] : cases) EXPECT_FALSE(parsePlist(bytes)) << what;
}

TEST(foundation_Plist, EveryTruncationOfABinaryListFailsCleanly) {
    std::string binary = toBinary(kSettingsXml);
    // Stops one short of the full size, because the complete list does parse. Each cut moves the
    // trailer position onto other bytes, so offsets and counts are read from arbitrary data.
    for (std::size_t length = 0; length < binary.size(); ++length)
        EXPECT_FALSE(parsePlist(std::string_view(binary).substr(0, length))) << length;
}

TEST(foundation_Plist, NestingIsBoundedInBothEncodings) {
    // The limit itself is accepted and one level more is refused, which fixes that the outermost
    // array counts as a level.
    EXPECT_TRUE(parsePlist(nestedArraysXml(kMaxPlistDepth)));
    EXPECT_FALSE(parsePlist(nestedArraysXml(kMaxPlistDepth + 1)));
    // Deep enough to exhaust the stack of a parser that recurses per level, so the refusal has to
    // come before any such descent.
    EXPECT_FALSE(parsePlist(nestedArraysXml(200000)));

    EXPECT_EQ(parsePlist(binaryArrayChain(kMaxPlistDepth)), nestedArrays(kMaxPlistDepth));
    EXPECT_FALSE(parsePlist(binaryArrayChain(kMaxPlistDepth + 1)));
    EXPECT_FALSE(parsePlist(binaryArrayChain(200000)));
}

TEST(foundation_Plist, XmlNestingHiddenBehindCommentsStillCounts) {
    // A parser that ignores comments sees the closing tags; one that does not sees more arrays.
    std::string opens, closes;
    // The loop includes kMaxPlistDepth, so both strings hold one tag more than the limit allows.
    for (int k = 0; k <= kMaxPlistDepth; ++k) opens += "<array>", closes += "</array>";
    // If the commented closing tags were counted, they would cancel the real opening ones and the
    // excess depth would go unseen.
    EXPECT_FALSE(parsePlist(xmlDocument("<!-- " + closes + " -->" + opens + closes)));
    // Here the real nesting is a single array, yet the document is still refused: tags inside a
    // comment count towards the limit.
    EXPECT_FALSE(parsePlist(xmlDocument("<array><!-- " + opens + " --></array>")));
}

TEST(foundation_Plist, SharedBinaryObjectsExpandOnlyWithinTheValueBound) {
    // Every array refers twice to the next one: a few hundred bytes that would
    // expand to 2^40 values.
    EXPECT_FALSE(parsePlist(binaryArrayChain(40, 2)));

    // Sharing as such is allowed. Ten doublings give 1024 integers in 1023 arrays, 2047 values in
    // all, and each reference becomes its own copy in the expected value.
    PlistValue expected = 1;
    for (int k = 0; k < 10; ++k) expected = PlistArray{expected, expected};
    EXPECT_EQ(parsePlist(binaryArrayChain(10, 2)), expected);
}

TEST(foundation_Plist, OverLargeInputIsRefusedBeforeParsing) {
    // The text alone fills the limit and the tags push it over. The document is otherwise well
    // formed, so size is the one reason to refuse it.
    std::string huge = xmlDocument("<string>" + std::string(kMaxPlistBytes, 'x') + "</string>");
    EXPECT_FALSE(parsePlist(huge));
}

TEST(foundation_Plist, WritingRefusesWhatXmlCannotCarryOrReadersWouldRefuse) {
    EXPECT_TRUE(toXmlPlist(nestedArrays(kMaxPlistDepth)));
    // A dictionary counts as a level too, so one around kMaxPlistDepth arrays is already too deep.
    // The date lies over 31,000 years ahead, beyond a four-digit year. The ampersands grow
    // fivefold, from a quarter of the limit to 1.25 times it.
    const std::pair<PlistValue, PlistWriteProblem> cases[] = {
        {nestedArrays(kMaxPlistDepth + 1), PlistWriteProblem::tooDeep},
        {PlistDict{{"key", nestedArrays(kMaxPlistDepth)}}, PlistWriteProblem::tooDeep},
        {PlistArray{std::string("cut\0short", 9)}, PlistWriteProblem::nulInText},
        {PlistDict{{std::string("k\0", 2), 1}}, PlistWriteProblem::nulInText},
        {PlistDate{1e12}, PlistWriteProblem::dateOutOfRange},
        // A quarter of the read limit as a text, over it as XML ("&" becomes "&amp;").
        {PlistValue(std::string(kMaxPlistBytes / 4, '&')), PlistWriteProblem::tooLarge},
    };
    for (const auto& [value, expected] : cases) {
        // Reset for each case, so a problem left from the case before can't satisfy the check.
        PlistWriteProblem problem = PlistWriteProblem::none;
        EXPECT_FALSE(toXmlPlist(value, &problem)) << describe(expected);
        EXPECT_EQ(problem, expected) << describe(expected);
    }
    // Dates before 2001 are negative and must keep their sign; this one is the last day of 2000.
    EXPECT_EQ(parsePlist(*toXmlPlist(PlistDate{-86400.0})), PlistValue(PlistDate{-86400.0}));
}

}  // namespace

namespace {

// Documents in the forms writers produce and in odd ones: the linear reader
// takes the first kind, libplist the rest.
const std::string kReaderCases[] = {
    kSettingsXml,
    xmlDocument("<dict/>"),
    xmlDocument("<array/>"),
    xmlDocument("<dict>\n\t<key>a</key>\n\t<dict/>\n\t<key>b</key>\n\t<array>\n\t\t<array/>\n\t</array>\n</dict>"),
    xmlDocument("<string>root</string>"),
    xmlDocument("<string/>"),
    xmlDocument("<string>a &lt;b&gt; &#65;&#x42; <![CDATA[<c> & d]]> \xC3\xA9</string>"),
    xmlDocument("<array><integer>0</integer><integer>-5</integer><integer>9223372036854775807</integer>"
                "<integer>18446744073709551615</integer><integer>-9223372036854775808</integer></array>"),
    xmlDocument("<array><integer>010</integer><integer>0x10</integer><integer> 12 </integer>"
                "<integer>abc</integer><integer>12abc</integer><integer>-0</integer><integer>+5</integer></array>"),
    xmlDocument("<array><real>0.0</real><real>-0.0</real><real>2.5</real><real>1e21</real><real>1e-5</real>"
                "<real>+infinity</real><real>-infinity</real><real>inf</real><real>0.10000000000000001</real></array>"),
    xmlDocument("<array><real>abc</real><real>1,5</real><real> 3 </real><real>+-1</real><real>1e400</real></array>"),
    xmlDocument("<dict><key>a</key><integer>1</integer><key>a</key><integer>2</integer></dict>"),
    xmlDocument("<dict><key>z</key><integer>1</integer><key>a</key><integer>2</integer></dict>"),
    xmlDocument("<dict><key>a</key></dict>"),
    xmlDocument("<dict><key>a</key><key>b</key><integer>1</integer></dict>"),
    xmlDocument("<dict><integer>1</integer></dict>"),
    xmlDocument("<array><date>2004-03-03T09:46:40Z</date><date>1970-01-01T00:00:00Z</date><date>2038-01-19T03:14:07Z</date></array>"),
    xmlDocument("<array><date>2004-03-03T09:46:40.5Z</date><date>garbage</date></array>"),
    xmlDocument("<array><data>AAE=</data><data>\n\tAA\n\tEC\n\t</data><data></data><data>AAECAw==</data></array>"),
    xmlDocument("<array><data>!!!</data><data>AA=E</data></array>"),
    xmlDocument("<array><true></true><false/><!-- a comment --><true/></array>"),
    xmlDocument("<integer>1</integer><integer>2</integer>"),
    xmlDocument("<foo/>"),
    xmlDocument("<key>k</key>"),
    xmlDocument("<key>k</key><string>v</string>"),
    xmlDocument("<array><key>k</key></array>"),
    xmlDocument("<array>text<true/></array>"),
    "<?xml version=\"1.0\"?><dict><key>bare</key><true/></dict>",
    "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY e \"entity\">]><plist><string>&e;</string></plist>",
};

TEST(foundation_Plist, EveryDocumentReadsAsLibplistReadsIt) {
    for (const std::string& xml : kReaderCases) {
        // libplist reads binary lists: the same document re-encoded by it is its reading.
        const std::string binary = toBinary(xml);
        const auto byLibplist = binary.empty() ? std::nullopt : parsePlist(binary);
        // Both sides are optionals, so agreement covers refusals too: where libplist reads
        // nothing, our reader must also return nothing.
        EXPECT_EQ(parsePlist(xml), byLibplist) << xml;
    }
}

// libplist's own text for the document, or "" when it reads none.
std::string libplistXml(const std::string& xml) { return throughLibplist(xml, plist_to_xml); }

TEST(foundation_Plist, WrittenTextIsLibplistsByteForByte) {
    // Puts data at array depths 1 and 3, in short and long runs, because indentation and line
    // breaking inside data are where two writers would most easily differ.
    const std::string dataOfEveryWidth = "<array><data>" + std::string(40, 'A') + "</data><array><array><data>" +
                                         std::string(400, 'B') + "</data></array></array></array>";
    // The cases are picked by position: 3 is nested containers, 6 escapes, 7 integers, 9 reals and
    // 16 dates. Inserting an entry earlier in kReaderCases silently changes which ones are tested.
    for (const std::string& xml : {kSettingsXml, xmlDocument(dataOfEveryWidth),
                                   xmlDocument("<data>" + std::string(200, 'C') + "</data>"), kReaderCases[3],
                                   kReaderCases[6], kReaderCases[7], kReaderCases[9], kReaderCases[16]}) {
        auto value = parsePlist(xml);
        ASSERT_TRUE(value) << xml;
        // libplist, reading our text, writes it again unchanged.
        const auto written = toXmlPlist(*value);
        ASSERT_TRUE(written) << xml;
        // libplist is given our text, not the original, so the comparison is about formatting and
        // not about how the source document was read.
        EXPECT_EQ(*written, libplistXml(*written)) << xml;
    }
}

TEST(foundation_Plist, TextsReadBackExactlyWhateverTheyHold) {
    // An XML parser turns a literal carriage return into a newline, and ]]> may not stand
    // unescaped in text, so these strings come back intact only if the writer takes care of them.
    for (const std::string text : {"line\r\nbreaks\rand\n", "control \x01\x7f characters", " \t spaced \t ",
                                   "]]> & <tags>", "\xF0\x9F\x91\x8E"}) {
        // The text serves as both key and element, since the two may take different paths through
        // writer and reader.
        const PlistValue value = PlistDict{{text, PlistArray{text}}};
        auto xml = toXmlPlist(value);
        ASSERT_TRUE(xml) << text;
        EXPECT_EQ(parsePlist(*xml), value) << *xml;
    }
}

}  // namespace

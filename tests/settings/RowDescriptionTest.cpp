/*
 * Checks row descriptions without a page or a table: how a row reads and writes its value through
 * the functions given to it, how values turn into titles, how loosely typed properties are read,
 * and how rows are made from a property list in the bundle. The property list tests write the file
 * first and then load it by name.
 */
#include "SettingsFixture.h"

#include "settings/host/Bundle.h"
#include "settings/host/RowDescription.h"
#include "settings/host/RowsFromPlist.h"

using settings::host::PSCellType;
using settings::host::PSSpecifier;

TEST(RowDescription, ReadsAndWritesThroughItsTargetsOperations) {
    runtime::Value stored = 4;
    // The write operation comes before the read operation in the argument list.
    auto row = PSSpecifier::preferenceSpecifierNamed(
        "Count", nullptr, [&](const runtime::Value& v, PSSpecifier&) { stored = v; },
        [&](PSSpecifier&) { return stored; }, "", PSCellType::Slider);
    EXPECT_EQ(row->performGetter().asInt(), 4);
    // The value was an integer and now becomes a fraction, so the row passes it on without
    // rounding it or holding it to the earlier type.
    row->performSetter(9.5);
    EXPECT_EQ(row->performGetter().asDouble(), 9.5);

    auto bare = PSSpecifier::groupSpecifierNamed("Group");
    EXPECT_TRUE(bare->performGetter().isNil());
    bare->performSetter(1);  // no write operation: nothing happens
    EXPECT_EQ(bare->cellType(), PSCellType::Group);
}

TEST(RowDescription, ShortTitlesFallBackToTitlesAndMatchValuesByText) {
    auto row = PSSpecifier::preferenceSpecifierNamed("Type", nullptr, {}, {}, "", PSCellType::ListItem);
    row->setValues({"0", "3"}, {"Linear", "Cylinder"});
    // Covers just "0", so 3 falls back to its full title, and "4", which is in neither list, gives
    // an empty text.
    row->setShortTitleDictionary({{"0", "Lin"}});
    EXPECT_EQ(row->shortTitleForValue("0"), "Lin");
    EXPECT_EQ(row->shortTitleForValue(3), "Cylinder");  // the number 3 chooses the text "3"
    EXPECT_EQ(row->shortTitleForValue("4"), "");
}

TEST(RowDescription, PropertiesReadLeniently) {
    auto row = PSSpecifier::groupSpecifierNamed("");
    // Text counts by its leading number, so "12abc" reads as 12. The list has no number to offer
    // and gives the same empty result as an absent property.
    row->setProperty("12abc", "maximumValue");
    row->setProperty("yes", "wraps");
    row->setProperty(0, "enabled");
    row->setProperty(runtime::Value::List{}, "stepValue");
    EXPECT_EQ(settings::host::numberProperty(*row, "maximumValue"), 12.0);
    EXPECT_EQ(settings::host::booleanProperty(*row, "wraps"), true);
    EXPECT_FALSE(settings::host::isEnabled(*row));
    EXPECT_EQ(settings::host::numberProperty(*row, "stepValue"), std::nullopt);
    EXPECT_EQ(settings::host::numberProperty(*row, "absent"), std::nullopt);
    row->setProperty(nullptr, "enabled");  // nil removes the property
    EXPECT_FALSE(row->hasProperty("enabled"));
    // A row without the property counts as enabled; it takes a false value, such as the 0 above,
    // to disable it.
    EXPECT_TRUE(settings::host::isEnabled(*row));
}

class RowsFromPlistTest : public SettingsFixture {};

TEST_F(RowsFromPlistTest, RowsComeFromTheBundlesPropertyList) {
    writeRaw(settings::host::bundleResourcePath("Rows", "plist"),
             "<plist><dict><key>items</key><array>"
             "<dict><key>cell</key><string>PSGroupCell</string><key>label</key><string>Libraries</string>"
             "<key>footerText</key><string>Thanks</string></dict>"
             "<string>not a row</string>"
             "<dict><key>cell</key><string>PSNoSuchCell</string></dict>"
             "<dict><key>cell</key><string>PSSwitchCell</string><key>label</key><string>On</string>"
             "<key>default</key><true/></dict>"
             "</array></dict></plist>");
    const auto rows = settings::host::rowsFromPlistName("Rows", nullptr);
    // Four entries give two rows: the plain string and the unknown cell name are skipped, and the
    // entry after them is still read.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->name(), "Libraries");
    EXPECT_EQ(*rows[0]->propertyForKey("footerText").string(), "Thanks");
    EXPECT_EQ(rows[1]->cellType(), PSCellType::Switch);
    EXPECT_TRUE(rows[1]->propertyForKey("default").asBool());
    // The cell key is used up in choosing the type, whereas footerText and default carry over as
    // properties.
    EXPECT_FALSE(rows[1]->hasProperty("cell"));
}

TEST_F(RowsFromPlistTest, MissingOrMalformedFileGivesNoRows) {
    EXPECT_TRUE(settings::host::rowsFromPlistName("Absent", nullptr).empty());
    // This parses as a property list, but its root is an array where a dictionary with items is
    // needed.
    writeRaw(settings::host::bundleResourcePath("Bad", "plist"), "<plist><array/></plist>");
    EXPECT_TRUE(settings::host::rowsFromPlistName("Bad", nullptr).empty());
}

/*
 * Drives import and export through the two buttons on the root page. Import reads the exchange
 * file, drops applications that are not installed, replaces the settings as a whole, posts the
 * change notifications and reports in an alert; when reading or writing fails, the settings stay
 * as they were and nothing is posted. Export writes the current settings to the exchange file.
 * Each test prepares the files, taps a button and then checks the alert, the files and posted_. An
 * alert has to be answered before the next tap, since visibleAlert() expects exactly one.
 */
#include "PageHost.h"

#include "settings/exchange/ExchangeFile.h"

#include <plist/plist.h>

#include <cstdlib>
#include <functional>

using foundation::PlistArray;
using foundation::PlistDict;

class ImportTest : public PageHost {
protected:
    void SetUp() override {
        // The base goes first because it sets up the device root that the marker is written into.
        PageHost::SetUp();
        createMarker();
        // installed_ is a reference into the application source already handed to the platform, so
        // this assignment changes which applications count as installed.
        installed_ = {{"app.a", "A"}, {"app.b", "B"}};
    }
    // Taps a button of the import/export row, as the user does.
    void tapButton(const std::string& title) {
        open();
        ui::TableView& table = *root_->table();
        const ui::IndexPath row{2, 0};
        // Guards the fixed position of the button row. A failed ASSERT leaves tapButton alone, and
        // the calling test carries on.
        ASSERT_EQ(*root_->specifierAtIndexPath(row)->propertyForKey("cellClass").string(), "PSIECell");
        // Puts the row 200 points below the top of the table, but never scrolls above the table's
        // minimum offset. The row has to be on screen before its cell is fetched and touched.
        table.setContentOffset({0, std::max(table.minimumOffsetY(), table.rectForRowAtIndexPath(row).minY() - 200)});
        window_->layoutIfNeeded();
        auto* cell = dynamic_cast<settings::exchange::PSIECell*>(table.cellForRowAtIndexPath(row));
        ASSERT_NE(cell, nullptr);
        tapView(title == "Import" ? *cell->importBtn() : *cell->exportBtn());
    }
    std::string kExchange = std::string(settings::exchange::kExchangeFilePath);
};

TEST_F(ImportTest, ButtonsSplitTheRowInHalves) {
    open();
    ui::TableView& table = *root_->table();
    table.setContentOffset({0, table.rectForRowAtIndexPath({2, 0}).minY() - 200});
    window_->layoutIfNeeded();
    auto* cell = dynamic_cast<settings::exchange::PSIECell*>(table.cellForRowAtIndexPath({2, 0}));
    ASSERT_NE(cell, nullptr);
    // Sizes come from the cell itself: at a content width of 320, Import covers 0 to 160 and
    // Export 160 to 320.
    const double w = cell->contentView().bounds().width(), h = cell->contentView().bounds().height();
    EXPECT_EQ(cell->importBtn()->frame(), (ui::Rect{0, 0, w / 2, h}));
    EXPECT_EQ(cell->exportBtn()->frame(), (ui::Rect{w / 2, 0, w / 2, h}));
    EXPECT_EQ(cell->importBtn()->currentTitleColor(), (ui::Color{1, 0.5, 0, 1}));
    EXPECT_EQ(cell->exportBtn()->currentTitleColor(), (ui::Color{1, 0, 0, 1}));
    EXPECT_EQ(cell->importBtn()->layer().borderWidth(), 1);
}

TEST_F(ImportTest, DropsUninstalledApplicationsReplacesTheSettingsAndPostsSixNotifications) {
    // onlyInOldSettings is missing from the imported file and must vanish, which shows that import
    // replaces and does not merge.
    ASSERT_TRUE(contract::replaceSettings({{"kListValue", "3"}, {"onlyInOldSettings", true}}));
    ASSERT_TRUE(settings::exchange::writeExchangeFile(
        {{"enabledApps", PlistArray{"gone.x", "app.b", "gone.y", "app.a"}},
         {"favApps", PlistArray{"app.a", "gone.x"}},
         {"kListValue", "7"}}));
    const std::string exchangeBefore = readRaw(kExchange);
    // gone.x and gone.y leave enabledApps, and gone.x leaves favApps too. It is counted once, so
    // the alert says 2.
    tapButton("Import");
    EXPECT_EQ(visibleAlert().title(), "Import Succeeded");
    EXPECT_EQ(visibleAlert().message(),
              "Changes will take effect immediately.\n There were 2 applications found that haven't been installed "
              "on this device so they have been removed from the list.");
    // The applications that remain keep their order from the file, app.b before app.a.
    EXPECT_EQ(contract::readSettings(), (PlistDict{{"enabledApps", PlistArray{"app.b", "app.a"}},
                                                   {"favApps", PlistArray{"app.a"}},
                                                   {"kListValue", "7"}}));
    EXPECT_EQ(posted_, names(contract::kImportNotificationOrder));
    // The filtered lists go to the settings; the exchange file keeps its uninstalled entries.
    EXPECT_EQ(readRaw(kExchange), exchangeBefore);
}

TEST_F(ImportTest, MissingOrDictionaryLessExchangeFileIsNotFound) {
    ASSERT_TRUE(contract::replaceSettings({{"kListValue", "3"}}));
    const std::string before = readRaw(contract::settingsFilePath());
    // The null entry stands for no file at all and has to come first, since later turns leave a
    // file behind. The cast gives the list a single element type.
    for (const char* content : {static_cast<const char*>(nullptr), "<plist><array/></plist>", "garbage"}) {
        if (content) writeRaw(kExchange, content);
        tapButton("Import");
        EXPECT_EQ(visibleAlert().title(), "Import Error");
        EXPECT_EQ(visibleAlert().message(), "Settings file not found at /var/mobile/Library/OrrerySettings.ORS");
        answer("OK");
    }
    EXPECT_EQ(readRaw(contract::settingsFilePath()), before);
    EXPECT_TRUE(posted_.empty());
}

// What the property-list library reads is imported whatever its encoding;
// what it cannot read gets the not-found alert with the reason where the
// plain words would mislead, and nothing changes.
TEST_F(ImportTest, EveryReadableEncodingImportsAndTheRestIsRefusedWithItsReason) {
    plist_t dict = plist_new_dict();
    // The dictionary takes ownership of the string node, so freeing the dictionary frees both.
    plist_dict_set_item(dict, "kListValue", plist_new_string("7"));
    char* binary = nullptr;
    uint32_t length = 0;
    plist_to_bin(dict, &binary, &length);
    plist_free(dict);
    // Binary data can contain zero bytes, so the string is built with its explicit length.
    writeRaw(kExchange, std::string(binary, length));
    free(binary);
    tapButton("Import");
    EXPECT_EQ(visibleAlert().title(), "Import Succeeded");
    answer("OK");
    EXPECT_EQ(contract::readSettings(), (PlistDict{{"kListValue", "7"}}));

    // Taken after the successful import, so the refused files are compared against the settings it
    // stored.
    const std::string before = readRaw(contract::settingsFilePath());
    const std::string notFound = "Settings file not found at /var/mobile/Library/OrrerySettings.ORS";
    // Every case overwrites the same exchange file, so each is a function run just before its own
    // tap.
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[&] { writeRaw(kExchange, "{\n    kListValue = 5;\n}\n"); },
         notFound + "\n\nThe file there is an old-style (OpenStep) or JSON property list; only XML and binary "
                    "property lists can be imported."},
        {[&] {
             // The file is created first because resize_file needs an existing one. It then grows
             // to 64 GiB, far past the limit of 16777216 bytes, so the refusal has to come from
             // the size and not from reading the content. The cast keeps the shift from
             // overflowing int.
             writeRaw(kExchange, "<");
             std::filesystem::resize_file(*foundation::hostPath(kExchange), std::uintmax_t(64) << 30);
         },
         notFound + "\n\nThe file there is larger than the 16777216 bytes a settings file may hold."},
        {[&] { writeRaw(kExchange, "plain words"); }, notFound},
    };
    for (const auto& [make, message] : cases) {
        make();
        tapButton("Import");
        EXPECT_EQ(visibleAlert().title(), "Import Error");
        EXPECT_EQ(visibleAlert().message(), message);
        answer("OK");
    }
    EXPECT_EQ(readRaw(contract::settingsFilePath()), before);
}

TEST_F(ImportTest, FailedWritePostsNothing) {
    // The exchange file is readable, so the import gets as far as the write and fails there.
    ASSERT_TRUE(settings::exchange::writeExchangeFile({{"kListValue", "7"}}));
    // A folder where the writers' lock belongs: no write can take it.
    std::filesystem::create_directories(*foundation::hostPath(contract::settingsLockPath()) / "in-the-way");
    tapButton("Import");
    EXPECT_EQ(visibleAlert().title(), "Import Error");
    EXPECT_EQ(visibleAlert().message(), "Please notify the developer of this error: Unable to complete import changes!");
    // Notifications must follow a successful write; otherwise listeners would be told of a change
    // that never happened.
    EXPECT_TRUE(posted_.empty());
}

TEST_F(ImportTest, ExportButtonWritesTheExchangeFile) {
    ASSERT_TRUE(contract::replaceSettings({{"kListValue", "5"}}));
    tapButton("Export");
    EXPECT_EQ(visibleAlert().title(), "Export Succeeded");
    EXPECT_EQ(settings::exchange::readExchangeFile(), (PlistDict{{"kListValue", "5"}}));
}

TEST_F(ImportTest, NothingToDropReportsZeroAndKeepsTheFileAsItIs) {
    // not.enabled is not installed either, yet it stays and is not counted: the check goes through
    // enabledApps, and a favorite is dropped when its application was dropped there.
    const PlistDict file{{"enabledApps", PlistArray{"app.b"}}, {"favApps", PlistArray{"not.enabled"}}};
    ASSERT_TRUE(settings::exchange::writeExchangeFile(file));
    tapButton("Import");
    EXPECT_EQ(visibleAlert().message(),
              "Changes will take effect immediately.\n There were 0 applications found that haven't been installed "
              "on this device so they have been removed from the list.");
    EXPECT_EQ(contract::readSettings(), file);
}

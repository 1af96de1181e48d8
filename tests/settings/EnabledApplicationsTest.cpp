/*
 * Runs the enabled applications editor inside the test process and checks what its rows show, what
 * it stores and what it posts. Stored lists are written before open(), which creates the page and
 * keeps it in page_; the row and switch helpers read page_, so they work only after it. Edits are
 * made either by calling the table's data source methods directly or by tapping the controls. An
 * accepted edit is followed from the page's lists to the settings file and the single
 * notification, while a refused one must leave all of these as they were.
 */
#include "EditorHost.h"

#include "platform/foundation/DeviceFacts.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "settings/editors/DisableTableView.h"
#include "settings/editors/OrreryApplicationsController.h"

#include <nlohmann/json.hpp>

using settings::editors::OrreryApplicationsController;
using Style = ui::TableViewCellEditingStyle;
using Strings = std::vector<std::string>;

class EnabledApplicationsTest : public EditorHost {
protected:
    void SetUp() override {
        EditorHost::SetUp();
        // The entries cover the special cases: a lower-case name for the sorting, an empty name,
        // and two applications, Web App and Ads, that are listed only while the switch is on.
        installed_ = {{"com.apple.mobilemail", "Mail"},     {"com.apple.mobilephone", "Phone"},
                      {"com.apple.mobilesafari", "safari"}, {"com.apple.Maps", "Maps"},
                      {"org.example.noname", ""},           {"com.apple.webapp", "Web App"},
                      {"com.apple.AdSheet", "Ads"}};
        // Can be filled after the base SetUp, because the icon callback set there looks into this
        // set at each call.
        withIcons_ = {"com.apple.mobilemail", "com.apple.webapp"};
    }
    // Passing false returns before the deferred query has run, so the page still shows its loading
    // rows. Calling it again closes the earlier page and replaces page_.
    std::shared_ptr<OrreryApplicationsController> open(bool loaded = true) {
        page_ = openEditor<OrreryApplicationsController>("OrreryApplicationsController", loaded);
        return page_;
    }
    Strings enabled() { return rowTexts(*page_, 0); }
    Strings disabled() { return rowTexts(*page_, 1); }
    void flipSwitch() { tapView(*page_->hiddenAppsSwitch()); }

    std::shared_ptr<OrreryApplicationsController> page_;
};

// Follows one page through the wait: first a placeholder row with a spinner in both sections and
// no editing, then the real lists with their controls.
TEST_F(EnabledApplicationsTest, LoadingRowsUntilTheDeferredQueryThenTheListsInEditingMode) {
    writeList("enabledApps", {"com.apple.mobilephone", "com.apple.mobilemail"});
    open(false);
    ui::TableView& table = *page_->table();
    EXPECT_FALSE(table.isEditing());
    EXPECT_EQ(enabled(), Strings{"Loading Enabled Applications..."});
    EXPECT_EQ(disabled(), Strings{"Loading Disabled Applications..."});
    auto loading = page_->cellForRowAtIndexPath(table, {0, 0});
    auto* spinner = dynamic_cast<ui::ActivityIndicatorView*>(loading->accessoryView().get());
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(spinner->isAnimating());
    EXPECT_EQ(spinner->style(), ui::ActivityIndicatorStyle::gray);
    EXPECT_EQ(spinner->bounds().size, (ui::Size{24, 24}));
    EXPECT_EQ(page_->editingStyleForRowAtIndexPath(table, {0, 0}), Style::none);

    // The two steps bracket the delay: nothing is cached after 0.19, and the lists are there by
    // 0.21 in total.
    settle(0.19);
    EXPECT_FALSE(page_->lists().didCacheData());
    settle(0.02);
    EXPECT_TRUE(table.isEditing());
    EXPECT_EQ(page_->titleForHeaderInSection(table, 0), "Enabled Applications - 2");
    EXPECT_EQ(page_->titleForHeaderInSection(table, 1), "Disabled Applications");
    EXPECT_EQ(page_->titleForFooterInSection(table, 1), "");
    EXPECT_EQ(enabled(), (Strings{"Phone", "Mail"}));
    // By name, case aside; no name: listed and sorted under the identifier; excluded ones hidden.
    EXPECT_EQ(disabled(), (Strings{"Maps", "org.example.noname", "safari"}));
    // Enabled rows get the delete control and disabled rows the insert control; the loading row
    // above had neither.
    EXPECT_EQ(page_->editingStyleForRowAtIndexPath(table, {0, 1}), Style::remove);
    EXPECT_EQ(page_->editingStyleForRowAtIndexPath(table, {1, 0}), Style::insert);
    auto mail = page_->cellForRowAtIndexPath(table, {0, 1});
    EXPECT_NE(mail->imageView().image(), nullptr);
    EXPECT_EQ(mail->accessoryView(), nullptr);
    EXPECT_TRUE(mail->showsReorderControl());
    // Phone is not in withIcons_, so its row has no image.
    EXPECT_EQ(page_->cellForRowAtIndexPath(table, {0, 0})->imageView().image(), nullptr);
    EXPECT_FALSE(page_->shouldIndentWhileEditingRowAtIndexPath(table, {0, 0}));
    EXPECT_EQ(page_->heightForRowAtIndexPath(table, {1, 0}), 44);
    // Opening and loading a page must not count as a change.
    EXPECT_TRUE(posted_.empty());
}

TEST_F(EnabledApplicationsTest, WithoutStoredListEverythingOfferedIsDisabled) {
    open();
    EXPECT_EQ(enabled(), Strings{});
    EXPECT_EQ(page_->titleForHeaderInSection(*page_->table(), 0), "Enabled Applications - 0");
    // Phone comes after org.example.noname only because case is ignored; a plain byte comparison
    // would put the capital P first. Web App and Ads are missing while the switch is off.
    EXPECT_EQ(disabled(), (Strings{"Mail", "Maps", "org.example.noname", "Phone", "safari"}));
}

// Web App is installed but excluded, and com.gone.app is not installed at all. Both read Unknown
// at first, and the switch gives only Web App its name and icon.
TEST_F(EnabledApplicationsTest, TheSwitchShowsExcludedApplicationsButNeverDisablesThem) {
    writeList("enabledApps", {"com.apple.webapp", "com.gone.app"});
    open();
    EXPECT_EQ(enabled(), (Strings{"Unknown", "Unknown"}));
    EXPECT_EQ(page_->cellForRowAtIndexPath(*page_->table(), {0, 0})->imageView().image(), nullptr);
    // The raw bytes are kept, so that any change to the file's content shows up, not just one to
    // the enabled list.
    const std::string before = settingsBytes();

    flipSwitch();
    EXPECT_TRUE(page_->hiddenAppsSwitch()->isOn());
    EXPECT_EQ(enabled(), (Strings{"Web App", "Unknown"}));
    EXPECT_NE(page_->cellForRowAtIndexPath(*page_->table(), {0, 0})->imageView().image(), nullptr);
    // Ads joins the list, but Web App does not: it is already enabled, and an application appears
    // in one section only.
    EXPECT_EQ(disabled(), (Strings{"Ads", "Mail", "Maps", "org.example.noname", "Phone", "safari"}));

    flipSwitch();
    EXPECT_EQ(enabled(), (Strings{"Unknown", "Unknown"}));
    EXPECT_EQ(disabled(), (Strings{"Mail", "Maps", "org.example.noname", "Phone", "safari"}));
    EXPECT_EQ(settingsBytes(), before);
    EXPECT_TRUE(posted_.empty());
}

// Each edit through the table's data source, as the table reports the user's.
struct Edit {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing; the page and
    // the table come in as arguments.
    void (*perform)(OrreryApplicationsController& page, ui::TableView& table);
    Strings enabledAfter;  // empty with `refused`
    bool refused;
};

// With Phone, Mail and Maps enabled, the disabled section holds org.example.noname and safari,
// which are rows 1:0 and 1:1 in the cases. The last case drops a row on its own place, which must
// not cause a write either.
TEST_F(EnabledApplicationsTest, EveryEditWritesOnceAndNotifiesOnceAndRefusedMovesChangeNothing) {
    const Strings start{"com.apple.mobilephone", "com.apple.mobilemail", "com.apple.Maps"};
    const Edit edits[] = {
        {"delete the second", [](auto& p, auto& t) { p.commitEditingStyle(t, Style::remove, {0, 1}); },
         {"com.apple.mobilephone", "com.apple.Maps"}, false},
        {"insert the first disabled",
         [](auto& p, auto& t) { p.commitEditingStyle(t, Style::insert, {1, 0}); },  // org.example.noname
         {"com.apple.mobilephone", "com.apple.mobilemail", "com.apple.Maps", "org.example.noname"}, false},
        {"insert the last disabled", [](auto& p, auto& t) { p.commitEditingStyle(t, Style::insert, {1, 1}); },
         {"com.apple.mobilephone", "com.apple.mobilemail", "com.apple.Maps", "com.apple.mobilesafari"}, false},
        {"reorder the enabled", [](auto& p, auto& t) { p.moveRowAtIndexPath(t, {0, 2}, {0, 0}); },
         {"com.apple.Maps", "com.apple.mobilephone", "com.apple.mobilemail"}, false},
        {"enabled into disabled", [](auto& p, auto& t) { p.moveRowAtIndexPath(t, {0, 0}, {1, 0}); }, {}, true},
        {"disabled into enabled", [](auto& p, auto& t) { p.moveRowAtIndexPath(t, {1, 0}, {0, 0}); }, {}, true},
        {"within the disabled", [](auto& p, auto& t) { p.moveRowAtIndexPath(t, {1, 1}, {1, 0}); }, {}, true},
        {"dropped where it was", [](auto& p, auto& t) { p.moveRowAtIndexPath(t, {0, 1}, {0, 1}); }, {}, true},
    };
    // Each accepted edit changes the file, so each pass stores the starting lists again and opens
    // a new page.
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        writeList("enabledApps", start);
        writeList("favApps", {"com.apple.mobilemail"});
        open();
        const std::string before = settingsBytes();
        const Strings disabledBefore = page_->lists().disabledApps();
        // Drops what earlier passes and the preparation posted, leaving only the notifications of
        // the edit itself.
        posted_.clear();
        // The calls do not pass through targetIndexPathForMoveFromRowAtIndexPath, so the move
        // method has to refuse a wrong section by itself.
        edit.perform(*page_, *page_->table());
        if (edit.refused) {
            EXPECT_EQ(page_->lists().enabledApps(), start);
            EXPECT_EQ(page_->lists().disabledApps(), disabledBefore);
            EXPECT_EQ(settingsBytes(), before);
            EXPECT_TRUE(posted_.empty());
            continue;
        }
        EXPECT_EQ(page_->lists().enabledApps(), edit.enabledAfter);
        EXPECT_EQ(storedList("enabledApps"), edit.enabledAfter);
        // Disabling does not touch the favorites: in the first case Mail leaves the enabled list
        // and stays a favorite.
        EXPECT_EQ(storedList("favApps"), Strings{"com.apple.mobilemail"});
        EXPECT_EQ(posted_, Strings{"OrreryAppsChangedNotification"});
        EXPECT_EQ(page_->titleForHeaderInSection(*page_->table(), 0),
                  "Enabled Applications - " + std::to_string(edit.enabledAfter.size()));
    }
}

// A proposed place is accepted only from the enabled section to the enabled section. In the other
// cases the answer is the source itself, so the row goes back: 0:1 dragged to 1:0 yields 0:1.
TEST_F(EnabledApplicationsTest, OnlyTheEnabledListReordersAndTheDeleteIsADisable) {
    writeList("enabledApps", {"com.apple.mobilephone", "com.apple.mobilemail"});
    open();
    ui::TableView& table = *page_->table();
    EXPECT_NE(dynamic_cast<settings::editors::DisableTableView*>(&table), nullptr);
    EXPECT_EQ(table.titleForDeleteConfirmationButton({0, 1}), "Disable");
    const struct {
        ui::IndexPath source, proposed, target;
    } cases[] = {
        {{0, 0}, {0, 1}, {0, 1}},
        {{0, 1}, {1, 0}, {0, 1}},
        {{1, 2}, {0, 0}, {1, 2}},
        {{1, 2}, {1, 0}, {1, 2}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(page_->targetIndexPathForMoveFromRowAtIndexPath(table, c.source, c.proposed), c.target)
            << c.source.section << ":" << c.source.row << " -> " << c.proposed.section << ":" << c.proposed.row;
}

// Text that cannot be parsed counts as no settings: the page opens with nothing enabled, and
// inserting row 1:0, Mail, replaces the file with a dictionary of one key.
TEST_F(EnabledApplicationsTest, WritingWithAnUnreadableFileLeavesOnlyTheList) {
    writeRaw(contract::settingsFilePath(), "not a property list");
    open();
    page_->commitEditingStyle(*page_->table(), Style::insert, {1, 0});
    EXPECT_EQ(contract::readSettings()->size(), 1u);
    EXPECT_EQ(storedList("enabledApps"), Strings{"com.apple.mobilemail"});
}

// The cases place the limit above 793.0 and no higher than 847.2. Beyond it the inset follows the
// window's shape: 64 for the two upright windows and 32 for the wide one.
TEST_F(EnabledApplicationsTest, TheInsetClearsTheNavigationBarOnNewerSystemsOnly) {
    const struct {
        double cfVersion;
        ui::Size window;
        double top;
    } cases[] = {{1240.1, {375, 667}, 64}, {1240.1, {667, 375}, 32}, {847.2, {320, 480}, 64}, {793.0, {375, 667}, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cfVersion);
        // The version and the window must be set before open(), which builds the page and sizes
        // its view from the window's bounds.
        foundation::deviceFacts().coreFoundationVersion = c.cfVersion;
        window_ = ui::Window::make({{0, 0}, c.window});
        window_->makeKeyAndVisible();
        open();
        EXPECT_EQ(page_->table()->contentInset(), (ui::EdgeInsets{c.top, 0, 0, 0}));
        // The offset is the negative of the inset, so the first row starts below the bar rather
        // than under it.
        EXPECT_EQ(page_->table()->contentOffset().y, -c.top);
    }
}

// Checks the JSON text the page returns for debugState, the same table fields that the scenario
// tests read from their dumps.
TEST_F(EnabledApplicationsTest, TheDumpDescribesTheTableAndTheSwitch) {
    writeList("enabledApps", {"com.apple.mobilemail"});
    open();
    const auto state = nlohmann::json::parse(*runtime::send(page_, "debugState").string());
    EXPECT_EQ(state["class"], "OrreryApplicationsController");
    EXPECT_EQ(state["title"], "Enabled Applications");
    const auto& table = state["table"];
    EXPECT_EQ(table["editing"], true);
    EXPECT_EQ(table["switch"], false);
    ASSERT_EQ(table["sections"].size(), 2u);
    EXPECT_EQ(table["sections"][0]["header"], "Enabled Applications - 1");
    const auto& mail = table["sections"][0]["rows"][0];
    EXPECT_EQ(mail["text"], "Mail");
    EXPECT_EQ(mail["image"], true);
    EXPECT_EQ(mail["accessory"], "none");
    EXPECT_EQ(mail["editingStyle"], "delete");
    EXPECT_EQ(mail["reorderControl"], true);
    EXPECT_EQ(table["sections"][1]["rows"][0]["editingStyle"], "insert");
    // Five applications are offered while the switch is off, and Mail is enabled, which leaves
    // four.
    EXPECT_EQ(table["sections"][1]["rows"].size(), 4u);
}

// Goes through the two taps a user makes. The first only brings up the confirmation button, and
// neither the file nor the notifications may change before the second.
TEST_F(EnabledApplicationsTest, TheTableAsksToConfirmWithDisableAndTheConfirmationDisables) {
    writeList("enabledApps", {"com.apple.mobilephone", "com.apple.mobilemail"});
    open();
    ui::TableView& table = *page_->table();
    auto info = table.editingInfoForRowAtIndexPath({0, 0});
    ASSERT_TRUE(info && info->editingControl);
    EXPECT_TRUE(info->showsReorderControl);
    tapAt(info->editingControl->center());
    // Asked for again because the earlier answer was taken before the confirmation button
    // appeared.
    info = table.editingInfoForRowAtIndexPath({0, 0});
    ASSERT_TRUE(info && info->deleteConfirmationButton);
    EXPECT_EQ(info->deleteConfirmationTitle, "Disable");
    EXPECT_TRUE(posted_.empty());
    tapAt(info->deleteConfirmationButton->center());
    EXPECT_EQ(storedList("enabledApps"), Strings{"com.apple.mobilemail"});
    EXPECT_EQ(enabled(), Strings{"Mail"});
    EXPECT_EQ(posted_, Strings{"OrreryAppsChangedNotification"});
}

// Each icon is made once per size while the directory is unchanged, however
// often the page opens; a change of the directory makes them anew.
TEST_F(EnabledApplicationsTest, IconsAreMadeOncePerApplicationUntilTheDirectoryChanges) {
    writeList("enabledApps", {"com.apple.mobilephone", "org.unknown.app"});
    for (int k = 0; k < 3; ++k) open();
    // Seven icons for three openings, one per installed application, including those without an
    // image and those not listed. The stored org.unknown.app is not installed and adds none.
    EXPECT_EQ(applications_->iconsMade, int(installed_.size()));
    EXPECT_EQ(applications_->listingsMade, 1);

    installed_.emplace("com.example.new", "New");
    open();
    // The change makes all eight anew on top of the first seven: 2 * 8 - 1 = 15.
    EXPECT_EQ(applications_->iconsMade, 2 * int(installed_.size()) - 1);
    EXPECT_EQ(applications_->listingsMade, 2);
}

/*
 * Exercises the product's root settings page from the outside: a test prepares files and device
 * facts, opens the page, taps a row or the heart, and checks the outcome in the settings file, the
 * posted notifications, the recorded URLs or whatever alert, composer or sheet came up. Which rows
 * appear depends on a marker file that is read when the page builds its rows, so the order of
 * createMarker() and open() matters. Mail and sharing end with finish() on the recorded
 * controller, which takes the place of the user's choice.
 */
#include "PageHost.h"

#include "contract/SettingsKeys.h"
#include "settings/host/DebugState.h"
#include "settings/host/Bundle.h"
#include "settings/pages/FeatureRequest.h"
#include "settings/pages/PageTheme.h"
#include "settings/resources/ProjectInfo.h"

#include <nlohmann/json.hpp>

using foundation::PlistDict;

class RootPageTest : public PageHost {};

// --- The two row tables -----------------------------------------------------------

TEST_F(RootPageTest, BeforeTheFirstRunOnlyTheRespringIsOffered) {
    // No marker has been created, so the short table is built. Its eight entries include three
    // group rows, and later tests tell the two tables apart by that count.
    open();
    EXPECT_EQ(rowTitles(), (std::vector<std::string>{"[]", "[Tweak Settings]", "Respring", "[Extras]",
                                                     "Request New Feature", "Acknowledgements & Special Thanks",
                                                     "Tutorial", "Reset To Defaults"}));
    ui::TableView& table = *root_->table();
    // Section 1 is the [Tweak Settings] group, since the untitled group before it is section 0.
    EXPECT_EQ(root_->titleForFooterInSection(table, 1), "You need to respring before being able to edit the tweak.");
    EXPECT_EQ(root_->alignmentForFooterInSection(table, 1), ui::TextAlignment::center);
}

TEST_F(RootPageTest, AfterTheFirstRunEveryEntryIsThereAndTheMarkerIsReadOncePerPage) {
    createMarker();
    open();
    // Twelve entries, four of them groups. The empty title without brackets is an ordinary row,
    // the one with the import and export cell.
    const std::vector<std::string> full{"[]", "[Tweak Settings]", "Enabled Applications", "Carousel Settings",
                                        "[Import/Export Settings]", "", "[Extras]", "Respring",
                                        "Request New Feature", "Acknowledgements & Special Thanks", "Tutorial",
                                        "Reset To Defaults"};
    EXPECT_EQ(rowTitles(), full);
    // Counting groups from 0, section 2 is [Import/Export Settings].
    EXPECT_EQ(root_->titleForFooterInSection(*root_->table(), 2),
              "Place the settings file in /var/mobile/Library/ before importing. The exported settings file will be "
              "saved as OrrerySettings.ORS in /var/mobile/Library");

    // The marker going away while the page is open changes nothing until it is opened again.
    foundation::removeDeviceFile(settings::pages::kFirstRunMarkerPath);
    // Makes the table ask for its contents again without rebuilding the page's rows, so the marker
    // is not looked for. The later open() makes a new page, which finds it gone and offers eight
    // entries.
    root_->table()->reloadData();
    EXPECT_EQ(rowTitles(), full);
    open();
    EXPECT_EQ(rowTitles().size(), 8u);
}

TEST_F(RootPageTest, RowsAreColouredCentredAndEnabledAsTheDumpShows) {
    createMarker();
    open();
    const auto state = nlohmann::json::parse(settings::host::debugState(*root_));
    std::map<std::string, nlohmann::json> byTitle;
    // Keyed by title for easy lookup, which relies on the row titles being distinct. Groups are
    // not in this list, so the empty title stands for the import and export row.
    for (const auto& row : state["rows"]) byTitle[row["title"]] = row;
    EXPECT_EQ(byTitle["Respring"]["kind"], 13);
    EXPECT_EQ(byTitle["Respring"]["cellClass"], "PSColoredCell");
    EXPECT_EQ(byTitle["Respring"]["align"], "center");
    // Colours are dumped as components from 0 to 1, which makes this an opaque red.
    EXPECT_EQ(byTitle["Respring"]["titleColor"], (nlohmann::json{{"r", 1.0}, {"g", 0.0}, {"b", 0.0}, {"a", 1.0}}));
    EXPECT_EQ(byTitle["Carousel Settings"]["titleColor"]["g"], 0.5);
    EXPECT_EQ(byTitle["Carousel Settings"]["kind"], 1);
    EXPECT_EQ(byTitle[""]["cellClass"], "PSIECell");
    EXPECT_EQ(state["sections"][2]["footerAlignment"], "center");
    ASSERT_TRUE(state.contains("header"));
}

// --- The header -------------------------------------------------------------------------

TEST_F(RootPageTest, HeaderIsLaidOutByItsConstraints) {
    open();
    EXPECT_EQ(root_->heightForHeaderInSection(*root_->table(), 0), 90);
    std::map<std::string, ui::Rect> frames;
    // Gathers the frames by name; a name the page did not report would give a default Rect below
    // and fail the comparisons.
    for (const auto& [name, frame] : root_->debugHeaderFrames()) frames[name] = frame;
    const ui::Rect label = frames["label"], label2 = frames["label2"], image = frames["imageView"];
    EXPECT_DOUBLE_EQ(image.origin.y, 13);
    EXPECT_DOUBLE_EQ(image.width(), 90);
    EXPECT_DOUBLE_EQ(image.height(), 90);
    EXPECT_DOUBLE_EQ(label.origin.y, 10);
    EXPECT_DOUBLE_EQ(label.height(), 60);
    // The window is 375 wide, so the label's centre lies at 187.5 + 60 = 247.5. The image ends 10
    // points to the left of the label's edge.
    EXPECT_DOUBLE_EQ(label.midX(), 375.0 / 2 + 60);
    EXPECT_DOUBLE_EQ(image.maxX() + 10, label.minX());
    // The first label runs from 10 to 70, so the second starts at 60, overlaps it by 10 points and
    // ends at 100.
    EXPECT_DOUBLE_EQ(label2.origin.y, label.maxY() - 10);
    EXPECT_DOUBLE_EQ(label2.height(), 40);
    EXPECT_DOUBLE_EQ(label2.midX(), label.midX());
}

// --- The navigation bar and the theme ------------------------------------------------------

TEST_F(RootPageTest, ThemeIsWornWhileShownAndHandedBackOnLeaving) {
    open();
    // This is the colour set on the window itself, so the empty optional expected further down
    // means that the page has taken its colour off again.
    EXPECT_EQ(window_->ownTintColor(), settings::pages::kAccentColor);
    EXPECT_EQ(navigation_->navigationBar().ownTintColor(), settings::pages::kAccentColor);
    ASSERT_NE(navigation_->navigationBar().titleView(), nullptr);
    EXPECT_EQ(navigation_->navigationBar().titleView()->frame().size, (ui::Size{29, 29}));
    EXPECT_EQ(root_->heart()->frame().size, (ui::Size{29, 29}));
    // Called directly, with no other page pushed, so the checks see what the root page itself
    // undoes.
    root_->viewWillDisappear(false);
    EXPECT_EQ(window_->ownTintColor(), std::nullopt);
    EXPECT_EQ(navigation_->navigationBar().ownTintColor(), std::nullopt);
}

TEST_F(RootPageTest, AcknowledgementsOpenFromTheirRow) {
    // The title and the rows of the opened page both come from this file, so it is written before
    // the row is tapped. Its one item is a group, which rowTitles() gives as [libplist].
    writeRaw(settings::host::bundleResourcePath("Acknowledgements", "plist"),
             "<plist><dict><key>title</key><string>Thanks</string><key>items</key><array>"
             "<dict><key>cell</key><string>PSGroupCell</string>"
             "<key>label</key><string>libplist</string></dict></array></dict></plist>");
    open();
    tapRow("Acknowledgements & Special Thanks");
    // Stops here if nothing was pushed, since the lines below read from the new top page.
    ASSERT_EQ(navigation_->viewControllers().size(), 2u);
    EXPECT_STREQ(navigation_->topViewController()->className(), "AcknowledgementsController");
    EXPECT_EQ(rowTitles(), std::vector<std::string>{"[libplist]"});
    EXPECT_EQ(navigation_->navigationBar().titleText(), "Thanks");
    // The root page gives the accent up when it disappears, yet the window has to wear it on this
    // page as well.
    EXPECT_EQ(window_->ownTintColor(), settings::pages::kAccentColor);
}

// --- Respring -------------------------------------------------------------------------------

TEST_F(RootPageTest, RespringRunsTheDevicesRespring) {
    open();
    // The handler installed by PageHost just counts the call. No marker is needed, because both
    // row tables contain this row.
    tapRow("Respring");
    EXPECT_EQ(resprings_, 1);
}

// --- Reset ----------------------------------------------------------------------------------

TEST_F(RootPageTest, ResetWithYesKeepsOtherKeysAndPostsFiveNotificationsInOrder) {
    // Stores keys that belong to the product next to a foreign one, so the same file shows what
    // the reset sets and what it leaves alone.
    ASSERT_TRUE(contract::replaceSettings({{"kListValue", "7"},
                                           {"decelerationRate", 0.5},
                                           {"wraps", false},
                                           {"tilt-portrait", 0.1},
                                           {"favApps", foundation::PlistArray{"a"}},
                                           {"someOtherProductsKey", "kept"}}));
    open();
    tapRow("Reset To Defaults");
    EXPECT_EQ(visibleAlert().title(), "Reset to Defaults");
    EXPECT_EQ(visibleAlert().message(), "Are you sure you want to reset all the settings to their defaults?");
    answer("Yes");

    const PlistDict settings = *contract::readSettings();
    // This goes from "7" to "3", while decelerationRate and wraps come out with the values stored
    // above.
    EXPECT_EQ(settings.at("kListValue"), foundation::PlistValue("3"));
    EXPECT_EQ(settings.at("decelerationRate"), foundation::PlistValue(0.5));
    EXPECT_EQ(settings.at("wraps"), foundation::PlistValue(false));
    EXPECT_EQ(settings.at("someOtherProductsKey"), foundation::PlistValue("kept"));
    // The list of applications is emptied, not removed: its key stays, with an empty array.
    EXPECT_EQ(settings.at("favApps"), foundation::PlistValue(foundation::PlistArray{}));
    // The stored number is the float 0.9 widened to a double, about 0.89999998, so a comparison
    // with the double 0.9 would fail.
    EXPECT_EQ(settings.at("tilt-portrait"), foundation::PlistValue(double(0.9f)));
    // Compares the complete sequence, so a missing, additional or misplaced notification fails the
    // test.
    EXPECT_EQ(posted_, names(contract::kResetNotificationOrder));
}

TEST_F(RootPageTest, ResetWithNoLeavesTheFileByteIdenticalAndPostsNothing) {
    ASSERT_TRUE(contract::replaceSettings({{"kListValue", "7"}}));
    // Keeps the raw bytes rather than parsed values, so even a rewrite with equal content in
    // another layout would be noticed.
    const std::string before = readRaw(contract::settingsFilePath());
    open();
    tapRow("Reset To Defaults");
    answer("No");
    EXPECT_EQ(readRaw(contract::settingsFilePath()), before);
    EXPECT_TRUE(posted_.empty());
}

TEST_F(RootPageTest, ResetWithoutAFileWritesTheResetSetAndReloadsTheRows) {
    open();
    EXPECT_EQ(rowTitles().size(), 8u);
    // Created while the page is open, so the eight entries stay until the reset rebuilds the rows
    // and the marker is read again.
    createMarker();
    tapRow("Reset To Defaults");
    answer("Yes");
    // With no earlier file there are no other keys to keep, so the result equals the reset set
    // exactly.
    EXPECT_EQ(*contract::readSettings(), contract::resetChanges());
    EXPECT_EQ(rowTitles().size(), 12u);  // the rows were built again
}

// --- Feature request -----------------------------------------------------------------------------

TEST(FeatureRequestURL, EscapesBlanksAndKeepsTheURLsStructure) {
    // Blanks turn into %20, while the :, ?, & and = that give the URL its structure stay as they
    // are.
    EXPECT_EQ(settings::pages::featureRequestURL(),
              "mailto:features@orrery.example?subject=Orrery%20Feature%20Request&body=Feature%20Description:%20");
    // A percent sign becomes %25, so text that is already escaped would be escaped twice, with %20
    // turning into %2520. The accented letter goes out as its two UTF-8 bytes, C3 and A9.
    EXPECT_EQ(settings::pages::percentEscaped("a b%c\"<>\u00e9/?&=#"), "a%20b%25c%22%3C%3E%C3%A9/?&=#");
}

TEST_F(RootPageTest, WithoutMailTheMailApplicationGetsTheMailtoURL) {
    // Has to come after SetUp, which restores the default facts, and before the tap that depends
    // on it.
    foundation::deviceFacts().canSendMail = false;
    open();
    tapRow("Request New Feature");
    EXPECT_EQ(urls_, std::vector<std::string>{settings::pages::featureRequestURL()});
    EXPECT_TRUE(ui::MailComposeViewController::allComposers().empty());
}

// Pairs one way of leaving the composer with the alert text expected for it.
struct MailCase {
    ui::MailComposeResult result;
    const char* message;  // null: no alert
};

// PageHost already is a test fixture, so the parameter is added through WithParamInterface;
// TestWithParam would bring in testing::Test a second time.
class MailResultTest : public PageHost, public testing::WithParamInterface<MailCase> {};

TEST_P(MailResultTest, ComposerCarriesTheRequestAndItsResultIsReported) {
    open();
    tapRow("Request New Feature");
    // SetUp emptied the list, so the composer opened by this tap is its single entry and index 0
    // is valid once the assertion holds.
    ASSERT_EQ(ui::MailComposeViewController::allComposers().size(), 1u);
    auto composer = ui::MailComposeViewController::allComposers()[0];
    EXPECT_EQ(composer->toRecipients(), std::vector<std::string>{"features@orrery.example"});
    EXPECT_EQ(composer->subject(), "Orrery Feature Request");
    EXPECT_EQ(composer->messageBody(), "Feature Description: ");
    EXPECT_TRUE(composer->isHTML());
    EXPECT_EQ(navigation_->presentedViewController(), composer);

    composer->finish(GetParam().result);
    // The dismissal has to run to its end before the presented controller and the alert are
    // checked.
    settle();
    EXPECT_EQ(navigation_->presentedViewController(), nullptr);
    if (!GetParam().message) {
        EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
        return;
    }
    EXPECT_EQ(visibleAlert().title(), "Status");
    EXPECT_EQ(visibleAlert().message(), GetParam().message);
    EXPECT_EQ(visibleAlert().buttonTitleAtIndex(0), "OK");
}

// The last case casts 7, which is none of the four named results above it, and expects a general
// message that differs from the one for Failed.
INSTANTIATE_TEST_SUITE_P(RootPage, MailResultTest,
                         testing::Values(MailCase{ui::MailComposeResult::Cancelled, nullptr},
                                         MailCase{ui::MailComposeResult::Saved, "The email has been saved to the drafts."},
                                         MailCase{ui::MailComposeResult::Sent, "The email has been sent successfully."},
                                         MailCase{ui::MailComposeResult::Failed, "The email was not able to be sent."},
                                         MailCase{static_cast<ui::MailComposeResult>(7), "The email was not sent."}));

// --- Share ------------------------------------------------------------------------------------------

TEST_F(RootPageTest, ShareWithoutAnAccountShowsTheErrorAndTheHeartStaysDisabled) {
    foundation::deviceFacts().hasTwitterAccount = false;
    open();
    tapView(*root_->heart());
    EXPECT_EQ(visibleAlert().title(), "Error");
    EXPECT_EQ(visibleAlert().message(),
              "Could not share message. No Twitter account found. Please add a Twitter account to the Twitter "
              "section and try again.");
    answer("OK");
    // The tap disables the heart, and a sheet's completion is what enables it. No sheet opens
    // here, so dismissing the alert leaves the heart disabled.
    EXPECT_FALSE(root_->heart()->isEnabled());
    EXPECT_TRUE(ui::ComposeViewController::allSheets().empty());
}

TEST_F(RootPageTest, TappingTheHeartTwiceOpensOneSheetAndItsCompletionEnablesTheHeart) {
    open();
    // Worked out once, before the sheet opens, so that both taps hit the same spot in the window.
    const ui::Rect b = root_->heart()->bounds();
    const ui::Point heart = root_->heart()->convertPointToView({b.midX(), b.midY()}, nullptr);
    tapAt(heart);
    ASSERT_EQ(ui::ComposeViewController::allSheets().size(), 1u);
    auto sheet = ui::ComposeViewController::allSheets()[0];
    EXPECT_EQ(sheet->initialText(), std::string(settings::resources::kShareText));
    EXPECT_EQ(sheet->urls(), std::vector<std::string>{std::string(settings::resources::kShareLink)});
    EXPECT_FALSE(root_->heart()->isEnabled());
    tapAt(heart);  // whatever the second tap lands on, it opens no second sheet
    EXPECT_EQ(ui::ComposeViewController::allSheets().size(), 1u);
    // A cancelled sheet counts as completed too, so the heart can be used again although nothing
    // was shared.
    sheet->finish(ui::ComposeResult::Cancelled);
    settle();
    EXPECT_TRUE(root_->heart()->isEnabled());
}

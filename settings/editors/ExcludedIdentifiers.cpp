/*
 * Answers whether a bundle identifier is in a fixed table compiled into the program. No settings
 * are read and nothing is kept between calls, so the answer for an identifier changes only when
 * the table below is edited.
 */
#include "settings/editors/ExcludedIdentifiers.h"

#include <algorithm>
#include <array>

namespace settings::editors {

namespace {

// The length is part of the type and has to follow the entries: one entry too many does not
// compile, and one too few leaves an empty view at the end that would match an empty identifier.
// The order of the entries has no effect.
constexpr std::array<std::string_view, 51> kExcluded{
    "com.apple.AdSheet",
    "com.apple.AdSheetPhone",
    "com.apple.AdSheetPad",
    "com.apple.DataActivation",
    "com.apple.DemoApp",
    "com.apple.Diagnostics",
    "com.apple.fieldtest",
    "com.apple.iosdiagnostics",
    "com.apple.iphoneos.iPodOut",
    "com.apple.TrustMe",
    "com.apple.WebSheet",
    "com.apple.springboard",
    "com.apple.purplebuddy",
    "com.apple.datadetectors.DDActionsService",
    "com.apple.FacebookAccountMigrationDialog",
    "com.apple.iad.iAdOptOut",
    "com.apple.ios.StoreKitUIService",
    "com.apple.TextInput.kbd",
    "com.apple.MailCompositionService",
    "com.apple.mobilesms.compose",
    "com.apple.quicklook.quicklookd",
    "com.apple.ShoeboxUIService",
    "com.apple.social.remoteui.SocialUIService",
    "com.apple.WebViewService",
    "com.apple.gamecenter.GameCenterUIService",
    "com.apple.appleaccount.AACredentialRecoveryDialog",
    "com.apple.CompassCalibrationViewService",
    "com.apple.WebContentFilter.remoteUI.WebContentAnalysisUI",
    "com.apple.PassbookUIService",
    "com.apple.uikit.PrintStatus",
    "com.apple.Copilot",
    "com.apple.MusicUIService",
    "com.apple.AccountAuthenticationDialog",
    "com.apple.MobileReplayer",
    "com.apple.SiriViewService",
    "com.apple.TencentWeiboAccountMigrationDialog",
    "com.apple.AskPermissionUI",
    "com.apple.CoreAuthUI",
    "com.apple.family",
    "com.apple.mobileme.fmip1",
    "com.apple.GameController",
    "com.apple.HealthPrivacyService",
    "com.apple.InCallService",
    "com.apple.mobilesms.notification",
    "com.apple.PhotosViewService",
    "com.apple.PreBoard",
    "com.apple.PrintKit.Print-Center",
    "com.apple.share",
    "com.apple.SharedWebCredentialViewService",
    "com.apple.webapp",
    "com.apple.webapp1",
};

}  // namespace

bool isExcludedIdentifier(std::string_view bundleIdentifier) {
    // A linear search that compares whole strings, so related identifiers each need their own
    // entry: com.apple.webapp and com.apple.webapp1 are both listed, while com.apple.webapp2 gives
    // false.
    return std::find(kExcluded.begin(), kExcluded.end(), bundleIdentifier) != kExcluded.end();
}

}  // namespace settings::editors

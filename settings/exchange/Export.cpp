/*
 * Copies the current settings to the exchange file, either at once or after a question. Export
 * compares them with an earlier export and goes straight to writeSettings when there is none or no
 * difference is found. Otherwise askToOverwrite puts up the alert, and its answer calls
 * writeSettings.
 */
#include "settings/exchange/Export.h"

#include "contract/SettingsFile.h"
#include "settings/exchange/Differences.h"
#include "settings/exchange/ExchangeFile.h"
#include "settings/host/Alerts.h"

namespace settings::exchange {

namespace {

std::string joinedLines(const std::vector<std::string>& lines) {
    std::string joined;
    for (const std::string& line : lines) {
        if (!joined.empty()) joined += '\n';
        joined += line;
    }
    return joined;
}

// The answer holds its own copy of the settings, since the dictionary in Export may be gone by the
// time a button is pressed.
void askToOverwrite(const foundation::PlistDict& settings, const std::vector<std::string>& differences) {
    host::showAlert("Overwrite File?",
                    "A current settings file has been found at the export location. It has the following "
                    "differences with the current settings to be exported:\n\n" +
                        joinedLines(differences) +
                        "\n\nDo you want to overwrite the old file with the current settings?",
                    "No", {"Overwrite"}, [settings](const std::string& button) {
                        // Matched by title, so this text must stay the same as the button's; any
                        // other answer writes nothing.
                        if (button == "Overwrite") writeSettings(settings);
                    });
}

}  // namespace

void writeSettings(const foundation::PlistDict& settings) {
    if (writeExchangeFile(settings))
        host::showAlert("Export Succeeded",
                        "The file has been successfully exported to: " + std::string(kExchangeFilePath), "OK");
    else
        host::showAlert("Export Error", "Please notify the developer of this error", "OK");
}

void Export() {
    const auto settings = contract::readSettings();
    if (!settings) {
        host::showAlert("Export Error", "There were no changed settings found other than the default settings!", "OK");
        return;
    }
    const auto exchanged = readExchangeFile();
    if (!exchanged) return writeSettings(*settings);
    const auto differences = settingsFilesDifferencesWithDict(*settings, *exchanged);
    // The file is written even when no difference is listed, because keys outside the comparison
    // table may still have changed.
    if (differences.empty()) return writeSettings(*settings);
    askToOverwrite(*settings, differences);
}

}  // namespace settings::exchange

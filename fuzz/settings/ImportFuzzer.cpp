// Bytes as the exchange file: import it (the dropped applications, the
// settings file written, the notifications and the alert), and list its
// differences with the settings as an export would.
#include "contract/SettingsFile.h"
#include "platform/foundation/DeviceFiles.h"
#include "platform/foundation/Notifications.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ApplicationDirectory.h"
#include "settings/exchange/Differences.h"
#include "settings/exchange/ExchangeFile.h"
#include "settings/exchange/Import.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Two applications installed, without icons.
class TwoApplications : public ui::ApplicationSource {
public:
    ui::ApplicationListing::Ptr listing() override { return listing_; }
    ui::Image::Ptr iconImage(const ui::InstalledApplication&, int) override { return nullptr; }

private:
    ui::ApplicationListing::Ptr listing_ = std::make_shared<const ui::ApplicationListing>(
        std::vector<ui::InstalledApplication>{{"com.apple.mobilemail", "Mail", false, ""},
                                              {"com.apple.Music", "Music", false, ""}});
};

// The host path of the exchange file under a fresh device root, with a small
// installed-applications directory. Inputs are written there plainly: an
// atomic, flushed replace would only slow the fuzzer.
std::filesystem::path exchangeHostPath() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orrery-fuzz-import-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    foundation::setDeviceRoot(pattern);
    foundation::useInProcessSystemCenter();
    ui::setApplicationSource(std::make_shared<TwoApplications>());
    const auto path = foundation::hostPath(settings::exchange::kExchangeFilePath);
    if (!path) std::abort();
    std::filesystem::create_directories(path->parent_path());
    return *path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path path = exchangeHostPath();
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  std::streamsize(size));
    const foundation::PlistDict current{{"kListValue", "3"}, {"enabledApps", foundation::PlistArray{"com.apple.Music"}}};
    if (const auto exchanged = settings::exchange::readExchangeFile())
        (void)settings::exchange::settingsFilesDifferencesWithDict(current, *exchanged);
    settings::exchange::Import();
    (void)contract::readSettings();
    ui::AlertView::forgetAllAlerts();
    return 0;
}

// Reading and updating a realistic settings file, and one colour parse.
#include "bench/contract/ManyKeys.h"
#include "contract/ColorText.h"
#include "contract/DockValues.h"
#include "contract/SettingsFile.h"
#include "contract/SettingsKeys.h"
#include "platform/foundation/DeviceFiles.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

// Every key of the table at its page or reset value, 30 enabled apps and 10 favorites.
foundation::PlistDict realisticSettings() {
    foundation::PlistDict settings;
    for (const contract::KeyDescriptor& entry : contract::settingsKeys()) {
        if (auto value = entry.reset.resolve()) settings.insert_or_assign(entry.key, *value);
        else if (auto page = entry.page.resolve()) settings.insert_or_assign(entry.key, *page);
    }
    foundation::PlistArray enabled, favorites;
    for (int i = 0; i < 30; ++i) enabled.emplace_back("com.example.application" + std::to_string(i));
    for (int i = 0; i < 10; ++i) favorites.emplace_back("com.example.application" + std::to_string(i * 3));
    settings["enabledApps"] = enabled;
    settings["favApps"] = favorites;
    settings["enabledLongHold"] = foundation::PlistArray{0, 1, 2, 3, 4};
    settings["returnToIcon"] = "com.example.application4";
    return settings;
}

class SettingsFileFixture : public benchmark::Fixture {
public:
    void SetUp(const benchmark::State&) override {
        std::string pattern = (std::filesystem::temp_directory_path() / "orrery-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        root_ = pattern;
        foundation::setDeviceRoot(root_);
        if (!contract::replaceSettings(realisticSettings())) std::abort();
        // A copy for a comparison with another reader of the same bytes.
        if (const char* copy = std::getenv("ORRERY_BENCH_SETTINGS_COPY"))
            std::filesystem::copy_file(*foundation::hostPath(contract::settingsFilePath()), copy,
                                       std::filesystem::copy_options::overwrite_existing);
    }
    void TearDown(const benchmark::State&) override { std::filesystem::remove_all(root_); }

private:
    std::filesystem::path root_;
};

// A read of an unchanged file: the shared snapshot of the last parse.
BENCHMARK_F(SettingsFileFixture, ReadSettingsUnchanged)(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(contract::readSettingsSnapshot());
}

// The same, as a copy of the dictionary.
BENCHMARK_F(SettingsFileFixture, ReadSettings)(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(contract::readSettings());
}

// What a read of a changed file costs: open, read and parse.
BENCHMARK_F(SettingsFileFixture, ReadAndParseFresh)(benchmark::State& state) {
    for (auto _ : state) {
        const auto bytes = foundation::readDeviceFile(contract::settingsFilePath());
        benchmark::DoNotOptimize(foundation::parsePlistDict(*bytes));
    }
}

// A fresh parse of the file's bytes, as a read of a changed file makes.
BENCHMARK_F(SettingsFileFixture, ParseSettingsFresh)(benchmark::State& state) {
    const auto bytes = foundation::readDeviceFile(contract::settingsFilePath());
    if (!bytes) std::abort();
    for (auto _ : state) benchmark::DoNotOptimize(foundation::parsePlistDict(*bytes));
}

BENCHMARK_F(SettingsFileFixture, UpdateSettingsOneKey)(benchmark::State& state) {
    double tilt = 0;
    for (auto _ : state) {
        tilt = tilt > 1 ? 0 : tilt + 0.01;
        benchmark::DoNotOptimize(contract::updateSettings({{"tilt-portrait", foundation::PlistValue(tilt)}}));
    }
}

// What the dock does at every change notification: read once, then every key.
BENCHMARK_F(SettingsFileFixture, ReadAndConvertEveryKey)(benchmark::State& state) {
    for (auto _ : state) {
        const auto settings = contract::readSettings();
        for (const contract::KeyDescriptor& entry : contract::settingsKeys())
            benchmark::DoNotOptimize(contract::dockValue(entry, settings));
    }
}

// The XML of `count` keys; left for a comparison with another codec as
// keys-COUNT.plist in ORRERY_BENCH_PLIST_DIR when that is set.
const std::string& manyKeysXml(std::int64_t count) {
    static std::map<std::int64_t, std::string> texts;
    auto [it, made] = texts.try_emplace(count);
    if (made) {
        it->second = *foundation::toXmlPlist(manyKeys(count));
        if (const char* folder = std::getenv("ORRERY_BENCH_PLIST_DIR"))
            std::ofstream(std::filesystem::path(folder) / ("keys-" + std::to_string(count) + ".plist"),
                          std::ios::binary)
                << it->second;
    }
    return it->second;
}

void ParsePlistKeys(benchmark::State& state) {
    const std::string& xml = manyKeysXml(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(foundation::parsePlistDict(xml));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(ParsePlistKeys)->ArgName("keys")->Arg(10)->Arg(1000)->Arg(20000)->Arg(200000)->Complexity();

void WritePlistKeys(benchmark::State& state) {
    manyKeysXml(state.range(0));
    const foundation::PlistValue settings(manyKeys(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(foundation::toXmlPlist(settings));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(WritePlistKeys)->ArgName("keys")->Arg(10)->Arg(1000)->Arg(20000)->Arg(200000)->Complexity();

void ParseColorText(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(contract::readColorText("rgba:255.f:80.f:70.f:255.f:1"));
}
BENCHMARK(ParseColorText);

}  // namespace

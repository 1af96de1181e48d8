// The `dump` command of both simulators with a settings file of 2,000 to
// 200,000 keys, its JSON part alone, and the reading of a dock state of as
// many members: each must grow linearly (the fitted complexity class is
// printed as BigO). A cold dump parses the settings file (changed before each
// iteration); a dump of an unchanged file reuses the last parse.
#include "bench/contract/ManyKeys.h"
#include "device/DeviceSession.h"
#include "device/settings-app/SettingsSession.h"
#include "contract/SettingsFile.h"
#include "platform/foundation/DeviceFiles.h"
#include "platform/foundation/JsonReader.h"
#include "platform/foundation/PlistJson.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace {

// One device root per size, made once for every run of the benchmark.
class ManyKeysRoot {
public:
    explicit ManyKeysRoot(std::int64_t count) {
        std::string pattern = (std::filesystem::temp_directory_path() / "orrery-dump-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
        foundation::setDeviceRoot(path_);
        if (!contract::replaceSettings(manyKeys(count))) std::abort();
    }
    ~ManyKeysRoot() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

const std::filesystem::path& rootWithKeys(std::int64_t count) {
    static std::map<std::int64_t, ManyKeysRoot> roots;
    return roots.try_emplace(count, count).first->second.path();
}

// A new modification time: the next read parses the file again.
void touchSettingsFile() {
    static long long nanoseconds = 0;
    nanoseconds += 1000;
    const timespec time{1000000000 + nanoseconds / 1000000000, nanoseconds % 1000000000};
    if (!foundation::setDeviceFileModified(contract::settingsFilePath(), time)) std::abort();
}

template <class Dump>
void timeDumps(benchmark::State& state, bool cold, Dump dump) {
    foundation::setDeviceRoot(rootWithKeys(state.range(0)));
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            touchSettingsFile();
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(dump());
    }
    state.SetComplexityN(state.range(0));
}

void homeScreenDump(benchmark::State& state, bool cold) {
    device::DeviceSession session(std::nullopt);
    std::string problem;
    timeDumps(state, cold, [&] { return session.dump(problem)->dump(0); });
}

void settingsDump(benchmark::State& state, bool cold) {
    device::settingsapp::SettingsSession session{std::filesystem::path()};
    std::string problem;
    timeDumps(state, cold, [&] { return session.dump(problem); });
}

void DumpWithManyKeys(benchmark::State& state) { homeScreenDump(state, true); }
BENCHMARK(DumpWithManyKeys)->Arg(2000)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond)->Complexity();

void DumpWithManyKeysUnchangedFile(benchmark::State& state) { homeScreenDump(state, false); }
BENCHMARK(DumpWithManyKeysUnchangedFile)->Arg(2000)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond)->Complexity();

void SettingsDumpWithManyKeys(benchmark::State& state) { settingsDump(state, true); }
BENCHMARK(SettingsDumpWithManyKeys)->Arg(12500)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond)->Complexity();

void SettingsDumpWithManyKeysUnchangedFile(benchmark::State& state) { settingsDump(state, false); }
BENCHMARK(SettingsDumpWithManyKeysUnchangedFile)->Arg(12500)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond)->Complexity();

void WriteSettingsJsonWithManyKeys(benchmark::State& state) {
    const foundation::PlistValue settings(manyKeys(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(foundation::plistToJson(settings).dump(0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(WriteSettingsJsonWithManyKeys)->Arg(2000)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond)->Complexity();

void ReadStateWithManyMembers(benchmark::State& state) {
    foundation::Json::Object members;
    for (std::int64_t i = 0; i < state.range(0); ++i) members.emplace_back("member" + std::to_string(i), double(i) / 7);
    const std::string text = foundation::Json(std::move(members)).dump(0);
    for (auto _ : state) benchmark::DoNotOptimize(foundation::parseJson(text));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(ReadStateWithManyMembers)->Arg(2000)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

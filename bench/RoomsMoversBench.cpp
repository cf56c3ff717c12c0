// One simulated second of Bisaccia's rooms with N lifts stacked at one spot besides its ferry
// (the shipped file has one of each): overlapping movers cost the physics about the square of
// their number, which is why a rooms file holds at most 64 of them (63 lifts and the ferry).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Resources.h"

namespace castelli {
namespace {

void BM_RoomsSecondWithLiftsAtOneSpot(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path shipped = fs::path(CASTELLI_SOURCE_ASSETS);
    const fs::path dir =
        fs::temp_directory_path() / ("castelli-bench-lifts-" + std::to_string(getpid()));
    fs::create_directories(dir / "rooms");
    fs::copy(shipped / "banks", dir / "banks", fs::copy_options::recursive);
    fs::copy(shipped / "pages", dir / "pages", fs::copy_options::recursive);
    nlohmann::json layout = nlohmann::json::parse(std::ifstream(shipped / "rooms/bisaccia.json"));
    const nlohmann::json lift = layout["lifts"][0];
    layout["lifts"] = nlohmann::json::array();
    for (int i = 0; i < state.range(0); ++i) layout["lifts"].push_back(lift);
    std::ofstream(dir / "rooms/bisaccia.json") << layout.dump();

    setLogSink([](LogLevel, std::string_view) {});
    setAssetsDir(dir);
    Random::seedAll(1);
    {
        EngineConfig config;
        config.persistentPrefs = false;
        Engine engine(config);
        engine.loadSceneNow("bisaccia");
        engine.runFor(0.5f);
        for (auto _ : state) engine.runFor(1.0f);
    }
    setAssetsDir({});
    setLogSink({});
    fs::remove_all(dir);
}
BENCHMARK(BM_RoomsSecondWithLiftsAtOneSpot)
    ->Arg(1)
    ->Arg(16)
    ->Arg(63)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace castelli

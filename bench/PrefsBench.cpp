// What a change of one preference costs the thread that makes it (the game's main thread): the
// store rewritten and, in the end, made durable on disk.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/Prefs.h"
#include "platform/script/ScriptRunner.h"

namespace castelli {
namespace {

void BM_PrefsChange(benchmark::State& state) {
    ScratchDataDir data;
    Prefs prefs(data.path() / "preferences.json");
    for (const char* castle : {"bisaccia", "monteverde", "morra de sanctis"})
        prefs.setString(std::string("Livello 1 ") + castle, "Complete");
    int i = 0;
    for (auto _ : state) prefs.setString("Lingua", ++i % 2 ? "IT" : "EN");
}
BENCHMARK(BM_PrefsChange)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace castelli

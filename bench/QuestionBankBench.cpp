// The dungeon bank is parsed anew each time a letter pad asks a question, and a save is
// read at every castle choice: both should stay far below a frame.
#include <benchmark/benchmark.h>

#include <string>

#include "navigation/Castles.h"
#include "quiz/QuestionBank.h"
#include "save/Nrbf.h"

namespace castelli {
namespace {

/// A bank of the size the game ships: every castle with `perCastle` questions of four
/// answers and a few enigmas, pretty-printed.
std::string makeBank(int perCastle) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<banca>\n";
    for (const Castle& castle : kCastles) {
        const std::string tag(castle.bankTag);
        xml += "  <" + tag + ">\n    <domande>\n";
        for (int q = 0; q < perCastle; ++q) {
            xml += "      <domanda>\n        <testo>In che secolo fu costruita la torre " +
                   std::to_string(q) + "?</testo>\n        <risposte>\n";
            for (int a = 0; a < 4; ++a) {
                xml += std::string("          <risposta name=\"") + (a == 1 ? "vera" : "falsa") +
                       "\">Nel secolo " + std::to_string(10 + a) + "</risposta>\n";
            }
            xml += "        </risposte>\n      </domanda>\n";
        }
        xml += "    </domande>\n    <anagrammi>\n";
        for (int e = 0; e < 5; ++e) {
            xml += "      <anagramma><testo>Enigma " + std::to_string(e) +
                   "</testo><soluzione>CASTELLO</soluzione></anagramma>\n";
        }
        xml += "    </anagrammi>\n  </" + tag + ">\n";
    }
    return xml + "</banca>\n";
}

void BM_ParseQuestions(benchmark::State& state) {
    const std::string xml = makeBank(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        BankRead<Questions> read = parseQuestions(xml, "torella");
        benchmark::DoNotOptimize(read.records.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BM_ParseQuestions)->Arg(20)->Arg(100);

void BM_ReadPlayerData(benchmark::State& state) {
    const std::string bytes = writePlayerData({123.45f, "CAST----", 2, 3});
    for (auto _ : state) {
        auto read = readPlayerData(bytes);
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(BM_ReadPlayerData);

}  // namespace
}  // namespace castelli

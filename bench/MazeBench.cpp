// Maze generation speed per cell, from the dungeon's 14 x 14 to 2000 x 2000, beside the plain
// transcription of the algorithms (recursion, linear search of the pending list, vector erase).
// "per_cell" is the time of one generation divided by its cells.
#include "maze/MazeGenerationAlgorithm.h"
#include "maze/MazeTranscription.h"
#include "platform/Random.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace castelli {
namespace {

void setCellCounter(benchmark::State& state, int side) {
    state.counters["per_cell"] = benchmark::Counter(
        static_cast<double>(side) * side,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Maze(benchmark::State& state, MazeGenerationAlgorithm algorithm) {
    const int side = static_cast<int>(state.range(0));
    // Restarts at 1 in each call, so iteration n draws from seed n here and in BM_Transcription
    // alike, and both sides meet the same sequence of seeds.
    std::uint32_t seed = 1;
    for (auto _ : state) {
        Random::shared().seed(seed++);
        // Construction and destruction of the maze fall inside the timed loop, so per_cell
        // includes the cost of its storage as well as the algorithm.
        auto maze = makeMazeGenerator(algorithm, side, side);
        maze->GenerateMaze();
        benchmark::DoNotOptimize(maze->GetMazeCell(side - 1, side - 1));
    }
    setCellCounter(state, side);
}

std::unique_ptr<transcription::Basic> makeTranscription(MazeGenerationAlgorithm algorithm,
                                                        int side) {
    // Draws from the same shared generator that BM_Transcription seeds before each maze, so the
    // seed governs the transcription too. The upper bound is exclusive.
    const transcription::Draw draw = [](int minInclusive, int maxExclusive) {
        return Random::shared().range(minInclusive, maxExclusive);
    };
    switch (algorithm) {
        case MazeGenerationAlgorithm::PureRecursive:
            return std::make_unique<transcription::Recursive>(side, side, draw);
        case MazeGenerationAlgorithm::RecursiveTree:
            return std::make_unique<transcription::RecursiveTree>(side, side, draw);
        case MazeGenerationAlgorithm::RandomTree:
            return std::make_unique<transcription::RandomTree>(side, side, draw);
        case MazeGenerationAlgorithm::OldestTree:
            return std::make_unique<transcription::OldestTree>(side, side, draw);
        case MazeGenerationAlgorithm::RecursiveDivision:
            return std::make_unique<transcription::Division>(side, side, draw);
    }
    // Reached only by a value without a case above. BM_Transcription uses the result unchecked, so
    // an algorithm given to it needs its case here first.
    return nullptr;
}

void BM_Transcription(benchmark::State& state, MazeGenerationAlgorithm algorithm) {
    const int side = static_cast<int>(state.range(0));
    std::uint32_t seed = 1;
    for (auto _ : state) {
        Random::shared().seed(seed++);
        auto maze = makeTranscription(algorithm, side);
        maze->GenerateMaze();
        benchmark::DoNotOptimize(maze->GetMazeCell(side - 1, side - 1));
    }
    setCellCounter(state, side);
}

// The name serves as both the benchmark's label and the enumerator, so it must be spelled as in
// MazeGenerationAlgorithm. Side 2000 is registered for BM_Maze alone. The last statement has no
// semicolon because the use supplies it.
#define CASTELLI_MAZE_BENCH(name)                                            \
    BENCHMARK_CAPTURE(BM_Maze, name, MazeGenerationAlgorithm::name)          \
        ->Arg(14)                                                            \
        ->Arg(200)                                                           \
        ->Arg(2000)                                                          \
        ->Unit(benchmark::kMicrosecond);                                     \
    BENCHMARK_CAPTURE(BM_Transcription, name, MazeGenerationAlgorithm::name) \
        ->Arg(14)                                                            \
        ->Arg(200)                                                           \
        ->Unit(benchmark::kMicrosecond)

CASTELLI_MAZE_BENCH(PureRecursive);
CASTELLI_MAZE_BENCH(RecursiveTree);
CASTELLI_MAZE_BENCH(RandomTree);
CASTELLI_MAZE_BENCH(OldestTree);
CASTELLI_MAZE_BENCH(RecursiveDivision);

}  // namespace
}  // namespace castelli

// The generators against their plain transcription: for every size and seed, the same draws
// in the same order (range and value) and the same flags in every cell.
#include "maze/DivisionMazeGenerator.h"
#include "maze/MazeGenerationAlgorithm.h"
#include "maze/MazeTestSupport.h"
#include "maze/MazeTranscription.h"
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace castelli {
namespace {

using mazetest::Draw;

std::unique_ptr<transcription::Basic> makeTranscription(MazeGenerationAlgorithm algorithm, int rows,
                                                        int columns, transcription::Draw draw) {
    switch (algorithm) {
        case MazeGenerationAlgorithm::PureRecursive:
            return std::make_unique<transcription::Recursive>(rows, columns, draw);
        case MazeGenerationAlgorithm::RecursiveTree:
            return std::make_unique<transcription::RecursiveTree>(rows, columns, draw);
        case MazeGenerationAlgorithm::RandomTree:
            return std::make_unique<transcription::RandomTree>(rows, columns, draw);
        case MazeGenerationAlgorithm::OldestTree:
            return std::make_unique<transcription::OldestTree>(rows, columns, draw);
        case MazeGenerationAlgorithm::RecursiveDivision:
            return std::make_unique<transcription::Division>(rows, columns, draw);
    }
    return nullptr;
}

// Draws from Random::shared(), writing each one down.
transcription::Draw recordingSharedDraws(std::vector<Draw>& log) {
    return [&log](int minInclusive, int maxExclusive) {
        const int value = Random::shared().range(minInclusive, maxExclusive);
        log.push_back({minInclusive, maxExclusive, value});
        return value;
    };
}

TEST(MazeIdentity, GeneratorsMakeTheTranscriptionsDrawsAndGrid) {
    // Thin strips, squares and oblongs both ways, negative and zero sizes; a few hundred
    // cells is where the random tree's pending list gets holes and packs them.
    const int sizes[][2] = {{1, 1},   {1, 2},  {2, 1},   {1, 13},  {13, 1}, {2, 2},
                            {3, 3},   {4, 7},  {7, 4},   {0, 5},   {-6, 3}, {11, 11},
                            {14, 14}, {9, 31}, {40, 40}, {64, 17}, {17, 64}};
    constexpr std::uint32_t kSeeds = 30;
    for (const MazeGenerationAlgorithm algorithm : kMazeGenerationAlgorithms) {
        for (const auto& size : sizes) {
            for (std::uint32_t seed = 1; seed <= kSeeds; ++seed) {
                const auto where = ::testing::Message()
                                   << mazeGenerationAlgorithmName(algorithm) << " " << size[0]
                                   << " x " << size[1] << " seed " << seed;

                std::vector<Draw> expectedDraws;
                Random::shared().seed(seed);
                auto reference = makeTranscription(algorithm, size[0], size[1],
                                                   recordingSharedDraws(expectedDraws));
                reference->GenerateMaze();
                const std::uint32_t expectedNext = Random::shared().next();

                // Through a recording source, to compare the draws one by one...
                std::vector<Draw> draws;
                Random::shared().seed(seed);
                auto recorded = makeMazeGenerator(algorithm, size[0], size[1]);
                recorded->setDrawSource(recordingSharedDraws(draws));
                recorded->GenerateMaze();
                ASSERT_EQ(draws, expectedDraws) << where;

                // ...and straight from Random::shared(), as the game runs it.
                Random::shared().seed(seed);
                auto maze = makeMazeGenerator(algorithm, size[0], size[1]);
                maze->GenerateMaze();
                EXPECT_EQ(Random::shared().next(), expectedNext) << where;

                ASSERT_EQ(maze->RowCount(), reference->RowCount()) << where;
                ASSERT_EQ(maze->ColumnCount(), reference->ColumnCount()) << where;
                for (int r = 0; r < maze->RowCount(); ++r) {
                    for (int c = 0; c < maze->ColumnCount(); ++c) {
                        ASSERT_EQ(maze->GetMazeCell(r, c), reference->GetMazeCell(r, c))
                            << where << " cell " << r << " " << c;
                        ASSERT_EQ(recorded->GetMazeCell(r, c), reference->GetMazeCell(r, c))
                            << where << " cell " << r << " " << c;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace castelli

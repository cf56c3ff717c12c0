// The five generators: fixed small mazes traced by hand, the start cell, the division cut,
// and the shape every maze must have (connected, loop-free, closed outside).
#include "maze/DivisionMazeGenerator.h"
#include "maze/MazeGenerationAlgorithm.h"
#include "maze/MazeTestSupport.h"
#include "maze/RecursiveMazeGenerator.h"
#include "maze/TreeMazeGenerator.h"
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace castelli {
namespace {

using mazetest::Draw;
using mazetest::scriptedDraws;
using mazetest::shapeOf;

// A cell as its wall letters (R, F, L, B) and "*" for a goal: "FLB*".
std::string flagsOf(const MazeCell& cell) {
    std::string text;
    if (cell.WallRight) text += 'R';
    if (cell.WallFront) text += 'F';
    if (cell.WallLeft) text += 'L';
    if (cell.WallBack) text += 'B';
    if (cell.IsGoal) text += '*';
    return text;
}

// Every cell's flags, row by row from row 0.
std::vector<std::string> flagsOf(const BasicMazeGenerator& maze) {
    std::vector<std::string> cells;
    for (int r = 0; r < maze.RowCount(); ++r) {
        for (int c = 0; c < maze.ColumnCount(); ++c)
            cells.push_back(flagsOf(maze.GetMazeCell(r, c)));
    }
    return cells;
}

const char* nameOf(MazeGenerationAlgorithm algorithm) {
    return mazeGenerationAlgorithmName(algorithm).data();
}

TEST(MazeGenerators, ASingleCellIsClosedOnAllSides) {
    for (const MazeGenerationAlgorithm algorithm : kMazeGenerationAlgorithms) {
        Random::shared().seed(3);
        auto maze = makeMazeGenerator(algorithm, 1, 1);
        maze->GenerateMaze();
        const bool division = algorithm == MazeGenerationAlgorithm::RecursiveDivision;
        EXPECT_EQ(flagsOf(maze->GetMazeCell(0, 0)), division ? "RFLB" : "RFLB*")
            << nameOf(algorithm);
        EXPECT_EQ(maze->GetMazeCell(0, 0).IsVisited, !division) << nameOf(algorithm);
    }
}

// Traced by hand on 2 rows x 3 columns with every draw 0 (the first free neighbour in the
// order Right, Front, Left, Back; the tree start at (0, 0)).
TEST(MazeGenerators, HandTracedMazesWithEveryDrawZero) {
    struct Case {
        MazeGenerationAlgorithm algorithm;
        std::vector<std::string> cells;  // (0,0) (0,1) (0,2) (1,0) (1,1) (1,2)
    };
    const Case cases[] = {
        // One flag per inner wall, on the later cell: (1,0) and (1,1) close their Back.
        {MazeGenerationAlgorithm::PureRecursive, {"LB", "B", "RB", "FLB*", "FB", "RF"}},
        // The same walk, with the facing flags on (0,0) and (0,1) as well.
        {MazeGenerationAlgorithm::RecursiveTree, {"FLB", "FB", "RB", "FLB*", "FB", "RF"}},
        // Worked from the oldest entry: (1,0), (1,1), (1,2) are reached from below and each
        // finds its sideways neighbours queued or visited, so all three are goals.
        {MazeGenerationAlgorithm::OldestTree, {"LB", "B", "RB", "RFL*", "RFL*", "RFL*"}},
        // Zero draws also pick the first entry, so the random tree works like the oldest.
        {MazeGenerationAlgorithm::RandomTree, {"LB", "B", "RB", "RFL*", "RFL*", "RFL*"}},
    };
    for (const Case& c : cases) {
        auto maze = makeMazeGenerator(c.algorithm, 2, 3);
        maze->setDrawSource(scriptedDraws({}));
        maze->GenerateMaze();
        EXPECT_EQ(flagsOf(*maze), c.cells) << nameOf(c.algorithm);
    }
}

TEST(MazeGenerators, TheRecursiveWalkStartsAtTheOriginAndTheTreesAtADrawnCell) {
    // On 4 rows x 3 columns. The recursive walk draws nothing for its start: its first draw
    // chooses between the two neighbours of (0, 0). A tree draws the start row, then the
    // column; its move out of (2, 1) then has four neighbours (the random tree first draws
    // which entry to take, from a list of one).
    struct Case {
        MazeGenerationAlgorithm algorithm;
        std::vector<Draw> firstDraws;
    };
    const Case cases[] = {
        {MazeGenerationAlgorithm::PureRecursive, {{0, 2, 1}}},
        {MazeGenerationAlgorithm::RecursiveTree, {{0, 4, 2}, {0, 3, 1}, {0, 4, 0}}},
        {MazeGenerationAlgorithm::OldestTree, {{0, 4, 2}, {0, 3, 1}, {0, 4, 0}}},
        {MazeGenerationAlgorithm::RandomTree, {{0, 4, 2}, {0, 3, 1}, {0, 1, 0}, {0, 4, 0}}},
    };
    for (const Case& c : cases) {
        std::vector<int> script;
        for (const Draw& draw : c.firstDraws) script.push_back(draw.value);
        std::vector<Draw> draws;
        auto maze = makeMazeGenerator(c.algorithm, 4, 3);
        maze->setDrawSource(scriptedDraws(script, &draws));
        maze->GenerateMaze();
        ASSERT_GE(draws.size(), c.firstDraws.size()) << nameOf(c.algorithm);
        draws.resize(c.firstDraws.size());
        EXPECT_EQ(draws, c.firstDraws) << nameOf(c.algorithm);
    }
}

TEST(DivisionMazeGenerator, ASquareIsCutVerticallyFromDraw43) {
    // 2 x 2: the first draw decides the cut; every later draw is its lower bound, so the cut
    // is after column 0 (or row 0) with the door in row 0 (or column 0). The halves are
    // one cell wide and split with no wall.
    struct Case {
        int percent;
        bool vertical;
    };
    const Case cases[] = {{0, false}, {42, false}, {43, true}, {99, true}};
    for (const Case& c : cases) {
        std::vector<Draw> draws;
        DivisionMazeGenerator maze(2, 2);
        maze.setDrawSource(scriptedDraws({c.percent}, &draws));
        maze.GenerateMaze();
        ASSERT_FALSE(draws.empty());
        EXPECT_EQ(draws[0], (Draw{0, 100, c.percent}));
        EXPECT_EQ(draws.size(), 7u) << "one percent draw, then a cut and a door per division";
        const MazeCell& topLeft = maze.GetMazeCell(1, 0);
        const MazeCell& bottomRight = maze.GetMazeCell(0, 1);
        EXPECT_EQ(topLeft.WallRight, c.vertical) << c.percent;
        EXPECT_EQ(maze.GetMazeCell(1, 1).WallLeft, c.vertical) << c.percent;
        EXPECT_EQ(bottomRight.WallFront, !c.vertical) << c.percent;
        EXPECT_EQ(maze.GetMazeCell(1, 1).WallBack, !c.vertical) << c.percent;
        EXPECT_FALSE(maze.GetMazeCell(0, 0).WallRight) << "the door";
        EXPECT_FALSE(maze.GetMazeCell(0, 0).WallFront) << "the door";
    }
}

TEST(DivisionMazeGenerator, ALongerSideIsCutWithoutAPercentDraw) {
    struct Case {
        int rows, columns;
        bool vertical;
    };
    const Case cases[] = {{2, 3, true}, {3, 2, false}, {1, 5, true}, {5, 1, false}};
    for (const Case& c : cases) {
        std::vector<Draw> draws;
        DivisionMazeGenerator maze(c.rows, c.columns);
        maze.setDrawSource(scriptedDraws({}, &draws));
        maze.GenerateMaze();
        ASSERT_FALSE(draws.empty());
        const int longer = c.vertical ? c.columns : c.rows;
        EXPECT_EQ(draws[0], (Draw{0, longer - 1, 0})) << c.rows << " x " << c.columns;
        // The first cut, after column 0 or row 0, with its door in row 0 or column 0: the
        // wall stands next to the door unless the strip is one cell thin.
        const bool thin = c.rows == 1 || c.columns == 1;
        const bool wall = c.vertical ? maze.GetMazeCell(1 % c.rows, 0).WallRight
                                     : maze.GetMazeCell(0, 1 % c.columns).WallFront;
        EXPECT_EQ(wall, !thin) << c.rows << " x " << c.columns;
    }
}

// Every maze is closed outside and connects every cell by exactly one path; the division
// maze has no goals, the others mark exactly their dead ends (the start cell aside).
TEST(MazeGenerators, EveryMazeIsPerfect) {
    const int sizes[][2] = {{1, 1}, {1, 9}, {9, 1}, {2, 2}, {5, 8}, {14, 14}, {33, 21}};
    for (const MazeGenerationAlgorithm algorithm : kMazeGenerationAlgorithms) {
        const bool division = algorithm == MazeGenerationAlgorithm::RecursiveDivision;
        for (const auto& size : sizes) {
            for (std::uint32_t seed = 1; seed <= 6; ++seed) {
                Random::shared().seed(seed);
                auto maze = makeMazeGenerator(algorithm, size[0], size[1]);
                maze->GenerateMaze();
                const long long cells = static_cast<long long>(size[0]) * size[1];
                const mazetest::Shape shape = shapeOf(*maze);
                const auto where = ::testing::Message() << nameOf(algorithm) << " " << size[0]
                                                        << " x " << size[1] << " seed " << seed;
                EXPECT_EQ(shape.openOuterBoundaries, 0) << where;
                EXPECT_EQ(shape.reachableFromOrigin, cells) << where;
                EXPECT_EQ(shape.openInnerBoundaries, cells - 1) << where;
                EXPECT_EQ(shape.visited, division ? 0 : cells) << where;
                if (division) {
                    EXPECT_EQ(shape.goals, 0) << where;
                } else {
                    EXPECT_GE(shape.goals, 1) << where;
                    EXPECT_EQ(shape.goalsThatAreNotDeadEnds, 0) << where;
                    EXPECT_LE(shape.deadEndsThatAreNotGoals, 1) << where << " (the start)";
                }
            }
        }
    }
}

// Far past the dungeon's 14 x 14: a one-row strip makes the recursive walk as deep as the
// grid is long, which no call stack would hold.
TEST(MazeGenerators, LargeGridsStayPerfect) {
    const int sizes[][2] = {{1, 300000}, {300000, 1}, {600, 600}};
    for (const MazeGenerationAlgorithm algorithm : kMazeGenerationAlgorithms) {
        for (const auto& size : sizes) {
            Random::shared().seed(11);
            auto maze = makeMazeGenerator(algorithm, size[0], size[1]);
            maze->GenerateMaze();
            const long long cells = static_cast<long long>(size[0]) * size[1];
            const mazetest::Shape shape = shapeOf(*maze);
            EXPECT_EQ(shape.reachableFromOrigin, cells) << nameOf(algorithm) << " " << size[0];
            EXPECT_EQ(shape.openInnerBoundaries, cells - 1) << nameOf(algorithm) << " " << size[0];
        }
    }
}

TEST(MazeGenerators, DiagnosticTextForms) {
    EXPECT_EQ((TreeMazeGenerator::CellToVisit{3, 12, Direction::Front}.toString()),
              "[MazeCell 3 12]");
    // left, right, then bottom, top
    EXPECT_EQ((DivisionMazeGenerator::IntRect{1, 5, 9, 2}.toString()), "[IntRect 1-5 2-9]");
}

}  // namespace
}  // namespace castelli

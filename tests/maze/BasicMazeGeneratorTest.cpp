/*
 * Checks what the maze generators have in common, with RecursiveMazeGenerator as the concrete
 * class: how a requested size becomes a grid, which cells can be read or written, and which random
 * draws are accepted. The last test ties the algorithm enum, its names and the factory together.
 * The bounds test collects log lines through the logger's sink, which is shared by the whole
 * program, so it puts sink and verbosity back when it finishes.
 */
#include "maze/BasicMazeGenerator.h"

#include "maze/MazeGenerationAlgorithm.h"
#include "maze/RecursiveMazeGenerator.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

namespace castelli {
namespace {

TEST(BasicMazeGenerator, SizesCountByMagnitudeAndZeroBecomesOne) {
    struct Case {
        int rows, columns, expectedRows, expectedColumns;
    };
    const Case cases[] = {
        {0, 0, 1, 1}, {0, 7, 1, 7}, {-3, 5, 3, 5}, {4, -1, 4, 1}, {-2, 0, 2, 1}, {14, 14, 14, 14},
    };
    for (const Case& c : cases) {
        RecursiveMazeGenerator maze(c.rows, c.columns);
        EXPECT_EQ(maze.RowCount(), c.expectedRows) << c.rows << " x " << c.columns;
        EXPECT_EQ(maze.ColumnCount(), c.expectedColumns) << c.rows << " x " << c.columns;
        // Reading the far corner shows that the grid really has the corrected size: for -3 x 5 it
        // is cell (2, 4). No maze has been generated yet, so the cell must still be default.
        const MazeCell& last = maze.GetMazeCell(c.expectedRows - 1, c.expectedColumns - 1);
        EXPECT_EQ(last, MazeCell{});
    }
}

TEST(BasicMazeGenerator, GridsBeyondIntCellsAreRefused) {
    // INT_MIN has no int magnitude; 65536 x 65536 cells cannot be numbered with int.
    EXPECT_THROW(RecursiveMazeGenerator(INT_MIN, 1), std::length_error);
    EXPECT_THROW(RecursiveMazeGenerator(1, INT_MIN), std::length_error);
    // The product is 2^32, whose low 32 bits are all zero, so a limit checked after a 32-bit
    // multiplication would see no cells at all.
    EXPECT_THROW(RecursiveMazeGenerator(65536, 65536), std::length_error);
}

TEST(BasicMazeGenerator, CellsOutsideTheGridThrowAndGetLogsRowThenColumn) {
    std::vector<std::string> lines;
    setLogVerbose(true);
    // The sink receives a view that doesn't own its text, so each line is copied into a string to
    // be compared later.
    setLogSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });

    RecursiveMazeGenerator maze(3, 4);
    struct Case {
        int row, column;
        const char* logged;
    };
    const Case cases[] = {{-1, 0, "[Maze] -1 0"},
                          {3, 0, "[Maze] 3 0"},
                          {0, -1, "[Maze] 0 -1"},
                          {0, 4, "[Maze] 0 4"},
                          {INT_MAX, INT_MIN, "[Maze] 2147483647 -2147483648"}};
    for (const Case& c : cases) {
        lines.clear();
        EXPECT_THROW(maze.GetMazeCell(c.row, c.column), std::out_of_range);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], c.logged);

        lines.clear();
        EXPECT_THROW(maze.SetMazeCell(c.row, c.column, MazeCell{}), std::out_of_range);
        // Only the getter logs; the setter throws without writing a line.
        EXPECT_TRUE(lines.empty());
    }
    EXPECT_NO_THROW(maze.GetMazeCell(2, 3));
    EXPECT_TRUE(lines.empty());

    setLogSink({});
    setLogVerbose(false);
}

TEST(BasicMazeGenerator, SetMazeCellReplacesOneCell) {
    RecursiveMazeGenerator maze(2, 2);
    MazeCell cell;
    cell.WallFront = true;
    cell.IsGoal = true;
    maze.SetMazeCell(1, 0, cell);
    EXPECT_EQ(maze.GetMazeCell(1, 0), cell);
    EXPECT_EQ(maze.GetMazeCell(0, 0), MazeCell{});
    EXPECT_EQ(maze.GetMazeCell(1, 1), MazeCell{});
}

TEST(BasicMazeGenerator, ADrawSourceLeavingItsRangeIsRefused) {
    RecursiveMazeGenerator maze(3, 3);
    // The upper bound is exclusive: for a request of 0 to 2 the source may answer 0 or 1, and this
    // one answers 2.
    maze.setDrawSource([](int, int maxExclusive) { return maxExclusive; });
    EXPECT_THROW(maze.GenerateMaze(), std::out_of_range);
}

TEST(MazeGenerationAlgorithm, NamesNumbersAndFactoryAgree) {
    int number = 0;
    for (const MazeGenerationAlgorithm algorithm : kMazeGenerationAlgorithms) {
        // The array must list the algorithms in enum order, counting up from 0 without gaps.
        EXPECT_EQ(static_cast<int>(algorithm), number++);
        const std::string_view name = mazeGenerationAlgorithmName(algorithm);
        EXPECT_EQ(parseMazeGenerationAlgorithm(name), algorithm);
        std::string lower(name);
        // Passing a negative char to tolower is undefined, hence the step through unsigned char.
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(parseMazeGenerationAlgorithm(lower), algorithm);
        auto maze = makeMazeGenerator(algorithm, -5, 0);
        ASSERT_NE(maze, nullptr);
        EXPECT_EQ(maze->RowCount(), 5);
        EXPECT_EQ(maze->ColumnCount(), 1);
    }
    // Case is ignored but spaces are not trimmed, so a trailing blank makes the name unknown.
    EXPECT_EQ(parseMazeGenerationAlgorithm("RandomTree "), std::nullopt);
    EXPECT_EQ(parseMazeGenerationAlgorithm(""), std::nullopt);
    EXPECT_EQ(parseMazeGenerationAlgorithm("Prim"), std::nullopt);
    // The five algorithms are numbered 0 to 4, so 5 is the first value without a generator.
    EXPECT_EQ(makeMazeGenerator(static_cast<MazeGenerationAlgorithm>(5), 3, 3), nullptr);
}

}  // namespace
}  // namespace castelli

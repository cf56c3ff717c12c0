/*
 * Checks the drawing of a maze as text, and the command that makes a seeded maze and prints it as
 * text or JSON. Where the command is given a seed, the expected maze comes from a second route:
 * the test seeds the shared generator with the same number, makes a maze of the same algorithm and
 * size, and compares the two. The seed must therefore be set before the maze is generated, with no
 * other draw in between. Refused arguments are checked by exit code, empty output and a word in
 * the message.
 */
#include "maze/MazePrinter.h"

#include "maze/MazeGenerationAlgorithm.h"
#include "maze/MazeTestSupport.h"
#include "maze/RecursiveMazeGenerator.h"
#include "platform/Random.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>

namespace castelli {
namespace {

TEST(MazePrinter, TextDrawsEitherSidesWallAndRowZeroAtTheBottom) {
    // The recursive walk with every draw 0 on 2 x 3 (traced in MazeGeneratorTest): inner
    // walls carry one flag, on the later cell, and (1, 0) is the only goal.
    RecursiveMazeGenerator maze(2, 3);
    // Must come before GenerateMaze. With an empty script every draw gives the lower bound of its
    // range, so the drawing depends on no seed.
    maze.setDrawSource(mazetest::scriptedDraws({}));
    maze.GenerateMaze();
    std::ostringstream out;
    printMazeText(maze, out);
    // Row 1 is drawn first and row 0 last. The gap in the middle line joins (0, 2) and (1, 2), and
    // G marks (1, 0), where the walk ends.
    EXPECT_EQ(out.str(),
              "+---+---+---+\n"
              "| G         |\n"
              "+---+---+   +\n"
              "|           |\n"
              "+---+---+---+\n");
}

TEST(MazePrinter, CommandPrintsTheSeededMaze) {
    std::ostringstream out, err, again;
    ASSERT_EQ(printMazeCommand("oldesttree", 3, 4, 77, "text", out, err), 0);
    EXPECT_EQ(err.str(), "");
    // Same name in other letter case. The output can match only if this call starts from seed 77
    // again, not from where the first left off.
    ASSERT_EQ(printMazeCommand("OldestTree", 3, 4, 77, "text", again, err), 0);
    EXPECT_EQ(out.str(), again.str());

    Random::shared().seed(77);
    auto maze = makeMazeGenerator(MazeGenerationAlgorithm::OldestTree, 3, 4);
    maze->GenerateMaze();
    std::ostringstream drawing;
    printMazeText(*maze, drawing);
    const std::string text = out.str();
    // The command puts one legend line before the drawing, so the comparison starts just after the
    // first line break.
    const std::size_t legendEnd = text.find('\n');
    ASSERT_NE(legendEnd, std::string::npos);
    EXPECT_NE(text.substr(0, legendEnd).find("row 0 at the bottom"), std::string::npos);
    EXPECT_EQ(text.substr(legendEnd + 1), drawing.str());
}

TEST(MazePrinter, JsonListsEveryCellsFlags) {
    std::ostringstream out, err;
    ASSERT_EQ(printMazeCommand("RandomTree", 4, 3, 5, "json", out, err), 0);
    const nlohmann::json document = nlohmann::json::parse(out.str());
    EXPECT_EQ(document["algorithm"], "RandomTree");
    EXPECT_EQ(document["seed"], 5);
    EXPECT_EQ(document["rows"], 4);
    EXPECT_EQ(document["columns"], 3);

    Random::shared().seed(5);
    auto maze = makeMazeGenerator(MazeGenerationAlgorithm::RandomTree, 4, 3);
    maze->GenerateMaze();
    const nlohmann::json& cells = document["cells"];
    ASSERT_EQ(cells.size(), 12u);
    for (const nlohmann::json& cell : cells) {
        const MazeCell& expected = maze->GetMazeCell(cell["row"], cell["column"]);
        // Seven keys: row, column and the five flags compared below.
        EXPECT_EQ(cell.size(), 7u);
        EXPECT_EQ(cell["IsGoal"], expected.IsGoal);
        EXPECT_EQ(cell["WallRight"], expected.WallRight);
        EXPECT_EQ(cell["WallFront"], expected.WallFront);
        EXPECT_EQ(cell["WallLeft"], expected.WallLeft);
        EXPECT_EQ(cell["WallBack"], expected.WallBack);
    }
    // Cells are listed row by row: with 3 columns, index 5 is 1 * 3 + 2, so row 1, column 2.
    EXPECT_EQ(cells[5]["row"], 1);
    EXPECT_EQ(cells[5]["column"], 2);
}

TEST(MazePrinter, BadArgumentsExitTwoWithAMessage) {
    struct Case {
        const char* algorithm;
        int rows, columns;
        const char* format;
        const char* mentions;
    };
    // Sizes are tried at zero, below zero, one above the limit and at the largest int.
    const Case cases[] = {
        {"Prim", 5, 5, "text", "Prim"},
        {"", 5, 5, "text", "RecursiveDivision"},
        {"RandomTree", 0, 5, "text", "1 to 4000"},
        {"RandomTree", 5, -3, "text", "1 to 4000"},
        {"RandomTree", 4001, 5, "text", "4001"},
        {"RandomTree", 5, 2147483647, "json", "1 to 4000"},
        {"RandomTree", 5, 5, "xml", "xml"},
        {"RandomTree", 5, 5, "", "text or json"},
    };
    for (const Case& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(printMazeCommand(c.algorithm, c.rows, c.columns, 1, c.format, out, err), 2)
            << c.algorithm << " " << c.rows << " " << c.columns << " " << c.format;
        EXPECT_EQ(out.str(), "");
        EXPECT_NE(err.str().find(c.mentions), std::string::npos) << err.str();
    }
}

}  // namespace
}  // namespace castelli

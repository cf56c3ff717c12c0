/*
 * Generates one maze from command arguments and writes it as a text drawing or as JSON.
 * printMazeCommand checks the algorithm, the size and the format in that order, seeds the shared
 * random source, builds the maze and passes it to one of two printers. Errors go to err with a
 * non-zero result, and out stays untouched until generation has succeeded.
 */
#include "maze/MazePrinter.h"

#include "maze/MazeGenerationAlgorithm.h"
#include "platform/Random.h"

#include <new>
#include <ostream>
#include <string>

namespace castelli {
namespace {

constexpr std::string_view kCommand = "castelli maze: ";

bool sideInRange(int side) {
    return side >= 1 && side <= kMaxPrintedMazeSide;
}

std::string algorithmList() {
    std::string list;
    for (const MazeGenerationAlgorithm algorithm : kMazeGenerationAlgorithms) {
        if (!list.empty()) list += ", ";
        list += mazeGenerationAlgorithmName(algorithm);
    }
    return list;
}

const char* boolText(bool value) {
    return value ? "true" : "false";
}

// Written by hand rather than through a JSON document: a large maze has millions of cells,
// and the keys and values here never need escaping.
void printMazeJson(const BasicMazeGenerator& maze, std::string_view algorithm, std::uint32_t seed,
                   std::ostream& out) {
    out << "{\"algorithm\": \"" << algorithm << "\", \"seed\": " << seed
        << ", \"rows\": " << maze.RowCount() << ", \"columns\": " << maze.ColumnCount()
        << ",\n\"cells\": [";
    std::string line;
    for (int r = 0; r < maze.RowCount(); ++r) {
        for (int c = 0; c < maze.ColumnCount(); ++c) {
            const MazeCell& cell = maze.GetMazeCell(r, c);
            line.clear();
            // The separator comes before each cell but the first, so no comma trails after the
            // last one, which JSON forbids.
            line += (r == 0 && c == 0) ? "\n" : ",\n";
            line += "  {\"row\": " + std::to_string(r) + ", \"column\": " + std::to_string(c);
            line += ", \"IsGoal\": ";
            line += boolText(cell.IsGoal);
            line += ", \"WallRight\": ";
            line += boolText(cell.WallRight);
            line += ", \"WallFront\": ";
            line += boolText(cell.WallFront);
            line += ", \"WallLeft\": ";
            line += boolText(cell.WallLeft);
            line += ", \"WallBack\": ";
            line += boolText(cell.WallBack);
            line += "}";
            out << line;
        }
    }
    out << "\n]}\n";
}

}  // namespace

// Each cell takes four characters and each line one more to close it, so 3 columns give lines of
// 13 characters.
void printMazeText(const BasicMazeGenerator& maze, std::ostream& out) {
    const int rows = maze.RowCount();
    const int columns = maze.ColumnCount();
    std::string line;
    // The boundary line above row `row` (row == rows: above the top row).
    const auto boundaryAbove = [&](int row) {
        line.clear();
        for (int c = 0; c < columns; ++c) {
            // Either neighbour's flag closes the boundary. The range tests drop the missing
            // neighbour at the edges: for row 0 only WallBack of row 0 counts, for row == rows
            // only WallFront of the top row.
            const bool closed = (row > 0 && maze.GetMazeCell(row - 1, c).WallFront) ||
                                (row < rows && maze.GetMazeCell(row, c).WallBack);
            line += closed ? "+---" : "+   ";
        }
        line += "+\n";
        out << line;
    };
    // Output runs downwards while row 0 is at the bottom, so the highest row is printed first.
    for (int r = rows - 1; r >= 0; --r) {
        boundaryAbove(r + 1);
        line.clear();
        for (int c = 0; c < columns; ++c) {
            const MazeCell& cell = maze.GetMazeCell(r, c);
            const bool closed = cell.WallLeft || (c > 0 && maze.GetMazeCell(r, c - 1).WallRight);
            line += closed ? '|' : ' ';
            line += cell.IsGoal ? " G " : "   ";
        }
        // The loop drew left sides only, so the outer right side is added here.
        line += maze.GetMazeCell(r, columns - 1).WallRight ? "|\n" : " \n";
        out << line;
    }
    boundaryAbove(0);
}

int printMazeCommand(std::string_view algorithm, int rows, int columns, std::uint32_t seed,
                     std::string_view format, std::ostream& out, std::ostream& err) {
    const std::optional<MazeGenerationAlgorithm> chosen = parseMazeGenerationAlgorithm(algorithm);
    if (!chosen) {
        err << kCommand << "unknown algorithm \"" << algorithm << "\" (one of " << algorithmList()
            << ")\n";
        return 2;
    }
    if (!sideInRange(rows) || !sideInRange(columns)) {
        err << kCommand << "rows and columns must be from 1 to " << kMaxPrintedMazeSide << ", not "
            << rows << " x " << columns << "\n";
        return 2;
    }
    const bool json = format == "json";
    if (!json && format != "text") {
        err << kCommand << "unknown format \"" << format << "\" (text or json)\n";
        return 2;
    }

    // Seeding comes before the generator is made, so draws it takes from the shared source, in its
    // constructor or later, follow the seed.
    Random::shared().seed(seed);
    std::unique_ptr<BasicMazeGenerator> maze;
    try {
        maze = makeMazeGenerator(*chosen, rows, columns);
        // chosen came from the parser, so it is a real enumeration value and the factory did not
        // return null.
        maze->GenerateMaze();
    } catch (const std::bad_alloc&) {
        err << kCommand << "not enough memory for a " << rows << " x " << columns << " maze\n";
        // 1 reports a failure while running, 2 above reports arguments that were refused.
        return 1;
    }

    if (json) {
        printMazeJson(*maze, mazeGenerationAlgorithmName(*chosen), seed, out);
    } else {
        // The name is printed in its enumeration spelling, so "randomtree" as input shows as
        // RandomTree.
        out << mazeGenerationAlgorithmName(*chosen) << " maze, " << rows << " rows x " << columns
            << " columns, seed " << seed
            << ": row 0 at the bottom, column 0 at the left, G marks a goal cell\n";
        printMazeText(*maze, out);
    }
    return 0;
}

}  // namespace castelli

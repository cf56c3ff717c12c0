// `castelli maze`: generates one maze and prints it as a text drawing or as JSON.
#pragma once

#include "maze/BasicMazeGenerator.h"

#include <cstdint>
#include <iosfwd>
#include <string_view>

namespace castelli {

/// Largest number of rows or columns `castelli maze` accepts.
inline constexpr int kMaxPrintedMazeSide = 4000;

/// Seeds Random::shared() with `seed`, generates a rows x columns maze with `algorithm` (an
/// enumeration name, letter case ignored) and writes it to `out` in `format`: "text" (a legend
/// line, then printMazeText) or "json" (an object with "algorithm", "seed", "rows", "columns"
/// and "cells", one object a line per cell, row by row, with "row", "column" and the flags
/// IsGoal, WallRight, WallFront, WallLeft, WallBack). Returns 0; 2 with a message on `err` for a
/// bad argument (unknown algorithm or format, a side outside 1 to kMaxPrintedMazeSide).
int printMazeCommand(std::string_view algorithm, int rows, int columns, std::uint32_t seed,
                     std::string_view format, std::ostream& out, std::ostream& err);

/// Draws the grid with "+---+" and "|" walls, row 0 at the bottom and column 0 at the left,
/// " G " in goal cells. A boundary is drawn closed when either cell beside it has its flag.
void printMazeText(const BasicMazeGenerator& maze, std::ostream& out);

}  // namespace castelli

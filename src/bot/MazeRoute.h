// Routes through a maze grid: the cells a walker passes from one cell to the nearest of some
// goal cells, found by breadth-first search over the open boundaries. A boundary is closed when
// either of its two cells carries the wall flag on that side, as the dungeon builder draws it.
#pragma once

#include <span>
#include <vector>

namespace castelli {

class BasicMazeGenerator;

/// A cell of a maze grid by row and column.
struct GridCell {
    int row = 0;
    int column = 0;
    bool operator==(const GridCell&) const = default;
};

/// Whether a walker can step from `from` to its neighbour `to` (neither carries a wall between
/// them); false for cells that are not neighbours or lie outside the grid.
bool mazeStepOpen(const BasicMazeGenerator& maze, GridCell from, GridCell to);

/// The cells from `from` to the nearest of `goals` by steps, both ends included; empty when no
/// goal can be reached or `from` lies outside the grid.
std::vector<GridCell> mazeRoute(const BasicMazeGenerator& maze, GridCell from,
                                std::span<const GridCell> goals);

}  // namespace castelli

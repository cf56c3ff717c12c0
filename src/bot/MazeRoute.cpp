/*
 * Finds shortest walks through a maze by breadth-first search over its cells. mazeRoute spreads
 * from the start, asks mazeStepOpen about each side of a cell, and notes for every cell reached
 * which one it came from. The first goal taken from the queue is therefore a nearest one, and the
 * notes lead back from it to the start. The maze is only read, and no state outlives a call.
 */
#include "bot/MazeRoute.h"

#include <algorithm>
#include <cstddef>
#include <deque>

#include "maze/BasicMazeGenerator.h"

namespace castelli {
namespace {

bool inside(const BasicMazeGenerator& maze, GridCell cell) {
    return cell.row >= 0 && cell.row < maze.RowCount() && cell.column >= 0 &&
           cell.column < maze.ColumnCount();
}

// Row by row: with 5 columns, row 2, column 3 gives 13, which mazeRoute turns back with 13 / 5 and
// 13 % 5. The cell must be inside.
std::size_t indexOf(const BasicMazeGenerator& maze, GridCell cell) {
    return static_cast<std::size_t>(cell.row) * static_cast<std::size_t>(maze.ColumnCount()) +
           static_cast<std::size_t>(cell.column);
}

constexpr Direction kMoves[] = {Direction::Right, Direction::Front, Direction::Left,
                                Direction::Back};

}  // namespace

// A wall on either cell's side of the shared boundary closes it. Equal, diagonal or distant cells
// match no move and give false.
bool mazeStepOpen(const BasicMazeGenerator& maze, GridCell from, GridCell to) {
    if (!inside(maze, from) || !inside(maze, to)) return false;
    for (Direction move : kMoves) {
        if (from.row + rowStep(move) != to.row || from.column + columnStep(move) != to.column)
            continue;
        return !maze.GetMazeCell(from.row, from.column).hasWall(move) &&
               !maze.GetMazeCell(to.row, to.column).hasWall(opposite(move));
    }
    return false;
}

std::vector<GridCell> mazeRoute(const BasicMazeGenerator& maze, GridCell from,
                                std::span<const GridCell> goals) {
    if (!inside(maze, from)) return {};
    const std::size_t cells = indexOf(maze, {maze.RowCount() - 1, maze.ColumnCount() - 1}) + 1;
    constexpr std::size_t kUnseen = static_cast<std::size_t>(-1);
    std::vector<std::size_t> cameFrom(cells, kUnseen);
    std::vector<bool> goal(cells, false);
    for (GridCell g : goals) {
        if (inside(maze, g)) goal[indexOf(maze, g)] = true;
    }
    std::deque<GridCell> frontier{from};
    cameFrom[indexOf(maze, from)] = indexOf(maze, from);
    while (!frontier.empty()) {
        const GridCell cell = frontier.front();
        frontier.pop_front();
        // A start that is itself a goal gives a route of one cell.
        if (goal[indexOf(maze, cell)]) {
            std::vector<GridCell> route{cell};
            for (std::size_t at = indexOf(maze, cell); at != indexOf(maze, from);) {
                at = cameFrom[at];
                const int columns = maze.ColumnCount();
                route.push_back({static_cast<int>(at) / columns, static_cast<int>(at) % columns});
            }
            std::reverse(route.begin(), route.end());
            return route;
        }
        for (Direction move : kMoves) {
            const GridCell next{cell.row + rowStep(move), cell.column + columnStep(move)};
            // mazeStepOpen goes first because it turns down cells outside the maze, which have no
            // valid index.
            if (!mazeStepOpen(maze, cell, next) || cameFrom[indexOf(maze, next)] != kUnseen)
                continue;
            cameFrom[indexOf(maze, next)] = indexOf(maze, cell);
            frontier.push_back(next);
        }
    }
    return {};
}

}  // namespace castelli

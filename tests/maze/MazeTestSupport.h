// Helpers for the maze tests: scripted and recorded draws, and the shape of a grid.
#pragma once

#include "maze/BasicMazeGenerator.h"

#include <deque>
#include <memory>
#include <vector>

namespace castelli::mazetest {

/// One draw: the range asked for and the value given.
struct Draw {
    int minInclusive;
    int maxExclusive;
    int value;
    friend bool operator==(const Draw&, const Draw&) = default;
};

/// A draw source that hands out `values` in turn, then the lower bound of each range; every
/// draw is recorded in `*log` when given.
inline BasicMazeGenerator::DrawSource scriptedDraws(std::vector<int> values,
                                                    std::vector<Draw>* log = nullptr) {
    auto pending = std::make_shared<std::deque<int>>(values.begin(), values.end());
    return [pending, log](int minInclusive, int maxExclusive) {
        int value = minInclusive;
        if (!pending->empty()) {
            value = pending->front();
            pending->pop_front();
        }
        if (log) log->push_back({minInclusive, maxExclusive, value});
        return value;
    };
}

/// Whether the boundary from (row, column) in `direction` is closed: either side has its flag
/// (the outer boundary counts the inner cell's flag only).
template <typename Grid>
bool boundaryClosed(Grid& grid, int row, int column, Direction direction) {
    if (grid.GetMazeCell(row, column).hasWall(direction)) return true;
    const int nextRow = row + rowStep(direction);
    const int nextColumn = column + columnStep(direction);
    if (nextRow < 0 || nextRow >= grid.RowCount() || nextColumn < 0 ||
        nextColumn >= grid.ColumnCount()) {
        return false;
    }
    return grid.GetMazeCell(nextRow, nextColumn).hasWall(opposite(direction));
}

/// What a player would find walking the grid.
struct Shape {
    long long openInnerBoundaries = 0;  ///< open boundaries between two cells
    long long openOuterBoundaries = 0;  ///< open boundaries on the edge of the grid
    long long reachableFromOrigin = 0;  ///< cells reached from (0, 0) through open boundaries
    long long goals = 0;
    long long visited = 0;
    long long goalsThatAreNotDeadEnds = 0;  ///< goal cells with other than one open side
    long long deadEndsThatAreNotGoals = 0;  ///< cells with one open side and no goal flag
};

template <typename Grid>
Shape shapeOf(Grid& grid) {
    Shape shape;
    const int rows = grid.RowCount();
    const int columns = grid.ColumnCount();
    std::vector<int> openSides(static_cast<std::size_t>(rows) * columns, 0);
    const auto index = [columns](int r, int c) {
        return static_cast<std::size_t>(r) * columns + c;
    };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            for (const Direction direction : kNeighbourOrder) {
                if (boundaryClosed(grid, r, c, direction)) continue;
                ++openSides[index(r, c)];
                const int nr = r + rowStep(direction);
                const int nc = c + columnStep(direction);
                if (nr < 0 || nr >= rows || nc < 0 || nc >= columns) {
                    ++shape.openOuterBoundaries;
                } else if (direction == Direction::Right || direction == Direction::Front) {
                    ++shape.openInnerBoundaries;
                }
            }
        }
    }
    std::vector<char> seen(openSides.size(), 0);
    std::vector<std::pair<int, int>> stack{{0, 0}};
    seen[0] = 1;
    while (!stack.empty()) {
        const auto [r, c] = stack.back();
        stack.pop_back();
        ++shape.reachableFromOrigin;
        for (const Direction direction : kNeighbourOrder) {
            const int nr = r + rowStep(direction);
            const int nc = c + columnStep(direction);
            if (nr < 0 || nr >= rows || nc < 0 || nc >= columns) continue;
            if (boundaryClosed(grid, r, c, direction) || seen[index(nr, nc)]) continue;
            seen[index(nr, nc)] = 1;
            stack.push_back({nr, nc});
        }
    }
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const MazeCell& cell = grid.GetMazeCell(r, c);
            shape.goals += cell.IsGoal;
            shape.visited += cell.IsVisited;
            const bool deadEnd = openSides[index(r, c)] == 1;
            shape.goalsThatAreNotDeadEnds += cell.IsGoal && !deadEnd && rows * columns > 1;
            shape.deadEndsThatAreNotGoals += deadEnd && !cell.IsGoal;
        }
    }
    return shape;
}

}  // namespace castelli::mazetest

// The maze grid shared by every generator.
//
// A generator is made for one maze: construct it with the size, call GenerateMaze once, then
// read the grid with GetMazeCell. Every random choice is an integer draw from
// Random::shared(), so seeding that generator first reproduces the same maze.
#pragma once

#include "maze/MazeCell.h"
#include "platform/Random.h"

#include <cassert>
#include <cstddef>
#include <functional>
#include <vector>

namespace castelli {

class BasicMazeGenerator {
  public:
    /// Source of the integer draws, giving a value in [minInclusive, maxExclusive).
    using DrawSource = std::function<int(int minInclusive, int maxExclusive)>;

    /// A grid of |rows| x |columns| fresh cells, a size of 0 counting as 1. Throws
    /// std::length_error when the grid would hold more than INT_MAX cells (INT_MIN included).
    BasicMazeGenerator(int rows, int columns);
    virtual ~BasicMazeGenerator() = default;
    BasicMazeGenerator(const BasicMazeGenerator&) = delete;
    BasicMazeGenerator& operator=(const BasicMazeGenerator&) = delete;

    /// Fills the flags of the grid; called once, on a fresh generator.
    virtual void GenerateMaze() = 0;

    /// Number of rows of the grid (at least 1).
    int RowCount() const { return mMazeRows; }
    /// Number of columns of the grid (at least 1).
    int ColumnCount() const { return mMazeColumns; }

    /// The cell at (row, column); out of the grid it logs "row column" and throws
    /// std::out_of_range.
    MazeCell& GetMazeCell(int row, int column);
    const MazeCell& GetMazeCell(int row, int column) const;
    /// Replaces the cell at (row, column); out of the grid it throws std::out_of_range.
    void SetMazeCell(int row, int column, const MazeCell& cell);

    /// Replaces Random::shared() as the source of every draw; an empty source restores it.
    /// Tests script or record the draws with it.
    void setDrawSource(DrawSource source) { drawSource_ = std::move(source); }

  protected:
    /// Whether (row, column) lies inside the grid.
    bool contains(int row, int column) const {
        return row >= 0 && row < mMazeRows && column >= 0 && column < mMazeColumns;
    }
    /// Unchecked access for the generators, which only ask for cells inside the grid.
    MazeCell& cellAt(int row, int column) {
        assert(contains(row, column));
        return mMaze[static_cast<std::size_t>(row) * static_cast<std::size_t>(mMazeColumns) +
                     static_cast<std::size_t>(column)];
    }
    /// Calls visit(direction, neighbour) for the four neighbours of (row, column) in the fixed
    /// order Right, Front, Left, Back; `neighbour` is null outside the grid. Written out so
    /// that each call sees its direction as a constant.
    template <typename Visit>
    void forEachNeighbour(int row, int column, Visit&& visit) {
        MazeCell* const cell = &cellAt(row, column);
        visit(Direction::Right, column + 1 < mMazeColumns ? cell + 1 : nullptr);
        visit(Direction::Front, row + 1 < mMazeRows ? cell + mMazeColumns : nullptr);
        visit(Direction::Left, column > 0 ? cell - 1 : nullptr);
        visit(Direction::Back, row > 0 ? cell - mMazeColumns : nullptr);
    }
    /// Position of a cell of the grid in mMaze.
    std::size_t indexOf(const MazeCell* cell) const {
        return static_cast<std::size_t>(cell - mMaze.data());
    }
    /// One draw from [minInclusive, maxExclusive).
    int draw(int minInclusive, int maxExclusive) {
        return drawSource_ ? drawFromSource(minInclusive, maxExclusive)
                           : shared_.range(minInclusive, maxExclusive);
    }

    int mMazeRows;
    int mMazeColumns;
    std::vector<MazeCell> mMaze;  ///< row-major: [row * mMazeColumns + column]

  private:
    int drawFromSource(int minInclusive, int maxExclusive);

    Random& shared_;
    DrawSource drawSource_;
};

}  // namespace castelli

// The five maze generators written down plainly, one step after another: recursion for the
// backtracking walk, a linear search for "is this cell pending", vector erase for dropping a
// pending cell. Slow and stack-hungry on large grids, but easy to check line by line, so the
// tests and the benchmarks hold the real generators against it: same draws, same grid.
#pragma once

#include "maze/MazeCell.h"

#include <cstdlib>
#include <functional>
#include <queue>
#include <vector>

namespace castelli::transcription {

using Draw = std::function<int(int minInclusive, int maxExclusive)>;

// Holds the grid and the source of random numbers, while a subclass carves the maze in
// GenerateMaze. The grid is sized once here and no generator clears walls or flags before it
// starts, so an object is meant for a single run.
class Basic {
  public:
    Basic(int rows, int columns, Draw draw) : draw_(std::move(draw)) {
        // Signs are dropped and zero becomes one, so (-3, 0) gives a grid of 3 rows and 1 column.
        // Cell (0, 0) therefore exists for every size asked for.
        mMazeRows = std::abs(rows) == 0 ? 1 : std::abs(rows);
        mMazeColumns = std::abs(columns) == 0 ? 1 : std::abs(columns);
        mMaze.assign(mMazeRows, std::vector<MazeCell>(mMazeColumns));
    }
    virtual ~Basic() = default;
    virtual void GenerateMaze() = 0;
    int RowCount() const { return mMazeRows; }
    int ColumnCount() const { return mMazeColumns; }
    // Returns a reference into the grid without checking the indices. The generators test the
    // border before they ask for a neighbour.
    MazeCell& GetMazeCell(int row, int column) { return mMaze[row][column]; }

  protected:
    // The upper bound is exclusive, so draw(0, 4) stands for 0 to 3.
    int draw(int minInclusive, int maxExclusive) { return draw_(minInclusive, maxExclusive); }

  private:
    Draw draw_;
    int mMazeRows;
    int mMazeColumns;
    std::vector<std::vector<MazeCell>> mMaze;
};

class Recursive : public Basic {
  public:
    using Basic::Basic;
    void GenerateMaze() override { VisitCell(0, 0, Direction::Start); }

    // Visits a cell depth first and returns only when no neighbour is left unvisited. Walls are
    // settled on the first pass, while IsVisited is still false; later passes only look for moves
    // that remain after a branch has returned. The depth of recursion can reach the number of
    // cells.
    void VisitCell(int row, int column, Direction moveMade) {
        Direction moves[4];
        int count;
        do {
            count = 0;
            MazeCell& cell = GetMazeCell(row, column);
            // Moves are listed as Right, Front, Left, Back, and the draw is an index into that
            // list. With only Front and Back open, 0 means Front and 1 means Back, so another
            // order would turn the same draws into another maze.
            if (column + 1 < ColumnCount() && !GetMazeCell(row, column + 1).IsVisited) {
                moves[count++] = Direction::Right;
            } else if (!cell.IsVisited && moveMade != Direction::Left) {
                // A cell entered by moving Left has its origin on the right. That origin is
                // already visited, so without this exception the passage just made would be walled
                // up.
                cell.WallRight = true;
            }
            if (row + 1 < RowCount() && !GetMazeCell(row + 1, column).IsVisited) {
                moves[count++] = Direction::Front;
            } else if (!cell.IsVisited && moveMade != Direction::Back) {
                cell.WallFront = true;
            }
            if (column > 0 && !GetMazeCell(row, column - 1).IsVisited) {
                moves[count++] = Direction::Left;
            } else if (!cell.IsVisited && moveMade != Direction::Right) {
                cell.WallLeft = true;
            }
            if (row > 0 && !GetMazeCell(row - 1, column).IsVisited) {
                moves[count++] = Direction::Back;
            } else if (!cell.IsVisited && moveMade != Direction::Front) {
                // Only this cell's flag is set. In a 2 by 2 grid walked Right, Front, Left, cell
                // (1, 0) gets WallBack while (0, 0) keeps WallFront false, because its front was
                // still open when it was visited.
                cell.WallBack = true;
            }
            // A goal is a dead end met on the first visit, so this must come before IsVisited is
            // set. In a 1 by 1 grid the start is the goal.
            if (count == 0 && !cell.IsVisited) cell.IsGoal = true;
            cell.IsVisited = true;
            if (count > 0) {
                switch (moves[draw(0, count)]) {
                    case Direction::Right:
                        VisitCell(row, column + 1, Direction::Right);
                        break;
                    case Direction::Front:
                        VisitCell(row + 1, column, Direction::Front);
                        break;
                    case Direction::Left:
                        VisitCell(row, column - 1, Direction::Left);
                        break;
                    case Direction::Back:
                        VisitCell(row - 1, column, Direction::Back);
                        break;
                    case Direction::Start:
                        break;
                }
            }
        } while (count > 0);
    }
};

// Grows the maze from a list of pending cells. Each turn GetCellInRange picks an entry, which
// either adds one free neighbour to the end of the list or, having none, is dropped. The
// subclasses differ only in that pick.
class Tree : public Basic {
  public:
    struct CellToVisit {
        int Row;
        int Column;
        Direction MoveMade;
    };

    using Basic::Basic;
    // Must return an index from 0 to max inclusive; it is used on the list unchecked.
    virtual int GetCellInRange(int max) = 0;

    void GenerateMaze() override {
        Direction moves[4];
        // The row is drawn before the column, and swapping them would change the maze made from
        // the same draws.
        const int startRow = draw(0, RowCount());
        const int startColumn = draw(0, ColumnCount());
        mCellsToVisit.push_back({startRow, startColumn, Direction::Start});
        while (!mCellsToVisit.empty()) {
            const int index = GetCellInRange(static_cast<int>(mCellsToVisit.size()) - 1);
            const CellToVisit ctv = mCellsToVisit[index];
            const int row = ctv.Row;
            const int column = ctv.Column;
            MazeCell& cell = GetMazeCell(row, column);
            int count = 0;
            // A neighbour can be pending but not yet visited, so the list is searched too.
            // Otherwise a cell could be added twice and be entered from two sides.
            if (column + 1 < ColumnCount() && !GetMazeCell(row, column + 1).IsVisited &&
                !IsCellInList(row, column + 1)) {
                moves[count++] = Direction::Right;
            } else if (!cell.IsVisited && ctv.MoveMade != Direction::Left) {
                cell.WallRight = true;
                // The neighbour gets the matching wall as well. If it was visited earlier, its own
                // walls are settled and it would not add this one itself.
                if (column + 1 < ColumnCount()) GetMazeCell(row, column + 1).WallLeft = true;
            }
            if (row + 1 < RowCount() && !GetMazeCell(row + 1, column).IsVisited &&
                !IsCellInList(row + 1, column)) {
                moves[count++] = Direction::Front;
            } else if (!cell.IsVisited && ctv.MoveMade != Direction::Back) {
                cell.WallFront = true;
                if (row + 1 < RowCount()) GetMazeCell(row + 1, column).WallBack = true;
            }
            if (column > 0 && !GetMazeCell(row, column - 1).IsVisited &&
                !IsCellInList(row, column - 1)) {
                moves[count++] = Direction::Left;
            } else if (!cell.IsVisited && ctv.MoveMade != Direction::Right) {
                cell.WallLeft = true;
                if (column > 0) GetMazeCell(row, column - 1).WallRight = true;
            }
            if (row > 0 && !GetMazeCell(row - 1, column).IsVisited &&
                !IsCellInList(row - 1, column)) {
                moves[count++] = Direction::Back;
            } else if (!cell.IsVisited && ctv.MoveMade != Direction::Front) {
                cell.WallBack = true;
                if (row > 0) GetMazeCell(row - 1, column).WallFront = true;
            }
            // Pending neighbours count as taken, so a cell can become a goal beside one that has
            // not been visited yet.
            if (count == 0 && !cell.IsVisited) cell.IsGoal = true;
            cell.IsVisited = true;
            if (count > 0) {
                switch (moves[draw(0, count)]) {
                    case Direction::Right:
                        mCellsToVisit.push_back({row, column + 1, Direction::Right});
                        break;
                    case Direction::Front:
                        mCellsToVisit.push_back({row + 1, column, Direction::Front});
                        break;
                    case Direction::Left:
                        mCellsToVisit.push_back({row, column - 1, Direction::Left});
                        break;
                    case Direction::Back:
                        mCellsToVisit.push_back({row - 1, column, Direction::Back});
                        break;
                    case Direction::Start:
                        break;
                }
            } else {
                // A cell enters the list only once, so the first match is the entry picked above.
                // Erasing keeps the others in order of age, which the newest and oldest picks
                // depend on.
                for (auto it = mCellsToVisit.begin(); it != mCellsToVisit.end(); ++it) {
                    if (it->Row == ctv.Row && it->Column == ctv.Column &&
                        it->MoveMade == ctv.MoveMade) {
                        mCellsToVisit.erase(it);
                        break;
                    }
                }
            }
        }
    }

  protected:
    bool IsCellInList(int row, int column) const {
        for (const CellToVisit& entry : mCellsToVisit) {
            if (entry.Row == row && entry.Column == column) return true;
        }
        return false;
    }

    std::vector<CellToVisit> mCellsToVisit;
};

class RecursiveTree : public Tree {
  public:
    using Tree::Tree;
    // Taking the newest entry walks depth first and backtracks as entries are dropped, without
    // recursion.
    int GetCellInRange(int max) override { return max; }
};

class RandomTree : public Tree {
  public:
    using Tree::Tree;
    // max is inclusive but the upper bound of draw is not, hence the + 1. This costs one draw per
    // turn, ahead of the draw for the move.
    int GetCellInRange(int max) override { return draw(0, max + 1); }
};

class OldestTree : public Tree {
  public:
    using Tree::Tree;
    // The oldest cell is used until its neighbours are all taken, then the next oldest moves to
    // index 0.
    int GetCellInRange(int) override { return 0; }
};

// Works the other way round: it starts from an open area and adds walls, each with one gap.
// IsVisited and IsGoal are left untouched.
class Division : public Basic {
  public:
    // Bounds are in cells, with left and bottom inclusive, right and top exclusive. A grid of 3
    // rows and 5 columns starts as {0, 5, 3, 0}.
    struct IntRect {
        int left, right, top, bottom;
    };

    using Basic::Basic;

    void GenerateMaze() override {
        for (int r = 0; r < RowCount(); ++r) {
            GetMazeCell(r, 0).WallLeft = true;
            GetMazeCell(r, ColumnCount() - 1).WallRight = true;
        }
        for (int c = 0; c < ColumnCount(); ++c) {
            GetMazeCell(0, c).WallBack = true;
            GetMazeCell(RowCount() - 1, c).WallFront = true;
        }
        rectsToDivide.push({0, ColumnCount(), RowCount(), 0});
        while (!rectsToDivide.empty()) {
            const IntRect rect = rectsToDivide.front();
            rectsToDivide.pop();
            const int width = rect.right - rect.left;
            const int height = rect.top - rect.bottom;
            if (width >= 2 && height >= 2) {
                if (width > height) {
                    divideVertical(rect);
                } else if (height > width) {
                    divideHorizontal(rect);
                } else if (width == height) {
                    // Only a square needs a draw to choose its direction: 43 to 99 cut vertically,
                    // 57 values in 100.
                    if (draw(0, 100) >= 43) {
                        divideVertical(rect);
                    } else {
                        divideHorizontal(rect);
                    }
                }
            } else if (width >= 2 && height <= 1) {
                // In a strip one cell high the gap removes the only wall just built, so nothing is
                // left standing. The cut still uses two draws, and skipping it would shift those
                // that follow.
                divideVertical(rect);
            } else if (width <= 1 && height >= 2) {
                divideHorizontal(rect);
            }
        }
    }

  private:
    void divideVertical(IntRect rect) {
        // Stops at right - 2 so that column c + 1 lies inside. For left 0 and right 5, c is 0 to
        // 3; c = 2 gives the parts 0 to 3 and 3 to 5.
        const int c = draw(rect.left, rect.right - 1);
        for (int r = rect.bottom; r < rect.top; ++r) {
            GetMazeCell(r, c).WallRight = true;
            GetMazeCell(r, c + 1).WallLeft = true;
        }
        // One row of the new wall is opened, on both sides, so the two halves stay joined by a
        // single passage.
        const int d = draw(rect.bottom, rect.top);
        GetMazeCell(d, c).WallRight = false;
        if (c + 1 < rect.right) GetMazeCell(d, c + 1).WallLeft = false;
        rectsToDivide.push({rect.left, c + 1, rect.top, rect.bottom});
        rectsToDivide.push({c + 1, rect.right, rect.top, rect.bottom});
    }

    void divideHorizontal(IntRect rect) {
        const int r = draw(rect.bottom, rect.top - 1);
        for (int c = rect.left; c < rect.right; ++c) {
            GetMazeCell(r, c).WallFront = true;
            GetMazeCell(r + 1, c).WallBack = true;
        }
        const int d = draw(rect.left, rect.right);
        GetMazeCell(r, d).WallFront = false;
        if (r + 1 < rect.top) GetMazeCell(r + 1, d).WallBack = false;
        // The lower part is queued before the upper, and the queue serves the oldest first. That
        // order decides which rectangle receives which draws.
        rectsToDivide.push({rect.left, rect.right, r + 1, rect.bottom});
        rectsToDivide.push({rect.left, rect.right, rect.top, r + 1});
    }

    std::queue<IntRect> rectsToDivide;
};

}  // namespace castelli::transcription

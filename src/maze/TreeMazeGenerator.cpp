/*
 * Grows a spanning tree over the grid: each round joins a free neighbour of a pending cell or
 * drops that cell. Walls go up on a cell's first visit.
 */
#include "maze/TreeMazeGenerator.h"

#include <cassert>

namespace castelli {

std::string TreeMazeGenerator::CellToVisit::toString() const {
    return "[MazeCell " + std::to_string(Row) + " " + std::to_string(Column) + "]";
}

TreeMazeGenerator::TreeMazeGenerator(int rows, int columns)
    : BasicMazeGenerator(rows, columns), joined_(mMaze.size()) {}

void TreeMazeGenerator::enqueue(const CellToVisit& entry) {
    joined_.set(indexOf(&cellAt(entry.Row, entry.Column)));
    mCellsToVisit.push_back(entry);
}

void TreeMazeGenerator::GenerateMaze() {
    Direction moves[4];
    const int startRow = draw(0, RowCount());
    const int startColumn = draw(0, ColumnCount());
    enqueue({startRow, startColumn, Direction::Start});

    // Each round adds or drops one cell, so n cells take 2n - 1 rounds: 7 for a 2 by 2 maze.
    while (!mCellsToVisit.empty()) {
        const int index = GetCellInRange(mCellsToVisit.size() - 1);
        assert(index >= 0 && index < mCellsToVisit.size());
        const CellToVisit current = mCellsToVisit[index];
        MazeCell& cell = cellAt(current.Row, current.Column);

        int count = 0;
        forEachNeighbour(current.Row, current.Column, [&](Direction direction, MazeCell* next) {
            if (next && !joined_.test(indexOf(next))) {
                moves[count++] = direction;
            } else if (!cell.IsVisited && current.MoveMade != opposite(direction)) {
                // A later visit must not get here: by then the joined neighbours include cells
                // opened from this one, and walls would cut them off.
                cell.setWall(direction, true);
                if (next) next->setWall(opposite(direction), true);
            }
        });
        // Only a dead end on the first visit is a goal, not a cell that runs out of neighbours
        // later.
        if (count == 0 && !cell.IsVisited) cell.IsGoal = true;
        cell.IsVisited = true;

        if (count >= 1) {
            const Direction move = moves[draw(0, count)];
            enqueue({current.Row + rowStep(move), current.Column + columnStep(move), move});
        } else {
            // Entries are unique by cell, so the entry taken is the one to drop.
            mCellsToVisit.erase(index);
        }
    }
}

}  // namespace castelli

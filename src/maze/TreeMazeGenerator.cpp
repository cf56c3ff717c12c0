#include "maze/TreeMazeGenerator.h"

#include <cassert>

namespace castelli {

std::string TreeMazeGenerator::CellToVisit::toString() const {
    return "[MazeCell " + std::to_string(Row) + " " + std::to_string(Column) + "]";
}

TreeMazeGenerator::TreeMazeGenerator(int rows, int columns)
    : BasicMazeGenerator(rows, columns), queued_(mMaze.size(), 0) {}

void TreeMazeGenerator::enqueue(const CellToVisit& entry) {
    queued_[static_cast<std::size_t>(entry.Row) * static_cast<std::size_t>(mMazeColumns) +
            static_cast<std::size_t>(entry.Column)] = 1;
    mCellsToVisit.push_back(entry);
}

void TreeMazeGenerator::dequeue(int index) {
    const CellToVisit& entry = mCellsToVisit[index];
    queued_[static_cast<std::size_t>(entry.Row) * static_cast<std::size_t>(mMazeColumns) +
            static_cast<std::size_t>(entry.Column)] = 0;
    mCellsToVisit.erase(index);
}

void TreeMazeGenerator::GenerateMaze() {
    Direction moves[4];
    const int startRow = draw(0, RowCount());
    const int startColumn = draw(0, ColumnCount());
    enqueue({startRow, startColumn, Direction::Start});

    while (!mCellsToVisit.empty()) {
        const int index = GetCellInRange(mCellsToVisit.size() - 1);
        assert(index >= 0 && index < mCellsToVisit.size());
        const CellToVisit current = mCellsToVisit[index];
        MazeCell& cell = cellAt(current.Row, current.Column);

        int count = 0;
        for (const Direction direction : kNeighbourOrder) {
            const int row = current.Row + rowStep(direction);
            const int column = current.Column + columnStep(direction);
            const bool inside = contains(row, column);
            if (inside && !cellAt(row, column).IsVisited && !IsCellInList(row, column)) {
                moves[count++] = direction;
            } else if (!cell.IsVisited && current.MoveMade != opposite(direction)) {
                cell.setWall(direction, true);
                if (inside) cellAt(row, column).setWall(opposite(direction), true);
            }
        }
        if (count == 0 && !cell.IsVisited) cell.IsGoal = true;
        cell.IsVisited = true;

        if (count >= 1) {
            const Direction move = moves[draw(0, count)];
            enqueue({current.Row + rowStep(move), current.Column + columnStep(move), move});
        } else {
            // Entries are unique by cell, so the entry taken is the one to drop.
            dequeue(index);
        }
    }
}

}  // namespace castelli

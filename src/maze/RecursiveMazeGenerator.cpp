#include "maze/RecursiveMazeGenerator.h"

#include "maze/CellBits.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace castelli {

void RecursiveMazeGenerator::GenerateMaze() {
    VisitCell(0, 0, Direction::Start);
}

// The walk is recursive by nature and as deep as the grid has cells, far beyond what the call
// stack holds on a large grid. Each frame is one pending call; the frame on top runs the
// body of the visit. A visit that finds a free neighbour pushes the neighbour's frame (the
// call); a visit that finds none pops its own (the return). The frame below then runs its
// body again from the neighbour scan, which is where the call would have returned to.
void RecursiveMazeGenerator::VisitCell(int row, int column, Direction moveMade) {
    if (!contains(row, column)) {
        throw std::out_of_range("maze cell out of range: " + std::to_string(row) + " " +
                                std::to_string(column));
    }
    struct Frame {
        int row;
        int column;
        Direction moveMade;
    };
    // IsVisited again, densely, for the neighbour tests (see CellBits).
    CellBits visited(mMaze.size());
    for (std::size_t i = 0; i < mMaze.size(); ++i) {
        if (mMaze[i].IsVisited) visited.set(i);
    }
    std::vector<Frame> frames;
    frames.push_back({row, column, moveMade});
    Direction moves[4];

    while (!frames.empty()) {
        const Frame frame = frames.back();
        MazeCell& cell = cellAt(frame.row, frame.column);

        int count = 0;
        forEachNeighbour(frame.row, frame.column, [&](Direction direction, MazeCell* next) {
            if (next && !visited.test(indexOf(next))) {
                moves[count++] = direction;
            } else if (!cell.IsVisited && frame.moveMade != opposite(direction)) {
                cell.setWall(direction, true);
            }
        });
        if (count == 0 && !cell.IsVisited) cell.IsGoal = true;
        cell.IsVisited = true;
        visited.set(indexOf(&cell));

        if (count >= 1) {
            const Direction move = moves[draw(0, count)];
            frames.push_back({frame.row + rowStep(move), frame.column + columnStep(move), move});
        } else {
            frames.pop_back();
        }
    }
}

}  // namespace castelli

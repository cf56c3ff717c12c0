// Recursive backtracking from cell (0, 0): walk to a drawn free neighbour, back up when there
// is none. Closed boundaries between two cells carry one flag, on the side of the cell
// visited later.
#pragma once

#include "maze/BasicMazeGenerator.h"

namespace castelli {

class RecursiveMazeGenerator : public BasicMazeGenerator {
  public:
    using BasicMazeGenerator::BasicMazeGenerator;

    /// Walks the whole grid from (0, 0).
    void GenerateMaze() override;
    /// Visits (row, column), entered by `moveMade`, and every cell the walk reaches from it.
    /// Throws std::out_of_range for a cell outside the grid.
    void VisitCell(int row, int column, Direction moveMade);
};

}  // namespace castelli

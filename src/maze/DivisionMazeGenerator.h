// Recursive division: start from an open grid inside its outer wall and split rectangles in
// two with a wall that has one door, until every piece is a single cell. Sets neither
// IsVisited nor IsGoal: a division maze has no goal cells.
#pragma once

#include "maze/BasicMazeGenerator.h"

#include <queue>
#include <string>

namespace castelli {

class DivisionMazeGenerator : public BasicMazeGenerator {
  public:
    /// Columns left to right - 1 and rows bottom to top - 1: right and top are one past the end.
    struct IntRect {
        int left = 0;
        int right = 0;
        int top = 0;
        int bottom = 0;

        /// "[IntRect left-right bottom-top]", for diagnostics.
        std::string toString() const;
        friend bool operator==(const IntRect&, const IntRect&) = default;
    };

    using BasicMazeGenerator::BasicMazeGenerator;

    /// Closes the outer boundary, then divides rectangles first in, first out. A square is cut
    /// vertically when a draw from [0, 100) is 43 or more (57 to 43), otherwise horizontally.
    void GenerateMaze() override;

  protected:
    /// Walls a drawn column off with a door in a drawn row; queues the left, then the right part.
    void divideVertical(const IntRect& rect);
    /// Walls a drawn row off with a door in a drawn column; queues the lower, then the upper part.
    void divideHorizontal(const IntRect& rect);

    /// Rectangles still to divide.
    std::queue<IntRect> rectsToDivide;
};

}  // namespace castelli

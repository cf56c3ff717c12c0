// One cell of a maze grid and the moves between cells.
#pragma once

#include <cstdint>

namespace castelli {

/// A move on the grid: Right is column + 1, Front row + 1, Left column - 1, Back row - 1;
/// Start marks the first cell of a generation, which no move reached.
enum class Direction : std::int32_t { Start = 0, Right = 1, Front = 2, Left = 3, Back = 4 };

/// Right and Left, Front and Back are each other's opposite; Start is its own.
constexpr Direction opposite(Direction direction) {
    switch (direction) {
        case Direction::Right:
            return Direction::Left;
        case Direction::Front:
            return Direction::Back;
        case Direction::Left:
            return Direction::Right;
        case Direction::Back:
            return Direction::Front;
        case Direction::Start:
            break;
    }
    return Direction::Start;
}

/// Row step of a move (Front +1, Back -1, others 0).
constexpr int rowStep(Direction direction) {
    return direction == Direction::Front ? 1 : direction == Direction::Back ? -1 : 0;
}

/// Column step of a move (Right +1, Left -1, others 0).
constexpr int columnStep(Direction direction) {
    return direction == Direction::Right ? 1 : direction == Direction::Left ? -1 : 0;
}

/// The flags of one grid position; every flag is false in a fresh cell. A wall flag says a
/// wall stands on that side of this cell: a boundary between two cells is closed when either
/// of them has its flag.
///
/// The flags are one bit each, so a cell is one byte: a 2000 x 2000 grid then stays within
/// the processor's cache, which a byte per flag would not.
class MazeCell {
  public:
    bool IsVisited : 1 = false;  ///< the generator has processed the cell
    bool WallRight : 1 = false;  ///< wall on the column + 1 side
    bool WallFront : 1 = false;  ///< wall on the row + 1 side
    bool WallLeft : 1 = false;   ///< wall on the column - 1 side
    bool WallBack : 1 = false;   ///< wall on the row - 1 side
    bool IsGoal : 1 = false;     ///< a dead end: no way onward when it was first processed

    /// Whether a wall stands on the side a move in `direction` leaves through (Start: none).
    constexpr bool hasWall(Direction direction) const {
        switch (direction) {
            case Direction::Right:
                return WallRight;
            case Direction::Front:
                return WallFront;
            case Direction::Left:
                return WallLeft;
            case Direction::Back:
                return WallBack;
            case Direction::Start:
                break;
        }
        return false;
    }
    /// Sets or clears the wall on the side of `direction`; Start changes nothing.
    constexpr void setWall(Direction direction, bool standing) {
        switch (direction) {
            case Direction::Right:
                WallRight = standing;
                break;
            case Direction::Front:
                WallFront = standing;
                break;
            case Direction::Left:
                WallLeft = standing;
                break;
            case Direction::Back:
                WallBack = standing;
                break;
            case Direction::Start:
                break;
        }
    }

    friend bool operator==(const MazeCell&, const MazeCell&) = default;
};

static_assert(sizeof(MazeCell) == 1);

/// The four moves in the order every generator examines a cell's neighbours.
inline constexpr Direction kNeighbourOrder[4] = {Direction::Right, Direction::Front,
                                                 Direction::Left, Direction::Back};

}  // namespace castelli

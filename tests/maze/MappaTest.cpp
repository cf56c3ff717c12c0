// What the map counts as seen: lines of sight through open sides, stopped by walls, and the
// walls that face the viewer.
#include <gtest/gtest.h>

#include "maze/BasicMazeGenerator.h"
#include "maze/Mappa.h"

namespace castelli {
namespace {

/// A hand-made grid: every boundary open unless walled with `wall`.
class Grid : public BasicMazeGenerator {
  public:
    Grid(int rows, int columns) : BasicMazeGenerator(rows, columns) {}
    void GenerateMaze() override {}
    void wall(int row, int column, Direction d) {
        MazeCell cell = GetMazeCell(row, column);
        cell.setWall(d, true);
        SetMazeCell(row, column, cell);
    }
};

constexpr int kRight = static_cast<int>(Direction::Right);
constexpr int kFront = static_cast<int>(Direction::Front);
constexpr int kLeft = static_cast<int>(Direction::Left);

TEST(MappaSight, SeesAlongAnOpenRowUpToAWallAndNothingBehindIt) {
    // Row 0 of a 3 x 5 grid: open from column 0 to 2, a wall after column 2; row 0 is walled off
    // from row 1 everywhere.
    Grid grid(3, 5);
    for (int c = 0; c < 5; ++c) grid.wall(0, c, Direction::Front);
    grid.wall(0, 2, Direction::Right);
    MazeSight sight;
    // In the middle of cell (0, 0), looking along +x (column + 1).
    EXPECT_TRUE(lookAround(grid, {0.5f, 0.5f}, {1.0f, 0.0f}, 60.0f, 7, sight));
    EXPECT_EQ(sight.seenCount(), 3);
    for (int c = 0; c < 3; ++c) EXPECT_TRUE(sight.cellSeen(0, c)) << c;
    EXPECT_FALSE(sight.cellSeen(0, 3));
    EXPECT_FALSE(sight.cellSeen(1, 0));
    // The end wall and the side walls facing the viewer are seen, from both of their sides.
    EXPECT_TRUE(sight.wallSeen(0, 2, kRight));
    EXPECT_TRUE(sight.wallSeen(0, 3, kLeft));
    EXPECT_TRUE(sight.wallSeen(0, 1, kFront));
    EXPECT_TRUE(sight.wallSeen(1, 1, static_cast<int>(Direction::Back)));
    // Looking again sees nothing new.
    EXPECT_FALSE(lookAround(grid, {0.5f, 0.5f}, {1.0f, 0.0f}, 60.0f, 7, sight));
}

TEST(MappaSight, TheCellUnderfootShowsAllItsWallsAndTheReachLimitsTheView) {
    Grid grid(1, 12);
    MazeSight sight;
    // Looking back towards column 0 from column 1: the cell stood in is seen whatever the view.
    EXPECT_TRUE(lookAround(grid, {1.5f, 0.5f}, {-1.0f, 0.0f}, 10.0f, 7, sight));
    EXPECT_TRUE(sight.cellSeen(0, 1));
    EXPECT_TRUE(sight.wallSeen(0, 1, kFront));  // the grid's edge
    EXPECT_FALSE(sight.cellSeen(0, 2));
    sight = {};
    lookAround(grid, {0.5f, 0.5f}, {1.0f, 0.0f}, 10.0f, 7, sight);
    EXPECT_TRUE(sight.cellSeen(0, 7));
    EXPECT_FALSE(sight.cellSeen(0, 8));
}

TEST(MappaSight, AViewerOutsideTheGridSeesNothing) {
    Grid grid(2, 2);
    MazeSight sight;
    EXPECT_FALSE(lookAround(grid, {-3.0f, 0.5f}, {1.0f, 0.0f}, 90.0f, 7, sight));
    EXPECT_EQ(sight.seenCount(), 0);
}

}  // namespace
}  // namespace castelli

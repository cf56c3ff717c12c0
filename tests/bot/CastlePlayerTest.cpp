// The bot's parts: routes through a maze grid, and the castle player finding a dungeon corridor
// it cannot walk (with the spot) instead of walking into the wall for ever.
#include <gtest/gtest.h>

#include "bot/CastlePlayer.h"
#include "bot/MazeRoute.h"
#include "maze/BasicMazeGenerator.h"
#include "maze/MazeSpawner.h"
#include "navigation/Castles.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/script/ScriptRunner.h"

namespace castelli {
namespace {

/// A grid whose walls a test draws by hand.
class DrawnMaze : public BasicMazeGenerator {
  public:
    using BasicMazeGenerator::BasicMazeGenerator;
    void GenerateMaze() override {}
};

TEST(MazeRoute, GoesAroundWallsToTheNearestGoal) {
    // 2 x 3, a wall between (0, 0) and (0, 1), flagged on one side only:
    //   row 1:  .  .  B
    //   row 0:  S |.  A
    DrawnMaze maze(2, 3);
    maze.GetMazeCell(0, 1).WallLeft = true;
    const std::vector<GridCell> goals{{0, 2}, {1, 2}};
    const std::vector<GridCell> route = mazeRoute(maze, {0, 0}, goals);
    const std::vector<GridCell> around{{0, 0}, {1, 0}, {1, 1}, {1, 2}};
    EXPECT_EQ(route, around);
    EXPECT_FALSE(mazeStepOpen(maze, {0, 0}, {0, 1}));
    EXPECT_FALSE(mazeStepOpen(maze, {0, 1}, {0, 0}));
    EXPECT_FALSE(mazeStepOpen(maze, {0, 0}, {1, 1}));  // not neighbours

    // Standing on a goal; a goal walled off; a start outside the grid.
    const std::vector<GridCell> here{{1, 2}};
    EXPECT_EQ(mazeRoute(maze, {1, 2}, goals), here);
    maze.GetMazeCell(1, 0).WallBack = true;
    EXPECT_TRUE(mazeRoute(maze, {0, 0}, goals).empty());
    EXPECT_TRUE(mazeRoute(maze, {5, 0}, goals).empty());
}

TEST(CastlePlayer, ReportsTheSpotOfADungeonCorridorItCannotWalk) {
    Random::seedAll(1);
    EngineConfig config;
    config.persistentPrefs = false;
    Engine engine(config);
    engine.prefs().setString("Lingua", "IT");
    ASSERT_EQ(runScriptText("load Home\nframes 2\npress \"Canvas/Panel/Button\"\nwait 2", "prova",
                            engine),
              kScriptPassed);
    const MazeSpawner* spawner = engine.findObjectOfType<MazeSpawner>();
    ASSERT_TRUE(spawner && spawner->mMazeGenerator);

    // Rubble in every corridor that leaves the first cell.
    for (const GridCell next : {GridCell{0, 1}, GridCell{1, 0}}) {
        if (!mazeStepOpen(*spawner->mMazeGenerator, {0, 0}, next)) continue;
        GameObject& rubble = engine.activeScene().createObject("Crollo");
        rubble.transform().setPosition(mazeCellPosition(next.row, next.column, 5, 5, true) +
                                       glm::vec3(0, 2, 0));
        rubble.addComponent<BoxCollider>().size = {4.8f, 4.0f, 4.8f};
    }

    const CastleReport report = playCastle(engine, *castleBySceneName("bisaccia"), {});
    EXPECT_FALSE(report.finished);
    EXPECT_EQ(report.right + report.wrong, 0);
    EXPECT_NE(report.reason.find("stuck for 20.00 s at ("), std::string::npos) << report.reason;
    EXPECT_NE(report.reason.find(" on the way to pad "), std::string::npos) << report.reason;
    EXPECT_NE(report.reason.find("; last 5 s: ("), std::string::npos) << report.reason;
}

}  // namespace
}  // namespace castelli

// The dungeon builder on a small scene of its own ("Dungeon": the enigma controller, the clock
// display, the cover and the builder with plain templates) and on the game's "Labirinto".
//
// Hand-made grids (FixedMaze) pin the layout numbers and the free pad spots; the generators'
// own mazes show the size rule, the seeding and the spots of a division maze.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "maze/MarkPath.h"
#include "maze/MazeSpawner.h"
#include "maze/RandomHelper.h"
#include "maze/Risposta.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/EngineFixture.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Rendering.h"
#include "platform/Ui.h"
#include "quiz/ParserXML.h"

namespace castelli {
namespace {

// Tolerance for positions, which come from float sums such as 3 * 5.2 - 2.5.
constexpr float kNear = 1e-4f;

// These are static members, so they outlive a scene and even an engine. Without the reset, spots,
// clock time or a quiz line set by one test would change the next.
void resetMazeState() {
    MazeSpawner::Timer = 0.0f;
    MazeSpawner::bolean = false;
    MazeSpawner::xi.clear();
    MazeSpawner::zi.clear();
    MazeSpawner::lettereTemplates.reset();
    ParserXML::appoggio.reset();
    ParserXML::cont_esatte = 0;
}

/// A grid set by hand: GenerateMaze leaves it as it is.
class FixedMaze : public BasicMazeGenerator {
  public:
    FixedMaze(int rows, int columns) : BasicMazeGenerator(rows, columns) {}
    void GenerateMaze() override {}
    MazeCell& at(int row, int column) { return GetMazeCell(row, column); }
};

// What a test may vary in the scene; the defaults give a complete dungeon, so a test names just
// the part it leaves out or changes.
struct Options {
    std::string solution = "TASSO";
    bool enigma = true;      ///< a "Risposta_object" with the solution
    bool cover = true;       ///< a "Canvas Background"
    bool goal = true;        ///< the goal template is set
    bool allLetters = true;  ///< all 26 pad templates are set
    int rows = 50;           ///< the configured size (the size rule replaces it)
    int columns = 50;
};

// Builds the scene in the state it has before any maze is made. An enigma controller that is
// already there is kept with its old solution, so a test that changes the solution must first
// destroy the old object and run a frame.
void buildDungeon(Scene& scene, const Options& o) {
    if (o.enigma && !engine().findByName("Risposta_object", true)) {
        scene.createObject("Risposta_object").addComponent<Risposta>().risposta_ans = o.solution;
    }
    GameObject& canvas = scene.createObject("Canvas");
    // The tests find this label as "Canvas/Timer/Text". Its text shows whether the clock has
    // written to it.
    scene.createObject("Text", &scene.createObject("Timer", &canvas)).addComponent<Text>().text =
        "builder text";
    if (o.cover) scene.createObject("Canvas Background");

    MazeSpawner& m = scene.createObject("MazeSpawner").addComponent<MazeSpawner>();
    m.Rows = o.rows;
    m.Columns = o.columns;
    m.Floor = scene.createTemplate("Floor").ref();
    GameObject& wall = scene.createTemplate("Wall");
    // The lift of the wall template is added to the walls and candles laid out, which is why they
    // are expected at y 1.5.
    wall.transform().setLocalPosition({0.0f, 1.5f, 0.0f});
    m.Wall = wall.ref();
    m.Candela1 = scene.createTemplate("Candela1").ref();
    m.Pillar = scene.createTemplate("Pillar").ref();
    if (o.goal) m.GoalTemplate = scene.createTemplate("Goal").ref();
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        GameObject& pad = scene.createTemplate(std::string(1, letter));
        pad.setTag("Lettera");
        // A missing Q leaves an empty reference in its place, so the list still has 26 entries and
        // R stays at index 17.
        m.LettereTemplates.push_back(o.allLetters || letter != 'Q' ? pad.ref() : ObjectRef());
    }
}

// A snapshot by value, so it stays usable after the scene it was taken from is replaced. The yaw
// is in degrees.
struct Copy {
    std::string name;
    glm::vec3 position;
    float yaw;
};

class MazeSpawnerTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        resetMazeState();
        // The back key leads to this scene, so it must exist before the dungeon is left.
        e().scenes().add("Home", 0, [](Scene& scene) { scene.createObject("Castelli"); });
    }
    void TearDown() override {
        resetMazeState();
        EngineTest::TearDown();
    }

    MazeSpawner& load(const Options& o = {}) {
        // The options are captured by copy because the scene list keeps the builder after this
        // call returns. Tests load repeatedly with other options and rely on the newest
        // registration being used.
        e().scenes().add("Dungeon", 1, [o](Scene& scene) { buildDungeon(scene, o); });
        EXPECT_TRUE(e().loadSceneNow("Dungeon"));
        return spawner();
    }
    // Looked up anew on every call, since a load replaces the builder object; a reference from
    // before a load must not be used after it.
    MazeSpawner& spawner() { return *e().find("MazeSpawner")->getComponent<MazeSpawner>(); }
    /// Lays out `maze` as Generate would after making it.
    void layOut(std::shared_ptr<FixedMaze> maze) {
        // The grid must be in place before layOut reads it. The tests call this straight after
        // load, before the 0.3 second delay has passed, so the builder's own maze has not added
        // pieces.
        spawner().mMazeGenerator = std::move(maze);
        spawner().layOut();
    }
    /// The copies under the builder, in the order made; "" names every one.
    std::vector<Copy> copies(std::string_view name = {}) {
        std::vector<Copy> out;
        for (GameObject* c : e().find("MazeSpawner")->children()) {
            if (!name.empty() && c->name() != name) continue;
            out.push_back({c->name(), c->transform().position(), c->transform().eulerAngles().y});
        }
        return out;
    }
    /// The letters of the pads under the builder, in the order placed.
    std::string padLetters() {
        std::string out;
        for (const Copy& c : copies()) {
            // A pad copy is named by one letter plus "(Clone)", 1 + 7 = 8 characters.
            // "Wall(Clone)" has 11 and is passed over.
            if (c.name.size() == 8 && c.name.substr(1) == "(Clone)") out += c.name.front();
        }
        return out;
    }
    std::vector<glm::vec3> padPositions() {
        std::vector<glm::vec3> out;
        for (GameObject* c : e().find("MazeSpawner")->children()) {
            // Walks the children in the same order as padLetters, so position i belongs to letter
            // i.
            if (c->compareTag("Lettera")) out.push_back(c->transform().position());
        }
        return out;
    }
    std::vector<glm::vec3> wallPositions() {
        std::vector<glm::vec3> out;
        for (const Copy& c : copies("Wall(Clone)")) out.push_back(c.position);
        return out;
    }
};

void expectNear(glm::vec3 actual, glm::vec3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, kNear) << what;
    EXPECT_NEAR(actual.y, expected.y, kNear) << what;
    EXPECT_NEAR(actual.z, expected.z, kNear) << what;
}

// ---- creation ----

TEST_F(MazeSpawnerTest, TheSolutionSizesTheGrid) {
    // Both sides of each step are covered: up to 9 letters give 11, 10 and 11 give 12, 12 gives
    // 13, and 13 or more give 14 in the lengths tried. The configured 50 x 50 must not survive.
    const std::pair<int, int> rule[] = {{1, 11},  {9, 11},  {10, 12}, {11, 12},
                                        {12, 13}, {13, 14}, {20, 14}};
    for (const auto& [letters, side] : rule) {
        e().destroy(e().findByName("Risposta_object", true));
        // The frame lets the destroy take effect; otherwise buildDungeon would find the old
        // controller and keep its solution.
        frames(1);
        MazeSpawner& m = load({.solution = std::string(static_cast<std::size_t>(letters), 'e')});
        EXPECT_EQ(m.Rows, side) << letters << " letters";
        EXPECT_EQ(m.Columns, side) << letters << " letters";
        EXPECT_EQ(m.cont, letters);
        // The solution is given in lower case and stored in upper case, the form of the pad
        // template names A to Z.
        EXPECT_EQ(m.Risposta, std::string(static_cast<std::size_t>(letters), 'E'));
    }
}

TEST_F(MazeSpawnerTest, WithoutTheEnigmaControllerTheConfiguredMazeIsBuiltAndNoPadPlaced) {
    // Set beforehand so that a builder that stopped the clock would be noticed; with an enigma
    // controller, creation does clear it.
    MazeSpawner::bolean = true;
    load({.enigma = false, .rows = 3, .columns = 4});
    EXPECT_TRUE(MazeSpawner::bolean) << "the clock is left alone";
    EXPECT_FALSE(MazeSpawner::lettereTemplates.has_value());
    // Checks just before and just after the delay: 0.25 seconds show nothing, 0.35 seconds show
    // all 3 x 4 = 12 floors.
    e().runFor(MazeSpawner::kGenerateDelay - 0.05f);
    EXPECT_TRUE(copies("Floor(Clone)").empty()) << "the maze waits 0.3 seconds";
    e().runFor(0.1f);
    EXPECT_EQ(copies("Floor(Clone)").size(), 12u);
    EXPECT_EQ(padLetters(), "");
    EXPECT_EQ(e().find("Canvas/Timer/Text")->getComponent<Text>()->text, "builder text")
        << "no clock display is taken";
}

// ---- layout ----

TEST_F(MazeSpawnerTest, OneWalledCellShowsWhereEveryPieceGoes) {
    load();
    auto maze = std::make_shared<FixedMaze>(3, 4);
    MazeCell& cell = maze->at(2, 3);
    // The other cells have no walls, so every wall and candle found belongs to this cell.
    cell.WallRight = cell.WallFront = cell.WallLeft = cell.WallBack = true;
    layOut(maze);

    // Cell (row 2, column 3) lies at (15.6, 0, 10.4); walls and candles are lifted by the wall
    // template's (0, 1.5, 0).
    std::vector<Copy> pieces;
    for (const Copy& c : copies()) {
        if (c.name != "Floor(Clone)" && c.name != "Pillar(Clone)") pieces.push_back(c);
    }
    // Order matters: right, front with its candle, left with its candle, back. Walls stand 2.5
    // from the cell's centre (15.6 + 2.5 = 18.1) and candles 2.0 from it (10.4 + 2.0 = 12.4), so a
    // candle is half a unit inside its wall.
    const Copy expected[] = {
        {"Wall(Clone)", {18.1f, 1.5f, 10.4f}, 90},      {"Wall(Clone)", {15.6f, 1.5f, 12.9f}, 0},
        {"Candela1(Clone)", {15.6f, 1.5f, 12.4f}, 270}, {"Wall(Clone)", {13.1f, 1.5f, 10.4f}, 270},
        {"Candela1(Clone)", {13.6f, 1.5f, 10.4f}, 270}, {"Wall(Clone)", {15.6f, 1.5f, 7.9f}, 180},
    };
    ASSERT_EQ(pieces.size(), std::size(expected));
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_EQ(pieces[i].name, expected[i].name) << i;
        expectNear(pieces[i].position, expected[i].position, expected[i].name);
        EXPECT_NEAR(pieces[i].yaw, expected[i].yaw, 1e-3f) << i;
    }

    const std::vector<Copy> floors = copies("Floor(Clone)");
    ASSERT_EQ(floors.size(), 12u);
    expectNear(floors.back().position, {15.6f, 0.0f, 10.4f}, "floor of (2, 3)");
    EXPECT_NEAR(floors.back().yaw, 0.0f, 1e-3f);

    // One pillar at every cell corner, (rows + 1) x (columns + 1).
    const std::vector<Copy> pillars = copies("Pillar(Clone)");
    // (3 + 1) x (4 + 1) = 20. Corners lie 2.5 before the cell centres on both axes, so the first
    // is at -2.5 and the last at 4 * 5.2 - 2.5 = 18.3 on x.
    ASSERT_EQ(pillars.size(), 20u);
    expectNear(pillars.front().position, {-2.5f, 0.0f, -2.5f}, "first pillar");
    expectNear(pillars.back().position, {4 * 5.2f - 2.5f, 0.0f, 3 * 5.2f - 2.5f}, "last pillar");
}

// Columns run along x and rows along z. A 5 x 5 cell has a pitch of 5.0 without gaps and 5.2 with
// them. The position function is checked first, then the layout that has to agree with it.
TEST_F(MazeSpawnerTest, GapsSetTheCellPitch) {
    const struct {
        bool gaps;
        float pitch;
    } rows[] = {{false, 5.0f}, {true, 5.2f}};
    for (const auto& row : rows) {
        expectNear(mazeCellPosition(0, 1, 5, 5, row.gaps), {row.pitch, 0, 0}, "next column");
        expectNear(mazeCellPosition(1, 0, 5, 5, row.gaps), {0, 0, row.pitch}, "next row");
        expectNear(mazeCellPosition(2, 3, 5, 5, row.gaps), {3 * row.pitch, 0, 2 * row.pitch},
                   "cell (2, 3)");

        load();
        // Must be set before layOut, which reads it when placing the pieces.
        spawner().AddGaps = row.gaps;
        layOut(std::make_shared<FixedMaze>(1, 2));
        const std::vector<Copy> floors = copies("Floor(Clone)");
        ASSERT_EQ(floors.size(), 2u);
        EXPECT_NEAR(floors[1].position.x - floors[0].position.x, row.pitch, kNear);
    }
}

TEST_F(MazeSpawnerTest, DeadEndsOffTheFirstRowAndColumnWithANewCoordinateBecomeSpots) {
    // Makes a fresh grid for each layout, so no pass can depend on what an earlier one did to it.
    auto maze = [] {
        auto m = std::make_shared<FixedMaze>(4, 4);
        for (auto [r, c] : std::initializer_list<std::pair<int, int>>{
                 {0, 2}, {2, 0}, {1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 3}})
            m->at(r, c).IsGoal = true;
        return m;
    };
    // (0, 2) and (2, 0) lie on the first row and column; (2, 2) has x 10.4 from (1, 2) and z
    // 10.4 from (2, 1), so it is skipped.
    load();
    layOut(maze());
    // Spots are recorded row by row: (1, 1), (1, 2), (2, 1), (3, 3). One new coordinate is enough:
    // (2, 1) repeats x 5.2 but brings z 10.4. The two lists run in parallel, entry i of both
    // making one spot.
    const std::vector<float> xs = {5.2f, 10.4f, 5.2f, 15.6f};
    const std::vector<float> zs = {5.2f, 5.2f, 10.4f, 15.6f};
    ASSERT_EQ(MazeSpawner::xi.size(), xs.size());
    ASSERT_EQ(MazeSpawner::zi.size(), zs.size());
    for (std::size_t i = 0; i < xs.size(); ++i) {
        EXPECT_NEAR(MazeSpawner::xi[i], xs[i], kNear) << i;
        EXPECT_NEAR(MazeSpawner::zi[i], zs[i], kNear) << i;
    }

    // The full scene above left four spots behind, so an empty list also shows that spots of an
    // earlier maze are not carried over.
    for (const Options& without : {Options{.goal = false}, Options{.allLetters = false}}) {
        load(without);
        layOut(maze());
        EXPECT_TRUE(MazeSpawner::xi.empty()) << "goal set " << without.goal;
    }
}

// ---- pads ----

/// A grid whose diagonal cells (1, 1) .. (n - 1, n - 1) are dead ends: n - 1 spots.
std::shared_ptr<FixedMaze> diagonalMaze(int n) {
    auto m = std::make_shared<FixedMaze>(n, n);
    // Each of these cells has an x and a z not seen before, so none is dropped by the rule on new
    // coordinates.
    for (int i = 1; i < n; ++i) m->at(i, i).IsGoal = true;
    return m;
}

TEST_F(MazeSpawnerTest, AResumedLevelPlacesOnlyTheLettersNotFound) {
    // Each letter of the line cancels the first occurrence left in the solution; what remains is
    // placed in the solution's order (LALA with one L found: A, L, A).
    const struct {
        const char* solution;
        const char* line;  ///< the letters line of the quiz; "" none
        const char* placed;
    } rows[] = {
        {"LALA", "L---", "ALA"},   {"LALA", "----", "LALA"}, {"LALA", "AL--", "LA"},
        {"LALA", "", "LALA"},      {"LALA", "LALA", ""},     {"CASTELLO", "LL------", "CASTEO"},
        {"TASSO", "SXS--", "TAO"},
    };
    // For TASSO with "SXS--", the first S cancels one S, X matches nothing, the second S cancels
    // the other, and T, A, O remain. For CASTELLO with "LL------" both Ls go and CASTEO remains.
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.solution) + " / " + row.line);
        e().destroy(e().findByName("Risposta_object", true));
        frames(1);
        resetMazeState();
        // Set after resetMazeState, which clears it, and before the scene is loaded. An empty
        // table entry leaves it without a value, as in a level that is not resumed.
        if (*row.line) ParserXML::appoggio = row.line;
        load({.solution = row.solution});
        // Gives 8 spots, more than the 6 letters placed at most here, so the fallback to other
        // cells does not come into play.
        layOut(diagonalMaze(9));
        const std::size_t spots = MazeSpawner::xi.size();
        // Places the pads on the spots that layOut has recorded, so it has to follow it.
        spawner().Ritardo();

        EXPECT_EQ(padLetters(), row.placed);
        // Each pad uses up one spot, which is taken out of both lists to keep them in step.
        EXPECT_EQ(MazeSpawner::xi.size(), spots - std::string(row.placed).size());
        EXPECT_EQ(MazeSpawner::zi.size(), MazeSpawner::xi.size());
        std::set<std::pair<float, float>> cells;
        for (glm::vec3 p : padPositions()) {
            EXPECT_NEAR(p.y, MazeSpawner::kPadHeight, kNear);
            // The spots lie on the diagonal, where row equals column, so x and z must match; a pad
            // that mixed entries of the two lists would show here.
            EXPECT_NEAR(p.x, p.z, kNear) << "on a diagonal spot";
            cells.insert({p.x, p.z});
        }
        EXPECT_EQ(cells.size(), std::string(row.placed).size()) << "one pad per spot";
        EXPECT_EQ(e().findByName("Canvas Background"), nullptr) << "the cover is hidden";
    }
}

TEST_F(MazeSpawnerTest, WithoutTheCoverNoPadIsPlaced) {
    load({.cover = false});
    layOut(diagonalMaze(6));
    spawner().Ritardo();
    EXPECT_EQ(padLetters(), "");
    // 6 x 6 gives 5 diagonal spots, and all are still there: no letter was placed and no spot used
    // up.
    EXPECT_EQ(MazeSpawner::xi.size(), 5u);
}

TEST_F(MazeSpawnerTest, WhenTheSpotsRunOutPadsGoToOtherReachableCells) {
    // 3 x 3: one dead end at (1, 1); (2, 2) is walled off from the rest.
    auto maze = std::make_shared<FixedMaze>(3, 3);
    maze->at(1, 1).IsGoal = true;
    // Flags on this one cell are enough to close it, though its neighbours carry none on the
    // shared sides.
    maze->at(2, 2).WallLeft = maze->at(2, 2).WallBack = true;
    // A one-letter solution uses up the single spot, so every later letter has to look for another
    // cell.
    load({.solution = "A"});
    layOut(maze);
    spawner().Ritardo();
    ASSERT_EQ(padLetters(), "A");
    EXPECT_TRUE(MazeSpawner::xi.empty());

    // Wrong answers: the moved letter goes to (1, 2) and (2, 1), never row 0, column 0, the
    // closed cell or a cell with a pad; with none of those left it is not placed.
    warnings_.clear();
    spawner().setPositionStatic("B");
    spawner().setPositionStatic("C");
    EXPECT_EQ(warnings_.size(), 2u) << "each fallback is logged";
    // Off row 0 and column 0 there are four cells: three now hold A, B and C, and (2, 2) cannot be
    // reached.
    spawner().setPositionStatic("D");
    EXPECT_EQ(padLetters(), "ABC");
    std::set<std::pair<float, float>> cells;
    for (glm::vec3 p : padPositions()) cells.insert({p.x, p.z});
    // Pairs are (x, z), so (1, 2) is {10.4, 5.2}. The set compares floats exactly, which works
    // because 10.4f is exactly twice 5.2f.
    const std::set<std::pair<float, float>> expected = {{5.2f, 5.2f}, {10.4f, 5.2f}, {5.2f, 10.4f}};
    EXPECT_EQ(cells, expected);

    // An answered pad frees its cell.
    e().destroy(e().find("MazeSpawner/A(Clone)"));
    // The destroyed pad has to be gone before its cell can count as free, hence one frame before
    // the next placement.
    frames(1);
    spawner().setPositionStatic("E");
    EXPECT_EQ(padLetters(), "BCE");
    expectNear(padPositions().back(), {5.2f, 1.0f, 5.2f}, "E takes the cell A left");
}

TEST_F(MazeSpawnerTest, ADivisionMazeHasNoSpotsYetEveryLetterGetsAPad) {
    load({.solution = "TASSO"});
    // Chosen after the load and before Generate, which is called directly instead of waiting for
    // the delay. Generate makes the maze, lays it out and places the pads in one go.
    spawner().Algorithm = MazeGenerationAlgorithm::RecursiveDivision;
    spawner().Generate();
    EXPECT_TRUE(MazeSpawner::xi.empty());
    EXPECT_EQ(padLetters(), "TASSO");
    std::set<std::pair<float, float>> cells;
    for (glm::vec3 p : padPositions()) {
        // Column 0 lies at x 0 and column 1 at 5.2, so 1.0 separates them clearly; the same holds
        // for rows and z.
        EXPECT_GT(p.x, 1.0f) << "not on column 0";
        EXPECT_GT(p.z, 1.0f) << "not on row 0";
        cells.insert({p.x, p.z});
    }
    EXPECT_EQ(cells.size(), 5u);
}

TEST_F(MazeSpawnerTest, ALetterWithoutATemplateIsSkippedAndTheOthersArePlaced) {
    // With a pad template missing no spot is recorded either: U and A go to spare cells.
    load({.solution = "QUA", .allLetters = false});
    spawner().Generate();
    EXPECT_TRUE(MazeSpawner::xi.empty());
    EXPECT_EQ(padLetters(), "UA");
    // The skipped letter must be named in a warning, since the missing pad is otherwise noticed
    // only by counting.
    EXPECT_TRUE(std::any_of(warnings_.begin(), warnings_.end(), [](const std::string& w) {
        return w.find("'Q'") != std::string::npos;
    }));
}

// ---- seeding ----

TEST_F(MazeSpawnerTest, AFixedSeedRepeatsTheMazeAndTheSpotsAlsoAfterAResume) {
    // FullRandom is left at its default here, so RandomSeed decides the maze.
    load();
    spawner().Generate();
    const std::vector<glm::vec3> walls = wallPositions();
    const std::vector<glm::vec3> pads = padPositions();
    ASSERT_EQ(pads.size(), 5u);

    // Resumed with T and A found: the same maze, and S, S, O take the spots T, A, S took.
    ParserXML::appoggio = "TA---";
    Random::shared().seed(99);  // overwritten by RandomSeed before the maze is made
    load();
    spawner().Generate();
    // Compared exactly, without a tolerance: the same draws and the same arithmetic must give the
    // same floats.
    EXPECT_EQ(wallPositions(), walls);
    EXPECT_EQ(padLetters(), "SSO");
    const std::vector<glm::vec3> resumed = padPositions();
    // The choice of spots depends on the draws and not on the letters, so the three pads left take
    // the first three positions of the full run.
    EXPECT_EQ(resumed, std::vector<glm::vec3>(pads.begin(), pads.begin() + 3));
}

TEST_F(MazeSpawnerTest, FullRandomLeavesTheSharedGeneratorToTheRun) {
    auto build = [this] {
        load();
        // Must be set between load and Generate, because load creates a new builder and Generate
        // decides there whether to reseed.
        spawner().FullRandom = true;
        spawner().Generate();
        return wallPositions();
    };
    Random::shared().seed(5);
    const std::vector<glm::vec3> first = build();
    // The second build goes on from where the first left the shared generator. Reseeding with 5
    // returns to the start of the run, so the third build equals the first.
    EXPECT_NE(build(), first) << "the next level start gives another maze";
    Random::shared().seed(5);
    EXPECT_EQ(build(), first) << "the same seed gives the same run";
}

// ---- the level clock ----

TEST(LevelClockText, WholeSecondsAsHoursMinutesSeconds) {
    // Fractions are cut off, not rounded: 59.99 stays at 59 seconds. 754.4 is 12 * 60 + 34, and
    // 3661 is 3600 + 60 + 1. Hours may grow past two digits, while negative and NaN times show
    // zero.
    const std::pair<float, const char*> rows[] = {
        {0.0f, "00:00:00"},          {59.99f, "00:00:59"},     {600.0f, "00:10:00"},
        {754.4f, "00:12:34"},        {3661.0f, "01:01:01"},    {35999.9f, "09:59:59"},
        {36000.0f, "10:00:00"},      {360000.0f, "100:00:00"}, {-3.0f, "00:00:00"},
        {std::nanf(""), "00:00:00"},
    };
    for (const auto& [seconds, text] : rows) EXPECT_EQ(formatLevelClock(seconds), text) << seconds;
}

TEST_F(MazeSpawnerTest, TheClockRunsOnlyWhileBoleanIsSet) {
    // Set before the load to show that creating the level keeps the time already played; 59.5 is
    // shown as 59 seconds.
    MazeSpawner::Timer = 59.5f;
    load();
    Text& label = *e().find("Canvas/Timer/Text")->getComponent<Text>();
    EXPECT_EQ(label.text, "00:00:59") << "shown from the start";
    EXPECT_FALSE(MazeSpawner::bolean) << "stopped at creation";

    // A marker text: if the stopped clock wrote to the label at all, it would be lost.
    label.text = "kept";
    e().runFor(1.0f);
    EXPECT_EQ(MazeSpawner::Timer, 59.5f);
    EXPECT_EQ(label.text, "kept") << "a standing clock keeps its last text";

    MazeSpawner::bolean = true;
    // The steps are counted instead of assumed, since the clock gains 0.02 seconds per fixed step.
    // About 50 steps in one second take it from 59.5 to about 60.5, shown as 00:01:00.
    const std::int64_t steps = e().fixedStepCount();
    e().runFor(1.0f);
    const auto ran = static_cast<float>(e().fixedStepCount() - steps);
    EXPECT_NEAR(MazeSpawner::Timer, 59.5f + 0.02f * ran, 1e-3f);
    EXPECT_EQ(label.text, formatLevelClock(MazeSpawner::Timer));
    EXPECT_EQ(label.text, "00:01:00");
}

TEST_F(MazeSpawnerTest, TheBackKeyLeavesForHomeAndStopsTheClockWithoutResettingIt) {
    // A frame of 1/60 s runs a physics step; one of 1 ms runs none, and the key still counts.
    for (const float frame : {Engine::kHeadlessFrame, 0.001f}) {
        SCOPED_TRACE(frame);
        load();
        frames(2);
        MazeSpawner::Timer = 42.5f;
        MazeSpawner::bolean = true;
        e().input().queueKeyPress(Key::Escape);
        // A single frame must read the key, stop the clock and change the scene.
        e().runFrame(frame);
        EXPECT_EQ(e().activeSceneName(), "Home");
        EXPECT_FALSE(MazeSpawner::bolean);
        EXPECT_GE(MazeSpawner::Timer, 42.5f);
        // Allows for up to two fixed steps of 0.02 seconds before the clock stops, plus a small
        // margin for rounding.
        EXPECT_LE(MazeSpawner::Timer, 42.5f + 0.041f);
    }
}

// ---- the game's dungeon ----

class LabirintoMazeTest : public ::testing::Test {
  protected:
    LabirintoMazeTest() : engine_(config()) { resetMazeState(); }
    ~LabirintoMazeTest() override { resetMazeState(); }
    static EngineConfig config() {
        EngineConfig c;
        c.persistentPrefs = false;
        return c;
    }
    // Enters the level with the given solution. A controller that already exists gets the new
    // answer instead of being replaced. A failed load ends just this helper, not the test that
    // called it.
    void enter(const std::string& solution) {
        if (GameObject* old = engine_.findByName("Risposta_object", true)) {
            old->getComponent<Risposta>()->risposta_ans = solution;
        } else {
            engine_.activeScene()
                .createObject("Risposta_object")
                .addComponent<Risposta>()
                .risposta_ans = solution;
        }
        ASSERT_TRUE(engine_.loadSceneNow("Labirinto"));
        // Longer than the 0.3 second delay, so the maze and the pads are there when this returns.
        engine_.runFor(0.4f);
    }
    std::vector<glm::vec3> walls() {
        std::vector<glm::vec3> out;
        for (GameObject* w : engine_.findAllByName("Wall(Clone)"))
            out.push_back(w->transform().position());
        return out;
    }
    Engine engine_;
};

TEST_F(LabirintoMazeTest, PadsAreTaggedTriggersWithAnIdleAnimationAndTheirLetter) {
    Random::shared().seed(3);
    enter("tasso");
    const MazeSpawner* m = engine_.find("MazeSpawner")->getComponent<MazeSpawner>();
    EXPECT_TRUE(m->FullRandom);
    // Five letters give a side of 11, hence 11 * 11 = 121 floors and 12 * 12 = 144 pillars below.
    EXPECT_EQ(m->Rows, 11);
    EXPECT_EQ(engine_.findByName("Canvas Background"), nullptr) << "hidden once built";
    EXPECT_EQ(engine_.findAllByName("Floor(Clone)").size(), 121u);
    EXPECT_EQ(engine_.findAllByName("Pillar(Clone)").size(), 144u);

    std::string letters;
    for (GameObject* pad : engine_.findAllWithTag("Lettera")) {
        SCOPED_TRACE(pad->name());
        ASSERT_EQ(pad->name().size(), 8u);
        letters += pad->name().front();
        const BoxCollider* volume = pad->getComponent<BoxCollider>();
        ASSERT_NE(volume, nullptr);
        EXPECT_TRUE(volume->isTrigger);
        const Animator* idle = pad->getComponent<Animator>();
        ASSERT_NE(idle, nullptr);
        EXPECT_FALSE(idle->currentState().empty()) << "the idle animation runs";
        // The letter shown on the pad must agree with the object's name, from which the expected
        // letter is taken.
        const GameObject* face = engine_.find("MazeSpawner/" + pad->name() + "/Lettera/Fronte");
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->getComponent<TextMesh>()->text, pad->name().substr(0, 1));
    }
    // Sorted because the order in which the tag search returns the pads is not what is tested; the
    // letters and their number are.
    std::sort(letters.begin(), letters.end());
    EXPECT_EQ(letters, "AOSST");

    // Every piece a player meets is drawn and solid.
    for (const char* piece : {"Floor(Clone)", "Wall(Clone)", "Pillar(Clone)"}) {
        GameObject* one = engine_.findByName(piece);
        ASSERT_NE(one, nullptr) << piece;
        EXPECT_NE(one->getComponentInChildren<MeshRenderer>(), nullptr) << piece;
        EXPECT_NE(one->getComponent<BoxCollider>(), nullptr) << piece;
    }
    EXPECT_NE(engine_.findByName("Candela1(Clone)")->getComponent<Light>(), nullptr);
}

TEST_F(LabirintoMazeTest, EveryLevelStartGivesANewMazeAndTheSeedRepeatsTheRun) {
    Random::shared().seed(11);
    enter("tasso");
    const std::vector<glm::vec3> first = walls();
    // No reseeding before this second start, so it draws on from the first and must differ.
    enter("tasso");
    EXPECT_NE(walls(), first);
    Random::shared().seed(11);
    enter("tasso");
    EXPECT_EQ(walls(), first);
}

// ---- the companions ----

TEST_F(MazeSpawnerTest, MarkPathDropsALowAndAHighMarkerAtItsPlace) {
    Scene& s = scene();
    GameObject& parent = s.createObject("Segni");
    GameObject& walker = s.createObject("Giocatore");
    // The height of 7 is chosen to differ from both marker heights: x and z come from the walker,
    // y does not.
    walker.transform().setLocalPosition({3.0f, 7.0f, 4.0f});
    MarkPath& mark = walker.addComponent<MarkPath>();
    mark.ParentMarker = parent.ref();
    // Called once with the parent set but no template, to show that the missing template alone
    // stops it.
    mark.SetMarker();
    EXPECT_EQ(parent.childCount(), 0u) << "no marker template: nothing";

    mark.Marker = s.createTemplate("Segno").ref();
    mark.SetMarker();
    ASSERT_EQ(parent.childCount(), 2u);
    EXPECT_EQ(parent.childAt(0)->name(), "Segno(Clone)");
    expectNear(parent.childAt(0)->transform().position(), {3.0f, 0.2f, 4.0f}, "low marker");
    expectNear(parent.childAt(1)->transform().position(), {3.0f, 2.3f, 4.0f}, "high marker");
}

TEST(RandomHelperTest, OneGeneratorPerThreadEachFromItsOwnSeed) {
    // Creates the main thread's generator before the seed base is set, so it takes none of the
    // seeds checked below.
    Random* mine = &RandomHelper::Instance();
    EXPECT_EQ(&RandomHelper::Instance(), mine);
    Random::setThreadSeedBase(1000);
    std::uint32_t draws[2] = {};
    std::thread first([&] { draws[0] = RandomHelper::Instance().next(); });
    // Joined before the second thread starts, so the order of the seeds is fixed: base + 1 = 1001
    // for the first, 1002 for the second. It also makes the draw safe to read here.
    first.join();
    std::thread second([&] { draws[1] = RandomHelper::Instance().next(); });
    second.join();
    // Comparing the first draw with that of a fresh generator of the expected seed shows that the
    // thread's generator had not been used before.
    EXPECT_EQ(draws[0], Random(1001).next());
    EXPECT_EQ(draws[1], Random(1002).next());
}

}  // namespace
}  // namespace castelli

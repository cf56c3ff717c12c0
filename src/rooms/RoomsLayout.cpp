/*
 * Turns a castle's name into a level of rooms, ramps, boxes, lights, moving platforms and routes,
 * then builds it in a scene. Loading strips the name to a resource name, parses that JSON through
 * a reader that throws a fault at the first bad field, and checks that the file names the same
 * castle. When any of these steps fails, a plan worked out from the castle's key spots stands in:
 * one floor per key, joined by ramps. Both ways end in the same plain layout data, which touches
 * no scene, and the building half later turns that into objects with meshes, colliders and lights.
 */
#include "rooms/RoomsLayout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <string>
#include <utility>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "navigation/Castles.h"
#include "platform/Animator.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Rendering.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "rooms/KeyHiding.h"
#include "rooms/Luccichio.h"
#include "rooms/MovingPlatforms.h"

namespace castelli {
namespace {

using nlohmann::json;

constexpr std::string_view kLog = "ROOMS";

// Walls stand wholly inside a room's min and max, so each takes this much off the space within.
constexpr float kWallThickness = 0.4f;
constexpr float kFloorThickness = 0.5f;
constexpr float kCeilingThickness = 0.3f;
constexpr float kRampThickness = 0.3f;
constexpr float kRampWallThickness = 0.3f;
// Checked in addRamp, so it binds the ramps from files and those of the plain rooms alike.
constexpr float kSteepestRampDegrees = 35.0f;
/// Coordinates and sizes beyond these are taken for damage, not for a castle.
constexpr float kFarthest = 100000.0f;
// The error messages spell these limits out as digits (5000, 100000, 1000, 80, 64), so a changed
// limit needs its message changed too.
constexpr float kLargest = 5000.0f;
constexpr std::size_t kMostBoxes = 5000;
// Movers that overlap cost the physics the square of their number: 64 lifts at one spot still
// step in a few milliseconds a simulated second, 1000 took tens of seconds.
constexpr std::size_t kMostPlatforms = 64;
// Holds for each list by itself and is checked before its elements are read, which bounds the work
// done before readLayout counts the boxes.
constexpr std::size_t kMostEntries = 1000;
constexpr std::size_t kLongestName = 80;

/// A fault in a layout file, with where it is.
struct Fault {
    std::string message;
};

// Leaves by throwing, so callers go on as if their check had passed. parseRoomsLayout turns the
// fault into its problem text; plainRoomsLayout catches the faults of single ramps.
[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw Fault{where + ": " + what};
}

/// Reads the fields of one JSON object, refusing the keys it does not know.
class Fields {
  public:
    // Refusing unknown keys means that a misspelt optional field, such as "heigth", is reported
    // instead of quietly giving the default. The list of known keys is read only here and not
    // kept, so a temporary list will do.
    Fields(const json& object, std::string where, std::initializer_list<std::string_view> known)
        : object_(object), where_(std::move(where)) {
        if (!object_.is_object()) fail(where_, "must be an object");
        for (const auto& [key, value] : object_.items()) {
            if (std::find(known.begin(), known.end(), key) == known.end())
                fail(where_, "unknown field \"" + key + "\"");
        }
    }

    const std::string& where() const { return where_; }
    bool has(std::string_view key) const { return object_.contains(key); }
    std::string at(std::string_view key) const { return where_ + "." + std::string(key); }
    // The way to a required field: a missing key is a fault here, while the overloads with a
    // fallback ask has() first.
    const json& raw(std::string_view key) const {
        if (!has(key)) fail(where_, "needs \"" + std::string(key) + "\"");
        return object_.at(std::string(key));
    }

    float number(std::string_view key) const { return readNumber(raw(key), at(key)); }
    float number(std::string_view key, float fallback) const {
        return has(key) ? number(key) : fallback;
    }
    // The fallback goes through the same check as a value from the file. Writing the test as
    // !(value > 0) would also turn away a NaN, which compares false with everything.
    float positive(std::string_view key, float fallback) const {
        const float value = number(key, fallback);
        if (!(value > 0.0f) || value > kLargest) fail(at(key), "must be above 0 and at most 5000");
        return value;
    }
    glm::vec3 vec3(std::string_view key) const { return readVec3(raw(key), at(key)); }
    glm::vec3 vec3(std::string_view key, glm::vec3 fallback) const {
        return has(key) ? vec3(key) : fallback;
    }
    glm::vec3 size(std::string_view key) const {
        const glm::vec3 value = vec3(key);
        for (int i = 0; i < 3; ++i) {
            if (!(value[i] > 0.0f) || value[i] > kLargest)
                fail(at(key), "each side must be above 0 and at most 5000");
        }
        return value;
    }
    // The second number is a z coordinate, though glm calls it y. Where readRoom and addWall use
    // min.y and max.y, they mean z.
    glm::vec2 vec2(std::string_view key) const {
        const json& value = raw(key);
        if (!value.is_array() || value.size() != 2) fail(at(key), "must be [x, z]");
        return {readNumber(value[0], at(key)), readNumber(value[1], at(key))};
    }
    std::string text(std::string_view key, std::string fallback) const {
        if (!has(key)) return fallback;
        const json& value = raw(key);
        if (!value.is_string()) fail(at(key), "must be a text");
        std::string s = value.get<std::string>();
        // size() counts bytes, so in UTF-8 an accented letter uses up two of the 80.
        if (s.size() > kLongestName) fail(at(key), "is longer than 80 characters");
        return s;
    }
    std::string material(std::string_view key, std::string fallback) const {
        std::string name = text(key, std::move(fallback));
        // The fallback is looked up too, so a default that is missing from kMaterialNames fails
        // just as a bad name in the file does.
        if (std::find(kMaterialNames.begin(), kMaterialNames.end(), name) == kMaterialNames.end())
            fail(at(key), "\"" + name + "\" is no material");
        return name;
    }
    bool flag(std::string_view key, bool fallback) const {
        if (!has(key)) return fallback;
        if (!raw(key).is_boolean()) fail(at(key), "must be true or false");
        return raw(key).get<bool>();
    }
    Color colour(std::string_view key, Color fallback) const {
        if (!has(key)) return fallback;
        const json& value = raw(key);
        if (!value.is_array() || (value.size() != 3 && value.size() != 4))
            fail(at(key), "must be [r, g, b] or [r, g, b, a]");
        // Starts fully opaque: [150, 140, 120] leaves the fourth part at 255.
        std::array<std::uint8_t, 4> c{255, 255, 255, 255};
        for (std::size_t i = 0; i < value.size(); ++i) {
            // Only whole numbers pass, so 255.0 is refused. The range is tested on the wide type
            // before the narrowing below, which would otherwise wrap 256 round to 0.
            if (!value[i].is_number_integer() || value[i].get<long long>() < 0 ||
                value[i].get<long long>() > 255)
                fail(at(key), "each part must be a whole number from 0 to 255");
            c[i] = static_cast<std::uint8_t>(value[i].get<int>());
        }
        return Color{c[0], c[1], c[2], c[3]};
    }
    /// The array under `key` (none: empty), each element passed to `read` with its place.
    template <class F>
    void each(std::string_view key, F&& read) const {
        if (!has(key)) return;
        const json& list = raw(key);
        if (!list.is_array()) fail(at(key), "must be a list");
        if (list.size() > kMostEntries) fail(at(key), "has more than 1000 entries");
        // The place grows with the nesting: the third entry of the top-level lights is read as
        // "rooms.lights[2]", and a fault in its range is reported at "rooms.lights[2].range".
        for (std::size_t i = 0; i < list.size(); ++i)
            read(list[i], at(key) + "[" + std::to_string(i) + "]");
    }

    static float readNumber(const json& value, const std::string& where) {
        if (!value.is_number()) fail(where, "must be a number");
        // Checked as a double, before the cast: a number such as 1e300 does not fit in a float.
        const double d = value.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > kFarthest)
            fail(where, "must be a number within 100000 of 0");
        return static_cast<float>(d);
    }
    static glm::vec3 readVec3(const json& value, const std::string& where) {
        if (!value.is_array() || value.size() != 3) fail(where, "must be [x, y, z]");
        return {readNumber(value[0], where), readNumber(value[1], where),
                readNumber(value[2], where)};
    }

  private:
    // Only a reference, so the JSON value must outlive this reader. The readers here are locals
    // that work on parts of the document parseRoomsLayout holds.
    const json& object_;
    std::string where_;
};

// Leaves turn, shape and solid at the defaults of RoomsBox; callers that need others set them on
// the result.
RoomsBox box(std::string name, glm::vec3 centre, glm::vec3 size, std::string material,
             Color colour) {
    RoomsBox b;
    b.name = std::move(name);
    b.centre = centre;
    b.size = size;
    b.material = std::move(material);
    b.colour = colour;
    return b;
}

/// A box between two corners, each given as (x, y, z).
RoomsBox span(std::string name, glm::vec3 low, glm::vec3 high, std::string material, Color colour) {
    // Low must lie below high on each axis, or the size comes out negative. Nothing here sorts the
    // corners.
    return box(std::move(name), (low + high) * 0.5f, high - low, std::move(material), colour);
}

// `at` is the middle of the opening as a coordinate of the layout, x on north and south walls and
// z on east and west ones, not a distance from the corner. The height counts from the room's
// floor.
struct Door {
    float at = 0.0f;
    float width = 3.0f;
    float height = 3.0f;
};

// The values serve as indices into kSideNames and into readRoom's doors, so the order here and in
// kSideNames must stay the same.
enum class Side { North, South, East, West };

constexpr std::array<std::pair<std::string_view, Side>, 4> kSides{
    {{"north", Side::North}, {"south", Side::South}, {"east", Side::East}, {"west", Side::West}}};
constexpr std::array<std::string_view, 4> kSideNames{"nord", "sud", "est", "ovest"};

/// One wall of a room, cut by its doors, with a lintel over each door.
void addWall(std::vector<RoomsBox>& out, const std::string& room, Side side, glm::vec2 min,
             glm::vec2 max, float floor, float height, std::vector<Door> doors,
             const std::string& material, Color colour, const std::string& where) {
    const bool alongX = side == Side::North || side == Side::South;
    // North and south walls run the whole width; east and west ones fit between them.
    const float from = alongX ? min.x : min.y + kWallThickness;
    const float to = alongX ? max.x : max.y - kWallThickness;
    // The wall's middle line on the axis it does not run along, half a thickness in from the
    // room's edge. North is the high z side and east the high x side.
    float across = 0.0f;
    switch (side) {
        case Side::North:
            across = max.y - kWallThickness * 0.5f;
            break;
        case Side::South:
            across = min.y + kWallThickness * 0.5f;
            break;
        case Side::East:
            across = max.x - kWallThickness * 0.5f;
            break;
        case Side::West:
            across = min.x + kWallThickness * 0.5f;
            break;
    }
    // The sweep below moves one way along the wall, so the doors must come in order of position;
    // the file may list them in any order.
    std::sort(doors.begin(), doors.end(), [](const Door& a, const Door& b) { return a.at < b.at; });
    const std::string name =
        room + "/Muro " + std::string(kSideNames[static_cast<std::size_t>(side)]);
    auto segment = [&](float a, float b, float bottom, float top, const std::string& part) {
        // Drops slivers. A door flush with the end of its wall leaves a piece of no width, which
        // would otherwise become a box of zero size.
        if (b - a < 0.01f || top - bottom < 0.01f) return;
        const glm::vec3 low = alongX ? glm::vec3(a, bottom, across - kWallThickness * 0.5f)
                                     : glm::vec3(across - kWallThickness * 0.5f, bottom, a);
        const glm::vec3 high = alongX ? glm::vec3(b, top, across + kWallThickness * 0.5f)
                                      : glm::vec3(across + kWallThickness * 0.5f, top, b);
        out.push_back(span(part, low, high, material, colour));
    };
    // Walks the wall from one end to the other. For a wall from 0 to 10 with floor 0, height 5 and
    // a door at 4 that is 3 wide and 3 high, the pieces are 0 to 2.5 at full height, a lintel from
    // 2.5 to 5.5 between heights 3 and 5, and 5.5 to 10 at full height.
    float cursor = from;
    for (std::size_t i = 0; i < doors.size(); ++i) {
        const Door& d = doors[i];
        const float a = d.at - d.width * 0.5f;
        const float b = d.at + d.width * 0.5f;
        // The 0.001 forgives rounding, so a door may end exactly where the wall does. On east and
        // west walls the ends lie 0.4 inside the room's corners.
        if (a < from - 0.001f || b > to + 0.001f) fail(where, "a door leaves its wall");
        if (a < cursor - 0.001f) fail(where, "two doors overlap");
        // Equal heights are refused too, since no lintel would be left between the opening and the
        // ceiling.
        if (d.height >= height) fail(where, "a door is as high as its room");
        segment(cursor, a, floor, floor + height, name);
        segment(a, b, floor + d.height, floor + height, name + " (architrave)");
        cursor = b;
    }
    segment(cursor, to, floor, floor + height, name);
}

// Adds boxes to the layout as it goes, so a door fault found in a late wall leaves a half-filled
// room behind. That does no harm, because parseRoomsLayout then drops the whole layout.
void readRoom(const json& value, const std::string& where, RoomsLayout& layout) {
    const Fields f(value, where,
                   {"name", "min", "max", "floor", "height", "base", "floorMaterial",
                    "wallMaterial", "colour", "wallColour", "ceiling", "doors"});
    const std::string name = f.text("name", "Stanza");
    const glm::vec2 min = f.vec2("min");
    const glm::vec2 max = f.vec2("max");
    // Twice the wall thickness plus 1, so that at least one unit of open space remains between
    // opposite walls.
    if (max.x - min.x < 2.0f * kWallThickness + 1.0f ||
        max.y - min.y < 2.0f * kWallThickness + 1.0f)
        fail(where, "min must lie at least 1.8 below max on both axes");
    const float floor = f.number("floor");
    const float height = f.positive("height", 5.0f);
    // The floor slab reaches from base up to floor. With floor 6 the default base is 5.5, a thin
    // slab; a base of 0 makes a solid block 6 high under the room.
    const float base = f.number("base", floor - kFloorThickness);
    if (base >= floor) fail(f.at("base"), "must lie below the floor");
    const std::string floorMaterial = f.material("floorMaterial", "stone");
    const std::string wallMaterial = f.material("wallMaterial", "brick");
    const Color colour = f.colour("colour", Color::white());
    const Color wallColour = f.colour("wallColour", colour);

    // Gathered by side first, because addWall needs all the doors of a wall at once to cut it and
    // to find overlaps.
    std::array<std::vector<Door>, 4> doors;
    f.each("doors", [&](const json& d, const std::string& at) {
        const Fields door(d, at, {"side", "at", "width", "height"});
        // A missing side reads as an empty text, which matches none of the four and so gets the
        // same message as a wrong one.
        const std::string sideName = door.text("side", "");
        const auto side = std::find_if(kSides.begin(), kSides.end(),
                                       [&](const auto& s) { return s.first == sideName; });
        if (side == kSides.end()) fail(door.at("side"), "must be north, south, east or west");
        doors[static_cast<std::size_t>(side->second)].push_back(
            {door.number("at"), door.positive("width", 3.0f), door.positive("height", 3.0f)});
    });

    layout.boxes.push_back(span(name + "/Pavimento", {min.x, base, min.y}, {max.x, floor, max.y},
                                floorMaterial, colour));
    if (f.flag("ceiling", true)) {
        // The ceiling lies on top of the walls and covers their thickness as well, so the room
        // keeps its full height inside.
        layout.boxes.push_back(span(name + "/Soffitto", {min.x, floor + height, min.y},
                                    {max.x, floor + height + kCeilingThickness, max.y}, "stone",
                                    wallColour));
    }
    for (const auto& [sideName, side] : kSides) {
        addWall(layout.boxes, name, side, min, max, floor, height,
                doors[static_cast<std::size_t>(side)], wallMaterial, wallColour,
                where + " (" + std::string(sideName) + " wall)");
    }
}

/// A walled ramp whose walking surface runs from `from` to `to`.
void addRamp(std::vector<RoomsBox>& out, const std::string& name, glm::vec3 from, glm::vec3 to,
             float width, float walls, const std::string& material, Color colour,
             const std::string& where) {
    // The two points lie on the surface people walk on, not on the slab's middle, and the length
    // below is measured along the slope.
    const glm::vec3 d = to - from;
    const float run = std::hypot(d.x, d.z);
    if (run < 0.5f) fail(where, "from and to must lie at least 0.5 apart across");
    const float slope = glm::degrees(std::atan2(d.y, run));
    if (std::fabs(slope) > kSteepestRampDegrees) fail(where, "is steeper than 35 degrees");
    const float length = glm::length(d);
    // A positive turn about x tips the z end down, hence the minus sign for a climb. From (0, 0,
    // 0) to (4, 2, 3) the run is 5, the slope 21.8 degrees, the yaw 53.1 and the length 5.39,
    // giving a turn of (-21.8, 53.1, 0).
    const glm::vec3 turn{-slope, glm::degrees(std::atan2(d.x, d.z)), 0.0f};
    const glm::quat q = quatFromEuler(turn);
    const glm::vec3 up = q * glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec3 right = q * glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 middle = (from + to) * 0.5f;

    // Sunk by half its thickness along its own tilted up, so that the top face passes through both
    // points.
    RoomsBox slab = box(name, middle - up * (kRampThickness * 0.5f),
                        {width, kRampThickness, length}, material, colour);
    slab.turn = turn;
    out.push_back(slab);
    // Zero walls means a bare slab, which is what the plain rooms ask for.
    if (walls <= 0.0f) return;
    for (const float sideOf : {-1.0f, 1.0f}) {
        // Each wall stands beside the slab, its inner face against the slab's edge, so the walking
        // width stays whole. It runs from the slab's underside to `walls` above the surface: for
        // walls of 2 it is 2.3 high with its middle 0.85 up, and so spans -0.3 to 2.
        RoomsBox wall = box(name + (sideOf < 0 ? "/Parapetto sinistro" : "/Parapetto destro"),
                            middle + right * (sideOf * (width + kRampWallThickness) * 0.5f) +
                                up * ((walls - kRampThickness) * 0.5f),
                            {kRampWallThickness, walls + kRampThickness, length}, "stone", colour);
        wall.turn = turn;
        out.push_back(wall);
    }
}

void readRamp(const json& value, const std::string& where, RoomsLayout& layout) {
    const Fields f(value, where, {"name", "from", "to", "width", "material", "colour", "walls"});
    // Read with number() and its own range check, because 0 is a fair value here and positive()
    // would refuse it.
    const float walls = f.number("walls", 2.0f);
    if (walls < 0.0f || walls > 10.0f) fail(f.at("walls"), "must be from 0 to 10");
    addRamp(layout.boxes, f.text("name", "Rampa"), f.vec3("from"), f.vec3("to"),
            f.positive("width", 3.0f), walls, f.material("material", "wood"),
            f.colour("colour", Color::white()), where);
}

void readBox(const json& value, const std::string& where, RoomsLayout& layout) {
    const Fields f(value, where,
                   {"name", "centre", "size", "turn", "material", "colour", "shape", "solid"});
    RoomsBox b = box(f.text("name", "Blocco"), f.vec3("centre"), f.size("size"),
                     f.material("material", "stone"), f.colour("colour", Color::white()));
    // Degrees about each axis, the same unit addRamp puts into this field.
    b.turn = f.vec3("turn", glm::vec3(0.0f));
    const std::string shape = f.text("shape", "cube");
    if (shape == "cube")
        b.shape = Primitive::Cube;
    else if (shape == "cylinder")
        b.shape = Primitive::Cylinder;
    else if (shape == "sphere")
        b.shape = Primitive::Sphere;
    else
        fail(f.at("shape"), "must be cube, cylinder or sphere");
    // A box that is not solid is still drawn, but buildRoomsGeometry gives it no collider, so it
    // can be walked through.
    b.solid = f.flag("solid", true);
    layout.boxes.push_back(std::move(b));
}

void readLight(const json& value, const std::string& where, RoomsLayout& layout) {
    const Fields f(value, where, {"position", "colour", "intensity", "range"});
    RoomsLight light;
    light.position = f.vec3("position");
    // The fallback is the light's own default colour, so that default is kept in one place, in
    // RoomsLight.
    light.colour = f.colour("colour", light.colour);
    light.intensity = f.positive("intensity", 1.0f);
    light.range = f.positive("range", 12.0f);
    layout.lights.push_back(light);
}

void readPlatform(const json& value, const std::string& where, RoomsPlatform::Kind kind,
                  RoomsLayout& layout) {
    const bool lift = kind == RoomsPlatform::Kind::Lift;
    // The accepted keys depend on the kind, so a lift with a "speed" or a ferry with a "rise" is
    // refused instead of having the field ignored.
    const Fields f(
        value, where,
        lift ? std::initializer_list<std::string_view>{"name", "centre", "size", "material",
                                                       "colour", "rise"}
             : std::initializer_list<std::string_view>{"name", "centre", "size", "material",
                                                       "colour", "direction", "speed", "seconds"});
    RoomsPlatform p;
    p.kind = kind;
    p.name = f.text("name", lift ? "Montacarichi" : "Carrello");
    p.centre = f.vec3("centre");
    // fields.size() has no version with a fallback, so the presence test is made here and the
    // default size of RoomsPlatform is kept.
    p.size = f.has("size") ? f.size("size") : p.size;
    p.material = f.material("material", p.material);
    p.colour = f.colour("colour", p.colour);
    if (lift) {
        p.rise = f.positive("rise", p.rise);
    } else {
        p.direction = f.text("direction", p.direction);
        // Must stay in step with ferryStates, which treats a word it does not know as north. A way
        // added only here would send the ferry north.
        static constexpr std::array<std::string_view, 5> kWays{"north", "south", "east", "west",
                                                               "up"};
        if (std::find(kWays.begin(), kWays.end(), p.direction) == kWays.end())
            fail(f.at("direction"), "must be north, south, east, west or up");
        p.speed = f.positive("speed", p.speed);
        p.seconds = f.positive("seconds", p.seconds);
    }
    layout.platforms.push_back(std::move(p));
}

void readRoute(const json& value, const std::string& where, RoomsLayout& layout) {
    // An empty list is refused, so each route read from a file has at least one point to head for.
    if (!value.is_array() || value.empty() || value.size() > 100)
        fail(where, "must be a list of 1 to 100 points");
    std::vector<glm::vec3> route;
    for (std::size_t i = 0; i < value.size(); ++i)
        route.push_back(Fields::readVec3(value[i], where + "[" + std::to_string(i) + "]"));
    layout.routes.push_back(std::move(route));
}

// Start, with its position, and ground must be given; the lists may be left out and then count as
// empty. The first fault ends the reading by its throw.
RoomsLayout readLayout(const json& document) {
    const Fields f(document, "rooms",
                   {"castle", "start", "ground", "rooms", "ramps", "boxes", "lights", "lifts",
                    "ferries", "routes"});
    RoomsLayout layout;
    layout.castle = f.text("castle", "");
    const Fields start(f.raw("start"), f.at("start"), {"position", "yaw"});
    layout.start = start.vec3("position");
    layout.startYaw = start.number("yaw", 0.0f);
    layout.ground = f.number("ground");
    f.each("rooms", [&](const json& v, const std::string& at) { readRoom(v, at, layout); });
    f.each("ramps", [&](const json& v, const std::string& at) { readRamp(v, at, layout); });
    f.each("boxes", [&](const json& v, const std::string& at) { readBox(v, at, layout); });
    f.each("lights", [&](const json& v, const std::string& at) { readLight(v, at, layout); });
    f.each("lifts", [&](const json& v, const std::string& at) {
        readPlatform(v, at, RoomsPlatform::Kind::Lift, layout);
    });
    f.each("ferries", [&](const json& v, const std::string& at) {
        readPlatform(v, at, RoomsPlatform::Kind::Ferry, layout);
    });
    f.each("routes", [&](const json& v, const std::string& at) { readRoute(v, at, layout); });
    // Counted once everything is read, because one entry can make many boxes. A room with a
    // ceiling and no doors makes 6, so 900 such rooms pass the list limit but come to 5400 boxes
    // and fail here.
    if (layout.boxes.size() > kMostBoxes) fail("rooms", "makes more than 5000 boxes");
    if (layout.platforms.size() > kMostPlatforms)
        fail("rooms", "has more than 64 lifts and ferries");
    return layout;
}

// ---- building ----

GameObject& child(Scene& scene, GameObject& parent, std::string name, glm::vec3 position,
                  glm::vec3 scale = glm::vec3(1.0f)) {
    GameObject& object = scene.createObject(std::move(name), &parent);
    object.transform().setLocalPosition(position);
    object.transform().setLocalScale(scale);
    return object;
}

MeshRenderer& mesh(GameObject& object, Primitive shape, std::string material, Color colour) {
    MeshRenderer& renderer = object.addComponent<MeshRenderer>();
    renderer.primitive = shape;
    renderer.material = std::move(material);
    renderer.color = colour;
    return renderer;
}

/// What a ferry travelling `direction` does: its two states, each with its component.
struct FerryStates {
    const char* out;
    const char* back;
};

// The first state is the one the ferry sets out in, the second brings it back. The names are used
// twice in buildPlatform, as animator states and as the components to add, so a change must suit
// both.
FerryStates ferryStates(std::string_view direction) {
    if (direction == "south") return {"SouthState", "NorthState"};
    if (direction == "east") return {"EastState", "WestState"};
    if (direction == "west") return {"WestState", "EastState"};
    if (direction == "up") return {"UpState", "DownState0"};
    return {"NorthState", "SouthState"};
}

void buildPlatform(Scene& scene, GameObject& root, const RoomsPlatform& p) {
    // The platform itself keeps a scale of 1 and only the child that is drawn is stretched.
    // Otherwise the collider sizes and the sign would be multiplied by the deck's size.
    GameObject& platform = child(scene, root, p.name, p.centre);
    // The deck is solid and moved by its transform; the volume over it takes riders along.
    BoxCollider& deck = platform.addComponent<BoxCollider>();
    deck.size = p.size;
    BoxCollider& volume = platform.addComponent<BoxCollider>();
    volume.isTrigger = true;
    // The volume stands on the deck's top face and is 2 high. For a deck 0.5 thick the top is at
    // 0.25, the middle at 1.25 and the volume spans 0.25 to 2.25.
    volume.center = {0.0f, p.size.y * 0.5f + 1.0f, 0.0f};
    // Drawn in by 0.1 on each side, so someone merely brushing the deck's edge is not within it.
    // The lower bound keeps the size positive for decks narrower than 0.4.
    volume.size = {std::max(p.size.x - 0.2f, 0.2f), 2.0f, std::max(p.size.z - 0.2f, 0.2f)};
    Rigidbody& body = platform.addComponent<Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
    mesh(child(scene, platform, "Piano", glm::vec3(0.0f), p.size), Primitive::Cube, p.material,
         p.colour);

    Animator& animator = platform.addComponent<Animator>();
    if (p.kind == RoomsPlatform::Kind::Lift) {
        // Tap: up for `rise` seconds at 1 unit a second; tap again: back down.
        animator.addState("Idle");
        animator.addState("UpState0", p.rise, "Top");
        // Idle and Top are given neither a duration nor a next state, unlike the two moving
        // states, which lead on after `rise` seconds. The transitions named Up and Down lead out
        // of them.
        animator.addState("Top");
        animator.addState("DownState0", p.rise, "Idle");
        animator.addTransition("Idle", "Up", "UpState0");
        animator.addTransition("Top", "Down", "DownState0");
        platform.addComponent<StateMachineDispatcher>();
        platform.addComponent<VerticalMovement>();
        CubeLabel& label = platform.addComponent<CubeLabel>();
        GameObject& sign =
            child(scene, platform, "Etichetta", {0.0f, p.size.y * 0.5f + 2.2f, -p.size.z * 0.5f});
        TextMesh& text = sign.addComponent<TextMesh>();
        text.text = "Up";
        text.color = Color{232, 170, 56, 255};
        text.characterSize = 0.5f;
        // The label holds a plain pointer to the sign's text, so the sign must stay for as long as
        // the label uses it.
        label.textMesh = &text;
    } else {
        const FerryStates states = ferryStates(p.direction);
        // The two states follow each other in a ring with no trigger. Both legs get the same time
        // here and the same speed below, so the way back matches the way out.
        animator.addState(states.out, p.seconds, states.back);
        animator.addState(states.back, p.seconds, states.out);
        platform.addComponent<StateMachineDispatcher>();
        for (const char* state : {states.out, states.back}) {
            // The component is made from its name, so its type is known only at run time; the
            // speed is set when it turns out to be a DirectionState.
            if (auto* mover = dynamic_cast<DirectionState*>(platform.addComponent(state)))
                mover->speed = p.speed;
        }
    }
    platform.addComponent<HoldCharacter>();
}

}  // namespace

// "Castel del Monte" becomes "CasteldelMonte". Names that differ only in spaces or straight
// apostrophes end up the same, which is one reason loadRoomsLayout compares the castle inside the
// file.
std::string roomsResourceName(std::string_view sceneName) {
    std::string name;
    for (char c : sceneName) {
        if (c != ' ' && c != '\'') name += c;
    }
    return name;
}

RoomsParse parseRoomsLayout(std::string_view text) {
    // The last argument turns exceptions off, so bad syntax comes back as a discarded value and is
    // tested for, not caught.
    const json document = json::parse(text.begin(), text.end(), nullptr, false);
    if (document.is_discarded()) return {std::nullopt, "not JSON"};
    // Faults carry the place and the reason. The second handler covers errors the JSON library
    // raises itself, so that these too come back as a problem text.
    try {
        return {readLayout(document), {}};
    } catch (const Fault& fault) {
        return {std::nullopt, fault.message};
    } catch (const json::exception& e) {
        return {std::nullopt, e.what()};
    }
}

// Turns the eight corners of the key's bounding box and takes the lowest. The box is centred on
// the key, so some corner lies at or below 0 and the result is not negative; with no turn it is
// simply the half extent in y.
float keyReachBelow(glm::vec3 turn) {
    const glm::quat q = quatFromEuler(turn);
    float lowest = 0.0f;
    for (const float x : {-1.0f, 1.0f}) {
        for (const float y : {-1.0f, 1.0f}) {
            for (const float z : {-1.0f, 1.0f})
                lowest = std::min(lowest, (q * (kKeyHalfExtents * glm::vec3(x, y, z))).y);
        }
    }
    return -lowest;
}

namespace {

/// The plain rooms' plan: floors (the keys' and landings) and the ramps between them.
struct PlainPlan {
    std::vector<glm::vec3> floors;                           ///< top centres
    std::vector<int> keyOf;                                  ///< key index, -1 for a landing
    std::vector<std::pair<std::size_t, std::size_t>> ramps;  ///< floor indices, in walk order
    float length = 0.0f;                                     ///< walked across, units
};

constexpr float kPlainHalf = 3.0f;       // half the side of a plain floor
// Kept below the 35 degrees addRamp allows, so a link that gentle() accepts is not refused for its
// slope when the ramp is built.
constexpr float kPlainSteepest = 30.0f;  // degrees

float across(glm::vec3 a, glm::vec3 b) {
    return std::hypot(b.x - a.x, b.z - a.z);
}

/// Where the line from `from` towards `to` leaves the square floor around `from`.
glm::vec3 floorEdge(glm::vec3 from, glm::vec3 to) {
    const glm::vec2 d = glm::normalize(glm::vec2(to.x - from.x, to.z - from.z));
    // Dividing by the larger part finds the side of the square that is met first. Straight along x
    // the reach is 3; on a diagonal both parts are 0.707, so it is 4.24 and ends at the corner.
    // The height stays that of `from`.
    const float reach = kPlainHalf / std::max(std::fabs(d.x), std::fabs(d.y));
    return from + glm::vec3(d.x, 0.0f, d.y) * reach;
}

// Measures the ramp itself, from edge to edge, not from centre to centre. Floors 10 apart along x
// leave a run of 4, so a rise of 2 gives 26.6 degrees and passes, while a rise of 3 gives 36.9 and
// does not.
bool gentle(glm::vec3 a, glm::vec3 b) {
    const glm::vec3 from = floorEdge(a, b);
    const glm::vec3 to = floorEdge(b, a);
    return glm::degrees(std::atan2(std::fabs(to.y - from.y), across(from, to))) <= kPlainSteepest;
}

/// The plan that walks the keys in `order`, turning each steep link aside to the `sides` bit's
/// side.
PlainPlan planPlain(const std::vector<glm::vec3>& keys, const std::vector<std::size_t>& order,
                    unsigned sides) {
    PlainPlan plan;
    for (std::size_t k = 0; k < order.size(); ++k) {
        plan.floors.push_back(keys[order[k]]);
        plan.keyOf.push_back(static_cast<int>(order[k]));
        const std::size_t here = plan.floors.size() - 1;
        if (k == 0) continue;
        // The floor before the new one is the previous key's, even after a landing, because
        // landings are slipped in ahead of their key.
        const std::size_t from = here - 1;
        const glm::vec3 before = plan.floors[from];
        const glm::vec3 b = plan.floors[here];
        if (gentle(before, b)) {
            plan.ramps.push_back({from, here});
            plan.length += across(before, b);
            continue;
        }
        const glm::vec3 middle = (before + b) * 0.5f;
        const glm::vec2 d = glm::normalize(glm::vec2(b.x - before.x, b.z - before.z));
        // Bit k - 1 belongs to the link that ends at the k-th key of the order. Links gentle
        // enough for one ramp never look at their bit.
        const float side = (sides >> (k - 1)) & 1u ? 1.0f : -1.0f;
        glm::vec3 landing = middle;
        // Starts 6 out, the full side of a floor, and moves the landing away from the link until
        // both halves are gentle. If none is found, the landing last tried, 200 out, stays in the
        // plan.
        for (float aside = 2.0f * kPlainHalf; aside <= 200.0f; aside += 1.0f) {
            // (-d.y, d.x) is the link's direction turned by a right angle in the ground plane, so
            // the landing stays equally far from both floors.
            landing = middle + glm::vec3(-d.y, 0.0f, d.x) * (aside * side);
            if (gentle(before, landing) && gentle(landing, b)) break;
        }
        // The landing goes in before the key's floor, so the walk order stays the floors'.
        plan.floors.insert(plan.floors.end() - 1, landing);
        plan.keyOf.insert(plan.keyOf.end() - 1, -1);
        // After the insertion `here` is the landing and here + 1 the key's floor. Two keys with a
        // steep link give floors [first, landing, second] and ramps {0, 1} and {1, 2}.
        plan.ramps.push_back({from, here});
        plan.ramps.push_back({here, here + 1});
        plan.length += across(before, landing) + across(landing, b);
    }
    return plan;
}

/// Whether a ramp of the plan runs into another ramp or through a floor it does not join.
bool planCollides(const PlainPlan& plan) {
    struct Sample {
        glm::vec3 at;
        std::size_t ramp;
    };
    // Points along each ramp's middle line, from floor edge to floor edge; the checks below
    // compare these points instead of the slabs themselves.
    std::vector<Sample> samples;
    for (std::size_t r = 0; r < plan.ramps.size(); ++r) {
        const glm::vec3 a =
            floorEdge(plan.floors[plan.ramps[r].first], plan.floors[plan.ramps[r].second]);
        const glm::vec3 b =
            floorEdge(plan.floors[plan.ramps[r].second], plan.floors[plan.ramps[r].first]);
        // Makes steps of one unit or a little more: a ramp 7.5 long gets 7 steps of about 1.07.
        // The minimum of 1 keeps the division below from being by zero on very short ramps.
        const int steps = std::max(1, static_cast<int>(glm::length(b - a)));
        for (int i = 0; i <= steps; ++i)
            samples.push_back({a + (b - a) * (static_cast<float>(i) / steps), r});
    }
    // The margin of 1.6 is there because the point is on the ramp's middle line, while the ramps
    // built from the plan reach 1.5 to each side.
    const auto onFloor = [&](glm::vec3 p, std::size_t f) {
        const glm::vec3 c = plan.floors[f];
        return std::fabs(p.x - c.x) <= kPlainHalf + 1.6f &&
               std::fabs(p.z - c.z) <= kPlainHalf + 1.6f;
    };
    for (const Sample& s : samples) {
        const auto [from, to] = plan.ramps[s.ramp];
        for (std::size_t f = 0; f < plan.floors.size(); ++f) {
            if (f == from || f == to) continue;
            // Only closeness in height as well counts, so a ramp may pass over or under a floor
            // when 2.6 or more lies between them.
            if (onFloor(s.at, f) && std::fabs(s.at.y - plan.floors[f].y) < 2.6f) return true;
        }
    }
    for (std::size_t i = 0; i < samples.size(); ++i) {
        for (std::size_t j = i + 1; j < samples.size(); ++j) {
            const Sample& p = samples[i];
            const Sample& q = samples[j];
            if (p.ramp == q.ramp) continue;
            // Near the floor two ramps share, they meet it side by side.
            bool shared = false;
            // Without this exception each landing would count as a collision, since its two ramps
            // meet there. It holds only while both points are near the shared floor; further out
            // the same two ramps are compared like others.
            for (const std::size_t f : {plan.ramps[p.ramp].first, plan.ramps[p.ramp].second}) {
                if ((f == plan.ramps[q.ramp].first || f == plan.ramps[q.ramp].second) &&
                    onFloor(p.at, f) && onFloor(q.at, f))
                    shared = true;
            }
            // 3.6 between middle lines leaves a gap of 0.6 between two ramps 3 wide that run side
            // by side.
            if (!shared && across(p.at, q.at) < 3.6f && std::fabs(p.at.y - q.at.y) < 2.6f)
                return true;
        }
    }
    return false;
}

}  // namespace

RoomsLayout plainRoomsLayout(std::string_view sceneName) {
    RoomsLayout layout;
    layout.castle = std::string(sceneName);
    const std::span<const KeySpot> spots = keySpotsOfScene(sceneName);
    const Color floorColour{150, 140, 120, 255};
    if (spots.empty()) {
        // With no key spots to go by, one slab 40 by 40 does: its middle at -0.25 and its
        // thickness of 0.5 put the top at height 0. The start stays at the layout's default and
        // there are no routes.
        layout.boxes.push_back(
            box("Pavimento", {0.0f, -0.25f, 0.0f}, {40.0f, 0.5f, 40.0f}, "stone", floorColour));
        layout.lights.push_back({{0.0f, 4.0f, 0.0f}, RoomsLight{}.colour, 1.0f, 30.0f});
        layout.ground = 0.0f;
        return layout;
    }
    // A floor under each key, joined one to the next by ramps, walking from the lowest key,
    // where the player starts too; a link too steep for one ramp turns aside to a landing
    // halfway up. Of the ways whose ramps keep clear of each other, the shortest. The lowest
    // floor is the ground, so whoever falls off walks back to the start.
    std::vector<glm::vec3> keys;
    // The floor's top lies 0.01 under the lowest corner of the turned key, so the key rests just
    // clear of the surface.
    for (const KeySpot& spot : spots)
        keys.push_back(spot.position - glm::vec3(0.0f, keyReachBelow(spot.turn) + 0.01f, 0.0f));
    std::vector<std::size_t> order(keys.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Sorted by the height of the floors, not of the key spots, as the key's turn changes how far
    // below it the floor lies. This puts the lowest floor first, and the ground and the start rely
    // on that.
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return keys[a].y < keys[b].y; });
    std::optional<PlainPlan> best;
    bool bestClear = false;
    do {
        // One bit for each link: three keys have two links and so four values. The number of plans
        // doubles with each further key, on top of the orders tried, so this suits a handful of
        // keys.
        for (unsigned sides = 0; sides < (1u << (order.size() - 1)); ++sides) {
            PlainPlan plan = planPlain(keys, order, sides);
            const bool clear = !planCollides(plan);
            // A plan whose ramps keep clear beats one whose ramps do not, however long it is;
            // between equals the shorter wins. The first plan is taken as it comes, so there is a
            // plan to build even when none is clear.
            if (!best || (clear && !bestClear) ||
                (clear == bestClear && plan.length < best->length)) {
                best = std::move(plan);
                bestClear = clear;
            }
        }
    } while (std::next_permutation(order.begin() + 1, order.end()));
    if (!bestClear) logWarning(kLog, "the plain rooms' ramps run into each other");

    layout.ground = best->floors.front().y;
    // Indexed by key, not by walk order. If the walk goes key 2, landing, key 0, then route 2
    // holds one point and route 0 holds three, both beginning at the start floor.
    layout.routes.resize(keys.size());
    std::vector<glm::vec3> chain;
    for (std::size_t f = 0; f < best->floors.size(); ++f) {
        const glm::vec3 at = best->floors[f];
        const int key = best->keyOf[f];
        layout.boxes.push_back(box(key < 0 ? "Pianerottolo" : "Piazzola " + std::to_string(key),
                                   at - glm::vec3(0.0f, kFloorThickness * 0.5f, 0.0f),
                                   {2.0f * kPlainHalf, kFloorThickness, 2.0f * kPlainHalf}, "stone",
                                   floorColour));
        layout.lights.push_back(
            {at + glm::vec3(0.0f, 3.0f, 0.0f), RoomsLight{}.colour, 1.2f, 14.0f});
        // The chain keeps growing along the walk and each key takes a copy of it as it stands, its
        // own floor included.
        chain.push_back(at);
        if (key >= 0) layout.routes[static_cast<std::size_t>(key)] = chain;
    }
    for (const auto& [from, to] : best->ramps) {
        const glm::vec3 a = best->floors[from];
        const glm::vec3 b = best->floors[to];
        // One ramp that addRamp refuses is logged and left out, and the rest are still built.
        // Without this the fault would leave a function whose callers expect a layout.
        try {
            addRamp(layout.boxes, "Rampa", floorEdge(a, b), floorEdge(b, a), 3.0f, 0.0f, "wood",
                    Color::white(), "plain rooms");
        } catch (const Fault& fault) {
            logWarning(kLog, fault.message);
        }
    }
    // Off the centre, where the key lies, but well on the floor, whose sides are 3 from the
    // middle.
    layout.start = best->floors.front() + glm::vec3(1.5f, 0.0f, 1.5f);
    return layout;
}

// Gives a layout whatever becomes of the file: a missing resource, a fault in it and a file for
// another castle each log a warning and fall back to the plain rooms.
RoomsLayout loadRoomsLayout(std::string_view sceneName) {
    const std::string name = roomsResourceName(sceneName);
    const std::optional<std::string> text = loadTextResource(name);
    if (!text) {
        logWarning(kLog, "no rooms file '" + name + "': plain rooms instead");
        return plainRoomsLayout(sceneName);
    }
    RoomsParse parse = parseRoomsLayout(*text);
    if (!parse.layout) {
        logWarning(kLog, name + ": " + parse.problem + "; plain rooms instead");
        return plainRoomsLayout(sceneName);
    }
    // Compares with the full scene name, spaces and apostrophes included, so the "castle" field
    // must repeat it exactly.
    if (parse.layout->castle != sceneName) {
        logWarning(kLog, name + " is for '" + parse.layout->castle + "'; plain rooms instead");
        return plainRoomsLayout(sceneName);
    }
    return std::move(*parse.layout);
}

// The layout's start is a point on the floor, so the capsule's centre is raised by 1 and drops the
// last 0.08 by itself.
RoomsStart roomsPlayerStart(const RoomsLayout& layout) {
    // The capsule's centre stands 0.92 over the floor; a little more lets it settle.
    return {layout.start + glm::vec3(0.0f, 1.0f, 0.0f), layout.startYaw};
}

// Loads the whole layout afresh, and for a castle without a usable file that includes the search
// for a plan. With a layout at hand, the overload above avoids this.
RoomsStart roomsPlayerStart(std::string_view sceneName) {
    return roomsPlayerStart(loadRoomsLayout(sceneName));
}

GameObject& buildRoomsGeometry(Scene& scene, const RoomsLayout& layout) {
    GameObject& root = scene.createObject("Stanze");

    // The ground reaches well beyond everything else.
    glm::vec2 low{layout.start.x, layout.start.z};
    glm::vec2 high = low;
    for (const RoomsBox& b : layout.boxes) {
        // Half the box's diagonal, which covers it at whatever turn: a box of 3 by 4 by 12 has a
        // diagonal of 13 and a reach of 6.5. Lights and platforms do not widen the ground; they
        // have only the margin of 30 added below.
        const float reach = glm::length(b.size) * 0.5f;
        low = glm::min(low, glm::vec2(b.centre.x, b.centre.z) - reach);
        high = glm::max(high, glm::vec2(b.centre.x, b.centre.z) + reach);
    }
    low -= 30.0f;
    high += 30.0f;
    const glm::vec3 groundSize{high.x - low.x, 1.0f, high.y - low.y};
    // The slab is 1 thick and its middle lies 0.5 under layout.ground, so that its top face is
    // exactly at that height.
    GameObject& ground =
        child(scene, root, "Terreno",
              {(low.x + high.x) * 0.5f, layout.ground - 0.5f, (low.y + high.y) * 0.5f}, groundSize);
    mesh(ground, Primitive::Cube, "stone", Color{96, 104, 78, 255});
    ground.addComponent<BoxCollider>();

    for (const RoomsBox& b : layout.boxes) {
        // Here the size goes in as the object's scale, so the collider below is added with no size
        // of its own, unlike the deck in buildPlatform.
        GameObject& object = child(scene, root, b.name, b.centre, b.size);
        object.transform().setLocalEulerAngles(b.turn);
        mesh(object, b.shape, b.material, b.colour);
        // Cylinders and spheres get a box collider as well, so they are not round to the touch.
        if (b.solid) object.addComponent<BoxCollider>();
    }
    for (const RoomsLight& l : layout.lights) {
        Light& light = child(scene, root, "Luce", l.position).addComponent<Light>();
        light.color = l.colour;
        light.intensity = l.intensity;
        light.range = l.range;
    }
    for (const RoomsPlatform& p : layout.platforms) buildPlatform(scene, root, p);
    return root;
}

GameObject& buildKeyTemplate(Scene& scene, std::string name) {
    // Flat in its own x-y plane with the shaft along y, the bow on top: the turns of the key
    // spots lay it on its surface.
    GameObject& key = scene.createTemplate(std::move(name));
    BoxCollider& volume = key.addComponent<BoxCollider>();
    // A trigger, and the only collider on the key: the pieces below are for show and block
    // nothing.
    volume.isTrigger = true;
    volume.size = glm::vec3(kKeyTriggerSize);
    const Color gold{255, 205, 90, 255};
    GameObject& bow = child(scene, key, "Anello", {0.0f, 0.3f, 0.0f}, {0.36f, 0.05f, 0.36f});
    // The bow is a thin cylinder with its axis along y; a quarter turn about x points that axis
    // along z, so the disc lies flat in the key's own plane.
    bow.transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});
    mesh(bow, Primitive::Cylinder, "gold", gold);
    // Centred at -0.12 and 0.6 long, the shaft runs from -0.42 to 0.18. The plain rooms place
    // their floors by kKeyHalfExtents and not by these pieces, so a change of shape here must be
    // carried over to that constant.
    mesh(child(scene, key, "Stelo", {0.0f, -0.12f, 0.0f}, {0.07f, 0.6f, 0.05f}), Primitive::Cube,
         "gold", gold);
    mesh(child(scene, key, "Mappa", {0.1f, -0.38f, 0.0f}, {0.16f, 0.12f, 0.05f}), Primitive::Cube,
         "gold", gold);
    // Light and spark hang on a child of their own at the key's origin, so they move with the key
    // but stay apart from its gold pieces.
    GameObject& glow = child(scene, key, "Bagliore", glm::vec3(0.0f));
    Light& glint = glow.addComponent<Light>();
    glint.color = gold;
    glint.intensity = 0.8f;
    glint.range = 3.5f;
    glint.halo = 1.6f;
    // A spark of flame at the key's heart: the renderer draws its halo across the hall.
    mesh(child(scene, glow, "Scintilla", glm::vec3(0.0f), glm::vec3(0.09f)), Primitive::Sphere,
         "flame", Color{255, 236, 170, 255});
    key.addComponent<Luccichio>();
    return key;
}

}  // namespace castelli

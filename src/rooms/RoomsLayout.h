// The rooms of a castle as data: boxes, lights, moving platforms and where the player starts,
// read from the text resource named by the castle's scene name without spaces or apostrophes
// (assets/rooms/morradesanctis.json).
//
// A file describes the rooms with a few shapes that expand into boxes when it is read:
//
//   {
//     "castle": "morra de sanctis",
//     "start": {"position": [x, y, z], "yaw": 90},      // a floor point and a heading, degrees
//     "ground": -10,                                    // top of the ground under everything
//     "rooms": [{"name": "Salone", "min": [x0, z0], "max": [x1, z1], "floor": 4.6,
//                "height": 5, "base": -10,              // floor slab down to y -10 (optional)
//                "floorMaterial": "wood", "wallMaterial": "brick", "colour": [r, g, b],
//                "ceiling": true,
//                "doors": [{"side": "north", "at": -10, "width": 3, "height": 3}]}],
//     "ramps": [{"name": "Rampa", "from": [x, y, z], "to": [x, y, z], "width": 3,
//                "material": "wood", "walls": 2}],     // walking surface from one point to another
//     "boxes": [{"name": "Tavolo", "centre": [x, y, z], "size": [x, y, z], "turn": [x, y, z],
//                "material": "wood", "colour": [r, g, b], "shape": "cube", "solid": true}],
//     "lights": [{"position": [x, y, z], "colour": [r, g, b], "intensity": 1, "range": 14}],
//     "lifts": [{"name": "Montacarichi", "centre": [x, y, z], "size": [x, y, z], "rise": 3}],
//     "ferries": [{"name": "Carrello", "centre": [x, y, z], "size": [x, y, z],
//                  "direction": "east", "speed": 2, "seconds": 10}],
//     "routes": [[[x, y, z], ...], ...]                 // from the start to each key, walkable
//   }
//
// North is +z, east +x; a room's walls stand inside its rectangle, 0.4 thick, the doors leaving
// gaps in them. A file holds at most 5000 boxes once expanded and 64 lifts and ferries together.
// A file that cannot be used (not JSON, a wrong type or value anywhere) gives a
// warning and the plain rooms made from the key spots alone, so the level stays playable.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Color.h"
#include "platform/Rendering.h"

namespace castelli {

class GameObject;
class Scene;

/// A block of the rooms (floor, wall, ramp, furniture), drawn with a material.
struct RoomsBox {
    std::string name;
    glm::vec3 centre{0.0f};  ///< world units
    glm::vec3 size{1.0f};    ///< world units, along the box's own axes
    glm::vec3 turn{0.0f};    ///< Euler degrees
    std::string material = "stone";
    Color colour = Color::white();
    Primitive shape = Primitive::Cube;
    bool solid = true;  ///< blocks the player (a box collider of the same size)
};

struct RoomsLight {
    glm::vec3 position{0.0f};
    Color colour{255, 214, 160, 255};
    float intensity = 1.0f;
    float range = 12.0f;
};

/// A platform moved by its animation states: a lift goes up `rise` units when tapped and down
/// again at the next tap; a ferry travels `speed` units per second for `seconds` one way, then
/// back, for ever. Both carry whoever stands on them.
struct RoomsPlatform {
    enum class Kind { Lift, Ferry };
    Kind kind = Kind::Lift;
    std::string name;
    glm::vec3 centre{0.0f};
    glm::vec3 size{3.0f, 0.3f, 3.0f};
    std::string material = "wood";
    Color colour = Color::white();
    float rise = 3.0f;                ///< lifts, units
    std::string direction = "north";  ///< ferries: "north", "south", "east", "west", "up"
    float speed = 1.0f;               ///< ferries, units per second
    float seconds = 5.0f;             ///< ferries, one way
};

struct RoomsLayout {
    std::string castle;     ///< the scene name the file says it is for
    glm::vec3 start{0.0f};  ///< the floor point where the player starts
    float startYaw = 0.0f;  ///< degrees; 0 looks north (+z)
    float ground = -1.0f;   ///< top of the ground under everything
    std::vector<RoomsBox> boxes;
    std::vector<RoomsLight> lights;
    std::vector<RoomsPlatform> platforms;
    std::vector<std::vector<glm::vec3>> routes;  ///< walking routes from the start to each key
};

/// Where the player's capsule starts and which way it looks.
struct RoomsStart {
    glm::vec3 position{0.0f, 1.0f, 0.0f};  ///< the capsule's centre, just above the floor
    float yaw = 0.0f;                      ///< degrees
};

/// The size of a key's trigger volume (a cube around the key), units.
inline constexpr float kKeyTriggerSize = 1.6f;
/// Half the extents of a key lying unturned (its shaft along y, flat in the x-y plane), units.
inline constexpr glm::vec3 kKeyHalfExtents{0.19f, 0.48f, 0.03f};

/// The resource name of a castle's rooms: the scene name without spaces and apostrophes.
std::string roomsResourceName(std::string_view sceneName);

/// What reading a layout gave: the layout, or why there is none.
struct RoomsParse {
    std::optional<RoomsLayout> layout;
    std::string problem;  ///< "rooms[2].doors[0]: side must be north, south, east or west"
};
/// Reads a layout from JSON text; never logs.
RoomsParse parseRoomsLayout(std::string_view json);
/// The plain rooms of a castle from its key spots alone: a floor under each key, joined by
/// walled ramps from the lowest to the highest, the player on the lowest.
RoomsLayout plainRoomsLayout(std::string_view sceneName);
/// The castle's layout from its resource; a missing or damaged one logs a warning and gives
/// the plain rooms.
RoomsLayout loadRoomsLayout(std::string_view sceneName);
/// Where the player starts in the castle's rooms (from the same resource).
RoomsStart roomsPlayerStart(std::string_view sceneName);
/// The capsule start for a layout.
RoomsStart roomsPlayerStart(const RoomsLayout& layout);

/// How far a key turned by `turn` (Euler degrees) reaches below its centre, units.
float keyReachBelow(glm::vec3 turn);

/// Builds the boxes, lights and platforms under one top-level object "Stanze".
GameObject& buildRoomsGeometry(Scene& scene, const RoomsLayout& layout);
/// Builds the key template `name` ("Chiave", "Chiave_Santangelo"): a gold key with its trigger
/// volume, to be copied by the key hiding.
GameObject& buildKeyTemplate(Scene& scene, std::string name);

}  // namespace castelli

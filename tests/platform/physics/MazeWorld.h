// A maze-like world for character tests and the physics benchmark: a floor, a grid of thin
// wall boxes on the cell edges (the border always closed) and letter-pad triggers.
#pragma once

#include <vector>

#include "platform/Random.h"
#include "platform/physics/PhysicsWorld.h"

namespace castelli::physics {

struct MazeWorld {
    static constexpr int kCells = 14;
    static constexpr float kCell = 3.0f;
    static constexpr float kThickness = 0.2f;
    static constexpr float kWallHeight = 3.0f;

    /// A wall's footprint on the floor.
    struct Rect {
        float minX, maxX, minZ, maxZ;
    };

    PhysicsWorld world;
    std::vector<Rect> walls;
    std::vector<PhysicsId> pads;

    /// Each inner wall stands with probability `wallChance`; `padCount` triggers lie on
    /// random cells.
    MazeWorld(std::uint32_t seed, float wallChance, int padCount) {
        Random random(seed);
        const float size = kCells * kCell;
        world.createCollider(
            {.shape = Shape::box({size + 2, 1, size + 2}), .pose = {{size / 2, -0.5f, size / 2}}});
        for (int line = 0; line <= kCells; ++line) {
            for (int cell = 0; cell < kCells; ++cell) {
                const bool border = line == 0 || line == kCells;
                // A wall along x at z = line, and one along z at x = line.
                if (border || random.value() < wallChance) addWall(cell, line, true);
                if (border || random.value() < wallChance) addWall(line, cell, false);
            }
        }
        for (int i = 0; i < padCount; ++i) {
            const glm::vec3 centre = cellCentre(random.range(0, kCells), random.range(0, kCells));
            pads.push_back(world.createCollider({.shape = Shape::box({1.0f, 0.5f, 1.0f}),
                                                 .pose = {centre + glm::vec3(0, 0.25f, 0)},
                                                 .isTrigger = true}));
        }
    }

    static glm::vec3 cellCentre(int column, int row) {
        return glm::vec3((column + 0.5f) * kCell, 0.0f, (row + 0.5f) * kCell);
    }

  private:
    /// A wall on the edge of a cell: along x from (column, line) or along z from (line, row).
    void addWall(int a, int b, bool alongX) {
        const float length = kCell + kThickness;  // overlapping ends close the corners
        const glm::vec3 size = alongX ? glm::vec3(length, kWallHeight, kThickness)
                                      : glm::vec3(kThickness, kWallHeight, length);
        const glm::vec3 centre = alongX ? glm::vec3((a + 0.5f) * kCell, kWallHeight / 2, b * kCell)
                                        : glm::vec3(a * kCell, kWallHeight / 2, (b + 0.5f) * kCell);
        world.createCollider({.shape = Shape::box(size), .pose = {centre}});
        walls.push_back({centre.x - size.x / 2, centre.x + size.x / 2, centre.z - size.z / 2,
                         centre.z + size.z / 2});
    }
};

}  // namespace castelli::physics

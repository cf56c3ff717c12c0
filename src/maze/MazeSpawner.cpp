#include "maze/MazeSpawner.h"

namespace castelli {

float MazeSpawner::Timer = 0.0f;
bool MazeSpawner::bolean = false;
std::vector<float> MazeSpawner::xi;
std::vector<float> MazeSpawner::zi;

void MazeSpawner::setPositionStatic(std::string /*letter*/) {}

CASTELLI_REGISTER_COMPONENT(MazeSpawner, [](auto& ops) {
    ops.add("setPositionStatic", &MazeSpawner::setPositionStatic);
});

}  // namespace castelli

/*
 * Judges the other object by its exact name alone, so "cube" survives a collision.
 */
#include "rooms/DestroyCubes.h"

#include "platform/Engine.h"

namespace castelli {

void DestroyCubes::onCollisionEnter(GameObject& other) {
    if (other.name() == "Cube") engine().destroy(other);
}

CASTELLI_REGISTER_COMPONENT(DestroyCubes);

}  // namespace castelli

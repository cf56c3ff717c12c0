/*
 * Copies the Marker template twice at the object's x and z, at two fixed heights; without a
 * template nothing is placed.
 */
#include "maze/MarkPath.h"

#include "platform/Engine.h"

namespace castelli {

void MarkPath::SetMarker() {
    GameObject* marker = Marker.get();
    if (!marker) return;
    const glm::vec3 at = transform().position();
    // The glm constructor takes w first, so this is the identity rotation.
    const glm::quat none(1.0f, 0.0f, 0.0f, 0.0f);
    GameObject* parent = ParentMarker.get();
    engine().instantiate(*marker, {at.x, kLowHeight, at.z}, none, parent);
    engine().instantiate(*marker, {at.x, kHighHeight, at.z}, none, parent);
}

CASTELLI_REGISTER_COMPONENT(MarkPath,
                            [](auto& ops) { ops.add("SetMarker", &MarkPath::SetMarker); });

}  // namespace castelli

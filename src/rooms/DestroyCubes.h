// Removes any object named exactly "Cube" that collides with its object.
#pragma once

#include "platform/Component.h"

namespace castelli {

class DestroyCubes : public ComponentOf<DestroyCubes> {
  public:
    void onCollisionEnter(GameObject& other) override;
};

}  // namespace castelli

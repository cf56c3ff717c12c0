// Drops two markers at its object's place, one near the floor and one high up, so a player can
// mark the way already walked.
#pragma once

#include <functional>

#include "platform/Component.h"

namespace castelli {

class MarkPath : public ComponentOf<MarkPath> {
  public:
    /// Height of the lower and of the upper marker, in units.
    static constexpr float kLowHeight = 0.2f;
    static constexpr float kHighHeight = 2.3f;

    ObjectRef ParentMarker;  ///< the object the markers go under (top level when unset)
    ObjectRef Marker;        ///< template of a marker

    /// Places two copies of Marker, not rotated, at this object's x and z.
    void SetMarker();

    void remapReferences(const std::function<ObjectRef(ObjectRef)>& map) override {
        ParentMarker = map(ParentMarker);
        Marker = map(Marker);
    }
};

}  // namespace castelli

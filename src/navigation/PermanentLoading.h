// The loading overlay "Loading": its own canvas, switched off when the scene is made and on
// around every background load. It belongs to its scene and goes with it.
#pragma once

#include "platform/Component.h"

namespace castelli {

class PermanentLoading : public ComponentOf<PermanentLoading> {
  public:
    /// Shows the overlay (switches its canvas on).
    void Enable();
    /// Hides the overlay.
    void Disable();
    /// Whether the overlay is showing.
    bool showing() const;

    void awake() override;
};

/// Shows the overlay of the object "Loading" in the loaded scenes; false if there is none.
bool showLoadingOverlay();

}  // namespace castelli

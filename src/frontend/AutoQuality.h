// The quality "auto" stands for: measured on the first frames of the 3D view of a run.
//
// The frames are measured with the GPU's work waited for, so a display's pacing does not pass
// for slowness; the pick is the best quality whose frames are predicted to take at most
// kTargetSeconds, from the share of the work each quality's pixels cost.
#pragma once

#include <optional>

#include "platform/Quality.h"

namespace castelli {

class AutoQuality {
  public:
    /// Frames left out at first: shaders compiled and textures uploaded by the driver.
    static constexpr int kSkipped = 10;
    /// Frames measured after them.
    static constexpr int kMeasured = 40;
    /// The longest frame a pick may predict, seconds.
    static constexpr double kTargetSeconds = 1.0 / 30.0;
    /// The quality drawn until the pick is made.
    static constexpr Quality kFirst = Quality::Medium;

    /// Whether the next frame of the 3D view is to be measured.
    bool measuring() const { return !chosen_; }
    /// One measured frame of the 3D view drawn at `drawn` quality, seconds.
    void addFrame(double seconds, Quality drawn);
    /// The pick, once the frames are measured.
    std::optional<Quality> chosen() const { return chosen_; }

  private:
    int frames_ = 0;
    double total_ = 0.0;
    std::optional<Quality> chosen_;
};

/// The best quality whose frames would take at most `targetSeconds`, from a mean frame of
/// `meanSeconds` at `measured` quality; Low when none would.
Quality qualityFor(double meanSeconds, Quality measured,
                   double targetSeconds = AutoQuality::kTargetSeconds);

}  // namespace castelli

#include "frontend/AutoQuality.h"

namespace castelli {
namespace {

// A frame's cost at each quality relative to "high", as measured on a software renderer in
// the rooms and the dungeon (most of a frame is its pixels).
double relativeCost(Quality quality) {
    switch (quality) {
        case Quality::Low:
            return 0.3;
        case Quality::Medium:
            return 0.5;
        case Quality::High:
            break;
    }
    return 1.0;
}

}  // namespace

Quality qualityFor(double meanSeconds, Quality measured, double targetSeconds) {
    for (Quality q : {Quality::High, Quality::Medium})
        if (meanSeconds * relativeCost(q) / relativeCost(measured) <= targetSeconds) return q;
    return Quality::Low;
}

void AutoQuality::addFrame(double seconds, Quality drawn) {
    if (chosen_) return;
    if (++frames_ <= kSkipped) return;
    total_ += seconds;
    if (frames_ == kSkipped + kMeasured) chosen_ = qualityFor(total_ / kMeasured, drawn);
}

}  // namespace castelli

/*
 * Turns the stored preference number into a Quality, and a Quality into its name, with an empty
 * optional reading as "auto".
 */
#include "platform/Quality.h"

#include "platform/Prefs.h"

namespace castelli {

std::optional<Quality> storedQuality() {
    switch (prefs().getInt(kQualityKey)) {
        case 1:
            return Quality::Low;
        case 2:
            return Quality::Medium;
        case 3:
            return Quality::High;
        // getInt gives 0 for an absent key, which lands here, as does 4.
        default:
            return std::nullopt;
    }
}

std::string_view qualityName(std::optional<Quality> quality) {
    if (!quality) return "auto";
    switch (*quality) {
        case Quality::Low:
            return "low";
        case Quality::Medium:
            return "medium";
        case Quality::High:
            break;
    }
    return "high";
}

}  // namespace castelli

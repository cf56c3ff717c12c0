// Fuzz target of the rooms-file reader: any text is read or refused cleanly, a refusal says
// why, and a layout that is read stays within the limits the rooms are built to.
//
// Seeds: the shipped rooms files (scripts/fuzz-seeds).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FuzzSupport.h"
#include "rooms/RoomsLayout.h"

namespace {

bool finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view json(reinterpret_cast<const char*>(data), size);
    const castelli::RoomsParse parse = castelli::parseRoomsLayout(json);
    if (!parse.layout) {
        if (parse.problem.empty()) std::abort();
        return 0;
    }
    const castelli::RoomsLayout& layout = *parse.layout;
    if (layout.boxes.size() > 5000 || layout.platforms.size() > 64) std::abort();
    if (!finite(layout.start) || !std::isfinite(layout.startYaw)) std::abort();
    for (const castelli::RoomsBox& box : layout.boxes) {
        if (!finite(box.centre) || !finite(box.size) || !finite(box.turn)) std::abort();
    }
    castelli::roomsPlayerStart(layout);
    return 0;
}

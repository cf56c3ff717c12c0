#include "frontend/Materials.h"

namespace castelli {
namespace {

// Block sizes: a stone tile of the texture spans 2.5 units (five blocks tall on a 2.5 m
// wall would look like pebbles), a brick tile 1.25 units.
constexpr std::array<MaterialLook, kMaterialCount> kLooks{{
    {"stone", true, false, 0.4f, true, 0.18f, 18.0f, 1.0f, 0.0f, 0.0f},
    {"brick", true, false, 0.8f, true, 0.12f, 14.0f, 1.0f, 0.0f, 0.0f},
    {"wood", true, false, 0.6f, true, 0.22f, 24.0f, 0.5f, 0.0f, 0.0f},
    {"metal", true, false, 1.0f, false, 0.65f, 48.0f, 0.35f, 0.7f, 0.0f},
    {"gold", true, false, 1.0f, false, 1.0f, 64.0f, 0.25f, 1.0f, 0.0f},
    {"plain", false, false, 1.0f, false, 0.2f, 24.0f, 0.0f, 0.0f, 0.0f},
    {"flame", false, true, 1.0f, false, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f},
    {"wax", false, false, 1.0f, false, 0.35f, 12.0f, 0.0f, 0.0f, 0.3f},
}};

constexpr bool namedAsTheScenesNameThem() {
    for (std::size_t i = 0; i < kLooks.size(); ++i)
        if (kLooks[i].name != kMaterialNames[i]) return false;
    return true;
}
static_assert(namedAsTheScenesNameThem(), "the looks follow the order of kMaterialNames");

}  // namespace

const MaterialLook& materialLook(Material material) {
    return kLooks[std::size_t(material)];
}

std::optional<Material> materialByName(std::string_view name) {
    for (std::size_t i = 0; i < kLooks.size(); ++i)
        if (kLooks[i].name == name) return Material(i);
    return std::nullopt;
}

}  // namespace castelli

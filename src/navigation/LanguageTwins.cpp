/*
 * Reads the stored language once per refresh, then walks down from its own object, parents before
 * children, switching the twins of each pair opposite ways.
 */
#include "navigation/LanguageTwins.h"

#include <functional>

#include "navigation/Castles.h"
#include "navigation/Progress.h"

namespace castelli {
namespace {

void showPair(GameObject& object, bool italian, const char* it, const char* en) {
    GameObject* a = object.child(it);
    GameObject* b = object.child(en);
    // An object with only one twin, say "TextIT" alone, is left as it is.
    if (!a || !b) return;
    a->setActive(italian);
    b->setActive(!italian);
}

}  // namespace

void LanguageTwins::refresh() {
    const bool italian = progress::italian();
    // A named `std::function` captured by reference, so that the lambda can call itself.
    std::function<void(GameObject&)> walk = [&](GameObject& object) {
        showPair(object, italian, "TextIT", "TextEN");
        showPair(object, italian, "ImageIT", "ImageEN");
        for (GameObject* child : object.children()) walk(*child);
    };
    walk(gameObject());
}

CASTELLI_REGISTER_COMPONENT(LanguageTwins,
                            [](auto& ops) { ops.add("refresh", &LanguageTwins::refresh); });

}  // namespace castelli

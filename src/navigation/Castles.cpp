/*
 * Looks castles up by one of three spellings, through one shared linear search of kCastles.
 */
#include "navigation/Castles.h"

namespace castelli {
namespace {

// The member pointer selects the column: castleByPagesKey("morra") compares pagesKey only and
// stops at the third entry.
template <typename Field>
const Castle* findBy(Field field, std::string_view value) {
    for (const Castle& castle : kCastles) {
        if (castle.*field == value) return &castle;
    }
    return nullptr;
}

}  // namespace

const Castle* castleBySceneName(std::string_view name) {
    return findBy(&Castle::sceneName, name);
}
const Castle* castleByBankTag(std::string_view tag) {
    return findBy(&Castle::bankTag, tag);
}
const Castle* castleByPagesKey(std::string_view key) {
    return findBy(&Castle::pagesKey, key);
}

}  // namespace castelli

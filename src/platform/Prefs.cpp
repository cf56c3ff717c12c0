#include "platform/Prefs.h"

#include <limits>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/AtomicFile.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace castelli {
namespace {

using nlohmann::json;

// Reads {"strings": {key: text}, "ints": {key: integer}}; anything else is damage.
bool parseStore(const std::string& text, std::map<std::string, std::string, std::less<>>& strings,
                std::map<std::string, int, std::less<>>& ints, std::string& why) {
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        why = "not JSON";
        return false;
    }
    if (!doc.is_object()) {
        why = "not a JSON object";
        return false;
    }
    for (const auto& [section, value] : doc.items()) {
        if (section != "strings" && section != "ints") continue;  // room for later sections
        if (!value.is_object()) {
            why = "'" + section + "' is not an object";
            return false;
        }
    }
    if (auto it = doc.find("strings"); it != doc.end()) {
        for (const auto& [key, value] : it->items()) {
            if (!value.is_string()) {
                why = "string '" + key + "' has a value of another type";
                return false;
            }
            strings[key] = value.get<std::string>();
        }
    }
    if (auto it = doc.find("ints"); it != doc.end()) {
        for (const auto& [key, value] : it->items()) {
            if (!value.is_number_integer()) {
                why = "integer '" + key + "' has a value of another type";
                return false;
            }
            const auto v = value.get<std::int64_t>();
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
                why = "integer '" + key + "' is out of range";
                return false;
            }
            ints[key] = static_cast<int>(v);
        }
    }
    return true;
}

}  // namespace

Prefs::Prefs(std::filesystem::path path) : path_(std::move(path)) {
    reload();
}

void Prefs::reload() {
    strings_.clear();
    ints_.clear();
    if (path_.empty()) return;
    removeStaleTemporaries(path_);
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec)) return;
    const auto size = std::filesystem::file_size(path_, ec);
    if (ec || size > kMaxFileBytes) {
        logWarning("PREFS", "'" + path_.string() +
                                "' is too big or unreadable; starting with empty preferences");
        return;
    }
    const auto text = readWholeFile(path_);
    if (!text) {
        logWarning("PREFS",
                   "cannot read '" + path_.string() + "'; starting with empty preferences");
        return;
    }
    std::string why;
    std::map<std::string, std::string, std::less<>> strings;
    std::map<std::string, int, std::less<>> ints;
    if (!parseStore(*text, strings, ints, why)) {
        logWarning("PREFS", "'" + path_.string() + "' is damaged (" + why +
                                "); starting with empty preferences");
        return;
    }
    strings_ = std::move(strings);
    ints_ = std::move(ints);
}

std::string Prefs::getString(std::string_view key) const {
    auto it = strings_.find(key);
    return it == strings_.end() ? std::string() : it->second;
}

int Prefs::getInt(std::string_view key) const {
    auto it = ints_.find(key);
    return it == ints_.end() ? 0 : it->second;
}

void Prefs::setString(std::string_view key, std::string_view value) {
    auto it = strings_.find(key);
    if (it != strings_.end() && it->second == value && ints_.find(key) == ints_.end()) return;
    strings_[std::string(key)] = std::string(value);
    // One key holds one kind of value: the last written.
    if (auto i = ints_.find(key); i != ints_.end()) ints_.erase(i);
    save();
}

void Prefs::setInt(std::string_view key, int value) {
    auto it = ints_.find(key);
    if (it != ints_.end() && it->second == value && strings_.find(key) == strings_.end()) return;
    ints_[std::string(key)] = value;
    if (auto s = strings_.find(key); s != strings_.end()) strings_.erase(s);
    save();
}

bool Prefs::hasKey(std::string_view key) const {
    return strings_.find(key) != strings_.end() || ints_.find(key) != ints_.end();
}

void Prefs::deleteKey(std::string_view key) {
    bool changed = false;
    if (auto s = strings_.find(key); s != strings_.end()) {
        strings_.erase(s);
        changed = true;
    }
    if (auto i = ints_.find(key); i != ints_.end()) {
        ints_.erase(i);
        changed = true;
    }
    if (changed) save();
}

void Prefs::deleteAll() {
    strings_.clear();
    ints_.clear();
    save();
}

nlohmann::json Prefs::toJson() const {
    json out = {{"strings", json::object()}, {"ints", json::object()}};
    for (const auto& [k, v] : strings_) out["strings"][k] = v;
    for (const auto& [k, v] : ints_) out["ints"][k] = v;
    return out;
}

void Prefs::save() {
    if (path_.empty()) return;
    // Invalid UTF-8 in a value is written replaced rather than refused.
    const std::string text = toJson().dump(2, ' ', false, json::error_handler_t::replace) + "\n";
    if (!writeFileAtomically(path_, text)) {
        logWarning("PREFS", "preferences not saved; they stay in memory for this run");
    }
}

Prefs& prefs() {
    return engine().prefs();
}

}  // namespace castelli

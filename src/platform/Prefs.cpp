#include "platform/Prefs.h"

#include <algorithm>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/AtomicFile.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace castelli {
namespace {

using nlohmann::json;

// Reads {"strings": {key: text}, "ints": {key: integer}}. A file that is not such an object is
// damaged as a whole (false, with `why`); an entry of the wrong kind or out of range is left
// out, with a line in `dropped`, and the others are kept, so one bad value does not cost the
// player every castle finished.
bool parseStore(const std::string& text, std::map<std::string, std::string, std::less<>>& strings,
                std::map<std::string, int, std::less<>>& ints, std::string& why,
                std::vector<std::string>& dropped) {
    // The last argument turns exceptions off, so bad text comes back as a discarded value to test
    // for.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        why = "not JSON";
        return false;
    }
    if (!doc.is_object()) {
        why = "not a JSON object";
        return false;
    }
    // Both sections are checked before an entry is stored, so the loops below can rely on named
    // entries. A missing section is fine and counts as empty.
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
                dropped.push_back("string '" + key + "' has a value of another type");
                continue;
            }
            strings[key] = value.get<std::string>();
        }
    }
    if (auto it = doc.find("ints"); it != doc.end()) {
        for (const auto& [key, value] : it->items()) {
            // A number written as 3.0 parses as floating point, so it is dropped here too.
            if (!value.is_number_integer()) {
                dropped.push_back("integer '" + key + "' has a value of another type");
                continue;
            }
            // Read at 64 bits so the range can be tested before narrowing: with a 32-bit int,
            // 2147483647 is kept and 2147483648 is dropped.
            const auto v = value.get<std::int64_t>();
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
                dropped.push_back("integer '" + key + "' is out of range");
                continue;
            }
            ints[key] = static_cast<int>(v);
        }
    }
    return true;
}

}  // namespace

#ifndef CASTELLI_ONE_THREAD
// The thread that writes a store's file. The main thread posts the whole store as text; the
// writer takes the newest when it is free, so a burst of changes costs one or two writes.
struct Prefs::Writer {
    explicit Writer(std::filesystem::path file) : path(std::move(file)) { live().add(this); }
    ~Writer() {
        live().remove(this);
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        wake.notify_one();
        thread.join();  // a posted store is written first
    }

    void post(std::string text) {
        {
            std::lock_guard lock(mutex);
            pending = std::move(text);
        }
        wake.notify_one();
    }

    void flush() {
        std::unique_lock lock(mutex);
        idle.wait(lock, [this] { return !pending && !writing; });
    }

    void run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return pending || stop; });
            if (!pending) return;
            const std::string text = std::move(*pending);
            pending.reset();
            writing = true;
            lock.unlock();
            if (!writeFileAtomically(path, text))
                logWarning("PREFS", "preferences not saved; they stay in memory for this run");
            lock.lock();
            writing = false;
            idle.notify_all();
        }
    }

    // Every writer of the process, for flushAllPrefs.
    struct Registry {
        std::mutex mutex;
        std::vector<Writer*> writers;
        void add(Writer* w) {
            std::lock_guard lock(mutex);
            writers.push_back(w);
        }
        void remove(Writer* w) {
            std::lock_guard lock(mutex);
            writers.erase(std::remove(writers.begin(), writers.end(), w), writers.end());
        }
        void flushAll() {
            std::lock_guard lock(mutex);
            for (Writer* w : writers) w->flush();
        }
    };
    static Registry& live() {
        static Registry registry;
        return registry;
    }

    const std::filesystem::path path;
    std::mutex mutex;
    std::condition_variable wake, idle;
    std::optional<std::string> pending;
    bool writing = false;
    bool stop = false;
    std::thread thread{[this] { run(); }};  // last: starts once the rest is made
};

void flushAllPrefs() {
    Prefs::Writer::live().flushAll();
}
#else
struct Prefs::Writer {};

void flushAllPrefs() {}
#endif

Prefs::Prefs() = default;

Prefs::Prefs(std::filesystem::path path) : path_(std::move(path)) {
    reload();
}

Prefs::~Prefs() {
    flush();
}

void Prefs::flush() {
#ifndef CASTELLI_ONE_THREAD
    if (writer_) writer_->flush();
#endif
}

void Prefs::reload() {
    flushAllPrefs();
    strings_.clear();
    ints_.clear();
    if (path_.empty()) return;
    removeStaleTemporaries(path_);
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec)) return;
    // A file that cannot be used is kept aside, so that the first preference written does not
    // destroy what is left of it.
    const auto startEmpty = [this](const std::string& why) {
        const bool kept = moveFileAside(path_, "PREFS");
        logWarning("PREFS", "'" + path_.string() + "' " + why +
                                "; starting with empty preferences" +
                                (kept ? ", the damaged file kept as '" + path_.filename().string() +
                                            std::string(kDamagedSuffix) + "'"
                                      : ""));
    };
    const auto size = std::filesystem::file_size(path_, ec);
    if (ec || size > kMaxFileBytes) return startEmpty("is too big or unreadable");
    const auto text = readWholeFile(path_);
    if (!text) return startEmpty("cannot be read");
    std::string why;
    std::vector<std::string> dropped;
    std::map<std::string, std::string, std::less<>> strings;
    std::map<std::string, int, std::less<>> ints;
    if (!parseStore(*text, strings, ints, why, dropped))
        return startEmpty("is damaged (" + why + ")");
    if (!dropped.empty()) {
        std::string list;
        for (const std::string& d : dropped) list += (list.empty() ? "" : "; ") + d;
        logWarning("PREFS", "'" + path_.string() + "': left out " + list +
                                "; the other preferences are kept");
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
    const Undo undo = keepForUndo(key);
    strings_[std::string(key)] = std::string(value);
    // One key holds one kind of value: the last written.
    if (auto i = ints_.find(key); i != ints_.end()) ints_.erase(i);
    if (!fitsTheFile(key, undo)) return;
    save();
}

void Prefs::setInt(std::string_view key, int value) {
    auto it = ints_.find(key);
    if (it != ints_.end() && it->second == value && strings_.find(key) == strings_.end()) return;
    const Undo undo = keepForUndo(key);
    ints_[std::string(key)] = value;
    if (auto s = strings_.find(key); s != strings_.end()) strings_.erase(s);
    if (!fitsTheFile(key, undo)) return;
    save();
}

Prefs::Undo Prefs::keepForUndo(std::string_view key) const {
    Undo undo;
    if (auto s = strings_.find(key); s != strings_.end()) undo.string = s->second;
    if (auto i = ints_.find(key); i != ints_.end()) undo.integer = i->second;
    return undo;
}

// A store whose file the reader would refuse as too big is not written: the next start would
// throw away every preference with it. The value just set is taken back instead.
bool Prefs::fitsTheFile(std::string_view key, const Undo& undo) {
    if (path_.empty() || fileText().size() <= kMaxFileBytes) return true;
    const std::string name(key);
    strings_.erase(name);
    ints_.erase(name);
    if (undo.string) strings_[name] = *undo.string;
    if (undo.integer) ints_[name] = *undo.integer;
    logWarning("PREFS", "'" + name.substr(0, 40) + (name.size() > 40 ? "..." : "") +
                            "' not stored: the preference file would pass its limit of " +
                            std::to_string(kMaxFileBytes) + " bytes; the old value stays");
    return false;
}

bool Prefs::hasKey(std::string_view key) const {
    return strings_.find(key) != strings_.end() || ints_.find(key) != ints_.end();
}

void Prefs::deleteKey(std::string_view key) {
    bool changed = false;
    // Both maps are searched, since a loaded file can have the key in each; an absent key causes
    // no write.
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
    // The file is not deleted but rewritten with two empty sections.
    save();
}

nlohmann::json Prefs::toJson() const {
    // Both sections are created up front, so an empty map is still written as an empty object.
    json out = {{"strings", json::object()}, {"ints", json::object()}};
    for (const auto& [k, v] : strings_) out["strings"][k] = v;
    for (const auto& [k, v] : ints_) out["ints"][k] = v;
    return out;
}

std::string Prefs::fileText() const {
    // Invalid UTF-8 in a value is written replaced rather than refused.
    return toJson().dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

void Prefs::save() {
    if (path_.empty()) return;
    std::string text = fileText();
#ifndef CASTELLI_ONE_THREAD
    if (!writer_) writer_ = std::make_unique<Writer>(path_);
    writer_->post(std::move(text));
#else
    if (!writeFileAtomically(path_, text))
        logWarning("PREFS", "preferences not saved; they stay in memory for this run");
#endif
}

Prefs& prefs() {
    return engine().prefs();
}

}  // namespace castelli

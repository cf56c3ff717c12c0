// The preference store: strings and integers under string keys, kept across runs.
//
// Reading an absent string gives "" and an absent integer 0. Every change is written through
// to one JSON file with writeFileAtomically, so a crash at any moment leaves the old or the new
// store. The writing is done by a thread of the store's own, so a change never waits for the
// disk: changes made while a write is on its way are coalesced into the next one (the newest
// store wins, one write in flight at most). `flush` waits for the disk; the engine calls it on
// every scene change and when the run ends. Built with CASTELLI_ONE_THREAD (a page of the web
// build has no threads), every change is written at once instead. A damaged or hostile file (not
// JSON, wrong types, too big) reads as an empty store with one warning line, and the game goes on.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace castelli {

class Prefs {
  public:
    /// Name of the preference file in the data directory.
    static constexpr std::string_view kFileName = "preferences.json";
    /// Files larger than this are refused as damaged; a value that would make the file larger
    /// is refused when it is set (one warning, the old value stays).
    static constexpr std::size_t kMaxFileBytes = 1 << 20;

    /// A store kept in memory only.
    Prefs();
    /// A store backed by the file at `path` (read now, written on every change).
    explicit Prefs(std::filesystem::path path);
    /// Flushes.
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    std::string getString(std::string_view key) const;
    /// An absent key (or one holding a string) reads 0.
    int getInt(std::string_view key) const;
    void setString(std::string_view key, std::string_view value);
    void setInt(std::string_view key, int value);
    /// Whether `key` holds a string or an integer.
    bool hasKey(std::string_view key) const;
    /// Removes one key.
    void deleteKey(std::string_view key);
    /// Removes every key.
    void deleteAll();

    /// The whole store as JSON {"strings": {...}, "ints": {...}}.
    nlohmann::json toJson() const;
    /// The file behind the store (empty in memory).
    const std::filesystem::path& path() const { return path_; }
    /// Reads the file again (after another writer changed it); every store of this process
    /// finishes its writes first.
    void reload();
    /// Waits until every change made so far is on disk.
    void flush();

  private:
    struct Writer;
    friend void flushAllPrefs();

    /// What a key held before a change, to take the change back.
    struct Undo {
        std::optional<std::string> string;
        std::optional<int> integer;
    };
    Undo keepForUndo(std::string_view key) const;
    bool fitsTheFile(std::string_view key, const Undo& undo);
    std::string fileText() const;
    void save();

    std::filesystem::path path_;
    std::map<std::string, std::string, std::less<>> strings_;
    std::map<std::string, int, std::less<>> ints_;
    std::unique_ptr<Writer> writer_;  ///< made at the first change
};

/// Waits until every store of the process has its changes on disk (before another reader
/// opens the file, or before the process ends on a signal).
void flushAllPrefs();

/// The engine's preference store.
Prefs& prefs();

}  // namespace castelli

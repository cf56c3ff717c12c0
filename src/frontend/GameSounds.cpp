/*
 * Plays the engine's audio events on the device, matching the clip names the game uses to the
 * names the device knows. play() sends each event through resolveClipName(), which tries ever
 * looser matches and ends at the fallback clip. The device's names and the clips already reported
 * are kept between calls.
 */
#include "frontend/GameSounds.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "frontend/AudioDevice.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace castelli {
namespace {

// Lower case, letters and digits only.
std::string folded(std::string_view name) {
    // The casts are needed because isalnum and tolower are undefined for negative char values,
    // which bytes of non-ASCII text can be.
    std::string out;
    for (const char c : name)
        if (std::isalnum(static_cast<unsigned char>(c)))
            out += char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Names the game's components give to sounds that have a clip under another name.
constexpr std::pair<std::string_view, std::string_view> kAliases[] = {
    {"check", "enigma_check"}, {"enigma", "enigma_check"}, {"correct", "right"},
    {"giusto", "right"},       {"sbagliato", "wrong"},     {"perso", "game_over"},
    {"lose", "game_over"},     {"win", "victory"},         {"vittoria", "victory"},
    {"step", "footstep"},      {"passo", "footstep"},      {"salto", "jump"},
    {"button", "click"},
};

}  // namespace

// Tries the name itself, then its alias, then the name without trailing digits. With "footstep1"
// and "footstep2" known, "footstep7" fails the first two steps, is cut to "footstep" and matches
// as the base of the variants. A name without letters or digits gives an empty string, not the
// fallback.
std::string resolveClipName(std::string_view clip, const std::vector<std::string>& known) {
    const std::string key = folded(clip);
    if (key.empty()) return {};
    const auto findFolded = [&](std::string_view wanted) -> std::string {
        const std::string f = folded(wanted);
        for (const std::string& name : known)
            if (folded(name) == f) return name;
        // The base of numbered variants ("footstep" of "footstep1" ...).
        for (const std::string& name : known) {
            const std::string n = folded(name);
            // What follows the base must be digits only, or "click" would match a clip such as
            // "clicker". The result is the folded base, not an entry of the list.
            if (n.size() > f.size() && n.compare(0, f.size(), f) == 0 &&
                std::all_of(n.begin() + std::ptrdiff_t(f.size()), n.end(),
                            [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
                return f;
        }
        return {};
    };
    if (std::string found = findFolded(clip); !found.empty()) return found;
    // An alias whose target is not known either falls through to the steps below.
    for (const auto& [alias, target] : kAliases)
        if (key == alias)
            if (std::string found = findFolded(target); !found.empty()) return found;
    // A numbered name whose numbers the bank does not have ("footstep7") takes the variants.
    std::string base = key;
    while (!base.empty() && std::isdigit(static_cast<unsigned char>(base.back()))) base.pop_back();
    if (base != key && !base.empty())
        if (std::string found = findFolded(base); !found.empty()) return found;
    return std::string(kFallbackClip);
}

void GameSounds::play(Engine& engine, AudioDevice& device) {
    std::vector<AudioPlayEvent> events = engine.takeAudioEvents();
    if (events.empty() || !device.isOpen()) return;
    // The list is read once and reused; an empty one is asked for again at the next events.
    if (known_.empty()) known_ = device.clipNames();
    for (const AudioPlayEvent& event : events) {
        if (event.stop || event.clip.empty()) continue;
        const std::string name = resolveClipName(event.clip, known_);
        // The insert comes last, so only clips that fell back are remembered, and each spelling is
        // logged once. A clip that is itself the fallback is not reported.
        if (name == kFallbackClip && folded(event.clip) != folded(kFallbackClip) &&
            warned_.insert(event.clip).second)
            logDebug("AUDIO", "no sound for the clip \"" + event.clip + "\"; a click instead");
        device.play(name, std::clamp(event.volume, 0.0f, 1.0f));
    }
}

}  // namespace castelli

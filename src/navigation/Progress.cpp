/*
 * Wraps the preference store in typed reads and writes that go straight through to prefs(), so no
 * value is cached here. The per-castle functions build their key from a prefix and the scene name,
 * except the finished mark, which sits under the bare scene name. Level times pass through
 * formatTime on the way in and parseTime on the way out, so those two must agree on the text form.
 */
#include "navigation/Progress.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "navigation/Castles.h"
#include "platform/Log.h"
#include "platform/Prefs.h"

namespace castelli::progress {

std::string languageCode() {
    return prefs().getString(kLinguaKey);
}

void setLanguageCode(std::string_view code) {
    prefs().setString(kLinguaKey, code);
}

bool italian() {
    return languageCode() == kItalian;
}

bool showsItalian() {
    const std::string code = languageCode();
    return code == kItalian || code.empty();
}

std::string withLanguage(std::string_view base) {
    std::string name(base);
    name += languageCode();
    return name;
}

// With no language stored yet this gives the English text, although showsItalian() is true then.
std::string_view pick(std::string_view italianText, std::string_view englishText) {
    return italian() ? italianText : englishText;
}

std::string castello() {
    return prefs().getString(kCastelloKey);
}

void setCastello(std::string_view sceneName) {
    prefs().setString(kCastelloKey, sceneName);
}

int load() {
    return prefs().getInt(kLoadKey);
}

void setLoad(int value) {
    prefs().setInt(kLoadKey, value);
}

std::string levelOneKey(std::string_view sceneName) {
    return std::string(kLevelOnePrefix) + std::string(sceneName);
}

std::string timeKey(std::string_view sceneName) {
    return std::string(kTimePrefix) + std::string(sceneName);
}

bool levelOneComplete(std::string_view sceneName) {
    return prefs().getString(levelOneKey(sceneName)) == kComplete;
}

void markLevelOneComplete(std::string_view sceneName) {
    prefs().setString(levelOneKey(sceneName), kComplete);
}

bool finished(std::string_view sceneName) {
    return prefs().getString(sceneName) == kFinished;
}

void markFinished(std::string_view sceneName) {
    prefs().setString(sceneName, kFinished);
}

void setLevelTime(std::string_view sceneName, float seconds) {
    prefs().setString(timeKey(sceneName), formatTime(seconds));
}

std::optional<float> levelTime(std::string_view sceneName) {
    const std::string key = timeKey(sceneName);
    const std::string text = prefs().getString(key);
    // An absent time is normal and returns quietly; only text that fails to parse is logged.
    if (text.empty()) return std::nullopt;
    std::optional<float> value = parseTime(text);
    if (!value) logWarning("Progress", "\"" + key + "\" holds \"" + text + "\", not a time");
    return value;
}

std::string formatTime(float seconds) {
    char buffer[32];
    // Seven digits hide the float's binary tail: 12.34f widens to about 12.3400002 and prints as
    // 12.34.
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(seconds));
    std::string text(buffer);
    for (char& c : text) {
        if (c == 'e') c = 'E';
    }
    return text;
}

std::optional<float> parseTime(std::string_view text) {
    if (text.empty()) return std::nullopt;
    float value = 0.0f;
    const char* begin = text.data();
    const char* end = begin + text.size();
    const auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::general);
    // from_chars stops at the first character it cannot use, so ptr != end rejects "12.3s"; it
    // also reads "inf" and "nan", which isfinite turns away.
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace castelli::progress

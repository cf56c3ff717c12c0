// Diagnostic log of the engine and the game.
//
// Two tiers: debug lines are the game's running commentary and stay silent unless the
// program runs with --verbose; warnings say that content (a bank, a save, a preference
// file) was bad and what safe value replaced it, and always reach stderr.
#pragma once

#include <functional>
#include <string_view>

namespace castelli {

enum class LogLevel { Debug, Warning };

/// Receives every line that passes the verbosity filter, already formatted "[SUBSYSTEM] text".
using LogSink = std::function<void(LogLevel level, std::string_view line)>;

/// Writes a diagnostic line; shown only when verbose logging is on.
void logDebug(std::string_view subsystem, std::string_view message);
/// Writes a warning about bad content or a failed step; always shown.
void logWarning(std::string_view subsystem, std::string_view message);

/// Turns debug lines on or off (off by default).
void setLogVerbose(bool verbose);
/// Whether debug lines are shown.
bool logVerbose();

/// Replaces the stderr writer (tests capture lines with it); an empty sink restores stderr.
void setLogSink(LogSink sink);

}  // namespace castelli

// The script language of `castelli run`: lines split into words, words checked into commands.
//
// One command a line; `#` outside quotes starts a comment; words are separated by blanks
// (spaces, tabs; a trailing carriage return and a leading byte-order mark are ignored); a word
// with blanks is written in double quotes, where \" \\ and \n are the only escapes. `""` is an
// empty word. A quote in the middle of an unquoted word, or text glued to a closing quote, is an
// error rather than a guess.
//
// The whole script is checked before anything runs, so a typo on the last line costs no run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace castelli {

/// The words of one script line, or why the line cannot be split.
struct TokenizedLine {
    std::vector<std::string> words;
    std::string error;  ///< empty when the line is well formed

    bool ok() const { return error.empty(); }
};

/// Splits one line (without its line break) into words, dropping a comment.
TokenizedLine tokenizeScriptLine(std::string_view line);

/// Every command the language knows.
enum class ScriptCommandKind {
    Load,
    Press,
    Call,
    Key,
    Axis,
    Tap,
    Drag,
    Touch,
    Answer,
    Wait,
    Frames,
    Pref,
    PrefInt,
    ExpectScene,
    ExpectActive,
    ExpectInactive,
    ExpectMissing,
    ExpectText,
    ExpectInteractable,
    ExpectNotInteractable,
    ExpectPref,
    ExpectPrefInt,
    ExpectCount,
    ExpectState,
    ExpectFile,
    ExpectNoFile,
    Dump,
};

/// One argument as written, with its value when the command wants a number.
struct ScriptArg {
    std::string text;
    double number = 0.0;  ///< the parsed value of a numeric argument, else 0
};

/// One checked command of a script.
struct ScriptCommand {
    int line = 0;  ///< 1-based line number in the script
    ScriptCommandKind kind{};
    std::string name;  ///< as written: "press", "expect text", ...
    std::vector<ScriptArg> args;
};

/// A script error: the line it is on and what is wrong.
struct ScriptError {
    int line = 0;
    std::string message;
};

/// A whole script: its commands in order, or every line that is wrong.
struct ParsedScript {
    std::vector<ScriptCommand> commands;
    std::vector<ScriptError> errors;

    bool ok() const { return errors.empty(); }
};

/// Longest simulated time one `wait` or `drag` may ask for, in seconds (an hour).
inline constexpr double kMaxScriptSeconds = 3600.0;
/// Most frames one `frames` command may ask for (an hour at 60 frames a second).
inline constexpr long kMaxScriptFrames = 216000;

/// Splits and checks a whole script text.
ParsedScript parseScript(std::string_view text);

/// Headless frames a `wait` of `seconds` runs: ceil(seconds * 60), where a product that passes a
/// whole number by less than a millionth of a frame counts as that number, so binary rounding
/// never adds a frame (0.05 s is 3 frames; 0.051 s is 4).
long framesForSeconds(double seconds);

}  // namespace castelli

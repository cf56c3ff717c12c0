/*
 * Turns script text into checked commands in one pass: the text is cut into lines, each line is
 * split into words, and the words are matched against a constant table that gives the command's
 * kind and argument types. A line that fails while being split or checked adds one error and no
 * command, and parsing goes on, so a single pass reports every bad line. The checking helpers
 * return an empty string for success and the reason otherwise.
 */
#include "platform/script/ScriptParser.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <span>

namespace castelli {
namespace {

// The newline is not listed because parseScript has already cut the text there. The carriage
// return is, so a file with CRLF line ends parses like one with plain LF.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// What one argument must look like.
enum class ArgType {
    Text,     // any word
    Number,   // a finite decimal
    Seconds,  // a finite decimal in [0, kMaxScriptSeconds]
    Int,      // a 32-bit integer
    Count,    // an integer in [0, kMaxScriptFrames]
    RightOrWrong,
};

struct CommandSpec {
    std::string_view name;  // "press", or "expect text" for the expect forms
    ScriptCommandKind kind;
    std::vector<ArgType> args;
    std::size_t optional = 0;  // how many of the last args may be left out
};

// Built once on first use and never changed, so findSpec may hand out pointers into it. A command
// is added by a row here, an enum value and a case in ScriptRunner::execute.
const std::vector<CommandSpec>& commandTable() {
    using K = ScriptCommandKind;
    using A = ArgType;
    static const std::vector<CommandSpec> table = {
        {"load", K::Load, {A::Text}},
        {"press", K::Press, {A::Text}},
        {"call", K::Call, {A::Text, A::Text, A::Text, A::Text}, 1},
        {"key", K::Key, {A::Text}},
        {"axis", K::Axis, {A::Text, A::Number}},
        {"tap", K::Tap, {A::Number, A::Number}},
        {"drag", K::Drag, {A::Number, A::Number, A::Number, A::Number, A::Seconds}},
        {"touch", K::Touch, {A::Text}},
        {"answer", K::Answer, {A::RightOrWrong}},
        {"wait", K::Wait, {A::Seconds}},
        {"frames", K::Frames, {A::Count}},
        {"pref", K::Pref, {A::Text, A::Text}},
        {"prefint", K::PrefInt, {A::Text, A::Int}},
        {"dump", K::Dump, {A::Text}, 1},
        {"expect scene", K::ExpectScene, {A::Text}},
        {"expect active", K::ExpectActive, {A::Text}},
        {"expect inactive", K::ExpectInactive, {A::Text}},
        {"expect missing", K::ExpectMissing, {A::Text}},
        {"expect text", K::ExpectText, {A::Text, A::Text}},
        {"expect interactable", K::ExpectInteractable, {A::Text}},
        {"expect not-interactable", K::ExpectNotInteractable, {A::Text}},
        {"expect pref", K::ExpectPref, {A::Text, A::Text}},
        {"expect prefint", K::ExpectPrefInt, {A::Text, A::Int}},
        {"expect count", K::ExpectCount, {A::Text, A::Count}},
        {"expect state", K::ExpectState, {A::Text, A::Text}},
        {"expect file", K::ExpectFile, {A::Text}},
        {"expect no-file", K::ExpectNoFile, {A::Text}},
    };
    return table;
}

// The match is exact and case-sensitive, and the expect forms are found only under their joined
// two-word name.
const CommandSpec* findSpec(std::string_view name) {
    for (const CommandSpec& spec : commandTable()) {
        if (spec.name == name) return &spec;
    }
    return nullptr;
}

// The number must fill the whole text: "12x" stops early, "3.5" read as an integer stops at the
// dot, and from_chars takes neither a leading blank nor a plus sign. A value too large for T fails
// through ec.
template <typename T>
bool parseWhole(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty();
}

// Checks one argument against its type; the message names what was expected.
std::string checkArg(ArgType type, ScriptArg& arg) {
    switch (type) {
        case ArgType::Text:
            return {};
        case ArgType::RightOrWrong:
            if (arg.text == "right" || arg.text == "wrong") return {};
            return "expected right or wrong, found '" + arg.text + "'";
        case ArgType::Int:
        case ArgType::Count: {
            // Read wider than int so that 3000000000 parses and is then refused by the range test;
            // a number too big even for long long already fails in parseWhole.
            long long value = 0;
            if (!parseWhole(arg.text, value) || value < std::numeric_limits<int>::min() ||
                value > std::numeric_limits<int>::max()) {
                return "bad integer '" + arg.text + "'";
            }
            if (type == ArgType::Count && (value < 0 || value > kMaxScriptFrames)) {
                return "count " + arg.text + " is outside 0.." + std::to_string(kMaxScriptFrames);
            }
            // Every 32-bit integer fits a double exactly, so the runner can cast it back without
            // loss.
            arg.number = static_cast<double>(value);
            return {};
        }
        case ArgType::Number:
        case ArgType::Seconds: {
            double value = 0.0;
            // from_chars accepts the words "inf" and "nan" for a double, which is why finiteness
            // is tested separately.
            if (!parseWhole(arg.text, value) || !std::isfinite(value)) {
                return "bad number '" + arg.text + "'";
            }
            if (type == ArgType::Seconds && (value < 0.0 || value > kMaxScriptSeconds)) {
                return "seconds " + arg.text + " are outside 0..3600";
            }
            arg.number = value;
            return {};
        }
    }
    return {};
}

std::string plural(std::size_t n, std::string_view word) {
    return std::to_string(n) + " " + std::string(word) + (n == 1 ? "" : "s");
}

// Turns the words of one line into a command, or gives the reason it is not one.
std::string makeCommand(std::span<const std::string> words, ScriptCommand& command) {
    // Needs at least one word; parseScript skips empty lines before calling.
    std::string name = words[0];
    std::size_t first = 1;
    if (name == "expect") {
        if (words.size() < 2) return "expect needs a form (scene, active, text, pref, ...)";
        name += " " + words[1];
        first = 2;
    }
    const CommandSpec* spec = findSpec(name);
    if (!spec) return "unknown command '" + name + "'";

    // The words of the name do not count as arguments. For "call" the table lists 4 with 1
    // optional, so 3 or 4 pass, and 2 gives "call takes 3 or 4 arguments, found 2".
    const std::size_t given = words.size() - first;
    const std::size_t most = spec->args.size();
    const std::size_t least = most - spec->optional;
    if (given < least || given > most) {
        std::string wanted = least == most
                                 ? plural(most, "argument")
                                 : std::to_string(least) + " or " + plural(most, "argument");
        return name + " takes " + wanted + ", found " + std::to_string(given);
    }
    command.kind = spec->kind;
    command.name = name;
    command.args.clear();
    for (std::size_t i = 0; i < given; ++i) {
        // The text is kept as written for every type; checkArg fills in the number only for
        // numeric ones.
        ScriptArg arg{words[first + i]};
        if (std::string why = checkArg(spec->args[i], arg); !why.empty()) {
            return name + ": " + why;
        }
        command.args.push_back(std::move(arg));
    }
    return {};
}

}  // namespace

TokenizedLine tokenizeScriptLine(std::string_view line) {
    TokenizedLine result;
    std::size_t i = 0;
    while (i < line.size()) {
        if (isBlank(line[i])) {
            ++i;
            continue;
        }
        // A comment may also start right after an unquoted word: the word loop below stops at #,
        // so a#b yields the word a.
        if (line[i] == '#') break;
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c != '\\') {
                    word += c;
                    continue;
                }
                // A backslash as the last character has nothing to escape; leaving the loop with
                // closed still false reports it as an unterminated quote.
                if (i == line.size()) break;
                const char escaped = line[i++];
                if (escaped == '"' || escaped == '\\') {
                    word += escaped;
                } else if (escaped == 'n') {
                    word += '\n';
                } else {
                    result.error = std::string("unknown escape \\") + escaped + " in quotes";
                    return result;
                }
            }
            if (!closed) {
                result.error = "unterminated quote";
                return result;
            }
            if (i < line.size() && !isBlank(line[i]) && line[i] != '#') {
                result.error = "text right after a closing quote";
                return result;
            }
        } else {
            while (i < line.size() && !isBlank(line[i]) && line[i] != '#') {
                if (line[i] == '"') {
                    result.error = "quote inside a word (quote the whole argument)";
                    return result;
                }
                word += line[i++];
            }
        }
        // Pushed even when empty, since only a quoted "" gets here without characters and it must
        // count as an argument.
        result.words.push_back(std::move(word));
    }
    return result;
}

ParsedScript parseScript(std::string_view text) {
    ParsedScript script;
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);  // a byte-order mark some editors write
    int lineNumber = 0;
    std::size_t start = 0;
    // The bound is inclusive so that the last line is handled when no newline follows it. After
    // that line start becomes size + 1, which ends the loop; a final newline just adds one empty
    // line.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        ++lineNumber;
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;

        TokenizedLine tokens = tokenizeScriptLine(line);
        if (!tokens.ok()) {
            script.errors.push_back({lineNumber, std::move(tokens.error)});
            continue;
        }
        if (tokens.words.empty()) continue;
        ScriptCommand command;
        command.line = lineNumber;
        if (std::string why = makeCommand(tokens.words, command); !why.empty()) {
            script.errors.push_back({lineNumber, std::move(why)});
            continue;
        }
        script.commands.push_back(std::move(command));
    }
    return script;
}

long framesForSeconds(double seconds) {
    // The negated test also sends NaN to 0. A positive wait can give 0 too: 1e-9 s is 6e-8 of a
    // frame, less than the margin subtracted below.
    if (!(seconds > 0.0)) return 0;
    return static_cast<long>(std::ceil(seconds * 60.0 - 1e-6));
}

}  // namespace castelli

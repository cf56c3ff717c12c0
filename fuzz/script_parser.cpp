// Fuzz target of the script parser: any text must be split and checked cleanly, every command
// and every error must point at a line of the text, and a refused line always says why.
//
// The seed files in fuzz/corpus/script_parser are small scripts of the project's own.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/script/ScriptParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const castelli::ParsedScript script = castelli::parseScript(text);
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    for (const castelli::ScriptCommand& command : script.commands) {
        if (command.line < 1 || command.line > lines || command.name.empty()) std::abort();
    }
    for (const castelli::ScriptError& error : script.errors) {
        if (error.line < 0 || error.line > lines || error.message.empty()) std::abort();
    }
    return 0;
}

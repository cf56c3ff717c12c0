/*
 * Checks the script language in two layers: single lines cut into words, then whole texts turned
 * into commands with checked arguments. The cases are mostly tables of input and expected result,
 * fed straight to the tokenizer, the parser or the seconds-to-frames conversion, with no engine
 * and no shared state. Line numbers and error texts are compared exactly, so rewording a message
 * in the parser means changing the tables here too.
 */
#include "platform/script/ScriptParser.h"

#include <gtest/gtest.h>

namespace castelli {
namespace {

using Words = std::vector<std::string>;

TEST(ScriptTokenizer, SplitsQuotesEscapesAndComments) {
    struct Case {
        const char* line;
        Words words;
    };
    // An empty pair of quotes still makes a word, which is how a script can expect an empty value,
    // while blank and comment lines give no words. A quote mark opens a quoted argument only at
    // the start of a word, and an apostrophe is plain text.
    const Case cases[] = {
        {"", {}},
        {"   \t  ", {}},
        {"# only a comment", {}},
        {"press Canvas/Button", {"press", "Canvas/Button"}},
        {"  wait\t0.5  # half a second", {"wait", "0.5"}},
        {"press \"Canvas/Panel/Risposta 1\"", {"press", "Canvas/Panel/Risposta 1"}},
        {"expect pref Lingua \"\"", {"expect", "pref", "Lingua", ""}},
        {R"(expect text A "say \"ciao\"")", {"expect", "text", "A", "say \"ciao\""}},
        {R"(x "back\\slash" "two\nlines")", {"x", "back\\slash", "two\nlines"}},
        {"x \"# not a comment\"#but this is", {"x", "# not a comment"}},
        {"pref Castello sant'angelo", {"pref", "Castello", "sant'angelo"}},
        {"load Home\r", {"load", "Home"}},
        {"x a\\b", {"x", "a\\b"}},  // a backslash outside quotes is an ordinary character
    };
    for (const Case& c : cases) {
        TokenizedLine result = tokenizeScriptLine(c.line);
        EXPECT_TRUE(result.ok()) << c.line << ": " << result.error;
        EXPECT_EQ(result.words, c.words) << c.line;
    }
}

TEST(ScriptTokenizer, RefusesMalformedQuotes) {
    struct Case {
        const char* line;
        const char* error;
    };
    // In the second row the backslash takes the last quote mark as text, so nothing closes the
    // argument. The third row is a raw string: the script holds a backslash and a t, not a tab.
    const Case cases[] = {
        {"press \"Canvas/Button", "unterminated quote"},
        {R"(press "ends in escape\")", "unterminated quote"},
        {R"(x "tab\t")", "unknown escape \\t in quotes"},
        {"x \"a\"b", "text right after a closing quote"},
        {"x a\"b\"", "quote inside a word (quote the whole argument)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tokenizeScriptLine(c.line).error, c.error) << c.line;
    }
}

TEST(ScriptParser, ChecksEveryCommandShape) {
    const ParsedScript script = parseScript(
        "# a session\n"
        "load Home\n"
        "\n"
        "call * ParserXML getDomanda\n"
        "call \"Risposta_object\" Risposta LoadNumero 3\n"
        "drag 0 0 1920 1080 0.25\n"
        "answer wrong\n"
        "expect not-interactable \"Canvas/Panel/Button (3)\"\n"
        "expect prefint Load -1\n"
        "dump\n"
        "dump out.json\n");
    // The streamed text is evaluated only when the assertion fails, so errors[0] is not read from
    // an empty list.
    ASSERT_TRUE(script.ok()) << script.errors[0].line << ": " << script.errors[0].message;
    ASSERT_EQ(script.commands.size(), 9u);
    EXPECT_EQ(script.commands[0].line, 2);
    EXPECT_EQ(script.commands[0].kind, ScriptCommandKind::Load);
    // The value after the operation is optional: this call has three arguments, the next one four.
    EXPECT_EQ(script.commands[1].args.size(), 3u);
    EXPECT_EQ(script.commands[2].args[3].text, "3");
    EXPECT_EQ(script.commands[3].kind, ScriptCommandKind::Drag);
    EXPECT_DOUBLE_EQ(script.commands[3].args[2].number, 1920.0);
    EXPECT_DOUBLE_EQ(script.commands[3].args[4].number, 0.25);
    // The form belongs to the command's name, so args[0] is already the object path.
    EXPECT_EQ(script.commands[5].name, "expect not-interactable");
    EXPECT_EQ(script.commands[5].args[0].text, "Canvas/Panel/Button (3)");
    EXPECT_DOUBLE_EQ(script.commands[6].args[1].number, -1.0);
    EXPECT_TRUE(script.commands[7].args.empty());
    EXPECT_EQ(script.commands[8].line, 11);
}

TEST(ScriptParser, ReportsEveryBadLineWithItsNumber) {
    const ParsedScript script = parseScript(
        "load Home\n"              // 1
        "jump 3\n"                 // 2
        "press\n"                  // 3
        "wait soon\n"              // 4
        "frames 1.5\n"             // 5
        "expect\n"                 // 6
        "expect colour A red\n"    // 7
        "press \"Canvas/Button\n"  // 8
        "answer maybe\n"           // 9
        "wait -1\n"                // 10
        "wait 1e9\n"               // 11
        "frames 99999999999\n"     // 12
        "prefint Load 1 2\n"       // 13
        "axis Horizontal nan\n"    // 14
        "call A B\n"               // 15
        "expect scene Home\n");    // 16
    // Messages quote the argument as written, 1e9 and not its expanded value. A count too large
    // for the integer type is a bad integer, not a range error, and nan is refused although common
    // number parsers accept it.
    const std::vector<ScriptError> expected = {
        {2, "unknown command 'jump'"},
        {3, "press takes 1 argument, found 0"},
        {4, "wait: bad number 'soon'"},
        {5, "frames: bad integer '1.5'"},
        {6, "expect needs a form (scene, active, text, pref, ...)"},
        {7, "unknown command 'expect colour'"},
        {8, "unterminated quote"},
        {9, "answer: expected right or wrong, found 'maybe'"},
        {10, "wait: seconds -1 are outside 0..3600"},
        {11, "wait: seconds 1e9 are outside 0..3600"},
        {12, "frames: bad integer '99999999999'"},
        {13, "prefint takes 2 arguments, found 3"},
        {14, "axis: bad number 'nan'"},
        {15, "call takes 3 or 4 arguments, found 2"},
    };
    // Must stop here on a mismatch, because the loop indexes both lists with one counter.
    ASSERT_EQ(script.errors.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(script.errors[i].line, expected[i].line);
        EXPECT_EQ(script.errors[i].message, expected[i].message);
    }
    EXPECT_EQ(script.commands.size(), 2u);  // the two good lines are still parsed
}

TEST(ScriptParser, ReadsFilesFromOtherEditors) {
    // The text starts with a UTF-8 byte order mark. The last hex escape ends at the l of load; a
    // first word starting with a to f would be swallowed by it.
    const ParsedScript script = parseScript("\xEF\xBB\xBFload Home\r\nwait 1\r\n");
    ASSERT_TRUE(script.ok()) << script.errors[0].message;
    ASSERT_EQ(script.commands.size(), 2u);
    EXPECT_EQ(script.commands[0].args[0].text, "Home");
    EXPECT_EQ(script.commands[1].line, 2);
}

TEST(ScriptParser, WaitRoundsUpToWholeFrames) {
    struct Case {
        double seconds;
        long frames;
    };
    // At 60 frames a second 0.051 s is 3.06 frames and becomes 4, while exact multiples such as
    // 0.05 s must stay at 3 despite floating-point error. 3600 s is the longest wait the parser
    // accepts.
    const Case cases[] = {{0.0, 0},   {0.001, 1}, {1.0 / 60.0, 1}, {0.05, 3},
                          {0.051, 4}, {0.1, 6},   {1.0, 60},       {3600.0, 216000}};
    for (const Case& c : cases) EXPECT_EQ(framesForSeconds(c.seconds), c.frames) << c.seconds;
}

}  // namespace
}  // namespace castelli

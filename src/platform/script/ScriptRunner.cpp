/*
 * Runs a parsed script against an engine, one command after another, and sums up the outcome in
 * one of three result codes. Control goes from runScriptFile, which reads the text, through
 * runScriptText, which parses it, to run, which hands each command to execute. A command that
 * cannot be carried out is reported by error and ends the script, while an expectation that does
 * not hold is counted by expect and the script goes on. Key, tap, drag and press only queue input,
 * so a script needs a wait or frames command before it can check their effect.
 */
#include "platform/script/ScriptRunner.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include <nlohmann/json.hpp>

#include "platform/DataDir.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/Rendering.h"
#include "platform/Resources.h"
#include "platform/StateRegistry.h"
#include "platform/Ui.h"
#include "platform/script/ScriptHooks.h"

namespace castelli {
namespace {

using nlohmann::json;

// A value as a script would write it: in double quotes with \" \\ \n escaped.
std::string scriptQuoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        // Unescaped, a quote inside the value would end the word early if the message were copied
        // into a script: say "hi" becomes "say \"hi\"".
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            // Written as two characters, so a label of several lines does not break up the
            // message.
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out + '"';
}

// Walks up the parents and puts each name in front, so a Label in a Panel in a Canvas gives
// Canvas/Panel/Label. Siblings with the same name give the same path.
std::string pathOf(const GameObject& object) {
    std::string path = object.name();
    for (const GameObject* p = object.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

std::string formatNumber(double value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

std::string point(glm::vec2 p) {
    std::string out = "(";
    out += formatNumber(p.x);
    out += ", ";
    out += formatNumber(p.y);
    out += ")";
    return out;
}

// Accepts only a text that is a finite number from its first character to its last. 1.5x fails
// because reading stops before the end, and inf and nan, which from_chars reads, fail the isfinite
// test. value may have been written even when the result is false.
bool parseDouble(std::string_view text, double& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty() && std::isfinite(value);
}

// Decimals of the game's state compare to a thousandth.
constexpr double kStateTolerance = 0.001;

bool jsonNear(const json& a, const json& b) {
    if (a.is_number() && b.is_number()) {
        // Both sides are compared as doubles, so the integer 3 equals 3.0. The extra 1e-9 admits a
        // difference of exactly one thousandth despite binary rounding: 1 and 0.999 differ by
        // 0.0010000000000000009 as doubles.
        return std::fabs(a.get<double>() - b.get<double>()) <= kStateTolerance + 1e-9;
    }
    if (a.is_array() && b.is_array()) {
        // Arrays match item by item in order, and the tolerance applies to each number inside
        // them, however deep.
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!jsonNear(a[i], b[i])) return false;
        }
        return true;
    }
    if (a.is_object() && b.is_object()) {
        // Equal sizes, with each key of a found in b, mean that both have the same keys. Without
        // this test, extra keys in b would go unnoticed.
        if (a.size() != b.size()) return false;
        for (auto it = a.begin(); it != a.end(); ++it) {
            auto other = b.find(it.key());
            if (other == b.end() || !jsonNear(it.value(), *other)) return false;
        }
        return true;
    }
    // Reached by texts, booleans, nulls and pairs of different types, so the number 3 does not
    // match the text "3".
    return a == b;
}

// Whether the state value matches VALUE as written in the script: a number to 0.001, true or
// false, a text exactly, null; a line of one-character texts (the letters line) also as the
// joined word ("CA--"); anything else as JSON.
bool stateMatches(const json& value, const std::string& text) {
    // The type of the state value, not the look of the text, decides how the text is read. For a
    // number, 3 and 3.0 both match 3, and a text that is no number simply does not match.
    if (value.is_number()) {
        double expected = 0.0;
        return parseDouble(text, expected) && jsonNear(value, json(expected));
    }
    if (value.is_boolean()) return text == (value.get<bool>() ? "true" : "false");
    // Compared without JSON quotes, so a script writes the bare text.
    if (value.is_string()) return value.get<std::string>() == text;
    if (value.is_null()) return text == "null";
    if (value.is_array()) {
        std::string joined;
        // Stays true while each item is a text of size one; the first other item ends the attempt,
        // and the text is then tried as JSON.
        bool letters = true;
        for (const json& item : value) {
            if (!item.is_string() || item.get<std::string>().size() != 1) {
                letters = false;
                break;
            }
            joined += item.get<std::string>();
        }
        // An empty array has to be written as [], since an empty word does not match it. A word
        // that differs is not final either: the same line may be written as a JSON array, which is
        // tried next.
        if (letters && !value.empty() && joined == text) return true;
    }
    // With exceptions turned off, a text that is not JSON comes back as a discarded value, so it
    // counts as a mismatch and does not throw out of the run.
    json expected = json::parse(text, nullptr, false);
    return !expected.is_discarded() && jsonNear(value, expected);
}

// The text of the label at an object: a UI label or a 3D text, on it or on its child "Text".
const std::string* labelTextOf(const GameObject& object) {
    // The object itself is tried before its child, so a button whose caption sits on the child can
    // be named by its own path. The pointer returned leads into the component and is good only
    // while that component lives.
    const GameObject* const candidates[] = {&object, object.child("Text")};
    for (const GameObject* o : candidates) {
        if (!o) continue;
        if (const Text* text = o->getComponent<Text>()) return &text->text;
        if (const TextMesh* mesh = o->getComponent<TextMesh>()) return &mesh->text;
    }
    return nullptr;
}

// Worded to follow "found" in the message of expect, as in: expected "Canvas/Play" active, found
// it inactive.
std::string describeObjectState(const GameObject* object) {
    if (!object) return "no object";
    return object->activeInHierarchy() ? "it active" : "it inactive";
}

}  // namespace

ScriptRunner::ScriptRunner(Engine& engine, std::string scriptName, ScriptRunOptions options)
    : engine_(engine), scriptName_(std::move(scriptName)), options_(std::move(options)) {}

std::ostream& ScriptRunner::out() const {
    return options_.out ? *options_.out : std::cout;
}
// Messages about the script go here and state dumps go to out, so a dump can be captured without
// messages mixed into it.
std::ostream& ScriptRunner::err() const {
    return options_.err ? *options_.err : std::cerr;
}

int ScriptRunner::run(const ParsedScript& script) {
    // A script with any wrong line runs no command at all, and each wrong line is listed, so they
    // can be corrected together.
    if (!script.ok()) {
        for (const ScriptError& e : script.errors) {
            err() << scriptName_ << ":" << e.line << ": " << e.message << "\n";
        }
        return kScriptError;
    }
    for (const ScriptCommand& command : script.commands) {
        // Stops at the first command that cannot be carried out, since the later ones would act on
        // a state the script did not intend. This result outranks expectations that failed
        // earlier.
        if (!execute(command)) return kScriptError;
    }
    // failures_ counts over the life of the runner and is not reset here; runScriptText makes a
    // new runner for each script.
    return failures_ == 0 ? kScriptPassed : kScriptFailed;
}

// Returns false in every case, so a caller can write "return error(...)" and the false travels
// through execute to stop run.
bool ScriptRunner::error(const ScriptCommand& command, const std::string& message) {
    err() << scriptName_ << ":" << command.line << ": " << message << "\n";
    return false;
}

// Gives nothing back to the caller, because a failed expectation must not stop the script. A
// message reads like: smoke.txt:12: expected scene "Menu", found scene "Game".
void ScriptRunner::expect(const ScriptCommand& command, bool held, const std::string& expected,
                          const std::string& found) {
    if (held) return;
    ++failures_;
    err() << scriptName_ << ":" << command.line << ": expected " << expected << ", found " << found
          << "\n";
}

// Each frame gets the same fixed length, so a run does not depend on the speed of the machine. The
// afterFrame hook, if set, sees the engine after each frame, and a count of zero runs nothing.
void ScriptRunner::runFrames(long count) {
    for (long i = 0; i < count; ++i) {
        engine_.runFrame(Engine::kHeadlessFrame);
        if (options_.afterFrame) options_.afterFrame(engine_);
    }
}

// Returns false only when the script must stop. The arguments are indexed without a bounds check,
// so a command has to carry the full list its kind needs, as the parser's checks are there to
// ensure.
bool ScriptRunner::execute(const ScriptCommand& command) {
    using K = ScriptCommandKind;
    const auto& args = command.args;
    auto text = [&](std::size_t i) -> const std::string& { return args[i].text; };
    auto number = [&](std::size_t i) { return args[i].number; };
    Input& input = engine_.input();

    switch (command.kind) {
        case K::Load:
            return runLoad(command);
        case K::Press:
            return runPress(command);
        case K::Call:
            return runCall(command);
        case K::Key: {
            const std::optional<Key> key = keyFromName(text(0));
            if (!key) return error(command, "key: unknown key " + scriptQuoted(text(0)));
            input.queueKeyPress(*key);
            return true;
        }
        case K::Axis:
            input.holdAxis(text(0), static_cast<float>(number(1)));
            return true;
        case K::Tap: {
            const glm::vec2 canvas(static_cast<float>(number(0)), static_cast<float>(number(1)));
            // The script gives canvas coordinates, while input works in screen coordinates, so the
            // point is converted when the command runs.
            input.queueTap(engine_.ui().canvasToScreen(canvas), nextFinger_);
            // Tap and drag draw on the same counter, so a tap queued while a drag is still under
            // way gets a finger of its own. After 99 comes 0 again.
            nextFinger_ = (nextFinger_ + 1) % 100;
            return true;
        }
        case K::Drag:
            return runDrag(command);
        case K::Touch: {
            const TouchHandler& handler = touchHandler();
            if (!handler) return error(command, "touch: the player's body is not built yet");
            // An empty answer means done; any other text is the reason and ends the script. The
            // trigger's enter is reported at the next physics step, so a frame has to run before
            // an expectation can see its effect.
            if (std::string why = handler(text(0)); !why.empty()) {
                return error(command, "touch: " + why);
            }
            return true;
        }
        case K::Answer: {
            const AnswerHandler& handler = answerHandler();
            if (!handler) return error(command, "answer: the quiz answers are not built yet");
            // Only the word right gives true; any other word asks for a wrong answer.
            if (std::string why = handler(text(0) == "right"); !why.empty()) {
                return error(command, "answer: " + why);
            }
            return true;
        }
        case K::Wait:
            // Runs its frames before returning, so 1.5 seconds means 90 frames are done when the
            // next command starts.
            runFrames(framesForSeconds(number(0)));
            return true;
        case K::Frames:
            runFrames(static_cast<long>(number(0)));
            return true;
        case K::Pref:
            engine_.prefs().setString(text(0), text(1));
            return true;
        case K::PrefInt:
            engine_.prefs().setInt(text(0), static_cast<int>(number(1)));
            return true;
        case K::Dump:
            return runDump(command);

        // An expectation returns true even when it does not hold, so one run can report several
        // failures. It returns an error only when the question itself makes no sense, such as an
        // unknown state name.
        case K::ExpectScene: {
            const std::string& scene = engine_.activeSceneName();
            expect(command, scene == text(0), "scene " + scriptQuoted(text(0)),
                   "scene " + scriptQuoted(scene));
            return true;
        }
        case K::ExpectActive: {
            const GameObject* object = engine_.find(text(0));
            expect(command, object && object->activeInHierarchy(),
                   scriptQuoted(text(0)) + " active", describeObjectState(object));
            return true;
        }
        case K::ExpectInactive: {
            const GameObject* object = engine_.find(text(0));
            // The object has to exist: a missing one fails this check as well as the one for
            // active, so a mistyped path cannot pass.
            expect(command, object && !object->activeInHierarchy(),
                   scriptQuoted(text(0)) + " inactive", describeObjectState(object));
            return true;
        }
        case K::ExpectMissing: {
            const GameObject* object = engine_.find(text(0));
            // Any object found fails this check, active or not.
            expect(command, object == nullptr, scriptQuoted(text(0)) + " missing",
                   describeObjectState(object));
            return true;
        }
        case K::ExpectText: {
            const GameObject* object = engine_.find(text(0));
            const std::string* label = object ? labelTextOf(*object) : nullptr;
            // Tells a wrong path from an object without a label and from a label with another
            // text, which call for different corrections in the script.
            const std::string found = !object  ? "no object"
                                      : !label ? "no label"
                                               : "text " + scriptQuoted(*label);
            expect(command, label && *label == text(1),
                   "text " + scriptQuoted(text(1)) + " at " + scriptQuoted(text(0)), found);
            return true;
        }
        case K::ExpectInteractable:
        case K::ExpectNotInteractable: {
            const bool wanted = command.kind == K::ExpectInteractable;
            const GameObject* object = engine_.find(text(0));
            const Button* button = object ? object->getComponent<Button>() : nullptr;
            const std::string found = !object                ? "no object"
                                      : !button              ? "no button"
                                      : button->interactable ? "it interactable"
                                                             : "it not interactable";
            // A missing object or button fails both forms of the command, so "not interactable"
            // holds only for a button that is there.
            expect(command, button && button->interactable == wanted,
                   scriptQuoted(text(0)) + (wanted ? " interactable" : " not interactable"), found);
            return true;
        }
        case K::ExpectPref: {
            const std::string value = engine_.prefs().getString(text(0));
            expect(command, value == text(1),
                   "pref " + scriptQuoted(text(0)) + " " + scriptQuoted(text(1)),
                   scriptQuoted(value));
            return true;
        }
        case K::ExpectPrefInt: {
            const int value = engine_.prefs().getInt(text(0));
            expect(command, value == static_cast<int>(number(1)),
                   "prefint " + scriptQuoted(text(0)) + " " + text(1), std::to_string(value));
            return true;
        }
        case K::ExpectCount: {
            const std::size_t count = engine_.findAllByName(text(0), true).size();
            expect(command, count == static_cast<std::size_t>(number(1)),
                   text(1) + " objects named " + scriptQuoted(text(0)), std::to_string(count));
            return true;
        }
        case K::ExpectState:
            return runExpectState(command);
        case K::ExpectFile:
        case K::ExpectNoFile: {
            // A name outside the data directory is a mistake in the script and ends it. Treated as
            // a mere absent file, it would let the "no file" form pass without having checked
            // anything.
            if (!isSafeFileName(text(0))) {
                return error(command, command.name + ": " + scriptQuoted(text(0)) +
                                          " is not a plain file name in the data directory");
            }
            // Has to come before the existence test, so that preferences set earlier in the script
            // have reached their file.
            engine_.prefs().flush();  // the preference file included
            const bool wanted = command.kind == K::ExpectFile;
            const bool exists = dataFileExists(text(0));
            expect(
                command, exists == wanted,
                (wanted ? "file " : "no file ") + scriptQuoted(text(0)) + " in the data directory",
                exists ? "it there" : "no such file");
            return true;
        }
    }
    // Reached only by a kind without a case. The switch has no default on purpose of type
    // checking: compilers that warn about unhandled enum values can then point out a newly added
    // command.
    return error(command, "unhandled command " + command.name);
}

bool ScriptRunner::runLoad(const ScriptCommand& command) {
    const std::string& target = command.args[0].text;
    int index = -1;
    const char* end = target.data() + target.size();
    auto [ptr, ec] = std::from_chars(target.data(), end, index);
    // Only a word that is a number to its last character counts as a build index: 3 is an index,
    // while 3rd and Level3 are names. A number too large for an int is looked up as a name too.
    const bool byIndex = ec == std::errc() && ptr == end && !target.empty();
    const SceneEntry* entry = byIndex ? engine_.scenes().at(index) : engine_.scenes().find(target);
    if (!entry) {
        return error(command, byIndex ? "load: no scene at build index " + target
                                      : "load: no scene named " + scriptQuoted(target));
    }
    // Both ways of choosing a scene end in a load by name. A failed load ends the script, since
    // the following commands would meet the wrong scene.
    if (!engine_.loadSceneNow(entry->name)) {
        return error(command, "load: scene " + scriptQuoted(entry->name) + " could not be loaded");
    }
    return true;
}

// Puts the button through the tests a real finger would meet, in order: it exists, it can be
// pressed, its centre is on the screen and nothing covers it there. Only then is the press queued,
// and each failed test has its own message.
bool ScriptRunner::runPress(const ScriptCommand& command) {
    const std::string& path = command.args[0].text;
    GameObject* object = engine_.find(path);
    if (!object) return error(command, "press: no object at " + scriptQuoted(path));
    if (std::string why = whyNotPressable(*object); !why.empty()) {
        return error(command, "press: " + scriptQuoted(path) + ": " + why);
    }
    // A finger aims at the centre; it must land on the screen and reach this button.
    const glm::vec2 centre = uiRect(*object).center();
    // The test is made in canvas coordinates, against the reference canvas that starts at (0, 0),
    // so it does not depend on the window size.
    if (!Rect{glm::vec2(0.0f), kReferenceCanvasSize}.contains(centre)) {
        return error(command, "press: " + scriptQuoted(path) +
                                  " lies off the screen, its centre at " + point(centre));
    }
    // The button found at the centre must be this very component; another button lying on top
    // fails the test just as a plain panel does. The second lookup serves only to name what is in
    // the way.
    if (engine_.ui().buttonAt(centre) != object->getComponent<Button>()) {
        const GameObject* above = engine_.ui().raycast(centre);
        return error(command, "press: " + scriptQuoted(path) + " is covered at " + point(centre) +
                                  (above ? " by " + scriptQuoted(pathOf(*above)) : std::string()));
    }
    engine_.input().queueButtonPress(object->ref());
    return true;
}

// Resolves the class, then the operation, then the component, and last the argument, so the
// message names the first part that is wrong. The operation runs at once, without waiting for a
// frame.
bool ScriptRunner::runCall(const ScriptCommand& command) {
    const std::string& path = command.args[0].text;
    const std::string& className = command.args[1].text;
    const std::string& operationName = command.args[2].text;
    const ComponentClass* cls = ComponentRegistry::shared().find(className);
    if (!cls) return error(command, "call: unknown component " + scriptQuoted(className));
    const Operation* operation = cls->findOperation(operationName);
    if (!operation) {
        return error(command,
                     "call: " + className + " has no operation " + scriptQuoted(operationName));
    }

    Component* component = nullptr;
    // A star stands for whichever object the engine finds carrying the component, which spares the
    // script a path.
    if (path == "*") {
        component = engine_.findComponentByClass(className);
        if (!component) return error(command, "call: no active object carries " + className);
    } else {
        GameObject* object = engine_.find(path);
        if (!object) return error(command, "call: no object at " + scriptQuoted(path));
        component = object->getComponent(className);
        if (!component)
            return error(command, "call: " + scriptQuoted(path) + " carries no " + className);
    }

    OpArg arg;
    if (command.args.size() == 4) {
        // Refused here, so that a surplus argument in the script is reported and not silently
        // dropped.
        if (!operation->takesArgument) {
            return error(command,
                         "call: " + className + "." + operationName + " takes no argument");
        }
        // Passed as text: the operation converts it to the integer or decimal it takes.
        arg = command.args[3].text;
    }
    // False means that the operation did not accept the argument, or the lack of one; arg stays
    // empty when the script gives none.
    if (!operation->call(*component, arg)) {
        return error(command, "call: " + className + "." + operationName + " cannot take " +
                                  (command.args.size() == 4 ? scriptQuoted(command.args[3].text)
                                                            : std::string("no argument")));
    }
    return true;
}

// Queues the whole gesture at once and returns without running a frame. For 0.1 seconds there are
// 6 moves: the finger goes down at delay 0, moves at delays 1 to 6 and lifts at delay 7, so the
// script must run 8 frames to see the end.
bool ScriptRunner::runDrag(const ScriptCommand& command) {
    const auto& a = command.args;
    const UiEventSystem& ui = engine_.ui();
    const glm::vec2 from =
        ui.canvasToScreen({static_cast<float>(a[0].number), static_cast<float>(a[1].number)});
    const glm::vec2 to =
        ui.canvasToScreen({static_cast<float>(a[2].number), static_cast<float>(a[3].number)});
    // Down next frame, one move a frame along the line for SECONDS, lifted the frame after.
    const int moves = static_cast<int>(std::max(1L, framesForSeconds(a[4].number)));
    // Kept in a local before the counter advances, because all events of one drag must carry the
    // same finger.
    const int finger = nextFinger_;
    nextFinger_ = (nextFinger_ + 1) % 100;
    Input& input = engine_.input();
    input.queue(TouchEvent{finger, TouchPhase::Began, from}, 0);
    // Starts at 1, as the press already covers the starting point; the last move has t = 1 and
    // reaches the target. A drag of zero seconds still gets one move, so it does not turn into a
    // tap at the start.
    for (int k = 1; k <= moves; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(moves);
        input.queue(TouchEvent{finger, TouchPhase::Moved, from + (to - from) * t}, k);
    }
    input.queue(TouchEvent{finger, TouchPhase::Ended, to}, moves + 1);
    return true;
}

bool ScriptRunner::runDump(const ScriptCommand& command) {
    const std::string text = dumpState(engine_).dump(2) + "\n";
    if (command.args.empty()) {
        out() << text << std::flush;
        return true;
    }
    const std::string& file = command.args[0].text;
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream << text;
    // Closed before the stream is tested, because buffered text may fail to reach the disk only at
    // this point. A file that could not be opened is caught by the same test.
    stream.close();
    if (!stream) return error(command, "dump: cannot write " + scriptQuoted(file));
    return true;
}

bool ScriptRunner::runExpectState(const ScriptCommand& command) {
    const std::string& name = command.args[0].text;
    const std::string& wanted = command.args[1].text;
    const StateRegistry& states = StateRegistry::shared();
    // A name that is not registered is a typing mistake and ends the script. A registered name
    // without a value at the moment is only a failed expectation.
    if (!states.contains(name)) {
        return error(command, "expect state: no state value is named " + scriptQuoted(name));
    }
    const std::optional<json> value = states.read(name);
    // The found value is printed as JSON, so a text appears in quotes and can be told from a
    // number.
    expect(command, value && stateMatches(*value, wanted), name + " " + wanted,
           value ? value->dump() : "no value (no component carries it now)");
    return true;
}

int runScriptText(std::string_view text, std::string_view scriptName, Engine& engine,
                  const ScriptRunOptions& options) {
    ScriptRunner runner(engine, std::string(scriptName), options);
    // A parse failure needs no test here, since run reports it under the script's name.
    return runner.run(parseScript(text));
}

int runScriptFile(const std::filesystem::path& path, Engine& engine,
                  const ScriptRunOptions& options) {
    const LimitedRead read = readFileWithLimit(path, kMaxScriptBytes);
    // No text means that the read failed or broke the size limit; problem completes the sentence
    // begun with "it".
    if (!read.text) {
        (options.err ? *options.err : std::cerr)
            << path.string() << ": cannot read the script: it " << read.problem << "\n";
        return kScriptError;
    }
    // The path serves as the script's name, so messages start with the file and line.
    return runScriptText(*read.text, path.string(), engine, options);
}

ScratchDataDir::ScratchDataDir() {
    std::error_code ec;
    std::string pattern =
        (std::filesystem::temp_directory_path(ec) / "castelli-run-XXXXXX").string();
    // On an error temp_directory_path gives an empty path, which would place the directory under
    // the current one.
    if (ec) pattern = "/tmp/castelli-run-XXXXXX";
    // mkdtemp replaces the six X characters inside pattern itself, so it needs a writable buffer.
    // On failure it returns null and path_ stays empty.
    if (char* made = mkdtemp(pattern.data())) path_ = made;
}

ScratchDataDir::~ScratchDataDir() {
    // An empty path_ means no directory was made, so there is nothing to remove.
    if (path_.empty()) return;
    std::error_code ec;
    // The overload with an error code reports a failed removal without a filesystem exception,
    // which must not leave a destructor.
    std::filesystem::remove_all(path_, ec);
}

}  // namespace castelli

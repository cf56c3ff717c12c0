// The script runner on a small scene of its own: what each command checks before it acts, and
// how failures and errors are reported.
#include "platform/script/ScriptRunner.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/DataDir.h"
#include "platform/Engine.h"
#include "platform/StateRegistry.h"
#include "platform/Ui.h"
#include "platform/script/ScriptHooks.h"

namespace castelli {
namespace {

// A counter that makes calls visible: Segna adds one and Imposta overwrites, so the value of segni
// tells which operations ran and in what order.
class ProvaRunner : public ComponentOf<ProvaRunner> {
  public:
    int segni = 0;
    void Segna() { ++segni; }
    void Imposta(int value) { segni = value; }
};
// Scripts reach the operations by these texts, so a renamed method keeps working as long as the
// text stays.
CASTELLI_REGISTER_COMPONENT(ProvaRunner, [](auto& ops) {
    ops.add("Segna", &ProvaRunner::Segna).add("Imposta", &ProvaRunner::Imposta);
});

CASTELLI_REGISTER_STATE("ProvaRunner.decimale", [] { return nlohmann::json(0.1f); });
CASTELLI_REGISTER_STATE("ProvaRunner.vero", [] { return nlohmann::json(true); });
CASTELLI_REGISTER_STATE("ProvaRunner.testo", [] { return nlohmann::json("Complete"); });
CASTELLI_REGISTER_STATE("ProvaRunner.lettere", [] { return nlohmann::json::array({"C", "A"}); });
CASTELLI_REGISTER_STATE("ProvaRunner.insieme", [] { return nlohmann::json::array({3, 7}); });
// Unlike the constants above, this value is read from a component, so it exists only while a scene
// holding a ProvaRunner is loaded.
CASTELLI_REGISTER_FIELD(ProvaRunner, "ProvaRunner.segni", "Oggetto",
                        [](const ProvaRunner& c) { return nlohmann::json(c.segni); });

// Makes a 200 by 100 button placed from the middle of its parent; pressing it runs Segna on the
// target. The object is returned so that the caller can alter it further.
GameObject& addButton(Scene& scene, std::string name, GameObject& parent, glm::vec2 position,
                      GameObject& target) {
    GameObject& object = scene.createObject(std::move(name), &parent);
    object.addComponent<RectTransform>().place({0.5f, 0.5f}, position, {200, 100});
    object.addComponent<Button>().bind(target, "ProvaRunner", "Segna");
    return object;
}

// Gives each reason for refusing a press its own button: Spento is not interactable, Lontano lies
// 3000 to the right of the centre, Sotto is covered and Dentro has an inactive parent. Only
// Pulsante can be pressed.
void buildScene(Scene& scene) {
    GameObject& target = scene.createObject("Oggetto");
    target.addComponent<ProvaRunner>();
    GameObject& canvas = scene.createObject("Canvas");
    canvas.addComponent<Canvas>();
    addButton(scene, "Pulsante", canvas, {0, 0}, target);
    addButton(scene, "Spento", canvas, {0, 200}, target).getComponent<Button>()->interactable =
        false;
    addButton(scene, "Lontano", canvas, {3000, 0}, target);
    addButton(scene, "Sotto", canvas, {0, -200}, target);
    // Created after Sotto so that it lies on top. It shares that button's centre and is twice as
    // wide and high, so it hides it completely, and its Image is enough to block the press.
    GameObject& cover = scene.createObject("Sopra", &canvas);
    cover.addComponent<RectTransform>().place({0.5f, 0.5f}, {0, -200}, {400, 200});
    cover.addComponent<Image>();
    GameObject& hidden = scene.createObject("Nascosto", &canvas);
    addButton(scene, "Dentro", hidden, {0, 400}, target);
    // Only the parent is switched off. Dentro is refused through it, which shows that the check
    // looks further than the object's own flag.
    hidden.setActive(false);
}

// Each test gets a fresh engine and scratch folder, but the data directory and the two handlers
// live outside the fixture, so they are set up in the constructor and put back in the destructor.
class ScriptRunnerTest : public ::testing::Test {
  protected:
    ScriptRunnerTest() : engine_(config()) {
        setDataDir(dataDir_.path());
        engine_.scenes().add("Prova", 0, buildScene);
        engine_.scenes().add("Vuota", 1, [](Scene&) {});
        // Save before clearing: the destructor needs the old handlers, and the tests need to start
        // with none.
        savedTouch_ = touchHandler();
        savedAnswer_ = answerHandler();
        setTouchHandler({});
        setAnswerHandler({});
    }
    ~ScriptRunnerTest() override {
        setTouchHandler(savedTouch_);
        setAnswerHandler(savedAnswer_);
        // Runs before the members are destroyed, so the data directory setting no longer names the
        // scratch folder when dataDir_ removes it.
        setDataDir({});
    }
    static EngineConfig config() {
        EngineConfig c;
        // Leaves just the two scenes added by the constructor, at build indices 0 and 1, so index
        // 2 is certain to be missing.
        c.useRegisteredScenes = false;
        c.persistentPrefs = false;
        return c;
    }

    // Runs `text` as "t.cst"; the exit code, with everything printed in output_.
    int run(const std::string& text) {
        std::ostringstream out;
        std::ostringstream err;
        const int code = runScriptText(text, "t.cst", engine_, {&out, &err, {}});
        // Error text goes first, whatever the order of printing, so tests can look for a message
        // at the start of output_.
        output_ = err.str() + out.str();
        return code;
    }
    // Needs a run that has loaded Prova, since neither lookup is checked for null. Fetch it again
    // after another load instead of keeping the reference.
    ProvaRunner& target() { return *engine_.find("Oggetto")->getComponent<ProvaRunner>(); }

    ScratchDataDir dataDir_;
    Engine engine_;
    std::string output_;
    TouchHandler savedTouch_;
    AnswerHandler savedAnswer_;
};

TEST_F(ScriptRunnerTest, HelloScript) {
    // The smallest useful script: load a scene, press a button, let a frame run, check.
    EXPECT_EQ(run("load Prova\n"
                  "press Canvas/Pulsante\n"
                  "frames 1\n"
                  "expect state ProvaRunner.segni 1\n"),
              kScriptPassed)
        << output_;
    // A passing script is silent on both streams.
    EXPECT_EQ(output_, "");
}

TEST_F(ScriptRunnerTest, PressChecksWhatAFingerWouldMeet) {
    struct Case {
        const char* path;
        const char* message;
    };
    const Case cases[] = {
        {"Canvas/Niente", "t.cst:2: press: no object at \"Canvas/Niente\""},
        {"Canvas/Nascosto/Dentro", "t.cst:2: press: \"Canvas/Nascosto/Dentro\": it is not active"},
        {"Canvas/Spento", "t.cst:2: press: \"Canvas/Spento\": it is not interactable"},
        {"Oggetto", "t.cst:2: press: \"Oggetto\": it has no button"},
        {"Canvas/Lontano", "t.cst:2: press: \"Canvas/Lontano\" lies off the screen"},
        {"Canvas/Sotto",
         "t.cst:2: press: \"Canvas/Sotto\" is covered at (960, 340) by \"Canvas/Sopra\""},
    };
    for (const Case& c : cases) {
        // The last line would fail if it were reached, since no scene is called Altro; its absence
        // from the output shows that the run stopped at the press.
        EXPECT_EQ(run(std::string("load Prova\npress \"") + c.path + "\"\nexpect scene Altro\n"),
                  kScriptError)
            << c.path;
        // Searching backwards from position 0 can match only there, so this is a test for a
        // prefix.
        EXPECT_EQ(output_.rfind(c.message, 0), 0u) << c.path << ": " << output_;
        EXPECT_EQ(output_.find(":3:"), std::string::npos) << "the run stops at the error";
    }
    EXPECT_EQ(target().segni, 0);
}

TEST_F(ScriptRunnerTest, LoadByNameOrBuildIndex) {
    EXPECT_EQ(run("load 1\nexpect scene Vuota\nload 0\nexpect scene Prova\nload Vuota\n"
                  "expect scene Vuota\n"),
              kScriptPassed)
        << output_;
    // A missing scene is an error in the script, not a failed expectation, hence the different
    // exit code.
    EXPECT_EQ(run("load 2\n"), kScriptError);
    EXPECT_EQ(output_, "t.cst:1: load: no scene at build index 2\n");
    EXPECT_EQ(run("load Nessuna\n"), kScriptError);
    EXPECT_EQ(output_, "t.cst:1: load: no scene named \"Nessuna\"\n");
}

TEST_F(ScriptRunnerTest, CallFindsItsTargetOrSaysWhyNot) {
    // The star finds the component without an object path. Setting 41 and then adding one gives 42
    // only if both calls reach the same component in this order.
    ASSERT_EQ(run("load Prova\ncall * ProvaRunner Imposta 41\ncall Oggetto ProvaRunner Segna\n"),
              kScriptPassed)
        << output_;
    EXPECT_EQ(target().segni, 42);

    struct Case {
        const char* line;
        const char* message;
    };
    // The rows separate what can be missing: component type, operation, object, or the component
    // on an existing object. The argument must also fit the operation: Segna refuses any, and
    // Imposta refuses text that is not a number.
    const Case cases[] = {
        {"call Oggetto Nessuno Segna", "call: unknown component \"Nessuno\""},
        {"call Oggetto ProvaRunner Vola", "call: ProvaRunner has no operation \"Vola\""},
        {"call Canvas ProvaRunner Segna", "call: \"Canvas\" carries no ProvaRunner"},
        {"call Manca ProvaRunner Segna", "call: no object at \"Manca\""},
        {"call Oggetto ProvaRunner Segna 3", "call: ProvaRunner.Segna takes no argument"},
        {"call Oggetto ProvaRunner Imposta tre", "call: ProvaRunner.Imposta cannot take \"tre\""},
        {"call * Canvas Segna", "call: Canvas has no operation \"Segna\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(std::string("load Prova\n") + c.line + "\n"), kScriptError) << c.line;
        EXPECT_EQ(output_.find(std::string("t.cst:2: ") + c.message), 0u)
            << c.line << ": " << output_;
    }
}

TEST_F(ScriptRunnerTest, TouchAndAnswerNeedTheirHandlers) {
    // The fixture removed both handlers, so these commands have nothing to call and must say so.
    EXPECT_EQ(run("touch Leggio\n"), kScriptError);
    EXPECT_EQ(output_, "t.cst:1: touch: the player's body is not built yet\n");
    EXPECT_EQ(run("answer right\n"), kScriptError);
    EXPECT_EQ(output_, "t.cst:1: answer: the quiz answers are not built yet\n");

    std::vector<std::string> touched;
    // An empty answer means success; other text becomes the error message after the command's
    // name. The lambda refers to the local list, so no script may run with it once this test has
    // ended.
    setTouchHandler([&](std::string_view target) -> std::string {
        touched.emplace_back(target);
        return target == "Nulla" ? "no active object named Nulla" : "";
    });
    std::vector<bool> answers;
    setAnswerHandler([&](bool right) {
        answers.push_back(right);
        return std::string();
    });
    EXPECT_EQ(run("touch tag:Chiave\nanswer wrong\nanswer right\ntouch Nulla\ntouch Dopo\n"),
              kScriptError);
    EXPECT_EQ(output_, "t.cst:4: touch: no active object named Nulla\n");
    EXPECT_EQ(touched, (std::vector<std::string>{"tag:Chiave", "Nulla"}));
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
}

TEST_F(ScriptRunnerTest, StateValuesCompareAsTheScriptWritesThem) {
    struct Case {
        const char* line;
        bool holds;
    };
    // The tolerance lies between two rows: 0.1009 is off by about 0.0009 and passes, 0.102 is off
    // by about 0.002 and fails. Booleans match only as words, and text is case-sensitive. A list
    // of strings matches either joined, C and A as CA, or as compact JSON; order counts in both.
    const Case cases[] = {
        {"expect state ProvaRunner.decimale 0.1", true},
        {"expect state ProvaRunner.decimale 0.1009", true},
        {"expect state ProvaRunner.decimale 0.102", false},
        {"expect state ProvaRunner.decimale dieci", false},
        {"expect state ProvaRunner.vero true", true},
        {"expect state ProvaRunner.vero 1", false},
        {"expect state ProvaRunner.testo Complete", true},
        {"expect state ProvaRunner.testo complete", false},
        {"expect state ProvaRunner.lettere CA", true},
        {"expect state ProvaRunner.lettere \"[\\\"C\\\",\\\"A\\\"]\"", true},
        {"expect state ProvaRunner.lettere AC", false},
        {"expect state ProvaRunner.insieme [3,7]", true},
        {"expect state ProvaRunner.insieme [7,3]", false},
        {"expect state ProvaRunner.segni 0", false},  // no scene: no component carries it
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(std::string(c.line) + "\n"), c.holds ? kScriptPassed : kScriptFailed)
            << c.line << "\n"
            << output_;
    }
    // Compares just the beginning, because the widened float may print more digits after 0.1.
    EXPECT_EQ(run("expect state ProvaRunner.decimale 0.2\n"), kScriptFailed);
    EXPECT_EQ(output_.rfind("t.cst:1: expected ProvaRunner.decimale 0.2, found 0.1", 0), 0u)
        << output_;
    // An unknown name is an error, while a known field that no component carries, as in the last
    // row above, is only a failed expectation.
    EXPECT_EQ(run("expect state Nessuno.campo 1\n"), kScriptError);
    EXPECT_EQ(output_, "t.cst:1: expect state: no state value is named \"Nessuno.campo\"\n");
}

TEST_F(ScriptRunnerTest, FilesAreLookedUpInTheDataDirectoryOnly) {
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // script looks for it.
    std::ofstream(dataDir_.path() / "salva.dat") << "x";
    EXPECT_EQ(run("expect file salva.dat\nexpect no-file altro.dat\n"), kScriptPassed) << output_;
    EXPECT_EQ(run("expect file altro.dat\n"), kScriptFailed);
    EXPECT_EQ(output_,
              "t.cst:1: expected file \"altro.dat\" in the data directory, found no such file\n");
    // Asked with no-file on purpose: a name that leads out of the directory must be an error, not
    // count as a file that is absent.
    for (const char* name : {"../salva.dat", "sub/salva.dat", ".."}) {
        EXPECT_EQ(run(std::string("expect no-file \"") + name + "\"\n"), kScriptError) << name;
    }
}

TEST_F(ScriptRunnerTest, DumpWritesTheStateAsJson) {
    const std::filesystem::path file = dataDir_.path() / "dump.json";
    // The path is quoted because a temporary folder's name may contain blanks.
    ASSERT_EQ(run("load Prova\ndump \"" + file.string() + "\"\n"), kScriptPassed) << output_;
    std::ifstream in(file);
    // With exceptions turned off, bad JSON gives a discarded value that the next assertion can
    // report.
    const nlohmann::json dump = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(dump.is_discarded());
    // Searches the text, so the test does not depend on where in the dump the object stands.
    EXPECT_NE(dump.dump().find("\"Pulsante\""), std::string::npos);
    EXPECT_NE(dump.dump().find("ProvaRunner.decimale"), std::string::npos);

    EXPECT_EQ(run("dump /nonexistent/dir/dump.json\n"), kScriptError);
    EXPECT_EQ(output_, "t.cst:1: dump: cannot write \"/nonexistent/dir/dump.json\"\n");
}

// The inner braces end the folder's life before the last check. The path is copied out first, and
// the file written inside shows that a folder with contents is removed too.
TEST(ScratchDataDir, IsEmptyAndGoesAwayWithItsFiles) {
    std::filesystem::path kept;
    {
        ScratchDataDir dir;
        kept = dir.path();
        ASSERT_TRUE(std::filesystem::is_directory(kept));
        EXPECT_TRUE(std::filesystem::is_empty(kept));
        std::ofstream(kept / "preferences.json") << "{}";
    }
    EXPECT_FALSE(std::filesystem::exists(kept));
}

}  // namespace
}  // namespace castelli

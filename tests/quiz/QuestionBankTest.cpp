#include "quiz/QuestionBank.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/Log.h"
#include "platform/Resources.h"

namespace castelli {
namespace {

using ::testing::HasSubstr;

/// A question with its answers in order; each answer is (text, marked right).
Questions question(std::string text, std::vector<std::pair<std::string, bool>> answers) {
    // Both fields are filled because whole records are compared: risposte keeps the order of the
    // answers, correct tells for each text whether it is right. An answer {"No", false} thus adds
    // "No" to the list and a false entry under "No".
    Questions q;
    q.domanda = std::move(text);
    for (auto& [answer, right] : answers) {
        q.risposte.push_back(answer);
        // Keyed by the answer's text, so the answers of one expected question must differ from
        // each other.
        q.correct[answer] = right;
    }
    return q;
}

/// One castle with one "domande" section holding `questions` (raw XML of the questions).
std::string bank(const std::string& questions) {
    // The castle is fixed, so a read of this bank finds its section only under the tag "bisaccia".
    return "<banca><bisaccia><domande>" + questions + "</domande></bisaccia></banca>";
}

// Builds a question with a single answer, marked right. Both texts go into the XML as they are, so
// markup or a bare "&" in them would be parsed and not read as text.
std::string simpleQuestion(const std::string& text, const std::string& answer = "a") {
    return "<q><t>" + text + "</t><l><r name=\"vera\">" + answer + "</r></l></q>";
}

// One rule of the format: the XML, always read for the castle "bisaccia", and what must come out
// of it.
struct QuestionCase {
    const char* rule;
    std::string xml;
    BankStatus status;
    // Empty both for a section without questions and for a castle without a section; only the
    // status tells the two apart.
    std::vector<Questions> records;
};

// A later section replaces an earlier one and is not added to it: the first case holds "first",
// "other" and then "second", and only "second" is left. What counts is the order in the document,
// not the depth of the castle element, and even an empty last section wins. The section itself
// must be a direct child of its castle.
TEST(QuestionBank, QuestionsFollowEveryRuleOfTheFormat) {
    // Inside a question, position decides and not the element's name: the first child is the text,
    // the second the answer list. Layout white space and comments take no position, but stray text
    // does. In <t>x</t>stray<l>, "stray" is therefore the second child, the list comes third and
    // is ignored, and the question has no answers.
    const QuestionCase cases[] = {
        {"the second of two sections in one castle wins",
         "<b><bisaccia><domande>" + simpleQuestion("first") + simpleQuestion("other") +
             "</domande><domande>" + simpleQuestion("second") + "</domande></bisaccia></b>",
         BankStatus::Ok,
         {question("second", {{"a", true}})}},
        {"castle elements of one tag at different depths: the later section wins",
         "<b><bisaccia><domande>" + simpleQuestion("shallow") +
             "</domande></bisaccia><w><w><bisaccia><domande>" + simpleQuestion("deep") +
             "</domande></bisaccia></w></w></b>",
         BankStatus::Ok,
         {question("deep", {{"a", true}})}},
        {"a nested castle element: the section later in the document wins",
         "<b><bisaccia><w><bisaccia><domande>" + simpleQuestion("inner") +
             "</domande></bisaccia></w><domande>" + simpleQuestion("outer, later") +
             "</domande></bisaccia></b>",
         BankStatus::Ok,
         {question("outer, later", {{"a", true}})}},
        {"only \"vera\" exactly is right",
         bank("<q><t>case</t><l><r name=\"Vera\">A</r><r name=\"vera \">B</r>"
              "<r name=\"vera\">C</r><r name=\"\">D</r></l></q>"),
         BankStatus::Ok,
         {question("case", {{"A", false}, {"B", false}, {"C", true}, {"D", false}})}},
        {"two answers marked right are both right; none marked leaves none right",
         bank("<q><t>two</t><l><r name=\"vera\">A</r><r name=\"x\">B</r><r name=\"vera\">C</r>"
              "</l></q><q><t>none</t><l><r name=\"x\">A</r><r name=\"y\">B</r></l></q>"),
         BankStatus::Ok,
         {question("two", {{"A", true}, {"B", false}, {"C", true}}),
          question("none", {{"A", false}, {"B", false}})}},
        {"five answers are loaded unchanged",
         bank("<q><t>five</t><l><r name=\"x\">1</r><r name=\"x\">2</r><r name=\"vera\">3</r>"
              "<r name=\"x\">4</r><r name=\"x\">5</r></l></q>"),
         BankStatus::Ok,
         {question("five", {{"1", false}, {"2", false}, {"3", true}, {"4", false}, {"5", false}})}},
        {"texts keep leading and trailing spaces and line breaks",
         bank("<q><t>\n  Quando?  \n</t><l><r name=\"vera\"> uno</r><r name=\"x\">due\n</r>"
              "<r name=\"x\">   </r></l></q>"),
         BankStatus::Ok,
         {question("\n  Quando?  \n", {{" uno", true}, {"due\n", false}, {"   ", false}})}},
        {"character references and CDATA are decoded",
         bank("<q><t>perch&#233; &amp; &lt;come&gt; &#x27;</t><l><r name=\"v&#101;ra\">"
              "<![CDATA[<b>]]></r></l></q>"),
         BankStatus::Ok,
         {question("perch\u00e9 & <come> '", {{"<b>", true}})}},
        {"a byte-order mark is skipped; CRLF line ends read as line breaks",
         "\xEF\xBB\xBF" + bank("<q>\r\n<t>a\r\nb</t>\r\n<l><r name=\"vera\">c</r></l></q>"),
         BankStatus::Ok,
         {question("a\nb", {{"c", true}})}},
        {"a text is all the text of its descendants",
         bank("<q><t>Il <i>mastio</i> <b>del <u>castello</u></b>?</t>"
              "<l><r name=\"vera\">a<s/>b</r></l></q>"),
         BankStatus::Ok,
         {question("Il mastio del castello?", {{"ab", true}})}},
        {"layout whitespace and comments do not shift positions",
         "<b>\n <bisaccia>\n  <!-- c -->\n  <domande>\n   <q>\n    <!-- c -->\n    <t>x</t>\n"
         "    <l>\n     <!-- c -->\n     <r name=\"vera\">a</r>\n    </l>\n   </q>\n"
         "  </domande>\n </bisaccia>\n</b>\n",
         BankStatus::Ok,
         {question("x", {{"a", true}})}},
        {"stray text holds a position",
         bank("<q><t>x</t>stray<l><r name=\"vera\">a</r></l></q>"),
         BankStatus::Ok,
         {question("x", {})}},
        {"element names other than the fixed ones are free; further children are ignored",
         bank("<anything><one>x</one><two><three name=\"vera\">a</three></two><extra>e</extra>"
              "</anything>"),
         BankStatus::Ok,
         {question("x", {{"a", true}})}},
        {"the page link, the page's wording and the why line change nothing that is read",
         bank("<domanda pagina=\"Il castello\"><testo>x</testo><risposte>"
              "<risposta name=\"falsa\">a</risposta>"
              "<risposta name=\"vera\" nella-pagina=\"bi\">b</risposta></risposte>"
              "<perche>Perché sì.</perche></domanda>"),
         BankStatus::Ok,
         {question("x", {{"a", false}, {"b", true}})}},
        {"other castles and other children of the castle are skipped",
         "<b><torella><domande>" + simpleQuestion("torella") +
             "</domande></torella><bisaccia><note>n</note><anagrammi/><domande>" +
             simpleQuestion("mine") + "</domande></bisaccia></b>",
         BankStatus::Ok,
         {question("mine", {{"a", true}})}},
        {"a root element named by the tag is a castle element",
         "<bisaccia><domande>" + simpleQuestion("root") + "</domande></bisaccia>",
         BankStatus::Ok,
         {question("root", {{"a", true}})}},
        {"an empty section gives no records",
         "<b><bisaccia><domande>" + simpleQuestion("earlier") +
             "</domande><domande>\n  </domande></bisaccia></b>",
         BankStatus::Ok,
         {}},
        {"an answer list without answers gives a question without answers",
         bank("<q><t>x</t><l/></q>"),
         BankStatus::Ok,
         {question("x", {})}},
        {"no castle element", "<b><torella><domande/></torella></b>", BankStatus::NoSection, {}},
        {"a castle without that section",
         "<b><bisaccia><anagrammi/></bisaccia></b>",
         BankStatus::NoSection,
         {}},
        {"a section below a wrapper of the castle is not a section",
         "<b><bisaccia><w><domande>" + simpleQuestion("x") + "</domande></w></bisaccia></b>",
         BankStatus::NoSection,
         {}},
    };
    for (const QuestionCase& c : cases) {
        // The string is parsed directly, so neither the assets folder nor a language plays a part
        // here.
        BankRead<Questions> read = parseQuestions(c.xml, "bisaccia");
        EXPECT_EQ(read.status, c.status) << c.rule << ": " << read.problem;
        // Compares the whole vector, so the order of questions and answers counts along with their
        // texts and marks.
        EXPECT_EQ(read.records, c.records) << c.rule;
    }
}

// One kind of damage, and a fragment of the problem text that has to name it.
struct FailureCase {
    const char* fault;
    std::string xml;
    // Given per case, since the last two cases read a sound bank and fail through the tag alone.
    std::string tag;
    const char* problem;
};

// A fault in any section of the castle fails the whole read, whether a later section would replace
// the faulty one or a good one came before it. A tag in the wrong case also counts as a failure
// and not as a missing section.
TEST(QuestionBank, DamagedBanksFailWithTheirFault) {
    // Questions and answers are numbered from 1 in the messages. Stray text takes a number as
    // well: "oops" becomes answer 1 and, being text, has no attribute "name". Equal answers are
    // found after decoding, so "Sì" and "S&#236;" are the same text and clash.
    const FailureCase cases[] = {
        {"bad XML", "<b><bisaccia><domande></bisaccia></b>", "bisaccia", "not well-formed XML"},
        {"no document element", "", "bisaccia", "not well-formed XML"},
        {"two root elements", "<b/><bisaccia><domande/></bisaccia>", "bisaccia",
         "more than one root element"},
        {"answer without name", bank("<q><t>x</t><l><r name=\"vera\">a</r><r>b</r></l></q>"),
         "bisaccia", "castle bisaccia: question 1, answer 2 has no attribute \"name\""},
        {"stray text in an answer list", bank("<q><t>x</t><l>oops<r name=\"vera\">a</r></l></q>"),
         "bisaccia", "answer 1 has no attribute \"name\""},
        {"duplicate answer text",
         bank(simpleQuestion("ok") +
              "<q><t>x</t><l><r name=\"vera\">Sì</r><r name=\"x\">S&#236;</r>"
              "</l></q>"),
         "bisaccia", "castle bisaccia: question 2 has two answers 'Sì'"},
        {"question without answer list", bank("<q><t>x</t></q>"), "bisaccia",
         "question 1 has no answer list"},
        {"empty question", bank("<q>  </q>"), "bisaccia", "question 1 has no question text"},
        {"a fault in a section that a later one replaces",
         "<b><bisaccia><domande><q><t>x</t><l><r>a</r></l></q></domande><domande>" +
             simpleQuestion("y") + "</domande></bisaccia></b>",
         "bisaccia", "has no attribute"},
        {"a fault in a section after a good one",
         "<b><bisaccia><domande>" + simpleQuestion("x") + simpleQuestion("y") +
             "</domande><domande><q><t>z</t><l><r>a</r></l></q></domande></bisaccia></b>",
         "bisaccia", "has no attribute"},
        {"a tag that is not a castle's", bank(simpleQuestion("x")), "Bisaccia",
         "'Bisaccia' is not a castle's bank tag"},
        {"no tag at all", bank(simpleQuestion("x")), "", "no castle to read"},
    };
    for (const FailureCase& c : cases) {
        BankRead<Questions> read = parseQuestions(c.xml, c.tag);
        EXPECT_EQ(read.status, BankStatus::Failed) << c.fault;
        // No partial result: in the duplicate case question 1 is fine, yet it is not handed out
        // either.
        EXPECT_TRUE(read.records.empty()) << c.fault;
        EXPECT_THAT(read.problem, HasSubstr(c.problem)) << c.fault;
    }
}

// The torella section has two answers without a name and with the same text, either of which would
// fail a read of torella. A read of bisaccia passes over it, so the contents of a section are
// judged only for the castle asked for.
TEST(QuestionBank, AFaultOfAnotherCastleDoesNotMatter) {
    const std::string xml =
        "<b><torella><domande><q><t>x</t><l><r>a</r><r>a</r></l></q>"
        "</domande></torella><bisaccia><domande>" +
        simpleQuestion("fine") + "</domande></bisaccia></b>";
    BankRead<Questions> read = parseQuestions(xml, "bisaccia");
    // Stops here on a failure, with the problem as the message, as the records would then tell
    // nothing.
    ASSERT_TRUE(read.ok()) << read.problem;
    EXPECT_EQ(read.records, std::vector{question("fine", {{"a", true}})});
}

// The counterpart of QuestionCase for enigmas, with successes and failures in one table.
struct EnigmaCase {
    const char* rule;
    std::string xml;
    BankStatus status;
    std::vector<Anagrams> records;
    // Left at its default by the cases that expect no fault; only those that expect Failed fill it
    // in.
    const char* problem = "";
};

TEST(QuestionBank, Enigmas) {
    const EnigmaCase cases[] = {
        {"enigmas in order; further children are ignored",
         "<b><bisaccia><domande/><anagrammi><e><r>Uno</r><s>TORRE</s><x>no</x></e>"
         "<e>\n <r> Due </r>\n <s>MURA\n</s>\n</e></anagrammi></bisaccia></b>",
         BankStatus::Ok,
         {{"Uno", "TORRE"}, {" Due ", "MURA\n"}}},
        {"the last section wins",
         "<b><bisaccia><anagrammi><e><r>a</r><s>A</s></e></anagrammi></bisaccia>"
         "<bisaccia><anagrammi><e><r>b</r><s>B</s></e></anagrammi></bisaccia></b>",
         BankStatus::Ok,
         {{"b", "B"}}},
        {"an empty section", "<b><bisaccia><anagrammi/></bisaccia></b>", BankStatus::Ok, {}},
        {"no enigma section", "<b><bisaccia><domande/></bisaccia></b>", BankStatus::NoSection, {}},
        {"an enigma without solution",
         "<b><bisaccia><anagrammi><e><r>a</r></e></anagrammi></bisaccia></b>",
         BankStatus::Failed,
         {},
         "castle bisaccia: enigma 1 has no solution"},
        {"an empty enigma",
         "<b><bisaccia><anagrammi><e/></anagrammi></bisaccia></b>",
         BankStatus::Failed,
         {},
         "enigma 1 has no riddle"},
    };
    for (const EnigmaCase& c : cases) {
        BankRead<Anagrams> read = parseAnagrams(c.xml, "bisaccia");
        EXPECT_EQ(read.status, c.status) << c.rule << ": " << read.problem;
        EXPECT_EQ(read.records, c.records) << c.rule;
        // Runs for every case, but has something to find only where a case names its problem.
        EXPECT_THAT(read.problem, HasSubstr(c.problem)) << c.rule;
    }
}

/// Reads the fixture banks of tests/data/banks and records the warnings logged.
class QuestionBankResources : public ::testing::Test {
  protected:
    // Both settings are made before the test body runs, so that its first load already reads the
    // fixture banks and its warnings are caught.
    void SetUp() override {
        setAssetsDir(CASTELLI_TEST_DATA);
        // The sink holds a pointer to this fixture and must not outlive it; TearDown takes it out
        // again.
        setLogSink([this](LogLevel level, std::string_view line) {
            // Other levels are dropped, so ordinary log lines do not disturb the checks on
            // warnings. emplace_back makes a string of its own from the view, which need not stay
            // valid after the call.
            if (level == LogLevel::Warning) warnings.emplace_back(line);
        });
    }
    // Runs after a failed ASSERT too, so the settings do not leak into the next test.
    void TearDown() override {
        setLogSink({});
        setAssetsDir({});
    }
    // Starts empty in each test, as the framework builds a new fixture object for each.
    std::vector<std::string> warnings;
};

// Goes through both banks, both languages and both kinds of record. Every load here succeeds or
// finds no section, and at the end none of them may have logged a warning.
TEST_F(QuestionBankResources, ReadsTheBankOfTheLanguage) {
    BankRead<Questions> dungeon = LoadQuestions(kDungeonBank, "IT", "bisaccia");
    ASSERT_TRUE(dungeon.ok()) << dungeon.problem;
    // The expected order is that of the file, for the questions and for the answers within them.
    EXPECT_EQ(dungeon.records,
              (std::vector{question("Prima domanda di Bisaccia?", {{"Sì", true}, {"No", false}}),
                           question("Seconda domanda, con l'accento: perché?",
                                    {{"Uno", false}, {"Due", true}, {"Tre", false}})}));
    EXPECT_EQ(LoadQuestions(kDungeonBank, "IT", "bisaccia").records, dungeon.records)
        << "a second read gives the same records in the same order";

    BankRead<Questions> wrapped = LoadQuestions(kDungeonBank, "IT", "torella");
    ASSERT_TRUE(wrapped.ok());
    // Needed before records[0] is read, which requires at least one record.
    ASSERT_EQ(wrapped.records.size(), 1u);
    // Only the answer texts and their order are compared here, not the question's text or which
    // answer is right.
    EXPECT_EQ(wrapped.records[0].risposte, (std::vector<std::string>{"A", "B", "C", "D"}));

    // LoadAnagrams takes no bank, only a language and a castle.
    BankRead<Anagrams> enigmas = LoadAnagrams("IT", "bisaccia");
    ASSERT_TRUE(enigmas.ok());
    EXPECT_EQ(enigmas.records, (std::vector<Anagrams>{{"Un enigma di Bisaccia", "TORRE"}}));

    // The fixtures have no English dungeon bank, as the next test relies on, so this record can
    // only come from the rooms bank.
    BankRead<Questions> rooms = LoadQuestions(kRoomsBank, "EN", "bisaccia");
    ASSERT_TRUE(rooms.ok());
    EXPECT_EQ(rooms.records,
              std::vector{question("The final question?", {{"First", false}, {"Second", true}})});

    EXPECT_EQ(LoadQuestions(kDungeonBank, "IT", "monteverde").status, BankStatus::NoSection);
    EXPECT_EQ(LoadAnagrams("IT", "torella").status, BankStatus::NoSection);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(QuestionBankResources, AFailedReadLogsOneLineNamingResourceCastleAndFault) {
    struct Case {
        const char* language;
        // The complete log line, not a fragment as in the tables above: a tag, then the resource
        // name made of bank and language, the castle and the fault.
        const char* line;
    };
    // The first two languages lack the file itself. The ZZ bank exists but has a duplicate answer,
    // and there the message also gives the line within the file, here 12.
    const Case cases[] = {
        {"FR", "[BANK] ProvaReadingFR: castle bisaccia: bank not found"},
        {"EN", "[BANK] ProvaReadingEN: castle bisaccia: bank not found"},  // rooms bank only
        {"ZZ",
         "[BANK] ProvaReadingZZ: castle monteverde: question 2 has two answers 'Sì' (line 12)"},
    };
    for (const Case& c : cases) {
        // The warnings pile up over the cases; without this the second case would see the line of
        // the first as well.
        warnings.clear();
        // The fault in the ZZ bank lies in monteverde, so that is the castle to read. The
        // string_view makes the comparison one of text, where two const char pointers would
        // compare addresses.
        const char* tag = std::string_view(c.language) == "ZZ" ? "monteverde" : "bisaccia";
        BankRead<Questions> read = LoadQuestions(kDungeonBank, c.language, tag);
        EXPECT_EQ(read.status, BankStatus::Failed) << c.language;
        EXPECT_TRUE(read.records.empty());
        // Comparing the whole list demands exactly one warning per failed read, neither none nor a
        // second one.
        EXPECT_EQ(warnings, std::vector<std::string>{c.line});
    }
}

TEST_F(QuestionBankResources, ALanguageCodeCannotLeaveTheAssets) {
    BankRead<Anagrams> read = LoadAnagrams("IT/../../banks/ProvaReadingIT", "bisaccia");
    EXPECT_EQ(read.status, BankStatus::Failed);
    EXPECT_FALSE(warnings.empty());
}

}  // namespace
}  // namespace castelli

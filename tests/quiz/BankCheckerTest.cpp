/*
 * Runs the bank checker over fixture folders, over files written on the spot and over the shipped
 * assets, and compares the faults it reports. checkBanks returns a report whose faults carry a
 * file, a line and a message; checkBanksCommand prints them to a stream and returns 0 or 1.
 * Messages are matched by fragments, so a reworded message in the checker must be changed here
 * too. The tests that write their own banks do so in a temporary folder, check it and then remove
 * it.
 */
#include "quiz/BankChecker.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace castelli {
namespace {

// The build must define CASTELLI_TEST_DATA. Each folder below check-banks is passed to the checker
// as a whole, as if it were a content folder of its own.
const std::filesystem::path kFixtures = std::filesystem::path(CASTELLI_TEST_DATA) / "check-banks";

// Gives one "file:line: message" line per fault, in the order of the report. It serves as failure
// text, so that a wrong number of faults shows what was found instead.
std::string describe(const BankCheckReport& report) {
    std::string all;
    for (const BankFault& fault : report.faults) {
        all += fault.file.string() + ":" + std::to_string(fault.line) + ": " + fault.message + "\n";
    }
    return all;
}

// Compares only the last part of the path, so the folder of the fault is left open, and looks for
// the text anywhere in the message. One match is enough and other faults are ignored, which suits
// a fixture that holds several.
bool hasFault(const BankCheckReport& report, const std::string& file, const std::string& text) {
    for (const BankFault& fault : report.faults) {
        if (fault.file.filename() == file && fault.message.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace

// The two counts pin how many files were read: a checker that found nothing to read would report
// no fault either. Adding or removing a bank or page file changes the summary, and these numbers
// with it.
TEST(BankChecker, ShippedContentIsClean) {
    std::ostringstream out;
    EXPECT_EQ(checkBanksCommand(CASTELLI_SOURCE_ASSETS, out), 0) << out.str();
    EXPECT_NE(out.str().find("4 bank files"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("10 page files"), std::string::npos) << out.str();
}

// Each fixture folder holds one fault; the checker must find exactly that one, in the right
// file and on the right line.
TEST(BankChecker, EachFaultIsReportedWithFileAndLine) {
    struct Case {
        const char* fixture;
        const char* file;  // relative to the fixture folder
        int line;
        // Any part of the message; the file and the line are compared apart from it.
        const char* message;
    };
    // Fragments are cut where the wording matters. "question with 1 answer;" keeps its semicolon
    // so that the singular is checked, against "5 answers;" in the plural. "Vera " keeps its
    // blank, since the name must match "vera" to the letter.
    const Case cases[] = {
        {"not-xml", "ProvaReadingIT.xml", 5, "not well-formed XML"},
        {"castle-misspelt", "ProvaReadingIT.xml", 5, "<monteverd> is not a castle"},
        {"section-misspelt", "ProvaReadingIT.xml", 3,
         "<domanda> in castle <bisaccia> is no section"},
        {"no-right-answer", "ProvaReadingIT.xml", 5, "without a right answer"},
        {"two-right-answers", "ProvaReadingIT.xml", 4, "with 2 right answers"},
        {"vera-misspelt", "ProvaReadingIT.xml", 8, "name=\"Vera \" is not \"vera\""},
        {"one-answer", "ProvaReadingIT.xml", 4, "question with 1 answer;"},
        {"five-answers", "ProvaReadingIT.xml", 5, "question with 5 answers;"},
        {"same-answer-twice", "ProvaReadingIT.xml", 9, "two answers read \"Qui\""},
        {"answer-without-name", "ProvaReadingIT.xml", 8, "answer without attribute \"name\""},
        {"text-with-spaces", "ProvaReadingIT.xml", 5, "starts or ends with spaces"},
        {"comment-in-castle", "ProvaReadingIT.xml", 4, "comment inside castle <bisaccia>"},
        {"stray-text", "ProvaReadingIT.xml", 4, "stray text inside <domande>"},
        {"section-twice", "ProvaReadingIT.xml", 6, "a second <domande> for castle"},
        {"castle-inside-castle", "ProvaReadingIT.xml", 5, "castle <torella> inside <t>"},
        {"solution-not-a-to-z", "ProvaReadingIT.xml", 6, "\"CITTÀ\" holds \"À\""},
        {"solution-too-short", "ProvaReadingIT.xml", 4, "has 2 letters"},
        {"solution-too-long", "ProvaReadingIT.xml", 6, "has 26 letters"},
        {"too-few-questions", "ProvaReadingIT.xml", 4, "has 5 questions, but its solution"},
        {"twin-question-missing", "ProvaReadingIT.xml", 3, "has 2 questions, its English twin"},
        {"twin-answers-differ", "Livello2IT.xml", 5, "question 2 of \"bisaccia\" has 3 answers"},
        {"twin-right-answer-moved", "Livello2IT.xml", 4, "the right answer is answer 1"},
        {"twin-castle-missing", "Livello2IT.xml", 5, "castle \"torella\" has no English twin"},
        {"page-not-xml", "pages/bisacciaIT.xml", 5, "not well-formed XML"},
        {"page-too-long", "pages/bisacciaIT.xml", 4, "page of 431 characters"},
        {"page-too-many-lines", "pages/bisacciaIT.xml", 3, "page of 9 lines"},
        {"page-title-too-long", "pages/bisacciaIT.xml", 3, "title of 44 characters"},
        {"page-twin-missing", "pages/bisacciaIT.xml", 3, "has 2 pages, its English twin"},
        {"page-wrong-name", "pages/bisacciaIT.xml", 1, "the game looks for it as morraIT.xml"},
        {"question-without-page", "ProvaReadingIT.xml", 12, "question names no page"},
        {"page-unknown", "ProvaReadingIT.xml", 12, "pagina=\"Altro\": no in-depth page"},
        {"answer-not-in-page", "ProvaReadingIT.xml", 16,
         "does not hold the right answer \"Come luogo di caccia\""},
        {"wording-not-in-page", "ProvaReadingIT.xml", 16,
         "does not hold the page's wording \"luogo di caccia\""},
        {"why-missing", "ProvaReadingIT.xml", 12, "question without its why line"},
        {"why-empty", "ProvaReadingIT.xml", 18, "why line is empty"},
        {"why-too-long", "ProvaReadingIT.xml", 18, "why line of 177 characters"},
        {"same-question-twice", "ProvaReadingIT.xml", 8, "already asks \"Dove?\" (line 4)"},
        {"declared-latin1", "ProvaReadingIT.xml", 1, "declares encoding \"iso-8859-1\""},
    };
    for (const Case& c : cases) {
        const std::filesystem::path dir = kFixtures / c.fixture;
        const BankCheckReport report = checkBanks(dir);
        // Exactly one fault: a second one that merely follows from the first fails the case as
        // well. It is an ASSERT because faults[0] is read next, which needs an element; the cases
        // after a failing one are then not run.
        ASSERT_EQ(report.faults.size(), 1u) << c.fixture << "\n" << describe(report);
        const BankFault& fault = report.faults[0];
        // Taking the path relative to the fixture also checks the subfolder, so a page fault has
        // to come out as "pages/bisacciaIT.xml" and not just by its file name.
        EXPECT_EQ(fault.file.lexically_relative(dir), c.file) << c.fixture;
        EXPECT_EQ(fault.line, c.line) << c.fixture << ": " << fault.message;
        EXPECT_NE(fault.message.find(c.message), std::string::npos)
            << c.fixture << ": " << fault.message;
    }
}

// The game reads banks and pages as UTF-8 whatever they say; the checker reads them the same
// way, so a file in another encoding is reported, never passed.
TEST(BankChecker, FilesThatAreNotUtf8AreReportedWithTheirLine) {
    const std::string bank =
        "<banca>\n<bisaccia>\n<domande>\n<q><t>Dove?</t>\n"
        "<a><r name=\"vera\">Qui</r><r name=\"falsa\">L\xE0</r></a></q>\n"
        "</domande>\n</bisaccia>\n</banca>\n";
    // FF FE is the byte-order mark of little-endian UTF-16. The loop then writes each ASCII
    // character followed by a zero byte, so "<" becomes 3C 00.
    std::string utf16 = "\xFF\xFE";
    for (char c : std::string("<banca><bisaccia/></banca>")) utf16 += std::string{c, '\0'};
    const std::string page =
        "<pagine castello=\"bisaccia\" lingua=\"IT\">\n<approfondimenti>\n"
        "<pagina>Citt\xE0</pagina>\n</approfondimenti>\n</pagine>\n";
    struct Case {
        const char* what;
        const char* file;
        // A std::string, as the UTF-16 text holds zero bytes: a C string would end at the first of
        // them, right after the "<".
        std::string text;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"a Latin-1 byte in a bank", "ProvaReadingIT.xml", bank, 5, "byte 0xE0 is not UTF-8"},
        {"a UTF-16 bank", "ProvaReadingIT.xml", utf16, 1, "UTF-16"},
        {"a Latin-1 byte in a page", "pages/bisacciaIT.xml", page, 3, "byte 0xE0 is not UTF-8"},
    };
    // The process id keeps test runs that go on at the same time out of each other's folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("castelli-encoding-" + std::to_string(getpid()));
    for (const Case& c : cases) {
        // Starts each case from an empty folder. Otherwise the UTF-16 bank of the second case
        // would still lie beside the page of the third and be reported with it.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "pages");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before checkBanks opens it. Binary mode writes the bytes unchanged.
        std::ofstream(dir / c.file, std::ios::binary) << c.text;
        const BankCheckReport report = checkBanks(dir);
        ASSERT_FALSE(report.faults.empty()) << c.what;
        // Only the first fault is compared here; the encoding fault must come first, whatever else
        // is reported after it.
        const BankFault& fault = report.faults[0];
        EXPECT_EQ(fault.file.lexically_relative(dir), c.file) << c.what;
        EXPECT_EQ(fault.line, c.line) << c.what << ": " << fault.message;
        EXPECT_NE(fault.message.find(c.message), std::string::npos) << c.what << "\n"
                                                                    << describe(report);
    }
    std::filesystem::remove_all(dir);
}

// A bank that passes every check is read once more by the game's own reader; where that reads
// it otherwise (white space between the parts of a text, a second root), the bank is reported.
TEST(BankChecker, BankTheGameReadsOtherwiseIsReported) {
    // Six questions, because the solution CASA needs that many and fewer would be a fault of their
    // own. They are numbered since a repeated question is a fault too. Each takes one line, 4 to 9
    // in the banks below.
    std::string questions;
    for (int i = 1; i <= 6; ++i) {
        questions += "<q><t>Chi " + std::to_string(i) +
                     "?</t><a><r name=\"vera\">Io</r><r name=\"falsa\">Tu</r></a></q>\n";
    }
    struct Case {
        const char* what;
        std::string text;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"an answer in two parts",
         "<banca>\n<bisaccia>\n<domande>\n"
         "<q><t>Chi?</t><a><r name=\"vera\"><b>Io</b> <b>stesso</b></r><r name=\"falsa\">Tu</r>"
         "</a></q>\n</domande>\n</bisaccia>\n</banca>\n",
         4,
         "question 1 of \"bisaccia\": the game reads answer 1 as \"Io stesso\", the checks read "
         "\"Iostesso\""},
        {"a riddle in two parts",
         "<banca>\n<bisaccia>\n<domande>\n" + questions +
             "</domande>\n<anagrammi>\n<e><t><b>Una</b> <b>casa</b></t><s>CASA</s></e>\n"
             "</anagrammi>\n</bisaccia>\n</banca>\n",
         12, "enigma 1 of \"bisaccia\": the game reads its riddle as \"Una casa\""},
        {"a second root",
         "<banca>\n<bisaccia>\n<domande>\n" + questions +
             "</domande>\n</bisaccia>\n</banca>\n"
             "<banca/>\n",
         13,
         "the game cannot read this bank: castle bisaccia: not well-formed XML: more than one "
         "root element"},
    };
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("castelli-reread-" + std::to_string(getpid()));
    for (const Case& c : cases) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "ProvaReadingIT.xml", std::ios::binary) << c.text;
        const BankCheckReport report = checkBanks(dir);
        // The single fault must be the one from the second reading; another would mean that the
        // bank had already failed an ordinary check.
        ASSERT_EQ(report.faults.size(), 1u) << c.what << "\n" << describe(report);
        EXPECT_EQ(report.faults[0].line, c.line) << c.what << ": " << report.faults[0].message;
        EXPECT_NE(report.faults[0].message.find(c.message), std::string::npos)
            << c.what << ": " << report.faults[0].message;
    }
    std::filesystem::remove_all(dir);
}

TEST(BankChecker, CommandPrintsFileLineAndFails) {
    std::ostringstream out;
    const std::filesystem::path dir = kFixtures / "not-xml";
    EXPECT_EQ(checkBanksCommand(dir, out), 1);
    const std::string text = out.str();
    // Position 0 means that the output opens with the fault, its path written with the folder as
    // it was passed in.
    EXPECT_EQ(text.find((dir / "ProvaReadingIT.xml").string() + ":5: not well-formed XML"), 0u)
        << text;
    // The file counts as a bank file although it could not be parsed, while its questions stay at
    // 0. The line also fixes singular and plural: "1 bank file" but "0 page files".
    EXPECT_NE(text.find("check-banks: 1 bank file (0 questions, 0 enigmas), 0 page files "
                        "(0 pages): 1 fault\n"),
              std::string::npos)
        << text;

    // A folder that does not exist is a failure, not an empty folder without faults. It gets its
    // own stream so that the text of the first command cannot answer for it.
    std::ostringstream missing;
    EXPECT_EQ(checkBanksCommand(kFixtures / "no-such-folder", missing), 1);
    EXPECT_NE(missing.str().find("no such folder"), std::string::npos) << missing.str();
}

// A folder with banks/ is the game's own content, which must also be complete.
TEST(BankChecker, AssetsFolderMustBeComplete) {
    const BankCheckReport report = checkBanks(kFixtures / "incomplete");
    // This fixture has many faults at once, so each is looked for by file and text, and neither
    // their number nor their order is checked.
    const std::string all = describe(report);
    // A missing twin is reported on the file that is there, while a missing bank or page file is
    // reported under its own name, as with Livello2EN.xml and morraEN.xml.
    EXPECT_TRUE(hasFault(report, "ProvaReadingIT.xml", "ProvaReadingEN.xml is missing")) << all;
    EXPECT_TRUE(hasFault(report, "Livello2EN.xml", "the bank is missing")) << all;
    EXPECT_TRUE(hasFault(report, "ProvaReadingIT.xml", "castle \"torella\" is missing")) << all;
    EXPECT_TRUE(hasFault(report, "ProvaReadingIT.xml",
                         "castle \"bisaccia\" has 1 question; the game's banks hold at least 24"))
        << all;
    EXPECT_TRUE(hasFault(report, "ProvaReadingIT.xml", "has 1 enigma; the game's banks hold"))
        << all;
    EXPECT_TRUE(hasFault(report, "morraEN.xml", "the page file is missing")) << all;
    // A castle whose only solution needs six questions, with one.
    EXPECT_TRUE(hasFault(report, "ProvaReadingIT.xml", "solution \"CASA\" needs 6")) << all;
}

// A damaged file may nest elements without end; the checker walks it without recursion.
TEST(BankChecker, DeeplyNestedFileIsWalkedWithoutRecursion) {
    const std::filesystem::path dir =
        std::filesystem::path(testing::TempDir()) / "castelli-deep-bank";
    std::filesystem::create_directories(dir);
    // Deep enough that a walk using one stack frame per level would be likely to run out of stack.
    const int depth = 200000;
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += "<w>";
        close += "</w>";
    }
    // The wrappers are put in twice, around the castle and inside the question text, so both the
    // search for castles and the gathering of a text have to go 200000 levels down.
    std::ofstream(dir / "ProvaReadingIT.xml")
        << "<banca>" << open << "<bisaccia><domande><q><t>" << open << "Chi?" << close
        << "</t><a><r name=\"vera\">Io</r><r name=\"falsa\">Tu</r></a></q></domande></bisaccia>"
        << close << "</banca>";
    const BankCheckReport report = checkBanks(dir);
    EXPECT_TRUE(report.faults.empty()) << describe(report);
    // Shows that the question at the bottom was reached: a walk that gave up early could also end
    // without faults.
    EXPECT_EQ(report.questions, 1);
    std::filesystem::remove_all(dir);
}

}  // namespace castelli

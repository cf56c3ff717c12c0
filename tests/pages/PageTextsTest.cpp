/*
 * Checks how a castle's page file becomes in-depth pages and three key sets, from raw XML up to
 * the shipped assets. Most tests feed small documents to parsePageFile, which returns the pages
 * together with a list of issues: a broken document gives no pages, a smaller fault gives one
 * issue and keeps the rest. loadCastlePages is tested on real files and reports through the log,
 * so those tests count captured lines. The loader test also redirects the global assets directory
 * and has to put it back. Line counting by characters is checked last.
 */
#include "pages/PageTexts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "navigation/Castles.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace castelli {
namespace {

// Collects warnings for the life of the test.
class CapturedLog {
  public:
    // The sink holds a pointer to this object, so it must stay where it was built: a copy or a
    // moved object would not receive the lines.
    CapturedLog() {
        // The view is copied into a string, because the text behind it need not outlive the call.
        setLogSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    // Takes the sink away before `lines` is destroyed; a later warning would otherwise write into
    // a dead vector.
    ~CapturedLog() { setLogSink({}); }
    std::vector<std::string> lines;
};

std::string wrap(const std::string& body) {
    return "<pagine castello=\"morra\" lingua=\"IT\">" + body + "</pagine>";
}

// The smallest body that is complete: one in-depth page and the key sets 0, 1 and 2. Leaving out
// any of the four would add an issue and upset the counts of log lines.
const char* const kAllSets =
    "<approfondimenti><pagina>a</pagina></approfondimenti>"
    "<chiave n=\"0\"><pagina>b</pagina></chiave>"
    "<chiave n=\"1\"><pagina>c</pagina></chiave>"
    "<chiave n=\"2\"><pagina>d</pagina></chiave>";

}  // namespace

TEST(PageTexts, EveryCastleHasItsSetsInBothLanguages) {
    CapturedLog log;
    // Runs on the real assets, so a page added in one language only fails here: both languages
    // must have equally many pages in each set, or the same page number would show different
    // content.
    for (const Castle& castle : kCastles) {
        auto it = loadCastlePages(castle.pagesKey, kItalian);
        auto en = loadCastlePages(castle.pagesKey, kEnglish);
        ASSERT_TRUE(it && en) << castle.pagesKey;
        EXPECT_GE(it->approfondimenti.size(), 6u) << castle.pagesKey;
        EXPECT_EQ(it->approfondimenti.size(), en->approfondimenti.size()) << castle.pagesKey;
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_GE(it->keySets[k].size(), 3u) << castle.pagesKey << " key " << k;
            EXPECT_EQ(it->keySets[k].size(), en->keySets[k].size()) << castle.pagesKey;
        }
    }
    // The message is built only when the check fails, so front() is never called on an empty list.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

TEST(PageTexts, TextIsFoldedAndBreaksAreKept) {
    struct Case {
        const char* page;
        const char* text;
    };
    // Runs of blanks, tabs and line ends shrink to one blank, and those at the ends or around a
    // <br/> vanish: "prima \n <br/>\n seconda" becomes "prima\nseconda". Each <br/> counts, so two
    // in a row leave an empty line. Entities and CDATA are text, which is why <x> survives as
    // written.
    const Case cases[] = {
        {"<pagina>\n    Una\n    riga   sola\n  </pagina>", "Una riga sola"},
        {"<pagina>prima<br/>seconda</pagina>", "prima\nseconda"},
        {"<pagina>prima \n <br/>\n seconda</pagina>", "prima\nseconda"},
        {"<pagina>uno<br/><br/>due</pagina>", "uno\n\ndue"},
        {"<pagina>a &amp; b, l&apos;altro</pagina>", "a & b, l'altro"},
        {"<pagina><![CDATA[<x>]]> y</pagina>", "<x> y"},
        {"<pagina>città\tè   già</pagina>", "città è già"},
    };
    for (const Case& c : cases) {
        PageFile file =
            parsePageFile(wrap(std::string("<approfondimenti>") + c.page + "</approfondimenti>"));
        ASSERT_TRUE(file.pages) << c.page;
        ASSERT_EQ(file.pages->approfondimenti.size(), 1u) << c.page;
        EXPECT_EQ(file.pages->approfondimenti[0].text, c.text) << c.page;
    }
}

TEST(PageTexts, SetsTitlesAndLinesAreRead) {
    // Key set 2 stands first and the in-depth set comes between the others, so a reader that went
    // by position instead of by n would mix them up.
    const std::string xml =
        "<?xml version=\"1.0\"?>\n"
        "<pagine castello=\"morra\" lingua=\"EN\">\n"
        "  <chiave n=\"2\"><pagina>two</pagina></chiave>\n"
        "  <approfondimenti>\n"
        "    <pagina titolo=\"  First \n page \">one</pagina>\n"
        "    <pagina>two</pagina>\n"
        "  </approfondimenti>\n"
        "  <chiave n=\"0\"><pagina>zero</pagina></chiave>\n"
        "  <chiave n=\"1\"><pagina>one</pagina><pagina>more</pagina></chiave>\n"
        "</pagine>\n";
    PageFile file = parsePageFile(xml);
    ASSERT_TRUE(file.pages);
    EXPECT_TRUE(file.issues.empty()) << file.issues.front().message;
    EXPECT_EQ(file.castle, "morra");
    EXPECT_EQ(file.language, "EN");
    EXPECT_EQ(file.rootLine, 2);
    const CastlePages& pages = *file.pages;
    ASSERT_EQ(pages.approfondimenti.size(), 2u);
    // Titles are folded like page text: the line break inside the attribute becomes a blank.
    EXPECT_EQ(pages.approfondimenti[0].title, "First page");
    EXPECT_EQ(pages.approfondimenti[0].line, 5);
    EXPECT_EQ(pages.approfondimenti[1].title, "");
    EXPECT_EQ(pages.approfondimenti[1].line, 7);  // the title spans two lines
    EXPECT_EQ(pages.keySets[0].at(0).text, "zero");
    EXPECT_EQ(pages.keySets[1].size(), 2u);
    EXPECT_EQ(pages.keySets[2].at(0).text, "two");
    EXPECT_EQ(pages.keySets[2].at(0).line, 3);
}

TEST(PageTexts, DamagedFilesGiveNoPages) {
    struct Case {
        std::string xml;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"", 1, "not well-formed"},
        {"<pagine castello=\"morra\" lingua=\"IT\">\n<approfondimenti>\n</pagine>", 3,
         "not well-formed"},
        {"\n<pages castello=\"morra\" lingua=\"IT\"/>", 2, "root element is <pages>"},
    };
    for (const Case& c : cases) {
        PageFile file = parsePageFile(c.xml);
        EXPECT_FALSE(file.pages) << c.xml;
        ASSERT_FALSE(file.issues.empty()) << c.xml;
        EXPECT_EQ(file.issues[0].line, c.line) << c.xml;
        // Only a part of the message is compared, so its wording around that part may change.
        EXPECT_NE(file.issues[0].message.find(c.message), std::string::npos)
            << file.issues[0].message;
    }
}

TEST(PageTexts, SmallerFaultsAreListedAndTheRestKept) {
    // Each case adds one fault to a file that is otherwise complete: at the root, or as the
    // pages of the in-depth set.
    struct Case {
        std::string extra;
        std::string inDepthPages;
        const char* message;
    };
    // The extra text follows the complete key sets, which is what makes another <chiave n="0"> a
    // second one. A page holding only blanks and a <br/> counts as empty.
    const Case cases[] = {
        {"<note/>", "", "unknown element <note>"},
        {"<chiave n=\"3\"><pagina>x</pagina></chiave>", "", "n=\"0\", n=\"1\" or n=\"2\""},
        {"<chiave n=\"0\"><pagina>x</pagina></chiave>", "", "a second <chiave n=\"0\">"},
        {"<approfondimenti><pagina>x</pagina></approfondimenti>", "", "a second <approfondimenti>"},
        {"testo", "", "stray text in <pagine>"},
        {"", "<pagina> <br/> </pagina>", "empty page"},
        {"", "<pagina>a <b>b</b></pagina>", "not <b>"},
        {"", "<page>a</page>", "unknown element <page>"},
    };
    const std::string keySets =
        "<chiave n=\"0\"><pagina>b</pagina></chiave>"
        "<chiave n=\"1\"><pagina>c</pagina></chiave>"
        "<chiave n=\"2\"><pagina>d</pagina></chiave>";
    for (const Case& c : cases) {
        // A good page always comes first, so a rejected page beside it cannot leave the set empty
        // and raise another issue.
        const std::string body = "<approfondimenti><pagina>a</pagina>" + c.inDepthPages +
                                 "</approfondimenti>" + keySets + c.extra;
        PageFile file = parsePageFile(wrap(body));
        ASSERT_TRUE(file.pages) << body;
        // Exactly one issue: a fault must not set off follow-up messages.
        ASSERT_EQ(file.issues.size(), 1u) << body;
        EXPECT_NE(file.issues[0].message.find(c.message), std::string::npos)
            << file.issues[0].message;
    }
    PageFile missing = parsePageFile(wrap("<chiave n=\"1\"><pagina>x</pagina></chiave>"));
    ASSERT_TRUE(missing.pages);
    EXPECT_EQ(missing.issues.size(), 3u);  // no approfondimenti, no key sets 0 and 2
    EXPECT_TRUE(missing.pages->approfondimenti.empty());
}

TEST(PageTexts, LoaderRefusesMissingAndMismatchedFiles) {
    // The assets directory is shared by the whole process, so it is remembered here and restored
    // below; later tests need the real files.
    const std::filesystem::path saved = assetsDir();
    const std::filesystem::path dir =
        std::filesystem::path(testing::TempDir()) / "castelli-page-texts";
    std::filesystem::create_directories(dir / "pages");
    // The temporary stream closes at the end of the statement, so the file is completely written
    // before anything reads it.
    std::ofstream(dir / "pages" / "morraIT.xml")
        << "<pagine castello=\"torella\" lingua=\"IT\">" << kAllSets << "</pagine>";
    std::ofstream(dir / "pages" / "torellaIT.xml") << "<pagine castello=\"torella\" lingua=\"IT\"";
    std::ofstream(dir / "pages" / "bisacciaEN.xml")
        << "<pagine castello=\"bisaccia\" lingua=\"EN\">" << kAllSets << "</pagine>";
    setAssetsDir(dir);
    {
        CapturedLog log;
        EXPECT_FALSE(loadCastlePages("morra", "IT"));       // names another castle
        EXPECT_FALSE(loadCastlePages("torella", "IT"));     // does not parse
        EXPECT_FALSE(loadCastlePages("monteverde", "IT"));  // no file
        EXPECT_FALSE(loadCastlePages("morr", "IT"));        // no such castle
        // One line each for "morra", "monteverde" and "morr", and two for "torella", make five.
        // The good file that follows adds none.
        EXPECT_EQ(log.lines.size(), 5u);  // parse fault and "cannot be read" for torella
        EXPECT_TRUE(loadCastlePages("bisaccia", "EN"));
        EXPECT_EQ(log.lines.size(), 5u);
    }
    setAssetsDir(saved);
    std::filesystem::remove_all(dir);
}

TEST(PageTexts, WrappedLinesCountWordsAndBreaks) {
    struct Case {
        std::string text;
        int width;
        int lines;
    };
    const std::string sixty(60, 'a');
    std::string accented;
    for (int i = 0; i < 60; ++i) accented += "è";
    // Exactly 60 letters fit into a width of 60, and one more starts a second line. The row of "è"
    // has 60 characters but 120 bytes in UTF-8 and must still fit. "aaaa bbbb" fills 9 with its
    // blank, "aaaa bbbbb" needs 10. Empty text has no lines, but an empty line between two breaks
    // counts.
    const Case cases[] = {
        {"", 60, 0},
        {"parola", 60, 1},
        {sixty, 60, 1},
        {sixty + "a", 60, 2},
        {accented, 60, 1},
        {"aaaa bbbb", 9, 1},
        {"aaaa bbbbb", 9, 2},
        {"uno\ndue", 60, 2},
        {"uno\n\ndue", 60, 3},
        {"aa " + std::string(20, 'b'), 8, 4},  // "aa", then 20 letters cut into 8 + 8 + 4
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wrappedLineCount(c.text, c.width), c.lines) << c.text;
    }
    // The text has six bytes in UTF-8, as the "à" takes two.
    EXPECT_EQ(countCharacters("città"), 5);
}

}  // namespace castelli

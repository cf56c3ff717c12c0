// The why lines and pages of a bank's questions, read beside the questions themselves.
#include "quiz/Spiegazioni.h"

#include <gtest/gtest.h>

#include <string>

namespace castelli {
namespace {

// Feeds small hand-built banks to parseExplanations and checks the table it returns, which maps a
// question's text to its perche and pagina. The banks are put together from the elements built
// here: extra goes after the answers, and attributes goes straight into the opening tag, so it
// must begin with a space. One test reads a sound bank with two castle sections, the other a list
// of damaged banks that must give an empty table.
std::string question(const std::string& text, const std::string& extra,
                     const std::string& attributes = "") {
    return "<domanda" + attributes + "><testo>" + text +
           "</testo><risposte><risposta name=\"vera\">a</risposta></risposte>" + extra +
           "</domanda>";
}

TEST(Spiegazioni, EachQuestionKeepsItsWhyAndItsPageByItsText) {
    const std::string xml = "<banca>\n  <bisaccia>\n    <domande>\n      " +
                            question("Both?", "<perche>Because of <![CDATA[both]]>.</perche>",
                                     " pagina=\"La Principessa\"") +
                            "\n      " + question("Why only?", "<perche>Just why.</perche>") +
                            "\n      " + question("Page only?", "", " pagina=\"Il castello\"") +
                            "\n      " + question("Neither?", "") + "\n      " +
                            question("Empty ones?", "<perche></perche>", " pagina=\"\"") +
                            "\n    </domande>\n  </bisaccia>\n  <morra><domande>" +
                            question("Another castle's?", "<perche>Not this one.</perche>") +
                            "</domande></morra>\n</banca>";
    const auto table = parseExplanations(xml, "bisaccia");

    struct Row {
        const char* question;
        const char* perche;
        const char* pagina;
    };
    // The first row joins the text around and inside the CDATA section into one string. Where only
    // one half is given, the other is an empty string and the entry still exists.
    const Row rows[] = {
        {"Both?", "Because of both.", "La Principessa"},
        {"Why only?", "Just why.", ""},
        {"Page only?", "", "Il castello"},
    };
    for (const Row& r : rows) {
        const auto found = table.find(r.question);
        // Ends the test on a missing entry, because the next lines read through found.
        ASSERT_NE(found, table.end()) << r.question;
        EXPECT_EQ(found->second.perche, r.perche) << r.question;
        EXPECT_EQ(found->second.pagina, r.pagina) << r.question;
    }
    // A question with neither (or with both empty) has no entry: it shows no why line.
    EXPECT_EQ(table.count("Neither?"), 0u);
    EXPECT_EQ(table.count("Empty ones?"), 0u);
    EXPECT_EQ(table.count("Another castle's?"), 0u);
    EXPECT_EQ(table.size(), 3u);
    // The entry absent for bisaccia turns up when the same text is read for morra, so the second
    // argument picks the section.
    EXPECT_EQ(parseExplanations(xml, "morra").at("Another castle's?").perche, "Not this one.");
}

TEST(Spiegazioni, ADamagedBankGivesNoExplanations) {
    const std::string good = question("Q?", "<perche>Why.</perche>", " pagina=\"P\"");
    // The list takes its type from its items, so each must already be a std::string. In the third
    // and fourth banks the question is complete before the damage comes, and must still be
    // dropped.
    for (const std::string& xml : {
             std::string(),
             std::string("not xml at all"),
             "<banca><bisaccia><domande>" + good,  // cut short
             "<banca><bisaccia><domande>" + good + "</domande></morra></banca>",
             std::string("<banca><bisaccia><domande><domanda pagina=\"P\"/></domande>"
                         "</bisaccia></banca>"),  // a question with no text
             std::string("\xff\xfe<banca>\x01</banca>"),
         }) {
        SCOPED_TRACE(xml);
        EXPECT_TRUE(parseExplanations(xml, "bisaccia").empty());
    }
    // The same question in a sound bank is found.
    EXPECT_EQ(parseExplanations(
                  "<banca><bisaccia><domande>" + good + "</domande></bisaccia></banca>", "bisaccia")
                  .size(),
              1u);
}

}  // namespace
}  // namespace castelli

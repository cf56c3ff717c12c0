/*
 * Checks the XML text helpers against pugixml documents built in memory: mapping byte offsets to
 * line numbers, gathering text, listing positional children and walking elements with a callback
 * that can prune a subtree.
 */
#include "platform/XmlText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace castelli {

TEST(XmlText, LineIndexNamesTheLineOfEveryOffset) {
    const LineIndex lines("ab\ncd\n\nef");
    struct Case {
        std::ptrdiff_t offset;
        int line;
    };
    const Case cases[] = {{-1, 1}, {0, 1}, {2, 1}, {3, 2}, {5, 2}, {6, 3}, {7, 4}, {9, 4}, {99, 4}};
    for (const Case& c : cases) EXPECT_EQ(lines.lineAt(c.offset), c.line) << c.offset;
}

// Whole text, positions and the element walk, on one document; the walk skips what `visit`
// declines and keeps no stack, so a very deep document is walked like a flat one.
TEST(XmlText, WalksTextAndElementsInDocumentOrder) {
    pugi::xml_document doc;
    const std::string xml =
        "<r>\n  <a>x<!--c--><b>y</b>&amp;</a>\n  text\n  <skip><hidden/></skip><c/>\n</r>";
    // Keeping comments and blank text as nodes makes the helpers themselves leave them out of the
    // results below.
    ASSERT_TRUE(
        doc.load_buffer(xml.data(), xml.size(),
                        pugi::parse_default | pugi::parse_comments | pugi::parse_ws_pcdata));
    const pugi::xml_node root = doc.document_element();
    EXPECT_EQ(xmlWholeText(root.child("a")), "xy&");
    EXPECT_EQ(LineIndex(xml).lineOf(root.child("c")), 4);

    std::vector<std::string> positions;
    for (const pugi::xml_node& n : xmlPositionalChildren(root)) {
        positions.push_back(isXmlText(n) ? "text" : n.name());
    }
    EXPECT_EQ(positions, (std::vector<std::string>{"a", "text", "skip", "c"}));

    std::vector<std::string> visited;
    forEachXmlElement(doc, [&](const pugi::xml_node& n) {
        visited.push_back(n.name());
        // False prunes only the children: "skip" is recorded, "hidden" is not, and the walk goes
        // on to "c".
        return std::string_view(n.name()) != "skip";
    });
    EXPECT_EQ(visited, (std::vector<std::string>{"r", "a", "b", "skip", "c"}));

    std::string deep;
    for (int i = 0; i < 200000; ++i) deep += "<w>";
    deep += "z";
    for (int i = 0; i < 200000; ++i) deep += "</w>";
    pugi::xml_document deepDoc;
    ASSERT_TRUE(deepDoc.load_buffer(deep.data(), deep.size()));
    EXPECT_EQ(xmlWholeText(deepDoc), "z");
}

}  // namespace castelli

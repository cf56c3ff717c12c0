/*
 * Classifies pugixml nodes, steps through them in document order by following parent and sibling
 * links instead of keeping a stack, and maps byte offsets to line numbers.
 */
#include "platform/XmlText.h"

#include <algorithm>

namespace castelli {

bool isXmlBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), isXmlSpace);
}

bool isXmlText(const pugi::xml_node& node) {
    return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

bool holdsXmlPosition(const pugi::xml_node& node) {
    if (node.type() == pugi::node_element) return true;
    return isXmlText(node) && !isXmlBlank(node.value());
}

std::vector<pugi::xml_node> xmlPositionalChildren(const pugi::xml_node& node) {
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (holdsXmlPosition(child)) out.push_back(child);
    }
    return out;
}

std::string xmlWholeText(const pugi::xml_node& node) {
    if (isXmlText(node)) return node.value();
    std::string out;
    for (pugi::xml_node n = xmlNextNode(node, node); n; n = xmlNextNode(n, node)) {
        if (isXmlText(n)) out += n.value();
    }
    return out;
}

// Without a child to enter, it climbs until an ancestor has a next sibling, stopping at `root` so
// that nothing beside `root` is visited. In <r><a><b/></a><c/></r>, the step from b climbs to a
// and returns c; the step from c reaches r and returns null.
pugi::xml_node xmlNextNode(const pugi::xml_node& node, const pugi::xml_node& root, bool descend) {
    if (descend && node.first_child()) return node.first_child();
    pugi::xml_node current = node;
    while (current && current != root && !current.next_sibling()) current = current.parent();
    if (!current || current == root) return {};
    return current.next_sibling();
}

LineIndex::LineIndex(std::string_view text) {
    lineStarts_.push_back(0);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') lineStarts_.push_back(i + 1);
    }
}

int LineIndex::lineAt(std::ptrdiff_t offset) const {
    if (offset < 0) return 1;
    auto after =
        std::upper_bound(lineStarts_.begin(), lineStarts_.end(), static_cast<std::size_t>(offset));
    return static_cast<int>(after - lineStarts_.begin());
}

}  // namespace castelli

// Fuzz target of the page-text reader: any text is read or refused cleanly, and every page and
// every fault it names lies on a line of the text.
//
// Seeds: the shipped page files (scripts/fuzz-seeds).
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "pages/PageTexts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using castelli::fuzz::expectLine;
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    const int lines = castelli::fuzz::lineCount(xml);
    const castelli::PageFile file = castelli::parsePageFile(xml);
    expectLine(file.rootLine, lines);
    for (const castelli::PageIssue& issue : file.issues) {
        expectLine(issue.line, lines);
        if (issue.message.empty()) std::abort();
    }
    if (!file.pages) return 0;
    const auto checkSet = [&](const std::vector<castelli::Page>& set) {
        for (const castelli::Page& page : set) {
            expectLine(page.line, lines);
            castelli::wrappedLineCount(page.text);
            castelli::countCharacters(page.title);
        }
    };
    checkSet(file.pages->approfondimenti);
    for (const auto& set : file.pages->keySets) checkSet(set);
    return 0;
}

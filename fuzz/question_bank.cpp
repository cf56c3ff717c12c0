// Fuzz target of the question-bank reader: any text is read or refused cleanly for every
// castle, a refusal says why and holds no records, a fault's line lies in the text, and the
// same text read twice gives the same records.
//
// Seeds: the shipped banks (scripts/fuzz-seeds).
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FuzzSupport.h"
#include "navigation/Castles.h"
#include "quiz/QuestionBank.h"

namespace {

template <typename T>
void check(const castelli::BankRead<T>& read, const castelli::BankRead<T>& again, int lines) {
    using castelli::BankStatus;
    if (read.status != again.status || read.records != again.records) std::abort();
    if (read.status == BankStatus::Failed) {
        if (read.problem.empty() || !read.records.empty()) std::abort();
        castelli::fuzz::expectLine(read.line, lines, true);
    } else if (read.status == BankStatus::NoSection && !read.records.empty()) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    const int lines = castelli::fuzz::lineCount(xml);
    for (const castelli::Castle& castle : castelli::kCastles) {
        check(castelli::parseQuestions(xml, castle.bankTag),
              castelli::parseQuestions(xml, castle.bankTag), lines);
        check(castelli::parseAnagrams(xml, castle.bankTag),
              castelli::parseAnagrams(xml, castle.bankTag), lines);
    }
    return 0;
}

// The question banks: the multiple-choice questions and the enigmas of each castle.
//
// A bank is an XML text resource, "ProvaReading" or "Livello2" followed by the language
// code. Only the castle tags, the section names "domande" and "anagrammi", the attribute
// "name" and its value "vera" are matched by name; everything else is read by position:
//
//   <any>                                   root, any name
//     <bisaccia>                            castle element, at any depth, any number of them
//       <domande>                           questions, one child each
//         <any><any>question text</any>
//              <any><any name="vera">right</any><any name="x">wrong</any></any></any>
//       <anagrammi>                         enigmas, one child each
//         <any><any>riddle</any><any>solution</any></any>
//
// Positions count elements and text that is not whitespace only; comments and processing
// instructions do not count. Texts are the whole text content of a node (all descendant
// text, character references decoded), never trimmed.
//
// Banks are parsed anew at every read and never cached, so a reader always sees the bank
// as it ships and the order of the records is the same from one read to the next.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace castelli {

/// One multiple-choice question.
struct Questions {
    std::string domanda;                  ///< the question text
    std::vector<std::string> risposte;    ///< the answer texts, in bank order
    std::map<std::string, bool> correct;  ///< answer text -> marked right ("vera")

    bool operator==(const Questions&) const = default;
};

/// One enigma: a riddle whose solution is one word.
struct Anagrams {
    std::string domanda;   ///< the riddle
    std::string risposta;  ///< its solution; its characters are the letters to find

    bool operator==(const Anagrams&) const = default;
};

/// How a bank read ended.
enum class BankStatus {
    Failed,     ///< the read could not be made: no records, the caller keeps what it had
    NoSection,  ///< the castle has no section of that kind: the caller keeps what it had
    Ok,         ///< `records` holds the last section of that kind (possibly empty)
};

/// The outcome of one read: a status, the records when Ok, and what was wrong when Failed.
template <typename T>
struct BankRead {
    BankStatus status = BankStatus::Failed;
    std::vector<T> records;  ///< empty unless status is Ok
    std::string problem;     ///< when Failed: "castle bisaccia: question 3 has no answer list"
    int line = 0;            ///< when Failed: 1-based line of the fault in the text, 0 if none

    bool ok() const { return status == BankStatus::Ok; }
};

/// Base name of the dungeon bank ("domande" and "anagrammi").
inline constexpr std::string_view kDungeonBank = "ProvaReading";
/// Base name of the rooms bank ("domande").
inline constexpr std::string_view kRoomsBank = "Livello2";

/// Reads the castle's questions from the resource bankBaseName + languageCode.
/// A failed read logs one warning naming the resource, the castle and the fault.
BankRead<Questions> LoadQuestions(std::string_view bankBaseName, std::string_view languageCode,
                                  std::string_view castleTag);
/// Reads the castle's enigmas from the dungeon bank of languageCode; logs a failed read.
BankRead<Anagrams> LoadAnagrams(std::string_view languageCode, std::string_view castleTag);

/// Reads the castle's questions from the XML text of a bank; never logs.
BankRead<Questions> parseQuestions(std::string_view xml, std::string_view castleTag);
/// Reads the castle's enigmas from the XML text of a bank; never logs.
BankRead<Anagrams> parseAnagrams(std::string_view xml, std::string_view castleTag);

/// The one log line for a failed read: "RESOURCE: PROBLEM (line N)".
std::string describeBankFailure(std::string_view resourceName, std::string_view problem, int line);

}  // namespace castelli

/*
 * Turns algorithm names into enumeration values and those into generators.
 * parseMazeGenerationAlgorithm compares its input with the names from mazeGenerationAlgorithmName,
 * so the spelling lives in one place, and makeMazeGenerator then builds the matching class.
 */
#include "maze/MazeGenerationAlgorithm.h"

#include "maze/DivisionMazeGenerator.h"
#include "maze/RecursiveMazeGenerator.h"
#include "maze/TreeMazeGenerator.h"

namespace castelli {
namespace {

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Only A to Z are folded, so the result does not depend on the locale: 'R' becomes 'r',
        // while digits and other bytes must match exactly.
        const auto lower = [](char ch) {
            return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
        };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

std::string_view mazeGenerationAlgorithmName(MazeGenerationAlgorithm algorithm) {
    switch (algorithm) {
        case MazeGenerationAlgorithm::PureRecursive:
            return "PureRecursive";
        case MazeGenerationAlgorithm::RecursiveTree:
            return "RecursiveTree";
        case MazeGenerationAlgorithm::RandomTree:
            return "RandomTree";
        case MazeGenerationAlgorithm::OldestTree:
            return "OldestTree";
        case MazeGenerationAlgorithm::RecursiveDivision:
            return "RecursiveDivision";
    }
    // Reached only by a value cast from a number outside the enumeration, such as 5.
    return "";
}

std::optional<MazeGenerationAlgorithm> parseMazeGenerationAlgorithm(std::string_view name) {
    // The search runs over kMazeGenerationAlgorithms, so an algorithm left out of that array
    // cannot be chosen by name even if both switches handle it.
    for (const MazeGenerationAlgorithm algorithm : kMazeGenerationAlgorithms) {
        if (equalIgnoringCase(name, mazeGenerationAlgorithmName(algorithm))) return algorithm;
    }
    return std::nullopt;
}

std::unique_ptr<BasicMazeGenerator> makeMazeGenerator(MazeGenerationAlgorithm algorithm, int rows,
                                                      int columns) {
    switch (algorithm) {
        case MazeGenerationAlgorithm::PureRecursive:
            return std::make_unique<RecursiveMazeGenerator>(rows, columns);
        case MazeGenerationAlgorithm::RecursiveTree:
            return std::make_unique<RecursiveTreeMazeGenerator>(rows, columns);
        case MazeGenerationAlgorithm::RandomTree:
            return std::make_unique<RandomTreeMazeGenerator>(rows, columns);
        case MazeGenerationAlgorithm::OldestTree:
            return std::make_unique<OldestTreeMazeGenerator>(rows, columns);
        case MazeGenerationAlgorithm::RecursiveDivision:
            return std::make_unique<DivisionMazeGenerator>(rows, columns);
    }
    // Callers that cast a number to the enumeration must check for this null; a value from
    // parseMazeGenerationAlgorithm does not lead here.
    return nullptr;
}

}  // namespace castelli

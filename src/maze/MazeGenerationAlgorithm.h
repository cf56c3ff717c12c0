// The five maze generators by name and number, and the factory that makes one.
#pragma once

#include "maze/BasicMazeGenerator.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace castelli {

/// Which generator builds a maze.
enum class MazeGenerationAlgorithm : std::int32_t {
    PureRecursive = 0,      ///< RecursiveMazeGenerator
    RecursiveTree = 1,      ///< RecursiveTreeMazeGenerator
    RandomTree = 2,         ///< RandomTreeMazeGenerator
    OldestTree = 3,         ///< OldestTreeMazeGenerator
    RecursiveDivision = 4,  ///< DivisionMazeGenerator
};

/// Every algorithm, in the order of its number.
inline constexpr MazeGenerationAlgorithm kMazeGenerationAlgorithms[] = {
    MazeGenerationAlgorithm::PureRecursive, MazeGenerationAlgorithm::RecursiveTree,
    MazeGenerationAlgorithm::RandomTree, MazeGenerationAlgorithm::OldestTree,
    MazeGenerationAlgorithm::RecursiveDivision};

/// The enumeration name ("RandomTree"); "" for a value outside the enumeration.
std::string_view mazeGenerationAlgorithmName(MazeGenerationAlgorithm algorithm);
/// The algorithm named `name`, letter case ignored; nothing for an unknown name.
std::optional<MazeGenerationAlgorithm> parseMazeGenerationAlgorithm(std::string_view name);

/// A fresh generator of `algorithm` for a rows x columns grid (see BasicMazeGenerator for the
/// size rules); null for a value outside the enumeration.
std::unique_ptr<BasicMazeGenerator> makeMazeGenerator(MazeGenerationAlgorithm algorithm, int rows,
                                                      int columns);

}  // namespace castelli

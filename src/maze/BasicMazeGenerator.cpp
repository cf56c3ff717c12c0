#include "maze/BasicMazeGenerator.h"

#include "platform/Log.h"

#include <climits>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace castelli {
namespace {

// |size| raised to 1, computed wide so that INT_MIN has a magnitude too.
std::int64_t sideLength(int size) {
    const std::int64_t magnitude = size < 0 ? -static_cast<std::int64_t>(size) : size;
    return magnitude == 0 ? 1 : magnitude;
}

std::string cellText(int row, int column) {
    return std::to_string(row) + " " + std::to_string(column);
}

}  // namespace

BasicMazeGenerator::BasicMazeGenerator(int rows, int columns) : shared_(Random::shared()) {
    const std::int64_t rowCount = sideLength(rows);
    const std::int64_t columnCount = sideLength(columns);
    // Cells are numbered with int (pending lists, walks), so the whole grid must fit one.
    if (rowCount > INT_MAX || columnCount > INT_MAX || rowCount * columnCount > INT_MAX) {
        throw std::length_error("maze grid too large: " + std::to_string(rows) + " x " +
                                std::to_string(columns));
    }
    mMazeRows = static_cast<int>(rowCount);
    mMazeColumns = static_cast<int>(columnCount);
    mMaze.assign(static_cast<std::size_t>(rowCount * columnCount), MazeCell{});
}

MazeCell& BasicMazeGenerator::GetMazeCell(int row, int column) {
    if (!contains(row, column)) {
        logDebug("Maze", cellText(row, column));
        throw std::out_of_range("maze cell out of range: " + cellText(row, column));
    }
    return cellAt(row, column);
}

const MazeCell& BasicMazeGenerator::GetMazeCell(int row, int column) const {
    return const_cast<BasicMazeGenerator*>(this)->GetMazeCell(row, column);
}

void BasicMazeGenerator::SetMazeCell(int row, int column, const MazeCell& cell) {
    if (!contains(row, column)) {
        throw std::out_of_range("maze cell out of range: " + cellText(row, column));
    }
    cellAt(row, column) = cell;
}

int BasicMazeGenerator::drawFromSource(int minInclusive, int maxExclusive) {
    const int value = drawSource_(minInclusive, maxExclusive);
    // A scripted source that leaves the range would send a generator off the grid.
    if (value < minInclusive || value >= maxExclusive) {
        throw std::out_of_range("maze draw " + std::to_string(value) + " outside [" +
                                std::to_string(minInclusive) + ", " + std::to_string(maxExclusive) +
                                ")");
    }
    return value;
}

}  // namespace castelli

/*
 * Builds a maze by adding walls to an open grid. GenerateMaze queues the whole grid, and each pass
 * of its loop takes one rectangle off the queue and hands it to a divide method, which raises a
 * wall with one gap and queues the two parts. Both parts are smaller than their source, so the
 * queue runs dry once single cells are left.
 */
#include "maze/DivisionMazeGenerator.h"

namespace castelli {

std::string DivisionMazeGenerator::IntRect::toString() const {
    return "[IntRect " + std::to_string(left) + "-" + std::to_string(right) + " " +
           std::to_string(bottom) + "-" + std::to_string(top) + "]";
}

void DivisionMazeGenerator::GenerateMaze() {
    const int rows = RowCount();
    const int columns = ColumnCount();
    for (int r = 0; r < rows; ++r) {
        cellAt(r, 0).WallLeft = true;
        cellAt(r, columns - 1).WallRight = true;
    }
    for (int c = 0; c < columns; ++c) {
        cellAt(0, c).WallBack = true;
        cellAt(rows - 1, c).WallFront = true;
    }

    rectsToDivide.push({0, columns, rows, 0});
    while (!rectsToDivide.empty()) {
        const IntRect rect = rectsToDivide.front();
        rectsToDivide.pop();
        const int width = rect.right - rect.left;
        const int height = rect.top - rect.bottom;
        if (width >= 2 && height >= 2) {
            if (width > height) {
                divideVertical(rect);
            } else if (height > width) {
                divideHorizontal(rect);
            } else if (draw(0, 100) >= 43) {
                divideVertical(rect);
            } else {
                divideHorizontal(rect);
            }
        } else if (width >= 2) {
            divideVertical(rect);
        } else if (height >= 2) {
            divideHorizontal(rect);
        }
    }
}

void DivisionMazeGenerator::divideVertical(const IntRect& rect) {
    // The upper bound is exclusive, so the cut is at most right - 2 and both parts keep a column:
    // with columns 0 to 3, a cut of 1 queues 0-2 and 2-4.
    const int cut = draw(rect.left, rect.right - 1);
    for (int r = rect.bottom; r < rect.top; ++r) {
        cellAt(r, cut).WallRight = true;
        cellAt(r, cut + 1).WallLeft = true;
    }
    const int door = draw(rect.bottom, rect.top);
    // A boundary counts as closed when either cell has its flag, so the door must be cleared on
    // both sides.
    cellAt(door, cut).WallRight = false;
    if (cut + 1 < rect.right) cellAt(door, cut + 1).WallLeft = false;
    rectsToDivide.push({rect.left, cut + 1, rect.top, rect.bottom});
    rectsToDivide.push({cut + 1, rect.right, rect.top, rect.bottom});
}

void DivisionMazeGenerator::divideHorizontal(const IntRect& rect) {
    // The wall stands between rows cut and cut + 1, so the top row is never drawn.
    const int cut = draw(rect.bottom, rect.top - 1);
    for (int c = rect.left; c < rect.right; ++c) {
        cellAt(cut, c).WallFront = true;
        cellAt(cut + 1, c).WallBack = true;
    }
    const int door = draw(rect.left, rect.right);
    cellAt(cut, door).WallFront = false;
    if (cut + 1 < rect.top) cellAt(cut + 1, door).WallBack = false;
    rectsToDivide.push({rect.left, rect.right, cut + 1, rect.bottom});
    rectsToDivide.push({rect.left, rect.right, rect.top, cut + 1});
}

}  // namespace castelli

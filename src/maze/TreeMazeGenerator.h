// Growing-tree mazes: a list of pending cells grows from a drawn start cell; each round takes
// one pending cell, opens the way to one free neighbour (which joins the list) or, with none
// left, drops the cell. The three variants differ only in which pending cell they take.
#pragma once

#include "maze/BasicMazeGenerator.h"
#include "maze/CellBits.h"
#include "maze/InsertionOrderList.h"

#include <string>

namespace castelli {

class TreeMazeGenerator : public BasicMazeGenerator {
  public:
    /// A pending cell and the move by which it was reached.
    struct CellToVisit {
        int Row = 0;
        int Column = 0;
        Direction MoveMade = Direction::Start;

        /// "[MazeCell row column]", for diagnostics.
        std::string toString() const;
        friend bool operator==(const CellToVisit&, const CellToVisit&) = default;
    };

    TreeMazeGenerator(int rows, int columns);

    /// Grows the maze from a start cell drawn row first, then column. Closed boundaries
    /// between two cells carry the flag on both sides.
    void GenerateMaze() override;
    /// The index of the pending list to take next, between 0 and `max` (the last index).
    virtual int GetCellInRange(int max) = 0;

  protected:
    /// The pending cells in insertion order.
    InsertionOrderList<CellToVisit> mCellsToVisit;

  private:
    void enqueue(const CellToVisit& entry);

    // A neighbour is free when it is neither visited nor waiting in the pending list. A cell
    // only leaves the list once it is visited, and is only visited once it has joined the
    // list, so "free" is exactly "never joined": one bit per cell answers both tests in
    // constant time, where searching the list would take time in proportion to its length.
    CellBits joined_;
};

/// Always takes the newest pending cell: long winding corridors.
class RecursiveTreeMazeGenerator : public TreeMazeGenerator {
  public:
    using TreeMazeGenerator::TreeMazeGenerator;
    int GetCellInRange(int max) override { return max; }
};

/// Takes any pending cell, drawn uniformly: many short dead ends.
class RandomTreeMazeGenerator : public TreeMazeGenerator {
  public:
    using TreeMazeGenerator::TreeMazeGenerator;
    int GetCellInRange(int max) override { return draw(0, max + 1); }
};

/// Always takes the oldest pending cell: straight corridors fanning out from the start.
class OldestTreeMazeGenerator : public TreeMazeGenerator {
  public:
    using TreeMazeGenerator::TreeMazeGenerator;
    int GetCellInRange(int) override { return 0; }
};

}  // namespace castelli

// One bit per cell of a grid, for the generators' own bookkeeping.
//
// Kept apart from the cells because it is eight times denser: the tests a generator makes on
// every neighbour read this array only, which stays in cache on grids where the cells do not.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace castelli {

class CellBits {
  public:
    /// `count` bits, all clear.
    explicit CellBits(std::size_t count) : words_((count + 63) / 64, 0) {}

    /// Whether bit `index` is set.
    bool test(std::size_t index) const { return (words_[index >> 6] >> (index & 63)) & 1u; }
    /// Sets bit `index`.
    void set(std::size_t index) { words_[index >> 6] |= std::uint64_t{1} << (index & 63); }

  private:
    std::vector<std::uint64_t> words_;
};

}  // namespace castelli

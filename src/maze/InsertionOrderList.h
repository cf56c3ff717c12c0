// A list kept in insertion order that is read and shrunk by position: append at the end, read
// the entry at any index, remove the entry at any index.
//
// The growing-tree generators take their pending cell from the newest end, the oldest end or
// anywhere at random, and remove it from where it stands. A vector makes a removal from the
// middle O(n); this list never moves entries when one is removed. Entries sit in insertion
// slots with an alive bit; the slots of removed entries ("holes") stay until enough of them
// pile up, then the live entries are packed together again.
//
// While there are no holes, index i is simply slot head + i, so a stack or a queue costs O(1)
// per operation. Once a removal leaves a hole, an index is found in two steps: a Fenwick tree
// over the live counts of blocks of 64 slots finds the block in O(log(n / 64)), then a
// broadword select finds the slot among the block's alive bits. (A tree over single slots
// would be six levels deeper, each a dependent load the processor cannot guess ahead.)
// Packing happens when the dead slots outnumber the live entries, so its cost is spread over
// the removals that made them: O(1) each.
#pragma once

#include <bit>
#include <cassert>
#include <cstdint>
#include <vector>

namespace castelli {

/// The position of the set bit of `word` that has `rank` set bits below it; `rank` must be
/// less than the number of set bits.
inline int selectSetBit(std::uint64_t word, int rank) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHighs = 0x8080808080808080ull;
    // Set bits per byte, then in byte i the total of bytes 0 to i (at most 64: fits a byte).
    std::uint64_t counts = word - ((word >> 1) & 0x5555555555555555ull);
    counts = (counts & 0x3333333333333333ull) + ((counts >> 2) & 0x3333333333333333ull);
    counts = (counts + (counts >> 4)) & 0x0f0f0f0f0f0f0f0full;
    const std::uint64_t totals = counts * kOnes;
    // Per byte, (0x80 | rank) - total keeps its high bit exactly when total <= rank: those
    // bytes lie wholly below the wanted bit, and since the totals grow they come first.
    const std::uint64_t below =
        ((static_cast<std::uint64_t>(rank) * kOnes | kHighs) - totals) & kHighs;
    const int byte = std::countr_zero(~below & kHighs) >> 3;
    int rest = rank - static_cast<int>(((totals << 8) >> (8 * byte)) & 0xff);
    std::uint64_t bits = (word >> (8 * byte)) & 0xff;
    for (; rest > 0; --rest) bits &= bits - 1;
    return 8 * byte + std::countr_zero(bits);
}

template <typename T>
class InsertionOrderList {
  public:
    /// Number of entries.
    int size() const { return live_; }
    /// Whether the list holds no entry.
    bool empty() const { return live_ == 0; }

    /// Appends an entry after every other.
    void push_back(const T& value) {
        lookedUpIndex_ = -1;
        const int slot = static_cast<int>(slots_.size());
        slots_.push_back(value);
        if ((slot & 63) == 0) alive_.push_back(0);
        alive_.back() |= std::uint64_t{1} << (slot & 63);
        ++live_;
        if (indexed_) {
            if ((slot & 63) == 0) {
                appendBlockToTree();
            } else {
                addToTree(slot >> 6, 1);
            }
        }
    }

    /// The entry at `index` (0 the oldest, size() - 1 the newest).
    const T& operator[](int index) const { return slots_[static_cast<std::size_t>(slotOf(index))]; }

    /// Removes the entry at `index`; later entries move one index down.
    void erase(int index) {
        const int slot = slotOf(index);
        lookedUpIndex_ = -1;
        markDead(slot);
        --live_;
        if (live_ == 0) {
            clear();
            return;
        }
        if (indexed_) addToTree(slot >> 6, -1);
        if (slot == head_) {
            ++head_;
            while (!isAlive(head_)) {
                ++head_;
                --holes_;
            }
        } else if (slot == static_cast<int>(slots_.size()) - 1) {
            popSlot();
            while (!isAlive(static_cast<int>(slots_.size()) - 1)) {
                popSlot();
                --holes_;
            }
        } else {
            ++holes_;
            if (!indexed_) buildTree();
        }
        if (head_ + holes_ > live_ + kPackSlack) pack();
    }

    /// Removes every entry.
    void clear() {
        slots_.clear();
        alive_.clear();
        tree_.clear();
        live_ = head_ = holes_ = 0;
        indexed_ = false;
        lookedUpIndex_ = -1;
    }

  private:
    // Dead slots tolerated beyond the live count before packing, so tiny lists do not pack
    // on every removal.
    static constexpr int kPackSlack = 64;

    bool isAlive(int slot) const {
        return (alive_[static_cast<std::size_t>(slot >> 6)] >> (slot & 63)) & 1u;
    }
    void markDead(int slot) {
        alive_[static_cast<std::size_t>(slot >> 6)] &= ~(std::uint64_t{1} << (slot & 63));
    }

    int slotOf(int index) const {
        assert(index >= 0 && index < live_);
        if (holes_ == 0) return head_ + index;
        // The generators read an entry and then often remove it: remember the last answer.
        if (index == lookedUpIndex_) return lookedUpSlot_;
        // The first block whose running live count passes index: descend the tree without
        // branches, as the way down is as unpredictable as the draw behind the index.
        const int n = static_cast<int>(tree_.size()) - 1;
        const int* const tree = tree_.data();
        int position = 0;
        int remaining = index;
        for (int step = static_cast<int>(std::bit_floor(static_cast<unsigned>(n))); step > 0;
             step >>= 1) {
            const int next = position + step;
            const int inside = -static_cast<int>(next <= n);  // all ones or zero
            const int count = tree[next & inside];            // tree_[0] is never a real node
            const int descend = inside & -static_cast<int>(count <= remaining);
            position += step & descend;
            remaining -= count & descend;
        }
        // `position` blocks lie wholly before; the slot is in block `position`.
        const int slot =
            position * 64 + selectSetBit(alive_[static_cast<std::size_t>(position)], remaining);
        lookedUpIndex_ = index;
        lookedUpSlot_ = slot;
        return slot;
    }

    static int lowBit(int j) { return j & -j; }
    static int blockCount(std::uint64_t bits) { return std::popcount(bits); }

    void popSlot() {
        slots_.pop_back();
        if ((slots_.size() & 63) == 0) {
            alive_.pop_back();
            if (indexed_) tree_.pop_back();  // the last node holds no other node's count
        }
    }

    // tree_[j] holds the live slots of blocks (j - lowBit(j), j], 1-based; tree_[0] unused.
    void buildTree() {
        const int n = static_cast<int>(alive_.size());
        tree_.assign(static_cast<std::size_t>(n) + 1, 0);
        for (int j = 1; j <= n; ++j) {
            tree_[static_cast<std::size_t>(j)] +=
                blockCount(alive_[static_cast<std::size_t>(j) - 1]);
            const int parent = j + lowBit(j);
            if (parent <= n) {
                tree_[static_cast<std::size_t>(parent)] += tree_[static_cast<std::size_t>(j)];
            }
        }
        indexed_ = true;
    }

    // Extends the tree by the block just started (one live slot): its node sums itself and
    // the nodes that tile the rest of its range.
    void appendBlockToTree() {
        const int j = static_cast<int>(alive_.size());
        int sum = 1;
        for (int k = j - 1; k > j - lowBit(j); k -= lowBit(k)) {
            sum += tree_[static_cast<std::size_t>(k)];
        }
        tree_.push_back(sum);
    }

    void addToTree(int block, int delta) {
        const int n = static_cast<int>(tree_.size()) - 1;
        for (int j = block + 1; j <= n; j += lowBit(j)) tree_[static_cast<std::size_t>(j)] += delta;
    }

    // Moves the live entries to the front, in order; the tree is rebuilt when a hole next
    // needs it.
    void pack() {
        std::size_t to = 0;
        for (int from = head_; from < static_cast<int>(slots_.size()); ++from) {
            if (isAlive(from)) slots_[to++] = slots_[static_cast<std::size_t>(from)];
        }
        slots_.resize(to);
        alive_.assign((to + 63) / 64, ~std::uint64_t{0});
        if (to & 63) alive_.back() = (std::uint64_t{1} << (to & 63)) - 1;
        tree_.clear();
        head_ = holes_ = 0;
        indexed_ = false;
    }

    std::vector<T> slots_;
    std::vector<std::uint64_t> alive_;  // bit s & 63 of word s >> 6: slot s holds an entry
    std::vector<int> tree_;
    int live_ = 0;
    int head_ = 0;   // every slot before it is dead
    int holes_ = 0;  // dead slots from head_ on
    bool indexed_ = false;
    mutable int lookedUpIndex_ = -1;  // index and slot of the last lookup through the tree
    mutable int lookedUpSlot_ = 0;
};

}  // namespace castelli

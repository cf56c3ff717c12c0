// A list kept in insertion order that is read and shrunk by position: append at the end, read
// the entry at any index, remove the entry at any index.
//
// The growing-tree generators take their pending cell from the newest end, the oldest end or
// anywhere at random, and remove it from where it stands. A vector makes a removal from the
// middle O(n); this list never moves entries when one is removed. Entries sit in insertion
// slots with an alive mark; the slots of removed entries ("holes") stay until enough of them
// pile up, then the live entries are packed together again. While there are no holes, index i
// is simply slot head + i, so a stack or a queue costs O(1) per operation. Once a removal
// leaves a hole, a Fenwick tree over the alive marks turns an index into its slot in
// O(log n). Packing happens when the dead slots outnumber the live entries, so its cost is
// spread over the removals that made them: O(1) each.
#pragma once

#include <cassert>
#include <cstdint>
#include <vector>

namespace castelli {

template <typename T>
class InsertionOrderList {
  public:
    /// Number of entries.
    int size() const { return live_; }
    /// Whether the list holds no entry.
    bool empty() const { return live_ == 0; }

    /// Appends an entry after every other.
    void push_back(const T& value) {
        slots_.push_back(value);
        alive_.push_back(1);
        ++live_;
        if (indexed_) appendToTree();
    }

    /// The entry at `index` (0 the oldest, size() - 1 the newest).
    const T& operator[](int index) const { return slots_[static_cast<std::size_t>(slotOf(index))]; }

    /// Removes the entry at `index`; later entries move one index down.
    void erase(int index) {
        const int slot = slotOf(index);
        alive_[static_cast<std::size_t>(slot)] = 0;
        --live_;
        if (live_ == 0) {
            clear();
            return;
        }
        if (indexed_) addToTree(slot, -1);
        if (slot == head_) {
            ++head_;
            while (!alive_[static_cast<std::size_t>(head_)]) {
                ++head_;
                --holes_;
            }
        } else if (slot == static_cast<int>(slots_.size()) - 1) {
            popSlot();
            while (!alive_.back()) {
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
    }

  private:
    // Dead slots tolerated beyond the live count before packing, so tiny lists do not pack
    // on every removal.
    static constexpr int kPackSlack = 64;

    int slotOf(int index) const {
        assert(index >= 0 && index < live_);
        if (holes_ == 0) return head_ + index;
        // Smallest slot whose count of live slots up to it is index + 1.
        const int n = static_cast<int>(tree_.size()) - 1;
        int position = 0;
        int remaining = index + 1;
        for (int step = highestPowerOfTwo(n); step > 0; step >>= 1) {
            const int next = position + step;
            if (next <= n && tree_[static_cast<std::size_t>(next)] < remaining) {
                position = next;
                remaining -= tree_[static_cast<std::size_t>(next)];
            }
        }
        return position;  // 1-based position of the last slot before it, so its 0-based slot
    }

    static int highestPowerOfTwo(int n) {
        int power = 1;
        while (power <= n / 2) power *= 2;
        return n > 0 ? power : 0;
    }
    static int lowBit(int j) { return j & -j; }

    void popSlot() {
        slots_.pop_back();
        alive_.pop_back();
        if (indexed_) tree_.pop_back();  // the last node holds no other node's count
    }

    // tree_[j] holds the number of live slots in (j - lowBit(j), j], 1-based; tree_[0] unused.
    void buildTree() {
        const int n = static_cast<int>(slots_.size());
        tree_.assign(static_cast<std::size_t>(n) + 1, 0);
        for (int j = 1; j <= n; ++j) {
            tree_[static_cast<std::size_t>(j)] += alive_[static_cast<std::size_t>(j) - 1];
            const int parent = j + lowBit(j);
            if (parent <= n) {
                tree_[static_cast<std::size_t>(parent)] += tree_[static_cast<std::size_t>(j)];
            }
        }
        indexed_ = true;
    }

    // Extends the tree by the slot just appended (alive): its node sums itself and the nodes
    // that tile the rest of its range.
    void appendToTree() {
        const int j = static_cast<int>(slots_.size());
        int sum = 1;
        for (int k = j - 1; k > j - lowBit(j); k -= lowBit(k)) {
            sum += tree_[static_cast<std::size_t>(k)];
        }
        tree_.push_back(sum);
    }

    void addToTree(int slot, int delta) {
        const int n = static_cast<int>(tree_.size()) - 1;
        for (int j = slot + 1; j <= n; j += lowBit(j)) tree_[static_cast<std::size_t>(j)] += delta;
    }

    // Moves the live entries to the front, in order; the tree is rebuilt when a hole next
    // needs it.
    void pack() {
        std::size_t to = 0;
        for (std::size_t from = static_cast<std::size_t>(head_); from < slots_.size(); ++from) {
            if (alive_[from]) slots_[to++] = slots_[from];
        }
        slots_.resize(to);
        alive_.assign(to, 1);
        tree_.clear();
        head_ = holes_ = 0;
        indexed_ = false;
    }

    std::vector<T> slots_;
    std::vector<std::uint8_t> alive_;
    std::vector<int> tree_;
    int live_ = 0;
    int head_ = 0;   // every slot before it is dead
    int holes_ = 0;  // dead slots from head_ on
    bool indexed_ = false;
};

}  // namespace castelli

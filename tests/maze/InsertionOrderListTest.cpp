#include "maze/InsertionOrderList.h"

#include "platform/Random.h"

#include <gtest/gtest.h>

#include <vector>

namespace castelli {
namespace {

// Runs the same operations on the list and on a plain vector and compares them after each
// step. A phase chooses where removals happen; phases follow one another on the same list,
// so the plain slots, the holes with their index and the packing all meet each other.
TEST(InsertionOrderList, MatchesAVectorUnderEveryRemovalPattern) {
    enum class At { Newest, Oldest, Anywhere };
    struct Phase {
        At at;
        int steps;
        int pushPercent;  // chance that a step appends rather than removes
    };
    const Phase phases[] = {
        {At::Newest, 3000, 55},  {At::Oldest, 3000, 55},   {At::Anywhere, 4000, 55},
        {At::Newest, 2000, 40},  {At::Anywhere, 4000, 30}, {At::Oldest, 1000, 60},
        {At::Anywhere, 300, 50}, {At::Newest, 3000, 20},   {At::Anywhere, 3000, 70},
        {At::Oldest, 5000, 35},
    };
    Random random(99);
    InsertionOrderList<int> list;
    std::vector<int> model;
    int next = 0;
    for (const Phase& phase : phases) {
        for (int step = 0; step < phase.steps; ++step) {
            if (model.empty() || random.range(0, 100) < phase.pushPercent) {
                list.push_back(next);
                model.push_back(next);
                ++next;
            } else {
                const int last = static_cast<int>(model.size()) - 1;
                const int index = phase.at == At::Newest   ? last
                                  : phase.at == At::Oldest ? 0
                                                           : random.range(0, last + 1);
                ASSERT_EQ(list[index], model[static_cast<std::size_t>(index)]);
                list.erase(index);
                model.erase(model.begin() + index);
            }
            ASSERT_EQ(list.size(), static_cast<int>(model.size()));
            if (!model.empty()) {
                // Both ends and one index drawn in between.
                const int last = static_cast<int>(model.size()) - 1;
                const int middle = random.range(0, last + 1);
                ASSERT_EQ(list[0], model.front());
                ASSERT_EQ(list[last], model.back());
                ASSERT_EQ(list[middle], model[static_cast<std::size_t>(middle)]);
            }
        }
    }
    for (int i = 0; i < list.size(); ++i) ASSERT_EQ(list[i], model[static_cast<std::size_t>(i)]);
}

TEST(InsertionOrderList, EmptiedListStartsAfresh) {
    InsertionOrderList<int> list;
    for (int i = 0; i < 10; ++i) list.push_back(i);
    list.erase(4);  // leaves a hole
    while (!list.empty()) list.erase(list.size() / 2);
    list.push_back(7);
    list.push_back(8);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0], 7);
    EXPECT_EQ(list[1], 8);
}

TEST(InsertionOrderList, SelectFindsEveryRankOfABlock) {
    const std::uint64_t words[] = {1ull,
                                   0x8000000000000000ull,
                                   ~0ull,
                                   0xaaaaaaaaaaaaaaaaull,
                                   0x00ff00000000ff01ull,
                                   0x8000000100000001ull,
                                   0x123456789abcdef0ull};
    for (const std::uint64_t word : words) {
        int rank = 0;
        for (int bit = 0; bit < 64; ++bit) {
            if (!((word >> bit) & 1u)) continue;
            EXPECT_EQ(selectSetBit(word, rank), bit) << std::hex << word << " rank " << rank;
            ++rank;
        }
    }
}

}  // namespace
}  // namespace castelli

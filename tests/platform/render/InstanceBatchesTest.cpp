#include "platform/render/InstanceBatches.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The batches as text: "a b | c" lists the draws of each batch, in the order they are drawn.
std::string Describe(const std::vector<std::uint32_t>& keys, bool isReordered) {
    std::vector<std::size_t> order;
    std::vector<InstanceBatches::Batch> batches;
    InstanceBatches::Build(keys, isReordered, order, batches);
    std::string text;
    std::size_t covered = 0;
    for (const InstanceBatches::Batch& batch : batches) {
        EXPECT_EQ(batch.first, covered) << "batches must follow each other in the order";
        covered += batch.count;
        text += text.empty() ? "" : " | ";
        for (std::size_t i = batch.first; i < batch.first + batch.count; ++i) {
            EXPECT_EQ(keys[order[i]], keys[order[batch.first]]) << "a batch mixes kinds";
            text += (i == batch.first ? "" : " ") + std::to_string(order[i]);
        }
    }
    EXPECT_EQ(covered, keys.size());
    EXPECT_EQ(order.size(), keys.size());
    return text;
}

}  // namespace

TEST(InstanceBatchesTest, OpaqueDrawsJoinTheirKindAndBlendedOnesOnlyTheirNeighbours) {
    struct Case {
        std::vector<std::uint32_t> keys;
        const char* reordered;  // opaque: each kind in one batch, at its first draw's place
        const char* inOrder;    // blended: the draws' order is kept exactly
    };
    const Case cases[] = {
        {{}, "", ""},
        {{7}, "0", "0"},
        {{1, 1, 1}, "0 1 2", "0 1 2"},
        // Front to back: a near droplet, the ground, then more droplets behind it.
        {{5, 9, 5, 5, 9, 2}, "0 2 3 | 1 4 | 5", "0 | 1 | 2 3 | 4 | 5"},
        {{3, 4, 3, 4}, "0 2 | 1 3", "0 | 1 | 2 | 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.keys));
        EXPECT_EQ(Describe(c.keys, true), c.reordered);
        EXPECT_EQ(Describe(c.keys, false), c.inOrder);
    }
}

/*
 * Groups draws with equal keys by filling two lists: `order` holds draw numbers, and each batch is
 * a run of it. Both lists are cleared first, so a caller can pass the same ones again.
 */
#include "platform/render/InstanceBatches.h"

#include <unordered_map>

void InstanceBatches::Build(const std::vector<std::uint32_t>& keys, bool isReordered,
                            std::vector<std::size_t>& order, std::vector<Batch>& batches) {
    order.clear();
    batches.clear();
    if (!isReordered) {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (batches.empty() || keys[i] != keys[order[batches.back().first]]) {
                batches.push_back({i, 0});
            }
            order.push_back(i);
            ++batches.back().count;
        }
        return;
    }
    // Counted first, so each batch gets its place in `order` at once.
    std::unordered_map<std::uint32_t, std::size_t> batchOf;
    for (const std::uint32_t key : keys) {
        const auto [it, isNew] = batchOf.emplace(key, batches.size());
        if (isNew) {
            batches.push_back({0, 0});
        }
        ++batches[it->second].count;
    }
    // Keys 7, 3, 7 give counts 2 and 1, so the batches start at 0 and 2 and `order` becomes 0, 2,
    // 1.
    std::size_t next = 0;
    for (Batch& batch : batches) {
        batch.first = next;
        next += batch.count;
    }
    std::vector<std::size_t> filled(batches.size(), 0);
    order.assign(keys.size(), 0);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::size_t b = batchOf[keys[i]];
        order[batches[b].first + filled[b]++] = i;
    }
}

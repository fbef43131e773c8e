// Puts draws that can share one instanced draw call together: draws with equal keys (the same
// mesh, materials and facing) become one batch, in an order the picture allows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class InstanceBatches {
public:
    struct Batch {
        std::size_t first = 0;  // into `order`
        std::size_t count = 0;
    };

    // keys[i] names draw i's kind. With isReordered (opaque draws, where the depth test makes
    // the order free) every draw joins the batch of the first earlier draw of its kind, so
    // batches keep the order of their first draws; otherwise (blended draws, where the order is
    // the picture) only neighbours of one kind are joined. `order` lists the draws batch by
    // batch, each batch in the draws' own order.
    static void Build(const std::vector<std::uint32_t>& keys, bool isReordered,
                      std::vector<std::size_t>& order, std::vector<Batch>& batches);
};

// Steps every selected record for every byte, in slot order, through the
// plain trie walk. The measure every faster engine is held to.
#pragma once

#include <vector>

#include "engine/run_collector.h"
#include "engine/scan_engine.h"
#include "tables/trie_node.h"

namespace velmorat {

class ReferenceEngine final : public ScanEngine {
  public:
    // min_length: 1 to RUN_CAPACITY.
    ReferenceEngine(const std::vector<int>& records, BlockSink& sink,
                    std::uint32_t min_length = MIN_RUN);
    ReferenceEngine(const std::vector<int>& records, FileRunSink& sink,
                    std::uint32_t min_length = MIN_RUN);
    void scan(const std::uint8_t* bytes, std::size_t count, std::uint64_t position) override;
    void finish() override { collector_.flush(); }

  private:
    struct Walk {
        int record;
        const TrieNode* trie;
        std::uint32_t current;
    };
    static std::vector<Walk> walks_of(const std::vector<int>& records);

    std::vector<Walk> walks_;
    RunCollector collector_;
};

}  // namespace velmorat

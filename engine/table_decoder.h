// One record's table read as a stream decoder, so that the text mode can
// take every encoding's characters with the bytes each came from. It walks
// the fast engine's data the way the fast kernels do.
#pragma once

#include <cstdint>

#include "engine/char_batch.h"
#include "engine/stream_decoder.h"
#include "tables/fast_tables.h"

namespace velmorat {

class TableDecoder final : public StreamDecoder {
  public:
    explicit TableDecoder(int record);

    void feed(const std::uint8_t* bytes, std::size_t n, std::uint64_t position_of_first,
              CharOut& out) override;
    void reset() override;
    const std::uint16_t* byte_map() const override {
        return table_.kind == FAST_BYTE_MAP ? table_.map : nullptr;
    }
    void add_state(StateDigest& digest) const override {
        digest.add(row_);
        digest.add(deep_);
        if (deep_) digest.add(node_);
    }

  private:
    FastTable table_;
    std::uint32_t row_ = 0;   // rows: the current row; pairs: the lead number or 0
    std::uint32_t node_ = 0;  // rows: the node while the walk is deeper than the rows
    bool deep_ = false;
};

}  // namespace velmorat

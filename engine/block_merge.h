// The ordered merge of the blocks that many lanes (one record each) found in
// one batch of input: they go out exactly in the order in which a plain
// engine, stepping every record for every byte in slot order, hands them
// out: by the position of the byte whose character ended them, and on one
// position in slot order.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/block_sink.h"
#include "engine/run_rules.h"
#include "engine/run_text.h"
#include "engine/worker_pool.h"
#include "tables/table_limits.h"

namespace velmorat {

// Positions merged per task.
constexpr std::size_t MERGE_SPAN = 1 << 10;

// A finished block, waiting for its place in the output.
struct BlockEvent {
    std::uint64_t trigger;  // position of the byte whose character ended it
    std::uint64_t first_byte;
    std::uint32_t offset;     // its characters in the lane's arena, or (with SHARED_CHARS) in
                              // the batch's shared units
    std::uint16_t count;      // at most RUN_CAPACITY
    std::uint16_t last_byte;  // from first_byte: a block's characters are adjacent, at most
                              // RUN_CAPACITY sequences of at most MAX_SEQUENCE_LENGTH bytes
};
static_assert(RUN_CAPACITY * MAX_SEQUENCE_LENGTH <= 0xFFFF, "block span fits 16 bits");

constexpr std::uint32_t SHARED_CHARS = 0x80000000u;

// The blocks one lane found in a batch, in the order found. A lane ends at
// most one block on each position.
struct LaneBlocks {
    int record = 0;
    std::vector<BlockEvent> events;
    std::vector<char16_t> arena;  // the events' characters
    // A lane whose record has the same lists as this one's: its blocks are
    // this lane's too, under this lane's record, and this lane is not stepped.
    const LaneBlocks* same_as = nullptr;

    const LaneBlocks& source() const { return same_as ? *same_as : *this; }

    // The batch's bytes as units, one a byte, where some lanes take the
    // characters of ASCII runs from there (else nullptr).
    const char16_t* shared_units = nullptr;

    const char16_t* chars_of(const BlockEvent& e) const {
        return e.offset & SHARED_CHARS ? shared_units + (e.offset & ~SHARED_CHARS)
                                       : arena.data() + e.offset;
    }

    // Made by the lane once its batch is stepped (else empty, and the merge
    // searches): the first event of each span of MERGE_SPAN positions from
    // spans_from, and after them the number of events.
    std::vector<std::uint32_t> span_first;
    std::uint64_t spans_from = 0;

    void index_spans(std::uint64_t first, std::size_t count) {
        const std::size_t spans = (count + MERGE_SPAN - 1) / MERGE_SPAN;
        span_first.resize(spans + 1);
        std::size_t e = 0;
        for (std::size_t j = 0; j <= spans; ++j) {
            const std::uint64_t from = first + j * MERGE_SPAN;
            while (e < events.size() && events[e].trigger < from) ++e;
            span_first[j] = static_cast<std::uint32_t>(e);
        }
        spans_from = first;
    }

    void add(std::uint64_t trigger, const RunText& t) {
        events.push_back({trigger, t.first_byte, static_cast<std::uint32_t>(arena.size()),
                          static_cast<std::uint16_t>(t.count),
                          static_cast<std::uint16_t>(t.last_byte - t.first_byte)});
        arena.insert(arena.end(), t.chars, t.chars + t.count);
    }
    // A block whose characters are shared_units[at .. at + count).
    void add_shared(std::uint64_t trigger, std::size_t at, std::size_t count,
                    std::uint64_t first_byte, std::uint64_t last_byte) {
        events.push_back({trigger, first_byte, static_cast<std::uint32_t>(at) | SHARED_CHARS,
                          static_cast<std::uint16_t>(count),
                          static_cast<std::uint16_t>(last_byte - first_byte)});
    }
    void clear() {
        events.clear();
        arena.clear();
        span_first.clear();
    }
};

class BlockMerge {
  public:
    // Writes the blocks of `lanes` (in slot order), whose triggers lie in
    // [first, first + count), to `sink` in output order. Spans of positions
    // are formatted in parallel on `pool` and written in order as each is
    // ready.
    void write(std::span<const LaneBlocks* const> lanes, std::uint64_t first, std::size_t count,
               BlockSink& sink, WorkerPool& pool);

    // A block in output order: its event, and the lane (by index) that found it.
    struct Placed {
        const BlockEvent* event;
        std::uint32_t lane;
    };

    // One span's output, kept between batches: made by the sink, or (in a
    // plain format) written here, where no byte is written twice. Its
    // scratch (where each position's blocks go, and the blocks in output
    // order) lives with it, so that merging allocates nothing in the steady
    // state: a span's output is the one thread's that formats the span.
    struct SpanOutput {
        std::vector<std::size_t> at;
        std::vector<Placed> order;
        std::string text;
        std::unique_ptr<char[]> plain;
        std::size_t plain_size = 0, plain_capacity = 0;
        bool is_plain = false;

        char* plain_room(std::size_t size);  // plain_size = size, and room for it
        const char* data() const { return is_plain ? plain.get() : text.data(); }
        std::size_t size() const { return is_plain ? plain_size : text.size(); }
    };

  private:
    // The batch's merge: start() returns the number of spans (0: nothing
    // more to do), then merge_span(j) runs once for each, on up to `threads`
    // threads at once, each span handed out after the ones before it.
    std::size_t start(std::span<const LaneBlocks* const> lanes, std::uint64_t first,
                      std::size_t count, BlockSink& sink, std::size_t threads);
    void merge_span(std::size_t j);
    void format_span(std::size_t j, SpanOutput& out) const;
    void write_ready();

    // the batch being merged
    std::span<const LaneBlocks* const> lanes_;
    std::uint64_t first_ = 0, end_ = 0;
    BlockSink* sink_ = nullptr;
    std::size_t spans_ = 0;
    std::size_t window_ = 0;
    std::vector<SpanOutput> formatted_;                  // a window of spans' output
    std::unique_ptr<std::atomic<std::size_t>[]> ready_;  // by buffer: its span + 1 when formatted
    std::size_t ready_size_ = 0;
    std::atomic<std::size_t> written_{0};  // spans written
    std::atomic<bool> writing_{false};
};

}  // namespace velmorat

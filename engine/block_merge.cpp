#include "engine/block_merge.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>

namespace velmorat {
namespace {

using Placed = BlockMerge::Placed;
using SpanOutput = BlockMerge::SpanOutput;

void append_event(const BlockSink& sink, std::string& out, const LaneBlocks& lane,
                  const BlockEvent& e) {
    sink.format_block(out, RunText{lane.record, lane.source().chars_of(e), e.count, e.first_byte,
                                   e.first_byte + e.last_byte});
}

// The events of `lane` with triggers in span j of those from `first`.
std::pair<std::size_t, std::size_t> span_events(const LaneBlocks& lane, std::uint64_t first,
                                                std::size_t j, std::uint64_t from,
                                                std::uint64_t to) {
    const LaneBlocks& source = lane.source();
    if (source.spans_from == first && j + 1 < source.span_first.size())
        return {source.span_first[j], source.span_first[j + 1]};
    const auto& events = source.events;
    const auto by_trigger = [](const BlockEvent& ev, std::uint64_t p) { return ev.trigger < p; };
    const auto begin = std::lower_bound(events.begin(), events.end(), from, by_trigger);
    const auto end = std::lower_bound(begin, events.end(), to, by_trigger);
    return {static_cast<std::size_t>(begin - events.begin()),
            static_cast<std::size_t>(end - events.begin())};
}

// The blocks of span j from `first`, positions [from, to), in output order
// into m.order: counted by position, then placed lane by lane, so that the
// blocks of one position stay in lane order. (The scratch lives in each
// span's output: a thread_local one with a destructor breaks threads' ends
// where thread locals are emulated, as on MinGW.)
void order_span(std::span<const LaneBlocks* const> lanes, std::uint64_t first, std::size_t j,
                std::uint64_t from, std::uint64_t to, SpanOutput& m) {
    const std::size_t width = to - from;
    m.at.assign(width + 1, 0);
    for (const LaneBlocks* lane : lanes) {
        const auto& events = lane->source().events;
        const auto [begin, end] = span_events(*lane, first, j, from, to);
        for (std::size_t e = begin; e < end; ++e) ++m.at[events[e].trigger - from + 1];
    }
    for (std::size_t p = 0; p < width; ++p) m.at[p + 1] += m.at[p];
    m.order.resize(m.at[width]);
    for (std::uint32_t l = 0; l < lanes.size(); ++l) {
        const auto& events = lanes[l]->source().events;
        const auto [begin, end] = span_events(*lanes[l], first, j, from, to);
        for (std::size_t e = begin; e < end; ++e)
            m.order[m.at[events[e].trigger - from]++] = Placed{&events[e], l};
    }
}

// n bytes from `from` to `to`, in pieces of 16 bytes, the last ones
// overlapping: no byte outside either range is touched, and blocks, most of
// them a few characters long, cost no call.
inline void copy_bytes(char* to, const char* from, std::size_t n) {
    if (n >= 16) {
        for (std::size_t k = 0; k + 16 < n; k += 16) std::memcpy(to + k, from + k, 16);
        std::memcpy(to + n - 16, from + n - 16, 16);
    } else if (n >= 8) {
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
    } else if (n > 0) {
        to[0] = from[0];
        to[n / 2] = from[n / 2];
        to[n - 1] = from[n - 1];
    }
}

// The blocks of span j from `first`, positions [from, to), in the plain
// format of `heads` into `out`. Each position's bytes are counted first;
// then each lane's blocks go straight to their places, lane after lane, so
// that the characters are read in the order the lanes wrote them (a few
// streams at a time, not one per lane), and the blocks of one position come
// out in lane order.
void write_plain_span(const BlockHeads& heads, std::span<const LaneBlocks* const> lanes,
                      std::uint64_t first, std::size_t j, std::uint64_t from, std::uint64_t to,
                      SpanOutput& out) {
    const std::size_t width = to - from;
    std::vector<std::size_t>& at_of = out.at;
    at_of.assign(width + 1, 0);
    for (const LaneBlocks* lane : lanes) {
        const auto& events = lane->source().events;
        const std::uint32_t head_size = heads.size(lane->record);
        const auto [begin, end] = span_events(*lane, first, j, from, to);
        for (std::size_t e = begin; e < end; ++e)
            at_of[events[e].trigger - from + 1] += head_size + 2 * std::size_t{events[e].count};
    }
    for (std::size_t p = 0; p < width; ++p) at_of[p + 1] += at_of[p];
    char* const base = out.plain_room(at_of[width]);
    for (const LaneBlocks* lane : lanes) {
        const LaneBlocks& source = lane->source();
        const char* head = heads.head(lane->record);
        const std::uint32_t head_size = heads.size(lane->record);
        const auto [begin, end] = span_events(*lane, first, j, from, to);
        for (std::size_t e = begin; e < end; ++e) {
            const BlockEvent& ev = source.events[e];
            std::size_t& at = at_of[ev.trigger - from];
            const std::size_t bytes = 2 * std::size_t{ev.count};
            copy_bytes(base + at, head, head_size);
            copy_bytes(base + at + head_size, reinterpret_cast<const char*>(source.chars_of(ev)),
                       bytes);
            at += head_size + bytes;
        }
    }
}

// The blocks of span j from `first`, positions [from, to), into `out`, in
// the sink's format.
void write_span(const BlockSink& sink, std::span<const LaneBlocks* const> lanes,
                std::uint64_t first, std::size_t j, std::uint64_t from, std::uint64_t to,
                SpanOutput& out) {
    if (const BlockHeads* heads = sink.plain_heads()) {
        out.is_plain = true;
        write_plain_span(*heads, lanes, first, j, from, to, out);
        return;
    }
    order_span(lanes, first, j, from, to, out);
    out.is_plain = false;
    out.text.clear();
    // The characters of a block a few places ahead are fetched while this
    // one is formatted: the lanes take turns, and each is far from the last.
    constexpr std::size_t AHEAD = 8;
    const std::size_t n = out.order.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + AHEAD < n) {
            const Placed& ahead = out.order[i + AHEAD];
            __builtin_prefetch(lanes[ahead.lane]->source().chars_of(*ahead.event));
        }
        append_event(sink, out.text, *lanes[out.order[i].lane], *out.order[i].event);
    }
}

}  // namespace

char* BlockMerge::SpanOutput::plain_room(std::size_t size) {
    if (plain_capacity < size) {
        plain_capacity = std::max(size, 2 * plain_capacity);
        plain = std::make_unique_for_overwrite<char[]>(plain_capacity);
    }
    plain_size = size;
    return plain.get();
}

std::size_t BlockMerge::start(std::span<const LaneBlocks* const> lanes, std::uint64_t first,
                              std::size_t count, BlockSink& sink, std::size_t threads) {
    std::size_t total = 0;
    for (const LaneBlocks* lane : lanes) total += lane->source().events.size();
    if (total == 0) return 0;
    lanes_ = lanes;
    first_ = first;
    end_ = first + count;
    sink_ = &sink;
    spans_ = (count + MERGE_SPAN - 1) / MERGE_SPAN;
    if (lanes.size() == 1) {
        if (formatted_.empty()) formatted_.resize(1);
        for (std::size_t j = 0; j < spans_; ++j) {
            SpanOutput& out = formatted_[0];
            format_span(j, out);
            if (out.size() != 0) sink.write_formatted(out.data(), out.size());
        }
        return 0;
    }
    // Spans are formatted in parallel into a window of buffers and written in
    // order as soon as the next one is ready, by whichever thread gets there.
    window_ = threads + 2;
    if (formatted_.size() < window_) formatted_.resize(window_);
    if (ready_size_ < window_) {
        ready_ = std::make_unique<std::atomic<std::size_t>[]>(window_);
        ready_size_ = window_;
    }
    for (std::size_t w = 0; w < window_; ++w) ready_[w].store(0);
    written_.store(0);
    writing_.store(false);
    return spans_;
}

void BlockMerge::format_span(std::size_t j, SpanOutput& out) const {
    const std::uint64_t from = first_ + j * MERGE_SPAN;
    write_span(*sink_, lanes_, first_, j, from, std::min<std::uint64_t>(from + MERGE_SPAN, end_),
               out);
}

// Whoever holds writing_ writes the spans that are ready, in order. A span
// made ready while another thread held it is seen by that thread's second
// look after letting go (all of these accesses are sequentially consistent),
// so no ready span is left unwritten with nobody writing.
void BlockMerge::write_ready() {
    for (;;) {
        if (writing_.exchange(true)) return;
        std::size_t w = written_.load();
        for (; w < spans_ && ready_[w % window_].load() == w + 1; ++w) {
            const SpanOutput& out = formatted_[w % window_];
            if (out.size() != 0) sink_->write_formatted(out.data(), out.size());
            written_.store(w + 1);
        }
        writing_.store(false);
        if (w == spans_ || ready_[w % window_].load() != w + 1) return;
    }
}

void BlockMerge::merge_span(std::size_t j) {
    // The buffer is free once the span window_ places before is written; that
    // span's task was handed out earlier and is running. The wait is short
    // and common: yielding costs a third of the time that sleeping on
    // written_ and waking every waiter after each span does.
    while (j >= written_.load() + window_) std::this_thread::yield();
    format_span(j, formatted_[j % window_]);
    ready_[j % window_].store(j + 1);
    write_ready();
}

void BlockMerge::write(std::span<const LaneBlocks* const> lanes, std::uint64_t first,
                       std::size_t count, BlockSink& sink, WorkerPool& pool) {
    const std::size_t spans = start(lanes, first, count, sink, pool.size());
    pool.run(spans, [&](std::size_t j) { merge_span(j); });
}

}  // namespace velmorat

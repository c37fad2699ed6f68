#include "engine/block_merge.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>

namespace velmorat {
namespace {

// A block in output order: its event, and the lane (by index) that found it.
struct Placed {
    const BlockEvent* event;
    std::uint32_t lane;
};

// The blocks of one span in output order, kept between uses so that merging
// allocates nothing in the steady state.
struct MergeScratch {
    std::vector<std::uint32_t> at;  // by position: where its blocks go in `order`
    std::vector<Placed> order;
};

thread_local MergeScratch t_scratch;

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
// blocks of one position stay in lane order.
void order_span(std::span<const LaneBlocks* const> lanes, std::uint64_t first, std::size_t j,
                std::uint64_t from, std::uint64_t to, MergeScratch& m) {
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

// The blocks of `order` in the plain format of `heads` into `out`. A head is
// copied in whole pieces, the last running past it into what comes next
// (which overwrites it) or into the room plain_room keeps at the end.
void write_plain(const BlockHeads& heads, std::span<const LaneBlocks* const> lanes,
                 std::span<const Placed> order, BlockMerge::SpanOutput& out) {
    std::size_t total = 0;
    for (const Placed& p : order) total += heads.size(lanes[p.lane]->record) + 2 * p.event->count;
    char* to = out.plain_room(total);
    for (const Placed& p : order) {
        const LaneBlocks& lane = *lanes[p.lane];
        const char* head = heads.head(lane.record);
        const std::uint32_t head_size = heads.size(lane.record);
        for (std::size_t k = 0; k < head_size; k += BlockHeads::PIECE)
            std::memcpy(to + k, head + k, BlockHeads::PIECE);
        to += head_size;
        const std::size_t bytes = 2 * std::size_t{p.event->count};
        copy_bytes(to, reinterpret_cast<const char*>(lane.source().chars_of(*p.event)), bytes);
        to += bytes;
    }
}

// The blocks of `order` into `out`, in the sink's format.
void write_span(const BlockSink& sink, std::span<const LaneBlocks* const> lanes,
                std::span<const Placed> order, BlockMerge::SpanOutput& out) {
    if (const BlockHeads* heads = sink.plain_heads()) {
        out.is_plain = true;
        write_plain(*heads, lanes, order, out);
        return;
    }
    out.is_plain = false;
    out.text.clear();
    for (const Placed& p : order) append_event(sink, out.text, *lanes[p.lane], *p.event);
}

}  // namespace

char* BlockMerge::SpanOutput::plain_room(std::size_t size) {
    const std::size_t needed = size + BlockHeads::PIECE;
    if (plain_capacity < needed) {
        plain_capacity = std::max(needed, 2 * plain_capacity);
        plain = std::make_unique_for_overwrite<char[]>(plain_capacity);
    }
    plain_size = size;
    return plain.get();
}

void BlockMerge::write(std::span<const LaneBlocks* const> lanes, std::uint64_t first,
                       std::size_t count, BlockSink& sink, WorkerPool& pool) {
    std::size_t total = 0;
    for (const LaneBlocks* lane : lanes) total += lane->source().events.size();
    if (total == 0) return;
    if (formatted_.empty()) formatted_.resize(1);
    if (lanes.size() == 1) {
        MergeScratch& m = t_scratch;
        m.order.clear();
        for (const BlockEvent& e : lanes[0]->source().events) m.order.push_back(Placed{&e, 0});
        write_span(sink, lanes, m.order, formatted_[0]);
        sink.write_formatted(formatted_[0].data(), formatted_[0].size());
        return;
    }
    const std::uint64_t end = first + count;
    const std::size_t spans = (count + MERGE_SPAN - 1) / MERGE_SPAN;
    // Spans are formatted in parallel into a window of buffers and written in
    // order as soon as the next one is ready, by whichever thread gets there.
    const std::size_t window = pool.size() + 2;
    if (formatted_.size() < window) formatted_.resize(window);
    std::vector<std::atomic<std::size_t>> ready(window);  // span + 1 when formatted
    std::atomic<std::size_t> written{0};
    std::atomic<bool> writing{false};
    // Whoever holds `writing` writes the spans that are ready, in order. A span
    // made ready while another thread held it is seen by that thread's second
    // look after letting go (all of these accesses are sequentially
    // consistent), so no ready span is left unwritten with nobody writing.
    const auto write_ready = [&] {
        for (;;) {
            if (writing.exchange(true)) return;
            std::size_t w = written.load();
            for (; w < spans && ready[w % window].load() == w + 1; ++w) {
                const SpanOutput& out = formatted_[w % window];
                if (out.size() != 0) sink.write_formatted(out.data(), out.size());
                written.store(w + 1);
            }
            writing.store(false);
            if (w == spans || ready[w % window].load() != w + 1) return;
        }
    };
    pool.run(spans, [&](std::size_t j) {
        const std::uint64_t from = first + j * MERGE_SPAN;
        MergeScratch& m = t_scratch;
        order_span(lanes, first, j, from, std::min<std::uint64_t>(from + MERGE_SPAN, end), m);
        // The buffer is free once the span window places before is written;
        // that span's task was handed out earlier and is running. The wait is
        // short and common: yielding costs a third of the time that sleeping
        // on `written` and waking every waiter after each span does.
        while (j >= written.load() + window) std::this_thread::yield();
        write_span(sink, lanes, m.order, formatted_[j % window]);
        ready[j % window].store(j + 1);
        write_ready();
    });
}

}  // namespace velmorat

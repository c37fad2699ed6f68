#include "engine/block_merge.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace velmorat {
namespace {

// Chains of the blocks that end on each position of one span, kept between
// uses so that merging allocates nothing in the steady state.
struct MergeScratch {
    std::vector<std::int32_t> head, tail, next;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> items;  // lane, event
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

// The blocks of span j from `first`, positions [from, to), into `out`: each
// position's blocks are chained in lane order, then read out position by
// position.
void format_span(std::span<const LaneBlocks* const> lanes, std::uint64_t first, std::size_t j,
                 std::uint64_t from, std::uint64_t to, const BlockSink& sink, std::string& out) {
    MergeScratch& m = t_scratch;
    m.head.assign(MERGE_SPAN, -1);
    m.tail.resize(MERGE_SPAN);
    m.next.clear();
    m.items.clear();
    for (std::uint32_t l = 0; l < lanes.size(); ++l) {
        const auto& events = lanes[l]->source().events;
        const auto [begin, end] = span_events(*lanes[l], first, j, from, to);
        for (std::size_t e = begin; e < end; ++e) {
            const auto id = static_cast<std::int32_t>(m.items.size());
            m.items.emplace_back(l, static_cast<std::uint32_t>(e));
            m.next.push_back(-1);
            const std::size_t p = events[e].trigger - from;
            if (m.head[p] < 0)
                m.head[p] = id;
            else
                m.next[m.tail[p]] = id;
            m.tail[p] = id;
        }
    }
    for (std::size_t p = 0; p < to - from; ++p) {
        for (std::int32_t id = m.head[p]; id >= 0; id = m.next[id]) {
            const LaneBlocks& lane = *lanes[m.items[id].first];
            append_event(sink, out, lane, lane.source().events[m.items[id].second]);
        }
    }
}

}  // namespace

void BlockMerge::write(std::span<const LaneBlocks* const> lanes, std::uint64_t first,
                       std::size_t count, BlockSink& sink, WorkerPool& pool) {
    std::size_t total = 0;
    for (const LaneBlocks* lane : lanes) total += lane->source().events.size();
    if (total == 0) return;
    if (lanes.size() == 1) {
        std::string& out = formatted_.empty() ? formatted_.emplace_back() : formatted_[0];
        out.clear();
        for (const BlockEvent& e : lanes[0]->source().events) append_event(sink, out, *lanes[0], e);
        sink.write_formatted(out.data(), out.size());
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
                const std::string& out = formatted_[w % window];
                if (!out.empty()) sink.write_formatted(out.data(), out.size());
                written.store(w + 1);
            }
            writing.store(false);
            if (w == spans || ready[w % window].load() != w + 1) return;
        }
    };
    pool.run(spans, [&](std::size_t j) {
        // The buffer is free once the span window places before is written;
        // that span's task was handed out earlier and is running. The wait is
        // short and common: yielding costs a third of the time that sleeping
        // on `written` and waking every waiter after each span does.
        while (j >= written.load() + window) std::this_thread::yield();
        const std::uint64_t from = first + j * MERGE_SPAN;
        std::string& out = formatted_[j % window];
        out.clear();
        format_span(lanes, first, j, from, std::min<std::uint64_t>(from + MERGE_SPAN, end), sink,
                    out);
        ready[j % window].store(j + 1);
        write_ready();
    });
}

}  // namespace velmorat

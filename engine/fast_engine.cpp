#include "engine/fast_engine.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <thread>

#include "engine/run_rules.h"
#include "engine/worker_pool.h"
#include "tables/decoder_step.h"
#include "tables/fast_tables.h"

namespace velmorat {
namespace {

// Input bytes stepped per batch, and positions merged per task. A batch of
// random bytes makes about seven blocks a byte with every encoding selected;
// these sizes keep the events and the formatted output of one batch within a
// few tens of megabytes.
constexpr std::size_t BATCH = 1 << 16;
constexpr std::size_t MERGE_SPAN = 1 << 10;

// A finished block, waiting for its place in the output.
struct Event {
    std::uint64_t trigger;  // position of the byte whose character ended it
    std::uint64_t first_byte;
    std::uint32_t offset;     // its characters in the lane's arena
    std::uint16_t count;      // at most RUN_CAPACITY
    std::uint16_t last_byte;  // from first_byte: a block's characters are adjacent, at most
                              // RUN_CAPACITY sequences of at most 9 bytes
};
static_assert(RUN_CAPACITY * MAX_SEQUENCE_LENGTH <= 0xFFFF, "block span fits 16 bits");

// File mode: what a lane did to its file during the batch, in its order.
struct FileAction {
    std::uint64_t position;  // of the byte that caused it
    std::uint64_t first_byte, last_byte;
    std::uint32_t offset, count;
    bool opens;  // a run reached its minimum length (else: more characters)
};

}  // namespace

struct FastEngine::Lane {
    int record = 0;
    FastTable table{};
    // the walk
    std::uint32_t row = 0;   // dense row of the current state
    std::uint32_t node = 0;  // current node while the walk is deeper than the rows
    bool deep = false;
    // the run
    RunBuffer run;
    std::unique_ptr<char16_t[]> storage;
    std::uint64_t first_char = 0;  // position of the record's first character
    // this batch's output
    std::uint64_t trigger = 0;
    std::vector<Event> events;
    std::vector<FileAction> actions;
    std::vector<char16_t> arena;

    // Out for the run rules in standard-output mode.
    void write_block(const RunText& t) {
        events.push_back({trigger, t.first_byte, static_cast<std::uint32_t>(arena.size()),
                          static_cast<std::uint16_t>(t.count),
                          static_cast<std::uint16_t>(t.last_byte - t.first_byte)});
        arena.insert(arena.end(), t.chars, t.chars + t.count);
    }
    // Out for the run rules in file mode.
    void open_run(const RunText& t) {
        actions.push_back({trigger, t.first_byte, t.last_byte,
                           static_cast<std::uint32_t>(arena.size()),
                           static_cast<std::uint32_t>(t.count), true});
        arena.insert(arena.end(), t.chars, t.chars + t.count);
    }
    void extend_run(int, char16_t c, std::uint64_t last_byte) {
        // Characters after an opening always belong to the run it opened.
        if (actions.empty() || actions.back().opens)
            actions.push_back({trigger, last_byte, last_byte,
                               static_cast<std::uint32_t>(arena.size()), 0, false});
        actions.back().last_byte = last_byte;
        ++actions.back().count;
        arena.push_back(c);
    }

    bool ready_for_char(std::uint64_t position) {
        if (run.chars) return true;
        storage.reset(new (std::nothrow) char16_t[RUN_CAPACITY]);
        if (!storage) return false;  // the character is lost; the next one tries again
        run.chars = storage.get();
        first_char = position;
        return true;
    }

    template <bool FILES>
    void emit(std::uint64_t position, std::uint32_t depth, char16_t c) {
        if (!ready_for_char(position)) return;
        trigger = position;
        if constexpr (FILES)
            file_char(run, record, position, depth, c, *this);
        else
            block_char(run, record, position, depth, c, *this);
    }

    // Adjacent one-byte characters after a first one already collected.
    template <bool FILES>
    void step_map(const std::uint8_t* b, std::size_t n, std::uint64_t pos0) {
        const std::uint16_t* map = table.map;
        std::size_t i = 0;
        while (i < n) {
            while (i < n && map[b[i]] == 0) ++i;
            if (i == n) break;
            emit<FILES>(pos0 + i, 1, static_cast<char16_t>(map[b[i]]));
            ++i;
            if (!run.chars) continue;
            if constexpr (FILES) {
                for (; i < n && map[b[i]] != 0; ++i)
                    emit<FILES>(pos0 + i, 1, static_cast<char16_t>(map[b[i]]));
            } else {
                i = append_one_byte_chars(b, n, i, pos0, [map](std::uint8_t c) { return map[c]; });
            }
        }
    }

    // The one-byte characters from b[i] on continue the run: converted
    // straight into the run buffer, a full buffer written as a block.
    // char_of(byte) is the byte's character, 0 when it is none. Returns where
    // they end.
    template <class CharOf>
    std::size_t append_one_byte_chars(const std::uint8_t* b, std::size_t n, std::size_t i,
                                      std::uint64_t pos0, CharOf char_of) {
        for (;;) {
            if (run.length == RUN_CAPACITY) {
                if (i == n || char_of(b[i]) == 0) return i;
                trigger = pos0 + i;
                write_block(RunText{record, run.chars, run.length, run.first_byte, run.last_end});
                run.length = 0;
                run.continues_block = true;
                run.first_byte = pos0 + i;
            }
            char16_t* out = run.chars + run.length;
            const std::size_t room = std::min<std::size_t>(RUN_CAPACITY - run.length, n - i);
            std::size_t k = 0;
            for (; k < room; ++k) {
                const auto c = char_of(b[i + k]);
                if (c == 0) break;
                out[k] = static_cast<char16_t>(c);
            }
            if (k > 0) {
                run.length += static_cast<std::uint32_t>(k);
                i += k;
                run.last_end = pos0 + i - 1;
            }
            if (run.length < RUN_CAPACITY) return i;
        }
    }

    template <bool FILES>
    void step_rows(const std::uint8_t* b, std::size_t n, std::uint64_t pos0) {
        const std::uint32_t* rows = table.rows;
        std::uint32_t r = row;
        for (std::size_t i = 0; i < n; ++i) {
            if (deep) {
                const Decoded d = decoder_step(table.trie, node, b[i]);
                if (d.depth != 0)
                    emit<FILES>(pos0 + i, d.depth, static_cast<char16_t>(d.code_point));
                const std::uint32_t back = table.row_of_node[node];
                if (back != NO_ROW) {
                    deep = false;
                    r = back;
                }
                continue;
            }
            const std::uint32_t t = rows[static_cast<std::size_t>(r) * 256 + b[i]];
            if (t < DEEP) {
                r = t;
            } else if (t & EMIT) {
                emit<FILES>(pos0 + i, (t >> 16) & 0xFF, static_cast<char16_t>(t & 0xFFFF));
                if constexpr (!FILES) {
                    // from the root, one-byte characters that follow continue the run
                    constexpr std::uint32_t ONE_BYTE = EMIT | 1u << 16;
                    if (r == 0 && run.chars)
                        i = append_one_byte_chars(b, n, i + 1, pos0,
                                                  [rows](std::uint8_t c) {
                                                      return (rows[c] & 0xFFFF0000u) == ONE_BYTE
                                                                 ? rows[c] & 0xFFFF
                                                                 : 0;
                                                  }) -
                            1;
                }
                r = 0;
            } else {
                node = t & ~DEEP;
                deep = true;
            }
        }
        row = r;
    }

    // The byte after lead byte number `lead`, at `position`: a character or
    // nothing; either way the walk is back at the root.
    template <bool FILES>
    void after_lead(std::uint32_t lead, std::uint8_t byte, std::uint64_t position) {
        const std::uint16_t c = table.pairs[static_cast<std::size_t>(lead - 1) * 256 + byte];
        if (c != 0) emit<FILES>(position, 2, static_cast<char16_t>(c));
    }

    // A pair table with few lead bytes and no one-byte entries: at the root,
    // every byte up to the next lead byte is dropped.
    template <bool FILES>
    void step_pairs_to_lead(const std::uint8_t* b, std::size_t n, std::uint64_t pos0) {
        const std::uint32_t* root = table.pair_root;
        const std::uint8_t* flags = table.pair_flags;
        std::uint32_t lead = row;
        std::size_t i = 0;
        while (i < n) {
            if (lead == 0) {
                while (i < n && !(flags[b[i]] & PAIR_LEAD)) ++i;
                if (i == n) break;
                lead = root[b[i++]];
                continue;
            }
            after_lead<FILES>(lead, b[i], pos0 + i);
            lead = 0;
            ++i;
        }
        row = lead;
    }

    // A pair table with few bytes that complete a character and no one-byte
    // entries: up to the next such byte nothing is emitted. After a byte that
    // is no lead, or any byte that follows a lead, the walk is at the root, and
    // each lead byte after that flips it; so the walk at the stretch's end
    // follows from the count of lead bytes that end it.
    template <bool FILES>
    void step_pairs_to_stop(const std::uint8_t* b, std::size_t n, std::uint64_t pos0) {
        const std::uint32_t* root = table.pair_root;
        const std::uint8_t* flags = table.pair_flags;
        std::uint32_t lead = row;
        std::size_t i = 0;
        while (i < n) {
            const std::size_t from = i;
            std::size_t last_other = SIZE_MAX;  // last byte of the stretch that is no lead
            for (; i < n; ++i) {
                const std::uint8_t f = flags[b[i]];
                if (f & PAIR_STOP) break;
                last_other = (f & PAIR_LEAD) ? last_other : i;
            }
            if (i != from) {
                const std::size_t leads = last_other != SIZE_MAX ? i - last_other - 1
                                          : lead == 0            ? i - from
                                                                 : i - from - 1;
                lead = leads % 2 ? root[b[i - 1]] : 0;
            }
            if (i == n) break;
            if (lead == 0) {
                lead = root[b[i]];  // a lead byte, or nothing
            } else {
                after_lead<FILES>(lead, b[i], pos0 + i);
                lead = 0;
            }
            ++i;
        }
        row = lead;
    }

    template <bool FILES>
    void step_pairs(const std::uint8_t* b, std::size_t n, std::uint64_t pos0) {
        if (table.pair_skip == SKIP_TO_LEAD) return step_pairs_to_lead<FILES>(b, n, pos0);
        if (table.pair_skip == SKIP_TO_STOP) return step_pairs_to_stop<FILES>(b, n, pos0);
        const std::uint32_t* root = table.pair_root;
        std::uint32_t lead = row;  // 0 at the root, else lead number
        for (std::size_t i = 0; i < n; ++i) {
            if (lead == 0) {
                const std::uint32_t t = root[b[i]];
                if (!(t & EMIT)) {
                    lead = t;
                    continue;
                }
                emit<FILES>(pos0 + i, 1, static_cast<char16_t>(t & 0xFFFF));
                if constexpr (!FILES) {
                    // one-byte characters that follow continue the run
                    if (run.chars)
                        i = append_one_byte_chars(b, n, i + 1, pos0,
                                                  [root](std::uint8_t c) {
                                                      return (root[c] & EMIT) ? root[c] & 0xFFFF
                                                                              : 0;
                                                  }) -
                            1;
                }
            } else {
                after_lead<FILES>(lead, b[i], pos0 + i);
                lead = 0;
            }
        }
        row = lead;
    }

    template <bool FILES>
    void step(const std::uint8_t* b, std::size_t n, std::uint64_t pos0) {
        events.clear();
        actions.clear();
        arena.clear();
        if (table.kind == FAST_BYTE_MAP)
            step_map<FILES>(b, n, pos0);
        else if (table.kind == FAST_PAIRS)
            step_pairs<FILES>(b, n, pos0);
        else
            step_rows<FILES>(b, n, pos0);
    }
};

struct FastEngine::State {
    OutputMode mode;
    RunSink& sink;
    std::vector<Lane> lanes;           // in slot order
    std::vector<std::size_t> by_cost;  // lane indices, costly first
    unsigned threads;
    // Started with the first full batch: a small input (a probe, a short
    // file) is scanned on the calling thread alone, without starting any.
    std::unique_ptr<WorkerPool> pool;
    std::unique_ptr<std::uint8_t[]> batch{new std::uint8_t[BATCH]};
    std::size_t batch_size = 0;
    std::uint64_t batch_position = 0;
    std::vector<std::string> formatted;  // merge output, one per task
    std::vector<bool> file_opened;       // by lane

    State(OutputMode m, RunSink& s, unsigned t) : mode(m), sink(s), threads(t) {}

    WorkerPool& workers(bool full_batch) {
        if (!pool) pool = std::make_unique<WorkerPool>(full_batch ? threads - 1 : 0);
        return *pool;
    }
};

FastEngine::FastEngine(const std::vector<int>& records, OutputMode mode, RunSink& sink,
                       unsigned threads, std::uint32_t min_length) {
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    state_ = std::make_unique<State>(mode, sink, threads);
    State& s = *state_;
    s.lanes.resize(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        s.lanes[i].record = records[i];
        s.lanes[i].table = fast_table(records[i]);
        s.lanes[i].run.min_length = min_length;
        s.by_cost.push_back(i);
    }
    // Costly walks first, so that the last tasks of a batch are short ones:
    // rows, then pairs that skip nothing, byte maps, and the skipping pairs.
    const auto cost = [&](std::size_t l) {
        const FastTable& t = s.lanes[l].table;
        if (t.kind == FAST_ROWS) return 3;
        if (t.kind == FAST_BYTE_MAP) return 1;
        return t.pair_skip == SKIP_NONE ? 2 : 0;
    };
    std::stable_sort(s.by_cost.begin(), s.by_cost.end(),
                     [&](std::size_t a, std::size_t b) { return cost(a) > cost(b); });
    s.file_opened.assign(records.size(), false);
}

FastEngine::~FastEngine() = default;

void FastEngine::scan(const std::uint8_t* bytes, std::size_t count, std::uint64_t position) {
    State& s = *state_;
    while (count > 0) {
        if (s.batch_size == 0) s.batch_position = position;
        const std::size_t n = std::min(count, BATCH - s.batch_size);
        std::memcpy(s.batch.get() + s.batch_size, bytes, n);
        s.batch_size += n;
        bytes += n;
        count -= n;
        position += n;
        if (s.batch_size == BATCH) process_batch();
    }
}

void FastEngine::process_batch() {
    State& s = *state_;
    if (s.batch_size == 0) return;
    const std::uint8_t* b = s.batch.get();
    const std::size_t n = s.batch_size;
    const std::uint64_t pos0 = s.batch_position;
    const bool files = s.mode == OutputMode::files;
    s.workers(n == BATCH).run(s.lanes.size(), [&](std::size_t i) {
        Lane& lane = s.lanes[s.by_cost[i]];
        if (files)
            lane.step<true>(b, n, pos0);
        else
            lane.step<false>(b, n, pos0);
    });
    if (files)
        replay_file_actions();
    else
        merge_blocks();
    s.batch_size = 0;
}

namespace {

// Chains of the blocks that end on each position of one span, kept between
// uses so that merging allocates nothing in the steady state.
struct MergeScratch {
    std::vector<std::int32_t> head, tail, next;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> items;  // lane, event
};

thread_local MergeScratch t_scratch;

void append_event(const RunSink& sink, std::string& out, const FastEngine::Lane& lane,
                  const Event& e) {
    sink.format_block(out, RunText{lane.record, lane.arena.data() + e.offset, e.count, e.first_byte,
                                   e.first_byte + e.last_byte});
}

}  // namespace

// Puts the batch's blocks in output order: by trigger position, and on one
// position by slot order. A lane makes at most one block per position, so
// each position's blocks are chained in lane order and read out position by
// position. Spans of positions are merged in parallel, a wave at a time, and
// written in order.
void FastEngine::merge_blocks() {
    State& s = *state_;
    std::size_t total = 0;
    for (const Lane& lane : s.lanes) total += lane.events.size();
    if (total == 0) return;
    if (s.lanes.size() == 1) {
        std::string& out = s.formatted.empty() ? s.formatted.emplace_back() : s.formatted[0];
        out.clear();
        for (const Event& e : s.lanes[0].events) append_event(s.sink, out, s.lanes[0], e);
        s.sink.write_formatted(out.data(), out.size());
        return;
    }
    const std::uint64_t pos0 = s.batch_position;
    const std::uint64_t end = pos0 + s.batch_size;
    const std::size_t spans = (s.batch_size + MERGE_SPAN - 1) / MERGE_SPAN;
    // Spans are formatted in parallel into a window of buffers and written in
    // order as soon as the next one is ready, by whichever thread gets there.
    const std::size_t window = s.pool->size() + 2;
    if (s.formatted.size() < window) s.formatted.resize(window);
    std::vector<std::atomic<std::size_t>> ready(window);  // span + 1 when formatted
    std::atomic<std::size_t> written{0};
    std::mutex writing;
    const auto write_ready = [&] {
        if (!writing.try_lock()) return;
        for (std::size_t w = written.load(); w < spans && ready[w % window].load() == w + 1;
             w = written.load()) {
            const std::string& out = s.formatted[w % window];
            if (!out.empty()) s.sink.write_formatted(out.data(), out.size());
            written.store(w + 1);
        }
        writing.unlock();
    };
    s.pool->run(spans, [&](std::size_t j) {
        while (j >= written.load() + window) {
            write_ready();
            std::this_thread::yield();
        }
        const std::uint64_t a = pos0 + j * MERGE_SPAN;
        const std::uint64_t e = std::min<std::uint64_t>(a + MERGE_SPAN, end);
        std::string& out = s.formatted[j % window];
        out.clear();
        MergeScratch& m = t_scratch;
        m.head.assign(MERGE_SPAN, -1);
        m.tail.resize(MERGE_SPAN);
        m.next.clear();
        m.items.clear();
        const auto by_trigger = [](const Event& ev, std::uint64_t p) { return ev.trigger < p; };
        for (std::uint32_t l = 0; l < s.lanes.size(); ++l) {
            const auto& events = s.lanes[l].events;
            auto it = std::lower_bound(events.begin(), events.end(), a, by_trigger);
            for (; it != events.end() && it->trigger < e; ++it) {
                const auto id = static_cast<std::int32_t>(m.items.size());
                m.items.emplace_back(l, static_cast<std::uint32_t>(it - events.begin()));
                m.next.push_back(-1);
                const std::size_t p = it->trigger - a;
                if (m.head[p] < 0)
                    m.head[p] = id;
                else
                    m.next[m.tail[p]] = id;
                m.tail[p] = id;
            }
        }
        for (std::size_t p = 0; p < e - a; ++p) {
            for (std::int32_t id = m.head[p]; id >= 0; id = m.next[id]) {
                const Lane& lane = s.lanes[m.items[id].first];
                append_event(s.sink, out, lane, lane.events[m.items[id].second]);
            }
        }
        ready[j % window].store(j + 1);
        write_ready();
    });
    // a span made ready while another thread was writing may still wait
    while (written.load() < spans) {
        write_ready();
        std::this_thread::yield();
    }
}

// Files are independent of each other, so each lane's actions go to its file
// in its own order; only the creation of files (and so the list on standard
// output) follows the order of the plain engine.
void FastEngine::replay_file_actions() {
    State& s = *state_;
    std::vector<std::pair<std::uint64_t, std::size_t>> opening;  // position, lane
    for (std::size_t l = 0; l < s.lanes.size(); ++l)
        if (!s.file_opened[l] && !s.lanes[l].actions.empty())
            opening.emplace_back(s.lanes[l].actions.front().position, l);
    std::sort(opening.begin(), opening.end());
    const auto replay = [&](const Lane& lane, const FileAction& a) {
        const char16_t* chars = lane.arena.data() + a.offset;
        if (a.opens)
            s.sink.open_run(RunText{lane.record, chars, a.count, a.first_byte, a.last_byte});
        else
            s.sink.extend_run_chars(lane.record, chars, a.count, a.last_byte);
    };
    for (const auto& [position, l] : opening) {
        replay(s.lanes[l], s.lanes[l].actions.front());
        s.file_opened[l] = true;
    }
    for (std::size_t l = 0; l < s.lanes.size(); ++l) {
        const Lane& lane = s.lanes[l];
        const bool first_done = std::any_of(opening.begin(), opening.end(),
                                            [&](const auto& o) { return o.second == l; });
        for (std::size_t k = first_done ? 1 : 0; k < lane.actions.size(); ++k)
            replay(lane, lane.actions[k]);
    }
}

namespace {

// Out for the end-of-scan flush: blocks go straight to the sink.
struct FlushOut {
    RunSink& sink;
    std::string block;
    void write_block(const RunText& t) {
        block.clear();
        sink.format_block(block, t);
        sink.write_formatted(block.data(), block.size());
    }
};

}  // namespace

void FastEngine::finish() {
    State& s = *state_;
    process_batch();
    // Pending runs, records in reverse order of their first character.
    std::vector<std::size_t> order;
    for (std::size_t l = 0; l < s.lanes.size(); ++l)
        if (s.lanes[l].run.chars) order.push_back(l);
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return s.lanes[a].first_char != s.lanes[b].first_char
                   ? s.lanes[a].first_char < s.lanes[b].first_char
                   : a < b;
    });
    FlushOut out{s.sink, {}};
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Lane& lane = s.lanes[*it];
        if (s.mode == OutputMode::blocks) end_block_run(lane.run, lane.record, out);
        lane.run.chars = nullptr;
        lane.storage.reset();
    }
}

}  // namespace velmorat

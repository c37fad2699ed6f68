// One lane of the fast engine: one record stepped over a whole batch of input
// by the kernel that fits its table, collecting runs by the run rules. What
// it finishes during the batch waits in the lane until the engine puts it in
// output order: blocks in standard-output mode, file actions in file mode.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/block_merge.h"
#include "engine/byte_set.h"
#include "engine/run_rules.h"
#include "engine/run_text.h"
#include "tables/fast_tables.h"

namespace velmorat {

// File mode: what a lane did to its file during the batch, in its order.
struct FileAction {
    std::uint64_t position;  // of the byte that caused it
    std::uint64_t first_byte, last_byte;
    std::uint32_t offset, count;  // its characters in the lane's action_chars
    bool opens;                   // a run reached its minimum length (else: more characters)
};

// One-byte characters are converted in groups of this many.
constexpr std::size_t SHORT_STRETCH = 16;

// The most bytes one step of a lane takes: a batch of the fast engine.
constexpr std::size_t FAST_BATCH = std::size_t{1} << 16;

struct FastLane {
    int record = 0;
    FastTable table{};
    // the walk
    std::uint32_t row = 0;   // rows: dense row of the current state; pairs: lead number or 0
    std::uint32_t node = 0;  // rows: current node while the walk is deeper than the rows
    bool deep = false;
    // Made from the table at the first step: the bytes the kernel finds
    // through marks (one-byte characters at the root, or the bytes a
    // skipping pair table skips to), and their marks over the batch being
    // stepped.
    bool classes_made = false;
    ByteSet marked;
    const std::uint64_t* marks = nullptr;
    // Standard-output mode, a page that reads printable ASCII as itself: the
    // marks of the batch's printable ASCII, shared by all such lanes, and
    // (in blocks.shared_units) its bytes as units.
    bool ascii_page = false;
    const std::uint64_t* ascii_marks = nullptr;
    // the run
    RunBuffer run;
    std::uint64_t first_char = 0;  // position of the record's first character
    // this batch's output
    std::uint64_t trigger = 0;  // position of the byte being stepped
    LaneBlocks blocks;
    std::vector<FileAction> actions;
    std::vector<char16_t> action_chars;

    // Steps the batch b[0..n), whose first byte is at stream position pos0,
    // through the lane's kernel. FILES: in file mode.
    template <bool FILES>
    void step(const std::uint8_t* b, std::size_t n, std::uint64_t pos0);

    // Out for the run rules in standard-output mode.
    void write_block(const RunText& t) { blocks.add(trigger, t); }
    // Out for the run rules in file mode.
    void open_run(const RunText& t) {
        actions.push_back({trigger, t.first_byte, t.last_byte,
                           static_cast<std::uint32_t>(action_chars.size()),
                           static_cast<std::uint32_t>(t.count), true});
        action_chars.insert(action_chars.end(), t.chars, t.chars + t.count);
    }
    void extend_run(int, const char16_t* chars, std::size_t count, std::uint64_t last_byte) {
        // Characters after an opening always belong to the run it opened.
        if (actions.empty() || actions.back().opens)
            actions.push_back({trigger, last_byte, last_byte,
                               static_cast<std::uint32_t>(action_chars.size()), 0, false});
        actions.back().last_byte = last_byte;
        actions.back().count += static_cast<std::uint32_t>(count);
        action_chars.insert(action_chars.end(), chars, chars + count);
    }

    // A character whose last byte is at `position`, of `depth` bytes.
    template <bool FILES>
    void emit(std::uint64_t position, std::uint32_t depth, char16_t c) {
        if (!run.in_use) {
            run.in_use = true;
            first_char = position;
        }
        trigger = position;
        if constexpr (FILES)
            file_char(run, record, position, depth, c, *this);
        else
            block_char(run, record, position, depth, c, *this);
    }

    // Standard-output mode, after a one-byte character just emitted: the
    // one-byte characters b[i..end) continue the run, converted straight into
    // the run buffer, a full buffer written as a block. char_of(byte) is the
    // byte's character; every byte of the stretch has one. b[0..n) is the
    // whole batch. Returns end.
    //
    // The characters go in groups of SHORT_STRETCH, the last group past the
    // stretch where the batch and the buffer have room (what lies past the
    // run is overwritten later): a loop of the stretch's own length would
    // mispredict its end on nearly every stretch of binary input.
    template <class CharOf>
    std::size_t append_one_byte_chars(const std::uint8_t* b, std::size_t n, std::size_t i,
                                      std::size_t end, std::uint64_t pos0, CharOf char_of) {
        const auto group = [&](char16_t* out, const std::uint8_t* from) {
#pragma GCC unroll 16
            for (std::size_t k = 0; k < SHORT_STRETCH; ++k)
                out[k] = static_cast<char16_t>(char_of(from[k]));
        };
        for (;;) {
            if (run.length == RUN_CAPACITY) {
                if (i == end) return i;
                trigger = pos0 + i;
                write_block(
                    RunText{record, run.chars.data(), run.length, run.first_byte, run.last_end});
                run.length = 0;
                run.continues_block = true;
                run.first_byte = pos0 + i;
            }
            char16_t* out = run.chars.data() + run.length;
            const std::size_t room = std::min<std::size_t>(RUN_CAPACITY - run.length, end - i);
            std::size_t k = 0;
            for (; k + SHORT_STRETCH <= room; k += SHORT_STRETCH) group(out + k, b + i + k);
            if (k < room) {
                if (run.length + k + SHORT_STRETCH <= RUN_CAPACITY && i + k + SHORT_STRETCH <= n)
                    group(out + k, b + i + k);
                else
                    for (; k < room; ++k) out[k] = static_cast<char16_t>(char_of(b[i + k]));
            }
            if (room > 0) {
                run.length += static_cast<std::uint32_t>(room);
                i += room;
                run.last_end = pos0 + i - 1;
            }
            if (run.length < RUN_CAPACITY) return i;
        }
    }

    // Standard-output mode, an ASCII page: the run of printable ASCII
    // b[i..end) of the batch from pos0, with no character of the page at
    // i - 1 or at end (both inside the batch). Its blocks are made as
    // block_char makes them, their characters left in the shared units.
    // The last block stays open, its characters the shared units from the
    // index returned: end_shared_run or keep_shared_run deal with it.
    std::size_t shared_ascii_run(std::uint64_t pos0, std::size_t i, std::size_t end) {
        const std::uint64_t start = pos0 + i;
        if (!run.in_use) {
            run.in_use = true;
            first_char = start;
        }
        trigger = start;
        end_block_run(run, record, *this);
        bool continues = false;
        for (; end - i > RUN_CAPACITY; i += RUN_CAPACITY) {
            trigger = pos0 + i + RUN_CAPACITY;
            blocks.add_shared(trigger, i, RUN_CAPACITY, pos0 + i, pos0 + i + RUN_CAPACITY - 1);
            continues = true;
        }
        run.length = static_cast<std::uint32_t>(end - i);
        run.first_byte = pos0 + i;
        run.last_end = pos0 + end - 1;
        run.continues_block = continues;
        return i;
    }

    // Before the character at `position`, which cannot continue it: the
    // open shared block ends, as end_block_run ends a run.
    void end_shared_run(std::uint64_t position, std::size_t from) {
        if (run.length >= run.min_length || (run.continues_block && run.length > 0)) {
            trigger = position;
            blocks.add_shared(position, from, run.length, run.first_byte, run.last_end);
        }
        run.length = 0;
        run.continues_block = false;
    }

    // At the end of the batch: the open shared block moves into the run
    // buffer, where the next batch and the end of the scan find it.
    void keep_shared_run(std::size_t from) {
        std::copy_n(blocks.shared_units + from, run.length, run.chars.begin());
    }

    // Pair tables: the byte after lead byte number `lead`, at `position`. It
    // completes a character, or it breaks the pair and counts as a byte at the
    // root: a one-byte character, a new lead byte or nothing. Returns the lead
    // the walk then stands after (0: the root).
    template <bool FILES>
    std::uint32_t after_lead(std::uint32_t lead, std::uint8_t byte, std::uint64_t position) {
        const std::uint16_t c = table.pairs[static_cast<std::size_t>(lead - 1) * 256 + byte];
        if (c != 0) {
            emit<FILES>(position, 2, static_cast<char16_t>(c));
            return 0;
        }
        const std::uint32_t t = table.pair_root[byte];
        if (!is_emit_transition(t)) return t;
        emit<FILES>(position, 1, emitted_char(t));
        return 0;
    }
};

}  // namespace velmorat

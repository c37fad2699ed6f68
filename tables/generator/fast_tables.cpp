/*
 * Turns the finished tries into a second blob of flat lookup arrays, so that a decoder can index
 * by byte instead of searching nodes. For each record in turn, write_fast_tables tries the
 * simplest form first: a byte map, then a pair table, then transition rows for the walk's shallow
 * states. Each form appends its data to arrays shared by the records, and the record keeps the
 * position where its own part begins. Once the last record is done, the array sizes fix the
 * section offsets, and the header and sections are copied into one buffer and written in a single
 * call.
 */
#include "fast_tables.h"

#include <cstdio>
#include <cstring>
#include <fstream>

#include "generator_check.h"
#include "tables/decoder_step.h"
#include "tables/fast_format.h"

namespace velmorat::gen {
namespace {

// States deeper than this take the trie walk. The shallow states are the
// ones text keeps visiting; the deep ones (inside ISO 2022 escapes, UTF-7
// shifted runs) would cost megabytes of rows for little.
constexpr int MAX_ROW_DEPTH = 3;

bool same_nodes(const std::vector<TrieNode>& a, const std::vector<TrieNode>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0;
}

// The search needs no end test because tries[record] equals itself, so the result is at most
// record. With three tries of which the third repeats the first, the results are 0, 1 and 0.
std::uint32_t first_with_same_nodes(const std::vector<std::vector<TrieNode>>& tries,
                                    std::size_t record) {
    std::size_t k = 0;
    while (!same_nodes(tries[k], tries[record])) ++k;
    return static_cast<std::uint32_t>(k);
}

// A trie that is a lone root passes as well and gets a map of 256 zeros.
bool one_byte_table(const std::vector<TrieNode>& t) {
    for (const TrieNode& n : t)
        if (n.depth > 1) return false;
    return true;
}

// One- and two-byte sequences where no one-byte sequence begins a longer
// one: the walk stands at the root or after a lead byte, and a byte that
// breaks a pair is dropped (a lead's failure link is the root).
bool pair_table(const std::vector<TrieNode>& t) {
    for (std::uint32_t i = 1; i < t.size(); ++i) {
        // A node at depth 1 is either a complete one-byte sequence or a lead, not both, and a node
        // at depth 2 must be a leaf with a value. One node that breaks this sends the whole record
        // to the row form.
        const TrieNode& n = t[i];
        if (n.depth > 2) return false;
        if (n.depth == 1 && n.value != NO_VALUE && n.child_count != 0) return false;
        if (n.depth == 2 && (n.child_count != 0 || n.value == NO_VALUE)) return false;
    }
    return true;
}

}  // namespace

void write_fast_tables(const std::vector<std::vector<TrieNode>>& tries, const std::string& path) {
    std::vector<FastRecord> records;
    std::vector<std::uint16_t> maps, pairs;
    std::vector<std::uint8_t> pair_flags;
    std::vector<std::uint32_t> rows, pair_roots;
    std::vector<std::uint32_t> row_of_node;
    std::uint32_t row_count = 0;
    for (const auto& t : tries) {
        FastRecord rec{};
        // records.size() is the index of the trie in hand, because each path through this loop
        // pushes exactly one record.
        rec.same_lists = first_with_same_nodes(tries, records.size());
        if (one_byte_table(t)) {
            rec.kind = FAST_BYTE_MAP;
            // Positions count blocks of 256 entries, not elements: with two maps stored,
            // maps.size() is 512 and this map is number 2.
            rec.first = static_cast<std::uint32_t>(maps.size() / 256);
            maps.resize(maps.size() + 256, 0);
            for (std::uint32_t i = 1; i < t.size(); ++i) {
                // Bytes without an entry stay 0 in the map. The lower bound keeps that 0 apart
                // from real values, and the upper bound lets the value fit 16 bits.
                require(t[i].value >= 0x20 && t[i].value <= 0xFFFF, "fast tables", "map value");
                maps[rec.first * 256 + t[i].byte] = static_cast<std::uint16_t>(t[i].value);
            }
            records.push_back(rec);
            continue;
        }
        if (pair_table(t)) {
            rec.kind = FAST_PAIRS;
            rec.first = static_cast<std::uint32_t>(pair_roots.size() / 256);
            rec.first_pair = static_cast<std::uint32_t>(pairs.size() / 256);
            pair_roots.resize(pair_roots.size() + 256, 0);
            // This pointer and flags stay valid for the whole record, since their vectors do not
            // grow again before the next one. pairs does grow inside the loop, so row is taken
            // anew after each resize.
            std::uint32_t* root = &pair_roots[rec.first * 256];
            pair_flags.resize(pair_flags.size() + 256, 0);
            std::uint8_t* flags = &pair_flags[pair_flags.size() - 256];
            bool one_byte_entries = false;
            std::uint32_t leads = 0;
            // The children of a node lie next to each other in the array, so first_child and
            // child_count describe them completely.
            for (std::uint32_t i = t[0].first_child; i < t[0].first_child + t[0].child_count; ++i) {
                const TrieNode& n = t[i];
                if (n.value != NO_VALUE) {
                    root[n.byte] = emit_transition(1, static_cast<std::uint32_t>(n.value));
                    flags[n.byte] |= PAIR_STOP;
                    one_byte_entries = true;
                    continue;
                }
                // Leads are numbered from 1, which leaves 0 for a byte that begins nothing. The
                // row of lead n is block first_pair + n - 1 of pairs, so the third lead uses block
                // first_pair + 2.
                root[n.byte] = ++leads;
                flags[n.byte] |= PAIR_LEAD;
                pairs.resize(pairs.size() + 256, 0);
                std::uint16_t* row = &pairs[pairs.size() - 256];
                for (std::uint32_t c = n.first_child; c < n.first_child + n.child_count; ++c) {
                    row[t[c].byte] = static_cast<std::uint16_t>(t[c].value);
                    // Flags are gathered with |= because one byte can be a lead and also end pairs
                    // under other leads.
                    flags[t[c].byte] |= PAIR_STOP;
                }
            }
            // A skip pays where the bytes it looks for are rare.
            constexpr int FEW = 8;
            // flags has one slot per byte value, so a byte that ends pairs under several leads
            // counts as one stop.
            int stops = 0;
            for (int b = 0; b < 256; ++b) stops += (flags[b] & PAIR_STOP) != 0;
            // A single one-byte entry rules out both skips. The lead test comes first, so a table
            // with 3 leads and 5 stops gets SKIP_TO_LEAD.
            if (!one_byte_entries && leads <= FEW)
                rec.pair_skip = SKIP_TO_LEAD;
            else if (!one_byte_entries && stops <= FEW)
                rec.pair_skip = SKIP_TO_STOP;
            else
                rec.pair_skip = SKIP_NONE;
            records.push_back(rec);
            continue;
        }
        rec.kind = FAST_ROWS;
        rec.first = row_count;
        rec.row_of_node = static_cast<std::uint32_t>(row_of_node.size());
        // Rows for the root and every shallow node the walk can stand at.
        std::vector<std::uint32_t> row_of(t.size(), NO_ROW);
        std::vector<std::uint32_t> states;
        for (std::uint32_t i = 0; i < t.size(); ++i) {
            // A node with a value gets no row, because the step emits there instead of staying.
            // The root is exempt from both tests.
            if (i != 0 && (t[i].value != NO_VALUE || t[i].depth > MAX_ROW_DEPTH)) continue;
            // Numbers restart at 0 in each record and are relative to rec.first. The root comes
            // first and so has row 0.
            row_of[i] = static_cast<std::uint32_t>(states.size());
            states.push_back(i);
        }
        // A transition carries either a row number or, through deep_transition, a node index, so
        // both have to stay below DEEP.
        require(states.size() < DEEP && t.size() < DEEP, "fast tables", "too many states");
        for (std::uint32_t s : states) {
            for (int b = 0; b < 256; ++b) {
                // the program's own step, so that a row does what the walk does
                std::uint32_t next = s;
                // The step moves next, and the code below reads it afterwards: an emitted
                // character wins, then a state with a row, and last a deep state named by its node
                // index.
                const Decoded d = decoder_step(t.data(), next, static_cast<std::uint8_t>(b));
                std::uint32_t tr;
                if (d.depth != 0)
                    tr = emit_transition(d.depth, d.code_point);
                else if (row_of[next] != NO_ROW)
                    tr = row_of[next];
                else
                    tr = deep_transition(next);
                rows.push_back(tr);
            }
        }
        // rows takes 256 entries per state, so row_count counts states. row_of_node grows by one
        // entry per node, those marked NO_ROW included.
        row_count += static_cast<std::uint32_t>(states.size());
        row_of_node.insert(row_of_node.end(), row_of.begin(), row_of.end());
        records.push_back(rec);
    }

    FastHeader header{};
    std::memcpy(header.magic, FAST_MAGIC, sizeof header.magic);
    FastCounts& counts = header.counts;
    counts.record_count = static_cast<std::uint32_t>(records.size());
    counts.map_count = static_cast<std::uint32_t>(maps.size() / 256);
    counts.pair_count = static_cast<std::uint32_t>(pairs.size() / 256);
    counts.pair_root_count = static_cast<std::uint32_t>(pair_roots.size() / 256);
    counts.row_count = row_count;
    counts.node_total = static_cast<std::uint32_t>(row_of_node.size());
    // The offsets are derived from the counts alone, so every count must be set before this call.
    header.at = fast_sections(counts);

    // Filling with zeros gives bytes between sections, if there are any, a fixed value.
    std::vector<char> blob(header.at.end, 0);
    const auto place = [&](std::uint64_t at, const auto& section) {
        // An empty vector may return a null data pointer, which memcpy must not be given even for
        // zero bytes.
        if (!section.empty())
            std::memcpy(blob.data() + at, section.data(), section.size() * sizeof section[0]);
    };
    std::memcpy(blob.data(), &header, sizeof header);
    place(header.at.records, records);
    place(header.at.maps, maps);
    place(header.at.pairs, pairs);
    place(header.at.pair_flags, pair_flags);
    place(header.at.pair_roots, pair_roots);
    place(header.at.rows, rows);
    place(header.at.row_of_node, row_of_node);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(blob.data(), static_cast<std::streamsize>(blob.size()));
    require(static_cast<bool>(out), path, "cannot write the fast tables");
    std::printf("table generator: fast tables: %u byte maps, %u pair tables, %u rows (%zu bytes)\n",
                counts.map_count, counts.pair_root_count, row_count,
                rows.size() * sizeof(std::uint32_t));
}

}  // namespace velmorat::gen

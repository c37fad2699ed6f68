/*
 * Decodes a stream with one record's fast table, in one of three ways by the table's kind: a byte
 * map that needs no state, a root with a pair table, or rows of 256 transitions with a trie for
 * longer sequences. feed copies the row or lead into a local, walks the bytes and stores it back,
 * so a character may be split between calls.
 */
#include "engine/table_decoder.h"

#include "tables/catalogue.h"
#include "tables/decoder_step.h"

namespace velmorat {
namespace {

// The short names live as long as the program: the catalogue's rows.
std::string_view short_name_of(int record) { return CATALOGUE[record].short_name; }

}  // namespace

TableDecoder::TableDecoder(int record)
    : StreamDecoder(short_name_of(record)), table_(fast_table(record)) {}

void TableDecoder::reset() {
    row_ = 0;
    node_ = 0;
    deep_ = false;
}

void TableDecoder::feed(const std::uint8_t* b, std::size_t n, std::uint64_t pos0, CharOut& out) {
    if (table_.kind == FAST_BYTE_MAP) {
        out.take_mapped(b, n, pos0, table_.map);
        return;
    }
    CharBatch batch(out);
    if (table_.kind == FAST_PAIRS) {
        const std::uint32_t* root = table_.pair_root;
        std::uint32_t lead = row_;
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint64_t at = pos0 + i;
            if (lead != 0) {
                // Lead numbers count from 1 because 0 means no lead: lead 3 selects entries 512 to
                // 767.
                const std::uint16_t c =
                    table_.pairs[static_cast<std::size_t>(lead - 1) * 256 + b[i]];
                lead = 0;
                if (c != 0) {
                    // The lead may have been the last byte of the previous call, so at - 1 can lie
                    // before pos0.
                    batch.add(at - 1, at, c);
                    continue;
                }
                // the byte that broke the pair counts at the root
            }
            const std::uint32_t t = root[b[i]];
            if (is_emit_transition(t))
                batch.add(at, at, emitted_char(t));
            else
                lead = t;
        }
        row_ = lead;
    } else {
        const std::uint32_t* rows = table_.rows;
        std::uint32_t r = row_;
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint64_t at = pos0 + i;
            if (deep_) {
                const Decoded d = decoder_step(table_.trie, node_, b[i]);
                // A character of depth 3 that ends at position 10 began at 10 + 1 - 3 = 8.
                if (d.depth != 0) batch.add(at + 1 - d.depth, at, d.code_point & 0xFFFF);
                const std::uint32_t back = table_.row_of_node[node_];
                // Until the walk reaches a node that has a row, it stays in the trie and r is out
                // of date.
                if (back != NO_ROW) {
                    deep_ = false;
                    r = back;
                }
                continue;
            }
            const std::uint32_t t = rows[static_cast<std::size_t>(r) * 256 + b[i]];
            if (is_row_transition(t)) {
                r = t;
            } else if (is_emit_transition(t)) {
                batch.add(at + 1 - emitted_depth(t), at, emitted_char(t));
                r = 0;
            } else {
                node_ = deep_node(t);
                deep_ = true;
            }
        }
        row_ = r;
    }
    batch.flush();
}

}  // namespace velmorat

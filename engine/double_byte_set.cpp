/*
 * Unpacks the catalogue's double-byte tables into flat 94 x 94 arrays, indexed by row and cell.
 * The first call of of() builds all six sets, whichever one it asks for; later calls only pick
 * one. Each constructor learns from source_of which record to read and how its second byte is
 * written, then walks two levels of that record's trie.
 */
#include "engine/double_byte_set.h"

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/record_named.h"
#include "tables/table_blob.h"

namespace velmorat {
namespace {

struct SetSource {
    std::string_view record;
    bool high_second_byte;  // the second byte carries + 0x80 as well
};

SetSource source_of(CodedSet set) {
    switch (set) {
        case CodedSet::jis_x_0208:
            return {"EUC-JP", true};
        case CodedSet::jis_x_0212:
            return {"EUC-JP", false};
        case CodedSet::ks_x_1001:
            return {"euc-kr", true};
        case CodedSet::gb_2312:
            return {"x-cp20936", true};
        case CodedSet::cns_11643_plane_1:
            return {"x-Chinese_CNS", true};
        case CodedSet::cns_11643_plane_2:
            return {"x-Chinese_CNS", false};
    }
    return {};
}

}  // namespace

DoubleByteSet::DoubleByteSet(CodedSet set) {
    const SetSource source = source_of(set);
    const int record = record_named(source.record);
    // A throw here leaves the static in of() unbuilt, so the next call tries again.
    if (record < 0)
        throw std::logic_error("no record named " + std::string(source.record) +
                               " in the catalogue");
    // Only the two-byte entries count: a lead byte that is a character by
    // itself (a single-byte entry) begins no pair.
    const std::span<const TrieNode> trie = record_trie(record);
    const TrieNode& root = trie[0];
    for (std::uint32_t i = root.first_child; i < root.first_child + root.child_count; ++i) {
        const TrieNode& lead = trie[i];
        // The range keeps the index inside chars_: lead 0xFE gives row 93, the last.
        if (lead.value != NO_VALUE || lead.byte < 0xA1 || lead.byte > 0xFE) continue;
        for (std::uint32_t j = lead.first_child; j < lead.first_child + lead.child_count; ++j) {
            const TrieNode& second = trie[j];
            // A skipped cell keeps its initial 0, which at() returns for "no character".
            if (second.value == NO_VALUE) continue;
            const std::uint8_t cell = source.high_second_byte
                                          ? static_cast<std::uint8_t>(second.byte - 0x80)
                                          : second.byte;
            // Sets that share a record part here: in EUC-JP, 0xB0 0xA1 enters only jis_x_0208 and
            // 0xB0 0x21 only jis_x_0212.
            if (!in_range(cell) || (source.high_second_byte && second.byte < 0x80)) continue;
            // With a high second byte, 0xA4 0xA2 has cell 0x22 and lands at 3 * 94 + 1 = 283.
            chars_[static_cast<unsigned>(lead.byte - 0xA1) * 94 + (cell - 0x21u)] =
                static_cast<char16_t>(second.value);
        }
    }
}

const DoubleByteSet& DoubleByteSet::of(CodedSet set) {
    static const DoubleByteSet jis_x_0208(CodedSet::jis_x_0208);
    static const DoubleByteSet jis_x_0212(CodedSet::jis_x_0212);
    static const DoubleByteSet ks_x_1001(CodedSet::ks_x_1001);
    static const DoubleByteSet gb_2312(CodedSet::gb_2312);
    static const DoubleByteSet cns_1(CodedSet::cns_11643_plane_1);
    static const DoubleByteSet cns_2(CodedSet::cns_11643_plane_2);
    switch (set) {
        case CodedSet::jis_x_0208:
            return jis_x_0208;
        case CodedSet::jis_x_0212:
            return jis_x_0212;
        case CodedSet::ks_x_1001:
            return ks_x_1001;
        case CodedSet::gb_2312:
            return gb_2312;
        case CodedSet::cns_11643_plane_1:
            return cns_1;
        case CodedSet::cns_11643_plane_2:
            return cns_2;
    }
    // Reached only by a value that is none of the enumerators.
    return jis_x_0208;
}

}  // namespace velmorat

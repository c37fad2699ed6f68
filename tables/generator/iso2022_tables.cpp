// ISO 2022 Japanese, Korean, Simplified and Traditional Chinese, and HZ: the
// double-byte repertoires of EUC-JP, x-cp20949, x-cp20936 and x-Chinese_CNS in
// seven-bit form. Each double-byte character carries its own designation (and
// shift), since the trie holds no shift state.
#include <algorithm>
#include <string>
#include <string_view>

#include "generator_check.h"
#include "stateful_family.h"

namespace velmorat::gen {
namespace {

constexpr std::uint8_t ESC = 0x1B, SO = 0x0E, TILDE = 0x7E, LEFT_BRACE = 0x7B;

// The entries are 96 ASCII, 7893 JIS X 0208 and 7097 JIS X 0212, 15086 together. Halfwidth
// katakana add none, because they take over existing cells. The longest form is a four-byte
// designation, two code bytes and a three-byte return to ASCII.
constexpr StatefulFacts JP_NO_KANA = {
    .record = ISO_2022_JP, .entries = 15086, .nodes = 60230, .longest = 9};
// The 63 halfwidth katakana have sequences of their own here, so the count rises from 15086 to
// 15149.
constexpr StatefulFacts JP_KANA = {
    .record = CSISO2022JP, .entries = 15149, .nodes = 60484, .longest = 9};
// The shift-out byte lies on the prefix that the 63 katakana share, so it costs one node more than
// the table above.
constexpr StatefulFacts JP_KANA_SO = {
    .record = ISO_2022_JP_SO_SI, .entries = 15149, .nodes = 60485, .longest = 9};
// 134 single bytes and 8226 pairs. The longest form is five bytes of designation with SO, then the
// pair.
constexpr StatefulFacts KR = {.record = ISO_2022_KR, .entries = 8360, .nodes = 8455, .longest = 7};
constexpr StatefulFacts CN = {.record = X_CP50227, .entries = 7581, .nodes = 7668, .longest = 7};
// 130 single bytes, 8524 pairs of plane 1 and 8778 of plane 2.
constexpr StatefulFacts TW = {
    .record = ISO_2022_TRADITIONAL_CHINESE, .entries = 17432, .nodes = 17628, .longest = 7};
// 95 single bytes, the doubled tilde and 7444 pairs.
constexpr StatefulFacts HZ = {.record = HZ_GB_2312, .entries = 7540, .nodes = 7624, .longest = 4};

bool in_94(std::uint8_t b) { return b >= 0x21 && b <= 0x7E; }
bool in_94_high(std::uint8_t b) { return b >= 0xA1 && b <= 0xFE; }
bool is_pair(const TrieEntry& e) { return e.length == 2; }
// Clears the high bit, which turns an EUC byte into its seven-bit code: D2 becomes 52.
std::uint8_t low7(std::uint8_t b) { return static_cast<std::uint8_t>(b & 0x7F); }

// Returns a reference into made, so the source table must have been added earlier and must stay in
// place while it is used. A missing one stops the generator and names the table that wanted it.
const TableSpec& source(const TableSet& made, int record, std::string_view wanted_by) {
    require(made[record].has_value(), wanted_by,
            "its source table, " + label_of(record) + ", is not made");
    return *made[record];
}

using Bytes = std::vector<std::uint8_t>;

// Prefix, pair and suffix together must fit MAX_SEQUENCE_LENGTH. The longest use here is JIS X
// 0212 with 4 + 2 + 3 = 9 bytes.
TrieEntry concat(const Bytes& prefix, std::uint8_t rr, std::uint8_t cc, const Bytes& suffix,
                 std::uint32_t code_point) {
    std::uint8_t bytes[MAX_SEQUENCE_LENGTH];
    std::size_t n = 0;
    for (std::uint8_t b : prefix) bytes[n++] = b;
    bytes[n++] = rr;
    bytes[n++] = cc;
    for (std::uint8_t b : suffix) bytes[n++] = b;
    return make_entry(bytes, n, code_point);
}

// ---- Japanese ---------------------------------------------------------------

constexpr std::size_t JP_ASCII = 96, JP_JIS0208 = 7893, JP_JIS0212 = 7097, JP_KANA_COUNT = 63;

// The fullwidth counterpart of U+FF61 + i: its compatibility decomposition, and
// for the two sound marks the spacing forms, not the combining ones.
constexpr std::uint16_t KANA_COUNTERPART[JP_KANA_COUNT] = {
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9,
    0x30E3, 0x30E5, 0x30E7, 0x30C3, 0x30FC, 0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA, 0x30AB,
    0x30AD, 0x30AF, 0x30B1, 0x30B3, 0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD, 0x30BF, 0x30C1,
    0x30C4, 0x30C6, 0x30C8, 0x30CA, 0x30CB, 0x30CC, 0x30CD, 0x30CE, 0x30CF, 0x30D2, 0x30D5,
    0x30D8, 0x30DB, 0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2, 0x30E4, 0x30E6, 0x30E8, 0x30E9,
    0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF, 0x30F3, 0x309B, 0x309C};

// Some of the JIS X 0208 cells that JP_NO_KANA gives to halfwidth katakana.
constexpr std::pair<std::uint16_t, std::uint32_t> FOLDED_CELLS[] = {
    {0x2122, 0xFF64}, {0x2123, 0xFF61}, {0x2126, 0xFF65}, {0x212B, 0xFF9E},
    {0x212C, 0xFF9F}, {0x213C, 0xFF70}, {0x2156, 0xFF62}, {0x2157, 0xFF63},
    {0x2521, 0xFF67}, {0x2522, 0xFF71}, {0x2572, 0xFF66}, {0x2573, 0xFF9D}};

// The cell holds the row in its high byte and the column in its low byte: 0x306C gives ESC 24 42
// 30 6C ESC 28 42. This must match the form that iso2022_jp builds for JIS X 0208.
Bytes jis0208_sequence(std::uint16_t cell) {
    return {ESC, 0x24, 0x42, static_cast<std::uint8_t>(cell >> 8), static_cast<std::uint8_t>(cell),
            ESC, 0x28, 0x42};
}

// The three tables made from EUC-JP differ in how they write the 63 halfwidth katakana. They take
// over the fullwidth cells, or get the designation ESC 28 49, or get ESC 28 4A followed by a shift
// out.
enum class KanaForm { folded_to_fullwidth, escape_i, escape_j_shift_out };

// Sorts the EUC-JP entries by form, rewrites the double-byte ones at once and holds the katakana
// back. The katakana come last because the folded form searches the finished JIS X 0208 entries.
TableSpec iso2022_jp(const TableSpec& euc_jp, const StatefulFacts& facts, KanaForm kana_form) {
    EntryList entries;
    std::vector<std::pair<std::uint8_t, std::uint32_t>> kana;  // code k, code point
    std::size_t ascii = 0, jis0208 = 0, jis0212 = 0;
    for (const TrieEntry& e : euc_jp.entries) {
        // b1 has a meaning in two-byte entries only, so the tests that use it look at is_pair
        // first.
        const std::uint8_t b0 = e.bytes[0], b1 = e.bytes[1];
        if (e.length == 1 && b0 >= 0x20 && b0 <= 0x7F) {
            entries.push_back(e);
            ++ascii;
        } else if (is_pair(e) && b0 == 0x8E && b1 >= 0xA1 && b1 <= 0xDF) {
            const auto k = low7(b1);
            // The katakana codes must run in step with the code points: byte B1 gives k = 31, and
            // FF61 + 10 is U+FF71. The table lookup in the folded form depends on this.
            require(e.code_point == 0xFF61u + (k - 0x21u), facts.label(),
                    "halfwidth katakana code");
            kana.emplace_back(k, e.code_point);
        } else if (is_pair(e) && in_94_high(b0) && in_94_high(b1)) {
            // Both bytes high means JIS X 0208. JIS X 0212 pairs have a second byte that is
            // already seven-bit, so the branch below passes b1 unchanged.
            entries.push_back(
                concat({ESC, 0x24, 0x42}, low7(b0), low7(b1), {ESC, 0x28, 0x42}, e.code_point));
            ++jis0208;
        } else if (is_pair(e) && in_94_high(b0) && in_94(b1)) {
            entries.push_back(
                concat({ESC, 0x24, 0x28, 0x44}, low7(b0), b1, {ESC, 0x28, 0x42}, e.code_point));
            ++jis0212;
        } else {
            // An entry of another form stops the generator, so that no character is lost
            // unnoticed.
            require(false, facts.label(), "an EUC-JP entry of no known form");
        }
    }
    require_count(facts.label(), "ASCII entries", JP_ASCII, ascii);
    require_count(facts.label(), "JIS X 0208 entries", JP_JIS0208, jis0208);
    require_count(facts.label(), "JIS X 0212 entries", JP_JIS0212, jis0212);
    require_count(facts.label(), "halfwidth katakana", JP_KANA_COUNT, kana.size());

    switch (kana_form) {
        case KanaForm::escape_i:
            for (const auto& [k, cp] : kana)
                entries.push_back(make_entry({ESC, 0x28, 0x49, k, ESC, 0x28, 0x42}, cp));
            break;
        case KanaForm::escape_j_shift_out:
            for (const auto& [k, cp] : kana)
                entries.push_back(make_entry({ESC, 0x28, 0x4A, SO, k, ESC, 0x28, 0x42}, cp));
            break;
        case KanaForm::folded_to_fullwidth: {
            // A halfwidth katakana is written as its fullwidth counterpart; the
            // higher (halfwidth) code point then holds the counterpart's cell.
            for (const auto& [k, cp] : kana) {
                // The index was bounded when the katakana was collected. U+FF71 gives index 16 and
                // so U+30A2.
                const std::uint32_t counterpart = KANA_COUNTERPART[cp - 0xFF61];
                bool found = false;
                for (std::size_t i = 0; i < entries.size() && !found; ++i) {
                    // Length 8 singles out the JIS X 0208 form, since ASCII entries have 1 byte
                    // and JIS X 0212 entries 9. Copies added earlier in this loop carry halfwidth
                    // code points and so cannot match a counterpart.
                    if (entries[i].code_point != counterpart || entries[i].length != 8) continue;
                    TrieEntry folded = entries[i];
                    folded.code_point = cp;
                    entries.push_back(folded);
                    found = true;
                }
                require(found, facts.label(), "a katakana counterpart without a JIS X 0208 cell");
            }
            // Each of the 63 sequences is now in the list twice. The counterparts all lie below
            // U+FF61, so keeping the higher code point keeps the halfwidth one, and the total
            // returns to 15086.
            require_count(facts.label(), "cells taken by halfwidth katakana", JP_KANA_COUNT,
                          keep_higher_on_shared_sequence(entries));
            break;
        }
    }

    std::vector<SequenceCheck> checks = {
        {jis0208_sequence(0x306C), 0x4E00},
        {{ESC, 0x24, 0x28, 0x44, 0x22, 0x2F, ESC, 0x28, 0x42}, 0x02D8}};
    switch (kana_form) {
        case KanaForm::folded_to_fullwidth:
            for (const auto& [cell, cp] : FOLDED_CELLS)
                checks.push_back({jis0208_sequence(cell), cp});
            // Looks through the entire list, so a counterpart that survived in another cell or
            // through JIS X 0212 would be found too.
            for (const TrieEntry& e : entries)
                for (std::uint16_t fullwidth : KANA_COUNTERPART)
                    require(e.code_point != fullwidth, facts.label(),
                            "a fullwidth counterpart of a halfwidth katakana kept its entry");
            break;
        case KanaForm::escape_i:
            // When katakana have their own form, cell 2522 must still give the fullwidth U+30A2,
            // and code 31 the halfwidth U+FF71.
            checks.push_back({jis0208_sequence(0x2522), 0x30A2});
            checks.push_back({{ESC, 0x28, 0x49, 0x31, ESC, 0x28, 0x42}, 0xFF71});
            break;
        case KanaForm::escape_j_shift_out:
            checks.push_back({jis0208_sequence(0x2522), 0x30A2});
            checks.push_back({{ESC, 0x28, 0x4A, SO, 0x31, ESC, 0x28, 0x42}, 0xFF71});
            break;
    }
    // The checks need the entries, which the next line moves away.
    require_check_values(facts.label(), entries, checks);
    return finish_stateful_table(facts, std::move(entries));
}

// ---- Korean, Simplified and Traditional Chinese ---------------------------

// Single bytes stay; each 94 x 94 pair rr+0x80 cc+0x80 gets the designation and
// SO before its seven-bit code. The pair after the first is ASCII again, so no
// shift-in follows.
struct ShiftedSet {
    // Written before each pair of the set, so that a pair can be decoded without knowing what came
    // before it.
    Bytes designation;  // with SO
    std::size_t pairs;
};

// low_pair is null for a source with one set. A pair whose second byte is seven-bit then matches
// no branch and stops the generator, as any other unexpected form does.
TableSpec iso2022_shifted(const TableSpec& src, const StatefulFacts& facts,
                          std::size_t single_bytes, const ShiftedSet& high_pair,
                          const ShiftedSet* low_pair) {
    EntryList entries;
    std::size_t singles = 0, high = 0, low = 0;
    for (const TrieEntry& e : src.entries) {
        const std::uint8_t b0 = e.bytes[0], b1 = e.bytes[1];
        if (e.length == 1) {
            entries.push_back(e);
            ++singles;
        } else if (is_pair(e) && in_94_high(b0) && in_94_high(b1)) {
            entries.push_back(concat(high_pair.designation, low7(b0), low7(b1), {}, e.code_point));
            ++high;
        } else if (is_pair(e) && low_pair && in_94_high(b0) && in_94(b1)) {
            // The second byte is already in seven-bit form here, which is also what tells this set
            // from the first.
            entries.push_back(concat(low_pair->designation, low7(b0), b1, {}, e.code_point));
            ++low;
        } else {
            require(false, facts.label(), std::string("an entry of no known form in ") + src.label);
        }
    }
    require_count(facts.label(), "single bytes", single_bytes, singles);
    require_count(facts.label(), "first-set pairs", high_pair.pairs, high);
    if (low_pair) require_count(facts.label(), "second-set pairs", low_pair->pairs, low);
    return finish_stateful_table(facts, std::move(entries));
}

TableSpec iso2022_kr(const TableSpec& cp20949) {
    // Single bytes above 7F are kept as they are, which is why A0 and FF are among the values
    // checked.
    TableSpec t = iso2022_shifted(cp20949, KR, 134, {{ESC, 0x24, 0x29, 0x43, SO}, 8226}, nullptr);
    require_check_values(KR.label(), t.entries,
                         {{{ESC, 0x24, 0x29, 0x43, SO, 0x21, 0x21}, 0x3000},
                          {{ESC, 0x24, 0x29, 0x43, SO, 0x22, 0x66}, 0x20AC},
                          {{ESC, 0x24, 0x29, 0x43, SO, 0x22, 0x67}, 0x00AE},
                          {{0xA0}, 0xF8E6},
                          {{0xFF}, 0xF8EB}});
    return t;
}

TableSpec iso2022_cn(const TableSpec& cp20936) {
    // The 7444 pairs are the same ones that hz takes from this source, there with a different
    // prefix.
    TableSpec t = iso2022_shifted(cp20936, CN, 137, {{ESC, 0x24, 0x29, 0x41, SO}, 7444}, nullptr);
    require_check_values(CN.label(), t.entries,
                         {{{ESC, 0x24, 0x29, 0x41, SO, 0x52, 0x3B}, 0x4E00},
                          {{ESC, 0x24, 0x29, 0x41, SO, 0x30, 0x21}, 0x554A},
                          {{0x81}, 0xF8D8},
                          {{0xFF}, 0xF8FF}});
    return t;
}

const Bytes TW_PLANE1 = {ESC, 0x24, 0x29, 0x47, SO}, TW_PLANE2 = {ESC, 0x24, 0x2A, 0x48, SO};

// The high byte of the cell comes first, so 0x2121 adds 21 21 after the designation.
Bytes cell_sequence(const Bytes& designation, std::uint16_t cell) {
    Bytes bytes = designation;
    bytes.push_back(static_cast<std::uint8_t>(cell >> 8));
    bytes.push_back(static_cast<std::uint8_t>(cell));
    return bytes;
}

// ISO 2022 Traditional Chinese holds the characters of x-Chinese_CNS: plane 1 pairs have both
// bytes high, plane 2 pairs a seven-bit second byte.
TableSpec iso2022_tw_from_cns(const TableSpec& cns) {
    const ShiftedSet plane2 = {TW_PLANE2, 8778};
    return iso2022_shifted(cns, TW, 130, {TW_PLANE1, 8524}, &plane2);
}

// The lists are taken by value because they are sorted here. Sorting by length and then bytes
// makes the comparison independent of the order in which the entries were built. Lists of
// different size compare as unequal.
bool same_entries(EntryList a, EntryList b) {
    auto by_sequence = [](const TrieEntry& x, const TrieEntry& y) {
        return x.length != y.length ? x.length < y.length : x.bytes < y.bytes;
    };
    std::sort(a.begin(), a.end(), by_sequence);
    std::sort(b.begin(), b.end(), by_sequence);
    return std::equal(
        a.begin(), a.end(), b.begin(), b.end(), [](const TrieEntry& x, const TrieEntry& y) {
            return x.length == y.length && x.bytes == y.bytes && x.code_point == y.code_point;
        });
}

// The entries come from iso2022_tw_entries and are compared with a second list derived from
// x-Chinese_CNS. The first list is the one returned, and a difference in a sequence or code point
// stops the generator.
TableSpec iso2022_tw(const TableSpec& cns) {
    TableSpec t = finish_stateful_table(TW, iso2022_tw_entries());
    require(same_entries(t.entries, iso2022_tw_from_cns(cns).entries), TW.label(),
            "entries differ from those of x-Chinese_CNS");
    auto p1 = [](std::uint16_t cell) { return cell_sequence(TW_PLANE1, cell); };
    auto p2 = [](std::uint16_t cell) { return cell_sequence(TW_PLANE2, cell); };
    require_check_values(TW.label(), t.entries,
                         {{p1(0x2121), 0x3000},
                          {p1(0x2125), 0x2024},
                          {p1(0x2278), 0x309C},
                          {p1(0x256D), 0x02DF},
                          {p1(0x7641), 0x5F5D},
                          {p1(0x213A), 0xFE33},
                          {p1(0x7E6F), 0x415A},
                          {p1(0x2421), 0xFF10},
                          {p1(0x4421), 0x4E00},
                          {p1(0x4267), 0x2116},
                          {p2(0x2121), 0x4E42},
                          {p2(0x7321), 0xE000},
                          {p2(0x7E7E), 0xE467},
                          {p1(0x2A21), 0xE468},
                          {p1(0x4242), 0xED38},
                          {p1(0x4321), 0xED75},
                          {p1(0x437E), 0xEDD2},
                          {{0xA0}, 0xF8F0},
                          {{0xFF}, 0xF8F1}});
    return t;
}

// ---- HZ ---------------------------------------------------------------------

TableSpec hz(const TableSpec& cp20936) {
    EntryList entries;
    std::size_t ascii = 0, pairs = 0, dropped = 0;
    for (const TrieEntry& e : cp20936.entries) {
        const std::uint8_t b0 = e.bytes[0], b1 = e.bytes[1];
        // Must come before the range test, which would also accept 7E. A tilde introduces a pair
        // in HZ, so the character itself is written doubled.
        if (e.length == 1 && b0 == TILDE) {
            entries.push_back(make_entry({TILDE, TILDE}, e.code_point));
        } else if (e.length == 1 && b0 >= 0x20 && b0 <= 0x7F) {
            entries.push_back(e);
            ++ascii;
        } else if (e.length == 1) {
            ++dropped;  // HZ is seven-bit: the single bytes above 0x7F have no form
        } else if (is_pair(e) && in_94_high(b0) && in_94_high(b1)) {
            // D2 BB becomes 7E 7B 52 3B. The prefix is repeated for each pair and no closing
            // sequence follows.
            entries.push_back(concat({TILDE, LEFT_BRACE}, low7(b0), low7(b1), {}, e.code_point));
            ++pairs;
        } else {
            require(false, HZ.label(), "an x-cp20936 entry of no known form");
        }
    }
    // The source has 137 single bytes: 95 kept here, the tilde, and 41 dropped. The tilde is in
    // none of the three counts.
    require_count(HZ.label(), "one-byte entries", 95, ascii);
    require_count(HZ.label(), "GB 2312 entries", 7444, pairs);
    require_count(HZ.label(), "single bytes left out", 41, dropped);
    require_check_values(HZ.label(), entries,
                         {{{TILDE, TILDE}, 0x007E}, {{TILDE, LEFT_BRACE, 0x52, 0x3B}, 0x4E00}});
    return finish_stateful_table(HZ, std::move(entries));
}

}  // namespace

// EUC-JP, x-cp20936, x-cp20949 and x-Chinese_CNS must already be in made. The references taken
// from it stay valid, since this function adds nothing to it.
std::vector<TableSpec> iso2022_tables(const TableSet& made) {
    const TableSpec& euc_jp = source(made, EUC_JP, "ISO 2022 Japanese");
    const TableSpec& cp20936 = source(made, X_CP20936, "x-cp50227 and hz-gb-2312");
    std::vector<TableSpec> tables;
    tables.push_back(iso2022_jp(euc_jp, JP_NO_KANA, KanaForm::folded_to_fullwidth));
    tables.push_back(iso2022_jp(euc_jp, JP_KANA, KanaForm::escape_i));
    tables.push_back(iso2022_jp(euc_jp, JP_KANA_SO, KanaForm::escape_j_shift_out));
    tables.push_back(iso2022_kr(source(made, X_CP20949, KR.label())));
    tables.push_back(iso2022_cn(cp20936));
    tables.push_back(hz(cp20936));
    tables.push_back(iso2022_tw(source(made, X_CHINESE_CNS, TW.label())));
    return tables;
}

}  // namespace velmorat::gen

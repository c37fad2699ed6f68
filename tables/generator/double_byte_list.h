// Building blocks of the multi-byte CJK tables (the double-byte pages, GB18030
// and the Taiwan pages): a code page's decoding read from its mapping file, an
// editable list of codes, the areas in which codes are counted in position
// order, and the figures a finished list must meet.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "table_spec.h"

namespace velmorat::gen {

constexpr std::int32_t NO_CHAR = -1;

// A code is written as one number, lead byte first: 0x41, 0x8140, 0x81308130.
// No lead byte is 0x00, so the number of bytes follows from the magnitude.
using Code = std::uint32_t;

// What a code page's mapping file says each one- and two-byte code decodes to.
class CodePage {
  public:
    explicit CodePage(const std::string& mapping_name);
    std::int32_t at(Code code) const;  // NO_CHAR where the code page has nothing
    const std::string& name() const { return name_; }

  private:
    std::string name_;
    std::vector<std::int32_t> chars_;  // by code 0x0000..0xFFFF; one-byte codes below 0x100
};

// The trail bytes of an area, in the order in which positions count them.
class TrailSet {
  public:
    TrailSet(std::initializer_list<std::pair<std::uint8_t, std::uint8_t>> ranges);
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::size_t size() const { return bytes_.size(); }
    bool contains(std::uint8_t b) const { return index_[b] >= 0; }
    int index_of(std::uint8_t b) const { return index_[b]; }  // -1 when not a trail byte

  private:
    std::vector<std::uint8_t> bytes_;
    std::array<int, 256> index_{};
};

// Big5's trail bytes, which the Taiwan pages count positions over too.
extern const TrailSet BIG5_TRAILS;

// The two-byte codes from first to last (both included) in position order:
// by lead byte, then by trail byte over the given trail set.
std::vector<Code> codes_between(Code first, Code last, const TrailSet& trails);

// Every lead byte of [lead_first, lead_last] with every trail byte of the set.
std::vector<Code> rows(std::uint8_t lead_first, std::uint8_t lead_last, const TrailSet& trails);

// The codes of several areas, one after the other.
std::vector<Code> concat(std::initializer_list<std::vector<Code>> parts);

// The list of one table being made: code -> code point, editable until it is
// turned into entries. Four-byte codes are kept apart.
class CodeList {
  public:
    CodeList();
    void set(Code code, std::uint32_t code_point);
    void erase(Code code);
    std::int32_t at(Code code) const;
    bool has(Code code) const { return at(code) != NO_CHAR; }

    // code_point, code_point + 1, ... to the codes in the given order.
    void set_consecutive(const std::vector<Code>& codes, std::uint32_t first_code_point);
    void set_range(Code first, Code last, std::uint32_t first_code_point);  // consecutive codes
    void erase_range(Code first, Code last);
    void erase_lead(std::uint8_t lead);
    // Takes each code of the area from the code page.
    void copy_from(const CodePage& page, const std::vector<Code>& codes);

    std::size_t one_byte_count() const;
    std::size_t two_byte_count() const;
    std::size_t four_byte_count() const { return four_.size(); }
    // Lead bytes: first bytes of two- and four-byte codes.
    std::array<bool, 256> lead_bytes() const;
    // Codes in ascending order, with their code points.
    std::vector<std::pair<Code, std::uint32_t>> all() const;

  private:
    std::vector<std::int32_t> short_;                   // one- and two-byte codes, by code
    std::vector<std::pair<Code, std::uint32_t>> four_;  // ascending by code
};

// How many of the codes the list holds.
std::size_t count_in(const CodeList& list, const std::vector<Code>& codes);

// A code the finished table must decode to the given code point, or with
// NO_CHAR, a code that must have no entry.
struct CheckValue {
    Code code;
    std::int32_t code_point;
};

struct MultiByteFigures {
    int record;
    std::size_t one_byte;
    std::size_t two_byte;
    std::size_t four_byte = 0;
    std::size_t entries;
    std::size_t nodes;
};

// Number of trie nodes the entries make, root included: one per distinct
// beginning of a sequence.
std::size_t count_nodes(const EntryList& entries);

// Applies the rule that no code decodes to a C0 control and that U+003F comes
// only from the byte 0x3F, checks the list against its figures, its check
// values and the properties every multi-byte table has (no byte both a
// one-byte entry and a lead byte, no sequence the beginning of another, no
// code point twice), and hands it over as a table.
TableSpec finish_multi_byte(const MultiByteFigures& figures, const CodeList& list,
                            std::initializer_list<CheckValue> checks);

// Checks a family's node total: the sum of its tables' node counts.
void require_family_nodes(const char* family, const std::vector<TableSpec>& tables,
                          std::size_t expected);

// The list a finished table was made from, for the tables that build on it.
CodeList list_of(const TableSpec& table);

}  // namespace velmorat::gen

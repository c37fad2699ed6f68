// One entry of an encoding's table (byte sequence -> code point) and the
// entry lists that the family rules produce.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "tables/table_limits.h"

namespace velmorat::gen {

struct TrieEntry {
    std::array<std::uint8_t, MAX_SEQUENCE_LENGTH> bytes{};
    std::uint8_t length = 0;
    std::uint32_t code_point = 0;
};

using EntryList = std::vector<TrieEntry>;

TrieEntry make_entry(std::initializer_list<std::uint8_t> bytes, std::uint32_t code_point);
TrieEntry make_entry(const std::uint8_t* bytes, std::size_t length, std::uint32_t code_point);

}  // namespace velmorat::gen

// The 94 x 94 coded character sets that the ISO 2022 and HZ decoders invoke,
// read from the double-byte tables that hold them in eight-bit form.
#pragma once

#include <array>
#include <cstdint>

namespace velmorat {

enum class CodedSet {
    jis_x_0208,         // EUC-JP, both bytes + 0x80
    jis_x_0212,         // EUC-JP, first byte + 0x80 (the table's form of it)
    ks_x_1001,          // euc-kr, both bytes + 0x80
    gb_2312,            // x-cp20936, both bytes + 0x80
    cns_11643_plane_1,  // x-Chinese_CNS, both bytes + 0x80
    cns_11643_plane_2,  // x-Chinese_CNS, first byte + 0x80
};

class DoubleByteSet {
  public:
    // Built once, on first use, from the trie of the record that holds the set.
    static const DoubleByteSet& of(CodedSet set);

    // The character at row and cell (seven-bit bytes 0x21..0x7E), or 0 when the
    // cell holds none.
    char32_t at(std::uint8_t row, std::uint8_t cell) const {
        return chars_[static_cast<unsigned>(row - 0x21) * 94 + static_cast<unsigned>(cell - 0x21)];
    }

    static bool in_range(std::uint8_t b) { return b >= 0x21 && b <= 0x7E; }

  private:
    explicit DoubleByteSet(CodedSet set);
    std::array<char16_t, 94 * 94> chars_{};
};

}  // namespace velmorat

// A set of scripts, as Script_Extensions gives them: one bit per script.
#pragma once

#include <bit>
#include <cstdint>

#include "tables/unicode_script.h"

namespace velmorat {

struct ScriptSet {
    // Rounds up: 64 scripts fit one word, 65 need two.
    static constexpr int WORDS = (SCRIPT_COUNT + 63) / 64;
    // Must stay the only data member, since the Unicode blob stores sets as these bare words.
    std::uint64_t bits[WORDS] = {};

    constexpr bool contains(Script s) const {
        const auto i = static_cast<unsigned>(s);
        // Script 70 is bit 6 of word 1; s must be below SCRIPT_COUNT.
        return (bits[i / 64] >> (i % 64)) & 1U;
    }
    constexpr void add(Script s) {
        const auto i = static_cast<unsigned>(s);
        // The one is 64 bits wide because the shift can reach 63.
        bits[i / 64] |= std::uint64_t{1} << (i % 64);
    }
    constexpr int size() const {
        int n = 0;
        for (std::uint64_t w : bits) n += std::popcount(w);
        return n;
    }
    constexpr bool operator==(const ScriptSet&) const = default;
};

}  // namespace velmorat

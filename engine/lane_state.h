// Where one lane of the fast engine stands between two bytes: its walk and
// the run it holds. A scan that starts in the middle of the input takes its
// lanes' states from the scan before it; two states that compare equal make
// the same output from the same bytes on.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/run_rules.h"

namespace velmorat {

struct LaneState {
    std::uint32_t row = 0;
    std::uint32_t node = 0;
    bool deep = false;
    RunBuffer run;
    std::uint64_t first_char = 0;  // with run.in_use: the lane's first character
};

// Equal walks and runs: what the output from here on depends on. Whether
// and where the lane had its first character only orders the end-of-scan
// flush, and is carried along rather than compared.
inline bool same_walk_and_run(const LaneState& a, const LaneState& b) {
    if (a.row != b.row || a.node != b.node || a.deep != b.deep) return false;
    const RunBuffer& x = a.run;
    const RunBuffer& y = b.run;
    if (x.length != y.length) return false;
    // An empty run has no last end to continue from.
    if (x.length == 0) return true;
    return x.last_end == y.last_end && x.first_byte == y.first_byte &&
           x.continues_block == y.continues_block && x.written == y.written &&
           std::equal(x.chars.begin(), x.chars.begin() + x.length, y.chars.begin());
}

// Whether a run that began this close to where a scan began (the first
// bytes it read, up to `from` + `near`) may have begun before it: then the
// scan does not know the run's start.
inline bool run_may_begin_before(const std::vector<LaneState>& states, std::uint64_t from,
                                 std::uint64_t near) {
    for (const LaneState& s : states)
        if (s.run.length > 0 && (s.run.continues_block || s.run.first_byte < from + near))
            return true;
    return false;
}

// A digest of what same_walk_and_run compares: equal states give equal
// digests.
inline std::uint64_t states_digest(const std::vector<LaneState>& states) {
    std::uint64_t h = 0xcbf29ce484222325u;
    const auto mix = [&h](std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (8 * i)) & 0xFF;
            h *= 0x100000001b3u;
        }
    };
    for (const LaneState& s : states) {
        mix(s.row);
        mix(s.node);
        mix(s.deep);
        mix(s.run.length);
        if (s.run.length == 0) continue;
        mix(s.run.last_end);
        mix(s.run.first_byte);
        mix(s.run.continues_block);
        mix(s.run.written);
        for (std::uint32_t i = 0; i < s.run.length; ++i) mix(s.run.chars[i]);
    }
    return h;
}

// Which lanes have had a character, one hexadecimal digit for four lanes.
inline std::string lanes_in_use(const std::vector<LaneState>& states) {
    static const char HEX[] = "0123456789abcdef";
    std::string text((states.size() + 3) / 4, '0');
    for (std::size_t l = 0; l < states.size(); ++l)
        if (states[l].run.in_use)
            text[l / 4] = HEX[(text[l / 4] <= '9' ? text[l / 4] - '0' : text[l / 4] - 'a' + 10) |
                              (1 << (l % 4))];
    return text;
}

inline bool lane_in_use(const std::string& lanes, std::size_t l) {
    const char d = lanes[l / 4];
    const int v = d <= '9' ? d - '0' : d - 'a' + 10;
    return (v >> (l % 4)) & 1;
}

// The state after a scan of a later part of the input that began with
// `before` and counted its own first characters from the part's start.
inline LaneState carried_over(const LaneState& before, const LaneState& after) {
    LaneState s = after;
    if (before.run.in_use) {
        s.run.in_use = true;
        s.first_char = before.first_char;
    }
    return s;
}

}  // namespace velmorat

// The judge's verdicts on stretches it has judged before. Every decoder
// reads the same bytes, and the code pages that agree on them (all that
// extend ASCII, for ASCII text) hand the judge the same characters: a
// verdict is a pure function of them, so it is looked up, not judged again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "text/judge.h"

namespace velmorat::text {

// What a stretch's verdict depends on besides its characters.
struct StretchKey {
    const char32_t* chars;
    std::size_t n;
    std::size_t min_length;
    double floor;
    bool cut_before, cut_after;
};

class SegmentMemo {
  public:
    // Stretches longer than this are judged each time.
    static constexpr std::size_t LONGEST = 512;

    SegmentMemo();

    // The pieces held for the stretch, their indices from its start; nullptr
    // when none are held. A miss readies the slot that keep() fills.
    const std::vector<JudgedPiece>* find(const StretchKey& key);
    // Holds pieces[0..count) of the stretch last looked up, which begins at
    // index `start` of the run.
    void keep(const StretchKey& key, const JudgedPiece* pieces, std::size_t count,
              std::size_t start);

  private:
    struct Slot {
        std::uint64_t hash = 0;
        std::size_t min_length = 0;
        double floor = 0;
        bool cut_before = false, cut_after = false;
        bool used = false;
        std::u32string chars;
        std::vector<JudgedPiece> pieces;
    };
    std::vector<Slot> slots_;
    std::uint64_t last_hash_ = 0;
};

}  // namespace velmorat::text

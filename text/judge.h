// The judge of the text mode: which stretches of one decoded run read as
// human text, and how plausible each is.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "text/policy.h"

namespace velmorat::text {

struct JudgedPiece {
    std::size_t begin, end;  // character indices [begin, end) into the run
    double score;            // plausibility in [0, 1]; comparable across scripts and runs
    int language = -1;       // the letter model's language for it (letter_fit), -1: none
    bool technical = false;  // found by the technical-string model (technical_strings.h)
    bool operator==(const JudgedPiece&) const = default;
};

// Which stretches of a run the judge looks up among the verdicts it gave
// before in the same room: a lookup costs about a tenth of a judgement.
enum class Recall {
    ascii,  // stretches of ASCII only, which most code pages read alike
    every,  // every stretch, for pages that read most bytes as the pages before did
};

struct JudgeRoom;

// Pieces of at least min_length characters that read as human text, in run
// order, each trimmed of junk at its edges. A pure function of its arguments.
std::vector<JudgedPiece> judge_run(std::u32string_view chars, std::size_t min_length);
// The same, appending to `out`, for callers that reuse one vector; pieces
// scoring at least `floor` (KEEP_SCORE or WEAK_SCORE). `room` (judge_room.h):
// the room to judge in, which holds the verdicts given before.
void judge_run(std::u32string_view chars, std::size_t min_length, std::vector<JudgedPiece>& out,
               double floor, Recall recall, JudgeRoom& room);

}  // namespace velmorat::text

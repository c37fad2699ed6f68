// The room judge_run works in, kept from run to run so that a judge
// allocates nothing once it has grown, with the verdicts it gave before
// (segment_memo.h). One for each thread that judges at a time, held by
// whoever runs the judge there: the text engine keeps one per worker of its
// pool. (Not thread-local storage: where that is emulated, as on MinGW, an
// object's destructor runs after its storage was freed at the thread's end.)
#pragma once

#include <cstddef>
#include <vector>

#include "text/char_info.h"
#include "text/letter_model.h"
#include "text/segment_memo.h"

namespace velmorat::text {

struct JudgeRoom {
    // The characters between two breaking ones.
    struct Stretch {
        std::size_t begin, end;
        bool ascii;
    };
    std::vector<CharInfo> info;
    std::vector<Stretch> stretches;
    SegmentMemo memo;
    LetterRoom letters;
};

}  // namespace velmorat::text

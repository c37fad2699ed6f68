#include "text/piece_collector.h"

namespace velmorat::text {
namespace {

void append_utf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
        return;
    }
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (c >> 10));
    out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
}

}  // namespace

void PieceCollector::take(const DecodedChar* chars, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const DecodedChar& c = chars[i];
        if (!run_.empty() && c.first_byte != run_.back().last_byte + 1) end_run();
        run_.push_back(c);
        if (run_.size() == JUDGE_WINDOW) {
            judge(JUDGE_WINDOW - WINDOW_OVERLAP);
            run_.erase(run_.begin(), run_.end() - WINDOW_OVERLAP);
        }
    }
}

void PieceCollector::end_run_before(std::uint64_t position) {
    if (!run_.empty() && run_.back().last_byte < position) end_run();
}

void PieceCollector::end_run() {
    if (run_.size() >= min_length_) judge(run_.size());
    run_.clear();
}

void PieceCollector::judge(std::size_t keep_end) {
    chars_.clear();
    for (const DecodedChar& c : run_) chars_ += c.code_point;
    judged_.clear();
    judge_run(chars_, min_length_, judged_);
    for (const JudgedPiece& p : judged_) {
        if (p.score < KEEP_SCORE) continue;
        // A piece that reaches into the overlap is judged again, whole, with
        // the next window.
        if (p.end > keep_end) continue;
        TextPiece piece{
            encoding_, decoder_, run_[p.begin].first_byte, run_[p.end - 1].last_byte, {},
            p.score,   {}};
        for (std::size_t i = p.begin; i < p.end; ++i) append_utf16(piece.text, chars_[i]);
        pieces_.push_back(std::move(piece));
    }
}

}  // namespace velmorat::text

#include "text/piece_collector.h"

#include "engine/encoding_names.h"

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

bool beyond_ascii(const std::u32string& chars, std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i)
        if (chars[i] > 0x7F) return true;
    return false;
}

// A reading whose letters fit a language its code page was not made for is
// most often another page's text misread ("se č usata" is Italian in
// windows-1252, read as windows-1250, which has no è).
constexpr double FOREIGN_PAGE = 0.97;

std::u16string short_name(int encoding) {
    const std::u16string_view name = encoding_name(encoding);
    return std::u16string(name.substr(0, name.find(u',')));
}

}  // namespace

PieceCollector::PieceCollector(int encoding, int decoder, std::size_t min_length)
    : encoding_(encoding), decoder_(decoder), min_length_(min_length) {
    const std::u16string name = short_name(encoding);
    writes_ = languages_written_by(std::string(name.begin(), name.end()));
}

void PieceCollector::take(const DecodedChar* chars, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const DecodedChar& c = chars[i];
        if (!run_.empty() && c.first_byte != run_.back().last_byte + 1) end_run();
        if (run_.empty()) run_began_ = c.first_byte;
        run_.push_back(c);
        chars_ += c.code_point;
        if (run_.size() == JUDGE_WINDOW) {
            judge(JUDGE_WINDOW - WINDOW_OVERLAP);
            run_.erase(run_.begin(), run_.end() - WINDOW_OVERLAP);
            chars_.erase(0, chars_.size() - WINDOW_OVERLAP);
        }
    }
}

void PieceCollector::end_run_before(std::uint64_t position) {
    if (!run_.empty() && run_.back().last_byte < position) end_run();
}

void PieceCollector::end_run() {
    if (run_.size() >= min_length_) judge(run_.size());
    run_.clear();
    chars_.clear();
}

void PieceCollector::judge(std::size_t keep_end) {
    judged_.clear();
    judge_run(chars_, min_length_, judged_);
    for (const JudgedPiece& p : judged_) {
        if (p.score < KEEP_SCORE) continue;
        // A piece that reaches into the overlap is judged again, whole, with
        // the next window.
        if (p.end > keep_end) continue;
        double score = p.score;
        if (writes_ && p.language >= 0 && !writes_->test(static_cast<std::size_t>(p.language)) &&
            beyond_ascii(chars_, p.begin, p.end))
            score *= FOREIGN_PAGE;
        TextPiece piece{
            encoding_, decoder_, run_[p.begin].first_byte, run_[p.end - 1].last_byte, {},
            score,     {}};
        for (std::size_t i = p.begin; i < p.end; ++i) append_utf16(piece.text, chars_[i]);
        pieces_.push_back(std::move(piece));
    }
}

}  // namespace velmorat::text

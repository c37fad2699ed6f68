#include "text/piece_collector.h"

#include <algorithm>

#include "engine/encoding_names.h"
#include "tables/catalogue.h"
#include "text/arbiter.h"
#include "text/char_info.h"
#include "text/length_prefixed.h"
#include "text/policy.h"
#include "text/technical_strings.h"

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

bool beyond_ascii(const char32_t* chars, std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i)
        if (chars[i] > 0x7F) return true;
    return false;
}

// How many characters at the start of a window may come before the piece
// that goes on with a string cut at the window before's end: the judge trims
// a sign or a space off a piece's edge where the cut left one there.
constexpr std::size_t CARRY_SLACK = 8;

// From which score the piece chars[begin, end) is kept without a neighbour to
// vouch for it. Valid UTF-8 beyond ASCII is seldom made by chance (its lead
// and continuation bytes must alternate just so): such a piece needs none at
// all.
double keeping_score(int encoding, const std::u16string& piece_text) {
    if (is_utf16_encoding(encoding)) return UTF16_KEEP_SCORE;
    // (Qualified: the one of the characters of a run below hides it.)
    if (encoding == UTF8 && text::beyond_ascii(piece_text)) return WEAK_SCORE;
    return KEEP_SCORE;
}

bool korean_page(int encoding) { return in_group(encoding, 'K'); }

bool han(char32_t c) {
    return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x3FFFF);
}

bool hangul(char32_t c) {
    return (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x1100 && c <= 0x11FF) ||
           (c >= 0x3130 && c <= 0x318F);
}

bool hanja_alone(const char32_t* chars, std::size_t begin, std::size_t end) {
    bool seen_han = false;
    for (std::size_t i = begin; i < end; ++i) {
        if (hangul(chars[i])) return false;
        seen_han = seen_han || han(chars[i]);
    }
    return seen_han;
}

std::u16string short_name(int encoding) {
    const std::u16string_view name = encoding_name(encoding);
    return std::u16string(name.substr(0, name.find(u',')));
}

// Where the next window of a full one begins: at the breaking character
// before the stretch of the first piece that reaches past `keep_end`, so
// that the stretch is judged whole there, as it stands in the run; at
// `keep_end` where no such character is within WINDOW_OVERLAP before it.
std::size_t next_window(const char32_t* chars, const std::vector<JudgedPiece>& judged,
                        std::size_t keep_end) {
    const auto crossing = std::find_if(judged.begin(), judged.end(),
                                       [&](const JudgedPiece& p) { return p.end > keep_end; });
    if (crossing == judged.end()) return keep_end;
    for (std::size_t j = crossing->begin; j-- > keep_end - WINDOW_OVERLAP;)
        if (char_sight(chars[j]) & SIGHT_BREAKING) return j;
    return keep_end;
}

}  // namespace

PieceCollector::PieceCollector(int encoding, int decoder, std::size_t min_length, double floor)
    : encoding_(encoding), decoder_(decoder), min_length_(min_length), floor_(floor) {
    const std::u16string name = short_name(encoding);
    writes_ = languages_written_by(std::string(name.begin(), name.end()));
    korean_ = korean_page(encoding);
}

void PieceCollector::make_room(std::size_t size) {
    if (chars_.size() >= size) return;
    size = std::max(size, 2 * chars_.size());
    chars_.resize(size);
    if (!one_byte_) last_bytes_.resize(size);
}

void PieceCollector::keep_last_bytes() {
    if (!one_byte_) return;
    last_bytes_.resize(chars_.size());
    for (std::size_t i = 0; i < held_; ++i) last_bytes_[i] = front_first_ + i;
    one_byte_ = false;
}

void PieceCollector::take(const DecodedChar* chars, std::size_t count) {
    fit_room();
    keep_last_bytes();
    make_room(held_ + count);
    char32_t* const code_points = chars_.data();
    std::uint64_t* const last_bytes = last_bytes_.data();
    std::size_t held = held_;
    for (std::size_t i = 0; i < count; ++i) {
        const DecodedChar& c = chars[i];
        if (held != 0 && c.first_byte != last_bytes[held - 1] + 1) {
            held_ = held;
            end_run();
            held = 0;
        }
        if (held == 0) run_began_ = front_first_ = c.first_byte;
        code_points[held] = c.code_point;
        last_bytes[held] = c.last_byte;
        ++held;
        if (held == JUDGE_WINDOW) {
            held_ = held;
            const std::size_t from = judge(JUDGE_WINDOW - WINDOW_OVERLAP);
            front_first_ = last_bytes[from - 1] + 1;
            std::copy(code_points + from, code_points + held, code_points);
            std::copy(last_bytes + from, last_bytes + held, last_bytes);
            held -= from;
        }
    }
    held_ = held;
}

// As take() with one character per mapped byte; a character's bytes are its
// position, so only the code points are kept.
void PieceCollector::take_mapped(const std::uint8_t* bytes, std::size_t n, std::uint64_t pos0,
                                 const std::uint16_t* map) {
    if (!one_byte_ && held_ != 0) {
        CharOut::take_mapped(bytes, n, pos0, map);
        return;
    }
    one_byte_ = true;
    fit_room();
    constexpr std::size_t STEP = 256;
    for (std::size_t from = 0; from < n; from += STEP) {
        const std::size_t to = std::min(n, from + STEP);
        make_room(held_ + (to - from));
        char32_t* const code_points = chars_.data();
        std::size_t held = held_;
        for (std::size_t i = from; i < to; ++i) {
            const std::uint16_t c = map[bytes[i]];
            if (c == 0) continue;
            const std::uint64_t at = pos0 + i;
            // A byte that is no character leaves a gap: the run ends at the
            // next character, as in take().
            if (held != 0 && at != front_first_ + held) {
                held_ = held;
                end_run();
                held = 0;
            }
            if (held == 0) run_began_ = front_first_ = at;
            code_points[held] = c;
            ++held;
            if (held == JUDGE_WINDOW) {
                held_ = held;
                const std::size_t from = judge(JUDGE_WINDOW - WINDOW_OVERLAP);
                front_first_ += from;
                std::copy(code_points + from, code_points + held, code_points);
                held -= from;
            }
        }
        held_ = held;
    }
}

void PieceCollector::end_run_before(std::uint64_t position) {
    if (held_ != 0 && last_byte(held_ - 1) < position) end_run();
}

void PieceCollector::end_run() {
    if (held_ >= min_length_) judge(held_);
    keep_carried();
    held_ = 0;
}

// Most runs are short; the room a long one took goes back once a short one
// is open, or every decoder that ever read a long run (of the many that read
// binary bytes as text) would hold a window's worth to the end. (Not where a
// run ends: take() writes on through pointers into the room.)
void PieceCollector::fit_room() {
    if (chars_.size() <= KEPT_ROOM || held_ > KEPT_ROOM / 2) return;
    std::vector<char32_t> chars(KEPT_ROOM);
    std::copy(chars_.begin(), chars_.begin() + static_cast<std::ptrdiff_t>(held_), chars.begin());
    chars_.swap(chars);
    if (one_byte_) {
        last_bytes_ = {};
        return;
    }
    std::vector<std::uint64_t> last_bytes(KEPT_ROOM);
    std::copy(last_bytes_.begin(), last_bytes_.begin() + static_cast<std::ptrdiff_t>(held_),
              last_bytes.begin());
    last_bytes_.swap(last_bytes);
}

// The piece chars[begin, end) of judged piece p, its score as its page weighs it.
TextPiece PieceCollector::piece_of(const JudgedPiece& p, std::size_t begin, std::size_t end) const {
    const char32_t* chars = chars_.data();
    double score = p.score;
    if (writes_ && p.language >= 0 && !writes_->test(static_cast<std::size_t>(p.language)) &&
        beyond_ascii(chars, p.begin, p.end))
        score *= FOREIGN_PAGE;
    if (korean_ && hanja_alone(chars, p.begin, p.end)) score *= HANJA_ALONE;
    TextPiece piece{encoding_, decoder_, first_byte(begin), last_byte(end - 1), {}, score,
                    {},        false,    p.language};
    piece.technical = p.technical;
    for (std::size_t i = begin; i < end; ++i) append_utf16(piece.text, chars[i]);
    return piece;
}

// `judged`: the judge's own score, before the page weighs it.
void PieceCollector::keep(TextPiece piece, double judged) {
    piece.weak = judged < keeping_score(encoding_, piece.text);
    piece.shareable = weighed_alike_in_any_encoding(piece);
    pieces_.push_back(std::move(piece));
}

// A string longer than a window: its head, judged so far, joins the piece of
// the next window that goes on from where the head was cut, its score the
// mean of the parts' by their characters.
void PieceCollector::carry_on(TextPiece part, double judged, std::size_t chars) {
    if (!carried_) {
        carried_ = std::move(part);
        carried_judged_ = judged;
        carried_chars_ = chars;
        return;
    }
    const auto mean = [&](double a, double b) {
        return (a * static_cast<double>(carried_chars_) + b * static_cast<double>(chars)) /
               static_cast<double>(carried_chars_ + chars);
    };
    carried_->text += part.text;
    carried_->last_byte = part.last_byte;
    carried_->score = mean(carried_->score, part.score);
    carried_judged_ = mean(carried_judged_, judged);
    carried_chars_ += chars;
}

void PieceCollector::keep_carried() {
    if (!carried_) return;
    // (It may wait long to be decided: no room beyond its text.)
    carried_->text.shrink_to_fit();
    keep(std::move(*carried_), carried_judged_);
    carried_.reset();
    carried_chars_ = 0;
}

std::size_t PieceCollector::judge(std::size_t keep_end) {
    judged_.clear();
    const char32_t* chars = chars_.data();
    if (!room_) {
        own_room_ = std::make_unique<JudgeRoom>();
        room_ = own_room_.get();
    }
    if (background_ == Background::utf16le || background_ == Background::utf16be)
        mark_string_counts(chars_.data(), held_);
    judge_run(std::u32string_view(chars, held_), min_length_, judged_, floor_, recall_, *room_);
    if (background_ != Background::none) {
        technical_.clear();
        technical_pieces(chars, held_, background_, min_length_, floor_, technical_);
        merge_technical(chars, judged_, technical_, merged_);
    }
    const std::size_t next = keep_end < held_ ? next_window(chars, judged_, keep_end) : keep_end;
    // A head carried from the window before goes on in this window's first
    // piece where that begins its first stretch, right at its start (the
    // window began inside the string); else it ends where it was cut. (So
    // does the next part of a string that came out in parts: it begins right
    // where the part before ended.)
    const bool goes_on =
        (carried_ || parted_) && !judged_.empty() && judged_.front().begin <= CARRY_SLACK &&
        std::none_of(chars, chars + judged_.front().begin,
                     [](char32_t c) { return (char_sight(c) & SIGHT_BREAKING) != 0; });
    parted_ = false;
    if (carried_ && !goes_on) keep_carried();
    for (std::size_t k = 0; k < judged_.size(); ++k) {
        const JudgedPiece& p = judged_[k];
        const std::size_t begin = k == 0 && goes_on ? 0 : p.begin;
        if (p.end > next) {
            // A piece that reaches into the next window is judged again
            // there, whole where it begins after `next`; one that begins
            // before (longer than the overlap) is cut at `next` and goes on.
            if (begin < next) carry_on(piece_of(p, begin, next), p.score, next - begin);
            // (Each decoder that reads the string holds its own: the memory
            // is bounded by parts of a string, not by the string.)
            if (carried_chars_ >= LONGEST_STRING) {
                keep_carried();
                parted_ = true;
            }
            return next;
        }
        if (k == 0 && goes_on) {
            carry_on(piece_of(p, begin, p.end), p.score, p.end - begin);
            keep_carried();
            continue;
        }
        keep(piece_of(p, p.begin, p.end), p.score);
    }
    // (The run ended here, or the string did.)
    keep_carried();
    return next;
}

}  // namespace velmorat::text

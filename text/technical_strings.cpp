#include "text/technical_strings.h"

#include <algorithm>
#include <cmath>

#include "text/char_info.h"

namespace velmorat::text {

namespace {

struct Span {
    std::size_t begin, end;
    // Whether a break (or the run's edge) is right before it, or right after.
    bool apart_before = false, apart_after = false;
};

// The stretch of s (all in the alphabet) of the most evidence as a string of
// its own: its first character after the start of a string, the end of a
// string after its last, and EDGE_BITS for an edge at a break. Its bits, the
// edges' left out, in `bits`.
Span best_stretch(const char32_t* chars, const Span& s, const TechnicalModel::Rows& rows,
                  double& bits) {
    const std::size_t from = s.begin, to = s.end;
    const double edge_before = s.apart_before ? EDGE_BITS : 0;
    const double edge_after = s.apart_after ? EDGE_BITS : 0;
    double sum = 0;
    std::size_t start = from;
    Span best{from, from};
    bits = -1e300;
    std::size_t before = TECHNICAL_START;
    for (std::size_t i = from; i < to; ++i) {
        const auto c = static_cast<std::size_t>(technical_symbol(chars[i]));
        const double fresh = rows[TECHNICAL_START][c] + (i == from ? edge_before : 0);
        const double going_on = i > from ? sum + rows[before][c] : fresh - 1;
        if (fresh >= going_on) {
            sum = fresh;
            start = i;
        } else {
            sum = going_on;
        }
        const double ended = sum + rows[c][TECHNICAL_END] + (i + 1 == to ? edge_after : 0);
        if (ended > bits) {
            bits = ended;
            best = {start, i + 1};
        }
        before = c;
    }
    if (best.begin == from) bits -= edge_before;
    if (best.end == to) bits -= edge_after;
    return best;
}

// Whether a character outside the alphabet sets a string apart from what
// comes before or after it: a break (a control, an unassigned character), as
// between the strings of a binary.
bool stands_apart(char32_t c) { return char_info(c).kind == CharKind::breaking; }

}  // namespace

void technical_pieces(const char32_t* chars, std::size_t n, Background background,
                      std::size_t min_length, double floor, std::vector<JudgedPiece>& out) {
    if (background == Background::none) return;
    const TechnicalModel::Rows& rows = technical_model().rows(background);
    const double least_bits = TECHNICAL_EVEN_BITS + std::log2(floor / (1 - floor));
    const std::size_t first_out = out.size();
    // Stretches of the alphabet; in each the best string, then the best in
    // what is left on either side of it, while they have evidence enough.
    // Through a page, a stretch that a character beyond the alphabet but not
    // a break joins (a letter, a sign) is part of a longer text, the judge's
    // to weigh: the ASCII between the misread letters of another page's text.
    // (Through UTF-16 the numbers of a binary's structures read as such
    // characters right before its strings: the length of each string of a
    // string table.)
    const bool page = background == Background::bytes;
    std::vector<Span> open;
    for (std::size_t i = 0; i < n;) {
        std::size_t end = i;
        while (end < n && technical_symbol(chars[end]) >= 0) ++end;
        const bool apart_before = i == 0 || stands_apart(chars[i - 1]);
        const bool apart_after = end == n || stands_apart(chars[end]);
        const bool alone = !page || (apart_before && apart_after);
        if (end - i >= min_length && alone) open.push_back({i, end, apart_before, apart_after});
        i = end + 1;
    }
    while (!open.empty()) {
        const Span s = open.back();
        open.pop_back();
        double bits = 0;
        const Span best = best_stretch(chars, s, rows, bits);
        if (bits < least_bits || best.end - best.begin < std::max<std::size_t>(min_length, 1))
            continue;
        out.push_back({best.begin, best.end, technical_probability(bits), -1, true});
        if (best.begin - s.begin >= min_length)
            open.push_back({s.begin, best.begin, s.apart_before, false});
        if (s.end - best.end >= min_length) open.push_back({best.end, s.end, false, s.apart_after});
    }
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(first_out), out.end(),
              [](const JudgedPiece& a, const JudgedPiece& b) { return a.begin < b.begin; });
}

namespace {

// Whether the judge's piece j lies within the technical piece t but for a
// character or two before it that the model knows nothing of: the number a
// binary's structure sets before a string (a menu item's id), read through
// UTF-16 as a letter of another script and glued to it ("耄&Adicionar aos
// Favoritos..."). Not after it: there such a letter is most often the
// string's own ("copiază", "value の").
bool within_but_glued(const char32_t* chars, const JudgedPiece& j, const JudgedPiece& t) {
    constexpr std::size_t GLUED = 2;
    if (j.begin + GLUED < t.begin || j.end > t.end) return false;
    for (std::size_t i = j.begin; i < t.begin; ++i)
        if (technical_symbol(chars[i]) >= 0) return false;
    return true;
}

}  // namespace

void merge_technical(const char32_t* chars, std::vector<JudgedPiece>& judged,
                     const std::vector<JudgedPiece>& technical, std::vector<JudgedPiece>& room) {
    if (technical.empty()) return;
    room.clear();
    std::size_t j = 0;
    for (const JudgedPiece& t : technical) {
        // (The technical pieces are in order and apart: what is in the room
        // ends before this one.)
        while (j < judged.size() && judged[j].end <= t.begin) room.push_back(judged[j++]);
        std::size_t k = j, covered = 0;
        bool within = true;
        double best = 0;
        for (; k < judged.size() && judged[k].begin < t.end; ++k) {
            // (A weak reading of the judge, kept only beside strings read
            // alike, does not hold back a technical string that is kept:
            // "^GetProcessHeap", the import's hint glued to its name.)
            const bool yields = judged[k].score < KEEP_SCORE && t.score >= KEEP_SCORE;
            within = within && (yields || within_but_glued(chars, judged[k], t));
            covered += std::min(judged[k].end, t.end) - std::max(judged[k].begin, t.begin);
            best = std::max(best, judged[k].score);
        }
        if (!within || (covered == t.end - t.begin && best >= t.score)) continue;
        room.push_back({t.begin, t.end, std::max(t.score, best), -1, true});
        j = k;
    }
    room.insert(room.end(), judged.begin() + static_cast<std::ptrdiff_t>(j), judged.end());
    judged.swap(room);
}

}  // namespace velmorat::text

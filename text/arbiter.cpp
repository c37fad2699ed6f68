#include "text/arbiter.h"

#include <algorithm>
#include <iterator>
#include <tuple>

#include "engine/encoding_names.h"
#include "tables/catalogue.h"
#include "text/differing_words.h"
#include "text/policy.h"

namespace velmorat::text {
namespace {

bool overlap(const TextPiece& a, const TextPiece& b) {
    return a.first_byte <= b.last_byte && b.first_byte <= a.last_byte;
}

bool misaligned(const TextPiece& p) {
    return is_utf16_encoding(p.encoding) && (p.first_byte & 1) != 0;
}

bool base64_letter(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
           c == u'+' || c == u'/';
}

// Whether the text holds what UTF-7 shifts: a "+" and two base64 letters or
// more.
bool holds_utf7_shift(const std::u16string& text) {
    for (std::size_t i = 0; i + 2 < text.size(); ++i)
        if (text[i] == u'+' && base64_letter(text[i + 1]) && text[i + 1] != u'+' &&
            base64_letter(text[i + 2]))
            return true;
    return false;
}

bool national_7_bit(int encoding) {
    return encoding == X_IA5 || encoding == X_IA5_GERMAN || encoding == X_IA5_SWEDISH ||
           encoding == X_IA5_NORWEGIAN;
}

bool vendor_taiwan(int encoding) {
    return encoding == X_CHINESE_CNS || encoding == X_CP20001 || encoding == X_CHINESE_ETEN ||
           encoding == X_CP20003 || encoding == X_CP20004 || encoding == X_CP20005;
}

// What a piece weighs against the others: its plausibility over the bytes it
// accounts for, so that a short stretch that happens to read well does not
// cut a long string of another encoding apart.
double weight(const TextPiece& p) {
    double w = p.score * static_cast<double>(p.last_byte - p.first_byte + 1);
    if (national_7_bit(p.encoding)) w *= NATIONAL_7_BIT;
    if (vendor_taiwan(p.encoding)) w *= VENDOR_TAIWAN;
    if (p.encoding == UTF8 && beyond_ascii(p.text)) w *= UTF8_STRUCTURE;
    if (misaligned(p)) w *= MISALIGNED_UTF16;
    if (p.technical && holds_utf7_shift(p.text)) w *= UTF7_AS_TECHNICAL;
    return w;
}

double neighbour_bonus(int neighbours) {
    return neighbours == 0   ? 1.0
           : neighbours == 1 ? NEIGHBOUR_BONUS
                             : NEIGHBOUR_BONUS * NEIGHBOUR_BONUS;
}

// ASCII bytes that nearly every page reads as the same ASCII text: that the
// strings beside it are in one of those pages says nothing for the reading
// against a page that reads more of the bytes ("Par d" and "faut, ..."
// against "Par défaut, ..."). It only names the reading. (EBCDIC pages read
// other bytes as ASCII and differ in their brackets: their neighbours do tell.)
bool read_alike_by_most(const TextPiece& p) {
    if (p.last_byte - p.first_byte + 1 != p.text.size() || beyond_ascii(p.text)) return false;
    return p.encoding != CP21027 && !in_group(p.encoding, 'E');
}

bool has_kana(const std::u16string& text) {
    return std::any_of(text.begin(), text.end(),
                       [](char16_t c) { return c >= 0x3041 && c <= 0x30FF; });
}

bool japanese_page(const TextPiece& p) {
    const bool japanese = p.encoding == SHIFT_JIS || p.encoding == EUC_JP ||
                          p.encoding == X_MAC_JAPANESE || p.encoding == ISO_2022_JP ||
                          p.encoding == CSISO2022JP || p.encoding == ISO_2022_JP_SO_SI;
    return japanese && has_kana(p.text);
}

// Whether `n` ends or begins within reach of the bytes [first, last].
bool beside(const Neighbour& n, std::uint64_t first, std::uint64_t last) {
    if (n.encodings.none()) return false;
    if (n.last_byte < first) return first - n.last_byte <= NEIGHBOUR_GAP;
    if (n.first_byte > last) return n.first_byte - last <= NEIGHBOUR_GAP;
    return false;
}

Neighbour neighbour_of(const TextPiece& p) {
    Neighbour n{p.first_byte, p.last_byte, {}, beyond_ascii(p.text), p.score, p.language};
    n.encodings.set(static_cast<std::size_t>(p.encoding));
    for (const int e : p.also) n.encodings.set(static_cast<std::size_t>(e));
    return n;
}

// The first string of a stretch yet to be decided, as it reads on its own:
// the heaviest of its first pieces that are kept, and who reads the same or
// nearly as well.
Neighbour first_string(const TextPiece* begin, const TextPiece* end) {
    const TextPiece* best = nullptr;
    double best_weight = -1;
    for (const TextPiece* p = begin; p != end && p->first_byte <= begin->last_byte; ++p) {
        const double w = weight(*p);
        if (!p->weak && w > best_weight) {
            best_weight = w;
            best = p;
        }
    }
    if (!best) return {};
    Neighbour n = neighbour_of(*best);
    for (const TextPiece* p = begin; p != end; ++p)
        if (!p->weak && p->first_byte == best->first_byte && p->last_byte == best->last_byte &&
            (p->text == best->text || weight(*p) >= CLOSE_READING * best_weight)) {
            n.encodings.set(static_cast<std::size_t>(p->encoding));
            for (const int e : p->also) n.encodings.set(static_cast<std::size_t>(e));
        }
    return n;
}

// A weak piece is text only where a string that reads well right beside
// it reads in its encoding too.
bool supported_in(int encoding, const TextPiece& p, const Neighbour& before,
                  const Neighbour& after) {
    const auto e = static_cast<std::size_t>(encoding);
    const auto vouches = [&](const Neighbour& n) {
        return n.score >= VOUCHING_SCORE && beside(n, p.first_byte, p.last_byte) && n.encodings[e];
    };
    return vouches(before) || vouches(after);
}

bool supported(const TextPiece& p, const Neighbour& before, const Neighbour& after) {
    return supported_in(p.encoding, p, before, after);
}

// A piece that several encodings read alike (the others in `also`, in no
// order, before the decision) is named as the first of them would be on its
// own: the one that more strings beside read in, then the one most files are
// written in, then the first decoder's; a weak one only among those the
// strings beside vouch for. False where they vouch for none.
template <class NeighboursOf>
bool name_reader(TextPiece& p, const NeighboursOf& neighbours_of, const Neighbour& before,
                 const Neighbour& after, std::span<const int> decoder_of,
                 std::vector<int>& readers) {
    readers.assign(1, p.encoding);
    readers.insert(readers.end(), p.also.begin(), p.also.end());
    if (p.weak) std::erase_if(readers, [&](int e) { return !supported_in(e, p, before, after); });
    if (readers.empty()) return false;
    const auto key = [&](int e) {
        return std::tuple{-neighbours_of(e), naming_rank(e),
                          decoder_of[static_cast<std::size_t>(e)]};
    };
    std::size_t named = 0;
    for (std::size_t k = 1; k < readers.size(); ++k)
        if (key(readers[k]) < key(readers[named])) named = k;
    p.encoding = readers[named];
    p.decoder = decoder_of[static_cast<std::size_t>(p.encoding)];
    readers.erase(readers.begin() + static_cast<std::ptrdiff_t>(named));
    p.also.assign(readers.begin(), readers.end());
    return true;
}

void add_reader(TextPiece& winner, int encoding) {
    if (encoding != winner.encoding &&
        std::find(winner.also.begin(), winner.also.end(), encoding) == winner.also.end())
        winner.also.push_back(encoding);
}

// Of the kept pieces that are not gone, the set of pieces no two of which
// overlap whose weights less STRING_COST each sum the most; of sets that weigh
// the same, the one of the pieces first in `order`. (The heaviest piece alone
// may span strings that read better apart: UTF-16 read a byte off pairs a
// string's terminator with its last character and runs on into the next.)
void heaviest_set(std::span<const TextPiece> pieces, const std::vector<double>& weights,
                  const std::vector<bool>& gone, const std::vector<std::size_t>& order,
                  std::vector<bool>& chosen, ChoiceRoom& room) {
    std::vector<std::size_t>& rank = room.rank;
    std::vector<std::size_t>& by_end = room.by_end;
    rank.resize(pieces.size());
    for (std::size_t k = 0; k < order.size(); ++k) rank[order[k]] = k;
    by_end.clear();
    for (std::size_t i = 0; i < pieces.size(); ++i)
        if (!gone[i] && !pieces[i].weak) by_end.push_back(i);
    std::sort(by_end.begin(), by_end.end(), [&](std::size_t a, std::size_t b) {
        if (pieces[a].last_byte != pieces[b].last_byte)
            return pieces[a].last_byte < pieces[b].last_byte;
        return rank[a] < rank[b];
    });
    // most[k]: the most the first k pieces of by_end weigh; taken[k]: whether
    // that takes piece k - 1, and then after[k] of the pieces before it.
    const std::size_t m = by_end.size();
    std::vector<double>& most = room.most;
    std::vector<bool>& taken = room.taken;
    std::vector<std::size_t>& after = room.after;
    most.assign(m + 1, 0.0);
    taken.assign(m + 1, false);
    after.assign(m + 1, 0);
    for (std::size_t k = 0; k < m; ++k) {
        const TextPiece& p = pieces[by_end[k]];
        const auto ends_before =
            std::partition_point(by_end.begin(), by_end.begin() + static_cast<std::ptrdiff_t>(k),
                                 [&](std::size_t j) { return pieces[j].last_byte < p.first_byte; });
        const auto before = static_cast<std::size_t>(ends_before - by_end.begin());
        const double with = most[before] + weights[by_end[k]] - STRING_COST;
        taken[k + 1] = with > most[k];
        most[k + 1] = taken[k + 1] ? with : most[k];
        after[k + 1] = before;
    }
    chosen.assign(pieces.size(), false);
    for (std::size_t k = m; k > 0;) {
        if (taken[k]) {
            chosen[by_end[k - 1]] = true;
            k = after[k];
        } else {
            --k;
        }
    }
}

// Kept pieces of one byte range that read it differently weigh the fit of
// the words they differ in.
void weigh_differing_words(std::span<const TextPiece> pieces, const std::vector<bool>& gone,
                           std::vector<double>& weights, ChoiceRoom& room) {
    std::vector<std::size_t>& by_range = room.by_range;
    by_range.clear();
    for (std::size_t i = 0; i < pieces.size(); ++i)
        if (!gone[i] && !pieces[i].weak) by_range.push_back(i);
    const auto range = [&](std::size_t i) {
        return std::pair{pieces[i].first_byte, pieces[i].last_byte};
    };
    std::sort(by_range.begin(), by_range.end(), [&](std::size_t a, std::size_t b) {
        return range(a) != range(b) ? range(a) < range(b) : a < b;
    });
    std::vector<const std::u16string*>& readings = room.readings;
    for (std::size_t begin = 0; begin < by_range.size();) {
        std::size_t end = begin + 1;
        while (end < by_range.size() && range(by_range[end]) == range(by_range[begin])) ++end;
        readings.clear();
        for (std::size_t k = begin; k < end; ++k) readings.push_back(&pieces[by_range[k]].text);
        const std::vector<double> factors = differing_words_factors(readings, room.letters);
        for (std::size_t k = begin; k < end; ++k) weights[by_range[k]] *= factors[k - begin];
        begin = end;
    }
}

}  // namespace

int naming_rank(int encoding) {
    constexpr int PREFERRED[] = {UTF8,         US_ASCII,     UTF16LE_ENCODING, WINDOWS_1252,
                                 WINDOWS_1251, WINDOWS_1250, ISO_8859_1,       ISO_8859_15,
                                 WINDOWS_1253, WINDOWS_1254, WINDOWS_1257,     ISO_8859_2,
                                 IBM437,       IBM850};
    for (std::size_t i = 0; i < std::size(PREFERRED); ++i)
        if (PREFERRED[i] == encoding) return static_cast<int>(i);
    return static_cast<int>(std::size(PREFERRED));
}

bool weighed_alike_in_any_encoding(const TextPiece& p) {
    return read_alike_by_most(p) && !national_7_bit(p.encoding) && !vendor_taiwan(p.encoding);
}

void choose_best(std::span<TextPiece> pieces, std::vector<TextPiece>& out, Beside& before,
                 const Neighbour& after, std::span<const int> decoder_of, ChoiceRoom& room) {
    std::vector<std::size_t>& order = room.order;
    std::vector<double>& weights = room.weights;
    std::vector<int>& neighbours = room.neighbours;
    std::vector<bool>& gone = room.gone;
    std::vector<bool>& chosen = room.chosen;
    order.resize(pieces.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // (The bytes of the kept pieces: weak ones that bridge two strings do
    // not move them away from their neighbours.)
    std::uint64_t first = UINT64_MAX, last = 0;
    for (const TextPiece& p : pieces) {
        if (p.weak) continue;
        first = std::min(first, p.first_byte);
        last = std::max(last, p.last_byte);
    }
    const Neighbour& text_before = before.beyond_ascii;
    const bool near_before = beside(text_before, first, last);
    const bool near_after = after.beyond_ascii && beside(after, first, last);
    const int before_language = beside(before.any, first, last) ? before.any.language : -1;
    const int after_language = beside(after, first, last) ? after.language : -1;
    weights.assign(pieces.size(), 0.0);
    neighbours.assign(pieces.size(), 0);
    gone.assign(pieces.size(), false);
    const auto neighbours_of = [&](int encoding) {
        const auto e = static_cast<std::size_t>(encoding);
        return (near_before && text_before.encodings[e]) + (near_after && after.encodings[e]);
    };
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (!pieces[i].also.empty() &&
            !name_reader(pieces[i], neighbours_of, before.any, after, decoder_of, room.readers))
            gone[i] = true;
        weights[i] = weight(pieces[i]);
        neighbours[i] = neighbours_of(pieces[i].encoding);
        if (!read_alike_by_most(pieces[i])) {
            weights[i] *= neighbour_bonus(neighbours[i]);
            const int language = pieces[i].language;
            if (language >= 0 && before_language == language) weights[i] *= LANGUAGE_BONUS;
            if (language >= 0 && after_language == language) weights[i] *= LANGUAGE_BONUS;
        }
        if (pieces[i].weak && !supported(pieces[i], before.any, after)) gone[i] = true;
    }
    weigh_differing_words(pieces, gone, weights, room);
    // (The pieces' own order last: the sort is as a stable one.)
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        // Whatever their weights, a weak piece never cuts a kept one.
        if (pieces[a].weak != pieces[b].weak) return pieces[b].weak;
        const double wa = weights[a], wb = weights[b];
        if (wa != wb) return wa > wb;
        // Compilers align UTF-16 strings to two bytes: of the two readings of
        // one string, a byte apart, the aligned one is the string.
        const bool oa = misaligned(pieces[a]), ob = misaligned(pieces[b]);
        if (oa != ob) return ob;
        // Kana read alike by a Japanese and a Chinese page (GB 2312 has them
        // too) are Japanese text.
        const bool ja = japanese_page(pieces[a]), jb = japanese_page(pieces[b]);
        if (ja != jb) return ja;
        if (neighbours[a] != neighbours[b]) return neighbours[a] > neighbours[b];
        const int ra = naming_rank(pieces[a].encoding), rb = naming_rank(pieces[b].encoding);
        if (ra != rb) return ra < rb;
        if (pieces[a].decoder != pieces[b].decoder) return pieces[a].decoder < pieces[b].decoder;
        return a < b;
    });
    // The heaviest set wins first; what it leaves uncovered goes to the rest
    // in order (weak pieces, and pieces lighter than the cost of a string).
    heaviest_set(pieces, weights, gone, order, chosen, room);
    std::stable_partition(order.begin(), order.end(), [&](std::size_t i) { return chosen[i]; });
    const std::size_t first_out = out.size();
    for (std::size_t k = 0; k < order.size(); ++k) {
        const std::size_t w = order[k];
        if (gone[w]) continue;
        TextPiece& winner = pieces[w];
        gone[w] = true;
        for (std::size_t j = 0; j < pieces.size(); ++j) {
            if (gone[j] || !overlap(winner, pieces[j])) continue;
            gone[j] = true;
            const TextPiece& other = pieces[j];
            if (other.first_byte == winner.first_byte && other.last_byte == winner.last_byte &&
                other.text == winner.text) {
                add_reader(winner, other.encoding);
                for (const int e : other.also) add_reader(winner, e);
            }
        }
        out.push_back(std::move(winner));
    }
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(first_out), out.end(), in_byte_order);
    for (auto it = out.begin() + static_cast<std::ptrdiff_t>(first_out); it != out.end(); ++it) {
        std::sort(it->also.begin(), it->also.end());
        // (A weak piece kept for its neighbours vouches for none.)
        if (it->weak) continue;
        Neighbour n = neighbour_of(*it);
        if (n.beyond_ascii) before.beyond_ascii = n;
        before.any = std::move(n);
    }
}

void Arbiter::add(TextPiece piece) { waiting_.push_back(std::move(piece)); }

void Arbiter::decide_before(std::uint64_t frontier, std::vector<TextPiece>& out) {
    plan(frontier, 1);
    const std::size_t groups = begin_deciding();
    for (std::size_t g = 0; g < groups; ++g) decide_group(g);
    take_decided(out);
}

void Arbiter::plan(std::uint64_t frontier, std::size_t most) {
    Plan& p = plans_[next_];
    p.starts.clear();
    p.afters.clear();
    p.group_count = 0;
    p.ready = true;
    if (waiting_.empty()) {
        sorted_ = 0;
        return;
    }
    // What waited from the plan before is in order, and what came since
    // most often too (gathered in order in byte ranges).
    const auto tail = waiting_.begin() + static_cast<std::ptrdiff_t>(sorted_);
    if (!std::is_sorted(tail, waiting_.end(), in_byte_order))
        std::sort(tail, waiting_.end(), in_byte_order);
    std::inplace_merge(waiting_.begin(), tail, waiting_.end(), in_byte_order);
    sorted_ = waiting_.size();
    // Stretches of pieces chained by overlaps; one is decided when it ends
    // before the frontier and what follows it is known as far as it leans on.
    std::vector<std::size_t>& starts = p.starts;
    std::vector<std::uint64_t> last_bytes;  // of the stretches that end before the frontier
    std::size_t begin = 0;
    while (begin < waiting_.size()) {
        starts.push_back(begin);
        std::uint64_t end = waiting_[begin].last_byte;
        std::size_t next = begin + 1;
        while (next < waiting_.size() && waiting_[next].first_byte <= end) {
            end = std::max(end, waiting_[next].last_byte);
            ++next;
        }
        if (end >= frontier) break;
        last_bytes.push_back(end);
        begin = next;
    }
    // starts.back() is the stretch that has not ended (or the end of waiting_).
    if (begin == waiting_.size()) starts.push_back(begin);
    // The last stretch that has ended waits where what follows it is not
    // known yet and it may lean on that.
    std::size_t stretches = starts.size() - 1;
    if (stretches > 0 && frontier != UINT64_MAX) {
        const std::size_t e = starts[stretches];
        const std::uint64_t next_first = e < waiting_.size() ? waiting_[e].first_byte : frontier;
        if (next_first - last_bytes[stretches - 1] <= NEIGHBOUR_GAP) --stretches;
    }
    // The first string after a stretch, where it is known: the groups find
    // those within them as they go, the plan those after them.
    const auto first_after = [&](std::size_t k) {
        return k + 2 < starts.size()
                   ? first_string(waiting_.data() + starts[k + 1], waiting_.data() + starts[k + 2])
                   : Neighbour{};
    };
    p.afters.assign(stretches, Neighbour{});
    if (stretches == 0) return;
    // A group may begin at a stretch that begins farther than NEIGHBOUR_GAP
    // after the stretch before it ends: no string decided before it is
    // beside any of its pieces. Groups of about equal counts of stretches.
    const std::size_t share = (stretches + most - 1) / std::max<std::size_t>(most, 1);
    std::size_t first = 0;
    for (std::size_t k = 1; k <= stretches; ++k) {
        const bool apart =
            k == stretches || waiting_[starts[k]].first_byte - last_bytes[k - 1] > NEIGHBOUR_GAP;
        if (!apart || (k - first < share && k != stretches)) continue;
        if (p.groups.size() <= p.group_count) p.groups.emplace_back();
        Group& g = p.groups[p.group_count++];
        g.first_stretch = first;
        g.end_stretch = k;
        g.winners.clear();
        p.afters[k - 1] = first_after(k - 1);
        first = k;
    }
    // The stretches to decide go to the plan; the pieces after them wait on.
    const std::size_t decided = starts[stretches];
    starts.resize(stretches + 1);
    p.pieces.swap(waiting_);
    waiting_.assign(
        std::make_move_iterator(p.pieces.begin() + static_cast<std::ptrdiff_t>(decided)),
        std::make_move_iterator(p.pieces.end()));
    p.pieces.resize(decided);
    sorted_ = waiting_.size();
}

std::size_t Arbiter::begin_deciding() {
    if (!plans_[next_].ready) return 0;
    deciding_ = next_;
    in_decision_ = true;
    next_ ^= 1;
    Plan& p = plans_[deciding_];
    p.ready = false;
    // (The first group begins with the strings decided before; the others
    // with none, no string before them being beside them.)
    for (std::size_t g = 0; g < p.group_count; ++g)
        p.groups[g].before = g == 0 ? before_ : Beside{};
    return p.group_count;
}

void Arbiter::decide_group(std::size_t group) {
    Plan& p = plans_[deciding_];
    Group& g = p.groups[group];
    for (std::size_t k = g.first_stretch; k < g.end_stretch; ++k) {
        // (The next stretch of the group is still undecided here.)
        const Neighbour after =
            k + 1 < g.end_stretch
                ? first_string(p.pieces.data() + p.starts[k + 1], p.pieces.data() + p.starts[k + 2])
                : p.afters[k];
        const std::span<TextPiece> stretch =
            std::span(p.pieces).subspan(p.starts[k], p.starts[k + 1] - p.starts[k]);
        choose_best(stretch, g.winners, g.before, after, decoder_of_, g.room);
        // (The losers' memory goes back here, on this thread.)
        for (TextPiece& loser : stretch) {
            std::u16string().swap(loser.text);
            std::vector<int>().swap(loser.also);
        }
    }
}

void Arbiter::take_decided(std::vector<TextPiece>& out) {
    if (!in_decision_) return;
    in_decision_ = false;
    Plan& p = plans_[deciding_];
    for (std::size_t i = 0; i < p.group_count; ++i) {
        Group& g = p.groups[i];
        std::move(g.winners.begin(), g.winners.end(), std::back_inserter(out));
        g.winners.clear();
        if (i == 0) {
            before_ = g.before;
            continue;
        }
        if (g.before.beyond_ascii.encodings.any()) before_.beyond_ascii = g.before.beyond_ascii;
        if (g.before.any.encodings.any()) before_.any = g.before.any;
    }
    p.group_count = 0;
    p.pieces.clear();
}

}  // namespace velmorat::text

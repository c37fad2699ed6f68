// The choice of --best: one string per byte range. Pieces of different
// decoders that share bytes compete and the most plausible wins; pieces that
// read the same bytes as the same text are one string, the others' encodings
// listed with the winner's. A stretch of overlapping pieces is decided once
// no piece still to come can reach into it, so what waits is bounded by the
// longest open run.
#pragma once

#include <algorithm>
#include <bit>
#include <bitset>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/encoding_names.h"
#include "text/letter_model.h"
#include "text/text_piece.h"

namespace velmorat::text {

// A string beside the ones being decided, and the encodings that read it
// so: strings of one table or one file are mostly in one encoding. (Only
// one beyond ASCII tells encodings apart: most pages read ASCII alike.)
struct Neighbour {
    std::uint64_t first_byte = 0, last_byte = 0;
    std::bitset<ENCODING_COUNT> encodings;  // none: no string
    bool beyond_ascii = false;
    double score = 0;
    int language = -1;  // the letter model's, -1: none

    void add_state(StateDigest& digest) const {
        digest.add(first_byte);
        digest.add(last_byte);
        for (std::size_t e = 0; e < ENCODING_COUNT; ++e) digest.add(encodings[e]);
        digest.add(beyond_ascii);
        digest.add(std::bit_cast<std::uint64_t>(score));
        digest.add(static_cast<std::uint64_t>(language));
    }
};

// The strings decided last: the last one beyond ASCII, which tells
// encodings apart, and the last one of any kind, which vouches for weak
// pieces beside it.
struct Beside {
    Neighbour beyond_ascii, any;
};

// The room choose_best works in, kept from stretch to stretch (a scan decides
// millions); one for each thread that decides at a time, held by its caller.
struct ChoiceRoom {
    std::vector<std::size_t> order;
    std::vector<double> weights;
    std::vector<int> neighbours;  // beside a piece that read in its encoding
    std::vector<bool> gone, chosen;
    std::vector<int> readers;
    std::vector<std::size_t> rank, by_end, after;
    std::vector<double> most;
    std::vector<bool> taken;
    std::vector<std::size_t> by_range;
    std::vector<const std::u16string*> readings;
    LetterRoom letters;
};

// The winners among pieces that overlap one another, moved out of `pieces`
// and appended to `out` in byte order. The readings in the encodings and the
// language of the strings right before and after weigh a little more, and
// weak pieces are kept only where those read them alike; `before` is updated
// with the winners. `decoder_of`: by encoding, the decoder that reads it.
void choose_best(std::span<TextPiece> pieces, std::vector<TextPiece>& out, Beside& before,
                 const Neighbour& after, std::span<const int> decoder_of, ChoiceRoom& room);

class Arbiter {
  public:
    // Which decoder reads each encoding (by encoding number): a piece that
    // several encodings read alike is named after one of them, and takes
    // its decoder's place among the pieces.
    void name_decoders(std::vector<int> decoder_of_encoding) {
        decoder_of_ = std::move(decoder_of_encoding);
    }
    void add(TextPiece piece);
    // Decides every stretch that ends before `frontier` (no piece still to
    // come begins before it), appending the winners to `out` in byte order.
    void decide_before(std::uint64_t frontier, std::vector<TextPiece>& out);
    // The same in steps, for callers that spread the decisions over threads
    // and make the next plan meanwhile. plan() finds the stretches that
    // decide_before() would decide now, in at most `most` groups of which
    // none leans on a string of another (a string leans only on strings
    // within NEIGHBOUR_GAP bytes), and sets them aside for deciding, the
    // pieces after them waiting on. begin_deciding() takes the plan made last
    // for deciding and returns its count of groups; decide_group() decides
    // one of them, at once with the others on other threads, while the next
    // plan is made; take_decided() appends all the winners to `out` in byte
    // order. Between two begin_deciding(), one take_decided().
    void plan(std::uint64_t frontier, std::size_t most);
    std::size_t begin_deciding();
    void decide_group(std::size_t group);
    void take_decided(std::vector<TextPiece>& out);
    // Whether a plan waits to be decided.
    bool planned() const { return plans_[next_].ready; }

    std::size_t waiting() const { return waiting_.size(); }
    void add_state(StateDigest& digest) const {
        before_.beyond_ascii.add_state(digest);
        before_.any.add_state(digest);
        digest.add(waiting_.size());
        for (const TextPiece& p : waiting_) add_piece(digest, p);
    }
    // Where the first piece that waits begins; UINT64_MAX without one.
    std::uint64_t waiting_from() const {
        std::uint64_t from = UINT64_MAX;
        for (const TextPiece& p : waiting_) from = std::min(from, p.first_byte);
        return from;
    }

  private:
    struct Group {
        std::size_t first_stretch = 0, end_stretch = 0;
        Beside before;  // the strings decided last, as the group goes
        std::vector<TextPiece> winners;
        ChoiceRoom room;  // of the thread that decides the group
    };
    // Stretches set aside for deciding: their pieces, where each stretch
    // begins (and where the last ends), the first string after each, and the
    // groups.
    struct Plan {
        std::vector<TextPiece> pieces;
        std::vector<std::size_t> starts;
        std::vector<Neighbour> afters;
        std::vector<Group> groups;
        std::size_t group_count = 0;
        bool ready = false;
    };

    std::vector<int> decoder_of_;
    std::vector<TextPiece> waiting_;
    std::size_t sorted_ = 0;  // the first of waiting_ that are in byte order
    Beside before_;
    // One plan is decided while the next one is made.
    Plan plans_[2];
    std::size_t next_ = 0;      // the plan to decide next, or being made
    std::size_t deciding_ = 0;  // the plan being decided
    bool in_decision_ = false;  // begun and not yet taken
};

// How near a neighbour must end before or begin after a string to weigh on it.
constexpr std::uint64_t NEIGHBOUR_GAP = 64;

// Of readings that weigh the same (the same text from the same bytes, most
// often), the one named is the encoding of the lowest rank: the encodings
// most files are written in first.
int naming_rank(int encoding);

// Pieces that weigh the same against the others in whichever encoding reads
// them (ASCII, one byte a character, that most pages read alike): identical
// ones of several encodings may come as one piece, the others' encodings in
// `also`.
bool weighed_alike_in_any_encoding(const TextPiece& p);

}  // namespace velmorat::text

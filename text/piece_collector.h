// The text mode's run collector for one decoder: gathers adjacent characters
// with the bytes each came from, and when a run ends hands it to the judge;
// the kept pieces, with byte ranges trimmed as their characters are, wait in
// pieces() for the engine.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/decoded_char.h"
#include "text/judge.h"
#include "text/judge_room.h"
#include "text/letter_model.h"
#include "text/technical_model.h"
#include "text/text_piece.h"

namespace velmorat::text {

// A run is judged in windows of this many characters at most, so that a
// file that one code page reads as one endless run (random bytes) needs no
// more memory than that.
constexpr std::size_t JUDGE_WINDOW = 1 << 16;
// Characters a full window hands on to the next, at least, so that a string
// that crosses the window's end is judged whole up to this length; a longer
// one is judged in windows whose parts join into one string.
constexpr std::size_t WINDOW_OVERLAP = 4096;
// A string that has grown to this many characters in the windows it crossed
// comes out as a string of its own, and the rest goes on as the next one, as
// a long run of the raw output comes out in consecutive blocks: every
// decoder that reads it holds its own copy until the strings are decided,
// so memory is bounded by these parts, not by the run. Strings of up to
// about twice this (a minified JSON file, a long line of prose) are one.
constexpr std::size_t LONGEST_STRING = 1 << 16;

// The room for characters a collector keeps between runs; a run longer than
// this takes more while it lasts.
constexpr std::size_t KEPT_ROOM = 4096;

class PieceCollector final : public CharOut {
  public:
    // Pieces the judge scores at least `floor`; those below KEEP_SCORE are weak.
    PieceCollector(int encoding, int decoder, std::size_t min_length, double floor = KEEP_SCORE);

    void take(const DecodedChar* chars, std::size_t count) override;
    void take_mapped(const std::uint8_t* bytes, std::size_t n, std::uint64_t position_of_first,
                     const std::uint16_t* map) override;

    // Ends the open run if its last character ends before `position`.
    void end_run_before(std::uint64_t position);
    // Ends the open run whatever follows.
    void end_run();

    // Where the open run begins: no piece still to come from this collector
    // begins before it. UINT64_MAX without one.
    std::uint64_t open_run_start() const {
        if (carried_) return carried_->first_byte;
        return held_ == 0 ? UINT64_MAX : front_first_;
    }

    // Where the open run's first character began, windows judged before
    // included. UINT64_MAX without one.
    std::uint64_t open_run_began() const { return held_ == 0 ? UINT64_MAX : run_began_; }

    std::vector<TextPiece>& pieces() { return pieces_; }

    // What the technical-string model weighs this decoder's readings against
    // (none at first: no technical pieces).
    void set_background(Background background) { background_ = background; }
    // What the judge looks up of its verdicts before (Recall::ascii at first).
    void set_recall(Recall recall) { recall_ = recall; }
    // The room to judge in from now on, used by this thread alone while the
    // collector is fed; without one the collector judges in a room of its own.
    void judge_in(JudgeRoom& room) { room_ = &room; }

    void add_state(StateDigest& digest) const {
        digest.add(held_);
        for (std::size_t i = 0; i < held_; ++i) {
            digest.add(first_byte(i));
            digest.add(last_byte(i));
            digest.add(chars_[i]);
        }
        digest.add(pieces_.size());
        for (const TextPiece& p : pieces_) add_piece(digest, p);
        digest.add(parted_);
        digest.add(carried_.has_value());
        if (carried_) add_piece(digest, *carried_);
    }

  private:
    // Judges the open run's characters and keeps the pieces that end before
    // the next window of a full one begins, at `keep_end` or a little before
    // it; returns where. A piece longer than what a window hands on is cut
    // there and its head carried into the next window, which it goes on in.
    std::size_t judge(std::size_t keep_end);
    TextPiece piece_of(const JudgedPiece& p, std::size_t begin, std::size_t end) const;
    void keep(TextPiece piece, double judged);
    void carry_on(TextPiece part, double judged, std::size_t chars);
    void keep_carried();
    // Where the open run's character i begins: right after the one before.
    std::uint64_t first_byte(std::size_t i) const {
        return i == 0 ? front_first_ : last_byte(i - 1) + 1;
    }
    std::uint64_t last_byte(std::size_t i) const {
        return one_byte_ ? front_first_ + i : last_bytes_[i];
    }
    // The open run's characters from take() on: their last bytes are kept.
    void keep_last_bytes();
    // Room for `size` characters in the open run.
    void make_room(std::size_t size);
    void fit_room();

    int encoding_;
    int decoder_;
    std::size_t min_length_;
    double floor_;
    std::optional<LanguageSet> writes_;  // the languages its code page writes
    bool korean_ = false;                // a Korean page
    Recall recall_ = Recall::ascii;
    // The open run: held_ characters, their code points and last bytes (the
    // characters of a run follow each other without a gap), and where the
    // first begins. The buffers grow with a run and shrink back to KEPT_ROOM
    // once a short one is open.
    std::size_t held_ = 0;
    std::vector<char32_t> chars_;
    std::vector<std::uint64_t> last_bytes_;
    std::uint64_t front_first_ = 0;
    // Every character of the open run is one byte, right after the one
    // before (take_mapped): last_bytes_ is not kept.
    bool one_byte_ = false;
    std::uint64_t run_began_ = 0;
    std::vector<JudgedPiece> judged_;
    Background background_ = Background::none;
    std::vector<JudgedPiece> technical_, merged_;  // rooms of judge()
    std::vector<TextPiece> pieces_;
    // The head of a string longer than a window, and its characters.
    std::optional<TextPiece> carried_;
    double carried_judged_ = 0;  // the judge's score of it, before the page weighs it
    std::size_t carried_chars_ = 0;
    bool parted_ = false;  // the window before ended a part of a string this one goes on with
    JudgeRoom* room_ = nullptr;
    std::unique_ptr<JudgeRoom> own_room_;
};

}  // namespace velmorat::text

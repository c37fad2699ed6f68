// How well a piece's words fit the letter pairs of the language of its script
// that they fit best: tells "jätettävät" (Finnish read as it was written) from
// "jõtettõvõt" (the same bytes through another Latin page), which letters and
// scripts alone cannot. The model is the committed letter_model.txt, made from
// the locale data of many languages (tables/generator/import/letter_model.py).
#pragma once

#include <bitset>
#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

namespace velmorat::text {

struct LetterFit {
    double typicality;  // mean log probability per letter pair less the language's own mean
    std::size_t pairs;  // letter pairs it rests on
    int language;       // the language fitted best, as languages_written_by numbers them
    std::size_t foreign_letters;  // letters of the piece that language does not write
};

// The languages whose letters a one-byte code page (by its short name) has
// most of, a bit per language; none for an encoding the model does not
// know (multi-byte, UTF), which says nothing either way.
using LanguageSet = std::bitset<128>;
std::optional<LanguageSet> languages_written_by(std::string_view encoding);

// The room letter_fit works in, kept from call to call so that it allocates
// nothing once grown; one for each thread that fits at a time, held by its
// caller (a text engine's worker, a test).
class LetterRoom {
  public:
    LetterRoom();
    ~LetterRoom();
    LetterRoom(LetterRoom&&) noexcept;
    LetterRoom& operator=(LetterRoom&&) noexcept;

    struct Parts;
    Parts& parts() { return *parts_; }

  private:
    std::unique_ptr<Parts> parts_;
};

// The best fit over the languages of the script most of the piece's letters
// are of; none when no language of that script is modelled or the piece has
// no letters of it.
std::optional<LetterFit> letter_fit(const char32_t* chars, std::size_t n, LetterRoom& room);

}  // namespace velmorat::text

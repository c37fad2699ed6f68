// What the text mode's scoring leaves to choice: every number that is not
// measured or derived where it is used, with why it has its value and what
// it was set on. The judge's and the arbiter's rules read them from here; a
// change to one is a change to the output, to be measured with bench/run
// (the planted corpus and the real-structure benchmark) before and after.
// A number that does not say what it was measured on was set by hand on
// bench/run's planted corpus (bench/plant_corpus.py) and the tests' short
// texts, a corpus the independent checks showed it fits better than text in
// general: these are the numbers a second design of the scoring replaces.
#pragma once

#include <cstddef>

namespace velmorat::text {

// ---- What is kept

// Pieces scoring below this are not text.
constexpr double KEEP_SCORE = 0.5;

// Pieces scoring below KEEP_SCORE but not below this are text where strings
// right beside them are read alike (a short entry of a table): --best
// weighs them there.
constexpr double WEAK_SCORE = 0.35;

// Two bytes a character: random bytes seldom read as UTF-16 letters of one
// alphabet, so a UTF-16 piece needs no neighbour to vouch for it from this
// score on (the pages need one below KEEP_SCORE).
constexpr double UTF16_KEEP_SCORE = 0.42;

// ---- The judge of human text (plausibility.cpp)

// Where the letter fit halves a score, and how steeply it falls there.
constexpr double FIT_MIDPOINT = -1.6, FIT_SLOPE = 3.0;

// Capitals that fit their language this well spell its words.
constexpr double CAPS_FIT_LOW = -0.3, CAPS_FIT_HIGH = 0.3;

// Fewer Han, kana and Hangul than this among Latin letters are misread bytes
// where one stands alone beside a Latin letter, or any stands against one.
constexpr std::size_t LONE_CJK_BELOW = 6;

// From this many Han, kana and Hangul on, the characters carry the piece:
// each weighs double in the share of letters, and the Latin words set against
// them are names and units.
constexpr std::size_t CJK_CARRY = 3;

// Longer than the words of nearly any language written with spaces.
constexpr std::size_t LONG_WORD = 28;

// ---- A page's own reading (piece_collector.cpp)

// A reading whose letters fit a language its code page was not made for is
// most often another page's text misread ("se č usata" is Italian in
// windows-1252, read as windows-1250, which has no è).
constexpr double FOREIGN_PAGE = 0.97;

// Korean is written in Hangul, with a few hanja among it if any: a Korean
// page's reading of Han alone is most often another script's bytes misread.
constexpr double HANJA_ALONE = 0.6;

// ---- The technical-string model (technical_strings.cpp)

// The evidence, in bits, at which a stretch is as likely a string as not.
// Measured on background the model was not made of (code, unwind tables,
// relocations and symbols of 60 other ELF libraries, other random bytes,
// other base64 lines) and on the resource strings of the Wine files it holds
// out: through a page, stretches of the background reach 25 bits 4.2 times a
// MiB of code and tables (20 bits: 4.6, 30: 3.8), 4.4 times a MiB of base64
// (20: 53, 30: 0), never in random bytes; 52 % of the held-out strings read
// through a page and 99.5 % read through UTF-16 reach it whole (through
// UTF-16 the background seldom makes a unit of the alphabet: 0 a MiB).
constexpr double TECHNICAL_EVEN_BITS = 25;

// A string of a binary begins where the bytes that are not text end, and
// ends at the next: an edge of a stretch at a break weighs this much more as
// a string's edge, so that "$(CC) $(CFLAGS)" keeps its "$(" (a byte of x86
// code as often as of text) and its ")". On the .rodata and .dynstr strings
// of held-out ELF files (tar, gzip, make) the model alone finds 53.8 % whole
// without it, 62.3 % at 4 bits, 63.0 % at 8, 63.5 % at 12, and stretches of
// held-out code and tables reach TECHNICAL_EVEN_BITS as often at each.
constexpr double EDGE_BITS = 4;

// ---- The arbiter of --best (arbiter.cpp, differing_words.cpp)

// Compilers align UTF-16 strings to two bytes: a reading a byte off that
// alignment is most often the aligned string's bytes paired the wrong way.
constexpr double MISALIGNED_UTF16 = 0.9;

// Valid UTF-8 beyond ASCII is seldom made by chance: its lead and
// continuation bytes must alternate just so. Where such a reading is text at
// all, the legacy pages' readings of the same bytes are the mojibake.
constexpr double UTF8_STRUCTURE = 2.0;

// The national 7-bit pages put letters where ASCII has its brackets, braces
// and bars; where both read the same bytes as text, ASCII is far the more
// likely ("struct loop_info {" is no "struct loop_info ä").
constexpr double NATIONAL_7_BIT = 0.8;

// Likewise the Taiwan pages of single vendors against Big5, which Taiwan
// writes in: their readings of other pages' bytes as Han weigh less.
constexpr double VENDOR_TAIWAN = 0.8;

// How much a neighbour beyond ASCII makes its encodings weigh.
constexpr double NEIGHBOUR_BONUS = 1.1;

// A table's or a file's strings are mostly in one language too: where
// pages read the strings beside alike, the reading in their language weighs
// a little more ("für", not "fær", among German strings).
constexpr double LANGUAGE_BONUS = 1.03;

// What a string beside a weak piece scores at least to vouch for it.
constexpr double VOUCHING_SCORE = 0.8;

// Readings of the same bytes that weigh this near the heaviest are as likely
// the string: the one just after a stretch speaks for them all ("hakkında"
// in windows-1254 weighs a little less than windows-1252's "hakkýnda").
constexpr double CLOSE_READING = 0.99;

// What each string a stretch is cut into costs it, in the units of weight():
// a set of strings outweighs one string over their bytes only by more than
// this each, so that a string is not cut up for readings that score a little
// better in parts.
constexpr double STRING_COST = 5.0;

// UTF-7 writes its letters beyond ASCII in ASCII bytes ("syst+AOg-me"), and
// such text reads as a technical string through the pages as well: where
// UTF-7's own reading of the same bytes is text as likely, it is the one.
// (At 0.9 the benchmark's UTF-7 strings are found as they were before there
// were technical strings, 95.6 % against 96.2 %; at 1, 92.2 %.)
constexpr double UTF7_AS_TECHNICAL = 0.9;

// How much each step of typicality behind the best costs a reading, and the
// least factor; readings whose differing words no modelled language fits
// take the least.
constexpr double DIFFERING_WORDS_GAIN = 0.1;
constexpr double DIFFERING_WORDS_FLOOR = 0.8;

}  // namespace velmorat::text

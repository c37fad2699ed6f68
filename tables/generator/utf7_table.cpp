// UTF-7 over the whole BMP: a character written directly is its byte; every
// other one stands alone in a base64 run of its own, "+" three digits "-".
#include "generator_check.h"
#include "stateful_family.h"

namespace velmorat::gen {
namespace {

// The nodes are 1 root, 73 first bytes (72 direct and the plus), 65 second bytes (64 digits and
// the hyphen), 4094 third, 65431 fourth and 65431 closing hyphens.
constexpr StatefulFacts UTF7_FACTS = {
    .record = UTF7, .entries = 65504, .nodes = 135095, .longest = 5};
constexpr std::size_t DIRECT_CHARACTERS = 72;
// The 65504 values from U+0020 to U+FFFF, less the 72 direct ones and the plus sign, which counts
// as neither.
constexpr std::size_t BASE64_CHARACTERS = 65431;

constexpr std::uint8_t PLUS = 0x2B, HYPHEN = 0x2D;

// The plus sign is left out because it opens a base64 run; the hyphen is in, as it closes a run
// only after a plus.
bool written_directly(std::uint32_t u) {
    return u == 0x20 || (u >= 0x27 && u <= 0x29) || (u >= 0x2C && u <= 0x3A) || u == 0x3F ||
           (u >= 0x41 && u <= 0x5A) || (u >= 0x61 && u <= 0x7A);
}

// The mask keeps the low six bits, so callers may pass a shifted value with higher bits still set.
std::uint8_t base64_digit(std::uint32_t d) {
    static constexpr char DIGITS[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    return static_cast<std::uint8_t>(DIGITS[d & 0x3F]);
}

}  // namespace

TableSpec utf7_table() {
    EntryList entries;
    entries.reserve(UTF7_FACTS.entries);
    std::size_t direct = 0, base64 = 0;
    // Surrogates are not skipped: each is encoded as a lone 16-bit unit, and U+D800 is among the
    // check values.
    for (std::uint32_t u = 0x20; u <= 0xFFFF; ++u) {
        if (written_directly(u)) {
            entries.push_back(make_entry({static_cast<std::uint8_t>(u)}, u));
            ++direct;
        } else if (u == PLUS) {
            entries.push_back(make_entry({PLUS, HYPHEN}, u));
        } else {
            // 16 bits padded to 18 (u x 4), most significant digit first.
            const std::uint32_t bits = u << 2;
            // For U+00E9, bits is 0x3A4, whose digits 0, 14 and 36 give "+AOk-".
            entries.push_back(make_entry({PLUS, base64_digit(bits >> 12), base64_digit(bits >> 6),
                                          base64_digit(bits), HYPHEN},
                                         u));
            ++base64;
        }
    }
    require_count(UTF7_FACTS.label(), "directly written characters", DIRECT_CHARACTERS, direct);
    require_count(UTF7_FACTS.label(), "base64 characters", BASE64_CHARACTERS, base64);
    // The samples cover an accented letter, an ASCII character outside the direct set, a
    // surrogate, both digits past the alphanumerics' end, the last code unit and the plus sign.
    require_check_values(UTF7_FACTS.label(), entries,
                         {{{0x2B, 0x41, 0x4F, 0x6B, 0x2D}, 0x00E9},
                          {{0x2B, 0x41, 0x48, 0x34, 0x2D}, 0x007E},
                          {{0x2B, 0x32, 0x41, 0x41, 0x2D}, 0xD800},
                          {{0x2B, 0x2F, 0x76, 0x38, 0x2D}, 0xFEFF},
                          {{0x2B, 0x2F, 0x2F, 0x38, 0x2D}, 0xFFFF},
                          {{0x2B, 0x2D}, 0x002B}});
    return finish_stateful_table(UTF7_FACTS, std::move(entries));
}

}  // namespace velmorat::gen

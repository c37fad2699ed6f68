#include "seam_fixture.h"

#include <random>

namespace velmorat::test {

std::string seam_fixture(std::size_t span) {
    std::mt19937 rng(19);
    std::string data(8 * span, '\0');
    for (char& c : data) c = static_cast<char>(rng());
    const auto fill = [&](std::size_t from, std::size_t to, const std::string& unit) {
        for (std::size_t at = from; at < to; at += unit.size())
            data.replace(at, std::min(unit.size(), to - at), unit.substr(0, to - at));
    };
    const auto put = [&](std::size_t at, const std::string& bytes) {
        data.replace(at, bytes.size(), bytes);
    };
    const std::size_t quarter = span / 4;
    // across the first two boundaries: one run of more than two ranges
    fill(quarter, 2 * span + quarter, "plain text run ");
    // Shift_JIS lead bytes, an odd count of them, then a word
    fill(3 * span - quarter - 1, 3 * span + 99, "\x81");
    put(3 * span + 99, "\x83\x65\x83\x4c\x83\x58\x83\x67");
    // ISO 2022: shifted in long before the boundary, out after it
    put(4 * span - quarter - 3, "\x1b$B");
    fill(4 * span - quarter, 4 * span + 300, "F|K\\8l");
    put(4 * span + 300, "\x1b(B and back");
    // UTF-7: a shifted run of text, and one that decodes to nothing for long
    put(5 * span - quarter - 1, "+");
    fill(5 * span - quarter, 5 * span + 400, "AGEAYgBj");
    put(5 * span + 400, "-done");
    put(7 * span - quarter - 1, "+");
    fill(7 * span - quarter, 7 * span, "AAAA");
    fill(7 * span, 7 * span + 800, "AGEAYgBj");
    put(7 * span + 800, "-end");
    // UTF-16LE from an odd offset
    std::string wide;
    for (char c : std::string("wide text at an odd offset ")) wide += std::string{c, '\0'};
    fill(6 * span - quarter + 1, 6 * span + 501, wide);
    return data;
}

std::vector<int> seam_fixture_slots() { return {23, 114, 116, 121, 122, 133, 134, 135, 186}; }

}  // namespace velmorat::test

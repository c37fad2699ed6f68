// An input made to defeat a naive split into byte ranges: around the
// boundaries k * span (k = 1..7) of an input of 8 * span bytes lie a run
// longer than two ranges, a long run of double-byte lead bytes, an ISO 2022
// shifted section, UTF-7 shifted runs (one that decodes nothing for long)
// and a UTF-16 string at an odd offset, all on random bytes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace velmorat::test {

std::string seam_fixture(std::size_t span);

// Slots that read the fixture's pieces.
std::vector<int> seam_fixture_slots();

}  // namespace velmorat::test

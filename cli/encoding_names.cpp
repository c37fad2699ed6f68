/*
 * Turns a slot number into catalogue names, and a typed word back into slots or into suggestions.
 * Every name goes through row_of, which maps the slot to its catalogue row. Lookup and suggestions
 * share edit_distance, so both ignore ASCII case.
 */
#include "cli/encoding_names.h"

#include <algorithm>
#include <charconv>

#include "cli/edit_distance.h"
#include "tables/catalogue.h"

namespace velmorat {
namespace {

const CatalogueRow& row_of(int slot) { return CATALOGUE[slot_record(slot)]; }

// Distance 0 means equal apart from ASCII case; the length test first spares building the distance
// table for most slots.
bool same_without_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && edit_distance(a, b) == 0;
}

}  // namespace

std::string slot_short_name(int slot) { return std::string(row_of(slot).short_name); }

std::string slot_full_name(int slot) { return std::string(row_of(slot).full_name); }

std::vector<int> slots_named(std::string_view word) {
    std::vector<int> slots;
    // The scan runs on after a match because several slots may share a short name.
    for (int slot = 0; slot < SLOT_COUNT; ++slot)
        if (same_without_case(word, slot_short_name(slot))) slots.push_back(slot);
    if (!slots.empty() || word.empty()) return slots;
    // The text mode reads UTF-16 whole under these names; they stand for
    // the block tables of that byte order.
    const bool le = same_without_case(word, "utf-16le"), be = same_without_case(word, "utf-16be");
    if (le || be) {
        for (int slot = 0; slot < SLOT_COUNT; ++slot)
            if (slot_short_name(slot).starts_with(le ? "ULE" : "UBE")) slots.push_back(slot);
        return slots;
    }
    // a number only where no name matches: one short name is all digits ("21027")
    int number = -1;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
    // The whole word must be digits, so "12x" is no number; from_chars accepts a minus sign for an
    // int, hence the lower bound.
    if (error == std::errc() && end == word.data() + word.size() && number >= 0 &&
        number < SLOT_COUNT)
        slots.push_back(number);
    return slots;
}

std::vector<std::string> closest_names(std::string_view word, std::size_t count) {
    struct Candidate {
        std::size_t distance;
        int slot;
        std::string name;
    };
    std::vector<Candidate> candidates;
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        std::string name = slot_short_name(slot);
        const bool seen = std::any_of(candidates.begin(), candidates.end(),
                                      [&](const Candidate& c) { return c.name == name; });
        // The braces evaluate left to right, so the distance is taken before name is moved from.
        if (!seen) candidates.push_back({edit_distance(word, name), slot, std::move(name)});
    }
    std::stable_sort(
        candidates.begin(), candidates.end(),
        [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    std::vector<std::string> names;
    for (const Candidate& c : candidates) {
        // With distances 1, 2, 2 and 3, the cut-off is 2 and the last name is dropped.
        if (names.size() == count || c.distance > candidates.front().distance + 1) break;
        names.push_back(c.name);
    }
    return names;
}

}  // namespace velmorat

// The groups come from the catalogue rows, where each slot lists the letters
// that select it; they are gathered here when the program is compiled.
#include "cli/selection_groups.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "tables/catalogue.h"

namespace velmorat {
namespace {

// The letters that select a group; "0" selects every slot.
constexpr std::string_view GROUP_LETTERS = "01278ACEHIJKMUWZ";

constexpr std::string_view letters_of(int slot) {
    return slot == SHARED_SLOT ? SHARED_SLOT_ROW.groups : CATALOGUE[slot].groups;
}

constexpr bool selects(char letter, int slot) {
    return letter == '0' || letters_of(slot).find(letter) != std::string_view::npos;
}

constexpr bool rows_use_only_group_letters() {
    for (int slot = 0; slot < SLOT_COUNT; ++slot)
        for (char letter : letters_of(slot))
            if (letter == '0' || GROUP_LETTERS.find(letter) == std::string_view::npos) return false;
    return true;
}
static_assert(rows_use_only_group_letters(), "records.def: a letter that is no group letter");

constexpr std::size_t group_size(char letter) {
    std::size_t n = 0;
    for (int slot = 0; slot < SLOT_COUNT; ++slot) n += selects(letter, slot);
    return n;
}

constexpr std::size_t ALL_GROUPS_SIZE = [] {
    std::size_t n = 0;
    for (char letter : GROUP_LETTERS) n += group_size(letter);
    return n;
}();

// Every group's slots in slot order, one group after the other.
struct Groups {
    std::array<int, ALL_GROUPS_SIZE> slots{};
    std::array<std::size_t, GROUP_LETTERS.size() + 1> start{};
};

constexpr Groups GROUPS = [] {
    Groups groups;
    std::size_t at = 0;
    for (std::size_t g = 0; g < GROUP_LETTERS.size(); ++g) {
        groups.start[g] = at;
        for (int slot = 0; slot < SLOT_COUNT; ++slot)
            if (selects(GROUP_LETTERS[g], slot)) groups.slots[at++] = slot;
    }
    groups.start[GROUP_LETTERS.size()] = at;
    return groups;
}();

constexpr bool no_group_is_empty() {
    for (std::size_t g = 0; g < GROUP_LETTERS.size(); ++g)
        if (GROUPS.start[g] == GROUPS.start[g + 1]) return false;
    return true;
}
static_assert(no_group_is_empty(), "records.def: a group letter that selects nothing");

}  // namespace

std::span<const int> group_slots(char letter) {
    const std::size_t g = GROUP_LETTERS.find(letter);
    if (g == std::string_view::npos) return {};
    return {GROUPS.slots.data() + GROUPS.start[g], GROUPS.start[g + 1] - GROUPS.start[g]};
}

std::string group_letters_of(int slot) {
    std::string letters;
    for (char letter : GROUP_LETTERS.substr(1))
        if (selects(letter, slot)) letters += letter;
    return letters;
}

}  // namespace velmorat

/*
 * Finds one argument by marking which bytes separate arguments, then stepping over whole arguments
 * until the wanted one is reached.
 */
#include "cli/get_argument.h"

#include <algorithm>
#include <vector>

namespace velmorat {

int get_argument(const std::string& text, int index, std::string& out) {
    if (std::count(text.begin(), text.end(), '"') % 2 != 0) return ARGUMENT_ODD_QUOTES;

    // A byte separates arguments when it is a blank or tab outside quotes.
    std::vector<bool> separator(text.size());
    bool in_quotes = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"') in_quotes = !in_quotes;
        // A quote is never a separator itself, so a" "b stays one argument and comes back as a b.
        separator[i] = !in_quotes && (text[i] == ' ' || text[i] == '\t');
    }

    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && separator[i]) ++i;
    for (int skipped = 0; skipped < index; ++skipped) {
        while (i < n && !separator[i]) ++i;
        while (i < n && separator[i]) ++i;
        // Tested after the blanks are skipped, so trailing blanks do not count as a further, empty
        // argument.
        if (i == n) {
            out.clear();
            return ARGUMENT_MISSING;
        }
    }
    out.clear();
    for (; i < n && !separator[i]; ++i)
        if (text[i] != '"') out += text[i];
    return out.empty() ? ARGUMENT_EMPTY : ARGUMENT_FOUND;
}

}  // namespace velmorat

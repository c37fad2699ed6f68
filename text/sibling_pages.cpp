/*
 * Groups decoders greedily by their byte maps: the first one not yet placed leads a group and
 * takes in later ones that read enough bytes as it does, until the group is full.
 */
#include "text/sibling_pages.h"

#include <algorithm>
#include <cstdint>

namespace velmorat::text {
namespace {

int bytes_read_apart(const std::uint16_t* a, const std::uint16_t* b) {
    int apart = 0;
    for (int i = 0; i < 256; ++i) apart += a[i] != b[i] ? 1 : 0;
    return apart;
}

}  // namespace

std::vector<std::vector<std::size_t>> sibling_groups(const std::vector<TextDecoder>& decoders) {
    std::vector<std::vector<std::size_t>> groups;
    std::vector<bool> placed(decoders.size());
    for (std::size_t d = 0; d < decoders.size(); ++d) {
        if (placed[d]) continue;
        placed[d] = true;
        std::vector<std::size_t>& group = groups.emplace_back(1, d);
        const std::uint16_t* lead = decoders[d].decoder->byte_map();
        // A decoder without a byte map stays alone in its group.
        if (!lead) continue;
        for (std::size_t e = d + 1; e < decoders.size() && group.size() < SIBLINGS_AT_MOST; ++e) {
            const std::uint16_t* map = decoders[e].decoder->byte_map();
            // Only the lead is compared, so two other members may differ in up to 80 bytes.
            if (placed[e] || !map || bytes_read_apart(lead, map) > SIBLING_DIFFERENCE) continue;
            placed[e] = true;
            group.push_back(e);
        }
    }
    // Stable, so groups of equal size stay in the order of their leads.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const auto& a, const auto& b) { return a.size() > b.size(); });
    return groups;
}

}  // namespace velmorat::text

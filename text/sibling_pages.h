// Decoders of code pages that read nearly every byte alike (IBM037 and
// IBM01140 differ in one byte, the Mac Roman pages in a few) read most
// stretches of any input as the same characters. Judged one after the other
// on one thread, each finds most of its stretches already judged.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/text_decoders.h"

namespace velmorat::text {

// Pages that differ in at most this many of the 256 bytes are siblings.
constexpr int SIBLING_DIFFERENCE = 40;
// A group holds at most this many decoders, so that no group outweighs the
// share of one thread of the rest.
constexpr std::size_t SIBLINGS_AT_MOST = 6;

// Every decoder's index in exactly one group, each group in the order of
// the decoders and led by its first; the groups with most decoders first.
std::vector<std::vector<std::size_t>> sibling_groups(const std::vector<TextDecoder>& decoders);

}  // namespace velmorat::text

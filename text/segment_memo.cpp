/*
 * A cache of judged stretches with one place per hash: a key maps to one of 4096 slots, and keep()
 * overwrites whatever that slot held. find() leaves its hash behind for keep(), which must
 * therefore follow a find() of the same key with no other lookup between.
 */
#include "text/segment_memo.h"

#include <algorithm>

namespace velmorat::text {
namespace {

constexpr int SLOT_BITS = 12;

std::uint64_t hash_of(const StretchKey& key) {
    std::uint64_t h = 0xcbf29ce484222325ull ^ key.min_length;
    h = (h ^ (key.cut_before ? 1u : 0u) ^ (key.cut_after ? 2u : 0u)) * 0x100000001b3ull;
    for (std::size_t i = 0; i < key.n; ++i) h = (h ^ key.chars[i]) * 0x100000001b3ull;
    return h ^ (h >> 29);
}

std::size_t slot_of(std::uint64_t hash) {
    return static_cast<std::size_t>((hash * 0x9E3779B97F4A7C15ull) >> (64 - SLOT_BITS));
}

}  // namespace

SegmentMemo::SegmentMemo() : slots_(std::size_t{1} << SLOT_BITS) {}

const std::vector<JudgedPiece>* SegmentMemo::find(const StretchKey& key) {
    last_hash_ = hash_of(key);
    const Slot& s = slots_[slot_of(last_hash_)];
    // The floor is not hashed, so keys that differ only in it share a slot and are told apart
    // here.
    if (s.used && s.hash == last_hash_ && s.min_length == key.min_length && s.floor == key.floor &&
        s.cut_before == key.cut_before && s.cut_after == key.cut_after && s.chars.size() == key.n &&
        std::equal(s.chars.begin(), s.chars.end(), key.chars))
        return &s.pieces;
    return nullptr;
}

void SegmentMemo::keep(const StretchKey& key, const JudgedPiece* pieces, std::size_t count,
                       std::size_t start) {
    Slot& s = slots_[slot_of(last_hash_)];
    s.hash = last_hash_;
    s.min_length = key.min_length;
    s.floor = key.floor;
    s.cut_before = key.cut_before;
    s.cut_after = key.cut_after;
    s.used = true;
    s.chars.assign(key.chars, key.n);
    s.pieces.assign(pieces, pieces + count);
    // Indices become relative to the stretch: with start 100, a piece at 105 to 120 is held as 5
    // to 20.
    for (JudgedPiece& p : s.pieces) {
        p.begin -= start;
        p.end -= start;
    }
}

}  // namespace velmorat::text

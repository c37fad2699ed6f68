// The heads of an output format in which a block is nothing but its record's
// head followed by its characters as UTF-16LE bytes (the default format of
// standard output). The merge writes blocks of such a format itself, all of
// a span at once, instead of asking the sink for each of millions of blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace velmorat {

class BlockHeads {
  public:
    void clear() {
        bytes_.clear();
        at_.clear();
        size_.clear();
    }
    // The head of the next record (records are added in order from 0).
    void add(std::string_view head) {
        at_.push_back(static_cast<std::uint32_t>(bytes_.size()));
        size_.push_back(static_cast<std::uint32_t>(head.size()));
        bytes_.insert(bytes_.end(), head.begin(), head.end());
    }
    const char* head(int record) const { return bytes_.data() + at_[record]; }
    std::uint32_t size(int record) const { return size_[record]; }

  private:
    std::vector<char> bytes_;
    std::vector<std::uint32_t> at_, size_;
};

}  // namespace velmorat

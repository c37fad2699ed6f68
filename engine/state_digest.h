// A running digest of a scan's state, so that two scans that reached one
// position from different starts can tell whether they are in the same state
// there: equal states give equal digests.
#pragma once

#include <cstdint>

namespace velmorat {

class StateDigest {
  public:
    void add(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h_ ^= (v >> (8 * i)) & 0xFF;
            h_ *= 0x100000001b3u;
        }
    }
    std::uint64_t value() const { return h_; }

  private:
    std::uint64_t h_ = 0xcbf29ce484222325u;
};

}  // namespace velmorat

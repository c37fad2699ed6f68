// Once standard output fails (a reader that went away, a full disk), the rest
// of a scan could only make output that is dropped.
#pragma once

#include "app/scanner.h"
#include "engine/output_buffer.h"

namespace velmorat {

class StopWhenOutputFails final : public ScanStop {
  public:
    explicit StopWhenOutputFails(const OutputBuffer& out) : out_(out) {}
    bool should_stop() override { return out_.failed(); }

  private:
    const OutputBuffer& out_;
};

}  // namespace velmorat

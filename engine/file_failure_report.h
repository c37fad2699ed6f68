// How the file sink tells its caller that an output file failed; the caller
// decides what the user is told.
#pragma once

#include <string>

namespace velmorat {

class FileFailureReport {
  public:
    virtual ~FileFailureReport() = default;
    // Once per file, as soon as it cannot be created or a write to it fails;
    // the name as the console shows it.
    virtual void file_failed(const std::string& console_name) = 0;
};

}  // namespace velmorat

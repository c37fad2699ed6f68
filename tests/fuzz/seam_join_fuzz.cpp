// The join on damaged seam records: a record is a file anyone can write, and
// every value in it must be checked before the join uses it. A file and its
// two ranges are made once, in a directory of their own; each input is the
// second range's record, and the join must end with a status, never crash,
// hang or read past what it checked.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/range_join.h"
#include "app/range_scan.h"
#include "cli/option_parser.h"

namespace {

velmorat::Settings settings_of(std::string line) {
    velmorat::Settings s;
    velmorat::parse_options(line, s, false);
    return s;
}

void write(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
}

// The directory of the file, its ranges' outputs and their records, made by
// the program itself; standard output goes nowhere. (Named in full: the
// fuzzer reads its inputs by names relative to where it started.)
// (On the heap, never freed: the clean-up at exit runs after the globals
// made after it was registered are gone.)
const std::string& dir = *[] {
    const std::filesystem::path d = std::filesystem::temp_directory_path() /
                                    ("velmorat-join-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    const std::string at = d.string() + "/";
    const int null = ::open("/dev/null", O_WRONLY);
    std::string bytes;
    for (int i = 0; i < 200; ++i)
        bytes += "Hello \xE4\xB8\xAD\xE6\x96\x87 text " + std::to_string(i) + std::string(3, '\0');
    write(at + "f", bytes);
    const std::string half = std::to_string(bytes.size() / 2);
    for (const auto& [range, part] :
         {std::pair{"0:" + half, std::string("p1")}, std::pair{half + ":", std::string("p2")}}) {
        const int out = ::open((at + part).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, STDOUT_FILENO);
        velmorat::scan_range(
            settings_of("x -qds0 --range=" + range + " --seam=" + at + part + ".seam"), at + "f");
        ::close(out);
    }
    ::dup2(null, STDOUT_FILENO);
    static const std::string* const made = new std::string(at);
    std::atexit([] { std::filesystem::remove_all(*made); });
    return made;
}();

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    write(dir + "p2.seam", std::string(reinterpret_cast<const char*>(data), size));
    static const velmorat::Settings join = settings_of("x -qds0 --join=" + dir + "p");
    velmorat::join_ranges(join, dir + "f");
    return 0;
}

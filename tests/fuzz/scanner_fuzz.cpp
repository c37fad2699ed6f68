// The fast engine against the plain one on arbitrary bytes: the first bytes
// choose the mode, the selection, the read size, the thread count and a
// stretch of filler before the input (to put it across a batch boundary);
// both engines must hand out exactly the same output.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "app/scanner.h"
#include "cli/option_parser.h"
#include "engine/fast_engine.h"
#include "engine/output_buffer.h"
#include "engine/reference_engine.h"
#include "engine/stdout_sink.h"
#include "engine/stepped_records.h"

namespace velmorat {
namespace {

// The fast engine steps its input in batches of this many bytes.
constexpr std::size_t FAST_BATCH = 1 << 16;

constexpr std::size_t READ_SIZES[16] = {1,  2,   3,    5,     7,     16,    63,     64,
                                        65, 255, 4096, 65535, 65536, 65537, 131072, 0};
constexpr char GROUP_LETTERS[16] = {'0', '1', '2', '7', '8', 'A', 'C', 'E',
                                    'H', 'I', 'J', 'K', 'M', 'U', 'W', 'Z'};

platform::WriteStatus append_to_string(void* context, const void* data, std::size_t size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
    return platform::WriteStatus::ok;
}

// File mode without files: what each record's file would hold, and the
// order in which the files would be made.
class FileCapture final : public FileRunSink {
  public:
    void open_run(const RunText& run) override {
        std::u16string& f = files[run.record];
        if (f.empty()) opened.push_back(run.record);
        f += u"\r\n";
        f.append(run.chars, run.count);
    }
    void extend_run(int record, const char16_t* chars, std::size_t count, std::uint64_t) override {
        if (files[record].empty()) std::abort();  // a run grows only once opened
        files[record].append(chars, count);
    }
    std::map<int, std::u16string> files;
    std::vector<int> opened;
};

struct Choice {
    bool files = false;
    bool probe = false;
    unsigned threads = 1;
    std::size_t read_size = 1;
    std::size_t filler = 0;
    std::uint8_t filler_byte = 0;
    std::vector<int> records;
};

// Header: flags, filler length, filler byte, selection count, the slots.
bool choose(const std::uint8_t*& data, std::size_t& size, Choice& c) {
    if (size < 4) return false;
    const std::uint8_t flags = data[0];
    c.files = flags & 1;
    c.probe = (flags & 2) && (flags & 4);  // rarer: it scans 32 bytes only
    c.threads = 1 + ((flags >> 2) & 3);
    c.read_size = READ_SIZES[flags >> 4];
    Settings settings;
    const std::uint8_t count = data[3];
    std::size_t header = 4;
    if (count >= 0xF0) {
        apply_option_letter(GROUP_LETTERS[count & 0x0F], settings);
    } else {
        const std::size_t n = 1 + count % 6;
        if (size < header + n) return false;
        for (std::size_t i = 0; i < n; ++i) settings.selected[data[header + i] % SLOT_COUNT] = true;
        header += n;
    }
    c.records = stepped_records(settings.selected);
    // The plain engine is slow here (about a microsecond a byte and record,
    // its comparisons traced), so the filler that puts the input just before
    // a batch boundary comes with one record only, and large selections scan
    // a short input.
    if (data[1] != 0 && c.records.size() == 1) c.filler = FAST_BATCH - LEAD_IN - data[1];
    c.filler_byte = data[2];
    data += header;
    size -= header;
    if (c.records.size() > 16 && size > 1024) size = 1024;
    if (c.read_size == 0) c.read_size = 1 + size / 3;
    return true;
}

void feed(ScanEngine& engine, const Choice& c, const std::uint8_t* data, std::size_t size) {
    const std::uint8_t lead_in[LEAD_IN] = {};
    engine.scan(lead_in, LEAD_IN, 0);
    std::vector<std::uint8_t> stream(c.filler, c.filler_byte);
    stream.insert(stream.end(), data, data + size);
    if (c.probe && stream.size() > PROBE_BYTES) stream.resize(PROBE_BYTES);
    std::uint64_t position = LEAD_IN;
    for (std::size_t at = 0; at < stream.size(); at += c.read_size) {
        const std::size_t n = std::min(c.read_size, stream.size() - at);
        engine.scan(stream.data() + at, n, position);
        position += n;
    }
    engine.finish();
}

std::string blocks_of(bool fast, const Choice& c, const std::uint8_t* data, std::size_t size) {
    std::string captured;
    OutputBuffer out(append_to_string, &captured, 4096);
    StdoutSink sink(out);
    if (fast) {
        FastEngine engine(c.records, sink, c.threads);
        feed(engine, c, data, size);
    } else {
        ReferenceEngine engine(c.records, sink);
        feed(engine, c, data, size);
    }
    out.flush();
    return captured;
}

FileCapture files_of(bool fast, const Choice& c, const std::uint8_t* data, std::size_t size) {
    FileCapture sink;
    if (fast) {
        FastEngine engine(c.records, sink, c.threads);
        feed(engine, c, data, size);
    } else {
        ReferenceEngine engine(c.records, sink);
        feed(engine, c, data, size);
    }
    return sink;
}

}  // namespace
}  // namespace velmorat

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmorat;
    Choice c;
    if (!choose(data, size, c)) return 0;
    if (c.files) {
        const FileCapture fast = files_of(true, c, data, size);
        const FileCapture reference = files_of(false, c, data, size);
        if (fast.opened != reference.opened || fast.files != reference.files) std::abort();
    } else {
        if (blocks_of(true, c, data, size) != blocks_of(false, c, data, size)) std::abort();
    }
    return 0;
}

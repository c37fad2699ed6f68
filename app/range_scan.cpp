#include "app/range_scan.h"

#include <cstdlib>
#include <map>

#include "app/file_span.h"
#include "app/output_options.h"
#include "app/program.h"
#include "app/scan_outputs.h"
#include "app/stop_when_output_fails.h"
#include "app/text_range.h"
#include "engine/fast_engine.h"
#include "engine/seam_record.h"
#include "engine/stepped_records.h"
#include "engine/stream_position.h"
#include "platform/utf8_to_utf16.h"
#include "tables/fast_tables.h"
#include "tables/table_limits.h"

namespace velmorat {
namespace {

// Reading before the range starts with this much and grows while a run
// seems to begin where the reading began (it may have begun before).
constexpr std::uint64_t FIRST_WARM_UP = 1 << 16;
constexpr std::uint64_t MOST_WARM_UP = std::uint64_t{1} << 28;

// Counts what goes to standard output, so that the join knows where the
// end-of-scan flush begins.
class CountedBlocks final : public BlockSink {
  public:
    explicit CountedBlocks(BlockSink& to) : to_(to) {}
    void format_block(std::string& out, const RunText& run) const override {
        to_.format_block(out, run);
    }
    const BlockHeads* plain_heads() const override { return to_.plain_heads(); }
    void write_formatted(const char* bytes, std::size_t size) override {
        bytes_ += size;
        to_.write_formatted(bytes, size);
    }
    std::uint64_t bytes() const { return bytes_; }

  private:
    BlockSink& to_;
    std::uint64_t bytes_ = 0;
};

// Notes, per record, the byte that made its first run in the range: the
// join creates the files in that order. The text mode writes its strings in
// an order of its own: there it notes how many strings came before.
class FirstRuns final : public FileRunSink {
  public:
    FirstRuns(FileRunSink& to, bool in_write_order) : to_(to), in_write_order_(in_write_order) {}
    void open_run(const RunText& run) override {
        first_.emplace(run.record, in_write_order_ ? written_ : run.last_byte);
        ++written_;
        to_.open_run(run);
    }
    void extend_run(int record, const char16_t* chars, std::size_t count,
                    std::uint64_t last_byte) override {
        first_.emplace(record, last_byte);
        to_.extend_run(record, chars, count, last_byte);
    }
    std::vector<std::pair<int, std::uint64_t>> firsts() const {
        return {first_.begin(), first_.end()};
    }

  private:
    FileRunSink& to_;
    bool in_write_order_;
    std::uint64_t written_ = 0;
    std::map<int, std::uint64_t> first_;
};

// Standard output: a checkpoint every this many bytes of the range, at
// least; VELMORAT_RANGE_CHECKPOINT=N every N bytes, for the tests.
constexpr std::uint64_t CHECKPOINT_SPACING = 1 << 22;
constexpr std::uint64_t MOST_CHECKPOINTS = 4096;

std::uint64_t checkpoint_spacing(std::uint64_t range_size) {
    if (const char* env = std::getenv("VELMORAT_RANGE_CHECKPOINT")) {
        char* end = nullptr;
        const unsigned long long n = std::strtoull(env, &end, 10);
        if (end != env && *end == '\0' && n > 0) return n;
    }
    return std::max(CHECKPOINT_SPACING, range_size / MOST_CHECKPOINTS + 1);
}

struct WarmUp {
    std::uint64_t first, most;
};

// VELMORAT_RANGE_WARM_UP=N reads N bytes before the range and no more, for
// the tests of the join's scans again.
WarmUp warm_up_sizes() {
    if (const char* env = std::getenv("VELMORAT_RANGE_WARM_UP")) {
        char* end = nullptr;
        const unsigned long long n = std::strtoull(env, &end, 10);
        if (end != env && *end == '\0') return {n, n};
    }
    return {FIRST_WARM_UP, MOST_WARM_UP};
}

// The text mode: starts the engine new at batch ends further back while a
// run or an undecided piece begins about where the reading began (it may
// have begun before), then writes from the batch end before the range's
// start to the one before its end.
bool scan_text_range(const Settings& settings, platform::File input, std::uint64_t file_end,
                     std::uint64_t start, std::uint64_t end, CountedBlocks& out, FirstRuns& files,
                     ScanStop& stop, SeamRecord& seam) {
    const std::vector<int> records = stepped_records(settings.selected);
    const text::TextOptions options = *text_options_of(settings);
    const TextRangeSpan span = text_range_span(start, end, file_end);
    constexpr std::uint64_t BATCH = text::TextEngine::BATCH;
    const auto new_engine = [&] {
        return settings.multi_file_mode
                   ? std::make_unique<text::TextEngine>(records, options, files, settings.threads)
                   : std::make_unique<text::TextEngine>(records, options, out, settings.threads);
    };
    std::unique_ptr<text::TextEngine> engine = span.first == 0 ? new_engine() : nullptr;
    SeamRecord::Text t;
    bool read_ok = true;
    if (span.first > 0) {
        const WarmUp sizes = warm_up_sizes();
        for (std::uint64_t warm_up = (sizes.first + BATCH - 1) / BATCH * BATCH;; warm_up *= 8) {
            t.warm_from = span.first > warm_up ? span.first - warm_up : 0;
            engine = new_engine();
            engine->set_silent(true);
            read_ok = scan_stream_span(input, t.warm_from, span.first, *engine);
            if (!read_ok || t.warm_from == 0 || warm_up >= sizes.most ||
                engine->held_from() > t.warm_from + 4 * MAX_SEQUENCE_LENGTH)
                break;
        }
        engine->set_silent(false);
    }
    t.start_digest = engine->state_digest();
    if (read_ok) read_ok = scan_stream_span(input, span.first, span.stop, *engine, &stop);
    if (span.finishes)
        engine->finish();
    else
        t.end_digest = engine->state_digest();
    seam.text = t;
    seam.output_bytes = out.bytes();
    seam.files = files.firsts();
    return read_ok;
}

// The messages, the seam record and the exit status of a range's scan.
int finish_range(const Settings& settings, const std::string& file_name, const SeamRecord& seam,
                 ScanOutputs& outputs, bool read_ok) {
    int status = EXIT_OK;
    if (!read_ok) {
        write_message(cannot_read_message(platform::message_text(file_name)));
        status = EXIT_IO_ERROR;
    }
    if (!settings.seam_file.empty()) {
        const std::string text = format_seam(seam);
        const platform::File f =
            platform::create_output(utf16_of_utf8<char16_t>(settings.seam_file));
        const bool ok = f.valid() && platform::write_file(f, text.data(), text.size()) ==
                                         platform::WriteStatus::ok;
        if (f.valid()) platform::close_file(f);
        if (!ok) {
            write_message(cannot_write_file_message(platform::message_text(settings.seam_file)));
            status = EXIT_IO_ERROR;
        }
    }
    if (outputs.files.any_failed()) status = EXIT_IO_ERROR;
    if (outputs.out.failed()) {
        if (outputs.out.status() != platform::WriteStatus::closed_pipe)
            write_message(cannot_write_stdout_message());
        status = EXIT_IO_ERROR;
    }
    return status;
}

}  // namespace

int scan_range(const Settings& settings, const std::string& file_name) {
    if (!settings.dump_mode) {
        write_message(range_failed_message("ranges are parts of a dump (d)"));
        return EXIT_USAGE;
    }
    const platform::File input = platform::open_input(file_name);
    if (!input.valid()) {
        write_message(cannot_open_reason_message(platform::message_text(file_name),
                                                 platform::open_failure_reason(file_name)));
        return EXIT_IO_ERROR;
    }
    const long long size = platform::file_size(input);
    if (size < 0) {
        write_message(range_failed_message("--range needs a file it can read anywhere in"));
        platform::close_file(input);
        return EXIT_IO_ERROR;
    }
    if (!embedded_fast_blob()) {
        write_message(damaged_tables_message());
        platform::close_file(input);
        return EXIT_IO_ERROR;
    }
    const auto file_end = static_cast<std::uint64_t>(size);
    const std::uint64_t start = std::min(settings.range_start, file_end);
    const std::uint64_t end =
        settings.range_to_end ? file_end : std::min(settings.range_end, file_end);

    ScanOutputs outputs(settings);
    CountedBlocks counted(outputs.block_sink);
    FirstRuns first_runs(outputs.files, settings.text_mode);
    const std::vector<int> records = stepped_records(settings.selected);

    SeamRecord seam;
    seam.options = output_options_text(settings, records);
    seam.file_size = file_end;
    if (const std::optional<std::uint64_t> sample = sampled_file_digest(input, file_end)) {
        seam.file_sample = *sample;
    } else {
        write_message(cannot_read_message(platform::message_text(file_name)));
        platform::close_file(input);
        return EXIT_IO_ERROR;
    }
    seam.start = start;
    seam.end = end;
    StopWhenOutputFails stop(outputs.out);
    bool read_ok = true;
    if (settings.text_mode) {
        read_ok =
            scan_text_range(settings, input, file_end, start, end, counted, first_runs, stop, seam);
        seam.output_digest = outputs.output_digest(seam.output_bytes);
        platform::close_file(input);
        outputs.files.close_all();
        outputs.out.flush();
        return finish_range(settings, file_name, seam, outputs, read_ok);
    }
    const std::uint32_t min_length = settings.min_length != 0 ? settings.min_length : MIN_RUN;
    std::unique_ptr<FastEngine> engine =
        settings.multi_file_mode
            ? std::make_unique<FastEngine>(records, first_runs, settings.threads, min_length)
            : std::make_unique<FastEngine>(records, counted, settings.threads, min_length);
    const std::vector<LaneState> fresh = engine->lane_states();
    if (start == 0) {
        seam.start_states = fresh;
    } else {
        engine->set_silent(true);
        const WarmUp sizes = warm_up_sizes();
        for (std::uint64_t warm_up = sizes.first;; warm_up *= 8) {
            const std::uint64_t from = start > warm_up ? start - warm_up : 0;
            engine->set_lane_states(fresh);
            read_ok = scan_file_span(input, from, start, *engine);
            engine->flush_input();
            seam.start_states = engine->lane_states();
            if (!read_ok || from == 0 || warm_up >= sizes.most ||
                !run_may_begin_before(seam.start_states, LEAD_IN + from, 2 * MAX_SEQUENCE_LENGTH))
                break;
        }
        engine->set_silent(false);
        engine->forget_first_chars();
    }
    // The lead-in belongs to the range at the file's start.
    const std::uint64_t spacing = checkpoint_spacing(end - start);
    for (std::uint64_t at = start; read_ok && at < end && !stop.should_stop();) {
        const std::uint64_t to = std::min(end, at + spacing);
        read_ok = scan_file_span(input, at, to, *engine, &stop);
        at = to;
        if (at < end && !settings.multi_file_mode) {
            engine->flush_input();
            const std::vector<LaneState> states = engine->lane_states();
            seam.checkpoints.push_back(
                {at, counted.bytes(), states_digest(states), lanes_in_use(states)});
        }
    }
    if (start == 0 && end == 0) read_ok = scan_file_span(input, 0, 0, *engine);
    platform::close_file(input);
    engine->flush_input();
    seam.end_states = engine->lane_states();
    seam.output_bytes = counted.bytes();
    seam.output_digest = outputs.output_digest(seam.output_bytes);
    // The pending runs go out at the end of the range holding the file's
    // last byte (an empty file's: the range at its start).
    if (end == file_end && (start < end || start == 0)) engine->finish();
    seam.files = first_runs.firsts();
    outputs.files.close_all();
    outputs.out.flush();
    return finish_range(settings, file_name, seam, outputs, read_ok);
}

}  // namespace velmorat

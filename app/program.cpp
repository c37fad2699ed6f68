#include "app/program.h"

#include <memory>

#include "app/engine_factory.h"
#include "app/progress_display.h"
#include "app/range_join.h"
#include "app/range_plan.h"
#include "app/range_scan.h"
#include "app/scanner.h"
#include "cli/get_argument.h"
#include "cli/messages.h"
#include "cli/option_parser.h"
#include "engine/file_sink.h"
#include "engine/json_sink.h"
#include "engine/stdout_sink.h"
#include "engine/stepped_records.h"
#include "tables/fast_tables.h"
#include "text/text_engine.h"

namespace velmorat {
namespace {

// A file that fails is told on standard error when it fails, between the
// lines of the file list on standard output.
class FileFailureMessages final : public FileFailureReport {
  public:
    void file_failed(const std::string& console_name) override {
        write_message(cannot_write_file_message(console_name));
    }
};

// Once standard output fails (a reader that went away, a full disk), the rest
// of the scan could only make output that is dropped.
class StopWhenOutputFails final : public ScanStop {
  public:
    explicit StopWhenOutputFails(const OutputBuffer& out) : out_(out) {}
    bool should_stop() override { return out_.failed(); }

  private:
    const OutputBuffer& out_;
};

// Standard output, when it shares the terminal with the progress display:
// the display steps aside before output is written, so that the two do not
// mix on one line; it comes back at its next update.
platform::WriteStatus write_beside_progress(void* context, const void* data, std::size_t size) {
    static_cast<ProgressDisplay*>(context)->erase();
    return platform::write_stdout(data, size);
}

// A dump of a large file shows its progress, but only to someone watching:
// never when standard error goes to a file or a pipe.
std::unique_ptr<ProgressDisplay> progress_display_for(const Settings& settings,
                                                      platform::File input) {
    if (!settings.dump_mode || !platform::stderr_is_terminal()) return nullptr;
    const long long size = platform::file_size(input);
    if (size < 0 || static_cast<std::uint64_t>(size) <= PROGRESS_MIN_FILE_SIZE) return nullptr;
    return std::make_unique<ProgressDisplay>(static_cast<std::uint64_t>(size));
}

// What --help, --version and --list-encodings ask for, on standard output.
std::optional<text::TextOptions> text_options_of(const Settings& settings) {
    if (!settings.text_mode && !settings.best) return std::nullopt;
    return text::TextOptions{
        settings.best, settings.min_length != 0 ? settings.min_length : text::TEXT_MIN_LENGTH};
}

int write_answer(const std::string& text) {
    const platform::WriteStatus status = platform::write_stdout(text.data(), text.size());
    if (status == platform::WriteStatus::ok) return EXIT_OK;
    if (status != platform::WriteStatus::closed_pipe) write_message(cannot_write_stdout_message());
    return EXIT_IO_ERROR;
}

int write_plan(const std::string& file_name, std::uint64_t count) {
    const platform::File input = platform::open_input(file_name);
    if (!input.valid()) {
        write_message(usage_text() + cannot_open_message(platform::message_text(file_name)));
        return EXIT_IO_ERROR;
    }
    const long long size = platform::file_size(input);
    platform::close_file(input);
    if (size < 0) {
        write_message(range_failed_message("--plan needs a file of a known size"));
        return EXIT_IO_ERROR;
    }
    return write_answer(plan_text(static_cast<std::uint64_t>(size), count));
}

static_assert(MAX_MIN_LENGTH <= RUN_CAPACITY, "a longer run is handed out in pieces");

}  // namespace

int run_program(std::string command_line, bool slash_prefix, std::size_t read_size) {
    Settings settings;
    OptionError error = parse_options(command_line, settings, slash_prefix);
    if (error.problem != OptionProblem::none) {
        if (settings.banner_counter != 0) write_message(banner_text());
        error.option = platform::message_text(error.option);
        error.value = platform::message_text(error.value);
        write_message(usage_text() + option_error_message(error));
        return EXIT_USAGE;
    }
    // Each asks for one text and nothing else: no banner, no scan.
    if (settings.show_help) return write_answer(help_text());
    if (settings.show_version) return write_answer(version_text());
    if (settings.list_encodings) return write_answer(encoding_list_text());
    // The plan of a file's ranges goes into a pipe: no banner either.
    if (settings.plan_count != 0) {
        std::string plan_file;
        if (get_argument(command_line, 1, plan_file) != ARGUMENT_FOUND) {
            write_message(usage_text() + missing_options_message());
            return EXIT_USAGE;
        }
        return write_plan(plan_file, settings.plan_count);
    }
    if (settings.banner_counter != 0) write_message(banner_text());

    std::string file_name;
    const bool modes_set = (settings.probe_mode || settings.dump_mode) &&
                           (settings.stdout_mode || settings.multi_file_mode || settings.json_mode);
    if (!modes_set || get_argument(command_line, 1, file_name) != ARGUMENT_FOUND) {
        write_message(usage_text() + missing_options_message());
        return EXIT_USAGE;
    }
    if (!settings.join_prefix.empty()) return join_ranges(settings, file_name);
    if (settings.has_range) return scan_range(settings, file_name);
    return scan_file(settings, file_name, read_size, text_options_of(settings));
}

int scan_file(const Settings& settings, const std::string& file_name, std::size_t read_size,
              const std::optional<text::TextOptions>& text_mode) {
    const platform::File input = platform::open_input(file_name);
    if (!input.valid()) {
        write_message(usage_text() + cannot_open_message(platform::message_text(file_name)));
        return EXIT_IO_ERROR;
    }

    const std::unique_ptr<ProgressDisplay> progress = progress_display_for(settings, input);
    const bool beside_progress = progress && platform::stdout_is_terminal();
    OutputBuffer out(beside_progress ? write_beside_progress : write_to_stdout,
                     beside_progress ? progress.get() : nullptr);
    const TextFormat format{settings.offsets, settings.utf8};
    StdoutSink blocks(out, format);
    JsonSink json(out);
    FileFailureMessages file_failures;
    FileSink files(out, file_failures, format);
    BlockSink& block_sink = settings.json_mode ? static_cast<BlockSink&>(json) : blocks;
    const std::vector<int> records = stepped_records(settings.selected);
    const std::uint32_t min_length = settings.min_length != 0 ? settings.min_length : MIN_RUN;
    std::unique_ptr<ScanEngine> engine;
    if (!text_mode)
        engine = settings.multi_file_mode
                     ? make_engine(records, files, min_length, settings.threads)
                     : make_engine(records, block_sink, min_length, settings.threads);
    else if (embedded_fast_blob() && settings.multi_file_mode)
        engine = std::make_unique<text::TextEngine>(records, *text_mode, files, settings.threads);
    else if (embedded_fast_blob())
        engine =
            std::make_unique<text::TextEngine>(records, *text_mode, block_sink, settings.threads);
    if (!engine) {
        write_message(damaged_tables_message());
        platform::close_file(input);
        return EXIT_IO_ERROR;
    }

    StopWhenOutputFails stop(out);
    const ScanEnd end =
        scan_input(input, settings.probe_mode, *engine, read_size, &stop, progress.get());
    if (progress) progress->erase();
    platform::close_file(input);
    engine->finish();
    files.close_all();
    out.flush();

    int status = EXIT_OK;
    if (end == ScanEnd::read_failed) {
        write_message(cannot_read_message(platform::message_text(file_name)));
        status = EXIT_IO_ERROR;
    }
    if (files.any_failed()) status = EXIT_IO_ERROR;
    if (out.failed()) {
        // A reader that went away is no error worth a word.
        if (out.status() != platform::WriteStatus::closed_pipe)
            write_message(cannot_write_stdout_message());
        status = EXIT_IO_ERROR;
    }
    return status;
}

}  // namespace velmorat

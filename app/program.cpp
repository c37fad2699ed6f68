#include "app/program.h"

#include <algorithm>
#include <memory>
#include <thread>

#include "app/engine_factory.h"
#include "app/input_walk.h"
#include "app/progress_display.h"
#include "app/range_join.h"
#include "app/range_plan.h"
#include "app/range_scan.h"
#include "app/scanner.h"
#include "app/stop_when_output_fails.h"
#include "cli/input_words.h"
#include "cli/messages.h"
#include "cli/option_parser.h"
#include "engine/file_sink.h"
#include "engine/json_sink.h"
#include "engine/stdout_sink.h"
#include "engine/stepped_records.h"
#include "engine/worker_pool.h"
#include "tables/fast_tables.h"
#include "text/text_engine.h"

namespace velmorat {
namespace {

// The progress display of the input being scanned, if it has one, for the
// writers that must step around it.
struct ProgressSlot {
    ProgressDisplay* display = nullptr;
};

// A message on standard error while the progress line may be shown: the line
// is taken away first, so that the message stands on lines of its own, and
// drawn again after it.
void write_beside(const ProgressSlot& progress, const std::string& text) {
    const bool shown = progress.display && progress.display->erase();
    write_message(text);
    if (shown) progress.display->redraw();
}

// A file that fails is told on standard error when it fails, between the
// lines of the file list on standard output. Files that fail because the
// system allows no more open files are told so once, before the first.
class FileFailureMessages final : public FileFailureReport {
  public:
    explicit FileFailureMessages(const ProgressSlot& progress) : progress_(progress) {}
    void file_failed(const std::string& console_name) override {
        std::string text;
        if (!limit_told_ && platform::open_file_limit_reached()) {
            limit_told_ = true;
            text = open_file_limit_message();
        }
        write_beside(progress_, text + cannot_write_file_message(console_name));
    }

  private:
    const ProgressSlot& progress_;
    bool limit_told_ = false;
};

// Standard output, when it shares the terminal with the progress display:
// the display steps aside before output is written, so that the two do not
// mix on one line; it comes back at its next update.
platform::WriteStatus write_beside_progress(void* context, const void* data, std::size_t size) {
    const ProgressSlot& progress = *static_cast<const ProgressSlot*>(context);
    if (progress.display) progress.display->erase();
    return platform::write_stdout(data, size);
}

// Whether a dump may show its progress: only to someone watching, never when
// standard error goes to a file or a pipe.
bool progress_wanted(const Settings& settings) {
    return settings.dump_mode && platform::stderr_is_terminal();
}

// A large file shows its progress, and so does an input of unknown size once
// it has turned out large.
std::unique_ptr<ProgressDisplay> progress_display_for(const Settings& settings,
                                                      platform::File input) {
    if (!progress_wanted(settings)) return nullptr;
    const long long size = platform::file_size(input);
    if (size < 0) return std::make_unique<ProgressDisplay>(UNKNOWN_SIZE);
    if (static_cast<std::uint64_t>(size) <= PROGRESS_MIN_FILE_SIZE) return nullptr;
    return std::make_unique<ProgressDisplay>(static_cast<std::uint64_t>(size));
}

// What --help, --version and --list-encodings ask for, on standard output.
int write_answer(const std::string& text) {
    const platform::WriteStatus status = platform::write_stdout(text.data(), text.size());
    if (status == platform::WriteStatus::ok) return EXIT_OK;
    if (status != platform::WriteStatus::closed_pipe) write_message(cannot_write_stdout_message());
    return EXIT_IO_ERROR;
}

int write_plan(const std::string& file_name, std::uint64_t count) {
    const platform::File input = platform::open_input(file_name);
    if (!input.valid()) {
        write_message(cannot_open_reason_message(platform::message_text(file_name),
                                                 platform::open_failure_reason(file_name)));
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

// The scans of one run: one output for all its inputs (standard output, or
// one set of per-encoding files), each input scanned alone by an engine of
// its own, as if it were the only one. With several inputs every string is
// labelled with its input, and an input that fails is told and passed over.
class RunScans {
  public:
    RunScans(const Settings& settings, std::size_t read_size,
             const std::optional<text::TextOptions>& text_mode, bool several)
        : settings_(settings),
          read_size_(read_size),
          text_mode_(text_mode),
          several_(several),
          out_(beside_progress() ? write_beside_progress : write_to_stdout,
               beside_progress() ? &progress_ : nullptr),
          format_{settings.offsets, settings.utf8, text_lines(settings)},
          blocks_(out_, format_),
          json_(out_),
          file_failures_(progress_),
          files_(out_, file_failures_, format_),
          records_(stepped_records(settings.selected)),
          min_length_(settings.min_length != 0 ? settings.min_length : MIN_RUN),
          stop_(out_) {
        json_.list_also(settings.also);
    }

    void scan(const std::string& name);
    void unreadable_directory(const std::string& name);
    // Whether another input may be scanned.
    bool going_on() const { return !ended_ && !out_.failed(); }
    // Ends the run: files closed, output flushed; the exit status.
    int finish();

  private:
    bool beside_progress() const {
        return progress_wanted(settings_) && platform::stdout_is_terminal();
    }
    std::unique_ptr<ScanEngine> make_scan_engine(long long input_size);
    void input_failed(const std::string& text);
    void label(const std::string& name);

    const Settings& settings_;
    std::size_t read_size_;
    std::optional<text::TextOptions> text_mode_;
    bool several_;
    ProgressSlot progress_;
    OutputBuffer out_;
    TextFormat format_;
    StdoutSink blocks_;
    JsonSink json_;
    FileFailureMessages file_failures_;
    FileSink files_;
    std::vector<int> records_;
    std::uint32_t min_length_;
    StopWhenOutputFails stop_;
    std::unique_ptr<WorkerPool> text_pool_;  // the text mode's threads, made at its first input
    // The file standard output goes to, if a regular one: no input is read from it.
    const std::optional<platform::FileId> stdout_id_ = platform::stdout_file_id();
    std::string unread_;  // the one input's name when its read failed
    bool ended_ = false;
    int status_ = EXIT_OK;
};

std::unique_ptr<ScanEngine> RunScans::make_scan_engine(long long input_size) {
    BlockSink& block_sink = settings_.json_mode ? static_cast<BlockSink&>(json_) : blocks_;
    if (!text_mode_)
        return settings_.multi_file_mode
                   ? make_engine(records_, files_, min_length_, settings_.threads, input_size)
                   : make_engine(records_, block_sink, min_length_, settings_.threads, input_size);
    if (!embedded_fast_blob()) return nullptr;
    // One set of threads for all the inputs of the run.
    const unsigned threads = settings_.threads != 0
                                 ? settings_.threads
                                 : std::max(1u, std::thread::hardware_concurrency());
    if (!text_pool_ && threads > 1) text_pool_ = std::make_unique<WorkerPool>(threads - 1);
    if (settings_.multi_file_mode)
        return std::make_unique<text::TextEngine>(records_, *text_mode_, files_, threads,
                                                  text_pool_.get());
    return std::make_unique<text::TextEngine>(records_, *text_mode_, block_sink, threads,
                                              text_pool_.get());
}

// Output already made goes out first, so that the message comes after what
// the inputs before gave, where a reader of both streams expects it.
void RunScans::input_failed(const std::string& text) {
    out_.flush();
    write_beside(progress_, text);
    status_ = EXIT_IO_ERROR;
}

void RunScans::label(const std::string& name) {
    if (!several_) return;
    blocks_.set_input_name(name);
    json_.set_input_name(name);
    files_.set_input_name(name);
}

void RunScans::scan(const std::string& name) {
    const bool standard_input = name == STANDARD_INPUT_NAME;
    const platform::File input =
        standard_input ? platform::standard_input() : platform::open_input(name);
    if (!input.valid()) {
        const std::string shown = platform::message_text(name);
        if (settings_.long_option_given) {
            input_failed(cannot_open_reason_message(shown, platform::open_failure_reason(name)));
            return;
        }
        if (several_) {
            input_failed(cannot_open_input_message(shown));
            return;
        }
        write_message(usage_text() + cannot_open_message(shown));
        status_ = EXIT_IO_ERROR;
        return;
    }
    const auto close_input = [&] {
        if (!standard_input) platform::close_file(input);
    };
    if (const std::optional<platform::FileId> id = platform::regular_file_id(input);
        id && (id == stdout_id_ || files_.writes(*id))) {
        close_input();
        input_failed(own_output_message(platform::message_text(name)));
        return;
    }

    // (A probe reads 32 bytes whatever the file holds.)
    const std::unique_ptr<ScanEngine> engine = make_scan_engine(
        settings_.probe_mode ? static_cast<long long>(PROBE_BYTES) : platform::file_size(input));
    if (!engine) {
        write_message(damaged_tables_message());
        close_input();
        status_ = EXIT_IO_ERROR;
        ended_ = true;
        return;
    }
    label(name);
    const std::unique_ptr<ProgressDisplay> progress = progress_display_for(settings_, input);
    progress_.display = progress.get();
    const ScanEnd end =
        scan_input(input, settings_.probe_mode, *engine, read_size_, &stop_, progress.get());
    if (progress) progress->erase();
    progress_.display = nullptr;
    close_input();
    engine->finish();

    if (end == ScanEnd::read_failed) {
        if (several_)
            input_failed(cannot_read_message(platform::message_text(name)));
        else
            unread_ = name;  // told once the output is complete, as for one file ever
    }
}

void RunScans::unreadable_directory(const std::string& name) {
    input_failed(cannot_read_directory_message(platform::message_text(name),
                                               platform::directory_failure_reason(name)));
}

int RunScans::finish() {
    files_.close_all();
    out_.flush();
    if (!unread_.empty()) {
        write_message(cannot_read_message(platform::message_text(unread_)));
        status_ = EXIT_IO_ERROR;
    }
    if (files_.any_failed()) status_ = EXIT_IO_ERROR;
    if (out_.failed()) {
        // A reader that went away is no error worth a word.
        if (out_.status() != platform::WriteStatus::closed_pipe)
            write_message(cannot_write_stdout_message());
        status_ = EXIT_IO_ERROR;
    }
    return status_;
}

}  // namespace

std::optional<text::TextOptions> text_options_of(const Settings& settings) {
    if (!settings.text_mode && !settings.best) return std::nullopt;
    text::TextOptions options{
        settings.best, settings.min_length != 0 ? settings.min_length : text::TEXT_MIN_LENGTH};
    options.min_score = settings.min_score;
    return options;
}

int run_program(std::string command_line, const std::vector<platform::ArgumentWord>& words,
                bool slash_prefix, std::size_t read_size) {
    Settings settings;
    OptionError error = parse_options(command_line, settings, slash_prefix);
    if (error.problem != OptionProblem::none) {
        if (settings.banner_counter != 0) write_message(banner_text());
        error.option = platform::message_text(error.option);
        error.value = platform::message_text(error.value);
        write_message(usage_text() + option_error_message(error));
        return EXIT_USAGE;
    }
    // With a long option, a letter that is no option is an error before
    // anything is scanned (plain letters take it and what follows for a
    // file name, as they always did).
    if (settings.long_option_given && settings.unknown_letter != 0) {
        if (settings.banner_counter != 0) write_message(banner_text());
        error.problem = OptionProblem::unknown_letter;
        error.option = platform::message_text(settings.unknown_letter_word);
        error.value = std::string(1, settings.unknown_letter);
        write_message(usage_text() + option_error_message(error));
        return EXIT_USAGE;
    }
    // Each asks for one text and nothing else: no banner, no scan.
    if (settings.show_help) return write_answer(help_text());
    if (settings.show_version) return write_answer(version_text());
    if (settings.list_encodings) return write_answer(encoding_list_text());
    // The plan of a file's ranges goes into a pipe: no banner either.
    const std::vector<std::string> inputs = input_words(command_line, words);
    if (settings.plan_count != 0) {
        if (inputs.empty() || inputs[0].empty()) {
            write_message(usage_text() + missing_options_message());
            return EXIT_USAGE;
        }
        if (inputs.size() != 1) {
            write_message(usage_text() + one_file_message("--plan"));
            return EXIT_USAGE;
        }
        return write_plan(inputs[0], settings.plan_count);
    }
    if (settings.banner_counter != 0) write_message(banner_text());

    const bool modes_set = (settings.probe_mode || settings.dump_mode) &&
                           (settings.stdout_mode || settings.multi_file_mode || settings.json_mode);
    // One input must have a name; of several, one without is one that does
    // not open.
    if (!modes_set || inputs.empty() || (inputs.size() == 1 && inputs[0].empty())) {
        write_message(usage_text() + missing_options_message());
        return EXIT_USAGE;
    }
    // Options of the text mode ask for what the raw output does not have.
    for (const auto& [given, option] :
         {std::pair{settings.also, "--also"}, std::pair{settings.min_score >= 0, "--min-score"}})
        if (given && !settings.text_mode) {
            write_message(usage_text() + text_mode_option_message(option));
            return EXIT_USAGE;
        }
    // A seam record is a range's: without one it would be asked for and
    // never written.
    if (!settings.seam_file.empty() && !settings.has_range) {
        write_message(range_failed_message("--seam needs --range"));
        return EXIT_USAGE;
    }
    // A range and a join are of one file.
    if (!settings.join_prefix.empty() || settings.has_range) {
        if (inputs.size() != 1) {
            write_message(usage_text() +
                          one_file_message(settings.has_range ? "--range" : "--join"));
            return EXIT_USAGE;
        }
        if (!settings.join_prefix.empty()) return join_ranges(settings, inputs[0]);
        return scan_range(settings, inputs[0]);
    }
    return scan_inputs(settings, inputs, read_size, text_options_of(settings));
}

int scan_inputs(const Settings& settings, const std::vector<std::string>& words,
                std::size_t read_size, const std::optional<text::TextOptions>& text_mode) {
    const std::vector<std::string> names = input_names(words);
    RunScans run(settings, read_size, text_mode, names.size() > 1 || settings.recursive);
    const InputVisit visit{
        [&](const std::string& name) { run.scan(name); },
        [&](const std::string& name) { run.unreadable_directory(name); },
        [&] { return run.going_on(); },
    };
    for (const std::string& name : names) {
        if (!run.going_on()) break;
        if (settings.recursive && name != STANDARD_INPUT_NAME && platform::is_directory(name))
            walk_directory(name, visit);
        else
            run.scan(name);
    }
    return run.finish();
}

}  // namespace velmorat

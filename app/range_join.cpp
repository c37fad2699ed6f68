#include "app/range_join.h"

#include <algorithm>
#include <vector>

#include "app/file_span.h"
#include "app/output_options.h"
#include "app/program.h"
#include "app/scan_outputs.h"
#include "app/text_range.h"
#include "engine/fast_engine.h"
#include "engine/seam_record.h"
#include "engine/stepped_records.h"
#include "engine/walk_bounds.h"
#include "tables/fast_tables.h"

namespace velmorat {
namespace {

struct Part {
    std::string name;  // its output: a file, or in file mode a directory
    SeamRecord seam;
};

// What is wrong with a part's record beside what parsing checks, in words
// that name the part; empty when nothing is. Every value the join indexes
// with or reads by is checked: a damaged or hand-made record must not crash
// the join or make it read the wrong bytes.
std::string record_fault(const Part& p, const std::vector<int>& records, bool text_mode) {
    const SeamRecord& s = p.seam;
    const std::string seam = p.name + ".seam";
    if (s.start > s.end || s.end > s.file_size) return seam + " has a range beyond the file";
    if (text_mode) {
        if (!s.text) return seam + " is not of the text mode";
        if (s.text->warm_from > LEAD_IN + s.start) return seam + " warms up after its start";
        return {};
    }
    if (s.text) return seam + " is of the text mode";
    for (const std::vector<LaneState>* states : {&s.start_states, &s.end_states}) {
        if (states->size() != records.size()) return seam + " has another count of encodings";
        for (std::size_t l = 0; l < records.size(); ++l)
            if (!walk_in_bounds(records[l], (*states)[l]))
                return seam + " is damaged (encoding " + std::to_string(records[l]) + ")";
    }
    // (parse_seam has put the checkpoints in order within the range.)
    return {};
}

// Whether a part's output is a regular file that holds what its record says
// (a pipe would block, a shorter file would lose output).
std::string output_fault(const Part& p, bool multi_file_mode) {
    if (multi_file_mode) return platform::is_directory(p.name) ? "" : p.name + " is no directory";
    if (!platform::is_regular_file(p.name))
        return platform::name_exists(p.name) ? p.name + " is no regular file"
                                             : "cannot read the output " + p.name;
    const std::optional<std::uint64_t> digest = file_head_digest(p.name, p.seam.output_bytes);
    if (!digest) return p.name + " holds less than its record says";
    if (p.seam.output_digest != 0 && *digest != p.seam.output_digest)
        return p.name + " is not the output its record was made with";
    return {};
}

bool all_same(const std::vector<LaneState>& a, const std::vector<LaneState>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t l = 0; l < a.size(); ++l)
        if (!same_walk_and_run(a[l], b[l])) return false;
    return true;
}

// Copies bytes [from, to) of a part's output.
bool copy_part_from(const std::string& name, std::uint64_t from, std::uint64_t to,
                    OutputBuffer& out) {
    const platform::File f = platform::open_input(name);
    if (!f.valid()) return false;
    if (from > 0 && !platform::seek_file(f, from)) {
        platform::close_file(f);
        return false;
    }
    std::uint64_t size = to - from;
    std::vector<char> buffer(1 << 20);
    while (size > 0) {
        const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), size));
        const long long n = platform::read_file(f, buffer.data(), want);
        if (n <= 0) break;
        out.put(buffer.data(), static_cast<std::size_t>(n));
        size -= static_cast<std::uint64_t>(n);
    }
    platform::close_file(f);
    return size == 0;
}

// Appends a part's file after its first `head` bytes to the whole's file of
// the record, a piece at a time (a part's file may be as large as the
// input); false when it holds no more than its head or cannot be read.
bool append_file_part(const std::string& name, std::size_t head, int record, FileSink& files) {
    if (!platform::is_regular_file(name)) return false;
    const platform::File f = platform::open_input(name);
    if (!f.valid()) return false;
    const long long size = platform::file_size(f);
    bool ok = size >= 0 && static_cast<std::uint64_t>(size) >= head &&
              (head == 0 || platform::seek_file(f, head));
    std::vector<char> buffer(1 << 20);
    for (std::uint64_t left = ok ? static_cast<std::uint64_t>(size) - head : 0; ok && left > 0;) {
        const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), left));
        const long long n = platform::read_file(f, buffer.data(), want);
        ok = n > 0;
        if (!ok) break;
        files.append_part(record, buffer.data(), static_cast<std::size_t>(n));
        left -= static_cast<std::uint64_t>(n);
    }
    platform::close_file(f);
    return ok;
}

// File mode: each file the range wrote, after its head, to the whole's
// file; files not yet created are created in the order of their first runs,
// on one byte in slot order.
bool copy_file_part(const Part& part, const std::vector<int>& records, FileSink& files) {
    std::vector<std::pair<std::uint64_t, std::size_t>> order;  // position, lane
    for (const auto& [record, position] : part.seam.files) {
        const auto lane = std::find(records.begin(), records.end(), record);
        if (lane == records.end()) return false;
        order.emplace_back(position, static_cast<std::size_t>(lane - records.begin()));
    }
    std::sort(order.begin(), order.end());
    for (const auto& [position, lane] : order) {
        const int record = records[lane];
        const std::string name = part.name + "/" + platform::console_text(output_file_name(record));
        if (!append_file_part(name, files.file_head_size(record), record, files)) return false;
    }
    return true;
}

// The text mode's file mode: the files are keyed by encoding, created in
// the order the range wrote to them first.
bool copy_text_file_part(const Part& part, FileSink& files) {
    std::vector<std::pair<std::uint64_t, int>> order;  // strings before, encoding
    for (const auto& [encoding, before] : part.seam.files) order.emplace_back(before, encoding);
    std::sort(order.begin(), order.end());
    for (const auto& [before, encoding] : order) {
        const std::string name =
            part.name + "/" + platform::console_text(output_file_name(encoding));
        if (!append_file_part(name, files.file_head_size(encoding), encoding, files)) return false;
    }
    return true;
}

// Whether the states a scan again reached at a checkpoint are the range's
// there, so that the range's output from there on is right: the same walks
// and runs, and no lane whose first character the range counts before the
// checkpoint (it may be one the range read wrongly) unless the lane has had
// one anyway.
bool meets(const std::vector<LaneState>& truth, const SeamRecord::Checkpoint& c) {
    if (states_digest(truth) != c.digest || c.in_use.size() != (truth.size() + 3) / 4) return false;
    for (std::size_t l = 0; l < truth.size(); ++l)
        if (!truth[l].run.in_use && lane_in_use(c.in_use, l)) return false;
    return true;
}

// The text mode: a part whose engine started in the whole scan's state (the
// digests agree with the end of the part before, or it started new at the
// file's start) is copied. Otherwise the join scans it again with an engine
// started new where a part copied last started its own: that one reached
// the whole scan's state, so this one does too. It goes on scanning until a
// part's start agrees with it.
int join_text(const Settings& settings, const std::vector<Part>& parts, platform::File input,
              const std::string& file_name, ScanOutputs& outputs) {
    const std::vector<int> records = stepped_records(settings.selected);
    const text::TextOptions options = *text_options_of(settings);
    const std::uint64_t file_end = parts.back().seam.end;
    std::unique_ptr<text::TextEngine> again;
    std::uint64_t good_from = 0;              // a new engine there reaches the whole scan's states
    std::optional<std::uint64_t> end_digest;  // of the part before, when it was copied
    for (const Part& p : parts) {
        if (!p.seam.text) {
            write_message(join_failed_message(p.name + ".seam is not of the text mode"));
            return EXIT_IO_ERROR;
        }
        const SeamRecord::Text& t = *p.seam.text;
        const TextRangeSpan span = text_range_span(p.seam.start, p.seam.end, file_end);
        const bool started_well =
            t.warm_from <= span.first && batch_end_before(t.warm_from) == t.warm_from;
        const bool agrees =
            started_well &&
            ((span.first == 0 && t.warm_from == 0) ||
             (again ? again->state_digest() == t.start_digest : end_digest == t.start_digest));
        if (agrees) {
            const bool copied = settings.multi_file_mode
                                    ? copy_text_file_part(p, outputs.files)
                                    : copy_part_from(p.name, 0, p.seam.output_bytes, outputs.out);
            if (!copied) {
                write_message(join_failed_message("cannot read the output " + p.name));
                return EXIT_IO_ERROR;
            }
            again.reset();
            good_from = t.warm_from;
            end_digest = t.end_digest;
            continue;
        }
        bool read_ok = true;
        if (!again) {
            again = settings.multi_file_mode
                        ? std::make_unique<text::TextEngine>(records, options, outputs.files,
                                                             settings.threads)
                        : std::make_unique<text::TextEngine>(records, options, outputs.block_sink,
                                                             settings.threads);
            again->set_silent(true);
            read_ok = scan_stream_span(input, good_from, span.first, *again);
            again->set_silent(false);
        }
        if (read_ok) read_ok = scan_stream_span(input, span.first, span.stop, *again);
        if (!read_ok) {
            write_message(cannot_read_message(platform::message_text(file_name)));
            return EXIT_IO_ERROR;
        }
        if (span.finishes) again->finish();
    }
    return EXIT_OK;
}

}  // namespace

int join_ranges(const Settings& settings, const std::string& file_name) {
    if (!settings.dump_mode) {
        write_message(join_failed_message("ranges are parts of a dump (d)"));
        return EXIT_USAGE;
    }
    const std::vector<int> records = stepped_records(settings.selected);
    const std::string options = output_options_text(settings, records);
    std::vector<Part> parts;
    for (std::size_t k = 1;; ++k) {
        Part p{settings.join_prefix + std::to_string(k), {}};
        if (!platform::is_regular_file(p.name + ".seam")) {
            if (platform::is_directory(p.name + ".seam")) {
                write_message(join_failed_message(p.name + ".seam is no seam record"));
                return EXIT_IO_ERROR;
            }
            break;
        }
        const std::optional<std::string> text = read_small_file(p.name + ".seam");
        if (!text) break;
        std::optional<SeamRecord> seam = parse_seam(*text);
        if (!seam) {
            write_message(join_failed_message(p.name + ".seam is no seam record"));
            return EXIT_IO_ERROR;
        }
        if (seam->options != options) {
            write_message(join_failed_message(p.name + ".seam was made with other options"));
            return EXIT_IO_ERROR;
        }
        p.seam = std::move(*seam);
        parts.push_back(std::move(p));
    }
    if (parts.empty()) {
        write_message(join_failed_message("no seam record " + settings.join_prefix + "1.seam"));
        return EXIT_IO_ERROR;
    }
    std::stable_sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) {
        return a.seam.start != b.seam.start ? a.seam.start < b.seam.start : a.seam.end < b.seam.end;
    });

    const platform::File input = platform::open_input(file_name);
    if (!input.valid()) {
        write_message(cannot_open_reason_message(platform::message_text(file_name),
                                                 platform::open_failure_reason(file_name)));
        return EXIT_IO_ERROR;
    }
    const long long size = platform::file_size(input);
    const std::optional<std::uint64_t> sample =
        size < 0 ? std::nullopt : sampled_file_digest(input, static_cast<std::uint64_t>(size));
    // Every byte in exactly one part, the parts in order of their ranges.
    std::string fault;
    std::uint64_t covered = 0;
    for (std::size_t k = 0; k < parts.size() && fault.empty(); ++k) {
        const Part& p = parts[k];
        if (size < 0 || p.seam.file_size != static_cast<std::uint64_t>(size))
            fault = p.name + ".seam is of a file of another size than " + file_name;
        else if (sample != p.seam.file_sample)
            fault = p.name + ".seam is of another file than " + file_name;
        else if (p.seam.start < covered)
            fault = p.name + " covers bytes that " + parts[k - 1].name + " covers too";
        else if (p.seam.start > covered)
            fault = "bytes " + std::to_string(covered) + " to " + std::to_string(p.seam.start) +
                    " are in no part";
        covered = p.seam.end;
    }
    if (fault.empty() && covered != static_cast<std::uint64_t>(size))
        fault = "bytes " + std::to_string(covered) + " to " + std::to_string(size) +
                " are in no part (" + settings.join_prefix + std::to_string(parts.size() + 1) +
                ".seam missing?)";
    for (std::size_t k = 0; k < parts.size() && fault.empty(); ++k) {
        fault = record_fault(parts[k], records, settings.text_mode);
        if (fault.empty()) fault = output_fault(parts[k], settings.multi_file_mode);
    }
    if (!fault.empty()) {
        write_message(join_failed_message(fault));
        platform::close_file(input);
        return EXIT_IO_ERROR;
    }
    if (!embedded_fast_blob()) {
        write_message(damaged_tables_message());
        platform::close_file(input);
        return EXIT_IO_ERROR;
    }

    ScanOutputs outputs(settings);
    if (settings.text_mode) {
        int status = join_text(settings, parts, input, file_name, outputs);
        platform::close_file(input);
        outputs.files.close_all();
        outputs.out.flush();
        if (outputs.files.any_failed()) status = EXIT_IO_ERROR;
        if (outputs.out.failed()) {
            if (outputs.out.status() != platform::WriteStatus::closed_pipe)
                write_message(cannot_write_stdout_message());
            status = EXIT_IO_ERROR;
        }
        return status;
    }
    const std::uint32_t min_length = settings.min_length != 0 ? settings.min_length : MIN_RUN;
    std::unique_ptr<FastEngine> engine =
        settings.multi_file_mode
            ? std::make_unique<FastEngine>(records, outputs.files, settings.threads, min_length)
            : std::make_unique<FastEngine>(records, outputs.block_sink, settings.threads,
                                           min_length);
    std::vector<LaneState> truth = engine->lane_states();
    int status = EXIT_OK;
    for (const Part& p : parts) {
        const SeamRecord& seam = p.seam;
        if (all_same(seam.start_states, truth) && seam.end_states.size() == truth.size()) {
            const bool copied = settings.multi_file_mode
                                    ? copy_file_part(p, records, outputs.files)
                                    : copy_part_from(p.name, 0, seam.output_bytes, outputs.out);
            if (!copied) {
                write_message(join_failed_message("cannot read the output " + p.name));
                status = EXIT_IO_ERROR;
                break;
            }
            for (std::size_t l = 0; l < truth.size(); ++l)
                truth[l] = carried_over(truth[l], seam.end_states[l]);
        } else {
            // Scanned again from the right states, up to the first checkpoint
            // where they have become the range's own; its output from there
            // on is right.
            engine->set_lane_states(truth);
            std::uint64_t at = seam.start;
            bool met = false;
            for (std::size_t c = 0; c <= seam.checkpoints.size() && !met; ++c) {
                const bool last = c == seam.checkpoints.size();
                const std::uint64_t to = last ? seam.end : seam.checkpoints[c].offset;
                if (!scan_file_span(input, at, to, *engine)) {
                    status = EXIT_IO_ERROR;
                    break;
                }
                at = to;
                engine->flush_input();
                truth = engine->lane_states();
                if (last || !meets(truth, seam.checkpoints[c])) continue;
                met = true;
                if (!copy_part_from(p.name, seam.checkpoints[c].output, seam.output_bytes,
                                    outputs.out)) {
                    write_message(join_failed_message("cannot read the output " + p.name));
                    status = EXIT_IO_ERROR;
                    break;
                }
                for (std::size_t l = 0; l < truth.size(); ++l)
                    truth[l] = carried_over(truth[l], seam.end_states[l]);
            }
            if (status != EXIT_OK) {
                if (!met) write_message(cannot_read_message(platform::message_text(file_name)));
                break;
            }
        }
    }
    platform::close_file(input);
    if (status == EXIT_OK) {
        engine->set_lane_states(truth);
        engine->finish();
    }
    outputs.files.close_all();
    outputs.out.flush();
    if (outputs.files.any_failed()) status = EXIT_IO_ERROR;
    if (outputs.out.failed()) {
        if (outputs.out.status() != platform::WriteStatus::closed_pipe)
            write_message(cannot_write_stdout_message());
        status = EXIT_IO_ERROR;
    }
    return status;
}

}  // namespace velmorat

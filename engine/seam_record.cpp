/*
 * Turns a SeamRecord into lines of text and reads such text back. format_seam appends field after
 * field to one string; parse_seam walks the same lines in the same order through a Reader, whose
 * words are views into the caller's text. The two sides share no description of the layout, so a
 * change to the order or number of fields on one side must be made on the other too, for
 * append_lane and parse_lane as well. The first check that fails makes parse_seam return nullopt,
 * so a half-read record never reaches the caller.
 */
#include "engine/seam_record.h"

#include <charconv>
#include <cstdio>

namespace velmorat {
namespace {

// (Version 1 named no file and no digest of the output.)
constexpr std::string_view MAGIC = "velmorat-seam 2";

// A 64-bit number has at most 20 decimal digits, so the 24 bytes suffice and the result's error
// code needs no test.
void append_number(std::string& out, std::uint64_t n) {
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, n);
    out.append(digits, r.ptr);
}

// The order of these ten numbers is the order of v[0] to v[9] in parse_lane. The run's min_length
// is not written, so parse_lane leaves that field as it finds it.
void append_lane(std::string& out, const LaneState& s) {
    const RunBuffer& r = s.run;
    for (const std::uint64_t n :
         {std::uint64_t{s.row}, std::uint64_t{s.node}, std::uint64_t{s.deep},
          std::uint64_t{r.in_use}, s.first_char, std::uint64_t{r.length}, r.last_end, r.first_byte,
          std::uint64_t{r.continues_block}, std::uint64_t{r.written}}) {
        append_number(out, n);
        out += ' ';
    }
    // An empty run still gets a last word, which parse_lane asks for.
    if (r.length == 0) out += '-';
    static const char HEX[] = "0123456789abcdef";
    // Four digits per UTF-16 unit, the highest first and without spaces: the units 0x0041 0x3042
    // become "00413042".
    for (std::uint32_t i = 0; i < r.length; ++i)
        for (int shift = 12; shift >= 0; shift -= 4) out += HEX[(r.chars[i] >> shift) & 0xF];
    out += '\n';
}

void append_lanes(std::string& out, std::string_view head, const std::vector<LaneState>& lanes) {
    out += head;
    out += ' ';
    append_number(out, lanes.size());
    out += '\n';
    for (const LaneState& s : lanes) append_lane(out, s);
}

// Reads the text line by line and word by word.
class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}

    // Only text closed by a '\n' counts as a line; a rest without one gives false and is not
    // consumed.
    bool line(std::string_view& out) {
        if (at_ >= text_.size()) return false;
        const std::size_t nl = text_.find('\n', at_);
        if (nl == std::string_view::npos) return false;
        out = text_.substr(at_, nl - at_);
        at_ = nl + 1;
        return true;
    }
    // Cuts the first word and the space after it off `line`: "range 5 9" gives "range" and leaves
    // "5 9". Two spaces in a row make an empty word, which fails.
    static bool word(std::string_view& line, std::string_view& out) {
        const std::size_t space = line.find(' ');
        out = line.substr(0, space);
        line = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
        return !out.empty();
    }
    // The whole word must be the number: from_chars reports a value over 64 bits, and the pointer
    // check refuses "12x". The word is cut off `line` even when this fails.
    static bool number(std::string_view& line, std::uint64_t& n) {
        std::string_view w;
        if (!word(line, w)) return false;
        const auto r = std::from_chars(w.data(), w.data() + w.size(), n);
        return r.ec == std::errc() && r.ptr == w.data() + w.size();
    }
    // A line "<head> <number>".
    bool headed(std::string_view head, std::uint64_t& n) {
        std::string_view l, w;
        return line(l) && word(l, w) && w == head && number(l, n) && l.empty();
    }

  private:
    std::string_view text_;
    std::size_t at_ = 0;
};

bool parse_lane(std::string_view line, LaneState& s) {
    std::uint64_t v[10];
    for (std::uint64_t& n : v)
        if (!Reader::number(line, n)) return false;
    // v[5] is the run's length and bounds the writes into its fixed array of RUN_CAPACITY
    // characters below, so it is tested before it is used. The other four are flags, 0 or 1.
    if (v[5] > RUN_CAPACITY || v[2] > 1 || v[3] > 1 || v[8] > 1 || v[9] > 1) return false;
    s.row = static_cast<std::uint32_t>(v[0]);
    s.node = static_cast<std::uint32_t>(v[1]);
    s.deep = v[2] != 0;
    s.run.in_use = v[3] != 0;
    s.first_char = v[4];
    s.run.length = static_cast<std::uint32_t>(v[5]);
    s.run.last_end = v[6];
    s.run.first_byte = v[7];
    s.run.continues_block = v[8] != 0;
    s.run.written = v[9] != 0;
    // After the ten numbers, `line` holds only the characters.
    if (s.run.length == 0) return line == "-";
    // The exact size, 12 digits for 3 characters, keeps the pointers in the loop inside the line.
    if (line.size() != 4 * static_cast<std::size_t>(s.run.length)) return false;
    for (std::uint32_t i = 0; i < s.run.length; ++i) {
        unsigned unit = 0;
        const auto r = std::from_chars(line.data() + 4 * i, line.data() + 4 * i + 4, unit, 16);
        // from_chars stops at the first character that is no hex digit, so the end pointer shows
        // whether all four were read. Four digits cannot exceed a char16_t.
        if (r.ec != std::errc() || r.ptr != line.data() + 4 * i + 4) return false;
        s.run.chars[i] = static_cast<char16_t>(unit);
    }
    return true;
}

bool parse_lanes(Reader& in, std::string_view head, std::vector<LaneState>& lanes) {
    std::uint64_t count = 0;
    // The count is tested before the resize, so that a damaged number cannot ask for a huge
    // allocation.
    if (!in.headed(head, count) || count > 4096) return false;
    lanes.resize(count);
    for (LaneState& s : lanes) {
        std::string_view l;
        if (!in.line(l) || !parse_lane(l, s)) return false;
    }
    return true;
}

}  // namespace

// The options are written as they are and read back as the rest of their line: they may hold
// spaces but no line break.
std::string format_seam(const SeamRecord& seam) {
    std::string out(MAGIC);
    out += "\noptions ";
    out += seam.options;
    out += "\nfile-size ";
    append_number(out, seam.file_size);
    out += "\nfile-sample ";
    append_number(out, seam.file_sample);
    out += "\nrange ";
    append_number(out, seam.start);
    out += ' ';
    append_number(out, seam.end);
    out += "\noutput ";
    append_number(out, seam.output_bytes);
    out += ' ';
    append_number(out, seam.output_digest);
    out += '\n';
    append_lanes(out, "start", seam.start_states);
    append_lanes(out, "end", seam.end_states);
    out += "files ";
    append_number(out, seam.files.size());
    out += '\n';
    for (const auto& [record, position] : seam.files) {
        append_number(out, static_cast<std::uint64_t>(record));
        out += ' ';
        append_number(out, position);
        out += '\n';
    }
    out += "checkpoints ";
    append_number(out, seam.checkpoints.size());
    out += '\n';
    for (const SeamRecord::Checkpoint& c : seam.checkpoints) {
        append_number(out, c.offset);
        out += ' ';
        append_number(out, c.output);
        out += ' ';
        append_number(out, c.digest);
        out += ' ';
        out += c.in_use;
        out += '\n';
    }
    // This optional line comes last, so the reader can tell its absence by finding no further
    // line.
    if (seam.text) {
        out += "text ";
        append_number(out, seam.text->warm_from);
        out += ' ';
        append_number(out, seam.text->start_digest);
        out += ' ';
        append_number(out, seam.text->end_digest);
        out += '\n';
    }
    return out;
}

std::optional<SeamRecord> parse_seam(std::string_view text) {
    Reader in(text);
    SeamRecord seam;
    std::string_view l, w;
    if (!in.line(l) || l != MAGIC) return std::nullopt;
    if (!in.line(l) || !Reader::word(l, w) || w != "options") return std::nullopt;
    seam.options = std::string(l);
    if (!in.headed("file-size", seam.file_size) || !in.headed("file-sample", seam.file_sample))
        return std::nullopt;
    // A range may be empty (start equal to end), but not reversed.
    if (!in.line(l) || !Reader::word(l, w) || w != "range" || !Reader::number(l, seam.start) ||
        !Reader::number(l, seam.end) || !l.empty() || seam.end < seam.start)
        return std::nullopt;
    if (!in.line(l) || !Reader::word(l, w) || w != "output" ||
        !Reader::number(l, seam.output_bytes) || !Reader::number(l, seam.output_digest) ||
        !l.empty())
        return std::nullopt;
    // Both lists must have the same number of lanes; the size of the checkpoints' lane words is
    // also checked against it.
    if (!parse_lanes(in, "start", seam.start_states) || !parse_lanes(in, "end", seam.end_states) ||
        seam.start_states.size() != seam.end_states.size())
        return std::nullopt;
    std::uint64_t files = 0;
    if (!in.headed("files", files) || files > 4096) return std::nullopt;
    for (std::uint64_t k = 0; k < files; ++k) {
        std::uint64_t record = 0, position = 0;
        if (!in.line(l) || !Reader::number(l, record) || !Reader::number(l, position) ||
            !l.empty() || record > 4096)
            return std::nullopt;
        seam.files.emplace_back(static_cast<int>(record), position);
    }
    std::uint64_t checkpoints = 0;
    if (!in.headed("checkpoints", checkpoints) || checkpoints > (1u << 24)) return std::nullopt;
    for (std::uint64_t k = 0; k < checkpoints; ++k) {
        SeamRecord::Checkpoint c{};
        std::string_view lanes;
        // Checkpoints lie strictly inside the range, at rising offsets; their output counts may
        // repeat but not fall, nor pass the range's total. The lane word has one hex digit per
        // four lanes, rounded up: 9 lanes need (9 + 3) / 4 = 3 digits.
        if (!in.line(l) || !Reader::number(l, c.offset) || !Reader::number(l, c.output) ||
            !Reader::number(l, c.digest) || !Reader::word(l, lanes) || !l.empty() ||
            lanes.size() != (seam.start_states.size() + 3) / 4 ||
            lanes.find_first_not_of("0123456789abcdef") != std::string_view::npos ||
            c.offset <= seam.start || c.offset >= seam.end || c.output > seam.output_bytes ||
            (!seam.checkpoints.empty() && (c.offset <= seam.checkpoints.back().offset ||
                                           c.output < seam.checkpoints.back().output)))
            return std::nullopt;
        c.in_use = std::string(lanes);
        seam.checkpoints.push_back(c);
    }
    if (in.line(l)) {
        SeamRecord::Text t;
        if (!Reader::word(l, w) || w != "text" || !Reader::number(l, t.warm_from) ||
            !Reader::number(l, t.start_digest) || !Reader::number(l, t.end_digest) || !l.empty())
            return std::nullopt;
        seam.text = t;
    }
    // A complete line after the last expected one rejects the whole record.
    if (in.line(l)) return std::nullopt;
    return seam;
}

}  // namespace velmorat

// Scores a string finder's output against the answers of a planted corpus
// (bench/plant_corpus.py): recall, recall in the planted encoding's family,
// per-encoding recall, noise, reports per planted string, output bytes per
// input byte and wall time. The output is read as a stream, so gigabytes of it
// go through in bounded memory.
//
// usage: velmorat-score [--format=json|strings] [--label=TEXT] [--families=FILE]
//                       [--summary] [--by-language] [--misses=FILE]
//                       ANSWERS CORPUS [-- COMMAND ARG...]
//
// With a command, it is run twice: once with its output to /dev/null for the
// wall time, once into a pipe for the scoring. Without one, standard input is
// scored. --format=strings reads `strings -a -t d` (decimal offset, a space,
// the string; every string counts as us-ascii). --summary leaves out the table
// per encoding, --by-language adds one per encoding and language, --misses
// writes the planted strings that were not found (offset, encoding, language,
// text; tab-separated, one a line) for a closer look.
//
// A planted string is found when one reported string covers its bytes (less
// the shift sequences at its edges, which a decoder may leave out) and its text
// contains the planted text. Consecutive JSON objects of one encoding whose byte
// ranges abut, the earlier holding 256 UTF-16 units, are one string split into
// blocks and are joined first. It is found in its family when that report's
// encoding, or one listed in its "also", belongs to the planted family; a string
// planted as plain ASCII is in every family. Noise is the share of reported
// characters that lie outside every planted string: a found string's characters
// count as inside, and a report that overlaps a planted string without finding
// it counts its characters inside in proportion to the bytes it shares with it.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#ifndef BENCH_FAMILIES
// Parses a finder's output line by line and matches each reported string against the planted ones
// by byte range and text. Names turns encoding and family names into small ids, which the answers,
// the parser and the scorer share. Bytes go from LineReader to OutputParser, which fills a Report
// and passes it to Scorer::piece; that joins split blocks and marks the planted strings it finds.
// The families must be read before the answers, and Scorer::finish must run before print, since
// blocks may still be waiting to be joined. The path here is a default that a build may override.
#define BENCH_FAMILIES "bench/families.txt"
#endif

namespace {

// Does not return, so callers may use a value right after checking it here. Status 2 is for
// trouble in this tool or its arguments; a failing command is only reported.
[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "velmorat-score: %s\n", message.c_str());
    std::exit(2);
}

// ---- a small JSON reader for one line of JSON Lines ----

struct Cursor {
    // The unread part is [p, end). The readers below move p forward and do not own or copy the
    // line.
    const char* p;
    const char* end;
};

void skip_space(Cursor& c) {
    while (c.p < c.end && (*c.p == ' ' || *c.p == '\t' || *c.p == '\r' || *c.p == '\n')) ++c.p;
}

// Consumes ch only if it comes next after white space. On a mismatch the cursor still stands
// before the other character, so a caller can try something else, as the loops on ',' followed by
// a closing bracket do.
bool take(Cursor& c, char ch) {
    skip_space(c);
    if (c.p < c.end && *c.p == ch) {
        ++c.p;
        return true;
    }
    return false;
}

// The string's bytes between its quotes, escapes left as they are.
std::optional<std::string_view> raw_string(Cursor& c) {
    if (!take(c, '"')) return std::nullopt;
    const char* start = c.p;
    while (c.p < c.end) {
        const char* q = static_cast<const char*>(std::memchr(c.p, '"', c.end - c.p));
        if (!q) return std::nullopt;
        // A quote ends the string only after an even number of backslashes, since each pair is one
        // escaped backslash. In a\" there is one, so the search goes on; in a\\" there are two, so
        // the string ends. The count stops at start and so leaves out the opening quote.
        std::size_t backslashes = 0;
        for (const char* b = q; b > start && b[-1] == '\\'; --b) ++backslashes;
        c.p = q + 1;
        if (backslashes % 2 == 0)
            return std::string_view(start, static_cast<std::size_t>(q - start));
    }
    return std::nullopt;
}

// Offsets and lengths are whole numbers; a fraction or exponent is skipped.
std::optional<std::uint64_t> number(Cursor& c) {
    skip_space(c);
    const char* start = c.p;
    std::uint64_t v = 0;
    while (c.p < c.end && *c.p >= '0' && *c.p <= '9')
        v = v * 10 + static_cast<std::uint64_t>(*c.p++ - '0');
    // No leading digit means no number, so "-5" gives nothing, while "12.5e3" gives 12 and the
    // next loop passes over ".5e3".
    if (c.p == start) return std::nullopt;
    while (c.p < c.end && (*c.p == '.' || *c.p == 'e' || *c.p == 'E' || *c.p == '+' ||
                           *c.p == '-' || (*c.p >= '0' && *c.p <= '9')))
        ++c.p;
    return v;
}

// Steps over one value of any kind, so that unknown keys do no harm. Nested arrays and objects
// recurse. Literals and numbers are not checked, only passed over up to the next ',', '}' or ']'.
bool skip_value(Cursor& c) {
    skip_space(c);
    if (c.p >= c.end) return false;
    if (*c.p == '"') return raw_string(c).has_value();
    if (*c.p == '[' || *c.p == '{') {
        const char close = *c.p == '[' ? ']' : '}';
        ++c.p;
        // An empty container must be caught here, because the loop below expects at least one
        // element.
        if (take(c, close)) return true;
        do {
            // Objects differ from arrays only by the key and colon before each value.
            if (close == '}' && (!raw_string(c) || !take(c, ':'))) return false;
            if (!skip_value(c)) return false;
        } while (take(c, ','));
        return take(c, close);
    }
    while (c.p < c.end && *c.p != ',' && *c.p != '}' && *c.p != ']') ++c.p;
    return true;
}

unsigned hex_value(const char* p) {
    unsigned v = 0;
    for (int i = 0; i < 4; ++i) {
        const char h = p[i];
        // Setting bit 0x20 folds upper case to lower, so 'F' and 'f' both give 15. The four
        // characters must be there and be hex digits; the callers check the length only.
        v = v * 16 + (h <= '9' ? h - '0' : (h | 0x20) - 'a' + 10);
    }
    return v;
}

void append_utf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // Shifts bind tighter than |, so this is 0xC0 | (cp >> 6). For U+00E9 the two bytes are
        // 0xC3 and 0xA9.
        out += static_cast<char>(0xC0 | cp >> 6);
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {  // a lone surrogate too, as three bytes
        out += static_cast<char>(0xE0 | cp >> 12);
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | cp >> 18);
        out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The text of a raw JSON string as UTF-8.
void decode_string(std::string_view raw, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char ch = raw[i];
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (ch != '\\' || i + 1 >= raw.size()) {
            out += ch;
            continue;
        }
        const char e = raw[++i];
        // An escape with fewer than four characters after the u is not read as a code; it falls to
        // the short escapes and yields the letter u.
        if (e != 'u' || i + 4 >= raw.size()) {
            const char* from = "bfnrt";
            const char* to = "\b\f\n\r\t";
            const char* hit = std::strchr(from, e);
            // from and to run in parallel, so the position of the hit picks the control character.
            // strchr also finds the terminating zero, hence the test of e. Other escaped
            // characters, such as a quote or slash, stand for themselves.
            out += hit && e ? to[hit - from] : e;
            continue;
        }
        std::uint32_t cp = hex_value(raw.data() + i + 1);
        i += 4;
        if (cp >= 0xD800 && cp < 0xDC00 && i + 6 < raw.size() && raw[i + 1] == '\\' &&
            raw[i + 2] == 'u') {
            const std::uint32_t low = hex_value(raw.data() + i + 3);
            if (low >= 0xDC00 && low < 0xE000) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                i += 6;
            }
        }
        append_utf8(out, cp);
    }
}

struct TextSize {
    std::uint32_t units = 0;  // UTF-16 units
    std::uint32_t chars = 0;  // code points
};

// Sizes a text without decoding it, which would cost a copy for each report. The unit count has to
// agree with the finder's, as Scorer::piece recognises a full block by it.
TextSize measure_raw(std::string_view raw, bool plain) {
    TextSize n;
    if (plain) {  // the common case, in a loop the compiler vectorises
        std::uint32_t leads = 0, wide = 0;
        for (const char ch : raw) {
            const auto b = static_cast<unsigned char>(ch);
            // Each byte that is not a continuation byte starts a character; those from 0xF0 up
            // start a four-byte one, which takes two UTF-16 units. Three ASCII letters and one
            // emoji give 4 characters and 5 units.
            leads += (b & 0xC0) != 0x80;
            wide += b >= 0xF0;
        }
        n.chars = leads;
        n.units = leads + wide;
        return n;
    }
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const auto b = static_cast<unsigned char>(raw[i]);
        if (b == '\\') {
            i += (i + 1 < raw.size() && raw[i + 1] == 'u') ? 5 : 1;
            ++n.units;
            ++n.chars;
        } else if ((b & 0xC0) != 0x80) {
            n.units += b >= 0xF0 ? 2 : 1;
            ++n.chars;
        }
    }
    return n;
}

// Eight bytes a step: the output's texts add up to gigabytes.
std::uint64_t hash_bytes(std::string_view s, std::uint64_t h) {
    constexpr std::uint64_t K = 0x9E3779B97F4A7C15ULL;
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t w;
        // memcpy reads the word at any alignment.
        std::memcpy(&w, s.data() + i, 8);
        h = (h ^ w) * K;
        h ^= h >> 29;
    }
    // The last 0 to 7 bytes are padded with zeros. Mixing in the size keeps a text apart from the
    // same text with zero bytes after it.
    std::uint64_t tail = 0;
    std::memcpy(&tail, s.data() + i, s.size() - i);
    h = (h ^ tail ^ s.size()) * K;
    return h ^ (h >> 32);
}

// ---- names, families, answers ----

struct NameHash {
    using is_transparent = void;
    // With is_transparent and std::equal_to<>, the map can be searched by a string_view, so a
    // known encoding name costs no new string per report.
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct Names {
    // Kept in file order, as the first rule that matches decides.
    std::vector<std::pair<std::string, std::string>> rules;  // pattern, family
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> encoding_ids;
    std::vector<std::string> encodings;
    // Grows in step with encodings: both are indexed by the encoding id.
    std::vector<int> family_of;  // per encoding id
    std::unordered_map<std::string, int> family_ids;
    std::vector<std::string> families;

    // Gives the name its id, making one on first sight. The new id is the size of families before
    // the name is added, so it is also its index there.
    int family(const std::string& name) {
        auto [it, added] = family_ids.emplace(name, static_cast<int>(families.size()));
        if (added) families.push_back(name);
        return it->second;
    }
    // A pattern ending in '*' matches by prefix, so "iso-8859-*" takes in "iso-8859-5"; others
    // must match exactly. An encoding without a rule is a family of its own.
    std::string family_name_of(const std::string& encoding) const {
        for (const auto& [pattern, fam] : rules) {
            if (!pattern.empty() && pattern.back() == '*'
                    ? encoding.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0
                    : encoding == pattern)
                return fam;
        }
        return encoding;
    }
    // Finds or makes the id. The family is settled when a name is first seen, so rules added later
    // would not reach encodings already known.
    int encoding(std::string_view name) {
        auto it = encoding_ids.find(name);
        if (it != encoding_ids.end()) return it->second;
        const std::string key(name);
        const int id = static_cast<int>(encodings.size());
        encoding_ids.emplace(key, id);
        encodings.push_back(key);
        family_of.push_back(family(family_name_of(key)));
        return id;
    }
};

void read_families(Names& names, const std::string& path) {
    std::ifstream in(path);
    if (!in) fail("cannot read " + path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const auto tab = line.find('\t');
        // The tab parts pattern and family; a line without one stops the run, since a dropped rule
        // would quietly change the family scores.
        if (tab == std::string::npos) fail(path + ": a line without a tab: " + line);
        names.rules.emplace_back(line.substr(0, tab), line.substr(tab + 1));
    }
}

struct Planted {
    // Byte ranges exclude their end. The core is the range less the shift sequences at its edges,
    // and is what a report has to cover.
    std::uint64_t offset = 0, end = 0, core_begin = 0, core_end = 0;
    int encoding = 0, family = 0;
    std::string lang;
    std::uint32_t chars = 0;
    std::string text;
    // Set by Scorer::score and not cleared again, so several reports can each add to what is known
    // about one string.
    bool found = false, in_family = false, in_encoding = false;
};

std::string json_text(Cursor& c) {
    const auto raw = raw_string(c);
    if (!raw) fail("answers: a string was expected");
    std::string s;
    decode_string(*raw, s);
    return s;
}

// Reads one object per line, with keys in any order and unknown ones skipped. Ids come from the
// same Names that the output is read with, so they can be compared as numbers.
std::vector<Planted> read_answers(Names& names, const std::string& path) {
    std::ifstream in(path);
    if (!in) fail("cannot read " + path);
    std::vector<Planted> planted;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        Cursor c{line.data(), line.data() + line.size()};
        if (!take(c, '{')) fail("answers: not an object: " + line.substr(0, 80));
        Planted p;
        std::uint64_t length = 0, head = 0, tail = 0;
        do {
            const auto key = raw_string(c);
            if (!key || !take(c, ':')) fail("answers: bad line: " + line.substr(0, 80));
            if (*key == "offset")
                p.offset = *number(c);
            else if (*key == "length")
                length = *number(c);
            else if (*key == "head")
                head = *number(c);
            else if (*key == "tail")
                tail = *number(c);
            else if (*key == "encoding")
                p.encoding = names.encoding(json_text(c));
            else if (*key == "family")
                p.family = names.family(json_text(c));
            else if (*key == "lang")
                p.lang = json_text(c);
            else if (*key == "chars")
                p.chars = static_cast<std::uint32_t>(*number(c));
            else if (*key == "text")
                p.text = json_text(c);
            else if (!skip_value(c))
                fail("answers: bad value in: " + line.substr(0, 80));
        } while (take(c, ','));
        // Done after the loop, because length, head and tail may come before or after offset.
        // Offset 1000, length 20, head 3 and tail 3 give the range 1000 to 1020 and the core 1003
        // to 1017.
        p.end = p.offset + length;
        p.core_begin = p.offset + head;
        p.core_end = p.end - tail;
        planted.push_back(std::move(p));
    }
    // Scorer walks the strings in file order and searches their ends by halving, so the ends must
    // rise along with the offsets; no planted string may lie inside another.
    std::sort(planted.begin(), planted.end(),
              [](const Planted& a, const Planted& b) { return a.offset < b.offset; });
    return planted;
}

// ---- scoring ----

struct Report {
    std::uint64_t offset = 0, end = 0;
    int encoding = -1;
    std::vector<int> also;
    // Only a view: of the reader's buffer, or of a Joined text. It must be used before either
    // changes.
    std::string_view raw;  // the text as JSON string body, or plain bytes
    bool plain = false;    // raw holds no escapes
    TextSize size;
};

// Reports whose key (bytes and text) repeats one seen shortly before. The
// window is two generations of a set: a repeat from the same bytes comes out
// near its twin, so older keys can go.
class RepeatWindow {
  public:
    // Tells whether the key is in either generation, and adds it if not. A key found in the older
    // one is not moved up.
    bool seen_or_add(std::uint64_t key) {
        key |= 1;  // 0 marks an empty slot
        if (contains(current_, key) || contains(previous_, key)) return true;
        // A generation takes 32768 keys, half its slots. The next new key makes it the previous
        // one, and the older set is emptied for reuse. So at least the last 32768 distinct keys
        // added are remembered.
        if (++filled_ > SLOTS / 2) {
            std::swap(current_, previous_);
            std::fill(current_.begin(), current_.end(), 0);
            filled_ = 1;
        }
        insert(current_, key);
        return false;
    }

  private:
    // Must be a power of two, since slots are picked with the mask SLOTS - 1.
    static constexpr std::size_t SLOTS = 1 << 16;  // fits a core's cache; repeats are near
    std::vector<std::uint64_t> current_ = std::vector<std::uint64_t>(SLOTS);
    std::vector<std::uint64_t> previous_ = std::vector<std::uint64_t>(SLOTS);
    std::size_t filled_ = 0;

    static bool contains(const std::vector<std::uint64_t>& t, std::uint64_t key) {
        // Linear probing from the key's low bits, wrapping at the end. It stops because a table is
        // at most half full, so an empty slot is always met.
        for (std::size_t i = key & (SLOTS - 1);; i = (i + 1) & (SLOTS - 1)) {
            if (t[i] == key) return true;
            if (t[i] == 0) return false;
        }
    }
    static void insert(std::vector<std::uint64_t>& t, std::uint64_t key) {
        std::size_t i = key & (SLOTS - 1);
        while (t[i] != 0) i = (i + 1) & (SLOTS - 1);
        t[i] = key;
    }
};

class Scorer {
  public:
    Scorer(Names& names, std::vector<Planted>& planted, std::uint64_t corpus_size)
        : names_(names), planted_(planted), corpus_size_(corpus_size) {
        // One 32-bit counter per corpus byte takes 1 GiB at the limit of 256 MiB. For a larger
        // corpus the vector stays empty, and print leaves out the measure of bytes covered twice.
        // The extra element takes the end mark of a report that reaches the end of the file.
        if (corpus_size <= (std::uint64_t{1} << 28)) coverage_.assign(corpus_size + 1, 0);
        ends_.reserve(planted.size());
        for (const auto& p : planted) ends_.push_back(p.end);
    }

    // One JSON object or strings line, in output order.
    void piece(const Report& r) {
        // Counts objects before joining, while score counts whole strings.
        ++objects_;
        // The key covers range and raw text but not the encoding, so the same bytes read as the
        // same text in two encodings count as a repeat.
        if (repeats_.seen_or_add(hash_bytes(r.raw, (r.offset * 0x9E3779B97F4A7C15ULL) ^ r.end)))
            ++repeated_;
        if (static_cast<std::size_t>(r.encoding) >= pending_.size())
            pending_.resize(r.encoding + 1);
        // Taken after the resize, which may move the elements. Each encoding has its own open
        // string, because objects of other encodings can come between its blocks.
        auto& open = pending_[r.encoding];
        // A string of 600 units comes as blocks of 256, 256 and 88: the first opens it, the second
        // extends it, and the third extends and closes it.
        if (open && open->end == r.offset && open->last_units == BLOCK_UNITS) {
            open->text.append(r.raw);
            open->end = r.end;
            open->size.units += r.size.units;
            open->size.chars += r.size.chars;
            open->plain = open->plain && r.plain;
            open->last_units = r.size.units;
            if (r.size.units != BLOCK_UNITS) close(r.encoding);
            return;
        }
        // The new object does not continue the open string, so that one is complete and is scored
        // first.
        if (open) close(r.encoding);
        if (r.size.units == BLOCK_UNITS) {
            // The text is copied, as raw points into a buffer that is reused before the next block
            // arrives. Shorter strings are scored at once and need no copy.
            open =
                Joined{r.offset, r.end, r.also, std::string(r.raw), r.plain, r.size, r.size.units};
            return;
        }
        score(r);
    }

    // A string whose last block was exactly full still waits for a successor. Without this call it
    // would be missing from the scores.
    void finish() {
        for (std::size_t e = 0; e < pending_.size(); ++e)
            if (pending_[e]) close(static_cast<int>(e));
    }

    void add_output_bytes(std::uint64_t n) { output_bytes_ += n; }
    void print(const std::string& label, double wall, double cpu, double scored_wall,
               bool by_encoding, bool by_language) const;

  private:
    // Has to match the block length of the finder that is scored, or its split strings are not
    // joined.
    static constexpr std::uint32_t BLOCK_UNITS = 256;
    struct Joined {
        std::uint64_t offset, end;
        std::vector<int> also;
        std::string text;
        bool plain;
        TextSize size;
        std::uint32_t last_units;
    };

    Names& names_;
    // A reference, as score marks the caller's strings in place; write_misses reads the marks
    // later.
    std::vector<Planted>& planted_;
    std::vector<std::uint64_t> ends_;
    std::uint64_t corpus_size_;
    std::vector<std::optional<Joined>> pending_;
    std::vector<std::int32_t> coverage_;  // +1 where a report begins, -1 past its end
    RepeatWindow repeats_;
    std::uint64_t objects_ = 0, strings_ = 0, repeated_ = 0, output_bytes_ = 0;
    double chars_ = 0, noise_ = 0;
    std::string decoded_;
    std::size_t hint_ = 0;

    // The first planted string that ends after offset. Reports come out nearly
    // in file order, so the search starts where the last one ended.
    std::size_t first_ending_after(std::uint64_t offset) {
        // Starts at hint_ and has three cases: the answer lies ahead, behind, or is the hint
        // itself.
        std::size_t i = std::min(hint_, ends_.size());
        if (i < ends_.size() && ends_[i] <= offset) {
            // Doubles the step until an end past offset is met, then searches only that stretch.
            // With ends 10, 20, 30, 40, 50, offset 35 and hint 0, the step grows to 4 and the
            // search among all five gives index 3. Near hits cost a few steps whatever the size of
            // the list.
            std::size_t step = 1;
            while (i + step < ends_.size() && ends_[i + step] <= offset) step *= 2;
            i = static_cast<std::size_t>(
                std::upper_bound(ends_.begin() + static_cast<std::ptrdiff_t>(i),
                                 ends_.begin() + static_cast<std::ptrdiff_t>(
                                                     std::min(i + step + 1, ends_.size())),
                                 offset) -
                ends_.begin());
        } else if (i > 0 && ends_[i - 1] > offset) {
            i = static_cast<std::size_t>(
                std::upper_bound(ends_.begin(), ends_.begin() + static_cast<std::ptrdiff_t>(i),
                                 offset) -
                ends_.begin());
        }
        hint_ = i;
        return i;
    }

    // Scores the joined string as one report.
    void close(int encoding) {
        auto& open = pending_[encoding];
        Report r;
        r.offset = open->offset;
        r.end = open->end;
        r.encoding = encoding;
        r.also = open->also;
        // A view of the open string's text, so the reset has to come after score.
        r.raw = open->text;
        r.plain = open->plain;
        r.size = open->size;
        score(r);
        open.reset();
    }

    // Plain ASCII reads the same in many encodings, so the family "ascii" accepts a report in any
    // of them. For the rest, the report's own encoding or one in also must belong to the family.
    bool in_family(const Report& r, const Planted& p) const {
        if (names_.families[p.family] == "ascii") return true;
        if (names_.family_of[r.encoding] == p.family) return true;
        for (int a : r.also)
            if (names_.family_of[a] == p.family) return true;
        return false;
    }

    static bool in_encoding(const Report& r, const Planted& p) {
        return r.encoding == p.encoding ||
               std::find(r.also.begin(), r.also.end(), p.encoding) != r.also.end();
    }

    void score(const Report& r) {
        ++strings_;
        // An empty range covers nothing, and it would divide by zero in the share below.
        if (r.end <= r.offset) return;
        const double chars = r.size.chars;
        chars_ += chars;
        if (!coverage_.empty()) {
            // Marks only the two edges, which keeps the cost the same for long and short reports;
            // print adds them up. A report on bytes 10 to 14 puts +1 at 10 and -1 at 14. The clamp
            // keeps ranges past the end of the corpus inside the vector.
            coverage_[std::min(r.offset, corpus_size_)] += 1;
            coverage_[std::min(r.end, corpus_size_)] -= 1;
        }
        double inside = 0;
        // Decoding waits until some planted core is covered, and is done once per report, however
        // many strings it covers.
        bool decoded = false;
        // Visits the planted strings that overlap the report: the first to end after its start,
        // then on until one begins at or past its end.
        for (std::size_t i = first_ending_after(r.offset);
             i < planted_.size() && planted_[i].offset < r.end; ++i) {
            Planted& p = planted_[i];
            if (r.offset <= p.core_begin && p.core_end <= r.end) {
                if (!decoded) {
                    if (r.plain)
                        decoded_.assign(r.raw);
                    else
                        decode_string(r.raw, decoded_);
                    decoded = true;
                }
                // Both texts are UTF-8 here, so a byte search finds the characters. Covering the
                // bytes is not enough: a wrong decoder covers them too, with other text.
                if (decoded_.find(p.text) != std::string::npos) {
                    p.found = true;
                    p.in_family = p.in_family || in_family(r, p);
                    p.in_encoding = p.in_encoding || in_encoding(r, p);
                    inside += p.chars;
                    continue;
                }
            }
            // A report of 40 characters on bytes 100 to 140 shares 10 bytes with a string on 130
            // to 160. That counts 40 * 10 / 40 = 10 characters as inside and leaves 30 as noise.
            const std::uint64_t shared = std::min(p.end, r.end) - std::max(p.offset, r.offset);
            inside += chars * static_cast<double>(shared) / static_cast<double>(r.end - r.offset);
        }
        // Found strings and shares can add up to more than the report holds, so inside is capped
        // and noise cannot fall below zero.
        noise_ += std::max(0.0, chars - std::min(inside, chars));
    }
};

double percent(std::uint64_t part, std::uint64_t whole) {
    // An empty group prints as 0 rather than dividing by zero.
    return whole ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0;
}

struct Tally {
    std::uint64_t planted = 0, found = 0, in_family = 0, in_encoding = 0;
    void add(const Planted& p) {
        ++planted;
        found += p.found;
        in_family += p.in_family;
        in_encoding += p.in_encoding;
    }
};

bool is_cjk(const std::string& lang) {
    // rfind with position 0 tests for a prefix, so any tag that begins with zh counts.
    return lang == "ja" || lang == "ko" || lang.rfind("zh", 0) == 0;
}

void Scorer::print(const std::string& label, double wall, double cpu, double scored_wall,
                   bool by_encoding, bool by_language) const {
    // six holds the strings of at least 6 characters, which get figures of their own beside those
    // for all.
    Tally all, six;
    std::map<std::string, Tally> per_encoding;
    std::map<std::string, std::map<std::string, Tally>> per_language;
    std::map<std::string, std::map<bool, Tally>> per_group;
    for (const auto& p : planted_) {
        all.add(p);
        if (p.chars >= 6) six.add(p);
        const std::string& enc = names_.encodings[p.encoding];
        per_encoding[enc].add(p);
        per_language[enc][p.lang].add(p);
        per_group[enc][is_cjk(p.lang)].add(p);
    }
    std::uint64_t reported = 0, twice = 0;
    std::int64_t depth = 0;
    // Rebuilds how many reports cover each byte as a running sum of the edge marks. Writing i + 1
    // < size() leaves out the extra last element and also holds for an empty vector, where size()
    // - 1 would wrap.
    for (std::size_t i = 0; i + 1 < coverage_.size(); ++i) {
        depth += coverage_[i];
        reported += depth > 0;
        twice += depth > 1;
    }
    std::printf("\n%s\n\n| measure | value |\n|---|---|\n", label.c_str());
    std::printf("| planted strings (of >= 6 characters) | %llu (%llu) |\n",
                static_cast<unsigned long long>(all.planted),
                static_cast<unsigned long long>(six.planted));
    std::printf("| recall, >= 6 characters / all | %.1f %% / %.1f %% |\n",
                percent(six.found, six.planted), percent(all.found, all.planted));
    std::printf("| recall in the planted family, >= 6 characters / all | %.1f %% / %.1f %% |\n",
                percent(six.in_family, six.planted), percent(all.in_family, all.planted));
    std::printf("| recall in the planted encoding, >= 6 characters | %.1f %% |\n",
                percent(six.in_encoding, six.planted));
    std::printf("| noise: reported characters outside planted strings | %.2f %% |\n",
                chars_ > 0 ? 100.0 * noise_ / chars_ : 0.0);
    std::printf("| reports (strings after joining blocks) | %llu (%llu) |\n",
                static_cast<unsigned long long>(objects_),
                static_cast<unsigned long long>(strings_));
    std::printf(
        "| reports per planted string | %.2f |\n",
        all.planted ? static_cast<double>(objects_) / static_cast<double>(all.planted) : 0.0);
    std::printf("| reports repeating another's bytes and text | %.1f %% |\n",
                percent(repeated_, objects_));
    if (!coverage_.empty())
        std::printf("| reported bytes covered by more than one report | %.1f %% |\n",
                    percent(twice, reported));
    std::printf("| output bytes per input byte | %.2f |\n",
                corpus_size_
                    ? static_cast<double>(output_bytes_) / static_cast<double>(corpus_size_)
                    : 0.0);
    // Negative times mean that no command was run, and their rows are left out.
    if (wall >= 0)
        std::printf("| wall time, output to /dev/null | %.2f s (%.2f s CPU) |\n", wall, cpu);
    if (scored_wall >= 0)
        std::printf("| wall time, scored through a pipe | %.2f s |\n", scored_wall);

    // Leaves before both tables, so --summary also turns off the one that --by-language asks for.
    if (!by_encoding) return;
    std::printf("\n| encoding | family | planted | recall | >= 6 characters | in family |\n");
    std::printf("|---|---|---|---|---|---|\n");
    const auto row = [](const std::string& name, const std::string& fam, const Tally& t,
                        const Tally* six_t) {
        std::printf("| %s | %s | %llu | %.1f %% | ", name.c_str(), fam.c_str(),
                    static_cast<unsigned long long>(t.planted), percent(t.found, t.planted));
        // Rows for a part of an encoding pass no such tally, and their column stays empty.
        if (six_t) std::printf("%.1f %%", percent(six_t->found, six_t->planted));
        std::printf(" | %.1f %% |\n", percent(t.in_family, t.planted));
    };
    for (const auto& [enc, t] : per_encoding) {
        Tally long_ones;
        for (const auto& p : planted_)
            if (names_.encodings[p.encoding] == enc && p.chars >= 6) long_ones.add(p);
        // This family comes from the rules, while the recall in family is judged by the one named
        // in the answers. at() is used because operator[] is not available on a const map.
        const std::string fam = names_.families[names_.family_of[names_.encoding_ids.at(enc)]];
        row(enc, fam, t, &long_ones);
        const auto& groups = per_group.at(enc);
        // The split is shown only when the encoding was planted with both CJK and other languages;
        // otherwise it would repeat the row above.
        if (groups.size() == 2) {
            row(enc + ", CJK", fam, groups.at(true), nullptr);
            row(enc + ", other", fam, groups.at(false), nullptr);
        }
    }
    if (by_language) {
        std::printf(
            "\n| encoding | language | planted | recall | in family |\n|---|---|---|---|---|\n");
        for (const auto& [enc, langs] : per_language)
            for (const auto& [lang, t] : langs)
                std::printf("| %s | %s | %llu | %.1f %% | %.1f %% |\n", enc.c_str(), lang.c_str(),
                            static_cast<unsigned long long>(t.planted), percent(t.found, t.planted),
                            percent(t.in_family, t.planted));
    }
}

// Must run after the scoring, as it goes by the found marks. Strings are written in order of
// offset.
void write_misses(const Names& names, const std::vector<Planted>& planted,
                  const std::string& path) {
    std::ofstream out(path);
    if (!out) fail("cannot write " + path);
    for (const auto& p : planted)
        if (!p.found)
            out << p.offset << '\t' << names.encodings[static_cast<std::size_t>(p.encoding)] << '\t'
                << p.lang << '\t' << p.text << '\n';
}

// ---- reading the output ----

enum class Format { json, strings };

class LineReader {
  public:
    explicit LineReader(int fd) : fd_(fd), buffer_(1 << 22) {}

    // Calls each(line) for every line; returns the bytes read.
    template <typename Each>
    std::uint64_t run(Each&& each) {
        std::size_t have = 0;
        std::uint64_t total = 0;
        for (;;) {
            // The buffer is full without a newline in it, so one line is longer than the buffer;
            // doubling makes room for the rest.
            if (have == buffer_.size()) buffer_.resize(buffer_.size() * 2);
            const ssize_t n = ::read(fd_, buffer_.data() + have, buffer_.size() - have);
            if (n < 0 && errno == EINTR) continue;
            // End of input and read errors both end the loop, and what was read until then is
            // still scored.
            if (n <= 0) break;
            total += static_cast<std::uint64_t>(n);
            have += static_cast<std::size_t>(n);
            std::size_t start = 0;
            for (;;) {
                const void* nl = std::memchr(buffer_.data() + start, '\n', have - start);
                if (!nl) break;
                const std::size_t stop = static_cast<const char*>(nl) - buffer_.data();
                // The view leaves out the newline and is valid only during the call, since the
                // bytes are moved afterwards.
                each(std::string_view(buffer_.data() + start, stop - start));
                start = stop + 1;
            }
            // Moves the unfinished line to the front, where the next read continues it. The ranges
            // may overlap, which memmove allows.
            std::memmove(buffer_.data(), buffer_.data() + start, have - start);
            have -= start;
        }
        // The last line may lack its newline.
        if (have) each(std::string_view(buffer_.data(), have));
        return total;
    }

  private:
    int fd_;
    std::vector<char> buffer_;
};

class OutputParser {
  public:
    OutputParser(Names& names, Scorer& scorer, Format format)
        : names_(names), scorer_(scorer), format_(format), ascii_(names.encoding("us-ascii")) {}

    void line(std::string_view line) {
        if (line.empty()) return;
        if (format_ == Format::strings ? strings_line(line) : json_line(line)) return;
        // Only the first three bad lines are shown, so that output in the wrong format does not
        // flood the terminal; main prints the total.
        if (++bad_ <= 3)
            std::fprintf(stderr, "velmorat-score: skipped a line: %.*s\n",
                         static_cast<int>(std::min<std::size_t>(line.size(), 120)), line.data());
    }
    std::uint64_t bad() const { return bad_; }

  private:
    Names& names_;
    Scorer& scorer_;
    Format format_;
    int ascii_;
    std::uint64_t bad_ = 0;
    // Reused for each line, so also keeps its memory. Both line readers must therefore reset what
    // they do not set.
    Report report_;

    int encoding_id(std::string_view raw) {
        // Names without escapes, the usual case, are looked up straight from the line.
        if (raw.find('\\') == std::string_view::npos) return names_.encoding(raw);
        std::string name;
        decode_string(raw, name);
        return names_.encoding(name);
    }

    // Passes a report on only after the fields have been read, so a line that fails halfway adds
    // nothing to the scores.
    bool json_line(std::string_view line) {
        Cursor c{line.data(), line.data() + line.size()};
        if (!take(c, '{')) return false;
        Report& r = report_;
        r.also.clear();
        r.encoding = -1;
        std::optional<std::uint64_t> offset, length;
        std::optional<std::string_view> text;
        if (take(c, '}')) return false;
        do {
            const auto key = raw_string(c);
            if (!key || !take(c, ':')) return false;
            if (*key == "offset") {
                offset = number(c);
            } else if (*key == "length") {
                length = number(c);
            } else if (*key == "encoding") {
                const auto v = raw_string(c);
                if (!v) return false;
                r.encoding = encoding_id(*v);
            } else if (*key == "text") {
                text = raw_string(c);
                if (!text) return false;
            } else if (*key == "also") {
                if (!take(c, '[')) return false;
                // also may be an empty list, which the loop below does not accept.
                if (!take(c, ']')) {
                    do {
                        const auto v = raw_string(c);
                        if (!v) return false;
                        std::string name;
                        decode_string(*v, name);
                        r.also.push_back(names_.encoding(name));
                    } while (take(c, ','));
                    if (!take(c, ']')) return false;
                }
            } else if (!skip_value(c)) {
                return false;
            }
        } while (take(c, ','));
        // These four are required; also is optional, and other keys are ignored.
        if (!offset || !length || !text || r.encoding < 0) return false;
        r.offset = *offset;
        r.end = r.offset + *length;
        r.raw = *text;
        // A text without a backslash is already its own UTF-8, which lets both measuring and
        // decoding take the short way.
        r.plain = r.raw.find('\\') == std::string_view::npos;
        r.size = measure_raw(r.raw, r.plain);
        scorer_.piece(r);
        return true;
    }

    bool strings_line(std::string_view line) {
        // strings pads its offsets with spaces on the left.
        std::size_t i = 0;
        while (i < line.size() && line[i] == ' ') ++i;
        std::uint64_t offset = 0;
        const std::size_t digits = i;
        while (i < line.size() && line[i] >= '0' && line[i] <= '9')
            offset = offset * 10 + static_cast<std::uint64_t>(line[i++] - '0');
        // Exactly one space belongs to the format. Further ones are part of the string, so "  120
        // ab" is " ab" at offset 120.
        if (i == digits || i >= line.size() || line[i] != ' ') return false;
        Report& r = report_;
        r.also.clear();
        r.encoding = ascii_;
        r.raw = line.substr(i + 1);
        r.plain = true;
        r.offset = offset;
        // One byte is taken as one character, so the text's length gives the end of the range as
        // well.
        r.end = offset + r.raw.size();
        r.size.units = r.size.chars = static_cast<std::uint32_t>(r.raw.size());
        scorer_.piece(r);
        return true;
    }
};

// ---- running the command ----

double seconds_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Starts the command with its standard output on out_fd and returns at once; the caller has to
// wait for it. argv must end with a null pointer, as execvp requires.
pid_t spawn(const std::vector<char*>& argv, int out_fd) {
    const pid_t pid = fork();
    if (pid < 0) fail("fork failed");
    if (pid == 0) {
        dup2(out_fd, STDOUT_FILENO);
        execvp(argv[0], argv.data());
        std::perror(argv[0]);
        // Reached only if execvp failed. _exit skips the parent's exit handlers and does not flush
        // the copied stdio buffers a second time. 127 is also what a shell returns for a command
        // it cannot find.
        _exit(127);
    }
    return pid;
}

int wait_for(pid_t pid, double* cpu) {
    int status = 0;
    rusage usage{};
    // Tries again when a signal interrupts the wait. wait4 also gives the resources this child
    // used, from which cpu adds user and system time.
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    if (cpu)
        *cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    // A command killed by a signal gives 128 plus its number, as in a shell: signal 9 gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

struct Options {
    Format format = Format::json;
    std::string label = "scored output";
    std::string families = BENCH_FAMILIES;
    bool by_language = false;
    bool summary = false;
    std::string misses;
    std::string answers, corpus;
    std::vector<char*> command;
};

Options parse_options(int argc, char** argv) {
    Options o;
    std::vector<std::string> files;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string a = argv[i];
        // The rest belongs to the command and is not read as options, even where it starts with
        // dashes.
        if (a == "--") {
            ++i;
            break;
        }
        if (a == "--format=json")
            o.format = Format::json;
        else if (a == "--format=strings")
            o.format = Format::strings;
        else if (a.rfind("--label=", 0) == 0)
            o.label = a.substr(8);
        else if (a.rfind("--families=", 0) == 0)
            o.families = a.substr(11);
        else if (a == "--by-language")
            o.by_language = true;
        else if (a == "--summary")
            o.summary = true;
        else if (a.rfind("--misses=", 0) == 0)
            o.misses = a.substr(9);
        else if (a.rfind("--", 0) == 0)
            fail("unknown option " + a);
        else
            files.push_back(a);
    }
    for (; i < argc; ++i) o.command.push_back(argv[i]);
    // Ends the list for execvp. It is there without a command too, which is why main tests for
    // more than one element.
    o.command.push_back(nullptr);
    if (files.size() != 2)
        fail(
            "usage: velmorat-score [--format=json|strings] [--label=TEXT] [--families=FILE] "
            "[--summary] [--by-language] [--misses=FILE] ANSWERS CORPUS [-- COMMAND ARG...]");
    o.answers = files[0];
    o.corpus = files[1];
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = parse_options(argc, argv);
    Names names;
    // Comes before anything that names an encoding, so that the rules are in place when families
    // are settled.
    read_families(names, o.families);
    std::vector<Planted> planted = read_answers(names, o.answers);
    struct stat st {};
    if (stat(o.corpus.c_str(), &st) != 0) fail("cannot stat " + o.corpus);
    const auto corpus_size = static_cast<std::uint64_t>(st.st_size);

    // -1 stands for not measured.
    double wall = -1, cpu = 0, scored_wall = -1;
    const bool has_command = o.command.size() > 1;
    if (has_command) {
        const int null_fd = open("/dev/null", O_WRONLY);
        const auto t0 = std::chrono::steady_clock::now();
        // The first run has no reader to wait for, so its time is the command's own, without the
        // cost of scoring.
        const int rc = wait_for(spawn(o.command, null_fd), &cpu);
        wall = seconds_since(t0);
        close(null_fd);
        if (rc != 0) std::fprintf(stderr, "velmorat-score: the command exited with %d\n", rc);
    }

    Scorer scorer(names, planted, corpus_size);
    OutputParser parser(names, scorer, o.format);
    int in_fd = STDIN_FILENO;
    pid_t child = -1;
    const auto t1 = std::chrono::steady_clock::now();
    if (has_command) {
        int fds[2];
        if (pipe(fds) != 0) fail("pipe failed");
        child = spawn(o.command, fds[1]);
        // The parent must give up its copy of the write end, or the reader would not see the end
        // of the output after the child exits.
        close(fds[1]);
        in_fd = fds[0];
    }
    LineReader reader(in_fd);
    scorer.add_output_bytes(reader.run([&](std::string_view line) { parser.line(line); }));
    // Scores the strings still open, before any figure is printed.
    scorer.finish();
    if (child > 0) {
        // Waits only after reading everything: a child blocked on a full pipe would not exit.
        wait_for(child, nullptr);
        scored_wall = seconds_since(t1);
    }
    if (parser.bad())
        std::fprintf(stderr, "velmorat-score: %llu lines could not be read\n",
                     static_cast<unsigned long long>(parser.bad()));
    scorer.print(o.label, wall, cpu, scored_wall, !o.summary, o.by_language);
    if (!o.misses.empty()) write_misses(names, planted, o.misses);
    return 0;
}

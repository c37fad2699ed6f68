// The fast engine against the plain one: for every input and command line,
// the same standard output, standard error, files and exit status, with the
// byte kernels at every level.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "test_support.h"

namespace velmorat::test {
namespace {

// Pieces of text that the various tables decode, some of them long.
std::vector<std::string> text_pieces() {
    std::string utf16le_long, utf16be_long;
    for (int i = 0; i < 600; ++i) {
        utf16le_long += std::string(1, static_cast<char>('a' + i % 26)) + '\0';
        utf16be_long += std::string(1, '\0') + static_cast<char>('A' + i % 26);
    }
    return {
        "Plain ASCII words, numbers 12345 and punctuation!",
        std::string(1000, 'A'),
        std::string("w\0i\0d\0e\0 \0s\0t\0r\0i\0n\0g\0", 22),
        utf16le_long,
        utf16be_long,
        "\xE4\xB8\xAD\xE6\x96\x87 UTF-8 \xC3\xA9t\xC3\xA9 \xD0\x9F\xD1\x80\xD0\xB8",
        "\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x83\x65\x83\x4c\x83\x58\x83\x67",  // Shift_JIS
        "\xc6\xfc\xcb\xdc\xb8\xec\xa4\xce\x8f\xa2\xaf",                      // EUC-JP
        "\x1b$B F|K\\8l\x1b(B text \x1b$)C\x0e!!!!!\"\x0f",                  // ISO 2022
        "\x81\x30\x81\x30\x81\x30\x81\x40\xd6\xd0\xce\xc4\xa4\x40",          // GB18030, Big5
        "~{<:Ky2;S{~} ~~ HZ",
        "+AOk- +AH4AfgB+- a+-b +2AA-",                           // UTF-7
        "\xa1\xe9\xb3\xdb\xe8\xef\x42\xd8\xa4",                  // ISCII
        "\xc8\x85\x93\x93\x96\x40\xe6\x96\x99\x93\x84\x15\x25",  // EBCDIC
        "\xb0\xa1\xb0\xa2\xc7\xd1\xb1\xb9\xbe\xee",              // EUC-KR
        "\xf0\xd2\xc9\xd7\xc5\xd4 \xcd\xc9\xd2",                 // KOI8-R
        std::string(300, '\0'),
    };
}

// Random bytes with text pieces spread through them, some across the
// 131072-byte read boundary.
std::string mixed_input(std::size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::string data(size, '\0');
    for (char& c : data) c = static_cast<char>(rng());
    const auto pieces = text_pieces();
    for (std::size_t at = rng() % 512; at + 1200 < size; at += 300 + rng() % 3000) {
        const std::string& p = pieces[rng() % pieces.size()];
        data.replace(at, p.size(), p);
    }
    for (std::size_t boundary = 131072; boundary + 600 < size; boundary += 131072)
        data.replace(boundary - 300, pieces[3].size(), pieces[3]);
    return data;
}

struct Outcome {
    RunResult result;
    std::vector<std::pair<std::string, std::string>> files;  // name, bytes
};

Outcome run_engine(const char* exe, const std::vector<std::string>& options,
                   const std::string& input) {
    TempDir dir;
    dir.write("input.bin", input);
    std::vector<std::string> args = options;
    args.push_back("input.bin");
    Outcome o;
    o.result = run_velmorat_exe(exe, args, dir.path());
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        const std::string name = e.path().filename().string();
        if (name != "input.bin" && name[0] != '.')
            o.files.emplace_back(name, read_file_bytes(e.path()));
    }
    std::sort(o.files.begin(), o.files.end());
    return o;
}

// The byte kernels' levels, as VELMORAT_DISPATCH names them: the fast
// engine runs at each (a level above the processor's runs as the highest it
// has), the plain one at the lowest.
const char* const LEVELS[] = {"scalar", "sse42", "avx2"};

Outcome run_at_level(const char* level, const char* exe, const std::vector<std::string>& options,
                     const std::string& input) {
    setenv("VELMORAT_DISPATCH", level, 1);
    Outcome o = run_engine(exe, options, input);
    unsetenv("VELMORAT_DISPATCH");
    return o;
}

// options: the words before the file name.
void expect_same_words(const std::vector<std::string>& options, const std::string& input) {
    std::string words;
    for (const std::string& w : options) words += w + " ";
    const Outcome reference = run_at_level("scalar", VELMORAT_REFERENCE_EXE, options, input);
    for (const char* level : LEVELS) {
        SCOPED_TRACE(words + "on " + std::to_string(input.size()) + " bytes, kernels at " + level);
        const Outcome fast = run_at_level(level, VELMORAT_EXE, options, input);
        EXPECT_EQ(fast.result.status, reference.result.status);
        EXPECT_EQ(fast.result.err, reference.result.err);
        EXPECT_EQ(fast.result.out.size(), reference.result.out.size());
        EXPECT_TRUE(fast.result.out == reference.result.out) << "standard output differs";
        ASSERT_EQ(fast.files.size(), reference.files.size());
        for (std::size_t i = 0; i < fast.files.size(); ++i) {
            EXPECT_EQ(fast.files[i].first, reference.files[i].first);
            EXPECT_TRUE(fast.files[i].second == reference.files[i].second) << fast.files[i].first;
        }
    }
}

void expect_same(const std::string& options, const std::string& input) {
    expect_same_words({options}, input);
}

TEST(Differential, AllEncodingsToStandardOutput) { expect_same("-qds0", mixed_input(300000, 1)); }

TEST(Differential, AllEncodingsToFiles) { expect_same("-qdm0", mixed_input(200000, 2)); }

TEST(Differential, ProbeModes) {
    for (unsigned seed : {3u, 4u, 5u}) {
        const std::string input = mixed_input(4096, seed);
        expect_same("-qps0", input);
        expect_same("-qpm0", input);
    }
}

TEST(Differential, EveryGroupLetter) {
    const std::string input = mixed_input(262144 + 77, 6);
    for (const char* letters :
         {"1", "2", "7", "8", "A", "C", "E", "H", "I", "J", "K", "M", "U", "W", "Z", "UZ", "78W"})
        expect_same(std::string("-qds") + letters, input);
    expect_same("-qdmJKZ", input);
}

TEST(Differential, OffsetsUtf8AndJsonLines) {
    const std::string input = mixed_input(150000, 7);
    for (const char* options : {"-qdso0", "-qdsou0", "-qdj0", "-qpj0", "-qdmou0"})
        expect_same(options, input);
}

TEST(Differential, ShortestRunOtherThanFour) {
    // Across the first batch of the fast engine; with every encoding and
    // strings of one character the output is some 2000 bytes per input byte.
    const std::string input = mixed_input(70000, 8);
    expect_same_words({"-qds0", "--min-length=1"}, input);
    for (const char* options : {"-qdmZ", "-qdjJKU", "-qdsouIW"})
        expect_same_words({options, "--min-length=1"}, input);
    for (const char* options : {"-qdsou0", "-qdmou0", "-qdj0", "-qpj0"})
        expect_same_words({"--min-length=9", options}, input);
    // as long as the run buffer: only strings that fill it, and what follows them
    expect_same_words({"-qds0", "--min-length=256"}, input);
    expect_same_words({"-qdm0", "--min-length=256"}, input);
}

TEST(Differential, CraftedShapes) {
    const auto pieces = text_pieces();
    std::string all;
    for (const auto& p : pieces) all += p;
    // long runs, runs at the very end, runs right across every read boundary
    for (const std::string& input :
         {all, std::string(131072 * 2, 'x'), std::string(131072 - 3, '\0') + all,
          std::string(70000, 'y') + std::string(70000, '\n') + all + std::string(600, 'z'),
          std::string()})
        expect_same("-qds0", input);
}

// Runs of printable ASCII of every length around the block size, ended by a
// byte that no page reads (a line feed) or by one that some pages read as a
// letter, and runs that end and begin right at the fast engine's batch ends.
TEST(Differential, AsciiRunsOfEveryLength) {
    std::string input;
    const std::size_t lengths[] = {1, 3, 4, 15, 16, 17, 40, 255, 256, 257, 511, 512, 513, 700};
    for (std::size_t k = 0; input.size() < 200000; ++k) {
        const std::size_t length = lengths[k % std::size(lengths)] + k / 97;
        for (std::size_t c = 0; c < length; ++c) input += static_cast<char>(' ' + (k + c) % 95);
        input += k % 3 == 0 ? "\xE9" : k % 3 == 1 ? "\n" : "\n\xE9\xE9";
    }
    // a run up to a batch end, and one from the next batch's start (the
    // scan's position counts a lead-in before the file)
    for (std::size_t end : {65536u - 64, 131072u - 64})
        input.replace(end - 300, 600, std::string(300, 'a') + "\n" + std::string(299, 'b'));
    input.replace(196608 - 64 - 20, 40, std::string(40, 'c'));
    expect_same("-qds0", input);
    for (const char* min_length : {"--min-length=1", "--min-length=17", "--min-length=256"})
        expect_same_words({"-qds0", min_length}, input);
    for (const char* options : {"-qdsou2", "-qdjW", "-qdm2"}) expect_same(options, input);
}

// The fast engine's way of spreading the scan over threads, for the runs in
// its scope: "0" lanes alone, a number byte ranges of that size.
class RangesSetTo {
  public:
    explicit RangesSetTo(const char* value) { setenv("VELMORAT_RANGES", value, 1); }
    ~RangesSetTo() { unsetenv("VELMORAT_RANGES"); }
};

TEST(Differential, ByteRangesOnAndOff) {
    const std::string input = mixed_input(262144 + 77, 9);
    const std::string long_runs = std::string(70000, 'y') + mixed_input(20000, 10) +
                                  std::string(131072, '\0') + std::string(5000, 'z');
    // ranges that begin inside runs and multi-byte characters everywhere, with
    // warm-ups too short to establish some of them; ranges that stop early,
    // having made their share of the output held back
    for (const char* ranges : {"0", "4099", "65536", "777", "16384:60000"}) {
        SCOPED_TRACE(std::string("VELMORAT_RANGES=") + ranges);
        RangesSetTo set(ranges);
        for (const char* options : {"-qds8", "-qdsW", "-qdjJKZ", "-qdmou7", "-qdsouU"})
            expect_same(options, input);
        expect_same_words({"-qds0", "--min-length=1"}, mixed_input(20000, 11));
        expect_same_words({"-qdm0", "--min-length=9"}, mixed_input(70000, 12));
        expect_same("-qdsW", long_runs);
    }
}

}  // namespace
}  // namespace velmorat::test

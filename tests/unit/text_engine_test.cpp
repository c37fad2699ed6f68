// The text mode in-process: the text engine over real text in many
// encodings, through the JSON sink.
#include "text/text_engine.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <thread>

#include "engine/json_sink.h"
#include "engine/stepped_records.h"
#include "engine/stream_position.h"
#include "test_support.h"

namespace velmorat::text {
namespace {

platform::WriteStatus append_to_string(void* context, const void* data, std::size_t size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
    return platform::WriteStatus::ok;
}

std::vector<int> all_records() {
    std::array<bool, SLOT_COUNT> selected{};
    selected.fill(true);
    return stepped_records(selected);
}

// The output of the text mode over `input` as JSON Lines, fed in pieces of
// `piece`, on `threads` threads.
std::string text_output(const std::string& input, const TextOptions& options,
                        const std::vector<int>& records, std::size_t piece, unsigned threads) {
    std::string out;
    {
        OutputBuffer buffer(append_to_string, &out);
        JsonSink json(buffer);
        json.list_also(true);  // (the tests look at who reads a string alike)
        TextEngine engine(records, options, json, threads);
        const std::uint8_t lead_in[LEAD_IN] = {};
        engine.scan(lead_in, LEAD_IN, 0);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(input.data());
        for (std::size_t at = 0; at < input.size(); at += piece)
            engine.scan(bytes + at, std::min(piece, input.size() - at), LEAD_IN + at);
        engine.finish();
        buffer.flush();
    }
    return out;
}

// The JSON lines of the text mode over `input`, fed in pieces of `piece`.
std::vector<nlohmann::json> scan_text(const std::string& input, const TextOptions& options,
                                      const std::vector<int>& records = all_records(),
                                      std::size_t piece = 1 << 17) {
    const std::string out = text_output(input, options, records, piece, 4);
    std::vector<nlohmann::json> lines;
    std::size_t at = 0;
    while (at < out.size()) {
        const std::size_t end = out.find('\n', at);
        lines.push_back(nlohmann::json::parse(out.substr(at, end - at)));
        at = end + 1;
    }
    return lines;
}

// Bytes that look like nothing: a fixed pseudo-random sequence.
std::string random_bytes(std::size_t n, std::uint32_t seed) {
    std::string out(n, '\0');
    for (char& c : out) {
        seed = seed * 1664525u + 1013904223u;
        c = static_cast<char>(seed >> 24);
    }
    return out;
}

// Text as programs hold it, ended by zero bytes, in random bytes.
std::string planted(const std::string& text, std::uint32_t seed) {
    const std::string zeros(4, '\0');
    return random_bytes(296, seed) + zeros + text + zeros + random_bytes(296, seed + 1);
}

std::u16string text_of(const nlohmann::json& line) {
    const std::string utf8 = line["text"];
    return test::decode_text(UTF8, utf8);
}

bool reads_as(const nlohmann::json& line, const std::string& encoding) {
    if (line["encoding"] == encoding) return true;
    for (const auto& other : line["also"])
        if (other == encoding) return true;
    return false;
}

// The string that holds `text` whole (read as `encoding`, when given), or
// null.
const nlohmann::json* string_holding(const std::vector<nlohmann::json>& lines,
                                     const std::string& text, const std::string& encoding = "") {
    for (const auto& line : lines)
        if (std::string(line["text"]).find(text) != std::string::npos &&
            (encoding.empty() || reads_as(line, encoding)))
            return &line;
    return nullptr;
}

// No two strings of --best share a byte.
void expect_ranges_apart(const std::vector<nlohmann::json>& lines) {
    std::uint64_t end = 0;
    for (const auto& line : lines) {
        const std::uint64_t offset = line["offset"], length = line["length"];
        EXPECT_GE(offset, end) << line;
        end = offset + length;
    }
}

struct Planted {
    const char* label;
    const char* encoding;  // the short name it should be found under
    const char* text;      // UTF-8
    const char* hex;       // its bytes in that encoding
};

TEST(TextEngine, KeepsRealSentencesInManyScripts) {
    const char* const sentences[] = {
        "Please insert the disk and press any key to continue.",
        "Grüße aus Köln, wir sehen uns nächste Woche.",
        "Zażółć gęślą jaźń, powiedział pan Wojciech.",
        "Съешь же ещё этих мягких французских булок, да выпей чаю.",
        "Δεν ήταν δυνατό το άνοιγμα του αρχείου.",
        "لا يمكن فتح الملف المطلوب.",
        "לא ניתן לפתוח את הקובץ המבוקש.",
        "नमस्ते दुनिया, आप कैसे हैं?",
        "无法打开文件，请检查路径是否正确。",
        "日本語の文章を正しく読み取れるかどうか試します。",
        "파일을 열 수 없습니다. 경로를 확인하십시오.",
        "Բարև ձեզ, ինչպե՞ս եք այսօր։",
        "ფაილის გახსნა ვერ მოხერხდა.",
    };
    std::uint32_t seed = 1;
    for (const char* sentence : sentences) {
        SCOPED_TRACE(sentence);
        const auto lines = scan_text(planted(sentence, seed++), TextOptions{});
        const nlohmann::json* found = string_holding(lines, sentence, "utf-8");
        ASSERT_NE(found, nullptr);
        EXPECT_EQ((*found)["offset"], 300);
    }
}

TEST(TextEngine, DropsWhatRandomBytesDecodeTo) {
    // The selected encodings read random bytes as about 200 characters a
    // byte; below one in 400 is kept, and below one in 20 bytes with best.
    const std::string noise = random_bytes(1 << 16, 7);
    for (const bool best : {false, true}) {
        SCOPED_TRACE(best ? "best" : "text");
        const auto lines = scan_text(noise, TextOptions{best, 6});
        std::size_t chars = 0;
        for (const auto& line : lines) chars += text_of(line).size();
        EXPECT_LT(chars, noise.size() / (best ? 20 : 2));
    }
}

TEST(TextEngine, BestPicksTheRightEncodingOfShortRealTexts) {
    // Strings as programs hold them, ended by zero bytes, in random bytes.
    const std::string zeros(4, '\0');
    const Planted cases[] = {
        {"Shift_JIS", "shift_jis", "ファイルを開けませんでした。もう一度お試しください。",
         "837483408343838b82f08a4a82af82dc82b982f182c582b582bd814282e082a488ea937882a88e8e82b582ad8"
         "2be82b382a28142"},
        {"GBK", "gb2312", "无法打开文件，请检查路径是否正确。",
         "cedeb7a8b4f2bfaacec4bcfea3acc7ebbcecb2e9c2b7beb6cac7b7f1d5fdc8b7a1a3"},
        {"Big5", "big5", "無法開啟檔案，請檢查路徑是否正確。",
         "b54caa6bb67db1d2c0c9aed7a141bdd0c0cbac64b8f4ae7cac4fa75fa5bfbd54a143"},
        {"EUC-KR", "ks_c_5601-1987", "파일을 열 수 없습니다. 경로를 확인하십시오.",
         "c6c4c0cfc0bb20bfad20bcf620bef8bdc0b4cfb4d92e20b0e6b7ceb8a620c8aec0cec7cfbdcabdc3bfc02e"},
        {"windows-1251", "windows-1251", "Не удалось открыть файл, проверьте путь.",
         "cde520f3e4e0ebeef1fc20eef2eaf0fbf2fc20f4e0e9eb2c20eff0eee2e5f0fcf2e520eff3f2fc2e"},
        {"ISO-8859-7", "iso-8859-7", "Δεν ήταν δυνατό το άνοιγμα του αρχείου.",
         "c4e5ed20def4e1ed20e4f5ede1f4fc20f4ef20dcedefe9e3ece120f4eff520e1f1f7e5dfeff52e"},
        // (IBM01144, the Italian EBCDIC page, reads é as ] and à as {.)
        {"IBM500", "IBM500",
         "Enregistrer le contenu du fichier indiqué, peut être actif à un instant donné.",
         "c59599858789a2a399859940938540839695a38595a44084a44086898388898599408995848998a4516b40978"
         "5a4a34052a39985408183a38986404440a495408995a2a38195a34084969595514b"},
        // (The national 7-bit pages read | as a letter: "Cö".)
        {"ASCII with a bar", "us-ascii", "in URIs, so \"C:\" becomes \"C|\".",
         "696e20555249732c20736f2022433a22206265636f6d65732022437c222e"},
        // (Johab reads the bytes of this one word as seven common hanja.)
        {"windows-1253, one word", "windows-1253", "σκαρφιζόμασταν",
         "f3eae1f1f6e9e6fcece1f3f4e1ed"},
        // (and x-Chinese_CNS the bytes of this one as five.)
        {"windows-1253, another word", "windows-1253", "συνθέσουμε", "f3f5ede8ddf3eff5ece5"},
        // (Pages that read one letter apart: the word they differ in tells.)
        {"iso-8859-15, a letter apart", "iso-8859-15", "ung für eing", "756e672066fc722065696e67"},
        {"ibm857, a letter apart", "ibm857", "içinde PUBLIC", "6987696e6465205055424c4943"},
        {"IBM037", "IBM037", "Please insert the disk and press any key.",
         "d7938581a285408995a28599a340a38885408489a2924081958440979985a2a2408195a8409285a84b"},
        {"UTF-16LE Chinese", "utf-16le", "无法打开文件，请检查路径是否正确。",
         "e065d56c5362005f8765f64e0cfff78bc068e567ef8d845f2f662654636b6e780230"},
        {"ISO-2022-JP", "iso-2022-jp", "ファイルを開けませんでした。もう一度お試しください。",
         "1b2442255525212524256b2472332b2431245e243b247324472437243f212324622426306c4559242a3b6e243"
         "7242f24402435242421231b2842"},
    };
    std::uint32_t seed = 100;
    for (const Planted& c : cases) {
        SCOPED_TRACE(c.label);
        const auto lines = scan_text(random_bytes(300, seed) + zeros + test::hex_bytes(c.hex) +
                                         zeros + random_bytes(300, seed + 1),
                                     TextOptions{true});
        seed += 2;
        const nlohmann::json* found = string_holding(lines, c.text);
        ASSERT_NE(found, nullptr);
        EXPECT_TRUE(reads_as(*found, c.encoding)) << *found;
        expect_ranges_apart(lines);
    }
}

TEST(TextEngine, StatefulDecodersKeepTheirShiftsAcrossCharacters) {
    // ISO-2022-JP switching between ASCII and JIS X 0208 inside one sentence,
    // HZ between ASCII and GB 2312.
    const Planted cases[] = {
        {"ISO-2022-JP", "iso-2022-jp", "Windowsの設定を変更してください",
         "57696e646f77731b2442244e405f446a24724a51393924372446242f2440243524241b2842"},
        {"HZ", "hz-gb-2312", "打开文件 config 失败了",
         "7e7b34723f2a4e443c7e7e7d20636f6e666967207e7b4a27305c414b7e7d"},
        {"ISO-2022-KR", "iso-2022-kr", "파일을 열 수 없습니다",
         "1b2429430e4644404f403b0f200e3f2d0f200e3c760f200e3e783d40344f34590f"},
    };
    std::uint32_t seed = 200;
    for (const Planted& c : cases) {
        SCOPED_TRACE(c.label);
        for (const bool best : {false, true}) {
            const auto lines =
                scan_text(planted(test::hex_bytes(c.hex), seed++), TextOptions{best});
            const nlohmann::json* found = string_holding(lines, c.text);
            ASSERT_NE(found, nullptr);
            EXPECT_TRUE(reads_as(*found, c.encoding)) << *found;
        }
    }
}

// Three strings of one table in IBM037: "Les fichiers indiqués sont copiés à
// la fin.", "Écrit par Giuseppe Scrivano." (which reads as well in IBM01143
// on its own) and "Voir aussi la page où elle est décrite.".
struct Strings {
    std::string before, string, after;
};

const Strings& french_in_ibm037() {
    static const Strings strings{
        test::hex_bytes("d385a24086898388898599a2408995848998a451a240a29695a3408396978951a24044"
                        "409381408689954b"),
        test::hex_bytes("71839989a34097819940c789a4a28597978540e2839989a58195964b"),
        test::hex_bytes("e59689994081a4a2a28940938140978187854096dd40859393854085a2a3408451839989"
                        "a3854b")};
    return strings;
}

// A string that reads as well in another page on its own reads as the strings
// of its table do; strings far apart say nothing of each other.
TEST(TextEngine, BestReadsAStringAsTheStringsBesideIt) {
    const auto& [before, string, after] = french_in_ibm037();
    const std::string zeros(4, '\0'), apart(300, '\0');
    const auto alone = scan_text(apart + string + apart, TextOptions{true});
    const nlohmann::json* found = string_holding(alone, "crit par Giuseppe Scrivano.");
    ASSERT_NE(found, nullptr);
    EXPECT_FALSE(reads_as(*found, "IBM037")) << *found;  // (IBM01143 reads É as a backslash)
    for (const auto& [label, input] :
         {std::pair{"between", zeros + before + zeros + string + zeros + after + zeros},
          std::pair{"after", zeros + before + zeros + string + zeros},
          std::pair{"before", zeros + string + zeros + after + zeros}}) {
        SCOPED_TRACE(label);
        // (Fed whole and a few bytes at a time: what follows a string is
        // waited for across reads.)
        for (const std::size_t piece : {std::size_t{1} << 17, std::size_t{5}}) {
            const auto lines = scan_text(input, TextOptions{true}, all_records(), piece);
            found = string_holding(lines, "Écrit par Giuseppe Scrivano.");
            ASSERT_NE(found, nullptr);
            EXPECT_TRUE(reads_as(*found, "IBM037")) << *found;
            expect_ranges_apart(lines);
        }
    }
    const auto far = scan_text(before + apart + string + apart + after, TextOptions{true});
    found = string_holding(far, "crit par Giuseppe Scrivano.");
    ASSERT_NE(found, nullptr);
    EXPECT_FALSE(reads_as(*found, "IBM037")) << *found;
}

// Where pages read the strings beside a string alike, their language tells:
// "fær jede verarbeitete Datei" (Icelandic EBCDIC) fits the letter pairs as
// well on its own, but not among German strings.
TEST(TextEngine, BestReadsAStringInTheLanguageOfTheStringsBesideIt) {
    const std::string before = test::hex_bytes(  // "Die Datei wurde nicht gefunden." in IBM273
        "c4898540c481a3858940a6a49984854095898388a340878586a4958485954b");
    const std::string string = test::hex_bytes(  // "für jede verarbeitete Datei"
        "86d099409185848540a585998199828589a385a38540c481a38589");
    const std::string after = test::hex_bytes(  // "Bitte versuchen Sie es erneut."
        "c289a3a38540a58599a2a48388859540e289854085a24085999585a4a34b");
    const std::string zeros(4, '\0'), apart(300, '\0');
    const auto alone = scan_text(apart + string + apart, TextOptions{true});
    const nlohmann::json* found = string_holding(alone, "jede verarbeitete Datei");
    ASSERT_NE(found, nullptr);
    EXPECT_NE((*found)["text"], "für jede verarbeitete Datei") << *found;
    const auto lines =
        scan_text(zeros + before + zeros + string + zeros + after + zeros, TextOptions{true});
    found = string_holding(lines, "jede verarbeitete Datei");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ((*found)["text"], "für jede verarbeitete Datei") << *found;
    EXPECT_TRUE(reads_as(*found, "IBM273")) << *found;
    expect_ranges_apart(lines);
}

// Strings that read as well in other pages on their own, beside strings of
// their own page or of another.
TEST(TextEngine, BestReadsAStringBesideOthersAsItShould) {
    const struct {
        const char* label;
        std::vector<const char*> hex;  // zero bytes between them
        const char* text;              // a piece of the string's text, then the whole
        const char* whole;
        const char* encoding;
    } cases[] = {
        // The ASCII part of a string is read alike by nearly every page, the
        // pages of the strings beside it among them: that is no reason to cut
        // the string at its first letter beyond ASCII.
        {"beside strings of another page",
         {// "กรุณาตรวจสอบการตั้งค่าของระบบอีกครั้ง"
          "a1c3d8b3d2b5c3c7a8cacdbaa1d2c3b5d1e9a7a4e8d2a2cda7c3d0babacdd5a1a4c3d1e9a7",
          // "Par défaut, utiliser l'algorithme CRC 32 bits."
          "506172206482666175742c207574696c69736572206c27616c676f726974686d6520435243203332"
          "20626974732e",
          "a1c3d8b3d2b5c3c7a8cacdbaa1d2c3b5d1e9a7a4e8d2a2cda7c3d0babacdd5a1a4c3d1e9a7"},
         "utiliser l'algorithme",
         "Par défaut, utiliser l'algorithme CRC 32 bits.",
         "IBM437"},
        // A reading nearly as good as the best of the string just after speaks
        // for its encoding too: "hakkýnda" (windows-1252) scores a little more
        // than "hakkında" (windows-1254), but must not pull "olmamýþtýr" with it.
        {"before a string read nearly as well in two pages",
         {// "önemli olmamıştır ve bu kavram yeni"
          "f66e656d6c69206f6c6d616dfdfe74fd72207665206275206b617672616d2079656e69",
          "68616b6bfd6e6461"},  // "hakkında"
         "ve bu kavram yeni",
         "önemli olmamıştır ve bu kavram yeni",
         "windows-1254"},
    };
    const std::string zeros(4, '\0');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::string input = zeros;
        for (const char* hex : c.hex) input += test::hex_bytes(hex) + zeros;
        const auto lines = scan_text(input, TextOptions{true});
        const nlohmann::json* found = string_holding(lines, c.text);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ((*found)["text"], c.whole) << *found;
        EXPECT_TRUE(reads_as(*found, c.encoding)) << *found;
        expect_ranges_apart(lines);
    }
}

// UTF-16LE Japanese read as UTF-16BE a byte off is kana again, and a
// terminator reads as an ideographic space: one long, poorer reading across
// the strings. Each string is its own.
TEST(TextEngine, BestKeepsStringsApartThatAReadingAByteOffRunsAcross) {
    const std::string strings[] = {
        test::hex_bytes(  // "オープンするファイルディスクリプタの上限を num にする。"
            "aa30fc30d730f33059308b30d530a130a430eb30c730a330b930af30ea30d730bf306e300a4e50969230"
            "20006e0075006d0020006b3059308b300230"),
        test::hex_bytes(  // "IPv6 アドレスをインタフェースから削除する。"
            "49005000760036002000a230c930ec30b9309230a430f330bf30d530a730fc30b9304b3089304a526496"
            "59308b300230"),
        test::hex_bytes(  // "そのリクエストが正当なものかどうかをチェックする。"
            "5d306e30ea30af30a830b930c8304c30636b535f6a3082306e304b30693046304b309230c130a730c330"
            "af3059308b300230"),
    };
    const std::string zeros(2, '\0'), apart(300, '\0');
    const auto lines = scan_text(
        apart + strings[0] + zeros + strings[1] + zeros + strings[2] + apart, TextOptions{true});
    for (const char* text : {"オープンするファイルディスクリプタの上限を num にする。",
                             "IPv6 アドレスをインタフェースから削除する。",
                             "そのリクエストが正当なものかどうかをチェックする。"}) {
        SCOPED_TRACE(text);
        const nlohmann::json* found = string_holding(lines, text);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ((*found)["text"], text) << *found;
        EXPECT_TRUE(reads_as(*found, "utf-16le")) << *found;
    }
    expect_ranges_apart(lines);
}

// A string too short to be told from misread bytes on its own is text beside
// a string that reads well in its encoding, as entries of one table are.
TEST(TextEngine, BestKeepsAShortStringBesideAStringOfItsEncoding) {
    const std::string weak = test::hex_bytes("b3ec27ff");  // "ім'я"
    const std::string cyrillic = test::hex_bytes(  // "Не удалось открыть файл, проверьте путь."
        "cde520f3e4e0ebeef1fc20eef2eaf0fbf2fc20f4e0e9eb2c20eff0eee2e5f0fcf2e520eff3f2fc2e");
    const std::string greek = test::hex_bytes(  // "Δεν ήταν δυνατό το άνοιγμα του αρχείου."
        "c4e5ed20def4e1ed20e4f5ede1f4fc20f4ef20dcedefe9e3ece120f4eff520e1f1f7e5dfeff52e");
    const std::string zeros(4, '\0'), apart(300, '\0');
    const struct {
        const char* label;
        std::string input;
        bool kept;
    } cases[] = {
        {"alone", apart + weak + apart, false},
        {"after a string of its encoding", zeros + cyrillic + zeros + weak + zeros, true},
        {"before one", zeros + weak + zeros + cyrillic + zeros, true},
        {"far from one", zeros + cyrillic + apart + weak + zeros, false},
        {"beside a string of another encoding", zeros + greek + zeros + weak + zeros, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto lines = scan_text(c.input, TextOptions{true});
        const nlohmann::json* found = string_holding(lines, "ім'я");
        EXPECT_EQ(found != nullptr, c.kept);
        if (found) {
            EXPECT_TRUE(reads_as(*found, "windows-1251")) << *found;
        }
        expect_ranges_apart(lines);
    }
    // The text mode without --best keeps only what reads well on its own.
    EXPECT_EQ(string_holding(scan_text(zeros + cyrillic + zeros + weak + zeros, TextOptions{false}),
                             "ім'я"),
              nullptr);
    // Random bytes seldom read as UTF-16 letters, or as UTF-8 beyond ASCII:
    // there it needs no neighbour.
    for (const auto& [encoding, hex] :
         {std::pair{"utf-16le", "56043c0427004f04"}, std::pair{"utf-8", "d196d0bc27d18f"}}) {
        SCOPED_TRACE(encoding);
        const auto lines = scan_text(apart + test::hex_bytes(hex) + apart, TextOptions{true});
        const nlohmann::json* found = string_holding(lines, "ім'я");
        ASSERT_NE(found, nullptr);
        EXPECT_TRUE(reads_as(*found, encoding)) << *found;
    }
}

TEST(TextEngine, BestMergesIdenticalDecodingsOfTheSameBytes) {
    const std::string zeros(16, '\0');
    const auto lines = scan_text(zeros + "Hello from plain ASCII" + zeros, TextOptions{true},
                                 {WINDOWS_1252, UTF8, IBM437, WINDOWS_1251});
    const nlohmann::json* found = string_holding(lines, "Hello from plain ASCII");
    ASSERT_NE(found, nullptr);
    // Named after the encoding most files are in, the others listed in slot order.
    EXPECT_EQ((*found)["encoding"], "utf-8");
    EXPECT_EQ((*found)["also"],
              nlohmann::json::parse(R"(["IBM437","windows-1251","windows-1252"])"));
    EXPECT_EQ((*found)["offset"], 16);
    EXPECT_EQ((*found)["length"], 22);
}

TEST(TextEngine, LongStringsCrossReadAndBatchBoundariesWhole) {
    // A long string across the engine's batch boundary, fed in pieces that
    // split characters, in UTF-8 and UTF-16LE.
    std::string words;
    while (words.size() < 6000)
        words += "Съешь же ещё этих мягких французских булок, да выпей чаю. ";
    words.pop_back();
    const std::u16string units = test::decode_text(UTF8, words);
    std::string utf16;
    for (char16_t u : units) {
        utf16 += static_cast<char>(u & 0xFF);
        utf16 += static_cast<char>(u >> 8);
    }
    for (const std::string* text : {&words, &utf16}) {
        const std::string zeros(16, '\0');
        const std::string input =
            random_bytes((1 << 18) - 3000, 400) + zeros + *text + zeros + random_bytes(500, 401);
        for (const bool best : {false, true}) {
            const auto lines = scan_text(input, TextOptions{best}, all_records(), 4093);
            bool whole = false;
            for (const auto& line : lines) whole = whole || text_of(line) == units;
            EXPECT_TRUE(whole) << (text == &words ? "utf-8" : "utf-16le") << (best ? " best" : "");
        }
    }
}

// The decoders run in tasks of sibling pages, each task a slice at a time:
// on more threads than cores, over several batches, the output is that of one
// thread, every time.
TEST(TextEngine, ManyThreadsWriteWhatOneWrites) {
    std::string input;
    for (std::uint32_t seed = 0; input.size() < 3 * TextEngine::BATCH; ++seed) {
        input += random_bytes(5000, seed);
        input += "Grüße aus Köln, the quick brown fox. ";
        input += "\xC8\x85\x93\x93\x96 \xA6\x96\x99\x93\x84";  // EBCDIC "Hello world"
        input += "\xef\xf0\xe8\xe2\xe5\xf2 \xec\xe8\xf0";      // windows-1251 "привет мир"
    }
    const unsigned many = 3 * std::max(2u, std::thread::hardware_concurrency());
    for (const bool best : {false, true}) {
        SCOPED_TRACE(best ? "best" : "text");
        const std::string one = text_output(input, TextOptions{best}, all_records(), 1 << 17, 1);
        for (int round = 0; round < 3; ++round)
            EXPECT_EQ(text_output(input, TextOptions{best}, all_records(), 40000, many), one);
    }
}

// --best decides what a batch leaves in groups on many threads: strings that
// lean on the strings beside them read so there too, and the output is that of
// one thread.
TEST(TextEngine, BestOnManyThreadsReadsStringsAsTheStringsBesideThem) {
    const auto& [before, string, after] = french_in_ibm037();
    const std::string zeros(4, '\0');
    std::string input;
    for (std::uint32_t seed = 0; input.size() < 3 * TextEngine::BATCH; ++seed)
        input += random_bytes(700, seed) + zeros + before + zeros + string + zeros + after + zeros;
    const std::string one = text_output(input, TextOptions{true}, all_records(), 1 << 17, 1);
    std::size_t read_so = 0;
    for (std::size_t at = one.find("Écrit par"); at != std::string::npos;
         at = one.find("Écrit par", at + 1))
        ++read_so;
    EXPECT_GT(read_so, 3 * TextEngine::BATCH / 1000);
    const unsigned many = 3 * std::max(2u, std::thread::hardware_concurrency());
    for (int round = 0; round < 3; ++round)
        EXPECT_EQ(text_output(input, TextOptions{true}, all_records(), 40000, many), one);
}

// --best takes the pieces that many decoders read alike as one: a string
// table of ASCII among strings of single pages decides as each decoder's
// pieces on their own do. (Short ASCII entries are weak, kept where the
// strings beside vouch for their pages; ASCII strings are named after the
// pages of the strings beside them; where a control character ends an entry,
// the runs of the pages that read it go on, and their pieces of the entry
// come later, in another batch where the run crosses its end.)
TEST(TextEngine, BestDecidesOnePieceOfManyReadersAsTheirOwnPieces) {
    const std::string zeros(2, '\0');
    const char* const table[] = {"ls",   "-a",     "--all",  "README.md",    "Usage: ls [FILE]...",
                                 "sort", "%s: %s", "x86_64", "no such file", "GLIBC_2.34"};
    const std::string cyrillic =  // windows-1251
        "\xd1\xfa\xe5\xf8\xfc \xe6\xe5 \xe5\xf9\xb8 \xfd\xf2\xe8\xf5 \xec\xff\xe3\xea\xe8\xf5";
    const std::string greek =  // windows-1253
        "\xc4\xe5\xed \xde\xf4\xe1\xed \xe4\xf5\xed\xe1\xf4\xfc \xf4\xef "
        "\xdc\xed\xef\xe9\xe3\xec\xe1";
    const auto entries = [&](const std::string& end) {
        std::string out;
        for (const char* entry : table) out += end + entry;
        return out;
    };
    std::string input;
    for (std::uint32_t seed = 0; input.size() < 3 * TextEngine::BATCH; ++seed) {
        // The entries ended by control characters across every batch end.
        const std::size_t batch_end =
            (input.size() + LEAD_IN) / TextEngine::BATCH * TextEngine::BATCH + TextEngine::BATCH -
            LEAD_IN;
        if (batch_end - input.size() < 1000) {
            input += random_bytes(batch_end - input.size() - 40, seed) + entries("\x01") + zeros;
            continue;
        }
        input += random_bytes(200 + seed * 37 % 400, seed) + entries(zeros) + entries("\x1b");
        // A weak entry between strings of two pages vouches for those only.
        input += zeros + cyrillic + zeros + "x86_64" + zeros + greek + zeros + "Hello, " +
                 (seed % 3 == 0 ? "world" : "wide world") + zeros;
        input += "Grüße aus Köln" + zeros + "\xC8\x85\x93\x93\x96" + zeros;
    }
    TextOptions each{true};
    each.one_piece_per_reading = false;
    const unsigned many = 3 * std::max(2u, std::thread::hardware_concurrency());
    for (const unsigned threads : {1u, many}) {
        const std::string own = text_output(input, each, all_records(), 1 << 17, threads);
        EXPECT_NE(own.find("\"also\":[\"IBM437\""), std::string::npos);
        // (Not EXPECT_EQ: the outputs are a megabyte.)
        EXPECT_TRUE(text_output(input, TextOptions{true}, all_records(), 1 << 17, threads) == own)
            << threads << " threads";
    }
}

}  // namespace
}  // namespace velmorat::text

// The judge of the text mode: real sentences in many scripts are kept whole,
// decodings of random bytes are dropped, junk at the edges is trimmed,
// breaking characters and changes of writing system split a run, and the
// right decoding of a sentence's bytes scores above the wrong ones.
#include "text/judge.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tables/catalogue.h"
#include "test_support.h"
#include "text/char_info.h"
#include "text/letter_model.h"
#include "text/plausibility.h"

namespace velmorat::text {
namespace {

using test::DecodedChar;

// Expects well-formed UTF-8, as the u8 literals of the tests are: the lead byte alone says how
// many bytes are read, and continuation bytes are masked without a check. Private use characters,
// non-characters and U+0000 come through like other code points, since the split cases need them.
std::u32string from_utf8(std::u8string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte alone gives the length: 0x41 stands by itself, 0xC3 starts two bytes, 0xE4
        // three and 0xF0 four.
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // The mask strips the length marker from the lead byte: 0x3F shifted right by n - 1 leaves
        // five bits for two bytes, four for three and three for four. For C3 A9 that gives 3, and
        // the loop below makes 3 << 6 | 0x29, which is U+00E9.
        char32_t cp = n == 1 ? c : c & (0x3F >> (n - 1));
        for (int k = 1; k < n; ++k) cp = cp << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out += cp;
        i += static_cast<std::size_t>(n);
    }
    return out;
}

// The way back from from_utf8, so that pieces can be compared and printed as bytes. It refuses
// nothing: a U+0000 becomes a zero byte within the string, and the branches look at the size of
// the number alone.
std::string to_utf8(std::u32string_view s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // The shift binds tighter than the or, so this is 0xC0 | (c >> 6). U+00E9 gives 0xC0 |
            // 3 = C3, then 0x80 | 0x29 = A9.
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // Four bits go into the lead byte and six into each of the two after it: U+4E2D gives
            // E4, B8, AD.
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            // Three bits go into the lead byte, then three times six: U+1F600 gives F0, 9F, 98,
            // 80.
            out += static_cast<char>(0xF0 | c >> 18);
            out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The kept pieces as UTF-8 texts, for readable failures.
std::vector<std::string> kept_texts(std::u32string_view run, std::size_t min_length = 4) {
    std::vector<std::string> out;
    for (const JudgedPiece& p : judge_run(run, min_length)) {
        // A piece is a half-open range of characters in the run, not of bytes, so it has to be cut
        // from the UTF-32 text before it is turned into UTF-8.
        out.push_back(to_utf8(run.substr(p.begin, p.end - p.begin)));
    }
    return out;
}

// Looks a decoder up by the part of its record name before the first comma, and the first match
// wins. The search is linear over the whole catalogue, which is cheap enough for the few lookups
// of a test.
int record_named(std::u16string_view short_name) {
    for (int r = 0; r < RECORD_COUNT; ++r) {
        const std::u16string_view name = record_name(r);
        // A name without a comma is compared whole: find then returns npos, and substr takes that
        // as the rest of the string.
        if (name.substr(0, name.find(u',')) == short_name) return r;
    }
    // A fatal assertion cannot be used in a function that returns a value, so the failure is
    // recorded here and the caller goes on with record 0. The test is marked as failed by then,
    // whatever the later checks say.
    ADD_FAILURE() << "no record " << test::narrow(std::u16string(short_name));
    return 0;
}

// Widens the name one char at a time, which is right for ASCII names like those in the tables
// below and would garble anything else.
int record_named(const char* short_name) {
    const std::string s(short_name);
    return record_named(std::u16string(s.begin(), s.end()));
}

// The runs a decoder makes of some bytes: characters whose bytes follow each
// other without a gap, with the bytes each character took.
struct DecodedRun {
    // Runs parallel to bytes: bytes[i] is the number of input bytes that chars[i] was read from.
    // runs_of appends to both at once, and text_weight relies on the shared index.
    std::u32string chars;
    std::vector<std::uint32_t> bytes;
};

// Expects decode_all to give the characters in the order of the input, since each one is compared
// just with the end of the one before it.
std::vector<DecodedRun> runs_of(int record, const std::string& input) {
    std::vector<DecodedRun> runs;
    // The start value decides nothing, because the check for an empty list opens the first run.
    std::uint64_t next = ~std::uint64_t{0};
    for (const DecodedChar& c : test::decode_all(record, input)) {
        // position is the last byte of a character and depth the number of its bytes. With
        // position 5 and depth 2 the character took bytes 4 and 5, so first is 4, and the next
        // character must start at 6 to stay in the run.
        const std::uint64_t first = c.position + 1 - c.depth;
        // An overlap opens a new run just as a gap does, since anything but an exact fit differs
        // from next.
        if (runs.empty() || first != next) runs.emplace_back();
        runs.back().chars += static_cast<char32_t>(c.code_point);
        runs.back().bytes.push_back(c.depth);
        next = c.position + 1;
    }
    return runs;
}

// How much of the input reads as text: the scores of the kept pieces, each
// weighted by the bytes it covers, over all bytes. Comparable across
// decoders of the same bytes, as an arbiter compares them.
double text_weight(int record, const std::string& input, std::size_t min_length) {
    double weight = 0;
    for (const DecodedRun& run : runs_of(record, input)) {
        for (const JudgedPiece& p : judge_run(run.chars, min_length)) {
            // Counted in bytes and not in characters, because decoders differ in how many bytes a
            // character takes. By characters, a two-byte reading of a text would weigh half as
            // much as a one-byte reading of the same bytes.
            std::uint32_t bytes = 0;
            for (std::size_t i = p.begin; i < p.end; ++i) bytes += run.bytes[i];
            weight += p.score * bytes;
        }
    }
    // Bytes outside the kept pieces add nothing but still count here, so trimming lowers the
    // result. A piece over 40 of 50 bytes with a score of 0.9 gives 0.72. The input must not be
    // empty, or this divides by zero.
    return weight / static_cast<double>(input.size());
}

// script is just a label for the failure trace; nothing is chosen by it, so it may also name a
// special case such as "two lines".
struct Sentence {
    const char* script;
    const char8_t* text;
};

// Whole means from the first character to the last, so an opening "¿", a closing full stop, a line
// break with a tab and Latin words beside kana must all stay inside one piece. The text goes
// straight to judge_run, without a decoder, so a failure here points at the judge.
TEST(Judge, KeepsRealSentencesWholeInManyScripts) {
    const Sentence sentences[] = {
        {"English", u8"Please insert the disk and press any key to continue."},
        {"German", u8"Grüße aus Köln, wir sehen uns nächste Woche."},
        {"German compound", u8"Der Rückschrägstrich"},
        {"French", u8"Impossible d'ouvrir le fichier « config.txt » ?"},
        {"Spanish", u8"¿Dónde está la biblioteca? ¡Muchas gracias!"},
        {"Polish", u8"Zażółć gęślą jaźń, powiedział pan Wojciech."},
        {"Czech", u8"Příliš žluťoučký kůň úpěl ďábelské ódy."},
        {"Vietnamese", u8"Tiếng Việt là ngôn ngữ chính thức của Việt Nam."},
        {"Russian", u8"Съешь же ещё этих мягких французских булок, да выпей чаю."},
        {"Ukrainian", u8"Жовтий пес з'їв м'ясо, а потім ліг спати."},
        {"Greek", u8"Δεν ήταν δυνατό το άνοιγμα του αρχείου."},
        {"Arabic", u8"لا يمكن فتح الملف المطلوب."},
        {"Hebrew", u8"לא ניתן לפתוח את הקובץ המבוקש."},
        {"Hindi", u8"नमस्ते दुनिया, आप कैसे हैं?"},
        {"Thai", u8"ไม่สามารถเปิดไฟล์ได้ กรุณาลองใหม่อีกครั้ง"},
        {"Chinese", u8"无法打开文件，请检查路径是否正确。"},
        {"Chinese (traditional)", u8"無法開啟檔案，請檢查路徑是否正確。"},
        {"Japanese", u8"日本語の文章を正しく読み取れるかどうか試します。"},
        {"Japanese with Latin", u8"Windowsの設定を変更してください"},
        {"Korean", u8"파일을 열 수 없습니다. 경로를 확인하십시오."},
        {"Armenian", u8"Բարև ձեզ, ինչպե՞ս եք այսօր։"},
        {"Georgian", u8"ფაილის გახსნა ვერ მოხერხდა."},
        {"two lines", u8"First line of text\r\n\tand a second one."},
    };
    for (const Sentence& s : sentences) {
        SCOPED_TRACE(s.script);
        const std::u32string run = from_utf8(s.text);
        const std::vector<JudgedPiece> pieces = judge_run(run, 4);
        // Has to be fatal, since the lines below read pieces[0]. The message prints the pieces,
        // which shows where a sentence was split.
        ASSERT_EQ(pieces.size(), 1u) << ::testing::PrintToString(kept_texts(run));
        EXPECT_EQ(pieces[0].begin, 0u);
        EXPECT_EQ(pieces[0].end, run.size()) << kept_texts(run)[0];
        // Pangrams fit their language's letter pairs worse than most text.
        EXPECT_GE(pieces[0].score, 0.7);
        // text_weight can be read as a share of the input just because a score does not go above
        // 1.
        EXPECT_LE(pieces[0].score, 1.0);
    }
}

// The decoders range over single-byte pages, multi-byte East Asian encodings, UTF-8 and two
// records that are not code pages, since each turns noise into another mix of characters.
TEST(Judge, DropsDecodingsOfRandomBytes) {
    const char* const decoders[] = {
        "windows-1252", "windows-1251", "windows-1253", "windows-1255",   "windows-1256",
        "windows-874",  "koi8-r",       "IBM437",       "cp866",          "IBM037",
        "shift_jis",    "gb2312",       "big5",         "ks_c_5601-1987", "euc-kr",
        "utf-8",        "ULE51",        "ULE49",
    };
    // A fixed seed with std::mt19937, whose sequence the standard lays down, gives the same bytes
    // on every platform, so a failure can be repeated.
    std::mt19937 random(16);
    std::string input(1 << 16, '\0');
    for (char& c : input) c = static_cast<char>(random() & 0xFF);
    for (const char* name : decoders) {
        SCOPED_TRACE(name);
        // Counted over all runs of one decoder and started afresh for the next, so that a decoder
        // that keeps too much is not hidden by the others.
        std::size_t decoded = 0, kept = 0;
        for (const DecodedRun& run : runs_of(record_named(name), input)) {
            decoded += run.chars.size();
            // The minimum is 6 here and not 4 as in most tests: very short stretches of noise can
            // look like a word by chance.
            for (const JudgedPiece& p : judge_run(run.chars, 6)) kept += p.end - p.begin;
        }
        // Without this a decoder that yields next to nothing would pass the check below without
        // having been tested.
        EXPECT_GT(decoded, 1000u);
        // The limit is half a percent: of 60000 decoded characters at most 300 may be kept. It is
        // a share and not zero, because chance does spell a word now and then.
        EXPECT_LE(static_cast<double>(kept), 0.005 * static_cast<double>(decoded))
            << kept << " of " << decoded << " characters kept";
    }
}

TEST(Judge, TheScoreOfAKeptPieceIsFoundWithLessWorkAlike) {
    // kept_plausibility stops early where a piece cannot be kept: on readings
    // of random bytes by pages of many scripts, and on real text with misread
    // bytes round it, every stretch it is asked about must score as
    // plausibility says where that keeps it, and below the keep score else.
    const char* const decoders[] = {"windows-1252", "windows-1250", "windows-1251", "windows-1253",
                                    "windows-1256", "windows-874",  "koi8-r",       "IBM437",
                                    "shift_jis",    "gb2312",       "big5",         "euc-kr",
                                    "windows-1258", "utf-8",        "ULE51"};
    // The same generator makes the bytes, picks the prefixes and sets the strides below. The run
    // is repeatable, but another text or decoder in the lists shifts all later draws and with them
    // the stretches that are tested.
    std::mt19937 random(18);
    // Much shorter than the input of the test above, because many overlapping stretches of each
    // run are scored twice.
    std::string input(1 << 13, '\0');
    for (char& c : input) c = static_cast<char>(random() & 0xFF);
    std::vector<std::u32string> runs;
    for (const char* name : decoders)
        for (const DecodedRun& run : runs_of(record_named(name), input)) runs.push_back(run.chars);
    for (const std::u8string_view text :
         {u8"Grüße aus Köln, wir sehen uns nächste Woche.", u8"Не удалось открыть файл.",
          u8"無法開啟檔案，請檢查路徑。", u8"ファイルを開くWindowsの設定",
          u8"파일을 열 수 없습니다.", u8"Tiếng Việt là ngôn ngữ", u8"ไม่สามารถเปิดไฟล์ได้",
          u8"--size=N ld.so a/b %-8.3f"}) {
        const std::u32string words = from_utf8(text);
        runs.push_back(words);
        // Here the words touch misread characters on both sides, so stretches that start or end in
        // the junk are scored as well as those inside the words.
        runs.push_back(U"\u00E9\u00C6x" + words + U"\u00B2\u0416");
        // Puts up to 12 characters of a run drawn from those gathered so far before the words.
        // substr takes what there is of a shorter run, and the list cannot be empty, as words has
        // just been added.
        runs.push_back(runs[random() % runs.size()].substr(0, 12) + words);
    }
    std::size_t kept = 0, dropped = 0;
    // One LetterRoom serves all calls of both functions, so the test also requires that what one
    // call leaves in it does not change the result of the next.
    LetterRoom letters;
    // The early stop depends on the floor it is given, so both thresholds are tried. The strides
    // go on drawing from the generator, so the second floor sees other stretches than the first.
    for (const double floor : {KEEP_SCORE, WEAK_SCORE}) {
        SCOPED_TRACE(floor);
        for (const std::u32string& run : runs) {
            // Has one entry for each character of the run, in the same order, so that &run[b] and
            // &info[b] below describe the same stretch.
            std::vector<CharInfo> info;
            for (char32_t c : run) info.push_back(char_info(c));
            // Random strides of 1 to 3 for the start and 1 to 4 for the end sample the stretches,
            // since trying all of them would cost far more. Stretches are at most 48 characters
            // long.
            for (std::size_t b = 0; b < run.size(); b += 1 + random() % 3) {
                for (std::size_t e = b + 1; e <= run.size() && e - b <= 48; e += 1 + random() % 4) {
                    // Both start from the same value, which is meant for no language: if just one
                    // of the two functions sets its result, the comparison below fails.
                    int language = -2, kept_language = -2;
                    const double score = plausibility(&run[b], &info[b], e - b, letters, &language);
                    const double fast =
                        kept_plausibility(&run[b], &info[b], e - b, letters, &kept_language, floor);
                    if (score >= floor) {
                        ++kept;
                        // Compared exactly and not with a tolerance: a score that is kept must
                        // come out bit for bit the same, so a shortcut may not reorder the
                        // floating-point sums behind it.
                        ASSERT_EQ(fast, score) << to_utf8(run.substr(b, e - b));
                        ASSERT_EQ(kept_language, language) << to_utf8(run.substr(b, e - b));
                    } else {
                        ++dropped;
                        // Below the floor the two values may differ, and the language is not
                        // compared, because a call that stops early need not have worked out
                        // either.
                        ASSERT_LT(fast, floor) << to_utf8(run.substr(b, e - b));
                    }
                }
            }
        }
    }
    // These two counts show that both branches above were really taken. If changed inputs left one
    // of them nearly unused, the test would otherwise still pass.
    EXPECT_GT(kept, 100u);
    EXPECT_GT(dropped, 1000u);
}

struct TrimCase {
    const char* what;
    const char8_t* run;
    // The pieces in the order of the run; an empty list means that nothing may be kept. These are
    // ordinary literals compared with the output of to_utf8, so the compiler's ordinary literal
    // encoding has to be UTF-8.
    std::vector<std::string> kept;
};

TEST(Judge, TrimsJunkAtTheEdgesAndSplitsWhereTextStops) {
    // A \x escape takes in all hex digits that follow it. The \x01 below ends where it should
    // because "P" is not one; a new case with a letter from A to F there needs its literal split
    // in two.
    const TrimCase cases[] = {
        {"symbol glued before", u8"Œ@Hello world, good morning", {"Hello world, good morning"}},
        {"misread byte before a capital",
         u8"èHello, world! How are you?",
         {"Hello, world! How are you?"}},
        {"junk after the full stop", u8"Die Datei fehlt.¤§Œ", {"Die Datei fehlt."}},
        {"brackets and quotes stay", u8"#(Press “OK” to continue)", {"(Press “OK” to continue)"}},
        {"spaces and symbols around", u8"  ~~ Saving the document ~~  ", {"Saving the document"}},
        {"rare hanzi at the edges",
         u8"丂无法打开文件，请检查路径是否正确。丄",
         {"无法打开文件，请检查路径是否正确。"}},
        {"a control splits",
         u8"Cannot open file\x01Permission denied",
         {"Cannot open file", "Permission denied"}},
        {"a C1 control splits",
         u8"Cannot open file\u0085Permission denied",
         {"Cannot open file", "Permission denied"}},
        {"private use splits",
         u8"Cannot open file\uE000Permission denied",
         {"Cannot open file", "Permission denied"}},
        {"unassigned splits",
         u8"Cannot open file\U000E0080Permission denied",
         {"Cannot open file", "Permission denied"}},
        {"a non-character splits",
         u8"Cannot open file\uFFFFPermission denied",
         {"Cannot open file", "Permission denied"}},
        {"the replacement character splits",
         u8"Cannot open file\uFFFDPermission denied",
         {"Cannot open file", "Permission denied"}},
        {"another script splits",
         u8"Не удалось открыть файл שלום עולם, מה שלומך",
         {"Не удалось открыть файл", "שלום עולם, מה שלומך"}},
        {"kana and Hangul split",
         u8"ファイルを開けません파일을 열 수 없습니다",
         {"ファイルを開けません", "파일을 열 수 없습니다"}},
        {"English words in Russian text",
         u8"Откройте файл README и прочтите его",
         {"Откройте файл README и прочтите его"}},
        {"misread words dropped",
         u8"GrьЯe aus Kцln, wir sehen uns nächste Woche",
         {"wir sehen uns nächste Woche"}},
        // strings as programs hold them, bounded by terminators
        {"options with their signs", u8"-r, --runlevel", {"-r, --runlevel"}},
        {"a value after the equals sign", u8"-d, --directory=MAPPE", {"-d, --directory=MAPPE"}},
        {"a setting", u8"size=bytes", {"size=bytes"}},
        {"a name in angle brackets", u8"<locale.h>", {"<locale.h>"}},
        {"a language's name", u8"C++ の関数名を可読にする。", {"C++ の関数名を可読にする。"}},
        {"a control key", u8"(^J hariç) eklenebilir.", {"(^J hariç) eklenebilir."}},
        {"a translated value of an option", u8"-n, --bytes=SỐ", {"-n, --bytes=SỐ"}},
        {"a translated value of three letters", u8"-m, --mode=MÓD", {"-m, --mode=MÓD"}},
        {"code that opens a block", u8"struct loop_info {", {"struct loop_info {"}},
        {"a bracket and a dash first", u8"[-T] KILDE MÅL", {"[-T] KILDE MÅL"}},
        {"a bullet first",
         u8"• copiar argumentos e o número de chamadas",
         {"• copiar argumentos e o número de chamadas"}},
        {"an acronym without vowels", u8"NPTL and signals", {"NPTL and signals"}},
        {"quotation marks turned the German way",
         u8"»öffentlichen« Datensätze, Vorgabe ist »0«.",
         {"»öffentlichen« Datensätze, Vorgabe ist »0«."}},
        {"quotation marks turned the Hungarian way",
         u8"„Mégse” gombra kattintva a módosítás elvész",
         {"„Mégse” gombra kattintva a módosítás elvész"}},
        {"an acute accent for an apostrophe",
         u8"inleiding voor gebruiker commando´s",
         {"inleiding voor gebruiker commando´s"}},
        {"a table's rules",
         u8"│ Suma de comprobación del encabezado │ Siempre se rellena │",
         {"│ Suma de comprobación del encabezado │ Siempre se rellena │"}},
        {"a table's row with empty cells first",
         u8"│ │ pool │ low, blocks │ enough entropy │",
         {"│ │ pool │ low, blocks │ enough entropy │"}},
        {"a table's rule after a bracket",
         u8"(for connection-oriented sockets) │",
         {"(for connection-oriented sockets) │"}},
        {"a table's row of numbers and names",
         u8"│0 │ poweroff.target │",
         {"│0 │ poweroff.target │"}},
        {"quoted as programs long have",
         u8"修饰符 `v' 可以使 ar 列出 它追加的 所有文件.",
         {"修饰符 `v' 可以使 ar 列出 它追加的 所有文件."}},
        {"a Latin word after Japanese punctuation",
         u8"追加することによって、IP",
         {"追加することによって、IP"}},
        {"a Latin word before Chinese punctuation",
         u8"Tcl，它将接着进入调试器命令模式。",
         {"Tcl，它将接着进入调试器命令模式。"}},
        {"French quotation marks first, with their spaces",
         u8"(« default ») pour cet intervalle",
         {"(« default ») pour cet intervalle"}},
        {"an option in brackets set apart by spaces",
         u8"[ --other-savacct-file archivo ]",
         {"[ --other-savacct-file archivo ]"}},
        {"kana after a number", u8"1000 である。", {"1000 である。"}},
        {"a unit against a few Han", u8"KB的内存。", {"KB的内存。"}},
        {"a word of one Han before a Latin word", u8"是NIST和我的", {"是NIST和我的"}},
        {"two letters of mixed case against a few Han", u8"深確dw内存", {}},
        {"identifiers in CamelCase", u8"RegOpenKeyExW", {"RegOpenKeyExW"}},
        {"a quoted sign last", u8"la operarea recursivă pe „/”", {"la operarea recursivă pe „/”"}},
        {"a bracketed sign and a stop",
         u8"Quello predefinito è il cancelletto (#).",
         {"Quello predefinito è il cancelletto (#)."}},
        {"a quoted sign first",
         u8"»/« nicht besonders behandeln",
         {"»/« nicht besonders behandeln"}},
        {"a quote and a bracket first, the quote closed",
         u8"'(coreutils) ls invocation'",
         {"'(coreutils) ls invocation'"}},
        {"a quoted sign with spaces first",
         u8"« / » de manière spéciale",
         {"« / » de manière spéciale"}},
        {"Latin words in Chinese, against its punctuation",
         u8"抓取下面一行（和 NEXT）一样。",
         {"抓取下面一行（和 NEXT）一样。"}},
        {"Latin words in Japanese",
         u8"termcap データベースは、環境変数 TERM の値で引かれる。",
         {"termcap データベースは、環境変数 TERM の値で引かれる。"}},
        {"only junk", u8"§¤¦¨ª«¬®¯°±²³´µ¶·¸¹º»¼½¾", {}},
        {"only digits", u8"0123456789 42", {}},
        // numbers count among ASCII letters, not among others
        {"a standard's number", u8"ISO 8859-8", {"ISO 8859-8"}},
        {"a digit in a program's name", u8"md5sum [ПАРАМЕТР]...", {"md5sum [ПАРАМЕТР]..."}},
        {"a version", u8"Linux 2.6.39", {"Linux 2.6.39"}},
        {"a row of a table of codes", u8"252 170 AA", {"252 170 AA"}},
        {"digits among misread Cyrillic", u8"7*Чга78ХЯ", {}},
        {"digits among misread Greek", u8"ΥΑ0;Β)1ύλ", {}},
    };
    for (const TrimCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The whole list is compared, so a piece too many, a missing one, a wrong order or one
        // character too much at an edge fails. kept_texts uses its default minimum of 4.
        EXPECT_EQ(kept_texts(from_utf8(c.run)), c.kept);
    }
}

// The minimum is inclusive: the five letters of "Hello" are kept with 5 and dropped with 6.
TEST(Judge, DropsPiecesShorterThanTheMinimum) {
    const std::u32string run = from_utf8(u8"Hello");
    EXPECT_EQ(judge_run(run, 6).size(), 0u);
    ASSERT_EQ(judge_run(run, 5).size(), 1u);
    const JudgedPiece kept = judge_run(run, 5)[0];
    // Score and language are taken from the piece itself, so what this really checks is the range,
    // from 0 to 5.
    EXPECT_EQ(kept, (JudgedPiece{0, 5, kept.score, kept.language}));
    // Even with the lowest minimum an empty run gives no piece.
    EXPECT_TRUE(judge_run(U"", 1).empty());
}

TEST(Judge, KeepsTheShortestPiecesThatHaveLettersEnough) {
    // Two Han or Hangul weigh as four letters: enough for a piece of its own;
    // two letters of an alphabet are not.
    LetterRoom letters;
    // The expected result is not written down per text but worked out from plausibility, so the
    // test holds judge_run to the same threshold when a run is as short as two characters.
    for (const std::u8string_view text :
         {u8"中文", u8"한국", u8"日本語", u8"ab", u8"abc", u8"Hola"}) {
        const std::u32string run = from_utf8(text);
        std::vector<CharInfo> info;
        for (char32_t c : run) info.push_back(char_info(c));
        const bool plausible =
            plausibility(run.data(), info.data(), run.size(), letters) >= KEEP_SCORE;
        // The minimum is 2, so that no text in the list is dropped for its length alone and the
        // score decides.
        EXPECT_EQ(judge_run(run, 2).size(), plausible ? 1u : 0u)
            << to_utf8(run) << " scores "
            << plausibility(run.data(), info.data(), run.size(), letters);
    }
}

TEST(Judge, AStretchJudgedBeforeIsJudgedAgainAsItsNeighboursSay) {
    // The same characters after a terminator and after a misread byte (which
    // cuts the word before), before either, and as a run of their own, judged
    // one after the other in one thread; each must come out as it does alone.
    const std::u32string words = U"ab Hello world, here again cd";
    // Built by count, because a string made from the literal U"\0" would end at its first zero and
    // be empty.
    const std::u32string nul(1, U'\0');
    // The order matters: the checks below compare runs 0 and 1, which differ in the character
    // before the words, and 2 and 3, which differ in the one after. Run 4 is the bare words. New
    // runs belong at the end.
    const std::vector<std::u32string> runs = {
        nul + words,
        U"\uFFFD" + words,
        words + nul,
        words + U"\uFFFD",
        words,
        nul + words + nul,
        U"x\uFFFD" + words + U"\uFFFDy",
    };
    // Each result comes from a thread of its own, so anything judge_run keeps per thread starts
    // out empty there. The thread is joined before the loop goes on, which keeps the captured r
    // valid and means that no two threads run at once.
    std::vector<std::vector<JudgedPiece>> alone(runs.size());
    for (std::size_t r = 0; r < runs.size(); ++r)
        std::thread([&] { alone[r] = judge_run(runs[r], 4); }).join();
    // If the neighbours made no difference, a result wrongly carried over from one run to another
    // could not be told from a right one, and the loop below would prove nothing.
    ASSERT_NE(alone[0], alone[1]);  // the neighbours matter
    ASSERT_NE(alone[2], alone[3]);
    // The second round judges the early runs again after all the others, so run 0 is also tested
    // right after run 6.
    for (int round = 0; round < 2; ++round)
        for (std::size_t r = 0; r < runs.size(); ++r)
            EXPECT_EQ(judge_run(runs[r], 4), alone[r]) << "run " << r << ", round " << round;
    // The words have 29 characters, so no piece can reach 40. The same run was judged with a
    // minimum of 4 just before, and a result reused without regard to the minimum would show up
    // here.
    EXPECT_TRUE(judge_run(runs[4], 40).empty());  // nor is the minimum forgotten
}

// Bytes of a sentence in one encoding (hex), read by its own decoder and by
// another one that reads those bytes as text too.
struct Reading {
    const char8_t* sentence;
    // right and wrong are short names as record_named looks them up, up to the comma in the
    // record's name.
    const char* right;
    const char* wrong;
    const char* bytes;
    // Cases that leave it out ask for 0.1. With 0.0 the wrong reading must still score strictly
    // lower, which suits short texts or pages that differ in a single letter.
    double margin = 0.1;  // how much lower the wrong reading scores at least
};

TEST(Judge, RightDecodingScoresAboveWrongOnes) {
    const Reading readings[] = {
        {u8"Не удалось открыть файл: доступ запрещён.", "windows-1251", "windows-1252",
         "CDE520F3E4E0EBEEF1FC20EEF2EAF0FBF2FC20F4E0E9EB3A20E4EEF1F2F3EF20E7E0EFF0E5F9B8ED2E"},
        {u8"Не удалось открыть файл: доступ запрещён.", "koi8-r", "windows-1251",
         "EEC520D5C4C1CCCFD3D820CFD4CBD2D9D4D820C6C1CACC3A20C4CFD3D4D5D020DAC1D0D2C5DDA3CE2E"},
        {u8"Grüße aus Köln, wir sehen uns nächste Woche.", "windows-1252", "windows-1251",
         "4772FCDF6520617573204BF66C6E2C2077697220736568656E20756E73206EE4636873746520576F636865"
         "2E"},
        {u8"Grüße aus Köln, wir sehen uns nächste Woche.", "utf-8", "windows-1252",
         "4772C3BCC39F6520617573204BC3B66C6E2C2077697220736568656E20756E73206EC3A463687374652057"
         "6F6368652E"},
        {u8"Съешь же ещё этих мягких французских булок.", "utf-8", "windows-1252",
         "D0A1D18AD0B5D188D18C20D0B6D0B520D0B5D189D19120D18DD182D0B8D18520D0BCD18FD0B3D0BAD0B8D1"
         "8520D184D180D0B0D0BDD186D183D0B7D181D0BAD0B8D18520D0B1D183D0BBD0BED0BA2E"},
        {u8"ファイルを開くことができませんでした。", "shift_jis", "gb2312",
         "837483408343838B82F08A4A82AD82B182C682AA82C582AB82DC82B982F182C582B582BD8142"},
        {u8"無法開啟檔案，請檢查路徑是否正確。", "big5", "gb2312",
         "B54CAA6BB67DB1D2C0C9AED7A141BDD0C0CBAC64B8F4AE7CAC4FA75FA5BFBD54A143"},
        {u8"无法打开文件，请检查路径是否正确。", "gb2312", "big5",
         "CEDEB7A8B4F2BFAACEC4BCFEA3ACC7EBBCECB2E9C2B7BEB6CAC7B7F1D5FDC8B7A1A3"},
        {u8"파일을 열 수 없습니다. 경로를 확인하십시오.", "ks_c_5601-1987", "gb2312",
         "C6C4C0CFC0BB20BFAD20BCF620BEF8BDC0B4CFB4D92E20B0E6B7CEB8A620C8AEC0CEC7CFBDCABDC3BFC02E"},
        {u8"Δεν ήταν δυνατό το άνοιγμα του αρχείου.", "iso-8859-7", "windows-1251",
         "C4E5ED20DEF4E1ED20E4F5EDE1F4FC20F4EF20DCEDEFE9E3ECE120F4EFF520E1F1F7E5DFEFF52E"},
        {u8"ไม่สามารถเปิดไฟล์ได้ กรุณาลองใหม่อีกครั้ง", "windows-874", "windows-1252",
         "E4C1E8CAD2C1D2C3B6E0BBD4B4E4BFC5ECE4B4E920A1C3D8B3D2C5CDA7E3CBC1E8CDD5A1A4C3D1E9A7"},
        // windows-1258 writes Vietnamese tones as combining marks, which
        // windows-1252 reads as letters ("thêÒ mõÒ tâòp").
        {u8"Không th\u00EA\u0309 m\u01A1\u0309 t\u00E2\u0323p tin: quy\u00EA\u0300n truy "
         u8"c\u00E2\u0323p bi\u0323 t\u01B0\u0300 ch\u00F4\u0301i.",
         "windows-1258", "windows-1252",
         "4B68F46E67207468EAD2206DF5D22074E2F2702074696E3A20717579EACC6E20747275792063E2F270206269"
         "F22074FDCC206368F4EC692E"},
        {u8"Kh\u00F4ng tr\u0103\u0301ng.", "windows-1258", "windows-1252",
         "4B68F46E67207472E3EC6E672E", 0.0},
        // (IBM277, the Danish page, has a hash where the German one has Ä.)
        {u8"EINHÄNGEOPTIONEN", "IBM273", "IBM277", "C5C9D5C84AD5C7C5D6D7E3C9D6D5C5D5", 0.0},
        // Capitals that spell the language's words are a heading, not another
        // page's lowercase read with its cases the other way round.
        {u8"du [ПАРАМЕТР]... [ФАЙЛ]...", "windows-1251", "koi8-r",
         "6475205BCFC0D0C0CCC5D2D05D2E2E2E205BD4C0C9CB5D2E2E2E", 0.02},
        // GB 2312 reads the long vowel marks as brackets: "サ〖バ〖による".
        {u8"サーバーによる fork が失敗した。", "EUC-JP", "gb2312",
         "A5B5A1BCA5D0A1BCA4CBA4E8A4EB20666F726B20A4ACBCBAC7D4A4B7A4BFA1A3"},
        // A sign text sets apart, against a digit of another script.
        {u8"Copyright © 2022 Free Software Foundation, Inc.", "IBM037", "IBM-Thai",
         "C39697A899898788A340B440F2F0F2F240C699858540E29686A3A681998540C696A4958481A38996956B40C9"
         "95834B"},
        // Against a capital that stands for no word.
        {u8"Copyright © 2022 Free Software Foundation, Inc.", "iso-8859-1", "iso-8859-3",
         "436F7079726967687420A92032303232204672656520536F66747761726520466F756E646174696F6E2C20"
         "496E632E",
         0.02},
        // Turkish capitals with the dotted I, against the Icelandic Ý.
        {u8"GERİ BİLDİRİM İÇİN BAĞLANTI", "iso-8859-9", "windows-1252",
         "474552DD2042DD4C44DD52DD4D20DDC7DD4E204241D04C414E5449"},
        // Long Latin texts that other pages read differently in one letter:
        // a letter the language does not write, a sign for an apostrophe, a
        // compound longer than English words run.
        {u8"Per impostazione predefinita, una linea di output è generata per ciascun file.",
         "windows-1252", "windows-1250",
         "50657220696D706F7374617A696F6E6520707265646566696E6974612C20756E61206C696E6561206469206F"
         "757470757420E82067656E657261746120706572206369617363756E2066696C652E"},
        {u8"Per impostazione predefinita, una linea di output è generata per ciascun file.",
         "windows-1252", "ibm850",
         "50657220696D706F7374617A696F6E6520707265646566696E6974612C20756E61206C696E6561206469206F"
         "757470757420E82067656E657261746120706572206369617363756E2066696C652E"},
        {u8"In het geval van een grafische login, krijg je een scherm met menu´s of knoppen.",
         "windows-1252", "x-mac-ce",
         "496E2068657420676576616C2076616E2065656E20677261666973636865206C6F67696E2C206B72696A6720"
         "6A652065656E2073636865726D206D6574206D656E75B473206F66206B6E6F7070656E2E",
         0.05},
        {u8"Näppäimistösovellustilassa NumLock-näppäin ei vaikuta NumLock-lipun tilaan.",
         "windows-1252", "ibm850",
         "4EE47070E4696D697374F6736F76656C6C757374696C61737361204E756D4C6F636B2D6EE47070E4696E2065"
         "69207661696B757461204E756D4C6F636B2D6C6970756E2074696C61616E2E"},
    };
    for (const Reading& r : readings) {
        SCOPED_TRACE(std::string(r.right) + " read as " + r.wrong);
        std::string bytes;
        // Takes two hex digits at a time, so "CDE5" becomes the bytes CD and E5. Checking both
        // characters stops the loop at the terminator before anything is read past it.
        for (const char* h = r.bytes; h[0] && h[1]; h += 2) {
            bytes += static_cast<char>(std::stoi(std::string(h, 2), nullptr, 16));
        }
        const int right = record_named(r.right);
        // The runs are joined, as this check is about the characters alone; whether the decoder
        // left gaps does not matter to it.
        std::u32string decoded;
        for (const DecodedRun& run : runs_of(right, bytes)) decoded += run.chars;
        // Makes sure that the hex and the sentence belong together before any score is compared.
        // Code points are compared without normalising, which is why the windows-1258 sentences
        // are written with combining marks, as that page yields them.
        ASSERT_EQ(decoded, from_utf8(r.sentence));
        const double right_weight = text_weight(right, bytes, 4);
        const double wrong_weight = text_weight(record_named(r.wrong), bytes, 4);
        // An absolute floor besides the comparison, so that two poor scores cannot pass. Since
        // uncovered bytes count as zero, losing a fifth of the input would already put this out of
        // reach.
        EXPECT_GE(right_weight, 0.85);
        // With a right weight of 0.95 and the default margin, the wrong reading has to stay below
        // 0.85.
        EXPECT_LT(wrong_weight, right_weight - r.margin);
    }
}

// Gives a very low number where letter_fit has no answer, so a text that is expected to fit better
// fails its comparison instead of reading an empty optional.
double typicality_of(const char8_t* text) {
    const std::u32string chars = from_utf8(text);
    LetterRoom letters;
    const std::optional<LetterFit> fit = letter_fit(chars.data(), chars.size(), letters);
    return fit ? fit->typicality : -1e9;
}

// A text and the same text with a misread word in it.
struct Misreading {
    // The two texts of a case differ in one word and share the rest, so a difference in typicality
    // comes from that word.
    const char8_t* read;
    const char8_t* misread;
};

TEST(LetterFit, WordsOfEveryScriptInAPieceFitTheirLanguages) {
    const Misreading cases[] = {
        // the misread word in the piece's own script
        {u8"Откройте файл и прочтите его", u8"Откройте файл и пѓочтите его"},
        // in a second script beside the first, whose words fit alike
        {u8"postmaster ภาษาไทย", u8"postmaster ผฬณะน"},
        {u8"the configuration file Ελληνικά is read", u8"the configuration file ΣΚΞΨ is read"},
        {u8"Откройте файл README и прочтите его", u8"Откройте файл RZQXW и прочтите его"},
    };
    for (const Misreading& c : cases) {
        SCOPED_TRACE(to_utf8(from_utf8(c.misread)));
        // Just the distance between the two is checked, not a level for either, as texts in
        // different languages and mixes of scripts need not reach the same figure.
        EXPECT_GT(typicality_of(c.read), typicality_of(c.misread) + 0.3);
    }
}

// Quotation marks that open and close the words they quote cost those words
// nothing, in every language's way of turning them; a mark alone against a
// word is the byte of a letter read through another page.
TEST(LetterFit, QuotedWordsFitAsWellAsBareOnes) {
    // The marks cover the low and high pair, the guillemets pointing inwards and outwards, and the
    // English pair; one text quotes two words in a row.
    const char8_t* const quoted[] = {
        u8"grupul la „staff” din sistem",
        u8"Das Feld enthält »nfs« oder »ext4«",
        u8"il dit « oui » alors",
        u8"con “sha256sum” e non altro",
    };
    for (const char8_t* q : quoted) {
        // The bare text is made from the quoted one by putting a plain ASCII quote for each mark.
        // The words and the length stay the same, so the turned marks are all that can change the
        // fit.
        std::u32string bare = from_utf8(q);
        for (char32_t& c : bare)
            if (c == U'„' || c == U'”' || c == U'“' || c == U'»' || c == U'«') c = U'"';
        SCOPED_TRACE(to_utf8(bare));
        LetterRoom letters;
        const std::optional<LetterFit> bare_fit = letter_fit(bare.data(), bare.size(), letters);
        // Must stop the test when there is no fit, because the next line dereferences it.
        ASSERT_TRUE(bare_fit);
        // The limit works both ways: the marks may neither cost the words more than 0.05 nor earn
        // them more than that.
        EXPECT_NEAR(typicality_of(q), bare_fit->typicality, 0.05);
    }
    // The mark here has no partner. Byte 82 is "é" in IBM850 and the low quote "‚" in
    // windows-1252, so this is how the word looks when read through the wrong page, and it must
    // fit worse by more than 0.1.
    EXPECT_GT(typicality_of(u8"Les étiquettes actuellement prises en charge"),
              typicality_of(u8"Les ‚tiquettes actuellement prises en charge") + 0.1);
}

}  // namespace
}  // namespace velmorat::text

// Writes the benchmark corpus: a deterministic mix of binary-looking bytes
// and text in several encodings, of any size.
//
// usage: velmorat-make-corpus MEBIBYTES > corpus.bin
//
// The mix, by share of segments (each segment 64 to 8192 bytes):
//   random bytes 20%, zero runs 10%, ASCII text 14%, UTF-8 (mixed scripts) 10%,
//   UTF-16LE 10%, UTF-16BE 5%, Shift_JIS 6%, GBK 6%, Big5 5%, EUC-KR 5%,
//   KOI8-R 5%, EBCDIC (IBM037) 4%.
// Text in the code pages is encoded with velmorat's own tables read backwards.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "tables/catalogue.h"
#include "tables/table_blob.h"

namespace {

using Encoder = std::map<char16_t, std::string>;  // code point -> shortest bytes

Encoder encoder_of(int record) {
    const auto trie = velmorat::record_trie(record);
    Encoder enc;
    for (std::uint32_t i = 1; i < trie.size(); ++i) {
        if (trie[i].value == velmorat::NO_VALUE) continue;
        std::string bytes;
        for (std::uint32_t n = i; n != 0; n = trie[n].parent)
            bytes.insert(bytes.begin(), static_cast<char>(trie[n].byte));
        const auto cp = static_cast<char16_t>(trie[i].value);
        auto it = enc.find(cp);
        if (it == enc.end() || it->second.size() > bytes.size()) enc[cp] = bytes;
    }
    return enc;
}

std::string encode(const Encoder& enc, const std::u16string& text) {
    std::string out;
    for (char16_t c : text)
        if (auto it = enc.find(c); it != enc.end()) out += it->second;
    return out;
}

const std::u16string ASCII_TEXT =
    u"The quick brown fox jumps over the lazy dog. Config path=C:\\Program Files\\App\\app.ini "
    u"user=admin password=hunter2 http://example.test/index.html?id=42&lang=en\r\n";
const std::u16string MIXED_TEXT =
    u"Grüße aus Köln, naïve café, Ελληνικά κείμενα, Русский текст, 中文文本, 日本語の文章. ";
const std::u16string JAPANESE = u"日本語のテキストです。東京都千代田区、カタカナとひらがな。";
const std::u16string CHINESE_SIMPLIFIED = u"这是一个中文文本的例子，包含常用汉字和标点符号。";
const std::u16string CHINESE_TRADITIONAL = u"這是一個繁體中文的例子，包含常用漢字與標點符號。";
const std::u16string KOREAN = u"한국어 텍스트의 예입니다. 서울특별시 종로구.";
const std::u16string RUSSIAN = u"Съешь же ещё этих мягких французских булок, да выпей чаю. ";
const std::u16string EBCDIC_TEXT = u"CUSTOMER RECORD 00042 NAME=SMITH BALANCE=1234.56 ";

std::string utf16(const std::u16string& text, bool big_endian) {
    std::string out;
    for (char16_t c : text) {
        const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
        out += big_endian ? hi : lo;
        out += big_endian ? lo : hi;
    }
    return out;
}

// Repeats a sample to fill n bytes.
std::string fill(const std::string& sample, std::size_t n) {
    std::string out;
    while (out.size() < n) out += sample;
    out.resize(n);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: velmorat-make-corpus MEBIBYTES\n");
        return 2;
    }
    const std::size_t total = std::strtoull(argv[1], nullptr, 10) << 20;
    const std::string samples[] = {
        encode(encoder_of(velmorat::UTF8), ASCII_TEXT),
        encode(encoder_of(velmorat::UTF8), MIXED_TEXT),
        utf16(MIXED_TEXT + ASCII_TEXT, false),
        utf16(MIXED_TEXT + ASCII_TEXT, true),
        encode(encoder_of(velmorat::SHIFT_JIS), JAPANESE),
        encode(encoder_of(velmorat::GB2312), CHINESE_SIMPLIFIED),
        encode(encoder_of(velmorat::BIG5), CHINESE_TRADITIONAL),
        encode(encoder_of(velmorat::EUC_KR), KOREAN),
        encode(encoder_of(velmorat::KOI8_R), RUSSIAN),
        encode(encoder_of(velmorat::IBM037), EBCDIC_TEXT),
    };
    // shares in percent: random, zeros, then the samples in order
    const int shares[] = {20, 10, 14, 10, 10, 5, 6, 6, 5, 5, 5, 4};
    std::mt19937_64 rng(20261220);
    std::string out;
    out.reserve(1 << 20);
    std::size_t written = 0;
    while (written < total) {
        int pick = static_cast<int>(rng() % 100), kind = 0;
        while (pick >= shares[kind]) pick -= shares[kind++];
        const std::size_t n = std::min<std::size_t>(64 + rng() % 8129, total - written);
        if (kind == 0) {
            for (std::size_t i = 0; i < n; ++i) out += static_cast<char>(rng());
        } else if (kind == 1) {
            out.append(n, '\0');
        } else {
            out += fill(samples[kind - 2], n);
        }
        written += n;
        if (out.size() >= (1 << 20) || written == total) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    }
    return 0;
}

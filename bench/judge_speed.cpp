// Throughput of the text judge in characters a second, on one thread: runs
// of real sentences in several scripts mixed with runs that random bytes
// make in single-byte and CJK decoders, as a scan hands them over.
//
// usage: velmorat-judge-speed [MEGACHARS]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "text/judge.h"

int main(int argc, char** argv) {
    const std::size_t total = (argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 50) * 1000000;
    const std::vector<std::u32string> sentences = {
        U"Please insert the disk and press any key to continue.",
        U"Grüße aus Köln, wir sehen uns nächste Woche.",
        U"Не удалось открыть файл: доступ запрещён.",
        U"Δεν ήταν δυνατό το άνοιγμα του αρχείου.",
        U"无法打开文件，请检查路径是否正确。",
        U"ファイルを開くことができませんでした。",
        U"파일을 열 수 없습니다. 경로를 확인하십시오.",
        U"ไม่สามารถเปิดไฟล์ได้ กรุณาลองใหม่อีกครั้ง",
    };
    // Random runs: Latin-1 letters and signs, Cyrillic, CJK ideographs, Hangul.
    std::mt19937 random(1);
    std::vector<std::u32string> runs;
    std::size_t chars = 0;
    while (chars < total) {
        std::u32string run;
        if (random() % 4 == 0) {
            run = sentences[random() % sentences.size()];
        } else {
            const char32_t bases[] = {0x20, 0xA0, 0x400, 0x4E00, 0xAC00};
            const char32_t base = bases[random() % 5];
            const std::size_t length = 4 + random() % 60;
            for (std::size_t i = 0; i < length; ++i) run += base + random() % 0x60;
        }
        chars += run.size();
        runs.push_back(std::move(run));
    }
    std::vector<velmorat::text::JudgedPiece> pieces;
    velmorat::text::JudgeRoom room;
    std::size_t kept = 0;
    const auto start = std::chrono::steady_clock::now();
    for (const std::u32string& run : runs) {
        pieces.clear();
        velmorat::text::judge_run(run, 6, pieces, velmorat::text::KEEP_SCORE,
                                  velmorat::text::Recall::ascii, room);
        kept += pieces.size();
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "judge: %zu characters in %zu runs, %.3f s, %.1f M characters/s (%zu pieces kept)\n", chars,
        runs.size(), seconds, static_cast<double>(chars) / seconds / 1e6, kept);
    return 0;
}

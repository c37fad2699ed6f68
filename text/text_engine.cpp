#include "text/text_engine.h"

#include <algorithm>
#include <array>
#include <string>
#include <thread>
#include <tuple>

#include "engine/input_batch.h"
#include "engine/text_decoders.h"
#include "engine/worker_pool.h"
#include "text/arbiter.h"
#include "text/decoder_tasks.h"
#include "text/judge_room.h"
#include "text/piece_collector.h"
#include "text/same_readings.h"
#include "text/sibling_pages.h"

namespace velmorat::text {
namespace {

// How far past a run's last byte a character that continues it may still
// end: the longest table sequence, or escape and shift bytes before a
// character of a stateful decoder.
constexpr std::uint64_t CONTINUATION_REACH = 64;

// The decoders of a task read a batch a slice at a time in turn (see
// decoder_tasks.h).
constexpr std::size_t SLICE = 1024;

// Tasks per thread: a thread held up by other work on the machine leaves
// its other tasks to the rest (fewer tasks share more verdicts, but on all
// cores of a busy machine two per thread ended batches later than four).
constexpr std::size_t TASKS_PER_THREAD = 4;
// What --best decides of a batch is spread in about as many groups a thread.
constexpr std::size_t GROUPS_PER_THREAD = 4;
// The pieces of a batch are gathered in about as many byte ranges a thread.
constexpr std::size_t GATHER_RANGES_PER_THREAD = 2;

// Pieces a collector's list keeps room for from one batch to the next: most
// decoders make few pieces a batch, and the room of the few that read a
// batch of binary bytes as many short pieces, held by all 236, would be the
// largest part of the memory.
constexpr std::size_t KEPT_PIECES = 256;

void release_pieces(std::vector<TextPiece>& pieces) {
    if (pieces.capacity() > KEPT_PIECES)
        std::vector<TextPiece>().swap(pieces);
    else
        pieces.clear();
}

// What the pieces of one batch may hold, about: a batch's pieces are held
// three times over (the collectors', those handed out while the next batch
// is read, and those the arbiter waits on). Binary bytes that many decoders
// read as strings of a character or two (--min-length=1) make a hundred
// times the pieces of text: the batches are made smaller for them.
constexpr std::size_t BATCH_PIECE_BYTES = std::size_t{12} << 20;
// The smallest batch: each costs a round of the threads.
constexpr std::size_t SMALLEST_BATCH = std::size_t{1} << 12;

// The fill of the next batch after one of `bytes` that ended at `end`: a
// power of two at which its pieces would hold about BATCH_PIECE_BYTES at most
// if it reads as this one did, and never past the next multiple of BATCH, at
// which a batch ends whatever came before (a range of the input may begin
// there).
std::size_t next_batch_fill(std::vector<PieceCollector>& collectors, std::size_t bytes,
                            std::uint64_t end) {
    std::size_t held = 0;
    for (PieceCollector& c : collectors)
        for (const TextPiece& p : c.pieces())
            held += sizeof(TextPiece) + p.text.size() * sizeof(char16_t);
    const double per_byte =
        static_cast<double>(held) / static_cast<double>(std::max<std::size_t>(bytes, 1));
    std::size_t fill = TextEngine::BATCH;
    while (fill > SMALLEST_BATCH && per_byte * static_cast<double>(fill) > BATCH_PIECE_BYTES)
        fill /= 2;
    return std::min<std::size_t>(fill, TextEngine::BATCH - end % TextEngine::BATCH);
}

void feed_task(const std::vector<std::size_t>& task, std::vector<TextDecoder>& decoders,
               std::vector<PieceCollector>& collectors, const std::uint8_t* bytes, std::size_t n,
               std::uint64_t position) {
    for (std::size_t at = 0; at < n; at += SLICE) {
        const std::size_t m = std::min(SLICE, n - at);
        for (const std::size_t d : task)
            decoders[d].decoder->feed(bytes + at, m, position + at, collectors[d]);
    }
}

// The least score a collector keeps: --best weighs weak pieces beside strings
// read alike; a --min-score below that asks for more.
double judge_floor(const TextOptions& options) {
    const double floor = options.best ? WEAK_SCORE : KEEP_SCORE;
    return options.min_score >= 0 ? std::min(floor, options.min_score) : floor;
}

// --text: the readings of several encodings that are the same text from the
// same bytes (ASCII through most pages) are one report, named as --best
// names it (the encoding of the highest score, then of the lowest naming
// rank), the others in its `also`. `pieces` are in byte order.
void one_report_per_reading(std::vector<TextPiece>& pieces) {
    std::size_t kept = 0;
    for (std::size_t from = 0; from < pieces.size();) {
        std::size_t to = from + 1;
        while (to < pieces.size() && pieces[to].first_byte == pieces[from].first_byte) ++to;
        // Among the pieces that begin at one byte, each joins the first
        // identical one before it.
        const std::size_t group = kept;
        for (std::size_t i = from; i < to; ++i) {
            TextPiece& p = pieces[i];
            TextPiece* same = nullptr;
            for (std::size_t k = group; k < kept && !same; ++k)
                if (pieces[k].last_byte == p.last_byte && pieces[k].text == p.text)
                    same = &pieces[k];
            if (!same) {
                if (kept != i) pieces[kept] = std::move(p);
                ++kept;
                continue;
            }
            const auto rank = [](const TextPiece& q) {
                return std::tuple{-q.score, naming_rank(q.encoding), q.decoder};
            };
            if (rank(p) < rank(*same)) {
                std::swap(same->encoding, p.encoding);
                std::swap(same->decoder, p.decoder);
                std::swap(same->score, p.score);
                std::swap(same->language, p.language);
            }
            same->also.push_back(p.encoding);
            same->also.insert(same->also.end(), p.also.begin(), p.also.end());
        }
        from = to;
    }
    pieces.resize(kept);
    for (TextPiece& p : pieces) std::sort(p.also.begin(), p.also.end());
}

// Takes the characters a decoder gives, in order.
class CharList final : public CharOut {
  public:
    std::u32string chars;
    void take(const DecodedChar* c, std::size_t count) override {
        for (std::size_t i = 0; i < count; ++i) chars += c[i].code_point;
    }
};

// What the technical-string model weighs an encoding's readings against: the
// bytes of its alphabet for a decoder that reads each of them as that
// character (ASCII, its pages and the encodings that extend it), UTF-16 by
// its byte order, none for the others (EBCDIC, the national 7-bit pages, the
// encodings that give some of those bytes a meaning of their own).
Background probed_background(int encoding) {
    if (encoding == UTF16LE_ENCODING) return Background::utf16le;
    if (encoding == UTF16BE_ENCODING) return Background::utf16be;
    std::vector<TextDecoder> decoders = text_decoders({encoding});
    if (decoders.size() != 1 || decoders[0].encoding != encoding) return Background::none;
    std::vector<std::uint8_t> bytes;
    std::u32string expected;
    // (Tab and line ends some decoders give as breaks of their own.)
    for (char32_t c = 0x20; c < 0x7F; ++c) {
        bytes.push_back(static_cast<std::uint8_t>(c));
        expected += c;
    }
    CharList out;
    decoders[0].decoder->feed(bytes.data(), bytes.size(), 0, out);
    decoders[0].decoder->finish(out);
    return out.chars == expected ? Background::bytes : Background::none;
}

// Each encoding's background, probed once for the process.
Background background_of(int encoding) {
    static const std::array<Background, ENCODING_COUNT> backgrounds = [] {
        std::array<Background, ENCODING_COUNT> b{};
        for (int e = 0; e < ENCODING_COUNT; ++e)
            b[static_cast<std::size_t>(e)] = probed_background(e);
        return b;
    }();
    return backgrounds[static_cast<std::size_t>(encoding)];
}

}  // namespace

struct TextEngine::State {
    TextOptions options;
    BlockSink* blocks;  // one of the two
    FileRunSink* files;
    std::vector<TextDecoder> decoders;
    std::vector<PieceCollector> collectors;       // one per decoder
    std::vector<std::vector<std::size_t>> tasks;  // of decoders, each read on one thread
    unsigned threads;
    WorkerPool* shared = nullptr;  // the caller's, used in place of one of its own
    std::unique_ptr<WorkerPool> pool;
    // The judge's room of each of the pool's threads (the caller's first).
    std::vector<JudgeRoom> judge_rooms;
    InputBatch batch{BATCH};
    Arbiter arbiter;
    // In --best, the batch's pieces gathered in byte ranges on all threads,
    // those that decoders read alike as one (same_readings.h): per range.
    std::vector<SameReadings> same_readings;
    std::vector<std::vector<TextPiece>> gathered;
    std::vector<TextPiece> ready;  // in output order
    bool silent = false;
    // The pieces of the batch before, per collector, handed out while the
    // workers decode the next one; and how far that batch let them go.
    std::vector<std::vector<TextPiece>> handed;
    std::uint64_t handed_frontier = 0;
    bool handing = false;

    State(const TextOptions& o, BlockSink* b, FileRunSink* f, unsigned t)
        : options(o), blocks(b), files(f), threads(t) {}

    // The pool to decode with; one of its own has threads once the input
    // has reached a BATCH (`long_input`), before that only the caller.
    WorkerPool& workers(bool long_input) {
        if (shared) {
            judge_rooms.resize(shared->size());
            return *shared;
        }
        const bool grow = long_input && threads > 1 && pool && pool->size() == 1;
        if (!pool || grow) {
            pool = std::make_unique<WorkerPool>(long_input ? threads - 1 : 0);
            // (The collectors are told their rooms anew at each batch.)
            judge_rooms.resize(pool->size());
        }
        return *pool;
    }

    void write(const TextPiece& p) {
        if (options.min_score >= 0 && p.score < options.min_score) return;
        const RunText run{p.encoding,  p.text.data(), p.text.size(), p.first_byte,
                          p.last_byte, p.score,       p.also.data(), p.also.size()};
        if (blocks)
            blocks->write_block(run);
        else
            files->open_run(run);
    }
};

TextEngine::TextEngine(const std::vector<int>& records, const TextOptions& options, BlockSink& sink,
                       unsigned threads, WorkerPool* pool)
    : TextEngine(records, options, &sink, nullptr, threads, pool) {}

TextEngine::TextEngine(const std::vector<int>& records, const TextOptions& options,
                       FileRunSink& sink, unsigned threads, WorkerPool* pool)
    : TextEngine(records, options, nullptr, &sink, threads, pool) {}

TextEngine::TextEngine(const std::vector<int>& records, const TextOptions& options,
                       BlockSink* blocks, FileRunSink* files, unsigned threads, WorkerPool* pool) {
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    if (pool) threads = static_cast<unsigned>(pool->size());
    state_ = std::make_unique<State>(options, blocks, files, threads);
    State& s = *state_;
    s.shared = pool;
    s.decoders = text_decoders(records);
    s.collectors.reserve(s.decoders.size());
    for (std::size_t d = 0; d < s.decoders.size(); ++d)
        s.collectors.emplace_back(s.decoders[d].encoding, static_cast<int>(d),
                                  std::max<std::size_t>(1, options.min_length),
                                  judge_floor(options));
    for (std::size_t d = 0; d < s.decoders.size(); ++d)
        s.collectors[d].set_background(background_of(s.decoders[d].encoding));
    const std::vector<std::vector<std::size_t>> siblings = sibling_groups(s.decoders);
    for (const std::vector<std::size_t>& group : siblings)
        if (group.size() > 1)
            for (const std::size_t d : group) s.collectors[d].set_recall(Recall::every);
    s.tasks = decoder_tasks(siblings, threads == 1 ? 1 : TASKS_PER_THREAD * threads);
    // (Until a batch has shown how many pieces the input makes.)
    s.batch.set_fill(SMALLEST_BATCH);
    std::vector<int> decoder_of(ENCODING_COUNT, -1);
    for (std::size_t d = 0; d < s.decoders.size(); ++d)
        decoder_of[static_cast<std::size_t>(s.decoders[d].encoding)] = static_cast<int>(d);
    s.arbiter.name_decoders(std::move(decoder_of));
}

TextEngine::~TextEngine() = default;

std::size_t TextEngine::waiting() const { return state_->arbiter.waiting(); }

// The pieces of the batch just read still wait to be handed out (while the
// next batch is decoded): what a range asks of the engine at a batch end
// comes after they went, as in an engine that hands out at once.
void TextEngine::set_silent(bool silent) {
    hand_out_handed();
    state_->silent = silent;
}

std::uint64_t TextEngine::state_digest() {
    hand_out_handed();
    const State& s = *state_;
    StateDigest digest;
    for (std::size_t d = 0; d < s.decoders.size(); ++d) {
        s.decoders[d].decoder->add_state(digest);
        s.collectors[d].add_state(digest);
    }
    s.arbiter.add_state(digest);
    // (The order of --text's strings within a BATCH follows the batches.)
    digest.add(s.batch.fill());
    return digest.value();
}

std::uint64_t TextEngine::held_from() {
    hand_out_handed();
    const State& s = *state_;
    std::uint64_t from = s.arbiter.waiting_from();
    for (const PieceCollector& c : s.collectors) from = std::min(from, c.open_run_began());
    return from;
}

void TextEngine::scan(const std::uint8_t* bytes, std::size_t count, std::uint64_t position) {
    State& s = *state_;
    s.batch.add(bytes, count, position, [this] { process_batch(); });
}

void TextEngine::process_batch() {
    State& s = *state_;
    if (s.batch.size() == 0) return;
    const std::uint8_t* b = s.batch.data();
    const std::size_t n = s.batch.size();
    const std::uint64_t pos0 = s.batch.position();
    const std::uint64_t end = pos0 + n;
    WorkerPool& pool = s.workers(end >= BATCH);
    // In --best, on threads, the plan made during the batch before is
    // decided in groups that are the first tasks of this job, while the
    // caller plans the batch before's pieces: one thread alone would hold
    // the others up.
    const bool spread = s.options.best && pool.size() > 1;
    const std::size_t groups = spread ? s.arbiter.begin_deciding() : 0;
    pool.run_on_workers(
        groups + s.tasks.size(),
        [&](std::size_t t, std::size_t worker) {
            if (t < groups) {
                s.arbiter.decide_group(t);
                return;
            }
            t -= groups;
            for (const std::size_t d : s.tasks[t]) s.collectors[d].judge_in(s.judge_rooms[worker]);
            feed_task(s.tasks[t], s.decoders, s.collectors, b, n, pos0);
            if (end > CONTINUATION_REACH)
                for (const std::size_t d : s.tasks[t])
                    s.collectors[d].end_run_before(end - CONTINUATION_REACH);
        },
        [&] {
            if (spread)
                plan_handed(pool.size());
            else
                hand_out_handed();
        });
    if (spread) {
        s.arbiter.take_decided(s.ready);
        write_ready();
    }
    s.batch.clear();
    s.batch.set_fill(next_batch_fill(s.collectors, n, end));
    std::uint64_t frontier = end > CONTINUATION_REACH ? end - CONTINUATION_REACH : 0;
    for (const PieceCollector& c : s.collectors) frontier = std::min(frontier, c.open_run_start());
    take_pieces(frontier, pool);
}

// The collectors' pieces wait, in the order of the collectors, to be handed
// out with the frontier they were found at; in --best gathered in byte
// ranges, each read alike by several decoders as one.
void TextEngine::take_pieces(std::uint64_t frontier, WorkerPool& pool) {
    State& s = *state_;
    if (s.options.best) {
        gather_pieces(pool);
        std::swap(s.handed, s.gathered);
    } else {
        s.handed.resize(s.collectors.size());
        for (std::size_t d = 0; d < s.collectors.size(); ++d) {
            release_pieces(s.handed[d]);
            std::swap(s.handed[d], s.collectors[d].pieces());
        }
    }
    s.handed_frontier = frontier;
    s.handing = true;
}

// The ranges hold about as many pieces each: their bounds are taken from
// the decoder with most pieces (most pieces are read alike by many).
void TextEngine::gather_pieces(WorkerPool& pool) {
    State& s = *state_;
    std::vector<std::vector<TextPiece>*> lists;
    std::uint64_t first = UINT64_MAX, last = 0;
    const std::vector<TextPiece>* most = nullptr;
    for (PieceCollector& c : s.collectors) {
        std::vector<TextPiece>& pieces = c.pieces();
        lists.push_back(&pieces);
        if (pieces.empty()) continue;
        first = std::min(first, pieces.front().first_byte);
        last = std::max(last, pieces.back().first_byte);
        if (!most || pieces.size() > most->size()) most = &pieces;
    }
    const std::size_t ranges =
        most ? std::min(GATHER_RANGES_PER_THREAD * pool.size(), most->size()) : 0;
    s.same_readings.resize(std::max(ranges, s.same_readings.size()));
    s.gathered.resize(ranges);
    const auto bound = [&](std::size_t k) {
        if (k == 0) return first;
        if (k == ranges) return last + 1;
        return (*most)[k * most->size() / ranges].first_byte;
    };
    pool.run(ranges, [&](std::size_t k) {
        s.gathered[k].clear();
        s.same_readings[k].move_once(lists, bound(k), bound(k + 1), s.gathered[k],
                                     s.options.one_piece_per_reading);
        // (In byte order, as the arbiter takes them.)
        std::sort(s.gathered[k].begin(), s.gathered[k].end(), in_byte_order);
    });
    for (std::vector<TextPiece>* list : lists) release_pieces(*list);
}

// --best: the handed pieces go to the arbiter, which plans their decision
// in groups (about GROUPS_PER_THREAD a thread).
void TextEngine::plan_handed(std::size_t threads) {
    State& s = *state_;
    if (!s.handing) return;
    s.handing = false;
    add_to_arbiter(s.handed);
    s.arbiter.plan(s.handed_frontier, GROUPS_PER_THREAD * threads);
}

// What was planned during the last batch is decided here, on this thread.
void TextEngine::decide_planned() {
    State& s = *state_;
    if (!s.arbiter.planned()) return;
    const std::size_t groups = s.arbiter.begin_deciding();
    for (std::size_t g = 0; g < groups; ++g) s.arbiter.decide_group(g);
    s.arbiter.take_decided(s.ready);
    write_ready();
}

void TextEngine::add_to_arbiter(std::vector<std::vector<TextPiece>>& pieces) {
    State& s = *state_;
    for (std::vector<TextPiece>& from : pieces) {
        for (TextPiece& p : from) s.arbiter.add(std::move(p));
        // (Freed: the ranges are gathered anew, and the collectors hold
        // the room of the most a batch of theirs made.)
        std::vector<TextPiece>().swap(from);
    }
}

void TextEngine::write_ready() {
    State& s = *state_;
    if (!s.silent)
        for (const TextPiece& p : s.ready) s.write(p);
    s.ready.clear();
}

void TextEngine::hand_out_handed() {
    decide_planned();
    State& s = *state_;
    if (!s.handing) return;
    s.handing = false;
    hand_out(s.handed, s.handed_frontier);
}

// The pieces the collectors finished go out: in --text as they are, in byte
// order; in --best through the arbiter, which holds what may still change.
void TextEngine::hand_out(std::vector<std::vector<TextPiece>>& pieces, std::uint64_t frontier) {
    State& s = *state_;
    s.ready.clear();
    if (s.options.best) {
        add_to_arbiter(pieces);
        s.arbiter.decide_before(frontier, s.ready);
    } else {
        for (std::vector<TextPiece>& from : pieces) {
            for (TextPiece& p : from) s.ready.push_back(std::move(p));
            from.clear();
        }
        std::stable_sort(s.ready.begin(), s.ready.end(), in_byte_order);
        one_report_per_reading(s.ready);
    }
    write_ready();
}

void TextEngine::finish() {
    State& s = *state_;
    process_batch();
    hand_out_handed();
    // (The last runs are judged on this thread, the pool's caller.)
    s.workers(false);
    for (PieceCollector& c : s.collectors) c.judge_in(s.judge_rooms[0]);
    for (std::size_t d = 0; d < s.decoders.size(); ++d) {
        s.decoders[d].decoder->finish(s.collectors[d]);
        s.collectors[d].end_run();
    }
    take_pieces(UINT64_MAX, s.workers(false));
    hand_out_handed();
}

}  // namespace velmorat::text

// The engine of the text mode, beside the raw engines: every selected
// encoding's decoder (text_decoders.h) reads each batch of input, on all
// cores; its runs go through the judge, and the kept pieces go to the sink
// as strings of their own, each with its score. With best, the arbiter
// first chooses one string per byte range. A batch's pieces go out on the
// calling thread while the workers decode the next batch.
#pragma once

#include <memory>
#include <vector>

#include "engine/block_sink.h"
#include "engine/file_run_sink.h"
#include "engine/scan_engine.h"
#include "text/text_options.h"
#include "text/text_piece.h"

namespace velmorat {
class WorkerPool;
}

namespace velmorat::text {

class TextEngine final : public ScanEngine {
  public:
    // threads: 0 for one per core. pool: threads of the caller's to decode
    // with, shared by the engines of a run's inputs one after another (for
    // many small files, starting threads for each cost more than their
    // scans); without one, the engine starts its own for an input of more
    // than a batch.
    TextEngine(const std::vector<int>& records, const TextOptions& options, BlockSink& sink,
               unsigned threads = 0, WorkerPool* pool = nullptr);
    TextEngine(const std::vector<int>& records, const TextOptions& options, FileRunSink& sink,
               unsigned threads = 0, WorkerPool* pool = nullptr);
    ~TextEngine() override;
    void scan(const std::uint8_t* bytes, std::size_t count, std::uint64_t position) override;
    void finish() override;

    // Pieces the arbiter holds, for the tests of its bound.
    std::size_t waiting() const;

    // For the scans of byte ranges. The engine decides what it can at the
    // end of each batch of BATCH bytes (stream positions from 0), and only
    // there does the state depend on nothing but the bytes read so far: a
    // range begins and ends at such ends.
    static constexpr std::size_t BATCH = 1 << 18;
    // What is decided while silent is dropped (it belongs to another range).
    void set_silent(bool silent);
    // Between batches: the digest of every decoder's, collector's and the
    // arbiter's state.
    std::uint64_t state_digest();
    // Between batches: where the earliest run still open or piece still
    // undecided begins; UINT64_MAX without one.
    std::uint64_t held_from();

  private:
    TextEngine(const std::vector<int>& records, const TextOptions& options, BlockSink* blocks,
               FileRunSink* files, unsigned threads, WorkerPool* pool);
    void process_batch();
    void take_pieces(std::uint64_t frontier, WorkerPool& pool);
    void gather_pieces(WorkerPool& pool);
    void hand_out_handed();
    void hand_out(std::vector<std::vector<TextPiece>>& pieces, std::uint64_t frontier);
    void plan_handed(std::size_t threads);
    void decide_planned();
    void add_to_arbiter(std::vector<std::vector<TextPiece>>& pieces);
    void write_ready();

    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace velmorat::text

// Output kept back: what a scan of one part of the input made, held until the
// parts before it have gone out, then handed on in the order it was made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/block_sink.h"
#include "engine/file_run_sink.h"

namespace velmorat {

// Blocks formatted as the real sink formats them, kept as bytes.
class CollectedBlocks final : public BlockSink {
  public:
    explicit CollectedBlocks(const BlockSink& format) : format_(format) {}
    void format_block(std::string& out, const RunText& run) const override {
        format_.format_block(out, run);
    }
    const BlockHeads* plain_heads() const override { return format_.plain_heads(); }
    void write_formatted(const char* bytes, std::size_t size) override {
        bytes_.append(bytes, size);
    }
    const std::string& bytes() const { return bytes_; }
    // Room set aside at once, so that a part that fills up to about this
    // much never holds twice as much room as it grows.
    void reserve(std::size_t size) {
        reserved_ = size;
        bytes_.reserve(size);
    }
    // The first `count` bytes give way to those of `head`.
    void replace_start(std::size_t count, const CollectedBlocks& head) {
        bytes_.replace(0, count, head.bytes_);
    }
    void clear() {
        // A part that once held much gives its memory back.
        if (bytes_.capacity() > KEPT_CAPACITY) {
            const std::size_t reserved = reserved_;
            std::string().swap(bytes_);
            bytes_.reserve(reserved);
        } else {
            bytes_.clear();
        }
    }

  private:
    static constexpr std::size_t KEPT_CAPACITY = 4 << 20;
    const BlockSink& format_;
    std::string bytes_;
    std::size_t reserved_ = 0;
};

// File-mode runs, kept in the order they came.
class CollectedFileRuns final : public FileRunSink {
  public:
    void open_run(const RunText& run) override {
        add(true, run.record, run.chars, run.count, run.first_byte, run.last_byte);
    }
    void extend_run(int record, const char16_t* chars, std::size_t count,
                    std::uint64_t last_byte) override {
        add(false, record, chars, count, 0, last_byte);
    }
    std::size_t size() const { return calls_.size(); }
    std::size_t held_bytes() const {
        return calls_.size() * sizeof(Call) + chars_.size() * sizeof(char16_t);
    }
    // The first `count` runs give way to those of `head`.
    void replace_start(std::size_t count, const CollectedFileRuns& head) {
        std::vector<Call> calls = head.calls_;
        std::vector<char16_t> chars = head.chars_;
        const std::size_t shift = chars.size();
        const std::size_t from = count < calls_.size() ? calls_[count].offset : chars_.size();
        for (std::size_t k = count; k < calls_.size(); ++k) {
            Call c = calls_[k];
            c.offset = c.offset - from + shift;
            calls.push_back(c);
        }
        chars.insert(chars.end(), chars_.begin() + static_cast<std::ptrdiff_t>(from), chars_.end());
        calls_ = std::move(calls);
        chars_ = std::move(chars);
    }
    // f(opens, record, last_byte) for each run in order.
    template <class F>
    void for_each(F f) const {
        for (const Call& c : calls_) f(c.opens, c.record, c.last_byte);
    }
    // Hands the k-th run on.
    void replay_one(std::size_t k, FileRunSink& to) const {
        const Call& c = calls_[k];
        const char16_t* chars = chars_.data() + c.offset;
        if (c.opens)
            to.open_run(RunText{c.record, chars, c.count, c.first_byte, c.last_byte});
        else
            to.extend_run(c.record, chars, c.count, c.last_byte);
    }
    void clear() {
        calls_.clear();
        chars_.clear();
    }

  private:
    struct Call {
        bool opens;
        int record;
        std::size_t offset, count;
        std::uint64_t first_byte, last_byte;
    };
    void add(bool opens, int record, const char16_t* chars, std::size_t count,
             std::uint64_t first_byte, std::uint64_t last_byte) {
        calls_.push_back({opens, record, chars_.size(), count, first_byte, last_byte});
        chars_.insert(chars_.end(), chars, chars + count);
    }
    std::vector<Call> calls_;
    std::vector<char16_t> chars_;
};

}  // namespace velmorat

#include "engine/worker_pool.h"

namespace velmorat {
namespace {

// Rounds of waiting for a new job before a worker sleeps (about a millisecond).
constexpr int SPIN_ROUNDS = 50000;

inline void pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

}  // namespace

WorkerPool::WorkerPool(unsigned threads) {
    for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { work_loop(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
}

void WorkerPool::take_tasks() {
    std::size_t done = 0;
    for (std::size_t i = next_.fetch_add(1); i < count_; i = next_.fetch_add(1)) {
        (*task_)(i);
        ++done;
    }
    finished_.fetch_add(done);
}

void WorkerPool::work_loop() {
    unsigned long long seen = 0;
    for (;;) {
        int spins = 0;
        while (job_.load() == seen && !stopping_.load() && spins < SPIN_ROUNDS) {
            ++spins;
            pause();
        }
        if (job_.load() == seen && !stopping_.load()) {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_.load() || job_.load() != seen; });
        }
        if (stopping_.load()) return;
        // Announce before looking at the job, so that the caller waits for us.
        busy_.fetch_add(1);
        const unsigned long long job = job_.load();
        if (job != seen) {
            seen = job;
            take_tasks();
        }
        busy_.fetch_sub(1);
    }
}

void WorkerPool::run(std::size_t count, const std::function<void(std::size_t)>& task) {
    if (count == 0) return;
    // No worker is inside a job here: the previous run waited for them all.
    task_ = &task;
    count_ = count;
    finished_.store(0);
    next_.store(0);
    {
        std::lock_guard lock(mutex_);
        job_.fetch_add(1);
    }
    if (count > 1) wake_.notify_all();
    take_tasks();
    while (finished_.load() != count || busy_.load() != 0) pause();
}

}  // namespace velmorat

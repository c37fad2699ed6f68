#include "engine/worker_pool.h"

namespace velmorat {

struct WorkerPool::Job {
    const std::function<void(std::size_t)>* task;
    std::size_t count;
    alignas(64) std::atomic<std::size_t> next{0};
    alignas(64) std::atomic<std::size_t> finished{0};
};

namespace {

// Rounds of waiting before a thread sleeps (about a millisecond): the next
// job of a scan usually comes sooner than a wake-up from sleep would.
constexpr int SPIN_ROUNDS = 50000;

inline void pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Waits until value is no longer `old`: a short spin, then sleeps.
template <class T>
void wait_for_change(const std::atomic<T>& value, T old) {
    for (int spins = 0; spins < SPIN_ROUNDS; ++spins) {
        if (value.load() != old) return;
        pause();
    }
    for (T now = value.load(); now == old; now = value.load()) value.wait(old);
}

void take_tasks(WorkerPool::Job& job) {
    std::size_t done = 0;
    for (std::size_t i = job.next.fetch_add(1); i < job.count; i = job.next.fetch_add(1)) {
        (*job.task)(i);
        ++done;
    }
    if (done != 0 && job.finished.fetch_add(done) + done == job.count) job.finished.notify_all();
}

}  // namespace

WorkerPool::WorkerPool(unsigned threads) {
    for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { work_loop(); });
}

WorkerPool::~WorkerPool() {
    stopping_.store(true);
    epoch_.fetch_add(1);
    epoch_.notify_all();
    for (auto& t : threads_) t.join();
}

void WorkerPool::work_loop() {
    std::uint32_t seen = 0;
    for (;;) {
        wait_for_change(epoch_, seen);
        seen = epoch_.load();
        if (stopping_.load()) return;
        // Counted before job_ is read: the caller clears job_ and then waits
        // for this count, so a job seen here outlives its use.
        inside_.fetch_add(1);
        if (Job* job = job_.load()) take_tasks(*job);
        if (inside_.fetch_sub(1) == 1) inside_.notify_all();
    }
}

void WorkerPool::run(std::size_t count, const std::function<void(std::size_t)>& task) {
    if (count == 0) return;
    Job job{&task, count};
    if (threads_.empty() || count == 1) {
        take_tasks(job);
        return;
    }
    job_.store(&job);
    epoch_.fetch_add(1);
    epoch_.notify_all();
    take_tasks(job);
    for (std::size_t f = job.finished.load(); f != count; f = job.finished.load())
        wait_for_change(job.finished, f);
    job_.store(nullptr);
    for (std::uint32_t n = inside_.load(); n != 0; n = inside_.load()) wait_for_change(inside_, n);
}

}  // namespace velmorat

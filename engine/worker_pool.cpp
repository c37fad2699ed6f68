#include "engine/worker_pool.h"

#include <exception>

namespace velmorat {

struct WorkerPool::Job {
    const WorkerPool::WorkerTask* task;
    std::size_t count;
    alignas(64) std::atomic<std::size_t> next{0};
    alignas(64) std::atomic<std::size_t> finished{0};
};

namespace {

// Rounds of waiting before a thread sleeps (about a millisecond): the next
// job of a scan usually comes sooner than a wake-up from sleep would.
constexpr int SPIN_ROUNDS = 50000;
constexpr int YIELD_EVERY = 64;

inline void pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

}  // namespace

template <class Ready>
void WorkerPool::sleep_until(Ready ready) {
    for (int spins = 0; spins < SPIN_ROUNDS; ++spins) {
        if (ready()) return;
        pause();
        // With more threads than free cores (a scan pinned to a few, or a
        // busy machine) a spinning thread holds a core that a working one
        // waits for: now and then it offers the core, which costs little
        // when nobody takes it.
        if (spins % YIELD_EVERY == YIELD_EVERY - 1) std::this_thread::yield();
    }
    // Counted before the last look: a change made after it finds the count
    // and takes the mutex before notifying, so the notify cannot fall between
    // that look and the wait.
    sleepers_.fetch_add(1);
    {
        std::unique_lock lock(sleep_mutex_);
        wake_.wait(lock, ready);
    }
    sleepers_.fetch_sub(1);
}

void WorkerPool::wake_sleepers() {
    if (sleepers_.load() == 0) return;
    { std::lock_guard lock(sleep_mutex_); }
    wake_.notify_all();
}

void WorkerPool::take_tasks(Job& job, std::size_t worker) {
    std::size_t done = 0;
    for (std::size_t i = job.next.fetch_add(1); i < job.count; i = job.next.fetch_add(1)) {
        (*job.task)(i, worker);
        ++done;
    }
    if (done != 0 && job.finished.fetch_add(done) + done == job.count) wake_sleepers();
}

WorkerPool::WorkerPool(unsigned threads) {
    for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this, i] { work_loop(i + 1); });
}

WorkerPool::~WorkerPool() {
    stopping_.store(true);
    epoch_.fetch_add(1);
    wake_sleepers();
    for (auto& t : threads_) t.join();
}

void WorkerPool::work_loop(std::size_t worker) {
    std::uint32_t seen = 0;
    for (;;) {
        sleep_until([&] { return epoch_.load() != seen; });
        seen = epoch_.load();
        if (stopping_.load()) return;
        // Counted before job_ is read: the caller clears job_ and then waits
        // for this count, so a job seen here outlives its use.
        inside_.fetch_add(1);
        if (Job* job = job_.load()) take_tasks(*job, worker);
        if (inside_.fetch_sub(1) == 1) wake_sleepers();
    }
}

void WorkerPool::run(std::size_t count, const std::function<void(std::size_t)>& task) {
    run(count, task, [] {});
}

void WorkerPool::run(std::size_t count, const std::function<void(std::size_t)>& task,
                     const std::function<void()>& meanwhile) {
    run_on_workers(
        count, [&](std::size_t i, std::size_t) { task(i); }, meanwhile);
}

void WorkerPool::run_on_workers(std::size_t count, const WorkerTask& task,
                                const std::function<void()>& meanwhile) {
    if (count == 0) {
        meanwhile();
        return;
    }
    Job job{&task, count};
    if (threads_.empty() || count == 1) {
        meanwhile();
        take_tasks(job, 0);
        return;
    }
    job_.store(&job);
    epoch_.fetch_add(1);
    wake_sleepers();
    // The job lives in this frame: it must be done before a failure of the
    // caller's own work leaves it.
    std::exception_ptr failure;
    try {
        meanwhile();
    } catch (...) {
        failure = std::current_exception();
    }
    take_tasks(job, 0);
    sleep_until([&] { return job.finished.load() == count; });
    job_.store(nullptr);
    sleep_until([&] { return inside_.load() == 0; });
    if (failure) std::rethrow_exception(failure);
}

}  // namespace velmorat

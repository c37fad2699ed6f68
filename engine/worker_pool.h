// A fixed set of threads that run the tasks of one job at a time; the caller
// takes part and returns when every task is done. Jobs follow each other
// closely during a scan, so idle workers spin a little before they sleep.
//
// Each job's counters live in the caller's frame for that job only: a worker
// that comes late to a job can see the job it was woken for or none, never the
// counters of the one after it, so no task runs twice and none is missed.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace velmorat {

class WorkerPool {
  public:
    // threads: workers besides the caller.
    explicit WorkerPool(unsigned threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Threads that take tasks, the caller included.
    std::size_t size() const { return threads_.size() + 1; }

    // Runs task(i) exactly once for every i in [0, count), in any order and
    // on any thread; returns when all have returned.
    void run(std::size_t count, const std::function<void(std::size_t)>& task);
    // The same, the caller first doing `meanwhile` while the workers start
    // on the tasks: work of its own that overlaps the job.
    void run(std::size_t count, const std::function<void(std::size_t)>& task,
             const std::function<void()>& meanwhile);
    // The same, each task told which thread runs it: 0 for the caller, 1 to
    // size() - 1 for the workers. Per-thread room is kept by index by the
    // pool's user, not in thread-local storage: where that is emulated
    // (MinGW) a thread-local object's destructor runs after its storage was
    // freed at the thread's end, and damages the heap.
    using WorkerTask = std::function<void(std::size_t task, std::size_t worker)>;
    void run_on_workers(std::size_t count, const WorkerTask& task,
                        const std::function<void()>& meanwhile);

    struct Job;

  private:
    void work_loop(std::size_t worker);
    void take_tasks(Job& job, std::size_t worker);
    // A short spin, then sleep until ready() holds; wake_sleepers() after
    // every change that a sleeper may wait for.
    template <class Ready>
    void sleep_until(Ready ready);
    void wake_sleepers();

    std::vector<std::thread> threads_;
    // Each on a cache line of its own: idle workers keep reading epoch_.
    alignas(64) std::atomic<Job*> job_{nullptr};  // the running job, null between jobs
    alignas(64) std::atomic<std::uint32_t> epoch_{
        0};  // counts jobs (and the stop), so workers wake
    alignas(64) std::atomic<std::uint32_t> inside_{0};  // workers that may hold job_'s value
    alignas(64) std::atomic<bool> stopping_{false};
    // Sleeping is on a condition variable, not std::atomic::wait: where
    // libstdc++ 12 has no futex (MinGW) that wait can miss its notify and
    // sleep for ever.
    alignas(64) std::atomic<unsigned> sleepers_{0};
    std::mutex sleep_mutex_;
    std::condition_variable wake_;
};

}  // namespace velmorat

// A fixed set of threads that run the tasks of one job at a time; the caller
// takes part and returns when every task is done. Jobs follow each other
// closely during a scan, so idle workers spin a little before they sleep.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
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

    // Runs task(i) for every i in [0, count), in any order and on any thread.
    void run(std::size_t count, const std::function<void(std::size_t)>& task);

  private:
    void work_loop();
    void take_tasks();

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    const std::function<void(std::size_t)>* task_ = nullptr;
    std::size_t count_ = 0;
    // Each on a cache line of its own: idle workers keep reading job_.
    alignas(64) std::atomic<std::size_t> next_{0};
    alignas(64) std::atomic<std::size_t> finished_{0};    // tasks done in the current job
    alignas(64) std::atomic<unsigned long long> job_{0};  // counts jobs, so workers see a new one
    alignas(64) std::atomic<unsigned> busy_{0};           // workers inside the current job
    alignas(64) std::atomic<bool> stopping_{false};
};

}  // namespace velmorat

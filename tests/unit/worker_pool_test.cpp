// The pool under pressure: more threads than cores, jobs back to back, most of
// them tiny, so that workers come late to jobs and the caller often finishes a
// job alone. Every task must run exactly once and every job must return.
#include "engine/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

namespace velmorat::test {
namespace {

#ifdef VELMORAT_SANITIZED
constexpr int JOB_SCALE = 20;  // every atomic access is costly there
#else
constexpr int JOB_SCALE = 1;
#endif

unsigned oversubscribed_workers() { return std::max(4u, 3 * std::thread::hardware_concurrency()); }

// Runs `jobs` jobs of random sizes in [1, max_tasks]; every job's tasks count
// their own runs in a fresh array, checked when the job returns.
void run_counted_jobs(WorkerPool& pool, int jobs, std::size_t max_tasks, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<std::size_t> size(1, max_tasks);
    for (int j = 0; j < jobs; ++j) {
        const std::size_t count = size(rng);
        auto runs = std::make_unique<std::atomic<int>[]>(count);
        for (std::size_t i = 0; i < count; ++i) runs[i].store(0);
        pool.run(count, [&](std::size_t i) {
            ASSERT_LT(i, count);
            runs[i].fetch_add(1);
        });
        for (std::size_t i = 0; i < count; ++i)
            ASSERT_EQ(runs[i].load(), 1) << "job " << j << " of " << count << " tasks, task " << i;
    }
}

TEST(WorkerPool, EveryTaskOnceInManySmallJobs) {
    WorkerPool pool(oversubscribed_workers());
    run_counted_jobs(pool, 20000 / JOB_SCALE, 4, 1);
    run_counted_jobs(pool, 5000 / JOB_SCALE, 300, 2);
}

TEST(WorkerPool, SeveralPoolsSideBySide) {
    // Pools in other threads compete for the cores, as scans side by side do.
    std::vector<std::thread> callers;
    for (unsigned p = 0; p < 4; ++p)
        callers.emplace_back([p] {
            WorkerPool pool(oversubscribed_workers() / 2);
            run_counted_jobs(pool, 3000 / JOB_SCALE, 64, 10 + p);
        });
    for (auto& t : callers) t.join();
}

TEST(WorkerPool, TasksThatTakeTurnsSleepingAndSpinning) {
    // Some tasks sleep, so the other threads go to sleep and are woken.
    WorkerPool pool(oversubscribed_workers());
    std::atomic<long> sum{0};
    for (int j = 0; j < 200; ++j) {
        const std::size_t count = 1 + j % 17;
        pool.run(count, [&](std::size_t i) {
            if (i % 5 == 0) std::this_thread::sleep_for(std::chrono::microseconds(50));
            sum.fetch_add(static_cast<long>(i) + 1);
        });
        if (j % 50 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    long expected = 0;
    for (int j = 0; j < 200; ++j) {
        const long count = 1 + j % 17;
        expected += count * (count + 1) / 2;
    }
    EXPECT_EQ(sum.load(), expected);
}

TEST(WorkerPool, NoWorkersAndEmptyJobs) {
    WorkerPool pool(0);
    EXPECT_EQ(pool.size(), 1u);
    int runs = 0;
    pool.run(0, [&](std::size_t) { ++runs; });
    pool.run(3, [&](std::size_t) { ++runs; });
    EXPECT_EQ(runs, 3);
}

TEST(WorkerPool, CallersOwnWorkRunsOnceOnTheCallerBesideTheJob) {
    // With workers and without, for jobs of no, one and many tasks.
    for (unsigned workers : {0u, 3u}) {
        WorkerPool pool(workers);
        for (std::size_t count : {0u, 1u, 50u}) {
            std::atomic<std::size_t> tasks{0};
            int own = 0;
            std::thread::id where;
            pool.run(
                count, [&](std::size_t) { tasks.fetch_add(1); },
                [&] {
                    ++own;
                    where = std::this_thread::get_id();
                });
            EXPECT_EQ(own, 1) << workers << " workers, " << count << " tasks";
            EXPECT_EQ(where, std::this_thread::get_id());
            EXPECT_EQ(tasks.load(), count);
        }
    }
}

TEST(WorkerPool, EachThreadHasAnIndexOfItsOwn) {
    // Room kept by worker index is used by one thread at a time: an index is
    // below size(), the caller's is 0, and one index is never on two threads.
    WorkerPool pool(oversubscribed_workers());
    const std::size_t threads = pool.size();
    auto thread_of = std::make_unique<std::atomic<std::thread::id>[]>(threads);
    std::atomic<bool> shared{false}, out_of_range{false}, caller_elsewhere{false};
    const std::thread::id caller = std::this_thread::get_id();
    for (int job = 0; job < 2000 / JOB_SCALE; ++job) {
        for (std::size_t w = 0; w < threads; ++w) thread_of[w].store(std::thread::id{});
        pool.run_on_workers(
            1 + static_cast<std::size_t>(job) % 200,
            [&](std::size_t, std::size_t worker) {
                if (worker >= threads) {
                    out_of_range = true;
                    return;
                }
                std::thread::id none{};
                const std::thread::id self = std::this_thread::get_id();
                if (!thread_of[worker].compare_exchange_strong(none, self) && none != self)
                    shared = true;
                if ((worker == 0) != (self == caller)) caller_elsewhere = true;
            },
            [] {});
    }
    EXPECT_FALSE(out_of_range);
    EXPECT_FALSE(shared);
    EXPECT_FALSE(caller_elsewhere);
}

TEST(WorkerPool, AFailureOfTheCallersOwnWorkComesOutWhenTheJobIsDone) {
    WorkerPool pool(3);
    std::atomic<std::size_t> tasks{0};
    EXPECT_THROW(pool.run(
                     40,
                     [&](std::size_t) {
                         std::this_thread::sleep_for(std::chrono::microseconds(100));
                         tasks.fetch_add(1);
                     },
                     [] { throw std::runtime_error("write failed"); }),
                 std::runtime_error);
    EXPECT_EQ(tasks.load(), 40u);
    // The pool is whole for the next job.
    run_counted_jobs(pool, 50, 20, 3);
}

}  // namespace
}  // namespace velmorat::test

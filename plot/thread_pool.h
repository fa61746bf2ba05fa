#pragma once
// A fixed set of worker threads that run the numbered tasks of one batch at a time, with the
// thread that started the batch joining in when it comes to wait for the end.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

namespace zrt {

// The most threads a pool is made with; the command line takes no more either.
constexpr int kMaxPoolThreads = 64;

// The number of threads the machine runs at once: at least 1, at most kMaxPoolThreads.
int machineThreadCount();

// What a batch runs: task index of the batch, on the thread numbered thread.
class PoolTask {
  public:
    virtual ~PoolTask() = default;
    // thread lies in [0, threadCount()) and no two tasks run at once with the same number, so
    // it can pick the scratch a task works in; 0 is the thread that waits for the batch.
    virtual void run(int64_t index, int thread) = 0;
};

class ThreadPool {
  public:
    // threads counts the calling thread: a pool of 1 starts no thread and runs every batch in
    // finish. Clamped to [1, kMaxPoolThreads].
    explicit ThreadPool(int threads);
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;
    ~ThreadPool();

    int threadCount() const { return m_threadCount; }

    // Hands tasks 0 to count - 1 of task to the workers and returns at once; task must live
    // until finish returns. One batch at a time: each start is followed by its finish.
    void start(PoolTask& task, int64_t count);
    // Runs what is left of the batch on this thread too; returns once every task has run.
    void finish();

  private:
    void work(std::stop_token stop, int thread);
    // Claims and runs tasks of the current batch until none is left; returns how many it ran.
    int64_t runTasks(PoolTask& task, int64_t count, int thread);

    const int m_threadCount;
    std::mutex m_mutex;
    std::condition_variable_any m_changed;
    PoolTask* m_task = nullptr;
    int64_t m_count = 0;
    std::atomic<int64_t> m_next{0};  // the next task to claim
    int64_t m_done = 0;              // tasks that have run, under m_mutex
    uint64_t m_batch = 0;
    int m_busyWorkers = 0;  // workers inside the current batch
    // Last, so the threads are stopped and joined before the state they share goes.
    std::vector<std::jthread> m_workers;
};

}  // namespace zrt

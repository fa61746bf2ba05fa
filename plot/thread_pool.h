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

    // Hands tasks 0 to count - 1 (fewer than 2^32) of task to the workers and returns at once;
    // task must live until finish returns. One batch at a time: each start is followed by its
    // finish. Tasks are claimed in the order of their indices.
    void start(PoolTask& task, int64_t count);
    // Runs what is left of the batch on this thread too; returns once every task has run.
    void finish();

  private:
    void work(std::stop_token stop, int thread);
    // Claims and runs tasks of batch until none is left; returns how many it ran.
    int64_t runTasks(PoolTask& task, uint64_t batch, int64_t count, int thread);

    const int m_threadCount;
    std::mutex m_mutex;
    std::condition_variable_any m_workReady;  // for the workers, to a new batch
    std::condition_variable m_batchDone;      // for the thread in finish
    PoolTask* m_task = nullptr;               // under m_mutex
    int64_t m_count = 0;                      // under m_mutex
    int m_sleepingWorkers = 0;                // under m_mutex
    std::atomic<uint64_t> m_batch{0};         // the current batch's number, set under m_mutex
    // The batch's number in the high half, the next task to claim in the low half: a worker late
    // for one batch cannot claim a task of the next.
    std::atomic<uint64_t> m_claim{0};
    std::atomic<int64_t> m_done{0};  // tasks of the batch that have run
    // Last, so the threads are stopped and joined before the state they share goes.
    std::vector<std::jthread> m_workers;
};

}  // namespace zrt

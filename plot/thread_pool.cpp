#include "plot/thread_pool.h"

#include <algorithm>

namespace zrt {

namespace {

// Bands follow each other closely: a thread that runs out of work yields this many times,
// watching for more, before it goes to sleep, which takes far longer to come back from.
constexpr int kYieldsBeforeSleep = 200;

constexpr uint64_t kTaskBits = 32;
constexpr uint64_t kTaskMask = (uint64_t{1} << kTaskBits) - 1;

template <typename Ready>
bool yieldUntil(Ready ready) {
    for (int i = 0; i < kYieldsBeforeSleep; ++i) {
        if (ready()) return true;
        std::this_thread::yield();
    }
    return ready();
}

}  // namespace

int machineThreadCount() {
    const unsigned cores = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(cores, 1u, static_cast<unsigned>(kMaxPoolThreads)));
}

ThreadPool::ThreadPool(int threads) : m_threadCount(std::clamp(threads, 1, kMaxPoolThreads)) {
    m_workers.reserve(static_cast<std::size_t>(m_threadCount - 1));
    for (int thread = 1; thread < m_threadCount; ++thread)
        m_workers.emplace_back([this, thread](std::stop_token stop) { work(stop, thread); });
}

ThreadPool::~ThreadPool() {
    for (std::jthread& worker : m_workers) worker.request_stop();
}

void ThreadPool::start(PoolTask& task, int64_t count) {
    std::lock_guard lock(m_mutex);
    m_task = &task;
    m_count = count;
    uint64_t batch = (m_batch.load(std::memory_order_relaxed) + 1) & kTaskMask;
    if (batch == 0) batch = 1;  // 0 is the number before the first batch
    m_done.store(0, std::memory_order_relaxed);
    m_claim.store(batch << kTaskBits, std::memory_order_relaxed);
    m_batch.store(batch, std::memory_order_release);
    if (m_sleepingWorkers > 0) m_workReady.notify_all();
}

void ThreadPool::finish() {
    const int64_t count = m_count;
    m_done.fetch_add(runTasks(*m_task, m_batch.load(std::memory_order_relaxed), count, 0),
                     std::memory_order_acq_rel);
    const auto done = [&] { return m_done.load(std::memory_order_acquire) == count; };
    if (yieldUntil(done)) return;
    std::unique_lock lock(m_mutex);
    m_batchDone.wait(lock, done);
}

int64_t ThreadPool::runTasks(PoolTask& task, uint64_t batch, int64_t count, int thread) {
    int64_t ran = 0;
    uint64_t claim = m_claim.load(std::memory_order_relaxed);
    while ((claim >> kTaskBits) == batch && static_cast<int64_t>(claim & kTaskMask) < count) {
        if (!m_claim.compare_exchange_weak(claim, claim + 1, std::memory_order_relaxed)) continue;
        task.run(static_cast<int64_t>(claim & kTaskMask), thread);
        ++ran;
        claim = m_claim.load(std::memory_order_relaxed);
    }
    return ran;
}

void ThreadPool::work(std::stop_token stop, int thread) {
    uint64_t seen = 0;
    const auto fresh = [&] { return m_batch.load(std::memory_order_acquire) != seen; };
    for (;;) {
        yieldUntil([&] { return fresh() || stop.stop_requested(); });
        PoolTask* task = nullptr;
        int64_t count = 0;
        {
            std::unique_lock lock(m_mutex);
            ++m_sleepingWorkers;
            const bool woken = m_workReady.wait(lock, stop, fresh);
            --m_sleepingWorkers;
            if (!woken) return;
            seen = m_batch.load(std::memory_order_relaxed);
            task = m_task;
            count = m_count;
        }
        const int64_t ran = runTasks(*task, seen, count, thread);
        if (ran > 0 && m_done.fetch_add(ran, std::memory_order_acq_rel) + ran == count) {
            std::lock_guard lock(m_mutex);
            m_batchDone.notify_all();
        }
    }
}

}  // namespace zrt

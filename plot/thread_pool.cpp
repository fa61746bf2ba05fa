#include "plot/thread_pool.h"

#include <algorithm>

namespace zrt {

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
    std::unique_lock lock(m_mutex);
    // A worker that woke late for the last batch may still be about to claim from it.
    m_changed.wait(lock, [this] { return m_busyWorkers == 0; });
    m_task = &task;
    m_count = count;
    m_next.store(0, std::memory_order_relaxed);
    m_done = 0;
    ++m_batch;
    lock.unlock();
    m_changed.notify_all();
}

void ThreadPool::finish() {
    const int64_t ran = runTasks(*m_task, m_count, 0);
    std::unique_lock lock(m_mutex);
    m_done += ran;
    m_changed.wait(lock, [this] { return m_done == m_count; });
    m_task = nullptr;
}

int64_t ThreadPool::runTasks(PoolTask& task, int64_t count, int thread) {
    int64_t ran = 0;
    for (int64_t index; (index = m_next.fetch_add(1, std::memory_order_relaxed)) < count; ++ran)
        task.run(index, thread);
    return ran;
}

void ThreadPool::work(std::stop_token stop, int thread) {
    uint64_t seen = 0;
    std::unique_lock lock(m_mutex);
    while (m_changed.wait(lock, stop, [&] { return m_batch != seen && m_task != nullptr; })) {
        seen = m_batch;
        PoolTask& task = *m_task;
        const int64_t count = m_count;
        ++m_busyWorkers;
        lock.unlock();
        const int64_t ran = runTasks(task, count, thread);
        lock.lock();
        --m_busyWorkers;
        m_done += ran;
        m_changed.notify_all();
    }
}

}  // namespace zrt

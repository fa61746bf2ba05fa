#include "plot/thread_pool.h"

#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/info.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/task_arena.h>

#include <algorithm>
#include <atomic>

#include "plot/cpu_quota.h"

namespace zrt {

struct ThreadPool::Arena {
    tbb::task_arena arena;
};

int machineThreadCount() {
    // oneTBB counts the CPUs of the affinity mask; a quota may allow fewer at once.
    int threads = tbb::info::default_concurrency();
    const int quota = processQuotaThreads();
    if (quota > 0) threads = std::min(threads, quota);
    return std::clamp(threads, 1, kMaxPoolThreads);
}

ThreadPool::ThreadPool(int threads)
    : m_threadCount(std::clamp(threads, 1, machineThreadCount())),
      m_arena(std::make_unique<Arena>(Arena{tbb::task_arena(m_threadCount)})) {}

// Defined here because unique_ptr can delete an Arena only where its type is complete.
ThreadPool::~ThreadPool() = default;

int ThreadPool::currentSlot() {
    return std::max(0, tbb::this_task_arena::current_thread_index());
}

void ThreadPool::runInArena(void* work, void (*call)(void*)) {
    m_arena->arena.execute([&] { call(work); });
}

void ThreadPool::forEachIn(int64_t count, void* body, void (*call)(void*, int64_t, int64_t)) {
    // The hand-overs to the pieces and back in atomics of their own as well: ThreadSanitizer does
    // not see the ones inside oneTBB's library.
    std::atomic<bool> started{false};
    std::atomic<int64_t> finished{0};
    started.store(true, std::memory_order_release);
    m_arena->arena.execute([&] {
        tbb::parallel_for(tbb::blocked_range<int64_t>(0, count),
                          [&](const tbb::blocked_range<int64_t>& piece) {
                              started.load(std::memory_order_acquire);
                              call(body, piece.begin(), piece.end());
                              finished.fetch_add(1, std::memory_order_release);
                          });
    });
    // Pairs with the release in each piece, making their writes visible to the caller; the count
    // itself is not used.
    finished.load(std::memory_order_acquire);
}

}  // namespace zrt

#include "plot/thread_pool.h"

#include <oneapi/tbb/task_arena.h>

#include <algorithm>
#include <thread>

namespace zrt {

struct ThreadPool::Arena {
    tbb::task_arena arena;
};

int machineThreadCount() {
    const unsigned cores = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(cores, 1u, static_cast<unsigned>(kMaxPoolThreads)));
}

ThreadPool::ThreadPool(int threads)
    : m_threadCount(std::clamp(threads, 1, kMaxPoolThreads)),
      m_arena(std::make_unique<Arena>(Arena{tbb::task_arena(m_threadCount)})) {}

ThreadPool::~ThreadPool() = default;

void ThreadPool::runInArena(void* work, void (*call)(void*)) {
    m_arena->arena.execute([&] { call(work); });
}

}  // namespace zrt

#pragma once
// The threads a walk shares its rows out to: an arena of oneTBB's with a fixed number of slots,
// the calling thread's among them.

#include <cstdint>
#include <memory>

namespace zrt {

// The most threads a pool is made with; the command line takes no more either.
constexpr int kMaxPoolThreads = 64;

// The number of threads the machine runs at once for this process: the CPUs its affinity mask
// holds (taskset, a container's cpuset), fewer where a control group's CPU quota allows fewer;
// at least 1, at most kMaxPoolThreads.
int machineThreadCount();

class ThreadPool {
  public:
    // threads counts the calling thread: a pool of 1 runs everything on it. Held to
    // [1, machineThreadCount()]: more would only take turns on the same CPUs, and oneTBB, which
    // has no more workers, would say so on standard error.
    explicit ThreadPool(int threads);
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;
    ~ThreadPool();

    int threadCount() const { return m_threadCount; }

    // The slot of the calling thread in the pool it runs a piece of work for, from 0 to
    // threadCount() - 1: no two pieces run at once in one slot.
    static int currentSlot();

    // Runs work() on the calling thread, where the oneTBB algorithms it starts share their tasks
    // out to at most threadCount threads.
    template <typename Work>
    void run(Work& work) {
        runInArena(&work, [](void* w) { (*static_cast<Work*>(w))(); });
    }

    // Runs body(begin, end) over pieces of [0, count) on the pool's threads; returns once every
    // piece has run.
    template <typename Body>
    void forEach(int64_t count, Body& body) {
        forEachIn(count, &body, [](void* b, int64_t begin, int64_t end) {
            (*static_cast<Body*>(b))(begin, end);
        });
    }

  private:
    struct Arena;  // kept out of this header: oneTBB's headers and Qt's keywords clash

    void runInArena(void* work, void (*call)(void*));
    void forEachIn(int64_t count, void* body, void (*call)(void*, int64_t, int64_t));

    const int m_threadCount;
    std::unique_ptr<Arena> m_arena;
};

}  // namespace zrt

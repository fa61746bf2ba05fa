/*
 * These definitions replace the C library's allocation functions for the whole process, forward to
 * its internal entry points and note each block's usable size in shared atomics while counting is
 * on.
 */
#include "bench/heap_count.h"

#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstddef>

extern "C" {
// Calling malloc from its own replacement would recurse, so glibc's underlying functions are
// declared here.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* block);
}

namespace {

std::atomic<bool> counting{false};
std::atomic<long long> takenBytes{0};
std::atomic<long long> takenBlocks{0};
std::atomic<long long> liveBytes{0};
std::atomic<long long> peakLiveBytes{0};

void noteTaken(void* block) {
    if (!block || !counting.load(std::memory_order_relaxed)) return;
    const auto size = static_cast<long long>(malloc_usable_size(block));
    takenBytes += size;
    ++takenBlocks;
    // The sum is net growth since the start: freeing an older block of 100 usable bytes moves it
    // from 0 to -100.
    const long long live = liveBytes += size;
    long long peak = peakLiveBytes.load();
    // A failed exchange reloads peak: with live 300 and peak 200, another thread's 250 causes a
    // retry, its 400 ends the loop.
    while (live > peak && !peakLiveBytes.compare_exchange_weak(peak, live)) {
    }
}

void noteReleased(void* block) {
    if (!block || !counting.load(std::memory_order_relaxed)) return;
    liveBytes -= static_cast<long long>(malloc_usable_size(block));
}

}  // namespace

// Outside a counted stretch these only forward to the C library.
extern "C" {
void* malloc(std::size_t size) noexcept {
    void* block = __libc_malloc(size);
    noteTaken(block);
    return block;
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    void* block = __libc_calloc(count, size);
    noteTaken(block);
    return block;
}
void* realloc(void* block, std::size_t size) noexcept {
    // The old size must be read before the call, which may free the block.
    noteReleased(block);
    void* moved = __libc_realloc(block, size);
    // A null result with nonzero size leaves the old block allocated, so it is noted again to
    // restore liveBytes.
    noteTaken(moved ? moved : (size == 0 ? nullptr : block));
    return moved;
}
void free(void* block) noexcept {
    noteReleased(block);
    __libc_free(block);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept {
    void* block = __libc_memalign(alignment, size);
    noteTaken(block);
    return block;
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    // Going through memalign notes the block once.
    return memalign(alignment, size);
}
int posix_memalign(void** result, std::size_t alignment, std::size_t size) noexcept {
    void* block = memalign(alignment, size);
    if (!block) return ENOMEM;
    *result = block;
    return 0;
}
}

namespace zrt {

void startHeapCount() {
    takenBytes = 0;
    takenBlocks = 0;
    liveBytes = 0;
    peakLiveBytes = 0;
    // Switched on last, after the totals are zeroed.
    counting = true;
}

HeapCount stopHeapCount() {
    counting = false;
    return {takenBytes.load(), takenBlocks.load(), peakLiveBytes.load()};
}

}  // namespace zrt

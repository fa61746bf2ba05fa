/*
 * Sends the replaced operator new through malloc and counts each call in an atomic.
 */
#include "tests/support/allocation_count.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> allocations{0};

}  // namespace

long zrt::allocationCount() {
    return allocations.load();
}

void* operator new(std::size_t size) {
    ++allocations;
    // malloc(0) may return null, which here would abort, so an empty request takes one byte.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    std::abort();
}
// The scalar form does the counting, so an array counts once.
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}

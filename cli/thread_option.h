#pragma once
// The --threads N option of the commands that walk grids: how many threads evaluate them, the
// calling thread included.

#include <charconv>
#include <cstring>

#include "plot/thread_pool.h"

namespace zrt {

constexpr const char* kThreadsOption = "--threads";

// Reads the whole of text as a thread count from 1 to kMaxPoolThreads; false (threads
// untouched) otherwise.
inline bool parseThreadCount(const char* text, int& threads) {
    const char* end = text + std::strlen(text);
    int value = 0;
    const auto [stop, error] = std::from_chars(text, end, value);
    if (error != std::errc() || stop != end || value < 1 || value > kMaxPoolThreads) return false;
    threads = value;
    return true;
}

}  // namespace zrt

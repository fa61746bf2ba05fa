#pragma once
// The heap a stretch of a benchmark takes: every block of the process goes through the C library
// functions that heap_count.cpp puts in front of it, which count only between start and stop.

namespace zrt {

struct HeapCount {
    long long takenBytes = 0;   // usable bytes of the blocks taken
    long long takenBlocks = 0;  // blocks taken
    long long peakLiveBytes = 0;  // most bytes held at once, counted from the start
};

// Starts counting from nothing; a benchmark counts one stretch at a time.
void startHeapCount();
// Stops counting and returns what the stretch took.
HeapCount stopHeapCount();

}  // namespace zrt

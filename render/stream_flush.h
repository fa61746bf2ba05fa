#pragma once
// Streamed passes hand the rasteriser their primitives in portions: a software rasteriser keeps
// every primitive of a frame until it is flushed, which for a large grid drawn once takes more
// memory than the grid would kept.

#include <GL/gl.h>

#include <cstdint>

namespace zrt {

class StreamFlush {
  public:
    // After each grid row of columns points sent.
    void rowSent(int64_t columns) {
        m_points += columns;
        if (m_points < kPoints) return;
        glFlush();
        m_points = 0;
    }

  private:
    static constexpr int64_t kPoints = 16384;
    int64_t m_points = 0;
};

}  // namespace zrt

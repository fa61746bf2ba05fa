#pragma once
// The wait cursor for a drawing pass that turns out long: nothing for a pass that ends within
// its first second, which is nearly every pass, and the wait cursor from then to the pass's end
// for the others, so that a window busy with a huge grid does not look hung.

#include <QElapsedTimer>

namespace zrt {

constexpr int kLongPassMilliseconds = 1000;

// Lives as long as the pass; the pass reports now and then that it still runs. Messages of the
// pass must wait until it is gone, or they would show the wait cursor too.
class LongPassCursor {
  public:
    explicit LongPassCursor(int afterMilliseconds = kLongPassMilliseconds);
    ~LongPassCursor();
    LongPassCursor(const LongPassCursor&) = delete;
    LongPassCursor& operator=(const LongPassCursor&) = delete;

    // Shows the wait cursor once the pass has run for the time given, unless it shows already.
    void stillRunning();

  private:
    QElapsedTimer m_clock;
    int m_afterMilliseconds;
    bool m_shown = false;
};

}  // namespace zrt

#pragma once
// A drawing pass of the view that turns out long keeps the window answering. The pass runs on
// the window's thread between its events; from half a second on it hands the events waiting to
// their windows now and then, between two rows, tells how far it has come, and stops at the next
// row once asked: by Esc, or by closing the window, which closes once the pass has ended. Until
// then the window's own input (keys, the pointer, shortcuts) is dropped, as under a modal
// dialog, and no timer runs (Play, the editor's delay), so that nothing changes the plot the
// pass is drawing; other windows, such as a message box, take their input as ever.

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <atomic>
#include <cstdint>
#include <functional>

namespace zrt {

constexpr int kAnsweringPassMilliseconds = 500;
// How often a long pass hands the events waiting to their windows.
constexpr int kPassEventsMilliseconds = 40;

// How far a long pass has come: the graph it draws (0 for graph 1) and the share of that
// graph's rows drawn, from 0 to 99.
struct PassProgress {
    int graph = 0;
    int percent = 0;
};

// The passes of one view, one at a time, each from begin() to end().
class LongPass : public QObject {
    Q_OBJECT

  public:
    // Passes drawing in window, which tell progress each time they hand the events on.
    explicit LongPass(std::function<void(const PassProgress&)> progress);
    ~LongPass() override;
    LongPass(const LongPass&) = delete;
    LongPass& operator=(const LongPass&) = delete;

    // How long a pass runs before it answers; tests ask for 0.
    void setAnsweringAfter(int milliseconds) { m_afterMilliseconds = milliseconds; }

    // A pass drawing in window starts.
    void begin(QWidget& window);
    // The pass has ended: the window has its input back, and closes now if that was asked for
    // meanwhile. Whether it was stopped.
    bool end();
    // Whether a pass runs.
    bool isRunning() const { return m_running; }

    // The pass draws graph g next, in rows rows (its walks together).
    void startGraph(int g, int64_t rows);
    // After each row drawn, on the thread of the pass.
    void rowDrawn();
    // Whether the pass is to end where it is; asked on any thread of the pass's walks.
    bool stopped() const { return m_stopped.load(std::memory_order_relaxed); }
    // Ends the pass at its next row, as Esc does.
    void stop();
    // Whether the pass has run long enough to answer events.
    bool isAnswering() const { return m_answering; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Whether watched is the window or a part of it.
    bool inWindow(QObject* watched) const;
    void handEventsOn();

    QPointer<QWidget> m_window;
    int m_afterMilliseconds = kAnsweringPassMilliseconds;
    std::function<void(const PassProgress&)> m_progress;
    QElapsedTimer m_clock;
    qint64 m_lastEvents = 0;
    bool m_running = false;
    bool m_answering = false;
    bool m_closeAsked = false;
    std::atomic<bool> m_stopped{false};
    int m_graph = 0;
    int64_t m_rows = 0;
    int64_t m_rowsDrawn = 0;
};

}  // namespace zrt

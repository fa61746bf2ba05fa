#include "ui/long_pass_cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace zrt {

LongPassCursor::LongPassCursor(int afterMilliseconds) : m_afterMilliseconds(afterMilliseconds) {
    m_clock.start();
}

LongPassCursor::~LongPassCursor() {
    if (m_shown) QGuiApplication::restoreOverrideCursor();
}

void LongPassCursor::stillRunning() {
    // Reaching the time is enough: with a time of 0 the first report shows the cursor.
    if (m_shown || m_clock.elapsed() < m_afterMilliseconds) return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    m_shown = true;
}

}  // namespace zrt

/*
 * Measures a pass from construction and sets at most one override cursor, which the destructor
 * pops; Qt stacks these cursors, so the calls must pair up.
 */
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
    if (m_shown || !m_clock.hasExpired(m_afterMilliseconds)) return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    m_shown = true;
}

}  // namespace zrt

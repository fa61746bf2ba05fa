#include "ui/plot_view_window.h"

#include <QCoreApplication>
#include <QEvent>

namespace zrt {

PlotViewWindow::PlotViewWindow(const QSurfaceFormat& format) {
    setSurfaceType(QSurface::OpenGLSurface);
    setFormat(format);
    setFlag(Qt::WindowTransparentForInput);
}

void PlotViewWindow::requestFrame() {
    if (m_framePending) return;
    m_framePending = true;
    // Posted rather than through requestUpdate, whose timer would hold every frame of Play back
    // by a few milliseconds; below input and timers, so that a tick of Play due meanwhile moves
    // the camera for this frame.
    QCoreApplication::postEvent(this, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}

bool PlotViewWindow::event(QEvent* event) {
    if (event->type() == QEvent::UpdateRequest) {
        m_framePending = false;
        if (isExposed()) emit frameDue();
        return true;
    }
    return QWindow::event(event);
}

void PlotViewWindow::exposeEvent(QExposeEvent*) {
    if (isExposed()) emit frameDue();
}

}  // namespace zrt

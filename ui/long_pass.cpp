#include "ui/long_pass.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QMetaObject>
#include <QWindow>
#include <algorithm>

namespace zrt {

namespace {

bool isUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
        case QEvent::NativeGesture:
        case QEvent::InputMethod: return true;
        default: return false;
    }
}

}  // namespace

LongPass::LongPass(std::function<void(const PassProgress&)> progress)
    : m_progress(std::move(progress)) {}

LongPass::~LongPass() {
    if (m_answering) QCoreApplication::instance()->removeEventFilter(this);
}

void LongPass::begin(QWidget& window) {
    m_window = &window;
    m_running = true;
    m_answering = false;
    m_closeAsked = false;
    m_stopped.store(false, std::memory_order_relaxed);
    m_graph = 0;
    m_rows = 0;
    m_rowsDrawn = 0;
    m_lastEvents = 0;
    m_clock.start();
}

bool LongPass::end() {
    m_running = false;
    if (m_answering) QCoreApplication::instance()->removeEventFilter(this);
    m_answering = false;
    // Asked for while the pass ran, the close waits for it to have gone: the window goes with
    // everything the pass was drawing with.
    if (m_closeAsked && m_window)
        QMetaObject::invokeMethod(
            m_window.data(), [window = m_window] { window->close(); }, Qt::QueuedConnection);
    m_closeAsked = false;
    const bool wasStopped = stopped();
    m_stopped.store(false, std::memory_order_relaxed);
    return wasStopped;
}

void LongPass::startGraph(int g, int64_t rows) {
    m_graph = g;
    m_rows = rows;
    m_rowsDrawn = 0;
}

void LongPass::stop() {
    m_stopped.store(true, std::memory_order_relaxed);
}

void LongPass::rowDrawn() {
    // The view's other pictures (a copy, a grab) run as commands, with the window waiting.
    if (!m_running) return;
    ++m_rowsDrawn;
    const qint64 now = m_clock.elapsed();
    if (!m_answering) {
        if (now < m_afterMilliseconds) return;
        m_answering = true;
        QCoreApplication::instance()->installEventFilter(this);
    } else if (now - m_lastEvents < kPassEventsMilliseconds) {
        return;
    }
    m_lastEvents = now;
    handEventsOn();
}

void LongPass::handEventsOn() {
    if (m_progress) {
        const int64_t percent = m_rows > 0 ? m_rowsDrawn * 100 / m_rows : 0;
        m_progress({m_graph, static_cast<int>(std::clamp<int64_t>(percent, 0, 99))});
    }
    // Timers stay for after the pass: Play would move the camera and the editor's delay store
    // into the plot under the pass.
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::X11ExcludeTimers);
}

bool LongPass::inWindow(QObject* watched) const {
    if (!m_window) return false;
    if (auto* window = qobject_cast<QWindow*>(watched)) return window == m_window->windowHandle();
    auto* widget = qobject_cast<QWidget*>(watched);
    // A floating part of the window (the editor, the tool bar) is the window's; a dialog, such
    // as a message box, is a window of its own.
    for (QWidget* top = widget ? widget->window() : nullptr; top;) {
        if (top == m_window) return true;
        if (qobject_cast<QDialog*>(top) || top->isModal()) return false;
        QWidget* parent = top->parentWidget();
        top = parent ? parent->window() : nullptr;
    }
    return false;
}

bool LongPass::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Close && watched == m_window) {
        m_closeAsked = true;
        stop();
        event->ignore();
        return true;
    }
    if (!isUserInput(type) || !inWindow(watched)) return QObject::eventFilter(watched, event);
    if (type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) stop();
    // An override taken lets no shortcut of the window run for the key.
    if (type == QEvent::ShortcutOverride) event->accept();
    return true;
}

}  // namespace zrt

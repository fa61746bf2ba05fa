#include "ui/main_window.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QMenuBar>
#include <QMimeData>
#include <QToolBar>

#include "res/document_string.h"
#include "ui/about_dialog.h"
#include "ui/plot_view.h"
#include "ui/window_actions.h"

namespace zrt {

namespace {

template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};

}  // namespace

MainWindow::MainWindow(Prompts& prompts, int argc, char** argv, QWidget* parent)
    : QMainWindow(parent) {
    // The frame's title is the first field of its document string.
    setWindowTitle(QString::fromUtf8(kDocumentString).section('\n', 0, 0));
    m_view = new PlotView(prompts, argc, argv, this);
    setCentralWidget(m_view);
    buildToolBar();
    buildActions();
    setAcceptDrops(true);
    resize(800, 600);
}

void MainWindow::buildToolBar() {
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName("toolBar");
    m_toolBar->setIconSize(QSize(16, 15));
    m_toolBar->setAllowedAreas(Qt::AllToolBarAreas);
    m_toolBar->setMovable(true);
    m_toolBar->setFloatable(true);
    addToolBar(Qt::TopToolBarArea, m_toolBar);
}

void MainWindow::buildActions() {
    QMenu* menu = nullptr;
    for (const WindowAction& row : windowActions()) {
        const QString popup = QString::fromUtf8(row.menu);
        if (!menu || menu->title() != popup) {
            menu = menuBar()->addMenu(popup);
            // Every separator of the table is drawn, the one closing Camera included.
            menu->setSeparatorsCollapsible(false);
        }
        if (!row.name) {
            menu->addSeparator();
            continue;
        }
        QAction* item = makeMenuItem(row);
        menu->addAction(item);
        addAccelerator(row);
        if (row.toolBarImage) {
            item->setIcon(QIcon(QString::fromUtf8(row.toolBarImage)));
            m_toolBar->addAction(item);
        }
    }
}

QAction* MainWindow::makeMenuItem(const WindowAction& row) {
    QAction* item = nullptr;
    if (std::holds_alternative<ToolBarToggle>(row.slot)) {
        item = m_toolBar->toggleViewAction();
        item->setText(QString::fromUtf8(row.text));
    } else {
        item = new QAction(QString::fromUtf8(row.text), this);
        connectToSlot(item, row);
    }
    item->setObjectName(QString::fromUtf8(row.name));
    if (row.statusTip) item->setStatusTip(QString::fromUtf8(row.statusTip));
    if (row.toolTip) item->setToolTip(QString::fromUtf8(row.toolTip));
    item->setIconVisibleInMenu(false);
    if (row.checkedBy) {
        item->setCheckable(true);
        connect(m_view, row.checkedBy, item, &QAction::setChecked);
    }
    followPlaying(item, row);
    return item;
}

// The keys are an action of the window of their own: on the menu item, Qt would show them
// beside texts that name them already, or on items whose texts do not.
void MainWindow::addAccelerator(const WindowAction& row) {
    QList<QKeySequence> keys;
    for (QKeyCombination key : row.keys) {
        if (key.key() != Qt::Key_unknown) keys.append(QKeySequence(key));
    }
    if (keys.isEmpty()) return;
    auto* accelerator = new QAction(this);
    accelerator->setObjectName(QString::fromUtf8(row.name) + QStringLiteral("Keys"));
    accelerator->setShortcuts(keys);
    accelerator->setShortcutContext(Qt::WindowShortcut);
    connectToSlot(accelerator, row);
    followPlaying(accelerator, row);
    addAction(accelerator);
}

void MainWindow::followPlaying(QAction* action, const WindowAction& row) {
    if (row.idleWhilePlaying)
        connect(m_view, &PlotView::playingChanged, action, &QAction::setDisabled);
}

void MainWindow::connectToSlot(QAction* action, const WindowAction& row) {
    std::visit(Overloaded{
                   [&](ViewSlot slot) { connect(action, &QAction::triggered, m_view, slot); },
                   [&](WindowSlot slot) { connect(action, &QAction::triggered, this, slot); },
                   [&](WidgetSlot slot) { connect(action, &QAction::triggered, this, slot); },
                   [&](ToolBarToggle) {
                       connect(action, &QAction::triggered, m_toolBar->toggleViewAction(),
                               &QAction::trigger);
                   },
               },
               row.slot);
}

void MainWindow::showAbout() {
    if (m_view->isPlaying()) return;
    AboutDialog dialog(this);
    dialog.runModal();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    for (const QUrl& url : event->mimeData()->urls()) {
        if (!url.isLocalFile()) continue;
        event->acceptProposedAction();
        m_view->openSettingsFile(url.toLocalFile().toStdString());
        return;
    }
}

}  // namespace zrt

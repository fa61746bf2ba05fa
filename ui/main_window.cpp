#include "ui/main_window.h"

#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QMenuBar>
#include <QMimeData>
#include <QToolBar>

#include "res/document_string.h"
#include "ui/about_dialog.h"
#include "ui/plot_view.h"
#include "ui/recent_files.h"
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
    connect(m_view, &PlotView::settingsFileUsed, this, &MainWindow::rememberSettingsFile);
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
    } else if (std::holds_alternative<RecentFilesMenu>(row.slot)) {
        m_recentFilesMenu = new QMenu(QString::fromUtf8(row.text), this);
        m_recentFilesMenu->setToolTipsVisible(true);
        // Another window may have changed the list since.
        connect(m_recentFilesMenu, &QMenu::aboutToShow, this, &MainWindow::rebuildRecentFilesMenu);
        rebuildRecentFilesMenu();
        item = m_recentFilesMenu->menuAction();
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
                   [&](RecentFilesMenu) {},
               },
               row.slot);
}

void MainWindow::showAbout() {
    if (m_view->isPlaying()) return;
    AboutDialog dialog(this);
    dialog.runModal();
}

void MainWindow::openRecentFile(const QString& path) {
    if (m_view->isPlaying()) return;
    if (!QFileInfo::exists(path)) {
        removeRecentFile(path);
        rebuildRecentFilesMenu();
        const QString text = QStringLiteral("%1 no longer exists and is removed from Recent Files.")
                                 .arg(QDir::toNativeSeparators(path));
        m_view->prompts().message(text.toUtf8().constData());
        return;
    }
    m_view->openSettingsFile(path.toStdString());
}

void MainWindow::rememberSettingsFile(const QString& path) {
    addRecentFile(path);
    rebuildRecentFilesMenu();
}

void MainWindow::rebuildRecentFilesMenu() {
    // The item chosen may be the one running this; it goes once its signal has returned.
    for (QAction* old : m_recentFilesMenu->actions()) {
        m_recentFilesMenu->removeAction(old);
        old->deleteLater();
    }
    const QStringList files = recentFiles();
    for (int i = 0; i < files.size(); ++i) {
        const QString path = files[i];
        QAction* item = m_recentFilesMenu->addAction(recentFileItemText(i, path));
        item->setStatusTip(QDir::toNativeSeparators(path));
        item->setToolTip(QDir::toNativeSeparators(path));
        connect(item, &QAction::triggered, this, [this, path] { openRecentFile(path); });
    }
    if (files.isEmpty())
        m_recentFilesMenu->addAction(QStringLiteral("No recent files"))->setEnabled(false);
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

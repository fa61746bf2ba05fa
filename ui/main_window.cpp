#include "ui/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFileInfo>
#include <QKeySequence>
#include <QList>
#include <QMenuBar>
#include <QMimeData>
#include <QToolBar>
#include <cstring>

#include "res/document_string.h"
#include "ui/about_dialog.h"
#include "ui/language.h"
#include "ui/plot_view.h"
#include "ui/recent_files.h"
#include "ui/tool_bar_icon.h"
#include "ui/window_actions.h"

namespace zrt {

namespace {

template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};

QString translated(const char* text) {
    return QCoreApplication::translate(kWindowActionsContext, text);
}

// Each language by its own name, so that whoever cannot read the other finds theirs.
struct LanguageItem {
    Language language;
    const char* name;
};

constexpr LanguageItem kLanguageItems[] = {
    {Language::Japanese, "日本語"},
    {Language::English, "English"},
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
    // The view read its command line's file before the signal could reach the window.
    if (!m_view->commandLineFile().isEmpty()) rememberSettingsFile(m_view->commandLineFile());
    setAcceptDrops(true);
    resize(800, 600);
}

void MainWindow::buildToolBar() {
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName("toolBar");
    m_toolBar->setIconSize(kToolBarImageSize);
    m_toolBar->setAllowedAreas(Qt::AllToolBarAreas);
    m_toolBar->setMovable(true);
    m_toolBar->setFloatable(true);
    addToolBar(Qt::TopToolBarArea, m_toolBar);
}

void MainWindow::buildActions() {
    QMenu* menu = nullptr;
    const char* popup = nullptr;
    for (const WindowAction& row : windowActions()) {
        if (!menu || std::strcmp(popup, row.menu) != 0) {
            popup = row.menu;
            menu = menuBar()->addMenu(translated(popup));
            m_translatedMenus.push_back({menu, popup});
            // Every separator of the table is drawn, the one closing Camera included.
            menu->setSeparatorsCollapsible(false);
        }
        if (!row.name) {
            menu->addSeparator();
            continue;
        }
        QAction* item = makeMenuItem(row);
        m_translatedItems.push_back({item, &row});
        menu->addAction(item);
        addAccelerator(row);
        if (row.toolBarImage) {
            item->setIcon(toolBarIcon(row.toolBarImage));
            m_toolBar->addAction(item);
        }
    }
}

QAction* MainWindow::makeMenuItem(const WindowAction& row) {
    QAction* item = nullptr;
    if (std::holds_alternative<ToolBarToggle>(row.slot)) {
        item = m_toolBar->toggleViewAction();
    } else if (std::holds_alternative<LanguageMenu>(row.slot)) {
        item = makeLanguageMenu()->menuAction();
    } else if (std::holds_alternative<RecentFilesMenu>(row.slot)) {
        m_recentFilesMenu = new QMenu(this);
        m_recentFilesMenu->setToolTipsVisible(true);
        // Another window may have changed the list since.
        connect(m_recentFilesMenu, &QMenu::aboutToShow, this, &MainWindow::rebuildRecentFilesMenu);
        rebuildRecentFilesMenu();
        item = m_recentFilesMenu->menuAction();
    } else {
        item = new QAction(this);
        connectToSlot(item, row);
    }
    item->setObjectName(QString::fromUtf8(row.name));
    translateMenuItem(item, row);
    item->setIconVisibleInMenu(false);
    if (row.checkedBy) {
        item->setCheckable(true);
        if (row.checkedAtStart) item->setChecked((m_view->*row.checkedAtStart)());
        connect(m_view, row.checkedBy, item, &QAction::setChecked);
    }
    followPlaying(item, row);
    return item;
}

void MainWindow::translateMenuItem(QAction* item, const WindowAction& row) {
    item->setText(translated(row.text));
    if (row.statusTip) item->setStatusTip(translated(row.statusTip));
    if (row.toolTip) item->setToolTip(translated(row.toolTip));
}

QMenu* MainWindow::makeLanguageMenu() {
    auto* menu = new QMenu(this);
    auto* group = new QActionGroup(menu);
    group->setExclusive(true);
    for (const LanguageItem& choice : kLanguageItems) {
        QAction* item = menu->addAction(QString::fromUtf8(choice.name));
        item->setObjectName(QStringLiteral("actionLanguage_") + languageCode(choice.language));
        item->setCheckable(true);
        item->setChecked(choice.language == currentLanguage());
        group->addAction(item);
        const Language language = choice.language;
        connect(item, &QAction::triggered, this, [this, language] { chooseLanguage(language); });
    }
    return menu;
}

void MainWindow::chooseLanguage(Language language) {
    storeLanguage(language);
    applyLanguage(language);
}

void MainWindow::retranslate() {
    for (const auto& [menu, title] : m_translatedMenus) menu->setTitle(translated(title));
    for (const auto& [item, row] : m_translatedItems) translateMenuItem(item, *row);
    rebuildRecentFilesMenu();
}

void MainWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QMainWindow::changeEvent(event);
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
                   [&](LanguageMenu) {},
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
        const QString text = tr("%1 no longer exists and is removed from Recent Files.")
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
    if (files.isEmpty()) m_recentFilesMenu->addAction(tr("No recent files"))->setEnabled(false);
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

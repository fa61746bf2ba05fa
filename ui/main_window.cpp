/*
 * Builds the main window around one plot document and keeps menus, tool bar, keys and status bar
 * in step with that document, its view and its editor. The constructor makes these first, then
 * walks the action table, turning its rows into menu items, separators, key actions and tool bar
 * buttons. Clicks go out through connectToSlot; signals come back to set check marks, enabled
 * states and texts. A language change arrives as an event and makes the texts again from the rows
 * and titles kept at building. The destructor takes the parts down in a fixed order, since they
 * refer to one another.
 */
#include "ui/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <cstring>

#include "document/plot_document.h"
#include "res/document_string.h"
#include "ui/about_dialog.h"
#include "ui/example_gallery.h"
#include "ui/guide_window.h"
#include "ui/language.h"
#include "ui/messages.h"
#include "ui/plot_editor.h"
#include "ui/plot_view.h"
#include "ui/recent_files.h"
#include "ui/tool_bar_icon.h"
#include "ui/view_host.h"
#include "ui/window_actions.h"

namespace zrt {

namespace {

// Joins several lambdas into one callable whose overloads std::visit picks by the type the variant
// holds. A kind of slot that no lambda accepts stops the build, so a new kind in the action table
// cannot be forgotten in connectToSlot.
template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
// C++20 deduces an aggregate's arguments without it, but not every compiler does yet.
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

// Looks the text up in the language in force at the call and gives the text itself back when there
// is no translation. Callers keep the untranslated text, as a translated one cannot be looked up
// again.
QString translated(const char* text) {
    return QCoreApplication::translate(kWindowActionsContext, text);
}

// Each language by its own name, so that whoever cannot read the other finds theirs.
struct LanguageItem {
    Language language;
    const char* name;
};

// Undo and Redo with the name of their step.
const char* const kUndoStepText = QT_TRANSLATE_NOOP("zrt::WindowActions", "Undo %1");
// The macro only marks the text for the translation tools; translateMenuItem looks it up when it
// is shown. The context written here has to be the one translated() uses, or the lookup finds
// nothing.
const char* const kRedoStepText = QT_TRANSLATE_NOOP("zrt::WindowActions", "Redo %1");

// The names are UTF-8 and never go through translated(), so they read the same in either language.
constexpr LanguageItem kLanguageItems[] = {
    {Language::Japanese, "日本語"},
    {Language::English, "English"},
};

}  // namespace

MainWindow::MainWindow(Prompts& prompts, ThreadPool& pool, int argc, char** argv,
                       QWidget* parent)
    : QMainWindow(parent) {
    // The frame's title is the first field of its document string.
    setWindowTitle(QString::fromUtf8(kDocumentString).section('\n', 0, 0));
    m_document = new PlotDocument(prompts, pool, this);
    // Its messages come before the window is shown.
    const QString commandLineFile = m_document->readCommandLine(argc, argv);
    // The view and the editor take a reference to the document, so it has to exist before them.
    m_view = new PlotView(*m_document, pool, this);
    m_host = std::make_unique<ViewHost>(*m_view, this);
    m_document->setHost(m_host.get());
    setCentralWidget(m_view);
    m_editor = new PlotEditor(*m_document, this);
    addDockWidget(Qt::RightDockWidgetArea, m_editor);
    m_editor->hide();
    // Shown, the editor takes the keys at graph 1's first field; hidden, it gives them back to the
    // picture.
    connect(m_editor, &QDockWidget::visibilityChanged, this, [this](bool shown) {
        // A dock also reports false when another tab covers it, so false alone does not mean
        // hidden; isVisible() tells the two apart before the keys are given away.
        if (shown)
            m_editor->firstField()->setFocus(Qt::ShortcutFocusReason);
        else if (!m_editor->isVisible())
            m_view->setFocus(Qt::OtherFocusReason);
    });
    // Escape in a field hands the keys back to the picture.
    connect(m_editor, &PlotEditor::escaped, m_view,
            [this] { m_view->setFocus(Qt::OtherFocusReason); });
    // The tool bar comes before the actions, which add buttons to it and use its toggle action.
    // The editor has to exist by then too, for its own toggle and for the keys left to the window.
    buildToolBar();
    buildActions();
    connect(m_document, &PlotDocument::settingsFileUsed, this, &MainWindow::rememberSettingsFile);
    // The command line was read before settingsFileUsed was connected, so its file is put on the
    // recent list by hand. This has to follow buildActions(), which makes the menu that gets
    // rebuilt.
    if (!commandLineFile.isEmpty()) rememberSettingsFile(commandLineFile);
    m_fileStatus = new QLabel(this);
    m_fileStatus->setObjectName("fileStatus");
    // A normal widget, which a message shown for a while (a file's lines not read, a status tip)
    // covers for that while.
    statusBar()->addWidget(m_fileStatus, 1);
    connect(m_document, &PlotDocument::modifiedChanged, this, &MainWindow::showFileStatus);
    connect(m_document, &PlotDocument::filePathChanged, this, &MainWindow::showFileStatus);
    showFileStatus();
    // The lines a file opened did not read are told for a while, beside the file's name, and
    // stay named at the right until the plot is saved or another opened.
    m_unreadLinesButton = new QToolButton(this);
    m_unreadLinesButton->setObjectName("unreadLines");
    m_unreadLinesButton->setAutoRaise(true);
    m_unreadLinesButton->hide();
    statusBar()->addPermanentWidget(m_unreadLinesButton);
    connect(m_unreadLinesButton, &QToolButton::clicked, this, [this] {
        m_document->prompts().message(
            translatedUnreadLineList(m_document->unreadLines()).toUtf8().constData());
    });
    // The message goes after 20000 ms, that is 20 seconds, while the button stays until one of the
    // two signals connected next hides it.
    const auto tellUnreadLines = [this] {
        statusBar()->showMessage(translatedUnreadLines(m_document->unreadLines()), 20000);
        showUnreadLines(true);
    };
    connect(m_document, &PlotDocument::filePathChanged, this, [this] { showUnreadLines(false); });
    connect(m_document, &PlotDocument::settingsFileUsed, this, [this] { showUnreadLines(false); });
    connect(m_document, &PlotDocument::linesNotRead, this, tellUnreadLines);
    // The file of the command line was read before the status bar was shown, which hides the
    // file's name under the message only once it is.
    if (!m_document->unreadLines().empty()) QTimer::singleShot(0, this, tellUnreadLines);
    followLongPasses();
    setAcceptDrops(true);
    resize(800, 600);
}

void MainWindow::showUnreadLines(bool shown) {
    const std::vector<UnreadLine>& unread = m_document->unreadLines();
    m_unreadLinesButton->setVisible(shown && !unread.empty());
    // isVisible() stays false while the window itself is not shown, even after setVisible(true). A
    // call before that would leave the button without its text, which is another reason why the
    // constructor puts off its first report.
    if (!m_unreadLinesButton->isVisible()) return;
    m_unreadLinesButton->setText(translatedUnreadLineCount(unread));
    m_unreadLinesButton->setToolTip(translatedUnreadLineList(unread));
}

void MainWindow::followLongPasses() {
    // The signal counts graphs from 0 and the message from 1: graph 0 at 42 percent reads "Drawing
    // graph 1: 42% (Esc stops)". No time is given, so the message stays until the next one
    // replaces it or the end of the pass clears it.
    connect(m_view, &PlotView::drawingProgress, this, [this](int graph, int percent) {
        statusBar()->showMessage(
            tr("Drawing graph %1: %2% (Esc stops)").arg(graph + 1).arg(percent));
    });
    connect(m_view, &PlotView::drawingEnded, this, [this](bool stopped) {
        // Clearing the message uncovers the file's name again. After a stopped pass the message
        // stays instead, without a time limit, because the picture does not match the plot until
        // something draws again.
        if (!stopped) {
            statusBar()->clearMessage();
            return;
        }
        statusBar()->showMessage(
            m_view->showsPictureBefore()
                ? tr("Drawing stopped: the picture is the one before; a change draws again")
                : tr("Drawing stopped; a change draws again"));
    });
}

MainWindow::~MainWindow() {
    // The document outlives the editor and the view, which show it until they go; the editor
    // goes first, as hiding it hands the keys to the view.
    delete m_editor;
    delete m_view;
    // m_host is a member and goes right after this body, while the document is a child object that
    // goes later, in the base class. Without this the document would hold a pointer to a destroyed
    // host in between.
    m_document->setHost(nullptr);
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

// Rows of one menu have to stand together in the table, because a new menu starts whenever the
// name differs from the row before. Rows File, File, View make two menus; File, View, File would
// make three.
void MainWindow::buildActions() {
    QMenu* menu = nullptr;
    const char* popup = nullptr;
    for (const WindowAction& row : windowActions()) {
        // The test of menu comes first, since popup is still null at the first row and strcmp must
        // not get it. Text is compared, not pointers, as equal literals may have different
        // addresses.
        if (!menu || std::strcmp(popup, row.menu) != 0) {
            popup = row.menu;
            menu = menuBar()->addMenu(translated(popup));
            m_translatedMenus.push_back({menu, popup});
            // Every separator of the table is drawn, the one closing Camera included.
            menu->setSeparatorsCollapsible(false);
        }
        // A row without a name is a separator. It is handled after the change of menu, so that it
        // lands in the menu its row names.
        if (!row.name) {
            menu->addSeparator();
            continue;
        }
        QAction* item = makeMenuItem(row);
        // The address of the row is kept, here and in the lambda of followHistory, so the table
        // has to stay in place as long as the window lives.
        m_translatedItems.push_back({item, &row});
        menu->addAction(item);
        addAccelerator(row);
        // Qt::Key_unknown marks an unused place in the row's keys and is skipped, as in
        // addAccelerator.
        if (row.overFields) {
            for (QKeyCombination key : row.keys)
                if (key.key() != Qt::Key_unknown) m_editor->leaveKeyToWindow(QKeySequence(key));
        }
        // The button is the menu item's own action, so text, check mark and enabled state are
        // shared without further connections.
        if (row.toolBarImage) {
            item->setIcon(toolBarIcon(row.toolBarImage));
            m_toolBar->addAction(item);
        }
    }
}

// Finds or makes the action for a row, then gives it name, texts, check mark and enabling in the
// same way for all kinds. The tool bar toggle and the submenus bring a working action along, so
// connectToSlot is called only for the actions made here.
QAction* MainWindow::makeMenuItem(const WindowAction& row) {
    QAction* item = nullptr;
    if (std::holds_alternative<ToolBarToggle>(row.slot)) {
        item = m_toolBar->toggleViewAction();
    } else if (std::holds_alternative<EditorToggle>(row.slot)) {
        // Not the dock's own toggleViewAction, which takes the dock's title for its text.
        item = new QAction(this);
        item->setCheckable(true);
        // The mark follows the dock itself, so closing the dock by its own button clears it too.
        // setChecked does not emit triggered, so this cannot run back into the toggle.
        connect(m_editor->toggleViewAction(), &QAction::toggled, item, &QAction::setChecked);
        connectToSlot(item, row);
    } else if (std::holds_alternative<LanguageMenu>(row.slot)) {
        item = makeLanguageMenu()->menuAction();
    } else if (std::holds_alternative<UndoItem>(row.slot) ||
               std::holds_alternative<RedoItem>(row.slot)) {
        item = new QAction(this);
        connectToSlot(item, row);
        followHistory(item, row);
    } else if (std::holds_alternative<RecentFilesMenu>(row.slot)) {
        m_recentFilesMenu = new QMenu(this);
        m_recentFilesMenu->setToolTipsVisible(true);
        // Another window may have changed the list since.
        connect(m_recentFilesMenu, &QMenu::aboutToShow, this, &MainWindow::rebuildRecentFilesMenu);
        rebuildRecentFilesMenu();
        item = m_recentFilesMenu->menuAction();
    } else if (std::holds_alternative<ExamplesMenu>(row.slot)) {
        m_examplesMenu = new QMenu(this);
        m_examplesMenu->setToolTipsVisible(true);
        rebuildExamplesMenu();
        item = m_examplesMenu->menuAction();
    } else {
        item = new QAction(this);
        connectToSlot(item, row);
    }
    item->setObjectName(QString::fromUtf8(row.name));
    translateMenuItem(item, row);
    item->setIconVisibleInMenu(false);
    // The signal tells only of later changes, so the state at the start is read from the view
    // where the row names a getter.
    if (row.checkedBy) {
        item->setCheckable(true);
        if (row.checkedAtStart) item->setChecked((m_view->*row.checkedAtStart)());
        connect(m_view, row.checkedBy, item, &QAction::setChecked);
    }
    followPlaying(item, row);
    followParameter(item, row);
    return item;
}

void MainWindow::translateMenuItem(QAction* item, const WindowAction& row) {
    // Undo and Redo name their step: their texts follow the history, their prefix the language.
    const bool undo = std::holds_alternative<UndoItem>(row.slot);
    if (undo || std::holds_alternative<RedoItem>(row.slot)) {
        const QString step =
            undo ? m_document->history().undoText() : m_document->history().redoText();
        // For a text "Undo\tCtrl+Z" and a step "Move", the prefix gives "Undo Move" and the part
        // from the tab on is added: "Undo Move\tCtrl+Z". The text and its translations must
        // contain a tab: without one, indexOf gives -1 and mid(-1) returns the whole text, which
        // would then appear twice.
        const QString text = translated(row.text);
        // The named step keeps the keys that the item's own text shows after its tab.
        item->setText(step.isEmpty() ? text
                                     : translated(undo ? kUndoStepText : kRedoStepText).arg(step) +
                                           text.mid(text.indexOf('\t')));
    } else {
        item->setText(translated(row.text));
    }
    if (row.statusTip) item->setStatusTip(translated(row.statusTip));
    if (row.toolTip) item->setToolTip(translated(row.toolTip));
}

QMenu* MainWindow::makeLanguageMenu() {
    auto* menu = new QMenu(this);
    auto* group = new QActionGroup(menu);
    // Choosing one language unchecks the other. The marks set while building emit toggled but not
    // triggered, so they do not call chooseLanguage.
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

// No text is renewed here: that happens in changeEvent, once the LanguageChange event reaches the
// window.
void MainWindow::chooseLanguage(Language language) {
    storeLanguage(language);
    applyLanguage(language);
}

void MainWindow::retranslate() {
    for (const auto& [menu, title] : m_translatedMenus) menu->setTitle(translated(title));
    for (const auto& [item, row] : m_translatedItems) translateMenuItem(item, *row);
    // These two menus are not in the translated lists, as their items come from files and folders;
    // building them again renews their group titles and the lines shown when they are empty.
    rebuildRecentFilesMenu();
    rebuildExamplesMenu();
    showFileStatus();
}

void MainWindow::showFileStatus() {
    // A plot without a path reads "New plot" and gets an empty tip; with a path only the file name
    // is shown, for instance "a.txt (unsaved changes)", and the tip has the full path.
    const QString name = m_document->filePath().isEmpty()
                             ? tr("New plot")
                             : QFileInfo(m_document->filePath()).fileName();
    m_fileStatus->setText(m_document->isModified() ? tr("%1 (unsaved changes)").arg(name) : name);
    m_fileStatus->setToolTip(QDir::toNativeSeparators(m_document->filePath()));
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!m_document->maybeSave()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void MainWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        // Passing the present visibility renews the texts of a shown button and leaves a hidden
        // one hidden.
        showUnreadLines(m_unreadLinesButton->isVisible());
    }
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
    // The key action has an enabled state of its own, so it has to follow the same signals as the
    // menu item. The history is not followed: the keys still work with an empty history, so that
    // Undo can first store what was typed and then take it back.
    followPlaying(accelerator, row);
    followParameter(accelerator, row);
    addAction(accelerator);
}

void MainWindow::followHistory(QAction* item, const WindowAction& row) {
    QUndoStack& history = m_document->history();
    const bool undo = std::holds_alternative<UndoItem>(row.slot);
    // The signals tell only of changes, so the first state is read from the history.
    item->setEnabled(undo ? history.canUndo() : history.canRedo());
    connect(&history, undo ? &QUndoStack::canUndoChanged : &QUndoStack::canRedoChanged, item,
            &QAction::setEnabled);
    connect(&history, &QUndoStack::indexChanged, item,
            [this, item, &row] { translateMenuItem(item, row); });
}

void MainWindow::followPlaying(QAction* action, const WindowAction& row) {
    // The signal carries true when playing starts, which setDisabled takes as it is.
    if (row.idleWhilePlaying)
        connect(m_view, &PlotView::playingChanged, action, &QAction::setDisabled);
}

void MainWindow::followParameter(QAction* action, const WindowAction& row) {
    if (!row.needsParameter) return;
    const auto follow = [this, action] { action->setEnabled(m_document->model().t.defined); };
    connect(m_document, &PlotDocument::plotChanged, action, follow);
    // Called once by hand, since the plot may have been read from the command line before this
    // connection existed.
    follow();
}

// Connects by the kind of slot in the row, for menu items and key actions alike. Both toggles
// trigger the action Qt keeps for the bar or dock, so its check mark stays right. The submenu
// kinds need empty handlers because std::visit must accept every kind.
void MainWindow::connectToSlot(QAction* action, const WindowAction& row) {
    std::visit(
        Overloaded{
            [&](ViewSlot slot) { connect(action, &QAction::triggered, m_view, slot); },
            [&](DocumentSlot slot) { connect(action, &QAction::triggered, m_document, slot); },
            // What is typed in the editor and not stored yet is the step to take back first.
            [&](UndoItem) {
                connect(action, &QAction::triggered, this, [this] {
                    m_editor->storeTypedChanges();
                    m_document->history().undo();
                });
            },
            [&](RedoItem) {
                // Storing comes first here too. If it adds a step, the history drops the steps
                // that could be redone, and redo() then does nothing, so typed text is not
                // overwritten by an older step.
                connect(action, &QAction::triggered, this, [this] {
                    m_editor->storeTypedChanges();
                    m_document->history().redo();
                });
            },
            [&](EditorToggle) {
                connect(action, &QAction::triggered, m_editor->toggleViewAction(),
                        &QAction::trigger);
            },
            [&](WindowSlot slot) { connect(action, &QAction::triggered, this, slot); },
            [&](WidgetSlot slot) { connect(action, &QAction::triggered, this, slot); },
            [&](ToolBarToggle) {
                connect(action, &QAction::triggered, m_toolBar->toggleViewAction(),
                        &QAction::trigger);
            },
            [&](RecentFilesMenu) {},
            [&](ExamplesMenu) {},
            [&](LanguageMenu) {},
        },
        row.slot);
}

void MainWindow::showAbout() {
    if (m_view->isPlaying()) return;
    AboutDialog dialog(this);
    dialog.runModal();
}

void MainWindow::showGuide() {
    const QString page = guidePage(guideFolder(), currentLanguage());
    if (page.isEmpty()) {
        const QString text = tr("The ZRT guide is not installed (share/doc/zrt/guide.html).");
        m_document->prompts().message(text.toUtf8().constData());
        return;
    }
    // The window is made once and reused; the page is looked up at each call, so after a change of
    // language the next call shows the other page.
    if (!m_guide) m_guide = new GuideWindow(this);
    m_guide->showPage(page);
}

void MainWindow::openRecentFile(const QString& path) {
    if (m_view->isPlaying()) return;
    if (!QFileInfo::exists(path)) {
        removeRecentFile(path);
        // path may belong to the menu item whose click runs this, and it is still read below for
        // the message. That holds only because the rebuild deletes old items later, not at once.
        rebuildRecentFilesMenu();
        const QString text = tr("%1 no longer exists and is removed from Recent Files.")
                                 .arg(QDir::toNativeSeparators(path));
        m_document->prompts().message(text.toUtf8().constData());
        return;
    }
    m_document->openFile(path);
}

void MainWindow::rememberSettingsFile(const QString& path) {
    addRecentFile(path);
    rebuildRecentFilesMenu();
}

void MainWindow::rebuildRecentFilesMenu() {
    // The item chosen may be the one running this; it goes once its signal has returned.
    for (QAction* old : m_recentFilesMenu->actions()) {
        // Taken out at once, so that the old items do not stand beside the new ones until they are
        // deleted. actions() returned a copy, so the removal does not disturb the loop.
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

void MainWindow::rebuildExamplesMenu() {
    // clear() deletes the items the menu owns but only takes the submenus out, which remain its
    // children; the loop after it deletes those, or they would pile up with each rebuild.
    m_examplesMenu->clear();
    for (QMenu* old : m_examplesMenu->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        old->deleteLater();
    for (const ExampleGroup& group : exampleGroups(examplesFolder())) {
        QMenu* menu = m_examplesMenu;
        if (!group.folder.isEmpty()) {
            // A line between the gallery's own plots and its groups.
            if (!m_examplesMenu->isEmpty() && !m_examplesMenu->actions().last()->menu())
                m_examplesMenu->addSeparator();
            // The separator above is added only when the last entry is not a submenu, so it comes
            // once: plots a and b with groups X and Y give a, b, line, X, Y.
            menu = m_examplesMenu->addMenu(exampleGroupTitle(group.folder));
            menu->setObjectName(QStringLiteral("menuExamples_") + group.folder);
            menu->setToolTipsVisible(true);
        }
        for (const QString& path : group.paths) {
            // Only the last suffix is cut: "wave.v2.txt" shows as "wave.v2".
            QAction* item = menu->addAction(QFileInfo(path).completeBaseName());
            item->setToolTip(QDir::toNativeSeparators(path));
            connect(item, &QAction::triggered, this,
                    [this, path] { m_document->openExample(path); });
        }
    }
    if (m_examplesMenu->isEmpty())
        m_examplesMenu->addAction(tr("No examples are installed"))->setEnabled(false);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Whether an address is a local file is not looked at until the drop.
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    for (const QUrl& url : event->mimeData()->urls()) {
        // Addresses that are not local files are passed over and the first local file is opened;
        // the rest of the drop is ignored, as the window holds one plot.
        if (!url.isLocalFile()) continue;
        event->acceptProposedAction();
        m_document->openFile(url.toLocalFile());
        return;
    }
}

}  // namespace zrt

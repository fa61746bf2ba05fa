#include "ui/main_window.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QIcon>
#include <QKeySequence>
#include <QMenuBar>
#include <QMimeData>
#include <QToolBar>

#include "res/accelerator_resource.h"
#include "res/command_ids.h"
#include "res/image_resource.h"
#include "res/menu_resource.h"
#include "res/string_resource.h"
#include "ui/plot_view.h"

namespace zrt {

namespace {

// A command string is "status prompt\ntool tip"; without "\n" it is only the prompt.
void applyCommandString(QAction* action, int id) {
    const char* text = loadString(id);
    if (!text) return;
    const QString string = QString::fromUtf8(text);
    const qsizetype split = string.indexOf('\n');
    action->setStatusTip(split < 0 ? string : string.left(split));
    if (split >= 0) action->setToolTip(string.mid(split + 1));
}

}  // namespace

MainWindow::MainWindow(Prompts& prompts, int argc, char** argv, std::function<void()> about,
                       QWidget* parent)
    : QMainWindow(parent), aboutCommand(std::move(about)) {
    // The frame's title is the first field of its document string.
    setWindowTitle(QString::fromUtf8(loadString(IDR_MAINFRAME)).section('\n', 0, 0));
    cubeView = new PlotView(prompts, argc, argv, this);
    setCentralWidget(cubeView);
    buildToolBar();
    buildMenu();
    buildAccelerators();
    connect(cubeView, &PlotView::commandStateChanged, this, &MainWindow::updateCommandUi);
    connect(this, &MainWindow::commandExecuted, this, &MainWindow::updateCommandUi);
    setAcceptDrops(true);
    resize(800, 600);
    updateCommandUi();
}

QAction* MainWindow::makeCommandAction(int id, const char* text) {
    auto* action = new QAction(QString::fromUtf8(text), this);
    action->setData(id);
    applyCommandString(action, id);
    connect(action, &QAction::triggered, this, [this, id] { runCommand(id); });
    return action;
}

void MainWindow::buildToolBar() {
    bar = new QToolBar(this);
    bar->setObjectName("toolBar");
    bar->setIconSize(QSize(16, 15));
    bar->setAllowedAreas(Qt::AllToolBarAreas);
    bar->setMovable(true);
    bar->setFloatable(true);
    addToolBar(Qt::TopToolBarArea, bar);
}

void MainWindow::buildMenu() {
    for (const MenuPopupResource& popup : mainMenuResource()) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(popup.text));
        // Every separator of the menu resource is drawn, the one closing Camera included.
        menu->setSeparatorsCollapsible(false);
        for (const MenuItemResource& item : popup.items) {
            if (item.command == 0) {
                menu->addSeparator();
                continue;
            }
            QAction* action = nullptr;
            if (item.command == ID_VIEW_TOOLBAR) {
                // The tool bar's own toggle keeps its check mark in step with the bar.
                action = bar->toggleViewAction();
                action->setText(QString::fromUtf8(item.text));
                action->setData(item.command);
                applyCommandString(action, item.command);
            } else {
                action = makeCommandAction(item.command, item.text);
            }
            action->setIconVisibleInMenu(false);
            menu->addAction(action);
            menuActions.insert(item.command, action);
        }
    }
    QAction* play = menuActions.value(ID_PLAY);
    play->setCheckable(true);
    play->setIcon(QIcon(kToolBarImagePaths[0]));
    QAction* about = menuActions.value(ID_APP_ABOUT);
    about->setIcon(QIcon(kToolBarImagePaths[1]));
    bar->addAction(play);
    bar->addAction(about);
}

void MainWindow::buildAccelerators() {
    for (const AcceleratorResource& entry : mainAcceleratorResource()) {
        auto* action = new QAction(this);
        action->setData(entry.command);
        const int modifiers = entry.ctrl ? int(Qt::ControlModifier) : 0;
        action->setShortcut(QKeySequence(entry.key | modifiers));
        action->setShortcutContext(Qt::WindowShortcut);
        const int id = entry.command;
        connect(action, &QAction::triggered, this, [this, id] { runCommand(id); });
        addAction(action);
    }
}

void MainWindow::runCommand(int id) {
    switch (id) {
        case ID_APP_ABOUT:
            if (aboutCommand) aboutCommand();
            break;
        case ID_APP_EXIT: close(); break;
        case ID_VIEW_TOOLBAR: bar->setVisible(!bar->isVisible()); break;
        default:
            if (!cubeView->runCommand(id)) return;
            break;
    }
    emit commandExecuted(id);
}

void MainWindow::updateCommandUi() {
    cubeView->updatePlayAction(menuActions.value(ID_PLAY));
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    for (const QUrl& url : event->mimeData()->urls()) {
        if (!url.isLocalFile()) continue;
        event->acceptProposedAction();
        cubeView->openSettingsFile(url.toLocalFile().toStdString());
        return;
    }
}

}  // namespace zrt

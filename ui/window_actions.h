#pragma once
// The window's commands as one table: the popup each stands in, its texts, its keys and the
// slot it runs. The main window builds its menu bar, accelerators and tool bar from it.

#include <QKeyCombination>
#include <span>
#include <variant>

class QWidget;

namespace zrt {

class MainWindow;
class PlotDocument;
class PlotView;

using ViewSlot = void (PlotView::*)();
using DocumentSlot = void (PlotDocument::*)();
using WindowSlot = void (MainWindow::*)();
// QWidget's own slots of the main window, close() for Exit.
using WidgetSlot = bool (QWidget::*)();
// The tool bar's toggleViewAction is the menu item itself, so its check mark follows the bar.
struct ToolBarToggle {};
// The item is the Recent Files submenu, whose items the main window keeps up to date.
struct RecentFilesMenu {};
// The item is the Examples submenu: the gallery's plots by group, each opened as a new plot.
struct ExamplesMenu {};
// The item is the Language submenu, one checkable item for each language.
struct LanguageMenu {};
// Undo and Redo of the document's history, whose texts name the step they take back or again.
struct UndoItem {};
struct RedoItem {};
// The editor dock's toggleViewAction, whose check mark follows the dock.
struct EditorToggle {};
using ActionSlot =
    std::variant<ViewSlot, DocumentSlot, WindowSlot, WidgetSlot, ToolBarToggle, RecentFilesMenu,
                 ExamplesMenu, LanguageMenu, UndoItem, RedoItem, EditorToggle>;

// The context in which the rows' texts, their sources, are translated.
constexpr const char* kWindowActionsContext = "zrt::WindowActions";

struct WindowAction {
    const char* menu;            // the popup's text
    const char* name = nullptr;  // the menu item's objectName; nullptr for a separator line
    const char* text = nullptr;  // a "\t..." part names the keys, which the item itself lacks
    const char* statusTip = nullptr;
    const char* toolTip = nullptr;  // nullptr leaves Qt's own, taken from the text
    // Keys that run the slot anywhere in the window; Qt::Key_unknown for none.
    QKeyCombination keys[2] = {};
    ActionSlot slot = {};
    // The view's signal that the item's check mark follows; nullptr for an item without one.
    void (PlotView::*checkedBy)(bool) = nullptr;
    // The view's state that the check mark starts from; nullptr for one that starts unchecked.
    bool (PlotView::*checkedAtStart)() const = nullptr;
    const char* toolBarImage = nullptr;  // nullptr: no button
    // The command does nothing while Play runs, so its item, button and keys are disabled then.
    bool idleWhilePlaying = false;
    // The keys are the window's even in a field of the editor, whose own (its text's undo, the
    // end of its line) would take them otherwise.
    bool overFields = false;
    // The command runs the plot's parameter t, so its item, button and keys are disabled while
    // the plot defines none.
    bool needsParameter = false;
};

// The rows in menu order, popup by popup from left to right; tool bar buttons in that order too.
std::span<const WindowAction> windowActions();

}  // namespace zrt

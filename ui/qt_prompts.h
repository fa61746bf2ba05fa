#pragma once
// The window's answer to the program's prompts: message boxes and file dialogs of Qt, their
// texts in the window's language.

#include <QString>
#include <QStringList>

#include "plot/prompts.h"

class QWidget;

namespace zrt {

class QtPrompts : public Prompts {
  public:
    // parent is the window the boxes and dialogs are modal to; nullptr for none yet.
    explicit QtPrompts(QWidget* parent = nullptr) : m_dialogParent(parent) {}

    // The window the boxes and dialogs are modal to.
    void setDialogParent(QWidget* window) { m_dialogParent = window; }

    // A box captioned "ZRT" or caption, without icon, with an OK button.
    void message(const char* text, const char* caption = nullptr) override;
    // A box captioned "ZRT" with Yes and No.
    bool askYesNo(const char* text) override;
    // A box captioned "ZRT" with Save, Discard and Cancel.
    SaveChoice askSaveChanges(const char* fileName) override;
    // Qt's file dialog with the request's filters, default extension and overwrite question;
    // a save dialog's default extension follows the filter the user selects.
    bool chooseFile(const FileDialogRequest& request, std::string& path) override;
    // The same dialog, telling which filter was left selected.
    bool chooseFileAndFilter(const FileDialogRequest& request, std::string& path,
                             int& filter) override;

  private:
    QWidget* m_dialogParent;
};

// Qt name filters from a filter string of "text|pattern|" pairs closed by "|", the texts
// translated: "label (patterns)", where the label is the text with the patterns added unless it
// ends with a pattern of its own, for a dialog that hides the filters' details. A pattern
// matches its lower-case form too.
QStringList nameFiltersFrom(const char* filter);
// The lower-case suffix that a default extension such as "*.ZRT" adds to a name without one
// ("zrt").
QString defaultSuffixFrom(const char* defaultExtension);
// The suffix of a Qt name filter's first pattern ("STL files (*.stl *.STL)" gives "stl").
QString suffixOfNameFilter(const QString& nameFilter);

}  // namespace zrt

#pragma once
// A modal dialog built from a template table: controls placed in dialog units of the template's
// font, found by their ids, OK and Cancel wired as the settings dialogs expect.

#include <QDialog>
#include <QHash>
#include <QList>
#include <QRect>
#include <string>

#include "res/dialog_templates.h"

namespace zrt {

class TemplateDialog : public QDialog {
    Q_OBJECT

  public:
    // Creates and places layout's controls, widening the dialog units until their texts fit;
    // layout must outlive the dialog.
    explicit TemplateDialog(const DialogTemplate& layout, QWidget* parent = nullptr);

    // Fills the controls (fillFields) and runs the dialog modally; QDialog::Accepted after OK.
    int runModal();

    // The control with this template id, nullptr when the template has none.
    QWidget* control(int id) const;
    // A field's or control's text as UTF-8, cut to at most limit bytes on a character boundary.
    std::string itemText(int id, std::size_t limit) const;
    // Replaces a field's or control's text with UTF-8 text.
    void setItemText(int id, const std::string& text);
    // Whether the check box with this id is checked.
    bool isChecked(int id) const;
    // Checks or clears the check box with this id.
    void setChecked(int id, bool checked);

    // The pixel rectangle of a rectangle in the template's dialog units.
    QRect mapDialogRect(int x, int y, int width, int height) const;
    // Horizontal and vertical dialog base units in pixels: four and eight units respectively.
    double baseUnitX() const { return baseX; }
    double baseUnitY() const { return baseY; }
    // The template the dialog was built from.
    const DialogTemplate& dialogTemplate() const { return layout; }

  protected:
    // Sets the caption; subclasses fill their controls after calling it. True lets the focus go
    // to the first control.
    virtual bool fillFields();
    // Closes the dialog as accepted; subclasses store their controls first.
    virtual void acceptFields();

  private:
    void createControls();
    void placeControls();
    bool textsFit() const;

    const DialogTemplate& layout;
    QHash<int, QWidget*> controls;
    QList<QWidget*> created;
    double baseX = 0;
    double baseY = 0;
};

}  // namespace zrt

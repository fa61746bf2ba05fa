#pragma once
// What the settings dialogs share: the Japanese dialog font, OK and Cancel, fields addressed by
// their dialog's field enum, and the modal run that fills the fields and stores them on OK.

#include <QDialog>
#include <QHash>
#include <QString>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zrt {

// edit's text as UTF-8 as a field stores it: the line before any line end that a paste brought,
// cut to at most limit bytes on a character boundary.
std::string lineEditText(const QLineEdit& edit, std::size_t limit);

class SettingsDialog : public QDialog {
    Q_OBJECT

  public:
    // Fills the fields (fillFields) and runs the dialog modally; QDialog::Accepted after OK.
    int runModal();

    // OK, the default button and the first control of the tab order; it stores and closes.
    QPushButton* okButton() const { return m_ok; }
    // Cancel closes the dialog and stores nothing.
    QPushButton* cancelButton() const { return m_cancel; }

    // The field or check box added under this number of the dialog's field enum, else nullptr.
    QWidget* control(int field) const;
    // A field's text as UTF-8, cut to at most limit bytes on a character boundary.
    std::string itemText(int field, std::size_t limit) const;
    // Replaces a field's text with UTF-8 text; a long text shows its beginning.
    void setItemText(int field, const std::string& text);
    // Whether the check box added under this number is checked.
    bool isChecked(int field) const;
    // Checks or clears the check box added under this number.
    void setChecked(int field, bool checked);

  protected:
    // Creates OK and Cancel, in that order, ahead of every control the subclass adds, so that
    // the tab order, which follows creation, starts with them.
    SettingsDialog(const QString& caption, QWidget* parent);

    // New controls of the dialog, in tab order as they are created; texts are translated.
    QLabel* addLabel(const QString& text);
    QLineEdit* addField(int field);
    QCheckBox* addCheckBox(int field, const QString& text);

    // The caption the dialog was created with.
    const QString& caption() const { return m_caption; }

    // Sets the caption; subclasses fill their controls after calling it. True lets the focus go
    // to OK.
    virtual bool fillFields();
    // Closes the dialog as accepted; subclasses store their controls first.
    virtual void acceptFields();

  private:
    QString m_caption;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QHash<int, QWidget*> m_controls;
};

}  // namespace zrt

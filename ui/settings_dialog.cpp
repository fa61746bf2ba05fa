/*
 * Gives settings dialogs their common frame and a map from field numbers to controls. A subclass
 * adds its controls, which enter the map, and then reads and writes them by number. runModal calls
 * the virtual fillFields before the event loop starts; a click on OK calls the virtual
 * acceptFields, while Cancel goes straight to reject and stores nothing. The accessors look a
 * number up and cast to the kind they need, so an unknown number or one of another kind yields an
 * empty or false result, or no change.
 */
#include "ui/settings_dialog.h"

#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/dialog_numbers.h"

namespace zrt {

namespace {

constexpr const char* kDialogFont = "ＭＳ Ｐゴシック";
constexpr int kDialogFontPoints = 9;

// Families that stand in for the dialogs' Windows font, best first.
void installFontSubstitutes() {
    // The static's initialiser runs once per process, so opening more dialogs does not register
    // the substitutes again.
    static const bool installed = [] {
        QFont::insertSubstitutions(QString::fromUtf8(kDialogFont),
                                   {"Noto Sans CJK JP", "IPAPGothic", "VL PGothic"});
        return true;
    }();
    (void)installed;
}

}  // namespace

SettingsDialog::SettingsDialog(const QString& caption, QWidget* parent)
    : QDialog(parent), m_caption(caption) {
    installFontSubstitutes();
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(m_caption);
    setFont(QFont(QString::fromUtf8(kDialogFont), kDialogFontPoints));
    m_ok = new QPushButton(tr("OK"), this);
    m_ok->setDefault(true);
    m_cancel = new QPushButton(tr("Cancel"), this);
    // The lambda makes a virtual call, so a subclass's acceptFields runs and decides when to
    // accept.
    connect(m_ok, &QPushButton::clicked, this, [this] { acceptFields(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QLabel* SettingsDialog::addLabel(const QString& text) {
    auto* label = new QLabel(text, this);
    // Without this the label would guess the format, and a text that looks like markup would be
    // rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLineEdit* SettingsDialog::addField(int field) {
    auto* edit = new QLineEdit(this);
    m_controls.insert(field, edit);
    return edit;
}

QCheckBox* SettingsDialog::addCheckBox(int field, const QString& text) {
    auto* box = new QCheckBox(text, this);
    m_controls.insert(field, box);
    return box;
}

int SettingsDialog::runModal() {
    // A false from fillFields leaves the focus where the subclass put it.
    if (fillFields()) m_ok->setFocus(Qt::TabFocusReason);
    return exec();
}

bool SettingsDialog::fillFields() {
    setWindowTitle(m_caption);
    return true;
}

void SettingsDialog::acceptFields() {
    accept();
}

QWidget* SettingsDialog::control(int field) const {
    return m_controls.value(field, nullptr);
}

std::string lineEditText(const QLineEdit& edit, std::size_t limit) {
    const QByteArray bytes = edit.text().toUtf8();
    // Pasted text may hold line ends; a field is one line, the one before the first of them.
    std::string_view line(bytes.constData(), bytes.size());
    // "12\r\n34" becomes "12". Without a line end the search gives npos, and substr then keeps the
    // whole text. The limit applies to what is left.
    line = line.substr(0, line.find_first_of("\r\n"));
    return std::string(cutUtf8(line, limit));
}

std::string SettingsDialog::itemText(int field, std::size_t limit) const {
    auto* edit = qobject_cast<QLineEdit*>(control(field));
    return edit ? lineEditText(*edit, limit) : std::string();
}

void SettingsDialog::setItemText(int field, const std::string& text) {
    if (auto* edit = qobject_cast<QLineEdit*>(control(field))) {
        edit->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
        edit->setCursorPosition(0);
    }
}

bool SettingsDialog::isChecked(int field) const {
    auto* box = qobject_cast<QCheckBox*>(control(field));
    return box && box->isChecked();
}

void SettingsDialog::setChecked(int field, bool checked) {
    if (auto* box = qobject_cast<QCheckBox*>(control(field))) box->setChecked(checked);
}

}  // namespace zrt

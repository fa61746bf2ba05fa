#include "ui/mesh_options_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>

#include "io/mesh_export.h"

namespace zrt {

namespace {

// 0 stands for none: the surface itself, or the plot's own size.
QDoubleSpinBox* lengthBox(QWidget* parent, int decimals) {
    // The decimals set the smallest length above none: 0.0001 with four, 0.01 with two.
    auto* box = new QDoubleSpinBox(parent);
    box->setRange(0, 1e6);
    box->setDecimals(decimals);
    box->setValue(0);
    return box;
}

}  // namespace

MeshOptionsDialog::MeshOptionsDialog(QWidget* parent) : QDialog(parent) {
    m_weld = new QCheckBox(this);
    m_weld->setChecked(true);
    m_thickness = lengthBox(this, 4);
    m_thickness->setSingleStep(0.1);
    m_size = lengthBox(this, 2);
    m_size->setSingleStep(10);
    connect(m_size, &QDoubleSpinBox::valueChanged, this, &MeshOptionsDialog::showThicknessUnit);
    m_text = new QCheckBox(this);
    m_texture = new QCheckBox(this);
    for (QLabel*& label : m_labels) label = new QLabel(this);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // One form: the choices, then the buttons under them.
    auto* form = new QFormLayout(this);
    form->addRow(m_weld);
    form->addRow(m_labels[0], m_thickness);
    form->addRow(m_labels[1], m_size);
    form->addRow(m_text);
    form->addRow(m_texture);
    form->addRow(buttons);
    retranslate();
}

void MeshOptionsDialog::retranslate() {
    setWindowTitle(tr("メッシュの出力"));
    m_weld->setText(tr("継ぎ目と極の点を一つにする"));
    showThicknessUnit();
    m_labels[1]->setText(tr("最長辺 mm (0: そのまま):"));
    m_text->setText(tr("STL をテキストで書く"));
    m_texture->setText(tr("OBJ と glTF にテクスチャ座標 (u, v) を書く"));
}

// The thickness is a length of what is written: the plot's units, or millimetres once the
// longest side is given in them.
void MeshOptionsDialog::showThicknessUnit() {
    m_labels[0]->setText(m_size->value() > 0 ? tr("厚さ mm (0: 面のまま):")
                                             : tr("厚さ、プロットの単位 (0: 面のまま):"));
}

// The window keeps the dialog between exports, across a change of language too.
void MeshOptionsDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QDialog::changeEvent(event);
}

bool MeshOptionsDialog::choose(MeshFormat format, MeshOptions& options) {
    m_text->setEnabled(format == MeshFormat::Stl);
    const bool textured = format == MeshFormat::Obj || format == MeshFormat::Glb;
    m_texture->setEnabled(textured);
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const bool accepted = exec() == QDialog::Accepted;
    QApplication::restoreOverrideCursor();
    if (!accepted) return false;
    options.weld = m_weld->isChecked();
    options.thickness = m_thickness->value();
    options.sizeMm = m_size->value();
    options.asciiStl = format == MeshFormat::Stl && m_text->isChecked();
    options.textureCoordinates = textured && m_texture->isChecked();
    return true;
}

}  // namespace zrt

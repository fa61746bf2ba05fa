/*
 * Edits the view box, the wire frame switch and the camera of the model it refers to. kRangeFields
 * ties each range field to a ViewBox member, and filling, checking and storing all loop over it.
 * Each change to a range text runs checkRanges, which tries the typed box on m_scratch and marks
 * what is wrong. Only acceptFields writes to the model, so until then the typed values live in the
 * fields alone.
 */
#include "ui/drawing_dialog.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "plot/draw_warnings.h"
#include "plot/plot_model.h"
#include "ui/dialog_numbers.h"
#include "ui/field_marks.h"
#include "ui/messages.h"

namespace zrt {

namespace {

constexpr std::size_t kNumberLimit = kDrawingNumberLimit;

// Pairs a field id with a pointer to member, so that one loop can reach every range value as
// box.*field.member.
struct NumberField {
    int id;
    double ViewBox::*member;
};

// The view box ranges, in the order the dialog fills and reads them.
constexpr NumberField kRangeFields[] = {
    {kProjectXMin, &ViewBox::xMin}, {kProjectXMax, &ViewBox::xMax}, {kProjectYMin, &ViewBox::yMin},
    {kProjectYMax, &ViewBox::yMax}, {kProjectZMin, &ViewBox::zMin}, {kProjectZMax, &ViewBox::zMax},
};

constexpr int kEyeFields[3] = {kProjectEyeX, kProjectEyeY, kProjectEyeZ};

}  // namespace

DrawingDialog::DrawingDialog(PlotModel& model, QWidget* parent)
    : SettingsDialog(tr("描画設定 (Graph1,2共通)"), parent), m_model(model) {
    // Created in tab order; the layouts below arrange them.
    QLabel* heading = addLabel(tr("表示関係の設定 :"));
    QLabel* explanation =
        addLabel(tr("縮小率と表示範囲の設定:\n"
                    "注目する範囲を x,y,z それぞれの軸で指定してください。\n"
                    "指定された範囲を、一辺が 1 の立方体となるように水平移動と縮小拡大します。"));
    struct RangeRow {
        QLineEdit* from;
        QLineEdit* to;
        QLabel* tilde;
        QLabel* name;
    };
    // The elements of a brace list are evaluated from left to right, so "from" is created before
    // "to" and X before Y, which keeps the tab order.
    const RangeRow ranges[] = {
        {addField(kProjectXMin), addField(kProjectXMax), addLabel(tr("～")),
         addLabel(tr("X 方向"))},
        {addField(kProjectYMin), addField(kProjectYMax), addLabel(tr("～")),
         addLabel(tr("Y 方向"))},
        {addField(kProjectZMin), addField(kProjectZMax), addLabel(tr("～")),
         addLabel(tr("Z 方向"))},
    };
    QCheckBox* wireframe = addCheckBox(
        kProjectWireframe, tr("ワイヤーフレーム表示 : 面ではなく、「骨組み」で表示されます"));
    m_fault = addLabel("");
    makeFaultLine(m_fault);
    QLabel* manualNote =
        addLabel(tr("以下は、手動設定用なので、特に必要ない限りは設定を変えなくてよい。"));
    QLabel* eyeLabel = addLabel(tr("視点 : "));
    QLineEdit* eyeFields[] = {addField(kProjectEyeX), addField(kProjectEyeY),
                              addField(kProjectEyeZ)};
    QLineEdit* scale = addField(kProjectScale);
    QLabel* scaleLabel = addLabel(tr("倍率 :"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(heading);
    buttons->addWidget(okButton());
    buttons->addWidget(cancelButton());
    buttons->addStretch();

    // The last, empty column takes the width the texts above leave, so the fields keep theirs.
    auto* box = new QGridLayout;
    for (int row = 0; row < 3; ++row) {
        box->addWidget(ranges[row].name, row, 0);
        box->addWidget(ranges[row].from, row, 1);
        box->addWidget(ranges[row].tilde, row, 2);
        box->addWidget(ranges[row].to, row, 3);
    }
    box->setColumnStretch(4, 1);

    auto* camera = new QGridLayout;
    camera->addWidget(eyeLabel, 0, 0);
    for (int axis = 0; axis < 3; ++axis) camera->addWidget(eyeFields[axis], 0, 1 + axis);
    camera->addWidget(scaleLabel, 1, 0);
    camera->addWidget(scale, 1, 1);
    camera->setColumnStretch(4, 1);

    auto* page = new QVBoxLayout(this);
    // Holds the dialog at its size hint, so it follows when the fault line grows to several lines
    // and cannot be resized by hand.
    page->setSizeConstraint(QLayout::SetFixedSize);
    page->addLayout(buttons);
    page->addWidget(explanation);
    page->addLayout(box);
    page->addWidget(wireframe);
    page->addWidget(m_fault);
    page->addWidget(manualNote);
    page->addLayout(camera);

    // Must exist before checkRanges first runs, since that writes to it without a test.
    m_scratch = std::make_unique<PlotModel>();
    for (const NumberField& field : kRangeFields) {
        // The cast gives null for anything but a line edit, so kRangeFields may list only ids
        // created with addField.
        connect(qobject_cast<QLineEdit*>(control(field.id)), &QLineEdit::textChanged, this,
                [this] { checkRanges(); });
    }
}

QString DrawingDialog::rangeFault() const {
    return m_fault->text();
}

void DrawingDialog::checkRanges() {
    // Starts from the model's box because readNumberField leaves its target alone when a text has
    // no number. An emptied field is thus judged with the value that OK would keep.
    m_scratch->box = m_model.box;
    for (const NumberField& field : kRangeFields)
        readNumberField(itemText(field.id, kNumberLimit), m_scratch->box.*field.member);
    bool wrong[3] = {false, false, false};
    QStringList lines;
    for (const DrawWarning& warning : drawWarnings(*m_scratch)) {
        // Only the box was copied into the scratch model, so the other kinds of warning say
        // nothing about the user's settings.
        if (warning.kind != DrawWarningKind::ViewBoxRange) continue;
        // For this kind, axis is used as an index and must be 0, 1 or 2, for X, Y and Z.
        wrong[warning.axis] = true;
        lines << translatedDrawWarning(warning, *m_scratch);
    }
    // The table holds minimum and maximum side by side for each axis, so i / 2 is the axis:
    // entries 2 and 3, the Y range, both give 1. Reordering kRangeFields would frame the wrong
    // fields.
    for (int i = 0; i < 6; ++i)
        markField(qobject_cast<QLineEdit*>(control(kRangeFields[i].id)), wrong[i / 2]);
    // With no faults the list is empty and joins to an empty text, which clears the line and makes
    // rangeFault return empty.
    m_fault->setText(lines.join('\n'));
}

bool DrawingDialog::fillFields() {
    SettingsDialog::fillFields();
    for (const NumberField& field : kRangeFields)
        setItemText(field.id, formatNumber(m_model.box.*field.member));
    setChecked(kProjectWireframe, m_model.wireframe);
    for (int axis = 0; axis < 3; ++axis)
        setItemText(kEyeFields[axis], formatNumber(m_model.camera.eye[axis]));
    setItemText(kProjectScale, formatNumber(m_model.camera.scale));
    // Checks that ran while the fields were being set may have seen new and old texts mixed. This
    // one sees the finished set, and it also runs when no text changed.
    checkRanges();
    return true;
}

// A text that does not start with a number leaves its setting as it was, while "2.5x" stores 2.5.
// The red marks are not consulted here, so a range that draws nothing is stored as well.
void DrawingDialog::acceptFields() {
    for (const NumberField& field : kRangeFields)
        readNumberField(itemText(field.id, kNumberLimit), m_model.box.*field.member);
    setFlag(m_model.wireframe, isChecked(kProjectWireframe));
    for (int axis = 0; axis < 3; ++axis)
        readNumberField(itemText(kEyeFields[axis], kNumberLimit), m_model.camera.eye[axis]);
    readNumberField(itemText(kProjectScale, kNumberLimit), m_model.camera.scale);
    // Comes last, so the model already holds the new values when the base class takes over.
    SettingsDialog::acceptFields();
}

}  // namespace zrt

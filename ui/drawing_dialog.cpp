#include "ui/drawing_dialog.h"

#include "plot/plot_model.h"
#include "ui/dialog_numbers.h"

namespace zrt {

namespace {

constexpr std::size_t kNumberLimit = 199;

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
    : TemplateDialog(projectDialogTemplate(), parent), m_model(model) {}

bool DrawingDialog::fillFields() {
    TemplateDialog::fillFields();
    for (const NumberField& field : kRangeFields)
        setItemText(field.id, formatNumber(m_model.box.*field.member));
    setChecked(kProjectWireframe, m_model.wireframe);
    for (int axis = 0; axis < 3; ++axis)
        setItemText(kEyeFields[axis], formatNumber(m_model.camera.eye[axis]));
    setItemText(kProjectScale, formatNumber(m_model.camera.scale));
    return true;
}

void DrawingDialog::acceptFields() {
    for (const NumberField& field : kRangeFields)
        readNumberField(itemText(field.id, kNumberLimit), m_model.box.*field.member);
    m_model.wireframe = isChecked(kProjectWireframe);
    for (int axis = 0; axis < 3; ++axis)
        readNumberField(itemText(kEyeFields[axis], kNumberLimit), m_model.camera.eye[axis]);
    readNumberField(itemText(kProjectScale, kNumberLimit), m_model.camera.scale);
    TemplateDialog::acceptFields();
}

}  // namespace zrt

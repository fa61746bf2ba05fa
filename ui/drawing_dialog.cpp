#include "ui/drawing_dialog.h"

#include "plot/plot_model.h"
#include "ui/dialog_numbers.h"

namespace zrt {

namespace {

constexpr std::size_t kNumberLimit = 199;

struct NumberField {
    int id;
    double PlotModel::*member;
};

// The view box ranges, in the order the dialog fills and reads them.
constexpr NumberField kRangeFields[] = {
    {kProjectXMin, &PlotModel::xMin}, {kProjectXMax, &PlotModel::xMax},
    {kProjectYMin, &PlotModel::yMin}, {kProjectYMax, &PlotModel::yMax},
    {kProjectZMin, &PlotModel::zMin}, {kProjectZMax, &PlotModel::zMax},
};

constexpr int kEyeFields[3] = {kProjectEyeX, kProjectEyeY, kProjectEyeZ};

}  // namespace

DrawingDialog::DrawingDialog(PlotModel* view, QWidget* parent)
    : TemplateDialog(projectDialogTemplate(), parent), view(view) {}

bool DrawingDialog::fillFields() {
    TemplateDialog::fillFields();
    for (const NumberField& field : kRangeFields)
        setItemText(field.id, formatNumber(view->*field.member));
    setChecked(kProjectWireframe, view->wireframe != 0);
    for (int axis = 0; axis < 3; ++axis)
        setItemText(kEyeFields[axis], formatNumber(view->eye[axis]));
    setItemText(kProjectScale, formatNumber(view->scale));
    return true;
}

void DrawingDialog::acceptFields() {
    for (const NumberField& field : kRangeFields)
        readNumberField(itemText(field.id, kNumberLimit), view->*field.member);
    view->wireframe = isChecked(kProjectWireframe) ? 1 : 0;
    for (int axis = 0; axis < 3; ++axis)
        readNumberField(itemText(kEyeFields[axis], kNumberLimit), view->eye[axis]);
    readNumberField(itemText(kProjectScale, kNumberLimit), view->scale);
    TemplateDialog::acceptFields();
}

}  // namespace zrt

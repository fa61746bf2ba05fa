#pragma once
// The drawing settings dialog: what both graphs share, the view box ranges, the wire frame
// switch, the camera position and the magnification.

#include "ui/settings_dialog.h"

namespace zrt {

struct PlotModel;

// The drawing dialog's fields and its check box, in tab order.
enum DrawingField {
    kProjectXMin,
    kProjectXMax,
    kProjectYMin,
    kProjectYMax,
    kProjectZMin,
    kProjectZMax,
    kProjectWireframe,
    kProjectEyeX,
    kProjectEyeY,
    kProjectEyeZ,
    kProjectScale,
};

class DrawingDialog : public SettingsDialog {
    Q_OBJECT

  public:
    // A dialog that edits model's shared settings; model must outlive it.
    explicit DrawingDialog(PlotModel& model, QWidget* parent = nullptr);

  protected:
    bool fillFields() override;
    void acceptFields() override;

  private:
    PlotModel& m_model;
};

}  // namespace zrt

#pragma once
// The drawing settings dialog: what both graphs share, the view box ranges, the wire frame
// switch, the camera position and the magnification.

#include <QString>
#include <memory>

#include "ui/settings_dialog.h"

class QLabel;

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

  public:
    // The line naming the view box ranges as typed that draw nothing; empty while they draw.
    QString rangeFault() const;

  private:
    // Frames the range fields whose range, as typed, draws nothing, and names them.
    void checkRanges();

    PlotModel& m_model;
    QLabel* m_fault;
    // Where the typed box is tried; the model stays untouched until OK.
    std::unique_ptr<PlotModel> m_scratch;
};

}  // namespace zrt

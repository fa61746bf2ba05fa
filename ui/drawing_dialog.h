#pragma once
// The drawing settings dialog: what both graphs share, the view box ranges, the wire frame
// switch, the camera position and the magnification.

#include "ui/template_dialog.h"

namespace zrt {

struct PlotModel;

class DrawingDialog : public TemplateDialog {
    Q_OBJECT

  public:
    // view is the model of the view whose shared settings the dialog edits.
    explicit DrawingDialog(PlotModel* view, QWidget* parent = nullptr);

  protected:
    bool fillFields() override;
    void acceptFields() override;

  public:
    PlotModel* view;  // not owned: the model the view owns
};

}  // namespace zrt

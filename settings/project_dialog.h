#pragma once
// The drawing settings dialog: what both graphs share, the view box ranges, the wire frame
// switch, the camera position and the magnification.

#include "settings/template_dialog.h"

struct PlotModel;

class CProjectDialog : public TemplateDialog {
    Q_OBJECT

  public:
    // view is the model of the view whose shared settings the dialog edits.
    explicit CProjectDialog(PlotModel* view, QWidget* parent = nullptr);

  protected:
    bool OnInitDialog() override;
    void OnOK() override;

  public:
    PlotModel* view;  // not owned: the model the view owns
};

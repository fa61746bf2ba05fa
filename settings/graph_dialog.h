#pragma once
// The graph settings dialog: one graph's six expressions, its u and v ranges and divisions and
// its automatic colouring, edited through the model's currentGraph slot.

#include <QString>

#include "settings/template_dialog.h"

struct PlotModel;

class CGraphDialog : public TemplateDialog {
    Q_OBJECT

  public:
    // view is the model of the view whose loaded currentGraph slot the dialog edits.
    explicit CGraphDialog(PlotModel* view, QWidget* parent = nullptr);

  protected:
    bool OnInitDialog() override;
    void OnOK() override;

  public:
    PlotModel* view;        // not owned: the model the view owns
    QString captionSuffix;  // "(Graph 1)" or "(Graph 2)", appended to the caption
};

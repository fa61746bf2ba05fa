#pragma once
// The graph settings dialog: one graph's six expressions, its u and v ranges and divisions and
// its automatic colouring, edited through the model's currentGraph slot.

#include <QString>

#include "ui/settings_dialog.h"

namespace zrt {

struct PlotModel;

// The graph dialog's fields and its check box, in tab order.
enum GraphField {
    kGraphX,
    kGraphY,
    kGraphZ,
    kGraphUMin,
    kGraphUMax,
    kGraphUDivisions,
    kGraphVMin,
    kGraphVMax,
    kGraphVDivisions,
    kGraphRed,
    kGraphGreen,
    kGraphBlue,
    kGraphAutoColor,
};

class GraphDialog : public SettingsDialog {
    Q_OBJECT

  public:
    // view is the model of the view whose loaded currentGraph slot the dialog edits.
    explicit GraphDialog(PlotModel* view, QWidget* parent = nullptr);

  protected:
    bool fillFields() override;
    void acceptFields() override;

  public:
    PlotModel* view;        // not owned: the model the view owns
    QString captionSuffix;  // "(Graph 1)" or "(Graph 2)", appended to the caption
};

}  // namespace zrt

#pragma once
// The graph settings dialog: one graph's six expressions, its u and v ranges and divisions and
// its automatic colouring.

#include <QString>

#include "ui/settings_dialog.h"

namespace zrt {

struct Graph;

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
    // A dialog that edits graph, which must outlive it.
    explicit GraphDialog(Graph& graph, QWidget* parent = nullptr);

    // The graph the next run edits.
    void setGraph(Graph& graph) { m_graph = &graph; }
    // "(Graph 1)" or "(Graph 2)", appended to the caption.
    void setCaptionSuffix(const QString& suffix) { m_captionSuffix = suffix; }

  protected:
    bool fillFields() override;
    void acceptFields() override;

  private:
    Graph* m_graph;
    QString m_captionSuffix;
};

}  // namespace zrt

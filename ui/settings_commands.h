#pragma once
// The Set menu's dialogs as the document runs them: the graph dialog for either graph and the
// drawing dialog, each modal to the window. The document makes one step of what OK stored.

#include <QString>

#include "expr/expr_program.h"

class QWidget;

namespace zrt {

struct Graph;
struct PlotModel;
class SettingsDialog;

class SettingsDialogs {
  public:
    // parent is the window the dialogs are modal to; nullptr for none.
    explicit SettingsDialogs(QWidget* parent) : m_parent(parent) {}
    virtual ~SettingsDialogs() = default;

    // The graph dialog for graph g (0 or 1), "(Graph 1)" or "(Graph 2)" in its caption, its
    // texts checked as naming variables; true after OK, which stored its fields into graph.
    bool editGraph(Graph& graph, int g, ExprVariables variables = ExprVariables::UV);
    // The drawing dialog; true after OK, which stored its fields into model.
    bool editDrawing(PlotModel& model);

  protected:
    // Runs a dialog modally and returns its result.
    virtual int runDialog(SettingsDialog& dialog);

  private:
    QWidget* m_parent;
};

}  // namespace zrt

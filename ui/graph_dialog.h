#pragma once
// The graph settings dialog: one graph's six expressions, its u and v ranges and divisions and
// its automatic colouring. Expressions that a picture would count and that do not compile are
// framed in red as they are typed, and the first of them is named under the fields.

#include <QString>
#include <memory>

#include "expr/expr_program.h"
#include "ui/settings_dialog.h"

class QLabel;
class QLineEdit;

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
    // The variables the plot's texts may name: t too when it defines t.
    void setVariables(ExprVariables variables) { m_variables = variables; }

    // The line under the fields: "Z, at 4: unknown name" for the first expression that does
    // not compile, empty while all of them do.
    QString expressionFault() const;

  protected:
    bool fillFields() override;
    void acceptFields() override;

  private:
    // Marks the expression fields as their texts, cut as OK would store them, compile.
    void checkExpressions();
    QLineEdit* fieldOf(int field) const;

    Graph* m_graph;
    QString m_captionSuffix;
    ExprVariables m_variables = ExprVariables::UV;
    QLabel* m_fault;
    // Where the texts are compiled for the check.
    std::unique_ptr<ExprProgram> m_scratch = std::make_unique<ExprProgram>();
};

}  // namespace zrt

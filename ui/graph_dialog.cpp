#include "ui/graph_dialog.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "expr/expression.h"
#include "plot/compiled_plot.h"
#include "plot/plot_model.h"
#include "render/scene.h"
#include "ui/dialog_numbers.h"
#include "ui/field_marks.h"
#include "ui/messages.h"

namespace zrt {

namespace {

constexpr std::size_t kNumberLimit = kGraphNumberLimit;

// Field of each text part, in the slot's order X, Y, Z, red, green, blue.
constexpr int kTextFields[kGraphParts] = {kGraphX,   kGraphY,     kGraphZ,
                                          kGraphRed, kGraphGreen, kGraphBlue};

// A label whose text stands in a narrow column, one line for each piece that cannot be broken:
// a Japanese caption reads top to bottom beside the block it names.
class StackedLabel : public QLabel {
  public:
    // The text must be plain because sizeHint measures it as plain text. The fixed horizontal
    // policy keeps the column at the hinted width, and word wrap makes the height depend on that
    // width.
    StackedLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    }

    QSize sizeHint() const override {
        // Laid out one pixel wide, the text breaks wherever it may; its widest line remains.
        const QRect stacked =
            fontMetrics().boundingRect(QRect(0, 0, 1, QWIDGETSIZE_MAX), Qt::TextWordWrap, text());
        const QMargins margins = contentsMargins();
        // The margins are added on both sides so that the text itself still gets the full measured
        // width; with less, its widest piece would not fit.
        const int width = stacked.width() + margins.left() + margins.right() + 2 * margin();
        return QSize(width, heightForWidth(width));
    }
    // The same as the hint, so a layout cannot squeeze the column below its widest piece.
    QSize minimumSizeHint() const override { return sizeHint(); }
};

}  // namespace

GraphDialog::GraphDialog(Graph& graph, QWidget* parent)
    : SettingsDialog(tr("グラフ設定 "), parent), m_graph(&graph) {
    // Created in tab order; the layouts below arrange them.
    QLabel* explanation =
        addLabel(tr("式を入力してください。その際、グラフの番号を注意してください。\n"
                    "X,Y,Zを媒介変数 u,v で表します。\n"
                    "普通の z=f(x,y) グラフを描くなら、X=u, Y=v, Z=f(u,v) としてください。"));
    QLabel* surfaceLabels[] = {addLabel(tr("X =")), addLabel(tr("Y =")), addLabel(tr("Z ="))};
    // Creation order is tab order, and a brace list is evaluated from left to right. Moving these
    // fields below the ranges would change how Tab walks through the dialog.
    QLineEdit* surfaceFields[] = {addField(kGraphX), addField(kGraphY), addField(kGraphZ)};
    // From, to and divisions, of u and of v.
    QLineEdit* rangeFields[2][3] = {
        {addField(kGraphUMin), addField(kGraphUMax), addField(kGraphUDivisions)},
        {addField(kGraphVMin), addField(kGraphVMax), addField(kGraphVDivisions)},
    };
    QLabel* rangeLabels[] = {addLabel(tr("u =")), addLabel(tr("v ="))};
    QLabel* tildes[] = {addLabel(tr("～")), addLabel(tr("～"))};
    QLabel* divisionLabels[] = {addLabel(tr("分割数")), addLabel(tr("分割数"))};
    auto* colourLabel = new StackedLabel(tr("色の設定"), this);
    QLineEdit* colourFields[] = {addField(kGraphRed), addField(kGraphGreen), addField(kGraphBlue)};
    QCheckBox* autoColor =
        addCheckBox(kGraphAutoColor, tr("色の自動設定 (上の色の設定は無視されます)"));
    QLabel* colourLabels[] = {addLabel(tr("R: ")), addLabel(tr("G: ")), addLabel(tr("B: "))};
    m_fault = addLabel("");
    makeFaultLine(m_fault);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(okButton());
    buttons->addStretch();
    buttons->addWidget(cancelButton());

    // The expressions span the columns of the range rows: from, "～", to, divisions.
    auto* surface = new QGridLayout;
    for (int row = 0; row < 3; ++row) {
        surface->addWidget(surfaceLabels[row], row, 0);
        surface->addWidget(surfaceFields[row], row, 1, 1, 5);
    }
    for (int range = 0; range < 2; ++range) {
        // Rows 0 to 2 hold X, Y and Z, so u goes to row 3 and v to row 4.
        const int row = 3 + range;
        surface->addWidget(rangeLabels[range], row, 0);
        surface->addWidget(rangeFields[range][0], row, 1);
        surface->addWidget(tildes[range], row, 2);
        surface->addWidget(rangeFields[range][1], row, 3);
        surface->addWidget(divisionLabels[range], row, 4);
        surface->addWidget(rangeFields[range][2], row, 5);
    }

    auto* colours = new QGridLayout;
    // Spans the three colour rows, with the caption starting level with the first of them.
    colours->addWidget(colourLabel, 0, 0, 3, 1, Qt::AlignTop);
    for (int row = 0; row < 3; ++row) {
        colours->addWidget(colourLabels[row], row, 1);
        colours->addWidget(colourFields[row], row, 2);
    }

    auto* page = new QVBoxLayout(this);
    page->setSizeConstraint(QLayout::SetFixedSize);
    page->addLayout(buttons);
    page->addWidget(explanation);
    page->addLayout(surface);
    page->addLayout(colours);
    page->addWidget(autoColor);
    page->addWidget(m_fault);

    // Only the expressions are watched; the range and division fields play no part in the check.
    for (int field : kTextFields) {
        connect(fieldOf(field), &QLineEdit::textChanged, this, [this] { checkExpressions(); });
    }
    // The switch changes which texts count without changing any text, so it needs its own trigger.
    connect(autoColor, &QCheckBox::toggled, this, [this] { checkExpressions(); });
}

// Gives null for an id that is not a line edit, such as kGraphAutoColor, so callers pass only ids
// of text fields.
QLineEdit* GraphDialog::fieldOf(int field) const {
    return qobject_cast<QLineEdit*>(control(field));
}

QString GraphDialog::expressionFault() const {
    return m_fault->text();
}

void GraphDialog::checkExpressions() {
    // The texts count as the picture counts them, with the colouring the dialog shows.
    Graph shown = *m_graph;
    setFlag(shown.autoColor, isChecked(kGraphAutoColor));
    QString first, firstHint;
    for (int part = 0; part < kGraphParts; ++part) {
        const std::string text = itemText(kTextFields[part], fieldTextLimit(part));
        ExprDiagnostic where;
        const bool wrong =
            textCounts(shown, part) &&
            compileExpression(*m_scratch, text.c_str(), where, m_variables) != kExprOk;
        markField(fieldOf(kTextFields[part]), wrong);
        // The dialog keeps its size: a hint shows where the pointer rests on the field or the line.
        const QString hint = wrong ? translatedHint(text.c_str(), where, m_variables) : QString();
        fieldOf(kTextFields[part])->setToolTip(hint);
        if (wrong && first.isEmpty()) {
            first = translatedPartFault(part, where);
            firstHint = hint;
        }
    }
    m_fault->setText(first);
    m_fault->setToolTip(firstHint);
}

bool GraphDialog::fillFields() {
    SettingsDialog::fillFields();
    // Built from caption() each time and not from the current title, so the suffix does not pile
    // up when the dialog runs again.
    setWindowTitle(caption() + m_captionSuffix);
    const Graph& slot = *m_graph;
    for (int part = 0; part < kGraphParts; ++part) setItemText(kTextFields[part], slot.text(part));
    setItemText(kGraphUMin, formatNumber(slot.uMin));
    setItemText(kGraphUMax, formatNumber(slot.uMax));
    setItemText(kGraphVMin, formatNumber(slot.vMin));
    setItemText(kGraphVMax, formatNumber(slot.vMax));
    // The graph holds divisions as doubles, but they are shown as whole numbers: 20.7 appears as
    // 20.
    setItemText(kGraphUDivisions, formatDivisions(slot.uDivisions));
    setItemText(kGraphVDivisions, formatDivisions(slot.vDivisions));
    setChecked(kGraphAutoColor, slot.autoColor);
    // A field given the text it already shows (every text empty, say) tells no change.
    checkExpressions();
    return true;
}

// Stores every part, including colours that automatic colouring ignores, so they are there again
// when it is switched off. An expression that does not compile is stored too, as the marks are not
// consulted here.
void GraphDialog::acceptFields() {
    Graph& slot = *m_graph;
    for (int part = 0; part < kGraphParts; ++part) {
        // Each part has its own buffer size, so the capacity is asked for by part. The temporary
        // string lives until the end of this statement, so its c_str() stays valid during the
        // copy.
        copyText(slot.text(part), Graph::textCapacity(part),
                 itemText(kTextFields[part], fieldTextLimit(part)).c_str());
    }
    // A field without a leading number keeps the graph's old value: clearing the lower u field
    // leaves uMin as it was, while "1e3" stores 1000.
    readNumberField(itemText(kGraphUMin, kNumberLimit), slot.uMin);
    readNumberField(itemText(kGraphUMax, kNumberLimit), slot.uMax);
    readNumberField(itemText(kGraphUDivisions, kNumberLimit), slot.uDivisions);
    readNumberField(itemText(kGraphVMin, kNumberLimit), slot.vMin);
    readNumberField(itemText(kGraphVMax, kNumberLimit), slot.vMax);
    readNumberField(itemText(kGraphVDivisions, kNumberLimit), slot.vDivisions);
    setFlag(slot.autoColor, isChecked(kGraphAutoColor));
    // Left until last, so the graph is complete when the base class finishes the accept.
    SettingsDialog::acceptFields();
}

}  // namespace zrt

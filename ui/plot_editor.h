#pragma once
// The editor: a dock beside the picture holding every field of the parameters, t and the named
// ones, each with a slider that moves its value, the list of graphs (each shown or hidden, its
// opacity, one added, copied or removed), the fields of graphs 1 and 2 (their colour maps among
// them) and of the graph chosen in the list from graph 3 on, and the drawing settings, in that
// order, each group a section that folds. A typed change is stored about 300 ms after the
// last key, each field as one step of the document's history; a text that does not compile is
// framed in red and named at the top of its graph's section, with a hint where one helps. The
// fields follow the document whatever changes it. The window's undo, redo and editor keys stay
// the window's in a field (see leaveKeyToWindow).

#include <QButtonGroup>
#include <QDockWidget>
#include <QKeySequence>
#include <QList>
#include <QTimer>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "expr/expr_program.h"
#include "plot/plot_model.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSlider;
class QToolButton;

namespace zrt {

class PlotDocument;

// Name: the letter of a named parameter.
enum class EditorFieldKind { Text, Number, Divisions, Check, Choice, Name };

// The parts of a graph's colour map that the editor shows: which map (or none), the quantity it
// colours by, and the ends of a range of its own, both empty for the quantity's own extent.
enum class MapPart { None, Name, Quantity, From, To };

// One field of the editor, and the value of the model it shows. Exactly one of the members
// matching kind is set: a text part or a number or flag of graph `graph` (0 or 1 in the table;
// the list of graphs and the chosen graph's section make such fields for any graph), a number of
// the view box or a flag of the model for the drawing settings (graph -1), or a number of t or
// whether it is defined (graph kParameterGroup), or a part of graph `graph`'s colour map.
struct EditorField {
    const char* name;   // the control's objectName, and the step's name with its group's
    const char* label;  // shown before it, in the context zrt::PlotEditor
    EditorFieldKind kind;
    int graph = -1;
    int part = -1;
    double Graph::*graphNumber = nullptr;
    Flag Graph::*graphFlag = nullptr;
    double ViewBox::*boxNumber = nullptr;
    Flag PlotModel::*modelFlag = nullptr;
    double PlotParameter::*parameterNumber = nullptr;
    bool PlotParameter::*parameterFlag = nullptr;
    MapPart mapPart = MapPart::None;
    int named = -1;
    // Whether graph `graph` is implicit.
    bool Graph::*graphBool = nullptr;
    // An end of an implicit graph's box, 2 * axis and 1 more for the "to" end, or its cells.
    int implicitBoxEnd = -1;
    bool implicitCells = false;
};

// The graph of the fields of t.
constexpr int kParameterGroup = -2;

// The fields in the editor's order, which is its tab order: graph 1's texts X, Y, Z, F, red,
// green, blue, then its numbers, whether it is implicit, its box and cells, its colour map, then
// graph 2 alike, then the drawing settings. An implicit graph shows F, the box and the cells
// instead of X, Y, Z, u and v.
std::span<const EditorField> editorFields();

// Whether field is shown for a graph of that kind: X, Y, Z, u and v only for a parametric graph,
// F, the box and the cells only for an implicit one, every other field for both.
bool fieldShownFor(const EditorField& field, bool implicit);

// The choices a Choice field offers for model, as the settings file spells them: "none" and the
// maps' names, or the quantities x, y, z, u, v, and t where the plot defines t or the map already
// colours by it.
std::vector<std::string> fieldChoices(const EditorField& field, const PlotModel& model);

// What an editor field shows of model: the text, the number as the dialogs show it, "1" for a
// flag that is on and "0" for one that is off, a choice as fieldChoices spells it, or a colour
// map's end, empty without a range of its own; an implicit graph's box end or cells, empty while
// it has none of its own (the view box, the default count).
std::string shownValue(const EditorField& field, const PlotModel& model);
// Stores what a field holds into model as the dialogs' OK does: texts cut as they cut them, a
// number only when the text begins with one; a flag turned on or off by "1" or "0" (setFlag); a
// choice of fieldChoices; a colour map's end gives the map a range of its own (the other end
// keeps its value), and an empty one gives it back the quantity's extent; a named parameter's
// name only when it is one letter that may name a parameter and no other parameter has; an end of
// an implicit graph's box gives it a box of its own (from the view box for the other ends), and an
// empty one gives the view box back; empty cells give the default count back.
void storeValue(const EditorField& field, const std::string& text, PlotModel& model);

class PlotEditor : public QDockWidget {
    Q_OBJECT

  public:
    // The milliseconds from the last key to the change.
    static constexpr int kDelayMilliseconds = 300;

    // An editor of document, which must outlive it; hidden until shown.
    explicit PlotEditor(PlotDocument& document, QWidget* parent = nullptr);
    ~PlotEditor() override;

    // The control of the field named name (its objectName), else nullptr.
    QWidget* control(const char* name) const;
    // The line naming graph g's first text that does not compile, empty while all do; for g 2,
    // the lines naming the settings that draw nothing.
    QString faultOf(int g) const;
    // The field that takes the keys when the editor is shown: graph 1's X, or its F.
    QWidget* firstField() const;
    // Stores every typed change at once, as the delay's end does.
    void storeTypedChanges();
    // key runs the window's command even in a field, which would otherwise take it as its own.
    void leaveKeyToWindow(const QKeySequence& key);

  signals:
    // Escape was pressed in a field: the keys are to go back to the picture.
    void escaped();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    struct Row {
        EditorField field;
        QWidget* control;
        QLabel* label;
        bool typed = false;  // changed by the user, not stored yet
    };

    void buildRows();
    // A row of field with its control in parent, named objectName (else the field's name),
    // storing what is typed or chosen in it; the caller lays it out.
    Row& addRow(const EditorField& field, QWidget* parent, const QString& objectName = {},
                bool narrow = false);
    // Takes the rows from first on out of the editor, and body out of its page.
    void dropRows(std::size_t first);
    static void discard(QWidget* body);
    // Typing in row: its mark now, its change when the keys stop.
    void typedInto(Row& row);
    // Stores row as one step of the history.
    void store(Row& row);
    // Shows what the document holds, leaving alone a field typed into or that shows it already.
    void showDocument();
    // Shows what the document holds in row; keepTyping leaves alone a focused field whose text
    // stores what is stored already.
    void showRow(Row& row, bool keepTyping);
    // Frames the texts of each graph that do not compile and names the first.
    void markTexts();
    // Disables the fields that the graph's colouring ignores, their tool tips saying why.
    void showColouring();
    // Frames the numbers that draw nothing (see drawWarnings) and names them.
    void markNumbers();
    void retranslate();
    // Makes the dock as wide as its fields need.
    void fitWidth();
    // A slider of a parameter's value with the value shown beside it, which parameter names:
    // kParameterT or the index of a named one.
    struct Slider {
        int parameter;
        QSlider* slider;
        QLabel* value;
    };
    static constexpr int kParameterT = -1;

    // The slider of t's value beside its fields.
    void buildSlider(QWidget* page, QFormLayout* form);
    Slider makeSlider(QWidget* parent, int parameter);
    // The lists, each made again when its number changes: the named parameters' fields and
    // sliders, then a line of each graph (chosen, shown, its opacity), then the section of the
    // graph chosen in that list from graph 3 on, made again when another is chosen. Each builds
    // those after it too, as their rows follow its own.
    void buildNamedParameters();
    void buildGraphList();
    void buildChosenGraph();
    // Shows each graph's name in the list, red for a graph shown that does not draw.
    void showGraphList();
    // Shows each graph's fields for its kind.
    void showKinds();
    // Adds a graph after the last: a copy of the chosen one, or the fresh start's, parametric or
    // implicit; removes the chosen one, the graphs after it taking the numbers before theirs.
    enum class Added { Parametric, Implicit, Copy };
    void addGraph(Added added);
    void removeGraph();
    void chooseGraph(int g);
    void addNamedParameter();
    void removeNamedParameter(int index);
    // The step that storing field makes is called by.
    QString stepName(const EditorField& field) const;
    // Shows each parameter's value on its slider, t's fields enabled while t is defined.
    void showParameter();
    // slider moved to step: drawn at once; one step of the history for each drag, or for a key
    // or click that moved it.
    void slid(const Slider& slider, int step);

    PlotDocument& m_document;
    // The fixed fields first, then the named parameters'; a deque, so that adding or taking rows
    // at its end leaves the others where their connections find them.
    std::deque<Row> m_rows;
    std::size_t m_fixedRows = 0;
    // A fault line under each group: the texts' of the graphs, the drawing settings' warnings.
    QLabel* m_faults[6] = {};
    QToolButton* m_groupTitles[6] = {};
    QWidget* m_sectionBodies[6] = {};
    Slider m_slider{kParameterT, nullptr, nullptr};
    QLabel* m_sliderLabel = nullptr;
    QFormLayout* m_parameterForm = nullptr;
    // Each named parameter's fields and slider, one widget each, in the model's order.
    struct NamedBlock {
        QWidget* body;
        QLabel* name;
        QToolButton* remove;
        Slider slider;
    };
    std::vector<NamedBlock> m_namedBlocks;
    QToolButton* m_addParameter = nullptr;
    std::size_t m_namedRowsEnd = 0;
    // The list of graphs, a line each, and the section of the one chosen there.
    struct GraphLine {
        QWidget* body;
        QRadioButton* choice;
    };
    std::vector<GraphLine> m_graphLines;
    QButtonGroup m_graphChoice;
    QFormLayout* m_graphForm = nullptr;
    QToolButton* m_addGraph = nullptr;
    QToolButton* m_addImplicitGraph = nullptr;
    QToolButton* m_copyGraph = nullptr;
    QToolButton* m_removeGraph = nullptr;
    std::size_t m_listRowsEnd = 0;
    int m_chosenGraph = 0;
    // The graph whose fields the chosen graph's section holds; -1 before it is built.
    int m_chosenShown = -1;
    QFormLayout* m_chosenForm = nullptr;
    QWidget* m_chosenBody = nullptr;
    bool m_showingParameter = false;
    QTimer m_delay;
    bool m_storing = false;
    QList<QKeySequence> m_windowKeys;
    // Where a text typed and not yet stored is compiled for its mark.
    std::unique_ptr<ExprProgram> m_scratch = std::make_unique<ExprProgram>();
};

}  // namespace zrt

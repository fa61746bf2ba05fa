/*
 * Shows the plot's values as fields in a dock and stores what is typed, ticked or chosen in them.
 * Tables of EditorField say where a value lives; shownValue and storeValue read and write the
 * model through them, and addRow makes the widgets. Typing starts a delay, after which store runs
 * the document's edit; its plotChanged signal leads to showDocument, which rebuilds and refills
 * the rows. m_rows holds four layers in order: fixed fields, named parameters, graph list, chosen
 * graph. Rebuilding one layer drops those after it, so the builders call each other in that order.
 */
#include "ui/plot_editor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPixmap>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <tuple>
#include <utility>

#include "document/plot_document.h"
#include "document/plot_state.h"
#include "expr/expression.h"
#include "plot/colour_maps.h"
#include "plot/compiled_plot.h"
#include "plot/draw_warnings.h"
#include "ui/dialog_numbers.h"
#include "ui/field_marks.h"
#include "ui/messages.h"
#include "ui/settings_dialog.h"

namespace zrt {

namespace {

// The QT_TRANSLATE_NOOP calls below spell this context out again, as lupdate reads literals. The
// two must agree, or the lookup in translated finds no entry and shows the source text.
constexpr const char* kContext = "zrt::PlotEditor";

// G is the graph's index from 0 and N its number from 1 as a literal, so that "graph" N "X" joins
// into one name when compiled. Members left out keep EditorField's defaults, and which of them are
// set tells the functions below where the value lives. The order of the entries is that of the
// rows in the section and of the Tab key.
#define ZRT_GRAPH_FIELDS(G, N)                                                     \
    {.name = "graph" N "X",                                                        \
     .label = QT_TRANSLATE_NOOP("zrt::PlotEditor", "X"),                           \
     .kind = EditorFieldKind::Text,                                                \
     .graph = G,                                                                   \
     .part = kPartX},                                                              \
        {.name = "graph" N "Y",                                                    \
         .label = QT_TRANSLATE_NOOP("zrt::PlotEditor", "Y"),                       \
         .kind = EditorFieldKind::Text,                                            \
         .graph = G,                                                               \
         .part = kPartY},                                                          \
        {.name = "graph" N "Z",                                                    \
         .label = QT_TRANSLATE_NOOP("zrt::PlotEditor", "Z"),                       \
         .kind = EditorFieldKind::Text,                                            \
         .graph = G,                                                               \
         .part = kPartZ},                                                          \
        {.name = "graph" N "F",                                                    \
         .label = QT_TRANSLATE_NOOP("zrt::PlotEditor", "F"),                       \
         .kind = EditorFieldKind::Text,                                            \
         .graph = G,                                                               \
         .part = kPartImplicit},                                                   \
        {.name = "graph" N "Red",                                                  \
         .label = QT_TRANSLATE_NOOP("zrt::PlotEditor", "red"),                     \
         .kind = EditorFieldKind::Text,                                            \
         .graph = G,                                                               \
         .part = kPartRed},                                                        \
        {.name = "graph" N "Green",                                                \
         .label = QT_TRANSLATE_NOOP("zrt::PlotEditor", "green"),                   \
         .kind = EditorFieldKind::Text,                                            \
         .graph = G,                                                               \
         .part = kPartGreen},                                                      \
        {.name = "graph" N "Blue",                                                 \
         .label = QT_TRANSLATE_NOOP("zrt::PlotEditor", "blue"),                    \
         .kind = EditorFieldKind::Text,                                            \
         .graph = G,                                                               \
         .part = kPartBlue},                                                       \
        {.name = "graph" N "UMin",                                                 \
         .label = QT_TRANSLATE_NOOP("zrt::PlotEditor", "u from"),                  \
         .kind = EditorFieldKind::Number,                                          \
         .graph = G,                                                               \
         .graphNumber = &Graph::uMin},                                             \
        {.name = "graph" N "UMax",                                                 \
         .label = QT_TRANSLATE_NOOP("zrt::PlotEditor", "u to"),                    \
         .kind = EditorFieldKind::Number,                                          \
         .graph = G,                                                               \
         .graphNumber = &Graph::uMax},                                             \
        {.name = "graph" N "UDivisions",                                           \
         .label = QT_TRANSLATE_NOOP("zrt::PlotEditor", "u divisions"),             \
         .kind = EditorFieldKind::Divisions,                                       \
         .graph = G,                                                               \
         .graphNumber = &Graph::uDivisions},                                       \
        {.name = "graph" N "VMin",                                                 \
         .label = QT_TRANSLATE_NOOP("zrt::PlotEditor", "v from"),                  \
         .kind = EditorFieldKind::Number,                                          \
         .graph = G,                                                               \
         .graphNumber = &Graph::vMin},                                             \
        {.name = "graph" N "VMax",                                                 \
         .label = QT_TRANSLATE_NOOP("zrt::PlotEditor", "v to"),                    \
         .kind = EditorFieldKind::Number,                                          \
         .graph = G,                                                               \
         .graphNumber = &Graph::vMax},                                             \
        {.name = "graph" N "VDivisions",                                           \
         .label = QT_TRANSLATE_NOOP("zrt::PlotEditor", "v divisions"),             \
         .kind = EditorFieldKind::Divisions,                                       \
         .graph = G,                                                               \
         .graphNumber = &Graph::vDivisions},                                       \
        {.name = "graph" N "Implicit",                                             \
         .label = QT_TRANSLATE_NOOP("zrt::PlotEditor", "implicit"),                \
         .kind = EditorFieldKind::Check,                                           \
         .graph = G,                                                               \
         .graphBool = &Graph::implicit},                                           \
        {.name = "graph" N "BoxXMin",                                              \
         .label = QT_TRANSLATE_NOOP("zrt::PlotEditor", "box x from"),              \
         .kind = EditorFieldKind::Number,                                          \
         .graph = G,                                                               \
         .implicitBoxEnd = 0},                                                     \
        {.name = "graph" N "BoxXMax",                                              \
         .label = QT_TRANSLATE_NOOP("zrt::PlotEditor", "box x to"),                \
         .kind = EditorFieldKind::Number,                                          \
         .graph = G,                                                               \
         .implicitBoxEnd = 1},                                                     \
        {.name = "graph" N "BoxYMin",                                              \
         .label = QT_TRANSLATE_NOOP("zrt::PlotEditor", "box y from"),              \
         .kind = EditorFieldKind::Number,                                          \
         .graph = G,                                                               \
         .implicitBoxEnd = 2},                                                     \
        {.name = "graph" N "BoxYMax",                                              \
         .label = QT_TRANSLATE_NOOP("zrt::PlotEditor", "box y to"),                \
         .kind = EditorFieldKind::Number,                                          \
         .graph = G,                                                               \
         .implicitBoxEnd = 3},                                                     \
        {.name = "graph" N "BoxZMin",                                              \
         .label = QT_TRANSLATE_NOOP("zrt::PlotEditor", "box z from"),              \
         .kind = EditorFieldKind::Number,                                          \
         .graph = G,                                                               \
         .implicitBoxEnd = 4},                                                     \
        {.name = "graph" N "BoxZMax",                                              \
         .label = QT_TRANSLATE_NOOP("zrt::PlotEditor", "box z to"),                \
         .kind = EditorFieldKind::Number,                                          \
         .graph = G,                                                               \
         .implicitBoxEnd = 5},                                                     \
        {.name = "graph" N "Cells",                                                \
         .label = QT_TRANSLATE_NOOP("zrt::PlotEditor", "cells"),                   \
         .kind = EditorFieldKind::Number,                                          \
         .graph = G,                                                               \
         .implicitCells = true},                                                   \
        {.name = "graph" N "AutoColor",                                            \
         .label = QT_TRANSLATE_NOOP("zrt::PlotEditor", "automatic colour"),        \
         .kind = EditorFieldKind::Check,                                           \
         .graph = G,                                                               \
         .graphFlag = &Graph::autoColor},                                          \
        {.name = "graph" N "ColourMap",                                            \
         .label = QT_TRANSLATE_NOOP("zrt::PlotEditor", "colour map"),              \
         .kind = EditorFieldKind::Choice,                                          \
         .graph = G,                                                               \
         .mapPart = MapPart::Name},                                                \
        {.name = "graph" N "ColourQuantity",                                       \
         .label = QT_TRANSLATE_NOOP("zrt::PlotEditor", "coloured by"),             \
         .kind = EditorFieldKind::Choice,                                          \
         .graph = G,                                                               \
         .mapPart = MapPart::Quantity},                                            \
        {.name = "graph" N "ColourFrom",                                           \
         .label = QT_TRANSLATE_NOOP("zrt::PlotEditor", "map from"),                \
         .kind = EditorFieldKind::Number,                                          \
         .graph = G,                                                               \
         .mapPart = MapPart::From},                                                \
    {                                                                              \
        .name = "graph" N "ColourTo",                                              \
        .label = QT_TRANSLATE_NOOP("zrt::PlotEditor", "map to"),                   \
        .kind = EditorFieldKind::Number, .graph = G, .mapPart = MapPart::To        \
    }

// The entries for graph 1 are also the shapes from which buildChosenGraph makes the fields of
// graph 3 and later, so a field added to the macro turns up there too. Entries that name no graph
// fall to the drawing section through groupOf. The entries of t stand last, which lets its slider
// follow them in the tab order.
const EditorField kEditorFields[] = {
    ZRT_GRAPH_FIELDS(0, "1"),
    ZRT_GRAPH_FIELDS(1, "2"),
    {.name = "boxXMin",
     .label = QT_TRANSLATE_NOOP("zrt::PlotEditor", "x from"),
     .kind = EditorFieldKind::Number,
     .boxNumber = &ViewBox::xMin},
    {.name = "boxXMax",
     .label = QT_TRANSLATE_NOOP("zrt::PlotEditor", "x to"),
     .kind = EditorFieldKind::Number,
     .boxNumber = &ViewBox::xMax},
    {.name = "boxYMin",
     .label = QT_TRANSLATE_NOOP("zrt::PlotEditor", "y from"),
     .kind = EditorFieldKind::Number,
     .boxNumber = &ViewBox::yMin},
    {.name = "boxYMax",
     .label = QT_TRANSLATE_NOOP("zrt::PlotEditor", "y to"),
     .kind = EditorFieldKind::Number,
     .boxNumber = &ViewBox::yMax},
    {.name = "boxZMin",
     .label = QT_TRANSLATE_NOOP("zrt::PlotEditor", "z from"),
     .kind = EditorFieldKind::Number,
     .boxNumber = &ViewBox::zMin},
    {.name = "boxZMax",
     .label = QT_TRANSLATE_NOOP("zrt::PlotEditor", "z to"),
     .kind = EditorFieldKind::Number,
     .boxNumber = &ViewBox::zMax},
    {.name = "wireframe",
     .label = QT_TRANSLATE_NOOP("zrt::PlotEditor", "wire frame"),
     .kind = EditorFieldKind::Check,
     .modelFlag = &PlotModel::wireframe},
    {.name = "parameterDefined",
     .label = QT_TRANSLATE_NOOP("zrt::PlotEditor", "t defined"),
     .kind = EditorFieldKind::Check,
     .graph = kParameterGroup,
     .parameterFlag = &PlotParameter::defined},
    {.name = "parameterFrom",
     .label = QT_TRANSLATE_NOOP("zrt::PlotEditor", "t from"),
     .kind = EditorFieldKind::Number,
     .graph = kParameterGroup,
     .parameterNumber = &PlotParameter::from},
    {.name = "parameterTo",
     .label = QT_TRANSLATE_NOOP("zrt::PlotEditor", "t to"),
     .kind = EditorFieldKind::Number,
     .graph = kParameterGroup,
     .parameterNumber = &PlotParameter::to},
    {.name = "parameterSteps",
     .label = QT_TRANSLATE_NOOP("zrt::PlotEditor", "t steps"),
     .kind = EditorFieldKind::Divisions,
     .graph = kParameterGroup,
     .parameterNumber = &PlotParameter::steps},
};

#undef ZRT_GRAPH_FIELDS

// The fields of each named parameter, in their tab order; each block of them takes the index of
// its parameter.
constexpr EditorField kNamedFields[] = {
    {.name = "Name",
     .label = QT_TRANSLATE_NOOP("zrt::PlotEditor", "name"),
     .kind = EditorFieldKind::Name,
     .graph = kParameterGroup},
    {.name = "From",
     .label = QT_TRANSLATE_NOOP("zrt::PlotEditor", "from"),
     .kind = EditorFieldKind::Number,
     .graph = kParameterGroup,
     .parameterNumber = &PlotParameter::from},
    {.name = "To",
     .label = QT_TRANSLATE_NOOP("zrt::PlotEditor", "to"),
     .kind = EditorFieldKind::Number,
     .graph = kParameterGroup,
     .parameterNumber = &PlotParameter::to},
    {.name = "Steps",
     .label = QT_TRANSLATE_NOOP("zrt::PlotEditor", "steps"),
     .kind = EditorFieldKind::Divisions,
     .graph = kParameterGroup,
     .parameterNumber = &PlotParameter::steps},
};
// The fields of each graph's line in the list of graphs, which take its index.
constexpr EditorField kGraphLineFields[] = {
    {.name = "Shown",
     .label = QT_TRANSLATE_NOOP("zrt::PlotEditor", "shown"),
     .kind = EditorFieldKind::Check,
     .graph = 0,
     .graphFlag = &Graph::show},
    {.name = "Opacity",
     .label = QT_TRANSLATE_NOOP("zrt::PlotEditor", "opacity"),
     .kind = EditorFieldKind::Number,
     .graph = 0,
     .graphNumber = &Graph::opacity},
};

// The objectNames of named parameter i's controls are these with i + 1 and the field's name:
// "parameter1Name", "parameter1Value", ...
constexpr const char* kNamedPrefix = "parameter";

// What the steps of the groups' fields are called by: graph 1, graph 2, the drawing settings
// (graph -1) and t, the list of graphs, and the graph chosen in it from graph 3 on; a named
// parameter's by kNamedStep.
const char* const kGroupTitles[] = {
    QT_TRANSLATE_NOOP("zrt::PlotEditor", "Graph 1"),
    QT_TRANSLATE_NOOP("zrt::PlotEditor", "Graph 2"),
    QT_TRANSLATE_NOOP("zrt::PlotEditor", "Drawing"),
    QT_TRANSLATE_NOOP("zrt::PlotEditor", "Parameter t"),
    QT_TRANSLATE_NOOP("zrt::PlotEditor", "Graphs"),
    QT_TRANSLATE_NOOP("zrt::PlotEditor", "Graph %1"),
};
// These are indices into kGroupTitles, kGroupNames and the editor's arrays of titles, bodies and
// fault lines. Sections 0 and 1 are graphs 1 and 2, and 2 is the drawing settings; those three are
// used as plain numbers below.
constexpr int kParametersGroup = 3;
constexpr int kGraphListGroup = 4;
constexpr int kChosenGraphGroup = 5;
// The place takes the parameter's letter, not its position, so a step reads "Parameter a, steps"
// whatever block the parameter stands in.
const char* const kNamedStep = QT_TRANSLATE_NOOP("zrt::PlotEditor", "Parameter %1");
// The parameters' section holds t and the named ones.
const char* const kParametersTitle = QT_TRANSLATE_NOOP("zrt::PlotEditor", "Parameters");
const char* const kAddParameter = QT_TRANSLATE_NOOP("zrt::PlotEditor", "Add Parameter");
// The texts with a place name the step handed to the document's edit, while those without one
// label the buttons, which do not say beforehand which letter or number will be used.
const char* const kAddParameterStep = QT_TRANSLATE_NOOP("zrt::PlotEditor", "Add Parameter %1");
const char* const kRemoveParameter = QT_TRANSLATE_NOOP("zrt::PlotEditor", "Remove Parameter %1");
const char* const kAddGraph = QT_TRANSLATE_NOOP("zrt::PlotEditor", "Add Graph");
const char* const kAddImplicitGraph = QT_TRANSLATE_NOOP("zrt::PlotEditor", "Add Implicit Graph");
const char* const kCopyGraph = QT_TRANSLATE_NOOP("zrt::PlotEditor", "Copy Graph");
const char* const kRemoveGraph = QT_TRANSLATE_NOOP("zrt::PlotEditor", "Remove Graph");
const char* const kAddGraphStep = QT_TRANSLATE_NOOP("zrt::PlotEditor", "Add Graph %1");
const char* const kAddImplicitGraphStep =
    QT_TRANSLATE_NOOP("zrt::PlotEditor", "Add Implicit Graph %1");
const char* const kCopyGraphStep = QT_TRANSLATE_NOOP("zrt::PlotEditor", "Copy Graph %1");
const char* const kRemoveGraphStep = QT_TRANSLATE_NOOP("zrt::PlotEditor", "Remove Graph %1");
const char* const kAlwaysShownTip =
    QT_TRANSLATE_NOOP("zrt::PlotEditor", "Graph 1 is always shown.");
// A further section needs a title, a name and a mention in the list that buildRows walks. That
// loop is what fills the arrays of widgets, and the other methods use their entries without a test
// for null.
constexpr int kGroups = 6;
// The objectNames of the groups' titles, which fold them.
const char* const kGroupNames[] = {"sectionGraph1",     "sectionGraph2", "sectionDrawing",
                                   "sectionParameters", "sectionGraphs", "sectionChosenGraph"};
const char* const kSliderLabel = QT_TRANSLATE_NOOP("zrt::PlotEditor", "t");
const char* const kValueStep = QT_TRANSLATE_NOOP("zrt::PlotEditor", "value");
// Joins a section's title and a field's label into the name of a step, such as "Graph 1, u from".
const char* const kStepPattern = QT_TRANSLATE_NOOP("zrt::PlotEditor", "%1, %2");
// Why a field that the graph's colouring ignores is disabled.
const char* const kMappedTip = QT_TRANSLATE_NOOP(
    "zrt::PlotEditor", "The colour map colours this graph, so this field is not used.");
const char* const kAutomaticTip = QT_TRANSLATE_NOOP(
    "zrt::PlotEditor", "Automatic colour colours this graph, so this field is not used.");
const char* const kNoMapTip = QT_TRANSLATE_NOOP(
    "zrt::PlotEditor", "No colour map is chosen, so this field is not used.");

// The lookup is made anew at each call, so retranslate has only to set the texts again.
QString translated(const char* text) {
    return QCoreApplication::translate(kContext, text);
}

// kParameterGroup is a mark kept in the same member as the graph's index, so it is tested before
// the value is read as one. Graph index 4 gives the chosen graph's section, 1 gives graph 2's, and
// -1 the drawing settings.
int groupOf(const EditorField& field) {
    if (field.graph == kParameterGroup) return kParametersGroup;
    if (field.graph >= 2) return kChosenGraphGroup;
    return field.graph >= 0 ? field.graph : 2;
}

// The name of graph g's control for field, a field of graph 1: "graph3X" for its X.
QString graphControlName(const EditorField& field, int g) {
    // The six characters of "graph1" are dropped and the wanted number put before the rest:
    // "graph1UMin" with g = 2 becomes "graph3UMin". The field must therefore be one of graph 1's.
    return QStringLiteral("graph%1").arg(g + 1) +
           QString::fromUtf8(field.name + std::strlen("graph1"));
}

// Whether warning is about the number field shows.
bool warns(const DrawWarning& warning, const EditorField& field) {
    // A view box warning names an axis, not an end, so both fields of that axis are marked: an
    // empty range may be mended at either.
    if (warning.kind == DrawWarningKind::ViewBoxRange && field.boxNumber) {
        const double ViewBox::*ends[3][2] = {
            {&ViewBox::xMin, &ViewBox::xMax},
            {&ViewBox::yMin, &ViewBox::yMax},
            {&ViewBox::zMin, &ViewBox::zMax},
        };
        return field.boxNumber == ends[warning.axis][0] || field.boxNumber == ends[warning.axis][1];
    }
    // The graph's index is compared as well, as the fields of several graphs can be on the page at
    // once and one warning speaks of one graph.
    if (warning.kind == DrawWarningKind::ImplicitCells)
        return field.graph == warning.graph && field.implicitCells;
    // The warning does not say which side of the box is at fault, so the six ends of that graph
    // are marked together.
    if (warning.kind == DrawWarningKind::ImplicitBox)
        return field.graph == warning.graph && field.implicitBoxEnd >= 0;
    // The steps of t and of the named parameters are of the Divisions kind too. They have no
    // graphNumber, so the comparison leaves them unmarked.
    if (warning.kind == DrawWarningKind::Divisions && field.kind == EditorFieldKind::Divisions)
        return field.graph == warning.graph &&
               field.graphNumber == (warning.axis == 0 ? &Graph::uDivisions : &Graph::vDivisions);
    // The other kinds, such as the camera's or the parameters', mark no field; they are still told
    // in the drawing section's fault line, which markNumbers fills from the whole list.
    return false;
}

// A list that the wheel turns only once it has the focus: the wheel over the editor scrolls its
// fields, and a list passing under the pointer must not change the plot.
class FocusedChoice : public QComboBox {
  public:
    // Under Qt's WheelFocus the turn of the wheel would itself give the list the focus, and the
    // test in wheelEvent would then let the turn through. StrongFocus leaves focus to a click or
    // the Tab key.
    explicit FocusedChoice(QWidget* parent) : QComboBox(parent) { setFocusPolicy(Qt::StrongFocus); }

  protected:
    // An ignored wheel event goes on to the parent widgets, which is how it reaches the scroll
    // area.
    void wheelEvent(QWheelEvent* event) override {
        if (hasFocus())
            QComboBox::wheelEvent(event);
        else
            event->ignore();
    }
};

// What a colour map's none is called where the file has no map.
constexpr const char* kNoMap = "none";

// The same size is given to the list as its icon size, so the swatches are drawn without being
// scaled.
constexpr QSize kSwatchSize(48, 12);

// A small picture of the map, its low end at the left, beside its name in the list; none has an
// empty one, so that the names stand in one column.
QIcon mapSwatch(ColourMapName name) {
    // The format has an alpha channel for the empty picture of None, and the fill is needed in any
    // case, as a new QImage holds undefined pixels.
    QImage swatch(kSwatchSize, QImage::Format_ARGB32);
    swatch.fill(Qt::transparent);
    if (name == ColourMapName::None) return QIcon(QPixmap::fromImage(swatch));
    // Dividing by width - 1 puts both ends of the map into the picture: with 48 columns, column 0
    // is at 0 and column 47 at 47 / 47 = 1.
    for (int x = 0; x < swatch.width(); ++x) {
        // The colour's parts are scaled by 255, as qRgb takes whole numbers from 0 to 255. The
        // colour depends on x alone, so it is worked out once for the column and copied down it.
        const Rgb colour = colourMapAt(name, x / double(swatch.width() - 1));
        const QRgb pixel = qRgb(qRound(colour.red * 255), qRound(colour.green * 255),
                                qRound(colour.blue * 255));
        for (int y = 0; y < swatch.height(); ++y) swatch.setPixel(x, y, pixel);
    }
    return QIcon(QPixmap::fromImage(swatch));
}

// Stores text into the part of map that field shows (see storeValue).
void storeMapPart(const EditorField& field, const std::string& text, ColourMap& map) {
    switch (field.mapPart) {
        case MapPart::None: return;
        case MapPart::Name:
            // A text that names no map leaves the one in place; "none" is tested first because it
            // stands for the absence of a map and is spelt by kNoMap.
            map.name = text == kNoMap ? ColourMapName::None
                                      : colourMapNamed(text).value_or(map.name);
            return;
        case MapPart::Quantity:
            map.quantity = colourQuantityNamed(text).value_or(map.quantity);
            return;
        case MapPart::From:
        case MapPart::To: {
            // The range is one flag for both ends, so clearing either field gives up the whole
            // range. The numbers stay in map, but shownMapPart shows both fields empty until one
            // is typed again.
            if (text.find_first_not_of(" \t") == std::string::npos) {
                map.ranged = false;
                return;
            }
            double& end = field.mapPart == MapPart::From ? map.from : map.to;
            // A number typed over a parameter's letter (a file's colormap line may name one)
            // takes its place.
            char& name = field.mapPart == MapPart::From ? map.fromName : map.toName;
            // A text that does not read as a number returns before the flag and the letter are
            // touched, so a half-typed number does not turn the range on. A number that reads sets
            // the flag for both ends, and the other field then shows what map already held for it.
            if (!readNumberField(text, end)) return;
            map.ranged = true;
            name = 0;
            return;
        }
    }
}

// The counterpart of storeMapPart: the name and the quantity it gives are spelt as that function
// reads them back, and an end is empty while the map has no range.
std::string shownMapPart(const EditorField& field, const ColourMap& map) {
    switch (field.mapPart) {
        case MapPart::None: break;
        case MapPart::Name:
            return map.isSet() ? std::string(colourMapText(map.name)) : std::string(kNoMap);
        case MapPart::Quantity: return std::string(1, colourQuantityLetter(map.quantity));
        case MapPart::From:
        case MapPart::To: {
            if (!map.ranged) return {};
            const bool from = field.mapPart == MapPart::From;
            const char name = from ? map.fromName : map.toName;
            // An end tied to a parameter shows the parameter's letter. Its number in map is not
            // what the file's line said, so it is not shown.
            return name ? std::string(1, name) : formatNumber(from ? map.from : map.to);
        }
    }
    return {};
}

// Whether field shows a part of an implicit graph kept beside the file's numbers: an end of its
// box or its cells.
bool implicitNumber(const EditorField& field) {
    // End 0 is the low end of x, so the test is for a value of at least 0, not for a non-zero one.
    return field.implicitBoxEnd >= 0 || field.implicitCells;
}

// Stores text into the end of graph's box or the cells that field shows (see storeValue).
void storeImplicitNumber(const EditorField& field, const std::string& text, Graph& graph,
                         const ViewBox& view) {
    // The box is one optional value, so emptying one of its six fields gives up all six ends, and
    // they go back to following the view box. The cells are an optional of their own and are reset
    // apart from it.
    if (text.find_first_not_of(" \t") == std::string::npos) {
        if (field.implicitCells)
            graph.implicitCells.reset();
        else
            graph.implicitBox.reset();
        return;
    }
    double number = 0;
    if (!readNumberField(text, number)) return;
    // The count is stored as typed, without rounding or a limit. A count that cannot be drawn is
    // told of by the draw warnings, and warns marks this field for it.
    if (field.implicitCells) {
        graph.implicitCells = number;
        return;
    }
    // A box of its own starts as the view box, where the graph was sampled until now.
    if (!graph.implicitBox)
        graph.implicitBox =
            ImplicitBox{{view.xMin, view.yMin, view.zMin}, {view.xMax, view.yMax, view.zMax}};
    // The ends are numbered x low, x high, y low and so on: half the number is the axis and an odd
    // number is the high end. End 5 gives axis 2 and max, the top of z; end 2 gives axis 1 and
    // min.
    const int axis = field.implicitBoxEnd / 2;
    (field.implicitBoxEnd % 2 ? graph.implicitBox->max : graph.implicitBox->min)[axis] = number;
}

// An absent value shows as an empty text, which is also what storeImplicitNumber takes as the wish
// to have none, so showing and storing agree.
std::string shownImplicitNumber(const EditorField& field, const Graph& graph) {
    if (field.implicitCells)
        return graph.implicitCells ? formatNumber(*graph.implicitCells) : std::string();
    if (!graph.implicitBox) return {};
    const int axis = field.implicitBoxEnd / 2;
    return formatNumber(
        (field.implicitBoxEnd % 2 ? graph.implicitBox->max : graph.implicitBox->min)[axis]);
}

// What an empty box end or cells field stands for: the view box's end, the default count.
std::string implicitDefault(const EditorField& field, const ViewBox& view) {
    // The table follows the numbering of implicitBoxEnd, low ends even and high ends odd. Another
    // order would show the default of one side in the field of another.
    if (field.implicitCells) return formatNumber(kImplicitCellsDefault);
    const double ViewBox::*ends[6] = {&ViewBox::xMin, &ViewBox::xMax, &ViewBox::yMin,
                                      &ViewBox::yMax, &ViewBox::zMin, &ViewBox::zMax};
    return formatNumber(view.*ends[field.implicitBoxEnd]);
}

// named is the index of a named parameter, and a negative one stands for t. The index must lie
// within model.named; it is not checked here.
PlotParameter& parameterOf(const EditorField& field, PlotModel& model) {
    return field.named >= 0 ? model.named[field.named].range : model.t;
}

// Gives the place of the number, so that one function serves reading and writing. The pointer
// leads into model's vectors and holds only until one of them grows or shrinks. Map parts and
// implicit numbers must be dealt with before the call: they set none of the three member pointers,
// and the last branch would then use a null one.
double* numberOf(const EditorField& field, PlotModel& model) {
    if (field.parameterNumber) return &(parameterOf(field, model).*field.parameterNumber);
    return field.graphNumber ? &(model.graphs[field.graph].*field.graphNumber)
                             : &(model.box.*field.boxNumber);
}

// The flags of graph and model are compared with 0, as they may hold other non-zero values than 1;
// implicit and the parameter's defined are plain bools.
bool flagOf(const EditorField& field, const PlotModel& model) {
    if (field.parameterFlag) return model.t.*field.parameterFlag;
    if (field.graphBool) return model.graphs[field.graph].*field.graphBool;
    return field.graphFlag ? model.graphs[field.graph].*field.graphFlag != 0
                           : model.*field.modelFlag != 0;
}

std::size_t numberLimit(const EditorField& field) {
    return field.graph >= 0 ? kGraphNumberLimit : kDrawingNumberLimit;
}

// A text's limit depends on which part of the graph it is, as its storage does; the other fields
// take the limits of typed numbers.
std::size_t limitOf(const EditorField& field) {
    return field.kind == EditorFieldKind::Text ? fieldTextLimit(field.part) : numberLimit(field);
}

// The letter text names, when it is one that a named parameter may take.
std::optional<char> parameterName(const std::string& text) {
    // The first and the last character that is not blank must be the same one: " b " gives b,
    // while "ab" has 0 and 1 and fails. A letter outside ASCII takes two bytes or more in UTF-8
    // and fails the same way.
    const std::size_t first = text.find_first_not_of(" \t");
    const std::size_t last = text.find_last_not_of(" \t");
    if (first == std::string::npos || first != last || !ExprVariables::canName(text[first]))
        return std::nullopt;
    return text[first];
}

// The first letter no named parameter of model has, a first; nullopt when all are taken or the
// plot has as many as it may hold.
std::optional<char> freeParameterName(const PlotModel& model) {
    // The limit is tested apart from the letters, as it may be reached while letters are still
    // free. showParameter uses this nullopt to disable the button that adds a parameter.
    if (model.named.size() >= kNamedParameterLimit) return std::nullopt;
    for (char c = 'a'; c <= 'z'; ++c)
        if (ExprVariables::canName(c) && !findNamed(model, c)) return c;
    return std::nullopt;
}

// Whether storing text would leave model as it is.
bool storesNothingNew(const EditorField& field, const std::string& text, const PlotModel& model) {
    // Tries the store on a copy and compares, so the rules of reading stay in the storing
    // functions. showRow uses the answer to leave a field alone while someone types in it.
    if (field.mapPart != MapPart::None) {
        const ColourMap& before = model.graphs[field.graph].colourMap;
        ColourMap after = before;
        storeMapPart(field, text, after);
        return after == before;
    }
    if (implicitNumber(field)) {
        const Graph& before = model.graphs[field.graph];
        Graph after = before;
        storeImplicitNumber(field, text, after, model.box);
        // An absent count and a count of 0 both become 0 through value_or, so has_value is
        // compared first. Comparing the bits makes a NaN equal to itself, which == would not.
        return after.implicitBox == before.implicitBox &&
               after.implicitCells.has_value() == before.implicitCells.has_value() &&
               std::bit_cast<std::uint64_t>(after.implicitCells.value_or(0)) ==
                   std::bit_cast<std::uint64_t>(before.implicitCells.value_or(0));
    }
    switch (field.kind) {
        case EditorFieldKind::Text: {
            // One place of the capacity is kept for the closing NUL, so the text is cut as it
            // would have to be to fit. A text that is too long then counts as stored when its
            // beginning is.
            const std::size_t capacity = Graph::textCapacity(field.part);
            return std::string(cutUtf8(text, capacity - 1)) ==
                   model.graphs[field.graph].text(field.part);
        }
        case EditorFieldKind::Number:
        case EditorFieldKind::Divisions: {
            // numberOf takes a model that can be changed, but the number is only copied out here,
            // and the model is left as it is.
            PlotModel& same = const_cast<PlotModel&>(model);
            // Reading goes into the copy. A text that does not read leaves it at before, so "1e"
            // counts as nothing new and stays in the field while it is being typed.
            double value = *numberOf(field, same);
            const double before = value;
            readNumberField(text, value);
            return std::bit_cast<std::uint64_t>(value) == std::bit_cast<std::uint64_t>(before);
        }
        case EditorFieldKind::Check: return (text == "1") == flagOf(field, model);
        case EditorFieldKind::Choice: break;
        // A text that names no letter gives nullopt, which differs from any letter, so it counts
        // as new and the field is set back to the stored name. The same happens to a letter
        // refused because another parameter has it.
        case EditorFieldKind::Name: return parameterName(text) == model.named[field.named].name;
    }
    return true;
}

}  // namespace

std::span<const EditorField> editorFields() {
    return kEditorFields;
}

// X, Y, Z and the ranges and divisions of u and v belong to a parametric graph; F, the box and the
// cells to an implicit one. What is in neither set, such as the colours, the map or the opacity,
// is shown for both. Opacity is left out by name because it is a graphNumber like the ranges.
bool fieldShownFor(const EditorField& field, bool implicit) {
    const bool parametric = (field.kind == EditorFieldKind::Text && field.part <= kPartZ) ||
                            (field.graphNumber && field.graphNumber != &Graph::opacity);
    const bool ofImplicit = field.part == kPartImplicit || implicitNumber(field);
    return implicit ? !parametric : !ofImplicit;
}

std::vector<std::string> fieldChoices(const EditorField& field, const PlotModel& model) {
    std::vector<std::string> choices;
    if (field.mapPart == MapPart::Name) {
        choices.emplace_back(kNoMap);
        // The loop walks the values of the enum, so the maps must stay in one unbroken run from
        // Viridis to Grey; a map added outside it would not be offered.
        for (int name = static_cast<int>(ColourMapName::Viridis);
             name <= static_cast<int>(ColourMapName::Grey); ++name)
            choices.emplace_back(colourMapText(static_cast<ColourMapName>(name)));
    } else if (field.mapPart == MapPart::Quantity) {
        const Graph& graph = model.graphs[field.graph];
        // The quantity in use is offered even when the plot has no t, as after t was switched off.
        // Without it the list would have no entry for the stored value and would stand blank.
        const bool byT = graph.colourMap.quantity == ColourQuantity::T;
        for (int q = static_cast<int>(ColourQuantity::X); q <= static_cast<int>(ColourQuantity::T);
             ++q) {
            const auto quantity = static_cast<ColourQuantity>(q);
            // An implicit graph has no u and v to colour by.
            const bool byParameter = quantity == ColourQuantity::U || quantity == ColourQuantity::V;
            // The same holds for u and v: an implicit graph coloured by u still lists u, so that
            // the stored choice can be shown, but not v. Once another quantity is stored, u goes
            // from the list as well.
            if (byParameter && graph.implicit && graph.colourMap.quantity != quantity) continue;
            if (quantity != ColourQuantity::T || model.t.defined || byT)
                choices.emplace_back(1, colourQuantityLetter(quantity));
        }
    }
    return choices;
}

// Map parts and implicit numbers come first because their kinds are Choice and Number too, and
// those cases would look for them through pointers that they do not set. storeValue keeps the same
// order for the same reason.
std::string shownValue(const EditorField& field, const PlotModel& model) {
    if (field.mapPart != MapPart::None)
        return shownMapPart(field, model.graphs[field.graph].colourMap);
    if (implicitNumber(field)) return shownImplicitNumber(field, model.graphs[field.graph]);
    switch (field.kind) {
        case EditorFieldKind::Text: return model.graphs[field.graph].text(field.part);
        case EditorFieldKind::Number:
            return formatNumber(*numberOf(field, const_cast<PlotModel&>(model)));
        case EditorFieldKind::Divisions:
            return formatDivisions(*numberOf(field, const_cast<PlotModel&>(model)));
        // The spelling is the one storeValue reads, which takes "1" as on and anything else as
        // off.
        case EditorFieldKind::Check: return flagOf(field, model) ? "1" : "0";
        case EditorFieldKind::Choice: break;
        case EditorFieldKind::Name: return std::string(1, model.named[field.named].name);
    }
    return {};
}

// A text that cannot be read leaves the model's value as it was, so a store may change nothing.
// Only this function and its two helpers write a field's value, which keeps the rules for it in
// one place.
void storeValue(const EditorField& field, const std::string& text, PlotModel& model) {
    if (field.mapPart != MapPart::None) {
        storeMapPart(field, text, model.graphs[field.graph].colourMap);
        return;
    }
    if (implicitNumber(field)) {
        storeImplicitNumber(field, text, model.graphs[field.graph], model.box);
        return;
    }
    switch (field.kind) {
        case EditorFieldKind::Text: {
            Graph& graph = model.graphs[field.graph];
            // The text lives in an array of fixed size within the graph, so the capacity goes with
            // it. storesNothingNew must cut at the same length, or a long text would count as new
            // at each refresh.
            copyText(graph.text(field.part), Graph::textCapacity(field.part), text.c_str());
            return;
        }
        case EditorFieldKind::Number:
        case EditorFieldKind::Divisions: {
            double& number = *numberOf(field, model);
            // Kept for the opacity: 1.5 is stored as 1 and -0.2 as 0, but clamp has no useful
            // answer for a NaN, so that one gives way to the number that was there.
            const double before = number;
            readNumberField(text, number);
            // A graph is at most opaque and at least wholly see-through.
            if (field.graphNumber == &Graph::opacity)
                number = std::isnan(number) ? before : std::clamp(number, 0.0, 1.0);
            return;
        }
        case EditorFieldKind::Check: {
            const bool on = text == "1";
            if (field.parameterFlag) {
                model.t.*field.parameterFlag = on;
                return;
            }
            if (field.graphBool) {
                model.graphs[field.graph].*field.graphBool = on;
                return;
            }
            // The remaining flags may hold non-zero values other than 1, so they are written
            // through setFlag; the two bools above are assigned directly.
            setFlag(field.graphFlag ? model.graphs[field.graph].*field.graphFlag
                                    : model.*field.modelFlag,
                    on);
            return;
        }
        case EditorFieldKind::Choice: return;
        case EditorFieldKind::Name: {
            // A name taken by another parameter would make the texts' meaning a guess.
            const std::optional<char> name = parameterName(text);
            // The search also finds the parameter's own letter, so typing the same name again
            // stores nothing, which is right as nothing would change.
            if (name && !findNamed(model, *name)) model.named[field.named].name = *name;
            return;
        }
    }
}

// The widgets must exist before the signals are connected and the texts set. The graph list and
// the named parameters are not made by buildRows but by the first showDocument, which finds their
// numbers different from the model's.
PlotEditor::PlotEditor(PlotDocument& document, QWidget* parent)
    : QDockWidget(parent), m_document(document) {
    // QMainWindow's saveState and restoreState tell docks apart by their objectName.
    setObjectName("editor");
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    buildRows();
    // Each key typed starts the timer afresh, so a store comes once after a pause of
    // kDelayMilliseconds and not for each letter.
    m_delay.setSingleShot(true);
    m_delay.setInterval(kDelayMilliseconds);
    connect(&m_delay, &QTimer::timeout, this, &PlotEditor::storeTypedChanges);
    connect(&m_graphChoice, &QButtonGroup::idClicked, this, &PlotEditor::chooseGraph);
    connect(&document, &PlotDocument::plotChanged, this, &PlotEditor::showDocument);
    // A command that is about to change the plot finds what was typed stored.
    connect(&document, &PlotDocument::aboutToChange, this, [this] {
        // m_storing is set while store runs an edit of its own. Without the test, that edit's
        // announcement would start another store inside the one under way.
        if (!m_storing) storeTypedChanges();
    });
    retranslate();
    showDocument();
    hide();
}

PlotEditor::~PlotEditor() = default;

// Makes what stays for the life of the editor: the sections, the fields of editorFields, t's
// slider and the buttons. The parts that depend on the plot are put into the forms kept here by
// the build methods below.
void PlotEditor::buildRows() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    QFormLayout* forms[kGroups] = {};
    // The plot's parameters come first, as the graphs' texts use them; then the list of graphs,
    // each graph, the one chosen in the list from graph 3 on, then the drawing settings. Each
    // section folds under its title; its fault line stays in sight.
    for (int group : {kParametersGroup, kGraphListGroup, 0, 1, kChosenGraphGroup, 2}) {
        auto* title = new QToolButton(page);
        title->setObjectName(QString::fromUtf8(kGroupNames[group]));
        title->setCheckable(true);
        title->setChecked(true);
        title->setAutoRaise(true);
        title->setArrowType(Qt::DownArrow);
        title->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // Tab runs through the fields alone; a click folds.
        title->setFocusPolicy(Qt::NoFocus);
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        m_groupTitles[group] = title;
        column->addWidget(title);
        m_faults[group] = new QLabel(page);
        m_faults[group]->setObjectName(title->objectName() + QStringLiteral("Fault"));
        m_faults[group]->setWordWrap(true);
        makeFaultLine(m_faults[group]);
        column->addWidget(m_faults[group]);
        // The fields sit in a widget of their own, apart from the title and the fault line, so
        // that folding is one setVisible and leaves the other two alone.
        auto* body = new QWidget(page);
        m_sectionBodies[group] = body;
        forms[group] = new QFormLayout(body);
        forms[group]->setContentsMargins(0, 0, 0, 0);
        column->addWidget(body);
        connect(title, &QToolButton::toggled, body, [title, body](bool open) {
            title->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
            body->setVisible(open);
        });
    }
    // The parameters' fields and the list have no fault to name.
    m_faults[kParametersGroup]->hide();
    m_faults[kGraphListGroup]->hide();
    // previous carries the last control through the loop, so the Tab key follows the table and not
    // the order in which the sections stand on the page.
    QWidget* previous = nullptr;
    for (const EditorField& field : editorFields()) {
        Row& row = addRow(field, page);
        forms[groupOf(field)]->addRow(row.label, row.control);
        if (previous) setTabOrder(previous, row.control);
        previous = row.control;
    }
    // The marks say where each layer of m_rows ends. They are equal for now, as the layers after
    // the fixed one are still empty, and dropRows is given one of them to cut the list back to.
    m_fixedRows = m_namedRowsEnd = m_listRowsEnd = m_rows.size();
    m_parameterForm = forms[kParametersGroup];
    buildSlider(page, forms[3]);
    // previous is the last entry of the table, the steps of t, so the Tab key goes from t's fields
    // to its slider. buildNamedParameters continues the chain from there.
    setTabOrder(previous, m_slider.slider);
    m_addParameter = new QToolButton(page);
    m_addParameter->setObjectName("addParameter");
    m_addParameter->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(m_addParameter, &QToolButton::clicked, this, &PlotEditor::addNamedParameter);
    // The button must stay the last row of this form, as buildNamedParameters inserts its blocks
    // one place before the end.
    forms[3]->addRow(m_addParameter);
    m_graphForm = forms[kGraphListGroup];
    m_chosenForm = forms[kChosenGraphGroup];
    auto* buttons = new QHBoxLayout;
    // The tuples hold the addresses of the members, so the loop fills each member as it makes the
    // button. The kind is captured by value and tells addGraph which button was clicked.
    for (auto [button, name, added] :
         {std::tuple{&m_addGraph, "addGraph", Added::Parametric},
          std::tuple{&m_addImplicitGraph, "addImplicitGraph", Added::Implicit},
          std::tuple{&m_copyGraph, "copyGraph", Added::Copy}}) {
        *button = new QToolButton(page);
        (*button)->setObjectName(name);
        connect(*button, &QToolButton::clicked, this, [this, added] { addGraph(added); });
        buttons->addWidget(*button);
    }
    m_removeGraph = new QToolButton(page);
    m_removeGraph->setObjectName("removeGraph");
    connect(m_removeGraph, &QToolButton::clicked, this, &PlotEditor::removeGraph);
    buttons->addWidget(m_removeGraph);
    buttons->addStretch();
    // The row of buttons stays last in the list's form, and buildGraphList inserts the graphs'
    // lines before it.
    m_graphForm->addRow(buttons);
    column->addStretch();

    auto* scroll = new QScrollArea(this);
    scroll->setWidget(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The fields scroll up and down; the dock is as wide as they need (see retranslate).
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(scroll);
}

// Makes the label and control of one field and connects them, but leaves it to the caller to put
// them into a layout. An empty objectName takes the field's own name; fields made from a shared
// shape must pass one, or control could not tell them apart.
PlotEditor::Row& PlotEditor::addRow(const EditorField& field, QWidget* parent,
                                    const QString& objectName, bool narrow) {
    // The connections below keep a reference to this row, so m_rows has to be a container whose
    // elements stay in place as others are added at the end. Rows are removed from the end alone,
    // by dropRows, which cuts the connections first.
    Row& row = m_rows.emplace_back(Row{field, nullptr, new QLabel(parent)});
    if (field.kind == EditorFieldKind::Check) {
        row.control = new QCheckBox(parent);
    } else if (field.kind == EditorFieldKind::Choice) {
        row.control = new FocusedChoice(parent);
        if (field.mapPart == MapPart::Name)
            qobject_cast<QComboBox*>(row.control)->setIconSize(kSwatchSize);
    } else {
        auto* line = new QLineEdit(parent);
        // Widths are counted in average characters of the field's font, so they follow the user's
        // font size: 24 characters at least for a field with a row to itself.
        const int character = line->fontMetrics().averageCharWidth();
        if (!narrow) {
            line->setMinimumWidth(character * 24);
        } else {
            // A parameter's name and numbers stand four to a line, below its slider, and a
            // graph's opacity beside its name in the list.
            line->setMaximumWidth(character * (field.kind == EditorFieldKind::Name ? 4 : 10));
        }
        row.control = line;
    }
    row.control->setObjectName(objectName.isEmpty() ? QString::fromUtf8(field.name) : objectName);
    row.label->setBuddy(row.control);
    row.label->setText(translated(field.label));
    // The filter is what lets Escape and the window's own keys work while the control has the
    // focus.
    row.control->installEventFilter(this);
    if (auto* line = qobject_cast<QLineEdit*>(row.control)) {
        // textEdited is sent for the user's typing and not for setText, so showing the document in
        // a field does not mark it as typed.
        connect(line, &QLineEdit::textEdited, this, [this, &row] { typedInto(row); });
        // Left, a field shows what is stored: "abc" in a number field gives way to the number.
        connect(line, &QLineEdit::editingFinished, this, [this, &row] {
            // The field may be left before the delay is over. If the timer was first, typed is
            // already false and the value is not stored a second time.
            if (row.typed) store(row);
            showRow(row, false);
        });
    } else if (auto* choice = qobject_cast<QComboBox*>(row.control)) {
        // Only the user's choice stores, not the list filled again to show the document.
        connect(choice, &QComboBox::activated, this, [this, &row] {
            store(row);
            markTexts();
        });
    } else {
        // Only the user's click stores: a flag's other non-zero values stay until then.
        connect(qobject_cast<QCheckBox*>(row.control), &QCheckBox::clicked, this, [this, &row] {
            store(row);
            markTexts();
        });
    }
    return row;
}

// Looks through the rows by objectName and gives null when there is none, as before the lists are
// made. A control outside the fixed rows is replaced by a rebuild, so the pointer should be asked
// for again and not kept.
QWidget* PlotEditor::control(const char* name) const {
    for (const Row& row : m_rows)
        if (row.control->objectName() == QLatin1String(name)) return row.control;
    return nullptr;
}

QString PlotEditor::faultOf(int g) const {
    return m_faults[g]->text();
}

void PlotEditor::leaveKeyToWindow(const QKeySequence& key) {
    m_windowKeys.append(key);
}

// Filters the fields and sliders. Returning true ends the event before the control sees it; the
// rest goes on as usual.
bool PlotEditor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        // Left unaccepted, the override lets the window's shortcut run instead of the field's key.
        if (m_windowKeys.contains(QKeySequence(key->keyCombination()))) return true;
    } else if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        // Escape is taken only without modifiers and only reported: whoever is connected to
        // escaped decides what follows.
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            emit escaped();
            return true;
        }
    }
    return QDockWidget::eventFilter(watched, event);
}

// The mark must be set before markTexts, which compiles a text by itself only when the row is
// marked. The fault thus shows at once, while the store waits for the pause.
void PlotEditor::typedInto(Row& row) {
    row.typed = true;
    if (row.field.kind == EditorFieldKind::Text) markTexts();
    m_delay.start();
}

// Also called straight away, when the document is about to change or a graph is to be added, so
// the timer is stopped first and does not fire again for the same text.
void PlotEditor::storeTypedChanges() {
    m_delay.stop();
    // Storing a field alters a value but not the number of parameters or graphs, nor the graph
    // chosen, so the showDocument that follows has no cause to rebuild m_rows while this loop
    // walks it.
    for (Row& row : m_rows)
        if (row.typed) store(row);
}

void PlotEditor::store(Row& row) {
    // Cleared before the edit, since the edit brings showRow back to this row, and showRow passes
    // over a row still marked. Left set, the field would keep the raw text and not show what was
    // stored.
    row.typed = false;
    const EditorField& field = row.field;
    auto* line = qobject_cast<QLineEdit*>(row.control);
    auto* choice = qobject_cast<QComboBox*>(row.control);
    // The three kinds of control are brought to one text in the form storeValue reads: the line
    // cut to the field's limit, the chosen entry, or "1" and "0" for a box.
    const std::string text =
        line     ? lineEditText(*line, limitOf(field))
        : choice ? choice->currentText().toStdString()
                 : std::string(1, qobject_cast<QCheckBox*>(row.control)->isChecked() ? '1' : '0');
    // The name is made before the edit, so the step that renames parameter a to b is called by the
    // old letter.
    const QString step = stepName(field);
    m_storing = true;
    m_document.edit(step, [&](PlotModel& model) { storeValue(field, text, model); });
    m_storing = false;
}

// Connects one slider to a run in the document: the press begins it, the moves change the value
// and the release ends it under one step's name. The index stands for a named parameter, or is
// kParameterT for t.
PlotEditor::Slider PlotEditor::makeSlider(QWidget* parent, int parameter) {
    const Slider made{parameter, new QSlider(Qt::Horizontal, parent), new QLabel(parent)};
    made.slider->installEventFilter(this);
    // The letter is looked up when the slider is used, not when it is made, because a parameter
    // can be renamed while its slider stays.
    const auto name = [this, parameter] {
        return parameter == kParameterT ? 't' : m_document.model().named[parameter].name;
    };
    const auto step = [this, parameter, name] {
        const QString group = parameter == kParameterT ? translated(kGroupTitles[3])
                                                       : translated(kNamedStep).arg(name());
        return translated(kStepPattern).arg(group, translated(kValueStep));
    };
    connect(made.slider, &QSlider::sliderPressed, this,
            [this, name] { m_document.startParameterRun(name()); });
    // The Slider is captured by value, which copies two widget pointers and an index; the local it
    // comes from is gone when the signal arrives.
    connect(made.slider, &QSlider::valueChanged, this, [this, made](int at) { slid(made, at); });
    connect(made.slider, &QSlider::sliderReleased, this,
            [this, step] { m_document.endParameterRun(step()); });
    return made;
}

void PlotEditor::buildSlider(QWidget* page, QFormLayout* form) {
    m_slider = makeSlider(page, kParameterT);
    m_slider.slider->setObjectName("parameterValue");
    m_slider.value->setObjectName("parameterValueShown");
    m_sliderLabel = new QLabel(page);
    m_sliderLabel->setBuddy(m_slider.slider);
    auto* line = new QHBoxLayout;
    line->addWidget(m_slider.slider, 1);
    line->addWidget(m_slider.value);
    form->addRow(m_sliderLabel, line);
    // A parameter in motion refreshes the sliders and their numbers alone. The full showDocument
    // is left to plotChanged.
    connect(&m_document, &PlotDocument::parameterMoved, this, &PlotEditor::showParameter);
}

void PlotEditor::dropRows(std::size_t first) {
    // Their connections go first, as a click on one of their buttons may be what runs this.
    while (m_rows.size() > first) {
        // The connected functions refer to the Row that pop_back destroys next. A field that loses
        // the focus while it is taken away can still send editingFinished, and that would reach a
        // row no longer there. The widget itself belongs to its body and goes with it in discard.
        m_rows.back().control->disconnect(this);
        m_rows.pop_back();
    }
}

void PlotEditor::discard(QWidget* body) {
    // Out of the editor's children at once, and deleted once the click is over.
    body->hide();
    body->setParent(nullptr);
    body->deleteLater();
}

// Rebuilds the blocks of the named parameters from the model, with the layers that follow them in
// m_rows. Called when their number differs from the model's; a change of letter or range alone is
// shown in the blocks that exist.
void PlotEditor::buildNamedParameters() {
    // The rows go before the bodies, as they point to controls inside them. This also drops the
    // rows of the graph list and the chosen graph, whose bodies are discarded when buildGraphList
    // runs at the end.
    dropRows(m_fixedRows);
    for (NamedBlock& block : m_namedBlocks) {
        // A slider is no field and has no entry in m_rows, so dropRows does not reach its
        // connections; they are cut here, before its body is discarded.
        block.slider.slider->disconnect(this);
        discard(block.body);
    }
    m_namedBlocks.clear();
    const std::size_t count = m_document.model().named.size();
    QWidget* previous = m_slider.slider;
    for (std::size_t i = 0; i < count; ++i) {
        const int index = static_cast<int>(i);
        const QString prefix = QString::fromUtf8(kNamedPrefix) + QString::number(index + 1);
        auto* body = new QWidget;
        body->setObjectName(prefix);
        auto* grid = new QGridLayout(body);
        grid->setContentsMargins(0, 0, 0, 0);
        NamedBlock block{body, new QLabel(body), new QToolButton(body), makeSlider(body, index)};
        block.name->setObjectName(prefix + QStringLiteral("Shown"));
        QFont bold = block.name->font();
        bold.setBold(true);
        block.name->setFont(bold);
        // One width for every letter, so that the sliders start in one column.
        block.name->setMinimumWidth(QFontMetrics(bold).maxWidth());
        block.slider.slider->setObjectName(prefix + QStringLiteral("Value"));
        block.slider.value->setObjectName(prefix + QStringLiteral("ValueShown"));
        QToolButton* remove = block.remove;
        remove->setObjectName(prefix + QStringLiteral("Remove"));
        remove->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
        remove->setAutoRaise(true);
        // The captured index fits the model for as long as the block lives, since adding or
        // removing a parameter changes their number and makes new blocks.
        connect(remove, &QToolButton::clicked, this,
                [this, index] { removeNamedParameter(index); });
        auto* top = new QHBoxLayout;
        top->addWidget(block.name);
        top->addWidget(block.slider.slider, 1);
        top->addWidget(block.slider.value);
        top->addWidget(remove);
        // The slider's line spans the grid below it: four fields with a label and a control each
        // make eight columns.
        grid->addLayout(top, 0, 0, 1, 2 * static_cast<int>(std::size(kNamedFields)));
        int column = 0;
        for (const EditorField& shape : kNamedFields) {
            // The shape is copied and given the index of its parameter. The row keeps its own
            // copy, so the shared table is not touched.
            EditorField field = shape;
            field.named = index;
            Row& row = addRow(field, body, prefix + QString::fromUtf8(shape.name), true);
            grid->addWidget(row.label, 1, column++);
            grid->addWidget(row.control, 1, column++);
            setTabOrder(previous, row.control);
            previous = row.control;
        }
        setTabOrder(previous, block.slider.slider);
        previous = block.slider.slider;
        // One place before the end puts the block above the button for adding, and in order after
        // the blocks already inserted.
        m_parameterForm->insertRow(m_parameterForm->rowCount() - 1, body);
        m_namedBlocks.push_back(block);
    }
    setTabOrder(previous, m_addParameter);
    m_namedRowsEnd = m_rows.size();
    // The list's rows were dropped with the ones above and must be made again, even if the graphs
    // are unchanged.
    buildGraphList();
}

// Makes a line for each graph, with a button to choose it and the fields of kGraphLineFields, and
// then rebuilds the chosen graph's section, whose rows lie behind these in m_rows.
void PlotEditor::buildGraphList() {
    dropRows(m_namedRowsEnd);
    for (const GraphLine& line : m_graphLines) {
        // The button leaves the group before its line is discarded, so that its number is free at
        // once for the button made below; deletion comes later.
        m_graphChoice.removeButton(line.choice);
        discard(line.body);
    }
    m_graphLines.clear();
    QWidget* previous = m_addParameter;
    const int count = static_cast<int>(m_document.model().graphs.size());
    for (int g = 0; g < count; ++g) {
        auto* body = new QWidget;
        auto* layout = new QHBoxLayout(body);
        layout->setContentsMargins(0, 0, 0, 0);
        GraphLine line{body, new QRadioButton(body)};
        line.choice->setObjectName(QStringLiteral("graph%1Chosen").arg(g + 1));
        line.choice->setChecked(g == m_chosenGraph);
        // The number in the group is the graph's index from 0, and idClicked hands it to
        // chooseGraph as it is.
        m_graphChoice.addButton(line.choice, g);
        layout->addWidget(line.choice, 1);
        setTabOrder(previous, line.choice);
        previous = line.choice;
        for (const EditorField& shape : kGraphLineFields) {
            EditorField field = shape;
            field.graph = g;
            Row& row = addRow(field, body, QStringLiteral("graph%1").arg(g + 1) + shape.name, true);
            layout->addWidget(row.label);
            layout->addWidget(row.control);
            setTabOrder(previous, row.control);
            previous = row.control;
        }
        m_graphForm->insertRow(m_graphForm->rowCount() - 1, body);
        m_graphLines.push_back(line);
    }
    // Graph 1 is in every picture: the file has no line that could hide it.
    QWidget* shown = control("graph1Shown");
    // The box is disabled but not left out, so the line looks like the others and showRow still
    // sets its tick from the model.
    shown->setEnabled(false);
    shown->setToolTip(translated(kAlwaysShownTip));
    for (QToolButton* button : {m_addGraph, m_addImplicitGraph, m_copyGraph, m_removeGraph}) {
        setTabOrder(previous, button);
        previous = button;
    }
    m_listRowsEnd = m_rows.size();
    m_chosenShown = -1;
    buildChosenGraph();
}

// Fills the section for the chosen graph when that is graph 3 or a later one, and otherwise hides
// it. Rows for only one such graph exist at a time, however many the plot has.
void PlotEditor::buildChosenGraph() {
    dropRows(m_listRowsEnd);
    // The member is null before the old body is discarded, so when the choice falls on graph 1 or
    // 2 it does not keep a pointer to a widget about to be deleted.
    if (m_chosenBody) discard(std::exchange(m_chosenBody, nullptr));
    m_chosenShown = m_chosenGraph;
    // Graphs 1 and 2 have sections of their own.
    const bool own = m_chosenGraph >= 2;
    for (QWidget* part : {static_cast<QWidget*>(m_groupTitles[kChosenGraphGroup]),
                          static_cast<QWidget*>(m_faults[kChosenGraphGroup])})
        part->setVisible(own);
    // The body has a second condition: a section that was folded stays folded when another graph
    // is chosen.
    m_sectionBodies[kChosenGraphGroup]->setVisible(
        own && m_groupTitles[kChosenGraphGroup]->isChecked());
    if (own) {
        m_chosenBody = new QWidget;
        auto* form = new QFormLayout(m_chosenBody);
        form->setContentsMargins(0, 0, 0, 0);
        QWidget* previous = m_removeGraph;
        for (const EditorField& shape : editorFields()) {
            // The table has entries for graphs 1 and 2 alone. Those of graph 1 serve as shapes,
            // copied with the chosen index, and graphControlName gives their controls the right
            // number.
            if (shape.graph != 0) continue;
            EditorField field = shape;
            field.graph = m_chosenGraph;
            Row& row = addRow(field, m_chosenBody, graphControlName(shape, m_chosenGraph));
            form->addRow(row.label, row.control);
            setTabOrder(previous, row.control);
            previous = row.control;
        }
        m_chosenForm->addRow(m_chosenBody);
        m_groupTitles[kChosenGraphGroup]->setText(
            translated(kGroupTitles[kChosenGraphGroup]).arg(m_chosenGraph + 1));
    }
    fitWidth();
}

void PlotEditor::addGraph(Added kind) {
    // What was typed into the graph to copy is part of the copy.
    storeTypedChanges();
    const PlotModel& model = m_document.model();
    // The buttons are disabled at the limit as well, but showGraphList does that only at a
    // refresh, so the number is tested where the graph is added.
    if (model.graphs.size() >= kGraphLimit) return;
    const int source = m_chosenGraph;
    // The new graph goes to the end, so its index is the number of graphs before it is added.
    const int added = static_cast<int>(model.graphs.size());
    const bool copy = kind == Added::Copy;
    // The graph is copied out of the model before the edit. A reference into the vector could be
    // left hanging when push_back moves its elements.
    Graph graph = copy ? model.graphs[source] : Graph{};
    if (kind == Added::Implicit) graph.implicit = true;
    // A graph added is meant to be seen, whatever hid the one it copies.
    graph.show = 1;
    // Set before the edit, because the showDocument it brings about builds the section of
    // m_chosenGraph. Set afterwards, the old graph's section would be shown with the new plot.
    m_chosenGraph = added;
    const char* step = copy                      ? kCopyGraphStep
                       : kind == Added::Implicit ? kAddImplicitGraphStep
                                                 : kAddGraphStep;
    // A copy is named by its source and an addition by the new graph. With three graphs and graph
    // 2 chosen, the steps read "Copy Graph 2" and "Add Graph 4".
    m_document.edit(translated(step).arg(copy ? source + 1 : added + 1),
                    [&](PlotModel& changed) { changed.graphs.push_back(graph); });
}

void PlotEditor::removeGraph() {
    const int g = m_chosenGraph;
    m_document.edit(translated(kRemoveGraphStep).arg(g + 1), [g](PlotModel& model) {
        // The graphs behind it move down by one, so the same index now chooses the next graph: of
        // four, removing graph 3 leaves the former graph 4 as graph 3. When the last one goes,
        // showDocument brings the index back into range.
        model.graphs.erase(model.graphs.begin() + g);
        // The file always holds graphs 1 and 2: the one that takes graph 2's place is a fresh
        // start's, hidden, as in a new plot.
        if (model.graphs.size() < 2) model.graphs.push_back(freshGraphs()[1]);
    });
}

// The choice belongs to the editor and not to the plot, so no edit is made and no step is
// recorded; showDocument is called directly to change the section.
void PlotEditor::chooseGraph(int g) {
    if (g == m_chosenGraph) return;
    m_chosenGraph = g;
    showDocument();
}

void PlotEditor::addNamedParameter() {
    // The letter is found before the edit, as the step's name needs it. With none to give, the
    // call ends without a step.
    const std::optional<char> name = freeParameterName(m_document.model());
    if (!name) return;
    m_document.edit(translated(kAddParameterStep).arg(*name), [&](PlotModel& model) {
        // A range about 1, which leaves most surfaces as they were when a text first takes it.
        model.named.push_back({*name, {true, 0, 2, 20, 1}});
    });
}

void PlotEditor::removeNamedParameter(int index) {
    // The letter is read first, as the step is named by it and the entry is gone after the edit.
    // The parameters behind it move down by one, and their blocks are made anew with the new
    // indices.
    const char name = m_document.model().named[index].name;
    m_document.edit(translated(kRemoveParameter).arg(name),
                    [&](PlotModel& model) { model.named.erase(model.named.begin() + index); });
}

// Gives the name for a field's step, such as "Graph 3, u from" or "Parameter a, steps". The title
// of the chosen graph's section has a place for the number, which must be filled before the title
// goes into the pattern.
QString PlotEditor::stepName(const EditorField& field) const {
    QString group = translated(kGroupTitles[groupOf(field)]);
    if (field.named >= 0)
        group = translated(kNamedStep).arg(m_document.model().named[field.named].name);
    else if (field.graph >= 2)
        group = group.arg(field.graph + 1);
    return translated(kStepPattern).arg(group, translated(field.label));
}

// Turns a slider's position into the parameter's value. It runs for drags, for keys and the wheel,
// and also when showParameter moves the slider itself, and these need different handling.
void PlotEditor::slid(const Slider& slider, int step) {
    // Showing the model's value must not store it again: the slider has whole steps, so a value
    // lying between two of them would be shifted to the nearer one.
    if (m_showingParameter) return;
    const PlotModel& model = m_document.model();
    const bool t = slider.parameter == kParameterT;
    const PlotParameter& parameter = t ? model.t : model.named[slider.parameter].range;
    const char name = t ? 't' : model.named[slider.parameter].name;
    const double value = parameterStepValue(parameter, step);
    // During a drag the press has already begun the run and the release will end it, so only the
    // value moves and the whole drag makes one step.
    if (slider.slider->isSliderDown()) {
        m_document.moveParameter(value);
        return;
    }
    // A key or the wheel moves the slider without a press or release, so the run is begun and
    // ended here around the single move.
    const QString group = t ? translated(kGroupTitles[3]) : translated(kNamedStep).arg(name);
    m_document.startParameterRun(name);
    m_document.moveParameter(value);
    m_document.endParameterRun(translated(kStepPattern).arg(group, translated(kValueStep)));
}

// Brings the sliders, their numbers and the buttons in line with the model. The blocks must
// already match model.named in number, as their indices are used without a check; showDocument
// rebuilds them before it calls this.
void PlotEditor::showParameter() {
    const PlotModel& model = m_document.model();
    const auto show = [this](const Slider& slider, const PlotParameter& parameter) {
        m_showingParameter = true;
        // The range is set before the value, since QSlider limits a value to the range it has, and
        // a long new range would otherwise get a value cut to the old one. Both calls can send
        // valueChanged, which is why the flag encloses them.
        slider.slider->setRange(0, static_cast<int>(parameterStepCount(parameter)));
        slider.slider->setValue(static_cast<int>(parameterStepNear(parameter, parameter.value)));
        m_showingParameter = false;
        // An undefined parameter shows no number and its slider is disabled, so the value it still
        // holds is not taken for one in use.
        slider.value->setText(parameter.defined
                                  ? QString::fromStdString(formatNumber(parameter.value))
                                  : QString());
        slider.slider->setEnabled(parameter.defined);
    };
    show(m_slider, model.t);
    for (const char* name : {"parameterFrom", "parameterTo", "parameterSteps"})
        control(name)->setEnabled(model.t.defined);
    for (const NamedBlock& block : m_namedBlocks) {
        // The block's index leads to the parameter, and its letter is set here at each refresh;
        // that is how a renamed parameter keeps its block.
        const NamedParameter& named = model.named[block.slider.parameter];
        show(block.slider, named.range);
        block.name->setText(QString(QChar(named.name)));
        block.remove->setToolTip(translated(kRemoveParameter).arg(named.name));
    }
    m_addParameter->setEnabled(freeParameterName(model).has_value());
}

// Updates the lines made by buildGraphList: their numbers, the chosen one, a mark where a text
// does not compile, and whether there is room for another graph.
void PlotEditor::showGraphList() {
    const PlotModel& model = m_document.model();
    const CompiledPlot& compiled = m_document.compiled();
    for (std::size_t g = 0; g < m_graphLines.size(); ++g) {
        QRadioButton* choice = m_graphLines[g].choice;
        choice->setText(translated(kGroupTitles[kChosenGraphGroup]).arg(g + 1));
        choice->setChecked(static_cast<int>(g) == m_chosenGraph);
        // A shown graph that does not draw is named, as its own section names it.
        const GraphFault fault = compiled.fault(static_cast<int>(g));
        // A negative part means that the graph has no fault. The mark and the tip are set in both
        // cases, so that those of a fault now mended are cleared.
        markButton(choice, fault.part >= 0);
        choice->setToolTip(fault.part >= 0 ? translatedPartFault(fault.part, fault.where)
                                           : QString());
    }
    const bool room = model.graphs.size() < kGraphLimit;
    for (QToolButton* button : {m_addGraph, m_addImplicitGraph, m_copyGraph})
        button->setEnabled(room);
}

// The one way by which the document reaches the fields: after a store, an undo, a loaded file or
// another choice of graph. It first sets the widgets to the right number and then fills them.
void PlotEditor::showDocument() {
    const PlotModel& model = m_document.model();
    // The plot may have lost graphs since the last refresh. With index 4 chosen and three graphs
    // left, the choice becomes 2, the last one; this comes first because the builders use it.
    m_chosenGraph = std::min(m_chosenGraph, static_cast<int>(model.graphs.size()) - 1);
    // One branch is enough, as each builder ends by calling the next. The test goes by number, not
    // by content: with the number unchanged the widgets are kept, and with them the focus and the
    // caret.
    if (m_namedBlocks.size() != model.named.size())
        buildNamedParameters();
    else if (m_graphLines.size() != model.graphs.size())
        buildGraphList();
    else if (m_chosenShown != m_chosenGraph)
        buildChosenGraph();
    showGraphList();
    // Filling comes after building, so new rows get their values here, and before the marking,
    // which reads the texts from the fields.
    for (Row& row : m_rows) showRow(row, true);
    showKinds();
    showParameter();
    markTexts();
    markNumbers();
}

// Shows for each graph the fields that fit its kind and hides the others. The hidden ones keep
// their rows and values, so switching the kind back brings them up again.
void PlotEditor::showKinds() {
    const PlotModel& model = m_document.model();
    for (Row& row : m_rows) {
        const EditorField& field = row.field;
        if (field.graph < 0 || field.named >= 0) continue;
        // The fields in the list of graphs lie in another kind of layout and get no such
        // treatment; they fit both kinds of graph.
        const bool shown = fieldShownFor(field, model.graphs[field.graph].implicit);
        // A hidden row of a form leaves no gap where it stood.
        if (auto* form = qobject_cast<QFormLayout*>(row.control->parentWidget()->layout()))
            form->setRowVisible(row.control, shown);
        // An empty end or count is the view box's or the default, shown faintly.
        if (implicitNumber(field))
            qobject_cast<QLineEdit*>(row.control)
                ->setPlaceholderText(QString::fromStdString(implicitDefault(field, model.box)));
    }
}

// X is hidden for an implicit graph, and a hidden field cannot take the focus, so F stands in for
// it.
QWidget* PlotEditor::firstField() const {
    return control(m_document.model().graphs[0].implicit ? "graph1F" : "graph1X");
}

void PlotEditor::markNumbers() {
    const PlotModel& model = m_document.model();
    // The warnings are worked out once for the pass and then compared with each field.
    const std::vector<DrawWarning> warnings = drawWarnings(model);
    for (Row& row : m_rows) {
        auto* line = qobject_cast<QLineEdit*>(row.control);
        // The texts are marked by markTexts for their own faults; marking them here as well would
        // wipe that.
        if (!line || row.field.kind == EditorFieldKind::Text) continue;
        bool wrong = false;
        for (const DrawWarning& warning : warnings) wrong = wrong || warns(warning, row.field);
        // Called for right fields too, which takes the mark off a number that has been mended.
        markField(line, wrong);
    }
    m_faults[2]->setText(translatedDrawWarnings(model));
}

// With keepTyping, a field being typed in keeps its spelling as long as it means what is stored.
// Without it, as when the field is left, the stored spelling is set: "1.50" becomes "1.5" if that
// is how the value is shown.
void PlotEditor::showRow(Row& row, bool keepTyping) {
    const PlotModel& model = m_document.model();
    const EditorField& field = row.field;
    // setChecked does not send clicked, the signal connected to store, so showing a flag does not
    // write it back.
    if (auto* box = qobject_cast<QCheckBox*>(row.control)) {
        box->setChecked(flagOf(field, model));
        return;
    }
    if (auto* choice = qobject_cast<QComboBox*>(row.control)) {
        QStringList items;
        for (const std::string& item : fieldChoices(field, model))
            items << QString::fromStdString(item);
        const QString shown = QString::fromStdString(shownValue(field, model));
        // The list is filled again only when its entries differ, as filling closes nothing gained
        // and draws the swatches anew. With equal numbers and every new entry found in the list,
        // the two hold the same names.
        if (choice->count() != items.size() ||
            std::any_of(items.begin(), items.end(),
                        [&](const QString& item) { return choice->findText(item) < 0; })) {
            choice->clear();
            choice->addItems(items);
            if (field.mapPart == MapPart::Name) {
                for (int i = 0; i < choice->count(); ++i)
                    choice->setItemIcon(i, mapSwatch(colourMapNamed(items[i].toStdString())
                                                         .value_or(ColourMapName::None)));
            }
        }
        // This sends no activated signal, so nothing is stored. The current entry is set even if
        // the list was kept, as the model's choice may have changed.
        choice->setCurrentIndex(choice->findText(shown));
        return;
    }
    auto* line = qobject_cast<QLineEdit*>(row.control);
    // A typed text not yet stored is newer than the model, so a refresh from elsewhere must not
    // overwrite it.
    if (row.typed) return;
    const QString shown = QString::fromStdString(shownValue(field, model));
    // Setting the same text again would move the caret and clear the field's own undo history.
    if (line->text() == shown) return;
    // What one types may read as what is stored without being spelt so ("1.50"); the caret and
    // the selection stay where they are while one is typing.
    if (keepTyping && line->hasFocus() &&
        storesNothingNew(field, lineEditText(*line, limitOf(field)), model))
        return;
    line->setText(shown);
    // setText leaves the caret at the end, and a long text would then be scrolled to its tail; the
    // beginning is shown instead.
    line->setCursorPosition(0);
    if (field.kind == EditorFieldKind::Text) markTexts();
}

// Marks the texts that do not compile, gives their fields a hint and puts the first fault of each
// graph into its section's line.
void PlotEditor::markTexts() {
    // The check boxes and lists store when they change, so the document's compiled texts count
    // as the fields show; only a text typed and not yet stored is compiled here.
    const CompiledPlot& compiled = m_document.compiled();
    const ExprVariables variables = plotVariables(m_document.model());
    // F and an implicit graph's colours are in x, y and z.
    const ExprVariables inSpace = variables.inSpace();
    // Graph 1's, graph 2's, and the chosen graph's from graph 3 on.
    QString first[3];
    for (Row& row : m_rows) {
        const EditorField& field = row.field;
        if (field.kind != EditorFieldKind::Text) continue;
        // Graphs from index 2 on share the third slot. That is unambiguous, since of those graphs
        // only the chosen one has text fields on the page.
        const int slot = std::min(field.graph, 2);
        auto* line = qobject_cast<QLineEdit*>(row.control);
        const CompiledGraph& graph = compiled.graphs[field.graph];
        const std::string text = lineEditText(*line, limitOf(field));
        // A copy, as a typed text writes its own result over it while the document's compiled
        // graph must stay as it is.
        ExprDiagnostic where = graph.where[field.part];
        const ExprVariables& own =
            field.part == kPartImplicit || (graph.implicit && field.part > kPartZ) ? inSpace
                                                                                   : variables;
        // The program made in m_scratch is not used; the compilation serves to learn where the
        // text fails. The document compiles it again once it is stored.
        if (row.typed) compileExpression(*m_scratch, text.c_str(), where, own);
        // A fault counts only where it keeps something from being drawn: in a shown graph and in a
        // part that the graph uses. A wrong text in a hidden graph stays unmarked.
        const bool wrong = graph.shown && graph.counts(field.part) && where.status != kExprOk;
        markField(line, wrong);
        // The hint goes on a line of its own, so that the fault's line reads as in the dialogs.
        const QString hint = wrong ? translatedHint(text.c_str(), where, own) : QString();
        line->setToolTip(hint);
        // The rows run in the order of the table, so the first fault kept is that of X before Y,
        // and of the coordinates before the colours. Later ones are marked in their fields but not
        // told in the line.
        if (wrong && first[slot].isEmpty()) {
            first[slot] = translatedPartFault(field.part, where);
            if (!hint.isEmpty()) first[slot] += '\n' + hint;
        }
    }
    for (int g = 0; g < 2; ++g) m_faults[g]->setText(first[g]);
    m_faults[kChosenGraphGroup]->setText(first[2]);
    // Comes last because it puts its own tip over the hint of a colour text that is not in use.
    showColouring();
}

// Disables the colour fields that have no effect under the current map and automatic colour, and
// says why in their tips. It reads the box and the list on the page, so both must already show the
// document.
void PlotEditor::showColouring() {
    for (Row& row : m_rows) {
        const EditorField& field = row.field;
        const bool colourText = field.kind == EditorFieldKind::Text && field.part >= kPartRed &&
                                field.part <= kPartBlue;
        const bool mapPart = field.mapPart != MapPart::None && field.mapPart != MapPart::Name;
        const bool autoBox = field.graphFlag == &Graph::autoColor;
        if (!colourText && !mapPart && !autoBox) continue;
        const QString prefix = QStringLiteral("graph%1").arg(field.graph + 1);
        // The controls are found by name and used without a test for null. This holds because the
        // fields of one graph are made and dropped together: where a colour text has a row, its
        // box and its list have one.
        const bool automatic =
            qobject_cast<QCheckBox*>(control(qPrintable(prefix + "AutoColor")))->isChecked();
        const bool mapped =
            qobject_cast<QComboBox*>(control(qPrintable(prefix + "ColourMap")))->currentText() !=
            kNoMap;
        // A map colours the graph whatever automatic colour says; automatic colour, the texts.
        const char* unusedBecause = nullptr;
        // At most one of the three reasons applies to a field: a map's part needs a missing map,
        // the second needs a chosen one, and the third excludes the map by its own test.
        if (mapPart && !mapped) unusedBecause = kNoMapTip;
        if ((colourText || autoBox) && mapped) unusedBecause = kMappedTip;
        if (colourText && !mapped && automatic) unusedBecause = kAutomaticTip;
        row.control->setEnabled(!unusedBecause);
        // A colour text in use keeps the hint that markTexts gave it.
        if (unusedBecause)
            row.control->setToolTip(translated(unusedBecause));
        else if (!colourText)
            row.control->setToolTip(QString());
    }
}

// Sets the fixed texts and then lets the methods that compose texts run again, as titles, tips and
// fault lines hold words of the old language. It also runs in the constructor, before there are
// any lists.
void PlotEditor::retranslate() {
    setWindowTitle(translated("Editor"));
    // The chosen graph's title is left out here, as it has a place for the number and is filled
    // below when such a graph is chosen.
    for (int group = 0; group < kGroups; ++group)
        if (group != kChosenGraphGroup)
            m_groupTitles[group]->setText(
                translated(group == kParametersGroup ? kParametersTitle : kGroupTitles[group]));
    m_sliderLabel->setText(translated(kSliderLabel));
    m_addParameter->setText(translated(kAddParameter));
    m_addGraph->setText(translated(kAddGraph));
    m_addImplicitGraph->setText(translated(kAddImplicitGraph));
    m_copyGraph->setText(translated(kCopyGraph));
    m_removeGraph->setText(translated(kRemoveGraph));
    if (m_chosenGraph >= 2)
        m_groupTitles[kChosenGraphGroup]->setText(
            translated(kGroupTitles[kChosenGraphGroup]).arg(m_chosenGraph + 1));
    // Before the first showing the lists are not made yet.
    if (QWidget* shown = control("graph1Shown")) shown->setToolTip(translated(kAlwaysShownTip));
    showParameter();
    showGraphList();
    for (Row& row : m_rows) row.label->setText(translated(row.field.label));
    markTexts();
    markNumbers();
    // Last, because the labels of another language may be longer and the width is taken from the
    // page's size with the new texts.
    fitWidth();
}

// Makes the scroll area wide enough for the page and its vertical bar. The horizontal bar is
// switched off, so a page wider than its view would have its right edge out of reach.
void PlotEditor::fitWidth() {
    auto* scroll = qobject_cast<QScrollArea*>(widget());
    scroll->setMinimumWidth(scroll->widget()->sizeHint().width() +
                            scroll->verticalScrollBar()->sizeHint().width());
    // The window keeps a docked editor as wide as it was laid out; one that needs more room
    // takes it from the picture, rather than running past the window's edge.
    auto* window = qobject_cast<QMainWindow*>(parentWidget());
    // A floating dock is sized by its own window and a hidden one is fitted when it is shown, so
    // only a visible docked editor asks the window for room, and only when it is too narrow. One
    // that the user has made wider is left as it is.
    if (window && isVisible() && !isFloating() && width() < minimumSizeHint().width())
        window->resizeDocks({this}, {minimumSizeHint().width()}, Qt::Horizontal);
}

void PlotEditor::showEvent(QShowEvent* event) {
    // Only a shown page has the sizes of its style and fonts.
    fitWidth();
    QDockWidget::showEvent(event);
}

// A change of language reaches the widgets as an event. The base class still gets it afterwards,
// for its own part in the change.
void PlotEditor::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QDockWidget::changeEvent(event);
}

}  // namespace zrt

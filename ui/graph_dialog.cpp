#include "ui/graph_dialog.h"

#include "plot/plot_model.h"
#include "ui/dialog_numbers.h"

namespace zrt {

namespace {

constexpr std::size_t kSurfaceTextLimit = 989;
constexpr std::size_t kColourTextLimit = 189;
constexpr std::size_t kNumberLimit = 189;

// Field of each text part, in the slot's order X, Y, Z, red, green, blue.
constexpr int kTextFields[kGraphParts] = {kGraphX,   kGraphY,     kGraphZ,
                                          kGraphRed, kGraphGreen, kGraphBlue};

}  // namespace

GraphDialog::GraphDialog(Graph& graph, QWidget* parent)
    : TemplateDialog(graphDialogTemplate(), parent), m_graph(&graph) {}

bool GraphDialog::fillFields() {
    TemplateDialog::fillFields();
    setWindowTitle(QString::fromUtf8(dialogTemplate().caption) + captionSuffix);
    const Graph& slot = *m_graph;
    for (int part = 0; part < kGraphParts; ++part) setItemText(kTextFields[part], slot.text(part));
    setItemText(kGraphUMin, formatNumber(slot.uMin));
    setItemText(kGraphUMax, formatNumber(slot.uMax));
    setItemText(kGraphVMin, formatNumber(slot.vMin));
    setItemText(kGraphVMax, formatNumber(slot.vMax));
    setItemText(kGraphUDivisions, formatDivisions(slot.uDivisions));
    setItemText(kGraphVDivisions, formatDivisions(slot.vDivisions));
    setChecked(kGraphAutoColor, slot.autoColor);
    return true;
}

void GraphDialog::acceptFields() {
    Graph& slot = *m_graph;
    for (int part = 0; part < kGraphParts; ++part) {
        const std::size_t limit = part <= kPartZ ? kSurfaceTextLimit : kColourTextLimit;
        copyText(slot.text(part), Graph::textCapacity(part),
                 itemText(kTextFields[part], limit).c_str());
    }
    readNumberField(itemText(kGraphUMin, kNumberLimit), slot.uMin);
    readNumberField(itemText(kGraphUMax, kNumberLimit), slot.uMax);
    readNumberField(itemText(kGraphUDivisions, kNumberLimit), slot.uDivisions);
    readNumberField(itemText(kGraphVMin, kNumberLimit), slot.vMin);
    readNumberField(itemText(kGraphVMax, kNumberLimit), slot.vMax);
    readNumberField(itemText(kGraphVDivisions, kNumberLimit), slot.vDivisions);
    slot.autoColor = isChecked(kGraphAutoColor);
    TemplateDialog::acceptFields();
}

}  // namespace zrt

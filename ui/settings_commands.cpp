/*
 * Builds a graph or drawing dialog on the stack for one run, parented to m_parent, and turns its
 * result into true for Accepted. Both go through the virtual runDialog, so a subclass can replace
 * the modal run.
 */
#include "ui/settings_commands.h"

#include <QCoreApplication>
#include <QDialog>

#include "plot/plot_model.h"
#include "ui/drawing_dialog.h"
#include "ui/graph_dialog.h"

namespace zrt {

namespace {

QString captionSuffixOf(int g) {
    return g == 0 ? QCoreApplication::translate("zrt::SettingsCommands", "(Graph 1)")
                  : QCoreApplication::translate("zrt::SettingsCommands", "(Graph 2)");
}

}  // namespace

int SettingsDialogs::runDialog(SettingsDialog& dialog) {
    return dialog.runModal();
}

bool SettingsDialogs::editGraph(Graph& graph, int g, ExprVariables variables) {
    GraphDialog dialog(graph, m_parent);
    // Suffix and variables are set before the run, since the default runDialog blocks until the
    // dialog closes.
    dialog.setCaptionSuffix(captionSuffixOf(g));
    dialog.setVariables(variables);
    return runDialog(dialog) == QDialog::Accepted;
}

bool SettingsDialogs::editDrawing(PlotModel& model) {
    DrawingDialog dialog(model, m_parent);
    return runDialog(dialog) == QDialog::Accepted;
}

}  // namespace zrt

#include "ui/settings_commands.h"

#include <QCoreApplication>

#include "plot/plot_model.h"
#include "plot/prompts.h"
#include "ui/drawing_dialog.h"
#include "ui/graph_dialog.h"

namespace zrt {

namespace {

constexpr const char* kShowGraph2Question = "２番目のグラフを表示しますか?";

QString captionSuffixOf(int g) {
    return g == 0 ? QCoreApplication::translate("zrt::SettingsCommands", "(Graph 1)")
                  : QCoreApplication::translate("zrt::SettingsCommands", "(Graph 2)");
}

// The flag is set before the first dialog and the view repainted at once: covering the view
// with a dialog does not make it paint again.
void beginEpisode(SettingsHost& host) {
    host.model().settingsDialogOpen = true;
    host.invalidate();
}

void endEpisode(SettingsHost& host) {
    host.model().settingsDialogOpen = false;
    host.invalidate();
}

void editGraph(SettingsHost& host, GraphDialog& dialog, int g) {
    dialog.setCaptionSuffix(captionSuffixOf(g));
    dialog.setGraph(host.model().graphs[g]);
    host.runDialog(dialog);
}

void askWhetherGraph2Shown(SettingsHost& host) {
    host.model().showGraph2 = host.prompts().askYesNo(kShowGraph2Question);
}

}  // namespace

int SettingsHost::runDialog(SettingsDialog& dialog) {
    return dialog.runModal();
}

void runGraphSettings(SettingsHost& host, int g) {
    GraphDialog dialog(host.model().graphs[g], host.dialogParent());
    beginEpisode(host);
    editGraph(host, dialog, g);
    endEpisode(host);
}

void runDrawingSettings(SettingsHost& host) {
    DrawingDialog dialog(host.model(), host.dialogParent());
    beginEpisode(host);
    host.runDialog(dialog);
    endEpisode(host);
}

void runShowGraph2Question(SettingsHost& host) {
    beginEpisode(host);
    askWhetherGraph2Shown(host);
    endEpisode(host);
}

void runViewBoxFit(SettingsHost& host, ViewBoxScale scale) {
    const ViewBoxFit fit = fitViewBox(host.model(), scale, host.threadPool());
    if (fit.status != ViewBoxFitStatus::Fitted) {
        host.prompts().message(viewBoxFitMessage(fit.status));
        return;
    }
    host.model().box = fit.box;
    host.invalidate();
}

void runAllSettings(SettingsHost& host) {
    GraphDialog graphDialog(host.model().graphs[0], host.dialogParent());
    DrawingDialog projectDialog(host.model(), host.dialogParent());
    beginEpisode(host);
    editGraph(host, graphDialog, 0);
    editGraph(host, graphDialog, 1);
    askWhetherGraph2Shown(host);
    host.runDialog(projectDialog);
    endEpisode(host);
}

}  // namespace zrt

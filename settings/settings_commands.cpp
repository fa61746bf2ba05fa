/*
 * Runs the settings commands, each as one episode: settingsDialogOpen is raised and the view
 * invalidated, the dialogs or the question follow, then the flag falls and the view is invalidated
 * again. Graphs are edited through the model's currentGraph slot, while the project dialog gets
 * the model directly.
 */
#include "settings/settings_commands.h"

#include "plot/plot_model.h"
#include "plot/prompts.h"
#include "settings/graph_dialog.h"
#include "settings/project_dialog.h"

namespace {

constexpr const char* kShowGraph2Question = "２番目のグラフを表示しますか?";

const char* captionSuffixOf(int g) {
    return g == 0 ? "(Graph 1)" : "(Graph 2)";
}

// The flag is set before the first dialog and the view repainted at once: covering the view
// with a dialog does not make it paint again.
void beginEpisode(SettingsHost& host) {
    host.model().settingsDialogOpen = 1;
    host.invalidate();
}

void endEpisode(SettingsHost& host) {
    host.model().settingsDialogOpen = 0;
    host.invalidate();
}

// The dialog sees only the currentGraph slot, so graph g has to be loaded before it runs and
// stored after it. The slot is stored back whatever runDialog returns.
void editGraph(SettingsHost& host, CGraphDialog& dialog, int g) {
    dialog.captionSuffix = QString::fromUtf8(captionSuffixOf(g));
    host.model().loadCurrentGraph(g);
    host.runDialog(dialog);
    host.model().storeCurrentGraph(g);
}

void askShowGraph2(SettingsHost& host) {
    host.model().showGraph2 = host.prompts().askYesNo(kShowGraph2Question) ? 1 : 0;
}

}  // namespace

int SettingsHost::runDialog(TemplateDialog& dialog) {
    return dialog.DoModal();
}

void OnSettingGraph(SettingsHost& host, int g) {
    CGraphDialog dialog(&host.model(), host.dialogParent());
    beginEpisode(host);
    editGraph(host, dialog, g);
    endEpisode(host);
}

void OnSettingProject(SettingsHost& host) {
    CProjectDialog dialog(&host.model(), host.dialogParent());
    beginEpisode(host);
    host.runDialog(dialog);
    endEpisode(host);
}

void OnShowGraph2(SettingsHost& host) {
    beginEpisode(host);
    askShowGraph2(host);
    endEpisode(host);
}

// One graph dialog serves both graphs, since editGraph sets caption and slot anew. A single
// episode spans all four steps, so the flag does not drop between them.
void OnSettingAll(SettingsHost& host) {
    CGraphDialog graphDialog(&host.model(), host.dialogParent());
    CProjectDialog projectDialog(&host.model(), host.dialogParent());
    beginEpisode(host);
    editGraph(host, graphDialog, 0);
    editGraph(host, graphDialog, 1);
    askShowGraph2(host);
    host.runDialog(projectDialog);
    endEpisode(host);
}

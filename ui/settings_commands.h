#pragma once

#include "plot/view_box_fit.h"

class QWidget;

namespace zrt {

// The Set menu's commands: the graph and drawing settings dialogs and the question about
// graph 2, each one modal episode during which the view paints grey; and fitting the view box.

struct PlotModel;
class Prompts;
class SettingsDialog;
class ThreadPool;

// What the commands need of the view that runs them.
class SettingsHost {
  public:
    virtual ~SettingsHost() = default;
    // The plot state the dialogs edit.
    virtual PlotModel& model() = 0;
    // The window the dialogs are modal to.
    virtual QWidget* dialogParent() = 0;
    // Where the question about graph 2 is asked.
    virtual Prompts& prompts() = 0;
    // Schedules a repaint of the whole view without erasing it.
    virtual void invalidate() = 0;
    // Runs a dialog modally and returns its result.
    virtual int runDialog(SettingsDialog& dialog);
    // The pool the fit's walks run on; nullptr walks on the calling thread alone.
    virtual ThreadPool* threadPool() { return nullptr; }
};

// Setting[Graph1] (g = 0) and Setting[Graph2] (g = 1): the graph dialog for graph g.
void runGraphSettings(SettingsHost& host, int g);
// Setting[Project]: the drawing settings dialog.
void runDrawingSettings(SettingsHost& host);
// Setting[Graph2の表示/非表示]: asks whether graph 2 is drawn; anything but Yes hides it.
void runShowGraph2Question(SettingsHost& host);
// Setting [All]: both graph dialogs, the question and the drawing dialog, always all four.
void runAllSettings(SettingsHost& host);
// Fit View Box to Surfaces (PerAxis) and Fit View Box, Equal Scale: the box becomes the one
// fitted to the drawn graphs, as if the drawing dialog had set it; where none can be fitted the
// box stays and the user is told why.
void runViewBoxFit(SettingsHost& host, ViewBoxScale scale);

}  // namespace zrt

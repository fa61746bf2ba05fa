#pragma once
// The plot as a document: the model, the file it was read from or saved as, whether it has
// changes not saved, and the history of its changes. Every command that changes what a
// settings file stores, the camera aside, is one step of the history (see edit). The file, Set
// menu and export commands run here; the view draws what the document holds and repaints on its
// signals.

#include <QObject>
#include <QString>
#include <QUndoStack>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "io/settings_file.h"
#include "plot/compiled_plot.h"
#include "plot/plot_model.h"
#include "plot/plot_owner.h"
#include "plot/prompts.h"

namespace zrt {

class DocumentHost;
class ThreadPool;

constexpr const char* kPictureNotWrittenMessage = "画像を書き込めませんでした。";
struct WalkEffects;

// The one owner of the window's plot: whatever draws or writes it hands its effects back here.
class PlotDocument : public QObject, public PlotOwner {
    Q_OBJECT

  public:
    // A fresh plot speaking through prompts, whose walks (the fits, the exports) run on pool;
    // both must outlive the document.
    PlotDocument(Prompts& prompts, ThreadPool& pool, QObject* parent = nullptr);
    ~PlotDocument() override;

    // The window the dialogs and the view's pictures come from; nullptr until there is one.
    void setHost(DocumentHost* host) { m_host = host; }

    const PlotModel& model() const override { return m_model; }
    // The lines after the end mark that the last file read did not read.
    const std::vector<UnreadLine>& unreadLines() const { return m_unreadLines; }
    // The texts as compiled when what the file stores last changed, for every pass and writer.
    const CompiledPlot& compiled() const override { return m_compiled; }
    // The camera, which moves without making the plot unsaved.
    Camera& camera() override { return m_model.camera; }
    Prompts& prompts() { return m_prompts; }
    QUndoStack& history() { return m_history; }

    // The file the plot was read from or last saved as; empty for a new plot.
    const QString& filePath() const { return m_path; }
    // Whether the plot has changes that its file does not hold.
    bool isModified() const { return m_changedOutsideHistory || !m_history.isClean(); }

    // One step of the history, named text: change edits the model; a change that leaves what the
    // file stores as it was (the camera aside, which it may move) adds no step.
    void edit(const QString& text, const std::function<void(PlotModel&)>& change);

    // Reads the settings file at path in place of the plot, with a fresh history; false (and the
    // plot as it was) when it cannot be read. Asks nothing: see maybeSave.
    bool readFile(const QString& path);
    // Reads the settings file that the command line names, if any (see commandLineSettingsPath);
    // its path as given when it was read, else empty.
    QString readCommandLine(int argc, char** argv);
    // Before the plot is replaced or the window closes: when it has unsaved changes, asks whether
    // to save them. True when the plot may go (saved or discarded), false for Cancel or a save
    // that failed.
    bool maybeSave();
    // Reads path as Open does, after the question about unsaved changes; nothing while playing.
    void openFile(const QString& path);
    // Reads the example at path as a new plot, after the same question: the plot has no file, so
    // Save asks for a name and the example itself is never written; nothing while playing.
    void openExample(const QString& path);

    // Whether the automatic motion runs; the file and export commands refuse meanwhile.
    bool isPlaying() const;

    // Play t and the editor's sliders: between the start and the end of a run the parameter
    // called name (t, or a named one) moves with no step of the history, each value drawn at
    // once; the end makes one step named text of all the moves, from the value at the start.
    // Reading a file in between forgets the start, and the end then makes no step. A parameter
    // that the plot does not define does not move.
    void startParameterRun(char name = 't');
    void moveParameter(double value);
    void endParameterRun(const QString& text);

  signals:
    // A parameter moved in a run, with no step; the editor's sliders follow it.
    void parameterMoved();

  public:
    // Keeps what a drawing pass or a writer left to the model, telling prompts (the document's
    // own without them) of a lack of memory, and shows the counts kept (plotChanged); counts
    // lowered after a lack of memory make the plot unsaved, as the file would now be written
    // otherwise.
    void applyWalkEffects(const WalkEffects& effects, Prompts& prompts);
    void applyWalkEffects(const WalkEffects& effects) override;

  public slots:
    // File menu: Open asks for a file, Save writes the plot's own file (a new plot asks for one),
    // Save As asks for a name.
    void open();
    void save();
    void saveAs();
    // The Set menu: each dialog's OK is one step, Setting [All] one step for all four.
    void editAllSettings();
    void editGraph1();
    void editGraph2();
    void editDrawingSettings();
    void askShowGraph2();
    void fitViewBox();
    void fitViewBoxEqualScale();
    // The exports.
    void copyToClipboard();
    void exportDxf();
    void exportMesh();
    void exportWebPage();
    void exportAvi();
    void savePicture();
    void recordVideo();

  signals:
    // What the file stores changed (the texts compiled again); the view draws it anew.
    void plotChanged();
    // Only how the plot is seen changed: the camera, or the grey of an open dialog.
    void viewChanged();
    // The unsaved mark or the file's name changed.
    void modifiedChanged(bool modified);
    void filePathChanged(const QString& path);
    // A settings file was read or written at path.
    void settingsFileUsed(const QString& path);
    // A settings file was read, with lines after its end mark that were not (unreadLines()).
    void linesNotRead();
    // A command is about to change the plot: editors store what they hold first.
    void aboutToChange();

  private:
    class Step;

    // Reads the settings file at path into the model with a fresh history, the plot's file
    // left to the caller; false when it cannot be read.
    bool readPlot(const QString& path);
    // Compiles the texts again and tells of the change.
    void storedStateChanged();
    void setFilePath(const QString& path);
    void setChangedOutsideHistory(bool changed);
    bool writeFile(const std::string& path);
    // Save and Save As; true when the file was written.
    bool saveOwnFile();
    bool saveChosenFile();
    // A modal episode of the Set menu: the picture is grey meanwhile, edits run on a copy of
    // the model, and what OK stored becomes one step named text (the camera moves at once).
    void runEpisode(const QString& text, const std::function<void(PlotModel&)>& dialogs);
    void runGraphEpisode(int g);
    void fit(const QString& text, bool equal);

    Prompts& m_prompts;
    ThreadPool& m_pool;
    DocumentHost* m_host = nullptr;
    PlotModel m_model;
    std::vector<UnreadLine> m_unreadLines;
    CompiledPlot m_compiled;
    QString m_path;
    QUndoStack m_history;
    bool m_changedOutsideHistory = false;
    bool m_lastModified = false;
    // The parameter of the run, and its value when the run started while it runs on this plot.
    char m_runName = 't';
    std::optional<double> m_parameterRunStart;
};

}  // namespace zrt

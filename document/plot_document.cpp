/*
 * Holds the plot being edited with its compiled programs, undo history, file path and modified
 * state, and announces changes by signals. Dialogs, box fits and finished parameter runs go
 * through edit(), which compares the stored state before and after and pushes a Step; applying a
 * step compiles the plot again and emits plotChanged. A change of the camera alone emits
 * viewChanged and leaves no step. The modified state draws on the history's clean mark and on a
 * flag for changes made outside it, and a successful read or save resets both.
 */
#include "document/plot_document.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QUndoCommand>
#include <bit>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "document/document_host.h"
#include "document/export_commands.h"
#include "document/plot_state.h"
#include "io/settings_file.h"
#include "plot/mesh.h"
#include "plot/view_box_fit.h"

namespace zrt {

namespace {

// Open and Save As offer the plots alone first, in either case, then their own filter as ever.
const char* const kOpenFilter = "ZRT (*.zrt)| *.zrt *.ZRT |All(*.*)or(*.ZRT)|*.*||";
const char* const kSaveFilter = "ZRT (*.zrt)| *.zrt *.ZRT |ZRT file (*.ZRT)| *.ZRT ||";
const char* const kPictureFilter =
    "PNG 画像| *.png |JPEG 画像| *.jpg *.jpeg |SVG 画像| *.svg |PDF 文書| *.pdf ||";
constexpr const char* kShowGraph2Question = "２番目のグラフを表示しますか?";

// The parameter of model that a run called name moves: t while it is defined, or the named
// parameter name; nullptr for none.
PlotParameter* movingParameter(PlotModel& model, char name) {
    // The pointer leads into model itself, so a value written through it changes the plot at once.
    if (name == 't') return model.t.defined ? &model.t : nullptr;
    NamedParameter* named = findNamed(model, name);
    return named ? &named->range : nullptr;
}

}  // namespace

// One step of the history: the stored state before and after. Pushing it runs redo, which
// stores what the model holds already.
class PlotDocument::Step : public QUndoCommand {
  public:
    Step(PlotDocument& document, const QString& text, PlotState before, PlotState after)
        : QUndoCommand(text),
          m_document(document),
          m_before(std::move(before)),
          m_after(std::move(after)) {}

    void undo() override { restore(m_before); }
    void redo() override { restore(m_after); }

  private:
    void restore(const PlotState& state) {
        // The stored state leaves out the camera, so undo and redo do not move the viewpoint.
        applyPlotState(state, m_document.m_model);
        m_document.storedStateChanged();
    }

    PlotDocument& m_document;
    PlotState m_before;
    PlotState m_after;
};

// m_compiled is built from m_model, and members are initialized in the order of their declaration,
// so m_model has to be declared first.
PlotDocument::PlotDocument(Prompts& prompts, ThreadPool& pool, QObject* parent)
    : QObject(parent), m_prompts(prompts), m_pool(pool), m_compiled(compilePlot(m_model)) {
    // The flag is set to the value it has already; the call is made for its comparison, since
    // undoing back to the saved step can change whether the plot counts as modified.
    connect(&m_history, &QUndoStack::cleanChanged, this,
            [this] { setChangedOutsideHistory(m_changedOutsideHistory); });
}

PlotDocument::~PlotDocument() = default;

void PlotDocument::storedStateChanged() {
    // Compiled before the signal goes out, so that receivers find programs that match the model.
    m_compiled = compilePlot(m_model);
    emit plotChanged();
}

void PlotDocument::setChangedOutsideHistory(bool changed) {
    m_changedOutsideHistory = changed;
    const bool modified = isModified();
    // The signal is sent only when the answer flips, though this runs after each read, save and
    // change of the clean mark.
    if (modified == m_lastModified) return;
    m_lastModified = modified;
    emit modifiedChanged(modified);
}

void PlotDocument::setFilePath(const QString& path) {
    if (path == m_path) return;
    m_path = path;
    emit filePathChanged(path);
}

void PlotDocument::edit(const QString& text, const std::function<void(PlotModel&)>& change) {
    // The snapshot is taken after this signal, so whatever a directly connected listener stores in
    // response belongs to the state before this edit.
    emit aboutToChange();
    const PlotState before = plotStateOf(m_model);
    change(m_model);
    PlotState after = plotStateOf(m_model);
    // The camera, or nothing at all, changed: the view draws again all the same.
    if (before == after) {
        emit viewChanged();
        return;
    }
    // The stack takes ownership of the step and runs its redo at once, so the compiling and
    // plotChanged happen within this call.
    m_history.push(new Step(*this, text, before, std::move(after)));
}

bool PlotDocument::isPlaying() const {
    return m_host && m_host->isPlaying();
}

// Remembers the value that a run begins at, so that endParameterRun can turn the whole run into
// one undo step. For a name without a parameter the start stays empty, and endParameterRun then
// does nothing.
void PlotDocument::startParameterRun(char name) {
    m_runName = name;
    const PlotParameter* parameter = movingParameter(m_model, name);
    m_parameterRunStart =
        parameter ? std::optional<double>(parameter->value) : std::optional<double>();
}

// Values of a run go straight into the model without a history step, as each frame would otherwise
// leave one.
void PlotDocument::moveParameter(double value) {
    PlotParameter* parameter = movingParameter(m_model, m_runName);
    if (!parameter) return;
    parameter->value = value;
    // The programs read the parameters' values at every point, so they stand as they are.
    emit viewChanged();
    emit parameterMoved();
}

void PlotDocument::endParameterRun(const QString& text) {
    if (!m_parameterRunStart) return;
    // Taking the start out of the member also ends the run, so a second call returns at the check
    // above.
    const double start = *std::exchange(m_parameterRunStart, std::nullopt);
    PlotParameter* parameter = movingParameter(m_model, m_runName);
    if (!parameter) return;
    // The start value goes back before edit() takes its snapshot. For a run of t from 0 to 2.5,
    // reached is 2.5 and the model holds 0 again; edit() then records 0 before and 2.5 after, so
    // one undo returns to 0.
    const double reached = std::exchange(parameter->value, start);
    edit(text, [name = m_runName, reached](PlotModel& model) {
        movingParameter(model, name)->value = reached;
    });
}

// Replaces the model and forgets the old history, but leaves the path and the compiled programs to
// the caller: readFile and openExample both set the path and then call storedStateChanged.
bool PlotDocument::readPlot(const QString& path) {
    const std::string name = path.toStdString();
    if (readSettingsFile(m_model, name.c_str(), m_prompts, SettingsSource::RegularFile,
                         m_unreadLines) != ReadResult::Read)
        return false;
    // Reached only after a good read. Old steps would put the former plot's state into the new
    // one, and a run begun before must not write its start value here.
    m_parameterRunStart.reset();
    m_history.clear();
    m_history.setClean();
    setChangedOutsideHistory(false);
    return true;
}

bool PlotDocument::readFile(const QString& path) {
    if (!readPlot(path)) return false;
    // The path is set before plotChanged goes out, so that receivers find the new name along with
    // the new plot.
    setFilePath(QFileInfo(path).absoluteFilePath());
    storedStateChanged();
    emit settingsFileUsed(path);
    if (!m_unreadLines.empty()) emit linesNotRead();
    return true;
}

QString PlotDocument::readCommandLine(int argc, char** argv) {
    const char* path = commandLineSettingsPath(argc, argv);
    if (!path) return QString();
    const QString name = QString::fromLocal8Bit(path);
    // Gives the name back only when the file was read, so an empty string stands for both no file
    // and a failed one.
    return readFile(name) ? name : QString();
}

// True when the plot at hand may be given up: it is unmodified, was saved, or is to be discarded.
// A save that fails or is cancelled gives false, so that the caller keeps the plot.
bool PlotDocument::maybeSave() {
    emit aboutToChange();
    if (!isModified()) return true;
    const std::string name =
        m_path.isEmpty() ? std::string() : QFileInfo(m_path).fileName().toStdString();
    switch (m_prompts.askSaveChanges(name.c_str())) {
        case SaveChoice::Save: return saveOwnFile();
        case SaveChoice::Discard: return true;
        case SaveChoice::Cancel: return false;
    }
    return false;
}

void PlotDocument::openFile(const QString& path) {
    if (isPlaying() || !maybeSave()) return;
    readFile(path);
    emit viewChanged();
}

void PlotDocument::openExample(const QString& path) {
    if (isPlaying() || !maybeSave()) return;
    // Not remembered among the recent files either, which would open it as its own file.
    if (readPlot(path)) {
        // With an empty path, save() asks for a name instead of writing over the example.
        setFilePath(QString());
        storedStateChanged();
    }
    emit viewChanged();
}

void PlotDocument::applyWalkEffects(const WalkEffects& effects, Prompts& prompts) {
    // The effects change division counts alone; compared bit for bit, so that a plot holding a
    // number that is no number elsewhere does not count as changed at every pass.
    const auto countBits = [this] {
        std::vector<std::uint64_t> bits;
        for (const Graph& graph : m_model.graphs) {
            bits.push_back(std::bit_cast<std::uint64_t>(graph.uDivisions));
            bits.push_back(std::bit_cast<std::uint64_t>(graph.vDivisions));
        }
        return bits;
    };
    const std::vector<std::uint64_t> before = countBits();
    // Qualified because the member functions of the same name hide the free one.
    zrt::applyWalkEffects(m_model, effects, prompts);
    if (before == countBits()) return;
    // Every pass makes the counts it walked whole, which changes nothing drawn; only the counts
    // lowered after a lack of memory are news that the file does not hold yet.
    if (effects.outOfMemory) setChangedOutsideHistory(true);
    // The counts compile into nothing, so the programs stand; the editor shows what was drawn.
    emit plotChanged();
}

void PlotDocument::applyWalkEffects(const WalkEffects& effects) {
    applyWalkEffects(effects, m_prompts);
}

void PlotDocument::open() {
    if (isPlaying()) return;
    std::string path;
    if (!m_prompts.chooseFile(openFileRequest(kOpenFilter), path)) return;
    // The question about unsaved changes comes from openFile, after a file was chosen; a cancelled
    // dialog asks nothing.
    openFile(QString::fromStdString(path));
}

bool PlotDocument::writeFile(const std::string& path) {
    // Nothing is marked as saved until the file is written, so a failure leaves the modified state
    // and the path as they were.
    if (!saveSettingsFile(path, m_model, m_prompts)) return false;
    m_history.setClean();
    setChangedOutsideHistory(false);
    setFilePath(QFileInfo(QString::fromStdString(path)).absoluteFilePath());
    emit settingsFileUsed(QString::fromStdString(path));
    return true;
}

void PlotDocument::save() {
    if (!isPlaying()) saveOwnFile();
}

void PlotDocument::saveAs() {
    if (!isPlaying()) saveChosenFile();
}

bool PlotDocument::saveOwnFile() {
    emit aboutToChange();
    if (m_path.isEmpty()) return saveChosenFile();
    return writeFile(m_path.toStdString());
}

bool PlotDocument::saveChosenFile() {
    emit aboutToChange();
    std::string path;
    FileDialogRequest request = saveFileRequest("*.ZRT", kSaveFilter);
    // A plot read or saved before starts at its own name, in its own folder.
    const std::string current = m_path.toStdString();
    if (!current.empty()) request.initialName = current.c_str();
    if (!m_prompts.chooseFile(request, path)) return false;
    return writeFile(path);
}

// Puts a whole run of dialogs into one edit, so that a single undo takes all of it back and
// dialogs that change nothing leave no step. The host is told before the first dialog and after
// the last, not between them.
void PlotDocument::runEpisode(const QString& text, const std::function<void(PlotModel&)>& dialogs) {
    edit(text, [&](PlotModel& model) {
        if (m_host) m_host->showSettingsDialog(true);
        dialogs(model);
        if (m_host) m_host->showSettingsDialog(false);
    });
}

void PlotDocument::runGraphEpisode(int g) {
    runEpisode(g == 0 ? tr("Setting[Graph1]") : tr("Setting[Graph2]"),
               [&](PlotModel& model) { m_host->runGraphDialog(model.graphs[g], g); });
}

void PlotDocument::editGraph1() {
    runGraphEpisode(0);
}

void PlotDocument::editGraph2() {
    runGraphEpisode(1);
}

void PlotDocument::editDrawingSettings() {
    runEpisode(tr("Setting[Project]"), [&](PlotModel& model) { m_host->runDrawingDialog(model); });
}

void PlotDocument::askShowGraph2() {
    runEpisode(tr("Show Graph2"), [&](PlotModel& model) {
        model.graphs[1].show = m_prompts.askYesNo(kShowGraph2Question);
    });
}

void PlotDocument::editAllSettings() {
    // The dialogs' answers are not looked at, so a Cancel in one still leads to the next; what the
    // others stored remains.
    runEpisode(tr("Setting [All]"), [&](PlotModel& model) {
        m_host->runGraphDialog(model.graphs[0], 0);
        m_host->runGraphDialog(model.graphs[1], 1);
        model.graphs[1].show = m_prompts.askYesNo(kShowGraph2Question);
        m_host->runDrawingDialog(model);
    });
}

void PlotDocument::fit(const QString& text, bool equal) {
    // Sent before the fit, which reads the model, and not left to edit(), which is reached only
    // after the box is worked out.
    emit aboutToChange();
    const ViewBoxFit fitted = zrt::fitViewBox(
        m_model, m_compiled, equal ? ViewBoxScale::Equal : ViewBoxScale::PerAxis, &m_pool);
    // A failed fit ends with a message, before edit(), so neither the box nor the history changes.
    if (fitted.status != ViewBoxFitStatus::Fitted) {
        m_prompts.message(viewBoxFitMessage(fitted.status));
        return;
    }
    edit(text, [&](PlotModel& model) { model.box = fitted.box; });
}

void PlotDocument::fitViewBox() {
    fit(tr("Fit View Box to Surfaces"), false);
}

void PlotDocument::fitViewBoxEqualScale() {
    fit(tr("Fit View Box, Equal Scale"), true);
}

void PlotDocument::copyToClipboard() {
    m_host->copyPicture();
    emit viewChanged();
}

void PlotDocument::exportDxf() {
    // The braces build an ExportContext for this one call, with the document as its PlotOwner, so
    // the walk's effects come back through applyWalkEffects above.
    if (runDxfExport({*this, m_prompts, *m_host, &m_pool})) emit viewChanged();
}

void PlotDocument::exportMesh() {
    if (runMeshExport({*this, m_prompts, *m_host, &m_pool})) emit viewChanged();
}

void PlotDocument::exportWebPage() {
    if (runWebPageExport({*this, m_prompts, *m_host, &m_pool})) emit viewChanged();
}

void PlotDocument::exportAvi() {
    if (runAviExport({*this, m_prompts, *m_host, &m_pool})) emit viewChanged();
}

void PlotDocument::savePicture() {
    if (isPlaying()) return;
    std::string path;
    if (!m_prompts.chooseFile(saveFileRequest("*.png", kPictureFilter), path)) return;
    // A failed write is told, and the view is drawn again either way; only a cancelled dialog
    // skips that.
    if (!m_host->writePicture(path)) m_prompts.message(kPictureNotWrittenMessage);
    emit viewChanged();
}

void PlotDocument::recordVideo() {
    if (isPlaying()) return;
    m_host->recordVideo();
    emit viewChanged();
}

}  // namespace zrt

// Draws the guide's pictures of the settings dialogs as they open on a settings file: the graph
// dialog on graph 1 and the drawing dialog. Not a test; tools/make-pictures runs it.
//
//     dialog_pictures [--lang CODE] FILE GRAPH.png DRAWING.png

#include <QApplication>
#include <QPixmap>
#include <clocale>
#include <cstdio>
#include <vector>

#include "io/settings_file.h"
#include "tests/dialog_driver.h"
#include "tests/support/recording_prompts.h"
#include "ui/drawing_dialog.h"
#include "ui/graph_dialog.h"
#include "ui/language.h"

using namespace zrt;

namespace {

// Saves what the dialog shows once it is open, with the focus where the user finds it.
bool savePicture(SettingsDialog& dialog, const char* path) {
    bool saved = false;
    driveDialog(dialog, [&](SettingsDialog& shown) {
        saved = shown.grab().save(QString::fromLocal8Bit(path), "PNG");
    });
    if (!saved) std::fprintf(stderr, "dialog_pictures: cannot write %s\n", path);
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    std::vector<char*> words(argv, argv + argc);
    const std::optional<Language> language = takeLanguageOption(words);
    if (words.size() != 4) {
        std::fprintf(stderr, "usage: dialog_pictures [--lang CODE] FILE GRAPH.png DRAWING.png\n");
        return 2;
    }
    argv = words.data();
    applyLanguage(language.value_or(Language::Japanese));
    std::setlocale(LC_NUMERIC, "C");
    RecordingPrompts prompts;
    PlotModel model;
    if (readSettingsFile(model, argv[1], prompts) != ReadResult::Read) {
        for (const std::string& text : prompts.messages)
            std::fprintf(stderr, "dialog_pictures: %s\n", text.c_str());
        return 2;
    }
    GraphDialog graph(model.graphs[0]);
    graph.setCaptionSuffix(QCoreApplication::translate("zrt::SettingsCommands", "(Graph 1)"));
    DrawingDialog drawing(model);
    return savePicture(graph, argv[2]) && savePicture(drawing, argv[3]) ? 0 : 1;
}

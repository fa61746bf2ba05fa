#pragma once
// The gallery of example plots that File, Examples offers: the settings files of the examples
// folder and of its folders one level down, each folder a group of its own.

#include <QString>
#include <QStringList>
#include <vector>

namespace zrt {

struct ExampleGroup {
    QString folder;     // the folder's name in the gallery; empty for the gallery's own files
    QStringList paths;  // the absolute paths of its *.zrt files, by name
};

// Where the gallery is: share/zrt/examples beside the program's bin folder (installed, or in the
// build tree, where it is a link to the source tree's examples), else zrt/examples in the first of
// the system's data folders that has one; empty when there is none.
QString examplesFolder();

// The groups of the gallery at folder: its own files first, then its folders in the order of
// the gallery's groups (others after them, by name); a folder without settings files is left
// out.
std::vector<ExampleGroup> exampleGroups(const QString& folder);

// A group's title in the window's language; a folder that is not one of the gallery's groups
// is titled by its name.
QString exampleGroupTitle(const QString& folder);

}  // namespace zrt

/*
 * Finds the examples folder on disk and turns such a folder into titled groups for a menu.
 * exampleGroups reads the directories afresh at each call, and the folder name it puts in a group
 * is the key exampleGroupTitle takes. One table, kGroupTitles, settles both the order and the
 * titles, so moving a row moves its group.
 */
#include "ui/example_gallery.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <iterator>

namespace zrt {

namespace {

struct GroupTitle {
    const char* folder;
    const char* title;
};

// The gallery's groups in the order of the menu.
constexpr GroupTitle kGroupTitles[] = {
    {"one-sided", QT_TRANSLATE_NOOP("zrt::ExampleGallery", "One-sided surfaces")},
    {"minimal", QT_TRANSLATE_NOOP("zrt::ExampleGallery", "Minimal surfaces")},
    {"classic", QT_TRANSLATE_NOOP("zrt::ExampleGallery", "Classic surfaces")},
    {"tubes", QT_TRANSLATE_NOOP("zrt::ExampleGallery", "Knots, tubes and shells")},
    {"moving", QT_TRANSLATE_NOOP("zrt::ExampleGallery", "Moving with t")},
    {"implicit", QT_TRANSLATE_NOOP("zrt::ExampleGallery", "Implicit surfaces")},
};

// The place of a folder in the menu: its row of the titles, or after them all.
std::ptrdiff_t rankOf(const QString& folder) {
    // A miss leaves row at the end of the table, so "tubes" ranks 3 and an unlisted folder ranks
    // 6.
    const auto row = std::find_if(std::begin(kGroupTitles), std::end(kGroupTitles),
                                  [&](const GroupTitle& g) { return folder == g.folder; });
    return std::distance(std::begin(kGroupTitles), row);
}

QStringList settingsFilesIn(const QDir& dir) {
    QStringList paths;
    for (const QFileInfo& file :
         dir.entryInfoList({QStringLiteral("*.zrt")}, QDir::Files | QDir::Readable, QDir::Name))
        paths << file.absoluteFilePath();
    return paths;
}

}  // namespace

QString examplesFolder() {
    const QString besideProgram =
        QCoreApplication::applicationDirPath() + QStringLiteral("/../share/zrt/examples");
    // absolutePath drops the "bin/.." from the result.
    if (QFileInfo(besideProgram).isDir()) return QDir(besideProgram).absolutePath();
    return QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                  QStringLiteral("zrt/examples"), QStandardPaths::LocateDirectory);
}

std::vector<ExampleGroup> exampleGroups(const QString& folder) {
    std::vector<ExampleGroup> groups;
    // QDir takes an empty path for the current directory, whose files would then be listed.
    if (folder.isEmpty()) return groups;
    const QDir gallery(folder);
    if (QStringList own = settingsFilesIn(gallery); !own.isEmpty())
        groups.push_back({QString(), own});
    std::vector<ExampleGroup> folders;
    for (const QString& name : gallery.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        QStringList paths = settingsFilesIn(QDir(gallery.filePath(name)));
        if (!paths.isEmpty()) folders.push_back({name, paths});
    }
    // Unlisted folders share one rank, so only a stable sort keeps them in entryList's name order.
    // The gallery's own files stay out of the sort, since their empty folder name would rank last.
    std::stable_sort(folders.begin(), folders.end(),
                     [](const ExampleGroup& a, const ExampleGroup& b) {
                         return rankOf(a.folder) < rankOf(b.folder);
                     });
    groups.insert(groups.end(), folders.begin(), folders.end());
    return groups;
}

QString exampleGroupTitle(const QString& folder) {
    const std::ptrdiff_t rank = rankOf(folder);
    // The rank past the table has no row to index.
    if (rank == std::ssize(kGroupTitles)) return folder;
    return QCoreApplication::translate("zrt::ExampleGallery", kGroupTitles[rank].title);
}

}  // namespace zrt

/*
 * Keeps a short list of file paths in QSettings: adding and removing both read the cleaned list,
 * change it and write the whole list back.
 */
#include "ui/recent_files.h"

#include <QFileInfo>
#include <QSettings>

namespace zrt {

namespace {

void storeRecentFiles(const QStringList& files) {
    QSettings().setValue(kRecentFilesKey, files.mid(0, kRecentFileCount));
}

}  // namespace

QStringList recentFiles() {
    QStringList files = QSettings().value(kRecentFilesKey).toStringList();
    files.removeAll(QString());
    files.removeDuplicates();
    return files.mid(0, kRecentFileCount);
}

void addRecentFile(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList files = recentFiles();
    files.removeAll(absolute);
    files.prepend(absolute);
    storeRecentFiles(files);
}

// Compares path as given, without making it absolute, so it must be spelled as recentFiles returns
// it.
void removeRecentFile(const QString& path) {
    QStringList files = recentFiles();
    files.removeAll(path);
    storeRecentFiles(files);
}

QString recentFileItemText(int index, const QString& path) {
    // A "&" of the name is shown as itself, not taken for the item's mnemonic.
    QString name = QFileInfo(path).fileName();
    name.replace(QLatin1Char('&'), QStringLiteral("&&"));
    // Index 0 and "A&B.zrt" give "&1 A&&B.zrt". The name goes in last, so a "%1" within it is not
    // taken for a placeholder.
    return QStringLiteral("&%1 %2").arg(index + 1).arg(name);
}

}  // namespace zrt

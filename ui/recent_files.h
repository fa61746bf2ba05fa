#pragma once
// The settings files last opened, saved or dropped, newest first, kept in the application's
// QSettings so that every window and every run shares them.

#include <QString>
#include <QStringList>

namespace zrt {

constexpr int kRecentFileCount = 8;
constexpr const char* kRecentFilesKey = "recentFiles";

// The list as stored, without empty entries, duplicates or entries past the last kept one, which
// a hand-edited settings store may hold.
QStringList recentFiles();
// Puts the absolute path of path at the top, taking it out further down and dropping the oldest
// entry beyond the count.
void addRecentFile(const QString& path);
// Takes path out of the list.
void removeRecentFile(const QString& path);
// The text of the menu item for the entry at index (from 0): "&1 name" with the file's name.
QString recentFileItemText(int index, const QString& path);

}  // namespace zrt

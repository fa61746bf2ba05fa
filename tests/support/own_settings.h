#pragma once
// Keeps what a test's window stores with QSettings (recent files, the language, the view
// preferences) in a folder of the test's own, never in the user's.

#include <QSettings>
#include <QStandardPaths>
#include <QString>

namespace zrt {

inline void useOwnSettings(const QString& folder) {
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
}

}  // namespace zrt

#include "ui/qt_prompts.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QRegularExpression>
#include <algorithm>

#include "ui/messages.h"

namespace zrt {

namespace {

// The program's name is the same in every language.
QString captionOf(const char* caption) {
    return caption ? translatedMessage(caption) : QStringLiteral("ZRT");
}

}  // namespace

void QtPrompts::message(const char* text, const char* caption) {
    QMessageBox box(QMessageBox::NoIcon, captionOf(caption), translatedMessage(text),
                    QMessageBox::Ok, m_dialogParent);
    box.exec();
}

bool QtPrompts::askYesNo(const char* text) {
    QMessageBox box(QMessageBox::NoIcon, captionOf(nullptr), translatedMessage(text),
                    QMessageBox::Yes | QMessageBox::No, m_dialogParent);
    return box.exec() == QMessageBox::Yes;
}

SaveChoice QtPrompts::askSaveChanges(const char* fileName) {
    const QString name = QString::fromUtf8(fileName);
    const QString text =
        name.isEmpty()
            ? QCoreApplication::translate("zrt::QtPrompts",
                                          "The new plot has changes that are not saved.")
            : QCoreApplication::translate("zrt::QtPrompts", "%1 has changes that are not saved.")
                  .arg(name);
    QMessageBox box(QMessageBox::NoIcon, captionOf(nullptr), text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, m_dialogParent);
    box.setObjectName("saveChangesQuestion");
    box.setInformativeText(
        QCoreApplication::translate("zrt::QtPrompts", "Save them before the plot is closed?"));
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
        case QMessageBox::Save: return SaveChoice::Save;
        case QMessageBox::Discard: return SaveChoice::Discard;
        default: return SaveChoice::Cancel;
    }
}

bool QtPrompts::chooseFile(const FileDialogRequest& request, std::string& path) {
    int filter = 0;
    return chooseFileAndFilter(request, path, filter);
}

bool QtPrompts::chooseFileAndFilter(const FileDialogRequest& request, std::string& path,
                                    int& filter) {
    QFileDialog dialog(m_dialogParent);
    // Qt's own dialog, so that the default suffix and the overwrite question behave alike on
    // every desktop.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    // The list shows each filter's label only; nameFiltersFrom puts the patterns into it once.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    const QStringList filters = nameFiltersFrom(request.filter);
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(defaultSuffixFrom(request.defaultExtension));
    // A save dialog of several formats adds the extension of the one the user selects, so
    // that the name and the format chosen agree.
    if (request.save) {
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog](const QString& selected) {
                             dialog.setDefaultSuffix(suffixOfNameFilter(selected));
                         });
    }
    const QString initial = QString::fromUtf8(request.initialName ? request.initialName : "");
    // A wildcard initial name only repeats the filter; Qt would take it for a file name.
    if (!initial.isEmpty() && !initial.contains('*') && !initial.contains('?')) {
        dialog.selectFile(initial);
    }
    if (dialog.exec() != QDialog::Accepted) return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return false;
    path = chosen.first().toStdString();
    // Without the filters' details the dialog may name the selected one by its label alone.
    const QString selected = dialog.selectedNameFilter();
    filter = 0;
    for (qsizetype i = 0; i < filters.size(); ++i) {
        if (filters[i] == selected || filters[i].startsWith(selected + QStringLiteral(" ("))) {
            filter = static_cast<int>(i);
            break;
        }
    }
    return true;
}

QStringList nameFiltersFrom(const char* filter) {
    QStringList filters;
    if (!filter) return filters;
    const QStringList parts = QString::fromUtf8(filter).split('|');
    // A label such as "ZRT file (*.ZRT)" names its pattern itself.
    static const QRegularExpression ownPattern(QStringLiteral("\\([^()]*\\)$"));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString text = translatedMessage(parts[i].trimmed().toUtf8().constData());
        const QString patterns = parts[i + 1].trimmed();
        if (text.isEmpty() && patterns.isEmpty()) break;
        QStringList list;
        for (const QString& pattern :
             patterns.split(QRegularExpression("[;\\s]"), Qt::SkipEmptyParts)) {
            // "*.*" names every file, those without a dot in their name too. Linux names are
            // case-sensitive: with both forms "plot.zrt" and "PLOT.ZRT" match in any dialog
            // that matches patterns as they are written.
            const QStringList forms = pattern == QLatin1String("*.*")
                                          ? QStringList{QStringLiteral("*")}
                                          : QStringList{pattern.toLower(), pattern};
            for (const QString& form : forms)
                if (!list.contains(form)) list.append(form);
        }
        const QString matched = list.join(' ');
        const QString label =
            text.contains(ownPattern) ? text : QStringLiteral("%1 (%2)").arg(text, matched);
        filters.append(QStringLiteral("%1 (%2)").arg(label, matched));
    }
    return filters;
}

QString suffixOfNameFilter(const QString& nameFilter) {
    static const QRegularExpression pattern(QStringLiteral("\\(\\*\\.([^\\s)*?]+)"));
    const QRegularExpressionMatch match = pattern.match(nameFilter);
    return match.hasMatch() ? match.captured(1) : QString();
}

QString defaultSuffixFrom(const char* defaultExtension) {
    QString suffix = QString::fromUtf8(defaultExtension ? defaultExtension : "").trimmed();
    while (suffix.startsWith('*') || suffix.startsWith('.')) suffix.remove(0, 1);
    // A suffix that is itself a wildcard names no extension.
    if (suffix.contains('*') || suffix.contains('?')) return QString();
    // Linux file types go by lower-case extensions (the desktop's glob for ZRT files is *.zrt).
    return suffix.toLower();
}

}  // namespace zrt

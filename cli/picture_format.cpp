/*
 * Decides whether a name or a file extension means a picture format, by a list built anew for each
 * question from Qt's image writer and the two vector formats. The lookups and the joined names use
 * that same list, so the names offered are the names accepted.
 */
#include "cli/picture_format.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QList>
#include <QString>

namespace zrt {

namespace {

constexpr const char* kVectorFormats[] = {"svg", "pdf"};

QList<QByteArray> formats() {
    QList<QByteArray> all = QImageWriter::supportedImageFormats();
    for (const char* vector : kVectorFormats)
        if (!all.contains(vector)) all.append(vector);
    return all;
}

}  // namespace

std::optional<QByteArray> pictureFormatNamed(const std::string& name) {
    const QByteArray lower = QByteArray::fromStdString(name).toLower();
    if (lower.isEmpty() || !formats().contains(lower)) return std::nullopt;
    return lower;
}

std::optional<QByteArray> pictureFormatOfPath(const std::string& path) {
    // Only what follows the last dot counts: "a.b.PNG" gives "png", and a path without an
    // extension gives nullopt.
    return pictureFormatNamed(QFileInfo(QString::fromStdString(path)).suffix().toStdString());
}

std::string pictureFormatNames(const char* separator) {
    std::string names;
    for (const QByteArray& format : formats())
        names += (names.empty() ? "" : separator) + format.toStdString();
    return names;
}

bool isVectorPictureFormat(const QByteArray& format) {
    for (const char* vector : kVectorFormats)
        if (format == vector) return true;
    return false;
}

}  // namespace zrt

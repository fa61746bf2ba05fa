#include "cli/picture_format.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QList>
#include <QString>

namespace zrt {

namespace {

QList<QByteArray> writerFormats() {
    return QImageWriter::supportedImageFormats();
}

}  // namespace

std::optional<QByteArray> pictureFormatNamed(const std::string& name) {
    const QByteArray lower = QByteArray::fromStdString(name).toLower();
    if (lower.isEmpty() || !writerFormats().contains(lower)) return std::nullopt;
    return lower;
}

std::optional<QByteArray> pictureFormatOfPath(const std::string& path) {
    return pictureFormatNamed(QFileInfo(QString::fromStdString(path)).suffix().toStdString());
}

std::string pictureFormatNames(const char* separator) {
    std::string names;
    for (const QByteArray& format : writerFormats())
        names += (names.empty() ? "" : separator) + format.toStdString();
    return names;
}

}  // namespace zrt

#include "cli/picture_format.h"

#include <QFile>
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

bool writePicture(const QImage& image, const std::string& path, const QByteArray& format,
                  std::string& error) {
    QFile file(QString::fromStdString(path));
    // QFile's reason for a file it cannot open is the system's.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error = file.errorString().toStdString();
        return false;
    }
    QImageWriter writer(&file, format);
    if (!writer.write(image)) {
        error = writer.errorString().toStdString();
        file.remove();
        return false;
    }
    if (!file.flush()) {
        error = file.errorString().toStdString();
        file.remove();
        return false;
    }
    return true;
}

}  // namespace zrt

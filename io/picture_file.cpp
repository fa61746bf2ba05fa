/*
 * Encodes a picture completely in memory and passes the bytes on to replace the target only if
 * that worked.
 */
#include "io/picture_file.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <cerrno>
#include <string_view>

#include "io/replace_file.h"

namespace zrt {

std::error_code writePictureFile(const std::string& path, const QImage& picture,
                                 const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // Returns before the path is touched, so a null picture or a failed encoding leaves the target
    // alone.
    if (picture.isNull() || !writer.write(picture))
        return std::error_code(EINVAL, std::generic_category());
    return replaceFileWith(path, std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

}  // namespace zrt

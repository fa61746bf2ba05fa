#pragma once
// The picture formats that png writes, by the names that --format and OUT's extension give them
// (in any case): those of Qt's image writer here, PNG, JPEG and BMP among them, WebP where its
// plug-in is installed. Formats that Qt does not draw, the vector ones, join in this file, and
// writePicture is where each is written.

#include <QByteArray>
#include <QImage>
#include <optional>
#include <string>

namespace zrt {

// The format named name ("png", "JPG"); nullopt for none of them.
std::optional<QByteArray> pictureFormatNamed(const std::string& name);
// The format that path's extension names; nullopt for none.
std::optional<QByteArray> pictureFormatOfPath(const std::string& path);
// The names, joined by separator: "bmp|jpeg|jpg|png".
std::string pictureFormatNames(const char* separator);

// Writes image to path in format; false with the reason in error.
bool writePicture(const QImage& image, const std::string& path, const QByteArray& format,
                  std::string& error);

}  // namespace zrt

#pragma once
// The picture formats that png writes, by the names that --format and OUT's extension give them
// (in any case): those of Qt's image writer here, PNG, JPEG and BMP among them, WebP where its
// plug-in is installed, and the vector formats SVG and PDF, which ZRT writes itself.

#include <QByteArray>
#include <optional>
#include <string>

namespace zrt {

// The format named name ("png", "JPG"), as a lower-case name; nullopt for none of them.
std::optional<QByteArray> pictureFormatNamed(const std::string& name);
// The format that path's extension names; nullopt for none.
std::optional<QByteArray> pictureFormatOfPath(const std::string& path);
// The names, joined by separator: "bmp|jpeg|jpg|png|svg|pdf".
std::string pictureFormatNames(const char* separator);

// Whether format is written by the vector picture writers rather than read back from OpenGL.
bool isVectorPictureFormat(const QByteArray& format);

}  // namespace zrt

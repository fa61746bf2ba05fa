#pragma once
// The picture formats that png writes, by the names that --format and OUT's extension give them
// (in any case): those of Qt's image writer here, PNG, JPEG and BMP among them, WebP where its
// plug-in is installed. Formats that Qt does not write, the vector ones, join the names here.

#include <QByteArray>
#include <optional>
#include <string>

namespace zrt {

// The format named name ("png", "JPG"); nullopt for none of them.
std::optional<QByteArray> pictureFormatNamed(const std::string& name);
// The format that path's extension names; nullopt for none.
std::optional<QByteArray> pictureFormatOfPath(const std::string& path);
// The names, joined by separator: "bmp|jpeg|jpg|png".
std::string pictureFormatNames(const char* separator);

}  // namespace zrt

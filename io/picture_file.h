#pragma once
// A picture written as an image file (PNG, JPEG, or any format Qt's image writers have),
// encoded in memory and then put in the target's place through FileReplacement, so that a
// picture that cannot be written leaves the old file as it was.

#include <string>
#include <system_error>

class QImage;

namespace zrt {

// Writes picture in format (Qt's name, as "PNG") to path; none when it was written, the
// system's error when the file could not be replaced, invalid argument when the picture could
// not be encoded.
std::error_code writePictureFile(const std::string& path, const QImage& picture,
                                 const char* format);

}  // namespace zrt

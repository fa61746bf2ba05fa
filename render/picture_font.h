#pragma once
// The fonts of the texts drawn into pictures (the axes' numbers and names, the colour bars, the
// error texts), the same on every machine: DejaVu Sans for digits, Latin and Greek, and Noto
// Sans CJK JP for Japanese, each loaded from the file its Debian package installs, so that the
// family fontconfig prefers, the desktop's font and its hinting change no pixel. The window's
// menus and dialogs keep the desktop's font.

#include <QFont>
#include <QString>

namespace zrt {

// Where fonts-dejavu-core and fonts-noto-cjk put the two fonts.
constexpr const char* kLatinFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kJapaneseFontFile = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
constexpr const char* kLatinFontFamily = "DejaVu Sans";
constexpr const char* kJapaneseFontFamily = "Noto Sans CJK JP";

// The size of the texts of a picture drawn for a file, as 9 points at 96 pixels an inch give it.
constexpr int kPictureFontPixels = 12;

// The picture font at kPictureFontPixels: DejaVu Sans, and Noto Sans CJK JP for the characters
// it lacks. The first call loads both files; a QGuiApplication must exist. A file that is not
// there leaves its family to fontconfig.
QFont pictureFont();
// The picture font at the size of font (the desktop's font, for the window's own picture).
QFont pictureFont(const QFont& font);
// font with Noto Sans CJK JP first where DejaVu Sans lacks a character of text, so that a
// Japanese line takes one font throughout and a vector picture names the family it is drawn in.
QFont pictureFontFor(const QFont& font, const QString& text);

}  // namespace zrt

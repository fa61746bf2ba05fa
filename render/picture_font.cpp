#include "render/picture_font.h"

#include <QFontDatabase>
#include <QList>
#include <QRawFont>
#include <QStringList>

namespace zrt {

namespace {

// The two files among the application's fonts, added once a process: a family that fontconfig
// also knows from another file then comes from these.
struct LoadedPictureFonts {
    LoadedPictureFonts() {
        QFontDatabase::addApplicationFont(QString::fromUtf8(kLatinFontFile));
        QFontDatabase::addApplicationFont(QString::fromUtf8(kJapaneseFontFile));
    }
};

QStringList families(const char* first, const char* second) {
    return {QString::fromUtf8(first), QString::fromUtf8(second)};
}

}  // namespace

QFont pictureFont() {
    QFont size;
    size.setPixelSize(kPictureFontPixels);
    return pictureFont(size);
}

QFont pictureFont(const QFont& font) {
    static const LoadedPictureFonts loaded;
    QFont picture;
    picture.setFamilies(families(kLatinFontFamily, kJapaneseFontFamily));
    if (font.pixelSize() > 0)
        picture.setPixelSize(font.pixelSize());
    else
        picture.setPointSizeF(font.pointSizeF());
    picture.setWeight(QFont::Normal);
    picture.setStyle(QFont::StyleNormal);
    // What fontconfig would otherwise choose for the glyphs: their hinting, and coloured
    // fringes for a screen's subpixels that a picture in a file has no use for.
    picture.setHintingPreference(QFont::PreferVerticalHinting);
    picture.setStyleStrategy(QFont::NoSubpixelAntialias);
    return picture;
}

QFont pictureFontFor(const QFont& font, const QString& text) {
    QFont latin = font;
    latin.setFamily(QString::fromUtf8(kLatinFontFamily));
    latin.setStyleStrategy(QFont::StyleStrategy(latin.styleStrategy() | QFont::NoFontMerging));
    const QRawFont glyphs = QRawFont::fromFont(latin);
    for (const char32_t character : text.toUcs4()) {
        if (glyphs.supportsCharacter(character)) continue;
        QFont japanese = font;
        japanese.setFamilies(families(kJapaneseFontFamily, kLatinFontFamily));
        return japanese;
    }
    return font;
}

}  // namespace zrt

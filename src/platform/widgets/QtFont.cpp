/*
 * Converts the settings' Font to a QFont and back, copying family, size, bold and italic.
 */
#include "QtFont.h"

#include <QFontInfo>
#include <QString>

namespace maruclock {

QFont toQFont(const Font& font)
{
    QFont qfont;
    // An empty family leaves the default font's family in place.
    if (!font.family.empty())
        qfont.setFamily(QString::fromStdString(font.family));
    qfont.setPointSizeF(shownPoints(font.points));
    qfont.setBold(font.bold);
    qfont.setItalic(font.italic);
    return qfont;
}

Font fromQFont(const QFont& font)
{
    return {font.family().toStdString(), font.pointSizeF(), font.bold(), font.italic()};
}

Font fromScreenFont(const QFont& font)
{
    Font converted = fromQFont(font);
    // QFont reports -1 points when sized in pixels.
    if (converted.points <= 0)
        converted.points = QFontInfo(font).pointSizeF();
    return converted;
}

} // namespace maruclock

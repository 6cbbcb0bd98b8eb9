/*
 * Builds the widgets' fonts: each function asks for one family, with Liberation Sans and DejaVu
 * Sans after it for hosts that lack it, sets the weight, then the size.
 */
#include "Fonts.h"

#include <QStringList>

namespace {

QFont withFallbacks(const char* family, bool bold)
{
    QFont font;
    font.setFamilies(
        {QLatin1String(family), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setBold(bold);
    return font;
}

} // namespace

namespace Fonts {

QFont msSansSerif(int pixelSize, bool bold)
{
    QFont font = withFallbacks("MS Sans Serif", bold);
    font.setPixelSize(pixelSize);
    return font;
}

QFont system(int pixelSize, bool bold)
{
    QFont font = withFallbacks("System", bold);
    font.setPixelSize(pixelSize);
    return font;
}

// Sized in points, not pixels like the two above.
QFont arial(qreal pointSize, bool bold)
{
    QFont font = withFallbacks("Arial", bold);
    font.setPointSizeF(pointSize);
    return font;
}

} // namespace Fonts

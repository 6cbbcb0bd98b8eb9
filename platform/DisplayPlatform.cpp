/*
 * Chooses Qt's windowing platform from the session's environment and says whether a platform lets
 * the agent place its own windows; choose passes QT_QPA_PLATFORM and DISPLAY to preferred and
 * writes back only a non-empty result.
 */
#include "DisplayPlatform.h"

#include <QtGlobal>

namespace DisplayPlatform {

QByteArray preferred(const QByteArray& chosenPlatform, const QByteArray& xDisplay)
{
    // With QT_QPA_PLATFORM unset and DISPLAY ":0" this gives "xcb"; a platform already set, or no
    // DISPLAY, gives empty, so Qt decides.
    return chosenPlatform.isEmpty() && !xDisplay.isEmpty() ? QByteArrayLiteral("xcb") : QByteArray();
}

void choose()
{
    const QByteArray platform = preferred(qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"));
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
}

bool placesOwnWindows(const QString& platformName)
{
    return !platformName.startsWith(QLatin1String("wayland"));
}

QString cannotDockMessage()
{
    return QStringLiteral("Sessão Wayland sem servidor X: o painel não pode ser fixado no canto da tela.");
}

} // namespace DisplayPlatform

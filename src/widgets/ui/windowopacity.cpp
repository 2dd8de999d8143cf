#include "widgets/ui/windowopacity.h"

#include <QGuiApplication>
#include <QWidget>

#include <algorithm>

namespace verbo {

bool windowOpacityWorks()
{
    // X11 (where a compositor makes it visible; without one it is silently ignored) and
    // the headless platform of the tests; Wayland and others refuse it with a warning.
    static const bool works = [] {
        const QString platform = QGuiApplication::platformName();
        return platform == QLatin1String("xcb") || platform == QLatin1String("offscreen") ||
               platform == QLatin1String("minimal");
    }();
    return works;
}

void setWindowAlpha(QWidget *window, double opacity)
{
    if (window && windowOpacityWorks())
        window->setWindowOpacity(std::clamp(opacity, 0.0, 1.0));
}

} // namespace verbo

// Twips and pixels.
#include "services/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace brenvo {

// Both conversions use one factor, computed anew at each call from the primary screen.
double Twips::perPixel()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

int Twips::toPixels(double twips)
{
    // Rounds to nearest: at 15 twips per pixel, 100 twips give 6.67, so 7.
    return int(std::lround(twips / perPixel()));
}

double Twips::fromPixels(double pixels)
{
    return pixels * perPixel();
}

} // namespace brenvo

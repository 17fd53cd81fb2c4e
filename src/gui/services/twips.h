// Conversion between twips (the unit of dialog layouts and window definitions) and pixels.
#pragma once

namespace brenvo {

class Twips
{
public:
    // Twips per pixel: 1440 / the primary screen's logical DPI (15 at 96 DPI).
    static double perPixel();
    static int toPixels(double twips);
    static double fromPixels(double pixels);
};

} // namespace brenvo

/*
 * Converts between twips and widget pixels, and reads or sets a widget's geometry in twips.
 * Setters round twips to pixels; getters multiply pixels back. Width and height are checked before
 * any Qt call, so a refused value leaves the widget as it was.
 */
#include "platform/controls/Twips.h"

#include "platform/vb/VbError.h"

#include <QWidget>

#include <cmath>

namespace controls {

namespace {

void refuseNegative(int twips)
{
    if (twips < 0)
        throw vb::VbError(vb::errnum::InvalidPropertyValue);
}

} // namespace

int twipsToPixels(int twips)
{
    // Halves to even, like the classic conversions.
    return static_cast<int>(std::nearbyint(twips / static_cast<double>(TwipsPerPixel)));
}

int pixelsToTwips(int pixels)
{
    return pixels * TwipsPerPixel;
}

// One twip short of a pixel is added before the integer division, so any remainder rounds up: a
// width one twip past N pixels becomes N+1 pixels, given back in twips.
int wholePixelTwips(int twips)
{
    return (twips + TwipsPerPixel - 1) / TwipsPerPixel * TwipsPerPixel;
}

// Getters multiply the pixel geometry, so they always return multiples of TwipsPerPixel. A value
// written and then read back can differ from the one written, because the setter rounded it.
int Left(const QWidget* w) { return pixelsToTwips(w->x()); }
int Top(const QWidget* w) { return pixelsToTwips(w->y()); }
int Width(const QWidget* w) { return pixelsToTwips(w->width()); }
int Height(const QWidget* w) { return pixelsToTwips(w->height()); }

void setLeft(QWidget* w, int twips) { w->move(twipsToPixels(twips), w->y()); }
void setTop(QWidget* w, int twips) { w->move(w->x(), twipsToPixels(twips)); }

void setWidth(QWidget* w, int twips)
{
    // Checked before resize, so a thrown error leaves the current size untouched.
    refuseNegative(twips);
    w->resize(twipsToPixels(twips), w->height());
}

void setHeight(QWidget* w, int twips)
{
    refuseNegative(twips);
    w->resize(w->width(), twipsToPixels(twips));
}

void Move(QWidget* w, int left, int top, int width, int height)
{
    // Both sizes are checked first, and setGeometry then applies all four values at once, so a
    // refused call neither moves nor resizes the widget.
    refuseNegative(width);
    refuseNegative(height);
    w->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                   twipsToPixels(height));
}

} // namespace controls

#pragma once

#include "platform/ui/Twips.h"

class QWidget;

namespace controls {

using ui::pixelsToTwips;
using ui::twipsToPixels;
using ui::TwipsPerPixel;

// A width rounded up to whole pixels, in twips: a text measured in twips
// then fits the pixels it is drawn in.
int wholePixelTwips(int twips);

// Position and size of any widget in twips, relative to its parent, the way
// the classic Left/Top/Width/Height properties read and write them.
int Left(const QWidget* w);
int Top(const QWidget* w);
int Width(const QWidget* w);
int Height(const QWidget* w);

void setLeft(QWidget* w, int twips);
void setTop(QWidget* w, int twips);
// A negative width or height is refused with error 380 ("Invalid property
// value") and leaves the widget as it was, as the classic controls do.
void setWidth(QWidget* w, int twips);
void setHeight(QWidget* w, int twips);

// Places and sizes in one step (Move); the same refusal as above.
void Move(QWidget* w, int left, int top, int width, int height);

} // namespace controls

/*
 * Reports mouse presses and releases on a fixed-height bar as classic button codes, the shift
 * state, and twip coordinates relative to the bar.
 */
#include "platform/controls/SplitterBar.h"

#include "platform/controls/KeyCodes.h"
#include "platform/controls/Twips.h"

#include <QMouseEvent>

#include <cmath>

namespace controls {

namespace {

constexpr int BarHeightTwips = 60;

int classicButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

int twipsOf(qreal pixels)
{
    // Flooring before the conversion keeps positions above or left of the bar negative: y -0.5
    // becomes pixel -1, not 0.
    return pixelsToTwips(static_cast<int>(std::floor(pixels)));
}

} // namespace

SplitterBar::SplitterBar(QWidget* parent) : QWidget(parent)
{
    setCursor(Qt::SizeVerCursor);
    // Only the height is set here; the width is left to the owner.
    resize(width(), twipsToPixels(BarHeightTwips));
}

void SplitterBar::mousePressEvent(QMouseEvent* event)
{
    emit MouseDown(classicButton(event->button()), vbShiftState(event->modifiers()),
                   twipsOf(event->position().x()), twipsOf(event->position().y()));
}

void SplitterBar::mouseReleaseEvent(QMouseEvent* event)
{
    emit MouseUp(classicButton(event->button()), vbShiftState(event->modifiers()),
                 twipsOf(event->position().x()), twipsOf(event->position().y()));
}

} // namespace controls

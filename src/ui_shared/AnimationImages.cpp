/*
 * Draws the frames of a spinning-wheel progress animation as white pixmaps. animationImages calls
 * frame once per index. Each frame draws count spokes round the centre and shades each one by how
 * far it lies behind that index, so playing the frames in order moves the dark spoke round the
 * wheel.
 */
#include "ui_shared/AnimationImages.h"

#include <QColor>
#include <QPainter>
#include <QPen>

#include <algorithm>

namespace ui_shared {

namespace {

QPixmap frame(int index, int count, QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Leaves a 4-pixel margin; each spoke runs from half the radius out to the full radius.
    const qreal radius = std::min(size.width(), size.height()) / 2.0 - 4;
    painter.translate(size.width() / 2.0, size.height() / 2.0);
    for (int spoke = 0; spoke < count; ++spoke) {
        // The spoke of this frame is dark; the ones behind it fade out.
        const int behind = (index - spoke + count) % count;
        // With count 8 the step is 25: the frame's own spoke is shade 40, the one behind it 65,
        // the last 215. Blue is 40 higher, capped at 255.
        const int shade = 40 + behind * (200 / count);
        painter.setPen(QPen(QColor(shade, shade, std::min(255, shade + 40)), radius / 5, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(0, -radius / 2), QPointF(0, -radius));
        painter.rotate(360.0 / count);
    }
    return pixmap;
}

} // namespace

QVector<QPixmap> animationImages(int count, QSize size)
{
    QVector<QPixmap> images;
    images.reserve(count);
    for (int index = 0; index < count; ++index)
        images.append(frame(index, count, size));
    return images;
}

} // namespace ui_shared

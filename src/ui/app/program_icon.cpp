// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app/program_icon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace tallimar::ui {

namespace {

// The drawing of org.tallimar.Tallimar.svg, in its 128 x 128 units.
QPixmap drawnIcon(int size)
{
    QPixmap pixmap(size, size);
    // A new pixmap holds undefined pixels, so it is cleared first; the corners outside the rounded
    // square then stay see-through.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // From here on coordinates are in drawing units: at size 32 the scale is 0.25, so the 116-unit
    // square covers 29 pixels.
    painter.scale(size / 128.0, size / 128.0);

    QLinearGradient sky(0, 6, 0, 122);
    sky.setColorAt(0, QColor(0x2f, 0x5f, 0xd0));
    sky.setColorAt(1, QColor(0x1a, 0x3a, 0x8f));
    painter.setPen(Qt::NoPen);
    painter.setBrush(sky);
    painter.drawRoundedRect(QRectF(6, 6, 116, 116), 22, 22);

    // Rising yearly bars.
    painter.setBrush(QColor(0xff, 0xe1, 0x4d));
    // The bars all end at y = 104 (78 + 26, 64 + 40 and so on), the upper edge of the base line,
    // which is 4 wide around y = 106.
    for (const QRectF &bar : { QRectF(24, 78, 16, 26), QRectF(46, 64, 16, 40),
             QRectF(68, 48, 16, 56), QRectF(90, 30, 16, 74) })
        painter.drawRoundedRect(bar, 3, 3);

    // The growth curve over them, its arrow head and the base line.
    QPen white(Qt::white, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(white);
    painter.setBrush(Qt::NoBrush);
    QPainterPath curve(QPointF(22, 70));
    curve.cubicTo(QPointF(48, 62), QPointF(70, 44), QPointF(104, 20));
    painter.drawPath(curve);
    painter.drawPolyline(QPolygonF({ QPointF(92, 18), QPointF(106, 18), QPointF(104, 32) }));
    // The painter holds its own copy of the pen, so the thinner one has to be set again.
    white.setWidth(4);
    painter.setPen(white);
    painter.drawLine(QPointF(20, 106), QPointF(108, 106));
    return pixmap;
}

} // namespace

QIcon programIcon()
{
    QIcon icon;
    for (int size : { 16, 24, 32, 48, 64, 128, 256 })
        icon.addPixmap(drawnIcon(size));
    return icon;
}

} // namespace tallimar::ui

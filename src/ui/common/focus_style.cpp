// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/focus_style.h"

#include "ui/common/full_screen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>

#include <algorithm>
#include <cmath>

namespace tallimar::ui {

namespace {

// A ring of whole pixels, thick enough to be seen on a large button too.
void drawRing(QPainter *painter, const QRect &rect, const QColor &background, int inset)
{
    const int thickness = std::max(2, static_cast<int>(std::lround(rect.height() / 16.0)));
    const QRect outer = rect.adjusted(inset, inset, -inset, -inset);
    if (outer.width() <= 2 * thickness || outer.height() <= 2 * thickness)
        return;
    const QColor colour = readableTextOn(background);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->fillRect(QRect(outer.left(), outer.top(), outer.width(), thickness), colour);
    painter->fillRect(
        QRect(outer.left(), outer.bottom() - thickness + 1, outer.width(), thickness), colour);
    painter->fillRect(QRect(outer.left(), outer.top(), thickness, outer.height()), colour);
    painter->fillRect(
        QRect(outer.right() - thickness + 1, outer.top(), thickness, outer.height()), colour);
    painter->restore();
}

} // namespace

void FocusRingStyle::drawControl(ControlElement element, const QStyleOption *option,
    QPainter *painter, const QWidget *widget) const
{
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element == CE_PushButton && (option->state & State_HasFocus))
        drawRing(painter, option->rect, option->palette.color(QPalette::Button), 3);
}

void FocusRingStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
    QPainter *painter, const QWidget *widget) const
{
    // The push buttons have their ring instead of the faint frame; a radio
    // button or a check box gets one around its caption, where the
    // desktop's style puts its faint one.
    if (element == PE_FrameFocusRect && qobject_cast<const QPushButton *>(widget))
        return;
    if (element == PE_FrameFocusRect && qobject_cast<const QAbstractButton *>(widget)) {
        const QRect rect = option->rect.adjusted(-2, -1, 2, 1);
        painter->save();
        painter->setPen(QPen(readableTextOn(option->palette.color(QPalette::Window)), 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(rect.adjusted(1, 1, -1, -1));
        painter->restore();
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void installFocusRingStyle()
{
    QApplication::setStyle(new FocusRingStyle(QApplication::style()->name()));
}

} // namespace tallimar::ui

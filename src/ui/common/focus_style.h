// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The focus that can be seen: the desktop's own style marks a focused
// button with a tint that hardly differs from its face. This style draws a
// solid ring inside every focused button, radio button and check box, in
// black or white, whichever stands out more from the control's colours,
// whether the focus came by keyboard or not.

#include <QProxyStyle>

namespace tallimar::ui {

class FocusRingStyle : public QProxyStyle
{
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget) const override;
};

// Puts the program's style over the application's present one.
void installFocusRingStyle();

} // namespace tallimar::ui

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/full_screen.h"

#include "ui/common/fonts.h"

#include <QLabel>
#include <QPalette>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace tallimar::ui {

// Maps a screen designed in twips to pixels with one scale and a centring origin, and colours
// widgets so that their text stays readable. Each placed child is recorded with its unscaled
// rectangle and font, so a resize renews scale_ and origin_ first and then lays every child out
// from its record, never from its last pixels. Labels are fitted after that, against their new
// boxes.
double scaleForSize(const QSize &size)
{
    // The smaller ratio wins so that both sides fit: 948 × 319 pixels give min(0.1, 0.05) = 0.05.
    // The floor keeps the scale positive for an empty size.
    return std::max(
        0.02, std::min(size.width() / double(DesignWidth), size.height() / double(DesignHeight)));
}

QFont scaledFont(const QString &family, double points, bool bold, double scale)
{
    QFont font(family);
    // 8.25 points are 165 twips, so 11 pixels at a scale of 1/15.
    font.setPixelSize(std::max(6, int(std::lround(points * 20 * scale))));
    font.setBold(bold);
    return font;
}

double relativeLuminance(const QColor &colour)
{
    // Undoes the sRGB transfer curve; the weights below apply only to linear light.
    const auto linear
        = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF())
        + 0.0722 * linear(colour.blueF());
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // The 0.05 keeps black from dividing by zero: white on black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableTextOn(const QColor &background)
{
    // Pure red reads 5.25 against black and 4.0 against white, so it gets black text; a tie also
    // goes to black.
    return contrastRatio(background, Qt::black) >= contrastRatio(background, Qt::white)
        ? QColor(Qt::black)
        : QColor(Qt::white);
}

void setBackgroundColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Base, colour);
    // A button (an option) fills its area in the button colour.
    palette.setColor(widget->backgroundRole(), colour);
    // The text with its background: a dark desktop palette would otherwise
    // draw light text on the light boxes. Disabled text keeps the style's.
    const QColor text = readableTextOn(colour);
    for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive })
        for (const QPalette::ColorRole role :
            { QPalette::WindowText, QPalette::Text, widget->foregroundRole() })
            palette.setColor(group, role, text);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void setButtonColour(QWidget *button, const QColor &colour)
{
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, colour);
    const QColor text = readableTextOn(colour);
    for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive })
        palette.setColor(group, QPalette::ButtonText, text);
    button->setPalette(palette);
}

FullScreen::FullScreen(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

QRect FullScreen::toPixels(const QRect &twips) const
{
    // Edges are rounded, not widths, so neighbours stay joined: at scale 0.1, spans 0–14 and 14–28
    // become 0–1 and 1–3.
    const int left = origin_.x() + int(std::lround(twips.x() * scale_));
    const int top = origin_.y() + int(std::lround(twips.y() * scale_));
    const int right = origin_.x() + int(std::lround((twips.x() + twips.width()) * scale_));
    const int bottom = origin_.y() + int(std::lround((twips.y() + twips.height()) * scale_));
    return QRect(left, top, std::max(1, right - left), std::max(1, bottom - top));
}

void FullScreen::placeWidget(
    QWidget *widget, const QRect &twips, double points, bool bold, const QString &family)
{
    // A child of a placed child (an option of a group) keeps its parent;
    // its twips are the screen's all the same.
    if (!isAncestorOf(widget))
        widget->setParent(this);
    // A label shows its text as it is: a fund or file name holding "<h1>"
    // is no heading.
    if (auto *label = qobject_cast<QLabel *>(widget))
        label->setTextFormat(Qt::PlainText);
    placements_.push_back({ widget, twips, points, bold, family });
    apply(placements_.back());
}

void FullScreen::setBackground(const QColor &colour)
{
    setBackgroundColour(this, colour);
}

void FullScreen::apply(const Placement &p)
{
    if (!p.widget)
        return;
    QRect pixels = toPixels(p.twips);
    if (QWidget *parent = p.widget->parentWidget(); parent != this)
        pixels.translate(-parent->mapTo(this, QPoint()));
    p.widget->setGeometry(pixels);
    p.widget->setFont(scaledFont(p.family, p.points, p.bold, scale_));
}

void FullScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    scale_ = scaleForSize(event->size());
    // The drawing stays centred when the window's shape differs from the design.
    origin_ = QPoint(int((event->size().width() - DesignWidth * scale_) / 2),
        int((event->size().height() - DesignHeight * scale_) / 2));
    for (const Placement &p : placements_)
        apply(p);
    // apply() has just put back the full-size fonts, which undoes any earlier shrinking.
    fitLabels();
    emit scaleChanged(scale_);
}

void FullScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    fitLabels();
}

bool FullScreen::event(QEvent *event)
{
    // A child label whose text changed asks its parent to lay it out again.
    if (event->type() == QEvent::LayoutRequest)
        fitLabels();
    return QWidget::event(event);
}

void FullScreen::fitLabels()
{
    // Each fit starts from the full scaled font, so a label whose text got shorter grows back.
    for (const Placement &p : placements_)
        if (auto label = qobject_cast<QLabel *>(p.widget.data()); label && !label->text().isEmpty())
            fitLabelFont(label, scaledFont(p.family, p.points, p.bold, scale_));
}

} // namespace tallimar::ui

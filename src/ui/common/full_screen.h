// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A screen laid out in twips. Every child is placed with its twips rectangle
// and font size; one scale factor, taken from the screen's size, maps both to
// pixels, so the whole screen grows and shrinks with the outer window. A
// placed label whose text does not fit its box takes a smaller font
// (fitLabelFont), again whenever the screen's size or the label's text changes.

#include <QColor>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <vector>

namespace tallimar::ui {

// The area the full-window screens are drawn for, in twips.
constexpr int DesignWidth = 9480;
constexpr int DesignHeight = 6380;

// Pixels per twip for a widget of the given size.
double scaleForSize(const QSize &size);

class FullScreen : public QWidget
{
    Q_OBJECT
public:
    explicit FullScreen(QWidget *parent = nullptr);

    double scale() const { return scale_; }
    // Pixel rectangle of a twips rectangle on this screen.
    QRect toPixels(const QRect &twips) const;

    // Places a child at x, y with size w × h twips, in "MS Sans Serif" of the
    // given point size (bold unless said otherwise); returns the child. A
    // child of a child placed before it is placed in the screen's twips too.
    template <typename W>
    W *place(W *widget, int x, int y, int w, int h, double points = 8.25, bool bold = true)
    {
        placeWidget(widget, QRect(x, y, w, h), points, bold);
        return widget;
    }
    void placeWidget(QWidget *widget, const QRect &twips, double points, bool bold,
        const QString &family = QStringLiteral("MS Sans Serif"));

    // The screen's background colour.
    void setBackground(const QColor &colour);

    // The widget that takes the focus when the screen is shown.
    virtual QWidget *firstFocus() const { return nullptr; }
    // Asked when the program is closed while the screen is open; false keeps
    // the program running (a screen with unsaved data asks the user).
    virtual bool mayClose() { return true; }

    // Fits every placed label's font to its box again; the screen does this
    // itself when it is resized or shown and when a label's text changes.
    void fitLabels();

signals:
    void scaleChanged(double scale);

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct Placement
    {
        QPointer<QWidget> widget;
        QRect twips;
        double points;
        bool bold;
        QString family;
    };
    void apply(const Placement &p);
    std::vector<Placement> placements_;
    double scale_ = 1.0 / 15;
    QPoint origin_;
};

// A scaled font: the point size becomes pixels at the given twips scale
// (a point is 20 twips).
QFont scaledFont(const QString &family, double points, bool bold, double scale);

// Colours of the screens.
namespace colour {
const QColor Yellow(255, 255, 0);
const QColor Cyan(0, 255, 255);
const QColor White(255, 255, 255);
const QColor Blue(0, 0, 255);
const QColor Grey(192, 192, 192);
const QColor Red(255, 0, 0);
// Red for text on a light background (pure red reads at only 4:1 on white).
const QColor TextRed(192, 0, 0);
} // namespace colour

// Sets a widget's background and, with it, its text colour: black or white,
// whichever reads better on it.
void setBackgroundColour(QWidget *widget, const QColor &colour);
// The contrast of two colours as the accessibility guidelines measure it
// (1 to 21), and the text colour, black or white, that reads on a background.
double contrastRatio(const QColor &a, const QColor &b);
// Sets a push button's face colour and, with it, its caption's colour.
void setButtonColour(QWidget *button, const QColor &colour);
QColor readableTextOn(const QColor &background);

} // namespace tallimar::ui

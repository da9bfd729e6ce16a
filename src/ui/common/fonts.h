// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The screens name the fonts "MS Sans Serif", "MS Serif" and "Courier New";
// on this system they are served by their nearest free equivalents, and a
// label whose text does not fit its box in that font takes a smaller size.

#include <QFont>
#include <QFontMetrics>
#include <QRect>

class QLabel;
class QWidget;

namespace tallimar::ui {

void installFontSubstitutes();

// The part of a label its text may use, from its top left corner: its
// whole size less any later sibling (an entry box, a result label) that lies
// over its lower part.
QRect labelTextRoom(const QLabel *label);

// The rectangle a label lays its text out in, for the given metrics.
QRect labelTextRect(const QLabel *label, const QFontMetrics &metrics);

// Whether the label's text, in its present font, lies inside its frame and
// above the room's bottom.
bool labelTextFits(const QLabel *label, const QRect &room);

// Gives the label the font, one pixel smaller at a time until its text
// fits its room (never below 6 pixels); returns the font it took.
QFont fitLabelFont(QLabel *label, QFont font);

// Each label of a form whose text does not fit its room in its own font
// (a box over its lower part included) takes the smaller size that fits.
void fitFormLabels(QWidget *form);
// Fits the form's labels each time it is shown.
void fitLabelsWhenShown(QWidget *form);

} // namespace tallimar::ui

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a screen reader hears of the screens: every yellow box named by its
// caption (the caption its buddy, so that the two are linked) and heard as
// the text box it is, every grid and chart with a name and a description.
//
// The yellow boxes with a list of suggested values are editable combo
// boxes; EntryComboBox is one that assistive technology sees as an editable
// text (its text, caret and selection those of its line edit, the list
// opened by its press action) instead of a combo box named by its value.

#include <QComboBox>
#include <QString>

class QLabel;
class QWidget;

namespace tallimar::ui {

// The name a caption's text gives: the access-key marker dropped ("&&"
// stays one "&"), the blanks that lay the caption out over its lines as one,
// none at either end.
QString spokenName(const QString &caption);

// Names the box by its caption and makes the caption its buddy.
void nameByCaption(QWidget *box, QLabel *caption);
// Names a box or list that has no caption label of its own.
void nameWidget(QWidget *box, const QString &name);

class EntryComboBox : public QComboBox
{
    Q_OBJECT
public:
    // An editable combo box.
    explicit EntryComboBox(QWidget *parent = nullptr);
};

} // namespace tallimar::ui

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
// A PickList, a list that takes no typing, is heard as a combo box named by
// its caption, its value as its value. Radio buttons are heard in a group
// named by their caption (OptionGroup), and a result shown in a label is
// tied to the caption over it.

#include <QComboBox>
#include <QGroupBox>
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

class PickList : public QComboBox
{
    Q_OBJECT
public:
    // A combo box that is not editable.
    explicit PickList(QWidget *parent = nullptr);
};

// The options of one choice, heard as a group named by the caption that
// stands over them. The group lies on the caption's place and draws
// nothing: the caption stays the screen's own label. The options are made
// its children.
class OptionGroup : public QGroupBox
{
    Q_OBJECT
public:
    OptionGroup(QLabel *caption, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A label that shows a result, heard with the caption that names it.
void tieToCaption(QLabel *result, QLabel *caption);

// The program's own accessible interfaces, put before the toolkit's: a
// push button says the access key its caption underlines as its shortcut,
// also while it is the default button (which the toolkit reports as Enter).
void installAccessibleInterfaces();

} // namespace tallimar::ui

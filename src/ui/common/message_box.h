// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// AMsgbox: the small modal form that shows one catalogue message. It closes
// only through its "E&xit" button.

#include <QDialog>

class QMessageBox;
class QPlainTextEdit;
class QPushButton;

namespace tallimar::ui {

class AMsgbox : public QDialog
{
    Q_OBJECT
public:
    AMsgbox(const QString &text, QWidget *parent);
    QString text() const;

protected:
    void reject() override { } // no control box: Escape does not close it
    void closeEvent(QCloseEvent *event) override;

private:
    int textHeightFor(int textAreaWidth) const;
    void growToText(QWidget *parent, QPushButton *exit);
    QPlainTextEdit *textMsg_;
    bool exiting_ = false;
};

// Geometry of a small dialog, in twips from the top left corner of the scaled
// screen drawing (the screens keep their proportions, so at a wide window
// that corner lies right of the outer window's); height and width are the
// form's outer size. The dialog is kept inside the desktop.
void placeDialog(QDialog *dialog, QWidget *parent, int top, int left, int height, int width);
// Moves a dialog that reaches past the desktop back inside it.
void keepOnScreen(QDialog *dialog, const QWidget *parent);
// The twips scale of the screen a widget belongs to.
double scaleOf(const QWidget *widget);

// The width a frame needs to show a caption whole: the desktop draws it in
// its own title font (bold, and often larger than the program's), beside
// the frame's icon and buttons, each about a caption bar's height wide.
int captionRoom(const QString &caption);

// A plain message box over a form (the file chooser's answer to a wrong
// name or a missing folder) takes the form's scaled font, which a window
// of its own would not inherit, and is wide enough for its whole title.
void fitPlainBox(QMessageBox &box, const QWidget *form);

} // namespace tallimar::ui

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Quick Help panel: a locked cyan text lying over the grid. Enter moves
// the focus back to the screen's first box; a typed character is refused with
// the beep; the scrolling keys work.

#include <QPlainTextEdit>
#include <QPointer>

namespace tallimar::ui {

class UserInteraction;

class QuickHelpPanel : public QPlainTextEdit
{
    Q_OBJECT
public:
    QuickHelpPanel(UserInteraction &user, bool scrollBar, QWidget *parent = nullptr);
    void setFirstBox(QWidget *box) { firstBox_ = box; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    UserInteraction &user_;
    QPointer<QWidget> firstBox_;
};

} // namespace tallimar::ui

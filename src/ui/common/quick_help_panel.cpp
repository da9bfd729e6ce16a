// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/quick_help_panel.h"

#include "ui/common/full_screen.h"
#include "ui/common/text_box_rules.h"
#include "ui/common/user_interaction.h"

#include <QKeyEvent>

namespace tallimar::ui {

// Shows help text that can be scrolled and selected but not edited, and sorts the keys it
// receives: Enter gives the focus back to the screen, typed characters beep, and the rest go to
// the base class. It starts hidden until its owner shows it.
QuickHelpPanel::QuickHelpPanel(UserInteraction &user, bool scrollBar, QWidget *parent)
    : QPlainTextEdit(parent)
    , user_(user)
{
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    setBackgroundColour(this, colour::Cyan);
    setVerticalScrollBarPolicy(scrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    hide();
}

void QuickHelpPanel::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The pointer becomes null when the box is deleted; Enter is then swallowed without
        // effect.
        if (firstBox_)
            firstBox_->setFocus(Qt::TabFocusReason);
        return;
    }
    if (typedCharacter(*event) != 0) {
        user_.beep();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

} // namespace tallimar::ui

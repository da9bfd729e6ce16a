// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// MenuMain: the main menu, one button per tool.

#include "ui/app/screen_registry.h"
#include "ui/common/full_screen.h"

class QLabel;
class QPushButton;

namespace tallimar::ui {

class MenuMain : public FullScreen
{
    Q_OBJECT
public:
    explicit MenuMain(QWidget *parent = nullptr);

    // Shows the name label with the user's name, or hides it when empty.
    void showUserName(const QString &name);
    QLabel *nameLabel() const { return myName_; }
    QPushButton *button(const QString &objectName) const;
    // "Planning your &Savings", the first in the tab order.
    QWidget *firstFocus() const override;

    // The notice at the foot of the menu: what a program that stopped left
    // to recover, with "&Open it" and "&Discard it"; or, for a copy that
    // could not be read, what was set aside, with "&OK". An empty text
    // hides it.
    void showRecoveryNotice(const QString &text, bool canOpen);
    QLabel *recoveryNotice() const { return recoveryNotice_; }
    QPushButton *recoverButton() const { return recover_; }
    QPushButton *discardButton() const { return discard_; }

signals:
    void openScreen(ScreenId id);
    void helpRequested(const QString &file);
    void aboutRequested();
    void personalizeRequested();
    void exitRequested();
    void recoverRequested();
    void discardRecoveryRequested();

private:
    QPushButton *addButton(const char *name, const QString &caption, int x, int y);
    // The notice of a file left by a save that did not finish, with its buttons.
    void buildRecoveryNotice();
    QLabel *myName_;
    QLabel *recoveryNotice_ = nullptr;
    QPushButton *recover_ = nullptr;
    QPushButton *discard_ = nullptr;
    QString userName_; // the name shown, kept for placing it again at another scale
};

// What a menu button of a tool the program does not have yet will open.
QString comingToolTip(ScreenId id);
// Enables a menu button with its caption (and access key), or disables it
// with the caption's access key taken out and the tooltip of what it will
// open; an enabled button has no tooltip.
void setToolAvailable(
    QPushButton *button, const QString &caption, bool available, const QString &comingTip);

} // namespace tallimar::ui

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// ChangeFnt ("Personalize"): the printer font, the currency symbol and the
// user's name. Each takes effect at once; "E&xit to Menu" writes them to the
// settings file and closes the form.

#include "core/state/app_state.h"
#include "ui/common/question_dialogs.h"

#include <filesystem>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tallimar::ui {

class UserInteraction;

class ChangeFnt : public SmallForm
{
    Q_OBJECT
public:
    ChangeFnt(AppState &state, UserInteraction &user, std::filesystem::path settingsFile,
        QWidget *parent);

    QRadioButton *fontOption(int choice) const { return options_[choice]; }
    QLineEdit *currencyBox() const { return inCurrency_; }
    QLineEdit *nameBox() const { return inMyName_; }
    QPushButton *exitButton() const { return exit_; }

private:
    static constexpr int FontChoiceCount = 4;

    void addFontChoices();
    void addTextBoxes();
    void addExitBar();
    void applyBoxRules(UserInteraction &user);
    void showSettings();
    void currencyLostFocus();
    void nameLostFocus();
    void exitFonts();

    AppState &state_;
    std::filesystem::path settingsFile_;
    QRadioButton *options_[FontChoiceCount];
    QLineEdit *inCurrency_;
    QLineEdit *inMyName_;
    QPushButton *exit_;
};

} // namespace tallimar::ui

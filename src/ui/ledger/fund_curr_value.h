// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// FundCurrValue: the current prices of all funds. A grid lists the funds,
// and the user types today's price per share of each into its second
// column; the prices stay in the ledger session between visits. "&Calculate"
// works out the current value of all funds and shows it on the table screen
// in this screen's place; a fund that holds shares but has no price keeps
// the user here with message 24.

#include "ui/common/full_screen.h"
#include "ui/common/screen_parts.h"

#include <functional>
#include <string>

class QLabel;
class QPushButton;

namespace tallimar::ui {

class EditableGrid;

class FundCurrValue : public FullScreen
{
    Q_OBJECT
public:
    FundCurrValue(ScreenContext context, QWidget *parent);

    EditableGrid *grid() const { return grid_; }
    QPushButton *exitButton() const { return exit_; }
    QPushButton *helpButton() const { return helpButton_; }
    QPushButton *calculateButton() const { return calculate_; }
    QuickHelp *quickHelp() const { return help_; }

    QWidget *firstFocus() const override;

    // What "&Calculate" opens in this screen's place once the current values
    // are worked out (the table screen in its current-value layout); the
    // manager menu sets it. This screen closes itself afterwards.
    std::function<void()> showTable;

    void calculate();
    void exitToMenu();
    void toggleQuickHelp();

private:
    void fillGrid();
    void typeCharacter(int row, int col, char32_t key);
    void clearPrice(int row, int col);

    ScreenContext context_;
    ExitSequence exitSequence_;
    QLabel *label_ = nullptr;
    EditableGrid *grid_ = nullptr;
    QPushButton *exit_ = nullptr;
    QPushButton *helpButton_ = nullptr;
    QPushButton *calculate_ = nullptr;
    QuickHelp *help_ = nullptr;
};

} // namespace tallimar::ui

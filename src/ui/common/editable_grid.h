// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A grid the user types into (additional payments, net-worth sheets, current
// prices). It remembers the cell chosen by click or arrow key (EditRow,
// EditColumn) and what was typed into it since (TypedText, emptied whenever
// another cell is chosen, so the first character replaces the old value),
// makes that cell current again when the grid gets the focus back, moves one
// row down on Enter, and hands Delete, Backspace and typed characters to the
// screen, which decides what they change.

#include "core/common/cell_typing.h"
#include "ui/common/grid_control.h"

#include <functional>
#include <string>

namespace tallimar::ui {

class UserInteraction;

class EditableGrid : public GridControl
{
    Q_OBJECT
public:
    explicit EditableGrid(UserInteraction &user, QWidget *parent = nullptr);

    // The remembered cell; row 0 until a cell was chosen.
    int editRow() const { return editRow_; }
    int editColumn() const { return editColumn_; }
    std::string &typedText() { return typedText_; }
    const std::string &typedText() const { return typedText_; }
    // Chooses a cell as a click would: current, selected and remembered.
    void chooseCell(int row, int col);

    // Sets one cell's text and shows it.
    void setCellText(int row, int col, std::string text);
    // Types a key into the remembered amount cell's TypedText under the
    // amount rules; a refused key sounds the beep.
    CellKey typeAmount(char32_t key, int maxDecimals = 2);

    // What the screen does with the keys; each gets the remembered cell.
    std::function<void(int row, int col)> onDelete;
    std::function<void(int row, int col)> onBackspace;
    std::function<void(int row, int col, char32_t key)> onCharacter;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void selectionChanged(
        const QItemSelection &selected, const QItemSelection &deselected) override;

private:
    void rememberCurrentCell();
    QModelIndex indexOf(int row, int col) const;

    UserInteraction &user_;
    int editRow_ = 0;
    int editColumn_ = 0;
    std::string typedText_;
};

} // namespace tallimar::ui

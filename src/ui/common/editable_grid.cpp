// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/editable_grid.h"

#include "ui/common/text_box_rules.h"
#include "ui/common/user_interaction.h"

#include <QItemSelectionModel>
#include <QKeyEvent>

namespace tallimar::ui {

// Keeps track of the cell the user is typing into, apart from the view's own current cell. Changes
// of the current cell and of the selection both lead to rememberCurrentCell, which records the
// cell and empties the typed text. Key presses are then handed to the screen's callbacks with the
// remembered cell, and do nothing while its row is still 0.
EditableGrid::EditableGrid(UserInteraction &user, QWidget *parent)
    : GridControl(parent)
    , user_(user)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

// Cell row 3 is view row 2. Callers test the result with isValid, which also covers a grid without
// a model.
QModelIndex EditableGrid::indexOf(int row, int col) const
{
    // Row 0 of the cells is the heading row; the view's rows start at cell row 1.
    return model() ? model()->index(row - 1, col) : QModelIndex();
}

void EditableGrid::chooseCell(int row, int col)
{
    const QModelIndex index = indexOf(row, col);
    if (!index.isValid())
        return;
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    // Called directly because choosing the cell that is already current and selected sends no
    // change signal, yet must still empty the typed text.
    rememberCurrentCell();
}

void EditableGrid::setCellText(int row, int col, std::string text)
{
    // Row 0 is refused to protect the headings; the last row allowed is rows() - 1.
    if (row < 1 || row >= cells().rows() || col < 0 || col >= cells().cols())
        return;
    cells().setText(row, col, std::move(text));
    refreshCell(row, col);
}

CellKey EditableGrid::typeAmount(char32_t key, int maxDecimals)
{
    const CellKey outcome = typeAmountKey(typedText_, key, maxDecimals);
    if (outcome == CellKey::Refused)
        user_.beep();
    return outcome;
}

void EditableGrid::rememberCurrentCell()
{
    const QModelIndex current = currentIndex();
    // Current cell and selection change in separate steps, so the cell is recorded only once it is
    // both. A cleared selection leaves the remembered cell as it was.
    if (!current.isValid() || !selectionModel()->isSelected(current))
        return;
    editRow_ = current.row() + 1;
    editColumn_ = current.column();
    typedText_.clear();
}

void EditableGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    GridControl::currentChanged(current, previous);
    rememberCurrentCell();
}

void EditableGrid::selectionChanged(
    const QItemSelection &selected, const QItemSelection &deselected)
{
    GridControl::selectionChanged(selected, deselected);
    rememberCurrentCell();
}

void EditableGrid::focusInEvent(QFocusEvent *event)
{
    GridControl::focusInEvent(event);
    const QModelIndex remembered = indexOf(editRow_, editColumn_);
    if (editRow_ >= 1 && remembered.isValid() && remembered != currentIndex()) {
        // Making the cell current again is not a new choice: what was typed stays.
        const std::string typed = typedText_;
        // This leads through currentChanged to rememberCurrentCell, which empties typedText_;
        // hence the copy taken before.
        selectionModel()->setCurrentIndex(remembered, QItemSelectionModel::ClearAndSelect);
        typedText_ = typed;
    }
}

void EditableGrid::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        const QModelIndex current = currentIndex();
        const QModelIndex below = current.isValid()
            ? current.sibling(current.row() + 1, current.column())
            : QModelIndex();
        // On the last row there is no cell below; the choice stays and the key is still used up.
        if (below.isValid())
            selectionModel()->setCurrentIndex(below, QItemSelectionModel::ClearAndSelect);
        return;
    }
    if (key == Qt::Key_Delete) {
        // An unset callback is skipped, since calling it would throw; the key does not reach the
        // base class either way.
        if (editRow_ >= 1 && onDelete)
            onDelete(editRow_, editColumn_);
        return;
    }
    if (key == Qt::Key_Backspace) {
        if (editRow_ >= 1 && onBackspace)
            onBackspace(editRow_, editColumn_);
        return;
    }
    if (const char32_t typed = typedCharacter(*event, Qt::ControlModifier)) {
        // Typing before a cell was chosen changes nothing.
        if (editRow_ >= 1 && onCharacter)
            onCharacter(editRow_, editColumn_, typed);
        return;
    }
    GridControl::keyPressEvent(event); // arrows, paging, Tab
}

} // namespace tallimar::ui

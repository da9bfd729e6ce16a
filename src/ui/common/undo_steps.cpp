// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/undo_steps.h"

#include <QMenu>
#include <QWidget>

namespace tallimar::ui {

// Ties an undo and a redo entry to a QUndoStack. Triggering an entry moves the stack, and the
// stack's signals lead back to update(), which sets both texts and enabled states afresh from the
// stack and the blocked flag. The stack is held by reference and must live as long as the entries
// can be used.
UndoActions::UndoActions(QUndoStack &stack, QObject *parent)
    : QObject(parent)
    , stack_(stack)
    , undo_(new QAction(this))
    , redo_(new QAction(this))
{
    undo_->setObjectName(QStringLiteral("UndoAction"));
    redo_->setObjectName(QStringLiteral("RedoAction"));
    undo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    redo_->setShortcuts(
        { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y) });
    // The keys work only while the focus is in a widget given to addTo() or in one of its
    // children.
    for (QAction *action : { undo_, redo_ })
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(undo_, &QAction::triggered, this, [this] {
        if (!blocked_)
            stack_.undo();
    });
    connect(redo_, &QAction::triggered, this, [this] {
        if (!blocked_)
            stack_.redo();
    });
    connect(&stack_, &QUndoStack::indexChanged, this, [this] { update(); });
    connect(&stack_, &QUndoStack::undoTextChanged, this, [this] { update(); });
    connect(&stack_, &QUndoStack::redoTextChanged, this, [this] { update(); });
    // No signal comes until the stack changes, so the first texts and states are set here.
    update();
}

void UndoActions::addTo(QWidget *widget)
{
    widget->addAction(undo_);
    widget->addAction(redo_);
}

// The menu gets the same action objects, so its entries follow every later update().
void UndoActions::addToMenu(QMenu &menu) const
{
    menu.addAction(undo_);
    menu.addAction(redo_);
}

void UndoActions::setBlocked(bool blocked)
{
    blocked_ = blocked;
    update();
}

void UndoActions::update()
{
    const QString undoText = stack_.undoText();
    const QString redoText = stack_.redoText();
    // A step named "Typing" reads "Undo Typing"; with nothing to undo it is plain "Undo".
    undo_->setText(
        undoText.isEmpty() ? QStringLiteral("Undo") : QStringLiteral("Undo ") + undoText);
    redo_->setText(
        redoText.isEmpty() ? QStringLiteral("Redo") : QStringLiteral("Redo ") + redoText);
    undo_->setEnabled(!blocked_ && stack_.canUndo());
    redo_->setEnabled(!blocked_ && stack_.canRedo());
}

} // namespace tallimar::ui

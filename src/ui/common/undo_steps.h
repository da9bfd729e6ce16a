// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Undo and redo of a screen's data. A step is pushed after it was done and
// holds the snapshot (a core value: the ledger, the net-worth sheets) before
// and after it; undoing puts the first back, redoing the second, through the
// screen's restore function. Steps that continue one another (the characters
// typed into one cell) merge into one.
//
// UndoActions are the "Undo NAME" and "Redo NAME" entries of a screen, with
// Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y, for its context menus and its keys; a
// screen blocks them while it cannot take a step back (a record half typed).

#include <QAction>
#include <QUndoCommand>
#include <QUndoStack>

#include <functional>
#include <utility>

class QMenu;
class QWidget;

namespace tallimar::ui {

template <typename Snapshot> class SnapshotStep : public QUndoCommand
{
public:
    using Restore = std::function<void(const Snapshot &)>;

    // mergeKey: steps with the same key, both marked as continuing, merge;
    // -1 never merges.
    SnapshotStep(const QString &name, Snapshot before, Snapshot after, Restore restore,
        int mergeKey = -1, bool continues = false)
        : QUndoCommand(name)
        , before_(std::move(before))
        , after_(std::move(after))
        , restore_(std::move(restore))
        , mergeKey_(mergeKey)
        , continues_(continues)
    {
    }

    void undo() override { restore_(before_); }
    // The step was done before it was pushed: the first redo has nothing to do.
    void redo() override
    {
        if (done_)
            done_ = false;
        else
            restore_(after_);
    }
    int id() const override { return mergeKey_; }
    bool mergeWith(const QUndoCommand *other) override
    {
        const auto *next = dynamic_cast<const SnapshotStep *>(other);
        if (!next || !next->continues_)
            return false;
        after_ = next->after_;
        return true;
    }

    const Snapshot &before() const { return before_; }
    const Snapshot &after() const { return after_; }

private:
    Snapshot before_;
    Snapshot after_;
    Restore restore_;
    int mergeKey_;
    bool continues_;
    bool done_ = true;
};

// How many steps a screen keeps.
constexpr int UndoLimit = 100;

class UndoActions : public QObject
{
    Q_OBJECT
public:
    UndoActions(QUndoStack &stack, QObject *parent);

    QAction *undoAction() const { return undo_; }
    QAction *redoAction() const { return redo_; }
    // The keys work anywhere on the widget and its children.
    void addTo(QWidget *widget);
    void addToMenu(QMenu &menu) const;
    // While blocked, neither entry works.
    void setBlocked(bool blocked);
    bool blocked() const { return blocked_; }

private:
    void update();
    QUndoStack &stack_;
    QAction *undo_;
    QAction *redo_;
    bool blocked_ = false;
};

} // namespace tallimar::ui

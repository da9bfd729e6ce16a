// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The context menus of the screens: a menu is a window of its own and would
// take the desktop's small font; it takes the program's instead, at the
// scale of the screen it opens over.

#include <QFont>
#include <QList>
#include <QPoint>

class QAction;
class QWidget;

namespace tallimar::ui {

// The font of a menu opened over widget: the screens' "MS Sans Serif" at
// the scale of the screen holding it (the widget's own font outside one).
QFont contextMenuFont(const QWidget *widget);

// Opens a menu of the actions over widget at a global position, in that
// font (a null action is a separator). The menu belongs to no widget.
void execContextMenu(QWidget *widget, const QList<QAction *> &actions, const QPoint &globalAt);

// Gives widget the menu of its own actions (QWidget::actions()): the right
// button, the menu key and Shift+F10 open it. Once: a widget that has its
// own menu already keeps it.
void useActionsContextMenu(QWidget *widget);

} // namespace tallimar::ui

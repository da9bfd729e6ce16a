// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/context_menu.h"

#include "ui/common/full_screen.h"

#include <QMenu>
#include <QWidget>

namespace tallimar::ui {

namespace {
constexpr double MenuPoints = 8.25;
} // namespace

QFont contextMenuFont(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (auto screen = qobject_cast<const FullScreen *>(w))
            return scaledFont(QStringLiteral("MS Sans Serif"), MenuPoints, true, screen->scale());
    return widget->font();
}

void execContextMenu(QWidget *widget, const QList<QAction *> &actions, const QPoint &globalAt)
{
    // Owned by no widget: a screen closed by what an entry starts must not
    // take the menu with it while it is still open.
    QMenu menu;
    menu.setFont(contextMenuFont(widget));
    for (QAction *action : actions) {
        if (action)
            menu.addAction(action);
        else
            menu.addSeparator();
    }
    menu.exec(globalAt);
}

void useActionsContextMenu(QWidget *widget)
{
    if (widget->contextMenuPolicy() == Qt::CustomContextMenu)
        return; // it has its menu already
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(
        widget, &QWidget::customContextMenuRequested, widget, [widget](const QPoint &at) {
            execContextMenu(widget, widget->actions(), widget->mapToGlobal(at));
        });
}

} // namespace tallimar::ui

#pragma once
// What a full-window screen asks of the outer window that holds it.

#include <QString>

class QWidget;

namespace tallimar::ui {

class RecoveryService;

class ScreenHost
{
public:
    virtual ~ScreenHost() = default;
    // The outer window's caption (the screens' captions begin with a blank).
    virtual void setCaption(const QString &caption) = 0;
    // Unloads the screen and shows the menu that opened it with that menu's
    // caption: the main menu (" Tallimar Menu"), or a menu screen's own menu
    // (SubMenuHost).
    virtual void returnToMenu(QWidget *screen) = 0;
    // Hides the caller and shows the chart screen for ChartKind; the chart's
    // exit shows the caller again. False when a chart is already open.
    virtual bool showChart(QWidget *caller) = 0;
    // Where the screens keep recovery copies of unsaved data; nothing keeps
    // none (a test's host).
    virtual RecoveryService *recovery() { return nullptr; }
};

} // namespace tallimar::ui

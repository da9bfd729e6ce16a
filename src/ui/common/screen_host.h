#pragma once
// What a full-window screen asks of the outer window that holds it.

#include <QString>

class QWidget;

namespace tallimar::ui {

class ScreenHost
{
public:
    virtual ~ScreenHost() = default;
    // The outer window's caption (the screens' captions begin with a blank).
    virtual void setCaption(const QString &caption) = 0;
    // Unloads the screen, sets the caption " Tallimar Menu" and shows the menu.
    virtual void returnToMenu(QWidget *screen) = 0;
    // Hides the caller and shows the chart screen for ChartKind; the chart's
    // exit shows the caller again. False when a chart is already open.
    virtual bool showChart(QWidget *caller) = 0;
};

} // namespace tallimar::ui

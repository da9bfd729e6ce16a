// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// ChartView: the chart component of the chart screen. It draws one series of
// values as flat bars, three-dimensional bars or a pie, with a title, a
// value-axis title and a scaled value axis, and a label per point (year
// numbers, or item names). Everything is painted from the size of the area it
// is given, so the chart is sharp at any window size and at the printer's
// resolution. The screen always shows it in colour; the image for the
// printer follows the colour/black-and-white print choice.

#include "ui/charts/chart_picture.h"

#include <QImage>
#include <QWidget>

class QPainter;

namespace tallimar::ui {

// Paints the chart into area, in colour or in black, white and greys.
void paintChart(QPainter &painter, const QRectF &area, const ChartPicture &chart, bool colour);

class ChartView : public QWidget
{
    Q_OBJECT
public:
    explicit ChartView(QWidget *parent = nullptr);

    // The points, labels and titles of a series; an empty series clears the chart.
    void setSeries(const ChartSeries &series);
    void setType(ChartType type);
    void setPrintInColour(bool colour) { printInColour_ = colour; }
    // Repaints with what has been set.
    void draw() { update(); }

    const ChartPicture &picture() const { return picture_; }
    int points() const { return static_cast<int>(picture_.values.size()); }
    bool printInColour() const { return printInColour_; }

    // The chart as an image of the given size, with the print choice.
    QImage renderImage(const QSize &size) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The accessible name (the heading) and description (kind and size).
    void describe();
    ChartPicture picture_;
    bool printInColour_ = false;
    // The chart as last painted: a repaint of the same picture at the same
    // size only copies it. pictureVersion_ counts the changes of picture_.
    QImage drawn_;
    quint64 pictureVersion_ = 0;
    quint64 drawnVersion_ = 0;
};

} // namespace tallimar::ui

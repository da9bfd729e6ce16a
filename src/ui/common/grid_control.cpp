#include "ui/common/grid_control.h"

#include "ui/common/full_screen.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QScrollBar>

#include <cmath>

namespace tallimar::ui {

namespace {
Qt::Alignment toQt(CellAlignment a)
{
    switch (a) {
    case CellAlignment::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case CellAlignment::Centre:
        return Qt::AlignCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}
} // namespace

class GridTableModel : public QAbstractTableModel
{
public:
    GridTableModel(const GridModel &cells, QObject *parent)
        : QAbstractTableModel(parent)
        , cells_(cells)
    {
    }
    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : std::max(0, cells_.rows() - 1);
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : cells_.cols();
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        switch (role) {
        case Qt::DisplayRole:
            return QString::fromStdString(cells_.text(index.row() + 1, index.column()));
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(toQt(cells_.colAlignment(index.column())));
        case Qt::BackgroundRole:
            return index.column() == 0 ? QVariant(QColor(224, 224, 224)) : QVariant();
        default:
            return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || section >= cells_.cols())
            return {};
        // The headings are written for a fixed-pitch layout; on screen their
        // runs of blanks would only stretch them, so they wrap as words.
        if (role == Qt::DisplayRole)
            return QString::fromStdString(cells_.text(0, section)).simplified();
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // Column 0 is a fixed heading column.
        return index.column() == 0 ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }
    void reset()
    {
        beginResetModel();
        endResetModel();
    }
    void cellChanged(int row, int col)
    {
        const QModelIndex changed = index(row - 1, col);
        emit dataChanged(changed, changed);
    }

private:
    const GridModel &cells_;
};

GridControl::GridControl(QWidget *parent)
    : QTableView(parent)
    , model_(new GridTableModel(cells_, this))
{
    setModel(model_);
    verticalHeader()->hide();
    horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    // Tab leaves the grid for the screen's next control; arrows move between cells.
    setTabKeyNavigation(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setBackgroundColour(this, colour::White);
}

void GridControl::setCells(GridModel cells)
{
    cells_ = std::move(cells);
    refresh();
}

void GridControl::refresh()
{
    model_->reset();
    fitColumns();
    if (cells_.rows() > 1 && cells_.currentRow() >= 1)
        setCurrentIndex(model_->index(cells_.currentRow() - 1, std::max(cells_.currentCol(), 1)));
    clearSelection();
    scrollToTop();
}

void GridControl::refreshCell(int row, int col)
{
    if (row >= 1 && row < cells_.rows() && col >= 0 && col < cells_.cols())
        model_->cellChanged(row, col);
}

QString GridControl::shownText(int row, int col) const
{
    return QString::fromStdString(cells_.text(row, col));
}

void GridControl::setScale(double scale)
{
    scale_ = scale;
    fitColumns();
}

void GridControl::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    fitColumns();
}

void GridControl::fitColumns()
{
    const QFontMetrics metrics(font());
    verticalHeader()->setDefaultSectionSize(metrics.height() + 6);
    const int headingLines = 2;
    horizontalHeader()->setFixedHeight(std::max(
        int(std::lround(cells_.rowHeight0() * scale_)), metrics.height() * headingLines + 8));
    int total = 0;
    for (int c = 0; c < cells_.cols(); ++c)
        total += cells_.colWidth(c);
    const int available = viewport()->width();
    if (total <= 0 || available <= 0)
        return;
    int used = 0;
    for (int c = 0; c < cells_.cols(); ++c) {
        const int width = c + 1 == cells_.cols()
            ? available - used
            : int(std::floor(double(cells_.colWidth(c)) * available / total));
        setColumnWidth(c, width);
        used += width;
    }
}

} // namespace tallimar::ui

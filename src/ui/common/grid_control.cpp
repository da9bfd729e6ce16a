#include "ui/common/grid_control.h"

#include "core/common/atomic_file.h"
#include "core/common/csv.h"
#include "ui/common/full_screen.h"
#include "ui/common/message_box.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStyle>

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

// A cell as a spreadsheet takes it from the clipboard: one line, no tab,
// without the blanks that align it on screen.
QString pastedCell(const std::string &text)
{
    QString cell = QString::fromStdString(text);
    cell.replace(QLatin1Char('\t'), QLatin1Char(' '));
    cell.replace(QLatin1Char('\r'), QLatin1Char(' '));
    cell.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return cell.trimmed();
}

QString chooseCsvFileInDialog(QWidget *parent)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    QFileDialog dialog(parent, QStringLiteral("Save Table as CSV"), folder,
        QStringLiteral("CSV files (*.csv);;All files (*)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without an ending gets ".csv", and the dialog asks
    // before it replaces a file of that name.
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.selectFile(QStringLiteral("table.csv"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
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
            return index.column() < cells_.fixedColumns() ? QVariant(QColor(224, 224, 224))
                                                          : QVariant();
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
        // The fixed heading columns cannot be chosen.
        return index.column() < cells_.fixedColumns() ? Qt::ItemIsEnabled
                                                      : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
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
    // The user may widen or narrow a column; the grid scrolls sideways when
    // its columns are wider than its place.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(
        horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int width) {
            if (fitting_ || col < 0)
                return;
            if (static_cast<int>(userWidths_.size()) <= col)
                userWidths_.resize(static_cast<size_t>(col) + 1, 0.0);
            userWidths_[static_cast<size_t>(col)] = width / scale_;
        });
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    // Tab leaves the grid for the screen's next control; arrows move between cells.
    setTabKeyNavigation(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setBackgroundColour(this, colour::White);

    copyTableAction_ = new QAction(QStringLiteral("Copy Table"), this);
    saveCsvAction_ = new QAction(QStringLiteral("Save Table as CSV..."), this);
    connect(copyTableAction_, &QAction::triggered, this, [this] { copyTable(); });
    connect(saveCsvAction_, &QAction::triggered, this, [this] { saveTableAsCsv(); });
    chooseCsvFile = chooseCsvFileInDialog;
    notice = [](const QString &text, QWidget *parent) {
        AMsgbox box(text, parent);
        box.exec();
    };
}

void GridControl::setCells(GridModel cells)
{
    cells_ = std::move(cells);
    // A new layout starts from its own widths.
    userWidths_.clear();
    refresh();
}

void GridControl::refresh()
{
    model_->reset();
    fitColumns();
    if (cells_.rows() > 1 && cells_.currentRow() >= 1)
        setCurrentIndex(model_->index(
            cells_.currentRow() - 1, std::max(cells_.currentCol(), cells_.fixedColumns())));
    clearSelection();
    scrollToTop();
}

void GridControl::refreshCell(int row, int col)
{
    if (row >= 1 && row < cells_.rows() && col >= 0 && col < cells_.cols()) {
        model_->cellChanged(row, col);
        // A longer text widens its column, unless the user set its width.
        const int need = textWidth(QString::fromStdString(cells_.text(row, col)));
        if (need > columnWidth(col) && userWidth(col) == 0) {
            fitting_ = true;
            setColumnWidth(col, need);
            fitting_ = false;
        }
    }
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

int GridControl::textWidth(const QString &text) const
{
    // The cell's text margins on both sides and the grid line.
    const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    return QFontMetrics(font()).horizontalAdvance(text) + margin + 2;
}

int GridControl::longestText(int col) const
{
    int widest = 0;
    // The heading wraps between its words.
    const QStringList words = QString::fromStdString(cells_.text(0, col))
                                  .simplified()
                                  .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &word : words)
        widest = std::max(widest, textWidth(word) + 4);
    for (int r = 1; r < cells_.rows(); ++r) {
        const std::string &text = cells_.text(r, col);
        if (!text.empty())
            widest = std::max(widest, textWidth(QString::fromStdString(text)));
    }
    return widest;
}

int GridControl::userWidth(int col) const
{
    return col < static_cast<int>(userWidths_.size())
        ? int(std::lround(userWidths_[static_cast<size_t>(col)] * scale_))
        : 0;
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
    // The twips widths, in proportion to the grid's width, are each column's
    // least width; a column widens to its longest text, or takes the width
    // the user gave it.
    fitting_ = true;
    int used = 0;
    for (int c = 0; c < cells_.cols(); ++c) {
        const int share = c + 1 == cells_.cols()
            ? available - used
            : int(std::floor(double(cells_.colWidth(c)) * available / total));
        used += share;
        const int chosen = userWidth(c);
        setColumnWidth(c, chosen > 0 ? chosen : std::max(share, longestText(c)));
    }
    fitting_ = false;
}

QString GridControl::tableText() const
{
    QString text;
    const int last = std::max(0, cells_.lastRowWithText());
    for (int r = 0; r <= last; ++r) {
        for (int c = 0; c < cells_.cols(); ++c) {
            if (c > 0)
                text += QLatin1Char('\t');
            // The headings are one line each, as the grid shows them.
            text += r == 0 ? QString::fromStdString(cells_.text(0, c)).simplified()
                           : pastedCell(cells_.text(r, c));
        }
        text += QLatin1Char('\n');
    }
    return text;
}

QString GridControl::selectedText() const
{
    const QModelIndexList chosen
        = selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
    int top = -1, bottom = -1, left = -1, right = -1;
    for (const QModelIndex &index : chosen) {
        top = top < 0 ? index.row() : std::min(top, index.row());
        bottom = std::max(bottom, index.row());
        left = left < 0 ? index.column() : std::min(left, index.column());
        right = std::max(right, index.column());
    }
    if (chosen.isEmpty()) {
        const QModelIndex current = currentIndex();
        if (!current.isValid())
            return {};
        top = bottom = current.row();
        left = right = current.column();
    }
    QStringList rows;
    for (int r = top; r <= bottom; ++r) {
        QStringList row;
        for (int c = left; c <= right; ++c)
            row << pastedCell(cells_.text(r + 1, c));
        rows << row.join(QLatin1Char('\t'));
    }
    return rows.join(QLatin1Char('\n'));
}

void GridControl::copyTable() const
{
    QGuiApplication::clipboard()->setText(tableText());
}

void GridControl::copySelection() const
{
    const QString text = selectedText();
    if (!text.isNull())
        QGuiApplication::clipboard()->setText(text);
}

bool GridControl::saveTableAsCsv()
{
    const QString file = chooseCsvFile ? chooseCsvFile(this) : QString();
    if (file.isEmpty())
        return false;
    const WriteResult written
        = writeFileAtomically(QFile::encodeName(file).toStdString(), gridCsv(cells_));
    if (!written) {
        if (notice)
            notice(QStringLiteral("The table could not be saved as the file\n%1\n%2")
                       .arg(QDir::toNativeSeparators(file), QString::fromStdString(written.reason)),
                this);
        return false;
    }
    return true;
}

void GridControl::showMenu(const QPoint &at)
{
    QMenu menu(this);
    if (!leadingActions_.isEmpty()) {
        menu.addActions(leadingActions_);
        menu.addSeparator();
    }
    menu.addAction(copyTableAction_);
    menu.addAction(saveCsvAction_);
    menu.exec(at);
}

void GridControl::contextMenuEvent(QContextMenuEvent *event)
{
    if (event->reason() == QContextMenuEvent::Mouse) {
        showMenu(event->globalPos());
    } else {
        // From the keyboard the menu opens at the current cell.
        const QRect cell = visualRect(currentIndex());
        showMenu(viewport()->mapToGlobal(cell.isValid() ? cell.center() : QPoint(0, 0)));
    }
    event->accept();
}

void GridControl::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        copySelection();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Menu
        || (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) {
        QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(), QPoint());
        contextMenuEvent(&menuEvent);
        return;
    }
    QTableView::keyPressEvent(event);
}

} // namespace tallimar::ui

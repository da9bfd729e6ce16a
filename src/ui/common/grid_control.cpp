// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/grid_control.h"

#include "ui/common/context_menu.h"

#include "core/common/atomic_file.h"
#include "core/common/csv.h"
#include "core/common/xlsx_file.h"
#include "ui/common/full_screen.h"
#include "ui/common/message_box.h"
#include "ui/common/modal_forms.h"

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
#include <QMimeData>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QStyle>

#include <algorithm>
#include <array>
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

// A cell as the grid shows it, for the clipboard: its blanks kept, on one
// line and without a tab, so that it stays one cell of the pasted table.
QString pastedCell(const std::string &text)
{
    std::string cell = text;
    std::replace_if(
        cell.begin(), cell.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
    return QString::fromStdString(formulaGuarded(cell));
}

// The plain text and the HTML table of a copy, for the clipboard.
void copyToClipboard(const QString &text, const std::string &html)
{
    auto *data = new QMimeData;
    data->setText(text);
    data->setHtml(QString::fromStdString(html));
    QGuiApplication::clipboard()->setMimeData(data);
}

// The words of a heading, between which it wraps.
QStringList headingWords(const std::string &heading)
{
    return QString::fromStdString(heading).simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The pixels of a text as the sum of its characters' advances, from a table
// of one font: exact enough to find the few texts of a column that may be
// its widest, which are then measured whole. A character outside ASCII
// counts as the font's widest.
class WidthEstimate
{
public:
    explicit WidthEstimate(const QFontMetrics &metrics)
        : wide_(metrics.maxWidth())
    {
        for (int c = 32; c < 127; ++c)
            advance_[static_cast<size_t>(c)] = metrics.horizontalAdvance(QChar(c));
    }
    int operator()(const std::string &text) const
    {
        int width = 0;
        for (const char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 128)
                width += advance_[byte];
            else if ((byte & 0xC0) != 0x80)
                width += wide_;
        }
        return width;
    }

private:
    std::array<int, 128> advance_ {};
    int wide_;
};

// The texts of a column measured whole: those within a tenth of the widest
// estimate, at most this many.
constexpr size_t MaxCandidates = 16;

QString chooseTableFileInDialog(
    QWidget *parent, const QString &title, const QString &filter, const QString &suffix)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    QFileDialog dialog(formOwner(parent), title, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without an ending gets the suffix, and the dialog asks
    // before it replaces a file of that name.
    dialog.setDefaultSuffix(suffix);
    dialog.selectFile(QStringLiteral("table.") + suffix);
    if (runForm(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

QString chooseCsvFileInDialog(QWidget *parent)
{
    return chooseTableFileInDialog(parent, QStringLiteral("Save Table as CSV"),
        QStringLiteral("CSV files (*.csv);;All files (*)"), QStringLiteral("csv"));
}

QString chooseXlsxFileInDialog(QWidget *parent)
{
    return chooseTableFileInDialog(parent, QStringLiteral("Save Table as Spreadsheet"),
        QStringLiteral("Spreadsheets (*.xlsx);;All files (*)"), QStringLiteral("xlsx"));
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
        case Qt::ToolTipRole:
            // An elided text shows whole as the cell's tooltip.
            if (isCut && isCut(index))
                return QString::fromStdString(cells_.text(index.row() + 1, index.column()));
            return {};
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

    // Whether a cell's text is wider than its column shows.
    std::function<bool(const QModelIndex &)> isCut;

private:
    const GridModel &cells_;
};

GridControl::GridControl(QWidget *parent)
    : QTableView(parent)
    , model_(new GridTableModel(cells_, this))
    , fixed_(new QTableView(this))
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
            placeFixedColumns();
        });
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    // Tab leaves the grid for the screen's next control; arrows move between cells.
    setTabKeyNavigation(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setBackgroundColour(this, colour::White);
    model_->isCut = [this](const QModelIndex &index) {
        const QString text
            = QString::fromStdString(cells_.text(index.row() + 1, index.column())).trimmed();
        return !text.isEmpty()
            && QFontMetrics(font()).horizontalAdvance(text) + textMargin()
            > columnWidth(index.column());
    };

    // The fixed columns stand in a view of their own over the left of this
    // one, which shares its cells, selection and vertical scrolling.
    fixed_->setObjectName(QStringLiteral("FixedColumns"));
    fixed_->setModel(model_);
    fixed_->setSelectionModel(selectionModel());
    fixed_->setFocusPolicy(Qt::NoFocus);
    fixed_->setFrameShape(QFrame::NoFrame);
    fixed_->verticalHeader()->hide();
    fixed_->horizontalHeader()->setDefaultAlignment(horizontalHeader()->defaultAlignment());
    fixed_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    fixed_->horizontalHeader()->setHighlightSections(false);
    fixed_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fixed_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fixed_->setSelectionMode(selectionMode());
    fixed_->setWordWrap(false);
    fixed_->setTextElideMode(textElideMode());
    // Its context menu is the grid's.
    fixed_->setContextMenuPolicy(Qt::NoContextMenu);
    fixed_->viewport()->setContextMenuPolicy(Qt::NoContextMenu);
    setBackgroundColour(fixed_, colour::White);
    viewport()->stackUnder(fixed_);
    connect(fixed_->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
        &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, fixed_->verticalScrollBar(),
        &QAbstractSlider::setValue);
    // A fixed column the user widens is widened here, where its width is kept.
    connect(fixed_->horizontalHeader(), &QHeaderView::sectionResized, this,
        [this](int col, int, int width) {
            if (!fitting_ && col < cells_.fixedColumns() && columnWidth(col) != width)
                horizontalHeader()->resizeSection(col, width);
        });
    fixed_->hide();
    followFont();

    copyTableAction_ = new QAction(QStringLiteral("Copy Table"), this);
    saveCsvAction_ = new QAction(QStringLiteral("Save Table as CSV..."), this);
    saveXlsxAction_ = new QAction(QStringLiteral("Save Table as Spreadsheet (.xlsx)..."), this);
    connect(copyTableAction_, &QAction::triggered, this, [this] { copyTable(); });
    connect(saveCsvAction_, &QAction::triggered, this, [this] { saveTableAsCsv(); });
    connect(saveXlsxAction_, &QAction::triggered, this, [this] { saveTableAsXlsx(); });
    chooseCsvFile = chooseCsvFileInDialog;
    chooseXlsxFile = chooseXlsxFileInDialog;
    notice = [](const QString &text, QWidget *parent) {
        AMsgbox box(text, parent);
        runForm(box);
    };
}

GridControl::~GridControl()
{
    // Hiding lays out the headers, which read the cells: hide while they
    // are still there.
    hide();
}

void GridControl::setCells(GridModel cells)
{
    cells_ = std::move(cells);
    // A new layout starts from its own widths.
    userWidths_.clear();
    refresh();
}

void GridControl::setTableName(const QString &name)
{
    setAccessibleName(name);
    // The fixed columns repeat the grid's first columns over them.
    fixed_->setAccessibleName(name);
    describe();
}

void GridControl::describe()
{
    // The rows below the heading row, up to the last that holds text.
    const int rows = std::max(cells_.lastRowWithText(), 0);
    const QString description
        = QStringLiteral("%1 %2, %3 %4")
              .arg(rows)
              .arg(rows == 1 ? QStringLiteral("row") : QStringLiteral("rows"))
              .arg(cells_.cols())
              .arg(cells_.cols() == 1 ? QStringLiteral("column") : QStringLiteral("columns"));
    if (description != accessibleDescription()) {
        setAccessibleDescription(description);
        fixed_->setAccessibleDescription(description);
    }
}

void GridControl::refresh()
{
    model_->reset();
    describe();
    measureColumns();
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
        const QString text = QString::fromStdString(cells_.text(row, col));
        const int need = QFontMetrics(font()).horizontalAdvance(text) + textMargin();
        if (static_cast<size_t>(col) < columnTexts_.size()
            && need > columnTexts_[static_cast<size_t>(col)].widest) {
            ColumnTexts &texts = columnTexts_[static_cast<size_t>(col)];
            texts.candidates << text;
            texts.widest = need;
            fitColumns();
        }
        describe();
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

void GridControl::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        followFont();
        measureCandidates();
        fitColumns();
    }
}

void GridControl::followFont()
{
    // The headers would keep the desktop's own font for headers, which does
    // not grow with the screen.
    horizontalHeader()->setFont(font());
    fixed_->setFont(font());
    fixed_->horizontalHeader()->setFont(font());
}

int GridControl::textMargin() const
{
    // The cell's text margins on both sides and the grid line.
    return 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 2;
}

void GridControl::measureColumns()
{
    const WidthEstimate estimate { QFontMetrics(font()) };
    columnTexts_.assign(static_cast<size_t>(std::max(0, cells_.cols())), ColumnTexts {});
    std::vector<std::pair<int, int>> widths; // estimate, row
    for (int c = 0; c < cells_.cols(); ++c) {
        ColumnTexts &texts = columnTexts_[static_cast<size_t>(c)];
        // The heading wraps between its words.
        texts.candidates = headingWords(cells_.text(0, c));
        widths.clear();
        int widest = 0;
        for (int r = 1; r < cells_.rows(); ++r) {
            const std::string &text = cells_.text(r, c);
            if (text.empty())
                continue;
            widths.emplace_back(estimate(text), r);
            widest = std::max(widest, widths.back().first);
        }
        const int least = widest - widest / 10;
        std::erase_if(widths, [least](const auto &w) { return w.first < least; });
        if (widths.size() > MaxCandidates) {
            std::nth_element(widths.begin(), widths.begin() + MaxCandidates, widths.end(),
                [](const auto &a, const auto &b) { return a.first > b.first; });
            widths.resize(MaxCandidates);
        }
        for (const auto &w : widths)
            texts.candidates << QString::fromStdString(cells_.text(w.second, c));
        texts.widest = 0;
    }
    measureCandidates();
}

void GridControl::measureCandidates()
{
    const QFontMetrics metrics(font());
    const int margin = textMargin();
    for (int c = 0; c < static_cast<int>(columnTexts_.size()); ++c) {
        ColumnTexts &texts = columnTexts_[static_cast<size_t>(c)];
        const int words = static_cast<int>(headingWords(cells_.text(0, c)).size());
        int widest = 0;
        for (int i = 0; i < texts.candidates.size(); ++i)
            // A heading's word takes a little more room than a cell's text.
            widest = std::max(widest,
                metrics.horizontalAdvance(texts.candidates[i]) + margin + (i < words ? 4 : 0));
        texts.widest = widest;
    }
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
    {
        // Each row resized would be repainted from a timer: settleLayout
        // repaints the grid once.
        const QSignalBlocker quietRows(verticalHeader());
        const QSignalBlocker quietFixedRows(fixed_->verticalHeader());
        verticalHeader()->setDefaultSectionSize(metrics.height() + 6);
        fixed_->verticalHeader()->setDefaultSectionSize(metrics.height() + 6);
    }
    const int headingLines = 2;
    horizontalHeader()->setFixedHeight(std::max(
        int(std::lround(cells_.rowHeight0() * scale_)), metrics.height() * headingLines + 8));
    fixed_->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    int total = 0;
    for (int c = 0; c < cells_.cols(); ++c)
        total += cells_.colWidth(c);
    const int available = viewport()->width();
    if (total <= 0 || available <= 0) {
        placeFixedColumns();
        settleLayout();
        return;
    }
    // The twips widths, in proportion to the grid's width, are each column's
    // least width; a column widens to its longest text up to half the
    // grid's width, or takes the width the user gave it.
    const int most = available / 2;
    fitting_ = true;
    // The views would repaint each resized column from a timer of their
    // own, a frame later: settleLayout repaints them all at once.
    const QSignalBlocker quiet(horizontalHeader());
    int used = 0;
    for (int c = 0; c < cells_.cols(); ++c) {
        const int share = c + 1 == cells_.cols()
            ? available - used
            : int(std::floor(double(cells_.colWidth(c)) * available / total));
        used += share;
        const int chosen = userWidth(c);
        const int longest = static_cast<size_t>(c) < columnTexts_.size()
            ? columnTexts_[static_cast<size_t>(c)].widest
            : 0;
        setColumnWidth(c, chosen > 0 ? chosen : std::max(share, std::min(longest, most)));
    }
    fitting_ = false;
    placeFixedColumns();
    settleLayout();
}

void GridControl::settleLayout()
{
    // The views lay out their items, headers and scroll bars from timers
    // of their own, each a frame after the last: done here, the next frame
    // shows the grid whole at once.
    executeDelayedItemsLayout();
    updateGeometries();
    viewport()->update();
    horizontalHeader()->viewport()->update();
    if (fixed_->isVisible()) {
        fixed_->doItemsLayout();
        fixed_->viewport()->update();
        fixed_->horizontalHeader()->viewport()->update();
    }
}

void GridControl::placeFixedColumns()
{
    const int fixedCount = std::min(cells_.fixedColumns(), cells_.cols());
    if (fixedCount <= 0) {
        fixed_->hide();
        return;
    }
    const bool wasFitting = fitting_;
    fitting_ = true;
    const QSignalBlocker quiet(fixed_->horizontalHeader());
    int width = 0;
    for (int c = 0; c < cells_.cols(); ++c) {
        fixed_->setColumnHidden(c, c >= fixedCount);
        if (c < fixedCount) {
            fixed_->setColumnWidth(c, columnWidth(c));
            width += columnWidth(c);
        }
    }
    fitting_ = wasFitting;
    fixed_->setGeometry(frameWidth(), frameWidth(), std::min(width, viewport()->width()),
        viewport()->height() + horizontalHeader()->height());
    fixed_->verticalScrollBar()->setValue(verticalScrollBar()->value());
    fixed_->show();
}

void GridControl::updateGeometries()
{
    QTableView::updateGeometries();
    placeFixedColumns();
}

QModelIndex GridControl::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = QTableView::moveCursor(cursorAction, modifiers);
    // A cell moved to stays out from under the fixed columns.
    if (current.isValid() && current.column() >= cells_.fixedColumns() && fixed_->isVisible()) {
        const int hidden = fixed_->width() - visualRect(current).left();
        if (hidden > 0)
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() - hidden);
    }
    return current;
}

void GridControl::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    const int sideways = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    if (!index.isValid() || !fixed_->isVisible())
        return;
    if (index.column() < cells_.fixedColumns()) {
        // The fixed columns are always in view: only the rows scroll.
        horizontalScrollBar()->setValue(sideways);
        return;
    }
    const int hidden = fixed_->width() - visualRect(index).left();
    if (hidden > 0)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - hidden);
}

QString GridControl::tableText() const
{
    QString text;
    const int last = std::max(0, cells_.lastRowWithText());
    for (int r = 0; r <= last; ++r) {
        for (int c = 0; c < cells_.cols(); ++c) {
            if (c > 0)
                text += QLatin1Char('\t');
            // The headings are one line each, as the headers show them.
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

std::string GridControl::tableHtmlText() const
{
    return tableHtml(table());
}

std::string GridControl::selectedHtmlText() const
{
    const QModelIndexList chosen
        = selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
    QModelIndexList cells = chosen;
    if (cells.isEmpty() && currentIndex().isValid())
        cells << currentIndex();
    if (cells.isEmpty())
        return {};
    int top = cells.front().row(), bottom = top, left = cells.front().column(), right = left;
    for (const QModelIndex &index : cells) {
        top = std::min(top, index.row());
        bottom = std::max(bottom, index.row());
        left = std::min(left, index.column());
        right = std::max(right, index.column());
    }
    ExportTable selected;
    for (int r = top; r <= bottom; ++r) {
        ExportRow row;
        for (int c = left; c <= right; ++c)
            row.push_back(exportShown(cells_.text(r + 1, c)));
        selected.rows.push_back(std::move(row));
    }
    return tableHtml(selected, false);
}

void GridControl::copyTable() const
{
    copyToClipboard(tableText(), tableHtmlText());
}

void GridControl::copySelection() const
{
    const QString text = selectedText();
    if (!text.isNull())
        copyToClipboard(text, selectedHtmlText());
}

bool GridControl::toldFailure(const QString &file, const WriteResult &written)
{
    // The file may be in place all the same, only not made durable.
    const QString what = written.replaced
        ? QStringLiteral("The table was saved as the file\n%1\n%2")
        : QStringLiteral("The table could not be saved as the file\n%1\n%2");
    if (notice)
        notice(
            what.arg(QDir::toNativeSeparators(file), QString::fromStdString(written.reason)), this);
    return written.replaced;
}

bool GridControl::saveTableAsCsv()
{
    const QString file = chooseCsvFile ? chooseCsvFile(this) : QString();
    if (file.isEmpty())
        return false;
    const WriteResult written
        = writeFileAtomically(QFile::encodeName(file).toStdString(), csvText());
    return written ? true : toldFailure(file, written);
}

bool GridControl::saveTableAsXlsx()
{
    const QString file = chooseXlsxFile ? chooseXlsxFile(this) : QString();
    if (file.isEmpty())
        return false;
    const WriteResult written = writeXlsxFile(QFile::encodeName(file).toStdString(), table(),
        currencySymbol ? currencySymbol() : gridCurrency(cells_));
    return written ? true : toldFailure(file, written);
}

ExportTable GridControl::table() const
{
    return exportTable ? exportTable() : gridTable(cells_);
}

std::string GridControl::csvText() const
{
    return tableCsv(table());
}

void GridControl::showMenu(const QPoint &at)
{
    QList<QAction *> actions = leadingActions_;
    if (!actions.isEmpty())
        actions << nullptr; // a separator
    actions << copyTableAction_ << saveCsvAction_ << saveXlsxAction_;
    execContextMenu(this, actions, at);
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

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ledger/statement_import.h"

#include "core/import/csv_statement.h"
#include "core/import/qif_statement.h"
#include "ui/common/accessible_names.h"
#include "ui/common/full_screen.h"
#include "ui/common/message_box.h"
#include "ui/common/modal_forms.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QThread>
#include <QThreadPool>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <unordered_set>

namespace tallimar::ui {

namespace {

// Turns a statement file into a previewed import plan that the user can correct before accepting
// the dialog. readFile loads the bytes and, for CSV or QIF text, builds the mapping form; runWork
// copies the inputs to a worker thread, which parses and plans, and workFinished hands the plan to
// the table model. Ticks, accepted totals and fund links start a new plan, while form changes
// start a new parse. One job runs at a time, and requests made meanwhile are kept in pending_ and
// pendingParse_. updating_ keeps the form's own refreshes from counting as user changes.
constexpr int PreviewColumns = 9; // the grid's, after the tick column
constexpr int VerdictColumn = ImportPreviewModel::VerdictColumn;
// The rows whose cells size the columns: enough to see every kind of line
// of a statement, few enough to size 1,000 lines within a frame.
constexpr int SizingRows = 100;
// No column of the preview or item of a list grows beyond this many
// characters: a long field is shown in full in its tooltip.
constexpr int LongestShown = 40;
// The characters the verdict column is given at least, where the fund
// column can narrow to make room, and the fund column's narrowest.
constexpr int VerdictRoom = 48;
constexpr int NarrowFund = 10;
// The characters a list of the mapping form is wide enough for.
constexpr int MinimumListLength = 10;
// The rows read for the guess of the fund column.
constexpr std::size_t GuessRows = 200;

QString fromUtf8(const std::string &text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// "1 line", "3 lines".
QString counted(std::size_t count, const char *thing)
{
    return QString::number(count) + QLatin1Char(' ') + QLatin1String(thing)
        + (count == 1 ? QString() : QStringLiteral("s"));
}

// The ellipsis counts towards the limit: a text of 40 characters stays whole, one of 41 becomes
// its first 39 and the ellipsis.
QString shortened(const QString &text)
{
    return text.size() <= LongestShown ? text : text.left(LongestShown - 1) + QChar(0x2026);
}

// Indexed by the numeric value of CsvField, not by the order on the form, so a new field needs its
// label at its own number. The ampersands mark the keyboard mnemonics.
const char *const FieldLabels[CsvColumnCount] = { "&Date", "&Fund", "Ac&tion", "S&hares", "P&rice",
    "Co&mmission", "Amo&unt", "Refere&nce", "S&ymbol" };
// The order of the column boxes in the form: the fund's and the symbol's
// together.
constexpr std::array<CsvField, CsvColumnCount> FormFields { CsvField::Date, CsvField::Fund,
    CsvField::Symbol, CsvField::Action, CsvField::Shares, CsvField::Price, CsvField::Commission,
    CsvField::Amount, CsvField::Id };
// Nine boxes over five rows fill two label-and-box pairs side by side: five boxes on the left,
// four on the right.
constexpr int FormRows = 5;

// The position of a delimiter here is its index in the delimiter list of the form, and the same
// holds for Orders and the date order list. Reordering one side without the other would make the
// form read files by the wrong choice.
constexpr std::array<char, 4> Delimiters { ',', ';', '\t', '|' };
constexpr std::array<DateOrder, 3> Orders { DateOrder::MonthDayYear, DateOrder::DayMonthYear,
    DateOrder::YearMonthDay };
// What an action word can become, after "(not imported)".
constexpr std::array<ActionChoice, 9> Choices { TransactionCode::Bought, TransactionCode::Sold,
    TransactionCode::CashDividend, TransactionCode::DividendShares, TransactionCode::FeeCash,
    TransactionCode::UnitFee, ActionChoice::of(ActionKind::TransferIn),
    ActionChoice::of(ActionKind::TransferOut), ActionChoice::of(ActionKind::Split) };

// Transfers and splits have fixed texts. A plain code is shown as its letter and name; the record
// is built just to ask transactionNameOf for that name.
QString choiceText(ActionChoice choice)
{
    switch (choice.kind) {
    case ActionKind::TransferIn:
        return QStringLiteral("Transfer in");
    case ActionKind::TransferOut:
        return QStringLiteral("Transfer out");
    case ActionKind::Split:
        return QStringLiteral("Split");
    case ActionKind::Code:
        break;
    }
    LedgerRecord record;
    record.code = choice.code;
    return QString(QChar(letterOf(choice.code))) + QStringLiteral(" = ")
        + fromUtf8(transactionNameOf(record)).trimmed();
}

// Item 0 is "(not imported)" and item N stands for Choices[N - 1], which mappingFromForm relies on
// when it reads the box back. An empty optional equals none of the choices and so leaves item 0
// selected.
QComboBox *choiceChooser(std::optional<ActionChoice> chosen, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->addItem(QStringLiteral("(not imported)"));
    for (const ActionChoice each : Choices) {
        box->addItem(choiceText(each));
        if (chosen == each)
            box->setCurrentIndex(box->count() - 1);
    }
    return box;
}

// The columns a commission box names: "7: Commission", "8+9", "(none)".
std::vector<int> columnsNamed(const QString &text)
{
    std::vector<int> columns;
    for (const QString &part : text.split(QLatin1Char('+'))) {
        // Reads the leading digits of each part: "7: Commission" gives 7 and "8+9" gives 8 and 9.
        // "(none)" starts with no digit, so the empty text converts to 0 and is dropped, leaving
        // an empty list for no column.
        const QString trimmed = part.trimmed();
        qsizetype digits = 0;
        while (digits < trimmed.size() && trimmed[digits].isDigit())
            ++digits;
        const int column = trimmed.left(digits).toInt();
        if (column > 0)
            columns.push_back(column);
    }
    return columns;
}

// The text from the start of a line (1-based) on.
std::string_view fromLine(std::string_view text, int line)
{
    std::size_t at = 0;
    for (int i = 1; i < line && at != std::string_view::npos; ++i) {
        at = text.find('\n', at);
        if (at != std::string_view::npos)
            ++at;
    }
    return at == std::string_view::npos ? std::string_view() : text.substr(at);
}

// Of the columns the guess left free, the one whose values name the most
// of the ledger's funds, when it names more of them than the guessed fund
// column: a broker's file often has the security's name beside its symbol,
// and the ledger keeps the names.
int fundColumnMatchingLedger(
    std::string_view text, const ImportMapping &mapping, const Ledger &ledger)
{
    const int guessed = mapping.column(CsvField::Fund);
    // Without funds there is nothing to match, so the file need not be read.
    if (ledger.fundCount() == 0)
        return guessed;
    std::unordered_set<std::string> funds;
    // Both sides go through fundKey, so a name in the file is compared with a ledger name in the
    // same form.
    for (const std::string &name : ledger.fundNames())
        funds.insert(fundKey(name));
    std::vector<int> matches;
    // The row limit counts the skipped lines too, so they are added to it; otherwise a long
    // preamble would use up the sample.
    const CsvRows rows = readCsvRows(
        text, mapping.delimiter, {}, static_cast<std::size_t>(mapping.skipLines) + GuessRows);
    for (const CsvRow &row : rows.rows) {
        if (row.line <= mapping.skipLines)
            continue;
        // Rows may differ in length, so the counters grow to the longest row met and the new ones
        // start at 0. matches[0] belongs to column 1.
        matches.resize(std::max(matches.size(), row.fields.size()), 0);
        for (std::size_t i = 0; i < row.fields.size(); ++i)
            matches[i] += funds.count(fundKey(cleanFundName(row.fields[i]))) > 0 ? 1 : 0;
    }
    int best = guessed;
    // Column 0 means that no fund column was guessed; it counts as no matches, so one matching
    // name in a free column is enough to win.
    const auto matchesOf = [&](int column) {
        return column > 0 ? matches[static_cast<std::size_t>(column - 1)] : 0;
    };
    for (int column = 1; column <= static_cast<int>(matches.size()); ++column) {
        // A column the mapping already uses for another field is passed over, except the guessed
        // fund column itself.
        const bool free = column == guessed
            || std::find(mapping.columns.begin(), mapping.columns.end(), column)
                == mapping.columns.end();
        // The comparison is strict, so a tie keeps the guessed column, or the leftmost of several
        // equal ones. With 12 matches in the guessed column 2 and 12 in column 5, column 2 stays.
        if (free && matchesOf(column) > matchesOf(best))
            best = column;
    }
    return best;
}

// A first mapping guessed from the header line that stands at the given
// line, the lines above it skipped.
ImportMapping guessFromHeaderLine(std::string_view text, int headerLine)
{
    ImportMapping mapping = guessCsvMapping(fromLine(text, headerLine));
    mapping.skipLines += headerLine - 1;
    return mapping;
}

QColor mixed(const QColor &a, const QColor &b, double towardsB)
{
    const auto mix = [towardsB](double x, double y) {
        return static_cast<int>(std::lround(x + (y - x) * towardsB));
    };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
}

// A colour is dark when it stands out less against black than against white.
bool isDark(const QColor &colour)
{
    return contrastRatio(colour, Qt::black) < contrastRatio(colour, Qt::white);
}

// Moves the wanted colour towards the text colour in steps of a twentieth and takes the first one
// that reaches the needed contrast on both backgrounds, so it stays as near to the wanted colour
// as the backgrounds allow. If no step does, the text colour itself is returned.
QColor readableOnBoth(
    const QColor &wanted, const QColor &text, const QColor &one, const QColor &two)
{
    constexpr double Needed = 4.5;
    for (int step = 0; step <= 20; ++step) {
        const QColor colour = mixed(wanted, text, step / 20.0);
        if (contrastRatio(colour, one) >= Needed && contrastRatio(colour, two) >= Needed)
            return colour;
    }
    return text;
}

// A starting colour only: callers pass it through readableOn or readableOnBoth, which adjust it to
// the actual background.
QColor refusedWanted(const QColor &background)
{
    return isDark(background) ? QColor(255, 128, 128) : QColor(176, 0, 0);
}

// The "Fund" cell's editor: a list of the statement's own name and the
// ledger's funds.
class FundListDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The list comes from the model through FundChoicesRole, and its item positions are the choice
    // numbers linkFund expects. The sizing policy keeps a long fund name from setting the width of
    // the editor.
    QWidget *createEditor(
        QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        auto *box = new QComboBox(parent);
        box->addItems(index.data(ImportPreviewModel::FundChoicesRole).toStringList());
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        nameWidget(box, QStringLiteral("Fund"));
        return box;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *box = static_cast<QComboBox *>(editor);
        // A text that is not in the list falls back to item 0, the statement's own name. The
        // starting index is remembered on the editor so that setModelData can tell whether the
        // user chose something else.
        const int at = box->findText(index.data(Qt::EditRole).toString());
        box->setCurrentIndex(std::max(at, 0));
        box->setProperty("chosen", box->currentIndex());
    }
    void setModelData(
        QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        const auto *box = static_cast<QComboBox *>(editor);
        // Closing the editor without a new choice writes nothing. Writing would replace the link
        // and start another plan for no change. The index is passed, not the text, because setData
        // reads it as a choice number.
        if (box->currentIndex() != box->property("chosen").toInt())
            model->setData(index, box->currentIndex(), Qt::EditRole);
    }
};

// Everything the worker needs, held by value or through shared pointers to constant data, so the
// job depends on no member of the dialog. Sharing the bytes and the statement spares copying them
// for each job.
struct WorkInput
{
    std::shared_ptr<const std::string> bytes;
    std::string path;
    // Empty for a file that is neither CSV nor QIF, which is then read without a mapping from the
    // form.
    std::optional<ImportMapping> mapping;
    Ledger ledger;
    ImportMemory memory;
    ImportChoices choices;
    std::shared_ptr<const Statement> statement; // when only planned again
    QString error; // of a file that could not be read
    bool parse = false;
};

// The work of the worker thread: no widget is touched here.
ImportWorkResult work(const WorkInput &input)
{
    // Starts from the statement and error passed in, so a job that just plans again hands both
    // back unchanged. A parse of bytes that were read replaces them; without bytes the read error
    // stays.
    ImportWorkResult result;
    result.parsed = input.parse;
    result.statement = input.statement;
    result.error = input.error;
    if (input.parse && input.bytes) {
        const StatementRead read = parseStatement(*input.bytes, input.path, input.mapping);
        result.statement.reset();
        result.error.clear();
        if (!read.ok())
            result.error = fromUtf8(read.error.text());
        else if (!holdsInvestmentTransaction(*read.statement))
            result.error = fromUtf8(
                StatementError { input.path, 0, "holds no investment transaction" }.text());
        // A statement that was read is kept and planned even when it holds no investment
        // transaction; the error set above then goes along with the plan.
        if (read.ok())
            result.statement = std::make_shared<const Statement>(*read.statement);
    }
    if (result.statement)
        result.plan = planImport(input.ledger, input.memory, *result.statement, input.choices);
    else
        result.plan = ImportPlan { {}, input.ledger };
    // Without a statement the plan has no lines and carries the ledger unchanged, so the model can
    // take it like any other plan.
    return result;
}

// The one thread that reads statements: the readers (libofx above all)
// are not made to run twice at once, and a dialog closed while its file is
// read leaves the reading to finish there before the next one starts.
QThreadPool *workerPool()
{
    // Static, so the pool outlives each dialog and jobs of successive dialogs queue on the same
    // thread.
    static QThreadPool pool;
    pool.setMaxThreadCount(1);
    return &pool;
}

} // namespace

// Checks against both row colours of the table, since alternating rows are switched on and a
// colour may land on either.
QColor readableOn(const QColor &wanted, const QPalette &palette)
{
    return readableOnBoth(wanted, palette.color(QPalette::Text), palette.color(QPalette::Base),
        palette.color(QPalette::AlternateBase));
}

ImportPreviewModel::ImportPreviewModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void ImportPreviewModel::setPlan(
    ImportPlan plan, const std::string &currencySymbol, bool sameStatement)
{
    // The line count is compared as well, because the ticks are stored by line number; after a
    // change in the count they could belong to other lines.
    sameStatement = sameStatement && plan.lines.size() == plan_.lines.size();
    std::size_t hidden = 0;
    std::vector<std::size_t> rows = shownLines(plan, hidden);
    GridModel grid = importPreviewGrid(plan, currencySymbol);
    // When the same rows remain, dataChanged is enough and the view keeps its cursor and scroll
    // position, which a model reset would lose. This has to be decided while rows_ and grid_ still
    // hold the old contents.
    const bool sameRows = sameStatement && rows == rows_ && grid.rows() == grid_.rows();
    if (!sameRows)
        beginResetModel();
    plan_ = std::move(plan);
    rows_ = std::move(rows);
    grid_ = std::move(grid);
    // A new statement starts with each line ticked and no total accepted. The fund links are left
    // alone, since they name securities and not line numbers.
    if (!sameStatement) {
        const std::size_t lines = plan_.lines.size();
        choices_.leftOut.assign(lines, false);
        choices_.acceptedTotals.assign(lines, false);
    }
    if (!sameRows)
        endResetModel();
    else if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// Table rows cover just the listed lines of the plan, so a row number must be translated before it
// indexes plan_.lines or the choices. -1 stands for a row with no line, such as those of the
// holdings check.
int ImportPreviewModel::lineOfRow(int row) const
{
    return row >= 0 && static_cast<std::size_t>(row) < rows_.size()
        ? static_cast<int>(rows_[static_cast<std::size_t>(row)])
        : -1;
}

const ImportLine *ImportPreviewModel::lineAt(int row) const
{
    const int line = lineOfRow(row);
    return line >= 0 && static_cast<std::size_t>(line) < plan_.lines.size()
        ? &plan_.lines[static_cast<std::size_t>(line)]
        : nullptr;
}

bool ImportPreviewModel::toggle(int row, int column)
{
    const ImportLine *line = lineAt(row);
    if (!line)
        return false;
    const auto at = static_cast<std::size_t>(lineOfRow(row));
    // A line that offers both choices is decided by the column: the accept column flips the
    // accepted total, other columns flip the tick. A line that offers just the accepted total
    // takes it from whichever column is current, so the space key works anywhere on the row.
    if (line->acceptable() && (column == AcceptColumn || !line->tickable())) {
        choices_.acceptedTotals[at] = !choices_.acceptedTotals[at];
        emit dataChanged(index(row, AcceptColumn), index(row, AcceptColumn));
    } else if (line->tickable()) {
        // A correction left out keeps the old record.
        choices_.leftOut[at] = !choices_.leftOut[at];
        emit dataChanged(index(row, TickColumn), index(row, TickColumn));
    } else {
        return false;
    }
    // The dialog answers this signal by planning again, so the verdicts and counts follow the tick
    // once the worker is done.
    emit choicesChanged();
    return true;
}

void ImportPreviewModel::setColours(const QColor &greyed, const QColor &refused)
{
    greyed_ = greyed;
    refused_ = refused;
    if (rowCount() > 0)
        emit dataChanged(
            index(0, 0), index(rowCount() - 1, columnCount() - 1), { Qt::ForegroundRole });
}

QString ImportPreviewModel::longestVerdict() const
{
    const std::string *longest = nullptr;
    // Row 0 of the grid holds the headings, so the search starts at row 1. The result is an empty
    // text when there are no rows.
    for (int row = 1; row < grid_.rows(); ++row)
        if (!longest || grid_.text(row, PreviewColumns - 1).size() > longest->size())
            longest = &grid_.text(row, PreviewColumns - 1);
    return longest ? fromUtf8(*longest) : QString();
}

int ImportPreviewModel::rowCount(const QModelIndex &parent) const
{
    // The heading row is not counted. The grid can be longer than the list of lines, because the
    // rows of the holdings check follow them.
    return parent.isValid() ? 0 : std::max(grid_.rows() - 1, static_cast<int>(rows_.size()));
}

int ImportPreviewModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : FirstGridColumn + PreviewColumns;
}

QVariant ImportPreviewModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const ImportLine *line = lineAt(index.row());
    // The columns before FirstGridColumn hold check boxes and no text, so they answer just the
    // check state, and nothing for a row without a line.
    if (index.column() < FirstGridColumn)
        return line && role == Qt::CheckStateRole ? tickData(*line, index.row(), index.column())
                                                  : QVariant();
    if (line && index.column() == FundColumn && role == FundChoicesRole)
        return fundChoices(*line);
    return cellData(index.row(), index.column() - FirstGridColumn, role);
}

QVariant ImportPreviewModel::tickData(const ImportLine &line, int row, int column) const
{
    const auto at = static_cast<std::size_t>(lineOfRow(row));
    const auto state = [](bool on) { return on ? Qt::Checked : Qt::Unchecked; };
    // An invalid value leaves the cell without a box, which shows that the line offers no such
    // choice; an unchecked box would look like one.
    if (column == AcceptColumn)
        return line.acceptable() ? QVariant(state(choices_.acceptedTotals[at])) : QVariant();
    if (!line.tickable())
        return {};
    // The stored flag says left out while the box says add, so it is inverted: leftOut false shows
    // a checked box.
    return state(!choices_.leftOut[at]);
}

QVariant ImportPreviewModel::cellData(int row, int col, int role) const
{
    // Grid row 0 holds the headings, so table row 0 reads grid row 1.
    const int gridRow = row + 1;
    if (gridRow >= grid_.rows())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return fromUtf8(grid_.text(gridRow, col));
    case Qt::ToolTipRole:
        return col == PreviewColumns - 1 || col == 2 ? fromUtf8(grid_.text(gridRow, col))
                                                     : QVariant();
    case Qt::TextAlignmentRole: {
        const CellAlignment a = grid_.colAlignment(col);
        const Qt::Alignment h = a == CellAlignment::Right ? Qt::AlignRight
            : a == CellAlignment::Centre                  ? Qt::AlignHCenter
                                                          : Qt::AlignLeft;
        return QVariant::fromValue(h | Qt::AlignVCenter);
    }
    case Qt::ForegroundRole: {
        const QColor colour = foregroundOf(row, col);
        return colour.isValid() ? QVariant(colour) : QVariant();
    }
    default:
        return {};
    }
}

QColor ImportPreviewModel::foregroundOf(int row, int col) const
{
    const bool verdict = col == PreviewColumns - 1;
    if (const ImportLine *line = lineAt(row)) {
        // The refused colour marks the verdict cell alone; the other cells of a refused line
        // follow the rule for ticked and unticked lines below. An invalid colour leaves the view's
        // own text colour in place.
        if (verdict && line->verdict == ImportVerdict::Refused)
            return refused_;
        return line->ticked() ? QColor() : greyed_;
    }
    // The holdings check's rows come last; a holding that differs is flagged.
    const int fromEnd = rowCount() - row;
    // Counting from the end finds the holding without knowing what rows come before it. With 10
    // rows and 3 holdings, row 7 has fromEnd 3 and reads holding 0, and row 9 has fromEnd 1 and
    // reads holding 2; row 6 has fromEnd 4 and is left alone.
    const std::size_t checks = plan_.holdings.size();
    if (fromEnd >= 1 && static_cast<std::size_t>(fromEnd) <= checks
        && plan_.holdings[checks - static_cast<std::size_t>(fromEnd)].differs)
        return refused_;
    return QColor();
}

QStringList ImportPreviewModel::fundChoices(const ImportLine &line) const
{
    // The statement's own name comes first, so ledger fund N stands at position N, the number
    // linkFund takes.
    QStringList names { QStringLiteral("As in the statement: ")
        + fromUtf8(cleanFundName(line.source.fund)) };
    for (const std::string &fund : ledgerFunds_)
        names << fromUtf8(fund);
    return names;
}

// Choice 0 drops the user's link of the line's security; choice N joins it
// to the ledger's fund N.
void ImportPreviewModel::linkFund(const ImportLine &line, int choice)
{
    const std::string name = cleanFundName(line.source.fund);
    const auto same = [&](const SecurityLink &link) {
        // Security ids decide when both sides have one. If either is missing, the names are
        // compared by key instead, so a link made without an id is still found.
        return line.source.securityId.empty() || link.securityId.empty()
            ? fundKey(link.statementName) == fundKey(name)
            : link.securityId == line.source.securityId;
    };
    // The old link is removed before a new one is added, so a security has at most one link after
    // the call. Choice 0 stops there, and a number beyond the fund list is treated the same way.
    std::erase_if(choices_.links, same);
    if (choice > 0 && static_cast<std::size_t>(choice) <= ledgerFunds_.size())
        choices_.links.push_back(SecurityLink {
            line.source.securityId, name, ledgerFunds_[static_cast<std::size_t>(choice - 1)] });
    emit choicesChanged();
}

QVariant ImportPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section == TickColumn)
        return QStringLiteral("Add");
    if (section == AcceptColumn)
        return role == Qt::ToolTipRole
            ? QStringLiteral("Accept the worked total of a line whose statement total differs")
            : QStringLiteral("Accept");
    if (section == FundColumn && role == Qt::ToolTipRole)
        return QStringLiteral("Double-click or F2 to join the statement's security to a fund");
    const int col = section - FirstGridColumn;
    return role == Qt::DisplayRole && grid_.cols() > col ? fromUtf8(grid_.text(0, col))
                                                         : QVariant();
}

Qt::ItemFlags ImportPreviewModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const ImportLine *line = index.isValid() ? lineAt(index.row()) : nullptr;
    if (!line)
        return flags;
    // The same conditions as in tickData, so a cell can be checked exactly where it shows a box.
    // setData asks this method before it accepts a tick.
    if ((index.column() == TickColumn && line->tickable())
        || (index.column() == AcceptColumn && line->acceptable()))
        flags |= Qt::ItemIsUserCheckable;
    // Joining a fund needs a line with a code and at least one ledger fund to offer.
    if (index.column() == FundColumn && line->source.code && !ledgerFunds_.empty())
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool ImportPreviewModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const ImportLine *line = index.isValid() ? lineAt(index.row()) : nullptr;
    if (!line)
        return false;
    if (role == Qt::EditRole && index.column() == FundColumn) {
        linkFund(*line, value.toInt());
        return true;
    }
    if (role != Qt::CheckStateRole || index.column() >= FirstGridColumn
        || !(flags(index) & Qt::ItemIsUserCheckable))
        return false;
    // The view sends the state it wants, while toggle flips the stored one. Comparing first keeps
    // a repeated request for the same state from undoing it.
    if (data(index, Qt::CheckStateRole).toInt() != value.toInt())
        toggle(index.row(), index.column());
    return true;
}

ImportPreviewTable::ImportPreviewTable(QWidget *parent)
    : QTableView(parent)
{
    // Tab leaves the table for the next control instead of stepping through its cells; the arrow
    // keys still move inside it.
    setTabKeyNavigation(false);
}

void ImportPreviewTable::keyPressEvent(QKeyEvent *event)
{
    // Space acts on the whole line from any column, while the base class would need the cursor on
    // a check box. The keypad modifier is ignored, and other modifiers fall through to the base
    // class.
    const bool space = event->key() == Qt::Key_Space || event->key() == Qt::Key_Select;
    auto *preview = qobject_cast<ImportPreviewModel *>(model());
    if (space && preview && currentIndex().isValid()
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        preview->toggle(currentIndex().row(), currentIndex().column());
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

// The order of the steps matters. The status label and the model exist before the file is read,
// the mapping box comes from readFile and is placed above the table, and the buttons and progress
// bar must exist before startWork, because runWork uses them. Reading goes on in the worker after
// the constructor returns.
StatementImport::StatementImport(const Ledger &ledger, const std::string &path,
    std::vector<ImportMapping> profiles, std::filesystem::path profileFile,
    const std::string &currencySymbol, QWidget *parent, ImportMemory memory)
    : QDialog(formOwner(parent))
    , ledger_(ledger)
    , memory_(std::move(memory))
    , path_(path)
    , profiles_(std::move(profiles))
    , profileFile_(std::move(profileFile))
    , currencySymbol_(currencySymbol)
{
    setObjectName(QStringLiteral("StatementImport"));
    setWindowTitle(QStringLiteral("Import Statement - ")
        + fromUtf8(std::filesystem::path(path).filename().string()));
    setModal(true);
    setSizeGripEnabled(true);
    // No form change is acted on until the form is whole.
    updating_ = true;
    setFont(scaledFont(QStringLiteral("MS Sans Serif"), 8.25, false, scaleOf(parent)));

    auto *layout = new QVBoxLayout(this);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("ImportStatus"));
    status_->setWordWrap(true);
    status_->setTextFormat(Qt::PlainText);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long path in a message wraps; it never widens the dialog.
    status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(status_);

    model_ = new ImportPreviewModel(this);
    model_->setLedgerFunds(ledger_.fundNames());
    connect(model_, &ImportPreviewModel::choicesChanged, this, [this] { startWork(false); });
    watcher_ = new QFutureWatcher<ImportWorkResult>(this);
    connect(watcher_, &QFutureWatcherBase::finished, this, [this] { workFinished(); });

    readFile();
    if (mappingBox_)
        layout->addWidget(mappingBox_);
    buildPreview();
    layout->addWidget(preview_, 1);
    buildButtons();
    updateColours();
    updating_ = false;
    fitToScreen(parent);
    showStatus();
    startWork(true);
    preview_->setFocus();
}

// Does not wait for a running job: the job works on its own copies, and its result is dropped with
// the watcher.
StatementImport::~StatementImport() = default;

void StatementImport::readFile()
{
    const StatementBytes read = readStatementBytes(path_);
    if (read.bytes) {
        bytes_ = std::make_shared<const std::string>(*read.bytes);
        // CSV is tested first and QIF just for the rest, so at most one of the two flags is set.
        // Other files get no mapping form and leave the form members unbuilt.
        csv_ = needsMapping(*bytes_);
        qif_ = !csv_ && looksLikeQif(*bytes_);
    } else {
        error_ = fromUtf8(read.error.text());
    }
    if (!csv_ && !qif_)
        return;
    text_ = decodeStatementText(*bytes_).text;
    // The box has to exist before firstMapping, which selects the saved profile in its list, and
    // before showMapping, which fills the controls. updating_ is still set by the constructor, so
    // none of this starts work.
    buildMappingBox();
    mapping_ = firstMapping();
    showMapping(mapping_);
}

// The saved profile of the file's header line, else the guess.
ImportMapping StatementImport::firstMapping()
{
    if (!csv_)
        return ImportMapping();
    const std::optional<ImportMapping> saved = profileForText(profiles_, text_);
    if (saved) {
        const auto at = std::find_if(profiles_.begin(), profiles_.end(),
            [&](const ImportMapping &p) { return p.name == saved->name; });
        // Item 0 of the list is "(none)", so the profile at position 2 of profiles_ is item 3.
        profile_->setCurrentIndex(1 + static_cast<int>(at - profiles_.begin()));
        if (profileName_)
            profileName_->setText(fromUtf8(saved->name));
        return *saved;
    }
    ImportMapping guess = guessCsvMapping(text_);
    // The general guess knows nothing of this ledger, so its fund column is checked against the
    // names the ledger holds. A saved profile is taken as it is.
    guess.setColumn(CsvField::Fund, fundColumnMatchingLedger(text_, guess, ledger_));
    return guess;
}

void StatementImport::buildPreview()
{
    preview_ = new ImportPreviewTable(this);
    preview_->setObjectName(QStringLiteral("ImportPreview"));
    nameWidget(preview_, QStringLiteral("Statement lines"));
    preview_->setAccessibleDescription(
        QStringLiteral("The lines of the statement that can be imported or are refused, "
                       "with what each becomes"));
    preview_->setModel(model_);
    preview_->setItemDelegateForColumn(
        ImportPreviewModel::FundColumn, new FundListDelegate(preview_));
    preview_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
        | QAbstractItemView::EditKeyPressed);
    preview_->setSelectionBehavior(QAbstractItemView::SelectRows);
    preview_->setAlternatingRowColors(true);
    preview_->setWordWrap(true);
    preview_->setTextElideMode(Qt::ElideRight);
    preview_->verticalHeader()->hide();
    // Rows share one height, set by fitRowHeight, so a long statement does not need each of its
    // rows measured.
    preview_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView *header = preview_->horizontalHeader();
    header->setStretchLastSection(true);
    header->setResizeContentsPrecision(SizingRows);
    header->setMinimumSectionSize(preview_->fontMetrics().averageCharWidth() * 3);
    fitRowHeight();
    // A wider or narrower verdict column changes how many lines its text wraps to; other columns
    // do not affect the height directly.
    connect(header, &QHeaderView::sectionResized, this, [this](int section) {
        if (section == VerdictColumn)
            fitRowHeight();
    });
}

void StatementImport::buildButtons()
{
    auto *buttons = new QHBoxLayout;
    progressLabel_ = new QLabel(QStringLiteral("Reading the statement..."), this);
    progressLabel_->setObjectName(QStringLiteral("ImportProgressLabel"));
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("ImportProgress"));
    // The readers do not say how far they are: the bar shows that work goes on.
    progress_->setRange(0, 0);
    progress_->setTextVisible(false);
    progress_->setMaximumWidth(fontMetrics().averageCharWidth() * 30);
    nameWidget(progress_, QStringLiteral("Reading the statement"));
    buttons->addWidget(progressLabel_);
    buttons->addWidget(progress_);
    buttons->addStretch(1);
    import_ = new QPushButton(QStringLiteral("&Import"), this);
    import_->setObjectName(QStringLiteral("ImportButton"));
    import_->setDefault(true);
    // Stays disabled until workFinished has a plan that adds at least one line, so the dialog
    // cannot be accepted while nothing has been worked out.
    import_->setEnabled(false);
    cancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel_->setObjectName(QStringLiteral("CancelButton"));
    buttons->addWidget(import_);
    buttons->addWidget(cancel_);
    qobject_cast<QVBoxLayout *>(layout())->addLayout(buttons);
    connect(import_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

// Nine tenths of the window it is opened over, within the screen.
void StatementImport::fitToScreen(const QWidget *parent)
{
    const QWidget *over = parent ? parent->window() : nullptr;
    const QSize room = over ? over->size() : QSize(1000, 700);
    const QScreen *screen
        = over && over->screen() ? over->screen() : QGuiApplication::primaryScreen();
    // A window of 1000 by 700 gives 900 by 630, and one of 600 by 400 is raised to 640 by 420. The
    // screen then caps the size, and the last step still leaves room for the controls at their
    // minimum.
    QSize size(std::max(640, room.width() * 9 / 10), std::max(420, room.height() * 9 / 10));
    if (screen)
        size = size.boundedTo(screen->availableGeometry().size());
    resize(size.expandedTo(minimumSizeHint()));
}

void StatementImport::createMappingChoices()
{
    profile_ = new QComboBox(mappingBox_);
    profile_->setObjectName(QStringLiteral("Profile"));
    profile_->addItem(QStringLiteral("(none)"));
    for (const ImportMapping &profile : profiles_)
        profile_->addItem(shortened(fromUtf8(profile.name)));
    delimiter_ = new QComboBox(mappingBox_);
    delimiter_->setObjectName(QStringLiteral("Delimiter"));
    // These items stand in the order of Delimiters, and those of the date list in the order of
    // Orders, because the index is what gets translated.
    delimiter_->addItems({ QStringLiteral("Comma"), QStringLiteral("Semicolon"),
        QStringLiteral("Tab"), QStringLiteral("Pipe |") });
    decimal_ = new QComboBox(mappingBox_);
    decimal_->setObjectName(QStringLiteral("DecimalMark"));
    decimal_->addItems({ QStringLiteral("Point 1234.50"), QStringLiteral("Comma 1234,50") });
    dateOrder_ = new QComboBox(mappingBox_);
    dateOrder_->setObjectName(QStringLiteral("DateOrder"));
    dateOrder_->addItems({ QStringLiteral("Month Day Year"), QStringLiteral("Day Month Year"),
        QStringLiteral("Year Month Day") });
    skip_ = new QSpinBox(mappingBox_);
    skip_->setObjectName(QStringLiteral("SkipLines"));
    skip_->setRange(0, 1000);
    // The lists are as wide as their usual texts, whatever a file holds.
    for (QComboBox *box : { profile_, delimiter_, decimal_, dateOrder_ }) {
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(MinimumListLength);
    }
}

void StatementImport::buildMappingBox()
{
    mappingBox_ = new QGroupBox(
        csv_ ? QStringLiteral("How the file is read") : QStringLiteral("How the QIF file is read"),
        this);
    mappingBox_->setObjectName(QStringLiteral("MappingBox"));
    auto *grid = new QGridLayout(mappingBox_);
    grid->setVerticalSpacing(3);
    // Each logical column takes two grid columns, the label and its field: col 1 means grid
    // columns 2 and 3. The label also names the field through nameByCaption.
    const auto labelled = [this, grid](const QString &text, QWidget *field, int row, int col) {
        auto *label = new QLabel(text, mappingBox_);
        nameByCaption(field, label);
        grid->addWidget(label, row, col * 2, Qt::AlignRight);
        grid->addWidget(field, row, col * 2 + 1);
    };

    createMappingChoices();

    int row = 0;
    if (csv_) {
        labelled(QStringLiteral("Saved &profile:"), profile_, row, 0);
        profileName_ = new QLineEdit(mappingBox_);
        profileName_->setObjectName(QStringLiteral("ProfileName"));
        profileName_->setPlaceholderText(QStringLiteral("a name for this broker"));
        labelled(QStringLiteral("Save as:"), profileName_, row, 1);
        saveProfile_ = new QPushButton(QStringLiteral("Sa&ve Profile"), mappingBox_);
        saveProfile_->setObjectName(QStringLiteral("SaveProfile"));
        grid->addWidget(saveProfile_, row, 4, Qt::AlignLeft);
        connect(saveProfile_, &QPushButton::clicked, this, [this] { saveProfile(); });
        ++row;
        labelled(QStringLiteral("D&elimiter:"), delimiter_, row, 0);
        labelled(QStringLiteral("Header &lines to skip:"), skip_, row, 1);
        ++row;
    } else {
        // A QIF file has no use for these controls, but they are built all the same, since
        // showMapping and mappingFromForm read and set them for both kinds of file.
        profile_->hide();
        delimiter_->hide();
        skip_->hide();
    }
    labelled(QStringLiteral("Decimal mar&k:"), decimal_, row, 0);
    labelled(QStringLiteral("Date &order:"), dateOrder_, row, 1);
    ++row;
    if (csv_) {
        addColumnBoxes(row);
        row += FormRows;
    }
    actions_ = new QTableWidget(0, 2, mappingBox_);
    actions_->setObjectName(QStringLiteral("ActionWords"));
    nameWidget(actions_, QStringLiteral("Action words"));
    actions_->setAccessibleDescription(
        QStringLiteral("The action words of the file and the code each is imported as"));
    actions_->setTabKeyNavigation(false);
    actions_->setHorizontalHeaderLabels({ QStringLiteral("Action word"), QStringLiteral("Code") });
    actions_->horizontalHeader()->setStretchLastSection(true);
    actions_->verticalHeader()->hide();
    actions_->setMinimumWidth(actions_->fontMetrics().averageCharWidth() * 24);
    // The table's own headings say what it is; it stands beside the boxes.
    const int top = csv_ ? 1 : 0;
    // For CSV the rows reach 3 + 5 = 8 and the table starts at row 1 below the save button,
    // spanning 7 rows. For QIF it starts at row 0 and spans 1.
    grid->addWidget(actions_, top, 4, std::max(1, row - top), 1);
    grid->setColumnStretch(4, 1);

    connect(profile_, &QComboBox::currentIndexChanged, this,
        [this](int index) { applyProfile(index); });
    for (QComboBox *box : { delimiter_, decimal_, dateOrder_ })
        connect(box, &QComboBox::currentIndexChanged, this, [this] { mappingChanged(); });
    connect(skip_, &QSpinBox::valueChanged, this, [this] { mappingChanged(); });
}

void StatementImport::addColumnBoxes(int row)
{
    auto *grid = qobject_cast<QGridLayout *>(mappingBox_->layout());
    for (std::size_t at = 0; at < FormFields.size(); ++at) {
        const auto field = static_cast<std::size_t>(FormFields[at]);
        auto *box = new QComboBox(mappingBox_);
        box->setObjectName(QStringLiteral("Column") + QString::number(field));
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(MinimumListLength);
        // Stored under the field's own number, as in ImportMapping::columns, while the loop
        // position just decides where the box stands.
        columns_[field] = box;
        auto *label = new QLabel(
            QString::fromLatin1(FieldLabels[field]) + QStringLiteral(" column:"), mappingBox_);
        const int place = static_cast<int>(at);
        // Place 6 goes to row 1 of the block, in the second pair of grid columns: 6 % 5 = 1 and 6
        // / 5 * 2 = 2.
        grid->addWidget(label, row + place % FormRows, place / FormRows * 2, Qt::AlignRight);
        grid->addWidget(box, row + place % FormRows, place / FormRows * 2 + 1);
        connect(box, &QComboBox::currentIndexChanged, this, [this] { mappingChanged(); });
        if (FormFields[at] == CsvField::Commission) {
            // Costs in several columns are typed as "8+9".
            box->setEditable(true);
            box->setInsertPolicy(QComboBox::NoInsert);
            box->lineEdit()->setPlaceholderText(QStringLiteral("8+9"));
            box->setToolTip(QStringLiteral("A column, or columns whose costs are added: 8+9"));
            // Typed text such as "8+9" does not change the current index, so the end of editing
            // has to be watched as well. mappingChanged ignores the call when nothing differs.
            connect(
                box->lineEdit(), &QLineEdit::editingFinished, this, [this] { mappingChanged(); });
        }
        nameByCaption(box, label);
    }
}

void StatementImport::showMapping(const ImportMapping &mapping)
{
    // The old value is put back at the end instead of false, because the constructor calls this
    // while its own block is still in force.
    const bool wasUpdating = updating_;
    updating_ = true;
    const auto delimiter = std::find(Delimiters.begin(), Delimiters.end(), mapping.delimiter);
    delimiter_->setCurrentIndex(
        delimiter == Delimiters.end() ? 0 : static_cast<int>(delimiter - Delimiters.begin()));
    decimal_->setCurrentIndex(mapping.decimalMark == ',' ? 1 : 0);
    skip_->setValue(mapping.skipLines);
    // Must come before the refresh below, which takes delimiter and skipped lines from mapping_.
    // The column boxes need their new items before an index can be set, and the commission text
    // comes after that because setting the index overwrites it.
    mapping_ = mapping;
    refreshColumnNames();
    for (int i = 0; i < CsvColumnCount; ++i)
        if (QComboBox *box = columns_[static_cast<std::size_t>(i)])
            box->setCurrentIndex(
                std::min(mapping.columns[static_cast<std::size_t>(i)], box->count() - 1));
    showCommissionColumns(mapping);
    showDateOrder(mapping);
    refreshActionWords();
    updating_ = wasUpdating;
}

// Costs of several columns are shown as "8+9".
void StatementImport::showCommissionColumns(const ImportMapping &mapping)
{
    QComboBox *box = columns_[static_cast<std::size_t>(CsvField::Commission)];
    if (!box || mapping.addedCommissionColumns.empty())
        return;
    QStringList columns { QString::number(mapping.column(CsvField::Commission)) };
    for (const int column : mapping.addedCommissionColumns)
        columns << QString::number(column);
    box->setEditText(columns.join(QLatin1Char('+')));
}

// The order shown is the one chosen, or the one the dates suggest.
void StatementImport::showDateOrder(const ImportMapping &mapping)
{
    DateOrder order = DateOrder::MonthDayYear;
    std::vector<std::string> dates;
    if (mapping.dateOrder) {
        order = *mapping.dateOrder;
    } else if (csv_) {
        const auto column = static_cast<std::size_t>(mapping.column(CsvField::Date));
        // Up to 200 rows are enough to suggest an order. Column numbers start at 1 and 0 means
        // none, hence the test before the subtraction.
        for (const CsvRow &row : readCsvRows(text_, mapping.delimiter, {}, 200).rows)
            if (row.line > mapping.skipLines && column > 0 && column <= row.fields.size())
                dates.push_back(row.fields[column - 1]);
        order = guessDateOrder(dates);
    } else {
        // A QIF date stands on a line that begins with D. at points to the line break, so the date
        // starts at at + 2 and runs to the next line end; on the last line, without a line end,
        // the length overshoots and substr takes what is left.
        for (std::size_t at = text_.find("\nD"); at != std::string::npos && dates.size() < 200;
             at = text_.find("\nD", at + 1))
            dates.push_back(text_.substr(at + 2, text_.find_first_of("\r\n", at + 2) - at - 2));
        order = guessDateOrder(dates);
    }
    dateOrder_->setCurrentIndex(
        static_cast<int>(std::find(Orders.begin(), Orders.end(), order) - Orders.begin()));
    // The order shown is also stored, so the parser reads the dates the way the form says even
    // when it was a suggestion.
    mapping_.dateOrder = order;
}

// The lists of columns name each column by its heading in the header line
// (the last of the skipped lines), or by its number alone.
void StatementImport::refreshColumnNames()
{
    if (!csv_)
        return;
    const std::optional<CsvRow> header = headerRowOf(text_, mapping_);
    // One row beyond the skipped lines is read, because the data may have more fields than the
    // header. With 8 headings and 9 fields in the first row, column 9 is listed by its number
    // alone.
    const CsvRows first = readCsvRows(text_, mapping_.delimiter, {},
        static_cast<std::size_t>(std::max(mapping_.skipLines, 0)) + 1);
    std::size_t count = header ? header->fields.size() : 0;
    for (const CsvRow &row : first.rows)
        if (row.line > mapping_.skipLines)
            count = std::max(count, row.fields.size());
    const bool wasUpdating = updating_;
    updating_ = true;
    // Item N of each list is column N, with "(none)" as 0, so an index can be used as a column
    // number directly. At least one and at most 200 columns are listed.
    for (QComboBox *box : columns_) {
        const int chosen = box->currentIndex();
        box->clear();
        box->addItem(QStringLiteral("(none)"));
        for (std::size_t i = 0; i < std::max<std::size_t>(count, 1) && i < 200; ++i) {
            const QString heading = header && i < header->fields.size()
                ? fromUtf8(cleanFundName(header->fields[i]))
                : QString();
            box->addItem(QString::number(i + 1)
                + (heading.isEmpty() ? QString() : QStringLiteral(": ") + shortened(heading)));
            if (heading.size() > LongestShown)
                box->setItemData(box->count() - 1, heading, Qt::ToolTipRole);
        }
        // Clearing the list loses the selection, so the old choice is restored, held within the
        // new number of columns. An index of -1 becomes "(none)".
        box->setCurrentIndex(std::clamp(chosen, 0, box->count() - 1));
    }
    updating_ = wasUpdating;
}

void StatementImport::refreshActionWords()
{
    // Each word with what brokers usually mean by it, unless the mapping
    // says what it becomes.
    std::vector<std::pair<std::string, std::optional<ActionChoice>>> words;
    if (csv_) {
        words = guessedActionsOf(text_, mapping_);
    } else {
        // QIF has a fixed set of actions, so just these two words are offered, and each one only
        // when the file has it on an action line, which begins with N.
        for (const char *word : { "ShrsIn", "ShrsOut" })
            if (text_.find(std::string("\nN") + word) != std::string::npos)
                words.emplace_back(word, usualChoiceOf(word));
    }
    const bool wasUpdating = updating_;
    updating_ = true;
    actions_->setRowCount(static_cast<int>(words.size()));
    for (std::size_t i = 0; i < words.size(); ++i) {
        const QString word = fromUtf8(words[i].first);
        auto *item = new QTableWidgetItem(shortened(word));
        // The cell may show a shortened word, so the full one is kept as data; mappingFromForm
        // reads it back from there.
        item->setData(Qt::UserRole, word);
        item->setToolTip(word);
        item->setFlags(Qt::ItemIsEnabled);
        actions_->setItem(static_cast<int>(i), 0, item);
        // What the mapping says wins over the usual meaning of the word.
        const std::optional<ActionChoice> known = mapping_.choiceOf(words[i].first);
        auto *choice = choiceChooser(known ? known : words[i].second, actions_);
        nameWidget(choice, QStringLiteral("What ") + word + QStringLiteral(" becomes"));
        actions_->setCellWidget(static_cast<int>(i), 1, choice);
        // Connected after the chooser has its starting choice, so filling the table triggers
        // nothing here.
        connect(choice, &QComboBox::currentIndexChanged, this, [this] { mappingChanged(); });
    }
    // The words take what they need up to half the table; the choices the rest.
    actions_->resizeColumnToContents(0);
    actions_->setColumnWidth(
        0, std::min(actions_->columnWidth(0), actions_->fontMetrics().averageCharWidth() * 12));
    // The height leaves room for the heading and the words, between 3 and 9 rows: 1 word gives 3,
    // 5 words give 6, and 20 words give 9 with a scroll bar.
    const int rows = std::clamp(static_cast<int>(words.size()) + 1, 3, 9);
    actions_->setMaximumHeight(rows * (actions_->fontMetrics().height() + 8));
    updating_ = wasUpdating;
}

ImportMapping StatementImport::mappingFromForm() const
{
    // Starts from the current mapping, so whatever the form does not show is carried over.
    ImportMapping mapping = mapping_;
    if (!mappingBox_)
        return mapping;
    mapping.delimiter
        = Delimiters[static_cast<std::size_t>(std::max(0, delimiter_->currentIndex()))];
    mapping.decimalMark = decimal_->currentIndex() == 1 ? ',' : '.';
    mapping.dateOrder = Orders[static_cast<std::size_t>(std::max(0, dateOrder_->currentIndex()))];
    mapping.skipLines = skip_->value();
    // An index of -1, a list without a selection, counts as 0, no column. A QIF form has no column
    // boxes, so its columns stay as they were.
    for (int i = 0; i < CsvColumnCount; ++i)
        if (QComboBox *box = columns_[static_cast<std::size_t>(i)])
            mapping.columns[static_cast<std::size_t>(i)] = std::max(0, box->currentIndex());
    mapping.addedCommissionColumns.clear();
    if (QComboBox *box = columns_[static_cast<std::size_t>(CsvField::Commission)]) {
        // The text decides here, not the index set in the loop above, because the user may have
        // typed several columns. "8+9" makes 8 the commission column and 9 an added one.
        const std::vector<int> named = columnsNamed(box->currentText());
        mapping.setColumn(CsvField::Commission, named.empty() ? 0 : named.front());
        if (named.size() > 1)
            mapping.addedCommissionColumns.assign(named.begin() + 1, named.end());
    }
    // The words of the table replace theirs; words the file does not hold stay.
    for (int row = 0; row < actions_->rowCount(); ++row) {
        const std::string word
            = actions_->item(row, 0)->data(Qt::UserRole).toString().toStdString();
        // The old entry is removed before the new one is added, so a word has one meaning. A word
        // left at "(not imported)" gets no entry at all.
        std::erase_if(mapping.actions,
            [&](const auto &action) { return fundKey(action.first) == fundKey(word); });
        const auto *choice = qobject_cast<QComboBox *>(actions_->cellWidget(row, 1));
        if (choice && choice->currentIndex() > 0)
            mapping.actions.emplace_back(
                word, Choices[static_cast<std::size_t>(choice->currentIndex() - 1)]);
    }
    if (csv_) {
        // The key is worked out after delimiter and skipped lines are set, since both decide which
        // line is the header. It belongs to the mapping that saveProfile writes, so the profile
        // can be matched to a file.
        const std::optional<CsvRow> header = headerRowOf(text_, mapping);
        mapping.headerKey = header ? headerKeyOf(*header) : std::string();
    }
    return mapping;
}

void StatementImport::mappingChanged()
{
    if (updating_)
        return;
    const ImportMapping before = mapping_;
    mapping_ = mappingFromForm();
    // A box left without a change (the commission's text) reads nothing again.
    if (mapping_ == before)
        return;
    // A new delimiter or number of skipped lines changes which headings the columns have. Without
    // a chosen profile the columns and actions are guessed again; with one, its columns stay and
    // just the names in the lists are renewed.
    const bool headerMoved
        = mapping_.delimiter != before.delimiter || mapping_.skipLines != before.skipLines;
    if (headerMoved && csv_ && profile_->currentIndex() <= 0 && mapping_.skipLines > 0) {
        // Another header line: its headings are guessed again, as for a new file.
        ImportMapping guess = guessFromHeaderLine(text_, mapping_.skipLines);
        mapping_.columns = guess.columns;
        mapping_.addedCommissionColumns = guess.addedCommissionColumns;
        mapping_.setColumn(CsvField::Fund, fundColumnMatchingLedger(text_, mapping_, ledger_));
        mapping_.actions = guess.actions;
        showMapping(mapping_);
    } else if (headerMoved) {
        refreshColumnNames();
    }
    // Another action column holds other words. When the header moved, the words are not looked up
    // here.
    if (!headerMoved && mapping_.column(CsvField::Action) != before.column(CsvField::Action))
        refreshActionWords();
    // Read once more, because the refreshed lists and action choices may now say something else
    // than the form did above.
    mapping_ = mappingFromForm();
    startWork(true);
}

void StatementImport::applyProfile(int index)
{
    // Item 0, "(none)", changes nothing: the mapping on the form stays. The updating_ test keeps a
    // selection made by firstMapping or saveProfile from loading the profile again.
    if (updating_ || index <= 0 || static_cast<std::size_t>(index) > profiles_.size())
        return;
    const ImportMapping &profile = profiles_[static_cast<std::size_t>(index - 1)];
    if (profileName_)
        profileName_->setText(fromUtf8(profile.name));
    showMapping(profile);
    startWork(true);
}

void StatementImport::saveProfile()
{
    ImportMapping profile = mappingFromForm();
    profile.name = profileName_->text().trimmed().toStdString();
    if (fundKey(profile.name).empty()) {
        profileNote_ = QStringLiteral("Type a name for the profile first.");
        profileName_->setFocus();
    } else if (profileFile_.empty()) {
        profileNote_ = QStringLiteral("There is no settings folder to save the profile in.");
    } else {
        // Qualified, because the member function of the same name hides the free one that writes
        // the file.
        const WriteResult written = tallimar::saveProfile(profileFile_, profile);
        if (written) {
            profileNote_ = QStringLiteral("Profile \"%1\" saved.").arg(fromUtf8(profile.name));
            // The list and profiles_ must stay in step, item N being profile N - 1. A name with
            // the same key replaces the old profile in place; a new one is added at the end of
            // both. Nothing is changed here when writing fails.
            const auto same = std::find_if(profiles_.begin(), profiles_.end(),
                [&](const ImportMapping &p) { return fundKey(p.name) == fundKey(profile.name); });
            // Selecting the saved profile would otherwise run applyProfile and read the statement
            // again, though the form already shows it.
            updating_ = true;
            if (same == profiles_.end()) {
                profiles_.push_back(profile);
                profile_->addItem(shortened(fromUtf8(profile.name)));
                profile_->setCurrentIndex(profile_->count() - 1);
            } else {
                *same = profile;
                profile_->setCurrentIndex(1 + static_cast<int>(same - profiles_.begin()));
            }
            updating_ = false;
        } else {
            profileNote_
                = QStringLiteral("The profile could not be saved: ") + fromUtf8(written.reason);
        }
    }
    showStatus();
}

void StatementImport::startWork(bool parse)
{
    // A wish to parse is remembered until a job takes it, so a later request that needs just a
    // plan cannot weaken it. Several requests during one job end in a single further run.
    pendingParse_ = pendingParse_ || parse;
    if (running_) {
        pending_ = true;
        return;
    }
    runWork();
}

void StatementImport::runWork()
{
    WorkInput input;
    input.parse = pendingParse_;
    input.bytes = bytes_;
    input.path = path_;
    if (csv_ || qif_)
        input.mapping = mapping_;
    input.ledger = ledger_;
    input.memory = memory_;
    // A statement read anew keeps only the funds the user joined.
    input.choices.links = model_->choices().links;
    // A plan of the same statement keeps the ticks and accepted totals, which belong to its line
    // numbers. A new parse may number the lines differently, so it starts without them.
    if (!input.parse) {
        input.choices = model_->choices();
        input.statement = statement_;
    }
    input.error = error_;
    // The flags are cleared before the job starts, so whatever they hold when it ends was asked
    // for while it ran.
    pending_ = false;
    pendingParse_ = false;
    running_ = true;
    import_->setEnabled(false);
    progressLabel_->setText(input.parse ? QStringLiteral("Reading the statement...")
                                        : QStringLiteral("Working out the import..."));
    progressLabel_->show();
    progress_->show();
    watcher_->setFuture(
        QtConcurrent::run(workerPool(), [input = std::move(input)] { return work(input); }));
}

void StatementImport::workFinished()
{
    ImportWorkResult result = watcher_->result();
    running_ = false;
    // Stored before the check for newer requests, because a further run takes statement_ and
    // error_ as its input.
    if (result.parsed) {
        statement_ = result.statement;
        error_ = result.error;
    }
    // A newer read is asked for, or a newer plan of this statement: this
    // result is out of date. (A plan asked for while the statement was
    // read anew ticked lines of the old one: it is dropped.)
    if (pending_ && (pendingParse_ || !result.parsed)) {
        runWork();
        return;
    }
    pending_ = false;
    // The cursor's line is noted before setPlan, since a model reset clears the current index. The
    // line number is kept and not the row, because the rows may be chosen anew.
    const QModelIndex current = preview_->currentIndex();
    const int currentLine = current.isValid() ? model_->lineOfRow(current.row()) : -1;
    model_->setPlan(std::move(result.plan), currencySymbol_, !result.parsed);
    // Where the rows of the same statement had to be chosen again, the
    // cursor stays on its line.
    if (!result.parsed && currentLine >= 0 && !preview_->currentIndex().isValid())
        for (int row = 0; row < model_->rowCount(); ++row)
            if (model_->lineOfRow(row) == currentLine)
                preview_->setCurrentIndex(model_->index(row, current.column()));
    // Columns are sized and hidden after a new parse and not after a tick, so widths the user has
    // set survive changes in the table.
    if (result.parsed) {
        // The accept column only where a total can be accepted.
        const auto &lines = model_->plan().lines;
        preview_->setColumnHidden(ImportPreviewModel::AcceptColumn,
            std::none_of(lines.begin(), lines.end(),
                [](const ImportLine &line) { return line.acceptable(); }));
        sizeColumns();
    }
    progressLabel_->hide();
    progress_->hide();
    import_->setEnabled(statement_ && model_->plan().added > 0);
    showStatus();
}

void StatementImport::waitUntilShown()
{
    // The end of a job may start another one, so the loop goes on until none is running. Waiting
    // alone is not enough: workFinished runs when the watcher's posted event is delivered, which
    // is done here by hand.
    while (running_) {
        watcher_->waitForFinished();
        QCoreApplication::sendPostedEvents(watcher_);
        if (running_)
            QThread::yieldCurrentThread();
    }
}

// The columns fit their texts, from a bounded sample of the rows, once for
// each statement read; none grows beyond LongestShown characters, the fund
// column gives way to the verdict where the table is narrow, and the
// verdict column takes the rest.
void StatementImport::sizeColumns()
{
    QHeaderView *header = preview_->horizontalHeader();
    const int character = preview_->fontMetrics().averageCharWidth();
    int others = 0;
    for (int col = 0; col < VerdictColumn; ++col) {
        if (preview_->isColumnHidden(col))
            continue;
        preview_->resizeColumnToContents(col);
        if (header->sectionSize(col) > character * LongestShown)
            header->resizeSection(col, character * LongestShown);
        others += header->sectionSize(col);
    }
    const int room = preview_->viewport()->width();
    // With characters 6 wide, other columns of 400 and a view of 600, the verdict needs 48 * 6 =
    // 288 and lacks 88. A fund column of 150 shrinks to 62, while one of 100 stops at 10 * 6 = 60.
    // One already narrower than 60 keeps its width.
    const int short_ = others + character * VerdictRoom - room;
    if (room > 0 && short_ > 0) {
        const int fund = header->sectionSize(ImportPreviewModel::FundColumn);
        header->resizeSection(ImportPreviewModel::FundColumn,
            std::max(std::min(fund, character * NarrowFund), fund - short_));
    }
    fitRowHeight();
}

// As many lines a row (up to three) as the longest verdict needs in its column.
void StatementImport::fitRowHeight()
{
    const QFontMetrics metrics = preview_->fontMetrics();
    // The 8 pixels allow for the cell's margins, and at least 1 is left so that the division below
    // has a valid divisor.
    const int room = std::max(1, preview_->horizontalHeader()->sectionSize(VerdictColumn) - 8);
    const int needed = metrics.horizontalAdvance(model_->longestVerdict());
    // Rounds up: a text 450 wide in a room of 300 gives (450 + 299) / 300 = 2 lines. An empty text
    // still gets one line.
    const int lines = std::clamp((needed + room - 1) / room, 1, 3);
    preview_->verticalHeader()->setDefaultSectionSize(metrics.height() * lines + 6);
}

void StatementImport::updateColours()
{
    // The table takes the dialog's palette, which may not have reached it yet.
    const QPalette palette = this->palette();
    const QColor text = palette.color(QPalette::Text);
    const QColor base = palette.color(QPalette::Base);
    // The grey is the text colour moved four tenths towards the background, then made readable if
    // that went too far.
    model_->setColours(
        readableOn(mixed(text, base, 0.4), palette), readableOn(refusedWanted(base), palette));
    showStatus();
}

void StatementImport::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Nothing is recoloured until both the model and the table are set, as updateColours needs the
    // model.
    if (event->type() == QEvent::PaletteChange && model_ && preview_)
        updateColours();
}

void StatementImport::showStatus()
{
    if (!status_ || !model_)
        return;
    status_->setText(statusText());
    QPalette palette = status_->palette();
    const QColor window = palette.color(QPalette::Window);
    const QColor text = palette.color(QPalette::WindowText);
    const QColor shown
        = error_.isEmpty() ? text : readableOnBoth(refusedWanted(window), text, window, window);
    if (palette.color(QPalette::Active, QPalette::Text) != shown) {
        palette.setColor(QPalette::Text, shown);
        palette.setColor(QPalette::WindowText, shown);
        status_->setPalette(palette);
    }
}

QString StatementImport::statusText() const
{
    QString text;
    const ImportPlan &plan = model_->plan();
    if (running_ && !statement_ && error_.isEmpty()) {
        text = QStringLiteral("Reading the statement...");
    } else if (!error_.isEmpty()) {
        text = error_;
    } else {
        for (const std::string &notice : importNotices(plan))
            text += fromUtf8(notice) + QLatin1Char('\n');
        text += QStringLiteral("%1 will be added, %2 already in the ledger, %3 refused, %4 not "
                               "imported, %5 left out")
                    .arg(plan.added)
                    .arg(plan.alreadyInLedger)
                    .arg(plan.refused)
                    .arg(plan.notImported)
                    .arg(plan.leftOut);
        if (plan.corrected > 0)
            text += QStringLiteral(", %1 corrected by the statement").arg(plan.corrected);
        text += QStringLiteral(". Nothing is written to the file until you save it.");
        // shownLines is called for its count alone; the rows it returns are not used. With 1
        // hidden line the sentence reads "1 line already in the ledger or not imported is counted,
        // not listed."
        std::size_t hidden = 0;
        shownLines(plan, hidden);
        if (hidden > 0)
            text += QStringLiteral(" %1 already in the ledger or not imported %2 counted, "
                                   "not listed.")
                        .arg(counted(hidden, "line"), hidden == 1 ? "is" : "are");
        if (plan.holdingDifferences > 0)
            text += QStringLiteral(" The holdings of %1 %2 from the statement's (at the end "
                                   "of the list).")
                        .arg(counted(plan.holdingDifferences, "fund"),
                            plan.holdingDifferences == 1 ? "differs" : "differ");
    }
    if (!profileNote_.isEmpty())
        text += QStringLiteral("  ") + profileNote_;
    return text;
}

} // namespace tallimar::ui

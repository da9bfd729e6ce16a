// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ledger/statement_import.h"

#include "core/import/csv_statement.h"
#include "core/import/qif_statement.h"
#include "ui/common/accessible_names.h"
#include "ui/common/full_screen.h"
#include "ui/common/message_box.h"
#include "ui/common/modal_forms.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tallimar::ui {

namespace {

// Previews a statement file as lines to add to the ledger and lets the user correct how it is
// read. The constructor loads the bytes and sorts them into CSV, QIF or another format; the first
// two get a mapping box. A change there passes through mappingChanged into mapping_, then reparse
// reads the bytes again and replan compares the result with the ledger and fills the model. A tick
// needs only replan, through leftOut_. While updating_ is set, changes made by the code itself do
// not start this chain.
constexpr int PreviewColumns = 9; // the grid's, after the tick column

// Passing the length keeps text after an embedded zero byte, which a plain pointer would cut off.
QString fromUtf8(const std::string &text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The position here is also the index into columns_ and ImportMapping::columns, so the order must
// follow CsvField. Each ampersand marks the shortcut letter.
const char *const FieldLabels[CsvFieldCount]
    = { "&Date", "&Fund", "Ac&tion", "S&hares", "P&rice", "Co&mmission", "Amo&unt" };

// These arrays turn a list position into a value, so their order must match the items added in
// createMappingChoices: position 2 is "Tab" there and '\t' here.
constexpr std::array<char, 4> Delimiters { ',', ';', '\t', '|' };
constexpr std::array<DateOrder, 3> Orders { DateOrder::MonthDayYear, DateOrder::DayMonthYear,
    DateOrder::YearMonthDay };
// A chooser lists these after "(not imported)", so its index is one higher: Sold is item 2 and is
// read back as Codes[1].
constexpr std::array<TransactionCode, 6> Codes { TransactionCode::Bought, TransactionCode::Sold,
    TransactionCode::CashDividend, TransactionCode::DividendShares, TransactionCode::FeeCash,
    TransactionCode::UnitFee };

// Without a code no comparison matches, and the box stays on its first item, "(not imported)".
QComboBox *codeChooser(std::optional<TransactionCode> code, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->addItem(QStringLiteral("(not imported)"));
    for (const TransactionCode each : Codes) {
        // A record holding only the code is enough to get the name from transactionNameOf.
        LedgerRecord record;
        record.code = each;
        box->addItem(QString(QChar(letterOf(each))) + QStringLiteral(" = ")
            + fromUtf8(transactionNameOf(record)).trimmed());
        if (code == each)
            box->setCurrentIndex(box->count() - 1);
    }
    return box;
}

} // namespace

ImportPreviewModel::ImportPreviewModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

// The plan and its grid are replaced together inside the reset, so a view never reads one against
// the other's old row count. Line i of the plan is row i + 1 of the grid, whose row 0 holds the
// headings.
void ImportPreviewModel::setPlan(const ImportPlan &plan, const std::string &currencySymbol)
{
    beginResetModel();
    plan_ = plan;
    grid_ = importPreviewGrid(plan_, currencySymbol);
    endResetModel();
}

int ImportPreviewModel::rowCount(const QModelIndex &parent) const
{
    // A table's cells have no children, so a valid parent gets zero rows.
    return parent.isValid() ? 0 : static_cast<int>(plan_.lines.size());
}

int ImportPreviewModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : PreviewColumns + 1;
}

// The model has one column more than the grid and no heading row, so the cell at row 0, column 1
// shows grid row 1, column 0.
QVariant ImportPreviewModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const ImportLine &line = plan_.lines[static_cast<std::size_t>(index.row())];
    if (index.column() == 0) {
        // The tick is derived from the verdict and not stored, so it always agrees with the plan.
        // Lines that cannot be ticked get no box at all.
        if (role == Qt::CheckStateRole && line.tickable())
            return line.verdict == ImportVerdict::Added ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    const int col = index.column() - 1;
    switch (role) {
    case Qt::DisplayRole:
        return fromUtf8(grid_.text(index.row() + 1, col));
    case Qt::ToolTipRole:
        // Only the last column repeats its text as a tooltip, so that it can be read when the
        // column is too narrow.
        return col == PreviewColumns - 1 ? fromUtf8(grid_.text(index.row() + 1, col)) : QVariant();
    case Qt::TextAlignmentRole: {
        const CellAlignment a = grid_.colAlignment(col);
        const Qt::Alignment h = a == CellAlignment::Right ? Qt::AlignRight
            : a == CellAlignment::Centre                  ? Qt::AlignHCenter
                                                          : Qt::AlignLeft;
        return QVariant::fromValue(h | Qt::AlignVCenter);
    }
    case Qt::ForegroundRole:
        // A refused line is red only in its last column; its other cells fall through to the grey
        // used for every line that is not added.
        if (col == PreviewColumns - 1 && line.verdict == ImportVerdict::Refused)
            return QColor(176, 0, 0);
        if (line.verdict != ImportVerdict::Added)
            return QColor(96, 96, 96);
        return {};
    default:
        return {};
    }
}

QVariant ImportPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section == 0)
        return QStringLiteral("Add");
    // Column 0 has no counterpart in the grid, hence the minus one. Before the first setPlan the
    // grid has no columns and the heading is empty.
    return fromUtf8(grid_.cols() > 0 ? grid_.text(0, section - 1) : std::string());
}

Qt::ItemFlags ImportPreviewModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.isValid() && index.column() == 0 && index.row() < rowCount()
        && plan_.lines[static_cast<std::size_t>(index.row())].tickable())
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

// Stores nothing itself: the signal makes the dialog plan again, and the new verdict sets the
// tick. An invalid index has column -1 and is turned away by the column test.
bool ImportPreviewModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || index.column() != 0 || index.row() >= rowCount()
        || !plan_.lines[static_cast<std::size_t>(index.row())].tickable())
        return false;
    // The flag is the opposite of the tick: clearing the box marks the line as left out.
    emit leftOutChanged(index.row(), value.toInt() != Qt::Checked);
    return true;
}

StatementImport::StatementImport(const Ledger &ledger, const std::string &path,
    std::vector<ImportMapping> profiles, std::filesystem::path profileFile,
    const std::string &currencySymbol, QWidget *parent)
    : QDialog(formOwner(parent))
    , ledger_(ledger)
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
    const double scale = scaleOf(parent);
    setFont(scaledFont(QStringLiteral("MS Sans Serif"), 8.25, false, scale));

    auto *layout = new QVBoxLayout(this);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("ImportStatus"));
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(status_);

    model_ = new ImportPreviewModel(this);
    connect(model_, &ImportPreviewModel::leftOutChanged, this, [this](int line, bool leftOut) {
        // The list grows when the line lies beyond it, with the lines in between not left out.
        if (static_cast<std::size_t>(line) >= leftOut_.size())
            leftOut_.resize(static_cast<std::size_t>(line) + 1, false);
        leftOut_[static_cast<std::size_t>(line)] = leftOut;
        replan();
    });

    const StatementBytes read = readStatementBytes(path);
    if (read.bytes) {
        bytes_ = *read.bytes;
        csv_ = needsMapping(bytes_);
        // QIF is tried only when the bytes need no CSV mapping, so csv_ and qif_ are never both
        // true. If neither is set, no mapping box is built and the file is parsed without a
        // mapping.
        qif_ = !csv_ && looksLikeQif(bytes_);
    } else {
        error_ = fromUtf8(read.error.text());
    }
    if (csv_ || qif_) {
        text_ = decodeStatementText(bytes_).text;
        buildMappingBox();
        layout->addWidget(mappingBox_);
        // Saved profiles are matched for CSV only. Without a match the CSV mapping is guessed from
        // the text, while QIF starts from the default one.
        const std::optional<ImportMapping> saved
            = csv_ ? profileForText(profiles_, text_) : std::nullopt;
        mapping_ = saved ? *saved : (csv_ ? guessCsvMapping(text_) : ImportMapping());
        if (saved)
            profile_->setCurrentIndex(1
                + static_cast<int>(
                    std::find_if(profiles_.begin(), profiles_.end(),
                        [&](const ImportMapping &p) { return p.name == saved->name; })
                    - profiles_.begin()));
        // Also settles the date order in mapping_, so it has to run before the first reparse.
        showMapping(mapping_);
    }

    preview_ = new QTableView(this);
    preview_->setObjectName(QStringLiteral("ImportPreview"));
    preview_->setModel(model_);
    preview_->setSelectionBehavior(QAbstractItemView::SelectRows);
    preview_->setAlternatingRowColors(true);
    preview_->verticalHeader()->setDefaultSectionSize(preview_->fontMetrics().height() + 6);
    preview_->verticalHeader()->hide();
    layout->addWidget(preview_, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    import_ = new QPushButton(QStringLiteral("&Import"), this);
    import_->setObjectName(QStringLiteral("ImportButton"));
    import_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel_->setObjectName(QStringLiteral("CancelButton"));
    buttons->addWidget(import_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);
    connect(import_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    // From here on the form's signals count. The first reparse waits until the import button
    // exists, because replan does nothing without it.
    updating_ = false;
    reparse();
    const QWidget *over = parent ? parent->window() : nullptr;
    const QSize room = over ? over->size() : QSize(1000, 700);
    // Takes nine tenths of the owner's window but at least 640 by 420: a 1000 by 700 window gives
    // 900 by 630, and a 600 by 400 one gives the minimum.
    resize(std::max(640, room.width() * 9 / 10), std::max(420, room.height() * 9 / 10));
    preview_->resizeColumnsToContents();
    preview_->setFocus();
}

// All of these are created for QIF too, because showMapping and mappingFromForm use them without a
// null test; buildMappingBox hides the ones QIF does not need.
void StatementImport::createMappingChoices()
{
    profile_ = new QComboBox(mappingBox_);
    profile_->setObjectName(QStringLiteral("Profile"));
    profile_->addItem(QStringLiteral("(none)"));
    for (const ImportMapping &profile : profiles_)
        profile_->addItem(fromUtf8(profile.name));
    delimiter_ = new QComboBox(mappingBox_);
    delimiter_->setObjectName(QStringLiteral("Delimiter"));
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
}

void StatementImport::buildMappingBox()
{
    mappingBox_ = new QGroupBox(
        csv_ ? QStringLiteral("How the file is read") : QStringLiteral("How the QIF file is read"),
        this);
    mappingBox_->setObjectName(QStringLiteral("MappingBox"));
    auto *grid = new QGridLayout(mappingBox_);
    // Each logical column takes two grid columns, label and field: column 1 uses grid columns 2
    // and 3. That leaves 4 for the save button and 5 for the action words.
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
        // The name box exists only for CSV, which is why applyProfile tests it first.
        profileName_ = new QLineEdit(mappingBox_);
        profileName_->setObjectName(QStringLiteral("ProfileName"));
        profileName_->setPlaceholderText(QStringLiteral("a name for this broker"));
        labelled(QStringLiteral("Save as:"), profileName_, row, 1);
        saveProfile_ = new QPushButton(QStringLiteral("Sa&ve Profile"), mappingBox_);
        saveProfile_->setObjectName(QStringLiteral("SaveProfile"));
        grid->addWidget(saveProfile_, row, 4);
        connect(saveProfile_, &QPushButton::clicked, this, [this] { saveProfile(); });
        ++row;
        labelled(QStringLiteral("D&elimiter:"), delimiter_, row, 0);
        labelled(QStringLiteral("Header &lines to skip:"), skip_, row, 1);
        ++row;
    } else {
        profile_->hide();
        delimiter_->hide();
        skip_->hide();
    }
    labelled(QStringLiteral("Decimal mar&k:"), decimal_, row, 0);
    labelled(QStringLiteral("Date &order:"), dateOrder_, row, 1);
    ++row;
    if (csv_) {
        // Four fields go in the first column and the rest in the second: Commission, i = 5, lands
        // at row + 1 beside Fund. QIF makes none of these boxes, so other code tests each pointer
        // before using it.
        for (int i = 0; i < CsvFieldCount; ++i) {
            auto *box = new QComboBox(mappingBox_);
            box->setObjectName(QStringLiteral("Column") + QString::number(i));
            columns_[static_cast<std::size_t>(i)] = box;
            labelled(QString::fromLatin1(FieldLabels[i]) + QStringLiteral(" column:"), box,
                row + i % 4, i / 4);
            connect(box, &QComboBox::currentIndexChanged, this, [this] { mappingChanged(); });
        }
        row += 4;
    }
    actions_ = new QTableWidget(0, 2, mappingBox_);
    actions_->setObjectName(QStringLiteral("ActionWords"));
    actions_->setHorizontalHeaderLabels({ QStringLiteral("Action word"), QStringLiteral("Code") });
    actions_->horizontalHeader()->setStretchLastSection(true);
    actions_->verticalHeader()->hide();
    actions_->setMinimumWidth(actions_->fontMetrics().averageCharWidth() * 40);
    grid->addWidget(new QLabel(QStringLiteral("Action words:"), mappingBox_), 0, 5);
    // Spans the rows below its label: CSV ends with row = 7 and gives a span of 6, while QIF ends
    // with 1 and the span is held at 1.
    grid->addWidget(actions_, 1, 5, std::max(1, row - 1), 1);
    grid->setColumnStretch(5, 1);

    connect(profile_, &QComboBox::currentIndexChanged, this,
        [this](int index) { applyProfile(index); });
    for (QComboBox *box : { delimiter_, decimal_, dateOrder_ })
        connect(box, &QComboBox::currentIndexChanged, this, [this] { mappingChanged(); });
    connect(skip_, &QSpinBox::valueChanged, this, [this] { mappingChanged(); });
}

// Puts a mapping into the form and completes mapping_, but does not parse; the caller does that.
// The previous updating_ value is restored instead of cleared, since the constructor calls this
// with the flag already set.
void StatementImport::showMapping(const ImportMapping &mapping)
{
    const bool wasUpdating = updating_;
    updating_ = true;
    const auto delimiter = std::find(Delimiters.begin(), Delimiters.end(), mapping.delimiter);
    // A delimiter that is not in the list is shown as the first entry, the comma.
    delimiter_->setCurrentIndex(
        delimiter == Delimiters.end() ? 0 : static_cast<int>(delimiter - Delimiters.begin()));
    decimal_->setCurrentIndex(mapping.decimalMark == ',' ? 1 : 0);
    skip_->setValue(mapping.skipLines);
    // Must come before refreshColumnNames, which reads the delimiter and the skipped lines from
    // mapping_. The column choices follow after it, because the boxes need their items before an
    // index can be set.
    mapping_ = mapping;
    refreshColumnNames();
    // A column beyond the file's last one is limited to the last item: 9 in a five-column file
    // selects 5.
    for (int i = 0; i < CsvFieldCount; ++i)
        if (QComboBox *box = columns_[static_cast<std::size_t>(i)])
            box->setCurrentIndex(
                std::min(mapping.columns[static_cast<std::size_t>(i)], box->count() - 1));
    // The order shown is the one chosen, or the one the dates suggest.
    DateOrder order = DateOrder::MonthDayYear;
    if (mapping.dateOrder) {
        order = *mapping.dateOrder;
    } else if (csv_) {
        std::vector<std::string> dates;
        // Columns count from 1 and 0 means none, so column 3 reads fields[2]. Skipped heading
        // lines and rows too short to hold the date are passed over.
        for (const CsvRow &row : readCsvRows(text_, mapping.delimiter, {}, 200).rows)
            if (row.line > mapping.skipLines && mapping.column(CsvField::Date) > 0
                && static_cast<std::size_t>(mapping.column(CsvField::Date)) <= row.fields.size())
                dates.push_back(
                    row.fields[static_cast<std::size_t>(mapping.column(CsvField::Date) - 1)]);
        order = guessDateOrder(dates);
    } else {
        std::vector<std::string> dates;
        // In QIF a line starting with D holds a date. The text after the letter is taken up to the
        // line end, so "\nD1/5/04\r\n" gives "1/5/04"; if no line end follows, substr stops at the
        // end of the text. At most 200 dates are collected.
        for (std::size_t at = text_.find("\nD"); at != std::string::npos && dates.size() < 200;
             at = text_.find("\nD", at + 1))
            dates.push_back(text_.substr(at + 2, text_.find_first_of("\r\n", at + 2) - at - 2));
        order = guessDateOrder(dates);
    }
    dateOrder_->setCurrentIndex(
        static_cast<int>(std::find(Orders.begin(), Orders.end(), order) - Orders.begin()));
    // A guessed order is stored as well, so the parser uses the same one the box shows.
    mapping_.dateOrder = order;
    refreshActionWords();
    updating_ = wasUpdating;
}

// Refills the column boxes from the file's first row while keeping each choice by its number. Item
// i + 1 stands for names[i], so an index is also the column number, with 0 for "(none)".
void StatementImport::refreshColumnNames()
{
    if (!csv_)
        return;
    const CsvRows first = readCsvRows(text_, mapping_.delimiter, {}, 1);
    const std::vector<std::string> names
        = first.rows.empty() ? std::vector<std::string>() : first.rows.front().fields;
    // Clearing and refilling emit change signals, and without the flag mappingChanged would read
    // half-filled boxes.
    const bool wasUpdating = updating_;
    updating_ = true;
    for (QComboBox *box : columns_) {
        // Read before clear(), which sets the index to -1.
        const int chosen = box->currentIndex();
        box->clear();
        box->addItem(QStringLiteral("(none)"));
        // An empty file still offers one column.
        const std::size_t count = std::max<std::size_t>(names.size(), 1);
        for (std::size_t i = 0; i < count && i < 200; ++i) {
            // The first row is a heading only when lines are skipped: with one skipped, the item
            // reads "1: Date", otherwise just "1".
            const QString heading = i < names.size() && mapping_.skipLines > 0
                ? QStringLiteral(": ") + fromUtf8(cleanFundName(names[i]))
                : QString();
            box->addItem(QString::number(i + 1) + heading);
        }
        // Handles a box that was still empty, index -1, and a new delimiter that splits the row
        // into fewer columns.
        box->setCurrentIndex(std::clamp(chosen, 0, box->count() - 1));
    }
    updating_ = wasUpdating;
}

// Rebuilds the word table from mapping_, so callers must have updated that first. CSV words come
// from the chosen action column; for QIF only the two share transfer words are offered, and only
// if the text has them on an N line.
void StatementImport::refreshActionWords()
{
    std::vector<std::string> words;
    if (csv_) {
        words = actionWordsOf(text_, mapping_);
    } else {
        for (const char *word : { "ShrsIn", "ShrsOut" })
            if (text_.find(std::string("\nN") + word) != std::string::npos)
                words.emplace_back(word);
    }
    const bool wasUpdating = updating_;
    updating_ = true;
    actions_->setRowCount(static_cast<int>(words.size()));
    for (std::size_t i = 0; i < words.size(); ++i) {
        auto *item = new QTableWidgetItem(fromUtf8(words[i]));
        // Leaves the word read-only, because mappingFromForm reads it back as the key of the
        // action.
        item->setFlags(Qt::ItemIsEnabled);
        actions_->setItem(static_cast<int>(i), 0, item);
        auto *code = codeChooser(mapping_.codeOf(words[i]), actions_);
        actions_->setCellWidget(static_cast<int>(i), 1, code);
        connect(code, &QComboBox::currentIndexChanged, this, [this] { mappingChanged(); });
    }
    actions_->resizeColumnToContents(0);
    // Room for between 3 and 9 rows, counting the heading: one word still gets 3, and twelve words
    // get 9 and scroll.
    const int rows = std::clamp(static_cast<int>(words.size()) + 1, 3, 9);
    actions_->setMaximumHeight(rows * (actions_->fontMetrics().height() + 8));
    updating_ = wasUpdating;
}

// Starts from mapping_ so that what the form does not show, such as the name, is kept. Without a
// mapping box there is nothing to read and mapping_ is returned unchanged.
ImportMapping StatementImport::mappingFromForm() const
{
    ImportMapping mapping = mapping_;
    if (!mappingBox_)
        return mapping;
    // A box without a selection reports -1, which is taken as the first entry.
    mapping.delimiter
        = Delimiters[static_cast<std::size_t>(std::max(0, delimiter_->currentIndex()))];
    mapping.decimalMark = decimal_->currentIndex() == 1 ? ',' : '.';
    mapping.dateOrder = Orders[static_cast<std::size_t>(std::max(0, dateOrder_->currentIndex()))];
    mapping.skipLines = skip_->value();
    for (int i = 0; i < CsvFieldCount; ++i)
        if (QComboBox *box = columns_[static_cast<std::size_t>(i)])
            mapping.columns[static_cast<std::size_t>(i)] = std::max(0, box->currentIndex());
    // The words of the table replace theirs; words the file does not hold stay.
    for (int row = 0; row < actions_->rowCount(); ++row) {
        const std::string word = actions_->item(row, 0)->text().toStdString();
        // Words are compared by fundKey and not letter by letter, so an entry whose spelling
        // differs but whose key is equal is replaced, not doubled.
        std::erase_if(mapping.actions,
            [&](const auto &action) { return fundKey(action.first) == fundKey(word); });
        const auto *code = qobject_cast<QComboBox *>(actions_->cellWidget(row, 1));
        // For "(not imported)" the word has been erased above and is not put back, which leaves it
        // without a code.
        if (code && code->currentIndex() > 0)
            mapping.actions.emplace_back(
                word, Codes[static_cast<std::size_t>(code->currentIndex() - 1)]);
    }
    if (csv_) {
        const CsvRows first = readCsvRows(text_, mapping.delimiter, {}, 1);
        // Uses the delimiter just chosen, since that decides how the first row splits. An empty
        // file gives an empty key.
        mapping.headerKey = first.rows.empty() ? std::string() : headerKeyOf(first.rows.front());
    }
    return mapping;
}

// Stores the form in mapping_ before refreshing, because both refresh methods read from it.
void StatementImport::mappingChanged()
{
    if (updating_)
        return;
    const ImportMapping before = mapping_;
    mapping_ = mappingFromForm();
    if (mapping_.delimiter != before.delimiter || mapping_.skipLines != before.skipLines)
        refreshColumnNames();
    // A change in a code chooser must not get here: rebuilding the table would replace the very
    // box whose signal is being handled. The date order and the decimal mark do not affect the
    // words either.
    if (mapping_.delimiter != before.delimiter || mapping_.skipLines != before.skipLines
        || mapping_.column(CsvField::Action) != before.column(CsvField::Action))
        refreshActionWords();
    reparse();
}

// Choosing "(none)", index 0, keeps the current mapping. Filling in the name means that saving
// again updates the same profile.
void StatementImport::applyProfile(int index)
{
    if (updating_ || index <= 0 || static_cast<std::size_t>(index) > profiles_.size())
        return;
    const ImportMapping &profile = profiles_[static_cast<std::size_t>(index - 1)];
    if (profileName_)
        profileName_->setText(fromUtf8(profile.name));
    showMapping(profile);
    // Called explicitly, because showMapping suppresses the signals that would otherwise start it.
    reparse();
}

// Saves the form's mapping under the typed name without changing mapping_. Each outcome is put in
// profileNote_, which replan shows in the status line.
void StatementImport::saveProfile()
{
    ImportMapping profile = mappingFromForm();
    profile.name = profileName_->text().trimmed().toStdString();
    // Tests the key and not the text, so a name that yields an empty key is turned down too.
    if (fundKey(profile.name).empty()) {
        profileNote_ = QStringLiteral("Type a name for the profile first.");
        profileName_->setFocus();
    } else if (profileFile_.empty()) {
        profileNote_ = QStringLiteral("There is no settings folder to save the profile in.");
    } else {
        // The namespace is needed because the member of the same name hides the free function.
        const WriteResult written = tallimar::saveProfile(profileFile_, profile);
        if (written) {
            profileNote_ = QStringLiteral("Profile \"%1\" saved.").arg(fromUtf8(profile.name));
            const auto same = std::find_if(profiles_.begin(), profiles_.end(),
                [&](const ImportMapping &p) { return fundKey(p.name) == fundKey(profile.name); });
            // Selecting the item would otherwise call applyProfile, and its reparse would discard
            // the user's ticks. An equal key overwrites the entry in place and a new one goes at
            // the end of both lists, which keeps item i + 1 on profiles_[i].
            updating_ = true;
            if (same == profiles_.end()) {
                profiles_.push_back(profile);
                profile_->addItem(fromUtf8(profile.name));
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
    replan();
}

// Reads the bytes again under the current mapping and starts with fresh ticks.
void StatementImport::reparse()
{
    statement_.reset();
    // Skipped when the file could not be read, so that error stays. An empty file without an error
    // still goes to the parser, which supplies the message.
    if (!bytes_.empty() || error_.isEmpty()) {
        const StatementRead read
            = parseStatement(bytes_, path_, csv_ || qif_ ? std::optional(mapping_) : std::nullopt);
        if (read.ok()) {
            statement_ = read.statement;
            error_.clear();
            // statement_ stays set here, so its lines remain in the preview under the error text.
            if (!holdsInvestmentTransaction(*statement_))
                error_ = fromUtf8(
                    StatementError { path_, 0, "holds no investment transaction" }.text());
        } else {
            error_ = fromUtf8(read.error.text());
        }
    }
    // The flags belong to line positions, and a new reading may put other transactions there.
    leftOut_.assign(statement_ ? statement_->lines.size() : 0, false);
    replan();
    if (preview_)
        preview_->resizeColumnsToContents();
}

// Compares the statement with the ledger, taking the left-out lines into account, and refreshes
// the model, the button and the status text. Without a statement an empty plan clears the preview.
void StatementImport::replan()
{
    if (!import_)
        return;
    if (statement_)
        model_->setPlan(planImport(ledger_, *statement_, leftOut_), currencySymbol_);
    else
        model_->setPlan(ImportPlan { {}, ledger_, 0, 0 }, currencySymbol_);
    // The button works only when at least one line would be added.
    import_->setEnabled(statement_ && model_->plan().added > 0);
    status_->setText(statusText());
    QPalette palette = status_->palette();
    // The normal colour comes from the Text role, because WindowText may still hold the red of an
    // earlier error.
    palette.setColor(
        QPalette::WindowText, error_.isEmpty() ? palette.color(QPalette::Text) : QColor(176, 0, 0));
    status_->setPalette(palette);
}

// An error takes the place of the counts. The plan supplies the totals for added lines and those
// already in the ledger; the other three are counted here by verdict.
QString StatementImport::statusText() const
{
    QString text;
    if (!error_.isEmpty()) {
        text = error_;
    } else {
        int refused = 0;
        int notImported = 0;
        int leftOut = 0;
        for (const ImportLine &line : model_->plan().lines) {
            refused += line.verdict == ImportVerdict::Refused ? 1 : 0;
            notImported += line.verdict == ImportVerdict::NotImported ? 1 : 0;
            leftOut += line.verdict == ImportVerdict::LeftOut ? 1 : 0;
        }
        text = QStringLiteral(
            "%1 will be added, %2 already in the ledger, %3 refused, %4 not "
            "imported, %5 left out. Nothing is written to the file until you save it.")
                   .arg(model_->plan().added)
                   .arg(model_->plan().alreadyInLedger)
                   .arg(refused)
                   .arg(notImported)
                   .arg(leftOut);
    }
    // The note follows either text and stays until another save replaces it.
    if (!profileNote_.isEmpty())
        text += QStringLiteral("  ") + profileNote_;
    return text;
}

} // namespace tallimar::ui

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/networth/net_worth_calc.h"

#include "core/common/codepage.h"
#include "core/common/number_format.h"
#include "core/networth/net_worth_file.h"
#include "core/networth/net_worth_report.h"
#include "ui/common/accessible_names.h"
#include "ui/common/busy_cursor.h"
#include "ui/common/context_menu.h"
#include "ui/common/editable_grid.h"
#include "ui/common/printing.h"
#include "ui/common/quick_help_panel.h"
#include "ui/common/recovery_keeper.h"
#include "ui/common/screen_host.h"
#include "ui/common/screen_parts.h"
#include "ui/common/undo_steps.h"
#include "ui/common/user_interaction.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QMoveEvent>
#include <QPushButton>

#include <algorithm>
#include <charconv>
#include <functional>
#include <utility>

namespace tallimar::ui {

// A label as wide as its text, lying at the left of the room it is given:
// the net worth is shown whole however long it grows. The room is an empty
// widget; the label lies beside it on the screen, where its caption is.
class GrowingLabel : public QWidget
{
public:
    // The label is made a child of the parent, not of this widget, so the edge of the room cannot
    // clip it. In return Qt does not move or resize it along with the room: each event handler
    // below has to call fit().
    explicit GrowingLabel(QWidget *parent)
        : QWidget(parent)
        , label_(new QLabel(parent))
    {
        label_->setObjectName(QStringLiteral("Net"));
        label_->setTextFormat(Qt::PlainText);
        setBackgroundColour(label_, QColor(0, 255, 0));
        label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    // New text has to come through here. Setting it on label() directly would leave the label at
    // the width of the old text.
    void setText(const QString &text)
    {
        label_->setText(text);
        fit();
    }
    QString text() const { return label_->text(); }
    QLabel *label() const { return label_; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        fit();
    }
    void moveEvent(QMoveEvent *event) override
    {
        QWidget::moveEvent(event);
        fit();
    }
    void changeEvent(QEvent *event) override
    {
        QWidget::changeEvent(event);
        // The label is a sibling and inherits no font from this widget, so fit() hands the new one
        // on.
        if (event->type() == QEvent::FontChange)
            fit();
    }

private:
    void fit()
    {
        const int width = label_->fontMetrics().horizontalAdvance(label_->text()) + 4;
        label_->setFont(font());
        // x() and y() count from the parent's corner, which is right for the label because both
        // share that parent. An empty text would give a width of 4; the minimum of 9 pixels keeps
        // a strip of the green visible.
        label_->setGeometry(x(), y(), std::max(width, 9), height());
    }
    QLabel *label_;
};

namespace {

// A name holds at most this many characters, so that its line of the file
// stays within what the reader takes back.
constexpr int NameLimit = 1000;

// Appends one code point as one to four bytes: the lead byte carries the top bits and the length,
// each later byte six more bits under 0x80. U+00E9 becomes C3 A9 (0xE9 >> 6 is 3, 0xE9 & 0x3F is
// 0x29) and U+20AC becomes E2 82 AC.
void appendUtf8(std::string &text, char32_t c)
{
    if (c < 0x80) {
        text.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        text.push_back(static_cast<char>(0xC0 | (c >> 6)));
        text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        text.push_back(static_cast<char>(0xE0 | (c >> 12)));
        text.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        text.push_back(static_cast<char>(0xF0 | (c >> 18)));
        text.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Removes a whole UTF-8 character, not a byte. Continuation bytes have the form 10xxxxxx, so
// popping goes on until a byte of another form, the lead byte, has gone: C3 A9 loses A9, then C3,
// and stops. An empty text stays empty.
void dropLastCharacter(std::string &text)
{
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((byte & 0xC0) != 0x80)
            break;
    }
}

// The number at the start of a value typed so far (digits and one period).
double leadingNumber(const std::string &typed)
{
    double value = 0;
    // from_chars ignores the locale, so the period is the decimal sign everywhere. "12." reads as
    // 12 and ".5" as 0.5; a period alone is an error and counts as 0.
    const auto result = std::from_chars(typed.data(), typed.data() + typed.size(), value);
    return result.ec == std::errc() ? value : 0;
}

QPushButton *cyanButton(const QString &caption, QWidget *parent)
{
    QPushButton *button = makeButton(caption, parent);
    setButtonColour(button, colour::Cyan);
    return button;
}

} // namespace

// The order of the build steps matters: the help panel takes the first grid, the buttons are tied
// to the help, and the tab order needs every control. The first totalAndShow() comes after them
// because it fills the grids and the net worth label.
NetWorthCalc::NetWorthCalc(ScreenContext context, QWidget *parent)
    : FullScreen(parent)
    , state_(context.state)
    , user_(context.user)
    , host_(context.host)
    , guard_(context.user)
{
    setObjectName(QStringLiteral("NetWorthCalc"));
    setBackground(colour::Grey);
    host_.setCaption(QStringLiteral(" Net Worth"));
    state_.reportNotes.assign(4, std::string());
    state_.reportLines.assign(4, std::string());
    state_.helpShown = false;

    buildSheets();
    buildNetLine();
    buildHelpPanel();
    buildButtons();
    buildExit();
    setTabOrders();

    totalAndShow();
    state_.currentRow = 2;

    // Qt accepts a limit only while the stack is empty, so it is set before the first step can be
    // pushed.
    undo_.setUndoLimit(UndoLimit);
    undoActions_ = new UndoActions(undo_, this);
    undoActions_->addTo(this);
    useActionsContextMenu(this);
    for (EditableGrid *grid : grids_)
        grid->setLeadingActions({ undoActions_->undoAction(), undoActions_->redoAction() });
    addPrintWithDialog(this, printer_, user_);
    // The recovery copy: after every step, and every 30 seconds while the
    // sheets hold entries that are not saved.
    keeper_ = new RecoveryKeeper(
        host_.recovery(), [this] { return differsFromKept(); },
        [this]() -> std::optional<RecoveryFile> {
            // Without a text for the sheets there is no recovery file to hand over. Otherwise the
            // file name and folder go with it, which recover() puts back.
            std::optional<std::string> bytes = netWorthFileText(sheets_);
            if (!bytes)
                return std::nullopt;
            return RecoveryFile { RecoveryKind::NetWorth, state_.loadedFileName, fileFolder_, 0, 0,
                std::move(*bytes) };
        },
        this);
    // The signal comes for a pushed step as well as for undo and redo; stepMoved() tells them
    // apart by restored_. The keeper is told after it, when changed_ is settled.
    connect(&undo_, &QUndoStack::indexChanged, this, guarded(state_, user_, this, [this] {
        stepMoved();
        keeper_->changed();
    }));
}

// Takes over the sheets of a recovery copy as unsaved work. The history starts afresh here, so
// undo cannot go back to what the screen held before.
void NetWorthCalc::recover(NetWorthSheets sheets, const std::string &fileName,
    const std::string &folder, const QDateTime &changed)
{
    sheets_ = std::move(sheets);
    // Nothing of it is saved: leaving asks, and the next save writes it.
    kept_ = NetWorthSheets {};
    changed_ = true;
    state_.loadedFileName = fileName;
    state_.chosenFolder = folder;
    fileFolder_ = folder;
    // Folder and name are joined without a separator, so the folder must end with its own; opening
    // and saving rely on the same. A statement that never had a file name has nothing to report to
    // the guard.
    if (!fileName.empty())
        guard_.recovered(folder + fileName);
    startHistory();
    showSheets();
    keeper_->changed(changed);
}

// The cells of both grids are stored beside the sheets because they can differ from what the
// sheets would give: between calculations a grid holds freshly typed text next to the totals of
// the last calculation.
NetWorthSnapshot NetWorthCalc::snapshot() const
{
    NetWorthSnapshot snapshot;
    snapshot.sheets = sheets_;
    snapshot.changed = changed_;
    snapshot.changesShown = changesShown_;
    snapshot.grids = { grids_[0]->cells(), grids_[1]->cells() };
    return snapshot;
}

// Puts back sheets, flags and cells as they were, without totalling again, so a state from before
// a calculation returns with its old totals and its changes notice.
void NetWorthCalc::restoreSnapshot(const NetWorthSnapshot &snapshot)
{
    sheets_ = snapshot.sheets;
    changed_ = snapshot.changed;
    changesShown_ = snapshot.changesShown;
    netInfo_->setVisible(changesShown_);
    for (SheetSide side : { SheetSide::Assets, SheetSide::Liabilities }) {
        EditableGrid *grid = grids_[index(side)];
        GridModel cells = snapshot.grid(side);
        // The chosen cell stays chosen; the next key typed replaces its text.
        cells.setCurrent(std::max(grid->editRow(), 1), grid->editColumn());
        grid->setCells(std::move(cells));
        // With no typed text, the next key also reports that it continues nothing, so it does not
        // count as part of the typing before the undo.
        grid->typedText().clear();
    }
    net_->setText(QString::fromStdString(netWorthLabelText(sheets_.netWorth, state_.currency())));
    // Tells stepMoved() that the coming index change is due to a restored state and not to a new
    // step.
    restored_ = true;
}

// Call this after the change is complete, with a snapshot taken before it: the state after the
// step is read here. Flags such as changesShown_ must be set by then, or a redo would bring back
// the wrong ones.
void NetWorthCalc::pushStep(
    const QString &name, NetWorthSnapshot before, int mergeKey, bool continues)
{
    undo_.push(new SnapshotStep<NetWorthSnapshot>(
        name, std::move(before), snapshot(),
        [this](const NetWorthSnapshot &snapshot) { restoreSnapshot(snapshot); }, mergeKey,
        continues));
}

// Settles changed_ after an undo or redo; a newly pushed step finds restored_ false and returns at
// once. Undoing past a save leaves the clean point, so changed_ becomes true even if the restored
// snapshot says false. If nothing was saved since opening, the snapshot's own value stands.
void NetWorthCalc::stepMoved()
{
    if (!std::exchange(restored_, false))
        return;
    // Back at the statement as it was opened or saved: nothing to save.
    // Elsewhere after a save, the sheets differ from the file.
    if (undo_.isClean())
        changed_ = false;
    else if (savedSinceOpen_)
        changed_ = true;
}

// Makes the present statement the clean starting point. The older steps go, since their snapshots
// belong to another statement and undoing one would bring that statement back.
void NetWorthCalc::startHistory()
{
    undo_.clear();
    undo_.setClean();
    savedSinceOpen_ = false;
}

// Gives every cell a number of its own, so that typing in different cells has different merge
// keys. With a row limit of 30 a sheet takes 32 rows of two: in sheet 0, row 30, column 1 gives
// 61, while sheet 1 starts at 64. Columns must be 0 or 1.
int NetWorthCalc::cellKey(SheetSide side, int row, int col) const
{
    return (index(side) * (SheetRowLimit + 2) + row) * 2 + col;
}

void NetWorthCalc::buildSheets()
{
    for (SheetSide side : { SheetSide::Assets, SheetSide::Liabilities }) {
        auto *grid = new EditableGrid(user_, this);
        grid->setObjectName(
            side == SheetSide::Assets ? QStringLiteral("NGrid1") : QStringLiteral("NGrid2"));
        if (side == SheetSide::Assets)
            place(grid, 0, 90, 4700, 5145);
        else
            place(grid, 4770, 90, 4695, 5145);
        // The signal reports later changes of scale only, so the present scale is set by hand as
        // well.
        connect(this, &FullScreen::scaleChanged, grid, &GridControl::setScale);
        grid->setScale(scale());
        // Tab goes on from one sheet to the other and to the buttons.
        grid->setTabKeyNavigation(false);
        grid->setTableName(
            side == SheetSide::Assets ? QStringLiteral("Assets") : QStringLiteral("Liabilities"));
        // Either sheet saves the whole statement, from the amounts it holds.
        grid->exportTable = [this] { return netWorthExport(sheets_); };
        // A function and not a stored symbol, so the grid can ask for the currency in force at the
        // time.
        grid->currencySymbol = [this] { return state_.currency(); };
        // Stored before connectGrid(), which looks the grid up in this array.
        grids_[index(side)] = grid;
        connectGrid(side);
    }
    insert_[0] = place(cyanButton(QStringLiteral("&Insert blank line"), this), 0, 5250, 4695, 325);
    insert_[0]->setObjectName(QStringLiteral("InsertAss"));
    insert_[0]->setAccessibleName(QStringLiteral("Insert blank line in the Assets"));
    insert_[1]
        = place(cyanButton(QStringLiteral("Insert &blank line"), this), 4770, 5250, 4695, 325);
    insert_[1]->setObjectName(QStringLiteral("InsertLiab"));
    insert_[1]->setAccessibleName(QStringLiteral("Insert blank line in the Liabilities"));
    connect(insert_[0], &QPushButton::clicked, this,
        guarded(context(), this, [this] { insertBlankLine(SheetSide::Assets); }));
    connect(insert_[1], &QPushButton::clicked, this,
        guarded(context(), this, [this] { insertBlankLine(SheetSide::Liabilities); }));
}

void NetWorthCalc::buildNetLine()
{
    auto *netCaption
        = place(new QLabel(QStringLiteral(" Net Worth  ="), this), 3240, 5640, 1545, 255);
    netCaption->setObjectName(QStringLiteral("Label3"));
    setBackgroundColour(netCaption, colour::Cyan);
    // The amount grows to the right, up to the changes notice.
    net_ = place(new GrowingLabel(this), 4800, 5640, 7155 - 4800 - 30, 255);
    // The inner label is tied, not net_ itself, because net_ is an empty widget and the label
    // holds the amount.
    tieToCaption(net_->label(), netCaption);
    netInfo_
        = place(new QLabel(QStringLiteral("Changes made, Calculate"), this), 7155, 5610, 2265, 285);
    netInfo_->setObjectName(QStringLiteral("NetInfo"));
    netInfo_->setAlignment(Qt::AlignCenter);
    setBackgroundColour(netInfo_, colour::Cyan);
    // Hidden until an entry is edited; showChangesMade() shows it and calculate() hides it again.
    netInfo_->hide();
}

// Runs after buildSheets(), whose first grid the panel is given, and before buildButtons(), which
// ties the Help button to quickHelp_.
void NetWorthCalc::buildHelpPanel()
{
    // The help lies over both sheets and hides neither.
    quickHelp_ = new QuickHelp(this, context(), { 0, 1290, 9450, 4650 }, true, nullptr);
    QuickHelpPanel *panel = quickHelp_->panel();
    panel->setObjectName(QStringLiteral("NTextBox"));
    panel->setFirstBox(grids_[0]);
    quickHelp_->closesWhenLeft();
    connect(quickHelp_, &QuickHelp::closed, panel, &QPlainTextEdit::clear);
}

void NetWorthCalc::buildButtons()
{
    ButtonRow bar(this, ButtonRow::StandardFrame,
        { { BarButton::Exit, { 210, 6000, 1455, 325 } },
            { BarButton::Printer, { 1890, 6000, 1230, 325 } },
            { BarButton::Help, { 3330, 6000, 1365, 325 } } });
    exit_ = bar.button(BarButton::Exit);
    printer_ = bar.button(BarButton::Printer);
    helpButton_ = bar.button(BarButton::Help);
    open_ = bar.add(QStringLiteral("&Open File"), { 4950, 6000, 1230, 325 });
    save_ = bar.add(QStringLiteral("&Save File"), { 6450, 6000, 1230, 325 });
    calc_ = bar.add(barButtonCaption(BarButton::Calculate), { 8010, 6000, 1230, 325 });
    exit_->setObjectName(QStringLiteral("NExit"));
    printer_->setObjectName(QStringLiteral("NPrinter"));
    helpButton_->setObjectName(QStringLiteral("NHelp"));
    open_->setObjectName(QStringLiteral("Loadnet"));
    save_->setObjectName(QStringLiteral("SaveNet"));
    calc_->setObjectName(QStringLiteral("NCalc"));
    quickHelp_->setButton(helpButton_);
    const std::pair<QPushButton *, std::function<void()>> handlers[] = {
        { exit_, [this] { exitToMenu(); } },
        { printer_, [this] { printStatement(); } },
        { helpButton_, [this] { toggleQuickHelp(); } },
        { open_, [this] { openFile(); } },
        { save_, [this] { saveFile(); } },
        { calc_, [this] { calculate(); } },
    };
    for (const auto &[button, handler] : handlers)
        connect(button, &QPushButton::clicked, this, guarded(context(), this, handler));
}

void NetWorthCalc::buildExit()
{
    // Sheets typed into, calculated or not, and not saved: the user may go
    // back and save them.
    leaving_.ask(Question::FileWillBeErased, [this] { return differsFromKept(); });
    // Emptying both sheets_ and kept_ leaves no difference to ask about, and the new history keeps
    // undo from bringing the abandoned entries back.
    leaving_.release([this] {
        changed_ = false;
        state_.entryEdited = false;
        state_.loadedFileName.clear();
        sheets_ = NetWorthSheets {};
        startHistory();
        kept_ = NetWorthSheets {};
    });
}

// Each call places its second widget right after its first, so the pairs form one chain and must
// stay in this order. A new control goes in by splitting the pair around it.
void NetWorthCalc::setTabOrders()
{
    setTabOrder(grids_[0], grids_[1]);
    setTabOrder(grids_[1], insert_[0]);
    setTabOrder(insert_[0], insert_[1]);
    setTabOrder(insert_[1], exit_);
    setTabOrder(exit_, printer_);
    setTabOrder(printer_, helpButton_);
    setTabOrder(helpButton_, open_);
    setTabOrder(open_, save_);
    setTabOrder(save_, calc_);
}

QWidget *NetWorthCalc::firstFocus() const
{
    return grids_[0];
}

QString NetWorthCalc::netWorthText() const
{
    return net_->text();
}

// The grid reports only row and column, so each callback carries its side along, captured by value
// because it is called long after this function has returned.
void NetWorthCalc::connectGrid(SheetSide side)
{
    EditableGrid *grid = grids_[index(side)];
    grid->onCharacter
        = [this, side](int row, int col, char32_t key) { typeCharacter(side, row, col, key); };
    grid->onBackspace = [this, side](int row, int col) { backspace(side, row, col); };
    grid->onDelete = [this, side](int row, int col) { deleteEntry(side, row, col); };
}

void NetWorthCalc::typeCharacter(SheetSide side, int row, int col, char32_t key)
{
    // The check has to come before the row is used: the grid's row number indexes the sheet
    // unshifted, and the grid has more rows than may be edited.
    if (row > SheetRowLimit) {
        showMessage(Message::RowLimit30);
        return;
    }
    if (key == U'"')
        return; // names never hold a double quote: the file quotes them
    EditableGrid *grid = grids_[index(side)];
    SheetRow &entry = sheets_.sheet(side)[static_cast<size_t>(row)];
    std::string &typed = grid->typedText();
    // Taken before anything changes. If the key is refused below, the snapshot is simply dropped
    // and no step is pushed.
    NetWorthSnapshot before = snapshot();
    // The characters typed into one cell since it was chosen are one step.
    const bool continues = !typed.empty();
    if (col == 0) {
        // A name already 1000 characters long takes no further one; the key is refused with a beep
        // and the entry stays as it is.
        if (!fitsCp1252(key) || characterCount(typed) >= NameLimit) {
            user_.beep();
            return;
        }
        // The typed text, not the old name, is what grows. It is empty for a newly chosen cell, so
        // the first key replaces the name and later ones add to it.
        appendUtf8(typed, key);
        entry.name = SheetCell::text(typed);
        grid->setCellText(row, 0, typed);
    } else {
        if (grid->typeAmount(key) != CellKey::Accepted)
            return;
        const double value = leadingNumber(typed);
        // The accepted key already stands at the end of typed, which refers to the grid's own
        // text. Digits and the period are one byte each, so one pop_back() undoes it; the entry
        // itself has not been touched yet.
        if (!fitsMoney(value)) {
            typed.pop_back();
            user_.beep();
            return;
        }
        entry.value = SheetCell::number(Money::fromDouble(value));
        // The cell is written from the stored amount and not from the typed characters, so the
        // screen shows what the sheet really holds.
        grid->setCellText(row, 1, typedValueText(entry.value.amount()));
    }
    showChangesMade();
    pushStep(QStringLiteral("Typing"), std::move(before), cellKey(side, row, col), continues);
}

// Works differently by column: a name loses its last character, an amount is cleared as a whole.
void NetWorthCalc::backspace(SheetSide side, int row, int col)
{
    if (row > SheetRowLimit) {
        showMessage(Message::RowLimit30);
        return;
    }
    EditableGrid *grid = grids_[index(side)];
    SheetRow &entry = sheets_.sheet(side)[static_cast<size_t>(row)];
    NetWorthSnapshot before = snapshot();
    const bool continues = !grid->typedText().empty();
    if (col == 0) {
        // Starts from the text shown, so it also works on a cell nothing was typed into yet. The
        // rest becomes the typed text: "Car" turns into "Ca", and a following "t" makes "Cat"
        // instead of replacing the name.
        std::string shown = grid->cells().text(row, 0);
        dropLastCharacter(shown);
        grid->typedText() = shown;
        entry.name = SheetCell::text(shown);
        grid->setCellText(row, 0, shown);
    } else {
        grid->typedText().clear();
        entry.value = SheetCell();
        grid->setCellText(row, 1, std::string());
    }
    showChangesMade();
    pushStep(QStringLiteral("Typing"), std::move(before), cellKey(side, row, col), continues);
}

// Empties one cell, name or amount, and leaves the other half of the row alone. Unlike typing, it
// passes no cell key to pushStep().
void NetWorthCalc::deleteEntry(SheetSide side, int row, int col)
{
    // Below row 30 lie the totals, which are no sheet rows.
    if (row > SheetRowLimit) {
        showMessage(Message::RowLimit30);
        return;
    }
    EditableGrid *grid = grids_[index(side)];
    SheetRow &entry = sheets_.sheet(side)[static_cast<size_t>(row)];
    NetWorthSnapshot before = snapshot();
    grid->setCellText(row, col, std::string());
    (col == 0 ? entry.name : entry.value) = SheetCell();
    grid->typedText().clear();
    showChangesMade();
    pushStep(QStringLiteral("Delete Entry"), std::move(before));
}

// Only raises the notice. The totals on screen stay those of the last calculation until
// calculate() runs.
void NetWorthCalc::showChangesMade()
{
    changesShown_ = true;
    netInfo_->show();
}

// Totals the sheets in place and shows them only if that worked. On failure the user gets a
// message, the grids keep their cells, and the false result stops callers from recording a step.
bool NetWorthCalc::totalAndShow()
{
    if (totalNetWorth(sheets_) != 0) {
        showMessage(Message::WrongEntry);
        return false;
    }
    showSheets();
    return true;
}

// Rebuilds the cells of both grids and the net worth label from sheets_, without adding anything
// up.
void NetWorthCalc::showSheets()
{
    for (SheetSide side : { SheetSide::Assets, SheetSide::Liabilities }) {
        EditableGrid *grid = grids_[index(side)];
        GridModel cells = netWorthGrid(sheets_, side, state_.currency());
        // The chosen cell stays chosen.
        cells.setCurrent(std::max(grid->editRow(), 1), grid->editColumn());
        grid->setCells(std::move(cells));
    }
    net_->setText(QString::fromStdString(netWorthLabelText(sheets_.netWorth, state_.currency())));
}

void NetWorthCalc::calculate()
{
    // Taken first because totalling can alter the sheets themselves, not just the figures shown.
    NetWorthSnapshot before = snapshot();
    if (!totalAndShow())
        return;
    changed_ = true;
    // Cleared before the step is pushed, so the step's end state has no notice while its starting
    // state keeps it: undoing the calculation shows the notice again.
    changesShown_ = false;
    netInfo_->hide();
    // A calculation that closed gaps or filled sub-totals is a step.
    if (!sameSheets(before.sheets, sheets_))
        pushStep(QStringLiteral("Calculate"), std::move(before));
}

// Goes by the stored counts, which typing, Backspace and Delete do not update; differsFromKept()
// looks at the entries instead.
bool NetWorthCalc::hasRows() const
{
    return sheets_.assetCount > 0 || sheets_.liabilityCount > 0;
}

// Decides both whether leaving asks and whether a recovery copy is due. It compares contents, so
// entries typed and then taken back count as no change, and sheets without entries never count as
// unsaved.
bool NetWorthCalc::differsFromKept() const
{
    return hasEntries(sheets_) && !sameEntries(sheets_, kept_);
}

void NetWorthCalc::openFile()
{
    // The screen is hidden while the chooser is up; finishOpening() shows it again on each path, a
    // cancel included.
    hide();
    state_.modeCode.setChoosingNetWorthFile();
    const std::optional<ChosenFile> chosen = user_.chooseFile(state_, FileKind::NetWorth,
        FileMode::Open, state_.loadedFileName, state_.chosenFolder, this);
    finishOpening(chosen);
}

// Opens a file already known, without the chooser, so the folder and name in the shared state are
// filled in here.
void NetWorthCalc::openGivenFile(const ChosenFile &file)
{
    hide();
    state_.chosenFolder = file.folder;
    state_.chosenFileName = file.name;
    finishOpening(file);
}

// Has three outcomes. After a cancel the statement and its history stay. A file that was read
// replaces the statement. One that could not be read leaves empty sheets with no file name. The
// last two begin a new history.
void NetWorthCalc::finishOpening(const std::optional<ChosenFile> &given)
{
    // Cancelled when another window holds it and the user would not open it.
    std::optional<FileGuard::Opening> opening;
    if (given)
        opening = guard_.beginOpening(given->folder + given->name, this);
    // An opening refused by the guard counts as a cancel from here on.
    const std::optional<ChosenFile> chosen = opening ? given : std::nullopt;
    if (chosen) {
        std::optional<NetWorthSheets> read;
        {
            // The inner block ends the busy cursor before a message can appear.
            const BusyCursor busy;
            read = readNetWorthFile(chosen->folder + chosen->name);
        }
        if (read) {
            sheets_ = std::move(*read);
            state_.loadedFileName = chosen->name;
            fileFolder_ = chosen->folder;
            // The guard takes the file over only once it has been read; on failure it is released
            // instead.
            guard_.opened(std::move(*opening));
            user_.noteFileUsed(FileKind::NetWorth, chosen->folder + chosen->name);
        } else {
            guard_.release();
            showMessage(Message::FileNotFound);
            state_.reportNotes.assign(4, std::string());
            state_.reportLines.assign(4, std::string());
            sheets_ = NetWorthSheets {};
            state_.loadedFileName.clear();
        }
    }
    state_.modeCode.reset();
    // Totalling comes before kept_ is set, because it can close gaps in the sheets. Kept earlier,
    // an untouched file could look edited.
    totalAndShow();
    if (chosen) {
        startHistory();
        kept_ = sheets_;
        keeper_->changed();
    }
    show();
    grids_[0]->setFocus();
}

void NetWorthCalc::saveFile()
{
    hide();
    if (!hasRows()) {
        showMessage(Message::NoRecords);
    } else {
        state_.modeCode.setChoosingNetWorthFile();
        // A function, because the guard gets both a first choice and a way to ask for another one.
        const auto choose = [this] {
            return user_.chooseFile(state_, FileKind::NetWorth, FileMode::Save,
                state_.loadedFileName, state_.chosenFolder, this);
        };
        // Asked first when the file is open elsewhere, changed on disk or read-only.
        const std::optional<ChosenFile> chosen = guard_.confirmSaveTarget(choose(), choose, this);
        if (!chosen)
            forgetFolderAfterCancel();
        if (chosen) {
            // The pattern left in the name box is no name to save under.
            const bool pattern = chosen->name.find_first_of("*?") != std::string::npos;
            // Begins as a failure, so a name with * or ? skips the writing and ends at the message
            // about a bad file name.
            WriteResult written { false, "a pattern" };
            if (!pattern) {
                const BusyCursor busy;
                written = writeNetWorthFile(chosen->folder + chosen->name, sheets_);
            }
            // replaced without ok means the new file is in place but may not be durable. That
            // counts as saved, with a message of its own at the end.
            if (written.ok || written.replaced) {
                state_.loadedFileName = chosen->name;
                undo_.setClean();
                savedSinceOpen_ = true;
                kept_ = sheets_;
                fileFolder_ = chosen->folder;
                guard_.saved(chosen->folder + chosen->name);
                // setClean() does not move the stack's index, so the signal that normally informs
                // the keeper does not come. It is told by hand, after kept_ is set, since it asks
                // differsFromKept().
                keeper_->changed();
                user_.noteFileUsed(FileKind::NetWorth, chosen->folder + chosen->name);
                if (!written.ok)
                    showMessage(Message::SavedNotDurable);
            } else {
                showMessage(Message::BadNetWorthFileName);
            }
        }
    }
    state_.modeCode.reset();
    changed_ = false;
    show();
    grids_[0]->setFocus();
}

void NetWorthCalc::forgetFolderAfterCancel()
{
    // After a cancel the next chooser opens in the documents folder again.
    state_.chosenFolder.clear();
}

void NetWorthCalc::printStatement()
{
    // Empty sheets print too, with zero totals.
    if (!user_.askHeaderLine(state_, this))
        return;
    Printout printout = newPrintout();
    printNetWorthStatement(sheets_, state_.reportContext(), printout);
    user_.printPrintout(printout, this);
}

void NetWorthCalc::insertBlankLine(SheetSide side)
{
    if (side == SheetSide::Assets)
        state_.modeCode.setInsertingIntoAssets();
    else
        state_.modeCode.setInsertingIntoLiabilities();
    const int editRow = grids_[index(side)]->editRow();
    state_.insertRowNumber = editRow;
    const std::optional<std::string> typed = user_.askValue(state_, ValuePrompt { editRow }, this);
    if (typed) {
        const auto n = parseBoxText(*typed).roundToWhole();
        // Limited while still 64 bits wide, so that a huge number cannot wrap when narrowed to
        // int. With a row limit of 30, 500 becomes 30, and anything below -1 becomes -1.
        const int row = int(std::clamp<std::int64_t>(n, -1, SheetRowLimit));
        NetWorthSnapshot before = snapshot();
        // The namespace is spelled out because the member function of the same name would hide the
        // free one. If it returns false, no step is recorded.
        if (tallimar::insertBlankLine(sheets_, side, row)) {
            state_.modeCode.reset();
            if (totalAndShow())
                pushStep(QStringLiteral("Insert Blank Line"), std::move(before));
        }
    }
    state_.modeCode.reset();
}

void NetWorthCalc::toggleQuickHelp()
{
    // The panel is emptied each time it closes, so the text is handed over again on every opening.
    if (quickHelp_->isOpen())
        quickHelp_->close();
    else
        quickHelp_->open(netWorthHelpText());
}

bool NetWorthCalc::exitToMenu()
{
    // Sheets emptied since the last calculation leave without the question
    // and keep what is loaded.
    if (changed_ && !hasRows()) {
        // Goes past leaving_, so the clean-up set in buildExit() is not called here.
        host_.returnToMenu(this);
        return true;
    }
    return leaving_.run(context(), this);
}

bool NetWorthCalc::mayClose()
{
    // Uses the same leaving_ as the Exit button, so closing is subject to the same question about
    // unsaved entries.
    return leaving_.mayLeave(context(), this);
}

void NetWorthCalc::showMessage(Message message)
{
    user_.showMessage(state_, message, this);
}

// The undo stack is a member: it goes before the widget does, and the steps
// it drops on the way out must not reach a screen half taken down.
NetWorthCalc::~NetWorthCalc()
{
    // The connection was made with this as its context, so naming this as the receiver cuts off
    // the lambda too. QObject's own destructor would do so only after the members are gone.
    QObject::disconnect(&undo_, nullptr, this, nullptr);
}

} // namespace tallimar::ui

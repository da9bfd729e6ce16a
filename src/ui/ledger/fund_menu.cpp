// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ledger/fund_menu.h"

#include "core/ledger/ledger.h"
#include "core/ledger/ledger_file.h"
#include "core/ledger/ledger_sort.h"
#include "ui/common/accessible_names.h"
#include "ui/common/busy_cursor.h"
#include "ui/common/context_menu.h"
#include "ui/common/modal_forms.h"
#include "ui/common/recovery_keeper.h"
#include "ui/common/undo_steps.h"
#include "ui/common/user_interaction.h"
#include "ui/ledger/fund_choose.h"
#include "ui/ledger/fund_curr_value.h"
#include "ui/ledger/fund_record_entry.h"
#include "ui/ledger/fund_table.h"
#include "ui/ledger/statement_import.h"

#include "core/common/program_files.h"
#include "core/import/import_mapping.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <utility>

namespace tallimar::ui {

namespace {

// Runs the investment manager from one menu: each button checks the ledger, then changes it or
// opens a screen in the menu's place through subHost_. The ledger, its file name and the mode code
// live in the shared AppState, so the menu and its screens work on the same data. A change is
// bracketed by two snapshots and pushed on undo_; moves of that stack lead to stepDone(), which
// settles the changed flag and refreshes what is shown, and then to the recovery keeper. Opening,
// recovering or emptying a ledger starts a new history, because old snapshots do not belong to it.
const QString MenuCaption = QStringLiteral(" Investment Management Menu");
const QColor Green(0, 255, 0);

template <typename Screen> ManagerScreenFactory make()
{
    return [](ScreenContext context, QWidget *parent) { return new Screen(context, parent); };
}

// The screens the menu opens. The record entry and the current value of all
// funds are made here once the program has them.
ManagerScreenFactory entryScreenFactory()
{
    return make<FundRecordEntry>();
}
ManagerScreenFactory currentValueScreenFactory()
{
    // Context and parent are captured by value in the inner function, because it runs at
    // "&Calculate", long after this factory call has returned.
    return [](ScreenContext context, QWidget *parent) {
        auto *screen = new FundCurrValue(context, parent);
        // The current values take the price screen's place, on the table screen.
        screen->showTable = [context, parent] {
            // The screen knows its host as a plain ScreenHost, while open() is called on
            // SubMenuHost. Under another kind of host the cast gives null and no table opens.
            if (auto *host = dynamic_cast<SubMenuHost *>(&context.host))
                host->open(new FundTable(context, parent));
        };
        return screen;
    };
}

// The statements the import reads, chosen in a file dialog.
std::optional<std::string> chooseStatementFile(QWidget *parent)
{
    QFileDialog dialog(formOwner(parent), QStringLiteral("Import Statement"), QString(),
        QStringLiteral("Statements (*.ofx *.OFX *.qfx *.QFX *.qif *.QIF *.csv *.CSV *.txt *.TXT);;"
                       "All files (*)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // An accepted dialog without a selected file counts as a cancel, which keeps front() below off
    // an empty list.
    if (runForm(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

// A problem with a file that keeps nothing from going on, said once.
void showFileNotice(const std::string &text, QWidget *parent)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Tallimar"), QString::fromStdString(text),
        QMessageBox::Ok, formOwner(parent));
    box.setTextFormat(Qt::PlainText);
    runForm(box);
}

// The saved profiles and the preview; the ledger after "&Import". The ids
// and links of the import go into the ledger's memory.
std::function<std::optional<Ledger>(const Ledger &, const std::string &, QWidget *)>
previewImportFactory(const AppState &state, ImportMemory &memory)
{
    return [&state, &memory](const Ledger &ledger, const std::string &path, QWidget *parent) {
        const ProgramFiles files = findProgramFiles();
        StatementImport form(ledger, path, loadProfiles(files.settingsFolder, files.sampleFolder),
            profilesWritePath(files.settingsFolder), state.settings.currencySymbol, parent, memory);
        if (runForm(form) != QDialog::Accepted || form.plan().added == 0)
            return std::optional<Ledger>();
        memory.merge(form.plan().memory);
        return std::optional<Ledger>(form.result());
    };
}

// The information box lies centred under the buttons and grows with its text.
constexpr int InfoTop = 5040;
constexpr int InfoHeight = 405;
constexpr double InfoPoints = 9.75;

} // namespace

FundMenu::FundMenu(ScreenContext context, QWidget *parent)
    : FullScreen(parent)
    , entryScreen(entryScreenFactory())
    , currentValueScreen(currentValueScreenFactory())
    , recordTableScreen(make<FundTable>())
    , chooseFund(&FundChoose::choose)
    , chooseStatement(&chooseStatementFile)
    , previewImport(previewImportFactory(context.state, importMemory_))
    , state_(context.state)
    , user_(context.user)
    , host_(context.host)
    , subHost_(context.host, this, MenuCaption)
    , guard_(context.user)
{
    setObjectName(QStringLiteral("FundMenu"));
    setBackground(colour::Blue);
    host_.setCaption(MenuCaption);

    // A fresh, empty ledger for as long as the menu is open.
    emptyLedger();
    state_.reportLines.assign(4, std::string());
    state_.reportNotes.assign(4, std::string());
    state_.chartKind = ChartKind::FundValues;
    state_.modeCode.reset();

    buildButtons();
    buildInfoBox();
    showLedgerInfo();

    exit_.ask(Question::FileWillBeErased, [this] { return mustAskBeforeLeaving(); });
    exit_.release([this] { emptyLedger(); });

    undo_.setUndoLimit(UndoLimit);
    undoActions_ = new UndoActions(undo_, this);
    undoActions_->addTo(this);
    useActionsContextMenu(this);
    // The recovery copy: after every step, and every 30 seconds while the
    // ledger holds changes that are not saved.
    keeper_ = new RecoveryKeeper(
        host_.recovery(),
        [this] {
            return (!undo_.isClean() || state_.ledger.changed)
                && state_.ledger.ledger.fundCount() > 0;
        },
        [this]() -> std::optional<RecoveryFile> {
            std::optional<std::string> bytes = ledgerFileText(state_.ledger.ledger);
            if (!bytes)
                return std::nullopt;
            return RecoveryFile { RecoveryKind::Ledger, state_.loadedFileName, fileFolder_, 0, 0,
                std::move(*bytes) };
        },
        this);
    connect(&undo_, &QUndoStack::indexChanged, this, guarded(state_, user_, this, [this] {
        stepDone();
        keeper_->changed();
    }));
}

void FundMenu::recover(
    Ledger ledger, const std::string &fileName, const std::string &folder, const QDateTime &changed)
{
    startHistory();
    state_.ledger.clear();
    state_.ledger.ledger = std::move(ledger);
    state_.ledger.changed = true;
    // The ids of the file it came from; those of records not in it are not
    // used.
    importMemory_ = fileName.empty() ? ImportMemory() : readImportMemory(folder + fileName).memory;
    state_.loadedFileName = fileName;
    state_.chosenFolder = folder;
    fileFolder_ = folder;
    if (!fileName.empty())
        guard_.recovered(folder + fileName);
    state_.summaryTable.release();
    showLedgerInfo();
    keeper_->changed(changed);
}

// Makes the ledger now in memory the clean starting point. Callers that exchange the ledger for
// good use this; replaceLedger() records a step instead, so that the exchange can be taken back.
void FundMenu::startHistory()
{
    undo_.clear();
    undo_.setClean();
    savedSinceOpen_ = false;
}

// The caller must take the earlier snapshot before touching the ledger; the later one is taken
// here. Equal snapshots push nothing, which also spares the steps waiting for Redo, since a push
// would drop them.
void FundMenu::recordStep(const QString &name, const LedgerSnapshot &before)
{
    LedgerSnapshot after = snapshotOf(state_.ledger);
    if (after == before)
        return;
    undo_.push(new SnapshotStep<LedgerSnapshot>(name, before, std::move(after),
        [this](const LedgerSnapshot &snapshot) { restoreSnapshot(snapshot); }));
}

void FundMenu::replaceLedger(Ledger ledger, const QString &stepName)
{
    // Taken before the move below, which overwrites the ledger this step has to bring back.
    const LedgerSnapshot before = snapshotOf(state_.ledger);
    state_.ledger.ledger = std::move(ledger);
    state_.ledger.changed = true;
    // Prices are kept by fund number, and in the new ledger the same number may belong to another
    // fund.
    state_.ledger.forgetPrices();
    state_.summaryTable.release();
    recordStep(stepName, before);
    showLedgerInfo();
}

void FundMenu::restoreSnapshot(const LedgerSnapshot &snapshot)
{
    tallimar::restoreSnapshot(state_.ledger, snapshot);
    state_.summaryTable.release();
    // Tells stepDone(), which runs when the stack reports its new index, that the ledger was
    // changed by Undo or Redo and the screen does not show it yet.
    restored_ = true;
}

// Reads and lowers restored_ in one go, so one Undo or Redo refreshes once. Suppose two steps were
// made and then saved, which makes index 2 the clean one. Undo moves to index 1, and
// savedSinceOpen_ raises the changed flag; Redo returns to index 2 and the flag is lowered.
void FundMenu::stepDone()
{
    // A step just pushed was done by its screen, which shows it already.
    if (!std::exchange(restored_, false))
        return;
    // Back at the file as it was opened or saved: nothing to save. Elsewhere
    // after a save, the ledger differs from the file whatever the step.
    if (undo_.isClean())
        state_.ledger.changed = false;
    else if (savedSinceOpen_)
        state_.ledger.changed = true;
    // The record entry shows the ledger in its own fields and has to reload them itself; otherwise
    // the information box is what needs refreshing.
    if (auto *entry = qobject_cast<FundRecordEntry *>(subHost_.currentScreen()))
        entry->ledgerRestored();
    else
        showLedgerInfo();
}

void FundMenu::buildButtons()
{
    // One row of the button tables: the member that receives the button, its object name, its
    // caption and the method a click calls.
    struct Entry
    {
        QPushButton **button;
        const char *name;
        const char *caption;
        void (FundMenu::*action)();
    };
    const Entry left[] = {
        { &loadFile_, "Loadfile", "&Open a File from Disk", &FundMenu::openFile },
        { &editRec_, "Editrec", "&Add and Edit Records", &FundMenu::addAndEditRecords },
        { &display_, "Display", "&Display Data", &FundMenu::displayData },
        { &compCurr_, "CompCurr", "&Compute Current Value", &FundMenu::computeCurrentValue },
    };
    const Entry right[] = {
        { &saveFile_, "SaveFile", "&Save Current File to Disk", &FundMenu::saveFile },
        { &sortRec_, "SortRec", "S&ort Records", &FundMenu::sortRecords },
        { &help7_, "Help7", "Quick &Help", &FundMenu::showQuickHelp },
    };
    // Rows are 900 units apart: the fourth button on the left lies at 1080 + 3 * 900 = 3780, level
    // with the exit button placed separately below.
    const auto add = [this](const Entry &e, int x, int y) {
        QPushButton *button = makeButton(QString::fromLatin1(e.caption), this);
        button->setObjectName(QString::fromLatin1(e.name));
        setButtonColour(button, colour::Cyan);
        place(button, x, y, 3600, 495, 9.75);
        *e.button = button;
        // Copied out of the entry, because the tables are local to this method and are gone when
        // the button is clicked.
        const auto action = e.action;
        connect(button, &QPushButton::clicked, this,
            guarded(state_, user_, this, [this, action] { (this->*action)(); }));
    };
    for (int i = 0; i < 4; ++i)
        add(left[i], 900, 1080 + i * 900);
    for (int i = 0; i < 3; ++i)
        add(right[i], 4980, 1080 + i * 900);
    // The exit returns whether the user stayed, so it is connected apart.
    exitButton_ = makeButton(QStringLiteral("E&xit to Main Menu"), this);
    exitButton_->setObjectName(QStringLiteral("Exitbutton"));
    setButtonColour(exitButton_, colour::Cyan);
    place(exitButton_, 4980, 1080 + 3 * 900, 3600, 495, 9.75);
    connect(exitButton_, &QPushButton::clicked, this,
        guarded(state_, user_, this, [this] { exitToMainMenu(); }));

    setTabOrder(loadFile_, editRec_);
    setTabOrder(editRec_, display_);
    setTabOrder(display_, compCurr_);
    setTabOrder(compCurr_, saveFile_);
    setTabOrder(saveFile_, sortRec_);
    setTabOrder(sortRec_, help7_);
    setTabOrder(help7_, exitButton_);

    // The import stands apart, under the information box.
    import_ = makeButton(QStringLiteral("&Import Statement..."), this);
    import_->setObjectName(QStringLiteral("ImportStatement"));
    setButtonColour(import_, colour::Cyan);
    place(import_, (DesignWidth - 3600) / 2, 5700, 3600, 495, 9.75);
    connect(import_, &QPushButton::clicked, this,
        guarded(state_, user_, this, [this] { importStatementFile(); }));
    setTabOrder(exitButton_, import_);
}

void FundMenu::buildInfoBox()
{
    label1_ = new QLabel(QStringLiteral("   Information"), this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setAlignment(Qt::AlignCenter);
    QPalette palette = label1_->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label1_->setPalette(palette);
    place(label1_, 3540, InfoTop - 420, 2400, 375, 9.75);

    infoBox_ = new QLabel(this);
    infoBox_->setTextFormat(Qt::PlainText); // it names the file
    infoBox_->setObjectName(QStringLiteral("InfoBox"));
    infoBox_->setFrameShape(QFrame::Box);
    infoBox_->setAlignment(Qt::AlignCenter);
    setBackgroundColour(infoBox_, Green);
    tieToCaption(infoBox_, label1_);
    connect(this, &FullScreen::scaleChanged, this, [this] { placeInfoBox(); });
}

void FundMenu::placeInfoBox()
{
    // Not placed through place(): its width follows its text, not a box.
    const QFont font = scaledFont(QStringLiteral("MS Sans Serif"), InfoPoints, true, scale());
    infoBox_->setFont(font);
    const QFontMetrics metrics(font);
    const QRect row = toPixels(QRect(0, InfoTop, DesignWidth, InfoHeight));
    // Text width plus two average characters and 4 pixels, but no wider than the menu. A text of
    // 300 pixels with characters of 8 gives 300 + 16 + 4 = 320; in a row of 960 that starts at
    // (960 - 320) / 2 = 320.
    const int w = std::min(
        width(), metrics.horizontalAdvance(infoBox_->text()) + metrics.averageCharWidth() * 2 + 4);
    const int x = std::max(0, row.x() + (row.width() - w) / 2);
    infoBox_->setGeometry(x, row.y(), w, std::max(row.height(), metrics.height() + 6));
}

QWidget *FundMenu::firstFocus() const
{
    return loadFile_;
}

void FundMenu::showEvent(QShowEvent *event)
{
    FullScreen::showEvent(event);
    // A screen of the manager may have changed the counts or the file name.
    showLedgerInfo();
    // Lifts the block that openManagerScreen() or the record entry put on Undo and Redo, now that
    // the menu is in front again.
    undoActions_->setBlocked(false);
}

void FundMenu::showLedgerInfo()
{
    infoBox_->setText(
        QString::fromStdString(ledgerInfoText(state_.ledger.ledger, state_.loadedFileName)));
    // The width follows the text, so each new text needs a new placement.
    placeInfoBox();
}

ScreenContext FundMenu::subContext()
{
    return ScreenContext { state_, user_, subHost_ };
}

void FundMenu::openManagerScreen(const ManagerScreenFactory &factory)
{
    if (!factory || subHost_.currentScreen())
        return;
    QWidget *screen = nullptr;
    try {
        screen = factory(subContext(), parentWidget());
    } catch (...) {
        // A screen that failed while it was made (message 3 follows) leaves
        // this menu shown, under its own caption.
        host_.setCaption(MenuCaption);
        throw;
    }
    if (!screen)
        return;
    // Steps are taken back on the menu and the record entry; the tables
    // and the prices show figures of the ledger as it is.
    if (auto *entry = qobject_cast<FundRecordEntry *>(screen)) {
        entry->recordStep = [this](const QString &name, const LedgerSnapshot &before) {
            recordStep(name, before);
        };
        entry->entryModeChanged = [this](bool on) { undoActions_->setBlocked(on); };
        undoActions_->addTo(entry);
        useActionsContextMenu(entry);
    } else {
        undoActions_->setBlocked(true);
    }
    subHost_.open(screen);
}

void FundMenu::showMessage(Message message)
{
    user_.showMessage(state_, message, this);
}

// True means refused: the message has been shown and the caller must return at once.
bool FundMenu::refuseWithoutRecords()
{
    if (state_.ledger.ledger.hasRecords())
        return false;
    showMessage(Message::NoRecords);
    return true;
}

void FundMenu::openFile()
{
    hide();
    state_.modeCode.setChoosingLedgerFile();
    const std::optional<ChosenFile> chosen = user_.chooseFile(
        state_, FileKind::Ledger, FileMode::Open, state_.loadedFileName, state_.chosenFolder, this);
    finishOpening(chosen);
}

void FundMenu::openGivenFile(const ChosenFile &file)
{
    hide();
    state_.modeCode.setChoosingLedgerFile();
    // No chooser runs on this path, so the folder and name are entered into the state here before
    // the common part takes over.
    state_.chosenFolder = file.folder;
    state_.chosenFileName = file.name;
    finishOpening(file);
}

void FundMenu::finishOpening(const std::optional<ChosenFile> &chosen)
{
    if (!chosen) {
        state_.modeCode.setFileChooserCancelled();
        // After a cancel the next chooser opens in the documents folder again.
        state_.chosenFolder.clear();
    } else if (std::optional<FileGuard::Opening> opening
        = guard_.beginOpening(chosen->folder + chosen->name, this)) {
        std::optional<Ledger> read;
        {
            const BusyCursor busy;
            read = readLedgerFile(chosen->folder + chosen->name);
        }
        if (read) {
            // Opening replaces the ledger without asking and leaves the
            // changed flag as it was. A damaged memory beside it is said
            // and left alone.
            ImportMemoryRead memory = readImportMemory(chosen->folder + chosen->name);
            importMemory_ = std::move(memory.memory);
            if (!memory.problem.empty())
                showFileNotice(memory.problem, this);
            state_.ledger.ledger = std::move(*read);
            state_.loadedFileName = chosen->name;
            fileFolder_ = chosen->folder;
            guard_.opened(std::move(*opening));
            user_.noteFileUsed(FileKind::Ledger, chosen->folder + chosen->name);
        } else {
            guard_.release();
            showMessage(Message::FileNotFound);
            state_.ledger.ledger.clear();
            importMemory_ = ImportMemory();
            state_.loadedFileName.clear();
            state_.reportLines.assign(4, std::string());
            state_.reportNotes.assign(4, std::string());
            state_.chartKind = ChartKind::FundValues;
        }
        state_.ledger.forgetPrices();
        state_.summaryTable.release();
        startHistory();
        keeper_->changed();
    }
    state_.modeCode.reset();
    show();
    showLedgerInfo();
    loadFile_->setFocus();
}

void FundMenu::saveFile()
{
    hide();
    if (!state_.ledger.ledger.hasRecords()) {
        showMessage(Message::NoRecords);
    } else {
        state_.modeCode.setChoosingLedgerFile();
        const auto choose = [this] {
            return user_.chooseFile(state_, FileKind::Ledger, FileMode::Save, state_.loadedFileName,
                state_.chosenFolder, this);
        };
        // Asked first when the file is open elsewhere, changed on disk or read-only.
        const std::optional<ChosenFile> chosen = guard_.confirmSaveTarget(choose(), choose, this);
        if (!chosen) {
            state_.modeCode.setFileChooserCancelled();
            state_.chosenFolder.clear();
        } else {
            // The pattern left in the name box is no name to save under.
            const bool pattern = chosen->name.find_first_of("*?") != std::string::npos;
            WriteResult written { false, "a pattern" };
            if (!pattern) {
                const BusyCursor busy;
                written = writeLedgerWithMemory(
                    chosen->folder + chosen->name, state_.ledger.ledger, importMemory_);
            }
            if (written.ok || written.replaced) {
                state_.loadedFileName = chosen->name;
                state_.ledger.changed = false;
                undo_.setClean();
                savedSinceOpen_ = true;
                fileFolder_ = chosen->folder;
                guard_.saved(chosen->folder + chosen->name);
                keeper_->changed();
                user_.noteFileUsed(FileKind::Ledger, chosen->folder + chosen->name);
                if (!written.ok && written.reason.starts_with(ImportMemoryNotSaved))
                    showFileNotice(written.reason, this);
                else if (!written.ok)
                    showMessage(Message::SavedNotDurable);
            } else {
                // The old file is as it was; the ledger stays changed.
                showMessage(Message::BadLedgerFileName);
            }
        }
    }
    state_.modeCode.reset();
    show();
    showLedgerInfo();
    saveFile_->setFocus();
}

void FundMenu::addAndEditRecords()
{
    openManagerScreen(entryScreen);
}

void FundMenu::sortRecords()
{
    if (refuseWithoutRecords())
        return;
    // Taken before the changed flag and the order of the funds are touched, so that Undo returns
    // to the state before the sort.
    const LedgerSnapshot before = snapshotOf(state_.ledger);
    state_.ledger.changed = true;
    state_.ledger.forgetPrices();
    state_.summaryTable.release();
    infoBox_->setText(QStringLiteral(" Sorting Funds and Records. "));
    placeInfoBox();
    // Paints at once: the sort holds up the event loop, and a normal update would appear only
    // after it had ended.
    infoBox_->repaint();
    bool sorted = false;
    {
        const BusyCursor busy;
        sortFunds(state_.ledger.ledger);
        sorted = tallimar::sortRecords(state_.ledger.ledger);
    }
    // Recorded even when the records could not be sorted, because the funds were handled first and
    // may already stand in a new order.
    recordStep(QStringLiteral("Sort"), before);
    if (!sorted)
        showMessage(Message::CannotSort);
    showLedgerInfo();
}

void FundMenu::displayData()
{
    if (refuseWithoutRecords())
        return;
    state_.modeCode.setFundValuesShown();
    const int fund = chooseFund ? chooseFund(state_.ledger.ledger, this) : 0;
    // With three funds, 1 to 3 and AllRecordsFund pass, while 0 and 4 count as a cancel. An empty
    // chooser function gives 0 as well.
    const bool listed
        = fund == AllRecordsFund || (fund >= 1 && fund <= state_.ledger.ledger.fundCount());
    // The table screen is made from the context alone, so the choice travels to it in the session
    // and must be stored before the screen opens.
    state_.ledger.selectedFund = listed ? fund : 0;
    if (!listed) {
        state_.modeCode.reset();
        return;
    }
    openManagerScreen(recordTableScreen);
}

void FundMenu::computeCurrentValue()
{
    if (refuseWithoutRecords())
        return;
    state_.modeCode.reset();
    if (firstEmptyFund(state_.ledger.ledger)) {
        // The mode is set just for the time of the message and reset afterwards, so that it does
        // not linger on the menu.
        state_.modeCode.setCurrentValueStopped();
        showMessage(Message::EmptyFund);
        state_.modeCode.reset();
        return;
    }
    openManagerScreen(currentValueScreen);
}

void FundMenu::showQuickHelp()
{
    showMessage(Message::NoFileInMemory);
}

void FundMenu::importStatementFile()
{
    if (!chooseStatement || !previewImport)
        return;
    const std::optional<std::string> path = chooseStatement(this);
    if (!path)
        return;
    // The preview receives the ledger as const and returns a separate one, so a cancelled import
    // leaves the ledger in memory untouched.
    std::optional<Ledger> imported = previewImport(state_.ledger.ledger, *path, this);
    // One whole replacement, as a typed record changes it, and one step
    // that Undo takes back: nothing is written to the file until it is saved.
    if (imported)
        replaceLedger(std::move(*imported), QStringLiteral("Import"));
    showLedgerInfo();
    import_->setFocus();
}

bool FundMenu::mustAskBeforeLeaving() const
{
    // A changed ledger without records holds nothing to save, so leaving it raises no question.
    return state_.ledger.changed && state_.ledger.ledger.hasRecords();
}

void FundMenu::emptyLedger()
{
    guard_.release();
    startHistory();
    state_.ledger.clear();
    importMemory_ = ImportMemory();
    state_.loadedFileName.clear();
    state_.summaryTable.release();
    state_.nameTable.release();
}

bool FundMenu::exitToMainMenu()
{
    // Uses host_ rather than subHost_: the menu itself goes back to the main menu, while the
    // screens it opens come back to this menu.
    return exit_.run(ScreenContext { state_, user_, host_ }, this);
}

bool FundMenu::mayClose()
{
    return exit_.mayLeave(ScreenContext { state_, user_, host_ }, this);
}

// The undo stack is a member: it goes before the widget does, and the steps
// it drops on the way out must not reach a screen half taken down.
FundMenu::~FundMenu()
{
    QObject::disconnect(&undo_, nullptr, this, nullptr);
}

} // namespace tallimar::ui

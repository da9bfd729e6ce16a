// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// FundMenu: the investment manager's own menu. It owns the ledger while it
// is open (AppState::ledger): eight buttons in two columns open and save
// ledger files, open the record entry, sort, display the records, work out
// the current value, show the Quick Help message and leave the manager, and
// the information box below them names the file and counts its funds and
// records. The manager's screens open in the menu's place and return to it
// (SubMenuHost). Below the box, "&Import Statement..." reads a broker's or
// bank's statement into the ledger after its preview. Every change of the
// ledger is a step of the menu's undo stack (Ctrl+Z, Ctrl+Shift+Z, Ctrl+Y,
// and the screen's context menu), on the menu and on the record entry while
// no record is half typed; opening a file or leaving the manager empties it.

#include "core/import/import_memory.h"
#include "core/ledger/ledger_snapshot.h"
#include "ui/common/full_screen.h"
#include "ui/common/screen_parts.h"
#include "ui/common/user_interaction.h"

#include <QDateTime>
#include <QUndoStack>

#include <functional>
#include <optional>
#include <string>

class QLabel;
class QPushButton;

namespace tallimar::ui {

class RecoveryKeeper;
class UndoActions;

// How a screen of the manager is made: the context's host is the menu's
// SubMenuHost, so the screen's exit returns to the menu.
using ManagerScreenFactory = std::function<QWidget *(ScreenContext context, QWidget *parent)>;

class FundMenu : public FullScreen
{
    Q_OBJECT
public:
    FundMenu(ScreenContext context, QWidget *parent);
    ~FundMenu() override;

    QPushButton *openButton() const { return loadFile_; }
    QPushButton *entryButton() const { return editRec_; }
    QPushButton *displayButton() const { return display_; }
    QPushButton *currentValueButton() const { return compCurr_; }
    QPushButton *saveButton() const { return saveFile_; }
    QPushButton *sortButton() const { return sortRec_; }
    QPushButton *helpButton() const { return help7_; }
    QPushButton *exitButton() const { return exitButton_; }
    QPushButton *importButton() const { return import_; }
    QLabel *infoBox() const { return infoBox_; }
    // The screen of the manager shown in the menu's place, if any.
    QWidget *openScreen() const { return subHost_.currentScreen(); }

    QWidget *firstFocus() const override;

    // The information box: the file in memory and the counts.
    void showLedgerInfo();

    void openFile();
    // Opens a file named outside the chooser (the command line, the file
    // manager) as "&Open a File from Disk" opens the one chosen.
    void openGivenFile(const ChosenFile &file);
    void saveFile();
    void addAndEditRecords();
    void sortRecords();
    void displayData();
    void computeCurrentValue();
    void showQuickHelp();
    // Reads a statement into the ledger: the whole ledger is replaced in one
    // step by the one the import leaves, and the ledger counts as changed.
    void importStatementFile();
    // Leaves the manager; false when the user went back to save.
    bool exitToMainMenu();
    // Closing the program asks what leaving the manager asks.
    bool mayClose() override;

    // Replaces the whole ledger as one step that Undo takes back (an import
    // of statements): the ledger is changed, the file name stays, the
    // prices typed for its funds are forgotten.
    void replaceLedger(Ledger ledger, const QString &stepName);
    // A step done on the ledger, given the snapshot taken before it; nothing
    // is recorded when the step changed nothing.
    void recordStep(const QString &name, const LedgerSnapshot &before);
    QUndoStack &undoStack() { return undo_; }
    // A ledger recovered from the copy a program that stopped left: in
    // memory as unsaved changes to the file it came from.
    void recover(Ledger ledger, const std::string &fileName, const std::string &folder,
        const QDateTime &changed);
    UndoActions *undoActions() const { return undoActions_; }

    // The manager's screens, replaceable by tests; an empty factory while the
    // program lacks that screen (its button then does no more than its checks).
    ManagerScreenFactory entryScreen;
    ManagerScreenFactory currentValueScreen;
    ManagerScreenFactory recordTableScreen;
    // The fund chooser of "&Display Data": the fund chosen (1..30), All
    // Records (AllRecordsFund) or 0 when cancelled.
    std::function<int(const Ledger &ledger, QWidget *parent)> chooseFund;
    // The statement file to import, nothing when cancelled.
    std::function<std::optional<std::string>(QWidget *parent)> chooseStatement;
    // The import's preview and mapping form: the ledger it leaves after
    // "&Import", nothing after "&Cancel".
    std::function<std::optional<Ledger>(
        const Ledger &ledger, const std::string &path, QWidget *parent)>
        previewImport;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // What "&Open a File from Disk" does once the chooser has answered.
    void finishOpening(const std::optional<ChosenFile> &chosen);
    void buildButtons();
    void buildInfoBox();
    void placeInfoBox();
    // Hides the menu and shows the screen in its place.
    void openManagerScreen(const ManagerScreenFactory &factory);
    bool refuseWithoutRecords();
    bool mustAskBeforeLeaving() const;
    void emptyLedger();
    void showMessage(Message message);
    ScreenContext subContext();
    void restoreSnapshot(const LedgerSnapshot &snapshot);
    void stepDone();
    // A new ledger in memory (opened, emptied): no step to take back.
    void startHistory();

    // The transaction ids and fund links kept beside the ledger's file
    // (MYFILE.KVI): read with it, grown by imports, written with it.
    ImportMemory importMemory_;
    AppState &state_;
    UserInteraction &user_;
    ScreenHost &host_;
    SubMenuHost subHost_;
    ExitSequence exit_;

    QPushButton *loadFile_ = nullptr;
    QPushButton *editRec_ = nullptr;
    QPushButton *display_ = nullptr;
    QPushButton *compCurr_ = nullptr;
    QPushButton *saveFile_ = nullptr;
    QPushButton *sortRec_ = nullptr;
    QPushButton *help7_ = nullptr;
    QPushButton *exitButton_ = nullptr;
    QPushButton *import_ = nullptr;
    QLabel *label1_ = nullptr;
    QLabel *infoBox_ = nullptr;

    QUndoStack undo_;
    UndoActions *undoActions_ = nullptr;
    bool savedSinceOpen_ = false;
    bool restored_ = false; // set by Undo and Redo until the stack moved
    RecoveryKeeper *keeper_ = nullptr;
    std::string fileFolder_; // where the ledger in memory was opened or saved
};

} // namespace tallimar::ui

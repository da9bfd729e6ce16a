// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// NetWorthCalc: the net-worth statement as two sheets side by side, assets
// on the left and liabilities on the right, each typed straight into its
// grid. "&Calculate" closes the gaps, fills the "Sub Total" rows and shows
// the totals and the net worth; the statement is saved to and opened from
// a *.KVW file and printed as a one-page report. A typed cell, an inserted
// line and a calculation that closed gaps are steps that Undo takes back
// (Ctrl+Z, Ctrl+Shift+Z, Ctrl+Y, the grids' context menu); opening a file
// or leaving the screen empties the steps.

#include "core/networth/net_worth.h"
#include "core/networth/net_worth_snapshot.h"
#include "ui/common/file_guard.h"
#include "ui/common/full_screen.h"
#include "ui/common/screen_parts.h"
#include "ui/common/user_interaction.h"

#include <optional>

#include <QDateTime>
#include <QUndoStack>

class QLabel;
class QPushButton;

namespace tallimar::ui {

class EditableGrid;
class QuickHelpPanel;
class RecoveryKeeper;
class UndoActions;
class GrowingLabel;

class NetWorthCalc : public FullScreen
{
    Q_OBJECT
public:
    NetWorthCalc(ScreenContext context, QWidget *parent);
    ~NetWorthCalc() override;

    EditableGrid *assetGrid() const { return grids_[0]; }
    EditableGrid *liabilityGrid() const { return grids_[1]; }
    EditableGrid *grid(SheetSide side) const { return grids_[index(side)]; }
    const NetWorthSheets &sheets() const { return sheets_; }
    bool changed() const { return changed_; }
    QString netWorthText() const;
    QLabel *changesLabel() const { return netInfo_; }
    QuickHelpPanel *helpPanel() const { return quickHelp_->panel(); }
    QPushButton *exitButton() const { return exit_; }
    QPushButton *printerButton() const { return printer_; }
    QPushButton *helpButton() const { return helpButton_; }
    QPushButton *openButton() const { return open_; }
    QPushButton *saveButton() const { return save_; }
    QPushButton *calculateButton() const { return calc_; }
    QPushButton *insertButton(SheetSide side) const { return insert_[index(side)]; }

    QWidget *firstFocus() const override;
    ScreenContext context() const { return { state_, user_, host_ }; }

    void calculate();
    void openFile();
    // Opens a file named outside the chooser (the command line, the file
    // manager) as "&Open File" opens the one chosen.
    void openGivenFile(const ChosenFile &file);
    void saveFile();
    void printStatement();
    void insertBlankLine(SheetSide side);
    void toggleQuickHelp();
    // The exit: asks about saving changes; false when the user goes back.
    bool exitToMenu();
    // Whether the program may end now (the same question as the exit).
    bool mayClose() override;

    QUndoStack &undoStack() { return undo_; }
    UndoActions *undoActions() const { return undoActions_; }
    // The statement file held open: its lock and its look on disk.
    const FileGuard &fileGuard() const { return guard_; }
    NetWorthSnapshot snapshot() const;
    // A statement recovered from the copy a program that stopped left: on
    // the sheets as unsaved changes to the file it came from.
    void recover(NetWorthSheets sheets, const std::string &fileName, const std::string &folder,
        const QDateTime &changed);

private:
    static int index(SheetSide side) { return side == SheetSide::Assets ? 0 : 1; }
    // The steps of building the screen, in the order they run (the tab order).
    void buildSheets();
    void buildNetLine();
    void buildHelpPanel();
    void buildButtons();
    void buildExit();
    void setTabOrders();
    void connectGrid(SheetSide side);
    void typeCharacter(SheetSide side, int row, int col, char32_t key);
    void backspace(SheetSide side, int row, int col);
    void deleteEntry(SheetSide side, int row, int col);
    // Totals the sheets and shows them; false after message 3.
    bool totalAndShow();
    void showSheets();
    void showChangesMade();
    bool hasRows() const;
    bool differsFromKept() const;
    void showMessage(Message message);
    void forgetFolderAfterCancel();
    // What "&Open File" does once the chooser has answered.
    void finishOpening(const std::optional<ChosenFile> &chosen);
    void restoreSnapshot(const NetWorthSnapshot &snapshot);
    void pushStep(
        const QString &name, NetWorthSnapshot before, int mergeKey = -1, bool continues = false);
    void stepMoved();
    void startHistory();
    int cellKey(SheetSide side, int row, int col) const;

    AppState &state_;
    UserInteraction &user_;
    ScreenHost &host_;
    NetWorthSheets sheets_;
    bool changed_ = false; // NetWorthChanged: raised by "&Calculate"
    // The sheets as last opened or saved (empty before either): leaving asks
    // about saving whenever what is held differs from them.
    NetWorthSheets kept_;

    EditableGrid *grids_[2] = {};
    QPushButton *insert_[2] = {};
    GrowingLabel *net_ = nullptr;
    QLabel *netInfo_ = nullptr;
    QuickHelp *quickHelp_ = nullptr;
    ExitSequence leaving_;
    QPushButton *exit_ = nullptr;
    QPushButton *printer_ = nullptr;
    QPushButton *helpButton_ = nullptr;
    QPushButton *open_ = nullptr;
    QPushButton *save_ = nullptr;
    QPushButton *calc_ = nullptr;

    bool changesShown_ = false; // "Changes made, Calculate"
    QUndoStack undo_;
    UndoActions *undoActions_ = nullptr;
    bool savedSinceOpen_ = false;
    bool restored_ = false; // set by Undo and Redo until the stack moved
    RecoveryKeeper *keeper_ = nullptr;
    std::string fileFolder_; // where the statement was opened or saved
    FileGuard guard_;
};

} // namespace tallimar::ui

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// MDIContainer: the outer window. It owns the shared AppState, holds the main
// menu and the one full-window screen shown at a time, and switches between
// them. At the start it offers on the menu what a program that was killed
// left to recover.

#include "core/common/program_files.h"
#include "core/common/recovery.h"
#include "core/state/app_state.h"
#include "ui/app/screen_registry.h"
#include "ui/common/screen_host.h"
#include "ui/common/user_interaction.h"

#include <QMainWindow>
#include <QPointer>

#include <deque>

class QPushButton;
#include <filesystem>
#include <memory>

namespace tallimar::ui {

class MenuMain;
class RecoveryService;

class MDIContainer : public QMainWindow, public ScreenHost
{
    Q_OBJECT
public:
    // The program's files (settings beside it, help files) are looked up from
    // programFolder as findProgramFiles does.
    MDIContainer(const std::filesystem::path &programFolder, UserInteraction &user);
    ~MDIContainer() override;

    // Start-up: settings, first payment date, the menu, and the recovery
    // copies left behind.
    void start();
    // The recovery copy the menu offers now: opened in its screen, or
    // discarded (a damaged one, set aside, is only acknowledged).
    void recoverOffered();
    // Discarding a copy asks once first; false when the user kept it.
    bool discardOffered();
    // The file named on the command line, once the window is up: what a
    // program that stopped left is offered first, in a question ("&Open it"
    // opens the copy instead, "&Discard it", "&Later" leaves it on the menu).
    void openStartFile(const std::string &path);

    AppState &state() { return state_; }
    MenuMain *menu() const { return menu_; }
    QWidget *currentScreen() const { return screen_; }
    // The chart screen while it is open over its hidden caller.
    QWidget *chartScreen() const { return chart_; }
    void openScreen(ScreenId id);
    // A statement or ledger named on the command line or by the file
    // manager: its screen opens from the menu with the file loaded, as the
    // screen's own open loads it, its messages for a bad file included. A
    // file of neither kind shows message 13 over the menu.
    void openDataFile(const std::string &path);
    // The statement or ledger used last opens on its screen, as
    // openDataFile opens it; nothing happens when there is none. The menu's
    // "&Net Worth" and "&Investment Manager" offer it on their context menu.
    void openLastFile(FileKind kind);

    void setCaption(const QString &caption) override;
    void returnToMenu(QWidget *screen) override;
    bool showChart(QWidget *caller) override;
    RecoveryService *recovery() override { return recovery_.get(); }

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Moves and shrinks the window so that its frame lies on the desktop.
    void keepFrameOnScreen();
    void readSettings();
    void showAboutBox();
    void personalize();
    void startHelp(const QString &file);
    void closeChart();
    void offerNextRecovery();
    // Says once that no copies can be kept (the menu's notice at the start,
    // a message later on).
    void recoveryUnavailable(const std::string &notice);
    void focusMenu();
    void offerLastFile(QPushButton *button, FileKind kind);

    ProgramFiles files_;
    UserInteraction &user_;
    std::unique_ptr<RecoveryService> recovery_;
    std::deque<FoundRecovery> offered_;
    QString unavailable_; // shown on the menu's notice until acknowledged
    AppState state_;
    QWidget *client_;
    MenuMain *menu_;
    QPointer<QWidget> screen_;
    QPointer<QWidget> chart_;
    QPointer<QWidget> chartCaller_;
    QPointer<QWidget> callerFocus_;
};

// The least size of the outer window at which every screen stays readable.
QSize minimumReadableSize();
// Where a window's client area goes so that its frame (the margins around
// it) lies inside the available desktop area: moved in first, then shrunk
// as far as it must.
QRect clientInside(const QRect &client, const QMargins &frame, const QRect &available);
// The About box's first line: the program and its version, and the user's
// name when one is set.
QString aboutFirstLine(const std::string &userName);
// The licence, shown under the About box's text.
QString aboutLicence();

} // namespace tallimar::ui

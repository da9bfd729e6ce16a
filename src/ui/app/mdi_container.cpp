// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app/mdi_container.h"

#include "core/common/data_file_kind.h"
#include "core/common/dates.h"
#include "core/common/settings.h"
#include "core/common/version.h"
#include "core/ledger/ledger_file.h"
#include "core/networth/net_worth_file.h"
#include "ui/app/change_fnt.h"
#include "ui/app/menu_main.h"
#include "ui/charts/graphs_all.h"
#include "ui/common/context_menu.h"
#include "ui/common/full_screen.h"
#include "ui/common/modal_forms.h"
#include "ui/common/recovery_keeper.h"
#include "ui/common/screen_parts.h"
#include "ui/common/user_interaction.h"
#include "ui/ledger/fund_menu.h"
#include "ui/networth/net_worth_calc.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTimeZone>
#include <QWindow>

#include <algorithm>

namespace tallimar::ui {

// Builds the menu inside client_ and routes its signals to this window's methods, each wrapped in
// guarded() with state_ and user_. client_ has to be initialized before menu_, which takes it as
// its parent; the order of the members in the class decides that, not the order of this list.
MDIContainer::MDIContainer(const std::filesystem::path &programFolder, UserInteraction &user)
    : files_(findProgramFiles(programFolder))
    , user_(user)
    , recovery_(std::make_unique<RecoveryService>(recoveryFolder()))
    , client_(new QWidget(this))
    , menu_(new MenuMain(client_))
{
    setObjectName(QStringLiteral("MDIContainer"));
    setCentralWidget(client_);
    setBackgroundColour(client_, colour::Blue);
    // Every screen fills the client area; only one is visible at a time.
    auto layout = new QGridLayout(client_);
    layout->setContentsMargins(0, 0, 0, 0);
    // Screens and the chart are added to this same cell later, so hiding one widget and showing
    // another swaps them in place.
    layout->addWidget(menu_, 0, 0);

    connect(menu_, &MenuMain::openScreen, this,
        guarded(state_, user_, this, [this](ScreenId id) { openScreen(id); }));
    connect(menu_, &MenuMain::helpRequested, this,
        guarded(state_, user_, this, [this](const QString &file) { startHelp(file); }));
    connect(menu_, &MenuMain::aboutRequested, this,
        guarded(state_, user_, this, [this] { showAboutBox(); }));
    connect(menu_, &MenuMain::personalizeRequested, this,
        guarded(state_, user_, this, [this] { personalize(); }));
    connect(menu_, &MenuMain::exitRequested, this,
        guarded(state_, user_, this, [] { QCoreApplication::quit(); }));
    connect(menu_, &MenuMain::recoverRequested, this,
        guarded(state_, user_, this, [this] { recoverOffered(); }));
    connect(menu_, &MenuMain::discardRecoveryRequested, this,
        guarded(state_, user_, this, [this] { discardOffered(); }));
    // Set before start() calls prepare(), so that a notice raised from then on has a receiver.
    recovery_->unavailable = [this](const std::string &notice) { recoveryUnavailable(notice); };
    offerLastFile(menu_->button(QStringLiteral("NetWorth")), FileKind::NetWorth);
    offerLastFile(menu_->button(QStringLiteral("Manager")), FileKind::Ledger);

    // The window opens at about two thirds of the screen height, in the
    // proportions of the screens' design, and never smaller than the least
    // size at which every screen stays readable.
    const QSize least = minimumReadableSize();
    setMinimumSize(least);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        // With 1080 pixels available the height is 720; with 768 it would be 512, so the least
        // height of 600 wins.
        const int height = std::max(least.height(), available.height() * 2 / 3);
        // The width follows the height, is cut to the screen and only then raised to the least
        // width. That last step cannot push it off the screen, because minimumReadableSize() has
        // already cut the least size to the same screen. Multiplying before dividing keeps the
        // integer division from losing the proportion.
        const int width = std::max(
            least.width(), std::min(available.width(), height * DesignWidth / DesignHeight));
        resize(width, height);
        move(available.center() - QPoint(width / 2, height / 2));
    } else {
        // Without a screen to measure, the least size is 800 x 600, which this fixed size exceeds.
        resize(960, 646);
    }
}

// Shrinks the client area to what the frame leaves free, then moves it the least distance that
// brings it inside. Example: 1280 x 720 available at the origin with margins of 4 left, right and
// below and 30 above leaves 1272 x 686 from (4, 30). A client of 1000 x 700 at (400, 10) becomes
// 1000 x 686 at (276, 30).
QRect clientInside(const QRect &client, const QMargins &frame, const QRect &available)
{
    const QRect room = available.marginsRemoved(frame);
    QRect fitted = client;
    fitted.setSize(client.size().boundedTo(room.size()));
    // QRect::right() is the last column inside the rectangle, hence the + 1. The size was bounded
    // first, so the upper limit cannot fall below the lower one, which std::clamp requires.
    fitted.moveLeft(std::clamp(fitted.left(), room.left(), room.right() + 1 - fitted.width()));
    fitted.moveTop(std::clamp(fitted.top(), room.top(), room.bottom() + 1 - fitted.height()));
    return fitted;
}

// Runs when the window is shown and again at its first expose, since the frame margins may still
// be empty the first time. A maximized or full-screen window is left as it is.
void MDIContainer::keepFrameOnScreen()
{
    const QScreen *shown = screen();
    if (!shown || isMaximized() || isFullScreen())
        return;
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const QRect fitted = clientInside(geometry(), frame, shown->availableGeometry());
    if (fitted == geometry())
        return;
    // The minimum has to come down first, because Qt does not let setGeometry() make a window
    // smaller than its minimum size.
    setMinimumSize(minimumSize().boundedTo(fitted.size()));
    setGeometry(fitted);
}

// Fits the window with the margins known so far, then waits through the event filter for the
// expose event to fit it again.
void MDIContainer::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    keepFrameOnScreen();
    // The desktop's frame is known once the window is first shown on it.
    if (windowHandle())
        windowHandle()->installEventFilter(this);
}

bool MDIContainer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == windowHandle() && event->type() == QEvent::Expose) {
        // Removed before the window is moved, so that expose events caused by the move, or coming
        // later while the user works, do not fit the window again. The next show event installs
        // the filter anew.
        windowHandle()->removeEventFilter(this);
        keepFrameOnScreen();
    }
    // The expose event is only observed, so it still goes on to the window.
    return QMainWindow::eventFilter(watched, event);
}

QSize minimumReadableSize()
{
    // The 800 x 600 layout, or as much of it as a smaller desktop holds
    // (room left for the caption bar and border).
    QSize least(800, 600);
    // The 8 and 32 pixels are the room for border and caption. On a desktop of 1024 x 600 the
    // limit is 1016 x 568, which gives a least size of 800 x 568.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        least = least.boundedTo(screen->availableGeometry().size() - QSize(8, 32));
    return least;
}

QString aboutFirstLine(const std::string &userName)
{
    QString line = QStringLiteral("Tallimar version %1").arg(QLatin1String(ProgramVersion));
    if (!userName.empty())
        line += QStringLiteral(" for ") + QString::fromStdString(userName);
    return line;
}

QString aboutLicence()
{
    return QStringLiteral("Tallimar is free software: you can redistribute it and/or modify it "
                          "under the terms of the GNU General Public License, version 3 or any "
                          "later version (GPL-3.0-or-later). It comes with no warranty.");
}

// Left to the base class, client_ and the screens in it would be deleted only after this class's
// own members, recovery_ among them, were gone.
MDIContainer::~MDIContainer()
{
    // The screens go first: leaving them cleanly removes their recovery
    // copies, through the writer that goes with recovery_.
    delete takeCentralWidget();
}

// Called once after construction and before the window is shown. The copies left behind are
// collected before offerNextRecovery() picks what the menu says.
void MDIContainer::start()
{
    setCaption(QStringLiteral(" Tallimar Menu"));
    readSettings();
    state_.firstPaymentDate = today();
    // A copy counts as readable only when its bytes parse as the kind it is marked with;
    // recoverOffered() later parses the same bytes with the same functions.
    const auto readable = [](const RecoveryFile &file) {
        return file.kind == RecoveryKind::Ledger ? parseLedgerFile(file.bytes).has_value()
                                                 : parseNetWorthFile(file.bytes).has_value();
    };
    // A folder of copies that cannot be used (a link) is said at once, on
    // the menu; one not there yet is made with the first copy.
    if (!recovery_->prepare(true)) {
        for (FoundRecovery &found : recovery_->leftBehind(readable))
            offered_.push_back(std::move(found));
    }
    offerNextRecovery();
    menu_->show();
    focusMenu();
}

void MDIContainer::focusMenu()
{
    // Back on the button that was pressed last, else on the first one.
    QWidget *last = menu_->focusWidget();
    // isVisibleTo(menu_) asks whether the button would show if the menu did. Plain isVisible()
    // would be false here during start(), when the window itself is not shown yet.
    QWidget *button = last && last != menu_ && last->isEnabled() && last->isVisibleTo(menu_)
        ? last
        : menu_->firstFocus();
    (button ? button : menu_)->setFocus(Qt::OtherFocusReason);
}

namespace {

// "Unsaved changes to NAME (SCREEN), last changed TIME, can be recovered."
QString offerText(const RecoveryFile &file)
{
    // An empty file name stands for work that has no file yet, so the text says "a new ledger" or
    // "a new statement" instead.
    const QString name = file.fileName.empty()
        ? (file.kind == RecoveryKind::Ledger ? QStringLiteral("a new ledger")
                                             : QStringLiteral("a new statement"))
        : QString::fromStdString(file.fileName);
    const QString screen = file.kind == RecoveryKind::Ledger ? QStringLiteral("Investment Manager")
                                                             : QStringLiteral("Net Worth");
    const QString when = QLocale().toString(
        QDateTime::fromSecsSinceEpoch(file.changedAt).toLocalTime(), QLocale::ShortFormat);
    // The three texts are filled in by one call of arg(). Chained calls would also replace a
    // marker inside an earlier text, such as a file name containing "%2".
    return QStringLiteral("Unsaved changes to %1 (%2), last changed %3, can be recovered.")
        .arg(name, screen, when);
}

} // namespace

// With a screen open the menu is hidden, so the notice is asked over the screen. Otherwise it is
// kept in unavailable_ and stays on the menu until discardOffered() clears it.
void MDIContainer::recoveryUnavailable(const std::string &notice)
{
    if (screen_) {
        user_.askChoice(notice, { "&OK" }, screen_);
        return;
    }
    unavailable_ = QString::fromStdString(notice);
    offerNextRecovery();
}

// Chooses the one thing the menu's notice says: first the unavailable folder, then nothing if no
// copies wait, else the copy at the front of offered_. The front stays in the queue until it is
// recovered or discarded. The flag is true only for a copy that recoverOffered() can open.
void MDIContainer::offerNextRecovery()
{
    if (!unavailable_.isEmpty()) {
        menu_->showRecoveryNotice(unavailable_, false);
        return;
    }
    if (offered_.empty()) {
        menu_->showRecoveryNotice(QString(), false);
        return;
    }
    FoundRecovery &found = offered_.front();
    if (!found.file) {
        // Never offered again, never lost: moved aside and named.
        const std::optional<std::filesystem::path> aside = setAsideDamaged(found.path);
        // If the copy could not be moved aside, the notice names the place where it was found.
        const QString where = QString::fromStdString((aside ? *aside : found.path).string());
        menu_->showRecoveryNotice(
            QStringLiteral("A recovery copy could not be read and was set aside: %1").arg(where),
            false);
        return;
    }
    menu_->showRecoveryNotice(offerText(*found.file), true);
}

// Dismisses whatever the notice shows and moves on to the next. Returns false only when the user
// chose to keep the changes, which openStartFile() takes as the sign to stop asking.
bool MDIContainer::discardOffered()
{
    if (!unavailable_.isEmpty()) {
        unavailable_.clear();
        offerNextRecovery();
        focusMenu();
        return true;
    }
    if (offered_.empty())
        return true;
    // A damaged copy has no file contents to lose, so it leaves the queue without a question.
    if (offered_.front().file) {
        const RecoveryFile &file = *offered_.front().file;
        const std::string name = file.fileName.empty()
            ? (file.kind == RecoveryKind::Ledger ? "the new ledger" : "the new statement")
            : file.fileName;
        // Once: the changes are gone for good afterwards.
        if (user_.askChoice(
                "Discard the unsaved changes to " + name + "? They cannot be recovered afterwards.",
                { "&Discard them", "&Keep them" }, this)
            != 0) {
            focusMenu();
            return false;
        }
    }
    // Moved out before pop_front() destroys the entry; the path is still needed for the removal
    // below.
    const FoundRecovery found = std::move(offered_.front());
    offered_.pop_front();
    // Only a readable copy is deleted. A damaged one stays on disk, where the notice said it is.
    if (found.file) {
        // With an error_code a failed removal does not throw, and the queue still moves on.
        std::error_code error;
        std::filesystem::remove(found.path, error);
    }
    offerNextRecovery();
    focusMenu();
    return true;
}

// Settles the waiting copies before opening the file given at start. With two copies, "Discard"
// and then "Later" removes the first, leaves the second on the notice and opens the file. A
// damaged copy at the front ends the questions, as there is nothing in it to open.
void MDIContainer::openStartFile(const std::string &path)
{
    while (!offered_.empty() && offered_.front().file && !screen_) {
        const int answer = user_.askChoice(offerText(*offered_.front().file).toStdString(),
            { "&Open it", "&Discard it", "&Later" }, this);
        if (answer == 0) {
            // The copy opens in the file's place: one screen at a time.
            recoverOffered();
            // The given file is not opened in this case, since openDataFile() refuses while a
            // screen is open.
            return;
        }
        if (answer != 1 || !discardOffered())
            break; // kept on the menu's notice for later
    }
    openDataFile(path);
}

void MDIContainer::recoverOffered()
{
    if (offered_.empty() || !offered_.front().file || screen_)
        return;
    // Taken out of the queue first, because offerNextRecovery() below has to see the next copy at
    // the front. The reference to the file stays valid, as it points into this local entry.
    const FoundRecovery found = std::move(offered_.front());
    offered_.pop_front();
    const RecoveryFile &file = *found.file;
    // The copy becomes this program's own, so that it survives another kill
    // before the first write of the screen.
    std::error_code error;
    // A failed rename is passed over: the contents are already in memory and the recovery goes on
    // from them.
    std::filesystem::rename(found.path, recovery_->ownPath(file.kind), error);
    offerNextRecovery();
    const QDateTime changed = QDateTime::fromSecsSinceEpoch(file.changedAt, QTimeZone::utc());
    if (file.kind == RecoveryKind::Ledger) {
        std::optional<Ledger> ledger = parseLedgerFile(file.bytes);
        openScreen(ScreenId::Manager);
        // openScreen() returns nothing, so the cast tells whether the expected screen is there; on
        // a null pointer it yields null and the recovery is skipped.
        if (auto *menu = qobject_cast<FundMenu *>(screen_.data()); menu && ledger)
            menu->recover(std::move(*ledger), file.fileName, file.folder, changed);
    } else {
        std::optional<NetWorthSheets> sheets = parseNetWorthFile(file.bytes);
        openScreen(ScreenId::NetWorth);
        if (auto *netWorth = qobject_cast<NetWorthCalc *>(screen_.data()); netWorth && sheets)
            netWorth->recover(std::move(*sheets), file.fileName, file.folder, changed);
    }
}

void MDIContainer::readSettings()
{
    // The namespace is needed, because inside the class the plain name finds this method and not
    // the free function. The settings are taken over even from an incomplete read; the user's name
    // goes to the menu only after a complete one.
    const SettingsRead read = tallimar::readSettings(settingsReadPath(files_.settingsFolder));
    state_.settings = read.settings;
    if (!read.complete)
        state_.linesPerPage = 53;
    else
        menu_->showUserName(QString::fromStdString(read.settings.userName));
}

void MDIContainer::setCaption(const QString &caption)
{
    setWindowTitle(caption);
}

// Does nothing when the id has no factory or a screen is already open, so callers check screen_
// afterwards before they use it.
void MDIContainer::openScreen(ScreenId id)
{
    const ScreenFactory factory = screenFactory(id);
    if (!factory || screen_)
        return;
    // Set before the factory runs, so that the screen finds its mode in state_ while it is being
    // built.
    setModeForScreen(id, state_);
    menu_->hide();
    QWidget *screen = factory(ScreenContext { state_, user_, *this }, client_);
    static_cast<QGridLayout *>(client_->layout())->addWidget(screen, 0, 0);
    screen_ = screen;
    screen->show();
    // Focus arrives as if by the Tab key, which makes a line edit select its text, ready to be
    // typed over.
    if (auto full = qobject_cast<FullScreen *>(screen); full && full->firstFocus())
        full->firstFocus()->setFocus(Qt::TabFocusReason);
}

// An unknown kind of file and a screen already open are both refused with the same message.
void MDIContainer::openDataFile(const std::string &path)
{
    const std::optional<DataFileKind> kind = dataFileKindOf(path);
    if (!kind || screen_) {
        user_.showMessage(state_, Message::FileNotFound, this);
        return;
    }
    // The folder keeps its closing slash: "/data/x.KVS" splits into "/data/" and "x.KVS". A path
    // without a slash gives an empty folder and the whole path as the name.
    const auto slash = path.rfind('/');
    const ChosenFile file { slash == std::string::npos ? std::string() : path.substr(0, slash + 1),
        slash == std::string::npos ? path : path.substr(slash + 1) };
    if (*kind == DataFileKind::Statement) {
        openScreen(ScreenId::NetWorth);
        if (auto screen = qobject_cast<NetWorthCalc *>(screen_.data()))
            screen->openGivenFile(file);
    } else {
        openScreen(ScreenId::Manager);
        if (auto screen = qobject_cast<FundMenu *>(screen_.data()))
            screen->openGivenFile(file);
    }
}

void MDIContainer::openLastFile(FileKind kind)
{
    const std::vector<std::string> recent = user_.recentFiles(kind);
    if (!recent.empty())
        openDataFile(recent.front());
}

void MDIContainer::offerLastFile(QPushButton *button, FileKind kind)
{
    if (!button)
        return;
    // The context menu (right click, the menu key, Shift+F10) opens the
    // file used last, named in its entry.
    button->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(button, &QWidget::customContextMenuRequested, this,
        guarded(state_, user_, this, [this, button, kind](const QPoint &at) {
            // Read each time the menu opens, so the entry names the file used last at that moment
            // and not at start-up.
            const std::vector<std::string> recent = user_.recentFiles(kind);
            const bool ledger = kind == FileKind::Ledger;
            QMenu menu(button);
            menu.setObjectName(QStringLiteral("LastFileMenu"));
            menu.setFont(contextMenuFont(button));
            // recent.front() stands only in the branch for a list that is not empty; calling it on
            // an empty one would be undefined.
            QAction *open = menu.addAction(recent.empty()
                    ? (ledger ? QStringLiteral("No ledger used yet")
                              : QStringLiteral("No statement used yet"))
                    : (ledger ? QStringLiteral("Open the Last Ledger, %1")
                              : QStringLiteral("Open the Last Statement, %1"))
                          .arg(QFileInfo(QString::fromStdString(recent.front())).fileName()));
            // A disabled entry cannot be chosen, so "No ledger used yet" never leads to
            // openLastFile().
            open->setEnabled(!recent.empty());
            if (menu.exec(button->mapToGlobal(at)) == open)
                openLastFile(kind);
        }));
}

// screen_ is not cleared here; openScreen() and openDataFile() go on refusing until it reads as
// null.
void MDIContainer::returnToMenu(QWidget *screen)
{
    setCaption(QStringLiteral(" Tallimar Menu"));
    deleteScreenLater(screen);
    menu_->show();
    focusMenu();
}

// Returns false, changing nothing, when there is no caller or a chart is already open.
bool MDIContainer::showChart(QWidget *caller)
{
    if (!caller || chart_)
        return false;
    // The caller is only hidden, so it keeps its results for the return.
    chartCaller_ = caller;
    // Remembered before the caller is hidden, because hiding a widget takes the focus away from
    // it.
    callerFocus_ = caller->focusWidget();
    caller->hide();
    auto chart = new GraphsAll(state_, user_, client_);
    static_cast<QGridLayout *>(client_->layout())->addWidget(chart, 0, 0);
    connect(
        chart, &GraphsAll::closed, this, guarded(state_, user_, this, [this] { closeChart(); }));
    chart_ = chart;
    chart->show();
    if (QWidget *first = chart->nextInFocusChain(); first && first != chart)
        first->setFocus(Qt::TabFocusReason);
    return true;
}

void MDIContainer::closeChart()
{
    deleteScreenLater(chart_);
    chart_ = nullptr;
    // The caller is shown before its old widget gets the focus, since a hidden widget cannot take
    // it at once. Clearing chart_ above is what lets showChart() open the next chart.
    if (QWidget *caller = chartCaller_) {
        caller->show();
        if (callerFocus_)
            callerFocus_->setFocus(Qt::OtherFocusReason);
    }
    chartCaller_ = nullptr;
    callerFocus_ = nullptr;
}

void MDIContainer::closeEvent(QCloseEvent *event)
{
    // The window stays while a form is open over it: the code that runs the
    // form goes on once it is answered.
    if (formOpen()) {
        event->ignore();
        return;
    }
    // A screen holding unsaved data may keep the program open.
    auto screen = qobject_cast<FullScreen *>(screen_.data());
    // Stays true when no full screen is open, so closing from the menu asks nothing.
    bool mayClose = true;
    if (screen)
        runGuarded(state_, user_, screen, [&] { mayClose = screen->mayClose(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void MDIContainer::showAboutBox()
{
    QMessageBox box(QMessageBox::Information, QStringLiteral(" Tallimar Rez9"),
        aboutFirstLine(state_.settings.userName) + QStringLiteral("\r\n       ")
            + QString(35, QLatin1Char('_')),
        QMessageBox::Ok, formOwner(this));
    box.setObjectName(QStringLiteral("AboutBox"));
    box.setTextFormat(Qt::PlainText); // the user's name, as typed
    box.setInformativeText(aboutLicence());
    runForm(box);
    setCaption(QStringLiteral(" Tallimar Menu"));
}

void MDIContainer::personalize()
{
    menu_->hide();
    setCaption(QStringLiteral(" Personalize"));
    {
        // The inner block destroys the form before the menu comes back. The form works on state_
        // by reference, so the name read below is the one just entered.
        ChangeFnt form(state_, user_, settingsWritePath(files_.settingsFolder), menu_);
        runForm(form);
    }
    menu_->showUserName(QString::fromStdString(state_.settings.userName));
    setCaption(QStringLiteral(" Tallimar Menu"));
    menu_->show();
    focusMenu();
}

void MDIContainer::startHelp(const QString &file)
{
    const QString folder = QString::fromStdString(files_.helpFolder.string());
    // The viewer is expected beside this program. It gets the full path, whose slash keeps it from
    // looking the name up in its own help folder, and as a separate argument, so spaces in the
    // path do no harm. Success here means only that the viewer started; a help file it cannot open
    // is reported by the viewer itself.
    const QString viewer
        = QCoreApplication::applicationDirPath() + QStringLiteral("/tallimar-help");
    // The menu goes on at once; the viewer runs on its own.
    if (!QProcess::startDetached(viewer, { folder + QLatin1Char('/') + file }, folder))
        QMessageBox::warning(this, QStringLiteral(" Tallimar Menu"),
            QStringLiteral("The help viewer could not be started."));
}

} // namespace tallimar::ui

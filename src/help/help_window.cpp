// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/help_window.h"

#include "ui/common/printing.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

namespace tallimar::help {

namespace {

// The find box: Enter finds the next place, Shift+Enter the one before.
class FindBox : public QLineEdit
{
public:
    // HelpWindow's constructor points this at its find(). While it is empty, Enter is handled as
    // in a plain line edit.
    std::function<void(bool backwards)> onEnter;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // Key_Return is the main block's key and Key_Enter the keypad's. Just the Shift bit is
        // tested, so the keypad's own modifier does not matter. The event ends here, so QLineEdit
        // emits no returnPressed for it.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && onEnter) {
            onEnter(event->modifiers() & Qt::ShiftModifier);
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
};

// The window owns the action, and adding it to the window is what makes its keys live. A step for
// which the desktop has no keys gives an empty list and an action that no key triggers.
QAction *windowAction(QWidget *window, const QList<QKeySequence> &keys)
{
    auto *action = new QAction(window);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    window->addAction(action);
    return action;
}

// A key and the desktop's own keys for the same step, each once.
QList<QKeySequence> keysFor(const QKeySequence &key, QKeySequence::StandardKey standard)
{
    // Qt takes a key listed twice on one action as ambiguous and does not trigger it. Where the
    // desktop's Back keys hold Alt+Left too, the list still has it once.
    QList<QKeySequence> keys { key };
    for (const QKeySequence &other : QKeySequence::keyBindings(standard))
        if (!keys.contains(other))
            keys << other;
    return keys;
}

} // namespace

HelpWindow::HelpWindow(QWidget *parent)
    : QMainWindow(parent)
    , browser_(new QTextBrowser)
    , findBar_(new QWidget)
    , findStatus_(new QLabel)
{
    // A link that leads out of the help files is not handed to the desktop's web browser.
    browser_->setOpenExternalLinks(false);

    // Kept under its own type as well, since findBox_ is a plain QLineEdit pointer and onEnter is
    // set further down.
    auto *box = new FindBox;
    findBox_ = box;
    auto *label = new QLabel(QStringLiteral("&Find:"));
    label->setBuddy(findBox_);
    auto *next = new QPushButton(QStringLiteral("&Next"));
    auto *previous = new QPushButton(QStringLiteral("&Previous"));
    auto *close = new QToolButton;
    close->setText(QStringLiteral("Close"));
    close->setToolTip(QStringLiteral("Close the find bar (Esc)"));
    // With TabFocus a mouse click leaves the focus where it was, so the user can press "Next" and
    // go on typing in the find box. The casts give the braced list one element type.
    for (QWidget *button : { static_cast<QWidget *>(next), static_cast<QWidget *>(previous),
             static_cast<QWidget *>(close) })
        button->setFocusPolicy(Qt::TabFocus);
    auto *bar = new QHBoxLayout(findBar_);
    bar->setContentsMargins(6, 2, 6, 2);
    bar->addWidget(label);
    bar->addWidget(findBox_, 1);
    bar->addWidget(next);
    bar->addWidget(previous);
    bar->addWidget(findStatus_, 1);
    bar->addWidget(close);
    // An explicit hide outlasts the showing of the window; without it the bar would appear
    // together with the page.
    findBar_->hide();

    // The browser and the find bar were made without a parent. The layout hands them to this
    // widget and setCentralWidget() hands it to the window, which deletes them all.
    auto *central = new QWidget;
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(browser_, 1);
    column->addWidget(findBar_);
    setCentralWidget(central);

    box->onEnter = [this](bool backwards) { find(backwards); };
    connect(next, &QPushButton::clicked, this, [this] { findNext(); });
    connect(previous, &QPushButton::clicked, this, [this] { findPrevious(); });
    connect(close, &QToolButton::clicked, this, [this] { closeFindBar(); });
    // textEdited comes from the user's typing, so a note about the former text does not stay
    // beside a changed one.
    connect(findBox_, &QLineEdit::textEdited, findStatus_, &QLabel::clear);
    // Esc acts while the focus is on the bar or something in it; with the focus in the page it
    // does not close the bar.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), findBar_);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] { closeFindBar(); });

    // The keys work wherever the focus is in the window, the find bar too.
    connect(windowAction(this, keysFor(QKeySequence(Qt::ALT | Qt::Key_Left), QKeySequence::Back)),
        &QAction::triggered, this, &HelpWindow::goBack);
    connect(
        windowAction(this, keysFor(QKeySequence(Qt::ALT | Qt::Key_Right), QKeySequence::Forward)),
        &QAction::triggered, this, &HelpWindow::goForward);
    // The browser emits this for steps back and forward as well as for a followed link. stepping_
    // marks the steps made by goBack() and goForward(), which must keep the remaining places.
    connect(browser_, &QTextBrowser::historyChanged, this, [this] {
        if (!stepping_)
            placesAhead_.clear();
    });
    connect(windowAction(this, QKeySequence::keyBindings(QKeySequence::Find)), &QAction::triggered,
        this, &HelpWindow::openFindBar);
    connect(windowAction(this, QKeySequence::keyBindings(QKeySequence::FindNext)),
        &QAction::triggered, this, [this] { findNext(); });
    connect(windowAction(this, QKeySequence::keyBindings(QKeySequence::FindPrevious)),
        &QAction::triggered, this, [this] { findPrevious(); });
    connect(windowAction(this, QKeySequence::keyBindings(QKeySequence::Print)), &QAction::triggered,
        this, &HelpWindow::printPage);
    // The new page is loaded by the time this signal comes, so the title read here is its own. A
    // page with a blank title gets the fixed one.
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = browser_->documentTitle().trimmed();
        setWindowTitle(title.isEmpty() ? QStringLiteral("Tallimar Help") : title);
    });
}

bool HelpWindow::openFile(const QString &path)
{
    // Opened just to learn whether it can be read, since setSource() returns nothing. On failure
    // the page shown before stays.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    file.close();
    // Through its address, so that the links within the file and the
    // pictures beside it are found and every place visited is remembered.
    browser_->setSource(
        QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()), QTextDocument::HtmlResource);
    return true;
}

void HelpWindow::goBack()
{
    if (!browser_->isBackwardAvailable())
        return;
    // Read before backward(), which moves the scroll bars. After following links from A to B to C,
    // going back twice pushes the place in C, then that in B; going forward takes B's first, then
    // C's.
    placesAhead_.emplace_back(
        browser_->horizontalScrollBar()->value(), browser_->verticalScrollBar()->value());
    // historyChanged arrives during backward(), so the flag must be up before the call, or the
    // place just pushed would be cleared.
    stepping_ = true;
    browser_->backward();
    stepping_ = false;
}

void HelpWindow::goForward()
{
    if (!browser_->isForwardAvailable())
        return;
    stepping_ = true;
    browser_->forward();
    stepping_ = false;
    // A step back made on the browser itself clears the list, because stepping_ is down then. The
    // browser's own choice of position stands in that case.
    if (placesAhead_.empty())
        return;
    // The browser puts its cursor back on the link that led here and scrolls
    // to it; the page goes back to where it was shown, the cursor to its top.
    const QPoint place = placesAhead_.back();
    placesAhead_.pop_back();
    const auto scroll = [this, place] {
        browser_->horizontalScrollBar()->setValue(place.x());
        browser_->verticalScrollBar()->setValue(place.y());
    };
    // The first scroll brings the old place into view, so that the position (0, 0) below means its
    // top. Setting the cursor may scroll the page to show it, and the second scroll undoes that.
    // The cursor matters because the next search starts from it.
    scroll();
    browser_->setTextCursor(browser_->cursorForPosition(QPoint(0, 0)));
    scroll();
}

QString HelpWindow::findStatus() const
{
    return findStatus_->text();
}

void HelpWindow::openFindBar()
{
    findBar_->show();
    findBox_->setFocus(Qt::ShortcutFocusReason);
    findBox_->selectAll();
}

void HelpWindow::closeFindBar()
{
    // The text stays in the hidden box, so the find keys go on working with the bar closed.
    findBar_->hide();
    findStatus_->clear();
    browser_->setFocus();
}

bool HelpWindow::findNext()
{
    return find(false);
}

bool HelpWindow::findPrevious()
{
    return find(true);
}

bool HelpWindow::find(bool backwards)
{
    // Enter, the buttons and the find keys all end here. No flag asks for matching case, so "tax"
    // finds "Tax" too.
    const QString text = findBox_->text();
    findStatus_->clear();
    // With nothing to look for, the bar is opened to ask for a text.
    if (text.isEmpty()) {
        openFindBar();
        return false;
    }
    const QTextDocument::FindFlags flags
        = backwards ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    // A hit is selected and scrolled into view, and the next search goes on from that selection.
    if (browser_->find(text, flags))
        return true;
    // Past the end of the page the search goes on from its other end.
    const QTextCursor before = browser_->textCursor();
    // With the cursor below the sole match, the first search forward fails; from the start of the
    // page the second one finds it and the note says so. A sole match that is already selected is
    // found again in this way.
    QTextCursor from(browser_->document());
    from.movePosition(backwards ? QTextCursor::End : QTextCursor::Start);
    browser_->setTextCursor(from);
    if (browser_->find(text, flags)) {
        findStatus_->setText(backwards ? QStringLiteral("Went on from the end of the page.")
                                       : QStringLiteral("Went on from the top of the page."));
        return true;
    }
    // A failed search leaves the cursor and selection as they were, not at the end of the page it
    // was moved to.
    browser_->setTextCursor(before);
    findStatus_->setText(QStringLiteral("\"%1\" is not on this page.").arg(text));
    return false;
}

void HelpWindow::printPage()
{
    QTextDocument *page = browser_->document();
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        // No printer: the same PDF file in the documents folder as the
        // program's printouts, and a message naming it.
        ui::PrintingService().send(
            QStringLiteral("help"),
            [page](QPagedPaintDevice &device) {
                // print() reports no result, so this can just say that it ran.
                page->print(&device);
                return true;
            },
            false, this);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(windowTitle());
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Print Help"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Qt lays out a copy for the paper, so the page on the screen keeps its line breaks. A failure
    // shows in the printer's state alone, which is why that is asked afterwards.
    page->print(&printer);
    if (printer.printerState() == QPrinter::Error)
        QMessageBox::warning(this, windowTitle(),
            QStringLiteral("The help page could not be sent to the printer %1.")
                .arg(printer.printerName()));
}

} // namespace tallimar::help

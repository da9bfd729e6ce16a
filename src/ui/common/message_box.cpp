// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/message_box.h"

#include "core/common/recent_files.h"
#include "ui/common/desktop_recent.h"
#include "ui/common/file_info.h"
#include "ui/common/fonts.h"
#include "ui/common/full_screen.h"
#include "ui/common/modal_forms.h"
#include "ui/common/printing.h"
#include "ui/common/question_dialogs.h"
#include "ui/common/user_interaction.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace tallimar::ui {

double scaleOf(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (auto screen = qobject_cast<const FullScreen *>(w))
            return screen->scale();
    if (widget && widget->window())
        return scaleForSize(widget->window()->size());
    return 1.0 / 15;
}

namespace {
// The corner the dialogs' offsets count from: the top left of the scaled
// screen drawing that the parent belongs to, else the outer window's client area.
QPoint screenAreaCorner(const QWidget *parent)
{
    for (const QWidget *w = parent; w; w = w->parentWidget())
        if (auto screen = qobject_cast<const FullScreen *>(w))
            return screen->mapToGlobal(screen->toPixels(QRect(0, 0, 1, 1)).topLeft());
    return parent ? parent->window()->mapToGlobal(QPoint(0, 0)) : QPoint();
}

// The desktop area a dialog over the parent must stay inside.
QRect availableArea(const QWidget *parent)
{
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
}
} // namespace

void placeDialog(QDialog *dialog, QWidget *parent, int top, int left, int height, int width)
{
    const double s = scaleOf(parent);
    // A form's size counts its caption bar and border; the window system adds
    // those around the client area.
    const int frameWidth = 90, frameHeight = 390;
    dialog->setFixedSize(
        int(std::lround((width - frameWidth) * s)), int(std::lround((height - frameHeight) * s)));
    dialog->move(
        screenAreaCorner(parent) + QPoint(int(std::lround(left * s)), int(std::lround(top * s))));
    keepOnScreen(dialog, parent);
}

void keepOnScreen(QDialog *dialog, const QWidget *parent)
{
    const QRect area = availableArea(parent);
    QPoint at = dialog->pos();
    at.setX(std::max(area.left(), std::min(at.x(), area.right() + 1 - dialog->width())));
    at.setY(std::max(area.top(), std::min(at.y(), area.bottom() + 1 - dialog->height())));
    dialog->move(at);
}

int captionRoom(const QString &caption)
{
    QFont title = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    QFont bold = QApplication::font();
    bold.setBold(true);
    int text = 0;
    int lineHeight = 0;
    for (QFont font : { title, bold }) {
        font.setBold(true);
        const QFontMetrics metrics(font);
        text = std::max(text, metrics.horizontalAdvance(caption));
        lineHeight = std::max(lineHeight, metrics.height());
    }
    // A caption bar about twice its text's height; the icon and three
    // buttons beside the text, and a margin at each end.
    const int button = 2 * lineHeight;
    return text + 4 * button + 2 * lineHeight;
}

void fitPlainBox(QMessageBox &box, const QWidget *form)
{
    // Its text may name a file: shown as it is, never as rich text.
    box.setTextFormat(Qt::PlainText);
    if (form)
        box.setFont(form->font());
    // The box sizes itself to its layout when it is shown: a row as wide
    // as the caption needs keeps it from cutting its title.
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    const QMargins margins = grid->contentsMargins();
    const int width = captionRoom(box.windowTitle()) - margins.left() - margins.right();
    grid->addItem(new QSpacerItem(std::max(0, width), 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
        grid->rowCount(), 0, 1, grid->columnCount());
}

AMsgbox::AMsgbox(const QString &text, QWidget *parent)
    : QDialog(formOwner(parent))
{
    fitLabelsWhenShown(this);
    setWindowTitle(QStringLiteral("Help"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    placeDialog(this, parent, 1935, 3500, 2500, 2675);
    const double s = scaleOf(parent);
    auto px = [s](int twips) { return int(std::lround(twips * s)); };
    const QFont font = scaledFont(QStringLiteral("MS Sans Serif"), 8.25, true, s);

    textMsg_ = new QPlainTextEdit(text, this);
    textMsg_->setObjectName(QStringLiteral("TextMsg"));
    textMsg_->setReadOnly(true);
    textMsg_->setFont(font);
    textMsg_->setGeometry(0, px(60), width(), px(1635));
    setBackgroundColour(textMsg_, colour::Cyan);
    textMsg_->setFocusPolicy(Qt::NoFocus);

    auto exit = new QPushButton(QStringLiteral("E&xit"), this);
    exit->setObjectName(QStringLiteral("AMsgExit"));
    exit->setFont(font);
    exit->setGeometry(px(870), px(1770), px(825), px(330));
    exit->setDefault(true);
    exit->setFocus();
    connect(exit, &QPushButton::clicked, this, [this] {
        exiting_ = true;
        accept();
    });
    growToText(parent, exit);
}

int AMsgbox::textHeightFor(int textAreaWidth) const
{
    // The text laid out at that width as the text area lays it out, with the
    // document's margins and the frame.
    QTextDocument document;
    document.setDefaultFont(textMsg_->font());
    document.setDocumentMargin(textMsg_->document()->documentMargin());
    document.setPlainText(textMsg_->toPlainText());
    const int frame = textMsg_->frameWidth();
    document.setTextWidth(std::max(1, textAreaWidth - 2 * frame));
    return int(std::ceil(document.size().height())) + 2 * frame + 1;
}

void AMsgbox::growToText(QWidget *parent, QPushButton *exit)
{
    // A long message makes the form taller, and wider once it would be taller
    // than the screen, so that the whole text shows without scrolling.
    const QRect area = availableArea(parent);
    // Room for the window system's caption bar and border.
    const int maxHeight = area.height() - 40, maxWidth = area.width() - 16;
    const int areaTop = textMsg_->y(), below = height() - textMsg_->geometry().bottom() - 1;
    int w = width();
    int textHeight = textMsg_->height();
    bool fits = true;
    for (;;) {
        const int need = textHeightFor(w);
        if (need <= textHeight)
            break;
        if (areaTop + need + below <= maxHeight) {
            textHeight = need;
            break;
        }
        if (w >= maxWidth) {
            // The rest scrolls.
            textHeight = maxHeight - areaTop - below;
            fits = false;
            break;
        }
        w = std::min(maxWidth, w + w / 4);
    }
    // A scroll bar shown while the form was small would narrow the text and
    // keep it from fitting.
    textMsg_->setVerticalScrollBarPolicy(fits ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    if (w == width() && textHeight == textMsg_->height())
        return;
    const int grownBy = textHeight - textMsg_->height();
    const int widenedBy = w - width();
    setFixedSize(w, height() + grownBy);
    textMsg_->setGeometry(0, areaTop, w, textHeight);
    // The button stays centred under the text.
    exit->move(exit->x() + widenedBy / 2, exit->y() + grownBy);
    keepOnScreen(this, parent);
}

QString AMsgbox::text() const
{
    return textMsg_->toPlainText();
}

void AMsgbox::closeEvent(QCloseEvent *event)
{
    if (!exiting_)
        event->ignore();
}

void DialogInteraction::presentMessage(Message, const std::string &text, QWidget *parent)
{
    AMsgbox box(QString::fromStdString(text), parent);
    runForm(box);
}

void DialogInteraction::beep()
{
    QApplication::beep();
}

DialogInteraction::DialogInteraction()
    : printing_(std::make_unique<PrintingService>())
{
}

DialogInteraction::~DialogInteraction() = default;

bool DialogInteraction::presentYesNo(Question, const std::string &text, QWidget *parent)
{
    AllYesNo form(QString::fromStdString(text), parent);
    runForm(form);
    return form.answeredYes();
}

std::optional<std::string> DialogInteraction::presentHeaderLine(
    const LinePrompt &prompt, QWidget *parent)
{
    PrinterHeaderInput form(*this, parent);
    if (!prompt.question.isEmpty())
        form.setPrompt(prompt.question);
    if (!prompt.acceptCaption.isEmpty())
        form.setAcceptCaption(prompt.acceptCaption);
    if (!prompt.text.isEmpty())
        form.setText(prompt.text);
    runForm(form);
    return form.answer();
}

int DialogInteraction::presentChoice(
    const std::string &text, const std::vector<std::string> &buttons, QWidget *parent)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral(" Tallimar"), QString(),
        QMessageBox::NoButton, formOwner(parent));
    box.setObjectName(QStringLiteral("ChoiceBox"));
    // A file's name is shown as it is: "<h1>" in it is no heading.
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromStdString(text));
    std::vector<QAbstractButton *> pressed;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const bool last = i + 1 == buttons.size();
        pressed.push_back(box.addButton(QString::fromStdString(buttons[i]),
            last && i > 0 ? QMessageBox::RejectRole : QMessageBox::AcceptRole));
    }
    if (!pressed.empty()) {
        box.setDefaultButton(static_cast<QPushButton *>(pressed.front()));
        box.setEscapeButton(pressed.back());
    }
    runForm(box);
    const auto answer = std::find(pressed.begin(), pressed.end(), box.clickedButton());
    return answer == pressed.end() ? static_cast<int>(pressed.size()) - 1
                                   : static_cast<int>(answer - pressed.begin());
}

std::optional<std::string> DialogInteraction::presentValue(
    const ValuePrompt &prompt, QWidget *parent)
{
    FundCurValInput form(prompt, *this, parent);
    runForm(form);
    return form.answer();
}

std::optional<ChosenFile> DialogInteraction::presentFileChooser(FileKind kind, FileMode mode,
    const std::string &proposedName, const std::string &lastFolder, QWidget *parent)
{
    FileInfo chooser(kind, mode, QString::fromStdString(proposedName),
        QString::fromStdString(lastFolder), parent);
    QStringList recent;
    for (const std::string &path : recentFiles(kind))
        recent << QString::fromStdString(path);
    chooser.setRecentFiles(recent);
    return chooser.choose();
}

namespace {

DataFileKind dataFileKind(FileKind kind)
{
    return kind == FileKind::Ledger ? DataFileKind::Ledger : DataFileKind::Statement;
}

// The program's own list, moved first from where earlier versions kept it.
std::filesystem::path recentList()
{
    std::filesystem::path list = recentFilesPath();
    moveRecentFiles(oldRecentFilesPath(), list, posixFileOperations());
    return list;
}

} // namespace

std::vector<std::string> DialogInteraction::recentFiles(FileKind kind)
{
    return readRecentFiles(recentList()).of(dataFileKind(kind));
}

void DialogInteraction::noteFileUsed(FileKind kind, const std::string &path)
{
    // The lists only help to find a file again: a failure to keep them is
    // not worth a message.
    noteRecentFileIn(recentList(), dataFileKind(kind), path, posixFileOperations());
    addDesktopRecentFile(desktopRecentFile(), path,
        kind == FileKind::Ledger ? "application/x-tallimar-ledger"
                                 : "application/x-tallimar-statement",
        posixFileOperations());
}

bool DialogInteraction::printPrintout(const Printout &printout, QWidget *parent)
{
    return printing_->print(printout, parent, takePrinterChoice());
}

void DialogInteraction::printImage(const QImage &image, QWidget *parent)
{
    printing_->printImage(image, parent, takePrinterChoice());
}

} // namespace tallimar::ui

#include "ui/common/message_box.h"

#include "ui/common/full_screen.h"
#include "ui/common/printing.h"
#include "ui/common/question_dialogs.h"
#include "ui/common/user_interaction.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>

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

void placeDialog(QDialog *dialog, QWidget *parent, int top, int left, int height, int width)
{
    const double s = scaleOf(parent);
    const QWidget *outer = parent ? parent->window() : nullptr;
    const QPoint origin = outer ? outer->geometry().topLeft() : QPoint();
    // A form's size counts its caption bar and border; the window system adds
    // those around the client area.
    const int frameWidth = 90, frameHeight = 390;
    dialog->setFixedSize(
        int(std::lround((width - frameWidth) * s)), int(std::lround((height - frameHeight) * s)));
    dialog->move(origin + QPoint(int(std::lround(left * s)), int(std::lround(top * s))));
}

AMsgbox::AMsgbox(const QString &text, QWidget *parent)
    : QDialog(parent)
{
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
    box.exec();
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
    form.exec();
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
    form.exec();
    return form.answer();
}

std::optional<std::string> DialogInteraction::presentValue(
    const ValuePrompt &prompt, QWidget *parent)
{
    FundCurValInput form(prompt, *this, parent);
    form.exec();
    return form.answer();
}

std::optional<ChosenFile> DialogInteraction::presentFileChooser(FileKind kind, FileMode mode,
    const std::string &proposedName, const std::string &lastFolder, QWidget *parent)
{
    // Until the program's own chooser is in place: the toolkit's file dialog.
    const QString filter = kind == FileKind::Ledger
        ? QStringLiteral("Investor Database (*.kvs *.KVS)")
        : QStringLiteral("Net Worth Data (*.kvw *.KVW)");
    const QString start
        = QDir(QString::fromStdString(lastFolder)).filePath(QString::fromStdString(proposedName));
    const QString path = mode == FileMode::Open
        ? QFileDialog::getOpenFileName(parent, QStringLiteral("Open"), start, filter)
        : QFileDialog::getSaveFileName(parent, QStringLiteral("Save As"), start, filter);
    if (path.isEmpty())
        return std::nullopt;
    const QFileInfo file(path);
    return ChosenFile { file.absolutePath().toStdString() + "/", file.fileName().toStdString() };
}

bool DialogInteraction::printPrintout(const Printout &printout, QWidget *parent)
{
    return printing_->print(printout, parent);
}

void DialogInteraction::printImage(const QImage &image, QWidget *parent)
{
    printing_->printImage(image, parent);
}

} // namespace tallimar::ui

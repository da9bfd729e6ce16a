// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the screens talk to the user: catalogue messages, the beep, the
// question and input dialogs, the file chooser and the printer.
//
// The public calls return the user's answer and also leave it in the shared
// values where other parts of the program read it (MessageCode,
// DialogAnswer, PrintHeaderLine, ValueInputText, ChosenFolder and
// ChosenFileName). That bookkeeping is done here, once; an implementation
// only shows its dialogs through the protected hooks. The desktop
// implementation shows the program's own forms; tests answer through a
// recording implementation without any modal loop.

#include "core/common/messages.h"
#include "core/common/printout.h"
#include "core/state/app_state.h"

#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QImage;
class QWidget;

namespace tallimar::ui {

// The wording of the header line form; empty texts keep the form's own
// (" Type in one line header information." and "Continue &Printout").
struct LinePrompt
{
    LinePrompt(QString question = {}, QString acceptCaption = {}, QString offered = {})
        : question(std::move(question))
        , acceptCaption(std::move(acceptCaption))
        , text(std::move(offered))
    {
    }
    QString question;
    QString acceptCaption;
    QString text; // offered in the box
};

// What the value form asks: with a row, whether to insert a blank line at
// that row; without one, the current price per share.
struct ValuePrompt
{
    std::optional<int> insertAtRow;
};

// The two kinds of data file.
enum class FileKind {
    Ledger, // investment manager, *.KVS
    NetWorth, // net-worth statement, *.KVW
};

enum class FileMode { Open, Save };

struct ChosenFile
{
    std::string folder; // ends with "/"
    std::string name;
};

class UserInteraction
{
public:
    virtual ~UserInteraction() = default;

    // Sets MessageCode and shows the message box modally over parent.
    void showMessage(AppState &state, Message message, QWidget *parent);
    // The same for a message that names a date other than today's.
    void showMessage(
        AppState &state, Message message, QWidget *parent, const std::string &dateText);
    // The system beep for a key that a box refuses.
    virtual void beep() = 0;

    // Yes/no question of AllYesNo; true for "&Yes". DialogAnswer becomes 6
    // (yes) or 0 (no).
    bool askYesNo(AppState &state, Question question, QWidget *parent);
    // The one-line text of PrinterHeaderInput, nothing when cancelled.
    // PrintHeaderLine becomes the text, or "1" when cancelled; a text that
    // is exactly "1" counts as cancelled too.
    std::optional<std::string> askHeaderLine(
        AppState &state, QWidget *parent, const LinePrompt &prompt = {});
    // The one-line form asking another question than the header line; the
    // shared values stay as they are. Nothing when cancelled.
    std::optional<std::string> askLine(const LinePrompt &prompt, QWidget *parent)
    {
        return presentHeaderLine(prompt, parent);
    }
    // The text typed into the value form FundCurValInput, nothing after
    // "&Cancel" or when nothing was typed. ValueInputText becomes the text
    // (empty when cancelled); InsertRowNumber goes back to 0.
    std::optional<std::string> askValue(
        AppState &state, const ValuePrompt &prompt, QWidget *parent);
    // The file chooser: the chosen folder and name, nothing when cancelled
    // (or, when saving, when no name was given). proposedName is offered in
    // the name box, lastFolder is where the chooser starts. ChosenFolder and
    // ChosenFileName become the choice.
    std::optional<ChosenFile> chooseFile(AppState &state, FileKind kind, FileMode mode,
        const std::string &proposedName, const std::string &lastFolder, QWidget *parent);

    // A question with buttons of its own: their captions (with access keys),
    // the last one the answer Escape gives (Cancel). The index of the button
    // pressed. The text is shown as it is, never as rich text.
    int askChoice(const std::string &text, const std::vector<std::string> &buttons, QWidget *parent)
    {
        const int answer = buttons.empty() ? 0 : presentChoice(text, buttons, parent);
        return answer >= 0 && answer < static_cast<int>(buttons.size())
            ? answer
            : static_cast<int>(buttons.size()) - 1;
    }

    // The statements or ledgers opened or saved last that are still there,
    // newest first (full paths); the chooser lists them first. None here.
    virtual std::vector<std::string> recentFiles(FileKind kind);
    // A statement or ledger was opened or saved: it goes first in the list.
    // A list that cannot be written is no failure of the open or the save.
    virtual void noteFileUsed(FileKind kind, const std::string &path);

    // A bug caught on its way out of a handler: one line naming it on
    // standard error. The screens show message 3 after it.
    virtual void reportInternalError(const std::string &what);

    // The next printout or image goes through the print dialog first
    // (Ctrl+P, "Print..."); the printing takes the wish, and it is
    // forgotten after the request either way.
    void askForPrinterNextTime() { askForPrinter_ = true; }
    bool takePrinterChoice() { return std::exchange(askForPrinter_, false); }

    // Sends a finished printout to the system printer (or the PDF file);
    // false when it could not be printed, after a message saying so.
    virtual bool printPrintout(const Printout &printout, QWidget *parent) = 0;
    // Prints an image (the chart screen's chart) on the system printer,
    // scaled to the page. With no printer set up either becomes a PDF file
    // in the documents folder, and a message names the file.
    virtual void printImage(const QImage &image, QWidget *parent) = 0;

private:
    bool askForPrinter_ = false;

protected:
    // The dialogs themselves; they answer and leave the shared values alone.
    virtual void presentMessage(Message message, const std::string &text, QWidget *parent) = 0;
    virtual bool presentYesNo(Question question, const std::string &text, QWidget *parent) = 0;
    virtual std::optional<std::string> presentHeaderLine(const LinePrompt &prompt, QWidget *parent)
        = 0;
    virtual std::optional<std::string> presentValue(const ValuePrompt &prompt, QWidget *parent) = 0;
    virtual std::optional<ChosenFile> presentFileChooser(FileKind kind, FileMode mode,
        const std::string &proposedName, const std::string &lastFolder, QWidget *parent)
        = 0;
    virtual int presentChoice(
        const std::string &text, const std::vector<std::string> &buttons, QWidget *parent)
        = 0;
};

class PrintingService;

// The desktop implementation: the program's own forms, the system beep and
// the system printer.
class DialogInteraction : public UserInteraction
{
public:
    DialogInteraction();
    ~DialogInteraction() override;
    void beep() override;
    bool printPrintout(const Printout &printout, QWidget *parent) override;
    void printImage(const QImage &image, QWidget *parent) override;
    // Kept in Recent.tlm in the configuration folder.
    std::vector<std::string> recentFiles(FileKind kind) override;
    void noteFileUsed(FileKind kind, const std::string &path) override;

protected:
    void presentMessage(Message message, const std::string &text, QWidget *parent) override;
    bool presentYesNo(Question question, const std::string &text, QWidget *parent) override;
    std::optional<std::string> presentHeaderLine(
        const LinePrompt &prompt, QWidget *parent) override;
    std::optional<std::string> presentValue(const ValuePrompt &prompt, QWidget *parent) override;
    std::optional<ChosenFile> presentFileChooser(FileKind kind, FileMode mode,
        const std::string &proposedName, const std::string &lastFolder, QWidget *parent) override;
    int presentChoice(
        const std::string &text, const std::vector<std::string> &buttons, QWidget *parent) override;

private:
    // The system printer, or the PDF files when there is none.
    std::unique_ptr<PrintingService> printing_;
};

} // namespace tallimar::ui

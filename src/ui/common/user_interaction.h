#pragma once
// How the screens talk to the user: catalogue messages, the beep, the
// question and input dialogs and the printer. The real
// implementation shows the program's own dialogs; tests answer through a
// recording implementation without any modal loop.

#include "core/common/app_state.h"
#include "core/common/printout.h"

#include <QString>

#include <memory>

class QImage;
class QWidget;

namespace tallimar::ui {

class UserInteraction
{
public:
    virtual ~UserInteraction() = default;

    // Sets MessageCode and shows the message box modally over parent.
    virtual void showMessage(AppState &state, int code, QWidget *parent) = 0;
    // The system beep for a key that a box refuses.
    virtual void beep() = 0;

    // Yes/no question 1..4 of AllYesNo: DialogAnswer becomes 6 (yes) or 0 (no);
    // returns true for yes.
    virtual bool askYesNo(AppState &state, int question, QWidget *parent) = 0;
    // The one-line header of PrinterHeaderInput: PrintHeaderLine becomes the
    // typed text, or "1" when cancelled; returns false when cancelled.
    virtual bool askHeaderLine(AppState &state, QWidget *parent) = 0;
    // The value form FundCurValInput: ValueInputText becomes the typed text,
    // empty after "&Cancel"; returns false when cancelled.
    virtual bool askValue(AppState &state, QWidget *parent) = 0;

    // Sends a finished printout to the system printer (or the PDF file);
    // false when it could not be printed, after a message saying so.
    virtual bool printPrintout(const Printout &printout, QWidget *parent) = 0;
    // Prints an image (the chart screen's chart) on the system printer,
    // scaled to the page. With no printer set up either becomes a PDF file
    // in the documents folder, and a message names the file.
    virtual void printImage(const QImage &image, QWidget *parent) = 0;
};

class PrintingService;

// The desktop implementation: the program's own forms, the system beep and
// the system printer.
class DialogInteraction : public UserInteraction
{
public:
    DialogInteraction();
    ~DialogInteraction() override;
    void showMessage(AppState &state, int code, QWidget *parent) override;
    void beep() override;
    bool askYesNo(AppState &state, int question, QWidget *parent) override;
    bool askHeaderLine(AppState &state, QWidget *parent) override;
    bool askValue(AppState &state, QWidget *parent) override;
    bool printPrintout(const Printout &printout, QWidget *parent) override;
    void printImage(const QImage &image, QWidget *parent) override;

private:
    // Keeps the printer's font from one printout of the run to the next.
    std::unique_ptr<PrintingService> printing_;
};

} // namespace tallimar::ui

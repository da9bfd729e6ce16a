// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A UserInteraction for screen tests: it records the messages, beeps and
// printouts instead of showing dialogs or printing, so a test runs without
// any modal loop.

#include "ui/common/user_interaction.h"

#include <QImage>
#include <QTest>

#include <optional>

#include <string>
#include <vector>

class RecordingInteraction : public tallimar::ui::UserInteraction
{
public:
    void beep() override { ++beeps; }
    bool printPrintout(const tallimar::Printout &printout, QWidget *) override
    {
        printouts.push_back(printout);
        printerChosen.push_back(takePrinterChoice());
        return printerWorks;
    }
    void printImage(const QImage &image, QWidget *) override
    {
        images.push_back(image);
        printerChosen.push_back(takePrinterChoice());
    }
    // A bug caught by a screen fails the test that ran into it, unless the
    // test is about that reporting.
    void reportInternalError(const std::string &what) override
    {
        internalErrors.push_back(what);
        if (failOnInternalError)
            QTest::qFail(("internal error: " + what).c_str(), __FILE__, __LINE__);
    }

    std::vector<tallimar::Message> messages;
    std::vector<std::string> messageTexts;
    int beeps = 0;
    std::vector<tallimar::Question> questions;
    std::vector<std::string> questionTexts;
    // Answers are taken from the front of these lists; when a list is empty
    // the question is answered "no", the input and the chooser cancelled.
    std::vector<bool> yesNoAnswers;
    int headerRequests = 0;
    std::vector<std::string> headerLines;
    std::vector<tallimar::ui::ValuePrompt> valuePrompts;
    std::vector<std::string> values;
    struct FileRequest
    {
        tallimar::ui::FileKind kind;
        tallimar::ui::FileMode mode;
        std::string proposedName;
        std::string lastFolder;
    };
    std::vector<FileRequest> fileRequests;
    std::vector<tallimar::ui::ChosenFile> files;
    std::vector<tallimar::Printout> printouts;
    // For each printout and image: whether it was to go through the print dialog.
    std::vector<bool> printerChosen;
    bool printerWorks = true; // false: every printout fails
    std::vector<QImage> images;
    std::vector<std::string> internalErrors;
    bool failOnInternalError = true;
    // The questions with buttons of their own, and the index of the button
    // each is answered with, from the front; when none is left the last
    // button (Cancel) is pressed.
    std::vector<std::string> choiceTexts;
    std::vector<std::vector<std::string>> choiceButtons;
    std::vector<int> choiceAnswers;

protected:
    void presentMessage(tallimar::Message message, const std::string &text, QWidget *) override
    {
        messages.push_back(message);
        messageTexts.push_back(text);
    }
    bool presentYesNo(tallimar::Question question, const std::string &text, QWidget *) override
    {
        questions.push_back(question);
        questionTexts.push_back(text);
        return takeFront(yesNoAnswers).value_or(false);
    }
    std::optional<std::string> presentHeaderLine(
        const tallimar::ui::LinePrompt &, QWidget *) override
    {
        ++headerRequests;
        return takeFront(headerLines);
    }
    std::optional<std::string> presentValue(
        const tallimar::ui::ValuePrompt &prompt, QWidget *) override
    {
        valuePrompts.push_back(prompt);
        return takeFront(values);
    }
    std::optional<tallimar::ui::ChosenFile> presentFileChooser(tallimar::ui::FileKind kind,
        tallimar::ui::FileMode mode, const std::string &proposedName, const std::string &lastFolder,
        QWidget *) override
    {
        fileRequests.push_back({ kind, mode, proposedName, lastFolder });
        return takeFront(files);
    }

    int presentChoice(
        const std::string &text, const std::vector<std::string> &buttons, QWidget *) override
    {
        choiceTexts.push_back(text);
        choiceButtons.push_back(buttons);
        return takeFront(choiceAnswers).value_or(static_cast<int>(buttons.size()) - 1);
    }

private:
    template <typename T> static std::optional<T> takeFront(std::vector<T> &list)
    {
        if (list.empty())
            return std::nullopt;
        T front = list.front();
        list.erase(list.begin());
        return front;
    }
};

// A host that records what the screens ask of the outer window.
#include "ui/common/screen_host.h"

#include <QString>

class RecordingHost : public tallimar::ui::ScreenHost
{
public:
    void setCaption(const QString &text) override { caption = text; }
    void returnToMenu(QWidget *) override
    {
        caption = QStringLiteral(" Tallimar Menu");
        ++returns;
    }
    bool showChart(QWidget *) override
    {
        ++charts;
        return true;
    }

    QString caption;
    int returns = 0;
    int charts = 0;
};

#pragma once
// A UserInteraction for screen tests: it records the messages, beeps and
// printouts instead of showing dialogs or printing, so a test runs without
// any modal loop.

#include "ui/common/user_interaction.h"

#include <QImage>

#include <string>
#include <vector>

class RecordingInteraction : public tallimar::ui::UserInteraction
{
public:
    void showMessage(tallimar::AppState &state, int code, QWidget *) override
    {
        state.messageCode = code;
        messages.push_back(code);
    }
    void beep() override { ++beeps; }

    // Answers are taken from the front of these lists; when a list is empty
    // the question is answered "no" and the input cancelled.
    bool askYesNo(tallimar::AppState &state, int question, QWidget *) override
    {
        questions.push_back(question);
        const bool yes = !yesNoAnswers.empty() && yesNoAnswers.front();
        if (!yesNoAnswers.empty())
            yesNoAnswers.erase(yesNoAnswers.begin());
        state.dialogAnswer = yes ? 6 : 0;
        return yes;
    }
    bool askHeaderLine(tallimar::AppState &state, QWidget *) override
    {
        ++headerRequests;
        state.printHeaderLine = headerLines.empty() ? "1" : headerLines.front();
        if (!headerLines.empty())
            headerLines.erase(headerLines.begin());
        return state.printHeaderLine != "1";
    }
    bool askValue(tallimar::AppState &state, QWidget *) override
    {
        state.valueInputText = values.empty() ? std::string() : values.front();
        if (!values.empty())
            values.erase(values.begin());
        return !state.valueInputText.empty();
    }
    bool printPrintout(const tallimar::Printout &printout, QWidget *) override
    {
        printouts.push_back(printout);
        return printerWorks;
    }
    void printImage(const QImage &image, QWidget *) override { images.push_back(image); }

    std::vector<int> messages;
    int beeps = 0;
    std::vector<int> questions;
    std::vector<bool> yesNoAnswers;
    int headerRequests = 0;
    std::vector<std::string> headerLines;
    std::vector<std::string> values;
    std::vector<tallimar::Printout> printouts;
    bool printerWorks = true; // false: every printout fails
    std::vector<QImage> images;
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

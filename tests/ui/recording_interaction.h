#pragma once
// A UserInteraction for screen tests: it records the messages and beeps
// instead of showing dialogs, so a test runs without any modal loop.

#include "ui/common/user_interaction.h"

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

    std::vector<int> messages;
    int beeps = 0;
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

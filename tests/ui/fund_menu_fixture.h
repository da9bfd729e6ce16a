// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The investment manager's menu the way the outer window holds it: in a
// 960 x 646 area of its own, where its screens take its place, with fresh
// shared values (amounts in dollars), a user and a host that record what it
// asks of them, and a folder of the test's own for its files. A test class
// derives from it, calls startMenuTest() in init() and stopMenuTest() in
// cleanup(), and showMenu() to put the menu up.

#include "ui/recording_interaction.h"

#include "core/state/app_state.h"
#include "ui/ledger/fund_menu.h"

#include <QGridLayout>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>
#include <string>

class FundMenuFixture : public QObject
{
protected:
    void startMenuTest()
    {
        state_ = std::make_unique<tallimar::AppState>();
        state_->settings.currencySymbol = "$";
        user_ = std::make_unique<RecordingInteraction>();
        host_ = std::make_unique<RecordingHost>();
        dir_ = std::make_unique<QTemporaryDir>();
        window_ = std::make_unique<QWidget>();
        window_->resize(960, 646);
        auto layout = new QGridLayout(window_.get());
        layout->setContentsMargins(0, 0, 0, 0);
    }
    void showMenu()
    {
        menu_ = new tallimar::ui::FundMenu({ *state_, *user_, *host_ }, window_.get());
        window_->layout()->addWidget(menu_);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }
    void stopMenuTest()
    {
        window_.reset();
        menu_ = nullptr;
        host_.reset();
        user_.reset();
        state_.reset();
        dir_.reset();
    }

    static void click(QPushButton *button) { QTest::mouseClick(button, Qt::LeftButton); }
    // The test's folder, as the file chooser gives folders.
    std::string folder() const { return dir_->path().toStdString() + "/"; }

    std::unique_ptr<tallimar::AppState> state_;
    std::unique_ptr<RecordingInteraction> user_;
    std::unique_ptr<RecordingHost> host_;
    std::unique_ptr<QWidget> window_;
    std::unique_ptr<QTemporaryDir> dir_;
    tallimar::ui::FundMenu *menu_ = nullptr;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ledger/fund_choose.h"

#include "ui/common/fonts.h"
#include "ui/common/full_screen.h"
#include "ui/common/message_box.h"
#include "ui/common/modal_forms.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <cmath>

namespace tallimar::ui {

// Asks for one of the ledger's funds and returns the choice as a number: the place in the list
// counted from 1, AllRecordsFund for all records, or 0 for cancel. choose() runs the dialog and
// reads the number afterwards. Double click, Enter and both buttons end in finish(), which stores
// the number before closing, while Escape goes through reject() and gives 0.
FundChoose::FundChoose(const Ledger &ledger, QWidget *parent)
    : QDialog(formOwner(parent))
{
    fitLabelsWhenShown(this);
    setObjectName(QStringLiteral("FundChoose"));
    setWindowTitle(QStringLiteral("Select Fund to Display"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    setBackgroundColour(this, colour::Grey);
    placeDialog(this, parent, 370, 2930, 4350, 3640);
    const double s = scaleOf(parent);
    const auto px = [s](int twips) { return int(std::lround(twips * s)); };
    const QFont font = scaledFont(QStringLiteral("MS Sans Serif"), 8.25, true, s);
    setFont(font);

    fund_ = new QListWidget(this);
    fund_->setObjectName(QStringLiteral("Fund"));
    setBackgroundColour(fund_, colour::Yellow);
    fund_->setFont(scaledFont(QStringLiteral("MS Sans Serif"), 9.75, true, s));
    fund_->setGeometry(px(120), px(120), px(3300), px(2700));
    // The row is later turned into the fund number, so the names must stay in ledger order and the
    // list must not be sorted.
    for (const std::string &name : ledger.fundNames())
        fund_->addItem(QString::fromStdString(name));
    // A first row is highlighted so that Enter works at once; an empty ledger leaves no current
    // row.
    if (fund_->count() > 0)
        fund_->setCurrentRow(0);
    fund_->installEventFilter(this);
    connect(fund_, &QListWidget::itemDoubleClicked, this, [this] { chooseHighlighted(); });

    label2_ = new QLabel(QStringLiteral(" Double click a Fund name to show its     records or All "
                                        "Records for complete list."),
        this);
    label2_->setObjectName(QStringLiteral("Label2"));
    label2_->setWordWrap(true);
    label2_->setGeometry(px(120), px(2880), px(3300), px(540));

    allRec_ = new QPushButton(QStringLiteral("&All Records"), this);
    allRec_->setObjectName(QStringLiteral("AllRec"));
    allRec_->setAutoDefault(true);
    allRec_->setGeometry(px(120), px(3480), px(1560), px(375));
    // The constant must differ from 0, which finish() takes as cancel, and from every place in the
    // list.
    connect(allRec_, &QPushButton::clicked, this, [this] { finish(AllRecordsFund); });
    command2_ = new QPushButton(QStringLiteral("&Cancel"), this);
    command2_->setObjectName(QStringLiteral("Command2"));
    command2_->setAutoDefault(true);
    command2_->setGeometry(px(1860), px(3480), px(1560), px(375));
    connect(command2_, &QPushButton::clicked, this, [this] { finish(0); });

    fund_->setFocus();
}

int FundChoose::choose(const Ledger &ledger, QWidget *parent)
{
    // The chooser lives on the stack, so it must not delete itself on closing; its number is read
    // after it has closed.
    FundChoose chooser(ledger, parent);
    runForm(chooser);
    return chooser.selectedFund();
}

bool FundChoose::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == fund_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            chooseHighlighted();
            // Passed on, Enter could reach the dialog and press its default button. It is
            // swallowed even when no row is highlighted.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FundChoose::reject()
{
    selected_ = 0;
    QDialog::reject();
}

void FundChoose::chooseHighlighted()
{
    const int row = fund_->currentRow();
    // Row 2 gives fund 3. Without the test, a missing row of -1 would become 0 and cancel the
    // dialog.
    if (row >= 0)
        finish(row + 1);
}

void FundChoose::finish(int fund)
{
    selected_ = fund;
    if (fund == 0)
        QDialog::reject();
    else
        accept();
}

} // namespace tallimar::ui

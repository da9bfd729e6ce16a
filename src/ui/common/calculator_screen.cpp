#include "ui/common/calculator_screen.h"

#include "core/common/messages.h"
#include "ui/common/grid_control.h"
#include "ui/common/printing.h"
#include "ui/common/quick_help_panel.h"
#include "ui/common/screen_host.h"
#include "ui/common/user_interaction.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tallimar::ui {

namespace {
const QString QuickHelpCaption = QStringLiteral("Quick &Help");
const QString CloseHelpCaption = QStringLiteral("Close &Help");
} // namespace

QPushButton *makeButton(const QString &caption, QWidget *parent)
{
    auto button = new QPushButton(caption, parent);
    // Enter on a focused button presses it, as Space does.
    button->setAutoDefault(true);
    // An access key presses a button without moving the focus; the box being
    // edited must still be left, and its value stored, before the button acts.
    QObject::connect(button, &QPushButton::pressed, button, [button] {
        if (button->focusPolicy() != Qt::NoFocus && !button->hasFocus())
            button->setFocus(Qt::ShortcutFocusReason);
    });
    return button;
}

CalculatorScreen::CalculatorScreen(ScreenContext context, QWidget *parent)
    : FullScreen(parent)
    , state_(context.state)
    , user_(context.user)
    , host_(context.host)
{
    setBackground(colour::Grey);
    state_.helpShown = 0;
}

void CalculatorScreen::setUpScreen(
    const QString &name, const QString &caption, int workLastCol, int workLastRow, int inputCount)
{
    setObjectName(name);
    host_.setCaption(caption);
    state_.workTable.size(workLastCol, workLastRow);
    state_.inputValues.assign(static_cast<size_t>(inputCount), Money());
}

QLabel *CalculatorScreen::addCaption(const QString &text, int x, int y, int w, int h)
{
    auto label = new QLabel(text, this);
    label->setFrameShape(QFrame::Box);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setBackgroundColour(label, text.isEmpty() ? colour::Grey : colour::Cyan);
    return place(label, x, y, w, h);
}

QComboBox *CalculatorScreen::addComboBox(int x, int y, int w, int h)
{
    auto box = new QComboBox(this);
    box->setEditable(true);
    return place(box, x, y, w, h);
}

EntryBox *CalculatorScreen::addEntryBox(QComboBox *box, EntryRules rules, const QStringList &list)
{
    box->addItems(list);
    auto entry = new EntryBox(box, std::move(rules), state_, user_, [this] { clearResults(); });
    boxes_.push_back(entry);
    return entry;
}

QLineEdit *CalculatorScreen::addTextBox(int x, int y, int w, int h)
{
    return place(new QLineEdit(this), x, y, w, h);
}

EntryBox *CalculatorScreen::addEntryBox(QLineEdit *box, EntryRules rules)
{
    auto entry = new EntryBox(box, std::move(rules), state_, user_, [this] { clearResults(); });
    boxes_.push_back(entry);
    return entry;
}

void CalculatorScreen::addGridAndHelp(int x, int y, int w, int h, bool helpScrollBar)
{
    grid_ = place(new GridControl(this), x, y, w, h);
    help_ = place(new QuickHelpPanel(user_, helpScrollBar, this), x, y, w, h);
    connect(this, &FullScreen::scaleChanged, grid_, &GridControl::setScale);
    grid_->setScale(scale());
}

void CalculatorScreen::addButtonBar(const ButtonBar &bar)
{
    addCaption(QString(), bar.frameX, 5940, bar.frameWidth, 420);
    auto width = [&bar](int w) { return w > 0 ? w : bar.otherWidth; };
    const double points = 9.75;
    exit_ = place(makeButton(QStringLiteral("E&xit to Menu"), this), bar.exitX, bar.y,
        bar.exitWidth, bar.height, points);
    printer_ = place(makeButton(QStringLiteral("To &Printer"), this), bar.printerX, bar.y,
        bar.printerWidth, bar.height, points);
    graphs_ = place(makeButton(QStringLiteral("&Show Graph"), this), bar.graphsX, bar.y,
        width(bar.graphsWidth), bar.height, points);
    helpButton_ = place(makeButton(QuickHelpCaption, this), bar.helpX, bar.y, width(bar.helpWidth),
        bar.height, points);
    calc_ = place(makeButton(QStringLiteral("&Calculate"), this), bar.calcX, bar.y,
        width(bar.calcWidth), bar.height, points);
    connect(exit_, &QPushButton::clicked, this, &CalculatorScreen::exitToMenu);
    connect(printer_, &QPushButton::clicked, this, &CalculatorScreen::toPrinter);
    connect(graphs_, &QPushButton::clicked, this, &CalculatorScreen::showGraph);
    connect(helpButton_, &QPushButton::clicked, this, &CalculatorScreen::toggleQuickHelp);
    connect(calc_, &QPushButton::clicked, this, [this] { calculate(); });
}

void CalculatorScreen::setEnterOrder(const std::vector<EntryBox *> &boxes)
{
    for (size_t i = 0; i < boxes.size(); ++i)
        boxes[i]->setNext(i + 1 < boxes.size() ? boxes[i + 1]->widget() : calc_);
    if (!boxes.empty()) {
        help_->setFirstBox(boxes.front()->widget());
        for (size_t i = 0; i + 1 < boxes.size(); ++i)
            setTabOrder(boxes[i]->widget(), boxes[i + 1]->widget());
        setTabOrder(boxes.back()->widget(), calc_);
    }
}

void CalculatorScreen::beginCalculation()
{
    state_.helpShown = 0;
    clearResults();
    state_.tableRowCount = 0;
    state_.entryEdited = 0;
}

QWidget *CalculatorScreen::firstFocus() const
{
    return boxes_.empty() ? static_cast<QWidget *>(calc_) : boxes_.front()->widget();
}

void CalculatorScreen::clearResults()
{
    state_.entryEdited = 1;
    if (state_.helpShown == 1)
        return;
    help_->clear();
    if (clearingEmptiesGrid()) {
        grid_->cells().clearData();
        grid_->cells().setCurrent(1, 0);
        grid_->refresh();
    }
    if (helpButton_->text() == CloseHelpCaption) {
        helpButton_->setText(QuickHelpCaption);
        printer_->setEnabled(true);
        graphs_->setEnabled(true);
        help_->hide();
        grid_->show();
        state_.entryEdited = 0;
    }
    state_.helpShown = 0;
    if (clearingResetsRowCount())
        state_.tableRowCount = 0;
}

void CalculatorScreen::toggleQuickHelp()
{
    state_.helpShown = state_.helpShown == 0 ? 1 : 0;
    if (helpButton_->text() != QuickHelpCaption) {
        clearResults();
        return;
    }
    helpButton_->setText(CloseHelpCaption);
    printer_->setEnabled(false);
    graphs_->setEnabled(false);
    grid_->hide();
    help_->show();
    showQuickHelpText();
}

void CalculatorScreen::showQuickHelpText()
{
    help_->setFocus(Qt::OtherFocusReason);
    help_->setPlainText(QString::fromStdString(quickHelpText())
                            .replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

bool CalculatorScreen::quickHelpOpen() const
{
    return helpButton_->text() == CloseHelpCaption;
}

void CalculatorScreen::showGraph()
{
    if (state_.tableRowCount == 0) {
        showMessage(Message::NoDataToGraph);
        return;
    }
    state_.chartKind = chartKind();
    host_.showChart(this);
}

void CalculatorScreen::toPrinter()
{
    if (state_.tableRowCount == 0) {
        showMessage(Message::NoDataToPrint);
        return;
    }
    printReport();
}

void CalculatorScreen::printWith(const std::function<void(AppState &, Printout &)> &build,
    const std::function<void(AppState &)> &afterPrinted)
{
    // A cancelled header form prints nothing.
    if (!user_.askHeaderLine(state_, this))
        return;
    Printout printout = newPrintout();
    build(state_, printout);
    if (user_.printPrintout(printout, this) && afterPrinted)
        afterPrinted(state_);
}

void CalculatorScreen::exitToMenu()
{
    state_.releaseScreenData();
    host_.returnToMenu(this);
}

void CalculatorScreen::showMessage(Message message)
{
    user_.showMessage(state_, message, this);
}

} // namespace tallimar::ui

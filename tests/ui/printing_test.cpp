// "To &Printer": the refusals, the header line, the font chosen in the
// settings, the comparison lines that print once, and a real printout (and
// a screen's image) that lands as a PDF file in the documents folder when
// the system has no printer.

#include "core/common/number_format.h"
#include "ui/common/printing.h"
#include "ui/common/user_interaction.h"
#include "ui/growth/savings_calc.h"
#include "ui/loans/mortgage_calc.h"
#include "ui/recording_interaction.h"
#include "ui/retirement/capital_reqd_calc.h"

#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace tallimar;
using namespace tallimar::ui;

namespace {

// The desktop dialogs, except that the header line is answered at once.
class AnsweringInteraction : public DialogInteraction
{
public:
protected:
    std::optional<std::string> presentHeaderLine(const LinePrompt &, QWidget *) override
    {
        return "Plan for Ann";
    }
};

} // namespace

class PrintingTest : public QObject
{
    Q_OBJECT
private slots:
    void noResultNoHeader();
    void cancelledHeaderPrintsNothing();
    void printoutFollowsTheSettings();
    void comparisonLinesPrintOnce();
    void loanReportPrintsWhatTheScreenShows();
    void pdfWhenThereIsNoPrinter();
};

void PrintingTest::noResultNoHeader()
{
    AppState state;
    RecordingInteraction user;
    RecordingHost host;
    CapitalReqdCalc screen({ state, user, host });
    screen.printerButton()->click();
    QCOMPARE(user.messages, std::vector<Message> { Message::NoDataToPrint });
    QCOMPARE(user.headerRequests, 0);
    QVERIFY(user.printouts.empty());
}

void PrintingTest::cancelledHeaderPrintsNothing()
{
    AppState state;
    RecordingInteraction user;
    RecordingHost host;
    CapitalReqdCalc screen({ state, user, host });
    screen.calculateButton()->click();
    QCOMPARE(state.tableRowCount, 25);
    // No answer cancels the form; a typed 1 means the same.
    user.headerLines = { "1" };
    screen.printerButton()->click();
    screen.printerButton()->click();
    QCOMPARE(user.headerRequests, 2);
    QVERIFY(user.printouts.empty());
    QVERIFY(user.messages.empty());
    QCOMPARE(state.tableRowCount, 25);
}

void PrintingTest::printoutFollowsTheSettings()
{
    AppState state;
    RecordingInteraction user;
    RecordingHost host;
    CapitalReqdCalc screen({ state, user, host });
    screen.calculateButton()->click();
    user.headerLines = { "First", "Second" };
    screen.printerButton()->click();
    // A font chosen in Personalize holds from the next printout on.
    state.settings.printerFontChoice = 3;
    screen.printerButton()->click();
    QCOMPARE(user.printouts.size(), size_t(2));
    const Printout &first = user.printouts[0];
    const Printout &second = user.printouts[1];
    QCOMPARE(first.pages().front().fontChoice, 0);
    QCOMPARE(first.pages().front().linesPerPage, 53);
    QCOMPARE(second.pages().front().fontChoice, 3);
    QCOMPARE(second.pages().front().linesPerPage, 51);
    QCOMPARE(second.linesPerPage(), 51);
    const std::string text = printoutText(second);
    QVERIFY(
        text.rfind(
            "\n Second\n\n" + std::string(21, ' ') + "Amount of Annual Investment Required\n", 0)
        == 0);
    QVERIFY(text.find(" Total:") != std::string::npos);
}

void PrintingTest::comparisonLinesPrintOnce()
{
    AppState state;
    RecordingInteraction user;
    RecordingHost host;
    state.modeCode = 2;
    SavingsCalc screen({ state, user, host });
    for (int row = 1; row <= 17; ++row)
        screen.calculateButton()->click();
    QCOMPARE(state.tableRowCount, 17);
    auto rowLines = [](const Printout &printout, size_t page) {
        int rows = 0;
        for (const PrintLine &line : printout.pages().at(page).lines)
            rows
                += line.hasText() && line.pieces.front().text.find("1,000.00") != std::string::npos;
        return rows;
    };

    // A cancelled header keeps the lines for the next printout.
    screen.printerButton()->click();
    QVERIFY(user.printouts.empty());
    QVERIFY(!state.reportLines[1].empty());

    // A printout the printer did not take keeps the lines too.
    user.headerLines = { "Failed", "Comparisons", "Again", "Once more" };
    user.printerWorks = false;
    screen.printerButton()->click();
    QCOMPARE(user.printouts.size(), size_t(1));
    QVERIFY(!state.reportLines[1].empty() && !state.reportLines[2].empty());
    user.printerWorks = true;
    user.printouts.clear();

    // Rows 16 and 17 go to a second page; the lines are then emptied.
    screen.printerButton()->click();
    QCOMPARE(user.printouts.size(), size_t(1));
    QCOMPARE(user.printouts[0].pages().size(), size_t(2));
    QCOMPARE(rowLines(user.printouts[0], 0), 15);
    QCOMPARE(rowLines(user.printouts[0], 1), 2);
    QVERIFY(state.reportLines[1].empty() && state.reportLines[2].empty());

    // A second printout has the headings but no rows.
    screen.printerButton()->click();
    QCOMPARE(user.printouts[1].pages().size(), size_t(1));
    QCOMPARE(rowLines(user.printouts[1], 0), 0);
    QVERIFY(
        printoutText(user.printouts[1]).find("Investment Growth Comparisons") != std::string::npos);

    // A row calculated afterwards is printed, on the page of its row number.
    screen.calculateButton()->click();
    screen.printerButton()->click();
    QCOMPARE(user.printouts[2].pages().size(), size_t(2));
    QCOMPARE(rowLines(user.printouts[2], 0), 0);
    QCOMPARE(rowLines(user.printouts[2], 1), 1);
}

void PrintingTest::loanReportPrintsWhatTheScreenShows()
{
    AppState state;
    RecordingInteraction user;
    RecordingHost host;
    state.loanMode = 1;
    MortgageCalc screen({ state, user, host });
    screen.compoundingBox()->setCurrentIndex(3);
    screen.frequencyBox()->setCurrentIndex(4);
    screen.allOption()->click();
    screen.calculateButton()->click();
    QVERIFY(state.tableRowCount > 0);
    user.headerLines = { "House" };
    screen.printerButton()->click();
    QCOMPARE(user.printouts.size(), size_t(1));
    const std::string text = printoutText(user.printouts[0]);
    // The input line shows the list texts as chosen, the result line the
    // figures behind the labels.
    const std::string inputs = rightAlign(screen.compoundingBox()->currentText().toStdString(), 16)
        + "     " + rightAlign(screen.frequencyBox()->currentText().toStdString(), 16) + "\n";
    QVERIFY2(text.find(inputs) != std::string::npos, text.c_str());
    const std::string days = screen.resultLabel(0)->text().toStdString();
    const std::string payment = screen.resultLabel(4)->text().trimmed().toStdString();
    QVERIFY(text.find("\n " + days + " ") != std::string::npos);
    QVERIFY(text.find(payment) != std::string::npos);
    // Every payment is listed, 29 on the first page.
    const PrintPage &first = user.printouts[0].pages().front();
    QCOMPARE(first.lines.size(), size_t(24 + 29 + 3));
    QVERIFY(user.printouts[0].pages().size() > 2);
}

void PrintingTest::pdfWhenThereIsNoPrinter()
{
    if (!QPrinterInfo::availablePrinters().isEmpty())
        QSKIP("a printer is installed; the report would go to it");
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        QSKIP("pdftotext is not installed");

    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qunsetenv("XDG_CONFIG_HOME");
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QVERIFY2(documents.startsWith(home.path()), qPrintable(documents));

    AppState state;
    AnsweringInteraction user;
    RecordingHost host;
    CapitalReqdCalc screen({ state, user, host });
    screen.show();
    screen.calculateButton()->click();

    QString shown;
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [&] {
        if (auto box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->accept();
        }
    });
    answer.start(20);
    screen.printerButton()->click();
    answer.stop();

    const QStringList files
        = QDir(documents).entryList({ QStringLiteral("Tallimar-report-*.pdf") });
    QCOMPARE(files.size(), 1);
    const QString file = QDir(documents).filePath(files.front());
    QVERIFY2(shown.contains(file), qPrintable(shown));

    QProcess process;
    process.start(pdftotext, { QStringLiteral("-layout"), file, QStringLiteral("-") });
    QVERIFY(process.waitForFinished(10000));
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    for (const char *expected : { "Plan for Ann", "Amount of Annual Investment Required",
             "Amount of Capital I want on Retirement.", "$100,000.00", "20.00%", "176.56",
             "Total:", "$4,414.02" })
        QVERIFY2(text.contains(QString::fromLatin1(expected)), expected);
    QVERIFY(!text.contains(QStringLiteral("Page")));

    // A screen's image goes the same way.
    QImage chart(400, 300, QImage::Format_RGB32);
    chart.fill(Qt::blue);
    answer.start(20);
    user.printImage(chart, &screen);
    answer.stop();
    const QStringList charts
        = QDir(documents).entryList({ QStringLiteral("Tallimar-chart-*.pdf") });
    QCOMPARE(charts.size(), 1);
    QVERIFY(QFileInfo(QDir(documents).filePath(charts.front())).size() > 0);
}

QTEST_MAIN(PrintingTest)
#include "printing_test.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// "To &Printer": the refusals, the header line, the font chosen in the
// settings, the comparison lines that print once, and a real printout (and
// a screen's image) that lands as a PDF file in the documents folder when
// the system has no printer, or when the printer does not take it.

#include "core/common/atomic_file.h"
#include "core/common/number_format.h"
#include "ui/common/message_box.h"
#include "ui/common/printing.h"
#include "ui/common/user_interaction.h"
#include "ui/growth/savings_calc.h"
#include "ui/loans/mortgage_calc.h"
#include "ui/recording_interaction.h"
#include "ui/retirement/capital_reqd_calc.h"

#include <QBuffer>
#include <QComboBox>
#include <QLabel>
#include <QPdfWriter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <map>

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

// A scratch home whose documents folder takes the PDF files of a system
// without a printer.
class ScratchDocuments
{
public:
    ScratchDocuments()
    {
        qputenv("HOME", home_.path().toLocal8Bit());
        qunsetenv("XDG_CONFIG_HOME");
    }
    QString folder() const
    {
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    }
    // Every file there, hidden ones too.
    QStringList files() const
    {
        return QDir(folder()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

private:
    QTemporaryDir home_;
};

// The real file calls, except that the disk fills up after DiskRoom bytes, or
// that the rename over the target is refused.
class FailingFiles : public FileOperations
{
public:
    enum class Fault { DiskFull, RenameRefused };
    static constexpr std::size_t DiskRoom = 2048;
    explicit FailingFiles(Fault fault)
        : fault_(fault)
    {
    }
    int open(const char *path, int flags, mode_t mode) override
    {
        return real().open(path, flags, mode);
    }
    ssize_t write(int fd, const void *data, std::size_t size) override
    {
        if (fault_ == Fault::DiskFull && written_ + size > DiskRoom) {
            const std::size_t room = DiskRoom - written_;
            if (room == 0) {
                errno = ENOSPC;
                return -1;
            }
            size = room;
        }
        const ssize_t done = real().write(fd, data, size);
        written_ += done > 0 ? static_cast<std::size_t>(done) : 0;
        return done;
    }
    int fchmod(int fd, mode_t mode) override { return real().fchmod(fd, mode); }
    int fsync(int fd) override { return real().fsync(fd); }
    int close(int fd) override { return real().close(fd); }
    int rename(const char *from, const char *to) override
    {
        if (fault_ == Fault::RenameRefused) {
            errno = EACCES;
            return -1;
        }
        return real().rename(from, to);
    }
    int unlink(const char *path) override { return real().unlink(path); }

private:
    static FileOperations &real() { return posixFileOperations(); }
    Fault fault_;
    std::size_t written_ = 0;
};

// Printers of the test: each job is drawn as on a printer, then taken, or
// refused with the answer given, or lost without one.
class TestPrinters : public Printers
{
public:
    enum class Outcome { Taken, Refused, Lost, Paused, Cancelled };
    explicit TestPrinters(Outcome outcome)
        : outcome_(outcome)
    {
    }
    bool any() const override { return true; }
    Sent send(const QString &title, const PrintDraw &draw, bool) override
    {
        titles << title;
        QByteArray job;
        QBuffer buffer(&job);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter printer(&buffer);
        const bool drawn = draw(printer);
        busyWhileDrawn = QGuiApplication::overrideCursor()
            && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
        Sent sent;
        sent.printer = QStringLiteral("office");
        sent.taken = drawn && (outcome_ == Outcome::Taken || outcome_ == Outcome::Paused);
        sent.paused = outcome_ == Outcome::Paused;
        if (outcome_ == Outcome::Refused)
            sent.answer = QStringLiteral("Destination \"office\" is not accepting jobs.");
        return sent;
    }
    // The print dialog, answered as the outcome says.
    Sent sendChosen(const QString &title, const PrintDraw &draw, bool landscape, QWidget *) override
    {
        ++dialogs;
        if (outcome_ == Outcome::Cancelled) {
            Sent cancelled;
            cancelled.cancelled = true;
            return cancelled;
        }
        return send(title, draw, landscape);
    }
    int dialogs = 0;
    QStringList titles;
    bool busyWhileDrawn = false;

private:
    Outcome outcome_;
};

// A page whose columns show whether the font keeps them: blanks, narrow and
// wide letters and numbers, each line one piece from the margin.
Printout columnsPrintout(int fontChoice)
{
    Printout printout = newPrintout();
    printout.startPrintPage(fontChoice);
    printLine(printout, 1, "    Year      Balance");
    printLine(printout, 1, "       1     1,234.56");
    printLine(printout, 1, "     iii      iiiiiii");
    printLine(printout, 1, "     WWW      WWWWWWW");
    printout.endDocument();
    return printout;
}

std::string pdfBytes(const QString &file)
{
    QFile pdf(file);
    return pdf.open(QIODevice::ReadOnly) ? pdf.readAll().toStdString() : std::string();
}

// The right edge of each word on the first page, by its text.
std::map<QString, double> wordRightEdges(const QString &file)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
        { QStringLiteral("-bbox"), QStringLiteral("-l"), QStringLiteral("1"), file,
            QStringLiteral("-") });
    process.waitForFinished(10000);
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    std::map<QString, double> edges;
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"[0-9.]+\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\"[^>]*>([^<]*)<"));
    for (auto match = word.globalMatch(html); match.hasNext();) {
        const auto found = match.next();
        edges[found.captured(2)] = found.captured(1).toDouble();
    }
    return edges;
}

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
    void failedSaveLeavesNothingAndSaysWhy_data();
    void failedSaveLeavesNothingAndSaysWhy();
    void columnsStandWhereTheirPositionsSay_data();
    void columnsStandWhereTheirPositionsSay();
    void printerThatDoesNotTakeTheJobLeavesAFile_data();
    void printerThatDoesNotTakeTheJobLeavesAFile();
    void printDialogAndPausedPrinter_data();
    void printDialogAndPausedPrinter();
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
    state.modeCode.setScheduleView(ScheduleView::AllPayments);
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
    state.loanMode = LoanMode::Mortgage;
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

    // The notices come in the program's own message form.
    QString shown;
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [&] {
        if (auto box = qobject_cast<AMsgbox *>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->findChild<QPushButton *>(QStringLiteral("AMsgExit"))->click();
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

void PrintingTest::failedSaveLeavesNothingAndSaysWhy_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("why");
    QTest::newRow("disk full") << int(FailingFiles::Fault::DiskFull)
                               << QString::fromLocal8Bit(std::strerror(ENOSPC));
    QTest::newRow("rename refused")
        << int(FailingFiles::Fault::RenameRefused) << QString::fromLocal8Bit(std::strerror(EACCES));
}

// A PDF that cannot be written whole is not written at all, and the notice
// says so and why; the same printout then saves whole.
void PrintingTest::failedSaveLeavesNothingAndSaysWhy()
{
    if (!QPrinterInfo::availablePrinters().isEmpty())
        QSKIP("a printer is installed; the report would go to it");
    QFETCH(int, fault);
    QFETCH(QString, why);
    ScratchDocuments documents;
    QStringList notices;
    auto listen = [&notices](const QString &text, QWidget *) { notices << text; };
    FailingFiles files(static_cast<FailingFiles::Fault>(fault));
    PrintingService failing(listen, &files);
    const Printout printout = columnsPrintout(0);

    QVERIFY(!failing.print(printout, nullptr));
    QCOMPARE(documents.files(), QStringList());
    QCOMPARE(notices.size(), 1);
    QVERIFY2(notices[0].contains(QStringLiteral("could not be saved")), qPrintable(notices[0]));
    QVERIFY2(notices[0].contains(why), qPrintable(notices[0]));
    QVERIFY(!notices[0].contains(QStringLiteral("was saved")));

    PrintingService working(listen);
    QVERIFY(working.print(printout, nullptr));
    const QStringList saved = documents.files();
    QCOMPARE(saved.size(), 1);
    QVERIFY2(notices[1].contains(QStringLiteral("was saved")), qPrintable(notices[1]));
    const std::string pdf = pdfBytes(QDir(documents.folder()).filePath(saved[0]));
    QVERIFY(pdf.rfind("%PDF-", 0) == 0);
    QVERIFY(pdf.find("%%EOF") != std::string::npos);
}

void PrintingTest::columnsStandWhereTheirPositionsSay_data()
{
    QTest::addColumn<QList<int>>("choices"); // printed one after the other
    QTest::addColumn<bool>("bold"); // of the last one
    QTest::newRow("standard font") << QList<int> { 0 } << false;
    QTest::newRow("standard font after a Courier printout") << QList<int> { 1, 0 } << false;
    QTest::newRow("Courier New bold 12") << QList<int> { 3 } << true;
}

// Each printout starts from the font choice in force: the standard font is
// a regular fixed-pitch face of 10 points, Courier New is bold; in both,
// texts that end in the same column end at the same place.
void PrintingTest::columnsStandWhereTheirPositionsSay()
{
    if (!QPrinterInfo::availablePrinters().isEmpty())
        QSKIP("a printer is installed; the report would go to it");
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    QFETCH(QList<int>, choices);
    QFETCH(bool, bold);
    const QFont standard = standardPrinterFont();
    QVERIFY(QFontInfo(standard).fixedPitch());
    QVERIFY(!QFontInfo(standard).bold());
    QCOMPARE(QFontInfo(standard).pointSize(), 10);

    ScratchDocuments documents;
    PrintingService printing([](const QString &, QWidget *) {});
    for (int choice : choices) {
        QVERIFY(printing.print(columnsPrintout(choice), nullptr));
        QTest::qWait(1000); // the next file gets a name of its own second
    }
    QStringList files = documents.files();
    QCOMPARE(files.size(), choices.size());
    files.sort();
    const QString last = QDir(documents.folder()).filePath(files.back());
    QCOMPARE(pdfBytes(last).find("Bold") != std::string::npos, bold);

    const std::map<QString, double> right = wordRightEdges(last);
    for (const auto &[a, b] : { std::pair { "Balance", "1,234.56" }, { "Balance", "iiiiiii" },
             { "iiiiiii", "WWWWWWW" }, { "iii", "WWW" } }) {
        QVERIFY2(right.count(a) && right.count(b), a);
        QVERIFY2(std::fabs(right.at(a) - right.at(b)) < 0.5,
            qPrintable(QStringLiteral("%1 ends at %2, %3 at %4")
                           .arg(a)
                           .arg(right.at(a))
                           .arg(b)
                           .arg(right.at(b))));
    }
}

void PrintingTest::printerThatDoesNotTakeTheJobLeavesAFile_data()
{
    QTest::addColumn<int>("outcome");
    QTest::addColumn<bool>("diskFull");
    QTest::addColumn<QString>("opening"); // of the message; none when taken
    const QString refused = QStringLiteral(
        "The printer office did not take the printout:\nDestination \"office\" is not "
        "accepting jobs.\n");
    const QString lost = QStringLiteral("The printout could not be sent to the printer office.\n");
    QTest::newRow("taken") << int(TestPrinters::Outcome::Taken) << false << QString();
    QTest::newRow("refused") << int(TestPrinters::Outcome::Refused) << false
                             << refused + QStringLiteral("The printout was saved as the file\n");
    QTest::newRow("lost without an answer")
        << int(TestPrinters::Outcome::Lost) << false
        << lost + QStringLiteral("The printout was saved as the file\n");
    QTest::newRow("refused, and the disk full")
        << int(TestPrinters::Outcome::Refused) << true
        << refused + QStringLiteral("The printout could not be saved as the file\n");
}

// A job the printer does not take is not lost: it becomes the PDF file of
// a system without a printer, and the message says what the printer
// answered and names the file. The job and the file are drawn under the
// wait pointer, which is gone afterwards.
void PrintingTest::printerThatDoesNotTakeTheJobLeavesAFile()
{
    QFETCH(int, outcome);
    QFETCH(bool, diskFull);
    QFETCH(QString, opening);
    ScratchDocuments documents;
    QStringList notices;
    TestPrinters printers(static_cast<TestPrinters::Outcome>(outcome));
    FailingFiles full(FailingFiles::Fault::DiskFull);
    PrintingService printing([&notices](const QString &text, QWidget *) { notices << text; },
        diskFull ? &full : nullptr, &printers);

    const bool printed = printing.print(columnsPrintout(0), nullptr);
    QCOMPARE(printers.titles, QStringList { QStringLiteral("Tallimar report") });
    QVERIFY(printers.busyWhileDrawn);
    QVERIFY(!QGuiApplication::overrideCursor());
    QCOMPARE(printed, !diskFull);
    if (opening.isEmpty()) {
        QCOMPARE(notices, QStringList());
        QCOMPARE(documents.files(), QStringList());
        return;
    }
    QCOMPARE(notices.size(), 1);
    QVERIFY2(notices[0].startsWith(opening), qPrintable(notices[0]));
    const QStringList files = documents.files();
    if (diskFull) {
        QCOMPARE(files, QStringList());
        QVERIFY2(notices[0].endsWith(QString::fromLocal8Bit(std::strerror(ENOSPC))),
            qPrintable(notices[0]));
        return;
    }
    QCOMPARE(files.size(), 1);
    const QString file = QDir(documents.folder()).filePath(files[0]);
    QCOMPARE(notices[0], opening + file);
    QVERIFY(files[0].startsWith(QStringLiteral("Tallimar-report-")));
    if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QVERIFY(wordRightEdges(file).count(QStringLiteral("1,234.56")));
}

void PrintingTest::printDialogAndPausedPrinter_data()
{
    QTest::addColumn<bool>("choose");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<bool>("printed");
    QTest::addColumn<QString>("notice"); // empty: none
    const QString paused
        = QStringLiteral("The printer office is paused; the report waits in its queue.");
    QTest::newRow("at once") << false << int(TestPrinters::Outcome::Taken) << true << QString();
    QTest::newRow("through the dialog")
        << true << int(TestPrinters::Outcome::Taken) << true << QString();
    QTest::newRow("the dialog cancelled")
        << true << int(TestPrinters::Outcome::Cancelled) << false << QString();
    QTest::newRow("paused") << false << int(TestPrinters::Outcome::Paused) << true << paused;
    QTest::newRow("paused, through the dialog")
        << true << int(TestPrinters::Outcome::Paused) << true << paused;
}

// The print dialog comes first only when asked for; cancelling it prints
// nothing and says nothing. A job held by a paused printer is no failure,
// but the user is told where it waits.
void PrintingTest::printDialogAndPausedPrinter()
{
    QFETCH(bool, choose);
    QFETCH(int, outcome);
    QFETCH(bool, printed);
    QFETCH(QString, notice);
    ScratchDocuments documents;
    QStringList notices;
    TestPrinters printers(static_cast<TestPrinters::Outcome>(outcome));
    PrintingService printing(
        [&notices](const QString &text, QWidget *) { notices << text; }, nullptr, &printers);
    QCOMPARE(printing.print(columnsPrintout(0), nullptr, choose), printed);
    QCOMPARE(printers.dialogs, choose ? 1 : 0);
    QCOMPARE(printers.titles.size(), qsizetype(printed ? 1 : 0));
    QCOMPARE(notices, notice.isEmpty() ? QStringList() : QStringList { notice });
    QCOMPARE(documents.files(), QStringList());
}

QTEST_MAIN(PrintingTest)
#include "printing_test.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// Text printouts written as PDF text: the cross-reference table finds every
// object, and a small report reads back with its pages and its text, the
// characters PDF strings escape included.

#include "ui/common/pdf_text_writer.h"
#include "ui/common/printing.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sstream>

using namespace tallimar;
using namespace tallimar::ui;

namespace {

QPageLayout a4()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
        QPageLayout::Millimeter);
}

// A tool's output on a file, with what it said on its error channel.
std::pair<QString, QString> run(const QString &tool, QStringList arguments)
{
    // A tool gets 20 seconds (20000 ms) to finish. The two channels are returned separately
    // because the callers require the error text to be empty.
    QProcess process;
    process.start(tool, arguments);
    process.waitForFinished(20000);
    return { QString::fromUtf8(process.readAllStandardOutput()),
        QString::fromUtf8(process.readAllStandardError()) };
}

} // namespace

// The tests go from the inside out. The first builds a file from PdfObjects alone and checks its
// byte offsets, the second sends a whole Printout through textPrintoutPdf and has outside tools
// read it, and the third covers text that this writer declines.
class PdfTextWriterTest : public QObject
{
    Q_OBJECT

private slots:
    void crossReferenceFindsEveryObject();
    void reportReadsBack();
    void reportReadsBack_data();
    void charactersOutsideTheCodePageGoToThePainter();
};

// Numbers are given out in order of reserve() and add(): the reserved object is 1, the stream 2
// and the catalog 3. With the free entry 0 that makes the four entries expected in /Size and in
// the table.
void PdfTextWriterTest::crossReferenceFindsEveryObject()
{
    PdfObjects objects;
    const int later = objects.reserve();
    const int stream = objects.add(PdfObjects::stream("/Filter /None", "BT (x) Tj ET"));
    const int catalog
        = objects.add("<< /Type /Catalog /Pages " + std::to_string(later) + " 0 R >>");
    // The catalog above already refers to this number. Reserving first and filling in later lets
    // objects point at ones whose content is not known yet, but the body must be set before file()
    // is called.
    objects.set(later, "<< /Type /Pages /Kids [] /Count 0 >>");
    const std::string file = objects.file(catalog, stream);

    QVERIFY(file.find("\nxref\n") != std::string::npos);
    // The leading line feed in the search keeps it from matching the end of "startxref". Adding 1
    // steps over it, so table is the offset of the "x" itself, which is what startxref has to
    // state.
    const size_t table = file.find("\nxref\n") + 1;
    const size_t start = file.rfind("startxref\n");
    // "startxref\n" is 10 characters long, so the number begins right after it; stoul stops at the
    // line feed.
    QCOMPARE(std::stoul(file.substr(start + 10)), table);
    QVERIFY(file.find("/Size 4 /Root 3 0 R /Info 2 0 R") != std::string::npos);
    std::istringstream entries(file.substr(table + 5));
    int first = -1, count = 0;
    entries >> first >> count;
    QCOMPARE(first, 0);
    QCOMPARE(count, 4);
    std::string line;
    // Reading the count with >> leaves the rest of that line unread. This call consumes it, so the
    // loop starts at entry 0.
    std::getline(entries, line);
    for (int number = 0; number < count; ++number) {
        std::getline(entries, line);
        QCOMPARE(static_cast<int>(line.size()), 19); // 20 bytes with the line feed
        if (number == 0) {
            // Entry 0 is not an object: it heads the list of free numbers and has the fixed
            // generation 65535.
            QCOMPARE(line, std::string("0000000000 65535 f "));
            continue;
        }
        const size_t offset = std::stoul(line.substr(0, 10));
        QCOMPARE(line.substr(10), std::string(" 00000 n "));
        const std::string header = std::to_string(number) + " 0 obj\n";
        // The offset must land exactly on the object's header; for entry 3 the bytes there have to
        // be "3 0 obj" and a line feed.
        QCOMPARE(file.substr(offset, header.size()), header);
    }
    // The length counts only the content, "BT (x) Tj ET", which is 12 bytes, and not the line
    // feeds around it.
    QVERIFY(file.find("/Length 12 >>\nstream\nBT (x) Tj ET\nendstream") != std::string::npos);
}

void PdfTextWriterTest::reportReadsBack()
{
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdfinfo.isEmpty() || pdftotext.isEmpty())
        QSKIP("pdfinfo and pdftotext are not installed");
    QFETCH(int, fontChoice);
    Printout printout = newPrintout();
    printout.startPrintPage(fontChoice);
    printLine(printout, 2, "Rate (%) \\ term");
    printout.printAt(5, "Café");
    printout.printRight(20, 10, "1,234.56");
    printout.endLine();
    printout.newPage();
    printLine(printout, 40, "Page 2");
    printout.endDocument();

    const std::optional<QByteArray> pdf
        = textPrintoutPdf(printout, a4(), QStringLiteral("Tallimar report"));
    QVERIFY(pdf);
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("report.pdf"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(*pdf);
    // Closing writes out the buffer, so the tools started next read a complete file.
    out.close();

    const auto [info, infoErrors] = run(pdfinfo, { file });
    // A damaged cross-reference table can often be repaired by a reader, which then only complains
    // on its error channel. Requiring silence catches that.
    QCOMPARE(infoErrors, QString());
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))), qPrintable(info));
    QVERIFY(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Tallimar report\\n"))));
    QVERIFY(info.contains(QRegularExpression(QStringLiteral("Creator:\\s+Tallimar\\n"))));
    // A4 is 210 x 297 mm; at 72 points to 25.4 mm that is 595.28 x 841.89, which rounds to these
    // figures.
    QVERIFY(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595 x 842 pts"))));
    // The "-" sends the text to standard output, and -layout keeps the columns, so the amount
    // stays on the line of "Café".
    const auto [text, textErrors]
        = run(pdftotext, { QStringLiteral("-layout"), file, QStringLiteral("-") });
    QCOMPARE(textErrors, QString());
    // pdftotext ends each page with a form feed, so two pages split into three parts with an empty
    // last one. Hence "at least 2".
    const QStringList pages = text.split(QLatin1Char('\f'));
    QVERIFY(pages.size() >= 2);
    QVERIFY2(pages[0].contains(QStringLiteral("Rate (%) \\ term")), qPrintable(text));
    QVERIFY2(pages[0].contains(QRegularExpression(QStringLiteral("Café\\s+1,234.56"))),
        qPrintable(text));
    QVERIFY(pages[1].contains(QStringLiteral("Page 2")));
}

void PdfTextWriterTest::reportReadsBack_data()
{
    QTest::addColumn<int>("fontChoice");
    QTest::newRow("standard font") << 0;
    // The second font may not be installed on the machine, so its row is added only where it can
    // be used.
    if (printerFontAvailable(2))
        QTest::newRow("Courier New bold 11") << 2;
}

void PdfTextWriterTest::charactersOutsideTheCodePageGoToThePainter()
{
    Printout printout = newPrintout();
    printLine(printout, 1, "Ω 12.00");
    printout.endDocument();
    // The omega makes the text writer return no value instead of a file with a wrong character.
    // PrintingService::pdfOf must still deliver a PDF for the same printout.
    QVERIFY(!textPrintoutPdf(printout, a4(), QStringLiteral("Tallimar report")));
    const std::optional<QByteArray> drawn = PrintingService::pdfOf(printout);
    QVERIFY(drawn && drawn->startsWith("%PDF-"));
}

QTEST_MAIN(PdfTextWriterTest)
#include "pdf_text_writer_test.moc"

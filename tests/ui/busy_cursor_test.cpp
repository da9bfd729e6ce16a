// SPDX-License-Identifier: GPL-3.0-or-later
// The wait pointer: shown while the step runs, gone after it on every way
// out, and an early release never takes back a pointer set by someone else.

#include "ui/common/busy_cursor.h"
#include "ui/common/printing.h"

#include <QtTest>

#include <stdexcept>

using namespace tallimar::ui;

namespace {

Qt::CursorShape shownPointer()
{
    const QCursor *cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::BlankCursor;
}

} // namespace

class BusyCursorTest : public QObject
{
    Q_OBJECT
private slots:
    void shownWhileTheStepRuns();
    void goneAfterADrawingThatThrows();
};

void BusyCursorTest::shownWhileTheStepRuns()
{
    {
        const BusyCursor busy;
        QCOMPARE(shownPointer(), Qt::WaitCursor);
    }
    QVERIFY(!QGuiApplication::overrideCursor());

    // Released before a message, then out of scope: the pointer a caller
    // set around it stays.
    QGuiApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
    {
        BusyCursor busy;
        QCOMPARE(shownPointer(), Qt::WaitCursor);
        busy.release();
        QCOMPARE(shownPointer(), Qt::CrossCursor);
        busy.release();
    }
    QCOMPARE(shownPointer(), Qt::CrossCursor);
    QGuiApplication::restoreOverrideCursor();
    QVERIFY(!QGuiApplication::overrideCursor());
}

void BusyCursorTest::goneAfterADrawingThatThrows()
{
    Qt::CursorShape whileDrawing = Qt::BlankCursor;
    try {
        PrintingService::drawnPdf(
            QStringLiteral("chart"),
            [&whileDrawing](QPagedPaintDevice &) -> bool {
                whileDrawing = shownPointer();
                throw std::runtime_error("out of memory");
            },
            false);
        QFAIL("the drawing's exception did not come through");
    } catch (const std::runtime_error &) {
    }
    QCOMPARE(whileDrawing, Qt::WaitCursor);
    QVERIFY(!QGuiApplication::overrideCursor());
}

QTEST_MAIN(BusyCursorTest)
#include "busy_cursor_test.moc"

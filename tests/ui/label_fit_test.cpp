// A screen fits its labels' fonts to their boxes once per change: a label
// whose text needs a smaller font settles on it, and the screen then stands
// still instead of fitting its labels again and again.

#include "ui/common/full_screen.h"

#include <QLabel>
#include <QTest>

using namespace tallimar::ui;

namespace {
// Counts the font changes of the widget it watches.
class FontChanges : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FontChange)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

class LabelFitTest : public QObject
{
    Q_OBJECT

private slots:
    void aShrunkLabelLeavesTheScreenStill()
    {
        FullScreen screen;
        auto *label = screen.place(new QLabel(&screen), 100, 100, 1500, 400, 12);
        label->setWordWrap(true);
        label->setText(QStringLiteral("A caption far too long for its small box at this size"));
        screen.resize(800, 600);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QCoreApplication::processEvents();
        const int fitted = label->font().pixelSize();

        FontChanges changes;
        label->installEventFilter(&changes);
        QTest::qWait(100);
        QCOMPARE(changes.count, 0);
        QCOMPARE(label->font().pixelSize(), fitted);

        // A new text is fitted again, once.
        label->setText(QStringLiteral("Short"));
        QTest::qWait(100);
        QVERIFY(label->font().pixelSize() > fitted);
        QVERIFY2(changes.count <= 1, qPrintable(QString::number(changes.count)));
    }
};

QTEST_MAIN(LabelFitTest)
#include "label_fit_test.moc"

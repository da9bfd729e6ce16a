// How every screen of the outer window reads at small, usual and large window
// sizes: label texts stay inside their boxes.

#include "recording_interaction.h"

#include "ui/app/mdi_container.h"
#include "ui/app/menu_main.h"
#include "ui/common/fonts.h"
#include "ui/common/grid_control.h"

#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace tallimar;
using namespace tallimar::ui;

namespace {

// The first row below a label's text that the text must keep clear of: the
// row over its frame's lowest line, or the row over the first later sibling
// (a box) that lies over its lower part, so that no stroke touches either.
int firstBlockedRow(const QLabel *label)
{
    const QRect own = label->geometry();
    int blocked = own.height() - 1 - label->frameWidth();
    const QObjectList siblings = label->parentWidget()->children();
    for (qsizetype i = siblings.indexOf(label) + 1; i < siblings.size(); ++i) {
        auto w = qobject_cast<const QWidget *>(siblings[i]);
        if (w && w->isVisible() && w->geometry().intersects(own) && w->y() > own.y())
            blocked = std::min(blocked, w->y() - own.y() - 1);
    }
    return blocked;
}

QImage drawn(QLabel &label)
{
    QImage image(label.size(), QImage::Format_RGB32);
    label.render(&image);
    return image;
}

// Where a label's text is drawn when nothing clips it: a copy of the label
// with room to spare beyond its edges (not across the lines of a wrapped
// text), drawn with and without its text, in the label's own coordinates.
QRect inkOf(const QLabel *label)
{
    QLabel copy;
    copy.setFont(label->font());
    copy.setFrameShape(label->frameShape());
    copy.setWordWrap(label->wordWrap());
    copy.setIndent(label->indent());
    copy.setMargin(label->margin());
    copy.setAlignment(label->alignment());
    const Qt::Alignment align = label->alignment();
    const int spare = label->height() * 2;
    const int spareX = label->wordWrap() ? 0 : label->width();
    const int top = align & Qt::AlignTop ? 0 : spare;
    const int left = align & Qt::AlignLeft ? 0 : spareX;
    copy.resize(label->width() + left + (align & Qt::AlignRight ? 0 : spareX),
        label->height() + top + (align & Qt::AlignBottom ? 0 : spare));
    const QImage empty = drawn(copy);
    copy.setText(label->text());
    const QImage text = drawn(copy);
    QRect ink;
    for (int y = 0; y < text.height(); ++y)
        for (int x = 0; x < text.width(); ++x)
            if (text.pixel(x, y) != empty.pixel(x, y))
                ink |= QRect(x - left, y - top, 1, 1);
    return ink;
}

// Every shown label text of the widget that runs out of its box, by name.
QStringList overflowingLabels(const QWidget *screen)
{
    QStringList faults;
    for (const QLabel *label : screen->findChildren<QLabel *>()) {
        if (!label->isVisible() || label->text().isEmpty())
            continue;
        const QRect ink = inkOf(label);
        const int frame = label->frameWidth();
        const bool fits = ink.left() >= frame && ink.right() < label->width() - frame
            && ink.top() >= frame && ink.bottom() < firstBlockedRow(label);
        if (!fits)
            faults << QStringLiteral("%1 \"%2\" drawn at %3,%4-%5,%6 in %7x%8")
                          .arg(label->objectName(), label->text().simplified())
                          .arg(ink.left())
                          .arg(ink.top())
                          .arg(ink.right())
                          .arg(ink.bottom())
                          .arg(label->width())
                          .arg(firstBlockedRow(label));
    }
    return faults;
}

} // namespace

class ScreenLayoutTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installFontSubstitutes(); }

    // The layout was drawn for fonts of these metrics.
    void screenFontsHaveTheirSubstitutes_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("shown");
        QTest::newRow("sans") << "MS Sans Serif"
                              << "Liberation Sans";
        QTest::newRow("serif") << "MS Serif"
                               << "Liberation Serif";
        QTest::newRow("mono") << "Courier New"
                              << "Liberation Mono";
    }
    void screenFontsHaveTheirSubstitutes()
    {
        QFETCH(QString, family);
        QFETCH(QString, shown);
        QFont font(family);
        font.setBold(true);
        QCOMPARE(QFontInfo(font).family(), shown);
    }

    void labelsFitTheirBoxes_data()
    {
        QTest::addColumn<QString>("button"); // empty: the menu itself
        QTest::addColumn<QSize>("size");
        const QString buttons[] = { QString(), QStringLiteral("Savings"),
            QStringLiteral("SavingComp"), QStringLiteral("Plan401K"), QStringLiteral("Retirement"),
            QStringLiteral("HowMuch"), QStringLiteral("LoanPmt"), QStringLiteral("Canadian"),
            QStringLiteral("Compound") };
        const QSize sizes[] = { QSize(800, 600), QSize(1040, 700), QSize(1920, 1200) };
        for (const QString &button : buttons)
            for (const QSize &size : sizes)
                QTest::addRow("%s %dx%d", button.isEmpty() ? "menu" : qPrintable(button),
                    size.width(), size.height())
                    << button << size;
    }
    void labelsFitTheirBoxes()
    {
        QFETCH(QString, button);
        QFETCH(QSize, size);
        QTemporaryDir folder;
        RecordingInteraction user;
        MDIContainer window(folder.path().toStdString(), user);
        window.start();
        window.resize(size);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget *screen = window.menu();
        if (!button.isEmpty()) {
            window.menu()->button(button)->click();
            screen = window.currentScreen();
            QVERIFY(screen);
            // Results fill the result labels too.
            screen->findChildren<QPushButton *>().last()->click();
        }
        QCoreApplication::processEvents();
        const QStringList faults = overflowingLabels(screen);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }

    // The headings of a result grid grow and shrink with its cells.
    void gridHeadingsScaleWithTheScreen_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QSize>("size");
        const QString buttons[] = { QStringLiteral("SavingComp"), QStringLiteral("Plan401K"),
            QStringLiteral("Canadian"), QStringLiteral("Compound") };
        for (const QString &button : buttons)
            for (const QSize &size : { QSize(800, 600), QSize(1920, 1080) })
                QTest::addRow("%s %dx%d", qPrintable(button), size.width(), size.height())
                    << button << size;
    }
    void gridHeadingsScaleWithTheScreen()
    {
        QFETCH(QString, button);
        QFETCH(QSize, size);
        QTemporaryDir folder;
        RecordingInteraction user;
        MDIContainer window(folder.path().toStdString(), user);
        window.start();
        window.resize(size);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.menu()->button(button)->click();
        QWidget *screen = window.currentScreen();
        QVERIFY(screen);
        QCoreApplication::processEvents();
        const auto grids = screen->findChildren<GridControl *>();
        QVERIFY(!grids.isEmpty());
        for (const GridControl *grid : grids) {
            const int cells = QFontInfo(grid->font()).pixelSize();
            QCOMPARE(QFontInfo(grid->horizontalHeader()->font()).pixelSize(), cells);
            const QString heading = grid->model()->headerData(0, Qt::Horizontal).toString();
            const QFontMetrics shown(grid->horizontalHeader()->font());
            QVERIFY(grid->horizontalHeader()->height() >= 2 * shown.height());
            QVERIFY(grid->columnWidth(0) >= shown.horizontalAdvance(heading.section(' ', 0, 0)));
        }
    }
};

QTEST_MAIN(ScreenLayoutTest)
#include "screen_layout_test.moc"

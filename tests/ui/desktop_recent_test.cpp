// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's list of recently used files: each statement or ledger used
// is added under the program's name with its type, once however often, and
// every other program's entry stays as it was; a list that cannot be read is
// left alone, and a failed write leaves the old list.

#include "core/failing_file_operations.h"
#include "ui/common/desktop_recent.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tallimar;
using namespace tallimar::ui;

namespace {

// Another program's entry, with what GTK keeps of it.
// (Plain literals: moc reads no raw strings.)
const char *const OtherList
    = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<xbel version=\"1.0\"\n"
      "      xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\"\n"
      "      xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\"\n"
      ">\n"
      "  <bookmark href=\"file:///home/ann/notes.txt\" added=\"2026-03-01T10:00:00.000000Z\" "
      "modified=\"2026-03-02T11:00:00.000000Z\" visited=\"2026-03-02T11:00:00.000000Z\">\n"
      "    <info>\n"
      "      <metadata owner=\"http://freedesktop.org\">\n"
      "        <mime:mime-type type=\"text/plain\"/>\n"
      "        <bookmark:groups>\n"
      "          <bookmark:group>gedit</bookmark:group>\n"
      "        </bookmark:groups>\n"
      "        <bookmark:applications>\n"
      "          <bookmark:application name=\"gedit\" exec=\"&apos;gedit %u&apos;\" "
      "modified=\"2026-03-02T11:00:00.000000Z\" count=\"3\"/>\n"
      "        </bookmark:applications>\n"
      "        <bookmark:private/>\n"
      "      </metadata>\n"
      "    </info>\n"
      "  </bookmark>\n"
      "</xbel>\n";

QByteArray read(const QString &path)
{
    // A file that cannot be opened reads as empty, the same as an empty file, so the contains()
    // checks on the result fail for a missing list.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write(const QString &path, const QByteArray &bytes)
{
    // WriteOnly truncates, so nothing of an earlier list remains. The bytes are flushed when file
    // goes out of scope, before the caller reads the path again.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class DesktopRecentTest : public QObject
{
    Q_OBJECT

private slots:
    void theListFollowsTheDataHome()
    {
        // An absolute data home is used as given. The relative "data" is passed over in favour of
        // .local/share under the home folder, and with neither value there is no list, shown by an
        // empty path.
        QCOMPARE(desktopRecentFile("/data", "/home/ann"),
            std::filesystem::path("/data/recently-used.xbel"));
        QCOMPARE(desktopRecentFile("data", "/home/ann"),
            std::filesystem::path("/home/ann/.local/share/recently-used.xbel"));
        QVERIFY(desktopRecentFile(nullptr, nullptr).empty());
    }

    void aFileUsedIsAddedOnceAndOthersStay()
    {
        QTemporaryDir folder;
        // The share folder does not exist yet, so the first call has to create it as well as the
        // list.
        const QString list = folder.filePath(QStringLiteral("share/recently-used.xbel"));
        // The space in the name is deliberate: the list holds URIs, so it must appear there as
        // %20.
        const std::string ledger = folder.filePath(QStringLiteral("My Funds.KVS")).toStdString();
        // No list yet: it is made, with its folder.
        QVERIFY(addDesktopRecentFile(
            list.toStdString(), ledger, "application/x-tallimar-ledger", posixFileOperations()));
        QByteArray bytes = read(list);
        // The closing quote in the pattern ties the match to the end of the attribute value.
        QVERIFY2(bytes.contains("My%20Funds.KVS\""), bytes.constData());
        QVERIFY(bytes.contains("<mime:mime-type type=\"application/x-tallimar-ledger\"/>"));
        QVERIFY(bytes.contains("name=\"Tallimar\" exec=\"&apos;tallimar %f&apos;\""));

        // This replaces the list made above, so the ledger's own count starts again from nothing
        // beside the other program's entry.
        write(list, OtherList);
        for (int use = 1; use <= 2; ++use)
            QVERIFY(addDesktopRecentFile(list.toStdString(), ledger,
                "application/x-tallimar-ledger", posixFileOperations()));
        bytes = read(list);
        // One entry is the other program's and one is the ledger's; adding the second use as a new
        // entry would make three.
        QCOMPARE(bytes.count("<bookmark href="), 2);
        QVERIFY(bytes.contains("name=\"Tallimar\" exec=\"&apos;tallimar %f&apos;\""));
        // The other entry's count is 3, so a count of 2 can only be the ledger's, raised from 1 by
        // the second use.
        QVERIFY2(bytes.contains("count=\"2\""), bytes.constData());
        // The other program's entry, whole.
        for (const char *kept : { "href=\"file:///home/ann/notes.txt\"",
                 "added=\"2026-03-01T10:00:00", "<bookmark:group>gedit</bookmark:group>",
                 "name=\"gedit\" exec=\"&apos;gedit %u&apos;\"", "count=\"3\"",
                 "<mime:mime-type type=\"text/plain\"/>", "<bookmark:private/>" })
            QVERIFY2(bytes.contains(kept), kept);
    }

    void aListThatCannotBeReadIsLeftAlone()
    {
        QTemporaryDir folder;
        const QString list = folder.filePath(QStringLiteral("recently-used.xbel"));
        // The cut at 400 bytes leaves elements open and no closing xbel tag, so the text is not
        // well-formed XML.
        const QByteArray damaged = QByteArray(OtherList).left(400);
        write(list, damaged);
        QVERIFY(!addDesktopRecentFile(list.toStdString(), "/home/ann/Home.KVW",
            "application/x-tallimar-statement", posixFileOperations()));
        // The comparison is byte for byte, so even a list written back in repaired form would
        // fail.
        QCOMPARE(read(list), damaged);
    }

    void aFailedWriteLeavesTheOldList()
    {
        QTemporaryDir folder;
        const QString list = folder.filePath(QStringLiteral("recently-used.xbel"));
        write(list, OtherList);
        // Each pass asks for a failure at a later step of the write. The first pass that succeeds
        // has gone beyond the last step, and the loop stops there.
        for (int failAt = 1; failAt < 8; ++failAt) {
            testing::FailingFileOperations operations(failAt);
            const WriteResult result = addDesktopRecentFile(list.toStdString(),
                "/home/ann/Home.KVW", "application/x-tallimar-statement", operations);
            if (result)
                break;
            // Once the rename has happened the new list may already be in place, so the old
            // content is required only for failures before it.
            if (!operations.renamed())
                QCOMPARE(read(list), QByteArray(OtherList));
            // Only the list itself may remain, with no temporary file beside it; entryList() with
            // these filters does not count hidden files.
            QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 1);
        }
    }
};

QTEST_MAIN(DesktopRecentTest)
#include "desktop_recent_test.moc"

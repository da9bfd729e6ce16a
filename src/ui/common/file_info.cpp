// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/file_info.h"

#include "core/common/backup_file.h"
#include "core/common/program_files.h"
#include "ui/common/accessible_names.h"
#include "ui/common/fonts.h"
#include "ui/common/full_screen.h"
#include "ui/common/message_box.h"
#include "ui/common/modal_forms.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStorageInfo>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <system_error>

namespace tallimar::ui {

namespace {

// Runs a modal dialog that picks a ledger or net-worth file to open or save, and returns its
// folder and name. The constructor builds the controls, connects them and lists a start folder;
// choose then runs the dialog and hands back choice_. Moves to another folder go through
// goToFolder, which refills the folder and file lists and the drive box from folder_. The accept
// button runs confirm, which acts on the name box or the folder list according to lastInput_.
// folder_ ends with a slash once set, so a name can be appended directly.
QString withSlash(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// The system's reason why a folder cannot be listed, or nothing.
QString unreadableReason(const QString &folder)
{
    std::error_code error;
    const std::filesystem::path path(folder.toStdString());
    // If the test fails without an error code, as for a plain file, "no such file or directory"
    // stands in, so the caller still gets a non-empty reason.
    if (!std::filesystem::is_directory(path, error)) {
        const std::error_code reason
            = error ? error : std::make_error_code(std::errc::no_such_file_or_directory);
        return folder + QLatin1Char('\n') + QString::fromStdString(reason.message());
    }
    // Constructing the iterator opens the folder, which brings out a missing read permission that
    // the test above does not notice.
    std::filesystem::directory_iterator it(path, error);
    if (error)
        return folder + QLatin1Char('\n') + QString::fromStdString(error.message());
    return {};
}

// Holds the full path behind a row of the recent, folder and drive lists, whose visible text is
// shortened, indented or a caption. Folder paths are stored with their closing slash.
constexpr int PathRole = Qt::UserRole;

} // namespace

namespace {
// Whether the path, its links followed, is of that file type (S_IFDIR, S_IFREG).
bool resolvesTo(const QString &path, mode_t type)
{
    // The call follows links and opens nothing, so a FIFO cannot block it; a dangling link fails
    // and gives false. The mask strips the permission bits: octal 0100644 & 0170000 leaves
    // 0100000, a regular file.
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0
        && (info.st_mode & S_IFMT) == type;
}
} // namespace

FileInfo::FileInfo(FileKind kind, FileMode mode, const QString &proposedName,
    const QString &startFolder, QWidget *parent)
    : QDialog(formOwner(parent))
    , mode_(mode)
{
    fitLabelsWhenShown(this);
    const bool ledger = kind == FileKind::Ledger;
    const bool saving = mode == FileMode::Save;
    // defaultPattern_ stays as the filter to return to, while pattern_ changes when the user types
    // a wildcard. Both must be set before openStartFolder fills the file list.
    defaultPattern_ = ledger ? QStringLiteral("*.kvs") : QStringLiteral("*.kvw");
    pattern_ = defaultPattern_;
    requiredExtension_ = ledger ? QStringLiteral(".KVS") : QStringLiteral(".KVW");
    refusal_ = ledger ? QStringLiteral("Must use .KVS") : QStringLiteral("Must use .KVW");

    setObjectName(QStringLiteral("FileInfo"));
    setWindowTitle(saving ? QStringLiteral("Save As") : QStringLiteral("Open"));
    // CustomizeWindowHint with just the title hint leaves out the close button, in line with
    // closeEvent, which ignores a close the dialog did not start.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    setBackgroundColour(this, colour::Grey);

    // Must be set before openStartFolder runs, because goToFolder calls it when a folder cannot be
    // listed.
    showPlainMessage = [this](const QString &title, const QString &text) {
        QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, this);
        fitPlainBox(box, this);
        runForm(box);
    };

    const double scale = scaleOf(parent);
    setFont(scaledFont(QStringLiteral("MS Sans Serif"), 8.25, true, scale));
    buildControls(ledger, saving, scale);
    placeWindow(parent);
    connectControls();
    openStartFolder(startFolder, proposedName);
}

void FileInfo::buildControls(bool ledger, bool saving, double scale)
{
    // Positions are given in twips and rounded to the nearest pixel: at a scale of 1/15, a width
    // of 2700 becomes 180 pixels. The columns start at 120 and 2940, and the buttons at 5760,
    // which leaves a gap of 120 after each column 2700 wide.
    const auto px = [scale](int twips) { return int(std::lround(twips * scale)); };
    const auto place = [&](QWidget *w, int x, int y, int width, int height) {
        w->setGeometry(px(x), px(y), px(width), px(height));
        return w;
    };
    const auto label = [&](const QString &text, int x, int y, int width) {
        auto *l = new QLabel(text, this);
        l->setTextFormat(Qt::PlainText);
        place(l, x, y, width, 240);
        return l;
    };

    auto *nameLabel = label(QStringLiteral("File Name:"), 120, 90, 2700);
    nameLabel->setObjectName(QStringLiteral("Label1"));
    nameBox_ = new QLineEdit(this);
    nameBox_->setObjectName(QStringLiteral("TextBox"));
    place(nameBox_, 120, 330, 2700, 315);
    nameByCaption(nameBox_, nameLabel);

    files_ = new QListWidget(this);
    files_->setObjectName(QStringLiteral("FileListBox"));
    place(files_, 120, 705, 2700, 1890);
    nameWidget(files_, QStringLiteral("Files"));

    label(saving ? QStringLiteral("Save as type:") : QStringLiteral("File type:"), 120, 2670, 2700)
        ->setObjectName(QStringLiteral("Label4"));
    fileTypes_ = new QLabel(ledger ? QStringLiteral("Investor Database (*.kvs)")
                                   : QStringLiteral("Net Worth Data (*.kvw)"),
        this);
    fileTypes_->setObjectName(QStringLiteral("FileTypes"));
    fileTypes_->setAutoFillBackground(true);
    setBackgroundColour(fileTypes_, colour::White);
    fileTypes_->setFrameShape(QFrame::Panel);
    fileTypes_->setFrameShadow(QFrame::Sunken);
    place(fileTypes_, 120, 2910, 2700, 315);

    auto *recentLabel = label(QStringLiteral("Recent files:"), 2940, 90, 2700);
    recentLabel->setObjectName(QStringLiteral("RecentLabel"));
    recent_ = new QListWidget(this);
    recent_->setObjectName(QStringLiteral("RecentBox"));
    place(recent_, 2940, 330, 2700, 900);
    nameByCaption(recent_, recentLabel);

    auto *foldersLabel = label(QStringLiteral("Directory/Folder:"), 2940, 1290, 2700);
    foldersLabel->setObjectName(QStringLiteral("Label2"));
    folders_ = new QListWidget(this);
    folders_->setObjectName(QStringLiteral("DirsBox"));
    place(folders_, 2940, 1530, 2700, 1065);
    nameByCaption(folders_, foldersLabel);

    auto *drivesLabel
        = label(saving ? QStringLiteral("Save in:") : QStringLiteral("Look in:"), 2940, 2670, 2700);
    drivesLabel->setObjectName(QStringLiteral("Label3"));
    drives_ = new QComboBox(this);
    drives_->setObjectName(QStringLiteral("DriveDropDown"));
    place(drives_, 2940, 2910, 2700, 315);
    nameByCaption(drives_, drivesLabel);

    accept_ = new QPushButton(saving ? QStringLiteral("&Save") : QStringLiteral("&Open"), this);
    accept_->setObjectName(QStringLiteral("DlgButton0"));
    // The default button takes Enter from the name box, so a typed name is confirmed without the
    // mouse.
    accept_->setDefault(true);
    accept_->setAutoDefault(true);
    place(accept_, 5760, 330, 1080, 360);
    cancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel_->setObjectName(QStringLiteral("DlgButton1"));
    cancel_->setAutoDefault(false);
    place(cancel_, 5760, 810, 1080, 360);
}

// The inner width of 6960 is the right edge of the buttons, 5760 + 1080, plus a margin of 120;
// with the border it comes to 7050, and the height with the caption to 3750.
void FileInfo::placeWindow(QWidget *parent)
{
    // As every dialog: from the corner of the screen's drawing, kept on the
    // desktop; the size counts the caption bar and border.
    placeDialog(this, parent, 1425, 1350, 3360 + 390, 6960 + 90);
}

void FileInfo::connectControls()
{
    setTabOrder(nameBox_, files_);
    setTabOrder(files_, recent_);
    setTabOrder(recent_, folders_);
    setTabOrder(folders_, drives_);
    setTabOrder(drives_, accept_);
    setTabOrder(accept_, cancel_);

    // lastInput_ tells confirm what to act on: 1 is the name box, 2 the folder list. A text set by
    // code raises this signal too, so picking a file whose name differs from the text also
    // switches back to 1.
    connect(nameBox_, &QLineEdit::textChanged, this, [this] { lastInput_ = 1; });
    connect(files_, &QListWidget::itemClicked, this,
        [this](QListWidgetItem *item) { nameBox_->setText(item->text()); });
    connect(files_, &QListWidget::currentItemChanged, this,
        [this](QListWidgetItem *item, QListWidgetItem *) {
            // The current row also changes when code selects it, as openStartFolder does. The
            // focus test lets just a move inside the list, by the arrow keys for instance, write
            // to the name box.
            if (item && files_->hasFocus())
                nameBox_->setText(item->text());
        });
    connect(files_, &QListWidget::itemActivated, this,
        [this](QListWidgetItem *item) { acceptChosenFile(item->text()); });
    connect(recent_, &QListWidget::itemClicked, this,
        [this](QListWidgetItem *item) { nameBox_->setText(item->data(PathRole).toString()); });
    connect(recent_, &QListWidget::currentItemChanged, this,
        [this](QListWidgetItem *item, QListWidgetItem *) {
            // Unlike the file list, this puts a whole path in the box; confirm later splits it at
            // the last slash.
            if (item && recent_->hasFocus())
                nameBox_->setText(item->data(PathRole).toString());
        });
    connect(recent_, &QListWidget::itemActivated, this,
        [this](QListWidgetItem *item) { chooseRecentFile(item->data(PathRole).toString()); });
    connect(folders_, &QListWidget::itemClicked, this, [this] { lastInput_ = 2; });
    connect(folders_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        // fillFolders selects a row as well. When the move began elsewhere, as in the drive box,
        // the list has no focus and lastInput_ is left alone.
        if (item && folders_->hasFocus())
            lastInput_ = 2;
    });
    connect(folders_, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        goToFolder(item->data(PathRole).toString());
        selectNameBox();
    });
    // activated comes from a choice by the user and not from setCurrentIndex, so showListedFolder
    // can reset the box without starting another move.
    connect(drives_, &QComboBox::activated, this, &FileInfo::followDrive);
    connect(accept_, &QPushButton::clicked, this, &FileInfo::confirm);
    connect(cancel_, &QPushButton::clicked, this, &FileInfo::cancel);
}

void FileInfo::openStartFolder(const QString &startFolder, const QString &proposedName)
{
    // Must come before goToFolder: showListedFolder writes into entry 0 and does nothing while the
    // box is empty.
    fillDrives();
    QString start = startFolder;
    // Tested here first so that an unusable start folder is replaced silently; goToFolder would
    // show a message for it.
    if (start.isEmpty() || !unreadableReason(start).isEmpty())
        start = documentsFolder();
    if (!goToFolder(start))
        goToFolder(QDir::homePath());

    showPatternInNameBox();
    // A proposed name that is not in the folder is dropped, and the box keeps the pattern, such as
    // *.kvw.
    if (!proposedName.isEmpty() && isListed(proposedName)) {
        nameBox_->setText(proposedName);
        const auto found = files_->findItems(proposedName, Qt::MatchExactly);
        if (!found.isEmpty())
            files_->setCurrentItem(found.first());
    }
    lastInput_ = 1;
    selectNameBox();
}

QString FileInfo::sampleFolder()
{
    const auto folder
        = findProgramFiles(QCoreApplication::applicationDirPath().toStdString()).sampleFolder;
    // An empty result means no sample folder was found; fillDrives then adds no entry for it.
    return folder.empty() ? QString() : withSlash(QString::fromStdString(folder.string()));
}

QString FileInfo::documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return withSlash(documents);
    // When this falls back to the home folder, fillDrives sees the path already listed as "Home"
    // and adds no second entry.
    return withSlash(QDir::homePath());
}

void FileInfo::setRecentFiles(const QStringList &paths)
{
    recent_->clear();
    for (const QString &path : paths) {
        // /srv/money/house.kvw is shown as "house.kvw  (money)", with the whole path kept in the
        // item's data and tooltip.
        const QFileInfo file(path);
        // The name first; the folder it is in tells two of one name apart.
        auto *item = new QListWidgetItem(
            file.fileName() + QStringLiteral("  (") + file.dir().dirName() + QLatin1Char(')'),
            recent_);
        item->setData(PathRole, path);
        item->setToolTip(path);
    }
}

void FileInfo::chooseRecentFile(const QString &path)
{
    const QFileInfo file(path);
    // acceptChosenFile takes the folder from folder_, so the dialog has to move there first. If
    // that fails, the message has been shown and the dialog stays open.
    if (goToFolder(file.absolutePath()))
        acceptChosenFile(file.fileName());
}

std::optional<ChosenFile> FileInfo::choose()
{
    runForm(*this);
    // Empty after a cancel, which resets it.
    return choice_;
}

QStringList FileInfo::listedFiles() const
{
    QStringList names;
    for (int i = 0; i < files_->count(); ++i)
        names << files_->item(i)->text();
    return names;
}

void FileInfo::fillDrives()
{
    // The first entry is the folder listed, which "Look in" / "Save in"
    // shows; the places go by their names and the volumes by their paths
    // under it, the path of each as its tooltip.
    drives_->addItem(QString());
    const auto add = [this](const QString &caption, const QString &path) {
        if (path.isEmpty() || !QFileInfo(path).isDir())
            return;
        const QString folder = withSlash(QDir::cleanPath(path));
        // Starts at 1 because entry 0 stands for the folder listed. Paths are cleaned and given a
        // slash before they are compared, so /srv/data and /srv/data/ are one place, and the
        // caption added first wins.
        for (int i = 1; i < drives_->count(); ++i)
            if (drives_->itemData(i, PathRole).toString() == folder)
                return;
        drives_->addItem(caption.isEmpty() ? folder : caption, folder);
        drives_->setItemData(drives_->count() - 1, folder, Qt::ToolTipRole);
    };
    add(QStringLiteral("Home"), QDir::homePath());
    add(QStringLiteral("Documents"), documentsFolder());
    add(QStringLiteral("Samples"), sampleFolder());
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady())
            continue;
        const QString root = withSlash(volume.rootPath());
        add(volume.name().isEmpty() ? root : volume.name() + QStringLiteral("  ") + root, root);
    }
}

bool FileInfo::goToFolder(const QString &folder)
{
    // Cleaning also resolves dots: /srv/a/../b becomes /srv/b/.
    const QString target = withSlash(QDir::cleanPath(folder));
    const QString reason = unreadableReason(target);
    if (!reason.isEmpty()) {
        showPlainMessage(windowTitle(), reason);
        return false;
    }
    // Nothing has changed up to here, so a failed move leaves the old folder and lists in place.
    // folder_ is set before the refills because they read it.
    folder_ = target;
    fillFolders();
    fillFiles();
    showListedFolder(folder_);
    return true;
}

void FileInfo::fillFolders()
{
    folders_->clear();
    // The folders on the way from the root, then the sub-folders.
    QStringList parts = folder_.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString path = QStringLiteral("/");
    auto *root = new QListWidgetItem(QStringLiteral("/"), folders_);
    root->setData(PathRole, path);
    QListWidgetItem *current = root;
    qsizetype depth = 1;
    // For /srv/money/ the rows are "/", then srv/ indented by 2 spaces and money/ by 4. depth is
    // then 3, so the sub-folders get 6. For the root there are no parts, and current stays on the
    // "/" row.
    for (const QString &part : parts) {
        path += part + QLatin1Char('/');
        auto *item = new QListWidgetItem(
            QString(depth * 2, QLatin1Char(' ')) + part + QLatin1Char('/'), folders_);
        item->setData(PathRole, path);
        current = item;
        ++depth;
    }
    QFont bold = current->font();
    bold.setBold(true);
    current->setFont(bold);
    // The rows above already lead upwards, so "." and ".." are left out. Without QDir::Hidden,
    // hidden folders are not listed.
    const QStringList subFolders = QDir(folder_).entryList(
        QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    for (const QString &sub : subFolders) {
        // Only what resolves to a folder: a link to a FIFO or a device is none.
        if (!resolvesTo(folder_ + sub, S_IFDIR))
            continue;
        auto *item = new QListWidgetItem(
            QString(depth * 2, QLatin1Char(' ')) + sub + QLatin1Char('/'), folders_);
        item->setData(PathRole, folder_ + sub + QLatin1Char('/'));
    }
    folders_->setCurrentItem(current);
}

void FileInfo::fillFiles()
{
    files_->clear();
    // The expression is anchored, so the whole name has to match, and case is ignored: *.kvw finds
    // HOUSE.KVW but not house.kvw.txt.
    const QRegularExpression match(QRegularExpression::wildcardToRegularExpression(pattern_),
        QRegularExpression::CaseInsensitiveOption);
    const QStringList names
        = QDir(folder_).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    // The backups a save keeps (NAME.KVW~) are no files to open or save over.
    for (const QString &name : names)
        if (match.match(name).hasMatch() && !isBackupName(name.toStdString())
            && resolvesTo(folder_ + name, S_IFREG))
            files_->addItem(name);
}

void FileInfo::showListedFolder(const QString &folder)
{
    if (drives_->count() == 0)
        return;
    const QString shown = QDir::toNativeSeparators(folder);
    drives_->setItemText(0, shown);
    drives_->setItemData(0, folder, PathRole);
    drives_->setItemData(0, shown, Qt::ToolTipRole);
    // After a pick such as "Documents" the box returns to entry 0, which now shows that folder's
    // path.
    drives_->setCurrentIndex(0);
}

void FileInfo::followDrive(int index)
{
    // On failure the box would still show the place picked, so it is set back to the folder that
    // is really listed.
    if (!goToFolder(drives_->itemData(index, PathRole).toString()))
        showListedFolder(folder_);
}

bool FileInfo::isListed(const QString &name) const
{
    // Case counts here, though not in the pattern: with House.kvw in the list, house.kvw is not
    // found. A file the current pattern filters out is not found either.
    return !files_->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty();
}

bool FileInfo::hasRequiredExtension(const QString &text) const
{
    // The extension runs from the first period of the name to its end, so
    // old.backup.kvw is refused; periods in the folders of a path do not count.
    const QString name = text.mid(text.lastIndexOf(QLatin1Char('/')) + 1);
    // In house.KVW the period is at 5 and ".KVW" matches without regard to case; a name with no
    // period is refused. *.kvw passes as well, which lets confirm use it as a filter.
    const qsizetype period = name.indexOf(QLatin1Char('.'));
    return period >= 0 && name.mid(period).compare(requiredExtension_, Qt::CaseInsensitive) == 0;
}

void FileInfo::showPatternInNameBox()
{
    nameBox_->setText(pattern_);
}

void FileInfo::selectNameBox()
{
    nameBox_->selectAll();
    // While the constructor runs the dialog is not visible yet, and the focus is left alone.
    if (isVisible())
        nameBox_->setFocus();
}

void FileInfo::confirm()
{
    const bool saving = mode_ == FileMode::Save;
    if (lastInput_ == 2) {
        // The folder highlighted in the folder list opens.
        if (QListWidgetItem *item = folders_->currentItem())
            goToFolder(item->data(PathRole).toString());
        // Reset after the move, because refilling the folder list while it has the focus sets
        // lastInput_ to 2 again.
        lastInput_ = 1;
        showPatternInNameBox();
        selectNameBox();
        return;
    }
    QString text = nameBox_->text().trimmed();
    if (!hasRequiredExtension(text)) {
        showPlainMessage(windowTitle(), refusal_);
        pattern_ = defaultPattern_;
        showPatternInNameBox();
        selectNameBox();
        return;
    }
    // mid(1) keeps the slash, so ~/a.kvw becomes the home folder followed by /a.kvw. This has to
    // come before the test for a leading slash, or the path would count as relative.
    if (text.startsWith(QStringLiteral("~/")))
        text = QDir::homePath() + text.mid(1);
    const qsizetype slash = text.lastIndexOf(QLatin1Char('/'));
    QString name = text;
    if (slash >= 0) {
        // A typed path moves the lists to its folder; a relative one is
        // taken from the folder shown.
        QString folder = text.left(slash + 1);
        // With /srv/money/ shown, old/a.kvw leads to /srv/money/old/ and leaves a.kvw as the name.
        if (!folder.startsWith(QLatin1Char('/')))
            folder = folder_ + folder;
        if (!goToFolder(folder)) {
            selectNameBox();
            return;
        }
        name = text.mid(slash + 1);
    }
    // A name to save under need not exist yet, so it is taken without a look at the list; what
    // follows applies to opening.
    if (saving) {
        acceptChosenFile(name);
        return;
    }
    if (isListed(name)) {
        acceptChosenFile(name);
        return;
    }
    if (name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'))) {
        // Set before fillFiles, which filters by it: h*.kvw leaves just the names that begin with
        // h.
        pattern_ = name;
        fillFiles();
        nameBox_->setText(name);
    } else {
        // A name that is neither listed nor a wildcard opens nothing; the box goes back to the
        // pattern and the dialog stays open.
        showPatternInNameBox();
    }
    selectNameBox();
}

void FileInfo::acceptChosenFile(const QString &name)
{
    choice_ = ChosenFile { withSlash(folder_).toStdString(), name.toStdString() };
    pattern_ = defaultPattern_;
    // Set before the dialog ends, since closeEvent ignores a close while this is false.
    closing_ = true;
    accept();
}

void FileInfo::cancel()
{
    choice_.reset();
    closing_ = true;
    // The base class is called by name: reject is overridden here to call cancel, and a plain
    // reject() would recurse without end.
    QDialog::reject();
}

// QDialog sends Escape here, so that key clears choice_ just as the Cancel button does.
void FileInfo::reject()
{
    cancel();
}

void FileInfo::closeEvent(QCloseEvent *event)
{
    // No close box: only the buttons end the dialog.
    if (!closing_)
        event->ignore();
}

} // namespace tallimar::ui

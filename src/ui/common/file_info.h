// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// FileInfo: the program's own chooser of a data file to open, or of a folder
// and name to save under, for ledgers (*.KVS) and net-worth statements
// (*.KVW). It shows the places to look in (the home folder, the documents
// folder, the folder of the sample files and the mounted volumes), the files
// of its kind used last (above the folder list: a click puts the file's path
// in the name box, a double-click or Enter chooses it), the
// folders on the way to the current folder with its sub-folders, the files
// of the current folder that match the pattern, the name box and the file
// kind. The extension and the pattern ignore letter case; a chosen name
// keeps its own, since the file system tells New.KVW from new.kvw.

#include "ui/common/user_interaction.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace tallimar::ui {

class FileInfo : public QDialog
{
    Q_OBJECT
public:
    // startFolder is where the lists open; an empty or missing one opens
    // the documents folder. proposedName is shown in the name box when a
    // file of that name is listed.
    FileInfo(FileKind kind, FileMode mode, const QString &proposedName, const QString &startFolder,
        QWidget *parent);

    // The files used last, newest first, as full paths.
    void setRecentFiles(const QStringList &paths);

    // Shows the dialog modally; the choice, or nothing after "&Cancel".
    std::optional<ChosenFile> choose();
    // The choice once the dialog has closed.
    const std::optional<ChosenFile> &choice() const { return choice_; }

    // How the dialog shows a refusal or a folder it cannot read: a plain
    // message box with an OK button by default.
    std::function<void(const QString &title, const QString &text)> showPlainMessage;

    // The folder the lists show, ending with "/".
    QString currentFolder() const { return folder_; }
    QString pattern() const { return pattern_; }
    // The names the file list shows, in order.
    QStringList listedFiles() const;

    QLineEdit *nameBox() const { return nameBox_; }
    QListWidget *fileList() const { return files_; }
    QListWidget *folderList() const { return folders_; }
    QListWidget *recentList() const { return recent_; }
    QComboBox *driveList() const { return drives_; }
    QPushButton *acceptButton() const { return accept_; }
    QPushButton *cancelButton() const { return cancel_; }

    // The folder of the sample files shipped with the program.
    static QString sampleFolder();
    // The documents folder (the home folder when there is none).
    static QString documentsFolder();

protected:
    void reject() override; // Escape is "&Cancel"
    void closeEvent(QCloseEvent *event) override;

private:
    // The steps of building the dialog, in the order they run.
    void buildControls(bool ledger, bool saving, double scale);
    void placeWindow(QWidget *parent);
    void connectControls();
    void openStartFolder(const QString &startFolder, const QString &proposedName);
    void fillDrives();
    // Moves both lists to a folder; false (after a message) when it cannot be read.
    bool goToFolder(const QString &folder);
    void fillFolders();
    void fillFiles();
    void followDrive(int index);
    // "Look in" / "Save in" shows the folder listed.
    void showListedFolder(const QString &folder);
    void confirm();
    void acceptChosenFile(const QString &name);
    void chooseRecentFile(const QString &path);
    void cancel();
    void showPatternInNameBox();
    void selectNameBox();
    bool hasRequiredExtension(const QString &text) const;
    bool isListed(const QString &name) const;

    FileMode mode_;
    QString pattern_;
    QString defaultPattern_;
    QString requiredExtension_;
    QString refusal_;
    QString folder_;
    int lastInput_ = 1; // 1 the name box, 2 the folder list
    bool closing_ = false;
    std::optional<ChosenFile> choice_;

    QComboBox *drives_ = nullptr;
    QListWidget *folders_ = nullptr;
    QListWidget *recent_ = nullptr;
    QListWidget *files_ = nullptr;
    QLineEdit *nameBox_ = nullptr;
    QLabel *fileTypes_ = nullptr;
    QPushButton *accept_ = nullptr;
    QPushButton *cancel_ = nullptr;
};

} // namespace tallimar::ui

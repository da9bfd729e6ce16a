// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// StatementImport: the manager's import of a broker's or bank's statement.
// It reads the file (OFX/QFX, QIF or CSV), shows for a CSV or QIF file the
// mapping form (columns, delimiter, decimal mark, date order, header lines
// to skip, action words and their codes, saved profiles) and the preview of
// the lines that can be imported and the refused ones with their verdicts
// (the others only counted). Lines that would be added can be unticked;
// "&Import" leaves the whole ledger with the ticked records added,
// "&Cancel" nothing. The ledger in memory is only replaced by the caller,
// in one step, after "&Import".
//
// The file is read and the import worked out on a worker thread, with a
// progress bar beside the buttons, so that no statement holds up the
// window; "&Cancel" closes the dialog at any time.

#include "core/import/import_mapping.h"
#include "core/import/statement_import.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QDialog>
#include <QStringList>
#include <QTableView>

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;
template <typename T> class QFutureWatcher;

namespace tallimar::ui {

// The preview's rows: a tick column, a column to accept a line's total
// that differs from the worked one, then the columns of the preview grid,
// for the lines of the plan it shows, then its rows of the lines counted
// and the holdings check. The rows stay those of the statement while the
// plan is worked out again after a tick, so the current cell and the
// selection stay where they are. The "Fund" cell of a line offers the
// ledger's funds, to join the statement's security to one of them.
class ImportPreviewModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int TickColumn = 0;
    static constexpr int AcceptColumn = 1;
    static constexpr int FirstGridColumn = 2;
    static constexpr int FundColumn = FirstGridColumn + 2;
    static constexpr int VerdictColumn = FirstGridColumn + 8;
    // The names the "Fund" list offers (its first item: as the statement
    // names it), as a QStringList under this role.
    static constexpr int FundChoicesRole = Qt::UserRole + 1;

    explicit ImportPreviewModel(QObject *parent = nullptr);

    // A plan of a statement read anew (rows and choices made again), or of
    // the same statement with other choices (rows kept, cells updated).
    void setPlan(ImportPlan plan, const std::string &currencySymbol, bool sameStatement);
    const ImportPlan &plan() const { return plan_; }
    // The user's choices, by the statement's line index.
    const ImportChoices &choices() const { return choices_; }
    // The ledger's funds the "Fund" list offers.
    void setLedgerFunds(std::vector<std::string> funds) { ledgerFunds_ = std::move(funds); }
    // The plan's line shown in a row; -1 for the rows after the lines.
    int lineOfRow(int row) const;
    // Turns the tick of the row over (the total's acceptance in the accept
    // column or for a line only that can change); false for a row without one.
    bool toggle(int row, int column = TickColumn);
    // The colours of lines that are not added and of refused lines.
    void setColours(const QColor &greyed, const QColor &refused);
    QColor greyedColour() const { return greyed_; }
    QColor refusedColour() const { return refused_; }
    // The longest verdict text shown.
    QString longestVerdict() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

signals:
    // The user changed a choice: the plan must be worked out again.
    void choicesChanged();

private:
    const ImportLine *lineAt(int row) const;
    QVariant tickData(const ImportLine &line, int row, int column) const;
    QVariant cellData(int row, int col, int role) const;
    QColor foregroundOf(int row, int col) const;
    QStringList fundChoices(const ImportLine &line) const;
    void linkFund(const ImportLine &line, int choice);
    void chooseRows(std::vector<std::size_t> rows);

    ImportPlan plan_;
    GridModel grid_;
    std::vector<std::size_t> rows_; // the line index of each row of a line
    ImportChoices choices_;
    std::vector<std::string> ledgerFunds_;
    QColor greyed_ { 96, 96, 96 };
    QColor refused_ { 176, 0, 0 };
};

// The preview table: Space turns the tick of the current row over whatever
// column the cursor is in, and Tab leaves the table (the arrows move
// between its cells).
class ImportPreviewTable : public QTableView
{
    Q_OBJECT
public:
    explicit ImportPreviewTable(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// What the worker thread hands back: the statement read (or the error) and
// the plan made of it.
struct ImportWorkResult
{
    std::shared_ptr<const Statement> statement;
    QString error;
    ImportPlan plan;
    bool parsed = false; // the statement was read anew
};

class StatementImport : public QDialog
{
    Q_OBJECT
public:
    StatementImport(const Ledger &ledger, const std::string &path,
        std::vector<ImportMapping> profiles, std::filesystem::path profileFile,
        const std::string &currencySymbol, QWidget *parent, ImportMemory memory = {});
    ~StatementImport() override;
    StatementImport(const StatementImport &) = delete;
    StatementImport &operator=(const StatementImport &) = delete;

    // The ledger the import leaves (the one given when nothing is added).
    const Ledger &result() const { return model_->plan().result; }
    const ImportPlan &plan() const { return model_->plan(); }
    // The memory of ids and links the import leaves with the ledger.
    const ImportMemory &memory() const { return model_->plan().memory; }
    // Whether the file could be read as a statement.
    bool readable() const { return statement_ != nullptr; }
    // Whether the statement is being read or the import worked out.
    bool isBusy() const { return running_; }
    // Blocks until the worker's last result is shown (for benchmarks).
    void waitUntilShown();
    QString statusText() const;

    QPushButton *importButton() const { return import_; }
    QPushButton *cancelButton() const { return cancel_; }
    QProgressBar *progressBar() const { return progress_; }
    QTableView *preview() const { return preview_; }
    ImportPreviewModel *previewModel() const { return model_; }
    QGroupBox *mappingBox() const { return mappingBox_; }
    QComboBox *profileBox() const { return profile_; }
    QComboBox *delimiterBox() const { return delimiter_; }
    QComboBox *decimalBox() const { return decimal_; }
    QComboBox *dateOrderBox() const { return dateOrder_; }
    QSpinBox *skipBox() const { return skip_; }
    QComboBox *columnBox(CsvField field) const { return columns_[static_cast<std::size_t>(field)]; }
    QTableWidget *actionWords() const { return actions_; }
    QLineEdit *profileName() const { return profileName_; }
    QPushButton *saveProfileButton() const { return saveProfile_; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void readFile();
    ImportMapping firstMapping();
    void buildPreview();
    void buildButtons();
    void fitToScreen(const QWidget *parent);
    // The profile, delimiter, decimal mark, date order and skipped lines
    // boxes of the mapping box.
    void createMappingChoices();
    void buildMappingBox();
    void addColumnBoxes(int row);
    void showCommissionColumns(const ImportMapping &mapping);
    void showMapping(const ImportMapping &mapping);
    void showDateOrder(const ImportMapping &mapping);
    void refreshColumnNames();
    void refreshActionWords();
    ImportMapping mappingFromForm() const;
    void mappingChanged();
    void applyProfile(int index);
    void saveProfile();
    // Reads the statement again (parse) or only plans it again, on the worker.
    void startWork(bool parse);
    void runWork();
    void workFinished();
    void showStatus();
    void sizeColumns();
    void fitRowHeight();
    void updateColours();

    Ledger ledger_;
    ImportMemory memory_;
    std::string path_;
    std::shared_ptr<const std::string> bytes_;
    std::string text_; // UTF-8, for the CSV form
    bool csv_ = false;
    bool qif_ = false;
    std::vector<ImportMapping> profiles_;
    std::filesystem::path profileFile_;
    std::string currencySymbol_;
    ImportMapping mapping_;
    std::shared_ptr<const Statement> statement_;
    QString error_;
    QString profileNote_;
    bool updating_ = false;
    bool running_ = false;
    bool pending_ = false; // another run asked for while one runs
    bool pendingParse_ = false;

    QLabel *status_ = nullptr;
    QGroupBox *mappingBox_ = nullptr;
    QComboBox *profile_ = nullptr;
    QComboBox *delimiter_ = nullptr;
    QComboBox *decimal_ = nullptr;
    QComboBox *dateOrder_ = nullptr;
    QSpinBox *skip_ = nullptr;
    std::array<QComboBox *, CsvColumnCount> columns_ {};
    QTableWidget *actions_ = nullptr;
    QLineEdit *profileName_ = nullptr;
    QPushButton *saveProfile_ = nullptr;
    ImportPreviewTable *preview_ = nullptr;
    ImportPreviewModel *model_ = nullptr;
    QLabel *progressLabel_ = nullptr;
    QProgressBar *progress_ = nullptr;
    QPushButton *import_ = nullptr;
    QPushButton *cancel_ = nullptr;
    QFutureWatcher<ImportWorkResult> *watcher_ = nullptr;
};

// The text colour for a line of the preview: the wanted colour, moved
// towards the palette's text colour until it stands out from both the base
// and the alternate base by at least 4.5:1.
QColor readableOn(const QColor &wanted, const QPalette &palette);

} // namespace tallimar::ui

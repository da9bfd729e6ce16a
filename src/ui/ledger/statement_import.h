// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// StatementImport: the manager's import of a broker's or bank's statement.
// It reads the file (OFX/QFX, QIF or CSV), shows for a CSV or QIF file the
// mapping form (columns, delimiter, decimal mark, date order, header lines
// to skip, action words and their codes, saved profiles) and the preview of
// every transaction with its verdict. Lines that would be added can be
// unticked; "&Import" leaves the whole ledger with the ticked records added,
// "&Cancel" nothing. The ledger in memory is only replaced by the caller,
// in one step, after "&Import".

#include "core/import/import_mapping.h"
#include "core/import/statement_import.h"

#include <QAbstractTableModel>
#include <QDialog>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;
class QTableWidget;

namespace tallimar::ui {

// The preview's rows: a tick column, then the columns of the preview grid.
class ImportPreviewModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ImportPreviewModel(QObject *parent = nullptr);

    void setPlan(const ImportPlan &plan, const std::string &currencySymbol);
    const ImportPlan &plan() const { return plan_; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

signals:
    // The user ticked (false) or unticked (true) a line.
    void leftOutChanged(int line, bool leftOut);

private:
    ImportPlan plan_;
    GridModel grid_;
};

class StatementImport : public QDialog
{
    Q_OBJECT
public:
    StatementImport(const Ledger &ledger, const std::string &path,
        std::vector<ImportMapping> profiles, std::filesystem::path profileFile,
        const std::string &currencySymbol, QWidget *parent);

    // The ledger the import leaves (the one given when nothing is added).
    const Ledger &result() const { return model_->plan().result; }
    const ImportPlan &plan() const { return model_->plan(); }
    // Whether the file could be read as a statement.
    bool readable() const { return statement_.has_value(); }
    QString statusText() const;

    QPushButton *importButton() const { return import_; }
    QPushButton *cancelButton() const { return cancel_; }
    QTableView *preview() const { return preview_; }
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

private:
    // The profile, delimiter, decimal mark, date order and skipped lines
    // boxes of the mapping box.
    void createMappingChoices();
    void buildMappingBox();
    void showMapping(const ImportMapping &mapping);
    void refreshColumnNames();
    void refreshActionWords();
    ImportMapping mappingFromForm() const;
    void mappingChanged();
    void reparse();
    void replan();
    void applyProfile(int index);
    void saveProfile();

    Ledger ledger_;
    std::string path_;
    std::string bytes_;
    std::string text_; // UTF-8, for the CSV form
    bool csv_ = false;
    bool qif_ = false;
    std::vector<ImportMapping> profiles_;
    std::filesystem::path profileFile_;
    std::string currencySymbol_;
    ImportMapping mapping_;
    std::optional<Statement> statement_;
    std::vector<bool> leftOut_;
    QString error_;
    QString profileNote_;
    bool updating_ = false;

    QLabel *status_ = nullptr;
    QGroupBox *mappingBox_ = nullptr;
    QComboBox *profile_ = nullptr;
    QComboBox *delimiter_ = nullptr;
    QComboBox *decimal_ = nullptr;
    QComboBox *dateOrder_ = nullptr;
    QSpinBox *skip_ = nullptr;
    std::array<QComboBox *, CsvFieldCount> columns_ {};
    QTableWidget *actions_ = nullptr;
    QLineEdit *profileName_ = nullptr;
    QPushButton *saveProfile_ = nullptr;
    QTableView *preview_ = nullptr;
    ImportPreviewModel *model_ = nullptr;
    QPushButton *import_ = nullptr;
    QPushButton *cancel_ = nullptr;
};

} // namespace tallimar::ui

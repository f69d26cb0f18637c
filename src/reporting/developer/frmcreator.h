#pragma once
// "Reports and Views Developer": the output definitions (OUTPUTMASTER) of
// every type, created, copied, checked, tried, deleted, and moved between
// companies as definition files. Outside the maker's own installation the
// system's definitions are read-only.

#include "platform/ui/screenform.h"

#include <QString>
#include <memory>

class QFileDialog;
class QGroupBox;
class QPushButton;

namespace db {
class DataSet;
class MemTable;
}

namespace ui {
class TButtonEdit;
struct ButtonEditorItem;
class TDBVerticalGrid;
class TGrid;
class TGridDBTableView;
}

namespace reporting {

class TfrmCreator : public ui::TScreenForm {
    Q_OBJECT
public:
    explicit TfrmCreator(QWidget *parent = nullptr);
    ~TfrmCreator() override;

    QWidget *tsDetail = nullptr;
    QWidget *tsDetailQuerys = nullptr;
    QGroupBox *grpDetail = nullptr;
    ui::TDBVerticalGrid *CardViewMaster = nullptr;
    ui::TDBVerticalGrid *DetailSQLCard = nullptr;
    ui::TGrid *CondGrid = nullptr;
    ui::TGridDBTableView *DBViewConditions = nullptr;
    db::MemTable *tblConditions_ = nullptr;
    db::MemTable *tblCopy_ = nullptr;
    QPushButton *btnEdit = nullptr;
    QPushButton *btnPreview = nullptr;
    QPushButton *btnExport = nullptr;
    QPushButton *btnImport = nullptr;
    QPushButton *btnExportAll = nullptr;
    QPushButton *btnImportAll = nullptr;
    QPushButton *btnClear = nullptr;
    QPushButton *btnClose = nullptr;
    QPushButton *btnAdd = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnDelete = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnDomains = nullptr;
    // The file the export and import dialogs propose.
    QString ProposedFileName = QStringLiteral("ReportData.dat");

    void pcMasterChange();
    void btnEditClick(int Tag);
    void btnExportClick();
    void btnExportAllClick();
    // "Export All" and "Import All" once the file is chosen.
    void ExportAllTo(const QString &Path);
    void ImportAllFrom(const QString &Path);
    void btnImportClick();
    void btnImportAllClick();
    void btnClearClick();
    void btnDomainsClick();
    void LoadConditions();
    void StoreConditions();

protected:
    bool validateEntry(db::DataSet &entry) override;
    bool pageLeaving(QWidget *Left, QWidget *Shown) override;
    void acDeleteExecute() override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMasterSettings();
    void buildDetailQueries();
    void buildButtons();
    void qryMasterEntry_NewRecord(db::DataSet &DataSet);
    void copyDefinition(double SourceKey, const QString &FileName);
    void afterPost();
    void applyRowsByType();
    // The group box titled by the entry's name and type word.
    void showEntryTitle();
    void applyProtection();
    void updateListButtons();
    int entryType() const;
    QString entryLevel() const;
    // The file chosen in a save or open dialog; blank when cancelled.
    QString chooseFile(bool Save, const QString &Filter, const QString &Proposed);
    // Path blank: asked for in the open dialog.
    void importFile(bool All, const QString &Path = QString());
    // The buttons of the condition type and of the query builder rows (the
    // master query's and each detail query's).
    void CondGridDBTableView1TypeIndexPropertiesButtonClick(ui::TButtonEdit &Edit);
    void DetailSQLCard_Q1PropertiesButtonClick(ui::TButtonEdit &Edit);
    void conditionRowStored();
    std::unique_ptr<ui::ButtonEditorItem> m_conditionTypeItem;
    std::unique_ptr<ui::ButtonEditorItem> m_sqlBuilderItem;
    std::unique_ptr<ui::ButtonEditorItem> m_fileNameItem;
    std::unique_ptr<ui::ButtonEditorItem> m_mergeDocumentItem;
    std::unique_ptr<ui::ButtonEditorItem> m_mergeDataItem;
    void fileNameButton();
    bool fileNameRefused(QString &Value, QString &Error);
    void mergeButton(const QString &Field, const QString &Filter, const QString &Suffix);
    bool m_importing = false;
    bool m_loadingConditions = false;
    bool m_editViewsChanged = false;
    bool m_shown = false;
    QString m_masterSqlBefore;
    QString m_detailSqlBefore;
};

// Creates the screen, shows it modally and releases it.
void ShowReportsDeveloper();
void RegisterReportsDeveloper();

} // namespace reporting

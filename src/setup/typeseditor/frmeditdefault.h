#pragma once
// The Types editor: one screen for every code and rules table of the
// company database, configured by the type number it is opened with
// (typecatalogue.h). A list type shows its rows in the list grid with Add,
// Save, Cancel and Delete; a rules type (1000 and above) its one row in the
// vertical grid, edited only. A type with a company default shows the
// default strip with "Set Default".
//
// Each post commits at once; the checks before a save are those of
// typevalidation.h. Closing saves a pending edit: when that save is refused
// the window stays open with the user's entries.

#include "platform/ui/screenform.h"
#include "setup/typeseditor/typebuttons.h"
#include "setup/typeseditor/typecatalogue.h"
#include "setup/typeseditor/typevalidation.h"

#include <QString>
#include <functional>

class QLabel;
class QMenu;
class QModelIndex;
class QPushButton;
class QToolButton;

namespace ui {
class TDBEdit;
class TDBComboBox;
class TGrid;
class TGridDBTableView;
} // namespace ui

namespace setup {

class TfrmEditDefault : public ui::TScreenForm {
    Q_OBJECT
public:
    TfrmEditDefault(int TypeNumber, bool OfferDefault, const QString &ParentKey, QWidget *parent = nullptr);
    ~TfrmEditDefault() override;

    int TypeNumber() const { return m_typeNumber; }
    // The definition the editor was opened with; null for an undefined type.
    const TypeDefinition *Definition() const { return m_definition; }
    // A row was changed or added since the editor opened.
    bool RecordsTouched() const { return m_recordsTouched; }

    // --- handlers
    void btnDefaultClick();
    // The items of mnuSetDefOpt (tax groups): Sales true, Purchasing false.
    void SetDefaultFromMenu(bool Sales);
    // The screen column of "Screen filter by user" took a new value.
    void FilterScreensComboPropertiesCloseUp(const QString &Text);
    // A button of a cell editor of the list or vertical grid was pressed.
    void TempOnButtonClick(const QString &FieldName, QObject *ColumnOrRow);
    // General Ledger Settings: runs the row's connection script.
    void btnConnectTestClick();
    // The row takes the database now connected as its path.
    void btnGLRefreshClick();
    // Saves the row and brings its style's scripts to the newest version.
    void btnUpdateClick();

    // --- components
    db::SqlDataSet *qryTypes_ = nullptr;
    ui::TDBVerticalGrid *VGrid = nullptr;
    QWidget *pnlDefault = nullptr;
    QLabel *lblDef1 = nullptr;
    QLabel *lblDef2 = nullptr;
    QPushButton *btnDefault = nullptr;
    QMenu *mnuSetDefOpt = nullptr;
    QAction *mnuSales = nullptr;
    QAction *mnuPurchasing = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnAdd = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnDelete = nullptr;

    // Tax Codes: the component codes of the current tax code.
    QWidget *pnlTax = nullptr;
    db::SqlDataSet *qryTaxBreakdown_ = nullptr;
    ui::TGrid *TaxGrid = nullptr;
    ui::TGridDBTableView *DBViewTaxBreakdown = nullptr;

    // General Ledger Settings: the accounting-link panel and its buttons.
    QWidget *pnlAccounting = nullptr;
    QWidget *pnlGLPath = nullptr;
    QLabel *lblURL = nullptr;
    QLabel *lblPK = nullptr;
    QLabel *lblEvoVersion = nullptr;
    ui::TDBComboBox *edtEvoVersion = nullptr;
    ui::TDBEdit *edtURL = nullptr;
    ui::TDBEdit *edtDatabasePath = nullptr;
    ui::TDBEdit *edtUsername = nullptr;
    ui::TDBEdit *edtPassword = nullptr;
    ui::TDBEdit *edtAPIToken = nullptr;
    ui::TDBEdit *edtPrivateKey = nullptr;
    QLabel *lblUsername = nullptr;
    QLabel *lblPassword = nullptr;
    QWidget *pnlToken = nullptr;
    QLabel *lblAPIToken = nullptr;
    QLabel *lblGLPath = nullptr;
    QPushButton *btnGLRefresh = nullptr;
    QPushButton *btnSetup = nullptr;
    QPushButton *btnConnectTest = nullptr;
    QToolButton *btnImport = nullptr;
    QToolButton *btnExport = nullptr;
    QPushButton *btnUpdate = nullptr;

protected:
    void acAddExecute() override;
    void acSaveExecute() override;
    void acCancelExecute() override;
    void acDeleteExecute() override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void buildComponents();
    void FormCreate();
    void ShowDefaultPanel(bool Visible);
    void BuildTableSQL();
    void bindDataSetEvents();
    void dsSourceStateChange();
    void applyKeyLocks(const QList<ColumnLock> &Locks);
    // The defaults of a new row that are read, not fixed.
    void setComputedDefaults(db::DataSet &Record);
    // The follow-up of a save by type.
    void afterTypeRecordPost(bool NewRecord);
    // Item Rules: a new container-tracking mode is checked against the
    // stock; a refused one goes back, with the reason shown.
    void applyContainerTracking();
    // General Ledger Settings: the panel set up for the current row.
    void setUpLedgerRow();
    QString currentDatabasePath() const;
    // The rules by which the grid follows the current record's data
    // (frmeditdefault_records.cpp): which cells may be edited, the editors
    // that follow another column, the fields that fill themselves.
    void installRecordRules();
    // The current record changed (or the list opened).
    void recordRulesOnMove();
    // The focused column of the list changed.
    void recordRulesOnColumnFocus(int Column);
    // The tax breakdown or the list became the grid the actions work on.
    void setTaxBreakdownActive(bool Active);
    db::SqlDataSet *activeDataSet() const;
    bool m_taxBreakdownActive = false;
    // The drop-downs of table names and of the row's table's columns.
    // The cell being edited is written and closed before a key or button
    // acts on the row: false when its text is refused (its message shows
    // and the cell opens again with it).
    bool commitOpenCell();
    // The cell being edited is closed without writing it.
    void dropOpenCell();
    // Closing: post a pending edit; false when it was refused.
    bool FormClose();
    void reloadAfterClose();
    void writeDefault(const QString &Column, QLabel *Label, const QString &Prefix);
    void buildTaxPanel(QLayout *gridArea);
    void buildAccountingPanel(QLayout *gridArea, QLayout *buttons);
    void setUpTaxCodes();
    void setUpGeneralLedger();
    // Runs a script column of the current row when it holds more than blanks.
    void runRowScript(const QString &Column);

    int m_typeNumber;
    bool m_offerDefault;
    QString m_parentKey;
    const TypeDefinition *m_definition = nullptr;
    QString m_editStartKey;
    bool m_recordsTouched = false;
    // The additional field whose definition is being deleted.
    DeletedAdditionalField m_deletedField;
    bool m_newRecordPending = false;
    bool m_closed = false;
    // The path warning of the general-ledger settings may show.
    bool m_glPathWarning = true;
    TypeButtonState m_buttonState;
};

// Brings an accounting-link style's stored scripts to the newest version
// (style, current version, silent, no "latest" message); the main data
// module's update client unless replaced.
using AccountingScriptUpdater = std::function<bool(const QString &, const QString &, bool, bool)>;
AccountingScriptUpdater &accountingScriptUpdater();

// Opens the Types editor for the type modally and returns when it closes.
void ShowTypesEditor(int TypeNumber, bool OfferDefault, const QString &ParentKey);

// After the general-ledger settings close: whether the company's accounting
// link posts from the database now connected, stored in the run state and
// applied to the background posting.
void CheckAccountingLinkDatabase();

} // namespace setup

#pragma once
// "Job Order Creation": the one dialog every new job order or job quote is
// made through (the job order screen, a service call, the job calendar's
// selection and scripts). Its header, single task and resources fill one
// another as the user types; "Create Order" and "Create Quote" check them
// and write the job whole (jobs::CreateNewJobOrder).

#include "jobs/jobcreation.h"

#include <QDateTime>
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace db {
class DataSet;
class Field;
class MemTable;
class SqlDataSet;
}

namespace ui {
class TButtonEdit;
class TDBComboBox;
class TDBEdit;
class TDBMemo;
class TDBDateEdit;
class TGridDBTableView;
}

namespace jobs {

class TfrmNewJob;

// What the entry routines and the dialog share for one creation.
struct JobCreationContext {
    TfrmNewJob *Dialog = nullptr;
    bool Created = false;
    QString NewOrderNumber;
    bool AutomaticNumbering = false;
    bool PointerClick = false;
    bool FromSchedule = false;
    bool NoRules = false;
    QString ResourceName, ResourceType;
    QDateTime Start, Finish;
    QDateTime RequestedStart;
    double Duration = 0;
    QString DurationScale;
    bool FromScript = false;
    bool FromCall = false;
    QString ServiceJobType;
    bool CreateAsQuote = false;
    bool CopyInProgress = false;
    bool CustomerNotFound = false;
    bool KeepAsset = false;
    bool AssetSetsCustomer = false;
};
JobCreationContext &jobCreationContext();

inline const QString kAskCreateJob = QStringLiteral("Do you wish to create this Job now?");
inline const QString kSelectJobTemplate = QStringLiteral("You must select a Job Template");
inline const QString kSelectTemplateTask = QStringLiteral("You must select at least one Template Task");
inline const QString kCustomerUnknown = QStringLiteral("Sorry - This Customer does not exist");
inline const QString kSelectResourceType = QStringLiteral("Please select a Resource Type");
inline const QString kSelectResourceName = QStringLiteral("Please select a Resource Name");

// A template tasks table: its fields below (the caller adds its own), not
// yet open.
db::MemTable *NewTemplateTasksTable(QObject *Owner);
// The grid of such a table: the pick and the multiplier editable, the
// task's own columns read-only.
ui::TGridDBTableView *NewTemplateTasksView(db::MemTable *Tasks, QWidget *Parent);
// A template tasks table (SelectTask, TaskMultiplier, Sequence, TaskName,
// Description, TaskToJobLines, Sysuniqueid, with DepartmentCode where it
// has one) filled with the template's tasks in their sequence, each picked
// when Selected, multiplier 1.
void LoadTemplateTaskRows(db::MemTable &Tasks, const QString &TemplateCode, bool Selected);
// Every row of such a table picked or cleared, the current row kept.
void SetTemplateTasksSelected(db::MemTable &Tasks, bool Selected);

class TfrmNewJob : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNewJob(QWidget *parent = nullptr);
    ~TfrmNewJob() override;

    // The create buttons; Tag 1 makes a quote.
    void btnOKClick(int Tag);
    void btnCancelClick();
    void FormShow();
    void qryMasterEntry_NewRecord(db::DataSet &Header);
    // The header's checks before it is written: throws core::RecordRefused.
    void qryMasterEntry_BeforePost();
    // The header's duration and scale from the company's default.
    void SetDefaultDuration();
    // The pointer's press and release on a create button.
    void btnOKMouseDown();
    void btnOKMouseUp();
    void qryMasterEntry_JOBTYPEChange();
    void qryMasterEntry_CUSTOMERChange();
    void qryMasterEntry_PROJECTORASSETChange();
    void edtCustomerPropertiesEditValueChanged();
    void edtAssetPropertiesEditValueChanged();
    void edtProjectPropertiesEditValueChanged();
    void edtJobStylePropertiesChange();
    void ApplyJobStyleLookups();
    void SetBillingAddress();
    // False refuses leaving the first page (its message shown).
    bool pcNewJobPageChanging();
    void qryJobTasks_TASKNAMEChange();
    void qryJobTasks_TASKTOJOBLINESChange();
    void qryJobTasks_TASKBILLCODEChange();
    void qryJobTasks_TASKBILLQTYChange();
    void qryJobTasks_BeforePost();
    void CalculateTaskBillPrice();
    void tblResource_ResourceTypeChange();
    void tblResource_BeforePost();
    void dsResourceStateChange();
    void acAddExecute();
    void acSaveExecute();
    void acCancelExecute();
    void acDeleteExecute();
    void rbNewClick();
    void rbCopyClick();
    void rbRevisionClick();
    void ApplyCreationMode();
    // The copy group: a source order chosen, its kind ("Order" or "Quote").
    void edtCopyOrderNoPropertiesChange();
    void rbCopyOrderClick();
    void rbCopyQuoteClick();
    // The copy of the chosen source as one unit of work; false (the reason
    // shown) leaves nothing written and the dialog open.
    bool CopyExistingJobOrder(bool AsQuote);
    // The template box ticked or cleared; a template code chosen.
    void chbxTemplatePropertiesChange();
    void edtTemplatePropertiesEditValueChanged();
    // The chosen template's tasks on the "Template Tasks" page, none picked.
    void LoadTemplateTasks();
    // "Select All Tasks" (All) and "De-Select All Tasks".
    void btnCheckAllClick(bool All);
    void tblTemplatetasks_NewRecord(db::DataSet &Row);
    // A value of the header set as the entry routines set it.
    void setHeaderValue(const char *Column, const QVariant &Value);
    QVariant headerValue(const char *Column) const;

    db::SqlDataSet *qryMasterEntry_ = nullptr;
    db::SqlDataSet *qryJobTasks_ = nullptr;
    db::MemTable *tblResource_ = nullptr;
    db::MemTable *tblTemplatetasks_ = nullptr;
    QTabWidget *pcNewJob = nullptr;
    QWidget *tsRequiredInfo = nullptr, *tsTaskInfo = nullptr, *tsResources = nullptr, *tsTemplateTasks = nullptr;
    QRadioButton *rbNew = nullptr, *rbCopy = nullptr, *rbRevision = nullptr;
    ui::TDBEdit *edtSelectedQuote = nullptr;
    ui::TDBDateEdit *edtOrderDate = nullptr, *edtRequiredDate = nullptr;
    ui::TDBEdit *edtRequestedTiming = nullptr;
    QWidget *gbOrder = nullptr, *gbCopy = nullptr;
    ui::TButtonEdit *edtJobType = nullptr;
    ui::TDBEdit *edtJobStyle = nullptr;
    ui::TDBEdit *edtOrderNumber = nullptr;
    QLabel *lblCustomerCompany = nullptr;
    ui::TButtonEdit *edtCustomer = nullptr;
    ui::TDBEdit *edtPurchaseOrder = nullptr;
    ui::TDBEdit *edtDescription = nullptr;
    QCheckBox *chbxTemplate = nullptr;
    ui::TButtonEdit *edtTemplate = nullptr;
    QLabel *lblCustomerAsset = nullptr;
    ui::TButtonEdit *edtAsset = nullptr;
    ui::TDBEdit *edtAssetDescription = nullptr;
    ui::TButtonEdit *edtProject = nullptr;
    ui::TDBEdit *edtProjectDescription = nullptr;
    ui::TDBMemo *memNotes = nullptr;
    ui::TDBEdit *edtEstimatedDuration = nullptr;
    ui::TDBComboBox *cbxDurationScale = nullptr;
    QRadioButton *rbCopyOrder = nullptr, *rbCopyQuote = nullptr;
    ui::TButtonEdit *edtCopyOrderNo = nullptr;
    ui::TDBEdit *edtCopyOrderNumber = nullptr, *edtCopyPoRef = nullptr;
    QComboBox *cbxPricingMethod = nullptr;
    ui::TButtonEdit *edtTaskName = nullptr;
    ui::TDBEdit *edtTaskDescription = nullptr;
    ui::TDBComboBox *cbxTaskToJobLines = nullptr;
    ui::TButtonEdit *edtTaskBillCode = nullptr;
    ui::TDBEdit *edtTaskBillDescription = nullptr;
    ui::TButtonEdit *edtTaskBillUnit = nullptr;
    ui::TDBEdit *edtTaskBillQty = nullptr;
    ui::TDBEdit *edtTaskBillUnitPrice = nullptr;
    ui::TButtonEdit *edtTaskBillTaxCode = nullptr;
    ui::TButtonEdit *edtTaskBillAnalysisGroup = nullptr;
    ui::TDBMemo *memInstructions = nullptr;
    ui::TGridDBTableView *grdResources = nullptr;
    ui::TDBComboBox *cbxResourceType = nullptr;
    ui::TButtonEdit *edtResourceName = nullptr;
    QPushButton *btnAdd = nullptr, *btnSave = nullptr, *btnDelete = nullptr, *btnCancelResource = nullptr;
    ui::TGridDBTableView *DBEntryView = nullptr;
    QPushButton *btnCheckAll = nullptr, *btnClearAll = nullptr;
    QPushButton *btnOK = nullptr, *cxButton1 = nullptr, *btnCancel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildRequiredPage();
    void buildTaskPage();
    void buildResourcesPage();
    void buildTemplateTasksPage();
    bool templateByTask() const;
    QString templateCode() const;
    void bindEvents();
    void refuse(const QString &Message, QWidget *Field, bool Error = false);
    bool createJob();
    NewJobOrder jobValues();
    QString customerCaption() const;
    bool m_durationEdited = false;
    bool m_settingDuration = false;
    int m_lastPage = 0;
};

} // namespace jobs

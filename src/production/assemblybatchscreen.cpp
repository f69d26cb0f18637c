#include "production/assemblybatchscreen.h"

#include "common/datasetops.h"
#include "common/existencetests.h"
#include "common/frmqrylookup.h"
#include "common/recordscreen.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/runstate.h"
#include "documents/document.h"
#include "documents/issuetargets.h"
#include "items/itemservices.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QDate>
#include <QPushButton>
#include <QTabWidget>

namespace production {

namespace {

using namespace ui;

const QString kApproved = QStringLiteral("Approved");
const QString kWaitingApproval = QStringLiteral("Waiting Approval");
const char *const kBatchTrackingFields[] = {"SERIALNO", "EXPIRYDATE", "BATCHNO", "REVISIONNO",
                                       "ITEMGRADE", "ITEMCOLOUR", "ITEMSIZE"};

} // namespace

void SetFieldIfChanged(db::DataSet &Row, const char *Field, const QVariant &Value)
{
    db::Field &f = Row.fieldByName(QLatin1String(Field));
    if (f.value() != Value)
        f.setValue(Value);
}

ui::FormSpec AssemblyBatchDetail(const documents::StockBatchDecl &Batch, const QString &NumberCaption,
                                 const QString &DateCaption, const QString &PostCaption)
{
    return FormSpec{QList<PageSpec>{
        {.name = "pnlHeader", .groups = {
            {.name = "grpHeader", .columns = 2, .fields = {
                readOnlyField("edtBatchNo", Batch.numberField, NumberCaption),
                readOnlyField("edtStatus", Batch.statusField, "Status"),
                editField("edtReference", Batch.referenceField, "Reference", 50),
                fieldOf(FieldKind::Date, "dteCreationDate", Batch.dateField, DateCaption)}},
            {.name = "grpBatchUpdating", .caption = "Batch Updating", .fields = {
                buttonField("btnPost", PostCaption)}, .besidePrevious = true},
            {.name = "grpApproval", .caption = "Approval Process", .fields = {
                comboField("cbxApprovalStatus", "APPROVALSTATUS", "Approval Status", "APPROVAL_STATUS"),
                readOnlyField("dteApprovalDate", "APPROVALDATE", "Date Approved")}, .besidePrevious = true},
            {.name = "grpOverrides", .columns = 1, .fields = {
                checkField("chkOverrideLocation", "OVERRIDEDEFAULTLOCATION", "Override Default Warehouse / Location"),
                lookupField("edtDefaultWarehouse", "DEFAULTWAREHOUSE", "Default Warehouse", 1059),
                lookupField("edtDefaultLocation", "DEFAULTLOCATION", "Default Location", 1003)}}}},
        {.name = "tsNotes", .caption = "Notes", .tabs = "pcHeader", .groups = {{.name = "grpNotes", .fields = {
            fieldOf(FieldKind::Memo, "memNotes", Batch.notesField)}}}}}};
}

TAssemblyBatchScreen::TAssemblyBatchScreen(const AssemblyBatchDecl &Decl, QWidget *parent)
    : TStockBatchScreen(Decl.batch, parent), m_decl(Decl)
{
    btnPost = component<QPushButton>(QStringLiteral("btnPost"));
    acPostBatch = MasterActions->add(Decl.postAction, QStringLiteral("Assembly"), Decl.postCaption);
    acPostBatch->setHandler([this] { core::RunHandler([this] { acPostBatchExecute(); }); });
    if (btnPost)
        connect(btnPost, &QPushButton::clicked, this,
                [this] { common::RunScreenCommand(this, MasterActions, m_decl.postAction); });
    acPrefill = MasterActions->add(Decl.prefillAction, QStringLiteral("Assembly"), Decl.prefillCaption);
    acPrefill->setHandler([this] { core::RunHandler([this] { acPrefillExecute(); }); });
    // The prefill sits above the lines.
    btnPrefill = new QPushButton(Decl.prefillCaption, this);
    btnPrefill->setObjectName(QStringLiteral("btnPrefill"));
    if (auto *box = findChild<QWidget *>(QStringLiteral("gbLines")); box && box->layout())
        box->layout()->addWidget(btnPrefill);
    connect(btnPrefill, &QPushButton::clicked, this, [this] { acPrefill->execute(); });
    if (auto *approval = component<TDBComboBox>(QStringLiteral("cbxApprovalStatus")))
        approval->setValues({kWaitingApproval, kApproved});
    qryMasterEntry_->onFieldChange = [this, earlier = qryMasterEntry_->onFieldChange](db::DataSet &ds, db::Field &f) {
        if (earlier)
            earlier(ds, f);
        core::RunHandler([this, &f] { headerFieldChanged(f); });
    };
}

TAssemblyBatchScreen::~TAssemblyBatchScreen() = default;

qint64 TAssemblyBatchScreen::batchNumber() const
{
    if (!qryMasterEntry_->isActive() || (qryMasterEntry_->recNo() < 0 && !headerInserting()))
        return 0;
    return db::variantInt64(qryMasterEntry_->fieldByName(batchDecl().numberField).value());
}

AssemblyBatchPlaces TAssemblyBatchScreen::batchPlaces() const
{
    AssemblyBatchPlaces p;
    if (!qryMasterEntry_->isActive() || (qryMasterEntry_->recNo() < 0 && !headerInserting()))
        return p;
    p.Override = qryMasterEntry_->fieldByName(QStringLiteral("OVERRIDEDEFAULTLOCATION")).asBool();
    p.Warehouse = common::EntryText(qryMasterEntry_, QStringLiteral("DEFAULTWAREHOUSE"));
    p.Location = common::EntryText(qryMasterEntry_, QStringLiteral("DEFAULTLOCATION"));
    return p;
}

bool TAssemblyBatchScreen::batchApproved() const
{
    return common::EntryText(qryMasterEntry_, QStringLiteral("APPROVALSTATUS")) == kApproved;
}

bool TAssemblyBatchScreen::batchHasLines() const
{
    return !headerInserting() && qryDetailLines_ && qryDetailLines_->isActive() && !qryDetailLines_->isEmpty();
}

bool TAssemblyBatchScreen::userMayApprove()
{
    return core::GetBooleanFieldByKey(QStringLiteral("USERMASTER"), QStringLiteral("ALLOWAPPROVALS"),
                                      core::run().CurrentUserName, QStringLiteral("USERNAME"));
}

void TAssemblyBatchScreen::formShow()
{
    TStockBatchScreen::formShow();
    m_approvals = core::GetSQLFieldAsBoolean(QStringLiteral("ASSEMBLYRULES"), m_decl.approvalsRule);
    if (auto *w = findChild<QWidget *>(QStringLiteral("grpApproval")))
        w->setVisible(m_approvals);
    UpdateBatchControls();
}

bool TAssemblyBatchScreen::pageLeaving(QWidget *Left, QWidget *Shown)
{
    // A new batch is stored (and numbered) before its lines are entered,
    // when the user says so.
    if (Shown == tsLines && headerInserting()
        && core::ShowMessageDialog(QStringLiteral("Are you ready to save this batch and continue with adding lines?"),
                                   MsgKind::Confirmation, BtnYes | BtnNo)
               != mrYes)
        return false;
    return TStockBatchScreen::pageLeaving(Left, Shown);
}

bool TAssemblyBatchScreen::validateEntry(db::DataSet &entry)
{
    // The lines pass here too: only the batch has a place of its own.
    if (&entry == qryMasterEntry_ && entry.fieldByName(QStringLiteral("OVERRIDEDEFAULTLOCATION")).asBool()) {
        for (const auto &[field, message] :
             {std::pair{"DEFAULTWAREHOUSE", "Please enter a Default Warehouse"},
              std::pair{"DEFAULTLOCATION", "Please enter a Default Location"}})
            if (entry.fieldByName(QLatin1String(field)).asString().trimmed().isEmpty()) {
                core::ShowMessageDialog(QLatin1String(message), MsgKind::Information, BtnOK);
                return false;
            }
    }
    return TStockBatchScreen::validateEntry(entry);
}

void TAssemblyBatchScreen::headerFieldChanged(db::Field &Field)
{
    if (Field.name() != QLatin1String("APPROVALSTATUS"))
        return;
    // The database stamps the approver; the date shows at once.
    if (m_approvals && Field.asString() == kApproved)
        qryMasterEntry_->fieldByName(QStringLiteral("APPROVALDATE")).setValue(QDate::currentDate());
    UpdateBatchControls();
}

void TAssemblyBatchScreen::applySharedControls(bool PostEnabled)
{
    const bool open = !batchUpdated();
    const bool shown = qryMasterEntry_->isActive() && (qryMasterEntry_->recNo() >= 0 || headerInserting());
    const bool post = shown && open && PostEnabled && (!m_approvals || batchApproved());
    acPostBatch->setEnabled(post);
    if (btnPost)
        btnPost->setEnabled(post);
    for (const char *name : {"edtReference", "memNotes", "chkOverrideLocation", "edtDefaultWarehouse",
                             "edtDefaultLocation"})
        if (auto *w = findChild<QWidget *>(QLatin1String(name)))
            w->setEnabled(open);
    if (auto *w = findChild<QWidget *>(QStringLiteral("cbxApprovalStatus")))
        w->setEnabled(open && userMayApprove());
    const bool onLines = pcMaster->currentWidget() == tsLines;
    acPrefill->setEnabled(shown && open && !headerInserting());
    btnPrefill->setEnabled(acPrefill->isEnabled());
    btnPrefill->setVisible(onLines);
    if (!open) {
        acSave->setEnabled(false);
        acDelete->setEnabled(false);
        if (onLines)
            acAdd->setEnabled(false);
    }
    if (pcMaster->currentWidget() == tsDetail)
        acDelete->setEnabled(false);
    else if (onLines && !batchHasLines())
        acDelete->setEnabled(false);
}

bool TAssemblyBatchScreen::trackingCellEditable(int Row, const QString &Field, const QString &CodeTypeField,
                                                const QString &CodeField) const
{
    if (!CodeTypeField.isEmpty()
        && qryDetailLines_->valueAt(Row, CodeTypeField).toString() != kAssyItemCode)
        return false;
    return items::ItemTrackedForField(Field, qryDetailLines_->valueAt(Row, CodeField).toString());
}

void TAssemblyBatchScreen::paintTrackingCells(const std::function<bool(int Row, const QString &Field)> &Editable)
{
    for (const char *field : kBatchTrackingFields)
        if (TGridColumn *c = DBViewLines->columnByFieldName(QLatin1String(field))) {
            const QString name = c->fieldName();
            c->cellStyle = [this, name, Editable](int row, TGridColumn::CellStyle &s) {
                s.readOnly = batchUpdated() || !Editable(row, name);
                s.notApplicable = s.readOnly && !batchUpdated();
            };
        }
}

void TAssemblyBatchScreen::showLine(const QVariant &Id)
{
    if (Id.isValid() && !Id.isNull())
        qryDetailLines_->locate(QStringLiteral("SYSUNIQUEID"), Id);
}

QString TAssemblyBatchScreen::pickStep(const QString &OrderNumber, bool BySequence)
{
    QString chosen;
    common::LookupRecord(QStringLiteral("ASSEMBLYSTEPS"), QStringLiteral("STEPSEQUENCE,STEPNAME,STEPDESCRIPTION"),
                         QString(), QStringLiteral("Step Seq,Step Name,Description,"), QStringLiteral("STEPNAME"),
                         QStringLiteral("SYSUNIQUEID"), QStringLiteral("Select a Step"), QString(),
                         QStringLiteral("ORDERNUMBER=:ORDERNUMBER"),
                         BySequence ? QStringLiteral("STEPSEQUENCE, STEPNAME") : QStringLiteral("STEPNAME"), QString(),
                         QString(), QString(), -1, chosen, {{QStringLiteral("ORDERNUMBER"), OrderNumber}});
    return chosen.trimmed();
}

bool TAssemblyBatchScreen::validateStep(const QString &OrderNumber, QString &Step, QString &Error)
{
    if (Step.trimmed().isEmpty())
        return true;
    if (!common::RecordExistsByTwoKeys(QStringLiteral("ASSEMBLYSTEPS"), QStringLiteral("ORDERNUMBER"),
                                       QStringLiteral("STEPNAME"), OrderNumber, Step)) {
        Error = QStringLiteral("Sorry - This Step does not exist");
        return false;
    }
    const QString stored =
        db::variantText(core::GetFieldVariantByTwoKeys(QStringLiteral("ASSEMBLYSTEPS"), QStringLiteral("STEPNAME"),
                                                       QStringLiteral("ORDERNUMBER"), QStringLiteral("STEPNAME"),
                                                       OrderNumber, Step));
    if (!stored.isEmpty())
        Step = stored;
    return true;
}

void TAssemblyBatchScreen::acPrefillExecute()
{
    ui::commitOpenCell(DBViewLines);
    if (qryDetailLines_->isEditing())
        qryDetailLines_->post();
    if (qryDetailLines_->isEditing() || (qryMasterEntry_->isEditing() && !saveDocument()) || batchUpdated()
        || batchNumber() == 0)
        return;
    if (document().hasPendingChanges() && !saveDocument())
        return;
    if (prefill())
        reopenLines();
    UpdateBatchControls();
}

void TAssemblyBatchScreen::acPostBatchExecute()
{
    ui::commitOpenCell(DBViewLines);
    if (qryDetailLines_->isEditing())
        qryDetailLines_->post();
    if (qryDetailLines_->isEditing() || (qryMasterEntry_->isEditing() && !saveDocument()))
        return;
    if (document().hasPendingChanges() && !saveDocument())
        return;
    const qint64 batch = batchNumber();
    if (batch == 0 || batchUpdated())
        return;
    QVariant refusedLine;
    const QString refused = postingRefusal(refusedLine);
    if (!refused.isEmpty()) {
        core::ShowMessageDialog(refused, MsgKind::Information, BtnOK);
        showLine(refusedLine);
        return;
    }
    if (core::ShowMessageDialog(QStringLiteral("Are you sure you wish to post this batch now?"),
                                MsgKind::Confirmation, BtnYes | BtnNo)
        != mrYes)
        return;
    const QVariant focused = qryDetailLines_->isActive() && qryDetailLines_->recNo() >= 0
                                 ? qryDetailLines_->fieldByName(QStringLiteral("SYSUNIQUEID")).value()
                                 : QVariant();
    bool linesPosted = false;
    try {
        postLines();
        linesPosted = true;
    } catch (const documents::IssueTargetCancelled &) {
        core::ShowMessageDialog(documents::kCancelledByUser, MsgKind::Error, BtnOK);
    } catch (const db::Abort &) {
    } catch (const db::DbError &e) {
        core::ShowMessageDialog(db::composedMessage(e, db::errorEventKind(e)).trimmed(), MsgKind::Error, BtnOK);
    } catch (const std::exception &e) {
        core::ShowMessageDialog(QString::fromUtf8(e.what()), MsgKind::Error, BtnOK);
    }
    // What was posted shows "Updated" whatever happened after it.
    reopenLines();
    showLine(focused);
    if (linesPosted) {
        QVariantMap values{{batchDecl().dateField, QDate::currentDate()}};
        if (!m_approvals)
            values.insert(QStringLiteral("APPROVALSTATUS"), kApproved);
        if (postBatch(values))
            core::ShowMessageDialog(QStringLiteral("Posting is complete"), MsgKind::Information, BtnOK);
    }
    applyStatus();
    UpdateBatchControls();
}

} // namespace production

#include "documents/approvalbatchscreen.h"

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

namespace documents {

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

TApprovalBatchScreen::TApprovalBatchScreen(const ApprovalBatchDecl &Decl, QWidget *parent)
    : TStockBatchScreen(Decl.batch, parent), m_decl(Decl)
{
    btnPost = component<QPushButton>(QStringLiteral("btnPost"));
    acPostBatch = MasterActions->add(Decl.postAction, Decl.actionCategory, Decl.postCaption);
    acPostBatch->setHandler([this] { core::RunHandler([this] { acPostBatchExecute(); }); });
    if (btnPost)
        connect(btnPost, &QPushButton::clicked, this,
                [this] { common::RunScreenCommand(this, MasterActions, m_decl.postAction); });
    acPrefill = MasterActions->add(Decl.prefillAction, Decl.actionCategory, Decl.prefillCaption);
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

TApprovalBatchScreen::~TApprovalBatchScreen() = default;

qint64 TApprovalBatchScreen::batchNumber() const
{
    if (!qryMasterEntry_->isActive() || (qryMasterEntry_->recNo() < 0 && !headerInserting()))
        return 0;
    return db::variantInt64(qryMasterEntry_->fieldByName(batchDecl().numberField).value());
}

BatchPlaces TApprovalBatchScreen::batchPlaces() const
{
    BatchPlaces p;
    if (!qryMasterEntry_->isActive() || (qryMasterEntry_->recNo() < 0 && !headerInserting()))
        return p;
    p.Override = qryMasterEntry_->fieldByName(QStringLiteral("OVERRIDEDEFAULTLOCATION")).asBool();
    p.Warehouse = common::EntryText(qryMasterEntry_, QStringLiteral("DEFAULTWAREHOUSE"));
    p.Location = common::EntryText(qryMasterEntry_, QStringLiteral("DEFAULTLOCATION"));
    return p;
}

bool TApprovalBatchScreen::batchApproved() const
{
    return common::EntryText(qryMasterEntry_, QStringLiteral("APPROVALSTATUS")) == kApproved;
}

bool TApprovalBatchScreen::batchHasLines() const
{
    return !headerInserting() && qryDetailLines_ && qryDetailLines_->isActive() && !qryDetailLines_->isEmpty();
}

bool TApprovalBatchScreen::userMayApprove()
{
    return core::GetBooleanFieldByKey(QStringLiteral("USERMASTER"), QStringLiteral("ALLOWAPPROVALS"),
                                      core::run().CurrentUserName, QStringLiteral("USERNAME"));
}

void TApprovalBatchScreen::formShow()
{
    TStockBatchScreen::formShow();
    m_approvals = core::GetSQLFieldAsBoolean(m_decl.rulesTable, m_decl.approvalsRule);
    if (auto *w = findChild<QWidget *>(QStringLiteral("grpApproval")))
        w->setVisible(m_approvals);
    UpdateBatchControls();
}

bool TApprovalBatchScreen::pageLeaving(QWidget *Left, QWidget *Shown)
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

bool TApprovalBatchScreen::validateEntry(db::DataSet &entry)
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

void TApprovalBatchScreen::headerFieldChanged(db::Field &Field)
{
    if (Field.name() != QLatin1String("APPROVALSTATUS")) {
        batchFieldChanged(Field);
        return;
    }
    // The database stamps the approver; the date shows at once.
    if (m_approvals && Field.asString() == kApproved)
        qryMasterEntry_->fieldByName(QStringLiteral("APPROVALDATE")).setValue(QDate::currentDate());
    UpdateBatchControls();
}

void TApprovalBatchScreen::batchFieldChanged(db::Field &) {}

bool TApprovalBatchScreen::finishPostedBatch()
{
    QVariantMap values{{batchDecl().dateField, QDate::currentDate()}};
    if (!m_approvals)
        values.insert(QStringLiteral("APPROVALSTATUS"), kApproved);
    return postBatch(values);
}

void TApprovalBatchScreen::applySharedControls(bool PostEnabled)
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

bool TApprovalBatchScreen::trackingCellEditable(int Row, const QString &Field, const QString &CodeTypeField,
                                                const QString &CodeField) const
{
    if (!CodeTypeField.isEmpty()
        && qryDetailLines_->valueAt(Row, CodeTypeField).toString() != QLatin1String("Item Code"))
        return false;
    return items::ItemTrackedForField(Field, qryDetailLines_->valueAt(Row, CodeField).toString());
}

void TApprovalBatchScreen::stockButtonOnItemLines()
{
    if (TGridColumn *qty = DBViewLines->columnByFieldName(QStringLiteral("ISSUEQTY")))
        qty->rowProperties = [this](int row, EditorProperties &p) {
            if (qryDetailLines_->valueAt(row, QStringLiteral("CODETYPE")).toString() != QLatin1String("Item Code")) {
                p.kind = EditorKind::Calc;
                p.repositoryName.clear();
            }
        };
}

void TApprovalBatchScreen::paintTrackingCells(const std::function<bool(int Row, const QString &Field)> &Editable)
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

void TApprovalBatchScreen::showLine(const QVariant &Id)
{
    if (Id.isValid() && !Id.isNull())
        qryDetailLines_->locate(QStringLiteral("SYSUNIQUEID"), Id);
}

bool TApprovalBatchScreen::storeBatch()
{
    ui::commitOpenCell(DBViewLines);
    if (qryDetailLines_->isEditing())
        qryDetailLines_->post();
    if (qryDetailLines_->isEditing() || (qryMasterEntry_->isEditing() && !saveDocument()))
        return false;
    return !document().hasPendingChanges() || saveDocument();
}

void TApprovalBatchScreen::acPrefillExecute()
{
    if (!storeBatch() || batchUpdated() || batchNumber() == 0)
        return;
    if (prefill())
        reopenLines();
    UpdateBatchControls();
}

void TApprovalBatchScreen::acPostBatchExecute()
{
    if (!storeBatch())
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
        if (finishPostedBatch())
            core::ShowMessageDialog(QStringLiteral("Posting is complete"), MsgKind::Information, BtnOK);
    }
    applyStatus();
    UpdateBatchControls();
}

} // namespace documents

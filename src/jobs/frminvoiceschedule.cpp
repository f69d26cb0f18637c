#include "jobs/frminvoiceschedule.h"

#include "common/datasetops.h"
#include "common/screenprep.h"
#include "core/dberrorhandler.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/progress.h"
#include "core/screenregistry.h"
#include "documents/document.h"
#include "documents/jobvalues.h"
#include "documents/rowreads.h"
#include "items/pricing/taxcodes.h"
#include "jobs/jobinvoicecredits.h"
#include "jobs/jobinvoicebuttons.h"
#include "jobs/jobinvoicerules.h"
#include "jobs/jobinvoicewriter.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbgrid.h"

#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace jobs {

namespace {

using namespace ui;

QPointer<TfrmInvoiceSchedule> frmInvoiceSchedule;

const QString kScheduleOrder = QStringLiteral("ORDERNUMBER");

QString scheduleCell(db::DataSet &Rows, const char *Field)
{
    return db::variantText(Rows.fieldByName(QLatin1String(Field)).value()).trimmed();
}

} // namespace

common::RecordScreenSpec TfrmInvoiceSchedule::invoiceScheduleSpec()
{
    common::RecordScreenSpec s;
    s.formName = QStringLiteral("frmInvoiceSchedule");
    s.caption = QStringLiteral("Job Invoices");
    s.list = common::MasterList(
        QStringLiteral("JOBHEADER"),
        QStringLiteral("select SYSUNIQUEID, ORDERNUMBER, ORDERSTATUS, ORDERDESCRIPTION, JOBTYPE, JOBSTYLE, INVOICESTYLE, "
                       "CUSTOMER, ORIGINALTOTALAMOUNT, INVOICEDTOTALAMOUNT, FIXEDPRICEINVOICE from JOBHEADER "
                       "order by SYSDATECREATED"),
        {{"ORDERNUMBER", "Order No", 90}, {"ORDERSTATUS", "Status", 80}, {"ORDERDESCRIPTION", "Description", 220},
         {"JOBTYPE", "Job Type", 90}, {"JOBSTYLE", "Job Style", 90}, {"INVOICESTYLE", "Invoice Style", 120},
         {"CUSTOMER", "Customer", 160}, {"ORIGINALTOTALAMOUNT", "Job Value", 90},
         {"INVOICEDTOTALAMOUNT", "Invoice Value", 90}});
    common::ExcludeStatusUnlessAsked(s.list, QStringLiteral("Include Closed Status"),
                                     QStringLiteral("ORDERSTATUS<>'Closed'"));
    s.detail = FormSpec{QList<PageSpec>{
        {.name = "tsRetention", .groups = {{.name = "grpRetention", .caption = "Retention", .columns = 4, .fields = {
            readOnlyField("edtOrderNumber", "ORDERNUMBER", "Order No"),
            readOnlyField("edtOrderDescription", "ORDERDESCRIPTION", "Description"),
            readOnlyField("edtInvoiceStyle", "INVOICESTYLE", "Invoice Style"),
            readOnlyField("edtCustomer", "CUSTOMER", "Customer"),
            wholeRow(checkField("chbxRetentionApplies", "RETENTIONAPPLIES", " A Planned Retention Applies to this Job")),
            editField("edtRetentionPercent", "RETENTIONPERCENT", "Retention %"),
            {.name = "edtRetentionPlanDate", .field = "RETENTIONPLANDATE", .kind = FieldKind::Date,
             .caption = "Planned Date"},
            editField("edtRetentionLineNumber", "RETENTIONLINENUMBER", "Line Number"),
            lookupField("edtRetentionLineCode", "RETENTIONLINECODE", "Code", 1047),
            readOnlyField("edtRetentionLineUnit", "RETENTIONLINEUNIT", "Unit"),
            lookupField("edtRetentionTaxCode", "RETENTIONTAXCODE", "Tax Code", 1022),
            lookupField("edtRetentionAnalysisGroup", "RETENTIONANALYSISGROUP", "Analysis Group", 1027),
            readOnlyField("edtRetentionAccumulated", "RETENTIONACCUMULATEDVALUE", "Accumulated Retention Value"),
            readOnlyField("edtRetentionActual", "RETENTIONACTUALVALUE", "Invoiced Retention Value"),
            readOnlyField("edtRetentionRemaining", "RETENTIONREMAININGVALUE", "Remaining Retention Value")}}}}}};
    s.codeField = kScheduleOrder;
    s.storeName = QStringLiteral("JobInvoices");
    s.reportsAction = QStringLiteral("acBTNJobInvoicesReports");
    s.reportsMenu = QStringLiteral("pumnuJobInvoicesReports");
    s.standardKeys = true;
    s.detailRows = {
        {.dataSet = "qryInvoicesSchedule_", .table = "JOBINVOICESCHEDULE", .linkFields = {"ORDERNUMBER"},
         .orderBy = "SEQUENCENO, INVOICENUMBER",
         .columns = {{"LINEAPPROVED", "Approved", 70}, {"SEQUENCENO", "Seq No", 55}, {"PLANNEDDATE", "Plan Date", 85},
                     {"PLANNEDPERCENTAGE", "Plan %", 70}, {"PLANNEDNETTVALUE", "Plan Value", 85},
                     {"LINECODE", "Code", 80, 1047}, {"INVOICENUMBER", "Invoice No", 80},
                     {"PRINTSTATUS", "Print Status", 85}, {"BILLINGCUSTOMER", "Override Billing Customer", 150, 1015},
                     {"ACTUALDATE", "Actual Date", 85}, {"ACTUALPERCENTAGE", "Actual %", 70},
                     {"COSTSTYLE", "Invoice Cost Style", 110}, {"COSTFIXEDVALUE", "Fixed Cost Value", 95},
                     {"ACCOUNTINGSTYLE", "Accounting Style", 120}, {"ACTUALNETTVALUE", "Actual Nett Value", 100},
                     {"RETENTIONPERCENT1", "Retention1 %", 80}, {"RETENTIONPLANNEDDATE1", "Retention1 Date", 95},
                     {"RETENTIONPERCENT2", "Retention2 %", 80}, {"RETENTIONPLANNEDDATE2", "Retention2 Date", 95},
                     {"RETENTIONNETTVALUE", "Retention Value", 90}},
         .frame = "grpInvoices", .caption = "Percentage Invoice Schedule", .grid = "cxGridSchedule",
         .view = "DBScheduleView"}};
    s.links = {common::OpenLink("acCustomers", "Customers", "ShowCustomerMaster",
                                [](const QString &order) {
                                    return QVariantList{core::GetFieldValueByKey(
                                        QStringLiteral("JOBHEADER"), QStringLiteral("CUSTOMER"), order,
                                        QStringLiteral("ORDERNUMBER"))};
                                }),
               common::OpenLink("acJobOrders", "Job Orders", "ShowJobOrders"),
               common::OpenLink("acJobPendingInvoices", "Job Pending Invoices", "ShowJobPendingInvoices",
                                [](const QString &) { return QVariantList{}; }),
               common::OpenLink("acJobRetentions", "Job Retentions", "ShowJobRetentions")};
    return s;
}

TfrmInvoiceSchedule::TfrmInvoiceSchedule(QWidget *parent) : TRecordScreen(invoiceScheduleSpec(), parent)
{
    resize(1300, 720);
    qryInvoicesSchedule_ = detailRows(0);
    DBScheduleView = detailRowsView(0);
    qryMaster_->addCondition(QStringLiteral("InvoiceStyle"),
                             QStringLiteral("INVOICESTYLE <> 'No Invoice' and ORDERSTATUS <> 'Lost'"));
    if (TGridColumn *c = DBScheduleView->columnByFieldName(QStringLiteral("LINEAPPROVED")))
        c->properties.kind = EditorKind::CheckBox;
    for (const char *f : {"INVOICENUMBER", "PRINTSTATUS", "ACTUALPERCENTAGE", "ACTUALNETTVALUE", "RETENTIONNETTVALUE"})
        if (TGridColumn *c = DBScheduleView->columnByFieldName(QLatin1String(f)))
            c->readOnly = true;
    const auto invoicedAt = [this](int Row) {
        return !db::variantText(qryInvoicesSchedule_->valueAt(Row, QStringLiteral("INVOICENUMBER"))).trimmed().isEmpty();
    };
    // Planned figures only while the row's invoice is unprinted, and none
    // once the row has an invoice.
    for (const char *f : {"ACTUALDATE", "PLANNEDPERCENTAGE", "PLANNEDNETTVALUE"})
        if (TGridColumn *c = DBScheduleView->columnByFieldName(QLatin1String(f)))
            c->cellStyle = [this, invoicedAt](int Row, TGridColumn::CellStyle &Style) {
                const QString printed =
                    db::variantText(qryInvoicesSchedule_->valueAt(Row, QStringLiteral("PRINTSTATUS"))).trimmed();
                Style.readOnly = invoicedAt(Row) || !(printed.isEmpty() || printed == QLatin1String("Not Printed"));
            };
    if (TGridColumn *c = DBScheduleView->columnByFieldName(QStringLiteral("COSTFIXEDVALUE")))
        c->cellStyle = [this](int Row, TGridColumn::CellStyle &Style) {
            Style.readOnly = !db::variantText(qryInvoicesSchedule_->valueAt(Row, QStringLiteral("COSTSTYLE")))
                                  .toUpper()
                                  .contains(QLatin1String("FIXED"));
        };
    for (const char *f : {"COSTSTYLE", "ACCOUNTINGSTYLE"})
        if (TGridColumn *c = DBScheduleView->columnByFieldName(QLatin1String(f))) {
            c->properties.kind = EditorKind::Combo;
            c->properties.items = ui::formServices().domainValues
                                      ? ui::formServices().domainValues(QLatin1String(f == std::string("COSTSTYLE")
                                                                                          ? "COST_STYLE"
                                                                                          : "ACCOUNTING_STYLE"))
                                      : QStringList();
            c->properties.dropDownListOnly = true;
        }

    // The job's amounts beside the schedule.
    auto *totals = new QWidget(tsEntry);
    totals->setObjectName(QStringLiteral("pnlInvoiceTotals"));
    auto *row = new QHBoxLayout(totals);
    lblTotalJobValue = new QLabel(totals);
    lblTotalJobValue->setObjectName(QStringLiteral("lblTotalJobValue"));
    lblToBeInvoiced = new QLabel(totals);
    lblToBeInvoiced->setObjectName(QStringLiteral("lblToBeInvoiced"));
    row->addWidget(lblTotalJobValue);
    row->addSpacing(24);
    row->addWidget(lblToBeInvoiced);
    row->addStretch(1);
    static_cast<QVBoxLayout *>(tsEntry->layout())->insertWidget(1, totals);

    acCreateJobInvoice = MasterActions->add(QStringLiteral("acCreateJobInvoice"), QStringLiteral("Jobs"),
                                            QStringLiteral("Create Pending Invoice"));
    acCreateJobInvoice->setHandler([this] { core::RunHandler([this] { acCreateJobInvoiceExecute(); }); });
    btnCreateInvoice = actionStrip()->addActionButton(acCreateJobInvoice, QStringLiteral("btnCreateInvoice"));
    auto *credit = MasterActions->add(QStringLiteral("acGenerateCredit"), QStringLiteral("Jobs"), kDeleteCaption);
    credit->setHandler([this] { core::RunHandler([this] { btnGenerateCreditClick(); }); });
    btnGenerateCredit = actionStrip()->addActionButton(credit, QStringLiteral("btnGenerateCredit"));
    const JobInvoiceButtons invoiceButtons = AddJobInvoiceButtons(
        *this, *MasterActions, [this] { btnDisplayInvoiceClick(); }, [this](int Tag) { acPrintExecute(Tag); });
    btnDisplayInvoice = invoiceButtons.display;
    printActions = invoiceButtons.prints;

    qryInvoicesSchedule_->onFieldChange = [this](db::DataSet &Row, db::Field &Field) {
        scheduleFieldChanged(Row, Field);
    };
    qryInvoicesSchedule_->beforePost = [this](db::DataSet &Row) {
        if (m_style != kFromSchedule)
            return;
        const qint64 id = db::variantInt64(Row.fieldByName(QStringLiteral("SYSUNIQUEID")).value());
        documents::CheckSchedulePlannedPercentage(orderNumber(),
                                                  documents::decimalValue(
                                                      Row.fieldByName(QStringLiteral("PLANNEDPERCENTAGE")).value()),
                                                  id);
        if (scheduleCell(Row, "LINECODE").isEmpty())
            throw core::RecordRefused(kLineDefaultsRequired);
    };
    qryInvoicesSchedule_->afterPost = [this](db::DataSet &) {
        common::RefreshDataSet(*qryMasterEntry_, false, true, false);
    };
    connect(qryInvoicesSchedule_, &db::DataSet::opened, this, [this] { UpdateInvoiceButtons(); });
    connect(qryInvoicesSchedule_, &db::DataSet::recordPosted, this, [this] { UpdateInvoiceButtons(); });
    connect(qryInvoicesSchedule_, &db::DataSet::currentRowChanged, this, [this] { UpdateInvoiceButtons(); });
    connect(qryInvoicesSchedule_, &db::DataSet::stateChanged, this, [this] { UpdateInvoiceButtons(); });
    connect(pcMaster, &QTabWidget::currentChanged, this, [this] {
        if (pcMaster->currentWidget() != tsEntry && qryInvoicesSchedule_->isEditing())
            core::RunHandler([this] { common::PostDataSetWithRetry(*qryInvoicesSchedule_); });
        UpdateInvoiceButtons();
    });
}

QString TfrmInvoiceSchedule::orderNumber() const
{
    return common::EntryText(qryMasterEntry_, kScheduleOrder);
}

QString TfrmInvoiceSchedule::heldStyle() const
{
    return m_style;
}

qint64 TfrmInvoiceSchedule::rowId() const
{
    return db::variantInt64(qryInvoicesSchedule_->fieldByName(QStringLiteral("SYSUNIQUEID")).value());
}

db::Money TfrmInvoiceSchedule::jobTotal() const
{
    QVariantMap job;
    for (const char *f : {"FIXEDPRICEINVOICE", "FIXEDPRICEAMOUNT", "ORIGINALORDERAMOUNT", "INVOICESTYLE"})
        job.insert(QLatin1String(f), qryMasterEntry_->fieldByName(QLatin1String(f)).value());
    return JobInvoiceTotal(job);
}

void TfrmInvoiceSchedule::scheduleFieldChanged(db::DataSet &Row, db::Field &Field)
{
    // Percentage and value follow each other; the guard keeps either from
    // setting off the other again.
    if (m_following)
        return;
    m_following = true;
    struct Reset {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{m_following};
    const QString name = Field.name();
    if (name == QLatin1String("PLANNEDPERCENTAGE")) {
        Row.fieldByName(QStringLiteral("PLANNEDNETTVALUE"))
            .setValue(QVariant::fromValue(ScheduleValueFromPercent(documents::decimalValue(Field.value()), jobTotal())));
    } else if (name == QLatin1String("PLANNEDNETTVALUE")) {
        Row.fieldByName(QStringLiteral("PLANNEDPERCENTAGE"))
            .setValue(QVariant::fromValue(SchedulePercentFromValue(documents::decimalValue(Field.value()), jobTotal())));
    } else if (name == QLatin1String("LINECODE")) {
        const QString code = db::variantText(Field.value()).trimmed();
        const documents::FirstRow d = documents::ReadFirstRow(
            QStringLiteral("select first 1 DESCRIPTORUNIT, DESCRIPTORDESCRIPTION, ANALYSISGROUP from DESCRIPTORMASTER "
                           "where DESCRIPTORCODE = :C"),
            {{QStringLiteral("C"), code}});
        if (!d.Found)
            return;
        Row.fieldByName(QStringLiteral("LINEUNIT")).setValue(d.value(QStringLiteral("DESCRIPTORUNIT")));
        Row.fieldByName(QStringLiteral("LINEDESCRIPTION")).setValue(d.value(QStringLiteral("DESCRIPTORDESCRIPTION")));
        Row.fieldByName(QStringLiteral("ANALYSISCODE")).setValue(d.value(QStringLiteral("ANALYSISGROUP")));
        QString taxCode;
        items::GetTaxCodeFromMatrix(common::EntryText(qryMasterEntry_, QStringLiteral("CUSTOMER")), code, 1,
                                    items::CustomerParty, QString(), QString(), taxCode);
        Row.fieldByName(QStringLiteral("TAXCODE")).setValue(taxCode);
    }
}

db::SqlDataSet *TfrmInvoiceSchedule::actionDataSet() const
{
    if (!qryInvoicesSchedule_ || pcMaster->currentWidget() != tsEntry)
        return TRecordScreen::actionDataSet();
    return qryInvoicesSchedule_;
}

void TfrmInvoiceSchedule::updateActions()
{
    TRecordScreen::updateActions();
    if (!MasterActions || !qryInvoicesSchedule_)
        return;
    UpdateInvoiceButtons();
}

void TfrmInvoiceSchedule::formShow()
{
    m_approvals = core::GetSQLFieldAsBoolean(QStringLiteral("JOBRULES"), QStringLiteral("PENDINGINVOICEAPPROVALS"));
    UpdateInvoiceButtons();
}

void TfrmInvoiceSchedule::UpdateInvoiceButtons()
{
    if (!qryInvoicesSchedule_ || !btnCreateInvoice || !acAdd)
        return;
    const QString order = orderNumber();
    m_style = common::EntryText(qryMasterEntry_, QStringLiteral("INVOICESTYLE"));
    JobInvoiceRowState row;
    row.HasRows = qryInvoicesSchedule_->isActive() && !qryInvoicesSchedule_->isEmpty();
    row.Inserting = qryInvoicesSchedule_->state() == db::DataSetState::Insert;
    if (row.HasRows) {
        row.InvoiceNumber = scheduleCell(*qryInvoicesSchedule_, "INVOICENUMBER");
        if (!row.InvoiceNumber.isEmpty())
            row.InvoicePrinted = core::GetFieldValueByKey(QStringLiteral("SALESINVOICEHEADER"),
                                                          QStringLiteral("PRINTSTATUS"), row.InvoiceNumber,
                                                          QStringLiteral("INVOICENUMBER"));
    }
    if (m_style == kFromActualEntries && !order.isEmpty())
        row.HasUninvoicedActuals = documents::JobHasUninvoicedActuals(order);
    const JobInvoiceScreenState s = InvoiceScreenState(order, m_style, m_approvals, row);
    if (auto *frame = qobject_cast<QGroupBox *>(detailRowsFrame(0)))
        frame->setTitle(s.GroupCaption);
    for (const char *f : {"SEQUENCENO", "PLANNEDDATE", "PLANNEDPERCENTAGE", "PLANNEDNETTVALUE", "ACTUALPERCENTAGE",
                          "COSTSTYLE", "ACCOUNTINGSTYLE", "LINECODE", "BILLINGCUSTOMER"})
        if (TGridColumn *c = DBScheduleView->columnByFieldName(QLatin1String(f)))
            c->setVisible(s.ScheduleColumns);
    if (TGridColumn *c = DBScheduleView->columnByFieldName(QStringLiteral("LINEAPPROVED")))
        c->setVisible(s.ApprovedColumn);
    for (const char *f : {"RETENTIONPERCENT1", "RETENTIONPLANNEDDATE1", "RETENTIONPERCENT2", "RETENTIONPLANNEDDATE2"})
        if (TGridColumn *c = DBScheduleView->columnByFieldName(QLatin1String(f)))
            c->readOnly = !s.RetentionEditable;
    const bool onRows = pcMaster->currentWidget() == tsEntry;
    const bool editing = qryInvoicesSchedule_->isEditing();
    if (!order.isEmpty()) {
        const db::Money total = jobTotal();
        const db::Money toBe = m_style == kFromActualEntries ? documents::GetJobToBeInvoicedValue(order)
                                                              : documents::GetJobScheduleRemainingValue(order, total);
        lblTotalJobValue->setText(QStringLiteral("Total Job Value: ") + total.rounded(2).toString());
        lblToBeInvoiced->setText(s.ToBeInvoicedCaption + QStringLiteral(": ") + toBe.rounded(2).toString());
    }
    acCreateJobInvoice->setEnabled(onRows && s.CreateEnabled && !editing);
    btnGenerateCredit->setText(s.CreditCaption);
    btnGenerateCredit->setEnabled(onRows && s.CreditEnabled && !editing);
    btnDisplayInvoice->setEnabled(onRows && s.DisplayInvoiceEnabled);
    for (TAction *a : std::as_const(printActions))
        a->setEnabled(onRows && s.PrintEnabled);
    if (onRows) {
        acAdd->setVisible(s.AddVisible);
        acAdd->setEnabled(s.AddEnabled && !editing);
        acDelete->setVisible(s.DeleteVisible);
        acDelete->setEnabled(s.DeleteEnabled && !editing);
        acSave->setEnabled(editing);
        acCancel->setEnabled(editing);
    } else {
        acAdd->setVisible(true);
        acDelete->setVisible(true);
    }
}

void TfrmInvoiceSchedule::acAddExecute()
{
    core::RunHandler([this] {
        if (pcMaster->currentWidget() != tsEntry)
            return TRecordScreen::acAddExecute();
        const QString order = orderNumber();
        if (order.isEmpty())
            return;
        if (jobTotal().isZero()
            && core::ShowMessageDialog(
                   QStringLiteral("The Invoice Value is Zero – Are you sure you wish to create an Invoice"),
                   core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo)
                   != ui::mrYes)
            return;
        if (documents::IsJobInvoiceStyleDifferent(order, m_style)) {
            core::ShowInformationMessage(kStyleChanged);
            return;
        }
        if (qryInvoicesSchedule_->isEditing()) {
            common::PostDataSetWithRetry(*qryInvoicesSchedule_);
            if (qryInvoicesSchedule_->isEditing())
                return;
        }
        const db::Money total = jobTotal();
        const db::Money toBe = documents::GetJobScheduleRemainingValue(order, total);
        const int sequence = documents::GetNextInvoiceScheduleSequence(order);
        common::AppendDataSetRecord(*qryInvoicesSchedule_);
        db::DataSet &r = *qryInvoicesSchedule_;
        r.fieldByName(kScheduleOrder).setValue(order);
        r.fieldByName(QStringLiteral("SEQUENCENO")).setValue(sequence);
        r.fieldByName(QStringLiteral("LINENUMBER")).setValue(sequence);
        r.fieldByName(QStringLiteral("CODETYPE")).setValue(QStringLiteral("Descriptor Code"));
        r.fieldByName(QStringLiteral("PLANNEDDATE")).setValue(QDate::currentDate());
        r.fieldByName(QStringLiteral("INVOICEQTY")).setValue(1);
        r.fieldByName(QStringLiteral("ACCOUNTINGSTYLE")).setValue(QStringLiteral("Income Recognised"));
        r.fieldByName(QStringLiteral("PLANNEDNETTVALUE")).setValue(QVariant::fromValue(toBe));
        if (qryMasterEntry_->fieldByName(QStringLiteral("RETENTIONAPPLIES")).asBool()) {
            r.fieldByName(QStringLiteral("RETENTIONPERCENT1"))
                .setValue(qryMasterEntry_->fieldByName(QStringLiteral("RETENTIONPERCENT")).value());
            r.fieldByName(QStringLiteral("RETENTIONPLANNEDDATE1"))
                .setValue(qryMasterEntry_->fieldByName(QStringLiteral("RETENTIONPLANDATE")).value());
        }
        UpdateInvoiceButtons();
    });
}

void TfrmInvoiceSchedule::acSaveExecute()
{
    core::RunHandler([this] {
        db::SqlDataSet *ds = actionDataSet();
        if (ds->isEditing())
            common::PostDataSetWithRetry(*ds);
    });
}

void TfrmInvoiceSchedule::acDeleteExecute()
{
    core::RunHandler([this] {
        if (pcMaster->currentWidget() != tsEntry)
            return TRecordScreen::acDeleteExecute();
        if (!qryInvoicesSchedule_->isActive() || qryInvoicesSchedule_->isEmpty()
            || !scheduleCell(*qryInvoicesSchedule_, "INVOICENUMBER").isEmpty())
            return;
        common::DeleteRecordWithConfirm(*qryInvoicesSchedule_);
        common::RefreshDataSet(*qryMasterEntry_, false, true, false);
        UpdateInvoiceButtons();
    });
}

void TfrmInvoiceSchedule::reopenOn(qint64 Id)
{
    common::RefreshDataSet(*qryInvoicesSchedule_, false, false, false);
    qryInvoicesSchedule_->locate(QStringLiteral("SYSUNIQUEID"), Id);
    common::RefreshDataSet(*qryMasterEntry_, false, true, false);
    UpdateInvoiceButtons();
}

void TfrmInvoiceSchedule::acCreateJobInvoiceExecute()
{
    const QString order = orderNumber();
    if (order.isEmpty())
        return;
    const bool actuals = m_style == kFromActualEntries;
    if (!actuals && (!qryInvoicesSchedule_->isActive() || qryInvoicesSchedule_->isEmpty()))
        return;
    // The row as the user left it is the row invoiced: saved first, and a
    // refused save invoices nothing.
    if (qryInvoicesSchedule_->isEditing()) {
        common::PostDataSetWithRetry(*qryInvoicesSchedule_);
        if (qryInvoicesSchedule_->isEditing())
            return;
    }
    const qint64 id = actuals ? 0 : rowId();
    if (!actuals && documents::IsScheduleLineInvoiced(id)) {
        core::ShowInformationMessage(QStringLiteral("An Invoice has already been generated"));
        return;
    }
    if (actuals && !documents::JobHasUninvoicedActuals(order)) {
        core::ShowInformationMessage(QStringLiteral("Job [") + order + QStringLiteral("] has no more to Invoice"));
        return;
    }
    if (documents::IsJobInvoiceStyleDifferent(order, m_style)) {
        core::ShowInformationMessage(kStyleChanged);
        return;
    }
    documents::BlockJobRecalculation(order);
    core::dataTrigger().WorkingScreenCaption = windowTitle();
    bool shown = false;
    const auto finish = [&] {
        if (shown)
            core::HideProgress();
        core::dataTrigger().WorkingScreenCaption.clear();
        documents::RecalculateJobActuals(order);
        documents::RecalculateJobActualsValue(order);
        documents::RecalculateJobValues(order);
        documents::RefreshJobTaskStatistics(order, 1, QString());
        documents::UnblockJobRecalculation(order);
    };
    try {
        if (common::EntryText(qryMaster_, QStringLiteral("ORDERSTATUS")) == QLatin1String("Quote")) {
            core::ShowInformationMessage(
                QStringLiteral("Sorry you must first convert this Quote to a Job to create an Invoice"));
        } else {
            core::ShowWaitMessage(QStringLiteral("Creating Invoice"));
            shown = true;
            if (qryMasterEntry_->isEditing())
                common::PostDataSetWithRetry(*qryMasterEntry_);
            if (!actuals && m_approvals
                && !qryInvoicesSchedule_->fieldByName(QStringLiteral("LINEAPPROVED")).asBool()) {
                core::HideProgress();
                shown = false;
                core::ShowInformationMessage(QStringLiteral("The Scheduled Invoice needs to be approved"));
            } else {
                core::HideProgress();
                shown = false;
                WriteJobInvoice(order, actuals ? JobInvoiceKind::Actuals : JobInvoiceKind::Schedule, id);
            }
        }
    } catch (...) {
        finish();
        reopenOn(id);
        throw;
    }
    finish();
    reopenOn(id);
}

void TfrmInvoiceSchedule::btnGenerateCreditClick()
{
    if (!qryInvoicesSchedule_->isActive() || qryInvoicesSchedule_->isEmpty())
        return;
    const qint64 id = rowId();
    CreditOrDeleteJobInvoice(btnGenerateCredit->text(), orderNumber(), id,
                             scheduleCell(*qryInvoicesSchedule_, "INVOICENUMBER"));
    reopenOn(id);
}

void TfrmInvoiceSchedule::acPrintExecute(int Tag)
{
    if (qryInvoicesSchedule_->isEditing())
        common::PostDataSetWithRetry(*qryInvoicesSchedule_);
    if (!qryInvoicesSchedule_->isActive() || qryInvoicesSchedule_->isEmpty())
        return;
    const QString invoice = scheduleCell(*qryInvoicesSchedule_, "INVOICENUMBER");
    if (invoice.isEmpty())
        return;
    QString customer = scheduleCell(*qryInvoicesSchedule_, "BILLINGCUSTOMER");
    if (customer.isEmpty())
        customer = common::EntryText(qryMasterEntry_, QStringLiteral("BILLINGCUSTOMER"));
    const qint64 id = rowId();
    PrintJobInvoice(invoice, customer, Tag);
    reopenOn(id);
}

void TfrmInvoiceSchedule::btnDisplayInvoiceClick()
{
    DisplayJobInvoice(scheduleCell(*qryInvoicesSchedule_, "INVOICENUMBER"));
}

void TfrmInvoiceSchedule::openOn(const QString &OrderNumber)
{
    if (!OrderNumber.trimmed().isEmpty())
        setStartRequest(OrderNumber, false);
}

void ShowJobInvoices(const QString &OrderNumber)
{
    if (frmInvoiceSchedule && common::BringFormToFront(frmInvoiceSchedule.data())) {
        if (!OrderNumber.trimmed().isEmpty())
            frmInvoiceSchedule->locateCode(OrderNumber);
        return;
    }
    common::OpenScreen(frmInvoiceSchedule, {}, [&](TfrmInvoiceSchedule &f) { f.openOn(OrderNumber); });
}

void RegisterInvoiceScheduleScreens()
{
    core::RegisterOpenRoutine(QStringLiteral("ShowJobInvoices"), [](const QVariantList &args) {
        ShowJobInvoices(args.value(0).toString());
        return QVariant();
    });
}

} // namespace jobs

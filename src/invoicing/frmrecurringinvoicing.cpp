#include "invoicing/frmrecurringinvoicing.h"

#include "common/recordscreen.h"
#include "common/rowreads.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/runstate.h"
#include "core/screenregistry.h"
#include "documents/numbering.h"
#include "invoicing/contractrules.h"
#include "invoicing/frmnewreccuringinvoice.h"
#include "items/pricing/taxcodes.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/formspec.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace invoicing {

namespace {

using namespace ui;

QPointer<TfrmRecurringInvoicing> frmRecurringInvoicing;

const QString kAssetTracking = QStringLiteral("AssetTracking");
enum { LineRows = 0, ScheduleRows = 1 };

FieldSpec readOnly(FieldSpec f)
{
    f.readOnly = true;
    return f;
}

const FormSpec kContractDetail{QList<PageSpec>{
    {.name = "pnlHeader", .groups = {
        {.name = "grpContract", .columns = 3, .fields = {
            readOnlyField("edtContractNo", "CONTRACTNO", "Contract No"),
            comboField("cbxContractStatus", "CONTRACTSTATUS", "Status", "OPEN_CLOSED_ONHOLD"),
            {.name = "edtCreationDate", .field = "CONTRACTCREATIONDATE", .kind = FieldKind::Date, .caption = "Creation Date"},
            {.name = "edtDescription", .field = "CONTRACTDESCRIPTION", .caption = "Description", .maxLength = 50, .span = 2},
            lookupField("edtContractCategory", "CONTRACTCATEGORY", "Category", 1084),
            readOnly(comboField("cbxContractType", "CONTRACTTYPE", "Contract Type", "CONTRACT_TYPE")),
            readOnly(comboField("cbxContractStyle", "CONTRACTSTYLE", "Contract Style", "CONTRACT_STYLE")),
            lookupField("edtTaxCode", "TAXCODE", "Tax Code", 1022),
            readOnlyField("edtRecurringCustomer", "RECURRINGCUSTOMER", "Customer"),
            readOnlyField("edtCustomer", "CUSTOMER", "Billing Customer"),
            readOnly(lookupField("edtSiteName", "SITENAME", "Site", 1018)),
            readOnly(lookupField("edtCurrencyCode", "CURRENCYCODE", "Currency", 1137)),
            readOnlyField("edtExchangeRate", "EXCHANGERATE", "Exchange Rate"),
            editField("edtInvoiceReference", "INVOICEREFERENCE", "Invoice Reference", 50),
            {.name = "edtStartDate", .field = "CONTRACTSTARTDATE", .kind = FieldKind::Date, .caption = "Contract Start Date"},
            labelled({.name = "edtFinishDate", .field = "CONTRACTFINISHDATE", .kind = FieldKind::Date,
                      .caption = "Contract Finish Date"}, "lblFinishDate"),
            editField("edtPerInvoiceValue", "PERINVOICEVALUE", "Per Invoice Value"),
            fieldOf(FieldKind::Spin, "spnFrequency", "INVOICEFREQUENCY", "Planned Invoice Frequency"),
            comboField("cbxFrequencyTerm", "FREQUENCYTERM", "Every", "DAYS_MONTHS"),
            labelled(lookupField("edtAssetName", "ASSETNAME", "Company Asset Name", 1053), "lblAssetName"),
            labelled(editField("edtAssetLocation", "ASSETCURRENTLOCATION", "Asset currently at", 100), "lblAssetLocation"),
            fieldOf(FieldKind::Button, "btnAssetTracking", QString(), "Asset Tracking")}},
        {.name = "grpAmounts", .columns = 5, .fields = {
            readOnlyField("edtNettAmount", "CONTRACTNETTAMOUNT", "Nett Contract"),
            readOnlyField("edtTaxAmount", "CONTRACTTAXAMOUNT", "Tax Amount"),
            readOnlyField("edtTotalAmount", "CONTRACTTOTALAMOUNT", "Total Contract"),
            readOnlyField("edtInvoicedAmount", "CONTRACTINVOICEDAMOUNT", "Invoiced Amount"),
            labelled(readOnlyField("edtRemainingAmount", "CONTRACTREMAININGGAMOUNT", "Remaining Amount"),
                     "lblRemainingAmount")}}}},
    {.name = "tsHeaderInfo", .caption = "Invoice Header Information", .tabs = "pcDetail", .groups = {{.columns = 2, .fields = {
        fieldOf(FieldKind::Memo, "memHeaderNotes", "INVOICEHEADERNOTES", "Invoice Header Notes"),
        fieldOf(FieldKind::Memo, "memContractComments", "CONTRACTCOMMENTS", "Contract Information")}}}},
    {.name = "tsLineInfo", .caption = "Invoice Line Information", .tabs = "pcDetail", .groups = {}},
    {.name = "tsFinancial", .caption = "Financial", .tabs = "pcDetail", .groups = {{.columns = 1, .fields = {
        lookupField("edtFinancialCategory", "FINANCIALCATEGORY", "Financial Category", 1203)}}}}}};

QVariantMap descriptorOf(const QString &Code)
{
    const QVector<QVariantMap> rows = common::ReadRows(
        *core::companyReadTransaction(),
        QStringLiteral("select DESCRIPTORDESCRIPTION, DESCRIPTORUNIT, ANALYSISGROUP from DESCRIPTORMASTER "
                       "where DESCRIPTORCODE = :C"),
        {{QStringLiteral("C"), Code}});
    return rows.isEmpty() ? QVariantMap() : rows.first();
}

// The signed-in user may move documents between sites.
bool siteChangeAllowed()
{
    const QVariant v = db::selectValue(core::companyDatabase(),
                                       QStringLiteral("select ALLOWSITECHANGE from USERMASTER where USERNAME = :U"),
                                       {{QStringLiteral("U"), core::run().CurrentUserName}},
                                       core::companyReadTransaction());
    return !db::isNullValue(v) && v.toInt() == 1;
}

bool entryInvoiced(db::DataSet &Entry)
{
    return !db::variantText(Entry.fieldByName(QStringLiteral("INVOICENUMBER")).value()).trimmed().isEmpty();
}

} // namespace

documents::DocumentScreenSpec TfrmRecurringInvoicing::contractSpec()
{
    documents::DocumentScreenSpec d;
    d.document.record.headerTable = QStringLiteral("RECURRINGINVOICES");
    d.currencyField = QStringLiteral("CURRENCYCODE");
    common::RecordScreenSpec &s = d.record;
    s.formName = QStringLiteral("frmRecurringInvoicing");
    s.caption = QStringLiteral("Recurring Invoices");
    ui::ColumnDecl number{"CONTRACTNO", "Contract No", 90};
    number.footer = ui::SummaryKind::Count;
    s.list = common::MasterList(
        QStringLiteral("RECURRINGINVOICES"),
        QStringLiteral("select CONTRACTNO, CONTRACTSTATUS, CONTRACTDESCRIPTION, CONTRACTTYPE, CONTRACTSTYLE, "
                       "CONTRACTCATEGORY, CUSTOMER, CONTRACTTOTALAMOUNT, CONTRACTINVOICEDAMOUNT, SYSUNIQUEID "
                       "from RECURRINGINVOICES order by SYSDATECREATED"),
        {number, {"CONTRACTSTATUS", "Status", 80}, {"CONTRACTDESCRIPTION", "Description", 220},
         {"CONTRACTTYPE", "Contract Type", 100}, {"CONTRACTSTYLE", "Contract Style", 160},
         {"CONTRACTCATEGORY", "Category", 100}, {"CUSTOMER", "Customer", 160},
         {"CONTRACTTOTALAMOUNT", "Contract Value", 110}, {"CONTRACTINVOICEDAMOUNT", "Invoiced Value", 110}});
    common::ExcludeStatusUnlessAsked(s.list, QStringLiteral("Include Closed Status"),
                                     QStringLiteral("coalesce(CONTRACTSTATUS, '') <> 'Closed'"));
    s.detail = kContractDetail;
    s.codeField = QStringLiteral("CONTRACTNO");
    s.storeName = QStringLiteral("RecurringInvoices");
    s.reportsAction = QStringLiteral("acBTNRecurringInvoicesReports");
    s.reportsMenu = QStringLiteral("pumnuRecurringInvoicesReports");
    s.links = {{.action = "acCustomers"}};
    s.detailRows = {
        {.dataSet = "qryContractLines_", .table = "RECURRINGINVOICELINES", .linkFields = {"CONTRACTNO"},
         .orderBy = "LINENUMBER",
         .columns = {{"LINENUMBER", "Line No", 60, 0, true, ui::SummaryKind::None, {}, true},
                     {"LINECODE", "Descriptor Code", 130, 1047},
                     {"LINEDESCRIPTION", "Description", 260},
                     {"LINEUNIT", "Unit", 60},
                     {"INVOICEQTY", "Qty", 70},
                     {"INVOICEUNITPRICE", "Unit Price", 90},
                     {"ANALYSISCODE", "Analysis Group", 110, 1027},
                     {"READINGNAME", "Reading Name", 120, 3027},
                     {"LINEINVOICENOTES", "Line Instructions", 200}},
         .frame = "gbContractLines", .caption = "Invoice Lines", .grid = "cxGridLines", .view = "DBViewLines",
         .placedByScreen = true},
        {.dataSet = "qrySchedule_", .table = "RECURRINGINVSCHEDULE", .linkFields = {"CONTRACTNO"},
         .orderBy = "PLANNEDDATE, SYSUNIQUEID",
         .columns = {{"PLANNEDDATE", "Planned Date", 100},
                     {"INVOICEVALUE", "Invoice Value", 100},
                     {"READINGNAME", "Reading Name", 120, 0, true, ui::SummaryKind::None, {}, true},
                     {"ACTUALQTY", "Reading Value", 100, 0, true, ui::SummaryKind::None, {}, true},
                     {"ACTUALDATE", "Actual Date", 100, 0, true, ui::SummaryKind::None, {}, true},
                     {"ACTUALINVOICEVALUE", "Actual Value", 100, 0, true, ui::SummaryKind::None, {}, true},
                     {"INVOICENUMBER", "Invoice No", 100, 0, true, ui::SummaryKind::None, {}, true}},
         .frame = "gbSchedule", .caption = "Scheduled Invoices", .grid = "cxGridSchedule", .view = "DBViewSchedule",
         .placedByScreen = true}};
    return d;
}

TfrmRecurringInvoicing::TfrmRecurringInvoicing(QWidget *parent) : TDocumentScreen(contractSpec(), parent)
{
    resize(1200, 700);
    pcDetail = component<QTabWidget>(QStringLiteral("pcDetail"));
    tsHeaderInfo = component<QWidget>(QStringLiteral("tsHeaderInfo"));
    tsLineInfo = component<QWidget>(QStringLiteral("tsLineInfo"));
    tsFinancial = component<QWidget>(QStringLiteral("tsFinancial"));
    qryContractLines_ = detailRows(LineRows);
    qrySchedule_ = detailRows(ScheduleRows);
    DBViewLines = detailRowsView(LineRows);
    DBViewSchedule = detailRowsView(ScheduleRows);
    if (tsLineInfo) {
        QLayout *layout = tsLineInfo->layout() ? tsLineInfo->layout() : new QVBoxLayout(tsLineInfo);
        layout->addWidget(detailRowsFrame(LineRows));
    }
    buildSchedulePage();
    buildReadings();
    buildLineRules();
    if (pcDetail)
        connect(pcDetail, &QTabWidget::currentChanged, this, [this] { updateActions(); });
    if (chbxListStatus)
        chbxListStatus->setChecked(true);
    if (auto *b = component<QPushButton>(QStringLiteral("btnAssetTracking")))
        connect(b, &QPushButton::clicked, this, [this] {
            core::RunHandler([this] {
                if (!postHeader())
                    return;
                core::CallOpenRoutine(QStringLiteral("ShowCustomerAssetTracking"), {entry("ASSETNAME")});
                markSubScreenOpened(kAssetTracking);
                refreshOnActivation();
            });
        });
}

QString TfrmRecurringInvoicing::entry(const char *Field) const
{
    return common::EntryText(qryMasterEntry_, QLatin1String(Field)).trimmed();
}

int TfrmRecurringInvoicing::contractNo() const
{
    return entry("CONTRACTNO").toInt();
}

void TfrmRecurringInvoicing::buildSchedulePage()
{
    tsSchedule = new QWidget(pcMaster);
    tsSchedule->setObjectName(QStringLiteral("tsSchedule"));
    auto *column = new QVBoxLayout(tsSchedule);
    gbSchedule = qobject_cast<QGroupBox *>(detailRowsFrame(ScheduleRows));
    column->addWidget(gbSchedule, 2);
    grpReadings = new QGroupBox(QStringLiteral("Readings"), tsSchedule);
    grpReadings->setObjectName(QStringLiteral("grpReadings"));
    column->addWidget(grpReadings, 1);
    pcMaster->addTab(tsSchedule, QStringLiteral("Scheduled Invoices"));
    // The grid neither adds nor deletes rows by itself; an invoiced entry
    // keeps what it was invoiced for.
    qrySchedule_->beforeEdit = [](db::DataSet &Entry) {
        if (entryInvoiced(Entry))
            throw db::Abort();
    };
    qrySchedule_->beforeInsert = [](db::DataSet &) { throw db::Abort(); };
    qrySchedule_->afterPost = [this](db::DataSet &) { rereadContract(); };
    qrySchedule_->afterDelete = [this](db::DataSet &) { rereadContract(); };
}

void TfrmRecurringInvoicing::buildReadings()
{
    qryReadings_ = new db::SqlDataSet(&core::companyDatabase(), this);
    qryReadings_->setObjectName(QStringLiteral("qryReadings_"));
    qryReadings_->setSelectSql(QStringLiteral("select * from RECURRINGINVREADINGS where HEADERSYSUNIQUEID = :SYSUNIQUEID "
                                              "order by READINGDATE, SYSUNIQUEID"));
    qryReadings_->setKeyFields({QStringLiteral("SYSUNIQUEID")});
    qryReadings_->setTransaction(core::companyReadTransaction());
    qryReadings_->setMasterSource(qrySchedule_);
    auto *layout = new QVBoxLayout(grpReadings);
    auto *grid = new ui::TGrid(QStringLiteral("cxGridReadings"), grpReadings);
    DBViewReadings = grid->addTableView(QStringLiteral("DBViewReadings"));
    DBViewReadings->setDataSet(qryReadings_);
    for (const auto &c : {std::pair{"READINGNAME", "Reading Name"}, std::pair{"READINGTYPE", "Reading Type"},
                          std::pair{"READINGDATE", "Date"}, std::pair{"READINGVALUE", "Reading Value"}})
        DBViewReadings->addColumn(QLatin1String(c.first), QLatin1String(c.second), 120)->readOnly = true;
    layout->addWidget(grid);
    connect(qrySchedule_, &db::DataSet::opened, qryReadings_, [this] {
        if (!qryReadings_->isActive())
            core::RunHandler([this] { qryReadings_->open(); });
    });
}

void TfrmRecurringInvoicing::buildLineRules()
{
    const auto linkRow = qryContractLines_->onNewRecord;
    qryContractLines_->onNewRecord = [this, linkRow](db::DataSet &Row) {
        if (linkRow)
            linkRow(Row);
        Row.fieldByName(QStringLiteral("LINENUMBER"))
            .setValue(documents::GetNextRecurringInvoiceLineNumber(contractNo()));
        Row.fieldByName(QStringLiteral("CODETYPE")).setValue(QStringLiteral("Descriptor Code"));
    };
    qryContractLines_->beforePost = [this](db::DataSet &Row) {
        if (entry("CONTRACTSTYLE") == kStyleUsageBilling
            && db::variantText(Row.fieldByName(QStringLiteral("READINGNAME")).value()).trimmed().isEmpty())
            throw core::RecordRefused(kSelectReadingName);
    };
    connect(qryContractLines_, &db::DataSet::fieldChanged, this, [this](const QString &Field) {
        if (Field == QLatin1String("LINECODE") && !m_inLineCode)
            core::RunHandler([this] { lineCodeChanged(); });
    });
}

void TfrmRecurringInvoicing::lineCodeChanged()
{
    m_inLineCode = true;
    struct Lower {
        bool &f;
        ~Lower() { f = false; }
    } lower{m_inLineCode};
    db::DataSet &l = *qryContractLines_;
    const QString code = db::variantText(l.fieldByName(QStringLiteral("LINECODE")).value()).trimmed();
    const QVariantMap d = descriptorOf(code);
    l.fieldByName(QStringLiteral("LINEUNIT")).setValue(d.value(QStringLiteral("DESCRIPTORUNIT")));
    l.fieldByName(QStringLiteral("LINEDESCRIPTION")).setValue(d.value(QStringLiteral("DESCRIPTORDESCRIPTION")));
    l.fieldByName(QStringLiteral("ANALYSISCODE")).setValue(d.value(QStringLiteral("ANALYSISGROUP")));
    QString taxCode;
    items::GetTaxCodeFromMatrix(entry("CUSTOMER"), code, items::GetCodeTypeKind(QStringLiteral("Descriptor Code")), 1,
                                QString(), QString(), taxCode);
    l.fieldByName(QStringLiteral("TAXCODE")).setValue(taxCode.isEmpty() ? QVariant() : QVariant(taxCode));
}

void TfrmRecurringInvoicing::fieldChanged(db::Field &field)
{
    TDocumentScreen::fieldChanged(field);
    // The first line kept on the contract row follows its code.
    if (field.name() == QLatin1String("LINECODE")) {
        const QVariantMap d = descriptorOf(field.asString().trimmed());
        qryMasterEntry_->fieldByName(QStringLiteral("LINEDESCRIPTION")).setValue(d.value(QStringLiteral("DESCRIPTORDESCRIPTION")));
        qryMasterEntry_->fieldByName(QStringLiteral("LINEUNIT")).setValue(d.value(QStringLiteral("DESCRIPTORUNIT")));
    }
}

bool TfrmRecurringInvoicing::onSchedule() const
{
    return pcMaster->currentWidget() == tsSchedule;
}

bool TfrmRecurringInvoicing::onLines() const
{
    return pcMaster->currentWidget() == tsEntry && pcDetail && pcDetail->currentWidget() == tsLineInfo;
}

void TfrmRecurringInvoicing::acAddExecute()
{
    if (onSchedule()) {
        if (contractNo() == 0)
            return;
        if (qrySchedule_->isEditing())
            qrySchedule_->post();
        AddScheduleEntry(contractNo());
        rereadContract();
        qrySchedule_->last();
        return;
    }
    if (onLines()) {
        if (contractNo() == 0)
            return;
        qryContractLines_->append();
        return;
    }
    if (!ShowNewRecurringInvoice())
        return;
    // The new contract is the last one made: the list read again and on it.
    const QVariant last = db::selectValue(core::companyDatabase(),
                                          QStringLiteral("select first 1 CONTRACTNO from RECURRINGINVOICES "
                                                         "order by SYSDATECREATED desc, SYSUNIQUEID desc"),
                                          {}, core::companyReadTransaction());
    searchList();
    if (!db::isNullValue(last))
        locateContract(last.toInt());
}

void TfrmRecurringInvoicing::acSaveExecute()
{
    if (onSchedule()) {
        if (qrySchedule_->isEditing())
            qrySchedule_->post();
        return;
    }
    if (onLines()) {
        if (qryContractLines_->isEditing())
            qryContractLines_->post();
        return;
    }
    TDocumentScreen::acSaveExecute();
}

void TfrmRecurringInvoicing::acCancelExecute()
{
    if (onSchedule()) {
        if (qrySchedule_->isEditing())
            qrySchedule_->cancel();
        return;
    }
    if (onLines()) {
        if (qryContractLines_->isEditing())
            qryContractLines_->cancel();
        return;
    }
    TDocumentScreen::acCancelExecute();
}

void TfrmRecurringInvoicing::acDeleteExecute()
{
    if (onSchedule()) {
        if (qrySchedule_->isEmpty())
            return;
        if (entryInvoiced(*qrySchedule_)) {
            core::ShowMessageDialog(kInvoicedEntryKept, core::MsgKind::Information, ui::BtnOK);
            return;
        }
        qrySchedule_->deleteRecord();
        return;
    }
    if (onLines()) {
        if (!qryContractLines_->isEmpty())
            qryContractLines_->deleteRecord();
        rereadContract();
        return;
    }
    TDocumentScreen::acDeleteExecute();
}

void TfrmRecurringInvoicing::updateActions()
{
    TDocumentScreen::updateActions();
    if (!MasterActions)
        return;
    // A usage contract's schedule is the invoice run's: no commands on it.
    const bool usage = entry("CONTRACTSTYLE") == kStyleUsageBilling;
    for (ui::TAction *a : {acAdd, acSave, acCancel, acDelete})
        a->setVisible(!(onSchedule() && usage));
    if (onSchedule()) {
        acSave->setEnabled(qrySchedule_->isEditing());
        acCancel->setEnabled(qrySchedule_->isEditing());
        acDelete->setEnabled(!qrySchedule_->isEmpty() && !qrySchedule_->isEditing());
        acAdd->setEnabled(contractNo() != 0);
    } else if (onLines()) {
        acSave->setEnabled(qryContractLines_->isEditing());
        acCancel->setEnabled(qryContractLines_->isEditing());
        acDelete->setEnabled(!qryContractLines_->isEmpty() && !qryContractLines_->isEditing());
        acAdd->setEnabled(contractNo() != 0 && !qryMasterEntry_->isEditing());
    }
}

bool TfrmRecurringInvoicing::pageChanging(QWidget *From, QWidget *To)
{
    const bool inserting = qryMasterEntry_->state() == db::DataSetState::Insert;
    if (To != tsList && !inserting && (!qryMasterEntry_->isActive() || qryMasterEntry_->isEmpty()))
        return false;
    if (To != tsEntry && qryMasterEntry_->isEditing() && !saveEntry())
        return false;
    if (From == tsEntry && qryContractLines_->isEditing()) {
        qryContractLines_->post();
        if (qryContractLines_->isEditing())
            return false;
    }
    if (To != tsSchedule && qrySchedule_->isEditing()) {
        qrySchedule_->post();
        if (qrySchedule_->isEditing())
            return false;
    }
    return true;
}

void TfrmRecurringInvoicing::pageChangedTo(QWidget *Page)
{
    if (Page == tsSchedule)
        scheduleCaption();
    updateActions();
}

void TfrmRecurringInvoicing::recordShown()
{
    TDocumentScreen::recordShown();
    applyContractState();
    scheduleCaption();
}

void TfrmRecurringInvoicing::scheduleCaption()
{
    const int at = pcMaster->indexOf(tsSchedule);
    if (at < 0)
        return;
    const QString caption = QStringLiteral("Contract No: ") + entry("CONTRACTNO") + QStringLiteral(" [")
                            + entry("CONTRACTSTATUS") + QLatin1Char(']');
    pcMaster->setTabText(at, caption);
    if (gbSchedule)
        gbSchedule->setTitle(caption);
}

void TfrmRecurringInvoicing::applyContractState()
{
    const QString type = entry("CONTRACTTYPE");
    const QString style = entry("CONTRACTSTYLE");
    const bool usage = style == kStyleUsageBilling;
    const auto show = [this](const char *Name, bool Shown) {
        if (auto *w = component<QWidget>(QLatin1String(Name)))
            w->setVisible(Shown);
    };
    const auto lock = [this](const char *Name, bool Locked) {
        if (auto *w = component<QWidget>(QLatin1String(Name)))
            w->setEnabled(!Locked);
    };
    const bool fixed = type == kFixedTerm;
    show("lblFinishDate", fixed);
    show("edtFinishDate", fixed);
    lock("spnFrequency", fixed || usage);
    lock("cbxFrequencyTerm", fixed || usage);
    if (style == kStyleAssetService) {
        if (auto *l = component<QLabel>(QStringLiteral("lblAssetName")))
            ui::setCaption(l, QStringLiteral("Customer Asset Name"));
        for (const char *w : {"lblAssetName", "edtAssetName", "lblAssetLocation", "edtAssetLocation", "btnAssetTracking"})
            show(w, true);
    } else if (style != kStyleFinancial) {
        if (auto *l = component<QLabel>(QStringLiteral("lblAssetName")))
            ui::setCaption(l, QStringLiteral("Company Asset Name"));
        for (const char *w : {"lblAssetLocation", "edtAssetLocation", "btnAssetTracking"})
            show(w, false);
    }
    if (auto *asset = component<ui::TButtonEdit>(QStringLiteral("edtAssetName"))) {
        const bool billing = !entry("CUSTOMER").isEmpty();
        asset->setTag(style == kStyleAssetService ? (billing ? 3009 : 1055) : 1053);
        asset->buttonCaptions = style == kStyleAssetService && billing
                                    ? QStringList{QStringLiteral("DS1;qryMasterEntry_;CUSTOMER;"), QString()}
                                    : QStringList{};
    }
    lock("edtStartDate", !usage);
    lock("edtFinishDate", !usage);
    show("lblRemainingAmount", !usage);
    show("edtRemainingAmount", !usage);
    lock("edtSiteName", !siteChangeAllowed());
    if (DBViewLines) {
        if (ui::TGridColumn *c = DBViewLines->columnByFieldName(QStringLiteral("READINGNAME")))
            c->setVisible(usage);
        if (ui::TGridColumn *c = DBViewLines->columnByFieldName(QStringLiteral("INVOICEQTY")))
            c->setVisible(!usage);
    }
    if (DBViewSchedule) {
        for (const char *f : {"READINGNAME", "ACTUALQTY"})
            if (ui::TGridColumn *c = DBViewSchedule->columnByFieldName(QLatin1String(f)))
                c->setVisible(usage);
        for (const char *f : {"PLANNEDDATE", "INVOICEVALUE"})
            if (ui::TGridColumn *c = DBViewSchedule->columnByFieldName(QLatin1String(f)))
                c->readOnly = usage;
    }
    if (grpReadings)
        grpReadings->setVisible(usage);
    updateActions();
}

void TfrmRecurringInvoicing::rereadContract()
{
    rereadHeader();
    if (qrySchedule_->isActive() && !qrySchedule_->isEditing())
        qrySchedule_->reopen();
    if (qryReadings_->isActive())
        qryReadings_->reopen();
    scheduleCaption();
}

void TfrmRecurringInvoicing::subScreenRefreshed(const QString &Flag)
{
    if (Flag == kAssetTracking)
        rereadContract();
}

void TfrmRecurringInvoicing::closeEvent(QCloseEvent *event)
{
    if (qryMasterEntry_->isEditing() || qrySchedule_->isEditing() || qryContractLines_->isEditing()) {
        const bool save = core::ShowMessageDialog(QStringLiteral("Do you wish to save pending changes?"),
                                                  core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo)
                          == ui::mrYes;
        bool kept = false;
        core::RunHandler([&] {
            for (db::SqlDataSet *ds : {qryContractLines_, qrySchedule_})
                if (ds->isEditing())
                    save ? ds->post() : ds->cancel();
            if (qryMasterEntry_->isEditing()) {
                if (save)
                    kept = !saveEntry();
                else
                    qryMasterEntry_->cancel();
            }
        });
        if (kept || qrySchedule_->isEditing() || qryContractLines_->isEditing()) {
            event->ignore();
            return;
        }
    }
    TDocumentScreen::closeEvent(event);
}

void TfrmRecurringInvoicing::locateContract(int ContractNo)
{
    if (hasPendingEdits())
        return;
    if (chbxListStatus && !chbxListStatus->isChecked())
        chbxListStatus->setChecked(true);
    locateCode(QString::number(ContractNo));
}

void ShowRecurringInvoices(int ContractNo)
{
    if (!documents::TDocumentScreen::openScreen(frmRecurringInvoicing))
        return;
    if (ContractNo > 0)
        frmRecurringInvoicing->locateContract(ContractNo);
}

void RegisterRecurringInvoiceScreens()
{
    core::RegisterOpenRoutine(QStringLiteral("ShowRecurringInvoices"), [](const QVariantList &args) {
        ShowRecurringInvoices(args.value(0).toInt());
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowNewRecurringInvoice"),
                              [](const QVariantList &) { return QVariant(ShowNewRecurringInvoice()); });
}

} // namespace invoicing

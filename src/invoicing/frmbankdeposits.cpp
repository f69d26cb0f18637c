/*
 * Gathers customer payments and deposits into a bank batch, marks the batch banked and sends out
 * its deposit slip. bankSpec declares the record, its statuses and its numbering, and the
 * constructor adds the history grid, the selection page and the actions. Entering the selection
 * page refills an in-memory table from the database, ticks feed a running total, and the update
 * writes the ticked rows to BANKDEPOSITTRANS before the list, the entry and its lines are read
 * again. recordShown then works out whether the batch has rows, and updateActions turns that flag
 * and the status into enabled or hidden controls.
 */
#include "invoicing/frmbankdeposits.h"

#include "common/existencetests.h"
#include "common/reportprocessing.h"
#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/outputhost.h"
#include "core/screenregistry.h"
#include "documents/selectionpage.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbgrid.h"

#include <QCloseEvent>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace invoicing {

namespace {

using namespace ui;

// The pointer turns null by itself when the screen is destroyed, so a later open does not reach a
// dead window.
QPointer<TfrmBankDeposits> frmBankDeposits;

const QString kBanked = QStringLiteral("Banked");
const QString kPending = QStringLiteral("Pending");
const QString kBankingNumber = QStringLiteral("BANKINGNUMBER");
const QString kHistorySet = QStringLiteral("qryHistory_");
const QString kSelect = QStringLiteral("SelectLine");
// These are control names from kBankDetail, not column names. A control renamed there has to be
// renamed here too, or the "Banked" status no longer names it.
const QStringList kBatchFields = {"edtBankingDate", "edtBankingReference", "edtPaymentAccount", "memBankingNotes"};

// grpHistory is declared without fields because the constructor looks the group up by name and
// puts a grid into it. The names grpBanking and tsNotes are used again by bankSpec as the editable
// groups.
const FormSpec kBankDetail{QList<PageSpec>{
    {.name = "pnlDetail", .groups = {{.name = "grpBanking", .columns = 4, .fields = {
        readOnlyField("edtBankingNumber", "BANKINGNUMBER", "Banking No"),
        {.name = "edtBankingDate", .field = "BANKINGDATE", .kind = FieldKind::Date, .caption = "Banking Date"},
        readOnlyField("edtBankingStatus", "BANKINGSTATUS", "Status"),
        editField("edtBankingReference", "BANKINGREFERENCE", "Banking Reference", 50),
        lookupField("edtPaymentAccount", "PAYMENTACCOUNT", "Bank Account", 1089),
        readOnlyField("edtAccountDescription", "PAYMENTACCOUNTDESCRIPTION", "Account Description"),
        readOnlyField("edtPrintStatus", "BANKINGPRINTSTATUS", "Bank Deposit Slip"),
        readOnlyField("edtBankingAmount", "BANKINGAMOUNT", "Banking Amount")}}}},
    {.name = "tsNotes", .caption = "Notes", .tabs = "pcNotes", .groups = {{.fields = {
        fieldOf(FieldKind::Memo, "memBankingNotes", "BANKINGNOTES")}}}},
    {.name = "tsHistory", .caption = "History", .tabs = "pcNotes", .groups = {{.name = "grpHistory", .fields = {}}}}}};

// The order is part of the contract: position i here is column i of both selects in
// FillBankDepositSelection. The same names serve as fields of the selection table and as
// parameters of the insert in WriteBankDepositRows, so a column added here must be added in those
// places and in the loop's count of 7.
const char *const kSelectionColumns[] = {"PAYMENTORDEPOSIT", "PAYORDEPNUMBER", "PAYMENTDATE", "PAYMENTAMOUNT",
                                         "PAYMENTMETHOD", "PAYMENTREFERENCE", "CUSTOMER"};

} // namespace

// Apart from the tick column these are the BANKDEPOSITTRANS fields that a batch row is written
// from. The old definitions are dropped first, so the set is built from nothing on each call.
// PAYMENTORDEPOSIT holds the literal 'Payment' or 'Deposit', 7 letters each, which fit its width
// of 10.
void DefineBankDepositSelection(db::MemTable &Table)
{
    using db::FieldType;
    Table.clearFieldDefs();
    Table.addField(kSelect, FieldType::Boolean);
    Table.addField(QStringLiteral("PAYMENTORDEPOSIT"), FieldType::VarChar, 10);
    Table.addField(QStringLiteral("PAYORDEPNUMBER"), FieldType::Integer);
    Table.addField(QStringLiteral("PAYMENTDATE"), FieldType::Date);
    Table.addField(QStringLiteral("PAYMENTAMOUNT"), FieldType::Numeric, 18, 2);
    Table.addField(QStringLiteral("PAYMENTMETHOD"), FieldType::VarChar, 50);
    Table.addField(QStringLiteral("PAYMENTREFERENCE"), FieldType::VarChar, 100);
    Table.addField(QStringLiteral("CUSTOMER"), FieldType::VarChar, 50);
}

// Appends to whatever Table already holds, so the caller empties it first, as fillSelection does.
// The payments query runs before the deposits query, and each sorts by date and then by number, so
// the two kinds are not mixed by date.
void FillBankDepositSelection(db::MemTable &Table, const QString &Account, db::Transaction *Read)
{
    // Both selects return seven columns in the order of kSelectionColumns; the deposit number,
    // date and amount land in the payment fields purely by position. A row already in a batch has
    // a BANKINGNUMBER and drops out at the first condition.
    const QString sqls[] = {
        QStringLiteral("select 'Payment', PAYMENTNUMBER, PAYMENTDATE, PAYMENTAMOUNT, PAYMENTMETHOD, PAYMENTREFERENCE, "
                       "CUSTOMER from CUSTOMERPAYMENTS where BANKINGNUMBER is null and PAYMENTACCOUNT = :ACCOUNT "
                       "and PAYMENTSTYLE = :STYLE and BANKINGMETHOD = :BANKING order by PAYMENTDATE, PAYMENTNUMBER"),
        QStringLiteral("select 'Deposit', DEPOSITNUMBER, DEPOSITDATE, DEPOSITAMOUNT, PAYMENTMETHOD, PAYMENTREFERENCE, "
                       "CUSTOMER from CUSTOMERDEPOSITS where BANKINGNUMBER is null and PAYMENTACCOUNT = :ACCOUNT "
                       "and BANKINGMETHOD = :BANKING order by DEPOSITDATE, DEPOSITNUMBER")};
    for (const QString &sql : sqls) {
        db::Query q(&core::companyDatabase(), sql, Read);
        q.setParam(QStringLiteral("ACCOUNT"), Account);
        // The deposits select has no :STYLE marker, so the parameter is bound just for the query
        // whose text contains it. The account and the banking method are bound for both.
        if (sql.contains(QLatin1String(":STYLE")))
            q.setParam(QStringLiteral("STYLE"), QStringLiteral("Received Payment"));
        q.setParam(QStringLiteral("BANKING"), QStringLiteral("Using Bank Deposit"));
        q.execute();
        while (q.next()) {
            Table.append();
            // The tick starts as an explicit false instead of null, so a fresh row is plainly
            // unticked.
            Table.fieldByName(kSelect).setValue(false);
            for (int i = 0; i < 7; ++i)
                Table.fieldByName(QLatin1String(kSelectionColumns[i])).setValue(q.value(i));
            Table.post();
        }
        q.close();
    }
    // The appends leave the cursor on the last row, so it is put back to the top of the list.
    Table.first();
}

// Reads the rows by their number and inserts one BANKDEPOSITTRANS row for each ticked one. Nothing
// is committed here: the transaction belongs to the caller, so an insert that fails leaves it to
// the caller to undo the earlier ones.
void WriteBankDepositRows(db::Transaction &Transaction, int BankingNumber, db::MemTable &Table)
{
    // One statement serves all the rows. Its eight parameters, the batch number and the seven
    // selection columns, are set again before each execute, so no value is left over from the row
    // before.
    db::Query insert(&core::companyDatabase(),
                     QStringLiteral("insert into BANKDEPOSITTRANS (BANKINGNUMBER, PAYMENTORDEPOSIT, PAYORDEPNUMBER, "
                                    "PAYMENTDATE, PAYMENTAMOUNT, PAYMENTMETHOD, PAYMENTREFERENCE, CUSTOMER) values "
                                    "(:BANKINGNUMBER, :PAYMENTORDEPOSIT, :PAYORDEPNUMBER, :PAYMENTDATE, "
                                    ":PAYMENTAMOUNT, :PAYMENTMETHOD, :PAYMENTREFERENCE, :CUSTOMER)"),
                     &Transaction);
    for (int r = 0; r < Table.recordCount(); ++r) {
        // A null tick counts as unticked and is tested before the value is read as a boolean.
        const QVariant on = Table.valueAt(r, kSelect);
        if (db::isNullValue(on) || !db::variantBool(on))
            continue;
        insert.setParam(kBankingNumber, BankingNumber);
        for (const char *c : kSelectionColumns)
            insert.setParam(QLatin1String(c), Table.valueAt(r, QLatin1String(c)));
        insert.execute();
    }
}

// Runs while the base class is still being constructed, since its result is the base constructor's
// argument. It is static for that reason and may not use members of the screen.
documents::DocumentScreenSpec TfrmBankDeposits::bankSpec()
{
    documents::DocumentScreenSpec d;
    d.document.record.headerTable = QStringLiteral("BANKDEPOSITS");
    // The amount is declared read-only on the header because the database keeps it from the
    // batch's rows. btnUpdateSelectedClick reads the header again to show the new figure.
    d.document.record.headerReadOnlyFields = {QStringLiteral("BANKINGAMOUNT")};
    d.document.record.lineSets = {{.name = kHistorySet, .table = "BANKDEPOSITTRANS", .linkField = "BANKINGNUMBER",
                                   .headerField = "BANKINGNUMBER", .orderBy = "SYSDATECREATED, SYSUNIQUEID"}};
    d.statusField = QStringLiteral("BANKINGSTATUS");
    d.editableGroups = {"grpBanking", "tsNotes"};
    // A pending batch carries no restriction here. A banked one disables the batch fields and is
    // no longer editable, and updateActions closes the selection page for it as well.
    d.statuses = {{.status = kPending}, {.status = kBanked, .disabled = kBatchFields, .editable = false}};
    // A number is drawn while BANKINGNUMBER is still null. A batch that already has one keeps it
    // however often the hook runs, so its rows stay linked to it.
    d.totals = [](db::DataSet &header) {
        if (header.fieldByName(kBankingNumber).isNull()) {
            documents::DocumentNumberingDecl n{.keyField = "BANKINGNUMBER", .generator = "BANKINGNO"};
            header.fieldByName(kBankingNumber)
                .setValue(documents::NextFreeNumber(n, QStringLiteral("BANKDEPOSITS"), QString()).toInt());
        }
    };
    common::RecordScreenSpec &s = d.record;
    s.formName = QStringLiteral("frmBankDeposits");
    s.caption = QStringLiteral("Bank Deposits");
    s.list = common::MasterList(QStringLiteral("BANKDEPOSITS"),
                                QStringLiteral("select BANKINGNUMBER, BANKINGREFERENCE, BANKINGSTATUS, BANKINGDATE, "
                                               "PAYMENTACCOUNT, SYSUNIQUEID from BANKDEPOSITS order by SYSDATECREATED"),
                                {{"BANKINGNUMBER", "Banking No", 90}, {"BANKINGREFERENCE", "Banking Reference", 220},
                                 {"BANKINGSTATUS", "Status", 90}, {"BANKINGDATE", "Banking Date", 100},
                                 {"PAYMENTACCOUNT", "Bank Account", 140}});
    common::ExcludeStatusUnlessAsked(s.list, QStringLiteral("Include Banked Status"), QStringLiteral("BANKINGSTATUS<>'Banked'"));
    s.detail = kBankDetail;
    s.codeField = kBankingNumber;
    s.storeName = QStringLiteral("BankDeposits");
    s.reportsAction = QStringLiteral("acBTNBankDepositsReports");
    s.reportsMenu = QStringLiteral("pumnuBankDepositsReports");
    s.links = {{.action = "acCustomerPayments"}, {.action = "acCustomerDeposits"}};
    s.listAfterCancelledInsert = true;
    // The banking number is deliberately absent from these defaults: it is drawn by the totals
    // hook above, not when the entry is begun.
    s.defaults = [](db::DataSet &entry, const QString &) {
        entry.fieldByName(QStringLiteral("BANKINGSTATUS")).setValue(kPending);
        entry.fieldByName(QStringLiteral("BANKINGPRINTSTATUS")).setValue(QStringLiteral("Not Printed"));
        entry.fieldByName(QStringLiteral("BANKINGDATE")).setValue(QDate::currentDate());
        entry.fieldByName(QStringLiteral("BANKINGAMOUNT")).setValue(QVariant::fromValue(db::Decimal(0)));
    };
    return d;
}

// The order matters. The history dataset is fetched before the grid that shows it, and the
// selection page and the actions come afterwards. updateActions tests selectionPage and
// acUpdateBanked for null because they do not exist until this body has reached them.
TfrmBankDeposits::TfrmBankDeposits(QWidget *parent) : TDocumentScreen(bankSpec(), parent)
{
    resize(1000, 640);
    // The dataset is the document's own line set, found under kHistorySet. The screen keeps just a
    // pointer to it for the grid.
    qryHistory_ = &document().lines(kHistorySet);
    if (auto *group = component<QWidget>(QStringLiteral("grpHistory"))) {
        // The group was declared without fields and may therefore have no layout yet, in which
        // case one is made for the grid.
        QLayout *layout = group->layout() ? group->layout() : new QVBoxLayout(group);
        auto *grid = new ui::TGrid(QStringLiteral("cxGridHistory"), group);
        ui::TGridDBTableView *view = grid->addTableView(QStringLiteral("DBViewHistory"));
        view->setDataSet(qryHistory_);
        const struct {
            const char *field;
            const char *caption;
        } columns[] = {{"PAYMENTORDEPOSIT", "Payment or Deposit"}, {"PAYORDEPNUMBER", "Number"},
                       {"PAYMENTDATE", "Payment Date"},            {"PAYMENTAMOUNT", "Payment Amount"},
                       {"PAYMENTMETHOD", "Payment Method"},        {"PAYMENTREFERENCE", "Payment Reference"},
                       {"CUSTOMER", "Customer"}};
        // History is read-only because rows enter a batch through the selection page, where
        // WriteBankDepositRows writes them.
        for (const auto &c : columns)
            view->addColumn(QLatin1String(c.field), QLatin1String(c.caption), 130)->readOnly = true;
        layout->addWidget(grid);
    }
    buildSelectionPage();

    acUpdateBanked = MasterActions->add(QStringLiteral("acUpdateBanked"), QStringLiteral("Bank Deposits"), kUpdateBanked);
    acUpdateBanked->setHandler([this] { core::RunHandler([this] { acUpdateBankedExecute(); }); });
    actionStrip()->addActionButton(acUpdateBanked, QStringLiteral("btnUpdateBanked"));
    acPrintSlip = MasterActions->add(QStringLiteral("acPrintSlip"), QStringLiteral("Bank Deposits"), QStringLiteral("Print"));
    acPrintSlip->setHandler([this] { core::RunHandler([this] { printSlip(0); }); });
    actionStrip()->addActionButton(acPrintSlip, QStringLiteral("btnPrintSlip"));
    // This action and the two after it pass a fixed device of 1, 3 or 5 to printSlip and are added
    // to MasterActions without a strip button. The strip's own Print button passes 0.
    acPrintSlipDirect = MasterActions->add(QStringLiteral("acPrintSlipDirect"), QStringLiteral("Bank Deposits"),
                                           QStringLiteral("Print Deposit Slip"));
    acPrintSlipDirect->setHandler([this] { core::RunHandler([this] { printSlip(1); }); });
    acEmailSlip = MasterActions->add(QStringLiteral("acEmailSlip"), QStringLiteral("Bank Deposits"),
                                     QStringLiteral("E-mail Deposit Slip"));
    acEmailSlip->setHandler([this] { core::RunHandler([this] { printSlip(3); }); });
    acScreenSlip = MasterActions->add(QStringLiteral("acScreenSlip"), QStringLiteral("Bank Deposits"),
                                      QStringLiteral("Deposit Slip to Screen"));
    acScreenSlip->setHandler([this] { core::RunHandler([this] { printSlip(5); }); });
}

// Defines and opens the table before the page is given it, then builds the figures and buttons
// around the page. The tab is added to pcMaster last, when the labels and buttons that
// updateActions and showSelectedTotal touch already exist.
void TfrmBankDeposits::buildSelectionPage()
{
    tblSelection_ = new db::MemTable(this);
    tblSelection_->setObjectName(QStringLiteral("tblSelection_"));
    DefineBankDepositSelection(*tblSelection_);
    tblSelection_->open();
    documents::SelectionPageDecl decl;
    decl.name = QStringLiteral("tsPaymentsSelection");
    decl.columns = {{"SelectLine", "Select", 50},
                    {"PAYMENTORDEPOSIT", "Payment or Deposit", 130},
                    {"PAYORDEPNUMBER", "Number", 80},
                    {"PAYMENTDATE", "Payment Date", 100},
                    {"PAYMENTAMOUNT", "Payment Amount", 110},
                    {"PAYMENTMETHOD", "Payment Method", 120},
                    {"PAYMENTREFERENCE", "Payment Reference", 160},
                    {"CUSTOMER", "Customer", 160}};
    decl.editable = {kSelect};
    // Gives the amount a row adds to the selected total. With a ticked row of 100.00 and an
    // unticked one of 40.00 the values are 100.00 and 0, so the total reads 100.00.
    decl.counted = [](db::DataSet &row) {
        const QVariant on = row.fieldByName(kSelect).value();
        return !db::isNullValue(on) && db::variantBool(on)
                   ? documents::decimalValue(row.fieldByName(QStringLiteral("PAYMENTAMOUNT")).value())
                   : db::Decimal(0);
    };
    // The batch number is asked for when the update runs, not when the page is built, so the rows
    // go to the batch shown at that moment. They are written in the unit of work's own transaction
    // and stand or fall together.
    decl.update = [this](db::UnitOfWork &unit) { WriteBankDepositRows(*unit.transaction(), batchNumber(), *tblSelection_); };
    selectionPage = new documents::TSelectionPage(decl, tblSelection_, pcMaster);
    auto *figures = new QHBoxLayout;
    figures->addWidget(new QLabel(QStringLiteral("Bank Account"), selectionPage));
    lblSelectionAccount = new QLabel(selectionPage);
    lblSelectionAccount->setObjectName(QStringLiteral("lblSelectionAccount"));
    figures->addWidget(lblSelectionAccount);
    figures->addWidget(new QLabel(QStringLiteral("Selected Total"), selectionPage));
    lblSelectedTotal = new QLabel(selectionPage);
    lblSelectedTotal->setObjectName(QStringLiteral("lblSelectedTotal"));
    lblSelectedTotal->setMinimumWidth(90);
    figures->addWidget(lblSelectedTotal);
    figures->addStretch(1);
    selectionPage->headerArea()->addLayout(figures);
    const auto button = [this](const char *name, const QString &caption, std::function<void()> work) {
        auto *b = new QPushButton(caption, selectionPage);
        b->setObjectName(QLatin1String(name));
        connect(b, &QPushButton::clicked, this, [work] { core::RunHandler(work); });
        selectionPage->buttonArea()->addWidget(b);
        return b;
    };
    btnSelectAll = button("btnSelectAll", QStringLiteral("Select All Payments"), [this] { selectionPage->selectAll(true); });
    btnDeselectAll =
        button("btnDeselectAll", QStringLiteral("De-Select All Payments"), [this] { selectionPage->selectAll(false); });
    btnUpdateSelected =
        button("btnUpdateSelected", QStringLiteral("Update Selected Payments"), [this] { btnUpdateSelectedClick(); });
    selectionPage->buttonArea()->addStretch(1);
    connect(selectionPage, &documents::TSelectionPage::totalChanged, this, [this] { showSelectedTotal(); });
    pcMaster->addTab(selectionPage, QStringLiteral("Payments Selection"));
    // Fills the label once at the start, as no totalChanged signal has arrived yet.
    showSelectedTotal();
}

// Zero stands for "no batch", which covers a closed and an empty entry dataset. fillSelection,
// printSlip and recordShown test for it before they touch the database.
int TfrmBankDeposits::batchNumber() const
{
    return qryMasterEntry_->isActive() && !qryMasterEntry_->isEmpty()
               ? qryMasterEntry_->fieldByName(kBankingNumber).asInt()
               : 0;
}

bool TfrmBankDeposits::banked() const
{
    return status() == kBanked;
}

void TfrmBankDeposits::showSelectedTotal()
{
    lblSelectedTotal->setText(selectionPage->total().toLocaleString(QLocale(), 2));
}

// Builds the page from the account on the entry as it stands now. Ticks from an earlier visit are
// lost, since the table is emptied each time the page is entered.
void TfrmBankDeposits::fillSelection()
{
    const QString account = common::EntryText(qryMasterEntry_, QStringLiteral("PAYMENTACCOUNT")).trimmed();
    lblSelectionAccount->setText(account);
    selectionPage->inOneRepaint([this, &account] {
        tblSelection_->emptyTable();
        selectionPage->resetTotal();
        // Tested after the table and the total have been cleared, so a banked batch shows an empty
        // page with a zero total, not the rows of the batch seen before.
        if (banked() || batchNumber() == 0)
            return;
        FillBankDepositSelection(*tblSelection_, account, core::companyReadTransaction());
    });
    showSelectedTotal();
}

// Stores the ticks, writes the batch rows and then brings list, entry and history up to date with
// what the database made of them. Either early return means that nothing was added to the batch.
bool TfrmBankDeposits::btnUpdateSelectedClick()
{
    // The tick being edited must reach the table first, because WriteBankDepositRows reads stored
    // values and would otherwise miss the current row.
    if (!selectionPage->storeCurrentRow())
        return false;
    if (!selectionPage->updateSelected(documentTransaction()))
        return false;
    // The key is taken before the list is read again, so that the same batch can be found in it
    // afterwards.
    const QVariant key = qryMasterEntry_->fieldByName(QStringLiteral("SYSUNIQUEID")).value();
    if (core::companyReadTransaction()->inTransaction())
        core::companyReadTransaction()->commitRetaining();
    common::RefreshDataSet(*qryMaster_, false, true, false);
    qryMaster_->locate(QStringLiteral("SYSUNIQUEID"), key);
    qryMasterEntry_->refreshRecord();
    readLines();
    pcMaster->setCurrentWidget(tsEntry);
    // Comes after readLines and the page change: it counts the batch's rows anew, and that count
    // is what lets "Update Status to 'Banked'" become enabled.
    recordShown();
    return true;
}

// Does nothing for a batch without rows or one already banked. The status is set on the header and
// stored by the ordinary save, so a refused save returns before the rules of the new status are
// applied to the screen.
void TfrmBankDeposits::acUpdateBankedExecute()
{
    if (!m_hasRows || banked())
        return;
    if (!qryMasterEntry_->isEditing())
        qryMasterEntry_->edit();
    qryMasterEntry_->fieldByName(QStringLiteral("BANKINGSTATUS")).setValue(kBanked);
    if (!saveDocument())
        return;
    applyStatus();
    recordShown();
}

// Picks the batch by page, sends its slip out, marks it printed when the outcome counts as
// delivered, and ends the document transaction. Without a batch number nothing is run.
void TfrmBankDeposits::printSlip(int Device)
{
    int number = 0;
    const bool fromList = pcMaster->currentWidget() == tsList;
    if (fromList) {
        if (qryMaster_->isActive() && !qryMaster_->isEmpty())
            number = qryMaster_->fieldByName(kBankingNumber).asInt();
    } else {
        // The slip is made from stored data, so open edits are saved first; a refused save stops
        // the print.
        if (qryMasterEntry_->isEditing() && !saveDocument())
            return;
        number = batchNumber();
    }
    if (number == 0)
        return;
    core::OutputRunArgs args = core::OutputByName(kDepositSlip, 0);
    args.DeviceIndex = Device;
    // The quotes belong to the value: batch 57 gives "SCREENPARAM;57" with the double quotes
    // around it.
    args.ConditionValues = QStringLiteral("\"SCREENPARAM;%1\"").arg(number);
    const core::OutputRunResult result = core::outputHost().RunOutputByName(args);
    // A slip a printer took or the mail server accepted has gone to the
    // bank; one on the screen, or one that never left, has not.
    if (documents::MarksPrinted(result.Outcome))
        db::execSql(core::companyDatabase(),
                    QStringLiteral("update BANKDEPOSITS set BANKINGPRINTSTATUS = 'Printed' where BANKINGNUMBER = :N"),
                    {{QStringLiteral("N"), number}}, documentTransaction());
    if (documentTransaction()->inTransaction())
        documentTransaction()->commit();
    // The entry is read again so that its print status shows the mark just written. A slip sent
    // from the list page leaves the entry as it is.
    if (!fromList && qryMasterEntry_->isActive() && !qryMasterEntry_->isEmpty())
        qryMasterEntry_->refreshRecord();
}

// The selection is filled on entering its page, so it reflects the account and status the batch
// has by then.
void TfrmBankDeposits::pageChangedTo(QWidget *Page)
{
    if (Page == selectionPage)
        fillSelection();
    updateActions();
}

// The row check is kept in m_hasRows, so updateActions can run on each page change without another
// query. A batch number of zero skips the query and counts as having no rows.
void TfrmBankDeposits::recordShown()
{
    TDocumentScreen::recordShown();
    const int batch = batchNumber();
    m_hasRows = batch != 0
                && common::CheckRowCountByKey(QStringLiteral("BANKDEPOSITTRANS"), kBankingNumber, batch,
                                              QStringLiteral("Exists"));
    updateActions();
}

// Copies the account's description next to its code. It is written just while the entry is being
// edited, so the change goes out with the same save as the account.
void TfrmBankDeposits::fieldChanged(db::Field &field)
{
    TDocumentScreen::fieldChanged(field);
    if (field.name() == QLatin1String("PAYMENTACCOUNT") && qryMasterEntry_->isEditing())
        qryMasterEntry_->fieldByName(QStringLiteral("PAYMENTACCOUNTDESCRIPTION"))
            .setValue(core::GetFieldValueByKey(QStringLiteral("PAYMENTACCOUNTS"), QStringLiteral("ACCOUNTDESCRIPTION"),
                                               field.asString(), QStringLiteral("ACCOUNTCODE")));
}

// The base class sets its buttons first and this adds the batch's own rules on top. On the
// selection page the record buttons are hidden, because the ticks are stored by "Update Selected
// Payments" and not by Save.
void TfrmBankDeposits::updateActions()
{
    TDocumentScreen::updateActions();
    const bool onSelection = selectionPage && pcMaster->currentWidget() == selectionPage;
    if (acUpdateBanked)
        acUpdateBanked->setEnabled(m_hasRows && !banked() && !onSelection);
    if (selectionPage) {
        const bool open = !banked();
        btnSelectAll->setEnabled(open);
        btnDeselectAll->setEnabled(open);
        btnUpdateSelected->setEnabled(open);
        if (ui::TGridDBTableView *v = selectionPage->view())
            v->setEnabled(open);
        for (const char *name : {"btnAdd", "btnSave", "btnCancel", "btnDelete"})
            if (auto *b = component<QWidget>(QLatin1String(name)))
                b->setVisible(!onSelection);
    }
}

// A running report keeps the window open: the event is ignored and the base class, which deals
// with the close itself, is not reached.
void TfrmBankDeposits::closeEvent(QCloseEvent *event)
{
    if (common::CheckReportProcessingOnClose(objectName())) {
        event->ignore();
        return;
    }
    TDocumentScreen::closeEvent(event);
}

void ShowBankDeposits()
{
    documents::TDocumentScreen::openScreen(frmBankDeposits);
}

void RegisterBankDepositScreens()
{
    core::RegisterOpenRoutine(QStringLiteral("ShowBankDeposits"), [](const QVariantList &) {
        ShowBankDeposits();
        return QVariant();
    });
}

} // namespace invoicing

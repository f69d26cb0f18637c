/*
 * Shows the failed batches on a list page and, on a detail page, the refused rows of the selected
 * batch with one tab per financial table. The batch number of the current list row is bound into
 * each table's query, and the rows are read again whenever the detail page is entered. TableSets,
 * TableTabs and TableViews are filled in the order of FinancialTableNames, so one index addresses
 * the same table in all of them. Every change of page, tab or edit state ends in updateButtons,
 * which keeps Save and Cancel in step with the data set on view.
 */
#include "invoicing/accounting_link/frmfailedbatches.h"

#include "common/datasetops.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "invoicing/accounting_link/financialstatus.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

namespace invoicing {

namespace {

// The column that names a row's document, per table.
struct DocumentColumn {
    const char *table;
    const char *field;
    const char *caption;
};

// Matched by exact table name while the views are built. FINANCIALINVENTORY, for instance, gets
// the column TRANSACTIONREFERENCE under the caption "Reference"; a table without an entry simply
// gets no document column.
const DocumentColumn kDocumentColumns[] = {
    {"FINANCIALAPPLYDEPOSIT", "DEPOSITNUMBER", "Deposit No"},
    {"FINANCIALAPPLYPAYMENT", "PAYMENTNUMBER", "Payment No"},
    {"FINANCIALASSYISSUES", "ORDERNUMBER", "Order No"},
    {"FINANCIALASSYRECEIPTS", "ORDERNUMBER", "Order No"},
    {"FINANCIALASSYWIPVAR", "ORDERNUMBER", "Order No"},
    {"FINANCIALBANKDEPOSITS", "BANKINGNUMBER", "Banking No"},
    {"FINANCIALCUSTDEPOSIT", "DEPOSITNUMBER", "Deposit No"},
    {"FINANCIALCUSTPAYMENT", "PAYMENTNUMBER", "Payment No"},
    {"FINANCIALINVENTORY", "TRANSACTIONREFERENCE", "Reference"},
    {"FINANCIALJOBISSUES", "ORDERNUMBER", "Order No"},
    {"FINANCIALJOBWIPVAR", "ORDERNUMBER", "Order No"},
    {"FINANCIALPURCHASEINVOICES", "INVOICEBATCHNO", "Invoice Batch No"},
    {"FINANCIALPURCHASERECEIPTS", "ORDERNUMBER", "Order No"},
    {"FINANCIALPURCHASEVAR", "ORDERNUMBER", "Order No"},
    {"FINANCIALSALESCOSTS", "INVOICENUMBER", "Invoice Number"},
    {"FINANCIALSALESFREIGHT", "INVOICENUMBER", "Invoice No"},
    {"FINANCIALSALESINVOICES", "INVOICENUMBER", "Invoice No"},
    {"FINANCIALSALESISSUES", "ORDERNUMBER", "Order No"},
};

// The one table whose view shows a supplier in place of date, document and cost centres. Its
// columns are all read-only.
const QString kSuppliers = QStringLiteral("FINANCIALSUPPLIERS");

} // namespace

// Builds the whole screen but opens no query; the data arrives with the first show. The tab
// signals are connected after the pages are added, so building the tabs does not run the handlers.
TfrmFailedBatches::TfrmFailedBatches(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFailedBatches"));
    setWindowTitle(QStringLiteral("Failed Accounting Batches"));
    resize(900, 520);
    db::Database *database = &core::companyDatabase();
    qryMaster_ = new db::SqlDataSet(database, this);
    qryMaster_->setObjectName(QStringLiteral("qryMaster_"));
    // Only the status 'Batch Failed' is selected, so a batch given another status drops out of the
    // list at the next open.
    qryMaster_->setSelectSql(QStringLiteral("select BATCHFILENO, BATCHFILESTATUS, BATCHFILEDATESENT, SYSUNIQUEID "
                                            "from FINANCIALBATCHFILES where BATCHFILESTATUS='Batch Failed' "
                                            "order by BATCHFILENO"));
    qryMaster_->setKeyFields({QStringLiteral("SYSUNIQUEID")});

    auto *row = new QHBoxLayout(this);
    pcMaster = new QTabWidget(this);
    pcMaster->setObjectName(QStringLiteral("pcMaster"));
    row->addWidget(pcMaster, 1);
    tsList = new QWidget;
    tsList->setObjectName(QStringLiteral("tsList"));
    tsDetail = new QWidget;
    tsDetail->setObjectName(QStringLiteral("tsDetail"));
    pcMaster->addTab(tsList, QStringLiteral("List"));
    pcMaster->addTab(tsDetail, QStringLiteral("Detail"));

    auto *listLayout = new QVBoxLayout(tsList);
    auto *listGrid = new ui::TGrid(QStringLiteral("ListGrid"), tsList);
    DBView = listGrid->addTableView(QStringLiteral("DBView"));
    DBView->setDataSet(qryMaster_);
    DBView->addColumn(QStringLiteral("BATCHFILENO"), QStringLiteral("Batch No"), 100)->readOnly = true;
    DBView->addColumn(QStringLiteral("BATCHFILESTATUS"), QStringLiteral("Status"), 140)->readOnly = true;
    DBView->addColumn(QStringLiteral("BATCHFILEDATESENT"), QStringLiteral("Date Sent"), 160)->readOnly = true;
    listLayout->addWidget(listGrid);
    // Lets eventFilter see the keys pressed in the list grid, so that Enter opens the detail page
    // just as a double click does.
    DBView->widget()->installEventFilter(this);
    connect(static_cast<QTableView *>(DBView), &QTableView::doubleClicked, this, [this] { showDetail(); });

    auto *detailLayout = new QVBoxLayout(tsDetail);
    auto *group = new QGroupBox(QStringLiteral("Failed Records"), tsDetail);
    auto *groupLayout = new QVBoxLayout(group);
    pcRecords = new QTabWidget(group);
    pcRecords->setObjectName(QStringLiteral("pcRecords"));
    groupLayout->addWidget(pcRecords);
    detailLayout->addWidget(group);

    // Data set, tab and view of a table are appended together at the end of each pass. Adding to
    // one list without the others would shift the shared index and pair rows with the wrong table.
    for (const QString &table : FinancialTableNames()) {
        auto *set = new db::SqlDataSet(database, this);
        set->setObjectName(table);
        // The table name is joined into the text because SQL cannot bind an identifier; the batch
        // number stays a parameter, so the same statement serves every batch.
        set->setSelectSql(QStringLiteral("select * from ") + table
                          + QStringLiteral(" where BATCHFILENO=:BATCHFILENO and TRANSACTIONSTATUS='Transaction Invalid' "
                                           "order by SYSUNIQUEID"));
        set->setUpdateTable(table);
        set->setKeyFields({QStringLiteral("SYSUNIQUEID")});
        auto *tab = new QWidget;
        tab->setObjectName(QStringLiteral("ts") + table);
        auto *tabLayout = new QVBoxLayout(tab);
        auto *grid = new ui::TGrid(QStringLiteral("grd") + table, tab);
        auto *view = grid->addTableView(QStringLiteral("DBView") + table);
        view->setDataSet(set);
        if (table == kSuppliers) {
            view->addColumn(QStringLiteral("SUPPLIER"), QStringLiteral("Supplier"), 160)->readOnly = true;
        } else {
            // The date and the two cost centres are the columns left open for correction; the rest
            // are marked read-only.
            view->addColumn(QStringLiteral("TRANSACTIONDATE"), QStringLiteral("Date"), 100);
            for (const DocumentColumn &d : kDocumentColumns)
                if (table == QLatin1String(d.table))
                    view->addColumn(QLatin1String(d.field), QLatin1String(d.caption), 100)->readOnly = true;
            view->addColumn(QStringLiteral("DEBITCOSTCENTRECODE"), QStringLiteral("Debit Cost Centre"), 140);
            view->addColumn(QStringLiteral("CREDITCOSTCENTRECODE"), QStringLiteral("Credit Cost Centre"), 140);
        }
        view->addColumn(QStringLiteral("TRANSACTIONMESSAGE"), QStringLiteral("Failure Message"), 300)->readOnly = true;
        tabLayout->addWidget(grid);
        pcRecords->addTab(tab, FinancialTableCaption(table));
        TableSets << set;
        TableTabs << tab;
        TableViews << view;
        connect(set, &db::DataSet::stateChanged, this, [this] { updateButtons(); });
    }

    auto *buttons = new QVBoxLayout;
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnReset = new QPushButton(QStringLiteral("RePost Batch"), this);
    btnReset->setObjectName(QStringLiteral("btnReset"));
    btnSave = new QPushButton(QStringLiteral("Save"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnCancelEdit = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancelEdit->setObjectName(QStringLiteral("btnCancelEdit"));
    for (QPushButton *b : {btnClose, btnReset, btnSave, btnCancelEdit}) {
        // In a QDialog a push button is auto-default, and Enter could then click it, for example
        // RePost Batch while a cell is being filled in.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    row->addLayout(buttons);
    acSave = new QAction(QStringLiteral("Save"), this);
    acSave->setObjectName(QStringLiteral("acSave"));
    acSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    acCancel = new QAction(QStringLiteral("Cancel"), this);
    acCancel->setObjectName(QStringLiteral("acCancel"));
    // While this action is enabled, Escape cancels the edit. When it is disabled the key is free
    // for QDialog, which closes the screen.
    acCancel->setShortcut(QKeySequence(Qt::Key_Escape));
    // "Add" and "Delete" exist for the shared enabling; nothing runs them.
    auto *acAdd = new QAction(QStringLiteral("Add"), this);
    acAdd->setObjectName(QStringLiteral("acAdd"));
    acAdd->setShortcut(QKeySequence(Qt::Key_Insert));
    auto *acDelete = new QAction(QStringLiteral("Delete"), this);
    acDelete->setObjectName(QStringLiteral("acDelete"));
    acDelete->setShortcut(QKeySequence(Qt::Key_Delete));
    for (QAction *a : {acSave, acCancel, acAdd, acDelete}) {
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }
    connect(acSave, &QAction::triggered, this, &TfrmFailedBatches::acSaveExecute);
    connect(acCancel, &QAction::triggered, this, &TfrmFailedBatches::acCancelExecute);
    // The buttons trigger the actions instead of calling the slots, so click and shortcut take one
    // path and a disabled action blocks both.
    connect(btnSave, &QPushButton::clicked, acSave, &QAction::trigger);
    connect(btnCancelEdit, &QPushButton::clicked, acCancel, &QAction::trigger);
    connect(btnReset, &QPushButton::clicked, this, &TfrmFailedBatches::btnResetClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(pcMaster, &QTabWidget::currentChanged, this, [this] { pcMasterChange(); });
    connect(pcRecords, &QTabWidget::currentChanged, this, [this](int index) {
        // What was typed on the tab being left is kept first.
        if (m_currentTab >= 0 && m_currentTab < TableSets.size() && TableSets.at(m_currentTab)->isEditing())
            common::PostDataSetWithRetry(*TableSets.at(m_currentTab));
        m_currentTab = index;
        updateButtons();
    });
    // No page change has been signalled yet, so this first call hides Save and Cancel for the list
    // page.
    pcMasterChange();
}

void TfrmFailedBatches::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog gets a show event each time it becomes visible again; the flag keeps the queries
    // from being opened a second time.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TfrmFailedBatches::FormShow()
{
    qryMaster_->open();
    openTables();
}

// Tests for an active query first, since this can be called before the list is open. The 0 is what
// btnResetClick takes as "nothing to do".
int TfrmFailedBatches::currentBatch() const
{
    if (!qryMaster_->isActive() || qryMaster_->isEmpty())
        return 0;
    return qryMaster_->fieldByName(QStringLiteral("BATCHFILENO")).asInt();
}

// Loads all tables for the current list row, not just the visible tab. An open set is closed
// first, because the new batch number takes effect when the query is opened again.
void TfrmFailedBatches::openTables()
{
    const int batch = currentBatch();
    for (db::SqlDataSet *set : TableSets) {
        if (set->isActive())
            set->close();
        set->setParam(QStringLiteral("BATCHFILENO"), batch);
        set->open();
        set->fetchAll();
    }
}

// The set that Save and Cancel act on: the master query on the list page, otherwise the set of the
// current record tab. It is null when no tab is current, so callers test it before use.
db::SqlDataSet *TfrmFailedBatches::currentDataSet() const
{
    if (pcMaster->currentWidget() != tsDetail)
        return qryMaster_;
    const int index = pcRecords->currentIndex();
    return index >= 0 && index < TableSets.size() ? TableSets.at(index) : nullptr;
}

void TfrmFailedBatches::showDetail()
{
    if (qryMaster_->isActive() && !qryMaster_->isEmpty())
        pcMaster->setCurrentWidget(tsDetail);
}

bool TfrmFailedBatches::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Qt reports the main key as Key_Return and the keypad key as Key_Enter. Returning true
        // ends the event here, so the grid does not handle the key as well.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            showDetail();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmFailedBatches::pcMasterChange()
{
    const bool detail = pcMaster->currentWidget() == tsDetail;
    btnSave->setVisible(detail);
    btnCancelEdit->setVisible(detail);
    if (detail) {
        const int batch = currentBatch();
        // Comes before the tabs are touched: changing the visible tabs can fire the tab handler,
        // which looks at the edit state of these sets.
        openTables();
        QString list;
        ListInvalidTransactionTables(list, batch);
        const QStringList shown = list.split(QLatin1Char(','), Qt::SkipEmptyParts);
        // With the list "FINANCIALINVENTORY,FINANCIALSALESCOSTS" just those two tabs remain
        // visible. Names are compared whole and untrimmed, so the list must hold them exactly as
        // FinancialTableNames spells them.
        for (int i = 0; i < TableTabs.size(); ++i)
            pcRecords->setTabVisible(i, shown.contains(FinancialTableNames().at(i)));
        QString first;
        if (FindFirstInvalidTransactionTable(first, batch))
            pcRecords->setCurrentIndex(int(FinancialTableNames().indexOf(first)));
        // Set by hand because currentChanged is not emitted when the index stays the same. Without
        // it m_currentTab could still be -1, and the first tab left would not have its edit
        // posted.
        m_currentTab = pcRecords->currentIndex();
        pcRecords->update();
    }
    updateButtons();
}

void TfrmFailedBatches::updateButtons()
{
    db::SqlDataSet *set = currentDataSet();
    const bool editing = set && set->isEditing();
    acSave->setEnabled(editing);
    acCancel->setEnabled(editing);
    btnSave->setEnabled(editing);
    btnCancelEdit->setEnabled(editing);
}

void TfrmFailedBatches::acSaveExecute()
{
    if (db::SqlDataSet *set = currentDataSet(); set && set->isEditing())
        common::PostDataSetWithRetry(*set);
}

void TfrmFailedBatches::acCancelExecute()
{
    if (db::SqlDataSet *set = currentDataSet(); set && set->isEditing())
        common::CancelDataSetWithConfirm(*set);
}

// Works from either page on the batch of the current list row. The order is: post the open edit,
// change the statuses in one transaction, then reload the list.
void TfrmFailedBatches::btnResetClick()
{
    const int batch = currentBatch();
    if (batch == 0)
        return;
    // A correction still being typed is posted before the rows change status. The master set is
    // left out, as it holds the list and not refused rows.
    if (db::SqlDataSet *set = currentDataSet(); set && set != qryMaster_ && set->isEditing())
        common::PostDataSetWithRetry(*set);
    // The rows go back and the batch closes together, or neither does.
    db::runInOwnTransaction(core::companyDatabase(), [&](db::Transaction &t) {
        for (int i = 0; i < TableSets.size(); ++i)
            if (!TableSets.at(i)->isEmpty())
                ResetInvalidTransactions(FinancialTableNames().at(i), batch, &t);
        // Gets the same transaction as the row resets, which is what ties the two changes
        // together.
        SetFinancialBatchFileStatus(kBatchSucceeded, batch, &t);
    });
    // Coming from the detail page, this runs pcMasterChange through the signal and hides Save and
    // Cancel before the list is reloaded.
    pcMaster->setCurrentWidget(tsList);
    qryMaster_->close();
    qryMaster_->open();
    // With no failed batch left the dialog closes itself; otherwise the tables are loaded for the
    // row that is now current.
    if (qryMaster_->isEmpty())
        accept();
    else
        openTables();
}

// The text only decides whether the screen opens. Its numbers are not passed on, since the form
// runs its own query for failed batches.
void ShowFailedBatches(const QString &BatchList)
{
    if (BatchList.trimmed().isEmpty())
        return;
    TfrmFailedBatches form(QApplication::activeWindow());
    form.exec();
}

} // namespace invoicing

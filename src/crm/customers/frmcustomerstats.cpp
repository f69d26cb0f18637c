/*
 * Builds a read-only statistics screen in code: a customer list, and a Detail page with groups of
 * figures above a row of history tabs. Showing the Detail page starts the reading: detailShown
 * fills the figures, resets the history and hands over to historyPageShown, which reads the rows
 * of a tab when that tab is chosen. The word in the "Include History For" box feeds the period
 * figures and three of the histories, so a change of it reads those again. The archive conditions
 * are prepared in opened, on the first showing, and must be in place before the invoice or payment
 * history is read.
 */
#include "crm/customers/frmcustomerstats.h"

#include "common/gridlayouts.h"
#include "common/currencydisplay.h"
#include "common/recordscreen.h"
#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "crm/crmservices.h"
#include "crm/customers/customerstats.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

namespace crm {

namespace {

// The one open screen, if there is one; a QPointer becomes null when the form is destroyed, so it
// never dangles.
QPointer<TfrmCustomerStats> frmCustomerStats;

// Shared with the customer master.
const QString kStoreName = QStringLiteral("\\Software\\Tarvane\\Customers");

// The grid-menu tags of the main data module's go-to entries.
constexpr int kInvoiceGridTag = 8000;
constexpr int kPaymentGridTag = 8001;
constexpr int kOrderGridTag = 8005;

// The history grids fit the page at 1366 pixels: names wider, codes and
// amounts narrow (their captions wrap onto two lines).
QList<ui::ColumnDecl> columns(std::initializer_list<std::pair<const char *, const char *>> Fields)
{
    QList<ui::ColumnDecl> list;
    for (const auto &[field, caption] : Fields) {
        ui::ColumnDecl c;
        c.field = QLatin1String(field);
        c.caption = QLatin1String(caption);
        // The tests run in order and the first match wins: a name gets 120, CURRENCYCODE 55, a
        // date or ORDERCLASS 90, the rest 78. DELIVERYCUSTOMER ends with CUSTOMER and gets 120,
        // while CUSTOMERPHONE only begins with it and gets 78.
        const bool name = c.field.endsWith(QLatin1String("CUSTOMER")) || c.field.endsWith(QLatin1String("DESCRIPTION"))
            || c.field.endsWith(QLatin1String("REFERENCE"));
        // A date ("30 Dec 2026") and an order class ("Sales Quote") read whole.
        const bool wide = c.field.endsWith(QLatin1String("DATE")) || c.field == QLatin1String("ORDERCLASS");
        c.width = name ? 120 : c.field == QLatin1String("CURRENCYCODE") ? 55 : wide ? 90 : 78;
        list << c;
    }
    return list;
}

// Used for both the outstanding invoices and the invoice history, so the statements of both have
// to return each of these fields.
QList<ui::ColumnDecl> invoiceColumns()
{
    return columns({{"INVOICEDATE", "Invoice Date"},
                    {"INVOICEDUEDATE", "Due Date"},
                    {"INVOICEORCREDIT", "Classification"},
                    {"INVOICESTATUS", "Status"},
                    {"INVOICENUMBER", "Invoice No"},
                    {"INVOICETOTALAMOUNT", "Total Amount"},
                    {"INVOICETAXAMOUNT", "Tax Amount"},
                    {"INVOICENETTAMOUNT", "Nett Amount"},
                    {"AMOUNTPAID", "Amount Paid"},
                    {"BALANCEDUE", "Balance Due"},
                    {"CURRENCYCODE", "Currency"},
                    {"CUSTOMER", "Bill Customer"},
                    {"DELIVERYCUSTOMER", "Order Customer"}});
}

// A read-only figure with its caption in the next free row of the grid.
QLineEdit *addFigure(QGridLayout *Grid, int Row, int Column, const QString &Name, const QString &Caption,
                     QLabel **Label = nullptr)
{
    // The layout must already be installed on its group box, since the box is found through the
    // layout and becomes the parent of both widgets.
    QWidget *parent = Grid->parentWidget();
    auto *label = new QLabel(Caption, parent);
    // The first three letters of the name are swapped, so "edtLastOrder" gives "lblLastOrder"; a
    // name without a three-letter prefix would lose part of itself.
    label->setObjectName(QStringLiteral("lbl") + Name.mid(3));
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(Name);
    edit->setReadOnly(true);
    // Wide enough to read an amount of millions whole.
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("-9,999,999.00")) + 12);
    label->setBuddy(edit);
    Grid->addWidget(label, Row, Column);
    Grid->addWidget(edit, Row, Column + 1);
    if (Label)
        *Label = label;
    return edit;
}

// One read-only figure of the Detail page: its editor, name and caption,
// and where it sits in its group.
struct Figure {
    // The address of the form's own member, through which the group builder stores the editor it
    // makes.
    QLineEdit **edit;
    const char *name;
    const char *caption;
    int row;
    // A figure takes this column for its caption and the next one for its editor, so figures side
    // by side stand at 0, 2 and 4.
    int column;
    // Set only for captions that are changed or hidden later; the others are not kept.
    QLabel **label = nullptr;
};

} // namespace

// The order of the builders matters: buildDetailPage and buildHistoryPages both append to the
// layout of the entry page, so calling them the other way round would put the history tabs above
// the figures. The signals are connected last, when the widgets their handlers use exist.
TfrmCustomerStats::TfrmCustomerStats(const QString &Customer, QWidget *parent)
    : TScreenForm(QStringLiteral("frmCustomerStats"), QStringLiteral("Customer Statistics"), parent),
      m_startCustomer(Customer.trimmed())
{
    ui::ScreenDeclaration d = common::MasterList(
        QStringLiteral("CUSTOMERMASTER"),
        QStringLiteral("select SYSUNIQUEID, CUSTOMER, CUSTOMERADDRESS1, CUSTOMERADDRESS2, CUSTOMERADDRESS3, "
                       "PRIMARYCONTACT, CUSTOMERPHONE, CUSTOMERFAX from CUSTOMERMASTER order by CUSTOMER"),
        columns({{"CUSTOMER", "Customer Name"},
                 {"CUSTOMERADDRESS1", "Address 1"},
                 {"CUSTOMERADDRESS2", "Address 2"},
                 {"CUSTOMERADDRESS3", "Address 3"},
                 {"PRIMARYCONTACT", "Contact"},
                 {"CUSTOMERPHONE", "Phone"},
                 {"CUSTOMERFAX", "Fax"}}));
    // The screen only reads: the customer is not written back.
    d.entry.updateTable.clear();
    d.masterActions = false;
    common::ExcludeStatusUnlessAsked(d, QStringLiteral("Include In-Active Status"),
                                     QStringLiteral("CUSTOMERSTATUS<>'InActive'"));
    declare(d, common::companyScreenContext());
    // The figures and history tabs built below take the place of the entry grid on the Detail
    // page.
    EntryGrid->hide();

    buildRelated();
    buildDetailPage();
    buildHistoryPages();

    connect(pcMaster, &QTabWidget::currentChanged, this, [this] { core::RunHandler([this] { pageShown(); }); });
    // The balances follow the entry record only while the Detail page shows. On the list nothing
    // is read for each row passed, because detailShown calls showCredit itself when the page is
    // opened.
    const auto entryMoved = [this] {
        if (m_onDetail)
            core::RunHandler([this] { showCredit(); });
    };
    connect(qryMasterEntry_, &db::DataSet::opened, this, entryMoved);
    connect(qryMasterEntry_, &db::DataSet::currentRowChanged, this, entryMoved);
    resize(1180, 760);
}

TfrmCustomerStats::~TfrmCustomerStats() = default;

// Fills the Related menu from two sources: six commands declared here with their routine and
// arguments, then eight that belong to the main data module and are given by name only. Each entry
// runs its command by the action's name through RunScreenCommand.
void TfrmCustomerStats::buildRelated()
{
    ScreenActions = new ui::TActionList(this, QStringLiteral("ScreenActions"));
    auto *strip = new ui::TActionStrip(this, Qt::Horizontal, QStringLiteral("pnlToolBar"));
    btnRelated = new QPushButton(QStringLiteral("Related"), strip);
    btnRelated->setObjectName(QStringLiteral("btnRelated"));
    pmnuLinks = linksMenu();
    btnRelated->setMenu(pmnuLinks);
    strip->addWidget(btnRelated, true);
    strip->addCloseButton();
    // Position 0 puts the strip above the rest of the form. The cast is unchecked, so the form's
    // layout has to be a box layout.
    static_cast<QBoxLayout *>(layout())->insertWidget(0, strip);

    // Functions instead of values: the customer is looked up when the function is called, so a
    // command gets the customer of that moment and not the one current while the menu was built.
    const auto customer = [this] { return QVariantList{currentCustomer()}; };
    // For the routines that serve more than one kind of owner: the kind comes first, then its
    // name. The images command adds one more argument, giving "Customer", the name and 0.
    const auto owned = [this] { return QVariantList{QStringLiteral("Customer"), currentCustomer()}; };
    struct Own {
        const char *action, *caption, *routine;
        std::function<QVariantList()> arguments;
    };
    const Own own[] = {
        {"acCustomers", "Customers", "ShowCustomerMaster", customer},
        {"acCustomerProperties", "Customer Properties", "ShowCustomerProperties", customer},
        {"acCustomerDocuments", "Customer Documents", "ViewDocuments", owned},
        // The images of the record, mode 0.
        {"acCustomerImages", "Customer Images", "ViewImages", [owned] { return owned() << 0; }},
        {"acCustomerNotes", "Customer History Notes", "ShowHistoryNotes", owned},
        {"acCustContacts", "Customer Contacts", "ShowContacts", owned},
    };
    const auto addEntry = [this](const QString &Action, const QString &Caption) {
        QAction *entry = pmnuLinks->addAction(Caption);
        // Named as every Related entry is ("mnuCustomers" for "acCustomers").
        entry->setObjectName(QStringLiteral("mnu") + Action.mid(2));
        // The action name is captured by copy, as the parameter is gone by the time the user picks
        // the entry.
        connect(entry, &QAction::triggered, this,
                [this, Action] { core::RunHandler([&] { common::RunScreenCommand(this, ScreenActions, Action); }); });
    };
    for (const Own &o : own) {
        common::AddOpenCommand(ScreenActions, QLatin1String(o.action), QString(), QLatin1String(o.caption),
                               QLatin1String(o.routine), o.arguments);
        addEntry(QLatin1String(o.action), QLatin1String(o.caption));
    }
    // The main data module's commands, under their own captions.
    for (const char *action : {"acCustomerAssets", "acCustomerStatistics", "acItemPricing", "acDescriptorPricing",
                               "acCustomerTypes", "acSalesRegion", "acSalesCode", "acSalesShippingMethods"}) {
        // When the main module has no such action the entry is still added, with the action's name
        // as its caption.
        const ui::TAction *main = common::MainAction(QLatin1String(action));
        addEntry(QLatin1String(action), main ? main->text() : QLatin1String(action));
    }
}

// Lays the page out from the top: one row holding the dates over the balances, then the invoice
// values, then the margins; below it the row with the history word. buildHistoryPages adds the
// tabs underneath.
void TfrmCustomerStats::buildDetailPage()
{
    auto *page = static_cast<QVBoxLayout *>(tsEntry->layout());
    auto *top = new QHBoxLayout;
    // The dates stand above the balances, so that every figure of the four
    // groups has room to show its amount whole across the page.
    auto *datesAndBalances = new QVBoxLayout;
    top->addLayout(datesAndBalances);
    // Makes one titled box and its figures. The box goes into the top row unless another layout is
    // given, as it is for the dates and the balances, which share one column.
    const auto group = [this, top](const char *Name, const QString &Caption, std::initializer_list<Figure> Figures,
                                   int Stretch = 0, QBoxLayout *Into = nullptr) {
        auto *box = new QGroupBox(Caption, tsEntry);
        box->setObjectName(QLatin1String(Name));
        auto *grid = new QGridLayout(box);
        for (const Figure &f : Figures)
            *f.edit = addFigure(grid, f.row, f.column, QLatin1String(f.name), QLatin1String(f.caption), f.label);
        // The row after the last figure takes the spare height: with figures in rows 0 to 2, row 3
        // stretches and the figures stay together at the top of the box.
        grid->setRowStretch(grid->rowCount(), 1);
        (Into ? Into : top)->addWidget(box, Stretch);
    };
    group("grpDates", QString(),
          {{&edtLastOrder, "edtLastOrder", "Last Order", 0, 0},
           {&edtLastInvoice, "edtLastInvoice", "Last Invoice", 1, 0},
           {&edtLastPayment, "edtLastPayment", "Last Payment", 2, 0}},
          0, datesAndBalances);
    // The captions of the two credit figures are kept because showCredit hides them together with
    // their editors.
    group("grpBalances", QString(),
          {{&edtCurrentInvoices, "edtCurrentInvoices", "Current Invoices", 0, 0},
           {&edtOpenOrders, "edtOpenOrders", "Open Orders", 1, 0},
           {&edtUnappliedPayments, "edtUnappliedPayments", "Un-Applied Payments", 2, 0},
           {&edtCreditLimit, "edtCreditLimit", "Credit Limit", 3, 0, &lblCreditLimit},
           {&edtAvailableCredit, "edtAvailableCredit", "Available Credit", 4, 0, &lblAvailableCredit}},
          0, datesAndBalances);
    // The year-to-date caption takes the year start word once the screen
    // opens.
    group("grpPeriods", QStringLiteral("Invoice Values"),
          {{&edtLast30Days, "edtLast30Days", "Last 30 Days", 0, 0},
           {&edtPrevious30Days, "edtPrevious30Days", "Previous 30 Days", 0, 2},
           {&edtVariance30Days, "edtVariance30Days", "Variance %", 0, 4},
           {&edtMTDThisYear, "edtMTDThisYear", "Current MTD This Year", 1, 0},
           {&edtMTDLastYear, "edtMTDLastYear", "Current MTD Last Year", 1, 2},
           {&edtVarianceMTD, "edtVarianceMTD", "Variance %", 1, 4},
           {&edtYTDThisYear, "edtYTDThisYear", "Year To Date", 2, 0, &lblYearToDate},
           {&edtYTDLastYear, "edtYTDLastYear", "Last Year To Date", 2, 2},
           {&edtVarianceYTD, "edtVarianceYTD", "Variance %", 2, 4}},
          1);
    // No stretch is given here, so the spare width of the row goes to the invoice values, the one
    // group with a stretch of 1.
    group("grpMargins", QStringLiteral("Average Margin %"),
          {{&edtMargin30Days, "edtMargin30Days", "Last 30 Days", 0, 0},
           {&edtMargin12Months, "edtMargin12Months", "Last 12 Months", 1, 0},
           {&edtMarginPrevious12Months, "edtMarginPrevious12Months", "Previous 12 Months", 2, 0}});
    page->addLayout(top);

    auto *includeRow = new QHBoxLayout;
    auto *lblInclude = new QLabel(QStringLiteral("Include History For"), tsEntry);
    lblInclude->setObjectName(QStringLiteral("lblIncludeHistoryFor"));
    cbxIncludeHistoryFor = new QComboBox(tsEntry);
    cbxIncludeHistoryFor->setObjectName(QStringLiteral("cbxIncludeHistoryFor"));
    cbxIncludeHistoryFor->addItems(IncludeHistoryForWords());
    lblInclude->setBuddy(cbxIncludeHistoryFor);
    includeRow->addWidget(lblInclude);
    includeRow->addWidget(cbxIncludeHistoryFor);
    includeRow->addStretch(1);
    page->addLayout(includeRow);
    // Connected after the words are added, since adding the first item to an empty box already
    // changes its current index and would run the handler during construction.
    connect(cbxIncludeHistoryFor, &QComboBox::currentIndexChanged, this,
            [this] { core::RunHandler([this] { includeForChanged(); }); });
}

// Makes one tab with a grid bound to the rows given, and returns the grid's view. Page is filled
// in by reference because historyPageShown recognises a tab by comparing it with these members.
// The rows are not opened here; openHistory does that once there is a customer to read for.
ui::TGridDBTableView *TfrmCustomerStats::addHistoryPage(QWidget *&Page, const QString &Name, const QString &Caption,
                                                        db::SqlDataSet *Rows, int Tag,
                                                        const QList<ui::ColumnDecl> &Columns)
{
    Page = new QWidget(pcHistory);
    Page->setObjectName(QStringLiteral("ts") + Name);
    auto *layout = new QVBoxLayout(Page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *grid = new ui::TGrid(QStringLiteral("cxGrid") + Name, Page);
    layout->addWidget(grid);
    ui::TGridDBTableView *view = grid->addTableView(QStringLiteral("DB") + Name + QStringLiteral("View"));
    view->setTag(Tag);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (const ui::ColumnDecl &c : Columns)
        view->addColumn(c.field, c.caption, c.width);
    view->setDataSet(Rows);
    // Amounts in the currency of their row, once the rows are there.
    connect(Rows, &db::DataSet::opened, this,
            [view] { core::RunHandler([view] { common::SetGridCurrencyFormats(view, true, false); }); });
    pcHistory->addTab(Page, Caption);
    return view;
}

// Creates the five data sets and their tabs without reading anything. The statements given here
// are starting values: openHistory replaces those of the two invoice pages before each read, and
// opened replaces that of the payments.
void TfrmCustomerStats::buildHistoryPages()
{
    pcHistory = new QTabWidget(tsEntry);
    pcHistory->setObjectName(QStringLiteral("pcHistory"));
    // The stretch of 1 gives the tabs the height that the figures above leave over.
    static_cast<QVBoxLayout *>(tsEntry->layout())->addWidget(pcHistory, 1);
    const auto rows = [this](const char *Name, const QString &Sql) {
        return addDataSet(QLatin1String(Name), {.selectSql = Sql});
    };
    // The first word matches the index 0 to which detailShown resets the box.
    const QString first = IncludeHistoryForWords().first();
    qryOutstandingInvoices_ = rows("qryOutstandingInvoices_", OutstandingInvoicesSql(first));
    qryInvoiceHistory_ = rows("qryInvoiceHistory_", InvoiceHistorySql(first));
    qryPayments_ = rows("qryPayments_", PaymentsAndDepositsSql());
    qryOpenOrders_ = rows("qryOpenOrders_", OpenOrdersSql());
    qryItemSalesHistory_ = rows("qryItemSalesHistory_", ItemSalesHistorySql());

    DBOutstandingView = addHistoryPage(tsOutstandingInvoices, QStringLiteral("Outstanding"),
                                       QStringLiteral("Outstanding Invoices"), qryOutstandingInvoices_,
                                       kInvoiceGridTag, invoiceColumns());
    DBHistoryView = addHistoryPage(tsInvoiceHistory, QStringLiteral("History"), QStringLiteral("Invoice History"),
                                   qryInvoiceHistory_, kInvoiceGridTag, invoiceColumns());
    DBPaymentsView = addHistoryPage(tsPayments, QStringLiteral("Payments"), QStringLiteral("Payments and Deposits"),
                                    qryPayments_, kPaymentGridTag,
                                    columns({{"PAYORDEPDATE", "Payment Date"},
                                             {"PAYORDEPSTATUS", "Status"},
                                             {"PAYORDEPSTYLE", "Style"},
                                             {"PAYRDEPNO", "Number"},
                                             {"PAYORDEPAMOUNT", "Received Amount"},
                                             {"PAYORDEPAPPAMOUNT", "Applied Amount"},
                                             {"PAYORDEPUNAPPAMOUNT", "Outstanding Balance"},
                                             {"PAYORDEPREFERENCE", "Reference"},
                                             {"CUSTOMER", "Customer"},
                                             {"CURRENCYCODE", "Currency"}}));
    DBOpenOrdersView = addHistoryPage(tsOpenOrders, QStringLiteral("OpenOrders"), QStringLiteral("Open Orders"),
                                      qryOpenOrders_, kOrderGridTag,
                                      columns({{"ORDERDATE", "Order Date"},
                                               {"REQUIREDDATE", "Required Date"},
                                               {"ORDERSTATUS", "Status"},
                                               {"ORDERCLASS", "Order Class"},
                                               {"ORDERNUMBER", "Order No"},
                                               {"ORDERNETTVALUE", "Nett Value"},
                                               {"ORDERTOTALVALUE", "Total Value"},
                                               {"ORDERDESCRIPTION", "Description"},
                                               {"ORDERCUSTOMER", "Order Customer"},
                                               {"BILLINGCUSTOMER", "Billing Customer"},
                                               {"CURRENCYCODE", "Currency"}}));
    // Tag 0 instead of one of the go-to tags: these rows are lines of sales, not invoices,
    // payments or orders.
    DBItemSalesView = addHistoryPage(tsItemSalesHistory, QStringLiteral("ItemSales"),
                                     QStringLiteral("Item Sales History"), qryItemSalesHistory_, 0,
                                     columns({{"INVOICEDATE", "Invoice Date"},
                                              {"CODETYPE", "Line Type"},
                                              {"LINECODE", "Code"},
                                              {"LINEDESCRIPTION", "Description"},
                                              {"BASEUNIT", "Unit"},
                                              {"INVOICEQTY", "Qty"},
                                              {"INVOICEUNITPRICE", "Unit Price"}}));
    // Connected after the tabs are added, because the first tab added becomes the current one and
    // signals it, which would start a read before any customer is shown.
    connect(pcHistory, &QTabWidget::currentChanged, this,
            [this] { core::RunHandler([this] { historyPageShown(); }); });
}

// The customer of the entry record. The figures and histories are read for this one and not for
// the focused row of the list, so they agree with the Detail page.
QString TfrmCustomerStats::entryCustomer() const
{
    return common::EntryText(qryMasterEntry_, QStringLiteral("CUSTOMER"));
}

// Asks the page control itself instead of m_onDetail, which changes only when pageShown has run.
QString TfrmCustomerStats::currentCustomer() const
{
    if (pcMaster->currentWidget() == tsEntry)
        return entryCustomer();
    return common::EntryText(qryMaster_, QStringLiteral("CUSTOMER"));
}

// The text is passed on as it stands to the statements and to the period figures, so the box may
// hold only words from IncludeHistoryForWords.
QString TfrmCustomerStats::includeFor() const
{
    return cbxIncludeHistoryFor->currentText();
}

// A window can be shown many times, for instance after it was minimised, but the preparation in
// opened belongs to the first time only.
void TfrmCustomerStats::showEvent(QShowEvent *event)
{
    TScreenForm::showEvent(event);
    if (m_opened)
        return;
    // Raised before the call, so that a further show event arriving while opened runs does not
    // start it again.
    m_opened = true;
    core::RunHandler([this] { opened(); });
}

// Passing the marker as the statement too leaves in m_invoiceHistorySql just the text that takes
// the marker's place. openHistory puts that text into the statement it builds for the word chosen.
void TfrmCustomerStats::opened()
{
    common::RestoreFormSizeFromRegistry(this, kStoreName);
    // The history of invoices and payments stays within the company's
    // archive period, when it keeps one. The invoice statement changes with
    // the word chosen, so what stands for its marker is kept.
    common::BuildArchiveDateCondition(kArchiveMarker, kArchiveMarker, QStringLiteral("SALESINVOICEHEADER"),
                                      m_invoiceHistorySql);
    // The payments statement does not depend on the word chosen, so it is completed once here and
    // openHistory leaves it alone.
    common::BuildArchiveDateCondition(PaymentsAndDepositsSql(), kArchiveMarker, QString(), m_paymentsSql);
    qryPayments_->setSelectSql(m_paymentsSql);
    // The rule's word goes in front of the caption: "Financial" gives "Financial Year To Date".
    lblYearToDate->setText(core::GetSQLFieldAsString(QStringLiteral("SALESRULES"),
                                                     QStringLiteral("STATISTICSYTDSTARTMONTH"))
                           + QStringLiteral(" Year To Date"));
    // Kept last, because going to the Detail page starts reading and needs the statements prepared
    // above. A name that the list's rows do not hold leaves the screen on the list.
    if (!m_startCustomer.isEmpty() && qryMaster_->isActive()
        && qryMaster_->locate({QStringLiteral("CUSTOMER")}, {m_startCustomer}))
        showEntryPage();
}

// Compares the page now showing with the one remembered, so a signal that does not move between
// list and detail does nothing. Going to the Detail page reads everything anew, even for the same
// customer.
void TfrmCustomerStats::pageShown()
{
    const bool onDetail = pcMaster->currentWidget() == tsEntry;
    if (onDetail == m_onDetail)
        return;
    m_onDetail = onDetail;
    if (onDetail) {
        detailShown();
        return;
    }
    // Back on the list: the next customer starts on its outstanding
    // invoices.
    const QSignalBlocker block(pcHistory);
    // The signal is blocked for this change of tab; otherwise historyPageShown would read rows
    // while the list is showing.
    pcHistory->setCurrentWidget(tsOutstandingInvoices);
    DBView->setFocus();
}

// Starts the page afresh for the entry's customer. The word is reset before the period figures are
// read, since they depend on it, and the histories are closed and their flags cleared before
// historyPageShown decides what to read.
void TfrmCustomerStats::detailShown()
{
    const QString customer = entryCustomer();
    // A date that is not valid turns into an empty text, so its box stays blank.
    const CustomerLastDates dates = CustomerLastDatesOf(customer);
    // In the company's date format, as every date the user reads.
    edtLastOrder->setText(dates.lastOrder.toString(ui::dateDisplayFormat()));
    edtLastInvoice->setText(dates.lastInvoice.toString(ui::dateDisplayFormat()));
    edtLastPayment->setText(dates.lastPayment.toString(ui::dateDisplayFormat()));
    showCredit();
    {
        const QSignalBlocker block(cbxIncludeHistoryFor);
        // Blocked so that includeForChanged does not run here as well; the figures and the first
        // history are read once, further down.
        cbxIncludeHistoryFor->setCurrentIndex(0);
    }
    showPeriodFigures();
    // Another customer may be shown now: every page reads its rows again.
    for (db::SqlDataSet *rows : {qryOutstandingInvoices_, qryInvoiceHistory_, qryPayments_, qryOpenOrders_,
                                 qryItemSalesHistory_})
        rows->close();
    // Only these three pages keep a flag. The outstanding invoices are judged by whether their
    // data set is open, and the invoice history is read at each visit.
    m_paymentsRead = m_openOrdersRead = m_itemSalesRead = false;
    {
        const QSignalBlocker block(pcHistory);
        pcHistory->setCurrentWidget(tsOutstandingInvoices);
    }
    // Called directly, as the change of tab above was silent. The outstanding invoices have just
    // been closed, so this reads them.
    historyPageShown();
}

// Reads the balances afresh at each call. Where no credit limit applies, the limit and the
// available credit disappear with their captions and the other three balances stay.
void TfrmCustomerStats::showCredit()
{
    const CustomerBalances b = CustomerBalancesOf(entryCustomer());
    edtCurrentInvoices->setText(MoneyText(b.figures.outstandingInvoices));
    edtOpenOrders->setText(MoneyText(b.figures.openOrders));
    edtUnappliedPayments->setText(MoneyText(b.figures.unappliedPayments));
    edtCreditLimit->setText(MoneyText(b.creditLimit));
    edtAvailableCredit->setText(MoneyText(b.availableCredit()));
    // The casts give labels and editors one common type, which the list in the loop needs.
    for (QWidget *w : {static_cast<QWidget *>(lblCreditLimit), static_cast<QWidget *>(edtCreditLimit),
                       static_cast<QWidget *>(lblAvailableCredit), static_cast<QWidget *>(edtAvailableCredit)})
        w->setVisible(b.limitApplies);
}

// Works out the periods from the clock and the year start rule, then fills three rows of two
// values and a variance, and the margins. Variances and margins arrive as finished text and are
// shown unchanged.
void TfrmCustomerStats::showPeriodFigures()
{
    const QString ytdStart =
        core::GetSQLFieldAsString(QStringLiteral("SALESRULES"), QStringLiteral("STATISTICSYTDSTARTMONTH"));
    // The company's financial year matters only to a financial year to date.
    const int financialStart = ytdStart == QLatin1String("Financial")
        ? core::GetSystemMasterInteger(QStringLiteral("FINANCIALSTARTMONTH"))
        : 0;
    // The clock is read once, so the periods are all measured from the same moment.
    const StatisticsPeriods periods = StatisticsPeriodsAt(QDateTime::currentDateTime(), ytdStart, financialStart);
    const CustomerPeriodFigures f = CustomerPeriodFiguresOf(entryCustomer(), includeFor(), periods);
    const auto show = [](const PeriodValues &v, QLineEdit *p1, QLineEdit *p2, QLineEdit *variance) {
        p1->setText(MoneyText(v.period1));
        p2->setText(MoneyText(v.period2));
        variance->setText(v.variance);
    };
    // The first value of each pair is the recent period and the second the one it is compared
    // with: the last 30 days against the 30 before, this year against last year.
    show(f.last30Days, edtLast30Days, edtPrevious30Days, edtVariance30Days);
    show(f.monthToDate, edtMTDThisYear, edtMTDLastYear, edtVarianceMTD);
    show(f.yearToDate, edtYTDThisYear, edtYTDLastYear, edtVarianceYTD);
    edtMargin30Days->setText(f.margin30Days);
    edtMargin12Months->setText(f.margin12Months);
    edtMarginPrevious12Months->setText(f.marginPrevious12Months);
}

// Closing first makes this a fresh read even when statement and customer are unchanged. The chosen
// word reaches the two invoice statements as part of their text but the item sales as a parameter;
// payments and open orders do not use it.
void TfrmCustomerStats::openHistory(db::SqlDataSet *Rows)
{
    Rows->close();
    if (Rows == qryOutstandingInvoices_) {
        Rows->setSelectSql(OutstandingInvoicesSql(includeFor()));
    } else if (Rows == qryInvoiceHistory_) {
        // The builder's text still holds the archive marker, which has to be replaced before the
        // statement can be run.
        QString sql = InvoiceHistorySql(includeFor());
        sql.replace(kArchiveMarker, m_invoiceHistorySql);
        Rows->setSelectSql(sql);
    }
    Rows->setParam(QStringLiteral("CUSTOMER"), entryCustomer());
    if (Rows == qryItemSalesHistory_)
        Rows->setParam(QStringLiteral("INCLUDEFOR"), includeFor());
    Rows->open();
}

// Reads a tab's rows when they are first needed, so opening a customer costs one history and not
// five. Payments, open orders and item sales are then kept until detailShown clears their flags.
void TfrmCustomerStats::historyPageShown()
{
    QWidget *page = pcHistory->currentWidget();
    // The stored statement shows which word the rows were read for. If the word changes while
    // Payments shows, the texts differ on the way back and the rows are read again; if it was
    // changed back in the meantime, they match and the rows stay.
    if (page == tsOutstandingInvoices) {
        // Read again when the word changed while another page showed.
        if (!qryOutstandingInvoices_->isActive() || qryOutstandingInvoices_->selectSql()
                                                        != OutstandingInvoicesSql(includeFor()))
            openHistory(qryOutstandingInvoices_);
    } else if (page == tsInvoiceHistory) {
        // Read at each visit. Its stored statement has the marker replaced, so it cannot be
        // compared with the builder's text as the outstanding invoices are.
        openHistory(qryInvoiceHistory_);
    } else if (page == tsPayments && !m_paymentsRead) {
        m_paymentsRead = true;
        openHistory(qryPayments_);
    } else if (page == tsOpenOrders && !m_openOrdersRead) {
        m_openOrdersRead = true;
        openHistory(qryOpenOrders_);
    } else if (page == tsItemSalesHistory && !m_itemSalesRead) {
        m_itemSalesRead = true;
        openHistory(qryItemSalesHistory_);
    }
}

// Brings up to date what depends on the word: the period figures, the item sales once read, and
// the invoice page that is showing. An invoice page in the background waits for historyPageShown;
// payments and open orders are unaffected.
void TfrmCustomerStats::includeForChanged()
{
    if (!m_onDetail)
        return;
    // Read again even when its tab is hidden, because the raised flag would keep historyPageShown
    // from doing so later.
    if (m_itemSalesRead)
        openHistory(qryItemSalesHistory_);
    showPeriodFigures();
    QWidget *page = pcHistory->currentWidget();
    if (page == tsOutstandingInvoices)
        openHistory(qryOutstandingInvoices_);
    else if (page == tsInvoiceHistory)
        openHistory(qryInvoiceHistory_);
}

// Does nothing when the open orders are not read or have no rows, when the order's class leads to
// no routine, or when the main action for that class is disabled.
void TfrmCustomerStats::GotoOrder()
{
    if (!qryOpenOrders_->isActive() || qryOpenOrders_->isEmpty())
        return;
    // The class of the row decides both the routine that opens the order and the main action whose
    // state is checked, so quotes and orders can go to different screens.
    const OrderTarget target = OrderTargetOfClass(common::EntryText(qryOpenOrders_, QStringLiteral("ORDERCLASS")));
    if (target.routine.isEmpty() || !common::MainActionEnabled(target.action))
        return;
    core::CallOpenRoutine(target.routine, {common::EntryText(qryOpenOrders_, QStringLiteral("ORDERNUMBER"))});
}

// The base class goes first because it may refuse the close; the size is stored only when the
// window really closes, under the same key from which opened restores it.
void TfrmCustomerStats::closeEvent(QCloseEvent *event)
{
    TScreenForm::closeEvent(event);
    if (event->isAccepted())
        core::RunHandler([this] { common::SaveFormSizeToRegistry(this, kStoreName); });
}

// The name goes to the constructor of a new screen, and opened looks it up in the list at the
// first showing; an empty name leaves the screen on the list.
void ShowCustomerStatistics(const QString &Customer)
{
    // An open screen is only brought to the front.
    common::OpenScreen<TfrmCustomerStats>(frmCustomerStats, {}, {}, Customer);
}

} // namespace crm

// "Customer Statistics": the figures of a customer's Detail page (periods,
// variance, margins, balances in the company's currency and the credit),
// the history chosen by "Include History For", and "Go to Order".
#include "crmtest.h"

#include "core/moduleservices.h"
#include "crm/crmservices.h"
#include "crm/customers/customerstats.h"
#include "crm/customers/frmcustomerstats.h"
#include "platform/ui/grideditors.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

namespace {

using crm::TfrmCustomerStats;

class CustomerStatsTest : public crmtest::CrmTest {
protected:
    void SetUp() override
    {
        CrmTest::SetUp();
        for (const char *name : {"Harbour Marine", "Quay Cafe", "Dock Supplies"})
            addCustomer(QLatin1String(name));
    }

    void TearDown() override
    {
        if (ui::TAction *jobs = core::dmModule()->MainActions->find(QStringLiteral("acJobOrders")))
            jobs->setEnabled(true);
        CrmTest::TearDown();
    }

    // A printed invoice of one line, billed to Customer, its group ordered
    // by OrderCustomer, dated DaysAgo, in the currency at Rate (company
    // currency into the invoice's); the database derives its totals.
    void addInvoice(const QString &Number, const QString &Customer, const QString &OrderCustomer, int DaysAgo,
                    const char *Nett, const char *UnitCost = "0", const char *Rate = "1",
                    const QString &Currency = QStringLiteral("NZD"))
    {
        const QVariantMap number{{QStringLiteral("N"), Number}};
        exec(QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, CUSTOMER, INVOICEDATE, EXCHANGERATE, "
                            "CURRENCYCODE) values (:N, :C, :D, cast(:R as numeric(18,8)), :K)"),
             {{QStringLiteral("N"), Number},
              {QStringLiteral("C"), Customer},
              {QStringLiteral("D"), QDate::currentDate().addDays(-DaysAgo)},
              {QStringLiteral("R"), QString::fromLatin1(Rate)},
              {QStringLiteral("K"), Currency}});
        exec(QStringLiteral("insert into SALESINVOICEGROUPING (INVOICENUMBER, GROUPNO, GROUPCUSTOMER) values (:N, 1, "
                            ":O)"),
             {{QStringLiteral("N"), Number}, {QStringLiteral("O"), OrderCustomer}});
        exec(QStringLiteral("insert into SALESINVOICELINES (INVOICENUMBER, LINENUMBER, GROUPNO, CODETYPE, LINECODE, "
                            "LINEDESCRIPTION, LINEUNIT, INVOICEQTY, INVOICEUNITPRICE, INVOICEUNITCOST, "
                            "EXTENDEDNETTPRICE) values (:N, 10, 1, 'Item Code', 'ROPE', 'Mooring rope', 'EA', 1, "
                            "cast(:V as numeric(18,4)), cast(:U as numeric(18,4)), cast(:V as numeric(18,2)))"),
             {{QStringLiteral("N"), Number},
              {QStringLiteral("V"), QString::fromLatin1(Nett)},
              {QStringLiteral("U"), QString::fromLatin1(UnitCost)}});
        exec(QStringLiteral("update SALESINVOICEHEADER set PRINTSTATUS = 'Printed' where INVOICENUMBER = :N"), number);
        refreshReads();
    }

    static TfrmCustomerStats *openStats(const QString &Customer)
    {
        crm::ShowCustomerStatistics(Customer);
        settle();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TfrmCustomerStats *>(w); f && f->isVisible())
                return f;
        return nullptr;
    }

    static void settle()
    {
        for (int i = 0; i < 8; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    }

    static QString money(const char *value) { return crm::MoneyText(db::Decimal::parse(QLatin1String(value))); }

    // The first column's texts of a history grid.
    static QStringList columnTexts(ui::TGridDBTableView *View, const QString &Field)
    {
        QStringList texts;
        db::DataSet *rows = View->dataSet();
        for (int r = 0; r < View->dataModel()->rowCount(); ++r)
            texts << rows->valueAt(r, Field).toString();
        return texts;
    }
};

// Nett 300.00 ten days ago, 200.00 thirty-five days ago and 999.00 sixty-five
// days ago: the last 30 days against the 30 before them, the margin of the
// last 30 days from the line's cost; a customer with nothing before gets
// "n/a" for both.
TEST_F(CustomerStatsTest, TheLastThirtyDaysAgainstThePreviousThirtyWithTheirVarianceAndMargin)
{
    addInvoice(QStringLiteral("I1"), QStringLiteral("Harbour Marine"), QStringLiteral("Harbour Marine"), 10, "300",
               "120");
    addInvoice(QStringLiteral("I2"), QStringLiteral("Harbour Marine"), QStringLiteral("Harbour Marine"), 35, "200");
    addInvoice(QStringLiteral("I3"), QStringLiteral("Harbour Marine"), QStringLiteral("Harbour Marine"), 65, "999");
    addInvoice(QStringLiteral("I4"), QStringLiteral("Quay Cafe"), QStringLiteral("Quay Cafe"), 5, "80");

    TfrmCustomerStats *f = openStats(QStringLiteral("Harbour Marine"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Customer Statistics"));
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsEntry) << "opened on the customer's Detail page";
    EXPECT_EQ(f->edtLast30Days->text(), money("300.00"));
    EXPECT_EQ(f->edtPrevious30Days->text(), money("200.00"));
    EXPECT_EQ(f->edtVariance30Days->text(), QStringLiteral("50.00"));
    // (300 - 120) / 300 = 60 %.
    EXPECT_EQ(f->edtMargin30Days->text(), QStringLiteral("60.00"));
    // The twelve months hold all three: (1499 - 120) / 1499.
    EXPECT_EQ(f->edtMargin12Months->text(), QStringLiteral("91.99"));
    EXPECT_EQ(f->edtMarginPrevious12Months->text(), QStringLiteral("n/a"));
    EXPECT_EQ(f->edtLastInvoice->text(), QDate::currentDate().addDays(-10).toString(ui::dateDisplayFormat()));
    EXPECT_EQ(f->edtLastOrder->text(), QString());
    EXPECT_EQ(f->lblYearToDate->text().endsWith(QStringLiteral(" Year To Date")), true);
    // The outstanding invoices show first, oldest first.
    EXPECT_EQ(f->pcHistory->currentWidget(), f->tsOutstandingInvoices);
    EXPECT_EQ(columnTexts(f->DBOutstandingView, QStringLiteral("INVOICENUMBER")),
              (QStringList{QStringLiteral("I3"), QStringLiteral("I2"), QStringLiteral("I1")}));

    // Periods close together are read in one pass, periods far apart each
    // on its own: the same figures either way.
    const QDateTime now = QDateTime::currentDateTime();
    const auto daysAgo = [&now](int Days) { return QDateTime(now.date().addDays(-Days), QTime(0, 0)); };
    const struct {
        crm::PeriodPair periods;
        const char *first, *second, *variance;
    } pairs[] = {{{daysAgo(12), now, daysAgo(40), daysAgo(30)}, "300", "200", "50.00"},
                 {{daysAgo(12), now, daysAgo(70), daysAgo(60)}, "300", "999", "-69.97"},
                 {{daysAgo(12), now, daysAgo(300), daysAgo(290)}, "300", "0", "n/a"}};
    for (const auto &c : pairs) {
        SCOPED_TRACE(c.variance);
        const crm::PeriodValues v = crm::CustomerPeriodValues(QStringLiteral("Harbour Marine"),
                                                              QStringLiteral("Order or Billing Customer"), c.periods);
        EXPECT_EQ(v.period1, db::Decimal::parse(QLatin1String(c.first)));
        EXPECT_EQ(v.period2, db::Decimal::parse(QLatin1String(c.second)));
        EXPECT_EQ(v.variance, QLatin1String(c.variance));
    }

    // Another customer, from the list.
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("CUSTOMER"), QStringLiteral("Quay Cafe")));
    f->showEntryPage();
    settle();
    EXPECT_EQ(f->edtLast30Days->text(), money("80.00"));
    EXPECT_EQ(f->edtPrevious30Days->text(), money("0.00"));
    EXPECT_EQ(f->edtVariance30Days->text(), QStringLiteral("n/a"));
    EXPECT_EQ(columnTexts(f->DBOutstandingView, QStringLiteral("INVOICENUMBER")), QStringList{QStringLiteral("I4")});
    EXPECT_EQ(f->edtMarginPrevious12Months->text(), QStringLiteral("n/a"));
}

// Limit 5,000.00 that applies, open invoices 1,150.00 (one of them 100.00 in
// US dollars at 0.80: 125.00), an order of 400.00 not invoiced, a payment
// of 250.00 not applied: 3,700.00 available. Without the limit applying
// neither credit figure shows.
TEST_F(CustomerStatsTest, BalancesAndAvailableCreditAreInTheCompanysCurrency)
{
    exec(QStringLiteral("update CUSTOMERMASTER set CREDITLIMIT = 5000, CREDITLIMITAPPLIES = 1 where CUSTOMER = "
                        "'Harbour Marine'"));
    addInvoice(QStringLiteral("I1"), QStringLiteral("Harbour Marine"), QStringLiteral("Harbour Marine"), 3, "1025");
    addInvoice(QStringLiteral("I2"), QStringLiteral("Harbour Marine"), QStringLiteral("Harbour Marine"), 3, "100", "0",
               "0.8", QStringLiteral("USD"));
    exec(QStringLiteral("insert into SALESHEADER (ORDERNUMBER, CUSTOMER, BILLINGCUSTOMER, ORDERSTATUS, "
                        "LOCALORIGTOTALAMOUNT, LOCALINVOICEDTOTALAMOUNT) values ('S1', 'Harbour Marine', "
                        "'Harbour Marine', 'Open', 400, 0)"));
    exec(QStringLiteral("insert into CUSTOMERPAYMENTS (PAYMENTNUMBER, PAYMENTDATE, CUSTOMER, PAYMENTSTATUS, "
                        "PAYMENTSTYLE, PAYMENTAMOUNT) values (1, current_date, 'Harbour Marine', 'Received', "
                        "'Received Payment', 250)"));
    // A deposit of another customer's stays out of it.
    exec(QStringLiteral("insert into CUSTOMERDEPOSITS (DEPOSITNUMBER, DEPOSITDATE, CUSTOMER, DEPOSITSTATUS, "
                        "DEPOSITAMOUNT, UNAPPLIEDAMOUNT) values (7, current_date, 'Harbour Marine', 'Un-Applied', 0, "
                        "0)"));
    exec(QStringLiteral("insert into CUSTOMERDEPOSITS (DEPOSITNUMBER, DEPOSITDATE, CUSTOMER, DEPOSITSTATUS, "
                        "DEPOSITAMOUNT, UNAPPLIEDAMOUNT) values (8, current_date, 'Quay Cafe', 'Un-Applied', 90, 90)"));
    refreshReads();

    TfrmCustomerStats *f = openStats(QStringLiteral("Harbour Marine"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->edtCurrentInvoices->text(), money("1150.00"));
    EXPECT_EQ(f->edtOpenOrders->text(), money("400.00"));
    EXPECT_EQ(f->edtUnappliedPayments->text(), money("250.00"));
    EXPECT_TRUE(f->edtCreditLimit->isVisible());
    EXPECT_EQ(f->edtCreditLimit->text(), money("5000.00"));
    EXPECT_TRUE(f->lblAvailableCredit->isVisible());
    EXPECT_EQ(f->edtAvailableCredit->text(), money("3700.00"));
    EXPECT_EQ(f->edtLastPayment->text(), QDate::currentDate().toString(ui::dateDisplayFormat()));
    // The orders page lists the open order.
    f->pcHistory->setCurrentWidget(f->tsOpenOrders);
    settle();
    EXPECT_EQ(columnTexts(f->DBOpenOrdersView, QStringLiteral("ORDERCLASS")), QStringList{QStringLiteral("Sales Order")});
    // The payments page: the payment and the deposit, each by its style for
    // the grid menu's "Go to Payment" or "Go to Deposit".
    f->pcHistory->setCurrentWidget(f->tsPayments);
    settle();
    EXPECT_EQ(columnTexts(f->DBPaymentsView, QStringLiteral("PAYORDEPSTYLE")),
              (QStringList{QStringLiteral("Payment"), QStringLiteral("Deposit")}));
    EXPECT_EQ(columnTexts(f->DBPaymentsView, QStringLiteral("PAYRDEPNO")),
              (QStringList{QStringLiteral("1"), QStringLiteral("7")}));
    EXPECT_EQ(f->DBPaymentsView->tag(), 8001);
    EXPECT_EQ(f->DBOutstandingView->tag(), 8000);

    exec(QStringLiteral("update CUSTOMERMASTER set CREDITLIMITAPPLIES = 0 where CUSTOMER = 'Harbour Marine'"));
    refreshReads();
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    f->qryMaster_->reopen();
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("CUSTOMER"), QStringLiteral("Harbour Marine")));
    f->showEntryPage();
    settle();
    for (QWidget *w : std::initializer_list<QWidget *>{f->lblCreditLimit, f->edtCreditLimit, f->lblAvailableCredit,
                                                       f->edtAvailableCredit})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_EQ(f->edtCurrentInvoices->text(), money("1150.00"));
}

// An invoice billed to Harbour Marine whose group Quay Cafe ordered: Quay
// Cafe's history holds it for "Order Customer Only" and for either
// customer, not for "Billing Customer Only"; Harbour Marine's the other way
// round. The invoice lists and the item sales history agree.
TEST_F(CustomerStatsTest, IncludeHistoryForChoosesTheOrderOrTheBillingCustomer)
{
    addInvoice(QStringLiteral("I1"), QStringLiteral("Harbour Marine"), QStringLiteral("Quay Cafe"), 4, "60");
    addInvoice(QStringLiteral("I2"), QStringLiteral("Quay Cafe"), QStringLiteral("Quay Cafe"), 2, "40");
    const struct {
        const char *customer, *word;
        QStringList invoices;
        const char *last30;
    } cases[] = {
        {"Quay Cafe", "Order or Billing Customer", {"I1", "I2"}, "100.00"},
        {"Quay Cafe", "Order Customer Only", {"I1", "I2"}, "100.00"},
        {"Quay Cafe", "Billing Customer Only", {"I2"}, "40.00"},
        {"Harbour Marine", "Order or Billing Customer", {"I1"}, "60.00"},
        {"Harbour Marine", "Order Customer Only", {}, "0.00"},
        {"Harbour Marine", "Billing Customer Only", {"I1"}, "60.00"},
    };
    TfrmCustomerStats *f = openStats(QStringLiteral("Quay Cafe"));
    ASSERT_NE(f, nullptr);
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.customer) + " / " + c.word);
        if (f->currentCustomer() != QLatin1String(c.customer)) {
            f->pcMaster->setCurrentWidget(f->tsList);
            settle();
            ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("CUSTOMER"), QLatin1String(c.customer)));
            f->showEntryPage();
            settle();
        }
        EXPECT_EQ(f->cbxIncludeHistoryFor->count(), 3);
        f->cbxIncludeHistoryFor->setCurrentText(QLatin1String(c.word));
        settle();
        EXPECT_EQ(columnTexts(f->DBOutstandingView, QStringLiteral("INVOICENUMBER")), c.invoices);
        EXPECT_EQ(f->edtLast30Days->text(), money(c.last30));
        f->pcHistory->setCurrentWidget(f->tsInvoiceHistory);
        settle();
        EXPECT_EQ(columnTexts(f->DBHistoryView, QStringLiteral("INVOICENUMBER")), c.invoices);
        f->pcHistory->setCurrentWidget(f->tsItemSalesHistory);
        settle();
        // Newest first.
        QStringList newestFirst = c.invoices;
        std::reverse(newestFirst.begin(), newestFirst.end());
        EXPECT_EQ(columnTexts(f->DBItemSalesView, QStringLiteral("INVOICENUMBER")), newestFirst);
        f->pcHistory->setCurrentWidget(f->tsOutstandingInvoices);
        settle();
    }
    // The word goes back to the first whenever the Detail page is entered.
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    f->showEntryPage();
    settle();
    EXPECT_EQ(f->includeFor(), QStringLiteral("Order or Billing Customer"));
}

// "Go to Order" on a "Job Order" row opens the job orders on its number,
// through the grid menu of the orders page; without the job-order right
// nothing opens, and a class naming no order screen opens nothing either.
TEST_F(CustomerStatsTest, GoToOrderOpensTheOrdersScreenOnlyWithItsRight)
{
    exec(QStringLiteral("insert into JOBHEADER (ORDERNUMBER, CUSTOMER, BILLINGCUSTOMER, ORDERSTATUS, ORDERDATE) "
                        "values ('J100', 'Harbour Marine', 'Harbour Marine', 'Open', current_date)"));
    refreshReads();
    QList<QVariantList> &jobs = stubRoutine(QStringLiteral("ShowJobOrders"));
    TfrmCustomerStats *f = openStats(QStringLiteral("Harbour Marine"));
    ASSERT_NE(f, nullptr);
    f->pcHistory->setCurrentWidget(f->tsOpenOrders);
    settle();
    ASSERT_EQ(columnTexts(f->DBOpenOrdersView, QStringLiteral("ORDERCLASS")), QStringList{QStringLiteral("Job Order")});
    EXPECT_EQ(f->DBOpenOrdersView->tag(), 8005);

    core::goToMenus().PopupComponent = f->DBOpenOrdersView;
    core::goToMenus().entry(QStringLiteral("mnuGotoOrder_2"))->trigger();
    settle();
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs.first(), QVariantList{QStringLiteral("J100")});

    core::dmModule()->MainActions->find(QStringLiteral("acJobOrders"))->setEnabled(false);
    f->GotoOrder();
    settle();
    EXPECT_EQ(jobs.size(), 1) << "nothing opens without the right";

    for (const auto &[cls, routine] : std::initializer_list<std::pair<const char *, const char *>>{
             {"Sales Quote", "ShowSalesOrder"},
             {"Assembly Order", "ShowAssemblyOrder"},
             {"Job Quote", "ShowJobOrders"},
             {"Purchase Order", "ShowPurchaseOrder"},
             {"Service Call", ""}})
        EXPECT_EQ(crm::OrderTargetOfClass(QLatin1String(cls)).routine, QLatin1String(routine)) << cls;
}

// The Related commands work on the list's customer on the List page and
// on the one shown on the Detail page.
TEST_F(CustomerStatsTest, TheRelatedEntriesPassTheCustomerOfThePageShown)
{
    QList<QVariantList> &customers = stubRoutine(QStringLiteral("ShowCustomerMaster"));
    QList<QVariantList> &documents = stubRoutine(QStringLiteral("ViewDocuments"));
    TfrmCustomerStats *f = openStats(QString());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList) << "no customer given: the list";
    EXPECT_EQ(f->btnRelated->menu(), f->linksMenu());
    const auto run = [f](const char *entry) {
        f->linksMenu()->findChild<QAction *>(QLatin1String(entry))->trigger();
        settle();
    };
    run("mnuCustomers");
    ASSERT_EQ(customers.size(), 1);
    EXPECT_EQ(customers.first().value(0).toString(), QStringLiteral("Dock Supplies"));
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("CUSTOMER"), QStringLiteral("Quay Cafe")));
    f->showEntryPage();
    settle();
    run("mnuCustomerDocuments");
    ASSERT_EQ(documents.size(), 1);
    EXPECT_EQ(documents.first(), (QVariantList{QStringLiteral("Customer"), QStringLiteral("Quay Cafe")}));
    for (const char *entry : {"mnuCustomerAssets", "mnuCustomerStatistics", "mnuItemPricing", "mnuCustomerTypes"})
        EXPECT_NE(f->linksMenu()->findChild<QAction *>(QLatin1String(entry)), nullptr) << entry;
}

// The year to date by its start word; "Financial" in its start month takes
// this year's start, before it last year's.
TEST_F(CustomerStatsTest, TheYearToDateStartsByTheCompanysWord)
{
    const QDateTime now(QDate(2026, 7, 15), QTime(10, 30));
    const struct {
        const char *word;
        int month;
        QDate start, previousStart;
    } cases[] = {
        {"Calendar", 4, QDate(2026, 1, 1), QDate(2025, 1, 1)},
        {"Financial", 7, QDate(2026, 7, 1), QDate(2025, 7, 1)},
        {"Financial", 8, QDate(2025, 8, 1), QDate(2024, 8, 1)},
        {"Financial", 4, QDate(2026, 4, 1), QDate(2025, 4, 1)},
        {"Monthly", 4, QDate(), QDate()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.word) + " " + std::to_string(c.month));
        const crm::StatisticsPeriods p = crm::StatisticsPeriodsAt(now, QLatin1String(c.word), c.month);
        EXPECT_EQ(p.yearToDate.p1Start.date(), c.start);
        EXPECT_EQ(p.yearToDate.p2Start.date(), c.previousStart);
        EXPECT_EQ(p.yearToDate.p2End, QDateTime(QDate(2025, 7, 15), QTime(10, 30)));
    }
    const crm::StatisticsPeriods p = crm::StatisticsPeriodsAt(now, QStringLiteral("Calendar"), 1);
    EXPECT_EQ(p.monthToDate.p1Start, QDateTime(QDate(2026, 7, 1), QTime(0, 0)));
    EXPECT_EQ(p.monthToDate.p2Start, QDateTime(QDate(2025, 7, 1), QTime(0, 0)));
    // The previous 30 days end 31 days back; the previous 12 months 366.
    EXPECT_EQ(p.last30Days.p2End, now.addDays(-31));
    EXPECT_EQ(p.last30Days.p2Start, now.addDays(-60));
    EXPECT_EQ(p.marginPrevious12Months.end, now.addDays(-366));
    EXPECT_EQ(p.marginPrevious12Months.start, now.addDays(-730));
}

} // namespace

// The customer statistics, statements and hazards road through the real
// windows at 1366x768, typed and clicked as a user does: "Customers" →
// Harbour Marine → Related "Customer Statistics", each history page and
// "Go to Order" on an open order; the main menu's "Customer Statements"
// with its defaults → "Generate" → "Customer Statement Printing", the
// current statement previewed, all selected ones printed and flagged;
// "Customer Hazards" from the customer, a code and a group added. The rows
// stored are read back, and each window lies whole on the screen.
#include "roadtest.h"

#include "core/frmmain.h"
#include "core/moduleservices.h"
#include "crm/customers/frmbatchstatementprinting.h"
#include "crm/customers/frmcustomerhazards.h"
#include "crm/customers/frmcustomermaster.h"
#include "crm/customers/frmcustomerstats.h"
#include "crm/customers/frmstatementselection.h"
#include "jobs/frmjoborders.h"
#include "platform/ui/dbcontrols.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QTabBar>
#include <QTabWidget>

namespace {

using crm::TfrmCustomerMaster;

class StatementsRoadTest : public demotest::ScreenRoadTest {
protected:
    // The window as the user sees it, kept in /tmp to look at.
    static void snapshot(QWidget *w, const char *name)
    {
        settle();
        w->grab().save(QStringLiteral("/tmp/statementsroad-%1.png").arg(QLatin1String(name)));
    }

    // A date as the demo's rows put it, days before today.
    static QString daysAgo(int days) { return db::variantText(QDate::currentDate().addDays(-days)); }

    // The rows of a history page's data set, the columns joined by "|".
    static QStringList listed(db::DataSet *rows, std::initializer_list<const char *> columns)
    {
        QStringList out;
        for (rows->first(); !rows->eof(); rows->next()) {
            QStringList values;
            for (const char *c : columns)
                values << rows->fieldByName(QLatin1String(c)).asString();
            out << values.join(QLatin1Char('|'));
        }
        return out;
    }

    // The grid pop-up a right click on the view shows: its visible entries.
    static QStringList popupEntries(ui::TGridDBTableView *view)
    {
        const QPoint at(10, 10);
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view->viewport(), &click);
        QMenu *menu = core::goToMenus().mnuGridOptions;
        QStringList shown;
        for (QAction *a : menu->actions())
            if (a->isVisible() && !a->isSeparator())
                shown << a->text();
        return shown;
    }

    // Harbour Marine found in "Customers" by the quick search.
    TfrmCustomerMaster *harbourMarine()
    {
        auto *customers = openFromMenu<TfrmCustomerMaster>(main->SalesMenu, QStringLiteral("acCustomers"),
                                                            QStringLiteral("Customers"));
        if (!customers)
            return nullptr;
        fitsTheScreen(customers);
        type(customers->GridSearch, QStringLiteral("Harbour Marine"), false);
        QTest::keyClick(customers->GridSearch, Qt::Key_Return);
        settle();
        EXPECT_EQ(customers->currentCode(), QStringLiteral("Harbour Marine"));
        return customers;
    }
};

// "Customer Statistics" from Harbour Marine's Related menu: its Detail page
// and each history page as the demo's rows make them (it bills nothing
// yet: the only invoice it is the order customer of, the kitchen refit's
// first stage, is billed to Quay Cafe and still Planned); "Go to Order"
// on its hull repaint job opens "Job Orders" on it.
TEST_F(StatementsRoadTest, HarbourMarinesStatisticsAndItsHistoryPages)
{
    const QString refitInvoice = rows(QStringLiteral("select INVOICENUMBER from SALESINVOICEGROUPING where "
                                                     "ORDERNUMBER = 'J1004'"));
    ASSERT_FALSE(refitInvoice.isEmpty());
    TfrmCustomerMaster *customers = harbourMarine();
    ASSERT_TRUE(customers);
    ROAD_STEP(runRelated(customers, QStringLiteral("Customer Statistics")));
    auto *stats = active<crm::TfrmCustomerStats>(QStringLiteral("Customer Statistics"));
    ASSERT_TRUE(stats);
    fitsTheScreen(stats);
    snapshot(stats, "statistics");
    ASSERT_EQ(stats->pcMaster->currentWidget(), stats->tsEntry);
    EXPECT_EQ(stats->currentCustomer(), QStringLiteral("Harbour Marine"));
    // Every figure has room for an amount of hundreds of thousands.
    for (QLineEdit *figure : stats->tsEntry->findChildren<QLineEdit *>()) {
        if (figure->isVisible() && figure->isReadOnly()) {
            EXPECT_GE(figure->contentsRect().width() - 8,
                      figure->fontMetrics().horizontalAdvance(QStringLiteral("-999,999.00")))
                << figure->objectName().toStdString() << " is " << figure->width() << " wide";
        }
    }
    EXPECT_EQ(stats->includeFor(), QStringLiteral("Order or Billing Customer"));
    // Its orders are dated today; no invoice or payment of its own, only the
    // 100.00 deposit ahead of the installation order. No credit limit
    // applies, so neither credit figure shows.
    EXPECT_EQ(stats->edtLastOrder->text(), QDate::currentDate().toString(ui::dateDisplayFormat()));
    EXPECT_EQ(stats->edtLastInvoice->text(), QString());
    EXPECT_EQ(stats->edtLastPayment->text(), QString());
    EXPECT_EQ(stats->edtCurrentInvoices->text(), QStringLiteral("0.00"));
    EXPECT_EQ(stats->edtUnappliedPayments->text(), QStringLiteral("100.00"));
    for (QWidget *credit : {static_cast<QWidget *>(stats->lblCreditLimit), static_cast<QWidget *>(stats->edtCreditLimit),
                            static_cast<QWidget *>(stats->lblAvailableCredit),
                            static_cast<QWidget *>(stats->edtAvailableCredit)})
        EXPECT_FALSE(credit->isVisible()) << credit->objectName().toStdString();
    // A Planned invoice is no sale yet: every period is empty.
    for (QLineEdit *value : {stats->edtLast30Days, stats->edtPrevious30Days, stats->edtMTDThisYear,
                             stats->edtMTDLastYear, stats->edtYTDThisYear, stats->edtYTDLastYear})
        EXPECT_EQ(value->text(), QStringLiteral("0.00")) << value->objectName().toStdString();
    for (QLineEdit *ratio : {stats->edtVariance30Days, stats->edtVarianceMTD, stats->edtVarianceYTD,
                             stats->edtMargin30Days, stats->edtMargin12Months, stats->edtMarginPrevious12Months})
        EXPECT_EQ(ratio->text(), QStringLiteral("n/a")) << ratio->objectName().toStdString();

    // Each history page, its tab clicked as the user clicks it.
    const auto showPage = [&](QWidget *page, const char *shot) {
        QTabBar *tabs = stats->pcHistory->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(stats->pcHistory->indexOf(page)).center());
        settle();
        EXPECT_EQ(stats->pcHistory->currentWidget(), page);
        fitsTheScreen(stats);
        snapshot(stats, shot);
    };
    // The refit's invoice, its tenth held back as retention.
    const QString refitRow = refitInvoice + QStringLiteral("|Quay Cafe|Planned|1150.00|1035.00");
    EXPECT_EQ(listed(stats->qryOutstandingInvoices_,
                     {"INVOICENUMBER", "CUSTOMER", "INVOICESTATUS", "INVOICETOTALAMOUNT", "BALANCEDUE"}),
              QStringList{refitRow});
    ROAD_STEP(showPage(stats->tsInvoiceHistory, "invoice-history"));
    EXPECT_EQ(listed(stats->qryInvoiceHistory_,
                     {"INVOICENUMBER", "CUSTOMER", "INVOICESTATUS", "INVOICETOTALAMOUNT", "BALANCEDUE"}),
              QStringList{refitRow});
    ROAD_STEP(showPage(stats->tsPayments, "payments"));
    EXPECT_EQ(listed(stats->qryPayments_, {"PAYORDEPSTYLE", "PAYORDEPAMOUNT", "PAYORDEPAPPAMOUNT",
                                           "PAYORDEPUNAPPAMOUNT", "CUSTOMER"}),
              QStringList{QStringLiteral("Deposit|100.00|0.00|100.00|Harbour Marine")});
    ROAD_STEP(showPage(stats->tsOpenOrders, "open-orders"));
    // Its jobs (the refit billed to Quay Cafe among them), job quotes, the
    // sales quote and its sales and hire orders: nothing closed.
    EXPECT_EQ(listed(stats->qryOpenOrders_, {"ORDERNUMBER", "ORDERCLASS", "BILLINGCUSTOMER"}),
              (QStringList{"J1004|Job Order|Quay Cafe", "J1005|Job Order|Harbour Marine",
                           "J1006|Job Order|Harbour Marine", "J1001|Job Order|Harbour Marine",
                           "J1002|Job Order|Harbour Marine", "J1003|Job Quote|Harbour Marine",
                           "J1003-1|Job Quote|Harbour Marine", "J1007|Job Order|Harbour Marine",
                           "J1008|Job Order|Harbour Marine", "SD1|Sales Quote|Harbour Marine",
                           "SD3|Sales Order|Harbour Marine", "SD4|Sales Order|Harbour Marine",
                           "SD6|Sales Order|Harbour Marine", "SD7|Sales Order|Harbour Marine",
                           "SD8|Sales Order|Harbour Marine"}));
    ROAD_STEP(showPage(stats->tsItemSalesHistory, "item-sales"));
    EXPECT_TRUE(stats->qryItemSalesHistory_->isEmpty()) << "a Planned invoice sold nothing yet";

    // "Go to Order" from the grid's pop-up on the hull repaint job.
    ROAD_STEP(showPage(stats->tsOpenOrders, "open-orders"));
    ASSERT_TRUE(stats->qryOpenOrders_->locate(QStringLiteral("ORDERNUMBER"), QStringLiteral("J1005")));
    settle();
    EXPECT_TRUE(popupEntries(stats->DBOpenOrdersView).contains(QStringLiteral("Go to Order")));
    QAction *gotoOrder = core::goToMenus().entry(QStringLiteral("mnuGotoOrder_2"));
    ASSERT_TRUE(gotoOrder && gotoOrder->isVisible());
    core::goToMenus().mnuGridOptions->hide();
    gotoOrder->trigger();
    settle();
    auto *jobs = active<jobs::TfrmJobOrders>(QStringLiteral("Job Orders"));
    ASSERT_TRUE(jobs);
    EXPECT_EQ(fieldText(jobs->qryMasterEntry_, "ORDERNUMBER"), QStringLiteral("J1005"));
    EXPECT_EQ(fieldText(jobs->qryMasterEntry_, "ORDERDESCRIPTION"), QStringLiteral("Hull repaint of the pilot launch"));
    fitsTheScreen(jobs);
    jobs->close();
    stats->close();
    customers->close();
    settle();
}

// The main menu's "Customer Statements" as at today, its transactions from
// thirty days ago (typed over the first of the month it offers, so that the
// statement holds the same demo rows whatever day of the month the test
// runs on: the invoice paid in full twenty days ago inside, the part
// payment of 35 days ago outside) → "Generate": a statement for
// each customer that takes one, Dockside Fisheries' over three periods;
// "Print Current Statement" previews Dockside's, "Print All Selected
// Statements" prints both and Yes flags what they showed.
TEST_F(StatementsRoadTest, TheMonthsStatementsGeneratedPreviewedPrintedAndFlagged)
{
    const QDate today = QDate::currentDate();
    const auto dockside = [this](int age) {
        return rows(QStringLiteral("select INVOICENUMBER from SALESINVOICEHEADER where CUSTOMER = 'Dockside Fisheries' "
                                   "and INVOICETYPE = 'Direct Invoice' and INVOICEDATE = current_date - %1")
                        .arg(age));
    };
    const QString partPaid = dockside(40), oldest = dockside(70), paidInFull = dockside(20);
    ASSERT_FALSE(partPaid.isEmpty());
    ASSERT_FALSE(oldest.isEmpty());
    // What went before the from date and is settled stays off: the part
    // payment of 35 days ago.
    const QString partPayment = rows(QStringLiteral("select PAYMENTNUMBER from CUSTOMERPAYMENTS where REFERENCE = "
                                                    "'Part payment'"));
    ASSERT_FALSE(partPayment.isEmpty());

    QString preview, shownOnOpen;
    bool printed = false;
    int mark = messageMark();
    onDialog(QStringLiteral("Customer Statements"), [&](QWidget *selection) {
        fitsTheScreen(selection);
        snapshot(selection, "selection");
        const auto dates = selection->findChildren<ui::TTypedDateTimeEdit *>();
        ASSERT_EQ(dates.size(), 2);
        EXPECT_EQ(dates.at(0)->date(), today);
        EXPECT_EQ(dates.at(1)->date(), crm::FirstOfMonth(today));
        type(dates.at(1), today.addDays(-30).toString(dates.at(1)->displayFormat()));
        ASSERT_EQ(dates.at(1)->date(), today.addDays(-30));
        onDialog(QStringLiteral("Customer Statement Printing"), [&](QWidget *w) {
            auto *screen = qobject_cast<crm::TfrmBatchStatementPrinting *>(w);
            ASSERT_TRUE(screen);
            fitsTheScreen(screen);
            snapshot(screen, "printing");
            shownOnOpen = listed(screen->qryStatements_, {"CUSTOMER", "SELECTEDFORPRINT", "OUTPUTFORSTATEMENT"})
                              .join(QLatin1Char(';'));
            // Dockside's row clicked, then previewed through "Report
            // Options" → Screen.
            ui::TGridDBTableView *grid = screen->DBViewStatements;
            const QModelIndex docksideRow = grid->model()->index(0, columnOf(grid, QStringLiteral("CUSTOMER")));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(docksideRow).center());
            settle();
            ASSERT_EQ(fieldText(screen->qryStatements_, "CUSTOMER"), QStringLiteral("Dockside Fisheries"));
            preview = previewedPdf(QStringLiteral("statement.pdf"), [&] {
                onDialog(QStringLiteral("Report Options"), [](QWidget *options) {
                    auto *toScreen = options->findChild<QPushButton *>(QStringLiteral("btnScreen"));
                    ASSERT_TRUE(toScreen);
                    toScreen->click();
                });
                click(screen, QStringLiteral("Print Current Statement"));
                settle(20);
            });
            EXPECT_TRUE(dialogSeen[QStringLiteral("Report Options")]);
            // Nothing is flagged before the question is answered.
            EXPECT_EQ(rows(QStringLiteral("select count(*) from CUSTOMERMASTER where LASTSTATEMENTTIME is not null")),
                      QStringLiteral("0"));
            mark = messageMark();
            click(screen, QStringLiteral("Print All Selected Statements"));
            printed = true;
        });
        click(selection, QStringLiteral("Generate"));
    });
    QAction *entry = menuEntry(main->SalesMenu, QStringLiteral("acCustomerStatements"));
    ASSERT_TRUE(entry);
    entry->trigger();
    settle();
    ASSERT_TRUE(dialogSeen[QStringLiteral("Customer Statement Printing")]) << "no printing screen after Generate";
    ASSERT_TRUE(printed);
    EXPECT_EQ(shownOnOpen, QStringLiteral("Dockside Fisheries|1|Print Only;Harbour Marine|1|Print Only"));
    EXPECT_EQ(messagesSince(mark), QStringList{crm::kFlagStatementsQuestion});

    // The run's statements. Dockside Fisheries: today's deposit, credit and
    // payments current (-250.00 - 115.00 - 80.00 - 45.00); within 30 days
    // 195.00 + 345.00 open, the 460.00 invoice and its payment settled in
    // the month at 0.00, the rest of the 200.00 payment -50.00 and the
    // 120.00 payment; the 345.00 invoice of 40 days ago at the 200.00 its
    // part payment left; the 115.00 of 70 days ago. Its payments still hold
    // 50 + 120 + 80 + 45, its deposit 250. Harbour Marine: its 100.00
    // deposit.
    EXPECT_EQ(rows(QStringLiteral("select CUSTOMER, PERIOD0AMOUNT, PERIOD1AMOUNT, PERIOD2AMOUNT, PERIOD3AMOUNT, "
                                  "PERIOD4AMOUNT, TOTALBALANCE, UNAPPLIEDPAYMENTS, UNAPPLIEDDEPOSITS from "
                                  "CUSTOMERSTATEMENTHEADER order by CUSTOMER")),
              QStringLiteral("Dockside Fisheries|-490.00|370.00|200.00|115.00|0.00|195.00|295.00|250.00;"
                             "Harbour Marine|-100.00|0.00|0.00|0.00|0.00|-100.00|0.00|100.00"));
    EXPECT_EQ(rows(QStringLiteral("select PERIODNUMBER, TRANSACTIONTYPE, TRANSACTIONNUMBER, TRANSACTIONAMOUNT, "
                                  "TRANSACTIONBALANCE from CUSTOMERSTATEMENTDETAIL where CUSTOMER = 'Dockside "
                                  "Fisheries' and TRANSACTIONDATE < current_date - 15 order by TRANSACTIONDATE")),
              QStringLiteral("3|Invoice|%1|115.00|115.00;2|Invoice|%2|345.00|200.00;1|Invoice|%3|460.00|0.00")
                  .arg(oldest, partPaid, paidInFull));
    EXPECT_EQ(rows(QStringLiteral("select count(*) from CUSTOMERSTATEMENTDETAIL where TRANSACTIONTYPE = 'Payment' "
                                  "and TRANSACTIONNUMBER = :P"),
                   {{QStringLiteral("P"), partPayment}}),
              QStringLiteral("0"));

    // The preview of the current statement, Dockside's: its address, its
    // lines, the period totals under their captions, the balance.
    const QString dd = QStringLiteral("dd/MM/yyyy");
    for (const QStringList &line : QList<QStringList>{
             {"Account", "Dockside Fisheries"},
             {"As at", today.toString(dd)},
             {"8 Slipway Road"},
             {today.addDays(-70).toString(dd), "Invoice", oldest, "115.00", "115.00"},
             {today.addDays(-40).toString(dd), "Invoice", partPaid, "345.00", "200.00"},
             {today.addDays(-20).toString(dd), "Invoice", paidInFull, "460.00", "0.00"},
             {today.addDays(-2).toString(dd), "Payment", "-200.00", "-50.00"},
             {today.toString(dd), "Deposit", "-250.00", "-250.00"},
             {"Current", "Period 1", "Period 2", "Period 3", "Period 4 +"},
             {"-490.00", "370.00", "200.00", "115.00", "0.00"},
             {"Total Due", "195.00"},
             {"Page 1 of 1"}})
        EXPECT_TRUE(lineHolds(preview, line)) << line.join(QLatin1Char(' ')).toStdString() << " in\n"
                                              << preview.toStdString();
    EXPECT_FALSE(preview.contains(QStringLiteral("Harbour Marine")));
    // Printed, each to the printer; the last one, Harbour Marine's, is what
    // the printer file holds.
    const QString paper = pdfText(printedPdf);
    for (const QStringList &line :
         QList<QStringList>{{"Account", "Harbour Marine"}, {"14 Wharf Road"}, {today.toString(dd), "Deposit", "-100.00",
                                                                              "-100.00"},
                            {"Total Due", "-100.00"}, {"Page 1 of 1"}})
        EXPECT_TRUE(lineHolds(paper, line)) << line.join(QLatin1Char(' ')).toStdString() << " in\n"
                                            << paper.toStdString();

    // Yes: what the statements showed is flagged, nothing else (Quay Cafe
    // takes no statement, the part payment was not on one); both customers
    // were stated as at today.
    EXPECT_EQ(rows(QStringLiteral("select CUSTOMER, BEENPRINTEDONSTATEMENT, count(*) from SALESINVOICEHEADER group "
                                  "by 1, 2 order by 1, 2")),
              QStringLiteral("Dockside Fisheries|1|6;Quay Cafe|0|3"));
    EXPECT_EQ(rows(QStringLiteral("select PAYMENTNUMBER from CUSTOMERPAYMENTS where BEENPRINTEDONSTATEMENT = 0")),
              partPayment);
    EXPECT_EQ(rows(QStringLiteral("select CUSTOMER, BEENPRINTEDONSTATEMENT from CUSTOMERDEPOSITS order by CUSTOMER")),
              QStringLiteral("Dockside Fisheries|1;Harbour Marine|1"));
    EXPECT_EQ(rows(QStringLiteral("select CUSTOMER, cast(LASTSTATEMENTTIME as date) from CUSTOMERMASTER where "
                                  "LASTSTATEMENTTIME is not null order by CUSTOMER")),
              QStringLiteral("Dockside Fisheries|%1;Harbour Marine|%1").arg(db::variantText(today)));
}

// "Customer Hazards" from Harbour Marine's Related menu, beside the demo's
// WHARF group: an unknown code refused in its cell; "slip" typed becomes
// SLIP with the hazard's texts; a second row, the WHARF group at the boat
// yard, takes the group's description and no location or notes.
TEST_F(StatementsRoadTest, HarbourMarinesHazardsACodeAndAGroupAdded)
{
    TfrmCustomerMaster *customers = harbourMarine();
    ASSERT_TRUE(customers);
    QStringList refused;
    onDialog(QStringLiteral("Customer Hazards"), [&](QWidget *w) {
        auto *f = qobject_cast<crm::TfrmCustomerHazards *>(w);
        ASSERT_TRUE(f);
        fitsTheScreen(f);
        ASSERT_EQ(f->pcMaster->currentWidget(), f->tsDetail);
        EXPECT_EQ(f->qryMasterEntry_->recordCount(), 1) << "the demo's WHARF";
        ui::TGridDBTableView *grid = f->DBEntryView;
        // A refused cell keeps its editor open until Escape.
        const auto typeRefused = [&](int row, const QString &field, const QString &text) {
            const int mark = messageMark();
            typeIntoCell(grid, row, field, text);
            settle(3);
            const QModelIndex cell = grid->model()->index(row, columnOf(grid, field));
            QWidget *editor = grid->indexWidget(cell);
            refused << shownSince(mark) + (editor ? QString() : QStringLiteral(" (focus lost)"));
            if (editor)
                QTest::keyClick(editor, Qt::Key_Escape);
            settle(3);
        };
        const auto addRow = [&] {
            click(f, QStringLiteral("Add"));
            EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
            return f->qryMasterEntry_->recNo();
        };
        const auto save = [&] {
            const int mark = messageMark();
            click(f, QStringLiteral("Save"));
            EXPECT_EQ(messagesSince(mark), QStringList());
            EXPECT_FALSE(f->qryMasterEntry_->isEditing());
        };

        int row = addRow();
        typeRefused(row, QStringLiteral("CODEORGROUP"), QStringLiteral("NOPE"));
        typeIntoCell(grid, row, QStringLiteral("CODEORGROUP"), QStringLiteral("slip"));
        settle(3);
        EXPECT_EQ(fieldText(f->qryMasterEntry_, "DESCRIPTION"), QStringLiteral("Wet floors"));
        snapshot(f, "hazards");
        save();

        row = addRow();
        typeRefused(row, QStringLiteral("DELIVERYNAME"), QStringLiteral("Kitchen"));
        typeIntoCell(grid, row, QStringLiteral("DELIVERYNAME"), QStringLiteral("boat yard"));
        typeIntoCell(grid, row, QStringLiteral("HAZARDSTYLE"), QStringLiteral("Group"));
        typeIntoCell(grid, row, QStringLiteral("CODEORGROUP"), QStringLiteral("wharf"));
        settle(3);
        save();
        fitsTheScreen(f);
        snapshot(f, "hazards-saved");
        click(f, QStringLiteral("Close"));
    });
    ROAD_STEP(runRelated(customers, QStringLiteral("Customer Hazards")));
    ASSERT_TRUE(dialogSeen[QStringLiteral("Customer Hazards")]);
    EXPECT_EQ(refused, (QStringList{QStringLiteral("Sorry - This Code does not exist"),
                                    QStringLiteral("Sorry - This Address Name does not exist for this Customer")}));
    EXPECT_EQ(rows(QStringLiteral("select coalesce(DELIVERYNAME, '-'), HAZARDSTYLE, CODEORGROUP, OVERRIDEHAZARD, "
                                  "DESCRIPTION, coalesce(HAZARDLOCATION, ''), coalesce(HAZARDNOTES, '') from "
                                  "CUSTOMERHAZARDS where CUSTOMER = 'Harbour Marine' order by SYSUNIQUEID")),
              QStringLiteral("-|Group|WHARF|0|Work on the wharf||;"
                             "-|Code|SLIP|0|Wet floors|Wharf edge and wash-down bays|Floors stay wet after wash-down.;"
                             "Boat Yard|Group|WHARF|0|Work on the wharf||"));
    customers->close();
    settle();
}

} // namespace

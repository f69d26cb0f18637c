// The sales desk's road through the "Operations Centre" at 1366x768, typed
// and clicked as a user does when Harbour Marine rings: CRM → "Operations
// Centre", the name typed, F5; its invoices, payments, job J1005, notes and
// tickets and nothing of Quay Cafe; an invoice previewed (its Inquiry and
// Report pages) and printed; "Show Relationship" and "Back"; "New Sales
// Order" adding an order for Harbour Marine and the list refreshed on the
// way back; "Create Note"; "Period 2" of the balances bar moving "Date
// From"; "Statement"; the "KPI", "Statistics" and "Info" pages. The rows
// stored are read back and each window lies whole on the screen.
#include "roadtest.h"

#include "core/frmmain.h"
#include "crm/attachments/frmhistorynotes.h"
#include "crm/centre/activitykpis.h"
#include "crm/centre/activitypreview.h"
#include "crm/centre/frmactivitycentre.h"
#include "crm/customers/frmbatchstatementprinting.h"
#include "platform/report/exports.h"
#include "platform/report/preview.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "sales/frmneworder.h"
#include "sales/frmsalesorders.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

namespace {

using crm::TfrmActivityCentre;

class OcRoadTest : public demotest::ScreenRoadTest {
protected:
    static QDate daysAgo(int Days) { return QDate::currentDate().addDays(-Days); }

    // Harbour Marine's two open invoices, 115.00 of ten days ago and 130.00
    // of 45 days ago, as the invoicing of earlier days left them.
    void harbourInvoices()
    {
        const struct {
            const char *number;
            int age;
            const char *amount;
        } invoices[] = {{"1101", 10, "115"}, {"1102", 45, "130"}};
        for (const auto &i : invoices) {
            exec(QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, INVOICEDATE, INVOICEDUEDATE, CUSTOMER, "
                                "INVOICEORCREDIT) values (:N, :D, :D, 'Harbour Marine', 'Invoice')"),
                 {{QStringLiteral("N"), QLatin1String(i.number)}, {QStringLiteral("D"), daysAgo(i.age)}});
            exec(QStringLiteral("insert into SALESINVOICELINES (INVOICENUMBER, GROUPNO, LINENUMBER, CODETYPE, "
                                "LINECODE, LINEDESCRIPTION, INVOICEQTY, INVOICEUNITPRICE, EXTENDEDNETTPRICE) values (:N, 1, 10, "
                                "'Descriptor Code', 'INSTALL', 'Winch service', 1, cast(:A as numeric(18,2)), "
                                "cast(:A as numeric(18,2)))"),
                 {{QStringLiteral("N"), QLatin1String(i.number)}, {QStringLiteral("A"), QLatin1String(i.amount)}});
        }
    }

    // The tab of that caption clicked.
    static void showTab(QTabWidget *tabs, const QString &caption)
    {
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i).remove(QLatin1Char('&')) == caption) {
                ASSERT_TRUE(tabs->isTabVisible(i)) << caption.toStdString() << " is hidden";
                QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
                settle(20);
                ASSERT_EQ(tabs->currentIndex(), i) << caption.toStdString();
                return;
            }
        FAIL() << "no tab " << caption.toStdString();
    }

    // The top bar's button of that caption, clicked.
    static void clickDocumentButton(TfrmActivityCentre *f, const QString &caption)
    {
        for (QAction *a : f->tbDocuments->actions())
            if (a->text().remove(QLatin1Char('&')) == caption) {
                QWidget *b = f->tbDocuments->widgetForAction(a);
                ASSERT_TRUE(b && b->isVisible() && b->isEnabled()) << '"' << caption.toStdString() << "\" is not offered";
                QTest::mouseClick(b, Qt::LeftButton);
                settle(20);
                return;
            }
        FAIL() << "no button \"" << caption.toStdString() << '"';
    }

    // The grids of the page shown with rows in them.
    static int gridsWithRows(QWidget *page)
    {
        int grids = 0;
        for (ui::TGridDBTableView *v : page->findChildren<ui::TGridDBTableView *>())
            if (v->isVisible() && v->model() && v->model()->rowCount() > 0)
                ++grids;
        return grids;
    }

    // The text the page's first grid shows in the value column of the row
    // whose key column reads Key.
    static QString cells(QWidget *page, const char *keyField, const char *valueField, const QString &key)
    {
        for (ui::TGridDBTableView *v : page->findChildren<ui::TGridDBTableView *>()) {
            const int k = columnOf(v, QLatin1String(keyField)), c = columnOf(v, QLatin1String(valueField));
            if (k < 0 || c < 0)
                continue;
            for (int r = 0; r < v->model()->rowCount(); ++r)
                if (v->model()->index(r, k).data().toString().trimmed() == key)
                    return v->model()->index(r, c).data().toString().trimmed();
            return QStringLiteral("no row ") + key;
        }
        return QStringLiteral("no grid");
    }

    int historyRows(const char *user = "ADMIN") const
    {
        return rows(QStringLiteral("select count(*) from OPCENTREHISTORY where SYSUSERCREATED = :U"),
                    {{QStringLiteral("U"), QLatin1String(user)}})
            .toInt();
    }

    // A history row of that user's earlier session.
    void earlierHistory(const char *user, const char *company)
    {
        exec(QStringLiteral("execute block (U varchar(50) = :U, C varchar(100) = :C) as begin "
                            "rdb$set_context('USER_SESSION', 'TVN_USERNAME', :U); "
                            "insert into OPCENTREHISTORY (COMPANYTYPE, COMPANYNAME, ACTIVITYMODE) "
                            "values ('Customer', :C, 'Activity'); end"),
             {{QStringLiteral("U"), QLatin1String(user)}, {QStringLiteral("C"), QLatin1String(company)}});
    }
};

TEST_F(OcRoadTest, HarbourMarineRingsTheSalesDesk)
{
    harbourInvoices();
    // Harbour Marine pays 50.00 at the counter, not applied yet.
    {
        QPointer<invoicing::TfrmCustomerPayments> pay = enterPayment(QStringLiteral("Harbour Marine"),
                                                                     QStringLiteral("50.00"));
        ASSERT_TRUE(pay);
        pay->close();
        settle();
    }
    const QString payment = rows(QStringLiteral("select PAYMENTNUMBER from CUSTOMERPAYMENTS where CUSTOMER = "
                                                "'Harbour Marine' and PAYMENTAMOUNT = 50"));
    ASSERT_FALSE(payment.isEmpty());
    // ADMIN's history of yesterday's session, and a colleague's.
    earlierHistory("ADMIN", "Quay Cafe");
    earlierHistory("SAM", "Dockside Fisheries");
    ASSERT_EQ(historyRows("ADMIN"), 1);

    auto *f = openFromMenu<TfrmActivityCentre>(main->CRMMenu, QStringLiteral("acOC"), QStringLiteral("Operations Centre"));
    ASSERT_TRUE(f);
    settle(20);
    // The list's fifteen columns, the lines an inquiry lays out in the
    // preview and the preview's lists of the customer are wider than their
    // panes at 1366: they scroll sideways.
    const QStringList wide{QStringLiteral("DBViewActivityList"), QStringLiteral("DBViewInquiryDetail"),
                           QStringLiteral("DBViewContacts"),     QStringLiteral("DBViewCustomerAssets"),
                           QStringLiteral("DBViewPricing"),      QStringLiteral("DBViewProductHistory")};
    fitsTheScreen(f, wide);
    picture(f, QStringLiteral("oc-1-opened"));
    // Opened: ninety days back to today, "Customer", "Activity", Refresh
    // pressed and nothing listed yet.
    EXPECT_EQ(f->dateFrom(), daysAgo(90));
    EXPECT_EQ(f->dateTo(), QDate::currentDate());
    EXPECT_EQ(f->companyType(), QStringLiteral("Customer"));
    EXPECT_EQ(f->cbxMode->currentText(), QStringLiteral("Activity"));
    EXPECT_TRUE(f->btnRefresh->isChecked());
    EXPECT_FALSE(f->qryActivityList_->isActive());
    // No activity previewed: no page and no preview toolbar.
    for (int i = 0; i < f->preview()->count(); ++i)
        EXPECT_FALSE(f->preview()->isTabVisible(i)) << f->preview()->tabText(i).toStdString();
    EXPECT_FALSE(f->preview()->previewToolbar()->isVisible());
    EXPECT_EQ(historyRows(), 0) << "ADMIN's earlier history is kept";
    EXPECT_EQ(historyRows("SAM"), 1) << "a colleague's history is gone";
    // "All" and the customer's twelve activity types.
    {
        QStringList offered;
        for (int i = 0; i < f->cbxActivityType->count(); ++i)
            offered << f->cbxActivityType->itemText(i);
        ASSERT_FALSE(offered.isEmpty());
        EXPECT_EQ(offered.takeFirst(), QStringLiteral("All"));
        offered.sort();
        EXPECT_EQ(offered, (QStringList{QStringLiteral("Call Ticket"), QStringLiteral("Delivery"),
                                        QStringLiteral("Deposit"), QStringLiteral("Document"),
                                        QStringLiteral("Email"), QStringLiteral("History Note"),
                                        QStringLiteral("Invoice"), QStringLiteral("Job Order"),
                                        QStringLiteral("POS Sale"), QStringLiteral("Payment"),
                                        QStringLiteral("Recurring Invoice"), QStringLiteral("Sales Order")}));
    }

    // Harbour Marine typed, F5.
    type(f->edtCompanyName, QStringLiteral("Harbour Marine"));
    settle();
    QTest::keyClick(f->DBViewActivityList, Qt::Key_F5);
    settle(20);
    ASSERT_TRUE(f->qryActivityList_->isActive());
    const QStringList harbour = centreListed(f);
    for (const QString &expected : {QStringLiteral("Invoice 1101"), QStringLiteral("Invoice 1102"),
                                    QStringLiteral("Payment ") + payment, QStringLiteral("Job Order J1005"),
                                    QStringLiteral("Call Ticket 1")})
        EXPECT_TRUE(harbour.contains(expected)) << expected.toStdString() << " is not listed: "
                                                << harbour.join(QStringLiteral(", ")).toStdString();
    EXPECT_GE(harbour.filter(QStringLiteral("History Note ")).size(), 2) << harbour.join(QStringLiteral(", ")).toStdString();
    EXPECT_GE(harbour.filter(QStringLiteral("Call Ticket ")).size(), 2) << harbour.join(QStringLiteral(", ")).toStdString();
    {
        db::SqlDataSet *list = f->qryActivityList_;
        QDate previous = QDate::currentDate();
        for (int r = 0; r < list->recordCount(); ++r) {
            EXPECT_EQ(list->valueAt(r, QStringLiteral("ACTIVITYCOMPANYNAME")).toString().trimmed(),
                      QStringLiteral("Harbour Marine"))
                << harbour.at(r).toStdString();
            EXPECT_FALSE(list->valueAt(r, QStringLiteral("ACTIVITYDESCRIPTION")).toString().contains(QStringLiteral("Quay Cafe")))
                << harbour.at(r).toStdString();
            const QDate date = list->valueAt(r, QStringLiteral("ACTIVITYDATE")).toDate();
            EXPECT_LE(date, previous) << "not newest first at " << harbour.at(r).toStdString();
            previous = date;
        }
        // Quay Cafe's invoices 5, 1001 and 1002 are not Harbour Marine's.
        for (const char *theirs : {"Invoice 5", "Invoice 1001", "Invoice 1002"})
            EXPECT_FALSE(harbour.contains(QLatin1String(theirs))) << theirs;
    }
    EXPECT_EQ(historyRows(), 1);
    fitsTheScreen(f, wide);
    picture(f, QStringLiteral("oc-2-harbour-marine"));

    // The balances bar: 115.00 in Period 1, 130.00 in Period 2, 50.00
    // unapplied, 195.00 in all.
    const auto amount = [f](const char *box) {
        auto *e = f->findChild<QLineEdit *>(QLatin1String(box));
        return e ? e->text() : QStringLiteral("no box");
    };
    EXPECT_TRUE(amount("edtTotalBalance").endsWith(QStringLiteral("195.00"))) << amount("edtTotalBalance").toStdString();
    EXPECT_TRUE(amount("edtPeriod1Balance").endsWith(QStringLiteral("115.00"))) << amount("edtPeriod1Balance").toStdString();
    EXPECT_TRUE(amount("edtPeriod2Balance").endsWith(QStringLiteral("130.00"))) << amount("edtPeriod2Balance").toStdString();
    // The unapplied payment is a credit, as the aging run shows it.
    EXPECT_TRUE(amount("edtUnappliedBalance").endsWith(QStringLiteral("-50.00"))) << amount("edtUnappliedBalance").toStdString();
    // Its priority note "Pontoon deposit query".
    auto *priority = f->findChild<QLabel *>(QStringLiteral("lblPriorityNotes"));
    ASSERT_TRUE(priority);
    EXPECT_EQ(priority->text(), QStringLiteral("IMPORTANT: There is 1 Priority History Note"));

    // The invoice of ten days ago: its Inquiry and Report pages.
    ROAD_STEP(centreClickRow(f, QStringLiteral("Invoice"), QStringLiteral("1101")));
    crm::TActivityPreview *preview = f->preview();
    EXPECT_EQ(f->currentKind(), QStringLiteral("Sales Invoice"));
    EXPECT_TRUE(preview->isPageShown(QStringLiteral("Inquiry")));
    EXPECT_TRUE(preview->isPageShown(QStringLiteral("Report")));
    EXPECT_FALSE(preview->isPageShown(QStringLiteral("Notes")));
    EXPECT_EQ(preview->currentWidget(), preview->page(QStringLiteral("Inquiry")));
    fitsTheScreen(f, wide);
    picture(f, QStringLiteral("oc-3-invoice-inquiry"));
    ROAD_STEP(showTab(preview, QStringLiteral("Report")));
    auto *report = preview->findChild<report::ReportPreview *>(QStringLiteral("ReportPreview"));
    ASSERT_TRUE(report);
    ASSERT_GT(report->pageCount(), 0) << "the Report page shows nothing";
    {
        const QString pdf = testsupport::scratchDir() + QStringLiteral("/oc-report-page.pdf");
        QString error;
        ASSERT_TRUE(report::exportByKind(*report->pages(), QStringLiteral("PDF"), pdf, &error)) << error.toStdString();
        const QString text = pdfText(pdf);
        for (const char *held : {"1101", "Harbour Marine", "115.00"})
            EXPECT_TRUE(text.contains(QLatin1String(held))) << "the Report page lacks " << held << ":\n"
                                                             << text.toStdString();
    }
    fitsTheScreen(f, wide);
    picture(f, QStringLiteral("oc-4-invoice-report"));

    // The customer's own pages beside the invoice: its contacts, its
    // copier, its price levels and what it was invoiced.
    for (const char *page : {"Contacts", "Assets", "Pricing", "History"}) {
        SCOPED_TRACE(page);
        ROAD_STEP(showTab(preview, QLatin1String(page)));
        EXPECT_EQ(gridsWithRows(preview->page(QLatin1String(page))), 1);
        fitsTheScreen(f, wide);
        picture(f, QStringLiteral("oc-4-") + QString::fromLatin1(page).toLower());
    }

    // "Print": the invoice, not the proforma, to the screen.
    ROAD_STEP(showTab(preview, QStringLiteral("Inquiry")));
    modalWaitMs = 20000;
    bool askedProforma = false, printOptions = false;
    QString preference;
    whenModalUp([](QWidget *w) { return qobject_cast<core::TfrmProforma *>(w) != nullptr; },
                [&askedProforma](QWidget *w) {
                    auto *d = static_cast<core::TfrmProforma *>(w);
                    askedProforma = true;
                    fitsTheScreen(d);
                    picture(d, QStringLiteral("oc-5-invoice-or-proforma"));
                    d->rbInvoice->setChecked(true);
                    d->chbxPreview->setChecked(true);
                    QTest::mouseClick(d->btnOK, Qt::LeftButton);
                });
    whenModalUp([](QWidget *w) { return qobject_cast<core::TfrmPrintOption *>(w) != nullptr; },
                [&printOptions, &preference](QWidget *w) {
                    auto *options = static_cast<core::TfrmPrintOption *>(w);
                    printOptions = true;
                    preference = options->lblMessage->text();
                    fitsTheScreen(options);
                    picture(options, QStringLiteral("oc-5-print-options"));
                    QTest::mouseClick(options->btnScreen, Qt::LeftButton);
                },
                [] {});
    const QString printed = previewedPdf(QStringLiteral("oc-invoice.pdf"), [&] {
        QWidget *print = preview->previewToolbar()->widgetForAction(preview->acPrint);
        ASSERT_TRUE(print && print->isVisible()) << "no \"Print\" on the preview";
        QTest::mouseClick(print, Qt::LeftButton);
        settle(20);
    });
    modalTimers.reset();
    modalWaitMs = 1500;
    EXPECT_TRUE(askedProforma);
    EXPECT_TRUE(printOptions);
    // The print options name how the customer wants its invoices.
    EXPECT_EQ(preference, QStringLiteral("Customer Preference: ")
                              + rows(QStringLiteral("select OUTPUTFORINVOICE from CUSTOMERMASTER where CUSTOMER = "
                                                    "'Harbour Marine'")));
    for (const char *held : {"1101", "Harbour Marine", "14 Wharf Road", "115.00"})
        EXPECT_TRUE(printed.contains(QLatin1String(held))) << "the printed invoice lacks " << held << ":\n"
                                                            << printed.toStdString();
    activate(f);
    settle();

    // "Show Relationship" on the invoice: what belongs to it.
    const QString invoiceRow = f->currentValue(QStringLiteral("UNIQUEID")).toString();
    ROAD_STEP(centrePopup(f, QStringLiteral("Show Relationship")));
    EXPECT_EQ(f->cbxMode->currentText(), QStringLiteral("Relationship"));
    EXPECT_EQ(f->cbxActivityType->currentText(), QStringLiteral("Invoice"));
    EXPECT_EQ(f->edtActivityID->text(), QStringLiteral("1101"));
    ASSERT_TRUE(f->qryActivityList_->isActive());
    EXPECT_TRUE(centreListed(f).contains(QStringLiteral("Invoice 1101"))) << centreListed(f).join(QStringLiteral(", ")).toStdString();
    EXPECT_FALSE(centreListed(f).contains(QStringLiteral("Invoice 1102"))) << centreListed(f).join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(f->btnBack->isEnabled());
    EXPECT_EQ(historyRows(), 2);
    fitsTheScreen(f, wide);
    picture(f, QStringLiteral("oc-6-relationship"));

    // "Back": Harbour Marine's activities again, on the invoice.
    ROAD_STEP(click(f, QStringLiteral("Back")));
    EXPECT_EQ(f->cbxMode->currentText(), QStringLiteral("Activity"));
    EXPECT_EQ(f->companyName(), QStringLiteral("Harbour Marine"));
    ASSERT_TRUE(f->qryActivityList_->isActive());
    EXPECT_EQ(centreListed(f), harbour);
    EXPECT_EQ(f->currentValue(QStringLiteral("UNIQUEID")).toString(), invoiceRow);
    EXPECT_EQ(historyRows(), 1);
    EXPECT_FALSE(f->btnBack->isEnabled());
    picture(f, QStringLiteral("oc-7-back"));

    // "New Sales Order": the order screen adds an order for Harbour Marine,
    // its creation dialog asking only for the sales type.
    QString customerOffered;
    onDialog(QStringLiteral("Sales Order Creation"), [&customerOffered](QWidget *w) {
        auto *d = qobject_cast<sales::TfrmNewOrder *>(w);
        ASSERT_TRUE(d);
        fitsTheScreen(d);
        customerOffered = d->edtCustSupplier->text();
        type(d->edtType, QStringLiteral("DELIVERY"));
        picture(d, QStringLiteral("oc-8-sales-order-creation"));
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
    });
    ROAD_STEP(clickDocumentButton(f, QStringLiteral("New Sales Order")));
    settle(20);
    EXPECT_TRUE(dialogSeen[QStringLiteral("Sales Order Creation")]);
    EXPECT_EQ(customerOffered, QStringLiteral("Harbour Marine"));
    auto *order = active<sales::TfrmSalesOrders>(QStringLiteral("Sales Orders"));
    ASSERT_TRUE(order);
    const QString orderNo = fieldText(order->qryMasterEntry_, "ORDERNUMBER");
    ASSERT_FALSE(orderNo.isEmpty());
    EXPECT_EQ(rows(QStringLiteral("select CUSTOMER, ORDERTYPE, ORDERSTATUS from SALESHEADER where ORDERNUMBER = :N"),
                   {{QStringLiteral("N"), orderNo}}),
              QStringLiteral("Harbour Marine|DELIVERY|Open"));
    fitsTheScreen(order);
    picture(order, QStringLiteral("oc-9-new-sales-order"));
    order->close();
    settle();

    // Back in the centre: the list refreshed with the new order, on the
    // invoice still.
    activate(f);
    settle(20);
    EXPECT_EQ(historyRows(), 2) << "the list was not refreshed on the way back";
    ASSERT_TRUE(f->qryActivityList_->isActive());
    EXPECT_TRUE(centreListed(f).contains(QStringLiteral("Sales Order ") + orderNo))
        << centreListed(f).join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(f->currentValue(QStringLiteral("UNIQUEID")).toString(), invoiceRow);

    // "Create Note" on the invoice: the invoice's notes, a new one typed.
    ROAD_STEP(centrePopup(f, QStringLiteral("Create Note")));
    auto *notes = shown<crm::TfrmHistoryNotes>();
    ASSERT_TRUE(notes) << "no history notes";
    activate(notes);
    settle();
    EXPECT_EQ(notes->kind(), QStringLiteral("Sales Invoice"));
    EXPECT_EQ(notes->key(), QStringLiteral("1101"));
    ASSERT_EQ(notes->qryNotes_->state(), db::DataSetState::Insert);
    fitsTheScreen(notes);
    ROAD_STEP(type(editor(notes, "edtReference"), QStringLiteral("Invoice 1101 queried")));
    {
        auto *memo = notes->findChild<QPlainTextEdit *>(QStringLiteral("memNotes"));
        ASSERT_TRUE(memo);
        memo->setFocus();
        QTest::keyClicks(memo, QStringLiteral("Jo Pier asks for the winch hours."));
        settle();
    }
    picture(notes, QStringLiteral("oc-10-create-note"));
    ROAD_STEP(saveQuietly(notes));
    EXPECT_EQ(rows(QStringLiteral("select HISTORYNOTETYPE, LINKEDTO, RECORDEDHISTORYNOTES from NOTESHISTORYMASTER "
                                  "where HISTORYNOTEREFERENCE = 'Invoice 1101 queried'")),
              QStringLiteral("Sales Invoice|1101|Jo Pier asks for the winch hours."));
    notes->close();
    settle();
    // Back in the centre: the list refreshed, the note written on the
    // invoice listed under Harbour Marine.
    activate(f);
    settle(20);
    EXPECT_EQ(historyRows(), 3) << "the list was not refreshed on the way back";
    const QString noteId = rows(QStringLiteral("select SYSUNIQUEID from NOTESHISTORYMASTER "
                                               "where HISTORYNOTEREFERENCE = 'Invoice 1101 queried'"));
    EXPECT_TRUE(centreListed(f).contains(QStringLiteral("History Note ") + noteId))
        << centreListed(f).join(QStringLiteral(", ")).toStdString();

    // "Period 2" with "Date From" ten days back: "Date From" moves back to
    // the 130.00 invoice of 45 days ago and the list shows that period's
    // items.
    type(f->dteDateFrom, daysAgo(10).toString(f->dteDateFrom->displayFormat()));
    settle();
    EXPECT_EQ(f->dateFrom(), daysAgo(10));
    QTest::keyClick(f->DBViewActivityList, Qt::Key_F5);
    settle(20);
    ASSERT_TRUE(f->qryActivityList_->isActive());
    auto *period2 = f->findChild<QToolButton *>(QStringLiteral("btnPeriod2Balance"));
    ASSERT_TRUE(period2);
    EXPECT_EQ(period2->text(), QStringLiteral("Period 2"));
    QTest::mouseClick(period2, Qt::LeftButton);
    settle(20);
    EXPECT_TRUE(period2->isChecked());
    EXPECT_EQ(f->dateFrom(), daysAgo(45));
    EXPECT_EQ(f->dateTo(), QDate::currentDate());
    ASSERT_TRUE(f->qryActivityList_->isActive());
    EXPECT_EQ(centreListed(f), QStringList{QStringLiteral("Invoice 1102")});
    fitsTheScreen(f, wide);
    picture(f, QStringLiteral("oc-11-period-2"));

    // "Statement": a run for Harbour Marine alone, shown for printing.
    bool statements = false;
    onDialog(QStringLiteral("Customer Statement Printing"), [&](QWidget *w) {
        auto *s = qobject_cast<crm::TfrmBatchStatementPrinting *>(w);
        ASSERT_TRUE(s);
        statements = true;
        fitsTheScreen(s);
        picture(s, QStringLiteral("oc-12-statement"));
        EXPECT_EQ(s->qryStatements_->recordCount(), 1);
        EXPECT_EQ(fieldText(s->qryStatements_, "CUSTOMER"), QStringLiteral("Harbour Marine"));
        QTest::mouseClick(s->btnClose, Qt::LeftButton);
    });
    ROAD_STEP(click(f, QStringLiteral("Statement")));
    settle(20);
    EXPECT_TRUE(statements);
    EXPECT_EQ(rows(QStringLiteral("select SPECIFICCUSTOMER from CUSTOMERSTATEMENTS where SINGLECUSTOMERRUN = 1")),
              QStringLiteral("Harbour Marine"));
    activate(f);
    settle();

    // The key figures, the statistics and the information sheet.
    ROAD_STEP(showTab(f->pcMain, QStringLiteral("KPI")));
    EXPECT_EQ(f->lblTitle->text(), QStringLiteral("Key Performance Indicators"));
    // The two invoices of the dates: 245.00 invoiced, 122.50 on average.
    EXPECT_EQ(cells(f->kpis()->kpiPage(), "KPINAME", "KPIVALUE", "Invoiced Sales"), QStringLiteral("245.00"));
    EXPECT_EQ(cells(f->kpis()->kpiPage(), "KPINAME", "KPIVALUE", "Average Invoice Value"), QStringLiteral("122.50"));
    EXPECT_EQ(gridsWithRows(f->kpis()->kpiPage()), 2) << "no drill-down beside the figures";
    fitsTheScreen(f, wide);
    picture(f, QStringLiteral("oc-13-kpi"));

    ROAD_STEP(showTab(f->pcMain, QStringLiteral("Statistics")));
    EXPECT_EQ(f->lblTitle->text(), QStringLiteral("Key Statistics"));
    EXPECT_EQ(cells(f->kpis()->statisticsPage(), "STATNAME", "STATVALUE", "Last Invoice Date"),
              daysAgo(10).toString(ui::dateDisplayFormat()));
    EXPECT_EQ(gridsWithRows(f->kpis()->statisticsPage()), 2) << "no drill-down beside the statistics";
    fitsTheScreen(f, wide);
    picture(f, QStringLiteral("oc-14-statistics"));

    ROAD_STEP(showTab(f->pcMain, QStringLiteral("Info")));
    EXPECT_EQ(f->lblTitle->text(), QStringLiteral("Information"));
    fitsTheScreen(f, wide);
    picture(f, QStringLiteral("oc-15-info"));
}

} // namespace

// The sales road of a new user on the demonstration company, through the
// real windows and menus, typed as a user types: a quote for Harbour Marine
// with three lines, converted to an order, one quantity raised, a delivery
// created from the order, picked, shipped (the next delivery proposed) and
// invoiced, the rest auto-picked, shipped and invoiced, the order showing
// what was picked, and each document of the road printed to PDF and read
// back (the quote with its notes, the order, the delivery document, the
// pick list, the invoice, a credit of 10 bolts, the statement and a
// purchase order of 5 boxes of bolts at 18.00); the first invoice is
// e-mailed from "Batch Invoicing" while the mail server is not there (it
// stays "Not Printed"), then printed, which marks it printed, and paid
// on "Customer Payments" (448.51 applied, the invoice "Fully Paid"). The
// stored rows are read after each step; the figures are worked out by
// hand:
//
//   BOLT-M8   at the trade level: 0.45 less 15 % = 0.3825, to the nearest
//             0.01 = 0.38; 250 = 95.00, GST 15 % 14.25, 109.25; 300 = 114.00,
//             17.10, 131.10; 200 = 76.00, 11.40; 100 = 38.00, 5.70, 43.70
//   INSTALL   85.00 × 2.5 = 212.50, GST 31.875 = 31.88, 244.38
//   CABLE-2.5 2.90 × 40 = 116.00 less 12.5 % (14.50) = 101.50, GST 15.225 =
//             15.23, 116.73
//   quote     409.00 / 61.36 / 470.36, discount 14.50 of 423.50 = 3.42 %
//   order     428.00 / 64.21 / 492.21, discount 14.50 of 442.50 = 3.28 %
//   invoices  390.00 + 58.51 = 448.51, then 43.70: 492.21 in all
//   credit    10 BOLT-M8 at 0.38 = -3.80, GST -0.57, -4.37
//   statement 448.51 + 43.70 - 4.37 = 487.84 due
//   purchase  5 BOX at 18.00 = 90.00, GST 13.50, 103.50
//
// Each step is a small routine of its own, so that later roads (the invoice
// paid, the order received) go on from where this one ends.
#include "roadtest.h"

#include "core/maindm.h"
#include "core/screenregistry.h"
#include "core/questiondialogs.h"
#include "invoicing/frmbatchinvoicing.h"
#include "invoicing/frmcustomerpayments.h"
#include "platform/db/dataset.h"
#include "platform/os/printers.h"
#include "platform/os/shell.h"
#include "platform/report/preview.h"
#include "platform/report/printer.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/messagebox.h"
#include "reporting/frmcomposeemail.h"
#include "sales/deliverylines.h"
#include "sales/frmnewdelivery.h"
#include "sales/frmneworder.h"
#include "sales/frmsalesdeliveries.h"
#include "sales/frmsalesorders.h"
#include "documents/quoteconversion.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QMenu>
#include <QFile>
#include <QHostAddress>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTcpServer>
#include <QUrl>

namespace {

using sales::TfrmNewDelivery;
using sales::TfrmNewOrder;
using sales::TfrmNextDelivery;
using sales::TfrmSalesDeliveries;
using sales::TfrmSalesOrders;

// One scenario is cut into steps that hand their results on through shared fields. Adding the
// quote sets the order screen and number, creating the delivery sets the deliveries screen and the
// first delivery number, shipping sets the second, and invoicing sets the two invoice numbers.
// Later steps read these fields, and the figures they expect depend on what earlier steps stored,
// so a step cannot be moved without checking what it reads. A typical step drives a window, then
// compares stored rows, and often the screen's own copy of them, with fixed strings.
class SalesRoadTest : public demotest::RoadTest {
protected:
    void SetUp() override
    {
        // The base set-up runs before the answerer is set, so the answerer below is the one in
        // force when the first step starts.
        RoadTest::SetUp();
        // Every question is answered Yes (but the offer to view a quote's
        // logged changes), every message with its default.
        ui::setMessageAnswerer([](const ui::MessageRequest &r) {
            // This test has to come before the Yes branch, which would otherwise take the question
            // too. It applies just where No is offered; without a No button the request falls
            // through to the rules below.
            if (r.text.contains(QLatin1String("logged changes")) && (r.buttons & ui::BtnNo))
                return int(ui::mrNo);
            if (r.buttons & ui::BtnYes)
                return int(ui::mrYes);
            // Reached when a message offers no Yes, for example a plain notice: the result is that
            // of the button the message itself names as default.
            return ui::modalResultOf(r.defaultButton);
        });
    }

    void TearDown() override
    {
        // The screens are held by QPointer, so one that was destroyed during the test reads as
        // null and is skipped. An early failure can also leave either of them unset.
        if (order)
            order->close();
        if (deliveries)
            deliveries->close();
        // Comes between closing the screens and the base tear-down, so that what the closing set
        // going is finished before the base class takes its own part down.
        settle();
        RoadTest::TearDown();
    }

    // ------------------------------------------------------------ helpers

    QString line(const QString &code, const char *columns) const
    {
        // The column list is put into the SQL text because a parameter can stand for a value but
        // not for a column; the order number and the code are bound. The answer is one string with
        // the columns joined by '|', as in "95.00|14.25|109.25". Each code occurs once on this
        // order, so one row comes back.
        return rows(QStringLiteral("select %1 from SALESLINES where ORDERNUMBER = :N and LINECODE = :C")
                        .arg(QLatin1String(columns)),
                    {{QStringLiteral("N"), orderNo}, {QStringLiteral("C"), code}});
    }
    QString header(const char *columns) const
    {
        // Reads by the order number kept in the field, so it finds nothing until the quote has
        // been added.
        return rows(QStringLiteral("select %1 from SALESHEADER where ORDERNUMBER = :N").arg(QLatin1String(columns)),
                    {{QStringLiteral("N"), orderNo}});
    }
    QString deliveryLines(int deliveryNo, const char *columns) const
    {
        // The order by makes the answer comparable as one string: rows are joined by ';' in line
        // order, as in "BOLT-M8|200.0;INSTALL|2.5;CABLE-2.5|40.0". Without it the database could
        // return the same rows in another sequence and the comparison would fail.
        return rows(QStringLiteral("select %1 from SALESDELLINES where DELIVERYNO = :D order by LINENUMBER")
                        .arg(QLatin1String(columns)),
                    {{QStringLiteral("D"), deliveryNo}});
    }
    QString deliveryStatus(int deliveryNo) const
    {
        return rows(QStringLiteral("select DELIVERYSTATUS from SALESDELIVERYHEADER where DELIVERYNO = :D"),
                    {{QStringLiteral("D"), deliveryNo}});
    }
    QString invoiceLines(const QString &invoice, const char *columns) const
    {
        // Sorted by line number for the same reason as the delivery lines: the callers compare the
        // whole invoice as one string, rows parted by ';'.
        return rows(QStringLiteral("select %1 from SALESINVOICELINES where INVOICENUMBER = :I order by LINENUMBER")
                        .arg(QLatin1String(columns)),
                    {{QStringLiteral("I"), invoice}});
    }
    // The delivery lines' rows of the screen, on the line of that code.
    void goToDeliveryLine(const QString &code)
    {
        // Moves the screen's own dataset rather than a separate query, because a following Add
        // makes its pick for the line that is current there.
        db::SqlDataSet *lines = deliveries->qryDetailLines_;
        ASSERT_TRUE(lines->isActive());
        // A failed ASSERT leaves just this routine, not the test, which is why the caller wraps
        // the call in ROAD_STEP.
        ASSERT_TRUE(lines->locate(QStringLiteral("LINECODE"), code)) << "no delivery line " << code.toStdString();
        settle();
    }

    // ------------------------------------------------------------ the steps

    // Sales → Sales Orders opens the order screen; Add, DELIVERY, Harbour
    // Marine, "Create Quote".
    void addQuoteForHarbourMarine()
    {
        order = openFromMenu<TfrmSalesOrders>(main->SalesMenu, QStringLiteral("acSalesOrders"),
                                              QStringLiteral("Sales Orders"));
        ASSERT_TRUE(order);

        // The handler is registered before Add is triggered, because the dialog comes up while the
        // trigger is being handled and something must be waiting to fill it in and close it.
        onDialog(QStringLiteral("Sales Order Creation"), [](QWidget *w) {
            auto *d = qobject_cast<TfrmNewOrder *>(w);
            // The cast gives null when a window with this title is of another class. The ASSERT
            // then leaves the handler alone, not the step, so the checks after the trigger still
            // have to establish that an order was made.
            ASSERT_TRUE(d);
            type(d->edtType, QStringLiteral("DELIVERY"));
            type(d->edtCustSupplier, QStringLiteral("Harbour Marine"));
            // The '&' in a caption marks its shortcut letter. It is taken out so that moving the
            // shortcut to another letter does not fail the comparison.
            ASSERT_EQ(d->btnQuote->text().remove(QLatin1Char('&')), QStringLiteral("Create Quote"));
            d->btnQuote->click();
        });
        order->acAdd->trigger();
        settle();
        ASSERT_TRUE(dialogSeen[QStringLiteral("Sales Order Creation")]) << "Add showed no \"Sales Order Creation\"";
        // The new number is taken from the record the screen stands on, since no other key of the
        // order is known yet. The queries on this order in later steps are bound to it.
        orderNo = fieldText(order->qryMasterEntry_, "ORDERNUMBER");
        ASSERT_FALSE(orderNo.isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
        // coalesce makes an absent purchase reference and an empty one read alike, which is why
        // the expected string ends in '|'.
        EXPECT_EQ(header("ORDERTYPE, ORDERSTYLE, ORDERSTATUS, CUSTOMER, coalesce(PURCHASEREFERENCE, '')"),
                  QStringLiteral("DELIVERY|Delivery|Quote|Harbour Marine|"));
    }

    // One line typed on the Lines page and saved.
    void typeLine(const QString &lineType, const QString &code, const QString &qty, const QString &discount = {})
    {
        typeDocumentLine(order.data(), lineType, code, qty, discount);
    }

    // BOLT-M8 250, INSTALL 2.5, CABLE-2.5 40 at Disc % 12.5.
    void enterTheThreeLines()
    {
        // The sequence of these three calls fixes the line sequence that the delivery and invoice
        // comparisons expect later: bolts, installation, cable.
        ROAD_STEP(typeLine(QStringLiteral("Item Code"), QStringLiteral("BOLT-M8"), QStringLiteral("250")));
        ROAD_STEP(typeLine(QStringLiteral("Descriptor Code"), QStringLiteral("INSTALL"), QStringLiteral("2.5")));
        ROAD_STEP(typeLine(QStringLiteral("Item Code"), QStringLiteral("CABLE-2.5"), QStringLiteral("40"),
                           QStringLiteral("12.5")));
        // A piece of SQL, not a figure: three column expressions to two decimals, shared by the
        // three comparisons below. toLatin1() makes a temporary that is passed on as const char *,
        // which holds because the temporary lives until the end of the full expression.
        const QString amounts = money2("EXTENDEDNETTPRICE") + QLatin1Char(',') + money2("EXTENDEDTAX")
                                + QLatin1Char(',') + money2("EXTENDEDTOTALPRICE");
        EXPECT_EQ(line(QStringLiteral("BOLT-M8"), amounts.toLatin1()), QStringLiteral("95.00|14.25|109.25"))
            << "BOLT-M8 nett|tax|total";
        EXPECT_EQ(line(QStringLiteral("INSTALL"), amounts.toLatin1()), QStringLiteral("212.50|31.88|244.38"))
            << "INSTALL nett|tax|total";
        // The discount is worked out in the query from the stored row: quantity times unit price,
        // less the nett amount. With 40 × 2.90 = 116.00 and a nett of 101.50 it must give 14.50,
        // which also shows that the unit price is stored before the discount.
        EXPECT_EQ(line(QStringLiteral("CABLE-2.5"), (amounts + QStringLiteral(",cast(ORDERQTY * CUSTOMERUNITPRICE "
                                                                              "- EXTENDEDNETTPRICE as numeric(18,2))"))
                                                        .toLatin1()),
                  QStringLiteral("101.50|15.23|116.73|14.50"))
            << "CABLE-2.5 nett|tax|total|discount";
    }

    // The header holds the lines' totals, and the Detail page shows them at
    // once (the header read again after each line).
    void checkHeaderTotals(const QString &nett, const QString &tax, const QString &total, const QString &percent)
    {
        // The discount of 14.50 is written into the expectation and not passed in, because the
        // cable line is the one line with a discount and its quantity does not change between the
        // two calls. What moves is the percentage, since raising the bolts raises the amount it is
        // taken from.
        EXPECT_EQ(header(QStringLiteral("%1,%2,%3,%4,%5")
                             .arg(money2("ORIGINALORDERAMOUNT"), money2("ORIGINALTAXAMOUNT"),
                                  money2("ORIGINALTOTALAMOUNT"), money2("LINEDISCOUNTAMOUNT"),
                                  money2("LINEDISCOUNTPERCENT"))
                             .toLatin1()),
                  QStringList({nett, tax, total, QStringLiteral("14.50"), percent}).join(QLatin1Char('|')))
            << "the header's nett|tax|total|discount|discount %";
        order->pcMaster->setCurrentWidget(order->tsDetail);
        settle();
        auto *shownNett = order->findChild<QLineEdit *>(QStringLiteral("edtNettAmount"));
        ASSERT_TRUE(shownNett);
        // contains() lets the edit show the figure with other text around it. This checks the
        // control, while the comparison above checked the database, so a header that was stored
        // but not read again fails here.
        EXPECT_TRUE(shownNett->text().contains(nett)) << "the Detail page shows " << shownNett->text().toStdString()
                                                      << ", the database holds " << nett.toStdString();
        // Compared as numbers, so that 409 and 409.00 count as equal whatever text the field
        // gives.
        EXPECT_EQ(fieldText(order->qryMasterEntry_, "ORIGINALORDERAMOUNT").toDouble(), nett.toDouble());
    }

    // "Quote Opt & Quote Convert" → "Convert Quote" → OK.
    void convertTheQuote()
    {
        order->pcMaster->setCurrentWidget(order->tsDetail);
        settle();
        QPushButton *button = order->btnQuoteOptions;
        ASSERT_TRUE(button && button->isVisible()) << "no quote options button on the quote";
        // A doubled '&' is how Qt writes a literal ampersand in a caption, so the user sees a
        // single one.
        EXPECT_EQ(button->text(), QStringLiteral("Quote Opt && Quote Convert"));
        ASSERT_TRUE(button->menu());
        QAction *convert = nullptr;
        // The entry is found by its caption, not by its position, so other entries may be added to
        // the menu without touching this step.
        for (QAction *a : button->menu()->actions())
            if (a->text() == QLatin1String("Convert Quote"))
                convert = a;
        ASSERT_TRUE(convert) << "no \"Convert Quote\" under the quote options button";
        onDialog(QStringLiteral("Convert Quote"), [](QWidget *w) {
            auto *toOrder = w->findChild<QRadioButton *>(QStringLiteral("rbOrder"));
            // Checks the dialog's starting choice and does not set it. If the dialog opened on
            // another choice, OK would convert the quote to something else and the later steps
            // would have no order to deliver.
            ASSERT_TRUE(toOrder && toOrder->isChecked()) << "\"Converting to Order\" is not chosen at start";
            // Harbour Marine needs no purchase order: the field is hidden.
            if (auto *po = w->findChild<QWidget *>(QStringLiteral("edtPO"))) {
                EXPECT_FALSE(po->isVisible());
            }
            // The button is looked for by object name first and then by caption without its
            // shortcut mark, so the step works whether or not the dialog names its OK button.
            auto *ok = w->findChild<QPushButton *>(QStringLiteral("btnOK"));
            if (!ok)
                for (QPushButton *b : w->findChildren<QPushButton *>())
                    if (b->text().remove(QLatin1Char('&')) == QLatin1String("OK"))
                        ok = b;
            ASSERT_TRUE(ok) << "no OK button on \"Convert Quote\"";
            ok->click();
        });
        // Remembers how many messages there have been, so that a failure below can quote just
        // those the conversion brought up.
        const int mark = messageMark();
        convert->trigger();
        settle();
        ASSERT_TRUE(dialogSeen[QStringLiteral("Convert Quote")])
            << "\"Convert Quote\" showed no dialog: " << messagesSince(mark).join(QLatin1Char('|')).toStdString();
        // Conversion keeps the same row: it is read by the same order number, its status has gone
        // from Quote to Open, and the purchase reference is still empty.
        EXPECT_EQ(header("ORDERSTATUS, coalesce(PURCHASEREFERENCE, '')"), QStringLiteral("Open|"));
        EXPECT_TRUE(order->btnDeliveries->isVisible()) << "the order shows no Deliveries button";
    }

    // BOLT-M8 to 300 on its line.
    void raiseTheBoltsTo300()
    {
        order->pcMaster->setCurrentWidget(order->tsLines);
        settle();
        db::SqlDataSet *lines = order->qryDetailLines_;
        // An edit still in progress is dropped before moving, so that the move to the bolts line
        // does not depend on an unfinished record being saved first.
        if (lines->isEditing())
            lines->cancel();
        // The quantity edit belongs to the current record, so the dataset has to stand on BOLT-M8
        // before anything is typed; otherwise another line would get the 300.
        ASSERT_TRUE(lines->locate(QStringLiteral("LINECODE"), QStringLiteral("BOLT-M8")));
        settle();
        type(order->findChild<QWidget *>(QStringLiteral("edtOrderQty")), QStringLiteral("300"));
        const int mark = messageMark();
        order->acSave->trigger();
        settle();
        // A dataset that is no longer editing shows that the save went through. A refused save
        // leaves the record in edit, and the messages since the mark then say why.
        ASSERT_FALSE(lines->isEditing()) << messagesSince(mark).join(QLatin1Char('|')).toStdString();
        // The line's amounts must be worked out again from the new quantity: 300 × 0.38 = 114.00,
        // 15 % of it is 17.10, together 131.10. The unit price stays what it was at 250.
        EXPECT_EQ(line(QStringLiteral("BOLT-M8"), "cast(ORDERQTY as integer), cast(EXTENDEDNETTPRICE as numeric(18,2)), "
                                                  "cast(EXTENDEDTAX as numeric(18,2)), cast(EXTENDEDTOTALPRICE as "
                                                  "numeric(18,2))"),
                  QStringLiteral("300|114.00|17.10|131.10"));
    }

    // Deliveries → the deliveries screen, its creation dialog preset with
    // the order and no from date → Create.
    void createTheDeliveryFromTheOrder()
    {
        order->pcMaster->setCurrentWidget(order->tsDetail);
        settle();
        ASSERT_TRUE(order->btnDeliveries->isVisible() && order->btnDeliveries->isEnabled());
        // Captures the fixture to compare the preset order number. The dialog is accepted with the
        // fields as they stand, so the delivery is made from what the order screen handed over and
        // not from typed values.
        onDialog(QStringLiteral("Create Deliveries"), [this](QWidget *w) {
            auto *d = qobject_cast<TfrmNewDelivery *>(w);
            ASSERT_TRUE(d);
            EXPECT_EQ(d->edtFromOrder->text(), orderNo);
            EXPECT_TRUE(d->edtFromDate->typedText().trimmed().isEmpty())
                << "the from date shows " << d->edtFromDate->typedText().toStdString();
            d->btnOK->click();
        });
        const int mark = messageMark();
        order->btnDeliveries->click();
        settle(20);
        deliveries = shown<TfrmSalesDeliveries>();
        ASSERT_TRUE(deliveries) << "the Deliveries button opened no \"Sales Deliveries\": "
                                << messagesSince(mark).join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(dialogSeen[QStringLiteral("Create Deliveries")]) << "no \"Create Deliveries\" dialog";
        // The highest delivery number of this order is the one just made. With no delivery, max()
        // gives null, the text converts to 0, and the check below stops the step.
        firstDelivery = rows(QStringLiteral("select max(DELIVERYNO) from SALESDELIVERYHEADER where ORDERNUMBER = :N"),
                             {{QStringLiteral("N"), orderNo}})
                            .toInt();
        ASSERT_GT(firstDelivery, 0) << "no delivery was made: " << messagesSince(mark).join(QLatin1Char('|')).toStdString();
        // The required quantity starts as the ordered one, 300 for the bolts after the change, and
        // the delivered quantity starts at 0, to be filled by picking.
        EXPECT_EQ(deliveryLines(firstDelivery, "LINECODE, cast(REQUIREDQTY as numeric(18,1)), "
                                               "cast(DELIVERYQTY as integer)"),
                  QStringLiteral("BOLT-M8|300.0|0;INSTALL|2.5|0;CABLE-2.5|40.0|0"));
        // Brings the deliveries screen to the front, since the next steps type and click there.
        activate(deliveries);
    }

    // A pick of the current delivery line typed on the Lines page: Add, the
    // picked quantity, Save; warehouse and location are the item's issue
    // defaults.
    void pick(const QString &code, const QString &qty)
    {
        // Has to come before Add: the pick carries no typed code, so the current delivery line
        // decides which item is picked.
        ROAD_STEP(goToDeliveryLine(code));
        deliveries->acAdd->trigger();
        settle();
        db::SqlDataSet *picks = deliveries->qryPickedLines_;
        // Add must leave the pick dataset in edit. If it does not, there is no new row for the
        // quantity to go into, so the step stops here with the messages so far.
        ASSERT_TRUE(picks->isEditing()) << "Add made no pick of " << code.toStdString() << ": "
                                        << messageTexts().join(QLatin1Char('|')).toStdString();
        // recNo() is read after Add, so it names the row of the new pick and the quantity goes
        // into that cell.
        ROAD_STEP(typeIntoCell(deliveries->subView(), picks->recNo(), QStringLiteral("PICKEDQTY"), qty));
        const int mark = messageMark();
        deliveries->acSave->trigger();
        settle();
        // Same rule as on the order lines: a pick that is still being edited after Save was
        // refused.
        ASSERT_FALSE(picks->isEditing()) << "the pick of " << code.toStdString() << " was not saved: "
                                         << messagesSince(mark).join(QLatin1Char('|')).toStdString();
    }

    // Picks BOLT-M8 200 at MAIN/A1, INSTALL 2.5, CABLE-2.5 40; the Detail
    // page shows "InPicking" without a search of the list.
    void pickTheFirstDelivery()
    {
        deliveries->pcMaster->setCurrentWidget(deliveries->linesPage());
        settle();
        // 200 of the 300 bolts, on purpose: the remaining 100 are what the next delivery is made
        // of. The other two lines are picked in full, so they must not appear there.
        ROAD_STEP(pick(QStringLiteral("BOLT-M8"), QStringLiteral("200")));
        ROAD_STEP(pick(QStringLiteral("INSTALL"), QStringLiteral("2.5")));
        ROAD_STEP(pick(QStringLiteral("CABLE-2.5"), QStringLiteral("40")));
        // No warehouse or location was typed, so MAIN and A1 in the stored pick show that the
        // item's defaults were filled in.
        EXPECT_EQ(rows(QStringLiteral("select LINECODE, cast(PICKEDQTY as numeric(18,1)), coalesce(PICKWAREHOUSE, ''), "
                                      "coalesce(PICKLOCATION, '') from SALESDELLINESPICKED where DELIVERYNO = :D "
                                      "and LINECODE = 'BOLT-M8'"),
                       {{QStringLiteral("D"), firstDelivery}}),
                  QStringLiteral("BOLT-M8|200.0|MAIN|A1"));
        // The picks live in their own table, yet each line's delivered quantity must follow them:
        // 0 before, now 200, 2.5 and 40.
        EXPECT_EQ(deliveryLines(firstDelivery, "LINECODE, cast(DELIVERYQTY as numeric(18,1))"),
                  QStringLiteral("BOLT-M8|200.0;INSTALL|2.5;CABLE-2.5|40.0"));
        deliveries->pcMaster->setCurrentWidget(deliveries->tsDetail);
        settle();
        EXPECT_EQ(deliveryStatus(firstDelivery), QStringLiteral("InPicking"));
        // The comparison above read the database; this one reads the record the screen already has
        // open. A status that was stored but not read again by the screen shows up as a difference
        // between the two.
        EXPECT_EQ(fieldText(deliveries->qryMasterEntry_, "DELIVERYSTATUS"), QStringLiteral("InPicking"))
            << "the Detail page does not show the stored status";
    }

    // Update Delivery Status to "Shipped": stored without an error; the next
    // delivery, up to the proposed date, holds what is left of BOLT-M8.
    void shipTheFirstDelivery()
    {
        ASSERT_EQ(deliveries->btnUpdateToShipped->text(), QStringLiteral("Update Delivery Status to \"Shipped\""));
        // The proposed date: today and the company's lead time.
        const QDate proposed = QDate::currentDate().addDays(
            rows(QStringLiteral("select first 1 coalesce(LEADTIMEFORREQUIREDDATE, 0) from SALESRULES")).toInt());
        // The date is captured by value, so the handler has its own copy when the dialog calls it.
        // OK is clicked without changing the date.
        onDialog(QStringLiteral("Create Next Delivery"), [proposed](QWidget *w) {
            auto *d = qobject_cast<TfrmNextDelivery *>(w);
            ASSERT_TRUE(d);
            EXPECT_EQ(d->edtUpToDate->typedValue().toDate(), proposed);
            d->btnOK->click();
        });
        const int mark = messageMark();
        deliveries->btnUpdateToShipped->click();
        settle(20);
        // The list must be empty, and questions are recorded in it as well as notices. Even a
        // question that was answered Yes would therefore fail this check.
        EXPECT_EQ(messagesSince(mark), QStringList()) << "shipping showed messages";
        EXPECT_EQ(deliveryStatus(firstDelivery), QStringLiteral("Shipped"));
        // No date was typed: shipping dates the delivery today.
        EXPECT_EQ(rows(QStringLiteral("select iif(DELIVERYDATE = current_date, 'today', coalesce(cast(DELIVERYDATE as "
                                      "varchar(24)), 'none')) from SALESDELIVERYHEADER where DELIVERYNO = :D"),
                       {{QStringLiteral("D"), firstDelivery}}),
                  QStringLiteral("today"));
        EXPECT_TRUE(dialogSeen[QStringLiteral("Create Next Delivery")]) << "no next delivery was proposed";
        // Looks for a number above the first delivery's, so that the first cannot be taken for the
        // next one when none was made; max() over no rows ends as 0.
        secondDelivery = rows(QStringLiteral("select max(DELIVERYNO) from SALESDELIVERYHEADER where ORDERNUMBER = :N "
                                             "and DELIVERYNO > :D"),
                              {{QStringLiteral("N"), orderNo}, {QStringLiteral("D"), firstDelivery}})
                             .toInt();
        ASSERT_GT(secondDelivery, 0) << "no next delivery";
        // What is left of the order: 300 - 200 = 100 bolts, not yet picked. Installation and cable
        // were delivered in full and have no line here.
        EXPECT_EQ(deliveryLines(secondDelivery, "LINECODE, cast(REQUIREDQTY as integer), cast(DELIVERYQTY as integer)"),
                  QStringLiteral("BOLT-M8|100|0"));
        // Back on the shipped delivery.
        EXPECT_EQ(fieldText(deliveries->qryMasterEntry_, "DELIVERYNO").toInt(), firstDelivery);
    }

    // "Sales Invoices" on the shown delivery: one invoice of what it holds.
    QString invoiceTheShownDelivery()
    {
        // The number is read before the click, so the checks afterwards look at the delivery that
        // was invoiced even if another screen or record has come to the front.
        const int deliveryNo = fieldText(deliveries->qryMasterEntry_, "DELIVERYNO").toInt();
        // ASSERT macros return without a value and so cannot stand in a function that returns a
        // QString. The small void lambda gives them somewhere to return from.
        [&] {
            ASSERT_EQ(deliveries->btnInvoices->text(), QStringLiteral("Sales Invoices"));
            ASSERT_TRUE(deliveries->btnInvoices->isEnabled()) << "\"Sales Invoices\" is disabled";
        }();
        // A failed ASSERT has left just the lambda. This turns it into an early return with an
        // empty invoice number, and the callers assert on that.
        if (HasFatalFailure())
            return {};
        const int mark = messageMark();
        deliveries->btnInvoices->click();
        settle(20);
        // The batch invoicing screen that shows the invoice is another
        // issue's: whatever stands for it is closed.
        for (core::TfrmPlaceholder *p : core::OpenPlaceholders())
            delete p;
        // Invoicing brings up another screen, so the deliveries screen is put back in front for
        // the steps that follow.
        activate(deliveries);
        // The delivery header carries the number of its invoice, so the invoice is found through
        // the delivery and not by taking the newest one.
        const QString invoice = rows(QStringLiteral("select INVOICENUMBER from SALESDELIVERYHEADER where DELIVERYNO = :D"),
                                     {{QStringLiteral("D"), deliveryNo}});
        // EXPECT is used because this function returns a value; the caller decides with its own
        // ASSERT that an empty number ends the step.
        EXPECT_FALSE(invoice.isEmpty()) << "no invoice: " << messagesSince(mark).join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(deliveryStatus(deliveryNo), QStringLiteral("Invoiced"));
        return invoice;
    }

    void invoiceTheFirstDelivery()
    {
        firstInvoice = invoiceTheShownDelivery();
        ASSERT_FALSE(firstInvoice.isEmpty());
        // What is billed is the quantity delivered and not the quantity ordered: 200 × 0.38 =
        // 76.00 with 11.40 tax, although the order line stands at 300.
        EXPECT_EQ(invoiceLines(firstInvoice, "LINECODE, cast(INVOICEQTY as numeric(18,1)), "
                                             "cast(EXTENDEDNETTPRICE as numeric(18,2)), cast(EXTENDEDTAX as numeric(18,2))"),
                  QStringLiteral("BOLT-M8|200.0|76.00|11.40;INSTALL|2.5|212.50|31.88;CABLE-2.5|40.0|101.50|15.23"));
        // The stored total must be the sum of the rounded lines: 76.00 + 212.50 + 101.50 = 390.00
        // nett, and 11.40 + 31.88 + 15.23 = 58.51 tax.
        EXPECT_EQ(rows(QStringLiteral("select cast(INVOICETOTALAMOUNT as numeric(18,2)) from SALESINVOICEHEADER "
                                      "where INVOICENUMBER = :I"),
                       {{QStringLiteral("I"), firstInvoice}}),
                  QStringLiteral("448.51"));
    }

    // The second delivery: Auto Pick, shipped (nothing more to propose),
    // invoiced; the invoices make the order's total.
    void autoPickShipAndInvoiceTheSecondDelivery()
    {
        // The screen still stands on the first delivery, which is already invoiced, so it has to
        // be moved before anything is picked or shipped.
        deliveries->locateDelivery(secondDelivery);
        settle();
        // Stops the step if the move did not work; picking, shipping and invoicing below act on
        // the shown delivery and would otherwise touch the wrong one.
        ASSERT_EQ(fieldText(deliveries->qryMasterEntry_, "DELIVERYNO").toInt(), secondDelivery);
        deliveries->pcMaster->setCurrentWidget(deliveries->linesPage());
        settle();
        QPushButton *autoPick = deliveries->linesPage_->btnPrefill;
        ASSERT_TRUE(autoPick->isEnabled());
        int mark = messageMark();
        autoPick->click();
        settle();
        // One click fills the required 100 with no line chosen and no quantity typed. The strings
        // to the right are added to the report in case the picking was refused.
        EXPECT_EQ(deliveryLines(secondDelivery, "LINECODE, cast(DELIVERYQTY as integer)"), QStringLiteral("BOLT-M8|100"))
            << messagesSince(mark).join(QLatin1Char('|')).toStdString();
        deliveries->pcMaster->setCurrentWidget(deliveries->tsDetail);
        settle();
        mark = messageMark();
        // With 200 + 100 = 300 delivered nothing is left, so this handler exists to fail. It also
        // rejects the dialog, because a modal window left open would hold up the run.
        onDialog(QStringLiteral("Create Next Delivery"), [](QWidget *w) {
            ADD_FAILURE() << "a next delivery was proposed with nothing left to deliver";
            static_cast<QDialog *>(w)->reject();
        });
        deliveries->btnUpdateToShipped->click();
        settle(20);
        EXPECT_EQ(messagesSince(mark), QStringList());
        EXPECT_EQ(deliveryStatus(secondDelivery), QStringLiteral("Shipped"));
        // Goes through the same routine as the first invoice, which works here because the second
        // delivery is now the one shown and has just been shipped.
        secondInvoice = invoiceTheShownDelivery();
        ASSERT_FALSE(secondInvoice.isEmpty());
        EXPECT_EQ(invoiceLines(secondInvoice, "LINECODE, cast(INVOICEQTY as integer), cast(EXTENDEDNETTPRICE as "
                                              "numeric(18,2)), cast(EXTENDEDTAX as numeric(18,2)), "
                                              "cast(EXTENDEDTOTALPRICE as numeric(18,2))"),
                  QStringLiteral("BOLT-M8|100|38.00|5.70|43.70"));
        // Rounding tax per line on two invoices must not drift from the order. The bolts' tax is
        // 11.40 on the first and 5.70 on the second, and 17.10 on the order, so 448.51 + 43.70
        // comes to exactly the order's 492.21.
        EXPECT_EQ(rows(QStringLiteral("select cast(sum(INVOICETOTALAMOUNT) as numeric(18,2)) from SALESINVOICEHEADER "
                                      "where INVOICENUMBER in (:A, :B)"),
                       {{QStringLiteral("A"), firstInvoice}, {QStringLiteral("B"), secondInvoice}}),
                  QStringLiteral("492.21"));
        EXPECT_EQ(header("cast(ORIGINALTOTALAMOUNT as numeric(18,2))"), QStringLiteral("492.21"));
        EXPECT_EQ(rows(QStringLiteral("select cast(sum(INVOICEQTY) as integer) from SALESINVOICELINES "
                                      "where INVOICENUMBER in (:A, :B) and LINECODE = 'BOLT-M8'"),
                       {{QStringLiteral("A"), firstInvoice}, {QStringLiteral("B"), secondInvoice}}),
                  QStringLiteral("300"));
        // Every invoice line of the order's BOLT-M8 line, and its picks.
        EXPECT_EQ(rows(QStringLiteral("select cast(sum(I.INVOICEQTY) as integer) from SALESINVOICELINES I join SALESLINES L "
                                      "on L.SYSUNIQUEID = I.SOURCESYSUNIQUEID where L.ORDERNUMBER = :N and "
                                      "L.LINECODE = 'BOLT-M8'"),
                       {{QStringLiteral("N"), orderNo}}),
                  QStringLiteral("300"));
        // The picks keep their own count of what was invoiced: 200 from the first delivery's pick
        // and 100 from the second's. The query goes by order number, so both deliveries are in the
        // sum.
        EXPECT_EQ(rows(QStringLiteral("select cast(sum(INVOICEDQTY) as integer) from SALESDELLINESPICKED "
                                      "where ORDERNUMBER = :N and LINECODE = 'BOLT-M8'"),
                       {{QStringLiteral("N"), orderNo}}),
                  QStringLiteral("300"));
    }

    // "Quote Options" of the quote: its header and footer notes typed and
    // saved.
    void writeTheQuoteNotes()
    {
        activate(order);
        ui::TAction *options = order->MasterActions->find(QStringLiteral("acSalesQuoteOptions"));
        ASSERT_TRUE(options);
        // The action is run through its own execute(), found by name in the order screen's action
        // list, so this step does not depend on where a menu or toolbar shows it.
        options->execute();
        settle();
        auto *f = shown<documents::TfrmQuoteOptions>();
        ASSERT_TRUE(f) << "Quote Options showed no window";
        // Pairs the object name of each memo with its text. Both notes are checked word for word
        // on the printed quote, so a change here has to be made in that step too.
        for (const auto &[memo, text] : {std::pair{"memHeaderNotes", "Prices held for thirty days."},
                                         std::pair{"memFooterNotes", "Installation on the yard's slipway."}}) {
            auto *m = f->findChild<QPlainTextEdit *>(QLatin1String(memo));
            ASSERT_TRUE(m) << memo;
            m->setFocus();
            // Sent key by key instead of being set as text, so the notes go in the way a user's
            // typing does.
            QTest::keyClicks(m, QLatin1String(text));
            settle(2);
        }
        f->acSave->trigger();
        settle();
        // The two notes are joined in SQL, where joining with null gives null. A single note that
        // was not stored therefore spoils the whole string and fails the check.
        EXPECT_EQ(header("QUOTEHEADERNOTES || '|' || QUOTEFOOTERNOTES"),
                  QStringLiteral("Prices held for thirty days.|Installation on the yard's slipway."));
        f->close();
        settle();
    }

    // The order screen's "Screen": its preview exported to PDF; the text.
    // A quote's Screen offers the quote's print menu: "Print Quote", then
    // "Report Options" → Screen.
    QString screenPdfOfTheOrder(const QString &file, bool quote = false)
    {
        // The report is asked for from the order screen, so that screen is brought forward and put
        // on its Detail page first; the steps before this one may have left another window or page
        // in front.
        activate(order);
        order->pcMaster->setCurrentWidget(order->tsDetail);
        settle();
        // The lambda is what brings up the preview. An ASSERT inside it leaves just the lambda,
        // and the text then has nothing from this run to satisfy the caller's checks.
        return previewedPdf(file, [&] {
            ui::TAction *screen = order->MasterActions->find(QStringLiteral("acDirectScreen"));
            ASSERT_TRUE(screen);
            screen->execute();
            // For a quote nothing is previewed yet at this point: a menu opens and has to be dealt
            // with first, so a short wait is enough. For an order the report itself comes up here.
            settle(quote ? 2 : 20);
            if (!quote)
                return;
            auto *menu = order->findChild<QMenu *>(QStringLiteral("pmnuQuotePrint"));
            // The menu must really be showing. The action used below is looked up by name and
            // would be found even if Screen had never offered the menu.
            ASSERT_TRUE(menu && menu->isVisible()) << "the quote's Screen offered no print menu";
            QAction *printQuote = order->findChild<QAction *>(QStringLiteral("mnuPrintQuote"));
            ASSERT_TRUE(printQuote);
            onDialog(QStringLiteral("Report Options"), [](QWidget *w) {
                auto *toScreen = w->findChild<QPushButton *>(QStringLiteral("btnScreen"));
                ASSERT_TRUE(toScreen);
                toScreen->click();
            });
            // The popup is hidden and its action triggered directly, so no open menu is in the way
            // when the options dialog and the preview come up.
            menu->hide();
            printQuote->trigger();
            settle(20);
            EXPECT_TRUE(dialogSeen[QStringLiteral("Report Options")]) << "Print Quote asked nothing";
        });
    }

    // The quote on paper: the company and the customer with their
    // addresses, each line with its price to four places, the stored
    // totals, both notes, one page.
    void printTheQuote()
    {
        const QString text = screenPdfOfTheOrder(QStringLiteral("quote.pdf"), true);
        // EXPECT inside the loop lets it go on after a miss, so one run reports each text the
        // quote lacks.
        for (const QString &held : {QStringLiteral("Sales Quote"), QStringLiteral("Demo Trading Ltd"),
                                    QStringLiteral("1 Harbour Street"), QStringLiteral("Harbour Marine"),
                                    QStringLiteral("14 Wharf Road"), QStringLiteral("Prices held for thirty days."),
                                    QStringLiteral("Installation on the yard's slipway."), QStringLiteral("Page 1 of 1")})
            EXPECT_TRUE(text.contains(held)) << "the quote lacks " << held.toStdString() << ":\n" << text.toStdString();
        EXPECT_TRUE(lineHolds(text, {QStringLiteral("Quote No"), orderNo})) << text.toStdString();
        // The texts have to stand on one line together. Looking for them anywhere on the page
        // would accept an amount that belongs to another line.
        EXPECT_TRUE(lineHolds(text, {QStringLiteral("BOLT-M8"), QStringLiteral("250"), QStringLiteral("0.38"),
                                     QStringLiteral("95.00")}))
            << text.toStdString();
        // Shows why four places are needed: 2.90 less 12.5 % is 2.5375, and 40 × 2.5375 = 101.50.
        // Rounded to 2.54 the price would not lead to the printed amount.
        EXPECT_TRUE(lineHolds(text, {QStringLiteral("CABLE-2.5"), QStringLiteral("40"), QStringLiteral("2.5375"),
                                     QStringLiteral("12.50"), QStringLiteral("101.50")}))
            << text.toStdString();
        // The three totals are the header figures checked before printing, so the paper and the
        // stored row are held to the same numbers.
        EXPECT_TRUE(lineHolds(text, {QStringLiteral("Sub Total"), QStringLiteral("409.00")})) << text.toStdString();
        EXPECT_TRUE(lineHolds(text, {QStringLiteral("Tax"), QStringLiteral("61.36")})) << text.toStdString();
        EXPECT_TRUE(lineHolds(text, {QStringLiteral("Total"), QStringLiteral("470.36")})) << text.toStdString();
    }

    // An output run by name for a key, exported to PDF as the queue's
    // export-only run does; the text.
    QString printedOutput(const QString &output, const QString &key)
    {
        // One file name serves each output made this way, so a later output replaces an earlier
        // one; the text has to be read before the next call.
        const QString pdf = testsupport::scratchDir() + QStringLiteral("/output.pdf");
        // A failed print gives an empty text. That fails a check for words that must be there but
        // passes a check for words that must not, so callers pair the two kinds.
        return documentprint::printToPdf(output, key, pdf) ? pdfText(pdf) : QString();
    }

    // Ctrl+P on the second delivery → "Picklist": the bolts to pick and
    // where they are kept.
    void printThePickListOfTheSecondDelivery()
    {
        deliveries->locateDelivery(secondDelivery);
        settle();
        activate(deliveries);
        onDialog(QStringLiteral("Sales Delivery Output"), [](QWidget *w) {
            auto *q = qobject_cast<core::TfrmTvnQuestion *>(w);
            ASSERT_TRUE(q);
            // The question window is shared and its buttons get their captions for the occasion,
            // so the right one is found by caption among those that are visible. The return keeps
            // the failure below for the case where no button matched.
            for (QPushButton *b : {q->btn_1, q->btn_2, q->btn_3})
                if (b && b->isVisible() && b->text().remove(QLatin1Char('&')) == QLatin1String("Picklist")) {
                    b->click();
                    return;
                }
            ADD_FAILURE() << "no \"Picklist\" button";
        });
        // An earlier print may have left a file of this name. With it removed, finding the file
        // afterwards shows that this Ctrl+P printed it.
        QFile::remove(printedPdf);
        const int mark = messageMark();
        QTest::keySequence(deliveries, QKeySequence(QStringLiteral("Ctrl+P")));
        settle(20);
        ASSERT_TRUE(QFile::exists(printedPdf)) << "no pick list was printed: "
                                               << messagesSince(mark).join(QLatin1Char('|')).toStdString();
        const QString text = pdfText(printedPdf);
        EXPECT_TRUE(text.contains(QStringLiteral("Pick List"))) << text.toStdString();
        EXPECT_TRUE(lineHolds(text, {QStringLiteral("Delivery No"), QString::number(secondDelivery)})) << text.toStdString();
        // The item, its warehouse, its location and the quantity must share one line, since that
        // is what a picker reads. The 100 is what this delivery holds, not the 300 of the order.
        EXPECT_TRUE(lineHolds(text, {QStringLiteral("BOLT-M8"), QStringLiteral("MAIN"), QStringLiteral("A1"),
                                     QStringLiteral("100")}))
            << text.toStdString();
    }

    // The first delivery's invoice: its title from the company's settings,
    // the three lines' amounts and the stored totals.
    void printTheFirstInvoice()
    {
        // Printed by name and key, without a window, so the invoice's stored status is not checked
        // here; the step on the invoicing screen does that.
        const QString text = printedOutput(QStringLiteral("Invoice"), firstInvoice);
        for (const QString &held : {QStringLiteral("Tax Invoice"), QStringLiteral("Harbour Marine"),
                                    QStringLiteral("14 Wharf Road"), QStringLiteral("Page 1 of 1")})
            EXPECT_TRUE(text.contains(held)) << "the invoice lacks " << held.toStdString() << ":\n" << text.toStdString();
        // Invoice and credit use the same output and differ by title, so the other title must be
        // absent as well as the right one present.
        EXPECT_FALSE(text.contains(QStringLiteral("Credit Note"))) << text.toStdString();
        EXPECT_TRUE(lineHolds(text, {QStringLiteral("BOLT-M8"), QStringLiteral("200"), QStringLiteral("76.00")}))
            << text.toStdString();
        EXPECT_TRUE(lineHolds(text, {QStringLiteral("INSTALL"), QStringLiteral("2.5"), QStringLiteral("212.50")}))
            << text.toStdString();
        EXPECT_TRUE(lineHolds(text, {QStringLiteral("CABLE-2.5"), QStringLiteral("40"), QStringLiteral("101.50")}))
            << text.toStdString();
        EXPECT_TRUE(lineHolds(text, {QStringLiteral("Sub Total"), QStringLiteral("390.00")})) << text.toStdString();
        EXPECT_TRUE(lineHolds(text, {QStringLiteral("Tax"), QStringLiteral("58.51")})) << text.toStdString();
        EXPECT_TRUE(lineHolds(text, {QStringLiteral("Total"), QStringLiteral("448.51")})) << text.toStdString();
    }

    // A credit of 10 of the bolts, written as the credit rows are (there is
    // no credit screen yet), prints through the same output as a credit
    // note.
    void creditTenBoltsAndPrintIt()
    {
        // The credit is stored with negative amounts, and its whole value is also its balance due.
        // That lets it reduce what the customer owes in the statement step, which expects to find
        // CR1.
        exec(QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, INVOICEDATE, CUSTOMER, INVOICEORCREDIT, "
                            "INVOICESTATUS, INVOICETOTALAMOUNT, BALANCEDUE, LOCALBALANCEDUE) values ('CR1', current_date, "
                            "'Harbour Marine', 'Credit', 'Open', -4.37, -4.37, -4.37)"));
        // The line repeats the signs of the header: -10 × 0.38 = -3.80 and -10 × 0.057 = -0.57,
        // together -4.37, while the unit price and unit tax stay positive.
        exec(QStringLiteral("insert into SALESINVOICELINES (INVOICENUMBER, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, "
                            "LINEUNIT, INVOICEQTY, TAXCODE, INVOICEUNITPRICE, INVOICEUNITTAX, EXTENDEDNETTPRICE, "
                            "EXTENDEDTAX, EXTENDEDTOTALPRICE) values ('CR1', 1, 'Item Code', 'BOLT-M8', 'Steel bolt M8 x 40 "
                            "zinc plated', 'EA', -10, 'GST', 0.38, 0.057, -3.80, -0.57, -4.37)"));
        const QString text = printedOutput(QStringLiteral("Invoice"), QStringLiteral("CR1"));
        EXPECT_TRUE(text.contains(QStringLiteral("Credit Note"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Tax Invoice"))) << text.toStdString();
        // The minus signs are part of the expected text: a credit printed with positive figures
        // would read as an invoice.
        EXPECT_TRUE(lineHolds(text, {QStringLiteral("BOLT-M8"), QStringLiteral("-10"), QStringLiteral("0.38"),
                                     QStringLiteral("-3.80")}))
            << text.toStdString();
        EXPECT_TRUE(lineHolds(text, {QStringLiteral("Tax"), QStringLiteral("-0.57")})) << text.toStdString();
        EXPECT_TRUE(lineHolds(text, {QStringLiteral("Total"), QStringLiteral("-4.37")})) << text.toStdString();
    }

    // Harbour Marine's statement: the two invoices, the credit and the
    // deposit it holds, each with what is still due, and the total due.
    void printTheStatement()
    {
        // Run before the statement, this fixes what it is built from: three documents with nothing
        // paid yet. Sorting by balance gives a steady sequence, as the three amounts differ.
        EXPECT_EQ(rows(QStringLiteral("select INVOICENUMBER || '=' || cast(BALANCEDUE as numeric(18,2)) from "
                                      "SALESINVOICEHEADER where CUSTOMER = 'Harbour Marine' order by BALANCEDUE desc")),
                  QStringLiteral("%1=448.51;%2=43.70;CR1=-4.37").arg(firstInvoice, secondInvoice));
        // A one-customer run as the activity centre makes it; the statement
        // prints by its own key.
        exec(QStringLiteral("execute procedure CREATE_SINGLECUSTOMERSTATEMENT('Harbour Marine')"));
        // The key is looked up by customer, which relies on the run above having made the one
        // statement this customer has.
        const QString statement = rows(QStringLiteral("select SYSUNIQUEID from CUSTOMERSTATEMENTHEADER where "
                                                      "CUSTOMER = 'Harbour Marine'"));
        const QString text = printedOutput(QStringLiteral("Statement"), statement);
        EXPECT_TRUE(text.contains(QStringLiteral("Statement"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("14 Wharf Road"))) << text.toStdString();
        // Number and amount are looked for on the same line, so that an amount standing beside
        // another invoice does not pass.
        EXPECT_TRUE(lineHolds(text, {firstInvoice, QStringLiteral("448.51")})) << text.toStdString();
        EXPECT_TRUE(lineHolds(text, {secondInvoice, QStringLiteral("43.70")})) << text.toStdString();
        EXPECT_TRUE(lineHolds(text, {QStringLiteral("Credit Note"), QStringLiteral("CR1"), QStringLiteral("-4.37")}))
            << text.toStdString();
        // The deposit the customer holds counts against what is due.
        EXPECT_TRUE(lineHolds(text, {QStringLiteral("Deposit"), QStringLiteral("-100.00")})) << text.toStdString();
        // With the deposit counted, the figure is 448.51 + 43.70 - 4.37 - 100.00 = 387.84. The
        // deposit comes with the demonstration data and not from a step here, so changing it there
        // changes this figure.
        EXPECT_TRUE(lineHolds(text, {QStringLiteral("Total Due"), QStringLiteral("387.84")})) << text.toStdString();
    }

    // The first invoice on "Batch Invoicing", opened on its number as the
    // delivery screen's "Go to Invoice" opens it: its Detail page, owing
    // its whole total; Ctrl+P prints it to the printer and it is "Printed".
    void printTheFirstInvoiceOnTheInvoicingScreen()
    {
        core::CallOpenRoutine(QStringLiteral("ShowBatchInvoicing"), {0, firstInvoice});
        settle();
        // A QPointer becomes null when the window is destroyed, and the end of this step uses that
        // to see that closing really removed the screen.
        QPointer<invoicing::TfrmBatchInvoicing> screen = invoicing::BatchInvoicingScreen();
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->windowTitle(), QStringLiteral("Batch Invoicing"));
        EXPECT_EQ(screen->pcMaster->currentWidget(), screen->tsDetail);
        EXPECT_EQ(fieldText(screen->qryMasterEntry_, "INVOICENUMBER"), firstInvoice);
        EXPECT_EQ(fieldText(screen->qryMasterEntry_, "CUSTOMER"), QStringLiteral("Harbour Marine"));
        // Planned is the status before printing. The failed mail below must leave it as it is and
        // Ctrl+P must change it, so the starting point is checked first.
        EXPECT_EQ(fieldText(screen->qryMasterEntry_, "INVOICESTATUS"), QStringLiteral("Planned"));
        EXPECT_EQ(rows(QStringLiteral("select %1 from SALESINVOICEHEADER where INVOICENUMBER = :I")
                           .arg(money2("BALANCEDUE")),
                       {{QStringLiteral("I"), firstInvoice}}),
                  QStringLiteral("448.51"));
        // First e-mailed while the mail server is not there: sent from the
        // mail window, refused, the failure named; the invoice has not gone
        // out, so it stays "Not Printed" and "Planned".
        {
            // Needs a port where nothing listens. The probe asks the system for a free one, its
            // number is kept, and the end of the inner block destroys the probe and closes the
            // port, so a connection to it is refused at once.
            quint16 closedPort = 0;
            {
                QTcpServer probe;
                ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
                closedPort = probe.serverPort();
            }
            // Earlier mail settings are removed first, so the row inserted next is the one that
            // counts and no real mail server can be reached through an older row.
            exec(QStringLiteral("delete from QUEUEMASTER"));
            exec(QStringLiteral("insert into QUEUEMASTER (DEFAULTHOST, DEFAULTPORT, DEFAULTFROM, DEFAULTUSESSL) "
                                "values ('127.0.0.1', :PORT, 'accounts@demo-trading.example', 0)"),
                 {{QStringLiteral("PORT"), closedPort}});
            bool windowShown = false;
            // The mail window is recognised by its class and not by its title. The handler is set
            // before Ctrl+E, since the window is modal and the key press does not come back until
            // it is closed.
            whenModalUp([](QWidget *w) { return qobject_cast<reporting::TfrmComposeEmail *>(w) != nullptr; },
                        [&windowShown](QWidget *w) {
                            auto *window = qobject_cast<reporting::TfrmComposeEmail *>(w);
                            windowShown = true;
                            EXPECT_EQ(window->edtTo->text(), QStringLiteral("accounts@harbour-marine.example"));
                            // Send comes first and fails, which leaves the window open; Cancel
                            // then closes it. Without the second click the modal window would stay
                            // up and the test would not go on.
                            QTest::mouseClick(window->btnSend, Qt::LeftButton);
                            QTest::mouseClick(window->btnCancel, Qt::LeftButton);
                        });
            const int mark = messageMark();
            activate(screen);
            QTest::keySequence(screen, QKeySequence(QStringLiteral("Ctrl+E")));
            settle(20);
            EXPECT_TRUE(windowShown) << "no mail window";
            const QStringList said = messagesSince(mark);
            // Exactly one message is expected. This is an ASSERT because the next line takes the
            // first element, which an empty list does not have.
            ASSERT_EQ(said.size(), 1) << said.join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(said.first().contains(reporting::kMailNotSent)) << said.first().toStdString();
            // Both columns are read from the database after the failure: an invoice that was not
            // delivered must not count as sent, or it would be left out when the user prints the
            // rest.
            EXPECT_EQ(rows(QStringLiteral("select INVOICESTATUS || '|' || PRINTSTATUS from SALESINVOICEHEADER where "
                                          "INVOICENUMBER = :I"),
                           {{QStringLiteral("I"), firstInvoice}}),
                      QStringLiteral("Planned|Not Printed"));
        }
        // The delivery document and the pick list were printed to this same file earlier, and
        // without the removal their text could be read as the invoice's.
        QFile::remove(printedPdf);
        const int mark = messageMark();
        activate(screen);
        QTest::keySequence(screen, QKeySequence(QStringLiteral("Ctrl+P")));
        settle(20);
        // Printing is expected to pass without a notice or a question, unlike the mail attempt
        // just before it.
        EXPECT_EQ(messagesSince(mark), QStringList());
        const QString text = pdfText(printedPdf);
        EXPECT_TRUE(text.contains(QStringLiteral("Harbour Marine"))) << text.toStdString();
        EXPECT_TRUE(lineHolds(text, {QStringLiteral("Total"), QStringLiteral("448.51")})) << text.toStdString();
        // Printing changes both columns at once: Planned to Printed and Not Printed to Printed.
        // The line after it checks that the open screen follows without being opened again.
        EXPECT_EQ(rows(QStringLiteral("select INVOICESTATUS || '|' || PRINTSTATUS from SALESINVOICEHEADER where "
                                      "INVOICENUMBER = :I"),
                       {{QStringLiteral("I"), firstInvoice}}),
                  QStringLiteral("Printed|Printed"));
        EXPECT_EQ(fieldText(screen->qryMasterEntry_, "INVOICESTATUS"), QStringLiteral("Printed"));
        screen->close();
        settle();
        // Closing is expected to destroy the window and not just hide it, so the guarded pointer
        // has to be null by now.
        EXPECT_FALSE(screen);
    }

    // Harbour Marine pays the printed first invoice, 448.51, on "Customer
    // Payments": typed, saved, and applied with "Auto Apply" and "Update
    // Selected Invoices"; the database then holds that invoice as paid and
    // the invoices not yet printed as they were.
    void payTheStatementOnCustomerPayments()
    {
        // The amount is exactly the first invoice's balance, so applying it leaves nothing over on
        // either side. The invoice was printed in an earlier step, which is what sets it apart
        // from the two that stay untouched.
        QPointer<invoicing::TfrmCustomerPayments> pay =
            enterPayment(QStringLiteral("Harbour Marine"), QStringLiteral("448.51"));
        ASSERT_TRUE(pay);
        // Saved but not yet applied: the whole 448.51 is still free. This fixes the starting
        // point, so that the later figures can be put down to applying the payment.
        EXPECT_EQ(rows(QStringLiteral("select PAYMENTSTATUS || '|' || %1 from CUSTOMERPAYMENTS where CUSTOMER = "
                                      "'Harbour Marine'")
                           .arg(money2("UNAPPLIEDAMOUNT"))),
                  QStringLiteral("Received|448.51"));

        ROAD_STEP(applyPayment(pay));
        // Sorted by the invoice total and not by the balance, because the paid invoice's balance
        // is now 0.00 and would sort after the 43.70. The totals 448.51, 43.70 and -4.37 do not
        // change, so the sequence holds.
        EXPECT_EQ(rows(QStringLiteral("select INVOICENUMBER || '=' || INVOICESTATUS || '/' || %1 from "
                                      "SALESINVOICEHEADER where CUSTOMER = 'Harbour Marine' order by INVOICETOTALAMOUNT "
                                      "desc")
                           .arg(money2("BALANCEDUE"))),
                  QStringLiteral("%1=Fully Paid/0.00;%2=Planned/43.70;CR1=Planned/-4.37")
                      .arg(firstInvoice, secondInvoice));
        // Applied and unapplied must still add up to the payment: 0.00 and 448.51 before, 448.51
        // and 0.00 now.
        EXPECT_EQ(rows(QStringLiteral("select PAYMENTSTATUS || '|' || %1 || '|' || %2 from CUSTOMERPAYMENTS where "
                                      "CUSTOMER = 'Harbour Marine'")
                           .arg(money2("APPLIEDAMOUNT"), money2("UNAPPLIEDAMOUNT"))),
                  QStringLiteral("Fully Applied|448.51|0.00"));
        pay->close();
        settle();
    }

    // A purchase order of 5 boxes of bolts at 18.00 from Harbour
    // Fasteners, written as its rows are (there is no purchase order screen
    // yet): the supplier, the line and the totals.
    void printAPurchaseOrder()
    {
        // The order number PO1 is fixed by hand, so the line below and the print call have to use
        // the same text.
        exec(QStringLiteral("insert into PURCHASEHEADER (ORDERNUMBER, ORDERTYPE, SUPPLIER, ORDERSTATUS, SITENAME, ORDERDATE) "
                            "values ('PO1', 'STD', 'Harbour Fasteners', 'Open', 'Head Office', current_date)"));
        // EXTENDEDORDERPRICE is filled with the amount including tax: 5 × 18.00 = 90.00, plus 5 ×
        // 2.70 = 13.50, makes 103.50. The remaining quantity equals the ordered one, as nothing
        // has been received.
        exec(QStringLiteral("insert into PURCHASELINES (ORDERNUMBER, LINENUMBER, LINESTATUS, CODETYPE, LINECODE, "
                            "LINEDESCRIPTION, LINEUNIT, ORDERQTY, TAXCODE, ORDERUNITPRICE, ORDERUNITTAX, EXTENDEDORDERTAX, "
                            "EXTENDEDORDERPRICE, REMAININGQTY) values ('PO1', 1, 'Open', 'Item Code', 'BOLT-M8', 'Steel "
                            "bolt M8 x 40 zinc plated', 'BOX', 5, 'GST', 18.00, 2.70, 13.50, 103.50, 5)"));
        const QString text = printedOutput(QStringLiteral("Purchase Order"), QStringLiteral("PO1"));
        for (const QString &held : {QStringLiteral("Purchase Order"), QStringLiteral("Harbour Fasteners"),
                                    QStringLiteral("8 Dock Street"), QStringLiteral("Demo Trading Ltd"),
                                    QStringLiteral("Page 1 of 1")})
            EXPECT_TRUE(text.contains(held)) << "the purchase order lacks " << held.toStdString() << ":\n"
                                             << text.toStdString();
        // The 90.00 is in no column of the inserted line, so the printed amount has to be worked
        // out from the others. The 103.50 appearing here instead would mean that tax was counted
        // in the line.
        EXPECT_TRUE(lineHolds(text, {QStringLiteral("BOLT-M8"), QStringLiteral("5"), QStringLiteral("BOX"),
                                     QStringLiteral("18.00"), QStringLiteral("90.00")}))
            << text.toStdString();
        EXPECT_TRUE(lineHolds(text, {QStringLiteral("Sub Total"), QStringLiteral("90.00")})) << text.toStdString();
        EXPECT_TRUE(lineHolds(text, {QStringLiteral("Tax"), QStringLiteral("13.50")})) << text.toStdString();
        EXPECT_TRUE(lineHolds(text, {QStringLiteral("Total"), QStringLiteral("103.50")})) << text.toStdString();
    }

    // Ctrl+P on the first delivery → "Please select form to print" ("Sales
    // Delivery Output") → "Delivery": the printed page names the delivery,
    // the customer, the item and the 200 delivered.
    void printTheFirstDelivery()
    {
        // The steps before this one left the screen on the second delivery, so it is moved back to
        // the first before printing.
        deliveries->locateDelivery(firstDelivery);
        settle();
        deliveries->pcMaster->setCurrentWidget(deliveries->tsDetail);
        settle();
        activate(deliveries);
        // Filled inside the handler and compared after the dialog has closed. It is captured by
        // reference, so it has to be declared out here to outlive the handler.
        QString asked;
        onDialog(QStringLiteral("Sales Delivery Output"), [&asked](QWidget *w) {
            auto *q = qobject_cast<core::TfrmTvnQuestion *>(w);
            ASSERT_TRUE(q);
            asked = q->lblQuestion->text();
            // Same search as for the pick list, by visible caption. The comparison is for the
            // exact word, so a button whose caption merely contains "Delivery" is not taken.
            for (QPushButton *b : {q->btn_1, q->btn_2, q->btn_3})
                if (b && b->isVisible() && b->text().remove(QLatin1Char('&')) == QLatin1String("Delivery")) {
                    b->click();
                    return;
                }
            ADD_FAILURE() << "no \"Delivery\" button";
        });
        // Clears away what an earlier print left, so that the file found below comes from this key
        // press.
        QFile::remove(printedPdf);
        const int mark = messageMark();
        QTest::keySequence(deliveries, QKeySequence(QStringLiteral("Ctrl+P")));
        settle(20);
        // Two separate failures are told apart here: the question never appeared, or it was
        // answered and still nothing was printed.
        ASSERT_TRUE(dialogSeen[QStringLiteral("Sales Delivery Output")]) << "Ctrl+P asked nothing";
        EXPECT_EQ(asked, QStringLiteral("Please select form to print"));
        ASSERT_TRUE(QFile::exists(printedPdf)) << "nothing was printed: "
                                               << messagesSince(mark).join(QLatin1Char('|')).toStdString();
        const QString text = pdfText(printedPdf);
        for (const QString &held : {QStringLiteral("Delivery Document"), QStringLiteral("Harbour Marine"),
                                    QStringLiteral("Demo Trading Ltd"), QStringLiteral("Page 1 of 1")})
            EXPECT_TRUE(text.contains(held)) << "the delivery document lacks " << held.toStdString() << ":\n"
                                             << text.toStdString();
        EXPECT_TRUE(lineHolds(text, {QStringLiteral("Delivery No"), QString::number(firstDelivery)})) << text.toStdString();
        // What was delivered of each line, and no price.
        EXPECT_TRUE(lineHolds(text, {QStringLiteral("BOLT-M8"), QStringLiteral("200")})) << text.toStdString();
        EXPECT_TRUE(lineHolds(text, {QStringLiteral("INSTALL"), QStringLiteral("2.5")})) << text.toStdString();
        EXPECT_TRUE(lineHolds(text, {QStringLiteral("CABLE-2.5"), QStringLiteral("40")})) << text.toStdString();
        // A delivery document goes with the goods and shows quantities alone. A unit price, an
        // amount and two captions stand in for prices in general; "Total" is among them, so no
        // totals row may be printed either.
        for (const QString &price : {QStringLiteral("0.38"), QStringLiteral("76.00"), QStringLiteral("Price"),
                                     QStringLiteral("Total")})
            EXPECT_FALSE(text.contains(price)) << "the delivery document shows " << price.toStdString() << ":\n"
                                               << text.toStdString();
    }

    // The order's "Screen" (the company's own "Sales Order"): the 300
    // bolts at 0.38 and the order's stored totals.
    // A document set to print with the order is offered when the preview
    // closes, and opened on Yes.
    void showTheOrderAndExportItsPdf()
    {
        const QString sheet = testsupport::scratchDir() + QStringLiteral("/fitting-sheet.txt");
        // Opening for writing creates an empty file, and the temporary QFile closes it at the end
        // of the statement. The content does not matter, as the test just looks at which file is
        // asked to be opened.
        QFile(sheet).open(QIODevice::WriteOnly);
        // The document is tied to this one order through its number, and the flag of 1 is what
        // makes the order offer it when it is printed.
        exec(QStringLiteral("insert into DOCUMENTMASTER (DOCUMENTNAME, DOCUMENTTYPE, LINKEDTO, DOCUMENTFILE, "
                            "PRINTWITHORDER) values ('Fitting sheet', 'Sales', :O, :F, 1)"),
             {{QStringLiteral("O"), orderNo}, {QStringLiteral("F"), sheet}});
        QList<QUrl> opened;
        // Replaces the system's way of opening files by one that notes the address and reports
        // success, so no outside program starts during the test and the request can be compared.
        os::setDesktopOpener([&opened](const QUrl &url) {
            opened << url;
            return true;
        });
        const int mark = messageMark();
        const QString text = screenPdfOfTheOrder(QStringLiteral("order.pdf"));
        // The question is found among the recorded messages although the answerer has already said
        // Yes to it; the opened file below is the result of that answer.
        EXPECT_TRUE(messagesSince(mark).contains(
            QStringLiteral("Do you wish to open linked documents that are set to print with order?")))
            << messagesSince(mark).join(QLatin1Char('|')).toStdString();
        // Comparing the whole list, and not looking for the file in it, also shows that it was
        // opened once and not twice.
        EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(sheet)});
        // The same through Reports → "Sales Order" → Screen.
        opened.clear();
        activate(order);
        settle();
        bool previewed = false;
        // This run closes the preview without exporting it, because what is checked is the offer
        // that follows the closing. The text used further down comes from the first run.
        whenModalUp([](QWidget *w) { return qobject_cast<report::ReportPreviewDialog *>(w) != nullptr; },
                    [&](QWidget *w) {
                        previewed = true;
                        static_cast<report::ReportPreviewDialog *>(w)->reject();
                    });
        onDialog(QStringLiteral("Report Options"), [](QWidget *w) {
            auto *toScreen = w->findChild<QPushButton *>(QStringLiteral("btnScreen"));
            ASSERT_TRUE(toScreen);
            toScreen->click();
        });
        const int again = messageMark();
        // The click is made so that the screen fills its reports menu, whose entries are read
        // next.
        order->btnReports->click();
        settle(5);
        QAction *item = nullptr;
        for (QAction *a : order->reportsMenu->actions())
            if (a->text() == QLatin1String("Sales Order"))
                item = a;
        ASSERT_TRUE(item) << "the order's Reports lists no \"Sales Order\"";
        // As with the quote's print menu, the popup is hidden and the entry triggered directly,
        // which keeps the open menu out of the way of the dialogs.
        order->reportsMenu->hide();
        item->trigger();
        settle(20);
        EXPECT_TRUE(previewed) << messagesSince(again).join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(messagesSince(again).contains(
            QStringLiteral("Do you wish to open linked documents that are set to print with order?")))
            << messagesSince(again).join(QLatin1Char('|')).toStdString();
        // The list was emptied before this second run, so a match shows that the way through
        // Reports opens the document too and is not the first run's entry seen again.
        EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(sheet)});
        // The opener writes to a list that is local to this routine, so it is taken out here while
        // that list still exists.
        os::setDesktopOpener({});
        for (const QString &held : {QStringLiteral("Sales Order"), QStringLiteral("Harbour Marine"),
                                    QStringLiteral("Page 1 of 1")})
            EXPECT_TRUE(text.contains(held)) << "the order's PDF lacks " << held.toStdString() << ":\n"
                                             << text.toStdString();
        EXPECT_TRUE(lineHolds(text, {QStringLiteral("Order No"), orderNo})) << text.toStdString();
        // The order prints the ordered 300, not the 200 or 100 of a delivery, with the price of
        // the trade level.
        EXPECT_TRUE(lineHolds(text, {QStringLiteral("BOLT-M8"), QStringLiteral("300"), QStringLiteral("0.38"),
                                     QStringLiteral("114.00")}))
            << text.toStdString();
        EXPECT_TRUE(lineHolds(text, {QStringLiteral("Sub Total"), QStringLiteral("428.00")})) << text.toStdString();
        EXPECT_TRUE(lineHolds(text, {QStringLiteral("Tax"), QStringLiteral("64.21")})) << text.toStdString();
        EXPECT_TRUE(lineHolds(text, {QStringLiteral("Total"), QStringLiteral("492.21")})) << text.toStdString();
    }

    // Back on the order: the Lines page shows the 300 picked of BOLT-M8
    // without opening the order again.
    void backOnTheOrder()
    {
        activate(order);
        settle();
        order->pcMaster->setCurrentWidget(order->tsLines);
        settle();
        db::SqlDataSet *lines = order->qryDetailLines_;
        ASSERT_TRUE(lines->locate(QStringLiteral("LINECODE"), QStringLiteral("BOLT-M8")));
        settle();
        // The same 300 is checked in three places: the stored row, the field of the open dataset,
        // and the edit the user sees. Which of them fails tells whether storing, reading again or
        // showing went wrong.
        EXPECT_EQ(line(QStringLiteral("BOLT-M8"), "cast(TOTALPICKEDQTY as integer)"), QStringLiteral("300"));
        EXPECT_EQ(lines->fieldByName(QStringLiteral("TOTALPICKEDQTY")).value().toDouble(), 300.0);
        auto *picked = order->findChild<QLineEdit *>(QStringLiteral("edtPickedQty"));
        ASSERT_TRUE(picked);
        // Just the beginning is compared, so decimals after the 300 are accepted.
        EXPECT_TRUE(picked->text().startsWith(QStringLiteral("300"))) << picked->text().toStdString();
    }

    // Back on the order's Lines page after both invoices (the order reads
    // its lines again when first activated after its deliveries were
    // opened): each line's "Invoiced Qty" is what its invoices hold.
    void theOrderLinesShowWhatWasInvoiced(const QString &bolts)
    {
        activate(order);
        settle();
        order->pcMaster->setCurrentWidget(order->tsLines);
        settle();
        db::SqlDataSet *lines = order->qryDetailLines_;
        auto *invoiced = order->findChild<QLineEdit *>(QStringLiteral("edtInvoicedQty"));
        ASSERT_TRUE(invoiced);
        // The bolts' figure is passed in, as it depends on how many invoices have been made; the
        // other two lines were billed in full on the first invoice and are fixed here.
        const QList<QPair<QString, QString>> expected = {
            {QStringLiteral("BOLT-M8"), bolts}, {QStringLiteral("INSTALL"), QStringLiteral("2.5")},
            {QStringLiteral("CABLE-2.5"), QStringLiteral("40")}};
        // For each line the dataset is moved first and given time to bring the edit along, and
        // then field and edit are compared. One edit serves the three lines, so without the move
        // it would show the line before.
        for (const auto &[code, qty] : expected) {
            ASSERT_TRUE(lines->locate(QStringLiteral("LINECODE"), code)) << code.toStdString();
            settle();
            EXPECT_EQ(lines->fieldByName(QStringLiteral("TOTALINVOICEDQTY")).value().toDouble(), qty.toDouble())
                << code.toStdString();
            EXPECT_TRUE(invoiced->text().startsWith(qty)) << code.toStdString() << ": " << invoiced->text().toStdString();
        }
        // Leaves the deliveries screen in front again, where this step found it and where the next
        // steps work.
        activate(deliveries);
        settle();
    }

    // Guarded pointers: when a screen is closed and destroyed they become null instead of pointing
    // at freed memory, and the tear-down relies on that.
    QPointer<TfrmSalesOrders> order;
    QPointer<TfrmSalesDeliveries> deliveries;
    // Kept as text, as it is shown on the screen and printed, and bound as it is to the queries.
    QString orderNo;
    // 0 means not made yet. It is also what a query without a result converts to, so a check for
    // more than 0 covers both cases.
    int firstDelivery = 0, secondDelivery = 0;
    QString firstInvoice, secondInvoice;
};

// One test and not several, because each step builds on the rows and windows left by those before
// it. ROAD_STEP wraps the steps, since a failed ASSERT ends just the routine it is in.
TEST_F(SalesRoadTest, FromAQuoteToTwoInvoicedDeliveriesThroughTheWindows)
{
    ROAD_STEP(addQuoteForHarbourMarine());
    ROAD_STEP(enterTheThreeLines());
    ROAD_STEP(checkHeaderTotals(QStringLiteral("409.00"), QStringLiteral("61.36"), QStringLiteral("470.36"),
                                QStringLiteral("3.42")));
    // The notes are written before the quote is printed, since the printed page is checked for
    // them, and both come before the conversion, after which the document is no longer a quote.
    ROAD_STEP(writeTheQuoteNotes());
    ROAD_STEP(printTheQuote());
    ROAD_STEP(convertTheQuote());
    // The quantity is raised before any delivery exists, so the first delivery already requires
    // 300.
    ROAD_STEP(raiseTheBoltsTo300());
    ROAD_STEP(checkHeaderTotals(QStringLiteral("428.00"), QStringLiteral("64.21"), QStringLiteral("492.21"),
                                QStringLiteral("3.28")));
    ROAD_STEP(createTheDeliveryFromTheOrder());
    ROAD_STEP(pickTheFirstDelivery());
    ROAD_STEP(shipTheFirstDelivery());
    ROAD_STEP(invoiceTheFirstDelivery());
    // Checked between the two invoices, while the order line must show 200 of its 300 as invoiced.
    // After the second invoice this state can no longer be seen.
    EXPECT_EQ(line(QStringLiteral("BOLT-M8"), "cast(TOTALINVOICEDQTY as integer)"), QStringLiteral("200"));
    ROAD_STEP(autoPickShipAndInvoiceTheSecondDelivery());
    // With the second invoice made, the bolts stand at 200 + 100 = 300.
    ROAD_STEP(theOrderLinesShowWhatWasInvoiced(QStringLiteral("300")));
    ROAD_STEP(printTheFirstDelivery());
    ROAD_STEP(printThePickListOfTheSecondDelivery());
    ROAD_STEP(printTheFirstInvoice());
    // Has to come after the first invoice has been printed and before the statement, which counts
    // the credit in its total.
    ROAD_STEP(creditTenBoltsAndPrintIt());
    // Comes before the payment, because it expects both invoices to be owed in full.
    ROAD_STEP(printTheStatement());
    // Printing on the screen is what gives the invoice the status Printed; the payment step
    // afterwards relies on it.
    ROAD_STEP(printTheFirstInvoiceOnTheInvoicingScreen());
    ROAD_STEP(printAPurchaseOrder());
    ROAD_STEP(showTheOrderAndExportItsPdf());
    ROAD_STEP(backOnTheOrder());
    // Last, because it brings the first invoice's balance to zero, and the statement and invoicing
    // steps both expect 448.51 to be still due.
    ROAD_STEP(payTheStatementOnCustomerPayments());
}

} // namespace

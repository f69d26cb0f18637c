// The purchasing road of a new user on the demonstration company, through
// the real windows and menus, typed as a user types: Purchasing → Purchase
// Orders, a new order of Harbour Fasteners with two lines typed on its
// Lines page and saved (the screen staying on the new order, not on the
// list's first), printed with Ctrl+P and read back; Purchasing → Purchase
// Receipts, the goods received in two deliveries (the first typed into the
// lines' grid, its total shown on the Detail page, the rest by "Prefill
// Receipt Quantities"), each posted; the stock and the order's received
// quantities read back; Purchasing → Purchase Invoices, the supplier's
// invoice matched to the two posted receipts (one line by its 'Match' box,
// the rest by "Select All Lines", the page's batch nett following), its
// paper totals typed, posted. The stored rows are read after each step;
// the figures are worked out by hand:
//
//   BOLT-M8  ordered by the BOX: Harbour Fasteners' buy price of 18.00 the
//            BOX of 100; 3 BOX = 54.00, GST 15 % 8.10, 62.10
//   NUT-M8   no buy price of the supplier: the item's standard 0.04 the
//            EA; 500 = 20.00, GST 3.00, 23.00
//   order    74.00 / 11.10 / 85.10
//   receipts 2 BOX and 300 EA (36.00 + 12.00 = 48.00), then 1 BOX and
//            200 EA: the stock at MAIN/A1 (kept in the unit received) up
//            by 300 bolts and 500 nuts, the order closed
//   invoice  the four receipt lines at the order's prices: 74.00 / 11.10 /
//            85.10, the paper invoice HF-8120 the same, no difference
//   owed     the posted invoices of Harbour Fasteners: the demo company's
//            HF-7731 (2 BOX, 41.40) and HF-8120, 126.50
#include "roadtest.h"

#include "core/runstate.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"
#include "purchasing/frmnewpo.h"
#include "purchasing/frmpurchaseinvoicing.h"
#include "purchasing/frmpurchaseorders.h"
#include "purchasing/frmpurchasereceipts.h"
#include "purchasing/frmpurchasereceiptsmatching.h"
#include "purchasing/polinespage.h"
#include "purchasing/purchaseinvoicerules.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

using purchasing::TfrmPurchaseInvoicing;
using purchasing::TfrmPurchaseOrders;
using purchasing::TfrmPurchaseReceipts;

class PurchaseRoadTest : public roadtest::RoadTest {
protected:
    void TearDown() override
    {
        for (QWidget *w : {static_cast<QWidget *>(order.data()), static_cast<QWidget *>(receipts.data()),
                           static_cast<QWidget *>(invoicing.data())})
            if (w)
                w->close();
        RoadTest::TearDown();
    }

    // ------------------------------------------------------------ helpers

    // The screen the Purchasing menu's entry opens.
    template <class T> T *openFromPurchasingMenu(const char *action)
    {
        QAction *entry = menuEntry(main->PurchasingMenu, QLatin1String(action));
        EXPECT_NE(entry, nullptr) << "no " << action << " in the Purchasing menu";
        if (!entry)
            return nullptr;
        entry->trigger();
        settle(20);
        T *screen = shown<T>();
        EXPECT_TRUE(screen) << action << " opened no screen: " << messageTexts().join(QLatin1Char('|')).toStdString();
        if (screen)
            activate(screen);
        return screen;
    }

    // Typed into the line page's editor of the purchase order and left with
    // Tab.
    void typeOnLine(const char *editor, const QString &text)
    {
        QWidget *w = order->PurchaseLines->tsPurchaseLine->findChild<QWidget *>(QLatin1String(editor));
        auto *edit = qobject_cast<QLineEdit *>(w);
        if (!edit && w)
            edit = w->findChild<QLineEdit *>();
        ASSERT_TRUE(edit) << "no " << editor << " on the line page";
        type(edit, text);
        settle(3);
    }

    // The text editor of the screen by name.
    template <class Screen> static QLineEdit *editor(Screen *f, const char *name)
    {
        auto *w = f->template component<QWidget>(QLatin1String(name));
        auto *line = qobject_cast<QLineEdit *>(w);
        if (!line && w)
            line = w->template findChild<QLineEdit *>();
        return line;
    }
    template <class Screen> static void typeInto(Screen *f, const char *name, const QString &text)
    {
        QLineEdit *line = editor(f, name);
        ASSERT_TRUE(line) << "no editor " << name;
        line->setFocus();
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Delete);
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Tab);
        settle(3);
    }

    QString orderLines(const char *columns) const
    {
        return rows(QStringLiteral("select %1 from PURCHASELINES where ORDERNUMBER = :N order by LINENUMBER")
                        .arg(QLatin1String(columns)),
                    {{QStringLiteral("N"), orderNo}});
    }
    QString orderHeader(const char *columns) const
    {
        return rows(QStringLiteral("select %1 from PURCHASEHEADER where ORDERNUMBER = :N").arg(QLatin1String(columns)),
                    {{QStringLiteral("N"), orderNo}});
    }
    QString receiptLines(int receipt, const char *columns) const
    {
        return rows(QStringLiteral("select %1 from PURCHASERECEIPTLINES where RECEIPTNUMBER = :R order by LINENUMBER")
                        .arg(QLatin1String(columns)),
                    {{QStringLiteral("R"), receipt}});
    }
    // The stock of the item at MAIN/A1 in its own unit (stock is kept in
    // the unit it came in: a box counts its 100 bolts), and the item's on
    // hand.
    QString onHand(const char *item) const
    {
        return rows(QStringLiteral("select cast(coalesce(sum(I.INVENTORYQTY * iif(coalesce(U.CONVERSIONFACTOR, 0) > 0, "
                                   "U.CONVERSIONFACTOR, 1)), 0) as integer) from INVENTORY I left join ITEMUNITS U on "
                                   "U.ITEMCODE = I.ITEMCODE and upper(U.TOUNIT) = upper(I.INVENTORYUNIT) where "
                                   "I.ITEMCODE = :I and I.WAREHOUSECODE = 'MAIN' and I.LOCATIONCODE = 'A1'"),
                    {{QStringLiteral("I"), QLatin1String(item)}});
    }
    QString itemOnHand(const char *item) const
    {
        return rows(QStringLiteral("select cast(ONHANDQTY as integer) from ITEMMASTER where ITEMCODE = :I"),
                    {{QStringLiteral("I"), QLatin1String(item)}});
    }
    static QString amounts(const char *nett, const char *tax, const char *total)
    {
        return QStringList{money2(nett), money2(tax), money2(total)}.join(QLatin1Char(','));
    }

    // ------------------------------------------------------------ the steps

    // Purchasing → Purchase Orders; Add, "Purchase Order Creation" with
    // Harbour Fasteners typed, Create, Save: the database's next number and
    // the supplier's columns.
    void addAnOrderForHarbourFasteners()
    {
        order = openFromPurchasingMenu<TfrmPurchaseOrders>("acPurchaseOrders");
        ASSERT_TRUE(order);
        EXPECT_EQ(order->windowTitle(), QStringLiteral("Purchase Orders"));
        onDialog(QStringLiteral("Purchase Order Creation"), [](QWidget *w) {
            auto *d = qobject_cast<purchasing::TfrmNewPO *>(w);
            ASSERT_TRUE(d);
            EXPECT_EQ(d->edtPurchaseType->text(), QStringLiteral("STD"));
            type(d->edtSupplier, QStringLiteral("Harbour Fasteners"));
            d->btnCreate->click();
        });
        order->acAdd->trigger();
        settle();
        ASSERT_TRUE(dialogSeen[QStringLiteral("Purchase Order Creation")]) << "Add showed no \"Purchase Order Creation\"";
        ASSERT_EQ(order->qryMasterEntry_->state(), db::DataSetState::Insert);
        QTest::qWait(400);
        settle();
        const int mark = messageMark();
        order->acSave->trigger();
        settle();
        ASSERT_FALSE(order->qryMasterEntry_->isEditing()) << messagesSince(mark).join(QLatin1Char('|')).toStdString();
        orderNo = fieldText(order->qryMasterEntry_, "ORDERNUMBER");
        // The demo company holds PO1001 and PO1002.
        EXPECT_EQ(orderNo, QStringLiteral("PO1003"));
        EXPECT_EQ(orderHeader("ORDERTYPE, ORDERSTATUS, SUPPLIER, ORDERCONTACT, ORDERADDRESS1, ORDERCITY"),
                  QStringLiteral("STD|Open|Harbour Fasteners|Jo Quay|8 Dock Street|Port Ellery"));
    }

    // One line typed on the line page: the code, the unit when another
    // than the item's, the quantity, Save.
    void typeOrderLine(const QString &code, const QString &unit, const QString &qty)
    {
        db::SqlDataSet *lines = order->qryDetailLines_;
        if (lines->state() != db::DataSetState::Insert) {
            order->acAdd->trigger();
            settle();
        }
        ASSERT_EQ(lines->state(), db::DataSetState::Insert) << "no new line for " << code.toStdString();
        ROAD_STEP(typeOnLine("edtCode", code));
        if (!unit.isEmpty())
            ROAD_STEP(typeOnLine("edtUnit", unit));
        ROAD_STEP(typeOnLine("edtOrderQty", qty));
        const int mark = messageMark();
        order->acSave->trigger();
        settle();
        ASSERT_FALSE(lines->isEditing()) << code.toStdString() << " was not saved: "
                                         << messagesSince(mark).join(QLatin1Char('|')).toStdString();
    }

    // The Lines page: BOLT-M8 3, NUT-M8 500; their prices, tax and totals,
    // and the order's.
    void enterTheTwoLines()
    {
        activate(order);
        order->pcMaster->setCurrentWidget(order->tsLines);
        settle();
        // The first line of an order without lines is begun for the user.
        QTest::qWait(250);
        settle();
        ROAD_STEP(typeOrderLine(QStringLiteral("BOLT-M8"), QStringLiteral("BOX"), QStringLiteral("3")));
        ROAD_STEP(typeOrderLine(QStringLiteral("NUT-M8"), QString(), QStringLiteral("500")));
        EXPECT_EQ(orderLines(("LINENUMBER, LINECODE, LINEUNIT, cast(ORDERQTY as integer), "
                              + money2("ORDERUNITPRICE") + ", TAXCODE, "
                              + amounts("EXTENDEDORDERPRICE - EXTENDEDORDERTAX", "EXTENDEDORDERTAX", "EXTENDEDORDERPRICE"))
                                 .toLatin1()),
                  QStringLiteral("10|BOLT-M8|BOX|3|18.00|GST|54.00|8.10|62.10;"
                                 "20|NUT-M8|EA|500|0.04|GST|20.00|3.00|23.00"));
        EXPECT_EQ(orderHeader(money2("ORIGINALTOTALAMOUNT").toLatin1()), QStringLiteral("85.10"));
    }

    // Ctrl+P: the order on the printer (a PDF here), read back; the order
    // marked printed.
    void printTheOrder()
    {
        order->pcMaster->setCurrentWidget(order->tsDetail);
        settle();
        activate(order);
        QFile::remove(printedPdf);
        const int mark = messageMark();
        QTest::keySequence(order, QKeySequence(QStringLiteral("Ctrl+P")));
        settle(30);
        ASSERT_TRUE(QFile::exists(printedPdf)) << "nothing was printed: "
                                               << messagesSince(mark).join(QLatin1Char('|')).toStdString();
        const QString text = pdfText(printedPdf);
        for (const QString &held : {QStringLiteral("Purchase Order"), QStringLiteral("Harbour Fasteners"),
                                    QStringLiteral("8 Dock Street"), QStringLiteral("Demo Trading Ltd"), orderNo,
                                    QStringLiteral("Page 1 of 1")})
            EXPECT_TRUE(text.contains(held)) << "the order lacks " << held.toStdString() << ":\n" << text.toStdString();
        EXPECT_TRUE(lineHolds(text, {QStringLiteral("BOLT-M8"), QStringLiteral("3"), QStringLiteral("BOX"),
                                     QStringLiteral("18.00"), QStringLiteral("54.00")}))
            << text.toStdString();
        EXPECT_TRUE(lineHolds(text, {QStringLiteral("NUT-M8"), QStringLiteral("500"), QStringLiteral("EA"),
                                     QStringLiteral("0.04"), QStringLiteral("20.00")}))
            << text.toStdString();
        EXPECT_TRUE(lineHolds(text, {QStringLiteral("Sub Total"), QStringLiteral("74.00")})) << text.toStdString();
        EXPECT_TRUE(lineHolds(text, {QStringLiteral("Tax"), QStringLiteral("11.10")})) << text.toStdString();
        EXPECT_TRUE(lineHolds(text, {QStringLiteral("Total"), QStringLiteral("85.10")})) << text.toStdString();
        EXPECT_EQ(orderHeader("PRINTSTATUS"), QStringLiteral("Printed"));
    }

    // Add on "Purchase Receipts", the order typed, Save: the receipt's
    // lines are the order's, nothing received yet.
    int addAReceiptForTheOrder()
    {
        const int mark = messageMark();
        receipts->acAdd->trigger();
        settle();
        [&] {
            ASSERT_EQ(receipts->pcMaster->currentWidget(), receipts->tsDetail);
            EXPECT_EQ(fieldText(receipts->qryMasterEntry_, "RECEIPTSTYLE"), purchasing::kReceiptsForOrder);
            typeInto(receipts.data(), "edtOrderNumber", orderNo);
            EXPECT_EQ(fieldText(receipts->qryMasterEntry_, "SUPPLIER"), QStringLiteral("Harbour Fasteners"));
            receipts->acSave->trigger();
            settle();
            ASSERT_FALSE(receipts->qryMasterEntry_->isEditing()) << messagesSince(mark).join(QLatin1Char('|')).toStdString();
        }();
        if (HasFatalFailure())
            return 0;
        return fieldText(receipts->qryMasterEntry_, "RECEIPTNUMBER").toInt();
    }

    // The receipt's post button: the question, "Posting is complete", the
    // button now taking the post back.
    void postTheReceipt(int receipt)
    {
        receipts->pcMaster->setCurrentWidget(receipts->tsDetail);
        settle();
        ASSERT_TRUE(receipts->btnPost->isEnabled()) << "the post button is disabled";
        const int mark = messageMark();
        receipts->btnPost->click();
        settle();
        EXPECT_EQ(messagesSince(mark), (QStringList{purchasing::kPostReceiptQuestion, QStringLiteral("Posting is complete")}));
        EXPECT_EQ(rows(QStringLiteral("select RECEIPTSTATUS || '|' || APPROVALSTATUS from PURCHASERECEIPTS where "
                                      "RECEIPTNUMBER = :R"),
                       {{QStringLiteral("R"), receipt}}),
                  QStringLiteral("Updated|Approved"));
        EXPECT_EQ(receipts->btnPost->text(), QStringLiteral("Un-Post All Purchase Receipt Entries"));
    }

    // Purchasing → Purchase Receipts: 2 boxes of bolts and 300 nuts typed
    // into the lines' grid, saved and posted.
    void receiveTheFirstDelivery()
    {
        receipts = openFromPurchasingMenu<TfrmPurchaseReceipts>("acPurchaseReceipts");
        ASSERT_TRUE(receipts);
        EXPECT_EQ(receipts->windowTitle(), QStringLiteral("Purchase Receipts"));
        firstReceipt = addAReceiptForTheOrder();
        ASSERT_GT(firstReceipt, 0);
        EXPECT_EQ(receiptLines(firstReceipt, "LINENUMBER, LINECODE, LINEUNIT, cast(RECEIPTQTY as integer)"),
                  QStringLiteral("10|BOLT-M8|BOX|0;20|NUT-M8|EA|0"));
        receipts->pcMaster->setCurrentWidget(receipts->tsLines);
        settle();
        ASSERT_EQ(receipts->qryDetailLines_->recordCount(), 2);
        ROAD_STEP(typeIntoCell(receipts->DBViewLines, 0, QStringLiteral("RECEIPTQTY"), QStringLiteral("2")));
        settle();
        ROAD_STEP(typeIntoCell(receipts->DBViewLines, 1, QStringLiteral("RECEIPTQTY"), QStringLiteral("300")));
        settle();
        int mark = messageMark();
        receipts->acSave->trigger();
        settle();
        ASSERT_FALSE(receipts->qryDetailLines_->isEditing()) << messagesSince(mark).join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(receiptLines(firstReceipt, ("LINECODE, cast(RECEIPTQTY as integer), " + money2("RECEIPTUNITPRICE") + ", "
                                              + money2("EXTENDEDRECEIPTPRICE"))
                                                 .toLatin1()),
                  QStringLiteral("BOLT-M8|2|18.00|36.00;NUT-M8|300|0.04|12.00"));
        // Back on the Detail page the receipt's total is the lines'.
        receipts->pcMaster->setCurrentWidget(receipts->tsDetail);
        settle();
        EXPECT_EQ(editor(receipts.data(), "edtReceiptTotal")->text().remove(QLatin1Char(',')), QStringLiteral("48.00"));
        ROAD_STEP(postTheReceipt(firstReceipt));
        EXPECT_EQ(onHand("BOLT-M8"), QString::number(boltsBefore + 200));
        EXPECT_EQ(onHand("NUT-M8"), QString::number(nutsBefore + 300));
        EXPECT_EQ(itemOnHand("BOLT-M8"), QString::number(itemBoltsBefore + 200));
        EXPECT_EQ(orderLines("LINECODE, LINESTATUS, cast(TOTALRECEIPTQTY as integer), cast(REMAININGQTY as integer)"),
                  QStringLiteral("BOLT-M8|Open|2|1;NUT-M8|Open|300|200"));
        EXPECT_EQ(orderHeader("ORDERSTATUS"), QStringLiteral("Receipts"));
    }

    // The rest: a second receipt, "Prefill Receipt Quantities", posted; the
    // order closed.
    void receiveTheRest()
    {
        secondReceipt = addAReceiptForTheOrder();
        ASSERT_GT(secondReceipt, 0);
        ASSERT_NE(secondReceipt, firstReceipt);
        receipts->pcMaster->setCurrentWidget(receipts->tsLines);
        settle();
        EXPECT_EQ(receipts->btnPrefill->text().remove(QLatin1Char('&')), QStringLiteral("Prefill Receipt Quantities"));
        ASSERT_TRUE(receipts->btnPrefill->isEnabled());
        const int mark = messageMark();
        receipts->btnPrefill->click();
        settle();
        EXPECT_EQ(messagesSince(mark), QStringList());
        EXPECT_EQ(receiptLines(secondReceipt, ("LINECODE, cast(RECEIPTQTY as integer), " + money2("EXTENDEDRECEIPTPRICE"))
                                                  .toLatin1()),
                  QStringLiteral("BOLT-M8|1|18.00;NUT-M8|200|8.00"));
        ROAD_STEP(postTheReceipt(secondReceipt));
        EXPECT_EQ(onHand("BOLT-M8"), QString::number(boltsBefore + 300));
        EXPECT_EQ(onHand("NUT-M8"), QString::number(nutsBefore + 500));
        EXPECT_EQ(itemOnHand("NUT-M8"), QString::number(itemNutsBefore + 500));
        // The movements of the two receipts, in the units received.
        EXPECT_EQ(rows(QStringLiteral("select ORDERNUMBER, ITEMCODE, INVENTORYUNIT, cast(INVENTORYQTY as integer), %1 from "
                                      "INVENTORYTRANSACTIONS where ADJUSTSOURCE = 'PURCHASES' and ORDERNUMBER in (:A, :B) "
                                      "order by ORDERNUMBER, ITEMCODE")
                           .arg(money2("LASTCOST")),
                       {{QStringLiteral("A"), QString::number(firstReceipt)},
                        {QStringLiteral("B"), QString::number(secondReceipt)}}),
                  QStringLiteral("%1|BOLT-M8|BOX|2|18.00;%1|NUT-M8|EA|300|0.04;%2|BOLT-M8|BOX|1|18.00;%2|NUT-M8|EA|200|0.04")
                      .arg(firstReceipt)
                      .arg(secondReceipt));
        EXPECT_EQ(orderLines("LINECODE, LINESTATUS, cast(TOTALRECEIPTQTY as integer), cast(REMAININGQTY as integer)"),
                  QStringLiteral("BOLT-M8|Closed|3|0;NUT-M8|Closed|500|0"));
        EXPECT_EQ(orderHeader("ORDERSTATUS"), QStringLiteral("Closed"));
    }

    // Purchasing → Purchase Invoices: Add, the supplier and its invoice
    // number typed, saved; the Lines page's "Select Receipts" with the two
    // receipts of the order ticked; every line matched.
    void matchTheSuppliersInvoice()
    {
        invoicing = openFromPurchasingMenu<TfrmPurchaseInvoicing>("acPurchaseInvoice");
        ASSERT_TRUE(invoicing);
        invoicing->acAdd->trigger();
        settle();
        ASSERT_EQ(invoicing->qryMasterEntry_->state(), db::DataSetState::Insert);
        EXPECT_EQ(fieldText(invoicing->qryMasterEntry_, "PURCHASEINVSTYLE"), purchasing::kInvoiceMatched);
        ROAD_STEP(typeInto(invoicing.data(), "edtSupplier", QStringLiteral("Harbour Fasteners")));
        ROAD_STEP(typeInto(invoicing.data(), "edtSupplierInvoiceNo", QStringLiteral("HF-8120")));
        ROAD_STEP(typeInto(invoicing.data(), "edtReference", QStringLiteral("Fasteners of %1").arg(orderNo)));
        int mark = messageMark();
        invoicing->acSave->trigger();
        settle();
        ASSERT_FALSE(invoicing->qryMasterEntry_->isEditing()) << messagesSince(mark).join(QLatin1Char('|')).toStdString();
        batchNo = fieldText(invoicing->qryMasterEntry_, "INVOICEBATCHNO").toInt();
        ASSERT_GT(batchNo, 0);

        invoicing->pcMaster->setCurrentWidget(invoicing->tsLines);
        settle();
        QList<int> offered;
        onDialog(QStringLiteral("Purchase Receipts"), [this, &offered](QWidget *w) {
            auto *d = qobject_cast<purchasing::TfrmPurchaseReceiptsMatching *>(w);
            ASSERT_TRUE(d);
            db::MemTable *listed = d->tblReceipts_;
            ui::TGridDBTableView *grid = d->DBView;
            const auto columnOf = [grid](const char *field) {
                return int(grid->columns().indexOf(grid->columnByFieldName(QLatin1String(field))));
            };
            for (int r = 0; r < listed->recordCount(); ++r) {
                listed->moveTo(r);
                const int receipt = listed->fieldByName(QStringLiteral("ReceiptNumber")).value().toInt();
                offered << receipt;
                if (receipt == firstReceipt) {
                    // The receipt's day as the company shows dates.
                    EXPECT_EQ(grid->model()->index(r, columnOf("ReceiptDate")).data().toString(),
                              QDate::currentDate().toString(core::run().RunFormatSettings.shortDateFormat));
                }
                if (receipt == firstReceipt || receipt == secondReceipt) {
                    // Ticked with a click on its check box.
                    // The box is drawn at the cell's left.
                    const QRect cell = grid->visualRect(grid->model()->index(r, columnOf("Select")));
                    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 10, cell.center().y()));
                    settle(2);
                }
            }
            for (int r = 0; r < listed->recordCount(); ++r) {
                listed->moveTo(r);
                const int receipt = listed->fieldByName(QStringLiteral("ReceiptNumber")).value().toInt();
                EXPECT_EQ(listed->fieldByName(QStringLiteral("Select")).value().toBool(),
                          receipt == firstReceipt || receipt == secondReceipt)
                    << "receipt " << receipt;
            }
            d->btnOK->click();
        });
        mark = messageMark();
        invoicing->btnSelectReceipts->click();
        settle();
        ASSERT_TRUE(dialogSeen[QStringLiteral("Purchase Receipts")]) << "\"Select Receipts\" showed no dialog: "
                                                                     << messagesSince(mark).join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(offered.contains(firstReceipt) && offered.contains(secondReceipt))
            << "the posted receipts were not offered";
        db::SqlDataSet *lines = invoicing->qryDetailLines_;
        ASSERT_EQ(lines->recordCount(), 4) << messagesSince(mark).join(QLatin1Char('|')).toStdString();
        // The first receipt's nuts by their 'Match' box and Save, the rest
        // by "Select All Lines".
        auto *match = invoicing->component<QCheckBox>(QStringLiteral("chkMatch"));
        ASSERT_TRUE(match);
        for (int r = 0; r < lines->recordCount(); ++r) {
            lines->moveTo(r);
            if (fieldText(lines, "RECEIPTNUMBER").toInt() == firstReceipt
                && fieldText(lines, "LINECODE") == QLatin1String("NUT-M8"))
                break;
        }
        settle(3);
        ASSERT_EQ(fieldText(lines, "LINECODE"), QStringLiteral("NUT-M8"));
        ASSERT_FALSE(match->isChecked());
        match->click();
        settle(3);
        mark = messageMark();
        invoicing->acSave->trigger();
        settle();
        ASSERT_FALSE(lines->isEditing()) << messagesSince(mark).join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(invoicing->lblBatchNettTotal->text(), QStringLiteral("12.00"));
        EXPECT_EQ(invoicing->btnSelectAllLines->text(), QStringLiteral("Select All Lines"));
        mark = messageMark();
        invoicing->btnSelectAllLines->click();
        settle();
        EXPECT_EQ(messagesSince(mark), QStringList());
        // The Lines page shows the batch's nett as the database now holds it.
        EXPECT_EQ(invoicing->lblBatchNettTotal->text(), QStringLiteral("74.00"));
        EXPECT_EQ(rows(QStringLiteral("select RECEIPTNUMBER, LINECODE, cast(INVOICEQTY as integer), %1, LINESELECTED from "
                                      "PURCHASEINVOICELINES where INVOICEBATCHNO = :B order by RECEIPTNUMBER, LINENUMBER")
                           .arg(money2("INVOICEUNITPRICE")),
                       {{QStringLiteral("B"), batchNo}}),
                  QStringLiteral("%1|BOLT-M8|2|18.00|1;%1|NUT-M8|300|0.04|1;%2|BOLT-M8|1|18.00|1;%2|NUT-M8|200|0.04|1")
                      .arg(firstReceipt)
                      .arg(secondReceipt));
    }

    // The Detail page: the batch's totals against the paper invoice's,
    // typed; no difference; posted.
    void checkAgainstThePaperAndPost()
    {
        invoicing->pcMaster->setCurrentWidget(invoicing->tsDetail);
        settle();
        EXPECT_EQ(rows(QStringLiteral("select %1 from PURCHASEINVOICES where INVOICEBATCHNO = :B")
                           .arg(amounts("BATCHNETT", "BATCHTAX", "BATCHTOTAL")),
                       {{QStringLiteral("B"), batchNo}}),
                  QStringLiteral("74.00|11.10|85.10"));
        ROAD_STEP(typeInto(invoicing.data(), "edtSupplierNett", QStringLiteral("74.00")));
        ROAD_STEP(typeInto(invoicing.data(), "edtSupplierTax", QStringLiteral("11.10")));
        EXPECT_EQ(editor(invoicing.data(), "edtSupplierTotal")->text().remove(QLatin1Char(',')), QStringLiteral("85.10"));
        EXPECT_EQ(editor(invoicing.data(), "edtBatchTotal")->text().remove(QLatin1Char(',')), QStringLiteral("85.10"));
        EXPECT_EQ(editor(invoicing.data(), "edtBatchDifference")->text(), QStringLiteral("0.00"));
        int mark = messageMark();
        invoicing->acSave->trigger();
        settle();
        ASSERT_FALSE(invoicing->qryMasterEntry_->isEditing()) << messagesSince(mark).join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(invoicing->btnPostBatch->isEnabled());
        mark = messageMark();
        invoicing->btnPostBatch->click();
        settle();
        EXPECT_EQ(messagesSince(mark), (QStringList{purchasing::kPostInvoiceQuestion, purchasing::kPostInvoiceDone}));
        // Approvals are not in use: the post approves.
        EXPECT_EQ(rows(QStringLiteral("select PURCHASEINVSTATUS, APPROVALSTATUS, SUPPLIERINVOICENO, %1 from "
                                      "PURCHASEINVOICES where INVOICEBATCHNO = :B")
                           .arg(amounts("SUPPLIERINVNETT", "SUPPLIERINVTAX", "SUPPLIERINVTOTAL") + QStringLiteral(",")
                                + money2("BATCHDIFFERENCE")),
                       {{QStringLiteral("B"), batchNo}}),
                  QStringLiteral("Updated|Approved|HF-8120|74.00|11.10|85.10|0.00"));
        EXPECT_EQ(fieldText(invoicing->qryMasterEntry_, "PURCHASEINVSTATUS"), QStringLiteral("Updated"));
        EXPECT_FALSE(invoicing->btnPostBatch->isEnabled());
        EXPECT_EQ(rows(QStringLiteral("select RECEIPTNUMBER, MATCHEDSTATUS from PURCHASERECEIPTS where RECEIPTNUMBER in "
                                      "(:A, :B) order by RECEIPTNUMBER"),
                       {{QStringLiteral("A"), firstReceipt}, {QStringLiteral("B"), secondReceipt}}),
                  QStringLiteral("%1|Fully Matched;%2|Fully Matched").arg(firstReceipt).arg(secondReceipt));
        // What the company owes Harbour Fasteners: its posted invoices.
        EXPECT_EQ(rows(QStringLiteral("select %1 from PURCHASEINVOICES where SUPPLIER = 'Harbour Fasteners' and "
                                      "PURCHASEINVSTATUS = 'Updated'")
                           .arg(money2("sum(SUPPLIERINVTOTAL)"))),
                  QStringLiteral("126.50"));
    }

    QPointer<TfrmPurchaseOrders> order;
    QPointer<TfrmPurchaseReceipts> receipts;
    QPointer<TfrmPurchaseInvoicing> invoicing;
    QString orderNo;
    int firstReceipt = 0, secondReceipt = 0, batchNo = 0;
    int boltsBefore = 0, nutsBefore = 0, itemBoltsBefore = 0, itemNutsBefore = 0;
};

TEST_F(PurchaseRoadTest, FromAnOrderThroughTwoReceiptsToAPostedSupplierInvoice)
{
    boltsBefore = onHand("BOLT-M8").toInt();
    nutsBefore = onHand("NUT-M8").toInt();
    itemBoltsBefore = itemOnHand("BOLT-M8").toInt();
    itemNutsBefore = itemOnHand("NUT-M8").toInt();
    ROAD_STEP(addAnOrderForHarbourFasteners());
    ROAD_STEP(enterTheTwoLines());
    ROAD_STEP(printTheOrder());
    ROAD_STEP(receiveTheFirstDelivery());
    ROAD_STEP(receiveTheRest());
    ROAD_STEP(matchTheSuppliersInvoice());
    ROAD_STEP(checkAgainstThePaperAndPost());
}

} // namespace

// The till roads of the demonstration company at 1366x768: POS → Point of
// Sale, "POS - Login" as Sam Counter at station 01, BOLT-M8's bar code
// scanned, three of them, saved; the customer changed to Harbour Marine
// (Yes to re-pricing), the line editor opened and closed, the line deleted
// and the operator signed out. Then a sale of two lines paid in cash, its
// invoice read from the PDF, and printed again from "POS History". The rows
// are read at each step.
#include "roadtest.h"

#include "common/frmqrylookup.h"
#include "core/frmlogin.h"
#include "core/login.h"
#include "platform/os/shell.h"
#include "platform/ui/grideditors.h"
#include "pos/frmpos.h"
#include "core/workstation.h"
#include "pos/frmposcashinout.h"
#include "pos/frmposcustomer.h"
#include "pos/frmposendofday.h"
#include "pos/frmposfollowups.h"
#include "pos/frmposhistory.h"
#include "pos/frmposlineeditor.h"
#include "pos/frmpospayment.h"
#include "pos/frmpospaymentcalculator.h"
#include "pos/postouchpad.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

namespace {

using pos::TfrmPOS;

class PosRoadTest : public demotest::ScreenRoadTest {
protected:
    void SetUp() override
    {
        ScreenRoadTest::SetUp();
        // What the demo tool writes beside the demo rows: the computer that
        // made the company is station 01's, Sam Counter's password 1234.
        exec(QStringLiteral("update POSSTATIONIDS set COMPUTERNAME = :C where STATIONID = '01'"),
             {{QStringLiteral("C"), os::computerName()}});
        exec(QStringLiteral("update RESOURCEMASTER set POSPWORD = :P where RESOURCENAME = 'Sam Counter'"),
             {{QStringLiteral("P"), core::storedPasswordOf(QStringLiteral("1234"))}});
    }
    void TearDown() override
    {
        if (TfrmPOS *f = pos::OpenPosScreen()) {
            for (db::SqlDataSet *ds : f->findChildren<db::SqlDataSet *>())
                if (ds->isEditing())
                    ds->cancel();
            f->pcPOS->setCurrentWidget(f->tsSale);
            f->close();
            delete pos::OpenPosScreen();
        }
        ScreenRoadTest::TearDown();
    }
    // Where the operator's keys go: the focused box of the till, which
    // comes to the front again after a dialog or pick list.
    static QWidget *target()
    {
        TfrmPOS *f = pos::OpenPosScreen();
        if (f && !f->isActiveWindow() && !QApplication::activeModalWidget()) {
            activate(f);
            settle();
        }
        QWidget *w = QApplication::focusWidget();
        return w ? w : (f ? f->focusWidget() : nullptr);
    }
    static void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QWidget *w = target();
        ASSERT_NE(w, nullptr);
        QTest::keyClick(w, Qt::Key(k), m);
        settle();
    }
    static void typeKeys(const QString &text)
    {
        for (QChar c : text) {
            QWidget *w = target();
            ASSERT_NE(w, nullptr);
            QTest::keyClicks(w, QString(c));
            QCoreApplication::processEvents();
        }
    }
    // "Point of Sale" from the POS menu, "POS - Login" answered as Sam
    // Counter with 1234; the screen once its first sale is ready.
    TfrmPOS *signIn(QString *LoginTitle = nullptr, QString *Station = nullptr)
    {
        QAction *entry = menuEntry(main->POSMenu, QStringLiteral("acPOS"));
        if (!entry)
            return nullptr;
        QTimer login;
        login.setInterval(20);
        QObject::connect(&login, &QTimer::timeout, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<core::TfrmLogin *>(w); d && d->isVisible()) {
                    login.stop();
                    if (LoginTitle)
                        *LoginTitle = d->windowTitle();
                    if (Station)
                        *Station = d->edtStationID->text();
                    type(d->edtUsername, QStringLiteral("Sam Counter"), false);
                    type(d->edtPassword, QStringLiteral("1234"), false);
                    QTest::mouseClick(d->btnLogin, Qt::LeftButton);
                    return;
                }
        });
        login.start();
        entry->trigger();
        settle();
        TfrmPOS *f = pos::OpenPosScreen();
        if (!f)
            return nullptr;
        (void)QTest::qWaitFor([f] { return !f->CurrentSaleNumber.isEmpty() && !f->qryMasterEntry_->isEditing(); },
                              10000);
        activate(f);
        f->FocusActiveArea();
        settle();
        return f;
    }
    // BOLT-M8's bar code scanned into the code cell (its each picked from
    // the units it sells by), then the quantity typed; the units list's
    // title.
    QString scanBolt(TfrmPOS *f, const QString &Quantity)
    {
        const QString barcode = rows(QStringLiteral("select ITEMBARCODE from ITEMMASTER where ITEMCODE = 'BOLT-M8'"));
        EXPECT_FALSE(barcode.isEmpty());
        QString unitsTitle;
        QTimer units;
        units.setInterval(20);
        QObject::connect(&units, &QTimer::timeout, [&] {
            auto *lookup = qobject_cast<common::TfrmqryLookup *>(QApplication::activeModalWidget());
            if (!lookup)
                return;
            units.stop();
            unitsTitle = lookup->windowTitle();
            ui::TGridDBTableView *view = lookup->DBView;
            for (int r = 0; r < view->dataModel()->rowCount(); ++r)
                for (int c = 0; c < int(view->columns().size()); ++c)
                    if (view->dataModel()->text(r, c) == QLatin1String("EA")) {
                        view->setFocusedRow(r);
                        lookup->btnClose->click();
                        return;
                    }
            ADD_FAILURE() << "no EA row in " << unitsTitle.toStdString();
            lookup->reject();
        });
        units.start();
        typeKeys(barcode);
        key(Qt::Key_Return);
        EXPECT_EQ(f->DBViewPOSLines->currentIndex().column(), 1) << shownSince(0).toStdString();
        typeKeys(Quantity);
        key(Qt::Key_Return);
        return unitsTitle;
    }
    // F12, the cash tendered typed into the first payment line of "POS
    // Payment" and F12 there: the sale posted, its receipt previewed (the
    // station prints to the screen); the receipt's PDF text once the next
    // sale is on the till.
    QString payInCash(TfrmPOS *f, const QString &Tendered, const QString &Pdf, QString *Title = nullptr)
    {
        const QString number = f->CurrentSaleNumber;
        bool paid = false;
        modalWaitMs = 20000;
        const QString receipt = previewedPdf(Pdf, [&] {
            whenModalUp([](QWidget *w) { return qobject_cast<pos::TfrmPOSPayment *>(w) != nullptr; },
                        [&](QWidget *w) {
                            QPointer<pos::TfrmPOSPayment> p(static_cast<pos::TfrmPOSPayment *>(w));
                            if (Title)
                                *Title = p->windowTitle();
                            fitsTheScreen(p);
                            picture(p, QStringLiteral("pos-payment-") + number);
                            ui::TGridDBTableView *view = p->DBViewPayments;
                            int column = -1;
                            for (int c = 0; c < int(view->columns().size()); ++c)
                                if (view->columns()[c]->fieldName() == QLatin1String("PAYMENTAMOUNT"))
                                    column = c;
                            ASSERT_GE(column, 0);
                            (void)QTest::qWaitFor([view] { return view->model()->rowCount() > 0; }, 5000);
                            const QModelIndex at = view->model()->index(0, column);
                            QLineEdit *editor = nullptr;
                            (void)QTest::qWaitFor(
                                [&] {
                                    view->setFocus();
                                    view->setCurrentIndex(at);
                                    view->edit(at);
                                    editor = qobject_cast<QLineEdit *>(view->indexWidget(at));
                                    return editor != nullptr;
                                },
                                5000);
                            ASSERT_NE(editor, nullptr);
                            editor->selectAll();
                            for (QChar c : Tendered) {
                                QTest::keyClicks(editor, QString(c));
                                QCoreApplication::processEvents();
                            }
                            QTest::keyClick(editor, Qt::Key_Return);
                            settle();
                            paid = true;
                            if (p)
                                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : p.data(),
                                                Qt::Key_F12);
                            QCoreApplication::processEvents();
                        });
            key(Qt::Key_F12);
            (void)QTest::qWaitFor([&] { return f->CurrentSaleNumber != number; }, 20000);
        });
        modalWaitMs = 1500;
        EXPECT_TRUE(paid);
        return receipt;
    }
    QString sale(TfrmPOS *f, const QString &columns)
    {
        return rows(QStringLiteral("select ") + columns + QStringLiteral(" from POSHEADER where SALENUMBER = :S"),
                    {{QStringLiteral("S"), f->CurrentSaleNumber}});
    }
    QString lines(TfrmPOS *f, const QString &columns)
    {
        return rows(QStringLiteral("select ") + columns
                        + QStringLiteral(" from POSLINES where SALENUMBER = :S order by LINENUMBER"),
                    {{QStringLiteral("S"), f->CurrentSaleNumber}});
    }
};

TEST_F(PosRoadTest, ACounterSaleRungUpChangedAndSignedOut)
{
    QAction *entry = menuEntry(main->POSMenu, QStringLiteral("acPOS"));
    ASSERT_NE(entry, nullptr) << "no \"Point of Sale\" in the POS menu";
    EXPECT_EQ(entry->text().remove(QLatin1Char('&')), QStringLiteral("Point of Sale"));
    QString loginTitle, station;
    TfrmPOS *f = signIn(&loginTitle, &station);
    ASSERT_NE(f, nullptr) << shownSince(0).toStdString();
    EXPECT_EQ(loginTitle, QStringLiteral("POS - Login"));
    EXPECT_EQ(station, QStringLiteral("01"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Point of Sale (Head Office)"));
    fitsTheScreen(f);
    picture(f, QStringLiteral("pos-1-opened"));
    EXPECT_EQ(sale(f, QStringLiteral("SALESTATUS, BILLINGCUSTOMER, SALESMODE, ORDERSTYLE, COMPANYSITE, OPERATORNAME")),
              QStringLiteral("Planned|CASH|Retail|Invoice|Head Office|Sam Counter"));

    // The bar code scanned into the code cell, then "Qty" 3 and F6. The
    // item sells by the each and by the box: the pick list of its units;
    // the each is chosen.
    QString unitsTitle;
    ROAD_STEP(unitsTitle = scanBolt(f, QStringLiteral("3")));
    EXPECT_EQ(unitsTitle, QStringLiteral("Multiple records for BOLT-M8 were found"));
    ROAD_STEP(key(Qt::Key_F6));
    EXPECT_EQ(lines(f, QStringLiteral("LINECODE, cast(ORDERQTY as integer)")), QStringLiteral("BOLT-M8|3"));
    // 0.45 and 15 % tax, 0.5175 each: 3 for 1.55.
    EXPECT_EQ(lines(f, QStringLiteral("EXTENDEDTOTALPRICE")), QStringLiteral("1.55"));
    EXPECT_EQ(sale(f, QStringLiteral("SALETOTALAMOUNT")), QStringLiteral("1.55"));
    picture(f, QStringLiteral("pos-2-line"));

    // Shift+F9: the customer box; Harbour Marine typed, Yes to re-pricing.
    const int mark = messageMark();
    ROAD_STEP(key(Qt::Key_F9, Qt::ShiftModifier));
    ASSERT_EQ(QApplication::focusWidget(), f->edtBillingCustomer);
    f->edtBillingCustomer->selectAll();
    ROAD_STEP(typeKeys(QStringLiteral("Harbour Marine")));
    ROAD_STEP(key(Qt::Key_Tab));
    ROAD_STEP(key(Qt::Key_F6));
    EXPECT_TRUE(messagesSince(mark).contains(QStringLiteral("Would you like to recalculate line prices?")))
        << shownSince(mark).toStdString();
    EXPECT_EQ(sale(f, QStringLiteral("BILLINGCUSTOMER, DELIVERYCUSTOMER")), QStringLiteral("Harbour Marine|Harbour Marine"));
    EXPECT_EQ(sale(f, QStringLiteral("SALETOTALAMOUNT")), lines(f, QStringLiteral("EXTENDEDTOTALPRICE")));
    picture(f, QStringLiteral("pos-3-customer"));

    // F9 opens the line editor, F9 closes it.
    ROAD_STEP(f->setActiveArea(pos::paLineEntry));
    ROAD_STEP(f->FocusActiveArea());
    ROAD_STEP(key(Qt::Key_F9));
    EXPECT_EQ(f->pcLines->currentWidget(), f->LineEditor);
    fitsTheScreen(f);
    picture(f, QStringLiteral("pos-4-editor"));
    ROAD_STEP(key(Qt::Key_F9));
    EXPECT_EQ(f->pcLines->currentWidget(), f->gbLineEntry);
    EXPECT_EQ(lines(f, QStringLiteral("cast(ORDERQTY as integer)")), QStringLiteral("3"));

    // F8 deletes the line (Yes), Alt+S signs out of the empty sale.
    f->DBViewPOSLines->setFocus();
    settle();
    ROAD_STEP(key(Qt::Key_F8));
    EXPECT_EQ(rows(QStringLiteral("select count(*) from POSLINES where SALENUMBER = :S"),
                   {{QStringLiteral("S"), f->CurrentSaleNumber}}),
              QStringLiteral("0"));
    EXPECT_EQ(sale(f, QStringLiteral("SALETOTALAMOUNT")), QStringLiteral("0.00"));
    const QString number = f->CurrentSaleNumber;
    ROAD_STEP(key(Qt::Key_S, Qt::AltModifier));
    settle();
    EXPECT_TRUE(pos::OpenPosScreen() == nullptr || !pos::OpenPosScreen()->isVisible());
    EXPECT_EQ(rows(QStringLiteral("select SALESTATUS from POSHEADER where SALENUMBER = :S"),
                   {{QStringLiteral("S"), number}}),
              QStringLiteral("SignOut"));
    EXPECT_EQ(rows(QStringLiteral("select count(*) from POSSESSIONS where STATIONID = '01'")), QStringLiteral("0"));
}

// The sale paid: two lines scanned, F12, 100 typed as the cash tendered and
// F12 on "POS Payment"; the receipt comes up on the screen (the station
// prints to it) and is read from its PDF; the next sale is on the till.
// Then Ctrl+7, the sale in "POS History" and "Re-Print Invoice".
TEST_F(PosRoadTest, ACounterSalePaidInCashItsReceiptAndItsReprint)
{
    TfrmPOS *f = signIn();
    ASSERT_NE(f, nullptr) << shownSince(0).toStdString();
    ROAD_STEP(scanBolt(f, QStringLiteral("3")));
    ROAD_STEP(key(Qt::Key_F6));
    ROAD_STEP(key(Qt::Key_F5));
    ROAD_STEP(scanBolt(f, QStringLiteral("2")));
    ROAD_STEP(key(Qt::Key_F6));
    const QString number = f->CurrentSaleNumber;
    EXPECT_EQ(lines(f, QStringLiteral("LINECODE, cast(ORDERQTY as integer)")), QStringLiteral("BOLT-M8|3;BOLT-M8|2"));
    // 3 and 2 at 0.5175 with tax: 1.55 + 1.04 (each rounded before the
    // sum); cash is rounded to the 0.10, so 2.60 is taken.
    const QString total = sale(f, QStringLiteral("SALETOTALAMOUNT"));
    EXPECT_EQ(total, QStringLiteral("2.59"));
    const QString stockBefore =
        rows(QStringLiteral("select coalesce(sum(INVENTORYQTY), 0) from INVENTORYTRANSACTIONS where ITEMCODE = 'BOLT-M8'"));
    picture(f, QStringLiteral("pos-5-two-lines"));

    QString title;
    const QString receipt = payInCash(f, QStringLiteral("100"), QStringLiteral("pos-receipt.pdf"), &title);
    EXPECT_EQ(title, QStringLiteral("POS Payment (Retail - Sales No:") + number + QLatin1Char(')'));
    EXPECT_EQ(rows(QStringLiteral("select SALESTATUS from POSHEADER where SALENUMBER = :S"), {{QStringLiteral("S"), number}}),
              QStringLiteral("Invoiced"));
    const QString invoice =
        rows(QStringLiteral("select INVOICENUMBER from POSHEADER where SALENUMBER = :S"), {{QStringLiteral("S"), number}});
    EXPECT_FALSE(invoice.isEmpty());
    EXPECT_EQ(rows(QStringLiteral("select sum(PAYMENTAMOUNT) from CUSTOMERPAYMENTS where REFERENCE = :R"),
                   {{QStringLiteral("R"), QStringLiteral("POS Sale No: ") + number}}),
              QStringLiteral("2.60"));
    // 100 tendered, 97.40 given back in change.
    EXPECT_EQ(rows(QStringLiteral("select PAYMENTAMOUNT, APPLYTOACCOUNT from CUSTOMERPAYMENTS where REFERENCE = :R "
                                  "order by PAYMENTAMOUNT desc"),
                   {{QStringLiteral("R"), QStringLiteral("POS Sale No: ") + number}}),
              QStringLiteral("100.00|0;-97.40|2"));
    EXPECT_EQ(rows(QStringLiteral("select count(*) from POSPAYMENTS where SALENUMBER = :S and RECEIPTPRINTED = 1"),
                   {{QStringLiteral("S"), number}}),
              QStringLiteral("1"));
    EXPECT_EQ(rows(QStringLiteral("select coalesce(sum(INVENTORYQTY), 0) from INVENTORYTRANSACTIONS where ITEMCODE = 'BOLT-M8'")).toDouble(),
              stockBefore.toDouble() - 5);
    EXPECT_TRUE(receipt.contains(number)) << receipt.toStdString();
    EXPECT_TRUE(receipt.contains(QStringLiteral("BOLT-M8"))) << receipt.toStdString();
    EXPECT_TRUE(receipt.contains(total)) << receipt.toStdString();
    EXPECT_TRUE(receipt.contains(QStringLiteral("Page 1 of 1"))) << receipt.toStdString();
    EXPECT_NE(f->CurrentSaleNumber, number);
    EXPECT_EQ(sale(f, QStringLiteral("SALESTATUS, BILLINGCUSTOMER")), QStringLiteral("Planned|CASH"));
    picture(f, QStringLiteral("pos-7-next-sale"));

    // Ctrl+7: the history; the paid sale picked and its invoice printed
    // again.
    bool listed = false;
    modalWaitMs = 20000;
    const QString reprint = previewedPdf(QStringLiteral("pos-reprint.pdf"), [&] {
        whenModalUp([](QWidget *w) { return qobject_cast<pos::TfrmPOSHistory *>(w) != nullptr; },
                    [&](QWidget *w) {
                        QPointer<pos::TfrmPOSHistory> h(static_cast<pos::TfrmPOSHistory *>(w));
                        fitsTheScreen(h);
                        picture(h, QStringLiteral("pos-8-history"));
                        ui::TGridDBTableView *view = h->DBView;
                        for (int r = 0; r < view->dataModel()->rowCount(); ++r)
                            for (int c = 0; c < int(view->columns().size()); ++c)
                                if (view->dataModel()->text(r, c) == number) {
                                    view->setFocusedRow(r);
                                    listed = true;
                                }
                        ASSERT_TRUE(listed) << "the paid sale is not in the history";
                        QTest::mouseClick(h->btnRePrint, Qt::LeftButton);
                        settle();
                        if (h && h->isVisible())
                            QTest::keyClick(h.data(), Qt::Key_Escape);
                    });
        key(Qt::Key_7, Qt::ControlModifier);
    });
    modalWaitMs = 1500;
    EXPECT_TRUE(listed);
    EXPECT_TRUE(reprint.contains(invoice)) << reprint.toStdString();
    EXPECT_TRUE(reprint.contains(QStringLiteral("BOLT-M8"))) << reprint.toStdString();
}

// The till's day: "Bolts" pressed on the station's pad rings up two M8
// bolts; F4, Harbour Marine as the delivery customer, "Deliver" for the
// sale and its line, the boat yard picked as the address; the sale paid
// in cash. Ctrl+6, a cash drop of 100.00 to the office; Ctrl+9 and the
// day's "POS End of Day": the float and the closing cash counted by
// denominations, the X-Report and the Z-Report read from their PDFs. The
// day is closed and the line is then delivered from "POS Deliveries".
TEST_F(PosRoadTest, TheTillsDayFromThePadToTheClosedDayAndTheDelivery)
{
    TfrmPOS *f = signIn();
    ASSERT_NE(f, nullptr) << shownSince(0).toStdString();
    ASSERT_NE(f->pnlTouchPad, nullptr);
    ASSERT_TRUE(f->pnlTouchPad->isVisible()) << "station 01's pad is not shown";
    fitsTheScreen(f);
    picture(f, QStringLiteral("pos-9-pad"));

    // "Bolts": the each's bar code and 2, saved: 2 at 0.5175 with tax.
    ui::TTouchPad *pad = f->pnlTouchPad;
    ROAD_STEP(QTest::mouseClick(pad->viewport(), Qt::LeftButton, {}, pad->viewCentreOf(QStringLiteral("2"))));
    settle();
    const QString number = f->CurrentSaleNumber;
    EXPECT_EQ(lines(f, QStringLiteral("LINECODE, LINEUNIT, cast(ORDERQTY as integer), EXTENDEDTOTALPRICE")),
              QStringLiteral("BOLT-M8|EA|2|1.04"));

    // F4: the delivery side, then "Deliver" (Yes: the line too), the boat
    // yard's address picked with the first delivery line's button.
    bool dialog = false;
    QString addressTitle;
    modalWaitMs = 20000;
    whenModalUp([](QWidget *w) { return qobject_cast<pos::TfrmPOSCustomer *>(w) != nullptr; }, [&](QWidget *w) {
        QPointer<pos::TfrmPOSCustomer> d(static_cast<pos::TfrmPOSCustomer *>(w));
        dialog = true;
        EXPECT_EQ(d->windowTitle(), QStringLiteral("POS Customer"));
        fitsTheScreen(d);
        d->activateWindow();
        (void)QTest::qWaitFor([d] { return !d || d->isActiveWindow(); }, 10000);
        d->edtDeliveryCustomer->setFocus();
        settle();
        if (auto *line = qobject_cast<QLineEdit *>(static_cast<QWidget *>(d->edtDeliveryCustomer)))
            line->selectAll();
        else if (auto *inner = d->edtDeliveryCustomer->findChild<QLineEdit *>())
            inner->selectAll();
        for (QChar c : QStringLiteral("Harbour Marine")) {
            QTest::keyClicks(d->edtDeliveryCustomer, QString(c));
            QCoreApplication::processEvents();
        }
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : static_cast<QWidget *>(d->edtDeliveryCustomer),
                        Qt::Key_Tab);
        settle();
        d->cbxDeliveryMode->setFocus();
        QTest::keyClick(d->cbxDeliveryMode, Qt::Key_Down);
        QTest::keyClick(d->cbxDeliveryMode, Qt::Key_Down);
        settle();
        EXPECT_EQ(d->cbxDeliveryMode->currentText(), QStringLiteral("Deliver"));
        EXPECT_TRUE(d->dtDeliveryDate->isVisible());
        whenModalUp([](QWidget *m) { return qobject_cast<common::TfrmqryLookup *>(m) != nullptr; },
                    [&](QWidget *m) {
                        auto *lookup = static_cast<common::TfrmqryLookup *>(m);
                        addressTitle = lookup->windowTitle();
                        ui::TGridDBTableView *view = lookup->DBView;
                        (void)QTest::qWaitFor([view] { return view->dataModel()->rowCount() > 0; }, 5000);
                        for (int r = 0; r < view->dataModel()->rowCount(); ++r)
                            if (view->dataModel()->text(r, 0) == QLatin1String("Boat Yard"))
                                view->setFocusedRow(r);
                        lookup->btnClose->click();
                    });
        d->edtDeliveryAddress1->clickButton(0);
        settle();
        picture(d, QStringLiteral("pos-10-customer"));
        if (d)
            d->btnClose->click();
    });
    ROAD_STEP(key(Qt::Key_F4));
    modalWaitMs = 1500;
    EXPECT_TRUE(dialog) << shownSince(0).toStdString();
    EXPECT_EQ(addressTitle, QStringLiteral("Select a Delivery Address"));
    EXPECT_EQ(sale(f, QStringLiteral("DELIVERYCUSTOMER, DELIVERYMODE, DELIVERYADDRESS1, DELIVERYADDRESS2, DELIVERYCONTACT")),
              QStringLiteral("Harbour Marine|Deliver|Boat Yard|3 Slipway Lane|Sam Keel"));
    EXPECT_EQ(lines(f, QStringLiteral("DELIVERYMODE")), QStringLiteral("Deliver"));

    // Paid: 1.04, taken as 1.00 in cash (rounded to the 0.10), 20.00
    // tendered and 19.00 given back.
    const QString receipt = payInCash(f, QStringLiteral("20"), QStringLiteral("pos-day-receipt.pdf"));
    EXPECT_EQ(rows(QStringLiteral("select SALESTATUS from POSHEADER where SALENUMBER = :S"), {{QStringLiteral("S"), number}}),
              QStringLiteral("Invoiced"));
    EXPECT_TRUE(receipt.contains(number)) << receipt.toStdString();

    // Ctrl+6: "Cash Drop (Out)" picked, 100.00 and a reason typed, F12.
    QStringList types;
    bool entry = false;
    modalWaitMs = 20000;
    whenModalUp([](QWidget *w) { return qobject_cast<core::TfrmGridList *>(w) != nullptr; }, [&](QWidget *w) {
        auto *list = static_cast<core::TfrmGridList *>(w);
        for (int i = 0; i < list->lbValues->count(); ++i)
            types << list->lbValues->item(i)->text();
        const QList<QListWidgetItem *> found = list->lbValues->findItems(QStringLiteral("Cash Drop (Out)"), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        list->lbValues->setCurrentItem(found.first());
        whenModalUp([](QWidget *m) { return qobject_cast<pos::TfrmPOSCashInOut *>(m) != nullptr; }, [&](QWidget *m) {
            QPointer<pos::TfrmPOSCashInOut> c(static_cast<pos::TfrmPOSCashInOut *>(m));
            entry = true;
            EXPECT_EQ(c->windowTitle(), QStringLiteral("Cash In & Cash Out"));
            fitsTheScreen(c);
            for (auto [editor, text] : {std::pair<QWidget *, QString>{c->edtCashAmount, QStringLiteral("100.00")},
                                        {c->edtReason, QStringLiteral("Afternoon drop")}}) {
                editor->setFocus();
                for (QChar ch : text) {
                    QTest::keyClicks(editor, QString(ch));
                    QCoreApplication::processEvents();
                }
            }
            picture(c, QStringLiteral("pos-11-cash"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12);
            QCoreApplication::processEvents();
        });
        list->btnOK->click();
    });
    ROAD_STEP(key(Qt::Key_6, Qt::ControlModifier));
    modalWaitMs = 1500;
    EXPECT_TRUE(entry) << shownSince(0).toStdString();
    EXPECT_EQ(types, (QStringList{"Cash Drop (Out)", "Cash Drop (In)", "Pay (In)", "Pay (Out)"}));
    EXPECT_EQ(rows(QStringLiteral("select CASHTRANSACTIONTYPE, CASHAMOUNT, STATIONID, OPERATORNAME from POSCASHINANDOUT "
                                  "where CASHTRANSACTIONREASON = 'Afternoon drop'")),
              QStringLiteral("Cash Drop (Out)|100.00|01|Sam Counter"));

    // Ctrl+9, Yes: the sale screen closes and the day's end of day opens,
    // taking in the paid sale, its payment and the station's three cash
    // rows (the demo's drop of 100.00 and pay-out of 10.00, and this drop).
    ROAD_STEP(key(Qt::Key_9, Qt::ControlModifier));
    (void)QTest::qWaitFor([] { return pos::frmPOSEndofDay() && pos::frmPOSEndofDay()->isVisible(); }, 10000);
    pos::TfrmPOSEndofDay *eod = pos::frmPOSEndofDay();
    ASSERT_NE(eod, nullptr) << shownSince(0).toStdString();
    EXPECT_TRUE(pos::OpenPosScreen() == nullptr || !pos::OpenPosScreen()->isVisible());
    EXPECT_EQ(eod->windowTitle(), QStringLiteral("POS End of Day"));
    const int day = eod->endOfDayNumber();
    const QVariantMap dayKey{{QStringLiteral("N"), day}};
    EXPECT_EQ(rows(QStringLiteral("select POSEODSTATUS, STATIONID from POSEODHEADER where POSEODNUMBER = :N"), dayKey),
              QStringLiteral("Open|01"));
    EXPECT_EQ(rows(QStringLiteral("select POSEODNUMBER from POSHEADER where SALENUMBER = :S"), {{QStringLiteral("S"), number}}),
              QString::number(day));
    EXPECT_EQ(rows(QStringLiteral("select count(*) from POSCASHINANDOUT where POSEODNUMBER = :N"), dayKey),
              QStringLiteral("3"));

    // The float: 4 x "50 Dollars"; the closing cash: 9 x "20 Dollars" and
    // 1 x "10 Dollars". The till should hold 200.00 + 20.00 - 19.00 - 100.00
    // - 10.00 - 100.00 = -9.00; 190.00 counted is 199.00 over.
    auto count = [&](bool closing, const QList<QPair<QString, QString>> &quantities) {
        ui::TGridDBTableView *view = eod->DBViewLines;
        auto columnOf = [](ui::TGridDBTableView *v, const char *field) {
            return int(v->columns().indexOf(v->columnByFieldName(QLatin1String(field))));
        };
        int row = -1;
        for (int r = 0; r < view->dataModel()->rowCount(); ++r)
            if (view->dataModel()->text(r, columnOf(view, "POSPAYMENTMETHOD")) == QLatin1String("CASH"))
                row = r;
        ASSERT_GE(row, 0) << "no CASH line";
        bool counted = false;
        whenModalUp([](QWidget *m) { return qobject_cast<pos::TfrmPOSPaymentCalculator *>(m) != nullptr; },
                    [&](QWidget *m) {
                        QPointer<pos::TfrmPOSPaymentCalculator> c(static_cast<pos::TfrmPOSPaymentCalculator *>(m));
                        c->activateWindow();
                        (void)QTest::qWaitFor([c] { return !c || c->isActiveWindow(); }, 10000);
                        EXPECT_EQ(c->windowTitle(), QStringLiteral("POS Payment Calculator"));
                        ui::TGridDBTableView *calc = c->DBViewCalc;
                        for (const auto &[name, qty] : quantities)
                            for (int r = 0; r < calc->dataModel()->rowCount(); ++r)
                                if (calc->dataModel()->text(r, columnOf(calc, "DENOMINATIONNAME")) == name) {
                                    const QModelIndex at = calc->model()->index(r, columnOf(calc, "DENOMINATIONQTY"));
                                    calc->setFocus();
                                    calc->setCurrentIndex(at);
                                    calc->edit(at);
                                    auto *editor = qobject_cast<QLineEdit *>(calc->indexWidget(at));
                                    ASSERT_NE(editor, nullptr);
                                    editor->selectAll();
                                    for (QChar ch : qty) {
                                        QTest::keyClicks(editor, QString(ch));
                                        QCoreApplication::processEvents();
                                    }
                                    QTest::keyClick(editor, Qt::Key_Return);
                                    settle();
                                }
                        fitsTheScreen(c);
                        picture(c, closing ? QStringLiteral("pos-13-closing") : QStringLiteral("pos-12-float"));
                        if (c)
                            c->btnOK->click();
                        counted = true;
                    });
        const QModelIndex at = view->model()->index(
            row, columnOf(view, closing ? "POSCLOSINGBALANCE" : "POSOPENINGBALANCE"));
        view->setFocus();
        view->setCurrentIndex(at);
        view->edit(at);
        auto *button = qobject_cast<ui::TButtonEdit *>(view->indexWidget(at));
        ASSERT_NE(button, nullptr) << "the balance has no count button";
        button->clickButton(0);
        ASSERT_TRUE(QTest::qWaitFor([&counted] { return counted; }, 20000));
        settle();
    };
    modalWaitMs = 20000;
    ROAD_STEP(count(false, {{QStringLiteral("50 Dollars"), QStringLiteral("4")}}));
    ROAD_STEP(count(true, {{QStringLiteral("20 Dollars"), QStringLiteral("9")}, {QStringLiteral("10 Dollars"), QStringLiteral("1")}}));
    modalWaitMs = 1500;
    fitsTheScreen(eod);
    picture(eod, QStringLiteral("pos-14-end-of-day"));
    EXPECT_EQ(rows(QStringLiteral("select POSOPENINGBALANCE, POSTILLBALANCE, POSOFFICEBALANCE, POSCLOSINGBALANCE, "
                                  "POSCLOSINGVARIANCE from POSEODLINES where POSEODNUMBER = :N and POSPAYMENTMETHOD = 'CASH'"),
                   dayKey),
              QStringLiteral("200.00|-9.00|200.00|190.00|199.00"));
    EXPECT_EQ(rows(QStringLiteral("select POSNUMBEROFSALES, POSTOTALPAYMENTVALUE, POSNUMBEROFNOSALES from POSEODHEADER "
                                  "where POSEODNUMBER = :N"),
                   dayKey),
              QStringLiteral("1|1.00|0"));

    // The reports ask where they go: to the screen.
    auto toTheScreen = [this] {
        whenModalUp([](QWidget *w) { return qobject_cast<core::TfrmPrintOption *>(w) != nullptr; },
                    [](QWidget *w) { QTest::mouseClick(static_cast<core::TfrmPrintOption *>(w)->btnScreen, Qt::LeftButton); });
    };
    // The X-Report: previewed, read from its PDF; the day stays open.
    modalWaitMs = 20000;
    toTheScreen();
    const QString xReport = previewedPdf(QStringLiteral("pos-x-report.pdf"), [&] { eod->btnXReport->click(); });
    EXPECT_TRUE(xReport.contains(QStringLiteral("Opening Float"))) << xReport.toStdString();
    EXPECT_TRUE(xReport.contains(QStringLiteral("190.00"))) << xReport.toStdString();
    EXPECT_TRUE(xReport.contains(QStringLiteral("Page 1 of 1"))) << xReport.toStdString();
    EXPECT_EQ(rows(QStringLiteral("select POSEODSTATUS from POSEODHEADER where POSEODNUMBER = :N"), dayKey),
              QStringLiteral("Open"));
    // The Z-Report (Yes to its question): the day closed, then printed, and
    // the screen gone.
    QPointer<pos::TfrmPOSEndofDay> open(eod);
    toTheScreen();
    const QString zReport = previewedPdf(QStringLiteral("pos-z-report.pdf"), [&] { eod->btnZReport->click(); });
    modalWaitMs = 1500;
    settle();
    EXPECT_TRUE(zReport.contains(QString::number(day))) << zReport.toStdString();
    EXPECT_TRUE(zReport.contains(QStringLiteral("199.00"))) << zReport.toStdString();
    EXPECT_EQ(rows(QStringLiteral("select POSEODSTATUS, iif(POSEODTIMECLOSED is null, 0, 1) from POSEODHEADER "
                                  "where POSEODNUMBER = :N"),
                   dayKey),
              QStringLiteral("Closed|1"));
    EXPECT_TRUE(!open || !open->isVisible());

    // "POS Deliveries" from the POS menu: the paid sale's line, opened,
    // "Goods Delivered" ticked (saved at once); it leaves the list of what
    // is still to deliver.
    QAction *deliveries = menuEntry(main->POSMenu, QStringLiteral("acPOSDeliveries"));
    ASSERT_NE(deliveries, nullptr);
    ROAD_STEP(deliveries->trigger());
    settle();
    pos::TfrmPOSDeliveries *d = pos::frmPOSDeliveries();
    ASSERT_NE(d, nullptr) << shownSince(0).toStdString();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("POS Deliveries"));
    activate(d);
    auto listed = [d] {
        QStringList out;
        const int at = int(d->DBView->columns().indexOf(d->DBView->columnByFieldName(QStringLiteral("SALENUMBER"))));
        for (int r = 0; r < d->DBView->dataModel()->rowCount(); ++r)
            out << d->DBView->dataModel()->text(r, at);
        return out;
    };
    ASSERT_TRUE(listed().contains(number)) << listed().join(QLatin1Char(',')).toStdString();
    fitsTheScreen(d);
    picture(d, QStringLiteral("pos-15-deliveries"));
    d->DBView->setFocusedRow(int(listed().indexOf(number)));
    d->DBView->setFocus();
    ROAD_STEP(QTest::keyClick(d->DBView, Qt::Key_Return));
    settle();
    ASSERT_EQ(d->pcMaster->currentWidget(), d->tsEntry);
    auto *delivered = d->findChild<QCheckBox *>(QStringLiteral("chbxFinished"));
    ASSERT_NE(delivered, nullptr);
    EXPECT_EQ(delivered->text().remove(QLatin1Char('&')), QStringLiteral("Goods Delivered"));
    picture(d, QStringLiteral("pos-16-delivery-detail"));
    ROAD_STEP(QTest::mouseClick(delivered, Qt::LeftButton, {}, QPoint(8, delivered->height() / 2)));
    settle();
    EXPECT_EQ(rows(QStringLiteral("select LINEFINISHED from POSLINES where SALENUMBER = :S"), {{QStringLiteral("S"), number}}),
              QStringLiteral("1"));
    d->pcMaster->setCurrentWidget(d->tsList);
    settle();
    EXPECT_FALSE(listed().contains(number)) << listed().join(QLatin1Char(',')).toStdString();
    d->close();
}

} // namespace

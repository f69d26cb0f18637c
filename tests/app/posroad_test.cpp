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
#include "pos/frmposhistory.h"
#include "pos/frmposlineeditor.h"
#include "pos/frmpospayment.h"

#include <QComboBox>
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

    bool paid = false;
    QString title;
    modalWaitMs = 20000;
    const QString receipt = previewedPdf(QStringLiteral("pos-receipt.pdf"), [&] {
        whenModalUp([](QWidget *w) { return qobject_cast<pos::TfrmPOSPayment *>(w) != nullptr; },
                    [&](QWidget *w) {
                        QPointer<pos::TfrmPOSPayment> p(static_cast<pos::TfrmPOSPayment *>(w));
                        title = p->windowTitle();
                        fitsTheScreen(p);
                        picture(p, QStringLiteral("pos-6-payment"));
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
                        for (QChar c : QStringLiteral("100")) {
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

} // namespace

// The till road of the demonstration company at 1366x768: POS → Point of
// Sale, "POS - Login" as Sam Counter at station 01, BOLT-M8's bar code
// scanned, three of them, saved; the customer changed to Harbour Marine
// (Yes to re-pricing), the line editor opened and closed, the line deleted
// and the operator signed out. The rows are read at each step.
#include "roadtest.h"

#include "common/frmqrylookup.h"
#include "core/frmlogin.h"
#include "core/login.h"
#include "platform/os/shell.h"
#include "platform/ui/grideditors.h"
#include "pos/frmpos.h"
#include "pos/frmposlineeditor.h"

#include <QComboBox>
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
    QTimer login;
    login.setInterval(20);
    QObject::connect(&login, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<core::TfrmLogin *>(w); d && d->isVisible()) {
                login.stop();
                loginTitle = d->windowTitle();
                station = d->edtStationID->text();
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
    ASSERT_NE(f, nullptr) << shownSince(0).toStdString();
    EXPECT_EQ(loginTitle, QStringLiteral("POS - Login"));
    EXPECT_EQ(station, QStringLiteral("01"));
    ASSERT_TRUE(QTest::qWaitFor([f] { return !f->CurrentSaleNumber.isEmpty() && !f->qryMasterEntry_->isEditing(); },
                                10000));
    activate(f);
    f->FocusActiveArea();
    settle();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Point of Sale (Head Office)"));
    fitsTheScreen(f);
    picture(f, QStringLiteral("pos-1-opened"));
    EXPECT_EQ(sale(f, QStringLiteral("SALESTATUS, BILLINGCUSTOMER, SALESMODE, ORDERSTYLE, COMPANYSITE, OPERATORNAME")),
              QStringLiteral("Planned|CASH|Retail|Invoice|Head Office|Sam Counter"));

    // The bar code scanned into the code cell, then "Qty" 3 and F6.
    const QString barcode = rows(QStringLiteral("select ITEMBARCODE from ITEMMASTER where ITEMCODE = 'BOLT-M8'"));
    ASSERT_FALSE(barcode.isEmpty());
    // The item sells by the each and by the box: the pick list of its
    // units; the each is chosen.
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
    ROAD_STEP(typeKeys(barcode));
    ROAD_STEP(key(Qt::Key_Return));
    EXPECT_EQ(unitsTitle, QStringLiteral("Multiple records for BOLT-M8 were found"));
    ASSERT_EQ(f->DBViewPOSLines->currentIndex().column(), 1) << shownSince(0).toStdString();
    ROAD_STEP(typeKeys(QStringLiteral("3")));
    ROAD_STEP(key(Qt::Key_Return));
    ROAD_STEP(key(Qt::Key_F6));
    EXPECT_EQ(lines(f, QStringLiteral("LINECODE, cast(ORDERQTY as integer)")), QStringLiteral("BOLT-M8|3"));
    const QString cashTotal = lines(f, QStringLiteral("EXTENDEDTOTALPRICE"));
    EXPECT_EQ(sale(f, QStringLiteral("SALETOTALAMOUNT")), cashTotal);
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

} // namespace

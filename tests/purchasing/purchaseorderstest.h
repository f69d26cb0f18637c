/*
 * Drives the purchase order screen through its widgets as a user would and reads back what reached
 * the database. SetUp fills the company's tables and installs a message answerer; a case then
 * stores PO1002 if it needs one, opens the screen, edits it through the typing helpers and
 * compares stored columns. The answerer and the cases share two members: message texts collect in
 * asked, and yesTo picks the one to be answered Yes. The screen reacts partly after a delay, so
 * the helpers run the event loop for fixed times before they return.
 */
#pragma once
// The purchase order screens' fixture: a company copy with the purchase
// types "STD" (automatic, "PO") and "MAN" (by hand, "M-"), two suppliers,
// the tax codes G15 and G10 and the item BOLT; every message recorded and
// the screen's questions answered No unless a case says Yes.
#include "../documents/documentstest.h"

#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/messagebox.h"
#include "purchasing/frmnewpo.h"
#include "purchasing/frmpurchaseorders.h"
#include "support/testdb.h"

#include <QLineEdit>

#include <functional>

namespace purchasingtest {

using purchasing::TfrmPurchaseOrders;

// A helper that returns has waited, not checked: the waits are plain times, so a case still has to
// assert on the screen, on asked or on the stored rows.
class PurchaseOrdersTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        // The site name has to equal the SITENAME of the COMPANYADDRESSES row inserted below;
        // change both together.
        setOption(QStringLiteral("DEFAULTSITENAME"), QStringLiteral("Head Office"));
        // The tax groups tie these rows together: BOLT is in GOODS, so Harbour Fasteners (DOM)
        // leads to G15 and Coastal Supplies (EXP) to G10. At the Coastal price of 12.50 the unit
        // tax is 1.25, against 1.50 on the 10.00 of PO1002, so a change of supplier shows in both
        // price and tax. Only Coastal Supplies has a buy price here, and only Harbour Fasteners
        // has contact and address details.
        rows({QStringLiteral("insert into PURCHASETYPES (ORDERTYPE, ORDERSTATUS, ORDERNUMBERING, ORDERPREFIX) "
                             "values ('STD', 'Open', 'Automatic', 'PO')"),
              QStringLiteral("insert into PURCHASETYPES (ORDERTYPE, ORDERSTATUS, ORDERNUMBERING, ORDERPREFIX) "
                             "values ('MAN', 'Open', 'Manual', 'M-')"),
              QStringLiteral("update PURCHASERULES set DEFAULTPURCHASETYPE = 'STD', LEADTIMEFORREQUIREDDATE = 7"),
              QStringLiteral("alter sequence PURCHASEORDERNO restart with 1000"),
              QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('G15', 15)"),
              QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('G10', 10)"),
              QStringLiteral("insert into TAXMATRIX (COMPANYTAXGROUP, PRODUCTTAXGROUP, TAXCODE) values ('DOM', 'GOODS', 'G15')"),
              QStringLiteral("insert into TAXMATRIX (COMPANYTAXGROUP, PRODUCTTAXGROUP, TAXCODE) values ('EXP', 'GOODS', 'G10')"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, TAXGROUP) "
                             "values ('BOLT', 'Bolt', 'EA', 'GOODS')"),
              QStringLiteral("insert into SUPPLIERMASTER (SUPPLIER, PURCHASEEMAIL, PRIMARYCONTACT, TAXGROUP, "
                             "SUPPLIERADDRESS1, SUPPLIERCITY, PHYSICALADDRESS1, PHYSICALCITY, SUPPLIERPHONE) values "
                             "('Harbour Fasteners', 'orders@hf.example', 'Sam Hook', 'DOM', 'PO Box 12', 'Napier', "
                             "'9 Wharf Rd', 'Ahuriri', '06 835 0101')"),
              QStringLiteral("insert into SUPPLIERMASTER (SUPPLIER, TAXGROUP) values ('Coastal Supplies', 'EXP')"),
              QStringLiteral("insert into ITEMBUYPRICES (ITEMCODE, SUPPLIER, PURCHASEUNIT, UNITBUYPRICE) "
                             "values ('BOLT', 'Coastal Supplies', 'EA', 12.50)"),
              QStringLiteral("insert into COMPANYADDRESSES (SITENAME, DELIVERYADDRESS1, DELIVERYCITY) "
                             "values ('Head Office', '1 Main St', 'Hastings')"),
              QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, DELIVERYADDRESS1, DELIVERYCITY) "
                             "values ('Harbour Marine', '3 Slipway Rd', 'Napier')")});
        ui::setMessageAnswerer([this](const ui::MessageRequest &r) {
            // Recorded before any answer is chosen, so asked also holds messages that merely
            // inform, in the order they came.
            asked << r.text;
            // The screen's two questions are answered No unless the case
            // says Yes.
            if (r.text == yesTo)
                return int(ui::mrYes);
            // Tested after yesTo, which can therefore turn either question to Yes. Other messages
            // get the result of their own default button.
            if (r.text == purchasing::kRecalculateQuestion || r.text == purchasing::kRequiredDateQuestion)
                return int(ui::mrNo);
            return ui::modalResultOf(r.defaultButton);
        });
    }

    void TearDown() override
    {
        // The answerer captures this fixture, so it has to be gone before the fixture is
        // destroyed.
        ui::setMessageAnswerer({});
        DocumentsTest::TearDown();
    }

    // PO1002 of Harbour Fasteners, required on 1 March, with one line of 4
    // bolts at 10.00 taxed at 15 %, stored as the screen stores it; more
    // lines when asked.
    void order1002(int lines = 1, const char *required = "2026-03-01")
    {
        exec(QStringLiteral("insert into PURCHASEHEADER (ORDERNUMBER, ORDERTYPE, ORDERSTATUS, SUPPLIER, TAXGROUP, "
                            "ORDERDATE, REQUIREDDATE) values ('PO1002', 'STD', 'Open', 'Harbour Fasteners', 'DOM', "
                            "'2026-02-20', %1)")
                 .arg(required ? QStringLiteral("'%1'").arg(QLatin1String(required)) : QStringLiteral("null")));
        // Lines are numbered 10, 20, 30 and so on. The amounts belong together: 4 at 10 is 40, 4
        // at 1.5 tax is 6, and the extended price of 46 includes that tax. A null required date is
        // written as SQL null in the header and the lines alike.
        for (int i = 1; i <= lines; ++i)
            exec(QStringLiteral("insert into PURCHASELINES (ORDERNUMBER, LINENUMBER, LINESTATUS, CODETYPE, LINECODE, "
                                "LINEUNIT, ORDERQTY, ORDERUNITPRICE, TAXCODE, ORDERUNITTAX, EXTENDEDORDERTAX, "
                                "EXTENDEDORDERPRICE, REQUIREDDATE) values ('PO1002', %1, 'Open', 'Item Code', 'BOLT', "
                                "'EA', 4, 10, 'G15', 1.5, 6, 46, %2)")
                     .arg(i * 10)
                     .arg(required ? QStringLiteral("'%1'").arg(QLatin1String(required)) : QStringLiteral("null")));
        refreshReads();
    }

    // Returns the first visible purchase order screen, passing over hidden ones, or nullptr when
    // none came up; a case should assert on the result before using it.
    TfrmPurchaseOrders *open(const QString &order = QString())
    {
        purchasing::ShowPurchaseOrder(order, false);
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TfrmPurchaseOrders *>(w); f && f->isVisible()) {
                activate(f);
                settle();
                return f;
            }
        return nullptr;
    }

    // The Lines page of the screen, once its lines are read.
    static void showLines(TfrmPurchaseOrders *f)
    {
        // The two settles and the wait add up to at least 490 ms, so that a read started with a
        // delay after the page change can finish.
        f->pcMaster->setCurrentWidget(f->tsLines);
        settle();
        QTest::qWait(250);
        settle();
    }

    // Twelve rounds of at least 10 ms let short timers fire as well as queued events; a single
    // processEvents would miss a timer that is not yet due.
    static void settle(int rounds = 12)
    {
        for (int i = 0; i < rounds; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    }

    // Typed into the editor and left with Tab, as a user does.
    static void type(QWidget *editor, const QString &text)
    {
        auto *edit = qobject_cast<QLineEdit *>(editor);
        // A failed ASSERT leaves only this function; the calling case runs on, with the failure
        // recorded.
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        edit->selectAll();
        // Typing an empty text sends no key, so the selected old text would stay without the
        // Delete.
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }

    // Gives the first row found, its columns joined with "|", through a read transaction of its
    // own. For PO1002, line(10, "LINESTATUS, LINECODE") gives "Open|BOLT" as stored by order1002.
    // No row gives an empty string, the same as one column without text.
    QString stored(const QString &columns, const QString &table, const QString &where) const
    {
        db::Database &d = testsupport::sharedAttachment(company);
        db::Transaction read(&d, db::TransactionParams::read());
        db::Query q(&d, QStringLiteral("select %1 from %2 where %3").arg(columns, table, where), &read);
        q.execute();
        QStringList values;
        if (q.next())
            for (int i = 0; i < q.columnCount(); ++i)
                values << db::variantText(q.value(i));
        q.close();
        read.commit();
        return values.join(QLatin1Char('|'));
    }
    QString line(int number, const char *columns) const
    {
        return stored(QLatin1String(columns), QStringLiteral("PURCHASELINES"),
                      QStringLiteral("ORDERNUMBER = 'PO1002' and LINENUMBER = %1").arg(number));
    }

    // The supplier typed on the Detail page of PO1002.
    void changeSupplier(TfrmPurchaseOrders *f, const QString &supplier)
    {
        f->pcMaster->setCurrentWidget(f->tsDetail);
        settle();
        type(f->component<QWidget>(QStringLiteral("edtSupplier")), supplier);
        // The question comes about 300 ms later.
        QTest::qWait(450);
        settle();
    }

    // Add through "Purchase Order Creation": the supplier typed, then fill
    // (when given), then "Create"; a dialog its checks kept open is
    // cancelled.
    void addThroughDialog(TfrmPurchaseOrders *f, const QString &supplier,
                          std::function<void(purchasing::TfrmNewPO *)> fill = {})
    {
        // Has to be set up before the action is triggered, because the dialog is modal and holds
        // up trigger() until it closes. The supplier goes in first, so fill can check or override
        // what it brought along.
        whenModal([supplier, fill](QWidget *modal) {
            auto *d = qobject_cast<purchasing::TfrmNewPO *>(modal);
            ASSERT_TRUE(d) << "no new-order dialog";
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Purchase Order Creation"));
            if (!supplier.isEmpty())
                type(d->edtSupplier, supplier);
            if (fill)
                fill(d);
            d->btnCreate->click();
            if (d->isVisible())
                d->reject();
        });
        f->acAdd->trigger();
        settle();
    }

    QStringList asked;
    // Compared with the whole message text, so it takes the complete question and not a part of
    // it.
    QString yesTo;
};


} // namespace purchasingtest

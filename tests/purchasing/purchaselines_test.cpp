// The purchase line as a buyer types it (the code, the supplier's buy price
// and its breaks, a typed price, pack sizes, a code that is not there, a
// saved line's new code type), the copy of an order, the approval the
// database keeps, and the printing and e-mailing of an order.
#include "purchaseorderstest.h"

#include "core/coresettings.h"
#include "core/maindm.h"
#include "core/outputhost.h"
#include "core/standins.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/sqlscript.h"
#include "platform/os/printers.h"
#include "platform/report/printer.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"
#include "purchasing/polinerules.h"
#include "purchasing/polinespage.h"
#include "reporting/reportingservices.h"

#include <QCheckBox>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QScopeGuard>

namespace {

using purchasing::TfrmPurchaseOrders;

// Fixture for the line tests. Its items differ so that a stored price or pack size shows where it
// came from: WIDGET has a supplier price of 10 beside a standard price of 8, CARTONED has one pack
// size with factor 12, and LOOSE has one with factor 0.
class PurchaseLinesTest : public purchasingtest::PurchaseOrdersTest {
protected:
    void SetUp() override
    {
        // Must run first: the rows below name the tax group GOODS, the supplier Harbour Fasteners
        // and the user ADMIN, none of which is inserted here.
        PurchaseOrdersTest::SetUp();
        rows({QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, TAXGROUP, STDBUYPRICE) "
                             "values ('WIDGET', 'Widget', 'EA', 'GOODS', 8)"),
              QStringLiteral("insert into ITEMBUYPRICES (ITEMCODE, SUPPLIER, PURCHASEUNIT, UNITBUYPRICE, BREAK1QTY, "
                             "BREAK1BUYPRICE) values ('WIDGET', 'Harbour Fasteners', 'EA', 10, 4, 9.50)"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, TAXGROUP) "
                             "values ('CARTONED', 'Cartoned screws', 'EA', 'GOODS')"),
              QStringLiteral("insert into ITEMPACKSIZES (ITEMCODE, PACKSIZE, CONVERSIONFACTOR) values ('CARTONED', "
                             "'Carton', 12)"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, TAXGROUP) "
                             "values ('LOOSE', 'Loose screws', 'EA', 'GOODS')"),
              QStringLiteral("insert into ITEMPACKSIZES (ITEMCODE, PACKSIZE, CONVERSIONFACTOR) values ('LOOSE', "
                             "'Bag', 0)"),
              QStringLiteral("update USERMASTER set ALLOWPURCHASEAPPROVALS = 1 where USERNAME = 'ADMIN'"),
              QStringLiteral("insert into USERMASTER (USERNAME, FIRSTNAME, ALLOWPURCHASEAPPROVALS) values "
                             "('CLERK', 'Desk', 0)")});
        // The session's user, as signing in names it to the database.
        actAs(testsupport::sharedAttachment(company), QStringLiteral("ADMIN"));
        // USER_SESSION values belong to one attachment. Naming the user on the shared attachment
        // does nothing for the one held by the main data module, so each is told separately; a
        // test can then give the two different users.
        actAs(*core::dmModule()->IBDatabase, QStringLiteral("ADMIN"));
        core::coreSettings().AllowPurchaseApprovals = true;
    }

    void TearDown() override
    {
        core::coreSettings().AllowPurchaseApprovals = false;
        // A test may have installed a handler that holds a reference to a list on its own stack.
        // That list is gone by now, so the handler must not stay callable.
        coretest::standIns().RunOutputByName = {};
        PurchaseOrdersTest::TearDown();
    }

    // Names the user to the database through a context variable on the given attachment. What is
    // then done on that attachment counts as this user's, until the next call for it.
    static void actAs(db::Database &d, const QString &user)
    {
        db::Transaction t(&d, db::TransactionParams::read());
        // The function has to be called from a select, hence the one-row table. A USER_SESSION
        // variable lasts as long as the attachment, so ending the read transaction does not lose
        // it.
        db::selectValue(d, QStringLiteral("select rdb$set_context('USER_SESSION', 'TVN_USERNAME', :U) from rdb$database"),
                        {{QStringLiteral("U"), user}}, &t);
        t.commit();
    }

    // The update has no condition, so it covers the whole rules table. The tests call it before
    // they insert an order, so that the order is created with the approval rule already in force.
    void approvalsOn() { rows({QStringLiteral("update PURCHASERULES set PURCHASEORDERAPPROVALS = 1")}); }

    // The screen on the Lines page of PO1002 without lines, its first line
    // started.
    TfrmPurchaseOrders *linesOf1002()
    {
        order1002(0);
        TfrmPurchaseOrders *f = open(QStringLiteral("PO1002"));
        if (f)
            showLines(f);
        // May be null. The fatal gtest assertions work only in functions returning void, so the
        // check is left to the caller, which must make it before using the screen.
        return f;
    }

    // Searches only the purchase line tab, so an editor of the same name on another tab is not
    // picked up. The result is null when nothing there has the name.
    static QWidget *lineEditor(TfrmPurchaseOrders *f, const char *name)
    {
        return f->PurchaseLines->tsPurchaseLine->findChild<QWidget *>(QLatin1String(name));
    }

    // The first line of PO1002 as stored, its amounts to the cent.
    QString storedLine() const
    {
        // The expected strings in the tests follow this column order, joined by bars. The casts
        // round to two decimals: a unit tax of 1.425 reads as 1.43 and a line total of 54.625 as
        // 54.63.
        return stored(QStringLiteral("LINECODE, LINEUNIT, LINEDESCRIPTION, cast(ORDERUNITPRICE as numeric(18,2)), "
                                     "cast(ORDERUNITTAX as numeric(18,2)), cast(EXTENDEDORDERTAX as numeric(18,2)), "
                                     "cast(EXTENDEDORDERPRICE as numeric(18,2)), PRICEOVERRIDE, TAXCODE"),
                      QStringLiteral("PURCHASELINES"), QStringLiteral("ORDERNUMBER = 'PO1002'"));
    }

    // Reads the screen's own dataset, so it shows a line still being typed, before any save. Use
    // storedLine for what the database holds.
    QString lineValue(TfrmPurchaseOrders *f, const char *field) const
    {
        return f->qryDetailLines_->fieldByName(QLatin1String(field)).asString();
    }
};

// The buyer's line: the code typed in lower case, the supplier's buy price
// and the code's tax; a typed price that holds through a new quantity; the
// override cleared fetching the break price for that quantity.
TEST_F(PurchaseLinesTest, ATypedLineIsPricedFromTheSuppliersBuyPrice)
{
    TfrmPurchaseOrders *f = linesOf1002();
    ASSERT_TRUE(f);
    // An order without lines opens with a new line already started, so the typing below fills that
    // line and needs no add action first.
    ASSERT_EQ(f->qryDetailLines_->state(), db::DataSetState::Insert);
    type(lineEditor(f, "edtCode"), QStringLiteral("widget"));
    type(lineEditor(f, "edtOrderQty"), QStringLiteral("3"));
    f->acSave->trigger();
    settle();
    // Worked through: 3 at 10.00 is 30.00, the 15 % tax is 1.50 a unit and 4.50 for the line, and
    // 34.50 is the total with tax. A quantity of 3 does not yet earn the 9.50.
    EXPECT_EQ(storedLine(), QStringLiteral("WIDGET|EA|Widget|10.00|1.50|4.50|34.50|0|G15"));
    // 9.00 typed, then a quantity of 5 (where the break of 9.50 starts).
    type(lineEditor(f, "edtUnitPrice"), QStringLiteral("9"));
    type(lineEditor(f, "edtOrderQty"), QStringLiteral("5"));
    f->acSave->trigger();
    settle();
    // The typed 9.00 sets the override flag to 1, and the flag keeps the new quantity from
    // fetching 9.50. 5 at 9.00 is 45.00, plus 5 times 1.35 tax, 6.75, gives 51.75.
    EXPECT_EQ(storedLine(), QStringLiteral("WIDGET|EA|Widget|9.00|1.35|6.75|51.75|1|G15"));
    auto *overridden = qobject_cast<QCheckBox *>(lineEditor(f, "chbxPriceOverride"));
    ASSERT_TRUE(overridden);
    EXPECT_TRUE(overridden->isEnabled());
    // Clearing the box fetches the price again on the screen only; the save that follows is what
    // stores it.
    overridden->click();
    settle();
    f->acSave->trigger();
    settle();
    // The line tax comes from the unrounded unit tax: 9.50 at 15 % is 1.425, times 5 is 7.125,
    // shown as 7.13. Extending the rounded 1.43 would give 7.15 and break this check.
    EXPECT_EQ(storedLine(), QStringLiteral("WIDGET|EA|Widget|9.50|1.43|7.13|54.63|0|G15"));
    // The box can be cleared but not ticked by hand: it is enabled only while a typed price is in
    // force.
    EXPECT_FALSE(overridden->isEnabled());
}

TEST_F(PurchaseLinesTest, ASupplierWithoutABuyPriceTakesTheItemsStandardBuyPrice)
{
    exec(QStringLiteral("delete from ITEMBUYPRICES where ITEMCODE = 'WIDGET'"));
    // These tests call this after a direct change in the database and before the screen has to see
    // it.
    refreshReads();
    TfrmPurchaseOrders *f = linesOf1002();
    ASSERT_TRUE(f);
    type(lineEditor(f, "edtCode"), QStringLiteral("WIDGET"));
    type(lineEditor(f, "edtOrderQty"), QStringLiteral("2"));
    f->acSave->trigger();
    settle();
    // With the supplier's row gone the price falls to 8: 2 at 8.00 is 16.00, plus 2 times 1.20
    // tax, gives 18.40. The override flag stays 0, since nobody typed the price.
    EXPECT_EQ(storedLine(), QStringLiteral("WIDGET|EA|Widget|8.00|1.20|2.40|18.40|0|G15"));
}

// The quantity and the pack quantity of each other, by the one pack size.
TEST_F(PurchaseLinesTest, QuantityAndPackQuantityFollowEachOther)
{
    TfrmPurchaseOrders *f = linesOf1002();
    ASSERT_TRUE(f);
    type(lineEditor(f, "edtCode"), QStringLiteral("CARTONED"));
    settle();
    EXPECT_TRUE(lineEditor(f, "edtPackQty")->isVisible());
    ASSERT_TRUE(f->PurchaseLines->lblPackQty);
    // The label shows the name of the item's pack size, not a fixed caption.
    EXPECT_EQ(f->PurchaseLines->lblPackQty->text(), QStringLiteral("Carton"));
    struct Case {
        const char *editor;
        const char *typed;
        const char *orderQty;
        const char *packQty;
    };
    // The cases run in turn on the same unsaved line, each typing over the last. With factor 12,
    // 24 units are 2 cartons, 3 cartons are 36 units, and 10 units are 0.833333 of a carton: the
    // pack quantity is kept to six decimals and the ordered quantity is not rounded up to full
    // cartons.
    const Case cases[] = {{"edtOrderQty", "24", "24", "2"},
                          {"edtPackQty", "3", "36", "3"},
                          {"edtOrderQty", "10", "10", "0.833333"}};
    for (const Case &c : cases) {
        type(lineEditor(f, c.editor), QLatin1String(c.typed));
        // Compared as decimals and not as text, so the check is on the amount and not on how the
        // field formats it.
        EXPECT_EQ(documents::decimalValue(f->qryDetailLines_->fieldByName(QStringLiteral("ORDERQTY")).value()),
                  db::Decimal::parse(QLatin1String(c.orderQty)))
            << c.editor << " " << c.typed;
        EXPECT_EQ(documents::decimalValue(f->qryDetailLines_->fieldByName(QStringLiteral("PACKSIZEQTY")).value()),
                  db::Decimal::parse(QLatin1String(c.packQty)))
            << c.editor << " " << c.typed;
    }
    // A factor of 0 keeps them equal.
    EXPECT_EQ(purchasing::PackQtyFromOrderQty(db::Decimal(7), db::Decimal(0)), db::Decimal(7));
    // The same holds in the other direction, so 7 stays 7 and is not multiplied down to 0.
    EXPECT_EQ(purchasing::OrderQtyFromPackQty(db::Decimal(7), db::Decimal(0)), db::Decimal(7));
    // The stored factor of 0 is handed back as it is and not turned into 1, so it is the two
    // conversions above that have to cope with it.
    EXPECT_EQ(purchasing::FirstPackSizeFactor(QStringLiteral("LOOSE")), db::Decimal(0));
    // The line was never saved; cancelling drops it, so no half-typed line is left in the dataset.
    f->qryDetailLines_->cancel();
}

// A code that is not there: the item master offered and left without the
// item; a saved line whose type changes starts its code again.
TEST_F(PurchaseLinesTest, AMissingCodeIsClearedAndANewTypeClearsTheCode)
{
    QList<QVariantList> &masters = stubRoutine(QStringLiteral("ShowItemMaster"));
    // Answering yes to this question is what leads to the item master call counted below. The text
    // must match the prompt's.
    yesTo = QStringLiteral("This Item Code does not exist, do you wish to create it");
    TfrmPurchaseOrders *f = linesOf1002();
    ASSERT_TRUE(f);
    type(lineEditor(f, "edtCode"), QStringLiteral("NOPE"));
    // Lets events run for 650 ms before settling, so that work which starts only some time after
    // the last key is also done when the checks are made.
    QTest::qWait(650);
    settle();
    EXPECT_EQ(masters.size(), 1);
    EXPECT_TRUE(asked.contains(purchasing::kItemCodeMissing)) << asked.join('|').toStdString();
    EXPECT_EQ(lineValue(f, "LINECODE"), QString());

    type(lineEditor(f, "edtCode"), QStringLiteral("BOLT"));
    // Saved first so that the type is changed on a stored line. The line is the one that held the
    // refused code: it stayed open for a second try.
    f->acSave->trigger();
    settle();
    ASSERT_EQ(stored(QStringLiteral("LINECODE, LINEUNIT, TAXCODE"), QStringLiteral("PURCHASELINES"),
                     QStringLiteral("ORDERNUMBER = 'PO1002'")),
              QStringLiteral("BOLT|EA|G15"));
    auto *types = qobject_cast<ui::TDBComboBox *>(lineEditor(f, "cbxCodeType"));
    ASSERT_TRUE(types);
    types->setFocus();
    // One letter is enough to choose the list entry that begins with it, Descriptor Code.
    QTest::keyClicks(types, QStringLiteral("D"));
    settle();
    EXPECT_EQ(lineValue(f, "CODETYPE"), QStringLiteral("Descriptor Code"));
    // Unit, description and tax code came from the old item, so they have to go together with its
    // code; a leftover would describe an item the line no longer names.
    for (const char *cleared : {"LINECODE", "LINEUNIT", "LINEDESCRIPTION", "TAXCODE"})
        EXPECT_EQ(lineValue(f, cleared), QString()) << cleared;
    // A descriptor line's allocation under a "Default" header.
    EXPECT_EQ(lineValue(f, "ALLOCATIONTYPE"), QStringLiteral("Cost Centre"));
    // Drops the change of type; the database keeps the BOLT line as saved.
    f->qryDetailLines_->cancel();
}

// F9 in the code takes a scanned bar code (the item's bar code rows first),
// the quantity then takes the keys; the supplier code tab lists the
// supplier's codes of the item and writes the one chosen.
TEST_F(PurchaseLinesTest, AScannedCodeAndTheSuppliersCodeFillTheLine)
{
    // The supplier's unit BOX and conversion 10 differ from the item's own unit EA, so the check
    // at the end can tell that they came from the supplier's row.
    rows({QStringLiteral("insert into ITEMBARCODES (ITEMCODE, ITEMBARCODE) values ('WIDGET', '9400000000017')"),
          QStringLiteral("update ITEMBUYPRICES set SUPPLIERCODE = 'HF-W1', SUPPLIERDESCRIPTION = 'Widget, zinc', "
                         "PURCHASEUNIT = 'BOX', PURCHASECONVERSION = 10 where ITEMCODE = 'WIDGET'")});
    TfrmPurchaseOrders *f = linesOf1002();
    ASSERT_TRUE(f);
    QString title;
    // Has to be arranged before F9 is sent: the dialog is modal, so the key press does not return
    // until it is closed. The title is copied out because the dialog may be gone by the time it is
    // compared.
    whenModal([&title](QWidget *modal) {
        title = modal->windowTitle();
        auto *edit = modal->findChild<QLineEdit *>(QStringLiteral("edtBarcode"));
        ASSERT_TRUE(edit);
        QTest::keyClicks(edit, QStringLiteral("9400000000017"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    QWidget *code = lineEditor(f, "edtCode");
    code->setFocus();
    QTest::keyClick(code, Qt::Key_F9);
    settle();
    EXPECT_EQ(title, QStringLiteral("Bar Code"));
    EXPECT_EQ(lineValue(f, "LINECODE"), QStringLiteral("WIDGET"));
    EXPECT_EQ(lineValue(f, "LINEDESCRIPTION"), QStringLiteral("Widget"));
    // Asks the screen which of its children holds the focus, which also works when the window
    // itself is not the active one.
    EXPECT_EQ(f->focusWidget(), lineEditor(f, "edtOrderQty"));

    f->lineEntryPages()->setCurrentWidget(f->PurchaseLines->tsSupplierCode);
    settle();
    // The choice is set up ahead of the click, because the click opens the list and waits for an
    // answer.
    pickRowHolding(QStringLiteral("HF-W1"));
    f->PurchaseLines->tsSupplierCode->findChild<QPushButton *>(QStringLiteral("btnSupplierCode"))->click();
    settle();
    EXPECT_EQ(pickedListTitle, purchasing::kSelectSupplierCode);
    QStringList written;
    for (const char *field : {"SUPPLIERCODE", "SUPPLIERDESCRIPTION", "PURCHASEUNIT", "PURCHASECONVERSION"})
        written << lineValue(f, field);
    EXPECT_EQ(written.join(QLatin1Char('|')), QStringLiteral("HF-W1|Widget, zinc|BOX|10"));
    f->qryDetailLines_->cancel();
}

// ------------------------------------------------------------ the copy

class PurchaseOrderCopyTest : public PurchaseLinesTest {
protected:
    // PO1002 approved, with BOLT 3 at 10.00 and WIDGET 2 at 10.00, both
    // taxed G15 (15 %), neither overridden.
    void approvedSource()
    {
        // Comes before the header's insert, so that the source order lives under the approval rule
        // from the start.
        approvalsOn();
        exec(QStringLiteral("insert into PURCHASEHEADER (ORDERNUMBER, ORDERTYPE, ORDERSTATUS, SUPPLIER, TAXGROUP, "
                            "ORDERDATE) values ('PO1002', 'STD', 'Open', 'Harbour Fasteners', 'DOM', '2026-02-20')"));
        // Line number, item and quantity, as text because they are put into the statement. The
        // quantity is used several times: for 3 the tax is 1.5 * 3 = 4.5 and the total 11.5 * 3 =
        // 34.5.
        const char *lines[][3] = {{"10", "BOLT", "3"}, {"20", "WIDGET", "2"}};
        for (const auto &l : lines)
            exec(QStringLiteral("insert into PURCHASELINES (ORDERNUMBER, LINENUMBER, LINESTATUS, CODETYPE, LINECODE, "
                                "LINEUNIT, ORDERQTY, ORDERUNITPRICE, TAXCODE, ORDERUNITTAX, EXTENDEDORDERTAX, "
                                "EXTENDEDORDERPRICE, PRICEOVERRIDE) values ('PO1002', %1, 'Open', 'Item Code', '%2', "
                                "'EA', %3, 10, 'G15', 1.5, 1.5 * %3, 11.5 * %3, 0)")
                     .arg(QLatin1String(l[0]), QLatin1String(l[1]), QLatin1String(l[2])));
        // Approval is a separate update after the lines are in. It runs as ADMIN, whom the fixture
        // allows to approve; the rule against approving one's own order is not switched on here.
        exec(QStringLiteral("update PURCHASEHEADER set APPROVALSTATUS = 'Approved' where ORDERNUMBER = 'PO1002'"));
        refreshReads();
    }

    // Fills in the new order dialog to copy PO1002. The pricing text has to be one of the methods
    // the dialog offers; with reverse set the quantities change sign.
    void copyThroughDialog(TfrmPurchaseOrders *f, const QString &pricing, bool reverse)
    {
        addThroughDialog(f, QString(), [pricing, reverse](purchasing::TfrmNewPO *d) {
            d->rbCopyOrder->click();
            type(d->edtCopyOrder, QStringLiteral("PO1002"));
            d->cbxPricingMethod->setCurrentText(pricing);
            d->chbxReverseQty->setChecked(reverse);
        });
    }

    // Gives the copy's lines in line number order, fields joined by bars and lines by semicolons,
    // or an empty string when there is no PO1003.
    QString copiedLines() const
    {
        db::Database &d = testsupport::sharedAttachment(company);
        // A transaction of its own, started after the copy, sees only what the copy has committed.
        db::Transaction read(&d, db::TransactionParams::read());
        db::Query q(&d,
                    QStringLiteral("select LINECODE, cast(ORDERQTY as integer), cast(ORDERUNITPRICE as numeric(18,2)), "
                                   "cast(ORDERUNITTAX as numeric(18,2)), cast(EXTENDEDORDERTAX as numeric(18,2)), "
                                   "cast(EXTENDEDORDERPRICE as numeric(18,2)), PRICEOVERRIDE from PURCHASELINES "
                                   "where ORDERNUMBER = 'PO1003' order by LINENUMBER"),
                    &read);
        q.execute();
        QStringList lines;
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.columnCount(); ++i)
                values << db::variantText(q.value(i));
            lines << values.join(QLatin1Char('|'));
        }
        // The query reads inside the transaction, so it is closed before the commit.
        q.close();
        read.commit();
        return lines.join(QLatin1Char(';'));
    }
};

TEST_F(PurchaseOrderCopyTest, ACopyTakesTheLinesAsTheMethodSaysAndIsNeverApproved)
{
    approvedSource();
    ASSERT_EQ(stored(QStringLiteral("APPROVALSTATUS"), QStringLiteral("PURCHASEHEADER"),
                     QStringLiteral("ORDERNUMBER = 'PO1002'")),
              QStringLiteral("Approved"));
    exec(QStringLiteral("alter sequence PURCHASEORDERNO restart with 1002"));
    struct Case {
        const char *pricing;
        bool reverse;
        const char *rate;   // G15's rate at the copy
        const char *lines;
    };
    // In the first case 3 at 10.00 becomes -3: tax -4.50, total -34.50. In the second the rate has
    // dropped to 10 %, so the unit tax is 1.00 and 3 units come to 33.00. A copy that kept the
    // stored tax of 1.50 would fail there.
    const Case cases[] = {
        {"Existing Prices", true, "15",
         "BOLT|-3|10.00|1.50|-4.50|-34.50|0;WIDGET|-2|10.00|1.50|-3.00|-23.00|0"},
        // The unit prices stay; the tax is today's rate; the flag is the
        // source's.
        {"ReCalculate Prices", false, "10",
         "BOLT|3|10.00|1.00|3.00|33.00|0;WIDGET|2|10.00|1.00|2.00|22.00|0"},
    };
    for (const Case &c : cases) {
        // Frees the number PO1003 for this round; in the first round there is nothing to delete.
        exec(QStringLiteral("delete from PURCHASEHEADER where ORDERNUMBER = 'PO1003'"));
        // The copy before this one used up a number. Without the restart the next copy would not
        // be PO1003, the number the checks look for.
        exec(QStringLiteral("alter sequence PURCHASEORDERNO restart with 1002"));
        exec(QStringLiteral("update TAXCODES set TAXRATE = %1 where TAXCODE = 'G15'").arg(QLatin1String(c.rate)));
        refreshReads();
        TfrmPurchaseOrders *f = open();
        ASSERT_TRUE(f);
        copyThroughDialog(f, QLatin1String(c.pricing), c.reverse);
        EXPECT_EQ(copiedLines(), QLatin1String(c.lines)) << c.pricing << " " << asked.join('|').toStdString();
        // The dash stands for null, so the expected text proves that the source's approver and
        // approval date were not carried over, even as blanks.
        EXPECT_EQ(stored(QStringLiteral("SUPPLIER, coalesce(APPROVALSTATUS, '-'), coalesce(APPROVALUSERNAME, '-'), "
                                        "coalesce(APPROVALDATE, '-'), PRINTSTATUS"),
                         QStringLiteral("PURCHASEHEADER"), QStringLiteral("ORDERNUMBER = 'PO1003'")),
                  QStringLiteral("Harbour Fasteners|Waiting Approval|-|-|Not Printed"))
            << c.pricing;
        EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("ORDERNUMBER")).asString(), QStringLiteral("PO1003"));
        // The screen still shows PO1003, which the next round deletes, so it is closed first.
        delete f;
        settle();
    }
}

TEST_F(PurchaseOrderCopyTest, ACopyThatFailsAtItsSecondLineLeavesNoOrder)
{
    approvedSource();
    // The exception has to exist before the trigger that names it can be created.
    exec(QStringLiteral("create exception TEST_REFUSED 'The second line is refused'"));
    // Refuses WIDGET on any order but the source. BOLT is copied first and gets through, so the
    // failure comes when the copy has already begun writing.
    exec(QStringLiteral("create trigger TEST_REFUSE_WIDGET for PURCHASELINES active before insert position 9 as "
                        "begin if (new.LINECODE = 'WIDGET' and new.ORDERNUMBER <> 'PO1002') then exception "
                        "TEST_REFUSED; end"));
    refreshReads();
    TfrmPurchaseOrders *f = open();
    ASSERT_TRUE(f);
    copyThroughDialog(f, QStringLiteral("Existing Prices"), false);
    EXPECT_TRUE(asked.join('|').contains(QStringLiteral("The second line is refused"))) << asked.join('|').toStdString();
    // The one header and two lines left are the source's own. A copy that committed its header or
    // its BOLT line on the way would raise these counts.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from PURCHASEHEADER")).toInt(), 1);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from PURCHASELINES")).toInt(), 2);
    // The screen must not be left editing an order that was never stored.
    EXPECT_FALSE(f->qryMasterEntry_->isEditing());
}

// ------------------------------------------------------------ approval

// The database's rules of approval, as any attachment meets them.
TEST_F(PurchaseLinesTest, TheDatabaseDecidesWhoMayApproveAndRecordsIt)
{
    approvalsOn();
    // Inserted while the shared attachment still acts as ADMIN, which makes ADMIN the creator; the
    // second case below relies on it.
    order1002();
    EXPECT_EQ(stored(QStringLiteral("APPROVALSTATUS"), QStringLiteral("PURCHASEHEADER"),
                     QStringLiteral("ORDERNUMBER = 'PO1002'")),
              QStringLiteral("Waiting Approval"));
    db::Database &d = testsupport::sharedAttachment(company);
    // Tries the approval as whichever user the attachment acts for, and returns the database's
    // message, or an empty string when it was accepted.
    const auto approve = [&]() -> QString {
        try {
            exec(QStringLiteral("update PURCHASEHEADER set APPROVALSTATUS = 'Approved' where ORDERNUMBER = 'PO1002'"));
        } catch (const db::DbError &e) {
            return e.message();
        }
        return QString();
    };
    struct Case {
        const char *user;
        const char *setting;  // a statement before the approval (blank: none)
        const char *refusal;
    };
    // The order matters, since each setting stays in force for the cases after it. BUYER is
    // therefore checked with the self-approval rule on, which does not touch him as he did not
    // create the order. His total is 520 plus 78 tax, 598, over the limit of 500.
    const Case cases[] = {
        {"CLERK", "", "You are not allowed to approve purchase orders"},
        {"ADMIN", "update PURCHASERULES set NOSELFAPPROVALOFPURCHASES = 1",
         "You cannot approve a purchase order you created"},
        {"BUYER", "update PURCHASELINES set ORDERUNITPRICE = 130, EXTENDEDORDERPRICE = 598, EXTENDEDORDERTAX = 78",
         "This order is above your approval limit of 500.00"},
    };
    exec(QStringLiteral("insert into USERMASTER (USERNAME, ALLOWPURCHASEAPPROVALS) values ('BUYER', 1)"));
    exec(QStringLiteral("insert into PURCHASEAPPROVALVALUES (USERNAME, APPROVALLIMIT, APPROVALSCOPE) values "
                        "('BUYER', 500, 'All Purchases')"));
    // A higher limit for another scope: the refusal at 500 shows that the 5000 for job purchases
    // is not applied to this order.
    exec(QStringLiteral("insert into PURCHASEAPPROVALVALUES (USERNAME, APPROVALLIMIT, APPROVALSCOPE) values "
                        "('BUYER', 5000, 'Job Purchases')"));
    for (const Case &c : cases) {
        actAs(d, QLatin1String(c.user));
        if (*c.setting)
            exec(QLatin1String(c.setting));
        // The second call stands in the failure message and runs only if the check fails.
        EXPECT_TRUE(approve().contains(QLatin1String(c.refusal))) << c.user << ": " << approve().toStdString();
        // A refused approval must leave nothing behind, neither the status nor a name.
        EXPECT_EQ(stored(QStringLiteral("APPROVALSTATUS, coalesce(APPROVALUSERNAME, '-')"),
                         QStringLiteral("PURCHASEHEADER"), QStringLiteral("ORDERNUMBER = 'PO1002'")),
                  QStringLiteral("Waiting Approval|-"))
            << c.user;
    }
    // Within the limit (598.00 over 500.00 refused; 460.00 taken), the
    // approver, today and the total are recorded.
    exec(QStringLiteral("update PURCHASELINES set ORDERUNITPRICE = 100, EXTENDEDORDERPRICE = 460, EXTENDEDORDERTAX = 60"));
    // Still acting as BUYER, the last user of the loop. The total is now 400 plus 60 tax, 460.
    EXPECT_EQ(approve(), QString());
    EXPECT_EQ(stored(QStringLiteral("APPROVALSTATUS, APPROVALUSERNAME, APPROVALDATE, cast(APPROVALAMOUNT as numeric(18,2))"),
                     QStringLiteral("PURCHASEHEADER"), QStringLiteral("ORDERNUMBER = 'PO1002'")),
              QStringLiteral("Approved|BUYER|%1|460.00").arg(QDate::currentDate().toString(Qt::ISODate)));
}

// On the screen: printing shut until approved, the list open only to an
// approver, whose choice is stored at once.
TEST_F(PurchaseLinesTest, PrintingWaitsForTheApprovalTheScreenStoresAtOnce)
{
    approvalsOn();
    // The order is another user's: the approver is not its creator.
    actAs(testsupport::sharedAttachment(company), QStringLiteral("CLERK"));
    // Only the shared attachment acts as CLERK. The screen's database still acts as ADMIN from the
    // set-up, which is why ADMIN is the approver recorded further down.
    order1002();
    exec(QStringLiteral("update PURCHASERULES set NOSELFAPPROVALOFPURCHASES = 1"));
    refreshReads();
    core::coreSettings().AllowPurchaseApprovals = false;
    TfrmPurchaseOrders *f = open(QStringLiteral("PO1002"));
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->MasterActions->find(QStringLiteral("acPrint"))->isEnabled());
    EXPECT_FALSE(f->MasterActions->find(QStringLiteral("acDirectPrint"))->isEnabled());
    // E-mailing stays enabled here although the order is not approved; the refusal comes as a
    // message when it is tried.
    EXPECT_TRUE(f->MasterActions->find(QStringLiteral("acDirectEmail"))->isEnabled());
    EXPECT_TRUE(f->component<QWidget>(QStringLiteral("grpApproval"))->isVisibleTo(f));
    EXPECT_FALSE(f->component<QWidget>(QStringLiteral("cbxApprovalStatus"))->isEnabled());
    // The permission is changed with no screen open, and a new screen is opened to take it up.
    delete f;
    settle();

    core::coreSettings().AllowPurchaseApprovals = true;
    f = open(QStringLiteral("PO1002"));
    ASSERT_TRUE(f);
    auto *status = f->component<ui::TDBComboBox>(QStringLiteral("cbxApprovalStatus"));
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->isEnabled());
    status->setFocus();
    // Choosing the entry is all the test does. No save is triggered, so the stored values checked
    // next come from the choice alone.
    QTest::keyClicks(status, QStringLiteral("A"));
    settle();
    EXPECT_EQ(stored(QStringLiteral("APPROVALSTATUS, APPROVALUSERNAME, APPROVALDATE, cast(APPROVALAMOUNT as numeric(18,2))"),
                     QStringLiteral("PURCHASEHEADER"), QStringLiteral("ORDERNUMBER = 'PO1002'")),
              QStringLiteral("Approved|ADMIN|%1|46.00").arg(QDate::currentDate().toString(Qt::ISODate)))
        << asked.join('|').toStdString();
    EXPECT_TRUE(f->MasterActions->find(QStringLiteral("acDirectPrint"))->isEnabled());
    // The date was filled in by the database, so finding it here shows that the screen read the
    // order again after storing the approval.
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("APPROVALDATE")).asDateTime().date(), QDate::currentDate());
}

// ------------------------------------------------------------ printing

TEST_F(PurchaseLinesTest, AnOrderGoesOutOnlyAsItsApprovalAndStatusAllow)
{
    approvalsOn();
    order1002();
    QList<core::OutputRunArgs> runs;
    // Takes the place of running the output and only records what was asked for. It refers to the
    // local list, and is removed in the tear-down.
    coretest::standIns().RunOutputByName = [&runs](const core::OutputRunArgs &a) { runs << a; };
    TfrmPurchaseOrders *f = open(QStringLiteral("PO1002"));
    ASSERT_TRUE(f);
    QTest::keySequence(f, QKeySequence(QStringLiteral("Ctrl+E")));
    settle();
    EXPECT_TRUE(asked.contains(purchasing::kEmailNeedsApproval)) << asked.join('|').toStdString();
    EXPECT_TRUE(runs.isEmpty());
    // On the screen it may be looked at; the selection names its type, the
    // supplier's type and the supplier, the e-mail the supplier's
    // purchasing address.
    exec(QStringLiteral("update SUPPLIERMASTER set SUPPLIERTYPE = 'Local' where SUPPLIER = 'Harbour Fasteners'"));
    refreshReads();
    QTest::keySequence(f, QKeySequence(QStringLiteral("Ctrl+S")));
    settle();
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].DeviceIndex, 5);
    EXPECT_EQ(runs[0].PrinterName, QStringLiteral("Default"));
    EXPECT_EQ(runs[0].ConditionValues, QStringLiteral("\"SCREENPARAM;PO1002\""));
    EXPECT_EQ(runs[0].SpecificFormConditions,
              QStringLiteral("\"Purchase Type;STD\",\"Supplier Type;Local\",\"Supplier;Harbour Fasteners\""));
    EXPECT_EQ(runs[0].EmailAddress, QStringLiteral("orders@hf.example"));
    // A planned order waits for its status while the rules say so.
    exec(QStringLiteral("update PURCHASEHEADER set ORDERSTATUS = 'Planned'"));
    exec(QStringLiteral("update PURCHASERULES set ALLOWPRINTINGFORPLANNED = 0"));
    refreshReads();
    // The same device index that Ctrl+S passed above. That output was allowed a moment ago, so the
    // planned status is what stops it now.
    f->PrintOrder(5);
    settle();
    EXPECT_TRUE(asked.contains(QStringLiteral("Change from Planned status to allow printing")))
        << asked.join('|').toStdString();
    // Still the one run from before: the refused output never reached the handler.
    EXPECT_EQ(runs.size(), 1);
}

// Ctrl+P on an approved order prints the company's "Purchase Order" layout
// to the printer (a PDF file here) and marks the order printed.
TEST_F(PurchaseLinesTest, CtrlPPrintsTheApprovedOrderAndMarksItPrinted)
{
    {
        // The seed script runs on an attachment of its own, which is closed again before the
        // screen is used.
        db::Database d;
        d.setDatabaseName(company);
        d.open();
        db::runSqlFile(d, QDir(testsupport::schemaDir()).filePath(QStringLiteral("seed/outputs.sql")));
        d.close();
    }
    const QString reports = core::run().AppPath + QStringLiteral("Reports");
    QDir().mkpath(reports);
    // QFile::copy does not overwrite, so a layout left from an earlier run would make the copy
    // fail.
    QFile::remove(reports + QStringLiteral("/PurchaseOrder.fr3"));
    ASSERT_TRUE(QFile::copy(testsupport::schemaDir() + QStringLiteral("/seed/Reports/PurchaseOrder.fr3"),
                            reports + QStringLiteral("/PurchaseOrder.fr3")));
    approvalsOn();
    order1002(0);
    exec(QStringLiteral("insert into PURCHASELINES (ORDERNUMBER, LINENUMBER, LINESTATUS, CODETYPE, LINECODE, LINEUNIT, "
                        "LINEDESCRIPTION, ORDERQTY, ORDERUNITPRICE, TAXCODE, ORDERUNITTAX, EXTENDEDORDERTAX, "
                        "EXTENDEDORDERPRICE) values ('PO1002', 10, 'Open', 'Item Code', 'WIDGET', 'EA', 'Widget', 3, "
                        "10, 'G15', 1.5, 4.5, 34.5)"));
    actAs(testsupport::sharedAttachment(company), QStringLiteral("BOSS"));
    // BOSS needs this row, with its permission, before the approval that follows, which runs under
    // his name.
    exec(QStringLiteral("insert into USERMASTER (USERNAME, ALLOWPURCHASEAPPROVALS) values ('BOSS', 1)"));
    exec(QStringLiteral("update PURCHASEHEADER set APPROVALSTATUS = 'Approved'"));
    refreshReads();
    const QString pdf = QDir(testsupport::scratchDir()).filePath(QStringLiteral("po1002.pdf"));
    // Removed beforehand so that a file found later can only come from this print.
    QFile::remove(pdf);
    // The path is captured by value, because the function is kept and called later, when the
    // output asks for a printer.
    report::setPrintDeviceSource([pdf](const QString &, QString *) {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return printer;
    });
    // One fixed name, so the test does not depend on the printers of the machine it runs on.
    os::setPrinterNamesSource([] { return QStringList{QStringLiteral("PDF")}; });
    core::installOutputHost(&reporting::outputHost());
    // These three hooks are global. The guard takes them out also when a fatal assertion leaves
    // the test early.
    const auto restore = qScopeGuard([] {
        core::installOutputHost(nullptr);
        report::setPrintDeviceSource({});
        os::setPrinterNamesSource({});
    });
    TfrmPurchaseOrders *f = open(QStringLiteral("PO1002"));
    ASSERT_TRUE(f);
    // On failure both the stored and the shown status are printed, which tells a missing approval
    // from a screen that did not pick it up.
    ASSERT_TRUE(f->MasterActions->find(QStringLiteral("acDirectPrint"))->isEnabled())
        << stored(QStringLiteral("coalesce(APPROVALSTATUS, '-')"), QStringLiteral("PURCHASEHEADER"), QStringLiteral("1=1")).toStdString()
        << f->qryMasterEntry_->fieldByName(QStringLiteral("APPROVALSTATUS")).asString().toStdString();
    QTest::keySequence(f, QKeySequence(QStringLiteral("Ctrl+P")));
    settle(30);
    ASSERT_TRUE(QFile::exists(pdf)) << messageTexts().join(QLatin1Char('|')).toStdString();
    QProcess p;
    // Needs pdftotext on the path; the final dash sends the text to standard output. If the
    // program cannot be started, the wait below returns false and the test fails.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    for (const char *shown : {"PO1002", "Harbour Fasteners", "WIDGET", "3", "34.50"})
        EXPECT_TRUE(text.contains(QLatin1String(shown))) << shown << "\n" << text.toStdString();
    EXPECT_EQ(stored(QStringLiteral("PRINTSTATUS"), QStringLiteral("PURCHASEHEADER"),
                     QStringLiteral("ORDERNUMBER = 'PO1002'")),
              QStringLiteral("Printed"));
}

} // namespace

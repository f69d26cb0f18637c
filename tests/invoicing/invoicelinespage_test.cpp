// The Lines page of a direct invoice typed as a user types it: the new
// line's number and type, refused codes, the defaults a code brings, the
// price from "Unit Incl Price" and "Order Price", the stock test of a
// raised quantity inside the save, the stock row kept in step with the
// quantity (and kept as it was when it cannot be stored), the tracked
// item's stock rows, the line type change, the catalogue line that becomes
// its linked item, and the speed entry order stored.
#include "../documents/documentstest.h"

#include "core/standins.h"
#include "documents/ordersettings.h"
#include "documents/pickers.h"
#include "invoicing/frmbatchinvoicing.h"
#include "invoicing/invoicelinespage.h"
#include "invoicing/invoicingservices.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QPushButton>
#include <QTabWidget>

namespace invoicelinespagetest {

using invoicing::TfrmBatchInvoicing;

class InvoiceLinesPageTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        invoicing::RegisterInvoicingScreens();
        // WDG: untracked, 5 on hand and free, issued from MAIN / A1, sold
        // at 15 %; SER: serial tracked.
        rows({QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('GST', 15)"),
              QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERTYPE) values ('Harbour Marine', 'Trade')"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ANALYSISGROUP, SALESNOTES, "
                             "FREEQTY, ONHANDQTY, DEFAULTISSUEWHOUSE, DEFAULTISSUELOCATION) values ('WDG', 'Widget', "
                             "'EA', 'HARDWARE', 'Handle with care', 5, 5, 'MAIN', 'A1')"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, FREEQTY, ONHANDQTY, "
                             "DEFAULTISSUEWHOUSE, DEFAULTISSUELOCATION, SERIALTRACKED) values ('SER', 'Serial unit', "
                             "'EA', 9, 9, 'MAIN', 'A1', 1)"),
              QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT) "
                             "values ('SVC', 'Service call', 'HR')"),
              QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, INVOICEDATE, INVOICETYPE, CUSTOMER, "
                             "EXCHANGERATE) values ('D1', current_date, 'Direct Invoice', 'Harbour Marine', 1)")});
        setOption(QStringLiteral("DEFAULTTAXCODE"), QStringLiteral("GST"));
        documents::orderPriceSettings().CanChangeOrderPrices = true;
        documents::orderPriceSettings().AllowChangingCustomerPrice = true;
        testsupport::setUpDone("InvoiceLinesPageTest");
    }
    void TearDown() override
    {
        documents::orderPriceSettings() = {};
        coretest::installStandIns();
        DocumentsTest::TearDown();
    }

    static void settle(int rounds = 15)
    {
        for (int i = 0; i < rounds; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    }
    // Typed into the box and left with Tab, as a user leaves it.
    static void typeInto(QWidget *box, const QString &text)
    {
        QLineEdit *edit = qobject_cast<QLineEdit *>(box);
        if (!edit)
            edit = box->findChild<QLineEdit *>();
        ASSERT_TRUE(edit);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QCoreApplication::processEvents();
        if (!text.isEmpty())
            QTest::keyClicks(edit, text);
        QCoreApplication::processEvents();
        QTest::keyClick(edit, Qt::Key_Tab);
        settle(3);
    }
    template <class T = QWidget> static T *child(TfrmBatchInvoicing *f, const char *name)
    {
        return f->findChild<T *>(QLatin1String(name));
    }
    // The invoice D1 open on "Lines" of the direct invoicing screen, its
    // first line appended by the page.
    TfrmBatchInvoicing *linesOfD1()
    {
        invoicing::ShowBatchInvoicing(1, QStringLiteral("D1"));
        TfrmBatchInvoicing *f = invoicing::BatchInvoicingScreen();
        if (!f)
            return nullptr;
        activate(f);
        QTest::qWait(150);
        settle();
        f->pcMaster->setCurrentWidget(f->tsLines);
        QTest::qWait(450);
        settle();
        return f;
    }
    QString line(const QString &columns, int lineNo) const
    {
        return db::variantText(committed(
            QStringLiteral("select %1 from SALESINVOICELINES where INVOICENUMBER='D1' and LINENUMBER=%2")
                .arg(columns)
                .arg(lineNo)));
    }
    QString variantsOf(int lineNo) const
    {
        return db::variantText(committed(
            QStringLiteral("select list(cast(V.VARIANTQTY as numeric(18,2)) || '@' || coalesce(V.VARIANTWAREHOUSE, '') "
                           "|| '/' || coalesce(V.VARIANTLOCATION, ''), ',') from SALESINVLINEVARIANTS V join "
                           "SALESINVOICELINES L on L.SYSUNIQUEID = V.HEADERSYSUNIQUEID where L.INVOICENUMBER='D1' "
                           "and L.LINENUMBER=%1")
                .arg(lineNo)));
    }
    static QString money(const char *column) { return QStringLiteral("cast(%1 as numeric(18,2))").arg(QLatin1String(column)); }
    static void save(TfrmBatchInvoicing *f)
    {
        f->acSave->trigger();
        settle();
    }
    static void add(TfrmBatchInvoicing *f)
    {
        f->acAdd->trigger();
        settle();
    }
};

TEST_F(InvoiceLinesPageTest, ALineIsTypedCheckedPricedAndStoredWithItsStockRow)
{
    TfrmBatchInvoicing *f = linesOfD1();
    ASSERT_TRUE(f);
    db::SqlDataSet &l = *f->qryDetailLines_;
    // The first line of an empty invoice is there, number 10, "Item Code".
    ASSERT_EQ(l.state(), db::DataSetState::Insert);
    EXPECT_EQ(l.fieldByName(QStringLiteral("LINENUMBER")).asInt(), 10);
    EXPECT_EQ(l.fieldByName(QStringLiteral("CODETYPE")).asString(), QStringLiteral("Item Code"));

    // A code that is not there is refused and typed again where it was.
    ui::clearShownMessages();
    typeInto(child(f, "edtCode"), QStringLiteral("NOPE"));
    EXPECT_EQ(lastMessageText(), QStringLiteral("Sorry - This Item Code does not exist"));
    EXPECT_TRUE(l.fieldByName(QStringLiteral("LINECODE")).isNull());
    EXPECT_TRUE(child(f, "edtCode")->hasFocus() || child(f, "edtCode")->isAncestorOf(QApplication::focusWidget()));

    // "wdg" is stored as WDG with what the item brings.
    typeInto(child(f, "edtCode"), QStringLiteral("wdg"));
    EXPECT_EQ(l.fieldByName(QStringLiteral("LINECODE")).asString(), QStringLiteral("WDG"));
    EXPECT_EQ(l.fieldByName(QStringLiteral("LINEUNIT")).asString(), QStringLiteral("EA"));
    EXPECT_EQ(l.fieldByName(QStringLiteral("LINEDESCRIPTION")).asString(), QStringLiteral("Widget"));
    EXPECT_EQ(l.fieldByName(QStringLiteral("ANALYSISCODE")).asString(), QStringLiteral("HARDWARE"));
    EXPECT_EQ(l.fieldByName(QStringLiteral("LINENOTES")).asString(), QStringLiteral("Handle with care"));
    EXPECT_EQ(l.fieldByName(QStringLiteral("TAXCODE")).asString(), QStringLiteral("GST"));
    EXPECT_TRUE(child(f, "edtInvoiceQty")->isEnabled());

    // 2 at 11.50 with its tax: 10.00 net and 1.50 tax each.
    typeInto(child(f, "edtInvoiceQty"), QStringLiteral("2"));
    typeInto(child(f, "edtUnitInclPrice"), QStringLiteral("11.50"));
    EXPECT_EQ(documents::decimalValue(l.fieldByName(QStringLiteral("INVOICEUNITPRICE")).value()), db::Decimal(10));
    EXPECT_TRUE(l.fieldByName(QStringLiteral("PRICEOVERRIDE")).asBool());
    save(f);
    EXPECT_FALSE(l.isEditing()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(line(money("INVOICEUNITPRICE") + "||'|'||" + money("INVOICEUNITTAX") + "||'|'||" + money("EXTENDEDNETTPRICE")
                       + "||'|'||" + money("EXTENDEDTAX") + "||'|'||" + money("EXTENDEDTOTALPRICE")
                       + "||'|'||PRICEOVERRIDE",
                   10),
              QStringLiteral("10.00|1.50|20.00|3.00|23.00|1"));
    EXPECT_EQ(variantsOf(10), QStringLiteral("2.00@MAIN/A1"));

    // The next line: 20; 3 at a typed 10.005, its tax unrounded.
    add(f);
    ASSERT_EQ(l.state(), db::DataSetState::Insert);
    EXPECT_EQ(l.fieldByName(QStringLiteral("LINENUMBER")).asInt(), 20);
    typeInto(child(f, "edtCode"), QStringLiteral("WDG"));
    typeInto(child(f, "edtInvoiceQty"), QStringLiteral("3"));
    typeInto(child(f, "edtUnitPrice"), QStringLiteral("10.005"));
    save(f);
    EXPECT_EQ(line(money("EXTENDEDNETTPRICE") + "||'|'||cast(INVOICEUNITTAX as numeric(18,5))||'|'||"
                       + money("EXTENDEDTAX") + "||'|'||" + money("EXTENDEDTOTALPRICE"),
                   20),
              QStringLiteral("30.02|1.50075|4.50|34.52"));

    // After line 45 the next is 55; a line without a code is not stored.
    exec(QStringLiteral("update SALESINVOICELINES set LINENUMBER = 45 where INVOICENUMBER='D1' and LINENUMBER=20"));
    refreshReads();
    f->readLines();
    add(f);
    EXPECT_EQ(l.fieldByName(QStringLiteral("LINENUMBER")).asInt(), 55);
    ui::clearShownMessages();
    save(f);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please select a code"));
    EXPECT_TRUE(l.isEditing());
    // As a descriptor the same code is refused with the descriptor's words.
    auto *types = child<QComboBox>(f, "cbxLineType");
    ASSERT_TRUE(types);
    types->setFocus();
    QTest::keyClick(types, Qt::Key_Down);
    settle(3);
    ASSERT_EQ(l.fieldByName(QStringLiteral("CODETYPE")).asString(), QStringLiteral("Descriptor Code"));
    typeInto(child(f, "edtCode"), QStringLiteral("NOPE"));
    EXPECT_EQ(lastMessageText(), QStringLiteral("Sorry - This Descriptor does not exist"));
    l.cancel();
    f->close();
}

// The stock test runs on what the quantity rose by, inside the save; the
// stock row follows the quantity, and goes with a quantity of 0.
TEST_F(InvoiceLinesPageTest, ARaisedQuantityIsCheckedAndTheStockRowFollowsIt)
{
    TfrmBatchInvoicing *f = linesOfD1();
    ASSERT_TRUE(f);
    db::SqlDataSet &l = *f->qryDetailLines_;
    typeInto(child(f, "edtCode"), QStringLiteral("WDG"));
    typeInto(child(f, "edtInvoiceQty"), QStringLiteral("8"));
    ui::clearShownMessages();
    save(f);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Sorry - there is insufficient stock available"));
    EXPECT_TRUE(l.isEditing());
    EXPECT_EQ(line(QStringLiteral("count(*)"), 10), QStringLiteral("0"));

    struct Step {
        const char *qty;
        const char *variants;
    };
    // 3 of 5; raised to 6 only 3 are tested; lowered to 1 nothing is.
    for (const Step &s : {Step{"3", "3.00@MAIN/A1"}, Step{"6", "6.00@MAIN/A1"}, Step{"1", "1.00@MAIN/A1"},
                          Step{"0", ""}}) {
        SCOPED_TRACE(s.qty);
        ui::clearShownMessages();
        typeInto(child(f, "edtInvoiceQty"), QLatin1String(s.qty));
        save(f);
        EXPECT_FALSE(l.isEditing()) << messageTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(line(QStringLiteral("cast(INVOICEQTY as numeric(18,2))"), 10), QString::fromLatin1(s.qty) + ".00");
        EXPECT_EQ(variantsOf(10), QLatin1String(s.variants));
    }
    f->close();
}

// A stock row the database refuses leaves the line at its stored quantity
// with its stored row, and the error shows.
TEST_F(InvoiceLinesPageTest, AStockRowThatCannotBeStoredKeepsTheLineAsItWas)
{
    // The shelf's row is full: a row of 4 is refused by the database.
    exec(QStringLiteral("create exception E_SHELF_FULL 'The shelf is full'"));
    exec(QStringLiteral("create trigger TEST_SHELF_FULL for SALESINVLINEVARIANTS before insert as begin "
                        "if (new.VARIANTQTY = 4) then exception E_SHELF_FULL; end"));
    refreshReads();
    TfrmBatchInvoicing *f = linesOfD1();
    ASSERT_TRUE(f);
    db::SqlDataSet &l = *f->qryDetailLines_;
    typeInto(child(f, "edtCode"), QStringLiteral("WDG"));
    typeInto(child(f, "edtInvoiceQty"), QStringLiteral("1"));
    save(f);
    ASSERT_EQ(variantsOf(10), QStringLiteral("1.00@MAIN/A1"));
    ui::clearShownMessages();
    typeInto(child(f, "edtInvoiceQty"), QStringLiteral("4"));
    save(f);
    EXPECT_TRUE(messageTexts().join(QLatin1Char('|')).contains(QStringLiteral("The shelf is full")))
        << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(line(QStringLiteral("cast(INVOICEQTY as numeric(18,2))"), 10), QStringLiteral("1.00"));
    EXPECT_EQ(variantsOf(10), QStringLiteral("1.00@MAIN/A1"));
    EXPECT_FALSE(l.isEditing());
    EXPECT_EQ(documents::decimalValue(l.fieldByName(QStringLiteral("INVOICEQTY")).value()), db::Decimal(1));
    f->close();
}

// A serial-tracked item takes its quantity from its stock rows, each of 1
// or -1 with its serial; changing the line type clears what the code
// brought.
TEST_F(InvoiceLinesPageTest, ATrackedItemsRowsAreCheckedAndATypeChangeClearsTheCode)
{
    TfrmBatchInvoicing *f = linesOfD1();
    ASSERT_TRUE(f);
    db::SqlDataSet &l = *f->qryDetailLines_;
    typeInto(child(f, "edtCode"), QStringLiteral("SER"));
    EXPECT_FALSE(child(f, "edtInvoiceQty")->isEnabled());
    save(f);
    ASSERT_FALSE(l.isEditing());

    db::SqlDataSet &v = *f->qryVariants_;
    struct Case {
        const char *qty;
        const char *serial;
        const char *message;
    };
    for (const Case &c : {Case{"2", "S1", "Serial Tracked Items can only have a qty of 1 or -1"},
                          Case{"1", "", "Please enter the Serial Number"}, Case{"0", "S1", "Please enter a Quantity"}}) {
        SCOPED_TRACE(c.qty);
        ui::clearShownMessages();
        v.append();
        EXPECT_EQ(v.fieldByName(QStringLiteral("VARIANTWAREHOUSE")).asString(), QStringLiteral("MAIN"));
        v.fieldByName(QStringLiteral("VARIANTQTY")).setValue(QVariant::fromValue(documents::decimalValue(QLatin1String(c.qty))));
        if (*c.serial)
            v.fieldByName(QStringLiteral("SERIALNO")).setValue(QLatin1String(c.serial));
        EXPECT_THROW(v.post(), db::Abort);
        EXPECT_EQ(lastMessageText(), QLatin1String(c.message));
        v.cancel();
    }

    // Another line: the type change clears code, unit, description and tax.
    add(f);
    typeInto(child(f, "edtCode"), QStringLiteral("WDG"));
    ASSERT_EQ(l.fieldByName(QStringLiteral("LINEUNIT")).asString(), QStringLiteral("EA"));
    auto *types = child<QComboBox>(f, "cbxLineType");
    types->setFocus();
    QTest::keyClick(types, Qt::Key_Down);
    settle(3);
    for (const char *field : {"LINECODE", "LINEUNIT", "LINEDESCRIPTION", "TAXCODE"})
        EXPECT_TRUE(l.fieldByName(QLatin1String(field)).isNull()) << field;
    typeInto(child(f, "edtCode"), QStringLiteral("svc"));
    EXPECT_EQ(l.fieldByName(QStringLiteral("LINEUNIT")).asString(), QStringLiteral("HR"));
    l.cancel();
    f->close();
}

// A catalogue line whose linked item the user takes becomes that item's
// line, checked and priced as the item. The question shows the item's
// stock as the user counts it (7.5 on hand, 3 available in boxes).
TEST_F(InvoiceLinesPageTest, ACatalogueLineTakesItsLinkedItemWhenAsked)
{
    rows({QStringLiteral("insert into CATALOGUEMASTER (CATALOGUENAME, CATALOGUENO, CATALOGUESTATUS) values "
                         "('Marine', 7, 'Active')"),
          QStringLiteral("insert into CATALOGUELINES (CATALOGUENO, CATALOGUECODE, CODEDESCRIPTION, CODEUNIT, "
                         "STDSELLPRICE, LINKEDITEMCODE) values (7, 'CAT-WDG', 'Widget from the catalogue', 'EA', "
                         "12, 'wdg')"),
          QStringLiteral("update ITEMMASTER set ITEMUNIT = 'BOX', ONHANDQTY = 7.5, AVAILABLEQTY = 3 "
                         "where ITEMCODE = 'WDG'")});
    TfrmBatchInvoicing *f = linesOfD1();
    ASSERT_TRUE(f);
    db::SqlDataSet &l = *f->qryDetailLines_;
    auto *types = child<QComboBox>(f, "cbxLineType");
    types->setFocus();
    QTest::keyClick(types, Qt::Key_Down);
    QTest::keyClick(types, Qt::Key_Down);
    settle(3);
    ASSERT_EQ(l.fieldByName(QStringLiteral("CODETYPE")).asString(), QStringLiteral("Catalogue Code"));
    QString question;
    ui::setMessageAnswerer([&question](const ui::MessageRequest &r) {
        if (r.text.startsWith(QStringLiteral("The Item Code Linked")))
            question = r.text;
        return ui::mrYes;
    });
    pickRowHolding(QStringLiteral("CAT-WDG"));
    f->Lines->edtCodePropertiesButtonClick(0);
    settle();
    ui::setMessageAnswerer({});
    EXPECT_EQ(pickedListTitle, QStringLiteral("Select a Catalogue Item"));
    EXPECT_EQ(question, QStringLiteral("The Item Code Linked to this Catalogue Code has Stock of ( 7.5 / Avail 3 BOX ), "
                                       "do you wish to use it instead?"));
    EXPECT_EQ(l.fieldByName(QStringLiteral("CODETYPE")).asString(), QStringLiteral("Item Code"));
    EXPECT_EQ(l.fieldByName(QStringLiteral("LINECODE")).asString(), QStringLiteral("WDG"));
    EXPECT_EQ(l.fieldByName(QStringLiteral("LINEDESCRIPTION")).asString(), QStringLiteral("Widget"));
    EXPECT_EQ(l.fieldByName(QStringLiteral("TAXCODE")).asString(), QStringLiteral("GST"));
    l.cancel();
    f->close();
}

// "Price Override" is enabled only while ticked: a fresh line, the one the
// page appends and one added after it, shows it unticked and disabled; a
// price typed ticks and enables it; cleared, it is disabled again.
TEST_F(InvoiceLinesPageTest, PriceOverrideIsEnabledOnlyWhileTicked)
{
    TfrmBatchInvoicing *f = linesOfD1();
    ASSERT_TRUE(f);
    db::SqlDataSet &l = *f->qryDetailLines_;
    auto *box = child<QCheckBox>(f, "chbxOverride");
    if (!box)
        box = child(f, "chbxOverride")->findChild<QCheckBox *>();
    ASSERT_TRUE(box);
    const auto state = [box] {
        return QStringLiteral("%1 %2").arg(box->isChecked() ? "ticked" : "unticked",
                                           box->isEnabled() ? "enabled" : "disabled");
    };
    for (const bool added : {false, true}) {
        SCOPED_TRACE(added ? "a line added" : "the first line");
        if (added)
            add(f);
        ASSERT_EQ(l.state(), db::DataSetState::Insert);
        EXPECT_EQ(state(), QStringLiteral("unticked disabled"));
        typeInto(child(f, "edtCode"), QStringLiteral("WDG"));
        EXPECT_EQ(state(), QStringLiteral("unticked disabled"));
        typeInto(child(f, "edtInvoiceQty"), QStringLiteral("1"));
        typeInto(child(f, "edtUnitPrice"), QStringLiteral("9.50"));
        EXPECT_EQ(state(), QStringLiteral("ticked enabled"));
        EXPECT_TRUE(l.fieldByName(QStringLiteral("PRICEOVERRIDE")).asBool());
        if (!added) {
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Space);
            settle(3);
            EXPECT_EQ(state(), QStringLiteral("unticked disabled"));
            EXPECT_FALSE(l.fieldByName(QStringLiteral("PRICEOVERRIDE")).asBool());
        }
        save(f);
        ASSERT_FALSE(l.isEditing()) << messageTexts().join(QLatin1Char('|')).toStdString();
    }
    f->close();
}

// "Set Speed Entry Order" is offered under "Related" (and on its toolbar)
// only on "Lines" while speed entry is on.
TEST_F(InvoiceLinesPageTest, SetSpeedEntryOrderIsOfferedOnlyOnTheLinesWithSpeedEntryOn)
{
    const auto offered = [](TfrmBatchInvoicing *f) {
        QAction *entry = f->findChild<QAction *>(QStringLiteral("mnuSetSpeedEntryOrder"));
        bool inMenu = false;
        // What the Related button drops down.
        if (QMenu *links = f->btnRelated ? f->btnRelated->menu() : nullptr)
            for (QAction *a : links->actions())
                inMenu = inMenu || (a == entry && a->isVisible());
        bool onBar = false;
        if (auto *bar = f->findChild<QToolBar *>(QStringLiteral("RelatedBar")))
            for (QAction *a : bar->actions())
                onBar = onBar || (a->text() == QLatin1String("Set Speed Entry Order") && a->isVisible());
        return QStringLiteral("%1/%2").arg(inMenu ? "menu" : "-", onBar ? "bar" : "-");
    };
    for (const bool speedEntry : {true, false}) {
        SCOPED_TRACE(speedEntry ? "speed entry on" : "speed entry off");
        exec(QStringLiteral("update SALESRULES set SPEEDENTRY = :S"), {{QStringLiteral("S"), speedEntry ? 1 : 0}});
        refreshReads();
        invoicing::ShowBatchInvoicing(1, QString());
        TfrmBatchInvoicing *f = invoicing::BatchInvoicingScreen();
        ASSERT_TRUE(f);
        activate(f);
        settle();
        const bool bar = f->findChild<QToolBar *>(QStringLiteral("RelatedBar")) != nullptr;
        const QString on = speedEntry ? (bar ? QStringLiteral("menu/bar") : QStringLiteral("menu/-")) : QStringLiteral("-/-");
        ASSERT_EQ(f->pcMaster->currentWidget(), f->tsList);
        EXPECT_EQ(offered(f), QStringLiteral("-/-")) << "List";
        invoicing::ShowBatchInvoicing(1, QStringLiteral("D1"));
        QTest::qWait(150);
        settle();
        ASSERT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
        EXPECT_EQ(offered(f), QStringLiteral("-/-")) << "Detail";
        f->pcMaster->setCurrentWidget(f->tsLines);
        QTest::qWait(450);
        settle();
        EXPECT_EQ(offered(f), on) << "Lines";
        if (f->qryDetailLines_->isEditing())
            f->qryDetailLines_->cancel();
        f->pcMaster->setCurrentWidget(f->tsList);
        settle();
        EXPECT_EQ(offered(f), QStringLiteral("-/-")) << "List again";
        f->close();
        settle();
    }
}

// "Set Speed Entry Order" stores the ticked controls in the company's
// rules.
TEST_F(InvoiceLinesPageTest, TheSpeedEntryOrderIsStoredInTheRules)
{
    TfrmBatchInvoicing *f = linesOfD1();
    ASSERT_TRUE(f);
    f->qryDetailLines_->cancel();
    QString caption;
    whenModal([&caption](QWidget *modal) {
        caption = modal->windowTitle();
        if (auto *sort = qobject_cast<documents::TfrmDragSort *>(modal)) {
            // The first two controls only.
            for (int i = 0; i < sort->lstOrder->count(); ++i)
                sort->lstOrder->item(i)->setCheckState(i < 2 ? Qt::Checked : Qt::Unchecked);
            sort->btnOK->click();
        }
    });
    f->Lines->acSetSpeedEntryOrderExecute();
    settle();
    EXPECT_EQ(caption, QStringLiteral("Set Speed Entry Order"));
    const QString stored = db::variantText(committed(QStringLiteral("select SPEEDENTRYORDERDI from SALESRULES")));
    EXPECT_EQ(stored.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 2) << stored.toStdString();
    EXPECT_EQ(f->speedEntryOrder(), stored);
    f->close();
}

} // namespace invoicelinespagetest

namespace invoicelinespagetest {

// With speed entry on, Enter walks the order's boxes of a new line, and
// past the last one the line is stored and the next one begun.
TEST_F(InvoiceLinesPageTest, EnterWalksTheSpeedEntryOrderAndAddsTheNextLine)
{
    exec(QStringLiteral("update SALESRULES set SPEEDENTRY = 1, SPEEDENTRYORDERDI = :O"),
         {{QStringLiteral("O"), QStringLiteral("Code=edtCode\r\nInvoice Qty=edtInvoiceQty")}});
    refreshReads();
    TfrmBatchInvoicing *f = linesOfD1();
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->speedEntry());
    db::SqlDataSet &l = *f->qryDetailLines_;
    ASSERT_EQ(l.state(), db::DataSetState::Insert);
    auto *code = child<QLineEdit>(f, "edtCode");
    ASSERT_TRUE(code);
    code->setFocus();
    QTest::keyClicks(code, QStringLiteral("WDG"));
    QTest::keyClick(code, Qt::Key_Return);
    settle();
    QWidget *qty = child(f, "edtInvoiceQty");
    ASSERT_TRUE(qty);
    EXPECT_TRUE(qty->hasFocus() || qty->isAncestorOf(QApplication::focusWidget()));
    auto *qtyEdit = qobject_cast<QLineEdit *>(qty) ? qobject_cast<QLineEdit *>(qty) : qty->findChild<QLineEdit *>();
    ASSERT_TRUE(qtyEdit);
    qtyEdit->selectAll();
    QTest::keyClicks(qtyEdit, QStringLiteral("2"));
    QTest::keyClick(qtyEdit, Qt::Key_Return);
    settle();
    EXPECT_EQ(line(QStringLiteral("LINECODE || '|' || cast(INVOICEQTY as numeric(18,2))"), 10), QStringLiteral("WDG|2.00"));
    EXPECT_EQ(l.state(), db::DataSetState::Insert);
    EXPECT_EQ(l.fieldByName(QStringLiteral("LINENUMBER")).asInt(), 20);
    l.cancel();
    f->close();
}

} // namespace invoicelinespagetest

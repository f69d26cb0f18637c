// Around the purchase line being edited: its properties, what has arrived
// against it, its quantity from dimensions; and on its allocation grid the
// order an allocation names and serial numbers read from a file.
#include "purchaseorderstest.h"

#include "core/editrepository.h"
#include "core/maindm.h"
#include "documents/frmlineqtydimensions.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"
#include "purchasing/allocations.h"
#include "purchasing/polinespage.h"
#include "purchasing/polinetabs.h"

#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <tuple>

namespace {

using purchasing::TfrmPurchaseOrders;

// Each case opens its own screen through the helpers here and checks two sides: what the form's
// data sets hold and what the tables hold afterwards. A row belonging to a purchase line points at
// it through HEADERSYSUNIQUEID, which is why lineId turns up in most of the stored checks.
class PurchaseLineTabsTest : public purchasingtest::PurchaseOrdersTest {
protected:
    // PO1002 with its one line of bolts, on the Lines page, on that tab.
    TfrmPurchaseOrders *onTab(const char *tab)
    {
        // The order has to exist before the screen is opened on it by number.
        order1002();
        TfrmPurchaseOrders *f = open(QStringLiteral("PO1002"));
        // The ASSERT macros of Google Test need a function that returns void, so a failed step
        // here comes back as null and the calling case asserts on the pointer before using it.
        if (!f)
            return nullptr;
        showLines(f);
        // The page is looked up by its object name, so the text a case passes must match the
        // widget's name exactly; a renamed tab shows up as a null form in the case.
        QWidget *page = f->lineEntryPages()->findChild<QWidget *>(QLatin1String(tab));
        if (!page)
            return nullptr;
        f->lineEntryPages()->setCurrentWidget(page);
        settle();
        return f;
    }

    // The key is read from the stored row at each call, so the line must still exist when this is
    // called. Text that is not a number would convert to 0.
    qint64 lineId(int number = 10) const
    {
        return line(number, "SYSUNIQUEID").toLongLong();
    }

    // This changes the row being edited and stores nothing by itself. Callers first put the data
    // set into insert or edit, through an Add action or edit(), and then save, post or leave the
    // tab.
    static void setField(db::DataSet &row, const char *field, const QVariant &value)
    {
        row.fieldByName(QLatin1String(field)).setValue(value);
    }
};

// A property row takes its line's codes, is refused without a value, and
// is stored when it is saved or its tab is left; Add on that tab adds a
// property, never a line.
TEST_F(PurchaseLineTabsTest, ALinesPropertiesAreStoredWithItsCodes)
{
    exec(QStringLiteral("insert into STANDARDPROPERTIES (PROPERTYNAME, PROPERTYTYPE) values ('Finish', 'Text')"));
    exec(QStringLiteral("insert into STANDARDPROPERTIES (PROPERTYNAME, PROPERTYTYPE) values ('Grade', 'Text')"));
    TfrmPurchaseOrders *f = onTab("tsLineProperties");
    ASSERT_TRUE(f);
    QWidget *tab = f->LineTabs->tsLineProperties;
    EXPECT_EQ(f->lineEntryPages()->tabText(f->lineEntryPages()->indexOf(tab)), QStringLiteral("Line Properties"));
    EXPECT_EQ(tab->findChild<QGroupBox *>(QStringLiteral("grpLineProperties"))->title(), QStringLiteral("Line No: 10"));
    db::SqlDataSet *rows = f->qryLineProperties_;
    // The same acAdd serves several tabs, so the current page decides which data set receives the
    // new row. The count of detail lines checked below must still be 1.
    f->acAdd->trigger();
    settle();
    ASSERT_EQ(rows->state(), db::DataSetState::Insert);
    EXPECT_EQ(f->qryDetailLines_->recordCount(), 1) << "Add started a line";
    // These fields are read straight after Add, before the case has typed anything, so the codes
    // have to be filled in when the row starts and not when it is stored.
    EXPECT_EQ(rows->fieldByName(QStringLiteral("ORDERNUMBER")).asString(), QStringLiteral("PO1002"));
    EXPECT_EQ(rows->fieldByName(QStringLiteral("CODETYPE")).asString(), QStringLiteral("Item Code"));
    EXPECT_EQ(rows->fieldByName(QStringLiteral("LINECODE")).asString(), QStringLiteral("BOLT"));
    EXPECT_EQ(rows->fieldByName(QStringLiteral("HEADERSYSUNIQUEID")).value().toLongLong(), lineId());

    setField(*rows, "PROPERTYNAME", QStringLiteral("Finish"));
    // The row has a name but no value at this point, so the save must ask for one and leave the
    // row in edit. The next lines complete that same row without a second Add.
    f->acSave->trigger();
    settle();
    EXPECT_TRUE(asked.contains(QStringLiteral("Please enter a Value")));
    EXPECT_TRUE(rows->isEditing());
    setField(*rows, "PROPERTYVALUE", QStringLiteral("Zinc"));
    f->acSave->trigger();
    settle();
    EXPECT_FALSE(rows->isEditing());

    // The next one is stored by leaving the tab.
    f->acAdd->trigger();
    settle();
    setField(*rows, "PROPERTYNAME", QStringLiteral("Grade"));
    setField(*rows, "PROPERTYVALUE", QStringLiteral("8.8"));
    // No Save is triggered for Grade, so its presence in the table below can come only from the
    // change of page.
    f->lineEntryPages()->setCurrentIndex(0);
    settle();
    // The rows are sorted in a derived table because list() joins values in the order it receives
    // them. Each entry reads name=value/line code/order number, which checks the copied codes
    // along with the typed value.
    EXPECT_EQ(stored(QStringLiteral("list(PROPERTYNAME || '=' || PROPERTYVALUE || '/' || LINECODE || '/' || "
                                    "ORDERNUMBER, ';')"),
                     QStringLiteral("(select * from PURCHASELINEPROPERTIES order by PROPERTYNAME)"),
                     QStringLiteral("HEADERSYSUNIQUEID = %1").arg(lineId())),
              QStringLiteral("Finish=Zinc/BOLT/PO1002;Grade=8.8/BOLT/PO1002"));
}

// Only posted receipts of the line are listed, with their numbers, dates and
// quantities; the tab has no record buttons.
TEST_F(PurchaseLineTabsTest, LineReceiptsListWhatArrivedOnPostedReceipts)
{
    exec(QStringLiteral("insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) values ('MAIN', 'Head Office')"));
    exec(QStringLiteral("insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('MAIN', 'A1')"));
    // The item's receipt defaults name the warehouse and location inserted just above, so those
    // two rows come first.
    exec(QStringLiteral("update ITEMMASTER set DEFAULTRECEIPTWHOUSE = 'MAIN', DEFAULTRECEIPTLOCATION = 'A1' "
                        "where ITEMCODE = 'BOLT'"));
    exec(QStringLiteral("insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('BOLT', 'EA', 1)"));
    // Two lines, numbered 10 and 20, are needed to show that the tab follows the current line.
    order1002(2);
    // Receipt 1 of 3 bolts on line 10 is posted; receipt 2 (1 more) is not.
    const auto receipt = [this](int lineNumber, int qty, bool post) {
        // Inserting the header is enough to get receipt lines: the case inserts none itself, yet
        // it goes on to trim and update the ones the database made from the order.
        exec(QStringLiteral("insert into PURCHASERECEIPTS (ORDERNUMBER, RECEIPTSTYLE, SUPPLIER, RECEIPTDATE) "
                            "values ('PO1002', 'Receipts for Order', 'Harbour Fasteners', '2026-02-25')"));
        // The insert does not give a receipt number, so the highest one is taken as the new one.
        // That works as long as numbers rise and nothing else adds receipts in between.
        const int n = committed(QStringLiteral("select max(RECEIPTNUMBER) from PURCHASERECEIPTS")).toInt();
        // A receipt of that line alone.
        exec(QStringLiteral("delete from PURCHASERECEIPTLINES where RECEIPTNUMBER = %1 and LINENUMBER <> %2")
                 .arg(n)
                 .arg(lineNumber));
        // The quantity is set while the receipt is still unposted; the change of status to
        // 'Updated' comes last and is what makes it a posted receipt for this tab.
        exec(QStringLiteral("update PURCHASERECEIPTLINES set RECEIPTQTY = %1 where RECEIPTNUMBER = %2 and "
                            "LINENUMBER = %3")
                 .arg(qty)
                 .arg(n)
                 .arg(lineNumber));
        if (post)
            exec(QStringLiteral("update PURCHASERECEIPTS set RECEIPTSTATUS = 'Updated' where RECEIPTNUMBER = %1").arg(n));
        return n;
    };
    const int posted = receipt(10, 3, true);
    receipt(10, 1, false);
    receipt(20, 2, true);
    refreshReads();
    TfrmPurchaseOrders *f = open(QStringLiteral("PO1002"));
    ASSERT_TRUE(f);
    f->pcMaster->setCurrentWidget(f->tsLines);
    settle();
    f->qryDetailLines_->first();
    f->lineEntryPages()->setCurrentWidget(f->LineTabs->tsLineReceipts);
    settle();
    db::SqlDataSet *rows = f->qryLineReceipts_;
    ASSERT_TRUE(rows->isActive());
    ASSERT_EQ(rows->recordCount(), 1);
    EXPECT_EQ(rows->fieldByName(QStringLiteral("RECEIPTNUMBER")).value().toInt(), posted);
    EXPECT_EQ(rows->fieldByName(QStringLiteral("RECEIPTDATE")).value().toDate(), QDate(2026, 2, 25));
    EXPECT_EQ(db::variantDouble(rows->fieldByName(QStringLiteral("RECEIPTQTY")).value()), 3.0);
    for (ui::TAction *a : {f->acAdd, f->acSave, f->acCancel, f->acDelete})
        EXPECT_FALSE(a->isVisible()) << a->name().toStdString();
    // The second line's receipt follows the line.
    f->qryDetailLines_->last();
    settle();
    ASSERT_EQ(rows->recordCount(), 1);
    EXPECT_EQ(db::variantDouble(rows->fieldByName(QStringLiteral("RECEIPTQTY")).value()), 2.0);
    // Button visibility is worked out per tab: the receipts tab shows none of the four, the
    // supplier code tab shows Save without Add, and the first page brings Add back.
    f->lineEntryPages()->setCurrentWidget(f->PurchaseLines->tsSupplierCode);
    settle();
    EXPECT_TRUE(f->acSave->isVisible());
    EXPECT_FALSE(f->acAdd->isVisible());
    f->lineEntryPages()->setCurrentIndex(0);
    settle();
    EXPECT_TRUE(f->acAdd->isVisible());
}

// The order history of a line: the other orders of its code, newest first,
// never the order being edited; read when shown, closed on another tab.
TEST_F(PurchaseLineTabsTest, OrderHistoryListsOtherOrdersOfTheCodeNewestFirst)
{
    // The older order is inserted first, so a list in order of insertion would fail: the expected
    // result is PO950 of January 2026 and then PO900 of November 2025.
    for (const auto &[order, date, price] : {std::tuple{"PO900", "2025-11-02", "9.125"},
                                             std::tuple{"PO950", "2026-01-15", "10.5"}}) {
        exec(QStringLiteral("insert into PURCHASEHEADER (ORDERNUMBER, ORDERTYPE, ORDERSTATUS, SUPPLIER, ORDERDATE) "
                            "values ('%1', 'STD', 'Closed', 'Harbour Fasteners', '%2')")
                 .arg(QLatin1String(order), QLatin1String(date)));
        exec(QStringLiteral("insert into PURCHASELINES (ORDERNUMBER, LINENUMBER, LINESTATUS, CODETYPE, LINECODE, "
                            "LINEUNIT, ORDERQTY, ORDERUNITPRICE) values ('%1', 10, 'Open', 'Item Code', 'BOLT', 'EA', "
                            "6, %2)")
                 .arg(QLatin1String(order), QLatin1String(price)));
    }
    // onTab creates PO1002, which also buys BOLT. Its absence from the list below is what shows
    // that the order being edited is excluded.
    TfrmPurchaseOrders *f = onTab("tsOrderHistory");
    ASSERT_TRUE(f);
    db::SqlDataSet *history = f->qryHistory_;
    ASSERT_TRUE(history->isActive());
    QStringList listed;
    for (history->first(); !history->eof(); history->next())
        listed << history->fieldByName(QStringLiteral("ORDERNUMBER")).asString() + QLatin1Char(' ')
                      + history->fieldByName(QStringLiteral("ORDERSTATUS")).asString() + QLatin1Char(' ')
                      + db::variantText(history->fieldByName(QStringLiteral("ORDERUNITPRICE")).value());
    // The price column has six decimals, so 10.5 is listed as 10.500000. Both orders are Closed,
    // so a closed order still counts as history.
    EXPECT_EQ(listed, (QStringList{QStringLiteral("PO950 Closed 10.500000"), QStringLiteral("PO900 Closed 9.125000")}));
    EXPECT_FALSE(f->acAdd->isVisible());
    EXPECT_TRUE(f->findChild<QGroupBox *>(QStringLiteral("grpOrderHistory"))->title().startsWith(QStringLiteral("Line No: 10")));
    f->lineEntryPages()->setCurrentIndex(0);
    settle();
    EXPECT_FALSE(history->isActive());
    EXPECT_TRUE(f->acAdd->isVisible());
}

// Planks are bought by the metre: 2 pieces of 3.5 and 1 of 2 make 9, which
// becomes the line's quantity when taken; the rows stay the line's.
TEST_F(PurchaseLineTabsTest, AQuantityFromDimensionsBecomesTheLinesQuantity)
{
    // QTYDIMLENGTH is the one dimension switched on for this item, so the dialog is expected to
    // show the length column and hide the width. With a conversion factor of 1, a row's quantity
    // is simply pieces times length.
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, TAXGROUP, QTYDIMLENGTH, "
                        "QTYDIMCONVFACTOR) values ('PLANK', 'Plank', 'M', 'GOODS', 1, 1)"));
    TfrmPurchaseOrders *f = onTab("tsPurchaseLine");
    ASSERT_TRUE(f);
    f->qryDetailLines_->edit();
    // The line starts as bolts, and the dimensions button is checked after the new code has been
    // saved. The line's quantity of 4 survives the change of code and is what the dialog shows as
    // the current quantity.
    setField(*f->qryDetailLines_, "LINECODE", QStringLiteral("PLANK"));
    f->acSave->trigger();
    settle();
    ASSERT_TRUE(f->PurchaseLines->btnQtyDimensions->isVisible());
    EXPECT_EQ(f->PurchaseLines->btnQtyDimensions->toolTip(), QStringLiteral("Qty Dimensions"));

    // This starts as true so that the check after the dialog can pass only if the nested call
    // really ran and returned false.
    bool again = true;
    // The handler is registered before the click because a modal dialog holds up the click until
    // it closes. Capturing the flag by reference is sound here, as the handler runs before this
    // scope ends.
    whenModal([&again](QWidget *modal) {
        auto *d = qobject_cast<documents::TfrmLineQtyDimensions *>(modal);
        ASSERT_TRUE(d) << "no dimensions dialog";
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Line Qty Dimensions"));
        EXPECT_EQ(d->edtCurrentQty->text(), QStringLiteral("4"));
        EXPECT_TRUE(d->DBView->columnByFieldName(QStringLiteral("DIMLENGTH"))->isVisible());
        EXPECT_FALSE(d->DBView->columnByFieldName(QStringLiteral("DIMWIDTH"))->isVisible());
        EXPECT_FALSE(d->acDelete->isEnabled()) << "nothing to delete yet";
        // Only one at a time.
        double qty = 1;
        again = documents::EnterLineQtyDimensions(2, QStringLiteral("PLANK"), qty, 1);
        for (const auto &[pieces, length] : {std::pair{2, 3.5}, std::pair{1, 2.0}}) {
            d->acAdd->trigger();
            // A new row starts with one piece, which the later dialogs in this case rely on when
            // they set only a length.
            EXPECT_EQ(d->qryLineDims_->fieldByName(QStringLiteral("DIMQTY")).value().toInt(), 1);
            setField(*d->qryLineDims_, "DIMQTY", pieces);
            setField(*d->qryLineDims_, "DIMLENGTH", length);
            d->acSave->trigger();
        }
        // The expected text is built with the current locale and the 'g' format, which drops
        // trailing zeros, so 7 + 2 gives "9" and not "9.00".
        EXPECT_EQ(d->edtTotalQty->text(), QLocale().toString(9.0, 'g', 15));
        // Update accepts the total and ends the dialog, which lets the click below return.
        d->acUpdate->trigger();
    });
    f->PurchaseLines->btnQtyDimensions->click();
    settle();
    EXPECT_FALSE(again);
    // Save is not pressed after the dialog, so taking the total must itself have stored the
    // quantity. The cast removes the column's decimals and leaves plain "9".
    EXPECT_EQ(line(10, "cast(ORDERQTY as integer)"), QStringLiteral("9"));
    // Rows are listed in the order of their keys: 2 x 3.5 gives 7.00 and 1 x 2 gives 2.00.
    EXPECT_EQ(stored(QStringLiteral("list(cast(DIMCALCULATEDQTY as numeric(18,2)), ';')"),
                     QStringLiteral("(select * from PURCHASELINEDIMLIST order by SYSUNIQUEID)"),
                     QStringLiteral("HEADERSYSUNIQUEID = %1 and LINECODE = 'PLANK'").arg(lineId())),
              QStringLiteral("7.00;2.00"));

    // Closed without taking the total: the quantity stays as it is, and an
    // unsaved row is asked about (No drops it).
    ui::setMessageAnswerer([this](const ui::MessageRequest &r) {
        asked << r.text;
        return r.text == QLatin1String("Do you wish to save pending changes?") ? int(ui::mrNo)
                                                                              : ui::modalResultOf(r.defaultButton);
    });
    whenModal([](QWidget *modal) {
        auto *d = qobject_cast<documents::TfrmLineQtyDimensions *>(modal);
        ASSERT_TRUE(d);
        // Both rows saved in the first dialog must be read back when it opens again. The third
        // row, one piece of 5, stays unsaved; had it been taken, the total would have been 14 and
        // not 9.
        EXPECT_EQ(d->qryLineDims_->recordCount(), 2);
        d->acAdd->trigger();
        setField(*d->qryLineDims_, "DIMLENGTH", 5.0);
        d->btnClose->click();
    });
    f->PurchaseLines->btnQtyDimensions->click();
    settle();
    EXPECT_TRUE(asked.contains(QStringLiteral("Do you wish to save pending changes?")));
    EXPECT_EQ(line(10, "cast(ORDERQTY as integer)"), QStringLiteral("9"));
    EXPECT_EQ(stored(QStringLiteral("count(*)"), QStringLiteral("PURCHASELINEDIMLIST"),
                     QStringLiteral("HEADERSYSUNIQUEID = %1").arg(lineId())),
              QStringLiteral("2"));
    // The sales and job screens keep their lines' breakdowns in their own
    // tables.
    for (const auto &[kind, table] : {std::pair{0, "SALESLINEDIMLIST"}, std::pair{1, "JOBLINEDIMLIST"}}) {
        // Update is triggered with the new row still unsaved, so it has to store that row as well
        // as return the total.
        whenModal([](QWidget *modal) {
            auto *d = qobject_cast<documents::TfrmLineQtyDimensions *>(modal);
            ASSERT_TRUE(d);
            d->acAdd->trigger();
            setField(*d->qryLineDims_, "DIMLENGTH", 2.5);
            d->acUpdate->trigger();
        });
        // The quantity is passed in as 1 and comes back changed: one piece of 2.5 gives 2.5. No
        // sales or job line is inserted for the id 777, so the breakdown is filed under whatever
        // id the caller gives.
        double qty = 1;
        EXPECT_TRUE(documents::EnterLineQtyDimensions(kind, QStringLiteral("PLANK"), qty, 777)) << table;
        EXPECT_EQ(qty, 2.5) << table;
        EXPECT_EQ(stored(QStringLiteral("count(*)"), QLatin1String(table), QStringLiteral("HEADERSYSUNIQUEID = 777")),
                  QStringLiteral("1"));
    }
    // A deleted line takes its breakdown.
    exec(QStringLiteral("delete from PURCHASELINES where SYSUNIQUEID = %1").arg(lineId()));
    // The condition 1 = 1 counts the whole table, so a breakdown row left behind under any line
    // would be found.
    EXPECT_EQ(stored(QStringLiteral("count(*)"), QStringLiteral("PURCHASELINEDIMLIST"), QStringLiteral("1 = 1")),
              QStringLiteral("0"));
}

// "Go to Order" opens the order the allocation names, for the kinds that
// name one. (The receipt grids' kinds are the repository's list.)
TEST_F(PurchaseLineTabsTest, GoToOrderOpensTheAllocationsOrder)
{
    EXPECT_EQ(purchasing::POLineAllocationTypeItems(),
              (QStringList{QStringLiteral("Sales Order"), QStringLiteral("Job Order"), QStringLiteral("Assembly Order"),
                           QStringLiteral("Cost Centre"), QStringLiteral("Inventory")}));
    // The grid's combo box takes its choices from the repository, so its list must match
    // POLineAllocationTypeItems in content and order; the kind is later compared as text.
    const core::RepositoryComboEditor *kinds =
        core::dmModule()->Repository->findCombo(QStringLiteral("POLineAllocationTypeCombo"));
    ASSERT_TRUE(kinds);
    EXPECT_EQ(kinds->items, purchasing::POLineAllocationTypeItems());
    // Each stub hands back the list of argument lists it has recorded, one entry per call. The
    // size therefore counts calls, and value(0) of an entry is the first argument.
    QList<QVariantList> &sales = stubRoutine(QStringLiteral("ShowSalesOrder"));
    QList<QVariantList> &jobs = stubRoutine(QStringLiteral("ShowJobOrders"));
    QList<QVariantList> &assemblies = stubRoutine(QStringLiteral("ShowAssemblyOrder"));
    struct Case {
        const char *kind;
        const char *reference;
        QList<QVariantList> *calls;
    };
    // A null list means that no order screen may open. Cost Centre carries a reference and still
    // opens nothing, so the kind decides and not the presence of a reference.
    const Case cases[] = {{"Sales Order", "SO11", &sales},
                          {"Job Order", "JO7", &jobs},
                          {"Assembly Order", "AS2", &assemblies},
                          {"Cost Centre", "OPS", nullptr},
                          {"Inventory", "", nullptr}};
    for (const Case &c : cases) {
        for (auto *calls : {&sales, &jobs, &assemblies})
            calls->clear();
        purchasing::GotoAllocationOrder(QLatin1String(c.kind), QLatin1String(c.reference));
        // All three routines are checked for each kind, so opening the wrong screen in addition to
        // the right one fails too. With a null list no pointer matches and the expected count is 0
        // throughout.
        for (auto *calls : {&sales, &jobs, &assemblies})
            EXPECT_EQ(calls->size(), calls == c.calls ? 1 : 0) << c.kind;
        // EXPECT lets the case go on after a failure, so the list is tested for being empty before
        // its first entry is read.
        if (c.calls && !c.calls->isEmpty()) {
            EXPECT_EQ(c.calls->first().value(0).toString(), QLatin1String(c.reference)) << c.kind;
        }
    }
    // The screen's grid menu asks it of the current allocation.
    TfrmPurchaseOrders *f = onTab("tsLineAllocations");
    ASSERT_TRUE(f);
    auto *view = f->findChild<ui::TGridDBTableView *>(QStringLiteral("LineAllocationsView"));
    ASSERT_TRUE(view);
    EXPECT_EQ(f->findChild<QGroupBox *>(QStringLiteral("grpLineAllocations"))->title(), QStringLiteral("Line No: 10"));
    EXPECT_EQ(view->tag(), 8010);
    // The customer, the order and its line are inserted in the order in which they refer to one
    // another, before an allocation names SO11.
    exec(QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER) values ('Acme')"));
    exec(QStringLiteral("insert into SALESHEADER (ORDERNUMBER, CUSTOMER) values ('SO11', 'Acme')"));
    exec(QStringLiteral("insert into SALESLINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, ORDERQTY) values "
                        "('SO11', 10, 'Item Code', 'BOLT', 4)"));
    refreshReads();
    db::SqlDataSet *rows = f->qryLineAllocations_;
    rows->edit();
    setField(*rows, "ALLOCATIONTYPE", QStringLiteral("Sales Order"));
    setField(*rows, "ALLOCATIONREFERENCE", QStringLiteral("SO11"));
    rows->post();
    // Earlier records are dropped so that the single call counted next comes from GotoOrder.
    sales.clear();
    // The method is called by name through Qt's meta-object system, so it must stay a slot or be
    // marked invokable. Form and test share a thread, which makes the call direct and its result
    // available at once.
    QMetaObject::invokeMethod(f, "GotoOrder");
    ASSERT_EQ(sales.size(), 1);
    EXPECT_EQ(sales.first().value(0).toString(), QStringLiteral("SO11"));
    // The order grid has no serial numbers from a file.
    EXPECT_FALSE(f->findChild<QPushButton *>(QStringLiteral("btnImportSerialNumbers"))->isVisibleTo(f));
}

// A serial file: sorted, refused whole for a duplicate, a wrong count or a
// serial past 30 characters; accepted, each row takes the next serial.
TEST_F(PurchaseLineTabsTest, SerialNumbersComeFromAFileInSortedOrder)
{
    QTemporaryDir dir;
    // The file is closed when the local QFile goes out of scope, so its content is complete by the
    // time the caller receives the path.
    const auto file = [&dir](const QString &name, const QByteArray &text) {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text);
        return path;
    };
    const QString thirty(30, QLatin1Char('S'));
    struct Case {
        const char *name;
        QByteArray text;
        QString refusal;
        QStringList serials;
    };
    // Each refused file breaks a single rule: twice.txt has the right count of 2, three.txt has no
    // duplicates, and long.txt has two records of which one is 31 characters. The accepted
    // crlf.csv shows that carriage returns are stripped and that the last line needs no line end.
    const Case cases[] = {
        {"two.txt", "B2\nA1\n", QString(), {QStringLiteral("A1"), QStringLiteral("B2")}},
        {"crlf.csv", "B2\r\nA1", QString(), {QStringLiteral("A1"), QStringLiteral("B2")}},
        {"twice.txt", "A1\nA1\n", purchasing::kSerialFileDuplicates, {}},
        {"three.txt", "A1\nB2\nC3\n",
         QStringLiteral("The serial number file contains 3 records and it should contain 2"), {}},
        {"thirty.txt", (thirty + QStringLiteral("\nA1\n")).toUtf8(), QString(), {QStringLiteral("A1"), thirty}},
        {"long.txt", (thirty + QStringLiteral("T\nA1\n")).toUtf8(), purchasing::kSerialTooLong, {}},
    };
    for (const Case &c : cases) {
        const purchasing::SerialNumberFile read = purchasing::ReadSerialNumberFile(file(QLatin1String(c.name), c.text), 2);
        // Read tells whether the file could be read at all and stays true for a refused one; the
        // reason is in Refusal, which is blank on success. The missing file below is the case
        // where Read is false.
        EXPECT_TRUE(read.Read) << c.name;
        EXPECT_EQ(read.Refusal, c.refusal) << c.name;
        EXPECT_EQ(read.Serials, c.serials) << c.name;
    }
    EXPECT_FALSE(purchasing::ReadSerialNumberFile(dir.filePath(QStringLiteral("none.txt")), 2).Read);

    // Two allocation rows of a line take A1 and B2, each stored.
    order1002();
    // The line already has one allocation. Reduced to 3 and joined by a second row of 1, it makes
    // two rows for a quantity of 4, and the expected number of serials is 2, so rows are counted
    // and not quantities.
    exec(QStringLiteral("update PURCHASEALLOCATIONS set ALLOCATIONQTY = 3 where HEADERSYSUNIQUEID = %1").arg(lineId()));
    exec(QStringLiteral("insert into PURCHASEALLOCATIONS (ORDERNUMBER, CODETYPE, LINECODE, ALLOCATIONTYPE, "
                        "ALLOCATIONQTY, RECEIPTQTYTODATE, HEADERSYSUNIQUEID) values ('PO1002', 'Item Code', 'BOLT', "
                        "'Inventory', 1, 0, %1)")
             .arg(lineId()));
    refreshReads();
    db::SqlDataSet rows(&core::companyDatabase());
    // The sort order matters, because serials are handed out in row order: the lowest key receives
    // the first sorted serial.
    rows.setSelectSql(QStringLiteral("select * from PURCHASEALLOCATIONS where HEADERSYSUNIQUEID = :H order by SYSUNIQUEID"));
    rows.setTransaction(core::companyReadTransaction());
    // Reads and writes go through separate transactions, and the update table and key field tell
    // the data set which stored row a posted change belongs to.
    rows.setUpdateTransaction(core::companyWriteTransaction());
    rows.setUpdateTable(QStringLiteral("PURCHASEALLOCATIONS"));
    rows.setKeyFields({QStringLiteral("SYSUNIQUEID")});
    rows.setParam(QStringLiteral("H"), lineId());
    rows.open();
    EXPECT_FALSE(purchasing::ImportSerialNumbers(rows, file(QStringLiteral("bad.txt"), "A1\n")));
    EXPECT_TRUE(asked.contains(QStringLiteral("The serial number file contains 1 records and it should contain 2")));
    // A refused file must leave no serial behind on any allocation, not even on the first row, for
    // which the file did have one.
    EXPECT_EQ(stored(QStringLiteral("count(*)"), QStringLiteral("PURCHASEALLOCATIONS"),
                     QStringLiteral("SERIALNO is not null")),
              QStringLiteral("0"));
    // The file has B2 first, yet the first row must end up with A1. The same open data set is used
    // again, so the refusal has to leave it usable.
    EXPECT_TRUE(purchasing::ImportSerialNumbers(rows, file(QStringLiteral("good.txt"), "B2\nA1\n")));
    EXPECT_EQ(stored(QStringLiteral("list(SERIALNO, ';')"),
                     QStringLiteral("(select * from PURCHASEALLOCATIONS order by SYSUNIQUEID)"),
                     QStringLiteral("HEADERSYSUNIQUEID = %1").arg(lineId())),
              QStringLiteral("A1;B2"));
}

} // namespace

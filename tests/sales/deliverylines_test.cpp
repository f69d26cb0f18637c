// The delivery's Lines page in standard entry: the picking defaults, the
// new picks' places, their checks and tracking cells, and "Auto Pick".
#include "salestest.h"

#include "common/datasetops.h"
#include "core/screenregistry.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "sales/deliveries.h"
#include "sales/deliverylines.h"
#include "sales/frmsalesdeliveries.h"

#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>

namespace {

using sales::TfrmSalesDeliveries;

// Fixture with one order, SO410, whose two lines differ in the one thing that matters here: item U
// is untracked and item S is serial-tracked. Tests drive the screen through its actions and
// widgets, then compare the page's datasets and the stored rows, since the two can differ while an
// edit is open.
class DeliveryLinesTest : public salestest::SalesTest {
protected:
    void SetUp() override
    {
        SalesTest::SetUp();
        // Items and location go in before the order lines that refer to them. The quantities, 3 of
        // U and 2 of S with nothing picked yet, are what the tests count down from, so changing
        // them changes the expected remaining and delivered quantities below.
        rows({QStringLiteral("insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('W1', 'L1')"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('U', 'Union', 'EA')"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, SERIALTRACKED) values "
                             "('S', 'Scanner', 'EA', 1)"),
              QStringLiteral("insert into SALESHEADER (ORDERNUMBER, CUSTOMER, ORDERSTATUS, ORDERSTYLE) values "
                             "('SO410', 'ACME', 'Open', 'Delivery')"),
              QStringLiteral("insert into SALESLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, "
                             "LINEUNIT, ORDERQTY, TOTALPICKEDQTY, LINESTATUS, REQUIREDDATE) values (4101, 'SO410', 10, "
                             "'Item Code', 'U', 'EA', 3, 0, 'Open', current_date)"),
              QStringLiteral("insert into SALESLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, "
                             "LINEUNIT, ORDERQTY, TOTALPICKEDQTY, LINESTATUS, REQUIREDDATE) values (4102, 'SO410', 20, "
                             "'Item Code', 'S', 'EA', 2, 0, 'Open', current_date)")});
    }

    // Runs the event loop for 15 rounds of 10 ms, so at least 150 ms, to let queued slots and
    // short timers finish. It waits a fixed time and checks no condition.
    static void settle()
    {
        for (int i = 0; i < 15; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    }

    // The delivery of SO410 on the Lines page of the open screen.
    TfrmSalesDeliveries *linesOfDelivery()
    {
        // EXPECT lets the function go on after a failure; orders.value(0) then yields an empty map
        // where an index into an empty list would be out of range. Callers still assert that the
        // returned screen isn't null.
        const QList<QVariantMap> orders = sales::OrderRowsForDelivery({.singleOrder = "SO410"});
        EXPECT_FALSE(orders.isEmpty());
        const sales::DeliveryMade made = sales::CreateDeliveryFromOrderRow(orders.value(0), {}, {}, true);
        return openDeliveryLines(made.deliveryNo);
    }

    // Counts stored rows, not rows of the grid, so a pick still being edited is not included.
    int picks() const { return count(QStringLiteral("SALESDELLINESPICKED"), QStringLiteral("ORDERNUMBER='SO410'")); }

    // Three serials of the scanner in stock, two of them in W2/L2.
    void stockScannerSerials()
    {
        // SetUp only creates W1/L1, so the second place is added before the stock that uses it.
        // Each serial gets a single row of quantity 1, which gives it exactly one place to be
        // picked from.
        rows({QStringLiteral("insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('W2', 'L2')")});
        for (const auto &[serial, warehouse, location] :
             {std::tuple{"SC-001", "W1", "L1"}, std::tuple{"SC-002", "W2", "L2"}, std::tuple{"SC-003", "W2", "L2"}})
            rows({QStringLiteral("insert into INVENTORYTRANSACTIONS (ADJUSTSOURCE, ADJUSTTYPE, ADJUSTREFERENCE, "
                                 "ITEMCODE, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, INVENTORYQTY, SERIALNO) values "
                                 "('ADJUSTMENT', 'Opening', 'Opening', 'S', '%1', '%2', 'EA', 1, '%3')")
                      .arg(QLatin1String(warehouse), QLatin1String(location), QLatin1String(serial))});
    }

    // A serial file of that text in the scratch folder.
    static QString serialFile(const char *name, const QByteArray &text)
    {
        // Opened without the Text flag, so line ends reach the disk exactly as given, "\r\n"
        // included. Truncate replaces an earlier file of the same name, and the file is flushed
        // and closed when f goes out of scope, before the caller reads the path.
        const QString path = testsupport::scratchDir() + QLatin1Char('/') + QLatin1String(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        return path;
    }
};

// The steps build on each other: the refused save leaves the pick open, the zero quantity then
// drops that same pick, and the last Add starts with no edit pending.
TEST_F(DeliveryLinesTest, ThePageAndItsPicks)
{
    TfrmSalesDeliveries *f = linesOfDelivery();
    ASSERT_NE(f, nullptr);
    auto *frame = f->linesPage()->findChild<QGroupBox *>(QStringLiteral("gbLines"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->title(), QStringLiteral("Order No: SO410 [Planned]"));
    // Line U must be the current one, because the column and default checks that follow depend on
    // its being untracked.
    ASSERT_EQ(f->qryDetailLines_->fieldByName(QStringLiteral("LINECODE")).asString(), QStringLiteral("U"));

    // An untracked item shows no tracking column and cannot take a serial.
    ui::TGridDBTableView *picksView = f->subView();
    EXPECT_FALSE(picksView->columnByFieldName(QStringLiteral("SERIALNO"))->isVisible());

    // A pick of an item needs a location.
    f->acAdd->trigger();
    settle();
    ASSERT_TRUE(f->qryPickedLines_->isEditing());
    EXPECT_EQ(f->qryPickedLines_->fieldByName(QStringLiteral("PICKEDDATE")).value().toDate(),
              f->linesPage_->dtePickDate->date());
    EXPECT_EQ(f->qryPickedLines_->fieldByName(QStringLiteral("LINECODE")).asString(), QStringLiteral("U"));
    // The column is hidden, so its style is asked for directly; cellStyle fills the struct passed
    // in for the given record.
    ui::TGridColumn::CellStyle serial;
    picksView->columnByFieldName(QStringLiteral("SERIALNO"))->cellStyle(f->qryPickedLines_->recNo(), serial);
    EXPECT_TRUE(serial.readOnly);
    // Typed through the cell editor, as a user would, and not set on the field. The 2 is within
    // the 3 ordered, so the missing location is what stops the save.
    typeIntoCell(picksView, f->qryPickedLines_->recNo(), columnOf(picksView, QStringLiteral("PICKEDQTY")),
                 QStringLiteral("2"));
    // Cleared first so that the message read afterwards can only come from this save.
    ui::clearShownMessages();
    f->acSave->trigger();
    settle();
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please enter a Location"));
    EXPECT_EQ(picks(), 0);

    // A pick left with quantity 0 is dropped.
    f->qryPickedLines_->fieldByName(QStringLiteral("PICKEDQTY")).setValue(0);
    // Leaving the grid ends the edit. With quantity 0 nothing is stored, so both the edit state
    // and the row count are checked.
    f->linesPage_->PickLinesGridExit();
    EXPECT_FALSE(f->qryPickedLines_->isEditing());
    EXPECT_EQ(picks(), 0);

    // Ticked without a default location, Add is refused.
    f->linesPage_->chbxOverrideLoc->click();
    // Only the warehouse is filled in; the location stays blank, and that is what Add complains
    // about.
    f->linesPage_->tblHeader_->fieldByName(QStringLiteral("Warehouse")).setValue(QStringLiteral("W1"));
    ui::clearShownMessages();
    f->acAdd->trigger();
    settle();
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please enter a Default Location"));
    EXPECT_FALSE(f->qryPickedLines_->isEditing());
    f->close();
}

TEST_F(DeliveryLinesTest, AutoPickPicksWhatUntrackedLinesStillNeed)
{
    TfrmSalesDeliveries *f = linesOfDelivery();
    ASSERT_NE(f, nullptr);
    sales::TDeliveryLinesPage *page = f->linesPage_;
    page->chbxOverrideLoc->click();
    // Calling click() on the button does not move the focus as a mouse press can, so the focus
    // requested here is not taken away by pressing Auto Pick.
    page->edtIssueWarehouse->setFocus();
    page->tblHeader_->fieldByName(QStringLiteral("Warehouse")).setValue(QStringLiteral("W1"));
    page->tblHeader_->fieldByName(QStringLiteral("Location")).setValue(QStringLiteral("L1"));
    page->btnPrefill->click();
    settle();
    // The count of 1 shows that S got no pick, and it also makes each max() simply the value of
    // that single row. All 3 of U are taken in one pick at the default place.
    EXPECT_EQ(row(QStringLiteral("select count(*), max(LINECODE), cast(max(PICKEDQTY) as integer), max(PICKWAREHOUSE), "
                                 "max(PICKLOCATION), max(PICKEDDATE) from SALESDELLINESPICKED where ORDERNUMBER='SO410'")),
              QStringLiteral("1|U|3|W1|L1|") + QDate::currentDate().toString(Qt::ISODate));
    EXPECT_EQ(row(QStringLiteral("select cast(REMAININGQTY as integer) from SALESDELLINES where LINECODE='U'")),
              QStringLiteral("0"));
    // U goes from 3 to 0, while S keeps its 2 because a serial-tracked line needs serials chosen
    // for it.
    EXPECT_EQ(row(QStringLiteral("select cast(REMAININGQTY as integer) from SALESDELLINES where LINECODE='S'")),
              QStringLiteral("2"));
    f->close();
}

TEST_F(DeliveryLinesTest, SerialNumbersReadFromAFileArePickedAtTheirPlaces)
{
    stockScannerSerials();
    TfrmSalesDeliveries *f = linesOfDelivery();
    ASSERT_NE(f, nullptr);
    sales::TDeliveryLinesPage *page = f->linesPage_;
    // Only a line of a serial-tracked item offers the import.
    EXPECT_FALSE(page->pnlImport->isVisibleTo(f));
    // The screen opens on line U; moving to S is what makes the import panel appear.
    // isVisibleTo(f) answers relative to the screen, whether or not the window itself is showing.
    f->qryDetailLines_->next();
    settle();
    ASSERT_EQ(f->qryDetailLines_->fieldByName(QStringLiteral("LINECODE")).asString(), QStringLiteral("S"));
    EXPECT_TRUE(page->pnlImport->isVisibleTo(f));
    EXPECT_EQ(page->btnImport->text(), QStringLiteral("Import Serial Numbers"));

    // Folds the picks into one string in SYSUNIQUEID order, each written like SC-001@W1/L1=1, so
    // order, place and quantity are compared together.
    const QString serialPicks = QStringLiteral(
        "select list(SERIALNO || '@' || PICKWAREHOUSE || '/' || PICKLOCATION || '=' || cast(PICKEDQTY as integer), ' ') "
        "from (select SERIALNO, PICKWAREHOUSE, PICKLOCATION, PICKEDQTY from SALESDELLINESPICKED "
        "where ORDERNUMBER='SO410' order by SYSUNIQUEID)");
    // Refused whole, nothing written: a duplicate in another case, a serial
    // too long, a serial not held for the item.
    const struct {
        // The cases also fix the order of the checks. The pc-x in the first file and the
        // 31-character serial in the second are not in stock either, yet the duplicate and the
        // length are reported. In the third, SC-002 is valid but must not be picked alone.
        const char *name;
        QByteArray text;
        QString message;
    } refused[] = {
        {"dup.txt", "SC-001\npc-x\nsc-001\n", QStringLiteral("The serial number file contains duplicate serial numbers")},
        {"long.txt", "SC-001\n" + QByteArray(31, 'A') + "\n",
         QStringLiteral("There are serial numbers that exceed the maximun of 30 characters")},
        {"missing.txt", "SC-002\nSC-404\n", QStringLiteral("Serial Number: SC-404 doesn't exist for Item Code: S")},
    };
    for (const auto &r : refused) {
        ui::clearShownMessages();
        EXPECT_FALSE(page->ImportSerialNumberFile(serialFile(r.name, r.text))) << r.name;
        // Only the start is compared, so the message may carry further detail after it.
        EXPECT_TRUE(lastMessageText().startsWith(r.message)) << r.name << ": " << lastMessageText().toStdString();
        EXPECT_EQ(picks(), 0) << r.name;
    }
    // An empty file adds nothing and says nothing.
    ui::clearShownMessages();
    // The result is false here just as for a refusal, so the absence of a message is what tells
    // the two apart.
    EXPECT_FALSE(page->ImportSerialNumberFile(serialFile("empty.txt", "")));
    EXPECT_TRUE(lastMessageText().isEmpty());

    // Out of order in the file, picked in sorted order at each serial's place.
    EXPECT_TRUE(page->ImportSerialNumberFile(serialFile("ok.txt", "SC-003\r\nSC-001\r\n")));
    settle();
    // The file lists SC-003 first, but SC-001 is picked first. The "\r" of each line end must not
    // become part of the serial, or neither would match its stock row.
    EXPECT_EQ(row(serialPicks), QStringLiteral("SC-001@W1/L1=1 SC-003@W2/L2=1"));
    // Two picks of quantity 1 add up to 2 on the delivery line.
    EXPECT_EQ(row(QStringLiteral("select cast(DELIVERYQTY as integer) from SALESDELLINES where LINECODE='S'")),
              QStringLiteral("2"));
    f->close();
}

// The database refusing the second pick of a file undoes the first: the
// file is picked whole or not at all, and the grid shows what is stored.
TEST_F(DeliveryLinesTest, ASerialFileRefusedPartWayLeavesNothingPicked)
{
    stockScannerSerials();
    // The exception has to exist before the trigger that names it. The trigger lets SC-001 through
    // and raises only for SC-003, so the failure comes after one successful insert.
    exec(QStringLiteral("create exception PICK_REFUSED 'refused'"));
    exec(QStringLiteral("create trigger TEST_REFUSE for SALESDELLINESPICKED before insert as begin "
                        "if (new.SERIALNO = 'SC-003') then exception PICK_REFUSED; end"));
    refreshReads();
    TfrmSalesDeliveries *f = linesOfDelivery();
    ASSERT_NE(f, nullptr);
    f->qryDetailLines_->next();
    settle();
    ASSERT_EQ(f->qryDetailLines_->fieldByName(QStringLiteral("LINECODE")).asString(), QStringLiteral("S"));
    // Sorted, SC-001 is written first and SC-003 refused second.
    EXPECT_THROW(f->linesPage_->ImportSerialNumberFile(serialFile("refused.txt", "SC-003\nSC-001\n")), db::DbError);
    settle();
    // SC-001 had already been inserted when the error was raised, so a count of 0 shows that it
    // was rolled back and not merely never written.
    EXPECT_EQ(picks(), 0);
    EXPECT_EQ(row(QStringLiteral("select cast(DELIVERYQTY as integer) from SALESDELLINES where LINECODE='S'")),
              QStringLiteral("0"));
    // The page's own dataset is checked apart from the table: a leftover row would show a pick
    // that isn't stored, and an open edit could still be posted later.
    EXPECT_EQ(f->qryPickedLines_->recordCount(), 0);
    EXPECT_FALSE(f->qryPickedLines_->isEditing());
    f->close();
}

} // namespace

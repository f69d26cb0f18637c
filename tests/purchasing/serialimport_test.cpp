// Serial numbers from a file into a receipt line's allocation rows: the
// file's checks in their order, each refusing the whole file and naming
// its lines; the rows the database keeps, one per unit received of a
// serial-tracked item; the import written in one unit of work.
#include "../documents/documentstest.h"

#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/values.h"
#include "platform/ui/messagebox.h"
#include "purchasing/serialimport.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

using purchasing::ParseSerialNumberText;

// Each row of the table goes through the parser on its own, and the refusal, the named lines and
// the serials are compared together. A refused text is therefore also expected to yield no serials
// at all, so that a caller cannot pick up half a file.
TEST(SerialNumberFile, ChecksInOrderAndNamesTheLines)
{
    // These sit on either side of the length limit: thirty characters pass, thirty-one are
    // refused. The offender is then shown by its first thirty characters and an ellipsis, so the T
    // at the end does not appear in the expected text.
    const QString thirty(30, QLatin1Char('S'));
    const QString thirtyOne = thirty + QLatin1Char('T');
    // Rows that break two checks fix their order: A1, A1, B2 for 2 rows has both a duplicate and a
    // wrong count, and the duplicate is what gets reported. The byte-order mark is a separate
    // literal because B and 2 are hex digits and would otherwise be taken into the escape before
    // them. Line numbers in the offenders count from 1.
    const struct {
        const char *name;
        QByteArray text;
        bool csv;
        int rows;
        QString refusal;
        QStringList offenders;
        QStringList serials;
    } cases[] = {
        {"two sorted", "B2\nA1\n", false, 2, {}, {}, {"A1", "B2"}},
        {"byte-order mark and CR", "\xEF\xBB\xBF" "B2\rA1", false, 2, {}, {}, {"A1", "B2"}},
        {"empty lines are no serials", "A1\n\nB2\n\n", false, 2, {}, {}, {"A1", "B2"}},
        {"trimmed of spaces and tabs", "  B2\t\r\n\tA1 ", false, 2, {}, {}, {"A1", "B2"}},
        {"csv first field unquoted", "\"B2\",x\r\nA1,y\r\n", true, 2, {}, {}, {"A1", "B2"}},
        {"case ignored in sorting, ties by code point", "b1\nB1x\nA2\n", false, 3, {}, {}, {"A2", "b1", "B1x"}},
        {"duplicate ignoring case", "A1\nC3\na1\n", false, 3, purchasing::kSerialFileDuplicates,
         {"Line 3: a1 (as line 1)"}, {}},
        {"duplicate before count", "A1\nA1\nB2\n", false, 2, purchasing::kSerialFileDuplicates,
         {"Line 2: A1 (as line 1)"}, {}},
        {"count", "A1\nB2\nC3\nD4\nE5\n", false, 4,
         QStringLiteral("The serial number file contains 5 records and it should contain 4"), {}, {}},
        {"thirty accepted", (thirty + QStringLiteral("\nA1")).toUtf8(), false, 2, {}, {}, {"A1", thirty}},
        {"thirty-one refused", (QStringLiteral("A1\n") + thirtyOne).toUtf8(), false, 2, purchasing::kSerialTooLong,
         {QStringLiteral("Line 2: ") + thirty + QChar(0x2026)}, {}},
        {"not UTF-8", "A1\n\xC3\x28\nB2\n", false, 3, purchasing::kSerialUnreadable, {"Line 2"}, {}},
    };
    // Read stays true for a refused text: it says that the bytes were obtained, while Refusal says
    // whether they were acceptable. The name is added to each check because the cases share one
    // loop.
    for (const auto &c : cases) {
        const purchasing::SerialNumberFile f = ParseSerialNumberText(c.text, c.csv, c.rows);
        EXPECT_TRUE(f.Read) << c.name;
        EXPECT_EQ(f.Refusal, c.refusal) << c.name;
        EXPECT_EQ(f.Offenders, c.offenders) << c.name;
        EXPECT_EQ(f.Serials, c.serials) << c.name;
    }
    // Only the first ten offenders are named.
    QByteArray many;
    for (int i = 0; i < 12; ++i)
        many += "A1\n";
    const purchasing::SerialNumberFile twelve = ParseSerialNumberText(many, false, 12);
    EXPECT_EQ(twelve.Offenders.size(), 10);
    // The message is the refusal followed by one line for each offender, hence ten line breaks for
    // ten names.
    EXPECT_EQ(twelve.message().count(QLatin1Char('\n')), 10);
    // A path that cannot be opened is the case in which Read is false.
    EXPECT_FALSE(purchasing::ReadSerialNumberFile(QStringLiteral("/nonexistent/serials.txt"), 2).Read);
}

// The fixture holds one order line for five serial-tracked drills and a receipt for that order.
// Tests change the received quantity in the database, import files through a dataset and then
// compare the stored rows.
class SerialReceiptTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        // The inserts run from master records to the order and then to the receipt, since the
        // later rows name the earlier ones. No receipt line is inserted here: the one that the
        // tests work on appears when the receipt is stored for PO1.
        rows({QStringLiteral("insert into SUPPLIERMASTER (SUPPLIER) values ('Harbour Fasteners')"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, SERIALTRACKED, "
                             "DEFAULTRECEIPTWHOUSE, DEFAULTRECEIPTLOCATION) values ('DRILL', 'Drill', 'EA', "
                             "'Active', 1, 'MAIN', 'A1')"),
              QStringLiteral("insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('DRILL', 'EA', 1)"),
              QStringLiteral("insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) values ('MAIN', 'Head Office')"),
              QStringLiteral("insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('MAIN', 'A1')"),
              QStringLiteral("insert into PURCHASEHEADER (ORDERNUMBER, ORDERSTATUS, SUPPLIER, ORDERDATE) values "
                             "('PO1', 'Open', 'Harbour Fasteners', '2026-02-20')"),
              QStringLiteral("insert into PURCHASELINES (ORDERNUMBER, LINENUMBER, LINESTATUS, CODETYPE, LINECODE, "
                             "LINEUNIT, ORDERQTY, ORDERUNITPRICE) values ('PO1', 10, 'Open', 'Item Code', 'DRILL', "
                             "'EA', 5, 10)"),
              QStringLiteral("insert into PURCHASERECEIPTS (ORDERNUMBER, RECEIPTSTYLE, SUPPLIER) values ('PO1', "
                             "'Receipts for Order', 'Harbour Fasteners')")});
        // The highest id is the line just made for the receipt. The quantity changes and the
        // allocation queries below all address the line by it.
        line = committed(QStringLiteral("select max(SYSUNIQUEID) from PURCHASERECEIPTLINES")).toLongLong();
        // Messages are recorded and answered with their default button, so a refusal does not
        // leave the test waiting at a dialog. Tests read the wording from asked.
        ui::setMessageAnswerer([this](const ui::MessageRequest &r) {
            asked << r.text;
            return ui::modalResultOf(r.defaultButton);
        });
    }
    void TearDown() override
    {
        // The answerer captures this fixture, so it is taken away before the fixture goes.
        ui::setMessageAnswerer({});
        DocumentsTest::TearDown();
    }
    // Changes just the line's quantity; adding and dropping allocation rows is left to the
    // database. A quantity that it refuses comes out as a DbError.
    void receive(int Qty)
    {
        rows({QStringLiteral("update PURCHASERECEIPTLINES set RECEIPTQTY = %1 where SYSUNIQUEID = %2").arg(Qty).arg(line)});
    }
    // Joins one expression over the line's rows into a single text, in the order of their ids. The
    // default puts a dash for a missing serial because joining null to text gives null, and list
    // leaves nulls out, so a blank row would vanish from the result.
    QString allocations(const char *Column = "coalesce(SERIALNO, '-') || ':' || RECEIPTQTY || ':' || ALLOCATIONTYPE")
    {
        return db::variantText(committed(
            QStringLiteral("select list(V, ';') from (select %1 as V from PURCHASERECEIPTALLOCATIONS where "
                           "HEADERSYSUNIQUEID = %2 order by SYSUNIQUEID)")
                .arg(QLatin1String(Column))
                .arg(line)));
    }
    QString file(const QByteArray &Text)
    {
        // The counter gives each call a path of its own, so a test can import several files
        // without one overwriting another. The QFile closes on return, which puts the bytes on
        // disk before the caller opens the path.
        const QString path = dir.filePath(QStringLiteral("serials%1.txt").arg(++files));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(Text);
        return path;
    }
    std::unique_ptr<db::SqlDataSet> allocationRows()
    {
        auto rows = std::make_unique<db::SqlDataSet>(&core::companyDatabase());
        rows->setSelectSql(QStringLiteral("select * from PURCHASERECEIPTALLOCATIONS where HEADERSYSUNIQUEID = :H "
                                          "order by SYSUNIQUEID"));
        // Reads and writes go through different transactions, and the table and key set below tell
        // the dataset which row an edit belongs to.
        rows->setTransaction(core::companyReadTransaction());
        rows->setUpdateTransaction(core::companyWriteTransaction());
        rows->setUpdateTable(QStringLiteral("PURCHASERECEIPTALLOCATIONS"));
        rows->setKeyFields({QStringLiteral("SYSUNIQUEID")});
        // The parameter has to be set before opening, as the query selects by it. The dataset
        // holds the rows of that moment, so tests open it after setting the quantity.
        rows->setParam(QStringLiteral("H"), line);
        rows->open();
        return rows;
    }
    qint64 line = 0;
    QTemporaryDir dir;
    int files = 0;
    // Texts of the messages shown so far, the newest last.
    QStringList asked;
};

// One row per unit received: added as copies of the first row, dropped
// from the end while they carry no serial; a quantity below the rows with
// serials is refused and nothing changes.
TEST_F(SerialReceiptTest, ARowPerUnitReceived)
{
    receive(2);
    EXPECT_EQ(allocations(), QStringLiteral("-:1.0000:Inventory;-:1.0000:Inventory"));
    auto rows = allocationRows();
    // The file lists B2 first, but serials are handed out sorted, so the row with the lower id
    // gets A1.
    EXPECT_TRUE(purchasing::ImportSerialNumbers(*rows, file("B2\nA1\n")));
    EXPECT_EQ(allocations("SERIALNO"), QStringLiteral("A1;B2"));
    // The dataset's current row must show the new serial too, not just the table.
    EXPECT_EQ(db::variantText(rows->fieldByName(QStringLiteral("SERIALNO")).value()), QStringLiteral("A1"));
    receive(4);
    EXPECT_EQ(allocations(), QStringLiteral("A1:1.0000:Inventory;B2:1.0000:Inventory;-:1.0000:Inventory;"
                                            "-:1.0000:Inventory"));
    // Four rows become two by dropping the two blank ones; the rows with A1 and B2 stay.
    receive(2);
    EXPECT_EQ(allocations("SERIALNO"), QStringLiteral("A1;B2"));
    // One unit is fewer than the two rows that carry serials. The failed update must leave both
    // the rows and the line's quantity of 2 in place.
    EXPECT_THROW(receive(1), db::DbError);
    EXPECT_EQ(allocations("SERIALNO"), QStringLiteral("A1;B2"));
    EXPECT_EQ(db::variantText(committed(QStringLiteral("select RECEIPTQTY from PURCHASERECEIPTLINES where "
                                                       "SYSUNIQUEID = %1")
                                            .arg(line))),
              QStringLiteral("2.0000"));
}

// A refused file writes nothing and says why; an import that fails part
// way (a serial the column cannot hold is not possible after the checks,
// so the row is removed under it) leaves every row as it was.
TEST_F(SerialReceiptTest, ARefusedOrFailedImportLeavesTheRowsAsTheyWere)
{
    receive(3);
    auto rows = allocationRows();
    // The file has three records for three rows, so the repeated a1 is its one flaw.
    EXPECT_FALSE(purchasing::ImportSerialNumbers(*rows, file("A1\nC3\na1\n")));
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked.last(), purchasing::kSerialFileDuplicates + QStringLiteral("\nLine 3: a1 (as line 1)"));
    EXPECT_EQ(allocations("coalesce(SERIALNO, '-')"), QStringLiteral("-;-;-"));
    EXPECT_FALSE(purchasing::ImportSerialNumbers(*rows, file("A1\nB2\n")));
    EXPECT_EQ(asked.last(), QStringLiteral("The serial number file contains 2 records and it should contain 3"));
    // The database refuses the last row's serial: the first two stay blank.
    exec(QStringLiteral("create exception TEST_NO_SERIAL 'no serial here'"));
    // Serials are written in sorted order, so A1 and B2 have already gone through when C3 raises
    // the exception. Blank rows afterwards show that the earlier updates were undone with it.
    exec(QStringLiteral("create trigger TEST_REFUSE_C3 for PURCHASERECEIPTALLOCATIONS before update as begin "
                        "if (new.SERIALNO = 'C3') then exception TEST_NO_SERIAL; end"));
    refreshReads();
    // A database failure reaches the caller as an exception, unlike a refused file, which returns
    // false after its message.
    EXPECT_THROW(purchasing::ImportSerialNumbers(*rows, file("A1\nB2\nC3\n")), db::DbError);
    EXPECT_EQ(allocations("coalesce(SERIALNO, '-')"), QStringLiteral("-;-;-"));
    // The dataset must not go on showing a serial that the table does not hold.
    EXPECT_TRUE(db::variantText(rows->fieldByName(QStringLiteral("SERIALNO")).value()).isEmpty());
}

} // namespace

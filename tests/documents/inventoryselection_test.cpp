// Stock selection for issues: what "OK" writes into the caller's lines in
// each of the nine modes, the counting quantities, the caption, the
// tracking columns, and a stored caller's lines all or none.
#include "documentstest.h"

#include "core/maindm.h"
#include "documents/document.h"
#include "documents/inventoryselection.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"

#include <QPushButton>

namespace {

// Drives stock issues of an item P into a caller's lines. In the mode tests a memory table is the
// caller: its kept values are read first, then WriteInventoryIssues turns stock ids and quantities
// into lines, which are read back as text. inventorySelectionFields(mode) names the fields both
// when the table is built and when it is checked, so the two follow the same mode. The later tests
// reach the caller through the screen's quantity column and its OK button, or use a dataset over a
// stored table, where an error in the second post must undo the first.
class InventorySelectionTest : public documentstest::DocumentsTest {
protected:
    // The base set-up has to run first, because rows() works on the company database it prepares.
    // PLAIN sets neither tracking flag and has no stock until a test adds some.
    void SetUp() override
    {
        DocumentsTest::SetUp();
        rows({QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, SERIALTRACKED, "
                             "BATCHTRACKED) values ('P', 'Pump', 'EA', 0, 1)"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('PLAIN', 'Plain', "
                             "'EA')"),
              stock(11, "W1", "L1", 4, "B1"), stock(12, "W1", "L2", 1, "B2"), stock(13, "W2", "L1", 9, "B3")});
    }

    // Only builds the INVENTORY insert; rows() runs it. The id is chosen by the test because
    // issues name their stock row by it: 11 is a quantity of 4 of batch B1 in W1, L1.
    static QString stock(qint64 id, const char *warehouse, const char *location, double qty, const char *batch)
    {
        return QStringLiteral("insert into INVENTORY (SYSUNIQUEID, ITEMCODE, WAREHOUSECODE, LOCATIONCODE, "
                              "INVENTORYUNIT, INVENTORYQTY, BATCHNO) values (%1, 'P', '%2', '%3', 'EA', %4, '%5')")
            .arg(id)
            .arg(QLatin1String(warehouse), QLatin1String(location))
            .arg(qty)
            .arg(QLatin1String(batch));
    }

    // A memory table shaped like the mode's caller, on one row holding the
    // values the mode keeps.
    static std::unique_ptr<db::MemTable> callerOf(int mode)
    {
        const documents::InventorySelectionFields &f = documents::inventorySelectionFields(mode);
        auto t = std::make_unique<db::MemTable>();
        QStringList names = {f.warehouseField, f.locationField, f.itemField, QStringLiteral("LINEDESCRIPTION")};
        // A mode may have no unit field, and an empty name must not become a column.
        if (!f.unitField.isEmpty())
            names << f.unitField;
        names << f.keptFields << documents::inventoryTrackingFields();
        if (!f.captionField.isEmpty())
            names << f.captionField;
        // The lists can overlap, for instance when the caption field is also a kept field, and a
        // column may be added only once.
        names.removeDuplicates();
        for (const QString &n : names)
            t->addField(n, n == QLatin1String("EXPIRYDATE") ? db::FieldType::Date
                           : n == QLatin1String("LINENUMBER") ? db::FieldType::Integer
                                                              : db::FieldType::VarChar,
                        50);
        // Kept out of the name list because the loop above would make it text.
        t->addField(f.quantityField, db::FieldType::Numeric, 18, 4);
        t->open();
        t->append();
        t->fieldByName(f.itemField).setValue(QStringLiteral("P"));
        if (!f.captionField.isEmpty())
            t->fieldByName(f.captionField).setValue(QStringLiteral("N7"));
        // Each kept field gets a value made from its own name, so a value copied into the wrong
        // column shows. The caption field is skipped, or N7 would be overwritten; LINENUMBER is an
        // integer and takes 40.
        for (const QString &k : f.keptFields)
            if (k != f.captionField)
                t->fieldByName(k).setValue(k == QLatin1String("LINENUMBER") ? QVariant(40) : QVariant(k + QLatin1String("-V")));
        // Ends the append, so the test receives one finished row and not one still being inserted.
        t->post();
        return t;
    }

    // A dash means that the table has no such field, which keeps it apart from the empty text of a
    // field without a value.
    static QString at(db::DataSet &t, int row, const QString &field)
    {
        if (field.isEmpty() || !t.findField(field))
            return QStringLiteral("-");
        const QVariant v = t.valueAt(row, field);
        if (v.metaType() == QMetaType::fromType<db::Decimal>())
            return v.value<db::Decimal>().toString();
        return db::variantText(v);
    }
};

// Issues of 2, 0 and 5 (mode 8: -3, 0 and 4) into each caller: the current
// line gets the first record and its quantity, one appended line the third
// record with the kept values.
TEST_F(InventorySelectionTest, EachModeWritesItsOwnFields)
{
    for (int mode = 0; mode <= 8; ++mode) {
        // Puts the mode number into each failure message, since the same checks run nine times.
        SCOPED_TRACE(mode);
        const documents::InventorySelectionFields &f = documents::inventorySelectionFields(mode);
        auto caller = callerOf(mode);
        // Read before the write, while the caller still has just its first row; the appended line
        // must get these values.
        const QVariantMap kept = documents::readKeptValues(mode, *caller);
        const bool adjust = mode == documents::InventoryAdjustment;
        const int written = documents::WriteInventoryIssues(
            *caller, mode, QStringLiteral("P"), kept,
            {{11, adjust ? db::Decimal(-3) : db::Decimal(2)}, {12, db::Decimal(0)}, {13, adjust ? db::Decimal(4) : db::Decimal(5)}});
        // Stock row 12 has quantity 0 and is passed over. Of the two issues left, the first reuses
        // the row already there, so the lines written and the rows in the table both come to 2.
        ASSERT_EQ(written, 2);
        ASSERT_EQ(caller->recordCount(), 2);
        // A mode lacking one of these fields would put a dash into the joined text and fail here.
        EXPECT_EQ(at(*caller, 0, f.warehouseField) + at(*caller, 0, f.locationField) + at(*caller, 0, "BATCHNO"),
                  QStringLiteral("W1L1B1"));
        EXPECT_EQ(at(*caller, 1, f.warehouseField) + at(*caller, 1, f.locationField) + at(*caller, 1, "BATCHNO"),
                  QStringLiteral("W2L1B3"));
        // Parsed back into a number, so the check does not depend on how many decimals the text
        // shows.
        EXPECT_EQ(db::Decimal::parse(at(*caller, 0, f.quantityField)), adjust ? db::Decimal(-3) : db::Decimal(2));
        EXPECT_EQ(db::Decimal::parse(at(*caller, 1, f.quantityField)), adjust ? db::Decimal(4) : db::Decimal(5));
        EXPECT_EQ(at(*caller, 1, f.itemField), QStringLiteral("P"));
        if (!f.unitField.isEmpty()) {
            EXPECT_EQ(at(*caller, 1, f.unitField), QStringLiteral("EA"));
        }
        for (const QString &k : f.keptFields)
            EXPECT_EQ(at(*caller, 1, k), k == QLatin1String("LINENUMBER") ? QStringLiteral("40")
                                         : k == f.captionField           ? QStringLiteral("N7")
                                                                         : k + QLatin1String("-V"));
        // Modes 1 and 6 describe the first line; mode 6 the appended one too.
        EXPECT_EQ(at(*caller, 0, "LINEDESCRIPTION"), mode == 1 || mode == 6 ? QStringLiteral("Pump") : QString());
        EXPECT_EQ(at(*caller, 1, "LINEDESCRIPTION"), mode == 6 ? QStringLiteral("Pump") : QString());
    }
}

TEST_F(InventorySelectionTest, CountingQuantitiesAndCaptions)
{
    // Mode 8 counts a quantity below zero and mode 3 does not: -3 passes in the first and fails in
    // the second. Zero does not count even in mode 8, while a fraction such as 0.5 does count in
    // mode 0.
    EXPECT_TRUE(documents::issueQuantityCounts(8, db::Decimal(-3)));
    EXPECT_FALSE(documents::issueQuantityCounts(3, db::Decimal(-3)));
    EXPECT_FALSE(documents::issueQuantityCounts(8, db::Decimal(0)));
    EXPECT_TRUE(documents::issueQuantityCounts(0, db::Decimal::parse("0.5")));
    const QVariantMap order{{QStringLiteral("ORDERNUMBER"), QStringLiteral("SO310")}};
    EXPECT_EQ(documents::inventorySelectionCaption(3, order), QStringLiteral("Inventory Selection (Order No:SO310)"));
    EXPECT_EQ(documents::inventorySelectionCaption(8, {{QStringLiteral("ADJUSTMENTNO"), 12}}),
              QStringLiteral("Inventory Adjustments (Adj No:12)"));
    // The record that gives mode 3 its caption gives mode 4 an empty one.
    EXPECT_EQ(documents::inventorySelectionCaption(4, order), QString());
    // Modes run from 0 to 8, so 9 is the first number past the end.
    EXPECT_THROW(documents::inventorySelectionFields(9), db::UsageError);
}

// The screen as the user works it: the stock listed, quantities typed into
// "Issue Qty", "OK" writing the caller's rows.
TEST_F(InventorySelectionTest, TypedQuantitiesGoIntoTheCallerOnOk)
{
    // The screen gets a bare pointer to this table and writes through it on OK, so the table must
    // outlive the screen.
    auto caller = callerOf(documents::SalesPicking);
    documents::SelectInventory(QStringLiteral("P"), QStringLiteral("EA"), caller.get(), documents::SalesPicking);
    documents::TfrmInventorySelection *screen = documents::inventorySelectionScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(activate(screen));
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("Inventory Selection (Order No:N7)"));
    ASSERT_EQ(screen->tblSelection_->recordCount(), 3);
    // Batch-tracked only: the batch column, no other tracking column.
    const QStringList shown = [&] {
        QStringList s;
        for (ui::TGridColumn *c : screen->DBEntryView->columns())
            if (c->isVisible())
                s << c->caption();
        return s;
    }();
    EXPECT_EQ(shown, (QStringList{"Issue Qty", "Onhand Qty", "Unit", "Warehouse", "Location", "Batch No"}));
    // A second call only brings the open screen forward.
    documents::SelectInventory(QStringLiteral("PLAIN"), QStringLiteral("EA"), caller.get(), 8);
    // The item PLAIN and mode 8 of that second call have no effect: the lines written below are
    // still those of P in the sales picking fields.
    EXPECT_EQ(documents::inventorySelectionScreen(), screen);

    const int qty = columnOf(screen->DBEntryView, QStringLiteral("ISSUEQTY"));
    // Row 1, stock row 12, is left without a quantity, so no line may come from it.
    typeIntoCell(screen->DBEntryView, 0, qty, QStringLiteral("2"));
    typeIntoCell(screen->DBEntryView, 2, qty, QStringLiteral("5"));
    QPointer<QWidget> guard(screen);
    screen->btnClose->click();
    // The screen is deleted through a posted event. No event loop is running here to deliver it,
    // so it is sent by hand before the guard is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    ASSERT_EQ(caller->recordCount(), 2);
    EXPECT_EQ(at(*caller, 0, "PICKWAREHOUSE"), QStringLiteral("W1"));
    EXPECT_EQ(db::Decimal::parse(at(*caller, 0, "PICKEDQTY")), db::Decimal(2));
    EXPECT_EQ(db::Decimal::parse(at(*caller, 1, "PICKEDQTY")), db::Decimal(5));
    // The appended line was never given an order number by the user; N7 reaches it as a kept value
    // of the first line.
    EXPECT_EQ(at(*caller, 1, "ORDERNUMBER"), QStringLiteral("N7"));
}

TEST_F(InventorySelectionTest, AnItemWithoutTrackingShowsNoTrackingColumn)
{
    rows({QStringLiteral("insert into INVENTORY (SYSUNIQUEID, ITEMCODE, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, "
                         "INVENTORYQTY) values (21, 'PLAIN', 'W1', 'L1', 'EA', 3)")});
    auto caller = callerOf(documents::SalesPicking);
    documents::SelectInventory(QStringLiteral("PLAIN"), QStringLiteral("EA"), caller.get(), documents::SalesPicking);
    documents::TfrmInventorySelection *screen = documents::inventorySelectionScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(activate(screen));
    // The tracking columns stay in the view and are merely hidden, so each can be looked up by its
    // field and asked whether it shows.
    for (const char *field : {"SERIALNO", "EXPIRYDATE", "BATCHNO", "REVISIONNO", "ITEMGRADE", "ITEMCOLOUR", "ITEMSIZE"})
        EXPECT_FALSE(screen->DBEntryView->columnByFieldName(QLatin1String(field))->isVisible()) << field;
    // Closed without OK, and the delete delivered at once: a screen still open would be brought
    // forward by the next call in place of a new one.
    screen->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Into stored rows, one "OK" is one unit of work: the second line refused
// leaves neither.
TEST_F(InventorySelectionTest, AStoredCallerTakesAllLinesOrNone)
{
    // With quantity 0 and no warehouse, an untouched row reads as "0-" in the check at the end.
    rows({QStringLiteral("insert into SALESDELLINESPICKED (SYSUNIQUEID, ORDERNUMBER, CODETYPE, LINECODE, PICKUNIT, "
                         "PICKEDQTY) values (31, 'SO1', 'Item Code', 'P', 'EA', 0)")});
    core::TdmModule *dm = core::dmModule();
    db::SqlDataSet picks(dm->IBDatabase);
    picks.setTransaction(dm->ReadTransaction);
    picks.setUpdateTransaction(dm->WriteTransaction);
    picks.setSelectSql(QStringLiteral("select * from SALESDELLINESPICKED where ORDERNUMBER='SO1'"));
    picks.setUpdateTable(QStringLiteral("SALESDELLINESPICKED"));
    picks.setKeyFields({QStringLiteral("SYSUNIQUEID")});
    picks.setKeyGenerator(QStringLiteral("SYSUNIQUEID"));
    picks.open();
    int posts = 0;
    // The first post, that of the current line, goes through; the second, that of the appended
    // line, throws. The failure therefore comes when one line has already been posted.
    picks.beforePost = [&posts](db::DataSet &) {
        if (++posts == 2)
            throw db::UsageError("Please enter a Location");
    };
    EXPECT_THROW(documents::WriteInventoryIssues(picks, documents::SalesPicking, QStringLiteral("P"),
                                                 documents::readKeptValues(3, picks),
                                                 {{11, db::Decimal(2)}, {13, db::Decimal(5)}}),
                 db::UsageError);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from SALESDELLINESPICKED")).toInt(), 1);
    // The 0 and the dash for a null warehouse show that the first line's quantity 2 and warehouse
    // W1 were taken back too.
    EXPECT_EQ(committed(QStringLiteral("select cast(PICKEDQTY as integer) || coalesce(PICKWAREHOUSE, '-') from "
                                       "SALESDELLINESPICKED"))
                  .toString(),
              QStringLiteral("0-"));
    // The open dataset must agree with the table, so the appended row has to be gone from it as
    // well.
    EXPECT_EQ(picks.recordCount(), 1);
}

} // namespace

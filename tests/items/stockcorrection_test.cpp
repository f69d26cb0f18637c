// The stock-correction tools: the stock-record and planning look-ups, the
// mass replacement of a component, the unit and attribute change of stock
// rows with their movements, and the swap of a base unit across the
// database.
#include "itemstest.h"

#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "inventory/frmchangeuom.h"
#include "items/frminventoryunitchange.h"
#include "items/frmmassreplacement.h"
#include "items/frmunitswap.h"
#include "items/itemservices.h"
#include "items/massreplacement.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/ui/grideditors.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// Runs the stock-correction code against a seeded test database and reads the outcome back with
// SQL, so that both the calls and the database's own triggers and rules are covered. SetUp lays
// down three items with their units and one location; receive adds stock by way of a movement, and
// billsAndKitsets adds places where BOLT-M8 is used as a component. Tests then call the functions
// directly or type and click through the dialogs, and compare rows, movements and the last message
// shown. Refusals are checked as closely as successes: after each one the stored rows must be as
// they were. The base unit swap also needs every other attachment closed first, and a read through
// committed opens one again.
class StockCorrectionTest : public itemstest::ItemsTest {
protected:
    // The base class runs first, since the inserts below go through the exec it provides. Each
    // test starts with items and units but no stock, bills or counts, and adds what it needs
    // itself.
    void SetUp() override
    {
        ItemsTest::SetUp();
        // A conversion factor says how many base units one of that unit holds: a BOX of BOLT-M8 is
        // 100 EA. NUT-M8 knows EA alone, and PCE has no row for either item, which the refusal
        // tests rely on.
        for (const char *sql : {
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('BOLT-M8', 'Bolt M8', 'EA')",
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('NUT-M8', 'Nut M8', 'EA')",
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('BOLTKIT-M8', 'Bolt kit', 'EA')",
                 "insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('BOLT-M8', 'EA', 1)",
                 "insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('BOLT-M8', 'BOX', 100)",
                 "insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('NUT-M8', 'EA', 1)",
                 "insert into WAREHOUSEMASTER (WAREHOUSECODE) values ('MAIN')",
                 "insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('MAIN', 'A1')",
             })
            exec(QString::fromLatin1(sql));
    }

    // Puts stock in MAIN/A1 by writing a movement, not a stock row; the INVENTORY row that the
    // tests read afterwards is the database's answer to that insert. An empty Batch is bound as
    // null, so untracked stock carries no batch instead of an empty text.
    void receive(const QString &Item, const QString &Unit, double Qty, double Cost, const QString &Batch = QString())
    {
        exec(QStringLiteral("insert into INVENTORYTRANSACTIONS (ADJUSTSOURCE, ADJUSTTYPE, ADJUSTREFERENCE, "
                            "ADJUSTMENTDATE, ITEMCODE, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, INVENTORYQTY, "
                            "LASTCOST, BATCHNO) values ('ADJUSTMENT', 'ADD', 'Opening', current_timestamp, :I, "
                            "'MAIN', 'A1', :U, :Q, :C, :B)"),
             {{QStringLiteral("I"), Item},
              {QStringLiteral("U"), Unit},
              {QStringLiteral("Q"), Qty},
              {QStringLiteral("C"), Cost},
              {QStringLiteral("B"), Batch.isEmpty() ? QVariant() : QVariant(Batch)}});
    }

    // A null or a missing row converts to 0 here, so a zero is conclusive for "select count(*)",
    // which returns a row in every case, and less so for a plain column.
    int count(const QString &Sql, const QVariantMap &Params = {}) const { return committed(Sql, Params).toInt(); }
    double number(const QString &Sql, const QVariantMap &Params = {}) const
    {
        return committed(Sql, Params).toDouble();
    }
    // Several columns are often joined in SQL and compared as one text. In SQL a null operand
    // makes the whole concatenation null, so one unfilled column turns the result into an empty
    // string and the comparison fails.
    QString text(const QString &Sql, const QVariantMap &Params = {}) const
    {
        return committed(Sql, Params).toString();
    }
    // Messages pile up during a test and the newest is the one of interest. With none shown it
    // returns an empty string, because last() must not be called on an empty list.
    QString lastMessage() const
    {
        const QStringList texts = messageTexts();
        return texts.isEmpty() ? QString() : texts.last();
    }

    // BOLTKIT-M8's bill (batch Batch) with an item line and a descriptor
    // line that shares the component's code; a kitset with two rows of it.
    void billsAndKitsets(double Batch = 1)
    {
        exec(QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORUNIT) values ('BOLT-M8', 'HR')"));
        // The ids are fixed (900 for the header, 901 and 902 for its lines, 911 and 912 for the
        // kitset rows) so that tests can name a row directly instead of searching for it.
        exec(QStringLiteral("insert into BOMMASTER (SYSUNIQUEID, ASSEMBLYCODE, ASSEMBLYVERSION, ITEMCODE, "
                            "ITEMDESCRIPTION, BATCHQTY) values (900, 'BOLTKIT-M8', '1', 'BOLTKIT-M8', 'Bolt kit', :B)"),
             {{QStringLiteral("B"), Batch}});
        // The quantity is per batch: 4 in a batch of 1 is 4 per unit, while with Batch = 10 the
        // same line means 0.4 per unit.
        exec(QStringLiteral("insert into BOMLINES (SYSUNIQUEID, ITEMCODE, HEADERSYSUNIQUEID, LINENUMBER, CODETYPE, "
                            "LINECODE, LINEUNIT, PERBATCHQTY) values (901, 'BOLTKIT-M8', 900, 1, 'Item Code', "
                            "'BOLT-M8', 'EA', 4)"));
        exec(QStringLiteral("insert into BOMLINES (SYSUNIQUEID, ITEMCODE, HEADERSYSUNIQUEID, LINENUMBER, CODETYPE, "
                            "LINECODE, LINEUNIT, PERBATCHQTY) values (902, 'BOLTKIT-M8', 900, 2, 'Descriptor Code', "
                            "'BOLT-M8', 'HR', 1)"));
        exec(QStringLiteral("insert into KITSETMASTER (KITSETCODE, KITSETDESCRIPTION) values ('KIT1', 'Fixings')"));
        // The two rows differ in their id alone, so a test can tick one and prove that the other,
        // with the same code, quantity and unit, is left as it was.
        for (int id : {911, 912})
            exec(QStringLiteral("insert into KITSETCONTENTS (SYSUNIQUEID, KITSETCODE, COMPONENTTYPE, COMPONENTCODE, "
                                "COMPONENTQUANTITY, COMPONENTUNIT) values (:ID, 'KIT1', 'Item Code', 'BOLT-M8', 3, "
                                "'EA')"),
                 {{QStringLiteral("ID"), id}});
    }
};

// --- stock record tests and planning look-ups

TEST_F(StockCorrectionTest, StockRecordTestsMatchEveryValueWithEmptyOnesAlike)
{
    // One stock row with batch B1 and no other attribute. The calls below must name B1 and leave
    // the other attributes empty to match it.
    receive(QStringLiteral("BOLT-M8"), QStringLiteral("EA"), 5, 1, QStringLiteral("B1"));
    const QVariant none;
    const QString bolt = QStringLiteral("BOLT-M8");
    // Empty expiry dates: a null, 0 and the editors' -700000 alike.
    for (const QVariant &empty : {QVariant(), QVariant(0), QVariant(-700000)})
        EXPECT_TRUE(items::InventoryRecordExists(bolt, QStringLiteral("A1"), QStringLiteral("MAIN"), QStringLiteral("EA"),
                                                 none, QStringLiteral("B1"), none, none, none, none, empty));
    // The same place and unit with another batch is another stock record, so one differing
    // attribute is enough for no match.
    EXPECT_FALSE(items::InventoryRecordExists(bolt, QStringLiteral("A1"), QStringLiteral("MAIN"), QStringLiteral("EA"),
                                              none, QStringLiteral("B2"), none, none, none, none, none));
    // Empty matches empty only: a real expiry date does not match the row that has none, even
    // though everything else agrees.
    EXPECT_FALSE(items::InventoryRecordExists(bolt, QStringLiteral("A1"), QStringLiteral("MAIN"), QStringLiteral("EA"),
                                              none, QStringLiteral("B1"), none, none, none, none,
                                              QDate(2027, 1, 31)));

    exec(QStringLiteral("insert into INVENTORYCOUNTS (COUNTNO, COUNTSTATUS) values (1, 'InProgress')"));
    exec(QStringLiteral("insert into INVENTORYCOUNTLINES (COUNTNO, ITEMCODE, WAREHOUSECODE, LOCATIONCODE, COUNTUNIT, "
                        "BATCHNO) values (1, 'BOLT-M8', 'MAIN', 'A1', 'EA', 'B1')"));
    EXPECT_TRUE(items::CountLineExists(1, bolt, QStringLiteral("A1"), QStringLiteral("MAIN"), QStringLiteral("EA"), none,
                                       QStringLiteral("B1"), none, none, none, none, none));
    // Count 2 does not exist yet at this point; the identical line under count 1 must not be taken
    // for it.
    EXPECT_FALSE(items::CountLineExists(2, bolt, QStringLiteral("A1"), QStringLiteral("MAIN"), QStringLiteral("EA"),
                                        none, QStringLiteral("B1"), none, none, none, none, none));
    // Only a count still in progress holds the item.
    exec(QStringLiteral("update INVENTORYCOUNTS set COUNTSTATUS = 'Updated' where COUNTNO = 1"));
    // The count line of the bolt is still stored. Changing the header's status alone releases the
    // item.
    EXPECT_FALSE(items::IsInOpenInventoryCount(bolt, QStringLiteral("A1"), QStringLiteral("MAIN")));
    exec(QStringLiteral("insert into INVENTORYCOUNTS (COUNTNO, COUNTSTATUS) values (2, 'InProgress')"));
    exec(QStringLiteral("insert into INVENTORYCOUNTLINES (COUNTNO, ITEMCODE, WAREHOUSECODE, LOCATIONCODE, COUNTUNIT) "
                        "values (2, 'BOLT-M8', 'MAIN', 'A1', 'EA')"));
    // This test takes just item, location and warehouse, so the line of count 2 holds the bolt
    // although it names no batch and the stock is in batch B1.
    EXPECT_TRUE(items::IsInOpenInventoryCount(bolt, QStringLiteral("A1"), QStringLiteral("MAIN")));

    // Written straight into INVENTORY, without a movement, because only the look-up matters here.
    // The serial number is found together with its item: SN-1 belongs to the nut, so asking for it
    // under the bolt finds nothing.
    exec(QStringLiteral("insert into INVENTORY (ITEMCODE, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, SERIALNO) "
                        "values ('NUT-M8', 'MAIN', 'A1', 'EA', 'SN-1')"));
    EXPECT_TRUE(items::SerialNumberInInventory(QStringLiteral("NUT-M8"), QStringLiteral("SN-1")));
    EXPECT_FALSE(items::SerialNumberInInventory(bolt, QStringLiteral("SN-1")));
}

TEST_F(StockCorrectionTest, ReplenishmentAndForecastLookups)
{
    // With no runs at all the answers are "not in progress" and an invalid date, so callers have
    // to check isValid() before using the requirement date.
    EXPECT_FALSE(items::IsReplenishmentInProgress());
    EXPECT_FALSE(items::GetReplenishmentRequirementDate(QStringLiteral("Min")).isValid());
    exec(QStringLiteral("insert into INVREPLENISHMENT (REPLENISHSTATUS, SYSDATECREATED) values ('InProgress', "
                        "timestamp '2026-03-01 08:00:00')"));
    // An older run is still InProgress on 1 March, but the one of 2 March is Completed, and that
    // later one settles the answer.
    exec(QStringLiteral("insert into INVREPLENISHMENT (REPLENISHSTATUS, SYSDATECREATED) values ('Completed', "
                        "timestamp '2026-03-02 08:00:00')"));
    // The newest run decides.
    EXPECT_FALSE(items::IsReplenishmentInProgress());
    exec(QStringLiteral("insert into INVREPLENISHMENT (REPLENISHSTATUS, SYSDATECREATED) values ('InProgress', "
                        "timestamp '2026-03-03 08:00:00')"));
    EXPECT_TRUE(items::IsReplenishmentInProgress());

    // The earliest date is deliberately neither the first nor the last row inserted, so "Min" has
    // to compare the dates and cannot lean on the order of the rows.
    for (const char *date : {"2026-03-10", "2026-03-05", "2026-03-20"})
        exec(QStringLiteral("insert into INVREPLENISHMENTDETAIL (ITEMCODE, REQUIREMENTDATE) values ('BOLT-M8', :D)"),
             {{QStringLiteral("D"), QDateTime(QDate::fromString(QLatin1String(date), Qt::ISODate), QTime(0, 0))}});
    EXPECT_EQ(items::GetReplenishmentRequirementDate(QStringLiteral("Min")).date(), QDate(2026, 3, 5));
    // Only the exact word asks for the earliest.
    EXPECT_EQ(items::GetReplenishmentRequirementDate(QStringLiteral("min")).date(), QDate(2026, 3, 20));
    EXPECT_EQ(items::GetReplenishmentRequirementDate(QStringLiteral("Max")).date(), QDate(2026, 3, 20));

    // Without a forecast for the item the next date is today.
    EXPECT_EQ(items::GetNextForecastDate(QStringLiteral("BOLT-M8")), QDate::currentDate());
    for (const char *date : {"2026-03-01", "2026-03-03"})
        exec(QStringLiteral("insert into INVENTORYDAILYFORECAST (ITEMCODE, FORECASTDATE) values ('BOLT-M8', :D)"),
             {{QStringLiteral("D"), QDate::fromString(QLatin1String(date), Qt::ISODate)}});
    // The day after the latest forecast: rows for 1 and 3 March give 4 March. The gap on the 2nd
    // is not filled, and the result may lie in the past.
    EXPECT_EQ(items::GetNextForecastDate(QStringLiteral("BOLT-M8")), QDate(2026, 3, 4));
    // The bolt's forecasts do not count for the nut, which still has none and so gets today.
    EXPECT_EQ(items::GetNextForecastDate(QStringLiteral("NUT-M8")), QDate::currentDate());
}

TEST_F(StockCorrectionTest, LevelCodesFollowTheBillsOfMaterial)
{
    // With no bill of material in the database the recalculation has nothing to raise above level
    // 0, and the check for existing level codes stays false.
    items::RecalculateItemLevelCodes();
    EXPECT_FALSE(items::ItemLevelCodesExist());

    billsAndKitsets();
    // TOOLBOX starts with a wrong level of 7, and the nut gets a wrong 5 below. The recalculation
    // therefore has to overwrite old values, downwards too, and not just fill in empty ones.
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMUNIT, LEVELCODE) values ('TOOLBOX', 'EA', 7)"));
    exec(QStringLiteral("insert into BOMMASTER (SYSUNIQUEID, ASSEMBLYCODE, ASSEMBLYVERSION, ITEMCODE) "
                        "values (950, 'TOOLBOX', '1', 'TOOLBOX')"));
    exec(QStringLiteral("insert into BOMLINES (ITEMCODE, HEADERSYSUNIQUEID, CODETYPE, LINECODE, PERBATCHQTY) "
                        "values ('TOOLBOX', 950, 'Item Code', 'BOLTKIT-M8', 1)"));
    exec(QStringLiteral("insert into BOMLINES (ITEMCODE, HEADERSYSUNIQUEID, CODETYPE, LINECODE, PERBATCHQTY) "
                        "values ('TOOLBOX', 950, 'Item Code', 'NUT-M8', 1)"));
    exec(QStringLiteral("update ITEMMASTER set LEVELCODE = 5 where ITEMCODE = 'NUT-M8'"));
    items::RecalculateItemLevelCodes();
    const auto level = [this](const char *item) {
        return count(QStringLiteral("select LEVELCODE from ITEMMASTER where ITEMCODE = :I"),
                     {{QStringLiteral("I"), QLatin1String(item)}});
    };
    EXPECT_EQ(level("BOLT-M8"), 0);
    EXPECT_EQ(level("NUT-M8"), 0);
    // An assembly stands one level above its highest component. BOLTKIT-M8 holds the bolt at 0, so
    // it is 1; TOOLBOX holds the kit at 1 and the nut at 0, so it is 1 + 1 = 2.
    EXPECT_EQ(level("BOLTKIT-M8"), 1);
    EXPECT_EQ(level("TOOLBOX"), 2);
    EXPECT_TRUE(items::ItemLevelCodesExist());
}

// --- mass replacement

TEST_F(StockCorrectionTest, MassReplacementListsTheComponentOfItsCodeTypeOnly)
{
    billsAndKitsets();
    const QList<items::MassReplacementRow> rows = items::RetrieveMassReplacementRows(
        {QStringLiteral("Kitsets"), QStringLiteral("Bills of Material")}, QStringLiteral(" Item Code "),
        QStringLiteral(" BOLT-M8 "), QStringLiteral("EA"));
    ASSERT_EQ(rows.size(), 3);
    // Bills come first whatever the order chosen; the descriptor line of the
    // same code is not the item's.
    EXPECT_EQ(rows[0].ParentType, QStringLiteral("Bills of Material"));
    // The id is that of the component line, 901, and not of the bill's header, 900; the parent's
    // code and description are carried beside it for display.
    EXPECT_EQ(rows[0].SYSUNIQUEID, 901);
    EXPECT_EQ(rows[0].ParentCode, QStringLiteral("BOLTKIT-M8"));
    EXPECT_EQ(rows[0].ParentDescription, QStringLiteral("Bolt kit"));
    EXPECT_DOUBLE_EQ(rows[0].OldQty, 4);
    // The new quantity starts out as the old one, so a row that is ticked and not edited keeps its
    // quantity under the new code.
    EXPECT_DOUBLE_EQ(rows[0].NewQty, 4);
    EXPECT_EQ(rows[0].OldUnit, QStringLiteral("EA"));
    EXPECT_EQ(rows[1].ParentType, QStringLiteral("Kitsets"));
    EXPECT_EQ(rows[1].ParentDescription, QStringLiteral("Fixings"));
    EXPECT_DOUBLE_EQ(rows[1].OldQty, 3);
    // Each of the five kinds finds its own rows.
    exec(QStringLiteral("insert into TASKBILLCONTENTS (TASKBILLCODE, COMPONENTTYPE, COMPONENTCODE, COMPONENTQUANTITY) "
                        "values ('TB1', 'Item Code', 'BOLT-M8', 2)"));
    exec(QStringLiteral("insert into TEMPLATELINES (TEMPLATECODE, CODETYPE, LINECODE, TEMPLATEQTY) "
                        "values ('T1', 'Item Code', 'BOLT-M8', 2)"));
    exec(QStringLiteral("insert into LISTLINES (LISTCODE, CODETYPE, LINECODE, LINEQTY) "
                        "values ('L1', 'Item Code', 'BOLT-M8', 2)"));
    // Each kind is asked for on its own. Kitsets finds 911 and 912, the other four find one row
    // each. The empty unit does not narrow the search: rows in EA come back as well as those
    // inserted without a unit.
    for (const QString &kind : items::MassReplacementParentTypes()) {
        SCOPED_TRACE(kind.toStdString());
        const auto found = items::RetrieveMassReplacementRows({kind}, QStringLiteral("Item Code"),
                                                               QStringLiteral("BOLT-M8"), QString());
        EXPECT_EQ(found.size(), kind == QLatin1String("Kitsets") ? 2 : 1);
        // The same code under a code type that none of the rows has must find nothing, in every
        // kind of parent.
        EXPECT_TRUE(items::RetrieveMassReplacementRows({kind}, QStringLiteral("Labour Code"),
                                                       QStringLiteral("BOLT-M8"), QString())
                        .isEmpty());
    }
}

TEST_F(StockCorrectionTest, MassReplacementRewritesTheTickedRowsTogether)
{
    // A batch of 10 makes the quantity per unit and the quantity per batch differ, so a mix-up of
    // the two would show in the result.
    billsAndKitsets(10);
    QList<items::MassReplacementRow> rows = items::RetrieveMassReplacementRows(
        items::MassReplacementParentTypes(), QStringLiteral("Item Code"), QStringLiteral("BOLT-M8"), QStringLiteral("EA"));
    ASSERT_EQ(rows.size(), 3);
    rows[0].SelectLine = true;
    rows[0].NewQty = 6;
    rows[1].SelectLine = true;
    rows[1].NewQty = 5;
    rows[1].NewUnit = QStringLiteral("BOX");
    // The return value counts the rows written, 2 of the 3 passed. The replacement code applies to
    // all ticked rows, while quantity and unit are taken from each row.
    EXPECT_EQ(items::UpdateMassReplacementRows(rows, QStringLiteral("Item Code"), QStringLiteral("NUT-M8")), 2);
    // The bill of a batch of 10 keeps 6 per unit: 60 per batch.
    EXPECT_EQ(text(QStringLiteral("select LINECODE from BOMLINES where SYSUNIQUEID = 901")), QStringLiteral("NUT-M8"));
    EXPECT_EQ(text(QStringLiteral("select LINEDESCRIPTION from BOMLINES where SYSUNIQUEID = 901")),
              QStringLiteral("Nut M8"));
    // NewQty is a quantity per unit for a bill: 6 goes into PERQTY, and the batch quantity follows
    // from it as 6 x 10 = 60.
    EXPECT_DOUBLE_EQ(number(QStringLiteral("select PERQTY from BOMLINES where SYSUNIQUEID = 901")), 6);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("select PERBATCHQTY from BOMLINES where SYSUNIQUEID = 901")), 60);
    EXPECT_EQ(text(QStringLiteral("select LINECODE from BOMLINES where SYSUNIQUEID = 902")), QStringLiteral("BOLT-M8"));
    // A kitset has no batch, so the 5 is stored as typed, with the new unit BOX and the
    // description of the new item.
    EXPECT_EQ(text(QStringLiteral("select COMPONENTCODE || '/' || COMPONENTUNIT || '/' || COMPONENTDESCRIPTION || '/' "
                                  "|| cast(COMPONENTQUANTITY as integer) from KITSETCONTENTS where SYSUNIQUEID = 911")),
              QStringLiteral("NUT-M8/BOX/Nut M8/5"));
    EXPECT_EQ(text(QStringLiteral("select COMPONENTCODE from KITSETCONTENTS where SYSUNIQUEID = 912")),
              QStringLiteral("BOLT-M8"));

    // A row the database refuses (a bill that would hold itself) takes the
    // rows before it back with it.
    exec(QStringLiteral("update BOMLINES set LINECODE = 'BOLT-M8' where SYSUNIQUEID = 901"));
    // Two rows are left with the bolt: 901, set back just above, and 912. Row 911 already holds
    // the nut from the first update.
    rows = items::RetrieveMassReplacementRows({QStringLiteral("Kitsets"), QStringLiteral("Bills of Material")},
                                              QStringLiteral("Item Code"), QStringLiteral("BOLT-M8"), QStringLiteral("EA"));
    ASSERT_EQ(rows.size(), 2);
    // Bills come back first, so the swap puts the kitset row in front. It is then written before
    // the bill line is refused; in the original order the failure would come first and there would
    // be nothing to take back.
    std::swap(rows[0], rows[1]);
    for (items::MassReplacementRow &r : rows)
        r.SelectLine = true;
    // The kit's own code goes into a line of the kit's own bill, which the database rejects. The
    // exception reaches the caller, and both reads below must still find the bolt.
    EXPECT_ANY_THROW(items::UpdateMassReplacementRows(rows, QStringLiteral("Item Code"), QStringLiteral("BOLTKIT-M8")));
    EXPECT_EQ(text(QStringLiteral("select COMPONENTCODE from KITSETCONTENTS where SYSUNIQUEID = 912")),
              QStringLiteral("BOLT-M8"));
    EXPECT_EQ(text(QStringLiteral("select LINECODE from BOMLINES where SYSUNIQUEID = 901")), QStringLiteral("BOLT-M8"));
}

TEST_F(StockCorrectionTest, MassReplacementDialogRefusesAndUpdates)
{
    billsAndKitsets();
    items::TfrmMassReplacement f;
    ASSERT_TRUE(activate(&f));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Mass Replacement"));
    EXPECT_EQ(f.cbxOldCodeType->currentText(), QStringLiteral("Item Code"));
    EXPECT_EQ(f.parentTypesText(), QStringLiteral("None selected"));
    f.edtOldCode->setFocus();
    // The code is typed as a user would, and the events are processed so that the look-up can fill
    // in description and unit before they are read.
    QTest::keyClicks(f.edtOldCode, QStringLiteral("BOLT-M8"));
    QCoreApplication::processEvents();
    EXPECT_EQ(f.edtOldDescription->text(), QStringLiteral("Bolt M8"));
    EXPECT_EQ(f.edtOldUnit->text(), QStringLiteral("EA"));
    // Retrieve waits for a parent type.
    EXPECT_FALSE(f.btnRetrieve->isEnabled());
    // Items 0 and 1 of the list are the bills and the kitsets, as the chosen types confirm below.
    f.cbxParentTypes->setItemChecked(0, true);
    f.cbxParentTypes->setItemChecked(1, true);
    EXPECT_TRUE(f.btnRetrieve->isEnabled());
    EXPECT_EQ(f.chosenParentTypes(), (QStringList{QStringLiteral("Bills of Material"), QStringLiteral("Kitsets")}));
    f.btnRetrieve->click();
    ASSERT_EQ(f.tblSelected_->recordCount(), 3);

    // The refusals in order, nothing written.
    f.btnUpdate->click();
    EXPECT_EQ(lastMessage(), QStringLiteral("Please Select a Replacement Code"));
    f.edtNewCode->setFocus();
    // The replacement is checked against the master of its code type when Update is clicked. A
    // refusal leaves the dialog open with its entries, so the code can be corrected.
    QTest::keyClicks(f.edtNewCode, QStringLiteral("NOSUCH"));
    f.btnUpdate->click();
    EXPECT_EQ(lastMessage(), QStringLiteral("Sorry - This Item Code does not exist"));
    EXPECT_TRUE(f.isVisible());
    f.edtNewCode->clear();
    QTest::keyClicks(f.edtNewCode, QStringLiteral("NUT-M8"));
    QCoreApplication::processEvents();
    // A new replacement empties the grid; nothing ticked writes nothing.
    EXPECT_EQ(f.tblSelected_->recordCount(), 0);
    f.btnRetrieve->click();
    ASSERT_EQ(f.tblSelected_->recordCount(), 3);
    EXPECT_EQ(f.tblSelected_->valueAt(0, QStringLiteral("NewUnit")).toString(), QStringLiteral("EA"));
    // Ticking all and then unticking all leaves a full grid with no row selected. Update accepts
    // that, reports completion and closes, and the counts below show that no line took the nut.
    f.btnSelectAll->click();
    f.btnDeselectAll->click();
    f.btnUpdate->click();
    EXPECT_EQ(lastMessage(), QStringLiteral("Update complete"));
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(count(QStringLiteral("select count(*) from BOMLINES where LINECODE = 'NUT-M8'")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from KITSETCONTENTS where COMPONENTCODE = 'NUT-M8'")), 0);
}

// --- unit and attribute change

TEST_F(StockCorrectionTest, UnitChangeMovesTheQuantityIntoTheNewUnitAtItsCost)
{
    receive(QStringLiteral("BOLT-M8"), QStringLiteral("EA"), 1000, 0.18);
    const qint64 row = committed(QStringLiteral("select SYSUNIQUEID from INVENTORY where ITEMCODE = 'BOLT-M8'")).toLongLong();
    // Moves 200 out of the EA row and 2 into BOX, both quantities given by the caller. It is
    // written as a pair of MOVE movements, one negative and one positive, from which the stock
    // rows follow.
    items::WriteInventoryUnitChange(row, 200, QStringLiteral("BOX"), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from INVENTORYTRANSACTIONS where ADJUSTREFERENCE = "
                                   "'Inventory Unit Change' and ADJUSTSOURCE = 'TRANSFERRED' and ADJUSTTYPE = 'MOVE' "
                                   "and cast(ADJUSTMENTDATE as date) = current_date")),
              2);
    // The outgoing half keeps the unit and the cost of the stock it is taken from, 0.18 for one
    // EA.
    EXPECT_EQ(text(QStringLiteral("select INVENTORYUNIT || ' ' || cast(INVENTORYQTY as integer) || ' ' || LASTCOST "
                                  "from INVENTORYTRANSACTIONS where ADJUSTREFERENCE = 'Inventory Unit Change' and "
                                  "INVENTORYQTY < 0")),
              QStringLiteral("EA -200 0.1800"));
    // The cost is restated for the new unit: 0.18 x 100 = 18.00 for a BOX. The value therefore
    // balances, 200 x 0.18 = 36.00 going out and 2 x 18.00 = 36.00 coming in.
    EXPECT_EQ(text(QStringLiteral("select INVENTORYUNIT || ' ' || cast(INVENTORYQTY as integer) || ' ' || LASTCOST "
                                  "|| ' ' || AVERAGECOST from INVENTORYTRANSACTIONS where ADJUSTREFERENCE = "
                                  "'Inventory Unit Change' and INVENTORYQTY > 0")),
              QStringLiteral("BOX 2 18.0000 18.0000"));
    EXPECT_DOUBLE_EQ(number(QStringLiteral("select INVENTORYQTY from INVENTORY where INVENTORYUNIT = 'EA'")), 800);
    EXPECT_EQ(text(QStringLiteral("select cast(INVENTORYQTY as integer) || ' ' || LASTCOST || ' ' || ITEMAVERAGECOST "
                                  "from INVENTORY where INVENTORYUNIT = 'BOX'")),
              QStringLiteral("2 18.0000 18.0000"));
    // The item's on-hand quantity is kept in its base unit, so the change leaves it alone: 800 EA
    // + 2 BOX x 100 = 1000.
    EXPECT_DOUBLE_EQ(number(QStringLiteral("select ONHANDQTY from ITEMMASTER where ITEMCODE = 'BOLT-M8'")), 1000);

    // A unit without a factor writes nothing.
    exec(QStringLiteral("insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('BOLT-M8', 'BAG', 0)"));
    // BAG has a row with factor 0 and PCE has no row at all. Both are treated as having no factor,
    // with the same message, as neither can give a cost or a quantity.
    for (const char *unit : {"BAG", "PCE"}) {
        SCOPED_TRACE(unit);
        try {
            items::WriteInventoryUnitChange(row, 10, QLatin1String(unit), 1);
            ADD_FAILURE() << "written";
        } catch (const std::exception &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("No conversion factor for unit ") + QLatin1String(unit));
        }
    }
    // Still the 2 movements of the first change: the refusal comes before either half is written,
    // so no lone negative movement is left behind.
    EXPECT_EQ(count(QStringLiteral("select count(*) from INVENTORYTRANSACTIONS where ADJUSTREFERENCE = "
                                   "'Inventory Unit Change'")),
              2);
}

TEST_F(StockCorrectionTest, ChangeUnitDialogWorksOutTheQuantityAndRefuses)
{
    // The factors: EA 1, BOX 100; a unit with no row has none.
    EXPECT_DOUBLE_EQ(inventory::ConvertUnitQuantity(QStringLiteral("BOLT-M8"), QStringLiteral("EA"),
                                                    QStringLiteral("200"), QStringLiteral("BOX")),
                     2);
    // The quantity is multiplied by the factor of its own unit and divided by that of the target:
    // 200 x 1 / 100 = 2 one way, 2 x 100 / 1 = 200 back. A missing factor or an empty quantity
    // gives 0 and no error.
    EXPECT_DOUBLE_EQ(inventory::ConvertUnitQuantity(QStringLiteral("BOLT-M8"), QStringLiteral("BOX"),
                                                    QStringLiteral("2"), QStringLiteral("EA")),
                     200);
    EXPECT_DOUBLE_EQ(inventory::ConvertUnitQuantity(QStringLiteral("BOLT-M8"), QStringLiteral("EA"),
                                                    QStringLiteral("200"), QStringLiteral("PCE")),
                     0);
    EXPECT_DOUBLE_EQ(inventory::ConvertUnitQuantity(QStringLiteral("BOLT-M8"), QStringLiteral("EA"), QString(),
                                                    QStringLiteral("BOX")),
                     0);

    inventory::TfrmChangeUOM d(QStringLiteral("BOLT-M8"), QStringLiteral("EA"), 1);
    ASSERT_TRUE(activate(&d));
    EXPECT_TRUE(d.edtFromUnit->isReadOnly());
    // Selecting the text first makes the typed 200 replace what the field holds; otherwise the
    // digits would be added to it.
    d.edtFromQty->selectAll();
    QTest::keyClicks(d.edtFromQty, QStringLiteral("200"));
    d.btnUpdate->click();
    EXPECT_EQ(lastMessage(), QStringLiteral("Please select the To Unit"));
    d.edtToUnit->setFocus();
    QTest::keyClicks(d.edtToUnit, QStringLiteral("EA"));
    d.btnUpdate->click();
    EXPECT_EQ(lastMessage(), QStringLiteral("Please select a To Unit different to the From Unit"));
    // Neither refusal counts as a confirmation, so a caller that checks confirmed() writes nothing
    // after them.
    EXPECT_FALSE(d.confirmed());
    d.edtToUnit->clear();
    QTest::keyClicks(d.edtToUnit, QStringLiteral("BOX"));
    // The target quantity follows the typed unit without a further step, 200 EA giving 2 BOX.
    EXPECT_EQ(d.edtToQty->text(), QStringLiteral("2"));
    d.btnUpdate->click();
    EXPECT_TRUE(d.confirmed());
}

TEST_F(StockCorrectionTest, AttributeChangeIsStoredWithItsMovementOrNotAtAll)
{
    // Batch tracking is switched on before the screen opens, because the item's tracking settings
    // decide which attribute columns are shown.
    exec(QStringLiteral("update ITEMMASTER set BATCHTRACKED = 1 where ITEMCODE = 'BOLT-M8'"));
    receive(QStringLiteral("BOLT-M8"), QStringLiteral("EA"), 10, 2, QStringLiteral("B1"));
    items::TfrmInventoryUnitChange f;
    ASSERT_TRUE(activate(&f));
    f.locateCode(QStringLiteral("BOLT-M8"));
    QCoreApplication::processEvents();
    ASSERT_EQ(f.qryInventory_->recordCount(), 1);
    // Only the tracked kind shows and takes typing.
    const auto shown = [&f](const char *field) {
        // A column that the grid lacks altogether counts as not shown, which also keeps the null
        // pointer from being used.
        ui::TGridColumn *c = f.DBInventoryView->columnByFieldName(QLatin1String(field));
        return c && c->isVisible();
    };
    EXPECT_TRUE(shown("BATCHNO"));
    for (const char *hidden : {"SERIALNO", "EXPIRYDATE", "REVISIONNO", "ITEMGRADE", "ITEMCOLOUR", "ITEMSIZE"})
        EXPECT_FALSE(shown(hidden)) << hidden;
    // Leaving the cell puts B2 into the dataset's pending edit only; the stored row keeps B1 until
    // Save.
    typeIntoCell(f.DBInventoryView, 0, columnOf(f.DBInventoryView, QStringLiteral("BATCHNO")), QStringLiteral("B2"));
    ASSERT_TRUE(f.qryInventory_->isEditing());
    EXPECT_EQ(f.qryInventory_->fieldByName(QStringLiteral("BATCHNO")).asString(), QStringLiteral("B2"));

    // A movement the database refuses keeps the row as it was, in edit.
    exec(QStringLiteral("create exception TEST_NOMOVE 'No movements today'"));
    // Refused while the marker row exists.
    exec(QStringLiteral("insert into INVENTORYTEMPLATES (TEMPLATECODE) values ('NOMOVE')"));
    // The trigger stays in place for the rest of the test, and deleting the marker row is what
    // lets movements through again.
    exec(QStringLiteral("create trigger TEST_NOMOVE for INVENTORYTRANSACTIONS before insert as begin "
                        "if (exists (select 1 from INVENTORYTEMPLATES where TEMPLATECODE = 'NOMOVE')) then "
                        "exception TEST_NOMOVE; end"));
    f.acSave->trigger();
    // The change of the row and its movement succeed or fail together. After the refusal the typed
    // B2 is still in the edit buffer, while the database still holds B1.
    EXPECT_TRUE(f.qryInventory_->isEditing());
    // The message has two parts: the database's own reason first, then on a new line the fixed
    // sentence. Both ends are checked, since the text between them may carry further details.
    EXPECT_TRUE(lastMessage().endsWith(QStringLiteral("\nInventory Transaction Record was not written")))
        << lastMessage().toStdString();
    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("No movements today"))) << lastMessage().toStdString();
    EXPECT_EQ(text(QStringLiteral("select BATCHNO from INVENTORY where ITEMCODE = 'BOLT-M8'")), QStringLiteral("B1"));
    exec(QStringLiteral("delete from INVENTORYTEMPLATES where TEMPLATECODE = 'NOMOVE'"));

    // The second Save uses the same pending edit, without B2 being typed again.
    f.acSave->trigger();
    EXPECT_FALSE(f.qryInventory_->isEditing());
    EXPECT_EQ(text(QStringLiteral("select BATCHNO from INVENTORY where ITEMCODE = 'BOLT-M8'")), QStringLiteral("B2"));
    // The movement records the new batch with a quantity of 0, so it documents the change without
    // altering the stock, which stays at 10.
    EXPECT_EQ(text(QStringLiteral("select ADJUSTSOURCE || '/' || ADJUSTTYPE || '/' || BATCHNO || '/' || "
                                  "cast(INVENTORYQTY as integer) from INVENTORYTRANSACTIONS "
                                  "where ADJUSTREFERENCE = 'Inventory Change'")),
              QStringLiteral("TRANSFERRED/MOVE/B2/0"));
    EXPECT_DOUBLE_EQ(number(QStringLiteral("select INVENTORYQTY from INVENTORY where ITEMCODE = 'BOLT-M8'")), 10);
    f.close();
}

TEST_F(StockCorrectionTest, UnitChangeScreenWritesThePairFromTheDialog)
{
    receive(QStringLiteral("BOLT-M8"), QStringLiteral("EA"), 1000, 0.18);
    // Stands in for the dialog's reply. The routine below captures it by reference, so later
    // changes to this map decide what the next click on the button receives.
    QVariantMap answer{{QStringLiteral("confirmed"), true}, {QStringLiteral("to-unit"), QStringLiteral("BOX")},
                       {QStringLiteral("to-qty"), 2.0}, {QStringLiteral("from-qty"), 200.0}};
    QList<QVariantList> calls;
    // Takes the place of the real unit dialog, which would otherwise wait for input, and records
    // the arguments that the screen passes to it.
    core::RegisterOpenRoutine(QStringLiteral("ChangeUnitOfMeasure"), [&](const QVariantList &args) {
        calls << args;
        return QVariant(answer);
    });
    items::TfrmInventoryUnitChange f;
    ASSERT_TRUE(activate(&f));
    f.locateCode(QStringLiteral("BOLT-M8"));
    QCoreApplication::processEvents();
    ASSERT_EQ(f.qryInventory_->recordCount(), 1);
    f.btnChangeUnit->click();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0], (QVariantList{QStringLiteral("BOLT-M8"), QStringLiteral("EA"), 1.0}));
    EXPECT_EQ(count(QStringLiteral("select count(*) from INVENTORYTRANSACTIONS where ADJUSTREFERENCE = "
                                   "'Inventory Unit Change'")),
              2);
    // The list is refreshed some time after the click, so the test waits up to five seconds for
    // the second row, the new BOX stock beside the remaining EA.
    EXPECT_TRUE(QTest::qWaitFor([&f] { return f.qryInventory_->recordCount() == 2; }, 5000));

    // Not confirmed: nothing.
    answer.insert(QStringLiteral("confirmed"), false);
    f.btnChangeUnit->click();
    // A unit without a factor: the reason and nothing written.
    answer.insert(QStringLiteral("confirmed"), true);
    answer.insert(QStringLiteral("to-unit"), QStringLiteral("PCE"));
    f.btnChangeUnit->click();
    EXPECT_EQ(lastMessage(),
              QStringLiteral("No conversion factor for unit PCE\nInventory Transaction Record was not written"));
    // Covers both clicks above: the unconfirmed reply and the unit without a factor each leave the
    // count at the first pair.
    EXPECT_EQ(count(QStringLiteral("select count(*) from INVENTORYTRANSACTIONS where ADJUSTREFERENCE = "
                                   "'Inventory Unit Change'")),
              2);
    // The registered routine refers to local variables of this test, so it has to be removed
    // before they go out of scope; a later call would reach destroyed objects.
    core::RegisterOpenRoutine(QStringLiteral("ChangeUnitOfMeasure"), {});
    f.close();
}

// --- base unit swap

TEST_F(StockCorrectionTest, BaseUnitSwapReplacesTheUnitEverywhereOrNowhere)
{
    receive(QStringLiteral("BOLT-M8"), QStringLiteral("EA"), 10, 1);
    // The nut shares the unit EA and goes through the same tables. It is the control: a swap for
    // the bolt must not touch any EA that belongs to another item.
    receive(QStringLiteral("NUT-M8"), QStringLiteral("EA"), 10, 1);
    // PCE has a factor of 1, so quantities stay true when the unit is renamed. BOX, at 100, is the
    // unit that the swap has to refuse.
    exec(QStringLiteral("insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('BOLT-M8', 'PCE', 1)"));
    for (const char *item : {"BOLT-M8", "NUT-M8"})
        exec(QStringLiteral("insert into SALESLINES (ORDERNUMBER, CODETYPE, LINECODE, LINEUNIT) values ('SO1', "
                            "'Item Code', :I, 'EA')"),
             {{QStringLiteral("I"), QLatin1String(item)}});
    exec(QStringLiteral("insert into SALESLINES (ORDERNUMBER, CODETYPE, LINECODE, LINEUNIT) values ('SO1', "
                        "'Descriptor Code', 'BOLT-M8', 'EA')"));
    // A posted stock batch's line follows too.
    exec(QStringLiteral("insert into INVENTORYADJUSTMENTS (ADJUSTMENTNO, ADJUSTMENTDATE) values (42, current_date)"));
    exec(QStringLiteral("insert into INVENTORYADJUSTLINES (ADJUSTMENTNO, ITEMCODE, WAREHOUSECODE, LOCATION, UNIT, "
                        "ADJUSTMENTTYPE, ADJUSTMENTQTY, ADJUSTMENTCOST) values (42, 'BOLT-M8', 'MAIN', 'A1', 'EA', "
                        "'Stock Take', 5, 1)"));
    // The status is set after the line has been inserted, so the line belongs to a batch that is
    // already posted when the swap runs.
    exec(QStringLiteral("update INVENTORYADJUSTMENTS set ADJUSTMENTSTATUS = 'Updated' where ADJUSTMENTNO = 42"));
    // A matrix cell of the bolt, one of the descriptor of that code, and a
    // serial kit of the bolt holding the bolt.
    exec(QStringLiteral("insert into MATRIXMASTER (MATRIXSTYLE, MATRIXDESCRIPTION, MATRIXTYPE) values ('M', 'M', 'XY')"));
    for (const char *type : {"Item Code", "Descriptor Code"})
        exec(QStringLiteral("insert into MATRIXDIMENSIONS (MATRIXSTYLE, CODETYPE, LINECODE, LINEUNIT) values ('M', :T, "
                            "'BOLT-M8', 'EA')"),
             {{QStringLiteral("T"), QLatin1String(type)}});
    exec(QStringLiteral("insert into SERIALKITS (SYSUNIQUEID, ITEMCODE, ITEMUNIT, KITSERIALNO) values (77, 'BOLT-M8', "
                        "'EA', 'K1')"));
    // The bolt appears twice, as the kit itself and as its component, in two different unit
    // columns. Both have to change.
    exec(QStringLiteral("insert into SERIALKITCONTENTS (HEADERSYSUNIQUEID, ITEMCODE, KITSERIALNO, COMPONENTCODE, "
                        "COMPONENTUNIT) values (77, 'BOLT-M8', 'K1', 'BOLT-M8', 'EA')"));
    // The refusals before anything runs.
    EXPECT_EQ(items::BaseUnitSwapRefusal(QStringLiteral(" "), QStringLiteral("EA"), QStringLiteral("PCE")),
              QStringLiteral("Please select a Code"));
    EXPECT_EQ(items::BaseUnitSwapRefusal(QStringLiteral("BOLT-M8"), QStringLiteral("EA"), QStringLiteral(" ")),
              QStringLiteral("Please select a Unit"));
    EXPECT_EQ(items::BaseUnitSwapRefusal(QStringLiteral("BOLT-M8"), QStringLiteral("EA"), QStringLiteral("EA")),
              QStringLiteral("Please select a To Unit different to the From Unit"));

    // The swap needs the database to itself, and the inserts above went through the test's own
    // attachment. Left open, it would count as another user and the screen would be refused.
    testsupport::closeSharedAttachments();
    items::TfrmUnitSwap f(true);
    ASSERT_TRUE(activate(&f));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Item Base Unit Swap"));
    EXPECT_TRUE(f.lblNote->isVisible());
    f.edtCode->setFocus();
    QTest::keyClicks(f.edtCode, QStringLiteral("BOLT-M8"));
    EXPECT_EQ(f.edtExistingUnit->text(), QStringLiteral("EA"));
    // BOX holds 100: refused by the database, nothing changed, no lock.
    QTest::keyClicks(f.edtNewUnit, QStringLiteral("BOX"));
    f.btnApply->click();
    EXPECT_EQ(lastMessage(), QStringLiteral("an error occured\nThe new unit must exist in the Item Units table with a "
                                            "conversion factor of 1"));
    // A failed swap closes the screen, whereas the successful one further down leaves it open.
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(text(QStringLiteral("select ITEMUNIT from ITEMMASTER where ITEMCODE = 'BOLT-M8'")), QStringLiteral("EA"));
    // The GLOBALNAMECHANGE row in USERLOG is the lock for the time of the swap. It must be gone
    // after a failure too, or it would outlast the run that set it.
    EXPECT_EQ(count(QStringLiteral("select count(*) from USERLOG where USERNAME = 'GLOBALNAMECHANGE'")), 0);
    // Firebird keeps USER_SESSION variables per connection, so this is asked on the company
    // database's own connection; the test's attachment could not see the value. Null means that
    // the session is no longer marked as running a swap.
    EXPECT_TRUE(db::selectValue(core::companyDatabase(),
                                QStringLiteral("select RDB$GET_CONTEXT('USER_SESSION', 'TVN_GLOBALNAMECHANGE') "
                                               "from RDB$DATABASE"),
                                {}, core::companyReadTransaction())
                    .isNull());

    // The checks above read through the test's attachment and so opened it again; it has to be
    // closed once more before the second attempt.
    testsupport::closeSharedAttachments();
    items::TfrmUnitSwap g(true);
    ASSERT_TRUE(activate(&g));
    QTest::keyClicks(g.edtCode, QStringLiteral("BOLT-M8"));
    QTest::keyClicks(g.edtNewUnit, QStringLiteral("PCE"));
    g.btnApply->click();
    EXPECT_EQ(lastMessage(), QStringLiteral("The Change has completed successfully"));
    EXPECT_TRUE(g.isVisible());
    EXPECT_EQ(text(QStringLiteral("select ITEMUNIT from ITEMMASTER where ITEMCODE = 'BOLT-M8'")), QStringLiteral("PCE"));
    EXPECT_EQ(text(QStringLiteral("select INVENTORYUNIT from INVENTORY where ITEMCODE = 'BOLT-M8'")), QStringLiteral("PCE"));
    // Past movements are rewritten along with the current stock, so no movement of the bolt is
    // left in the old unit.
    EXPECT_EQ(count(QStringLiteral("select count(*) from INVENTORYTRANSACTIONS where ITEMCODE = 'BOLT-M8' and "
                                   "INVENTORYUNIT = 'EA'")),
              0);
    EXPECT_EQ(text(QStringLiteral("select LINEUNIT from SALESLINES where LINECODE = 'BOLT-M8' and CODETYPE = "
                                  "'Item Code'")),
              QStringLiteral("PCE"));
    // The order line of the descriptor has the same code but another code type, and it keeps EA.
    // The matrix cells below are told apart in the same way.
    EXPECT_EQ(text(QStringLiteral("select LINEUNIT from SALESLINES where LINECODE = 'BOLT-M8' and CODETYPE = "
                                  "'Descriptor Code'")),
              QStringLiteral("EA"));
    EXPECT_EQ(text(QStringLiteral("select UNIT from INVENTORYADJUSTLINES where ADJUSTMENTNO = 42")), QStringLiteral("PCE"));
    EXPECT_EQ(text(QStringLiteral("select list(CODETYPE || '=' || LINEUNIT, ',') from (select CODETYPE, LINEUNIT "
                                  "from MATRIXDIMENSIONS order by CODETYPE)")),
              QStringLiteral("Descriptor Code=EA,Item Code=PCE"));
    EXPECT_EQ(text(QStringLiteral("select K.ITEMUNIT || '|' || C.COMPONENTUNIT from SERIALKITS K join "
                                  "SERIALKITCONTENTS C on C.HEADERSYSUNIQUEID = K.SYSUNIQUEID")),
              QStringLiteral("PCE|PCE"));
    EXPECT_EQ(text(QStringLiteral("select ITEMUNIT from ITEMMASTER where ITEMCODE = 'NUT-M8'")), QStringLiteral("EA"));
    EXPECT_EQ(text(QStringLiteral("select INVENTORYUNIT from INVENTORY where ITEMCODE = 'NUT-M8'")), QStringLiteral("EA"));
    // The old base unit's conversion row is removed with the swap, so EA is no longer a unit of
    // the bolt.
    EXPECT_EQ(count(QStringLiteral("select count(*) from ITEMUNITS where ITEMCODE = 'BOLT-M8' and TOUNIT = 'EA'")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from USERLOG where USERNAME = 'GLOBALNAMECHANGE'")), 0);
    g.close();
}

TEST_F(StockCorrectionTest, BaseUnitSwapNeedsTheDatabaseToItself)
{
    // The test's own attachment stands for another user.
    (void)committed(QStringLiteral("select count(*) from ITEMMASTER"));
    // The refusal comes as a message, and the call returns without opening the screen. The last
    // check confirms that no modal window was left waiting.
    items::ShowBaseUnitSwap(true);
    EXPECT_EQ(lastMessage(), QStringLiteral("This screen or action requires exclusive use of the database, please log "
                                            "out other users and try again"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace

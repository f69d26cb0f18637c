// Serial kits as the stock path makes them and the screen completes them:
// a kit item's serial received makes its kit with the kit list's lines, the
// kit is issued when the serial leaves stock and active when it returns,
// the line counts follow the contents, and a content line's tracking cells
// open only for what its component tracks.
#include "itemstest.h"

#include "core/maindm.h"
#include "items/frmserialkits.h"
#include "platform/ui/actions.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QTabWidget>

namespace {

// Each test starts from the same stock: a kit list PUMPKIT of three lines, a kit item of the same
// code that names it, and one location to move stock through. The tests never insert into
// SERIALKITS themselves. move() writes an inventory transaction, the kit rows follow from it, and
// kit() reads the outcome back as one short text. open() shows the screen over the same rows, so
// what is typed there can be checked with kit() as well.
class SerialKitsTest : public itemstest::ItemsTest {
protected:
    void SetUp() override
    {
        ItemsTest::SetUp();
        exec(QStringLiteral("update SYSTEMMASTER set CANCELCONFIRMATION = 0"));
        // The bolt sets no tracking flag, so a kit line of it is never counted as missing its
        // tracking. That is why a fresh kit shows 1 missing and not 2.
        exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS) "
                            "values ('BOLT-M8', 'Steel bolt M8', 'EA', 'Active')"));
        // The nut is tracked by batch, the seal by serial alone.
        exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, BATCHTRACKED) "
                            "values ('NUT-M8', 'Steel nut M8', 'EA', 'Active', 1)"));
        // The seal's unit PCE differs from the EA of the other items, so a unit filled in from
        // this row can be told from one that was merely left standing.
        exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, SERIALTRACKED) "
                            "values ('SEAL', 'Pump seal', 'PCE', 'Active', 1)"));
        exec(QStringLiteral("insert into LISTMASTER (LISTCODE, LISTDESCRIPTION) values ('PUMPKIT', 'Pump kit')"));
        for (const auto &[line, code, qty] : {std::tuple{1, "BOLT-M8", 4}, std::tuple{2, "NUT-M8", 4},
                                              std::tuple{3, "LABOUR", 1}})
            exec(QStringLiteral("insert into LISTLINES (LISTCODE, LINENUMBER, CODETYPE, LINECODE, LINEUNIT, LINEQTY) "
                                "values ('PUMPKIT', :N, :T, :C, 'EA', :Q)"),
                 {{QStringLiteral("N"), line}, {QStringLiteral("C"), QLatin1String(code)}, {QStringLiteral("Q"), qty},
                  {QStringLiteral("T"), line == 3 ? QStringLiteral("Descriptor Code") : QStringLiteral("Item Code")}});
        // The kit item needs its list code as well as the SERIALKIT flag: SERIALKITLISTCODE is
        // what leads from the item to the lines above. It is serial tracked itself, as a kit
        // belongs to one serial number.
        exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, SERIALTRACKED, "
                            "SERIALKIT, SERIALKITLISTCODE) values ('PUMPKIT', 'Bilge pump kit', 'EA', 'Active', 1, 1, "
                            "'PUMPKIT')"));
        exec(QStringLiteral("insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) values ('MAIN', 'Head Office')"));
        exec(QStringLiteral("insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('MAIN', 'A1')"));
        // Messages shown so far are dropped, so that lastMessageText() in a test speaks of that
        // test's own steps.
        ui::clearShownMessages();
    }

    // Books a quantity of one serial into or out of MAIN/A1. The sign chooses the type and also
    // stays on the quantity: 1 is stored as ADD with 1, -1 as SUBTRACT with -1. An empty serial
    // stands for stock without one.
    void move(const char *item, const char *serial, int qty)
    {
        exec(QStringLiteral("insert into INVENTORYTRANSACTIONS (ADJUSTSOURCE, ADJUSTTYPE, ADJUSTREFERENCE, "
                            "ADJUSTMENTDATE, ITEMCODE, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, SERIALNO, "
                            "INVENTORYQTY, LASTCOST) values ('ADJUSTMENT', :T, 'Test', current_date, :I, 'MAIN', 'A1', "
                            "'EA', :S, :Q, 150)"),
             {{QStringLiteral("T"), qty > 0 ? QStringLiteral("ADD") : QStringLiteral("SUBTRACT")},
              {QStringLiteral("I"), QLatin1String(item)}, {QStringLiteral("S"), QLatin1String(serial)},
              {QStringLiteral("Q"), qty}});
    }

    // Gives "status|content lines|lines missing tracking", so "Active|2|1" is an active kit of two
    // lines, one of them incomplete. In SQL a null operand makes the whole concatenation null, so
    // a count left null fails the comparison instead of passing as 0.
    QString kit(const char *serial) const
    {
        return committed(QStringLiteral("select SERIALKITSTATUS || '|' || NOCONTENTLINES || '|' || NOLINESMISSINGTRACKING "
                                        "from SERIALKITS where ITEMCODE = 'PUMPKIT' and KITSERIALNO = :S"),
                         {{QStringLiteral("S"), QLatin1String(serial)}})
            .toString();
    }

    TfrmSerialKits *open()
    {
        if (core::dmModule()->ReadTransaction->inTransaction())
            core::dmModule()->ReadTransaction->commitRetaining();
        // The menu action returns no form, so the screen is looked up among the visible top-level
        // windows. The first match is taken, which is why a test should have only one such screen
        // open. Null means that none appeared, and callers must check for it.
        core::dmModule()->MainActions->find(QStringLiteral("acSerialKits"))->trigger();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TfrmSerialKits *>(w); f && f->isVisible()) {
                activate(f);
                return f;
            }
        return nullptr;
    }
};

TEST_F(SerialKitsTest, AReceivedSerialMakesItsKitWhichFollowsTheSerialsStock)
{
    // An item that is no serial kit, and a kit item without a serial, make none.
    move("BOLT-M8", "", 10);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from SERIALKITS")).toInt(), 0);

    move("PUMPKIT", "PK-001", 1);
    // The item lines of the list, not its descriptor; the nut's batch is
    // still to be filled in.
    EXPECT_EQ(kit("PK-001"), QStringLiteral("Active|2|1"));
    // The inner select orders the rows before list() joins them, which gives the expected text a
    // fixed order. The cast drops the decimals of the quantity, so 4 compares as "4".
    EXPECT_EQ(committed(QStringLiteral("select list(COMPONENTCODE || ' ' || cast(COMPONENTQUANTITY as integer) || ' ' "
                                       "|| COMPONENTUNIT || ' ' || KITSERIALNO, ',') from (select * from SERIALKITCONTENTS "
                                       "order by COMPONENTCODE)"))
                  .toString(),
              QStringLiteral("BOLT-M8 4 EA PK-001,NUT-M8 4 EA PK-001"));

    // Filling the batch completes the kit; the counts follow added and
    // deleted lines.
    exec(QStringLiteral("update SERIALKITCONTENTS set BATCHNO = 'B7' where COMPONENTCODE = 'NUT-M8'"));
    EXPECT_EQ(kit("PK-001"), QStringLiteral("Active|2|0"));
    // There is no where clause, so this adds one seal per kit and relies on there being a single
    // kit. The seal comes without a serial number, so both counts rise: from 2|0 to 3|1.
    exec(QStringLiteral("insert into SERIALKITCONTENTS (HEADERSYSUNIQUEID, COMPONENTCODE, COMPONENTUNIT) "
                        "select SYSUNIQUEID, 'SEAL', 'PCE' from SERIALKITS"));
    EXPECT_EQ(kit("PK-001"), QStringLiteral("Active|3|1"));
    exec(QStringLiteral("delete from SERIALKITCONTENTS where COMPONENTCODE = 'SEAL'"));
    EXPECT_EQ(kit("PK-001"), QStringLiteral("Active|2|0"));

    // Issued when it leaves stock, active again when it comes back; never
    // a second kit.
    move("PUMPKIT", "PK-001", -1);
    EXPECT_EQ(kit("PK-001"), QStringLiteral("Issued|2|0"));
    move("PUMPKIT", "PK-001", 1);
    EXPECT_EQ(kit("PK-001"), QStringLiteral("Active|2|0"));
    // The return found the existing kit again: its header is still the only one and its two lines
    // were not copied in a second time. The status check alone would not show a duplicate.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from SERIALKITS")).toInt(), 1);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from SERIALKITCONTENTS")).toInt(), 2);

    // A kit deleted takes its contents.
    exec(QStringLiteral("delete from SERIALKITS"));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from SERIALKITCONTENTS")).toInt(), 0);
}

TEST_F(SerialKitsTest, TheScreenListsTheKitsAndOpensOnlyTheTrackedCellsOfALine)
{
    move("PUMPKIT", "PK-001", 1);
    move("PUMPKIT", "PK-002", 1);
    // PK-002 is received and issued again, which leaves one active and one issued kit: the list
    // must show 1 row at first and 2 with the box ticked.
    move("PUMPKIT", "PK-002", -1);
    TfrmSerialKits *f = open();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Serial Kits"));
    // The issued kit shows only when asked for.
    EXPECT_EQ(f->qryMaster_->recordCount(), 1);
    EXPECT_EQ(f->qryMaster_->fieldByName(QStringLiteral("KITSERIALNO")).asString(), QStringLiteral("PK-001"));
    auto *issued = f->findChild<QCheckBox *>(QStringLiteral("chbxListStatus"));
    ASSERT_TRUE(issued);
    EXPECT_EQ(issued->text(), QStringLiteral("Include Issued"));
    issued->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(f->qryMaster_->recordCount(), 2);
    // Kits come from stock movements, so adding is offered neither on the list nor on the entry
    // page. The button appears only once the page of content lines is in front.
    EXPECT_FALSE(f->findChild<QWidget *>(QStringLiteral("btnAdd"))->isVisible());

    // Rereading the list with the issued kit may leave another row current. The steps below all
    // work on PK-001, so it is looked up again.
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("KITSERIALNO"), QStringLiteral("PK-001")));
    f->showEntryPage();
    EXPECT_FALSE(f->findChild<QWidget *>(QStringLiteral("btnAdd"))->isVisible());
    EXPECT_TRUE(f->findChild<QWidget *>(QStringLiteral("btnSave"))->isVisible());
    f->pcMaster->setCurrentWidget(f->linesPage(0));
    ASSERT_EQ(f->linesPageShown(), 0);
    EXPECT_TRUE(f->findChild<QWidget *>(QStringLiteral("btnAdd"))->isVisible());
    EXPECT_EQ(f->findChild<QGroupBox *>(QStringLiteral("gbLines"))->title(),
              QStringLiteral("Item Code: PUMPKIT Serial No: PK-001"));
    ASSERT_EQ(f->qryDetailLines_->recordCount(), 2);

    // A new line: one of the kit's, quantity 1, refused until it has a
    // component and a unit.
    f->acAdd->trigger();
    ASSERT_EQ(f->qryDetailLines_->state(), db::DataSetState::Insert);
    EXPECT_EQ(f->qryDetailLines_->fieldByName(QStringLiteral("COMPONENTQUANTITY")).asInt(), 1);
    EXPECT_EQ(f->qryDetailLines_->fieldByName(QStringLiteral("ITEMCODE")).asString(), QStringLiteral("PUMPKIT"));
    EXPECT_EQ(f->qryDetailLines_->fieldByName(QStringLiteral("KITSERIALNO")).asString(), QStringLiteral("PK-001"));
    // F6 tries to store the line. A refusal shows its message and leaves the data set in Insert,
    // so the same line can be completed and stored later.
    QTest::keyClick(f, Qt::Key_F6);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please enter a Component Code"));
    // An unknown code is enough to get past the component check, but no item supplies a unit for
    // it, so the next refusal is about the unit.
    f->qryDetailLines_->fieldByName(QStringLiteral("COMPONENTCODE")).setValue(QStringLiteral("NOSUCH"));
    QTest::keyClick(f, Qt::Key_F6);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please enter a Unit"));
    EXPECT_EQ(f->qryDetailLines_->state(), db::DataSetState::Insert);
    // A known code fills in unit and description from the item at once, before the line is stored.
    f->qryDetailLines_->fieldByName(QStringLiteral("COMPONENTCODE")).setValue(QStringLiteral("SEAL"));
    EXPECT_EQ(f->qryDetailLines_->fieldByName(QStringLiteral("COMPONENTUNIT")).asString(), QStringLiteral("PCE"));
    EXPECT_EQ(f->qryDetailLines_->fieldByName(QStringLiteral("COMPONENTDESCRIPTION")).asString(),
              QStringLiteral("Pump seal"));
    QTest::keyClick(f, Qt::Key_F6);
    ASSERT_EQ(f->qryDetailLines_->state(), db::DataSetState::Browse) << lastMessageText().toStdString();
    // Three lines now, two of them incomplete: the nut has no batch and the seal no serial number.
    // The bolt does not count.
    EXPECT_EQ(kit("PK-001"), QStringLiteral("Active|3|2"));

    // The serial-only seal: its serial cell is open, its batch cell shut
    // and painted as not applying; the bolt tracks nothing.
    ui::TGridDBTableView *lines = f->linesView(0);
    // Asks a column how it would show one record and turns the answer into text: "open" for a cell
    // that can be edited, "shut/grey" for one that is read-only and marked as not applying.
    const auto cell = [&](int row, const char *field) {
        ui::TGridColumn::CellStyle style;
        lines->columnByFieldName(QLatin1String(field))->cellStyle(row, style);
        return QStringLiteral("%1%2").arg(style.readOnly ? "shut" : "open", style.notApplicable ? "/grey" : "");
    };
    const int seal = f->qryDetailLines_->recNo();
    EXPECT_EQ(cell(seal, "SERIALNO"), QStringLiteral("open"));
    EXPECT_EQ(cell(seal, "BATCHNO"), QStringLiteral("shut/grey"));
    ASSERT_TRUE(f->qryDetailLines_->locate(QStringLiteral("COMPONENTCODE"), QStringLiteral("BOLT-M8")));
    for (const char *field : {"SERIALNO", "EXPIRYDATE", "BATCHNO", "REVISIONNO", "ITEMGRADE", "ITEMCOLOUR", "ITEMSIZE"})
        EXPECT_EQ(cell(f->qryDetailLines_->recNo(), field), QStringLiteral("shut/grey")) << field;
    // The loop above left the bolt current. The seal must be current again before typing, as
    // recNo() supplies the row of the cell.
    ASSERT_TRUE(f->qryDetailLines_->locate(QStringLiteral("COMPONENTCODE"), QStringLiteral("SEAL")));
    typeIntoCell(lines, f->qryDetailLines_->recNo(), columnOf(lines, QStringLiteral("SERIALNO")), QStringLiteral("S-9"));
    QTest::keyClick(f, Qt::Key_F6);
    // The serial number completes the seal, so the missing count falls from 2 to 1. What remains
    // is the nut's batch.
    EXPECT_EQ(kit("PK-001"), QStringLiteral("Active|3|1"));
    f->close();
}

} // namespace

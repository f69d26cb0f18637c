// The line-code routines of the order screens: code-type words, the codes
// offered while typing (per editor and per grid column), the defaults and
// message a new line takes from its code, and the dimension or freight
// action of a line.
#include "itemstest.h"

#include "common/commonsettings.h"
#include "core/editrepository.h"
#include "core/fieldlookups.h"
#include "items/itemservices.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/ui/grideditors.h"

#include <memory>

namespace {

// Holds one item for each of four statuses, and descriptors that differ in use and status, so that
// each list offered can be checked for what it leaves out as well as for what it holds.
class LineCodesTest : public itemstest::ItemsTest {
protected:
    // The lookup setting is shared by the whole program, so its value is kept before it is
    // switched on and put back in TearDown. Without it the lists would not be filled.
    void SetUp() override
    {
        ItemsTest::SetUp();
        savedLists = common::commonSettings().UseEditLookupItems;
        common::commonSettings().UseEditLookupItems = true;
        // Of the four statuses only Obsolete is expected to be missing from the lists of items.
        for (const char *row : {"'A-ACT', 'Active'", "'B-PLAN', 'Planned'", "'C-RUN', 'RunOut'", "'D-OBS', 'Obsolete'"})
            exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMSTATUS) values (%1)").arg(QLatin1String(row)));
        // BIG BOX goes in before AAA, so a list that gives AAA first is sorted by code and not by
        // order of entry. The inactive rows must not be offered, and neither must a descriptor
        // under another use than its own.
        for (const char *row : {"'BIG BOX', 'General Purpose', 'Active'", "'AAA', 'General Purpose', 'Active'",
                                "'GP-OFF', 'General Purpose', 'InActive'", "'KIT-1', 'Kitset Code', 'Active'",
                                "'KIT-OFF', 'Kitset Code', 'InActive'", "'TB-1', 'Task Bill Code', 'Active'"})
            exec(QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORUSE, DESCRIPTORSTATUS) "
                                "values (%1)")
                     .arg(QLatin1String(row)));
    }
    // Put back before the base class tears down, so that a later test finds the setting as it was.
    void TearDown() override
    {
        common::commonSettings().UseEditLookupItems = savedLists;
        ItemsTest::TearDown();
    }
    bool savedLists = false;

    // A running count of the statements executed on the company database. An equal count before
    // and after a call proves that the call ran none.
    static quint64 executed() { return core::companyDatabase().statementCounts().executed; }

    static QStringList strings(std::initializer_list<const char *> texts)
    {
        QStringList list;
        for (const char *t : texts)
            list << QString::fromUtf8(t);
        return list;
    }
};

// The words are matched without regard to case, with or without "Code". A word that is not
// recognised, here both forms of Task Bill, leaves the output untouched, so the caller's own value
// stands.
TEST_F(LineCodesTest, ShortAndLongCodeTypeWordsBecomeTheCanonicalOnes)
{
    struct Case {
        const char *given;
        const char *output;
    };
    for (const Case &c : {Case{"item", "Item Code"}, Case{"DESCRIPTOR CODE", "Descriptor Code"},
                          Case{"Labour", "Labour Code"}, Case{"catalogue", "Catalogue Code"},
                          Case{"kitset code", "Kitset Code"}, Case{"kitset", "Kitset Code"},
                          Case{"Task Bill Code", "left as it was"}, Case{"Task Bill", "left as it was"}}) {
        // Set afresh for each word. Otherwise the result of the word before could pass for the
        // result of this one.
        QString output = QStringLiteral("left as it was");
        items::NormaliseCodeType(QString::fromUtf8(c.given), output);
        EXPECT_EQ(output, QString::fromUtf8(c.output)) << c.given;
    }
}

// Each type reads its own source. Items come with every status but Obsolete, while descriptors and
// kitsets both come from DESCRIPTORMASTER and are told apart by their use. TASK-9 is found in
// TASKBILLMASTER, and the descriptor TB-1 is not offered for that type.
TEST_F(LineCodesTest, EachCodeTypeOffersItsOwnCodes)
{
    exec(QStringLiteral("insert into LABOURMASTER (LABOURCODE) values ('FIT')"));
    exec(QStringLiteral("insert into TASKBILLMASTER (TASKBILLCODE) values ('TASK-9')"));
    ui::TButtonEdit edit;
    struct Case {
        const char *type;
        QStringList codes;
    };
    for (const Case &c : {Case{"Item Code", strings({"A-ACT", "B-PLAN", "C-RUN"})},
                          Case{"descriptor code", strings({"AAA", "BIG BOX"})}, Case{"Labour Code", strings({"FIT"})},
                          Case{"Kitset Code", strings({"KIT-1"})}, Case{"Task Bill Code", strings({"TASK-9"})},
                          Case{"Catalogue Code", {}}, Case{"Anything", {}}}) {
        // A marker from before the call shows that a type with no codes, such as Catalogue Code,
        // empties the list and does not leave the old one standing.
        edit.setLookupItems({QStringLiteral("before")});
        items::FillLineCodeLookupItems(&edit, QString::fromUtf8(c.type));
        EXPECT_EQ(edit.lookupItems(), c.codes) << c.type;
        // The edit must be left able to repaint once its list has been filled.
        EXPECT_TRUE(edit.updatesEnabled());
    }

    // With the setting off nothing is read and the list stays.
    common::commonSettings().UseEditLookupItems = false;
    edit.setLookupItems({QStringLiteral("before")});
    // Counted just before the call, so that only statements run by the call itself can change it.
    const quint64 before = executed();
    items::FillLineCodeLookupItems(&edit, QStringLiteral("Item Code"));
    EXPECT_EQ(edit.lookupItems(), QStringList{QStringLiteral("before")});
    EXPECT_EQ(executed(), before);
}

// Two columns with the same kind of editor get different lists, and each cell editor must offer
// the list of its own column. The lists are checked on the columns first and then in editors that
// are really opened.
TEST_F(LineCodesTest, GridColumnsKeepListsOfTheirOwn)
{
    // Entered in reverse, so that the expected Y-FIRST, X-SECOND can only come from ordering by
    // line number. The line of delivery 43 must be left out.
    exec(QStringLiteral("insert into SALESDELLINES (DELIVERYNO, LINENUMBER, LINECODE) values (42, 2, 'X-SECOND')"));
    exec(QStringLiteral("insert into SALESDELLINES (DELIVERYNO, LINENUMBER, LINECODE) values (42, 1, 'Y-FIRST')"));
    exec(QStringLiteral("insert into SALESDELLINES (DELIVERYNO, LINENUMBER, LINECODE) values (43, 1, 'OTHER')"));
    exec(QStringLiteral("insert into ITEMADDONS (ITEMCODE, ADDONTYPE, ADDONCODE) values ('A-ACT', 'Kitset Code', 'KIT-1')"));
    // The same item is held in two units, yet the inventory list must name it once.
    exec(QStringLiteral("insert into INVENTORY (ITEMCODE, INVENTORYUNIT) values ('C-RUN', 'EA')"));
    exec(QStringLiteral("insert into INVENTORY (ITEMCODE, INVENTORYUNIT) values ('C-RUN', 'BOX')"));

    core::TdmModule *dm = core::dmModule();
    // The dataset and the grid are made children of this widget, so they are destroyed with it
    // when the test ends, even after a failed check.
    auto screen = std::make_unique<QWidget>();
    auto *lines = new db::SqlDataSet(dm->IBDatabase, screen.get());
    lines->setTransaction(dm->ReadTransaction);
    lines->setUpdateTransaction(dm->WriteTransaction);
    lines->setUpdateTable(QStringLiteral("ITEMADDONS"));
    lines->setKeyFields({QStringLiteral("SYSUNIQUEID")});
    lines->setSelectSql(QStringLiteral("select * from ITEMADDONS"));
    auto *grid = new ui::TGrid(QStringLiteral("LinesGrid"), screen.get());
    ui::TGridDBTableView *view = grid->addTableView(QStringLiteral("LinesView"));
    ui::TGridColumn *itemColumn = view->addColumn(QStringLiteral("ITEMCODE"), QStringLiteral("Item"), 90, 1004);
    ui::TGridColumn *addOnColumn = view->addColumn(QStringLiteral("ADDONCODE"), QStringLiteral("Add-On"), 90, 1004);
    // Both columns start from the same repository editor, so this is where a shared list would
    // show: filling one column must not change the other.
    itemColumn->properties = core::RepositoryEditor(core::kGridOneButtonLookup);
    addOnColumn->properties = core::RepositoryEditor(core::kGridOneButtonLookup);
    view->setDataSet(lines);
    lines->open();
    // The grid has to be on screen before its cells can take the focus and open editors.
    screen->show();

    // POS is a combined type. Its list has the items first and then the general purpose
    // descriptors, each part sorted by itself.
    items::FillLineCodeColumnLookupItems(itemColumn, QStringLiteral("POS"));
    items::FillLineCodeColumnLookupItems(addOnColumn, QStringLiteral("Kitset Code"));
    EXPECT_EQ(itemColumn->properties.lookupItems, strings({"A-ACT", "B-PLAN", "C-RUN", "AAA", "BIG BOX"}));

    // The editor of each cell offers its column's list.
    auto offered = [&](int column) {
        // Row 0 is the single add-on inserted above.
        const QModelIndex at = view->model()->index(0, column);
        view->setFocus();
        view->setCurrentIndex(at);
        view->edit(at);
        auto *edit = qobject_cast<ui::TButtonEdit *>(view->indexWidget(at));
        // A readable marker takes the place of a crash, so the comparison says that the cell did
        // not open.
        if (!edit)
            return QStringList{QStringLiteral("no editor")};
        // The list is read only after the editor has had the focus and its events, in case it is
        // filled at that point.
        edit->setFocus();
        QCoreApplication::processEvents();
        const QStringList items = edit->lookupItems();
        // Escape closes the editor without writing to the row, which leaves the grid ready for the
        // next column.
        QTest::keyClick(edit, Qt::Key_Escape);
        QCoreApplication::processEvents();
        return items;
    };
    EXPECT_EQ(offered(0), strings({"A-ACT", "B-PLAN", "C-RUN", "AAA", "BIG BOX"}));
    EXPECT_EQ(offered(1), strings({"KIT-1"}));

    // The last argument picks the delivery, so only the lines of number 42 are listed. They
    // replace the kitset list the column held before.
    items::FillLineCodeColumnLookupItems(addOnColumn, QStringLiteral("sales deliveries"), 42);
    EXPECT_EQ(addOnColumn->properties.lookupItems, strings({"Y-FIRST", "X-SECOND"}));
    items::FillInventoryItemLookup(addOnColumn);
    EXPECT_EQ(addOnColumn->properties.lookupItems, strings({"C-RUN"}));
    lines->close();
}

// Covers two things a new line takes from its code: the six default texts, and the message in
// which tags in square brackets are replaced by values.
TEST_F(LineCodesTest, ANewLineTakesItsCodesDefaultsAndMessage)
{
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMUNIT, ITEMDESCRIPTION, JOBNOTES, SALESNOTES, "
                        "PURCHASENOTES, ASSEMBLYNOTES, SALESMESSAGE, JOBMESSAGE, ONHANDQTY, STDSELLPRICE) values "
                        "('HINGE-40', 'EA', 'Brass hinge 40mm', 'job', 'sales', 'purchase', 'assembly', "
                        "'Check stock of [ITEMDESCRIPTION]', "
                        "'[NOSUCHCOLUMN] at [STDSELLPRICE]: [SELECT ONHANDQTY FROM ITEMMASTER WHERE ITEMCODE = "
                        ":ITEMCODE] on hand', 7, 12.5)"));
    QString unit, description, job, sales, purchase, assembly;
    items::GetLineCodeDefaults(QStringLiteral("itemmaster"), QStringLiteral("HINGE-40"), unit, description, job, sales,
                               purchase, assembly);
    EXPECT_EQ(QStringList({unit, description, job, sales, purchase, assembly}),
              strings({"EA", "Brass hinge 40mm", "job", "sales", "purchase", "assembly"}));
    // An unknown code in a table that is handled clears all six outputs, so nothing from the code
    // before is carried over.
    items::GetLineCodeDefaults(QStringLiteral("ITEMMASTER"), QStringLiteral("NOPE"), unit, description, job, sales,
                               purchase, assembly);
    EXPECT_EQ(QStringList({unit, description, job, sales, purchase, assembly}), QStringList(6));
    // A table that the routine does not handle leaves the outputs as they were, unlike the unknown
    // code above.
    unit = QStringLiteral("untouched");
    items::GetLineCodeDefaults(QStringLiteral("LABOURMASTER"), QStringLiteral("HINGE-40"), unit, description, job, sales,
                               purchase, assembly);
    EXPECT_EQ(unit, QStringLiteral("untouched"));

    QString message;
    // The third argument picks the message column, here SALESMESSAGE, and the tag in it is
    // replaced by the item's description.
    EXPECT_TRUE(items::GetLineCodeMessage(QStringLiteral("Item Code"), QStringLiteral("HINGE-40"), QStringLiteral("SALES"),
                                          message));
    EXPECT_EQ(message, QStringLiteral("Check stock of Brass hinge 40mm"));

    // A select tag takes its parameters from the document; a name that is
    // no column shows as such; money shows as money.
    db::SqlDataSet document(core::dmModule()->IBDatabase);
    document.setTransaction(core::dmModule()->ReadTransaction);
    document.setSelectSql(QStringLiteral("select ITEMCODE from ITEMMASTER where ITEMCODE = 'HINGE-40'"));
    document.open();
    EXPECT_TRUE(items::GetLineCodeMessage(QStringLiteral("Item Code"), QStringLiteral("HINGE-40"), QStringLiteral("job"),
                                          message, &document));
    // The stored text has three tags. The first names no column and is shown as invalid, the
    // second gives the price, and the third runs its select and gives 7.
    EXPECT_TRUE(message.startsWith(QStringLiteral("Invalid Field(NOSUCHCOLUMN) at ")));
    // Only the two decimals are checked, so a currency sign or other text around 12.50 does not
    // matter.
    EXPECT_TRUE(message.contains(QStringLiteral("12.50")));
    // Either form of the quantity will do, as the test does not fix how many decimals a select tag
    // shows.
    EXPECT_TRUE(message.endsWith(QStringLiteral(": 7 on hand")) || message.endsWith(QStringLiteral(": 7.0000 on hand")))
        << message.toStdString();
    document.close();

    exec(QStringLiteral("insert into LABOURMASTER (LABOURCODE, SALESMESSAGE) values ('FIT', '  ')"));
    // A message made up of blanks counts as no message.
    EXPECT_FALSE(items::GetLineCodeMessage(QStringLiteral("Labour Code"), QStringLiteral("FIT"), QStringLiteral("SALES"),
                                           message));
    message = QStringLiteral("untouched");
    // A code type without messages returns false and does not touch the output, so a caller cannot
    // rely on it being cleared.
    EXPECT_FALSE(items::GetLineCodeMessage(QStringLiteral("Catalogue Code"), QStringLiteral("FIT"),
                                           QStringLiteral("SALES"), message));
    EXPECT_EQ(message, QStringLiteral("untouched"));
}

// A select tag comes from stored text, so the routine must reject anything beyond one plain
// select. The first row adds a second statement after a semicolon, and the other puts its text in
// double quotes. Both have to end in UsageError, and any other exception fails the test.
TEST_F(LineCodesTest, AStoredSelectTagRunsOneSelectOnly)
{
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, SALESMESSAGE) values ('SNEAKY', "
                        "'[SELECT 1 FROM RDB$DATABASE; DELETE FROM ITEMMASTER]')"));
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, SALESMESSAGE) values ('SNEAKY-2', "
                        "'[SELECT \"DELETE FROM ITEMMASTER\"]')"));
    // Counted after both rows are in, so the same number at the end means that no item was
    // deleted.
    const int rows = committed(QStringLiteral("select count(*) from ITEMMASTER")).toInt();
    QString message;
    EXPECT_THROW(items::GetLineCodeMessage(QStringLiteral("Item Code"), QStringLiteral("SNEAKY"),
                                           QStringLiteral("SALES"), message),
                 db::UsageError);
    EXPECT_THROW(items::GetLineCodeMessage(QStringLiteral("Item Code"), QStringLiteral("SNEAKY-2"),
                                           QStringLiteral("SALES"), message),
                 db::UsageError);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from ITEMMASTER")).toInt(), rows);
}

// The first part tests the free-form flag, which matters only for descriptors. The second tests
// which action a line offers: an item with a quantity dimension gives one caption, and a
// descriptor with the freight flag gives the other.
TEST_F(LineCodesTest, FreeFormDescriptorsAndTheDimensionOrFreightAction)
{
    exec(QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, FREEFORMCODESTYLE, FREIGHTFLAG) values "
                        "('FREE', 1, 1)"));
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, QTYDIMWIDTH) values ('WIDE-1', 1)"));
    const quint64 before = executed();
    // FREE is a free-form descriptor, but under the type Item Code the answer is true at once,
    // without a query, as the count shows.
    EXPECT_TRUE(items::IsNotFreeFormDescriptor(QStringLiteral("FREE"), QStringLiteral("Item Code")));
    EXPECT_EQ(executed(), before);
    EXPECT_FALSE(items::IsNotFreeFormDescriptor(QStringLiteral("FREE"), QStringLiteral("Descriptor Code")));
    EXPECT_TRUE(items::IsNotFreeFormDescriptor(QStringLiteral("AAA"), QStringLiteral("Descriptor Code")));
    // A descriptor that does not exist counts as not free-form.
    EXPECT_TRUE(items::IsNotFreeFormDescriptor(QStringLiteral("NOPE"), QStringLiteral("Descriptor Code")));

    QString caption;
    // The caption is checked only after a true result. After a false one the test expects nothing
    // of it.
    EXPECT_TRUE(items::GetLineDimensionOrFreightFlag(QStringLiteral("WIDE-1"), QStringLiteral("Item Code"), caption));
    EXPECT_EQ(caption, QStringLiteral("Qty Dimensions"));
    EXPECT_FALSE(items::GetLineDimensionOrFreightFlag(QStringLiteral("A-ACT"), QStringLiteral("Item Code"), caption));
    EXPECT_TRUE(items::GetLineDimensionOrFreightFlag(QStringLiteral("FREE"), QStringLiteral("Descriptor Code"), caption));
    EXPECT_EQ(caption, QStringLiteral("Line Freight"));
    // An unknown code has no action and raises no error.
    EXPECT_FALSE(items::GetLineDimensionOrFreightFlag(QStringLiteral("NOPE"), QStringLiteral("Kitset Code"), caption));
}

} // namespace

// Inventory counts: the null-safe matching of lines, the generation of a
// count's lines by style and criteria (kept out of other open counts,
// cancelled without a trace), the count screen as a user drives it, and
// the posting that corrects stock by variance without losing other
// movements.
#include "../items/itemstest.h"

#include "core/messagedialog.h"
#include "core/progress.h"
#include "core/screenregistry.h"
#include "core/systemsettings.h"
#include "inventory/countlinegeneration.h"
#include "inventory/frminventorycount.h"
#include "inventory/inventoryscreens.h"
#include "items/itemservices.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace {

using inventory::TfrmInventoryCount;

// Seeds a small stock world in a test database, then drives line generation, the count screen and
// the database's own posting against it and compares the stored rows. Tests either write counts
// straight into the tables or work the screen through its actions, grid cells and page changes.
// Results are read back as one text, so a single comparison covers rows, quantities and order.
// Setting a count's COUNTSTATUS to 'Updated' is what posts it, whether the screen or a plain
// statement does so. The seeded quantities and the restarted count number are shared by the tests,
// and their expected figures are worked out from them.
class InventoryCountTest : public itemstest::ItemsTest {
protected:
    void SetUp() override
    {
        ItemsTest::SetUp();
        inventory::RegisterInventoryScreens();
        // A is plain stock, 10 at L1; B is graded, 4 of X and 6 of Y at L2, the one location in
        // group G1. C has stock but is obsolete, D has no stock but a default issue place, and SR
        // is serial tracked with neither. Changing a row here changes expected texts throughout
        // the tests. Restarting the number sequence with 0 makes the first count added on the
        // screen number 1.
        for (const char *sql : {
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, ITEMCATEGORY, AVERAGECOST) "
                 "values ('A', 'Plain widget', 'EA', 'Active', 'HW', 2)",
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, GRADETRACKED, AVERAGECOST) "
                 "values ('B', 'Graded widget', 'EA', 'Active', 1, 3)",
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS) "
                 "values ('C', 'Old widget', 'EA', 'Obsolete')",
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, DEFAULTISSUEWHOUSE, "
                 "DEFAULTISSUELOCATION) values ('D', 'New widget', 'EA', 'Active', 'W1', 'L3')",
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, SERIALTRACKED) "
                 "values ('SR', 'Serial widget', 'EA', 'Active', 1)",
                 "insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('A', 'EA', 1)",
                 "insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('B', 'EA', 1)",
                 "insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('D', 'EA', 1)",
                 "insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('SR', 'EA', 1)",
                 "insert into ITEMGRADES (ITEMCODE, GRADENO) values ('B', 'X')",
                 "insert into LOCATIONGROUPS (LOCATIONGROUP) values ('G1')",
                 "insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) values ('W1', 'Head Office')",
                 "insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) values ('W2', 'Head Office')",
                 "insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('W1', 'L1')",
                 "insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE, LOCATIONGROUP) values ('W1', 'L2', 'G1')",
                 "insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('W1', 'L3')",
                 "insert into INVENTORY (ITEMCODE, SITENAME, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, INVENTORYQTY) "
                 "values ('A', 'Head Office', 'W1', 'L1', 'EA', 10)",
                 "insert into INVENTORY (ITEMCODE, SITENAME, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, INVENTORYQTY, "
                 "ITEMGRADE) values ('B', 'Head Office', 'W1', 'L2', 'EA', 4, 'X')",
                 "insert into INVENTORY (ITEMCODE, SITENAME, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, INVENTORYQTY, "
                 "ITEMGRADE) values ('B', 'Head Office', 'W1', 'L2', 'EA', 6, 'Y')",
                 "insert into INVENTORY (ITEMCODE, SITENAME, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, INVENTORYQTY) "
                 "values ('C', 'Head Office', 'W1', 'L1', 'EA', 5)",
                 "update ITEMRULES set ADJUSTMENTCOSTDEFAULT = 'Average'",
                 "alter sequence INVENTORYCOUNTNO restart with 0"})
            exec(QLatin1String(sql));
        core::LoadSystemSettings();
        testsupport::setUpDone("InventoryCountTest");
    }

    // Ten rounds of event handling with a 10 ms wait, so at least about a tenth of a second. It
    // waits for no condition; it just gives queued slots and short timers the time to run before
    // the next check.
    static void settle()
    {
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    }

    // Callers pass the statement without its leading "select". The value comes back as text, so
    // counts are compared with "0" or "3", not with numbers.
    QString stored(const QString &sql) const { return committed(QStringLiteral("select ") + sql).toString(); }

    // A stored count with the given style and location group.
    void makeCount(int number, const QString &style = inventory::kCountStyleCurrentOnly, const QString &group = {})
    {
        // COUNTSTATUS is left out, so the database fills it, and the count starts as InProgress.
        // An empty group is stored as null, not as an empty text.
        exec(QStringLiteral("insert into INVENTORYCOUNTS (COUNTNO, COUNTDATE, INVENTORYCOUNTSTYLE, LOCATIONGROUP) "
                            "values (:N, current_date, :S, :G)"),
             {{QStringLiteral("N"), number}, {QStringLiteral("S"), style},
              {QStringLiteral("G"), group.isEmpty() ? QVariant() : QVariant(group)}});
    }
    // The criteria are handed to the generator apart from the stored header, so a test must give
    // this and makeCount the same number and style.
    inventory::CountCriteria criteriaOf(int number, const QString &style, const QString &group = {})
    {
        inventory::CountCriteria c;
        c.countNo = number;
        c.style = style;
        // Without a group the key is left out altogether, so no empty value reaches the generator
        // as a criterion.
        if (!group.isEmpty())
            c.values.insert(QStringLiteral("LOCATIONGROUP"), group);
        return c;
    }
    // "item/warehouse/location/grade=qty" of the count's lines, in order.
    QString linesOf(int number) const
    {
        // A null grade makes '/' || ITEMGRADE null as a whole, and coalesce then drops the slash
        // with it: "A/W1/L1=10" for plain stock, "B/W1/L2/X=4" for graded. The inner order by
        // SYSUNIQUEID lists lines as they were inserted, so a comparison checks their order too.
        // The cast drops decimals, which the seeded whole quantities do not have.
        return stored(QStringLiteral("list(L, ' ') from (select ITEMCODE || '/' || WAREHOUSECODE || '/' || LOCATIONCODE "
                                     "|| coalesce('/' || ITEMGRADE, '') || '=' || cast(SYSTEMQTY as integer) as L "
                                     "from INVENTORYCOUNTLINES where COUNTNO = %1 order by SYSUNIQUEID)")
                          .arg(number));
    }

    TfrmInventoryCount *open()
    {
        // The screen is opened by its registered name, which is why SetUp registers the inventory
        // screens first. The routine hands back no form here, so the form is looked for among the
        // top-level windows. A form closed earlier in a test may still exist, and the visibility
        // check passes over it. Callers must assert on the result, as it is null when no form
        // shows.
        core::CallOpenRoutine(QStringLiteral("ShowInventoryCount"), {});
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TfrmInventoryCount *>(w); f && f->isVisible()) {
                activate(f);
                settle();
                return f;
            }
        return nullptr;
    }
    static void typeLine(TfrmInventoryCount *f, const char *field, const QString &text)
    {
        // recNo() counts from 0 and serves directly as the grid row. A negative number, when there
        // is no current record, becomes row 0.
        const int row = std::max(0, f->qryDetailLines_->recNo());
        typeIntoCell(f->DBViewLines, row, columnOf(f->DBViewLines, QLatin1String(field)), text);
        settle();
    }
    // Empties the current line's cell as the user does: select all, delete.
    static void clearCell(TfrmInventoryCount *f, const char *field)
    {
        ui::TGridDBTableView *view = f->DBViewLines;
        // The qualified name is needed: this two-argument clearCell hides the inherited one, and
        // an unqualified call would not find it.
        SetupTest::clearCell(view, std::max(0, f->qryDetailLines_->recNo()), columnOf(view, QLatin1String(field)));
        settle();
    }
    // Reads the text the grid displays and not the dataset's field, so a column worked out for
    // display, such as QtyVariance, is checked as the user sees it.
    static QString cell(TfrmInventoryCount *f, const char *field)
    {
        ui::TGridDBTableView *v = f->DBViewLines;
        const int row = f->qryDetailLines_->recNo();
        return v->model()->index(row, columnOf(v, QLatin1String(field))).data().toString();
    }
    // Answers every question with Answer and records what was said.
    void answerAll(QStringList &said, int Answer)
    {
        // A message with a Yes button gets the given Answer; any other, such as "Posting is
        // complete", is closed with its default button. The list is held by reference, so it must
        // outlive the answerer. Tests therefore set an empty answerer before their list goes out
        // of scope, and can clear the list between steps without installing a new one.
        ui::setMessageAnswerer([&said, Answer](const ui::MessageRequest &r) {
            said << r.text;
            return r.buttons & ui::BtnYes ? Answer : ui::modalResultOf(r.defaultButton);
        });
    }
};

// Empty values match each other and no filled one: null, an empty text,
// an expiry of 0, an invalid date and 30 December 1899 are all empty.
TEST_F(InventoryCountTest, LinesMatchNullSafely)
{
    // This row gives A one piece at L3 with an empty text as colour and a null expiry, so the last
    // case below meets both kinds of empty in storage.
    exec(QStringLiteral("insert into INVENTORY (ITEMCODE, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, INVENTORYQTY, "
                        "ITEMCOLOUR, EXPIRYDATE) values ('A', 'W1', 'L3', 'EA', 1, '', null)"));
    struct Case {
        const char *location;
        QVariant expiry;
        const char *grade;
        const char *unit;
        bool matches;
    };
    // The first five cases ask for the same stored row, A at L1 with a null expiry, with five
    // forms of an empty expiry. The next ones each change one value, the expiry, grade, unit or
    // location, and that one difference must be enough to break the match. L2 fails because A has
    // no stock there.
    const Case cases[] = {
        {"L1", QVariant(), "", "EA", true},
        {"L1", QVariant(0), "", "EA", true},
        {"L1", QVariant(QDate()), "", "EA", true},
        {"L1", QVariant(QDate(1899, 12, 30)), "", "EA", true},
        {"L1", QVariant(QStringLiteral("")), "", "EA", true},
        {"L1", QVariant(QDate(2030, 1, 1)), "", "EA", false},
        {"L1", QVariant(), "X", "EA", false},
        {"L1", QVariant(), "", "BOX", false},
        {"L2", QVariant(), "", "EA", false},
        // a stored empty text is empty too
        {"L3", QVariant(), "", "EA", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.location) + "/" + c.grade + "/" + c.unit + "/" + c.expiry.toString().toStdString());
        // The location comes before the warehouse in these calls. Both are texts, so swapping them
        // would compile and merely match nothing.
        EXPECT_EQ(items::StockRecordMatchesLine(QStringLiteral("A"), QLatin1String(c.location), QStringLiteral("W1"),
                                                c.expiry, QString(), QString(), QLatin1String(c.grade), QString(),
                                                QString(), QString(), QLatin1String(c.unit)),
                  c.matches);
    }
    // B's graded rows: only the same grade matches, no grade matches none.
    EXPECT_TRUE(items::StockRecordMatchesLine(QStringLiteral("B"), QStringLiteral("L2"), QStringLiteral("W1"), {}, {},
                                              {}, QStringLiteral("Y"), {}, {}, {}, QStringLiteral("EA")));
    EXPECT_FALSE(items::StockRecordMatchesLine(QStringLiteral("B"), QStringLiteral("L2"), QStringLiteral("W1"), {}, {},
                                               {}, QStringLiteral("Z"), {}, {}, {}, QStringLiteral("EA")));
    // An empty grade is a value to be matched, not a wildcard: B has stock at L2 in grades X and
    // Y, yet asking without a grade finds neither.
    EXPECT_FALSE(items::StockRecordMatchesLine(QStringLiteral("B"), QStringLiteral("L2"), QStringLiteral("W1"), {}, {},
                                               {}, {}, {}, {}, {}, QStringLiteral("EA")));

    // The same test on the lines of one count, and the open-count test.
    makeCount(1);
    // The stored expiry is 30 December 1899 while the next check asks with 0, so the two forms of
    // empty have to meet across the stored line and the argument.
    exec(QStringLiteral("insert into INVENTORYCOUNTLINES (COUNTNO, ITEMCODE, WAREHOUSECODE, LOCATIONCODE, COUNTUNIT, "
                        "SYSTEMQTY, EXPIRYDATE) values (1, 'A', 'W1', 'L3', 'EA', 0, '1899-12-30')"));
    EXPECT_TRUE(items::CountLineMatches(1, QStringLiteral("A"), QStringLiteral("L3"), QStringLiteral("W1"), QVariant(0),
                                        {}, {}, {}, {}, {}, {}, QStringLiteral("EA")));
    // Count 2 does not exist, so the same item and place give no match: the test looks at the
    // lines of the given count alone.
    EXPECT_FALSE(items::CountLineMatches(2, QStringLiteral("A"), QStringLiteral("L3"), QStringLiteral("W1"), {}, {}, {},
                                         {}, {}, {}, {}, QStringLiteral("EA")));
    EXPECT_FALSE(items::CountLineMatches(1, QStringLiteral("A"), QStringLiteral("L3"), QStringLiteral("W1"), {}, {}, {},
                                         {}, {}, {}, QStringLiteral("S1"), QStringLiteral("EA")));
    // This test takes an item and a place but no count number or unit, so a line on any open count
    // is enough.
    EXPECT_TRUE(items::ItemInOpenCount(QStringLiteral("A"), QStringLiteral("L3"), QStringLiteral("W1")));
    EXPECT_FALSE(items::ItemInOpenCount(QStringLiteral("A"), QStringLiteral("L1"), QStringLiteral("W1")));
    // Posting the count closes it, and its line stops holding the item. The line has no COUNTQTY,
    // so the posting moves no stock.
    exec(QStringLiteral("update INVENTORYCOUNTS set COUNTSTATUS = 'Updated' where COUNTNO = 1"));
    EXPECT_FALSE(items::ItemInOpenCount(QStringLiteral("A"), QStringLiteral("L3"), QStringLiteral("W1")));
}

// Each style and a location group give their lines, in location then item
// order; obsolete items get none.
TEST_F(InventoryCountTest, GenerationFollowsStyleAndCriteria)
{
    // B once moved through L3 in EA and has no stock there now.
    exec(QStringLiteral("insert into INVENTORYTRANSACTIONS (ADJUSTSOURCE, ADJUSTTYPE, ITEMCODE, WAREHOUSECODE, "
                        "LOCATIONCODE, INVENTORYUNIT, INVENTORYQTY) values ('ADJUSTMENT', 'X', 'B', 'W1', 'L3', 'EA', 0)"));
    struct Case {
        QString style;
        const char *group;
        const char *lines;
    };
    // D appears with zero stock because its default issue place is W1/L3, while SR has no default
    // place and gets no line. B at L3 comes from the past movement inserted above. With group G1
    // both extra lines disappear, as L3 belongs to no group. C has 5 at L1 but is obsolete, so no
    // case lists it.
    const Case cases[] = {
        {inventory::kCountStyleCurrentOnly, "", "A/W1/L1=10 B/W1/L2/X=4 B/W1/L2/Y=6"},
        {inventory::kCountStyleZeroStock, "", "A/W1/L1=10 B/W1/L2/X=4 B/W1/L2/Y=6 D/W1/L3=0"},
        {inventory::kCountStylePastHistory, "", "A/W1/L1=10 B/W1/L2/X=4 B/W1/L2/Y=6 B/W1/L3=0"},
        {inventory::kCountStyleZeroStock, "G1", "B/W1/L2/X=4 B/W1/L2/Y=6"},
        {inventory::kCountStylePastHistory, "G1", "B/W1/L2/X=4 B/W1/L2/Y=6"},
    };
    // Counts 11 to 15 serve the cases and 16 and 17 the ranges below. The numbers are given by
    // hand and do not touch the sequence.
    int number = 10;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.style.toStdString() + " " + c.group);
        ++number;
        makeCount(number, c.style, QLatin1String(c.group));
        const inventory::CountGenerationResult r =
            inventory::GenerateCountLines(criteriaOf(number, c.style, QLatin1String(c.group)));
        EXPECT_EQ(linesOf(number), QLatin1String(c.lines));
        // Zero shows that the earlier counts were closed in time. Their lines were never counted,
        // so posting them left the stock as it was, and each case can expect the same 10, 4 and 6.
        EXPECT_EQ(r.excluded, 0);
        // Posted, so that it keeps nothing out of the next case.
        exec(QStringLiteral("update INVENTORYCOUNTS set COUNTSTATUS = 'Updated' where COUNTNO = :N"),
             {{QStringLiteral("N"), number}});
    }
    // The location and item ranges compare their own columns.
    struct Range {
        const char *from, *to, *lines;
    };
    // Both ends of each range are the same value, so the range has to include its ends to give any
    // line. Locations L2 to L2 and items B to B pick the same two rows, and A at L1 falls outside
    // both.
    for (const Range &r : {Range{"FROMLOCATION", "TOLOCATION", "B/W1/L2/X=4 B/W1/L2/Y=6"},
                           Range{"FROMITEM", "TOITEM", "B/W1/L2/X=4 B/W1/L2/Y=6"}}) {
        SCOPED_TRACE(r.from);
        ++number;
        makeCount(number);
        // The range goes into the criteria alone; the stored header has none. The lines must
        // follow what the generator is handed.
        inventory::CountCriteria c = criteriaOf(number, inventory::kCountStyleCurrentOnly);
        const bool byItem = QLatin1String(r.from) == QLatin1String("FROMITEM");
        c.values.insert(QLatin1String(r.from), byItem ? QStringLiteral("B") : QStringLiteral("L2"));
        c.values.insert(QLatin1String(r.to), byItem ? QStringLiteral("B") : QStringLiteral("L2"));
        inventory::GenerateCountLines(c);
        EXPECT_EQ(linesOf(number), QLatin1String(r.lines));
        exec(QStringLiteral("update INVENTORYCOUNTS set COUNTSTATUS = 'Updated' where COUNTNO = :N"),
             {{QStringLiteral("N"), number}});
    }
    // The lines took their item's description and category.
    EXPECT_EQ(stored(QStringLiteral("first 1 ITEMDESCRIPTION || '|' || ITEMCATEGORY || '|' || COUNTENTERED from "
                                    "INVENTORYCOUNTLINES where ITEMCODE = 'A'")),
              QStringLiteral("Plain widget|HW|0"));
}

// An item at a place on another open count gets no line until that count
// is posted; a cancel leaves no line of its run and hides the progress.
TEST_F(InventoryCountTest, OpenCountsExcludeAndCancelLeavesNothing)
{
    makeCount(1);
    exec(QStringLiteral("insert into INVENTORYCOUNTLINES (COUNTNO, ITEMCODE, WAREHOUSECODE, LOCATIONCODE, COUNTUNIT, "
                        "SYSTEMQTY) values (1, 'A', 'W1', 'L1', 'EA', 10)"));
    makeCount(2);
    // Count 1 is still open and holds A at W1/L1, so one stock row is skipped and counted in
    // excluded, while both rows of B still get their lines.
    inventory::CountGenerationResult r = inventory::GenerateCountLines(criteriaOf(2, inventory::kCountStyleCurrentOnly));
    EXPECT_EQ(r.excluded, 1);
    EXPECT_EQ(inventory::ExcludedItemsMessage(r.excluded),
              QStringLiteral("1 Items were excluded because they existed in other InProgess Counts"));
    EXPECT_EQ(linesOf(2), QStringLiteral("B/W1/L2/X=4 B/W1/L2/Y=6"));

    exec(QStringLiteral("update INVENTORYCOUNTS set COUNTSTATUS = 'Updated' where COUNTNO = 1"));
    makeCount(3);
    // Count 2 now holds both rows of B and has to be closed as well, or they would be kept out of
    // count 3 just as A was kept out of count 2.
    exec(QStringLiteral("update INVENTORYCOUNTS set COUNTSTATUS = 'Updated' where COUNTNO = 2"));
    r = inventory::GenerateCountLines(criteriaOf(3, inventory::kCountStyleCurrentOnly));
    EXPECT_EQ(r.excluded, 0);
    EXPECT_EQ(linesOf(3), QStringLiteral("A/W1/L1=10 B/W1/L2/X=4 B/W1/L2/Y=6"));

    makeCount(4);
    exec(QStringLiteral("update INVENTORYCOUNTS set COUNTSTATUS = 'Updated' where COUNTNO = 3"));
    // The user presses Escape while the run goes.
    QTimer::singleShot(0, [] { core::ProgressFormKeyDown(Qt::Key_Escape); });
    QString refused;
    try {
        // A zero timer fires when events are next processed, and nothing in the test does so
        // before this call. The Escape key therefore arrives from within the run, which must
        // handle events as it goes. If the run were not cancelled, the refused text would stay
        // empty and the check below would fail.
        inventory::GenerateCountLines(criteriaOf(4, inventory::kCountStyleCurrentOnly));
    } catch (const core::RecordRefused &e) {
        refused = e.text();
    }
    EXPECT_EQ(refused, QStringLiteral("Operation cancelled by user"));
    EXPECT_EQ(stored(QStringLiteral("count(*) from INVENTORYCOUNTLINES where COUNTNO = 4")), QStringLiteral("0"));
    EXPECT_EQ(core::WorkingForm(), nullptr);
}

// As a new user tries it: a new count asks before it generates, the lines
// are counted, checked, added by hand and posted; stock moves by variance.
TEST_F(InventoryCountTest, ACountIsGeneratedCountedAndPosted)
{
    TfrmInventoryCount *f = open();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Inventory Count"));
    f->acAdd->trigger();
    settle();
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("INVENTORYCOUNTSTYLE")).asString(),
              inventory::kCountStyleCurrentOnly);
    QStringList said;
    answerAll(said, ui::mrNo);
    // Changing the page is what asks the question. On No the screen must go back to the header
    // page with nothing stored, and the unsaved count stays there for the second try.
    f->pcMaster->setCurrentWidget(f->tsLines);
    settle();
    EXPECT_EQ(said, QStringList{QStringLiteral("Are you ready to save this count and generate lines?")});
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsDetail);
    EXPECT_EQ(stored(QStringLiteral("count(*) from INVENTORYCOUNTS")), QStringLiteral("0"));

    said.clear();
    answerAll(said, ui::mrYes);
    f->pcMaster->setCurrentWidget(f->tsLines);
    settle();
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsLines) << said.join('|').toStdString();
    // On Yes the same page change saves the header, generates the lines and shows them. The count
    // is number 1 because SetUp restarted the sequence.
    EXPECT_EQ(linesOf(1), QStringLiteral("A/W1/L1=10 B/W1/L2/X=4 B/W1/L2/Y=6"));
    EXPECT_EQ(f->qryDetailLines_->recordCount(), 3);
    // Once lines exist the count can no longer be generated again or change its style, since the
    // lines came from that style.
    EXPECT_FALSE(f->btnGenerateLines->isEnabled());
    EXPECT_FALSE(f->findChild<QWidget *>(QStringLiteral("cbxCountStyle"))->isEnabled());
    EXPECT_TRUE(f->btnPost->isEnabled());

    // Counting A: 12 ticks "Counted", the variance is 2; cleared, 0.
    f->qryDetailLines_->first();
    settle();
    typeLine(f, "COUNTQTY", QStringLiteral("12"));
    EXPECT_EQ(f->qryDetailLines_->fieldByName(QStringLiteral("COUNTENTERED")).value().toInt(), 1);
    EXPECT_EQ(cell(f, "QtyVariance"), QStringLiteral("2"));
    // An emptied count means not counted, which differs from a count of 0: the variance goes back
    // to 0, where a counted 0 against 10 on hand would be -10.
    clearCell(f, "COUNTQTY");
    EXPECT_EQ(f->qryDetailLines_->fieldByName(QStringLiteral("COUNTENTERED")).value().toInt(), 0);
    EXPECT_EQ(cell(f, "QtyVariance"), QStringLiteral("0"));
    // -1 is refused, nothing stored.
    typeLine(f, "COUNTQTY", QStringLiteral("-1"));
    // Earlier messages are dropped so that the text found next can only come from this save.
    ui::clearShownMessages();
    f->acSave->trigger();
    settle();
    EXPECT_TRUE(messageTexts().contains(QStringLiteral("Count Qty cannot be less than zero")));
    // A refused save leaves the typed value in the line, still open for correction, and the next
    // entry simply types over it.
    EXPECT_EQ(f->qryDetailLines_->fieldByName(QStringLiteral("COUNTQTY")).asString(), QStringLiteral("-1"));
    typeLine(f, "COUNTQTY", QStringLiteral("12"));
    f->acSave->trigger();
    settle();
    EXPECT_EQ(stored(QStringLiteral("cast(COUNTQTY as integer) || '|' || COUNTENTERED from INVENTORYCOUNTLINES where "
                                    "ITEMCODE = 'A'")),
              QStringLiteral("12|1"));
    // A generated line changes only its count and place.
    ui::TGridColumn::CellStyle style;
    // cellStyle fills the style passed to it, here for row 0, which is A's generated line.
    f->DBViewLines->columnByFieldName(QStringLiteral("ITEMCODE"))->cellStyle(0, style);
    EXPECT_TRUE(style.readOnly);
    // B "X" counted 3.
    f->qryDetailLines_->next();
    settle();
    // Grade X had 4, so its variance is -1. Grade Y is left uncounted on purpose, to show later
    // that the posting passes over such a line.
    typeLine(f, "COUNTQTY", QStringLiteral("3"));
    f->acSave->trigger();
    settle();

    // Hand lines, checked in order.
    struct Hand {
        const char *item;
        const char *location;
        const char *grade;
        const char *qty;
        const char *message; // empty: accepted
    };
    // The order matters. A at L1 is refused because it has stock there; at L3 it has none and is
    // accepted, and the same entry again then meets the line just stored. B in grade Z is accepted
    // although L2 holds X and Y, since stock is matched by grade too. SR fails on its quantity of
    // 2.
    const Hand hands[] = {
        {"A", "L1", "", "1", "Items with existing inventory cannot be added to a count "},
        {"A", "L3", "", "1", ""},
        {"A", "L3", "", "1", "An Inventory count line already exists that matches the line you have entered"},
        {"B", "L2", "Z", "1", ""},
        {"SR", "L3", "", "2", "Serial Tracked Items can only have a qty of 1 or 0"},
    };
    for (const Hand &h : hands) {
        SCOPED_TRACE(std::string(h.item) + " " + h.location + " " + h.message);
        // After a refusal the line is still being edited, so the next case types over it. A new
        // line is added only after one was accepted or when none is open.
        if (!f->qryDetailLines_->isEditing()) {
            f->acAdd->trigger();
            settle();
        }
        EXPECT_EQ(f->qryDetailLines_->fieldByName(QStringLiteral("SYSTEMQTY")).value().toInt(), 0);
        typeLine(f, "WAREHOUSECODE", QStringLiteral("W1"));
        typeLine(f, "LOCATIONCODE", QLatin1String(h.location));
        typeLine(f, "ITEMCODE", QLatin1String(h.item));
        typeLine(f, "COUNTUNIT", QStringLiteral("EA"));
        // A case without a grade does not clear the cell. It must therefore not follow a refused
        // case that typed one, or the old grade would stay in the line.
        if (*h.grade)
            typeLine(f, "ITEMGRADE", QLatin1String(h.grade));
        typeLine(f, "COUNTQTY", QLatin1String(h.qty));
        // The rows are counted in the database and not in the grid, where the unsaved line is
        // present as well.
        const int before = stored(QStringLiteral("count(*) from INVENTORYCOUNTLINES")).toInt();
        ui::clearShownMessages();
        f->acSave->trigger();
        settle();
        const int after = stored(QStringLiteral("count(*) from INVENTORYCOUNTLINES")).toInt();
        if (*h.message) {
            EXPECT_TRUE(messageTexts().contains(QLatin1String(h.message))) << messageTexts().join('|').toStdString();
            EXPECT_EQ(after, before);
            EXPECT_TRUE(f->qryDetailLines_->isEditing());
        } else {
            EXPECT_EQ(after, before + 1) << messageTexts().join('|').toStdString();
        }
    }
    // The refused SR line is still open here. It is given up so that leaving the page does not try
    // to save it.
    if (f->qryDetailLines_->isEditing())
        f->qryDetailLines_->cancel();
    // The hand lines counted 1 at places without stock: take them out
    // again to keep the posting's figures to the two counted lines.
    exec(QStringLiteral("delete from INVENTORYCOUNTLINES where SYSTEMQTY = 0"));
    // The rows were deleted behind the screen's back, so the grid has to read them again before
    // the posting.
    f->reopenLines();

    said.clear();
    f->pcMaster->setCurrentWidget(f->tsDetail);
    settle();
    ASSERT_TRUE(f->btnPost->isEnabled());
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsDetail);
    f->btnPost->click();
    settle();
    // The whole list is compared, so any further message, such as a refusal or a question about
    // unsaved lines, would fail the test.
    EXPECT_EQ(said, (QStringList{QStringLiteral("Are you sure you wish to post this Inventory Count now?"),
                                 QStringLiteral("Posting is complete")}));
    ui::setMessageAnswerer({});
    EXPECT_EQ(stored(QStringLiteral("COUNTSTATUS || '|' || iif(POSTEDDATE = current_date, 'today', 'other') from INVENTORYCOUNTS")),
              QStringLiteral("Updated|today"));
    // A goes from 10 by +2 to 12 and B in grade X from 4 by -1 to 3. B in grade Y was not counted
    // and keeps its 6 instead of dropping to 0.
    EXPECT_EQ(stored(QStringLiteral("list(ITEMCODE || coalesce(ITEMGRADE, '') || '=' || cast(INVENTORYQTY as integer), "
                                    "' ') from (select * from INVENTORY where ITEMCODE in ('A', 'B') order by ITEMCODE, "
                                    "ITEMGRADE)")),
              QStringLiteral("A=12 BX=3 BY=6"));
    // -999 stands for null: a line without a count gets no variance at all, not a variance of 0.
    EXPECT_EQ(stored(QStringLiteral("coalesce(VARIANCEQTY, -999) from INVENTORYCOUNTLINES where ITEMGRADE = 'Y'")),
              QStringLiteral("-999"));
    // Each counted line writes one movement of its variance, 2 and then -1, with the count's
    // number in the reference. The uncounted line writes none.
    EXPECT_EQ(stored(QStringLiteral("list(ADJUSTSOURCE || '|' || ADJUSTTYPE || '|' || ADJUSTREFERENCE || '|' || "
                                    "cast(INVENTORYQTY as integer), ' ') from (select * from INVENTORYTRANSACTIONS "
                                    "order by SYSUNIQUEID)")),
              QStringLiteral("COUNTS|COUNT|Inventory Count 1|2 COUNTS|COUNT|Inventory Count 1|-1"));
    // The cost is A's AVERAGECOST of 2, as SetUp made Average the default cost for adjustments.
    EXPECT_EQ(stored(QStringLiteral("UNITCOST from INVENTORYCOUNTLINES where ITEMCODE = 'A'")), QStringLiteral("2.0000"));
    EXPECT_EQ(stored(QStringLiteral("iif(cast(LASTCOUNTDATE as date) = current_date, 'today', 'other') from ITEMMASTER where ITEMCODE = 'A'")),
              QStringLiteral("today"));
    EXPECT_FALSE(f->btnPost->isEnabled());
    EXPECT_FALSE(f->acSave->isEnabled());
    f->close();
}

// The variance is measured against what was on hand when the line was
// made: a movement another workstation posted since stays; a second post
// of the count (a stale workstation) is refused and moves nothing.
TEST_F(InventoryCountTest, PostingKeepsOtherMovementsAndPostsOnce)
{
    makeCount(1);
    inventory::GenerateCountLines(criteriaOf(1, inventory::kCountStyleCurrentOnly));
    EXPECT_EQ(stored(QStringLiteral("cast(SYSTEMQTY as integer) from INVENTORYCOUNTLINES where ITEMCODE = 'A'")),
              QStringLiteral("10"));
    // The inserted movement changes the stock itself, from 10 to 8, while the line keeps the 10 it
    // recorded when it was generated.
    exec(QStringLiteral("insert into INVENTORYTRANSACTIONS (ADJUSTSOURCE, ADJUSTTYPE, ADJUSTREFERENCE, ITEMCODE, "
                        "WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, INVENTORYQTY) "
                        "values ('ADJUSTMENT', 'Damage', 'Other', 'A', 'W1', 'L1', 'EA', -2)"));
    TfrmInventoryCount *f = open();
    ASSERT_TRUE(f);
    ASSERT_EQ(f->qryMaster_->recordCount(), 1);
    QStringList said;
    answerAll(said, ui::mrYes);
    f->pcMaster->setCurrentWidget(f->tsLines);
    settle();
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsLines);
    ASSERT_EQ(f->qryDetailLines_->recordCount(), 3);
    f->qryDetailLines_->first();
    typeLine(f, "COUNTQTY", QStringLiteral("9"));
    f->acSave->trigger();
    settle();
    f->pcMaster->setCurrentWidget(f->tsDetail);
    settle();
    f->btnPost->click();
    settle();
    EXPECT_TRUE(said.contains(QStringLiteral("Posting is complete"))) << said.join('|').toStdString();
    // Counted 9 against the recorded 10 gives -1, and the stock of 8 becomes 7. Writing the
    // counted 9 as the new stock would have lost the other movement of -2.
    EXPECT_EQ(stored(QStringLiteral("cast(INVENTORYQTY as integer) from INVENTORY where ITEMCODE = 'A'")),
              QStringLiteral("7"));
    EXPECT_EQ(stored(QStringLiteral("list(cast(INVENTORYQTY as integer), ' ') from (select * from INVENTORYTRANSACTIONS "
                                    "order by SYSUNIQUEID)")),
              QStringLiteral("-2 -1"));
    f->close();

    // Another workstation's screen, read before the posting, posts again.
    makeCount(2);
    inventory::GenerateCountLines(criteriaOf(2, inventory::kCountStyleCurrentOnly));
    // Count 2 was generated after the first posting, so its line for A recorded 7, and a count of
    // 5 makes the variance -2.
    exec(QStringLiteral("update INVENTORYCOUNTLINES set COUNTQTY = 5 where COUNTNO = 2 and ITEMCODE = 'A'"));
    f = open();
    ASSERT_TRUE(f);
    f->pcMaster->setCurrentWidget(f->tsDetail);
    settle();
    // Count 1 is already posted, so an enabled button also shows that the screen stands on count
    // 2.
    ASSERT_TRUE(f->btnPost->isEnabled());
    // This statement is the other workstation's posting and moves the stock by -2 at once. The
    // open screen has not read it and still offers its button, so the refusal has to come from a
    // check made when posting.
    exec(QStringLiteral("update INVENTORYCOUNTS set COUNTSTATUS = 'Updated', POSTEDDATE = current_date where COUNTNO = 2"));
    said.clear();
    f->btnPost->click();
    settle();
    ui::setMessageAnswerer({});
    EXPECT_TRUE(said.contains(QStringLiteral("This batch has been posted and cannot be changed"))) << said.join('|').toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("Posting is complete")));
    // One posting takes 7 to 5; a second would have gone on to 3. The three movements counted next
    // are the -2 from outside, the -1 of count 1 and the -2 of count 2.
    EXPECT_EQ(stored(QStringLiteral("cast(INVENTORYQTY as integer) from INVENTORY where ITEMCODE = 'A'")),
              QStringLiteral("5"));
    EXPECT_EQ(stored(QStringLiteral("count(*) from INVENTORYTRANSACTIONS")), QStringLiteral("3"));
    // A posted count's lines and header stay as they are.
    EXPECT_ANY_THROW(exec(QStringLiteral("update INVENTORYCOUNTLINES set COUNTQTY = 6 where COUNTNO = 2")));
    // The statements go straight to the tables, so it is the database that refuses them and not
    // the screen.
    EXPECT_ANY_THROW(exec(QStringLiteral("delete from INVENTORYCOUNTS where COUNTNO = 2")));
    f->close();
}

// A posting dates every counted item's count, moved or not, and no other
// item; one refused by a movement leaves no mark behind, so a later change
// of a counted item in the same transaction dates nothing.
TEST_F(InventoryCountTest, PostingDatesTheCountedItemsAndARefusedOneLeavesNoMark)
{
    makeCount(1);
    exec(QStringLiteral("insert into INVENTORYCOUNTLINES (COUNTNO, ITEMCODE, WAREHOUSECODE, LOCATIONCODE, COUNTUNIT, "
                        "SYSTEMQTY, COUNTQTY) values (1, 'A', 'W1', 'L1', 'EA', 10, 12)"));
    // B is counted exactly as recorded, 4 against 4. Its variance is 0 and its stock does not
    // move, yet its count has to be dated.
    exec(QStringLiteral("insert into INVENTORYCOUNTLINES (COUNTNO, ITEMCODE, WAREHOUSECODE, LOCATIONCODE, COUNTUNIT, "
                        "SYSTEMQTY, COUNTQTY, ITEMGRADE) values (1, 'B', 'W1', 'L2', 'EA', 4, 4, 'X')"));
    // A date two days back tells the posting's own date apart from today's, which would otherwise
    // look the same in the next check.
    exec(QStringLiteral("update INVENTORYCOUNTS set COUNTSTATUS = 'Updated', POSTEDDATE = current_date - 2 "
                        "where COUNTNO = 1"));
    EXPECT_EQ(stored(QStringLiteral("list(ITEMCODE || '=' || iif(cast(LASTCOUNTDATE as date) = current_date - 2, "
                                    "'posted', coalesce(cast(LASTCOUNTDATE as varchar(30)), 'none')), ' ') "
                                    "from (select ITEMCODE, LASTCOUNTDATE from ITEMMASTER order by ITEMCODE)")),
              QStringLiteral("A=posted B=posted C=none D=none SR=none"));
    EXPECT_EQ(stored(QStringLiteral("cast(INVENTORYQTY as integer) from INVENTORY where ITEMCODE = 'A'")),
              QStringLiteral("12"));

    // Count 2 counts A somewhere that is no place: its movement is refused.
    makeCount(2);
    // The line is for D, which count 1 did not include, so its LASTCOUNTDATE is still empty and
    // any date appearing later would show a mark left behind. W1 has no location called NOWHERE.
    exec(QStringLiteral("insert into INVENTORYCOUNTLINES (COUNTNO, ITEMCODE, WAREHOUSECODE, LOCATIONCODE, COUNTUNIT, "
                        "SYSTEMQTY, COUNTQTY) values (2, 'D', 'W1', 'NOWHERE', 'EA', 0, 3)"));
    db::Database &d = testsupport::sharedAttachment(company);
    // The refused posting and the movement after it must share one transaction and one attachment,
    // or a mark left by the first could go unseen by the second.
    db::Transaction t(&d);
    EXPECT_ANY_THROW(db::execSql(d, QStringLiteral("update INVENTORYCOUNTS set COUNTSTATUS = 'Updated', POSTEDDATE = "
                                                    "current_date - 1 where COUNTNO = 2"),
                                 {}, &t));
    // The transaction is still usable after the refused statement. This is an ordinary adjustment
    // of D at a real place, so it must not be taken for part of a count.
    db::execSql(d, QStringLiteral("insert into INVENTORYTRANSACTIONS (ADJUSTSOURCE, ADJUSTTYPE, ADJUSTREFERENCE, "
                                  "ITEMCODE, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, INVENTORYQTY) values "
                                  "('ADJUSTMENT', 'Found', 'Shelf', 'D', 'W1', 'L3', 'EA', 1)"),
                {}, &t);
    // Read through the same transaction, because the movement above is not committed and would not
    // be seen from outside.
    EXPECT_TRUE(db::selectValue(d, QStringLiteral("select LASTCOUNTDATE from ITEMMASTER where ITEMCODE = 'D'"), {}, &t)
                    .isNull());
    EXPECT_EQ(db::selectValue(d, QStringLiteral("select COUNTSTATUS from INVENTORYCOUNTS where COUNTNO = 2"), {}, &t)
                  .toString(),
              QStringLiteral("InProgress"));
    // Nor are the posted count's lines open to change as while posting.
    EXPECT_ANY_THROW(
        db::execSql(d, QStringLiteral("update INVENTORYCOUNTLINES set COUNTQTY = 1 where COUNTNO = 1"), {}, &t));
    // Takes back the movement of D, which served the check alone.
    t.rollback();
}

// A count's lines viewed, then a new count of another place: its lines
// are generated on Yes, one per stock row there, although the lines of the
// count viewed before were still in the grid.
TEST_F(InventoryCountTest, ANewCountGetsItsLinesAfterAnotherCountsWereViewed)
{
    makeCount(1);
    // The header gets the same range as the criteria below, so the stored count agrees with the
    // lines generated for it.
    exec(QStringLiteral("update INVENTORYCOUNTS set FROMLOCATION = 'L1', TOLOCATION = 'L1' where COUNTNO = 1"));
    inventory::CountCriteria first = criteriaOf(1, inventory::kCountStyleCurrentOnly);
    first.values.insert(QStringLiteral("FROMLOCATION"), QStringLiteral("L1"));
    first.values.insert(QStringLiteral("TOLOCATION"), QStringLiteral("L1"));
    inventory::GenerateCountLines(first);
    ASSERT_EQ(linesOf(1), QStringLiteral("A/W1/L1=10"));
    // Count 1 was inserted by hand without using the sequence. Restarting with 1 makes the next
    // count from the screen number 2, where it would otherwise have been 1 again.
    exec(QStringLiteral("alter sequence INVENTORYCOUNTNO restart with 1"));

    TfrmInventoryCount *f = open();
    ASSERT_TRUE(f);
    QStringList said;
    answerAll(said, ui::mrYes);
    f->pcMaster->setCurrentWidget(f->tsLines);
    settle();
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsLines);
    // Count 1 already has its line, so the page opens on it without generating. This leaves the
    // grid filled with another count's line, which is the state the rest of the test needs.
    ASSERT_EQ(f->qryDetailLines_->recordCount(), 1);

    // The add action follows the page: on the lines page it adds a line, on the header page a
    // count. The header page has to come first.
    f->pcMaster->setCurrentWidget(f->tsDetail);
    settle();
    f->acAdd->trigger();
    settle();
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsDetail);
    // A location is one of its warehouse's: the warehouse first.
    for (const auto &[name, text] : {std::pair{"edtFromWarehouse", "W1"}, std::pair{"edtToWarehouse", "W1"},
                                     std::pair{"edtFromLocation", "L2"}, std::pair{"edtToLocation", "L2"}}) {
        auto *edit = f->findChild<QLineEdit *>(QLatin1String(name));
        ASSERT_NE(edit, nullptr) << name;
        edit->setFocus();
        // Selecting everything makes the typed text replace what the field held, and the Tab
        // afterwards leaves the field so that its value is taken over.
        edit->selectAll();
        QTest::keyClicks(edit, QLatin1String(text));
        QTest::keyClick(edit, Qt::Key_Tab);
        settle();
    }
    said.clear();
    f->pcMaster->setCurrentWidget(f->tsLines);
    settle();
    // The question must come although the grid still held a line: whether to generate depends on
    // the new count having no lines, not on what was last shown.
    EXPECT_EQ(said, QStringList{QStringLiteral("Are you ready to save this count and generate lines?")});
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsLines);
    EXPECT_EQ(linesOf(2), QStringLiteral("B/W1/L2/X=4 B/W1/L2/Y=6"));
    // Two rows are the new count's own, in place of the single row viewed before. The check after
    // it shows that count 1 gained no lines from the run.
    EXPECT_EQ(f->qryDetailLines_->recordCount(), 2);
    EXPECT_EQ(linesOf(1), QStringLiteral("A/W1/L1=10"));
    ui::setMessageAnswerer({});
    f->close();
}

} // namespace

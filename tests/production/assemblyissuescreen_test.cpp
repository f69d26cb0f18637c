// The assembly order screen's issue and output tabs typed into as a user
// types: an issue added on a line's "Actual Issues" tab takes its stock
// once, is costed from its item, unit or employee and is read-only once
// stored; an issue moved to another order's step through "Select Assembly
// Order & Step"; outputs and receipts added on the Detail page's tabs, the
// stock and order figures read back.
#include "../common/lookuptest.h"
#include "../documents/documentstest.h"

#include "documents/inventoryselection.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/messagebox.h"
#include "production/assemblyissues.h"
#include "production/assemblylinespage.h"
#include "production/frmassemblyorders.h"
#include "production/frmselectassemblyandstep.h"
#include "production/productionservices.h"
#include "production/productionsettings.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>

namespace {

using production::TfrmAssemblyOrders;

// Shared fixture for the issue and output tests. SetUp writes one small set of master and order
// rows; a test opens the real screen with openOrder or issuesOf, triggers the screen's own
// actions, then compares the screen's datasets with what stored and onHand read by separate
// queries. The expected figures in the tests are worked out from these rows, so changing a
// quantity, cost or id here changes results further down.
class AssemblyIssueScreenTest : public documentstest::DocumentsTest {
protected:
    // The base class sets up first because the rows and the option below are written through
    // helpers the fixture inherits.
    void SetUp() override
    {
        DocumentsTest::SetUp();
        production::RegisterProductionScreens();
        // This state is reached through a free function, not through a screen object, so it would
        // outlive a test. It is reset here and again in TearDown so that a test does not start
        // from what another one left.
        production::assemblyOrderState() = {};
        // The lines of AO1001 get the id 7000 plus their line number (7010, 7020, 7030), and a
        // test computes the expected id that way. AO1002's single line is 7110. A new line on
        // AO1001 has to keep to this pattern.
        const QString line = QStringLiteral(
            "insert into ASSEMBLYLINES (SYSUNIQUEID, ORDERNUMBER, STEPNAME, STEPSEQUENCE, LINENUMBER, CODETYPE, "
            "LINECODE, LINEDESCRIPTION, LINEUNIT, ORDERQTY, LINESTATUS, RUNORSETUP) values ");
        // AO1001 is the order worked on, AO1002 is the open order an issue can be moved to, and
        // AO1003 is closed so that a move to it is refused.
        const QString order = QStringLiteral("insert into ASSEMBLYHEADER (ORDERNUMBER, ORDERSTATUS, ITEMCODE, "
                                             "ITEMDESCRIPTION, ITEMUNIT, ORDERQTY, ORDERDATE, SITENAME) values ");
        const QString step = QStringLiteral("insert into ASSEMBLYSTEPS (ORDERNUMBER, STEPNAME, STEPSEQUENCE) values ");
        // Bolts lie in two places, 100 in A1 and 50 in A2, while their default issue place is A1.
        // That lets a test tell the item's place from the header's and issue from both at once.
        // The nut line is in BOX while the item's unit is EA, so its cost has to go through the
        // factor of 12. Master rows come before the orders, and order headers before their steps
        // and lines.
        rows({QStringLiteral("insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) values ('MAIN', 'HQ')"),
              QStringLiteral("insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('MAIN', 'A1')"),
              QStringLiteral("insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('MAIN', 'A2')"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, DEFAULTRECEIPTWHOUSE, "
                             "DEFAULTRECEIPTLOCATION) values ('BOLTKIT-M8', 'Bolt kit', 'EA', 'MAIN', 'A1')"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, DEFAULTISSUEWHOUSE, "
                             "DEFAULTISSUELOCATION, STANDARDCOST) values ('BOLT-M8', 'Bolt M8', 'EA', 'MAIN', 'A1', "
                             "0.5)"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, DEFAULTISSUEWHOUSE, "
                             "DEFAULTISSUELOCATION, STANDARDCOST) values ('NUT-M8', 'Nut M8', 'EA', 'MAIN', 'A1', "
                             "0.18)"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('OFFCUT', "
                             "'Offcut', 'KG')"),
              QStringLiteral("insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('NUT-M8', 'BOX', 12)"),
              QStringLiteral("insert into LABOURMASTER (LABOURCODE, LABOURDESCRIPTION, LABOURUNIT) values ('SETUP', "
                             "'Set up the press', 'HR')"),
              QStringLiteral("insert into RESOURCEMASTER (RESOURCENAME, RESOURCETYPE) values ('ANNA', 'Employee')"),
              QStringLiteral("insert into EMPLOYEELABOURCODES (EMPLOYEENAME, LABOURCODE, UNITTOTALCOST) values "
                             "('ANNA', 'SETUP', 40)"),
              QStringLiteral("insert into INVENTORY (ITEMCODE, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, "
                             "INVENTORYQTY) values ('BOLT-M8', 'MAIN', 'A1', 'EA', 100)"),
              QStringLiteral("insert into INVENTORY (ITEMCODE, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, "
                             "INVENTORYQTY) values ('BOLT-M8', 'MAIN', 'A2', 'EA', 50)"),
              // The item's totals as the stock path keeps them for the two rows above.
              QStringLiteral("update ITEMMASTER set ONHANDQTY = 150, AVAILABLEQTY = 150 where ITEMCODE = 'BOLT-M8'"),
              order + QStringLiteral("('AO1001', 'Open', 'BOLTKIT-M8', 'Bolt kit', 'EA', 10, current_date, 'HQ')"),
              order + QStringLiteral("('AO1002', 'Open', 'BOLTKIT-M8', 'Bolt kit', 'EA', 5, current_date, 'HQ')"),
              order + QStringLiteral("('AO1003', 'Closed', 'BOLTKIT-M8', 'Bolt kit', 'EA', 5, current_date, 'HQ')"),
              step + QStringLiteral("('AO1001', 'ASSEMBLE', 10)"),
              step + QStringLiteral("('AO1002', 'ASSEMBLE', 10)"),
              step + QStringLiteral("('AO1003', 'ASSEMBLE', 10)"),
              line + QStringLiteral("(7010, 'AO1001', 'ASSEMBLE', 10, 10, 'Item Code', 'BOLT-M8', 'Bolt M8', 'EA', "
                                    "80, 'Open', 'Run')"),
              line + QStringLiteral("(7020, 'AO1001', 'ASSEMBLE', 10, 20, 'Labour Code', 'SETUP', 'Set up', 'HR', "
                                    "2, 'Open', 'Setup')"),
              line + QStringLiteral("(7030, 'AO1001', 'ASSEMBLE', 10, 30, 'Item Code', 'NUT-M8', 'Nut M8', 'BOX', "
                                    "2, 'Open', 'Run')"),
              line + QStringLiteral("(7110, 'AO1002', 'ASSEMBLE', 10, 10, 'Item Code', 'BOLT-M8', 'Bolt M8', 'EA', "
                                    "40, 'Open', 'Run')")});
        // With this method an item issue is costed from STANDARDCOST, which the expected costs
        // rely on: 0.5 for a bolt, and 0.18 times 12, or 2.16, for a box of nuts.
        setOption(QStringLiteral("INVENTORYCOSTMETHOD"), QStringLiteral("Standard"));
    }

    // Has to cope with a test that stopped halfway, since a failed ASSERT returns at once and
    // skips the close at the test's end. Drivers and answers are reset first, then leftover
    // screens are closed, and the base class goes last.
    void TearDown() override
    {
        lookuptest::stopModalDrivers();
        // Tests may install an answerer of their own, as the delete test does to say Yes. Going
        // back to the default button keeps that answer out of the next test.
        ui::setMessageAnswerer([](const ui::MessageRequest &r) { return ui::modalResultOf(r.defaultButton); });
        production::assemblyOrderState() = {};
        production::productionSettings() = {};
        // topLevelWidgets returns a list by value, so closing a screen inside the loop does not
        // disturb the iteration.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmAssemblyOrders *>(w)) {
                // A screen left with an unsaved row may ask a question when it closes. Any such
                // question is answered No, so the tear-down does not wait for a user.
                ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrNo); });
                w->close();
            }
        // Qt holds back objects passed to deleteLater until control returns to the event loop.
        // Sending the deferred deletes here destroys closed screens before the base class tears
        // down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DocumentsTest::TearDown();
    }

    // Opens the order the way the program does, then looks for the resulting window among the
    // top-level widgets. Returns null when no visible order screen is found, which callers check
    // with ASSERT_NE. The first visible one is taken, so a test that opens orders in a loop closes
    // the screen before the next round.
    static TfrmAssemblyOrders *openOrder(const QString &Number)
    {
        production::ShowAssemblyOrder(Number);
        // A closed screen can still be in this list while it waits for deletion; the visibility
        // check passes over it.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TfrmAssemblyOrders *>(w); f && f->isVisible()) {
                activate(f);
                settle();
                return f;
            }
        return nullptr;
    }

    // The order's line of that number on the Lines page, its issues shown.
    static TfrmAssemblyOrders *issuesOf(const QString &Number, int LineNo)
    {
        // The steps below depend on their order: the Lines page is shown first, then the line is
        // made current, and then its issues tab is brought up. The settle calls let the screen
        // react to one step before the next. Null means that either the order did not open or it
        // has no line of that number.
        TfrmAssemblyOrders *f = openOrder(Number);
        if (!f)
            return nullptr;
        f->pcMaster->setCurrentWidget(f->tsLines);
        settle();
        // The issues shown belong to the current row of this dataset, so moving it chooses which
        // line a new issue is added to.
        if (!f->qryDetailLines_->locate(QStringLiteral("LINENUMBER"), LineNo))
            return nullptr;
        settle();
        QTabWidget *entry = f->lineEntryPages();
        entry->setCurrentWidget(entry->findChild<QWidget *>(QStringLiteral("tsActualIssues")));
        settle();
        return f;
    }

    // findChild matches both the object name and the type, so a misspelt name or a child of
    // another class gives null.
    static ui::TGridDBTableView *view(QWidget *f, const char *Name)
    {
        return f->findChild<ui::TGridDBTableView *>(QLatin1String(Name));
    }

    // Types into the cell of the grid's current row.
    static void typeCell(ui::TGridDBTableView *View, const char *Field, const QString &Text)
    {
        // A field without a column fails here with its name. ASSERT leaves only this helper, not
        // the calling test, so the test carries on and further failures may follow from the first.
        const int column = columnOf(View, QLatin1String(Field));
        ASSERT_GE(column, 0) << Field;
        // The dataset's record number serves as the grid row. A negative number is raised to 0 so
        // that the typing still has a row to go to.
        typeIntoCell(View, std::max(0, View->dataSet()->recNo()), column, Text);
        settle(3);
    }

    // Chooses a word in a drop-down cell of the current row with the arrow
    // keys, as the user does.
    static void chooseCell(ui::TGridDBTableView *View, const char *Field, const QString &Word)
    {
        // The cell is found from the dataset's current record, as in typeCell, so the word goes
        // into the row being edited.
        const QModelIndex at = View->model()->index(std::max(0, View->dataSet()->recNo()),
                                                    columnOf(View, QLatin1String(Field)));
        View->setFocus();
        View->setCurrentIndex(at);
        View->edit(at);
        // While a cell is being edited, indexWidget returns its open editor. Null therefore means
        // that the cell did not open or that its editor is not a drop-down.
        auto *combo = qobject_cast<QComboBox *>(View->indexWidget(at));
        ASSERT_NE(combo, nullptr) << Field;
        const int wanted = combo->findText(Word);
        ASSERT_GE(wanted, 0) << Word.toStdString();
        // Goes one entry per key press and works out the direction again each time: from entry 0
        // to entry 2 it presses Down twice. The wanted index was checked above; without that
        // check, a word not in the list would give -1 and the loop would not end.
        while (combo->currentIndex() != wanted) {
            QTest::keyClick(combo, combo->currentIndex() < wanted ? Qt::Key_Down : Qt::Key_Up);
            QCoreApplication::processEvents();
        }
        QTest::keyClick(combo, Qt::Key_Return);
        settle(3);
    }

    // Joins the values with a bar so that one comparison covers several fields and a failure shows
    // them together. Empty fields keep their position: a labour issue without warehouse and
    // location reads "HR|||0.0000".
    static QString fields(db::DataSet &Row, const QStringList &Names)
    {
        QStringList values;
        for (const QString &n : Names)
            values << db::variantText(Row.fieldByName(n).value());
        return values.join(QLatin1Char('|'));
    }

    // Reads the database instead of the screen's datasets, so a value that was merely displayed
    // does not pass as saved. Queries that join columns with || give null as soon as one column is
    // null, so a missing value makes the whole comparison fail.
    QString stored(const QString &Sql) const { return db::variantText(committed(Sql)); }

    // A sum over no rows is null in SQL; coalesce turns it into 0, so an item without stock
    // records can be compared as a number.
    double onHand(const char *Item, const char *Location) const
    {
        return committed(QStringLiteral("select coalesce(sum(INVENTORYQTY), 0) from INVENTORY where ITEMCODE = '%1' "
                                        "and LOCATIONCODE = '%2'")
                             .arg(QLatin1String(Item), QLatin1String(Location)))
            .toDouble();
    }

    // An issue of 8 bolts on AO1001's bolt line, as another posting wrote it.
    void storedIssue()
    {
        // HEADERSYSUNIQUEID holds the id of the order line, here 7010, not that of the order
        // header. The fixed id 9001 lets the moving test find the same row again after its order
        // and line have changed.
        rows({QStringLiteral("insert into ASSEMBLYLINEISSUES (SYSUNIQUEID, ORDERNUMBER, HEADERSYSUNIQUEID, "
                             "COMPONENTTYPE, COMPONENTCODE, COMPONENTUNIT, ISSUEQTY, ISSUEDATE, ISSUEWAREHOUSE, "
                             "ISSUELOCATION, ISSUEUNITCOST) values (9001, 'AO1001', 7010, 'Item Code', 'BOLT-M8', "
                             "'EA', 8, current_date, 'MAIN', 'A1', 0.5)")});
    }

    // The dialog typed into: the order and step, then OK or Cancel.
    static void answerMove(const QString &Order, const QString &Step, bool Ok = true)
    {
        // Must be called before the move is started, because a modal dialog holds up the caller
        // until it closes. The lambda runs after this function has returned, so it captures its
        // texts by value.
        lookuptest::onNextModal([Order, Step, Ok](QWidget *w) {
            auto *d = qobject_cast<production::TfrmSelectAssemblyandStep *>(w);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Select Assembly Order & Step"));
            // The texts go in as key presses with the focus moved between the fields, so the
            // dialog's own handling of typing and leaving a field takes part.
            for (auto [edit, text] : {std::pair{d->edtAssemblyOrder, Order}, std::pair{d->edtAssemblyStep, Step}}) {
                QLineEdit *e = edit;
                e->setFocus();
                QTest::keyClicks(e, text);
            }
            (Ok ? d->btnOK : d->btnCancel)->click();
        });
    }
};

// ------------------------------------------------------------ new issues

// A new issue's place and cost, worked out by hand from the fixture: the
// item's own issue place unless the header overrides it, the item's
// standard cost times the factor of the line's unit.
TEST_F(AssemblyIssueScreenTest, ANewIssueTakesItsPlaceAndCostFromTheLine)
{
    // The nuts are tracked by batch: their issues show the batch column.
    rows({QStringLiteral("update ITEMMASTER set BATCHTRACKED = 1 where ITEMCODE = 'NUT-M8'")});
    const struct {
        const char *name;
        int lineNo;
        bool overriding;
        const char *expected; // type, code, unit, warehouse, location, unit cost, source
        const char *columns;  // of warehouse, location, employee, rate scale, batch and serial: those shown
    } cases[] = {
        {"the item's place", 10, false, "Item Code|BOLT-M8|EA|MAIN|A1|0.5000|Manual", "WL"},
        {"the header's place", 10, true, "Item Code|BOLT-M8|EA|MAIN|A2|0.5000|Manual", "WL"},
        {"a box of 12 at 0.18", 30, false, "Item Code|NUT-M8|BOX|MAIN|A1|2.1600|Manual", "WLB"},
        {"labour has no place", 20, false, "Labour Code|SETUP|HR|||0.0000|Manual", "ER"},
    };
    // The screen is opened afresh for each case, so the new header values and the line's columns
    // are read from the start.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The header's own place, A2, is written in every case and only the flag varies. The first
        // case therefore also shows that a header place without the flag is ignored.
        exec(QStringLiteral("update ASSEMBLYHEADER set OVERRIDELOCATIONS = :O, DEFAULTISSUEWAREHOUSE = 'MAIN', "
                            "DEFAULTISSUELOCATION = 'A2' where ORDERNUMBER = 'AO1001'"),
             {{QStringLiteral("O"), c.overriding ? 1 : 0}});
        refreshReads();
        TfrmAssemblyOrders *f = issuesOf(QStringLiteral("AO1001"), c.lineNo);
        ASSERT_NE(f, nullptr);
        ui::TGridDBTableView *v = view(f, "DBViewActualIssues");
        // One letter is added per visible column in a fixed order, so the comparison also catches
        // a column that should be hidden. The nut line gives WLB because its item was made batch
        // tracked above.
        QString columns;
        for (auto [field, letter] : {std::pair{"ISSUEWAREHOUSE", 'W'}, {"ISSUELOCATION", 'L'}, {"EMPLOYEENAME", 'E'},
                                     {"RATESCALE", 'R'}, {"BATCHNO", 'B'}, {"SERIALNO", 'S'}})
            if (v->columnByFieldName(QLatin1String(field))->isVisible())
                columns += QLatin1Char(letter);
        EXPECT_EQ(columns, QLatin1String(c.columns));
        db::SqlDataSet &i = *f->qryActualIssues_;
        f->acAdd->trigger();
        settle();
        ASSERT_EQ(i.state(), db::DataSetState::Insert);
        // Read before anything is typed, so these are the values that adding the row filled in.
        // Labour has a cost of 0.0000 at this point because no employee has been chosen yet.
        EXPECT_EQ(fields(i, {"COMPONENTTYPE", "COMPONENTCODE", "COMPONENTUNIT", "ISSUEWAREHOUSE", "ISSUELOCATION",
                             "ISSUEUNITCOST", "ISSUESOURCE"}),
                  QLatin1String(c.expected));
        EXPECT_EQ(i.fieldByName(QStringLiteral("ISSUEDATE")).value().toDate(), QDate::currentDate());
        EXPECT_EQ(i.fieldByName(QStringLiteral("HEADERSYSUNIQUEID")).asString(),
                  QString::number(7000 + c.lineNo));
        // Gives the unsaved row up, so that closing has nothing to ask about and the next case
        // finds no issue from this one.
        i.cancel();
        f->close();
        settle();
    }
}

TEST_F(AssemblyIssueScreenTest, AnIssueTypedTakesItsStockOnceIsReadOnlyAndADeleteGivesItBack)
{
    TfrmAssemblyOrders *f = issuesOf(QStringLiteral("AO1001"), 10);
    ASSERT_NE(f, nullptr);
    auto *box = f->findChild<QGroupBox *>(QStringLiteral("grpActualIssues"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->title(), QStringLiteral("Line No: 10"));
    ui::TGridDBTableView *v = view(f, "DBViewActualIssues");
    ASSERT_NE(v, nullptr);
    // An item line shows its place, not its employee, type, code or unit.
    const auto shown = [v](const char *field) { return v->columnByFieldName(QLatin1String(field))->isVisible(); };
    EXPECT_TRUE(shown("ISSUEWAREHOUSE") && shown("ISSUELOCATION") && shown("ISSUEUNITCOST"));
    EXPECT_FALSE(shown("EMPLOYEENAME") || shown("COMPONENTTYPE") || shown("COMPONENTCODE") || shown("COMPONENTUNIT"));
    EXPECT_FALSE(shown("SERIALNO"));

    db::SqlDataSet &i = *f->qryActualIssues_;
    f->acAdd->trigger();
    settle();
    ASSERT_EQ(i.state(), db::DataSetState::Insert);
    typeCell(v, "ISSUEQTY", QStringLiteral("8"));
    typeCell(v, "RECEIPTDESCRIPTION", QStringLiteral("For the first kits"));
    // Earlier messages are dropped so that the text printed when the save fails comes from the
    // save itself.
    ui::clearShownMessages();
    f->acSave->trigger();
    settle();
    ASSERT_FALSE(i.isEditing()) << lastMessageText().toStdString();
    EXPECT_EQ(stored(QStringLiteral("select ORDERNUMBER || '|' || COMPONENTCODE || '|' || cast(ISSUEQTY as integer) || "
                                    "'|' || ISSUEWAREHOUSE || '|' || ISSUELOCATION || '|' || ISSUESOURCE || '|' || "
                                    "RECEIPTDESCRIPTION from ASSEMBLYLINEISSUES where HEADERSYSUNIQUEID = 7010")),
              QStringLiteral("AO1001|BOLT-M8|8|MAIN|A1|Manual|For the first kits"));
    // Taken once, from its own place; the line and the screen show it.
    EXPECT_DOUBLE_EQ(onHand("BOLT-M8", "A1"), 92);
    // The second place is untouched, so the 8 came from the place written on the issue and were
    // not spread over the item's stock.
    EXPECT_DOUBLE_EQ(onHand("BOLT-M8", "A2"), 50);
    // A single transaction shows that the stock was booked once; a second booking would also have
    // left 84 in A1 instead of 92.
    EXPECT_EQ(stored(QStringLiteral("select count(*) from INVENTORYTRANSACTIONS where ADJUSTSOURCE = 'ASSEMBLY'")),
              QStringLiteral("1"));
    // Read from the open screen's dataset, so the line must have been refreshed after the save,
    // not merely updated in the database.
    EXPECT_EQ(f->qryDetailLines_->fieldByName(QStringLiteral("TOTALISSUEDQTY")).asDouble(), 8.0);
    // The item's total over both places, 150 less the 8 issued.
    EXPECT_EQ(f->Lines->btnStock->text(), QStringLiteral("Stock ( 142 / Avail 142 EA )"));
    // 8 bolts at 0.5 each make 4.00 on the order header.
    EXPECT_EQ(stored(QStringLiteral("select cast(ACTUALTOTALCOSTS as numeric(18,2)) from ASSEMBLYHEADER where "
                                    "ORDERNUMBER = 'AO1001'")),
              QStringLiteral("4.00"));
    // Stored, the issue is no longer typed into.
    ui::TGridColumn::CellStyle style;
    // The column is asked for the style of this particular row, since whether a cell can be typed
    // into depends on the row's state.
    v->columnByFieldName(QStringLiteral("ISSUEQTY"))->cellStyle(i.recNo(), style);
    EXPECT_TRUE(style.readOnly);
    // Deleted on the tab, it gives its stock back.
    ui::setMessageAnswerer([](const ui::MessageRequest &r) {
        // Answers Yes where a question offers it and otherwise takes the default button, so the
        // delete can be confirmed while a plain notice is still dismissed.
        return r.buttons & ui::BtnYes ? int(ui::mrYes) : ui::modalResultOf(r.defaultButton);
    });
    f->acDelete->trigger();
    settle();
    EXPECT_EQ(i.recordCount(), 0);
    // Back to the 100 of the fixture, so the deletion returned the full 8 to the place they were
    // taken from.
    EXPECT_DOUBLE_EQ(onHand("BOLT-M8", "A1"), 100);
    EXPECT_EQ(f->qryDetailLines_->fieldByName(QStringLiteral("TOTALISSUEDQTY")).asDouble(), 0.0);
    f->close();
    settle();
}

TEST_F(AssemblyIssueScreenTest, ALabourIssueIsCostedAtTheEmployeesHourlyCost)
{
    TfrmAssemblyOrders *f = issuesOf(QStringLiteral("AO1001"), 20);
    ASSERT_NE(f, nullptr);
    ui::TGridDBTableView *v = view(f, "DBViewActualIssues");
    const auto shown = [v](const char *field) { return v->columnByFieldName(QLatin1String(field))->isVisible(); };
    EXPECT_TRUE(shown("EMPLOYEENAME") && shown("RATESCALE"));
    EXPECT_FALSE(shown("ISSUEWAREHOUSE") || shown("ISSUELOCATION"));
    db::SqlDataSet &i = *f->qryActualIssues_;
    f->acAdd->trigger();
    settle();
    ASSERT_EQ(i.state(), db::DataSetState::Insert);
    // SETUP is the line's labour code, and the fixture gives ANNA a cost of 40 for it; that pair
    // is what the saved cost comes from.
    typeCell(v, "EMPLOYEENAME", QStringLiteral("ANNA"));
    typeCell(v, "ISSUEQTY", QStringLiteral("2"));
    // A cost that differs from the employee's is typed on purpose. The dataset accepts 5.0000 for
    // now, but the stored row below has 40.00, so the save replaces what was typed.
    typeCell(v, "ISSUEUNITCOST", QStringLiteral("5"));
    EXPECT_EQ(i.fieldByName(QStringLiteral("ISSUEUNITCOST")).asString(), QStringLiteral("5.0000"));
    f->acSave->trigger();
    settle();
    ASSERT_FALSE(i.isEditing()) << lastMessageText().toStdString();
    EXPECT_EQ(stored(QStringLiteral("select EMPLOYEENAME || '|' || cast(ISSUEUNITCOST as numeric(18,2)) from "
                                    "ASSEMBLYLINEISSUES where HEADERSYSUNIQUEID = 7020")),
              QStringLiteral("ANNA|40.00"));
    // Counts the whole table: saving labour books no stock movement. The fixture writes its stock
    // rows directly and leaves no transactions either.
    EXPECT_EQ(stored(QStringLiteral("select count(*) from INVENTORYTRANSACTIONS")), QStringLiteral("0"));
    f->close();
    settle();
}

// What the tab refuses, with its messages; a new row of nothing is given
// up when the grid is left; an item issue's cost is the stock's.
TEST_F(AssemblyIssueScreenTest, RefusalsAndARowOfNothing)
{
    TfrmAssemblyOrders *f = issuesOf(QStringLiteral("AO1001"), 10);
    ASSERT_NE(f, nullptr);
    ui::TGridDBTableView *v = view(f, "DBViewActualIssues");
    db::SqlDataSet &i = *f->qryActualIssues_;
    f->acAdd->trigger();
    settle();
    ASSERT_EQ(i.state(), db::DataSetState::Insert);
    ui::TGridColumn::CellStyle cost;
    v->columnByFieldName(QStringLiteral("ISSUEUNITCOST"))->cellStyle(i.recNo(), cost);
    // Unlike on the labour line, the cost cell of an item issue is closed to typing even while the
    // row is new.
    EXPECT_TRUE(cost.readOnly);
    // The user shows the type column and chooses another type: the item's
    // code and unit go with the old one.
    v->columnByFieldName(QStringLiteral("COMPONENTTYPE"))->setVisible(true);
    chooseCell(v, "COMPONENTTYPE", QStringLiteral("Descriptor Code"));
    EXPECT_EQ(fields(i, {"COMPONENTTYPE", "COMPONENTCODE", "COMPONENTUNIT"}), QStringLiteral("Descriptor Code||"));
    const struct {
        const char *name;
        std::function<void()> act;
        QString message;
    } refusals[] = {
        {"the stock button without a code", [f] { f->ActualIssues->DBViewActualIssuesISSUEQTYPropertiesButtonClick(); },
         production::kAssemblyIssueEnterACode},
        {"the stock button without a type",
         [&i, f] {
             // Blanks the type that the previous case relied on. The refusals share one new row
             // and run in order, so moving a case changes what the later ones start from.
             i.fieldByName(QStringLiteral("COMPONENTTYPE")).setValue(QVariant());
             f->ActualIssues->DBViewActualIssuesISSUEQTYPropertiesButtonClick();
         },
         production::kAssemblyIssueSelectACodeType},
        {"the save without a code",
         [f, v] {
             // The type is still blank from the case before, yet the save names the missing code.
             typeCell(v, "ISSUEQTY", QStringLiteral("3"));
             f->acSave->trigger();
             settle();
         },
         production::kAssemblyIssueEnterACode},
    };
    for (const auto &r : refusals) {
        SCOPED_TRACE(r.name);
        // The first and last cases expect the same text, so without clearing, an old message could
        // pass for a new one.
        ui::clearShownMessages();
        r.act();
        EXPECT_EQ(lastMessageText(), r.message);
        // A refusal must leave the row open, so that the user can correct it and the next case can
        // use it.
        EXPECT_EQ(i.state(), db::DataSetState::Insert);
    }
    // Quantity 0: leaving the grid gives the row up.
    typeCell(v, "ISSUEQTY", QStringLiteral("0"));
    // The 0 replaces the 3 typed by the last refusal. Moving the focus to the lines grid is what
    // ends the row; neither save nor cancel is triggered.
    f->documentLinesView()->setFocus();
    settle();
    EXPECT_FALSE(i.isEditing());
    EXPECT_EQ(stored(QStringLiteral("select count(*) from ASSEMBLYLINEISSUES")), QStringLiteral("0"));

    // The code's button offers the line type's codes (items here) and
    // brings the item's unit and issue place.
    f->acAdd->trigger();
    settle();
    // The new row already holds the bolt's unit and place, EA, MAIN and A1, which are also the
    // nut's. Blanking them first makes sure that the values checked below were brought by the
    // choice.
    for (const char *f2 : {"COMPONENTUNIT", "ISSUEWAREHOUSE", "ISSUELOCATION"})
        i.fieldByName(QLatin1String(f2)).setValue(QVariant());
    // The choice is set up before the button is clicked, because the click opens the list and
    // expects an answer.
    pickRowHolding(QStringLiteral("NUT-M8"));
    f->ActualIssues->DBViewActualIssuesCOMPONENTCODEPropertiesButtonClick();
    settle();
    EXPECT_EQ(pickedListTitle, QStringLiteral("Select an Item Code"));
    // The unit is EA, the item's own, although the fixture's nut line uses BOX.
    EXPECT_EQ(fields(i, {"COMPONENTCODE", "COMPONENTUNIT", "ISSUEWAREHOUSE", "ISSUELOCATION"}),
              QStringLiteral("NUT-M8|EA|MAIN|A1"));
    i.cancel();
    f->close();
    settle();
}

// The quantity's button: the item's stock records, a quantity typed
// against two of them, one issue written per place.
TEST_F(AssemblyIssueScreenTest, AnIssueFromStockIsWrittenPerPlaceChosen)
{
    TfrmAssemblyOrders *f = issuesOf(QStringLiteral("AO1001"), 10);
    ASSERT_NE(f, nullptr);
    db::SqlDataSet &i = *f->qryActualIssues_;
    f->acAdd->trigger();
    settle();
    ASSERT_EQ(i.state(), db::DataSetState::Insert);
    f->ActualIssues->DBViewActualIssuesISSUEQTYPropertiesButtonClick();
    documents::TfrmInventorySelection *selection = documents::inventorySelectionScreen();
    ASSERT_NE(selection, nullptr);
    ASSERT_TRUE(activate(selection));
    db::DataSet &records = *selection->tblSelection_;
    // One record for each stock row of the bolts in the fixture, A1 and A2.
    ASSERT_EQ(records.recordCount(), 2);
    for (int r = 0; r < 2; ++r) {
        // The order of the records is not taken for granted: the quantity is chosen by location, 3
        // for A1 and 2 for A2.
        const bool a1 = db::variantText(records.valueAt(r, QStringLiteral("LOCATIONCODE"))) == QLatin1String("A1");
        typeIntoCell(selection->DBEntryView, r, columnOf(selection->DBEntryView, QStringLiteral("ISSUEQTY")),
                     a1 ? QStringLiteral("3") : QStringLiteral("2"));
    }
    // The quantities are handed over when the selection is closed. The deferred deletes are then
    // sent so that the window is really gone before the results are read.
    selection->btnClose->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle();
    // The inner query sorts by location before list joins the rows, so the expected text does not
    // depend on the order in which they were written.
    EXPECT_EQ(stored(QStringLiteral("select list(ISSUELOCATION || ' ' || cast(ISSUEQTY as integer) || ' ' || "
                                    "ISSUESOURCE, ',') from (select * from ASSEMBLYLINEISSUES where "
                                    "HEADERSYSUNIQUEID = 7010 order by ISSUELOCATION)")),
              QStringLiteral("A1 3 Manual,A2 2 Manual"));
    // 100 less 3 here and 50 less 2 in A2, so each issue took its quantity from its own place.
    EXPECT_DOUBLE_EQ(onHand("BOLT-M8", "A1"), 97);
    EXPECT_DOUBLE_EQ(onHand("BOLT-M8", "A2"), 48);
    // The tab began with a single new row and ends with two stored issues; the row being added
    // does not remain as a third.
    EXPECT_EQ(i.recordCount(), 2);
    EXPECT_EQ(stored(QStringLiteral("select cast(TOTALISSUEDQTY as integer) from ASSEMBLYLINES where SYSUNIQUEID = 7010")),
              QStringLiteral("5"));
    f->close();
    settle();
}

// ------------------------------------------------------------ moving

TEST_F(AssemblyIssueScreenTest, AnIssueMovedToAnotherOrdersStepLeavesItsStockWhereItIs)
{
    // Written before the screen opens, so that the issues tab already holds it when the line is
    // shown.
    storedIssue();
    // Taken after the issue was inserted, so the comparison at the end covers the move alone.
    const double before = onHand("BOLT-M8", "A1");
    TfrmAssemblyOrders *f = issuesOf(QStringLiteral("AO1001"), 10);
    ASSERT_NE(f, nullptr);
    db::SqlDataSet &i = *f->qryActualIssues_;
    ASSERT_EQ(i.recordCount(), 1);
    // Looks the issue up by its own id, not by order or line, so it finds the row wherever the
    // move has put it.
    const auto lineOfIssue = [this] {
        return stored(QStringLiteral("select ORDERNUMBER || '|' || HEADERSYSUNIQUEID from ASSEMBLYLINEISSUES where "
                                     "SYSUNIQUEID = 9001"));
    };

    // Cancelled, and refused by a closed order: the issue stays.
    answerMove(QStringLiteral("AO1002"), QStringLiteral("ASSEMBLE"), false);
    // The order and step typed here are valid, so only the Cancel button can account for the issue
    // staying.
    f->MoveActualIssue();
    settle();
    EXPECT_EQ(lineOfIssue(), QStringLiteral("AO1001|7010"));
    ui::clearShownMessages();
    answerMove(QStringLiteral("AO1003"), QStringLiteral("ASSEMBLE"));
    f->MoveActualIssue();
    settle();
    // The messages shown are joined and searched, so the test does not depend on how many there
    // were or on the text around this one.
    EXPECT_TRUE(messageTexts().join(QLatin1Char('|')).contains(QStringLiteral("Issues cannot be moved to a Closed Assembly Order")))
        << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lineOfIssue(), QStringLiteral("AO1001|7010"));
    EXPECT_EQ(i.recordCount(), 1);

    // Typed as the user types it, from the grid menu's entry (which calls
    // the screen's routine by name): on AO1002's bolt line now, gone from
    // here.
    EXPECT_EQ(view(f, "DBViewActualIssues")->tag(), 8014);
    answerMove(QStringLiteral("ao1002"), QStringLiteral("ASSEMBLE"));
    // invokeMethod returns false when the object has no invokable method of that name, so renaming
    // the routine or no longer exposing it to Qt's meta-object system fails here.
    ASSERT_TRUE(QMetaObject::invokeMethod(f, "MoveActualIssue"));
    settle();
    // The order was typed in lower case but AO1002 is stored. The dialog asks for no line; 7110 is
    // that step's line for the same item.
    EXPECT_EQ(lineOfIssue(), QStringLiteral("AO1002|7110"));
    EXPECT_EQ(i.recordCount(), 0);
    EXPECT_DOUBLE_EQ(onHand("BOLT-M8", "A1"), before);
    // The 8 bolts now count on the target line, and below they are gone from the line they left.
    // Both totals have to change although the stock does not.
    EXPECT_EQ(stored(QStringLiteral("select cast(TOTALISSUEDQTY as integer) from ASSEMBLYLINES where SYSUNIQUEID = 7110")),
              QStringLiteral("8"));
    EXPECT_EQ(f->qryDetailLines_->fieldByName(QStringLiteral("TOTALISSUEDQTY")).asDouble(), 0.0);
    f->close();
    settle();
}

// ------------------------------------------------------------ outputs and receipts

class AssemblyOutputScreenTest : public AssemblyIssueScreenTest {
protected:
    // The Detail page's tab of that name.
    static ui::TGridDBTableView *detailTab(TfrmAssemblyOrders *f, const char *Tab, const char *View)
    {
        // The outer page is chosen before the tab inside it, with a settle after each, so that
        // actions such as acAdd find the wanted tab in front.
        f->pcMaster->setCurrentWidget(f->tsDetail);
        settle();
        f->pcOrderDetail->setCurrentWidget(f->findChild<QWidget *>(QLatin1String(Tab)));
        settle();
        return view(f, View);
    }
    QString figures() const
    {
        // Gives completed quantity, scrapped quantity, receipt costs and work in progress value,
        // in that order. Each is wrapped in coalesce because a single null would make the whole
        // joined text null.
        return stored(QStringLiteral("select cast(coalesce(COMPLETEQTY, 0) as integer) || '|' || "
                                     "cast(coalesce(SCRAPEDQTY, 0) as integer) || '|' || "
                                     "cast(coalesce(RECEIPTCOSTS, 0) as numeric(18,2)) || '|' || "
                                     "cast(coalesce(WIPVALUE, 0) as numeric(18,2)) from ASSEMBLYHEADER where "
                                     "ORDERNUMBER = 'AO1001'"));
    }
};

TEST_F(AssemblyOutputScreenTest, AByProductTypedIsStoredWithItsItemsUnitAndDescription)
{
    TfrmAssemblyOrders *f = openOrder(QStringLiteral("AO1001"));
    ASSERT_NE(f, nullptr);
    ui::TGridDBTableView *v = detailTab(f, "tsByProducts", "DBViewByProducts");
    ASSERT_NE(v, nullptr);
    db::SqlDataSet &o = *f->qryByProducts_;
    f->acAdd->trigger();
    settle();
    ASSERT_EQ(o.state(), db::DataSetState::Insert);
    // section from index 2 drops the first two values, so only the output style is compared
    // although three fields are read.
    EXPECT_EQ(fields(o, {"OUTPUTQTY", "OUTPUTCOSTPERCENT", "OUTPUTSTYLE"}).section(QLatin1Char('|'), 2),
              QStringLiteral("ByProduct"));
    // No code: refused.
    ui::clearShownMessages();
    // Nothing has been typed yet. The refusal leaves the row in insert state, and the same row is
    // then completed and saved.
    f->acSave->trigger();
    settle();
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please enter a Code"));
    EXPECT_EQ(o.state(), db::DataSetState::Insert);
    // Only the code and the quantity are typed. The KG and the description found in the stored row
    // come from the item master.
    typeCell(v, "OUTPUTCODE", QStringLiteral("OFFCUT"));
    typeCell(v, "OUTPUTQTY", QStringLiteral("4"));
    f->acSave->trigger();
    settle();
    ASSERT_FALSE(o.isEditing()) << lastMessageText().toStdString();
    EXPECT_EQ(stored(QStringLiteral("select OUTPUTCODE || '|' || cast(OUTPUTQTY as integer) || '|' || OUTPUTUNIT || '|' "
                                    "|| OUTPUTDESCRIPTION || '|' || OUTPUTSTYLE from ASSEMBLYOUTPUTS where "
                                    "ORDERNUMBER = 'AO1001' and OUTPUTCODE = 'OFFCUT'")),
              QStringLiteral("OFFCUT|4|KG|Offcut|ByProduct"));
    f->close();
    settle();
}

// A new receipt's place: the item's receipt place unless the header
// overrides it; a custom product's batch is the header's.
TEST_F(AssemblyOutputScreenTest, ANewReceiptTakesItsPlaceAndACustomProductsBatch)
{
    const struct {
        const char *name;
        bool overriding, custom;
        const char *expected; // warehouse, location, batch
    } cases[] = {{"the item's place", false, false, "MAIN|A1|"},
                 {"the header's place", true, false, "MAIN|A2|"},
                 {"a custom product", false, true, "MAIN|A1|B-77"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The header's place and batch are written in every case, while the two flags decide
        // whether they are used. So the first case expects A1 and an empty batch even though A2
        // and B-77 are on the header.
        exec(QStringLiteral("update ASSEMBLYHEADER set OVERRIDELOCATIONS = :O, DEFAULTRECEIPTWAREHOUSE = 'MAIN', "
                            "DEFAULTRECEIPTLOCATION = 'A2', CUSTOMPRODUCT = :C, CUSTOMRECEIPTBATCHNO = 'B-77' "
                            "where ORDERNUMBER = 'AO1001'"),
             {{QStringLiteral("O"), c.overriding ? 1 : 0}, {QStringLiteral("C"), c.custom ? 1 : 0}});
        refreshReads();
        TfrmAssemblyOrders *f = openOrder(QStringLiteral("AO1001"));
        ASSERT_NE(f, nullptr);
        ASSERT_NE(detailTab(f, "tsOrderReceipts", "DBViewOrderReceipts"), nullptr);
        db::SqlDataSet &r = *f->qryOrderReceipts_;
        f->acAdd->trigger();
        settle();
        ASSERT_EQ(r.state(), db::DataSetState::Insert);
        EXPECT_EQ(fields(r, {"RECEIPTWAREHOUSE", "RECEIPTLOCATION", "BATCHNO"}), QLatin1String(c.expected));
        // The unsaved receipt is dropped, so it neither affects the order nor raises a question
        // when the screen closes.
        r.cancel();
        f->close();
        settle();
    }
}

TEST_F(AssemblyOutputScreenTest, AReceiptTypedIsCostedFromWhatWasIssuedAndMovesStock)
{
    // 80 at 12.5 make the 1,000 of issued cost. The row is marked to make no stock transaction, so
    // the order gets its cost without the fixture's bolts being drawn on.
    rows({QStringLiteral("update ASSEMBLYRULES set DEFAULTRECEIPTCOSTMETHOD = 'Actual'"),
          // 1,000 of issued cost, none received yet.
          QStringLiteral("insert into ASSEMBLYLINEISSUES (ORDERNUMBER, HEADERSYSUNIQUEID, COMPONENTTYPE, COMPONENTCODE, "
                         "COMPONENTUNIT, ISSUEQTY, ISSUEDATE, ISSUEUNITCOST, NOINVENTORYTRANS) values ('AO1001', 7010, "
                         "'Item Code', 'BOLT-M8', 'EA', 80, current_date, 12.5, 1)")});
    // Checks the starting point before the screen is opened: the inserted issue alone has already
    // brought the work in progress value to 1000.00.
    ASSERT_EQ(figures(), QStringLiteral("0|0|0.00|1000.00"));
    TfrmAssemblyOrders *f = openOrder(QStringLiteral("AO1001"));
    ASSERT_NE(f, nullptr);
    ui::TGridDBTableView *v = detailTab(f, "tsOrderReceipts", "DBViewOrderReceipts");
    ASSERT_NE(v, nullptr);
    db::SqlDataSet &r = *f->qryOrderReceipts_;
    f->acAdd->trigger();
    settle();
    ASSERT_EQ(r.state(), db::DataSetState::Insert);
    // The order's item, one of it, into the item's receipt place.
    EXPECT_EQ(fields(r, {"ITEMCODE", "RECEIPTUNIT", "RECEIPTQTY", "RECEIPTWAREHOUSE", "RECEIPTLOCATION"}),
              QStringLiteral("BOLTKIT-M8|EA|1|MAIN|A1"));
    // Nothing received and nothing scrapped is refused.
    typeCell(v, "RECEIPTQTY", QStringLiteral("0"));
    // Cleared so that the text read after the save is this refusal and not an earlier message.
    ui::clearShownMessages();
    f->acSave->trigger();
    settle();
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please enter a Qty"));
    EXPECT_EQ(r.state(), db::DataSetState::Insert);
    // 4 of the 10 remaining: 1,000 over 10, 100.00 each.
    typeCell(v, "RECEIPTQTY", QStringLiteral("4"));
    // The cost is spread over the 10 still to be received, not over the 4 typed, which would give
    // 250. It is already there before the save.
    EXPECT_EQ(r.fieldByName(QStringLiteral("RECEIPTUNITCOST")).asDouble(), 100.0);
    f->acSave->trigger();
    settle();
    ASSERT_FALSE(r.isEditing()) << lastMessageText().toStdString();
    EXPECT_DOUBLE_EQ(onHand("BOLTKIT-M8", "A1"), 4);
    // 4 at 100.00 move 400.00 into receipt costs and leave 600.00 of the 1,000 in progress.
    EXPECT_EQ(figures(), QStringLiteral("4|0|400.00|600.00"));
    // The header shown is read again with them.
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("COMPLETEQTY")).asDouble(), 4.0);

    // Scrap only is accepted and moves no stock.
    f->acAdd->trigger();
    settle();
    // The same quantity of 0 was refused above; here the scrap typed next makes the row
    // acceptable.
    typeCell(v, "RECEIPTQTY", QStringLiteral("0"));
    typeCell(v, "SCRAPQTY", QStringLiteral("2"));
    f->acSave->trigger();
    settle();
    ASSERT_FALSE(r.isEditing()) << lastMessageText().toStdString();
    EXPECT_DOUBLE_EQ(onHand("BOLTKIT-M8", "A1"), 4);
    // Compares just the two quantities. The receipt costs and the work in progress value after
    // scrapping are left out of this check.
    EXPECT_EQ(figures().section(QLatin1Char('|'), 0, 1), QStringLiteral("4|2"));
    f->close();
    settle();
}

} // namespace

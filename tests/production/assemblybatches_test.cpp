// "Assembly Issues" and "Assembly Receipts": batches typed into the real
// screens, prefilled from an order, approved and posted line by line, and
// the stock and order figures the database keeps read back after posting.
#include "../documents/documentstest.h"

#include "core/screenregistry.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"
#include "production/assemblybatches.h"
#include "production/frmassemblyissues.h"
#include "production/frmassemblyreceipts.h"
#include "production/frmassyissuesprefill.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

using production::TfrmAssemblyIssues;
using production::TfrmAssemblyReceipts;

// Fixture for the issue and receipt tests. SetUp writes one small set of items, stock, orders,
// steps and lines. A test then either drives a screen through open, newBatch and typeLine, or
// writes batch rows itself with issueBatch, issueLine, receiptBatch and receiptLine and calls the
// posting functions directly. Either way the outcome is mostly read back through value, issuesOf
// and onHand, so what counts is what the database holds and not what a screen shows.
class AssemblyBatchesTest : public documentstest::DocumentsTest {
protected:
    // The base SetUp comes first because the screen registration and the inserts below build on
    // it. The message answerer goes in after the data, so a test starts with an empty answers
    // list.
    void SetUp() override
    {
        DocumentsTest::SetUp();
        production::RegisterAssemblyBatchScreens();
        // Each of these prefixes is completed by a value list further down, so a column added here
        // has to be added at the same position in every row that uses it. In the rows below KIT is
        // received into R1 but issued from A1, which lets a test tell the two kinds of place
        // apart.
        const QString item = QStringLiteral(
            "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, AVERAGECOST, STANDARDCOST, "
            "LASTCOST, SERIALTRACKED, DEFAULTISSUEWHOUSE, DEFAULTISSUELOCATION, DEFAULTRECEIPTWHOUSE, "
            "DEFAULTRECEIPTLOCATION) values ");
        // SYSUNIQUEID is given explicitly, so tests can name an order line by number: 7010 to 7040
        // belong to AO1001, 7110 and 7120 to AO1002.
        const QString line = QStringLiteral(
            "insert into ASSEMBLYLINES (SYSUNIQUEID, ORDERNUMBER, STEPNAME, STEPSEQUENCE, LINENUMBER, CODETYPE, "
            "LINECODE, LINEDESCRIPTION, LINEUNIT, ORDERQTY, LINESTATUS, RUNORSETUP) values ");
        // AO1001 gets one step and AO1002 gets two. The tests rely on that difference: a step is
        // filled in by itself only where there is no choice.
        const QString step = QStringLiteral(
            "insert into ASSEMBLYSTEPS (ORDERNUMBER, STEPNAME, STEPSEQUENCE, STEPDESCRIPTION, STEPSTATUS) values ");
        const QString order = QStringLiteral(
            "insert into ASSEMBLYHEADER (ORDERNUMBER, ORDERSTATUS, ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ORDERQTY, "
            "ORDERDATE, SITENAME) values ");
        // Rows are written parents first: warehouse, locations, items, stock, orders, steps, then
        // order lines. The expected figures come from here, such as 100 bolts at 0.18 and 100 nuts
        // at 0.10 in MAIN/A1, and a BOX of 12 bolts. The two sequence restarts at the end fix the
        // numbers a screen hands out: the first new issue batch is expected to be 42 and the first
        // receipt batch 61.
        rows({QStringLiteral("insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) values ('MAIN', 'HQ')"),
              QStringLiteral("insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('MAIN', 'A1')"),
              QStringLiteral("insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('MAIN', 'R1')"),
              QStringLiteral("insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('MAIN', 'X9')"),
              item + QStringLiteral("('KIT', 'Bolt kit', 'EA', 'Active', 0, 7.25, 0, 0, 'MAIN', 'A1', 'MAIN', 'R1')"),
              item + QStringLiteral("('BOLT', 'Steel bolt', 'EA', 'Active', 0.18, 0.18, 0.18, 0, 'MAIN', 'A1', 'MAIN', "
                                    "'A1')"),
              item + QStringLiteral("('NUT', 'Steel nut', 'EA', 'Active', 0.10, 0.10, 0.10, 0, 'MAIN', 'A1', 'MAIN', "
                                    "'A1')"),
              item + QStringLiteral("('OFFCUT', 'Offcut', 'EA', 'Active', 0, 0, 0, 0, 'MAIN', 'A1', 'MAIN', 'A1')"),
              item + QStringLiteral("('TRIM', 'Trim', 'EA', 'Active', 0, 0, 0, 0, 'MAIN', 'A1', 'MAIN', 'A1')"),
              item + QStringLiteral("('SERIALKIT', 'Serial kit', 'EA', 'Active', 0, 0, 0, 1, 'MAIN', 'A1', 'MAIN', "
                                    "'R1')"),
              QStringLiteral("update ITEMMASTER set BATCHTRACKED = 1 where ITEMCODE = 'SERIALKIT'"),
              QStringLiteral("insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('BOLT', 'EA', 1)"),
              QStringLiteral("insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('BOLT', 'BOX', 12)"),
              QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT, "
                             "DESCRIPTORUSE, DESCRIPTORSTATUS) values ('PAINT', 'Paint touch-up', 'LT', "
                             "'General Purpose', 'Active')"),
              QStringLiteral("insert into LABOURMASTER (LABOURCODE, LABOURDESCRIPTION, LABOURUNIT) values ('SETUP', "
                             "'Set up the press', 'HR')"),
              QStringLiteral("insert into INVENTORY (ITEMCODE, SITENAME, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, "
                             "INVENTORYQTY, ITEMAVERAGECOST) values ('BOLT', 'HQ', 'MAIN', 'A1', 'EA', 100, 0.18)"),
              QStringLiteral("insert into INVENTORY (ITEMCODE, SITENAME, WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, "
                             "INVENTORYQTY, ITEMAVERAGECOST) values ('NUT', 'HQ', 'MAIN', 'A1', 'EA', 100, 0.10)"),
              order + QStringLiteral("('AO1001', 'Open', 'KIT', 'Bolt kit', 'EA', 10, '2026-12-01', 'HQ')"),
              order + QStringLiteral("('AO1002', 'Open', 'KIT', 'Bolt kit', 'EA', 5, '2026-12-01', 'HQ')"),
              order + QStringLiteral("('AO1003', 'Closed', 'KIT', 'Bolt kit', 'EA', 5, '2026-12-01', 'HQ')"),
              order + QStringLiteral("('AO1004', 'Open', 'SERIALKIT', 'Serial kit', 'EA', 3, '2026-12-01', 'HQ')"),
              step + QStringLiteral("('AO1001', 'ASSEMBLE', 10, 'Assemble', 'Planned')"),
              step + QStringLiteral("('AO1002', 'ASSEMBLE', 10, 'Assemble', 'Planned')"),
              step + QStringLiteral("('AO1002', 'PACK', 20, 'Pack', 'Planned')"),
              line + QStringLiteral("(7010, 'AO1001', 'ASSEMBLE', 10, 10, 'Item Code', 'BOLT', 'Bolt as planned', "
                                    "'EA', 80, 'Open', 'Run')"),
              line + QStringLiteral("(7020, 'AO1001', 'ASSEMBLE', 10, 20, 'Labour Code', 'SETUP', 'Set up', 'HR', 2, "
                                    "'Open', 'Setup')"),
              line + QStringLiteral("(7030, 'AO1001', 'ASSEMBLE', 10, 30, 'Item Code', 'NUT', 'Nut', 'EA', -3, "
                                    "'Open', 'Run')"),
              line + QStringLiteral("(7040, 'AO1001', 'ASSEMBLE', 10, 40, 'Descriptor Code', 'PAINT', 'Paint', 'LT', "
                                    "1, 'Open', 'Run')"),
              line + QStringLiteral("(7110, 'AO1002', 'ASSEMBLE', 10, 10, 'Item Code', 'BOLT', 'Bolt', 'EA', 40, "
                                    "'Open', 'Run')"),
              line + QStringLiteral("(7120, 'AO1002', 'PACK', 20, 20, 'Item Code', 'NUT', 'Nut', 'EA', 40, 'Open', "
                                    "'Run')"),
              QStringLiteral("alter sequence ASSYISSUENO restart with 41"),
              QStringLiteral("alter sequence ASSYRECEIPTNO restart with 60")});
        // Issues are costed at the items' average cost.
        setOption(QStringLiteral("INVENTORYCOSTMETHOD"), QStringLiteral("Average"));
        answers.clear();
        // Stands in for the user at every message box. The text is recorded, and a box that offers
        // Yes is answered Yes; any other box gets the result of its default button. So the
        // question before posting is accepted, and a plain notice is just closed, without the test
        // waiting for input.
        ui::setMessageAnswerer([this](const ui::MessageRequest &r) {
            answers << r.text;
            return r.buttons & ui::BtnYes ? int(ui::mrYes) : ui::modalResultOf(r.defaultButton);
        });
        testsupport::setUpDone("AssemblyBatchesTest");
    }

    // The answerer captured this fixture, so it is taken out before the fixture goes away. Left in
    // place, a later message would write into the answers of a destroyed object.
    void TearDown() override
    {
        ui::setMessageAnswerer({});
        DocumentsTest::TearDown();
    }

    // Takes the statement without its leading "select". Callers fold their columns into one string
    // with || or list(), and because a null operand makes the whole || result null, columns that
    // may be null are wrapped in coalesce first.
    QString value(const QString &sql) const
    {
        return committed(QStringLiteral("select ") + sql).toString();
    }

    // Opens a screen by the routine name it is registered under and then looks for it among the
    // top-level windows by type. Hidden windows of the same type are passed over. The result is
    // null when no visible one is found, so callers assert on it before using it.
    template <class Screen>
    Screen *open(const char *Routine)
    {
        core::CallOpenRoutine(QLatin1String(Routine), {});
        settle();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<Screen *>(w); f && f->isVisible()) {
                // The window is activated before it is returned because the tests go on to type
                // into its grid cells.
                activate(f);
                settle();
                return f;
            }
        return nullptr;
    }

    // Types into the cell of the current line, going through the grid and not the field, so the
    // screen's own reactions to an entry run: filling the step, the unit or the place. A record
    // number below zero is raised to 0, the first grid row.
    static void typeLine(production::TAssemblyBatchScreen *f, const char *Field, const QString &Text)
    {
        ui::TGridDBTableView *view = f->DBViewLines;
        typeIntoCell(view, std::max(0, f->qryDetailLines_->recNo()), columnOf(view, QLatin1String(Field)), Text);
        settle();
    }

    // Reads the screen's current record, so it also shows values that have been typed but not
    // stored yet. Use value to see what reached the database.
    static QString line(production::TAssemblyBatchScreen *f, const char *Field)
    {
        return f->qryDetailLines_->fieldByName(QLatin1String(Field)).asString();
    }

    // A new batch stored by going to its Lines page.
    static void newBatch(production::TAssemblyBatchScreen *f)
    {
        // On a freshly opened screen acAdd starts a batch; once the Lines page is current the same
        // action adds a line. The order here therefore matters. Changing page raises the question
        // whether to save the batch, which the answerer accepts, so the batch is stored and
        // numbered on return.
        f->acAdd->trigger();
        settle();
        f->pcMaster->setCurrentWidget(f->tsLines);
        settle();
    }

    // An issue batch line as the screen or a prefill stores it.
    void issueLine(int Batch, const char *Order, const char *Step, const char *Type, const char *Code, const char *Unit,
                   double Qty, qint64 Source = 0)
    {
        // Only an 'Item Code' line gets the place MAIN/A1; for labour and descriptor lines both
        // place columns stay null. A Source of 0 means the line is not tied to an order line.
        // LINESTATUS is left out, so it is null until posting marks the line 'Updated'.
        exec(QStringLiteral("insert into ASSEMBLYISSUELINES (ISSUEBATCHNO, DATEISSUED, ORDERNUMBER, STEPNAME, "
                            "CODETYPE, LINECODE, LINEUNIT, ISSUEQTY, WAREHOUSECODE, LOCATIONCODE, SOURCESYSUNIQUEID) "
                            "values (:B, '2026-12-10', :O, :S, :T, :C, :U, :Q, iif(:T = 'Item Code', 'MAIN', null), "
                            "iif(:T = 'Item Code', 'A1', null), :SRC)"),
             {{QStringLiteral("B"), Batch}, {QStringLiteral("O"), QLatin1String(Order)},
              {QStringLiteral("S"), QLatin1String(Step)}, {QStringLiteral("T"), QLatin1String(Type)},
              {QStringLiteral("C"), QLatin1String(Code)}, {QStringLiteral("U"), QLatin1String(Unit)},
              {QStringLiteral("Q"), Qty}, {QStringLiteral("SRC"), Source}});
    }

    // Gives only the number and a reference; the status columns are left to the database. Tests
    // call it before issueLine so that the lines have a batch to belong to.
    void issueBatch(int Batch)
    {
        exec(QStringLiteral("insert into ASSEMBLYISSUES (ISSUEBATCHNO, ISSUEREFERENCE) values (:B, 'test')"),
             {{QStringLiteral("B"), Batch}});
    }

    // The receipt counterpart of issueBatch, likewise called before the batch gets its lines.
    void receiptBatch(int Batch)
    {
        exec(QStringLiteral("insert into ASSEMBLYBATCHRECEIPTS (RECEIPTBATCHNO, RECEIPTREFERENCE) values (:B, 'test')"),
             {{QStringLiteral("B"), Batch}});
    }

    void receiptLine(int Batch, const char *Order, const char *Item, double Qty, const char *Cost,
                     const char *Serial = "")
    {
        // An empty Serial is turned into null by nullif, so "no serial" reaches the database as
        // null and not as an empty text. Cost is passed as text, which keeps a value like 5.00 out
        // of floating point. The place MAIN/R1 and batch number LOT7 are the same for every line
        // written here.
        exec(QStringLiteral("insert into ASSEMBLYBATCHRLINES (RECEIPTBATCHNO, RECEIPTDATE, ORDERNUMBER, ITEMCODE, "
                            "RECEIPTUNIT, RECEIPTQTY, SCRAPQTY, RECEIPTUNITCOST, RECEIPTWAREHOUSE, RECEIPTLOCATION, "
                            "SERIALNO, BATCHNO) values (:B, '2026-12-11', :O, :I, 'EA', :Q, 0, :C, 'MAIN', 'R1', "
                            "nullif(:S, ''), 'LOT7')"),
             {{QStringLiteral("B"), Batch}, {QStringLiteral("O"), QLatin1String(Order)},
              {QStringLiteral("I"), QLatin1String(Item)}, {QStringLiteral("Q"), Qty},
              {QStringLiteral("C"), QLatin1String(Cost)}, {QStringLiteral("S"), QLatin1String(Serial)}});
    }

    // The order line's issues as "code|qty|line", in order.
    QString issuesOf(int OrderLine) const
    {
        // The inner select sorts by SYSUNIQUEID so that list() joins the issues in the order they
        // were made. The last part of each entry is the unit cost with its four decimals: 8 bolts
        // at 0.18 read as BOLT|8|0.1800. With no issues the list is null and the result an empty
        // string.
        return value(QStringLiteral("list(COMPONENTCODE || '|' || cast(ISSUEQTY as integer) || '|' || ISSUEUNITCOST, "
                                    "',') from (select * from ASSEMBLYLINEISSUES where HEADERSYSUNIQUEID = %1 "
                                    "order by SYSUNIQUEID)")
                         .arg(OrderLine));
    }

    // Adds up all stock rows of the item at the location, so it doesn't matter whether posting
    // changes a row or adds another. An item with no row there counts as 0.
    double onHand(const char *Item, const char *Location) const
    {
        return committed(QStringLiteral("select coalesce(sum(INVENTORYQTY), 0) from INVENTORY where ITEMCODE = :I "
                                        "and LOCATIONCODE = :L"),
                         {{QStringLiteral("I"), QLatin1String(Item)}, {QStringLiteral("L"), QLatin1String(Location)}})
            .toDouble();
    }

    // Runs Work as the user named (the database knows who writes by the
    // session's user).
    void asUser(const char *User, const QString &Statement)
    {
        // Name is put into the statement as it stands, so the caller passes either a quoted name
        // or the bare word null, which clears the variable. A USER_SESSION variable belongs to the
        // connection and outlasts the transaction, so it still holds for the statement run
        // afterwards.
        const auto who = [this](const QString &Name) {
            committed(QStringLiteral("select rdb$set_context('USER_SESSION', 'TVN_USERNAME', %1) from rdb$database")
                          .arg(Name));
        };
        who(QStringLiteral("'%1'").arg(QLatin1String(User)));
        // The guard clears the user even when the statement throws, as the CLERK update in the
        // approval test is expected to. Without it the statements after that would still run under
        // CLERK's name.
        const auto back = qScopeGuard([&who] { who(QStringLiteral("null")); });
        exec(Statement);
    }

    // Writes the bytes exactly as given, since the file is not opened in text mode; the \r\n line
    // ends arrive unchanged. The QFile closes when the function returns, so the content is on disk
    // before the caller hands the path on. A failed open is reported with EXPECT because ASSERT
    // can't be used in a function that returns a value.
    QString writeFile(const QString &Name, const QByteArray &Bytes)
    {
        const QString path = dir.filePath(Name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Bytes);
        return path;
    }

    // Texts of the message boxes in the order they came up. Tests clear it just before the step
    // they check, so an exact comparison also shows that no other message appeared.
    QStringList answers;
    // Holds the files from writeFile; the directory is removed together with the fixture.
    QTemporaryDir dir;
};

// As a user enters a batch: a line typed, the rest prefilled from the
// order, posted, and what posting leaves on the order and in stock.
TEST_F(AssemblyBatchesTest, AnIssueBatchIsTypedPrefilledAndPosted)
{
    auto *f = open<TfrmAssemblyIssues>("ShowAssemblyIssues");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Assembly Issues"));
    f->acAdd->trigger();
    settle();
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("ISSUESTATUS")).asString(), QStringLiteral("InProgress"));
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("APPROVALSTATUS")).asString(),
              QStringLiteral("Waiting Approval"));
    // The batch is neither stored nor has it any lines at this point. The same button is expected
    // to be enabled further down, once lines are stored.
    EXPECT_FALSE(f->btnPost->isEnabled());
    answers.clear();
    // Going to the Lines page is what stores the batch: the screen asks first, the answerer says
    // Yes, and only then does the page change. The assertion that follows guards the rest of the
    // test, which works on that page.
    f->pcMaster->setCurrentWidget(f->tsLines);
    settle();
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsLines);
    EXPECT_TRUE(answers.contains(QStringLiteral("Are you ready to save this batch and continue with adding lines?")));
    // 42 follows from the sequence restart in SetUp. The batch is the only row in the table, so no
    // where clause is needed.
    EXPECT_EQ(value(QStringLiteral("ISSUEBATCHNO || '|' || ISSUESTATUS from ASSEMBLYISSUES")), QStringLiteral("42|InProgress"));
    EXPECT_EQ(f->findChild<QWidget *>(QStringLiteral("gbLines"))->property("title").toString(),
              QStringLiteral("Issue Batch No: 42 [InProgress]"));

    // Typed: the one step of the order, the item as stored, its unit and
    // issue place.
    f->acAdd->trigger();
    settle();
    // The order goes in first because the other cells depend on it. AO1001 has the single step
    // ASSEMBLE, so the step appears without being typed.
    typeLine(f, "ORDERNUMBER", QStringLiteral("AO1001"));
    EXPECT_EQ(line(f, "STEPNAME"), QStringLiteral("ASSEMBLE"));
    typeLine(f, "LINECODE", QStringLiteral("bolt"));
    EXPECT_EQ(line(f, "LINECODE") + '|' + line(f, "LINEUNIT") + '|' + line(f, "WAREHOUSECODE") + '|'
                  + line(f, "LOCATIONCODE"),
              QStringLiteral("BOLT|EA|MAIN|A1"));
    typeLine(f, "ISSUEQTY", QStringLiteral("8"));
    f->acSave->trigger();
    settle();
    EXPECT_EQ(value(QStringLiteral("count(*) from ASSEMBLYISSUELINES where ISSUEBATCHNO = 42")), QStringLiteral("1"))
        << answers.join('|').toStdString() << " state " << int(f->qryDetailLines_->state()) << " rows "
        << f->qryDetailLines_->recordCount();

    // Prefilled: the order's outstanding item and descriptor lines, not its
    // labour.
    whenModal([](QWidget *modal) {
        // This handler is handed over before the Prefill button is clicked, because the click does
        // not return until the dialog is closed. An ASSERT in here leaves only the handler, not
        // the test.
        auto *d = qobject_cast<production::TfrmAssyIssuesPrefill *>(modal);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Prefill Assembly Issues"));
        d->tblPrefill_->fieldByName(QStringLiteral("OrderNumber")).setValue(QStringLiteral("AO1001"));
        d->btnCreate->click();
    });
    f->btnPrefill->click();
    settle();
    EXPECT_EQ(value(QStringLiteral("list(LINECODE || '|' || cast(ISSUEQTY as integer) || '|' || coalesce(SOURCESYSUNIQUEID, 0), ',') "
                                   "from (select * from ASSEMBLYISSUELINES where ISSUEBATCHNO = 42 order by SYSUNIQUEID)")),
              QStringLiteral("BOLT|8|0,BOLT|80|7010,NUT|-3|7030,PAINT|1|7040"));
    EXPECT_EQ(f->qryDetailLines_->recordCount(), 4);

    f->pcMaster->setCurrentWidget(f->tsDetail);
    settle();
    ASSERT_TRUE(f->btnPost->isEnabled());
    answers.clear();
    f->btnPost->click();
    settle();
    // The whole list is compared, so an extra warning or error between the question and the final
    // notice would fail the test too.
    EXPECT_EQ(answers, (QStringList{QStringLiteral("Are you sure you wish to post this batch now?"),
                                    QStringLiteral("Posting is complete")}));
    // The typed line found the planned bolt line, the prefilled ones their
    // own lines; stock left MAIN/A1 (88 bolts, 3 nuts given back).
    EXPECT_EQ(issuesOf(7010), QStringLiteral("BOLT|8|0.1800,BOLT|80|0.1800"));
    // A negative quantity posts like any other: the issued total of the nut line goes to -3, the
    // same as its ordered quantity.
    EXPECT_EQ(value(QStringLiteral("cast(TOTALISSUEDQTY as integer) from ASSEMBLYLINES where SYSUNIQUEID = 7030")),
              QStringLiteral("-3"));
    // The issue takes its description from the descriptor's master record, 'Paint touch-up', and
    // not from the order line, which says just 'Paint'.
    EXPECT_EQ(value(QStringLiteral("COMPONENTDESCRIPTION from ASSEMBLYLINEISSUES where HEADERSYSUNIQUEID = 7040")),
              QStringLiteral("Paint touch-up"));
    // 100 in stock less the typed 8 and the prefilled 80 leaves 12.
    EXPECT_DOUBLE_EQ(onHand("BOLT", "A1"), 12);
    // Issuing -3 adds to stock: 100 + 3 = 103.
    EXPECT_DOUBLE_EQ(onHand("NUT", "A1"), 103);
    // Nobody approves the batch in this test, yet it ends as Approved; the approval test further
    // down switches the approval rule on and gets a different course. ISSUEDATE is the day of
    // posting.
    EXPECT_EQ(value(QStringLiteral("ISSUESTATUS || '|' || APPROVALSTATUS || '|' || iif(ISSUEDATE = current_date, 'today', 'other') from "
                                   "ASSEMBLYISSUES")),
              QStringLiteral("Updated|Approved|today"));
    EXPECT_EQ(value(QStringLiteral("count(*) from ASSEMBLYISSUELINES where LINESTATUS = 'Updated'")), QStringLiteral("4"));
    // A posted batch is final.
    for (QWidget *w : {static_cast<QWidget *>(f->btnPost), f->findChild<QWidget *>(QStringLiteral("edtReference")),
                       f->findChild<QWidget *>(QStringLiteral("memNotes")),
                       f->findChild<QWidget *>(QStringLiteral("dteCreationDate"))})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_FALSE(f->acSave->isEnabled());
    f->pcMaster->setCurrentWidget(f->tsLines);
    settle();
    EXPECT_FALSE(f->acAdd->isEnabled());
    // The stored lines are closed as well: no line can be added and a quantity cell can't be
    // edited.
    EXPECT_FALSE(f->lineCellEditable(0, QStringLiteral("ISSUEQTY")));
    f->close();
}

// A line takes its order first; the stock button asks for what the line
// still lacks, in order.
TEST_F(AssemblyBatchesTest, WhatALineNeedsIsAskedFor)
{
    auto *f = open<TfrmAssemblyIssues>("ShowAssemblyIssues");
    ASSERT_TRUE(f);
    newBatch(f);
    f->acAdd->trigger();
    settle();
    // Nothing but the order can be entered before the order.
    EXPECT_FALSE(f->lineCellEditable(0, QStringLiteral("LINECODE")));
    EXPECT_TRUE(f->lineCellEditable(0, QStringLiteral("ORDERNUMBER")));
    struct Ask {
        const char *field, *typed, *expected;
    };
    // The rows build on each other, since each types one more field into the same line and then
    // expects the next request. The first types nothing, hence its blank field. AO1002 is used
    // because its two steps leave STEPNAME empty after the order is entered; with AO1001 the step
    // request would not come up.
    for (const Ask &a : {Ask{"", "", "Please enter an Order No"}, Ask{"ORDERNUMBER", "AO1002", "Please enter a Stepname"},
                         Ask{"STEPNAME", "PACK", "Please enter a Code"}}) {
        SCOPED_TRACE(a.expected);
        if (*a.field)
            typeLine(f, a.field, QLatin1String(a.typed));
        answers.clear();
        // Called directly in place of a click. With the line incomplete the request is the only
        // message expected, hence a list of exactly one text.
        f->SelectStockForLine();
        EXPECT_EQ(answers, QStringList{QLatin1String(a.expected)});
    }
    EXPECT_EQ(line(f, "STEPNAME"), QStringLiteral("PACK")) << "a two-step order leaves the step to the user";
    // Drops the half-filled line before closing, so the screen isn't left with an unsaved record.
    f->qryDetailLines_->cancel();
    f->close();
}

// Puts four different cases into one batch and posts them together, then checks each by its effect
// on the order. The posting function is called directly, without a screen.
TEST_F(AssemblyBatchesTest, PostingFindsMakesOrSkipsTheOrderLine)
{
    issueBatch(50);
    // Edited after the prefill: still issued against its own line.
    issueLine(50, "AO1001", "ASSEMBLE", "Item Code", "BOLT", "EA", 5, 7010);
    exec(QStringLiteral("update ASSEMBLYISSUELINES set STEPNAME = 'PACK' where SOURCESYSUNIQUEID = 7010"));
    // Planned nowhere: a new line of the order first.
    issueLine(50, "AO1001", "ASSEMBLE", "Item Code", "TRIM", "EA", 2);
    // Nothing to issue: marked only.
    issueLine(50, "AO1001", "ASSEMBLE", "Item Code", "NUT", "EA", 0);
    // A box of twelve bolts is issued at twelve bolts' cost.
    issueLine(50, "AO1002", "ASSEMBLE", "Item Code", "BOLT", "BOX", 1, 7110);
    // The rows above were written by the test's own statements, so reads are refreshed before
    // production code goes looking for them.
    refreshReads();
    // The result counts lines dealt with, not issues made: the nut line with quantity 0 is
    // included, which gives 4 although only three issues are created.
    EXPECT_EQ(production::PostAssemblyIssueLines(50), 4);
    EXPECT_EQ(issuesOf(7010), QStringLiteral("BOLT|5|0.1800"));
    // The quantity stays 1 in the line's own unit while the cost is converted: 12 bolts at 0.18
    // make 2.16 a box.
    EXPECT_EQ(issuesOf(7110), QStringLiteral("BOLT|1|2.1600"));
    // The added line gets number 50, following the order's existing 10 to 40. Its ordered quantity
    // is 0 because nothing was planned, while the issued total already shows the 2. Description
    // comes from the item, the step from the batch line.
    EXPECT_EQ(value(QStringLiteral("LINESTATUS || '|' || LINENUMBER || '|' || cast(ORDERQTY as integer) || '|' || "
                                   "LINEDESCRIPTION || '|' || STEPNAME || '|' || cast(TOTALISSUEDQTY as integer) from "
                                   "ASSEMBLYLINES where ORDERNUMBER = 'AO1001' and LINECODE = 'TRIM'")),
              QStringLiteral("Open|50|0|Trim|ASSEMBLE|2"));
    // No issue row for the zero quantity, although the next check counts its batch line among the
    // four marked as Updated.
    EXPECT_EQ(value(QStringLiteral("count(*) from ASSEMBLYLINEISSUES where COMPONENTCODE = 'NUT'")), QStringLiteral("0"));
    EXPECT_EQ(value(QStringLiteral("count(*) from ASSEMBLYISSUELINES where LINESTATUS = 'Updated'")), QStringLiteral("4"));
    // Posting again finds nothing left to post.
    refreshReads();
    // The mark on the lines is what keeps a repeated posting from issuing twice: with all four
    // Updated there is nothing to take, and the number of issues stays at three.
    EXPECT_EQ(production::PostAssemblyIssueLines(50), 0);
    EXPECT_EQ(value(QStringLiteral("count(*) from ASSEMBLYLINEISSUES")), QStringLiteral("3"));
}

// A line the database refuses stops posting there: the lines before it are
// posted and marked, it and those after are not, and a second posting
// after the cause is gone posts only them.
TEST_F(AssemblyBatchesTest, AFailedLineLeavesTheLinesBeforeItPosted)
{
    exec(QStringLiteral("create exception TEST_REFUSED 'No trim today'"));
    // The trigger refuses a code only while it is listed in this table. That lets the test remove
    // the cause later by deleting a row, with the trigger still in place.
    exec(QStringLiteral("create table TEST_REFUSALS (CODE varchar(50))"));
    exec(QStringLiteral("create trigger TEST_REFUSE_TRIM for ASSEMBLYLINEISSUES before insert as begin "
                        "if (exists (select 1 from TEST_REFUSALS r where r.CODE = new.COMPONENTCODE)) then "
                        "exception TEST_REFUSED; end"));
    exec(QStringLiteral("insert into TEST_REFUSALS values ('TRIM')"));
    issueBatch(51);
    issueLine(51, "AO1001", "ASSEMBLE", "Item Code", "BOLT", "EA", 1);
    issueLine(51, "AO1001", "ASSEMBLE", "Item Code", "NUT", "EA", 1);
    // TRIM is entered last and is not planned on AO1001, so posting has to create an order line
    // before it reaches the refused issue. That makes it possible to check that both are undone.
    issueLine(51, "AO1001", "ASSEMBLE", "Item Code", "TRIM", "EA", 1);
    refreshReads();
    // The refusal reaches the caller as an exception and not as a lower count, so code that calls
    // this function has to expect some lines to be posted already when it throws.
    EXPECT_THROW(production::PostAssemblyIssueLines(51), std::exception);
    // An unposted line has a null status, shown here as '-'. BOLT and NUT keep their mark in spite
    // of the failure after them, so the lines are not undone as one unit.
    EXPECT_EQ(value(QStringLiteral("list(LINECODE || '|' || coalesce(LINESTATUS, '-'), ',') from (select * from "
                                   "ASSEMBLYISSUELINES order by LINECODE)")),
              QStringLiteral("BOLT|Updated,NUT|Updated,TRIM|-"));
    EXPECT_EQ(value(QStringLiteral("count(*) from ASSEMBLYLINES where LINECODE = 'TRIM'")), QStringLiteral("0"))
        << "the failed line's new order line went with it";
    // The one bolt issued before the failure has left stock: 100 - 1 = 99.
    EXPECT_DOUBLE_EQ(onHand("BOLT", "A1"), 99);
    exec(QStringLiteral("delete from TEST_REFUSALS"));
    refreshReads();
    // Only TRIM is still unmarked, so the second run handles one line. The checks after it confirm
    // that BOLT was not issued again: three issues in all and still 99 bolts.
    EXPECT_EQ(production::PostAssemblyIssueLines(51), 1);
    EXPECT_EQ(value(QStringLiteral("count(*) from ASSEMBLYLINEISSUES")), QStringLiteral("3"));
    EXPECT_DOUBLE_EQ(onHand("BOLT", "A1"), 99);
}

TEST_F(AssemblyBatchesTest, PrefillLeavesOutWhatIsNotOutstanding)
{
    // 80 issued against 80 ordered leaves nothing outstanding on the bolt line. The second row
    // marks the paint line as sourced by Purchasing.
    rows({QStringLiteral("update ASSEMBLYLINES set TOTALISSUEDQTY = 80 where SYSUNIQUEID = 7010"),
          QStringLiteral("insert into ASSEMBLYLINESOURCE (HEADERSYSUNIQUEID, SOURCEDBY) values (7040, 'Purchasing')")});
    issueBatch(52);
    // Left at its defaults apart from order and date, which asks for all lines of the order; the
    // second request below switches that off to name a step. LineDate becomes the DATEISSUED of
    // the lines created.
    production::TAssyIssuesPrefill all;
    all.OrderNo = QStringLiteral("AO1001");
    all.LineDate = QDateTime(QDate(2026, 12, 12), QTime());
    // Fully issued bolts, labour and the paint bought straight for the line
    // are left out; the nut's give-back of 3 stays.
    EXPECT_EQ(production::PrefillAssemblyIssueBatch(52, all, {}), 1);
    EXPECT_EQ(value(QStringLiteral("LINECODE || '|' || cast(ISSUEQTY as integer) || '|' || DATEISSUED || '|' || "
                                   "WAREHOUSECODE || '|' || LOCATIONCODE from ASSEMBLYISSUELINES where ISSUEBATCHNO = 52")),
              QStringLiteral("NUT|-3|2026-12-12|MAIN|A1"));
    // One step of a two-step order, into the batch's own place.
    production::TAssyIssuesPrefill pack;
    pack.OrderNo = QStringLiteral("AO1002");
    pack.PrefillAllLines = false;
    pack.StepName = QStringLiteral("PACK");
    // The override replaces the item's usual A1 with X9. One line is created: the nut of step
    // PACK. The bolt line of AO1002 belongs to ASSEMBLE and is left out, though it is outstanding
    // too.
    EXPECT_EQ(production::PrefillAssemblyIssueBatch(52, pack, {.Override = true, .Warehouse = "MAIN", .Location = "X9"}), 1);
    EXPECT_EQ(value(QStringLiteral("LINECODE || '|' || STEPNAME || '|' || LOCATIONCODE from ASSEMBLYISSUELINES "
                                   "where ORDERNUMBER = 'AO1002'")),
              QStringLiteral("NUT|PACK|X9"));
}

// Where a line's goods come from and go to: the batch's own place when it
// overrides, else the order's when it overrides, else the item's.
TEST_F(AssemblyBatchesTest, PlacesByBatchOrderAndItem)
{
    // Only AO1002 gets places of its own; AO1001 stays without an override so that it falls
    // through to the item.
    rows({QStringLiteral("update ASSEMBLYHEADER set OVERRIDELOCATIONS = 1, DEFAULTISSUEWAREHOUSE = 'MAIN', "
                         "DEFAULTISSUELOCATION = 'X9', DEFAULTRECEIPTWAREHOUSE = 'MAIN', DEFAULTRECEIPTLOCATION = 'X9' "
                         "where ORDERNUMBER = 'AO1002'")});
    // On the issue side each source has a different location, so a result shows where it came
    // from: A1 is the item's, X9 the order's, R1 the batch's. A batch has a single place that
    // serves both directions, while order and item keep one for issues and one for receipts.
    const production::AssemblyBatchPlaces none, batch{.Override = true, .Warehouse = "MAIN", .Location = "R1"};
    const struct {
        const char *order;
        const production::AssemblyBatchPlaces *batch;
        const char *issue, *receipt;
    } cases[] = {
        {"AO1001", &none, "MAIN/A1", "MAIN/R1"},  // the kit's own places
        {"AO1002", &none, "MAIN/X9", "MAIN/X9"},  // the order's
        {"AO1002", &batch, "MAIN/R1", "MAIN/R1"}, // the batch's over the order's
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.order);
        QString w, l;
        // The place comes back through w and l. Both calls ask about the same item and order and
        // differ only in direction.
        production::AssemblyIssuePlace(QStringLiteral("KIT"), QLatin1String(c.order), *c.batch, w, l);
        EXPECT_EQ(w + '/' + l, QLatin1String(c.issue));
        production::AssemblyReceiptPlace(QStringLiteral("KIT"), QLatin1String(c.order), *c.batch, w, l);
        EXPECT_EQ(w + '/' + l, QLatin1String(c.receipt));
    }
}

TEST_F(AssemblyBatchesTest, TheDatabaseKeepsTheApproval)
{
    // Switches on approval for issue batches and adds one user who may approve and one who may
    // not.
    rows({QStringLiteral("update ASSEMBLYRULES set ASSEMBLYISSUEAPPROVALS = 1"),
          QStringLiteral("insert into USERMASTER (USERNAME, ALLOWAPPROVALS) values ('CLERK', 0)"),
          QStringLiteral("insert into USERMASTER (USERNAME, ALLOWAPPROVALS) values ('BOSS', 1)")});
    // The update above changes nothing if the rules table has no row, and the test would then run
    // without the rule. In that case the row is inserted instead.
    if (value(QStringLiteral("count(*) from ASSEMBLYRULES")) == QLatin1String("0"))
        rows({QStringLiteral("insert into ASSEMBLYRULES (ASSEMBLYISSUEAPPROVALS) values (1)")});
    issueBatch(53);
    issueLine(53, "AO1001", "ASSEMBLE", "Item Code", "BOLT", "EA", 1);
    refreshReads();
    // Waiting for approval: no line posts and the batch cannot be posted.
    EXPECT_THROW(production::PostAssemblyIssueLines(53), std::exception);
    // This statement bypasses the production code completely, so a refusal here comes from the
    // database itself. The rule holds for any program that writes to the table.
    EXPECT_ANY_THROW(exec(QStringLiteral("update ASSEMBLYISSUES set ISSUESTATUS = 'Updated' where ISSUEBATCHNO = 53")));
    EXPECT_EQ(value(QStringLiteral("count(*) from ASSEMBLYLINEISSUES")), QStringLiteral("0"));
    // Only a user who may approve does.
    EXPECT_ANY_THROW(asUser("CLERK", QStringLiteral("update ASSEMBLYISSUES set APPROVALSTATUS = 'Approved'")));
    asUser("BOSS", QStringLiteral("update ASSEMBLYISSUES set APPROVALSTATUS = 'Approved'"));
    // The statement set nothing but the status. The user name and date were filled in by the
    // database, the name from the session variable that asUser sets.
    EXPECT_EQ(value(QStringLiteral("APPROVALSTATUS || '|' || APPROVALUSERNAME || '|' || iif(APPROVALDATE = current_date, 'today', 'other') "
                                   "from ASSEMBLYISSUES")),
              QStringLiteral("Approved|BOSS|today"));
    refreshReads();
    EXPECT_EQ(production::PostAssemblyIssueLines(53), 1);
    // PostAssemblyIssueLines deals with the lines, so the test sets the batch's own status itself.
    // The two checks below need it, since it is this status that locks the batch.
    exec(QStringLiteral("update ASSEMBLYISSUES set ISSUESTATUS = 'Updated'"));
    // Posted is final.
    EXPECT_ANY_THROW(exec(QStringLiteral("update ASSEMBLYISSUES set ISSUESTATUS = 'InProgress'")));
    // A posted batch takes no further lines either, even when they are inserted directly.
    EXPECT_ANY_THROW(issueLine(53, "AO1001", "ASSEMBLE", "Item Code", "BOLT", "EA", 1));
}

TEST_F(AssemblyBatchesTest, ApprovalOnTheScreenFollowsTheRules)
{
    // The screen works as ADMIN, who is expected as the approver at the end, so that user needs
    // the right to approve.
    rows({QStringLiteral("update ASSEMBLYRULES set ASSEMBLYISSUEAPPROVALS = 1"),
          QStringLiteral("update USERMASTER set ALLOWAPPROVALS = 1 where USERNAME = 'ADMIN'")});
    auto *f = open<TfrmAssemblyIssues>("ShowAssemblyIssues");
    ASSERT_TRUE(f);
    newBatch(f);
    // Writes to batch 42, the number newBatch gets from the sequence. The line goes in behind the
    // screen's back.
    issueLine(42, "AO1001", "ASSEMBLE", "Item Code", "BOLT", "EA", 2);
    // Going to the list and back to the detail page makes the screen take notice of the line that
    // was inserted directly.
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    f->pcMaster->setCurrentWidget(f->tsDetail);
    settle();
    ASSERT_TRUE(f->findChild<QWidget *>(QStringLiteral("grpApproval"))->isVisible());
    EXPECT_FALSE(f->btnPost->isEnabled()) << "waiting for approval";
    f->qryMasterEntry_->edit();
    // Setting the status in the open record is enough for the screen to fill the approval date,
    // before anything is saved. Post is checked only after the save that follows.
    f->qryMasterEntry_->fieldByName(QStringLiteral("APPROVALSTATUS")).setValue(QStringLiteral("Approved"));
    settle();
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("APPROVALDATE")).value().toDate(), QDate::currentDate());
    f->acSave->trigger();
    settle();
    ASSERT_TRUE(f->btnPost->isEnabled());
    f->btnPost->click();
    settle();
    EXPECT_EQ(value(QStringLiteral("ISSUESTATUS || '|' || APPROVALSTATUS || '|' || APPROVALUSERNAME from ASSEMBLYISSUES")),
              QStringLiteral("Updated|Approved|ADMIN"));
    // Two of the 100 bolts were issued.
    EXPECT_DOUBLE_EQ(onHand("BOLT", "A1"), 98);
    f->close();
}

// Receiving made goods: the order's figures and stock follow each receipt
// row, a zero receipt is still a row, and the checks before anything
// posts.
TEST_F(AssemblyBatchesTest, ReceiptsPostIntoTheOrdersFigures)
{
    // Gives the order 100 of cost and work in progress, so the amount a receipt takes out can be
    // seen.
    rows({QStringLiteral("update ASSEMBLYHEADER set ACTUALTOTALCOSTS = 100, WIPVALUE = 100 where ORDERNUMBER = 'AO1001'")});
    receiptBatch(61);
    receiptLine(61, "AO1001", "KIT", 2, "5.00");
    receiptLine(61, "AO1001", "KIT", 0, "0");
    refreshReads();
    // An empty text means the batch may be posted; otherwise the function returns the message to
    // show.
    EXPECT_EQ(production::ReceiptBatchRefusal(61), QString());
    EXPECT_EQ(production::PostAssemblyReceiptLines(61), 2);
    EXPECT_DOUBLE_EQ(onHand("KIT", "R1"), 2);
    // 2 kits at 5.00 make receipt costs of 10, and work in progress drops from 100 to 90. The zero
    // receipt changes none of these figures but adds the second row counted below.
    EXPECT_EQ(value(QStringLiteral("cast(COMPLETEQTY as integer) || '|' || RECEIPTCOSTS || '|' || WIPVALUE from "
                                   "ASSEMBLYHEADER where ORDERNUMBER = 'AO1001'")),
              QStringLiteral("2|10.0000|90.0000"));
    EXPECT_EQ(value(QStringLiteral("count(*) from ASSEMBLYRECEIPTS where ORDERNUMBER = 'AO1001'")), QStringLiteral("2"));

    struct Refusal {
        const char *order, *item, *serial, *expected;
    };
    // Each row has one thing wrong. AO1004 is open, but its item is serial tracked and the line
    // has no serial; AO1003 has an ordinary item, but the order is closed.
    for (const Refusal &r : {Refusal{"AO1004", "SERIALKIT", "", "Item Code SERIALKIT requires a Serial No"},
                             Refusal{"AO1003", "KIT", "",
                                     "The following orders statuses are neither Open or InProgress so posting cannot "
                                     "continue\nAssembly Order: AO1003"}}) {
        SCOPED_TRACE(r.expected);
        // Batch 62 is used anew for each case, so what the previous round left is removed first,
        // lines before their batch. In the first round there is nothing to delete.
        exec(QStringLiteral("delete from ASSEMBLYBATCHRLINES where RECEIPTBATCHNO = 62"));
        exec(QStringLiteral("delete from ASSEMBLYBATCHRECEIPTS where RECEIPTBATCHNO = 62"));
        receiptBatch(62);
        receiptLine(62, r.order, r.item, 1, "0", r.serial);
        refreshReads();
        EXPECT_EQ(production::ReceiptBatchRefusal(62), QLatin1String(r.expected));
    }
}

TEST_F(AssemblyBatchesTest, ReceiptPrefillTakesTheMainProductAndCoProducts)
{
    // Prepares an order with one output of each kind: TRIM as co-product, partly received, and
    // OFFCUT as by-product. The by-product has 4 outstanding and is still expected to be left out.
    // With the cost method set to Standard, the unit costs come from STANDARDCOST: 7.25 for the
    // kit and 1.5 for the trim.
    rows({QStringLiteral("update ASSEMBLYHEADER set CUSTOMPRODUCT = 1, CUSTOMRECEIPTBATCHNO = 'CUST-9' where "
                         "ORDERNUMBER = 'AO1001'"),
          QStringLiteral("insert into ASSEMBLYOUTPUTS (ORDERNUMBER, OUTPUTSTYLE, OUTPUTCODE, OUTPUTDESCRIPTION, "
                         "OUTPUTUNIT, OUTPUTQTY, RECEIPTEDQTY, OUTPUTCOSTPERCENT) values ('AO1001', 'CoProduct', 'TRIM', "
                         "'Trim strip', 'EA', 6, 2, 0)"),
          QStringLiteral("insert into ASSEMBLYOUTPUTS (ORDERNUMBER, OUTPUTSTYLE, OUTPUTCODE, OUTPUTDESCRIPTION, "
                         "OUTPUTUNIT, OUTPUTQTY, OUTPUTCOSTPERCENT) values ('AO1001', 'ByProduct', 'OFFCUT', 'Offcut', "
                         "'EA', 4, 0)"),
          QStringLiteral("update ITEMMASTER set STANDARDCOST = 1.5 where ITEMCODE = 'TRIM'"),
          QStringLiteral("update ASSEMBLYRULES set DEFAULTRECEIPTCOSTMETHOD = 'Standard'")});
    receiptBatch(63);
    // The same request type serves both issue and receipt prefills; for a receipt the order number
    // is enough here.
    production::TAssyIssuesPrefill p;
    p.OrderNo = QStringLiteral("AO1001");
    EXPECT_EQ(production::PrefillAssemblyReceiptBatch(63, p, {}), 2);
    // The kit with the order's remaining 10 at its standard cost, into its
    // receipt place; the co-product with 6 less 2; the order's batch number.
    EXPECT_EQ(value(QStringLiteral("list(ITEMCODE || '|' || cast(RECEIPTQTY as integer) || '|' || RECEIPTUNITCOST || '|' || "
                                   "RECEIPTLOCATION || '|' || BATCHNO, ',') from (select * from ASSEMBLYBATCHRLINES "
                                   "order by ITEMCODE)")),
              QStringLiteral("KIT|10|7.2500|R1|CUST-9,TRIM|4|1.5000|A1|CUST-9"));
}

// A serial file multiplies the line into one line a serial, sorted without
// regard to case; a file with duplicates or an over-long serial changes
// nothing.
TEST_F(AssemblyBatchesTest, SerialNumbersFromAFile)
{
    auto *f = open<TfrmAssemblyReceipts>("ShowAssemblyReceipts");
    ASSERT_TRUE(f);
    newBatch(f);
    // The line goes directly into batch 61, the number newBatch just got. The page change after it
    // makes the screen load the line, and the row count confirms this before the import, which
    // works on it.
    receiptLine(61, "AO1004", "SERIALKIT", 3, "0");
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    f->pcMaster->setCurrentWidget(f->tsLines);
    settle();
    ASSERT_EQ(f->qryDetailLines_->recordCount(), 1);
    // Reads the stored lines in the order they were created, so the expected texts also check the
    // sorting of the serials.
    const auto lines = [this] {
        return value(QStringLiteral("list(coalesce(SERIALNO, '') || '|' || cast(RECEIPTQTY as integer) || '|' || BATCHNO, ',') from "
                                    "(select * from ASSEMBLYBATCHRLINES order by SYSUNIQUEID)"));
    };
    const struct {
        const char *name;
        QByteArray bytes;
        const char *message; // blank: imported
    } refused[] = {
        {"dup.txt", "ab\r\nAB\r\n", "The serial number file contains duplicate serial numbers"},
        {"long.txt", QByteArray("ok\r\n") + QByteArray(31, 'x') + "\r\n",
         "There are serial numbers that exceed the maximun of 30 characters"},
    };
    // Both files must be turned down as a whole. "ab" and "AB" count as the same serial because
    // case is ignored, and 31 characters is one over the limit even though the line before it,
    // "ok", is fine.
    for (const auto &r : refused) {
        SCOPED_TRACE(r.name);
        answers.clear();
        f->ImportSerialNumbersFrom(writeFile(QLatin1String(r.name), r.bytes));
        settle();
        // last() must not be called on an empty list, so the test stops here if no message came.
        ASSERT_FALSE(answers.isEmpty());
        EXPECT_TRUE(answers.last().startsWith(QLatin1String(r.message))) << answers.last().toStdString();
        // Still the one original line: no serial, quantity 3.
        EXPECT_EQ(lines(), QStringLiteral("|3|LOT7"));
    }
    f->ImportSerialNumbersFrom(writeFile(QStringLiteral("serials.txt"), "B\r\na\r\nC\r\n"));
    settle();
    // The line of 3 became three lines of 1, each keeping batch number LOT7. Sorting by character
    // code would put B and C before a; ignoring case gives a, B, C.
    EXPECT_EQ(lines(), QStringLiteral("a|1|LOT7,B|1|LOT7,C|1|LOT7"));
    EXPECT_EQ(f->qryDetailLines_->recordCount(), 3);
    // Exactly 30 characters is the longest serial accepted, the other side of the 31 refused
    // above.
    f->ImportSerialNumbersFrom(writeFile(QStringLiteral("thirty.txt"), QByteArray(30, 'y') + "\r\n"));
    settle();
    EXPECT_TRUE(value(QStringLiteral("list(SERIALNO) from ASSEMBLYBATCHRLINES")).contains(QString(30, QLatin1Char('y'))));
    f->close();
}

// Typed into the receipt screen: the order fills the item, what remains to
// be made and the place; posting asks, posts and closes the batch.
TEST_F(AssemblyBatchesTest, AReceiptBatchIsTypedAndPosted)
{
    auto *f = open<TfrmAssemblyReceipts>("ShowAssemblyReceipts");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Assembly Receipts"));
    newBatch(f);
    EXPECT_EQ(value(QStringLiteral("RECEIPTBATCHNO from ASSEMBLYBATCHRECEIPTS")), QStringLiteral("61"));
    f->acAdd->trigger();
    settle();
    answers.clear();
    // Saving a line without an order is met with a request for it. The same line stays open and is
    // filled in by the next steps.
    f->acSave->trigger();
    settle();
    EXPECT_TRUE(answers.contains(QStringLiteral("Please enter an Assembly Order No"))) << answers.join('|').toStdString();
    typeLine(f, "ORDERNUMBER", QStringLiteral("AO1001"));
    // The quantity offered is what remains to be made, the full 10 here as nothing has been
    // received. The place is the kit's receipt place R1, not its issue place A1.
    EXPECT_EQ(line(f, "ITEMCODE") + '|' + line(f, "RECEIPTQTY") + '|' + line(f, "RECEIPTWAREHOUSE") + '|'
                  + line(f, "RECEIPTLOCATION") + '|' + line(f, "RECEIPTUNIT"),
              QStringLiteral("KIT|10|MAIN|R1|EA"));
    // Overwrites the suggested 10, so the order stays partly open after posting and the remaining
    // quantity can be checked.
    typeLine(f, "RECEIPTQTY", QStringLiteral("2"));
    typeLine(f, "RECEIPTUNITCOST", QStringLiteral("5"));
    f->acSave->trigger();
    settle();
    f->pcMaster->setCurrentWidget(f->tsDetail);
    settle();
    ASSERT_TRUE(f->btnPost->isEnabled());
    answers.clear();
    f->btnPost->click();
    settle();
    EXPECT_EQ(answers, (QStringList{QStringLiteral("Are you sure you wish to post this batch now?"),
                                    QStringLiteral("Posting is complete")}));
    EXPECT_DOUBLE_EQ(onHand("KIT", "R1"), 2);
    // 2 of 10 received leaves 8, and 2 at a cost of 5 gives 10.0000.
    EXPECT_EQ(value(QStringLiteral("cast(COMPLETEQTY as integer) || '|' || cast(REMAININGQTY as integer) || '|' || "
                                   "RECEIPTCOSTS from ASSEMBLYHEADER where ORDERNUMBER = 'AO1001'")),
              QStringLiteral("2|8|10.0000"));
    // As with issues, posting from the screen also closes the batch itself, and it ends Approved
    // without a separate approval in this test.
    EXPECT_EQ(value(QStringLiteral("RECEIPTSTATUS || '|' || APPROVALSTATUS from ASSEMBLYBATCHRECEIPTS")),
              QStringLiteral("Updated|Approved"));
    f->close();
}

} // namespace

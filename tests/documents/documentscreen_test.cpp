// The document screen's own parts, on a small order screen declared on it:
// the page names and the lines declaration, the numbering loop (numbers
// already held skipped, another workstation's number taken meanwhile),
// the guards, the loop marker with its deferred reopen, the page-change
// rules and the close guard.
#include "documentstest.h"
#include "picklisttest.h"

#include "common/datasetops.h"
#include "common/frmqrylookup.h"
#include "common/reportprocessing.h"
#include "core/questiondialogs.h"
#include "documents/documentscreen.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/messagebox.h"
#include "support/testdb.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <thread>

namespace {

using documents::DocumentNumberingDecl;
using documents::GuardScope;
using documents::TDocumentScreen;

// What the numbering works from: the row of SALESTYPES whose ORDERTYPE equals the header's says
// whether numbers are automatic and which prefix they carry. The number itself comes from the
// generator SALESORDERNO, so prefix W and a generator value of 41 make W41.
DocumentNumberingDecl orderNumbering()
{
    return {.keyField = "ORDERNUMBER", .typeField = "ORDERTYPE", .sourceTable = "SALESTYPES",
            .sourceKey = "ORDERTYPE", .prefixField = "ORDERPREFIX", .automaticField = "ORDERNUMBERING",
            .generator = "SALESORDERNO"};
}

documents::DocumentScreenSpec orderSpec()
{
    documents::DocumentScreenSpec d;
    d.document.record.headerTable = QStringLiteral("SALESHEADER");
    // The same declaration is handed straight to NumbersAutomatically and NumberPrefix in the
    // numbering test, so the screen and the direct calls are checked on one set of names.
    d.numbering = orderNumbering();
    d.currencyField = QStringLiteral("CURRENCYCODE");
    // The names given here are looked up as object names by the tests: qryDetailLines_ for the
    // dataset and tsFirstLine for the entry page. The two columns are what the grid shows, not a
    // limit on the fields that the dataset reads.
    d.lines = documents::DocumentLinesDecl{.dataSet = "qryDetailLines_", .table = "SALESLINES",
                                           .linkField = "ORDERNUMBER", .orderBy = "LINENUMBER",
                                           .columns = {{"LINENUMBER", "Line", 60}, {"LINECODE", "Code", 100}},
                                           .firstEntryPage = "tsFirstLine", .firstEntryCaption = "Line"};
    // A reference into d, so everything set through s below is part of the spec that is returned.
    // A copy here would lose the form name, the list and the detail form.
    common::RecordScreenSpec &s = d.record;
    s.formName = QStringLiteral("frmTestOrders");
    s.caption = QStringLiteral("Test Orders");
    s.list = common::MasterList(QStringLiteral("SALESHEADER"),
                                QStringLiteral("select ORDERNUMBER, ORDERTYPE, SYSUNIQUEID from SALESHEADER "
                                               "order by SYSDATECREATED"),
                                {{"ORDERNUMBER", "Order Number", 100}, {"ORDERTYPE", "Type", 100}});
    s.detail = ui::FormSpec{{{.name = "pnlHeader", .groups = {{.name = "grpHeader", .fields = {
        ui::editField("edtOrderNumber", "ORDERNUMBER", "Order No", 15),
        ui::editField("edtDescription", "ORDERDESCRIPTION", "Description", 100)}}}}}};
    s.codeField = QStringLiteral("ORDERNUMBER");
    // Each new header starts as WEB, whose SALESTYPES row is Automatic. The tests can therefore
    // add and save an order without choosing a type or typing a number.
    s.defaults = [](db::DataSet &entry, const QString &) {
        entry.fieldByName(QStringLiteral("ORDERTYPE")).setValue(QStringLiteral("WEB"));
    };
    return d;
}

// Opens the two page-change hooks to the tests: one can veto a turn to the lines page, the other
// writes down the turns that went through.
class TTestOrders : public TDocumentScreen {
public:
    TTestOrders() : TDocumentScreen(orderSpec()) {}
    bool refuseLines = false;
    // Object names of the pages in the order they were turned to. A refused turn must leave no
    // entry here.
    QStringList turns;

protected:
    // Returning false refuses the change. Only a move to tsLines is refused, and only while the
    // flag is set, so the way back to the other pages stays open.
    bool pageChanging(QWidget *, QWidget *To) override { return !(refuseLines && To == tsLines); }
    void pageChangedTo(QWidget *Page) override { turns << Page->objectName(); }
};

class DocumentScreenTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        // The numbers are laid out for the numbering tests: the sequence stands at 40, W41 is held
        // as written and w42 is held in lower case, so the first free number is W43. PHONE has a
        // prefix but Manual numbering, which keeps the two settings apart.
        rows({QStringLiteral("insert into SALESTYPES (ORDERTYPE, ORDERNUMBERING, ORDERPREFIX, ORDERSTATUS, ORDERSTYLE) "
                             "values ('WEB', 'Automatic', 'W', 'Open', 'Counter')"),
              QStringLiteral("insert into SALESTYPES (ORDERTYPE, ORDERNUMBERING, ORDERPREFIX) "
                             "values ('PHONE', 'Manual', 'P')"),
              QStringLiteral("alter sequence SALESORDERNO restart with 40"),
              QStringLiteral("insert into SALESHEADER (ORDERNUMBER, ORDERTYPE, SYSUNIQUEID) values ('W41', 'WEB', 9001)"),
              QStringLiteral("insert into SALESHEADER (ORDERNUMBER, ORDERTYPE, SYSUNIQUEID) values ('w42', 'WEB', 9002)")});
    }

    // Returns the screen already activated and with its first events handled. Each test that calls
    // this closes the screen itself.
    TTestOrders *open()
    {
        auto *f = new TTestOrders;
        f->resize(900, 600);
        activate(f);
        settle();
        return f;
    }

    // Runs the event loop for ten rounds of at least 10 ms, about 100 ms in all. Work that a
    // screen puts off for longer is not covered, which is why some tests wait 250 ms before
    // calling this.
    static void settle()
    {
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    }

    qint64 generator() const
    {
        // A step of 0 reads the generator without moving it, so looking does not use up a number.
        // RDB$DATABASE is the one-row table that Firebird selects such values from.
        return committed(QStringLiteral("select gen_id(SALESORDERNO, 0) from RDB$DATABASE")).toLongLong();
    }

    // A new WEB header with a description typed, saved through the screen.
    void addAndSave(TTestOrders *f, const QString &description)
    {
        f->acAdd->trigger();
        settle();
        auto *edit = f->findChild<QLineEdit *>(QStringLiteral("edtDescription"));
        // The description is typed into the editor and not set on the field, so the save has to
        // pick up the text from the control that still has the focus.
        edit->setFocus();
        QTest::keyClicks(edit, description);
        f->acSave->trigger();
        settle();
    }
};

TEST_F(DocumentScreenTest, PagesAndTheLinesAreDeclaredByName)
{
    TTestOrders *f = open();
    EXPECT_EQ(f->tsList->objectName(), QStringLiteral("tsList"));
    EXPECT_EQ(f->tsDetail->objectName(), QStringLiteral("tsDetail"));
    EXPECT_EQ(f->tsLines->objectName(), QStringLiteral("tsLines"));
    EXPECT_EQ(f->pcMaster->indexOf(f->tsLines), 2);
    // The lines dataset is the document's, found by name, with every column
    // of the table; the line page control sits on the lines page.
    db::SqlDataSet *lines = f->findChild<db::SqlDataSet *>(QStringLiteral("qryDetailLines_"));
    // Found by its declared name and handed out by documentLines(), it must be one and the same
    // object. Two datasets would let the grid and the document work on different lines.
    ASSERT_EQ(lines, f->documentLines());
    EXPECT_TRUE(f->document().lineSets().contains(static_cast<common::TLineSet *>(lines)));
    ASSERT_TRUE(f->lineEntryPages());
    EXPECT_EQ(f->lineEntryPages()->objectName(), QStringLiteral("pcLineEntry"));
    EXPECT_TRUE(f->tsLines->isAncestorOf(f->lineEntryPages()));
    EXPECT_EQ(f->lineEntryPages()->widget(0)->objectName(), QStringLiteral("tsFirstLine"));
    EXPECT_EQ(f->documentLinesView()->objectName(), QStringLiteral("DBViewLines"));
    exec(QStringLiteral("insert into SALESLINES (ORDERNUMBER, LINENUMBER, LINECODE, SYSUNIQUEID) values ('W41', 10, 'A', 1)"));
    refreshReads();
    f->qryMaster_->locate(QStringLiteral("ORDERNUMBER"), QStringLiteral("W41"));
    // Asks for the lines at once, so the count below does not depend on the delayed read that
    // follows a move in the list.
    f->readLines();
    EXPECT_EQ(lines->recordCount(), 1);
    // ORDERQTY is not among the two declared columns, so finding it shows that the fields come
    // from the table and not from the grid's columns.
    EXPECT_TRUE(lines->findField(QStringLiteral("ORDERQTY")));
    f->close();
}

// A refresh of the list that stays on the order shown reads its header
// again. Found as it was (a line was picked elsewhere, which leaves the
// order's totals as they were), its controls are left as they are, and the
// order's lines are still read again once the header settles; changed
// meanwhile, the header is shown as it is stored now.
TEST_F(DocumentScreenTest, AListReadAgainOnTheSameOrderStillReadsItsLines)
{
    exec(QStringLiteral("insert into SALESLINES (ORDERNUMBER, LINENUMBER, LINECODE, SYSUNIQUEID) values ('W41', 10, 'A', 1)"));
    TTestOrders *f = open();
    // The lines are read a little after the header has come to rest, later than settle() alone
    // waits for.
    QTest::qWait(250);
    settle();
    ASSERT_EQ(common::EntryText(f->qryMaster_, QStringLiteral("ORDERNUMBER")), QStringLiteral("W41"));
    db::SqlDataSet *lines = f->documentLines();
    ASSERT_EQ(common::EntryText(lines, QStringLiteral("LINECODE")), QStringLiteral("A"));
    // Counts how often the header dataset announces itself as opened. That is the sign by which
    // the test tells a header shown anew from one left as it was.
    int announced = 0;
    QObject::connect(f->qryMasterEntry_, &db::DataSet::opened, f, [&] { ++announced; });

    // Only the line is changed, so the header read again is identical: the count must stay 0 while
    // the line still goes from A to B.
    exec(QStringLiteral("update SALESLINES set LINECODE = 'B' where SYSUNIQUEID = 1"));
    refreshReads();
    f->qryMaster_->reopen();
    QTest::qWait(250);
    settle();
    EXPECT_EQ(announced, 0);
    EXPECT_EQ(common::EntryText(lines, QStringLiteral("LINECODE")), QStringLiteral("B"));

    // Now the header itself differs, so the same reopen must announce it exactly once and bring
    // the new description to the editor.
    exec(QStringLiteral("update SALESHEADER set ORDERDESCRIPTION = 'Changed elsewhere' where ORDERNUMBER = 'W41'"));
    refreshReads();
    f->qryMaster_->reopen();
    settle();
    EXPECT_EQ(announced, 1);
    f->pcMaster->setCurrentWidget(f->tsDetail);
    settle();
    EXPECT_EQ(f->findChild<QLineEdit *>(QStringLiteral("edtDescription"))->text(), QStringLiteral("Changed elsewhere"));
    f->close();
}

// A line posted on the screen but not stored yet (the current line moved on
// since) is a pending change: the close asks about it, Yes stores it and No
// gives it up.
TEST_F(DocumentScreenTest, LinesPostedButNotStoredAreAskedAboutOnClose)
{
    for (const int answer : {int(ui::mrNo), int(ui::mrYes)}) {
        SCOPED_TRACE(answer == ui::mrYes ? "Yes" : "No");
        // Both lines are built again for each answer, because the round answered Yes stores
        // CHANGED and the next round must not start from it.
        exec(QStringLiteral("delete from SALESLINES"));
        exec(QStringLiteral("insert into SALESLINES (ORDERNUMBER, LINENUMBER, LINECODE, SYSUNIQUEID) values ('W41', 10, 'A', 1)"));
        exec(QStringLiteral("insert into SALESLINES (ORDERNUMBER, LINENUMBER, LINECODE, SYSUNIQUEID) values ('W41', 20, 'B', 2)"));
        refreshReads();
        TTestOrders *f = open();
        QTest::qWait(250);
        settle();
        db::SqlDataSet &lines = *f->documentLines();
        ASSERT_EQ(lines.recordCount(), 2);
        lines.moveTo(0);
        lines.edit();
        lines.fieldByName(QStringLiteral("LINECODE")).setValue(QStringLiteral("CHANGED"));
        // The post puts the change into the dataset without storing it. Moving to the second line
        // then leaves nothing in edit state.
        lines.post();
        lines.moveTo(1);
        // Without this check the question on closing could come from an open edit, and the posted
        // but unstored line would go untested.
        ASSERT_FALSE(lines.isEditing());
        QStringList asked;
        // The answerer holds references to asked and answer, which live for one round of the loop.
        // It is replaced at the end of the round, before they go out of scope.
        ui::setMessageAnswerer([&](const ui::MessageRequest &r) {
            asked << r.text;
            return answer;
        });
        f->close();
        settle();
        // Comparing the whole list also shows that the question came once and that no other was
        // put.
        EXPECT_EQ(asked, QStringList{QStringLiteral("Do you wish to save pending changes?")});
        EXPECT_FALSE(f->isVisible());
        EXPECT_EQ(committed(QStringLiteral("select LINECODE from SALESLINES where SYSUNIQUEID = 1")).toString(),
                  answer == ui::mrYes ? QStringLiteral("CHANGED") : QStringLiteral("A"));
        ui::setMessageAnswerer([](const ui::MessageRequest &r) { return ui::modalResultOf(r.defaultButton); });
    }
}

TEST_F(DocumentScreenTest, TheNumberingLoopSkipsNumbersHeldInAnyCase)
{
    // The type is matched without regard to case: WEB and web both find the Automatic row. PHONE
    // is Manual and so numbers nothing by itself, yet its prefix P can still be read.
    EXPECT_TRUE(documents::NumbersAutomatically(orderNumbering(), QStringLiteral("WEB")));
    EXPECT_TRUE(documents::NumbersAutomatically(orderNumbering(), QStringLiteral("web")));
    EXPECT_FALSE(documents::NumbersAutomatically(orderNumbering(), QStringLiteral("PHONE")));
    EXPECT_EQ(documents::NumberPrefix(orderNumbering(), QStringLiteral("PHONE")), QStringLiteral("P"));
    TTestOrders *f = open();
    // 41 gives W41, which is held; 42 gives W42, which w42 holds once case is ignored; 43 gives
    // W43, which is free. A comparison that minded case would have stopped at W42.
    addAndSave(f, QStringLiteral("First web order"));
    EXPECT_EQ(committed(QStringLiteral("select ORDERNUMBER from SALESHEADER where ORDERDESCRIPTION='First web order'"))
                  .toString(),
              QStringLiteral("W43"));
    // 41 and 42 were tried and are gone for good.
    EXPECT_EQ(generator(), 43);
    // Skipping held numbers is routine, so the user must not be shown a message about it.
    EXPECT_TRUE(ui::shownMessages().isEmpty());
    f->close();
}

TEST_F(DocumentScreenTest, ANumberTakenMeanwhileByAnotherWorkstationTakesTheNext)
{
    TTestOrders *f = open();
    // The other workstation holds W43 uncommitted when this one posts, and
    // commits while this one waits for the key.
    db::Database other;
    other.setDatabaseName(company);
    other.open();
    // While this transaction is open its W43 cannot be seen by the screen's check for held
    // numbers. The clash comes up only when the screen posts the same key.
    db::Transaction theirs(&other, db::TransactionParams::write());
    theirs.start();
    db::execSql(other, QStringLiteral("insert into SALESHEADER (ORDERNUMBER, ORDERTYPE, SYSUNIQUEID) values ('W43', 'WEB', 9003)"),
                {}, &theirs);
    // The commit has to come from a second thread, since the screen's save keeps this one waiting
    // on the key. The 400 ms are meant to outlast the settling and typing before the save, which
    // take at least 100 ms.
    std::thread commitLater([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        theirs.commit();
    });
    addAndSave(f, QStringLiteral("Ours"));
    // Joined before anything is checked, because the thread uses the transaction by reference and
    // must be done with it before the transaction goes out of scope.
    commitLater.join();
    // Once W43 is committed by the other side the post fails on the key, and the save goes round
    // again with 44.
    EXPECT_EQ(committed(QStringLiteral("select ORDERNUMBER from SALESHEADER where ORDERDESCRIPTION='Ours'")).toString(),
              QStringLiteral("W44"));
    // Back in Browse the retried save is complete: no half-posted header is left and, as the next
    // check says, no message was shown.
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
    EXPECT_TRUE(ui::shownMessages().isEmpty()) << lastMessageText().toStdString();
    f->close();
    other.close();
}

TEST_F(DocumentScreenTest, GuardsAreLoweredOnEveryExit)
{
    documents::TScreenGuards guards;
    try {
        // The name rate is raised by both scopes. Leaving the inner one must take away just its
        // own hold, so rate stays up while repricing, held by the inner scope alone, falls.
        GuardScope outer(guards, {QStringLiteral("currency"), QStringLiteral("rate")});
        {
            GuardScope inner(guards, {QStringLiteral("rate"), QStringLiteral("repricing")});
            EXPECT_TRUE(guards.raised(QStringLiteral("repricing")));
        }
        // The outer scope still holds the rate.
        EXPECT_TRUE(guards.raised(QStringLiteral("rate")));
        EXPECT_FALSE(guards.raised(QStringLiteral("repricing")));
        // Leaves the outer scope by an exception, so its guards come down through the destructor
        // during unwinding and not at a normal end of the block.
        throw std::runtime_error("in the change");
    } catch (const std::runtime_error &) {
    }
    EXPECT_FALSE(guards.anyRaised());
}

TEST_F(DocumentScreenTest, AReopenAskedForInALoopIsDoneOnceAtItsEnd)
{
    exec(QStringLiteral("insert into SALESLINES (ORDERNUMBER, LINENUMBER, SYSUNIQUEID) values ('W41', 10, 1)"));
    exec(QStringLiteral("insert into SALESLINES (ORDERNUMBER, LINENUMBER, SYSUNIQUEID) values ('W41', 20, 2)"));
    refreshReads();
    TTestOrders *f = open();
    f->qryMaster_->locate(QStringLiteral("ORDERNUMBER"), QStringLiteral("W41"));
    f->readLines();
    db::SqlDataSet *lines = f->documentLines();
    lines->moveTo(1);
    f->beginLinesLoop();
    // The loop is marked in the dataset's own description, so code that has just the dataset at
    // hand can tell that a loop is running.
    EXPECT_EQ(lines->description, documents::kLoopingMarker);
    exec(QStringLiteral("insert into SALESLINES (ORDERNUMBER, LINENUMBER, SYSUNIQUEID) values ('W41', 5, 3)"));
    refreshReads();
    // Both requests fall inside the loop and are merely noted: the count stays at 2 and the need
    // for a reopen is remembered.
    f->reopenLines();
    f->reopenLines();
    EXPECT_EQ(lines->recordCount(), 2) << "read again inside the loop";
    EXPECT_TRUE(f->linesNeedReopen());
    // Ends the loop as well as doing the reopen that was put off. A loop left without this call
    // would keep putting reopens off.
    f->ReopenLinesIfNeeded();
    EXPECT_FALSE(f->linesLooping());
    EXPECT_EQ(lines->recordCount(), 3);
    // Still on line 20, now the third.
    EXPECT_EQ(lines->fieldByName(QStringLiteral("LINENUMBER")).asInt(), 20);
    // After a loop without a reopen, one asked for alone is done at once.
    f->beginLinesLoop();
    // Nothing was asked for in this loop, so the call just ends it. The marker must be gone, or
    // the reopenLines() below would be put off again and the count would stay at 3.
    f->ReopenLinesIfNeeded();
    exec(QStringLiteral("insert into SALESLINES (ORDERNUMBER, LINENUMBER, SYSUNIQUEID) values ('W41', 30, 4)"));
    refreshReads();
    f->reopenLines();
    EXPECT_EQ(lines->recordCount(), 4);
    f->close();
}

TEST_F(DocumentScreenTest, ARefusedPageChangeKeepsThePageAndTheEdits)
{
    TTestOrders *f = open();
    f->showEntryPage();
    settle();
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsDetail);
    f->refuseLines = true;
    f->pcMaster->setCurrentWidget(f->tsLines);
    settle();
    // The tab control and the screen's own record of the page must agree after a refusal. If one
    // of them had moved on, the next change would be judged from the wrong page.
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsDetail);
    EXPECT_EQ(f->pageShown(), f->tsDetail);
    f->refuseLines = false;
    f->pcMaster->setCurrentWidget(f->tsLines);
    settle();
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsLines);
    // Two entries for three attempts: the refused turn was not reported, nor was the return to the
    // detail page.
    EXPECT_EQ(f->turns, (QStringList{QStringLiteral("tsDetail"), QStringLiteral("tsLines")}));
    f->close();
}

TEST_F(DocumentScreenTest, NoCloseWhileAnOutputOfTheScreenRuns)
{
    TTestOrders *f = open();
    // Becomes null by itself when the screen is destroyed, so the release can be checked at the
    // end without touching a dangling pointer.
    QPointer<TTestOrders> guard(f);
    f->qryMaster_->locate(QStringLiteral("ORDERNUMBER"), QStringLiteral("W41"));
    f->showEntryPage();
    settle();
    f->qryMasterEntry_->edit();
    f->qryMasterEntry_->fieldByName(QStringLiteral("ORDERDESCRIPTION")).setValue(QStringLiteral("Pending"));
    {
        // Names the form as the one whose output is running, for as long as the block lasts. The
        // name has to equal formName in orderSpec().
        common::ActiveFormNameScope running(QStringLiteral("frmTestOrders"));
        EXPECT_FALSE(f->close());
        EXPECT_EQ(lastMessageText(), common::kReportStillProcessing);
        // The refusal comes before the pending edit is dealt with: the header is still being
        // edited, neither saved nor given up.
        EXPECT_TRUE(f->qryMasterEntry_->isEditing());
    }
    ui::clearShownMessages();
    // Yes goes to the save question alone and any other message gets OK, so the stored description
    // below can only come from that answer.
    ui::setMessageAnswerer([](const ui::MessageRequest &r) {
        return r.text == QStringLiteral("Do you wish to save pending changes?") ? int(ui::mrYes) : int(ui::mrOk);
    });
    EXPECT_TRUE(f->close());
    // Deferred deletion normally waits for control to return to the event loop. Sending those
    // events here destroys the screen now, so that the null check can follow.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(committed(QStringLiteral("select ORDERDESCRIPTION from SALESHEADER where ORDERNUMBER='W41'")).toString(),
              QStringLiteral("Pending"));
    EXPECT_TRUE(guard.isNull()) << "the screen is released";
    ui::clearShownMessages();
}

} // namespace

namespace {

// The shared rules of both document screens, declared on a small screen:
// the status rows, the address chooser, the party message, the list's
// status filter, the open routine and the activation refresh.
documents::DocumentScreenSpec sharedSpec()
{
    // Numbering, lines and list are taken over from the order screen. The detail form is replaced
    // as a whole, so its first two fields are declared again.
    documents::DocumentScreenSpec d = orderSpec();
    d.record.formName = QStringLiteral("frmSharedOrders");
    d.record.caption = QStringLiteral("Shared Orders");
    d.record.detail = ui::FormSpec{{{.name = "pnlHeader", .groups = {{.name = "grpHeader", .fields = {
        ui::editField("edtOrderNumber", "ORDERNUMBER", "Order No", 15),
        ui::editField("edtDescription", "ORDERDESCRIPTION", "Description", 100),
        ui::editField("edtAddress1", "ORDERADDRESS1", "Address", 50),
        ui::buttonField("btnStatus", "Status")}}}}}};
    d.statusField = QStringLiteral("ORDERSTATUS");
    d.editableGroups = {QStringLiteral("grpHeader")};
    // The two rows are opposites: Open leaves the group editable and shows lblNote, Closed turns
    // the group off but names btnStatus as enabled. Without that exception a closed order could
    // not be reopened, as the button sits in the group.
    d.statuses = {{.status = "Open", .captions = {{"btnStatus", "Close it"}}, .shown = {"lblNote"}},
                  {.status = "Closed", .enabled = {"btnStatus"}, .editable = false,
                   .captions = {{"btnStatus", "Reopen"}}}};
    d.deliveryAddress = documents::DocumentAddressDecl{
        .customerField = "CUSTOMER",
        .fields = {"ORDERADDRESS1", "ORDERADDRESS2", "ORDERADDRESS3", "ORDERPOSTALCODE", "ORDERSTATE", "ORDERCITY",
                   "ORDERCOUNTRY", "ORDERCONTACT", "ORDERPHONE", "ORDERFAX"},
        .editor = "edtAddress1"};
    d.partyMessage = documents::DocumentMessageDecl{.label = "lblMessage", .partyField = "CUSTOMER"};
    d.listStatus = documents::DocumentListStatusDecl{.field = "ORDERSTATUS", .open = {"Open"}, .archived = "Closed"};
    return d;
}

class TSharedOrders : public TDocumentScreen {
public:
    TSharedOrders() : TDocumentScreen(sharedSpec())
    {
        // The spec refers to both labels by name but its form declares neither, so they are made
        // here. They come after the base constructor has run, and the object name is what they are
        // found by.
        for (const char *name : {"lblMessage", "lblNote"}) {
            auto *l = new QLabel(QLatin1String(name), this);
            l->setObjectName(QLatin1String(name));
        }
    }
    int refreshed = 0;

protected:
    void activationRefresh() override { ++refreshed; }
};

// The one place that openScreen looks at to see whether the screen is already there. It turns null
// when the screen is destroyed, and the next call then makes a new one.
QPointer<TSharedOrders> sharedOrders;

class SharedRulesTest : public DocumentScreenTest {
protected:
    void SetUp() override
    {
        DocumentScreenTest::SetUp();
        // W41 is open, with Kim and fax 09 9 as values that a choice of address may overwrite. w42
        // is closed. HARBOUR has one address of its own, and the one belonging to OTHER is there
        // to show that it is not offered.
        rows({QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, ORDERMESSAGE, DELIVERYADDRESS1, DELIVERYADDRESS2, "
                             "DELIVERYCITY, DELIVERYPOSTALCODE, CUSTOMERPHONE) values ('HARBOUR', 'Call first', "
                             "'1 Quay St', 'Level 2', 'Nelson', '7010', '03 555')"),
              QStringLiteral("update SALESHEADER set CUSTOMER='HARBOUR', ORDERSTATUS='Open', ORDERCONTACT='Kim', "
                             "ORDERFAX='09 9' where ORDERNUMBER='W41'"),
              QStringLiteral("update SALESHEADER set ORDERSTATUS='Closed' where ORDERNUMBER='w42'"),
              QStringLiteral("insert into CUSTOMERDADDRESSES (CUSTOMER, DELIVERYNAME, DELIVERYADDRESS1, "
                             "DELIVERYADDRESS2, DELIVERYCITY, DELIVERYPOSTALCODE, DELIVERYCONTACT, DELIVERYPHONE, "
                             "DELIVERYFAX, SYSUNIQUEID) values ('HARBOUR', 'Depot', 'Unit 4', '9 Rail Rd', 'Petone', "
                             "'5012', 'Ana', '04 111', '04 112', 9101)"),
              QStringLiteral("insert into CUSTOMERDADDRESSES (CUSTOMER, DELIVERYNAME, DELIVERYADDRESS1, SYSUNIQUEID) "
                             "values ('OTHER', 'Not ours', 'Elsewhere', 9102)")});
    }

    TSharedOrders *openOn(const QString &order)
    {
        // EXPECT and not ASSERT, since the fatal form returns without a value and cannot be used
        // in a function that returns one.
        EXPECT_TRUE(TDocumentScreen::openScreen(sharedOrders));
        TSharedOrders *f = sharedOrders.data();
        activate(f);
        settle();
        // Brings archived orders into the list too. Without it the closed w42 would be filtered
        // out and could not be located.
        f->applyListStatus(true);
        settle();
        EXPECT_TRUE(f->qryMaster_->locate(QStringLiteral("ORDERNUMBER"), order));
        f->showEntryPage();
        settle();
        return f;
    }

    QString header(const char *columns) const
    {
        // Callers join several columns with ||, and in SQL one null makes the whole result null. A
        // matching text therefore also shows that each of the joined columns was filled.
        return committed(QStringLiteral("select %1 from SALESHEADER where ORDERNUMBER='W41'").arg(QLatin1String(columns)))
            .toString();
    }


    void TearDown() override
    {
        if (sharedOrders) {
            // Edits are dropped first so that closing has nothing pending to ask about. The
            // deferred deletion is then carried out at once, which empties sharedOrders before the
            // next test opens its own screen.
            sharedOrders->qryMasterEntry_->cancel();
            sharedOrders->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        ui::clearShownMessages();
        DocumentScreenTest::TearDown();
    }
};

// A row's editable flag over its groups first, its single controls after;
// its captions; what one row shows the others hide.
TEST_F(SharedRulesTest, TheStatusRowsOfTheTable)
{
    TSharedOrders *f = openOn(QStringLiteral("W41"));
    auto *button = f->findChild<QPushButton *>(QStringLiteral("btnStatus"));
    auto *description = f->findChild<QWidget *>(QStringLiteral("edtDescription"));
    auto *note = f->findChild<QWidget *>(QStringLiteral("lblNote"));
    EXPECT_EQ(button->text(), QStringLiteral("Close it"));
    EXPECT_TRUE(description->isEnabled());
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FALSE(note->isHidden());
    f->pcMaster->setCurrentWidget(f->tsList);
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("ORDERNUMBER"), QStringLiteral("w42")));
    f->showEntryPage();
    // The status row is applied some time after the header changes, so a longer wait comes before
    // the checks.
    QTest::qWait(150);
    settle();
    ASSERT_EQ(f->status(), QStringLiteral("Closed"));
    EXPECT_EQ(button->text(), QStringLiteral("Reopen"));
    EXPECT_FALSE(description->isEnabled());
    EXPECT_TRUE(button->isEnabled()) << "the row enables it again after its group";
    EXPECT_TRUE(note->isHidden());
}

// "This Customer": the customer's own addresses only, the chosen one read
// by its key into all ten fields; "Another Customer": that customer's code
// first, its address lines 1 and 2 shifted down, contact and fax kept.
TEST_F(SharedRulesTest, TheAddressChooser)
{
    TSharedOrders *f = openOn(QStringLiteral("W41"));
    QString question, title;
    QStringList offered;
    // The handler is set before the call that opens the dialog, because that call does not return
    // until the dialog is closed. For the same reason the handler for the pick list is set inside
    // it, just before the button is clicked.
    whenModal([&](QWidget *modal) {
        auto *q = qobject_cast<core::TfrmTvnQuestion *>(modal);
        ASSERT_NE(q, nullptr);
        question = q->lblQuestion->text();
        EXPECT_EQ(q->btn_1->text(), QStringLiteral("This Customer"));
        EXPECT_EQ(q->btn_3->text(), QStringLiteral("Another Customer"));
        whenModal([&](QWidget *list) { offered = documentstest::takeFromPickList(list, "DELIVERYNAME", "Depot", &title); });
        q->btn_1->click();
    });
    f->chooseDeliveryAddress();
    settle();
    EXPECT_EQ(question, QStringLiteral("Choose Delivery Address From..."));
    EXPECT_EQ(title, QStringLiteral("Select a Delivery Address"));
    EXPECT_EQ(offered, QStringList{QStringLiteral("Depot")});
    f->acSave->trigger();
    settle();
    // Kim and 09 9 have given way to Ana and 04 112: an address of the customer's own brings its
    // contact and fax along.
    EXPECT_EQ(header("ORDERADDRESS1 || '|' || ORDERADDRESS2 || '|' || ORDERCITY || '|' || ORDERPOSTALCODE || '|' || "
                     "ORDERCONTACT || '|' || ORDERPHONE || '|' || ORDERFAX"),
              QStringLiteral("Unit 4|9 Rail Rd|Petone|5012|Ana|04 111|04 112"));

    whenModal([&](QWidget *modal) {
        auto *q = qobject_cast<core::TfrmTvnQuestion *>(modal);
        ASSERT_NE(q, nullptr);
        whenModal([&](QWidget *list) { documentstest::takeFromPickList(list, "CUSTOMER", "HARBOUR"); });
        q->btn_3->click();
    });
    f->chooseDeliveryAddress();
    settle();
    f->acSave->trigger();
    settle();
    EXPECT_EQ(header("ORDERADDRESS1 || '|' || ORDERADDRESS2 || '|' || ORDERADDRESS3 || '|' || ORDERCITY || '|' || "
                     "ORDERPOSTALCODE || '|' || ORDERPHONE || '|' || ORDERCONTACT || '|' || ORDERFAX"),
              QStringLiteral("HARBOUR|1 Quay St|Level 2|Nelson|7010|03 555|Ana|04 112"));

    // An address editor that is off asks nothing.
    f->findChild<QWidget *>(QStringLiteral("edtAddress1"))->setEnabled(false);
    ui::clearShownMessages();
    f->chooseDeliveryAddress();
    EXPECT_FALSE(f->qryMasterEntry_->isEditing());
}

// The party's message on every page but the list.
TEST_F(SharedRulesTest, ThePartyMessageLeavesTheList)
{
    TSharedOrders *f = openOn(QStringLiteral("W41"));
    auto *label = f->findChild<QLabel *>(QStringLiteral("lblMessage"));
    EXPECT_EQ(label->text(), QStringLiteral("Call first"));
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    // The text itself is emptied, and it has to be filled again when an entry page is shown.
    EXPECT_EQ(label->text(), QString());
    f->showEntryPage();
    settle();
    EXPECT_EQ(label->text(), QStringLiteral("Call first"));
}

TEST_F(SharedRulesTest, TheListsStatusFilter)
{
    const documents::DocumentListStatusDecl d{.field = "DELIVERYSTATUS", .open = {"Planned", "InPicking"},
                                              .archived = "Invoiced", .closed = {"Closed"}};
    // Without the archive just the open statuses are listed. Invoiced and Closed both stay out.
    EXPECT_EQ(documents::DocumentStatusFilter(d, false),
              QStringLiteral("( (DELIVERYSTATUS='Planned') or (DELIVERYSTATUS='InPicking') )"));
    // A day count of 0 means no limit on age, so the archived status stands without a date term.
    EXPECT_EQ(documents::DocumentStatusFilter(d, true, {}, QStringLiteral("0")),
              QStringLiteral("((DELIVERYSTATUS = 'Invoiced') or (DELIVERYSTATUS='Planned') or "
                             "(DELIVERYSTATUS='InPicking') or (DELIVERYSTATUS='Closed'))"));
    // With 30 the date limit is tied to Invoiced alone; old orders in the other statuses still
    // show. The extra status Quote goes in ahead of the open ones.
    EXPECT_EQ(documents::DocumentStatusFilter(d, true, {QStringLiteral("Quote")}, QStringLiteral("30")),
              QStringLiteral("(((sysdatecreated > (current_date - 30)) and DELIVERYSTATUS = 'Invoiced') or "
                             "(DELIVERYSTATUS='Quote') or (DELIVERYSTATUS='Planned') or (DELIVERYSTATUS='InPicking') "
                             "or (DELIVERYSTATUS='Closed'))"));
    // On the screen: the closed order only with the box's archive term.
    TSharedOrders *f = openOn(QStringLiteral("W41"));
    f->pcMaster->setCurrentWidget(f->tsList);
    f->applyListStatus(false);
    settle();
    EXPECT_FALSE(f->qryMaster_->locate(QStringLiteral("ORDERNUMBER"), QStringLiteral("w42")));
    f->applyListStatus(true);
    settle();
    EXPECT_TRUE(f->qryMaster_->locate(QStringLiteral("ORDERNUMBER"), QStringLiteral("w42")));
}

// The open routine: a second call brings the same screen forward, and with
// pending edits says so and changes nothing; the activation refresh runs
// once for each time it was asked for.
TEST_F(SharedRulesTest, TheOpenRoutineAndTheActivationRefresh)
{
    TSharedOrders *f = openOn(QStringLiteral("W41"));
    // Starts as true so that the false expected below must have been written by the call.
    bool created = true;
    EXPECT_TRUE(TDocumentScreen::openScreen(sharedOrders, &created));
    EXPECT_FALSE(created);
    EXPECT_EQ(sharedOrders.data(), f);
    f->qryMasterEntry_->edit();
    // An open edit is enough to refuse the call, even with no field changed. The pointer still
    // leads to the same screen.
    EXPECT_FALSE(TDocumentScreen::openScreen(sharedOrders, &created));
    EXPECT_EQ(sharedOrders.data(), f);
    f->qryMasterEntry_->cancel();

    // A second window has to take the activation first, otherwise activating the screen again
    // would be no change and would prove nothing.
    QWidget other;
    other.show();
    activate(&other);
    f->refreshOnActivation();
    activate(f);
    settle();
    // Exactly 1 also shows that the activation in openOn(), for which no refresh was asked, did
    // not count.
    EXPECT_EQ(f->refreshed, 1);
    activate(&other);
    activate(f);
    settle();
    // The request was used up by the first return, so coming back a second time refreshes nothing.
    EXPECT_EQ(f->refreshed, 1);
}

} // namespace

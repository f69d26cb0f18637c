// The job screen's touch pad: the user's layout beside the lines, a click
// at a control's centre adding, filling or changing job lines as the
// control's pairs say, a script control running its script with the
// control kept for it, columns the database keeps left alone, and no panel
// without a layout file.
#include "../core/standins.h"
#include "../documents/documentstest.h"

#include "buildpaths.h"
#include "core/runstate.h"
#include "core/touchpadstate.h"
#include "documents/touchpadactions.h"
#include "jobs/frmjoborders.h"
#include "jobs/jobservices.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/touchpad.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

using jobs::TfrmJobOrders;

// One control per entry, stacked down the pad.
QByteArray padJson(const QList<std::pair<const char *, QList<std::pair<const char *, const char *>>>> &Controls)
{
    // A control's top is 10000 plus 50000 for each one before it, and each is 40000 high, so
    // neighbours keep a gap of 10000. Eight fit the pad's height of 400000: the eighth runs from
    // 360000 to 400000.
    QStringList controls;
    int y = 10000;
    for (const auto &[id, data] : Controls) {
        QStringList pairs;
        // Names and values go into the JSON unescaped, so a quote or a backslash in one would make
        // the layout unreadable.
        for (const auto &[name, value] : data)
            pairs << QStringLiteral("{\"name\": \"%1\", \"value\": \"%2\"}").arg(QLatin1String(name), QLatin1String(value));
        // The id doubles as the control's visible text; click() finds a control by that id.
        controls << QStringLiteral("{\"id\": \"%1\", \"x\": 10000, \"y\": %2, \"width\": 200000, \"height\": 40000, "
                                   "\"text\": \"%1\", \"data\": [%3]}")
                        .arg(QLatin1String(id))
                        .arg(y)
                        .arg(pairs.join(QStringLiteral(", ")));
        y += 50000;
    }
    return QStringLiteral("{\"format\": \"tarvane-touchpad\", \"version\": 1, \"width\": 240000, \"height\": 400000, "
                          "\"controls\": [%1]}")
        .arg(controls.join(QStringLiteral(", ")))
        .toUtf8();
}

// Holds one job, J1, with a single line, 10, of one BOLT. A test writes its layout with
// useLayout() first and then opens the screen with linesOfJ1(), so that the job rules already name
// the file when the screen comes up.
class JobTouchPadTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        // A fatal failure here keeps the test body from running, so no test writes its layout into
        // a directory that was never made.
        ASSERT_TRUE(dir.isValid());
        jobs::RegisterJobScreens();
        // The screen's state outlives a single test, so it is reset both here and in TearDown().
        jobs::jobOrderState() = {};
        rows({QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, STDSELLPRICE) "
                             "values ('BOLT', 'Hex bolt', 'EA', 10)"),
              QStringLiteral("insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('BOLT', 'EA', 1)"),
              QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER) values ('ACME')"),
              QStringLiteral("insert into JOBTYPES (ORDERTYPE, JOBSTYLE, ORDERNUMBERING, ORDERPREFIX, ORDERSTATUS) "
                             "values ('SERVICE', 'Customer', 'Automatic', 'J', 'Open')"),
              QStringLiteral("delete from JOBRULES"),
              QStringLiteral("insert into JOBRULES (ALLOWPRINTINGFORPLANNED, DEFAULTORDERLINETYPE) values (0, 'Item')"),
              QStringLiteral("insert into JOBHEADER (ORDERNUMBER, JOBTYPE, ORDERSTATUS, CUSTOMER, JOBSTYLE, ORDERDATE) "
                             "values ('J1', 'SERVICE', 'Open', 'ACME', 'Customer', current_date)"),
              QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE, TASKTOJOBLINES) "
                             "values ('J1', 'MAIN', 10, 'Multiple Job Lines can be linked to this Task')"),
              QStringLiteral("insert into JOBLINES (ORDERNUMBER, LINENUMBER, TASKNAME, TASKSEQUENCE, CODETYPE, "
                             "LINECODE, LINEUNIT, ORDERQTY) values ('J1', 10, 'MAIN', 10, 'Item Code', 'BOLT', 'EA', 1)")});
        refreshReads();
    }

    void TearDown() override
    {
        coretest::standIns().RunCustomScript = {};
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmJobOrders *>(w)) {
                // A test may leave a line half entered. Answering No to whatever the closing
                // window asks keeps the line from being saved and the close from waiting for a
                // user.
                ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrNo); });
                w->close();
            }
        // Deferred deletes are not run by plain event processing outside an event loop, so they
        // are sent explicitly. A window waiting for deletion then goes before the state is reset
        // and the base fixture is torn down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui::setMessageAnswerer([](const ui::MessageRequest &r) { return ui::modalResultOf(r.defaultButton); });
        jobs::jobOrderState() = {};
        DocumentsTest::TearDown();
    }

    // Writes the layout to the test's own directory and names it in the job rules. A failed open
    // leaves this helper but not the calling test, which then goes on without the layout.
    void useLayout(const QByteArray &Json)
    {
        const QString path = dir.filePath(QStringLiteral("jobs.json"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Json);
        // Closing flushes the text to disk before the rules name the file, so a reader never meets
        // half a layout.
        file.close();
        exec(QStringLiteral("update JOBRULES set TOUCHPADFILENAME = :F"), {{QStringLiteral("F"), path}});
        refreshReads();
    }

    // Opens J1 and brings its lines page to the front. The result is null when no visible job
    // screen is found, so callers assert it before use.
    TfrmJobOrders *linesOfJ1()
    {
        jobs::ShowJobOrders(QStringLiteral("J1"));
        TfrmJobOrders *f = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *s = qobject_cast<TfrmJobOrders *>(w); s && s->isVisible())
                f = s;
        if (!f)
            return nullptr;
        activate(f);
        settle();
        // The pad stands beside the lines, so their page has to be current before click() can
        // expect the pad to be visible. The second settle() lets the page change take effect.
        f->pcMaster->setCurrentWidget(f->tsLines);
        settle();
        return f;
    }

    // Found by object name, and null when the screen has no such child. A pad that exists but is
    // hidden is still returned.
    static ui::TTouchPad *pad(TfrmJobOrders *f) { return f->findChild<ui::TTouchPad *>(QStringLiteral("Flex")); }

    static void click(TfrmJobOrders *f, const char *Id)
    {
        ui::TTouchPad *p = pad(f);
        ASSERT_TRUE(p && p->isVisible());
        // The position comes from the control's id, not from the numbers in padJson(), so the
        // click lands on the control at whatever scale the pad is drawn.
        QTest::mouseClick(p->viewport(), Qt::LeftButton, {}, p->viewCentreOf(QLatin1String(Id)));
        settle();
    }

    QString storedLines() const
    {
        return committed(QStringLiteral("select list(LINENUMBER || ':' || LINECODE || 'x' || cast(ORDERQTY as integer), "
                                        "' ') from (select * from JOBLINES where ORDERNUMBER = 'J1' order by LINENUMBER)"))
            .toString();
    }

    QTemporaryDir dir;
};

// A script control runs its script (the control kept for it as the last
// touched one, the job screen the active one) and, with "UPDATELINE" in its
// action, still sets and saves the current line; no line is added.
TEST_F(JobTouchPadTest, AScriptControlRunsItsScriptAndUpdatesTheLine)
{
    useLayout(padJson({{"fill", {{"Script", "Fill Job Line"}, {"Action", "UPDATELINEANDSAVE"}, {"ORDERQTY", "3"}}}}));
    TfrmJobOrders *f = linesOfJ1();
    ASSERT_TRUE(f);
    QStringList ran;
    // The touched control's id is read while the script runs, not afterwards, so the test fails if
    // the screen records it too late.
    coretest::standIns().RunCustomScript = [&ran](const QString &name, bool, bool, bool) {
        ran << name + QLatin1Char('@') + core::LastTouchedShapeID();
        return true;
    };
    click(f, "fill");
    EXPECT_EQ(ran, QStringList{QStringLiteral("Fill Job Line@fill")});
    EXPECT_EQ(core::run().LastActiveScreen.data(), f);
    EXPECT_FALSE(f->qryDetailLines_->isEditing());
    EXPECT_EQ(storedLines(), QStringLiteral("10:BOLTx3"));
}

// "INSERTLINE" starts a line and leaves it for the user; pressed again, or
// another "INSERTLINE" control, while it is inserted fills that same line;
// "INSERTLINEANDSAVE" posts its line at once.
TEST_F(JobTouchPadTest, InsertLineFillsTheLineBeingInsertedAndInsertLineAndSavePosts)
{
    // The first action is in mixed case and the other two in capitals: the case of an action makes
    // no difference.
    useLayout(padJson({{"start", {{"Action", "InsertLine"}, {"LINECODE", "BOLT"}}},
                       {"seven", {{"Action", "INSERTLINE"}, {"ORDERQTY", "7"}}},
                       {"four", {{"Action", "INSERTLINEANDSAVE"}, {"LINECODE", "BOLT"}, {"ORDERQTY", "4"}}}}));
    TfrmJobOrders *f = linesOfJ1();
    ASSERT_TRUE(f);
    db::SqlDataSet &l = *f->qryDetailLines_;
    click(f, "start");
    ASSERT_EQ(l.state(), db::DataSetState::Insert);
    EXPECT_EQ(l.fieldByName(QStringLiteral("LINECODE")).asString(), QStringLiteral("BOLT"));
    // Counted while the new line is being inserted, so the same count after the next click shows
    // that no second line was started.
    const int count = l.recordCount();
    click(f, "seven");
    EXPECT_EQ(l.state(), db::DataSetState::Insert);
    EXPECT_EQ(l.recordCount(), count);
    // The second control names only ORDERQTY, so the code set by the first has to survive it.
    EXPECT_EQ(l.fieldByName(QStringLiteral("LINECODE")).asString(), QStringLiteral("BOLT"));
    EXPECT_EQ(l.fieldByName(QStringLiteral("ORDERQTY")).asInt64(), 7);
    EXPECT_EQ(storedLines(), QStringLiteral("10:BOLTx1"));
    // Without the cancel the insert would still be open, and the next control would fill that line
    // instead of starting its own.
    l.cancel();
    settle();

    click(f, "four");
    EXPECT_FALSE(l.isEditing());
    EXPECT_EQ(storedLines(), QStringLiteral("10:BOLTx1 20:BOLTx4"));
}

// Pairs naming what the database keeps, or keys, links and audit columns,
// are passed over; the line's own column is still set and saved.
TEST_F(JobTouchPadTest, KeptKeyAndAuditColumnsArePassedOver)
{
    useLayout(padJson({{"upd",
                        {{"Action", "UPDATELINEANDSAVE"},
                         {"TOTALISSUEDQTY", "5"},
                         {"ACTUALUNITCOST", "9"},
                         {"EXTENDEDTOTALPRICE", "99"},
                         {"TOTALINVOICEDQTY", "5"},
                         {"ORDERNUMBER", "J2"},
                         {"SYSUSERCREATED", "MALLORY"},
                         {"ORDERQTY", "2"}}}}));
    TfrmJobOrders *f = linesOfJ1();
    ASSERT_TRUE(f);
    click(f, "upd");
    EXPECT_FALSE(f->qryDetailLines_->isEditing());
    // Null quantities and costs read as 0, so an untouched column compares the same whether it is
    // null or zero. The first five parts are compared: the job number is still J1, the quantity is
    // the 2 from the control, and the three kept figures stay at 0.
    EXPECT_EQ(committed(QStringLiteral("select ORDERNUMBER || '|' || cast(ORDERQTY as integer) || '|' || "
                                       "cast(coalesce(TOTALISSUEDQTY, 0) as integer) || '|' || "
                                       "cast(coalesce(TOTALINVOICEDQTY, 0) as integer) || '|' || "
                                       "cast(coalesce(ACTUALUNITCOST, 0) as integer) || '|' || "
                                       "coalesce(SYSUSERCREATED, '') from JOBLINES where LINENUMBER = 10"))
                  .toString()
                  .section(QLatin1Char('|'), 0, 4),
              QStringLiteral("J1|2|0|0|0"));

    struct Case {
        const char *name;
        bool settable;
    };
    // The rule is asked directly here, without a screen. "linecode" in small letters is settable
    // too, so the name is matched without regard to case.
    const Case cases[] = {{"ORDERQTY", true},          {"linecode", true},        {"LINENOTES", true},
                          {"ORDERUNITPRICE", true},    {"SYSUNIQUEID", false},    {"HEADERSYSUNIQUEID", false},
                          {"ORDERNUMBER", false},      {"PRICINGMATRIXID", false}, {"SYSDATEMODIFIED", false},
                          {"TOTALRECEIPTQTY", false},  {"PURCHASERECEIPTQTY", false}, {"PURCHASEINVOICEQTY", false},
                          {"ACTUALEXTTAX", false},     {"EXTENDEDORDERPRICE", false}, {"TOTALISSUEDQTY", false}};
    for (const Case &c : cases)
        EXPECT_EQ(documents::TouchPadMaySetField(QLatin1String(c.name)), c.settable) << c.name;
}

// Without a layout file there is no panel, and the screen works as without
// it; the demo's job layout reads, with its two line buttons.
TEST_F(JobTouchPadTest, NoFileNoPanelAndTheDemoLayoutReads)
{
    // The rules do name a file, but none exists at that path. This is the case of a lost layout,
    // not of an empty setting.
    exec(QStringLiteral("update JOBRULES set TOUCHPADFILENAME = :F"),
         {{QStringLiteral("F"), dir.filePath(QStringLiteral("missing.json"))}});
    refreshReads();
    TfrmJobOrders *f = linesOfJ1();
    ASSERT_TRUE(f);
    // The pad is still created without a layout; it is hidden, not left out.
    ASSERT_TRUE(pad(f));
    EXPECT_FALSE(pad(f)->isVisible());

    ui::TouchPadLayout layout;
    QString reason;
    ASSERT_TRUE(layout.load(buildpaths::schemaDir() + QStringLiteral("/demo/touchpads/jobs.json"), reason)) << reason.toStdString();
    QStringList texts;
    // Controls without data pairs are skipped. Each of the others is written as its text, "=", its
    // code, "x" and its quantity, so a button "Bolts x 10" for 10 of BOLT-M8 reads "Bolts x
    // 10=BOLT-M8x10".
    for (const ui::TouchPadControl &c : layout.controls)
        if (!c.data.isEmpty())
            texts << c.text + QLatin1Char('=') + c.value(QStringLiteral("LINECODE")) + QLatin1Char('x')
                         + c.value(QStringLiteral("ORDERQTY"));
    EXPECT_TRUE(texts.contains(QStringLiteral("Bolts x 10=BOLT-M8x10"))) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Labour 1 hour=INSTALLx1"))) << texts.join('|').toStdString();
}

} // namespace

// What a script knows of where it was started: the calling screen's fields
// on the real order screens of the demonstration company, the statement a
// data-trigger script runs before, the order-script mark, the refresh of
// the calling screen, the value store kept between runs, the screen
// parameters applied after a run, and the company and the installation's
// companies.
#include "scripttest.h"

#include "app/demotest.h"

#include "core/dberrorhandler.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "scripting/functions/scriptfunctions.h"
#include "scripting/host/dmscripter.h"
#include "scripting/scriptingservices.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

// The job calendar as a script sees it: the booking under the mouse names
// its order, task and resource row.
namespace contextfunctionstest {
// The lookup is Q_INVOKABLE so that it can be called by name through the meta-object, without
// knowledge of this type. That needs Q_OBJECT, and because the class is declared in a source file,
// the generated moc text has to be included at the end of it.
class JobCalendarStandIn : public QWidget {
    Q_OBJECT
public:
    // Keys are matched exactly, letter case included. A name that is not in the map reads as an
    // empty string, since QMap::value returns a default-constructed value.
    QMap<QString, QString> Current;
    Q_INVOKABLE QString GetValueForScript(const QString &FieldName) { return Current.value(FieldName); }
};
} // namespace contextfunctionstest

namespace {

class ContextTest : public demotest::DemoCompanyTest {
protected:
    // The trigger record is reached through a global accessor and outlives the test. Datasets
    // local to a test body are already destroyed when TearDown runs, so the pointer is dropped
    // before the company itself is taken down.
    void TearDown() override
    {
        core::dataTrigger().Query = nullptr;
        DemoCompanyTest::TearDown();
    }

    // The text is stored as a complete script, so callers write their own begin and end, unlike
    // the bodies given to run and out. An empty related screen is stored as NULL. Related scripts
    // must be stored before LoadRelatedScreenScripts is called, or the load cannot find them.
    void storeScript(const QString &name, const QString &style, const QString &text,
                     const QString &relatedScreen = QString())
    {
        exec(QStringLiteral("insert into CUSTOMSCRIPTS (SCRIPTDESCRIPTION, SCRIPTSTYLE, USERNAME, RELATEDSCREEN, "
                            "CUSTOMSCRIPT) values (:N, :S, 'ALL_USERS', :R, :T)"),
             {{QStringLiteral("N"), name},
              {QStringLiteral("S"), style},
              {QStringLiteral("R"), relatedScreen.isEmpty() ? QVariant() : QVariant(relatedScreen)},
              {QStringLiteral("T"), text}});
    }

    // The body is statements only; the begin and the closing end are put around it here. Status
    // and position are thrown away, because the tests judge a failure by the returned flag and the
    // messages shown.
    bool run(const QString &body)
    {
        QString status, position;
        return scripting::RunGeneralScript(QStringLiteral("T"), QStringLiteral("begin\n") + body + QStringLiteral("\nend."),
                                           false, status, position);
    }
    // API_STRING_OUT after the body ran to its end.
    QString out(const QString &body)
    {
        // Messages of an earlier run are dropped first, so the text printed on a failure belongs
        // to this body alone.
        ui::clearShownMessages();
        const bool ok = run(body);
        EXPECT_TRUE(ok) << body.toStdString() << ": " << messageTexts().join(QLatin1Char('|')).toStdString();
        return scripting::scripter().ApiStringOut;
    }


    // The lines page in front: the screen reads the lines of the order there.
    static db::SqlDataSet *toLines(QWidget *screen)
    {
        // Returns null when the screen lacks the tab control or the lines page, so callers assert
        // on the result before they use it.
        auto *pages = screen->findChild<QTabWidget *>(QStringLiteral("pcMaster"));
        auto *page = screen->findChild<QWidget *>(QStringLiteral("tsLines"));
        if (!pages || !page)
            return nullptr;
        pages->setCurrentWidget(page);
        // The wait keeps the event loop turning for 150 ms, which lets work put off by the page
        // change run before the dataset is looked up.
        QTest::qWait(150);
        settle();
        return dataSet(screen, "qryDetailLines_");
    }

    // The screen's Related-menu entry of that caption, chosen.
    void runRelated(QWidget *screen, const QString &caption)
    {
        // An ASSERT here returns from this helper only. The calling test goes on to its own
        // expectations, which then fail as well.
        auto *links = screen->findChild<QMenu *>(QStringLiteral("pmnuLinks"));
        ASSERT_NE(links, nullptr);
        // The loop does not stop at a match, so if two entries share a caption the last one is
        // triggered. Scripts stored by a test therefore need captions of their own.
        QAction *entry = nullptr;
        for (QAction *a : links->actions())
            if (a->text() == caption)
                entry = a;
        ASSERT_NE(entry, nullptr) << caption.toStdString() << " is not on the Related menu";
        ui::clearShownMessages();
        // Cleared so that the output of an earlier script cannot pass for this one's. The test of
        // a script that stops early relies on it: an empty string afterwards means that the
        // assignment was never reached.
        scripting::scripter().ApiStringOut.clear();
        entry->trigger();
        settle();
    }

    QString harbourMarineOrder() const
    {
        // The number is looked up by customer and description rather than written into the tests.
        // The helper rows joins columns with a bar and records with a semicolon, so one column of
        // one record comes back as the bare value.
        return rows(QStringLiteral("select ORDERNUMBER from SALESHEADER where CUSTOMER = 'Harbour Marine' "
                                   "and ORDERDESCRIPTION = 'Slipway rewiring'"));
    }
};

TEST_F(ContextTest, TheTwelveAreBuiltInTheGeneralSet)
{
    const scripting::FunctionTable &built = scripting::builtScriptFunctions();
    // The names are looked up as spelled here. EXPECT is used rather than ASSERT, so a single run
    // reports every name that is absent.
    for (const char *name : {"SaveValueToStore", "GetValueFromStore", "ClearValueStore", "SetScreenParameter",
                             "GetSourceFieldValue", "QueryValue", "OrderScriptRun", "RelatedScreenRefreshData",
                             "InquiryRefreshData", "RefreshAssignmentBoard", "GetCompanyName", "GetTarvaneCompanies"})
        EXPECT_TRUE(built.contains(QLatin1String(name))) << name;
}

TEST_F(ContextTest, TheValueStoreKeepsEveryLineFromOneRunToTheNextUntilCleared)
{
    // The Link line holds a second equals sign on purpose. Only the first one parts name from
    // value, so the later read must still end in a=b. Lone has no equals sign at all: it is
    // stored, but has no value to read.
    EXPECT_EQ(out(QStringLiteral("SaveValueToStore('Batch=17'); SaveValueToStore('Batch=18');\n"
                                 "SaveValueToStore('Link=http://host/?a=b');\n"
                                 "if SaveValueToStore('Lone') then API_STRING_OUT := 'saved';")),
              QStringLiteral("saved"));
    // Lines are appended as given. The second Batch does not replace the first, so a read of
    // batch, which takes the first match, gives 17 and not 18.
    EXPECT_EQ(core::run().ValueStore, (QStringList{QStringLiteral("Batch=17"), QStringLiteral("Batch=18"),
                                                   QStringLiteral("Link=http://host/?a=b"), QStringLiteral("Lone")}));
    // A later run reads the first line of a name, whatever its letter case;
    // the value runs to the end of the line; an unknown name reads empty.
    EXPECT_EQ(out(QStringLiteral("API_STRING_OUT := GetValueFromStore('batch') + '|' + GetValueFromStore('LINK') + "
                                 "'|' + GetValueFromStore('Lone') + '|' + GetValueFromStore('None');")),
              QStringLiteral("17|http://host/?a=b||"));
    EXPECT_EQ(out(QStringLiteral("if ClearValueStore then API_STRING_OUT := 'cleared';")), QStringLiteral("cleared"));
    // The brackets make an empty answer visible. Had the clearing removed only the first Batch
    // line, this would read [18].
    EXPECT_EQ(out(QStringLiteral("API_STRING_OUT := '[' + GetValueFromStore('Batch') + ']';")), QStringLiteral("[]"));
}

TEST_F(ContextTest, TheDemoRelatedScriptNamesTheCustomerOfTheOrderShown)
{
    // The scripts are loaded before the screen is opened, the order kept by each test here that
    // uses the Related menu, so that the entry is there when runRelated looks for it. This test
    // stores no script: the one it chooses comes with the demonstration data.
    scripting::LoadRelatedScreenScripts();
    QWidget *orders = openByAction("acSalesOrders", "Sales Orders");
    ASSERT_NE(orders, nullptr);
    showOrder(orders, harbourMarineOrder());
    runRelated(orders, QStringLiteral("Order customer"));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("This order is for Harbour Marine")});
}

TEST_F(ContextTest, TheCallingScreensFieldsComeFromThePlaceAsked)
{
    const QString order = harbourMarineOrder();
    // The eight reads cover the ways to name a place. With none given the header is read; header
    // and line are names of places, and qryMaster_ is the object name of a dataset. The last four
    // have no answer on this screen: a resource, a numbered line, an unknown field and an unknown
    // dataset. Each must give an empty string and let the script run on.
    storeScript(QStringLiteral("Read order"), QStringLiteral("Related"),
                QStringLiteral("begin\n"
                               "  API_STRING_OUT := GetSourceFieldValue('CUSTOMER') + '|' +\n"
                               "    GetSourceFieldValue('customer', 'header') + '|' +\n"
                               "    GetSourceFieldValue('LINECODE', 'line') + '|' +\n"
                               "    GetSourceFieldValue('ORDERNUMBER', 'qryMaster_') + '|' +\n"
                               "    GetSourceFieldValue('ORDERNUMBER', 'RESOURCE') + '|' +\n"
                               "    GetSourceFieldValue('ORDERNUMBER', 'LINE 1') + '|' +\n"
                               "    GetSourceFieldValue('NOSUCH') + '|' +\n"
                               "    GetSourceFieldValue('ORDERNUMBER', 'qryNoSuch_');\n"
                               "end."),
                QStringLiteral("Sales Orders"));
    scripting::LoadRelatedScreenScripts();
    QWidget *orders = openByAction("acSalesOrders", "Sales Orders");
    ASSERT_NE(orders, nullptr);
    showOrder(orders, order);
    db::SqlDataSet *lines = toLines(orders);
    ASSERT_NE(lines, nullptr);
    ASSERT_TRUE(lines->isActive());
    // The line place reads the row the dataset stands on, so the test moves to a known line first.
    // Without this the answer would depend on the order in which the lines were read.
    ASSERT_TRUE(lines->locate(QStringLiteral("LINECODE"), QStringLiteral("CABLE-2.5")));
    runRelated(orders, QStringLiteral("Read order"));
    // Four values are followed by four bars: one before each of the four empty answers. A script
    // that broke off part way would never make the assignment, as the whole text is built in one
    // expression.
    EXPECT_EQ(scripting::scripter().ApiStringOut,
              QStringLiteral("Harbour Marine|Harbour Marine|CABLE-2.5|%1||||").arg(order))
        << messageTexts().join(QLatin1Char('|')).toStdString();
}

// On the job calendar the header, line and resource are the stored rows of
// the booking's job, task and resource; a name the table has no column of
// never reaches a statement.
TEST_F(ContextTest, OnTheJobCalendarTheFieldsAreTheBookingsStoredRows)
{
    // The last booking of the job's work: its key and who it is for.
    const QStringList resource =
        rows(QStringLiteral("select first 1 SYSUNIQUEID, RESOURCENAME from JOBTASKRESOURCES where ORDERANDTASK = "
                            "'J1001 - WORK' order by SYSUNIQUEID desc"))
            .split(QLatin1Char('|'));
    // Splitting an empty string still gives one part, so a size of two shows that a booking was
    // found before its key and name are taken by index.
    ASSERT_EQ(resource.size(), 2);
    // Counted before the calls below, one of which carries a drop statement in its field name. The
    // same count at the end shows that the table and its rows are still there.
    const QString tasks = rows(QStringLiteral("select count(*) from JOBTASKS"));
    contextfunctionstest::JobCalendarStandIn calendar;
    // The script gets no reference to this widget. The object name, the title and being the active
    // window are all that tie it to the run.
    calendar.setObjectName(QStringLiteral("frmJobCalendar"));
    calendar.setWindowTitle(QStringLiteral("Job Calendar"));
    // The map holds only the three keys. None of the descriptions expected below is in it, so a
    // right answer must have been read from the tables: J1001 leads to the job, LOAD TEST to its
    // task and the unique id to the resource row.
    calendar.Current = {{QStringLiteral("ORDERNUMBER"), QStringLiteral("J1001")},
                        {QStringLiteral("TASKNAME"), QStringLiteral("LOAD TEST")},
                        {QStringLiteral("SYSUNIQUEID"), resource.at(0)}};
    ASSERT_TRUE(activate(&calendar));
    struct Case {
        const char *call;
        const char *result;
    };
    const Case cases[] = {
        {"GetSourceFieldValue('ORDERDESCRIPTION')", "Winch overhaul on the slipway"},
        {"GetSourceFieldValue('TASKDESCRIPTION', 'Line')", "Load test and sign-off"},

        {"GetSourceFieldValue('NOSUCH')", ""},
        {"GetSourceFieldValue('ORDERDESCRIPTION from JOBHEADER --', 'HEADER')", ""},
        {"GetSourceFieldValue('1; drop table JOBTASKS', 'LINE')", ""},
        {"GetSourceFieldValue('RESOURCENAME', 'LINE 1')", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(out(QStringLiteral("API_STRING_OUT := %1;").arg(QLatin1String(c.call))), QLatin1String(c.result))
            << c.call;
    EXPECT_EQ(out(QStringLiteral("API_STRING_OUT := GetSourceFieldValue('RESOURCENAME', 'RESOURCE');")),
              resource.at(1));
    EXPECT_EQ(rows(QStringLiteral("select count(*) from JOBTASKS")), tasks);
}

// Tried out in the script editor there is no caller: the one trying it
// types what the function would give.
TEST_F(ContextTest, InTheScriptEditorTheFunctionsAskForTheirAnswer)
{
    struct Case {
        const char *call;
        const char *title;
        const char *prompt;
    };
    const Case cases[] = {
        {"GetSourceFieldValue('CUSTOMER')", "GetScreenSourceValue Function",
         "The \"GetScreenSourceValue\" function cannot return a result when testing, please enter a result below"},
        {"QueryValue('ORDERQTY')", "QueryValue Function",
         "The \"QueryValue\" function cannot return a result when testing, please enter a result below"},
    };
    QWidget editor;
    editor.setObjectName(QStringLiteral("frmCustomScripts"));
    editor.setWindowTitle(QStringLiteral("Script Editor"));
    ASSERT_TRUE(activate(&editor));
    for (const Case &c : cases) {
        QString title, prompt;
        // The handler has to be set before the script starts, because the script waits inside the
        // dialog until it is closed. Title and prompt are captured by reference, filled while out
        // is running and compared once it has returned.
        whenModal([&](QWidget *box) {
            title = box->windowTitle();
            if (auto *label = box->findChild<QLabel *>(QStringLiteral("lblPrompt")))
                prompt = label->text();
            auto *edit = box->findChild<QLineEdit *>(QStringLiteral("edtValue"));
            ASSERT_NE(edit, nullptr);
            QTest::keyClicks(edit, QStringLiteral("typed 5"));
            // Lets the typed keys take effect before OK is clicked, so the dialog closes with the
            // full text.
            QCoreApplication::processEvents();
            box->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
        });
        EXPECT_EQ(out(QStringLiteral("API_STRING_OUT := %1;").arg(QLatin1String(c.call))), QStringLiteral("typed 5"))
            << c.call;
        EXPECT_EQ(title, QLatin1String(c.title));
        EXPECT_EQ(prompt, QLatin1String(c.prompt));
        // The dialog took the activation away. The editor must be in front again before the next
        // case, or that run would not start from the script editor.
        ASSERT_TRUE(activate(&editor));
    }
}

TEST_F(ContextTest, ScreenParametersPutTheScreenInFrontOnTheOrderAfterTheRun)
{
    QWidget *orders = openByAction("acSalesOrders", "Sales Orders");
    ASSERT_NE(orders, nullptr);
    const QString first = dataSet(orders, "qryMaster_")->fieldByName(QStringLiteral("ORDERNUMBER")).asString();
    const QString order = harbourMarineOrder();
    // If the screen already stood on the wanted order, the checks after the run would pass without
    // the parameters having done anything.
    ASSERT_NE(first, order);
    // The field and its value are given in two calls. Nothing needs to move while the script runs:
    // the pair is applied afterwards, which is why the test settles before it looks at the
    // datasets.
    EXPECT_EQ(out(QStringLiteral("SetScreenParameter('KEYFIELD=ORDERNUMBER');\n"
                                 "if SetScreenParameter('KEYVALUE=%1') then API_STRING_OUT := 'set';")
                      .arg(order)),
              QStringLiteral("set"));
    settle();
    EXPECT_EQ(dataSet(orders, "qryMaster_")->fieldByName(QStringLiteral("ORDERNUMBER")).asString(), order);
    EXPECT_EQ(dataSet(orders, "qryMasterEntry_")->fieldByName(QStringLiteral("CUSTOMER")).asString(),
              QStringLiteral("Harbour Marine"));
    // Applied once: the list is empty for the next run.
    EXPECT_TRUE(core::run().ScriptScreenParameters.isEmpty());
}

TEST_F(ContextTest, OrderScriptRunMarksTheJobShownAndReadsItAgain)
{
    // The first argument becomes the stored mark, 1 for True and 0 for False. The second script
    // leaves out the third argument, so that one is optional.
    storeScript(QStringLiteral("Mark run"), QStringLiteral("Related"),
                QStringLiteral("begin\n  if OrderScriptRun(True, True, True) then API_STRING_OUT := 'marked';\nend."),
                QStringLiteral("Job Orders"));
    storeScript(QStringLiteral("Unmark"), QStringLiteral("Related"),
                QStringLiteral("begin\n  OrderScriptRun(False, True);\nend."), QStringLiteral("Job Orders"));
    scripting::LoadRelatedScreenScripts();
    QWidget *jobs = openByAction("acJobOrders", "Job Orders");
    ASSERT_NE(jobs, nullptr);
    showOrder(jobs, QStringLiteral("J1001"));
    runRelated(jobs, QStringLiteral("Mark run"));
    EXPECT_EQ(scripting::scripter().ApiStringOut, QStringLiteral("marked"))
        << messageTexts().join(QLatin1Char('|')).toStdString();
    // J1002 is read along to show that only the job on the screen is marked. Its mark may be NULL,
    // which coalesce turns into 0.
    EXPECT_EQ(rows(QStringLiteral("select ORDERNUMBER || '=' || coalesce(ORDERSCRIPTRUN, 0) from JOBHEADER "
                                  "where ORDERNUMBER in ('J1001', 'J1002') order by 1")),
              QStringLiteral("J1001=1;J1002=0"));
    // Read again, the screen is still on the job.
    EXPECT_EQ(dataSet(jobs, "qryMasterEntry_")->fieldByName(QStringLiteral("ORDERNUMBER")).asString(),
              QStringLiteral("J1001"));

    runRelated(jobs, QStringLiteral("Unmark"));
    // There is no coalesce here, so the statement does not turn a NULL into 0: unmarking has to
    // store the 0.
    EXPECT_EQ(rows(QStringLiteral("select ORDERSCRIPTRUN from JOBHEADER where ORDERNUMBER = 'J1001'")),
              QStringLiteral("0"));
    EXPECT_EQ(dataSet(jobs, "qryMasterEntry_")->fieldByName(QStringLiteral("ORDERNUMBER")).asString(),
              QStringLiteral("J1001"));
}

TEST_F(ContextTest, TheCallingOrderScreenShowsWhatTheScriptChanged)
{
    const QString order = harbourMarineOrder();
    // One arg call fills both %1 markers, since QString::arg replaces every occurrence of the
    // lowest number. The doubled quotes are how a quote is written inside a script string. Header
    // and lines are refreshed by separate calls, the plain one for the order and the one with Line
    // for its lines.
    storeScript(QStringLiteral("Rename"), QStringLiteral("Related"),
                QStringLiteral("begin\n"
                               "  ExecuteSQL('update SALESHEADER set ORDERDESCRIPTION = ''Slipway rewired'' "
                               "where ORDERNUMBER = ''%1''', True);\n"
                               "  ExecuteSQL('update SALESLINES set ORDERQTY = 30 where ORDERNUMBER = ''%1'' "
                               "and LINECODE = ''CABLE-2.5''', True);\n"
                               "  RelatedScreenRefreshData;\n"
                               "  RelatedScreenRefreshData('Line');\n"
                               "end.")
                    .arg(order),
                QStringLiteral("Sales Orders"));
    // The assignment after the call shows whether the script got past it.
    storeScript(QStringLiteral("Inquiry only"), QStringLiteral("Related"),
                QStringLiteral("begin\n  InquiryRefreshData;\n  API_STRING_OUT := 'went on';\nend."),
                QStringLiteral("Sales Orders"));
    scripting::LoadRelatedScreenScripts();
    QWidget *orders = openByAction("acSalesOrders", "Sales Orders");
    ASSERT_NE(orders, nullptr);
    showOrder(orders, order);
    db::SqlDataSet *lines = toLines(orders);
    ASSERT_NE(lines, nullptr);
    ASSERT_TRUE(lines->locate(QStringLiteral("LINECODE"), QStringLiteral("CABLE-2.5")));

    runRelated(orders, QStringLiteral("Rename"));
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    db::SqlDataSet *entry = dataSet(orders, "qryMasterEntry_");
    EXPECT_EQ(entry->fieldByName(QStringLiteral("ORDERDESCRIPTION")).asString(), QStringLiteral("Slipway rewired"));
    EXPECT_EQ(dataSet(orders, "qryMaster_")->fieldByName(QStringLiteral("ORDERNUMBER")).asString(), order);
    // The pointer was taken before the run, so this also shows that the same dataset was read
    // again and kept its place on the line. The quantity changes to 30 while the line code stays.
    EXPECT_EQ(lines->fieldByName(QStringLiteral("LINECODE")).asString(), QStringLiteral("CABLE-2.5"));
    EXPECT_EQ(lines->fieldByName(QStringLiteral("ORDERQTY")).asDouble(), 30.0);

    // Away from an inquiry the script stops there, saying why.
    runRelated(orders, QStringLiteral("Inquiry only"));
    EXPECT_TRUE(scripting::scripter().ApiStringOut.isEmpty());
    ASSERT_EQ(messageTexts().size(), 1);
    // Only the end of the message is compared, which leaves room for whatever is put in front of
    // the reason.
    EXPECT_TRUE(messageTexts().first().endsWith(QLatin1String("InquiryRefreshData can only refresh an inquiry screen")))
        << messageTexts().first().toStdString();
}

// An inquiry's record (MasterClone) is saved and read again in place.
TEST_F(ContextTest, InquiryRefreshDataReadsTheInquirysRecordAgainInPlace)
{
    QWidget inquiry;
    inquiry.setObjectName(QStringLiteral("frmInquiry"));
    inquiry.setWindowTitle(QStringLiteral("Customers inquiry"));
    // The dataset is a child of the inquiry widget, which deletes it, so it must not be deleted
    // here. Update table and key field are both set so that an edit can be written back to a
    // single customer row.
    auto *clone = new db::SqlDataSet(core::dmModule()->IBDatabase, &inquiry);
    clone->setObjectName(QStringLiteral("MasterClone"));
    clone->setTransaction(core::dmModule()->ReadTransaction);
    clone->setUpdateTransaction(core::dmModule()->WriteTransaction);
    clone->setSelectSql(QStringLiteral("select SYSUNIQUEID, CUSTOMER, CUSTOMERCITY from CUSTOMERMASTER order by CUSTOMER"));
    clone->setUpdateTable(QStringLiteral("CUSTOMERMASTER"));
    clone->setKeyFields({QStringLiteral("SYSUNIQUEID")});
    clone->open();
    ASSERT_TRUE(clone->locate(QStringLiteral("CUSTOMER"), QStringLiteral("Harbour Marine")));
    ASSERT_TRUE(activate(&inquiry));
    // The edit is left unposted on purpose. The script starts while the typed city exists only in
    // the dataset, and the refresh has to save it before reading again.
    clone->edit();
    clone->fieldByName(QStringLiteral("CUSTOMERCITY")).setValue(QStringLiteral("Port Typed"));
    EXPECT_EQ(out(QStringLiteral("ExecuteSQL('update CUSTOMERMASTER set CUSTOMERPHONE = ''555'' "
                                 "where CUSTOMER = ''Harbour Marine''', True);\n"
                                 "if InquiryRefreshData then\n"
                                 "  API_STRING_OUT := GetSourceFieldValue('CUSTOMERCITY');")),
              QStringLiteral("Port Typed"));
    EXPECT_EQ(clone->state(), db::DataSetState::Browse);
    EXPECT_EQ(clone->fieldByName(QStringLiteral("CUSTOMER")).asString(), QStringLiteral("Harbour Marine"));
    // The script wrote the phone with a statement of its own and the refresh posted the city. Both
    // must be in the row: neither write may undo the other, and the reading again must not throw
    // away what was typed.
    EXPECT_EQ(rows(QStringLiteral("select CUSTOMERCITY || '|' || CUSTOMERPHONE from CUSTOMERMASTER "
                                  "where CUSTOMER = 'Harbour Marine'")),
              QStringLiteral("Port Typed|555"));
}

// A data-trigger script of the Sales Orders lines reads the statement
// about to run: the quantity it writes, or the one stored when it writes
// another field.
TEST_F(ContextTest, QueryValueReadsThePendingUpdateOfTheScreensLines)
{
    const QString order = harbourMarineOrder();
    // The field name with a semicolon matches no column and reads empty, which leaves the two bars
    // side by side in the expected lines.
    storeScript(QStringLiteral("Line check"), QStringLiteral("Screen Data"),
                QStringLiteral("begin\n"
                               "  SaveValueToStore('Qty=' + QueryValue('ORDERQTY') + '|' + QueryValue('LINECODE') + '|' +\n"
                               "    QueryValue('NOSUCH; drop') + '|' + QueryValue('LINEDESCRIPTION'));\n"
                               "end."));
    exec(QStringLiteral("insert into SYSTEMDATASCRIPTS (SCREENNAME, TABLENAME, SQLTYPE, SCRIPTNAME) "
                        "values ('Sales Orders', 'SALESLINES', 'Update', 'Line check')"));
    QWidget *orders = openByAction("acSalesOrders", "Sales Orders");
    ASSERT_NE(orders, nullptr);
    // Each entry reads screen;table;kind=script. This list in memory is enough for the script to
    // be found, as the item test below fills only the list and adds no row to SYSTEMDATASCRIPTS.
    // It has to be set before the first post.
    core::dmModule()->ScreenDataScripts = {QStringLiteral("Sales Orders;SALESLINES;Update=Line check")};
    showOrder(orders, order);
    db::SqlDataSet *lines = toLines(orders);
    ASSERT_NE(lines, nullptr);
    ASSERT_TRUE(lines->locate(QStringLiteral("LINECODE"), QStringLiteral("CABLE-2.5")));
    // Kept before any edit, because the first post must report the old description and the second
    // one replaces it.
    const QString description = lines->fieldByName(QStringLiteral("LINEDESCRIPTION")).asString();

    lines->edit();
    lines->fieldByName(QStringLiteral("ORDERQTY")).setValue(7);
    lines->post();
    settle();
    lines->edit();
    lines->fieldByName(QStringLiteral("LINEDESCRIPTION")).setValue(QStringLiteral("Twin cable"));
    lines->post();
    settle();
    // The quantity is a four-place number stored as 7.0000; the script
    // reads the 7 it set. The second statement writes only the
    // description, so its quantity is the one stored by the first.
    const QStringList expected{QStringLiteral("Qty=7|CABLE-2.5||") + description,
                               QStringLiteral("Qty=7|CABLE-2.5||Twin cable")};
    // One line is expected for each post. A third would mean that the script also ran for
    // something other than these two updates.
    ASSERT_EQ(core::run().ValueStore.size(), 2) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(core::run().ValueStore, expected);
    EXPECT_EQ(rows(QStringLiteral("select ORDERQTY from SALESLINES where ORDERNUMBER = :N and LINECODE = 'CABLE-2.5'"),
                   {{QStringLiteral("N"), order}}),
              QStringLiteral("7.0000"));
}

// Inserts and deletes of a screen's dataset: what is written, and what the
// deleted row held.
TEST_F(ContextTest, QueryValueReadsPendingInsertsAndDeletes)
{
    storeScript(QStringLiteral("Item check"), QStringLiteral("Screen Data"),
                QStringLiteral("begin\n"
                               "  SaveValueToStore(QueryValue('ITEMCODE') + '|' + QueryValue('ITEMDESCRIPTION') + '|' +\n"
                               "    QueryValue('SYSUNIQUEID') + '|' + QueryValue('itemstatus'));\n"
                               "end."));
    // The same script serves both kinds of statement. Items agrees with the window title set below
    // and ITEMMASTER with the update table of the dataset.
    core::dmModule()->ScreenDataScripts = {QStringLiteral("Items;ITEMMASTER;Insert=Item check"),
                                           QStringLiteral("Items;ITEMMASTER;Delete=Item check")};
    QWidget screen;
    screen.setObjectName(QStringLiteral("frmItemMaster"));
    screen.setWindowTitle(QStringLiteral("Items"));
    ASSERT_TRUE(activate(&screen));
    db::SqlDataSet items(core::dmModule()->IBDatabase);
    items.setObjectName(QStringLiteral("qryMaster_"));
    items.setTransaction(core::dmModule()->ReadTransaction);
    items.setUpdateTransaction(core::dmModule()->WriteTransaction);
    items.setSelectSql(QStringLiteral("select SYSUNIQUEID, ITEMCODE, ITEMDESCRIPTION from ITEMMASTER"));
    items.setUpdateTable(QStringLiteral("ITEMMASTER"));
    items.setKeyFields({QStringLiteral("SYSUNIQUEID")});
    // The key is generated, not typed. The script must already see it during the insert, so it has
    // to be filled in before the statement runs.
    items.setKeyGenerator(QStringLiteral("SYSUNIQUEID"));
    items.open();
    items.append();
    items.fieldByName(QStringLiteral("ITEMCODE")).setValue(QStringLiteral("W9"));
    items.fieldByName(QStringLiteral("ITEMDESCRIPTION")).setValue(QStringLiteral("Widget nine"));
    items.post();
    ASSERT_EQ(core::run().ValueStore.size(), 1) << messageTexts().join(QLatin1Char('|')).toStdString();
    // Read after the post, when the generated value is in the record, and used to build both
    // expected lines.
    const QString key = items.fieldByName(QStringLiteral("SYSUNIQUEID")).asString();
    ASSERT_FALSE(key.isEmpty());
    // The status is not written, and no row is stored yet to read it from.
    EXPECT_EQ(core::run().ValueStore.at(0), QStringLiteral("W9|Widget nine|%1|").arg(key));

    // A delete names only the row's key: the rest is the stored row's.
    items.deleteRecord();
    ASSERT_EQ(core::run().ValueStore.size(), 2);
    // The test never writes a status, so Active was supplied by the database when the row was
    // inserted. Reading it here also shows that the script runs before the delete, while the row
    // can still be queried.
    EXPECT_EQ(core::run().ValueStore.at(1), QStringLiteral("W9|Widget nine|%1|Active").arg(key));
    EXPECT_EQ(rows(QStringLiteral("select count(*) from ITEMMASTER where ITEMCODE = 'W9'")), QStringLiteral("0"));

    // Outside a data trigger there is no pending statement.
    EXPECT_EQ(out(QStringLiteral("API_STRING_OUT := '[' + QueryValue('ITEMCODE') + ']';")), QStringLiteral("[]"));
}

TEST_F(ContextTest, TheCompanyAndTheInstallationsCompanies)
{
    EXPECT_EQ(out(QStringLiteral("API_STRING_OUT := GetCompanyName;")), QStringLiteral("Demo Trading Ltd"));
    // With no list file written yet the answer is empty. Not even the line for the default company
    // is given.
    EXPECT_EQ(out(QStringLiteral("API_STRING_OUT := '[' + GetTarvaneCompanies + ']';")), QStringLiteral("[]"));

    // Builds the list of companies in memory and saves it as multico.dat in the program directory.
    // The fields are declared before the table is opened.
    db::MemTable list;
    list.addField(QStringLiteral("CompanyName"), db::FieldType::VarChar, 50);
    list.addField(QStringLiteral("CompanyColour"), db::FieldType::Integer);
    list.addField(QStringLiteral("ComputerName"), db::FieldType::VarChar, 50);
    list.addField(QStringLiteral("DatabasePath"), db::FieldType::VarChar, 255);
    list.open();
    list.append();
    list.fieldByName(QStringLiteral("CompanyName")).setValue(QStringLiteral("Branch"));
    list.fieldByName(QStringLiteral("CompanyColour")).setValue(255);
    list.fieldByName(QStringLiteral("ComputerName")).setValue(QStringLiteral("dbhost"));
    list.fieldByName(QStringLiteral("DatabasePath")).setValue(QStringLiteral("/srv/branch.fdb"));
    list.post();
    list.saveToFile(QDir(programDir).filePath(QStringLiteral("multico.dat")));
    // The answer orders its parts differently from the table: name, computer, colour, path, and a
    // line break after each company. The colour 255 therefore comes third here, though it is the
    // second field of the list.
    const QString branch = QStringLiteral("Branch,dbhost,255,/srv/branch.fdb\r\n");
    // The embedded default has no server; one on a server is split after
    // the server's name.
    EXPECT_EQ(out(QStringLiteral("API_STRING_OUT := GetTarvaneCompanies;")),
              QStringLiteral("Default,,-1,") + company + QStringLiteral("\r\n") + branch);
    // The text is split at the colon after the server: dbhost/3051 goes into the server part, port
    // included, and /srv/main.fdb into the path. The default company's colour stays -1, and the
    // line of the branch is the same as before.
    core::run().OverrideDatabaseFile = QStringLiteral("dbhost/3051:/srv/main.fdb");
    EXPECT_EQ(out(QStringLiteral("API_STRING_OUT := GetTarvaneCompanies;")),
              QStringLiteral("Default,dbhost/3051,-1,/srv/main.fdb\r\n") + branch);
}

} // namespace

#include "contextfunctions_test.moc"

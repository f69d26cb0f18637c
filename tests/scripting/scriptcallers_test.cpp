// The places that run scripts, through their real commands and screens,
// with the real script host: system actions, order-script buttons and data
// triggers.
#include "scripttest.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/ui/actions.h"
#include "scripting/scriptingservices.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

// Stores scripts in CUSTOMSCRIPTS and sets them off the way a user would: by a main action, a
// button on the sales order screen, an entry in a screen's menu or the posting of a dataset. The
// helper script() writes the row, and some tests add a second row that ties the script to a
// screen. The outcome is read from the database, from the messages shown and from whether a screen
// opened. Sales order screens outlive the action that opened them, so TearDown deletes them before
// the base class takes its own things down.
class ScriptCallersTest : public scripttest::CompanyTest {
protected:
    void TearDown() override
    {
        // Gathered first and deleted afterwards, so the list of top-level widgets is not walked
        // while it changes. QPointer turns null if deleting one screen takes another with it, and
        // deleting null does nothing.
        QList<QPointer<QWidget>> screens;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmSalesOrders"))
                screens << w;
        for (const QPointer<QWidget> &w : screens)
            delete w.data();
        CoreTest::TearDown();
    }

    // The optional pair names one more column and its value, such as SYSTEMACTION with
    // 'Sales;Sales Orders'. Only the script text has its quotes doubled, so name, style and extra
    // value must not contain a quote.
    void script(const QString &name, const QString &style, const QString &text, const QString &extraColumn = QString(),
                const QString &extraValue = QString())
    {
        // The five values go in through one arg() call, which replaces all places at once; a %1
        // inside a script text is therefore left as it stands.
        QString sql = QStringLiteral("insert into CUSTOMSCRIPTS (SCRIPTDESCRIPTION, CUSTOMSCRIPT, SCRIPTSTYLE, USERNAME%1) "
                                     "values ('%2', '%3', '%4', 'ALL_USERS'%5)")
                          .arg(extraColumn.isEmpty() ? QString() : QStringLiteral(", ") + extraColumn, name,
                               QString(text).replace(QLatin1Char('\''), QStringLiteral("''")), style,
                               extraColumn.isEmpty() ? QString() : QStringLiteral(", '") + extraValue + QLatin1Char('\''));
        execOn(company, {sql});
    }
    // A hidden screen does not count. Null means that no sales order screen is showing, which is
    // what the test of the failing script expects.
    QWidget *salesOrders() const
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmSalesOrders") && w->isVisible())
                return w;
        return nullptr;
    }
    // The tag is what tells the script buttons from the screen's other actions; the search goes
    // through all levels of children.
    static QList<QAction *> orderScriptButtons(QWidget *screen)
    {
        QList<QAction *> found;
        for (QAction *a : screen->findChildren<QAction *>())
            if (a->property("tag").toInt() == 6000)
                found << a;
        return found;
    }
};

TEST_F(ScriptCallersTest, ASystemActionScriptThatFailsStopsItsAction)
{
    script(QStringLiteral("Guard"), QStringLiteral("System Action"),
           QStringLiteral("begin\n  raise Exception.Create('not now');\nend."), QStringLiteral("SYSTEMACTION"),
           QStringLiteral("Sales;Sales Orders"));
    dm->MainActions->find(QStringLiteral("acSalesOrders"))->execute();
    EXPECT_EQ(salesOrders(), nullptr);
    EXPECT_TRUE(messageTexts().contains(QStringLiteral("Script (Guard) Failed at:2:3\rnot now")));

    // The same action with a script that succeeds must open the screen, which shows that the
    // failure alone held it back.
    execOn(company, {QStringLiteral("update CUSTOMSCRIPTS set CUSTOMSCRIPT = 'begin end.' where SCRIPTDESCRIPTION = 'Guard'")});
    dm->MainActions->find(QStringLiteral("acSalesOrders"))->execute();
    EXPECT_NE(salesOrders(), nullptr);
}

TEST_F(ScriptCallersTest, OrderScriptsGiveOneBatchButtonEachThatRunsItsScript)
{
    script(QStringLiteral("Mark A"), QStringLiteral("Order"),
           QStringLiteral("begin\n  ExecuteSQL('insert into ANALYSISGROUPS (ANALYSISGROUP) values (''RAN A'')');\nend."));
    script(QStringLiteral("Mark B"), QStringLiteral("Order"), QStringLiteral("begin end."));
    // Stored as B before A, while the buttons are expected as A before B: their order does not
    // follow the order of these inserts.
    execOn(company, {QStringLiteral("insert into ORDERSCRIPTS (SCREENNAME, SCRIPTNAME) values ('Sales Orders', 'Mark B')"),
                     QStringLiteral("insert into ORDERSCRIPTS (SCREENNAME, SCRIPTNAME) values ('Sales Orders', 'Mark A')")});
    dm->MainActions->find(QStringLiteral("acSalesOrders"))->execute();
    QWidget *screen = salesOrders();
    ASSERT_NE(screen, nullptr);
    QList<QAction *> buttons = orderScriptButtons(screen);
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_EQ(buttons.at(0)->text(), QStringLiteral("Mark A"));
    EXPECT_EQ(buttons.at(1)->text(), QStringLiteral("Mark B"));

    // Opened again, the screen keeps its two.
    dm->MainActions->find(QStringLiteral("acSalesOrders"))->execute();
    // Counted again because a second opening could add the buttons once more and give four.
    EXPECT_EQ(orderScriptButtons(salesOrders()).size(), 2);

    buttons.at(0)->trigger();
    // The row can come only from Mark A's ExecuteSQL, so it proves that the button runs its own
    // script and not just that it exists.
    EXPECT_EQ(count(QStringLiteral("select count(*) from ANALYSISGROUPS where ANALYSISGROUP = 'RAN A'")), 1)
        << messageTexts().join(QLatin1Char('|')).toStdString();
}

TEST_F(ScriptCallersTest, ARelatedScriptRunsFromTheItemsScreensRelatedMenu)
{
    script(QStringLiteral("Add REL"), QStringLiteral("Related"),
           QStringLiteral("begin\n  ExecuteSQL('insert into ANALYSISGROUPS (ANALYSISGROUP) values (''REL'')');\nend."),
           QStringLiteral("RELATEDSCREEN"), QStringLiteral("Items"));
    // Called once the row is stored and before the Items screen opens, so that the new script is
    // known when the menu is looked at.
    scripting::LoadRelatedScreenScripts();
    dm->MainActions->find(QStringLiteral("acItems"))->execute();
    QWidget *items = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->windowTitle() == QLatin1String("Items") && w->isVisible())
            items = w;
    ASSERT_NE(items, nullptr);
    auto *links = items->findChild<QMenu *>(QStringLiteral("pmnuLinks"));
    ASSERT_NE(links, nullptr);
    QAction *entry = nullptr;
    for (QAction *a : links->actions())
        if (a->text() == QLatin1String("Add REL"))
            entry = a;
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    EXPECT_EQ(count(QStringLiteral("select count(*) from ANALYSISGROUPS where ANALYSISGROUP = 'REL'")), 1)
        << messageTexts().join(QLatin1Char('|')).toStdString();
    // TearDown deletes only sales order screens, so this test removes the Items screen itself.
    delete items;
}

TEST_F(ScriptCallersTest, AScreenDataScriptStopsASaveSilentlyOrLetsItThroughWithARefresh)
{
    // The item screen in front, its master dataset on the module's
    // transactions, as the screen keeps it.
    execOn(company, {QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION) values ('W1', 'Widget')")});
    QWidget screen;
    screen.setObjectName(QStringLiteral("frmItemMaster"));
    screen.setWindowTitle(QStringLiteral("Items"));
    screen.show();
    // The trigger is registered for the screen titled Items, so this window has to be the active
    // one; the assertion stops the test early where the platform does not activate it.
    QApplication::setActiveWindow(&screen);
    ASSERT_EQ(QApplication::activeWindow(), &screen);
    db::SqlDataSet items(dm->IBDatabase);
    items.setObjectName(QStringLiteral("qryMaster_"));
    items.setTransaction(dm->ReadTransaction);
    items.setUpdateTransaction(dm->WriteTransaction);
    items.setSelectSql(QStringLiteral("select SYSUNIQUEID, ITEMCODE, ITEMDESCRIPTION from ITEMMASTER"));
    items.setUpdateTable(QStringLiteral("ITEMMASTER"));
    items.setKeyFields({QStringLiteral("SYSUNIQUEID")});
    items.open();
    ASSERT_TRUE(items.locate(QStringLiteral("ITEMCODE"), QStringLiteral("W1")));

    script(QStringLiteral("Item Check"), QStringLiteral("Screen Data"), QStringLiteral("begin\n  Abort;\nend."));
    execOn(company, {QStringLiteral("insert into SYSTEMDATASCRIPTS (SCREENNAME, TABLENAME, SQLTYPE, SCRIPTNAME) "
                                    "values ('Items', 'ITEMMASTER', 'Update', 'Item Check')")});
    // The list entry has the form screen;table;statement=script, matching the SYSTEMDATASCRIPTS
    // row just stored. It is set by hand because that row was added after the company was opened.
    dm->ScreenDataScripts = {QStringLiteral("Items;ITEMMASTER;Update=Item Check")};
    ui::clearShownMessages();
    items.edit();
    items.fieldByName(QStringLiteral("ITEMDESCRIPTION")).setValue(QStringLiteral("Changed"));
    // The script's Abort comes out of post() as db::Abort. The dataset stays in Edit with the
    // typed value, no message appears and the stored row still says Widget.
    EXPECT_THROW(items.post(), db::Abort);
    EXPECT_EQ(items.state(), db::DataSetState::Edit);
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(valueFrom(company, QStringLiteral("select ITEMDESCRIPTION from ITEMMASTER where ITEMCODE = 'W1'")).toString(),
              QStringLiteral("Widget"));

    // Only the script's text changes; the list entry holds just its name, so the next post must
    // pick up the new text.
    execOn(company, {QStringLiteral("update CUSTOMSCRIPTS set CUSTOMSCRIPT = 'begin REFRESHACTIVESCREENHEADER := "
                                    "True; end.' where SCRIPTDESCRIPTION = 'Item Check'")});
    // No new edit() is needed, because the refused post left the dataset in Edit with 'Changed'
    // still in the field.
    items.post();
    dm->WriteTransaction->commit();
    EXPECT_EQ(items.state(), db::DataSetState::Browse);
    // The script's REFRESHACTIVESCREENHEADER shows up as a running RefreshHeader timer; the
    // refresh itself is not waited for.
    EXPECT_TRUE(dm->RefreshHeader->isActive());
    EXPECT_EQ(valueFrom(company, QStringLiteral("select ITEMDESCRIPTION from ITEMMASTER where ITEMCODE = 'W1'")).toString(),
              QStringLiteral("Changed"));
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
}

} // namespace

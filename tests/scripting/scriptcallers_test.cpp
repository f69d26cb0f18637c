// The places that run scripts, through their real commands and screens,
// with the real script host: system actions, order-script buttons and data
// triggers.
#include "core/coretest.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "platform/ui/actions.h"

#include <QAction>
#include <QApplication>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

class ScriptCallersTest : public coretest::CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        company = singleUserCompany();
        dm = createFor(company);
        ASSERT_TRUE(dm->IBDatabase->isConnected());
        core::run().CurrentUserName = QStringLiteral("ADMIN");
        core::run().IsAdministrator = true;
    }
    void TearDown() override
    {
        QList<QPointer<QWidget>> screens;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmSalesOrders"))
                screens << w;
        for (const QPointer<QWidget> &w : screens)
            delete w.data();
        CoreTest::TearDown();
    }

    void script(const QString &name, const QString &style, const QString &text, const QString &extraColumn = QString(),
                const QString &extraValue = QString())
    {
        QString sql = QStringLiteral("insert into CUSTOMSCRIPTS (SCRIPTDESCRIPTION, CUSTOMSCRIPT, SCRIPTSTYLE, USERNAME%1) "
                                     "values ('%2', '%3', '%4', 'ALL_USERS'%5)")
                          .arg(extraColumn.isEmpty() ? QString() : QStringLiteral(", ") + extraColumn, name,
                               QString(text).replace(QLatin1Char('\''), QStringLiteral("''")), style,
                               extraColumn.isEmpty() ? QString() : QStringLiteral(", '") + extraValue + QLatin1Char('\''));
        execOn(company, {sql});
    }
    int count(const QString &sql) const { return valueFrom(company, sql).toInt(); }
    QWidget *salesOrders() const
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmSalesOrders") && w->isVisible())
                return w;
        return nullptr;
    }
    static QList<QAction *> orderScriptButtons(QWidget *screen)
    {
        QList<QAction *> found;
        for (QAction *a : screen->findChildren<QAction *>())
            if (a->property("tag").toInt() == 6000)
                found << a;
        return found;
    }

    QString company;
    core::TdmModule *dm = nullptr;
};

TEST_F(ScriptCallersTest, ASystemActionScriptThatFailsStopsItsAction)
{
    script(QStringLiteral("Guard"), QStringLiteral("System Action"),
           QStringLiteral("begin\n  raise Exception.Create('not now');\nend."), QStringLiteral("SYSTEMACTION"),
           QStringLiteral("Sales;Sales Orders"));
    dm->MainActions->find(QStringLiteral("acSalesOrders"))->execute();
    EXPECT_EQ(salesOrders(), nullptr);
    EXPECT_TRUE(messageTexts().contains(QStringLiteral("Script (Guard) Failed at:2:3\rnot now")));

    execOn(company, {QStringLiteral("update CUSTOMSCRIPTS set CUSTOMSCRIPT = 'begin end.' where SCRIPTDESCRIPTION = 'Guard'")});
    dm->MainActions->find(QStringLiteral("acSalesOrders"))->execute();
    EXPECT_NE(salesOrders(), nullptr);
}

TEST_F(ScriptCallersTest, OrderScriptsGiveOneBatchButtonEachThatRunsItsScript)
{
    script(QStringLiteral("Mark A"), QStringLiteral("Order"),
           QStringLiteral("begin\n  ExecuteSQL('insert into ANALYSISGROUPS (ANALYSISGROUP) values (''RAN A'')');\nend."));
    script(QStringLiteral("Mark B"), QStringLiteral("Order"), QStringLiteral("begin end."));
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
    EXPECT_EQ(orderScriptButtons(salesOrders()).size(), 2);

    buttons.at(0)->trigger();
    EXPECT_EQ(count(QStringLiteral("select count(*) from ANALYSISGROUPS where ANALYSISGROUP = 'RAN A'")), 1)
        << messageTexts().join(QLatin1Char('|')).toStdString();
}

} // namespace

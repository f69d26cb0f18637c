// "System Action" scripts, with the program's own providers: the script of
// the user (or of all users) for a command runs before it, and its false
// answer replaces the command; the command's use is logged all the same.
#include "core/coresettings.h"
#include "core/actiondispatch.h"
#include "scripttest.h"
#include "core/screenregistry.h"
#include "platform/ui/actions.h"
#include "scripting/scriptingservices.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

class SystemActionTest : public scripttest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        core::coreSettings().ActivateScreenLogging = true;
    }

    void TearDown() override
    {
        closeSalesOrders();
        CoreTest::TearDown();
    }

    // The command's screen, a stand-in or the screen itself.
    static QList<QWidget *> salesOrderScreens()
    {
        QList<QWidget *> open;
        for (core::TfrmPlaceholder *p : core::OpenPlaceholders())
            open << p;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmSalesOrders") && w->isVisible())
                open << w;
        return open;
    }
    static void closeSalesOrders()
    {
        for (QWidget *w : salesOrderScreens())
            delete w;
    }

    void script(const char *name, const char *user, const char *actionKey, const char *text = "begin end.")
    {
        execOn(company, {QStringLiteral("insert into CUSTOMSCRIPTS (SCRIPTDESCRIPTION, CUSTOMSCRIPT, SCRIPTSTYLE, "
                                        "USERNAME, SYSTEMACTION) values ('%1', '%4', 'System Action', "
                                        "'%2', '%3')")
                             .arg(QLatin1String(name), QLatin1String(user), QLatin1String(actionKey),
                                  QLatin1String(text))});
    }

    bool salesOrdersOpen() const { return !salesOrderScreens().isEmpty(); }
    int logged() const
    {
        return valueFrom(company, QStringLiteral("select count(*) from SCREENLOGGING where SCREENNAME='Sales Orders'"))
            .toInt();
    }
};

TEST_F(SystemActionTest, AScriptOfAllUsersThatAnswersFalseReplacesTheCommand)
{
    // Another user's script and another command's are not asked.
    script("Guard", "JSMITH", "Sales;Sales Orders");
    script("Deliveries", "ALL_USERS", "Sales;Sales Deliveries");
    EXPECT_TRUE(scripting::RunSystemActionScript(QStringLiteral("Sales;Sales Orders")));
    dm->MainActions->find(QStringLiteral("acSalesOrders"))->execute();
    EXPECT_TRUE(salesOrdersOpen());
    EXPECT_EQ(logged(), 1);
    closeSalesOrders();

    // A script that ends by Abort answers false: the command does not run,
    // and its use is still logged.
    script("Orders", "ALL_USERS", "Sales;Sales Orders", "begin Abort; end.");
    EXPECT_FALSE(scripting::RunSystemActionScript(QStringLiteral("Sales;Sales Orders")));
    dm->MainActions->find(QStringLiteral("acSalesOrders"))->execute();
    EXPECT_FALSE(salesOrdersOpen());
    EXPECT_EQ(logged(), 2);
}

} // namespace

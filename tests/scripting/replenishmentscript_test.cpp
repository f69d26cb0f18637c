// A script starts a replenishment run: no question, no window, a new run
// generated, and true for the script to go on with.
#include "scripttest.h"

#include "core/screenregistry.h"
#include "scripting/host/dmscripter.h"
#include "support/testdb.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

// Seeds a company database with replenishment rules, one item under its reorder level and the
// remains of an earlier run, then lets a script call RunInventoryReplenishment and reads the
// result back from the tables. SetUp commits the rows before the test body runs, so the script
// works on stored data. The test judges the run by the script's answer, by the absence of messages
// and visible windows, and by the rows left behind.
class ReplenishmentScriptTest : public scripttest::CompanyTest {
protected:
    void SetUp() override
    {
        // The program's providers registered the run's routine.
        CompanyTest::SetUp();
        db::Database &database = testsupport::sharedAttachment(company);
        // Run 9001 and requirement 9401 are leftovers that the new run has to replace; the weekly
        // rule and the job-demand flag have to turn up again in its header.
        for (const char *sql : {
                 "update INVREPLENISHMENTRULES set DAILYORWEEKLY = 'Weekly', EXCLUDEJOBDEMAND = 1",
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, REORDERLEVEL, REORDERQTY) "
                 "values ('NUT-M8', 'Nut M8', 'EA', 'Active', 1500, 1000)",
                 "insert into INVREPLENISHMENT (SYSUNIQUEID, REPLENISHSTATUS, SYSDATECREATED) "
                 "values (9001, 'InProgress', '2026-01-05 08:00')",
                 "insert into ORDERREQUIREMENTS (SYSUNIQUEID, DEMANDFROM, DEMANDCODETYPE, DEMANDCODE, DEMANDQTY) "
                 "values (9401, 'Replenish', 'Item Code', 'OLD-ITEM', 40)",
             })
            db::runInOwnTransaction(database, [&](db::Transaction &t) {
                db::execSql(database, QString::fromLatin1(sql), {}, &t);
            });
        dm->ReadTransaction->commitRetaining();
    }
};

TEST_F(ReplenishmentScriptTest, TheScriptsRunIsGeneratedWithoutAQuestionAndAnswersTrue)
{
    ui::clearShownMessages();
    QString status, position;
    ASSERT_TRUE(scripting::RunGeneralScript(
        QStringLiteral("T"),
        QStringLiteral("begin\n"
                       "  if RunInventoryReplenishment('Fixed', 4, '', '', '', '', '', '') then\n"
                       "    API_VARIANT_OUT := 'ran' else API_VARIANT_OUT := 'not run';\n"
                       "end."),
        false, status, position))
        << status.toStdString();
    EXPECT_EQ(scripting::scripter().ApiVariantOut.toString(), QStringLiteral("ran"));
    // The streamed text is evaluated only when the check fails, so first() is not called on an
    // empty list.
    EXPECT_TRUE(ui::shownMessages().isEmpty()) << ui::shownMessages().first().text.toStdString();
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    // 'Fixed' and 4 come from the script's call, Weekly and 1 from the rules row. The iif gives
    // 'old' for 9001, so 'new' shows that the row read is another run.
    EXPECT_EQ(valueFrom(company, QStringLiteral("select REPLENISHHORIZON || ' ' || REPLENISHDAYS || ' ' || "
                                                "RESULTSBUCKET || ' ' || EXCLUDEJOBDEMAND || ' ' || REPLENISHSTATUS "
                                                "|| ' ' || iif(SYSUNIQUEID = 9001, 'old', 'new') from INVREPLENISHMENT"))
                  .toString(),
              QStringLiteral("Fixed 4 Weekly 1 InProgress new"));
    EXPECT_EQ(valueFrom(company, QStringLiteral("select count(*) from ORDERREQUIREMENTS")).toInt(), 0);
    EXPECT_EQ(valueFrom(company, QStringLiteral("select count(*) from INVREPLENISHMENTITEMS where "
                                                "ITEMCODE = 'NUT-M8'"))
                  .toInt(),
              1);
}

} // namespace

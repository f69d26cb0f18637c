// The planning-run runner: a long procedure on its own attachment behind
// the wait form, which shows how far it got and stops it on Escape with
// everything rolled back; a run's preparation in the same transaction; and
// the unattended run, which raises.
#include "documentstest.h"

#include "core/frmworking.h"
#include "core/progress.h"
#include "documents/planningrun.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>

namespace {

class PlanningRunTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        exec(QStringLiteral("create table PLANTEST (N integer)"));
        exec(QStringLiteral("insert into PLANTEST (N) values (1)"));
        // Writes its row, then works for up to a minute, telling how far
        // it got as the planning procedures do.
        exec(QStringLiteral(
            "create procedure TEST_LONGPLAN (RUNID bigint) as\n"
            "declare i integer = 0;\n"
            "declare started timestamp;\n"
            "begin\n"
            "  started = cast('NOW' as timestamp);\n"
            "  insert into PLANTEST (N) values (-1);\n"
            "  while (datediff(second from started to cast('NOW' as timestamp)) < 60) do begin\n"
            "    i = i + 1;\n"
            "    if (mod(i, 20000) = 0) then\n"
            "      in autonomous transaction do\n"
            "        update or insert into PLANNINGPROGRESS (PROCEDURENAME, RUNID, DONECOUNT, TOTALCOUNT)\n"
            "          values ('TEST_LONGPLAN', :RUNID, :i / 20000, 1000) matching (PROCEDURENAME);\n"
            "  end\n"
            "end"));
        exec(QStringLiteral("create exception TEST_PLANREFUSED 'refused'"));
        exec(QStringLiteral("create procedure TEST_QUICKPLAN (N integer) as\n"
                            "begin\n"
                            "  if (N < 0) then exception TEST_PLANREFUSED 'No negative plans';\n"
                            "  insert into PLANTEST (N) values (:N);\n"
                            "end"));
    }

    QString rows() const
    {
        return committed(QStringLiteral("select list(N, ',') from (select N from PLANTEST order by N)")).toString();
    }

    static documents::PlanningRun emptyingRun(const char *Procedure, const QVariantList &Params)
    {
        documents::PlanningRun run;
        run.Procedure = QLatin1String(Procedure);
        run.Params = Params;
        run.Prepare = [](db::Database &Database, db::Transaction &Transaction) {
            db::execSql(Database, QStringLiteral("delete from PLANTEST"), {}, &Transaction);
        };
        return run;
    }
};

TEST_F(PlanningRunTest, EscapeStopsALongRunAndNothingItWroteStays)
{
    documents::PlanningRun run = emptyingRun("TEST_LONGPLAN", {7});
    run.ProgressKey = 7;
    // Once the form tells how far the run got, the user presses Escape.
    QString captionSeen;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        core::TfrmWorking *form = core::WorkingForm();
        if (!form || !form->pnlCaption->text().contains(QLatin1String(" of 1000")))
            return;
        captionSeen = form->pnlCaption->text();
        watch.stop();
        QTest::keyClick(form, Qt::Key_Escape);
    });
    watch.start();
    QElapsedTimer clock;
    clock.start();
    QString error;
    EXPECT_FALSE(documents::RunPlanningProcedure(run, &error));
    EXPECT_LT(clock.elapsed(), 30000) << "the cancel stopped the procedure";
    EXPECT_TRUE(captionSeen.startsWith(QLatin1String("  Generating Data... "))) << captionSeen.toStdString();
    EXPECT_EQ(error, documents::kPlanningRunCancelled);
    EXPECT_EQ(core::WorkingForm(), nullptr);
    EXPECT_EQ(rows(), QStringLiteral("1")) << "the preparation's delete and the procedure's row are rolled back";
}

TEST_F(PlanningRunTest, ARunIsCommittedWholeOrRefusedWhole)
{
    QString error = QStringLiteral("stale");
    EXPECT_TRUE(documents::RunPlanningProcedure(emptyingRun("TEST_QUICKPLAN", {5}), &error));
    EXPECT_EQ(error, QString());
    EXPECT_EQ(rows(), QStringLiteral("5"));

    // The preparation refuses after it wrote: its own message, nothing kept.
    documents::PlanningRun refused = emptyingRun("TEST_QUICKPLAN", {6});
    refused.Prepare = [](db::Database &Database, db::Transaction &Transaction) {
        db::execSql(Database, QStringLiteral("delete from PLANTEST"), {}, &Transaction);
        throw documents::PlanningRunRefused(QStringLiteral("Someone else is planning"));
    };
    EXPECT_FALSE(documents::RunPlanningProcedure(refused, &error));
    EXPECT_EQ(error, QStringLiteral("Someone else is planning"));
    // The procedure fails after the preparation: its message, nothing kept.
    EXPECT_FALSE(documents::RunPlanningProcedure(emptyingRun("TEST_QUICKPLAN", {-1}), &error));
    EXPECT_EQ(error, QStringLiteral("No negative plans"));
    EXPECT_EQ(rows(), QStringLiteral("5"));

    // Unattended: on the caller's attachment, and a failure raises.
    documents::PlanningRun unattended = emptyingRun("TEST_QUICKPLAN", {7});
    unattended.Unattended = true;
    EXPECT_TRUE(documents::RunPlanningProcedure(unattended, &error));
    EXPECT_EQ(rows(), QStringLiteral("7"));
    unattended.Params = {-1};
    EXPECT_THROW(documents::RunPlanningProcedure(unattended, &error), std::exception);
    EXPECT_EQ(rows(), QStringLiteral("7"));
    EXPECT_EQ(core::WorkingForm(), nullptr) << "no form for an unattended run";
}

} // namespace

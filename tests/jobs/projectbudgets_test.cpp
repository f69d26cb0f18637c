// A project's budget lines as the database keeps them (their key and total,
// and their going with the project), and "Project Budget Comparisons": the
// keys offered for the project chosen, the comparison the company's setting
// runs, and a setting that is no single select refused before it runs.
#include "../documents/documentstest.h"

#include "core/screenregistry.h"
#include "jobs/frmprojectbudgetcomparisons.h"
#include "platform/db/dataset.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/messagebox.h"

#include <QComboBox>
#include <QDate>
#include <QPushButton>

namespace {

using jobs::TfrmProjectBudgetComparisons;

class ProjectBudgetsTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        // Budgets from 15 March 2025; the month numbers below count from March 2025.
        rows({QStringLiteral("insert into PROJECTMASTER (PROJECTNAME, PROJECTSTATUS, BUDGETSTARTDATE) "
                             "values ('MARINA', 'Open', '2025-03-15')"),
              QStringLiteral("insert into PROJECTMASTER (PROJECTNAME, PROJECTSTATUS, BUDGETSTARTDATE) "
                             "values ('DOCKS', 'Open', '2025-03-15')")});
        core::RegisterOpenRoutine(QStringLiteral("ShowAnalysis"), [this](const QVariantList &args) {
            Shown s;
            s.title = args.value(0).toString();
            s.kind = args.value(3).toInt();
            if (auto *ds = qobject_cast<db::DataSet *>(args.value(1).value<QObject *>()))
                for (ds->first(); !ds->eof(); ds->next()) {
                    QStringList values;
                    for (const char *c : {"BUDGETSTYLEVALUE", "PERIODNAME", "BUDGETVALUE", "ACTUALVALUE", "VARIANCE"})
                        values << ds->fieldByName(QLatin1String(c)).asString();
                    s.rows << values.join(QLatin1Char('|'));
                }
            shown << s;
            return QVariant();
        });
    }

    void TearDown() override
    {
        core::RegisterOpenRoutine(QStringLiteral("ShowAnalysis"), {});
        DocumentsTest::TearDown();
    }

    struct Shown {
        QString title;
        int kind = 0;
        QStringList rows;
    };
    QList<Shown> shown;
};

// The key is the style, the total the sum of the months, on every write.
TEST_F(ProjectBudgetsTest, ALinesKeyAndTotalAreKeptByTheDatabase)
{
    exec(QStringLiteral("insert into PROJECTBUDGETS (PROJECTNAME, BUDGETSTYLE, BUDGETSTYLEVALUE, BUDGETSTYLE2, "
                        "BUDGETVALUETYPE, PERIOD1VALUE, PERIOD36VALUE, BUDGETKEY, BUDGETTOTALVALUE) values ('MARINA', "
                        "'Item Code', 'CABLE', 'None', 'Income', 100, 50, 'typed', 7)"));
    const QString line = QStringLiteral("select BUDGETKEY || '|' || BUDGETTOTALVALUE from PROJECTBUDGETS");
    EXPECT_EQ(committed(line).toString(), QStringLiteral("Item Code|150.00"));
    exec(QStringLiteral("update PROJECTBUDGETS set BUDGETSTYLE = 'Labour Code', PERIOD36VALUE = null, "
                        "PERIOD2VALUE = 25.5"));
    EXPECT_EQ(committed(line).toString(), QStringLiteral("Labour Code|125.50"));
    // The words of the value type: the project's and those other budgets store.
    for (const char *type : {"Cost", "Hours", "Revenue"})
        exec(QStringLiteral("update PROJECTBUDGETS set BUDGETVALUETYPE = :T"), {{QStringLiteral("T"), QLatin1String(type)}});
    EXPECT_ANY_THROW(exec(QStringLiteral("update PROJECTBUDGETS set BUDGETSTYLE = 'Task'")));
}

// Deleted, a project takes its lines; renamed, they follow it. Another
// project's lines stay as they are.
TEST_F(ProjectBudgetsTest, ALinesGoWithTheirProject)
{
    rows({QStringLiteral("insert into PROJECTBUDGETS (PROJECTNAME, BUDGETSTYLE, PERIOD1VALUE) values ('MARINA', "
                         "'Project', 10)"),
          QStringLiteral("insert into PROJECTBUDGETS (PROJECTNAME, BUDGETSTYLE, PERIOD1VALUE) values ('DOCKS', "
                         "'Project', 20)")});
    const QString lines = QStringLiteral("select list(PROJECTNAME || ':' || BUDGETTOTALVALUE, ',') from (select * from "
                                         "PROJECTBUDGETS order by PROJECTNAME)");
    exec(QStringLiteral("update PROJECTMASTER set PROJECTNAME = 'MARINA WEST' where PROJECTNAME = 'MARINA'"));
    EXPECT_EQ(committed(lines).toString(), QStringLiteral("DOCKS:20.00,MARINA WEST:10.00"));
    exec(QStringLiteral("delete from PROJECTMASTER where PROJECTNAME = 'MARINA WEST'"));
    EXPECT_EQ(committed(lines).toString(), QStringLiteral("DOCKS:20.00"));
    // A new project of the old name starts without lines.
    exec(QStringLiteral("insert into PROJECTMASTER (PROJECTNAME) values ('MARINA WEST')"));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from PROJECTBUDGETS where PROJECTNAME = 'MARINA WEST'")).toInt(),
              0);
}

// The keys of the project chosen; the default comparison per style value
// and month. Worked by hand for MARINA from March 2025, key "Job Type":
//   SERVICE: budget 100.00 in Mar-2025 and 40.00 in Apr-2025; the job J1
//   (SERVICE, open) has actuals 2 x 15.00 = 30.00 in March 2025, and the
//   quote J2 (SERVICE) 5 x 10.00 in March, which does not count:
//   Mar-2025 100.00 / 30.00 / 70.00, Apr-2025 40.00 / 0.00 / 40.00, and
//   the line's other 34 months at 0.
TEST_F(ProjectBudgetsTest, TheDialogOffersTheProjectsKeysAndComparesTheirMonths)
{
    rows({QStringLiteral("insert into PROJECTBUDGETS (PROJECTNAME, BUDGETSTYLE, BUDGETSTYLEVALUE, PERIOD1VALUE, "
                         "PERIOD2VALUE) values ('MARINA', 'Job Type', 'SERVICE', 100, 40)"),
          QStringLiteral("insert into PROJECTBUDGETS (PROJECTNAME, BUDGETSTYLE, PERIOD3VALUE) values ('MARINA', "
                         "'Project', 60)"),
          QStringLiteral("insert into JOBHEADER (ORDERNUMBER, JOBTYPE, ORDERSTATUS, PROJECTNAME) values ('J1', "
                         "'SERVICE', 'Open', 'MARINA')"),
          QStringLiteral("insert into JOBHEADER (ORDERNUMBER, JOBTYPE, ORDERSTATUS, PROJECTNAME) values ('J2', "
                         "'SERVICE', 'Quote', 'MARINA')"),
          QStringLiteral("insert into JOBLINESACTUALS (ORDERNUMBER, CODETYPE, LINECODE, ACTUALDATE, ACTUALQTY, "
                         "ACTUALUNITCOST) values ('J1', 'Descriptor Code', 'INSTALL', '2025-03-20', 2, 15)"),
          QStringLiteral("insert into JOBLINESACTUALS (ORDERNUMBER, CODETYPE, LINECODE, ACTUALDATE, ACTUALQTY, "
                         "ACTUALUNITCOST) values ('J2', 'Descriptor Code', 'INSTALL', '2025-03-20', 5, 10)")});
    refreshReads();
    TfrmProjectBudgetComparisons w;
    w.show();
    activate(&w);
    settle();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Project Budget Comparisons"));
    EXPECT_EQ(w.edtProjectName->tag(), 1054);
    const auto keys = [&w] {
        QStringList k;
        for (int i = 0; i < w.cbxBudgetStyle->count(); ++i)
            k << w.cbxBudgetStyle->itemText(i);
        return k;
    };
    const struct {
        const char *project;
        QStringList keys;
    } offered[] = {{"MARINA", {QStringLiteral("Job Type"), QStringLiteral("Project")}}, {"DOCKS", {}}, {"", {}}};
    for (const auto &c : offered) {
        w.edtProjectName->setText(QLatin1String(c.project));
        settle();
        EXPECT_EQ(keys(), c.keys) << c.project;
    }
    w.edtProjectName->setText(QStringLiteral("MARINA"));
    settle();
    w.cbxBudgetStyle->setCurrentText(QStringLiteral("Job Type"));
    const std::pair<QPushButton *, int> buttons[] = {{w.btnAnalysis, 1}, {w.btnChart, 2}, {w.btnPivot, 3}};
    for (const auto &[button, kind] : buttons) {
        shown.clear();
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
        ASSERT_EQ(shown.size(), 1) << kind;
        EXPECT_EQ(shown[0].title, QStringLiteral("Project Budget Comparisons"));
        EXPECT_EQ(shown[0].kind, kind);
        // Every month of the line, the empty ones at 0 up to Feb-2028.
        ASSERT_EQ(shown[0].rows.size(), 36);
        EXPECT_EQ(shown[0].rows.mid(0, 3), (QStringList{QStringLiteral("SERVICE|Mar-2025|100.00|30.00|70.00"),
                                                        QStringLiteral("SERVICE|Apr-2025|40.00|0.00|40.00"),
                                                        QStringLiteral("SERVICE|May-2025|0.00|0.00|0.00")}));
        EXPECT_EQ(shown[0].rows.last(), QStringLiteral("SERVICE|Feb-2028|0.00|0.00|0.00"));
    }
    EXPECT_TRUE(w.isVisible()) << "the output buttons leave the dialog open";
    QTest::mouseClick(w.btnCancel, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
}

// A setting that would change data, or run more than one select, is
// refused with its reason; nothing runs and the viewer does not open.
TEST_F(ProjectBudgetsTest, ASettingThatIsNoSingleSelectIsRefused)
{
    exec(QStringLiteral("insert into PROJECTBUDGETS (PROJECTNAME, BUDGETSTYLE, PERIOD1VALUE) values ('MARINA', "
                        "'Project', 10)"));
    refreshReads();
    TfrmProjectBudgetComparisons w;
    w.show();
    activate(&w);
    w.edtProjectName->setText(QStringLiteral("MARINA"));
    settle();
    const struct {
        const char *sql, *message;
    } stored[] = {{"delete from PROJECTMASTER", "Only a select statement can be run here"},
                  {"select 1 from RDB$DATABASE; delete from PROJECTMASTER", "Only a select statement can be run here"},
                  {"select * from PROJECTBUDGETS where PROJECTNAME = :ORDERNUMBER",
                   "The statement uses an unknown parameter: ORDERNUMBER"}};
    for (const auto &c : stored) {
        exec(QStringLiteral("update GENERALRULES set PROJECTBUDGETANALYSISSQL = :S"),
             {{QStringLiteral("S"), QLatin1String(c.sql)}});
        refreshReads();
        shown.clear();
        ui::clearShownMessages();
        QTest::mouseClick(w.btnAnalysis, Qt::LeftButton);
        settle();
        EXPECT_EQ(lastMessageText(), QLatin1String(c.message)) << c.sql;
        EXPECT_TRUE(shown.isEmpty()) << c.sql;
    }
    EXPECT_EQ(committed(QStringLiteral("select count(*) from PROJECTMASTER")).toInt(), 2);
}

} // namespace

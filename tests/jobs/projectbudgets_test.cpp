// A project's budget lines as the database keeps them (their key and total,
// and their going with the project), "Project Budgets" where they are typed
// (months named from the project's start, the style deciding what a line's
// value is picked from), and "Project Budget Comparisons": the
// keys offered for the project chosen, the comparison the company's setting
// runs, and a setting that is no single select refused before it runs.
#include "recordscreenstest.h"

#include "core/screenregistry.h"
#include "jobs/frmprojectbudgetcomparisons.h"
#include "jobs/frmprojectbudgets.h"
#include "jobs/frmjobproperties.h"
#include "platform/db/dataset.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QPushButton>

namespace {

using jobs::TfrmProjectBudgetComparisons;

class ProjectBudgetsTest : public recordstest::RecordScreensTest {
protected:
    void SetUp() override
    {
        RecordScreensTest::SetUp();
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
        RecordScreensTest::TearDown();
    }

    static int lookupOf(const common::TfrmSubform *f, const char *Field)
    {
        return f->DBEntryView->columnByFieldName(QLatin1String(Field))->tag();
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

// The months are named from the project's start date (15 March 2025):
// "Mar-2025" for the first period up to "Feb-2028" for the 36th. Without a
// start date Add only says so and makes no line.
TEST_F(ProjectBudgetsTest, PeriodsAreNamedFromTheStartAndALineNeedsOne)
{
    exec(QStringLiteral("insert into PROJECTMASTER (PROJECTNAME, PROJECTSTATUS) values ('QUAY', 'Open')"));
    refreshReads();
    auto *f = openMade<jobs::TfrmProjectBudgets>(QStringLiteral("MARINA"));
    ASSERT_TRUE(onDetail(f));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Project Budgets"));
    EXPECT_FALSE(f->isModal());
    const struct {
        int period;
        const char *caption;
    } months[] = {{1, "Mar-2025"}, {2, "Apr-2025"}, {10, "Dec-2025"}, {11, "Jan-2026"}, {35, "Jan-2028"}, {36, "Feb-2028"}};
    for (const auto &m : months)
        EXPECT_EQ(f->DBEntryView->columnByFieldName(QStringLiteral("PERIOD%1VALUE").arg(m.period))->caption(),
                  QLatin1String(m.caption))
            << m.period;

    // A line typed month by month; the database totals it and keys it.
    click(f->btnAdd);
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    ASSERT_TRUE(setCell(f, QStringLiteral("BUDGETSTYLE"), QStringLiteral("Project")));
    EXPECT_EQ(typeInto(f, QStringLiteral("PERIOD1VALUE"), QStringLiteral("100")).message, QString());
    EXPECT_EQ(typeInto(f, QStringLiteral("PERIOD2VALUE"), QStringLiteral("50")).message, QString());
    EXPECT_EQ(save(f), QString());
    EXPECT_EQ(committed(QStringLiteral("select PROJECTNAME || '|' || BUDGETKEY || '|' || BUDGETTOTALVALUE from "
                                       "PROJECTBUDGETS"))
                  .toString(),
              QStringLiteral("MARINA|Project|150.00"));

    // QUAY has no start date.
    click(f->btnClose);
    settle();
    auto *g = openMade<jobs::TfrmProjectBudgets>(QStringLiteral("QUAY"));
    ASSERT_TRUE(onDetail(g));
    ui::clearShownMessages();
    click(g->btnAdd);
    EXPECT_EQ(lastMessageText(), jobs::kBudgetStartDateRequired);
    EXPECT_NE(g->qryMasterEntry_->state(), db::DataSetState::Insert);
    EXPECT_EQ(g->qryMasterEntry_->recordCount(), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from PROJECTBUDGETS where PROJECTNAME = 'QUAY'")), 0);
    g->close();
}

// Each style picks its value from its own list; "Project" and "None" take
// no value at all.
TEST_F(ProjectBudgetsTest, TheStylePicksTheListOfTheValue)
{
    auto *f = openMade<jobs::TfrmProjectBudgets>(QStringLiteral("MARINA"));
    ASSERT_TRUE(onDetail(f));
    click(f->btnAdd);
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    // A new line has no second style yet: nothing narrows it.
    EXPECT_FALSE(editable(f, QStringLiteral("BUDGETSTYLEVALUE2")));
    const struct {
        const char *style;
        int first, second; // lookups of the value under each style (0: read-only)
    } styles[] = {{"Job Type", 1049, -1},       {"Job Category", 1061, -1},     {"Line Type", 1176, 1176},
                  {"Analysis Group", 1027, 1027}, {"Item Code", 1004, 1004},       {"Descriptor Code", 1047, 1047},
                  {"Labour Code", 1063, 1063},    {"Project", 0, -1},              {"None", -1, 0}};
    for (const auto &c : styles) {
        const QString style = QLatin1String(c.style);
        if (c.first >= 0) {
            ASSERT_TRUE(setCell(f, QStringLiteral("BUDGETSTYLE"), style)) << c.style;
            EXPECT_EQ(editable(f, QStringLiteral("BUDGETSTYLEVALUE")), c.first > 0) << c.style;
            if (c.first > 0) {
                EXPECT_EQ(lookupOf(f, "BUDGETSTYLEVALUE"), c.first) << c.style;
            }
        }
        if (c.second >= 0) {
            ASSERT_TRUE(setCell(f, QStringLiteral("BUDGETSTYLE2"), style)) << c.style;
            EXPECT_EQ(editable(f, QStringLiteral("BUDGETSTYLEVALUE2")), c.second > 0) << c.style;
            if (c.second > 0) {
                EXPECT_EQ(lookupOf(f, "BUDGETSTYLEVALUE2"), c.second) << c.style;
            }
        }
    }
    // "Project" holds no value: one written is refused by the cell.
    EXPECT_FALSE(setCell(f, QStringLiteral("BUDGETSTYLEVALUE"), QStringLiteral("CABLE")));
    EXPECT_TRUE(entry(f, QStringLiteral("BUDGETSTYLEVALUE")).isEmpty());
    click(f->btnCancel);
    f->close();
}

// A saved "Item Code" line changed to "Labour Code" loses its item: the value
// now comes from the labour codes. Other lines keep theirs; closing with the
// change pending asks, and Yes stores it.
TEST_F(ProjectBudgetsTest, ChangingASavedLinesStyleClearsItsValue)
{
    rows({QStringLiteral("insert into LABOURMASTER (LABOURCODE, LABOURDESCRIPTION) values ('FITTER', 'Fitting')"),
          QStringLiteral("insert into PROJECTBUDGETS (PROJECTNAME, BUDGETSTYLE, BUDGETSTYLEVALUE, BUDGETSTYLE2, "
                         "PERIOD1VALUE) values ('MARINA', 'Item Code', 'CABLE', 'None', 10)"),
          QStringLiteral("insert into PROJECTBUDGETS (PROJECTNAME, BUDGETSTYLE, BUDGETSTYLEVALUE, BUDGETSTYLE2, "
                         "PERIOD1VALUE) values ('MARINA', 'Item Code', 'PIPE', 'None', 20)")});
    refreshReads();
    auto *f = openMade<jobs::TfrmProjectBudgets>(QStringLiteral("MARINA"));
    ASSERT_TRUE(onDetail(f));
    ASSERT_EQ(f->qryMasterEntry_->recordCount(), 2);
    f->qryMasterEntry_->first();
    settle();
    EXPECT_EQ(entry(f, QStringLiteral("BUDGETSTYLEVALUE")), QStringLiteral("CABLE"));
    EXPECT_EQ(lookupOf(f, "BUDGETSTYLEVALUE"), 1004);
    EXPECT_TRUE(editable(f, QStringLiteral("BUDGETSTYLEVALUE")));

    ASSERT_TRUE(setCell(f, QStringLiteral("BUDGETSTYLE"), QStringLiteral("Labour Code")));
    EXPECT_TRUE(f->qryMasterEntry_->isEditing());
    EXPECT_TRUE(entry(f, QStringLiteral("BUDGETSTYLEVALUE")).isEmpty());
    EXPECT_EQ(lookupOf(f, "BUDGETSTYLEVALUE"), 1063);
    EXPECT_EQ(typeInto(f, QStringLiteral("BUDGETSTYLEVALUE"), QStringLiteral("FITTER")).message, QString());
    EXPECT_EQ(entry(f, QStringLiteral("BUDGETSTYLEVALUE")), QStringLiteral("FITTER"));

    answerQuestions(ui::mrYes);
    ui::clearShownMessages();
    f->close();
    settle();
    EXPECT_EQ(lastMessageText(), QStringLiteral("Do you wish to save pending changes?"));
    EXPECT_EQ(committed(QStringLiteral("select list(BUDGETKEY || ':' || coalesce(BUDGETSTYLEVALUE, '-') || ':' || "
                                       "BUDGETTOTALVALUE, ',') from (select * from PROJECTBUDGETS order by "
                                       "PERIOD1VALUE)"))
                  .toString(),
              QStringLiteral("Labour Code:FITTER:10.00,Item Code:PIPE:20.00"));
}

// Opened from "Projects" by name: the project's lines; "Closed" projects
// are listed only when asked for.
TEST_F(ProjectBudgetsTest, TheRoutineOpensOnTheProjectNamed)
{
    rows({QStringLiteral("insert into PROJECTMASTER (PROJECTNAME, PROJECTSTATUS) values ('OLDPIER', 'Closed')"),
          QStringLiteral("insert into PROJECTBUDGETS (PROJECTNAME, BUDGETSTYLE, PERIOD1VALUE) values ('DOCKS', "
                         "'Project', 20)")});
    refreshReads();
    jobs::RegisterJobRecordScreens();
    auto *f = openedBy<jobs::TfrmProjectBudgets>(QStringLiteral("ShowProjectBudgets"), QStringLiteral("DOCKS"));
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(onDetail(f));
    EXPECT_EQ(f->currentCode(), QStringLiteral("DOCKS"));
    EXPECT_EQ(f->qryMasterEntry_->recordCount(), 1);
    EXPECT_EQ(f->qryParent_->recordCount(), 2);
    auto *closed = f->findChild<QCheckBox *>(QStringLiteral("chbxListStatus"));
    ASSERT_NE(closed, nullptr);
    EXPECT_EQ(closed->text(), QStringLiteral("Include Closed Status"));
    closed->setChecked(true);
    settle();
    EXPECT_EQ(f->qryParent_->recordCount(), 3);
    f->close();
}

} // namespace

// "Employee Cost Matrix " driven as a cost clerk keeps it: a new rule
// starts at every level's "all" with no costs and its selections shut;
// a level picks its selection from its own lookup and drops what was
// selected under the old one; the database keeps the total per unit.
#include "../crm/masterstest.h"

#include "platform/ui/dbgrid.h"
#include "service/frmemployeecostmatrix.h"

namespace {

using service::TfrmEmployeeCostMatrix;

class EmployeeCostMatrixTest : public masterstest::MastersTest {
protected:
    TfrmEmployeeCostMatrix *openMatrix()
    {
        return openFromAction<TfrmEmployeeCostMatrix>("acEmployeeCostMatrix");
    }
    static ui::TGridColumn *column(TfrmEmployeeCostMatrix *f, const char *field)
    {
        return f->DBView->columnByFieldName(QLatin1String(field));
    }
};

TEST_F(EmployeeCostMatrixTest, ANewRuleStartsAtEveryAllWithNoCostsAndItsSelectionsShut)
{
    auto *f = openMatrix();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Employee Cost Matrix ");
    QStringList captions;
    for (ui::TGridColumn *c : f->DBView->visibleColumns())
        captions << c->caption();
    EXPECT_EQ(captions, QStringList({"Order Class", "Rate Scale", "Employee Level", "Employee Level Selection",
                                     "Labour Level", "Labour Level Selection", "Customer Level",
                                     "Customer Level Selection", "Order Level", "Order Level Selection",
                                     "Direct Labour", "Fixed O/H Value", "Variable O/H %", "Total Cost per Unit"}));
    enter(f->DBView);
    f->acAdd->execute();
    settle();
    ASSERT_TRUE(f->qryMaster_->isEditing());
    const int row = f->DBView->currentIndex().row();
    QStringList shown;
    for (const char *field : {"ORDERCLASS", "EMPLOYEELEVEL", "LABOURLEVEL", "CUSTOMERLEVEL", "ORDERLEVEL",
                              "UNITLABOURCOST", "UNITFIXEDOHCOST", "UNITTOTALCOST"})
        shown << f->DBView->dataModel()->text(row, columnOf(f->DBView, QLatin1String(field))).trimmed();
    EXPECT_EQ(shown.mid(0, 5), QStringList({"Jobs and Assembly", "All Employees", "All Labour Codes",
                                            "All Customers", "All Orders"}));
    for (const QString &cost : shown.mid(5))
        EXPECT_EQ(cost.toDouble(), 0.0) << cost.toStdString();
    for (const char *selection : {"EMPLOYEESELECTION", "LABOURSELECTION", "CUSTOMERSELECTION", "ORDERSELECTION"}) {
        const QModelIndex cell = f->DBView->model()->index(row, columnOf(f->DBView, QLatin1String(selection)));
        EXPECT_FALSE(f->DBView->model()->flags(cell) & Qt::ItemIsEditable) << selection;
    }

    // 40.00 labour, 5.00 fixed and 10 % variable overhead: 40 + 5 + 4 = 49.00.
    typeIntoCell(f->DBView, row, columnOf(f->DBView, "UNITLABOURCOST"), "40.00");
    typeIntoCell(f->DBView, row, columnOf(f->DBView, "UNITFIXEDOHCOST"), "5.00");
    typeIntoCell(f->DBView, row, columnOf(f->DBView, "UNITVAROHPERCENT"), "10");
    f->acSave->execute();
    settle();
    EXPECT_EQ(committed("select cast(UNITTOTALCOST as numeric(18,2)) from EMPLOYEECOSTSMATRIX").toString(), "49.00");
}

TEST_F(EmployeeCostMatrixTest, TheLevelChoosesTheSelectionLookupAndClearsTheOldSelection)
{
    exec("insert into EMPLOYEECOSTSMATRIX (ORDERLEVEL, ORDERSELECTION, CUSTOMERLEVEL, SYSUNIQUEID) "
         "values ('Project', 'P100', 'All Customers', 1)");
    exec("insert into EMPLOYEECOSTSMATRIX (CUSTOMERLEVEL, CUSTOMERSELECTION, SYSUNIQUEID) "
         "values ('Customer Type', 'Retail', 2)");
    refreshReads();
    auto *f = openMatrix();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->DBView->dataModel()->rowCount(), 2);
    const int first = f->qryMaster_->fieldByName("SYSUNIQUEID").asString() == "1" ? 0 : 1;

    // Moving onto the customer-type rule switches its selection to customer types.
    f->DBView->setFocusedRow(1 - first);
    settle();
    EXPECT_EQ(column(f, "CUSTOMERSELECTION")->tag(), 1028);
    EXPECT_FALSE(column(f, "CUSTOMERSELECTION")->readOnly);
    EXPECT_TRUE(column(f, "ORDERSELECTION")->readOnly);
    f->DBView->setFocusedRow(first);
    settle();
    EXPECT_EQ(column(f, "ORDERSELECTION")->tag(), 1054);
    EXPECT_TRUE(column(f, "CUSTOMERSELECTION")->readOnly);

    // "Order Type": job types, and the project picked before is gone.
    chooseInCell(f->DBView, first, "ORDERLEVEL", "Order Type");
    settle();
    EXPECT_EQ(column(f, "ORDERSELECTION")->tag(), 1049);
    EXPECT_FALSE(column(f, "ORDERSELECTION")->readOnly);
    EXPECT_TRUE(f->qryMaster_->fieldByName("ORDERSELECTION").isNull());
    f->acSave->execute();
    settle();
    EXPECT_EQ(committed("select ORDERLEVEL || '|' || coalesce(ORDERSELECTION, '-') from EMPLOYEECOSTSMATRIX "
                        "where SYSUNIQUEID = 1")
                  .toString(),
              "Order Type|-");
}

TEST_F(EmployeeCostMatrixTest, LevelValuesMatchInAnyCaseAndUnknownOnesAreLeftAlone)
{
    struct Case {
        const char *level, *value;
        int lookup;
    };
    for (const Case &c : {Case{"EMPLOYEELEVEL", "employee", 1040}, Case{"EMPLOYEELEVEL", "Employee Department", 1039},
                          Case{"LABOURLEVEL", "LABOUR CODE", 1063}, Case{"CUSTOMERLEVEL", "Customer", 1015},
                          Case{"ORDERLEVEL", "Order Category", 1061}, Case{"ORDERLEVEL", "", 0},
                          Case{"ORDERLEVEL", "All Orders", 0}, Case{"ORDERLEVEL", "Customer", -1}}) {
        SCOPED_TRACE(std::string(c.level) + " " + c.value);
        EXPECT_EQ(service::CostLevelLookup(QLatin1String(c.level), QLatin1String(c.value)), c.lookup);
    }
}

} // namespace

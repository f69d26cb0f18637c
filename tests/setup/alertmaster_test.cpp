// The alert definitions: one screen at a time, the users an alert is
// assigned to as the alerts read them, and a tolerance only where the
// alert has one.
#include "setuptest.h"

#include "core/alerts.h"
#include "core/screenregistry.h"
#include "platform/ui/grideditors.h"
#include "setup/frmalertmaster.h"

#include <QPushButton>

namespace {

// Drives the alert screen through its own grid and save button, then reads the saved row back from
// the database. SetUp stores one alert that uses a tolerance and one that does not, openAlerts
// opens and finds the screen, and rowOf turns an alert name into a grid row. The test fills in the
// tolerance and the users before one save, so the committed values can be read only after that
// click.
class AlertMasterTest : public setuptest::SetupTest {
protected:
    void SetUp() override
    {
        SetupTest::SetUp();
        exec(QStringLiteral("insert into USERMASTER (USERNAME, ADLEVEL) values ('JO', 0)"));
        // The two alerts differ in TOLERANCEUSED: 1 lets the test type a 5 for Low Stock, 0 must
        // keep the same cell of Overdue Orders closed.
        exec(QStringLiteral("insert into ALERTSMASTER (ALERTMODULE, ALERTNAME, ALERTDESCRIPTION, TOLERANCEUSED, "
                            "ALERTSEVERITY) values ('Inventory', 'Low Stock', 'Items below their minimum', 1, 'Low')"));
        exec(QStringLiteral("insert into ALERTSMASTER (ALERTMODULE, ALERTNAME, ALERTDESCRIPTION, TOLERANCEUSED, "
                            "ALERTSEVERITY) values ('Sales', 'Overdue Orders', 'Orders past their date', 0, 'High')"));
    }

    static setup::TfrmAlertMaster *openAlerts()
    {
        core::CallOpenRoutine(QStringLiteral("ShowAlertMaster"));
        QCoreApplication::processEvents();
        auto *f = qobject_cast<setup::TfrmAlertMaster *>(QApplication::activeWindow());
        // The active window can be null or another window, so a visible alert screen is then
        // looked for among the top level widgets. Null comes back when there is none, which the
        // caller has to check.
        if (!f)
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *a = qobject_cast<setup::TfrmAlertMaster *>(w); a && a->isVisible())
                    f = a;
        return f;
    }

    // The record number doubles as the row of the view's model, so this holds only while the grid
    // shows the records in dataset order. An unknown name gives -1.
    static int rowOf(setup::TfrmAlertMaster *f, const QString &name)
    {
        for (int i = 0; i < f->qryMaster_->recordCount(); ++i)
            if (f->qryMaster_->valueAt(i, QStringLiteral("ALERTNAME")).toString() == name)
                return i;
        return -1;
    }
};

TEST_F(AlertMasterTest, AssignedUsersAreJoinedAndTheToleranceIsTheAlertsOwn)
{
    setup::TfrmAlertMaster *f = openAlerts();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(activate(f));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("System Alerts"));
    // Not modal, and opened again it is the same screen.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(openAlerts(), f);
    // The pointer comparison alone would miss a second screen standing beside the first, so the
    // visible ones are counted.
    int screens = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        screens += qobject_cast<setup::TfrmAlertMaster *>(w) && w->isVisible() ? 1 : 0;
    EXPECT_EQ(screens, 1);
    EXPECT_EQ(f->AssignableUsers, (QStringList{QStringLiteral("ADMIN"), QStringLiteral("JO")}));
    EXPECT_EQ(f->findChild<QPushButton *>(QStringLiteral("btnAdd")), nullptr);
    EXPECT_EQ(f->findChild<QPushButton *>(QStringLiteral("btnDelete")), nullptr);

    ui::TGridDBTableView *view = f->DBView;
    const int overdue = rowOf(f, QStringLiteral("Overdue Orders"));
    const int lowStock = rowOf(f, QStringLiteral("Low Stock"));
    // A row of -1 would make an invalid index, and the checks that the cell is closed could then
    // succeed without testing it.
    ASSERT_GE(overdue, 0);
    ASSERT_GE(lowStock, 0);

    // No tolerance: the cell cannot be entered.
    const int tolerance = columnOf(view, QStringLiteral("ALERTTOLERANCE"));
    const QModelIndex none = view->model()->index(overdue, tolerance);
    EXPECT_FALSE(view->model()->flags(none) & Qt::ItemIsEditable);
    view->setFocus();
    view->setCurrentIndex(none);
    view->edit(none);
    EXPECT_EQ(view->indexWidget(none), nullptr);
    typeIntoCell(view, lowStock, tolerance, QStringLiteral("5"));

    // ADMIN and then JO ticked in "Assigned To".
    const int assigned = columnOf(view, QStringLiteral("ALERTASSIGNEDTO"));
    const QModelIndex at = view->model()->index(lowStock, assigned);
    view->setCurrentIndex(at);
    view->edit(at);
    auto *checks = qobject_cast<ui::TCheckComboBox *>(view->indexWidget(at));
    ASSERT_NE(checks, nullptr);
    EXPECT_EQ(checks->count(), 2);
    checks->setItemChecked(0, true);
    checks->setItemChecked(1, true);
    // Tab ends the edit, so the ticks reach the row before the save button is pressed.
    QTest::keyClick(checks, Qt::Key_Tab);
    QCoreApplication::processEvents();
    QTest::mouseClick(f->findChild<QPushButton *>(QStringLiteral("btnSave")), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();

    const QString stored =
        committed(QStringLiteral("select ALERTASSIGNEDTO from ALERTSMASTER where ALERTNAME='Low Stock'")).toString();
    EXPECT_EQ(stored, QStringLiteral("ADMIN;JO"));
    EXPECT_EQ(committed(QStringLiteral("select ALERTTOLERANCE from ALERTSMASTER where ALERTNAME='Low Stock'")).toInt(), 5);
    EXPECT_TRUE(core::IsUserInAssignList(stored, QStringLiteral("ADMIN")));
    EXPECT_TRUE(core::IsUserInAssignList(stored, QStringLiteral("JO")));
    // "J" is only the start of "JO", so a plain substring search would wrongly find it.
    EXPECT_FALSE(core::IsUserInAssignList(stored, QStringLiteral("J")));
    // The older entries still tick their users.
    EXPECT_EQ(setup::AssignedUserNames(QStringLiteral("5:ADMIN;2:JO;")), (QStringList{"ADMIN", "JO"}));
    f->close();
}

} // namespace

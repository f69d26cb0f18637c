// The company's working week as the database totals it: both periods of
// every worked day in hours, a period ending before it starts counting
// nothing; a week with no working day stored as it is, the scheduling of a
// task then saying so; and the "Work Times" screen, typed into as a user
// does, storing the week on "OK" and dropping the edits on "Close".
#include "../items/itemstest.h"

#include "documents/workingtime.h"
#include "inventory/frmworktimes.h"
#include "platform/ui/dbcontrols.h"

#include <QCheckBox>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>

namespace {

class WorkTimesTest : public itemstest::ItemsTest {
protected:
    QString total() const
    {
        return committed(QStringLiteral("select cast(TOTALWORKHOURS as numeric(18,2)) from WORKTIMES")).toString();
    }

    // The row as stored, every column but the audit ones, as one text.
    QString storedWeek() const
    {
        QStringList columns;
        for (const char *day : inventory::TfrmWorkTimes::kDays)
            for (const char *part : {"WORK", "MORNINGSTART", "MORNINGFINISH", "AFTERNOONSTART", "AFTERNOONFINISH"})
                columns << QStringLiteral("coalesce(cast(%1%2 as varchar(20)), '-')").arg(QLatin1String(part),
                                                                                          QLatin1String(day));
        columns << QStringLiteral("cast(TOTALWORKHOURS as varchar(24))");
        return committed(QStringLiteral("select ") + columns.join(QStringLiteral(" || '|' || ")) +
                         QStringLiteral(" from WORKTIMES"))
            .toString();
    }

    // The screen as the menu opens it.
    inventory::TfrmWorkTimes *openScreen()
    {
        core::CallOpenRoutine(QStringLiteral("ShowWorkTimes"));
        auto *form = qobject_cast<inventory::TfrmWorkTimes *>(QApplication::activeWindow());
        if (!form)
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *f = qobject_cast<inventory::TfrmWorkTimes *>(w); f && f->isVisible())
                    form = f;
        return form;
    }

    // Replaces the editor's text key by key, as typed; an empty text
    // erases it.
    static void typeInto(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QCoreApplication::processEvents();
        for (const QChar c : text) {
            QTest::keyClick(edit, c.toLatin1());
            QCoreApplication::processEvents();
        }
    }

    static void waitClosed(QPointer<inventory::TfrmWorkTimes> &form)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QTRY_VERIFY(form.isNull());
    }
};

// The seeded week is Monday to Friday, 08:00-12:00 and 13:00-17:00.
TEST_F(WorkTimesTest, TheWeeksTotalFollowsItsDays)
{
    EXPECT_EQ(total(), QStringLiteral("40.00"));
    const struct {
        const char *change, *expected;
    } weeks[] = {
        {"WORKSATURDAY = 1, MORNINGSTARTSATURDAY = '08:00', MORNINGFINISHSATURDAY = '12:00', "
         "AFTERNOONSTARTSATURDAY = null, AFTERNOONFINISHSATURDAY = null",
         "44.00"},
        // Monday's afternoon ends before it starts: Monday counts its morning.
        {"AFTERNOONSTARTMONDAY = '17:00', AFTERNOONFINISHMONDAY = '13:00'", "40.00"},
        // 20 minutes more on Tuesday: a third of an hour, to 2 decimals.
        {"AFTERNOONFINISHTUESDAY = '17:20'", "40.33"},
        {"WORKSUNDAY = 0, WORKMONDAY = 0, WORKTUESDAY = 0, WORKWEDNESDAY = 0, WORKTHURSDAY = 0, WORKFRIDAY = 0, "
         "WORKSATURDAY = 0",
         "0.00"},
    };
    for (const auto &w : weeks) {
        exec(QStringLiteral("update WORKTIMES set ") + QLatin1String(w.change));
        EXPECT_EQ(total(), QLatin1String(w.expected)) << w.change;
    }
}

// Every day off is stored; laying a task's time through it then says
// "No working day" and leaves the finish as it was.
TEST_F(WorkTimesTest, AWeekWithoutWorkingDaysStopsTheScheduling)
{
    exec(QStringLiteral("update WORKTIMES set WORKSUNDAY = 0, WORKMONDAY = 0, WORKTUESDAY = 0, WORKWEDNESDAY = 0, "
                        "WORKTHURSDAY = 0, WORKFRIDAY = 0, WORKSATURDAY = 0"));
    EXPECT_EQ(committed(QStringLiteral("select WORKSUNDAY + WORKMONDAY + WORKTUESDAY + WORKWEDNESDAY + WORKTHURSDAY + "
                                       "WORKFRIDAY + WORKSATURDAY from WORKTIMES"))
                  .toInt(),
              0);
    QDateTime start(QDate(2026, 11, 16), QTime(9, 0));
    const QDateTime before(QDate(2026, 11, 16), QTime(10, 0));
    QDateTime finish = before;
    EXPECT_FALSE(documents::AddWorkingTime(start, finish, true, 120));
    EXPECT_EQ(lastMessageText(), QStringLiteral("No working day"));
    EXPECT_EQ(finish, before);
}

// The screen shows the stored week under its headings; Saturday switched on
// with its morning 08:00-12:00 and no afternoon, "OK" stores it and closes,
// and the database's total of 44.00 shows when the screen opens again.
TEST_F(WorkTimesTest, TheScreenStoresTheTypedWeekOnOk)
{
    QPointer<inventory::TfrmWorkTimes> form = openScreen();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Work Times"));
    EXPECT_EQ(form->findChild<QGroupBox *>()->title(), QStringLiteral("Standard Company Work Times"));
    QStringList labels;
    for (const QLabel *l : form->findChildren<QLabel *>())
        labels << l->text();
    for (const char *heading : {"Morning", "Afternoon", "Start Time", "End Time", "Total Hours for standard Working Week"})
        EXPECT_TRUE(labels.contains(QLatin1String(heading))) << heading;
    const char *const names[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    for (int d = 0; d < 7; ++d) {
        EXPECT_EQ(form->chbxWork[d]->text(), QLatin1String(names[d]));
        EXPECT_EQ(form->chbxWork[d]->isChecked(), d >= 1 && d <= 5) << names[d];
    }
    EXPECT_TRUE(form->edtTimes[1][0]->text().startsWith(QStringLiteral("08:00"))) << form->edtTimes[1][0]->text().toStdString();
    EXPECT_TRUE(form->edtTimes[1][3]->text().startsWith(QStringLiteral("17:00"))) << form->edtTimes[1][3]->text().toStdString();
    EXPECT_EQ(form->edtTotalHours->text(), QStringLiteral("40.00"));
    EXPECT_TRUE(form->edtTotalHours->isReadOnly());

    ASSERT_TRUE(activate(form));
    form->chbxWork[6]->setFocus();
    QTest::keyClick(form->chbxWork[6], Qt::Key_Space);
    QCoreApplication::processEvents();
    typeInto(form->edtTimes[6][0], QStringLiteral("08:00"));
    typeInto(form->edtTimes[6][1], QStringLiteral("12:00"));
    typeInto(form->edtTimes[6][2], QString());
    typeInto(form->edtTimes[6][3], QString());
    // Nothing is stored before "OK".
    EXPECT_EQ(total(), QStringLiteral("40.00"));
    QTest::mouseClick(form->btnOK, Qt::LeftButton);
    waitClosed(form);

    EXPECT_EQ(total(), QStringLiteral("44.00"));
    EXPECT_EQ(committed(QStringLiteral("select WORKSATURDAY || '|' || MORNINGSTARTSATURDAY || '|' || "
                                       "MORNINGFINISHSATURDAY || '|' || coalesce(AFTERNOONSTARTSATURDAY, '-') || "
                                       "'|' || coalesce(AFTERNOONFINISHSATURDAY, '-') from WORKTIMES"))
                  .toString(),
              QStringLiteral("1|08:00:00.0000|12:00:00.0000|-|-"));
    form = openScreen();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->edtTotalHours->text(), QStringLiteral("44.00"));
    EXPECT_TRUE(form->chbxWork[6]->isChecked());
    form->close();
    waitClosed(form);
}

// Days switched and times typed, then "Close": the stored row is as it was,
// and the screen opened again shows it so.
TEST_F(WorkTimesTest, CloseDropsTheEdits)
{
    const QString before = storedWeek();
    QPointer<inventory::TfrmWorkTimes> form = openScreen();
    ASSERT_TRUE(form);
    ASSERT_TRUE(activate(form));
    form->chbxWork[1]->setFocus();
    QTest::keyClick(form->chbxWork[1], Qt::Key_Space);
    QCoreApplication::processEvents();
    typeInto(form->edtTimes[2][0], QStringLiteral("07:30"));
    typeInto(form->edtTimes[3][3], QStringLiteral("18:15"));
    QTest::mouseClick(form->btnClose, Qt::LeftButton);
    waitClosed(form);

    EXPECT_EQ(storedWeek(), before);
    form = openScreen();
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->chbxWork[1]->isChecked());
    EXPECT_TRUE(form->edtTimes[2][0]->text().startsWith(QStringLiteral("08:00"))) << form->edtTimes[2][0]->text().toStdString();
    EXPECT_EQ(form->edtTotalHours->text(), QStringLiteral("40.00"));
    form->close();
    waitClosed(form);
}

} // namespace

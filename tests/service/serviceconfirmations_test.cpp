// "Service Confirmations" driven as the service office drives it: the
// services whose reminder is due, reminders produced by style in one run
// (through the recording stand-ins of the mail client and the outputs),
// the reminded rows untick when they are excluded, and the two reminder
// outputs printed for real.
#include "../app/documentprint.h"
#include "../crm/masterstest.h"

#include "common/datasetlocate.h"
#include "core/runstate.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "service/calendardateedit.h"
#include "service/frmserviceconfirmations.h"
#include "service/frmserviceordersrequired.h"
#include "service/serviceservices.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QDir>
#include <QPushButton>
#include <QTabWidget>

namespace {

using service::TfrmServiceConfirmations;

// The fixture lays out one schedule that all the tests share, and notes reminder runs and e-mails
// as text instead of sending them. Each test adjusts ticks and flags on these rows, so changing a
// seeded row can alter the expected lists of several tests.
class ServiceConfirmationsTest : public masterstest::MastersTest {
protected:
    void SetUp() override
    {
        MastersTest::SetUp();
        service::RegisterServiceScreens();
        addCustomer(QStringLiteral("Harbour Marine"));
        exec(QStringLiteral("update CUSTOMERMASTER set CUSTOMERADDRESS1 = '14 Wharf Road', CUSTOMERCITY = "
                            "'Port Ellery' where CUSTOMER = 'Harbour Marine'"));
        exec(QStringLiteral("insert into CONTACTMASTER (CONTACTNAME, CONTACTTYPE, COMPANYLINKEDTO, CONTACTSTATUS, "
                            "CONTACTPHONE, CONTACTEMAIL) values ('Pat Quay', 'Customer', 'Harbour Marine', 'Active', "
                            "'555 0148', 'pat@harbour.example')"));
        // The words in square brackets are filled from the service's row and its asset: for
        // CRANE-HM2 the subject becomes "Service of CRANE-HM2".
        exec(QStringLiteral("insert into SERVICECONFIRMTEXT (CONFIRMATIONTEXTCODE, CONFIRMATIONSUBJECT, "
                            "CONFIRMATIONTEXTBODY) values ('REMIND', 'Service of [CUSTASSETNAME]', "
                            "'Dear [REMINDERCONTACTNAME], your [CUSTASSETDESCRIPTION] is due.')"));
        // With 14 reminder days, a service planned 14 days ahead is due for its reminder today,
        // and one planned 15 days ahead tomorrow. Rows 601 and 602 stand on either side of that
        // edge.
        exec(QStringLiteral("insert into CUSTOMERASSETMASTER (CUSTASSETNAME, CUSTOMER, CUSTASSETDESCRIPTION, "
                            "CUSTASSETSTATUS, CONFIRMATIONREQUIRED, REMINDERDAYS, CONFIRMATIONTEXTCODE) values "
                            "('CRANE-HM2', 'Harbour Marine', 'Boat yard crane', 'Active', 1, 14, 'REMIND')"));
        // This asset asks for no confirmation, so its service 611 must stay off the list although
        // it is planned for tomorrow.
        exec(QStringLiteral("insert into CUSTOMERASSETMASTER (CUSTASSETNAME, CUSTOMER, CUSTASSETSTATUS, "
                            "CONFIRMATIONREQUIRED, REMINDERDAYS) values ('WINCH-HM1', 'Harbour Marine', 'Active', 0, "
                            "14)"));
        // id, asset, planned in days, style, status, contact
        const struct {
            // The days count from the current date, so the rows keep their meaning whenever the
            // tests run. The styles vary on purpose: other letter case in 605 and 606, none in
            // 607, one without an output of its own in 608. The contact of 610 is not in
            // CONTACTMASTER.
            int id;
            const char *asset;
            int days;
            const char *style, *status, *contact;
        } rows[] = {
            {601, "CRANE-HM2", 14, "Phone", "NotConfirmed", "Pat Quay"}, // reminder due today
            {602, "CRANE-HM2", 15, "Phone", "NotConfirmed", "Pat Quay"}, // due tomorrow
            {603, "CRANE-HM2", 3, "Letter", "Confirmed", "Pat Quay"},
            {604, "CRANE-HM2", 4, "Letter", "NotConfirmed", "Pat Quay"},
            {605, "CRANE-HM2", 5, "letter", "NotConfirmed", "Pat Quay"},
            {606, "CRANE-HM2", 6, "PHONE", "NotConfirmed", "Pat Quay"},
            {607, "CRANE-HM2", 7, "", "NotConfirmed", "Pat Quay"},
            {608, "CRANE-HM2", 8, "Fax", "NotConfirmed", "Pat Quay"},
            {609, "CRANE-HM2", 9, "Email", "NotConfirmed", "Pat Quay"},
            {610, "CRANE-HM2", 10, "Email", "NotConfirmed", "Nobody Known"},
            {611, "WINCH-HM1", 1, "Phone", "NotConfirmed", "Pat Quay"}, // no confirmation asked
        };
        // The nullif stores the empty style of 607 as NULL. The casts give the parameters a type,
        // which Firebird cannot work out from a bare marker in such an expression.
        for (const auto &r : rows)
            exec(QStringLiteral("insert into CUSTASSETSCHEDULE (SYSUNIQUEID, CUSTASSETNAME, PLANNEDDATE, JOBTYPE, "
                                "CONFIRMATIONSTATUS, REMINDERSTYLE, REMINDERCONTACTNAME) values (:ID, :A, "
                                "dateadd(cast(:D as integer) day to current_date), 'SERVICE', :S, nullif(cast(:R as varchar(10)), ''), :C)"),
                 {{QStringLiteral("ID"), r.id},
                  {QStringLiteral("A"), QLatin1String(r.asset)},
                  {QStringLiteral("D"), r.days},
                  {QStringLiteral("R"), QLatin1String(r.style)},
                  {QStringLiteral("S"), QLatin1String(r.status)},
                  {QStringLiteral("C"), QLatin1String(r.contact)}});
        // 612: reminded already.
        exec(QStringLiteral("insert into CUSTASSETSCHEDULE (SYSUNIQUEID, CUSTASSETNAME, PLANNEDDATE, REMINDERSTYLE, "
                            "CONFIRMATIONSTATUS, REMINDERSENT, REMINDERDATE) values (612, 'CRANE-HM2', "
                            "current_date + 2, 'Letter', 'NotConfirmed', 1, current_date - 5)"));
        refreshReads();
        // A run is noted as the output's name, a space and its condition, and is not carried out.
        // The notes keep the order of the calls, so the expected lists check the order too.
        coretest::standIns().RunOutputByName = [this](const core::OutputRunArgs &a) {
            runs << a.OutputName + QLatin1Char(' ') + a.ConditionValues;
        };
        coretest::standIns().SendEmailThroughClient =
            [this](const QString &subject, const QString &body, const QString &, bool, bool, const QStringList &attachments,
                   const QStringList &recipients, const QString &) {
                // A mail is noted as subject, body, recipients and number of attachments, parted
                // by bars. Without a recipient, two bars stand side by side, as in "due.||0".
                mails << subject + QLatin1Char('|') + body + QLatin1Char('|') + recipients.join(QLatin1Char(';'))
                             + QLatin1Char('|') + QString::number(attachments.size());
            };
    }

    void TearDown() override
    {
        coretest::standIns().RunOutputByName = {};
        coretest::standIns().SendEmailThroughClient = {};
        MastersTest::TearDown();
    }

    TfrmServiceConfirmations *openScreen()
    {
        auto *f = openFromAction<TfrmServiceConfirmations>("acServiceConfirmations");
        settle();
        return f;
    }

    // A click on the box itself, as a user ticks it.
    static void tick(QAbstractButton *box)
    {
        // Without a position QTest clicks the middle of the widget. On a wide check box that can
        // fall beyond the box and its words, where a click does not tick it.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        settle();
    }

    // Only the rows the screen holds at the moment are returned, so a grid filter shortens the
    // list. Sorting the numbers keeps the comparisons free of the screen's own order.
    static QList<int> listed(TfrmServiceConfirmations *f)
    {
        QList<int> ids;
        for (int row = 0; row < f->qryConfirmations_->recordCount(); ++row)
            ids << f->qryConfirmations_->valueAt(row, QStringLiteral("SYSUNIQUEID")).toInt();
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    // The columns may be an SQL expression joining several values. With || a single NULL makes the
    // whole result NULL, read here as empty text, so a missing date fails the comparison.
    QString stored(int id, const char *columns) const
    {
        return committed(QStringLiteral("select %1 from CUSTASSETSCHEDULE where SYSUNIQUEID = :ID").arg(QLatin1String(columns)),
                         {{QStringLiteral("ID"), id}})
            .toString();
    }

    QStringList runs;
    QStringList mails;
};

// Listed once the planned date less the reminder days reaches the due-by
// date; never when confirmed or when the asset asks no confirmation.
// Ticked all and generated: one letter run per "Letter" row (in any case),
// one phone list after the walk, the e-mails with their expanded text
// (an unknown contact an empty recipient); every ticked row marked sent
// and dated, whatever its style, and still ticked.
TEST_F(ServiceConfirmationsTest, RemindersByStyleAndEveryTickedRowMarkedSent)
{
    TfrmServiceConfirmations *f = openScreen();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->dueBy(), QDate::currentDate());
    // Missing are 602, due only tomorrow, 603, already confirmed, and 611, whose asset asks for no
    // confirmation. Row 612 was reminded before and is still listed, because the box that excludes
    // such rows is not ticked.
    EXPECT_EQ(listed(f), QList<int>({601, 604, 605, 606, 607, 608, 609, 610, 612}));

    // No row is ticked yet, so generating must stop at the message and run nothing.
    QTest::mouseClick(f->btnGenerate, Qt::LeftButton);
    settle();
    EXPECT_EQ(messageTexts(), QStringList({service::kSelectAtLeastOneLine}));
    EXPECT_TRUE(runs.isEmpty());

    QTest::mouseClick(f->btnSelectAll, Qt::LeftButton);
    QTest::mouseClick(f->btnGenerate, Qt::LeftButton);
    settle();
    // The letters follow the planned dates, in two, four and five days: 612, 604, 605. Each letter
    // is given its row's number, while the phone list is run once for 601 and 606 together and is
    // given the due-by date.
    EXPECT_EQ(runs, QStringList({QStringLiteral("Reminder Letter \"SCREENPARAM;612\""),
                                 QStringLiteral("Reminder Letter \"SCREENPARAM;604\""),
                                 QStringLiteral("Reminder Letter \"SCREENPARAM;605\""),
                                 QStringLiteral("Reminder List \"SCREENPARAM;%1\"")
                                     .arg(QDate::currentDate().toString(Qt::ISODate))}));
    // Row 610 still gets its mail. The name in the text comes from the schedule row, and only the
    // address, which needs a known contact, is empty.
    EXPECT_EQ(mails, QStringList({QStringLiteral("Service of CRANE-HM2|Dear Pat Quay, your Boat yard crane is due."
                                                 "|pat@harbour.example|0"),
                                  QStringLiteral("Service of CRANE-HM2|Dear Nobody Known, your Boat yard crane is "
                                                 "due.||0")}));
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // Rows 607 and 608 produced nothing and are marked all the same. Row 612 carried a date five
    // days old, so finding today's there shows that a repeated reminder is dated anew.
    for (int id : {601, 604, 605, 606, 607, 608, 609, 610, 612})
        EXPECT_EQ(stored(id, "REMINDERSENT || ' ' || REMINDERDATE || ' ' || SELECTED"),
                  QStringLiteral("1 %1 1").arg(today))
            << id;
    // Row 602 was not listed, so selecting all must not have reached it.
    EXPECT_EQ(stored(602, "REMINDERSENT || ' ' || SELECTED"), QStringLiteral("0 0"));
}

// The box unticks every reminded row in the database, also one a grid
// filter hides, then leaves the reminded rows out; unticked, they list.
TEST_F(ServiceConfirmationsTest, ExcludingRemindedRowsClearsTheirTicks)
{
    // Rows 601 and 612 are both reminded and ticked, 612 being marked as sent from the start. Row
    // 604 is ticked but not reminded, so its tick must survive.
    exec(QStringLiteral("update CUSTASSETSCHEDULE set REMINDERSENT = 1, SELECTED = 1 where SYSUNIQUEID = 601"));
    exec(QStringLiteral("update CUSTASSETSCHEDULE set SELECTED = 1 where SYSUNIQUEID in (604, 612)"));
    refreshReads();
    TfrmServiceConfirmations *f = openScreen();
    ASSERT_TRUE(f);
    // The filter leaves only the e-mail rows, which hides all three ticked ones. Unticking that
    // walked just the visible rows would miss 601 and 612.
    f->DBListView->setColumnFilters({{QStringLiteral("REMINDERSTYLE"), QStringLiteral("Email")}});
    settle();
    EXPECT_EQ(listed(f), QList<int>({609, 610}));

    tick(f->chkExcludeReminded);
    settle();
    EXPECT_EQ(stored(601, "SELECTED"), QStringLiteral("0"));
    EXPECT_EQ(stored(612, "SELECTED"), QStringLiteral("0"));
    EXPECT_EQ(stored(604, "SELECTED"), QStringLiteral("1"));
    f->DBListView->clearFilter();
    settle();
    // The filter is cleared first, so the absence of 601 and 612 is due to the box alone.
    EXPECT_EQ(listed(f), QList<int>({604, 605, 606, 607, 608, 609, 610}));

    tick(f->chkExcludeReminded);
    settle();
    EXPECT_EQ(listed(f), QList<int>({601, 604, 605, 606, 607, 608, 609, 610, 612}));
}

// "Actioned" dates the reminder while the row is edited, and a date
// picked from the calendar lists what is due by then.
TEST_F(ServiceConfirmationsTest, ActionedDatesTheReminderAndTheCalendarReloads)
{
    TfrmServiceConfirmations *f = openScreen();
    ASSERT_TRUE(f);
    // The entry page shows the current row, so the screen is put on 604 before the page is turned.
    ASSERT_TRUE(common::LocateDataSourceByKey(f->qryConfirmations_, QStringLiteral("SYSUNIQUEID"), QStringLiteral("604")));
    f->pcMaster->setCurrentWidget(f->tsEntry);
    settle();
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    tick(f->chkActioned);
    EXPECT_TRUE(f->qryConfirmations_->isEditing()) << messageTexts().join('|').toStdString();
    EXPECT_EQ(f->qryConfirmations_->fieldByName(QStringLiteral("REMINDERDATE")).value().toDate(), QDate::currentDate());
    // The second click takes the date away again, so a row that is not actioned keeps no reminder
    // date. The third click sets it once more, to have something to save.
    tick(f->chkActioned);
    EXPECT_TRUE(f->qryConfirmations_->fieldByName(QStringLiteral("REMINDERDATE")).value().isNull());
    tick(f->chkActioned);
    // The tick and its date exist only in the edited row until this key saves them; the committed
    // row is read afterwards.
    QTest::keyClick(f, Qt::Key_F6);
    settle();
    EXPECT_EQ(stored(604, "REMINDERSENT || ' ' || REMINDERDATE"),
              QStringLiteral("1 ") + QDate::currentDate().toString(Qt::ISODate));

    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    QWidget *calendar = f->dteDueBy->calendarWindow();
    ASSERT_TRUE(calendar);
    calendar->show();
    auto *pick = calendar->findChild<QCalendarWidget *>();
    ASSERT_TRUE(pick);
    // The calendar's own signal is raised in place of a click on a day, whose position depends on
    // the month shown. One day later is enough to bring in 602: planned in 15 days, less 14
    // reminder days, it is due tomorrow.
    emit pick->activated(QDate::currentDate().addDays(1));
    settle();
    EXPECT_TRUE(listed(f).contains(602));
}

// The two reminders on paper, through the real runner: the letter of one
// planned service, and the phone list of the ticked "Phone" rows due.
TEST_F(ServiceConfirmationsTest, TheReminderLetterAndListPrint)
{
    exec(testsupport::seedOutputStatement(service::kReminderLetter));
    exec(testsupport::seedOutputStatement(service::kReminderList));
    // One ticked row suits the phone list and two do not: 601 is a phone row due today, 602 is due
    // only tomorrow, and 604 is a letter.
    exec(QStringLiteral("update CUSTASSETSCHEDULE set SELECTED = 1 where SYSUNIQUEID in (601, 602, 604)"));
    refreshReads();
    const QString reports = core::run().AppPath + QStringLiteral("Reports/");
    QDir().mkpath(reports);
    for (const char *layout : {"ReminderLetter.fr3", "ReminderList.fr3"}) {
        // QFile::copy does not overwrite and fails when the target exists, so a layout left by an
        // earlier run is removed first.
        QFile::remove(reports + QLatin1String(layout));
        ASSERT_TRUE(QFile::copy(testsupport::schemaDir() + QStringLiteral("/seed/Reports/") + QLatin1String(layout),
                                reports + QLatin1String(layout)));
    }
    const QString letter = testsupport::scratchDir() + QStringLiteral("/reminderletter.pdf");
    // The condition differs between the two outputs: the letter takes the number of one service,
    // the list takes the due-by date as ISO text.
    ASSERT_TRUE(documentprint::printToPdf(service::kReminderLetter, QStringLiteral("604"), letter));
    const QString text = documentprint::pdfText(letter);
    // On a failure the words sought and the whole text of the page are printed, since the PDF
    // itself is hard to judge from a test log.
    const auto holds = [](const QString &text, const QStringList &words) {
        EXPECT_TRUE(documentprint::lineHolds(text, words)) << words.join(' ').toStdString() << "\n" << text.toStdString();
    };
    holds(text, {QStringLiteral("Service Reminder")});
    holds(text, {QStringLiteral("Harbour Marine")});
    holds(text, {QStringLiteral("14 Wharf Road")});
    holds(text, {QStringLiteral("Dear Pat Quay,")});
    holds(text, {QStringLiteral("Planned service of CRANE-HM2")});
    holds(text, {QStringLiteral("Planned Service Date"), QDate::currentDate().addDays(4).toString("dd/MM/yyyy")});
    holds(text, {QStringLiteral("Page 1 of 1")});

    const QString list = testsupport::scratchDir() + QStringLiteral("/reminderlist.pdf");
    ASSERT_TRUE(documentprint::printToPdf(service::kReminderList, QDate::currentDate().toString(Qt::ISODate), list));
    const QString phone = documentprint::pdfText(list);
    holds(phone, {QStringLiteral("Service Reminders to Phone")});
    // The planned date, customer, contact and phone number are sought together, so they must
    // belong to one printed line and not merely appear somewhere on the page.
    holds(phone, {QDate::currentDate().addDays(14).toString("dd/MM/yyyy"), QStringLiteral("Harbour Marine"),
                  QStringLiteral("Pat Quay"), QStringLiteral("555 0148")});
    // Not a phone row (604), and not due by the date (602).
    EXPECT_FALSE(phone.contains(QDate::currentDate().addDays(15).toString("dd/MM/yyyy"))) << phone.toStdString();
    // The ticked rows share customer, contact and phone number, so only the planned date tells
    // them apart: 14 days ahead for 601, 15 for 602 and 4 for 604.
    EXPECT_FALSE(phone.contains(QDate::currentDate().addDays(4).toString("dd/MM/yyyy"))) << phone.toStdString();
}

} // namespace

// The service desk's road from a customer's call to the job's actuals at
// 1366x768, typed and clicked as a user does: CRM → "Call Centre", Add,
// Harbour Marine typed (contact, phone and address follow), the call
// related to a "Job Order" and the job made with "Create Order", its
// number landing in "Linked To"; an action for Sam Fitter copied to Ana
// Desk on "Action Information" and e-mailed through the mail window; the
// call closed. Then Mobility → "Data Sheets": the demo sheet of J1005, its
// signature, check list and materials, printed, and "Update" booking its
// materials and labour as J1005's actuals. The rows stored are read back
// and each window lies whole on the screen.
#include "roadtest.h"

#include "core/frmmain.h"
#include "core/workstation.h"
#include "crm/calls/callactions.h"
#include "crm/calls/frmcallcentre.h"
#include "crm/calls/frmservicesheets.h"
#include "jobs/frmnewjob.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/timeline.h"
#include "reporting/frmcomposeemail.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QTabWidget>

namespace {

using crm::TfrmCallCentre;
using crm::TfrmServiceSheets;

class CallRoadTest : public demotest::ScreenRoadTest {
protected:
    QString ticket(int Id, const char *columns) const
    {
        return rows(QStringLiteral("select %1 from CALLNOTES where TICKETID = :T").arg(QLatin1String(columns)),
                    {{QStringLiteral("T"), Id}});
    }
    static QWidget *named(QWidget *w, const char *name)
    {
        QWidget *c = w->findChild<QWidget *>(QLatin1String(name));
        EXPECT_TRUE(c) << "no " << name;
        return c;
    }
    // The editor inside a button editor, or the editor itself.
    static QWidget *editorOf(QWidget *w)
    {
        if (qobject_cast<QLineEdit *>(w))
            return w;
        if (auto *inner = w->findChild<QLineEdit *>())
            return inner;
        return w;
    }
    // The tab of that caption made current as a click on it does.
    static void showTab(QTabWidget *tabs, const QString &caption)
    {
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i).remove(QLatin1Char('&')) == caption) {
                ASSERT_TRUE(tabs->isTabVisible(i)) << caption.toStdString() << " is hidden";
                tabs->setCurrentIndex(i);
                settle();
                return;
            }
        FAIL() << "no tab " << caption.toStdString();
    }
    // The summary row of that subject type made current.
    static void chooseSubject(TfrmServiceSheets *f, const QString &type)
    {
        ASSERT_TRUE(f->qryMasterEntry_->locate(QStringLiteral("SUBJECTTYPE"), type)) << type.toStdString();
        settle();
    }
};

TEST_F(CallRoadTest, ACallBecomesAJobItsActionIsMailedAndTheFittersSheetBooksTheJobsActuals)
{
    auto *f = openFromMenu<TfrmCallCentre>(main->CRMMenu, QStringLiteral("acCallCentre"), QStringLiteral("Call Centre"));
    ASSERT_TRUE(f);
    fitsTheScreen(f);
    picture(f, QStringLiteral("calls-1-list"));

    // The open demo call: its two actions twenty days apart on its time
    // line, by day with two divisions a day.
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("TICKETID"), 1));
    f->pcMaster->setCurrentWidget(f->tsEntry);
    settle();
    showTab(f->pcNotes, QStringLiteral("Time Line"));
    ui::TTimeLine *line = f->actionTabs()->timeLine();
    ASSERT_TRUE(line);
    const QDate today = QDate::currentDate();
    EXPECT_EQ(line->indicatorCount(), 2);
    EXPECT_EQ(line->fullStart(), today.addDays(-5));
    EXPECT_EQ(line->fullEnd(), today.addDays(16));
    EXPECT_EQ(line->divisionUnit(), ui::TTimeLine::DivisionUnit::Day);
    EXPECT_EQ(line->divisionsPerUnit(), 2);
    f->sbDetail->ensureWidgetVisible(line, 0, 0);
    settle();
    fitsTheScreen(f);
    picture(f, QStringLiteral("calls-0-timeline"));
    showTab(f->pcNotes, QStringLiteral("Call Notes"));
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();

    // A new ticket for Harbour Marine: the caller follows from the master.
    ROAD_STEP(click(f, QStringLiteral("Add")));
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    type(editorOf(f->edtCompanyName), QStringLiteral("Harbour Marine"));
    settle();
    EXPECT_EQ(fieldText(f->qryMasterEntry_, "CALLCONTACT"), QStringLiteral("Jo Pier"));
    EXPECT_EQ(fieldText(f->qryMasterEntry_, "CALLPHONEORMOBILE"), QStringLiteral("555 0301"));
    EXPECT_EQ(fieldText(f->qryMasterEntry_, "CALLADDRESS1"), QStringLiteral("14 Wharf Road"));
    EXPECT_EQ(fieldText(f->qryMasterEntry_, "SERVICEAGREEMENT"), QStringLiteral("GOLD"));
    type(editorOf(named(f, "edtBriefDescription")), QStringLiteral("Slipway cradle rollers seized"));
    choose(qobject_cast<QComboBox *>(named(f, "cbxRelatesTo")), QStringLiteral("Job Order"));
    settle();
    fitsTheScreen(f);
    picture(f, QStringLiteral("calls-2-ticket"));

    // "Create Order": the job made through its creation dialog.
    onDialog(QStringLiteral("Job Order Creation"), [](QWidget *w) {
        auto *d = qobject_cast<jobs::TfrmNewJob *>(w);
        ASSERT_TRUE(d);
        fitsTheScreen(d);
        EXPECT_EQ(d->edtCustomer->text(), QStringLiteral("Harbour Marine"));
        type(d->edtJobType, QStringLiteral("SERVICE"));
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
    });
    modalWaitMs = 20000;
    const int mark = messageMark();
    ROAD_STEP(click(f, QStringLiteral("Create Order")));
    settle(20);
    modalWaitMs = 1500;
    ASSERT_TRUE(dialogSeen[QStringLiteral("Job Order Creation")]) << shownSince(mark).toStdString();
    activate(f);
    settle();
    const QString job = fieldText(f->qryMasterEntry_, "CALLLINKEDTO");
    ASSERT_TRUE(job.startsWith(QLatin1Char('J'))) << job.toStdString() << ' ' << shownSince(mark).toStdString();
    ROAD_STEP(saveQuietly(f));
    const int id = fieldText(f->qryMasterEntry_, "TICKETID").toInt();
    ASSERT_GT(id, 0);
    EXPECT_EQ(rows(QStringLiteral("select CUSTOMER, CALLTICKETID from JOBHEADER where ORDERNUMBER = :N"),
                   {{QStringLiteral("N"), job}}),
              QStringLiteral("Harbour Marine|%1").arg(id));
    EXPECT_EQ(ticket(id, "COMPANYNAME, CALLCONTACT, CALLRELATESTO, CALLLINKEDTO, CALLSTYLE"),
              QStringLiteral("Harbour Marine|Jo Pier|Job Order|%1|SUPPORT").arg(job));
    // The agreement's steps are the ticket's.
    EXPECT_EQ(rows(QStringLiteral("select SERVICESTEPNAME from CALLNOTESTEPS where TICKETID = :T order by "
                                  "PLANNEDRESPONSETIME"),
                   {{QStringLiteral("T"), id}}),
              QStringLiteral("Respond;Attend"));

    // Further action: an action for Sam Fitter, copied to Ana Desk.
    QWidget *further = named(f, "chbxActionRequired");
    ASSERT_TRUE(further);
    further->setFocus();
    QTest::keyClick(further, Qt::Key_Space);
    settle();
    EXPECT_EQ(fieldText(f->qryMasterEntry_, "ACTIONREQUIRED"), QStringLiteral("1"));
    showTab(f->pcNotes, QStringLiteral("Action Information"));
    ROAD_STEP(click(f, QStringLiteral("Add")));
    db::SqlDataSet *actions = f->detailRows(0);
    ui::TGridDBTableView *view = f->detailRowsView(0);
    ASSERT_TRUE(actions && view);
    const int row = view->focusedRow();
    typeIntoCell(view, row, QStringLiteral("ACTIONDESCRIPTION"), QStringLiteral("Free the cradle rollers"));
    typeIntoCell(view, row, QStringLiteral("ACTIONASSIGNEDTO"), QStringLiteral("Sam Fitter"));
    typeIntoCell(view, row, QStringLiteral("ACTIONCCEDTO"), QStringLiteral("Ana Desk"));
    ROAD_STEP(saveQuietly(f));
    fitsTheScreen(f);
    f->sbDetail->ensureWidgetVisible(view, 0, 0);
    settle();
    picture(f, QStringLiteral("calls-3-action"));
    EXPECT_EQ(rows(QStringLiteral("select ACTIONDESCRIPTION, ACTIONASSIGNEDTO, ACTIONCCEDTO from CALLNOTEACTIONS "
                                  "where TICKETID = :T"),
                   {{QStringLiteral("T"), id}}),
              QStringLiteral("Free the cradle rollers|Sam Fitter|Ana Desk"));

    // "Email Action": the mail window addressed to both, the ticket's subject.
    ASSERT_TRUE(actions->locate(QStringLiteral("ACTIONDESCRIPTION"), QStringLiteral("Free the cradle rollers")));
    QString to, subject, body;
    bool mailed = false;
    whenModalUp([](QWidget *w) { return qobject_cast<reporting::TfrmComposeEmail *>(w) != nullptr; },
                [&](QWidget *w) {
                    auto *m = static_cast<reporting::TfrmComposeEmail *>(w);
                    mailed = true;
                    fitsTheScreen(m);
                    picture(m, QStringLiteral("calls-4-mail"));
                    to = m->edtTo->text() + QLatin1Char(' ') + m->edtCC->text();
                    subject = m->edtSubject->text();
                    body = m->memBody->toPlainText();
                    m->reject();
                });
    QMenu *menu = f->findChild<QMenu *>(QStringLiteral("pmnuActions"));
    ASSERT_TRUE(menu);
    QAction *email = menu->findChild<QAction *>(QStringLiteral("mnuEmailAction"));
    ASSERT_TRUE(email);
    email->trigger();
    settle();
    ASSERT_TRUE(mailed) << shownSince(mark).toStdString();
    EXPECT_TRUE(to.contains(QStringLiteral("sam.fitter@tarvane-demo.example"))) << to.toStdString();
    EXPECT_TRUE(to.contains(QStringLiteral("ana.desk@tarvane-demo.example"))) << to.toStdString();
    EXPECT_EQ(subject, QStringLiteral("Call Ticket %1: Free the cradle rollers").arg(id));
    EXPECT_TRUE(body.startsWith(QStringLiteral("<html>")) && body.contains(QStringLiteral("Slipway cradle rollers seized")))
        << body.toStdString();

    // "Close Call": closed, and off the list of open calls.
    showTab(f->pcNotes, QStringLiteral("Call Notes"));
    ROAD_STEP(click(f, QStringLiteral("Close Call")));
    EXPECT_EQ(ticket(id, "CALLSTATUS, ACTIONREQUIRED"), QStringLiteral("Closed|1"));
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    EXPECT_FALSE(f->qryMaster_->locate(QStringLiteral("TICKETID"), id));
    picture(f, QStringLiteral("calls-5-closed"));
    f->close();
    settle();

    // "Data Sheets": Sam Fitter's sheet of J1005.
    auto *s = openFromMenu<TfrmServiceSheets>(main->MobilityMenu, QStringLiteral("acMobilityServiceSheets"),
                                              QStringLiteral("Data Sheets"));
    ASSERT_TRUE(s);
    fitsTheScreen(s);
    picture(s, QStringLiteral("sheets-1-list"));
    ASSERT_TRUE(s->qryMaster_->locate(QStringLiteral("SERVICEID"), 1001));
    s->pcMaster->setCurrentWidget(s->tsEntry);
    settle();
    ASSERT_EQ(s->pcMaster->currentWidget(), s->tsEntry);
    picture(s, QStringLiteral("sheets-2-subjects"));

    chooseSubject(s, QStringLiteral("SIGNATURE"));
    s->pcMaster->setCurrentWidget(s->tsContents);
    settle();
    ASSERT_EQ(s->pcMaster->currentWidget(), s->tsContents);
    EXPECT_TRUE(s->imgPicture->isVisible());
    EXPECT_FALSE(s->imgPicture->pixmap().isNull());
    fitsTheScreen(s);
    picture(s, QStringLiteral("sheets-3-signature"));

    for (const char *subject : {"CHECKLIST", "MATERIALS"}) {
        s->pcMaster->setCurrentWidget(s->tsEntry);
        settle();
        chooseSubject(s, QLatin1String(subject));
        s->pcMaster->setCurrentWidget(s->tsContents);
        settle();
        EXPECT_TRUE(s->cxGridContents->isVisible()) << subject;
        EXPECT_GT(s->DBContentView->dataModel()->rowCount(), 0) << subject;
        fitsTheScreen(s);
        picture(s, QStringLiteral("sheets-4-") + QString::fromLatin1(subject).toLower());
    }
    EXPECT_EQ(s->qryContents_->recordCount(), 2);

    // "Print": the sheet as the firm sends it.
    modalWaitMs = 20000;
    whenModalUp([](QWidget *w) { return qobject_cast<core::TfrmPrintOption *>(w) != nullptr; },
                [](QWidget *w) { QTest::mouseClick(static_cast<core::TfrmPrintOption *>(w)->btnScreen, Qt::LeftButton); });
    const QString pdf = previewedPdf(QStringLiteral("service-sheet.pdf"), [&] { click(s, QStringLiteral("Print")); });
    modalWaitMs = 1500;
    for (const char *text : {"1001", "Harbour Marine", "J1005", "Sam Fitter", "Customer Signature"})
        EXPECT_TRUE(pdf.contains(QLatin1String(text))) << text << '\n' << pdf.toStdString();

    // "Update" on the list: J1005's actuals from the sheet, once.
    const QString before = rows(QStringLiteral("select count(*) from JOBLINESACTUALS where ORDERNUMBER = 'J1005' and "
                                               "ISSUESOURCE = 'Data Sheet'"));
    EXPECT_EQ(before, QStringLiteral("0"));
    s->pcMaster->setCurrentWidget(s->tsList);
    settle();
    ASSERT_TRUE(s->qryMaster_->locate(QStringLiteral("SERVICEID"), 1001));
    ROAD_STEP(click(s, QStringLiteral("Update")));
    EXPECT_EQ(rows(QStringLiteral("select count(*) from JOBLINESACTUALS where ORDERNUMBER = 'J1005' and "
                                  "ISSUESOURCE = 'Data Sheet' and NOINVENTORYTRANS = 1")),
              QStringLiteral("3"));
    EXPECT_EQ(rows(QStringLiteral("select INVOICEORJOBCREATED from SERVICESHEETHEADER where SERVICEID = 1001")),
              QStringLiteral("1"));
    EXPECT_FALSE(s->qryMaster_->locate(QStringLiteral("SERVICEID"), 1001));
    picture(s, QStringLiteral("sheets-5-updated"));
}

} // namespace

// The assignment board's time scale, views and outputs as a planner uses
// them: the profile's scale presets and the unit combos, the view commands,
// printing the board and one resource, the exports and their e-mails, the
// profile's reports and the board's inquiries.
#include "boardfixture.h"

#include "core/gridprinting.h"
#include "core/standins.h"
#include "core/systemsettings.h"
#include "platform/ui/actions.h"

#include <QActionGroup>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QSpinBox>
#include <QStandardPaths>
#include <QToolBar>

namespace {

using service::TfrmAssignmentBoard;
using ui::SchedulerUnit;

// Shared fixture. Outgoing e-mails and output runs go to recorders in place of the real calls, so
// a test triggers a command on the board and then reads mails or runs. The static helpers drive
// widgets with key events, and previewIntoPdf with pdfText turns a printed board into plain text
// that can be searched.
class BoardViewTest : public boardtest::BoardTest {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        // The recorders go in after the base class has set up, so they win over anything it puts
        // there. They capture this and therefore must not be called once the test object is gone.
        // Of a mail only the subject and the attachments are kept.
        coretest::standIns().SendEmailThroughClient =
            [this](const QString &subject, const QString &, const QString &, bool, bool,
                   const QStringList &attachments, const QStringList &, const QString &) {
                mails << Mail{subject, attachments};
            };
        coretest::standIns().RunOutputByName = [this](const core::OutputRunArgs &args) { runs << args; };
    }

    struct Mail {
        QString subject;
        QStringList attachments;
    };
    // Google Test builds a new fixture object for each test, so both lists start empty. A test
    // that counts more than one command clears the list in between.
    QList<Mail> mails;
    QList<core::OutputRunArgs> runs;

    // Chooses an item of a combo from the keyboard, as a user steps to it.
    static void chooseItem(QComboBox *combo, int item)
    {
        // The item must be an index the combo really has, because the loops end only when it is
        // reached. The steps in between are selected too, so their change handlers run: going from
        // 0 to 2 passes through 1.
        combo->setFocus();
        while (combo->currentIndex() < item)
            QTest::keyClick(combo, Qt::Key_Down);
        while (combo->currentIndex() > item)
            QTest::keyClick(combo, Qt::Key_Up);
        // Lets queued work finish, so the caller can check the scheduler straight after the call.
        QCoreApplication::processEvents();
    }

    // Keeps the order of the actions, so one list comparison checks names, order and number
    // together.
    static QStringList texts(const QList<QAction *> &actions)
    {
        QStringList list;
        for (QAction *a : actions)
            list << a->text();
        return list;
    }

    static void typeNumber(QSpinBox *box, int value)
    {
        box->setFocus();
        // Without the selection the digits would be inserted into the old number instead of
        // replacing it. While the box tracks the keyboard, which is Qt's default, typing 33 may
        // report 3 first and then 33.
        box->selectAll();
        QTest::keyClicks(box, QString::number(value));
        QCoreApplication::processEvents();
    }

    // The text of a PDF as pdftotext reads it, every run of blanks and line
    // breaks one blank (a narrow header breaks a name over two lines).
    static QString pdfText(const QString &path)
    {
        QProcess p;
        // The final "-" makes pdftotext write to standard output, which is read below. If the
        // program gives nothing within the wait, the result is empty, and an empty text also
        // satisfies a check that a name is absent. Pair such a check with one for a name that must
        // be present.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput()).simplified();
    }

    QString scratchPdf(const char *name) const
    {
        return QDir(testsupport::scratchDir()).filePath(QLatin1String(name));
    }

    // Answers the print preview by printing what it shows into a PDF.
    void previewIntoPdf(const QString &pdf, const std::function<void()> &meanwhile = {})
    {
        // The answer has to be set up before the preview is opened, since a modal dialog holds up
        // the code that opens it. The lambda runs after this helper has returned, so it holds
        // copies of the path and the callback.
        whenModal([pdf, meanwhile](QWidget *modal) {
            auto *preview = qobject_cast<QPrintPreviewDialog *>(modal);
            // A failed ASSERT here leaves just the lambda, not the test that called the helper.
            ASSERT_NE(preview, nullptr) << modal->objectName().toStdString();
            // Called while the preview is still open, so it sees the board in the state it has for
            // printing, before anything is put back.
            if (meanwhile)
                meanwhile();
            // The preview's own printer is redirected, so the pages written are those the preview
            // shows and no printer is needed. Rejecting the dialog afterwards gives control back
            // to the command that opened it.
            preview->printer()->setOutputFormat(QPrinter::PdfFormat);
            preview->printer()->setOutputFileName(pdf);
            preview->findChild<QPrintPreviewWidget *>()->print();
            preview->reject();
        });
    }
};

TEST_F(BoardViewTest, ScalePresetsSetTheUnitsStepAndWidth)
{
    // Written before the board opens, because the captions are expected on the buttons right away.
    // The month preset has no scale name but still has a step and a width of its own.
    exec("update ASSIGNMENTPROFILE set ASSIGNMENTDAYSCALE = 'Day-Hour', ASSIGNMENTDAYSTEP = 15, "
         "ASSIGNMENTDAYWIDTH = 100, ASSIGNMENTDAYCAPTION = 'Daily', ASSIGNMENTWEEKSCALE = 'Week-Day', "
         "ASSIGNMENTWEEKSTEP = 30, ASSIGNMENTWEEKWIDTH = 40, ASSIGNMENTWEEKCAPTION = 'Weekly', "
         "ASSIGNMENTMONTHSCALE = null, ASSIGNMENTMONTHSTEP = 10, ASSIGNMENTMONTHWIDTH = 25, "
         "ASSIGNMENTMONTHCAPTION = 'Blank', DEFAULTSCALE = '1' where PROFILENAME = 'SERVICE'");
    TfrmAssignmentBoard *b = openBoard();
    ASSERT_NE(b, nullptr);
    ui::TScheduler *s = b->Scheduler;
    EXPECT_EQ(texts(b->barScaleButtons->actions()), (QStringList{QStringLiteral("Daily"), QStringLiteral("Weekly"), QStringLiteral("Blank")}));

    struct Case {
        int button;
        SchedulerUnit major, minor;
        QString majorText, minorText;
        int step, width;
    };
    // The blank name leaves the week over days of the button before.
    const Case cases[] = {
        {2, SchedulerUnit::Week, SchedulerUnit::Day, QStringLiteral("Week"), QStringLiteral("Day"), 30, 40},
        {3, SchedulerUnit::Week, SchedulerUnit::Day, QStringLiteral("Week"), QStringLiteral("Day"), 10, 25},
        {1, SchedulerUnit::Day, SchedulerUnit::Hour, QStringLiteral("Day"), QStringLiteral("Hour"), 15, 100},
    };
    // The order of the cases matters. Weekly runs first, so Blank finds Week over Day in force and
    // changes only the step to 10 and the width to 25; run after Daily it would find Day over
    // Hour.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        // Cases count buttons from 1 and the action list counts from 0, so button 2 is action 1.
        b->barScaleButtons->actions().at(c.button - 1)->trigger();
        QCoreApplication::processEvents();
        EXPECT_TRUE(b->barScaleButtons->actions().at(c.button - 1)->isChecked());
        EXPECT_EQ(s->majorUnit(), c.major);
        EXPECT_EQ(s->minorUnit(), c.minor);
        // The combos are checked as well as the scheduler, so a preset that changes the grid but
        // leaves the combos behind fails.
        EXPECT_EQ(b->cmbMajorUnit->currentText(), c.majorText);
        EXPECT_EQ(b->cmbMinorUnit->currentText(), c.minorText);
        EXPECT_EQ(s->timeStep(), c.step);
        EXPECT_EQ(s->minorWidth(), c.width);
    }
    closeBoard(b);
}

TEST_F(BoardViewTest, TheMinorUnitTakesTheWidthOfItsSpinEdit)
{
    TfrmAssignmentBoard *b = openBoard();
    ASSERT_NE(b, nullptr);
    ui::TScheduler *s = b->Scheduler;
    // Both widths are typed before the unit is chosen and differ on purpose: a minor width of 33
    // after choosing Month proves that the month's box was read and not the day's 44.
    typeNumber(b->mnusedtMonthWidth, 33);
    typeNumber(b->mnusedtDayWidth, 44);
    chooseItem(b->cmbMinorUnit, 2);
    EXPECT_EQ(s->minorUnit(), SchedulerUnit::Month);
    EXPECT_EQ(s->minorWidth(), 33);
    // Another unit's width shows but sizes nothing; the shown unit's does.
    typeNumber(b->mnusedtDayWidth, 55);
    EXPECT_EQ(b->mnusedtDayWidth->value(), 55);
    EXPECT_EQ(s->minorWidth(), 33);
    // The month is the minor unit now, so its box takes effect at once, without choosing the unit
    // again.
    typeNumber(b->mnusedtMonthWidth, 61);
    EXPECT_EQ(s->minorWidth(), 61);

    // A major unit re-syncs both combos from the grid: a year over months.
    chooseItem(b->cmbMajorUnit, 4);
    EXPECT_EQ(s->majorUnit(), SchedulerUnit::Year);
    EXPECT_EQ(b->cmbMajorUnit->currentText(), QStringLiteral("Year"));
    EXPECT_EQ(b->cmbMinorUnit->currentText(), QStringLiteral("Month"));

    // The time step from the "Minutes" combo.
    chooseItem(b->cmbMinorUnit, 0);
    chooseItem(b->mnuStepMinutes, b->mnuStepMinutes->findText(QStringLiteral("10")));
    EXPECT_EQ(s->timeStep(), 10);
    closeBoard(b);
}

TEST_F(BoardViewTest, TheViewCommandsSetTheScheduler)
{
    TfrmAssignmentBoard *b = openBoard();
    ASSERT_NE(b, nullptr);
    ui::TScheduler *s = b->Scheduler;
    auto named = [b](const char *name) {
        QAction *a = b->findChild<QAction *>(QLatin1String(name));
        // An ASSERT cannot be used in a lambda that returns a value, so a missing action is
        // reported here by name.
        EXPECT_NE(a, nullptr) << name;
        return a;
    };
    EXPECT_TRUE(named("mnuGroupByResource")->isChecked());
    named("mnuGroupByDate")->trigger();
    EXPECT_EQ(s->grouping(), ui::SchedulerGrouping::Date);
    named("mnuGroupByNone")->trigger();
    EXPECT_EQ(s->grouping(), ui::SchedulerGrouping::None);
    EXPECT_FALSE(named("mnuGroupByResource")->isChecked());

    EXPECT_TRUE(named("mnuViewAtLeft")->isChecked());
    named("mnuViewAtRight")->trigger();
    EXPECT_EQ(s->viewPosition(), ui::SchedulerViewPosition::Right);
    EXPECT_FALSE(named("mnuViewAtLeft")->isChecked());

    // Each toggle sets its view while down and clears it when released.
    struct Toggle {
        QAction *action;
        std::function<bool()> on;
    };
    const Toggle toggles[] = {{b->mnuWorkDaysOnly, [s] { return s->workDaysOnly(); }},
                              {b->mnuWorkTimeOnly, [s] { return s->workTimeOnly(); }},
                              {b->mnuAssignmentBarDetail, [s] { return s->barDetail(); }}};
    for (const Toggle &t : toggles) {
        SCOPED_TRACE(t.action->text().toStdString());
        t.action->trigger();
        // Comparing the two states alone would also pass if the trigger did nothing, so the next
        // line requires the view to be on. Each toggle must therefore start released.
        EXPECT_EQ(t.on(), t.action->isChecked());
        EXPECT_TRUE(t.on());
        t.action->trigger();
        EXPECT_FALSE(t.on());
    }

    // Paging: a value sets it, zero leaves it; the menu shows what is in force.
    auto *perPage = b->findChild<QSpinBox *>(QStringLiteral("mnusedtResourcesPerPage"));
    ASSERT_NE(perPage, nullptr);
    typeNumber(perPage, 2);
    EXPECT_EQ(s->resourcesPerPage(), 2);
    typeNumber(perPage, 0);
    EXPECT_EQ(s->resourcesPerPage(), 2);
    // Set on the scheduler behind the menu's back. The box still shows the earlier entry until the
    // menu is about to open, and emitting that signal refreshes it without a popup.
    s->setResourcesPerPage(7);
    emit b->mnuResources->aboutToShow();
    EXPECT_EQ(perPage->value(), 7);

    // Ctrl+G: the scheduler's go-to-date dialog.
    bool asked = false;
    // Set up before the key press, because the dialog blocks until it is closed. The object name
    // is compared, so some other dialog opening would leave asked false.
    whenModal([&asked](QWidget *modal) {
        asked = modal->objectName() == QLatin1String("GoToDateDialog");
        closeModal(modal);
    });
    // A window's shortcut is matched only while that window is active, so the board is activated
    // before the keys are sent.
    activate(b);
    QTest::keyClick(b, Qt::Key_G, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_TRUE(asked);

    // "Legend" on the filtering bar.
    QString legend;
    whenModal([&legend](QWidget *modal) {
        legend = modal->windowTitle();
        closeModal(modal);
    });
    named("mnuLegend")->trigger();
    EXPECT_EQ(legend, QStringLiteral("Legend"));
    closeBoard(b);
}

TEST_F(BoardViewTest, PrintingOneResourcePutsTheBoardBack)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    addBar(1, kAlex, 0, 480, 600, QStringLiteral("Fit pump"));
    addBar(2, kJo, 0, 540, 660, QStringLiteral("Bench test"));
    addBar(3, kVan, 0, 600, 720, QStringLiteral("Van run"));
    TfrmAssignmentBoard *b = openBoard();
    ASSERT_NE(b, nullptr);
    ui::TScheduler *s = b->Scheduler;
    // Hidden beforehand, so putting the board back must restore the earlier selection; simply
    // showing every resource again would fail the checks at the end.
    s->setResourceVisible(resourceOf(b, QStringLiteral("VAN1")), false);
    const QTime start = s->workStart(), finish = s->workFinish();

    // The whole board on paper: every resource shown.
    const QString whole = scratchPdf("board.pdf");
    previewIntoPdf(whole);
    b->findChild<QAction *>(QStringLiteral("mnuPreview"))->trigger();
    QString text = pdfText(whole);
    EXPECT_TRUE(text.contains(QStringLiteral("Alex Field"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Jo Bench")));
    EXPECT_FALSE(text.contains(QStringLiteral("VAN1")));

    // Jo Bench alone, the whole day worked while it prints.
    const QString one = scratchPdf("jo.pdf");
    QStringList shownWhilePrinting;
    QTime startWhilePrinting, finishWhilePrinting;
    // Capturing by reference works because the lambda runs inside PrintThisResource, while these
    // locals are alive. The values are copied out there, as the board has its own hours and
    // resources back by the time the call returns.
    previewIntoPdf(one, [&] {
        shownWhilePrinting = shownResources(b);
        startWhilePrinting = s->workStart();
        finishWhilePrinting = s->workFinish();
    });
    // Stands for the choice from a resource's menu: PrintThisResource takes the resource to print
    // from this field, so it has to be set first.
    b->FMenuResource = resourceOf(b, QStringLiteral("Jo Bench"));
    b->PrintThisResource(true);
    EXPECT_EQ(shownWhilePrinting, QStringList{QStringLiteral("Jo Bench")});
    EXPECT_EQ(startWhilePrinting, QTime(0, 0, 1));
    EXPECT_EQ(finishWhilePrinting, QTime(23, 59, 59));
    text = pdfText(one);
    EXPECT_TRUE(text.contains(QStringLiteral("Jo Bench"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Alex Field")));

    // Afterwards: the van still hidden, the others shown, the hours back.
    EXPECT_EQ(shownResources(b), (QStringList{QStringLiteral("Alex Field"), QStringLiteral("Jo Bench")}));
    EXPECT_FALSE(s->resources().at(resourceOf(b, QStringLiteral("VAN1"))).visible);
    EXPECT_EQ(s->workStart(), start);
    EXPECT_EQ(s->workFinish(), finish);
    closeBoard(b);
}

TEST_F(BoardViewTest, EmailSendsTheExportWithItsSubject)
{
    addBar(1, kAlex, 0, 480, 600, QStringLiteral("Fit pump"));
    TfrmAssignmentBoard *b = openBoard();
    ASSERT_NE(b, nullptr);
    struct Case {
        const char *item;
        QString subject;
        QString extension;
        QByteArray starts;
        bool plainText; // the bar's caption readable in the bytes
    };
    // The caption is searched for in the HTML, XML and CSV bytes, but not in the PDF or XLS.
    const Case cases[] = {
        {"mnuEmailPDF", QStringLiteral("PDF Document Attached"), QStringLiteral("pdf"), "%PDF", false},
        {"mnuEmailXLS", QStringLiteral("XLS Document Attached"), QStringLiteral("xls"), "", false},
        {"mnuEmailHTML", QStringLiteral("HTML Document Attached"), QStringLiteral("html"), "", true},
        {"mnuEmailXML", QStringLiteral("XML Document Attached"), QStringLiteral("xml"), "<?xml", true},
        {"mnuEmailCSV", QStringLiteral("CSV Document Attached"), QStringLiteral("csv"), "", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        // Cleared on each pass, so a size of 1 counts the mail of this item alone.
        mails.clear();
        QAction *item = b->findChild<QAction *>(QLatin1String(c.item));
        ASSERT_NE(item, nullptr);
        item->trigger();
        ASSERT_EQ(mails.size(), 1);
        EXPECT_EQ(mails[0].subject, c.subject);
        // One file each: the PDF already carries its ".pdf" name, and no
        // stylesheet is written beside the XML.
        ASSERT_EQ(mails[0].attachments.size(), 1) << mails[0].attachments.join(',').toStdString();
        const QString file = mails[0].attachments[0];
        EXPECT_TRUE(file.endsWith(QLatin1Char('.') + c.extension)) << file.toStdString();
        // Read after the command has returned, so the exported file must outlive the mail call.
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        EXPECT_FALSE(bytes.isEmpty());
        EXPECT_TRUE(bytes.startsWith(c.starts));
        if (c.plainText) {
            EXPECT_TRUE(bytes.contains("Fit pump"));
        }
    }
    closeBoard(b);
}

TEST_F(BoardViewTest, AFailedOrCancelledExportOpensNoMail)
{
    TfrmAssignmentBoard *b = openBoard();
    ASSERT_NE(b, nullptr);
    // The PDF cannot be written where a folder stands in its way.
    const QString blocked = core::GetPrivateTempDirectory() + QStringLiteral("pdffile.pdf");
    // A plain file left at this path would keep mkpath from making the folder. The path must be
    // the very one the PDF export writes to, or the export would succeed and send a mail.
    QFile::remove(blocked);
    ASSERT_TRUE(QDir().mkpath(blocked));
    b->findChild<QAction *>(QStringLiteral("mnuEmailPDF"))->trigger();
    EXPECT_TRUE(mails.isEmpty());
    EXPECT_EQ(ui::shownMessages().size(), 1);
    // Removed again so that the folder does not block a later PDF export.
    QDir(blocked).removeRecursively();

    // "Export" asks for a file; cancelled, nothing is written or mailed.
    {
        // The braces end this answer's life before the next one is made, so the cancel does not
        // carry over to the second export.
        coretest::FileDialogAnswer cancel{QString()};
        b->findChild<QAction *>(QStringLiteral("mnuExportCSV"))->trigger();
    }
    EXPECT_TRUE(mails.isEmpty());
    // Chosen, the file holds the bars.
    const QString csv = QDir(testsupport::scratchDir()).filePath(QStringLiteral("board.csv"));
    {
        coretest::FileDialogAnswer choose{csv};
        b->findChild<QAction *>(QStringLiteral("mnuExportCSV"))->trigger();
    }
    EXPECT_TRUE(QFile::exists(csv));
    EXPECT_TRUE(mails.isEmpty());
    closeBoard(b);
}

TEST_F(BoardViewTest, ReportsAreTheProfilesAndInquiriesTheBoards)
{
    const QString insert = QStringLiteral(
        "insert into OUTPUTMASTER (SYSUNIQUEID, OUTPUTGROUP, OUTPUTLEVEL, OUTPUTNAME, OUTPUTTYPE, INCLUDEMAIN, "
        "MENUORDER, SPECIFICSCREEN, REPORTORFORM) values (%1)");
    // The rows are built to be told apart. Reports need type 0, the SERVICE screen and 'Report':
    // Night Sheet and Job Card each miss one of these, although their orders 5 and 7 would put
    // them first. Inquiries need type 4 and this board's group, which leaves out Job Inquiry.
    // Wanted rows go in against their menu order, 20 before 10 and 30 before 25, so a menu in
    // insertion order fails.
    for (const char *row : {"1, 'Assignment Board', 'System', 'Week Sheet', 0, 1, 20, 'SERVICE', 'Report'",
                            "2, 'Assignment Board', 'System', 'Day Sheet', 0, 1, 10, 'SERVICE', 'Report'",
                            "3, 'Assignment Board', 'System', 'Night Sheet', 0, 1, 5, 'NIGHT', 'Report'",
                            "4, 'Assignment Board', 'System', 'Job Card', 0, 1, 7, 'SERVICE', 'Form'",
                            "5, 'Assignment Board', 'System', 'Open Bars', 4, 1, 30, null, null",
                            "6, 'Assignment Board', 'System', 'Late Bars', 4, 1, 25, null, null",
                            "7, 'Jobs', 'System', 'Job Inquiry', 4, 1, 1, null, null"})
        exec(insert.arg(QLatin1String(row)));
    // Comes after the inserts and before the board opens, so the reports menu is built from the
    // new rows.
    refreshReads();
    TfrmAssignmentBoard *b = openBoard();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(texts(b->mnuReports->actions()), (QStringList{QStringLiteral("Day Sheet"), QStringLiteral("Week Sheet")}));
    b->mnuReports->actions().at(1)->trigger();
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].OutputName, QStringLiteral("Week Sheet"));
    EXPECT_EQ(runs[0].OutputType, 0);

    // Rebuilt each time it opens, in menu order.
    runs.clear();
    emit b->mnuInquiries->aboutToShow();
    EXPECT_EQ(texts(b->mnuInquiries->actions()), (QStringList{QStringLiteral("Late Bars"), QStringLiteral("Open Bars")}));
    b->mnuInquiries->actions().at(1)->trigger();
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].OutputName, QStringLiteral("Open Bars"));
    EXPECT_EQ(runs[0].OutputType, 4);
    EXPECT_EQ(runs[0].LayoutID, QStringLiteral("Default"));
    closeBoard(b);
}

} // namespace

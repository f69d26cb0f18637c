// The preview pane beside the operations centre's activity list: which
// pages an activity's kind shows, the inquiry laid out once per activity
// type, the report prepared by the real runner, the note and document
// headers, the company pages and a ticket's time line; and the builders
// that lay out a grid or a field list from whatever a statement read.
#include "crmtest.h"

#include "centrestub.h"

#include "../core/standins.h"
#include "common/datasetlayouts.h"
#include "common/storedselect.h"
#include "core/fieldlookups.h"
#include "core/outputhost.h"
#include "crm/centre/activitycontext.h"
#include "crm/centre/activitypreview.h"
#include "platform/db/dataset.h"
#include "platform/os/shell.h"
#include "platform/report/preview.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/timeline.h"
#include "platform/ui/verticalgrid.h"
#include "reporting/outputs/outputdefinitions.h"
#include "reporting/reportingservices.h"
#include "reporting/reportingsettings.h"
#include "reporting/runner/reportrunner.h"

#include <QAction>
#include <QDir>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The centre as the pane sees it: a selection the test sets and a list of
// one row, read through the database like the real list.
class FakeCentre : public crmtest::CentreStub {
public:
    // Firebird cannot type a bare parameter in a select list, so each one is cast. RDB$DATABASE
    // holds a single row, so opening the list gives back just the three values set as parameters.
    FakeCentre()
        : CentreStub(QStringLiteral(
              "select cast(:UNIQUEID as varchar(20)) as UNIQUEID, cast(:ACTIVITYTYPE as varchar(50)) as ACTIVITYTYPE, "
              "cast(:ACTIVITYID as varchar(50)) as ACTIVITYID from RDB$DATABASE"))
    {
    }

    // The kind comes from the activity table by way of the current row's type, so "Invoice" gives
    // "Sales Invoice" and a type without a row there gives no kind. The pane is therefore tested
    // with the same mapping that SetUp writes.
    QString currentKind() const override
    {
        return core::GetFieldValueByKey(QStringLiteral("OPCENTREACTIVITIES"), QStringLiteral("SCREENORTABLENAME"),
                                        currentValue(QStringLiteral("ACTIVITYTYPE")).toString(),
                                        QStringLiteral("ACTIVITYTYPE"), true);
    }
    // Calls are appended rather than overwritten, so a test can tell one call from two.
    void showAssetRelationship(const QString &AssetName) override { relationships << AssetName; }
    void setPriorityState(bool Shown, bool IsPriority) override
    {
        // The latest call wins here. A test that wants to know whether the call came at all must
        // first set the opposite value.
        priorityShown = Shown;
        priority = IsPriority;
    }

    QStringList relationships;
    bool priorityShown = false;
    bool priority = false;
};

// Puts a visible pane in a fake centre over a freshly configured database. Tests write their rows
// with exec, call refreshReads so that the pane's reads find them, and then use moveTo for an
// activity or listOpened for a company. The widgets go before the database fixture beneath them
// does.
class ActivityPreviewTest : public crmtest::CrmTest {
protected:
    void SetUp() override
    {
        CrmTest::SetUp();
        // The rules need a row to exist: a test changes them with a plain update, which would do
        // nothing on an empty table.
        if (count(QStringLiteral("select count(*) from OPCENTRERULES")) == 0)
            exec(QStringLiteral("insert into OPCENTRERULES default values"));
        // The left name is the activity type and the right one the kind it maps to. They differ in
        // places ("Payment" is a "Customer Payment") so that code mixing up the two would show.
        // "Odd Thing" has a kind with no pages of its own and falls back to the bare inquiry.
        const std::pair<const char *, const char *> kinds[] = {
            {"Invoice", "Sales Invoice"}, {"Sales Order", "Sales Order"}, {"Payment", "Customer Payment"},
            {"History Note", "History Note"}, {"Email", "Email"},       {"Document", "Document"},
            {"Call Ticket", "Call Ticket"},   {"POS Sale", "POS"},        {"Odd Thing", "Something Else"}};
        // The test names its own activity types in place of the seeded ones.
        exec(QStringLiteral("delete from OPCENTREACTIVITIES"));
        // The pairs are written for the company type 'Customer'. The match is on company type and
        // activity type, so a type listed twice would overwrite its earlier kind instead of adding
        // a second row.
        for (const auto &[type, kind] : kinds)
            exec(QStringLiteral("update or insert into OPCENTREACTIVITIES (COMPANYTYPE, ACTIVITYTYPE, SCREENORTABLENAME) "
                                "values ('Customer', :T, :K) matching (COMPANYTYPE, ACTIVITYTYPE)"),
                 {{QStringLiteral("T"), QLatin1String(type)}, {QStringLiteral("K"), QLatin1String(kind)}});
        // Each test says which types preview what.
        exec(QStringLiteral("delete from OPCENTREPREVIEW"));
        refreshReads();
        // The centre must exist first: the pane takes it both as the centre it talks to and as its
        // parent widget.
        centre = std::make_unique<FakeCentre>();
        centre->resize(1366, 768);
        preview = new crm::TActivityPreview(*centre, centre.get());
        auto *layout = new QVBoxLayout(centre.get());
        layout->addWidget(preview);
        // A Qt widget counts as visible only while all its ancestors are shown, so without this
        // the toolbar checks would read false whatever the pane did.
        centre->show();
        // The rules are read here, after the rules row is in place. A test that changes them later
        // has to call loadRules again.
        preview->loadRules();
        testsupport::setUpDone("ActivityPreviewTest");
    }

    // Undoes what a test may have replaced, then takes down the widgets, and the database fixture
    // last, as the pane and the list hold datasets on that database.
    void TearDown() override
    {
        // A test may have put the runner or a recorder in place.
        core::installOutputHost(nullptr);
        coretest::installStandIns();
        // The openers that tests install write to a list local to the test. Clearing the opener
        // keeps a later call from reaching a list that is gone.
        os::setDesktopOpener({});
        // The pane is a child of the centre and is deleted with it on the next line, so the bare
        // pointer is dropped first.
        preview = nullptr;
        centre.reset();
        CrmTest::TearDown();
    }

    // The list comes to rest on a row of that type and id.
    void moveTo(const QString &Type, const QVariant &Id, const QVariant &UniqueId = QVariant())
    {
        // The order is that of a move in a list: the pane lets go of the old row while it is still
        // current, the list is read again for the new one, and then the pane is asked to show it.
        // The list is closed before its parameters change, so that the new values are used by the
        // next open.
        preview->leavingRow();
        centre->list->close();
        centre->list->setParam(QStringLiteral("UNIQUEID"), UniqueId);
        centre->list->setParam(QStringLiteral("ACTIVITYTYPE"), Type);
        centre->list->setParam(QStringLiteral("ACTIVITYID"), Id);
        centre->list->open();
        preview->ShowActivityPreview();
        settle();
    }

    // processEvents leaves objects given to deleteLater alone when it is called outside an event
    // loop, so their deletion is sent by hand. Several rounds are run because handling one event
    // can post another, such as a delayed read that then rebuilds a grid.
    static void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    QString front() const { return preview->tabText(preview->currentIndex()); }

    // The result keeps the order of Captions, not that of the tabs, so expected lists must be
    // written in that order. A page that is shown but not asked about goes unnoticed here.
    QStringList shownOf(const QStringList &Captions) const
    {
        QStringList shown;
        for (const QString &c : Captions)
            if (preview->isPageShown(c))
                shown << c;
        return shown;
    }

    // An inquiry (output type 4) of a master and one detail statement.
    void addInquiry(const QString &Name, const QString &Title, const QString &Master, const QString &Detail)
    {
        // The master statement finds its row by SCREENPARAM, which the pane fills with the
        // activity's id. An empty Detail makes an inquiry without detail lines.
        exec(QStringLiteral("insert into OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, OUTPUTLEVEL, ANALYSISTITLE, MASTERSQL, "
                            "DETAILSQL1) values (:N, 4, 'System', :T, :M, :D)"),
             {{QStringLiteral("N"), Name},
              {QStringLiteral("T"), Title},
              {QStringLiteral("M"), Master},
              {QStringLiteral("D"), Detail}});
    }

    // Ties an activity type to a report and an inquiry by their output names. An empty string for
    // either leaves the type without it.
    void previewRow(const QString &Type, const QString &Report, const QString &Inquiry)
    {
        exec(QStringLiteral("insert into OPCENTREPREVIEW (ACTIVITYTYPE, REPORTNAME, INQUIRYNAME) values (:A, :R, :I)"),
             {{QStringLiteral("A"), Type}, {QStringLiteral("R"), Report}, {QStringLiteral("I"), Inquiry}});
    }

    // Writes a header dated today and a single line. Code serves as both line code and
    // description, so either column identifies the invoice.
    void invoice(const QString &Number, const char *Customer, const char *Code, const char *Amount)
    {
        exec(QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, INVOICEDATE, INVOICEDUEDATE, CUSTOMER, "
                            "INVOICEORCREDIT) values (:N, current_date, current_date, :C, 'Invoice')"),
             {{QStringLiteral("N"), Number}, {QStringLiteral("C"), QLatin1String(Customer)}});
        // The amount travels as text and is cast by the database, so "115.00" is stored exactly
        // and does not pass through a binary floating-point number.
        exec(QStringLiteral("insert into SALESINVOICELINES (INVOICENUMBER, GROUPNO, LINENUMBER, LINECODE, "
                            "LINEDESCRIPTION, INVOICEQTY, EXTENDEDNETTPRICE) "
                            "values (:N, 1, 10, :L, :L, 2, cast(:A as numeric(18,2)))"),
             {{QStringLiteral("N"), Number},
              {QStringLiteral("L"), QLatin1String(Code)},
              {QStringLiteral("A"), QLatin1String(Amount)}});
    }

    // Finds a part of the pane by its object name. The result is null when the name is unknown or
    // belongs to a widget of another class, so renaming a control in the pane breaks these tests.
    template <class T>
    T *child(const char *Name) const
    {
        return preview->findChild<T *>(QLatin1String(Name));
    }

    // Owns the pane too, as its parent.
    std::unique_ptr<FakeCentre> centre;
    crm::TActivityPreview *preview = nullptr;
};

// Each kind shows its own pages and brings one forward; the toolbar offers
// what the kind's document allows.
TEST_F(ActivityPreviewTest, EachKindShowsItsPagesAndToolbar)
{
    addCustomer(QStringLiteral("Harbour Marine"));
    const int note = 71001;
    // The note is a priority note, so that the value handed to the centre can be told from the
    // false it starts with.
    exec(QStringLiteral("insert into NOTESHISTORYMASTER (SYSUNIQUEID, HISTORYNOTEREFERENCE, PRIORITYNOTE) "
                        "values (:K, 'Rang about the hull', 1)"),
         {{QStringLiteral("K"), note}});
    refreshReads();
    // The pages that depend on the activity's kind. The expected lists below follow this order.
    const QStringList five = {QStringLiteral("Inquiry"), QStringLiteral("Time Line"), QStringLiteral("Email"),
                              QStringLiteral("Notes"), QStringLiteral("Documents")};
    struct Case {
        const char *type;
        QVariant id;
        QStringList shown;
        const char *front;
        bool priorityShown;
        // The last three are compared only where the toolbar is shown; in the other rows their
        // values mean nothing.
        bool toolbar, open, print, showImages;
    };
    // Of the activities named here the test writes only the note. The pages are expected to follow
    // the kind alone, even when the record behind the row cannot be found.
    const Case cases[] = {
        {"History Note", note, {"Notes"}, "Notes", true, false, false, false, false},
        {"Email", "E1", {"Email"}, "Email", false, true, false, true, true},
        {"Document", "5", {"Documents"}, "Documents", false, false, false, false, false},
        {"Call Ticket", "12", {"Inquiry", "Time Line"}, "Inquiry", false, true, true, false, false},
        {"Invoice", "INV1", {"Inquiry"}, "Inquiry", false, true, true, true, false},
        {"Payment", "7", {"Inquiry"}, "Inquiry", false, true, true, false, false},
        {"POS Sale", "3", {"Inquiry"}, "Inquiry", false, false, false, false, false},
        {"Odd Thing", "1", {"Inquiry"}, "Inquiry", false, false, false, false, false},
        // A type that is not configured has no kind.
        {"Unlisted", "1", {}, "About", false, false, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        // Set to the opposite of what is expected, so that the check below passes only if the pane
        // told the centre during this move. For "Email", which expects false, it starts as true.
        centre->priorityShown = !c.priorityShown;
        moveTo(QLatin1String(c.type), c.id);
        EXPECT_EQ(shownOf(five), c.shown);
        EXPECT_EQ(front(), QLatin1String(c.front));
        EXPECT_EQ(centre->priorityShown, c.priorityShown);
        QToolBar *bar = preview->previewToolbar();
        EXPECT_EQ(bar->isVisible(), c.toolbar);
        // The actions of a hidden bar are not visible whatever the pane chose for them, so they
        // would prove nothing.
        if (!c.toolbar)
            continue;
        // The bar sits on the page in front: on Email for an e-mail, on Inquiry for an invoice. It
        // has to be moved to the new page when the kind changes.
        EXPECT_EQ(bar->parentWidget(), preview->currentWidget());
        EXPECT_EQ(preview->acOpen->isVisible(), c.open);
        EXPECT_EQ(preview->acPrint->isVisible(), c.print);
        EXPECT_EQ(bar->findChild<QAction *>(QStringLiteral("acShowImages"))->isVisible(), c.showImages);
    }
    // The note's own priority reached the centre ("Set to False" follows).
    moveTo(QStringLiteral("History Note"), note);
    EXPECT_TRUE(centre->priority);

    // "Open" only for a user who may open the document's screen.
    ui::TAction *invoicing = core::dmModule()->MainActions->find(QStringLiteral("acInvoicing"));
    // This action is shared by the whole program, so the guard below enables it again even when a
    // check fails, or later tests would find "Open" gone.
    ASSERT_TRUE(invoicing);
    invoicing->setEnabled(false);
    const auto enabledBack = qScopeGuard([invoicing] { invoicing->setEnabled(true); });
    // The toolbar is worked out when a row is shown, so the row is entered anew after the right is
    // taken away. "Print" does not depend on that right and must stay.
    moveTo(QStringLiteral("Invoice"), QStringLiteral("INV1"));
    EXPECT_FALSE(preview->acOpen->isVisible());
    EXPECT_TRUE(preview->acPrint->isVisible());
}

// An e-mail's page shows its subject, sender and text.
TEST_F(ActivityPreviewTest, TheEmailPageShowsTheMessage)
{
    // The record's own key (73001) differs from its e-mail id (M-17). The row below carries the
    // latter, so looking it up by the wrong column finds nothing.
    exec(QStringLiteral("insert into EMAILLOG (SYSUNIQUEID, EMAILID, EMAILSUBJECT, EMAILFROMADDRESS, EMAILBODY) values "
                        "(73001, 'M-17', 'Hull survey booked', 'skipper@harbour.example', 'See you <Monday>.')"));
    refreshReads();
    moveTo(QStringLiteral("Email"), QStringLiteral("M-17"), QStringLiteral("M-17"));
    auto *header = child<QTextBrowser>("EmailHeader");
    ASSERT_NE(header, nullptr);
    // The plain text is compared, so the markup the header uses can change without breaking the
    // test.
    const QString text = header->toPlainText();
    for (const char *part : {"Hull survey booked", "skipper@harbour.example"})
        EXPECT_TRUE(text.contains(QLatin1String(part))) << part << " in " << text.toStdString();
    // A plain e-mail's text shows as it is, markup-like words and all.
    auto *body = child<QPlainTextEdit>("EmailPlainView");
    ASSERT_NE(body, nullptr);
    // Read as HTML, the bracketed word would pass for an unknown tag and vanish from the text.
    EXPECT_EQ(body->toPlainText(), QStringLiteral("See you <Monday>."));
}

// The inquiry is laid out once for a run of rows of one type: the second
// invoice keeps the field list's rows, a sales order lays it out afresh.
// The detail follows its master by the fields of its parameters' names.
TEST_F(ActivityPreviewTest, TheInquiryIsLaidOutOncePerActivityType)
{
    addCustomer(QStringLiteral("Harbour Marine"));
    invoice(QStringLiteral("INV1"), "Harbour Marine", "ROPE", "115.00");
    invoice(QStringLiteral("INV2"), "Harbour Marine", "CHAIN", "130.00");
    exec(QStringLiteral("insert into SALESHEADER (ORDERNUMBER, CUSTOMER, ORDERDATE) values ('SO9', 'Harbour Marine', "
                        "current_date)"));
    // For the row INV1 the master finds the header with that number. Its INVOICENUMBER field then
    // fills the detail's parameter of the same name, which finds the ROPE line. The master must
    // therefore select each field the detail asks for.
    addInquiry(QStringLiteral("T Invoice"), QStringLiteral("Invoice Details"),
               QStringLiteral("select INVOICENUMBER, CUSTOMER from SALESINVOICEHEADER where INVOICENUMBER = "
                              ":SCREENPARAM"),
               QStringLiteral("select LINECODE, EXTENDEDNETTPRICE from SALESINVOICELINES where INVOICENUMBER = "
                              ":INVOICENUMBER"));
    // An inquiry with three fields and no detail, so both the rows and the columns of the
    // invoice's layout have to give way to it.
    addInquiry(QStringLiteral("T Order"), QStringLiteral("Order Details"),
               QStringLiteral("select ORDERNUMBER, CUSTOMER, ORDERDATE from SALESHEADER where ORDERNUMBER = "
                              ":SCREENPARAM"),
               QString());
    previewRow(QStringLiteral("Invoice"), QString(), QStringLiteral("T Invoice"));
    previewRow(QStringLiteral("sales order"), QString(), QStringLiteral("T Order"));
    refreshReads();

    auto *fields = child<ui::TDBVerticalGrid>("DBVerticalGridInquiry");
    auto *lines = child<ui::TGridDBTableView>("DBViewInquiryDetail");
    ASSERT_TRUE(fields && lines);
    auto *title = child<QGroupBox>("grpInquiry");
    // Reads the rows afresh on each call, as they are replaced when another type is laid out.
    const auto captions = [fields] {
        QStringList c;
        for (const ui::TVerticalGridRow *r : fields->rows())
            c << r->caption();
        return c;
    };

    moveTo(QStringLiteral("Invoice"), QStringLiteral("INV1"));
    EXPECT_EQ(title->title(), QStringLiteral("Invoice Details"));
    EXPECT_EQ(captions(), (QStringList{QStringLiteral("INVOICENUMBER"), QStringLiteral("CUSTOMER")}));
    // A QPointer turns null when its object is deleted. It thus shows whether the row object
    // itself was kept, which equal captions could not, since a rebuilt row would carry the same
    // one.
    QPointer<ui::TVerticalGridRow> firstRow = fields->rows().value(0);
    QPointer<ui::TGridColumn> firstColumn = lines->columns().value(0);
    EXPECT_EQ(fields->recordModel()->text(0), QStringLiteral("INV1"));
    EXPECT_EQ(lines->dataModel()->text(0, 0), QStringLiteral("ROPE"));

    moveTo(QStringLiteral("Invoice"), QStringLiteral("INV2"));
    settle();
    // The same objects with new contents: the layout was kept while the master and its detail were
    // read again for INV2.
    EXPECT_EQ(fields->rows().value(0), firstRow.data());
    EXPECT_EQ(lines->columns().value(0), firstColumn.data());
    EXPECT_EQ(fields->recordModel()->text(0), QStringLiteral("INV2"));
    EXPECT_EQ(lines->dataModel()->text(0, 0), QStringLiteral("CHAIN"));
    EXPECT_EQ(preview->preparedActivityType(), QStringLiteral("Invoice"));

    // The order's preview row is found whatever the letter case.
    moveTo(QStringLiteral("Sales Order"), QStringLiteral("SO9"));
    settle();
    // The old row is destroyed, not merely hidden. This holds after settle, which carries out
    // pending deletions.
    EXPECT_TRUE(firstRow.isNull());
    EXPECT_EQ(captions(),
              (QStringList{QStringLiteral("ORDERNUMBER"), QStringLiteral("CUSTOMER"), QStringLiteral("ORDERDATE")}));
    EXPECT_EQ(title->title(), QStringLiteral("Order Details"));
    EXPECT_EQ(fields->recordModel()->text(0), QStringLiteral("SO9"));
    // The order has no detail statement, so the invoice's columns must not be left standing.
    EXPECT_TRUE(lines->columns().isEmpty());
}

// Without a preview row the type has neither a report nor an inquiry
// title; a stored master that is no select runs nothing and says so.
TEST_F(ActivityPreviewTest, ATypeWithoutPreviewRowHasNoReportAndNoTitle)
{
    addInquiry(QStringLiteral("T Invoice"), QStringLiteral("Invoice Details"),
               QStringLiteral("select INVOICENUMBER from SALESINVOICEHEADER where INVOICENUMBER = :SCREENPARAM"),
               QString());
    previewRow(QStringLiteral("Invoice"), QStringLiteral("Invoice"), QStringLiteral("T Invoice"));
    // A master that would delete the very customer written below, had it been run.
    addInquiry(QStringLiteral("T Wipe"), QStringLiteral("Wipe"),
               QStringLiteral("delete from CUSTOMERMASTER where CUSTOMER = :SCREENPARAM"), QString());
    previewRow(QStringLiteral("Sales Order"), QString(), QStringLiteral("T Wipe"));
    addCustomer(QStringLiteral("Harbour Marine"));
    refreshReads();
    auto *title = child<QGroupBox>("grpInquiry");

    moveTo(QStringLiteral("Invoice"), QStringLiteral("INV1"));
    // The page appears because the preview row names a report. Nothing has been prepared yet, as
    // the page has not been brought forward.
    EXPECT_TRUE(preview->isPageShown(QStringLiteral("Report")));
    EXPECT_EQ(title->title(), QStringLiteral("Invoice Details"));

    // Follows an invoice on purpose: the invoice's title, its report page and its open master must
    // all go. The Inquiry page itself stays, since the kind asks for it whether or not there is a
    // preview row.
    moveTo(QStringLiteral("Payment"), QStringLiteral("7"));
    EXPECT_FALSE(preview->isPageShown(QStringLiteral("Report")));
    EXPECT_TRUE(preview->isPageShown(QStringLiteral("Inquiry")));
    EXPECT_EQ(title->title(), QString());
    EXPECT_FALSE(child<db::SqlDataSet>("qryInquiryMaster_")->isActive());

    // Clears the messages of the earlier moves, so that the exact comparison below sees just the
    // refusal.
    ui::clearShownMessages();
    // The activity's id is the customer's name, so SCREENPARAM would match that customer and the
    // count below would fall from 1 to 0.
    moveTo(QStringLiteral("Sales Order"), QStringLiteral("Harbour Marine"));
    EXPECT_EQ(messageTexts(), QStringList{common::kOnlySelectStatement});
    EXPECT_EQ(count(QStringLiteral("select count(*) from CUSTOMERMASTER where CUSTOMER = 'Harbour Marine'")), 1);
}

// The Report page prepares the activity's report through the report runner
// and shows its pages.
TEST_F(ActivityPreviewTest, TheReportPageShowsTheInvoicePreparedByTheRunner)
{
    addCustomer(QStringLiteral("Harbour Marine"));
    invoice(QStringLiteral("INV77"), "Harbour Marine", "ROPE", "115.00");
    // Takes the shipped definition of the Invoice output, so the test runs the real statements
    // with the real layout and not a copy kept here.
    const QString seeded = testsupport::seedOutputStatement(QStringLiteral("Invoice"));
    ASSERT_FALSE(seeded.isEmpty());
    exec(seeded);
    const QString reports = core::run().AppPath + QStringLiteral("Reports/");
    QDir().mkpath(reports);
    // QFile::copy does not overwrite, so a layout left by an earlier run would make the copy fail.
    QFile::remove(reports + QStringLiteral("Invoice.fr3"));
    ASSERT_TRUE(QFile::copy(testsupport::schemaDir() + QStringLiteral("/seed/Reports/Invoice.fr3"),
                            reports + QStringLiteral("Invoice.fr3")));
    previewRow(QStringLiteral("Invoice"), QStringLiteral("Invoice"), QString());
    refreshReads();
    // The settings are shared by the whole process. Defaults keep an earlier test's choices from
    // steering the run.
    reporting::reportingSettings() = {};
    // Puts the real runner where the pane looks for its output host; TearDown takes it out again.
    core::installOutputHost(&reporting::outputHost());

    moveTo(QStringLiteral("Invoice"), QStringLiteral("INV77"));
    ASSERT_TRUE(preview->isPageShown(QStringLiteral("Report")));
    // The report is prepared once its page is in front, so showing the row is not enough.
    preview->setCurrentWidget(preview->page(QStringLiteral("Report")));
    settle();
    auto *pages = child<report::ReportPreview>("ReportPreview");
    ASSERT_TRUE(pages);
    // On failure the messages shown during the run are printed, as they usually tell why no page
    // came out.
    ASSERT_GT(pages->pageCount(), 0) << messageTexts().join(QLatin1Char('|')).toStdString();
    QString text;
    // Joins the text of everything on the first page, so the checks do not depend on where the
    // layout places the number or the name.
    for (const report::PreparedItem &item : pages->pages()->pages.at(0).items)
        text += item.lines.join(QLatin1Char(' ')) + QLatin1Char(' ');
    EXPECT_TRUE(text.contains(QStringLiteral("INV77"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Harbour Marine"))) << text.toStdString();
    // Prepared for the pane only: nothing printed, nothing asked.
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
}

// What the Report page asks of the runner; a row left while its report was
// being prepared does not get that report shown.
class RecordingOutputs : public core::OutputHost {
public:
    // This and the other calls without a part in the preview do nothing and answer false.
    bool CreateIntervalScheduleTimers() override { return false; }
    bool RefreshIntervalScheduleTimers() override { return false; }
    bool RunDueFixedSchedules() override { return false; }
    bool ProcessOutputQueue() override { return false; }
    bool QueueScheduledOutput(const QString &) override { return false; }
    bool PrintTextLines(const QStringList &) override { return false; }
    bool ClearOutputQueueLog() override { return false; }
    bool SendEmailThroughClient(const QString &, const QString &, const QString &, bool, bool, const QStringList &,
                                const QStringList &, const QString &) override
    {
        return false;
    }
    bool StoreReportLayoutsInDatabase() override { return false; }
    // Stands in for a run that succeeds. It notes what was asked, leaves one blank page in the
    // shared preview stream, which is where the pane picks its pages up, and reports them as
    // shown.
    core::OutputRunResult RunOutputByName(const core::OutputRunArgs &Args) override
    {
        runs << Args;
        report::PreparedReport pages;
        pages.pages.append(report::PreparedPage());
        reporting::ActivityPreviewStream() = pages.toBytes();
        // Called when the pages are already in the stream but the run has not returned yet. A test
        // can thus change the row at the moment when finished pages are waiting to be shown.
        if (duringRun)
            duringRun();
        core::OutputRunResult r;
        r.Outcome = core::OutputOutcome::Shown;
        return r;
    }
    QList<core::OutputRunArgs> runs;
    // Empty unless a test sets it, and then called during every run.
    std::function<void()> duringRun;
};

TEST_F(ActivityPreviewTest, TheReportPageAsksForThePreparedPagesOfItsRow)
{
    previewRow(QStringLiteral("Invoice"), QStringLiteral("Invoice"), QString());
    refreshReads();
    RecordingOutputs outputs;
    core::installOutputHost(&outputs);
    auto *pages = child<report::ReportPreview>("ReportPreview");

    moveTo(QStringLiteral("Invoice"), QStringLiteral("INV1"));
    preview->setCurrentWidget(preview->page(QStringLiteral("Report")));
    settle();
    // One run for one row: neither moving to it nor settling afterwards may start a second.
    ASSERT_EQ(outputs.runs.size(), 1);
    // A reference into the recorder's list. The next run appends to that list and may move its
    // contents, so the reference is not used beyond this group of checks.
    const core::OutputRunArgs &a = outputs.runs.at(0);
    EXPECT_EQ(a.OutputName, QStringLiteral("[OC_REPORT]Invoice"));
    EXPECT_EQ(a.OutputType, 0);
    EXPECT_EQ(a.Copies, 1);
    EXPECT_EQ(a.PrinterName, QStringLiteral("Default"));
    EXPECT_TRUE(a.Preview);
    // The condition is the parameter's name and value joined by a semicolon, the whole in double
    // quotes. It carries the row's id, so INV1 here becomes INV2 in the second run.
    EXPECT_EQ(a.ConditionValues, QStringLiteral("\"SCREENPARAM;INV1\""));
    EXPECT_EQ(a.DeviceIndex, 5);
    // The recorder's blank page, read back from the stream.
    EXPECT_EQ(pages->pageCount(), 1);

    // The list moves on while the next report is prepared: what it made
    // belongs to the row left, and the page stays empty.
    preview->setCurrentWidget(preview->page(QStringLiteral("Inquiry")));
    moveTo(QStringLiteral("Invoice"), QStringLiteral("INV2"));
    // Leaves the row from inside the run, as happens when events are handled while a long report
    // is being prepared.
    outputs.duringRun = [this] { preview->leavingRow(); };
    preview->setCurrentWidget(preview->page(QStringLiteral("Report")));
    settle();
    ASSERT_EQ(outputs.runs.size(), 2);
    EXPECT_EQ(outputs.runs.at(1).ConditionValues, QStringLiteral("\"SCREENPARAM;INV2\""));
    // The recorder did leave a page in the stream. A count of 0 shows that the pane noticed the
    // row had been left and dropped it.
    EXPECT_EQ(pages->pageCount(), 0);
}

// A ticket's line runs from its call date to the later of its own and its
// actions' required dates; the span chooses the divisions.
TEST_F(ActivityPreviewTest, TheTimeLineSpansTheTicketAndItsActions)
{
    const QDate call(2026, 3, 2);
    struct Case {
        // Days after the call date: for the ticket's own required date and for that of its second
        // action.
        int ticketDays, actionDays;
        ui::TTimeLine::DivisionUnit unit;
        int divisions, subDivisions;
    };
    using Unit = ui::TTimeLine::DivisionUnit;
    // The cases sit on both sides of each limit. Spans of 14 and 15 days differ in divisions per
    // day, and 59 and 60 in the unit. In the third case the ticket itself is due after 3 days, so
    // the span of 59 can come only from its action.
    const Case cases[] = {
        {14, 3, Unit::Day, 1, 0},
        {15, 3, Unit::Day, 2, 0},
        {3, 59, Unit::Day, 2, 0},
        {60, 10, Unit::Month, 1, 2},
    };
    // Raised before use, so the cases get tickets 901 to 904, each with its own two actions.
    int ticket = 900;
    for (const Case &c : cases) {
        ++ticket;
        SCOPED_TRACE(ticket);
        exec(QStringLiteral("insert into CALLNOTES (TICKETID, CALLDATE, ACTIONREQUIREDDATE, COMPANYTYPE, COMPANYNAME) "
                            "values (:T, :C, :R, 'Customer', 'Harbour Marine')"),
             {{QStringLiteral("T"), ticket}, {QStringLiteral("C"), call}, {QStringLiteral("R"), call.addDays(c.ticketDays)}});
        // The first action falls one day after the call and is completed; the second takes the
        // case's date and is open. One ticket thus yields both kinds of indicator.
        for (int seq = 1; seq <= 2; ++seq)
            exec(QStringLiteral("insert into CALLNOTEACTIONS (TICKETID, STAGESEQUENCE, ACTIONSEQUENCE, "
                                "ACTIONDESCRIPTION, ACTIONREQUIREDDATE, ACTIONCOMPLETED) values (:T, 1, :S, :D, :R, :X)"),
                 {{QStringLiteral("T"), ticket},
                  {QStringLiteral("S"), seq},
                  {QStringLiteral("D"), QStringLiteral("Step %1").arg(seq)},
                  {QStringLiteral("R"), call.addDays(seq == 1 ? 1 : c.actionDays)},
                  {QStringLiteral("X"), seq == 1 ? 1 : 0}});
        refreshReads();
        // The id goes in as text, as the list's ACTIVITYID is a varchar, although the ticket was
        // stored under a number.
        moveTo(QStringLiteral("Call Ticket"), QString::number(ticket));
        auto *line = child<ui::TTimeLine>("TimeLine");
        ASSERT_TRUE(line);
        EXPECT_EQ(line->fullStart(), call);
        // For the third case this is the larger of 3 and 59 days, so the line ends on 30 April
        // 2026.
        EXPECT_EQ(line->fullEnd(), call.addDays(std::max(c.ticketDays, c.actionDays)));
        EXPECT_EQ(line->divisionUnit(), c.unit);
        EXPECT_EQ(line->divisionsPerUnit(), c.divisions);
        EXPECT_EQ(line->subDivisions(), c.subDivisions);
        EXPECT_EQ(line->dateCaptionFormat(), QStringLiteral("dd/MM/yyyy"));
        ASSERT_EQ(line->indicatorCount(), 2);
        // The indicators are expected in the order of the actions' sequence numbers.
        EXPECT_EQ(line->indicators().at(0).annotation, QStringLiteral("Step 1"));
        EXPECT_EQ(line->indicators().at(0).image, ui::TTimeLine::Image::Completed);
        EXPECT_EQ(line->indicators().at(1).image, ui::TTimeLine::Image::Open);
    }
    // Leaving the row closes the ticket's actions.
    preview->leavingRow();
    EXPECT_EQ(child<ui::TTimeLine>("TimeLine")->indicatorCount(), 0);
}

// A document's header links its file; a network path keeps every leading
// backslash, each written fourfold in the link's instruction. The link
// opens the file only on Yes.
TEST_F(ActivityPreviewTest, TheDocumentLinkOpensItsFileOnYes)
{
    // Half of the backslashes written here are C++ escapes. The path itself starts with two and
    // has one before each later part; the instruction has eight at the start and four before
    // "docs" and "hull.pdf".
    EXPECT_EQ(crm::TActivityPreview::DocumentLinkInstruction(QStringLiteral("\\\\nas\\docs\\hull.pdf")),
              QStringLiteral("HYPERLINK \"\\\\\\\\\\\\\\\\nas\\\\\\\\docs\\\\\\\\hull.pdf\""));

    // The space in the name checks that the path survives the way through the link and the file
    // URL.
    const QString file = testsupport::scratchDir() + QStringLiteral("/hull survey.txt");
    {
        // The inner block closes the file, so its text is on disk before anything refers to it.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("survey");
    }
    exec(QStringLiteral("insert into DOCUMENTMASTER (SYSUNIQUEID, DOCUMENTNAME, DOCUMENTTYPE, LINKEDTO, DOCUMENTFILE, "
                        "DOCUMENTNOTES) values (72001, 'Hull survey', 'Customer', 'Harbour Marine', :F, 'Keep dry')"),
         {{QStringLiteral("F"), file}});
    refreshReads();
    QList<QUrl> opened;
    // Records the address and answers that it was opened, so no program is started on the machine
    // running the tests.
    os::setDesktopOpener([&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    moveTo(QStringLiteral("Document"), QStringLiteral("72001"));
    auto *header = child<QTextBrowser>("DocumentHeader");
    ASSERT_TRUE(header);
    const QString html = header->toHtml();
    EXPECT_TRUE(header->toPlainText().contains(QStringLiteral("File: ") + file)) << header->toPlainText().toStdString();
    EXPECT_TRUE(header->toPlainText().contains(QStringLiteral("Hull survey")));
    EXPECT_TRUE(html.contains(QStringLiteral("#9b9ab3"), Qt::CaseInsensitive));
    EXPECT_EQ(child<QPlainTextEdit>("DocumentNotes")->toPlainText(), QStringLiteral("Keep dry"));

    // No comes first. Exactly one opening after both rounds then shows that the refusal opened
    // nothing and the consent opened the file once.
    for (int answer : {int(ui::mrNo), int(ui::mrYes)}) {
        ui::clearShownMessages();
        ui::setMessageAnswerer([answer](const ui::MessageRequest &) { return answer; });
        // Emits the signal a click on the link would cause, which spares the test from finding the
        // link's place on the screen.
        emit header->anchorClicked(QUrl(QStringLiteral("#document")));
        settle();
        EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Would you like to open this document?")});
    }
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.at(0), QUrl::fromLocalFile(file));
}

// The note's header: its title, the labelled lines and its text.
TEST_F(ActivityPreviewTest, TheNoteHeaderShowsTheNotesFields)
{
    // One flag is set and the other is not, so the header has to write out both "True" and
    // "False".
    exec(QStringLiteral("insert into NOTESHISTORYMASTER (SYSUNIQUEID, HISTORYNOTEREFERENCE, HISTORYNOTETYPE, LINKEDTO, "
                        "CALLCLASSIFICATION, FOLLOWUPREQUIRED, PRIORITYNOTE, RECORDEDHISTORYNOTES) values (71002, "
                        "'Hull quote', 'Customer', 'Harbour Marine', 'Sales', 1, 0, 'Call back Friday')"));
    refreshReads();
    moveTo(QStringLiteral("History Note"), QStringLiteral("71002"));
    const QString text = child<QTextBrowser>("NotesHeader")->toPlainText();
    for (const char *part : {"Hull quote", "Classification: Sales", "Followup Required: True", "Type: Customer",
                             "Linked To: Harbour Marine", "Priority Note: False"})
        EXPECT_TRUE(text.contains(QLatin1String(part))) << part << " in " << text.toStdString();
    EXPECT_EQ(child<QPlainTextEdit>("NotesText")->toPlainText(), QStringLiteral("Call back Friday"));
    // The priority controls are offered for any note, while the state passed on is this note's
    // own: shown, but not a priority.
    EXPECT_TRUE(centre->priorityShown);
    EXPECT_FALSE(centre->priority);
}

// The company pages after a list opening: a supplier with invoiced history
// and no contacts shows History, not Contacts, Assets or Pricing; a
// customer with contacts and assets shows them and Pricing.
TEST_F(ActivityPreviewTest, CompanyPagesFollowTheCompany)
{
    // No condition is needed: the setting is wanted in whatever rules row SetUp found or added.
    exec(QStringLiteral("update OPCENTRERULES set INVOICEDHISTORYDAYSBACK = 30"));
    exec(QStringLiteral("insert into SUPPLIERMASTER (SUPPLIER) values ('Harbour Fasteners')"));
    // Dated today, so the invoice falls within the 30 days back whenever the test is run.
    exec(QStringLiteral("insert into PURCHASEINVOICES (INVOICEBATCHNO, SUPPLIER, PURCHASEINVDATE) "
                        "values (1, 'Harbour Fasteners', current_date)"));
    exec(QStringLiteral("insert into PURCHASEINVOICELINES (INVOICEBATCHNO, LINENUMBER, LINECODE, INVOICEQTY, "
                        "INVOICEUNITPRICE) values (1, 1, 'BOLT', 2, 30)"));
    addCustomer(QStringLiteral("Harbour Marine"));
    exec(QStringLiteral("insert into CONTACTMASTER (CONTACTNAME, CONTACTTYPE, COMPANYLINKEDTO, CONTACTPHONE) "
                        "values ('Ann Skipper', 'Customer', 'Harbour Marine', '555 0101')"));
    exec(QStringLiteral("insert into CUSTOMERASSETMASTER (CUSTASSETNAME, CUSTOMER, CUSTASSETDESCRIPTION) "
                        "values ('COPIER-HM1', 'Harbour Marine', 'Office copier')"));
    refreshReads();
    // SetUp loaded the rules before the update above; without a second load the pane would keep
    // the old number of days.
    preview->loadRules();
    const QStringList company = {QStringLiteral("Contacts"), QStringLiteral("Assets"), QStringLiteral("Pricing"),
                                 QStringLiteral("History")};

    centre->type = QStringLiteral("Supplier");
    centre->name = QStringLiteral("Harbour Fasteners");
    // The company pages are decided here from the centre's type and name, not from an activity
    // row, so no moveTo is needed.
    preview->listOpened();
    EXPECT_EQ(shownOf(company), QStringList{QStringLiteral("History")});
    // The title is compared exactly, including the two spaces before the number.
    EXPECT_EQ(child<QGroupBox>("grpHistory")->title(), QStringLiteral("Invoiced History for  30 Days"));
    preview->setCurrentWidget(preview->page(QStringLiteral("History")));
    settle();
    auto *history = child<ui::TGridDBTableView>("DBViewProductHistory");
    ASSERT_EQ(history->dataModel()->rowCount(), 1);
    // The column is found by its field name, so the check does not depend on the order of the
    // columns.
    EXPECT_EQ(history->dataModel()->text(0, history->columns().indexOf(history->columnByFieldName(
                                                 QStringLiteral("PRODUCTCODE")))),
              QStringLiteral("BOLT"));

    centre->type = QStringLiteral("Customer");
    centre->name = QStringLiteral("Harbour Marine");
    preview->listOpened();
    // History is gone although the supplier had it: no invoiced line was written for this
    // customer. The pages must be worked out again for each company.
    EXPECT_EQ(shownOf(company),
              (QStringList{QStringLiteral("Contacts"), QStringLiteral("Assets"), QStringLiteral("Pricing")}));
    EXPECT_EQ(child<QGroupBox>("grpContacts")->title(), QStringLiteral("Customer Contacts"));
    // A doubled ampersand shows as one.
    EXPECT_EQ(child<QGroupBox>("grpPricing")->title(), QStringLiteral("Pricing Levels && Rules"));
    auto *contacts = child<ui::TGridDBTableView>("DBViewContacts");
    EXPECT_EQ(contacts->dataModel()->text(0, 0), QStringLiteral("Ann Skipper"));
    EXPECT_EQ(contacts->columnByFieldName(QStringLiteral("CONTACTPHONE"))->caption(), QStringLiteral("Phone No"));

    // "Show Relationship" of the Assets page names the asset to the centre.
    auto *assets = child<ui::TGridDBTableView>("DBViewCustomerAssets");
    // The relationship action works on the focused asset, so a row has to be focused first.
    assets->setFocusedRow(0);
    preview->findChild<QAction *>(QStringLiteral("mnuAssetRelationship"))->trigger();
    EXPECT_EQ(centre->relationships, QStringList{QStringLiteral("COPIER-HM1")});

    // "Email Contact" writes to the focused contact, else to the company:
    // neither has an address here, and no mail window is the client.
    const QString client = reporting::reportingSettings().EmailClientType;
    const auto clientBack = qScopeGuard([client] { reporting::reportingSettings().EmailClientType = client; });
    reporting::reportingSettings().EmailClientType.clear();
    QStringList opened;
    os::setDesktopOpener([&opened](const QUrl &url) {
        opened << url.toString();
        return true;
    });
    ui::clearShownMessages();
    preview->findChild<QAction *>(QStringLiteral("mnuEmailContact"))->trigger();
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    // With no address on either side the link is a bare "mailto:", and the user gets an empty mail
    // without a message.
    EXPECT_EQ(opened, QStringList{QStringLiteral("mailto:")});
}

// Pricing is read for the customer when its page comes forward, and again
// only for another company; a value kept as money shows as money.
TEST_F(ActivityPreviewTest, PricingIsReadAgainOnlyForAnotherCompany)
{
    addCustomer(QStringLiteral("Harbour Marine"));
    addCustomer(QStringLiteral("Quay Cafe"));
    exec(QStringLiteral("insert into PRICELEVELS (PRICELEVEL, LEVELDESCRIPTION) values ('Trade A', 'Trade buyers')"));
    exec(QStringLiteral("update CUSTOMERMASTER set PRICELEVEL = 'Trade A' where CUSTOMER = 'Harbour Marine'"));
    // Adds a special price for one item of Harbour Marine, in force since five days ago. No must
    // be new for each call, and Style decides whether Value is an amount of money or a percentage.
    // The reads are refreshed, so any later read would find the new price.
    const auto special = [this](int No, const char *Reference, const char *Style, double Value) {
        exec(QStringLiteral("insert into SPECIALPRICING (PRICINGCONTRACTNO, SPECIALPRICINGNO, SPECIALPRICINGREFERENCE, "
                            "SPECIALPRICINGSTATUS, SPECIALPRICINGSTARTDATE, CUSTOMERPRICINGFOR, CUSTOMERSELECTION, "
                            "CODEPRICINGFOR, CODESELECTION, SPECIALPRICEQTY, DISCOUNTORPRICE, SPECIALPRICINGVALUE) "
                            "values (1, :NO, :R, 'Active', current_date - 5, 'Specific Customer', 'Harbour Marine', "
                            "'Specific Item', 'WIDGET', 0, :P, :V)"),
             {{QStringLiteral("NO"), No},
              {QStringLiteral("R"), QLatin1String(Reference)},
              {QStringLiteral("P"), QLatin1String(Style)},
              {QStringLiteral("V"), Value}});
        refreshReads();
    };
    special(1, "WIDGET PRICE", "Fixed Price", 12.5);
    centre->name = QStringLiteral("Harbour Marine");
    preview->listOpened();
    ASSERT_TRUE(preview->isPageShown(QStringLiteral("Pricing")));
    // Pricing is read when its page comes to the front, so listOpened alone leaves the grid
    // unread.
    preview->setCurrentWidget(preview->page(QStringLiteral("Pricing")));
    settle();
    auto *pricing = child<ui::TGridDBTableView>("DBViewPricing");
    const auto rows = [pricing] { return pricing->dataModel()->rowCount(); };
    ASSERT_EQ(rows(), 2); // the price level and the special price
    ui::TGridColumn *value = pricing->columnByFieldName(QStringLiteral("PRICEVALUE"));
    const int valueColumn = int(pricing->columns().indexOf(value));
    // The editor is chosen row by row, because one column holds both prices and percentages. Row 1
    // is the special price, after the customer's price level.
    EXPECT_EQ(value->propertiesAt(1).kind, ui::EditorKind::Currency);
    // Looks for the amount within the text, as a currency sign may stand beside it.
    EXPECT_TRUE(pricing->dataModel()->text(1, valueColumn).contains(QStringLiteral("12.50")))
        << pricing->dataModel()->text(1, valueColumn).toStdString();
    // These two fields tell how to show the value. They have to be in the dataset but are of no
    // use to the reader.
    EXPECT_FALSE(pricing->columnByFieldName(QStringLiteral("VALUEFORMAT"))->isVisible());
    EXPECT_FALSE(pricing->columnByFieldName(QStringLiteral("CURRENCYSYMBOL"))->isVisible());

    // The same company: the rows read stay.
    special(2, "WIDGET DEAL", "Discount", 10);
    preview->setCurrentWidget(preview->page(QStringLiteral("About")));
    preview->setCurrentWidget(preview->page(QStringLiteral("Pricing")));
    settle();
    EXPECT_EQ(rows(), 2);

    // Another company and back: read again.
    centre->name = QStringLiteral("Quay Cafe");
    // Opening the list for another company is what makes the rows read so far out of date. The
    // detour over About makes Pricing come to the front anew, which starts the read.
    preview->listOpened();
    preview->setCurrentWidget(preview->page(QStringLiteral("About")));
    preview->setCurrentWidget(preview->page(QStringLiteral("Pricing")));
    settle();
    centre->name = QStringLiteral("Harbour Marine");
    preview->listOpened();
    preview->setCurrentWidget(preview->page(QStringLiteral("About")));
    preview->setCurrentWidget(preview->page(QStringLiteral("Pricing")));
    settle();
    // The price level and both special prices, the second of which was written while the old rows
    // were still held.
    ASSERT_EQ(rows(), 3);
    // A discount is a percentage, not money.
    int discount = -1;
    // The row is looked up by its description, as the order of the two special prices is not part
    // of the test. If it is missing, discount stays at -1 and the check below stops the test
    // before that is used as a row.
    for (int r = 0; r < rows(); ++r)
        if (pricing->dataModel()->text(r, int(pricing->columns().indexOf(
                                              pricing->columnByFieldName(QStringLiteral("PRICEDESCRIPTION")))))
            == QLatin1String("WIDGET DEAL"))
            discount = r;
    ASSERT_GE(discount, 0);
    // The column object taken before the other company was shown is used again, so this relies on
    // the columns being kept while only the rows are read anew.
    EXPECT_NE(value->propertiesAt(discount).kind, ui::EditorKind::Currency);
}

// The builders: one column or row per field, captioned from its name, the
// key and audit fields hidden, money shown as money.
TEST_F(ActivityPreviewTest, BuildersLayOutAnyDataset)
{
    db::SqlDataSet ds(&core::companyDatabase());
    ds.setTransaction(core::companyReadTransaction());
    // One row made of constants, with no table needed. The casts fix the field types the builders
    // go by. The quotes around "Line Total" keep its small letters and its space, where Firebird
    // would turn an unquoted name into capitals.
    ds.setSelectSql(QStringLiteral(
        "select cast(1 as bigint) as SYSUNIQUEID, cast('x' as varchar(10)) as DISPLAYCOLOR_ORDER_STATUS, "
        "cast('p' as varchar(20)) as IMAGEPATH_PHOTO, cast(2 as integer) as GRIDUNIQUEINDEX, "
        "current_timestamp as SYSDATECREATED, current_timestamp as SYSDATEMODIFIED, "
        "cast(12.5 as numeric(18,2)) as \"Line Total\", cast('a' as varchar(5)) as ORDER_NUMBER from RDB$DATABASE"));
    ds.open();

    ui::TGridDBTableView view(QStringLiteral("DBViewTest"));
    // The tag becomes part of each column's object name, hence the 7 in the names expected below.
    view.setTag(7);
    view.setDataSet(&ds);
    // A column from an earlier layout. The builder must remove it, or there would be nine columns
    // instead of eight.
    view.addColumn(QStringLiteral("STALE"));
    common::BuildGridColumnsFromDataset(&view);
    struct Col {
        const char *field, *caption, *objectName;
        bool visible, customisable;
    };
    // The prefixes DISPLAYCOLOR_ and IMAGEPATH_ are left out of the caption, and the remaining
    // underscores turn into spaces, so DISPLAYCOLOR_ORDER_STATUS reads "ORDER STATUS". In the
    // object name the space of "Line Total" turns into an underscore. The user may bring back
    // hidden key and audit fields, but not GRIDUNIQUEINDEX.
    const Col expected[] = {
        {"SYSUNIQUEID", "SYSUNIQUEID", "cxDetColumn7SYSUNIQUEID", false, true},
        {"DISPLAYCOLOR_ORDER_STATUS", "ORDER STATUS", "cxDetColumn7DISPLAYCOLOR_ORDER_STATUS", true, true},
        {"IMAGEPATH_PHOTO", "PHOTO", "cxDetColumn7IMAGEPATH_PHOTO", true, true},
        {"GRIDUNIQUEINDEX", "GRIDUNIQUEINDEX", "cxDetColumn7GRIDUNIQUEINDEX", false, false},
        {"SYSDATECREATED", "SYSDATECREATED", "cxDetColumn7SYSDATECREATED", false, true},
        {"SYSDATEMODIFIED", "SYSDATEMODIFIED", "cxDetColumn7SYSDATEMODIFIED", false, true},
        {"Line Total", "Line Total", "cxDetColumn7Line_Total", true, true},
        {"ORDER_NUMBER", "ORDER NUMBER", "cxDetColumn7ORDER_NUMBER", true, true},
    };
    ASSERT_EQ(view.columnCount(), int(std::size(expected)));
    for (int i = 0; i < view.columnCount(); ++i) {
        const ui::TGridColumn *c = view.column(i);
        SCOPED_TRACE(expected[i].field);
        EXPECT_EQ(c->fieldName(), QLatin1String(expected[i].field));
        EXPECT_EQ(c->caption(), QLatin1String(expected[i].caption));
        EXPECT_EQ(c->objectName(), QLatin1String(expected[i].objectName));
        EXPECT_EQ(c->isVisible(), expected[i].visible);
        // The column stores the opposite sense, hence the negation.
        EXPECT_EQ(!c->hiddenInCustomization, expected[i].customisable);
        EXPECT_TRUE(c->readOnly);
        EXPECT_GE(c->width(), 15);
    }
    const ui::TGridColumn *money = view.columnByFieldName(QStringLiteral("Line Total"));
    EXPECT_EQ(money->properties.kind, ui::EditorKind::Currency);
    EXPECT_FALSE(money->properties.displayMask.isEmpty());
    // Column 6 is "Line Total". Its alignment is masked because the role may also carry a vertical
    // flag.
    EXPECT_EQ(view.dataModel()->data(view.dataModel()->index(0, 6), Qt::TextAlignmentRole).toInt() & Qt::AlignLeft,
              int(Qt::AlignLeft));
    // The IMAGEPATH_ prefix also chooses the editor: the field holds a text but is shown as a
    // picture.
    EXPECT_EQ(view.columnByFieldName(QStringLiteral("IMAGEPATH_PHOTO"))->properties.kind, ui::EditorKind::Image);

    ui::TDBVerticalGrid grid(QStringLiteral("DBVerticalGridTest"));
    grid.setDataSet(&ds);
    // Like the stale column above, this row must be gone after the build.
    grid.addRow(QStringLiteral("STALE"));
    common::BuildVerticalGridRowsFromDataset(&grid);
    QStringList captions;
    for (const ui::TVerticalGridRow *r : grid.rows()) {
        captions << r->caption();
        EXPECT_TRUE(r->readOnly);
    }
    // Four of the eight fields remain: those hidden in the grid are missing from this list
    // altogether. The order is that of the statement.
    EXPECT_EQ(captions, (QStringList{QStringLiteral("ORDER STATUS"), QStringLiteral("PHOTO"),
                                     QStringLiteral("Line Total"), QStringLiteral("ORDER NUMBER")}));
    EXPECT_EQ(grid.rowByFieldName(QStringLiteral("Line Total"))->properties.kind, ui::EditorKind::Currency);
    // The value is in the last column of the record's model, with the caption before it.
    const int valueColumn = grid.recordModel()->columnCount() - 1;
    // Row 3 is ORDER NUMBER. The model itself must refuse editing, beyond the readOnly mark
    // checked on each row above.
    EXPECT_FALSE(grid.recordModel()->flags(grid.recordModel()->index(3, valueColumn)) & Qt::ItemIsEditable);
}

} // namespace

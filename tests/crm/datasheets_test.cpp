// "Data Sheets" as a service firm reviews what its fitters sent back: a job
// with two sheets offers them to choose from, one goes straight to its
// subjects, none leaves the list alone; the subjects of the device's own
// bookkeeping are not listed and the picking subjects have no contents
// here; a register shows only its captioned fields and its pictures on
// request; a check-list date is stored as a day number every workstation
// reads alike and shows as the date it stands for; with the company's editing rule off nothing can be typed; a
// recording plays from a new private file; a signature shows as drawn.
#include "masterstest.h"

#include "core/outputhost.h"
#include "core/runstate.h"
#include "crm/calls/datasheetcontents.h"
#include "crm/assets/frmcustomerassets.h"
#include "crm/calls/frmservicesheets.h"
#include "platform/os/shell.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>

namespace {

using crm::TfrmServiceSheets;

// Stands in for the output runner, so that pressing Print can be checked without printing. Each
// request to run an output by name is kept in runs; the other calls just report success. Install
// it before the screen is used, and keep the object alive until it is uninstalled or no longer
// called.
class RecordingOutputs final : public core::OutputHost {
public:
    bool CreateIntervalScheduleTimers() override { return true; }
    bool RefreshIntervalScheduleTimers() override { return true; }
    bool RunDueFixedSchedules() override { return true; }
    bool ProcessOutputQueue() override { return true; }
    bool QueueScheduledOutput(const QString &) override { return true; }
    bool PrintTextLines(const QStringList &) override { return true; }
    bool ClearOutputQueueLog() override { return true; }
    bool SendEmailThroughClient(const QString &, const QString &, const QString &, bool, bool, const QStringList &,
                                const QStringList &, const QString &) override
    {
        return true;
    }
    core::OutputRunResult RunOutputByName(const core::OutputRunArgs &args) override
    {
        runs << args;
        // Answered as shown, with no further details, so the screen goes on as after a successful
        // preview.
        return {core::OutputOutcome::Shown, {}};
    }
    bool StoreReportLayoutsInDatabase() override { return true; }
    // The requests in the order they came, one entry per call, so its size also tells how often
    // the output was asked for.
    QList<core::OutputRunArgs> runs;
};

// Makes a white picture with one slanted line, encoded as PNG. Tests give each picture its own
// size, such as 40 by 30 or 64 by 24, and recognise it on the screen by that size alone.
QByteArray pngOf(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    // The image starts with undefined pixels; the line alone would not cover them.
    image.fill(Qt::white);
    QPainter p(&image);
    p.drawLine(2, height - 3, width - 3, 2);
    // The painter has to let go of the image before it is saved, and here it would otherwise live
    // until the function returns.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Tests add subjects and content rows to the four sheets made in SetUp, open the screen by its
// open routine, work its widgets, and compare both what is shown and what is committed. After each
// action settle() lets the screen catch up before anything is checked. The desktop opener, the
// output host and the format settings are shared by the whole process, which is why TearDown puts
// them back.
class DataSheetsTest : public masterstest::MastersTest {
protected:
    void SetUp() override
    {
        MastersTest::SetUp();
        // Both rules are on by default here; tests about the rules switch them off before opening
        // the screen.
        allowEditing(true, true);
        // Two sheets of job J1005, one (already updated) of J1006, one of
        // a customer without a job.
        addSheet(9001, "Job", "J1005", "Service Call", "Fitter One");
        addSheet(9002, "Job", "J1005", "Second Visit", "Fitter Two");
        // The one sheet already updated. The list leaves it out until "Include Updated" is ticked,
        // which several expected lists below rely on.
        addSheet(9003, "Job", "J1006", "Install", "Fitter One", true);
        addSheet(9004, "", "", "Quay Cafe visit", "Fitter Two");
        // Keeps the addresses instead of starting a player, and reports success. The function
        // holds a pointer to this fixture.
        os::setDesktopOpener([this](const QUrl &url) {
            opened << url;
            return true;
        });
    }

    void TearDown() override
    {
        // The opener refers to this fixture, which is destroyed after the test, so it must not
        // stay installed.
        os::setDesktopOpener({});
        // The print test installs a host that is a local variable of the test and is gone by now.
        // Clearing the pointer keeps the next test from calling it.
        core::installOutputHost(nullptr);
        // Undoes useGermanFormats; without this, dates and decimals in later tests would depend on
        // the order in which tests run.
        core::run().RunFormatSettings = savedFormats;
        MastersTest::TearDown();
    }

    // Sets both rules in the rows already there; it adds none. A screen that is already open is
    // closed and opened again by the test that changes the rules midway.
    void allowEditing(bool edit, bool remove)
    {
        exec(QStringLiteral("update MOBILITYRULES set ALLOWDATASHEETEDITING = :E, ALLOWDATASHEETDELETION = :D"),
             {{QStringLiteral("E"), edit ? 1 : 0}, {QStringLiteral("D"), remove ? 1 : 0}});
        refreshReads();
    }

    // The kind and number tie the sheet to a job, and empty ones leave it without. The updated
    // flag goes to INVOICEORJOBCREATED, the column the list filters on.
    void addSheet(int id, const char *kind, const char *number, const char *name, const char *employee,
                  bool updated = false)
    {
        exec(QStringLiteral("insert into SERVICESHEETHEADER (SERVICEID, STYLENAME, SUBJECTSUBCAPTION, SUBJECTRIGHT, "
                            "EMPLOYEENAME, INVOICEORJOB, INVOICEORJOBREFERENCE, INVOICEORJOBCREATED, SYSUNIQUEID) "
                            "values (:I, 'SERVICE', :N, 'Sheet', :E, :K, :R, :U, gen_id(SYSUNIQUEID, 1))"),
             {{QStringLiteral("I"), id}, {QStringLiteral("N"), QLatin1String(name)},
              {QStringLiteral("E"), QLatin1String(employee)}, {QStringLiteral("K"), QLatin1String(kind)},
              {QStringLiteral("R"), QLatin1String(number)}, {QStringLiteral("U"), updated ? 1 : 0}});
    }

    // The option is what leads from a subject to its contents for notes, check lists and
    // registers: "FINDINGS" matches a NOTENAME, "SAFETY" or "EXT" a CHECKNAME. Subjects such as
    // materials or images are used here without one.
    void addSubject(int sheet, int record, const char *type, const char *caption, const char *option = "",
                    const char *subCaption = "")
    {
        exec(QStringLiteral("insert into SERVICESHEETSUMMARY (SERVICEID, RECORDID, SUBJECTTYPE, SUBJECTCAPTION, "
                            "SUBJECTOPTION, SUBJECTSUBCAPTION, SYSUNIQUEID) values (:I, :R, :T, :C, :O, :S, "
                            "gen_id(SYSUNIQUEID, 1))"),
             {{QStringLiteral("I"), sheet}, {QStringLiteral("R"), record}, {QStringLiteral("T"), QLatin1String(type)},
              {QStringLiteral("C"), QLatin1String(caption)}, {QStringLiteral("O"), QLatin1String(option)},
              {QStringLiteral("S"), QLatin1String(subCaption)}});
    }

    // A workstation that writes "," for the decimals.
    static void useGermanFormats()
    {
        // A reference to the process-wide settings, so the changes take effect at once and for
        // everything. Call this before opening the screen; TearDown restores the former values.
        core::FormatSettings &formats = core::run().RunFormatSettings;
        formats.locale = QLocale(QStringLiteral("de_DE"));
        formats.decimalSeparator = QLatin1Char(',');
        formats.shortDateFormat = QStringLiteral("dd.MM.yyyy");
        formats.longTimeFormat = QStringLiteral("HH:mm:ss");
    }

    // An item of sheet 9001's "SAFETY" check list as the device wrote it.
    void addCheckItem(int seq, const char *item, const char *type, const char *display)
    {
        // The sequence number doubles as the record id, so it has to be different for each item of
        // a test.
        exec(QStringLiteral("insert into SERVICESHEETCHECKLISTS (SERVICEID, CHECKNAME, CHECKITEMSEQ, CHECKITEM, "
                            "CHECKITEMTYPE, CHECKITEMDISPLAY, RECORDID, SYSUNIQUEID) values (9001, 'SAFETY', :S, :I, "
                            ":T, :V, :S, gen_id(SYSUNIQUEID, 1))"),
             {{QStringLiteral("S"), seq}, {QStringLiteral("I"), QLatin1String(item)},
              {QStringLiteral("T"), QLatin1String(type)}, {QStringLiteral("V"), QLatin1String(display)}});
    }

    // What the check-list item stores, as committed.
    QString storedCheckItem(int seq) const
    {
        // Looks the item up by its sequence number alone, without the sheet. That gives one value
        // as long as a test uses each number once. Reading the committed value proves the save and
        // not just what the grid shows.
        return committed(QStringLiteral("select CHECKITEMDISPLAY from SERVICESHEETCHECKLISTS where CHECKITEMSEQ = :S"),
                         {{QStringLiteral("S"), seq}})
            .toString();
    }

    // The editor of a grid cell, opened as a click on the current cell does.
    static QDateTimeEdit *editDateCell(ui::TGridDBTableView *view, const QModelIndex &at)
    {
        // The view needs the focus and the cell must be current before editing starts. The editor
        // exists only while the cell is being edited.
        view->setFocus();
        view->setCurrentIndex(at);
        view->edit(at);
        // Null when no editor opened or when the cell's editor is not a date editor, so callers
        // check it before typing.
        auto *editor = qobject_cast<QDateTimeEdit *>(view->indexWidget(at));
        if (editor)
            editor->setFocus();
        return editor;
    }

    // Kind and number ask for a job's sheets, the id asks for one sheet, and no arguments open the
    // plain list. A second call while the screen is open steers that same screen, which is why
    // tests go on using the pointer they already have.
    TfrmServiceSheets *openSheets(const QString &kind = QString(), const QString &number = QString(),
                                  const QString &id = QString())
    {
        // Has to come after the seeding and before the opening, so that the screen's queries see
        // the rows just added.
        refreshReads();
        core::CallOpenRoutine(QStringLiteral("ShowDataSheets"), {kind, number, id});
        settle();
        TfrmServiceSheets *f = nullptr;
        // Visible ones only, because a closed screen may still be among the top-level widgets for
        // a while.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *s = qobject_cast<TfrmServiceSheets *>(w); s && s->isVisible())
                f = s;
        // A fatal assertion can't be used in a function that returns a value, so this only records
        // the failure. Callers stop on a null pointer themselves.
        EXPECT_NE(f, nullptr);
        if (f) {
            EXPECT_TRUE(activate(f));
        }
        return f;
    }

    // The sheet's subject of that caption on "Contents".
    TfrmServiceSheets *openContents(int sheet, const char *caption)
    {
        // Opening by id lands on the page of subjects. The subject is made the current row there
        // first, since the contents page shows what belongs to that row.
        TfrmServiceSheets *f = openSheets({}, {}, QString::number(sheet));
        if (!f)
            return nullptr;
        EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
        EXPECT_TRUE(f->qryMasterEntry_->locate(QStringLiteral("SUBJECTCAPTION"), QLatin1String(caption)));
        f->pcMaster->setCurrentWidget(f->tsContents);
        settle();
        // Checked again after the switch because the screen can turn it down: for a picking
        // subject it stays on the page of subjects.
        EXPECT_EQ(f->pcMaster->currentWidget(), f->tsContents);
        return f;
    }

    static QString entryId(TfrmServiceSheets *f)
    {
        return f->qryMasterEntry_->isEmpty() ? QString()
                                             : f->qryMasterEntry_->fieldByName(QStringLiteral("SERVICEID")).asString();
    }

    // The texts as the grid displays them, one per row in the order shown. For a formatted cell
    // that differs from the stored value: a stored 46082.5 reads 01.03.2026 12:00 under the German
    // formats.
    static QStringList column(ui::TGridView *view, const char *field)
    {
        QStringList texts;
        for (int r = 0; r < view->dataModel()->rowCount(); ++r)
            texts << view->dataModel()->text(
                r, int(view->columns().indexOf(view->columnByFieldName(QLatin1String(field)))));
        return texts;
    }

    QList<QUrl> opened;
    // Filled when the fixture is constructed, so before SetUp and before a test can change the
    // settings.
    core::FormatSettings savedFormats = core::run().RunFormatSettings;
};

// ------------------------------------------------------------- locate step

TEST_F(DataSheetsTest, AJobWithTwoSheetsOffersThemOneGoesToItsSubjectsNoneLeavesTheList)
{
    // Arranged before the opening, because the choice between the two sheets comes up while
    // openSheets is still running.
    pickRowHolding(QStringLiteral("9002"));
    TfrmServiceSheets *f = openSheets(QStringLiteral("Job"), QStringLiteral("J1005"));
    ASSERT_TRUE(f);
    EXPECT_EQ(pickedListTitle, QStringLiteral("Select a Service Sheet"));
    // Neither sheet of J1005 is updated, yet the box is ticked: asking for a job's sheets includes
    // the updated ones in the list.
    EXPECT_TRUE(f->chbxListStatus->isChecked());
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_EQ(f->qryMaster_->fieldByName(QStringLiteral("SERVICEID")).asInt(), 9002);

    // The open screen asked again: an updated sheet, the job's only one.
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    // Unticked by hand, so that the tick found after the next request must come from that request
    // and not from the earlier one.
    f->chbxListStatus->setChecked(false);
    settle();
    openSheets(QStringLiteral("Job"), QStringLiteral("J1006"));
    EXPECT_TRUE(f->chbxListStatus->isChecked());
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_EQ(f->qryMaster_->fieldByName(QStringLiteral("SERVICEID")).asInt(), 9003);

    // A job without sheets: the list stays where it was.
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    // The list is put on a row that is neither first nor the last one opened, so a list that moved
    // or was reloaded from the top would be noticed.
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("SERVICEID"), 9004));
    openSheets(QStringLiteral("Job"), QStringLiteral("J1007"));
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);
    EXPECT_EQ(f->qryMaster_->fieldByName(QStringLiteral("SERVICEID")).asInt(), 9004);

    // The asset history's sheet by its id, updated or not.
    openSheets({}, {}, QStringLiteral("9001"));
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_EQ(f->qryMaster_->fieldByName(QStringLiteral("SERVICEID")).asInt(), 9001);
}

TEST_F(DataSheetsTest, TheListHidesUpdatedSheetsUntilAsked)
{
    TfrmServiceSheets *f = openSheets();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->chbxListStatus->text(), QStringLiteral("Include Updated"));
    // Sheet 9003 is missing because it is already updated; 9004 is listed although it has no job.
    EXPECT_EQ(column(f->DBView, "SERVICEID"), (QStringList{"9001", "9002", "9004"}));
    f->chbxListStatus->setChecked(true);
    settle();
    EXPECT_EQ(column(f->DBView, "SERVICEID"), (QStringList{"9001", "9002", "9003", "9004"}));
}

TEST_F(DataSheetsTest, TheAssetHistoryAndTheJobOpenTheirSheets)
{
    // The asset's maintenance history names the sheet it came on.
    addCustomer(QStringLiteral("Harbour Marine"));
    exec(QStringLiteral("insert into CUSTOMERASSETMASTER (CUSTASSETNAME, CUSTOMER, CUSTASSETSTATUS) values "
                        "('COPIER-HM1', 'Harbour Marine', 'Active')"));
    // The history row points at 9003, the updated sheet, so the jump has to bring up a row that
    // the plain list would hide.
    exec(QStringLiteral("insert into CUSTASSETMAINTENANCE (CUSTASSETNAME, SERVICEDATE, SERVICEID, SYSUNIQUEID) values "
                        "('COPIER-HM1', CURRENT_DATE, 9003, gen_id(SYSUNIQUEID, 1))"));
    refreshReads();
    auto *assets = openFromAction<crm::TfrmCustomerAssets>("acCustomerAssets");
    ASSERT_TRUE(assets);
    ASSERT_TRUE(assets->qryMaster_->locate(QStringLiteral("CUSTASSETNAME"), QStringLiteral("COPIER-HM1")));
    settle();
    assets->pcMaster->setCurrentWidget(assets->tsPlanning);
    settle();
    assets->pcPlanning->setCurrentIndex(crm::TfrmCustomerAssets::Maintenance);
    settle();
    // The history row is the only one of this asset, so no row has to be chosen first.
    assets->GotoDataSheet();
    settle();
    TfrmServiceSheets *f = nullptr;
    // The screen is looked up directly. Using openSheets here would open it by itself and hide a
    // jump that does nothing.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *s = qobject_cast<TfrmServiceSheets *>(w); s && s->isVisible())
            f = s;
    ASSERT_NE(f, nullptr);
    // An updated sheet: the list includes the updated ones for it.
    EXPECT_TRUE(f->chbxListStatus->isChecked());
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_EQ(f->qryMaster_->fieldByName(QStringLiteral("SERVICEID")).asInt(), 9003);
}

TEST_F(DataSheetsTest, ClosingWithAnEditedContentRowAsksAndStoresItOnYes)
{
    addSubject(9001, 1, "INFO", "Site");
    exec(QStringLiteral("insert into SERVICESHEETINFO (SERVICEID, SUBJECTSUBCAPTION, SUBJECTRIGHT, RECORDID, "
                        "SYSUNIQUEID) values (9001, 'Gate code', '1234', 1, gen_id(SYSUNIQUEID, 1))"));
    TfrmServiceSheets *f = openContents(9001, "Site");
    ASSERT_TRUE(f);
    // Typed into the grid but not saved, which leaves the contents in an edited state.
    typeIntoCell(f->DBContentView, 0, columnOf(f->DBContentView, QStringLiteral("SUBJECTRIGHT")),
                 QStringLiteral("4321"));
    // Without a pending edit closing would have nothing to ask about, and the checks below would
    // fail for the wrong reason.
    ASSERT_TRUE(f->qryContents_->isEditing());
    QString asked;
    // Must be in place before the close, as the question is answered while the screen is closing.
    // Only a confirmation gets Yes; any other message gets its default button.
    ui::setMessageAnswerer([&asked](const ui::MessageRequest &r) {
        asked = r.text;
        return r.kind == ui::MsgKind::Confirmation ? ui::mrYes : ui::modalResultOf(r.defaultButton);
    });
    f->close();
    settle();
    EXPECT_EQ(asked, QStringLiteral("Do you wish to save pending changes?"));
    // Read from the database, because the screen is closed and the Yes has to have led to a real
    // save.
    EXPECT_EQ(committed(QStringLiteral("select SUBJECTRIGHT from SERVICESHEETINFO")).toString(), QStringLiteral("4321"));
}

// ------------------------------------------------------------------- pages

TEST_F(DataSheetsTest, TheDeviceBookkeepingIsNotListedAndPickingHasNoContents)
{
    addSubject(9001, 1, "NOTE", "Findings", "FINDINGS");
    for (const char *hidden : {"RETURN", "COMPLETE", "MAP", "PLANNEDLINEINFO", "INQUIRY"})
        addSubject(9001, 2, hidden, hidden);
    // A subject that is listed like any other but has nothing to show on the contents page.
    addSubject(9001, 3, "JOBPICKING", "Parts picked");
    exec(QStringLiteral("insert into SERVICESHEETNOTES (SERVICEID, NOTENAME, NOTEBLOB, SYSUNIQUEID) values "
                        "(9001, 'FINDINGS', 'Belt worn, replaced', gen_id(SYSUNIQUEID, 1))"));
    TfrmServiceSheets *f = openSheets({}, {}, QStringLiteral("9001"));
    ASSERT_TRUE(f);
    EXPECT_EQ(column(f->DBSummaryView, "SUBJECTCAPTION"), (QStringList{"Findings", "Parts picked"}));

    // Sheets and content rows are deleted, not the subjects of a sheet.
    EXPECT_FALSE(f->acDelete->isEnabled());
    ASSERT_TRUE(f->qryMasterEntry_->locate(QStringLiteral("SUBJECTCAPTION"), QStringLiteral("Parts picked")));
    // Asking for the page is allowed, but the screen goes back to the subjects, as the next check
    // shows.
    f->pcMaster->setCurrentWidget(f->tsContents);
    settle();
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);

    ASSERT_TRUE(f->qryMasterEntry_->locate(QStringLiteral("SUBJECTCAPTION"), QStringLiteral("Findings")));
    f->pcMaster->setCurrentWidget(f->tsContents);
    settle();
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsContents);
    EXPECT_EQ(f->edtNoteName->text(), QStringLiteral("FINDINGS"));
    // The note was found through the subject's option, "FINDINGS"; the caption "Findings" differs
    // from NOTENAME in case.
    EXPECT_EQ(f->memNote->toPlainText(), QStringLiteral("Belt worn, replaced"));
    // Updating is offered on the list of sheets, where another test presses this button, and not
    // while looking at contents.
    EXPECT_FALSE(f->btnUpdate->isVisible());
}

TEST_F(DataSheetsTest, EachSubjectShowsItsContentsAsItsKindAsks)
{
    // One row per kind of subject, saying which view appears and which extras go with it. The last
    // member defaults to true, so only AUDIO and QUANTITIES, whose grids can't be edited, have to
    // state it.
    struct Case {
        const char *type;
        const char *page; // the content view shown
        bool cards;
        bool play;
        bool fit;
        QStringList captions; // of the grid, in order
        bool edited = true;   // what the device recorded only to be read is not
    };
    const QList<Case> cases = {
        {"SIGNATURE", "tsPictureView", false, false, false, {}},
        {"SKETCH", "tsPictureView", false, false, false, {}},
        {"NOTE", "tsNoteView", false, false, false, {}},
        {"IMAGES", "tsGridView", true, false, true, {"Image Description", "Date", "Image"}},
        {"MATERIALS", "tsGridView", false, false, false,
         {"Code Type", "Line Code", "Description", "Unit", "Quantity", "Entry Date", "Line Notes", "Serial Tracked",
          "Serial Number", "Batch Tracked", "Batch Number"}},
        {"TIMES", "tsGridView", false, false, false,
         {"Line Code", "Description", "Unit", "Quantity", "Entry Date", "Start Time", "End Time", "Employee",
          "Line Notes"}},
        {"INFO", "tsGridView", false, false, false, {"Name", "Value"}},
        {"AUDIO", "tsGridView", false, true, false, {"Date", "Description"}, false},
        {"TRACKING", "tsGridView", false, false, false, {"On or Off Site", "Latitude", "Longitude", "Date & Time"}},
        {"ASSET", "tsGridView", false, false, false, {"Equipment Name"}},
        {"QUANTITIES", "tsGridView", false, false, false,
         {"Quantity Name", "Results", "Quantity Aggregate", "Code", "Description", "Capture Style"}, false},
        {"NOTIFY", "tsGridView", false, false, false, {"Notify Method", "Message"}},
    };
    int record = 0;
    // The type serves as the caption too, so each subject can be found by it. No content rows are
    // added: the columns and their captions depend on the kind of subject and not on data.
    for (const Case &c : cases)
        addSubject(9004, ++record, c.type, c.type);
    TfrmServiceSheets *f = openSheets({}, {}, QStringLiteral("9004"));
    ASSERT_TRUE(f);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        // The subject is chosen on this page, so each round goes back to it before moving on to
        // the contents.
        f->pcMaster->setCurrentWidget(f->tsEntry);
        settle();
        ASSERT_TRUE(f->qryMasterEntry_->locate(QStringLiteral("SUBJECTCAPTION"), QLatin1String(c.type)));
        f->pcMaster->setCurrentWidget(f->tsContents);
        settle();
        ASSERT_EQ(f->pcMaster->currentWidget(), f->tsContents);
        EXPECT_EQ(f->pcContentViews->currentWidget()->objectName(), QLatin1String(c.page));
        EXPECT_EQ(f->btnPlay->isVisible(), c.play);
        EXPECT_EQ(f->chbxFitToScreen->isVisible(), c.fit);
        // Pictures and notes have no grid to check. With editing allowed their fields must accept
        // typing, and the column checks below are skipped.
        if (QLatin1String(c.page) != QLatin1String("tsGridView")) {
            EXPECT_FALSE(f->memNote->isReadOnly());
            EXPECT_FALSE(f->edtContentName->isReadOnly());
            continue;
        }
        ui::TGridView *view = f->cxGridContents->activeView();
        // Images are the only kind shown as cards; all other grids share DBContentView, whose
        // columns are set up again for each subject.
        EXPECT_EQ(view == f->DBImagesView, c.cards);
        QStringList captions;
        bool anyEditable = false;
        for (ui::TGridColumn *column : view->columns()) {
            captions << column->caption();
            // One column that can be written is enough to call the grid editable, so a grid counts
            // as read-only just when all of its columns are.
            anyEditable = anyEditable || !column->readOnly;
        }
        EXPECT_EQ(captions, c.captions);
        // The edited flag describes DBContentView only. For IMAGES, shown in the card view, it is
        // not looked at.
        if (view == f->DBContentView) {
            EXPECT_EQ(anyEditable, c.edited);
        }
    }
}

TEST_F(DataSheetsTest, ImagesShowAtTheirOwnSizeUntilFittedToTheScreen)
{
    addSubject(9001, 1, "IMAGES", "Photos");
    exec(QStringLiteral("insert into SERVICESHEETIMAGES (SERVICEID, IMAGEDESCRIPTION, IMAGEDATE, IMAGEBLOB, SYSUNIQUEID) "
                        "values (9001, 'Worn belt', '2026-03-01 10:00', :P, gen_id(SYSUNIQUEID, 1))"),
         {{QStringLiteral("P"), pngOf(600, 420)}});
    TfrmServiceSheets *f = openContents(9001, "Photos");
    ASSERT_TRUE(f);
    ASSERT_EQ(f->cxGridContents->activeView(), f->DBImagesView);
    EXPECT_FALSE(f->DBImagesView->fitPictures);
    // Unfitted, a 600 by 420 picture needs a card of at least 600 in width, with room for a
    // border, while the picture's height is kept at exactly 420.
    EXPECT_GE(f->DBImagesView->cardWidth, 600);
    EXPECT_EQ(f->DBImagesView->pictureHeight, 420);
    // Clicks near the left edge, on the box itself; a click in the middle could fall on an empty
    // part of a wide widget.
    QTest::mouseClick(f->chbxFitToScreen, Qt::LeftButton, {}, QPoint(4, f->chbxFitToScreen->height() / 2));
    settle();
    ASSERT_TRUE(f->chbxFitToScreen->isChecked());
    EXPECT_TRUE(f->DBImagesView->fitPictures);
    // A fitted card is no wider than the visible area, except that 260 is the allowed minimum: a
    // view 500 wide permits 500, a view 200 wide still permits 260.
    EXPECT_LE(f->DBImagesView->cardWidth, qMax(260, f->DBImagesView->viewport()->width()));
}

// ---------------------------------------------------------------- register

TEST_F(DataSheetsTest, ARegisterShowsItsCaptionedFieldsAndItsPicturesOnRequest)
{
    addSubject(9001, 1, "REGISTER", "Extinguishers", "EXT");
    addSubject(9001, 2, "REGISTER", "Hazards", "@HAZARD@");
    // The checked row whose photo the register points at.
    exec(QStringLiteral("insert into SERVICESHEETCHECKLISTS (SERVICEID, CHECKNAME, RECORDID, CHECKITEMTYPE, "
                        "CHECKITEMPHOTONOTE, SYSUNIQUEID) values (9001, 'EXT', 77, 'PhotoNote', :P, "
                        "gen_id(SYSUNIQUEID, 1))"),
             {{QStringLiteral("P"), pngOf(40, 30)}});
    // A column shows when its caption has text. FIELD5 has a value but an empty caption and stays
    // hidden, as does FIELD3, which has neither. FIELD2 holds a reference instead of a picture:
    // the record id 77 and the name of the column to read, one per line, which lead to the
    // check-list row above.
    exec(QStringLiteral("insert into SERVICESHEETREGISTER (SERVICEID, CHECKNAME, RECORDID, CAPTION1, CAPTION2, "
                        "CAPTION5, FIELD1, FIELD2, FIELD5, SYSUNIQUEID) values (9001, 'EXT', 1, 'Location', "
                        "'Photo', '', 'Kitchen', :REF, 'stray', gen_id(SYSUNIQUEID, 1))"),
         {{QStringLiteral("REF"), QStringLiteral("IMAGE=77\r\nFIELDNAME=CHECKITEMPHOTONOTE")}});
    // Record ids run Roof, Boiler, Store while the hazard order is 3, 1, 2. Sorting by HAZARDORDER
    // gives Boiler, Store, Roof, which differs from the order of insertion.
    for (const auto &[record, order, place] : {std::tuple{1, 3, "Roof"}, {2, 1, "Boiler"}, {3, 2, "Store"}})
        exec(QStringLiteral("insert into SERVICESHEETREGISTER (SERVICEID, CHECKNAME, RECORDID, HAZARDORDER, CAPTION1, "
                            "FIELD1, SYSUNIQUEID) values (9001, '@HAZARD@', :R, :O, 'Hazard', :F, "
                            "gen_id(SYSUNIQUEID, 1))"),
             {{QStringLiteral("R"), record}, {QStringLiteral("O"), order}, {QStringLiteral("F"), QLatin1String(place)}});

    TfrmServiceSheets *f = openContents(9001, "Extinguishers");
    ASSERT_TRUE(f);
    ui::TGridDBTableView *view = f->DBContentView;
    ui::TGridColumn *location = view->columnByFieldName(QStringLiteral("FIELD1"));
    ui::TGridColumn *photo = view->columnByFieldName(QStringLiteral("FIELD2"));
    ui::TGridColumn *blank = view->columnByFieldName(QStringLiteral("FIELD5"));
    // All three are used through their pointers below, so a missing column has to stop the test.
    ASSERT_TRUE(location && photo && blank);
    EXPECT_EQ(location->caption(), QStringLiteral("Location"));
    EXPECT_TRUE(location->isVisible());
    EXPECT_FALSE(blank->isVisible());
    // Beyond being hidden, the column is not offered to the user when choosing columns, as it has
    // no caption to be listed under.
    EXPECT_TRUE(blank->hiddenInCustomization);
    EXPECT_FALSE(view->columnByFieldName(QStringLiteral("FIELD3"))->isVisible());
    const int photoColumn = int(view->columns().indexOf(photo));
    ASSERT_GE(photoColumn, 0);
    // The prompt takes the place of the raw reference text, which would mean nothing to the user.
    EXPECT_EQ(view->dataModel()->text(0, photoColumn), QStringLiteral("Click [...] to view"));

    // The cell's button shows the referenced picture, closed again by its
    // own button.
    const QModelIndex at = view->model()->index(0, photoColumn);
    view->setFocus();
    view->setCurrentIndex(at);
    // The button belongs to the cell's editor and exists only once the cell is being edited.
    view->edit(at);
    auto *button = qobject_cast<ui::TButtonEdit *>(view->indexWidget(at));
    ASSERT_NE(button, nullptr);
    button->clickButton(0);
    settle();
    ASSERT_FALSE(f->imgPicture->pixmap().isNull());
    // The size identifies the picture as the one stored in record 77.
    EXPECT_EQ(f->imgPicture->pixmap().size(), QSize(40, 30));
    EXPECT_TRUE(f->btnClosePicture->isVisible());
    EXPECT_EQ(f->btnClosePicture->text(), QStringLiteral("Close Image View"));
    QTest::mouseClick(f->btnClosePicture, Qt::LeftButton);
    settle();
    // Closing the picture returns to the grid of the same subject and not to the page of subjects.
    EXPECT_EQ(f->pcContentViews->currentWidget(), f->pnlGrid);

    // The hazards register keeps the hazards' order.
    f->pcMaster->setCurrentWidget(f->tsEntry);
    settle();
    ASSERT_TRUE(f->qryMasterEntry_->locate(QStringLiteral("SUBJECTCAPTION"), QStringLiteral("Hazards")));
    f->pcMaster->setCurrentWidget(f->tsContents);
    settle();
    EXPECT_EQ(column(f->DBContentView, "FIELD1"), (QStringList{"Boiler", "Store", "Roof"}));
}

// --------------------------------------------------------------- check list

TEST(DataSheetContents, ACheckListDateIsItsDayNumberWithAPointWhateverTheSeparator)
{
    // 1 March 2026 is day 46082 after 30 December 1899.
    struct Case {
        const char *typed;
        const char *locale;
        const char *dateFormat;
        const char *timeFormat;
        const char *stored;
    };
    const Case cases[] = {
        {"01.03.2026 12:00:00", "de_DE", "dd.MM.yyyy", "HH:mm:ss", "46082.5"},
        {"01/03/2026 06:00:00", "en_GB", "dd/MM/yyyy", "HH:mm:ss", "46082.25"},
        {"01/03/2026", "en_GB", "dd/MM/yyyy", "HH:mm:ss", "46082"},
        {"46082,5", "de_DE", "dd.MM.yyyy", "HH:mm:ss", "46082.5"},
        {"46082.75", "en_GB", "dd/MM/yyyy", "HH:mm:ss", "46082.75"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        const auto stored = crm::CheckListDateValue(QLatin1String(c.typed), QLocale(QLatin1String(c.locale)),
                                                    QLatin1String(c.dateFormat), QLatin1String(c.timeFormat));
        // The function returns no value for a text it can't read, so this must hold before the
        // result is used.
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(*stored, QLatin1String(c.stored));
    }
    // Written in the right format, but February has no day 31. It is turned down and not moved on
    // into March.
    EXPECT_FALSE(crm::CheckListDateValue(QStringLiteral("31.02.2026"), QLocale(QStringLiteral("de_DE")),
                                         QStringLiteral("dd.MM.yyyy"), QStringLiteral("HH:mm:ss")));
    // Neither a date nor a number, so there is nothing to store.
    EXPECT_FALSE(crm::CheckListDateValue(QStringLiteral("soon"), QLocale(QStringLiteral("de_DE")),
                                         QStringLiteral("dd.MM.yyyy"), QStringLiteral("HH:mm:ss")));
}

TEST(DataSheetContents, AStoredDayNumberReadsAsTheDateAndTimeItCounts)
{
    // Day 46082 is 1 March 2026; before day 0 the fraction still counts
    // forward from the day's start.
    struct Case {
        const char *stored;
        QDateTime at;
    };
    // Reading is more lenient than writing: a comma and blanks around the number are accepted. For
    // -1.25 the day is -1, which is 29 December 1899, and .25 counts forward to 06:00; plain
    // subtraction would give 18:00 on the 28th. The last value is less than a millisecond short of
    // midnight and becomes the next day.
    const Case cases[] = {
        {"46082.5", QDateTime(QDate(2026, 3, 1), QTime(12, 0))},
        {"46082,25", QDateTime(QDate(2026, 3, 1), QTime(6, 0))},
        {" 46082 ", QDateTime(QDate(2026, 3, 1), QTime(0, 0))},
        {"46127.75", QDateTime(QDate(2026, 4, 15), QTime(18, 0))},
        {"-1.25", QDateTime(QDate(1899, 12, 29), QTime(6, 0))},
        // A fraction a hair short of the next day is its start.
        {"46082.9999999999", QDateTime(QDate(2026, 3, 2), QTime(0, 0))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        const std::optional<QDateTime> at = crm::CheckListDateOf(QLatin1String(c.stored));
        ASSERT_TRUE(at.has_value());
        EXPECT_EQ(*at, c.at);
    }
    // No value for an empty text, words, a date written out, a number with two points, and a
    // number too large to stand for a date.
    for (const char *text : {"", "soon", "01.03.2026", "46082.5.1", "99999999999"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(crm::CheckListDateOf(QLatin1String(text)).has_value());
    }
}

TEST_F(DataSheetsTest, ACheckListDateTypedInTheUsersFormatIsStoredAsItsDayNumber)
{
    // Comes before the screen is opened, so that the grid and its editors are built with these
    // formats.
    useGermanFormats();
    addSubject(9001, 1, "CHECKLIST", "Safety", "SAFETY");
    addCheckItem(1, "Last inspected", "Date", "");
    addCheckItem(2, "Remarks", "Text", "");
    TfrmServiceSheets *f = openContents(9001, "Safety");
    ASSERT_TRUE(f);
    ui::TGridDBTableView *view = f->DBContentView;
    const int value = columnOf(view, QStringLiteral("CHECKITEMDISPLAY"));
    const auto stored = [this](int seq) { return storedCheckItem(seq); };

    // The row's date editor, typed into as its format shows.
    const QModelIndex at = view->model()->index(0, value);
    auto *editor = editDateCell(view, at);
    ASSERT_NE(editor, nullptr);
    // With no section selected, Home puts the cursor at the very start, and the typed text then
    // fills the date from its first section to the time.
    editor->setSelectedSection(QDateTimeEdit::NoSection);
    QTest::keyClick(editor, Qt::Key_Home);
    // The text is built from the editor's own format, so the test does not have to assume how many
    // digits or which separators it shows.
    QTest::keyClicks(editor, QDateTime(QDate(2026, 3, 1), QTime(12, 0)).toString(editor->displayFormat()));
    settle();
    // Return only finishes the cell; the row is written by F6. Checking the stored value between
    // the two would still find the old one.
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    QTest::keyClick(f, Qt::Key_F6);
    settle();
    // Noon on day 46082, with a point although the workstation writes a comma.
    EXPECT_EQ(stored(1), QStringLiteral("46082.5"));
    // Other types are stored as typed.
    typeIntoCell(view, 1, value, QStringLiteral("01.03.2026"));
    QTest::keyClick(f, Qt::Key_F6);
    settle();
    // The same text would be a valid date here. It stays as typed because the item's type is Text.
    EXPECT_EQ(stored(2), QStringLiteral("01.03.2026"));
}

TEST_F(DataSheetsTest, ACheckListDateShowsAsItsDateAndTimeAndIsEditedFromIt)
{
    useGermanFormats();
    addSubject(9001, 1, "CHECKLIST", "Safety", "SAFETY");
    addCheckItem(1, "Last inspected", "Date", "46082.5");
    addCheckItem(2, "Next inspection", "Date", "soon");
    TfrmServiceSheets *f = openContents(9001, "Safety");
    ASSERT_TRUE(f);
    ui::TGridDBTableView *view = f->DBContentView;
    const int value = columnOf(view, QStringLiteral("CHECKITEMDISPLAY"));
    const auto stored = [this] { return storedCheckItem(1); };
    // The day number as the user's short date and time; a text that is
    // no number as the device wrote it.
    EXPECT_EQ(column(view, "CHECKITEMDISPLAY"), (QStringList{"01.03.2026 12:00", "soon"}));

    // The date editor opens on that date and time.
    const QModelIndex at = view->model()->index(0, value);
    auto *editor = editDateCell(view, at);
    ASSERT_NE(editor, nullptr);
    // Compared in the editor's own format, so the check holds whether or not that format includes
    // seconds.
    EXPECT_EQ(editor->text(), QDateTime(QDate(2026, 3, 1), QTime(12, 0)).toString(editor->displayFormat()));
    // Left as it opened, it changes nothing.
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    // Opening and leaving the editor must not start an edit, or just looking at a date would make
    // the screen ask to save it.
    EXPECT_EQ(f->qryContents_->state(), db::DataSetState::Browse);
    EXPECT_EQ(stored(), QStringLiteral("46082.5"));

    // Another date typed over it: shown at once, stored as its day number
    // (15 April 2026 is day 46127, 18:00 three quarters of it).
    editor = editDateCell(view, at);
    // Asked for again, as the editor opened earlier is finished after Return.
    ASSERT_NE(editor, nullptr);
    // Selects the old date and time so that typing replaces it from the start.
    editor->selectAll();
    QTest::keyClicks(editor, QDateTime(QDate(2026, 4, 15), QTime(18, 0)).toString(editor->displayFormat()));
    settle();
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    // Already formatted before the save, so the user never sees 46127.75 in the cell.
    EXPECT_EQ(column(view, "CHECKITEMDISPLAY").value(0), QStringLiteral("15.04.2026 18:00"));
    QTest::keyClick(f, Qt::Key_F6);
    settle();
    EXPECT_EQ(stored(), QStringLiteral("46127.75"));
    // The neighbouring row keeps its text "soon" when the first one is saved and shown again.
    EXPECT_EQ(column(view, "CHECKITEMDISPLAY"), (QStringList{"15.04.2026 18:00", "soon"}));
}

TEST_F(DataSheetsTest, CheckListValuesAreEditedAsTheirTypeAsks)
{
    addSubject(9001, 1, "CHECKLIST", "Safety", "SAFETY");
    const QByteArray signature = pngOf(64, 24);
    int seq = 0;
    // All three rows get the same options and the same signature, so any difference in their
    // editors comes from the type alone.
    for (const char *type : {"CheckBox", "List", "Signature"}) {
        ++seq;
        exec(QStringLiteral("insert into SERVICESHEETCHECKLISTS (SERVICEID, CHECKNAME, CHECKITEMSEQ, CHECKITEMTYPE, "
                            "CHECKITEMOPTIONS, CHECKITEMSIGNATURE, RECORDID, SYSUNIQUEID) values (9001, 'SAFETY', :S, "
                            ":T, :O, :G, :S, gen_id(SYSUNIQUEID, 1))"),
             {{QStringLiteral("S"), seq}, {QStringLiteral("T"), QLatin1String(type)},
              {QStringLiteral("O"), QStringLiteral("Good\r\nFair\r\nPoor\r\n")}, {QStringLiteral("G"), signature}});
    }
    TfrmServiceSheets *f = openContents(9001, "Safety");
    ASSERT_TRUE(f);
    ui::TGridColumn *value = f->DBContentView->columnByFieldName(QStringLiteral("CHECKITEMDISPLAY"));
    ASSERT_TRUE(value);
    // A check box offers its fixed pair and ignores the options stored with it.
    EXPECT_EQ(value->propertiesAt(0).items, (QStringList{"YES", "NO"}));
    // The options are stored one per line with a line end after the last one, which must not add
    // an empty fourth choice.
    EXPECT_EQ(value->propertiesAt(1).items, (QStringList{"Good", "Fair", "Poor"}));

    chooseInCell(f->DBContentView, 1, QStringLiteral("CHECKITEMDISPLAY"), QStringLiteral("Fair"));
    QTest::keyClick(f, Qt::Key_F6);
    settle();
    EXPECT_EQ(committed(QStringLiteral("select CHECKITEMDISPLAY from SERVICESHEETCHECKLISTS where CHECKITEMSEQ = 2"))
                  .toString(),
              QStringLiteral("Fair"));

    // The signature row's button shows the signature.
    const int column = columnOf(f->DBContentView, QStringLiteral("CHECKITEMDISPLAY"));
    // Rows count from 0 in the order of the sequence numbers, so row 2 is the signature item.
    const QModelIndex at = f->DBContentView->model()->index(2, column);
    f->DBContentView->setCurrentIndex(at);
    f->DBContentView->edit(at);
    auto *button = qobject_cast<ui::TButtonEdit *>(f->DBContentView->indexWidget(at));
    ASSERT_NE(button, nullptr);
    button->clickButton(0);
    settle();
    // 64 by 24 is the size of the stored signature, so it is neither scaled nor taken from
    // elsewhere.
    EXPECT_EQ(f->imgPicture->pixmap().size(), QSize(64, 24));
    EXPECT_EQ(f->btnClosePicture->text(), QStringLiteral("Close Signature View"));
}

// ----------------------------------------------------------------- editing

TEST_F(DataSheetsTest, WithEditingOffNothingCanBeTypedAndOnlyDeletionIsOffered)
{
    // Must be set before the screen opens, which is also why the second half of this test closes
    // and opens it again.
    allowEditing(false, true);
    addSubject(9001, 1, "MATERIALS", "Materials");
    exec(QStringLiteral("insert into SERVICESHEETMATERIALS (SERVICEID, CODETYPE, LINECODE, LINEDESCRIPTION, LINEQTY, "
                        "SYSUNIQUEID) values (9001, 'Item Code', 'BELT-A', 'Drive belt', 2, gen_id(SYSUNIQUEID, 1))"));
    TfrmServiceSheets *f = openContents(9001, "Materials");
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->acAdd->isVisible());
    // Both grids are tried, the subjects and the contents. Each is asked directly to edit and is
    // then typed into, the two usual ways an editor opens; neither may leave one in the cell.
    for (ui::TGridDBTableView *view : {f->DBSummaryView, f->DBContentView}) {
        const QModelIndex at = view->model()->index(0, 1);
        view->setFocus();
        view->setCurrentIndex(at);
        view->edit(at);
        QTest::keyClicks(view, QStringLiteral("X"));
        settle();
        EXPECT_EQ(view->indexWidget(at), nullptr) << view->objectName().toStdString();
    }
    EXPECT_FALSE(f->qryContents_->isEditing());
    EXPECT_FALSE(f->acSave->isEnabled());
    // Deleting follows its own rule and stays possible while editing is off.
    EXPECT_TRUE(f->acDelete->isEnabled());
    EXPECT_EQ(committed(QStringLiteral("select LINECODE from SERVICESHEETMATERIALS")).toString(), QStringLiteral("BELT-A"));

    // Nor may it be deleted when the rules say so.
    allowEditing(false, false);
    // Without closing, openContents would find the same screen again, still set up for the former
    // rules.
    f->close();
    settle();
    f = openContents(9001, "Materials");
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->acDelete->isEnabled());
    // Neither allowed: no record buttons at all.
    for (ui::TAction *a : {f->acSave, f->acCancel, f->acDelete})
        EXPECT_FALSE(a->isVisible()) << a->objectName().toStdString();
}

TEST_F(DataSheetsTest, ASheetDeletedTakesItsSubjectsAndContentsOnly)
{
    // Editing is off on purpose of the case: deleting a sheet needs only the deletion rule.
    allowEditing(false, true);
    // Both sheets get the same rows, so anything removed beyond sheet 9001 shows up as a missing
    // 9002.
    for (int sheet : {9001, 9002}) {
        addSubject(sheet, 1, "MATERIALS", "Materials");
        exec(QStringLiteral("insert into SERVICESHEETMATERIALS (SERVICEID, LINECODE, LINEQTY, SYSUNIQUEID) values "
                            "(:S, 'BELT-A', 1, gen_id(SYSUNIQUEID, 1))"),
             {{QStringLiteral("S"), sheet}});
    }
    TfrmServiceSheets *f = openSheets();
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("SERVICEID"), 9001));
    // The answer has to be ready before F8, because the question comes up while the key is being
    // handled.
    answerQuestions(ui::mrYes);
    QTest::keyClick(f, Qt::Key_F8);
    settle();
    // Lists the sheet ids left in a table, one for each row, so a single text shows both what is
    // gone and what remains.
    const auto rowsOf = [this](const char *table) {
        return committed(QStringLiteral("select list(SERVICEID) from %1").arg(QLatin1String(table))).toString();
    };
    EXPECT_EQ(rowsOf("SERVICESHEETHEADER"), QStringLiteral("9002,9003,9004"));
    EXPECT_EQ(rowsOf("SERVICESHEETSUMMARY"), QStringLiteral("9002"));
    EXPECT_EQ(rowsOf("SERVICESHEETMATERIALS"), QStringLiteral("9002"));
}

// ------------------------------------------------------------ the buttons

TEST_F(DataSheetsTest, PlayWritesTheRecordingToANewPrivateFileAndOpensIt)
{
    addSubject(9001, 1, "AUDIO", "Recordings");
    // The length is given because the bytes contain a zero, at which a plain C string would end. A
    // recording is binary and must survive storing and writing out unchanged.
    const QByteArray recording("caff\x00\x01 recorded bytes", 20);
    exec(QStringLiteral("insert into SERVICESHEETAUDIO (SERVICEID, AUDIODESCRIPTION, AUDIODATE, AUDIOBLOB, SYSUNIQUEID) "
                        "values (9001, 'Customer', '2026-03-01 10:00', :A, gen_id(SYSUNIQUEID, 1))"),
         {{QStringLiteral("A"), recording}});
    // A second row without any recording, for the case where Play has nothing to open.
    exec(QStringLiteral("insert into SERVICESHEETAUDIO (SERVICEID, AUDIODESCRIPTION, AUDIODATE, SYSUNIQUEID) "
                        "values (9001, 'Nothing said', '2026-03-01 11:00', gen_id(SYSUNIQUEID, 1))"));
    TfrmServiceSheets *f = openContents(9001, "Recordings");
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->btnPlay->isVisible());
    QTest::mouseClick(f->btnPlay, Qt::LeftButton);
    settle();
    // Exactly one file was opened; the check also guards first() against an empty list.
    ASSERT_EQ(opened.size(), 1);
    const QString first = opened.first().toLocalFile();
    EXPECT_EQ(first, f->lastRecordingFile());
    EXPECT_TRUE(first.endsWith(QLatin1String(".caf")));
    QFile file(first);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), recording);
    // Every right of the group and of others. None may be set, so only the owner can get at the
    // recording.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                      | QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(QFileInfo(first).permissions() & others, QFile::Permissions());
    // The folder is held to the same rule as the file, so others can't even list the names in it.
    EXPECT_EQ(QFileInfo(QFileInfo(first).absolutePath()).permissions() & others, QFile::Permissions());

    // Each play a new file; a row without a recording does nothing.
    QTest::mouseClick(f->btnPlay, Qt::LeftButton);
    settle();
    ASSERT_EQ(opened.size(), 2);
    // A new name each time, so a player that still has the first file open is not disturbed.
    EXPECT_NE(opened.last().toLocalFile(), first);
    // Moves to the row without a recording. The count staying at 2 shows that neither an empty
    // file nor the previous one is opened.
    f->qryContents_->next();
    QTest::mouseClick(f->btnPlay, Qt::LeftButton);
    settle();
    EXPECT_EQ(opened.size(), 2);

    // Closing the screen takes the files with it.
    f->close();
    settle();
    EXPECT_FALSE(QFileInfo::exists(first));
}

TEST_F(DataSheetsTest, ASignatureShowsAsDrawnWithItsHeader)
{
    addSubject(9001, 1, "SIGNATURE", "Customer Signature");
    // The signature's name equals the subject's caption, and the printed name is a separate
    // column. The header shows the first as the type and the second as the name.
    exec(QStringLiteral("insert into SERVICESHEETSIGNATURES (SERVICEID, SIGNATURENAME, SIGNATUREDATE, "
                        "SIGNATUREPRINTEDNAME, SIGNATURE, SYSUNIQUEID) values (9001, 'Customer Signature', "
                        "'2026-03-01 10:00', 'Jo Pier', :P, gen_id(SYSUNIQUEID, 1))"),
         {{QStringLiteral("P"), pngOf(120, 48)}});
    TfrmServiceSheets *f = openContents(9001, "Customer Signature");
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->pnlContentHeader->isVisible());
    EXPECT_EQ(f->edtContentType->text(), QStringLiteral("Customer Signature"));
    EXPECT_EQ(f->edtContentName->text(), QStringLiteral("Jo Pier"));
    ASSERT_FALSE(f->imgPicture->pixmap().isNull());
    // The pixmap keeps the stored 120 by 48, so the signature is not scaled to the space
    // available.
    EXPECT_EQ(f->imgPicture->pixmap().size(), QSize(120, 48));
}

TEST_F(DataSheetsTest, UpdateTurnsTheSheetIntoItsJobsActualsOnce)
{
    exec(QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('T15', 15)"));
    exec(QStringLiteral("update SYSTEMMASTER set DEFAULTTAXCODE = 'T15'"));
    addCustomer(QStringLiteral("Harbour Marine"));
    // SetUp gives the sheets only the job's number. The update refuses a job that does not exist,
    // so it is created here.
    exec(QStringLiteral("insert into JOBHEADER (ORDERNUMBER, CUSTOMER, ORDERSTATUS, ORDERDATE) "
                        "values ('J1005', 'Harbour Marine', 'Open', CURRENT_DATE - 10)"));
    // The job has no lines yet, so each code on the sheet needs a new one, and this is the task
    // they can go under.
    exec(QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE) values ('J1005', 'WORK', 10)"));
    exec(QStringLiteral("update SERVICESHEETHEADER set CUSTOMERORJOB = 'Job', CUSTOMERORJOBVALUE = 'Harbour Marine' "
                        "where SERVICEID = 9001"));
    for (const auto &[record, code, qty] : {std::tuple{1, "PAINT-5L", 2}, {2, "BRUSH", 4}})
        exec(QStringLiteral("insert into SERVICESHEETMATERIALS (SERVICEID, SUBJECTTYPE, RECORDID, CODETYPE, LINECODE, "
                            "LINEDESCRIPTION, LINEUNIT, LINEQTY, LINEUNITPRICE, WORKDATE) values (9001, 'MATERIALS', :R, "
                            "'Item Code', :C, :C, 'EA', :Q, 10, CURRENT_DATE)"),
             {{QStringLiteral("R"), record}, {QStringLiteral("C"), QLatin1String(code)}, {QStringLiteral("Q"), qty}});
    exec(QStringLiteral("insert into SERVICESHEETLABOUR (SERVICEID, SUBJECTTYPE, RECORDID, CODETYPE, LINECODE, "
                        "LINEDESCRIPTION, LINEUNIT, LINEQTY, LINEUNITPRICE, WORKDATE, EMPLOYEENAME) values (9001, "
                        "'TIMES', 3, 'Labour Code', 'FITTER', 'Labour', 'HR', 3, 65, CURRENT_DATE, 'Fitter One')"));
    // Sorting by code makes the text independent of the order of booking, and the cast drops the
    // decimals, so four brushes read BRUSH=4.
    const auto actuals = [this] {
        return committed(QStringLiteral("select list(LINECODE || '=' || cast(ACTUALQTY as integer), ' ') from "
                                        "(select * from JOBLINESACTUALS where ORDERNUMBER = 'J1005' order by LINECODE)"))
            .toString();
    };

    TfrmServiceSheets *f = openSheets();
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->btnUpdate->isVisible());
    // The button works on the current row of the list, so the sheet is selected first.
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("SERVICEID"), 9001));
    QTest::mouseClick(f->btnUpdate, Qt::LeftButton);
    settle();
    EXPECT_EQ(actuals(), QStringLiteral("BRUSH=4 FITTER=3 PAINT-5L=2"));
    EXPECT_EQ(committed(QStringLiteral("select INVOICEORJOBCREATED from SERVICESHEETHEADER where SERVICEID = 9001")).toInt(),
              1);
    // Now that 9001 is updated it leaves the list, which means the screen has read its list again
    // after the update. 9003 was hidden from the start.
    EXPECT_EQ(column(f->DBView, "SERVICEID"), (QStringList{"9002", "9004"}));

    // Shown again on request, a second update is the database's to refuse.
    f->chbxListStatus->setChecked(true);
    // The list is loaded again with the updated sheets, and only then can 9001 be found and
    // selected.
    settle();
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("SERVICEID"), 9001));
    // Makes sure the text checked below comes from the second press.
    ui::clearShownMessages();
    QTest::mouseClick(f->btnUpdate, Qt::LeftButton);
    settle();
    EXPECT_TRUE(lastMessageText().contains(QLatin1String("This Data Sheet has already been updated")))
        << lastMessageText().toStdString();
    // The refused update has booked nothing: twice the quantities or twice the rows would change
    // this text.
    EXPECT_EQ(actuals(), QStringLiteral("BRUSH=4 FITTER=3 PAINT-5L=2"));
}

TEST_F(DataSheetsTest, PrintRunsTheServiceSheetOutputForTheSheet)
{
    RecordingOutputs outputs;
    // Installed before the button is pressed, so the request goes to the recorder. TearDown
    // removes it again.
    core::installOutputHost(&outputs);
    TfrmServiceSheets *f = openSheets();
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("SERVICEID"), 9002));
    QTest::mouseClick(f->btnPrint, Qt::LeftButton);
    settle();
    ASSERT_EQ(outputs.runs.size(), 1);
    EXPECT_EQ(outputs.runs[0].OutputName, QStringLiteral("Service Sheet"));
    EXPECT_EQ(outputs.runs[0].LayoutID, QStringLiteral("Default"));
    // The sheet's id travels as a quoted pair of parameter name and value divided by a semicolon.
    // With 9002 selected, and not the first row, the test shows that the current row is the one
    // printed.
    EXPECT_EQ(outputs.runs[0].ConditionValues, QStringLiteral("\"SCREENPARAM;9002\""));
}

TEST_F(DataSheetsTest, ReportsOffersTheDataSheetReports)
{
    // The screen name in SPECIFICSCREEN ties the report to this screen, and the row must exist
    // before the screen is opened and the menu filled.
    exec(QStringLiteral("insert into OUTPUTMASTER (SYSUNIQUEID, OUTPUTGROUP, OUTPUTLEVEL, OUTPUTNAME, OUTPUTTYPE, "
                        "INCLUDEMAIN, MENUORDER, SPECIFICSCREEN, REPORTORFORM) values (gen_id(SYSUNIQUEID, 1), "
                        "'Mobility', 'System', 'Sheet Photos', 0, 0, 10, 'Data Sheets', 'Report')"));
    addSubject(9001, 1, "NOTE", "Findings", "FINDINGS");
    TfrmServiceSheets *f = openSheets({}, {}, QStringLiteral("9001"));
    ASSERT_TRUE(f);
    QTest::mouseClick(f->btnReports, Qt::LeftButton);
    settle();
    QStringList offered;
    for (QAction *a : f->pumnuDataSheetReports->actions())
        offered << a->text();
    // The menu is still open after the click and would hold on to the input, so it is hidden
    // before the test ends.
    f->pumnuDataSheetReports->hide();
    // The whole list is compared, so a report belonging elsewhere would fail the test just as a
    // missing one would.
    EXPECT_EQ(offered, QStringList{QStringLiteral("Sheet Photos")});
}

} // namespace

// The guides, finds and packs of the mobile product driven as a user drives
// them: the name a new header may not take, how content rows are numbered
// per header, the frame naming the header, a find pack's rows kept under
// its pack name, the elements page closed to a catalogue find, and the
// pages that need a header to show.
#include "mobilitytest.h"

#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "service/mobility/contentpacks.h"

#include <QGroupBox>
#include <QTabWidget>
#include <QTextBrowser>

namespace {

using service::TContentPackScreen;

// Adds two steps to the shared fixture: going to the content page, and entering one content row
// and saving it. Both use ASSERT, which on failure leaves only the helper, so the test that called
// it runs on and later failures may just follow from the first.
class ContentPacksTest : public mobilitytest::MobilityTest {
protected:
    // The check comes after settle because the screen can turn a page change down: with no header
    // to show, it goes back to the list.
    static void showContent(TContentPackScreen *f)
    {
        f->pcMaster->setCurrentWidget(f->linesPage(0));
        settle();
        ASSERT_EQ(f->pcMaster->currentWidget(), f->linesPage(0));
    }

    // Enters one row and saves it before returning. Cells are typed in the order given, and
    // callers leave out the sequence column, so the number found later is the screen's own.
    void addRow(TContentPackScreen *f, const QList<std::pair<QString, QString>> &cells)
    {
        ui::TGridDBTableView *view = f->linesView(0);
        enter(view);
        f->acAdd->execute();
        settle();
        // Outside Insert, the typing below would overwrite the row the grid already stands on.
        ASSERT_EQ(f->qryContent_->state(), db::DataSetState::Insert);
        for (const auto &[field, text] : cells)
            typeIntoCell(view, f->qryContent_->recNo(), columnOf(view, field), text);
        saveAndExpect(f, QString());
        EXPECT_FALSE(f->qryContent_->isEditing());
    }
};

TEST_F(ContentPacksTest, SlidesAreNumberedPerGuideUnderTheGuideNamedInTheFrame)
{
    // Another guide's slides take no part in this guide's numbers.
    exec("insert into MOBILITYGUIDES (GUIDENAME) values ('OTHER')");
    // The 90 makes a wrong count visible: numbered over all guides, the first new slide would get
    // 100, not 10.
    exec("insert into MOBILITYGUIDESLIDES (GUIDENAME, SLIDESEQUENCE, SLIDENAME) values ('OTHER', 90, 'Far')");
    refreshReads();
    auto *f = openTitled<service::TfrmGuideDefinitions>("acGuideDefinitions", "Guide Definitions");
    ASSERT_NE(f, nullptr);
    newNamed(f, "PUMP FITTING");
    // Slides are tied to their guide by the GUIDENAME value, so the name is closed once the guide
    // exists.
    EXPECT_FALSE(child(f, "edtName")->isEnabled());
    showContent(f);
    EXPECT_EQ(f->findChild<QGroupBox *>("gbContent")->title(), "Guide Name: PUMP FITTING");
    EXPECT_TRUE(f->btnEditor->isVisible());
    addRow(f, {{"SLIDENAME", "Isolate"}});
    addRow(f, {{"SLIDENAME", "Remove"}});
    // The inner select fixes the order before list joins the rows, so the text compares reliably.
    // The guide's first slide gets 10, the next 10 + 10 = 20.
    EXPECT_EQ(committed("select list(SLIDENAME || '=' || SLIDESEQUENCE, ' ') from (select * from MOBILITYGUIDESLIDES "
                        "where GUIDENAME = 'PUMP FITTING' order by SYSUNIQUEID)")
                  .toString(),
              "Isolate=10 Remove=20");

    // The notes typed as text are stored, and the HTML tab shows them as
    // rich text.
    f->pcNotes->setCurrentIndex(1);
    settle();
    f->memNotes->setFocus();
    // With everything selected, the typed text replaces the notes instead of adding to them.
    f->memNotes->selectAll();
    QTest::keyClicks(f->memNotes, "<b>Close</b> the valve");
    settle();
    // Nothing is saved explicitly here: leaving the content page is what stores the pending notes,
    // as the query below confirms.
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    EXPECT_EQ(committed("select SLIDENOTES from MOBILITYGUIDESLIDES where SLIDENAME = 'Remove'").toString(),
              "<b>Close</b> the valve");
    showContent(f);
    // Row 1 counts from zero, so this is Remove, the slide whose notes were typed.
    f->linesView(0)->setCurrentIndex(f->linesView(0)->model()->index(1, 0));
    settle();
    // Plain text without the tags shows that they were read as formatting and not displayed as
    // typed.
    EXPECT_EQ(f->htmlNotes->toPlainText(), "Close the valve");
    // Showing a row's notes changes nothing; typing into the HTML tab does.
    EXPECT_FALSE(f->qryContent_->isEditing());
    f->pcNotes->setCurrentIndex(0);
    settle();
    f->htmlNotes->setFocus();
    // The cursor goes to the end so that the words join up as "the valve slowly"; typed elsewhere
    // they would split the text looked for below.
    f->htmlNotes->moveCursor(QTextCursor::End);
    QTest::keyClicks(f->htmlNotes, " slowly");
    settle();
    // Has to be checked before the page is left, since leaving it stores the edit.
    EXPECT_TRUE(f->qryContent_->isEditing());
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    const QString stored = committed("select SLIDENOTES from MOBILITYGUIDESLIDES where SLIDENAME = 'Remove'").toString();
    // Only parts are compared, because the rich text editor writes back a whole document of its
    // own, with bold as a style and not as the tag typed.
    EXPECT_TRUE(stored.contains("the valve slowly")) << stored.toStdString();
    EXPECT_TRUE(stored.contains("font-weight")) << stored.toStdString();
    // Editor is for the content page only.
    showContent(f);
    f->pcMaster->setCurrentWidget(f->tsEntry);
    settle();
    EXPECT_FALSE(f->btnEditor->isVisible());
}

TEST_F(ContentPacksTest, APackNameIsNeededAndTakenOnceInAnyCase)
{
    exec("insert into MOBILITYGUIDEPACKS (PACKNAME) values ('FIELD')");
    refreshReads();
    auto *f = openTitled<service::TfrmGuidePacks>("acGuidePacks", "Guide Packs");
    ASSERT_NE(f, nullptr);
    f->acAdd->execute();
    settle();
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_EQ(QApplication::focusWidget(), child(f, "edtName"));
    struct Case {
        const char *name, *message;
    };
    // The cases share one new record: a refused save leaves it in Insert, and the next name is
    // typed over the last. "field" against the stored "FIELD" shows that case does not make a name
    // different.
    for (const Case &c : {Case{"", "Please enter a Name"}, Case{"FIELD", "Sorry - Duplicates are not allowed"},
                          Case{"field", "Sorry - Duplicates are not allowed"}}) {
        SCOPED_TRACE(c.name);
        typeInto(f, "edtName", QLatin1String(c.name));
        typeInto(f, "edtDescription", "Kept");
        saveAndExpect(f, QLatin1String(c.message));
        EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
        EXPECT_EQ(f->qryMasterEntry_->fieldByName("PACKNAME").asString(), QLatin1String(c.name));
        EXPECT_EQ(f->qryMasterEntry_->fieldByName("PACKDESCRIPTION").asString(), "Kept");
        // The one row is the pack inserted at the start, so no refused save reached the table.
        EXPECT_EQ(count("select count(*) from MOBILITYGUIDEPACKS"), 1);
    }
    // Delete is not offered on the header's page.
    EXPECT_FALSE(f->acDelete->isEnabled());
}

TEST_F(ContentPacksTest, AFindPacksRowsAreKeptUnderItsPackName)
{
    exec("insert into MOBILITYFIND (FINDNAME) values ('PARTS')");
    // Numbered across packs, the first row of FIELD would get 60 instead of 10.
    exec("insert into MOBILITYFINDPACKCONTENT (PACKNAME, FINDSEQUENCE, FINDNAME) values ('OTHER', 50, 'PARTS')");
    refreshReads();
    auto *f = openTitled<service::TfrmFindPacks>("acFindPacks", "Find Packs");
    ASSERT_NE(f, nullptr);
    newNamed(f, "FIELD");
    showContent(f);
    EXPECT_EQ(f->findChild<QGroupBox *>("gbContent")->title(), "Pack Name: FIELD");
    addRow(f, {{"FINDNAME", "PARTS"}});
    // The same find may stand in a pack twice; each row gets its own number.
    addRow(f, {{"FINDNAME", "PARTS"}});
    EXPECT_EQ(committed("select list(FINDSEQUENCE, ' ') from (select * from MOBILITYFINDPACKCONTENT "
                        "where PACKNAME = 'FIELD' order by SYSUNIQUEID)")
                  .toString(),
              "10 20");
    // Back on the list and again on the contents: the pack's own rows only.
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    showContent(f);
    // The table holds three rows by now, the third belonging to OTHER.
    EXPECT_EQ(f->qryContent_->recordCount(), 2);
    EXPECT_TRUE(f->acDelete->isEnabled());
}

TEST_F(ContentPacksTest, ACatalogueFindCannotOpenItsElements)
{
    exec("insert into MOBILITYFIND (FINDNAME, FINDSEQUENCE, FINDSTYLE) values ('TOOLS', 40, 'Catalogue')");
    refreshReads();
    auto *f = openTitled<service::TfrmFindDefinitions>("acFindDefinitions", "Find Definitions");
    ASSERT_NE(f, nullptr);
    const int elements = f->pcMaster->indexOf(f->linesPage(0));
    f->pcMaster->setCurrentWidget(f->tsEntry);
    settle();
    EXPECT_FALSE(f->pcMaster->isTabEnabled(elements));
    // The tab follows the style as it is chosen, before anything is saved.
    choose(f, "cbxStyle", "Hierarchical");
    EXPECT_TRUE(f->pcMaster->isTabEnabled(elements));
    choose(f, "cbxStyle", "Catalogue");
    EXPECT_FALSE(f->pcMaster->isTabEnabled(elements));

    // A new find goes after all finds: 40 + 10.
    saveAndExpect(f, QString());
    f->acAdd->execute();
    settle();
    // The number is already in the new record before it is saved. Unlike content rows, finds are
    // numbered over the whole table.
    EXPECT_EQ(f->qryMasterEntry_->fieldByName("FINDSEQUENCE").asInt(), 50);
}

TEST_F(ContentPacksTest, WithAnEmptyListNeitherDetailNorContentShows)
{
    auto *f = openTitled<service::TfrmFeaturePacks>("acFeaturePacks", "Feature Packs");
    ASSERT_NE(f, nullptr);
    // Each page is asked for in turn, and each time the screen falls back to the list.
    for (QWidget *page : {f->tsEntry, f->linesPage(0)}) {
        f->pcMaster->setCurrentWidget(page);
        settle();
        EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);
    }
    EXPECT_FALSE(f->acDelete->isEnabled());
    // Add still reaches the header's page.
    f->acAdd->execute();
    settle();
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
}

TEST_F(ContentPacksTest, AContentRowLeadsToItsHeaderAndTheLastHeaderDeletedLeavesNothingToDelete)
{
    exec("insert into MOBILITYGUIDEPACKS (PACKNAME) values ('FIELD')");
    exec("insert into MOBILITYGUIDEPACKCONTENT (PACKNAME, GUIDESEQUENCE) values ('FIELD', 10)");
    refreshReads();
    auto *f = openTitled<service::TfrmGuidePacks>("acGuidePacks", "Guide Packs");
    ASSERT_NE(f, nullptr);
    struct Way {
        const char *how;
        std::function<void(ui::TGridDBTableView *)> go;
    };
    for (const Way &w : {Way{"double-click",
                             [](ui::TGridDBTableView *v) {
                                 // The signal is emitted directly, so this covers the screen's
                                 // answer to it and not the mouse handling.
                                 emit v->doubleClicked(v->model()->index(0, 0));
                             }},
                         Way{"Enter", [](ui::TGridDBTableView *v) { QTest::keyClick(v, Qt::Key_Return); }}}) {
        SCOPED_TRACE(w.how);
        // Each way ends on the header's page, so the next has to start from the content page
        // again.
        showContent(f);
        EXPECT_TRUE(f->acDelete->isEnabled());
        ui::TGridDBTableView *view = f->linesView(0);
        enter(view);
        // Enter acts on the current row, so one is made current first.
        view->setCurrentIndex(view->model()->index(0, 0));
        settle();
        w.go(view);
        settle();
        EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    }
    // Delete is not offered on the header's page, where the loop ended.
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    ASSERT_TRUE(f->acDelete->isEnabled());
    f->acDelete->execute();
    settle();
    // The pack goes although it still had a content row.
    EXPECT_EQ(count("select count(*) from MOBILITYGUIDEPACKS"), 0);
    EXPECT_TRUE(f->qryMaster_->isEmpty());
    EXPECT_FALSE(f->acDelete->isEnabled());
}

} // namespace

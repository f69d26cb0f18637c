// The knowledge base, company sites, service plans and warranty
// definitions driven as a user drives them: what each refuses before a
// save (the screen keeps what was typed and writes nothing), the article
// numbers, the duplicate names in any letter case, the POS defaults that
// come in pairs, the plan lines, and where a cancel leaves the screen.
#include "../crm/masterstest.h"

#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "service/frmknowledgebase.h"
#include "service/frmserviceplans.h"
#include "service/frmsites.h"
#include "service/frmwarrantydefinitions.h"

#include <QGroupBox>

namespace {

using service::TfrmKnowledgeBase;
using service::TfrmServicePlans;
using service::TfrmSites;

// Every test here opens its screen through its menu action and drives the screen's own actions;
// results are then read back from the tables as well as from the screen's dataset.
class ServiceMastersTest : public masterstest::MastersTest {
protected:
    // Runs Save and compares the last message shown with the expected one. A null string means the
    // save must go through without a message. The check does not stop the test, so callers add
    // their own checks on dataset state and row counts.
    void saveAndExpect(common::TRecordScreen *f, const QString &message)
    {
        // Two saves in a row can expect the same text, as the duplicate site names do. Without
        // this clearing, a save that said nothing would pass on the message left by the one
        // before.
        ui::clearShownMessages();
        f->acSave->execute();
        settle();
        EXPECT_EQ(lastMessageText(), message);
    }
};

// A number is taken at each save attempt and not given back on refusal. Three refused saves use 1,
// 3 and 4, so the article finally stored gets 5.
TEST_F(ServiceMastersTest, ARefusedArticleLeavesAGapAndTheNextTakesTheNextFreeNumber)
{
    exec("insert into ARTICLETYPES (ARTICLETYPE, SYSUNIQUEID) values ('How To', gen_id(SYSUNIQUEID, 1))");
    exec("insert into ARTICLECATEGORIES (ARTICLECATEGORY, SYSUNIQUEID) values ('Winches', gen_id(SYSUNIQUEID, 1))");
    // Number 2 is held already: the generator passes over it.
    exec("insert into KNOWLEDGEBASE (ARTICLENUMBER, ARTICLETYPE, ARTICLECATEGORY, ARTICLEDESCRIPTION, SYSUNIQUEID) "
         "values (2, 'How To', 'Winches', 'Held', gen_id(SYSUNIQUEID, 1))");
    // The rows above were written directly, not through a screen, so this has to come after them
    // and before the screen opens.
    refreshReads();
    auto *f = openFromAction<TfrmKnowledgeBase>("acKnowledgeBase");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Knowledge Base");
    f->acAdd->execute();
    settle();
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_EQ(QApplication::focusWidget(), child(f, "edtArticleType"));
    EXPECT_EQ(f->qryMasterEntry_->fieldByName("ARTICLEDATE").value().toDate(), QDate::currentDate());
    // Passes when the number editor is disabled, read-only or both; it fails only if a user could
    // type a number.
    EXPECT_FALSE(child<QLineEdit>(f, "edtArticleNumber")->isEnabled()
                 && !child<QLineEdit>(f, "edtArticleNumber")->isReadOnly());

    // Each refusal takes a number first: 1, then 3 (2 is held), then 4.
    struct Step {
        const char *editor, *text, *message;
        int numberTaken;
    };
    // All steps work on the same unsaved record. Each adds one value and keeps the earlier ones,
    // so the message moves on to the next field still missing.
    for (const Step &s : {Step{nullptr, nullptr, "Please enter an Article Type", 1},
                          Step{"edtArticleType", "How To", "Please select an Article Category", 3},
                          Step{"edtArticleCategory", "Winches", "Please enter a Description", 4}}) {
        SCOPED_TRACE(s.message);
        // The first step has no editor: it saves the new record as Add left it.
        if (s.editor)
            typeInto(f, QLatin1String(s.editor), QLatin1String(s.text));
        saveAndExpect(f, QLatin1String(s.message));
        // Still in Insert, the record keeps what was typed, and the next step builds on it.
        EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
        EXPECT_EQ(f->qryMasterEntry_->fieldByName("ARTICLENUMBER").asInt(), s.numberTaken);
        // The one row is the held article inserted at the start.
        EXPECT_EQ(count("select count(*) from KNOWLEDGEBASE"), 1);
    }
    typeInto(f, "edtDescription", "Brake slips under load");
    saveAndExpect(f, QString());
    EXPECT_FALSE(f->qryMasterEntry_->isEditing());
    EXPECT_EQ(committed("select ARTICLENUMBER || '/' || ARTICLETYPE || '/' || ARTICLECATEGORY from KNOWLEDGEBASE "
                        "where ARTICLEDESCRIPTION = 'Brake slips under load'")
                  .toString(),
              "5/How To/Winches");
}

// Five refusals on one new record, then a save that succeeds. The stored site North is what the
// first two cases collide with, once in other letter case and once exactly.
TEST_F(ServiceMastersTest, SitesRefuseNamesInAnyCaseABlankNameAndHalfAPOSDefault)
{
    exec("insert into COMPANYADDRESSES (SITENAME, SYSUNIQUEID) values ('North', gen_id(SYSUNIQUEID, 1))");
    exec("insert into WAREHOUSEMASTER (WAREHOUSECODE, WAREHOUSESTATUS, SITENAME) values ('MAIN', 'Active', 'North')");
    exec("insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('MAIN', 'BIN1')");
    exec("insert into RESOURCEMASTER (RESOURCENAME, RESOURCETYPE, RESOURCESTATUS, EMPLOYEEPHONE, EMPLOYEEFAX, "
         "SYSUNIQUEID) values ('Jo Bench', 'Employee', 'Active', '555 0101', '555 0102', gen_id(SYSUNIQUEID, 1))");
    refreshReads();
    // Counted rather than assumed to be 1, so the checks hold whatever rows the table started
    // with.
    const int before = count("select count(*) from COMPANYADDRESSES");
    auto *f = openFromAction<TfrmSites>("acSites");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Company Sites");
    f->acAdd->execute();
    settle();
    EXPECT_TRUE(child(f, "edtSiteName")->isEnabled());

    struct Case {
        const char *name, *warehouse, *location, *message;
    };
    // Each case sets the name and both POS fields again, so nothing carries over from the case
    // before. South is a free name, which leaves the missing half of the POS pair as the only
    // reason to refuse.
    for (const Case &c : {Case{"NORTH", "", "", "Sorry - Duplicate Site Names are not allowed"},
                          Case{"North", "", "", "Sorry - Duplicate Site Names are not allowed"},
                          Case{"  ", "", "", "Please enter a Site Name Code"},
                          Case{"South", "MAIN", "", "Please enter a POS Location"},
                          Case{"South", "", "BIN1", "Please enter a POS Warehouse"}}) {
        SCOPED_TRACE(c.message);
        typeInto(f, "edtSiteName", QLatin1String(c.name));
        f->qryMasterEntry_->fieldByName("DEFAULTPOSWAREHOUSE").setValue(QLatin1String(c.warehouse));
        f->qryMasterEntry_->fieldByName("DEFAULTPOSLOCATION").setValue(QLatin1String(c.location));
        saveAndExpect(f, QLatin1String(c.message));
        EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
        // The name must stay exactly as typed: NORTH is not changed to the stored spelling, and
        // the two spaces that count as blank are not trimmed away.
        EXPECT_EQ(f->qryMasterEntry_->fieldByName("SITENAME").asString(), QLatin1String(c.name));
        EXPECT_EQ(count("select count(*) from COMPANYADDRESSES"), before);
    }

    // Both POS defaults, and the contact brings the contact's numbers.
    typeInto(f, "edtSiteName", "South");
    f->qryMasterEntry_->fieldByName("DEFAULTPOSWAREHOUSE").setValue(QStringLiteral("MAIN"));
    f->qryMasterEntry_->fieldByName("DEFAULTPOSLOCATION").setValue(QStringLiteral("BIN1"));
    // Typed in lower case on purpose: it must still find the resource stored as Jo Bench.
    typeInto(f, "edtContact", "jo bench");
    // Tab leaves the contact editor, which completes the entry; the phone and fax are checked only
    // after that.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    settle();
    EXPECT_EQ(f->qryMasterEntry_->fieldByName("DELIVERYPHONE").asString(), "555 0101");
    EXPECT_EQ(f->qryMasterEntry_->fieldByName("DELIVERYFAX").asString(), "555 0102");
    saveAndExpect(f, QString());
    EXPECT_EQ(committed("select DEFAULTPOSWAREHOUSE || '/' || DEFAULTPOSLOCATION || '/' || DELIVERYPHONE from "
                        "COMPANYADDRESSES where SITENAME = 'South'")
                  .toString(),
              "MAIN/BIN1/555 0101");
    // Saved, the name is fixed.
    EXPECT_FALSE(child(f, "edtSiteName")->isEnabled());
}

// Covers the plan record first and then its lines, which share the screen's Add and Save actions.
TEST_F(ServiceMastersTest, APlanRefusesATakenCodeAndLinesWithoutJobTypeOrTemplate)
{
    exec("insert into SERVICEPLANS (SERVICEPLANCODE, SYSUNIQUEID) values ('ANNUAL', gen_id(SYSUNIQUEID, 1))");
    exec("insert into JOBTYPES (ORDERTYPE, ORDERSTATUS) values ('SERVICE', 'Open')");
    exec("insert into TEMPLATEMASTER (TEMPLATECODE, SYSUNIQUEID) values ('WINCH', gen_id(SYSUNIQUEID, 1))");
    refreshReads();
    auto *f = openFromAction<TfrmServicePlans>("acServicePlans");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Service Plans");

    f->acAdd->execute();
    settle();
    for (const char *code : {"annual", "ANNUAL"}) {
        SCOPED_TRACE(code);
        typeInto(f, "edtServicePlanCode", QLatin1String(code));
        saveAndExpect(f, "Sorry - Duplicate Service Plan Codes are not allowed");
        EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    }
    EXPECT_EQ(count("select count(*) from SERVICEPLANS"), 1);
    // The refused plan is still being inserted. Dropping it leaves ANNUAL as the current plan, and
    // the lines page is then expected to show that code.
    f->acCancel->execute();
    settle();

    // The lines of ANNUAL.
    f->pcMaster->setCurrentWidget(f->linesPage());
    settle();
    ASSERT_EQ(f->pcMaster->currentWidget(), f->linesPage());
    EXPECT_EQ(f->linesPage()->findChild<QGroupBox *>("gbLines")->title(), "Service Plan Code: ANNUAL");
    db::SqlDataSet *lines = f->qryPlanLines_;
    // Focus goes into the lines grid before Add, and the new record is then expected in the lines
    // dataset instead of the plan's.
    enter(f->linesView());
    f->acAdd->execute();
    settle();
    ASSERT_EQ(lines->state(), db::DataSetState::Insert);
    // The unit and the plan code are filled in by Add itself; the test sets neither.
    EXPECT_EQ(lines->fieldByName("TIMEUNIT").asString(), "Months");
    EXPECT_EQ(lines->fieldByName("SERVICEPLANCODE").asString(), "ANNUAL");
    lines->fieldByName("AMOUNTOFTIME").setValue(12);
    // Job type and template are both missing here, and the job type is asked for first.
    saveAndExpect(f, "Please select a Job Type");
    lines->fieldByName("JOBTYPE").setValue(QStringLiteral("SERVICE"));
    saveAndExpect(f, "Please select a Template");
    EXPECT_EQ(lines->state(), db::DataSetState::Insert);
    EXPECT_EQ(count("select count(*) from SERVICEPLANLINES"), 0);
    lines->fieldByName("TEMPLATECODE").setValue(QStringLiteral("WINCH"));
    saveAndExpect(f, QString());
    EXPECT_EQ(committed("select SERVICEPLANCODE || '/' || TIMEUNIT || '/' || AMOUNTOFTIME || '/' || JOBTYPE || '/' || "
                        "TEMPLATECODE from SERVICEPLANLINES")
                  .toString(),
              "ANNUAL/Months/12/SERVICE/WINCH");
    // The plan itself was not touched by the line's commands.
    EXPECT_EQ(count("select count(*) from SERVICEPLANS"), 1);
}

// One pass per screen: cancel a new record, then cancel a change to a stored one. Each table gets
// a row first, so the second half has a record to edit.
TEST_F(ServiceMastersTest, CancellingANewRecordReturnsToTheListAndAnEditStaysOnDetail)
{
    exec("insert into KNOWLEDGEBASE (ARTICLENUMBER, ARTICLETYPE, ARTICLECATEGORY, ARTICLEDESCRIPTION, SYSUNIQUEID) "
         "values (1, 'T', 'C', 'D', gen_id(SYSUNIQUEID, 1))");
    exec("insert into COMPANYADDRESSES (SITENAME, SYSUNIQUEID) values ('North', gen_id(SYSUNIQUEID, 1))");
    exec("insert into SERVICEPLANS (SERVICEPLANCODE, SYSUNIQUEID) values ('ANNUAL', gen_id(SYSUNIQUEID, 1))");
    exec("insert into WARRANTYCODES (WARRANTYCODE, WARRANTYTIMEUNIT, WARRANTYTERM, SYSUNIQUEID) "
         "values ('W12', 'Months', 12, gen_id(SYSUNIQUEID, 1))");
    refreshReads();
    struct Screen {
        const char *action, *caption, *editor;
    };
    for (const Screen &s : {Screen{"acKnowledgeBase", "Knowledge Base", "edtDescription"},
                            Screen{"acSites", "Company Sites", "edtCity"},
                            Screen{"acServicePlans", "Service Plans", "edtDescription"},
                            Screen{"acWarrantyDefinitions", "Warranty Definitions", "edtDescription"}}) {
        SCOPED_TRACE(s.caption);
        // The common base type is enough, as only members shared by all four screens are used.
        auto *f = openFromAction<common::TRecordScreen>(s.action);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->windowTitle(), QLatin1String(s.caption));
        f->acAdd->execute();
        settle();
        // Stops the test if Add did not leave the list; otherwise the check after Cancel would
        // pass without proving anything.
        ASSERT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
        f->acCancel->execute();
        settle();
        EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);

        f->showEntryPage();
        settle();
        typeInto(f, QLatin1String(s.editor), "changed");
        // Makes sure the typing really began an edit, so that Cancel has something to undo.
        ASSERT_TRUE(f->qryMasterEntry_->isEditing());
        f->acCancel->execute();
        settle();
        EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
        EXPECT_FALSE(f->qryMasterEntry_->isEditing());
        f->close();
        settle();
    }
}

// The linked routines are replaced by stubs, and the test compares the arguments they were called
// with.
TEST_F(ServiceMastersTest, TheLinksOpenTheirScreensForTheRecordShown)
{
    exec("insert into KNOWLEDGEBASE (ARTICLENUMBER, ARTICLETYPE, ARTICLECATEGORY, ARTICLEDESCRIPTION, SYSUNIQUEID) "
         "values (7, 'T', 'C', 'D', gen_id(SYSUNIQUEID, 1))");
    exec("insert into COMPANYADDRESSES (SITENAME, SYSUNIQUEID) values ('North', gen_id(SYSUNIQUEID, 1))");
    refreshReads();
    // The stubs must be in place before any link runs. These are references, so calls made later
    // show up in them.
    QList<QVariantList> &images = stubRoutine("ViewImages");
    QList<QVariantList> &documents = stubRoutine("ViewDocuments");
    QList<QVariantList> &quantities = stubRoutine("ShowQuantities");
    auto *kb = openFromAction<TfrmKnowledgeBase>("acKnowledgeBase");
    ASSERT_NE(kb, nullptr);
    // The images link runs from the list and the documents link from the entry page; both must
    // pass article 7.
    kb->runLink("acArticleImages");
    kb->showEntryPage();
    settle();
    kb->runLink("acArticleDocuments");
    settle();
    // The whole list of calls is compared, so a second call would fail as surely as a wrong
    // argument.
    EXPECT_EQ(images, QList<QVariantList>({{"Knowledge Base", "7", 0}}));
    EXPECT_EQ(documents, QList<QVariantList>({{"Knowledge Base", "7"}}));
    kb->close();
    settle();
    auto *sites = openFromAction<TfrmSites>("acSites");
    ASSERT_NE(sites, nullptr);
    sites->runLink("acSiteQuantities");
    settle();
    EXPECT_EQ(quantities, QList<QVariantList>({{4, "North"}}));
}

TEST_F(ServiceMastersTest, AWarrantyDefinitionKeepsItsCoverAndTexts)
{
    auto *f = openFromAction<service::TfrmWarrantyDefinitions>("acWarrantyDefinitions");
    ASSERT_NE(f, nullptr);
    QStringList captions;
    // Collects the captions of the visible columns in grid order, so a hidden, added or moved
    // column fails the comparison.
    for (ui::TGridColumn *c : f->DBView->visibleColumns())
        captions << c->caption();
    EXPECT_EQ(captions, QStringList({"Warranty Code", "Description", "Term", "Term Unit"}));
    f->acAdd->execute();
    settle();
    typeInto(f, "edtWarrantyCode", "W30");
    typeInto(f, "edtDescription", "Thirty days");
    choose(f, "cbxTimeUnit", "Days");
    choose(f, "cbxWarrantyCovers", "Parts Only");
    // The term and exclusions are set on the dataset, not typed, so this test does not exercise
    // their editors.
    f->qryMasterEntry_->fieldByName("WARRANTYTERM").setValue(30);
    f->qryMasterEntry_->fieldByName("WARRANTYEXCLUSIONS").setValue(QStringLiteral("Batteries"));
    saveAndExpect(f, QString());
    // Reads the row back from the table, which shows that the chosen unit and cover are stored as
    // the texts picked.
    EXPECT_EQ(committed("select WARRANTYTIMEUNIT || '/' || WARRANTYTERM || '/' || WARRANTYCOVERS || '/' || "
                        "WARRANTYEXCLUSIONS from WARRANTYCODES where WARRANTYCODE = 'W30'")
                  .toString(),
              "Days/30/Parts Only/Batteries");
}

} // namespace

// The check lists driven as a user drives them: the name a new check list
// may not take, how new groups, questions, picture options and rules are
// numbered, a question sorted under the group it is moved to, and the
// second grid of the questions page that follows the question's type
// without losing what it hides.
#include "mobilitytest.h"

#include "platform/ui/dbgrid.h"
#include "service/mobility/frmchecklists.h"

#include <QGroupBox>

namespace {

using service::TfrmCheckLists;

class CheckListsTest : public mobilitytest::MobilityTest {
protected:
    TfrmCheckLists *open() { return openTitled<TfrmCheckLists>("acMobilityCheckLists", "Check Lists"); }

    static void showPage(TfrmCheckLists *f, int index)
    {
        f->pcMaster->setCurrentWidget(f->linesPage(index));
        settle();
        ASSERT_EQ(f->pcMaster->currentWidget(), f->linesPage(index));
    }

    // A new row of the grid, its cells typed in turn, saved.
    void addRow(TfrmCheckLists *f, ui::TGridDBTableView *view, db::DataSet *rows,
                const QList<std::pair<QString, QString>> &cells)
    {
        enter(view);
        f->acAdd->execute();
        settle();
        ASSERT_EQ(rows->state(), db::DataSetState::Insert);
        for (const auto &[field, text] : cells)
            typeIntoCell(view, rows->recNo(), columnOf(view, field), text);
        saveAndExpect(f, QString());
        EXPECT_FALSE(rows->isEditing());
    }
};

TEST_F(CheckListsTest, ANewCheckListNeedsANameNoOtherHasInAnyCase)
{
    exec("insert into CHECKLISTMASTER (CHECKNAME) values ('VAN CHECK')");
    refreshReads();
    auto *f = open();
    ASSERT_NE(f, nullptr);
    f->acAdd->execute();
    settle();
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_EQ(QApplication::focusWidget(), child(f, "edtName"));
    struct Case {
        const char *name, *message;
    };
    for (const Case &c : {Case{"", "Please enter a Name"}, Case{"   ", "Please enter a Name"},
                          Case{"VAN CHECK", "Sorry - Duplicates are not allowed"},
                          Case{"van check", "Sorry - Duplicates are not allowed"}}) {
        SCOPED_TRACE(c.name);
        typeInto(f, "edtName", QLatin1String(c.name));
        saveAndExpect(f, QLatin1String(c.message));
        EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
        EXPECT_EQ(f->qryMasterEntry_->fieldByName("CHECKNAME").asString(), QLatin1String(c.name));
        EXPECT_EQ(count("select count(*) from CHECKLISTMASTER"), 1);
    }
    typeInto(f, "edtName", "SAFETY");
    typeInto(f, "edtDescription", "Before driving off");
    saveAndExpect(f, QString());
    EXPECT_EQ(committed("select CHECKDESCRIPTION from CHECKLISTMASTER where CHECKNAME = 'SAFETY'").toString(),
              "Before driving off");
    // Saved, the name is fixed; back on the Detail page the description
    // takes the keys.
    EXPECT_FALSE(child(f, "edtName")->isEnabled());
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    f->pcMaster->setCurrentWidget(f->tsEntry);
    settle();
    EXPECT_FALSE(child(f, "edtName")->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), child(f, "edtDescription"));
}

TEST_F(CheckListsTest, GroupsQuestionsAndRulesAreNumberedAndAQuestionSortsUnderItsGroup)
{
    // Another check list's rows take no part in this one's numbers.
    exec("insert into CHECKLISTMASTER (CHECKNAME) values ('OTHER')");
    exec("insert into CHECKLISTGROUPS (CHECKNAME, GROUPNAME, GROUPSEQ) values ('OTHER', 'X', 500)");
    exec("insert into CHECKLISTITEMS (CHECKNAME, GROUPNAME, CHECKITEMSEQ) values ('OTHER', 'X', 700)");
    exec("insert into CHECKLISTCONDITIONS (CHECKNAME, CONDITIONSEQUENCE) values ('OTHER', 900)");
    refreshReads();
    auto *f = open();
    ASSERT_NE(f, nullptr);
    newNamed(f, "SAFETY");

    showPage(f, 0);
    EXPECT_EQ(f->findChild<QGroupBox *>("gbGroups")->title(), "Checklist: SAFETY");
    for (const char *group : {"CAB", "BODY", "ENGINE"})
        addRow(f, f->linesView(0), f->qryGroups_, {{"GROUPNAME", QLatin1String(group)}});
    EXPECT_EQ(committed("select list(GROUPNAME || '=' || GROUPSEQ, ' ') from (select * from CHECKLISTGROUPS "
                        "where CHECKNAME = 'SAFETY' order by SYSUNIQUEID)")
                  .toString(),
              "CAB=10 BODY=20 ENGINE=30");

    // The first question has no group and 10; the second takes the first
    // one's group and 20.
    showPage(f, 1);
    EXPECT_EQ(f->findChild<QGroupBox *>("gbItems")->title(), "Checklist: SAFETY");
    addRow(f, f->linesView(1), f->qryItems_, {{"CHECKITEM", "Tyres"}});
    addRow(f, f->linesView(1), f->qryItems_, {{"CHECKITEM", "Lights"}});
    EXPECT_EQ(committed("select list(CHECKITEM || ':' || coalesce(GROUPNAME, '-') || ':' || CHECKITEMSEQ, ' ') "
                        "from (select * from CHECKLISTITEMS where CHECKNAME = 'SAFETY' order by SYSUNIQUEID)")
                  .toString(),
              "Tyres:-:10 Lights:-:20");

    // "Lights" moved to ENGINE: saved with ENGINE's 30 and sorted last,
    // keeping its 20; the next question follows it into ENGINE, after it.
    const int lights = f->qryItems_->recNo();
    typeIntoCell(f->linesView(1), lights, columnOf(f->linesView(1), "GROUPNAME"), "ENGINE");
    saveAndExpect(f, QString());
    EXPECT_EQ(committed("select GROUPNAME || ':' || GROUPSEQ from CHECKLISTITEMS where CHECKITEM = 'Lights'")
                  .toString(),
              "ENGINE:30");
    addRow(f, f->linesView(1), f->qryItems_, {{"CHECKITEM", "Oil"}});
    EXPECT_EQ(committed("select GROUPNAME || ':' || GROUPSEQ || ':' || CHECKITEMSEQ from CHECKLISTITEMS "
                        "where CHECKITEM = 'Oil'")
                  .toString(),
              "ENGINE:30:30");

    showPage(f, 2);
    EXPECT_EQ(f->findChild<QGroupBox *>("gbConditions")->title(), "Checklist: SAFETY");
    addRow(f, f->linesView(2), f->qryConditions_, {{"CONDITIONALNAME", "Damage"}});
    addRow(f, f->linesView(2), f->qryConditions_, {{"CONDITIONALNAME", "Leak"}});
    EXPECT_EQ(committed("select list(CONDITIONALNAME || '=' || CONDITIONSEQUENCE, ' ') from (select * from "
                        "CHECKLISTCONDITIONS where CHECKNAME = 'SAFETY' order by SYSUNIQUEID)")
                  .toString(),
              "Damage=10 Leak=20");
}

TEST_F(CheckListsTest, PictureOptionsAreOneSeriesAndStayStoredWhenTheTypeChanges)
{
    exec("insert into CHECKLISTMASTER (CHECKNAME) values ('VAN CHECK')");
    exec("insert into CHECKLISTITEMS (CHECKNAME, CHECKITEMSEQ, CHECKITEM, CHECKITEMTYPE) "
         "values ('VAN CHECK', 10, 'Dents', 'ImageList')");
    exec("insert into CHECKLISTITEMS (CHECKNAME, CHECKITEMSEQ, CHECKITEM, CHECKITEMTYPE) "
         "values ('VAN CHECK', 20, 'Scratches', 'ImageList')");
    exec("insert into CHECKLISTITEMS (CHECKNAME, CHECKITEMSEQ, CHECKITEM, CHECKITEMTYPE) "
         "values ('VAN CHECK', 30, 'Service due', 'AssetList')");
    exec("insert into CHECKLISTITEMS (CHECKNAME, CHECKITEMSEQ, CHECKITEM, CHECKITEMTYPE) "
         "values ('VAN CHECK', 40, 'Driver', 'Text')");
    refreshReads();
    auto *f = open();
    ASSERT_NE(f, nullptr);
    showPage(f, 1);
    db::SqlDataSet *items = f->qryItems_;
    ASSERT_EQ(items->recordCount(), 4);

    // Each row's type decides the grid below it.
    struct Shown {
        int row;
        bool images, services;
    };
    for (const Shown &s : {Shown{0, true, false}, Shown{2, false, true}, Shown{3, false, false}}) {
        SCOPED_TRACE(s.row);
        f->linesView(1)->setCurrentIndex(f->linesView(1)->model()->index(s.row, 0));
        settle();
        EXPECT_EQ(f->gbImages->isVisibleTo(f->linesPage(1)), s.images);
        EXPECT_EQ(f->gbServiceTypes->isVisibleTo(f->linesPage(1)), s.services);
    }

    // One option under "Dents", two under "Scratches": 10, 20, 30.
    const auto addOption = [&](int question, const char *option) {
        f->linesView(1)->setCurrentIndex(f->linesView(1)->model()->index(question, 0));
        settle();
        addRow(f, f->subView(1), f->qryImages_, {{"CHECKITEMLISTOPTION", QLatin1String(option)}});
    };
    addOption(0, "Small");
    addOption(1, "Light");
    addOption(1, "Deep");
    EXPECT_EQ(committed("select list(I.CHECKITEMLISTOPTION || ':' || Q.CHECKITEM || ':' || I.CHECKNAME || ':' || "
                        "I.CHECKITEMLISTSEQ, ' ') from (select * from CHECKLISTIMAGES order by SYSUNIQUEID) I "
                        "join CHECKLISTITEMS Q on Q.SYSUNIQUEID = I.HEADERSYSUNIQUEID")
                  .toString(),
              "Small:Dents:VAN CHECK:10 Light:Scratches:VAN CHECK:20 Deep:Scratches:VAN CHECK:30");

    // The commands went to the options while their grid was the one
    // entered; back in the questions grid they work on the questions.
    enter(f->linesView(1));
    f->acAdd->execute();
    settle();
    EXPECT_EQ(items->state(), db::DataSetState::Insert);
    f->acCancel->execute();
    settle();

    // "Scratches" becomes a text question: its options hide but stay.
    f->linesView(1)->setCurrentIndex(f->linesView(1)->model()->index(1, 0));
    settle();
    chooseInCell(f->linesView(1), 1, "CHECKITEMTYPE", "Text");
    saveAndExpect(f, QString());
    EXPECT_FALSE(f->gbImages->isVisibleTo(f->linesPage(1)));
    EXPECT_EQ(committed("select CHECKITEMTYPE from CHECKLISTITEMS where CHECKITEM = 'Scratches'").toString(), "Text");
    EXPECT_EQ(count("select count(*) from CHECKLISTIMAGES"), 3);
}

TEST_F(CheckListsTest, LeavingAPageAndClosingSaveWhatIsPendingAndServiceTypesBelongToTheirQuestion)
{
    exec("insert into CHECKLISTMASTER (CHECKNAME) values ('VAN CHECK')");
    exec("insert into CHECKLISTGROUPS (CHECKNAME, GROUPNAME, GROUPSEQ) values ('VAN CHECK', 'CAB', 10)");
    exec("insert into CHECKLISTITEMS (CHECKNAME, GROUPNAME, GROUPSEQ, CHECKITEMSEQ, CHECKITEM, CHECKITEMTYPE) "
         "values ('VAN CHECK', 'CAB', 10, 10, 'Service due', 'AssetList')");
    exec("insert into ASSETSERVICETYPES (SERVICETYPE) values ('ANNUAL')");
    refreshReads();
    auto *f = open();
    ASSERT_NE(f, nullptr);

    // A group renamed and left pending is saved when the page is left.
    showPage(f, 0);
    typeIntoCell(f->linesView(0), 0, columnOf(f->linesView(0), "GROUPNAME"), "CABIN");
    ASSERT_TRUE(f->qryGroups_->isEditing());
    showPage(f, 1);
    EXPECT_EQ(committed("select GROUPNAME from CHECKLISTGROUPS where CHECKNAME = 'VAN CHECK'").toString(), "CABIN");

    // The "AssetList" question shows its service types; a new one takes the
    // question and the check list.
    f->linesView(1)->setCurrentIndex(f->linesView(1)->model()->index(0, 0));
    settle();
    ASSERT_TRUE(f->gbServiceTypes->isVisibleTo(f->linesPage(1)));
    EXPECT_FALSE(f->gbImages->isVisibleTo(f->linesPage(1)));
    addRow(f, f->DBServiceTypesView, f->qryServiceTypes_, {{"CHECKITEMSERVICETYPE", "ANNUAL"}});
    EXPECT_EQ(committed("select S.CHECKNAME || ':' || S.CHECKITEMSERVICETYPE || ':' || Q.CHECKITEM from "
                        "CHECKLISTSERVICETYPES S join CHECKLISTITEMS Q on Q.SYSUNIQUEID = S.HEADERSYSUNIQUEID")
                  .toString(),
              "VAN CHECK:ANNUAL:Service due");

    // A question changed and not saved: closing asks, and Yes saves it.
    typeIntoCell(f->linesView(1), 0, columnOf(f->linesView(1), "CHECKITEM"), "Service date due");
    ASSERT_TRUE(f->qryItems_->isEditing());
    QStringList asked;
    ui::setMessageAnswerer([&asked](const ui::MessageRequest &r) {
        asked << r.text;
        return r.kind == ui::MsgKind::Confirmation ? int(ui::mrYes) : int(ui::modalResultOf(r.defaultButton));
    });
    f->close();
    settle();
    EXPECT_EQ(asked, QStringList{"Do you wish to save pending changes?"});
    EXPECT_EQ(committed("select CHECKITEM from CHECKLISTITEMS where CHECKNAME = 'VAN CHECK'").toString(),
              "Service date due");
}

} // namespace

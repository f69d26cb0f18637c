// The list-and-detail behaviour every master screen gets from the screen
// framework: actions enabled as the entry's state allows, Enter and a double
// click opening the entry page, required fields checked before a save, the
// list refreshed after a save, and the pending-changes question on close.
#include "listscreen.h"

namespace {

using namespace listtest;

class MasterScreenTest : public ListScreenTest {};

TEST_F(MasterScreenTest, ListAndDetailAsTheUserWorksThem)
{
    TfrmTestItems *f = ShowTestItems();
    ASSERT_TRUE(activate(f));
    // Browsing the list: Add and Delete, not Save or Cancel.
    EXPECT_TRUE(f->acAdd->isEnabled());
    EXPECT_TRUE(f->acDelete->isEnabled());
    EXPECT_FALSE(f->acSave->isEnabled());
    EXPECT_FALSE(f->acCancel->isEnabled());

    // Enter on a row opens its entry page; Delete is off there.
    f->DBView->setFocus();
    f->DBView->setCurrentIndex(f->DBView->dataModel()->index(2, 0));
    QTest::keyClick(f->DBView, Qt::Key_Return);
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("ITEMCODE")).asString(), QStringLiteral("ITM00003"));
    EXPECT_FALSE(f->acDelete->isEnabled());

    // An edit: Save and Cancel on; a blank code is refused with the
    // screen's message and nothing is written.
    ui::TRecordModel *entry = f->EntryGrid->recordModel();
    ASSERT_TRUE(entry->setData(entry->index(0, 0), QString()));
    EXPECT_TRUE(f->acSave->isEnabled());
    EXPECT_TRUE(f->acCancel->isEnabled());
    EXPECT_FALSE(f->acDelete->isEnabled());
    QTest::keyClick(f->EntryGrid, Qt::Key_F6);
    ASSERT_FALSE(ui::shownMessages().isEmpty());
    EXPECT_EQ(ui::shownMessages().last().text, QStringLiteral("Please enter a Code"));
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Edit);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from ITEMMASTER where ITEMCODE='ITM00003'")).toInt(), 1);

    // A good value saves; back on the list, the list shows it.
    ASSERT_TRUE(entry->setData(entry->index(0, 0), QStringLiteral("ITM00003")));
    ASSERT_TRUE(entry->setData(entry->index(1, 0), QStringLiteral("Renamed item")));
    QTest::keyClick(f->EntryGrid, Qt::Key_F6);
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
    EXPECT_EQ(committed(QStringLiteral("select ITEMDESCRIPTION from ITEMMASTER where ITEMCODE='ITM00003'")).toString(),
              QStringLiteral("Renamed item"));
    f->pcMaster->setCurrentWidget(f->tsList);
    EXPECT_EQ(f->DBView->dataModel()->index(2, 1).data().toString(), QStringLiteral("Renamed item"));
    EXPECT_EQ(f->qryMaster_->recNo(), 2);
    EXPECT_TRUE(f->acDelete->isEnabled());

    // A double click opens the entry page too.
    const QRect cell = f->DBView->visualRect(f->DBView->dataModel()->index(4, 1));
    QTest::mouseClick(f->DBView->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(f->DBView->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("ITEMCODE")).asString(), QStringLiteral("ITM00005"));
}

// A loop over the entry with its controls off (rows edited and posted one
// by one) leaves the actions alone until the controls come back on, and
// then they show the state the loop ended in.
TEST_F(MasterScreenTest, ActionsTakeTheStateALoopWithTheControlsOffEndsIn)
{
    TfrmTestItems *f = ShowTestItems();
    ASSERT_TRUE(activate(f));
    f->DBView->setFocus();
    f->DBView->setCurrentIndex(f->DBView->dataModel()->index(2, 0));
    QTest::keyClick(f->DBView, Qt::Key_Return);
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    db::SqlDataSet &entry = *f->qryMasterEntry_;

    entry.disableControls();
    entry.edit();
    EXPECT_FALSE(f->acSave->isEnabled());
    entry.enableControls();
    EXPECT_TRUE(f->acSave->isEnabled());
    EXPECT_TRUE(f->acCancel->isEnabled());

    entry.disableControls();
    entry.cancel();
    entry.enableControls();
    EXPECT_FALSE(f->acSave->isEnabled());
    EXPECT_FALSE(f->acCancel->isEnabled());
}

TEST_F(MasterScreenTest, ClosingWithPendingChangesAsksFirst)
{
    struct Case {
        int answer;
        const char *stored;
        bool closes;
    };
    const Case cases[] = {
        {ui::mrYes, "Saved on close", true},
        {ui::mrNo, "Brass nut M8", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        TfrmTestItems *f = ShowTestItems();
        ASSERT_TRUE(activate(f));
        f->showEntryPage();
        ui::TRecordModel *entry = f->EntryGrid->recordModel();
        ASSERT_TRUE(entry->setData(entry->index(1, 0), QStringLiteral("Saved on close")));
        QStringList asked;
        const int answer = c.answer;
        ui::setMessageAnswerer([&asked, answer](const ui::MessageRequest &r) {
            asked << r.text;
            return answer;
        });
        QPointer<TfrmTestItems> guard(f);
        f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(asked, QStringList{QStringLiteral("Do you wish to save pending changes?")});
        EXPECT_EQ(guard.isNull(), c.closes);
        EXPECT_EQ(committed(QStringLiteral("select ITEMDESCRIPTION from ITEMMASTER where ITEMCODE='ITM00001'")).toString(),
                  QString::fromLatin1(c.stored));
        ui::setMessageAnswerer([](const ui::MessageRequest &r) { return ui::modalResultOf(r.defaultButton); });
        exec(QStringLiteral("update ITEMMASTER set ITEMDESCRIPTION='Brass nut M8' where ITEMCODE='ITM00001'"));
    }

    // A save that is refused keeps the screen open with the typed value.
    TfrmTestItems *f = ShowTestItems();
    ASSERT_TRUE(activate(f));
    f->showEntryPage();
    ui::TRecordModel *entry = f->EntryGrid->recordModel();
    ASSERT_TRUE(entry->setData(entry->index(0, 0), QString()));
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return ui::mrYes; });
    QPointer<TfrmTestItems> guard(f);
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(guard.isNull());
    EXPECT_EQ(ui::shownMessages().last().text, QStringLiteral("Please enter a Code"));
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Edit);
    ui::setMessageAnswerer([](const ui::MessageRequest &r) { return ui::modalResultOf(r.defaultButton); });
}

TEST_F(MasterScreenTest, LeavingTheEntryPageSavesItFirst)
{
    TfrmTestItems *f = ShowTestItems();
    ASSERT_TRUE(activate(f));
    f->showEntryPage();
    ui::TRecordModel *entry = f->EntryGrid->recordModel();

    // Back to the list: what was entered is saved.
    ASSERT_TRUE(entry->setData(entry->index(1, 0), QStringLiteral("Saved on leaving")));
    f->pcMaster->setCurrentWidget(f->tsList);
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
    EXPECT_EQ(committed(QStringLiteral("select ITEMDESCRIPTION from ITEMMASTER where ITEMCODE='ITM00001'")).toString(),
              QStringLiteral("Saved on leaving"));

    // A save that is refused keeps the user on the entry page.
    f->showEntryPage();
    ASSERT_TRUE(entry->setData(entry->index(0, 0), QString()));
    f->pcMaster->setCurrentWidget(f->tsList);
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_EQ(ui::shownMessages().last().text, QStringLiteral("Please enter a Code"));
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Edit);
    QTest::keyClick(f->EntryGrid, Qt::Key_F7);
    f->pcMaster->setCurrentWidget(f->tsList);
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);

    // With nothing in the list there is no entry page to show, unless a new
    // record is being added.
    search(f, QStringLiteral("nothing of the sort"));
    ASSERT_EQ(f->DBView->dataModel()->rowCount(), 0);
    f->pcMaster->setCurrentWidget(f->tsEntry);
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);
    QTest::keyClick(f->DBView, Qt::Key_F5);
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
}

} // namespace

// Making customer assets: the creation dialog's two ways and its checks,
// the hierarchy of fitted assets, and a service plan turned into planned
// services of one asset.
#include "masterstest.h"

#include "common/hierarchytree.h"
#include "core/screenregistry.h"
#include "crm/assets/frmbatchserviceplans.h"
#include "crm/assets/frmchildassets.h"
#include "crm/assets/frmnewcustomerasset.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"

#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

using crm::TfrmNewCustomerAsset;

// Common ground of the dialog and screen tests below: it adds to the masters' fixture one way to
// put a customer asset in the company, so that each test starts from assets it named itself.
class AssetCreationTest : public masterstest::MastersTest {
protected:
    // Writes the asset by a direct insert, past the creation dialog and its checks. The status is
    // 'Active' for each one, and a description left out is stored as an empty string, not as null.
    void addAsset(const char *name, const char *customer, const char *description = "")
    {
        exec(QStringLiteral("insert into CUSTOMERASSETMASTER (CUSTASSETNAME, CUSTOMER, CUSTASSETDESCRIPTION, "
                            "CUSTASSETSTATUS) values (:N, :C, :D, 'Active')"),
             {{QStringLiteral("N"), QLatin1String(name)}, {QStringLiteral("C"), QLatin1String(customer)},
              {QStringLiteral("D"), QLatin1String(description)}});
        refreshReads();
    }
};

// --- "Customer Asset Creation"

struct CreationAnswer {
    // What the creation routine answered, by name. The defaults are a refusal with nothing typed,
    // so a field that is never filled cannot pass for a success.
    bool ok = false;
    QString newAsset, assetNumber, copyFrom;
    bool includeSchedule = false;
};

class NewCustomerAssetTest : public AssetCreationTest {
protected:
    // Runs fn on the open dialog (cancelled afterwards when still open);
    // the answers come back through the open routine, as the asset master
    // asks for them.
    CreationAnswer ask(const std::function<void(TfrmNewCustomerAsset *)> &fn)
    {
        // The handler has to be in place before the routine is called: the call runs the dialog
        // modally and comes back only once it is closed. An ASSERT inside the lambda leaves the
        // lambda alone, not the test.
        whenModal([fn](QWidget *modal) {
            auto *dialog = qobject_cast<TfrmNewCustomerAsset *>(modal);
            ASSERT_NE(dialog, nullptr);
            fn(dialog);
            if (dialog->isVisible())
                QTest::mouseClick(dialog->btnCancel, Qt::LeftButton);
        });
        const QVariantList a =
            core::CallOpenRoutine(QStringLiteral("ShowNewCustomerAsset"), {QStringLiteral("Harbour Marine")}).toList();
        // An EXPECT, since this method returns a value and a fatal assertion needs a void
        // function. A list that is too short is still read without harm: value() gives an empty
        // variant past the end, which becomes false or an empty string.
        EXPECT_EQ(a.size(), 5);
        // The routine's order is not the struct's. The list holds ok, new asset, copied asset,
        // schedule flag and asset number at 0 to 4, while the struct has the asset number third;
        // hence the indexes 0, 1, 4, 2, 3.
        return {a.value(0).toBool(), a.value(1).toString(), a.value(4).toString(), a.value(2).toString(),
                a.value(3).toBool()};
    }

    // Types by key events, as a user does, so the field's own key handling runs. Nothing is
    // cleared first: text already in the field would stay beside the new, so each dialog here has
    // a field typed into once only.
    static void typeInto(QWidget *edit, const char *text)
    {
        edit->setFocus();
        QTest::keyClicks(edit, QLatin1String(text));
        QCoreApplication::processEvents();
    }
};

// Every case opens a dialog of its own, so a refusal cannot colour the next one. What the dialog
// shows is noted inside the handler and checked after ask() has returned.
TEST_F(NewCustomerAssetTest, EachRefusalShowsItsMessageAndKeepsTheDialog)
{
    addAsset("COPIER-HM1", "Harbour Marine");
    struct Case {
        const char *name;
        bool copy;
        const char *copyFrom;
        const char *newAsset;
        const char *message;
    };
    // The names taken differ from the stored COPIER-HM1 in letter case, so the check must ignore
    // case. Three spaces count as no name. A blank new name has its own wording in each way, and a
    // missing asset to copy is reported although the new name is good.
    const Case cases[] = {
        {"scratch, taken in another letter case", false, "", "copier-hm1", "Sorry - The Customer Asset already exists"},
        {"scratch, blank", false, "", "   ", "Please enter a New Customer Asset"},
        {"copy, nothing to copy", true, "", "COPIER-HM3", "Please select the Customer Asset to be Copied"},
        {"copy, no new name", true, "COPIER-HM1", "", "Please enter a New Customer Asset name"},
        {"copy, new name taken", true, "COPIER-HM1", "Copier-HM1", "Sorry - The Customer Asset already exists"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList shown;
        bool stayed = false;
        QString kept;
        // Both pointers are compared as addresses after the dialog has closed and must not be
        // followed there, as the widgets may no longer exist.
        QWidget *focused = nullptr;
        QWidget *expectedFocus = nullptr;
        const CreationAnswer a = ask([&](TfrmNewCustomerAsset *d) {
            if (c.copy) {
                d->rbCopy->click();
                typeInto(d->edtCopyFromAsset, c.copyFrom);
                typeInto(d->edtCopyNewAsset, c.newAsset);
            } else {
                typeInto(d->edtNewAsset, c.newAsset);
            }
            // Cleared after the typing and just before OK, so that the list holds what the click
            // itself brought up and nothing from the fields.
            ui::clearShownMessages();
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
            for (const ui::MessageRequest &r : ui::shownMessages())
                shown << r.text;
            // Must be read here: once this handler returns, ask() cancels a dialog that is still
            // open, and it would look closed in every case.
            stayed = d->isVisible();
            kept = (c.copy ? d->edtCopyNewAsset : d->edtNewAsset)->text();
            focused = QApplication::focusWidget();
            const QString message = QLatin1String(c.message);
            // The field to be put right takes the focus. A message about the asset to be copied
            // points at that field; any other points at the new name of the way chosen, so "copy,
            // new name taken" expects edtCopyNewAsset. The casts give the three branches one type.
            expectedFocus = message.contains(QLatin1String("to be Copied")) ? static_cast<QWidget *>(d->edtCopyFromAsset)
                : c.copy                                                   ? static_cast<QWidget *>(d->edtCopyNewAsset)
                                                                           : static_cast<QWidget *>(d->edtNewAsset);
        });
        EXPECT_EQ(shown, QStringList{QLatin1String(c.message)});
        EXPECT_TRUE(stayed);
        // The text is kept exactly as typed, the three spaces of the blank case included, so a
        // user can correct it in place.
        EXPECT_EQ(kept, QLatin1String(c.newAsset));
        EXPECT_EQ(focused, expectedFocus);
        EXPECT_FALSE(a.ok);
    }
}

// Four dialogs one after the other: scratch, copy, copy changed back to scratch, and cancel. Each
// must answer only with the values that belong to the way it ended in.
TEST_F(NewCustomerAssetTest, ScratchAndCopyAnswerTheirValues)
{
    addAsset("COPIER-HM1", "Harbour Marine");
    // From scratch: only the new name is open.
    bool scratchFieldsOnly = false;
    CreationAnswer a = ask([&](TfrmNewCustomerAsset *d) {
        // Taken before anything is typed, because typeInto moves the focus itself and would hide
        // where the dialog first put it.
        scratchFieldsOnly = d->edtNewAsset->isEnabled() && !d->edtCopyFromAsset->isEnabled()
            && !d->edtCopyNewAsset->isEnabled() && !d->edtAssetNumber->isEnabled()
            && !d->chbxIncPlannedSchedule->isEnabled() && QApplication::focusWidget() == d->edtNewAsset;
        typeInto(d->edtNewAsset, "COPIER-HM2");
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
    });
    EXPECT_TRUE(scratchFieldsOnly);
    EXPECT_TRUE(a.ok);
    EXPECT_EQ(a.newAsset, "COPIER-HM2");
    EXPECT_TRUE(a.copyFrom.isEmpty());
    EXPECT_TRUE(a.assetNumber.isEmpty());
    EXPECT_FALSE(a.includeSchedule);

    // A copy: the asset typed in another letter case comes back as stored.
    bool copyFieldsOpen = false;
    a = ask([&](TfrmNewCustomerAsset *d) {
        d->rbCopy->click();
        copyFieldsOpen = !d->edtNewAsset->isEnabled() && d->edtCopyFromAsset->isEnabled()
            && d->edtCopyNewAsset->isEnabled() && d->edtAssetNumber->isEnabled()
            && d->chbxIncPlannedSchedule->isEnabled();
        // Typed in small letters on purpose: the answer expected below is COPIER-HM1, the stored
        // spelling, so the caller gets a name that matches the asset's row.
        typeInto(d->edtCopyFromAsset, "copier-hm1");
        typeInto(d->edtCopyNewAsset, "COPIER-HM3");
        typeInto(d->edtAssetNumber, "SN-5000");
        d->chbxIncPlannedSchedule->click();
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
    });
    EXPECT_TRUE(copyFieldsOpen);
    EXPECT_TRUE(a.ok);
    EXPECT_EQ(a.newAsset, "COPIER-HM3");
    EXPECT_EQ(a.copyFrom, "COPIER-HM1");
    EXPECT_EQ(a.assetNumber, "SN-5000");
    EXPECT_TRUE(a.includeSchedule);

    // Back to scratch: the copy's fields are cleared and nothing is copied.
    a = ask([&](TfrmNewCustomerAsset *d) {
        d->rbCopy->click();
        typeInto(d->edtCopyFromAsset, "COPIER-HM1");
        typeInto(d->edtAssetNumber, "SN-5000");
        d->chbxIncPlannedSchedule->click();
        // The switch has to come before the new name is typed, as edtNewAsset is disabled while
        // copying. The values typed for the copy are left in place until this click, which is what
        // must clear them.
        d->rbScratch->click();
        typeInto(d->edtNewAsset, "COPIER-HM4");
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
    });
    EXPECT_TRUE(a.ok);
    EXPECT_EQ(a.newAsset, "COPIER-HM4");
    EXPECT_TRUE(a.copyFrom.isEmpty());
    EXPECT_TRUE(a.assetNumber.isEmpty());
    EXPECT_FALSE(a.includeSchedule);

    // Cancel: not ok, the typing still given back.
    a = ask([&](TfrmNewCustomerAsset *d) {
        typeInto(d->edtNewAsset, "COPIER-HM5");
        QTest::mouseClick(d->btnCancel, Qt::LeftButton);
    });
    // The name comes back even on Cancel, so a caller has to look at ok before it uses any of the
    // other answers.
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.newAsset, "COPIER-HM5");
    // The dialog wrote nothing.
    EXPECT_EQ(count(QStringLiteral("select count(*) from CUSTOMERASSETMASTER")), 1);
}

// --- "Customer Asset Hierarchy"

class ChildAssetsTest : public AssetCreationTest {
protected:
    // Two assets of Harbour Marine serve as parents and FINISHER-1 as the child they share.
    // PRESS-QT belongs to another customer, for the child that must be refused and for a parent
    // without children.
    void SetUp() override
    {
        AssetCreationTest::SetUp();
        addCustomer(QStringLiteral("Harbour Marine"));
        addCustomer(QStringLiteral("Quay Traders"));
        addAsset("COPIER-HM1", "Harbour Marine", "Copier");
        addAsset("COPIER-HM9", "Harbour Marine", "Second copier");
        addAsset("FINISHER-1", "Harbour Marine", "Finisher unit");
        addAsset("PRESS-QT", "Quay Traders", "Press");
    }

    // Inserts the row past the screen's checks and leaves CUSTOMER out. That is what lets a test
    // store a loop, or start with children already there, without going through the grid.
    void child(const char *parent, const char *child, const char *description = "")
    {
        exec(QStringLiteral("insert into CUSTASSETHIERARCHY (CUSTASSETNAME, CHILDASSETNAME, CHILDASSETDESCRIPTION) "
                            "values (:P, :C, :D)"),
             {{QStringLiteral("P"), QLatin1String(parent)}, {QStringLiteral("C"), QLatin1String(child)},
              {QStringLiteral("D"), QLatin1String(description)}});
        refreshReads();
    }

    // The screen as its open routine makes it on the asset, shown and
    // active but not waited for.
    static crm::TfrmChildAssets *openOn(const QString &asset)
    {
        // The caller gets the open screen to drive step by step, which the modal open routine
        // would not allow; each test that opens one this way closes it at its end.
        auto *f = new crm::TfrmChildAssets;
        f->setCode(asset);
        common::PrepareScreen(f);
        EXPECT_TRUE(activate(f));
        settle();
        return f;
    }

    static bool onDetail(const crm::TfrmChildAssets *f) { return f->pcMaster->currentWidget() == f->tsDetail; }

    // Types the child's name into the current row and saves it; the
    // message of the refusal, empty when the row was stored.
    static QString addChild(crm::TfrmChildAssets *f, const QString &name)
    {
        // A refused row is still being inserted, so the next call types over that same row instead
        // of adding another. This lets the refusals follow one another without a Cancel between
        // them.
        if (f->qryMasterEntry_->state() != db::DataSetState::Insert)
            QTest::mouseClick(f->btnAdd, Qt::LeftButton);
        settle();
        // An empty name leaves the cell untouched, so it means "no child" only on a row nobody has
        // typed into yet. That is why the blank case comes first in its table, right after a row
        // was saved.
        if (!name.isEmpty())
            typeIntoCell(f->DBEntryView, f->qryMasterEntry_->recNo(), columnOf(f->DBEntryView, "CHILDASSETNAME"),
                         name);
        settle();
        // Messages from the typing are dropped here, so the text returned is what Save said. A
        // refusal made by the cell itself has to be tested without this method.
        ui::clearShownMessages();
        QTest::mouseClick(f->btnSave, Qt::LeftButton);
        settle();
        return lastMessageText();
    }

    // Walks the tree from the top down, each parent before its children, and gives one line per
    // node with two spaces of indent for each level. A node's own text is trimmed first, so the
    // indent shows real depth only.
    static QStringList treeTexts(QTreeWidget *tree)
    {
        QStringList texts;
        QList<QPair<QTreeWidgetItem *, int>> pending;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            pending << qMakePair(tree->topLevelItem(i), 0);
        while (!pending.isEmpty()) {
            auto [item, depth] = pending.takeFirst();
            texts << QString(depth * 2, QLatin1Char(' ')) + item->text(0).trimmed();
            // Children are put at the front in reverse, so the first of them is taken next. Under
            // FINISHER-1, COPIER-HM9 goes in first and COPIER-HM1 before it, and the walk then
            // meets them in the order the tree shows.
            for (int c = item->childCount() - 1; c >= 0; --c)
                pending.prepend(qMakePair(item->child(c), depth + 1));
        }
        return texts;
    }
};

TEST_F(ChildAssetsTest, AChildIsStoredWithTheParentsCustomerAndEachRefusalKeepsTheRow)
{
    crm::TfrmChildAssets *f = openOn(QStringLiteral("COPIER-HM1"));
    ASSERT_TRUE(onDetail(f));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Customer Asset Hierarchy"));
    EXPECT_EQ(f->findChild<QLineEdit *>(QStringLiteral("edtAssetName"))->text(), QStringLiteral("COPIER-HM1"));

    // Add is clicked here, not left to addChild, so that the customer can be seen on the new row
    // before a child is named. addChild then finds the row in Insert and goes on with it.
    QTest::mouseClick(f->btnAdd, Qt::LeftButton);
    settle();
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    EXPECT_EQ(f->qryMasterEntry_->fieldByName("CUSTOMER").asString(), QStringLiteral("Harbour Marine"));
    EXPECT_EQ(addChild(f, QStringLiteral("FINISHER-1")), QString());
    // Only the child's name was typed: "Finisher unit" is the asset's own description and the
    // customer is the parent's. In SQL, joining a null gives null, so a column left unset would
    // fail the whole comparison.
    EXPECT_EQ(committed(QStringLiteral("select CUSTASSETNAME || '|' || CHILDASSETNAME || '|' || CHILDASSETDESCRIPTION "
                                       "|| '|' || CUSTOMER from CUSTASSETHIERARCHY"))
                  .toString(),
              QStringLiteral("COPIER-HM1|FINISHER-1|Finisher unit|Harbour Marine"));

    struct Case {
        const char *name;
        const char *child;
        const char *message;
    };
    const Case cases[] = {
        {"no child", "", "Please enter a Child Asset Name"},
        {"the parent itself", "COPIER-HM1", "The parent asset cannot be used as a child"},
        {"the same child again", "FINISHER-1", "Sorry - Duplicates are not allowed"},
    };
    // The cases build on each other: the row saved above is what makes FINISHER-1 a duplicate, and
    // the count stays at that one row while the refused name remains in the grid.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(addChild(f, QLatin1String(c.child)), QLatin1String(c.message));
        EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
        EXPECT_EQ(f->qryMasterEntry_->fieldByName("CHILDASSETNAME").asString(), QLatin1String(c.child));
        EXPECT_EQ(count(QStringLiteral("select count(*) from CUSTASSETHIERARCHY")), 1);
    }
    // Gives up the refused row, so the change of parent that follows starts with nothing half
    // entered.
    QTest::mouseClick(f->btnCancel, Qt::LeftButton);
    settle();

    // The same child under a second parent is its own row.
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    // Moving the parent list to another asset and then showing the entry page is how a user picks
    // a parent; the children added next belong to COPIER-HM9.
    ASSERT_TRUE(f->qryParent_->locate("CUSTASSETNAME", "COPIER-HM9"));
    f->showEntryPage();
    settle();
    EXPECT_EQ(addChild(f, QStringLiteral("FINISHER-1")), QString());
    EXPECT_EQ(count(QStringLiteral("select count(*) from CUSTASSETHIERARCHY where CHILDASSETNAME = 'FINISHER-1'")), 2);

    // Another customer's asset is no child here: the cell refuses it.
    QTest::mouseClick(f->btnAdd, Qt::LeftButton);
    settle();
    ui::clearShownMessages();
    // Typed straight into the cell and not through addChild, because this refusal comes on leaving
    // the cell, before any Save, and addChild would clear its message.
    typeIntoCell(f->DBEntryView, f->qryMasterEntry_->recNo(), columnOf(f->DBEntryView, "CHILDASSETNAME"),
                 QStringLiteral("PRESS-QT"));
    settle();
    EXPECT_EQ(lastMessageText(), QStringLiteral("Sorry - This Asset does not exist for this Customer"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from CUSTASSETHIERARCHY where CHILDASSETNAME = 'PRESS-QT'")), 0);
    // The row with the refused asset is still unsaved, so the answer is set before closing: a
    // question about it is then answered with No.
    answerQuestions(ui::mrNo);
    f->close();
}

// Delete depends on two things at once, the page and the rows. The test changes one at a time:
// first the list page with children there, then the Detail page of a parent that has none.
TEST_F(ChildAssetsTest, DeleteOnlyOnDetailWhileTheParentHasChildren)
{
    child("COPIER-HM1", "FINISHER-1", "Finisher unit");
    crm::TfrmChildAssets *f = openOn(QStringLiteral("COPIER-HM1"));
    ASSERT_TRUE(onDetail(f));
    EXPECT_TRUE(f->acDelete->isEnabled());
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    EXPECT_FALSE(f->acDelete->isEnabled());
    // A parent without children: nothing to delete on its Detail page.
    ASSERT_TRUE(f->qryParent_->locate("CUSTASSETNAME", "COPIER-HM9"));
    f->showEntryPage();
    settle();
    EXPECT_FALSE(f->acDelete->isEnabled());
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    ASSERT_TRUE(f->qryParent_->locate("CUSTASSETNAME", "COPIER-HM1"));
    f->showEntryPage();
    settle();
    // The answer is set before the click, as the deletion asks first. With the only child gone,
    // Delete must go off again at once, without a change of page.
    answerQuestions(ui::mrYes);
    QTest::mouseClick(f->btnDelete, Qt::LeftButton);
    settle();
    EXPECT_EQ(count(QStringLiteral("select count(*) from CUSTASSETHIERARCHY")), 0);
    EXPECT_FALSE(f->acDelete->isEnabled());
    f->close();
}

// A loop of rows (A under B, B under A) draws a tree that ends: the asset
// coming round again is shown once and not followed.
TEST_F(ChildAssetsTest, TheTreeFollowsTheRowsAndEndsOnALoop)
{
    // The rows make COPIER-HM1 > FINISHER-1 > COPIER-HM1 again, with COPIER-HM9 beside it. The
    // second COPIER-HM1 is drawn at level 2 but FINISHER-1 is not repeated under it, so the tree
    // has four nodes in all.
    child("COPIER-HM1", "FINISHER-1", "Finisher unit");
    child("FINISHER-1", "COPIER-HM1", "Copier");
    child("FINISHER-1", "COPIER-HM9", "Second copier");
    crm::TfrmChildAssets *f = openOn(QStringLiteral("COPIER-HM1"));
    f->pcMaster->setCurrentWidget(f->tsHierarchyTree);
    settle();
    EXPECT_EQ(treeTexts(f->tvHierarchy),
              (QStringList{QStringLiteral("COPIER-HM1"), QStringLiteral("  [1]  FINISHER-1   ( Finisher unit )"),
                           QStringLiteral("    [2]  COPIER-HM1   ( Copier )"),
                           QStringLiteral("    [2]  COPIER-HM9   ( Second copier )")}));
    // Unselected nodes take their level's colour.
    QTreeWidgetItem *levelOne = f->tvHierarchy->topLevelItem(0)->child(0);
    // The root is selected so that the level 1 node surely is not: the level's colour is checked
    // on an unselected node.
    f->tvHierarchy->setCurrentItem(f->tvHierarchy->topLevelItem(0));
    EXPECT_EQ(levelOne->foreground(0).color(), common::BomTreeLevelColour(1));

    // An asset without children is its root alone.
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    // The parent list also holds the other customer's asset, though the screen was opened on one
    // of Harbour Marine's.
    ASSERT_TRUE(f->qryParent_->locate("CUSTASSETNAME", "PRESS-QT"));
    f->pcMaster->setCurrentWidget(f->tsHierarchyTree);
    settle();
    EXPECT_EQ(treeTexts(f->tvHierarchy), QStringList{QStringLiteral("PRESS-QT")});
    f->close();
}

// The menu's routine runs the screen modally on the asset asked for.
TEST_F(ChildAssetsTest, TheOpenRoutineShowsTheAssetsChildren)
{
    child("COPIER-HM1", "FINISHER-1", "Finisher unit");
    // The starting values are ones the checks below refuse, so the test fails if the handler never
    // runs.
    bool detail = false;
    bool stayed = false;
    int rows = -1;
    whenModal([&](QWidget *modal) {
        auto *f = qobject_cast<crm::TfrmChildAssets *>(modal);
        ASSERT_NE(f, nullptr);
        settle();
        detail = onDetail(f);
        rows = f->qryMasterEntry_->recordCount();
        // Asked again while shown: nothing happens, the asset stays.
        crm::ShowChildAssets(QStringLiteral("COPIER-HM9"));
        // A second screen would be the active modal widget now, and a change of asset would show
        // in currentCode; both are checked, since either would mean the second call took effect.
        stayed = QApplication::activeModalWidget() == f && f->currentCode() == QStringLiteral("COPIER-HM1");
        // Ends the modal run; until the screen closes, the open routine called below does not
        // return.
        f->close();
    });
    core::CallOpenRoutine(QStringLiteral("ShowChildAssets"), {QStringLiteral("COPIER-HM1")});
    EXPECT_TRUE(detail);
    EXPECT_EQ(rows, 1);
    EXPECT_TRUE(stayed);
}

// --- "Batch Entry - Service Plans"

TEST(PlannedServiceDate, DaysAddDaysAndMonthsKeepTheDayOrTakeTheMonthsLast)
{
    // A plain TEST: the date rule is a function of its three arguments and needs no company.
    struct Case {
        QDate from;
        const char *unit;
        int amount;
        QDate expected;
    };
    // January has 31 days, so 30 January and 3 days is 2 February. A month that lacks the day
    // gives its last one: 31 January and 1 month is 28 February in 2027 but 29 in 2028, and 31
    // March and 6 months is 30 September. An amount of 0 gives the same day.
    const Case cases[] = {
        {QDate(2027, 1, 30), "Days", 3, QDate(2027, 2, 2)},
        {QDate(2027, 1, 31), "Months", 1, QDate(2027, 2, 28)},
        {QDate(2028, 1, 31), "Months", 1, QDate(2028, 2, 29)},
        {QDate(2027, 3, 31), "Months", 6, QDate(2027, 9, 30)},
        {QDate(2027, 1, 30), "Months", 12, QDate(2028, 1, 30)},
        {QDate(2026, 12, 31), "Days", 1, QDate(2027, 1, 1)},
        {QDate(2027, 1, 30), "Days", 0, QDate(2027, 1, 30)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from.toString(Qt::ISODate).toStdString() + " + " + std::to_string(c.amount) + " " + c.unit);
        EXPECT_EQ(crm::PlannedServiceDate(c.from, QLatin1String(c.unit), c.amount), c.expected);
    }
}

class BatchServicePlansTest : public AssetCreationTest {
protected:
    void SetUp() override
    {
        AssetCreationTest::SetUp();
        addCustomer(QStringLiteral("Harbour Marine"));
        addAsset("COPIER-HM1", "Harbour Marine", "Copier");
        // The lines go in as 12, 3 and 6 months, out of order, so that the dialog's own order by
        // time can be told from the order of entry.
        plan("ANNUAL", "Annual servicing", {{"Months", 12, "SERVICE"}, {"Months", 3, "SERVICE"}, {"Months", 6, "SERVICE"}});
        plan("QUICK", "Check after fitting", {{"Days", 3, "INSPECT"}});
        plan("EMPTY", "Nothing planned yet", {});
    }

    struct Line {
        const char *unit;
        int amount;
        const char *jobType;
    };
    // Each line is given the template 'STD', which must turn up again on every service made from
    // it. An empty list of lines stores the plan alone.
    void plan(const char *code, const char *description, const QList<Line> &lines)
    {
        exec(QStringLiteral("insert into SERVICEPLANS (SERVICEPLANCODE, PLANDESCRIPTION) values (:C, :D)"),
             {{QStringLiteral("C"), QLatin1String(code)}, {QStringLiteral("D"), QLatin1String(description)}});
        for (const Line &l : lines)
            exec(QStringLiteral("insert into SERVICEPLANLINES (SERVICEPLANCODE, TIMEUNIT, AMOUNTOFTIME, JOBTYPE, "
                                "TEMPLATECODE) values (:C, :U, :A, :J, 'STD')"),
                 {{QStringLiteral("C"), QLatin1String(code)}, {QStringLiteral("U"), QLatin1String(l.unit)},
                  {QStringLiteral("A"), l.amount}, {QStringLiteral("J"), QLatin1String(l.jobType)}});
        refreshReads();
    }

    // Runs fn on the open dialog (cancelled afterwards when still open);
    // what the routine answered comes back.
    bool run(const std::function<void(crm::TfrmBatchServicePlans *)> &fn)
    {
        // Set up before the routine is called, as that call waits for the dialog. The Cancel at
        // the end keeps a dialog that refused to close from holding the test up.
        whenModal([fn](QWidget *modal) {
            auto *dialog = qobject_cast<crm::TfrmBatchServicePlans *>(modal);
            ASSERT_NE(dialog, nullptr);
            settle();
            fn(dialog);
            if (dialog->isVisible())
                QTest::mouseClick(dialog->btnCancel, Qt::LeftButton);
        });
        return core::CallOpenRoutine(QStringLiteral("ShowBatchServicePlans"),
                                     {QStringLiteral("COPIER-HM1"), QStringLiteral("Harbour Marine")})
            .toBool();
    }

    static void choosePlan(crm::TfrmBatchServicePlans *d, const char *code)
    {
        // The old code is selected first, so that a second plan chosen in the same dialog replaces
        // it and is not added to it. Tab leaves the field, so the code is taken before the lines
        // are read.
        d->edtServicePlanCode->setFocus();
        d->edtServicePlanCode->selectAll();
        QTest::keyClicks(d->edtServicePlanCode, QLatin1String(code));
        QTest::keyClick(d->edtServicePlanCode, Qt::Key_Tab);
        settle();
    }

    static void typeDate(crm::TfrmBatchServicePlans *d, const QDate &date)
    {
        d->edtPlanDate->setFocus();
        // The date box edits through a line edit inside it. All its text is replaced by the date
        // in the box's own display format, so the test does not depend on how dates are written.
        d->edtPlanDate->findChild<QLineEdit *>()->selectAll();
        QTest::keyClicks(d->edtPlanDate, date.toString(d->edtPlanDate->displayFormat()));
        QTest::keyClick(d->edtPlanDate, Qt::Key_Tab);
        settle();
    }

    static QStringList lines(crm::TfrmBatchServicePlans *d)
    {
        QStringList texts;
        for (int row = 0; row < d->tblPlanLines_->recordCount(); ++row)
            texts << d->tblPlanLines_->valueAt(row, "TimeUnit").toString() + QLatin1Char(' ')
                         + d->tblPlanLines_->valueAt(row, "AmountOfTime").toString() + QLatin1Char(' ')
                         + d->tblPlanLines_->valueAt(row, "JobType").toString();
        return texts;
    }

    // Read from the dataset behind the date box and not from its text, so it is the date the
    // dialog works with.
    static QDate planDate(crm::TfrmBatchServicePlans *d)
    {
        return d->tblServicePlan_->fieldByName("PlanDate").value().toDate();
    }

    QStringList schedule() const
    {
        // One text per planned service, as "asset date job template status reminder", joined by
        // commas into the single value committed() returns. Skipping empty parts makes an empty
        // table an empty list; a plain split would give one empty string.
        return committed(QStringLiteral("select list(x, ',') from (select CUSTASSETNAME || ' ' || PLANNEDDATE || ' ' "
                                        "|| JOBTYPE || ' ' || TEMPLATECODE || ' ' || CONFIRMATIONSTATUS || ' ' || "
                                        "REMINDERSENT as x from CUSTASSETSCHEDULE order by PLANNEDDATE)"))
            .toString()
            .split(QLatin1Char(','), Qt::SkipEmptyParts);
    }
};

// Follows the dialog through changes of plan and date, then checks the stored services. The values
// are gathered in the handler, as the dialog is closed by the time they are compared.
TEST_F(BatchServicePlansTest, APlansLinesBecomeUnconfirmedServicesCountedFromThePlanDate)
{
    QString title, description;
    QStringList annual, quick;
    QDate annualDate, quickDate;
    const bool created = run([&](crm::TfrmBatchServicePlans *d) {
        title = d->windowTitle();
        choosePlan(d, "ANNUAL");
        annual = lines(d);
        annualDate = planDate(d);
        description = d->edtServicePlanDescription->text();
        // Another plan replaces the lines and counts from today again.
        typeDate(d, QDate(2027, 1, 30));
        choosePlan(d, "QUICK");
        quick = lines(d);
        quickDate = planDate(d);
        choosePlan(d, "ANNUAL");
        // The date is typed after the plan, because choosing a plan sets it back to today; in the
        // other order the services would be counted from today.
        typeDate(d, QDate(2027, 1, 31));
        QTest::mouseClick(d->btnCreate, Qt::LeftButton);
    });
    EXPECT_EQ(title, QStringLiteral("Batch Entry - Service Plans"));
    EXPECT_EQ(annual, (QStringList{"Months 3 SERVICE", "Months 6 SERVICE", "Months 12 SERVICE"}));
    EXPECT_EQ(description, QStringLiteral("Annual servicing"));
    EXPECT_EQ(annualDate, QDate::currentDate());
    EXPECT_EQ(quick, QStringList{"Days 3 INSPECT"});
    EXPECT_EQ(quickDate, QDate::currentDate());
    EXPECT_TRUE(created);
    // Each date is counted from 31 January 2027 itself: 3 months give 30 April, 6 give 31 July and
    // 12 give 31 January 2028. Counting on from the service before would give 30 July for the
    // second.
    EXPECT_EQ(schedule(), (QStringList{"COPIER-HM1 2027-04-30 SERVICE STD NotConfirmed 0",
                                       "COPIER-HM1 2027-07-31 SERVICE STD NotConfirmed 0",
                                       "COPIER-HM1 2028-01-31 SERVICE STD NotConfirmed 0"}));

    // Three days on from 30 January; a line changed in the grid counts as
    // changed.
    EXPECT_TRUE(run([&](crm::TfrmBatchServicePlans *d) {
        choosePlan(d, "QUICK");
        typeDate(d, QDate(2027, 1, 30));
        QTest::mouseClick(d->btnCreate, Qt::LeftButton);
    }));
    // The three annual services are still there; 2 February sorts before 30 April, so the new one
    // is first.
    EXPECT_EQ(schedule().first(), QStringLiteral("COPIER-HM1 2027-02-02 INSPECT STD NotConfirmed 0"));
    // Emptied so that the next check can compare the whole schedule and not just its first row.
    exec(QStringLiteral("delete from CUSTASSETSCHEDULE"));
    EXPECT_TRUE(run([&](crm::TfrmBatchServicePlans *d) {
        choosePlan(d, "QUICK");
        typeDate(d, QDate(2027, 1, 30));
        ui::TGridDBTableView *view = d->DBPlanView;
        const QModelIndex at = view->model()->index(0, columnOf(view, "AmountOfTime"));
        view->setFocus();
        view->setCurrentIndex(at);
        view->edit(at);
        settle();
        // The cell's editor is whatever has the focus once editing has begun. The Return below
        // closes it and hands over the 10 before Create is clicked; the 3 days of the stored plan
        // would otherwise count.
        auto *editor = qobject_cast<QSpinBox *>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("10"));
        QTest::keyClick(editor, Qt::Key_Return);
        settle();
        QTest::mouseClick(d->btnCreate, Qt::LeftButton);
    }));
    // 10 days on from 30 January is 9 February: one day to the end of the month and nine more.
    EXPECT_EQ(schedule(), QStringList{QStringLiteral("COPIER-HM1 2027-02-09 INSPECT STD NotConfirmed 0")});
}

TEST_F(BatchServicePlansTest, EmptyPlansCancelAndASecondOpeningWriteNothing)
{
    // A plan without lines creates nothing, and that is done.
    EXPECT_TRUE(run([](crm::TfrmBatchServicePlans *d) {
        choosePlan(d, "EMPTY");
        QTest::mouseClick(d->btnCreate, Qt::LeftButton);
    }));
    // Starts as true, so only a real answer of false from the second call can pass the check
    // below.
    bool again = true;
    EXPECT_FALSE(run([&](crm::TfrmBatchServicePlans *d) {
        choosePlan(d, "ANNUAL");
        // Asked again while it is shown: false at once, nothing opened.
        again = crm::ShowBatchServicePlans(QStringLiteral("COPIER-HM1"), QStringLiteral("Harbour Marine"));
        QTest::mouseClick(d->btnCancel, Qt::LeftButton);
    }));
    EXPECT_FALSE(again);
    EXPECT_TRUE(schedule().isEmpty());
}

// A failure part way writes none of the plan's services; the dialog stays
// with the lines, and once the failing line is removed the rest are made.
TEST_F(BatchServicePlansTest, AFailureOnTheThirdOfFourLeavesNone)
{
    // The third line carries the job type the trigger below refuses. The two before it can be
    // inserted, so the test shows that they are taken back and not merely that nothing was tried.
    plan("FOUR", "Four visits", {{"Days", 1, "SERVICE"}, {"Days", 2, "SERVICE"}, {"Days", 3, "REFUSED"},
                                 {"Days", 4, "SERVICE"}});
    exec(QStringLiteral("create exception TEST_REFUSED 'This visit cannot be planned'"));
    exec(QStringLiteral("create trigger TEST_SCHEDULE_REFUSES for CUSTASSETSCHEDULE before insert as begin "
                        "if (new.JOBTYPE = 'REFUSED') then exception TEST_REFUSED; end"));
    QStringList shown;
    bool stayed = false;
    int linesKept = 0;
    const bool created = run([&](crm::TfrmBatchServicePlans *d) {
        choosePlan(d, "FOUR");
        typeDate(d, QDate(2027, 1, 30));
        ui::clearShownMessages();
        QTest::mouseClick(d->btnCreate, Qt::LeftButton);
        settle();
        for (const ui::MessageRequest &r : ui::shownMessages())
            shown << r.text;
        stayed = d->isVisible();
        linesKept = d->tblPlanLines_->recordCount();
        // Checked between the two attempts, while the dialog is open: after the second Create the
        // table has rows and the rollback could no longer be seen.
        EXPECT_TRUE(committed(QStringLiteral("select count(*) from CUSTASSETSCHEDULE")).toInt() == 0);
        // The third line removed from the grid with Ctrl+Delete.
        d->tblPlanLines_->first();
        d->tblPlanLines_->next();
        d->tblPlanLines_->next();
        d->DBPlanView->setFocus();
        QTest::keyClick(d->DBPlanView, Qt::Key_Delete, Qt::ControlModifier);
        settle();
        QTest::mouseClick(d->btnCreate, Qt::LeftButton);
    });
    // Fatal, as first() below needs a message to read; exactly one also means the failure was told
    // once, not once per line.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().contains(QStringLiteral("This visit cannot be planned"))) << shown.first().toStdString();
    EXPECT_TRUE(stayed);
    EXPECT_EQ(linesKept, 4);
    EXPECT_TRUE(created);
    // 1, 2 and 4 days on from 30 January: 31 January, 1 February and 3 February. The gap at 2
    // February is the line removed, and no date appears twice, so nothing was left over from the
    // failed attempt.
    EXPECT_EQ(schedule(), (QStringList{"COPIER-HM1 2027-01-31 SERVICE STD NotConfirmed 0",
                                       "COPIER-HM1 2027-02-01 SERVICE STD NotConfirmed 0",
                                       "COPIER-HM1 2027-02-03 SERVICE STD NotConfirmed 0"}));
}

} // namespace

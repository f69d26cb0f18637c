// The road of the demo company's edit views, at 1366x768: Custom → Edit
// Views → "Vehicles": the list, a search for "van" and Enter, the Detail
// page where the registration is typed anew, Tab and Save, then Lines where
// a service is added and saved; "Vehicle Entry": the free layout with its
// services and "Book Service", the Designer moving an editor and keeping
// it, the layout as left when the view opens again; "Vehicle List": a make
// typed in the grid. The rows are read back from the database.
#include "roadtest.h"

#include "common/screenutils.h"
#include "customscreens/editview/frmeditform.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/layoutcontrol.h"
#include "platform/ui/verticalgrid.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

namespace {

using customscreens::TfrmEditForm;

// Drives three edit views of the demo company through their real windows with keys and mouse, then
// checks what was stored. The views are walked one after another in a single test on one database,
// so a later part sees the rows an earlier one changed. "Vehicles" and "Vehicle List" are driven
// from callbacks set up before their menu entry is triggered, while "Vehicle Entry" is found by
// its form name after it opens. Typing into any of the grids goes through one shared helper, and
// the results are read back by SQL.
class EditViewRoadTest : public demotest::RoadTest {
protected:
    void SetUp() override
    {
        RoadTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it is checked here
        // before main is used.
        if (HasFatalFailure())
            return;
        main->resize(1366, 768);
        settle();
    }

    // Types Text into the cell of a grid: the editor opens on the first key.
    static void typeIntoCell(QAbstractItemView *View, const QModelIndex &Cell, const QString &Text)
    {
        // Focus and current cell are set first, since F2 opens the editor of the view's current
        // cell.
        View->setFocus();
        View->setCurrentIndex(Cell);
        settle();
        QTest::keyClick(View, Qt::Key_F2);
        settle();
        // The open editor is taken to be the widget with the focus. The assertion below leaves
        // only this helper, so a caller carries on after a failure here.
        QWidget *editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr);
        // In a line edit the old value is selected, so the typed text replaces it: VAN-102 becomes
        // VAN-112 and not the two run together. Other editors receive the keys as they are.
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->selectAll();
        QTest::keyClicks(editor, Text);
        settle();
        // Tab leaves the editor, so the caller can go on to Save with the cell finished.
        QTest::keyClick(editor, Qt::Key_Tab);
        settle();
    }

    // Reads from the company database and not from a form's dataset, so it sees only what was
    // really stored.
    QVariant stored(const QString &sql) const { return valueFrom(company, sql); }
};

TEST_F(EditViewRoadTest, VansAreListedEditedServicedLaidOutAndEditedInTheGrid)
{
    // Asserted for all three captions first, because the entries are dereferenced further down
    // without another check.
    for (const char *caption : {"Vehicles", "Vehicle List", "Vehicle Entry"})
        ASSERT_NE(editViewEntry(QLatin1String(caption)), nullptr) << "Custom → Edit Views lists no " << caption;

    // "Vehicles"
    bool walked = false;
    // Set up before the entry is triggered, as the modal form is worked from inside this callback.
    // An assertion that fails in it leaves only the callback; walked then stays false and the
    // check after the trigger reports it.
    whenModalUp([](QWidget *w) { return qobject_cast<TfrmEditForm *>(w) != nullptr; },
                [&](QWidget *w) {
                    // The predicate above lets only a TfrmEditForm through, so the cast needs no
                    // check.
                    auto *form = static_cast<TfrmEditForm *>(w);
                    settle();
                    EXPECT_EQ(form->windowTitle(), QStringLiteral("Vehicles"));
                    EXPECT_EQ(form->qryMasterEntry_->recordCount(), 4);
                    picture(form, QStringLiteral("editview-list"));
                    form->GridSearch->setFocus();
                    QTest::keyClicks(form->GridSearch, QStringLiteral("van"));
                    QTest::keyClick(form->GridSearch, Qt::Key_Return);
                    settle();
                    // The search leaves three of the four vehicles, and VAN-102 must be among them
                    // for the locate below.
                    EXPECT_EQ(form->qryMasterEntry_->recordCount(), 3);
                    picture(form, QStringLiteral("editview-search"));
                    ASSERT_TRUE(form->qryMasterEntry_->locate(QStringLiteral("REGO"), QStringLiteral("VAN-102")));
                    form->DBView->setFocus();
                    QTest::keyClick(form->DBView, Qt::Key_Return);
                    settle();
                    ASSERT_EQ(form->pcMaster->currentWidget(), form->tsDetail);
                    // The row is looked up by field name, so the test does not depend on the order
                    // of the fields; -1 means that REGO is not shown.
                    int regoRow = -1;
                    for (int r = 0; r < form->VGDetail->rows().size(); ++r)
                        if (form->VGDetail->rows().at(r)->fieldName() == QLatin1String("REGO"))
                            regoRow = r;
                    ASSERT_GE(regoRow, 0);
                    typeIntoCell(form->VGDetail, form->VGDetail->model()->index(regoRow, 0), QStringLiteral("VAN-112"));
                    picture(form, QStringLiteral("editview-detail"));
                    QTest::mouseClick(form->btnDBSave, Qt::LeftButton);
                    settle();
                    EXPECT_FALSE(form->qryMasterEntry_->isEditing());
                    QTabBar *bar = form->pcMaster->tabBar();
                    // The tab is clicked as a user would, by its index 2, the third tab; the
                    // assertion below confirms that it is the Lines page.
                    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
                    settle();
                    ASSERT_EQ(form->pcMaster->currentWidget(), form->tsLines);
                    EXPECT_EQ(form->tblHeaderInfo_->recordCount(), 1);
                    QTest::mouseClick(form->btnDBAdd, Qt::LeftButton);
                    settle();
                    ASSERT_TRUE(form->DC_1->isEditing());
                    ui::TGridColumn *service = form->DBViewDetail->columnByFieldName(QStringLiteral("SERVICE"));
                    ASSERT_NE(service, nullptr);
                    // The new line's record number is used as the model row as it stands, and the
                    // column comes from the position of SERVICE in the grid.
                    const QModelIndex cell =
                        form->DBViewDetail->model()->index(form->DC_1->recNo(), form->DBViewDetail->columns().indexOf(service));
                    typeIntoCell(form->DBViewDetail, cell, QStringLiteral("Windscreen"));
                    picture(form, QStringLiteral("editview-lines"));
                    QTest::mouseClick(form->btnDBSave, Qt::LeftButton);
                    settle();
                    walked = true;
                    form->close();
                });
    editViewEntry(QStringLiteral("Vehicles"))->trigger();
    settle(20);
    EXPECT_TRUE(walked);
    EXPECT_EQ(stored(QStringLiteral("select count(*) from TVNDEF_VEHICLES where REGO='VAN-112'")).toInt(), 1);
    // The join goes through the header key, so the count is 1 only if the new service belongs to
    // the vehicle with the changed registration.
    EXPECT_EQ(stored(QStringLiteral("select count(*) from TVNDEF_VEHICLESERVICES s join TVNDEF_VEHICLES v on "
                                    "v.SYSUNIQUEID=s.HEADERSYSUNIQUEID where v.REGO='VAN-112' and "
                                    "s.SERVICE='Windscreen'"))
                  .toInt(),
              1);

    // "Vehicle Entry"
    editViewEntry(QStringLiteral("Vehicle Entry"))->trigger();
    settle(20);
    auto *entry = qobject_cast<TfrmEditForm *>(common::FindFormByName(QStringLiteral("frmEditForm")));
    ASSERT_NE(entry, nullptr);
    entry->pcMaster->setCurrentWidget(entry->tsDetail);
    settle();
    EXPECT_NE(entry->LayoutControl->findItem(QStringLiteral("cxLayoutCtrl_LinesGrid")), nullptr);
    auto *book = entry->findChild<QPushButton *>(QStringLiteral("Button_1"));
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->text(), QStringLiteral("Book Service"));
    // isHidden asks about the box's own state, so the check does not depend on whether its parents
    // are on screen.
    EXPECT_FALSE(entry->cbxFilter->isHidden());
    EXPECT_EQ(entry->cbxFilter->text(), QStringLiteral("Due this month"));
    picture(entry, QStringLiteral("editview-entry"));
    // The Designer: MODEL's item goes to the top, and the change is kept.
    ui::TLayoutItem *model = nullptr;
    // The cast is unchecked and relies on the element captioned MODEL being a layout item, not a
    // group.
    for (ui::TLayoutElement *e : entry->LayoutControl->allElements())
        if (e->caption() == QLatin1String("MODEL"))
            model = static_cast<ui::TLayoutItem *>(e);
    ASSERT_NE(model, nullptr);
    entry->LayoutControl->setCustomizing(true);
    // Moved while customizing is on, to index 0 directly under the root, which is the place read
    // again after reopening.
    model->moveTo(entry->LayoutControl->root(), 0);
    picture(entry, QStringLiteral("editview-designer"));
    entry->LayoutControl->setCustomizing(false);
    settle();
    entry->close();
    settle();
    editViewEntry(QStringLiteral("Vehicle Entry"))->trigger();
    settle(20);
    // The form is looked up afresh, since the earlier pointer belongs to the form that was closed.
    entry = qobject_cast<TfrmEditForm *>(common::FindFormByName(QStringLiteral("frmEditForm")));
    ASSERT_NE(entry, nullptr);
    // Guards the access to element 0 below.
    ASSERT_GT(entry->LayoutControl->root()->count(), 0);
    EXPECT_EQ(entry->LayoutControl->root()->element(0)->caption(), QStringLiteral("MODEL"));
    entry->close();
    settle();

    // "Vehicle List"
    bool edited = false;
    whenModalUp([](QWidget *w) { return qobject_cast<TfrmEditForm *>(w) != nullptr; },
                [&](QWidget *w) {
                    auto *form = static_cast<TfrmEditForm *>(w);
                    settle();
                    // This view shows a grid alone in place of the pages, so the page control must
                    // not be visible.
                    EXPECT_TRUE(form->DetailOnlyGrid->isVisible());
                    EXPECT_FALSE(form->pcMaster->isVisible());
                    ui::TGridColumn *make = form->DBViewDetailOnly->columnByFieldName(QStringLiteral("MAKE"));
                    ASSERT_NE(make, nullptr);
                    // The locate makes UTE-201 the current record, and recNo() below takes the row
                    // to type in from it.
                    ASSERT_TRUE(form->qryMasterEntry_->locate(QStringLiteral("REGO"), QStringLiteral("UTE-201")));
                    typeIntoCell(form->DBViewDetailOnly,
                                 form->DBViewDetailOnly->model()->index(form->qryMasterEntry_->recNo(),
                                                                        form->DBViewDetailOnly->columns().indexOf(make)),
                                 QStringLiteral("Isuzu"));
                    QTest::mouseClick(form->btnDBSave, Qt::LeftButton);
                    settle();
                    picture(form, QStringLiteral("editview-grid"));
                    edited = true;
                    form->close();
                });
    editViewEntry(QStringLiteral("Vehicle List"))->trigger();
    settle(20);
    EXPECT_TRUE(edited);
    // UTE-201 kept its registration through the earlier parts, so it still finds the row.
    EXPECT_EQ(stored(QStringLiteral("select MAKE from TVNDEF_VEHICLES where REGO='UTE-201'")).toString(),
              QStringLiteral("Isuzu"));
}

} // namespace

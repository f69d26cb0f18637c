// "Customer Assets" used as a service firm keeps its customers' copiers:
// the list hides inactive assets until asked, a new asset is made through
// the creation dialog with the customer of the lookup that asked for it,
// a save without a name or customer or under a name another asset has in
// any letter case is refused with what was typed kept, the reminder and
// company-asset fields open only when they apply, the location comes from
// the customer's own warehouses, and an asset made for a lookup goes back
// into it.
#include "masterstest.h"

#include "core/runstate.h"
#include "common/frmqrylookup.h"
#include "common/recordscreen.h"
#include "crm/assets/frmcustomerassets.h"
#include "platform/ui/actionstrip.h"
#include "platform/db/values.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QCheckBox>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

using crm::TfrmCustomerAssets;

// The exact lists and row counts in the tests rest on the three assets seeded here, two active and
// one inactive. Another seeded asset would change the list expectations and the count of 3 that
// the refused saves check.
class AssetScreensTest : public masterstest::MastersTest {
protected:
    void SetUp() override
    {
        MastersTest::SetUp();
        addCustomer(QStringLiteral("Harbour Marine"));
        addCustomer(QStringLiteral("Inland Freight"));
        // COPIER-HM1 is the one seeded asset with a type, number, description and reminder
        // contact. Its 'Ann Ship' is the value a planned service is later expected to take over.
        exec(QStringLiteral("insert into CUSTOMERASSETMASTER (CUSTASSETNAME, CUSTOMER, CUSTASSETSTATUS, "
                            "CUSTASSETTYPE, CUSTASSETNUMBER, CUSTASSETDESCRIPTION, REMINDERCONTACTNAME) values "
                            "('COPIER-HM1', 'Harbour Marine', 'Active', 'COPIER', 'SN-4471', 'Office copier', "
                            "'Ann Ship')"));
        exec(QStringLiteral("insert into CUSTOMERASSETMASTER (CUSTASSETNAME, CUSTOMER, CUSTASSETSTATUS) values "
                            "('OLDPRESS', 'Harbour Marine', 'InActive')"));
        exec(QStringLiteral("insert into CUSTOMERASSETMASTER (CUSTASSETNAME, CUSTOMER, CUSTASSETSTATUS) values "
                            "('LIFT-IF1', 'Inland Freight', 'Active')"));
        // The rows above are written by plain SQL and not through a screen, so the reads are
        // refreshed before a form opens. Tests that seed more rows before opening a form do the
        // same.
        refreshReads();
    }

    void TearDown() override
    {
        // The routine set by answerCreation captures this fixture. Registering an empty one takes
        // it away before the fixture is destroyed, so a later test cannot call into a dead object.
        core::RegisterOpenRoutine(QStringLiteral("ShowNewCustomerAsset"), {});
        // The run state outlives the test, so a lookup request left in it would reach the next
        // one. The edit it points to belongs to a widget local to the test body, which is already
        // gone when TearDown runs, hence the null.
        core::RunState &r = core::run();
        r.LookupReturnPending = false;
        r.LookupReturnEdit = nullptr;
        r.LookupReturnCustomer.clear();
        r.LookupReturnAssetAdded = false;
        MastersTest::TearDown();
    }

    // The creation dialog answers a new asset from scratch under Name (a
    // copy of CopyFrom when given), and records the customer it was given.
    void answerCreation(const QString &Name, const QString &CopyFrom = QString(), bool Schedule = false)
    {
        // Name, CopyFrom and Schedule are captured by copy because the routine is called long
        // after answerCreation has returned. Registering again replaces the answer, which the
        // looped tests use to give each case its own name.
        core::RegisterOpenRoutine(QStringLiteral("ShowNewCustomerAsset"), [=, this](const QVariantList &args) {
            creationCustomers << args.value(0).toString();
            return QVariant(QVariantList{true, Name, CopyFrom, Schedule, QString()});
        });
    }
    // One entry is added per call of the creation routine, so comparing the whole list checks both
    // the customer passed and that the dialog was asked just once.
    QStringList creationCustomers;

    TfrmCustomerAssets *openFromMenu() { return openFromAction<TfrmCustomerAssets>("acCustomerAssets"); }

    // Names come back in the order of the view's rows, so a comparison with the result checks
    // sorting as well as filtering.
    static QStringList listedNames(TfrmCustomerAssets *f)
    {
        QStringList names;
        const int column = columnOf(f->DBView, QStringLiteral("CUSTASSETNAME"));
        for (int r = 0; r < f->DBView->dataModel()->rowCount(); ++r)
            names << f->DBView->dataModel()->text(r, column);
        return names;
    }

    // Reads the stored row and not the form's dataset, so a value that was typed but never saved
    // does not pass. A column name cannot be a bound parameter and is put into the text, so pass
    // literals only; the asset name is bound.
    QString assetColumn(const char *name, const char *column) const
    {
        return committed(QStringLiteral("select %1 from CUSTOMERASSETMASTER where CUSTASSETNAME = :N")
                             .arg(QLatin1String(column)),
                         {{QStringLiteral("N"), QLatin1String(name)}})
            .toString();
    }

    // Empties the editor as the user does, then types the text.
    static void retype(QWidget *f, const char *name, const QString &text)
    {
        auto *e = child<QLineEdit>(f, QLatin1String(name));
        // A fatal assertion leaves this helper only. The calling test records the failure and
        // carries on with its next line.
        ASSERT_NE(e, nullptr);
        e->setFocus();
        e->selectAll();
        // One Backspace removes the whole selection, so the editor goes through an empty state
        // before the new text. With an empty text nothing more is typed and it stays empty, which
        // is how the refused saves get a missing name or customer.
        QTest::keyClick(e, Qt::Key_Backspace);
        QCoreApplication::processEvents();
        QTest::keyClicks(e, text);
        QCoreApplication::processEvents();
    }

    // The asset's "Planning && History" page on its first tab.
    TfrmCustomerAssets *openPlanningOf(const char *name)
    {
        TfrmCustomerAssets *f = openFromMenu();
        if (!f)
            return nullptr;
        // The list is moved to the asset before the page is changed, because the planning page
        // shows the asset the list stands on. EXPECT is used as ASSERT cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(f->qryMaster_->locate(QStringLiteral("CUSTASSETNAME"), QLatin1String(name)));
        settle();
        f->pcMaster->setCurrentWidget(f->tsPlanning);
        settle();
        // Setting the page is not enough proof that it opened: the form turns back to the list
        // when there is no asset to show.
        EXPECT_EQ(f->pcMaster->currentWidget(), f->tsPlanning);
        return f;
    }

    // The row counts from the top of the view. Callers that have just added a line pass the
    // dataset's recNo(), so the text goes into the new line wherever it was put.
    static void typeIn(ui::TGridDBTableView *view, int row, const char *field, const QString &text)
    {
        const int column = columnOf(view, QLatin1String(field));
        ASSERT_GE(column, 0) << field;
        typeIntoCell(view, row, column, text);
    }

    // A click on the check box of a cell.
    static void tickCell(ui::TGridDBTableView *view, int row, const char *field)
    {
        const QModelIndex at = view->model()->index(row, columnOf(view, QLatin1String(field)));
        // The cell must be in sight first: visualRect gives viewport coordinates, and the click
        // would miss a cell scrolled out of it.
        view->scrollTo(at);
        QStyleOptionViewItem option;
        option.initFrom(view->viewport());
        option.rect = view->visualRect(at);
        // The style lays out a check box only for an option that has this feature. Without it the
        // indicator's rectangle would be empty and its centre would not be on the box.
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        ASSERT_TRUE(option.rect.isValid()) << field;
        const QRect box = view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, box.center());
        settle();
    }

    QStringList sequencesOf(const char *asset) const
    {
        // The inner select does the sorting, since list() joins the values in the order it
        // receives them. An asset without lines gives no text, and SkipEmptyParts turns that into
        // an empty list instead of a list with one empty string.
        return committed(QStringLiteral("select list(EQUIPMENTSEQUENCE, ',') from (select EQUIPMENTSEQUENCE from "
                                        "EQUIPMENTMASTER where CUSTASSETNAME = :N order by EQUIPMENTSEQUENCE)"),
                         {{QStringLiteral("N"), QLatin1String(asset)}})
            .toString()
            .split(QLatin1Char(','), Qt::SkipEmptyParts);
    }

    QString saveShown(TfrmCustomerAssets *f)
    {
        // Old messages are cleared first, so the text returned can only come from this save. An
        // empty result means that the save raised no message; callers then check the stored row or
        // the dataset state.
        ui::clearShownMessages();
        activate(f);
        save(f);
        settle();
        return lastMessageText();
    }
};

TEST_F(AssetScreensTest, TheListHidesInactiveAssetsUntilAskedAndShowsItsColumns)
{
    TfrmCustomerAssets *f = openFromMenu();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Customer Assets");
    QStringList captions;
    for (ui::TGridColumn *c : f->DBView->visibleColumns())
        captions << c->caption();
    // The comparison is by position, so moving a column, hiding one or changing a caption fails
    // here.
    EXPECT_EQ(captions,
              QStringList({"Asset Type", "Asset Name", "Asset Number", "Status", "Description", "Customer"}));
    EXPECT_EQ(listedNames(f), QStringList({"COPIER-HM1", "LIFT-IF1"}));
    ASSERT_NE(f->chbxListStatus, nullptr);
    EXPECT_EQ(f->chbxListStatus->text(), "Include InActive Status");
    f->chbxListStatus->click();
    settle();
    // OLDPRESS was inserted before LIFT-IF1 but is expected after it, so this also shows that the
    // list is sorted and not in order of entry.
    EXPECT_EQ(listedNames(f), QStringList({"COPIER-HM1", "LIFT-IF1", "OLDPRESS"}));
}

TEST_F(AssetScreensTest, OpeningOnAnAssetShowsItsDetailAndACustomerAloneDoesNotPosition)
{
    struct Case {
        const char *customer;
        const char *asset;
        bool detail;
        const char *shown; // the entry's asset
    };
    // In the third case the asset exists but belongs to the other customer, so the pair matches no
    // row: the form stays off the Detail page and on the first listed asset, COPIER-HM1. The
    // fourth shows the same for a customer given alone, although LIFT-IF1 is that customer's.
    for (const Case &c : {Case{"", "LIFT-IF1", true, "LIFT-IF1"},
                          Case{"Inland Freight", "LIFT-IF1", true, "LIFT-IF1"},
                          Case{"Harbour Marine", "LIFT-IF1", false, "COPIER-HM1"},
                          Case{"Inland Freight", "", false, "COPIER-HM1"}}) {
        SCOPED_TRACE(std::string(c.customer) + " / " + c.asset);
        crm::ShowCustomerAssets(QLatin1String(c.customer), QLatin1String(c.asset));
        settle();
        TfrmCustomerAssets *f = nullptr;
        // The form is looked up among the application's windows because ShowCustomerAssets hands
        // none back here. The visibility test passes over a form closed by an earlier case that
        // may not be deleted yet.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *s = qobject_cast<TfrmCustomerAssets *>(w); s && s->isVisible())
                f = s;
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->pcMaster->currentWidget() == f->tsEntry, c.detail);
        // This reads the list's dataset, so it holds for all four cases, including those where the
        // Detail page is not the current one.
        EXPECT_EQ(f->qryMaster_->fieldByName("CUSTASSETNAME").asString(), c.shown);
        // Asked again while open: the list goes to the asset named.
        crm::ShowCustomerAssets(QString(), QStringLiteral("OLDPRESS"));
        settle();
        // OLDPRESS is filtered out of the list, so asking for it finds nothing and the position
        // from the first call has to remain.
        EXPECT_EQ(f->qryMaster_->fieldByName("CUSTASSETNAME").asString(), c.shown) << "hidden while inactive";
        crm::ShowCustomerAssets(QString(), QStringLiteral("COPIER-HM1"));
        settle();
        EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
        EXPECT_EQ(f->qryMasterEntry_->fieldByName("CUSTASSETNAME").asString(), "COPIER-HM1");
        // Closing makes the next case a first opening again; otherwise it would only test the
        // request to a form already open.
        f->close();
        settle();
    }
}

TEST_F(AssetScreensTest, WithNoAssetListedOnlyTheListShowsUntilOneIsBeingMade)
{
    exec(QStringLiteral("delete from CUSTOMERASSETMASTER"));
    refreshReads();
    answerCreation(QStringLiteral("COPIER-HM2"));
    TfrmCustomerAssets *f = openFromMenu();
    ASSERT_NE(f, nullptr);
    // Each page is asked for in turn and the form is expected to go back to the list by itself, as
    // the table is empty and there is no asset to fill them.
    for (QWidget *page : {f->tsEntry, f->tsPlanning, f->tsHierarchy}) {
        f->pcMaster->setCurrentWidget(page);
        settle();
        EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);
    }
    f->acAdd->execute();
    settle();
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    // No lookup asked for this asset and the creation answer carries no customer, so one has to be
    // typed before the save can pass.
    retype(f, "edtCustomer", QStringLiteral("Harbour Marine"));
    EXPECT_EQ(saveShown(f), QString());
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    EXPECT_EQ(listedNames(f), QStringList({"COPIER-HM2"}));
}

TEST_F(AssetScreensTest, ANewAssetFromALookupTakesItsCustomerAndGoesBackToItOnClose)
{
    // A customer-asset lookup of a call for Harbour Marine asked for it.
    QWidget call;
    // The edit must still exist when the form closes, as that is when the name is written into it.
    // Its parent is local to the test body and outlives the close below.
    auto *lookup = new ui::TButtonEdit(&call);
    core::RunState &r = core::run();
    // The request has to be in the run state before the add, because its customer is what the
    // creation dialog receives as its first argument.
    r.LookupReturnPending = true;
    r.LookupReturnEdit = lookup;
    r.LookupReturnCustomer = QStringLiteral("Harbour Marine");
    answerCreation(QStringLiteral("COPIER-HM2"));

    TfrmCustomerAssets *f = openFromMenu();
    ASSERT_NE(f, nullptr);
    f->acAdd->execute();
    settle();
    EXPECT_EQ(creationCustomers, QStringList({"Harbour Marine"}));
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_EQ(f->qryMasterEntry_->fieldByName("CUSTASSETNAME").asString(), "COPIER-HM2");
    EXPECT_EQ(f->qryMasterEntry_->fieldByName("CUSTOMER").asString(), "Harbour Marine");
    EXPECT_EQ(f->qryMasterEntry_->fieldByName("REMINDERDAYS").asInt(), 30);
    // The name can be edited only until the first save; the check after the save expects it
    // closed. Schedule and equipment rows refer to an asset by this name.
    EXPECT_TRUE(child<QWidget>(f, "edtAssetName")->isEnabled());
    typeInto(f, "edtDescription", "Second copier");
    EXPECT_EQ(saveShown(f), QString());
    EXPECT_EQ(assetColumn("COPIER-HM2", "CUSTOMER"), "Harbour Marine");
    EXPECT_EQ(assetColumn("COPIER-HM2", "CUSTASSETDESCRIPTION"), "Second copier");
    EXPECT_EQ(assetColumn("COPIER-HM2", "REMINDERDAYS"), "30");
    EXPECT_FALSE(child<QWidget>(f, "edtAssetName")->isEnabled());
    // The list read again, on the new asset.
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    EXPECT_EQ(listedNames(f), QStringList({"COPIER-HM1", "COPIER-HM2", "LIFT-IF1"}));
    // Reading the list again must not drop it back to its first row: COPIER-HM2 is second in name
    // order and has to be the current one.
    EXPECT_EQ(f->qryMaster_->fieldByName("CUSTASSETNAME").asString(), "COPIER-HM2");
    f->close();
    settle();
    EXPECT_EQ(lookup->text(), "COPIER-HM2");
}

TEST_F(AssetScreensTest, AnAssetIsRefusedWithoutNameOrCustomerOrUnderATakenNameAndKeepsTheTyping)
{
    struct Case {
        const char *name;
        const char *customer;
        const char *message;
    };
    // The last two cases differ in letter case only and must give the same message, as COPIER-HM1
    // is seeded in capitals. The first two leave one required field empty each, so each message
    // can be tied to its own field.
    for (const Case &c : {Case{"COPIER-HM2", "", "Please enter a Customer"},
                          Case{"", "Harbour Marine", "Please enter a Customer Asset Name"},
                          Case{"copier-hm1", "Harbour Marine", "Sorry - Duplicates are not allowed"},
                          Case{"COPIER-HM1", "Harbour Marine", "Sorry - Duplicates are not allowed"}}) {
        SCOPED_TRACE(c.message + std::string(" for ") + c.name);
        // The dialog gives a valid name so that the form reaches insert state. The name under test
        // is then typed over it, which puts the check on the form's save and not on the dialog.
        answerCreation(QStringLiteral("NEW-ASSET"));
        TfrmCustomerAssets *f = openFromMenu();
        ASSERT_NE(f, nullptr);
        f->acAdd->execute();
        settle();
        ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
        retype(f, "edtAssetName", QLatin1String(c.name));
        retype(f, "edtCustomer", QLatin1String(c.customer));
        typeInto(f, "edtDescription", "Typed description");
        EXPECT_EQ(saveShown(f), c.message);
        EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
        EXPECT_EQ(f->qryMasterEntry_->fieldByName("CUSTASSETDESCRIPTION").asString(), "Typed description");
        // Still the three seeded rows, so the refused save has written nothing.
        EXPECT_EQ(count(QStringLiteral("select count(*) from CUSTOMERASSETMASTER")), 3);
        // The refused asset is still pending, so the close asks about it. The answer is set
        // beforehand because the question comes up inside close(), and No drops the row so the
        // next case starts without it.
        answerQuestions(ui::mrNo);
        f->close();
        settle();
    }
}

TEST_F(AssetScreensTest, ReminderAndCompanyAssetFieldsOpenWhenTheyApplyAndTheLocationIsTheCustomersOwn)
{
    // One warehouse should pass and two should not: HM-SITE is Harbour Marine's and of kind
    // 'Customer', IF-SITE has the right kind but the wrong customer, and HM-OWN the right customer
    // but the kind 'Site'. A filter that lost either condition would offer an extra location.
    exec(QStringLiteral("insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME, SITEOREXTERNAL) values "
                        "('HM-SITE', 'Harbour Marine', 'Customer')"));
    exec(QStringLiteral("insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME, SITEOREXTERNAL) values "
                        "('IF-SITE', 'Inland Freight', 'Customer')"));
    exec(QStringLiteral("insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME, SITEOREXTERNAL) values "
                        "('HM-OWN', 'Harbour Marine', 'Site')"));
    // CONF-RM goes in before ADMIN, while the pick list is expected to show ADMIN first, so the
    // order there cannot be that of entry.
    for (const char *row : {"('HM-SITE', 'CONF-RM', 'Conference room')", "('HM-SITE', 'ADMIN', 'Admin office')",
                            "('IF-SITE', 'DOCK', 'Loading dock')", "('HM-OWN', 'STORE', 'Our store')"})
        exec(QStringLiteral("insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE, LOCATIONDESCRIPTION) values ")
             + QLatin1String(row));
    refreshReads();

    TfrmCustomerAssets *f = openFromMenu();
    ASSERT_NE(f, nullptr);
    f->showEntryPage();
    settle();
    const QStringList reminders = {"speReminderDays", "cbxReminderStyle", "edtReminderContact"};
    for (const QString &name : reminders)
        EXPECT_FALSE(child<QWidget>(f, name)->isEnabled()) << name.toStdString();
    child<QCheckBox>(f, "chbxConfirmationRequired")->click();
    settle();
    for (const QString &name : reminders)
        EXPECT_TRUE(child<QWidget>(f, name)->isEnabled()) << name.toStdString();
    // The company asset only for an asset the firm owns.
    EXPECT_FALSE(child<QWidget>(f, "edtCompanyAsset")->isEnabled());
    choose(f, "cbxAssetStyle", "Company");
    settle();
    EXPECT_TRUE(child<QWidget>(f, "edtCompanyAsset")->isEnabled());
    // Switching back must close the field again, so the rule is shown to follow the style both
    // ways and not just to open once.
    choose(f, "cbxAssetStyle", "Customer");
    settle();
    EXPECT_FALSE(child<QWidget>(f, "edtCompanyAsset")->isEnabled());
    EXPECT_EQ(saveShown(f), QString());
    EXPECT_EQ(assetColumn("COPIER-HM1", "CONFIRMATIONREQUIRED"), "1");
    EXPECT_EQ(assetColumn("COPIER-HM1", "CUSTASSETSTYLE"), "Customer");

    QString title;
    QStringList offered;
    // The handler is set before the button is clicked, since the click does not return until the
    // modal pick list is closed. It captures the locals by reference, which holds because it runs
    // while this test body is still waiting.
    whenModal([&](QWidget *modal) {
        auto *lookup = qobject_cast<common::TfrmqryLookup *>(modal);
        ASSERT_NE(lookup, nullptr) << "no pick list";
        title = lookup->windowTitle();
        const int warehouse = columnOf(lookup->DBView, QStringLiteral("WAREHOUSECODE"));
        const int location = columnOf(lookup->DBView, QStringLiteral("LOCATIONCODE"));
        for (int r = 0; r < lookup->DBView->dataModel()->rowCount(); ++r)
            offered << lookup->DBView->dataModel()->text(r, warehouse) + QLatin1Char('/')
                    + lookup->DBView->dataModel()->text(r, location);
        // Row 1 is the second row, HM-SITE/CONF-RM. Taking the first would not tell a real choice
        // from the row focused at the start.
        lookup->DBView->setFocusedRow(1);
        lookup->btnClose->click();
    });
    f->btnSelectLocation->click();
    settle();
    EXPECT_EQ(title, "Select a Location");
    // Only the customer's own site, by location.
    EXPECT_EQ(offered, QStringList({"HM-SITE/ADMIN", "HM-SITE/CONF-RM"}));
    // Picking only puts the value into the entry's dataset, which is left in edit state; the table
    // has it after the save that follows.
    EXPECT_TRUE(f->qryMasterEntry_->isEditing());
    EXPECT_EQ(f->qryMasterEntry_->fieldByName("CUSTASSETLOCATION").asString(), "CONF-RM");
    EXPECT_EQ(saveShown(f), QString());
    EXPECT_FALSE(f->qryMasterEntry_->isEditing());
    EXPECT_EQ(assetColumn("COPIER-HM1", "CUSTASSETLOCATION"), "CONF-RM");
}

TEST_F(AssetScreensTest, APlannedServiceTakesTodayAndTheReminderContactAndTheReminderSentDate)
{
    TfrmCustomerAssets *f = openPlanningOf("COPIER-HM1");
    ASSERT_NE(f, nullptr);
    QStringList tabs;
    for (int i = 0; i < f->pcPlanning->count(); ++i)
        tabs << f->pcPlanning->tabText(i);
    EXPECT_EQ(tabs, QStringList({"Planned Servicing", "Recurring and Predictive Servicing", "Recurring Invoices",
                                 "Linked Warranties", "Equipment", "Maintenance History"}));
    EXPECT_EQ(f->gbHistory->title(), "Asset No: COPIER-HM1 [Active]");

    f->acAdd->execute();
    settle();
    db::SqlDataSet *planned = f->planningRows(TfrmCustomerAssets::Planned);
    ASSERT_EQ(planned->state(), db::DataSetState::Insert);
    EXPECT_EQ(planned->fieldByName("PLANNEDDATE").value().toDate(), QDate::currentDate());
    EXPECT_EQ(planned->fieldByName("REMINDERCONTACTNAME").asString(), "Ann Ship");
    // The date is empty until the box is ticked, so the value found after the click must come from
    // the tick and not from the defaults of the new row.
    EXPECT_TRUE(db::isNullValue(planned->fieldByName("REMINDERDATE").value()));
    tickCell(f->planningView(TfrmCustomerAssets::Planned), 0, "REMINDERSENT");
    EXPECT_EQ(planned->fieldByName("REMINDERDATE").value().toDate(), QDate::currentDate());
    EXPECT_EQ(saveShown(f), QString());
    // The parts are joined in SQL, where a null makes the whole text null. A missing contact, flag
    // or date therefore fails this comparison too.
    EXPECT_EQ(committed(QStringLiteral("select REMINDERCONTACTNAME || '/' || REMINDERSENT || '/' || "
                                       "iif(PLANNEDDATE = current_date and REMINDERDATE = current_date, 'today', "
                                       "'other') from CUSTASSETSCHEDULE where CUSTASSETNAME = 'COPIER-HM1'"))
                  .toString(),
              "Ann Ship/1/today");

    // The invoices and the maintenance history take no record commands.
    for (int tab : {2, 5}) {
        // These are positions in the tab list checked above: 2 is "Recurring Invoices" and 5 is
        // "Maintenance History". Moving a tab means changing them.
        f->pcPlanning->setCurrentIndex(tab);
        settle();
        SCOPED_TRACE(f->pcPlanning->tabText(tab).toStdString());
        EXPECT_FALSE(f->actionStrip()->button("btnAdd")->isVisible());
        EXPECT_FALSE(f->acAdd->isEnabled());
        EXPECT_FALSE(f->acDelete->isEnabled());
    }
    f->pcPlanning->setCurrentIndex(TfrmCustomerAssets::Equipment);
    settle();
    // The button has to come back on a page that takes records, so hiding it on the two before is
    // not permanent.
    EXPECT_TRUE(f->actionStrip()->button("btnAdd")->isVisible());
    // Another page and back: the first tab again.
    f->pcMaster->setCurrentWidget(f->tsEntry);
    settle();
    // Checked while the Detail page is still up, so the reset belongs to leaving the planning page
    // and does not wait for the return.
    EXPECT_EQ(f->pcPlanning->currentIndex(), int(TfrmCustomerAssets::Planned));
}

TEST_F(AssetScreensTest, ClosingWithAPendingPlannedServiceAsksAndYesStoresIt)
{
    TfrmCustomerAssets *f = openPlanningOf("COPIER-HM1");
    ASSERT_NE(f, nullptr);
    f->acAdd->execute();
    settle();
    // Nothing is typed into the row. Its default date and contact alone must count as a pending
    // change, or the close would not ask.
    ASSERT_EQ(f->planningRows(TfrmCustomerAssets::Planned)->state(), db::DataSetState::Insert);
    ui::clearShownMessages();
    answerQuestions(ui::mrYes);
    f->close();
    settle();
    EXPECT_EQ(lastMessageText(), "Do you wish to save pending changes?");
    EXPECT_EQ(count(QStringLiteral("select count(*) from CUSTASSETSCHEDULE where CUSTASSETNAME = 'COPIER-HM1' and "
                                   "PLANNEDDATE = current_date and REMINDERCONTACTNAME = 'Ann Ship'")),
              1);
}

TEST_F(AssetScreensTest, EquipmentLinesAreNumberedTenPastTheHighestSequence)
{
    TfrmCustomerAssets *f = openPlanningOf("COPIER-HM1");
    ASSERT_NE(f, nullptr);
    f->pcPlanning->setCurrentIndex(TfrmCustomerAssets::Equipment);
    settle();
    ui::TGridDBTableView *view = f->planningView(TfrmCustomerAssets::Equipment);
    db::SqlDataSet *rows = f->planningRows(TfrmCustomerAssets::Equipment);
    for (const char *name : {"Toner unit", "Fuser", "Drum"}) {
        f->acAdd->execute();
        settle();
        ASSERT_EQ(rows->state(), db::DataSetState::Insert) << name;
        // recNo() is read again for each line, as the new row's place changes with the number of
        // lines.
        typeIn(view, rows->recNo(), "EQUIPMENTNAME", QLatin1String(name));
        EXPECT_EQ(saveShown(f), QString()) << name;
    }
    EXPECT_EQ(sequencesOf("COPIER-HM1"), QStringList({"10", "20", "30"}));
    // The middle line is deleted so that the next number tells the rules apart: the highest left
    // is 30, which gives 40. Counting lines would give 30 again, a duplicate, and filling the gap
    // would give 20.
    ASSERT_TRUE(rows->locate(QStringLiteral("EQUIPMENTSEQUENCE"), 20));
    answerQuestions(ui::mrYes);
    f->acDelete->execute();
    settle();
    EXPECT_EQ(sequencesOf("COPIER-HM1"), QStringList({"10", "30"}));
    f->acAdd->execute();
    settle();
    typeIn(view, rows->recNo(), "EQUIPMENTNAME", QStringLiteral("Stapler"));
    EXPECT_EQ(saveShown(f), QString());
    EXPECT_EQ(sequencesOf("COPIER-HM1"), QStringList({"10", "30", "40"}));
}

TEST_F(AssetScreensTest, TheHistoryListsTheAssetsJobsAndGoToOrderOpensTheFocusedOneWithTheRight)
{
    // J2001 has the latest date but belongs to LIFT-IF1. It would head the history if the jobs
    // were not limited to the asset.
    for (const char *row : {"('J1004', 'COPIER-HM1', '2026-11-02')", "('J1005', 'COPIER-HM1', '2026-12-01')",
                            "('J2001', 'LIFT-IF1', '2026-12-05')"})
        exec(QStringLiteral("insert into JOBHEADER (ORDERNUMBER, PROJECTORASSET, ORDERDATE) values ")
             + QLatin1String(row));
    refreshReads();
    // The reference stays tied to the stub's record of calls, so it grows with each opening and
    // can be read after both attempts.
    QList<QVariantList> &opened = stubRoutine(QStringLiteral("ShowJobOrders"));
    TfrmCustomerAssets *f = openPlanningOf("COPIER-HM1");
    ASSERT_NE(f, nullptr);
    QStringList jobs;
    const int column = columnOf(f->DBHistoryView, QStringLiteral("ORDERNUMBER"));
    for (int r = 0; r < f->DBHistoryView->dataModel()->rowCount(); ++r)
        jobs << f->DBHistoryView->dataModel()->text(r, column);
    // Newest first, the asset's own only.
    EXPECT_EQ(jobs, QStringList({"J1005", "J1004"}));
    // No row is picked first, so the order opened is the one focused when the page comes up, the
    // newest.
    f->GotoOrder();
    EXPECT_EQ(opened, QList<QVariantList>({{QStringLiteral("J1005")}}));

    ui::TAction *right = common::MainAction(QStringLiteral("acJobOrders"));
    ASSERT_NE(right, nullptr);
    right->setEnabled(false);
    f->GotoOrder();
    // The action belongs to the main window and not to this form, so it is enabled again at once,
    // before the check, and the next test finds it as it was.
    right->setEnabled(true);
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(AssetScreensTest, ACopyIsMadeByTheDatabaseAndTheListLandsOnIt)
{
    // The source gets one planned service and one equipment line. The two copies then show that
    // the schedule comes along only when asked for, 1 row against 0, while the equipment line
    // comes along in both.
    exec(QStringLiteral("insert into CUSTASSETSCHEDULE (CUSTASSETNAME, PLANNEDDATE, CONFIRMATIONSTATUS) values "
                        "('COPIER-HM1', dateadd(month, 1, current_date), 'Confirmed')"));
    exec(QStringLiteral("insert into EQUIPMENTMASTER (CUSTASSETNAME, EQUIPMENTSEQUENCE, EQUIPMENTNAME) values "
                        "('COPIER-HM1', 10, 'Toner unit')"));
    refreshReads();
    struct Case {
        const char *name;
        bool schedule;
        int planned;
    };
    for (const Case &c : {Case{"COPIER-HM3", true, 1}, Case{"COPIER-HM4", false, 0}}) {
        SCOPED_TRACE(c.name);
        answerCreation(QLatin1String(c.name), QStringLiteral("COPIER-HM1"), c.schedule);
        TfrmCustomerAssets *f = openFromMenu();
        ASSERT_NE(f, nullptr);
        f->acAdd->execute();
        settle();
        // Unlike an asset made from scratch, which waits in insert state for a save, a copy is
        // already stored when the dialog's answer has been handled, so there is nothing to edit.
        EXPECT_FALSE(f->qryMasterEntry_->isEditing());
        EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
        EXPECT_EQ(f->qryMasterEntry_->fieldByName("CUSTASSETNAME").asString(), c.name);
        EXPECT_EQ(f->qryMaster_->fieldByName("CUSTASSETNAME").asString(), c.name);
        EXPECT_EQ(assetColumn(c.name, "SOURCEREFERENCE"), "COPIER-HM1");
        EXPECT_EQ(count(QStringLiteral("select count(*) from CUSTASSETSCHEDULE where CUSTASSETNAME = :N"),
                        {{QStringLiteral("N"), QLatin1String(c.name)}}),
                  c.planned);
        EXPECT_EQ(count(QStringLiteral("select count(*) from EQUIPMENTMASTER where CUSTASSETNAME = :N"),
                        {{QStringLiteral("N"), QLatin1String(c.name)}}),
                  1);
        f->close();
        settle();
    }
}

TEST_F(AssetScreensTest, TheRelatedScreensOpenForTheListsAssetAndTheReadingsByItsRowId)
{
    // The id is read from the database because the readings routines take the row's id, while the
    // other routines take the asset's name.
    const QVariant id = committed(QStringLiteral("select SYSUNIQUEID from CUSTOMERASSETMASTER where "
                                                 "CUSTASSETNAME = 'LIFT-IF1'"));
    struct Case {
        const char *action;
        const char *routine;
        QVariantList arguments;
    };
    const QList<Case> cases = {
        {"acCustomerAssetTracking", "ShowCustomerAssetTracking", {QStringLiteral("LIFT-IF1")}},
        {"acCustAssetHierarchy", "ShowChildAssets", {QStringLiteral("LIFT-IF1")}},
        {"acCustAssetReadings", "ShowCustAssetReadings", {id}},
        {"acCustAssetReadingNames", "ShowCustAssetReadingNames", {id}},
        {"acCustomerAssetNotes", "ShowHistoryNotes", {QStringLiteral("Customer Asset"), QStringLiteral("LIFT-IF1")}},
        {"acCustomerAssetDocuments", "ViewDocuments", {QStringLiteral("Customer Asset"), QStringLiteral("LIFT-IF1")}},
    };
    for (const Case &c : cases)
        stubRoutine(QLatin1String(c.routine));
    TfrmCustomerAssets *f = openFromMenu();
    ASSERT_NE(f, nullptr);
    // LIFT-IF1 is not the first row, so a link that ignored the list's position would pass
    // COPIER-HM1 and fail.
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("CUSTASSETNAME"), QStringLiteral("LIFT-IF1")));
    settle();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.action);
        f->runLink(QLatin1String(c.action));
        settle();
        EXPECT_EQ(stubCalls[QLatin1String(c.routine)], QList<QVariantList>({c.arguments}));
    }
    // "Asset Tracking" on the Detail page: the entry's asset.
    QList<QVariantList> &tracking = stubCalls[QStringLiteral("ShowCustomerAssetTracking")];
    // The loop has already recorded one call of this routine; clearing it leaves just the button's
    // call to compare.
    tracking.clear();
    f->showEntryPage();
    settle();
    f->btnAssetTracking->click();
    settle();
    EXPECT_EQ(tracking, QList<QVariantList>({{QStringLiteral("LIFT-IF1")}}));
}

TEST_F(AssetScreensTest, ServicePlansAndRecurringRulesReadThePlannedServicingAgain)
{
    // The plan's dialog writes its services and says it did.
    QList<QVariantList> plans;
    // The routine captures a local list by reference, so it has to be unregistered within this
    // test; TearDown clears the creation routine only.
    core::RegisterOpenRoutine(QStringLiteral("ShowBatchServicePlans"), [this, &plans](const QVariantList &args) {
        plans << args;
        exec(QStringLiteral("insert into CUSTASSETSCHEDULE (CUSTASSETNAME, PLANNEDDATE, JOBTYPE) values "
                            "('COPIER-HM1', current_date + 90, 'SERVICE')"));
        return QVariant(true);
    });
    TfrmCustomerAssets *f = openPlanningOf("COPIER-HM1");
    ASSERT_NE(f, nullptr);
    db::SqlDataSet *planned = f->planningRows(TfrmCustomerAssets::Planned);
    EXPECT_TRUE(planned->isEmpty());
    EXPECT_FALSE(f->btnBatchEntry->isEnabled());
    f->btnServicePlans->click();
    settle();
    core::RegisterOpenRoutine(QStringLiteral("ShowBatchServicePlans"), {});
    EXPECT_EQ(plans, QList<QVariantList>({{QStringLiteral("COPIER-HM1"), QStringLiteral("Harbour Marine")}}));
    // The test does not refresh the reads after the routine's insert, so the row can only be here
    // because the form read its planned services again.
    EXPECT_EQ(planned->recordCount(), 1);

    // A rule posted: what the database may have planned from it shows.
    f->pcPlanning->setCurrentIndex(TfrmCustomerAssets::Recurring);
    settle();
    f->acAdd->execute();
    settle();
    db::SqlDataSet *rules = f->planningRows(TfrmCustomerAssets::Recurring);
    ASSERT_EQ(rules->state(), db::DataSetState::Insert);
    EXPECT_EQ(rules->fieldByName("LASTRECURRINGDATE").value().toDate(), QDate::currentDate());
    // The row goes in before the rule is saved and behind the form's back. It must show once the
    // rule is posted, taking the planned services from 1 to 2, although the Recurring tab is the
    // one in front.
    exec(QStringLiteral("insert into CUSTASSETSCHEDULE (CUSTASSETNAME, PLANNEDDATE, JOBTYPE) values "
                        "('COPIER-HM1', current_date + 180, 'SERVICE')"));
    typeIn(f->planningView(TfrmCustomerAssets::Recurring), rules->recNo(), "RECURRINGFEQUENCY", QStringLiteral("6"));
    EXPECT_EQ(saveShown(f), QString());
    EXPECT_EQ(count(QStringLiteral("select count(*) from CUSTASSETRECURRING where CUSTASSETNAME = 'COPIER-HM1' and "
                                   "RECURRINGFEQUENCY = 6")),
              1);
    EXPECT_EQ(planned->recordCount(), 2);
}

TEST_F(AssetScreensTest, TheTreeShowsTheAssetAloneOrItsChildrenAndEndsOnRowsThatReferBack)
{
    TfrmCustomerAssets *f = openFromMenu();
    ASSERT_NE(f, nullptr);
    f->pcMaster->setCurrentWidget(f->tsHierarchy);
    settle();
    ASSERT_EQ(f->tvHierarchy->topLevelItemCount(), 1);
    EXPECT_EQ(f->tvHierarchy->topLevelItem(0)->text(0), "COPIER-HM1");
    EXPECT_EQ(f->tvHierarchy->topLevelItem(0)->childCount(), 0);
    // Going back to the list first makes the next change to the hierarchy page a real one, so the
    // tree is built again with the rows added below.
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();

    exec(QStringLiteral("update CUSTOMERASSETMASTER set CUSTASSETDESCRIPTION = 'Lift' where CUSTASSETNAME = 'LIFT-IF1'"));
    // Each asset is made the child of the other, so following the rows without a stop would never
    // end. The tree expected is COPIER-HM1, under it LIFT-IF1, under that COPIER-HM1 once more
    // with no children.
    for (const char *row : {"('COPIER-HM1', 'LIFT-IF1')", "('LIFT-IF1', 'COPIER-HM1')"})
        exec(QStringLiteral("insert into CUSTASSETHIERARCHY (CUSTASSETNAME, CHILDASSETNAME) values ") + QLatin1String(row));
    refreshReads();
    f->pcMaster->setCurrentWidget(f->tsHierarchy);
    settle();
    // The root is fetched again and not kept from before, as the items of the first tree may be
    // gone once it is rebuilt.
    QTreeWidgetItem *root = f->tvHierarchy->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->childCount(), 1);
    // From here on this local hides the fixture's child<T>() helper, so finding a widget by name
    // needs another name for one of them.
    QTreeWidgetItem *child = root->child(0);
    EXPECT_EQ(child->text(0), "[1]  LIFT-IF1   ( Lift )   ");
    // The root again under its child, and no further.
    ASSERT_EQ(child->childCount(), 1);
    EXPECT_EQ(child->child(0)->childCount(), 0);
}

} // namespace

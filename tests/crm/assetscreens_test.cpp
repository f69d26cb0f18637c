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
#include "crm/assets/frmcustomerassets.h"
#include "platform/db/values.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

using crm::TfrmCustomerAssets;

class AssetScreensTest : public masterstest::MastersTest {
protected:
    void SetUp() override
    {
        MastersTest::SetUp();
        addCustomer(QStringLiteral("Harbour Marine"));
        addCustomer(QStringLiteral("Inland Freight"));
        exec(QStringLiteral("insert into CUSTOMERASSETMASTER (CUSTASSETNAME, CUSTOMER, CUSTASSETSTATUS, "
                            "CUSTASSETTYPE, CUSTASSETNUMBER, CUSTASSETDESCRIPTION, REMINDERCONTACTNAME) values "
                            "('COPIER-HM1', 'Harbour Marine', 'Active', 'COPIER', 'SN-4471', 'Office copier', "
                            "'Ann Ship')"));
        exec(QStringLiteral("insert into CUSTOMERASSETMASTER (CUSTASSETNAME, CUSTOMER, CUSTASSETSTATUS) values "
                            "('OLDPRESS', 'Harbour Marine', 'InActive')"));
        exec(QStringLiteral("insert into CUSTOMERASSETMASTER (CUSTASSETNAME, CUSTOMER, CUSTASSETSTATUS) values "
                            "('LIFT-IF1', 'Inland Freight', 'Active')"));
        refreshReads();
    }

    void TearDown() override
    {
        core::RegisterOpenRoutine(QStringLiteral("ShowNewCustomerAsset"), {});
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
        core::RegisterOpenRoutine(QStringLiteral("ShowNewCustomerAsset"), [=, this](const QVariantList &args) {
            creationCustomers << args.value(0).toString();
            return QVariant(QVariantList{true, Name, QString(), CopyFrom, Schedule});
        });
    }
    QStringList creationCustomers;

    TfrmCustomerAssets *openFromMenu() { return openFromAction<TfrmCustomerAssets>("acCustomerAssets"); }

    static QStringList listedNames(TfrmCustomerAssets *f)
    {
        QStringList names;
        const int column = columnOf(f->DBView, QStringLiteral("CUSTASSETNAME"));
        for (int r = 0; r < f->DBView->dataModel()->rowCount(); ++r)
            names << f->DBView->dataModel()->text(r, column);
        return names;
    }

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
        ASSERT_NE(e, nullptr);
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QCoreApplication::processEvents();
        QTest::keyClicks(e, text);
        QCoreApplication::processEvents();
    }

    QString saveShown(TfrmCustomerAssets *f)
    {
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
    EXPECT_EQ(captions,
              QStringList({"Asset Type", "Customer Asset", "Asset Number", "Status", "Description", "Customer"}));
    EXPECT_EQ(listedNames(f), QStringList({"COPIER-HM1", "LIFT-IF1"}));
    ASSERT_NE(f->chbxListStatus, nullptr);
    EXPECT_EQ(f->chbxListStatus->text(), "Include InActive Status");
    f->chbxListStatus->click();
    settle();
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
    for (const Case &c : {Case{"", "LIFT-IF1", true, "LIFT-IF1"},
                          Case{"Inland Freight", "LIFT-IF1", true, "LIFT-IF1"},
                          Case{"Harbour Marine", "LIFT-IF1", false, "COPIER-HM1"},
                          Case{"Inland Freight", "", false, "COPIER-HM1"}}) {
        SCOPED_TRACE(std::string(c.customer) + " / " + c.asset);
        crm::ShowCustomerAssets(QLatin1String(c.customer), QLatin1String(c.asset));
        settle();
        TfrmCustomerAssets *f = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *s = qobject_cast<TfrmCustomerAssets *>(w); s && s->isVisible())
                f = s;
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->pcMaster->currentWidget() == f->tsEntry, c.detail);
        EXPECT_EQ(f->qryMaster_->fieldByName("CUSTASSETNAME").asString(), c.shown);
        f->close();
        settle();
    }
}

TEST_F(AssetScreensTest, ANewAssetFromALookupTakesItsCustomerAndGoesBackToItOnClose)
{
    // A customer-asset lookup of a call for Harbour Marine asked for it.
    QWidget call;
    auto *lookup = new ui::TButtonEdit(&call);
    core::RunState &r = core::run();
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
    EXPECT_TRUE(child<QWidget>(f, "edtAssetName")->isEnabled());
    typeInto(f, "edtDescription", "Second copier");
    EXPECT_EQ(saveShown(f), QString());
    EXPECT_EQ(assetColumn("COPIER-HM2", "CUSTOMER"), "Harbour Marine");
    EXPECT_EQ(assetColumn("COPIER-HM2", "CUSTASSETDESCRIPTION"), "Second copier");
    EXPECT_EQ(assetColumn("COPIER-HM2", "REMINDERDAYS"), "30");
    EXPECT_FALSE(child<QWidget>(f, "edtAssetName")->isEnabled());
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
    for (const Case &c : {Case{"COPIER-HM2", "", "Please enter a Customer"},
                          Case{"", "Harbour Marine", "Please enter a Customer Asset Name"},
                          Case{"copier-hm1", "Harbour Marine", "Sorry - Duplicates are not allowed"},
                          Case{"COPIER-HM1", "Harbour Marine", "Sorry - Duplicates are not allowed"}}) {
        SCOPED_TRACE(c.message + std::string(" for ") + c.name);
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
        EXPECT_EQ(count(QStringLiteral("select count(*) from CUSTOMERASSETMASTER")), 3);
        answerQuestions(ui::mrNo);
        f->close();
        settle();
    }
}

TEST_F(AssetScreensTest, ReminderFieldsOpenWithConfirmationAndTheLocationComesFromTheCustomersWarehouses)
{
    exec(QStringLiteral("insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME, SITEOREXTERNAL) values "
                        "('HM-SITE', 'Harbour Marine', 'Customer')"));
    exec(QStringLiteral("insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME, SITEOREXTERNAL) values "
                        "('IF-SITE', 'Inland Freight', 'Customer')"));
    exec(QStringLiteral("insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME, SITEOREXTERNAL) values "
                        "('HM-OWN', 'Harbour Marine', 'Site')"));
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
    EXPECT_EQ(saveShown(f), QString());
    EXPECT_EQ(assetColumn("COPIER-HM1", "CONFIRMATIONREQUIRED"), "1");

    QString title;
    QStringList offered;
    whenModal([&](QWidget *modal) {
        auto *lookup = qobject_cast<common::TfrmqryLookup *>(modal);
        ASSERT_NE(lookup, nullptr) << "no pick list";
        title = lookup->windowTitle();
        const int warehouse = columnOf(lookup->DBView, QStringLiteral("WAREHOUSECODE"));
        const int location = columnOf(lookup->DBView, QStringLiteral("LOCATIONCODE"));
        for (int r = 0; r < lookup->DBView->dataModel()->rowCount(); ++r)
            offered << lookup->DBView->dataModel()->text(r, warehouse) + QLatin1Char('/')
                    + lookup->DBView->dataModel()->text(r, location);
        lookup->DBView->setFocusedRow(1);
        lookup->btnClose->click();
    });
    f->btnSelectLocation->click();
    settle();
    EXPECT_EQ(title, "Select a Location");
    // Only the customer's own site, by location.
    EXPECT_EQ(offered, QStringList({"HM-SITE/ADMIN", "HM-SITE/CONF-RM"}));
    EXPECT_TRUE(f->qryMasterEntry_->isEditing());
    EXPECT_EQ(f->qryMasterEntry_->fieldByName("CUSTASSETLOCATION").asString(), "CONF-RM");
    EXPECT_EQ(saveShown(f), QString());
    EXPECT_FALSE(f->qryMasterEntry_->isEditing());
    EXPECT_EQ(assetColumn("COPIER-HM1", "CUSTASSETLOCATION"), "CONF-RM");
}

} // namespace

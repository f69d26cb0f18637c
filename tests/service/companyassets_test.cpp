// "Company Assets" and "Company Asset Properties" used as an office keeps
// its vans: an asset booked in a busy activity stays active, a name held
// by any resource is refused with the message of its holder, the picture
// is stored 7 past its index, "Create Service Asset" makes the van a
// customer asset of its site with its plan's services, and a property's
// value is edited and checked as the property asks.
#include "../crm/masterstest.h"

#include "common/frmownerproperties.h"
#include "platform/db/values.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "service/frmassets.h"
#include "service/frmcompanyassetproperties.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

using service::TfrmAssets;

// Seeds the office's data once per test and gives the tests their common steps: open the assets
// screen on one asset, save and read the message, read a column back from the table. The property
// tests further down derive from this class, so a row added or renamed here also changes their
// counts and names.
class CompanyAssetsTest : public masterstest::MastersTest {
protected:
    // The base set-up runs first and refreshReads() last, after every insert. A test that inserts
    // rows of its own calls refreshReads() again before it opens a screen or calls the service.
    void SetUp() override
    {
        MastersTest::SetUp();
        // The site may already be there, so the row is matched on SITENAME instead of simply
        // inserted.
        exec(QStringLiteral("update or insert into COMPANYADDRESSES (SITENAME) values ('Head Office') "
                            "matching (SITENAME)"));
        // An employee in the same table as the assets, so that a new asset's name can clash with a
        // resource that is not an asset.
        exec(QStringLiteral("insert into RESOURCEMASTER (RESOURCENAME, RESOURCETYPE, RESOURCESTATUS) "
                            "values ('Sam Driver', 'Employee', 'Active')"));
        // The one seeded asset with a site, a description and a picture. Its stored picture 10
        // stands for index 3, as 10 - 7 = 3.
        exec(QStringLiteral("insert into RESOURCEMASTER (RESOURCENAME, RESOURCETYPE, RESOURCESTATUS, ASSETSITENAME, "
                            "ASSETDESCRIPTION, RESOURCEIMAGEID) values ('VAN1', 'Asset', 'Active', 'Head Office', "
                            "'Service van', 10)"));
        // Left without a site on purpose: this is the asset for which no service asset can be
        // made.
        exec(QStringLiteral("insert into RESOURCEMASTER (RESOURCENAME, RESOURCETYPE, RESOURCESTATUS) "
                            "values ('LIFT2', 'Asset', 'Active')"));
        exec(QStringLiteral("insert into SERVICEPLANS (SERVICEPLANCODE, PLANDESCRIPTION) values ('ANNUAL', 'Yearly')"));
        exec(QStringLiteral("insert into SERVICEPLANLINES (SERVICEPLANCODE, TIMEUNIT, AMOUNTOFTIME, JOBTYPE, "
                            "TEMPLATECODE) values ('ANNUAL', 'Months', 12, 'SERVICE', 'FULL')"));
        // One plan with a line counted in days and a line counted in months, so both units are
        // exercised by a single asset. Neither line has a template.
        exec(QStringLiteral("insert into SERVICEPLANS (SERVICEPLANCODE) values ('MONTHLY')"));
        exec(QStringLiteral("insert into SERVICEPLANLINES (SERVICEPLANCODE, TIMEUNIT, AMOUNTOFTIME, JOBTYPE) "
                            "values ('MONTHLY', 'Days', 30, 'CHECK')"));
        exec(QStringLiteral("insert into SERVICEPLANLINES (SERVICEPLANCODE, TIMEUNIT, AMOUNTOFTIME, JOBTYPE) "
                            "values ('MONTHLY', 'Months', 1, 'SERVICE')"));
        refreshReads();
    }

    qlonglong assetId(const char *name) const
    {
        return committed(QStringLiteral("select SYSUNIQUEID from RESOURCEMASTER where RESOURCENAME = :N"),
                         {{QStringLiteral("N"), QLatin1String(name)}})
            .toLongLong();
    }

    // The columns are pasted into the statement, so an expression such as "A || '/' || B" works
    // and comes back as one text, while the name is bound as a parameter. One null among joined
    // columns makes the whole result null, which reads here as an empty string; use coalesce where
    // that matters.
    QString assetRow(const char *name, const QString &columns) const
    {
        return committed(QStringLiteral("select %1 from RESOURCEMASTER where RESOURCENAME = :N").arg(columns),
                         {{QStringLiteral("N"), QLatin1String(name)}})
            .toString();
    }

    // Returns null when the screen does not open, so callers assert on the result before using it.
    // A name that is not found fails the test but still returns the screen, then standing on some
    // other row.
    TfrmAssets *openOnAsset(const char *name)
    {
        auto *f = openFromAction<TfrmAssets>("acAsset");
        if (!f)
            return nullptr;
        EXPECT_TRUE(f->qryMaster_->locate(QStringLiteral("RESOURCENAME"), QLatin1String(name)));
        f->showEntryPage();
        settle();
        return f;
    }

    // Earlier messages are cleared first, so the text returned belongs to this save alone. An
    // empty result means that the save raised no message.
    QString saveShown(TfrmAssets *f)
    {
        ui::clearShownMessages();
        f->acSave->execute();
        settle();
        return lastMessageText();
    }
};

// States 2 and 1 block the change of status and 0 lets it through. The two refused cases also
// cover both ways in which an activity can name its resource.
TEST_F(CompanyAssetsTest, AnAssetBookedInAnActivityThatIsNotFreeStaysActive)
{
    const QString id = QString::number(assetId("VAN1"));
    struct Case {
        const char *how;
        int state;
        bool byList; // the event books it in ACTIVITYRESOURCEIDS, else by ACTIVITYRESOURCEID
        bool refused;
    };
    for (const Case &c : {Case{"busy, in the event's resource list", 2, true, true},
                          Case{"tentative, as its single resource", 1, false, true},
                          Case{"free", 0, true, false}}) {
        SCOPED_TRACE(c.how);
        // The cases share one database. Without this delete the tentative activity of the second
        // case would still hold the van in the third, and the free case would be refused too.
        exec(QStringLiteral("delete from ACTIVITYMASTER"));
        exec(QStringLiteral("update RESOURCEMASTER set RESOURCESTATUS = 'Active' where RESOURCENAME = 'VAN1'"));
        // Just one of the two resource columns is filled and the other is null. In the list the
        // van's id comes second, as in "1,25" for an id of 25, so it has to be found inside the
        // text and not only as the whole of it.
        exec(QStringLiteral("insert into ACTIVITYMASTER (ACTIVITYCAPTION, ACTIVITYSTATE, ACTIVITYRESOURCEIDS, "
                            "ACTIVITYRESOURCEID) values ('Delivery run', :S, :L, :R)"),
             {{QStringLiteral("S"), c.state},
              {QStringLiteral("L"), c.byList ? QVariant(QStringLiteral("1,") + id) : QVariant()},
              {QStringLiteral("R"), c.byList ? QVariant() : QVariant(id.toLongLong())}});
        refreshReads();
        TfrmAssets *f = openOnAsset("VAN1");
        ASSERT_NE(f, nullptr);
        choose(f, "cbxStatus", "InActive");
        const QString message = saveShown(f);
        if (c.refused) {
            EXPECT_EQ(message, "Sorry - There are existing Activity records with this Asset, you may not change the "
                               "Status");
            // A refused save keeps the user's edit open: the record still holds "InActive" while
            // the table keeps "Active".
            EXPECT_TRUE(f->qryMasterEntry_->isEditing());
            EXPECT_EQ(f->qryMasterEntry_->fieldByName("RESOURCESTATUS").asString(), "InActive");
            EXPECT_EQ(assetRow("VAN1", "RESOURCESTATUS"), "Active");
        } else {
            EXPECT_EQ(message, QString());
            EXPECT_EQ(assetRow("VAN1", "RESOURCESTATUS"), "InActive");
        }
        // After a refusal the edit is still pending when the screen closes. The answer No is set
        // up beforehand, so the change is dropped and the next case starts on a newly opened
        // screen.
        answerQuestions(ui::mrNo);
        f->close();
        settle();
    }
}

TEST_F(CompanyAssetsTest, ANewAssetNeedsANameNoResourceHoldsAndStoresItsPictureSevenOn)
{
    auto *f = openFromAction<TfrmAssets>("acAsset");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Company Assets");
    QStringList pages;
    // Both the pages and the grid's captions are compared as whole lists, so a changed order fails
    // as well as a missing entry.
    for (int i = 0; i < f->pcMaster->count(); ++i)
        pages << f->pcMaster->tabText(i);
    EXPECT_EQ(pages, QStringList({"List", "Detail", "History"}));
    QStringList captions;
    for (ui::TGridColumn *c : f->DBView->visibleColumns())
        captions << c->caption();
    EXPECT_EQ(captions, QStringList({"Asset Name", "Asset Number", "Asset Type", "Status", "Description"}));

    struct Case {
        const char *name;
        const char *message;
    };
    // Three spaces count as no name, and a difference in case does not make a name new. The
    // message depends on who holds the name: an employee for "SAM DRIVER", another asset for
    // "van1".
    for (const Case &c : {Case{"   ", "Please enter an Asset Name"},
                          Case{"Sam Driver", "Sorry - An Exisiting Employee is using this name"},
                          Case{"SAM DRIVER", "Sorry - An Exisiting Employee is using this name"},
                          Case{"van1", "Sorry - Duplicate Asset Names are not allowed"}}) {
        SCOPED_TRACE(c.name);
        // Only the first pass adds a record. A refused save leaves the dataset in Insert, so the
        // later passes type their name over the one just refused.
        if (!f->qryMasterEntry_->isEditing()) {
            f->acAdd->execute();
            settle();
        }
        EXPECT_EQ(QApplication::focusWidget(), child(f, "edtAssetName"));
        typeInto(f, "edtAssetName", QLatin1String(c.name));
        EXPECT_EQ(saveShown(f), QLatin1String(c.message));
        EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
        // The name stays as it was typed, spaces included, for the user to correct.
        EXPECT_EQ(f->qryMasterEntry_->fieldByName("RESOURCENAME").asString(), QLatin1String(c.name));
    }
    // Still the three seeded resources, the employee and two assets: none of the refused names was
    // written.
    EXPECT_EQ(count(QStringLiteral("select count(*) from RESOURCEMASTER")), 3);

    // The first picture, untouched, is stored as 7.
    typeInto(f, "edtAssetName", "VAN2");
    EXPECT_EQ(f->cbxAssignmentImage->currentIndex(), 0);
    EXPECT_EQ(saveShown(f), QString());
    // Only the name was typed, so the other values are those a new asset starts with: type,
    // status, picture 0 + 7 = 7 and no warranty.
    EXPECT_EQ(assetRow("VAN2", "RESOURCETYPE || '/' || RESOURCESTATUS || '/' || RESOURCEIMAGEID || '/' || "
                               "ASSETWARRANTYAPPLIES"),
              "Asset/Active/7/0");
    EXPECT_FALSE(child(f, "edtAssetName")->isEnabled());

    // A stored 10 shows the fourth picture; choosing the second stores 8.
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("RESOURCENAME"), QStringLiteral("VAN1")));
    f->showEntryPage();
    settle();
    // Index 3 from the stored 10; the choice of index 1 below is then written as 1 + 7 = 8.
    EXPECT_EQ(f->cbxAssignmentImage->currentIndex(), 3);
    choose(f, "cbxAssignmentImage", f->cbxAssignmentImage->itemText(1));
    // Choosing a picture is enough to put the record into edit. If it were not, the save that
    // follows would have nothing to write.
    EXPECT_TRUE(f->qryMasterEntry_->isEditing());
    EXPECT_EQ(saveShown(f), QString());
    EXPECT_EQ(assetRow("VAN1", "RESOURCEIMAGEID"), "8");
    f->close();
}

// Covers both sides of the limit: -5 is refused on leaving the field, without a save, and 0 is
// accepted and stored.
TEST_F(CompanyAssetsTest, TheOriginalValueTakesNothingBelowZero)
{
    TfrmAssets *f = openOnAsset("VAN1");
    ASSERT_NE(f, nullptr);
    ui::clearShownMessages();
    typeInto(f, "edtOriginalValue", "-5");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    settle();
    EXPECT_EQ(lastMessageText(), "Please enter a positive value");
    EXPECT_EQ(QApplication::focusWidget(), child(f, "edtOriginalValue"));
    // The seeded van has no purchase value, so null here shows that the refused -5 never reached
    // the record.
    EXPECT_TRUE(db::isNullValue(f->qryMasterEntry_->fieldByName("ASSETPURCHASEVALUE").value()));
    typeInto(f, "edtOriginalValue", "0");
    EXPECT_EQ(saveShown(f), QString());
    EXPECT_EQ(assetRow("VAN1", "ASSETPURCHASEVALUE"), "0.00");
    f->close();
}

TEST_F(CompanyAssetsTest, CreateServiceAssetMakesTheVanACustomerAssetOfItsSiteWithThePlansServices)
{
    TfrmAssets *f = openOnAsset("VAN1");
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->btnCreateServiceAsset->isEnabled());
    // The pick is arranged before the click, because the plan is asked for while the click is
    // still being handled.
    pickRowHolding(QStringLiteral("ANNUAL"));
    QTest::mouseClick(f->btnCreateServiceAsset, Qt::LeftButton);
    settle();
    EXPECT_EQ(committed(QStringLiteral("select CUSTOMER || '/' || CUSTASSETSTATUS || '/' || CUSTASSETDESCRIPTION from "
                                       "CUSTOMERASSETMASTER where CUSTASSETNAME = 'VAN1'"))
                  .toString(),
              "Head Office/Active/Service van");
    // The plan has one line of 12 months, so a single service is expected a year from today, with
    // the line's job type and template.
    EXPECT_EQ(committed(QStringLiteral("select list(PLANNEDDATE || ' ' || JOBTYPE || ' ' || TEMPLATECODE) from "
                                       "CUSTASSETSCHEDULE where CUSTASSETNAME = 'VAN1'"))
                  .toString(),
              QDate::currentDate().addYears(1).toString(Qt::ISODate) + " SERVICE FULL");
    // The asset keeps the name of the customer asset made from it. The edit box shows that link at
    // once, and the button that was enabled before is now disabled, so the step is not offered
    // twice.
    EXPECT_EQ(assetRow("VAN1", "LINKEDCUSTASSETNAME"), "VAN1");
    EXPECT_EQ(child<QLineEdit>(f, "edtServiceAsset")->text(), "VAN1");
    EXPECT_FALSE(f->btnCreateServiceAsset->isEnabled());
    // The customer asset it is serviced as opens by its name alone.
    QList<QVariantList> &opened = stubRoutine(QStringLiteral("ShowCustomerAssets"));
    // The stub stands in for the routine and collects the arguments of its calls in the list held
    // by reference, which is why the list is compared only after the link has run.
    f->runLink(QStringLiteral("acCustomerAssets"));
    EXPECT_EQ(opened, QList<QVariantList>({{QString(), QStringLiteral("VAN1")}}));
    f->close();
}

// The history holds the asset's own job orders: a customer's job naming a
// customer asset of the same name is not one of them.
TEST_F(CompanyAssetsTest, TheHistoryListsTheJobOrdersRaisedForTheAsset)
{
    // Three orders, one of which qualifies: J502 has the right name but the wrong job style, J503
    // the right style but another asset. A filter on just one of the two columns would let a
    // second row in.
    exec(QStringLiteral("insert into JOBHEADER (ORDERNUMBER, JOBSTYLE, PROJECTORASSET, JOBTYPE, ORDERDATE, "
                        "ORDERDESCRIPTION, ACTUALORDERCOST) values ('J501', 'Company Asset', 'VAN1', 'SERVICE', "
                        "date '2026-02-01', 'Brakes', 120)"));
    exec(QStringLiteral("insert into JOBHEADER (ORDERNUMBER, JOBSTYLE, PROJECTORASSET, ORDERDATE) values "
                        "('J502', 'Customer Asset', 'VAN1', date '2026-02-02')"));
    exec(QStringLiteral("insert into JOBHEADER (ORDERNUMBER, JOBSTYLE, PROJECTORASSET, ORDERDATE) values "
                        "('J503', 'Company Asset', 'LIFT2', date '2026-02-03')"));
    refreshReads();
    TfrmAssets *f = openOnAsset("VAN1");
    ASSERT_NE(f, nullptr);
    // Moves the details off the notes first; otherwise the last check of this test would pass even
    // if nothing switched them back.
    f->pcAssetDetails->setCurrentWidget(f->tsCapabilities);
    f->pcMaster->setCurrentWidget(f->tsHistory);
    settle();
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsHistory);
    QStringList captions;
    for (ui::TGridColumn *c : f->DBHistoryView->visibleColumns())
        captions << c->caption();
    EXPECT_EQ(captions, QStringList({"Job Type", "Order No", "Order Date", "Status", "Order Description", "Actual Cost"}));
    ASSERT_EQ(f->qryHistory_->recordCount(), 1);
    EXPECT_EQ(f->qryHistory_->fieldByName("ORDERNUMBER").asString(), "J501");
    // Every page opens on the notes.
    f->pcMaster->setCurrentWidget(f->tsEntry);
    settle();
    EXPECT_EQ(f->pcAssetDetails->currentWidget(), f->tsNotes);
    f->close();
}

// What the database answers, and writes, for each asset and plan.
TEST_F(CompanyAssetsTest, AServiceAssetIsMadeOnlyForAnAssetWithASiteANewNameAndAKnownPlan)
{
    exec(QStringLiteral("insert into RESOURCEMASTER (RESOURCENAME, RESOURCETYPE, ASSETSITENAME) values "
                        "('CRANE3', 'Asset', 'Head Office')"));
    exec(QStringLiteral("insert into RESOURCEMASTER (RESOURCENAME, RESOURCETYPE, ASSETSITENAME) values "
                        "('DRILL4', 'Asset', 'Head Office')"));
    // Differs from CRANE3 in case and belongs to another customer, and the name still counts as
    // taken.
    exec(QStringLiteral("insert into CUSTOMERASSETMASTER (CUSTASSETNAME, CUSTOMER) values ('crane3', 'Harbour')"));
    refreshReads();
    // Expected dates are worked out with QDate, whose addMonths() also falls back to the last day
    // of a shorter month. The check at the end of this test shows that the database does the same,
    // so both sides agree when run on a 31st.
    const QDate today = QDate::currentDate();
    struct Case {
        const char *asset, *plan, *message;
        QString services; // planned dates and job types, when made
    };
    // VAN1 is refused with an unknown plan and then accepted, so a refusal must leave nothing
    // behind that blocks a later attempt. The plan " monthly " is found as MONTHLY, in spite of
    // its case and the spaces around it.
    const Case cases[] = {
        {"LIFT2", "ANNUAL", "Please set the Site Name of this Asset first", {}},
        {"CRANE3", "ANNUAL", "A Service Asset with this name already exists", {}},
        {"VAN1", "WEEKLY", "Service Plan not found", {}},
        {"VAN1", " monthly ", "",
         today.addDays(30).toString(Qt::ISODate) + " CHECK," + today.addMonths(1).toString(Qt::ISODate) + " SERVICE"},
        {"DRILL4", "", "", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.asset) + " " + c.plan);
        EXPECT_EQ(service::CreateServiceAsset(QLatin1String(c.asset), QLatin1String(c.plan)), QLatin1String(c.message));
        const QVariant made = committed(
            QStringLiteral("select count(*) from CUSTOMERASSETMASTER where CUSTASSETNAME = :N"),
            {{QStringLiteral("N"), QLatin1String(c.asset)}});
        // A case with a message expects no customer asset and one without expects exactly one. For
        // CRANE3 the count is 0 although 'crane3' exists, as this comparison minds the case.
        EXPECT_EQ(made.toInt(), *c.message ? 0 : 1);
        EXPECT_EQ(assetRow(c.asset, "coalesce(LINKEDCUSTASSETNAME, '')"), *c.message ? "" : c.asset);
        EXPECT_EQ(committed(QStringLiteral("select coalesce(list(PLANNEDDATE || ' ' || JOBTYPE), '') from (select "
                                           "PLANNEDDATE, JOBTYPE from CUSTASSETSCHEDULE where CUSTASSETNAME = :N "
                                           "order by PLANNEDDATE)"),
                            {{QStringLiteral("N"), QLatin1String(c.asset)}})
                      .toString(),
                  c.services);
    }
    // Day 31 plus a month is the month's last day.
    EXPECT_EQ(committed(QStringLiteral("select dateadd(1 month to date '2024-01-31') from RDB$DATABASE")).toDate(),
              QDate(2024, 2, 29));
}

// Adds three standard properties to the seeded assets: one without set values, one with two and
// one with a single value.
class CompanyAssetPropertiesTest : public CompanyAssetsTest {
protected:
    void SetUp() override
    {
        CompanyAssetsTest::SetUp();
        exec(QStringLiteral("insert into STANDARDPROPERTIES (PROPERTYNAME, PROPERTYTYPE) values ('Book Value', "
                            "'currency')"));
        // The permitted values sit in one column, one to a line, parted here by a carriage return
        // and a line feed.
        exec(QStringLiteral("insert into STANDARDPROPERTIES (PROPERTYNAME, PROPERTYTYPE, PROPERTYVALUES) values "
                            "('Inspection', 'DATE', '2025-01-01' || ascii_char(13) || ascii_char(10) || "
                            "'2025-07-01')"));
        exec(QStringLiteral("insert into STANDARDPROPERTIES (PROPERTYNAME, PROPERTYTYPE, PROPERTYVALUES) values "
                            "('Paint', 'TEXT', 'Red')"));
        refreshReads();
    }

    // Makes the dialog directly, not through a menu action. The asset is set before
    // PrepareScreen(), because it decides the page the dialog starts on: the detail page for an
    // asset, the list for none.
    static common::TOwnerPropertiesScreen *openMade(const QString &asset)
    {
        auto *f = new service::TfrmCompanyAssetProperties;
        f->setCode(asset);
        common::PrepareScreen(f);
        EXPECT_TRUE(activate(f));
        return f;
    }

    // Writes through the grid's model without opening a cell editor, and returns whether the model
    // took the value. Events are processed afterwards so that whatever the change sets off is done
    // before the caller looks. Typing with a real editor goes through typeIntoCell() instead.
    static bool setCell(common::TOwnerPropertiesScreen *f, const char *field, const QVariant &value)
    {
        QAbstractItemModel *m = f->DBEntryView->model();
        const bool written = m->setData(
            m->index(f->qryMasterEntry_->recNo(), columnOf(f->DBEntryView, QLatin1String(field))), value, Qt::EditRole);
        QCoreApplication::processEvents();
        return written;
    }
};

TEST_F(CompanyAssetPropertiesTest, AValueIsEditedAndCheckedAsItsPropertyAsks)
{
    common::TOwnerPropertiesScreen *f = openMade(QStringLiteral("VAN1"));
    EXPECT_EQ(f->windowTitle(), "Company Asset Properties");
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsDetail);
    EXPECT_EQ(child<QLineEdit>(f, "edtSite")->text(), "Head Office");
    const int value = columnOf(f->DBEntryView, QStringLiteral("PROPERTYVALUE"));
    struct Case {
        const char *property;
        ui::EditorKind editor;
    };
    // Set values outweigh the property's type: "Inspection" is a date but has a list, so it gets
    // the lookup button. "Book Value" has no list and gets the editor of its type.
    for (const Case &c : {Case{"Book Value", ui::EditorKind::Currency}, Case{"Inspection", ui::EditorKind::ButtonLookup},
                          Case{"Paint", ui::EditorKind::ButtonLookup}}) {
        SCOPED_TRACE(c.property);
        QTest::mouseClick(f->btnAdd, Qt::LeftButton);
        ASSERT_TRUE(setCell(f, "PROPERTYNAME", QLatin1String(c.property)));
        // The editor belongs to the cell and not to the column, so it is asked for on the current
        // row, after the property name has been set there.
        const QModelIndex cell = f->DBEntryView->model()->index(f->qryMasterEntry_->recNo(), value);
        EXPECT_EQ(cell.data(ui::EditorPropertiesRole).value<ui::EditorProperties>().kind, c.editor);
        // The first two rows are cancelled, with Yes to the question, so that each property starts
        // on a fresh row. The "Paint" row is kept in edit for the checks below.
        if (QLatin1String(c.property) != QLatin1String("Paint")) {
            answerQuestions(ui::mrYes);
            QTest::mouseClick(f->btnCancel, Qt::LeftButton);
            QCoreApplication::processEvents();
        }
    }
    ui::clearShownMessages();
    const int row = f->qryMasterEntry_->recNo();
    // "Red" is the only value set for Paint, so "Blue" is refused.
    typeIntoCell(f->DBEntryView, row, value, QStringLiteral("Blue"));
    QTest::qWait(20);
    EXPECT_EQ(lastMessageText(), "The property value you have entered is not one you have set");
    // The cell may have an editor open again after the refusal. Escape gives up the typed text;
    // with no editor there is nothing to close.
    if (QWidget *again = f->DBEntryView->indexWidget(f->DBEntryView->model()->index(row, value)))
        QTest::keyClick(again, Qt::Key_Escape);
    QCoreApplication::processEvents();
    ui::clearShownMessages();
    QTest::mouseClick(f->btnSave, Qt::LeftButton);
    QCoreApplication::processEvents();
    // The save finds no value, so the refused "Blue" did not stay in the record.
    EXPECT_EQ(lastMessageText(), "Please enter a Value");
    // Accepted as the set value "Red": case and surrounding spaces are ignored in the comparison.
    ASSERT_TRUE(setCell(f, "PROPERTYVALUE", QStringLiteral(" red ")));
    ui::clearShownMessages();
    QTest::mouseClick(f->btnSave, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(lastMessageText(), QString());
    // The list spans the whole table, so a cancelled row that had been saved would show up here.
    // The three zeros are the copy settings, none of them switched on for a new property.
    EXPECT_EQ(committed(QStringLiteral("select list(ASSETNAME || '/' || PROPERTYNAME || '/' || COPYPROPERTYTOSALES || "
                                       "COPYPROPERTYTOJOBS || COPYPROPERTYTOCONTRACTS) from ASSETPROPERTIES"))
                  .toString(),
              "VAN1/Paint/000");
    f->close();

    // Without an asset the dialog starts on its list of assets only.
    f = openMade(QString());
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);
    // The two seeded assets; the employee from the same table is not offered.
    EXPECT_EQ(f->qryParent_->recordCount(), 2);
    f->close();
}

} // namespace

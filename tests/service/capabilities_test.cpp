// "Capabilities" and "Shipping Methods" driven as a planner sets them up:
// a capability's dependant rows start as one of the capability and are
// stored when the page turns; a method's tax code follows "Freight is
// Taxed" without losing its value; and with "Capabilities Required" shown,
// Delete removes the capability row, not the method.
#include "../crm/masterstest.h"

#include "platform/ui/dbgrid.h"
#include "service/frmcapabilities.h"
#include "service/frmshippingmethods.h"

#include <QTabWidget>

namespace {

using service::TfrmCapabilities;
using service::TfrmShippingMethods;

class CapabilitiesTest : public masterstest::MastersTest {
protected:
    // Reads through committed() instead of a form's data set, so a comparison shows what was
    // stored and not what a form still holds.
    QString committedText(const QString &sql) const { return committed(sql).toString(); }
};

TEST_F(CapabilitiesTest, ADependantStartsAsOneOfTheCapabilityAndTurningThePageStoresIt)
{
    // Stored beforehand, so that the new capability has another one to name as its dependant.
    exec("insert into CAPABILITYMASTER (CAPABILITYNAME, SYSUNIQUEID) values ('FORKLIFT', gen_id(SYSUNIQUEID, 1))");
    refreshReads();
    auto *f = openFromAction<TfrmCapabilities>("acCapabilities");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Capabilities");
    QStringList pages;
    for (int i = 0; i < f->pcMaster->count(); ++i)
        pages << f->pcMaster->tabText(i);
    EXPECT_EQ(pages, QStringList({"List", "Detail", "Dependants", "Equivalents"}));

    // A new capability: its name is open while it is new only.
    f->acAdd->execute();
    settle();
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_TRUE(child(f, "edtCapabilityName")->isEnabled());
    typeInto(f, "edtCapabilityName", "TRUCKLICENCE");
    typeInto(f, "edtCapabilityDescription", "Heavy vehicle licence");
    f->acSave->execute();
    settle();
    EXPECT_FALSE(child(f, "edtCapabilityName")->isEnabled());
    EXPECT_FALSE(f->acDelete->isEnabled()); // not on "Detail"

    // Page and view 0 are "Dependants", 1 are "Equivalents".
    f->pcMaster->setCurrentWidget(f->linesPage(0));
    settle();
    ui::TGridDBTableView *view = f->linesView(0);
    // The grid is entered before acAdd runs, because the form's commands act on the part being
    // worked in. Here that adds a dependant, not another capability.
    enter(view);
    f->acAdd->execute();
    settle();
    db::SqlDataSet *rows = f->dependants();
    ASSERT_TRUE(rows->isEditing());
    EXPECT_EQ(rows->fieldByName("DEPENDANTQTY").asString().toDouble(), 1.0);
    // Filled in by the form from the capability on "Detail"; the test types only the name and the
    // type.
    EXPECT_EQ(rows->fieldByName("CAPABILITYNAME").asString(), "TRUCKLICENCE");
    const int row = view->currentIndex().row();
    typeIntoCell(view, row, columnOf(view, "DEPENDANTNAME"), "FORKLIFT");
    chooseInCell(view, row, "DEPENDANTTYPE", "Required");
    // Nothing is stored while the row is being edited, so the row found below can only have come
    // from turning the page.
    EXPECT_EQ(count("select count(*) from CAPABILITYDEPENDANTS"), 0);

    // Turning to "Equivalents" stores the dependant; the commands follow that page.
    f->pcMaster->setCurrentWidget(f->linesPage(1));
    settle();
    EXPECT_EQ(f->pcMaster->currentWidget(), f->linesPage(1));
    // The cast drops the decimals of the quantity, so that it reads 1. One joined text checks all
    // four columns at once.
    EXPECT_EQ(committedText("select CAPABILITYNAME || '/' || DEPENDANTNAME || '/' || cast(DEPENDANTQTY as integer) "
                            "|| '/' || DEPENDANTTYPE from CAPABILITYDEPENDANTS"),
              "TRUCKLICENCE/FORKLIFT/1/Required");
    enter(f->linesView(1));
    f->acAdd->execute();
    settle();
    EXPECT_TRUE(f->equivalents()->isEditing());
    EXPECT_EQ(f->equivalents()->fieldByName("CAPABILITYNAME").asString(), "TRUCKLICENCE");
}

TEST_F(CapabilitiesTest, UntickingFreightIsTaxedDisablesTheTaxCodeAndKeepsIt)
{
    exec("insert into CUSTOMERSHIPPINGMETHODS (SHIPPINGMETHOD, FREIGHTTAXABLE, FREIGHTTAXCODE, SYSUNIQUEID) "
         "values ('COURIER', 1, 'GST', gen_id(SYSUNIQUEID, 1))");
    refreshReads();
    auto *f = openFromAction<TfrmShippingMethods>("acSalesShippingMethods");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Shipping Methods");
    f->showEntryPage();
    settle();
    QWidget *taxCode = child(f, "edtFreightTaxCode");
    auto *taxed = child<QCheckBox>(f, "chbxFreightTaxable");
    ASSERT_TRUE(taxCode && taxed);
    EXPECT_TRUE(taxCode->isEnabled());
    // The method is already stored, so its name is closed, like the name of a saved capability.
    EXPECT_FALSE(child(f, "edtShippingMethod")->isEnabled());
    taxed->click();
    settle();
    EXPECT_FALSE(taxCode->isEnabled());
    // Disabled but not cleared: the code is still in the field, and the save below has to store
    // it.
    EXPECT_EQ(qobject_cast<QLineEdit *>(taxCode)->text(), "GST");
    child<QCheckBox>(f, "chbxDeliveryManaged")->click();
    f->acSave->execute();
    settle();
    // In SQL a null in any part makes the whole joined text null. The match therefore proves that
    // all three columns hold a value, the tax code included although its field was disabled.
    EXPECT_EQ(committedText("select FREIGHTTAXABLE || '|' || FREIGHTTAXCODE || '|' || DELIVERYMANAGED "
                            "from CUSTOMERSHIPPINGMETHODS"),
              "0|GST|1");
}

TEST_F(CapabilitiesTest, DeleteOnCapabilitiesRequiredRemovesThatRowNotTheMethod)
{
    // One method with two capabilities, so that after a delete the counts show which table lost a
    // row.
    exec("insert into CUSTOMERSHIPPINGMETHODS (SHIPPINGMETHOD, SYSUNIQUEID) values ('TRUCK', gen_id(SYSUNIQUEID, 1))");
    for (const char *name : {"FORKLIFT", "ELECTRICAL"})
        exec(QStringLiteral("insert into SHIPMETHODCAPABILITIES (SHIPPINGMETHOD, CAPABILITYNAME, CAPBILITYQUANTITY, "
                            "SYSUNIQUEID) values ('TRUCK', '%1', 1, gen_id(SYSUNIQUEID, 1))")
                 .arg(QLatin1String(name)));
    refreshReads();
    auto *f = openFromAction<TfrmShippingMethods>("acSalesShippingMethods");
    ASSERT_NE(f, nullptr);
    f->showEntryPage();
    settle();
    EXPECT_EQ(f->pcNotes->tabText(f->pcNotes->indexOf(f->tsCapabilities)), "Capabilities Required");
    f->pcNotes->setCurrentWidget(f->tsCapabilities);
    settle();
    ui::TGridDBTableView *view = f->capabilitiesView();
    ASSERT_EQ(view->dataModel()->rowCount(), 2);
    EXPECT_TRUE(f->acDelete->isEnabled());
    // Row 0 is FORKLIFT, as the check below shows by finding ELECTRICAL left. The row is made
    // current before Delete, which acts on it.
    view->setCurrentIndex(view->model()->index(0, 0));
    settle();
    f->acDelete->execute();
    settle();
    EXPECT_EQ(count("select count(*) from CUSTOMERSHIPPINGMETHODS"), 1);
    // list() joins the names of all rows with commas, so a single name also means a single row.
    EXPECT_EQ(committedText("select list(CAPABILITYNAME) from SHIPMETHODCAPABILITIES"), "ELECTRICAL");

    // A new row is wanted once; leaving "Detail" keeps the tab for the next visit.
    enter(view);
    f->acAdd->execute();
    settle();
    EXPECT_EQ(f->capabilities()->fieldByName("CAPBILITYQUANTITY").asString().toDouble(), 1.0);
    EXPECT_EQ(f->capabilities()->fieldByName("SHIPPINGMETHOD").asString(), "TRUCK");
    // The name deleted above is free to be used again for this method.
    typeIntoCell(view, view->currentIndex().row(), columnOf(view, "CAPABILITYNAME"), "FORKLIFT");
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    // ELECTRICAL and the new FORKLIFT. acSave was not run, so leaving the page is what stored the
    // new row.
    EXPECT_EQ(count("select count(*) from SHIPMETHODCAPABILITIES"), 2);
    EXPECT_EQ(f->pcNotes->currentWidget(), f->tsCapabilities);
}

} // namespace

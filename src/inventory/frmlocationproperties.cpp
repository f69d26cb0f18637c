/*
 * Edits the properties of a location as rows under a list of locations, using the shared subform
 * for the pages, the datasets and saving. The declaration gives the base its queries and columns,
 * and the constructor then attaches a value editor to the PROPERTYVALUE column. Because a location
 * is identified by warehouse and code together, the warehouse is handled separately here, in new
 * rows and in the lookup of the location to open on.
 */
#include "inventory/frmlocationproperties.h"

#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "items/subforms/propertyvalueeditor.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"

#include <QPointer>

namespace inventory {

namespace {

QPointer<TfrmLocationProperties> frmLocationProperties;

common::SubformDeclaration locationPropertiesSubform()
{
    common::SubformDeclaration d;
    d.parent.table = QStringLiteral("LOCATIONMASTER");
    d.parent.codeField = QStringLiteral("LOCATIONCODE");
    d.parent.listName = QStringLiteral("qryLocationMaster_");
    d.parent.header = {{QStringLiteral("LOCATIONCODE"), QStringLiteral("Location Code"), QStringLiteral("edtLocationCode"), 120},
                       {QStringLiteral("LOCATIONDESCRIPTION"), QStringLiteral("Description"),
                        QStringLiteral("edtLocationDescription"), 220},
                       {QStringLiteral("WAREHOUSECODE"), QStringLiteral("Warehouse"), QStringLiteral("edtWarehouse"), 100}};
    d.listFields = {QStringLiteral("LOCATIONGROUP"), QStringLiteral("LOCATIONSEQUENCE")};
    d.listColumns = {{QStringLiteral("LOCATIONCODE"), QStringLiteral("Location Code"), 120},
                     {QStringLiteral("LOCATIONDESCRIPTION"), QStringLiteral("Description"), 220},
                     {QStringLiteral("LOCATIONGROUP"), QStringLiteral("Group"), 90},
                     {QStringLiteral("LOCATIONSEQUENCE"), QStringLiteral("Sequence"), 80},
                     {QStringLiteral("WAREHOUSECODE"), QStringLiteral("Warehouse"), 100}};
    d.formName = QStringLiteral("frmLocationProperties");
    d.caption = QStringLiteral("Location Properties");
    d.storeName = QStringLiteral("LocationProperties");
    d.table = QStringLiteral("LOCATIONPROPERTIES");
    // A location is its warehouse and its code: the rows of the list row.
    d.entrySelect = QStringLiteral("select * from LOCATIONPROPERTIES where WAREHOUSECODE=:WAREHOUSECODE and "
                                   "LOCATIONCODE=:LOCATIONCODE order by SYSUNIQUEID");
    d.columns = {common::SubformLookupColumn(QStringLiteral("PROPERTYNAME"), QStringLiteral("Property"), 1087, 180),
                 common::SubformColumn(QStringLiteral("PROPERTYVALUE"), QStringLiteral("Value"), 220)};
    // Each pair is a field that must be filled and the message for when it is not.
    d.requiredFields = {{QStringLiteral("PROPERTYNAME"), QStringLiteral("Please enter a Property")},
                        {QStringLiteral("PROPERTYVALUE"), QStringLiteral("Please enter a Value")}};
    return d;
}

} // namespace

TfrmLocationProperties::TfrmLocationProperties() : TfrmSubform(locationPropertiesSubform())
{
    // Needs the base constructor to have run, as it takes the column and the entry dataset from
    // it; PROPERTYVALUE must therefore stay among the declared columns.
    m_valueEditor = new items::PropertyValueEditor(entryColumn(QStringLiteral("PROPERTYVALUE")), qryMasterEntry_,
                                                   QStringLiteral("LocationPropertyValue"), true, this);
}

void TfrmLocationProperties::newRowDefaults(db::DataSet &entry)
{
    // The declaration's codeField names just LOCATIONCODE, so the other half of the key is copied
    // from the current list row. Without it a stored row would not match entrySelect and would be
    // missing at the next read.
    entry.fieldByName(QStringLiteral("WAREHOUSECODE")).setValue(qryParent_->fieldByName(QStringLiteral("WAREHOUSECODE")).value());
}

QVariant LocationKey(const QString &Warehouse, const QString &Location)
{
    // Both parts are needed, since one code can occur in two warehouses: A1 in MAIN and A1 in EAST
    // are different rows.
    return db::selectValue(
        core::companyDatabase(),
        QStringLiteral("select SYSUNIQUEID from LOCATIONMASTER where WAREHOUSECODE = :W and LOCATIONCODE = :L"),
        {{QStringLiteral("W"), Warehouse}, {QStringLiteral("L"), Location}}, core::companyReadTransaction());
}

void ShowLocationProperties(const QString &Warehouse, const QString &Location)
{
    // An open form keeps the location it is on; the arguments are not applied to it.
    if (common::BringFormToFront(frmLocationProperties.data()))
        return;
    auto *form = new TfrmLocationProperties();
    // Stored before the modal run, so that a call made while the form is open finds it above.
    frmLocationProperties = form;
    if (!Warehouse.trimmed().isEmpty()) {
        const QVariant key = LocationKey(Warehouse, Location);
        // No match leaves the start key unset, and the form is still opened. The key has to be set
        // before the screen is prepared and run.
        if (key.isValid() && !key.isNull())
            form->setStartKey(key);
    }
    common::PrepareScreen(form);
    common::RunScreenModally(form);
}

} // namespace inventory

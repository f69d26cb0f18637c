/*
 * Sets up a grid of measurements per unit and guards the rows whose unit is in use. One check,
 * rowUnitHoldsStock, serves both guards: entryRowFocused locks the unit column with it and
 * deleteAllowed refuses the deletion. The constructor adds read-only fields with the measuring
 * units from the system settings.
 */
#include "items/subforms/frmitemdimensions.h"

#include "core/messagedialog.h"
#include "core/systemsettings.h"
#include "items/subforms/subformrules.h"
#include "platform/db/dataset.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>

namespace items {

namespace {

const QString kUnit = QStringLiteral("INVENTORYUNIT");
const QString kStockExists = QStringLiteral("Inventory records exist for this unit, you cannot delete it");

SubformDeclaration itemDimensions()
{
    SubformDeclaration d;
    d.formName = QStringLiteral("frmItemDimensions");
    d.caption = QStringLiteral("Item Dimensions");
    d.storeName = QStringLiteral("ItemDimensions");
    d.table = QStringLiteral("ITEMDIMENSIONS");
    d.columns = {SubformItemLookupColumn(kUnit, QStringLiteral("Unit"), 3000, 80),
                 SubformColumn(QStringLiteral("ITEMUNITWEIGHT"), QStringLiteral("Actual Weight"), 95),
                 SubformColumn(QStringLiteral("ITEMUNITVOLUME"), QStringLiteral("Actual Volume"), 95),
                 SubformColumn(QStringLiteral("ITEMUNITLENGTH"), QStringLiteral("Actual Length"), 95),
                 SubformColumn(QStringLiteral("ITEMUNITWIDTH"), QStringLiteral("Actual Width"), 95),
                 SubformColumn(QStringLiteral("ITEMUNITHEIGHT"), QStringLiteral("Actual Height"), 95),
                 SubformColumn(QStringLiteral("ITEMUNITAREA"), QStringLiteral("Actual Area"), 95)};
    d.requiredFields = {{kUnit, QStringLiteral("Please enter a Unit")}};
    return d;
}

// The setting is read once, when the form is built, so a change made while it is open shows only
// in a new form. The parent owns the field.
QLineEdit *companyUnit(QWidget *parent, const char *name, const char *column)
{
    auto *e = new QLineEdit(core::GetSystemMasterValue(QString::fromLatin1(column)), parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    return e;
}

QPointer<TfrmItemDimensions> frmItemDimensions;

} // namespace

TfrmItemDimensions::TfrmItemDimensions() : TfrmItemSubform(itemDimensions())
{
    edtWeightUnit = companyUnit(gbMain, "edtWeightUnit", "WEIGHTUNIT");
    edtVolumeUnit = companyUnit(gbMain, "edtVolumeUnit", "VOLUMEUNIT");
    edtDimensionalUnit = companyUnit(gbMain, "edtDimensionalUnit", "DIMENSIONALUNIT");
    edtAreaUnit = companyUnit(gbMain, "edtAreaUnit", "AREAUNIT");
    headerLayout()->addRow(QStringLiteral("Weight Unit"), edtWeightUnit);
    headerLayout()->addRow(QStringLiteral("Volume Unit"), edtVolumeUnit);
    // The form layout makes the field the label's buddy, so a single & would mark a shortcut key;
    // && shows as one &.
    headerLayout()->addRow(QStringLiteral("Length && Width Unit"), edtDimensionalUnit);
    headerLayout()->addRow(QStringLiteral("Area Unit"), edtAreaUnit);
}

// A closed or empty data set and a row still being inserted count as free, since there is no
// stored unit to ask about. A blank stored unit is free as well.
bool TfrmItemDimensions::rowUnitHoldsStock(db::DataSet &entry) const
{
    if (!entry.isActive() || entry.isEmpty() || entry.state() == db::DataSetState::Insert)
        return false;
    // The unit as stored: what the stock rows carry.
    const QString unit = entry.fieldByName(kUnit).oldValue().toString();
    // If KG is stored and BOX has just been typed over it, the question is still asked for KG.
    return !unit.trimmed().isEmpty()
        && UnitHoldsStock(entry.fieldByName(QStringLiteral("ITEMCODE")).asString(), unit);
}

// The lock sits on the column, not on the row, so it must be worked out again for each row
// focused, to switch it off as well as on.
void TfrmItemDimensions::entryRowFocused()
{
    // A unit that holds stock keeps its code.
    if (ui::TGridColumn *column = entryColumn(kUnit))
        column->readOnly = rowUnitHoldsStock(*qryMasterEntry_);
}

bool TfrmItemDimensions::deleteAllowed(db::DataSet &entry)
{
    // Asks again instead of relying on the column lock, which only concerns typing.
    if (!rowUnitHoldsStock(entry))
        return true;
    core::ShowMessageDialog(kStockExists, core::MsgKind::Information, ui::BtnOK);
    return false;
}

void ShowItemDimensions(const QString &ItemCode)
{
    ShowItemSubform(frmItemDimensions, ItemCode);
}

} // namespace items

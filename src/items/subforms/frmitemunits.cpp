#include "items/subforms/frmitemunits.h"

#include "core/messagedialog.h"
#include "items/subforms/subformrules.h"
#include "platform/db/dataset.h"

namespace items {

namespace {

const QString kToUnit = QStringLiteral("TOUNIT");
const QString kConversionFactor = QStringLiteral("CONVERSIONFACTOR");
const QString kCannotEdit = QStringLiteral("You cannot edit the default conversion for this item");
const QString kCannotDelete = QStringLiteral("You cannot delete the default conversion for this item");
const QString kStockExists = QStringLiteral("Inventory records exist for this unit, you cannot delete it");

SubformDeclaration itemUnits()
{
    SubformDeclaration d;
    d.formName = QStringLiteral("frmItemUnits");
    d.caption = QStringLiteral("Item Unit Conversions");
    d.storeName = QStringLiteral("ItemUnits");
    d.table = QStringLiteral("ITEMUNITS");
    d.columns = {SubformLookupColumn(kToUnit, QStringLiteral("To Unit"), 1002, 90),
                 SubformColumn(kConversionFactor, QStringLiteral("Conversion Factor"), 110),
                 SubformColumn(QStringLiteral("DISCOUNTPERCENT"), QStringLiteral("Sell Price Discount %"), 130),
                 SubformColumn(QStringLiteral("GS1GTIN"), QStringLiteral("GS1 GTIN Code"), 130),
                 SubformComboColumn(QStringLiteral("ITEMUNITSTATUS"), QStringLiteral("Status"),
                                    QStringLiteral("ACTIVE_INACTIVE"), 80)};
    d.requiredFields = {{kToUnit, QStringLiteral("Please enter a To Unit")}};
    d.duplicateKey = kToUnit;
    d.newRowValues = {{kConversionFactor, 1.0}, {QStringLiteral("DISCOUNTPERCENT"), 0}};
    return d;
}

QPointer<TfrmItemUnits> frmItemUnits;

} // namespace

TfrmItemUnits::TfrmItemUnits() : TfrmItemSubform(itemUnits()) {}

bool TfrmItemUnits::rowIsDefault(db::DataSet &entry) const
{
    if (!entry.isActive() || entry.isEmpty() || entry.state() == db::DataSetState::Insert)
        return false;
    return IsDefaultConversion(entry.fieldByName(QStringLiteral("ITEMCODE")).asString(),
                               entry.fieldByName(kToUnit).asString());
}

void TfrmItemUnits::entryRowFocused()
{
    m_defaultConversion = rowIsDefault(*qryMasterEntry_);
    // The default conversion keeps its unit and factor.
    for (const QString &field : {kToUnit, kConversionFactor})
        if (ui::TGridColumn *column = entryColumn(field))
            column->readOnly = m_defaultConversion;
}

void TfrmItemUnits::beforeEntryEdit(db::DataSet &entry)
{
    if (rowIsDefault(entry))
        throw core::RecordRefused(kCannotEdit);
}

void TfrmItemUnits::beforeEntryDelete(db::DataSet &entry)
{
    if (rowIsDefault(entry))
        throw core::RecordRefused(kCannotDelete);
}

bool TfrmItemUnits::deleteAllowed(db::DataSet &)
{
    if (!m_defaultConversion)
        return true;
    core::ShowMessageDialog(kStockExists, core::MsgKind::Information, ui::BtnOK);
    return false;
}

void ShowItemUnits(const QString &ItemCode)
{
    ShowItemSubform(frmItemUnits, ItemCode);
}

} // namespace items

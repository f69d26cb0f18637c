/*
 * Edits an item's default warehouses and locations per site and order class. The receipt location
 * has its own button editor, registered by name for as long as the form lives, which offers and
 * accepts locations of the row's receipt warehouse. Before a new row is posted, checkBeforePost
 * refuses a second one for the same item, site and order class.
 */
#include "items/subforms/frmitemsitesettings.h"

#include "common/datasetops.h"
#include "common/existencetests.h"
#include "common/lookupvalues.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "platform/db/dataset.h"
#include "platform/ui/grideditors.h"

namespace items {

namespace {

const QString kSiteSettingsSite = QStringLiteral("SITENAME");
const QString kOrderClass = QStringLiteral("ORDERCLASS");
const QString kReceiptWarehouse = QStringLiteral("DEFAULTRECEIPTWHOUSE");
const QString kReceiptLocation = QStringLiteral("DEFAULTRECEIPTLOCATION");
// Links the grid column to the editor: the column's repositoryName and the registered item's name
// must be this same text.
const QString kReceiptLocationEditor = QStringLiteral("ItemSiteReceiptLocation");

SubformDeclaration itemSiteSettings()
{
    SubformDeclaration d;
    d.formName = QStringLiteral("frmItemSiteSettings");
    d.caption = QStringLiteral("Item Site Settings");
    // Shares its window size with the site master.
    d.storeName = QStringLiteral("ItemSiteSettings");
    d.modal = false;
    d.table = QStringLiteral("ITEMSITEDEFAULTS");
    ui::ColumnDecl receipt = SubformColumn(kReceiptLocation, QStringLiteral("Receipt Location"), 120);
    // Uses the form's own editor instead of a plain lookup column, because the valid locations
    // depend on the warehouse in the same row.
    receipt.properties.kind = ui::EditorKind::ButtonLookup;
    receipt.properties.repositoryName = kReceiptLocationEditor;
    d.columns = {SubformLookupColumn(kSiteSettingsSite, QStringLiteral("Site"), 1018, 130),
                 SubformComboColumn(kOrderClass, QStringLiteral("Order Class"), QStringLiteral("SITE_ORDERCLASS"), 110),
                 SubformLookupColumn(QStringLiteral("DEFAULTISSUEWHOUSE"), QStringLiteral("Issue Warehouse"), 1059, 120),
                 SubformLookupColumn(QStringLiteral("DEFAULTISSUELOCATION"), QStringLiteral("Issue Location"), 1003, 120),
                 SubformLookupColumn(kReceiptWarehouse, QStringLiteral("Receipt Warehouse"), 1059, 120), receipt};
    // No duplicateKey is declared, because uniqueness depends on site and order class together;
    // checkBeforePost tests it.
    d.requiredFields = {{kSiteSettingsSite, QStringLiteral("Please select a Site")},
                        {kOrderClass, QStringLiteral("Please select an Order Class")},
                        {QStringLiteral("DEFAULTISSUEWHOUSE"), QStringLiteral("Please select an Issue Warehouse")},
                        {QStringLiteral("DEFAULTISSUELOCATION"), QStringLiteral("Please select an Issue Location")},
                        {kReceiptWarehouse, QStringLiteral("Please select an Receipt Warehouse")},
                        {kReceiptLocation, QStringLiteral("Please select an Receipt Location")}};
    return d;
}

QPointer<TfrmItemSiteSettings> frmItemSiteSettings;

} // namespace

TfrmItemSiteSettings::TfrmItemSiteSettings()
    : TfrmItemSubform(itemSiteSettings()), m_receiptLocation(std::make_unique<ui::ButtonEditorItem>())
{
    // The receipt location is one of the receipt warehouse's.
    m_receiptLocation->name = kReceiptLocationEditor;
    m_receiptLocation->buttonCaptions = QStringList{QString()};
    // The button index is ignored, as the caption list has a single entry.
    m_receiptLocation->buttonClick = [this](ui::TButtonEdit &edit, int) {
        core::RunHandler([&] {
            db::SqlDataSet &entry = *qryMasterEntry_;
            const QString chosen =
                common::GetLookupValueWithParam(1003, entry.fieldByName(kReceiptWarehouse).asString(), edit.text());
            // An empty result leaves the row unchanged and does not put it into edit state.
            if (chosen.isEmpty())
                return;
            // Editing has to begin before the field is written. The text is then set too, so that
            // the editor and the field agree.
            common::EnsureDataSetEditing(entry);
            entry.fieldByName(kReceiptLocation).setValue(chosen);
            edit.setText(chosen);
        });
    };
    // Returning true refuses the value. Blank text is let through, since the required-field rule
    // covers an empty location.
    m_receiptLocation->validate = [this](ui::TButtonEdit &, QString &value, QString &error) {
        if (value.trimmed().isEmpty())
            return false;
        bool refused = false;
        core::RunHandler([&] {
            const QString warehouse = qryMasterEntry_->fieldByName(kReceiptWarehouse).asString();
            const core::SqlParams key{{QStringLiteral("W"), warehouse}, {QStringLiteral("L"), value.trimmed()}};
            // The exact spelling is tried first, because codes may differ only in letter case. If
            // both "a1" and "A1" exist, typing "a1" keeps "a1"; if only "A1" exists, the second
            // query finds it.
            QString stored = core::GetSQLFieldAsString(
                QStringLiteral("LOCATIONMASTER where WAREHOUSECODE=:W and LOCATIONCODE=:L"), QStringLiteral("LOCATIONCODE"), key);
            if (stored.isEmpty())
                stored = core::GetSQLFieldAsString(
                    QStringLiteral("LOCATIONMASTER where WAREHOUSECODE=:W and upper(LOCATIONCODE)=upper(:L)"),
                    QStringLiteral("LOCATIONCODE"), key);
            if (stored.isEmpty()) {
                refused = true;
                error = QStringLiteral("Sorry - This location does not exist");
                return;
            }
            // Replaces what was typed with the stored spelling, so the row holds the code exactly
            // as LOCATIONMASTER has it.
            value = stored;
        });
        return refused;
    };
    // Registered last, once the name and both callbacks are in place. The registry is given a raw
    // pointer; the form remains the owner.
    ui::registerButtonEditorItem(m_receiptLocation.get());
}

TfrmItemSiteSettings::~TfrmItemSiteSettings()
{
    // Must happen before the members are destroyed: the callbacks use this form, and the
    // unique_ptr frees the item right after this body.
    ui::unregisterButtonEditorItem(m_receiptLocation.get());
}

void TfrmItemSiteSettings::checkBeforePost(db::DataSet &entry)
{
    // One row per site and order class of the item, in any letter case.
    if (entry.state() != db::DataSetState::Insert)
        return;
    // Only inserts reach this test; an existing row would already have its own three keys in the
    // table.
    if (common::RecordExistsByThreeKeys(QStringLiteral("ITEMSITEDEFAULTS"), QStringLiteral("SYSUNIQUEID"),
                                        QStringLiteral("ITEMCODE"), kSiteSettingsSite, kOrderClass,
                                        entry.fieldByName(QStringLiteral("ITEMCODE")).asString(),
                                        entry.fieldByName(kSiteSettingsSite).asString(), entry.fieldByName(kOrderClass).asString())) {
        // The focus moves before the throw, which ends the method, so the user is returned to the
        // site field.
        focusEntryField(kSiteSettingsSite);
        throw core::RecordRefused(QStringLiteral("Sorry - Duplicates are not allowed"));
    }
}

void ShowItemSiteSettings(const QString &ItemCode)
{
    ShowItemSubform(frmItemSiteSettings, ItemCode);
}

} // namespace items

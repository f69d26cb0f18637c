/*
 * Describes the screen that keeps the named readings of an asset in CUSTASSETREADINGNAMES,
 * together with the base declaration that the readings screen also starts from. Each of the two
 * screens takes a fresh copy of that shape and adds its own table, columns and checks, so a change
 * to the shape reaches both. The constructor hooks the entry dataset so that the asset list
 * follows what is saved or deleted below it. Opening goes through one template that reuses a live
 * form, and the two routine names work only once RegisterCustAssetReadingScreens has run.
 */
#include "crm/assets/frmcustassetreadingnames.h"

#include "crm/assets/frmcustassetreadings.h"
#include "core/screenregistry.h"
#include "crm/assets/customerassetlist.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"

namespace crm {

namespace {

const QString kNamesNameField = QStringLiteral("READINGNAME");

common::SubformDeclaration readingNames()
{
    using common::SubformColumn;
    common::SubformDeclaration d = CustomerAssetReadingShape();
    d.formName = QStringLiteral("frmCustAssetReadingNames");
    d.caption = QStringLiteral("Customer Asset Reading Names ");
    d.storeName = QStringLiteral("CustAssetReadingNames");
    d.table = QStringLiteral("CUSTASSETREADINGNAMES");
    ui::ColumnDecl usage = SubformColumn(QStringLiteral("USAGEBILLING"), QStringLiteral("Usage Billing"), 90);
    usage.properties.kind = ui::EditorKind::CheckBox;
    ui::ColumnDecl initial = SubformColumn(QStringLiteral("INITIALREADING"), QStringLiteral("Initial Reading"), 100);
    initial.properties.kind = ui::EditorKind::Calc;
    ui::ColumnDecl latest = SubformColumn(QStringLiteral("LATESTREADING"), QStringLiteral("Latest Reading"), 100);
    latest.properties.kind = ui::EditorKind::Calc;
    d.columns = {SubformColumn(kNamesNameField, QStringLiteral("Reading Name"), 140),
                 SubformColumn(QStringLiteral("DESCRIPTION"), QStringLiteral("Description"), 220),
                 common::SubformLookupColumn(QStringLiteral("READINGTYPE"), QStringLiteral("Reading Type"), 1167, 110),
                 initial,
                 common::SubformDateColumn(QStringLiteral("INITIALDATE"), QStringLiteral("Initial Date"), 90),
                 latest,
                 usage};
    d.requiredFields = {{kNamesNameField, QStringLiteral("Please select a Reading Name")},
                        {QStringLiteral("READINGTYPE"), QStringLiteral("Please enter a Reading Type")}};
    // Readings and billing find a name in any letter case: a second one
    // that differs only in case would be ambiguous.
    d.duplicateKey = kNamesNameField;
    d.windowSize = QSize(1000, 520);
    return d;
}

// Goes null by itself when the form is destroyed, so the next call builds a new form instead of
// touching a dead one.
QPointer<TfrmCustAssetReadingNames> frmCustAssetReadingNames;

} // namespace

common::SubformDeclaration CustomerAssetReadingShape()
{
    common::SubformDeclaration d;
    d.parent = CustomerAssetParent();
    d.listColumns = CustomerAssetListColumns();
    d.listOrder = QStringLiteral("CUSTASSETNAME");
    d.modal = false;
    return d;
}

TfrmCustAssetReadingNames::TfrmCustAssetReadingNames() : TfrmSubform(readingNames())
{
    gbNotes->setTitle(QStringLiteral("Reading Names"));
    RefreshAssetListAfterSaves(*this);
    // A deleted name may have been the asset's primary reading: the list is
    // read again where it stood.
    qryMasterEntry_->afterDelete = [this](db::DataSet &) {
        // The key is taken before the refresh, because the reread list need not come back on the
        // same asset.
        const QVariant key = qryParent_->fieldByName(subform().parent.keyField).value();
        qryParent_->refresh();
        qryParent_->locate(subform().parent.keyField, key);
    };
}

// readOnly belongs to the whole column and not to one row, so it is set again for the row now
// current: a row in Insert opens the column, a stored row locks it again.
void TfrmCustAssetReadingNames::entryRowFocused()
{
    // Only a new row's name can be typed.
    if (ui::TGridColumn *name = entryColumn(kNamesNameField))
        name->readOnly = qryMasterEntry_->state() != db::DataSetState::Insert;
}

void ShowCustAssetReadingNames(const QString &AssetID)
{
    ShowCustAssetReadingScreen(frmCustAssetReadingNames, AssetID, [] { return new TfrmCustAssetReadingNames; });
}

void RegisterCustAssetReadingScreens()
{
    core::RegisterOpenRoutine(QStringLiteral("ShowCustAssetReadingNames"), [](const QVariantList &args) {
        // With no argument, value(0) is an invalid variant and its text is empty; the opening
        // template finds no number in it and starts the screen with a null key.
        ShowCustAssetReadingNames(args.value(0).toString());
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowCustAssetReadings"), [](const QVariantList &args) {
        ShowCustAssetReadings(args.value(0).toString());
        return QVariant();
    });
}

} // namespace crm

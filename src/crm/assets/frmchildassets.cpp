/*
 * Maintains the child assets of a customer asset and shows the whole hierarchy as a tree. A
 * declaration describes the parent list, the child grid and its rules, and the subform base class
 * runs the screen from it. The class adds what a declaration cannot express: the child's
 * description is looked up when a child is picked, new rows take the parent's customer, and an
 * asset may not be its own child. The tree page is filled when it comes to the front, by a
 * function that needs no form and can serve other trees too.
 */
#include "crm/assets/frmchildassets.h"

#include "common/hierarchytree.h"
#include "crm/assets/customerassetlist.h"
#include "core/editrepository.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"

#include <QGroupBox>
#include <QTabWidget>
#include <QTreeWidget>

namespace crm {

namespace {

const QString kAssetTable = QStringLiteral("CUSTOMERASSETMASTER");
const QString kAssetName = QStringLiteral("CUSTASSETNAME");
const QString kChild = QStringLiteral("CHILDASSETNAME");
const QString kChildDescription = QStringLiteral("CHILDASSETDESCRIPTION");
const QString kCustomer = QStringLiteral("CUSTOMER");

// The active assets of a customer: the customer is the row's own.
constexpr int kCustomerAssetsLookup = 3009;

QPointer<TfrmChildAssets> frmChildAssets;

common::SubformDeclaration childAssets()
{
    using common::SubformColumn;
    common::SubformDeclaration d;
    // The shared asset list; the Detail page shows the parent's name,
    // description, number and customer.
    d.parent = CustomerAssetParent();
    // Replaces the shared header with a shorter one on this copy only; the other asset screens
    // keep theirs.
    d.parent.header = {{kAssetName, QStringLiteral("Asset Name"), QStringLiteral("edtAssetName"), 160},
                       {QStringLiteral("CUSTASSETDESCRIPTION"), QStringLiteral("Description"),
                        QStringLiteral("edtDescription"), 240},
                       {QStringLiteral("CUSTASSETNUMBER"), QStringLiteral("Asset Number"), QStringLiteral("edtAssetNumber"),
                        110},
                       {kCustomer, QStringLiteral("Customer"), QStringLiteral("edtCustomer"), 180}};
    d.formName = QStringLiteral("frmChildAssets");
    d.caption = QStringLiteral("Customer Asset Hierarchy");
    d.storeName = QStringLiteral("ChildAssets");
    d.windowSize = QSize(900, 540);
    // The list columns show type and status, but the shortened header no longer names them, so
    // they are listed here as extra fields.
    d.listFields = {QStringLiteral("CUSTASSETTYPE"), QStringLiteral("CUSTASSETSTATUS")};
    d.listColumns = CustomerAssetListColumns();
    d.table = QStringLiteral("CUSTASSETHIERARCHY");
    ui::ColumnDecl child = SubformColumn(kChild, QStringLiteral("Child Asset"), 180);
    child.tag = kCustomerAssetsLookup;
    // The lookup is pointed at the CUSTOMER field of the entry row, so that field must be filled
    // before a child is picked; newRowDefaults sees to it.
    child.properties = core::RepositoryEditor(core::kGridOneButtonLookup, QStringLiteral("DS1;qryMasterEntry_;CUSTOMER;"));
    ui::ColumnDecl description = SubformColumn(kChildDescription, QStringLiteral("Description"), 240);
    // Filled from the child's master record when the child changes, so it is not typed by hand.
    description.readOnly = true;
    d.columns = {child, description, SubformColumn(QStringLiteral("CHILDASSETNOTES"), QStringLiteral("Notes"), 300)};
    d.requiredFields = {{kChild, QStringLiteral("Please enter a Child Asset Name")}};
    d.duplicateKey = kChild;
    return d;
}

} // namespace

TfrmChildAssets::TfrmChildAssets() : TfrmSubform(childAssets())
{
    gbNotes->setTitle(QStringLiteral("Child Assets"));
    // The child's description comes with the child picked.
    qryMasterEntry_->onFieldChange = [](db::DataSet &ds, db::Field &f) {
        // Setting the description below is a field change too; this test keeps it from starting
        // another lookup.
        if (f.name() != kChild)
            return;
        core::RunHandler([&] {
            ds.fieldByName(kChildDescription)
                .setValue(core::GetFieldValueByKey(kAssetTable, QStringLiteral("CUSTASSETDESCRIPTION"), f.asString(),
                                                   kAssetName, true));
        });
    };

    // The page must exist before the handler below can compare against it.
    tvHierarchy = common::AddHierarchyTreePage(pcMaster, tsHierarchyTree);
    // After the family's own handling, which may have kept the Detail page.
    connect(pcMaster, &QTabWidget::currentChanged, this, [this] {
        // Qt calls the slots in the order they were connected, so the base class has had its turn.
        // The tab control is asked again which page is current, as the base may have switched
        // back.
        if (pcMaster->currentWidget() == tsHierarchyTree)
            core::RunHandler([this] { fillTree(); });
    });
}

// Runs on each visit to the page, so children added since the last visit appear. Without a current
// asset the tree is emptied, or it would still show the asset looked at before.
void TfrmChildAssets::fillTree()
{
    const QString asset = currentCode();
    if (asset.trimmed().isEmpty()) {
        tvHierarchy->clear();
        return;
    }
    FillCustomerAssetTree(tvHierarchy, asset);
}

// Takes the customer from the parent asset's master row, so the child lookup offers assets of that
// same customer.
void TfrmChildAssets::newRowDefaults(db::DataSet &entry)
{
    entry.fieldByName(kCustomer)
        .setValue(core::GetFieldValueByKey(kAssetTable, kCustomer, currentCode(), kAssetName, false));
}

// Refuses the row by throwing, after moving the focus to the field to correct. With parent "Pump
// A", the child "PUMP A" is refused as well.
void TfrmChildAssets::checkBeforePost(db::DataSet &entry)
{
    // Asset names are one asset in any letter case.
    if (entry.fieldByName(kChild).asString().compare(entry.fieldByName(kAssetName).asString(), Qt::CaseInsensitive)
        == 0) {
        focusEntryField(kChild);
        throw core::RecordRefused(QStringLiteral("The parent asset cannot be used as a child"));
    }
}

// Follows the hierarchy table from parent name to child name, starting at the given asset. The
// select has no condition of its own, which is why the further line begins with "where". The
// levels are coloured last, since the nodes exist only after the fill.
void FillCustomerAssetTree(QTreeWidget *Tree, const QString &AssetName)
{
    common::HierarchyTreeDecl decl;
    decl.selectSql = QStringLiteral("Select CHILDASSETNAME,CHILDASSETDESCRIPTION from CUSTASSETHIERARCHY");
    decl.childKeyField = kChild;
    decl.parentKeyField = kAssetName;
    decl.furtherLine = QStringLiteral("where");
    decl.orderBy = kChild;
    common::FillHierarchyTree(Tree, AssetName, AssetName, decl);
    common::ColourTreeLevels(Tree);
}

void ShowChildAssets(const QString &AssetName)
{
    // The form is created through the lambda, so the helper can decide whether a new one is
    // needed.
    common::ShowSubformWith(frmChildAssets, AssetName, [] { return new TfrmChildAssets; });
}

void RegisterChildAssetsScreen()
{
    // Showing this screen yields no answer, so the routine returns an empty QVariant.
    core::RegisterOpenRoutine(QStringLiteral("ShowChildAssets"), [](const QVariantList &args) {
        ShowChildAssets(args.value(0).toString());
        return QVariant();
    });
}

} // namespace crm

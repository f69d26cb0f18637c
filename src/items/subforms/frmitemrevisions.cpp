/*
 * Declares the item revisions screen by taking the common tracking declaration, keyed on
 * REVISIONNO, and adding the revision's own columns. The form class adds no behaviour, so changes
 * to this screen are made in the declaration.
 */
#include "items/subforms/frmitemrevisions.h"

#include "core/editrepository.h"

namespace items {

namespace {

SubformDeclaration itemRevisions()
{
    SubformDeclaration d = TrackingSubform(
        QStringLiteral("frmItemRevisions"), QStringLiteral("Item Revisions"), QStringLiteral("ItemRevisions"),
        QStringLiteral("ITEMREVISIONS"),
        {QStringLiteral("REVISIONTRACKED"), QString(), QString(), QStringLiteral("REVISIONNO"),
         QStringLiteral("Revision No"), QStringLiteral("Please enter a Revision No"), QStringLiteral("REVISIONNO"),
         
         QStringLiteral("Inventory records exist for this Item Revision, you cannot delete it")});
    // The versions of the item's bills of material: the item of the list.
    ui::ColumnDecl version = SubformColumn(QStringLiteral("ASSEMBLYVERSION"), QStringLiteral("BOM Version"), 100);
    // The column is completed before it joins the list below, which takes a copy; later changes to
    // this variable would not reach the grid.
    version.tag = 3029;
    // The data set and field are named inside a string, so renaming either also means changing
    // this text, which the compiler cannot check.
    version.properties =
        core::RepositoryEditor(core::kGridOneButtonLookup, QStringLiteral("DS1;qryItemMaster_;ITEMCODE;"));
    // Appends to the columns TrackingSubform has already set; assigning a new list would lose
    // them.
    d.columns << SubformColumn(QStringLiteral("REVISIONDESCRIPTION"), QStringLiteral("Description"), 220)
              << SubformComboColumn(QStringLiteral("REVISIONSTATUS"), QStringLiteral("Status"),
                                    QStringLiteral("ACTIVE_INACTIVE"), 80)
              << version << SubformDateColumn(QStringLiteral("REVISIONDATE"), QStringLiteral("Date"), 90)
              << SubformColumn(QStringLiteral("REVISIONNOTES"), QStringLiteral("Notes"), 220);
    return d;
}

QPointer<TfrmItemRevisions> frmItemRevisions;

} // namespace

TfrmItemRevisions::TfrmItemRevisions() : TfrmItemSubform(itemRevisions()) {}

void ShowItemRevisions(const QString &ItemCode)
{
    ShowItemSubform(frmItemRevisions, ItemCode);
}

} // namespace items

#pragma once
// "Customer Asset Hierarchy": which customer assets are fitted into which.
// Every asset is listed; on "Detail" the chosen (parent) asset shows
// read-only above its child rows (CUSTASSETHIERARCHY), each child picked
// among the active assets of the row's customer, which a new row takes
// from the parent. A child may sit under several parents, but not under
// itself nor twice under one parent. "Hierarchy Tree" draws the list's
// current asset with its children, theirs, and so on; an asset that comes
// round again under itself (A under B and B under A) is shown once there
// and not followed further, so the tree always ends.

#include "common/frmsubform.h"

class QTreeWidget;

namespace crm {

class TfrmChildAssets : public common::TfrmSubform {
    Q_OBJECT
public:
    TfrmChildAssets();

    QWidget *tsHierarchyTree = nullptr;
    QTreeWidget *tvHierarchy = nullptr;

    // Fills the tree from the list's current asset.
    void fillTree();

protected:
    void newRowDefaults(db::DataSet &entry) override;
    void checkBeforePost(db::DataSet &entry) override;
};

// The tree of an asset: the asset as the root, its children from
// CUSTASSETHIERARCHY below it, recursively, each node captioned with its
// level, the child's name and its description, and coloured by level.
void FillCustomerAssetTree(QTreeWidget *Tree, const QString &AssetName);

// Modal, on the asset of that name (blank or unknown: on the list); while
// the screen is shown already nothing happens.
void ShowChildAssets(const QString &AssetName);

void RegisterChildAssetsScreen();

} // namespace crm

#pragma once
// The list of customer assets that the asset sub-screens (reading names,
// readings, tracking) share: the asset's read-only header above the rows
// and the list's columns.

#include "common/frmsubform.h"

namespace crm {

common::SubformParent CustomerAssetParent();
QList<ui::ColumnDecl> CustomerAssetListColumns();

// Once a row of the form was saved, going back to "List" reads the assets
// again, still on the asset the row was saved for: others may have added
// or changed assets meanwhile.
void RefreshAssetListAfterSaves(common::TfrmSubform &Form);

} // namespace crm

#pragma once
// "Assembly Allocation Link": the lines of an assembly order for a code,
// to choose the one a purchase goes to (LinkPurchaseLineToAssembly in
// allocations.h).

#include "purchasing/allocationlinkdialog.h"

namespace purchasing {

const AllocationLinkSpec &AssyAllocationLinkSpec();

class TfrmAssyAllocationLink : public TAllocationLinkDialog {
    Q_OBJECT
public:
    TfrmAssyAllocationLink(const QString &Code, const QVariantMap &Params, QWidget *parent = nullptr)
        : TAllocationLinkDialog(AssyAllocationLinkSpec(), Code, Params, parent)
    {
    }
};
TfrmAssyAllocationLink *frmAssyAllocationLink();

} // namespace purchasing

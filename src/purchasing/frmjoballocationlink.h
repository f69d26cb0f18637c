#pragma once
// "Job Allocation Link": the requirements of a job order for a component,
// over all its tasks, to choose the one a purchase goes to
// (LinkPurchaseLineToJob in allocations.h).

#include "purchasing/allocationlinkdialog.h"

namespace purchasing {

const AllocationLinkSpec &JobAllocationLinkSpec();

class TfrmJobAllocationLink : public TAllocationLinkDialog {
    Q_OBJECT
public:
    TfrmJobAllocationLink(const QString &Code, const QVariantMap &Params, QWidget *parent = nullptr)
        : TAllocationLinkDialog(JobAllocationLinkSpec(), Code, Params, parent)
    {
    }
};
// The dialog while it is open (tests answer it).
TfrmJobAllocationLink *frmJobAllocationLink();

} // namespace purchasing

#pragma once
// "Sales Allocation Link": the lines of a sales order for a code, to
// choose the one a purchase goes to (LinkPurchaseLineToSales in
// allocations.h).

#include "purchasing/allocationlinkdialog.h"

namespace purchasing {

const AllocationLinkSpec &SalesAllocationLinkSpec();

class TfrmSalesAllocationLink : public TAllocationLinkDialog {
    Q_OBJECT
public:
    TfrmSalesAllocationLink(const QString &Code, const QVariantMap &Params, QWidget *parent = nullptr)
        : TAllocationLinkDialog(SalesAllocationLinkSpec(), Code, Params, parent)
    {
    }
};
TfrmSalesAllocationLink *frmSalesAllocationLink();

} // namespace purchasing

#pragma once
// The descriptor's pricing and costing screens: the pricing and costing
// screens of items declared over DESCRIPTORMASTER.
// - "Descriptor Pricing": sell rows (DESCRIPTORSELLPRICES) by the 18
//   methods of descriptors, with the company's DESCRIPTORPRICEMETHOD on a
//   new row, buy rows (DESCRIPTORBUYPRICES), the rounding amount and the
//   purchasing restriction, its primary supplier among the buy rows'
//   (lookup 3006). Save and Cancel act on the rows of the page shown; a
//   new row never sets the rounding amount (a descriptor has one from its
//   creation).
// - "Descriptor Costing": the last and standard cost corrected by hand and
//   the history of the descriptor's cost changes (DESCRIPTORCOSTHISTORY,
//   written by the database as a cost changes).
// Either open routine only brings an open screen to the front.

#include "items/master/frmitemcosting.h"
#include "items/master/frmitempricing.h"

namespace items {

class TfrmDescriptorPricing : public TPricingScreen {
    Q_OBJECT
public:
    TfrmDescriptorPricing();
};

class TfrmDescriptorCosting : public TCostingScreen {
    Q_OBJECT
public:
    TfrmDescriptorCosting();
};

void ShowDescriptorPricing(const QString &DescriptorCode);
void ShowDescriptorCosting(const QString &DescriptorCode);

} // namespace items

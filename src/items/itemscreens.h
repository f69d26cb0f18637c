#pragma once
// The open routines of the item screens, registered by name when the
// program starts (core/screenregistry.h). Each area of the item side
// registers its own screens.

namespace items {

void RegisterItemScreens();

// By area (each in its own folder).
void RegisterMasterScreens();     // master/: items and item code creation
void RegisterPricingScreens();    // master/: item pricing and costing
void RegisterSubformScreens();    // subforms/: the item sub-form family
void RegisterDescriptorScreens(); // descriptors/
void RegisterLabourScreens();     // labour/
void RegisterPricingTableScreens(); // pricing/: credit terms, kitsets, line lists
void RegisterStockMasterScreens(); // warehouses, routing templates, matrices, serial kits
void RegisterCostingScreens();    // costing/: the standard cost roll-up
void RegisterSupplierCatalogues(); // catalogues/: the supplier catalogues

} // namespace items

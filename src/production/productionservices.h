#pragma once
// The assembly and production screens other subsystems open (through the
// screen registry, by these names).

#include <QString>

namespace production {

// The assembly order screen, on OrderNumber when given (its Detail page);
// ShowLatestGenerated clicks the user's "LATEST GENERATED AOS" filter.
void ShowAssemblyOrder(const QString &OrderNumber, bool ShowLatestGenerated = false);
// The bills of material, on AssemblyCode's "Current" version when given.
void ShowBillsOfMaterial(const QString &AssemblyCode);
// Registers both open routines.
void RegisterProductionScreens();

} // namespace production

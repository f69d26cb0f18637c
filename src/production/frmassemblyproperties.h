#pragma once
// "Assembly Properties": the typed user properties of assembly orders
// (ASSEMBLYHEADERPROPS), a member of the owner-properties screen: the
// orders on "List" in the order they were made ("Closed" ones only with
// "Include Closed Status"), and on "Detail" the chosen one read-only above
// the grid of its properties, each value edited as its property asks and
// checked against the property's allowed values. A new row says it came
// from the order (SOURCENAME "Assembly").

#include "common/frmownerproperties.h"

namespace production {

class TfrmAssemblyProperties : public common::TOwnerPropertiesScreen {
    Q_OBJECT
public:
    TfrmAssemblyProperties();
};

// Modal, on the order of that number (blank, closed or unknown: on the
// list); an open one is only brought to the front.
void ShowAssemblyProperties(const QString &OrderNumber);

// Registers "ShowAssemblyProperties" and "ShowAssemblyCapabilities".
void RegisterAssemblyRecordScreens();

} // namespace production

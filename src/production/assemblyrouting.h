#pragma once
// The routing steps and resources of an assembly order as the Detail
// page's "Routing" and "Resources" tabs enter them.

#include <QString>

namespace db {
class DataSet;
class SqlDataSet;
}

namespace production {

// A new step: the order's highest sequence + 10, "Planned", "End of Step".
void NewAssemblyStep(db::DataSet &Step, const QString &OrderNumber);
// A typed step name fills its STEPNAMES description and department.
void AssemblyStepNameChanged(db::DataSet &Step);
// A new resource: the order's first step, an "Asset".
void NewAssemblyResource(db::DataSet &Resource, const QString &OrderNumber);
// A changed resource type clears the name (another master's names apply).
void AssemblyResourceTypeChanged(db::DataSet &Resource);
// The lookup of the resource name for Type: 1040 for an employee, 1052
// for an asset.
int AssemblyResourceLookup(const QString &Type);
// The step of OrderNumber that Typed names, matched exactly, then ignoring
// case; blank when the order has no such step.
QString FindAssemblyOrderStep(const QString &OrderNumber, const QString &Typed);
// "Select a Step": the steps of OrderNumber ("Step Seq", "Step Name",
// "Description"); the step name chosen, blank when none was.
QString PickAssemblyOrderStep(const QString &OrderNumber);
// Before a resource is posted: its step must be one of this order's
// ("Sorry - This Step does not exist" otherwise), written as the order
// spells it, with that step's sequence.
void CheckAssemblyResourceStep(db::DataSet &Resource, const QString &OrderNumber);

} // namespace production

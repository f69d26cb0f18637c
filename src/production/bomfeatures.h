#pragma once
// The features and options of a configurable ("Features") assembly's bill,
// and their groups. Numbering, the default step, the step list and the
// group lookup look at the rows filed under the assembly code (its first
// version's bill key), whichever version is open.

#include <QString>

namespace db {
class DataSet;
}

namespace production {

// GROUPSEQUENCE of the assembly's group named FeatureGroup; 0 when the
// assembly has no such group.
int FeatureGroupSequence(const QString &AssemblyCode, const QString &FeatureGroup);
// A new group: its sequence after the assembly's highest (10 for the first).
void NewFeatureGroupDefaults(db::DataSet &Group, const QString &AssemblyCode);
// A new feature: its sequence after the assembly's highest (10 for the
// first) and the assembly's first routing step (none without steps).
void NewFeatureDefaults(db::DataSet &Feature, const QString &AssemblyCode);
// A feature's group changed: the group's sequence with it.
void FeatureGroupChanged(db::DataSet &Feature, const QString &AssemblyCode);
// Before a feature is posted: "Please enter a Feature Name", then "Please
// enter a Step Name" (core::RecordRefused).
void CheckFeature(db::DataSet &Feature);
// An option's code type changed while it is edited: its code goes.
void OptionCodeTypeChanged(db::DataSet &Option);
// Before an option is posted: its code must exist in the master of its
// code type (the bill lines' refusals), written as that master spells it.
void CheckOptionCode(db::DataSet &Option);

// "Select a Feature Name": the feature names of every bill; blank when
// none was chosen.
QString PickFeatureName();
// "Select an Option Name": the option names of FeatureName in every bill.
QString PickOptionName(const QString &FeatureName);
// "Select a Step": the assembly's routing steps.
QString PickFeatureStep(const QString &AssemblyCode);

} // namespace production

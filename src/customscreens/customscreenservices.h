#pragma once
// Services of custom data screens, edit views, import and export that other
// subsystems call. The wizards not built yet open their placeholder through
// the core's open-routine registry, under the same routine name the actions
// use.

#include <QString>

namespace db {
class DataSet;
}

namespace core {
class DataScreenHost;
}

namespace customscreens {

// The data screens as the main window asks them; the program installs it
// (core::installDataScreenHost).
core::DataScreenHost &dataScreenHost();

// The import wizard, modal: a preset table or dataset (none from the
// menu), -1 for the numeric preset, then its three mode flags.
void ShowImportWizard(const QString &Table, db::DataSet *DataSet, int NumericPreset, int Mode1, int Mode2,
                      int Mode3);
// The export wizard, modal: a preset dataset (none from the menu), its two
// mode flags and -1 for the numeric preset.
void ShowExportWizard(db::DataSet *DataSet, int Mode1, int Mode2, int NumericPreset);

} // namespace customscreens

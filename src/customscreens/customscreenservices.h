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

// The import wizard "Data Importing", modal, brought to the front when it
// is open already. LinkField is accepted and not used; Purpose 0 is a
// supplier catalogue's lines, any other value (-1) general; DataSet
// receives the rows unless the table page is shown; InitialMode 0..5;
// FileType -1 chosen in the wizard, else 0 CSV, 1 XLS, 2 XLSX; a FileName
// given is locked; StartRow and FieldNamesRow -1 chosen in the wizard,
// else locked at that value.
void ShowImportWizard(const QString &LinkField, int Purpose, db::DataSet *DataSet, bool ShowTablePage,
                      bool ShowModePage, int InitialMode, int FileType, const QString &FileName, int StartRow,
                      int FieldNamesRow);
// The export wizard, modal: a preset dataset (none from the menu), its two
// mode flags and -1 for the numeric preset.
void ShowExportWizard(db::DataSet *DataSet, int Mode1, int Mode2, int NumericPreset);

// Registers the open routine "ShowImportWizard" (the ten presets above, in
// their order) with the real wizard.
void RegisterImportWizard();

} // namespace customscreens

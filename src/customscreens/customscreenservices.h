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
// "Data Exporting", modal (frmexportwizard.h): the dataset exported (none
// from the menu; replaced by the wizard's own when the table page is
// shown), whether the table page is shown, a flag not used, the file type
// (-1 chosen on the wizard's first page, else 0 CSV, 1 XLS, 2 XLSX), a
// preset file name (blank: chosen by the user) and two numbers not used.
// An open wizard is only brought to the front.
void ShowExportWizard(db::DataSet *DataSet, bool ShowTablePage, bool NotUsed1, int FileType, const QString &FileName,
                      int NotUsed2, int NotUsed3);
// Registers the open routine "ShowExportWizard" (the menu's action).
void RegisterExportWizard();

} // namespace customscreens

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

// Registers the open routine "ShowImportWizard" (the ten presets of
// ShowImportWizard, in their order) with the real wizard.
void RegisterImportWizard();

} // namespace customscreens

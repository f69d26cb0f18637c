#pragma once
// "New Data Output": asked whenever the developer screen adds a definition,
// from scratch (a type and a name) or as a copy of another (which one,
// under which name, with which report file name).

#include <QString>

namespace reporting {

// True when "Create" was accepted; the answers in the dialog's order: the
// output type, the name typed, the name of the output to copy and its key
// (SYSUNIQUEID), the report file name, the copy's name and its use (0 "Copy
// to Company", 1 "Add New to Company").
bool ShowNewDataOutput(int &OutputType, QString &OutputName, QString &NameToCopy, double &CopyKey,
                       QString &ReportFileName, QString &CopyName, int &OutputUse);

} // namespace reporting

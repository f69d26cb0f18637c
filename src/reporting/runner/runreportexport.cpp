// The exported entry for programs outside this one: their record turned
// into the program's own request and run on the in-process road.
#include "reporting/runner/tarvanereport.h"

#include "reporting/runner/repinfo.h"

#include <cstddef>

// The layout outside callers compile against; a change here is a new
// version of the record, never an edit of version 1.
static_assert(sizeof(void *) == 8, "the record is laid out for 64-bit programs");
static_assert(offsetof(TarvaneRepInfo, Size) == 0);
static_assert(offsetof(TarvaneRepInfo, Version) == 4);
static_assert(offsetof(TarvaneRepInfo, frm) == 8);
static_assert(offsetof(TarvaneRepInfo, DS) == 16);
static_assert(offsetof(TarvaneRepInfo, CurrentRec) == 24);
static_assert(offsetof(TarvaneRepInfo, IsBatch) == 32);
// IsBatch at 32 and the three Reserved bytes fill the gap up to 36, so no hidden padding sits
// before this integer.
static_assert(offsetof(TarvaneRepInfo, DeviceIndex) == 36);
static_assert(offsetof(TarvaneRepInfo, Copies) == 40);
// Copies ends at 44; four bytes of alignment padding bring the first pointer to 48.
static_assert(offsetof(TarvaneRepInfo, FileName) == 48);
static_assert(offsetof(TarvaneRepInfo, ArchiveRef) == 120);
static_assert(offsetof(TarvaneRepInfo, CustomVarValues) == 128);
// 128 + 30 * 8 = 368: another TARVANE_REPINFO_CUSTOMVARS would move this field and all after it.
static_assert(offsetof(TarvaneRepInfo, VarList) == 368);
static_assert(offsetof(TarvaneRepInfo, LayoutID) == 440);
static_assert(sizeof(TarvaneRepInfo) == 448);

namespace {

// The text is copied into the QString, so the request does not depend on the caller's buffers.
QString text(const char *utf8)
{
    return utf8 ? QString::fromUtf8(utf8) : QString();
}

} // namespace

extern "C" int32_t RunReport(const TarvaneRepInfo *Info)
{
    if (!Info)
        return -1;
    // Checked before any later field is read, since a shorter record would be read past its end. A
    // larger Size passes and its extra bytes are ignored; the version must match exactly.
    if (Info->Version != 1 || Info->Size < sizeof(TarvaneRepInfo))
        return -2;
    reporting::TRepInfo r;
    // A cast from void* checks nothing: the caller must have stored exactly a QWidget* here, and a
    // db::DataSet* in DS, not a pointer to some other base of the object.
    r.frm = static_cast<QWidget *>(Info->frm);
    r.DS = static_cast<db::DataSet *>(Info->DS);
    r.CurrentRec = Info->CurrentRec != 0;
    r.FileName = text(Info->FileName);
    r.Editor = Info->Editor != 0;
    r.UserReport = Info->UserReport != 0;
    r.DoExport = Info->DoExport != 0;
    r.ExportType = text(Info->ExportType);
    r.ExportFileName = text(Info->ExportFileName);
    r.Email = Info->Email != 0;
    r.EmailTo = text(Info->EmailTo);
    r.CCEmailTo = text(Info->CCEmailTo);
    r.BCCEmailTo = text(Info->BCCEmailTo);
    r.DisabledDS = text(Info->DisabledDS);
    r.NoPreview = Info->NoPreview != 0;
    r.PList = text(Info->PList);
    r.Archive = Info->Archive != 0;
    r.ArchiveFolder = text(Info->ArchiveFolder);
    r.ArchiveRef = text(Info->ArchiveRef);
    // A null entry leaves the element as TRepInfo made it, so text() is not used here: it would
    // turn "unassigned" into an assigned empty text. A non-null "" is assigned.
    for (int i = 0; i < TARVANE_REPINFO_CUSTOMVARS; ++i)
        if (Info->CustomVarValues[i])
            r.CustomVarValues[size_t(i)] = QString::fromUtf8(Info->CustomVarValues[i]);
    r.VarList = text(Info->VarList);
    r.DeviceIndex = Info->DeviceIndex;
    r.HidePrintDialog = Info->HidePrintDialog != 0;
    r.ReportName = text(Info->ReportName);
    r.OutputName = text(Info->OutputName);
    r.Copies = Info->Copies;
    r.PrinterName = text(Info->PrinterName);
    r.PrintWithKeyValue = text(Info->PrintWithKeyValue);
    r.ScriptName = text(Info->ScriptName);
    r.Conditions = text(Info->Conditions);
    r.ParamInfo = text(Info->ParamInfo);
    r.RequestingSource = text(Info->RequestingSource);
    r.IsBatch = Info->IsBatch != 0;
    r.LayoutID = text(Info->LayoutID);
    // The 0 that follows only says the request was handed over; how the run ended is not reported
    // to the caller.
    reporting::RunReport(r);
    return 0;
}

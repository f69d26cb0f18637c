/* A small program of another maker: it fills version 1 of the exported
   report request in C and calls the entry. */
#include "reporting/runner/tarvanereport.h"

#include <string.h>

/* The request is cleared first, so a field not named below reaches the entry as zero or null. The
   strings are literals and the struct lives on this stack, which keeps both valid for the whole
   call. */
int32_t tvRunReportFromC(int32_t deviceIndex)
{
    TarvaneRepInfo r;
    memset(&r, 0, sizeof r);
    /* The size comes from the struct as the C compiler lays it out. */
    r.Size = sizeof r;
    r.Version = TARVANE_REPINFO_VERSION;
    r.CurrentRec = 1;
    r.FileName = "/srv/Reports/Statement.fr3";
    r.DoExport = 1;
    r.ExportType = "PDF";
    /* \xc3\xa4 is ä in UTF-8; the t after it is no hex digit, so the escape ends there. */
    r.ExportFileName = "/tmp/St\xc3\xa4tement.pdf";
    r.Email = 1;
    r.EmailTo = "EXPORTREPORT";
    r.CCEmailTo = "/tmp/out.pdf";
    r.PList = "\"Customer;Quay Cafe\"";
    r.Archive = 1;
    r.ArchiveFolder = "Statements";
    r.ArchiveRef = "ST-[CUSTOMER]";
    r.CustomVarValues[0] = "first";
    r.CustomVarValues[29] = "last";
    r.VarList = "Preview;{Boolean};Yes";
    r.DeviceIndex = deviceIndex;
    r.HidePrintDialog = 1;
    r.ReportName = "Statement";
    r.OutputName = "Statement";
    r.Copies = 2;
    r.PrinterName = "Default";
    r.PrintWithKeyValue = "42";
    r.ScriptName = "Before Statement";
    r.Conditions = "Customer;CUSTOMER = :SCREENPARAM";
    r.ParamInfo = "1015";
    r.IsBatch = 1;
    r.LayoutID = "L-1";
    return RunReport(&r);
}

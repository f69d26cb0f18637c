/*
  The report request of programs outside Tarvane: the exported entry
  RunReport of the tarvane executable, for code loaded into its process.

  The record is a plain C struct. Texts are UTF-8, NUL-terminated; a null
  text is an empty one. Booleans are one byte (0 or 1), integers 32-bit
  signed. frm and DS are references to the program's own objects: callers
  outside the program leave them null. The record says its size and
  version first; fields are only ever added at the end under a new version,
  so a record of an older version stays readable.
*/
#ifndef TARVANE_REPORT_H
#define TARVANE_REPORT_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TARVANE_REPINFO_VERSION 1
#define TARVANE_REPINFO_CUSTOMVARS 30

typedef struct TarvaneRepInfo {
    uint32_t Size;    /* sizeof(TarvaneRepInfo) of the caller */
    uint32_t Version; /* TARVANE_REPINFO_VERSION */
    void *frm;        /* null from outside callers */
    void *DS;         /* null from outside callers */
    uint8_t CurrentRec;
    uint8_t Editor;
    uint8_t UserReport;
    uint8_t DoExport;
    uint8_t Email;
    uint8_t NoPreview;
    uint8_t Archive;
    uint8_t HidePrintDialog;
    uint8_t IsBatch;
    uint8_t Reserved[3]; /* zero */
    int32_t DeviceIndex;
    int32_t Copies;
    const char *FileName;
    const char *ExportType;
    const char *ExportFileName;
    const char *EmailTo;
    const char *CCEmailTo;
    const char *BCCEmailTo;
    const char *DisabledDS;
    const char *PList;
    const char *ArchiveFolder;
    const char *ArchiveRef;
    /* Texts; a null entry is an unassigned value. */
    const char *CustomVarValues[TARVANE_REPINFO_CUSTOMVARS];
    const char *VarList;
    const char *ReportName;
    const char *OutputName;
    const char *PrinterName;
    const char *PrintWithKeyValue;
    const char *ScriptName;
    const char *Conditions;
    const char *ParamInfo;
    const char *RequestingSource;
    const char *LayoutID;
} TarvaneRepInfo;

/* Runs the report request in the program. 0 when it was handed to the
   report runner; -1 for a null record, -2 for a record whose size or
   version this program does not read. */
__attribute__((visibility("default"))) int32_t RunReport(const TarvaneRepInfo *Info);

#ifdef __cplusplus
}
#endif

#endif

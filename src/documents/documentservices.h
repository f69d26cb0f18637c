#pragma once
// Services of the shared order and document routines that other
// subsystems call.

#include <QString>

namespace documents {

// Reloads the run's list of computed column names (each followed by ";").
void LoadComputedFieldNames();
// Refuses "reporting" (any letter case) as a database user name.
void CheckDatabaseUserName(const QString &userName);

// Whether the job template has exactly one task that takes part in
// scheduling (TEMPLATETASKS.NOSCHEDULING = 0).
bool IsSingleScheduleTaskTemplate(const QString &TemplateCode);

// --- point-of-sale stations

// The point-of-sale site of the signed-in user (RETURN_POSSITENAME).
QString GetUserPOSSiteName();
// This workstation's station: Exists when POSSTATIONIDS has a row of that
// site and this computer; StationId is the station of this computer
// whatever its site (blank when none). ComputerName is this computer's name.
void FindPosStation(bool &Exists, QString &ComputerName, const QString &SiteName, QString &StationId);

// The forms, printer and devices of one station.
struct PosStationSettings {
    QString ReceiptForm, PrinterName, InvoiceForm, DefaultSalesMode, DrawerCommand, PrintTo, TouchpadFile;
    bool UseDisplay = false;
    int DisplayPort = 0;
};
// The station of that site (both matched without regard to case); a
// missing row gives empty values.
PosStationSettings LoadPosStationSettings(const QString &StationId, const QString &SiteName);
// The settings of the station last chosen at the point-of-sale log-in.
PosStationSettings &currentPosStationSettings();

} // namespace documents

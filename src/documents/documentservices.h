#pragma once
// Services of the shared order and document routines that other
// subsystems call.

#include <QString>

class QWidget;

namespace db {
class DataSet;
}

namespace ui {
class TDBVerticalGrid;
class TGridView;
}

namespace core {
class DocumentHost;
struct DeliveryAddress;
}

namespace documents {

// The routines below as the core and the common routines ask them; the
// program installs it (core::installDocumentHost).
core::DocumentHost &documentHost();


// Whether the job template has exactly one task that takes part in
// scheduling (TEMPLATETASKS.NOSCHEDULING = 0).
bool IsSingleScheduleTaskTemplate(const QString &TemplateCode);

// The address of a COMPANYADDRESSES row by its SYSUNIQUEID (name, site,
// lines, postal code, state, city, country, contact, phone and fax); false
// when there is none.
bool GetDeliveryAddressByID(qint64 UniqueId, core::DeliveryAddress &Address);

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

// --- additional fields (user-defined columns of a module's table)
// ADDITIONALFIELDS has a row for the module; false where the company has
// no such table.
bool AdditionalFieldsExist(const QString &ModuleName);
// Appends, per field of the module in its sort sequence, "," and the
// column (Alias + "." + column when Alias is given) to Fields, its caption
// and "," to Captions and "T," to Flags; Count := the number of fields.
bool BuildAdditionalFieldLists(const QString &ModuleName, QString &Fields, QString &Captions, const QString &Alias,
                               int &Count, QString &Flags);

// Appends "," and the column name for every column of Table (in column
// order) whose name contains "ADDITIONALFIELD_" or "ADDITIONALDATEFIELD_".
void GetAdditionalFieldNames(const QString &Table, QString &Names);

// The captions and visibility of the module's additional fields on the
// rows of an entry grid: a row of a field that the module uses shows under
// the field's caption, the rows of unused fields are hidden.
void ApplyAdditionalFieldsToCardView(ui::TDBVerticalGrid *View, const QString &ModuleName);

// --- positioning and focus
// Moves the dataset to the row whose KeyField equals Value; false for a
// blank value or when no row has it.
bool LocateDataSourceByKey(db::DataSet *DataSet, const QString &KeyField, const QString &Value);
// After a validation message: the focus goes back to the control (in a
// grid, to the cell of the field that was refused).
void FocusFieldControl(QWidget *Control, const QString &FieldName = QString());

} // namespace documents

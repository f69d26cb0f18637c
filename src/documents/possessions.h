#pragma once
// The point-of-sale station, session and sale routines: who operates a
// station, the operator's rights, held sales, payments still to print, the
// stock issues of a sale and the end of day in progress. Each runs its own
// statement on the company database; sessions and the removal of a sale's
// lines commit at once on a transaction of their own, so that the other
// stations see them straight away.

#include "platform/db/decimal.h"

#include <QString>
#include <QStringList>

namespace core {
class PosHost;
}

namespace documents {

// The station routines below as the core and the log-in ask them; the
// program installs it (core::installPosHost).
core::PosHost &posStationsHost();

// --- stations

// The point-of-sale site of a user (RETURN_POSSITENAME); SiteName is left
// as it was when the procedure answers nothing.
void GetPosSiteName(const QString &UserName, QString &SiteName);
// The same for the signed-in user; GetUserPOSSiteName answers it as text.
void GetCurrentUserPosSiteName(QString &SiteName);
QString GetUserPOSSiteName();
// This workstation's station. ComputerName is the client computer of a
// terminal session (its name upper-cased), else this computer's own name;
// Exists when POSSTATIONIDS has a row of that site and that computer;
// StationId is the station of that computer whatever its site (blank when
// none).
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
// The receipt and invoice form names of the stations (POSSTATIONIDS) in
// the order met: the stations in key order, each station's receipt form,
// then its invoice form; each name once, blanks left out.
QStringList GetPOSStationFormNames();

// True when the employee (RESOURCEMASTER, type Employee, the name as
// stored) exists and the password is the stored point-of-sale password (a
// salted hash, letter case counting); an employee with none stored accepts
// only the empty password.
bool ValidateEmployeePOSPassword(const QString &EmployeeName, const QString &Password);

// --- sessions and sales

// A POSSESSIONS row of that station and site exists.
bool PosSessionExists(const QString &StationId, const QString &SiteName);
void OpenPosSession(const QString &EmployeeName, const QString &StationId, const QString &SiteName);
void ClosePosSession(const QString &StationId, const QString &SiteName);
// The sales "OnHold" of that site and operator.
int CountHeldPosSales(const QString &SiteName, const QString &OperatorName);
// The employee's (matched without regard to case) price and date rights
// and the bits of the side functions allowed: bit 0 "Inventory
// Availability" … bit 8 "End of Day". All false and 0 for no employee.
void GetEmployeePosRights(const QString &EmployeeName, bool &CanChangePrice, bool &CanChangeDate,
                          int &RelatedButtonsSecurity);
struct PosOperatorSettings {
    bool CanChangePrice = false, CanChangeDate = false, PaymentOnly = false, DisplayCosts = false;
    int RelatedButtons = 0;
    QString SalesPerson;
};
PosOperatorSettings ReadPosOperatorSettings(const QString &EmployeeName);
bool HasUnprintedPOSPayments(const QString &SaleNumber);
// A line of the sale still has a back-order quantity.
bool HasRemainingPOSLines(const QString &SaleNumber);
bool HasPosPayments(const QString &SaleNumber);
void DeletePosSaleLines(const QString &SaleNumber);
// The stock issues of a sale (CREATE_POSORDERISSUES, DELETE_POSORDERISSUES),
// each committed.
void CreatePosOrderIssues(const QString &SaleNumber);
void DeletePosOrderIssues(const QString &SaleNumber);
// The value-list dialog over Values; Chosen is the entry picked. False
// when nothing was chosen.
bool ChooseFromList(const QString &Caption, const QStringList &Values, QString &Chosen);
// Blank, or the message to show, when the default charges tax code of the
// system settings is missing.
QString CheckDefaultChargesTaxCode();
// An "Open" end of day at the signed-in user's site of this computer's
// station, or of any station that shares its end of day: the station it
// joins (its EODSTATIONID) and the stations joining the same one.
bool HasOpenEndOfDay();

// A payment line of the sale has been posted.
bool IsPOSReceiptPrinted(const QString &SaleNumber);
// The customer's credit term gives credit: its TERMDAYS are not 0 or it
// runs from another date than the "Invoice Date".
bool CustomerHasAccountTerms(const QString &Customer);
// "Cash" or "Account" (CASHSALE_ONACCOUNT) for the billing customer.
void GetCashSaleOnAccountOption(const QString &BillingCustomer, QString &PaymentOption);
QString GetCustomerPaymentOption(const QString &BillingCustomer);
// The amount rounded for cash (RETURN_ROUNDEDAMOUNT) and the difference.
db::Decimal GetRoundedAmount(db::Decimal &RoundedDiff, const db::Decimal &Amount);
// What is still to supply of the sale as a new held sale
// (CREATE_REMAININGPOS), committed; the new sale's number, blank for none.
QString CreateRemainingPOSSale(const QString &OldSaleNumber, int CustomerPaymentNumber);
// One row of POSDRAWEROPENING, committed at once.
void RecordCashDrawerOpening(const QString &OperatorName, const QString &StationId, const QString &SiteName);
// The authorising script of the first payment line of the sale, in the
// order the lines were made, that is not authorised yet and whose method
// names one; false when none.
bool GetPOSPaymentScript(const QString &SaleNumber, QString &ScriptName);
// A new "Open" end of day of the station at the site (CREATE_POSENDOFDAY),
// committed on its own; the new end of day's number.
int CreatePosEndOfDay(const QString &SiteName, const QString &StationId);
// Removes an "Open" end of day and frees the rows it took in
// (REMOVE_POSENDOFDAY), committed on its own; a closed one is refused.
void RemovePosEndOfDay(int EndOfDayNumber);

} // namespace documents

#pragma once
// The point-of-sale station, session and sale routines: who operates a
// station, the operator's rights, held sales, payments still to print, the
// stock issues of a sale and the end of day in progress. Each runs its own
// statement on the company database; sessions and the removal of a sale's
// lines commit at once on a transaction of their own, so that the other
// stations see them straight away.

#include <QString>
#include <QStringList>

namespace documents {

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
// An "Open" end of day at the signed-in user's site for this computer's
// station, or for a station that joins its end of day.
bool HasOpenEndOfDay();

} // namespace documents

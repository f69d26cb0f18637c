/*
 * Declares the documents routines a till needs around a sale and a pos::PosRules of its own, so
 * callers compile against one header. It defines the same struct as pos/posrules.h, and a source
 * file that included both would not compile.
 */
#pragma once
// Stand-in for the session routines and the till's rules until they are
// built beside the schema: the same names and signatures.

#include "platform/db/decimal.h"

#include <QString>
#include <QStringList>

namespace documents {
bool PosSessionExists(const QString &StationId, const QString &SiteName);
void OpenPosSession(const QString &EmployeeName, const QString &StationId, const QString &SiteName);
void ClosePosSession(const QString &StationId, const QString &SiteName);
int CountHeldPosSales(const QString &SiteName, const QString &OperatorName);
void GetEmployeePosRights(const QString &EmployeeName, bool &CanChangePrice, bool &CanChangeDate,
                          int &RelatedButtonsSecurity);
// A default-made value grants nothing: the rights are off and RelatedButtons is 0.
struct PosOperatorSettings {
    bool CanChangePrice = false, CanChangeDate = false, PaymentOnly = false, DisplayCosts = false;
    int RelatedButtons = 0;
    QString SalesPerson;
};
PosOperatorSettings ReadPosOperatorSettings(const QString &EmployeeName);
bool HasUnprintedPOSPayments(const QString &SaleNumber);
bool HasRemainingPOSLines(const QString &SaleNumber);
bool HasPosPayments(const QString &SaleNumber);
void DeletePosSaleLines(const QString &SaleNumber);
void CreatePosOrderIssues(const QString &SaleNumber);
void DeletePosOrderIssues(const QString &SaleNumber);
bool ChooseFromList(const QString &Caption, const QStringList &Values, QString &Chosen);
QString CheckDefaultChargesTaxCode();
bool HasOpenEndOfDay();
} // namespace documents

namespace pos {
// Must keep the same members, types and order as the struct in pos/posrules.h; code compiled
// against differing layouts of one type name would read wrong fields.
struct PosRules {
    QString DefaultPosCustomer;
    bool ScanningMode = false, BackOrdersActive = false, AllowInvoiceConfirmPrint = false, DisplayLineDetail = false,
         UnitPricesIncludeTax = false, NewSaleSignIn = false, EnablePaymentApplication = false,
         AllowWarehouseOverride = false;
    int LaybyDays = 0;
    QString DefaultPaymentStyle, CustomerSelectionStyle;
    db::Money CustomerRequiredValue;
};
PosRules ReadPosRules();
} // namespace pos

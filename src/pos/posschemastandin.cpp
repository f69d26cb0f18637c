/*
 * Answers the session, rights and payment questions with fixed results and does the updates as
 * no-ops, without touching a database: false, 0 or an empty value. With HasPosPayments false, the
 * header check's payment refusals cannot occur. ReadPosRules has the same signature as the one in
 * posrules.cpp, so only one of the two may be linked.
 */
#include "pos/posschemastandin.h"

namespace documents {
bool PosSessionExists(const QString &, const QString &) { return false; }
void OpenPosSession(const QString &, const QString &, const QString &) {}
void ClosePosSession(const QString &, const QString &) {}
int CountHeldPosSales(const QString &, const QString &) { return 0; }
void GetEmployeePosRights(const QString &, bool &CanChangePrice, bool &CanChangeDate, int &RelatedButtonsSecurity)
{
    CanChangePrice = CanChangeDate = false;
    RelatedButtonsSecurity = 0;
}
PosOperatorSettings ReadPosOperatorSettings(const QString &) { return {}; }
bool HasUnprintedPOSPayments(const QString &) { return false; }
bool HasRemainingPOSLines(const QString &) { return false; }
bool HasPosPayments(const QString &) { return false; }
void DeletePosSaleLines(const QString &) {}
void CreatePosOrderIssues(const QString &) {}
void DeletePosOrderIssues(const QString &) {}
bool ChooseFromList(const QString &, const QStringList &, QString &) { return false; }
QString CheckDefaultChargesTaxCode() { return {}; }
bool HasOpenEndOfDay() { return false; }
} // namespace documents

namespace pos {
PosRules ReadPosRules() { return {}; }
} // namespace pos

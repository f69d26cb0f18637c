#pragma once
// Reads of the supply requirements that order screens and the
// required-orders screen share.

#include <QDate>
#include <QString>

namespace documents {

// The latest required date of one demand order's requirements; today when
// it has none (a stored empty or zero date counts as none).
QDate GetLatestRequirementDate(const QString &OrderNumber, const QString &OrderType);
// The latest required date of all requirements; an invalid date when
// there is none.
QDate GetMaxRequirementDate();
inline QDate GetLatestRequiredDateOfAll() { return GetMaxRequirementDate(); }
// How many requirements are to be supplied by that kind ("Purchasing",
// "Assembly", "Transfer").
int CountRequirementsBySupplyFrom(const QString &SupplyFrom);

} // namespace documents

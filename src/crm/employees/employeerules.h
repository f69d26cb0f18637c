#pragma once
// The rules of an employee record that need no screen: the point-of-sale
// buttons an operator sees, kept as one number, and the cost of a unit of
// each labour code the employee charges.

#include "platform/db/decimal.h"

#include <QStringList>

namespace crm {

// The point-of-sale buttons in the order of their bits (bit 0 first).
const QStringList &PosRelatedButtons();
// The number that stores the ticked buttons, and back.
int PosButtonsMask(const QList<bool> &ticked);
bool PosButtonTicked(int mask, int button);

// Fixed overhead + direct labour + the variable overhead percentage of the
// direct labour.
db::Decimal LabourUnitTotalCost(const db::Decimal &labour, const db::Decimal &fixedOverhead,
                                const db::Decimal &variablePercent);

// Why a new employee's name or number cannot be used (blank: it can): the
// name against every resource, the number against the other employees,
// each exactly and then in any letter case.
QString EmployeeNameRefusal(const QString &name);
QString EmployeeNumberRefusal(const QString &number);

} // namespace crm

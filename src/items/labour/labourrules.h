#pragma once
// The rules of labour codes apart from their screens: the defaults of a new
// code, the checks and the standard cost before a code is saved, the rate a
// sell-rate row gives and the checks before one is saved.

#include "platform/db/decimal.h"

#include <QString>

namespace db {
class DataSet;
}

namespace items {

// The values of a new labour code on the entry being inserted: the
// company's default purchase tax group, "Active", no warranty, an
// efficiency of 100 %, one resource and a gap of 5 minutes.
void SetNewLabourDefaults(db::DataSet &Entry);

// Direct cost x (1 + variable overhead % / 100) + fixed overhead, exact.
db::Money LabourStandardCost(const db::Money &DirectCost, const db::Decimal &VariableOverheadPercent,
                             const db::Money &FixedOverhead);

// The checks before the entry is saved, in order; the first that fails
// throws core::RecordRefused. Code and bar code are checked against the
// other codes only when the code is new. A saved code whose standard cost
// was not typed in this edit takes the one its breakdown gives.
void CheckLabourBeforePost(db::DataSet &Entry);

// --- sell rates

// The rate a row gives from the code's standard rate and cost: empty
// (false) for a method that is none of the nine.
struct LabourRateResult {
    bool known = false;
    db::Money rate;
    // The caption of the value column: "$ Value" or "% Value".
    QString valueCaption;
};
LabourRateResult LabourRateOf(const QString &Method, const db::Money &StandardRate, const db::Money &StandardCost,
                              const db::Decimal &Value);

// The checks before a rate row is saved; the first that fails throws
// core::RecordRefused. A new row may not repeat the code's rate level in
// any letter case (an edited one is held to that by the database).
void CheckLabourRateBeforePost(db::DataSet &Row);

// The message of a labour code's second row for one rate level.
inline const QString kDuplicateRateLevels = QStringLiteral("Sorry - Duplicate Rate Levels are not allowed");

} // namespace items

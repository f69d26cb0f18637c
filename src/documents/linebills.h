#pragma once
// The bill of material a custom product's rules script builds for the one
// sales or job order line it configures: header, steps, resources,
// component lines and properties, the header's durations, instructions and
// lead time, and further lines on the same order. Each routine writes one
// statement in the caller's transaction (started when it is not active and
// committed after the statement, unless a unit of work is open on it) and
// answers the rows it touched. JobLine chooses the JOBBOM… tables keyed by
// JOBLINESYSUNIQUEID, else the SALESBOM… tables keyed by
// SALESLINESYSUNIQUEID; LineKey is the order line's SYSUNIQUEID. No value
// is checked: database errors reach the caller unchanged.

#include "platform/db/decimal.h"

#include <QString>

namespace db {
class Transaction;
}

namespace documents {

// The line key and item every row of one line's bill carries.
struct LineBill {
    QString ItemCode;
    bool JobLine = false;
    qint64 LineKey = 0;
    db::Transaction *Transaction = nullptr;
};

// Inserts the bill's header. With ReplaceExisting the rows of the five
// bill tables with this line key and item go first, in the same commit, so
// that configuring a line again replaces its bill and never doubles it.
int AddLineBOMHeader(const LineBill &Bill, const QString &ItemDescription, bool ReplaceExisting);
int AddLineBOMStep(const LineBill &Bill, const QString &StepName, int StepSequence, const QString &StepDescription,
                   const QString &StepInstructions);
int AddLineBOMResource(const LineBill &Bill, const QString &StepName, const QString &ResourceType,
                       const QString &ResourceName);
int AddLineBOMLine(const LineBill &Bill, const QString &StepName, const QString &CodeType, const QString &LineCode,
                   double LineQty, int LineNumber, double ScrapPercent, const QString &RunOrSetup,
                   const QString &PosReference, const QString &LineInstructions);
int AddLineBOMProperty(const LineBill &Bill, const QString &PropertyName, const QString &PropertyValue);

// The header's updates (by line key and item): 0 when no header was
// inserted first. A scale blank after trimming is stored as "Minutes".
int SetLineBOMSetupDuration(const LineBill &Bill, double SetupDuration, const QString &SetupDurationScale);
int SetLineBOMRunDuration(const LineBill &Bill, double RunDuration, const QString &RunDurationScale);
int SetLineBOMInstructions(const LineBill &Bill, const QString &BOMInstructions);
int SetLineBOMLeadTime(const LineBill &Bill, int LeadTime);

// One more line on the order that holds the custom product (a job order
// for a job line, else a sales order): numbered after the order's last,
// its texts from ITEMMASTER for "Item Code" and from DESCRIPTORMASTER for
// any other code type (AlternateDescription when not blank), taxed from the
// matrix for Customer, and priced by the engine at the order's date with
// UnitPrice as an override (PRICEOVERRIDE true). The rows inserted (1).
int AddCustomProductOrderLine(const LineBill &Bill, const QString &OrderNumber, const QString &Customer,
                              const QString &CodeType, const QString &LineCode, const db::Decimal &LineQty,
                              const db::Money &UnitPrice, const QString &AlternateDescription);

} // namespace documents

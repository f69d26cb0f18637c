#pragma once
// What the order-availability screens do with a run, without a window: the
// settings of a new run, and the release, print and delivery loops over the
// orders the run flagged available (ORDERAVAILABILITYORDERS.ISAVAILABLE =
// 1). The allocation itself is the database's (ORDERAVAILABILITY_GENERATE).
//
// The loops commit each order's updates as they go, in transactions of
// their own: an error part-way leaves the orders already done released or
// delivered.

#include "core/outputhost.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class DataSet;
}

namespace inventory {

// Fills a new ORDERAVAILABILITY row (in insert) from the replenishment
// rules when they have a row: the priority words, the include flags, the
// policy, the two horizons counted from Today and, when ReceiptNumber is
// given, the restriction to that receipt. Without a rules row the options
// stay empty and the receipt is not preset. True when the rules were found.
bool FillNewAvailabilityRun(db::DataSet &Settings, const QString &ReceiptNumber, const QDate &Today);

// The order classes "Open to InProgress" releases.
enum class AvailabilityRelease { Jobs, Assemblies, Counter };
// "Job", "Assembly" or "Counter", as the question names them.
QString AvailabilityReleaseClass(AvailabilityRelease Release);
// "Are you sure you wish to release all available " + class + " Orders?"
QString AvailabilityReleaseQuestion(AvailabilityRelease Release);
// Sets "InProgress" on every available order of the class that is "Open"
// in the run: on its header, and on its run rows, only where the header
// was still "Open" when updated (an order closed or started at another
// workstation meanwhile keeps its status). Counter: only sales orders of
// style "Counter". The number of orders released.
int ReleaseAvailableOrders(AvailabilityRelease Release);

// The available sales rows without a delivery, in sequence.
QStringList AvailableSalesWithoutDelivery();
struct DeliveryRunResult {
    int Created = 0;
    int SkippedCreditStop = 0;
    int SkippedNotDelivery = 0;
    int SkippedClosed = 0;
    int NothingDue = 0;
};
// For each order of style "Delivery", not "Closed", whose billing
// customer (else customer) is not on credit stop: a delivery of its lines
// due by UpTo. A created one's number goes on the order's run rows, which
// move from "Open" to "InProgress".
DeliveryRunResult CreateAvailableDeliveries(const QStringList &OrderNumbers, const QDate &UpTo);

// The entries of the "Print" menu, in order.
struct AvailabilityPrintEntry {
    const char *caption;
    const char *orderClass; // "Job", "Assembly", "Delivery" or "Counter"
    const char *output;
    bool asks;          // asks before printing
    bool notPrinted;    // skips orders already printed
    bool jobConditions; // the job's layout conditions and e-mail address
    bool pickParameters;
};
const QList<AvailabilityPrintEntry> &AvailabilityPrintEntries();
// "Are you sure you wish to print available " + class + " Orders Not Printed?"
QString AvailabilityPrintQuestion(const AvailabilityPrintEntry &Entry);
// One output run per available order of the entry's class, in sequence,
// orders already printed left out where the entry says so.
QList<core::OutputRunArgs> AvailabilityPrintRuns(const AvailabilityPrintEntry &Entry);

} // namespace inventory

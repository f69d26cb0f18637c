#pragma once
// Reads of the supply requirements that order screens and the
// required-orders screen share.

#include <QDate>
#include <QString>

namespace db {
class Transaction;
}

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

// --- the sources of requirements and the work a generation run hands to
// the database. Each runs in Transaction when one is given (a run's unit
// of work), else in a transaction of its own that commits at once.

// The line-source table that holds the requirement's source row Key:
// "Job" JOBLINESOURCE, then JOBLINECONTENTSSOURCE; "Sales" SALESLINESOURCE,
// then SALESLINECONTENTSSOURCE; "Assembly" ASSEMBLYLINESOURCE (the later
// table wins). False, with an empty name, when none holds it.
bool FindRequirementSourceTable(QString &Table, const QString &ParentOrderType, qint64 Key,
                                db::Transaction *Transaction = nullptr);
// The source row marked as supplied: REQUIREMENTGENERATED true and
// PURCHASEORDERNUMBER = OrderText, so that its requirement is not made
// again. Table must be one of the line-source tables above.
void MarkRequirementSourceGenerated(const QString &Table, const QString &OrderText, qint64 Key,
                                    db::Transaction *Transaction = nullptr);
// CONSOLIDATE_PO: the order's like lines merged.
void ConsolidatePurchaseOrder(const QString &OrderNumber, db::Transaction *Transaction = nullptr);
// UPDATE_REQORDERFILTER: the user's latest-generated filter of the screen
// ("Purchase Orders", "Assembly Orders") pointed at the run's orders.
void UpdateRequiredOrderFilter(const QString &User, const QString &ScreenName, qint64 GeneratedID,
                               db::Transaction *Transaction = nullptr);
// CREATE_ASSEMBLYLINES: an order's lines from the item's own bill.
void CreateAssemblyLines(const QString &ItemCode, const QString &OrderNumber, double OrderQty, qint64 HeaderKey,
                         db::Transaction *Transaction = nullptr);
// CREATE_JOBASSEMBLYLINES / CREATE_SALESASSEMBLYLINES: a custom product's
// lines from the bill of its job or sales line.
void CreateJobAssemblyLines(const QString &ItemCode, const QString &OrderNumber, qint64 JobLineKey, double OrderQty,
                            qint64 HeaderKey, db::Transaction *Transaction = nullptr);
void CreateSalesAssemblyLines(const QString &ItemCode, const QString &OrderNumber, qint64 SalesLineKey,
                              double OrderQty, qint64 HeaderKey, db::Transaction *Transaction = nullptr);
// A BOMMASTER row has the item as its ITEMCODE.
bool ItemHasBOM(const QString &ItemCode, db::Transaction *Transaction = nullptr);

} // namespace documents

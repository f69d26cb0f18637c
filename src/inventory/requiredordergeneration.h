#pragma once
// The generation of supply orders from selected requirements, apart from
// the screen: the selected set, the grouping into orders, and each order
// written whole. Every order (a transfer with its item rows, a purchase
// order with its lines, allocations and tidied lines) is one document saved
// in one unit of work together with the deletion of exactly the
// requirements it consumes and the marking of their sources, so an order is
// all there or not there and each requirement ends on one order. A
// requirement another workstation consumed first leaves its order unmade
// and that order's other requirements listed.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace inventory {

inline const QString kPurchaseCombined = QStringLiteral("Combine requirements into single order by Supplier");
inline const QString kPurchaseSeparate = QStringLiteral("Create separate orders for each demand source");
inline const QString kGenerationCancelled = QStringLiteral("Order generation was cancelled");
inline const QString kAssemblySeparate = QStringLiteral("Individual Assembly Orders for each demand source");
inline const QString kAssemblyCombined = QStringLiteral("Combine requirements into single Assembly Orders by Item Code");

// One selected requirement as the run reads it.
struct SelectedRequirement {
    qint64 id = 0;
    qint64 sourceKey = 0; // HEADERSYSUNIQUEID
    QString site, supplier, orderType, demandOrderType, demandOrderNumber, parentOrderType;
    QString codeType, code, supplyUnit, catalogue;
    QString sourceTable; // the line-source table holding sourceKey, if any
    QString demandUnit, assemblyVersion, customBatchNo;
    bool customProduct = false;
    qint64 customBomId = 0;
    bool fixedPrice = false;
    double unitPrice = 0;
    double qty = 0;
    QDate requiredDate, supplyDate;
};

// A line of an order to be made: the summed quantity of its requirements.
struct PlannedLine {
    QList<const SelectedRequirement *> from;
    double qty = 0;
    bool fixedPrice = false; // the fixed price is honoured
};

// A purchase order or transfer to be made.
struct PlannedOrder {
    QString site, supplier, orderType;
    // An assembly order: its item, unit, quantity and source.
    QString itemCode, unit, sourceType, sourceReference;
    double qty = 0;
    QDate orderDate, requiredDate;
    QList<PlannedLine> lines;
    QList<qint64> requirementIds() const;
};

// The purchase orders the selected rows give: combined, one order per site
// and supplier with every row of theirs; separate, one per supplier, order
// type, demand order and required date whatever the site (the first site
// of the walk), fixed prices not applied.
QList<PlannedOrder> PlanPurchaseOrders(const QList<SelectedRequirement> &Rows, bool Combined);
// The transfers: one per site and supply date, a line per requirement.
QList<PlannedOrder> PlanTransfers(const QList<SelectedRequirement> &Rows);
// The assembly orders of the item-code rows: combined, one per site, code
// and unit for stock (sourced by the one demand order among them, else
// "Generated" / "Various"); else one per requirement for its demand.
QList<PlannedOrder> PlanAssemblyOrders(const QList<SelectedRequirement> &Rows, bool Combined);

// What a run needs besides the keys.
struct GenerationRun {
    QString reqFor;       // "Purchase Orders", "Assembly Orders" or "Transfers"
    bool combined = true; // the grouping
    QString explosionPolicy; // assembly: "Single Level", "Multi Level", "None"
    QDate today = QDate::currentDate();
    qint64 generatedId = 0;
    QList<qint64> selected;
    // Asks a hand-typed order number; false when the user gave up.
    std::function<bool(const QString &Prefix, const QString &Kind, QString &Number)> askNumber;
    // After each order: false stops the run (cancelled).
    std::function<bool(int Done, int Total)> progress;
};

struct GenerationOutcome {
    QStringList orders;       // the numbers made, in order
    QList<qint64> consumed;   // requirements on them
    QList<qint64> leftListed; // requirements of orders another workstation took a part of
    QList<qint64> madeNothing; // selected rows that make no order (deleted after the orders)
    int ordersPlanned = 0;
};

// The run's key: the next value of the generator "SYSUNIQUEID".
qint64 DrawGeneratedId();

// Makes the orders of the selected requirements, in order. A failure ends
// the run: the orders before it stay, the failed one leaves nothing, Out
// holds what was made, and the error goes on (a cancelled number or
// progress as core::RecordRefused with kGenerationCancelled).
void GenerateRequiredOrders(const GenerationRun &Run, GenerationOutcome &Out);

} // namespace inventory

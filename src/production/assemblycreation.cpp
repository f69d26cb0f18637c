/*
 * Builds a new assembly order by one of two routes, picked by whether the answers name an order to
 * copy: a scaled copy of that order, or an order made from the item's bill of material. Both
 * routes fill one shared map of header values, pass it to a NewOrderDocument that gathers the
 * child rows, and save header and rows together. Work that needs stored rows comes after that
 * save: the additional-field values on the copy route, the lines the database makes on the bill
 * route. The unit of work commits last, so an exception on the way leaves before the commit.
 */
#include "production/assemblycreation.h"
#include "production/productionrows.h"

#include "common/existencetests.h"
#include "common/generators.h"
#include "common/rowreads.h"
#include "common/sqlbuilders.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "documents/assemblyorderdocument.h"
#include "documents/bomversions.h"
#include "documents/document.h"
#include "documents/documentscreen.h"
#include "documents/workingtime.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

#include <QDateTime>
#include <QStringList>
#include <cmath>

namespace production {

namespace {

using Row = QVariantMap;


// What a copied row must not bring along: its own key, its audit stamps and its order number. The
// copying code puts the new order number back after the removal.
const QStringList kSystemColumns = {QStringLiteral("SYSUNIQUEID"), QStringLiteral("SYSDATECREATED"),
                                    QStringLiteral("SYSUSERCREATED"), QStringLiteral("SYSDATEMODIFIED"),
                                    QStringLiteral("SYSUSERMODIFIED"), QStringLiteral("ORDERNUMBER")};

// The row is taken by value, so the caller's source row stays whole. copyOrderChildren depends on
// that: it still reads the old SYSUNIQUEID from the source after the copy has lost it. Removing a
// column the row does not have does nothing.
Row withoutColumns(Row R, const QStringList &Columns)
{
    for (const QString &c : kSystemColumns)
        R.remove(c);
    for (const QString &c : Columns)
        R.remove(c);
    return R;
}

// The column name becomes part of the SQL text, because a bound parameter cannot stand for a
// column; pass a name fixed in the code. The alias F gives the value one key to be read by,
// whichever column was asked for.
QVariant creationRule(const char *Column, db::Transaction *T)
{
    return ReadProductionRow(QStringLiteral("select first 1 %1 as F from ASSEMBLYRULES").arg(QLatin1String(Column)), {}, T)
        .value(QStringLiteral("F"));
}

// Callers do not test the result. For a value that is missing, the description and unit go into
// the header as null, and a missing LEADTIME counts as 0 days.
Row itemRow(const QString &Item, db::Transaction *T)
{
    return ReadProductionRow(QStringLiteral("select ITEMDESCRIPTION, ITEMUNIT, LEADTIME from ITEMMASTER where ITEMCODE=:I"),
                       {{QStringLiteral("I"), Item}}, T);
}

// Runs before either route fills the header, and neither route writes these columns afterwards. A
// copy therefore starts at zero however far its source had got.
void zeroProgress(Row &H)
{
    for (const char *c : {"COMPLETEQTY", "QTYPERCENTAGE", "PLANNEDCOSTS", "ACTUALCOSTS", "COSTPERCENTAGE", "WIPVALUE"})
        H.insert(QLatin1String(c), 0);
}

// The new order as one document: its header and the rows of its steps,
// resources, outputs and lines, held until the one save.
class NewOrderDocument {
public:
    // The header record is started here, so that header() has a new record to write into and a key
    // to return.
    NewOrderDocument() : m_order(AssemblyOrderDocument()) { m_order.newRecord(); }

    // Returns the key of the header before anything is saved; lines need it for HEADERSYSUNIQUEID.
    // Names the header set does not have are skipped without a message. Row is a sorted map, so
    // the fields are set in alphabetical order and not in the order the caller inserted them:
    // nothing may depend on one header field being set before another.
    qint64 header(const Row &Values)
    {
        db::SqlDataSet &h = m_order.header();
        for (auto it = Values.begin(); it != Values.end(); ++it)
            if (db::Field *f = h.findField(it.key()))
                f->setValue(storedValue(it.value()));
        return h.fieldByName(QStringLiteral("SYSUNIQUEID")).asInt64();
    }

    // The new row's key.
    qint64 add(const char *Set, const Row &Values)
    {
        QVariantMap values;
        for (auto it = Values.begin(); it != Values.end(); ++it)
            values.insert(it.key(), storedValue(it.value()));
        // The key returned next is read from the set's current row, so this relies on addLine
        // leaving the set on the row it has just added.
        m_order.addLine(QLatin1String(Set), values);
        return m_order.lines(QLatin1String(Set)).fieldByName(QStringLiteral("SYSUNIQUEID")).asInt64();
    }

    void save() { m_order.save(); }

private:
    // A date never given is stored as no date.
    static QVariant storedValue(const QVariant &Value)
    {
        // A QVariant made from an invalid QDate still has the date type, so it has to be turned
        // into an empty one here. This happens when a copied order has no REQUIREDDATE: its start
        // and finish are then invalid dates. Values of other types, QDateTime included, pass
        // through unchanged.
        return Value.typeId() == QMetaType::QDate && !Value.toDate().isValid() ? QVariant() : Value;
    }
    documents::TDocument m_order;
};

// The old and new keys of copied rows ("old=new"), for their additional
// fields.
struct CopiedKeys {
    // Pairs are kept for steps and lines, the two child sets whose additional fields
    // copyOrderAdditionalFields carries over. Resources and outputs are copied without them.
    QStringList Steps, Lines;
};

// Copies the source order's steps, resources, outputs other than the main
// product and lines under the new header.
CopiedKeys copyOrderChildren(const QString &Source, const QString &Number, qint64 HeaderId, double Factor,
                             NewOrderDocument &Order, db::Transaction *T)
{
    // Rows are only added to the document here; storing them is left to the caller's save. The
    // additional fields cannot be copied yet for that reason, and the key pairs are handed back
    // instead.
    CopiedKeys copied;
    const QVariantMap key{{QStringLiteral("N"), Source}};
    for (const Row &s : ReadProductionRows(QStringLiteral("select * from ASSEMBLYSTEPS where ORDERNUMBER=:N "
                                                    "order by STEPSEQUENCE"),
                                     key, T)) {
        // The source's step status is left out, so a step already finished there is not copied as
        // finished.
        Row r = withoutColumns(s, {QStringLiteral("STEPSTATUS")});
        r.insert(QStringLiteral("ORDERNUMBER"), Number);
        // The old key comes from the source row s, since r no longer has one. A step with key 15
        // whose copy gets key 42 is noted as "15=42".
        copied.Steps << s.value(QStringLiteral("SYSUNIQUEID")).toString() + QLatin1Char('=')
                            + QString::number(Order.add("Steps", r));
    }
    // Resources are copied as they stand: no quantity is scaled with the order.
    for (const Row &s : ReadProductionRows(QStringLiteral("select * from ASSEMBLYRESOURCES where ORDERNUMBER=:N"), key, T)) {
        Row r = withoutColumns(s, {});
        r.insert(QStringLiteral("ORDERNUMBER"), Number);
        Order.add("Resources", r);
    }
    // The main product is left out. "is distinct from" also lets rows with a null OUTPUTSTYLE
    // through; a plain <> would give null for them and drop them from the copy.
    for (const Row &s : ReadProductionRows(QStringLiteral("select * from ASSEMBLYOUTPUTS where ORDERNUMBER=:N and "
                                                    "OUTPUTSTYLE is distinct from 'MainProduct'"),
                                     key, T)) {
        Row r = withoutColumns(s, {});
        r.insert(QStringLiteral("ORDERNUMBER"), Number);
        // The planned output grows with the order, while the received, scrapped and remaining
        // quantities are reset, since the select brought the source's values along.
        r.insert(QStringLiteral("OUTPUTQTY"), s.value(QStringLiteral("OUTPUTQTY")).toDouble() * Factor);
        r.insert(QStringLiteral("RECEIPTEDQTY"), 0);
        r.insert(QStringLiteral("SCRAPQTY"), 0);
        r.insert(QStringLiteral("OUTPUTREMAININGQTY"), 0);
        Order.add("Outputs", r);
    }
    for (const Row &s : ReadProductionRows(QStringLiteral("select * from ASSEMBLYLINES where ORDERNUMBER=:N "
                                                    "order by STEPSEQUENCE, LINENUMBER"),
                                     key, T)) {
        // The issued and remaining quantities are removed and not set again, so no value for them
        // is passed from here; LINESTATUS is removed too, but gets "Open" below.
        Row r = withoutColumns(s, {QStringLiteral("LINESTATUS"), QStringLiteral("TOTALISSUEDQTY"),
                                   QStringLiteral("REMAININGQTY")});
        r.insert(QStringLiteral("ORDERNUMBER"), Number);
        // The copy belongs to the new header, not to the source's.
        r.insert(QStringLiteral("HEADERSYSUNIQUEID"), HeaderId);
        r.insert(QStringLiteral("LINESTATUS"), QStringLiteral("Open"));
        // Scaled by the same factor as the outputs, so a line of 4 in an order of 10 becomes 10 in
        // a copy of 25.
        r.insert(QStringLiteral("ORDERQTY"), s.value(QStringLiteral("ORDERQTY")).toDouble() * Factor);
        copied.Lines << s.value(QStringLiteral("SYSUNIQUEID")).toString() + QLatin1Char('=')
                        + QString::number(Order.add("Lines", r));
    }
    return copied;
}

// The copied rows' additional-field values, once the rows are stored.
void copyOrderAdditionalFields(const QString &Source, const QString &Number, const CopiedKeys &Copied,
                               db::Transaction *T)
{
    // The header's values are found by order number alone, since an order has one header. Lines
    // and steps are several to an order, so they need the key pairs to match each old row to its
    // copy.
    common::CopyAdditionalFieldValues(QStringLiteral("ASSEMBLYHEADER"), QStringLiteral("ORDERNUMBER"), Source,
                                      QStringLiteral("ORDERNUMBER"), Number, T);
    common::CopyLineAdditionalFieldValues(QStringLiteral("ASSEMBLYLINES"), QStringLiteral("ORDERNUMBER"), Source,
                                          Copied.Lines, T);
    common::CopyLineAdditionalFieldValues(QStringLiteral("ASSEMBLYSTEPS"), QStringLiteral("ORDERNUMBER"), Source,
                                          Copied.Steps, T);
}

// The bill's steps, as the order's routing.
void CopyBOMStepsToOrder(const QString &Key, const QString &Number, NewOrderDocument &Order, db::Transaction *T)
{
    // The selected columns go into the order's steps under the same names, so nothing has to be
    // stripped or renamed. A column added to this select must be called the same in both tables.
    for (const Row &s : ReadProductionRows(QStringLiteral("select STEPSEQUENCE, STEPNAME, STEPDESCRIPTION, DEPARTMENTCODE, "
                                                    "STEPINSTRUCTIONS, STEPOVERLAP, OVERLAPMINUTES, BUFFERMINUTES "
                                                    "from BOMSTEPS where ITEMCODE=:K order by STEPSEQUENCE"),
                                     {{QStringLiteral("K"), Key}}, T)) {
        Row r = s;
        r.insert(QStringLiteral("ORDERNUMBER"), Number);
        Order.add("Steps", r);
    }
}

// The bill's resources on the same steps.
void CopyBOMResourcesToOrder(const QString &Key, const QString &Number, NewOrderDocument &Order,
                              db::Transaction *T)
{
    // STEPSEQUENCE and STEPNAME are what tie a resource to its step, so they have to be carried
    // over together with those of CopyBOMStepsToOrder, read with the same Key.
    for (const Row &s : ReadProductionRows(QStringLiteral("select STEPSEQUENCE, STEPNAME, RESOURCETYPE, RESOURCENAME "
                                                    "from BOMRESOURCES where ITEMCODE=:K order by STEPSEQUENCE"),
                                     {{QStringLiteral("K"), Key}}, T)) {
        Row r = s;
        r.insert(QStringLiteral("ORDERNUMBER"), Number);
        Order.add("Resources", r);
    }
}

// The lines and by-products: the database makes them from the version.
void CreateOrderLinesFromBOM(const NewAssemblyAnswers &A, const CreatedAssemblyOrder &Made, db::Transaction *T)
{
    // Takes the item code and version as answered, not the bill key that the steps and resources
    // are read with. The header key and number refer to the saved order, so this has to run after
    // the save.
    documents::CreateAssemblyLinesVersion(A.ItemCode, A.Version, A.Qty, Made.HeaderId, Made.OrderNumber, T);
}

} // namespace

documents::DocumentDecl AssemblyOrderDocument()
{
    return documents::AssemblyOrderDocument();
}

double AssemblyRunDuration(double Duration, double Qty, double Per)
{
    // A bill of 30 per 10 pieces gives 30 * (25 / 10) = 75 for a quantity of 25. The result stays
    // in the bill's own scale, and a negative Qty gives a negative duration.
    return Duration * (Qty / (Per > 0 ? Per : 1.0));
}

qint64 AssemblyDurationMinutes(double Duration, const QString &Scale)
{
    // Starts from the value as minutes and multiplies for the two larger scales, whose names are
    // matched without regard to case. 1.5 "Hours" gives 90 and 0.5 "Days" gives 720.
    double minutes = Duration;
    if (Scale.compare(QLatin1String("Hours"), Qt::CaseInsensitive) == 0)
        minutes = Duration * 60;
    else if (Scale.compare(QLatin1String("Days"), Qt::CaseInsensitive) == 0)
        minutes = Duration * 24 * 60;
    // Rounds to the nearest minute, halves away from zero: 2.5 becomes 3.
    return qint64(std::llround(minutes));
}

QDateTime AssemblyRunFinish(const documents::WorkingWeek &Week, const QDate &Start, qint64 RunMinutes)
{
    // Counting begins at midnight of the start day; finding the first working moment is left to
    // AddWorkingTime.
    QDateTime from(Start, QTime(0, 0));
    try {
        return documents::AddWorkingTime(Week, from, RunMinutes);
    } catch (const documents::NoWorkingDay &) {
        // A company without a working day: the run as plain elapsed time.
        return from.addSecs(60 * RunMinutes);
    }
}

// The answers decide the route: a non-blank CopyOrder wins over the bill of material. Each route
// ends with its own save, commit and return, and a new one must do the same, because a return
// without the commit would report an order that was not kept.
CreatedAssemblyOrder CreateAssemblyOrder(const NewAssemblyAnswers &A, const QDate &Today)
{
    db::UnitOfWork unit(core::dmModule()->WriteTransaction);
    db::Transaction *T = unit.transaction();
    CreatedAssemblyOrder made;
    // Trimmed before the existence test, so that a number typed with a stray blank is compared,
    // and stored, in the same form as the others.
    QString number = A.OrderNumber.trimmed();
    // With automatic numbering the typed number is ignored and replaced by one made from the
    // generator and the prefix in the rules.
    if (A.AutomaticNumbering) {
        documents::DocumentNumberingDecl numbering;
        numbering.keyField = QStringLiteral("ORDERNUMBER");
        numbering.generator = QStringLiteral("ASSEMBLYORDERNO");
        number = documents::NextFreeNumber(numbering, QStringLiteral("ASSEMBLYHEADER"),
                                           db::variantText(creationRule("ORDERNUMBERPREFIX", T)));
    } else if (common::RecordExists(QStringLiteral("ASSEMBLYHEADER"), QStringLiteral("ORDERNUMBER"), number)) {
        throw core::RecordRefused(QStringLiteral("Sorry, this Assembly Number exists"));
    }
    made.OrderNumber = number;
    // Values common to both routes. Later inserts under the same name replace what is here, since
    // the map holds one value for each name.
    Row h{{QStringLiteral("ORDERNUMBER"), number},
          {QStringLiteral("PRINTSTATUS"), QStringLiteral("Not Printed")},
          {QStringLiteral("ORDERSTATUS"), QStringLiteral("Open")},
          {QStringLiteral("SOURCESYSUNIQUEID"), 0},
          {QStringLiteral("SOURCENAME"), QStringLiteral("For Inventory")}};
    zeroProgress(h);

    // On this route the order date and required date come from the source and the quantity from
    // CopyQty; the answers' ItemCode, Version, Qty, OrderDate and RequiredDate are not used.
    if (!A.CopyOrder.trimmed().isEmpty()) {
        const Row src = ReadProductionRow(QStringLiteral("select * from ASSEMBLYHEADER where ORDERNUMBER=:N"),
                                    {{QStringLiteral("N"), A.CopyOrder.trimmed()}}, T);
        if (src.isEmpty())
            throw core::RecordRefused(QStringLiteral("Please select an Order to copy"));
        // From here on the number is the one the stored header holds, not the one typed, so the
        // child rows are looked up by the exact stored value.
        const QString source = src.value(QStringLiteral("ORDERNUMBER")).toString();
        // A new code changes the header's item, description and unit. The steps, resources and
        // lines are still copied from the source order.
        if (A.UseNewCode) {
            const Row item = itemRow(A.NewItemCode, T);
            h.insert(QStringLiteral("ITEMCODE"), A.NewItemCode);
            h.insert(QStringLiteral("ITEMDESCRIPTION"), item.value(QStringLiteral("ITEMDESCRIPTION")));
            h.insert(QStringLiteral("ITEMUNIT"), item.value(QStringLiteral("ITEMUNIT")));
        } else {
            for (const char *c : {"ITEMCODE", "ITEMDESCRIPTION", "ITEMUNIT"})
                h.insert(QLatin1String(c), src.value(QLatin1String(c)));
        }
        for (const char *c : {"ORDERDATE", "REQUIREDDATE", "LEADTIME", "ORDERDURATION", "DURATIONSCALE"})
            h.insert(QLatin1String(c), src.value(QLatin1String(c)));
        // The start is counted back from the required date: 20 March with a lead time of 5 starts
        // on 15 March. Without a required date there is nothing to count from and the start stays
        // empty. Unlike the bill route, this one does not move a past start up to Today.
        const QDate required = src.value(QStringLiteral("REQUIREDDATE")).toDate();
        const QDate start = required.isValid()
                                ? required.addDays(-src.value(QStringLiteral("LEADTIME")).toInt())
                                : QDate();
        h.insert(QStringLiteral("ORDERSTARTDATE"), start);
        h.insert(QStringLiteral("ORDERFINISHDATE"), start);
        h.insert(QStringLiteral("SOURCETYPE"), QStringLiteral("Copied"));
        h.insert(QStringLiteral("SOURCEREFERENCE"), source);
        h.insert(QStringLiteral("ORDERQTY"), A.CopyQty);
        const double sourceQty = src.value(QStringLiteral("ORDERQTY")).toDouble();
        // An order of 10 copied as 25 gives a factor of 2.5. A source quantity of 0 or below gives
        // 0, which avoids the division and leaves the copied lines and outputs with a quantity of
        // 0.
        const double factor = sourceQty > 0 ? A.CopyQty / sourceQty : 0;
        NewOrderDocument order;
        made.HeaderId = order.header(h);
        const CopiedKeys copied = copyOrderChildren(source, number, made.HeaderId, factor, order, T);
        order.save();
        copyOrderAdditionalFields(source, number, copied, T);
        unit.commit();
        return made;
    }

    // From the item's bill of material.
    QString key = A.ItemCode;
    // Without a version the bill is looked up by the item code itself. With one, an empty message
    // means the version is accepted, and GetBOMItemCode then gives the key under which the steps
    // and resources are read.
    if (!A.Version.trimmed().isEmpty()) {
        const QString message = documents::CheckBOMVersion(A.ItemCode, A.Version, T);
        if (!message.isEmpty())
            throw core::RecordRefused(message);
        key = documents::GetBOMItemCode(A.ItemCode, A.Version, T);
    }
    const Row item = itemRow(A.ItemCode, T);
    h.insert(QStringLiteral("ITEMCODE"), A.ItemCode);
    h.insert(QStringLiteral("ASSEMBLYVERSION"), A.Version);
    h.insert(QStringLiteral("ITEMDESCRIPTION"), item.value(QStringLiteral("ITEMDESCRIPTION")));
    h.insert(QStringLiteral("ITEMUNIT"), item.value(QStringLiteral("ITEMUNIT")));
    h.insert(QStringLiteral("ORDERDATE"), A.OrderDate);
    h.insert(QStringLiteral("REQUIREDDATE"), A.RequiredDate);
    h.insert(QStringLiteral("SOURCETYPE"), QStringLiteral("Manual"));
    h.insert(QStringLiteral("SOURCEREFERENCE"), QString());
    h.insert(QStringLiteral("ORDERQTY"), A.Qty);
    const Row bom = ReadProductionRow(QStringLiteral("select ASSEMBLYLEADTIME, ASSEMBLYDURATION, ASSEMBLYDURATIONSCALE, "
                                               "ASSEMBLYINSTRUCTIONS, ASSEMBLYDURATIONPER, SETUPDURATION, "
                                               "SETUPDURATIONSCALE from BOMMASTER where ITEMCODE=:K and "
                                               "ASSEMBLYVERSION=:V"),
                                {{QStringLiteral("K"), key}, {QStringLiteral("V"), A.Version}}, T);
    // An item without a bill still gets an order, with a duration of 0, the item's own lead time
    // and a finish equal to its start. CreateOrderLinesFromBOM is not called here, as there is no
    // version to make lines from.
    if (bom.isEmpty()) {
        const int lead = item.value(QStringLiteral("LEADTIME")).toInt();
        const QDate start = A.RequiredDate.addDays(-lead);
        h.insert(QStringLiteral("LEADTIME"), lead);
        h.insert(QStringLiteral("ORDERDURATION"), 0);
        h.insert(QStringLiteral("DURATIONSCALE"), QStringLiteral("Hours"));
        h.insert(QStringLiteral("ORDERSTARTDATE"), start);
        h.insert(QStringLiteral("ORDERFINISHDATE"), start);
        NewOrderDocument order;
        made.HeaderId = order.header(h);
        // No bill means no steps to copy, so one step with sequence 10 is added to give the order
        // a routing.
        order.add("Steps", {{QStringLiteral("ORDERNUMBER"), number},
                            {QStringLiteral("STEPSEQUENCE"), 10},
                            {QStringLiteral("STEPNAME"),
                             db::variantText(ReadProductionRow(QStringLiteral("select first 1 DEFAULTSTEPNAME from "
                                                                              "SYSTEMMASTER"),
                                                               {}, T)
                                                 .value(QStringLiteral("DEFAULTSTEPNAME")))},
                            {QStringLiteral("STEPDESCRIPTION"), QStringLiteral("Assembly of ") + A.ItemCode}});
        order.save();
        unit.commit();
        return made;
    }
    const int lead = bom.value(QStringLiteral("ASSEMBLYLEADTIME")).toInt();
    const double duration = bom.value(QStringLiteral("ASSEMBLYDURATION")).toDouble();
    const double per = bom.value(QStringLiteral("ASSEMBLYDURATIONPER")).toDouble();
    const QString scale = bom.value(QStringLiteral("ASSEMBLYDURATIONSCALE")).toString();
    h.insert(QStringLiteral("LEADTIME"), lead);
    h.insert(QStringLiteral("ORDERDURATION"), AssemblyRunDuration(duration, A.Qty, per));
    h.insert(QStringLiteral("DURATIONSCALE"), scale.isEmpty() ? QStringLiteral("Hours") : scale);
    QDate start = A.RequiredDate.addDays(-lead);
    // An order cannot start in the past: required on 10 June with a lead time of 14 would start on
    // 27 May, but if Today is 1 June it starts on 1 June. The finish is counted from the moved
    // date.
    if (start < Today)
        start = Today;
    h.insert(QStringLiteral("ORDERSTARTDATE"), start);
    // The absolute quantity is used here, though not for ORDERDURATION, so that a negative
    // quantity still puts the finish after the start.
    QDateTime finish = AssemblyRunFinish(documents::LoadWorkingWeek(), start,
                                         AssemblyDurationMinutes(AssemblyRunDuration(duration, std::fabs(A.Qty), per), scale));
    const bool setupUsed = db::variantInt64(creationRule("SETUPUSED", T)) != 0;
    if (setupUsed) {
        // Setup counts once for the order, whatever the quantity, and is added as elapsed time: a
        // setup of 2 "Hours" moves the finish 120 minutes on.
        finish = finish.addSecs(60 * AssemblyDurationMinutes(bom.value(QStringLiteral("SETUPDURATION")).toDouble(),
                                                             bom.value(QStringLiteral("SETUPDURATIONSCALE")).toString()));
        h.insert(QStringLiteral("ORDERSETUPDURATION"), bom.value(QStringLiteral("SETUPDURATION")));
        h.insert(QStringLiteral("SETUPDURATIONSCALE"), bom.value(QStringLiteral("SETUPDURATIONSCALE")));
    }
    // Just the day is kept, so the added setup shows when it carries the finish past midnight:
    // 23:30 plus 60 minutes is stored as the next day.
    h.insert(QStringLiteral("ORDERFINISHDATE"), finish.date());
    h.insert(QStringLiteral("ORDERNOTES"), bom.value(QStringLiteral("ASSEMBLYINSTRUCTIONS")));
    NewOrderDocument order;
    made.HeaderId = order.header(h);
    CopyBOMStepsToOrder(key, number, order, T);
    CopyBOMResourcesToOrder(key, number, order, T);
    // The header must be stored before the lines are made, since their creation is given its key
    // and number.
    order.save();
    // The lines and by-products the database makes from the version, in
    // the same unit of work.
    CreateOrderLinesFromBOM(A, made, T);
    unit.commit();
    return made;
}

} // namespace production

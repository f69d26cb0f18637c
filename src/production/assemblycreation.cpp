#include "production/assemblycreation.h"
#include "production/productionrows.h"
#include "production/productionservices.h"

#include "common/existencetests.h"
#include "common/generators.h"
#include "common/rowreads.h"
#include "common/sqlbuilders.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/systemsettings.h"
#include "documents/assemblyorderdocument.h"
#include "documents/bomversions.h"
#include "documents/document.h"
#include "documents/documentscreen.h"
#include "documents/numbering.h"
#include "documents/workingtime.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace production {

namespace {

using Row = QVariantMap;


const QStringList kSystemColumns = {QStringLiteral("SYSUNIQUEID"), QStringLiteral("SYSDATECREATED"),
                                    QStringLiteral("SYSUSERCREATED"), QStringLiteral("SYSDATEMODIFIED"),
                                    QStringLiteral("SYSUSERMODIFIED"), QStringLiteral("ORDERNUMBER")};

Row withoutColumns(Row R, const QStringList &Columns)
{
    for (const QString &c : kSystemColumns)
        R.remove(c);
    for (const QString &c : Columns)
        R.remove(c);
    return R;
}

QVariant creationRule(const char *Column, db::Transaction *T)
{
    return ReadProductionRow(QStringLiteral("select first 1 %1 as F from ASSEMBLYRULES").arg(QLatin1String(Column)), {}, T)
        .value(QStringLiteral("F"));
}

Row itemRow(const QString &Item, db::Transaction *T)
{
    return ReadProductionRow(QStringLiteral("select ITEMDESCRIPTION, ITEMUNIT, LEADTIME from ITEMMASTER where ITEMCODE=:I"),
                       {{QStringLiteral("I"), Item}}, T);
}

// Prefix and the next ASSEMBLYORDERNO no order holds yet.
QString nextAssemblyOrderNumber(const QString &Prefix)
{
    documents::DocumentNumberingDecl numbering;
    numbering.keyField = QStringLiteral("ORDERNUMBER");
    numbering.generator = QStringLiteral("ASSEMBLYORDERNO");
    return documents::NextFreeNumber(numbering, QStringLiteral("ASSEMBLYHEADER"), Prefix);
}

void zeroProgress(Row &H)
{
    for (const char *c : {"COMPLETEQTY", "QTYPERCENTAGE", "PLANNEDCOSTS", "ACTUALCOSTS", "COSTPERCENTAGE", "WIPVALUE"})
        H.insert(QLatin1String(c), 0);
}

// The new order as one document: its header and the rows of its steps,
// resources, outputs and lines, held until the one save.
class NewOrderDocument {
public:
    NewOrderDocument() : m_order(AssemblyOrderDocument()) { m_order.newRecord(); }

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
        m_order.addLine(QLatin1String(Set), values);
        return m_order.lines(QLatin1String(Set)).fieldByName(QStringLiteral("SYSUNIQUEID")).asInt64();
    }

    void save() { m_order.save(); }

private:
    // A date never given is stored as no date.
    static QVariant storedValue(const QVariant &Value)
    {
        return Value.typeId() == QMetaType::QDate && !Value.toDate().isValid() ? QVariant() : Value;
    }
    documents::TDocument m_order;
};

// The old and new keys of copied rows ("old=new"), for their additional
// fields.
struct CopiedKeys {
    QStringList Steps, Lines;
};

// Copies the source order's steps, resources, outputs other than the main
// product and lines under the new header.
CopiedKeys copyOrderChildren(const QString &Source, const QString &Number, qint64 HeaderId, double Factor,
                             NewOrderDocument &Order, db::Transaction *T)
{
    CopiedKeys copied;
    const QVariantMap key{{QStringLiteral("N"), Source}};
    for (const Row &s : ReadProductionRows(QStringLiteral("select * from ASSEMBLYSTEPS where ORDERNUMBER=:N "
                                                    "order by STEPSEQUENCE"),
                                     key, T)) {
        Row r = withoutColumns(s, {QStringLiteral("STEPSTATUS")});
        r.insert(QStringLiteral("ORDERNUMBER"), Number);
        copied.Steps << s.value(QStringLiteral("SYSUNIQUEID")).toString() + QLatin1Char('=')
                            + QString::number(Order.add("Steps", r));
    }
    for (const Row &s : ReadProductionRows(QStringLiteral("select * from ASSEMBLYRESOURCES where ORDERNUMBER=:N"), key, T)) {
        Row r = withoutColumns(s, {});
        r.insert(QStringLiteral("ORDERNUMBER"), Number);
        Order.add("Resources", r);
    }
    for (const Row &s : ReadProductionRows(QStringLiteral("select * from ASSEMBLYOUTPUTS where ORDERNUMBER=:N and "
                                                    "OUTPUTSTYLE is distinct from 'MainProduct'"),
                                     key, T)) {
        Row r = withoutColumns(s, {});
        r.insert(QStringLiteral("ORDERNUMBER"), Number);
        r.insert(QStringLiteral("OUTPUTQTY"), s.value(QStringLiteral("OUTPUTQTY")).toDouble() * Factor);
        r.insert(QStringLiteral("RECEIPTEDQTY"), 0);
        r.insert(QStringLiteral("SCRAPQTY"), 0);
        r.insert(QStringLiteral("OUTPUTREMAININGQTY"), 0);
        Order.add("Outputs", r);
    }
    for (const Row &s : ReadProductionRows(QStringLiteral("select * from ASSEMBLYLINES where ORDERNUMBER=:N "
                                                    "order by STEPSEQUENCE, LINENUMBER"),
                                     key, T)) {
        Row r = withoutColumns(s, {QStringLiteral("LINESTATUS"), QStringLiteral("TOTALISSUEDQTY"),
                                   QStringLiteral("REMAININGQTY")});
        r.insert(QStringLiteral("ORDERNUMBER"), Number);
        // The copy belongs to the new header, not to the source's.
        r.insert(QStringLiteral("HEADERSYSUNIQUEID"), HeaderId);
        r.insert(QStringLiteral("LINESTATUS"), QStringLiteral("Open"));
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
    documents::CreateAssemblyLinesVersion(A.ItemCode, A.Version, A.Qty, Made.HeaderId, Made.OrderNumber, T);
}

} // namespace

documents::DocumentDecl AssemblyOrderDocument()
{
    return documents::AssemblyOrderDocument();
}

double AssemblyRunDuration(double Duration, double Qty, double Per)
{
    return Duration * (Qty / (Per > 0 ? Per : 1.0));
}

qint64 AssemblyDurationMinutes(double Duration, const QString &Scale)
{
    double minutes = Duration;
    if (Scale.compare(QLatin1String("Hours"), Qt::CaseInsensitive) == 0)
        minutes = Duration * 60;
    else if (Scale.compare(QLatin1String("Days"), Qt::CaseInsensitive) == 0)
        minutes = Duration * 24 * 60;
    return qint64(std::llround(minutes));
}

QDateTime AssemblyRunFinish(const documents::WorkingWeek &Week, const QDate &Start, qint64 RunMinutes)
{
    QDateTime from(Start, QTime(0, 0));
    try {
        return documents::AddWorkingTime(Week, from, RunMinutes);
    } catch (const documents::NoWorkingDay &) {
        // A company without a working day: the run as plain elapsed time.
        return from.addSecs(60 * RunMinutes);
    }
}

CreatedAssemblyOrder CreateAssemblyOrder(const NewAssemblyAnswers &A, const QDate &Today)
{
    db::UnitOfWork unit(core::dmModule()->WriteTransaction);
    db::Transaction *T = unit.transaction();
    CreatedAssemblyOrder made;
    QString number = A.OrderNumber.trimmed();
    if (A.AutomaticNumbering) {
        number = nextAssemblyOrderNumber(db::variantText(creationRule("ORDERNUMBERPREFIX", T)));
    } else if (common::RecordExists(QStringLiteral("ASSEMBLYHEADER"), QStringLiteral("ORDERNUMBER"), number)) {
        throw core::RecordRefused(QStringLiteral("Sorry, this Assembly Number exists"));
    }
    made.OrderNumber = number;
    Row h{{QStringLiteral("ORDERNUMBER"), number},
          {QStringLiteral("PRINTSTATUS"), QStringLiteral("Not Printed")},
          {QStringLiteral("ORDERSTATUS"), QStringLiteral("Open")},
          {QStringLiteral("SOURCESYSUNIQUEID"), 0},
          {QStringLiteral("SOURCENAME"), QStringLiteral("For Inventory")}};
    zeroProgress(h);

    if (!A.CopyOrder.trimmed().isEmpty()) {
        const Row src = ReadProductionRow(QStringLiteral("select * from ASSEMBLYHEADER where ORDERNUMBER=:N"),
                                    {{QStringLiteral("N"), A.CopyOrder.trimmed()}}, T);
        if (src.isEmpty())
            throw core::RecordRefused(QStringLiteral("Please select an Order to copy"));
        const QString source = src.value(QStringLiteral("ORDERNUMBER")).toString();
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
    if (start < Today)
        start = Today;
    h.insert(QStringLiteral("ORDERSTARTDATE"), start);
    QDateTime finish = AssemblyRunFinish(documents::LoadWorkingWeek(), start,
                                         AssemblyDurationMinutes(AssemblyRunDuration(duration, std::fabs(A.Qty), per), scale));
    const bool setupUsed = db::variantInt64(creationRule("SETUPUSED", T)) != 0;
    if (setupUsed) {
        finish = finish.addSecs(60 * AssemblyDurationMinutes(bom.value(QStringLiteral("SETUPDURATION")).toDouble(),
                                                             bom.value(QStringLiteral("SETUPDURATIONSCALE")).toString()));
        h.insert(QStringLiteral("ORDERSETUPDURATION"), bom.value(QStringLiteral("SETUPDURATION")));
        h.insert(QStringLiteral("SETUPDURATIONSCALE"), bom.value(QStringLiteral("SETUPDURATIONSCALE")));
    }
    h.insert(QStringLiteral("ORDERFINISHDATE"), finish.date());
    h.insert(QStringLiteral("ORDERNOTES"), bom.value(QStringLiteral("ASSEMBLYINSTRUCTIONS")));
    NewOrderDocument order;
    made.HeaderId = order.header(h);
    CopyBOMStepsToOrder(key, number, order, T);
    CopyBOMResourcesToOrder(key, number, order, T);
    order.save();
    // The lines and by-products the database makes from the version, in
    // the same unit of work.
    CreateOrderLinesFromBOM(A, made, T);
    unit.commit();
    return made;
}

// ---- orders made in one call, by a script or another program

namespace {

db::Transaction *requireTransaction(db::Transaction *T, const char *Routine)
{
    if (!T)
        throw db::UsageError(QLatin1String(Routine) + QStringLiteral(" needs a transaction"));
    return T;
}

// Where these writers read: inside the caller's unit of work what it wrote
// itself is seen; otherwise what is committed, outside the caller's
// transaction.
db::Transaction *readsFor(db::Transaction *T)
{
    return T->inUnitOfWork() ? T : core::companyReadTransaction();
}

// A script's empty date (0, or the editors' -700000) is no date.
QDate dateOf(const QDateTime &Value)
{
    return Value.isValid() && Value.date() > core::ZeroDateTime().date() ? Value.date() : QDate();
}

// The item as given, then ignoring case; empty when there is none.
Row itemAsGivenOrIgnoringCase(const QString &Item, db::Transaction *T)
{
    const QVariantMap key{{QStringLiteral("I"), Item}};
    Row r = ReadProductionRow(QStringLiteral("select first 1 ITEMDESCRIPTION, ITEMUNIT, LEADTIME from ITEMMASTER "
                                             "where ITEMCODE=:I"),
                              key, T);
    if (r.isEmpty())
        r = ReadProductionRow(QStringLiteral("select first 1 ITEMDESCRIPTION, ITEMUNIT, LEADTIME from ITEMMASTER "
                                             "where upper(ITEMCODE)=upper(:I)"),
                              key, T);
    return r;
}

QString assemblyRuleText(const char *Column)
{
    return core::GetSQLFieldAsString(QStringLiteral("ASSEMBLYRULES"), QLatin1String(Column));
}

// One statement of the small writers: committed by itself unless a unit of
// work is open on the transaction.
int insertAutoCommitted(const QString &Table, const Row &Values, db::Transaction *T)
{
    db::Query q(&core::companyDatabase(), InsertStatement(Table, Values), T);
    for (auto it = Values.begin(); it != Values.end(); ++it)
        q.setParam(it.key(), it.value());
    return common::ExecuteAutoCommitted(*T, q);
}

void CopyBOMStepsToAssembly(const QString &Number, const QString &ItemCode, db::Transaction *T)
{
    for (Row s : ReadProductionRows(QStringLiteral("select STEPSEQUENCE, STEPNAME, STEPDESCRIPTION, DEPARTMENTCODE, "
                                                   "STEPINSTRUCTIONS from BOMSTEPS where ITEMCODE=:I "
                                                   "order by STEPSEQUENCE"),
                                    {{QStringLiteral("I"), ItemCode}}, T)) {
        s.insert(QStringLiteral("ORDERNUMBER"), Number);
        InsertProductionRow(QStringLiteral("ASSEMBLYSTEPS"), s, T);
    }
}

void CopyBOMResourcesToAssembly(const QString &Number, const QString &ItemCode, db::Transaction *T)
{
    for (Row s : ReadProductionRows(QStringLiteral("select STEPSEQUENCE, STEPNAME, RESOURCETYPE, RESOURCENAME "
                                                   "from BOMRESOURCES where ITEMCODE=:I order by STEPSEQUENCE"),
                                    {{QStringLiteral("I"), ItemCode}}, T)) {
        s.insert(QStringLiteral("ORDERNUMBER"), Number);
        InsertProductionRow(QStringLiteral("ASSEMBLYRESOURCES"), s, T);
    }
}

// The components the database works out for the whole order, phantom
// sub-assemblies already replaced by what they are made of.
void CopyBOMLinesToAssembly(const QString &Number, const QString &ItemCode, db::Transaction *T, double Qty,
                            qint64 HeaderId)
{
    QHash<QString, int> sequences;
    for (const Row &c : ReadProductionRows(
             QStringLiteral("select C.PARENTSTEPNAME, C.COMPONENTYPE, C.COMPONENTCODE, C.COMPONENTUNIT, "
                            "C.COMPONENTQTY, C.QTYRUNORSETUP, C.POSREFERENCE, C.COMPONENTLINENUMBER, "
                            "C.COMPONENTDESCRIPTION, C.BOMLINESYSID, B.LINEINSTRUCTIONS "
                            "from GET_PHANTOMCONTENTS(:I, :Q) C left join BOMLINES B on B.SYSUNIQUEID = C.BOMLINESYSID "
                            "order by C.COMPONENTLINENUMBER"),
             {{QStringLiteral("I"), ItemCode}, {QStringLiteral("Q"), Qty}}, T)) {
        const QString step = c.value(QStringLiteral("PARENTSTEPNAME")).toString();
        if (!sequences.contains(step))
            sequences.insert(step, documents::GetBOMStepSequence(ItemCode, step, QStringLiteral("BOMSTEPS"), 0));
        InsertProductionRow(QStringLiteral("ASSEMBLYLINES"),
                            {{QStringLiteral("ORDERNUMBER"), Number},
                             {QStringLiteral("STEPSEQUENCE"), sequences.value(step)},
                             {QStringLiteral("STEPNAME"), c.value(QStringLiteral("PARENTSTEPNAME"))},
                             {QStringLiteral("LINESTATUS"), QStringLiteral("Open")},
                             {QStringLiteral("LINENUMBER"), c.value(QStringLiteral("COMPONENTLINENUMBER"))},
                             {QStringLiteral("CODETYPE"), c.value(QStringLiteral("COMPONENTYPE"))},
                             {QStringLiteral("LINECODE"), c.value(QStringLiteral("COMPONENTCODE"))},
                             {QStringLiteral("LINEDESCRIPTION"), c.value(QStringLiteral("COMPONENTDESCRIPTION"))},
                             {QStringLiteral("LINEUNIT"), c.value(QStringLiteral("COMPONENTUNIT"))},
                             {QStringLiteral("ORDERQTY"), c.value(QStringLiteral("COMPONENTQTY"))},
                             {QStringLiteral("ORDERUNITCOST"), 0},
                             {QStringLiteral("TOTALISSUEDQTY"), 0},
                             {QStringLiteral("ACTUALUNITCOST"), 0},
                             {QStringLiteral("POSITIONREFERENCE"), c.value(QStringLiteral("POSREFERENCE"))},
                             {QStringLiteral("RUNORSETUP"), c.value(QStringLiteral("QTYRUNORSETUP"))},
                             {QStringLiteral("LINENOTES"), c.value(QStringLiteral("LINEINSTRUCTIONS"))},
                             {QStringLiteral("HEADERSYSUNIQUEID"), HeaderId},
                             {QStringLiteral("ORIGINALBOMLINEID"), c.value(QStringLiteral("BOMLINESYSID"))}},
                            T);
    }
}

} // namespace

QString CreateAssemblyOrder(const QString &OrderNumber, const QDateTime &OrderDate, const QDateTime &RequiredDate,
                            const QString &ItemCode, double Qty, const QString &SourceType,
                            const QString &SourceReference, double SourceID, const QString &SourceName,
                            bool CreateDefaultStep, db::Transaction *Transaction, const QDate &Today)
{
    db::Transaction *T = requireTransaction(Transaction, "CreateAssemblyOrder");
    // Every refusal comes before anything is written.
    const bool automatic = assemblyRuleText("ORDERNUMBERING") == QLatin1String("Automatic");
    if (!automatic && OrderNumber.trimmed().isEmpty())
        throw core::RecordRefused(QStringLiteral("An Order Number is required"));
    const Row item = itemAsGivenOrIgnoringCase(ItemCode, readsFor(T));
    if (item.isEmpty())
        throw core::RecordRefused(QStringLiteral("No such Item Code"));
    const bool setupUsed = core::GetSQLFieldAsBoolean(QStringLiteral("ASSEMBLYRULES"), QStringLiteral("SETUPUSED"));

    const QDate required = dateOf(RequiredDate);
    Row h{{QStringLiteral("ITEMCODE"), ItemCode},
          {QStringLiteral("ORDERSTATUS"), QStringLiteral("Open")},
          {QStringLiteral("ITEMDESCRIPTION"), item.value(QStringLiteral("ITEMDESCRIPTION"))},
          {QStringLiteral("ITEMUNIT"), item.value(QStringLiteral("ITEMUNIT"))},
          {QStringLiteral("ORDERDATE"), dateOf(OrderDate)},
          {QStringLiteral("REQUIREDDATE"), required},
          {QStringLiteral("SOURCETYPE"), SourceType},
          {QStringLiteral("SOURCEREFERENCE"), SourceReference},
          {QStringLiteral("SOURCESYSUNIQUEID"), SourceID},
          {QStringLiteral("SOURCENAME"), SourceName},
          {QStringLiteral("ORDERQTY"), Qty}};
    zeroProgress(h);

    const Row bom = ReadProductionRow(QStringLiteral("select first 1 ASSEMBLYLEADTIME, ASSEMBLYDURATION, "
                                                     "ASSEMBLYDURATIONSCALE, ASSEMBLYINSTRUCTIONS, ASSEMBLYDURATIONPER, "
                                                     "SETUPDURATION, SETUPDURATIONSCALE from BOMMASTER where ITEMCODE=:I"),
                                      {{QStringLiteral("I"), ItemCode}}, readsFor(T));
    if (!bom.isEmpty()) {
        const int lead = bom.value(QStringLiteral("ASSEMBLYLEADTIME")).toInt();
        const double per = bom.value(QStringLiteral("ASSEMBLYDURATIONPER")).toDouble();
        // A bill that names no quantity per duration plans no run time: the
        // order finishes on its start date.
        const double duration =
            per == 0 ? 0.0 : bom.value(QStringLiteral("ASSEMBLYDURATION")).toDouble() * (Qty / per);
        const QString scale = bom.value(QStringLiteral("ASSEMBLYDURATIONSCALE")).toString();
        QDate start = required.isValid() ? required.addDays(-lead) : Today;
        if (start < Today)
            start = Today;
        QDateTime finish = AssemblyRunFinish(documents::LoadWorkingWeek(), start,
                                             std::max<qint64>(0, documents::DurationToMinutes(scale, duration)));
        h.insert(QStringLiteral("LEADTIME"), lead);
        h.insert(QStringLiteral("ORDERDURATION"), duration);
        h.insert(QStringLiteral("DURATIONSCALE"), bom.value(QStringLiteral("ASSEMBLYDURATIONSCALE")));
        h.insert(QStringLiteral("ORDERSTARTDATE"), start);
        h.insert(QStringLiteral("ORDERNOTES"), bom.value(QStringLiteral("ASSEMBLYINSTRUCTIONS")));
        if (setupUsed) {
            // The set-up runs by the clock, working hours or not.
            finish = finish.addSecs(
                60 * documents::DurationToMinutes(bom.value(QStringLiteral("SETUPDURATIONSCALE")).toString(),
                                                  bom.value(QStringLiteral("SETUPDURATION")).toDouble()));
            h.insert(QStringLiteral("ORDERSETUPDURATION"), bom.value(QStringLiteral("SETUPDURATION")));
            h.insert(QStringLiteral("SETUPDURATIONSCALE"), bom.value(QStringLiteral("SETUPDURATIONSCALE")));
        }
        h.insert(QStringLiteral("ORDERFINISHDATE"), finish.date());
    } else {
        const int lead = item.value(QStringLiteral("LEADTIME")).toInt();
        const QDate start = required.isValid() ? required.addDays(-lead) : QDate();
        h.insert(QStringLiteral("LEADTIME"), lead);
        h.insert(QStringLiteral("ORDERDURATION"), 0);
        h.insert(QStringLiteral("DURATIONSCALE"), QStringLiteral("Hours"));
        h.insert(QStringLiteral("ORDERSTARTDATE"), start);
        h.insert(QStringLiteral("ORDERFINISHDATE"), start);
        h.insert(QStringLiteral("ORDERNOTES"), QString());
    }

    QString number = OrderNumber;
    if (automatic)
        number = nextAssemblyOrderNumber(assemblyRuleText("ORDERNUMBERPREFIX"));
    h.insert(QStringLiteral("ORDERNUMBER"), number);

    db::UnitOfWork unit(T);
    const qint64 headerId = InsertProductionRow(QStringLiteral("ASSEMBLYHEADER"), h, T);
    if (!bom.isEmpty()) {
        CopyBOMStepsToAssembly(number, ItemCode, T);
        CopyBOMResourcesToAssembly(number, ItemCode, T);
        CopyBOMLinesToAssembly(number, ItemCode, T, Qty, headerId);
    } else if (CreateDefaultStep) {
        // The description keeps to its column: a long item code shortens it
        // rather than refusing the order.
        InsertProductionRow(QStringLiteral("ASSEMBLYSTEPS"),
                            {{QStringLiteral("ORDERNUMBER"), number},
                             {QStringLiteral("STEPSEQUENCE"), 10},
                             {QStringLiteral("STEPNAME"), core::GetSystemMasterValue(QStringLiteral("DEFAULTSTEPNAME"))},
                             {QStringLiteral("STEPDESCRIPTION"), (QStringLiteral("Assembly of ") + ItemCode).left(50)},
                             {QStringLiteral("DEPARTMENTCODE"), QVariant()},
                             {QStringLiteral("STEPINSTRUCTIONS"), QString()}},
                            T);
    }
    unit.commit();
    return number;
}

int InsertAssemblyLine(const QString &OrderNumber, double Qty, int LineNumber, const QString &CodeType,
                       const QString &LineCode, const QString &Description, const QString &StepName,
                       const QString &LineUnit, const QString &PositionReference, const QString &RunOrSetup,
                       const QString &LineNotes, db::Transaction *Transaction)
{
    db::Transaction *T = requireTransaction(Transaction, "InsertAssemblyLine");
    const qint64 headerId = ReadProductionRow(QStringLiteral("select SYSUNIQUEID from ASSEMBLYHEADER where ORDERNUMBER=:N"),
                                              {{QStringLiteral("N"), OrderNumber}}, readsFor(T))
                                .value(QStringLiteral("SYSUNIQUEID"))
                                .toLongLong();
    return insertAutoCommitted(QStringLiteral("ASSEMBLYLINES"),
                               {{QStringLiteral("ORDERNUMBER"), OrderNumber},
                                {QStringLiteral("STEPSEQUENCE"), QVariant()},
                                {QStringLiteral("STEPNAME"), StepName},
                                {QStringLiteral("LINESTATUS"), QStringLiteral("Open")},
                                {QStringLiteral("LINENUMBER"), LineNumber},
                                {QStringLiteral("CODETYPE"), CodeType},
                                {QStringLiteral("LINECODE"), LineCode},
                                {QStringLiteral("LINEDESCRIPTION"), Description},
                                {QStringLiteral("LINEUNIT"), LineUnit},
                                {QStringLiteral("ORDERQTY"), Qty},
                                {QStringLiteral("ORDERUNITCOST"), 0},
                                {QStringLiteral("TOTALISSUEDQTY"), 0},
                                {QStringLiteral("ACTUALUNITCOST"), 0},
                                {QStringLiteral("POSITIONREFERENCE"), PositionReference},
                                {QStringLiteral("RUNORSETUP"), RunOrSetup},
                                {QStringLiteral("LINENOTES"), LineNotes},
                                {QStringLiteral("HEADERSYSUNIQUEID"), headerId}},
                               T);
}

int AddAssemblyStep(const QString &OrderNumber, const QString &StepName, int StepSeq,
                    const QString &StepInstructions, db::Transaction *Transaction)
{
    db::Transaction *T = requireTransaction(Transaction, "AddAssemblyStep");
    const Row name = ReadProductionRow(QStringLiteral("select first 1 STEPDESCRIPTION, DEPARTMENTCODE from STEPNAMES "
                                                      "where STEPNAME=:S"),
                                       {{QStringLiteral("S"), StepName}}, readsFor(T));
    return insertAutoCommitted(QStringLiteral("ASSEMBLYSTEPS"),
                               {{QStringLiteral("ORDERNUMBER"), OrderNumber},
                                {QStringLiteral("STEPSEQUENCE"), StepSeq},
                                {QStringLiteral("STEPNAME"), StepName},
                                {QStringLiteral("STEPINSTRUCTIONS"), StepInstructions},
                                {QStringLiteral("STEPDESCRIPTION"), name.value(QStringLiteral("STEPDESCRIPTION"))},
                                {QStringLiteral("DEPARTMENTCODE"), name.value(QStringLiteral("DEPARTMENTCODE"))}},
                               T);
}

int AddAssemblyOutput(const QString &OrderNumber, const QString &OutputStyle, const QString &OutputCode,
                      const QString &OutputDescription, double OutputQty, const QString &OutputUnit,
                      double OutputCostPercent, double OutputRecQty, double ScrapQty, db::Transaction *Transaction)
{
    db::Transaction *T = requireTransaction(Transaction, "AddAssemblyOutput");
    // What is still to come is written with the output, as every other
    // writer of outputs does: nothing in the database works it out later.
    return insertAutoCommitted(QStringLiteral("ASSEMBLYOUTPUTS"),
                               {{QStringLiteral("ORDERNUMBER"), OrderNumber},
                                {QStringLiteral("OUTPUTSTYLE"), OutputStyle},
                                {QStringLiteral("OUTPUTCODE"), OutputCode},
                                {QStringLiteral("OUTPUTDESCRIPTION"), OutputDescription},
                                {QStringLiteral("OUTPUTQTY"), OutputQty},
                                {QStringLiteral("OUTPUTUNIT"), OutputUnit},
                                {QStringLiteral("OUTPUTCOSTPERCENT"), OutputCostPercent},
                                {QStringLiteral("RECEIPTEDQTY"), OutputRecQty},
                                {QStringLiteral("SCRAPQTY"), ScrapQty},
                                {QStringLiteral("OUTPUTREMAININGQTY"), OutputQty - OutputRecQty}},
                               T);
}

AssemblyOutputQuantities GetAssemblyOutputQuantities(const QString &OrderNumber, const QString &OutputCode)
{
    const Row r = ReadProductionRow(QStringLiteral("select first 1 OUTPUTREMAININGQTY, OUTPUTDESCRIPTION, OUTPUTUNIT, "
                                                   "OUTPUTCOSTPERCENT, OUTPUTQTY from ASSEMBLYOUTPUTS "
                                                   "where ORDERNUMBER=:N and OUTPUTCODE=:C"),
                                    {{QStringLiteral("N"), OrderNumber}, {QStringLiteral("C"), OutputCode}},
                                    core::companyReadTransaction());
    AssemblyOutputQuantities q;
    q.RemainingQty = r.value(QStringLiteral("OUTPUTREMAININGQTY")).toDouble();
    q.Description = r.value(QStringLiteral("OUTPUTDESCRIPTION")).toString();
    q.Unit = r.value(QStringLiteral("OUTPUTUNIT")).toString();
    q.CostPercent = r.value(QStringLiteral("OUTPUTCOSTPERCENT")).toDouble();
    q.OutputQty = r.value(QStringLiteral("OUTPUTQTY")).toDouble();
    return q;
}

} // namespace production

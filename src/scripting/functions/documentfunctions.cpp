// The script functions that make documents: orders, jobs, assemblies,
// time sheets, a configured line's own bill and the order imports. Each is
// a thin callback over a document routine, its arguments in their declared
// order.
#include "scriptfunctions.h"

#include "core/fieldlookups.h"
#include "core/runstate.h"
#include "documents/linebills.h"
#include "documents/ordercreation.h"
#include "documents/orderimport.h"
#include "documents/orderlines.h"
#include "documents/timesheets.h"
#include "items/itemservices.h"
#include "jobs/jobservices.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/script/value.h"
#include "production/productionservices.h"
#include "purchasing/allocations.h"
#include "reporting/xmlimport.h"
#include "scripting/customproductrun.h"
#include "scripting/host/dmscripter.h"

#include <QStringList>

#include <limits>

namespace scripting {

namespace {

// A custom product's test run writes nothing: the call, with the first
// Count of its arguments as the script would write them, goes to the trace
// instead. Whether it was a test run.
bool tracedInTestRun(const QString &LogName, const std::vector<script::Value> &Args,
                     size_t Count = std::numeric_limits<size_t>::max())
{
    if (!CallerInTestRun())
        return false;
    const TDMScripter *host = activeScripter();
    const script::FormatSettings fs = host ? host->CustomScripter.formatSettings() : script::FormatSettings();
    QStringList texts;
    for (size_t i = 0; i < Args.size() && i < Count; ++i)
        texts << Args[i].toText(fs);
    TraceCustomProductCall(LogName, texts, QLatin1String(kTestNoAction));
    return true;
}

} // namespace

// ---- C begin
namespace {

// The running script's transaction, which the document writers use.
db::Transaction *assemblyScriptTransaction()
{
    const ScriptHostContext *h = callingHostContext();
    if (!h || !h->Transaction)
        throw db::UsageError(QStringLiteral("No script is running"));
    return h->Transaction;
}

QDateTime assemblyDateArg(const std::vector<script::Value> &Args, size_t Index)
{
    return script::daysToDateTime(doubleArg(Args, Index));
}

} // namespace

void AddAssemblyFunctions(FunctionTable &t)
{
    using script::Value;
    using Args = std::vector<Value>;
    t.insert(QStringLiteral("InsertAssembly"), [](const QString &name, Args &a) -> Value {
        // A custom product's test run only says what it would have made:
        // the order's number, dates, item and quantity.
        if (tracedInTestRun(name, a, 5))
            return Value();
        return production::CreateAssemblyOrder(textArg(a, 0), assemblyDateArg(a, 1), assemblyDateArg(a, 2),
                                               textArg(a, 3), doubleArg(a, 4), textArg(a, 5), textArg(a, 6),
                                               doubleArg(a, 7), textArg(a, 8), boolArg(a, 9),
                                               assemblyScriptTransaction());
    });
    t.insert(QStringLiteral("InsertAssemblyLine"), [](const QString &, Args &a) -> Value {
        if (CallerInTestRun())
            return Value();
        return production::InsertAssemblyLine(textArg(a, 0), doubleArg(a, 1), int(intArg(a, 2)), textArg(a, 3),
                                              textArg(a, 4), textArg(a, 5), textArg(a, 6), textArg(a, 7),
                                              textArg(a, 8), textArg(a, 9), textArg(a, 10),
                                              assemblyScriptTransaction());
    });
    t.insert(QStringLiteral("InsertAssemblyStep"), [](const QString &, Args &a) -> Value {
        if (CallerInTestRun())
            return Value();
        return production::AddAssemblyStep(textArg(a, 0), textArg(a, 1), int(intArg(a, 2)), textArg(a, 3),
                                           assemblyScriptTransaction());
    });
    t.insert(QStringLiteral("InsertAssemblyOutput"), [](const QString &, Args &a) -> Value {
        if (CallerInTestRun())
            return Value();
        return production::AddAssemblyOutput(textArg(a, 0), textArg(a, 1), textArg(a, 2), textArg(a, 3),
                                             doubleArg(a, 4), textArg(a, 5), doubleArg(a, 6), doubleArg(a, 7),
                                             doubleArg(a, 8), assemblyScriptTransaction());
    });
}
// ---- C end

// ---- A begin
namespace {

// The script transaction of the running host: the documents a script makes
// are written in it.
db::Transaction *orderScriptTransaction()
{
    const ScriptHostContext *h = callingHostContext();
    if (!h)
        throw db::UsageError(QStringLiteral("No script is running"));
    return h->Transaction;
}

QDateTime orderDateArg(const std::vector<script::Value> &Args, size_t Index)
{
    return script::daysToDateTime(doubleArg(Args, Index));
}

// The ten arguments the three order-line functions share, in their declared
// order; the numbers become decimals by their shortest text, so that 9.5
// is stored as 9.5.
struct OrderLineArgs {
    QString OrderNumber, CodeType, LineCode;
    db::Decimal LineQty;
    bool OverridePrice;
    db::Money UnitPrice;
    QString Description, CatalogueName;
    int LineNumber;
    QString LineNotes;

    explicit OrderLineArgs(const std::vector<script::Value> &a)
        : OrderNumber(textArg(a, 0)), CodeType(textArg(a, 1)), LineCode(textArg(a, 2)),
          LineQty(db::Decimal::fromDouble(doubleArg(a, 3))), OverridePrice(boolArg(a, 4)),
          UnitPrice(db::Decimal::fromDouble(doubleArg(a, 5))), Description(textArg(a, 6)),
          CatalogueName(textArg(a, 7)), LineNumber(a.size() > 8 && !a[8].isEmptyOrNull() ? int(intArg(a, 8)) : -1),
          LineNotes(textArg(a, 9))
    {
    }
};

} // namespace

void AddOrderFunctions(FunctionTable &t)
{
    using script::Value;
    using Args = std::vector<Value>;
    t.insert(QStringLiteral("InsertSalesOrder"), [](const QString &, Args &a) -> Value {
        return documents::CreateSalesOrder(textArg(a, 0), textArg(a, 1), textArg(a, 4), orderDateArg(a, 2),
                                           orderDateArg(a, 3), textArg(a, 5), textArg(a, 6), textArg(a, 7),
                                           orderScriptTransaction(), boolArg(a, 8));
    });
    // A priced line of an existing order, committed on the script
    // transaction; the party comes from the order, the task only to a job
    // line and the required date only to a sales line.
    t.insert(QStringLiteral("InsertSalesOrderLine"), [](const QString &, Args &a) -> Value {
        const OrderLineArgs l(a);
        return documents::InsertSalesOrderLine(l.OrderNumber, l.CodeType, l.LineCode, l.LineQty, l.OverridePrice,
                                               l.UnitPrice, l.Description, l.CatalogueName, l.LineNumber,
                                               l.LineNotes, orderDateArg(a, 10), orderScriptTransaction());
    });
    t.insert(QStringLiteral("InsertJobOrderLine"), [](const QString &, Args &a) -> Value {
        const OrderLineArgs l(a);
        return documents::InsertJobOrderLine(l.OrderNumber, l.CodeType, l.LineCode, l.LineQty, l.OverridePrice,
                                             l.UnitPrice, l.Description, l.CatalogueName, l.LineNumber, l.LineNotes,
                                             textArg(a, 10), orderScriptTransaction());
    });
    t.insert(QStringLiteral("InsertPurchaseOrderLine"), [](const QString &, Args &a) -> Value {
        const OrderLineArgs l(a);
        return documents::InsertPurchaseOrderLine(l.OrderNumber, l.CodeType, l.LineCode, l.LineQty,
                                                  l.OverridePrice, l.UnitPrice, l.Description, l.CatalogueName,
                                                  l.LineNumber, l.LineNotes, orderScriptTransaction());
    });
    t.insert(QStringLiteral("InsertPurchaseOrder"), [](const QString &, Args &a) -> Value {
        return documents::CreatePurchaseOrder(textArg(a, 0), textArg(a, 1), textArg(a, 4), orderDateArg(a, 2),
                                              orderDateArg(a, 3), textArg(a, 5), textArg(a, 6),
                                              orderScriptTransaction());
    });
    t.insert(QStringLiteral("InsertTimesheetHeader"), [](const QString &, Args &a) -> Value {
        return qint64(documents::AddTimesheetHeader(textArg(a, 0), textArg(a, 1), textArg(a, 2), textArg(a, 3),
                                                    boolArg(a, 4), orderDateArg(a, 5), textArg(a, 6),
                                                    orderDateArg(a, 7), textArg(a, 8), textArg(a, 9),
                                                    orderDateArg(a, 10), orderScriptTransaction()));
    });
    t.insert(QStringLiteral("InsertTimesheetLine"), [](const QString &, Args &a) -> Value {
        return documents::AddTimesheetLine(int(intArg(a, 0)), orderDateArg(a, 1), textArg(a, 2), textArg(a, 3),
                                           textArg(a, 4), textArg(a, 5), textArg(a, 6), textArg(a, 7),
                                           orderDateArg(a, 8), orderDateArg(a, 9), doubleArg(a, 10), textArg(a, 11),
                                           textArg(a, 12), textArg(a, 13), boolArg(a, 14), boolArg(a, 15),
                                           boolArg(a, 16), textArg(a, 17), orderScriptTransaction());
    });
    t.insert(QStringLiteral("AllocateToJobOrder"), [](const QString &, Args &a) -> Value {
        return documents::AllocateLineToJobOrder(textArg(a, 0), textArg(a, 1), textArg(a, 2), textArg(a, 3),
                                                 textArg(a, 4), textArg(a, 5), textArg(a, 6), doubleArg(a, 7),
                                                 purchasing::LinkPurchaseLineToJob);
    });
    t.insert(QStringLiteral("RunInventoryReplenishment"), [](const QString &, Args &a) -> Value {
        return documents::RunReplenishment(textArg(a, 0), int(intArg(a, 1)), textArg(a, 2), textArg(a, 3),
                                           textArg(a, 4), textArg(a, 5), textArg(a, 6), textArg(a, 7),
                                           boolArg(a, 8), boolArg(a, 9), boolArg(a, 10), boolArg(a, 11),
                                           boolArg(a, 12), textArg(a, 13));
    });
}
// ---- A end

// ---- B begin
namespace {

db::Transaction *jobScriptTransaction()
{
    const ScriptHostContext *host = callingHostContext();
    return host ? host->Transaction : nullptr;
}

QDateTime jobDateArg(const std::vector<script::Value> &Args, size_t Index)
{
    return script::daysToDateTime(doubleArg(Args, Index));
}

} // namespace

void AddJobCreationFunctions(FunctionTable &t)
{
    using script::Value;
    t.insert(QStringLiteral("InsertJob"), [](const QString &, std::vector<Value> &a) -> Value {
        return Value(jobs::MakeJobOrder(textArg(a, 0), textArg(a, 3), textArg(a, 4), jobDateArg(a, 1), jobDateArg(a, 2),
                                        textArg(a, 5), textArg(a, 6), textArg(a, 7), textArg(a, 8), boolArg(a, 9),
                                        textArg(a, 10), doubleArg(a, 11), textArg(a, 12), textArg(a, 13),
                                        jobScriptTransaction(), boolArg(a, 14), textArg(a, 15), textArg(a, 16)));
    });
}
// ---- B end

// ---- D begin
namespace {

TDMScripter &runningHost()
{
    TDMScripter *h = activeScripter();
    if (!h)
        throw db::UsageError(QStringLiteral("No script is running"));
    return *h;
}

QString scriptVariableText(const char *Name)
{
    const script::Value v = runningHost().GetScriptVariable(QLatin1String(Name));
    return v.isEmptyOrNull() ? QString() : v.toText();
}

// The bill of the line the running custom-product script configures.
documents::LineBill runningLineBill()
{
    TDMScripter &host = runningHost();
    const script::Value line = host.GetScriptVariable(QStringLiteral("CUSTOMSALESLINEID"));
    documents::LineBill bill;
    bill.ItemCode = scriptVariableText("CUSTOMPRODUCTCODE");
    bill.JobLine = IsJobOrderRun();
    bill.LineKey = line.isEmptyOrNull() ? 0 : qint64(line.toDouble());
    bill.Transaction = host.TempTrans;
    return bill;
}

QString canonicalCodeType(const QString &Text)
{
    QString codeType = Text;
    items::NormaliseCodeType(Text, codeType);
    return codeType;
}

// The kind each import function imports; the job and assembly names are
// known here though scripts are not offered them.
QString importKindOf(const QString &Name)
{
    static const QList<QPair<QString, QString>> kinds{
        {QStringLiteral("ImportSalesOrderXML"), QStringLiteral("Sales Order")},
        {QStringLiteral("ImportPurchaseOrderXML"), QStringLiteral("Purchase Order")},
        {QStringLiteral("ImportSalesInvoiceXML"), QStringLiteral("Sales Invoice")},
        {QStringLiteral("ImportJobOrderXML"), QStringLiteral("Job Order")},
        {QStringLiteral("ImportAssemblyOrderXML"), QStringLiteral("Assembly Order")},
    };
    for (const auto &kind : kinds)
        if (kind.first.compare(Name, Qt::CaseInsensitive) == 0)
            return kind.second;
    throw db::UsageError(Name + QStringLiteral(" imports no kind of document"));
}

// The row as a one-record memory table of the script's TdxMemData class.
db::FieldType memoryFieldType(const QVariant &Value)
{
    switch (Value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong: return db::FieldType::BigInt;
    case QMetaType::Double: return db::FieldType::Double;
    case QMetaType::Bool: return db::FieldType::Boolean;
    case QMetaType::QDate: return db::FieldType::Date;
    case QMetaType::QTime: return db::FieldType::Time;
    case QMetaType::QDateTime: return db::FieldType::Timestamp;
    default: break;
    }
    if (Value.canConvert<db::Decimal>() && Value.userType() == qMetaTypeId<db::Decimal>())
        return db::FieldType::Numeric;
    return db::FieldType::BlobText;
}

} // namespace

// The running script's function of the event's name, when it has one,
// given the row to change before it is written.
void RaiseXmlImportEvent(const QString &Event, const QString &, reporting::ImportRecord &Row)
{
    const ScriptHostContext *host = callingHostContext();
    if (!host || !host->Engine->hasRoutine(Event))
        return;
    db::MemTable table;
    for (int i = 0; i < Row.Columns.size(); ++i) {
        const db::FieldType type = memoryFieldType(Row.Values.at(i));
        table.addField(Row.Columns.at(i), type, 0, type == db::FieldType::Numeric ? 10 : 0);
    }
    table.open();
    table.append();
    for (int i = 0; i < Row.Columns.size(); ++i)
        table.fieldByName(Row.Columns.at(i)).setValue(Row.Values.at(i));
    table.post();
    table.first();
    host->Engine->callRoutine(
        Event, {script::Value::hostObject(&table, host->Engine->parent().classInfo(QStringLiteral("TdxMemData")))});
    table.first();
    for (int i = 0; i < Row.Columns.size(); ++i)
        Row.Values[i] = table.fieldByName(Row.Columns.at(i)).value();
}

void AddLineBillFunctions(FunctionTable &t)
{
    using script::Value;
    using Args = std::vector<Value>;
    t.insert(QStringLiteral("InsertBOMHeader"), [](const QString &name, Args &a) -> Value {
        if (tracedInTestRun(name, a))
            return Value();
        const documents::LineBill bill = runningLineBill();
        QString description = textArg(a, 0);
        if (description.trimmed().isEmpty())
            description = core::GetFieldValueByKey(QStringLiteral("ITEMMASTER"), QStringLiteral("ITEMDESCRIPTION"),
                                                   bill.ItemCode, QStringLiteral("ITEMCODE"), true);
        return documents::AddLineBOMHeader(bill, description, FirstBillHeaderOfRun(bill.LineKey, bill.ItemCode));
    });
    t.insert(QStringLiteral("InsertBOMStep"), [](const QString &name, Args &a) -> Value {
        if (tracedInTestRun(name, a))
            return Value();
        return documents::AddLineBOMStep(runningLineBill(), textArg(a, 0), int(intArg(a, 1)), textArg(a, 2),
                                         textArg(a, 3));
    });
    t.insert(QStringLiteral("InsertBOMResource"), [](const QString &name, Args &a) -> Value {
        if (tracedInTestRun(name, a))
            return Value();
        return documents::AddLineBOMResource(runningLineBill(), textArg(a, 0), textArg(a, 1), textArg(a, 2));
    });
    t.insert(QStringLiteral("InsertBOMLine"), [](const QString &name, Args &a) -> Value {
        if (tracedInTestRun(name, a))
            return Value();
        return documents::AddLineBOMLine(runningLineBill(), textArg(a, 0), canonicalCodeType(textArg(a, 1)),
                                         textArg(a, 2), doubleArg(a, 3), int(intArg(a, 4)), doubleArg(a, 5),
                                         textArg(a, 6), textArg(a, 7), textArg(a, 8));
    });
    t.insert(QStringLiteral("InsertBOMProperty"), [](const QString &name, Args &a) -> Value {
        if (tracedInTestRun(name, a))
            return Value();
        return documents::AddLineBOMProperty(runningLineBill(), textArg(a, 0), textArg(a, 1));
    });
    t.insert(QStringLiteral("SetBOMSetupDuration"), [](const QString &, Args &a) -> Value {
        if (tracedInTestRun(QStringLiteral("SetSetupDuration"), a))
            return Value();
        return documents::SetLineBOMSetupDuration(runningLineBill(), doubleArg(a, 0), textArg(a, 1));
    });
    t.insert(QStringLiteral("SetBOMRunDuration"), [](const QString &, Args &a) -> Value {
        if (tracedInTestRun(QStringLiteral("SetRunDuration"), a))
            return Value();
        return documents::SetLineBOMRunDuration(runningLineBill(), doubleArg(a, 0), textArg(a, 1));
    });
    t.insert(QStringLiteral("SetBOMInstructions"), [](const QString &name, Args &a) -> Value {
        if (tracedInTestRun(name, a))
            return Value();
        return documents::SetLineBOMInstructions(runningLineBill(), textArg(a, 0));
    });
    t.insert(QStringLiteral("SetBOMLeadTime"), [](const QString &name, Args &a) -> Value {
        if (tracedInTestRun(name, a))
            return Value();
        return documents::SetLineBOMLeadTime(runningLineBill(), int(intArg(a, 0)));
    });
    const script::HostFunction orderLine = [](const QString &, Args &a) -> Value {
        if (tracedInTestRun(QStringLiteral("InsertOrderLine"), a))
            return Value();
        return documents::AddCustomProductOrderLine(
            runningLineBill(), scriptVariableText("CUSTOMSALESORDERNUMBER"), scriptVariableText("CUSTOMPRODUCTCUSTOMER"),
            canonicalCodeType(textArg(a, 0)), textArg(a, 1), db::Decimal::fromDouble(doubleArg(a, 2)),
            db::Decimal::fromDouble(doubleArg(a, 3)), textArg(a, 4));
    };
    t.insert(QStringLiteral("InsertOrderLine"), orderLine);
    t.insert(QStringLiteral("InsertSOLine"), orderLine);
}

void AddOrderImportFunctions(FunctionTable &t)
{
    using script::Value;
    using Args = std::vector<Value>;
    const script::HostFunction import = [](const QString &name, Args &a) -> Value {
        // A calling program's run imports nothing.
        if (AutomationCallLeavesOut())
            return QString();
        const QString kind = importKindOf(name);
        const QString fileName = textArg(a, 1).trimmed();
        const QString xml = fileName.isEmpty() ? textArg(a, 0) : reporting::ReadImportXmlFile(fileName);
        // An invoice keeps the prices it was sent with.
        const bool prices = kind != QLatin1String("Sales Invoice") && (a.size() <= 6 || boolArg(a, 6));
        return documents::ImportOrdersFromXML(kind, xml, textArg(a, 2), textArg(a, 3), textArg(a, 4), textArg(a, 5),
                                              prices, RaiseXmlImportEvent);
    };
    for (const char *name : {"ImportSalesOrderXML", "ImportPurchaseOrderXML", "ImportSalesInvoiceXML",
                             "ImportJobOrderXML", "ImportAssemblyOrderXML"})
        t.insert(QString::fromLatin1(name), import);
}
// ---- D end

} // namespace scripting

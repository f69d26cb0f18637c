/*
 * Hands out the next line, step, task and group numbers for order, invoice, bill and template
 * tables, and answers small questions about existing steps, task finish dates and variant
 * quantities. The numbering functions choose a table, a number column and a parent key, then go
 * through common::GetMaxSequence with the caller's transaction. The functions for bills of
 * material first look up the given table name in a fixed list, which also decides whether the item
 * code or the line id is the key. The step, finish date and variant lookups take no transaction
 * from the caller, and the queries written here run in the company read transaction.
 */
#include "documents/numbering.h"

#include "common/existencetests.h"
#include "common/generators.h"
#include "core/fieldlookups.h"
#include "core/schemaqueries.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"

#include <array>

namespace documents {

namespace {

const QString kLineNumber = QStringLiteral("LINENUMBER");
// Result name handed to common::GetMaxSequence; nextNumber uses it unless the caller gives
// another.
const QString kMaxLn = QStringLiteral("MAXLN");

// Covers parents identified by a single key column. AddTen, Transaction and Result go unchanged to
// common::GetMaxSequence, whose result is narrowed to int.
int nextNumber(const QString &Table, const QString &Column, const QString &KeyField, const QVariant &Key,
               bool AddTen, db::Transaction *Transaction, const QString &Result = kMaxLn)
{
    return int(common::GetMaxSequence(Table, Column, QStringList{KeyField}, QVariantList{Key}, AddTen, Transaction,
                                      Result));
}

// One bill of material: its step and line tables and the key its rows are
// found by.
struct BillTables {
    const char *steps;
    const char *lines;
    const char *keyField;
    // Tells billKey which of the caller's two keys to bind: true for the item code, false for the
    // numeric line id. It has to agree with keyField.
    bool byItemCode;
};
// A row added here is accepted by billOf at once, for its step table and its line table alike.
constexpr std::array<BillTables, 3> kBills{{
    {"BOMSTEPS", "BOMLINES", "ITEMCODE", true},
    {"SALESBOMSTEPS", "SALESBOMLINES", "SALESLINESYSUNIQUEID", false},
    {"JOBBOMSTEPS", "JOBBOMLINES", "JOBLINESYSUNIQUEID", false},
}};

// The bill whose step (or line) table is named; anything else is refused
// before a statement is made, since the name is spliced.
const BillTables &billOf(const QString &Table, bool StepTable)
{
    // Blanks around the name and its letter case don't matter: " bomsteps " finds the first row
    // when StepTable is true. "BOMLINES" with StepTable true matches nothing and throws, because
    // step and line names are not interchangeable. The returned reference points into kBills, so
    // it stays valid after the call.
    const QString name = Table.trimmed();
    for (const BillTables &bill : kBills)
        if (name.compare(QLatin1String(StepTable ? bill.steps : bill.lines), Qt::CaseInsensitive) == 0)
            return bill;
    throw db::UsageError(QStringLiteral("\"%1\" is not a bill-of-material %2 table")
                             .arg(Table, StepTable ? QStringLiteral("step") : QStringLiteral("line")));
}

// Takes the spelling from kBills, not from the caller, so the text that reaches the SQL is one of
// the six names listed there.
QString tableName(const BillTables &Bill, bool StepTable)
{
    return core::CheckIdentifier(core::IdentifierKind::Relation,
                                 QLatin1String(StepTable ? Bill.steps : Bill.lines));
}

// The key that isn't chosen is ignored. The QVariant holds text for an item code and a 64-bit
// integer for a line id.
QVariant billKey(const BillTables &Bill, const QString &ItemCode, qint64 LineId)
{
    return Bill.byItemCode ? QVariant(ItemCode) : QVariant(LineId);
}

// "Multiple" / "OnlyOne" over the rows of one parent.
bool stepCount(const QString &Table, const QString &KeyField, const QVariant &Key, const char *Kind)
{
    return common::CheckRowCountByKey(Table, KeyField, Key, QLatin1String(Kind));
}

// Table and KeyField are spliced into the SQL, and KeyField also names the parameter, so both must
// be fixed names and not user input. Only the key value is bound.
QString firstStepName(const QString &Table, const QString &KeyField, const QVariant &Key)
{
    db::Query q(&core::companyDatabase(),
                QStringLiteral("Select STEPNAME, STEPSEQUENCE from ") + Table + QStringLiteral(" where ") + KeyField
                    + QStringLiteral("=:") + KeyField + QStringLiteral("\nORDER BY STEPSEQUENCE"),
                core::companyReadTransaction());
    q.setParam(KeyField, Key);
    q.execute();
    // Only the first row is read, and the ordering makes it the lowest sequence: steps 20 "Paint"
    // and 10 "Cut" give "Cut". A parent without steps gives an empty string, as does a null name.
    const QString name = q.next() ? q.value(0).toString() : QString();
    q.close();
    return name;
}

double variantQty(const QString &Table, qint64 LineId)
{
    db::Query q(&core::companyDatabase(),
                QStringLiteral("Select sum(VARIANTQTY) as SumQty from ") + Table
                    + QStringLiteral(" where HEADERSYSUNIQUEID=:HEADERSYSUNIQUEID"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("HEADERSYSUNIQUEID"), LineId);
    q.execute();
    // A sum without grouping yields one row even when nothing matches, and its value is then null.
    // The null test below is therefore what turns a line without variants into 0.0; quantities 2.5
    // and 1.5 give 4.0.
    const QVariant sum = q.next() ? q.value(0) : QVariant();
    q.close();
    return sum.isNull() ? 0.0 : sum.toDouble();
}

} // namespace

// Defines one numbering function per table, with AddTen fixed to true. Table and KeyField must be
// string literals, because QStringLiteral works at compile time. KeyType may be text or qint64,
// and fromValue keeps that type for the key.
#define TV_NEXT_LINE(Name, KeyType, Table, KeyField)                                                                \
    int Name(KeyType Key, db::Transaction *Transaction)                                                              \
    {                                                                                                                \
        return nextNumber(QStringLiteral(Table), kLineNumber, QStringLiteral(KeyField), QVariant::fromValue(Key),   \
                          true, Transaction);                                                                        \
    }

TV_NEXT_LINE(GetNextSalesLineNumber, const QString &, "SALESLINES", "ORDERNUMBER")
TV_NEXT_LINE(GetNextPurchaseLineNumber, const QString &, "PURCHASELINES", "ORDERNUMBER")
TV_NEXT_LINE(GetNextJobLineNumber, const QString &, "JOBLINES", "ORDERNUMBER")
TV_NEXT_LINE(GetNextAssemblyLineNumber, const QString &, "ASSEMBLYLINES", "ORDERNUMBER")
TV_NEXT_LINE(GetNextPOSLineNumber, const QString &, "POSLINES", "SALENUMBER")
TV_NEXT_LINE(GetNextSalesInvoiceLineNumber, const QString &, "SALESINVOICELINES", "INVOICENUMBER")
TV_NEXT_LINE(GetNextPurchaseInvoiceLineNumber, qint64, "PURCHASEINVOICELINES", "INVOICEBATCHNO")
TV_NEXT_LINE(GetNextReceiptLineNumber, qint64, "PURCHASERECEIPTLINES", "RECEIPTNUMBER")
TV_NEXT_LINE(GetNextRecurringInvoiceLineNumber, qint64, "RECURRINGINVOICELINES", "CONTRACTNO")
TV_NEXT_LINE(GetNextInvoiceSchedulePrintLineNumber, qint64, "JOBINVOICESCHEDPRINTLINES", "HEADERSYSUNIQUEID")
TV_NEXT_LINE(GetNextJobRequirementLineNumber, const QString &, "JOBLINEREQUIREMENTS", "ORDERNUMBER")
TV_NEXT_LINE(GetNextSalesRequirementLineNumber, const QString &, "SALESLINEREQUIREMENTS", "ORDERNUMBER")
TV_NEXT_LINE(GetNextKitsetLineNumber, const QString &, "KITSETCONTENTS", "KITSETCODE")
TV_NEXT_LINE(GetNextTaskBillLineNumber, const QString &, "TASKBILLCONTENTS", "TASKBILLCODE")
TV_NEXT_LINE(GetNextTemplateLineNumber, const QString &, "TEMPLATELINES", "TEMPLATECODE")
TV_NEXT_LINE(GetNextListLineNumber, const QString &, "LISTLINES", "LISTCODE")

#undef TV_NEXT_LINE

int GetNextJobTaskLineNumber(const QString &OrderNumber, const QString &TaskName, db::Transaction *Transaction)
{
    // Numbers within one task of the order, whereas GetNextJobLineNumber looks at the same column
    // across the whole order. If the order's highest line is 40 and this task's is 20, this
    // function works from 20, so LINENUMBER alone need not be unique in an order. Key columns and
    // values pair up by position.
    return int(common::GetMaxSequence(QStringLiteral("JOBLINES"), kLineNumber,
                                      QStringList{QStringLiteral("ORDERNUMBER"), QStringLiteral("TASKNAME")},
                                      QVariantList{OrderNumber, TaskName}, true, Transaction, kMaxLn));
}

int GetNextTemplateTaskSequence(const QString &TemplateCode, db::Transaction *Transaction)
{
    return nextNumber(QStringLiteral("TEMPLATETASKS"), QStringLiteral("TASKSEQUENCE"), QStringLiteral("TEMPLATECODE"),
                      TemplateCode, true, Transaction);
}

// Uses its own result name, MAXGP, in place of the default.
int GetNextFeatureGroupSequence(const QString &ItemCode, db::Transaction *Transaction)
{
    return nextNumber(QStringLiteral("BOMFEATUREGROUPS"), QStringLiteral("GROUPSEQUENCE"), QStringLiteral("ITEMCODE"),
                      ItemCode, true, Transaction, QStringLiteral("MAXGP"));
}

int GetNextJobTaskSequence(const QString &OrderNumber, bool AddTen, db::Transaction *Transaction)
{
    return nextNumber(QStringLiteral("JOBTASKS"), QStringLiteral("TASKSEQUENCE"), QStringLiteral("ORDERNUMBER"),
                      OrderNumber, AddTen, Transaction);
}

int GetNextAssemblyStepSequence(const QString &OrderNumber, bool AddTen, db::Transaction *Transaction)
{
    return nextNumber(QStringLiteral("ASSEMBLYSTEPS"), QStringLiteral("STEPSEQUENCE"), QStringLiteral("ORDERNUMBER"),
                      OrderNumber, AddTen, Transaction);
}

int GetNextBOMFeatureSequence(const QString &ItemCode, bool AddTen, db::Transaction *Transaction)
{
    return nextNumber(QStringLiteral("BOMFEATURES"), QStringLiteral("SEQUENCENUMBER"), QStringLiteral("ITEMCODE"),
                      ItemCode, AddTen, Transaction);
}

int GetNextBOMStepSequence(const QString &StepTable, const QString &ItemCode, qint64 LineId, bool AddTen,
                           db::Transaction *Transaction)
{
    // An unknown table throws here, before a number is looked up. For "jobbomsteps" with LineId 57
    // the search is in JOBBOMSTEPS where JOBLINESYSUNIQUEID is 57, and ItemCode plays no part.
    const BillTables &bill = billOf(StepTable, true);
    return nextNumber(tableName(bill, true), QStringLiteral("STEPSEQUENCE"), QLatin1String(bill.keyField),
                      billKey(bill, ItemCode, LineId), AddTen, Transaction);
}

int GetNextBOMLineNumber(const QString &LineTable, const QString &ItemCode, qint64 LineId,
                         db::Transaction *Transaction)
{
    // Checks against the line tables, so a step table's name is refused here.
    const BillTables &bill = billOf(LineTable, false);
    return nextNumber(tableName(bill, false), kLineNumber, QLatin1String(bill.keyField),
                      billKey(bill, ItemCode, LineId), true, Transaction);
}

QString GetFirstBOMStepName(const QString &ItemCode, const QString &StepTable, qint64 LineId)
{
    const BillTables &bill = billOf(StepTable, true);
    return firstStepName(tableName(bill, true), QLatin1String(bill.keyField), billKey(bill, ItemCode, LineId));
}

int GetBOMStepSequence(const QString &ItemCode, const QString &StepName, const QString &StepTable, qint64 LineId)
{
    // The table is checked before the blank test, so a wrong table name throws even when the other
    // arguments are blank.
    const BillTables &bill = billOf(StepTable, true);
    if (ItemCode.trimmed().isEmpty() || StepName.trimmed().isEmpty())
        return 0;
    const QVariant sequence =
        core::GetFieldVariantByTwoKeys(tableName(bill, true), QStringLiteral("STEPSEQUENCE"),
                                       QLatin1String(bill.keyField), QStringLiteral("STEPNAME"),
                                       billKey(bill, ItemCode, LineId), StepName);
    // A missing step and a blank sequence both come back as 0, so callers can't tell them from a
    // stored 0.
    if (sequence.isNull() || sequence.toString().trimmed().isEmpty())
        return 0;
    return sequence.toInt();
}

QString GetFirstAssemblyStepName(const QString &OrderNumber)
{
    return firstStepName(QStringLiteral("ASSEMBLYSTEPS"), QStringLiteral("ORDERNUMBER"), OrderNumber);
}

int GetAssemblyStepSequence(const QString &OrderNumber, const QString &StepName)
{
    if (StepName.trimmed().isEmpty())
        return 0;
    const QVariant sequence = core::GetFieldVariantByTwoKeys(QStringLiteral("ASSEMBLYSTEPS"),
                                                             QStringLiteral("STEPSEQUENCE"),
                                                             QStringLiteral("ORDERNUMBER"), QStringLiteral("STEPNAME"),
                                                             OrderNumber, StepName);
    // Needs no separate test for blank text, since toInt turns that into 0 as well.
    return sequence.isNull() ? 0 : sequence.toInt();
}

bool HasMultipleAssemblySteps(const QString &OrderNumber)
{
    return stepCount(QStringLiteral("ASSEMBLYSTEPS"), QStringLiteral("ORDERNUMBER"), OrderNumber, "Multiple");
}

bool AssemblyOrderHasOneStep(const QString &OrderNumber)
{
    return stepCount(QStringLiteral("ASSEMBLYSTEPS"), QStringLiteral("ORDERNUMBER"), OrderNumber, "OnlyOne");
}

bool HasMultipleSalesBOMSteps(qint64 SalesLineId)
{
    return stepCount(QStringLiteral("SALESBOMSTEPS"), QStringLiteral("SALESLINESYSUNIQUEID"), SalesLineId, "Multiple");
}

bool HasMultipleJobBOMSteps(qint64 JobLineId)
{
    return stepCount(QStringLiteral("JOBBOMSTEPS"), QStringLiteral("JOBLINESYSUNIQUEID"), JobLineId, "Multiple");
}

bool HasMultipleItemBOMSteps(const QString &ItemCode)
{
    return stepCount(QStringLiteral("BOMSTEPS"), QStringLiteral("ITEMCODE"), ItemCode, "Multiple");
}

// Makes the same call as AssemblyOrderHasOneStep, so a change to the rule belongs in both.
bool HasOnlyOneAssemblyStep(const QString &OrderNumber)
{
    return stepCount(QStringLiteral("ASSEMBLYSTEPS"), QStringLiteral("ORDERNUMBER"), OrderNumber, "OnlyOne");
}

QDateTime GetLastJobTaskFinish(const QString &OrderNumber, const QDateTime &DefaultDate)
{
    db::Query q(&core::companyDatabase(),
                QStringLiteral("Select max(TASKFINISH) as MAXDT from JOBTASKS where ORDERNUMBER=:ORDERNUMBER"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("ORDERNUMBER"), OrderNumber);
    q.execute();
    const QVariant latest = q.next() ? q.value(0) : QVariant();
    q.close();
    // The maximum skips tasks without a finish, so one dated task is enough to give a result.
    // DefaultDate is returned when the order has no tasks or none of them has a finish.
    return latest.isNull() ? DefaultDate : latest.toDateTime();
}

double GetJobLineVariantQty(qint64 JobLineId)
{
    return variantQty(QStringLiteral("JOBLINEVARIANTS"), JobLineId);
}

double GetSalesLineVariantQty(qint64 SalesLineId)
{
    return variantQty(QStringLiteral("SALESLINEVARIANTS"), SalesLineId);
}

} // namespace documents

/*
 * Answers what a job order line allows and needs, mostly from the text of its line type alone, and
 * checks units and task names against the database. It also wraps bulk work on a job's lines so
 * that the job is recalculated once at the end. The functions keep no state between calls. Those
 * that check a typed name also replace it with the stored spelling, so callers should go on with
 * the changed argument.
 */
#include "jobs/joborderlines.h"

#include "common/existencetests.h"
#include "core/fieldlookups.h"
#include "core/systemsettings.h"
#include "documents/jobtasks.h"
#include "documents/jobvalues.h"

namespace jobs {

const char *const kUnitUnknown = "Sorry - This Unit does not exist";
const char *const kTaskNameUnknown = "Sorry - This Task Name does not exist";
const char *const kJobInsufficientStock = "There is insufficient stock for this Order Qty";
const char *const kJobRecalculateQuestion = "Would you like to recalculate line prices?";
const char *const kJobRecalculating = "Recalculating line prices...";

const QStringList &JobLineTypes()
{
    // Built on the first call and shared afterwards. The task bill type is not in this list,
    // although functions below handle it.
    static const QStringList types{QStringLiteral("Item Code"), QStringLiteral("Descriptor Code"),
                                   QStringLiteral("Labour Code"), QStringLiteral("Kitset Code"), kCatalogueCode};
    return types;
}

// Line types are compared exactly, including case. A type that matches none of them gets false for
// every flag set here.
JobCodeEditButtons JobCodeEditButtonsFor(const QString &LineType, bool CustomSourcedItem)
{
    JobCodeEditButtons b;
    const bool item = LineType == QLatin1String("Item Code");
    const bool descriptor = LineType == QLatin1String("Descriptor Code");
    const bool labour = LineType == QLatin1String("Labour Code");
    const bool contents = LineType == QLatin1String("Kitset Code") || LineType == kTaskBillCode;
    const bool catalogue = LineType == kCatalogueCode;
    b.Lookup = item || descriptor || labour || contents || catalogue;
    b.BarCode = item || descriptor || labour;
    b.CustomProduct = item && CustomSourcedItem;
    b.OpenMaster = item || descriptor || labour || contents;
    // A catalogue line has its lookup but a read-only code, so the code is chosen and not typed.
    b.CodeReadOnly = catalogue;
    b.UnitLookup = item;
    return b;
}

int JobLineCodeLookup(const QString &LineType)
{
    if (LineType == QLatin1String("Item Code"))
        return 1004;
    if (LineType == QLatin1String("Descriptor Code"))
        return 1047;
    if (LineType == QLatin1String("Labour Code"))
        return 1063;
    if (LineType == QLatin1String("Kitset Code"))
        return 1042;
    if (LineType == kTaskBillCode)
        return 1057;
    // Catalogue lines end here too. They still get a lookup button from JobCodeEditButtonsFor, so
    // a caller has to treat 0 as having no lookup number and not as a lookup to open.
    return 0;
}

int JobLineTaxKind(const QString &LineType)
{
    if (LineType == QLatin1String("Item Code"))
        return 0;
    if (LineType == kCatalogueCode)
        return 2;
    if (LineType == QLatin1String("Labour Code"))
        return 3;
    // Descriptor, kitset and task bill lines share this kind, as does an unknown type.
    return 1;
}

// Once any quantity is issued the unit is fixed, and only item lines can change it at all.
bool JobUnitEditEnabled(const QString &LineType, const db::Decimal &IssuedQty)
{
    return LineType == QLatin1String("Item Code") && IssuedQty.isZero();
}

bool CheckJobLineUnit(const QString &LineType, const QString &ItemCode, QString &Unit)
{
    // Other line types and a blank unit pass unchecked, so true does not mean that the unit was
    // found.
    if (LineType != QLatin1String("Item Code") || Unit.trimmed().isEmpty())
        return true;
    if (!common::RecordExistsByTwoKeys(QStringLiteral("ITEMUNITS"), QStringLiteral("ITEMCODE"),
                                       QStringLiteral("TOUNIT"), ItemCode, Unit, false, QStringLiteral("TOUNIT")))
        return false;
    // The test above ignores case, so the stored spelling is fetched: a typed "each" becomes
    // "EACH" if the table has it that way. An empty result keeps what was typed.
    const QString stored = core::GetSQLFieldAsString(
        QStringLiteral("ITEMUNITS where upper(ITEMCODE) = upper(:CODE) and upper(TOUNIT) = upper(:UNIT)"),
        QStringLiteral("TOUNIT"), {{QStringLiteral("CODE"), ItemCode}, {QStringLiteral("UNIT"), Unit}});
    if (!stored.isEmpty())
        Unit = stored;
    return true;
}

// The task has to belong to this order and be linked to multiple job lines. The name is matched
// without regard to case or outer spaces, and stays as it was when the answer is false.
bool IsJobLinesTask(const QString &OrderNumber, QString &TaskName)
{
    if (TaskName.trimmed().isEmpty())
        return false;
    const QString stored = core::GetSQLFieldAsString(
        QStringLiteral("JOBTASKS where ORDERNUMBER = :ORDERNO and upper(TASKNAME) = upper(:TASK) "
                       "and TASKTOJOBLINES = :LINK"),
        QStringLiteral("TASKNAME"),
        {{QStringLiteral("ORDERNO"), OrderNumber},
         {QStringLiteral("TASK"), TaskName.trimmed()},
         {QStringLiteral("LINK"), documents::kMultipleJobLinesLink}});
    if (stored.isEmpty())
        return false;
    TaskName = stored;
    return true;
}

QString TaskForBlankLine(const QString &OrderNumber)
{
    QString name = core::GetSystemMasterValue(QStringLiteral("DEFAULTTASKNAME"));
    // The default name counts only if this order has such a task; the check also puts it in the
    // stored spelling.
    if (IsJobLinesTask(OrderNumber, name))
        return name;
    QString task;
    documents::GetTaskForNewJobLines(OrderNumber, false, task);
    return task;
}

QString JobStockWarningSupplyMethod(bool Inserting, const QString &ItemCode, qint64 LineKey)
{
    // A line being inserted is judged by its item's own supply method, and the key is not used.
    // Otherwise the line's source row decides, and the item code is not used.
    if (Inserting)
        return core::GetFieldValueByKey(QStringLiteral("ITEMMASTER"), QStringLiteral("SUPPLYMETHOD"), ItemCode,
                                        QStringLiteral("ITEMCODE"));
    return core::GetSQLFieldAsString(QStringLiteral("JOBLINESOURCE where HEADERSYSUNIQUEID = :LINE"),
                                     QStringLiteral("SUPPLYMETHOD"), {{QStringLiteral("LINE"), LineKey}});
}

bool JobStockWarningApplies(const JobStockWarningFacts &Facts)
{
    // All conditions have to hold. The quantity test is strict: ordering 5 with 5 on hand gives no
    // warning, ordering 6 does.
    return Facts.LineType == QLatin1String("Item Code") && !Facts.Code.trimmed().isEmpty() && Facts.WarningsOn
        && !Facts.CustomProduct && Facts.OrderQty > Facts.OnHand
        && Facts.SupplyMethod == QLatin1String("Supply from Stock");
}

void WithJobRecalculationHeld(const QString &OrderNumber, const std::function<void()> &Work)
{
    // Outside the try, because a failed block leaves no hold for this function to release.
    documents::BlockJobRecalculation(OrderNumber);
    try {
        Work();
    } catch (...) {
        // The job is released and worked out from what is stored, whatever
        // stopped the work; the first error is the one the user sees.
        try {
            documents::RecalculateJobAfterLineChanges(OrderNumber);
        } catch (...) {
        }
        documents::UnblockJobRecalculation(OrderNumber);
        throw;
    }
    // A separate try keeps a failed recalculation out of the handler above, which would run it a
    // second time.
    try {
        documents::RecalculateJobAfterLineChanges(OrderNumber);
    } catch (...) {
        // Released here as well, or the job would stay held after the error.
        documents::UnblockJobRecalculation(OrderNumber);
        throw;
    }
    documents::UnblockJobRecalculation(OrderNumber);
}

int RunJobLinesLoop(const QString &OrderNumber, db::SqlDataSet &Lines, const documents::LinesLoop &Loop)
{
    int posted = 0;
    // The work returns nothing, so the count comes out through the captured variable. If the loop
    // throws, the caller gets the exception and no count.
    WithJobRecalculationHeld(OrderNumber, [&] { posted = documents::RunLinesLoop(Lines, Loop); });
    return posted;
}

std::optional<db::Decimal> JobBatchDiscountForLine(JobBatchDiscountScope Scope, const db::Decimal &CurrentDiscount,
                                                   const db::Decimal &NewDiscount, const db::Decimal &Ratio)
{
    if (Scope == JobBatchDiscountScope::EveryLine)
        return NewDiscount;
    // A line without a discount is left alone, which the empty result says. Otherwise the discount
    // is scaled: 10 at a ratio of 1.5 becomes 15, not rounded here.
    if (CurrentDiscount.isZero())
        return std::nullopt;
    return CurrentDiscount * Ratio;
}

QList<std::pair<QString, bool>> JobActualIssueColumns(const QString &LineType, bool CostsShown)
{
    // These starting values serve item and kitset lines, and any type not named below: stock
    // places on, cost and labour off.
    bool stockPlaces = true, unitCost = false, labour = false;
    if (LineType == QLatin1String("Descriptor Code")) {
        stockPlaces = false;
        unitCost = CostsShown;
    } else if (LineType == QLatin1String("Labour Code")) {
        stockPlaces = false;
        unitCost = CostsShown;
        labour = true;
    } else if (LineType == kTaskBillCode) {
        // A task bill line ends with every flag false.
        stockPlaces = false;
    } else if (LineType == kCatalogueCode) {
        // A supplier's catalogue line is not issued from the company's stock.
        stockPlaces = false;
        unitCost = CostsShown;
    }
    // The order is fixed and the first three columns are false for every type. The unit cost is
    // never true when costs are not shown.
    return {{QStringLiteral("CODETYPE"), false},
            {QStringLiteral("LINECODE"), false},
            {QStringLiteral("ACTUALUNIT"), false},
            {QStringLiteral("EMPLOYEENAME"), labour},
            {QStringLiteral("EMPLOYEERATESCALE"), labour},
            {QStringLiteral("ACTUALUNITCOST"), unitCost},
            {QStringLiteral("ACTUALWAREHOUSE"), stockPlaces},
            {QStringLiteral("ACTUALLOCATION"), stockPlaces}};
}

} // namespace jobs

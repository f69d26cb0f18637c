/*
 * Plans and stores schedule entries of recurring contracts, and checks and numbers new contracts.
 * Adding an entry by hand reads the contract, refuses any type but "Fixed Term", derives the date
 * from the last scheduled one and inserts the row in a transaction of its own. The date functions
 * and the check of a new contract work on their arguments alone, while the other two go to the
 * company database.
 */
#include "invoicing/contractrules.h"

#include "common/generators.h"
#include "common/rowreads.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "documents/contractservices.h"
#include "documents/document.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

namespace invoicing {

// Each date is counted from the one before, not from the start date: monthly from 31 January gives
// 28 February in a common year, and from there 28 March, not the 31st.
QDate NextPlannedDate(const QDate &Last, int Frequency, const QString &Term)
{
    // Only the exact text "Days" counts days; any other term, an empty one included, counts
    // months.
    if (Term == QLatin1String("Days"))
        return Last.addDays(Frequency);
    return Last.addMonths(Frequency);
}

QDate PlannedDateForNewEntry(const QDate &Last, const QDate &StartDate, int Frequency, const QString &Term,
                             const QDate &Today)
{
    if (!Last.isValid())
        return StartDate.isValid() ? StartDate : Today;
    return NextPlannedDate(Last, Frequency, Term);
}

qint64 AddScheduleEntry(qint64 ContractNo)
{
    db::Database &database = core::companyDatabase();
    const QVector<QVariantMap> rows = common::ReadRows(
        *core::companyReadTransaction(),
        QStringLiteral("select CONTRACTTYPE, CONTRACTSTARTDATE, INVOICEFREQUENCY, FREQUENCYTERM, PERINVOICEVALUE "
                       "from RECURRINGINVOICES where CONTRACTNO = :C"),
        {{QStringLiteral("C"), ContractNo}});
    const QVariantMap contract = rows.isEmpty() ? QVariantMap() : rows.first();
    // A contract number without a row gives an empty type and is refused here as well, before a
    // key is drawn.
    if (db::variantText(contract.value(QStringLiteral("CONTRACTTYPE"))) != kFixedTerm)
        throw core::RecordRefused(kOnlyFixedTermAdds);
    const QVariant start = contract.value(QStringLiteral("CONTRACTSTARTDATE"));
    const QDate planned = PlannedDateForNewEntry(
        documents::GetLastScheduledInvoiceDate(ContractNo),
        db::isNullValue(start) ? QDate() : db::variantDateTime(start).date(),
        contract.value(QStringLiteral("INVOICEFREQUENCY")).toInt(),
        db::variantText(contract.value(QStringLiteral("FREQUENCYTERM"))), QDate::currentDate());
    const db::Money value =
        documents::decimalValue(contract.value(QStringLiteral("PERINVOICEVALUE"))).rounded(2);
    const qint64 id = common::GetNextGeneratorValue(QStringLiteral("SYSUNIQUEID"), 1);
    // No invoice number is set, so the new entry counts as not yet invoiced.
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        db::execSql(database,
                    QStringLiteral("insert into RECURRINGINVSCHEDULE (SYSUNIQUEID, CONTRACTNO, PLANNEDDATE, "
                                   "INVOICEVALUE, ACTUALINVOICEVALUE) values (:ID, :C, :D, :V, 0)"),
                    {{QStringLiteral("ID"), id},
                     {QStringLiteral("C"), ContractNo},
                     {QStringLiteral("D"), planned},
                     {QStringLiteral("V"), QVariant::fromValue(value)}},
                    &t);
    });
    return id;
}

// The order of the tests decides which message the user sees when several fields are blank. Fields
// holding only spaces count as blank.
QString CheckNewContract(const QVariantMap &Row)
{
    const auto blank = [&](const char *name) {
        return db::variantText(Row.value(QLatin1String(name))).trimmed().isEmpty();
    };
    const QString style = db::variantText(Row.value(QStringLiteral("CONTRACTSTYLE"))).trimmed();
    if (blank("RECURRINGCUSTOMER"))
        return QStringLiteral("Please Select a Customer");
    if (blank("CUSTOMER"))
        return QStringLiteral("Please Select a Billing Customer");
    if (blank("CONTRACTTYPE"))
        return QStringLiteral("Please Select a Contract Type");
    if (style.isEmpty())
        return QStringLiteral("Please Select a Contract Style");
    // Every style but "Financial" needs an asset.
    if (style != kStyleFinancial && blank("ASSETNAME"))
        return QStringLiteral("Please Select an Asset");
    if (blank("LINECODE"))
        return QStringLiteral("Please Select a Code");
    if (style == kStyleUsageBilling && blank("READINGNAME"))
        return kSelectReadingName;
    return QString();
}

qint64 NextFreeContractNumber()
{
    // Numbers already held, for instance typed in by hand, are skipped one by one. The number is
    // not reserved in RECURRINGINVOICES; it counts as held only once a contract with it is stored.
    for (;;) {
        const qint64 number = common::GetNextGeneratorValue(QStringLiteral("INVOICECONTRACTNO"), 1);
        const QVariant held = db::selectValue(core::companyDatabase(),
                                              QStringLiteral("select 1 from RECURRINGINVOICES where CONTRACTNO = :C"),
                                              {{QStringLiteral("C"), number}});
        if (db::isNullValue(held))
            return number;
    }
}

} // namespace invoicing

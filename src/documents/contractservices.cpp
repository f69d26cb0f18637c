/*
 * Finds the last planned invoice date of a contract and has a stored procedure insert or delete
 * recurring invoice readings for a range of dates and contracts. The first only reads, on the
 * company's shared read transaction; the second writes in a transaction of its own, apart from any
 * the caller has open.
 */
#include "documents/contractservices.h"

#include "core/fieldlookups.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

namespace documents {

QDate GetLastScheduledInvoiceDate(qint64 ContractNo)
{
    const QVariant last = db::selectValue(core::companyDatabase(),
                                          QStringLiteral("select max(PLANNEDDATE) from RECURRINGINVSCHEDULE "
                                                         "where CONTRACTNO = :CONTRACTNO"),
                                          {{QStringLiteral("CONTRACTNO"), ContractNo}},
                                          core::companyReadTransaction());
    // The max over no rows still returns one row, holding null, so a contract without a schedule
    // gives an invalid date; callers should test isValid.
    if (db::isNullValue(last))
        return QDate();
    return db::variantDateTime(last).date();
}

void InsertRecurringInvoiceReadings(const QDate &StartDate, const QDate &EndDate, int FirstContract,
                                    int LastContract, const QString &Customer, const QString &Site,
                                    const QString &InsertOrDelete, const QString &Category)
{
    // An invalid date, a zero number and a blank text are each passed as null: contracts 0 to 0 go
    // in as two nulls, not as contract number 0.
    const auto date = [](const QDate &d) { return d.isValid() ? QVariant(d) : QVariant(); };
    const auto number = [](int n) { return n != 0 ? QVariant(n) : QVariant(); };
    const auto text = [](const QString &t) { return t.trimmed().isEmpty() ? QVariant() : QVariant(t.trimmed()); };
    // The procedure takes its inputs by position, so this order must match its declaration.
    // InsertOrDelete goes in as given, neither trimmed nor turned into null.
    const QVariantList inputs{date(StartDate), date(EndDate),   number(FirstContract), number(LastContract),
                              text(Customer),  text(Site),      InsertOrDelete,        text(Category)};
    db::runInOwnTransaction(core::companyDatabase(), [&](db::Transaction &t) {
        db::executeProcedure(core::companyDatabase(), QStringLiteral("INSERT_RECURRINGINVREADINGS"), inputs, &t);
    });
}

} // namespace documents

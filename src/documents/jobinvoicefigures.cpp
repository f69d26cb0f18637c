#include "documents/jobinvoicefigures.h"

#include "core/fieldlookups.h"
#include "documents/document.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

namespace documents {

JobInvoiceLineFigures RoundJobInvoiceLine(const db::Decimal &Quantity, const db::Decimal &UnitPrice,
                                          const db::Decimal &UnitTax)
{
    JobInvoiceLineFigures f;
    f.unitPrice = UnitPrice.rounded(4);
    f.unitTax = UnitTax.rounded(10);
    f.nett = (f.unitPrice * Quantity).rounded(2);
    f.tax = (f.unitTax * Quantity).rounded(2);
    f.total = f.nett + f.tax;
    return f;
}

db::Decimal JobEntryChargeableLeft(const QVariantMap &Entry)
{
    const QVariant chargeable = Entry.value(QStringLiteral("CHARGEABLEQTY"));
    return decimalValue(db::isNullValue(chargeable) ? Entry.value(QStringLiteral("ACTUALQTY")) : chargeable)
           - decimalValue(Entry.value(QStringLiteral("INVOICEDQTY")));
}

db::Decimal JobEntryUninvoicedQty(const QVariantMap &Entry)
{
    return decimalValue(Entry.value(QStringLiteral("ACTUALQTY"))) - decimalValue(Entry.value(QStringLiteral("INVOICEDQTY")));
}

QList<QList<QVariantMap>> JobEntriesToInvoice(db::Transaction &Transaction, const QString &OrderNumber,
                                              bool ApprovalsOnly, const QDate &From, const QDate &To)
{
    QString sql = QStringLiteral(
        "select A.SYSUNIQUEID as ENTRYID, A.HEADERSYSUNIQUEID, A.ACTUALQTY, A.CHARGEABLEQTY, A.INVOICEDQTY, "
        "A.ACTUALDATE, A.ACTUALWAREHOUSE, A.ACTUALLOCATION, A.SERIALNO, A.EXPIRYDATE, A.BATCHNO, A.REVISIONNO, "
        "A.ITEMGRADE, A.ITEMCOLOUR, A.ITEMSIZE, A.CHARGESTYLE, A.NONCHARGECODE, A.EMPLOYEENAME, "
        "L.ORDERNUMBER as LINEORDERNUMBER, L.LINENUMBER, L.CODETYPE, L.LINECODE, L.LINEDESCRIPTION, L.LINEUNIT, "
        "L.ORDERUNITPRICE, L.ORDERUNITTAX, L.DISCOUNTPERCENT, L.DISCOUNTAMOUNT, L.CUSTOMERCODE, L.TAXCODE, "
        "L.ANALYSISCODE, L.LINEINVOICENOTES "
        "from JOBLINESACTUALS A join JOBLINES L on L.SYSUNIQUEID = A.HEADERSYSUNIQUEID "
        "where A.ORDERNUMBER = :ORDERNUMBER and coalesce(A.ACTUALQTY, 0) <> coalesce(A.INVOICEDQTY, 0)");
    if (ApprovalsOnly)
        sql += QStringLiteral(" and A.LINEAPPROVED = 1");
    if (From.isValid())
        sql += QStringLiteral(" and A.ACTUALDATE >= :FROMDATE");
    if (To.isValid())
        sql += QStringLiteral(" and A.ACTUALDATE <= :TODATE");
    sql += QStringLiteral(" order by L.LINENUMBER, L.SYSUNIQUEID, A.SYSUNIQUEID");
    db::Query q(&core::companyDatabase(), sql, &Transaction);
    q.setParam(QStringLiteral("ORDERNUMBER"), OrderNumber);
    if (From.isValid())
        q.setParam(QStringLiteral("FROMDATE"), From);
    if (To.isValid())
        q.setParam(QStringLiteral("TODATE"), To);
    q.execute();
    QList<QList<QVariantMap>> byLine;
    QVariant current;
    while (q.next()) {
        QVariantMap entry;
        for (int i = 0; i < q.columnCount(); ++i)
            entry.insert(q.columns().at(i).name, q.value(i));
        const QVariant line = entry.value(QStringLiteral("HEADERSYSUNIQUEID"));
        if (byLine.isEmpty() || !db::sameValue(line, current))
            byLine.append(QList<QVariantMap>());
        current = line;
        byLine.last().append(entry);
    }
    q.close();
    return byLine;
}

QVariantMap JobEntryStockRow(const QVariantMap &Entry, const QString &InvoiceNumber, const QVariantMap &JobLine,
                             const QVariant &LineKey)
{
    QVariantMap v;
    v.insert(QStringLiteral("INVOICENUMBER"), InvoiceNumber);
    v.insert(QStringLiteral("CODETYPE"), JobLine.value(QStringLiteral("CODETYPE")));
    v.insert(QStringLiteral("LINECODE"), JobLine.value(QStringLiteral("LINECODE")));
    v.insert(QStringLiteral("VARIANTQTY"), QVariant::fromValue(JobEntryUninvoicedQty(Entry)));
    v.insert(QStringLiteral("VARIANTDATE"), Entry.value(QStringLiteral("ACTUALDATE")));
    v.insert(QStringLiteral("VARIANTWAREHOUSE"), Entry.value(QStringLiteral("ACTUALWAREHOUSE")));
    v.insert(QStringLiteral("VARIANTLOCATION"), Entry.value(QStringLiteral("ACTUALLOCATION")));
    for (const char *c : {"SERIALNO", "EXPIRYDATE", "BATCHNO", "REVISIONNO", "ITEMGRADE", "ITEMCOLOUR", "ITEMSIZE",
                          "CHARGESTYLE", "NONCHARGECODE", "EMPLOYEENAME"})
        v.insert(QLatin1String(c), Entry.value(QLatin1String(c)));
    v.insert(QStringLiteral("UNITCOST"), QVariant::fromValue(db::Decimal(0)));
    v.insert(QStringLiteral("DELLINEPICKEDSYSUNIQUEID"), Entry.value(QStringLiteral("ENTRYID")));
    v.insert(QStringLiteral("HEADERSYSUNIQUEID"), LineKey);
    return v;
}

} // namespace documents

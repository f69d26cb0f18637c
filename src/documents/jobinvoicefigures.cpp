#include "documents/jobinvoicefigures.h"

#include "core/fieldlookups.h"
#include "documents/document.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

#include <algorithm>
#include <optional>
#include <vector>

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
    db::Query q(&core::companyDatabase(), sql, &Transaction);
    q.setParam(QStringLiteral("ORDERNUMBER"), OrderNumber);
    if (From.isValid())
        q.setParam(QStringLiteral("FROMDATE"), From);
    if (To.isValid())
        q.setParam(QStringLiteral("TODATE"), To);
    q.execute();
    // In the order of the lines' numbers (a line without one first), then
    // the lines' and the entries' keys: put in that order here, as the
    // server would sort every wide row of the join for it.
    struct Read {
        std::optional<qint64> lineNumber;
        qint64 line = 0;
        qint64 entry = 0;
        QVariantMap values;
    };
    std::vector<Read> read;
    const int lineNumberAt = q.columnIndex(QStringLiteral("LINENUMBER"));
    const int lineAt = q.columnIndex(QStringLiteral("HEADERSYSUNIQUEID"));
    const int entryAt = q.columnIndex(QStringLiteral("ENTRYID"));
    // Each entry's map filled in the order of its names, each name going
    // in at the end instead of being searched for.
    // A name given twice holds the later column's value.
    QVector<int> sorted;
    for (int i = 0; i < q.columnCount(); ++i)
        sorted << i;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&q](int a, int b) { return q.columns().at(a).name < q.columns().at(b).name; });
    QVector<int> byName;
    for (qsizetype k = 0; k < sorted.size(); ++k)
        if (k + 1 == sorted.size() || q.columns().at(sorted[k]).name != q.columns().at(sorted[k + 1]).name)
            byName << sorted[k];
    while (q.next()) {
        Read r;
        for (int i : std::as_const(byName))
            r.values.insert(r.values.cend(), q.columns().at(i).name, q.value(i));
        if (const QVariant n = q.value(lineNumberAt); !db::isNullValue(n))
            r.lineNumber = db::variantInt64(n);
        r.line = db::variantInt64(q.value(lineAt));
        r.entry = db::variantInt64(q.value(entryAt));
        read.push_back(std::move(r));
    }
    q.close();
    std::sort(read.begin(), read.end(), [](const Read &a, const Read &b) {
        if (a.lineNumber != b.lineNumber)
            return !a.lineNumber || (b.lineNumber && *a.lineNumber < *b.lineNumber);
        return a.line != b.line ? a.line < b.line : a.entry < b.entry;
    });
    QList<QList<QVariantMap>> byLine;
    for (qsizetype i = 0; i < qsizetype(read.size()); ++i) {
        if (i == 0 || read[i].line != read[i - 1].line)
            byLine.append(QList<QVariantMap>());
        byLine.last().append(std::move(read[i].values));
    }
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

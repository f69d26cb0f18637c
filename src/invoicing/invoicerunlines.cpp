// The line builders of deliveries and counter orders. Prices, tax and
// discounts are the order line's, never priced again; the extended net and
// tax are the unit amounts times the quantity, exact, then rounded half
// away from zero to the column's two places, and the total is their sum as
// stored. The invoiced quantities of the sources are raised by the
// database from these rows.
#include "invoicing/invoicerunparts.h"

#include "common/generators.h"
#include "common/rowreads.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "documents/document.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

#include <QHash>
#include <QVector>

namespace invoicing::runparts {

namespace {

// This one list gives the insert both its columns and its parameters, so a column added here needs
// a matching setParam in writeLine, and one removed here must lose its setParam.
const QString kLineColumns = QStringLiteral(
    "SYSUNIQUEID,INVOICENUMBER,GROUPNO,ORDERNUMBER,DELIVERYORSCHEDULENO,LINENUMBER,CODETYPE,LINECODE,"
    "LINEDESCRIPTION,LINEUNIT,INVOICEQTY,SOURCESYSUNIQUEID,INVOICEUNITCOST,INVOICEUNITPRICE,INVOICEUNITTAX,"
    "DISCOUNTAMOUNT,DISCOUNTPERCENT,TAXCODE,ANALYSISCODE,CUSTOMERCODE,LINENOTES,EXTENDEDNETTPRICE,EXTENDEDTAX,"
    "EXTENDEDTOTALPRICE");
// The same arrangement for writeVariant: each name here is bound there, the tracking names through
// kTracking.
const QString kVariantColumns = QStringLiteral(
    "HEADERSYSUNIQUEID,INVOICENUMBER,CODETYPE,LINECODE,VARIANTQTY,VARIANTWAREHOUSE,VARIANTLOCATION,VARIANTDATE,"
    "SERIALNO,EXPIRYDATE,BATCHNO,REVISIONNO,ITEMGRADE,ITEMCOLOUR,ITEMSIZE,CHARGESTYLE,DELLINEPICKEDSYSUNIQUEID");
// These names are the same on the pick and on the stock detail, so writeVariant copies them by
// name. Each must also be selected by kPickColumns, or the copy finds no value for it.
const char *const kTracking[] = {"SERIALNO", "EXPIRYDATE", "BATCHNO", "REVISIONNO", "ITEMGRADE", "ITEMCOLOUR",
                                 "ITEMSIZE"};

using documents::decimalValue;

// The insert of these columns, the line's own key among them.
QString insertSql(const QString &Table, const QString &Columns)
{
    // Columns "A,B" for a table T give "insert into T (A,B) values (:A,:B)". The split is on the
    // bare comma, so a space after a comma would become part of a parameter's name.
    QStringList params;
    for (const QString &c : Columns.split(QLatin1Char(',')))
        params << QLatin1Char(':') + c;
    return QStringLiteral("insert into %1 (%2) values (%3)").arg(Table, Columns, params.join(QLatin1Char(',')));
}

QVector<QVariantMap> readRows(db::Transaction &Transaction, const QString &Sql, const QVariantMap &Params)
{
    return common::ReadRows(Transaction, Sql, Params);
}

// The joins below are driven from the delivery's or order's own rows: the
// "+ 0" keeps the engine from starting at every sales line or pick through
// the other table's index.

// The sales line's values every generated line carries.
const QString kSalesLineSelect = QStringLiteral(
    "L.SYSUNIQUEID as SL_ID, L.ORDERNUMBER as SL_ORDERNUMBER, L.LINENUMBER as SL_LINENUMBER, "
    "L.CODETYPE as SL_CODETYPE, L.LINECODE as SL_LINECODE, L.LINEDESCRIPTION as SL_LINEDESCRIPTION, "
    "L.LINEUNIT as SL_LINEUNIT, L.ORDERUNITPRICE, L.ORDERUNITTAX, L.DISCOUNTAMOUNT, L.DISCOUNTPERCENT, L.TAXCODE, "
    "L.ANALYSISCODE, L.CUSTOMERCODE, L.LINENOTES");

// One invoice line; its SYSUNIQUEID, for the stock detail that names it.
// A line without a code is refused as the line rules refuse it, which
// ends the run.
qint64 writeLine(db::Transaction &Transaction, const QString &InvoiceNumber, int GroupNo, const QVariant &OrderNumber,
                 const QVariant &DeliveryNo, const QVariantMap &Codes, const db::Decimal &Qty,
                 const QVariantMap &SalesLine)
{
    // The text is trimmed first, so a code of blanks counts as none. The test comes before the key
    // is drawn and the insert is run, so a refused line writes no row; what was written earlier
    // through Transaction is left to its owner.
    if (db::variantText(Codes.value(QStringLiteral("LINECODE"))).trimmed().isEmpty())
        throw core::RecordRefused(QStringLiteral("Please select a code"));
    const db::Decimal price = decimalValue(SalesLine.value(QStringLiteral("ORDERUNITPRICE")));
    const db::Decimal tax = decimalValue(SalesLine.value(QStringLiteral("ORDERUNITTAX")));
    // Net and tax are each rounded once, after the multiplication. A price of 1.255 and a tax of
    // 0.1255 times 3 give 3.765 and 0.3765, stored as 3.77 and 0.38. The total is then 4.15, while
    // rounding the exact sum 4.1415 would give 4.14 and a row that does not add up.
    const db::Money nett = price.multipliedBy(Qty, 2, db::Rounding::HalfAwayFromZero);
    const db::Money lineTax = tax.multipliedBy(Qty, 2, db::Rounding::HalfAwayFromZero);
    // The key is drawn ahead of the insert because it is bound into the row and also returned, for
    // the callers to pass to writeVariant.
    const qint64 id = common::GetNextGeneratorValue(QStringLiteral("SYSUNIQUEID"), 1);

    db::Query q(&core::companyDatabase(), insertSql(QStringLiteral("SALESINVOICELINES"), kLineColumns),
                &Transaction);
    q.setParam(QStringLiteral("SYSUNIQUEID"), id);
    q.setParam(QStringLiteral("INVOICENUMBER"), InvoiceNumber);
    q.setParam(QStringLiteral("GROUPNO"), GroupNo);
    q.setParam(QStringLiteral("ORDERNUMBER"), OrderNumber);
    q.setParam(QStringLiteral("DELIVERYORSCHEDULENO"), DeliveryNo);
    // These five come from Codes, not from SalesLine. For a delivery that is the delivery line's
    // own row, so the invoice repeats the code and description delivered; for a counter order they
    // are the sales line's values.
    for (const char *c : {"LINENUMBER", "CODETYPE", "LINECODE", "LINEDESCRIPTION", "LINEUNIT"})
        q.setParam(QLatin1String(c), Codes.value(QLatin1String(c)));
    q.setParam(QStringLiteral("INVOICEQTY"), QVariant::fromValue(Qty));
    // The sales line's key. AddDeliveryInvoiceLines sums INVOICEQTY over it to learn what is
    // already billed, so a line written without it would escape that cap.
    q.setParam(QStringLiteral("SOURCESYSUNIQUEID"), SalesLine.value(QStringLiteral("SL_ID")));
    q.setParam(QStringLiteral("INVOICEUNITCOST"), QVariant::fromValue(db::Decimal(0)));
    q.setParam(QStringLiteral("INVOICEUNITPRICE"), QVariant::fromValue(price));
    q.setParam(QStringLiteral("INVOICEUNITTAX"), QVariant::fromValue(tax));
    // The discount columns are carried over for the record and take no part in the amounts, which
    // rest on the unit price and unit tax alone.
    for (const char *c : {"DISCOUNTAMOUNT", "DISCOUNTPERCENT", "TAXCODE", "ANALYSISCODE", "CUSTOMERCODE", "LINENOTES"})
        q.setParam(QLatin1String(c), SalesLine.value(QLatin1String(c)));
    q.setParam(QStringLiteral("EXTENDEDNETTPRICE"), QVariant::fromValue(nett));
    q.setParam(QStringLiteral("EXTENDEDTAX"), QVariant::fromValue(lineTax));
    q.setParam(QStringLiteral("EXTENDEDTOTALPRICE"), QVariant::fromValue(nett + lineTax));
    q.execute();
    return id;
}

// One stock-detail row of a pick.
void writeVariant(db::Transaction &Transaction, const QString &InvoiceNumber, qint64 LineId, const QVariantMap &Codes,
                  const QVariantMap &Pick, const db::Decimal &Qty, const QVariant &Date)
{
    db::Query q(&core::companyDatabase(),
                insertSql(QStringLiteral("SALESINVLINEVARIANTS"), kVariantColumns), &Transaction);
    // LineId is the key writeLine returned, so the invoice line is in place before its stock
    // detail.
    q.setParam(QStringLiteral("HEADERSYSUNIQUEID"), LineId);
    q.setParam(QStringLiteral("INVOICENUMBER"), InvoiceNumber);
    q.setParam(QStringLiteral("CODETYPE"), Codes.value(QStringLiteral("CODETYPE")));
    q.setParam(QStringLiteral("LINECODE"), Codes.value(QStringLiteral("LINECODE")));
    // The quantity is the caller's choice: the whole pick for a delivery, the part not yet
    // invoiced for a counter order.
    q.setParam(QStringLiteral("VARIANTQTY"), QVariant::fromValue(Qty));
    q.setParam(QStringLiteral("VARIANTWAREHOUSE"), Pick.value(QStringLiteral("PICKWAREHOUSE")));
    q.setParam(QStringLiteral("VARIANTLOCATION"), Pick.value(QStringLiteral("PICKLOCATION")));
    q.setParam(QStringLiteral("VARIANTDATE"), Date);
    for (const char *c : kTracking)
        q.setParam(QLatin1String(c), Pick.value(QLatin1String(c)));
    q.setParam(QStringLiteral("CHARGESTYLE"), QStringLiteral("Chargeable"));
    // The pick's own key. Neither builder updates the pick's INVOICEDQTY itself, yet both read it
    // to decide which picks are still open.
    q.setParam(QStringLiteral("DELLINEPICKEDSYSUNIQUEID"), Pick.value(QStringLiteral("SYSUNIQUEID")));
    q.execute();
}

// Expects the picks under the alias P. Null quantities are read as 0, so they can be subtracted
// and compared. The sales line's key is named SL_ID in kSalesLineSelect, which lets both lists
// stand in one select without two columns called SYSUNIQUEID.
const QString kPickColumns = QStringLiteral(
    "P.SYSUNIQUEID, P.HEADERSYSUNIQUEID, P.SALESLINESYSID, P.DELIVERYNO, P.PICKEDDATE, P.PICKWAREHOUSE, "
    "P.PICKLOCATION, P.SERIALNO, P.EXPIRYDATE, P.BATCHNO, P.REVISIONNO, P.ITEMGRADE, P.ITEMCOLOUR, P.ITEMSIZE, "
    "coalesce(P.PICKEDQTY, 0) as PICKEDQTY, coalesce(P.INVOICEDQTY, 0) as INVOICEDQTY");

// Adds each bound's text and its parameter together, so the two cannot drift apart. Both bounds
// are inclusive, and the text starts with " and", so it must follow an existing where condition.
// Once a bound is given, a pick without a PICKEDDATE drops out, since a comparison with null is
// not true.
QString windowSql(const QDate &From, const QDate &To, QVariantMap &Params)
{
    QString sql;
    if (From.isValid()) {
        sql += QStringLiteral(" and P.PICKEDDATE >= :FROMDATE");
        Params.insert(QStringLiteral("FROMDATE"), From);
    }
    if (To.isValid()) {
        sql += QStringLiteral(" and P.PICKEDDATE <= :TODATE");
        Params.insert(QStringLiteral("TODATE"), To);
    }
    return sql;
}

} // namespace

// Works in three steps: read the lines with their cap figures, read the open picks by delivery
// line, then write each line followed by its stock detail. The result can be 0 even where
// DeliveryHasLinesToInvoice said true, because that test looks at TOBEINVOICEDQTY and not at the
// cap.
int AddDeliveryInvoiceLines(db::Transaction &Transaction, int DeliveryNo, int GroupNo, const QString &InvoiceNumber)
{
    const QVariantMap delivery{{QStringLiteral("DELIVERYNO"), DeliveryNo}};
    // What invoices already hold of each sales line bounds what this one
    // may bill, as CREATE_DELIVERYINVOICE bounds it: a quantity counted on
    // two deliveries is billed once.
    const QVector<QVariantMap> lines = readRows(
        Transaction,
        QStringLiteral("select D.SYSUNIQUEID, D.ORDERNUMBER, D.LINENUMBER, D.CODETYPE, D.LINECODE, D.LINEDESCRIPTION, "
                       "D.LINEUNIT, D.TOBEINVOICEDQTY, coalesce(L.TOTALPICKEDQTY, 0) as PICKED, "
                       "(select coalesce(sum(I.INVOICEQTY), 0) from SALESINVOICELINES I "
                       "join SALESINVOICEHEADER H on H.INVOICENUMBER = I.INVOICENUMBER "
                       "where I.SOURCESYSUNIQUEID = L.SYSUNIQUEID "
                       "and H.INVOICEORCREDIT is distinct from 'Credit') as BILLED, ")
            + kSalesLineSelect
            + QStringLiteral(" from SALESDELLINES D join SALESLINES L on L.SYSUNIQUEID = D.SALESLINESYSID + 0 "
                             "where D.DELIVERYNO = :DELIVERYNO and D.TOBEINVOICEDQTY <> 0 "
                             "order by D.LINENUMBER, D.SYSUNIQUEID"),
        delivery);
    if (lines.isEmpty())
        return 0;
    // Keyed by the delivery line's SYSUNIQUEID. Only picks with nothing invoiced are read, which
    // is why the loop below can write the whole PICKEDQTY of each.
    QHash<qint64, QVector<QVariantMap>> picksOfLine;
    for (const QVariantMap &p :
         readRows(Transaction,
                  QStringLiteral("select ") + kPickColumns
                      + QStringLiteral(" from SALESDELLINES D join SALESDELLINESPICKED P "
                                       "on P.HEADERSYSUNIQUEID = D.SYSUNIQUEID + 0 where D.DELIVERYNO = :DELIVERYNO "
                                       "and P.DELIVERYNO = :DELIVERYNO and coalesce(P.INVOICEDQTY, 0) = 0 "
                                       "order by P.SYSUNIQUEID"),
                  delivery))
        picksOfLine[db::variantInt64(p.value(QStringLiteral("HEADERSYSUNIQUEID")))] << p;

    int written = 0;
    for (const QVariantMap &line : lines) {
        const db::Decimal toInvoice = decimalValue(line.value(QStringLiteral("TOBEINVOICEDQTY")));
        // BILLED leaves out credits, so a credit does not lower it. An invoice whose
        // INVOICEORCREDIT is null still counts, because "is distinct from" treats null as
        // different from 'Credit'; a plain <> would drop it.
        db::Decimal left = decimalValue(line.value(QStringLiteral("PICKED")))
                           - decimalValue(line.value(QStringLiteral("BILLED")));
        // Billed 6 of 4 picked gives -2, which becomes 0 and skips the line below.
        if (left < db::Decimal(0))
            left = db::Decimal(0);
        // With 10 to be invoiced, 8 picked and 5 already billed, 3 are left and 3 are billed. With
        // 2 to be invoiced the same line bills 2.
        const db::Decimal qty = toInvoice < left ? toInvoice : left;
        // The query lets through any TOBEINVOICEDQTY other than 0, so a negative one is stopped
        // here too.
        if (qty <= db::Decimal(0))
            continue;
        // The row serves as both Codes and SalesLine: the delivery line's columns have plain names
        // and the sales line's counterparts are prefixed SL_, so neither hides the other.
        const qint64 lineId = writeLine(Transaction, InvoiceNumber, GroupNo, line.value(QStringLiteral("ORDERNUMBER")),
                                        DeliveryNo, line, qty, line);
        ++written;
        const qint64 salesLine = db::variantInt64(line.value(QStringLiteral("SL_ID")));
        // A line without open picks gets an empty list from value() and is invoiced without stock
        // detail.
        for (const QVariantMap &pick : picksOfLine.value(db::variantInt64(line.value(QStringLiteral("SYSUNIQUEID"))))) {
            // A pick can hang on this delivery line and yet name another sales line; it is passed
            // over, so that its stock is not listed under a line billed to a different source.
            if (db::variantInt64(pick.value(QStringLiteral("SALESLINESYSID"))) != salesLine)
                continue;
            // The null date leaves VARIANTDATE empty for deliveries; counter orders give the
            // picked date.
            writeVariant(Transaction, InvoiceNumber, lineId, line, pick,
                         decimalValue(pick.value(QStringLiteral("PICKEDQTY"))), QVariant());
        }
    }
    return written;
}

int AddPickedInvoiceLines(db::Transaction &Transaction, const QString &OrderNumber, int GroupNo,
                          const QString &InvoiceNumber, const QDate &From, const QDate &To)
{
    QVariantMap params{{QStringLiteral("ORDERNUMBER"), OrderNumber}};
    const QString window = windowSql(From, To, params);
    // A partly invoiced pick is read again for its remainder, unlike in the delivery builder. The
    // order by LINENUMBER decides the order of the invoice lines, because groups are kept as they
    // are met.
    const QVector<QVariantMap> picks = readRows(
        Transaction,
        QStringLiteral("select ") + kPickColumns + QStringLiteral(", ") + kSalesLineSelect
            + QStringLiteral(" from SALESDELLINESPICKED P join SALESLINES L on L.SYSUNIQUEID = P.SALESLINESYSID + 0 "
                             "where P.ORDERNUMBER = :ORDERNUMBER "
                             "and coalesce(P.PICKEDQTY, 0) <> coalesce(P.INVOICEDQTY, 0)")
            + window + QStringLiteral(" order by L.LINENUMBER, P.SALESLINESYSID, P.DELIVERYNO, P.SYSUNIQUEID"),
        params);

    // One line per sales line and delivery (a pick without a delivery is
    // its own group), in the order first met; each keeps only its own
    // delivery's picks, so no pick is named by two lines.
    struct Group {
        // The group's first pick supplies the order number, delivery, codes and prices, which are
        // the same for all its picks since they share sales line and delivery.
        QVariantMap first;
        db::Decimal qty{0};
        QVector<QVariantMap> picks;
    };
    QVector<Group> groups;
    // Holds positions in groups rather than pointers, because appending may move the elements.
    QHash<QString, int> groupOf;
    for (const QVariantMap &p : picks) {
        const QVariant delivery = p.value(QStringLiteral("DELIVERYNO"));
        const QString key = db::variantText(p.value(QStringLiteral("SALESLINESYSID"))) + QLatin1Char('|')
                            + (db::isNullValue(delivery) ? QStringLiteral("-") : db::variantText(delivery));
        auto it = groupOf.find(key);
        if (it == groupOf.end()) {
            it = groupOf.insert(key, int(groups.size()));
            groups.append(Group{p, db::Decimal(0), {}});
        }
        // Taken only after the append above, which could leave an earlier reference dangling.
        Group &g = groups[*it];
        // Picks of 5 with 2 invoiced and of 4 with none invoiced add up to 3 + 4 = 7.
        g.qty += decimalValue(p.value(QStringLiteral("PICKEDQTY"))) - decimalValue(p.value(QStringLiteral("INVOICEDQTY")));
        g.picks << p;
    }

    for (const Group &g : groups) {
        QVariantMap codes;
        // Drops the SL_ prefix, since writeLine and writeVariant look the codes up by their plain
        // names.
        for (const char *c : {"LINENUMBER", "CODETYPE", "LINECODE", "LINEDESCRIPTION", "LINEUNIT"})
            codes.insert(QLatin1String(c), g.first.value(QStringLiteral("SL_") + QLatin1String(c)));
        const QVariant delivery = g.first.value(QStringLiteral("DELIVERYNO"));
        const qint64 lineId = writeLine(Transaction, InvoiceNumber, GroupNo, g.first.value(QStringLiteral("SL_ORDERNUMBER")),
                                        delivery, codes, g.qty, g.first);
        for (const QVariantMap &pick : g.picks) {
            const db::Decimal picked = decimalValue(pick.value(QStringLiteral("PICKEDQTY")));
            // The test is on the picked quantity, not on the remainder: a pick of 0 has no stock
            // to list.
            if (picked.isZero())
                continue;
            writeVariant(Transaction, InvoiceNumber, lineId, codes, pick,
                         picked - decimalValue(pick.value(QStringLiteral("INVOICEDQTY"))),
                         pick.value(QStringLiteral("PICKEDDATE")));
        }
    }
    return int(groups.size());
}

} // namespace invoicing::runparts

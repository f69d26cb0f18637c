// The candidate documents of the invoice run's sources and the tests a
// candidate must pass. The optional conditions join the fixed ones only
// when given: a text after trimming, a delivery number when set (0
// included), a date when valid. Order number ranges compare as text, as
// the columns are text.
#include "invoicing/invoicerunparts.h"

#include "core/fieldlookups.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace invoicing::runparts {

namespace {

// An invalid date becomes an empty variant, the form addCondition takes as not given.
QVariant dateOrNull(const QDate &Date)
{
    return Date.isValid() ? QVariant(Date) : QVariant();
}

// Answers from the first row alone. The query is closed before returning, so no open result is
// left behind in a transaction the caller goes on using.
bool exists(db::Transaction &Transaction, const QString &Sql, const QVariantMap &Params)
{
    db::Query q(&core::companyDatabase(), Sql, &Transaction);
    for (auto it = Params.cbegin(); it != Params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.execute();
    const bool found = q.next();
    q.close();
    return found;
}

// The tests' joins to the sales lines start from the candidate's own rows
// ("+ 0" on the join keeps the engine from scanning every sales line).

// The picked-date window of the counter tests and builders.
QString pickWindow(const QDate &From, const QDate &To, const QString &Alias)
{
    // Returns the text only. The caller must add FROMDATE and TODATE to its parameters for exactly
    // the dates that are valid. With only To given and the alias P the result is " and
    // P.PICKEDDATE <= :TODATE". It needs a where condition before it, and picks without a date
    // fall out once a bound is given.
    QString sql;
    if (From.isValid())
        sql += QStringLiteral(" and %1.PICKEDDATE >= :FROMDATE").arg(Alias);
    if (To.isValid())
        sql += QStringLiteral(" and %1.PICKEDDATE <= :TODATE").arg(Alias);
    return sql;
}

} // namespace

// Expression must use the placeholder called Name, and Sql must already have its where clause. A
// null or empty variant leaves both Sql and Params untouched, so the text never names a parameter
// that was not supplied through here.
void addCondition(QString &Sql, QVariantMap &Params, const QString &Expression, const QString &Name,
                  const QVariant &Value)
{
    if (!Value.isValid() || Value.isNull())
        return;
    Sql += QStringLiteral(" and ") + Expression;
    Params.insert(Name, Value);
}

CandidateQuery SalesDeliveryCandidates(const InvoiceRequirements &r)
{
    CandidateQuery c;
    // HASLINES is a column and not a condition, so a delivery with nothing to invoice is still
    // returned and the reader can tell it apart. Its test is the one DeliveryHasLinesToInvoice
    // makes, and the two must change together. The left join keeps a delivery whose billing
    // customer has no master row, with a null INVOICINGGROUP.
    c.sql = QStringLiteral(
        "select D.DELIVERYNO, D.SYSUNIQUEID, D.ORDERNUMBER, D.DELIVERYDATE, D.CHARGEFREIGHT, D.FREIGHTTAXABLE, "
        "D.FREIGHTTAXCODE, D.FREIGHTNETTAMOUNT, D.FREIGHTTAXAMOUNT, D.FREIGHTTOTALAMOUNT, D.DELIVERYCUSTOMER, "
        "D.DELIVERYADDRESS1, D.DELIVERYADDRESS2, D.DELIVERYADDRESS3, D.DELIVERYPOSTALCODE, D.DELIVERYSTATE, "
        "D.DELIVERYCITY, D.DELIVERYCOUNTRY, D.DELIVERYCONTACT, D.DELIVERYPHONE, D.DELIVERYFAX, D.DELIVERYEMAIL, "
        "D.DELIVERYNOTES, S.BILLINGCUSTOMER, S.CREDITTERM, S.TAXGROUP, S.CURRENCYCODE, C.INVOICINGGROUP, "
        "iif(exists(select 1 from SALESDELLINES L join SALESLINES SL on SL.SYSUNIQUEID = L.SALESLINESYSID + 0 "
        "where L.DELIVERYNO = D.DELIVERYNO and L.TOBEINVOICEDQTY <> 0), 1, 0) as HASLINES "
        "from SALESDELIVERYHEADER D join SALESHEADER S on S.ORDERNUMBER = D.ORDERNUMBER "
        "left join CUSTOMERMASTER C on C.CUSTOMER = S.BILLINGCUSTOMER "
        "where D.DELIVERYSTATUS = 'Shipped' and S.ORDERSTYLE = 'Delivery'");
    // As text, "1000" sorts before "999", so a range starting at 999 leaves out order 1000.
    // Numbers of equal length compare as expected.
    addCondition(c.sql, c.params, QStringLiteral("D.ORDERNUMBER >= :FROMSONO"), QStringLiteral("FROMSONO"),
                 db::trimmedOrNull(r.FROMSONO));
    addCondition(c.sql, c.params, QStringLiteral("D.ORDERNUMBER <= :TOSONO"), QStringLiteral("TOSONO"),
                 db::trimmedOrNull(r.TOSONO));
    addCondition(c.sql, c.params, QStringLiteral("D.DELIVERYNO >= :FROMDELNO"), QStringLiteral("FROMDELNO"),
                 r.FROMDELNO ? QVariant(*r.FROMDELNO) : QVariant());
    addCondition(c.sql, c.params, QStringLiteral("D.DELIVERYNO <= :TODELNO"), QStringLiteral("TODELNO"),
                 r.TODELNO ? QVariant(*r.TODELNO) : QVariant());
    // The run's window is held against the delivery date here; the picked dates play no part for
    // deliveries.
    addCondition(c.sql, c.params, QStringLiteral("D.DELIVERYDATE >= :FROMDATE"), QStringLiteral("FROMDATE"),
                 dateOrNull(r.INVREQFROM));
    addCondition(c.sql, c.params, QStringLiteral("D.DELIVERYDATE <= :TODATE"), QStringLiteral("TODATE"),
                 dateOrNull(r.INVREQTO));
    addCondition(c.sql, c.params, QStringLiteral("S.BILLINGCUSTOMER = :BILLINGCUSTOMER"),
                 QStringLiteral("BILLINGCUSTOMER"), db::trimmedOrNull(r.BILLINGCUSTOMER));
    // The delivery screens store the word as "Ready to Invoice"; older
    // rows may differ in case.
    if (r.RTINVOICE)
        c.sql += QStringLiteral(" and upper(D.SHIPPINGSTATUS) = 'READY TO INVOICE'");
    // The site counts only when SPECIFICSITE is set, and it is passed as it stands, without the
    // trimming the other texts get.
    if (r.SPECIFICSITE)
        addCondition(c.sql, c.params, QStringLiteral("D.SITENAME = :SITENAME"), QStringLiteral("SITENAME"),
                     QVariant(r.SITENAME));
    // Deliveries of one billing customer and currency come out next to each other, so a reader can
    // collect them in a single pass.
    c.sql += QStringLiteral(" order by S.BILLINGCUSTOMER, S.CURRENCYCODE, D.DELIVERYNO");
    return c;
}

CandidateQuery CounterOrderCandidates(const InvoiceRequirements &r)
{
    CandidateQuery c;
    // An order without a type, or whose type is not found, passes through the left join with a
    // null INVOICINGSTYLE, which the coalesce turns into ''. The coalesce on ORDERSTATUS matters
    // as well: null "not in" a list is not true, so without it orders lacking a status would be
    // lost. The pick window sits inside the exists, so it affects HASPICKS and not which orders
    // are returned.
    c.sql = QStringLiteral(
                "select S.ORDERNUMBER, S.ORDERDESCRIPTION, S.ORDERDATE, S.CHARGEFREIGHT, S.FREIGHTTAXABLE, S.FREIGHTTAXCODE, "
                "S.FREIGHTNETTAMOUNT, S.FREIGHTTAXAMOUNT, S.FREIGHTTOTALAMOUNT, S.BILLINGCUSTOMER, S.CUSTOMER, "
                "S.ORDERADDRESS1, S.ORDERADDRESS2, S.ORDERADDRESS3, S.ORDERPOSTALCODE, S.ORDERSTATE, S.ORDERCITY, "
                "S.ORDERCOUNTRY, S.ORDERCONTACT, S.ORDERPHONE, S.ORDERFAX, S.ORDEREMAIL, S.INVOICENOTES, S.CREDITTERM, "
                "S.TAXGROUP, S.CURRENCYCODE, C.INVOICINGGROUP, "
                "iif(exists(select 1 from SALESDELLINESPICKED P join SALESLINES SL on SL.SYSUNIQUEID = P.SALESLINESYSID + 0 "
                "where P.ORDERNUMBER = S.ORDERNUMBER and coalesce(P.PICKEDQTY, 0) <> coalesce(P.INVOICEDQTY, 0)")
            + pickWindow(r.INVREQFROM, r.INVREQTO, QStringLiteral("P"))
            + QStringLiteral(
                "), 1, 0) as HASPICKS "
                "from SALESHEADER S left join SALESTYPES T on T.ORDERTYPE = S.ORDERTYPE "
                "left join CUSTOMERMASTER C on C.CUSTOMER = S.BILLINGCUSTOMER "
                "where S.ORDERSTYLE = 'Counter' and coalesce(S.ORDERSTATUS, '') not in ('Quote', 'Lost') "
                "and (T.INVOICINGSTYLE = 'Standard Invoicing' or coalesce(trim(T.INVOICINGSTYLE), '') = '')");
    // The picked-date window of HASPICKS shares the order date's names.
    if (r.INVREQFROM.isValid())
        c.params.insert(QStringLiteral("FROMDATE"), r.INVREQFROM);
    // The order date conditions below insert the same names again. Insert replaces an entry in a
    // QVariantMap, so each name keeps one value, which serves both places in the text.
    if (r.INVREQTO.isValid())
        c.params.insert(QStringLiteral("TODATE"), r.INVREQTO);
    addCondition(c.sql, c.params, QStringLiteral("S.ORDERNUMBER >= :FROMCOUNTNO"), QStringLiteral("FROMCOUNTNO"),
                 db::trimmedOrNull(r.FROMCOUNTNO));
    addCondition(c.sql, c.params, QStringLiteral("S.ORDERNUMBER <= :TOCOUNTNO"), QStringLiteral("TOCOUNTNO"),
                 db::trimmedOrNull(r.TOCOUNTNO));
    // This bound does decide which orders are returned: an order dated before FROMDATE is left out
    // even if its picks fall inside the window.
    addCondition(c.sql, c.params, QStringLiteral("S.ORDERDATE >= :FROMDATE"), QStringLiteral("FROMDATE"),
                 dateOrNull(r.INVREQFROM));
    addCondition(c.sql, c.params, QStringLiteral("S.ORDERDATE <= :TODATE"), QStringLiteral("TODATE"),
                 dateOrNull(r.INVREQTO));
    addCondition(c.sql, c.params, QStringLiteral("S.BILLINGCUSTOMER = :BILLINGCUSTOMER"),
                 QStringLiteral("BILLINGCUSTOMER"), db::trimmedOrNull(r.BILLINGCUSTOMER));
    if (r.SPECIFICSITE)
        addCondition(c.sql, c.params, QStringLiteral("S.SITENAME = :SITENAME"), QStringLiteral("SITENAME"),
                     QVariant(r.SITENAME));
    c.sql += QStringLiteral(" order by S.BILLINGCUSTOMER, S.CURRENCYCODE, S.ORDERNUMBER");
    return c;
}

// Asks the HASLINES question again for one delivery, inside the given transaction, so the answer
// rests on what that transaction sees at this moment and not on the candidate list read earlier.
// The join makes a delivery line count only while its sales line exists.
bool DeliveryHasLinesToInvoice(db::Transaction &Transaction, int DeliveryNo)
{
    return exists(Transaction,
                  QStringLiteral("select first 1 1 from SALESDELLINES L join SALESLINES SL "
                                 "on SL.SYSUNIQUEID = L.SALESLINESYSID + 0 "
                                 "where L.DELIVERYNO = :DELIVERYNO and L.TOBEINVOICEDQTY <> 0"),
                  {{QStringLiteral("DELIVERYNO"), DeliveryNo}});
}

bool OrderHasPickedLinesToInvoice(db::Transaction &Transaction, const QString &OrderNumber, const QDate &From,
                                  const QDate &To)
{
    QVariantMap params{{QStringLiteral("ORDERNUMBER"), OrderNumber}};
    // These tests must mirror those in pickWindow: a bound put into the text without its
    // parameter, or the reverse, would leave the two out of step.
    if (From.isValid())
        params.insert(QStringLiteral("FROMDATE"), From);
    if (To.isValid())
        params.insert(QStringLiteral("TODATE"), To);
    // The same pick test as HASPICKS and AddPickedInvoiceLines. Null quantities count as 0, so a
    // pick with both quantities null is not open, while one with 5 picked and a null INVOICEDQTY
    // is.
    return exists(Transaction,
                  QStringLiteral("select first 1 1 from SALESDELLINESPICKED P join SALESLINES SL "
                                 "on SL.SYSUNIQUEID = P.SALESLINESYSID + 0 where P.ORDERNUMBER = :ORDERNUMBER "
                                 "and coalesce(P.PICKEDQTY, 0) <> coalesce(P.INVOICEDQTY, 0)")
                      + pickWindow(From, To, QStringLiteral("P")),
                  params);
}

} // namespace invoicing::runparts

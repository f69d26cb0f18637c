/*
 * Finds the receipts an invoice batch can be matched against, copies their open lines into the
 * batch and settles how quantity, match tick and close flag depend on each other. The listing and
 * the single check share one rule: a receipt is taken while one of its lines stands on a batch
 * that is 'InProgress'. The copy does not repeat that test, so the receipts must be chosen before
 * it is called. The small functions at the end touch no database and work on the values passed in
 * alone.
 */
#include "purchasing/receiptmatching.h"

#include "core/maindm.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "purchasing/invoicelines.h"
#include "purchasing/purchaseinvoicerules.h"

namespace purchasing {

namespace {

db::Database &matchingDb()
{
    return *core::dmModule()->IBDatabase;
}

} // namespace

// Lists updated receipts, by number, of the suppliers that the billing procedure returns for the
// one given. One line with 'None Matched' or 'Some Matched' is enough to bring a receipt in, and
// one line on an open batch is enough to keep it out. The columns are read by position below, so a
// change to the select list has to be made there too.
QList<MatchingCandidate> ListReceiptsForMatching(const QString &Supplier)
{
    // Receipts already on an open batch are left out here, in the one
    // statement, rather than asked about one by one.
    db::Query q(&matchingDb(),
                QStringLiteral(
                    "select R.RECEIPTNUMBER, R.RECEIPTDATE, R.RECEIPTPACKINGSLIP, R.ORDERNUMBER, R.RECEIPTREFERENCE "
                    "from RETURN_SUPPLIERSFORBILLING(:SUPPLIER) B "
                    "join PURCHASERECEIPTS R on R.SUPPLIER = B.BILLSUPPLIER "
                    "where R.RECEIPTSTATUS = 'Updated' "
                    "and exists (select 1 from PURCHASERECEIPTLINES L where L.RECEIPTNUMBER = R.RECEIPTNUMBER "
                    "and L.MATCHEDLINESTATUS in ('None Matched', 'Some Matched')) "
                    "and not exists (select 1 from PURCHASEINVOICELINES IL join PURCHASEINVOICES H "
                    "on H.INVOICEBATCHNO = IL.INVOICEBATCHNO where IL.RECEIPTNUMBER = R.RECEIPTNUMBER "
                    "and H.PURCHASEINVSTATUS = 'InProgress') "
                    "order by R.RECEIPTNUMBER"),
                core::dmModule()->ReadTransaction);
    q.setParam(QStringLiteral("SUPPLIER"), Supplier.trimmed());
    q.execute();
    QList<MatchingCandidate> found;
    while (q.next()) {
        MatchingCandidate c;
        c.ReceiptNumber = db::variantInt64(q.value(0));
        c.ReceiptDate = q.value(1).toDateTime();
        c.PackingSlipNumber = db::variantText(q.value(2));
        c.OrderNumber = db::variantText(q.value(3));
        c.ReceiptReference = db::variantText(q.value(4));
        found << c;
    }
    return found;
}

// One row is enough for the answer, and a null value means that none was found. It reads in the
// shared read transaction, so lines that another transaction has not committed yet do not count.
bool IsReceiptOnOpenInvoiceBatch(qint64 ReceiptNumber)
{
    return !db::selectValue(matchingDb(),
                            QStringLiteral("select first 1 1 from PURCHASEINVOICELINES L join PURCHASEINVOICES H "
                                           "on H.INVOICEBATCHNO = L.INVOICEBATCHNO where L.RECEIPTNUMBER = :R "
                                           "and H.PURCHASEINVSTATUS = 'InProgress'"),
                            {{QStringLiteral("R"), ReceiptNumber}}, core::dmModule()->ReadTransaction)
                .isNull();
}

// Copies the lines not yet fully matched and returns how many there were. All reading and
// inserting happens in one unit of work on the caller's transaction, and the commit comes only
// after the last insert.
int CopyReceiptLinesToBatch(db::Transaction *Transaction, qint64 BatchNo, const QStringList &ReceiptNumbers)
{
    QStringList holders;
    QVariantMap params;
    // Text that is not a whole number is skipped without a message. "12", "x" and " 15 " give the
    // holders :R0 and :R1 with 12 and 15. A number given twice gets two holders but does not copy
    // its lines twice, as the list is used in an "in" test.
    for (const QString &text : ReceiptNumbers) {
        bool ok = false;
        const qint64 number = text.trimmed().toLongLong(&ok);
        if (!ok)
            continue;
        const QString name = QStringLiteral("R%1").arg(holders.size());
        holders << QLatin1Char(':') + name;
        params.insert(name, number);
    }
    // Stops before the statement is built, because an empty "in ()" is not valid SQL.
    if (holders.isEmpty())
        return 0;
    db::UnitOfWork unit(Transaction);
    db::Database &database = *Transaction->database();
    const QVariantMap batchKey{{QStringLiteral("B"), BatchNo}};
    db::Query batch(&database,
                    QStringLiteral("select DEFAULTALLOCATIONTYPE, DEFAULTALLOCATIONREF from PURCHASEINVOICES "
                                   "where INVOICEBATCHNO = :B"),
                    unit.transaction());
    batch.setParam(QStringLiteral("B"), BatchNo);
    batch.execute();
    QString defaultType;
    QString defaultReference;
    // With no such batch both defaults stay empty and are passed on that way.
    if (batch.next()) {
        defaultType = db::variantText(batch.value(0));
        defaultReference = db::variantText(batch.value(1));
    }
    batch.close();

    // The quantity taken is what is still open: 10 received and 4 matched gives 6, and a missing
    // figure counts as 0. "is distinct from" also keeps lines whose status is null, which a plain
    // "<>" would drop.
    db::Query lines(&database,
                    QStringLiteral("select L.RECEIPTNUMBER, R.RECEIPTDATE, L.ORDERNUMBER, L.LINENUMBER, L.CODETYPE, "
                                   "L.LINECODE, L.LINEDESCRIPTION, L.LINEUNIT, L.TAXCODE, "
                                   "coalesce(L.RECEIPTQTY, 0) - coalesce(L.MATCHEDLINEQTY, 0), "
                                   "coalesce(L.RECEIPTUNITPRICE, 0), L.SYSUNIQUEID, L.LINKEDCATALOGUENAME "
                                   "from PURCHASERECEIPTLINES L join PURCHASERECEIPTS R on R.RECEIPTNUMBER = L.RECEIPTNUMBER "
                                   "where L.RECEIPTNUMBER in (%1) "
                                   "and L.MATCHEDLINESTATUS is distinct from 'Fully Matched' "
                                   "order by L.RECEIPTNUMBER, L.LINENUMBER, L.SYSUNIQUEID")
                        .arg(holders.join(QStringLiteral(", "))),
                    unit.transaction());
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        lines.setParam(it.key(), it.value());
    lines.execute();
    // The lines are gathered in memory first, so the reading query is closed before the inserts
    // begin.
    struct CopiedLine {
        QVariantList values;
        InvoiceLineAllocation allocation;
    };
    QList<CopiedLine> copied;
    while (lines.next()) {
        CopiedLine c;
        for (int i = 0; i < 13; ++i)
            c.values << lines.value(i);
        // Value 4 is the CODETYPE, so the batch's default allocation is worked out for each line
        // by its type.
        c.allocation = LineAllocationDefault(defaultType, defaultReference, db::variantText(lines.value(4)));
        copied << c;
    }
    lines.close();

    // A copied line starts with invoice quantity 0, not selected and not closed; the user's
    // matching fills these in later.
    db::Query insert(&database,
                     QStringLiteral("insert into PURCHASEINVOICELINES (INVOICEBATCHNO, RECEIPTNUMBER, RECEIPTDATE, "
                                    "ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, LINEUNIT, TAXCODE, "
                                    "RECEIPTQTY, RECEIPTUNITPRICE, INVOICEQTY, INVOICEUNITPRICE, RECEIPTLINESYSUNIQUEID, "
                                    "LINKEDCATALOGUENAME, LINESELECTED, CLOSERECEIPTLINEMATCHING, ALLOCATIONTYPE, "
                                    "ALLOCATIONREFERENCE) values (:B, :RN, :RD, :ORD, :LN, :CT, :CODE, :DESCR, :UNIT, "
                                    ":TAX, :RQ, :RP, 0, :IP, :RLID, :CAT, 0, 0, :KIND, :REF)"),
                     unit.transaction());
    insert.prepare();
    // In the order of the select list above, since value i goes to name i. Adding a column means
    // changing the select, this list and both loops that count to 13.
    static const char *const kNames[] = {"RN", "RD", "ORD", "LN", "CT", "CODE", "DESCR", "UNIT", "TAX", "RQ", "RP",
                                         "RLID", "CAT"};
    for (const CopiedLine &c : copied) {
        insert.setParam(QStringLiteral("B"), BatchNo);
        for (int i = 0; i < 13; ++i)
            insert.setParam(QLatin1String(kNames[i]), c.values.at(i));
        // Value 10 is the receipt's unit price: the invoice price starts equal to it and can then
        // be changed apart from RECEIPTUNITPRICE.
        insert.setParam(QStringLiteral("IP"), c.values.at(10));
        // An empty kind or reference is stored as null, not as empty text.
        insert.setParam(QStringLiteral("KIND"), c.allocation.Kind.isEmpty() ? QVariant() : QVariant(c.allocation.Kind));
        insert.setParam(QStringLiteral("REF"),
                        c.allocation.Reference.isEmpty() ? QVariant() : QVariant(c.allocation.Reference));
        insert.execute();
    }
    unit.commit();
    return int(copied.size());
}

// Ticking takes the whole receipt quantity and unticking takes none; a part quantity has to be
// typed.
db::Decimal InvoiceQtyForMatch(bool Match, const db::Decimal &ReceiptQty)
{
    return Match ? ReceiptQty : db::Decimal(0);
}

// The other direction: a quantity other than zero sets the tick, while zero leaves it as it was
// and does not remove it.
bool MatchForInvoiceQty(const db::Decimal &InvoiceQty, bool Match)
{
    return InvoiceQty.isZero() ? Match : true;
}

// Equal quantities leave nothing for later, so the flag is locked and, in edit, set: 10 invoiced
// of 10. With 4 of 10 it can be changed and keeps its value while the line is matched; unticking
// the match clears it. Outside edit no value is set, so that merely showing a line does not change
// it.
CloseForFutureMatching CloseForFutureMatchingState(const db::Decimal &InvoiceQty, const db::Decimal &ReceiptQty,
                                                   bool Match, bool Editing)
{
    CloseForFutureMatching s;
    if (InvoiceQty == ReceiptQty) {
        s.Enabled = false;
        if (Editing)
            s.Value = true;
    } else {
        s.Enabled = true;
        if (Editing && !Match)
            s.Value = false;
    }
    return s;
}

// Sizes are compared without sign so that negative quantities follow the same limit: against a
// receipt of -5, an invoice of -6 is refused and -4 is accepted. Empty text means the quantity is
// accepted, equal quantities included.
QString MatchedLineRefusal(const db::Decimal &InvoiceQty, const db::Decimal &ReceiptQty)
{
    return InvoiceQty.abs() > ReceiptQty.abs() ? kInvoiceQtyAboveReceiptQty : QString();
}

} // namespace purchasing

/*
 * Declares how a sales invoice is stored, as a header with four line sets, and supplies the
 * figures and row copies needed around it. Crediting an invoice rests on one pattern: the stored
 * columns are read from the database catalogue, an insert is built from them, and the source row's
 * values go in with the amounts negated and the new credit number set. The copying and inserting
 * functions work inside the transaction handed to them and never commit, so the caller decides
 * whether a whole credit stands or is rolled back. The catalogue answers are kept in a
 * process-wide cache shared by all callers.
 */
#include "documents/invoicedocument.h"

#include "core/fieldlookups.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

#include <QHash>
#include <QMutex>
#include <QSet>

namespace documents {

// All four line sets hang on the header through INVOICENUMBER and are deleted with it. Stock
// detail and line properties belong to a single line through HEADERSYSUNIQUEID, but are fetched
// for the whole invoice and sorted by that column so that the records of one line stay together.
DocumentDecl SalesInvoiceDocument()
{
    DocumentDecl d;
    d.record.headerTable = QStringLiteral("SALESINVOICEHEADER");
    // These columns move on in the database while the lines are written, so the values held in the
    // header row may be out of date by then.
    d.record.headerReadOnlyFields = SalesInvoiceDerivedFields();
    const QString number = QStringLiteral("INVOICENUMBER");
    d.record.lineSets = {
        {.name = QStringLiteral("qryInvoiceGrouping_"), .table = QStringLiteral("SALESINVOICEGROUPING"),
         .linkField = number, .headerField = number, .orderBy = QStringLiteral("GROUPNO"), .deletedWithHeader = true},
        {.name = QStringLiteral("qryDetailLines_"), .table = QStringLiteral("SALESINVOICELINES"), .linkField = number,
         .headerField = number, .orderBy = QStringLiteral("GROUPNO, LINENUMBER"), .deletedWithHeader = true},
        {.name = QStringLiteral("qryVariants_"), .table = QStringLiteral("SALESINVLINEVARIANTS"), .linkField = number,
         .headerField = number, .orderBy = QStringLiteral("HEADERSYSUNIQUEID, SYSUNIQUEID"), .deletedWithHeader = true},
        {.name = QStringLiteral("qryLineProperties_"), .table = QStringLiteral("SALESINVLINEPROPERTIES"),
         .linkField = number, .headerField = number, .orderBy = QStringLiteral("HEADERSYSUNIQUEID, SYSUNIQUEID"),
         .deletedWithHeader = true},
    };
    return d;
}

// Names must be spelled as the columns of SALESINVOICEHEADER. Most amounts occur twice, once plain
// and once with a LOCAL prefix, so a new derived amount with a local copy needs both names here.
QStringList SalesInvoiceDerivedFields()
{
    return {QStringLiteral("INVOICESTATUS"),
            QStringLiteral("INVOICEORCREDIT"),
            QStringLiteral("INVOICENETTAMOUNT"),
            QStringLiteral("INVOICEFREIGHTAMOUNT"),
            QStringLiteral("INVOICETAXAMOUNT"),
            QStringLiteral("INVOICETOTALAMOUNT"),
            QStringLiteral("AMOUNTPAID"),
            QStringLiteral("BALANCEDUE"),
            QStringLiteral("LASTPAYMENTDATE"),
            QStringLiteral("RETENTIONNETTAMOUNT"),
            QStringLiteral("RETENTIONTAXAMOUNT"),
            QStringLiteral("RETENTIONTOTALAMOUNT"),
            QStringLiteral("GROUPORDERNUMBERS"),
            QStringLiteral("LOCALINVOICENETTAMOUNT"),
            QStringLiteral("LOCALINVOICEFREIGHTAMOUNT"),
            QStringLiteral("LOCALINVOICETAXAMOUNT"),
            QStringLiteral("LOCALINVOICETOTALAMOUNT"),
            QStringLiteral("LOCALAMOUNTPAID"),
            QStringLiteral("LOCALBALANCEDUE"),
            QStringLiteral("LOCALRETENTIONNETTAMOUNT"),
            QStringLiteral("LOCALRETENTIONTAXAMOUNT"),
            QStringLiteral("LOCALRETENTIONTOTALAMOUNT")};
}

// An error from save() goes straight to the caller and skips the refresh. The refresh needs a
// current row, hence the test for an open header that is not empty.
void SaveSalesInvoice(TDocument &Invoice)
{
    Invoice.save();
    // The lines were written after the header row, and their triggers moved
    // its totals and status on.
    if (Invoice.header().isActive() && !Invoice.header().isEmpty())
        Invoice.header().refreshRecord();
}

// The rate is a percentage: a net of 50 with a TAXRATE of 10 gives 50 * 10 / 100 = 5 tax and a
// total of 55. When not taxable, the code is not looked up, the tax stays 0 and the total equals
// the net.
FreightAmounts FreightTotals(const QVariant &Net, bool Taxable, const QString &TaxCode)
{
    FreightAmounts amounts;
    const db::Money net = decimalValue(Net);
    db::Money tax(0);
    if (Taxable) {
        const QVariant rate = db::selectValue(core::companyDatabase(),
                                              QStringLiteral("select TAXRATE from TAXCODES where TAXCODE=:TAXCODE"),
                                              {{QStringLiteral("TAXCODE"), TaxCode}}, core::companyReadTransaction());
        tax = net * decimalValue(rate) / db::Money(100);
    }
    amounts.tax = tax;
    amounts.total = net + tax;
    return amounts;
}

// The number comes from selecting out of RETURN_INVOICENUMBER. With a null Transaction this runs
// on the shared company read transaction; a caller that passes its own has the number drawn within
// its unit of work.
QString GetNextInvoiceNumber(db::Transaction *Transaction)
{
    db::Transaction *t = Transaction ? Transaction : core::companyReadTransaction();
    return db::selectValue(core::companyDatabase(), QStringLiteral("select INVOICENUMBER from RETURN_INVOICENUMBER"),
                           {}, t)
        .toString()
        .trimmed();
}

// True when the group holds this sales order and the order's style is anything but "Delivery". The
// left join and coalesce turn a missing order header or a null style into '', which counts as
// non-delivery. A null result therefore means that no grouping row matched, and the answer is
// false.
bool IsNonDeliveryOrderOnInvoice(const QString &InvoiceNumber, int GroupNo, const QString &OrderNumber)
{
    const QVariant style = db::selectValue(
        core::companyDatabase(),
        QStringLiteral("select first 1 coalesce(S.ORDERSTYLE, '') from SALESINVOICEGROUPING G "
                       "left join SALESHEADER S on S.ORDERNUMBER = G.ORDERNUMBER "
                       "where G.INVOICENUMBER = :INV and G.GROUPNO = :GN and G.GROUPORDERTYPE = :GT "
                       "and G.ORDERNUMBER = :ONO"),
        {{QStringLiteral("INV"), InvoiceNumber}, {QStringLiteral("GN"), GroupNo},
         {QStringLiteral("GT"), QStringLiteral("Sales Orders")}, {QStringLiteral("ONO"), OrderNumber}},
        core::companyReadTransaction());
    return style.isValid() && !style.isNull() && style.toString().trimmed() != QLatin1String("Delivery");
}

namespace {

// A credit line's amounts: those of the invoice and their local copies.
const char *const kReversedLineColumns[] = {
    "INVOICEQTY",          "DISCOUNTAMOUNT",         "EXTENDEDNETTPRICE",       "EXTENDEDTAX",
    "EXTENDEDTOTALPRICE",  "RETENTIONNETTPRICE",     "RETENTIONTAX",            "RETENTIONTOTALPRICE",
    "LOCALDISCOUNTAMOUNT", "LOCALEXTENDEDNETTPRICE", "LOCALEXTENDEDTAX",        "LOCALEXTENDEDTOTALPRICE",
    "LOCALRETENTIONNETTPRICE", "LOCALRETENTIONTAX",  "LOCALRETENTIONTOTALPRICE"};

// Null stays null, so an amount that was never set does not become 0 on the credit. Otherwise only
// the sign changes: 12.50 becomes -12.50, and -3 becomes 3.
QVariant reversedValue(const QVariant &Value)
{
    if (db::isNullValue(Value))
        return Value;
    return QVariant::fromValue(-decimalValue(Value));
}

// One prepared insert of the copied columns of a table, the rest left to
// the row's defaults and triggers.
struct RowCopy {
    // Columns whose values come from the source row; their order is also the order of the values
    // in each CopiedRows entry.
    QStringList columns;
    // Columns the copying code fills itself, kept apart from the list above so that no column is
    // named twice in the insert.
    QStringList added;
    // Each parameter bears its column's name, so values are set by column: columns A and B give
    // "insert into T (A,B) values (:A,:B)". Table and column names cannot be parameters and go
    // into the text as they are.
    QString insertSql(const QString &Table) const
    {
        const QStringList all = columns + added;
        QStringList params;
        for (const QString &c : all)
            params << QLatin1Char(':') + c;
        return QStringLiteral("insert into %1 (%2) values (%3)")
            .arg(Table, all.join(QLatin1Char(',')), params.join(QLatin1Char(',')));
    }
};

// The columns copied (all stored ones but Excluded) and those the copy
// sets itself (Added).
RowCopy rowCopy(const QString &Table, db::Transaction &Transaction, const QStringList &Excluded,
                const QStringList &Added)
{
    RowCopy copy;
    // Only the catalogue's columns are filtered here. A name in Added is not checked against the
    // table, so a wrong one shows up when the insert is prepared.
    for (const QString &c : StoredColumns(Table, Transaction))
        if (!Excluded.contains(c) && !Added.contains(c))
            copy.columns << c;
    copy.added = Added;
    return copy;
}

// The rows of Sql (its :N the invoice number), each as the values of
// Columns in that order (null where the select has no such column), with
// the value of Key: read by position, not as a map of every column.
struct CopiedRows {
    // Runs parallel to keys: values.at(i) and keys.at(i) come from the same row.
    QVector<QVariantList> values;
    QVector<qint64> keys;
};

// Reads the whole result into memory and closes the query before returning, so the caller can
// insert into the same table without the open select meeting the new rows.
CopiedRows readCopiedRows(db::Transaction &Transaction, const QString &Sql, const QString &InvoiceNumber,
                          const QStringList &Columns, const QString &Key)
{
    db::Query q(Transaction.database(), Sql, &Transaction);
    q.setParam(QStringLiteral("N"), InvoiceNumber);
    q.execute();
    // A name the select gives twice is the later column's, as a row map
    // of it would hold.
    QHash<QString, int> at;
    for (int i = 0; i < q.columnCount(); ++i)
        at.insert(q.columns().at(i).name, i);
    QVector<int> wanted;
    // Positions are looked up once, before the rows are read. -1 marks a column that the select
    // lacks, and it becomes an empty value in every row.
    for (const QString &c : Columns)
        wanted << at.value(c, -1);
    const int key = at.value(Key, -1);
    CopiedRows rows;
    while (q.next()) {
        QVariantList values;
        values.reserve(wanted.size());
        for (int i : std::as_const(wanted))
            values << (i >= 0 ? q.value(i) : QVariant());
        rows.values << values;
        rows.keys << (key >= 0 ? db::variantInt64(q.value(key)) : 0);
    }
    q.close();
    return rows;
}

} // namespace

// Computed columns are left out because they cannot be inserted into. Table must match the
// catalogue's spelling exactly. The answer is kept until the process ends, so a column added to
// the table meanwhile is not seen; an empty answer is kept too.
QStringList StoredColumns(const QString &Table, db::Transaction &Transaction)
{
    static QMutex guard;
    static QHash<QString, QStringList> known;
    // The database name is part of the key because two databases may hold a table of the same name
    // with different columns.
    const QString key = Transaction.database()->databaseName() + QLatin1Char('|') + Table;
    {
        // The lock ends with this block: the query below runs without it, and the mutex is not
        // recursive, so it must be free before it is taken again. Two threads may both miss and
        // query the same table; the later one then replaces the entry with its own result.
        QMutexLocker lock(&guard);
        const auto it = known.constFind(key);
        if (it != known.constEnd())
            return *it;
    }
    db::Query q(Transaction.database(),
                QStringLiteral("select trim(R.RDB$FIELD_NAME) from RDB$RELATION_FIELDS R "
                               "join RDB$FIELDS F on F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
                               "where R.RDB$RELATION_NAME = :T and F.RDB$COMPUTED_BLR is null "
                               "order by R.RDB$FIELD_POSITION"),
                &Transaction);
    q.setParam(QStringLiteral("T"), Table);
    q.execute();
    QStringList columns;
    while (q.next())
        columns << db::variantText(q.value(0)).trimmed();
    q.close();
    QMutexLocker lock(&guard);
    known.insert(key, columns);
    return columns;
}

// Copies the invoice's lines and their stock detail to CreditNumber with quantities and amounts
// negated. LineValues holds columns of SALESINVOICELINES that get the same value on every new line
// in place of the copied one. Returns the number of lines, not counting detail records; an error
// midway leaves the earlier inserts pending in the transaction for the caller to roll back.
int CopyInvoiceLinesReversed(db::Transaction &Transaction, const QString &InvoiceNumber,
                             const QString &CreditNumber, bool DirectInvoice, const QVariantMap &LineValues)
{
    db::Database *database = Transaction.database();
    // Identity, audit stamps and links belong to the old row. The link columns are set anew below,
    // while the audit columns are left out of the insert altogether.
    const QStringList excluded = {QStringLiteral("SYSUNIQUEID"), QStringLiteral("SYSDATECREATED"),
                                  QStringLiteral("SYSDATEMODIFIED"), QStringLiteral("SYSUSERCREATED"),
                                  QStringLiteral("SYSUSERMODIFIED"), QStringLiteral("INVOICENUMBER"),
                                  QStringLiteral("HEADERSYSUNIQUEID")};
    const QString number = QStringLiteral("INVOICENUMBER");
    const QString id = QStringLiteral("SYSUNIQUEID");
    QStringList lineAdded{number, id};
    // A LineValues key becomes an added column, which makes rowCopy drop it from the copied ones.
    for (auto it = LineValues.cbegin(); it != LineValues.cend(); ++it)
        if (!lineAdded.contains(it.key()))
            lineAdded << it.key();
    const RowCopy lineCopy = rowCopy(QStringLiteral("SALESINVOICELINES"), Transaction, excluded, lineAdded);
    const RowCopy variantCopy = rowCopy(QStringLiteral("SALESINVLINEVARIANTS"), Transaction, excluded,
                                        {number, QStringLiteral("HEADERSYSUNIQUEID")});

    // The stock detail of every line first, so that a line and its detail
    // are written together in one pass.
    QHash<qint64, QVector<QVariantList>> variants;
    {
        const CopiedRows read = readCopiedRows(
            Transaction,
            QStringLiteral("select * from SALESINVLINEVARIANTS where INVOICENUMBER = :N "
                           "order by HEADERSYSUNIQUEID, SYSUNIQUEID"),
            InvoiceNumber, variantCopy.columns, QStringLiteral("HEADERSYSUNIQUEID"));
        // Grouped by the old line's SYSUNIQUEID, under which the loop below finds the detail
        // again. Rows are appended in the order read, so each line's detail keeps its SYSUNIQUEID
        // order.
        for (qsizetype i = 0; i < read.values.size(); ++i)
            variants[read.keys.at(i)] << read.values.at(i);
    }

    db::Query lineInsert(database, lineCopy.insertSql(QStringLiteral("SALESINVOICELINES")), &Transaction);
    lineInsert.prepare();
    db::Query variantInsert(database, variantCopy.insertSql(QStringLiteral("SALESINVLINEVARIANTS")), &Transaction);
    variantInsert.prepare();
    const QSet<QString> reversed = [] {
        QSet<QString> s;
        for (const char *c : kReversedLineColumns)
            s.insert(QLatin1String(c));
        return s;
    }();

    const CopiedRows rows = readCopiedRows(Transaction,
                                           QStringLiteral("select * from SALESINVOICELINES where INVOICENUMBER = :N "
                                                          "order by GROUPNO, LINENUMBER, SYSUNIQUEID"),
                                           InvoiceNumber, lineCopy.columns, id);
    // Leaves before any identities are drawn from the generator.
    if (rows.values.isEmpty())
        return 0;
    // One flag per copied column, in the same order, so that the loop over the lines need not look
    // up names.
    QVector<bool> lineReversed;
    for (const QString &c : lineCopy.columns)
        lineReversed << reversed.contains(c);
    // The one detail column that is negated. Were it not among the copied columns, this would be
    // -1 and match no position.
    const int variantQty = int(variantCopy.columns.indexOf(QStringLiteral("VARIANTQTY")));
    // The identities of the new lines taken as one block, so that each
    // line's detail names its line without reading it back.
    qint64 nextLine = db::variantInt64(db::selectValue(*database,
                                                       QStringLiteral("select gen_id(SYSUNIQUEID, %1) from RDB$DATABASE")
                                                           .arg(rows.values.size()),
                                                       {}, &Transaction))
                      - rows.values.size() + 1;

    for (qsizetype r = 0; r < rows.values.size(); ++r) {
        const QVariantList &line = rows.values.at(r);
        for (qsizetype i = 0; i < lineCopy.columns.size(); ++i)
            lineInsert.setParam(lineCopy.columns.at(i), lineReversed.at(i) ? reversedValue(line.at(i)) : line.at(i));
        const QVariant newLine = nextLine++;
        lineInsert.setParam(number, CreditNumber);
        lineInsert.setParam(id, newLine);
        for (auto it = LineValues.cbegin(); it != LineValues.cend(); ++it)
            lineInsert.setParam(it.key(), it.value());
        // Comes after the copied columns and LineValues, so for a direct invoice the 1 wins over a
        // value from either.
        if (DirectInvoice)
            lineInsert.setParam(QStringLiteral("PRICEOVERRIDE"), 1);
        lineInsert.execute();
        // rows.keys holds the old line's identity. A line without stock detail gets an empty list
        // and the loop does nothing.
        for (const QVariantList &variant : variants.value(rows.keys.at(r))) {
            for (qsizetype i = 0; i < variantCopy.columns.size(); ++i)
                variantInsert.setParam(variantCopy.columns.at(i),
                                       i == variantQty ? reversedValue(variant.at(i)) : variant.at(i));
            variantInsert.setParam(number, CreditNumber);
            // Ties the detail to the new line; the old line's identity would leave it attached to
            // the invoice being credited.
            variantInsert.setParam(QStringLiteral("HEADERSYSUNIQUEID"), newLine);
            variantInsert.execute();
        }
    }
    return int(rows.values.size());
}

// Picks from Row what can be inserted into Table again. Names are compared with case, so Row's
// keys need the catalogue's spelling. A column present in Row with a null value is kept as null,
// whereas one absent from Row is left out.
QVariantMap CopiedColumns(db::Transaction &Transaction, const QString &Table, const QVariantMap &Row,
                          const QStringList &Excluded)
{
    QVariantMap values;
    for (const QString &c : StoredColumns(Table, Transaction))
        if (!Excluded.contains(c) && Row.contains(c))
            values.insert(c, Row.value(c));
    return values;
}

// Values is taken by value because the identity is added to it, replacing any SYSUNIQUEID the
// caller left in. The new identity is returned so that dependent rows can refer to it. Columns not
// in Values are left to the table's defaults and triggers.
qint64 InsertStoredRow(db::Transaction &Transaction, const QString &Table, QVariantMap Values)
{
    const qint64 id = db::variantInt64(db::selectValue(
        *Transaction.database(), QStringLiteral("select gen_id(SYSUNIQUEID, 1) from RDB$DATABASE"), {}, &Transaction));
    Values.insert(QStringLiteral("SYSUNIQUEID"), id);
    QStringList params;
    // Both lists come from the keys of the same sorted map, so each column lines up with its
    // parameter.
    for (const QString &c : Values.keys())
        params << QLatin1Char(':') + c;
    db::execSql(*Transaction.database(),
                QStringLiteral("insert into %1 (%2) values (%3)")
                    .arg(Table, Values.keys().join(QLatin1Char(',')), params.join(QLatin1Char(','))),
                Values, &Transaction);
    return id;
}

// Marks every grouping row of the invoice, whichever group or order it belongs to.
void MarkInvoiceCredited(db::Transaction &Transaction, const QString &InvoiceNumber)
{
    db::execSql(*Transaction.database(),
                QStringLiteral("update SALESINVOICEGROUPING set GROUPINVOICEORIGIN = :O where INVOICENUMBER = :N"),
                {{QStringLiteral("O"), QStringLiteral("Has a Credit")}, {QStringLiteral("N"), InvoiceNumber}},
                &Transaction);
}

// Writes the counterpart of a job invoice schedule row under the credit's number and returns its
// identity. Row itself is not changed.
qint64 InsertScheduleReversalRow(db::Transaction &Transaction, const QVariantMap &Row, const QString &CreditNumber)
{
    QVariantMap values;
    // Copied as they are, percentages included, since the sign is carried by the amounts. A name
    // absent from Row still goes into the insert, with an empty value, so the column is not left
    // to its default.
    for (const char *c : {"ORDERNUMBER", "SEQUENCENO", "PLANNEDDATE", "PLANNEDPERCENTAGE", "ACTUALDATE", "LINENUMBER",
                          "CODETYPE", "LINECODE", "LINEUNIT", "LINEDESCRIPTION", "TAXCODE", "ANALYSISCODE",
                          "LINEINVOICENOTES", "COSTSTYLE", "RETENTIONPERCENT1", "RETENTIONPERCENT2",
                          "RETENTIONPLANNEDDATE1", "RETENTIONPLANNEDDATE2", "BILLINGCUSTOMER", "LINEAPPROVED"})
        values.insert(QLatin1String(c), Row.value(QLatin1String(c)));
    const QVariant accounting = Row.value(QStringLiteral("ACCOUNTINGSTYLE"));
    values.insert(QStringLiteral("ACCOUNTINGSTYLE"),
                  db::isNullValue(accounting) ? QVariant(QStringLiteral("Income Recognised")) : accounting);
    // The row and its counterpart cancel out: a quantity of 1 at 250 net is matched by -1 and
    // -250.
    for (const char *c : {"INVOICEQTY", "PLANNEDNETTVALUE", "RETENTIONNETTVALUE", "ACTUALNETTVALUE"})
        values.insert(QLatin1String(c), reversedValue(Row.value(QLatin1String(c))));
    values.insert(QStringLiteral("INVOICENUMBER"), CreditNumber);
    values.insert(QStringLiteral("PRINTSTATUS"), QStringLiteral("Not Printed"));
    values.insert(QStringLiteral("REVERSAL"), 1);
    return InsertStoredRow(Transaction, QStringLiteral("JOBINVOICESCHEDULE"), values);
}

} // namespace documents

/*
 * Posts one finished sale: it reads the sale, asks the operator what is to be created, then writes
 * the invoice, payments or deposits and change rows through a single transaction. All reading of
 * settings and the choices come first, while no write lock is held. The sale row is then claimed
 * by an update that also checks it is still without an invoice, and that claim has to come before
 * the other writes. Rows travel as maps keyed by column name, from the selects through small
 * helpers into writers that fill one insert per table. A flag on each payment line records that it
 * has been posted, which lets the same sale be finished more than once.
 */
#include "pos/pospostpaidsale.h"

#include "common/generators.h"
#include "common/lookupvalues.h"
#include "common/sqlbuilders.h"
#include "core/coresettings.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/progress.h"
#include "core/questiondialogs.h"
#include "core/systemsettings.h"
#include "documents/invoicedocument.h"
#include "platform/db/database.h"
#include "platform/db/decimal.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

#include <QDate>
#include <QHash>
#include <QVariantMap>

#include <memory>

namespace pos {

namespace {

const QString kAlreadyInvoiced = QStringLiteral("Sorry this POS order is already Invoiced");

// Brings a column value to an exact decimal. A stored decimal is taken as it is, null counts as
// zero, and other types go through a double at scale 4, so callers can do arithmetic without
// testing for null.
db::Decimal amountOf(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<db::Decimal>())
        return v.value<db::Decimal>();
    if (db::isNullValue(v))
        return db::Decimal(0);
    return db::Decimal::fromDouble(db::variantDouble(v), 4);
}

// Wraps the decimal itself in the variant, so the amount reaches the insert parameter without
// passing through a double. amountOf takes it back through its first branch.
QVariant amountValue(const db::Decimal &d)
{
    return QVariant::fromValue(d);
}

// A null or absent column gives an empty string, so callers need only isEmpty. Trimming lets a
// blank-padded value compare equal to its plain text.
QString textOf(const QVariantMap &row, const char *column)
{
    return row.value(QLatin1String(column)).toString().trimmed();
}

// The row of a select, by column name.
QVariantMap rowMap(const db::Query &q)
{
    // Keys are the column names as the query reports them, and lookups are case sensitive, so they
    // must be spelled exactly alike. If a select returned a name twice, the later value would
    // replace the earlier one.
    QVariantMap row;
    const auto &columns = q.columns();
    for (int i = 0; i < columns.size(); ++i)
        row.insert(columns.at(i).name, q.value(i));
    return row;
}

// One insert statement per table, every stored column a parameter; the
// columns a writer does not give are written as null.
class RowWriter {
public:
    // The statement is built once and its own parameter names are kept, so one writer can serve
    // many rows of the same table.
    RowWriter(db::Transaction *transaction, const QString &table, bool includeSystem)
        : m_query(core::dmModule()->IBDatabase, common::BuildInsertSQL(table, includeSystem, QString()), transaction)
    {
        m_names = m_query.paramNames();
    }
    void write(const QVariantMap &values)
    {
        // Each parameter is set for each row, so nothing is left over from the row before. The
        // loop follows the statement's names, not the map's: a misspelled key in the map raises no
        // error here, and its column is written as null.
        for (const QString &name : std::as_const(m_names))
            m_query.setParam(name, values.value(name));
        m_query.execute();
    }

private:
    db::Query m_query;
    QStringList m_names;
};

// A payment method's banking method and account, read once per posting.
struct MethodPosting {
    // Both stay invalid when the method is not found, and the payment is then written with null in
    // the two columns.
    QVariant BankingMethod;
    QVariant Account;
};

// Remembers each method for as long as the reader lives, so three lines paid by the same card run
// the select once.
class MethodReader {
public:
    explicit MethodReader(db::Transaction *transaction)
        : m_query(core::dmModule()->IBDatabase,
                  QStringLiteral("select first 1 POSBANKINGMETHOD, POSACCOUNTCODE from PAYMENTMETHOD "
                                 "where METHODCODE = :METHODCODE"),
                  transaction)
    {
    }
    MethodPosting of(const QString &method)
    {
        auto found = m_read.constFind(method);
        if (found != m_read.constEnd())
            return *found;
        MethodPosting posting;
        m_query.setParam(QStringLiteral("METHODCODE"), method);
        m_query.execute();
        if (m_query.next()) {
            posting.BankingMethod = m_query.value(0);
            posting.Account = m_query.value(1);
        }
        m_query.close();
        // A method that was not found is stored as well, with empty values, so it is not looked up
        // again for the next line.
        m_read.insert(method, posting);
        return posting;
    }

private:
    db::Query m_query;
    QHash<QString, MethodPosting> m_read;
};

// An empty map means there is no such sale; a row that is found has at least its SALENUMBER.
// writeInvoice copies its header and address values out of this map, so a column dropped from the
// select would reach the invoice as null.
QVariantMap readSaleRow(const QString &SaleNumber, db::Transaction *transaction)
{
    db::Query q(core::dmModule()->IBDatabase,
                QStringLiteral("select SALENUMBER, SALEDATE, ORDERSTYLE, INVOICENUMBER, BILLINGCUSTOMER, CREDITTERM, "
                               "BILLINGADDRESS1, BILLINGADDRESS2, BILLINGADDRESS3, BILLINGPOSTALCODE, BILLINGSTATE, "
                               "BILLINGCITY, BILLINGCOUNTRY, BILLINGPHONE, BILLINGFAX, BILLINGEMAIL, TAXGROUP, "
                               "SALESPERSON, LINEDISCOUNTPERCENT, LINEDISCOUNTAMOUNT, INVOICENOTES, POSREFERENCE, "
                               "PURCHASEREFERENCE, SALEDUEAMOUNT, SALERECEIVEDAMOUNT, SALEROUNDINGAMOUNT, "
                               "SALECHANGEAMOUNT, APPLYCHANGETOACCOUNT from POSHEADER where SALENUMBER = :SALENUMBER"),
                transaction);
    q.setParam(QStringLiteral("SALENUMBER"), SaleNumber);
    q.execute();
    QVariantMap row;
    if (q.next())
        row = rowMap(q);
    q.close();
    return row;
}

// Null and 0 are false, and any other whole number is true.
bool flagOf(const QVariant &v)
{
    return !db::isNullValue(v) && v.toInt() != 0;
}

// What a payment-only sale creates, asked until it is answered: 1 an
// account payment, 2 a sales deposit or 3 a job deposit for the order
// picked. Closing the question or the order list asks again.
int askDepositKind(const QString &Customer, bool SalesDeposits, bool JobDeposits, QString &OrderNumber)
{
    // The button set is 9 when both kinds of deposit are enabled, 10 for sales deposits alone and
    // 11 for job deposits alone. The caller asks only when at least one is enabled, so 11 does not
    // have to cover the case of none.
    const int buttons = SalesDeposits && JobDeposits ? 9 : (SalesDeposits ? 10 : 11);
    for (;;) {
        const int answer =
            core::AskButtonQuestion(QStringLiteral("Please choose what you wish to create"), buttons, QString());
        if (answer == 1)
            return 1;
        if (answer == 2 || answer == 3) {
            // Answer 2 picks from one list and answer 3 from the other, both narrowed to the
            // customer. A list closed without a pick leaves OrderNumber empty, so choosing 1
            // afterwards returns with no order attached.
            OrderNumber = common::GetLookupValueWithParam(answer == 2 ? 3003 : 3010, Customer).trimmed();
            if (!OrderNumber.isEmpty())
                return answer;
        }
    }
}

// The header's figures converted once, before the posting starts: null amounts become zero and a
// null flag false, so the steps below compare and subtract without further checks.
struct SaleFigures {
    QString SaleNumber;
    QString Customer;
    db::Decimal Rounding{0};
    db::Decimal Change{0};
    bool ApplyChangeToAccount = false;
};

// Writes the header, then the single group, then the lines, all on the caller's transaction and
// without committing. The sale map must come from readSaleRow. Payments are not touched here; the
// caller writes them afterwards and has them applied.
void writeInvoice(const QVariantMap &sale, const QString &InvoiceNumber, db::Transaction *t)
{
    const QVariant no = InvoiceNumber;
    const QVariant saleDate = sale.value(QStringLiteral("SALEDATE"));
    const QVariant zero = amountValue(db::Decimal(0));
    QVariantMap header{{QStringLiteral("INVOICENUMBER"), no},
                       {QStringLiteral("INVOICESTATUS"), QStringLiteral("Planned")},
                       {QStringLiteral("INVOICEDATE"), saleDate},
                       {QStringLiteral("INVOICEDUEDATE"), saleDate},
                       {QStringLiteral("INVOICETYPE"), QStringLiteral("Generated Invoice")},
                       {QStringLiteral("INVOICEORCREDIT"), QStringLiteral("Invoice")},
                       {QStringLiteral("PRINTSTATUS"), QStringLiteral("Not Printed")},
                       {QStringLiteral("CUSTOMER"), sale.value(QStringLiteral("BILLINGCUSTOMER"))}};
    // Flags and amounts are given as explicit zeros because the writer stores null for any column
    // missing from the map.
    for (const char *flag : {"NOTONSTATEMENT", "CHARGEFREIGHT", "FREIGHTTAXABLE", "FREIGHTINCLUDESTAX",
                             "INVOICEREVERSED", "BEENPRINTEDONSTATEMENT", "RETENTIONINVOICE"})
        header.insert(QLatin1String(flag), 0);
    for (const char *amount : {"FREIGHTNETTAMOUNT", "FREIGHTTAXAMOUNT", "FREIGHTTOTALAMOUNT", "INVOICENETTAMOUNT",
                               "INVOICEFREIGHTAMOUNT", "INVOICETAXAMOUNT", "INVOICETOTALAMOUNT"})
        header.insert(QLatin1String(amount), zero);
    // These columns have the same name on the sale and on the invoice, so one list serves for
    // reading and writing.
    for (const char *same : {"CREDITTERM", "BILLINGADDRESS1", "BILLINGADDRESS2", "BILLINGADDRESS3", "BILLINGPOSTALCODE",
                             "BILLINGSTATE", "BILLINGCITY", "BILLINGCOUNTRY", "BILLINGPHONE", "BILLINGFAX",
                             "BILLINGEMAIL", "TAXGROUP", "SALESPERSON", "LINEDISCOUNTPERCENT", "LINEDISCOUNTAMOUNT",
                             "INVOICENOTES"})
        header.insert(QLatin1String(same), db::resolveBlob(sale.value(QLatin1String(same))));
    RowWriter(t, QStringLiteral("SALESINVOICEHEADER"), false).write(header);

    // The group's id is drawn before its insert because the invoice lines below have to carry it
    // too.
    const QVariant groupId = common::GetNextGeneratorValue(QStringLiteral("SYSUNIQUEID"), 1);
    QVariantMap group{{QStringLiteral("INVOICENUMBER"), no},
                      {QStringLiteral("GROUPNO"), 1},
                      {QStringLiteral("GROUPORDERTYPE"), QStringLiteral("POS")},
                      {QStringLiteral("ORDERNUMBER"), sale.value(QStringLiteral("SALENUMBER"))},
                      {QStringLiteral("GROUPREFERENCE"), sale.value(QStringLiteral("POSREFERENCE"))},
                      {QStringLiteral("GROUPINVOICEORIGIN"), QStringLiteral("Standard")},
                      {QStringLiteral("GROUPDATE"), saleDate},
                      {QStringLiteral("GROUPCUSTOMER"), sale.value(QStringLiteral("BILLINGCUSTOMER"))},
                      {QStringLiteral("CHARGEFREIGHT"), 0},
                      {QStringLiteral("FREIGHTTAXABLE"), 0},
                      {QStringLiteral("GROUPPURCHASEREF"), sale.value(QStringLiteral("PURCHASEREFERENCE"))},
                      {QStringLiteral("SYSUNIQUEID"), groupId}};
    // The two arrays are paired by position: entry 3 takes BILLINGPOSTALCODE to GROUPPOSTALCODE. A
    // column added to one needs its partner at the same place in the other, and the loop's bound
    // of 10 raised with them.
    static const char *const addressFrom[] = {"BILLINGADDRESS1", "BILLINGADDRESS2", "BILLINGADDRESS3",
                                              "BILLINGPOSTALCODE", "BILLINGSTATE", "BILLINGCITY",
                                              "BILLINGCOUNTRY", "BILLINGPHONE", "BILLINGFAX", "BILLINGEMAIL"};
    static const char *const addressTo[] = {"GROUPADDRESS1", "GROUPADDRESS2", "GROUPADDRESS3", "GROUPPOSTALCODE",
                                            "GROUPSTATE", "GROUPCITY", "GROUPCOUNTRY", "GROUPPHONE",
                                            "GROUPFAX", "GROUPEMAIL"};
    for (int i = 0; i < 10; ++i)
        group.insert(QLatin1String(addressTo[i]), sale.value(QLatin1String(addressFrom[i])));
    for (const char *amount : {"FREIGHTNETTAMOUNT", "FREIGHTTAXAMOUNT", "FREIGHTTOTALAMOUNT", "GROUPNETTAMOUNT",
                               "GROUPRETENTIONAMOUNT"})
        group.insert(QLatin1String(amount), zero);
    // The one writer here created with true, and the one row that supplies its own SYSUNIQUEID.
    RowWriter(t, QStringLiteral("SALESINVOICEGROUPING"), true).write(group);

    // A null quantity counts as 0 and its line is left off the invoice. A negative quantity passes
    // the test, so a line of -1 is invoiced like any other.
    db::Query lines(core::dmModule()->IBDatabase,
                    QStringLiteral("select SYSUNIQUEID, ORDERQTY, ORDERUNITPRICE, ORDERUNITTAX, ACTUALUNITCOST, "
                                   "LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, LINEUNIT, CUSTOMERUNITPRICE, "
                                   "DISCOUNTPERCENT, DISCOUNTAMOUNT, EXTENDEDNETTPRICE, EXTENDEDTAX, EXTENDEDTOTALPRICE, "
                                   "PRICEOVERRIDE, TAXCODE, ANALYSISCODE, CUSTOMERCODE, LINENOTES from POSLINES "
                                   "where SALENUMBER = :SALENUMBER and coalesce(ORDERQTY, 0) <> 0 order by LINENUMBER"),
                    t);
    lines.setParam(QStringLiteral("SALENUMBER"), sale.value(QStringLiteral("SALENUMBER")));
    lines.execute();
    // The lines are copied out and the select closed before the first insert runs on the same
    // transaction.
    QList<QVariantMap> saleLines;
    while (lines.next())
        saleLines << rowMap(lines);
    lines.close();
    RowWriter lineWriter(t, QStringLiteral("SALESINVOICELINES"), false);
    for (const QVariantMap &line : std::as_const(saleLines)) {
        // Both SOURCESYSUNIQUEID and LINESYSUNIQUEID hold the id of the sale line, which ties the
        // invoice line to it. HEADERSYSUNIQUEID holds the id of the group row, not one of the
        // invoice header. GROUPNO must equal the 1 given to the group above.
        QVariantMap row{{QStringLiteral("INVOICENUMBER"), no},
                        {QStringLiteral("GROUPNO"), 1},
                        {QStringLiteral("ORDERNUMBER"), sale.value(QStringLiteral("SALENUMBER"))},
                        {QStringLiteral("INVOICEQTY"), line.value(QStringLiteral("ORDERQTY"))},
                        {QStringLiteral("INVOICEUNITPRICE"), line.value(QStringLiteral("ORDERUNITPRICE"))},
                        {QStringLiteral("INVOICEUNITTAX"), line.value(QStringLiteral("ORDERUNITTAX"))},
                        {QStringLiteral("INVOICEUNITCOST"), line.value(QStringLiteral("ACTUALUNITCOST"))},
                        {QStringLiteral("REMAININGQTY"), 0},
                        {QStringLiteral("SIZECUSTOMERUNITPRICE"), zero},
                        {QStringLiteral("WRITEOFFSTATUS"), QStringLiteral("All ReStocked")},
                        {QStringLiteral("SOURCESYSUNIQUEID"), line.value(QStringLiteral("SYSUNIQUEID"))},
                        {QStringLiteral("LINESYSUNIQUEID"), line.value(QStringLiteral("SYSUNIQUEID"))},
                        {QStringLiteral("HEADERSYSUNIQUEID"), groupId}};
        for (const char *same : {"LINENUMBER", "CODETYPE", "LINECODE", "LINEDESCRIPTION", "LINEUNIT",
                                 "CUSTOMERUNITPRICE", "DISCOUNTPERCENT", "DISCOUNTAMOUNT", "EXTENDEDNETTPRICE",
                                 "EXTENDEDTAX", "EXTENDEDTOTALPRICE", "PRICEOVERRIDE", "TAXCODE", "ANALYSISCODE",
                                 "CUSTOMERCODE", "LINENOTES"})
            row.insert(QLatin1String(same), db::resolveBlob(line.value(QLatin1String(same))));
        lineWriter.write(row);
    }
}

} // namespace

// Runs in a fixed order: read the sale, settle PayOnly and kind with the operator, claim the sale,
// write, commit. A return before the commit leaves Posted false. PayOnly is a working copy that
// the lay-by rules may turn on but do not turn off.
PaidSaleResult PostPaidSale(const QString &SaleNumber, bool PayOnly, bool IsLayby)
{
    core::TdmModule *dm = core::dmModule();
    PaidSaleResult result;
    const QVariantMap before = readSaleRow(SaleNumber, dm->ReadTransaction);
    // An unknown sale number ends here with the default result and no message.
    if (before.isEmpty())
        return result;
    // This early test spares the operator the questions below. It does not replace the test made
    // by the update further down, since the sale may be invoiced while a question is open.
    if (!textOf(before, "INVOICENUMBER").isEmpty()) {
        core::ShowMessageDialog(kAlreadyInvoiced, ui::MsgKind::Warning, ui::BtnOK);
        return result;
    }
    // Only the caller's choice is written as the sale's status. When the lay-by rules below turn
    // PayOnly on, SALESTATUS keeps its value.
    const bool payOnlyFromCaller = PayOnly;

    // A lay-by that still owes a cent or more is paid only; what is left
    // below a cent counts as paid.
    if (IsLayby) {
        // With 100.00 due and 60.00 received, 40.00 is owing and the sale is paid only. With
        // 99.995 received, 0.005 is owing, which is under a cent, so the sale can go on to the
        // invoice question. An overpaid sale or one with nothing due does not count as owing.
        const db::Decimal due = amountOf(before.value(QStringLiteral("SALEDUEAMOUNT")));
        const db::Decimal owing = due - amountOf(before.value(QStringLiteral("SALERECEIVEDAMOUNT")));
        if (owing > db::Decimal(0) && due > db::Decimal(0) && owing.abs() >= db::Decimal(1, 2))
            PayOnly = true;
        // A quote is paid only, however much has been received, and no question is asked. The
        // question is left for a fully paid lay-by that is not already paid only, and any answer
        // but Yes means no invoice.
        if (textOf(before, "ORDERSTYLE") == QLatin1String("Quote"))
            PayOnly = true;
        else if (!PayOnly
                 && core::ShowMessageDialog(QStringLiteral("Do you require an Invoice (Yes) or Payment Recipet (No)?"),
                                            ui::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo)
                        != ui::mrYes)
            PayOnly = true;
    }

    SaleFigures sale;
    sale.SaleNumber = SaleNumber;
    sale.Customer = textOf(before, "BILLINGCUSTOMER");
    sale.Rounding = amountOf(before.value(QStringLiteral("SALEROUNDINGAMOUNT")));
    sale.Change = amountOf(before.value(QStringLiteral("SALECHANGEAMOUNT")));
    sale.ApplyChangeToAccount = flagOf(before.value(QStringLiteral("APPLYCHANGETOACCOUNT")));

    // The first row by SYSUNIQUEID holds the rules in force. Without a row the map is empty, which
    // reads as no deposits enabled and no cash method.
    const QVariantMap rules =
        [&] {
            db::Query q(dm->IBDatabase,
                        QStringLiteral("select first 1 ENABLESALESDEPOSITS, ENABLEJOBDEPOSITS, PAYMENTMETHODFORCASH "
                                       "from POSRULES order by SYSUNIQUEID"),
                        dm->ReadTransaction);
            q.execute();
            return q.next() ? rowMap(q) : QVariantMap();
        }();
    const bool salesDeposits = flagOf(rules.value(QStringLiteral("ENABLESALESDEPOSITS")));
    const bool jobDeposits = flagOf(rules.value(QStringLiteral("ENABLEJOBDEPOSITS")));
    const QString cashMethod = textOf(rules, "PAYMENTMETHODFORCASH");

    // Kind leaves 1 only when the sale is paid only and its change goes to the account. The steps
    // below rely on this: kinds 2 and 3 come neither with an invoice nor with a change row.
    int kind = 1;
    QString depositOrder;
    if (PayOnly && sale.ApplyChangeToAccount && (salesDeposits || jobDeposits))
        kind = askDepositKind(sale.Customer, salesDeposits, jobDeposits, depositOrder);

    // The guard below hides the wait message on each way out of the function, a thrown database
    // error included.
    core::ShowWaitMessage(QStringLiteral("Processing"));
    struct WaitHidden {
        ~WaitHidden() { core::HideProgress(); }
    } waitHidden;

    // The invoice number is handed out by the database on its own: a
    // failed posting leaves a gap, never a number used twice.
    const QString invoiceNumber = PayOnly ? QString() : documents::GetNextInvoiceNumber();
    const bool quickbooksOnline = core::coreSettings().AccLinkOutputStyle == QLatin1String("Quickbooks Online");
    // Only deposit rows carry this tax code, so it is looked up only when deposits will be
    // written.
    const QString defaultTaxCode = PayOnly && kind != 1 ? core::GetSystemMasterValue(QStringLiteral("DEFAULTTAXCODE"))
                                                        : QString();

    // From here each write goes through t, so that the invoice, payments, flags and sale status
    // stand or fall together. The selects below use t as well and so see what this posting has
    // written.
    db::UnitOfWork unit(dm->WriteTransaction);
    db::Transaction *t = unit.transaction();
    db::Database &database = *dm->IBDatabase;

    // The sale is taken for this posting (its row locked until the commit)
    // and refused when it has been invoiced meanwhile, by F12 pressed again
    // or by another station; "PayOnly" is written with the posting, so a
    // failed posting leaves the sale as it was.
    const int taken =
        db::execSql(database,
                    QStringLiteral("update POSHEADER set SALESTATUS = iif(:PAYONLY = 1, 'PayOnly', SALESTATUS) "
                                   "where SALENUMBER = :SALENUMBER and coalesce(trim(INVOICENUMBER), '') = ''"),
                    {{QStringLiteral("PAYONLY"), payOnlyFromCaller ? 1 : 0}, {QStringLiteral("SALENUMBER"), SaleNumber}},
                    t);
    // With PAYONLY 0 the update sets SALESTATUS to itself; it still touches the row, which is what
    // takes the lock and gives the count. A count of 0 means no row with this number and a blank
    // invoice number was left. The rollback and the hiding of the wait message come before the
    // dialog, so no write transaction stays open while the operator reads it.
    if (taken == 0) {
        unit.rollback();
        core::HideProgress();
        core::ShowMessageDialog(kAlreadyInvoiced, ui::MsgKind::Warning, ui::BtnOK);
        return result;
    }
    // The row is locked from here on: what was read of it above stands.
    const QVariantMap &current = before;

    // InvoiceMade decides again further down whether the payments are applied and which Kind is
    // reported.
    if (!PayOnly) {
        result.InvoiceMade = true;
        result.InvoiceNumber = invoiceNumber;
        writeInvoice(current, invoiceNumber, t);
    }

    // The payment lines in the order they were made.
    QList<QVariantMap> payments;
    {
        // The lines are read after the sale has been claimed and on the same transaction, so the
        // posted flags tested below are not taken from the earlier read.
        db::Query q(dm->IBDatabase,
                    QStringLiteral("select SYSUNIQUEID, PAYMENTDATE, PAYMENTMETHOD, PAYMENTREFERENCE, PAYMENTAMOUNT, "
                                   "CHARGEPERCENT, CHARGEAMOUNT, RECEIPTPRINTED from POSPAYMENTS "
                                   "where SALENUMBER = :SALENUMBER order by SYSUNIQUEID"),
                    t);
        q.setParam(QStringLiteral("SALENUMBER"), SaleNumber);
        q.execute();
        while (q.next())
            payments << rowMap(q);
    }
    // RECEIPTPRINTED serves here as the mark that a line has been posted. For lines marked 1, 0, 0
    // the result is index 2; it stays -1 when there is nothing left to post.
    int lastUnposted = -1;
    for (int i = 0; i < payments.size(); ++i)
        if (!flagOf(payments.at(i).value(QStringLiteral("RECEIPTPRINTED"))))
            lastUnposted = i;

    // A change of a thousandth or less, or a negative one, counts as no change.
    const bool hasChange = sale.Change > db::Decimal(1, 3);
    const QString reference = QStringLiteral("POS Sale No: ") + SaleNumber;
    const QVariant zero = amountValue(db::Decimal(0));
    MethodReader methods(t);
    // Each writer is created at its first row, so a posting without deposits does not build the
    // deposit insert, and one with deposits alone does not build the payment insert.
    std::unique_ptr<RowWriter> paymentWriter;
    std::unique_ptr<RowWriter> depositWriter;
    db::Query markPosted(dm->IBDatabase,
                         QStringLiteral("update POSPAYMENTS set RECEIPTPRINTED = 1 where SYSUNIQUEID = :SYSUNIQUEID"), t);

    // Adds the columns that tenders and change rows share, draws the next payment number and
    // returns it. The row is taken by value, so the caller's map is left alone, and a shared
    // column replaces one of the same name given by the caller.
    auto writePayment = [&](QVariantMap row) {
        if (!paymentWriter)
            paymentWriter = std::make_unique<RowWriter>(t, QStringLiteral("CUSTOMERPAYMENTS"), false);
        const int number = int(common::GetNextGeneratorValue(QStringLiteral("CUSTOMERPAYMENTNO"), 1));
        row.insert(QStringLiteral("PAYMENTNUMBER"), number);
        row.insert(QStringLiteral("PAYMENTSTATUS"), QStringLiteral("Received"));
        row.insert(QStringLiteral("PAYMENTSTYLE"), QStringLiteral("Received Payment"));
        row.insert(QStringLiteral("REFERENCE"), reference);
        row.insert(QStringLiteral("CUSTOMER"), current.value(QStringLiteral("BILLINGCUSTOMER")));
        row.insert(QStringLiteral("DISCOUNTAMOUNT"), zero);
        row.insert(QStringLiteral("APPLIEDAMOUNT"), zero);
        row.insert(QStringLiteral("UNAPPLIEDAMOUNT"), zero);
        row.insert(QStringLiteral("BEENPRINTEDONSTATEMENT"), 0);
        paymentWriter->write(row);
        return number;
    };

    int postedNow = 0;
    for (int i = 0; i < payments.size(); ++i) {
        const QVariantMap &line = payments.at(i);
        // A sale paid in several finishes comes here with its earlier lines still in the list;
        // only the new ones are written.
        if (flagOf(line.value(QStringLiteral("RECEIPTPRINTED"))))
            continue;
        ++postedNow;
        const QString method = textOf(line, "PAYMENTMETHOD");
        const MethodPosting posting = methods.of(method);
        db::Decimal amount = amountOf(line.value(QStringLiteral("PAYMENTAMOUNT")));
        // Kind 1 covers invoiced sales as well as account payments. Take tenders of 20.00 and
        // 30.00 on an invoiced sale with 7.50 change: with the online ledger the rows are 20.00
        // and 22.50; otherwise they are 20.00 and 30.00, and a row of -7.50 follows after the
        // loop.
        if (kind == 1) {
            // With the online ledger the change is never a payment of its
            // own: it comes off the last tender written now.
            if (quickbooksOnline && hasChange && !PayOnly && i == lastUnposted)
                amount -= sale.Change;
            // The percentage alone decides whether there is a charge. When it is zero, the charge
            // amount is written as zero too, whatever the line holds; otherwise the line's amount
            // is copied and not worked out again.
            const db::Decimal percent = amountOf(line.value(QStringLiteral("CHARGEPERCENT")));
            const bool charged = !percent.isZero();
            // Each pass overwrites the number, so the last line written is the one reported. The
            // sale's rounding goes with the first line of the whole list, sign reversed (0.02
            // becomes -0.02); as that line is posted once, a later finish does not record the
            // rounding again.
            result.LastPaymentNumber = writePayment(
                {{QStringLiteral("PAYMENTDATE"), line.value(QStringLiteral("PAYMENTDATE"))},
                 {QStringLiteral("APPLYTOACCOUNT"), 0},
                 {QStringLiteral("PAYMENTMETHOD"), line.value(QStringLiteral("PAYMENTMETHOD"))},
                 {QStringLiteral("PAYMENTREFERENCE"), line.value(QStringLiteral("PAYMENTREFERENCE"))},
                 {QStringLiteral("BANKINGMETHOD"), posting.BankingMethod},
                 {QStringLiteral("PAYMENTACCOUNT"), posting.Account},
                 {QStringLiteral("PAYMENTAMOUNT"), amountValue(amount)},
                 {QStringLiteral("PAYMENTROUNDING"), i == 0 ? amountValue(db::Decimal(0) - sale.Rounding) : zero},
                 {QStringLiteral("POSPAYMENTID"), line.value(QStringLiteral("SYSUNIQUEID"))},
                 {QStringLiteral("FINANCECHARGESTYLE"),
                  charged ? QStringLiteral("Fixed Percentage") : QStringLiteral("No Charge")},
                 {QStringLiteral("FINANCECHARGEPERCENT"), charged ? amountValue(percent) : zero},
                 {QStringLiteral("FINANCECHARGEAMOUNT"),
                  charged ? amountValue(amountOf(line.value(QStringLiteral("CHARGEAMOUNT")))) : zero}});
        } else {
            // Each line becomes a deposit of its own for the order picked. Deposits draw from a
            // separate number series, and LastPaymentNumber stays 0.
            if (!depositWriter)
                depositWriter = std::make_unique<RowWriter>(t, QStringLiteral("CUSTOMERDEPOSITS"), false);
            depositWriter->write(
                {{QStringLiteral("DEPOSITNUMBER"), common::GetNextGeneratorValue(QStringLiteral("CUSTOMERDEPOSITNO"), 1)},
                 {QStringLiteral("DEPOSITDATE"), line.value(QStringLiteral("PAYMENTDATE"))},
                 {QStringLiteral("DEPOSITSTATUS"), QStringLiteral("Received")},
                 {QStringLiteral("DEPOSITREFERENCE"), reference},
                 {QStringLiteral("DEPOSITFOR"),
                  kind == 2 ? QStringLiteral("Specific Sales Order") : QStringLiteral("Specific Job Order")},
                 {QStringLiteral("ORDERNUMBER"), depositOrder},
                 {QStringLiteral("CUSTOMER"), current.value(QStringLiteral("BILLINGCUSTOMER"))},
                 {QStringLiteral("PAYMENTMETHOD"), line.value(QStringLiteral("PAYMENTMETHOD"))},
                 {QStringLiteral("PAYMENTREFERENCE"), line.value(QStringLiteral("PAYMENTREFERENCE"))},
                 {QStringLiteral("BANKINGMETHOD"), posting.BankingMethod},
                 {QStringLiteral("PAYMENTACCOUNT"), posting.Account},
                 {QStringLiteral("DEPOSITAMOUNT"), amountValue(amount)},
                 {QStringLiteral("APPLIEDAMOUNT"), zero},
                 {QStringLiteral("UNAPPLIEDAMOUNT"), zero},
                 {QStringLiteral("TAXCODE"), defaultTaxCode},
                 {QStringLiteral("POSPAYMENTID"), line.value(QStringLiteral("SYSUNIQUEID"))},
                 {QStringLiteral("BEENPRINTEDONSTATEMENT"), 0}});
        }
        // The mark is set on the same transaction as the row just written, so a rollback takes
        // back both. Without it, the next finish would post this line again.
        markPosted.setParam(QStringLiteral("SYSUNIQUEID"), line.value(QStringLiteral("SYSUNIQUEID")));
        markPosted.execute();
    }

    // The change belongs to the tender of this finish: a finish that posts
    // no new line (the sale finished again) records none.
    if (hasChange && !quickbooksOnline && postedNow > 0) {
        // postedNow above 0 also ensures that the list is not empty, which last() requires. The
        // change takes its date and reference from this line, but its method, banking method and
        // account from the cash method.
        const QVariantMap &last = payments.last();
        const MethodPosting cash = methods.of(cashMethod);
        // Rounding and finance charge are zero here because the tender rows already carry them.
        auto changeRow = [&](int applyTo, const db::Decimal &amount, const QVariant &paymentId) {
            return QVariantMap{{QStringLiteral("PAYMENTDATE"), last.value(QStringLiteral("PAYMENTDATE"))},
                               {QStringLiteral("PAYMENTREFERENCE"), last.value(QStringLiteral("PAYMENTREFERENCE"))},
                               {QStringLiteral("APPLYTOACCOUNT"), applyTo},
                               {QStringLiteral("PAYMENTMETHOD"), cashMethod.isEmpty() ? QVariant() : cashMethod},
                               {QStringLiteral("BANKINGMETHOD"), cash.BankingMethod},
                               {QStringLiteral("PAYMENTACCOUNT"), cash.Account},
                               {QStringLiteral("PAYMENTAMOUNT"), amountValue(amount)},
                               {QStringLiteral("PAYMENTROUNDING"), zero},
                               {QStringLiteral("POSPAYMENTID"), paymentId},
                               {QStringLiteral("FINANCECHARGESTYLE"), QStringLiteral("No Charge")},
                               {QStringLiteral("FINANCECHARGEPERCENT"), zero},
                               {QStringLiteral("FINANCECHARGEAMOUNT"), zero}};
        };
        // Three outcomes for a change of 7.50. Handed back, it is one row of -7.50. Kept on
        // account with an invoice, it is -7.50 here and +7.50 below, the second with
        // APPLYTOACCOUNT 1 and no POSPAYMENTID. Kept on account without an invoice, neither row is
        // written, as the tender already stands in full on the account or as a deposit.
        if (!(PayOnly && sale.ApplyChangeToAccount))
            writePayment(changeRow(2, db::Decimal(0) - sale.Change, last.value(QStringLiteral("SYSUNIQUEID"))));
        if (!PayOnly && sale.ApplyChangeToAccount)
            result.ChangePaymentNumber = writePayment(changeRow(1, sale.Change, QVariant()));
    }

    if (result.InvoiceMade) {
        // The sale carries its invoice with the posting, so that no later
        // finish (F12 again, another station) invoices it a second time.
        db::execSql(database, QStringLiteral("update POSHEADER set INVOICENUMBER = :INVOICENUMBER where SALENUMBER = :SALENUMBER"),
                    {{QStringLiteral("INVOICENUMBER"), invoiceNumber}, {QStringLiteral("SALENUMBER"), SaleNumber}}, t);
        // The procedure is given only the sale number, so it runs last, when the invoice, the
        // payments and the invoice number on the sale have been written on this transaction.
        db::executeProcedure(database, QStringLiteral("APPLY_POSSALEPAYMENTS"), {SaleNumber}, t);
    }

    // Posted is set only after the commit has returned; if the commit throws, the caller gets the
    // error and no result.
    unit.commit();
    result.Posted = true;
    result.PayOnly = PayOnly;
    result.Kind = result.InvoiceMade ? -1 : kind;
    return result;
}

} // namespace pos

/*
 * Carries sales and job orders through delivery, picking and invoicing, and offers lookups on
 * order lines, matrix lines and quotes. Much of the work is done by stored procedures, which the
 * helpers at the top run in a transaction of their own and whose outputs they return by column
 * name. CreatePlannedDelivery instead builds its delivery here: it locks the order, works out what
 * is still due, then inserts header and lines in one unit of work. Routines that accept a
 * Transaction work inside the caller's, so they see its uncommitted rows and leave the commit to
 * it.
 */
#include "documents/deliveryops.h"

#include "common/rowreads.h"

#include "common/generators.h"
#include "common/sqlbuilders.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/schemaqueries.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

namespace documents {

namespace {

// The first row of a statement by column name; empty when there is none.
QVariantMap firstRow(const QString &Sql, const QVariantMap &Params, db::Transaction *Transaction = nullptr)
{
    // Values are found by the names the statement gives its columns, so a computed column needs an
    // alias, as PICKED in pickedQty. An empty map means no row at all; a row of nulls still has
    // its names.
    const common::FirstRow row = common::ReadFirstRow(Sql, Params, Transaction);
    QVariantMap byName;
    for (int i = 0; i < row.Names.size(); ++i)
        byName.insert(row.Names.at(i), row.Values.at(i));
    return byName;
}

// A procedure that writes, in a transaction of its own committed when it
// returns; its outputs by name.
QVariantMap runWritingProcedure(const QString &Sql, const QVariantMap &Params,
                                db::TransactionParams TransactionParams = db::TransactionParams::write())
{
    // The row is copied out inside the transaction, so the outputs remain readable after the
    // commit. Only the first row is kept, which suits procedures that answer with one.
    QVariantMap row;
    db::runInOwnTransaction(
        core::companyDatabase(), [&](db::Transaction &t) { row = firstRow(Sql, Params, &t); }, TransactionParams);
    return row;
}

// For statements without outputs. The work is committed separately from anything the caller has
// open, so a later rollback by the caller does not undo it.
int execInOwnTransaction(const QString &Sql, const QVariantMap &Params)
{
    int rows = 0;
    db::runInOwnTransaction(core::companyDatabase(), [&](db::Transaction &t) { rows = db::execSql(core::companyDatabase(), Sql, Params, &t); });
    return rows;
}

// The one-step invoicing procedures wait for other workstations' locks
// and read what they committed.
db::TransactionParams waitingWrite()
{
    // No time limit is set here; CreatePlannedDelivery adds one to its own copy.
    db::TransactionParams p = db::TransactionParams::write();
    p.isolation = db::Isolation::ReadCommittedRecordVersion;
    p.wait = true;
    return p;
}

// A value that is already a Decimal is passed on untouched, which keeps comparisons of amounts
// exact; other numbers go through double. Null becomes 0, so a sum over no rows can be compared
// and added like any other quantity.
db::Decimal decimalOf(const QVariant &Value)
{
    if (Value.metaType() == QMetaType::fromType<db::Decimal>())
        return Value.value<db::Decimal>();
    if (db::isNullValue(Value))
        return db::Decimal(0);
    return db::Decimal::fromDouble(db::variantDouble(Value));
}

// The party column of the order headers a delivery copies its address from.
QString partyColumn(const QString &HeaderTable)
{
    // Also the list of headers that are accepted: a table not named here throws before any SQL is
    // built with its name.
    const QString table = HeaderTable.trimmed().toUpper();
    if (table == QLatin1String("SALESHEADER") || table == QLatin1String("JOBHEADER"))
        return QStringLiteral("CUSTOMER");
    if (table == QLatin1String("PURCHASEHEADER"))
        return QStringLiteral("SUPPLIER");
    throw db::UsageError(QStringLiteral("Invalid identifier: ") + HeaderTable);
}

// Suffixes shared by both sides of the copy: ADDRESS1 is read from ORDERADDRESS1 and written to
// DELIVERYADDRESS1. A new part needs both columns and an entry in kDeliveryHeaderColumns, because
// the planned delivery's insert takes its parameters from that list.
const char *const kAddressParts[] = {"ADDRESS1", "ADDRESS2", "ADDRESS3", "POSTALCODE", "STATE",
                                     "CITY",     "COUNTRY",  "CONTACT",  "PHONE",      "FAX"};

// Writes the address either to the parameters of an insert or to the fields of a record being
// edited. False means that the order was not found and the target was left as it was.
bool copyOrderAddress(const QString &HeaderTable, const QString &OrderNumber, db::DataSet *Target,
                      db::Query *TargetQuery, db::Transaction *Transaction)
{
    const QString party = partyColumn(HeaderTable);
    const QString table = core::CheckIdentifier(core::IdentifierKind::Relation, HeaderTable.trimmed().toUpper());
    const bool sales = table == QLatin1String("SALESHEADER");
    QStringList columns{party};
    for (const char *part : kAddressParts)
        columns << QStringLiteral("ORDER") + QLatin1String(part);
    if (sales)
        columns << QStringLiteral("SHIPPINGMETHOD") << QStringLiteral("CHARGEFREIGHT");
    const QVariantMap row =
        firstRow(QStringLiteral("select ") + columns.join(QLatin1Char(',')) + QStringLiteral(" from ") + table
                     + QStringLiteral(" where ORDERNUMBER=:ORDERNUMBER"),
                 {{QStringLiteral("ORDERNUMBER"), OrderNumber}}, Transaction);
    if (row.isEmpty())
        return false;
    // Tested before the first value is set, so a target that is not in edit mode is refused as a
    // whole. A query needs no such state.
    if (!TargetQuery && (!Target || !Target->isEditing()))
        throw db::UsageError(QStringLiteral("The delivery to take the order's address is not being edited"));
    const auto set = [&](const QString &name, const QVariant &value) {
        // The query wins when both targets are passed.
        if (TargetQuery)
            TargetQuery->setParam(name, value);
        else
            Target->fieldByName(name).setValue(value);
    };
    set(QStringLiteral("DELIVERYCUSTOMER"), row.value(party));
    // Whatever the order's kind, the party and address land in the DELIVERY columns; for a
    // purchase order DELIVERYCUSTOMER therefore holds the supplier.
    for (const char *part : kAddressParts)
        set(QStringLiteral("DELIVERY") + QLatin1String(part), row.value(QStringLiteral("ORDER") + QLatin1String(part)));
    // Only the sales header is asked for these columns. For job and purchase orders the target's
    // ORDERNUMBER, SHIPPINGMETHOD and CHARGEFREIGHT are not touched, so the caller has to fill
    // what it needs.
    if (sales) {
        set(QStringLiteral("ORDERNUMBER"), OrderNumber);
        set(QStringLiteral("SHIPPINGMETHOD"), row.value(QStringLiteral("SHIPPINGMETHOD")));
        set(QStringLiteral("CHARGEFREIGHT"), row.value(QStringLiteral("CHARGEFREIGHT")));
    }
    return true;
}

// The columns of the planned delivery's header insert. copyOrderAddress fills those up to
// CHARGEFREIGHT and CreatePlannedDelivery the rest, so a column added here must also be given a
// value in one of the two.
const QString kDeliveryHeaderColumns = QStringLiteral(
    "DELIVERYCUSTOMER,DELIVERYADDRESS1,DELIVERYADDRESS2,DELIVERYADDRESS3,DELIVERYPOSTALCODE,DELIVERYSTATE,"
    "DELIVERYCITY,DELIVERYCOUNTRY,DELIVERYCONTACT,DELIVERYPHONE,DELIVERYFAX,SHIPPINGMETHOD,ORDERNUMBER,"
    "CHARGEFREIGHT,DELIVERYNO,REQUIREDDATE,DELIVERYPRINTSTATUS,DELIVERYSTATUS,PICKPRINTSTATUS,FREIGHTTAXABLE,"
    "FREIGHTTAXCODE,FREIGHTNETTAMOUNT");

} // namespace

bool CopyOrderAddressToDelivery(const QString &HeaderTable, const QString &OrderNumber, db::DataSet *Target,
                                db::Query *TargetQuery)
{
    return copyOrderAddress(HeaderTable, OrderNumber, Target, TargetQuery, nullptr);
}

// There are three answers: true when the order is locked, false with Missing set when there is no
// such order, and false with Missing clear when another transaction holds it. The lock belongs to
// the passed transaction and lasts until that ends, so the caller must do its work in the same
// one.
bool LockSalesOrderForDelivery(db::Transaction &Transaction, const QString &OrderNumber, bool &Missing)
{
    // Cleared before the attempt, because the conflict path returns without setting it.
    Missing = false;
    try {
        db::Query lock(&core::companyDatabase(),
                       QStringLiteral("select SYSUNIQUEID from SALESHEADER where ORDERNUMBER=:ORDERNUMBER with lock"),
                       &Transaction);
        // A held order is an answer here, not an error to report.
        lock.description = QStringLiteral("delivery order lock nodberror");
        lock.setParam(QStringLiteral("ORDERNUMBER"), OrderNumber);
        lock.execute();
        // Firebird locks a row as it is fetched, so this next() both takes the lock and tells
        // whether the order exists.
        Missing = !lock.next();
        lock.close();
        return !Missing;
    } catch (const db::DbError &e) {
        // Only a lock conflict becomes an answer; other database errors go on to the caller.
        if (!e.isConflict())
            throw;
        return false;
    }
}

// Makes one planned delivery of the order's lines due by the given date and returns its number, or
// 0 when none was made. Locking the order first makes two workstations take turns, so both cannot
// deliver the same remaining quantities.
int CreatePlannedDelivery(const QString &OrderNumber, const QDate &RequiredBy)
{
    // Waits up to 5 seconds for the order. Reading committed data matters here: after the wait the
    // query below also sees the delivery lines that the other workstation has just committed, and
    // subtracts them.
    db::TransactionParams params = waitingWrite();
    params.lockTimeoutSeconds = 5;
    db::Transaction transaction(&core::companyDatabase(), params);
    db::UnitOfWork unit(&transaction);
    bool missing = false;
    if (!LockSalesOrderForDelivery(transaction, OrderNumber, missing)) {
        // The rollback comes before the message, so the transaction does not stay open while the
        // dialog waits for the user. An order that does not exist gives 0 without a message.
        unit.rollback();
        if (!missing)
            core::ShowMessageDialog(kDeliveryBusyMessage, core::MsgKind::Information, ui::BtnOK);
        return 0;
    }
    const QVariantMap order = firstRow(QStringLiteral("select REQUIREDDATE, SHIPPINGMETHOD, FREIGHTTAXABLE, "
                                                      "FREIGHTTAXCODE, FREIGHTNETTAMOUNT from SALESHEADER "
                                                      "where ORDERNUMBER=:ORDERNUMBER"),
                                       {{QStringLiteral("ORDERNUMBER"), OrderNumber}}, &transaction);
    // Each line asks for what no other delivery of it holds and holds the
    // picks no delivery holds (as CREATE_SALESDELIVERY does), so that a
    // shipped delivery's quantities are not delivered or invoiced again; a
    // line with neither left is not due.
    db::Query due(&core::companyDatabase(),
                  QStringLiteral("select SYSUNIQUEID, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, LINEUNIT, "
                                 "maxvalue(ORDERED - ELSEWHERE, 0), maxvalue(PICKED - ELSEWHERE, 0), REQUIREDDATE "
                                 "from (select L.SYSUNIQUEID, L.LINENUMBER, L.CODETYPE, L.LINECODE, "
                                 "L.LINEDESCRIPTION, L.LINEUNIT, L.REQUIREDDATE, coalesce(L.ORDERQTY, 0) as ORDERED, "
                                 "coalesce(L.TOTALPICKEDQTY, 0) as PICKED, coalesce((select sum(O.DELIVERYQTY) "
                                 "from SALESDELLINES O where O.SALESLINESYSID = L.SYSUNIQUEID), 0) as ELSEWHERE "
                                 "from SALESLINES L where L.ORDERNUMBER=:ORDERNUMBER "
                                 "and L.LINESTATUS is distinct from 'Closed' and L.REQUIREDDATE <= :REQUIREDDATE) Q "
                                 "where ORDERED > ELSEWHERE or PICKED > ELSEWHERE order by LINENUMBER"),
                  &transaction);
    // With 10 ordered, 6 picked and 4 on other deliveries, the line asks for 10 - 4 = 6 and
    // delivers 6 - 4 = 2. With 10 ordered, 12 picked and 10 elsewhere, it asks for 0 and delivers
    // the 2 picked beyond the order. With 5 ordered, 5 picked and 5 elsewhere, it is left out.
    due.setParam(QStringLiteral("ORDERNUMBER"), OrderNumber);
    // An invalid date is passed as null. No line compares as due against null, so the call then
    // ends with 0. An order line without a required date is not picked up for the same reason.
    due.setParam(QStringLiteral("REQUIREDDATE"), RequiredBy.isValid() ? QVariant(RequiredBy) : QVariant());
    due.execute();
    // The rows are copied out and the query closed before anything is inserted, because the
    // inserts go into SALESDELLINES, the table its inner sum reads. Values are kept by position: 0
    // is the line's SYSUNIQUEID, 6 the quantity asked for, 7 the quantity picked and 8 the
    // required date.
    QList<QVariantList> lines;
    while (due.next()) {
        QVariantList line;
        for (int i = 0; i < due.columnCount(); ++i)
            line << due.value(i);
        lines << line;
    }
    due.close();
    // Decided before a delivery number is drawn, so an order with nothing due uses none up.
    if (order.isEmpty() || lines.isEmpty()) {
        unit.rollback();
        return 0;
    }

    // A generator works outside transactions: if a later step fails, the number is not given back
    // and the numbering has a gap.
    const int deliveryNo = int(common::GetNextGeneratorValue(QStringLiteral("SALESDELIVERYNO"), 1));
    db::Query header(&core::companyDatabase(),
                     common::BuildInsertSQL(QStringLiteral("SALESDELIVERYHEADER"), false, kDeliveryHeaderColumns),
                     &transaction);
    // Read in the same transaction that locked the order, so the row is known to be there and the
    // result is not tested. It also sets ORDERNUMBER, SHIPPINGMETHOD and CHARGEFREIGHT, which are
    // therefore not set below.
    copyOrderAddress(QStringLiteral("SALESHEADER"), OrderNumber, nullptr, &header, &transaction);
    const QVariant requiredDate = order.value(QStringLiteral("REQUIREDDATE"));
    header.setParam(QStringLiteral("DELIVERYNO"), deliveryNo);
    // Only the date part is kept, and a missing date stays null.
    header.setParam(QStringLiteral("REQUIREDDATE"),
                    db::isNullValue(requiredDate) ? QVariant() : QVariant(db::variantDateTime(requiredDate).date()));
    header.setParam(QStringLiteral("DELIVERYPRINTSTATUS"), QStringLiteral("Not Printed"));
    header.setParam(QStringLiteral("DELIVERYSTATUS"), QStringLiteral("Planned"));
    header.setParam(QStringLiteral("PICKPRINTSTATUS"), QStringLiteral("Not Printed"));
    for (const char *freight : {"FREIGHTTAXABLE", "FREIGHTTAXCODE", "FREIGHTNETTAMOUNT"})
        header.setParam(QLatin1String(freight), order.value(QLatin1String(freight)));
    header.execute();

    db::Query line(&core::companyDatabase(), common::BuildInsertSQL(QStringLiteral("SALESDELLINES"), false, QString()),
                   &transaction);
    // One statement is run again for each line. Each parameter is set on every pass, so nothing
    // carries over from the line before.
    for (const QVariantList &l : lines) {
        line.setParam(QStringLiteral("DELIVERYNO"), deliveryNo);
        line.setParam(QStringLiteral("ORDERNUMBER"), OrderNumber);
        line.setParam(QStringLiteral("LINENUMBER"), l.value(1));
        line.setParam(QStringLiteral("CODETYPE"), l.value(2));
        line.setParam(QStringLiteral("LINECODE"), l.value(3));
        line.setParam(QStringLiteral("LINEDESCRIPTION"), l.value(4));
        line.setParam(QStringLiteral("LINEUNIT"), l.value(5));
        line.setParam(QStringLiteral("REQUIREDQTY"), l.value(6));
        line.setParam(QStringLiteral("DELIVERYQTY"), l.value(7));
        line.setParam(QStringLiteral("LINESTATUS"), QStringLiteral("Planned"));
        line.setParam(QStringLiteral("REQUIREDDATE"), l.value(8));
        // This link is what the sum over other deliveries matches on. Without it the next call
        // would count these quantities as still to be delivered.
        line.setParam(QStringLiteral("SALESLINESYSID"), l.value(0));
        line.execute();
    }
    // Header and lines become visible to others together, and the lock on the order is released.
    unit.commit();
    return deliveryNo;
}

// Open means in picking or planned. For the class "Job Order", matched exactly, only deliveries of
// the given task count; for other classes TaskName is ignored.
bool HasOpenDelivery(const QString &OrderNumber, const QString &DeliveryClass, const QString &TaskName)
{
    const bool job = DeliveryClass == QLatin1String("Job Order");
    QVariantMap params{{QStringLiteral("ORDERNUMBER"), OrderNumber}, {QStringLiteral("DELIVERYCLASS"), DeliveryClass}};
    // Bound only when the statement below also gets its TASKNAME condition, so that parameters and
    // text agree.
    if (job)
        params.insert(QStringLiteral("TASKNAME"), TaskName);
    return !firstRow(QStringLiteral("select first 1 SYSUNIQUEID from SALESDELIVERYHEADER "
                                    "where ORDERNUMBER=:ORDERNUMBER and DELIVERYCLASS=:DELIVERYCLASS "
                                    "and DELIVERYSTATUS in ('InPicking','Planned')")
                         + (job ? QStringLiteral(" and TASKNAME=:TASKNAME") : QString()),
                     params)
                .isEmpty();
}

// The procedure decides whether a delivery is made. Its message replaces whatever Message held,
// and its DELIVERYSYSID is the result.
qint64 CreateJobDelivery(const QString &OrderNumber, const QString &TaskName, QString &Message)
{
    const QVariantMap out = runWritingProcedure(
        QStringLiteral("select DELIVERYMESSAGE, DELIVERYSYSID from CREATE_JOBDELIVERY(:PASSEDORDERNUMBER, "
                       ":PASSEDTASKNAME)"),
        {{QStringLiteral("PASSEDORDERNUMBER"), OrderNumber}, {QStringLiteral("PASSEDTASKNAME"), TaskName}});
    Message = db::variantText(out.value(QStringLiteral("DELIVERYMESSAGE")));
    return db::variantInt64(out.value(QStringLiteral("DELIVERYSYSID")));
}

// Runs in a transaction of its own, so changes to the delivery that a caller has not yet committed
// are not seen by the procedure.
void RefreshDelivery(int DeliveryNo)
{
    execInOwnTransaction(QStringLiteral("execute procedure REFRESH_DELIVERY(:PASSEDDELIVERYNO)"),
                         {{QStringLiteral("PASSEDDELIVERYNO"), DeliveryNo}});
}

int GetRemainingDeliveryLines(const QString &OrderNumber)
{
    return int(db::variantInt64(
        firstRow(QStringLiteral("select OUTSTANDINGLINES from REMAINING_DELIVERY(:PASSEDORDERNUMBER)"),
                 {{QStringLiteral("PASSEDORDERNUMBER"), OrderNumber}})
            .value(QStringLiteral("OUTSTANDINGLINES"))));
}

// Counts no further than 2, enough to tell none, one and several apart: a code on five lines also
// gives 2. The result must not be used as a total.
int CountDeliveryLinesForCode(int DeliveryNo, const QString &LineCode, const QString &CodeType)
{
    db::Query q(&core::companyDatabase(),
                QStringLiteral("select FIRST 2 SYSUNIQUEID from SALESDELLINES where DELIVERYNO=:DELIVERYNO "
                               "and LINECODE=:LINECODE and CODETYPE=:CODETYPE"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("DELIVERYNO"), DeliveryNo);
    q.setParam(QStringLiteral("LINECODE"), LineCode);
    q.setParam(QStringLiteral("CODETYPE"), CodeType);
    q.execute();
    int count = 0;
    while (q.next())
        ++count;
    return count;
}

// The picks are committed when this returns. Any Option other than 0 is passed as 1.
void AutoPickDeliveryLines(const QString &OrderNumber, int DeliveryNo, int Option, const QDate &PickDate,
                           const QString &Warehouse, const QString &Location)
{
    execInOwnTransaction(QStringLiteral("execute procedure AUTOPICK_DELIVERYLINES(:ORDERNUMBER, :DELIVERYNO, "
                                        ":PICKDATE, :OPTIONFLAG, :WAREHOUSE, :LOCATION)"),
                         {{QStringLiteral("ORDERNUMBER"), OrderNumber},
                          {QStringLiteral("DELIVERYNO"), DeliveryNo},
                          {QStringLiteral("PICKDATE"), PickDate},
                          {QStringLiteral("OPTIONFLAG"), Option ? 1 : 0},
                          {QStringLiteral("WAREHOUSE"), Warehouse},
                          {QStringLiteral("LOCATION"), Location}});
}

// The invoice is dated with this workstation's current date. The call uses the ordinary write
// transaction, not the waiting one of the one-step procedures.
void CreateDeliveryInvoice(int DeliveryNo, QString &InvoiceNumber)
{
    InvoiceNumber = db::variantText(
        runWritingProcedure(QStringLiteral("select THEINVOICENUMBER from CREATE_DELIVERYINVOICE(:DELIVERYNO, :TODAY)"),
                            {{QStringLiteral("DELIVERYNO"), DeliveryNo},
                             {QStringLiteral("TODAY"), QDate::currentDate()}})
            .value(QStringLiteral("THEINVOICENUMBER")));
}

// A column name cannot be a bound parameter and goes into the SQL text, so it is first checked
// against SYSTEMOPTIONS. Only the value 1 counts as on.
bool GetSystemOptionFlag(const QString &ColumnName)
{
    const QString column = core::CheckColumnName(QStringLiteral("SYSTEMOPTIONS"), ColumnName);
    return db::variantInt64(db::selectValue(core::companyDatabase(), QStringLiteral("Select ") + column
                                                            + QStringLiteral(" from SYSTEMOPTIONS"),
                                            {}, core::companyReadTransaction()))
           == 1;
}

// The picks are committed on return, and Message is replaced by the procedure's text.
void AutoPickSalesLines(const QString &OrderNumber, QString &Message)
{
    Message = db::variantText(
        runWritingProcedure(QStringLiteral("select THEMESSAGE from AUTOPICK_SALESLINES(:PASSEDORDERNUMBER)"),
                            {{QStringLiteral("PASSEDORDERNUMBER"), OrderNumber}})
            .value(QStringLiteral("THEMESSAGE")));
}

namespace {

// The one-step invoicing procedures share their inputs and output.
QString runOneStep(const char *Procedure, const QString &OrderNumber, const QDate &InvoiceDate)
{
    // %1 takes the procedure's name, while the names with a colon stay as bound parameters. The
    // name is put in unchecked, so it must come from fixed text, as it does in the two callers
    // below.
    return db::variantText(
        runWritingProcedure(QStringLiteral("select THEINVOICENUMBER from %1(:PASSEDORDERNUMBER, :PASSEDINVOICEDATE)")
                                .arg(QLatin1String(Procedure)),
                            {{QStringLiteral("PASSEDORDERNUMBER"), OrderNumber},
                             {QStringLiteral("PASSEDINVOICEDATE"), InvoiceDate}},
                            waitingWrite())
            .value(QStringLiteral("THEINVOICENUMBER")));
}

} // namespace

void AutoPickOneStepInvoice(const QString &OrderNumber, const QDate &InvoiceDate, QString &InvoiceNumber)
{
    InvoiceNumber = runOneStep("AUTOPICK_ONESTEPLINES", OrderNumber, InvoiceDate);
}

void AutoPickOneStepCredit(const QString &OrderNumber, const QDate &InvoiceDate, QString &InvoiceNumber)
{
    InvoiceNumber = runOneStep("AUTOPICK_ONESTEPCREDIT", OrderNumber, InvoiceDate);
}

bool IsOneStepInvoice(const QString &InvoiceNumber)
{
    return db::variantInt64(firstRow(QStringLiteral("select ISONESTEP from ISINVOICE_ONESTEP(:PASSEDINVOICENUMBER)"),
                                     {{QStringLiteral("PASSEDINVOICENUMBER"), InvoiceNumber}})
                                .value(QStringLiteral("ISONESTEP")))
           == 1;
}

// Looks for a difference in either direction, so a line invoiced beyond its picks counts too. One
// such row is enough, hence FIRST 1.
bool HasUninvoicedPickedLines(const QString &OrderNumber)
{
    return !firstRow(QStringLiteral("select FIRST 1 SYSUNIQUEID from SALESDELLINESPICKED where ORDERNUMBER=:ORDERNUMBER and (PICKEDQTY<>INVOICEDQTY)"),
                     {{QStringLiteral("ORDERNUMBER"), OrderNumber}})
                .isEmpty();
}

// A line that does not exist is reported as not closed.
bool IsSalesLineClosed(qint64 LineId)
{
    return db::variantText(firstRow(QStringLiteral("select LINESTATUS from SALESLINES where SYSUNIQUEID=:SYSUNIQUEID"),
                                    {{QStringLiteral("SYSUNIQUEID"), LineId}})
                               .value(QStringLiteral("LINESTATUS")))
           == QLatin1String("Closed");
}

namespace {

// The sum over no picks is a row holding null, which decimalOf turns into 0. With the caller's
// transaction, picks it has written but not committed are counted.
db::Decimal pickedQty(qint64 LineId, db::Transaction *Transaction)
{
    return decimalOf(firstRow(QStringLiteral("select sum(PICKEDQTY) as PICKED from SALESDELLINESPICKED "
                                             "where SALESLINESYSID=:SALESLINESYSID"),
                              {{QStringLiteral("SALESLINESYSID"), LineId}}, Transaction)
                         .value(QStringLiteral("PICKED")));
}

} // namespace

// The double is for callers that display or pass on the quantity; RaiseOrderQtyToPicked uses the
// Decimal directly, so its comparison is not subject to this conversion.
double GetPickedQtyForSalesLine(qint64 LineId, db::Transaction *Transaction)
{
    return pickedQty(LineId, Transaction).toDouble();
}

// Qty is what is about to be picked, on top of the picks already stored, so call this before
// storing the new pick or it is counted twice. The ordered quantity is only ever raised: with 10
// ordered and 8 picked, a Qty of 3 makes 11 and the order becomes 11, while a Qty of 2 makes 10
// and changes nothing. True means it was raised.
bool RaiseOrderQtyToPicked(double Qty, qint64 LineId, db::Transaction *Transaction)
{
    const auto raise = [&](db::Transaction *t) {
        const db::Decimal total = db::Decimal::fromDouble(Qty) + pickedQty(LineId, t);
        const db::Decimal ordered =
            decimalOf(firstRow(QStringLiteral("select ORDERQTY from SALESLINES where SYSUNIQUEID=:SYSUNIQUEID"),
                               {{QStringLiteral("SYSUNIQUEID"), LineId}}, t)
                          .value(QStringLiteral("ORDERQTY")));
        // Equal quantities need no update, so the line's triggers are not set off for nothing.
        if (!(ordered < total))
            return false;
        db::execSql(core::companyDatabase(),
                    QStringLiteral("update SALESLINES set ORDERQTY=:ORDERQTY where SYSUNIQUEID=:SYSUNIQUEID"),
                    {{QStringLiteral("ORDERQTY"), QVariant::fromValue(total)}, {QStringLiteral("SYSUNIQUEID"), LineId}},
                    t);
        return true;
    };
    // In the caller's transaction the change stands or falls with the caller's work, and no commit
    // happens here. Without one, the reads and the update share a transaction that is committed at
    // once.
    if (Transaction)
        return raise(Transaction);
    bool raised = false;
    db::runInOwnTransaction(core::companyDatabase(), [&](db::Transaction &t) { raised = raise(&t); });
    return raised;
}

// Compares the header's original amount with the sum of its lines, as Decimals. Null counts as 0
// on both sides, so an order with no lines and no amount is unchanged. An order that is not found
// gives false.
bool IsOriginalOrderAmountUnchanged(const QString &OrderNumber)
{
    const QVariantMap row = firstRow(
        QStringLiteral("select H.ORIGINALORDERAMOUNT, (select sum(L.EXTENDEDNETTPRICE) from SALESLINES L "
                       "where L.ORDERNUMBER=H.ORDERNUMBER) as LINESUM from SALESHEADER H "
                       "where H.ORDERNUMBER=:ORDERNUMBER"),
        {{QStringLiteral("ORDERNUMBER"), OrderNumber}});
    if (row.isEmpty())
        return false;
    return decimalOf(row.value(QStringLiteral("ORIGINALORDERAMOUNT")))
           == decimalOf(row.value(QStringLiteral("LINESUM")));
}

// Works in two steps that commit separately. The first must be committed before the totals are
// compared, because the comparison reads outside its transaction.
void RecalculateSalesLines(const QString &OrderNumber)
{
    if (OrderNumber.trimmed().isEmpty())
        return;
    // Setting the quantity to itself changes no data but makes the update triggers run for each
    // line of the order.
    execInOwnTransaction(QStringLiteral("update SALESLINES set ORDERQTY=ORDERQTY where ORDERNUMBER=:ORDERNUMBER"),
                         {{QStringLiteral("ORDERNUMBER"), OrderNumber}});
    // The line triggers move the header by each line's change: a header
    // whose totals were out of step with unchanged lines stays so. Its line
    // totals are then those of its lines.
    if (!IsOriginalOrderAmountUnchanged(OrderNumber))
        execInOwnTransaction(
            QStringLiteral("update SALESHEADER H set "
                           "ORIGINALORDERAMOUNT = (select coalesce(sum(L.EXTENDEDNETTPRICE), 0) from SALESLINES L "
                           "where L.ORDERNUMBER = H.ORDERNUMBER), "
                           "ORIGINALTAXAMOUNTNOFREIGHT = (select coalesce(sum(L.EXTENDEDTAX), 0) from SALESLINES L "
                           "where L.ORDERNUMBER = H.ORDERNUMBER), "
                           "ORIGINALTOTALAMOUNTNOFREIGHT = (select coalesce(sum(L.EXTENDEDTOTALPRICE), 0) "
                           "from SALESLINES L where L.ORDERNUMBER = H.ORDERNUMBER), "
                           "LINEDISCOUNTAMOUNT = (select coalesce(sum(L.DISCOUNTAMOUNT), 0) from SALESLINES L "
                           "where L.ORDERNUMBER = H.ORDERNUMBER) "
                           "where H.ORDERNUMBER = :ORDERNUMBER"),
            {{QStringLiteral("ORDERNUMBER"), OrderNumber}});
}

// Returns the first line of the order that was made from the given matrix cell. LineId is cleared
// at the start, so it is 0 whenever the result is false.
bool FindMatrixOrderLine(const QString &LinesTable, const QString &OrderNumber, const QString &CodeType,
                         const QString &LineCode, const QString &LineUnit, const QDate &RequiredDate,
                         qint64 OrderMatrixId, qint64 &LineId, const std::optional<QString> &X,
                         const std::optional<QString> &Y, const std::optional<QString> &Z,
                         db::Transaction *Transaction)
{
    LineId = 0;
    static const QStringList lineTables{QStringLiteral("SALESLINES"), QStringLiteral("JOBLINES"),
                                        QStringLiteral("PURCHASELINES")};
    // The name goes into the SQL text, so only these three line tables are accepted, in any case
    // and with surrounding spaces dropped.
    const QString table = LinesTable.trimmed().toUpper();
    if (!lineTables.contains(table))
        throw db::UsageError(QStringLiteral("Invalid identifier: ") + LinesTable);
    core::CheckIdentifier(core::IdentifierKind::Relation, table);
    core::CheckColumnName(table, QStringLiteral("ORDERMATRIXID"));
    // An order without a required date still finds its lines.
    QString sql = QStringLiteral("select first 1 SYSUNIQUEID from ") + table
                  + QStringLiteral(" where ORDERNUMBER=:ORDERNUMBER and CODETYPE=:CODETYPE "
                                   "and LINECODE=:LINECODE and LINEUNIT=:LINEUNIT "
                                   "and REQUIREDDATE is not distinct from :REQUIREDDATE "
                                   "and ORDERMATRIXID=:ORDERMATRIXID");
    QVariantMap params{{QStringLiteral("ORDERNUMBER"), OrderNumber},
                       {QStringLiteral("CODETYPE"), CodeType},
                       {QStringLiteral("LINECODE"), LineCode},
                       {QStringLiteral("LINEUNIT"), LineUnit},
                       {QStringLiteral("REQUIREDDATE"), RequiredDate.isValid() ? QVariant(RequiredDate) : QVariant()},
                       {QStringLiteral("ORDERMATRIXID"), OrderMatrixId}};
    // Two cells may name one code and unit: the cell's own values tell
    // their lines apart.
    const auto dimension = [&](const char *Column, const std::optional<QString> &Value) {
        // A dimension that was not given puts no condition on its column, which is different from
        // one given as blank.
        if (!Value)
            return;
        const QString column = QLatin1String(Column);
        // arg() fills both places marked %1, so X adds a condition on MATRIXDIMENSIONX with a
        // parameter of the same name, bound in the next step. The coalesce lets a column holding
        // null match a blank value, which a plain comparison would not.
        sql += QStringLiteral(" and coalesce(%1, '')=:%1").arg(column);
        params.insert(column, *Value);
    };
    dimension("MATRIXDIMENSIONX", X);
    dimension("MATRIXDIMENSIONY", Y);
    dimension("MATRIXDIMENSIONZ", Z);
    // Makes the choice repeatable: when several lines match, the one with the lowest SYSUNIQUEID
    // is taken.
    sql += QStringLiteral(" order by SYSUNIQUEID");
    const QVariantMap row = firstRow(sql, params, Transaction);
    if (row.isEmpty())
        return false;
    LineId = db::variantInt64(row.value(QStringLiteral("SYSUNIQUEID")));
    return true;
}

// Notes that the batch added lines to the order; committed at once, apart from the lines
// themselves.
void RecordSalesLinesBatch(const QString &OrderNumber, qint64 BatchId)
{
    execInOwnTransaction(
        QStringLiteral("insert into SALESLINESBATCHIDS (ORDERNUMBER,BATCHID) values(:ORDERNUMBER,:BATCHID)"),
        {{QStringLiteral("ORDERNUMBER"), OrderNumber}, {QStringLiteral("BATCHID"), BatchId}});
}

// Both conditions are needed to keep the order's other lines and the batch's lines on other
// orders. The statement names SALESLINES only, not the row written by RecordSalesLinesBatch.
void DeleteSalesLinesOfBatch(const QString &OrderNumber, qint64 BatchId)
{
    execInOwnTransaction(QStringLiteral("delete from SALESLINES where ORDERNUMBER=:ORDERNUMBER and BATCHID=:BATCHID"),
                         {{QStringLiteral("ORDERNUMBER"), OrderNumber}, {QStringLiteral("BATCHID"), BatchId}});
}

// SourceKind is the position in this list: 2 updates SALESLINESOURCE. Callers depend on the order,
// so add new tables at the end and raise the upper bound of the check with them.
void UpdateLineSourceQty(int SourceKind, qint64 RowId, double Qty)
{
    static const char *const tables[] = {"JOBLINESOURCE", "ASSEMBLYLINESOURCE", "SALESLINESOURCE",
                                         "JOBLINECONTENTSSOURCE"};
    if (SourceKind < 0 || SourceKind > 3)
        throw db::UsageError(QStringLiteral("No line source table of the kind ") + QString::number(SourceKind));
    // The quantity replaces the stored one; it is not added to it.
    execInOwnTransaction(QStringLiteral("update %1 set SOURCEQTY=:SOURCEQTY where SYSUNIQUEID=:SYSUNIQUEID")
                             .arg(QLatin1String(tables[SourceKind])),
                         {{QStringLiteral("SOURCEQTY"), Qty}, {QStringLiteral("SYSUNIQUEID"), RowId}});
}

// The class, number and mode go to the procedure as given, with no check here. The new quote is
// committed by the time its number is returned.
void CopyQuote(const QString &QuoteClass, const QString &QuoteNumber, const QString &CopyOrConvert,
               QString &NewQuoteNumber)
{
    NewQuoteNumber = db::variantText(
        runWritingProcedure(QStringLiteral("select THENEWQUOTE from COPY_QUOTE(:PASSEDQUOTECLASS, :PASSEDQUOTENUMBER, "
                                           ":PASSEDCOPYORCONVERT)"),
                            {{QStringLiteral("PASSEDQUOTECLASS"), QuoteClass},
                             {QStringLiteral("PASSEDQUOTENUMBER"), QuoteNumber},
                             {QStringLiteral("PASSEDCOPYORCONVERT"), CopyOrConvert}})
            .value(QStringLiteral("THENEWQUOTE")));
}

// Although it returns a count, the procedure is run as a writing one, so what it logs is committed
// before the count is handed back.
int LogQuoteChanges(const QString &OrderClass, const QString &OrderNumber, const QString &LogType)
{
    return int(db::variantInt64(
        runWritingProcedure(QStringLiteral("select CHANGECOUNT from LOG_QUOTECHANGES(:PASSEDORDERCLASS, "
                                           ":PASSEDORDERNUMBER, :PASSEDLOGTYPE)"),
                            {{QStringLiteral("PASSEDORDERCLASS"), OrderClass},
                             {QStringLiteral("PASSEDORDERNUMBER"), OrderNumber},
                             {QStringLiteral("PASSEDLOGTYPE"), LogType}})
            .value(QStringLiteral("CHANGECOUNT"))));
}

} // namespace documents

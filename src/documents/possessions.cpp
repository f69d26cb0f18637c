/*
 * Answers the tills' questions about stations, sessions and sales with short SQL statements and
 * stored procedures. Lookups run on the data module's shared ReadTransaction; inserts, deletes and
 * procedures that change data go through runInOwnTransaction on the company database and so are
 * committed before the call returns. A caller that makes two changes in a row therefore gets two
 * commits, not one unit. The station found for this computer leads to its settings, its session
 * rows and the end of day it shares with other stations. At the end a small host object offers the
 * station routines to the core.
 */
#include "documents/possessions.h"

#include "core/fieldlookups.h"
#include "core/login.h"
#include "core/maindm.h"
#include "core/poshost.h"
#include "core/runstate.h"
#include "core/workstation.h"
#include "documents/documentservices.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "reporting/htmlrendering.h"

namespace documents {

namespace {

// A row counts as found when the first selected value comes back valid. The callers select
// SYSUNIQUEID or the constant 1, so the answer hangs on the row and not on the content of a data
// column.
bool rowExists(const QString &Sql, const QVariantMap &Params)
{
    core::TdmModule *dm = core::dmModule();
    return db::selectValue(*dm->IBDatabase, Sql, Params, dm->ReadTransaction).isValid();
}

// One statement in a transaction of its own, committed at once.
void execCommitted(const QString &Sql, const QVariantMap &Params)
{
    db::Database &database = core::companyDatabase();
    db::runInOwnTransaction(database, [&](db::Transaction &t) { db::execSql(database, Sql, Params, &t); });
}

// The sale number is the procedure's one argument, and whatever the procedure returns is dropped.
// Procedures whose output matters are called directly instead, as in CreateRemainingPOSSale.
void runSaleProcedure(const QString &Procedure, const QString &SaleNumber)
{
    db::Database &database = core::companyDatabase();
    db::runInOwnTransaction(database,
                            [&](db::Transaction &t) { db::executeProcedure(database, Procedure, {SaleNumber}, &t); });
}

// The employee's row (the name matched in upper case) of a query over
// RESOURCEMASTER; false when there is none.
bool employeeRow(db::Query &q, const QString &EmployeeName)
{
    // The condition is appended to the caller's SQL, so the query must come here unexecuted and
    // without a where or order by of its own. After true it stands on the employee's row and the
    // caller reads the columns from there.
    q.setSql(q.sql() + QStringLiteral("\nwhere RESOURCETYPE=:RESOURCETYPE\nand upper(RESOURCENAME)=:RESOURCENAME"));
    q.setParam(QStringLiteral("RESOURCETYPE"), QStringLiteral("Employee"));
    q.setParam(QStringLiteral("RESOURCENAME"), EmployeeName.toUpper());
    q.execute();
    return q.next();
}

// The station whose end of day this station takes part in: the one its
// EODSTATIONID names, else itself.
QString endOfDayStation(const QString &StationId)
{
    core::TdmModule *dm = core::dmModule();
    // A null and a blank EODSTATIONID both end up as an empty string, which selects the station
    // itself. With T2 joined to T1, T2 gives T1; with the column blank, T2 gives T2. One step is
    // followed: if T1 in turn names T3, the answer for T2 is still T1.
    const QString joined =
        db::selectValue(*dm->IBDatabase,
                        QStringLiteral("select first 1 trim(EODSTATIONID) from POSSTATIONIDS where STATIONID=:STATIONID"),
                        {{QStringLiteral("STATIONID"), StationId}}, dm->ReadTransaction)
            .toString();
    return joined.isEmpty() ? StationId : joined;
}

// The key is the parameter's name without its colon, so a statement using this map must call its
// parameter :SALENUMBER.
QVariantMap sale(const QString &SaleNumber)
{
    return {{QStringLiteral("SALENUMBER"), SaleNumber}};
}

// Shared by the session statements, so that looking for, opening and closing a session address the
// same station and site.
QVariantMap stationAndSite(const QString &StationId, const QString &SiteName)
{
    return {{QStringLiteral("STATIONID"), StationId}, {QStringLiteral("POSSITENAME"), SiteName}};
}

} // namespace

void GetPosSiteName(const QString &UserName, QString &SiteName)
{
    core::TdmModule *dm = core::dmModule();
    const QVariantMap out =
        db::executeProcedure(*dm->IBDatabase, QStringLiteral("RETURN_POSSITENAME"), {UserName}, dm->ReadTransaction);
    // An absent output and a null one both leave the caller's value standing. An empty text that
    // is not null does replace it.
    const QVariant site = out.value(QStringLiteral("THESITENAME"));
    if (site.isValid() && !site.isNull())
        SiteName = site.toString();
}

void GetCurrentUserPosSiteName(QString &SiteName)
{
    GetPosSiteName(core::run().CurrentUserName, SiteName);
}

// Starts from an empty text, so a user without a site gives blank here, whereas the by-reference
// forms keep what the caller passed in.
QString GetUserPOSSiteName()
{
    QString site;
    GetCurrentUserPosSiteName(site);
    return site;
}

void FindPosStation(bool &Exists, QString &ComputerName, const QString &SiteName, QString &StationId)
{
    // The client computer of a terminal session stands for the workstation,
    // so that the tills of one terminal server stay apart; without a
    // session it is this computer.
    ComputerName = core::GetWorkstationName(true);
    // The two answers can disagree, because this query asks for site and computer and the next one
    // for the computer alone. If PC1 is registered at North as S1 and the caller asks for South,
    // Exists is false while StationId is S1. A filled StationId is therefore no proof that the
    // station belongs to the site.
    Exists = rowExists(QStringLiteral("Select first 1 SYSUNIQUEID from POSSTATIONIDS where POSSITENAME=:POSSITENAME and "
                                      "COMPUTERNAME=:COMPUTERNAME"),
                       {{QStringLiteral("POSSITENAME"), SiteName}, {QStringLiteral("COMPUTERNAME"), ComputerName}});
    core::TdmModule *dm = core::dmModule();
    StationId = db::selectValue(*dm->IBDatabase,
                                QStringLiteral("Select first 1 STATIONID from POSSTATIONIDS where COMPUTERNAME=:COMPUTERNAME"),
                                {{QStringLiteral("COMPUTERNAME"), ComputerName}}, dm->ReadTransaction)
                    .toString();
}

PosStationSettings LoadPosStationSettings(const QString &StationId, const QString &SiteName)
{
    PosStationSettings s;
    core::TdmModule *dm = core::dmModule();
    db::Query q(dm->IBDatabase,
                QStringLiteral("Select * from POSSTATIONIDS\n"
                               "where upper(POSSITENAME)=:POSSITENAME\n"
                               "and upper(STATIONID)=:STATIONID"),
                dm->ReadTransaction);
    q.setParam(QStringLiteral("POSSITENAME"), SiteName.toUpper());
    q.setParam(QStringLiteral("STATIONID"), StationId.toUpper());
    q.execute();
    // No row leaves every member at its default: empty texts, no display, port 0. The caller gets
    // no other sign that the station was not found.
    if (!q.next())
        return s;
    auto text = [&q](const char *column) { return q.value(QString::fromLatin1(column)).toString(); };
    s.ReceiptForm = text("RECEIPTFORMNAME");
    s.PrinterName = text("POSPRINTERNAME");
    s.InvoiceForm = text("INVOICEFORMNAME");
    s.DefaultSalesMode = text("DEFAULTSALESMODE");
    s.DrawerCommand = text("CASHDRAWERCOMMAND");
    s.PrintTo = text("POSPRINTTO");
    // The value 1 alone switches the display on; null, 0 or another number leaves it off.
    s.UseDisplay = q.value(QStringLiteral("USECUSTOMERDISPLAY")).toInt() == 1;
    s.DisplayPort = q.value(QStringLiteral("CUSTOMERDISPLAYCOMPORT")).toInt();
    s.TouchpadFile = text("TOUCHPADFILENAME");
    return s;
}

// One object for the whole program, created empty at the first call. The host's
// LoadPosStationSettings assigns it as a whole, so code that kept the reference sees the new
// station's values, and a copy taken earlier does not.
PosStationSettings &currentPosStationSettings()
{
    static PosStationSettings settings;
    return settings;
}

QStringList GetPOSStationFormNames()
{
    core::TdmModule *dm = core::dmModule();
    db::Query q(dm->IBDatabase,
                QStringLiteral("select RECEIPTFORMNAME, INVOICEFORMNAME from POSSTATIONIDS order by SYSUNIQUEID"),
                dm->ReadTransaction);
    q.execute();
    QStringList names;
    while (q.next())
        for (int column = 0; column < 2; ++column) {
            // Trimmed before the comparison, so that padding makes no second entry; letter case
            // does count. Rows (A, B), (B, blank) and (C, A) give A, B, C.
            const QString name = q.value(column).toString().trimmed();
            if (!name.isEmpty() && !names.contains(name))
                names << name;
        }
    return names;
}

// The name must match exactly here, unlike in employeeRow, which ignores letter case. An employee
// whose rights are found under another spelling can thus still fail this check.
bool ValidateEmployeePOSPassword(const QString &EmployeeName, const QString &Password)
{
    core::TdmModule *dm = core::dmModule();
    db::Query q(dm->IBDatabase,
                QStringLiteral("Select POSPWORD from RESOURCEMASTER\nwhere RESOURCETYPE=:RESOURCETYPE\n"
                               "and RESOURCENAME=:RESOURCENAME"),
                dm->ReadTransaction);
    q.setParam(QStringLiteral("RESOURCETYPE"), QStringLiteral("Employee"));
    q.setParam(QStringLiteral("RESOURCENAME"), EmployeeName);
    q.execute();
    if (!q.next())
        return false;
    // The stored value is a salted hash: it is compared, never shown, and
    // the letter case of the password counts.
    const QString stored = q.value(0).toString();
    // The value has already been copied into stored, so the query is finished with before either
    // of the returns below.
    q.close();
    if (stored.trimmed().isEmpty())
        return Password.isEmpty();
    return core::passwordMatches(stored, Password);
}

bool PosSessionExists(const QString &StationId, const QString &SiteName)
{
    return rowExists(
        QStringLiteral("Select FIRST 1 SYSUNIQUEID from POSSESSIONS where STATIONID=:STATIONID and POSSITENAME=:POSSITENAME"),
                     stationAndSite(StationId, SiteName));
}

// Inserts without looking for a session already there; PosSessionExists answers that question
// beforehand.
void OpenPosSession(const QString &EmployeeName, const QString &StationId, const QString &SiteName)
{
    QVariantMap params = stationAndSite(StationId, SiteName);
    params.insert(QStringLiteral("EMPLOYEENAME"), EmployeeName);
    execCommitted(QStringLiteral("insert into POSSESSIONS (EMPLOYEENAME,STATIONID,POSSITENAME)"
                                 " values(:EMPLOYEENAME,:STATIONID,:POSSITENAME)"),
                  params);
}

// The employee is not part of the condition, so the station's session goes whoever opened it. With
// no matching row nothing is deleted.
void ClosePosSession(const QString &StationId, const QString &SiteName)
{
    execCommitted(QStringLiteral("delete from POSSESSIONS where STATIONID=:STATIONID and POSSITENAME=:POSSITENAME"),
                  stationAndSite(StationId, SiteName));
}

// Status, site and operator are compared exactly as passed. With no held sale the count is 0.
int CountHeldPosSales(const QString &SiteName, const QString &OperatorName)
{
    core::TdmModule *dm = core::dmModule();
    return db::selectValue(*dm->IBDatabase,
                           QStringLiteral("Select count(SYSUNIQUEID) as cnt from POSHEADER\n"
                                          "where SALESTATUS=:SALESTATUS and COMPANYSITE=:COMPANYSITE and OPERATORNAME=:OPERATORNAME"),
                           {{QStringLiteral("SALESTATUS"), QStringLiteral("OnHold")},
                            {QStringLiteral("COMPANYSITE"), SiteName},
                            {QStringLiteral("OPERATORNAME"), OperatorName}},
                           dm->ReadTransaction)
        .toInt();
}

PosOperatorSettings ReadPosOperatorSettings(const QString &EmployeeName)
{
    PosOperatorSettings s;
    db::Query q(core::dmModule()->IBDatabase,
                QStringLiteral("Select POSCANCHANGEPRICE,POSREALTEDBUTTONSSEC,POSCANCHANGEDATE,POSPAYMENTONLY,"
                               "POSDISPLAYCOSTS,POSSALESPERSON from RESOURCEMASTER"),
                core::dmModule()->ReadTransaction);
    // Returns the defaults for an unknown employee, before any column is read: no rights, no
    // buttons, no sales person.
    if (!employeeRow(q, EmployeeName))
        return s;
    const auto flag = [&q](const char *column) { return q.value(QString::fromLatin1(column)).toInt() == 1; };
    s.CanChangePrice = flag("POSCANCHANGEPRICE");
    s.CanChangeDate = flag("POSCANCHANGEDATE");
    s.PaymentOnly = flag("POSPAYMENTONLY");
    s.DisplayCosts = flag("POSDISPLAYCOSTS");
    // The column is asked for under the same spelling as in the select list above; the two have to
    // change together.
    s.RelatedButtons = q.value(QStringLiteral("POSREALTEDBUTTONSSEC")).toInt();
    s.SalesPerson = q.value(QStringLiteral("POSSALESPERSON")).toString();
    return s;
}

void GetEmployeePosRights(const QString &EmployeeName, bool &CanChangePrice, bool &CanChangeDate,
                          int &RelatedButtonsSecurity)
{
    db::Query q(core::dmModule()->IBDatabase,
                QStringLiteral("Select POSCANCHANGEPRICE,POSREALTEDBUTTONSSEC,POSCANCHANGEDATE from RESOURCEMASTER"),
                core::dmModule()->ReadTransaction);
    // The outputs are assigned in either case, so rights left over from a previous operator are
    // cleared when the employee is not found. Testing found first also keeps value() from being
    // called without a row.
    const bool found = employeeRow(q, EmployeeName);
    CanChangePrice = found && q.value(QStringLiteral("POSCANCHANGEPRICE")).toInt() == 1;
    CanChangeDate = found && q.value(QStringLiteral("POSCANCHANGEDATE")).toInt() == 1;
    // The number is a set of bits and not a level: 257 is 256 + 1, so bits 8 and 0 are set, which
    // allow "End of Day" and "Inventory Availability".
    RelatedButtonsSecurity = found ? q.value(QStringLiteral("POSREALTEDBUTTONSSEC")).toInt() : 0;
}

// One payment with RECEIPTPRINTED 0 is enough. A null matches neither this test nor the one in
// IsPOSReceiptPrinted.
bool HasUnprintedPOSPayments(const QString &SaleNumber)
{
    return rowExists(QStringLiteral("Select first 1 SYSUNIQUEID from POSPAYMENTS where SALENUMBER=:SALENUMBER and RECEIPTPRINTED=0"),
                     sale(SaleNumber));
}

// Lines whose REMAININGQTY is zero, negative or null do not count.
bool HasRemainingPOSLines(const QString &SaleNumber)
{
    return rowExists(QStringLiteral("select first 1 SYSUNIQUEID from POSLINES where (REMAININGQTY > 0 and SALENUMBER=:SALENUMBER )"),
                     sale(SaleNumber));
}

// Counts a payment whether or not its receipt is printed, so it can be true when
// HasUnprintedPOSPayments is false.
bool HasPosPayments(const QString &SaleNumber)
{
    return rowExists(QStringLiteral("select first 1 SYSUNIQUEID from POSPAYMENTS where SALENUMBER=:SALENUMBER"),
                     sale(SaleNumber));
}

// Removes rows of POSLINES by this statement alone; the sale's header and payments are not named
// in it.
void DeletePosSaleLines(const QString &SaleNumber)
{
    execCommitted(QStringLiteral("delete from POSLINES where SALENUMBER=:SALENUMBER"), sale(SaleNumber));
}

// The issues are committed on return, so a later failure in the caller does not take them back;
// DeletePosOrderIssues is the separate call that removes them.
void CreatePosOrderIssues(const QString &SaleNumber)
{
    runSaleProcedure(QStringLiteral("CREATE_POSORDERISSUES"), SaleNumber);
}

void DeletePosOrderIssues(const QString &SaleNumber)
{
    runSaleProcedure(QStringLiteral("DELETE_POSORDERISSUES"), SaleNumber);
}

bool ChooseFromList(const QString &Caption, const QStringList &Values, QString &Chosen)
{
    // The dialog takes a comma text; each value is quoted so that a comma
    // inside one stays in it.
    QStringList quoted;
    // A quote inside a value is doubled, so that it does not end the entry: 5" pipe, black goes in
    // as "5"" pipe, black" and remains one entry.
    for (const QString &value : Values)
        quoted << QLatin1Char('"') + QString(value).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    const QString picked = core::PickFromValueList(Caption, quoted.join(QLatin1Char(',')));
    // An empty result stands for no choice, so a blank entry in Values cannot be picked. Chosen
    // then keeps its earlier content.
    if (picked.isEmpty())
        return false;
    Chosen = picked;
    return true;
}

QString CheckDefaultChargesTaxCode()
{
    return reporting::CheckDefaultChargesTaxCode();
}

// Example: T2 has EODSTATIONID T1, and T1 has none. Asked on T2, endOfDayStation gives T1; the
// query's coalesce turns the rows of both T1 and T2 into T1, so an open end of day on either one
// answers true. The same holds when asked on T1.
bool HasOpenEndOfDay()
{
    QString site;
    GetCurrentUserPosSiteName(site);
    bool exists = false;
    QString computer;
    QString station;
    FindPosStation(exists, computer, site, station);
    // A computer without a station takes part in no end of day. The exists flag is not consulted,
    // since the query below checks the site itself.
    if (station.trimmed().isEmpty())
        return false;
    // STATIONID is the end-of-day station of this one: the station it joins,
    // else itself. So a station that joins another is held up by that
    // station's open end of day as well as by its own; a blank
    // EODSTATIONID means the station's own end of day, as a null one does.
    return rowExists(QStringLiteral("Select FIRST 1 POSEODHEADER .SYSUNIQUEID from POSEODHEADER,POSSTATIONIDS\n"
                                    "where COMPANYSITE=:COMPANYSITE and POSEODHEADER.STATIONID=POSSTATIONIDS.STATIONID\n"
                                    " and POSEODSTATUS='Open' and POSSTATIONIDS.POSSITENAME=:COMPANYSITE\n"
                                    " and coalesce(nullif(trim(Posstationids.eodstationid), ''),POSStationids.stationid)"
                                    "=:STATIONID"),
                     {{QStringLiteral("COMPANYSITE"), site}, {QStringLiteral("STATIONID"), endOfDayStation(station)}});
}

// One printed payment suffices. A sale with one printed and one unprinted payment answers true
// both here and in HasUnprintedPOSPayments.
bool IsPOSReceiptPrinted(const QString &SaleNumber)
{
    return rowExists(
        QStringLiteral("SELECT first 1 SYSUNIQUEID FROM POSPAYMENTS where SALENUMBER=:SALENUMBER and RECEIPTPRINTED=1"),
        sale(SaleNumber));
}

// A term of 30 days gives true; 0 or null days with a null TERMDAYSFROM or "Invoice Date" gives
// false; 0 days counted from another date gives true. The join drops a customer whose term has no
// CREDITTERMS row, so that answers false as well.
bool CustomerHasAccountTerms(const QString &Customer)
{
    if (Customer.trimmed().isEmpty())
        return false;
    return rowExists(QStringLiteral("select first 1 1 from CUSTOMERMASTER C\n"
                                    "join CREDITTERMS T on upper(T.CREDITTERM) = upper(C.CREDITTERM)\n"
                                    "where upper(C.CUSTOMER) = upper(:CUSTOMER)\n"
                                    "and (coalesce(T.TERMDAYS, 0) <> 0 or coalesce(T.TERMDAYSFROM, 'Invoice Date') "
                                    "<> 'Invoice Date')"),
                     {{QStringLiteral("CUSTOMER"), Customer.trimmed()}});
}

void GetCashSaleOnAccountOption(const QString &BillingCustomer, QString &PaymentOption)
{
    core::TdmModule *dm = core::dmModule();
    const QVariantMap out =
        db::executeProcedure(*dm->IBDatabase, QStringLiteral("CASHSALE_ONACCOUNT"), {BillingCustomer}, dm->ReadTransaction);
    // Assigned whatever the procedure answers: a missing or null option makes it blank, where
    // GetPosSiteName would keep the caller's value.
    PaymentOption = out.value(QStringLiteral("RETURNPAYMENTOPTION")).toString().trimmed();
}

QString GetCustomerPaymentOption(const QString &BillingCustomer)
{
    QString option;
    GetCashSaleOnAccountOption(BillingCustomer, option);
    return option;
}

// The amount travels as a db::Decimal inside the QVariant, without a detour through floating
// point. The rounded amount and the difference come from the same call and so belong together.
db::Decimal GetRoundedAmount(db::Decimal &RoundedDiff, const db::Decimal &Amount)
{
    core::TdmModule *dm = core::dmModule();
    const QVariantMap out = db::executeProcedure(*dm->IBDatabase, QStringLiteral("RETURN_ROUNDEDAMOUNT"),
                                                 {QVariant::fromValue(Amount)}, dm->ReadTransaction);
    RoundedDiff = out.value(QStringLiteral("ROUNDEDDIFF")).value<db::Decimal>();
    return out.value(QStringLiteral("ROUNDEDAMOUNT")).value<db::Decimal>();
}

QString CreateRemainingPOSSale(const QString &OldSaleNumber, int CustomerPaymentNumber)
{
    db::Database &database = core::companyDatabase();
    QString created;
    // The lambda fills created by reference, and the number is returned after the transaction has
    // ended. The caller thus never holds the number of a sale that is still uncommitted.
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        created = db::executeProcedure(database, QStringLiteral("CREATE_REMAININGPOS"),
                                       {OldSaleNumber, CustomerPaymentNumber}, &t)
                      .value(QStringLiteral("NEWSALENUMBER"))
                      .toString()
                      .trimmed();
    });
    return created;
}

void RecordCashDrawerOpening(const QString &OperatorName, const QString &StationId, const QString &SiteName)
{
    // Names three columns; what else the row holds is left to the database.
    execCommitted(QStringLiteral(
                      "insert into POSDRAWEROPENING (OPERATORNAME,STATIONID,POSSITENAME) values(:OPERATORNAME,:STATIONID,:POSSITENAME)"),
                  {{QStringLiteral("OPERATORNAME"), OperatorName},
                   {QStringLiteral("STATIONID"), StationId},
                   {QStringLiteral("POSSITENAME"), SiteName}});
}

// A null PAYMENTAUTHORISED counts as not authorised. If payment 1 is authorised, 2 has a method
// without a script and 3 has one, the script of 3 is returned. Once that payment is marked
// authorised, the next call moves on to a later one. ScriptName is overwritten in any case and is
// blank on false.
bool GetPOSPaymentScript(const QString &SaleNumber, QString &ScriptName)
{
    core::TdmModule *dm = core::dmModule();
    ScriptName = db::selectValue(*dm->IBDatabase,
                                 QStringLiteral("select first 1 trim(M.SCRIPTNAME) from POSPAYMENTS P\n"
                                                "join PAYMENTMETHOD M on M.METHODCODE = P.PAYMENTMETHOD\n"
                                                "where P.SALENUMBER = :SALENUMBER and coalesce(P.PAYMENTAUTHORISED, 0) <> 1\n"
                                                "and coalesce(trim(M.SCRIPTNAME), '') <> ''\n"
                                                "order by P.SYSUNIQUEID"),
                                 sale(SaleNumber), dm->ReadTransaction)
                     .toString();
    return !ScriptName.isEmpty();
}

int CreatePosEndOfDay(const QString &SiteName, const QString &StationId)
{
    db::Database &database = core::companyDatabase();
    // Stays 0 when the procedure gives no POSEODNUMBER, which the caller can test for.
    int number = 0;
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        number = db::executeProcedure(database, QStringLiteral("CREATE_POSENDOFDAY"), {SiteName, StationId}, &t)
                     .value(QStringLiteral("POSEODNUMBER"))
                     .toInt();
    });
    return number;
}

// Takes the number that CreatePosEndOfDay returned. Nothing is reported back on a normal return.
void RemovePosEndOfDay(int EndOfDayNumber)
{
    db::Database &database = core::companyDatabase();
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        db::executeProcedure(database, QStringLiteral("REMOVE_POSENDOFDAY"), {EndOfDayNumber}, &t);
    });
}

namespace {

// Passes the core's questions on to the functions above and keeps no state of its own. Each
// override returns true even when no site, station or form was found, so a caller has to look at
// the output values for that.
class PosStationsHost final : public core::PosHost {
public:
    bool GetUserPOSSiteName(QString &SiteName) override
    {
        // The namespace has to be written out: inside the class the plain name finds the member
        // function, which hides the free function of the same name.
        SiteName = documents::GetUserPOSSiteName();
        return true;
    }
    bool FindPosStation(const QString &SiteName, bool &Exists, QString &ComputerName, QString &StationId) override
    {
        // The free function takes its arguments in another order than the override. ComputerName,
        // SiteName and StationId are all strings, so a swap among them would not be caught by
        // their types.
        documents::FindPosStation(Exists, ComputerName, SiteName, StationId);
        return true;
    }
    bool LoadPosStationSettings(const QString &StationId, const QString &SiteName) override
    {
        // Replaces the shared settings completely. A station without a row resets them to the
        // defaults, so nothing of the previously chosen station lingers.
        currentPosStationSettings() = documents::LoadPosStationSettings(StationId, SiteName);
        return true;
    }
    bool IsEndOfDayInProgress(bool &InProgress) override
    {
        InProgress = HasOpenEndOfDay();
        return true;
    }
    bool GetPOSStationFormNames(QStringList &Names) override
    {
        Names = documents::GetPOSStationFormNames();
        return true;
    }
};

} // namespace

core::PosHost &posStationsHost()
{
    // Created at the first call and kept until the program ends, so a reference handed out earlier
    // stays valid.
    static PosStationsHost host;
    return host;
}

} // namespace documents

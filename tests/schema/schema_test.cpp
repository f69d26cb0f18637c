// The company database that schema/ makes: its conventions (keys, audit
// columns, domains, case-insensitive codes), its seed rows and procedures,
// the isql path that must make the same database, and tarvane-makedb.

#include "platform/db/dberror.h"
#include "buildpaths.h"
#include "platform/db/query.h"
#include "platform/db/sqlscript.h"
#include "schemaobjects.h"
#include "schematestdb.h"
#include "support/testdb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

using schematest::schemaObjects;
using schematest::TestDb;

namespace {

// The number of the last version step that brings an older database up:
// a new company starts at that version.
int lastVersionStep()
{
    QFile file(QDir(testsupport::schemaDir()).filePath(QStringLiteral("DBUpdate.sql")));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    int last = 0;
    const QRegularExpression marker(QStringLiteral("^-- \\{DBVERSION_([0-9]+)\\}"), QRegularExpression::MultilineOption);
    for (auto it = marker.globalMatch(QString::fromUtf8(file.readAll())); it.hasNext();)
        last = std::max(last, it.next().captured(1).toInt());
    return last;
}

const QString userTablesSql = QStringLiteral(
    "select rdb$relation_name from rdb$relations "
    "where rdb$system_flag = 0 and rdb$view_blr is null "
    // The search word indexes, their queues and fragment counts are derived rows of their tables.
    "and trim(rdb$relation_name) not like '%\\_SEARCHWORDS' escape '\\' "
    "and trim(rdb$relation_name) not like '%\\_SEARCHQUEUE' escape '\\' "
    "and trim(rdb$relation_name) not like '%\\_SEARCHFREQ' escape '\\' order by 1");

// The allowed values of a domain as the program reads them for its
// drop-downs: the rule text without parentheses, quotes turned into double
// quotes, from after the first lower-case "in".
QStringList domainWords(TestDb &d, const QString &domain)
{
    QString rule = d.value(QStringLiteral("select rdb$validation_source from rdb$fields where rdb$field_name = :D"),
                           {{QStringLiteral("D"), domain}})
                       .toString();
    rule.remove(QLatin1Char('(')).remove(QLatin1Char(')')).replace(QLatin1Char('\''), QLatin1Char('"'));
    const qsizetype at = rule.indexOf(QLatin1String("in"));
    if (at < 0)
        return {};
    QStringList words;
    for (QString item : rule.mid(at + 2).split(QLatin1Char(','))) {
        item = item.trimmed();
        if (item.startsWith(QLatin1Char('"')) && item.endsWith(QLatin1Char('"')))
            item = item.mid(1, item.size() - 2);
        words << item;
    }
    return words;
}

struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

ToolRun runMakeDb(const QStringList &arguments)
{
    QProcess process;
    process.start(buildpaths::binaryDir() + QStringLiteral("/tarvane-makedb"), arguments);
    ToolRun run;
    if (!process.waitForFinished(600000)) {
        ADD_FAILURE() << "tarvane-makedb did not finish";
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

bool isUniqueIndexField(TestDb &d, const QString &table, const QString &field)
{
    return d.value(QStringLiteral(
                       "select first 1 s.rdb$field_name from rdb$indices i, rdb$index_segments s "
                       "where s.rdb$index_name = i.rdb$index_name and i.rdb$relation_name = :TN "
                       "and s.rdb$field_name = :FN and i.rdb$unique_flag = 1"),
                   {{QStringLiteral("TN"), table}, {QStringLiteral("FN"), field}})
        .isValid();
}

} // namespace

TEST(CompanySchema, VersionCharsetAndSeedRows)
{
    TestDb d(testsupport::templateDatabasePath());
    EXPECT_EQ(d.value(QStringLiteral("select trim(rdb$character_set_name) from rdb$database")).toString(),
              QStringLiteral("UTF8"));
    EXPECT_EQ(d.value(QStringLiteral("select count(*) from DATABASEINFO")).toInt(), 1);
    EXPECT_EQ(d.value(QStringLiteral("select DBVERSION from DATABASEINFO")).toInt(), lastVersionStep());
    EXPECT_EQ(d.value(QStringLiteral("select PATCHNO from DATABASEINFO")).toInt(), 0);

    // The program makes the first company row and the first user itself.
    EXPECT_EQ(d.value(QStringLiteral("select count(*) from SYSTEMMASTER")).toInt(), 0);
    EXPECT_EQ(d.value(QStringLiteral("select count(*) from USERMASTER")).toInt(), 0);
    // Rule tables are read only when they hold exactly one row.
    EXPECT_EQ(d.value(QStringLiteral("select count(*) from SALESRULES")).toInt(), 1);
    EXPECT_EQ(d.value(QStringLiteral("select DEACTIVATEORDERPRICINGMATRIX from SALESRULES")).toInt(), 0);
    EXPECT_EQ(d.value(QStringLiteral("select count(*) from ITEMRULES")).toInt(), 1);
    EXPECT_EQ(d.value(QStringLiteral("select CONTAINERTRACKING from ITEMRULES")).toString(),
              QStringLiteral("No Tracking"));
    EXPECT_EQ(d.value(QStringLiteral("select count(*) from CUSTOMSCRIPTPREFERENCES")).toInt(), 1);
    EXPECT_EQ(d.value(QStringLiteral("select USEHTTPCOMPRESSION from CUSTOMSCRIPTPREFERENCES")).toInt(), 0);
}

// Every table: SYSUNIQUEID primary key, the four audit columns and its
// trigger, which fills key and audit columns for any insert.
TEST(CompanySchema, EveryTableHasKeyAuditAndTrigger)
{
    TestDb d(testsupport::freshCompanyDatabase());
    d.setSessionUser(QStringLiteral("TESTER"));
    const QStringList tables = d.column(userTablesSql);
    ASSERT_GE(tables.size(), 20);
    const QStringList audit = {QStringLiteral("SYSDATECREATED"), QStringLiteral("SYSUSERCREATED"),
                               QStringLiteral("SYSDATEMODIFIED"), QStringLiteral("SYSUSERMODIFIED")};
    for (const QString &table : tables) {
        SCOPED_TRACE(table.toStdString());
        const QVariantMap tn{{QStringLiteral("T"), table}};
        const QStringList columns =
            d.column(QStringLiteral("select rdb$field_name from rdb$relation_fields where rdb$relation_name = :T"), tn);
        for (const QString &column : audit)
            EXPECT_TRUE(columns.contains(column)) << "missing " << column.toStdString();
        EXPECT_EQ(d.column(QStringLiteral(
                      "select s.rdb$field_name from rdb$relation_constraints c "
                      "join rdb$index_segments s on s.rdb$index_name = c.rdb$index_name "
                      "where c.rdb$relation_name = :T and c.rdb$constraint_type = 'PRIMARY KEY'"),
                      tn),
                  QStringList{QStringLiteral("SYSUNIQUEID")});
        EXPECT_EQ(d.value(QStringLiteral("select count(*) from rdb$triggers where rdb$relation_name = :T "
                                         "and rdb$trigger_name = trim(:T) || '_BIU' and rdb$trigger_inactive = 0"),
                          tn)
                      .toInt(),
                  1);

        // Insert a row giving only what is required, then read it back.
        QStringList names;
        QVariantMap values;
        db::Query required(&d.database, QStringLiteral(
            "select trim(rf.rdb$field_name), f.rdb$field_type from rdb$relation_fields rf "
            "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
            "where rf.rdb$relation_name = :T and rf.rdb$field_name <> 'SYSUNIQUEID' "
            "and (coalesce(rf.rdb$null_flag, 0) = 1 or coalesce(f.rdb$null_flag, 0) = 1) "
            "and rf.rdb$default_source is null and f.rdb$default_source is null"), &d.transaction);
        required.setParam(QStringLiteral("T"), table);
        required.execute();
        while (required.next()) {
            const QString name = required.value(0).toString();
            const int type = required.value(1).toInt();
            names << name;
            values.insert(name, type == 14 || type == 37 ? QVariant(QStringLiteral("K1")) : QVariant(1));
        }
        required.close();
        const QString insert = names.isEmpty()
            ? QStringLiteral("insert into %1 default values").arg(table)
            : QStringLiteral("insert into %1 (%2) values (:%3)")
                  .arg(table, names.join(QLatin1Char(',')), names.join(QStringLiteral(",:")));
        ASSERT_NO_THROW(d.exec(insert, values)) << insert.toStdString();
        const QString newest = QStringLiteral("select %2 from %1 where SYSUNIQUEID = (select max(SYSUNIQUEID) from %1)")
                                   .arg(table);
        EXPECT_GT(d.value(newest.arg(QStringLiteral("SYSUNIQUEID"))).toLongLong(), 0);
        EXPECT_EQ(d.value(newest.arg(QStringLiteral("SYSUSERCREATED"))).toString(), QStringLiteral("TESTER"));
        EXPECT_EQ(d.value(newest.arg(QStringLiteral("SYSUSERMODIFIED"))).toString(), QStringLiteral("TESTER"));
        EXPECT_TRUE(d.value(newest.arg(QStringLiteral("SYSDATECREATED"))).toDateTime().isValid());
        EXPECT_TRUE(d.value(newest.arg(QStringLiteral("SYSDATEMODIFIED"))).toDateTime().isValid());
    }
}

TEST(CompanySchema, AuditColumnsFollowTheSignedInUser)
{
    TestDb d(testsupport::freshCompanyDatabase());
    // Before log-in the database user is written.
    d.exec(QStringLiteral("insert into WEBSERVICELOG (SCRIPTNAME) values ('before')"));
    EXPECT_EQ(d.value(QStringLiteral("select SYSUSERCREATED from WEBSERVICELOG where SCRIPTNAME = 'before'")).toString(),
              QStringLiteral("SYSDBA"));

    // A key the client took from the generator is kept.
    const qint64 key = d.value(QStringLiteral("select gen_id(SYSUNIQUEID, 1) from rdb$database")).toLongLong();
    d.setSessionUser(QStringLiteral("ALICE"));
    d.exec(QStringLiteral("insert into WEBSERVICELOG (SYSUNIQUEID, SCRIPTNAME) values (:K, 'x')"),
           {{QStringLiteral("K"), key}});
    const QVariantMap k{{QStringLiteral("K"), key}};
    EXPECT_EQ(d.value(QStringLiteral("select SYSUSERCREATED from WEBSERVICELOG where SYSUNIQUEID = :K"), k).toString(),
              QStringLiteral("ALICE"));
    const QDateTime created =
        d.value(QStringLiteral("select SYSDATECREATED from WEBSERVICELOG where SYSUNIQUEID = :K"), k).toDateTime();

    // An update names the new user as modifier; who created the row and when
    // cannot be changed.
    d.setSessionUser(QStringLiteral("BOB"));
    d.exec(QStringLiteral("update WEBSERVICELOG set SCRIPTNAME = 'y', SYSUSERCREATED = 'MALLORY', "
                          "SYSDATECREATED = timestamp '2000-01-01 00:00' where SYSUNIQUEID = :K"),
           k);
    EXPECT_EQ(d.value(QStringLiteral("select SYSUSERCREATED from WEBSERVICELOG where SYSUNIQUEID = :K"), k).toString(),
              QStringLiteral("ALICE"));
    EXPECT_EQ(d.value(QStringLiteral("select SYSDATECREATED from WEBSERVICELOG where SYSUNIQUEID = :K"), k).toDateTime(),
              created);
    EXPECT_EQ(d.value(QStringLiteral("select SYSUSERMODIFIED from WEBSERVICELOG where SYSUNIQUEID = :K"), k).toString(),
              QStringLiteral("BOB"));

    // An unread announcement stays countable when the flag is left null.
    d.exec(QStringLiteral("insert into ANNOUNCEMENTS (ANNOUCEMENTSUBJECT, ANNOUCEMENTREAD) values ('news', null)"));
    EXPECT_EQ(d.value(QStringLiteral("select count(SYSUNIQUEID) as reccnt from ANNOUNCEMENTS where ANNOUCEMENTREAD<>1"))
                  .toInt(),
              1);
}

TEST(CompanySchema, DomainsRefuseWordsOutsideTheirList)
{
    struct Case {
        const char *table;
        const char *column;
        QVariant bad;
    };
    const Case cases[] = {
        {"CUSTOMSCRIPTS", "SCRIPTSTYLE", QStringLiteral("Bogus")},
        {"SYSTEMDATASCRIPTS", "SQLTYPE", QStringLiteral("Merge")},
        {"OUTPUTSCHEDULE", "SCHEDULETYPE", QStringLiteral("Weekly")},
        {"OUTPUTSCHEDULE", "OUTPUTTYPE", QStringLiteral("Fax")},
        {"ITEMRULES", "CONTAINERTRACKING", QStringLiteral("Use Size for Tracking")},
        {"USERLOG", "SESSIONTYPE", QStringLiteral("Robot")},
        {"NAMECHANGELOG", "CHANGESTATUS", QStringLiteral("Done")},
        {"ANNOUNCEMENTS", "ANNOUCEMENTREAD", 2},
        {"OUTPUTSCHEDULE", "INTERVAL", 0},
    };
    TestDb d(testsupport::freshCompanyDatabase());
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        const QString extra = QLatin1String(c.table) == QLatin1String("CUSTOMSCRIPTS")
            ? QStringLiteral(", SCRIPTDESCRIPTION") : QString();
        const QString extraValue = extra.isEmpty() ? QString() : QStringLiteral(", 'S1'");
        try {
            d.exec(QStringLiteral("insert into %1 (%2%3) values (:V%4)")
                       .arg(QLatin1String(c.table), QLatin1String(c.column), extra, extraValue),
                   {{QStringLiteral("V"), c.bad}});
            ADD_FAILURE() << "accepted";
        } catch (const db::DbError &error) {
            EXPECT_EQ(error.kind(), db::ErrorKind::Check) << error.message().toStdString();
        }
    }
}

// The drop-downs read a domain's words from its rule text, so every rule
// must be written the one way that reading understands, and the words read
// must be exactly those the rule accepts.
TEST(CompanySchema, DomainWordListsReadBackAsTheyAreAccepted)
{
    TestDb d(testsupport::freshCompanyDatabase());
    const QStringList rules = d.column(QStringLiteral(
        "select trim(rdb$field_name) || '=' || cast(rdb$validation_source as varchar(4000)) from rdb$fields "
        "where rdb$system_flag = 0 and rdb$field_name not starting with 'RDB$' "
        "and rdb$validation_source containing ''''"));
    ASSERT_FALSE(rules.isEmpty());
    const QRegularExpression oneWay(QStringLiteral(R"(^[A-Z_0-9]+=CHECK \(VALUE in \('[^'\n]*'(,'[^'\n]*')*\)\)$)"));
    for (const QString &rule : rules)
        EXPECT_TRUE(oneWay.match(rule).hasMatch()) << rule.toStdString();

    const QStringList styles = {
        QStringLiteral("Standard"), QStringLiteral("Related"), QStringLiteral("Screen Data"),
        QStringLiteral("Order"), QStringLiteral("Accounting Link"), QStringLiteral("Custom Data Screen"),
        QStringLiteral("API"), QStringLiteral("Edit View"), QStringLiteral("System Action"),
        QStringLiteral("Web Service"), QStringLiteral("Before Report")};
    EXPECT_EQ(domainWords(d, QStringLiteral("SCRIPT_STYLE")), styles);
    int n = 0;
    for (const QString &style : styles) {
        SCOPED_TRACE(style.toStdString());
        EXPECT_NO_THROW(d.exec(QStringLiteral("insert into CUSTOMSCRIPTS (SCRIPTDESCRIPTION, SCRIPTSTYLE) values (:D, :S)"),
                               {{QStringLiteral("D"), QStringLiteral("Script %1").arg(++n)},
                                {QStringLiteral("S"), style}}));
    }
    EXPECT_EQ(domainWords(d, QStringLiteral("CONTAINER_TRACKING")),
              (QStringList{QStringLiteral("No Tracking"), QStringLiteral("Use Grade for Tracking"),
                           QStringLiteral("Use Colour for Tracking")}));
}

TEST(CompanySchema, CodesAreUniqueWithoutRegardToCase)
{
    struct Case {
        const char *table;
        const char *column;
    };
    const Case cases[] = {
        {"USERMASTER", "USERNAME"},
        {"CURRENCYCODES", "CURRENCYCODE"},
        {"CUSTOMSCRIPTS", "SCRIPTDESCRIPTION"},
        {"USERDEFINEDCONSTANTS", "CONSTANTNAME"},
        {"RESOURCEMASTER", "RESOURCENAME"},
        {"POSSTATIONIDS", "STATIONID"},
        {"ITEMMASTER", "ITEMCODE"},
        {"SUPPLIERMASTER", "SUPPLIER"},
        {"TAXCODES", "TAXCODE"},
        {"CUSTOMERTYPES", "CUSTOMERTYPE"},
        {"SUPPLIERTYPES", "SUPPLIERTYPE"},
        {"TAXGROUPS", "TAXGROUP"},
        {"SALESWORKFLOWSTATUSES", "WORKFLOWSTATUS"},
    };
    TestDb d(testsupport::freshCompanyDatabase());
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        const QString insert = QStringLiteral("insert into %1 (%2) values (:V)").arg(QLatin1String(c.table),
                                                                                  QLatin1String(c.column));
        d.exec(insert, {{QStringLiteral("V"), QStringLiteral("W1")}});
        try {
            d.exec(insert, {{QStringLiteral("V"), QStringLiteral("w1")}});
            ADD_FAILURE() << "w1 accepted after W1";
        } catch (const db::DbError &error) {
            EXPECT_EQ(error.kind(), db::ErrorKind::Unique) << error.message().toStdString();
        }
        d.exec(insert, {{QStringLiteral("V"), QStringLiteral("W2")}});
    }

    // A code within its parent (a batch of an item) is unique per parent,
    // whatever the letter case; another parent may use it.
    d.exec(QStringLiteral("insert into ITEMBATCHES (ITEMCODE, BATCHNO) values ('A', 'B1')"));
    EXPECT_THROW(d.exec(QStringLiteral("insert into ITEMBATCHES (ITEMCODE, BATCHNO) values ('a', 'b1')")), db::DbError);
    EXPECT_NO_THROW(d.exec(QStringLiteral("insert into ITEMBATCHES (ITEMCODE, BATCHNO) values ('B', 'b1')")));

    // Each case-insensitive key also has the plain unique index through which
    // the program finds a table's key column(s): a code, or a code within its
    // parent (such as a batch within its item), compared upper-cased.
    const QStringList ciKeys = d.column(QStringLiteral(
        "select trim(rdb$relation_name) || '.' || cast(rdb$expression_source as varchar(400)) from rdb$indices "
        "where trim(rdb$index_name) like '%\\_KEY\\_CI' escape '\\'"));
    EXPECT_GE(ciKeys.size(), int(std::size(cases)));
    const QRegularExpression form(QStringLiteral(R"(^(\w+)\.\(?(UPPER\(\w+\)( \|\| ASCII_CHAR\(31\) \|\| UPPER\(\w+\))*)\)?$)"),
                                  QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression upper(QStringLiteral(R"(UPPER\((\w+)\))"), QRegularExpression::CaseInsensitiveOption);
    for (const QString &key : ciKeys) {
        const QRegularExpressionMatch m = form.match(key);
        ASSERT_TRUE(m.hasMatch()) << key.toStdString();
        for (auto it = upper.globalMatch(m.captured(2)); it.hasNext();)
            EXPECT_TRUE(isUniqueIndexField(d, m.captured(1), it.next().captured(1).toUpper())) << key.toStdString();
    }
}

// Run after each connection: closes off renames that can no longer be
// running and clears old history, but leaves a running rename alone.
TEST(CompanySchema, CheckNameChangeLog)
{
    TestDb d(testsupport::freshCompanyDatabase());
    d.exec(QStringLiteral("insert into NAMECHANGELOG (OLDVALUE, CHANGESTATUS) values ('unfinished', 'Started')"));
    d.exec(QStringLiteral("insert into NAMECHANGELOG (OLDVALUE, CHANGESTATUS, CHANGEFINISHED) "
                          "values ('old', 'Completed', dateadd(-2 year to current_timestamp))"));
    d.exec(QStringLiteral("insert into NAMECHANGELOG (OLDVALUE, CHANGESTATUS, CHANGEFINISHED) "
                          "values ('recent', 'Completed', dateadd(-1 day to current_timestamp))"));
    d.exec(QStringLiteral("execute procedure CHECK_NAMECHANGELOG"));
    EXPECT_EQ(d.column(QStringLiteral("select OLDVALUE || '=' || CHANGESTATUS from NAMECHANGELOG order by OLDVALUE")),
              (QStringList{QStringLiteral("recent=Completed"), QStringLiteral("unfinished=Interrupted")}));
    EXPECT_TRUE(d.value(QStringLiteral("select CHANGEFINISHED from NAMECHANGELOG where OLDVALUE = 'unfinished'"))
                    .toDateTime()
                    .isValid());

    // While the maintenance lock is held the rename may still be at work.
    d.exec(QStringLiteral("insert into USERLOG (USERNAME, CONNECTIONID) values ('GLOBALNAMECHANGE', -999)"));
    d.exec(QStringLiteral("insert into NAMECHANGELOG (OLDVALUE, CHANGESTATUS) values ('running', 'Started')"));
    d.exec(QStringLiteral("execute procedure CHECK_NAMECHANGELOG"));
    EXPECT_EQ(d.value(QStringLiteral("select CHANGESTATUS from NAMECHANGELOG where OLDVALUE = 'running'")).toString(),
              QStringLiteral("Started"));
}

TEST(CompanySchema, SessionRowsAndProcedures)
{
    TestDb d(testsupport::freshCompanyDatabase());
    const qint64 connection = d.value(QStringLiteral("select current_connection from rdb$database")).toLongLong();

    d.exec(QStringLiteral("insert into USERLOG (USERNAME, SESSIONTYPE) values ('ADMIN', 'Tarvane User')"));
    d.exec(QStringLiteral("insert into USERLOG (USERNAME, CONNECTIONID) values ('GLOBALNAMECHANGE', -999)"));
    EXPECT_EQ(d.value(QStringLiteral("select CONNECTIONID from USERLOG where USERNAME = 'ADMIN'")).toLongLong(),
              connection);
    EXPECT_EQ(d.value(QStringLiteral("select CONNECTIONID from USERLOG where USERNAME = 'GLOBALNAMECHANGE'")).toLongLong(),
              -999);

    d.exec(QStringLiteral("insert into USERCONNECTIONS (USERNAME, COMPUTERNAME) values ('ADMIN', 'PC1')"));
    d.exec(QStringLiteral("execute procedure UPDATE_EACHUSERCONNECTION :ID, :P"),
           {{QStringLiteral("ID"), connection}, {QStringLiteral("P"), QStringLiteral("/opt/tarvane/tarvane")}});
    EXPECT_EQ(d.value(QStringLiteral("select PROCESSPATH from USERCONNECTIONS where CONNECTIONID = :ID"),
                      {{QStringLiteral("ID"), connection}})
                  .toString(),
              QStringLiteral("/opt/tarvane/tarvane"));
    EXPECT_NO_THROW(d.exec(QStringLiteral("execute procedure SEND_EVENT :E"),
                           {{QStringLiteral("E"), QStringLiteral("GETUSERS")}}));
}

// Money is held in the currency domains, and line amounts round by the
// program's line rule (the magnitude plus one ten-millionth).
TEST(CompanySchema, MoneyIsExactAndLinesRoundByTheLineRule)
{
    TestDb d(testsupport::freshCompanyDatabase());
    // 0.6667 x 3.9973 = 2.66499991: 2.67, as the price engine shows it.
    d.exec(QStringLiteral("insert into SALESLINES (ORDERNUMBER, ORDERQTY, ORDERUNITPRICE, CUSTOMERUNITPRICE) "
                          "values ('SO-R', 0.6667, 3.9973, 3.9973)"));
    EXPECT_EQ(d.value(QStringLiteral("select cast(EXTENDEDNETTPRICE as varchar(30)) || '/' || "
                                     "cast(DISCOUNTAMOUNT as varchar(30)) from SALESLINES where ORDERNUMBER = 'SO-R'"))
                  .toString(),
              QStringLiteral("2.67/0.00"));
    d.exec(QStringLiteral("update SALESLINES set ORDERQTY = -0.6667 where ORDERNUMBER = 'SO-R'"));
    EXPECT_EQ(d.value(QStringLiteral("select cast(EXTENDEDNETTPRICE as varchar(30)) from SALESLINES "
                                     "where ORDERNUMBER = 'SO-R'"))
                  .toString(),
              QStringLiteral("-2.67"));

    // A weight rate of 1.0003 for half a unit: 0.50015, 0.5002.
    d.exec(QStringLiteral("insert into DESCRIPTORFREIGHTRATES (DESCRIPTORCODE, DIMENSIONALQTY, DIMENSIONALUNIT, "
                          "DIMENSIONALRATE) values ('FRT', 0, 'Weight', 1.0003)"));
    EXPECT_EQ(d.value(QStringLiteral("execute procedure GET_FREIGHTRATE 'FRT', 0.5, 0, 0"))
                  .toString(),
              QStringLiteral("0.5002"));
    EXPECT_EQ(d.value(QStringLiteral("select trim(RDB$FIELD_SOURCE) from RDB$PROCEDURE_PARAMETERS where "
                                     "RDB$PROCEDURE_NAME = 'GET_FREIGHTRATE' and RDB$PARAMETER_NAME = 'RETURNRATE'"))
                  .toString(),
              QStringLiteral("CURRENCY_4DEC"));
    EXPECT_EQ(d.value(QStringLiteral("select count(*) from RDB$PROCEDURE_PARAMETERS P join RDB$FIELDS F on "
                                     "F.RDB$FIELD_NAME = P.RDB$FIELD_SOURCE where P.RDB$PROCEDURE_NAME = "
                                     "'GET_FREIGHTRATE' and F.RDB$FIELD_TYPE = 27"))
                  .toInt(),
              0);
    EXPECT_FALSE(d.value(QStringLiteral("select RDB$PROCEDURE_SOURCE from RDB$PROCEDURES where RDB$PROCEDURE_NAME = "
                                        "'GET_FREIGHTRATE'"))
                     .toString()
                     .contains(QStringLiteral("DOUBLE"), Qt::CaseInsensitive));

    // The costs of a costing batch line, exactly.
    d.exec(QStringLiteral("insert into COSTINGBATCHUPDATELINES (COSTINGBATCHNO, NEWCOST, OLDCOST) "
                          "values (1, 12345678901234.5678, 0.1)"));
    EXPECT_EQ(d.value(QStringLiteral("select cast(NEWCOST as varchar(30)) || '/' || cast(OLDCOST as varchar(30)) "
                                     "from COSTINGBATCHUPDATELINES"))
                  .toString(),
              QStringLiteral("12345678901234.5678/0.1000"));
    for (const char *column : {"STDBUYPRICE", "LASTCOST", "REFERENCEVALUE", "OLDCOST", "NEWCOST"})
        EXPECT_EQ(d.value(QStringLiteral("select trim(RDB$FIELD_SOURCE) from RDB$RELATION_FIELDS where "
                                         "RDB$RELATION_NAME = 'COSTINGBATCHUPDATELINES' and RDB$FIELD_NAME = '%1'")
                              .arg(QLatin1String(column)))
                      .toString(),
                  QStringLiteral("CURRENCY_4DEC"))
            << column;

    // The ledger link's database path holds a long folder.
    const QString path = QStringLiteral("/srv/") + QString(195, QLatin1Char('p'));
    d.exec(QStringLiteral("insert into GENERALLEDGERSETTINGS (DATABASEPATH) values (:P)"), {{QStringLiteral("P"), path}});
    EXPECT_EQ(d.value(QStringLiteral("select DATABASEPATH from GENERALLEDGERSETTINGS where DATABASEPATH is not null")).toString(), path);
}

// The isql path must make the same database as the program's own runner.
TEST(CompanySchema, IsqlBuildsTheSameDatabase)
{
    if (QStandardPaths::findExecutable(QStringLiteral("isql-fb")).isEmpty())
        GTEST_SKIP() << "isql-fb is not installed";
    const QString path = testsupport::scratchDir() + QStringLiteral("/isql.fdb");
    QProcess isql;
    isql.start(QStringLiteral("sh"), {testsupport::schemaDir() + QStringLiteral("/make_with_isql.sh"), path});
    ASSERT_TRUE(isql.waitForFinished(600000));
    ASSERT_EQ(isql.exitCode(), 0) << isql.readAllStandardError().toStdString();

    QStringList viaRunner;
    {
        TestDb runner(testsupport::templateDatabasePath());
        viaRunner = schemaObjects(runner.database, runner.transaction);
    }
    TestDb viaIsql(path);
    const QStringList isqlObjects = schemaObjects(viaIsql.database, viaIsql.transaction);
    for (const QString &line : viaRunner)
        EXPECT_TRUE(isqlObjects.contains(line)) << "missing in the isql build: " << line.toStdString();
    for (const QString &line : isqlObjects)
        EXPECT_TRUE(viaRunner.contains(line)) << "only in the isql build: " << line.toStdString();
    EXPECT_EQ(viaIsql.value(QStringLiteral("select DBVERSION from DATABASEINFO")).toInt(), lastVersionStep());
}

TEST(MakeDb, RefusesToOverwriteWithoutReplace)
{
    const QString path = testsupport::scratchDir() + QStringLiteral("/existing.fdb");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep me");
    }
    const ToolRun run = runMakeDb({path});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("already exists"))) << run.err.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("keep me"));
}

// --reindex on a company rebuilds its word indexes and says how many rows;
// a missing file, a file that is no database and a database that is no
// company are refused with a non-zero status and left as they were.
TEST(MakeDb, ReindexRebuildsACompanyAndRefusesOtherFiles)
{
    const QString company = testsupport::freshCompanyDatabase();
    {
        TestDb d(company);
        d.exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION) values ('HB-1', 'Hex bolt M8')"));
        d.exec(QStringLiteral("delete from ITEMMASTER_SEARCHWORDS"));
        d.transaction.commit();
    }
    ToolRun run = runMakeDb({QStringLiteral("--reindex"), company});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("ITEMMASTER: 1 rows"))) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Rebuilt the search word indexes of "))) << run.out.toStdString();
    {
        TestDb d(company);
        EXPECT_EQ(d.value(QStringLiteral("select count(*) from ITEMMASTER_SEARCHWORDS where FRAG = 'BOL'")).toInt(), 1);
    }

    run = runMakeDb({QStringLiteral("--reindex"), testsupport::scratchDir() + QStringLiteral("/nowhere.fdb")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("does not exist"))) << run.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(testsupport::scratchDir() + QStringLiteral("/nowhere.fdb")));

    const QString text = testsupport::scratchDir() + QStringLiteral("/notes.fdb");
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep me");
    }
    run = runMakeDb({QStringLiteral("--reindex"), text});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_TRUE(run.err.contains(QStringLiteral("is not a Firebird database"))) << run.err.toStdString();
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("keep me"));

    // A Firebird database of some other program.
    const QString schema = testsupport::scratchDir() + QStringLiteral("/other");
    ASSERT_TRUE(QDir().mkpath(schema));
    {
        QFile other(schema + QStringLiteral("/01_other.sql"));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("create table OTHER (A integer);\ncommit;\n");
    }
    const QString foreign = testsupport::scratchDir() + QStringLiteral("/other.fdb");
    ASSERT_EQ(runMakeDb({QStringLiteral("--schema"), schema, foreign}).exitCode, 0);
    const QDateTime written = QFileInfo(foreign).lastModified();
    run = runMakeDb({QStringLiteral("--reindex"), foreign});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_TRUE(run.err.contains(QStringLiteral("is not a Tarvane company database"))) << run.err.toStdString();
    {
        TestDb d(foreign);
        EXPECT_EQ(d.column(userTablesSql), QStringList{QStringLiteral("OTHER")});
    }
    EXPECT_LE(QFileInfo(foreign).lastModified(), written.addSecs(60));
}

TEST(MakeDb, FailingSchemaLeavesNothingBehind)
{
    const QString schema = testsupport::scratchDir();
    {
        QFile good(schema + QStringLiteral("/01_good.sql"));
        ASSERT_TRUE(good.open(QIODevice::WriteOnly));
        good.write("create table GOOD (A integer);\ncommit;\n");
        QFile bad(schema + QStringLiteral("/02_bad.sql"));
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write("create table BAD (A integer);\ncreate table BAD (A integer);\n");
    }
    const QString path = testsupport::scratchDir() + QStringLiteral("/broken.fdb");
    const ToolRun run = runMakeDb({QStringLiteral("--schema"), schema, path});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("02_bad.sql:2:"))) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("01_good.sql"))) << run.out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path));
}

// The demonstration company signs in by itself: one administrator without
// a password; it has a little of everything to look at.
TEST(MakeDb, DemoCompany)
{
    const QString path = testsupport::scratchDir() + QStringLiteral("/demo.fdb");
    const ToolRun run = runMakeDb({QStringLiteral("--demo"), path});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    for (const QString &file : db::schemaFiles(testsupport::schemaDir()))
        EXPECT_TRUE(run.out.contains(QFileInfo(file).fileName())) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("demo.sql"))) << run.out.toStdString();

    TestDb d(path);
    EXPECT_EQ(d.column(QStringLiteral("select USERNAME || ':' || ADLEVEL || ':' || coalesce(PWORD, '') from USERMASTER")),
              QStringList{QStringLiteral("ADMIN:1:")});
    EXPECT_EQ(d.value(QStringLiteral("select count(*) from SYSTEMMASTER")).toInt(), 1);
    EXPECT_EQ(d.value(QStringLiteral("select CURRENCYSYMBOL from CURRENCYCODES where CURRENCYCODE = 'EUR'")).toString(),
              QString::fromUtf8("\xE2\x82\xAC"));
    EXPECT_EQ(d.value(QStringLiteral("select count(SYSUNIQUEID) as reccnt from ANNOUNCEMENTS where ANNOUCEMENTREAD<>1"))
                  .toInt(),
              1);
    // The standard "Sales Order" prints an order by the screen's key with
    // its lines; "Items by Category" asks for the categories in a check list.
    EXPECT_EQ(d.value(QStringLiteral("select SELECTIONCRITERIA || '|' || DETAILSQL1 from OUTPUTMASTER "
                                     "where OUTPUTNAME = 'Sales Order' and OUTPUTLEVEL = 'System'"))
                  .toString(),
              QStringLiteral("\"Order No;SALESHEADER.ORDERNUMBER = :SCREENPARAM\"|select LINENUMBER, CODETYPE, "
                             "LINECODE, LINEDESCRIPTION, LINEUNIT, ORDERQTY, ORDERUNITPRICE, DISCOUNTPERCENT, "
                             "EXTENDEDNETTPRICE, EXTENDEDTAX, EXTENDEDTOTALPRICE from SALESLINES where ORDERNUMBER = "
                             ":ORDERNUMBER order by LINENUMBER"));
    EXPECT_EQ(d.value(QStringLiteral("select SELECTIONEDITTYPES from OUTPUTMASTER where OUTPUTNAME = 'Items by Category'"))
                  .toString(),
              QStringLiteral("3000"));
    // A stored script is plain text when it holds "END.".
    EXPECT_TRUE(d.value(QStringLiteral("select CUSTOMSCRIPT from CUSTOMSCRIPTS where SCRIPTDESCRIPTION = 'Hello World'"))
                    .toString()
                    .toUpper()
                    .contains(QStringLiteral("END.")));
}

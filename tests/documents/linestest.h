#pragma once
// The order lines' fixture. Harbour Marine (tax group LOCAL, price level
// RETAIL) buys BOLT-M8 (product group GOODS: VAT20 at 20 %) at "Std Cost +
// (%Value)" 44 of its standard cost 25, that is 36; Acme Supply (group
// SUPP) sells BOLT-M8 at 12.50 (GST10, 10 %) and NUT-M8 at 8.00 (PARTS:
// VAT20). FREIGHT is a descriptor, ZERO the company's default tax code.
// Orders: sales SO1 with lines 20 and 30, sales SO2 without lines,
// purchase PO1, job J1 with a task-bill task and two multiple-line tasks
// (T-A before T-B), job J2 with only a task-bill task.

#include "documentstest.h"

#include "core/fieldlookups.h"
#include "documents/jobtasks.h"
#include "platform/db/database.h"
#include "platform/db/decimal.h"
#include "platform/db/values.h"
#include "platform/db/query.h"

namespace linestest {

inline db::Decimal d(const char *text)
{
    return db::Decimal::parse(QString::fromLatin1(text));
}

class LinesTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        QStringList sql{
            "update PRICINGRULES set GETBESTPRICE = 0, ROUNDUPPRICES = 0, ROUNDSTYLE = 'Round Standard'",
            "insert into TAXCODES (TAXCODE, TAXRATE) values ('VAT20', 20)",
            "insert into TAXCODES (TAXCODE, TAXRATE) values ('GST10', 10)",
            "insert into TAXCODES (TAXCODE, TAXRATE) values ('ZERO', 0)",
            "insert into TAXMATRIX (COMPANYTAXGROUP, PRODUCTTAXGROUP, TAXCODE, EFFECTIVEFROM) "
            "values ('LOCAL', 'GOODS', 'VAT20', '2000-01-01')",
            "insert into TAXMATRIX (COMPANYTAXGROUP, PRODUCTTAXGROUP, TAXCODE, EFFECTIVEFROM) "
            "values ('SUPP', 'GOODS', 'GST10', '2000-01-01')",
            "insert into TAXMATRIX (COMPANYTAXGROUP, PRODUCTTAXGROUP, TAXCODE, EFFECTIVEFROM) "
            "values ('SUPP', 'PARTS', 'VAT20', '2000-01-01')",
            "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, STDSELLPRICE, STANDARDCOST, TAXGROUP, "
            "ANALYSISGROUP, SALESNOTES) values ('BOLT-M8', 'Bolt M8', 'EA', 40, 25, 'GOODS', 'HARDWARE', 'Keep dry')",
            "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, STDSELLPRICE, STANDARDCOST, TAXGROUP, "
            "ANALYSISGROUP) values ('NUT-M8', 'Nut M8', 'EA', 2, 1, 'PARTS', 'HARDWARE')",
            "insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT, TAXGROUP, "
            "ANALYSISGROUP, STDSELLPRICE) values ('FREIGHT', 'Freight', 'EA', 'GOODS', 'SERVICES', 15)",
            "insert into PRICELEVELS (PRICELEVEL) values ('RETAIL')",
            "insert into ITEMSELLPRICES (ITEMCODE, PRICELEVEL, CALCULATIONMETHOD, PRICEFACTOR) "
            "values ('BOLT-M8', 'RETAIL', 'Std Cost + (%Value)', 44)",
            "insert into CUSTOMERMASTER (CUSTOMER, PRICELEVEL, TAXGROUP) values ('Harbour Marine', 'RETAIL', 'LOCAL')",
            "insert into SUPPLIERMASTER (SUPPLIER, TAXGROUP) values ('Acme Supply', 'SUPP')",
            "insert into ITEMBUYPRICES (ITEMCODE, SUPPLIER, PURCHASEUNIT, UNITBUYPRICE) "
            "values ('BOLT-M8', 'Acme Supply', 'EA', 12.50)",
            "insert into ITEMBUYPRICES (ITEMCODE, SUPPLIER, PURCHASEUNIT, UNITBUYPRICE) "
            "values ('NUT-M8', 'Acme Supply', 'EA', 8.00)",
            "insert into SALESHEADER (ORDERNUMBER, CUSTOMER, ORDERSTATUS, ORDERDATE) "
            "values ('SO1', 'Harbour Marine', 'Open', current_date)",
            "insert into SALESHEADER (ORDERNUMBER, CUSTOMER, ORDERSTATUS, ORDERDATE) "
            "values ('SO2', 'Harbour Marine', 'Open', current_date)",
            "insert into SALESLINES (ORDERNUMBER, LINENUMBER, LINECODE) values ('SO1', 20, 'OLD')",
            "insert into SALESLINES (ORDERNUMBER, LINENUMBER, LINECODE) values ('SO1', 30, 'OLD')",
            "insert into PURCHASEHEADER (ORDERNUMBER, SUPPLIER, ORDERSTATUS, ORDERDATE) "
            "values ('PO1', 'Acme Supply', 'Open', current_date)",
            "insert into JOBHEADER (ORDERNUMBER, CUSTOMER, ORDERSTATUS, ORDERDATE) "
            "values ('J1', 'Harbour Marine', 'Open', current_date)",
            "insert into JOBHEADER (ORDERNUMBER, CUSTOMER, ORDERSTATUS, ORDERDATE) "
            "values ('J2', 'Harbour Marine', 'Open', current_date)",
        };
        for (const QString &s : sql)
            exec(s);
        task(QStringLiteral("J1"), QStringLiteral("T-BILL"), 10, documents::kSingleTaskBillLink);
        task(QStringLiteral("J1"), QStringLiteral("T-B"), 30, documents::kMultipleJobLinesLink);
        task(QStringLiteral("J1"), QStringLiteral("T-A"), 20, documents::kMultipleJobLinesLink);
        task(QStringLiteral("J2"), QStringLiteral("T-BILL"), 10, documents::kSingleTaskBillLink);
        refreshReads();
        setOption(QStringLiteral("DEFAULTTAXCODE"), QStringLiteral("ZERO"));
        testsupport::setUpDone("LinesTest");
    }

    void task(const QString &order, const QString &name, int sequence, const QString &link)
    {
        exec(QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE, TASKTOJOBLINES) "
                            "values (:O, :N, :S, :L)"),
             {{QStringLiteral("O"), order},
              {QStringLiteral("N"), name},
              {QStringLiteral("S"), sequence},
              {QStringLiteral("L"), link}});
    }

    // The columns of the newest row of a table matching the condition, as
    // text joined by "|" (null as "null"), read as committed.
    QString newest(const QString &table, const QString &columns, const QString &where) const
    {
        // The columns are split at the commas outside parentheses.
        QStringList columnList{QString()};
        int depth = 0;
        for (const QChar ch : columns) {
            depth += ch == QLatin1Char('(') ? 1 : ch == QLatin1Char(')') ? -1 : 0;
            if (ch == QLatin1Char(',') && depth == 0)
                columnList << QString();
            else
                columnList.last() += ch;
        }
        QStringList parts;
        for (const QString &c : columnList)
            parts << QStringLiteral("coalesce(cast(%1 as varchar(300)), 'null')").arg(c.trimmed());
        return committed(QStringLiteral("select first 1 %1 from %2 where %3 order by SYSUNIQUEID desc")
                             .arg(parts.join(QStringLiteral(" || '|' || ")), table, where))
            .toString();
    }
    int count(const QString &table, const QString &where) const
    {
        return committed(QStringLiteral("select count(*) from %1 where %2").arg(table, where)).toInt();
    }
};

} // namespace linestest

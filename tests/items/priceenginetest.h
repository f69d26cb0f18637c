/*
 * Seeds one item, price level, customer and tax code in the company tables and gives derived tests
 * request lines that match them. SetUp writes the rows afresh for each test; bolt then builds a
 * line that names the same code, customer and tax code, and replaceUserRules can put a company
 * price rule in place before that line is priced.
 */
#pragma once
// The price engine's fixture: BOLT-M8 (standard sell price 40, standard
// cost 25, boxes of 12 with 2.5 % off) on RETAIL at "Std Cost + (%Value)"
// 44 with breaks at 24 (5 %) and 100 (10 %), and Harbour Marine on RETAIL,
// tax code VAT20 at 20 %.

#include "itemstest.h"

#include "core/fieldlookups.h"
#include "core/runstate.h"
#include "items/itemservices.h"
#include "items/master/itempricing.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace priceenginetest {

using namespace items;
using db::Decimal;

inline Decimal d(const char *text)
{
    return Decimal::parse(QString::fromLatin1(text));
}

class PriceEngineTest : public itemstest::ItemsTest {
protected:
    void SetUp() override
    {
        ItemsTest::SetUp();
        // PRICINGRULES is updated, not inserted, so the base fixture must already hold its row. 25
        // + 44 % is 36 against the standard 40, which lets a test tell the level's price from the
        // item's own.
        for (const char *sql : {
                 "update PRICINGRULES set GETBESTPRICE = 0, ROUNDUPPRICES = 0, ROUNDSTYLE = 'Round Standard'",
                 "insert into TAXCODES (TAXCODE, TAXRATE) values ('VAT20', 20)",
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, STDSELLPRICE, STANDARDCOST) "
                 "values ('BOLT-M8', 'Bolt M8', 'EA', 40, 25)",
                 "insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR, DISCOUNTPERCENT) "
                 "values ('BOLT-M8', 'BOX', 12, 2.5)",
                 "insert into PRICELEVELS (PRICELEVEL) values ('RETAIL')",
                 "insert into ITEMSELLPRICES (ITEMCODE, PRICELEVEL, CALCULATIONMETHOD, PRICEFACTOR, BREAK1QTY, "
                 "BREAK1PERCENT, BREAK2QTY, BREAK2PERCENT) values ('BOLT-M8', 'RETAIL', 'Std Cost + (%Value)', 44, "
                 "24, 5, 100, 10)",
                 "insert into CUSTOMERMASTER (CUSTOMER, PRICELEVEL) values ('Harbour Marine', 'RETAIL')",
             })
            exec(QString::fromLatin1(sql));
        testsupport::setUpDone("PriceEngineTest");
    }

    // A line of BOLT-M8 for Harbour Marine in VAT20.
    static PriceLine bolt(const char *unit, int qty)
    {
        PriceLine l;
        l.CodeType = QStringLiteral("Item Code");
        l.Code = QStringLiteral("BOLT-M8");
        l.Unit = QString::fromLatin1(unit);
        l.Quantity = qty;
        l.Customer = QStringLiteral("Harbour Marine");
        l.TaxCode = QStringLiteral("VAT20");
        l.PriceDate = QDateTime::currentDateTime();
        return l;
    }

    // The company's rule for BOLT-M8 answering the price expression.
    void replaceUserRules(const char *price, int taxInclusive = 0)
    {
        // ALTER PROCEDURE replaces the whole declaration, so the parameter list is repeated in
        // full. The price text goes into the body as SQL and may be a number or an expression over
        // the parameters, such as PASSEDQTY * 2. Codes other than BOLT-M8 get PRICERETURNED 0,
        // though the price field is filled for them too.
        exec(QStringLiteral("alter procedure USERRULES_GETPRICE (PRICEDATE TIMESTAMP, PASSEDDESCRIPTORORITEM "
                            "VARCHAR(30), PASSEDCUSTOMER VARCHAR(50), PASSEDCODE VARCHAR(50), PASSEDUNIT VARCHAR(15), "
                            "PASSEDQTY DOUBLE PRECISION, PASSEDTAXCODE VARCHAR(10)) RETURNS (PRICERETURNED INTEGER, "
                            "THERETURNEDPRICE NUMERIC(18,6), ISTAXINCLUSIVE INTEGER) AS BEGIN "
                            "PRICERETURNED = IIF(PASSEDCODE = 'BOLT-M8', 1, 0); THERETURNEDPRICE = %1; "
                            "ISTAXINCLUSIVE = %2; END")
                 .arg(QString::fromLatin1(price))
                 .arg(taxInclusive));
    }

    static db::Database &database() { return core::companyDatabase(); }
};

} // namespace priceenginetest

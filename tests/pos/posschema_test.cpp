// The point-of-sale sale's database: its columns and the POS rules as the
// sale screen reads them.
#include "core/coretest.h"

#include "platform/db/query.h"
#include "pos/posrules.h"

namespace {

using coretest::CoreTest;

class PosSchemaTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        dm = createFor(testsupport::freshCompanyDatabase());
        ASSERT_TRUE(core::run().DatabaseConnected) << messageTexts().join(QLatin1Char('|')).toStdString();
    }
    void exec(const QString &sql, const QVariantMap &params = {})
    {
        db::runInOwnTransaction(*dm->IBDatabase,
                                [&](db::Transaction &t) { db::execSql(*dm->IBDatabase, sql, params, &t); });
    }
    QVariant value(const QString &sql, const QVariantMap &params = {})
    {
        db::Transaction read(dm->IBDatabase, db::TransactionParams::read());
        const QVariant v = db::selectValue(*dm->IBDatabase, sql, params, &read);
        read.commit();
        return v;
    }

    core::TdmModule *dm = nullptr;
};

// The rules under the sale screen's names follow the Types editor's
// columns, and the older customer selection words read as the new ones.
TEST_F(PosSchemaTest, RulesReadUnderTheSaleScreensNames)
{
    exec(QStringLiteral("update POSRULES set DEFAULTCUSTOMERNAME='CASH', BACKORDERSACTIVATED=1, "
                        "ALLOWINVOICECONFIRMATIONPRINT=1, PRICESINCLUDETAX=1, LAYBYDAYS=30, SCANNINGMODE=1, "
                        "CUSTOMERREQUIREDVALUE=250.5, CUSTOMERSELECTIONSTYLE='Select Customer'"));
    pos::PosRules rules = pos::ReadPosRules();
    EXPECT_EQ(rules.DefaultPosCustomer, QStringLiteral("CASH"));
    EXPECT_TRUE(rules.BackOrdersActive);
    EXPECT_TRUE(rules.AllowInvoiceConfirmPrint);
    EXPECT_TRUE(rules.UnitPricesIncludeTax);
    EXPECT_TRUE(rules.ScanningMode);
    EXPECT_FALSE(rules.NewSaleSignIn);
    EXPECT_EQ(rules.LaybyDays, 30);
    EXPECT_EQ(rules.CustomerRequiredValue, db::Decimal(2505, 1));
    EXPECT_EQ(rules.CustomerSelectionStyle, QStringLiteral("Customer Lookup"));

    const struct {
        const char *stored, *read;
    } styles[] = {{"Search Customer", "Membership Number"},
                  {"Membership Number", "Membership Number"},
                  {"Customer Lookup", "Customer Lookup"},
                  {"Default Customer", "Default Customer"}};
    for (const auto &s : styles) {
        exec(QStringLiteral("update POSRULES set CUSTOMERSELECTIONSTYLE=:S"), {{QStringLiteral("S"), s.stored}});
        EXPECT_EQ(pos::ReadPosRules().CustomerSelectionStyle, QLatin1String(s.read)) << s.stored;
    }

    exec(QStringLiteral("delete from POSRULES"));
    rules = pos::ReadPosRules();
    EXPECT_TRUE(rules.DefaultPosCustomer.isEmpty());
    EXPECT_FALSE(rules.UnitPricesIncludeTax);
    EXPECT_EQ(rules.LaybyDays, 0);
}

// A sale is an "Invoice" unless said otherwise and keeps its unit tax to
// ten decimals; the style words are the sale's, not the station's.
TEST_F(PosSchemaTest, SaleDefaultsAndExactUnitTax)
{
    exec(QStringLiteral("insert into POSHEADER (SALENUMBER, BILLINGCUSTOMER) values ('1', 'CASH')"));
    EXPECT_EQ(value(QStringLiteral("select ORDERSTYLE || '/' || SALESTATUS || '/' || DELIVERYSTYLE || '/' || "
                                   "SALETOTALAMOUNT from POSHEADER where SALENUMBER='1'"))
                  .toString(),
              QStringLiteral("Invoice/Planned/Counter Sales/0.00"));
    EXPECT_THROW(exec(QStringLiteral("insert into POSHEADER (SALENUMBER, ORDERSTYLE) values ('2', 'Sale')")),
                 db::DbError);
    exec(QStringLiteral("insert into POSLINES (SALENUMBER, LINENUMBER, ORDERUNITTAX, ORDERUNITPRICEWITHTAX) "
                        "values ('1', 10, 0.1234567891, 1.1234567891)"));
    EXPECT_EQ(value(QStringLiteral("select ORDERUNITTAX || '/' || ORDERUNITPRICEWITHTAX || '/' || CODETYPE "
                                   "from POSLINES where SALENUMBER='1'"))
                  .toString(),
              QStringLiteral("0.1234567891/1.1234567891/Item Code"));
    // A station may still name its older styles and the sale's.
    exec(QStringLiteral("insert into POSSTATIONIDS (STATIONID, DEFAULTORDERSTYLE) values ('01', 'Invoice')"));
    exec(QStringLiteral("update POSSTATIONIDS set DEFAULTORDERSTYLE='Layby'"));
}

} // namespace

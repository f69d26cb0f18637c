// The small routines of other areas' document screens: a shipping
// method's freight, tax-breakdown and invoice-group numbering, the point of
// sale's tax-code test against the code the matrix gives, pricing-contract
// numbers, edit-view styles, and the procedures later work completes.
#include "itemstest.h"

#include "items/itemservices.h"
#include "platform/db/dberror.h"
#include "setup/typeseditor/frmeditdefault.h"
#include "common/screenprep.h"
#include "core/systemsettings.h"

namespace {

// The base fixture supplies exec, activate and committed, so this class adds only a parser for
// amounts. Each test puts in its own rows or procedures first and then calls the routines on them.
class DocumentRoutinesTest : public itemstest::ItemsTest {
protected:
    // Amounts go from text straight to decimal, so 112.5 or 7.25 never passes through a binary
    // double and EXPECT_EQ can compare exactly.
    static db::Money money(const char *text) { return db::Decimal::parse(QLatin1String(text)); }
};

TEST_F(DocumentRoutinesTest, FreightOfAShippingMethodComesNetOfItsTax)
{
    // Taking tax out of an amount divides it by 1 + rate / 100. The two negative rates are there
    // for that divisor: -100 makes it 0 and -150 makes it -0.5.
    for (const char *sql : {
             "insert into TAXCODES (TAXCODE, TAXRATE) values ('GST15', 15)",
             "insert into TAXCODES (TAXCODE, TAXRATE) values ('VAT125', 12.5)",
             "insert into TAXCODES (TAXCODE, TAXRATE) values ('MINUS100', -100)",
             "insert into TAXCODES (TAXCODE, TAXRATE) values ('MINUS150', -150)",
         })
        exec(QLatin1String(sql));
    struct Case {
        const char *method, *taxCode, *stored;
        int includesTax;
        const char *expected;
    };
    // FAST gives 115 / 1.15 = 100, SLOW 23 / 1.15 = 20 and EURO 112.5 / 1.125 = 100. NET has the
    // same 115 and rate as FAST, but its flag says tax is not included, so nothing comes off. FREE
    // would divide by zero and ODD would turn 115 into -230, so both must come back as stored.
    const Case cases[] = {
        {"FAST", "GST15", "115", 1, "100"},
        {"SLOW", "GST15", "23", 1, "20"},
        {"EURO", "VAT125", "112.5", 1, "100"},
        {"NET", "GST15", "115", 0, "115"},
        // No rate to take off: the amount as stored.
        {"UNKNOWN", "NOSUCH", "115", 1, "115"},
        {"FREE", "MINUS100", "115", 1, "115"},
        {"ODD", "MINUS150", "115", 1, "115"},
    };
    for (const Case &c : cases) {
        // FREIGHTTAXABLE is 1 in every row, which is why the loop expects taxable to be true
        // whatever the tax code or flag.
        exec(QStringLiteral("insert into CUSTOMERSHIPPINGMETHODS (SHIPPINGMETHOD, FREIGHTTAXABLE, FREIGHTTAXCODE, "
                            "FREIGHTAMOUNT, FREIGHTAMOUNTINCLUDETAX) values (:M, 1, :T, :A, :I)"),
             {{QStringLiteral("M"), QLatin1String(c.method)},
              {QStringLiteral("T"), QLatin1String(c.taxCode)},
              {QStringLiteral("A"), QVariant::fromValue(money(c.stored))},
              {QStringLiteral("I"), c.includesTax}});
        // Each output starts at a value the row does not hold: false for taxable, the opposite of
        // the stored flag for includes, an empty code and -1 for the amount. An output the routine
        // failed to write would therefore fail its check.
        bool taxable = false, includes = !c.includesTax;
        QString code;
        db::Money amount = money("-1");
        items::GetShippingMethodFreight(QLatin1String(c.method), taxable, code, amount, includes);
        EXPECT_TRUE(taxable) << c.method;
        EXPECT_EQ(code, QLatin1String(c.taxCode)) << c.method;
        EXPECT_EQ(amount, money(c.expected)) << c.method << " " << amount.toString().toStdString();
        // The flag comes back as stored even when the amount has been made net: FAST returns 100
        // together with true. A caller must not take the tax off a second time because of it.
        EXPECT_EQ(includes, c.includesTax == 1) << c.method;
    }

    // For a method that is not found all four arguments must keep what the caller had, so they
    // start with values that neither a reset nor an earlier row would give.
    bool taxable = true, includes = true;
    QString code = QStringLiteral("kept");
    db::Money amount = money("7.25");
    items::GetShippingMethodFreight(QStringLiteral("NO SUCH METHOD"), taxable, code, amount, includes);
    EXPECT_TRUE(taxable);
    EXPECT_TRUE(includes);
    EXPECT_EQ(code, QStringLiteral("kept"));
    EXPECT_EQ(amount, money("7.25"));
}

TEST_F(DocumentRoutinesTest, BreakdownRowsAndInvoiceGroupsAreNumberedOn)
{
    exec(QStringLiteral("insert into TAXCODES (TAXCODE, CODEDESCRIPTION, TAXRATE, TAXTYPE) values "
                        "('G1', 'Combined', 12.5, 'Composite')"));
    // With no breakdown rows the numbering starts at 10, not at 0 or 1.
    EXPECT_EQ(items::GetNextTaxBreakdownSequence(QStringLiteral("G1")), 10);
    exec(QStringLiteral("insert into TAXCODEBREAKDOWN (TAXCODE, CHILDTAXCODE, CHILDSEQUENCE) values ('G1', 'S1', 10)"));
    exec(QStringLiteral("insert into TAXCODEBREAKDOWN (TAXCODE, CHILDTAXCODE, CHILDSEQUENCE) values ('G1', 'S2', 30)"));
    // The higher number under G2 shows that numbering is per tax code. G1 holds 10 and 30, so its
    // next is 30 + 10 = 40; the gap at 20 is not filled, and counting G2's 90 would have given
    // 100.
    exec(QStringLiteral("insert into TAXCODEBREAKDOWN (TAXCODE, CHILDTAXCODE, CHILDSEQUENCE) values ('G2', 'S2', 90)"));
    EXPECT_EQ(items::GetNextTaxBreakdownSequence(QStringLiteral("G1")), 40);

    // The Types editor's breakdown grid numbers its next row the same way.
    auto *f = new setup::TfrmEditDefault(2, true, QString());
    common::PrepareScreen(f);
    ASSERT_TRUE(activate(f));
    // The 40 expected below is G1's number, so the test stops here unless the editor stands on
    // that code.
    ASSERT_EQ(f->qryTypes_->fieldByName(QStringLiteral("TAXCODE")).asString(), QStringLiteral("G1"));
    // Asking for the number earlier reserved nothing: the table still ends at 30 for G1, so the
    // appended row gets 40 again.
    f->qryTaxBreakdown_->append();
    EXPECT_EQ(f->qryTaxBreakdown_->fieldByName(QStringLiteral("CHILDSEQUENCE")).value().toInt(), 40);
    // The appended row is dropped before the form closes, so it is never posted.
    f->qryTaxBreakdown_->cancel();
    f->close();
    delete f;

    // Invoice groups start at 1 and go up by 1, unlike the steps of 10 above. INV1 holds 1 and 2
    // and so gets 3; the 7 belongs to INV2 and must not count.
    EXPECT_EQ(items::GetNextInvoiceGroupNo(QStringLiteral("INV1")), 1);
    exec(QStringLiteral("insert into SALESINVOICEGROUPING (INVOICENUMBER, GROUPNO) values ('INV1', 1)"));
    exec(QStringLiteral("insert into SALESINVOICEGROUPING (INVOICENUMBER, GROUPNO) values ('INV1', 2)"));
    exec(QStringLiteral("insert into SALESINVOICEGROUPING (INVOICENUMBER, GROUPNO) values ('INV2', 7)"));
    EXPECT_EQ(items::GetNextInvoiceGroupNo(QStringLiteral("INV1")), 3);
}

// The database's answer and the routine that gives a point-of-sale line its
// tax code agree, over codes of every kind, groups left blank, a dated
// matrix and a code of nothing.
TEST_F(DocumentRoutinesTest, TheTaxCodeTestAgreesWithTheDefaultSalesTaxCode)
{
    for (const char *sql : {
             "update SYSTEMMASTER set DEFAULTSALESTAXGROUP = 'RETAIL', DEFAULTTAXCODE = 'STD'",
             "insert into ITEMMASTER (ITEMCODE, TAXGROUP) values ('ITM', 'GOODS')",
             "insert into ITEMMASTER (ITEMCODE) values ('PLAIN')",
             "insert into DESCRIPTORMASTER (DESCRIPTORCODE, TAXGROUP) values ('SVC', 'SERVICES')",
             "insert into DESCRIPTORMASTER (DESCRIPTORCODE, TAXGROUP) values ('KIT', 'GOODS')",
             "insert into LABOURMASTER (LABOURCODE, TAXGROUP) values ('FIT', 'LABOUR')",
             "insert into TAXMATRIX (COMPANYTAXGROUP, PRODUCTTAXGROUP, TAXCODE) values ('RETAIL', 'GOODS', 'G15')",
             "insert into TAXMATRIX (COMPANYTAXGROUP, PRODUCTTAXGROUP, TAXCODE, EFFECTIVEFROM) "
             "values ('RETAIL', 'GOODS', 'G20', current_date - 10)",
             "insert into TAXMATRIX (COMPANYTAXGROUP, PRODUCTTAXGROUP, TAXCODE, EFFECTIVEFROM) "
             "values ('RETAIL', 'GOODS', 'LATER', current_date + 10)",
             "insert into TAXMATRIX (COMPANYTAXGROUP, PRODUCTTAXGROUP, TAXCODE) values ('RETAIL', 'SERVICES', 'S0')",
             "insert into TAXMATRIX (COMPANYTAXGROUP, PRODUCTTAXGROUP, TAXCODE) values ('RETAIL', 'LABOUR', 'L5')",
             "insert into TAXMATRIX (COMPANYTAXGROUP, PRODUCTTAXGROUP, TAXCODE) values ('RETAIL', null, 'NOGROUP')",
         })
        exec(QLatin1String(sql));
    // The company's tax group and default code were just changed in SYSTEMMASTER, so the settings
    // are loaded again before any routine uses them.
    core::LoadSystemSettings();
    struct Case {
        const char *type, *code, *expected;
    };
    // Worked out from the matrix: the dated row in force beats the undated
    // one, the future one is not in force, a blank product group matches
    // the row left null.
    const Case cases[] = {
        {"Item Code", "ITM", "G20"},       {"item code", "itm", "G20"},      {"Item Code", "PLAIN", "NOGROUP"},
        {"Descriptor Code", "SVC", "S0"},  {"Kitset Code", "KIT", "G20"},    {"Task Bill Code", "SVC", "S0"},
        {"Labour Code", "FIT", "L5"},      {"Item Code", "NOSUCH", "NOGROUP"}, {"Item Code", "", "NOGROUP"},
        {"Catalogue Code", "ITM", "NOGROUP"}, {"Other", "ITM", "NOGROUP"},
    };
    for (const Case &c : cases) {
        QString routine;
        // The routine takes a kind while CompareTaxCode takes the type's text. Both start from the
        // same text here, so a type that the two sides read differently shows up as a mismatch.
        items::GetDefaultSalesTaxCode(QLatin1String(c.code), items::GetCodeTypeKind(QLatin1String(c.type)), routine,
                                      QString());
        // The code is first held against the expected value, because the two routines could
        // otherwise agree on the same wrong answer.
        EXPECT_EQ(routine, QLatin1String(c.expected)) << c.type << " " << c.code;
        EXPECT_TRUE(items::CompareTaxCode(QLatin1String(c.type), QLatin1String(c.code), routine)) << c.type << " " << c.code;
        // A code that is not the matrix's must be refused, otherwise a test that always said yes
        // would pass.
        EXPECT_FALSE(items::CompareTaxCode(QLatin1String(c.type), QLatin1String(c.code), QStringLiteral("WRONG")))
            << c.type << " " << c.code;
    }

    // No matrix row at all: the company's default tax code.
    exec(QStringLiteral("delete from TAXMATRIX where PRODUCTTAXGROUP is null"));
    QString routine;
    items::GetDefaultSalesTaxCode(QStringLiteral("PLAIN"), 0, routine, QString());
    EXPECT_EQ(routine, QStringLiteral("STD"));
    EXPECT_TRUE(items::CompareTaxCode(QStringLiteral("Item Code"), QStringLiteral("PLAIN"), QStringLiteral("STD")));
}

TEST_F(DocumentRoutinesTest, AContractOfTheSameTermsIsFoundElseANewNumber)
{
    exec(QStringLiteral("insert into SPECIALPRICINGHEADER (PRICINGCONTRACTNO, CUSTOMERPRICINGFOR, CUSTOMERSELECTION, "
                        "SPECIALPRICINGSTATUS, SPECIALPRICINGSTARTDATE, SPECIALPRICINGFINISHDATE) values "
                        "(4, 'Specific Customer', 'ACME LTD', 'Active', '2026-01-01', '2026-12-31')"));
    const QDateTime start(QDate(2026, 1, 1), QTime(0, 0));
    const QDateTime end(QDate(2026, 12, 31), QTime(0, 0));
    QString status;
    // The customer is stored in capitals and asked for in small letters, and still matches. With
    // all the other terms equal the stored number 4 comes back and the status says so.
    EXPECT_EQ(items::GetPricingContractNoStatus(QStringLiteral("Specific Customer"), QStringLiteral("acme ltd"),
                                                QStringLiteral("Active"), start, end, status),
              4);
    EXPECT_EQ(status, QStringLiteral("Existing"));

    // One term differs here, the finish date by a single day, and that is enough for a new number.
    const int first = items::GetPricingContractNoStatus(QStringLiteral("Specific Customer"), QStringLiteral("acme ltd"),
                                                        QStringLiteral("Active"), start, end.addDays(1), status);
    EXPECT_EQ(status, QStringLiteral("New"));
    // Now the dates match again and only the contract status differs. The test stores no contract
    // between the two calls, yet the second number is one higher, so asking for a new number
    // already uses it up.
    const int second = items::GetPricingContractNoStatus(QStringLiteral("Specific Customer"), QStringLiteral("ACME LTD"),
                                                         QStringLiteral("InActive"), start, end, status);
    EXPECT_EQ(status, QStringLiteral("New"));
    EXPECT_EQ(second, first + 1) << "each new contract takes the next number";
    // The last term varied is whom the pricing is for. Only the status is checked; the number
    // returned is ignored.
    items::GetPricingContractNoStatus(QStringLiteral("All Customers"), QStringLiteral("acme ltd"),
                                      QStringLiteral("Active"), start, end, status);
    EXPECT_EQ(status, QStringLiteral("New"));
}

TEST_F(DocumentRoutinesTest, TheEditViewStyleIsTheEditViewsOnly)
{
    // Both rows share one name and differ in OUTPUTTYPE: 0 is passed over and 5 is taken as the
    // edit view. When nothing fits, the caller's style stays as it was.
    exec(QStringLiteral("insert into OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, EDITVIEWSTYLE) values ('Stock Edit', 0, 'Report')"));
    QString style = QStringLiteral("kept");
    items::GetEditViewStyle(QStringLiteral("Stock Edit"), style);
    EXPECT_EQ(style, QStringLiteral("kept")) << "a report of the name is no edit view";
    exec(QStringLiteral("insert into OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, EDITVIEWSTYLE) values ('Stock Edit', 5, 'Grid')"));
    items::GetEditViewStyle(QStringLiteral("Stock Edit"), style);
    EXPECT_EQ(style, QStringLiteral("Grid"));
}

// Given bodies, the wrappers bind their values where the procedures expect
// them and read their outputs by name.
TEST_F(DocumentRoutinesTest, WrappersBindTheProceduresValuesByName)
{
    exec(QStringLiteral("create table TESTCALLS (CALLTEXT varchar(1000))"));
    // This body joins its fourteen inputs with bars into one text, so a value bound to the wrong
    // parameter lands in the wrong place. In SQL a null makes the whole joined text null, so a
    // missing value shows too.
    exec(QStringLiteral(
        "alter procedure CREATE_CUSTOMERDEPOSIT (PASSEDDATE timestamp, DEPOSITFOR varchar(30), PASSEDORDERNUMBER "
        "varchar(15), PASSEDCUSTOMER varchar(50), PASSEDPAYMENTMETHOD varchar(50), PASSEDBANKINGMETHOD varchar(50), "
        "PASSEDPAYREFERENCE varchar(100), PASSEDACCOUNT varchar(50), PASSEDDEPOSITAMOUNT numeric(18,4), "
        "PASSEDCURRENCYCODE varchar(3), PASSEDEXCHANGERATE numeric(18,8), PASSEDPAYERNAME varchar(100), "
        "PASSEDPAYERBANK varchar(100), PASSEDPAYERBRANCH varchar(100)) as begin insert into TESTCALLS values ("
        "cast(:PASSEDDATE as varchar(30)) || '|' || :DEPOSITFOR || '|' || :PASSEDORDERNUMBER || '|' || :PASSEDCUSTOMER "
        "|| '|' || :PASSEDPAYMENTMETHOD || '|' || :PASSEDBANKINGMETHOD || '|' || :PASSEDPAYREFERENCE || '|' || "
        ":PASSEDACCOUNT || '|' || :PASSEDDEPOSITAMOUNT || '|' || :PASSEDCURRENCYCODE || '|' || :PASSEDEXCHANGERATE "
        "|| '|' || :PASSEDPAYERNAME || '|' || :PASSEDPAYERBANK || '|' || :PASSEDPAYERBRANCH); end"));
    exec(QStringLiteral("alter procedure CHECK_OUTSTANDINGRECEIPTS (PASSEDORDERNUMBER varchar(15)) returns (POCOUNT "
                        "integer, SUPPLYMESSAGE varchar(1000)) as begin POCOUNT = 2; SUPPLYMESSAGE = 'Due: ' || "
                        ":PASSEDORDERNUMBER; end"));
    // The wrapper's order is not the procedure's: the date is fourth here but the first parameter
    // there. Every argument has its own value, so any swap would be seen.
    items::CreateCustomerDeposit(QStringLiteral("Specific Sales Order"), QStringLiteral("SO1"), QStringLiteral("ACME"),
                                 QDateTime(QDate(2026, 3, 1), QTime(9, 30)), QStringLiteral("Cash"),
                                 QStringLiteral("Bank"), QStringLiteral("R1"), QStringLiteral("1-200"),
                                 db::Decimal::parse(QStringLiteral("50.25")), QStringLiteral("NZD"), 1.5,
                                 QStringLiteral("Payer"), QStringLiteral("BNZ"), QStringLiteral("Queen St"));
    // The trailing zeros come from the parameter types: 50.25 as numeric(18,4) reads 50.2500 and
    // 1.5 as numeric(18,8) reads 1.50000000.
    EXPECT_EQ(committed(QStringLiteral("select CALLTEXT from TESTCALLS")).toString(),
              QStringLiteral("2026-03-01 09:30:00.0000|Specific Sales Order|SO1|ACME|Cash|Bank|R1|1-200|50.2500|NZD|"
                             "1.50000000|Payer|BNZ|Queen St"));
    QString message;
    // POCOUNT comes back as the result and SUPPLYMESSAGE through the argument, which also shows
    // that the order number went in.
    EXPECT_EQ(items::GetOutstandingReceiptCount(QStringLiteral("SO1"), message), 2);
    EXPECT_EQ(message, QStringLiteral("Due: SO1"));
}

} // namespace

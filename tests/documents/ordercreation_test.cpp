// Sales and purchase order headers made in one call: the type's numbering
// and rules, the party's defaults and billing customer, the user's site as
// the delivery address, and the caller's transaction.
#include "linestest.h"

#include "documents/ordercreation.h"
#include "platform/db/dberror.h"

namespace {

// Creates sales and purchase order headers against a prepared company database and compares the
// stored columns with what the order type, the customer or supplier and the user's site should
// have supplied. The set-up leaves both number generators at known values, so each test can name
// the exact order number it expects. Most tests go through two helpers that open a fresh
// transaction, make one header, check that the transaction is closed again and hand back the
// number. The last test passes its own transaction instead, to see the header roll back with a
// unit of work and to see errors reach the caller.
class OrderCreationTest : public linestest::LinesTest {
protected:
    void SetUp() override
    {
        // Has to run first: the updates below change Harbour Marine, Acme Supply and ADMIN, rows
        // that this list never inserts.
        LinesTest::SetUp();
        // LOWER differs from DELIVERY in the case of its numbering word, which is the point of one
        // test. The generators hold the last value drawn, so 1044 makes the first sales number
        // 1045 and 77 makes the first purchase number 78.
        for (const char *sql : {
                 "insert into SALESTYPES (ORDERTYPE, ORDERNUMBERING, ORDERPREFIX, ORDERSTATUS, ORDERSTYLE) "
                 "values ('DELIVERY', 'Automatic', 'SO', 'Open', 'Delivery')",
                 "insert into SALESTYPES (ORDERTYPE, ORDERNUMBERING, ORDERPREFIX, ORDERSTATUS, ORDERSTYLE) "
                 "values ('PLAIN', 'Automatic', '', 'Planned', 'Counter')",
                 "insert into SALESTYPES (ORDERTYPE, ORDERNUMBERING, ORDERPREFIX, ORDERSTATUS) "
                 "values ('LOWER', 'automatic', 'SO', 'Open')",
                 "insert into PURCHASETYPES (ORDERTYPE, ORDERNUMBERING, ORDERPREFIX, ORDERSTATUS) "
                 "values ('STOCK', 'Automatic', 'PO', 'Planned')",
                 "set generator SALESORDERNO to 1044",
                 "set generator PURCHASEORDERNO to 77",
                 "update CUSTOMERMASTER set CREDITTERM = '30 DAYS', SALESPERSON = 'PAT', SHIPPINGMETHOD = 'COURIER', "
                 "DELIVERYADDRESS1 = '1 Wharf Road', DELIVERYCITY = 'Port Town', CUSTOMERADDRESS1 = 'PO Box 9', "
                 "PRIMARYCONTACT = 'Ann', CUSTOMERPHONE = '555 100', USEBILLCUSTOMER = 1, "
                 "BILLINGCUSTOMER = 'Quay Cafe' where CUSTOMER = 'Harbour Marine'",
                 "insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERADDRESS1, CUSTOMERCITY, TAXGROUP) "
                 "values ('Quay Cafe', '2 Quay Lane', 'Port Town', 'LOCAL')",
                 "update SUPPLIERMASTER set CREDITTERM = '60 DAYS', BUYER = 'LEE', SUPPLIERADDRESS1 = '7 Mill St', "
                 "SUPPLIERCITY = 'Millbrook', PRIMARYCONTACT = 'Bo', SUPPLIERPHONE = '555 200', "
                 "SUPPLIEREMAIL = 'orders@acme.test' where SUPPLIER = 'Acme Supply'",
                 "update USERMASTER set DEFAULTPOSSITENAME = 'Depot' where USERNAME = 'ADMIN'",
             })
            exec(QString::fromLatin1(sql));
        refreshReads();
    }

    // The typed number counts only when the type does not number orders itself; with DELIVERY or
    // PLAIN it is passed empty. The description, the reference HM-77 and the notes are fixed here,
    // and a later test looks for them in the header.
    QString sales(const char *orderNo, const char *type, const char *customer, bool quote = false)
    {
        // No unit of work is opened on this transaction, so the creating call has to start and
        // commit its own work.
        db::Transaction t(&core::companyDatabase());
        const QString number = documents::CreateSalesOrder(
            QString::fromLatin1(orderNo), QString::fromLatin1(type), QString::fromLatin1(customer), orderDate,
            requiredDate, QStringLiteral("Dock fittings"), QStringLiteral("HM-77"), QStringLiteral("Call first"), &t,
            quote);
        EXPECT_FALSE(t.inTransaction()) << "the header is committed at once";
        refreshReads();
        return number;
    }
    // P-HAND is passed every time, so the result shows who chose the number: STOCK replaces it
    // with PO78, while an unknown type lets it through.
    QString purchase(const char *type, const char *supplier)
    {
        db::Transaction t(&core::companyDatabase());
        const QString number = documents::CreatePurchaseOrder(
            QStringLiteral("P-HAND"), QString::fromLatin1(type), QString::fromLatin1(supplier), orderDate,
            requiredDate, QStringLiteral("Stock"), QStringLiteral("Rush"), &t);
        EXPECT_FALSE(t.inTransaction());
        refreshReads();
        return number;
    }
    // The columns come back as one text joined by bars, in the order asked for. A null column
    // reads as the word null and an empty one as nothing, so expectations can tell the two apart.
    QString header(const QString &table, const QString &number, const char *columns) const
    {
        return newest(table, QString::fromLatin1(columns), QStringLiteral("ORDERNUMBER = '%1'").arg(number));
    }

    const QDateTime orderDate{QDate(2026, 3, 2), QTime(9, 30)};
    const QDateTime requiredDate{QDate(2026, 3, 9), QTime(0, 0)};
};

TEST_F(OrderCreationTest, AutomaticNumbersAreThePrefixAndTheNextValueSteppingOverNumbersTypedByHand)
{
    EXPECT_EQ(sales("", "DELIVERY", "Harbour Marine"), QStringLiteral("SO1045"));
    EXPECT_EQ(header(QStringLiteral("SALESHEADER"), QStringLiteral("SO1045"),
                     "PRINTSTATUS,ORDERSTATUS,ORDERSTYLE,ORDERTYPE,ORDERDATE,REQUIREDDATE"),
              QStringLiteral("Not Printed|Open|Delivery|DELIVERY|2026-03-02|2026-03-09"));
    // PLAIN has an empty prefix but draws from the same generator as DELIVERY, so it gets 1046 and
    // does not start a series of its own.
    EXPECT_EQ(sales("", "PLAIN", "Harbour Marine"), QStringLiteral("1046"));

    // A number typed by hand earlier, in another letter case, is used up.
    exec(QStringLiteral("insert into SALESHEADER (ORDERNUMBER, CUSTOMER) values ('so1047', 'Harbour Marine')"));
    refreshReads();
    // The generator gives 1047 first, but SO1047 matches the stored so1047 when case is ignored,
    // so the next value is drawn and 1048 is used.
    EXPECT_EQ(sales("", "DELIVERY", "Harbour Marine"), QStringLiteral("SO1048"));

    // The type is found in any letter case.
    EXPECT_EQ(sales("", "delivery", "Harbour Marine"), QStringLiteral("SO1049"));

    // A value another workstation drew meanwhile, on its own attachment, is
    // never drawn again.
    exec(QStringLiteral("execute block as declare n bigint; begin n = gen_id(SALESORDERNO, 1); end"));
    // The last order took 1049 and the block above drew 1050 without storing an order. A number
    // worked out from the highest stored header would be SO1050; drawing from the generator gives
    // SO1051.
    EXPECT_EQ(sales("", "DELIVERY", "Harbour Marine"), QStringLiteral("SO1051"));
}

TEST_F(OrderCreationTest, OnlyTheExactWordAutomaticNumbersTheOrder)
{
    EXPECT_EQ(sales("MINE-1", "LOWER", "Harbour Marine"), QStringLiteral("MINE-1"));
    EXPECT_EQ(sales("MINE-2", "NO SUCH TYPE", "Harbour Marine"), QStringLiteral("MINE-2"));
    EXPECT_EQ(header(QStringLiteral("SALESHEADER"), QStringLiteral("MINE-2"), "ORDERSTATUS,ORDERSTYLE"),
              QStringLiteral("|")) << "an unknown type gives empty rules";
    // No number beginning SO10 may exist, which shows that neither order above was given a
    // generated number next to the typed one.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from SALESHEADER where ORDERNUMBER starting 'SO10'")).toInt(),
              0);
}

TEST_F(OrderCreationTest, AQuoteIsAQuoteWhateverTheTypesStatus)
{
    // DELIVERY carries the status Open, so the Quote found below can only come from the flag.
    // Numbering still follows the type, as the typed number is empty.
    const QString number = sales("", "DELIVERY", "Harbour Marine", true);
    EXPECT_EQ(header(QStringLiteral("SALESHEADER"), number, "ORDERSTATUS"), QStringLiteral("Quote"));
}

TEST_F(OrderCreationTest, TheCustomerIsFoundInAnyCaseAndBillsItsBillingCustomer)
{
    const QString number = sales("", "DELIVERY", "harbour marine");
    // The customer name is stored as it was typed, not as the master spells it. The order address
    // is the delivery address, 1 Wharf Road, and not PO Box 9, while the billing address is Quay
    // Cafe's own customer address.
    EXPECT_EQ(header(QStringLiteral("SALESHEADER"), number,
                     "CUSTOMER,TAXGROUP,CREDITTERM,SALESPERSON,SHIPPINGMETHOD,ORDERADDRESS1,ORDERCITY,ORDERCONTACT,"
                     "ORDERPHONE,BILLINGCUSTOMER,BILLINGADDRESS1,BILLINGCITY,PURCHASEREFERENCE,ORDERDESCRIPTION,"
                     "ORDERNOTES"),
              QStringLiteral("harbour marine|LOCAL|30 DAYS|PAT|COURIER|1 Wharf Road|Port Town|Ann|555 100|Quay Cafe|"
                             "2 Quay Lane|Port Town|HM-77|Dock fittings|Call first"));

    // Without the flag the customer bills itself; an unknown customer gets
    // no defaults and bills itself with an empty address.
    exec(QStringLiteral("update CUSTOMERMASTER set USEBILLCUSTOMER = 0 where CUSTOMER = 'Harbour Marine'"));
    refreshReads();
    // The master row still names Quay Cafe as billing customer; only the flag was cleared, so this
    // shows that the flag decides and not the name.
    const QString own = sales("", "DELIVERY", "Harbour Marine");
    EXPECT_EQ(header(QStringLiteral("SALESHEADER"), own, "BILLINGCUSTOMER,BILLINGADDRESS1"),
              QStringLiteral("Harbour Marine|PO Box 9"));
    const QString unknown = sales("", "DELIVERY", "Nobody Ltd");
    // The defaults of an unknown customer are stored as null, but the billing address is stored as
    // empty text.
    EXPECT_EQ(header(QStringLiteral("SALESHEADER"), unknown, "TAXGROUP,ORDERADDRESS1,BILLINGCUSTOMER,BILLINGADDRESS1"),
              QStringLiteral("null|null|Nobody Ltd|"));
}

TEST_F(OrderCreationTest, APurchaseOrderIsDeliveredToTheUsersSite)
{
    // The user's site has no address row: its name, empty delivery columns.
    const QString first = purchase("STOCK", "acme supply");
    EXPECT_EQ(first, QStringLiteral("PO78"));
    // The supplier's details are found although its name was typed in lower case. Depot comes from
    // the user's default site, and the three empty places after it are the delivery address, city
    // and phone.
    EXPECT_EQ(header(QStringLiteral("PURCHASEHEADER"), first,
                     "DELIVERYNAME,DELIVERYADDRESS1,DELIVERYCITY,DELIVERYPHONE,CREATIONSTYLE,DELIVERTO,PRINTSTATUS,"
                     "ORDERSTATUS,SUPPLIER,TAXGROUP,CREDITTERM,BUYER,ORDERADDRESS1,ORDERCITY,ORDERCONTACT,ORDERPHONE,"
                     "ORDEREMAIL,ORDERDESCRIPTION,ORDERNOTES,ORDERDATE"),
              QStringLiteral("Depot||||Manual|Company|Not Printed|Planned|acme supply|SUPP|60 DAYS|LEE|7 Mill St|"
                             "Millbrook|Bo|555 200|orders@acme.test|Stock|Rush|2026-03-02"));

    exec(QStringLiteral("insert into COMPANYADDRESSES (SITENAME, DELIVERYADDRESS1, DELIVERYCITY, DELIVERYPHONE, "
                        "DELIVERYFAX, DELIVERYCONTACT) values ('Depot', '3 Yard Lane', 'Port Town', '555 300', "
                        "'555 301', 'Gate')"));
    refreshReads();
    // The same call now finds an address row for Depot. The unknown type affects only the number,
    // so delivery details do not depend on the type being found.
    const QString second = purchase("NO SUCH TYPE", "Acme Supply");
    EXPECT_EQ(second, QStringLiteral("P-HAND"));
    EXPECT_EQ(header(QStringLiteral("PURCHASEHEADER"), second,
                     "DELIVERYNAME,DELIVERYADDRESS1,DELIVERYCITY,DELIVERYPHONE,DELIVERYFAX"),
              QStringLiteral("Depot|3 Yard Lane|Port Town|555 300|555 301"));
}

TEST_F(OrderCreationTest, TheHeaderJoinsAUnitOfWorkOpenOnTheTransaction)
{
    db::Transaction t(&core::companyDatabase());
    {
        // Opened before the order is made, so the call finds work already in progress and must
        // leave the commit to this unit.
        db::UnitOfWork unit(&t);
        const QString number =
            documents::CreateSalesOrder(QString(), QStringLiteral("DELIVERY"), QStringLiteral("Harbour Marine"),
                                        orderDate, requiredDate, QString(), QString(), QString(), &t, false);
        EXPECT_EQ(number, QStringLiteral("SO1045"));
        EXPECT_TRUE(t.inTransaction()) << "nothing is committed inside the unit";
        // Left without a commit: the header goes with the unit.
    }
    // Counted after the inner block, because the unit rolls back only when it goes out of scope.
    EXPECT_EQ(count(QStringLiteral("SALESHEADER"), QStringLiteral("ORDERNUMBER = 'SO1045'")), 0);

    // A failing insert (a number already used, typed by hand) reaches the
    // caller and leaves the transaction closed.
    EXPECT_THROW(documents::CreateSalesOrder(QStringLiteral("SO1"), QStringLiteral("LOWER"),
                                             QStringLiteral("Harbour Marine"), orderDate, requiredDate, QString(),
                                             QString(), QString(), &t, false),
                 db::DbError);
    // The same transaction object served the rolled back unit and the failed insert, so it must be
    // closed here for a caller to use it again.
    EXPECT_FALSE(t.inTransaction());
    // A null transaction is refused with a usage error, distinct from the database error expected
    // above.
    EXPECT_THROW(documents::CreatePurchaseOrder(QString(), QString(), QString(), orderDate, requiredDate, QString(),
                                                QString(), nullptr),
                 db::UsageError);
}

} // namespace

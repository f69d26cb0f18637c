// The party reads of the order screens: addresses, contacts, the party's
// message of a document and the header reads of other orders.
#include "documentstest.h"

#include "core/documenthost.h"
#include "crm/partyreads.h"
#include "documents/documentservices.h"
#include "platform/db/dberror.h"
#include "platform/db/values.h"

namespace {

using crm::PartyAddress;

// Checks the reads that fill an order screen from the customer, supplier, contact, address and
// order header tables. Each test stores rows with known values, calls one family of reads and
// compares the filled structures field by field. Much of the weight is on what a failed read
// leaves behind: the customer address read keeps what was there, while the address by key, contact
// and header reads empty their target. Party messages add a second step, in which tags in the
// stored text are expanded. After a direct update of such a message the tests call refreshReads()
// before reading again.
class PartyReadsTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        // The postal and delivery addresses differ on purpose, so a read that takes the wrong set
        // of columns shows up. Cat Moss has a phone and an e-mail, Dan Blank has neither, which
        // the fall-back test relies on. The credit limit of 1234.50 is used by the message test,
        // both as a tag and as proof that nothing was changed.
        rows({QStringLiteral(
                  "insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERADDRESS1, CUSTOMERADDRESS2, CUSTOMERPOSTALCODE, "
                  "CUSTOMERSTATE, CUSTOMERCITY, CUSTOMERCOUNTRY, DELIVERYADDRESS1, DELIVERYCITY, PRIMARYCONTACT, "
                  "CUSTOMERPHONE, CUSTOMERMOBILE, CUSTOMERFAX, CUSTOMEREMAIL, LEADSOURCE, SERVICEAGREEMENT, "
                  "SEVERITYLEVEL, CREDITLIMIT) values ('ACME', 'PO Box 7', 'Te Aro', '6011', 'Wellington Region', "
                  "'Wellington', 'New Zealand', '12 Wharf Rd', 'Lower Hutt', 'Ann Reid', '04 555 0101', "
                  "'021 555', '04 555 0102', 'ann@acme.test', 'Web', 'Gold', 'High', 1234.50)"),
              QStringLiteral("insert into SUPPLIERMASTER (SUPPLIER, SUPPLIERADDRESS1, SUPPLIERCITY, PHYSICALADDRESS1, "
                             "PHYSICALCITY, PRIMARYCONTACT, SUPPLIERPHONE, SUPPLIERMOBILE, SUPPLIERFAX, SUPPLIEREMAIL) "
                             "values ('Dock Supplies', 'PO Box 9', 'Auckland', '3 Quay St', 'Onehunga', 'Bob Hart', "
                             "'09 111', '027 111', '09 112', 'bob@dock.test')"),
              QStringLiteral("insert into CONTACTMASTER (SYSUNIQUEID, CONTACTNAME, CONTACTTYPE, COMPANYLINKEDTO, "
                             "CONTACTPHONE, CONTACTEMAIL) values (9100, 'Cat Moss', 'Customer', 'ACME', '04 999', "
                             "'cat@acme.test')"),
              QStringLiteral("insert into CONTACTMASTER (SYSUNIQUEID, CONTACTNAME, CONTACTTYPE, COMPANYLINKEDTO) "
                             "values (9101, 'Dan Blank', 'Supplier', 'Dock Supplies')")});
    }
};

TEST_F(PartyReadsTest, CustomerAddressesMatchTheCodeInAnyCase)
{
    // The party comes back as stored, "ACME", although "acme" was asked for. The third address
    // line was never inserted and has to read as an empty text.
    PartyAddress postal;
    ASSERT_TRUE(crm::GetCustomerAddress(QStringLiteral("acme"), postal));
    EXPECT_EQ(QStringList({postal.Party, postal.Address1, postal.Address2, postal.Address3, postal.PostalCode,
                           postal.State, postal.City, postal.Country, postal.Contact, postal.Phone, postal.Fax,
                           postal.Email}),
              (QStringList{"ACME", "PO Box 7", "Te Aro", "", "6011", "Wellington Region", "Wellington",
                           "New Zealand", "Ann Reid", "04 555 0101", "04 555 0102", "ann@acme.test"}));
    // Only the address itself comes from the delivery columns. Contact, phone, fax and e-mail are
    // the customer's general ones, the same values as for the postal address.
    PartyAddress delivery;
    ASSERT_TRUE(crm::GetCustomerDeliveryAddress(QStringLiteral("Acme"), delivery));
    EXPECT_EQ(QStringList({delivery.Party, delivery.Address1, delivery.City, delivery.Contact, delivery.Phone,
                           delivery.Fax, delivery.Email}),
              (QStringList{"ACME", "12 Wharf Rd", "Lower Hutt", "Ann Reid", "04 555 0101", "04 555 0102",
                           "ann@acme.test"}));
    // An unknown customer leaves what the screen had.
    PartyAddress kept;
    // The city is set beforehand to show that a failed read doesn't touch the structure. Callers
    // may pass what the user typed, but must look at the result to know whether it was replaced.
    kept.City = QStringLiteral("as typed");
    EXPECT_FALSE(crm::GetCustomerAddress(QStringLiteral("Nobody"), kept));
    EXPECT_EQ(kept.City, QStringLiteral("as typed"));

    // The supplier's delivery address is read from the physical address columns. The text always
    // has the same seven names, with nothing after the equals sign for an empty column, and no
    // line break after the last one.
    EXPECT_EQ(crm::GetPartyAddress(QStringLiteral("supplierdelivery"), QStringLiteral("Dock Supplies")),
              QStringLiteral("ADDRESS1=3 Quay St\r\nADDRESS2=\r\nADDRESS3=\r\nPOSTCODE=\r\nSTATE=\r\nCITY=Onehunga\r\n"
                             "COUNTRY="));
    // An unknown party gives an empty text, not seven names without values, so a caller can tell
    // it from a party whose address is blank.
    EXPECT_EQ(crm::GetPartyAddress(QStringLiteral("Customer"), QStringLiteral("Nobody")), QString());
    // The statement counter is taken before the call and compared after it: a party type outside
    // the list must be refused before anything is sent to the database.
    const quint64 before = executed();
    EXPECT_THROW(crm::GetPartyAddress(QStringLiteral("Warehouse"), QStringLiteral("ACME")), db::UsageError);
    EXPECT_EQ(executed(), before);
}

// A customer's extra address by the flag, a company site without it; an
// unknown key empties every field.
TEST_F(PartyReadsTest, DeliveryAddressByIdReadsTheTableTheFlagNames)
{
    // The two rows have different keys in different tables, so reading the wrong table finds
    // nothing instead of a similar row.
    rows({QStringLiteral("insert into COMPANYADDRESSES (SYSUNIQUEID, SITENAME, DELIVERYADDRESS1, DELIVERYCITY, "
                         "DELIVERYCONTACT) values (9200, 'MAIN', '1 Quay St', 'Auckland', 'Ann')"),
          QStringLiteral("insert into CUSTOMERDADDRESSES (SYSUNIQUEID, CUSTOMER, DELIVERYNAME, DELIVERYADDRESS1, "
                         "DELIVERYCITY, DELIVERYPHONE, DELIVERYFAX) values (9201, 'ACME', 'Yard', '8 Dock Rd', "
                         "'Petone', '04 1', '04 2')")});
    core::DeliveryAddress site;
    // For a company site both the name and the site are filled from SITENAME.
    ASSERT_TRUE(core::documentHost().GetDeliveryAddressByID(9200, false, site));
    EXPECT_EQ(QStringList({site.Name, site.Site, site.Address1, site.City, site.Contact}),
              (QStringList{"MAIN", "MAIN", "1 Quay St", "Auckland", "Ann"}));
    core::DeliveryAddress yard;
    // With the flag set, the name is the DELIVERYNAME of the customer's extra address.
    ASSERT_TRUE(core::documentHost().GetDeliveryAddressByID(9201, true, yard));
    EXPECT_EQ(QStringList({yard.Name, yard.Address1, yard.City, yard.Phone, yard.Fax}),
              (QStringList{"Yard", "8 Dock Rd", "Petone", "04 1", "04 2"}));
    // The customer's key is no company site.
    core::DeliveryAddress none = site;
    // The target starts as a copy of the filled site, so fields that the failed read forgot to
    // clear would be seen.
    EXPECT_FALSE(core::documentHost().GetDeliveryAddressByID(9201, false, none));
    // Joining the fields without a separator gives an empty text only if every one of them is
    // empty.
    EXPECT_EQ(QStringList({none.Name, none.Site, none.Address1, none.Address2, none.Address3, none.PostalCode,
                           none.State, none.City, none.Country, none.Contact, none.Phone, none.Fax})
                  .join(QString()),
              QString());
}

TEST_F(PartyReadsTest, ContactDetailsByKeyOrNameWithTheFallBack)
{
    // The key wins over the name, type and company passed.
    crm::ContactDetails c{QStringLiteral("Someone"), QStringLiteral("Supplier"), QStringLiteral("Other")};
    // The structure is both input and output. Key 9100 belongs to Cat Moss, so the three values
    // passed in are replaced by those of the stored contact.
    crm::GetContactDetails(c, false, 9100);
    EXPECT_EQ(QStringList({c.Name, c.Type, c.Company, c.Phone, c.Email}),
              (QStringList{"Cat Moss", "Customer", "ACME", "04 999", "cat@acme.test"}));

    // A contact without numbers: blanks, or the supplier's own with the
    // fall-back.
    crm::ContactDetails blank{QStringLiteral("Dan Blank"), QStringLiteral("Supplier"),
                                    QStringLiteral("Dock Supplies")};
    // The copy has to be made before the first call, because that call writes into its argument.
    crm::ContactDetails fallBack = blank;
    // Key 0 means "look up by name, type and company". The contact is found, so the name stays and
    // the missing numbers read as empty.
    crm::GetContactDetails(blank, false, 0);
    EXPECT_EQ(QStringList({blank.Name, blank.Phone, blank.Mobile, blank.Email, blank.Fax}),
              (QStringList{"Dan Blank", "", "", "", ""}));
    // The fall-back replaces the name as well as the numbers: Dan Blank becomes Bob Hart, the
    // supplier's primary contact. A screen that must keep the chosen name has to hold it
    // elsewhere.
    crm::GetContactDetails(fallBack, true, 0);
    EXPECT_EQ(QStringList({fallBack.Name, fallBack.Type, fallBack.Company, fallBack.Phone, fallBack.Mobile,
                           fallBack.Email, fallBack.Fax}),
              (QStringList{"Bob Hart", "Supplier", "Dock Supplies", "09 111", "027 111", "bob@dock.test", "09 112"}));

    // No contact is called X. The read then clears the name, type and company that were searched
    // for, and the phone "1" that was there before.
    crm::ContactDetails unknown{QStringLiteral("X"), QStringLiteral("Customer"), QStringLiteral("ACME"),
                                      QStringLiteral("1")};
    crm::GetContactDetails(unknown, false, 0);
    EXPECT_EQ(QStringList({unknown.Name, unknown.Type, unknown.Company, unknown.Phone}).join(QString()), QString());

    // The last argument decides which kind of contact is searched. Cat Moss is stored as a
    // customer's contact, so the same names give an empty text with false.
    EXPECT_EQ(crm::GetContactEmail(QStringLiteral("ACME"), QStringLiteral("Cat Moss"), true),
              QStringLiteral("cat@acme.test"));
    EXPECT_EQ(crm::GetContactEmail(QStringLiteral("ACME"), QStringLiteral("Cat Moss"), false), QString());
    crm::CustomerContactDetails details;
    ASSERT_TRUE(crm::GetCustomerContactDetails(QStringLiteral("ACME"), details));
    EXPECT_EQ(QStringList({details.LeadSource, details.PrimaryContact, details.Mobile, details.ServiceAgreement,
                           details.SeverityLevel}),
              (QStringList{"Web", "Ann Reid", "021 555", "Gold", "High"}));
    // The same structure, still filled from ACME, is passed again, so the empty fields afterwards
    // come from this call.
    EXPECT_FALSE(crm::GetCustomerContactDetails(QStringLiteral("Nobody"), details));
    EXPECT_EQ(details.LeadSource + details.PrimaryContact, QString());
    EXPECT_EQ(crm::ReadContactRecord(9100).email, QStringLiteral("cat@acme.test"));
}

TEST_F(PartyReadsTest, OrderHeadersAreReadOrEmptied)
{
    // The order's own e-mail and the billing e-mail differ, so the header read and the billing
    // address read can be told apart.
    rows({QStringLiteral("insert into SALESHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER, ORDERTYPE, ORDEREMAIL, "
                         "TOTALDEPOSITAMOUNT, AUTOAPPLYDEPOSIT, BILLINGCUSTOMER, BILLINGADDRESS1, BILLINGCITY, "
                         "ORDERCONTACT, BILLINGEMAIL) values ('SO1', 'Open', 'ACME', 'Trade', 'o@acme.test', "
                         "125.50, 1, 'ACME', '1 Bill St', 'Wellington', 'Ann Reid', 'pay@acme.test')"),
          QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER, JOBTYPE, ORDEREMAIL, JOBSTYLE) "
                         "values ('J1', 'Open', 'ACME', 'Repair', 'j@acme.test', 'Customer Asset')"),
          QStringLiteral("insert into PURCHASEHEADER (ORDERNUMBER, ORDERSTATUS, SUPPLIER, ORDERTYPE, ORDEREMAIL) "
                         "values ('P1', 'Open', 'Dock Supplies', 'Stock', 'p@dock.test')")});
    crm::SalesOrderHeaderInfo sales;
    ASSERT_TRUE(crm::ReadSalesOrderHeader(QStringLiteral("SO1"), sales));
    EXPECT_EQ(QStringList({sales.Status, sales.Customer, sales.OrderType, sales.Email}),
              (QStringList{"Open", "ACME", "Trade", "o@acme.test"}));
    // 125.5 has an exact binary form, so comparing for equality is sound even if the amount is
    // held as a floating-point number.
    EXPECT_EQ(sales.TotalDepositAmount, 125.5);
    EXPECT_TRUE(sales.AutoApplyDeposit);
    PartyAddress billing;
    // The billing address comes from the order header, not from the customer master: "1 Bill St"
    // is on the order alone. Its contact is the order's contact and its e-mail the billing one.
    ASSERT_TRUE(crm::GetSalesOrderBillingAddress(QStringLiteral("SO1"), billing));
    EXPECT_EQ(QStringList({billing.Party, billing.Address1, billing.City, billing.Contact, billing.Email}),
              (QStringList{"ACME", "1 Bill St", "Wellington", "Ann Reid", "pay@acme.test"}));

    crm::JobOrderHeaderInfo job;
    ASSERT_TRUE(crm::ReadJobOrderHeader(QStringLiteral("J1"), job));
    EXPECT_EQ(QStringList({job.Status, job.Customer, job.JobType, job.Email, job.JobStyle}),
              (QStringList{"Open", "ACME", "Repair", "j@acme.test", "Customer Asset"}));
    // The structure still holds J1. A missing order has to clear it, or the screen would show one
    // job's values under another number.
    EXPECT_FALSE(crm::ReadJobOrderHeader(QStringLiteral("J404"), job));
    EXPECT_EQ(QStringList({job.Status, job.Customer, job.JobType, job.Email, job.JobStyle}).join(QString()), QString());

    crm::PurchaseOrderHeaderInfo purchase;
    ASSERT_TRUE(crm::ReadPurchaseOrderHeader(QStringLiteral("P1"), purchase));
    EXPECT_EQ(purchase.Supplier, QStringLiteral("Dock Supplies"));
    // The flag is checked along with the texts below: it was true for SO1 and must return to false
    // for a missing order, or a deposit setting would carry over.
    EXPECT_FALSE(crm::ReadSalesOrderHeader(QStringLiteral("SO404"), sales));
    EXPECT_EQ(sales.Customer + sales.Status, QString());
    EXPECT_FALSE(sales.AutoApplyDeposit);
}

TEST_F(PartyReadsTest, PartyMessagesExpandTheirOwnTagsAndRunNoWritingSelect)
{
    // The variable starts with old text so that the checks can tell "emptied" from "never
    // written". A message that is blank in the master gives false and an empty text.
    QString message = QStringLiteral("stale");
    // Blank message; a prefix the supplier master has no column for.
    EXPECT_FALSE(crm::GetCustomerSupplierMessage(QStringLiteral("Customer"), QStringLiteral("ACME"),
                                                       QStringLiteral("Order"), nullptr, message));
    EXPECT_EQ(message, QString());
    exec(QStringLiteral("update SUPPLIERMASTER set INVOICEMESSAGE='Check [SUPPLIER]'"));
    refreshReads();
    // Set again because the first call has emptied it; otherwise the next check would prove
    // nothing.
    message = QStringLiteral("stale");
    // The word for the document chooses the column: "Invoice" leads to INVOICEMESSAGE. The
    // supplier master has none for "Payment", and the result is false with an empty text, not a
    // database error.
    EXPECT_FALSE(crm::GetCustomerSupplierMessage(QStringLiteral("supplier"), QStringLiteral("Dock Supplies"),
                                                       QStringLiteral("Payment"), nullptr, message));
    EXPECT_EQ(message, QString());
    // Text that merely begins with a known document word names no column either. It gives false
    // although the supplier's invoice message is filled by now.
    EXPECT_FALSE(crm::GetCustomerSupplierMessage(QStringLiteral("Supplier"), QStringLiteral("Dock Supplies"),
                                                       QStringLiteral("Invoice' or 1=1 --"), nullptr, message));
    // The tag is the name of a column of the party's own row, and its value takes the tag's place:
    // [SUPPLIER] becomes "Dock Supplies".
    ASSERT_TRUE(crm::GetCustomerSupplierMessage(QStringLiteral("supplier"), QStringLiteral("Dock Supplies"),
                                                      QStringLiteral("Invoice"), nullptr, message));
    EXPECT_EQ(message, QStringLiteral("Check Dock Supplies"));

    exec(QStringLiteral("update CUSTOMERMASTER set ORDERMESSAGE='Call [PRIMARYCONTACT] on [CUSTOMERPHONE]: "
                        "limit [CREDITLIMIT]'"));
    refreshReads();
    ASSERT_TRUE(crm::GetCustomerSupplierMessage(QStringLiteral("Customer"), QStringLiteral("ACME"),
                                                      QStringLiteral("Order"), nullptr, message));
    // The opening is compared exactly. The amount is accepted with or without a thousands
    // separator, so the test doesn't depend on how numbers are formatted.
    EXPECT_TRUE(message.startsWith(QStringLiteral("Call Ann Reid on 04 555 0101: limit "))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("1,234.50")) || message.contains(QStringLiteral("1234.50")))
        << message.toStdString();

    // A stored select that would write is left out; nothing changed.
    exec(QStringLiteral("update CUSTOMERMASTER set ORDERMESSAGE='Hello [CUSTOMER][SELECT \"update CUSTOMERMASTER "
                        "set CREDITLIMIT=0\"][select 1 from RDB$DATABASE; update CUSTOMERMASTER set CREDITLIMIT=0]!'"));
    refreshReads();
    ASSERT_TRUE(crm::GetCustomerSupplierMessage(QStringLiteral("Customer"), QStringLiteral("ACME"),
                                                      QStringLiteral("Order"), nullptr, message));
    // [CUSTOMER] becomes "ACME". The quoted update and the select followed by a second statement
    // both leave nothing behind, while the text around them, down to the "!", is kept.
    EXPECT_EQ(message, QStringLiteral("Hello ACME!"));
    // The limit is read back as committed data: 1234.50 is the value from the set-up, where either
    // update would have left 0.
    EXPECT_EQ(db::variantText(committed(QStringLiteral("select CREDITLIMIT from CUSTOMERMASTER"))),
              QStringLiteral("1234.50"));
    // A select that reads is run.
    exec(QStringLiteral("update CUSTOMERMASTER set ORDERMESSAGE='Sites: [select count(*) from COMPANYADDRESSES]'"));
    refreshReads();
    ASSERT_TRUE(crm::GetCustomerSupplierMessage(QStringLiteral("Customer"), QStringLiteral("ACME"),
                                                      QStringLiteral("Order"), nullptr, message));
    // The count is 0 because this test stores no company address. The result of the select stands
    // in the text where the tag was.
    EXPECT_EQ(message, QStringLiteral("Sites: 0"));
}

} // namespace

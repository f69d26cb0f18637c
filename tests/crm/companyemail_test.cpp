// The address a message to a customer or supplier goes to: the company's
// own addresses and its contacts', each once, the only one taken as it is
// and several offered in "Select an Email Address".

#include "crmtest.h"

#include "common/frmsimpleinquiry.h"
#include "platform/db/query.h"
#include "reporting/emailroutines.h"

#include <QPushButton>
#include <QTest>

namespace {

// Checks which addresses a company offers and how one of them is chosen. SetUp stores companies
// and contacts that differ in one respect each, offered() reads the database procedure directly,
// and the later tests call SelectCompanyEmailAddress on the same rows and answer its dialog. A
// handler for the dialog has to be in place before the call that may open it.
class CompanyEmailTest : public crmtest::CrmTest {
protected:
    void SetUp() override
    {
        CrmTest::SetUp();
        // One address written three ways, an empty one and a contact of
        // the same address: offered once.
        customer(QStringLiteral("Harbour Marine"), QStringLiteral("accounts@harbour-marine.example"),
                 QStringLiteral(" ACCOUNTS@Harbour-Marine.example "), QStringLiteral(""));
        contact(QStringLiteral("Jo Quay"), QStringLiteral("Customer"), QStringLiteral("Harbour Marine"),
                QStringLiteral("accounts@harbour-marine.example"), QStringLiteral("Active"));
        // Two different addresses of its own and no invoice address, so that together with its
        // contacts there is a list to choose from.
        customer(QStringLiteral("North Yard"), QStringLiteral("office@north.example"), QString(),
                 QStringLiteral("statements@north.example"));
        contact(QStringLiteral("Ann Keel"), QStringLiteral("Customer"), QStringLiteral("North Yard"),
                QStringLiteral("ann@north.example"), QStringLiteral("Active"));
        // An inactive contact: the address is good but must not be offered.
        contact(QStringLiteral("Bob Left"), QStringLiteral("Customer"), QStringLiteral("North Yard"),
                QStringLiteral("bob@north.example"), QStringLiteral("InActive"));
        // Active but without an address, so there is nothing to offer.
        contact(QStringLiteral("Cy Blank"), QStringLiteral("Customer"), QStringLiteral("North Yard"), QString(),
                QStringLiteral("Active"));
        // A supplier of the same name and its contact belong to the supplier.
        exec(QStringLiteral("insert into SUPPLIERMASTER (SUPPLIER, SUPPLIEREMAIL, PURCHASEEMAIL) "
                            "values ('North Yard', 'buy@north.example', null)"));
        contact(QStringLiteral("Sue Parts"), QStringLiteral("Supplier"), QStringLiteral("North Yard"),
                QStringLiteral("sue@north.example"), QStringLiteral("Active"));
        // The apostrophe would end a quoted SQL text, so this name only works where it is passed
        // as a parameter.
        customer(QStringLiteral("O'Brien & Sons"), QStringLiteral("ob@obrien.example"), QString(), QString());
        // Stays after the last insert, because offered() reads through companyReadTransaction.
        refreshReads();
    }

    // Keeps null and empty apart: QString() is stored as null, an empty literal as an empty text.
    // Both occur in the rows above, and neither may turn into an offered address.
    void customer(const QString &name, const QString &email, const QString &invoice, const QString &statement)
    {
        exec(QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERTYPE, CUSTOMERSTATUS, CUSTOMEREMAIL, "
                            "INVOICEEMAIL, STATEMENTEMAIL) values (:C, 'Trade', 'Active', :E, :I, :S)"),
             {{QStringLiteral("C"), name},
              {QStringLiteral("E"), email},
              {QStringLiteral("I"), invoice.isNull() ? QVariant() : QVariant(invoice)},
              {QStringLiteral("S"), statement.isNull() ? QVariant() : QVariant(statement)}});
    }
    // A contact belongs to a company by type and name together, which is what separates Ann Keel
    // from Sue Parts, whose companies are both called North Yard. The key is drawn from the
    // SYSUNIQUEID generator, and a null e-mail is stored as null.
    void contact(const QString &name, const QString &type, const QString &company, const QString &email,
                 const QString &status)
    {
        exec(QStringLiteral("insert into CONTACTMASTER (SYSUNIQUEID, CONTACTNAME, CONTACTTYPE, COMPANYLINKEDTO, "
                            "CONTACTEMAIL, CONTACTSTATUS) values (gen_id(SYSUNIQUEID, 1), :N, :T, :C, :E, :S)"),
             {{QStringLiteral("N"), name},
              {QStringLiteral("T"), type},
              {QStringLiteral("C"), company},
              {QStringLiteral("E"), email.isNull() ? QVariant() : QVariant(email)},
              {QStringLiteral("S"), status}});
    }

    // The procedure's rows as "type|contact|address".
    QStringList offered(const QString &type, const QString &company) const
    {
        db::Query q(&core::companyDatabase(),
                    QStringLiteral("select COMPANYORCONTACT, CONTACTNAME, EMAILADDRESS, SYSUNIQUEID "
                                   "from RETURN_COMPANYEMAILADDRESSES(:T, :N)"),
                    core::companyReadTransaction());
        q.setParam(QStringLiteral("T"), type);
        q.setParam(QStringLiteral("N"), company);
        q.execute();
        QStringList rows;
        while (q.next()) {
            // Each row must carry a key, also those that come from the company and not from a
            // contact.
            EXPECT_FALSE(q.value(3).isNull());
            rows << q.value(0).toString() + QLatin1Char('|') + q.value(1).toString() + QLatin1Char('|')
                        + q.value(2).toString();
        }
        return rows;
    }
};

// Harbour Marine has its address stored three times, once in capitals with spaces around it, and
// one row is left, trimmed and in the first spelling. North Yard lists its own addresses before
// its contact's. An unknown company gives no rows and no error.
TEST_F(CompanyEmailTest, EachAddressOfTheCompanyAndItsContactsOnce)
{
    const struct {
        const char *type;
        const char *company;
        QStringList rows;
    } cases[] = {
        {"Customer", "Harbour Marine", {QStringLiteral("Customer||accounts@harbour-marine.example")}},
        {"Customer",
         "North Yard",
         {QStringLiteral("Customer||office@north.example"), QStringLiteral("Customer||statements@north.example"),
          QStringLiteral("Contact|Ann Keel|ann@north.example")}},
        {"Supplier",
         "North Yard",
         {QStringLiteral("Supplier||buy@north.example"), QStringLiteral("Contact|Sue Parts|sue@north.example")}},
        {"Customer", "Nobody Ltd", {}},
        {"Customer", "O'Brien & Sons", {QStringLiteral("Customer||ob@obrien.example")}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(offered(QString::fromUtf8(c.type), QString::fromUtf8(c.company)), c.rows) << c.company;
}

TEST_F(CompanyEmailTest, TheOnlyAddressIsTakenWithoutAsking)
{
    bool asked = false;
    // Accepts whatever dialog comes up, notes it and closes it, so that a list shown by mistake
    // fails the check at the end and does not leave the test waiting.
    whenModalUp([](QWidget *) { return true; }, [&](QWidget *w) {
        asked = true;
        closeModal(w);
    }, [] {});
    // Starts with another address to show that the single one found replaces it.
    QString address = QStringLiteral("old@x.example");
    reporting::SelectCompanyEmailAddress(QStringLiteral("Customer"), QStringLiteral("Harbour Marine"), address);
    EXPECT_EQ(address, QStringLiteral("accounts@harbour-marine.example"));

    // None: the address stays as it was.
    address = QStringLiteral("keep@x.example");
    reporting::SelectCompanyEmailAddress(QStringLiteral("Customer"), QStringLiteral("Nobody Ltd"), address);
    EXPECT_EQ(address, QStringLiteral("keep@x.example"));
    // Gives a dialog that opens late the time to appear before the flag is read.
    QTest::qWait(50);
    EXPECT_FALSE(asked);
}

TEST_F(CompanyEmailTest, SeveralAreOfferedInAPickList)
{
    QString title;
    QStringList shown;
    QSize size;
    // Set up before the call, because the list is modal and the call returns only once it is
    // closed. What the list showed is copied out here, as it is checked after that.
    whenModal([&](QWidget *w) {
        auto *inquiry = qobject_cast<common::TfrmSimpleInquiry *>(w);
        // Leaves only this handler when it fails, not the test around it.
        ASSERT_NE(inquiry, nullptr);
        title = inquiry->windowTitle();
        size = inquiry->size();
        auto *model = inquiry->DBView->dataModel();
        for (int r = 0; r < model->rowCount(); ++r)
            shown << model->text(r, 2);
        // Rows count from 0, so this is the third, Ann Keel's address; it is neither the first nor
        // the default a list might start on.
        inquiry->DBView->setFocusedRow(2);
        // Closing with this button takes the focused row.
        inquiry->btnClose->click();
    });
    QString address;
    reporting::SelectCompanyEmailAddress(QStringLiteral("Customer"), QStringLiteral("North Yard"), address);
    EXPECT_EQ(title, QStringLiteral("Select an Email Address"));
    EXPECT_EQ(size, QSize(600, 320));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("office@north.example"), QStringLiteral("statements@north.example"),
                                  QStringLiteral("ann@north.example")}));
    EXPECT_EQ(address, QStringLiteral("ann@north.example"));

    // Cancelled: no address.
    whenModal([](QWidget *w) { QTest::keyClick(qobject_cast<common::TfrmSimpleInquiry *>(w)->DBView, Qt::Key_Escape); });
    // North Yard as a supplier has two addresses, so the list does open. Escape empties the
    // address given, unlike the case where none is found and it stays.
    address = QStringLiteral("old@x.example");
    reporting::SelectCompanyEmailAddress(QStringLiteral("Supplier"), QStringLiteral("North Yard"), address);
    EXPECT_TRUE(address.isEmpty());
}

} // namespace

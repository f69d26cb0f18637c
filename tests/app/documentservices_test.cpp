// The additional-field columns of a table as the shared document routines
// name them, and a copy of them by the common writer through the program's
// own document provider.
#include "core/coretest.h"

#include "common/sqlbuilders.h"
#include "core/documenthost.h"
#include "documents/documentservices.h"

namespace {

using coretest::CoreTest;

// Checks two document routines against a real company database made anew for each test. The
// fixture builds a small table with two additional-field columns among plain ones, points the
// program at that company and creates the data module, whose connection the tests then share
// through dm. One test reads a site's delivery address by key; the other lists the
// additional-field columns and copies them from one order to another, then reads the target row
// back.
class DocumentServicesTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        const QString company = testsupport::freshCompanyDatabase();
        execOn(company, {
                            QStringLiteral("CREATE TABLE TVNT_ORDERS (SYSUNIQUEID BIGINT NOT NULL PRIMARY KEY, "
                                           "ORDERNO VARCHAR(20), ADDITIONALDATEFIELD_2 DATE, NOTES VARCHAR(20), "
                                           "ADDITIONALFIELD_1 VARCHAR(50), XADDITIONALFIELD VARCHAR(5))"),
                            QStringLiteral("INSERT INTO TVNT_ORDERS VALUES (1, 'A', '2026-02-03', 'n', 'blue', 'x')"),
                            QStringLiteral("INSERT INTO TVNT_ORDERS VALUES (2, 'B', null, null, null, null)"),
                        });
        // The override has to name the company before the data module is created, because the
        // connection asserted below is made by then.
        writeOverride(company);
        dm = core::TdmModule::create();
        ASSERT_TRUE(core::run().DatabaseConnected) << messageTexts().join(QLatin1Char('|')).toStdString();
    }

    core::TdmModule *dm = nullptr;
};

// The address of a company site by its key, as the map's directions start
// from it; an unknown key has none.
TEST_F(DocumentServicesTest, DeliveryAddressOfACompanySite)
{
    // The insert runs in a transaction of its own that ends before the lookup. The key 9000000001
    // is above 4294967296, so it also shows that the key is not cut to 32 bits.
    db::runInOwnTransaction(*dm->IBDatabase, [&](db::Transaction &t) {
        db::execSql(*dm->IBDatabase,
                    QStringLiteral("insert into COMPANYADDRESSES (SYSUNIQUEID, SITENAME, DELIVERYADDRESS1, DELIVERYADDRESS2, "
                                   "DELIVERYPOSTALCODE, DELIVERYSTATE, DELIVERYCITY, DELIVERYCOUNTRY, DELIVERYCONTACT, "
                                   "DELIVERYPHONE, DELIVERYFAX) values (9000000001, 'MAIN', '1 Quay St', 'Level 2', "
                                   "'1010', 'Auckland Region', 'Auckland', 'New Zealand', 'Ann', '09 555', '09 556')"),
                    {}, &t);
    });
    core::DeliveryAddress a;
    ASSERT_TRUE(core::documentHost().GetDeliveryAddressByID(9000000001, a));
    // DELIVERYADDRESS3 is left out of the insert, so Address3 is expected empty.
    EXPECT_EQ(QStringList({a.Site, a.Address1, a.Address2, a.Address3, a.PostalCode, a.State, a.City, a.Country,
                           a.Contact, a.Phone, a.Fax}),
              (QStringList{"MAIN", "1 Quay St", "Level 2", "", "1010", "Auckland Region", "Auckland", "New Zealand",
                           "Ann", "09 555", "09 556"}));
    core::DeliveryAddress none;
    EXPECT_FALSE(core::documentHost().GetDeliveryAddressByID(9000000002, none));
}

TEST_F(DocumentServicesTest, AdditionalFieldNamesInColumnOrderAndCopied)
{
    QString names;
    documents::GetAdditionalFieldNames(QStringLiteral("TVNT_ORDERS"), names);
    EXPECT_EQ(names, QStringLiteral(",ADDITIONALDATEFIELD_2,ADDITIONALFIELD_1"));
    // Emptied before each further call, so that the next check sees that call's result alone.
    names.clear();
    // The name in lower case gives the same list. XADDITIONALFIELD is not in it, since it only
    // contains the prefix and does not begin with it.
    ASSERT_TRUE(core::documentHost().GetAdditionalFieldNames(QStringLiteral("tvnt_orders"), names));
    EXPECT_EQ(names, QStringLiteral(",ADDITIONALDATEFIELD_2,ADDITIONALFIELD_1"));
    names.clear();
    EXPECT_THROW(documents::GetAdditionalFieldNames(QStringLiteral("TVNT_ORDERS\"--"), names), db::UsageError);

    common::CopyAdditionalFieldValues(QStringLiteral("TVNT_ORDERS"), QStringLiteral("ORDERNO"), QStringLiteral("A"),
                                      QStringLiteral("ORDERNO"), QStringLiteral("B"));
    // Declared before the query that uses it, so it is destroyed after it.
    db::Transaction t(dm->IBDatabase, db::TransactionParams::read());
    db::Query q(dm->IBDatabase,
                QStringLiteral("select ADDITIONALDATEFIELD_2, ADDITIONALFIELD_1, NOTES, XADDITIONALFIELD "
                               "from TVNT_ORDERS where ORDERNO='B'"),
                &t);
    q.execute();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toDate(), QDate(2026, 2, 3));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("blue"));
    // Order A has 'n' and 'x' in these two columns, so nulls in B show that only the additional
    // fields were copied.
    EXPECT_TRUE(q.value(2).isNull());
    EXPECT_TRUE(q.value(3).isNull());
}

} // namespace

// The shared document routines through the program's own document
// provider.
#include "core/coretest.h"

#include "core/documenthost.h"
#include "documents/documentservices.h"

namespace {

using coretest::CoreTest;

class DocumentServicesTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        dm = createFor(testsupport::freshCompanyDatabase());
        // A fatal check, so without a connection the test body is not run. The messages shown so
        // far are printed with the failure to tell why the database did not open.
        ASSERT_TRUE(core::run().DatabaseConnected) << messageTexts().join(QLatin1Char('|')).toStdString();
    }

    core::TdmModule *dm = nullptr;
};

// The address of a company site by its key, as the map's directions start
// from it; an unknown key has none.
TEST_F(DocumentServicesTest, DeliveryAddressOfACompanySite)
{
    // The row is written in a transaction of its own that is finished before the lookup, so the
    // provider finds it whichever transaction it reads in.
    db::runInOwnTransaction(*dm->IBDatabase, [&](db::Transaction &t) {
        db::execSql(*dm->IBDatabase,
                    QStringLiteral("insert into COMPANYADDRESSES (SYSUNIQUEID, SITENAME, DELIVERYADDRESS1, DELIVERYADDRESS2, "
                                   "DELIVERYPOSTALCODE, DELIVERYSTATE, DELIVERYCITY, DELIVERYCOUNTRY, DELIVERYCONTACT, "
                                   "DELIVERYPHONE, DELIVERYFAX) values (9000000001, 'MAIN', '1 Quay St', 'Level 2', "
                                   "'1010', 'Auckland Region', 'Auckland', 'New Zealand', 'Ann', '09 555', '09 556')"),
                    {}, &t);
    });
    core::DeliveryAddress a;
    // The key 9000000001 is beyond the 32-bit range, which ends at 4294967295 even unsigned. A key
    // cut short on its way to the query would not find the row.
    ASSERT_TRUE(core::documentHost().GetDeliveryAddressByID(9000000001, false, a));
    // DELIVERYADDRESS3 is left out of the insert, so its null has to arrive as empty text. The
    // other ten values differ from one another, so two fields swapped would show.
    EXPECT_EQ(QStringList({a.Site, a.Address1, a.Address2, a.Address3, a.PostalCode, a.State, a.City, a.Country,
                           a.Contact, a.Phone, a.Fax}),
              (QStringList{"MAIN", "1 Quay St", "Level 2", "", "1010", "Auckland Region", "Auckland", "New Zealand",
                           "Ann", "09 555", "09 556"}));
    core::DeliveryAddress none;
    EXPECT_FALSE(core::documentHost().GetDeliveryAddressByID(9000000002, false, none));
}

} // namespace

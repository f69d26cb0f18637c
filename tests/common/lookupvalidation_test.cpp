// Validation of typed lookup values: the exact match, the correction to the
// stored case, the messages, the rules that differ from the catalogue, the
// rules with a parent value, and the offer to create a missing item,
// descriptor or customer.
#include "lookuptest.h"

#include "common/lookupvalidation.h"
#include "core/screenregistry.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"

#include <QApplication>
#include <QWidget>

namespace {

using common::DuplicateError;
using common::DuplicateErrorWithParams;

class LookupValidationTest : public lookuptest::LookupTest {
protected:
    QStringList fixtureRows() const override
    {
        return {
            QStringLiteral("insert into SUPPLIERMASTER (SUPPLIER, SUPPLIERSTATUS) values ('ACME', 'Active')"),
            QStringLiteral("insert into SUPPLIERMASTER (SUPPLIER, SUPPLIERSTATUS) values ('Old Supplies', 'InActive')"),
            QStringLiteral("insert into SUPPLIERMASTER (SUPPLIER) values ('O''Brien')"),
            QStringLiteral("insert into SUPPLIERMASTER (SUPPLIER) values ('Straße Bau')"),
            QStringLiteral("insert into STANDARDUNITS (STANDARDUNIT) values ('Each')"),
            QStringLiteral("insert into FINANCIALBATCHFILES (BATCHFILENO) values (7)"),
            QStringLiteral("insert into CUSTOMERDEPOSITS (DEPOSITNUMBER) values (12)"),
            QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORSTATUS) values ('KIT', 'Active')"),
            QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORSTATUS) values ('OLDKIT', 'InActive')"),
            QStringLiteral("insert into ITEMMASTER (ITEMCODE, BATCHRESTRICTED) values ('BOLT', 1)"),
            QStringLiteral("insert into ITEMMASTER (ITEMCODE) values ('NUT')"),
            QStringLiteral("insert into ITEMBATCHES (ITEMCODE, BATCHNO) values ('BOLT', 'B-1')"),
            QStringLiteral("insert into ITEMBATCHES (ITEMCODE, BATCHNO) values ('NUT', 'b-2')"),
            QStringLiteral("insert into ITEMPACKSIZES (ITEMCODE, PACKSIZE) values ('BOLT', 'Box10')"),
            QStringLiteral("insert into ITEMBUYPRICES (ITEMCODE, SUPPLIER) values ('BOLT', 'ACME')"),
            QStringLiteral("insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('W1', 'A1')"),
            QStringLiteral("insert into WARRANTYLIST (WARRANTYNO, WARRANTYCUSTOMER) values (5, 'Smith')"),
            QStringLiteral("insert into OUTPUTMASTERLAYOUTS (LAYOUTID, OUTPUTNAME, LAYOUTDESCRIPTION) "
                           "values ('L1', 'Stock', 'Stock Layout')"),
            QStringLiteral("insert into TEMPLATEMASTER (TEMPLATECODE) values ('ONE')"),
            QStringLiteral("insert into TEMPLATETASKS (TEMPLATEKEY, TEMPLATECODE, NOSCHEDULING) values ('ONE-1', 'ONE', 0)"),
            QStringLiteral("insert into TEMPLATETASKS (TEMPLATEKEY, TEMPLATECODE, NOSCHEDULING) values ('ONE-2', 'ONE', 1)"),
            QStringLiteral("insert into TEMPLATEMASTER (TEMPLATECODE) values ('TWO')"),
            QStringLiteral("insert into TEMPLATETASKS (TEMPLATEKEY, TEMPLATECODE, NOSCHEDULING) values ('TWO-1', 'TWO', 0)"),
            QStringLiteral("insert into TEMPLATETASKS (TEMPLATEKEY, TEMPLATECODE, NOSCHEDULING) values ('TWO-2', 'TWO', 0)"),
            QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS) values ('JQ', 'Quote')"),
            QStringLiteral("insert into POSSTATIONIDS (STATIONID, POSSITENAME) values ('P1', 'NORTH')"),
            QStringLiteral("insert into USERMASTER (USERNAME, DEFAULTPOSSITENAME) values ('CLERK', 'SOUTH')"),
            QStringLiteral("insert into HIERARCHYLEVEL1 (HIERARCHICALNAME, LEVEL1NAME) values ('Regions', 'North')"),
            QStringLiteral("insert into HIERARCHYLEVEL2 (HIERARCHICALNAME, LEVEL1NAME, LEVEL2NAME) "
                           "values ('Regions', 'North', 'Coast')"),
        };
    }

    // The check's answer and its text, ErrorText starting as "start".
    std::pair<bool, QString> check(int number, const QString &value)
    {
        QString text = QStringLiteral("start");
        const bool error = DuplicateError(number, value, text);
        return {error, text};
    }
    std::pair<bool, QString> checkWith(int number, const QString &value, const QString &parent)
    {
        QString text = QStringLiteral("start");
        const bool error = DuplicateErrorWithParams(number, value, parent, text);
        return {error, text};
    }
};

using Answer = std::pair<bool, QString>;
Answer ok(const char *text)
{
    return {false, QString::fromUtf8(text)};
}
Answer fails(const char *text)
{
    return {true, QString::fromUtf8(text)};
}

TEST_F(LookupValidationTest, PlainRulesMatchExactlyThenIgnoringCase)
{
    struct Case {
        int number;
        const char *value;
        Answer expected;
    };
    // Kept for the whole test: the table holds only a pointer to it.
    const QByteArray tooLong(60, 'x');
    const Case cases[] = {
        {1001, "ACME", ok("ACME")},
        {1001, "acme", ok("ACME")},              // corrected to the stored case
        {1001, "Old Supplies", ok("Old Supplies")}, // inactive, yet it exists
        {1001, "O'Brien", ok("O'Brien")},        // searched as typed
        {1001, "o'brien", ok("O'Brien")},
        // Upper-cased on both sides by the database, which keeps "ß".
        {1001, "straße bau", ok("Straße Bau")},
        {1001, "Nobody", fails("Sorry - This Supplier does not exist")},
        {1002, "EACH", ok("Each")},
        {1002, "Dozen", fails("Sorry - This unit does not exist")},
        {1170, "X", fails("Sorry - This Matix Code does not exist")},
        {1125, "7", ok("7")},
        {1090, "12", ok("12")},
        // A value the key column cannot hold does not exist.
        {1090, "abc", fails("Sorry - This Deposit does not exist")},
        {1002, tooLong.constData(), fails("Sorry - This unit does not exist")},
        // A number without a rule accepts anything and leaves the text alone.
        {1024, "anything", ok("start")},
        {1056, "anything", ok("start")},
        {3000, "anything", ok("start")},
        // Blank values are accepted at once.
        {1001, "   ", ok("start")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.number) + " " + c.value);
        EXPECT_EQ(check(c.number, QString::fromUtf8(c.value)), c.expected);
    }
    EXPECT_TRUE(ui::shownMessages().isEmpty());
}

TEST_F(LookupValidationTest, BlankValuesAskNothing)
{
    sent.clear();
    for (int number : {0, 1001, 1004, 1015, 3000, 3020})
        EXPECT_EQ(check(number, QStringLiteral("  ")), ok("start")) << number;
    EXPECT_EQ(checkWith(1003, QStringLiteral(" "), QStringLiteral("W1")), ok("start"));
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_TRUE(ui::shownMessages().isEmpty());
}

TEST_F(LookupValidationTest, LookupZeroSaysSoAndAccepts)
{
    EXPECT_EQ(check(0, QStringLiteral("X")), ok("start"));
    ASSERT_EQ(ui::shownMessages().size(), 1);
    EXPECT_EQ(ui::shownMessages().at(0).text, QStringLiteral("No lookup assigned to this field"));
    EXPECT_EQ(ui::shownMessages().at(0).kind, ui::MsgKind::Error);
}

TEST_F(LookupValidationTest, RulesThatDifferFromTheCatalogue)
{
    // 1125 matches exactly only.
    exec(QStringLiteral("insert into FINANCIALBATCHFILES (BATCHFILENO) values (8)"));
    EXPECT_EQ(check(1125, QStringLiteral("8")), ok("8"));
    // Kitsets must not be inactive, with a message of their own.
    EXPECT_EQ(check(1042, QStringLiteral("kit")), ok("KIT"));
    EXPECT_EQ(check(1042, QStringLiteral("OLDKIT")), fails("This Code has not been defined as a Kitset or is InActive"));
    // The layout's description is checked and the typed text kept.
    EXPECT_EQ(check(1263, QStringLiteral("stock layout")), ok("start"));
    EXPECT_EQ(check(1263, QStringLiteral("Other")), fails("Sorry - This Layout does not exist"));
    // A template with exactly one scheduled task.
    EXPECT_EQ(check(1155, QStringLiteral("ONE")), ok("start"));
    EXPECT_EQ(check(1155, QStringLiteral("TWO")), fails("Sorry - This Template Code does not exist"));
    // Job quotes only when the job rules allow quote costs.
    EXPECT_EQ(check(1193, QStringLiteral("JQ")), fails("Sorry - This Job Order does not exist"));
    exec(QStringLiteral("update JOBRULES set ALLOWQUOTECOSTS = 1"));
    EXPECT_EQ(check(1193, QStringLiteral("jq")), ok("JQ"));
    // Stations of the signed-in user's site only.
    core::run().CurrentUserName = QStringLiteral("CLERK");
    EXPECT_EQ(check(1139, QStringLiteral("P1")), fails("Sorry - This Station ID does not exist"));
    exec(QStringLiteral("update USERMASTER set DEFAULTPOSSITENAME = 'NORTH'"));
    EXPECT_EQ(check(1139, QStringLiteral("p1")), ok("P1"));
}

TEST_F(LookupValidationTest, RulesWithAParentValue)
{
    struct Case {
        int number;
        const char *value;
        const char *parent;
        Answer expected;
    };
    const Case cases[] = {
        {1003, "a1", "W1", ok("A1")},
        {1003, "A1", "W2", fails("Sorry - This location does not exist")},
        {1003, "A1", "w1", ok("A1")}, // the parent compared the same two ways
        // A batch-restricted item: its own batches only.
        {1011, "b-1", "BOLT", ok("B-1")},
        {1011, "b-2", "BOLT", fails("Sorry - This Batch No does not exist")},
        // An item that is not restricted takes any batch as typed.
        {1011, "ZZZ", "NUT", ok("start")},
        // Pack sizes of an unrestricted item: any value, in the form stored.
        {3021, "box10", "NUT", ok("Box10")},
        {3021, "crate", "NUT", ok("crate")},
        // The suppliers with buy prices for the item.
        {3005, "acme", "BOLT", ok("ACME")},
        {3005, "O'Brien", "BOLT", fails("Sorry - This Supplier does not exist")},
        {3020, "5", "Smith", ok("5")},
        {3020, "6", "Smith", fails("Sorry - This Warranty does not exist for Customer: Smith")},
        {3018, "High", "Gold", fails("Sorry - This Service Level not exist")},
        {3031, "north - coast", "regions", ok("North - Coast")},
        {3031, "South", "Regions", fails("Sorry - This Hierarchical Level does not exist")},
        {3034, "1", "not a line", fails("Sorry - This Contract does not exist")},
        // Numbers without a parameterised rule are accepted.
        {3014, "x", "PO1", ok("start")},
        {1001, "x", "y", ok("start")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.number) + " " + c.value + " / " + c.parent);
        EXPECT_EQ(checkWith(c.number, QString::fromUtf8(c.value), QString::fromUtf8(c.parent)), c.expected);
    }
}

// Every rule runs against the schema: no number raises an error.
TEST_F(LookupValidationTest, EveryNumberChecksWithoutAnError)
{
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrOk); });
    QStringList numbers;
    for (int n = 0; n <= 1300; ++n)
        numbers << QString::number(n);
    for (int n = 2990; n <= 3040; ++n)
        numbers << QString::number(n);
    for (const QString &n : numbers) {
        QString text;
        EXPECT_NO_THROW(DuplicateError(n.toInt(), QStringLiteral("No Such Code"), text)) << n.toStdString();
        EXPECT_NO_THROW(DuplicateErrorWithParams(n.toInt(), QStringLiteral("No Such Code"), QStringLiteral("P"), text))
            << n.toStdString();
    }
    // Only lookup 0 spoke.
    EXPECT_EQ(ui::shownMessages().size(), 1);
}

// --- the offer to create a missing item, descriptor or customer

class LookupCreationTest : public LookupValidationTest {
protected:
    void SetUp() override
    {
        LookupValidationTest::SetUp();
        // What the offer opens is seen on the item master's placeholder.
        core::RegisterOpenRoutine(QStringLiteral("ShowItemMaster"), {});
    }

    void TearDown() override
    {
        QApplication::setActiveWindow(nullptr);
        for (core::TfrmPlaceholder *p : core::OpenPlaceholders())
            delete p;
        screens.clear();
        LookupValidationTest::TearDown();
    }

    // A screen in front under that form name.
    QWidget *activate(const QString &formName)
    {
        auto w = std::make_unique<QWidget>();
        w->setObjectName(formName);
        w->show();
        QApplication::setActiveWindow(w.get());
        screens.push_back(std::move(w));
        return screens.back().get();
    }

    void answer(int result)
    {
        ui::setMessageAnswerer([result](const ui::MessageRequest &) { return result; });
    }

    std::vector<std::unique_ptr<QWidget>> screens;
};

TEST_F(LookupCreationTest, OnlyThePurchasingScreensOfferANewItem)
{
    // From any other screen: the plain message, nothing asked.
    activate(QStringLiteral("frmSalesOrders"));
    EXPECT_EQ(check(1004, QStringLiteral("WASHER")), fails("Sorry - This Item Code does not exist"));
    EXPECT_EQ(check(1010, QStringLiteral("FREIGHT")), fails("Sorry - This Descriptor does not exist"));
    EXPECT_EQ(check(1015, QStringLiteral("Jones")), fails("Sorry - This Customer does not exist"));
    EXPECT_TRUE(ui::shownMessages().isEmpty());
    EXPECT_TRUE(core::OpenPlaceholders().isEmpty());

    // An existing item is simply accepted.
    activate(QStringLiteral("frmPurchaseOrders"));
    EXPECT_EQ(check(1192, QStringLiteral("bolt")), ok("BOLT"));
    EXPECT_TRUE(ui::shownMessages().isEmpty());
}

TEST_F(LookupCreationTest, YesOpensTheMasterOnANewRecord)
{
    activate(QStringLiteral("frmPurchaseReceipts"));
    answer(ui::mrYes);
    EXPECT_EQ(check(1004, QStringLiteral("WASHER")), ok("WASHER"));
    ASSERT_EQ(ui::shownMessages().size(), 1);
    EXPECT_EQ(ui::shownMessages().at(0).text, QStringLiteral("This Item Code does not exist, do you wish to create it"));
    EXPECT_NE(core::FindPlaceholder(QStringLiteral("ShowItemMaster"), {QStringLiteral("WASHER"), true}), nullptr);

    // A customer from the new-order screen; the screen to return to goes along.
    ui::clearShownMessages();
    QWidget *newOrder = activate(QStringLiteral("frmNewOrder"));
    EXPECT_EQ(check(1015, QStringLiteral("Jones")), ok("Jones"));
    EXPECT_EQ(ui::shownMessages().at(0).text, QStringLiteral("This Customer does not exist, do you wish to create it"));
    bool found = false;
    for (core::TfrmPlaceholder *p : core::OpenPlaceholders())
        if (p->routine() == QLatin1String("ShowCustomerMaster")) {
            found = true;
            ASSERT_EQ(p->arguments().size(), 3);
            EXPECT_EQ(p->arguments().at(0).toString(), QStringLiteral("Jones"));
            EXPECT_TRUE(p->arguments().at(1).toBool());
            EXPECT_EQ(p->arguments().at(2).value<QObject *>(), newOrder);
        }
    EXPECT_TRUE(found);
}

TEST_F(LookupCreationTest, NoOrAForbiddingRuleGivesTheMessage)
{
    activate(QStringLiteral("frmPurchaseInvoicing"));
    answer(ui::mrNo);
    EXPECT_EQ(check(1047, QStringLiteral("FREIGHT")), fails("Sorry - This Descriptor does not exist"));
    EXPECT_EQ(ui::shownMessages().size(), 1);

    // The purchasing rule forbids creating: not even asked.
    ui::clearShownMessages();
    exec(QStringLiteral("update PURCHASERULES set NOAUTOCODECREATION = 1"));
    EXPECT_EQ(check(1004, QStringLiteral("WASHER")), fails("Sorry - This Item Code does not exist"));
    EXPECT_EQ(check(1145, QStringLiteral("FREIGHT")), fails("Sorry - This Descriptor Code does not exist"));
    EXPECT_TRUE(ui::shownMessages().isEmpty());

    // A user who may not open the customer master is not asked either.
    dm->MainActions->find(QStringLiteral("acCustomers"))->setEnabled(false);
    activate(QStringLiteral("frmPOS"));
    EXPECT_EQ(check(1015, QStringLiteral("Jones")), fails("Sorry - This Customer does not exist"));
    EXPECT_TRUE(ui::shownMessages().isEmpty());
    EXPECT_TRUE(core::OpenPlaceholders().isEmpty());
}

TEST_F(LookupCreationTest, AMasterBeingEditedIsNotDisturbed)
{
    // The open item master with a record being edited.
    auto master = std::make_unique<QWidget>();
    master->setObjectName(QStringLiteral("frmItemMaster"));
    auto *entry = new db::SqlDataSet(dm->IBDatabase, master.get());
    entry->setObjectName(QStringLiteral("qryMasterEntry_"));
    entry->setTransaction(dm->ReadTransaction);
    entry->setSelectSql(QStringLiteral("select SYSUNIQUEID, ITEMCODE from ITEMMASTER where ITEMCODE = 'BOLT'"));
    entry->open();
    entry->edit();
    master->show();

    activate(QStringLiteral("frmPurchaseOrders"));
    answer(ui::mrYes);
    EXPECT_EQ(check(1180, QStringLiteral("WASHER")), fails("Sorry - This Item Code does not exist"));
    ASSERT_EQ(ui::shownMessages().size(), 2);
    EXPECT_EQ(ui::shownMessages().at(1).text,
              QStringLiteral("Sorry - You cannot add an Item Code while one is currently being edited"));
    EXPECT_TRUE(master->isVisible());
    EXPECT_TRUE(core::OpenPlaceholders().isEmpty());

    // Once browsing again, the master is closed and opened anew on the code.
    entry->cancel();
    ui::clearShownMessages();
    EXPECT_EQ(check(1180, QStringLiteral("WASHER")), ok("WASHER"));
    EXPECT_FALSE(master->isVisible());
    EXPECT_NE(core::FindPlaceholder(QStringLiteral("ShowItemMaster"), {QStringLiteral("WASHER"), true}), nullptr);
}

} // namespace

// The Supplier Contracts screen as a buyer works it (a new contract's
// values, the currency from the supplier, the code's description and
// unit, the code box's buttons) and the value to date the database keeps
// from the posted receipts of the contract's supplier and code.
#include "masterstest.h"

#include "crm/masters/frmsuppliercontracts.h"
#include "platform/ui/grideditors.h"

#include <QComboBox>

namespace {

using crm::TfrmSupplierContracts;

class SupplierContractsTest : public masterstest::MastersTest {
protected:
    void SetUp() override
    {
        MastersTest::SetUp();
        addSupplier("Harbour Fasteners", "NZD");
        addSupplier("Coastal Supply", "AUD");
        addItem("BOLT-M8", "Steel bolt M8 x 40 zinc plated");
        exec("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT) values "
             "('FREIGHT', 'Freight to site', 'TRIP')");
        refreshReads();
    }

    QString contract(const QString &columns) const
    {
        return committed("select " + columns + " from SUPPLIERCONTRACTS").toString();
    }

    // A purchase order of BOLT-M8 from the supplier at 0.17 the unit,
    // received on the date: the receipt's number.
    int receive(const char *supplier, int qty, const char *date, const char *unit = "EA")
    {
        static int order = 0;
        const QString po = QStringLiteral("PO%1").arg(++order);
        if (order == 1 || committed("select count(*) from WAREHOUSEMASTER").toInt() == 0) {
            exec("insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) values ('MAIN', 'Head Office')");
            exec("insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('MAIN', 'A1')");
            exec("update ITEMMASTER set DEFAULTRECEIPTWHOUSE = 'MAIN', DEFAULTRECEIPTLOCATION = 'A1' "
                 "where ITEMCODE = 'BOLT-M8'");
            exec("insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('BOLT-M8', 'EA', 1)");
        }
        const QVariantMap p{{"PO", po}, {"S", QLatin1String(supplier)}, {"D", QLatin1String(date)}};
        exec("insert into PURCHASEHEADER (ORDERNUMBER, ORDERTYPE, ORDERSTATUS, SUPPLIER, ORDERDATE) "
             "values (:PO, 'STD', 'Open', :S, :D)", p);
        exec("insert into PURCHASELINES (ORDERNUMBER, LINENUMBER, LINESTATUS, CODETYPE, LINECODE, LINEUNIT, "
             "ORDERQTY, ORDERUNITPRICE, EXTENDEDORDERPRICE) values (:PO, 10, 'Open', 'Item Code', 'BOLT-M8', "
             ":U, :Q, 0.17, 0)", {{"PO", po}, {"Q", qty}, {"U", QLatin1String(unit)}});
        exec("insert into PURCHASERECEIPTS (ORDERNUMBER, RECEIPTSTYLE, SUPPLIER, RECEIPTDATE) "
             "values (:PO, 'Receipts for Order', :S, :D)", p);
        const int n = committed("select max(RECEIPTNUMBER) from PURCHASERECEIPTS").toInt();
        exec(QStringLiteral("update PURCHASERECEIPTLINES set RECEIPTQTY = %1, RECEIPTUNITPRICE = 0.17 "
                            "where RECEIPTNUMBER = %2").arg(qty).arg(n));
        setReceiptStatus(n, "Updated");
        return n;
    }

    void setReceiptStatus(int receipt, const char *status)
    {
        exec(QStringLiteral("update PURCHASERECEIPTS set RECEIPTSTATUS = '%1' where RECEIPTNUMBER = %2")
                 .arg(QLatin1String(status))
                 .arg(receipt));
    }

    QString valueToDate() const { return contract("cast(VALUETODATE as varchar(20))"); }
};

TEST_F(SupplierContractsTest, ANewContractTakesItsDefaultsTheSuppliersCurrencyAndTheCodesDetails)
{
    TfrmSupplierContracts *f = openFromAction<TfrmSupplierContracts>("acSupplierContracts");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Supplier Contracts");
    EXPECT_FALSE(f->acSave->isEnabled());
    EXPECT_FALSE(f->acCancel->isEnabled());
    f->acAdd->execute();
    db::SqlDataSet *e = f->qryMasterEntry_;
    ASSERT_EQ(e->state(), db::DataSetState::Insert);
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_EQ(e->fieldByName("CONTRACTSTATUS").asString() + "|" + e->fieldByName("TERMSTYLE").asString() + "|"
                  + e->fieldByName("CONTRACTSTYLE").asString() + "|" + e->fieldByName("ITEMORDESCRIPTOR").asString(),
              "Active|Open Term|Total Quantity|Item");
    EXPECT_FALSE(f->acDelete->isEnabled());

    typeInto(f, "edtSupplier", "Harbour Fasteners");
    press(f, Qt::Key_Tab);
    EXPECT_EQ(e->fieldByName("CURRENCYCODE").asString(), "NZD");
    typeInto(f, "edtUnitPrice", "0.17");
    press(f, Qt::Key_Tab);
    // Another supplier: its currency, the price as it was entered.
    typeInto(f, "edtSupplier", "Coastal Supply");
    press(f, Qt::Key_Tab);
    EXPECT_EQ(e->fieldByName("CURRENCYCODE").asString(), "AUD");
    EXPECT_EQ(e->fieldByName("UNITPRICE").asString(), "0.1700");
    typeInto(f, "edtSupplier", "Harbour Fasteners");
    press(f, Qt::Key_Tab);

    typeInto(f, "edtLineCode", "BOLT-M8");
    press(f, Qt::Key_Tab);
    EXPECT_EQ(e->fieldByName("CODEDESCRIPTION").asString(), "Steel bolt M8 x 40 zinc plated");
    EXPECT_EQ(e->fieldByName("CODEUNIT").asString(), "EA");
    EXPECT_TRUE(child(f, "edtCodeUnit")->isEnabled());

    // A descriptor: the unit is the descriptor's, not typed.
    choose(f, "cbxCodeType", "Descriptor");
    EXPECT_EQ(e->fieldByName("ITEMORDESCRIPTOR").asString(), "Descriptor");
    EXPECT_FALSE(child(f, "edtCodeUnit")->isEnabled());
    typeInto(f, "edtLineCode", "FREIGHT");
    press(f, Qt::Key_Tab);
    EXPECT_EQ(e->fieldByName("CODEDESCRIPTION").asString() + "|" + e->fieldByName("CODEUNIT").asString(),
              "Freight to site|TRIP");
    choose(f, "cbxCodeType", "Item");
    EXPECT_TRUE(child(f, "edtCodeUnit")->isEnabled());
    typeInto(f, "edtLineCode", "BOLT-M8");
    press(f, Qt::Key_Tab);

    f->acSave->execute();
    EXPECT_EQ(e->state(), db::DataSetState::Browse);
    EXPECT_EQ(contract("SUPPLIER || '|' || CURRENCYCODE || '|' || LINECODE || '|' || CODEDESCRIPTION || '|' || "
                       "CODEUNIT || '|' || cast(UNITPRICE as varchar(20)) || '|' || CONTRACTSTATUS"),
              "Harbour Fasteners|NZD|BOLT-M8|Steel bolt M8 x 40 zinc plated|EA|0.1700|Active");
    // The database numbered it.
    EXPECT_GT(committed("select SUPPLIERCONTRACTNO from SUPPLIERCONTRACTS").toInt(), 0);
    EXPECT_EQ(child<QLineEdit>(f, "edtContractNo")->text(),
              committed("select SUPPLIERCONTRACTNO from SUPPLIERCONTRACTS").toString());
}

// The second button opens the code's master only for a user who may run
// it; the first picks a code of the contract's code type.
TEST_F(SupplierContractsTest, TheCodeBoxButtonsFollowTheCodeTypeAndTheUsersRights)
{
    QList<QVariantList> &items = stubRoutine("ShowItemMaster");
    QList<QVariantList> &descriptors = stubRoutine("ShowDescriptorMaster");
    TfrmSupplierContracts *f = openFromAction<TfrmSupplierContracts>("acSupplierContracts");
    ASSERT_NE(f, nullptr);
    f->acAdd->execute();
    db::SqlDataSet *e = f->qryMasterEntry_;
    ui::TButtonEdit *code = f->edtLineCode;
    ASSERT_NE(code, nullptr);
    ASSERT_EQ(code->buttonCount(), 2);

    pickRowHolding("BOLT-M8");
    code->clickButton(0);
    EXPECT_EQ(pickedListTitle, "Select an Item Code");
    EXPECT_EQ(e->fieldByName("LINECODE").asString(), "BOLT-M8");
    EXPECT_EQ(e->fieldByName("CODEDESCRIPTION").asString(), "Steel bolt M8 x 40 zinc plated");

    ui::TAction *acItems = core::dmModule()->MainActions->find("acItems");
    ASSERT_NE(acItems, nullptr);
    acItems->setEnabled(false);
    code->clickButton(1);
    EXPECT_TRUE(items.isEmpty());
    acItems->setEnabled(true);
    code->clickButton(1);
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.first().value(0).toString(), "BOLT-M8");

    choose(f, "cbxCodeType", "Descriptor");
    pickRowHolding("FREIGHT");
    code->clickButton(0);
    EXPECT_EQ(pickedListTitle, "Select a Descriptor Code");
    EXPECT_EQ(e->fieldByName("CODEUNIT").asString(), "TRIP");
    ui::TAction *acDescriptors = core::dmModule()->MainActions->find("acDescriptors");
    ASSERT_NE(acDescriptors, nullptr);
    acDescriptors->setEnabled(false);
    code->clickButton(1);
    EXPECT_TRUE(descriptors.isEmpty());
    EXPECT_EQ(items.size(), 1);
    f->acCancel->execute();
}

// The posted receipts of the contract's supplier and code within its term,
// as a quantity or as a value, moved by posting and un-posting.
TEST_F(SupplierContractsTest, TheValueToDateFollowsThePostedReceiptsWithinTheTerm)
{
    exec("insert into SUPPLIERCONTRACTS (SUPPLIER, CONTRACTSTATUS, TERMSTYLE, CONTRACTSTYLE, TERMSTARTDATE, "
         "ITEMORDESCRIPTOR, LINECODE, UNITPRICE, CONTRACTVALUE) values ('Harbour Fasteners', 'Active', "
         "'Open Term', 'Total Quantity', '2026-01-01', 'Item', 'BOLT-M8', 0.17, 10000)");
    EXPECT_EQ(valueToDate(), "0.00");
    const int receipt = receive("Harbour Fasteners", 400, "2026-02-10");
    EXPECT_EQ(valueToDate(), "400.00");
    // Neither another supplier's receipt nor one before the term counts.
    receive("Coastal Supply", 50, "2026-02-10");
    receive("Harbour Fasteners", 30, "2025-12-31");
    EXPECT_EQ(valueToDate(), "400.00");

    setReceiptStatus(receipt, "InProgress");
    EXPECT_EQ(valueToDate(), "0.00");
    setReceiptStatus(receipt, "Updated");
    EXPECT_EQ(valueToDate(), "400.00");

    // Measured by value: 400 at 0.17 in the supplier's currency.
    exec("update SUPPLIERCONTRACTS set CONTRACTSTYLE = 'Total Value'");
    EXPECT_EQ(valueToDate(), "68.00");
    // A term that ended before the receipt leaves it out.
    exec("update SUPPLIERCONTRACTS set TERMFINISHDATE = '2026-02-09'");
    EXPECT_EQ(valueToDate(), "0.00");
    exec("update SUPPLIERCONTRACTS set TERMFINISHDATE = null");

    // The screen shows what the database keeps.
    refreshReads();
    TfrmSupplierContracts *f = openFromAction<TfrmSupplierContracts>("acSupplierContracts");
    ASSERT_NE(f, nullptr);
    f->showEntryPage();
    EXPECT_EQ(f->qryMasterEntry_->fieldByName("VALUETODATE").asString(), "68.00");
    EXPECT_FALSE(child(f, "edtValueToDate")->isEnabled() && !child<QLineEdit>(f, "edtValueToDate")->isReadOnly());
}

// A contract counts in its own unit: bolts received by the box of 100
// count as 100 each on a contract kept in each, and a contract kept in
// boxes counts the each received as part boxes.
TEST_F(SupplierContractsTest, TheQuantityToDateIsCountedInTheContractsUnit)
{
    exec("insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('BOLT-M8', 'BOX', 100)");
    exec("insert into SUPPLIERCONTRACTS (SUPPLIER, CONTRACTSTATUS, TERMSTYLE, CONTRACTSTYLE, TERMSTARTDATE, "
         "ITEMORDESCRIPTOR, LINECODE, CODEUNIT, UNITPRICE, CONTRACTVALUE) values ('Harbour Fasteners', 'Active', "
         "'Open Term', 'Total Quantity', '2026-01-01', 'Item', 'BOLT-M8', 'EA', 0.17, 10000)");
    receive("Harbour Fasteners", 400, "2026-02-10");
    receive("Harbour Fasteners", 3, "2026-02-11", "BOX");
    EXPECT_EQ(valueToDate(), "700.00");
    exec("update SUPPLIERCONTRACTS set CODEUNIT = 'BOX'");
    EXPECT_EQ(valueToDate(), "7.00");
    // The value is what was paid, whatever the unit: 400 at 0.17 and 3
    // boxes at 0.17 the box.
    exec("update SUPPLIERCONTRACTS set CONTRACTSTYLE = 'Total Value'");
    EXPECT_EQ(valueToDate(), "68.51");
}

} // namespace

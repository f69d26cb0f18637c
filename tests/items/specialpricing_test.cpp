// Special pricing contracts on the screen: a new contract's defaults and
// checks, a second contract of the same terms given up for the first, the
// product rows with their copied terms, checks and units, the forecast
// page of a specific item, and a deleted contract taking its rows along.
#include "pricingtest.h"

#include "items/pricing/frmspecialpricing.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbcontrols.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QTabWidget>

namespace {

using namespace items;

// Works through the real screen: keys and cell entries go in, and committed rows, messages and
// data set states are checked afterwards. The base class supplies the helpers for typing into
// controls and grid cells. One customer and one item are enough, since contracts are made by
// makeContract() or written directly by the test that needs fixed numbers.
class SpecialPricingTest : public pricingtest::PricingScreensTest {
protected:
    void SetUp() override
    {
        PricingScreensTest::SetUp();
        // The item's description and unit matter later: "Pump" and "EA" are never typed on a
        // product row, so finding them there shows that they were taken from this row.
        for (const char *sql : {
                 "insert into CUSTOMERMASTER (CUSTOMER) values ('C1')",
                 "insert into PRICINGGROUPS (PRICINGGROUP) values ('G1')",
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('P1', 'Pump', 'EA')",
             })
            exec(QLatin1String(sql));
    }

    static TfrmSpecialPricing *open()
    {
        // The opening routine is called for its effect only, and the form is then fetched by its
        // type. Tests check the result for null before using it.
        ShowSpecialPricing();
        return shownScreen<TfrmSpecialPricing>();
    }

    // A stored contract for C1 with the reference typed.
    static void makeContract(TfrmSpecialPricing *f, const QString &reference)
    {
        // Starts a new contract from the list with F5, fills in customer and reference, and stores
        // with F6. It does not check the outcome, so it also serves for a contract that is
        // expected to be given up. Callers must look at SPECIALPRICINGHEADER themselves.
        QTest::keyClick(f->DBView, Qt::Key_F5);
        auto *ref = f->component<QWidget>(QStringLiteral("edtReference"));
        typeInto(f->component<QWidget>(QStringLiteral("edtCustomerLookup")), QStringLiteral("C1"), ref);
        typeInto(ref, reference, f->component<QWidget>(QStringLiteral("edtCustomerLookup")));
        QTest::keyClick(ref, Qt::Key_F6);
        // Lets events queued by the storing run before the caller looks at the screen or the
        // tables.
        QCoreApplication::processEvents();
    }
};

// Follows one contract from its defaults through each refusal to the stored row, then tries to
// store its twin. The order matters: the first contract must be in the table before the second can
// collide with it.
TEST_F(SpecialPricingTest, ANewContractHasItsDefaultsChecksAndNoTwin)
{
    TfrmSpecialPricing *f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Special Pricing"));
    EXPECT_EQ(f->chbxListStatus->text(), QStringLiteral("Include In-Active Status"));
    QTest::keyClick(f->DBView, Qt::Key_F5);
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    db::SqlDataSet *e = f->qryMasterEntry_;
    EXPECT_EQ(e->fieldByName(QStringLiteral("SPECIALPRICINGSTATUS")).asString(), QStringLiteral("Active"));
    EXPECT_EQ(e->fieldByName(QStringLiteral("CUSTOMERPRICINGFOR")).asString(), QStringLiteral("Specific Customer"));
    EXPECT_EQ(e->fieldByName(QStringLiteral("SPECIALPRICINGSTARTDATE")).value().toDate(), QDate::currentDate());
    // The finish is 365 days on, not a calendar year: when a 29 February lies between, it falls
    // one day before the same day of next year.
    EXPECT_EQ(e->fieldByName(QStringLiteral("SPECIALPRICINGFINISHDATE")).value().toDate(), QDate::currentDate().addDays(365));
    EXPECT_FALSE(f->acDelete->isEnabled()) << "never on the Detail page";

    auto *ref = f->component<QWidget>(QStringLiteral("edtReference"));
    auto *customer = f->component<ui::TButtonEdit>(QStringLiteral("edtCustomerLookup"));
    // Nothing is filled in, yet only the customer is asked for. The checks run one at a time,
    // customer before reference, so the reference is not mentioned until the customer is there.
    QTest::keyClick(ref, Qt::Key_F6);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please select a Customer"));
    typeInto(customer, QStringLiteral("C1"), ref);
    QTest::keyClick(ref, Qt::Key_F6);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please type a Reference"));
    // Neither refusal may leave a row behind, not even one that is half filled.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from SPECIALPRICINGHEADER")).toInt(), 0);

    // The selection follows the kind of customer, and goes with it.
    auto *pricingFor = f->component<ui::TDBComboBox>(QStringLiteral("cbxPricingFor"));
    // setCurrentIndex() called from code does not emit textActivated, which Qt keeps for a choice
    // made by the user, so the test emits it. Moving the focus to the reference then leaves the
    // box as a user would. The two later changes of kind repeat these steps.
    pricingFor->setFocus();
    pricingFor->setCurrentIndex(pricingFor->findText(QStringLiteral("Customers with Price Level")));
    emit pricingFor->textActivated(pricingFor->currentText());
    ref->setFocus();
    QCoreApplication::processEvents();
    // The C1 typed above must not survive as a price level, so changing the kind empties the
    // selection.
    EXPECT_TRUE(e->fieldByName(QStringLiteral("CUSTOMERSELECTION")).isNull());
    EXPECT_EQ(f->component<QLabel>(QStringLiteral("lblCustomerSel"))->text(), QStringLiteral("Price Level"));
    EXPECT_EQ(customer->tag(), 1000);
    // The reference is still empty as well, but the missing selection is reported first, now under
    // the name that fits the kind of customer.
    QTest::keyClick(ref, Qt::Key_F6);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please select a Price Level"));
    pricingFor->setFocus();
    pricingFor->setCurrentIndex(pricingFor->findText(QStringLiteral("All Customers")));
    emit pricingFor->textActivated(pricingFor->currentText());
    ref->setFocus();
    QCoreApplication::processEvents();
    // With all customers there is nothing to select, so the edit is disabled. Going back to a
    // specific customer must enable it again.
    EXPECT_FALSE(customer->isEnabled());
    pricingFor->setFocus();
    pricingFor->setCurrentIndex(pricingFor->findText(QStringLiteral("Specific Customer")));
    emit pricingFor->textActivated(pricingFor->currentText());
    ref->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(customer->isEnabled());
    EXPECT_EQ(f->component<QLabel>(QStringLiteral("lblCustomerSel"))->text(), QStringLiteral("Customer"));
    // C1 has to be typed a second time, as the changes of kind cleared it.
    typeInto(customer, QStringLiteral("C1"), ref);
    typeInto(ref, QStringLiteral("Spring deal"), customer);
    QTest::keyClick(ref, Qt::Key_F6);
    QCoreApplication::processEvents();
    ASSERT_EQ(committed(QStringLiteral("select count(*) from SPECIALPRICINGHEADER")).toInt(), 1);
    // The number was never typed; it is given when the contract is stored. It is kept to recognise
    // the first contract after the twin is refused.
    const int first = committed(QStringLiteral("select PRICINGCONTRACTNO from SPECIALPRICINGHEADER")).toInt();
    EXPECT_GT(first, 0);

    // The same terms again: not stored; the first contract is shown.
    makeContract(f, QStringLiteral("Twin"));
    // Runs the event loop for 20 ms, so that work put off by events or a short timer is finished
    // before the checks.
    QTest::qWait(20);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from SPECIALPRICINGHEADER")).toInt(), 1);
    // Browse means that the twin's insert is not left pending. The two contracts differ only in
    // their reference, "Twin" against "Spring deal", so a different reference does not make the
    // terms different.
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("PRICINGCONTRACTNO")).asInt(), first);
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("SPECIALPRICINGREFERENCE")).asString(),
              QStringLiteral("Spring deal"));
    // The list must stand on the same contract as the entry page, or the user would go back to
    // another row than the one just shown.
    EXPECT_EQ(f->qryMaster_->fieldByName(QStringLiteral("PRICINGCONTRACTNO")).asInt(), first);
    f->close();
}

// Goes down the three levels in turn: contract, product row, forecast. Each level takes values
// from the one above, so the contract must be stored before the product row, and the product row
// before its forecast. Deleting the contract at the end shows that both lower levels go with it.
TEST_F(SpecialPricingTest, ProductRowsCopyTheTermsAndASpecificItemHasForecasts)
{
    TfrmSpecialPricing *f = open();
    ASSERT_NE(f, nullptr);
    makeContract(f, QStringLiteral("Spring deal"));
    ASSERT_EQ(committed(QStringLiteral("select count(*) from SPECIALPRICINGHEADER")).toInt(), 1);
    f->pcMaster->setCurrentWidget(f->tsProducts);
    QCoreApplication::processEvents();
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsProducts);
    ui::TGridDBTableView *v = f->DBViewLines;

    // A group row without its group is refused.
    QTest::keyClick(v, Qt::Key_F5);
    db::SqlDataSet *p = f->qryProducts_;
    ASSERT_EQ(p->state(), db::DataSetState::Insert);
    EXPECT_EQ(p->fieldByName(QStringLiteral("ITEMORDESCRIPTOR")).asString(), QStringLiteral("Items"));
    EXPECT_EQ(p->fieldByName(QStringLiteral("CODEPRICINGFOR")).asString(), QStringLiteral("Specific Item"));
    EXPECT_EQ(p->fieldByName(QStringLiteral("DISCOUNTORPRICE")).asString(), QStringLiteral("Discount"));
    // The same unsaved row is switched between kinds here and below, and each kind asks for its
    // own missing selection when F6 is pressed.
    chooseInCell(v, p->recNo(), QStringLiteral("CODEPRICINGFOR"), QStringLiteral("Items with Pricing Group"));
    EXPECT_EQ(p->fieldByName(QStringLiteral("CODEPRICINGFOR")).asString(), QStringLiteral("Items with Pricing Group"));
    QTest::keyClick(v, Qt::Key_F6);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please select a Price Group"));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from SPECIALPRICING")).toInt(), 0);

    // A specific item: its unit from the master; the terms copied.
    chooseInCell(v, p->recNo(), QStringLiteral("CODEPRICINGFOR"), QStringLiteral("Specific Item"));
    QTest::keyClick(v, Qt::Key_F6);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please select an Item Code"));
    typeIntoCell(v, p->recNo(), columnOf(v, QStringLiteral("SPECIALPRICINGVALUE")), QStringLiteral("10"));
    typeIntoCell(v, p->recNo(), columnOf(v, QStringLiteral("CODESELECTION")), QStringLiteral("P1"));
    QTest::keyClick(v, Qt::Key_F6);
    QCoreApplication::processEvents();
    // Only P1 and 10 were typed. The first five values come from the contract, the unit and
    // description from the item. A null among the nine would make the whole text null, so the
    // comparison also shows that each one was filled in. Without a where clause it depends on this
    // being the only product row.
    EXPECT_EQ(committed(QStringLiteral("select PRICINGCONTRACTNO || '|' || CUSTOMERPRICINGFOR || '|' || CUSTOMERSELECTION "
                                       "|| '|' || SPECIALPRICINGREFERENCE || '|' || SPECIALPRICINGFINISHDATE || '|' || "
                                       "CODESELECTION || '|' || CODEUNIT || '|' || CODEDESCRIPTION || '|' || "
                                       "cast(SPECIALPRICINGVALUE as integer) from SPECIALPRICING"))
                  .toString(),
              QStringLiteral("%1|Specific Customer|C1|Spring deal|%2|P1|EA|Pump|10")
                  .arg(committed(QStringLiteral("select PRICINGCONTRACTNO from SPECIALPRICINGHEADER")).toString(),
                       QDate::currentDate().addDays(365).toString(Qt::ISODate)));
    EXPECT_GT(committed(QStringLiteral("select SPECIALPRICINGNO from SPECIALPRICING")).toInt(), 0);

    // The forecast page shows while the row is for one specific item.
    const int forecastTab = f->pcMaster->indexOf(f->tsForecast);
    // The index found above stays valid when the page is hidden, as hiding a tab in a QTabWidget
    // does not renumber the others.
    EXPECT_TRUE(f->pcMaster->isTabVisible(forecastTab));
    f->pcMaster->setCurrentWidget(f->tsForecast);
    QCoreApplication::processEvents();
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsForecast);
    QTest::keyClick(f->DBEntryView, Qt::Key_F5);
    ASSERT_EQ(f->qryForecast_->state(), db::DataSetState::Insert);
    // Only the quantity is typed. Item, description and both numbers must come from the product
    // row that is current on the other page.
    typeIntoCell(f->DBEntryView, f->qryForecast_->recNo(), columnOf(f->DBEntryView, QStringLiteral("FORECASTQTY")),
                 QStringLiteral("25"));
    QTest::keyClick(f->DBEntryView, Qt::Key_F6);
    QCoreApplication::processEvents();
    // The two tables are joined without a condition, which gives one row because each holds one.
    // The iif then compares both numbers and says "own" only if both match. Firebird pads the
    // shorter literal to the length of "other", so trim is needed.
    EXPECT_EQ(committed(QStringLiteral("select F.ITEMCODE || '|' || F.CODEDESCRIPTION || '|' || cast(F.FORECASTQTY as integer) || '|' || "
                                       "trim(iif(F.SPECIALPRICINGNO = P.SPECIALPRICINGNO and F.PRICINGCONTRACTNO = "
                                       "P.PRICINGCONTRACTNO, 'own', 'other')) from SPECIALPRICINGFORECAST F, SPECIALPRICING P"))
                  .toString(),
              QStringLiteral("P1|Pump|25|own"));

    f->pcMaster->setCurrentWidget(f->tsProducts);
    QCoreApplication::processEvents();
    // Leaving the specific item hides the forecast page and clears P1 straight away, before the
    // row is stored.
    chooseInCell(v, p->recNo(), QStringLiteral("CODEPRICINGFOR"), QStringLiteral("All Items"));
    EXPECT_FALSE(f->pcMaster->isTabVisible(forecastTab));
    EXPECT_TRUE(p->fieldByName(QStringLiteral("CODESELECTION")).isNull());
    QTest::keyClick(v, Qt::Key_F7);
    QCoreApplication::processEvents();

    // Deleting the contract takes its rows and their forecasts.
    f->pcMaster->setCurrentWidget(f->tsList);
    QCoreApplication::processEvents();
    activate(f);
    // Answers yes to whatever the deletion asks. The key is pressed with the list in front, since
    // deleting is disabled on the Detail page.
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return ui::mrYes; });
    QTest::keyClick(f, Qt::Key_F8);
    QCoreApplication::processEvents();
    EXPECT_EQ(committed(QStringLiteral("select count(*) from SPECIALPRICINGHEADER")).toInt(), 0);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from SPECIALPRICING")).toInt(), 0);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from SPECIALPRICINGFORECAST")).toInt(), 0);
    f->close();
}

} // namespace

namespace {

// "By Product": the list shows the product rows, each leading to its
// contract; the in-active ones only when asked for.
TEST_F(SpecialPricingTest, ByProductTheListShowsTheProductRows)
{
    // Fixed numbers are written directly, so no entry through the screen is needed. Row 70 names
    // no status and must show at once, while row 71 is in-active. The style is set before the
    // screen is opened.
    for (const char *sql : {
             "update PRICINGRULES set SPECIALPRICINGSTYLE = 'By Product'",
             "insert into SPECIALPRICINGHEADER (PRICINGCONTRACTNO, SPECIALPRICINGREFERENCE, CUSTOMERSELECTION) "
             "values (7, 'Spring deal', 'C1')",
             "insert into SPECIALPRICING (PRICINGCONTRACTNO, SPECIALPRICINGNO, CODESELECTION) values (7, 70, 'P1')",
             "insert into SPECIALPRICING (PRICINGCONTRACTNO, SPECIALPRICINGNO, CODESELECTION, SPECIALPRICINGSTATUS) "
             "values (7, 71, 'P1', 'InActive')",
         })
        exec(QLatin1String(sql));
    TfrmSpecialPricing *f = open();
    ASSERT_NE(f, nullptr);
    // The number of a product row serves as the sign that the list shows products and not
    // contracts.
    ASSERT_NE(f->DBView->columnByFieldName(QStringLiteral("SPECIALPRICINGNO")), nullptr);
    EXPECT_EQ(f->DBView->model()->rowCount(), 1);
    QTest::mouseClick(f->chbxListStatus, Qt::LeftButton);
    EXPECT_EQ(f->DBView->model()->rowCount(), 2);
    // Both rows belong to contract 7, so the entry side must show its reference whichever of them
    // is current.
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("SPECIALPRICINGREFERENCE")).asString(),
              QStringLiteral("Spring deal"));
    f->close();
}

} // namespace

// "POS Customer" opened with F4 on the sale screen: the blocks its sales
// mode shows, the address pick, the rights, and the save on closing, typed
// into the dialog's editors and read back from the sale's row.
#include "../core/standins.h"
#include "posscreentest.h"

#include "common/pendingbuttonedit.h"
#include "common/recordscreen.h"
#include "core/screenregistry.h"
#include "documents/ordersettings.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"
#include "pos/frmposcustomer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

using pos::TfrmPOS;
using pos::TfrmPOSCustomer;

// Quay Cafe bills to its own address and has two delivery addresses of
// its own; Harbour Marine has one. The customers' price levels and mobile
// numbers are what the dialog shows beside them.
class PosCustomerDialogTest : public postest::PosScreenTest {
protected:
    void SetUp() override
    {
        PosScreenTest::SetUp();
        exec(QStringLiteral("update CUSTOMERMASTER set CUSTOMERADDRESS1='1 Quay St', CUSTOMERPHONE='03-100', "
                            "CUSTOMERFAX='03-101', CUSTOMEREMAIL='orders@quay.example', PRIMARYCONTACT='Quinn', "
                            "PRICELEVEL='Trade', CUSTOMERMOBILE='021-555', DELIVERYADDRESS1='Back Door' "
                            "where CUSTOMER='Quay Cafe'"));
        exec(QStringLiteral("update CUSTOMERMASTER set PRICELEVEL='Marine', CUSTOMERMOBILE='027-777', "
                            "CREDITTERM='30 Days' where CUSTOMER='Harbour Marine'"));
        for (const char *term : {"COD", "30 Days"})
            exec(QStringLiteral("insert into CREDITTERMS (CREDITTERM) values (:T)"),
                 {{QStringLiteral("T"), QLatin1String(term)}});
        struct Address {
            const char *customer, *name, *line1, *line2, *code, *state, *city, *country, *contact, *phone, *fax;
        };
        for (const Address &a :
             {Address{"Quay Cafe", "Warehouse", "12 Dock Rd", "Unit 4", "9010", "Otago", "Dunedin", "NZ", "Ray Dock",
                      "03-111", "03-222"},
              Address{"Quay Cafe", "Kiosk", "Pier 2", "", "9011", "Otago", "Port Chalmers", "NZ", "Kim", "03-333", ""},
              Address{"Harbour Marine", "Slipway", "8 Slip Rd", "", "9020", "Otago", "Dunedin", "NZ", "Sid", "03-444",
                      "03-445"}})
            exec(QStringLiteral("insert into CUSTOMERDADDRESSES (CUSTOMER, DELIVERYNAME, DELIVERYADDRESS1, "
                                "DELIVERYADDRESS2, DELIVERYPOSTALCODE, DELIVERYSTATE, DELIVERYCITY, DELIVERYCOUNTRY, "
                                "DELIVERYCONTACT, DELIVERYPHONE, DELIVERYFAX) values (:C, :N, :A1, :A2, :P, :S, :T, "
                                ":Y, :K, :H, :F)"),
                 {{QStringLiteral("C"), QLatin1String(a.customer)},
                  {QStringLiteral("N"), QLatin1String(a.name)},
                  {QStringLiteral("A1"), QLatin1String(a.line1)},
                  {QStringLiteral("A2"), QLatin1String(a.line2)},
                  {QStringLiteral("P"), QLatin1String(a.code)},
                  {QStringLiteral("S"), QLatin1String(a.state)},
                  {QStringLiteral("T"), QLatin1String(a.city)},
                  {QStringLiteral("Y"), QLatin1String(a.country)},
                  {QStringLiteral("K"), QLatin1String(a.contact)},
                  {QStringLiteral("H"), QLatin1String(a.phone)},
                  {QStringLiteral("F"), QLatin1String(a.fax)}});
        if (ui::TAction *customers = common::MainAction(QStringLiteral("acCustomers")))
            customersEnabled = customers->isEnabled();
        pricingExclusion = documents::orderPriceSettings().AllowPricingMatrixExclusion;
        recordMessages();
    }
    void TearDown() override
    {
        core::RegisterOpenRoutine(QStringLiteral("ShowCustomerMaster"), {});
        if (ui::TAction *customers = common::MainAction(QStringLiteral("acCustomers")))
            customers->setEnabled(customersEnabled);
        documents::orderPriceSettings().AllowPricingMatrixExclusion = pricingExclusion;
        PosScreenTest::TearDown();
    }

    // Every message is answered with its default (or the answer set for
    // its text) and remembered.
    void recordMessages()
    {
        ui::setMessageAnswerer([this](const ui::MessageRequest &r) {
            asked << r.text;
            return answers.contains(r.text) ? answers.value(r.text) : ui::modalResultOf(r.defaultButton);
        });
    }

    // F4 on the sale screen; Drive works the dialog, which is closed with
    // its Close button afterwards when still open.
    void onDialog(TfrmPOS *f, const std::function<void(TfrmPOSCustomer *)> &Drive)
    {
        bool shown = false;
        whenModalUp([](QWidget *m) { return qobject_cast<TfrmPOSCustomer *>(m) != nullptr; },
                    [&shown, Drive](QWidget *m) {
                        QPointer<TfrmPOSCustomer> d(static_cast<TfrmPOSCustomer *>(m));
                        d->activateWindow();
                        (void)QTest::qWaitFor([d] { return !d || d->isActiveWindow(); }, 10000);
                        shown = true;
                        if (d)
                            Drive(d);
                        if (d && d->isVisible())
                            d->btnClose->click();
                    });
        press(f, Qt::Key_F4);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        EXPECT_TRUE(shown) << "F4 brought no customer dialog up";
    }

    // Text typed into an editor of the dialog, which is then left with Tab.
    static void typeInto(QWidget *Editor, const QString &Text)
    {
        Editor->setFocus();
        QCoreApplication::processEvents();
        if (auto *line = qobject_cast<QLineEdit *>(Editor))
            line->selectAll();
        else if (auto *inner = Editor->findChild<QLineEdit *>())
            inner->selectAll();
        if (Text.isEmpty())
            QTest::keyClick(Editor, Qt::Key_Delete);
        for (QChar c : Text) {
            QTest::keyClicks(Editor, QString(c));
            QCoreApplication::processEvents();
        }
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : Editor, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    static void typeDate(ui::TDBDateEdit *Editor, const QDate &Date)
    {
        typeInto(Editor, Date.toString(Editor->displayFormat()));
    }

    // The pick list of delivery addresses: its title, the names it offers,
    // and the row of that name chosen.
    void pickAddress(const QString &Name, QString &Title, QStringList &Offered)
    {
        whenModalUp([](QWidget *m) { return qobject_cast<common::TfrmqryLookup *>(m) != nullptr; },
                    [Name, &Title, &Offered](QWidget *m) {
                        auto *lookup = static_cast<common::TfrmqryLookup *>(m);
                        Title = lookup->windowTitle();
                        ui::TGridDBTableView *view = lookup->DBView;
                        (void)QTest::qWaitFor([view] { return view->dataModel()->rowCount() > 0; }, 5000);
                        int chosen = -1;
                        for (int r = 0; r < view->dataModel()->rowCount(); ++r) {
                            const QString name = view->dataModel()->text(r, 0);
                            Offered << name;
                            if (name == Name)
                                chosen = r;
                        }
                        if (chosen < 0) {
                            ADD_FAILURE() << "no address named " << Name.toStdString();
                            lookup->reject();
                            return;
                        }
                        view->setFocusedRow(chosen);
                        lookup->btnClose->click();
                    });
    }

    // The screen closed whatever its sale holds, for the next case to open
    // it on a new sale.
    void closeScreen()
    {
        if (TfrmPOS *f = pos::OpenPosScreen()) {
            f->pcPOS->setCurrentWidget(f->tsSale);
            f->close();
            delete pos::OpenPosScreen();
        }
        core::loginDialogState() = core::LoginDialogState{};
        QCoreApplication::processEvents();
    }

    // The sale billed to Quay Cafe, typed on the sale screen and saved.
    TfrmPOS *openForQuayCafe()
    {
        TfrmPOS *f = openScreen();
        if (!f)
            return nullptr;
        typeCustomer(f, QStringLiteral("Quay Cafe"));
        return f;
    }

    QStringList asked;
    bool customersEnabled = true;
    bool pricingExclusion = false;
};

// One block by the sales mode: a lay-by's "Layby Start" and "Layby End" are
// FIRSTDATE and SECONDDATE, the workshop's "Required Date" and the retail
// "Delivery Date" the same FIRSTDATE; the delivery date shows only while
// the delivery mode is "Pickup" or "Deliver", also after a change here.
TEST_F(PosCustomerDialogTest, TheSalesModeChoosesTheBlockAndItsDates)
{
    struct Case {
        const char *mode;
        int modeDowns;
        const char *block;
        const char *firstDateEditor;
    };
    const QDate first(2027, 3, 15), second(2027, 4, 14);
    for (const Case &c : {Case{"Retail", 0, "grpRetail", "dtDeliveryDate"},
                          Case{"Workshop", 1, "grpWorkshop", "dtRequiredDate"},
                          Case{"Layby", 2, "grpLayby", "dtLaybyStart"}}) {
        SCOPED_TRACE(c.mode);
        TfrmPOS *f = openForQuayCafe();
        ASSERT_TRUE(f);
        f->cbxSalesMode->setFocus();
        for (int i = 0; i < c.modeDowns; ++i)
            QTest::keyClick(f->cbxSalesMode, Qt::Key_Down);
        QCoreApplication::processEvents();
        press(f, Qt::Key_F6);
        ASSERT_EQ(saleValue(f, QStringLiteral("SALESMODE")).toString(), QLatin1String(c.mode));
        const bool retail = c.modeDowns == 0;
        onDialog(f, [&](TfrmPOSCustomer *d) {
            for (const char *group : {"grpRetail", "grpWorkshop", "grpLayby"})
                EXPECT_EQ(d->findChild<QGroupBox *>(QLatin1String(group))->isVisible(),
                          qstrcmp(group, c.block) == 0)
                    << group;
            auto *date = d->findChild<ui::TDBDateEdit *>(QLatin1String(c.firstDateEditor));
            ASSERT_TRUE(date);
            EXPECT_EQ(date->dataLink().dataField(), QStringLiteral("FIRSTDATE"));
            if (retail) {
                // A new sale delivers over the counter: no date until it is
                // delivered.
                EXPECT_FALSE(d->dtDeliveryDate->isVisible());
                EXPECT_FALSE(d->lblDeliveryDate->isVisible());
                d->cbxDeliveryMode->setFocus();
                QTest::keyClick(d->cbxDeliveryMode, Qt::Key_Down);
                QTest::keyClick(d->cbxDeliveryMode, Qt::Key_Down);
                QCoreApplication::processEvents();
                EXPECT_EQ(d->cbxDeliveryMode->currentText(), QStringLiteral("Deliver"));
                EXPECT_TRUE(d->dtDeliveryDate->isVisible());
                EXPECT_TRUE(d->lblDeliveryDate->isVisible());
            }
            typeDate(date, first);
            if (c.modeDowns == 2) {
                EXPECT_EQ(d->dtLaybyEnd->dataLink().dataField(), QStringLiteral("SECONDDATE"));
                typeDate(d->dtLaybyEnd, second);
            }
        });
        EXPECT_EQ(saleValue(f, QStringLiteral("FIRSTDATE")).toDate(), first);
        if (c.modeDowns == 2) {
            EXPECT_EQ(saleValue(f, QStringLiteral("SECONDDATE")).toDate(), second);
        }
        if (retail) {
            EXPECT_EQ(saleValue(f, QStringLiteral("DELIVERYMODE")).toString(), QStringLiteral("Deliver"));
        }
        closeScreen();
    }
}

// The address pick of the first address line offers the delivery addresses
// of that side's customer only; the one chosen replaces the lines, code,
// state, city, country, contact, phone and fax of that side and nothing of
// the other; the e-mail stays. F3 reaches it from the billing line, the
// button from the delivery line.
TEST_F(PosCustomerDialogTest, AnAddressPickedFillsOneSideAndKeepsItsEmail)
{
    for (const bool billing : {true, false}) {
        SCOPED_TRACE(billing ? "billing, F3" : "delivery, button");
        TfrmPOS *f = openForQuayCafe();
        ASSERT_TRUE(f);
        ASSERT_EQ(saleValue(f, QStringLiteral("BILLINGEMAIL")).toString(), QStringLiteral("orders@quay.example"));
        const QString side = billing ? QStringLiteral("BILLING") : QStringLiteral("DELIVERY");
        const QString other = billing ? QStringLiteral("DELIVERY") : QStringLiteral("BILLING");
        const QString otherLine = saleValue(f, other + QStringLiteral("ADDRESS1")).toString();
        const QString email = saleValue(f, side + QStringLiteral("EMAIL")).toString();
        QString title;
        QStringList offered;
        QString mailedTo;
        coretest::standIns().ComposeEmailTo = [&mailedTo](const QString &address, bool) { mailedTo = address; };
        onDialog(f, [&](TfrmPOSCustomer *d) {
            pickAddress(QStringLiteral("Warehouse"), title, offered);
            if (billing) {
                d->edtBillingAddress1->setFocus();
                QCoreApplication::processEvents();
                EXPECT_TRUE(d->acLookup->isEnabled());
                QTest::keyClick(d->edtBillingAddress1, Qt::Key_F3);
            } else {
                d->edtDeliveryAddress1->clickButton(0);
            }
            QCoreApplication::processEvents();
            EXPECT_EQ((billing ? d->edtBillingAddress1 : d->edtDeliveryAddress1)->text(), QStringLiteral("12 Dock Rd"));
            if (billing) {
                // The billing e-mail kept is the one a new message goes to.
                auto *mail = d->findChild<QAction *>(QStringLiteral("actOpenBillingEmail"));
                ASSERT_TRUE(mail);
                mail->trigger();
                EXPECT_EQ(mailedTo, QStringLiteral("orders@quay.example"));
                // A field F3 does not serve leaves it nothing to look up.
                activate(d);
                d->edtBillingCity->setFocus();
                QCoreApplication::processEvents();
                EXPECT_FALSE(d->acLookup->isEnabled());
                EXPECT_FALSE(d->btnLookup->isEnabled());
            }
        });
        EXPECT_EQ(title, QStringLiteral("Select a Delivery Address"));
        offered.sort();
        EXPECT_EQ(offered, (QStringList{QStringLiteral("Kiosk"), QStringLiteral("Warehouse")}));
        const std::pair<const char *, const char *> expected[] = {
            {"ADDRESS1", "12 Dock Rd"}, {"ADDRESS2", "Unit 4"}, {"ADDRESS3", ""},       {"POSTALCODE", "9010"},
            {"STATE", "Otago"},         {"CITY", "Dunedin"},    {"COUNTRY", "NZ"},      {"CONTACT", "Ray Dock"},
            {"PHONE", "03-111"},        {"FAX", "03-222"}};
        for (const auto &[column, value] : expected)
            EXPECT_EQ(saleValue(f, side + QLatin1String(column)).toString(), QLatin1String(value)) << column;
        EXPECT_EQ(saleValue(f, side + QStringLiteral("EMAIL")).toString(), email);
        EXPECT_EQ(saleValue(f, other + QStringLiteral("ADDRESS1")).toString(), otherLine);
        coretest::standIns().ComposeEmailTo = {};
        closeScreen();
    }
}

// Without the customers action the master does not open and "Terms" takes
// nothing; with it, F4 opens the master at the billing customer, and the
// customer the master hands back becomes the billing customer with its
// terms, its price level and mobile shown, the change saved on closing and
// the lines priced again on the sale screen's question.
TEST_F(PosCustomerDialogTest, TheCustomersRightOpensTheMasterAndTheTerms)
{
    for (const bool right : {false, true}) {
        SCOPED_TRACE(right ? "with the right" : "without");
        TfrmPOS *f = openForQuayCafe();
        ASSERT_TRUE(f);
        press(f, Qt::Key_F11, Qt::ShiftModifier);
        press(f, Qt::Key_F5);
        scan(f, QStringLiteral("BOLT-M8"));
        press(f, Qt::Key_F6);
        ASSERT_TRUE(QTest::qWaitFor([&] { return committed(QStringLiteral("select count(*) from POSLINES where "
                                                                          "SALENUMBER = :S"),
                                                           {{QStringLiteral("S"), f->CurrentSaleNumber}})
                                                     .toInt() == 1; },
                                    5000));
        ui::TAction *customers = common::MainAction(QStringLiteral("acCustomers"));
        ASSERT_TRUE(customers);
        customers->setEnabled(right);
        QList<QVariantList> opened;
        core::RegisterOpenRoutine(QStringLiteral("ShowCustomerMaster"), [&opened](const QVariantList &args) {
            opened << args;
            return QVariant();
        });
        asked.clear();
        onDialog(f, [&](TfrmPOSCustomer *d) {
            EXPECT_EQ(d->edtTerms->isEnabled(), right);
            EXPECT_EQ(d->btnCustomers->isEnabled(), right);
            EXPECT_EQ(d->edtPriceLevel->text(), QStringLiteral("Trade"));
            EXPECT_EQ(d->edtBillingMobile->text(), QStringLiteral("021-555"));
            EXPECT_TRUE(d->edtPriceLevel->isReadOnly());
            EXPECT_TRUE(d->edtBillingMobile->isReadOnly());
            typeInto(d->edtTerms, QStringLiteral("COD"));
            EXPECT_EQ(d->Header.fieldByName(QStringLiteral("CREDITTERM")).asString(),
                      right ? QStringLiteral("COD") : QString());
            d->edtBillingContact->setFocus();
            QTest::keyClick(d->edtBillingContact, Qt::Key_F4);
            QCoreApplication::processEvents();
            if (!right)
                return;
            // The master closing on another customer hands it back.
            common::SetPendingButtonEditValue(QStringLiteral("Harbour Marine"));
            QCoreApplication::processEvents();
            EXPECT_EQ(d->edtBillingCustomer->text(), QStringLiteral("Harbour Marine"));
            EXPECT_EQ(d->edtPriceLevel->text(), QStringLiteral("Marine"));
            EXPECT_EQ(d->edtBillingMobile->text(), QStringLiteral("027-777"));
        });
        if (right) {
            ASSERT_EQ(opened.size(), 1);
            EXPECT_EQ(opened.first().value(0).toString(), QStringLiteral("Quay Cafe"));
            EXPECT_EQ(saleValue(f, QStringLiteral("BILLINGCUSTOMER")).toString(), QStringLiteral("Harbour Marine"));
            EXPECT_TRUE(asked.contains(QStringLiteral("Would you like to recalculate line prices?"))) << asked.join('|').toStdString();
            // The new customer brings its own terms.
            EXPECT_EQ(saleValue(f, QStringLiteral("CREDITTERM")).toString(), QStringLiteral("30 Days"));
        } else {
            EXPECT_TRUE(opened.isEmpty());
            EXPECT_EQ(saleValue(f, QStringLiteral("BILLINGCUSTOMER")).toString(), QStringLiteral("Quay Cafe"));
            EXPECT_TRUE(saleValue(f, QStringLiteral("CREDITTERM")).toString().isEmpty());
        }
        closeScreen();
    }
}

// "No Pricing Matrix Rules" only for a user who may exclude a sale from the
// pricing matrix; ticked, it is stored with the sale.
TEST_F(PosCustomerDialogTest, OnlyAUserAllowedSeesThePricingMatrixBox)
{
    for (const bool allowed : {false, true}) {
        SCOPED_TRACE(allowed ? "allowed" : "not allowed");
        documents::orderPriceSettings().AllowPricingMatrixExclusion = allowed;
        TfrmPOS *f = openForQuayCafe();
        ASSERT_TRUE(f);
        onDialog(f, [&](TfrmPOSCustomer *d) {
            EXPECT_EQ(d->chkExcludeFromPricingMatrix->isVisible(), allowed);
            if (!allowed)
                return;
            d->chkExcludeFromPricingMatrix->setFocus();
            QTest::keyClick(d->chkExcludeFromPricingMatrix, Qt::Key_Space);
            QCoreApplication::processEvents();
        });
        EXPECT_EQ(saleValue(f, QStringLiteral("EXCLUDEFROMPRICINGMATRIX")).toInt(), allowed ? 1 : 0);
        closeScreen();
    }
}

// Closing saves what was typed. A save the sale refuses keeps the dialog
// open: a blank billing customer with the typed reference still pending,
// saved once the customer is typed again; an invoiced sale takes nothing.
TEST_F(PosCustomerDialogTest, ClosingSavesAndARefusedSaveKeepsTheDialogOpen)
{
    TfrmPOS *f = openForQuayCafe();
    ASSERT_TRUE(f);
    asked.clear();
    onDialog(f, [&](TfrmPOSCustomer *d) {
        typeInto(d->edtRetailPurchaseRef, QStringLiteral("PO-881"));
        typeInto(d->edtDeliveryCustomer, QStringLiteral("Harbour Marine"));
        EXPECT_EQ(d->edtDeliveryMobile->text(), QStringLiteral("027-777"));
        typeInto(d->edtBillingCustomer, QString());
        d->btnClose->click();
        QCoreApplication::processEvents();
        EXPECT_TRUE(asked.contains(QStringLiteral("Please select a Billing Customer"))) << asked.join('|').toStdString();
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(d->Header.isEditing());
        EXPECT_EQ(d->edtRetailPurchaseRef->text(), QStringLiteral("PO-881"));
        EXPECT_TRUE(saleValue(f, QStringLiteral("PURCHASEREFERENCE")).toString().isEmpty());
        typeInto(d->edtBillingCustomer, QStringLiteral("Quay Cafe"));
        d->btnClose->click();
        QCoreApplication::processEvents();
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(saleValue(f, QStringLiteral("PURCHASEREFERENCE")).toString(), QStringLiteral("PO-881"));
    EXPECT_EQ(saleValue(f, QStringLiteral("BILLINGCUSTOMER")).toString(), QStringLiteral("Quay Cafe"));
    // The billing customer typed again is delivered to as well.
    EXPECT_EQ(saleValue(f, QStringLiteral("DELIVERYCUSTOMER")).toString(), QStringLiteral("Quay Cafe"));

    // Invoiced meanwhile (by the payment screen of another till).
    exec(QStringLiteral("update POSHEADER set INVOICENUMBER='INV-9', SALESTATUS='Invoiced' where SALENUMBER = :S"),
         {{QStringLiteral("S"), f->CurrentSaleNumber}});
    f->qryMasterEntry_->refreshRecord();
    asked.clear();
    onDialog(f, [&](TfrmPOSCustomer *d) {
        typeInto(d->edtRetailPurchaseRef, QStringLiteral("PO-999"));
        d->btnClose->click();
        QCoreApplication::processEvents();
        EXPECT_TRUE(asked.contains(QStringLiteral("Sorry this POS Order has been Invoiced")));
        EXPECT_TRUE(d->isVisible());
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(d->edtRetailPurchaseRef->text(), QStringLiteral("PO-881"));
    });
    EXPECT_EQ(saleValue(f, QStringLiteral("PURCHASEREFERENCE")).toString(), QStringLiteral("PO-881"));
}

// After the dialog the operator is back where F4 was pressed: in the lines
// grid on a new line, or in the box of the customer panel.
TEST_F(PosCustomerDialogTest, TheFocusComesBackWhereItWas)
{
    TfrmPOS *f = openScreen();
    ASSERT_TRUE(f);
    ASSERT_EQ(f->qryDetailLines_->state(), db::DataSetState::Insert);
    onDialog(f, [](TfrmPOSCustomer *) {});
    QWidget *focus = f->focusWidget();
    EXPECT_TRUE(focus == f->DBViewPOSLines || f->DBViewPOSLines->isAncestorOf(focus));
    EXPECT_EQ(f->qryDetailLines_->state(), db::DataSetState::Insert);

    f->memInstructions->setFocus();
    QCoreApplication::processEvents();
    onDialog(f, [](TfrmPOSCustomer *) {});
    EXPECT_EQ(f->focusWidget(), f->memInstructions);
}

} // namespace

// The customer's dialogs: "Credit Settings" over the master's own entry row
// with the current balances, and "Additional Addresses" of one customer.
#include "crmtest.h"

#include "crm/customers/customerrecord.h"
#include "crm/customers/frmadditionaladdress.h"
#include "crm/customers/frmcreditsettings.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace {

using crm::TfrmCustomerMaster;

// Each test starts with one customer, Harbour Marine, whose documents are chosen so that every
// balance has something to count and something to leave out. The expected figures are 2000
// outstanding, 500 in open orders, 350 unapplied and 5850 available. They depend on all the rows
// below together, so changing one amount here means recalculating the figures in the tests that
// check them.
class CreditSettingsTest : public crmtest::CrmTest {
protected:
    void SetUp() override
    {
        // The base fixture has to be set up first, because the helpers used below come from it.
        CrmTest::SetUp();
        addCustomer(QStringLiteral("Harbour Marine"));
        // The update has no where clause, which is fine only while Harbour Marine is the one
        // customer in the table. The limit of 8000 is the starting point for the available credit,
        // and the flag set to 1 is what the first test's click turns off.
        exec(QStringLiteral("update CUSTOMERMASTER set CREDITLIMIT=8000, CREDITLIMITAPPLIES=1"));
        // Outstanding invoices come to 2000: I1 owes 2000, and I2's 500 is cancelled by the
        // payment of 500. Open orders come to 500: job J1 has 1500 less 1000 invoiced and counts
        // by its billing customer although its customer is Other Ltd, while S1 is closed and its
        // 900 is left out. Unapplied payments come to 350: 200 divided by the rate 0.8 is 250,
        // plus the deposit of 100, whose rate of 0 works as 1.
        const QStringList documents = {
            // What an invoice owes follows its lines.
            "insert into SALESINVOICEHEADER (INVOICENUMBER, CUSTOMER) values ('I1', 'Harbour Marine')",
            "insert into SALESINVOICELINES (INVOICENUMBER, LINENUMBER, EXTENDEDNETTPRICE) values ('I1', 10, 2000)",
            "insert into SALESINVOICEHEADER (INVOICENUMBER, CUSTOMER) values ('I2', 'Harbour Marine')",
            "insert into SALESINVOICELINES (INVOICENUMBER, LINENUMBER, EXTENDEDNETTPRICE) values ('I2', 10, 500)",
            "insert into CUSTOMERPAYMENTTRANS (PAYMENTNUMBER, INVOICENUMBER, APPLIEDAMOUNT) values (9, 'I2', 500)",
            "insert into JOBHEADER (ORDERNUMBER, CUSTOMER, BILLINGCUSTOMER, ORDERSTATUS, ORIGINALTOTALAMOUNT, "
            "INVOICEDTOTALAMOUNT) values ('J1', 'Other Ltd', 'Harbour Marine', 'Open', 1500, 1000)",
            "insert into SALESHEADER (ORDERNUMBER, CUSTOMER, BILLINGCUSTOMER, ORDERSTATUS, LOCALORIGTOTALAMOUNT, "
            "LOCALINVOICEDTOTALAMOUNT) values ('S1', 'Harbour Marine', 'Harbour Marine', 'Closed', 900, 0)",
            "insert into CUSTOMERPAYMENTS (PAYMENTNUMBER, CUSTOMER, PAYMENTSTATUS, PAYMENTSTYLE, PAYMENTAMOUNT, "
            "EXCHANGERATE) values (1, 'Harbour Marine', 'Partially Applied', 'Received Payment', 200, 0.8)",
            "insert into CUSTOMERDEPOSITS (DEPOSITNUMBER, CUSTOMER, DEPOSITSTATUS, UNAPPLIEDAMOUNT, EXCHANGERATE) "
            "values (1, 'Harbour Marine', 'Un-Applied', 100, 0)"};
        for (const QString &sql : documents)
            exec(sql);
        // Comes after the direct inserts and before a screen or CustomerCreditFigures reads them;
        // tests that insert more rows call it again for the same reason.
        refreshReads();
    }

    // Formats the expected figure with the default locale and two decimals, as the dialog shows
    // it, so the comparison does not depend on the separators of the machine running the test.
    static QString amount(const char *value) { return db::Decimal::parse(QLatin1String(value)).toLocaleString(QLocale(), 2); }
};

// Opens the dialog on a stored customer, unticks the limit and presses OK, then follows that
// change through three stages: pending on the master's row, still absent from the database, and
// stored once the master is closed with Yes.
TEST_F(CreditSettingsTest, ShowsTheCurrentBalancesAndEditsTheMastersRow)
{
    TfrmCustomerMaster *f = openOn(QStringLiteral("Harbour Marine"));
    ASSERT_NE(f, nullptr);
    // These locals are filled inside the handler and checked after the dialog has closed. Their
    // starting values fail the later checks, so a handler that did not run cannot pass unnoticed.
    QStringList shown;
    bool hiddenAtOnce = false;
    QString limitKept;
    bool okIsDefault = false;
    QString title;
    // The handler has to be registered before the button is clicked, because that click does not
    // return until the modal dialog closes. Capturing by reference works since the handler runs
    // during the click, while the locals still exist.
    whenModal([&](QWidget *modal) {
        auto *d = qobject_cast<crm::TfrmCreditSettings *>(modal);
        // An ASSERT returns only from the lambda it stands in, not from the test, so the checks
        // after the click still run.
        ASSERT_NE(d, nullptr);
        title = d->windowTitle();
        // The order here must match the expected list after the dialog: invoices, orders,
        // payments, available credit.
        shown = {d->edtOutstandingInvoices->text(), d->edtOpenOrders->text(), d->edtUnappliedPayments->text(),
                 d->edtAvailableCredit->text()};
        // Shows that the figure was visible before the click, so finding it hidden afterwards is
        // really the effect of the tick box.
        EXPECT_TRUE(d->edtAvailableCredit->isVisible());
        // A click toggles, and the box starts ticked because SetUp stores CREDITLIMITAPPLIES as 1,
        // so this turns the limit off.
        d->findChild<QCheckBox *>(QStringLiteral("chbxCreditLimitApplies"))->click();
        // Read while the dialog is still open: the figure and its caption have to go, and the
        // limit has to lock, at the click itself and not only after OK.
        hiddenAtOnce = !d->edtAvailableCredit->isVisible() && !d->lblAvailableCredit->isVisible()
            && !d->findChild<QWidget *>(QStringLiteral("edtCreditLimit"))->isEnabled();
        // Reads the field from the master form, not from the dialog, since both work on the same
        // row. Turning the limit off must leave the amount itself in place.
        limitKept = field(f, "CREDITLIMIT").asString();
        okIsDefault = d->btnOK->isDefault() && d->btnOK->text() == QStringLiteral("&OK");
        d->btnOK->click();
    });
    f->component<QPushButton>("btnCreditSettings")->click();
    EXPECT_EQ(title, QStringLiteral("Credit Settings"));
    // The last figure is the limit less what is owed and ordered, plus what is unapplied: 8000 -
    // 2000 - 500 + 350 = 5850.
    EXPECT_EQ(shown, (QStringList{amount("2000"), amount("500"), amount("350"), amount("5850")}));
    EXPECT_TRUE(hiddenAtOnce);
    EXPECT_TRUE(okIsDefault);
    EXPECT_EQ(db::Decimal::parse(limitKept), db::Decimal(8000));

    // The change waits for the master's save.
    EXPECT_TRUE(f->qryMasterEntry_->isEditing());
    // OK in the dialog has only changed the row in memory, so the stored flag is still 1 although
    // the master's field is already off.
    EXPECT_EQ(committed(QStringLiteral("select CREDITLIMITAPPLIES from CUSTOMERMASTER")).toInt(), 1);
    // The answer must be in place before close(), which asks whether to save. Yes stores the
    // pending row.
    answerQuestions(ui::mrYes);
    // Empties the record of messages so that the list compared below holds just the question asked
    // by close().
    ui::clearShownMessages();
    f->close();
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Do you wish to save pending changes?")});
    EXPECT_EQ(committed(QStringLiteral("select CREDITLIMITAPPLIES from CUSTOMERMASTER")).toInt(), 0);
    // The stored limit survives being switched off, so ticking the box again later would find the
    // old amount.
    EXPECT_EQ(committed(QStringLiteral("select CREDITLIMIT from CUSTOMERMASTER")).toString(), QStringLiteral("8000.00"));
}

// The dialog only changes the master's entry row: opened on a new
// customer it saves nothing, and a Cancel then gives up the customer with
// the limit typed; opened on a customer being edited, the edit waits too.
TEST_F(CreditSettingsTest, OpeningTheDialogSavesNothingAndItsChangesStayPendingWithTheMaster)
{
    TfrmCustomerMaster *f = openFromMenu();
    ASSERT_NE(f, nullptr);
    QTest::keyClick(f, Qt::Key_F5);
    // The checks further down compare against this state, so the test stops here if F5 did not
    // start a new row.
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    QTest::keyClicks(f->component<QLineEdit>("edtCustomer"), QStringLiteral("Kestrel Joinery"));
    // Only prepares the handler for the next modal dialog and opens nothing itself, so each call
    // has to be followed by a click on the Credit Settings button. The inner lambda copies the
    // limit because it runs after this one has returned, when the reference may no longer be
    // valid.
    const auto setLimit = [this](const QString &limit) {
        whenModal([limit](QWidget *modal) {
            auto *d = qobject_cast<crm::TfrmCreditSettings *>(modal);
            ASSERT_NE(d, nullptr);
            // The box is clicked only when it is off, as a click on a ticked box would turn the
            // limit off. It has to be on before typing, because the limit's edit is disabled
            // without it.
            auto *applies = d->findChild<QCheckBox *>(QStringLiteral("chbxCreditLimitApplies"));
            if (!applies->isChecked())
                applies->click();
            auto *edit = d->findChild<QLineEdit *>(QStringLiteral("edtCreditLimit"));
            edit->setFocus();
            // Selecting the old text makes the typed limit replace it; otherwise 9500 would be
            // added to the 8000 already shown.
            edit->selectAll();
            QTest::keyClicks(edit, limit);
            // Tab leaves the edit as a user would, so the typed text reaches the field before OK
            // is pressed.
            QTest::keyClick(edit, Qt::Key_Tab);
            QCoreApplication::processEvents();
            d->btnOK->click();
        });
    };
    const QString kestrel = QStringLiteral("select count(*) from CUSTOMERMASTER where CUSTOMER='Kestrel Joinery'");
    setLimit(QStringLiteral("5000"));
    f->component<QPushButton>("btnCreditSettings")->click();
    QCoreApplication::processEvents();
    // Counts the customer in the database: zero rows, although the dialog was closed with OK and
    // the name and limit are on the entry row.
    EXPECT_EQ(count(kestrel), 0);
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    EXPECT_EQ(field(f, "CUSTOMER").asString(), QStringLiteral("Kestrel Joinery"));
    EXPECT_EQ(crm::MoneyValue(field(f, "CREDITLIMIT").value()), db::Decimal(5000));
    EXPECT_TRUE(field(f, "CREDITLIMITAPPLIES").asBool());

    // Set before Escape so that a question about giving up the new customer is answered with Yes
    // and does not hold up the test.
    answerQuestions(ui::mrYes);
    activate(f);
    // Sends the key where a real key press would go, to the focused widget if it lies inside this
    // form and otherwise to the form. The focus is looked up at each press, because it moves
    // between the two uses.
    const auto press = [f](Qt::Key key) {
        QWidget *at = QApplication::focusWidget();
        QTest::keyClick(at && f->isAncestorOf(at) ? at : f, key);
    };
    press(Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(f->qryMasterEntry_->isEditing());
    EXPECT_EQ(count(kestrel), 0);
    // Only Harbour Marine from SetUp is left, so the cancelled customer was not stored under some
    // other name either.
    EXPECT_EQ(count(QStringLiteral("select count(*) from CUSTOMERMASTER")), 1);

    // An existing customer being edited: the phone typed is not saved by
    // opening the dialog; the master's save stores both.
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("CUSTOMER"), QStringLiteral("Harbour Marine")));
    f->showEntryPage();
    auto *phone = f->component<QLineEdit>("edtPhone");
    phone->setFocus();
    QTest::keyClicks(phone, QStringLiteral("555 0101"));
    // Typing in the phone edit is what put the row into Edit; the test did not ask for it.
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Edit);
    setLimit(QStringLiteral("9500"));
    f->component<QPushButton>("btnCreditSettings")->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Edit);
    // There is one customer in the table, so the select needs no where clause. A phone that is
    // still null shows that opening the dialog did not post the row first.
    EXPECT_TRUE(committed(QStringLiteral("select CUSTOMERPHONE from CUSTOMERMASTER")).isNull());
    EXPECT_EQ(committed(QStringLiteral("select CREDITLIMIT from CUSTOMERMASTER")).toString(), QStringLiteral("8000.00"));
    activate(f);
    press(Qt::Key_F6);
    EXPECT_FALSE(f->qryMasterEntry_->isEditing()) << messageTexts().join('|').toStdString();
    // Joining both columns checks them in one read, and as a null in SQL makes the whole joined
    // value null, a missing phone or limit would fail it too.
    EXPECT_EQ(committed(QStringLiteral("select CUSTOMERPHONE || '/' || CREDITLIMIT from CUSTOMERMASTER")).toString(),
              QStringLiteral("555 0101/9500.00"));
}

// Every caption of the customer's Detail page and of Credit Settings names
// its field: screen readers and keyboard users reach the field by what its
// label says (the current balances among them), and a caption a rule
// changes renames its field.
TEST_F(CreditSettingsTest, EveryCaptionNamesItsField)
{
    // The labels with a buddy under Root, and what is wrong with any.
    const auto unnamed = [](QWidget *root, int *labelled) {
        // Collecting the mismatches instead of stopping at the first lets one failure show all the
        // fields whose name is wrong.
        QStringList wrong;
        for (QLabel *label : root->findChildren<QLabel *>()) {
            QWidget *field = label->buddy();
            // A label without a buddy names no field, and one without text has no caption to
            // compare, so both are passed over and not counted.
            if (!field || label->text().isEmpty())
                continue;
            // Counts the labels actually compared, so that the callers can tell an empty list of
            // faults from a form where nothing was looked at.
            ++*labelled;
            // The ampersand only marks the shortcut letter and is not part of the spoken name: a
            // caption of "&Phone" is compared as "Phone".
            const QString caption = QString(label->text()).remove(QLatin1Char('&')).trimmed();
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(field);
            // A field without an accessible interface gets an empty name, which then differs from
            // its caption and is reported.
            const QString name = accessible ? accessible->text(QAccessible::Name) : QString();
            // A drop-down reads its value as its name on some platforms and
            // names itself through its label there.
            if (qobject_cast<QComboBox *>(field) ? field->accessibleName() != caption : name != caption)
                wrong << caption + QStringLiteral(" -> ") + field->objectName() + QStringLiteral(" '") + name
                           + QLatin1Char('\'');
        }
        return wrong;
    };
    TfrmCustomerMaster *f = openOn(QStringLiteral("Harbour Marine"));
    ASSERT_NE(f, nullptr);
    int labelled = 0;
    EXPECT_EQ(unnamed(f, &labelled), QStringList());
    // Without this the check above would also pass on a form whose labels had lost their buddies.
    EXPECT_GT(labelled, 20);

    QStringList figures, wrong;
    int dialogLabelled = 0;
    whenModal([&](QWidget *modal) {
        auto *d = qobject_cast<crm::TfrmCreditSettings *>(modal);
        ASSERT_NE(d, nullptr);
        wrong = unnamed(d, &dialogLabelled);
        // The four balances are read by field and not through their labels, because a balance
        // whose label had no buddy would be skipped by the shared check.
        for (QLineEdit *figure : {d->edtOutstandingInvoices, d->edtOpenOrders, d->edtUnappliedPayments, d->edtAvailableCredit})
            figures << QAccessible::queryAccessibleInterface(figure)->text(QAccessible::Name);
        d->btnOK->click();
    });
    f->component<QPushButton>("btnCreditSettings")->click();
    EXPECT_EQ(wrong, QStringList());
    EXPECT_GE(dialogLabelled, 9);
    EXPECT_EQ(figures, (QStringList{QStringLiteral("Outstanding Invoices"), QStringLiteral("Open Orders"),
                                    QStringLiteral("Un-Applied Payments"), QStringLiteral("Current Available Credit")}));
    // Drops whatever is still pending on the entry row, so the test ends without unsaved changes.
    f->qryMasterEntry_->cancel();
}

// Calls the calculation directly, without a form. Dock Supplies has no rows at all, so its sums
// must come out as 0, and the whole 8000 stays available.
TEST_F(CreditSettingsTest, ACustomerWithoutDocumentsHasTheWholeLimitAvailable)
{
    const crm::CreditFigures none = crm::CustomerCreditFigures(QStringLiteral("Dock Supplies"));
    EXPECT_EQ(none.outstandingInvoices, db::Decimal(0));
    EXPECT_EQ(none.openOrders, db::Decimal(0));
    EXPECT_EQ(none.unappliedPayments, db::Decimal(0));
    EXPECT_EQ(none.availableCredit(db::Decimal(8000)), db::Decimal(8000));
    // Payments that are applied, or are not received payments, count for nothing.
    exec(QStringLiteral("insert into CUSTOMERPAYMENTS (PAYMENTNUMBER, CUSTOMER, PAYMENTSTATUS, PAYMENTSTYLE, "
                        "PAYMENTAMOUNT, EXCHANGERATE) values (2, 'Harbour Marine', 'Fully Applied', "
                        "'Received Payment', 0, 1)"));
    exec(QStringLiteral("insert into CUSTOMERPAYMENTS (PAYMENTNUMBER, CUSTOMER, PAYMENTSTATUS, PAYMENTSTYLE, "
                        "PAYMENTAMOUNT) values (3, 'Harbour Marine', 'Received', 'Use Customer Deposit', 70)"));
    // A rate left out counts as 1.
    exec(QStringLiteral("insert into CUSTOMERDEPOSITS (DEPOSITNUMBER, CUSTOMER, DEPOSITSTATUS, UNAPPLIEDAMOUNT) "
                        "values (2, 'Harbour Marine', 'Un-Applied', 25)"));
    refreshReads();
    // The 350 from SetUp plus the new deposit of 25 gives 375. Had the 70 taken from a customer
    // deposit been counted as well, it would be 445.
    EXPECT_EQ(crm::CustomerCreditFigures(QStringLiteral("Harbour Marine")).unappliedPayments, db::Decimal(375));
}

// Opens the address form the way the program does and gives the tests short ways to fill its entry
// row and count what was stored.
class AdditionalAddressTest : public crmtest::CrmTest {
protected:
    // ShowAdditionalAddresses hands nothing back, so the form is looked for among the
    // application's windows. Hidden ones are skipped because a form closed earlier in the test may
    // still exist. The result is null when none is visible, which callers check before use.
    static crm::TfrmAdditionalAddress *openAddresses(const QString &customer)
    {
        crm::ShowAdditionalAddresses(customer);
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<crm::TfrmAdditionalAddress *>(w); f && f->isVisible()) {
                activate(f);
                return f;
            }
        return nullptr;
    }
    // Writes to the dataset and not through the edit on screen, so the row must already be in
    // Insert or Edit; the tests press F5 first.
    static void setField(crm::TfrmAdditionalAddress *f, const char *name, const QString &value)
    {
        f->qryMasterEntry_->fieldByName(QLatin1String(name)).setValue(value);
    }
    // Counts in the database and not in the form's list, so a row that is still pending does not
    // count.
    int addresses(const QString &customer) const
    {
        return count(QStringLiteral("select count(*) from CUSTOMERDADDRESSES where CUSTOMER=:C"),
                     {{QStringLiteral("C"), customer}});
    }
};

TEST_F(AdditionalAddressTest, TheCustomersAddressesWithNamesUniquePerCustomer)
{
    addCustomer(QStringLiteral("Harbour Marine"));
    addCustomer(QStringLiteral("Dock Supplies"));
    // An address of the other customer, there to show that the form opened for Harbour Marine
    // leaves it out and that Dock Supplies still has it later.
    exec(QStringLiteral("insert into CUSTOMERDADDRESSES (CUSTOMER, DELIVERYNAME) values ('Dock Supplies', 'Depot')"));
    refreshReads();
    crm::TfrmAdditionalAddress *f = openAddresses(QStringLiteral("Harbour Marine"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Additional Addresses"));
    EXPECT_FALSE(f->DBView->columnByFieldName(QStringLiteral("CUSTOMER"))->isVisible());
    // Empty although the table holds Depot, which proves that the list is limited to the customer
    // it was opened for.
    EXPECT_TRUE(f->qryMaster_->isEmpty());

    QTest::keyClick(f, Qt::Key_F5);
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    // The customer comes from how the form was opened and its edit is locked, so the only key the
    // user supplies is the address name.
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("CUSTOMER")).asString(), QStringLiteral("Harbour Marine"));
    EXPECT_FALSE(f->component<QWidget>("edtCustomer")->isEnabled());
    EXPECT_TRUE(f->component<QWidget>("edtDeliveryName")->isEnabled());

    ui::clearShownMessages();
    // Saved without a name: the row has to be refused but stay in editing, so that the user can
    // correct it and save again.
    save(f);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please enter an Address Name"));
    EXPECT_TRUE(f->qryMasterEntry_->isEditing());

    setField(f, "DELIVERYNAME", QStringLiteral("Wharf Store"));
    save(f);
    EXPECT_FALSE(f->qryMasterEntry_->isEditing()) << messageTexts().join('|').toStdString();
    EXPECT_EQ(addresses(QStringLiteral("Harbour Marine")), 1);
    // Once stored, the name identifies the address and can no longer be typed over.
    EXPECT_FALSE(f->component<QWidget>("edtDeliveryName")->isEnabled());

    // A second one of the name, in any letter case, is refused.
    QTest::keyClick(f, Qt::Key_F5);
    setField(f, "DELIVERYNAME", QStringLiteral("WHARF STORE"));
    ui::clearShownMessages();
    save(f);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Sorry - Duplicates are not allowed"));
    EXPECT_TRUE(f->qryMasterEntry_->isEditing());
    EXPECT_EQ(addresses(QStringLiteral("Harbour Marine")), 1);
    // Escape on a changed row may ask before giving it up, so the answer is set first.
    answerQuestions(ui::mrYes);
    QTest::keyClick(f, Qt::Key_Escape);
    EXPECT_FALSE(f->qryMasterEntry_->isEditing());
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);
    f->close();

    // Another customer may use the name.
    f = openAddresses(QStringLiteral("Dock Supplies"));
    ASSERT_NE(f, nullptr);
    // Just Depot is listed: the Wharf Store saved for Harbour Marine does not appear here.
    EXPECT_EQ(f->qryMaster_->recordCount(), 1);
    QTest::keyClick(f, Qt::Key_F5);
    setField(f, "DELIVERYNAME", QStringLiteral("Wharf Store"));
    ui::clearShownMessages();
    save(f);
    EXPECT_FALSE(f->qryMasterEntry_->isEditing()) << messageTexts().join('|').toStdString();
    // Depot and the new Wharf Store make two, so the duplicate check looks at name and customer
    // together.
    EXPECT_EQ(addresses(QStringLiteral("Dock Supplies")), 2);
}

// An empty customer turns the form into a list over all customers: the customer column appears,
// and a new row cannot be saved because nothing fills in its customer.
TEST_F(AdditionalAddressTest, WithoutACustomerEveryAddressIsListedAndNoneCanBeMade)
{
    addCustomer(QStringLiteral("Dock Supplies"));
    exec(QStringLiteral("insert into CUSTOMERDADDRESSES (CUSTOMER, DELIVERYNAME) values ('Dock Supplies', 'Depot')"));
    exec(QStringLiteral("insert into CUSTOMERDADDRESSES (CUSTOMER, DELIVERYNAME) values ('Harbour Marine', 'Quay')"));
    refreshReads();
    crm::TfrmAdditionalAddress *f = openAddresses(QString());
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->DBView->columnByFieldName(QStringLiteral("CUSTOMER"))->isVisible());
    EXPECT_EQ(f->qryMaster_->recordCount(), 2);
    QTest::keyClick(f, Qt::Key_F5);
    // The name is given so that the missing customer is the one thing left for the save to refuse.
    setField(f, "DELIVERYNAME", QStringLiteral("Yard"));
    ui::clearShownMessages();
    save(f);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please enter a Customer Name"));
}

} // namespace

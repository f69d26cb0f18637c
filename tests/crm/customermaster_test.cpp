// The Customers screen as a user works it: a new customer from the menu
// with the company's defaults, the checks before a save in their order, the
// primary contact made on request, the enable rules and the service level,
// opening on a customer and add mode handing the customer back.
#include "crmtest.h"

#include "common/lookupeditors.h"
#include "core/additionalfieldeditors.h"
#include "platform/ui/verticalgrid.h"
#include "crm/crmsettings.h"
#include "common/pendingbuttonedit.h"
#include "platform/ui/grideditors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

using crm::TfrmCustomerMaster;

// Each case drives the real screen through two datasets that must not be confused: qryMaster_ is
// the list and qryMasterEntry_ is the one customer being entered or edited. A case opens the
// screen, changes the entry by keystrokes, clicks or setField, saves, and then compares the
// dataset state, the messages shown and the rows in the database.
class CustomerMasterTest : public crmtest::CrmTest {
protected:
    // Reads the list's current row, not the entry, so a case can tell whether the list has
    // followed a save or a move.
    static QString listCustomer(TfrmCustomerMaster *f)
    {
        return f->qryMaster_->fieldByName(QStringLiteral("CUSTOMER")).asString();
    }
    // Sets a field of the entry as a control would, putting it in edit.
    static void setField(TfrmCustomerMaster *f, const char *name, const QVariant &value)
    {
        // An entry in Insert already counts as editing, so edit() is left alone there and the
        // state stays Insert. The cases that check for Insert after a refused save rely on this.
        if (!f->qryMasterEntry_->isEditing())
            f->qryMasterEntry_->edit();
        // The value goes straight into the dataset field and passes by the control, so key
        // handling and the checks made on leaving a field are not exercised. Cases about those
        // type into the widget instead.
        field(f, name).setValue(value);
    }
    // Both sides are put in upper case, so HARBOUR MARINE counts as Harbour Marine. A duplicate
    // saved in another letter case would therefore give 2, not 1.
    int customers(const QString &name) const
    {
        return count(QStringLiteral("select count(*) from CUSTOMERMASTER where upper(CUSTOMER)=upper(:C)"),
                     {{QStringLiteral("C"), name}});
    }
};

// Follows one customer from the list to the Detail page and back: F5 starts the insert, F6 posts
// it, and the return to the list must find the new row current and the screen's own controls back
// in their first state.
TEST_F(CustomerMasterTest, AddFromTheMenuStartsWithTheCompanyDefaultsAndListsTheSavedCustomer)
{
    TfrmCustomerMaster *f = openFromMenu();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Customers"));
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);
    EXPECT_FALSE(f->pnlRecordNavigator->isVisible());
    EXPECT_FALSE(f->chbxListStatus->isChecked());
    EXPECT_EQ(f->chbxListStatus->text(), QStringLiteral("Include In-Active Status"));

    // The key goes to the form, not to a button. It has to change the page, put the focus in the
    // name and start the insert, and the checks that follow take these one by one.
    QTest::keyClick(f, Qt::Key_F5);
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_EQ(f->component<QTabWidget>("pcSettings")->currentIndex(), 0);
    auto *name = f->component<QLineEdit>("edtCustomer");
    EXPECT_TRUE(name->isEnabled());
    EXPECT_TRUE(name->hasFocus());
    EXPECT_TRUE(f->pnlRecordNavigator->isVisible());
    // The two addresses side by side; no empty panel beside the page.
    auto *postal = f->component<QWidget>("grpPostalAddress");
    auto *physical = f->component<QWidget>("grpPhysicalAddress");
    EXPECT_EQ(postal->y(), physical->y());
    EXPECT_LT(postal->x(), physical->x());
    EXPECT_FALSE(f->pnlRight->isVisible());
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    // None of these values is set by the case. They must be in the entry as soon as the insert
    // begins, before a key is typed.
    EXPECT_EQ(field(f, "CUSTOMERTYPE").asString(), QStringLiteral("Trade"));
    EXPECT_EQ(field(f, "TAXGROUP").asString(), QStringLiteral("DOM"));
    EXPECT_EQ(field(f, "CREDITTERM").asString(), QStringLiteral("20th Month"));
    EXPECT_EQ(field(f, "CUSTOMERSTATUS").asString(), QStringLiteral("Active"));
    EXPECT_EQ(field(f, "CUSTOMERSTYLE").asString(), QStringLiteral("Customer"));
    EXPECT_TRUE(field(f, "PRINTSTATEMENT").asBool());
    EXPECT_EQ(field(f, "INVOICECONSOLIDATION").asString(), QStringLiteral("Consolidate by Order"));

    QTest::keyClicks(name, QStringLiteral("Harbour Marine"));
    // F6 goes to the name edit itself with no Tab before it, so the save must take up text from a
    // control the user has not left.
    QTest::keyClick(name, Qt::Key_F6);
    // Browse means the post went through. When it did not, the joined messages in the failure
    // output show what refused it.
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse) << messageTexts().join('|').toStdString();
    // The status was never typed, so finding Active in the table shows that the defaults are
    // written with the name and not merely displayed.
    EXPECT_EQ(committed(QStringLiteral("select CUSTOMERSTATUS from CUSTOMERMASTER where CUSTOMER='Harbour Marine'"))
                  .toString(),
              QStringLiteral("Active"));
    // Saved, the name is fixed.
    EXPECT_FALSE(name->isEnabled());

    // A settings tab chosen on the Detail page is given up on the list.
    f->component<QTabWidget>("pcSettings")->setCurrentIndex(2);
    f->pcMaster->setCurrentWidget(f->tsList);
    EXPECT_EQ(f->component<QTabWidget>("pcSettings")->currentIndex(), 0);
    EXPECT_FALSE(f->chbxListStatus->isChecked());
    // The case does not refresh or move the list itself; standing on the saved customer is the
    // screen's own doing.
    EXPECT_EQ(listCustomer(f), QStringLiteral("Harbour Marine"));
    EXPECT_FALSE(f->pnlRecordNavigator->isVisible());
}

// The steps fix the order of the checks: name missing, type missing, billing customer missing,
// duplicate name. The name is already a duplicate from the second step on, yet the type and
// billing messages still come first, so the duplicate check has to run last of the four.
TEST_F(CustomerMasterTest, ARefusedSaveShowsItsMessageInOrderAndWritesNothing)
{
    addCustomer(QStringLiteral("Harbour Marine"));
    TfrmCustomerMaster *f = openFromMenu();
    ASSERT_NE(f, nullptr);
    QTest::keyClick(f, Qt::Key_F5);
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);

    // Each case on top of the one before, so each check is passed by the
    // earlier ones.
    const struct {
        const char *field;
        QVariant value;
        // Null marks a step that only mends the field for the cases after it: the value is set and
        // no save is tried.
        const char *message;
    } cases[] = {
        {"CUSTOMER", QString(), "Please enter a Customer Name"},
        {"CUSTOMER", QStringLiteral("HARBOUR MARINE"), nullptr},
        {"CUSTOMERTYPE", QString(), "Please select a Customer type"},
        {"CUSTOMERTYPE", QStringLiteral("Trade"), nullptr},
        {"USEBILLCUSTOMER", 1, "If you choose to use an alternate billing customer you must select a customer name"},
        {"BILLINGCUSTOMER", QStringLiteral("Harbour Marine"), "Sorry - Duplicates are not allowed"},
    };
    for (const auto &c : cases) {
        setField(f, c.field, c.value);
        if (!c.message)
            continue;
        // Cleared before each save, so that a message left from the case before cannot satisfy the
        // comparison when this save says nothing.
        ui::clearShownMessages();
        save(f);
        EXPECT_EQ(lastMessageText(), QLatin1String(c.message)) << c.field;
        // A refused save must leave the entry in Insert on the Detail page, because the next step
        // builds on the values already entered.
        EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert) << c.field;
        EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
        // The count ignores letter case, so it stays at 1 only while HARBOUR MARINE has not been
        // written beside the existing Harbour Marine.
        EXPECT_EQ(customers(QStringLiteral("Harbour Marine")), 1) << c.field;
    }
    // What the user typed is still there.
    EXPECT_EQ(field(f, "CUSTOMER").asString(), QStringLiteral("HARBOUR MARINE"));

    // A new name saves; the existing customer saves again unchanged.
    setField(f, "CUSTOMER", QStringLiteral("Quay Traders"));
    ui::clearShownMessages();
    save(f);
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse) << messageTexts().join('|').toStdString();
    // The screen has to be closed first. Opening on a customer while it is still up would bring it
    // forward on the customer it already shows.
    f->close();
    f = openOn(QStringLiteral("Harbour Marine"));
    ASSERT_NE(f, nullptr);
    // The name stays as it is and another field changes, so the save finds a row of that name
    // which is the customer itself. The duplicate check must not count it.
    setField(f, "CUSTOMERPHONE", QStringLiteral("555 0101"));
    ui::clearShownMessages();
    save(f);
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
    EXPECT_TRUE(ui::shownMessages().isEmpty());
    EXPECT_EQ(committed(QStringLiteral("select CUSTOMERPHONE from CUSTOMERMASTER where CUSTOMER='Harbour Marine'"))
                  .toString(),
              QStringLiteral("555 0101"));
}

// One entry is saved three times: refused with No, agreed to with Yes, and once more when the
// contact exists. The first refusal must leave the entry in edit, since the second save uses the
// same values without setting them again.
TEST_F(CustomerMasterTest, AMissingPrimaryContactIsMadeWithTheCustomerOnlyOnYes)
{
    addCustomer(QStringLiteral("Harbour Marine"));
    // Another customer's Jo Reyes is not Harbour Marine's.
    exec(QStringLiteral("insert into CONTACTMASTER (CONTACTNAME, CONTACTTYPE, COMPANYLINKEDTO) values "
                        "('Jo Reyes', 'Customer', 'Dock Supplies')"));
    TfrmCustomerMaster *f = openOn(QStringLiteral("Harbour Marine"));
    ASSERT_NE(f, nullptr);
    // A lookup by contact name alone would find the Jo Reyes of Dock Supplies and ask nothing, and
    // the comparison with the single question would then fail.
    setField(f, "PRIMARYCONTACT", QStringLiteral("Jo Reyes"));
    // Phone and e-mail are set because the contact made on Yes takes them over from the customer,
    // which the joined string further down checks.
    setField(f, "CUSTOMERPHONE", QStringLiteral("555 0101"));
    setField(f, "CUSTOMEREMAIL", QStringLiteral("office@harbour.example"));
    const QString question = QStringLiteral("This Contact doesn't exist - Do you wish to automatically create them");
    // Name, type and company are all in the condition, so the row belonging to Dock Supplies is
    // not counted and the result goes from 0 to 1.
    const QString contacts = QStringLiteral("select count(*) from CONTACTMASTER where CONTACTNAME='Jo Reyes' and "
                                            "CONTACTTYPE='Customer' and COMPANYLINKEDTO='Harbour Marine'");

    // No: nothing saved and nothing more said.
    answerQuestions(ui::mrNo);
    ui::clearShownMessages();
    save(f);
    // The whole list is compared, not its last entry, so a second message after the No, such as a
    // report of a failed save, would fail here.
    EXPECT_EQ(messageTexts(), QStringList{question});
    EXPECT_TRUE(f->qryMasterEntry_->isEditing());
    EXPECT_TRUE(committed(QStringLiteral("select PRIMARYCONTACT from CUSTOMERMASTER where CUSTOMER='Harbour Marine'"))
                    .isNull());
    EXPECT_EQ(count(contacts), 0);

    // Yes: the customer and its contact.
    answerQuestions(ui::mrYes);
    ui::clearShownMessages();
    save(f);
    EXPECT_EQ(messageTexts(), QStringList{question});
    EXPECT_FALSE(f->qryMasterEntry_->isEditing());
    EXPECT_EQ(count(contacts), 1);
    // In SQL a null part makes the whole joined string null, so this one comparison also fails if
    // the phone, the e-mail or the status was left unset on the new contact.
    EXPECT_EQ(committed(QStringLiteral("select CONTACTPHONE||'/'||CONTACTEMAIL||'/'||CONTACTSTATUS from CONTACTMASTER "
                                       "where COMPANYLINKEDTO='Harbour Marine'"))
                  .toString(),
              QStringLiteral("555 0101/office@harbour.example/Active"));

    // The next save asks nothing.
    ui::clearShownMessages();
    // The save before left the entry out of edit. Changing an unrelated field puts it back, so
    // that there is something to save while the primary contact stays the same.
    setField(f, "CUSTOMERFAX", QStringLiteral("555 0102"));
    save(f);
    EXPECT_TRUE(ui::shownMessages().isEmpty()) << messageTexts().join('|').toStdString();
    EXPECT_FALSE(f->qryMasterEntry_->isEditing());
}

// Typed as a user types it: the field takes a contact the customer does
// not have yet without a word, and the save asks the question.
TEST_F(CustomerMasterTest, ATypedPrimaryContactThatIsNoContactOfTheCustomerReachesTheSavesQuestion)
{
    TfrmCustomerMaster *f = openFromMenu();
    ASSERT_NE(f, nullptr);
    QTest::keyClick(f, Qt::Key_F5);
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    QTest::keyClicks(f->component<QLineEdit>("edtCustomer"), QStringLiteral("Kestrel Joinery"));
    auto *contact = f->component<QLineEdit>("edtPrimaryContact");
    // Moving the focus by hand takes it out of the name edit first, as a user would leave it,
    // before the contact is typed.
    contact->setFocus();
    QTest::keyClicks(contact, QStringLiteral("Pat Doyle"));
    QTest::keyClick(contact, Qt::Key_Tab);
    // Lets work queued by the Tab run before the checks, so that a late message or a focus sent
    // back to the field would be noticed.
    QCoreApplication::processEvents();
    // The focus must have moved on. A field that refused the unknown name would have kept it.
    EXPECT_NE(QApplication::focusWidget(), contact);
    EXPECT_TRUE(ui::shownMessages().isEmpty()) << messageTexts().join('|').toStdString();
    EXPECT_EQ(contact->text(), QStringLiteral("Pat Doyle"));
    EXPECT_EQ(field(f, "PRIMARYCONTACT").asString(), QStringLiteral("Pat Doyle"));

    // No: nothing at all is stored, and the customer stays as typed.
    const QString question = QStringLiteral("This Contact doesn't exist - Do you wish to automatically create them");
    answerQuestions(ui::mrNo);
    // The second round shows that a No leaves nothing behind: the same save asks the same question
    // again, exactly once, and still writes neither customer nor contact.
    for (int save = 0; save < 2; ++save) {
        ui::clearShownMessages();
        // Sent to whichever control the Tab led to, so the save key is tested from there and not
        // from the contact field.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
        QCoreApplication::processEvents();
        // An ASSERT and not an EXPECT, since the next two lines take the first message and need
        // one to be there.
        ASSERT_EQ(ui::shownMessages().size(), 1) << messageTexts().join('|').toStdString();
        EXPECT_EQ(ui::shownMessages().first().text, question);
        EXPECT_EQ(ui::shownMessages().first().buttons, ui::BtnYes | ui::BtnNo);
        EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
        EXPECT_EQ(customers(QStringLiteral("Kestrel Joinery")), 0);
        // No condition on the name: the table must be empty altogether, so a contact stored under
        // some other name or company would be found too.
        EXPECT_EQ(count(QStringLiteral("select count(*) from CONTACTMASTER")), 0);
    }
    EXPECT_EQ(contact->text(), QStringLiteral("Pat Doyle"));

    // Once the contact exists, typed in another letter case, it is stored
    // as the contact is named, and nothing is asked.
    exec(QStringLiteral("insert into CONTACTMASTER (CONTACTNAME, CONTACTTYPE, COMPANYLINKEDTO) values "
                        "('Pat Doyle', 'Customer', 'Kestrel Joinery')"));
    // The contact was inserted beside the screen, so the reads are refreshed before the screen
    // looks it up. Contacts are linked by company name, which is why one can exist for Kestrel
    // Joinery before that customer is saved.
    refreshReads();
    contact->setFocus();
    // Without the selection the new text would be added to the old and give a name that no contact
    // has.
    contact->selectAll();
    QTest::keyClicks(contact, QStringLiteral("pat doyle"));
    QTest::keyClick(contact, Qt::Key_Tab);
    ui::clearShownMessages();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    EXPECT_TRUE(ui::shownMessages().isEmpty()) << messageTexts().join('|').toStdString();
    EXPECT_EQ(committed(QStringLiteral("select PRIMARYCONTACT from CUSTOMERMASTER where CUSTOMER='Kestrel Joinery'"))
                  .toString(),
              QStringLiteral("Pat Doyle"));
}

// The customer's own rows go with it in its delete; its contacts and
// other customers' rows stay, and the name used again starts with none.
TEST_F(CustomerMasterTest, DeletingACustomerDeletesItsAddressesAndPropertiesInOneCommit)
{
    addCustomer(QStringLiteral("Harbour Marine"));
    addCustomer(QStringLiteral("Quay Traders"));
    // Both customers get the same rows. A delete not limited to the one customer would show up as
    // a 0 where Quay Traders must still have 1.
    for (const char *customer : {"Harbour Marine", "Quay Traders"}) {
        const QVariantMap c{{QStringLiteral("C"), QString::fromLatin1(customer)}};
        exec(QStringLiteral("insert into CUSTOMERDADDRESSES (SYSUNIQUEID, CUSTOMER, DELIVERYNAME, DELIVERYADDRESS1) "
                            "values (gen_id(SYSUNIQUEID, 1), :C, 'Yard', '4 Dock Road')"),
             c);
        exec(QStringLiteral("insert into CUSTOMERPROPERTIES (SYSUNIQUEID, CUSTOMER, PROPERTYNAME, PROPERTYVALUE) "
                            "values (gen_id(SYSUNIQUEID, 1), :C, 'Gate Code', '4417')"),
             c);
        exec(QStringLiteral("insert into CONTACTMASTER (CONTACTNAME, CONTACTTYPE, COMPANYLINKEDTO) values "
                            "('Jo Reyes', 'Customer', :C)"),
             c);
    }
    refreshReads();
    // The table name is put into the text because a bound parameter cannot stand for a table. The
    // customer's name stays a parameter.
    const auto rowsOf = [this](const char *table, const char *customer) {
        return count(QStringLiteral("select count(*) from %1 where CUSTOMER=:C").arg(QLatin1String(table)),
                     {{QStringLiteral("C"), QString::fromLatin1(customer)}});
    };
    TfrmCustomerMaster *f = openFromMenu();
    ASSERT_NE(f, nullptr);
    // The delete works on the list's current row, so the list must stand on Harbour Marine before
    // the key is sent. Otherwise the wrong customer would go.
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("CUSTOMER"), QStringLiteral("Harbour Marine")));
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsList);
    int commits = 0;
    // Connected after the rows are set up, so those inserts are not counted. Customer, addresses
    // and properties deleted in separate transactions would give more than 1.
    QObject::connect(core::dmModule()->WriteTransaction, &db::Transaction::committed, f, [&] { ++commits; });
    answerQuestions(ui::mrYes);
    f->DBView->setFocus();
    QTest::keyClick(f->DBView, Qt::Key_Delete);
    QCoreApplication::processEvents();
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(customers(QStringLiteral("Harbour Marine")), 0) << messageTexts().join('|').toStdString();
    EXPECT_EQ(rowsOf("CUSTOMERDADDRESSES", "Harbour Marine"), 0);
    EXPECT_EQ(rowsOf("CUSTOMERPROPERTIES", "Harbour Marine"), 0);
    // Contacts are linked by COMPANYLINKEDTO and are not among the rows that go with the customer,
    // so this one is still there after the delete.
    EXPECT_EQ(count(QStringLiteral("select count(*) from CONTACTMASTER where COMPANYLINKEDTO='Harbour Marine'")), 1);
    EXPECT_EQ(rowsOf("CUSTOMERDADDRESSES", "Quay Traders"), 1);
    EXPECT_EQ(rowsOf("CUSTOMERPROPERTIES", "Quay Traders"), 1);

    // A new customer of the same name has neither.
    ui::clearShownMessages();
    // The delete was made from the list, and F5 now starts an insert under the name just freed.
    // Rows left over from the old customer would attach themselves to the new one, as the tables
    // are linked by name.
    QTest::keyClick(f, Qt::Key_F5);
    auto *name = f->component<QLineEdit>("edtCustomer");
    QTest::keyClicks(name, QStringLiteral("Harbour Marine"));
    QTest::keyClick(name, Qt::Key_F6);
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse) << messageTexts().join('|').toStdString();
    EXPECT_EQ(customers(QStringLiteral("Harbour Marine")), 1);
    EXPECT_EQ(rowsOf("CUSTOMERDADDRESSES", "Harbour Marine"), 0);
    EXPECT_EQ(rowsOf("CUSTOMERPROPERTIES", "Harbour Marine"), 0);
    // The table having no rows is not enough: the screen's own properties dataset must be empty
    // for the new customer as well.
    EXPECT_EQ(f->qryProps_->recordCount(), 0);
}

// The contact and the customer must stand or fall together. The question is answered Yes, the
// customer's insert is then refused by the database, and no contact may remain for a customer that
// was never stored.
TEST_F(CustomerMasterTest, AContactAgreedToIsNotLeftBehindByACustomerThatFailsToSave)
{
    TfrmCustomerMaster *f = openFromMenu();
    ASSERT_NE(f, nullptr);
    QTest::keyClick(f, Qt::Key_F5);
    setField(f, "CUSTOMER", QStringLiteral("Quay Traders"));
    setField(f, "PRIMARYCONTACT", QStringLiteral("Sam Hill"));
    // A style the database does not know fails the customer's own insert.
    setField(f, "CUSTOMERSTYLE", QStringLiteral("Wholesale"));
    answerQuestions(ui::mrYes);
    save(f);
    // Still editing, so the style can be mended and the same entry saved again without typing the
    // rest anew.
    EXPECT_TRUE(f->qryMasterEntry_->isEditing());
    EXPECT_EQ(customers(QStringLiteral("Quay Traders")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from CONTACTMASTER where CONTACTNAME='Sam Hill'")), 0);

    // Mended, both are written.
    setField(f, "CUSTOMERSTYLE", QStringLiteral("Customer"));
    // The Yes given before the first save still stands, so a question asked again here is answered
    // the same way.
    save(f);
    EXPECT_FALSE(f->qryMasterEntry_->isEditing()) << messageTexts().join('|').toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from CONTACTMASTER where CONTACTNAME='Sam Hill' and "
                                   "COMPANYLINKEDTO='Quay Traders'")),
              1);
}

TEST_F(CustomerMasterTest, AUserWhoMayOnlyCreateProspectsMakesProspects)
{
    // Set before the screen is opened, so it is in force when F5 fills in the defaults.
    crm::crmSettings().CustomerOnlyProspect = true;
    TfrmCustomerMaster *f = openFromMenu();
    ASSERT_NE(f, nullptr);
    QTest::keyClick(f, Qt::Key_F5);
    // The style is Customer in the ordinary add; here it must be Prospect, and the disabled box
    // below keeps the user from changing it.
    EXPECT_EQ(field(f, "CUSTOMERSTYLE").asString(), QStringLiteral("Prospect"));
    EXPECT_FALSE(f->component<QComboBox>("cbxCustomerStyle")->isEnabled());
}

TEST_F(CustomerMasterTest, TheBoxesEnableTheFieldsThatFollowThem)
{
    addCustomer(QStringLiteral("Harbour Marine"));
    // There is no where clause, so all rows are changed. The case adds one customer, and the read
    // after the save relies on that too.
    exec(QStringLiteral("update CUSTOMERMASTER set DELIVERYADDRESS1='1 Wharf Rd', DELIVERYCITY='Port'"));
    TfrmCustomerMaster *f = openOn(QStringLiteral("Harbour Marine"));
    ASSERT_NE(f, nullptr);
    // The list takes in two captions as well as the edits, since they must go grey together with
    // them.
    const QStringList physical = {"edtDeliveryAddress1", "edtDeliveryAddress2", "edtDeliveryAddress3",
                                  "edtDeliveryPostCode", "edtDeliveryState",    "edtDeliveryCity",
                                  "edtDeliveryCountry",  "lblDeliveryAddress",  "lblDeliveryCity"};
    for (const QString &name : physical)
        EXPECT_TRUE(f->component<QWidget>(name)->isEnabled()) << name.toStdString();
    // The click lands near the left edge, on the box itself. A check box can be wider than its
    // text, and a click in the middle of the widget might then miss the part that reacts.
    QTest::mouseClick(f->component<QCheckBox>("chbxSameAsPostal"), Qt::LeftButton, {}, QPoint(5, 5));
    f->component<QTabWidget>("pcSettings")->setCurrentIndex(0);
    EXPECT_TRUE(field(f, "SAMEPOSTALANDPHYSICAL").asBool());
    for (const QString &name : physical)
        EXPECT_FALSE(f->component<QWidget>(name)->isEnabled()) << name.toStdString();
    save(f);
    // Ticking the box only disables the physical address. What was stored there before must
    // survive the save, not be blanked or overwritten.
    EXPECT_EQ(committed(QStringLiteral("select DELIVERYADDRESS1||'/'||DELIVERYCITY from CUSTOMERMASTER")).toString(),
              QStringLiteral("1 Wharf Rd/Port"));

    // Pairs of a box and a widget it governs. One box appears twice because both an edit and its
    // caption follow it.
    const std::pair<const char *, const char *> follows[] = {{"chbxForeignCurrency", "edtCurrencyCode"},
                                                             {"chbxSendInvoiceToOther", "edtInvoiceSendToCustomer"},
                                                             {"chbxSendInvoiceToOther", "lblInvoiceSendToCustomer"},
                                                             {"chbxUseBillCustomer", "edtBillingCustomer"}};
    for (const auto &[box, edit] : follows) {
        EXPECT_FALSE(f->component<QWidget>(edit)->isEnabled()) << edit;
        f->component<QCheckBox>(box)->click();
        EXPECT_TRUE(f->component<QWidget>(edit)->isEnabled()) << edit;
        // The second click unticks the box again. The pair that uses the same box next expects its
        // widget to be disabled at the start.
        f->component<QCheckBox>(box)->click();
    }
}

// GOLD has two levels and SILVER one, so a lookup that ignored the chosen agreement would offer S1
// as well and fail the comparison.
TEST_F(CustomerMasterTest, TheServiceLevelShowsWithTrackingAndOffersTheAgreementsLevels)
{
    addCustomer(QStringLiteral("Harbour Marine"));
    exec(QStringLiteral("insert into SERVICEAGREEMENTS (SERVICEAGREEMENT) values ('GOLD')"));
    exec(QStringLiteral("insert into SERVICEAGREEMENTS (SERVICEAGREEMENT) values ('SILVER')"));
    exec(QStringLiteral("insert into SERVICEAGREEMENTLEVELS (SERVICEAGREEMENT, SEVERITYLEVEL, LEVELDESCRIPTION) values "
                        "('GOLD', 'G1', 'Within the hour')"));
    exec(QStringLiteral("insert into SERVICEAGREEMENTLEVELS (SERVICEAGREEMENT, SEVERITYLEVEL, LEVELDESCRIPTION) values "
                        "('GOLD', 'G2', 'Same day')"));
    exec(QStringLiteral("insert into SERVICEAGREEMENTLEVELS (SERVICEAGREEMENT, SEVERITYLEVEL, LEVELDESCRIPTION) values "
                        "('SILVER', 'S1', 'Next day')"));

    // Without tracking the pair stays hidden.
    TfrmCustomerMaster *f = openOn(QStringLiteral("Harbour Marine"));
    ASSERT_NE(f, nullptr);
    // A widget on a tab that is not in front is never visible. The page is brought forward so that
    // hidden here means hidden by the rule, not by the tab.
    f->component<QTabWidget>("pcSettings")->setCurrentIndex(1);
    for (const char *name : {"lblServiceAgreement", "edtServiceAgreement", "lblSeverityLevel", "edtSeverityLevel"})
        EXPECT_FALSE(f->component<QWidget>(name)->isVisible()) << name;
    // Closed before the rule is changed, since opening on the customer again would otherwise bring
    // back this same screen instead of a new one that reads the rule afresh.
    f->close();

    exec(QStringLiteral("update CRMRULES set SERVICELEVELTRACKING=1"));
    refreshReads();
    f = openOn(QStringLiteral("Harbour Marine"));
    ASSERT_NE(f, nullptr);
    f->component<QTabWidget>("pcSettings")->setCurrentIndex(1);
    for (const char *name : {"lblServiceAgreement", "edtServiceAgreement", "lblSeverityLevel", "edtSeverityLevel"})
        EXPECT_TRUE(f->component<QWidget>(name)->isVisible()) << name;
    EXPECT_EQ(f->component<QLabel>("lblSeverityLevel")->text(), QStringLiteral("Lvl"));

    // The agreement must be in the entry before the level is looked up, because it decides which
    // levels are offered.
    setField(f, "SERVICEAGREEMENT", QStringLiteral("GOLD"));
    QStringList offered;
    QString title;
    // Registered before the button is clicked: the click opens a modal dialog and does not return
    // until that is closed, so the choice has to be made from inside it.
    whenModal([&offered, &title](QWidget *modal) {
        auto *lookup = qobject_cast<common::TfrmqryLookup *>(modal);
        ASSERT_NE(lookup, nullptr);
        title = lookup->windowTitle();
        ui::TGridDBTableView *view = lookup->DBView;
        // The column is found by its field name, so the case does not depend on the order of
        // columns in the lookup.
        const int column = int(view->columns().indexOf(view->columnByFieldName(QStringLiteral("SEVERITYLEVEL"))));
        // Stays -1 if G2 is not offered, and the ASSERT below then stops before a row that does
        // not exist is focused. With G1 and G2 listed it becomes 1.
        int chosen = -1;
        for (int r = 0; r < view->dataModel()->rowCount(); ++r) {
            offered << view->dataModel()->text(r, column);
            if (offered.last() == QLatin1String("G2"))
                chosen = r;
        }
        ASSERT_GE(chosen, 0);
        // The focused row is what the lookup hands back, so it has to be set before the close
        // button is clicked.
        view->setFocusedRow(chosen);
        lookup->btnClose->click();
    });
    f->component<ui::TButtonEdit>("edtSeverityLevel")->clickButton(0);
    EXPECT_EQ(title, QStringLiteral("Select a Service Level"));
    EXPECT_EQ(offered, (QStringList{"G1", "G2"}));
    EXPECT_EQ(field(f, "SEVERITYLEVEL").asString(), QStringLiteral("G2"));
    // Taking a level must leave the agreement it was chosen under as it was.
    EXPECT_EQ(field(f, "SERVICEAGREEMENT").asString(), QStringLiteral("GOLD"));
}

TEST_F(CustomerMasterTest, OpeningOnACustomerAndOnlyBringingAnOpenScreenForward)
{
    addCustomer(QStringLiteral("Dock Supplies"));
    addCustomer(QStringLiteral("Harbour Marine"));
    // A name that is not there leaves the list.
    TfrmCustomerMaster *f = openOn(QStringLiteral("Nobody Ltd"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);
    // Closed so that the next opening gets a screen of its own; an open one would keep what it
    // shows.
    f->close();

    exec(QStringLiteral("insert into CUSTOMERPROPERTIES (CUSTOMER, PROPERTYNAME, PROPERTYVALUE) values "
                        "('Harbour Marine', 'Berth', '12')"));
    // The property was inserted beside the screen, so the reads are refreshed before a customer is
    // opened that should show it.
    refreshReads();
    f = openOn(QStringLiteral("Harbour Marine"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_EQ(field(f, "CUSTOMER").asString(), QStringLiteral("Harbour Marine"));
    // The customer's properties follow the customer shown.
    ASSERT_TRUE(f->qryProps_->isActive());
    EXPECT_EQ(f->qryProps_->recordCount(), 1);
    EXPECT_FALSE(f->component<QLineEdit>("edtCustomer")->isEnabled());

    // A request for another customer returns the same screen and leaves it on Harbour Marine, so a
    // user's work there is not replaced.
    TfrmCustomerMaster *again = openOn(QStringLiteral("Dock Supplies"));
    EXPECT_EQ(again, f);
    EXPECT_EQ(field(f, "CUSTOMER").asString(), QStringLiteral("Harbour Marine"));

    // The navigator moves over the list from the Detail page.
    f->component<QToolButton>("btnFirstRecord")->click();
    EXPECT_EQ(field(f, "CUSTOMER").asString(), QStringLiteral("Dock Supplies"));
}

TEST_F(CustomerMasterTest, AddModeStartsTheNamedCustomerAndHandsItBackOnClose)
{
    // The lookup field the new customer was typed into.
    QWidget order;
    // Owned by the order widget, which also outlives the Customers screen here, so the field is
    // still there when the name is handed back.
    auto *lookup = new ui::TButtonEdit(&order);
    {
        // The edit is remembered while this object marks it as being validated. The block then
        // ends the mark, and the remembered field must still be waiting afterwards, as it is when
        // a validation has returned and the user is still in the Customers screen.
        const common::ValidatingButtonEdit validating(lookup);
        common::RememberValidatingButtonEdit();
    }
    EXPECT_TRUE(common::PendingButtonEditWaiting());

    crm::ShowCustomerMaster(QStringLiteral("Quay Traders"), 1, &order);
    TfrmCustomerMaster *f = openScreen();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    EXPECT_EQ(field(f, "CUSTOMER").asString(), QStringLiteral("Quay Traders"));
    EXPECT_EQ(field(f, "CUSTOMERTYPE").asString(), QStringLiteral("Trade"));
    // Add mode only prepares the customer. The entry still has to be saved like any other before
    // there is a name to hand back.
    save(f);
    ASSERT_EQ(customers(QStringLiteral("Quay Traders")), 1) << messageTexts().join('|').toStdString();
    f->close();
    EXPECT_EQ(lookup->text(), QStringLiteral("Quay Traders"));
    // Handing the name back must also forget the field, so that a later close of the screen does
    // not write into it.
    EXPECT_FALSE(common::PendingButtonEditWaiting());

    // With a blank name, add mode starts nothing.
    crm::ShowCustomerMaster(QStringLiteral("  "), 1, nullptr);
    f = openScreen();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);
}

// Goes the whole way round: the lookup's validation asks, opens the Customers screen in add mode,
// and the field gets its text when that screen closes. The case above sets up the waiting field by
// hand; here the validation has to do it.
TEST_F(CustomerMasterTest, ACustomerTypedIntoAnOrdersLookupIsMadeAndHandedBackToTheField)
{
    // The new-order screen's customer field, a customer that is not there.
    QWidget order;
    // The form's name and the edit's tag are the only marks that tell the validation which lookup
    // this is, so both are set before it is called.
    order.setObjectName(QStringLiteral("frmNewOrder"));
    auto *customer = new ui::TButtonEdit(&order);
    customer->setTag(1015);
    order.show();
    QApplication::setActiveWindow(&order);
    answerQuestions(ui::mrYes);
    QString value = QStringLiteral("Quay Traders"), error;
    // Starts as true, so that false afterwards can only have been set by the validation. With Yes
    // the name is accepted although the customer is not stored yet.
    bool refused = true;
    customer->setText(value);
    common::EditTwoButtonLookupPropertiesValidate(customer, value, error, refused);
    EXPECT_FALSE(refused);
    // value(0) gives an empty string when nothing was shown, so a missing question is an ordinary
    // failure here and not an index out of range.
    EXPECT_EQ(messageTexts().value(0), QStringLiteral("This Customer does not exist, do you wish to create it"));

    // The Customers screen is on the new customer under the typed name.
    TfrmCustomerMaster *f = openScreen();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    EXPECT_EQ(field(f, "CUSTOMER").asString(), QStringLiteral("Quay Traders"));
    // The user settles on another spelling before saving.
    setField(f, "CUSTOMER", QStringLiteral("Quay Traders Ltd"));
    save(f);
    ASSERT_EQ(customers(QStringLiteral("Quay Traders Ltd")), 1) << messageTexts().join('|').toStdString();
    f->close();
    // The field must take the name that was saved, Quay Traders Ltd, and not the one first typed
    // into it.
    EXPECT_EQ(customer->text(), QStringLiteral("Quay Traders Ltd"));
}

// The change is left unsaved on purpose. Closing must ask exactly one question, and Yes has to
// carry out the save before the screen goes, which the read from the table confirms.
TEST_F(CustomerMasterTest, ClosingWithPendingChangesAsksAndSavesOnYes)
{
    addCustomer(QStringLiteral("Harbour Marine"));
    TfrmCustomerMaster *f = openOn(QStringLiteral("Harbour Marine"));
    ASSERT_NE(f, nullptr);
    setField(f, "CUSTOMERPHONE", QStringLiteral("555 0199"));
    answerQuestions(ui::mrYes);
    ui::clearShownMessages();
    f->close();
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Do you wish to save pending changes?")});
    EXPECT_EQ(committed(QStringLiteral("select CUSTOMERPHONE from CUSTOMERMASTER")).toString(),
              QStringLiteral("555 0199"));
}

TEST_F(CustomerMasterTest, TheRelatedEntriesPassTheCurrentCustomer)
{
    addCustomer(QStringLiteral("Dock Supplies"));
    addCustomer(QStringLiteral("Harbour Marine"));
    // Each stub hands back a reference to its list of calls, one entry per call holding the
    // arguments. The lists therefore fill up as the links are run further down.
    QList<QVariantList> &documents = stubRoutine(QStringLiteral("ViewDocuments"));
    QList<QVariantList> &quantities = stubRoutine(QStringLiteral("ShowQuantities"));
    QList<QVariantList> &hazards = stubRoutine(QStringLiteral("ShowCustomerHazards"));
    TfrmCustomerMaster *f = openFromMenu();
    ASSERT_NE(f, nullptr);
    // The thirteen commands of a customer, the reservations by their
    // established name.
    for (const char *action :
         {"acCustomerProperties", "acCustomerDocuments", "acCustomerImages", "acCustomerNotes", "acCustContacts",
          "acCreditControlSettings", "acCustomerStatistics", "acCustomerLocationMap", "acCustomerHazards",
          "acCustomerMobility", "acCustomerQuantities", "acCustomerResverations", "acCustomerMarketCodes"})
        EXPECT_NE(f->MasterActions->find(QLatin1String(action)), nullptr) << action;
    EXPECT_EQ(f->btnRelated->menu(), f->linksMenu());
    EXPECT_TRUE(f->btnReports->isVisibleTo(f));

    // On the list, the list's row; on the Detail page, the entry's.
    EXPECT_EQ(listCustomer(f), QStringLiteral("Dock Supplies"));
    f->runLink(QStringLiteral("acCustomerDocuments"));
    // An ASSERT, because the next line reads the first call and must not do so on an empty list.
    ASSERT_EQ(documents.size(), 1);
    EXPECT_EQ(documents.at(0), (QVariantList{QStringLiteral("Customer"), QStringLiteral("Dock Supplies")}));
    // Moves the list to Harbour Marine, and showing the entry page then brings that customer into
    // the entry. A link still using the earlier row would pass Dock Supplies.
    f->qryMaster_->last();
    f->showEntryPage();
    f->runLink(QStringLiteral("acCustomerQuantities"));
    ASSERT_EQ(quantities.size(), 1);
    EXPECT_EQ(quantities.at(0), (QVariantList{2, QStringLiteral("Harbour Marine")}));

    f->runLink(QStringLiteral("acCustomerHazards"));
    ASSERT_EQ(hazards.size(), 1);
    EXPECT_EQ(hazards.at(0), (QVariantList{QStringLiteral("Harbour Marine")}));
}

} // namespace

namespace {

// The customers' additional fields on the "Additional Fields" page: a row
// per definition under its caption (an undefined column has none); a date
// field without values edits as a date, a listed one keeps its button, and
// F3 offers the values, the choice being stored with the customer.
TEST_F(CustomerMasterTest, AdditionalFieldsShowTheModulesDefinitions)
{
    // The column is added before the screen is opened, so that its datasets find the field the
    // definition below refers to.
    exec(QStringLiteral("alter table CUSTOMERMASTER add ADDITIONALFIELD_12 VARCHAR(100)"));
    // The allowed values are kept as one text with a line break between them, here Gold and
    // Silver. A definition with values gets a button editor, and one without gets the plain editor
    // of its type.
    exec(QStringLiteral("insert into ADDITIONALFIELDS (SYSUNIQUEID, MODULENAME, FIELDASSIGNEDTO, ADDFIELDTYPE, "
                        "ADDFIELDCAPTION, SORTSEQUENCE, ADDFIELDVALUES) values (gen_id(SYSUNIQUEID, 1), 'Customers', "
                        "'ADDITIONALFIELD_12', 'Text', 'Account Tier', 1, 'Gold' || ascii_char(13) || ascii_char(10) "
                        "|| 'Silver')"));
    exec(QStringLiteral("insert into ADDITIONALFIELDS (SYSUNIQUEID, MODULENAME, FIELDASSIGNEDTO, ADDFIELDTYPE, "
                        "ADDFIELDCAPTION, SORTSEQUENCE) values (gen_id(SYSUNIQUEID, 1), 'Customers', "
                        "'ADDITIONALDATEFIELD_2', 'Date', 'Renewal', 2)"));
    addCustomer(QStringLiteral("Harbour Marine"));
    TfrmCustomerMaster *f = openOn(QStringLiteral("Harbour Marine"));
    ASSERT_NE(f, nullptr);
    ui::TDBVerticalGrid *grid = f->cvAdditionalFields;
    ASSERT_NE(grid, nullptr);
    auto *tabs = f->findChild<QTabWidget *>(QStringLiteral("pcSettings"));
    ASSERT_NE(tabs, nullptr);
    // The page may be shown either as a tab or in the panel on the right, and the case accepts
    // both.
    EXPECT_TRUE(tabs->isTabVisible(tabs->indexOf(f->findChild<QWidget *>(QStringLiteral("tsAdditional"))))
                || f->pnlRight->isVisible());
    ui::TVerticalGridRow *tier = grid->rowByFieldName(QStringLiteral("ADDITIONALFIELD_12"));
    ASSERT_NE(tier, nullptr);
    EXPECT_EQ(tier->caption(), QStringLiteral("Account Tier"));
    EXPECT_EQ(tier->properties.repositoryName, core::kAdditionalButtonEdit);
    ui::TVerticalGridRow *renewal = grid->rowByFieldName(QStringLiteral("ADDITIONALDATEFIELD_2"));
    ASSERT_NE(renewal, nullptr);
    EXPECT_EQ(renewal->caption(), QStringLiteral("Renewal"));
    EXPECT_EQ(renewal->properties.kind, ui::EditorKind::Date);
    // No definition was inserted for this field, so it must not get a row even though others do.
    EXPECT_EQ(grid->rowByFieldName(QStringLiteral("ADDITIONALFIELD_3")), nullptr);

    // F3 on the tier offers its values; the one chosen is stored.
    tabs->setCurrentWidget(f->findChild<QWidget *>(QStringLiteral("tsAdditional")));
    QCoreApplication::processEvents();
    grid->setFocus();
    // F3 acts on the current row of the grid, so the row of the tier is looked up by its position
    // and made current first.
    grid->setCurrentIndex(grid->model()->index(int(grid->rows().indexOf(tier)), 0));
    // Says beforehand which row to take, as the list opened by F3 has to be answered while the key
    // press is still being handled.
    pickRowHolding(QStringLiteral("Silver"));
    QTest::keyClick(grid, Qt::Key_F3);
    QCoreApplication::processEvents();
    EXPECT_EQ(pickedListTitle, QStringLiteral("Select a Value"));
    // The choice must be in the entry already, before the save. The read at the end then checks
    // that it also reaches the customer's row.
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("ADDITIONALFIELD_12")).asString(), QStringLiteral("Silver"));
    // The list of values was a window of its own, so the screen is made active again before the
    // save is sent to it.
    activate(f);
    save(f);
    EXPECT_EQ(committed(QStringLiteral("select ADDITIONALFIELD_12 from CUSTOMERMASTER where CUSTOMER='Harbour Marine'"))
                  .toString(),
              QStringLiteral("Silver"));
}

} // namespace

// The Contacts screen opened for one supplier and on all contacts: which
// contacts it lists, what a new contact starts with, the kind rules of the
// company field, the refused saves, and the address-book command with its
// folder dialog and its contact lines.
#include "partytest.h"

#include "common/outlookcontacts.h"
#include "crm/contacts/frmcontactmaster.h"
#include "platform/ui/grideditors.h"

#include <QAccessible>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

using partytest::PartyTest;

// Seeds two suppliers, one customer and four contacts on top of PartyTest. The tests work the real
// screen through its keys, actions and editors, then compare three things: the record being
// edited, the messages shown and the row that committed() reads back.
class ContactMasterTest : public PartyTest {
protected:
    void SetUp() override
    {
        PartyTest::SetUp();
        exec("insert into SUPPLIERMASTER (SYSUNIQUEID, SUPPLIER) values (gen_id(SYSUNIQUEID, 1), 'Coastal Supply')");
        exec("insert into SUPPLIERMASTER (SYSUNIQUEID, SUPPLIER) values (gen_id(SYSUNIQUEID, 1), 'Inland Metals')");
        exec("insert into CUSTOMERMASTER (SYSUNIQUEID, CUSTOMER) values (gen_id(SYSUNIQUEID, 1), 'Harbour Cafe')");
        // Lee Chan is stored before Ana Ruiz, so the list order Ana, Lee that the first test
        // expects cannot be the order of insertion.
        addContact("Lee Chan", "Supplier", "Coastal Supply");
        addContact("Ana Ruiz", "Supplier", "Coastal Supply");
        addContact("Ben Ito", "Supplier", "Inland Metals");
        addContact("Mia Hart", "Customer", "Harbour Cafe");
        // Comes after the last insert, so that a screen opened by a test starts from reads that
        // can include all the rows above.
        refreshReads();
    }

    // Removes the screens a test left open, even one that stopped half way through an entry. The
    // base teardown comes last, because the screens still use what it takes down.
    void TearDown() override
    {
        // The screens are collected first and deleted in a second loop. A QPointer turns null when
        // its widget is destroyed, so a screen that went away together with another is skipped and
        // not deleted twice.
        QList<QPointer<crm::TfrmContactMaster>> screens;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *c = qobject_cast<crm::TfrmContactMaster *>(w))
                screens << c;
        for (const QPointer<crm::TfrmContactMaster> &c : screens)
            if (c) {
                // A test that ends on a refused save or a failed ASSERT leaves the record in
                // Insert or Edit. The entry is cancelled so that the screen is not destroyed with
                // an unsaved record in it.
                if (c->qryMasterEntry_->isEditing())
                    c->qryMasterEntry_->cancel();
                // Deleted at once and not with deleteLater(), so that the screen is gone before
                // the base teardown runs.
                delete c.data();
            }
        PartyTest::TearDown();
    }

    // Writes the row directly, past the screen and its save checks. The phone and the other
    // columns not named here are not set, which the address-book test relies on when it fills in
    // the phone itself.
    void addContact(const QString &name, const QString &kind, const QString &company)
    {
        exec("insert into CONTACTMASTER (SYSUNIQUEID, CONTACTNAME, CONTACTTYPE, COMPANYLINKEDTO, CONTACTSTATUS) "
             "values (gen_id(SYSUNIQUEID, 1), :N, :K, :C, 'Active')",
             {{"N", name}, {"K", kind}, {"C", company}});
    }

    // Opens the screen as the program does and then looks for it among the top-level windows; if
    // several are visible, the last one found is taken. Two empty strings open it on all contacts.
    // The result can be null, so each test asserts on it before use.
    crm::TfrmContactMaster *openScreen(const QString &kind, const QString &company)
    {
        crm::ShowContacts(kind, company);
        crm::TfrmContactMaster *f = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *c = qobject_cast<crm::TfrmContactMaster *>(w); c && c->isVisible())
                f = c;
        // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that
        // returns void.
        EXPECT_NE(f, nullptr);
        if (f) {
            EXPECT_TRUE(activate(f));
        }
        return f;
    }

    // Reads the names from the grid's model, row by row, so the result shows both the filter and
    // the order that the user sees.
    static QStringList listedNames(crm::TfrmContactMaster *f)
    {
        QStringList names;
        ui::TDataSetModel *m = f->DBView->dataModel();
        const int c = columnOf(f->DBView, "CONTACTNAME");
        for (int r = 0; r < m->rowCount(); ++r)
            names << m->text(r, c);
        return names;
    }

    // Qt sends textActivated only when a user picks an entry, not when setCurrentIndex() is
    // called, so the signal is emitted by hand. Without it the combo would change while whatever
    // listens for the user's choice would not run.
    static void chooseKind(crm::TfrmContactMaster *f, const QString &kind)
    {
        auto *combo = child<QComboBox>(f, "cbxContactType");
        combo->setCurrentIndex(combo->findText(kind));
        emit combo->textActivated(kind);
    }

    // Gives an empty string when nothing was shown. Messages pile up until they are cleared, so
    // clear them first wherever an older message with the same text could satisfy the check.
    static QString lastMessage()
    {
        return ui::shownMessages().isEmpty() ? QString() : ui::shownMessages().last().text;
    }
};

TEST_F(ContactMasterTest, OpenedFromASupplierListsAndAddsOnlyItsContacts)
{
    crm::TfrmContactMaster *f = openScreen("Supplier", "Coastal Supply");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Contacts");
    EXPECT_EQ(listedNames(f), QStringList({"Ana Ruiz", "Lee Chan"}));

    // Adding takes kind and company from the way the screen was opened. Both editors are locked,
    // so a contact added here cannot end up under another company.
    f->acAdd->execute();
    db::SqlDataSet *e = f->qryMasterEntry_;
    ASSERT_EQ(e->state(), db::DataSetState::Insert);
    EXPECT_EQ(e->fieldByName("CONTACTTYPE").asString(), "Supplier");
    EXPECT_EQ(e->fieldByName("COMPANYLINKEDTO").asString(), "Coastal Supply");
    EXPECT_FALSE(child<QWidget>(f, "cbxContactType")->isEnabled());
    EXPECT_FALSE(child<QWidget>(f, "edtCompany")->isEnabled());
    // The tag of the company editor follows the kind: 1001 for a supplier, and 1015 for the
    // customer contact in the kind test below.
    EXPECT_EQ(child<ui::TButtonEdit>(f, "edtCompany")->tag(), 1001);
    // The name loses its quote characters as they are typed.
    typeInto(f, "edtContactName", "Kim O'Neil");
    f->acSave->execute();
    EXPECT_EQ(e->state(), db::DataSetState::Browse);
    EXPECT_EQ(committed("select CONTACTTYPE || '/' || COMPANYLINKEDTO from CONTACTMASTER where CONTACTNAME='Kim ONeil'")
                  .toString(),
              "Supplier/Coastal Supply");
}

// A second contact of a name at the same company is refused with a word
// before the table would refuse it; the same name elsewhere is a contact
// of its own.
TEST_F(ContactMasterTest, ADuplicateContactIsRefusedBeforeItIsWritten)
{
    crm::TfrmContactMaster *f = openScreen("Supplier", "Coastal Supply");
    ASSERT_NE(f, nullptr);
    db::SqlDataSet *e = f->qryMasterEntry_;
    // The second case differs from the stored name only in case and must still be refused. The
    // third exists under another supplier and must be saved.
    const struct {
        const char *typed;
        const char *message; // null: saved
    } cases[] = {{"Lee Chan", "Sorry - This Contact already exists for this Company"},
                 {"LEE CHAN", "Sorry - This Contact already exists for this Company"},
                 {"Ben Ito", nullptr}}; // Inland Metals' Ben Ito is another man
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // F5 starts a new contact and F6 saves it, so this test goes through the keys where the
        // others execute the actions.
        press(f, Qt::Key_F5);
        ASSERT_EQ(e->state(), db::DataSetState::Insert);
        typeInto(f, "edtContactName", c.typed);
        // Cleared after the typing and just before the save, so that the exact comparison below
        // sees only what the save itself shows.
        ui::clearShownMessages();
        press(f, Qt::Key_F6);
        if (c.message) {
            EXPECT_EQ(messageTexts(), QStringList{c.message});
            EXPECT_EQ(e->state(), db::DataSetState::Insert);
            // A refusal keeps the record in Insert with the typed name, so the user can correct
            // it. The test then cancels, because the next F5 has to start from a record that is
            // not being edited.
            EXPECT_EQ(e->fieldByName("CONTACTNAME").asString(), c.typed);
            e->cancel();
        } else {
            EXPECT_TRUE(ui::shownMessages().isEmpty()) << messageTexts().join('|').toStdString();
            EXPECT_EQ(e->state(), db::DataSetState::Browse);
        }
        // One row is right in every case. For both spellings of Lee Chan it is the seeded row, so
        // nothing was added; for Ben Ito it is the new row, as the other one belongs to Inland
        // Metals.
        EXPECT_EQ(committed("select count(*) from CONTACTMASTER where upper(CONTACTNAME)=upper(:N) and "
                            "COMPANYLINKEDTO='Coastal Supply'",
                            {{"N", c.typed}})
                      .toInt(),
                  1);
    }
    // A saved contact saves again: it is no duplicate of itself.
    ASSERT_TRUE(f->qryMaster_->locate("CONTACTNAME", "Lee Chan"));
    // The entry page shows the contact the list stands on, hence the locate before it. No edit()
    // is called before the phone is typed.
    f->showEntryPage();
    typeInto(f, "edtPhone", "09 555 0123");
    ui::clearShownMessages();
    press(f, Qt::Key_F6);
    EXPECT_TRUE(ui::shownMessages().isEmpty()) << messageTexts().join('|').toStdString();
    EXPECT_EQ(committed("select CONTACTPHONE from CONTACTMASTER where CONTACTNAME='Lee Chan'").toString(),
              "09 555 0123");
}

// Walks one screen through a change of kind on a saved contact and then through a new prospect.
// The parts build on each other: each must leave the record in Browse before the next begins.
TEST_F(ContactMasterTest, KindRulesAndRefusedSavesOnAllContacts)
{
    crm::TfrmContactMaster *f = openScreen("", "");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(listedNames(f).size(), 4);
    db::SqlDataSet *e = f->qryMasterEntry_;

    // A saved customer contact moved to "Supplier" loses its company, and
    // is refused until a supplier is chosen.
    ASSERT_TRUE(f->qryMaster_->locate("CONTACTNAME", "Mia Hart"));
    f->showEntryPage();
    EXPECT_TRUE(child<QLineEdit>(f, "edtContactName")->isReadOnly());
    EXPECT_EQ(child<ui::TButtonEdit>(f, "edtCompany")->tag(), 1015);
    // The record is put into Edit first, so that the change of kind has a record to write to.
    e->edit();
    chooseKind(f, "Supplier");
    EXPECT_EQ(e->fieldByName("CONTACTTYPE").asString(), "Supplier");
    EXPECT_TRUE(e->fieldByName("COMPANYLINKEDTO").asString().isEmpty());
    EXPECT_EQ(child<ui::TButtonEdit>(f, "edtCompany")->tag(), 1001);
    // The save is refused with the record still in Edit, and the stored row keeps Customer/Harbour
    // Cafe: the cleared company exists only in the entry.
    f->acSave->execute();
    EXPECT_EQ(lastMessage(), "Please link this contact to a Supplier");
    EXPECT_EQ(e->state(), db::DataSetState::Edit);
    EXPECT_EQ(committed("select CONTACTTYPE || '/' || COMPANYLINKEDTO from CONTACTMASTER where CONTACTNAME='Mia Hart'")
                  .toString(),
              "Customer/Harbour Cafe");
    e->cancel();

    // A blank name is refused; a prospect takes any company text.
    f->acAdd->execute();
    ASSERT_EQ(e->state(), db::DataSetState::Insert);
    EXPECT_TRUE(child<QWidget>(f, "cbxContactType")->isEnabled());
    chooseKind(f, "Prospect");
    // The supplier refusal from above is still in the list and is removed here, so the next
    // message must come from this save.
    ui::clearShownMessages();
    f->acSave->execute();
    // Name and company are both blank at this point, yet the last message is about the name: the
    // save stops there and asks for the company only once a name is entered.
    EXPECT_EQ(lastMessage(), "Please enter a Contact Name");
    EXPECT_EQ(e->state(), db::DataSetState::Insert);
    typeInto(f, "edtContactName", "Sam Roe");
    f->acSave->execute();
    EXPECT_EQ(lastMessage(), "Please link this contact to a Company");
    // A prospect's company is free text, so the lookup editor gives way to a plain one.
    // isVisibleTo(f) asks whether the editor would show if the screen did.
    EXPECT_FALSE(child<QWidget>(f, "edtCompany")->isVisibleTo(f));
    EXPECT_TRUE(child<QWidget>(f, "edtCompanyText")->isVisibleTo(f));
    typeInto(f, "edtCompanyText", "Somebody Not Listed Ltd");
    f->acSave->execute();
    EXPECT_EQ(e->state(), db::DataSetState::Browse);
    EXPECT_EQ(committed("select COMPANYLINKEDTO from CONTACTMASTER where CONTACTNAME='Sam Roe'").toString(),
              "Somebody Not Listed Ltd");
}

// The company caption names the editor shown for the kind, the free-text
// one included: it is found by its caption and what is typed there stored.
TEST_F(ContactMasterTest, TheCompanyCaptionNamesTheEditorShown)
{
    crm::TfrmContactMaster *f = openScreen("", "");
    ASSERT_NE(f, nullptr);
    f->acAdd->execute();
    auto *caption = child<QLabel>(f, "lblCompany");
    ASSERT_NE(caption, nullptr);
    // The kinds alternate so that the editor is switched in both directions. An empty kind leaves
    // the combo as Add set it. The last case must stay Prospect, because the save at the end of
    // the test expects that kind.
    const struct {
        const char *kind;
        const char *editor;
    } cases[] = {{"", "edtCompanyText"},  {"Prospect", "edtCompanyText"}, {"Customer", "edtCompany"},
                 {"Other", "edtCompanyText"}, {"Supplier", "edtCompany"},  {"Prospect", "edtCompanyText"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        if (*c.kind)
            chooseKind(f, c.kind);
        QWidget *shown = child<QWidget>(f, c.editor);
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isVisibleTo(f));
        // The label's buddy has to move along with the switch, or the caption would go on naming
        // the hidden editor.
        EXPECT_EQ(caption->buddy(), shown);
        QAccessibleInterface *named = QAccessible::queryAccessibleInterface(shown);
        ASSERT_NE(named, nullptr);
        EXPECT_EQ(named->text(QAccessible::Name), QStringLiteral("Company"));
    }
    // Reached by its caption, as a screen reader reaches it.
    QLineEdit *company = nullptr;
    // findChildren() also returns hidden editors, so visibility is tested together with the name.
    for (QLineEdit *edit : f->findChildren<QLineEdit *>())
        if (edit->isVisibleTo(f) && edit->accessibleName() == QLatin1String("Company"))
            company = edit;
    ASSERT_NE(company, nullptr);
    typeInto(f, "edtContactName", "Kim Lowe");
    company->setFocus();
    QTest::keyClicks(company, QStringLiteral("Lowe Prospects"));
    f->acSave->execute();
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse) << lastMessage().toStdString();
    EXPECT_EQ(committed("select CONTACTTYPE || '/' || COMPANYLINKEDTO from CONTACTMASTER where CONTACTNAME='Kim Lowe'")
                  .toString(),
              "Prospect/Lowe Prospects");
}

TEST_F(ContactMasterTest, TheAddressBookLineOfAContact)
{
    // Every field appears in the line in a fixed order, even when it is empty, as in FirstName=. A
    // space in a value is enough to put the whole name=value pair in quotes: Lee Chan is quoted
    // here, while plain Lee below is not.
    common::OutlookContact c;
    c.name = "Lee Chan";
    c.company = "Coastal Supply";
    c.phone = "09 555 0101";
    EXPECT_EQ(common::OutlookContactLine(c),
              "\"ContactName=Lee Chan\",FirstName=,Title=,Position=,\"Phone=09 555 0101\",Fax=,Mobile=,LastName=,"
              "\"CompanyName=Coastal Supply\",EmailAddress=,ContactNotes=");
    // Commas and double quotes are quoted too, inner quotes doubled.
    common::OutlookContact q;
    q.name = "Lee";
    q.notes = "say \"hi\"";
    q.position = "a,b";
    EXPECT_EQ(common::OutlookContactLine(q),
              "ContactName=Lee,FirstName=,Title=,\"Position=a,b\",Phone=,Fax=,Mobile=,LastName=,CompanyName=,"
              "EmailAddress=,\"ContactNotes=say \"\"hi\"\"\"");

    // The line of a stored contact, read by its key.
    const qint64 key = committed("select SYSUNIQUEID from CONTACTMASTER where CONTACTNAME='Lee Chan'").toLongLong();
    // The seeded contact has no phone. With this one set, the stored row gives the same line as
    // the contact built by hand, and its unset columns come out as empty fields.
    exec("update CONTACTMASTER set CONTACTPHONE='09 555 0101' where SYSUNIQUEID=:K", {{"K", key}});
    EXPECT_EQ(common::OutlookContactLine(common::ReadContactForOutlook(key)), common::OutlookContactLine(c));

    // A list is single when it has at most one line that is not blank: no text at all counts, and
    // so does Contacts followed by empty lines and spaces. Both line ending styles separate
    // folders.
    struct Case {
        QString text;
        bool single;
    };
    for (const Case &t : {Case{"", true}, Case{"Contacts", true}, Case{"Contacts\n\n  \n", true},
                          Case{"Contacts\r\nSuppliers", false}})
        EXPECT_EQ(common::IsSingleFolderList(t.text), t.single) << t.text.toStdString();
}

TEST_F(ContactMasterTest, OutlookAsksThenEndsWithoutTheLibrary)
{
    crm::TfrmContactMaster *f = openScreen("", "");
    ASSERT_NE(f, nullptr);
    answerQuestions(ui::mrYes);
    ui::clearShownMessages();
    f->btnOutlook->click();
    // Exactly one message, the question itself: after Yes the command ends without a further word
    // when the library is not there.
    ASSERT_EQ(ui::shownMessages().size(), 1);
    EXPECT_EQ(ui::shownMessages().first().text,
              "All contacts shown in list will be added to Outlook\rplease use filtering to add only specific "
              "contacts\rDo you wish to continue?");
    EXPECT_FALSE(common::OutlookLibraryAvailable());
    // The listed contacts would go in the list's order.
    const QStringList lines = f->listedContactLines();
    // One line for each listed contact. Mia Hart was inserted last but leads the list, so the
    // lines follow the grid and not the order of insertion.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines.first().startsWith("\"ContactName=Mia Hart\""));
}

TEST_F(ContactMasterTest, FolderDialogOffersTheFoldersFirstChosen)
{
    QString title, prompt, shown;
    // The handler is set before the call, because the dialog blocks until it is closed. It notes
    // the preselected folder first and only then moves to index 1, so both the default and the
    // choice can be checked.
    whenModal([&](QWidget *w) {
        title = w->windowTitle();
        prompt = w->findChild<QLabel *>("lblPrompt")->text();
        auto *combo = w->findChild<QComboBox *>("cbxFolders");
        shown = combo->currentText();
        combo->setCurrentIndex(1);
        w->findChild<QPushButton *>("btnOK")->click();
    });
    QString chosen;
    EXPECT_TRUE(crm::SelectOutlookContactFolder("Contacts\nSuppliers\n", chosen));
    EXPECT_EQ(title, "Select a Folder");
    EXPECT_EQ(prompt, "Please Select a Contact Folder");
    EXPECT_EQ(shown, "Contacts");
    EXPECT_EQ(chosen, "Suppliers");

    // Cancelling must return false; what chosen then holds is not checked.
    whenModal([](QWidget *w) { w->findChild<QPushButton *>("btnCancel")->click(); });
    EXPECT_FALSE(crm::SelectOutlookContactFolder("Contacts\nSuppliers", chosen));
}

} // namespace

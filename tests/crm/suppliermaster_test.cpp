// The Suppliers screen driven as a user works it: a new supplier's values
// from the company options, the name without quote characters, the checks
// before a save, the fixed name of a saved supplier, and the primary
// contact made on the user's word.
#include "partytest.h"

#include "core/systemsettings.h"
#include "crm/suppliers/frmsuppliermaster.h"

namespace {

using partytest::PartyTest;

// Every test here starts with company options of Wholesale, IMP and 30 Days already loaded,
// because SetUp writes the rows first and loads the settings after them. TearDown destroys any
// supplier screen still open, so a test may return at any point without closing its own.
class SupplierMasterTest : public PartyTest {
protected:
    void SetUp() override
    {
        PartyTest::SetUp();
        // The update below has no where clause and changes only rows that exist. On an empty
        // SYSTEMMASTER it would set nothing, and the three defaults would be missing without any
        // error.
        if (committed("select count(*) from SYSTEMMASTER").toInt() == 0)
            exec("insert into SYSTEMMASTER (COMPANYNAME) values ('T')");
        exec("update SYSTEMMASTER set DEFAULTSUPPLIERTYPE='Wholesale', DEFAULTPURCTAXGROUP='IMP', "
             "DEFAULTCREDITTERMS='30 Days'");
        exec("insert into SUPPLIERTYPES (SYSUNIQUEID, SUPPLIERTYPE) values (gen_id(SYSUNIQUEID, 1), 'Wholesale')");
        refreshReads();
        core::LoadSystemSettings();
        // Tests count the shown messages and read the last one, so the list has to start empty.
        ui::clearShownMessages();
    }

    void TearDown() override
    {
        // The screens are collected first and deleted in a second loop. A QPointer turns null when
        // its widget is destroyed, so a screen that went along with an earlier one is skipped
        // rather than deleted twice.
        QList<QPointer<crm::TfrmSupplierMaster>> screens;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *s = qobject_cast<crm::TfrmSupplierMaster *>(w))
                screens << s;
        for (const QPointer<crm::TfrmSupplierMaster> &s : screens)
            if (s) {
                // A test can end with its record still in Insert, as the one that answers No to
                // the contact question does, so the edit is dropped before the screen goes.
                if (s->qryMasterEntry_->isEditing())
                    s->qryMasterEntry_->cancel();
                delete s.data();
            }
        PartyTest::TearDown();
    }

    // ShowSupplierMaster hands back no pointer, so the screen is looked up among the visible
    // top-level windows. If none is found the failure is recorded but the test goes on with a null
    // pointer, which is why each caller asserts the result.
    crm::TfrmSupplierMaster *openScreen()
    {
        crm::ShowSupplierMaster();
        crm::TfrmSupplierMaster *f = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *s = qobject_cast<crm::TfrmSupplierMaster *>(w); s && s->isVisible())
                f = s;
        EXPECT_NE(f, nullptr);
        if (f) {
            EXPECT_TRUE(activate(f));
        }
        return f;
    }

    static QString lastMessage()
    {
        return ui::shownMessages().isEmpty() ? QString() : ui::shownMessages().last().text;
    }
    int suppliers() const { return committed("select count(*) from SUPPLIERMASTER").toInt(); }
};

TEST_F(SupplierMasterTest, NewSupplierTakesTheCompanyOptionsAndIsChecked)
{
    // This row is what the duplicate check further down collides with.
    exec("insert into SUPPLIERMASTER (SYSUNIQUEID, SUPPLIER, SUPPLIERTYPE) values (gen_id(SYSUNIQUEID, 1), "
         "'Coastal Supply', 'Wholesale')");
    refreshReads();
    crm::TfrmSupplierMaster *f = openScreen();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Suppliers");
    f->acAdd->execute();
    db::SqlDataSet *e = f->qryMasterEntry_;
    ASSERT_EQ(e->state(), db::DataSetState::Insert);
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_EQ(e->fieldByName("SUPPLIERSTATUS").asString(), "Active");
    EXPECT_EQ(e->fieldByName("SUPPLIERTYPE").asString(), "Wholesale");
    EXPECT_EQ(e->fieldByName("TAXGROUP").asString(), "IMP");
    EXPECT_EQ(e->fieldByName("CREDITTERM").asString(), "30 Days");
    typeInto(f, "edtSupplier", "O'Brien's Tools");
    // Both apostrophes are dropped as the name is entered: O'Brien's Tools becomes OBriens Tools,
    // the spelling the select after the save has to use.
    EXPECT_EQ(e->fieldByName("SUPPLIER").asString(), "OBriens Tools");

    // Each refused save shows its message and keeps what was typed.
    const int before = suppliers();
    // The messages are cleared before each save, so the text compared can only come from that
    // save. The supplier count is held against the one taken before the first attempt.
    const auto refused = [&](const QString &message) {
        ui::clearShownMessages();
        f->acSave->execute();
        EXPECT_EQ(lastMessage(), message);
        EXPECT_EQ(e->state(), db::DataSetState::Insert);
        EXPECT_EQ(suppliers(), before);
    };
    EXPECT_FALSE(child<QWidget>(f, "edtBillingSupplier")->isEnabled());
    child<QCheckBox>(f, "chbxUseBillSupplier")->click();
    EXPECT_TRUE(child<QWidget>(f, "edtBillingSupplier")->isEnabled());
    refused("If you choose to use an alternate billing supplier you must select a supplier name");
    // A second click unticks the box again. Each refusal is then caused by one condition alone,
    // and neither box blocks the final save.
    child<QCheckBox>(f, "chbxUseBillSupplier")->click();
    child<QCheckBox>(f, "chbxForeignCurrency")->click();
    refused("If you select Foreign Currency then you must select a Currency Code");
    child<QCheckBox>(f, "chbxForeignCurrency")->click();
    // The stored name is Coastal Supply, so this shows that the duplicate check ignores case.
    typeInto(f, "edtSupplier", "coastal supply");
    refused("Sorry - Duplicates are not allowed");
    EXPECT_EQ(e->fieldByName("SUPPLIER").asString(), "coastal supply");

    // "Same as Postal" greys the physical address.
    child<QCheckBox>(f, "chbxSameAsPostal")->click();
    EXPECT_FALSE(child<QWidget>(f, "edtPhysicalAddress1")->isEnabled());
    EXPECT_FALSE(child<QWidget>(f, "lblPhysicalCity")->isEnabled());

    // The box still holds the refused duplicate, so the name has to be typed again before a save
    // can pass.
    typeInto(f, "edtSupplier", "O'Brien's Tools");
    f->acSave->execute();
    EXPECT_EQ(e->state(), db::DataSetState::Browse);
    EXPECT_EQ(committed("select SUPPLIERSTATUS || '/' || SUPPLIERTYPE || '/' || TAXGROUP || '/' || CREDITTERM "
                        "from SUPPLIERMASTER where SUPPLIER='OBriens Tools'")
                  .toString(),
              "Active/Wholesale/IMP/30 Days");
    // Saved, the name is fixed.
    EXPECT_FALSE(child<QWidget>(f, "edtSupplier")->isEnabled());
}

// One record goes through both answers: No leaves it in Insert with its values, and the same
// record is then saved again with Yes.
TEST_F(SupplierMasterTest, AMissingPrimaryContactIsMadeOnYesAndNoSavesNothing)
{
    crm::TfrmSupplierMaster *f = openScreen();
    ASSERT_NE(f, nullptr);
    db::SqlDataSet *e = f->qryMasterEntry_;

    // No: nothing is saved, and nothing is said.
    answerQuestions(ui::mrNo);
    f->acAdd->execute();
    typeInto(f, "edtSupplier", "Coastal Supply");
    e->fieldByName("PRIMARYCONTACT").setValue("Ana Ruiz");
    ui::clearShownMessages();
    f->acSave->execute();
    ASSERT_EQ(ui::shownMessages().size(), 1);
    EXPECT_EQ(ui::shownMessages().first().text, "This Contact doesn't exist - Do you wish to automatically create them");
    EXPECT_EQ(e->state(), db::DataSetState::Insert);
    EXPECT_EQ(suppliers(), 0);
    EXPECT_EQ(committed("select count(*) from CONTACTMASTER").toInt(), 0);

    // Yes: the supplier and its contact.
    answerQuestions(ui::mrYes);
    // Nothing is retyped here; the answer is the one thing that differs from the refused save
    // above.
    f->acSave->execute();
    EXPECT_EQ(e->state(), db::DataSetState::Browse);
    EXPECT_EQ(suppliers(), 1);
    EXPECT_EQ(committed("select CONTACTNAME || '/' || CONTACTTYPE || '/' || COMPANYLINKEDTO from CONTACTMASTER")
                  .toString(),
              "Ana Ruiz/Supplier/Coastal Supply");
    // The contact now exists: a later save asks nothing.
    e->edit();
    e->fieldByName("SUPPLIERPHONE").setValue("09 555 0101");
    ui::clearShownMessages();
    f->acSave->execute();
    EXPECT_TRUE(ui::shownMessages().isEmpty());
    EXPECT_EQ(committed("select count(*) from CONTACTMASTER").toInt(), 1);
}

// Typed and tabbed out of, a contact the supplier does not have is taken
// as typed; the save asks about it.
TEST_F(SupplierMasterTest, ATypedPrimaryContactIsKeptUntilTheSaveAsks)
{
    // The same name at another supplier is not this supplier's contact.
    exec("insert into CONTACTMASTER (CONTACTNAME, CONTACTTYPE, COMPANYLINKEDTO) values "
         "('Pat Doyle', 'Supplier', 'Inland Metals')");
    refreshReads();
    crm::TfrmSupplierMaster *f = openScreen();
    ASSERT_NE(f, nullptr);
    // This test works by keys: F5 begins the new supplier and F6 asks for the save, where the
    // other tests execute acAdd and acSave.
    press(f, Qt::Key_F5);
    typeInto(f, "edtSupplier", "Coastal Supply");
    typeInto(f, "edtPrimaryContact", "Pat Doyle");
    press(f, Qt::Key_Tab);
    // Work queued by leaving the box gets its turn before the check that nothing was said.
    QCoreApplication::processEvents();
    EXPECT_TRUE(ui::shownMessages().isEmpty()) << messageTexts().join('|').toStdString();
    EXPECT_EQ(f->qryMasterEntry_->fieldByName("PRIMARYCONTACT").asString(), "Pat Doyle");
    answerQuestions(ui::mrNo);
    press(f, Qt::Key_F6);
    EXPECT_EQ(messageTexts(), QStringList{"This Contact doesn't exist - Do you wish to automatically create them"});
    EXPECT_EQ(suppliers(), 0);
    // The one contact is the Inland Metals row inserted above, so a count of 1 means that none was
    // added.
    EXPECT_EQ(committed("select count(*) from CONTACTMASTER").toInt(), 1);
    EXPECT_EQ(child<QLineEdit>(f, "edtPrimaryContact")->text(), "Pat Doyle");
}

TEST_F(SupplierMasterTest, OpeningOnASupplierShowsItsDetail)
{
    exec("insert into SUPPLIERMASTER (SYSUNIQUEID, SUPPLIER, SUPPLIERTYPE) values (gen_id(SYSUNIQUEID, 1), "
         "'Coastal Supply', 'Wholesale')");
    exec("insert into SUPPLIERMASTER (SYSUNIQUEID, SUPPLIER, SUPPLIERTYPE, SUPPLIERSTATUS) values "
         "(gen_id(SYSUNIQUEID, 1), 'Old Mill', 'Wholesale', 'InActive')");
    refreshReads();
    // An inactive supplier is not in the list: the screen stays on it.
    crm::ShowSupplierMaster("Old Mill");
    // openScreen calls ShowSupplierMaster again without a name, and the test relies on that
    // leaving the page chosen by the named call as it was.
    crm::TfrmSupplierMaster *f = openScreen();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);
    // With the first screen gone, openScreen can find only the one shown for Coastal Supply.
    delete f;
    crm::ShowSupplierMaster("Coastal Supply");
    f = openScreen();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_EQ(f->qryMasterEntry_->fieldByName("SUPPLIER").asString(), "Coastal Supply");
    EXPECT_FALSE(child<QWidget>(f, "edtSupplier")->isEnabled());
}

} // namespace

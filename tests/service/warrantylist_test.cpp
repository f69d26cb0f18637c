// The "Warranty List" driven as a user records a warranty: the expiry
// taken from the definition's term and kept when typed until the start
// date or code changes, the code box following its code type (the
// catalogue road and its stock question, the bar code), the warranty
// number, and the list showing only valid warranties unless asked, with
// the status kept by the database.
#include "../crm/masterstest.h"

#include "core/questiondialogs.h"
#include "documents/jobtasks.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "service/frmwarrantylist.h"
#include "service/serviceservices.h"

namespace {

using service::TfrmWarrantyList;

class WarrantyListTest : public masterstest::MastersTest {
protected:
    void SetUp() override
    {
        MastersTest::SetUp();
        exec("insert into WARRANTYCODES (WARRANTYCODE, WARRANTYDESCRIPTION, WARRANTYTIMEUNIT, WARRANTYTERM, "
             "WARRANTYCOVERS, WARRANTYDETAILCOVER, WARRANTYEXCLUSIONS) values "
             "('D30', 'Thirty days', 'Days', 30, 'Parts Only', 'Parts at the workshop', 'Batteries')");
        exec("insert into WARRANTYCODES (WARRANTYCODE, WARRANTYDESCRIPTION, WARRANTYTIMEUNIT, WARRANTYTERM, "
             "WARRANTYCOVERS) values ('M1', 'One month', 'Months', 1, 'Labour Only')");
        refreshReads();
    }

    TfrmWarrantyList *openList() { return openFromAction<TfrmWarrantyList>("acWarrantyList"); }

    TfrmWarrantyList *openNew()
    {
        TfrmWarrantyList *f = openList();
        if (!f)
            return nullptr;
        f->acAdd->execute();
        settle();
        return f;
    }

    // Picks a code type from the drop-down list with the mouse: the types
    // between the old and the new one are not passed through.
    static void pickCodeType(TfrmWarrantyList *f, const QString &type)
    {
        auto *combo = child<QComboBox>(f, "cbxCodeType");
        ASSERT_NE(combo, nullptr);
        const int at = combo->findText(type);
        ASSERT_GE(at, 0);
        combo->setCurrentIndex(at);
        emit combo->textActivated(type);
        settle();
    }

    static QDate entryDate(TfrmWarrantyList *f, const char *field)
    {
        return f->qryMasterEntry_->fieldByName(QLatin1String(field)).value().toDate();
    }

    // Types a date into a date box of the screen and leaves it.
    static void typeDate(TfrmWarrantyList *f, const char *editor, const QDate &date)
    {
        f->qryMasterEntry_->fieldByName(QLatin1String(editor)).setValue(date);
        settle();
    }

    void addWarranty(int number, const QString &customer, const QVariant &expiry)
    {
        exec("insert into WARRANTYLIST (WARRANTYNO, WARRANTYCUSTOMER, WARRANTYCODE, WARRANTYEXPIRYDATE, "
             "WARRANTYSTATUS) values (:N, :C, 'M1', :E, 'Valid')",
             {{"N", number}, {"C", customer}, {"E", expiry}});
    }

    QStringList listedCustomers(TfrmWarrantyList *f)
    {
        QStringList listed;
        f->qryMaster_->first();
        while (!f->qryMaster_->eof()) {
            listed << f->qryMaster_->fieldByName("WARRANTYCUSTOMER").asString();
            f->qryMaster_->next();
        }
        listed.sort();
        return listed;
    }
};

TEST_F(WarrantyListTest, TheTermGivesTheExpiryInDaysOrCalendarMonths)
{
    struct Case {
        const char *unit;
        int term;
        QDate start, expiry;
    };
    for (const Case &c : {Case{"Days", 30, {2024, 1, 31}, {2024, 3, 1}},
                          Case{"Months", 1, {2024, 1, 31}, {2024, 2, 29}},
                          Case{"Months", 12, {2024, 3, 15}, {2025, 3, 15}},
                          // Only "Days" as written counts days.
                          Case{"days", 2, {2024, 1, 31}, {2024, 3, 31}}}) {
        SCOPED_TRACE(c.unit);
        EXPECT_EQ(documents::AddWarrantyTerm(QLatin1String(c.unit), c.term, c.start.startOfDay()).date(), c.expiry);
    }
    // The code is found in any letter case.
    EXPECT_EQ(documents::GetWarrantyExpiryDate("d30", QDate(2024, 1, 31).startOfDay()).date(), QDate(2024, 3, 1));
}

TEST_F(WarrantyListTest, TheCodeBringsItsTextsAndExpiryAndATypedExpiryLastsUntilTheNextChange)
{
    auto *f = openNew();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Warranty List");
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_EQ(QApplication::focusWidget(), child(f, "edtCompany"));
    EXPECT_EQ(entryDate(f, "WARRANTYSTARTDATE"), QDate::currentDate());
    EXPECT_EQ(f->qryMasterEntry_->fieldByName("CODETYPE").asString(), "Item Code");

    typeDate(f, "WARRANTYSTARTDATE", QDate(2024, 1, 31));
    typeInto(f, "edtWarrantyCode", "d30");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    settle();
    db::SqlDataSet *e = f->qryMasterEntry_;
    EXPECT_EQ(e->fieldByName("WARRANTYCODE").asString(), "D30");
    EXPECT_EQ(e->fieldByName("WARRANTYDESCRIPTION").asString(), "Thirty days");
    EXPECT_EQ(e->fieldByName("WARRANTYCOVERS").asString(), "Parts Only");
    EXPECT_EQ(e->fieldByName("WARRANTYEXCLUSIONS").asString(), "Batteries");
    EXPECT_EQ(entryDate(f, "WARRANTYEXPIRYDATE"), QDate(2024, 3, 1));

    // A typed expiry stays while other fields change …
    typeDate(f, "WARRANTYEXPIRYDATE", QDate(2024, 6, 30));
    typeInto(f, "edtSerialNo", "SN-1");
    EXPECT_EQ(entryDate(f, "WARRANTYEXPIRYDATE"), QDate(2024, 6, 30));
    // … until the start date changes, and again until the code does.
    typeDate(f, "WARRANTYSTARTDATE", QDate(2024, 3, 15));
    EXPECT_EQ(entryDate(f, "WARRANTYEXPIRYDATE"), QDate(2024, 4, 14));
    typeDate(f, "WARRANTYEXPIRYDATE", QDate(2024, 6, 30));
    typeInto(f, "edtWarrantyCode", "M1");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    settle();
    EXPECT_EQ(entryDate(f, "WARRANTYEXPIRYDATE"), QDate(2024, 4, 15));
    EXPECT_EQ(e->fieldByName("WARRANTYCOVERS").asString(), "Labour Only");

    f->acSave->execute();
    settle();
    EXPECT_FALSE(e->isEditing());
    // Saved: only the register's own columns, the status the database's.
    EXPECT_EQ(committed("select WARRANTYCODE || '/' || WARRANTYDESCRIPTION || '/' || WARRANTYEXPIRYDATE || '/' || "
                        "WARRANTYSTATUS || '/' || SERIALNO from WARRANTYLIST")
                  .toString(),
              "M1/One month/2024-04-15/InValid/SN-1");
}

TEST_F(WarrantyListTest, ACodeMustBeChosenBeforeANumberIsTaken)
{
    // Number 1 is held already.
    addWarranty(1, "Harbour Marine", QVariant());
    refreshReads();
    auto *f = openNew();
    ASSERT_NE(f, nullptr);
    ui::clearShownMessages();
    f->acSave->execute();
    settle();
    EXPECT_EQ(lastMessageText(), "Please select a Warranty Code");
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    EXPECT_EQ(committed("select gen_id(WARRANTYID, 0) from RDB$DATABASE").toInt(), 0);
    typeInto(f, "edtWarrantyCode", "M1");
    f->acSave->execute();
    settle();
    EXPECT_FALSE(f->qryMasterEntry_->isEditing());
    EXPECT_EQ(count("select max(WARRANTYNO) from WARRANTYLIST"), 2);
}

TEST_F(WarrantyListTest, TheCodeBoxFollowsTheCodeType)
{
    auto *f = openNew();
    ASSERT_NE(f, nullptr);
    ui::TButtonEdit *code = f->edtLineCode;
    ASSERT_NE(code, nullptr);
    struct Case {
        const char *type;
        bool barcode, readOnly;
    };
    // "Descriptor Code" leaves the box as the type before it left it.
    for (const Case &c : {Case{"Kitset Code", false, false}, Case{"Catalogue Code", false, true},
                          Case{"Descriptor Code", true, true}, Case{"Labour Code", true, false},
                          Case{"Descriptor Code", true, false}, Case{"Item Code", true, false}}) {
        SCOPED_TRACE(c.type);
        f->qryMasterEntry_->fieldByName("LINECODE").setValue(QStringLiteral("X"));
        pickCodeType(f, QLatin1String(c.type));
        EXPECT_TRUE(code->isButtonVisible(0));
        EXPECT_EQ(code->isButtonVisible(1), c.barcode);
        EXPECT_EQ(code->isReadOnly(), c.readOnly);
        EXPECT_TRUE(f->qryMasterEntry_->fieldByName("LINECODE").asString().isEmpty());
    }
}

TEST_F(WarrantyListTest, ACatalogueLineWithALinkedItemBecomesTheItemOnYes)
{
    addItem("WINCH-01", "Deck winch");
    exec("insert into CATALOGUEMASTER (CATALOGUENAME, CATALOGUESTATUS, CATALOGUENO) values ('Marine', 'Active', 7)");
    exec("insert into CATALOGUELINES (CATALOGUENO, CATALOGUECODE, CODEDESCRIPTION, LINKEDITEMCODE) values "
         "(7, 'CAT-W1', 'Catalogue winch', 'WINCH-01')");
    exec("insert into CATALOGUELINES (CATALOGUENO, CATALOGUECODE, CODEDESCRIPTION) values "
         "(7, 'CAT-R2', 'Catalogue rope')");
    refreshReads();
    auto *f = openNew();
    ASSERT_NE(f, nullptr);
    db::SqlDataSet *e = f->qryMasterEntry_;

    struct Case {
        const char *line;
        ui::ModalResult answer;
        const char *type, *code, *description;
    };
    for (const Case &c : {Case{"CAT-W1", ui::mrYes, "Item Code", "WINCH-01", "Deck winch"},
                          Case{"CAT-W1", ui::mrNo, "Catalogue Code", "CAT-W1", "Catalogue winch"},
                          Case{"CAT-R2", ui::mrYes, "Catalogue Code", "CAT-R2", "Catalogue rope"}}) {
        SCOPED_TRACE(std::string(c.line) + (c.answer == ui::mrYes ? " Yes" : " No"));
        choose(f, "cbxCodeType", "Catalogue Code");
        settle();
        answerQuestions(c.answer);
        ui::clearShownMessages();
        pickRowHolding(QLatin1String(c.line));
        f->edtLineCode->clickButton(0);
        settle();
        EXPECT_EQ(pickedListTitle, "Select a Catalogue Item");
        EXPECT_EQ(e->fieldByName("CODETYPE").asString(), QLatin1String(c.type));
        EXPECT_EQ(e->fieldByName("LINECODE").asString(), QLatin1String(c.code));
        EXPECT_EQ(e->fieldByName("LINEDESCRIPTION").asString(), QLatin1String(c.description));
        const bool asked = QLatin1String(c.line) == QLatin1String("CAT-W1");
        EXPECT_EQ(lastMessageText().startsWith("The Item Code Linked to this Catalogue Code has Stock of ( "), asked);
        EXPECT_EQ(f->focusWidget(), child(f, "edtQty"));
    }
}

TEST_F(WarrantyListTest, TheBarCodeFindsTheItemAndLabourCodesOfferNothing)
{
    exec("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, ITEMBARCODE) values "
         "('WINCH-01', 'Deck winch', 'EA', 'Active', '94100001')");
    refreshReads();
    auto *f = openNew();
    ASSERT_NE(f, nullptr);
    db::SqlDataSet *e = f->qryMasterEntry_;
    struct Scan {
        const char *scanned, *code, *description;
    };
    // A code found moves on to "Qty"; one that matches nothing is blank.
    for (const Scan &c : {Scan{"94100001", "WINCH-01", "Deck winch"}, Scan{"00000000", "", ""}}) {
        SCOPED_TRACE(c.scanned);
        whenModal([&c](QWidget *modal) {
            auto *scan = qobject_cast<core::TfrmScanBarcode *>(modal);
            ASSERT_NE(scan, nullptr);
            EXPECT_EQ(scan->windowTitle(), "Bar Code");
            QTest::keyClicks(scan->edtBarcode, QLatin1String(c.scanned));
            QTest::keyClick(scan->edtBarcode, Qt::Key_Return);
        });
        // Back in the screen after the last scan's prompt.
        ASSERT_TRUE(activate(f));
        f->edtLineCode->setFocus();
        settle();
        ASSERT_TRUE(f->edtLineCode->hasFocus());
        QTest::keyClick(f->edtLineCode, Qt::Key_F9);
        settle();
        EXPECT_EQ(e->fieldByName("LINECODE").asString(), QLatin1String(c.code));
        EXPECT_EQ(e->fieldByName("LINEDESCRIPTION").asString(), QLatin1String(c.description));
        EXPECT_EQ(f->focusWidget() == child(f, "edtQty"), *c.code != 0);
    }
    // "Labour Code" shows the button; pressed, it asks for nothing.
    choose(f, "cbxCodeType", "Labour Code");
    settle();
    EXPECT_TRUE(f->edtLineCode->isButtonVisible(1));
    f->edtLineCode->clickButton(1);
    settle();
    EXPECT_FALSE(e->fieldByName("LINECODE").asString().size());
}

TEST_F(WarrantyListTest, OnlyValidWarrantiesListUnlessInvalidOnesAreAskedFor)
{
    const QDate today = QDate::currentDate();
    addWarranty(1, "No Expiry", QVariant());
    addWarranty(2, "Expires Today", today);
    addWarranty(3, "Expired", today.addDays(-1));
    // The database sets the status whatever a writer puts there.
    EXPECT_EQ(committed("select list(WARRANTYSTATUS, ',') from (select WARRANTYSTATUS from WARRANTYLIST "
                        "order by WARRANTYNO)")
                  .toString(),
              "Valid,Valid,InValid");

    // A warranty written valid while its expiry was to come turns invalid
    // with the daily run once the day has passed.
    exec("alter trigger WARRANTYLIST_STATUS inactive");
    addWarranty(4, "Expired Since", today.addDays(-3));
    exec("alter trigger WARRANTYLIST_STATUS active");
    refreshReads();
    service::UpdateWarrantyStatuses();
    EXPECT_EQ(committed("select WARRANTYSTATUS from WARRANTYLIST where WARRANTYNO = 4").toString(), "InValid");
    EXPECT_EQ(count("select count(*) from WARRANTYLIST where WARRANTYSTATUS = 'Valid'"), 2);

    refreshReads();
    auto *f = openList();
    ASSERT_NE(f, nullptr);
    QStringList captions;
    for (ui::TGridColumn *c : f->DBView->visibleColumns())
        captions << c->caption();
    EXPECT_EQ(captions, QStringList({"Warranty No", "Description", "Status", "Customer"}));
    EXPECT_EQ(listedCustomers(f), QStringList({"Expires Today", "No Expiry"}));
    ASSERT_NE(f->chbxListStatus, nullptr);
    EXPECT_EQ(f->chbxListStatus->text(), "Include Invalid Status");
    f->chbxListStatus->click();
    settle();
    EXPECT_EQ(listedCustomers(f), QStringList({"Expired", "Expired Since", "Expires Today", "No Expiry"}));
}

} // namespace

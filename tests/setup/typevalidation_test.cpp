// The checks the Types editor makes before a row is saved: the table of
// required fields and duplicate tests of every type, and the further rules
// of some types, tried through the editor as a user saves.

#include "setuptest.h"

#include "common/screenprep.h"
#include "core/outputhost.h"
#include "reporting/reportingservices.h"
#include "core/systemsettings.h"
#include "setup/typeseditor/frmeditdefault.h"
#include "setup/typeseditor/typecatalogue.h"
#include "setup/typeseditor/typevalidation.h"

#include <QLabel>
#include <QPushButton>

namespace {

using setup::TfrmEditDefault;

// Fixture for tests that drive the real editor form. A test opens a type, changes a row through
// grid cells or straight through the dataset, clicks Save, then reads three things: the last
// message shown, the dataset's state (Insert or Edit after a refusal, Browse after a save) and
// what a query finds in the database.
class TypeValidationTest : public setuptest::SetupTest {
protected:
    // The output services as the program installs them.
    void SetUp() override
    {
        // The base fixture is set up before the host is installed, and TearDown undoes the two in
        // the reverse order, so the host is present only while the base fixture is.
        SetupTest::SetUp();
        core::installOutputHost(&reporting::outputHost());
    }
    void TearDown() override
    {
        // The installed host outlives a single test unless it is taken out, so null is put back
        // before the base fixture goes away.
        core::installOutputHost(nullptr);
        SetupTest::TearDown();
    }

    // Builds the form on the heap and hands it to the caller; tests that open one editor after
    // another in a loop close and delete it themselves. The activation check is an EXPECT because
    // a fatal ASSERT cannot be used in a function that returns a value.
    TfrmEditDefault *open(int type, bool offerDefault = false, const QString &parentKey = QString())
    {
        auto *f = new TfrmEditDefault(type, offerDefault, parentKey);
        common::PrepareScreen(f);
        EXPECT_TRUE(activate(f));
        return f;
    }

    // Gives an empty string when nothing has been shown. Messages pile up until
    // ui::clearShownMessages() is called, so a test that expects a text it may already have seen,
    // or none, has to clear them before saving.
    QString lastMessage() const
    {
        const QStringList texts = messageTexts();
        return texts.isEmpty() ? QString() : texts.last();
    }

    static void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        QCoreApplication::processEvents();
    }

    // Writes to the dataset's field directly, bypassing the grid cell and its read-only flag. The
    // dataset has to be in Insert or Edit first, which is why callers click Add or call edit()
    // beforehand.
    static void set(TfrmEditDefault *f, const QString &field, const QVariant &value)
    {
        f->qryTypes_->fieldByName(field).setValue(value);
    }
};

// Every row of the table names columns of its type's table, so that no
// check reads a column the editor does not have; the rows kept for types
// that no definition opens are there too.
TEST(TypeValidationTable, RowsNameTheColumnsOfTheirTypes)
{
    // Counts the definitions that have a validation row, so that the loop cannot pass simply
    // because the lookup found nothing.
    int checked = 0;
    for (const setup::TypeDefinition &d : setup::TypeDefinitions()) {
        const setup::TypeValidation *v = setup::FindTypeValidation(d.TypeNumber);
        // A type may have no validation row at all; that is allowed and not counted.
        if (!v)
            continue;
        ++checked;
        // Each entry pairs a column name with the message shown when that column is left blank, so
        // an empty message would refuse a save without telling the user why.
        for (const auto &required : v->RequiredFields) {
            EXPECT_TRUE(d.ColumnNames.contains(required.first)) << d.TypeNumber << " " << required.first.toStdString();
            EXPECT_FALSE(required.second.isEmpty());
        }
        EXPECT_LE(v->DuplicateKeys.size(), 3);
        for (const QString &key : v->DuplicateKeys)
            EXPECT_TRUE(d.ColumnNames.contains(key)) << d.TypeNumber << " " << key.toStdString();
        // The kind of duplicate test and its key list must agree: None goes with an empty list,
        // any other kind with at least one key. A row set to ChangedKey with no keys compares
        // false with true and fails here.
        EXPECT_EQ(v->Duplicates == setup::DuplicateTest::None, v->DuplicateKeys.isEmpty()) << d.TypeNumber;
    }
    EXPECT_GE(checked, 90);
    // The loop above walks the definitions, so it cannot reach these types; they are looked up by
    // number to prove that the validation row exists although the definition does not.
    for (int unreached : {20, 31, 41, 51, 56, 84, 105, 142}) {
        EXPECT_EQ(setup::FindTypeDefinition(unreached), nullptr) << unreached;
        EXPECT_NE(setup::FindTypeValidation(unreached), nullptr) << unreached;
    }
}

// The rows as users know them, typos included.
TEST(TypeValidationTable, MessagesAreTheOnesUsersKnow)
{
    struct Case {
        int type;
        const char *field;
        const char *message;
    };
    const Case cases[] = {
        {95, "LEDGERCODE", "Please type a Legder Code"},
        {46, "SHIPPINGMETHOD", "Please Enter an Shipping Method"},
        {52, "ORDERTYPE", "Please Enter a Sales Type"},
        {4, "CODEDESCRIPTION", "Please enter a Description"},
        {45, "ORDERNUMBERING", "Please enter the type of numbering to be used"},
        {88, "HOLIDAYDATE", "Please enter a Date"},
    };
    for (const Case &c : cases) {
        const setup::TypeValidation *v = setup::FindTypeValidation(c.type);
        // Fatal, because the loop below dereferences the pointer.
        ASSERT_NE(v, nullptr) << c.type;
        // Without this flag a column missing from the row would pass unnoticed, since the text
        // comparison runs only on a match.
        bool found = false;
        for (const auto &required : v->RequiredFields)
            if (required.first == QLatin1String(c.field)) {
                // The whole text is compared, so correcting a spelling such as "Legder" in the
                // table fails this test until the expected text is changed too.
                EXPECT_EQ(required.second, QString::fromLatin1(c.message)) << c.type;
                found = true;
            }
        EXPECT_TRUE(found) << c.type << " " << c.field;
    }
    EXPECT_TRUE(setup::FindTypeValidation(88)->IgnoreCaseOnly);
    // The list comparison covers order as well as content. The extra parentheses keep the commas
    // inside the braces from being taken as separate macro arguments.
    EXPECT_EQ(setup::FindTypeValidation(83)->DuplicateKeys,
              (QStringList{QStringLiteral("SERVICEAGREEMENT"), QStringLiteral("SERVICESTEPNAME"),
                           QStringLiteral("SEVERITYLEVEL")}));
    EXPECT_EQ(setup::FindTypeValidation(4)->Duplicates, setup::DuplicateTest::ChangedKey);
}

// Customer Regions, a type whose duplicates are tested when a saved key is
// changed, as a new user meets it.
TEST_F(TypeValidationTest, CustomerRegionsAsANewUserMeetsThem)
{
    // A second region that is already saved; the later steps change its key and then its
    // description.
    exec(QStringLiteral("insert into CUSTOMERREGIONS (REGIONCODE, CODEDESCRIPTION, SYSUNIQUEID) values "
                        "('EAST', 'East', gen_id(SYSUNIQUEID, 1))"));
    TfrmEditDefault *f = open(4);
    const int region = columnOf(f->DBView, QStringLiteral("REGIONCODE"));
    const int description = columnOf(f->DBView, QStringLiteral("CODEDESCRIPTION"));

    QTest::mouseClick(f->btnAdd, Qt::LeftButton);
    // Three spaces are typed rather than nothing, to show that a blank value counts as missing.
    typeIntoCell(f->DBView, f->qryTypes_->recNo(), region, QStringLiteral("   "));
    QTest::mouseClick(f->btnSave, Qt::LeftButton);
    EXPECT_EQ(lastMessage(), QStringLiteral("Please Enter a Customer Region"));
    EXPECT_EQ(f->qryTypes_->state(), db::DataSetState::Insert);

    // With the region filled in, the same row gets past the first required field and is stopped at
    // the next one, the description.
    typeIntoCell(f->DBView, f->qryTypes_->recNo(), region, QStringLiteral("NORTH"));
    QTest::mouseClick(f->btnSave, Qt::LeftButton);
    EXPECT_EQ(lastMessage(), QStringLiteral("Please enter a Description"));
    EXPECT_EQ(f->qryTypes_->fieldByName(QStringLiteral("REGIONCODE")).asString(), QStringLiteral("NORTH"));

    // The description typed, then saved with the key while its cell is open.
    const QModelIndex at = f->DBView->model()->index(f->qryTypes_->recNo(), description);
    // The cell is opened by hand here, not with typeIntoCell, because the editor widget has to be
    // still open when the save key arrives.
    f->DBView->setFocus();
    f->DBView->setCurrentIndex(at);
    f->DBView->edit(at);
    auto *editor = qobject_cast<QLineEdit *>(f->DBView->indexWidget(at));
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("Northern"));
    // F6 goes to the cell's own editor, so the save must first take over the text that is still
    // being typed; otherwise "Northern" would be missing and the description refused again.
    QTest::keyClick(editor, Qt::Key_F6);
    QCoreApplication::processEvents();
    EXPECT_EQ(f->qryTypes_->state(), db::DataSetState::Browse) << lastMessage().toStdString();
    EXPECT_EQ(committed(QStringLiteral("select CODEDESCRIPTION from CUSTOMERREGIONS where REGIONCODE='NORTH'")).toString(),
              QStringLiteral("Northern"));
    // Once saved the key cannot be focused.
    EXPECT_TRUE(f->DBView->column(region)->readOnly);

    // EAST's key changed to another region's in other letters is refused,
    // by this check and, where it lets one through, by the table's index.
    ASSERT_TRUE(f->qryTypes_->locate(QStringLiteral("REGIONCODE"), QStringLiteral("EAST")));
    // The key column has just been shown to be read-only in the grid, so the key is changed
    // through the dataset.
    f->qryTypes_->edit();
    set(f, QStringLiteral("REGIONCODE"), QStringLiteral("north"));
    // Clears the earlier refusals so that the text checked next can only come from this save.
    ui::clearShownMessages();
    QTest::mouseClick(f->btnSave, Qt::LeftButton);
    EXPECT_EQ(lastMessage(), QStringLiteral("Sorry - Duplicates are not allowed"));
    EXPECT_EQ(f->qryTypes_->state(), db::DataSetState::Edit);
    // Drops the refused "north", so that the row can be found under EAST again.
    QTest::mouseClick(f->btnCancel, Qt::LeftButton);

    // Only the description changed: no duplicate test, saved.
    ASSERT_TRUE(f->qryTypes_->locate(QStringLiteral("REGIONCODE"), QStringLiteral("EAST")));
    const int row = f->qryTypes_->recNo();
    ui::clearShownMessages();
    typeIntoCell(f->DBView, row, description, QStringLiteral("Eastern"));
    QTest::mouseClick(f->btnSave, Qt::LeftButton);
    // The key is still EAST, which is in the table as this very row; a duplicate test that ran
    // here and counted the row itself would show a message.
    EXPECT_TRUE(messageTexts().isEmpty()) << lastMessage().toStdString();
    EXPECT_EQ(committed(QStringLiteral("select CODEDESCRIPTION from CUSTOMERREGIONS where REGIONCODE='EAST'")).toString(),
              QStringLiteral("Eastern"));
}

// The further rules of some types refuse a row with their own words; the
// row stays open with what the user entered.
TEST_F(TypeValidationTest, FurtherRulesRefuseWithTheirOwnWords)
{
    // One refused row: the type to open, the parent key it is opened under (empty for all but type
    // 99), the values to enter in order, and the message expected.
    struct Case {
        int type;
        QString parentKey;
        QList<QPair<QString, QVariant>> fields;
        QString message;
    };
    // The cases come in pairs where a rule has two halves. For type 99, quantity 0 with rate 5
    // asks for the quantity, and 2 with 0 asks for the rate; for type 145, 0 hours asks for hours,
    // and 8 hours without a scale asks for the scale.
    const QList<Case> cases = {
        {116, {}, {{"USERNAME", "ADMIN"}, {"SHORTCUT", "Ctrl+F1"}, {"SYSTEMACTION", "acItems"}, {"SCRIPTNAME", "S1"}},
         "Please select either a System Action or Script, but not both"},
        {163, {}, {{"ASSIGNMENTTYPE", "Activity"}}, "Sorry - You cannot use this Activity Type"},
        {99, "FREIGHT", {{"DIMENSIONALQTY", 0}, {"DIMENSIONALRATE", 5}}, "Please enter a Quantity"},
        {99, "FREIGHT", {{"DIMENSIONALQTY", 2}, {"DIMENSIONALRATE", 0}}, "Please enter a Rate"},
        {145, {}, {{"NUMBEROFHOURS", 0}, {"RATESCALE", "R1"}}, "Please enter Hours"},
        {145, {}, {{"NUMBEROFHOURS", 8}}, "Please select a Rate Scale"},
        {45, {}, {{"ORDERTYPE", "P1"}, {"TYPEDESCRIPTION", "P"}, {"ORDERSTATUS", "Open"}},
         "Please enter the type of numbering to be used"},
        {153, {}, {{"TOEMAILADDRESS", "  "}}, "Please enter either a To Email Address (and or) a From Email Address"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        TfrmEditDefault *f = open(c.type, false, c.parentKey);
        QTest::mouseClick(f->btnAdd, Qt::LeftButton);
        // Fatal, since the values below can be set only in a row that Add has opened.
        ASSERT_EQ(f->qryTypes_->state(), db::DataSetState::Insert);
        for (const auto &[field, value] : c.fields)
            set(f, field, value);
        ui::clearShownMessages();
        QTest::mouseClick(f->btnSave, Qt::LeftButton);
        EXPECT_EQ(lastMessage(), c.message);
        EXPECT_EQ(f->qryTypes_->state(), db::DataSetState::Insert);
        // Numbers are compared as doubles, so the way a column formats 0 or 5 as text does not
        // matter. Strings are compared exactly, so the two spaces entered for type 153 must come
        // back untrimmed.
        for (const auto &[field, value] : c.fields)
            if (value.typeId() == QMetaType::Int)
                EXPECT_EQ(f->qryTypes_->fieldByName(field).asDouble(), value.toDouble()) << field.toStdString();
            else
                EXPECT_EQ(f->qryTypes_->fieldByName(field).asString(), value.toString()) << field.toStdString();
        // The refused row is still pending, so it is cancelled before the form is closed and the
        // next case opens its own.
        QTest::mouseClick(f->btnCancel, Qt::LeftButton);
        f->close();
        delete f;
    }
}

// The one-row rules: a negative tolerance or replenishment is refused, zero
// is saved.
TEST_F(TypeValidationTest, RulesRefuseNegativeCountsAndTakeZero)
{
    struct Case {
        int type;
        const char *field;
        QString message;
    };
    const Case cases[] = {
        {1005, "UNITCOSTTOLERANCE", "Completion Unit Cost Tolerance must be greater then zero"},
        {1000, "REPLENISHDAYS", "Replenishment Days must be greater then zero"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        TfrmEditDefault *f = open(c.type);
        // These types are tested on a row that already exists, so nothing is added; an empty
        // dataset would leave nothing to edit.
        ASSERT_FALSE(f->qryTypes_->isEmpty());
        f->qryTypes_->edit();
        set(f, QString::fromLatin1(c.field), -1);
        ui::clearShownMessages();
        QTest::mouseClick(f->btnSave, Qt::LeftButton);
        EXPECT_EQ(lastMessage(), c.message);
        // The row staying in Edit is also what lets the next value be set without another call to
        // edit(): -1 is refused, then 0 goes into the same open row and is saved.
        EXPECT_EQ(f->qryTypes_->state(), db::DataSetState::Edit);
        set(f, QString::fromLatin1(c.field), 0);
        ui::clearShownMessages();
        QTest::mouseClick(f->btnSave, Qt::LeftButton);
        EXPECT_TRUE(messageTexts().isEmpty()) << lastMessage().toStdString();
        EXPECT_EQ(f->qryTypes_->state(), db::DataSetState::Browse);
        f->close();
        delete f;
    }
}

// The budget comparisons' statements: only a single select with the
// dialog's own parameters is kept; anything else is refused as typed.
TEST_F(TypeValidationTest, ComparisonStatementsAreKeptOnlyAsASingleSelect)
{
    // Read before anything is tried, to be compared at the end with what the table holds after the
    // refusals.
    const QString stored = committed(QStringLiteral("select BUDGETCHARTSQL from GENERALRULES")).toString();
    // Three ways to be refused: a statement that is no select, a select followed by a second
    // statement, which a look at the first word alone would let through, and a single select with
    // a parameter that this field does not know.
    struct Case {
        const char *field, *sql, *message;
    } cases[] = {{"BUDGETCHARTSQL", "update BUDGETMASTER set BUDGETYEAR = 1999", "Only a select statement can be run here"},
                 {"BUDGETCHARTSQL", "select 1 from RDB$DATABASE; delete from BUDGETMASTER",
                  "Only a select statement can be run here"},
                 {"JOBBUDGETPIVOTSQL", "select * from JOBBUDGETS where ORDERNUMBER = :BUDGETNAME",
                  "The statement uses an unknown parameter: BUDGETNAME"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        TfrmEditDefault *f = open(1013);
        ASSERT_FALSE(f->qryTypes_->isEmpty());
        f->qryTypes_->edit();
        set(f, QString::fromLatin1(c.field), QString::fromLatin1(c.sql));
        ui::clearShownMessages();
        QTest::mouseClick(f->btnSave, Qt::LeftButton);
        EXPECT_EQ(lastMessage(), QLatin1String(c.message));
        EXPECT_EQ(f->qryTypes_->state(), db::DataSetState::Edit);
        // The refused text stays in the field exactly as typed, so the user can correct it.
        EXPECT_EQ(f->qryTypes_->fieldByName(QLatin1String(c.field)).asString(), QLatin1String(c.sql));
        QTest::mouseClick(f->btnCancel, Qt::LeftButton);
        f->close();
        delete f;
    }
    EXPECT_EQ(committed(QStringLiteral("select BUDGETCHARTSQL from GENERALRULES")).toString(), stored);
    // Makes the comparison above worth something: two empty results would also be equal, so the
    // stored text is shown to be a real select.
    EXPECT_TRUE(stored.startsWith(QLatin1String("select * from BUDGET_COMPARISON(")));
}

// A job type that is invoiced never creates an item, whatever was ticked.
TEST_F(TypeValidationTest, InvoicedJobTypesCreateNoItem)
{
    TfrmEditDefault *f = open(52);
    QTest::mouseClick(f->btnAdd, Qt::LeftButton);
    set(f, QStringLiteral("ORDERTYPE"), QStringLiteral("INSTALL"));
    set(f, QStringLiteral("TYPEDESCRIPTION"), QStringLiteral("Installations"));
    set(f, QStringLiteral("ORDERSTATUS"), QStringLiteral("Open"));
    set(f, QStringLiteral("ORDERNUMBERING"), QStringLiteral("Automatic"));
    set(f, QStringLiteral("INVOICESTYLE"), QStringLiteral("Progress"));
    set(f, QStringLiteral("OUTPUTITEM"), 1);
    QTest::mouseClick(f->btnSave, Qt::LeftButton);
    // Fatal, because a query that finds no row could also read as 0 below and look like success.
    ASSERT_EQ(f->qryTypes_->state(), db::DataSetState::Browse) << lastMessage().toStdString();
    // The row was given OUTPUTITEM 1 together with an INVOICESTYLE of Progress; the save itself
    // turned the 1 into 0.
    EXPECT_EQ(committed(QStringLiteral("select OUTPUTITEM from JOBTYPES where ORDERTYPE='INSTALL'")).toInt(), 0);
}

// The company's tax-group defaults follow the key of the group they name.
TEST_F(TypeValidationTest, TaxGroupDefaultsFollowAChangedKey)
{
    exec(QStringLiteral("insert into TAXGROUPS (TAXGROUP, GROUPDESCRIPTION, SYSUNIQUEID) values "
                        "('G1', 'One', gen_id(SYSUNIQUEID, 1))"));
    exec(QStringLiteral("insert into TAXGROUPS (TAXGROUP, GROUPDESCRIPTION, SYSUNIQUEID) values "
                        "('G2', 'Two', gen_id(SYSUNIQUEID, 1))"));
    // Both defaults name G1, so one change of key has to reach two settings, while G2 is named by
    // neither.
    core::SetSystemMasterValue(QStringLiteral("DEFAULTSALESTAXGROUP"), QStringLiteral("G1"));
    core::SetSystemMasterValue(QStringLiteral("DEFAULTPURCTAXGROUP"), QStringLiteral("G1"));
    // Opened with the default option on, as the two default labels are read at the end.
    TfrmEditDefault *f = open(29, true);

    ASSERT_TRUE(f->qryTypes_->locate(QStringLiteral("TAXGROUP"), QStringLiteral("G2")));
    f->qryTypes_->edit();
    set(f, QStringLiteral("TAXGROUP"), QStringLiteral("G9"));
    QTest::mouseClick(f->btnSave, Qt::LeftButton);
    // Renaming G2 to G9 must leave the default at G1; an update that did not compare the old key
    // would have moved it to G9.
    EXPECT_EQ(committed(QStringLiteral("select DEFAULTSALESTAXGROUP from SYSTEMMASTER")).toString(), QStringLiteral("G1"));

    // Now the group that the defaults do name: G1 becomes G7, and both settings have to follow.
    ASSERT_TRUE(f->qryTypes_->locate(QStringLiteral("TAXGROUP"), QStringLiteral("G1")));
    f->qryTypes_->edit();
    set(f, QStringLiteral("TAXGROUP"), QStringLiteral("G7"));
    QTest::mouseClick(f->btnSave, Qt::LeftButton);
    ASSERT_EQ(f->qryTypes_->state(), db::DataSetState::Browse) << lastMessage().toStdString();
    EXPECT_EQ(committed(QStringLiteral("select DEFAULTSALESTAXGROUP from SYSTEMMASTER")).toString(), QStringLiteral("G7"));
    EXPECT_EQ(committed(QStringLiteral("select DEFAULTPURCTAXGROUP from SYSTEMMASTER")).toString(), QStringLiteral("G7"));
    // The labels of the open form are checked as well as the table, so the new key must show
    // without opening the editor again.
    EXPECT_EQ(f->lblDef1->text(), QStringLiteral("Sales Default: G7"));
    EXPECT_EQ(f->lblDef2->text(), QStringLiteral("Purchase Default: G7"));
}

// The "All Emails" row is announced on every save, new or edited.
TEST_F(TypeValidationTest, AllEmailsIsAnnouncedOnEverySave)
{
    TfrmEditDefault *f = open(96);
    QTest::mouseClick(f->btnAdd, Qt::LeftButton);
    // Add itself fills in the address, so the test never sets it.
    EXPECT_EQ(f->qryTypes_->fieldByName(QStringLiteral("EMAILADDRESS")).asString(), QStringLiteral("All Emails"));
    set(f, QStringLiteral("FTPHOST"), QStringLiteral("ftp.example.com"));
    set(f, QStringLiteral("FTPUSER"), QStringLiteral("u"));
    set(f, QStringLiteral("FTPPASS"), QStringLiteral("p"));
    ui::clearShownMessages();
    QTest::mouseClick(f->btnSave, Qt::LeftButton);
    // The whole list is compared, not just the last text: exactly one message, and one that
    // informs without stopping the save.
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("The All Emails record will override all other entries")});
    EXPECT_EQ(f->qryTypes_->state(), db::DataSetState::Browse);

    f->qryTypes_->edit();
    set(f, QStringLiteral("EMAILDESCRIPTION"), QStringLiteral("Everything"));
    // The announcement of the first save has to go, or the list would hold two entries and the
    // comparison would fail.
    ui::clearShownMessages();
    QTest::mouseClick(f->btnSave, Qt::LeftButton);
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("The All Emails record will override all other entries")});
    EXPECT_EQ(committed(QStringLiteral("select EMAILDESCRIPTION from EMAILLINK")).toString(), QStringLiteral("Everything"));
}

// A web report takes the field of its one selection criterion; a report
// with two is refused.
TEST_F(TypeValidationTest, WebReportsTakeTheirOneCondition)
{
    // A criterion is written as field, operator and value with semicolons between them; this
    // report has one, on CUSTOMER.
    exec(QStringLiteral("insert into OUTPUTMASTER (OUTPUTNAME, OUTPUTLEVEL, OUTPUTTYPE, SELECTIONCRITERIA, SYSUNIQUEID) "
                        "values ('Customer List', 'Company', 0, 'CUSTOMER;=;X', gen_id(SYSUNIQUEID, 1))"));
    // A comma separates criteria, so this report has two, CUSTOMER and ITEMCODE, and there is no
    // single field to take.
    exec(QStringLiteral("insert into OUTPUTMASTER (OUTPUTNAME, OUTPUTLEVEL, OUTPUTTYPE, SELECTIONCRITERIA, SYSUNIQUEID) "
                        "values ('Two Ways', 'Company', 0, 'CUSTOMER;=;X,ITEMCODE;=;Y', gen_id(SYSUNIQUEID, 1))"));
    TfrmEditDefault *f = open(113);
    QTest::mouseClick(f->btnAdd, Qt::LeftButton);
    set(f, QStringLiteral("REPORTTABLELOOKUP"), QStringLiteral("Customers"));
    set(f, QStringLiteral("REPORTNAME"), QStringLiteral("Two Ways"));
    set(f, QStringLiteral("EMPLOYEENAME"), QStringLiteral("ANNE"));
    QTest::mouseClick(f->btnSave, Qt::LeftButton);
    EXPECT_EQ(lastMessage(), QStringLiteral("Sorry - This report has more than one condition"));
    // Fatal, because the second attempt changes only the report name in this same open row and
    // relies on the other values still being there.
    ASSERT_EQ(f->qryTypes_->state(), db::DataSetState::Insert);
    set(f, QStringLiteral("REPORTNAME"), QStringLiteral("Customer List"));
    ui::clearShownMessages();
    QTest::mouseClick(f->btnSave, Qt::LeftButton);
    EXPECT_TRUE(messageTexts().isEmpty()) << lastMessage().toStdString();
    // The test never sets CONDITIONNAME; the save took it from 'CUSTOMER;=;X', the part before the
    // first semicolon.
    EXPECT_EQ(committed(QStringLiteral("select CONDITIONNAME from WEBREPORTS")).toString(), QStringLiteral("CUSTOMER"));
}

// A mobility output starts from its subject's stored HTML, and a new
// subject starts again from that subject's.
TEST_F(TypeValidationTest, MobilityOutputsStartFromTheSectionHtml)
{
    // Two sections with different HTML, so that the stored result shows which subject it was taken
    // from.
    exec(QStringLiteral("insert into HTMLSECTIONS (SECTIONNAME, SECTIONHTML, SYSUNIQUEID) values "
                        "('Job', '<p>job</p>', gen_id(SYSUNIQUEID, 1))"));
    exec(QStringLiteral("insert into HTMLSECTIONS (SECTIONNAME, SECTIONHTML, SYSUNIQUEID) values "
                        "('Delivery', '<p>delivery</p>', gen_id(SYSUNIQUEID, 1))"));
    TfrmEditDefault *f = open(150);
    QTest::mouseClick(f->btnAdd, Qt::LeftButton);
    set(f, QStringLiteral("PRINTNAME"), QStringLiteral("Job Sheet"));
    set(f, QStringLiteral("SUBJECTTYPE"), QStringLiteral("Job"));
    set(f, QStringLiteral("HTMLCODE"), QStringLiteral("typed"));
    QTest::mouseClick(f->btnSave, Qt::LeftButton);
    ASSERT_EQ(f->qryTypes_->state(), db::DataSetState::Browse) << lastMessage().toStdString();
    // The new row was given the HTML "typed", and the save replaced it with the section's: on a
    // new row the subject wins over what was entered.
    EXPECT_EQ(committed(QStringLiteral("select HTMLCODE from MOBILITYOUTPUTS")).toString(), QStringLiteral("<p>job</p>"));

    // Edited without a new subject: the user's HTML stays.
    f->qryTypes_->edit();
    set(f, QStringLiteral("HTMLCODE"), QStringLiteral("<p>mine</p>"));
    QTest::mouseClick(f->btnSave, Qt::LeftButton);
    EXPECT_EQ(committed(QStringLiteral("select HTMLCODE from MOBILITYOUTPUTS")).toString(), QStringLiteral("<p>mine</p>"));
    // Only the subject changes this time, yet the HTML saved a step earlier, '<p>mine</p>', is
    // replaced by the Delivery section's. Whether the subject changed decides it, not whether the
    // HTML was edited by hand.
    f->qryTypes_->edit();
    set(f, QStringLiteral("SUBJECTTYPE"), QStringLiteral("Delivery"));
    QTest::mouseClick(f->btnSave, Qt::LeftButton);
    EXPECT_EQ(committed(QStringLiteral("select HTMLCODE from MOBILITYOUTPUTS")).toString(),
              QStringLiteral("<p>delivery</p>"));
}

} // namespace

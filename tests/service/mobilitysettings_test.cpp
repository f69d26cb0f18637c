// The employees' mobility settings driven as a user drives them: the device
// password stored scrambled and the entry masked again, the home-screen
// pictures' row made once, the layout dialog cancelled and confirmed, the
// columns the screen does not offer written back as read, a restricted
// warehouse naming its site, the drill-down inquiry picked from the
// employee's inquiry pack, and a domain's words read from the database.
#include "mobilitytest.h"

#include "common/frmqrylookup.h"
#include "core/schemaqueries.h"
#include "core/systemsettings.h"
#include "core/valuelists.h"
#include "platform/settings/settings.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "service/mobility/frmmobilityemployeesettings.h"
#include "service/mobility/mobilitysettingsfields.h"

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

using service::TfrmMobilityEmployeeSettings;

// The key the tests' installation scrambles device passwords with.
constexpr quint16 kKey = 29573;
// The leading backslash joins this name to the product key by plain concatenation. SetUp, TearDown
// and the test that works without the key all build the path this way, so they reach the same
// value.
const QString kKeySetting = QStringLiteral("\\MobilityPasswordKey");

// Each test starts with the password key written and two active employees, but no settings row. A
// test calls addAlex before it opens the screen, or makes the row on the screen itself with Add.
class MobilitySettingsTest : public mobilitytest::MobilityTest {
protected:
    void SetUp() override
    {
        MobilityTest::SetUp();
        // The setting is written to the machine's hive and not to the test database, so it
        // outlives the data unless TearDown takes it out. The number goes in as decimal text.
        settings::writeValue(settings::Hive::LocalMachine, settings::productKey() + kKeySetting, QString::number(kKey));
        exec(QStringLiteral("insert into RESOURCEMASTER (RESOURCENAME, RESOURCETYPE, RESOURCESTATUS) "
                            "values ('Alex Field', 'Employee', 'Active')"));
        exec(QStringLiteral("insert into RESOURCEMASTER (RESOURCENAME, RESOURCETYPE, RESOURCESTATUS) "
                            "values ('Sam Road', 'Employee', 'Active')"));
        refreshReads();
    }

    void TearDown() override
    {
        // The layout test installs a lambda that holds its local variables by reference. Emptying
        // the shower here keeps a later click from calling into variables that are gone.
        service::SetDeviceLayoutShower({});
        settings::removeValue(settings::Hive::LocalMachine, settings::productKey() + kKeySetting);
        MobilityTest::TearDown();
    }

    // The title is compared exactly, trailing space included. A wrong title records a failure but
    // still returns the screen, so callers test only for null before they go on.
    TfrmMobilityEmployeeSettings *open()
    {
        return openTitled<TfrmMobilityEmployeeSettings>("acMobilityEmployeeSettings", "Employee Mobility Settings ");
    }

    // Alex Field's settings row as another program left it.
    void addAlex(const QString &columns = QString(), const QString &values = QString())
    {
        // The two arguments extend the column list and the value list and must agree in number and
        // order. They are spliced in as SQL text, so a string brings its own quotes:
        // "PASSWORDENTRY" goes with "'****'". Left empty, they give a row with only the name, and
        // every other column takes its default.
        exec(QStringLiteral("insert into EMPLOYEEMOBILITYSETTINGS (EMPLOYEENAME%1) values ('Alex Field'%2)")
                 .arg(columns.isEmpty() ? QString() : QStringLiteral(", ") + columns,
                      values.isEmpty() ? QString() : QStringLiteral(", ") + values));
        refreshReads();
    }

    // An ASSERT returns only from the function it stands in, and that function must return void. A
    // page turn the screen refuses is therefore recorded here, while the calling test carries on.
    static void showPage(TfrmMobilityEmployeeSettings *f, QWidget *page)
    {
        f->pcMaster->setCurrentWidget(page);
        settle();
        ASSERT_EQ(f->pcMaster->currentWidget(), page);
    }

    // The editor's text replaced by what is typed (nothing: emptied).
    static void retype(QWidget *f, const QString &name, const QString &text)
    {
        // Key events are used because QLineEdit::setText does not emit textEdited, so a screen
        // listening for typing would miss the change. Selecting all and pressing Delete empties
        // the editor first; an empty text then sends no further keys and leaves it empty.
        auto *e = child<QLineEdit>(f, name);
        ASSERT_NE(e, nullptr);
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, text);
        settle();
    }

    // The argument is pasted into the select, so it may be an expression such as a coalesce as
    // well as a column name. A NULL comes back as empty text, the same as an empty string.
    QString alex(const char *column) const
    {
        return committed(QStringLiteral("select %1 from EMPLOYEEMOBILITYSETTINGS where EMPLOYEENAME = 'Alex Field'")
                             .arg(QLatin1String(column)))
            .toString();
    }
};

// --- the device password

TEST_F(MobilitySettingsTest, ATypedPasswordIsStoredScrambledAndTheEntryMaskedAgain)
{
    // 'OLD' is a plain word and not a scrambled value, so a save that leaves the stored password
    // alone can be told from one that scrambles something.
    addAlex(QStringLiteral("PASSWORDENTRY, MOBILITYPASSWORD"), QStringLiteral("'****', 'OLD'"));
    auto *f = open();
    ASSERT_NE(f, nullptr);
    showPage(f, f->tsEntry);
    // "abc" under the key 29573 (0x7385), each character xor the running
    // key's high byte, the key then (character + key) * 40503 + 12841 mod
    // 65536: 'a' ^ 0x73 = 0x12, key 0x399A; 'b' ^ 0x39 = 0x5B, key 0xDBCC;
    // 'c' ^ 0xDB = 0xB8. The bytes 12 5B B8 in Base64: "Elu4".
    struct Case {
        const char *typed, *prefix, *stored;
    };
    // The rounds build on each other in one open screen. Retyping the mask must leave 'OLD'; "abc"
    // replaces it; the mask typed again must keep "Elu4" and not scramble four asterisks; an
    // emptied entry clears the password. The prefix differs each time, so every save has a real
    // change to write even when the entry ends up as it was.
    for (const Case &c : {Case{"****", "A1", "OLD"}, Case{"abc", "A2", "Elu4"}, Case{"****", "A3", "Elu4"},
                          Case{"", "A4", ""}}) {
        SCOPED_TRACE(c.typed);
        retype(f, "edtSERVICESHEETIDPREFIX", QLatin1String(c.prefix));
        retype(f, "edtPASSWORDENTRY", QLatin1String(c.typed));
        saveAndExpect(f, QString());
        EXPECT_FALSE(f->qryMasterEntry_->isEditing());
        EXPECT_EQ(alex("SERVICESHEETIDPREFIX"), QLatin1String(c.prefix));
        EXPECT_EQ(alex("coalesce(MOBILITYPASSWORD, '')"), QLatin1String(c.stored));
        // The mask returns even after the entry was emptied, so the stored entry does not tell
        // whether a password exists; only MOBILITYPASSWORD does.
        EXPECT_EQ(alex("PASSWORDENTRY"), "****");
        EXPECT_EQ(child<QLineEdit>(f, "edtPASSWORDENTRY")->text(), "****");
        // The echo mode is checked apart from the text, because four asterisks would look the same
        // in an editor that shows what is typed.
        EXPECT_EQ(child<QLineEdit>(f, "edtPASSWORDENTRY")->echoMode(), QLineEdit::Password);
    }
}

TEST_F(MobilitySettingsTest, APasswordTheDeviceCanReadBack)
{
    addAlex(QStringLiteral("PASSWORDENTRY"), QStringLiteral("'****'"));
    auto *f = open();
    ASSERT_NE(f, nullptr);
    showPage(f, f->tsEntry);
    retype(f, "edtPASSWORDENTRY", QStringLiteral("Van-7 pass"));
    saveAndExpect(f, QString());
    // The scrambled bytes can lie above 0x7F, as B8 does in "Elu4". Latin-1 turns each byte into
    // one character of the same value, so nothing is lost on the way to UnscrambleString; reading
    // them as UTF-8 would damage such bytes.
    const QByteArray bytes = QByteArray::fromBase64(alex("MOBILITYPASSWORD").toLatin1());
    EXPECT_EQ(core::UnscrambleString(QString::fromLatin1(bytes), kKey), "Van-7 pass");
}

TEST_F(MobilitySettingsTest, WithoutTheKeySettingAPasswordIsRefusedAndKeptAsTyped)
{
    addAlex(QStringLiteral("PASSWORDENTRY, MOBILITYPASSWORD"), QStringLiteral("'****', 'OLD'"));
    // SetUp has already written the key, so it is removed here before the screen is opened and the
    // password typed.
    settings::removeValue(settings::Hive::LocalMachine, settings::productKey() + kKeySetting);
    auto *f = open();
    ASSERT_NE(f, nullptr);
    showPage(f, f->tsEntry);
    retype(f, "edtPASSWORDENTRY", QStringLiteral("abc"));
    saveAndExpect(f, QStringLiteral("The installation setting MobilityPasswordKey is not set, so the device password "
                                    "cannot be stored"));
    // A refused save must be refused whole: the row stays in edit with the typed text, and neither
    // password column changes in the database.
    EXPECT_TRUE(f->qryMasterEntry_->isEditing());
    EXPECT_EQ(child<QLineEdit>(f, "edtPASSWORDENTRY")->text(), "abc");
    EXPECT_EQ(alex("MOBILITYPASSWORD"), "OLD");
    EXPECT_EQ(alex("PASSWORDENTRY"), "****");
    // The row is still being edited after the refusal. Cancelling drops the change, so the screen
    // is not left with unsaved work when the test ends.
    f->qryMasterEntry_->cancel();
}

TEST_F(MobilitySettingsTest, ANewRowWithoutAPasswordStoresAnEmptyOneAndShowsTheMask)
{
    auto *f = open();
    ASSERT_NE(f, nullptr);
    // There is no addAlex here: the row must come from Add alone, which turns to the Detail page
    // and leaves the dataset inserting.
    f->acAdd->execute();
    settle();
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    retype(f, "edtEMPLOYEENAME", QStringLiteral("Alex Field"));
    saveAndExpect(f, QString());
    EXPECT_EQ(count("select count(*) from EMPLOYEEMOBILITYSETTINGS"), 1);
    // The coalesce accepts either NULL or an empty string as "no password", while the entry must
    // hold the mask itself and not stay empty.
    EXPECT_EQ(alex("coalesce(MOBILITYPASSWORD, '')"), "");
    EXPECT_EQ(alex("PASSWORDENTRY"), "****");
    EXPECT_EQ(child<QLineEdit>(f, "edtPASSWORDENTRY")->text(), "****");
}

// A row made elsewhere, with a stored password and no entry: saving another
// change must not wipe the password the device signs in with.
TEST_F(MobilitySettingsTest, ARowWithoutAnEntryKeepsItsPasswordWhenOtherFieldsAreSaved)
{
    // PASSWORDENTRY is left out, so it is NULL as read. That differs from an entry the user
    // empties, which clears the password: here "Elu4" must survive the save, and the entry only
    // gains the mask.
    addAlex(QStringLiteral("MOBILITYPASSWORD"), QStringLiteral("'Elu4'"));
    auto *f = open();
    ASSERT_NE(f, nullptr);
    showPage(f, f->tsEntry);
    retype(f, "edtSERVICESHEETIDPREFIX", QStringLiteral("AF"));
    saveAndExpect(f, QString());
    EXPECT_EQ(alex("MOBILITYPASSWORD"), "Elu4");
    EXPECT_EQ(alex("PASSWORDENTRY"), "****");
}

TEST_F(MobilitySettingsTest, DeletingOnTheDetailPageTakesTheEmployeesRowsAndShowsTheList)
{
    addAlex();
    exec(QStringLiteral("insert into EMPLOYEEMOBILITYSETTINGS (EMPLOYEENAME) values ('Sam Road')"));
    // Alex gets a row in two dependent tables as well, which must go with the settings row. Sam's
    // settings row is there to show that the delete stops at one employee.
    exec(QStringLiteral("insert into EMPLOYEEWAREHOUSES (EMPLOYEENAME, WAREHOUSECODE) values ('Alex Field', 'VAN1')"));
    exec(QStringLiteral("insert into EMPLOYEEBUTTONSANDBG (EMPLOYEENAME) values ('Alex Field')"));
    refreshReads();
    auto *f = open();
    ASSERT_NE(f, nullptr);
    // The delete acts on the current row, so the test first makes sure that this is Alex's and not
    // Sam's.
    ASSERT_EQ(f->qryMaster_->fieldByName("EMPLOYEENAME").asString(), "Alex Field");
    showPage(f, f->tsEntry);
    EXPECT_TRUE(f->acDelete->isEnabled());
    // Only a confirmation is answered Yes. Any other message gets its own default button, so an
    // unexpected question is not agreed to by accident.
    ui::setMessageAnswerer([](const ui::MessageRequest &r) {
        return r.kind == ui::MsgKind::Confirmation ? int(ui::mrYes) : int(ui::modalResultOf(r.defaultButton));
    });
    f->acDelete->execute();
    settle();
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);
    EXPECT_EQ(count("select count(*) from EMPLOYEEMOBILITYSETTINGS"), 1);
    EXPECT_EQ(committed("select EMPLOYEENAME from EMPLOYEEMOBILITYSETTINGS").toString(), "Sam Road");
    EXPECT_EQ(count("select count(*) from EMPLOYEEWAREHOUSES"), 0);
    EXPECT_EQ(count("select count(*) from EMPLOYEEBUTTONSANDBG"), 0);
}

// --- the columns the screen does not offer

TEST_F(MobilitySettingsTest, ColumnsNotOfferedAreWrittenBackAsRead)
{
    addAlex(QStringLiteral("SERVICESHEETAVALIABLE, SERVICESHEETPURCHASESTYLE, SERVICESHEETPURCHASEMARKUP, "
                           "PICKSHEETCONDITION, INVOICEDDELIVERYDAYSBACK, MOBILEIMAGECHANGEDTIME, MOBILITYHISTORY, "
                           "MOBILEPORTRAITIMAGE, AUTOPICKORPROMPT, JOBCHANGE, PURCHASEINITIALISE, MOBILELAYOUT"),
            QStringLiteral("1, 'Cost Plus', 12.5, 'ITEMCODE starting with ''A''', 14, '2026-12-31 08:15:00', "
                           "'synced twice', x'89504E47', 'Prompt', 0, 1, '1=1,1,1,1'"));
    // The columns come from the screen's own list, so a column added there is covered without a
    // change here. The selects need no where clause because the table holds a single row.
    QMap<QString, QVariant> before;
    for (const QString &column : service::MobilityCarriedColumns())
        before[column] = committed(QStringLiteral("select %1 from EMPLOYEEMOBILITYSETTINGS").arg(column));
    auto *f = open();
    ASSERT_NE(f, nullptr);
    showPage(f, f->tsEntry);
    // The devices' synchronisation marks a change while the row is shown.
    exec(QStringLiteral("update EMPLOYEEMOBILITYSETTINGS set JOBCHANGE = 1"));
    // The page was read while JOBCHANGE was 0 and the database now says 1. The expected value
    // moves with it: the save must not put the older 0 back over the device's mark.
    before[QStringLiteral("JOBCHANGE")] = 1;
    retype(f, "edtSERVICESHEETIDPREFIX", QStringLiteral("AF"));
    saveAndExpect(f, QString());
    EXPECT_EQ(alex("SERVICESHEETIDPREFIX"), "AF");
    for (const QString &column : service::MobilityCarriedColumns()) {
        SCOPED_TRACE(column.toStdString());
        // Both sides are compared as text, so numbers, the timestamp and the picture's bytes all
        // go through one check.
        EXPECT_EQ(committed(QStringLiteral("select %1 from EMPLOYEEMOBILITYSETTINGS").arg(column)).toString(),
                  before.value(column).toString());
    }
    EXPECT_EQ(alex("MOBILELAYOUT"), "1=1,1,1,1");
}

// --- the home-screen pictures and layout

TEST_F(MobilitySettingsTest, ThePicturesRowIsMadeOnceAndTheSettingsShowDeviceAgain)
{
    addAlex();
    auto *f = open();
    ASSERT_NE(f, nullptr);
    showPage(f, f->tsEntry);
    // Index 3 is "Customers" in the order of the sub-pages, so the first round has somewhere to
    // come back from when it expects "Device".
    f->pcSettings->setCurrentIndex(3);
    settle();
    // The first round finds no pictures row and must make it; the second finds one and must not
    // add another. The list page between them makes each visit a real page turn.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        showPage(f, f->tsButtons);
        EXPECT_EQ(f->pcSettings->currentWidget(), f->tsDevice);
        ASSERT_EQ(count("select count(*) from EMPLOYEEBUTTONSANDBG where EMPLOYEENAME = 'Alex Field'"), 1);
        // The row is already committed, and turning to the page must not leave it in edit, or
        // merely looking at the pictures would count as an unsaved change.
        ASSERT_FALSE(f->qryButtons_->isEditing());
        showPage(f, f->tsList);
    }
    // The row's words are saved with the commands, on that row.
    showPage(f, f->tsButtons);
    choose(f, "cbxBUTTONTRANSPARENCY", QStringLiteral("Semi Transparent"));
    saveAndExpect(f, QString());
    EXPECT_EQ(committed("select BUTTONTRANSPARENCY from EMPLOYEEBUTTONSANDBG").toString(), "Semi Transparent");
    // Add starts another employee's settings on the Detail page.
    EXPECT_FALSE(f->acDelete->isEnabled());
    f->acAdd->execute();
    settle();
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    // The new employee's row was never meant to be saved, so it is dropped before the screen
    // closes.
    f->qryMasterEntry_->cancel();
    settle();
    f->close();
    settle();
    // A second screen knows nothing of the first one's visits, so a count still at 1 shows that
    // the row is looked up in the database.
    f = open();
    ASSERT_NE(f, nullptr);
    showPage(f, f->tsButtons);
    EXPECT_EQ(count("select count(*) from EMPLOYEEBUTTONSANDBG"), 1);
}

TEST_F(MobilitySettingsTest, TheLayoutCancelledChangesNothingAndConfirmedIsSavedAtOnce)
{
    const QString stored = QStringLiteral("1=1,1,1,1|2=2,1,0,2");
    addAlex(QStringLiteral("MOBILELAYOUT"), QLatin1Char('\'') + stored + QLatin1Char('\''));
    QStringList shown;
    QString answer;
    // This takes the dialog's place: it notes the layout it was given and returns whatever answer
    // holds at that moment. Capturing by reference lets the test change the reply between clicks
    // without installing it again.
    service::SetDeviceLayoutShower([&](const QString &Layout, QWidget *) {
        shown << Layout;
        return answer;
    });
    auto *f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->btnLayout->isVisible());
    showPage(f, f->tsEntry);
    EXPECT_TRUE(f->btnLayout->isVisible());

    // An empty answer and one of blanks only both count as cancelled: no edit is begun and the
    // stored layout stays.
    for (const char *cancelled : {"", "   "}) {
        answer = QLatin1String(cancelled);
        QTest::mouseClick(f->btnLayout, Qt::LeftButton);
        settle();
        EXPECT_FALSE(f->qryMasterEntry_->isEditing());
        EXPECT_EQ(alex("MOBILELAYOUT"), stored);
    }
    const QString changed = QStringLiteral("1=1,1,1,1|2=2,1,1,2");
    answer = changed;
    QTest::mouseClick(f->btnLayout, Qt::LeftButton);
    settle();
    // Save is never executed here. The click alone must commit the layout and leave the row out of
    // edit.
    EXPECT_FALSE(f->qryMasterEntry_->isEditing());
    EXPECT_EQ(alex("MOBILELAYOUT"), changed);
    // All three clicks were handed the stored layout, the third as well, because the two cancelled
    // ones before it had changed nothing.
    EXPECT_EQ(shown, (QStringList{stored, stored, stored}));

    showPage(f, f->tsButtons);
    EXPECT_FALSE(f->btnLayout->isVisible());
}

// --- the restricted warehouses and the drill-down inquiry

TEST_F(MobilitySettingsTest, ARestrictedWarehouseNamesItsSite)
{
    exec(QStringLiteral("insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME, WAREHOUSESTATUS) "
                        "values ('MAIN', 'Head Office', 'Active')"));
    exec(QStringLiteral("insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME, WAREHOUSESTATUS) "
                        "values ('VAN1', 'Depot', 'Active')"));
    addAlex();
    auto *f = open();
    ASSERT_NE(f, nullptr);
    showPage(f, f->tsEntry);
    f->pcSettings->setCurrentWidget(f->tsWarehouses);
    settle();
    ui::TGridDBTableView *view = f->detailRowsView(0);
    // Entering the grid first is what directs Add to the warehouse rows; the Insert state checked
    // below shows that it did not start a new employee.
    enter(view);
    f->acAdd->execute();
    settle();
    ASSERT_EQ(f->qryWarehouses_->state(), db::DataSetState::Insert);
    typeIntoCell(view, f->qryWarehouses_->recNo(), columnOf(view, "WAREHOUSECODE"), "VAN1");
    EXPECT_EQ(f->qryWarehouses_->fieldByName("SITENAME").asString(), "Depot");
    // Typing a second code over the first shows that the site follows each change: VAN1 gives
    // "Depot", then MAIN must replace it with "Head Office".
    typeIntoCell(view, f->qryWarehouses_->recNo(), columnOf(view, "WAREHOUSECODE"), "MAIN");
    EXPECT_EQ(f->qryWarehouses_->fieldByName("SITENAME").asString(), "Head Office");
    // Turning to another sub-page saves the row.
    f->pcSettings->setCurrentWidget(f->tsDevice);
    settle();
    EXPECT_FALSE(f->qryWarehouses_->isEditing());
    EXPECT_EQ(committed("select EMPLOYEENAME || ':' || WAREHOUSECODE || ':' || SITENAME from EMPLOYEEWAREHOUSES")
                  .toString(),
              "Alex Field:MAIN:Head Office");
    // The site is the warehouse's, never typed.
    EXPECT_FALSE(view->model()->flags(view->model()->index(0, columnOf(view, "SITENAME"))) & Qt::ItemIsEditable);
    // The sub-pages in their order, the grids before "Transfers".
    QStringList tabs;
    for (int i = 0; i < f->pcSettings->count(); ++i)
        tabs << f->pcSettings->tabText(i);
    EXPECT_EQ(tabs, (QStringList{"Device", "Materials", "Time Entry", "Customers", "Jobs", "Suppliers", "Assemblies",
                                 "Deliveries", "Purchases", "Counts", "Assignment Move Rules", "Restricted Warehouses",
                                 "Picking Classes", "Transfers"}));
}

TEST_F(MobilitySettingsTest, APickingClassIsIncludedOrExcludedAndSavedWithItsCommands)
{
    exec(QStringLiteral("insert into PICKINGCLASSES (PICKINGCLASS) values ('BULKY')"));
    addAlex();
    auto *f = open();
    ASSERT_NE(f, nullptr);
    showPage(f, f->tsEntry);
    f->pcSettings->setCurrentWidget(f->tsPickingClasses);
    settle();
    ui::TGridDBTableView *view = f->detailRowsView(1);
    enter(view);
    f->acAdd->execute();
    settle();
    ASSERT_EQ(f->qryPickingClasses_->state(), db::DataSetState::Insert);
    // The commands follow the grid's row, not the employee's.
    EXPECT_FALSE(f->qryMasterEntry_->isEditing());
    // The row number is taken once, after Add, so that both cells are filled in the same new row.
    const int row = f->qryPickingClasses_->recNo();
    chooseInCell(view, row, "INCLUDEOREXCLUDE", "Exclude");
    typeIntoCell(view, row, columnOf(view, "PICKINGCLASS"), "BULKY");
    saveAndExpect(f, QString());
    EXPECT_FALSE(f->qryPickingClasses_->isEditing());
    // The test never types the employee's name into the grid, so finding it in the stored row
    // shows that the screen filled it in.
    EXPECT_EQ(committed("select EMPLOYEENAME || ':' || INCLUDEOREXCLUDE || ':' || PICKINGCLASS "
                        "from EMPLOYEEPICKINGCLASSES").toString(),
              "Alex Field:Exclude:BULKY");
}

TEST_F(MobilitySettingsTest, TheDrillDownInquiryComesFromTheEmployeesInquiryPack)
{
    // Two rows fit both the pack and the inquiry type; one has the right pack but a customer
    // inquiry, one the right type but another pack. "Bin Check" goes in last yet is expected
    // first, so the order listed is not the order of insertion.
    for (const char *row : {"('FIELD', 'PRODUCTINQUIRY', 'Stock by Van')", "('FIELD', 'CUSTOMERINQUIRY', 'Aging')",
                            "('OTHER', 'PRODUCTINQUIRY', 'Other Stock')", "('FIELD', 'PRODUCTINQUIRY', 'Bin Check')"})
        exec(QStringLiteral("insert into MOBILITYINQUIRYPACKCONTENT (PACKNAME, INQUIRYTYPE, INQUIRYNAME) values ")
             + QLatin1String(row));
    addAlex(QStringLiteral("INQUIRYPACKNAME"), QStringLiteral("'FIELD'"));
    auto *f = open();
    ASSERT_NE(f, nullptr);
    showPage(f, f->tsEntry);
    QStringList listed;
    QString title;
    // The handler is set before the click, because the click opens a modal window and does not
    // return until it is closed. The handler reads the rows, focuses the wanted one and closes the
    // window with its button.
    whenModal([&](QWidget *) {
        common::TfrmqryLookup *l = common::frmqryLookup();
        ASSERT_NE(l, nullptr);
        title = l->windowTitle();
        const int name = int(l->DBView->columns().indexOf(l->DBView->columnByFieldName("INQUIRYNAME")));
        for (int row = 0; row < l->DBView->dataModel()->rowCount(); ++row)
            listed << l->DBView->dataModel()->text(row, name);
        l->DBView->setFocusedRow(int(listed.indexOf("Stock by Van")));
        l->btnClose->click();
    });
    auto *edit = child<ui::TButtonEdit>(f, "edtPICKINGPRODUCTINQUIRYNAME");
    ASSERT_NE(edit, nullptr);
    edit->clickButton(0);
    settle();
    EXPECT_EQ(title, "Select Inquiry Pack Content Record");
    EXPECT_EQ(listed, (QStringList{"Bin Check", "Stock by Van"}));
    // Picking an inquiry only fills the field and puts the row in edit; it reaches the database
    // with the save that follows.
    EXPECT_TRUE(f->qryMasterEntry_->isEditing());
    EXPECT_EQ(edit->text(), "Stock by Van");
    saveAndExpect(f, QString());
    EXPECT_EQ(alex("PICKINGPRODUCTINQUIRYNAME"), "Stock by Van");
}

// --- the words of the drop-downs

TEST_F(MobilitySettingsTest, EveryChoiceOffersItsDomainsWordsAndAChangedListOnTheNextConnection)
{
    addAlex();
    auto *f = open();
    ASSERT_NE(f, nullptr);
    for (const service::MobilitySettingsField &field : service::MobilitySettingsFields()) {
        if (field.editor != service::MobilityEditor::Choice)
            continue;
        SCOPED_TRACE(field.column);
        // Each choice field's box is found by "cbx" and its column name, so a field added to the
        // table without a box of that name fails here.
        auto *combo = child<QComboBox>(f, QStringLiteral("cbx") + QLatin1String(field.column));
        ASSERT_NE(combo, nullptr);
        QStringList offered;
        for (int i = 0; i < combo->count(); ++i)
            if (!combo->itemText(i).isEmpty())
                offered << combo->itemText(i);
        EXPECT_FALSE(offered.isEmpty());
        EXPECT_EQ(offered, core::ParseCommaText(core::GetDomainCheckValues(QLatin1String(field.domain))));
    }
    f->close();
    settle();

    // A Firebird domain holds one CHECK at a time, so the old one is dropped before the new one is
    // added.
    exec(QStringLiteral("ALTER DOMAIN OUTPUT_SENDTO DROP CONSTRAINT"));
    exec(QStringLiteral("ALTER DOMAIN OUTPUT_SENDTO ADD CHECK (VALUE in ('Printer','Email','Device Screen'))"));
    // Replacing the module gives a fresh connection, on which the changed words must appear. The
    // screen was closed beforehand so that none is left on the old module, and the user signs in
    // again before opening another.
    delete core::dmModule();
    core::TdmModule::create();
    ASSERT_TRUE(core::run().DatabaseConnected);
    signIn(QStringLiteral("ADMIN"), true);
    f = open();
    ASSERT_NE(f, nullptr);
    auto *combo = child<QComboBox>(f, "cbxOUTPUTSENDTO");
    ASSERT_NE(combo, nullptr);
    QStringList offered;
    for (int i = 0; i < combo->count(); ++i)
        if (!combo->itemText(i).isEmpty())
            offered << combo->itemText(i);
    EXPECT_EQ(offered, (QStringList{"Printer", "Email", "Device Screen"}));
}

} // namespace

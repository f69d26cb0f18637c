// The pick list as the user meets it: the columns a lookup number shows,
// rows read in slices, the search as typed (quotes and all), the status
// boxes that widen the list and give back its condition exactly, the
// values handed back, and the special numbers that open dialogs of their
// own.
#include "lookuptest.h"

#include "common/frmqrylookup.h"
#include "common/frmsimpleinquiry.h"
#include "common/frmsqlbuilder.h"
#include "common/lookupcatalogue.h"
#include "common/listgrid.h"
#include "common/lookuppickers.h"
#include "core/editrepository.h"
#include "core/maindm.h"
#include "common/lookupvalues.h"
#include "core/runstate.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

using common::frmqryLookup;
using common::GetLookupValue;
using common::GetLookupValueWithParam;
using lookuptest::onNextModal;

// Fixture shared by the tests below. The pattern is the same throughout: a lambda is queued with
// onNextModal, then the picker is called, which blocks in its modal loop while the lambda drives
// the dialog. The lambda has to be queued first, because nothing after the call runs until the
// dialog has closed. Capturing locals by reference works for the same reason: the lambda runs
// while the calling scope is still alive.
class PickListTest : public lookuptest::LookupTest {
protected:
    // The tests count on these exact rows, so a new active supplier, order or customer changes
    // expected counts and the row positions that some tests use directly.
    QStringList fixtureRows() const override
    {
        // Several rows exist for one edge each: GONE and Dormant Ltd are inactive, O'Brien
        // Supplies and O'Neill have no status but are still listed, and the names with an
        // apostrophe would break any statement that pasted them in as a literal. J1 to J3 cover an
        // open, a closed and a held order.
        QStringList rows = {
            QStringLiteral("insert into SUPPLIERMASTER (SUPPLIER, PRIMARYCONTACT, SUPPLIERSTATUS) values ('ACME', 'Ann', 'Active')"),
            QStringLiteral("insert into SUPPLIERMASTER (SUPPLIER, PRIMARYCONTACT, SUPPLIERSTATUS) values ('BETA', 'Bob', 'Active')"),
            QStringLiteral("insert into SUPPLIERMASTER (SUPPLIER, SUPPLIERSTATUS) values ('GONE', 'InActive')"),
            QStringLiteral("insert into SUPPLIERMASTER (SUPPLIER, SUPPLIEREMAIL) values ('O''Brien Supplies', 'ob@example.com')"),
            QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERSTATUS) values ('Alpha Ltd', 'Active')"),
            QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERSTATUS) values ('Dormant Ltd', 'InActive')"),
            QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER) values ('O''Neill')"),
            QStringLiteral("insert into CONTACTMASTER (CONTACTNAME, CONTACTTYPE, COMPANYLINKEDTO) values ('Pat', 'Customer', 'O''Neill')"),
            QStringLiteral("insert into CONTACTMASTER (CONTACTNAME, CONTACTTYPE, COMPANYLINKEDTO) values ('Sam', 'Customer', 'Alpha Ltd')"),
            QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, SYSDATECREATED) values ('J1', 'Open', '2026-01-01')"),
            QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, SYSDATECREATED) values ('J2', 'Closed', '2026-01-02')"),
            QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, SYSDATECREATED) values ('J3', 'OnHold', '2026-01-03')"),
            QStringLiteral("insert into APISECURITY (DEVELOPERNAME, PRODUCTNAME, EXPIRYDATE, SQLALLOWED, APISTYLE) "
                           "values ('Dev', 'Prod', '2026-01-01 12:00:00', 1, 'Mobility B2B')"),
            QStringLiteral("insert into PURCHASELINES (ORDERNUMBER, LINENUMBER, LINECODE) values ('PO''1', 1, 'BOLT')"),
            QStringLiteral("insert into PURCHASELINES (ORDERNUMBER, LINENUMBER, LINECODE) values ('PO2', 1, 'NUT')"),
            QStringLiteral("insert into OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, OUTPUTGROUP) values ('Stock View', 5, 'Stock')"),
            QStringLiteral("insert into SALESDELIVERYHEADER (DELIVERYNO, ORDERNUMBER, DELIVERYSTATUS) values (101, 'S1', 'Shipped')"),
        };
        // Enough suppliers for the list to read in slices.
        rows << QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 120) DO BEGIN "
                               "INSERT INTO SUPPLIERMASTER (SUPPLIER, SUPPLIERSTATUS) VALUES ('S' || LPAD(:I, 3, '0'), 'Active'); "
                               "I = I + 1; END END");
        // The block inserts S001 to S120; LPAD keeps the numbers three digits wide, so text order
        // and number order agree. All of them sort after ACME, BETA and O'Brien Supplies, which
        // therefore stay at the top of the list.
        return rows;
    }

    static QStringList column(ui::TGridView *view, const QString &field)
    {
        return lookuptest::columnTexts(view, field);
    }

    // Chooses the row whose field holds the value and presses OK.
    static void choose(common::TfrmqryLookup *f, const QString &field, const QString &value)
    {
        // The first matching row wins if a value occurs twice. The comparison is exact and
        // case-sensitive, so "ea" and "EA" are different choices.
        const int row = int(column(f->DBView, field).indexOf(value));
        // indexOf gives -1 for a value that is not listed. The assertion then returns from this
        // helper before OK is pressed, so a wrong row is not confirmed by accident. It ends only
        // the helper, not the lambda or the test that called it.
        ASSERT_GE(row, 0) << value.toStdString();
        // OK answers from the focused row, so the focus has to move before the click.
        f->DBView->setFocusedRow(row);
        f->btnClose->click();
    }

    // Types into the search box and presses Enter, as a user does.
    static void search(common::TfrmqryLookup *f, const QString &text)
    {
        f->GridSearch->setFocus();
        f->GridSearch->setText(text);
        // The Return key is what runs the search; code that only sets the text has not searched
        // yet.
        QTest::keyClick(f->GridSearch, Qt::Key_Return);
    }
};

TEST_F(PickListTest, ShowsTheNumbersColumnsBehindAHiddenKeyAndReadsInSlices)
{
    // The expectations sit inside the lambda and would be skipped without a word if no dialog
    // opened. The flag, checked after the call, proves that they ran.
    bool shown = false;
    onNextModal([&](QWidget *dialog) {
        common::TfrmqryLookup *f = frmqryLookup();
        // The modal widget given to the lambda and the one frmqryLookup() returns must be the same
        // object, since other tests ignore the argument and rely on frmqryLookup() alone.
        ASSERT_EQ(dialog, f);
        shown = true;
        EXPECT_EQ(f->objectName(), QStringLiteral("frmqryLookup"));
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Select a Supplier"));
        // Form and grid both carry the lookup number as their tag. Pickers that build their own
        // list leave -1 on the grid, as later tests check.
        EXPECT_EQ(f->tag(), 1001);
        EXPECT_EQ(f->DBView->tag(), 1001);
        // The key takes position 0 even though it is hidden, so the columns a user sees start at
        // index 1. Index-based checks here and in the double-click test depend on that offset.
        ui::TGridColumn *key = f->DBView->column(0);
        EXPECT_EQ(key->fieldName(), QStringLiteral("SYSUNIQUEID"));
        EXPECT_EQ(key->caption(), QStringLiteral("ID"));
        EXPECT_FALSE(key->isVisible());
        EXPECT_EQ(f->DBView->column(1)->caption(), QStringLiteral("Supplier Name"));
        EXPECT_EQ(f->DBView->column(8)->caption(), QStringLiteral("Postal Code"));
        // Customers and suppliers offer their inactive rows; orders their closed ones.
        EXPECT_TRUE(f->chbxInActiveStatus->isVisible());
        EXPECT_FALSE(f->chbxClosedStatus->isVisible());
        EXPECT_FALSE(f->chbxShowImages->isVisible());
        // 123 active suppliers, read 50 at a time: no more than a slice yet.
        EXPECT_EQ(f->qrySearch_->recordCount(), 50);
        EXPECT_FALSE(f->qrySearch_->isAllFetched());
        // GONE would sort between BETA and O'Brien Supplies. Its absence from that place shows the
        // fixed condition at work, while O'Brien Supplies shows that a row without a status passes
        // it.
        const QStringList names = column(f->DBView, QStringLiteral("SUPPLIER"));
        EXPECT_EQ(names.mid(0, 3), (QStringList{QStringLiteral("ACME"), QStringLiteral("BETA"),
                                                QStringLiteral("O'Brien Supplies")}));
        EXPECT_FALSE(names.contains(QStringLiteral("GONE")));
        EXPECT_GE(f->width(), 672);
        EXPECT_LE(f->width(), 762);
        choose(f, QStringLiteral("SUPPLIER"), QStringLiteral("BETA"));
    });
    // The lambda above runs inside this call. The answer is the supplier's name, not the hidden
    // key of the row.
    EXPECT_EQ(GetLookupValue(1001), QStringLiteral("BETA"));
    EXPECT_TRUE(shown);
    // Once the picker has returned there is no current dialog, so a pointer taken inside a lambda
    // must not be used after the call.
    EXPECT_EQ(frmqryLookup(), nullptr);
}

// Lookup 1048 is defined by a whole select statement that already starts with SYSUNIQUEID. The
// field count of 5 and the caption at index 1 show that no second key column was put in front of
// it, while the statement's own key is still hidden.
TEST_F(PickListTest, AFullStatementGetsNoKeyAdded)
{
    onNextModal([&](QWidget *) {
        common::TfrmqryLookup *f = frmqryLookup();
        EXPECT_EQ(f->qrySearch_->fieldCount(), 5);
        EXPECT_EQ(f->DBView->column(0)->fieldName(), QStringLiteral("SYSUNIQUEID"));
        EXPECT_FALSE(f->DBView->column(0)->isVisible());
        EXPECT_EQ(f->DBView->column(1)->caption(), QStringLiteral("Delivery No"));
        // The statement's own condition is the list's fixed condition.
        EXPECT_TRUE(common::lookupState().LookupWhereClause.contains(QLatin1String("'Shipped'")));
        choose(f, QStringLiteral("DELIVERYNO"), QStringLiteral("101"));
    });
    // DELIVERYNO is a number in the table, but the picker answers it as text.
    EXPECT_EQ(GetLookupValue(1048), QStringLiteral("101"));
}

// The same word is used both ways. Passed in by the caller, "walnut" matches no supplier, so the
// dialog drops it and opens with an empty box and the first 50 rows. Typed by the user, it stays
// in force and leaves 0 rows.
TEST_F(PickListTest, AnInitialSearchThatFindsNothingOpensTheWholeListButATypedOneDoesNot)
{
    onNextModal([&](QWidget *) {
        common::TfrmqryLookup *f = frmqryLookup();
        EXPECT_TRUE(f->GridSearch->text().isEmpty());
        EXPECT_EQ(f->DBView->dataModel()->rowCount(), 50);
        search(f, QStringLiteral("walnut"));
        EXPECT_EQ(f->DBView->dataModel()->rowCount(), 0);
        // The text that found nothing stays selected, so the next thing typed replaces it.
        EXPECT_EQ(f->GridSearch->selectedText(), QStringLiteral("walnut"));
        // OK on an empty list answers nothing.
        f->btnClose->click();
    });
    EXPECT_EQ(GetLookupValue(1001, QStringLiteral("walnut")), QString());
}

// Covers the path of a search text from the caller and from the box to the database, using a name
// whose apostrophe would end a quoted literal early.
TEST_F(PickListTest, SearchTextIsBoundAsTyped)
{
    onNextModal([&](QWidget *) {
        common::TfrmqryLookup *f = frmqryLookup();
        // Here the initial search does find a row, so it stays in the box, unlike the "walnut"
        // case above.
        EXPECT_EQ(f->GridSearch->text(), QStringLiteral("O'Brien"));
        EXPECT_EQ(column(f->DBView, QStringLiteral("SUPPLIER")), QStringList{QStringLiteral("O'Brien Supplies")});
        // Every word must occur; the fixed condition still holds.
        search(f, QStringLiteral("brien supp"));
        // Neither word is written as stored: "brien" follows the apostrophe in O'Brien and "supp"
        // is only the start of Supplies. Both still match, so words are tried inside the text and
        // without regard to case.
        EXPECT_EQ(column(f->DBView, QStringLiteral("SUPPLIER")), QStringList{QStringLiteral("O'Brien Supplies")});
        // The suppliers' word index chose the rows the words are tried on.
        EXPECT_TRUE(f->qrySearch_->selectSql().contains(QLatin1String("SUPPLIERMASTER.SYSUNIQUEID in (")))
            << f->qrySearch_->selectSql().toStdString();
        // GONE exists in the table but is inactive. Finding 0 rows shows that a search narrows the
        // fixed condition and does not replace it.
        search(f, QStringLiteral("GONE"));
        EXPECT_EQ(f->DBView->dataModel()->rowCount(), 0);
        // Ctrl+C empties the box and lists every row again.
        QTest::keyClick(f->GridSearch, Qt::Key_C, Qt::ControlModifier);
        EXPECT_TRUE(f->GridSearch->text().isEmpty());
        // 50 is again the first slice of the 123 active suppliers, which shows that the search was
        // lifted and the list read from its start.
        EXPECT_EQ(f->DBView->dataModel()->rowCount(), 50);
        search(f, QStringLiteral("O'Brien"));
        f->btnClose->click();
    });
    EXPECT_EQ(GetLookupValue(1001, QStringLiteral("O'Brien")), QStringLiteral("O'Brien Supplies"));
    // A search text pasted into a statement would show up here. The comparison ignores case so
    // that an upper-cased copy made for matching would be caught too.
    for (const QString &sql : sent)
        EXPECT_FALSE(sql.contains(QLatin1String("Brien"), Qt::CaseInsensitive)) << sql.toStdString();
}

// Lookup 3001 lists the contacts of one company. Pat belongs to O'Neill and Sam to Alpha Ltd, so a
// single row proves that the parent value was applied, and the apostrophe in it that it arrived
// whole.
TEST_F(PickListTest, TheParentValueIsBoundToo)
{
    onNextModal([&](QWidget *) {
        common::TfrmqryLookup *f = frmqryLookup();
        EXPECT_EQ(column(f->DBView, QStringLiteral("CONTACTNAME")), QStringList{QStringLiteral("Pat")});
        f->btnClose->click();
    });
    EXPECT_EQ(GetLookupValueWithParam(3001, QStringLiteral("O'Neill")), QStringLiteral("Pat"));
}

TEST_F(PickListTest, StatusBoxesWidenTheListAndGiveItsConditionBack)
{
    // The catalogue's own condition is kept as the reference for the comparison after the box has
    // been ticked and cleared again.
    const QString designed = common::FindLookupEntry(1075)->WhereClause;
    // Guards the premise of this test: the condition ends in a bracketed list of statuses. If the
    // catalogue entry is reworded, the test stops here and not at a confusing row count further
    // down.
    ASSERT_TRUE(designed.endsWith(QLatin1String("'OnHold')")));
    onNextModal([&](QWidget *) {
        common::TfrmqryLookup *f = frmqryLookup();
        EXPECT_TRUE(f->chbxClosedStatus->isVisible());
        // J1 is Open and J3 is OnHold. J2, which is Closed, is missing until the box is ticked,
        // and then it takes its place in order number order between the two.
        EXPECT_EQ(column(f->DBView, QStringLiteral("ORDERNUMBER")), (QStringList{QStringLiteral("J1"), QStringLiteral("J3")}));
        f->chbxClosedStatus->click();
        EXPECT_EQ(column(f->DBView, QStringLiteral("ORDERNUMBER")),
                  (QStringList{QStringLiteral("J1"), QStringLiteral("J2"), QStringLiteral("J3")}));
        // The search stays in force while the condition changes.
        search(f, QStringLiteral("J2"));
        EXPECT_EQ(column(f->DBView, QStringLiteral("ORDERNUMBER")), QStringList{QStringLiteral("J2")});
        f->chbxClosedStatus->click();
        // J2 is still the search text but is closed, so once closed orders are left out again no
        // row meets both conditions.
        EXPECT_EQ(f->DBView->dataModel()->rowCount(), 0);
        // The comparison is for the exact text. A condition that selected the same rows but kept a
        // leftover from the box would fail here.
        EXPECT_EQ(common::lookupState().LookupWhereClause, designed);
        f->btnCancel->click();
    });
    // Cancelling answers an empty string, the same as pressing OK on an empty list.
    EXPECT_EQ(GetLookupValue(1075), QString());

    onNextModal([&](QWidget *) {
        common::TfrmqryLookup *f = frmqryLookup();
        // The two are Alpha Ltd and O'Neill, the latter without a status. Dormant Ltd joins them
        // when the box is ticked.
        EXPECT_EQ(column(f->DBView, QStringLiteral("CUSTOMER")).size(), 2);
        f->chbxInActiveStatus->click();
        EXPECT_TRUE(column(f->DBView, QStringLiteral("CUSTOMER")).contains(QStringLiteral("Dormant Ltd")));
        f->chbxInActiveStatus->click();
        // The same round trip for the inactive box, which edits the shared lookup state by a path
        // of its own.
        EXPECT_EQ(common::lookupState().LookupWhereClause, common::FindLookupEntry(1015)->WhereClause);
        f->btnCancel->click();
    });
    GetLookupValue(1015);
}

TEST_F(PickListTest, SeveralReturnFieldsEachEndWithASemicolon)
{
    // No row is chosen here: a freshly opened list already has a focused row, and OK takes it.
    onNextModal([&](QWidget *) { frmqryLookup()->btnClose->click(); });
    const QString result = GetLookupValue(1244);
    const QStringList parts = result.split(QLatin1Char(';'));
    // Five fields, each followed by a semicolon, split into six parts, the last of them empty.
    // Code that splits such an answer has to allow for that extra part.
    ASSERT_EQ(parts.size(), 6) << result.toStdString();
    EXPECT_EQ(parts.at(0), QStringLiteral("Dev"));
    EXPECT_EQ(parts.at(1), QStringLiteral("Prod"));
    // The expiry date as a day number: days since 30 December 1899, noon a half.
    bool ok = false;
    // The number is read back with the locale of the run settings, because the decimal sign in the
    // answer follows that locale and need not be a point.
    const double days = core::run().RunFormatSettings.locale.toDouble(parts.at(2), &ok);
    EXPECT_TRUE(ok) << parts.at(2).toStdString();
    // From 30 December 1899 to 1 January 2026 is 46023 days, and the 12:00 in the fixture adds
    // 0.5, so the value is 46023.5.
    EXPECT_DOUBLE_EQ(days, QDate(1899, 12, 30).daysTo(QDate(2026, 1, 1)) + 0.5);
    EXPECT_EQ(parts.at(3), QStringLiteral("1"));
    EXPECT_EQ(parts.at(4), QStringLiteral("Mobility B2B"));
    EXPECT_TRUE(parts.at(5).isEmpty());

    // Result is not emptied first; cancel leaves it as it was.
    QString kept = QStringLiteral("before;");
    onNextModal([&](QWidget *) { frmqryLookup()->btnClose->click(); });
    common::LookupRecord(QStringLiteral("SUPPLIERMASTER"), QStringLiteral("SUPPLIER,SUPPLIERSTATUS"), QString(), QString(),
                         QStringLiteral("SUPPLIER;SUPPLIERSTATUS"), QStringLiteral("SYSUNIQUEID"), QStringLiteral("Pick"),
                         QStringLiteral("ACME"), QString(), QStringLiteral("SUPPLIER"), QString(), QString(), QString(),
                         -1, kept);
    // LookupRecord appends to the string it is given: "before;" is followed by "ACME;" and
    // "Active;". A caller that reuses a variable has to empty it first if it wants only the new
    // answer.
    EXPECT_EQ(kept, QStringLiteral("before;ACME;Active;"));
    onNextModal([&](QWidget *) { frmqryLookup()->btnCancel->click(); });
    common::LookupRecord(QStringLiteral("SUPPLIERMASTER"), QStringLiteral("SUPPLIER"), QString(), QString(),
                         QStringLiteral("SUPPLIER"), QStringLiteral("SYSUNIQUEID"), QStringLiteral("Pick"), QString(),
                         QString(), QStringLiteral("SUPPLIER"), QString(), QString(), QString(), -1, kept);
    EXPECT_EQ(kept, QStringLiteral("before;ACME;Active;"));
}

// Walks the switch between the two ways the grid works: reading in slices without sorting or
// filtering, and working with sorting, filtering and a row count in the footer.
TEST_F(PickListTest, FilteringAndSortingAndTheKeysOfTheDialog)
{
    onNextModal([&](QWidget *) {
        common::TfrmqryLookup *f = frmqryLookup();
        f->activateWindow();
        // Which button is the default depends on where the focus is, and focus only takes effect
        // in an active window, so the test waits for activation before it goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        EXPECT_TRUE(f->DBView->gridMode);
        EXPECT_FALSE(f->DBView->columnSorting);
        f->cbxFilter->click();
        // gridMode and columnSorting change together in opposite directions, and unticking the
        // filter box restores gridMode.
        EXPECT_FALSE(f->DBView->gridMode);
        EXPECT_TRUE(f->DBView->columnSorting);
        EXPECT_TRUE(f->DBView->columnFiltering);
        EXPECT_EQ(f->DBView->visibleColumns().first()->footerKind(), ui::SummaryKind::Count);
        f->cbxFilter->click();
        EXPECT_TRUE(f->DBView->gridMode);
        // In the box Enter searches instead of choosing, and Escape is the box's.
        f->GridSearch->setFocus();
        // While the search box has the focus, OK must not be the default button, or Enter would
        // close the dialog in place of searching.
        EXPECT_FALSE(f->btnClose->isDefault());
        QTest::keyClick(f->GridSearch, Qt::Key_Escape);
        EXPECT_TRUE(f->isVisible());
        // A double click on a row chooses it.
        f->DBView->setFocus();
        f->DBView->setFocusedRow(1);
        // Row 1 is BETA, since ACME is row 0. Column 1 is the supplier's name; column 0 is the
        // hidden key and has no visible rectangle to click on.
        const QModelIndex cell = f->DBView->dataModel()->index(1, 1);
        const QPoint at = f->DBView->visualRect(cell).center();
        QTest::mouseClick(f->DBView->viewport(), Qt::LeftButton, {}, at);
        // No button is pressed in this lambda, so the dialog can only close, and answer BETA,
        // through the double click.
        QTest::mouseDClick(f->DBView->viewport(), Qt::LeftButton, {}, at);
    });
    EXPECT_EQ(GetLookupValue(1001), QStringLiteral("BETA"));
}

// The company's advanced search on, and other names of a supplier.
class CrossReferenceTest : public PickListTest {
protected:
    // The additions come after the base rows because the view selects from SUPPLIERMASTER. It
    // gives exactly one cross-reference, the alias ZETA TRADERS for BETA, and none for any other
    // supplier.
    QStringList fixtureRows() const override
    {
        return PickListTest::fixtureRows()
            << QStringLiteral("insert into SYSTEMMASTER (ADVANCEDSEARCH) values (1)")
            << QStringLiteral("CREATE VIEW SUPPLIERMASTER_CRVIEW (SUPPLIER, CROSSREFTYPE, CROSSREFNAME, CROSSREFVALUE) AS "
                              "SELECT SUPPLIER, CAST('Alias' AS VARCHAR(30)), CAST('Former name' AS VARCHAR(50)), "
                              "CAST('ZETA TRADERS' AS VARCHAR(100)) FROM SUPPLIERMASTER "
                              "WHERE SUPPLIER = 'BETA'");
    }
    // The settings are read after the base SetUp, when the fixture rows are in place. Read
    // earlier, they would miss the SYSTEMMASTER row that turns the advanced search on.
    void SetUp() override
    {
        PickListTest::SetUp();
        core::LoadSystemSettings();
    }
};

TEST_F(CrossReferenceTest, CrossReferencesShowUnderTheRowsTheyFound)
{
    onNextModal([&](QWidget *) {
        common::TfrmqryLookup *f = frmqryLookup();
        // "Zeta" occurs in no supplier column of the fixture, only in BETA's alias, so this row
        // can only have been found through the view.
        EXPECT_EQ(column(f->DBView, QStringLiteral("SUPPLIER")), QStringList{QStringLiteral("BETA")});
        // A hit through a cross-reference also switches the filter box on and expands the row, so
        // the user sees at once why BETA is listed.
        EXPECT_TRUE(f->DetailLevel->isVisible());
        EXPECT_TRUE(f->cbxFilter->isChecked());
        EXPECT_TRUE(f->DBView->isRowExpanded(0));
        EXPECT_EQ(f->qryCR_->recordCount(), 1);
        // A search without cross-reference hits hides the level again.
        search(f, QStringLiteral("ACME"));
        EXPECT_FALSE(f->DetailLevel->isVisible());
        f->btnCancel->click();
    });
    GetLookupValue(1001, QStringLiteral("Zeta"));
}

TEST_F(PickListTest, ItemListsShowTheirPicturesOnRequest)
{
    // One item gets a picture file that really exists and the other a path that does not, so both
    // outcomes of loading can be seen in one list.
    const QString picture = testsupport::scratchDir() + QStringLiteral("/bolt.png");
    QPixmap pixels(40, 20);
    pixels.fill(Qt::red);
    ASSERT_TRUE(pixels.save(picture));
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE) values ('BOLT')"));
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE) values ('NUT')"));
    // The path is bound as a parameter, as it comes from the scratch directory and may hold any
    // character.
    exec(QStringLiteral("insert into IMAGEMASTER (IMAGENAME, IMAGETYPE, LINKEDTO, IMAGEFILE) values ('Bolt', 'Item', 'BOLT', :F)"),
         {{QStringLiteral("F"), picture}});
    exec(QStringLiteral("insert into IMAGEMASTER (IMAGENAME, IMAGETYPE, LINKEDTO, IMAGEFILE) "
                        "values ('Nut', 'Item', 'NUT', '/nowhere/nut.png')"));
    onNextModal([&](QWidget *) {
        common::TfrmqryLookup *f = frmqryLookup();
        EXPECT_TRUE(f->chbxShowImages->isVisible());
        EXPECT_FALSE(f->chbxShowImages->isChecked());
        // Pictures are off when the dialog opens. Ticking the box shows the panel and loads the
        // picture of the row already focused, BOLT.
        EXPECT_FALSE(f->pnlImage->isVisible());
        f->chbxShowImages->click();
        EXPECT_TRUE(f->pnlImage->isVisible());
        EXPECT_FALSE(f->LineImage->pixmap().isNull());
        // BOLT has a single picture, so there is nothing to step through and the navigator stays
        // hidden.
        EXPECT_FALSE(f->ImageNav->isVisible());
        // A picture that is not there leaves the picture empty, silently.
        f->DBView->setFocusedRow(1);
        EXPECT_TRUE(f->LineImage->pixmap().isNull());
        f->btnCancel->click();
    });
    GetLookupValue(1004);
    // The missing file of NUT must not raise a message either; an empty picture is the whole
    // reaction.
    EXPECT_TRUE(messageTexts().isEmpty());
}

TEST_F(PickListTest, SpecialNumbers)
{
    // 0 says so; a number without an entry opens nothing.
    EXPECT_EQ(GetLookupValue(0), QString());
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("No lookup assigned to this field")});
    bool opened = false;
    // This lambda is a tripwire: it runs only if one of the next three calls opens a dialog.
    onNextModal([&](QWidget *) { opened = true; });
    EXPECT_EQ(GetLookupValue(1024), QString());
    EXPECT_EQ(GetLookupValue(1076), QString());
    EXPECT_EQ(GetLookupValueWithParam(0, QString()), QString());
    // The tripwire is still waiting when no dialog came. Left in place, it would take the next
    // modal dialog, which belongs to the condition-type picker.
    lookuptest::stopModalDrivers();
    EXPECT_FALSE(opened);

    // The condition-type picker answers -1 when cancelled.
    onNextModal([&](QWidget *) {
        common::TfrmqryLookup *f = frmqryLookup();
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Select a Condition Type"));
        EXPECT_FALSE(f->GridSearch->isVisible());
        EXPECT_EQ(f->DBView->tag(), -1);
        EXPECT_EQ(column(f->DBView, QStringLiteral("ConditionType")).first(), QStringLiteral("Text"));
        f->btnCancel->click();
    });
    // A cancelled condition type answers "-1" and not an empty string, so callers have to test for
    // that value.
    EXPECT_EQ(GetLookupValue(1191), QStringLiteral("-1"));
    onNextModal([&](QWidget *) { choose(frmqryLookup(), QStringLiteral("ConditionType"), QStringLiteral("Supplier")); });
    // The answer is a lookup number as text: choosing "Supplier" gives 1001, the number of the
    // supplier list used in the tests above.
    EXPECT_EQ(GetLookupValue(1191), QStringLiteral("1001"));

    // The query builder: an erased statement is "[blank]"; one that writes is refused.
    onNextModal([&](QWidget *dialog) {
        auto *b = qobject_cast<common::TfrmSqlBuilder *>(dialog);
        ASSERT_TRUE(b);
        // The builder opens with the caller's statement and selects in the table list the table
        // that the statement reads from.
        EXPECT_EQ(b->memSQL->toPlainText(), QStringLiteral("select * from JOBLINES"));
        EXPECT_EQ(b->ListTables->currentItem()->text(), QStringLiteral("JOBLINES"));
        b->memSQL->setPlainText(QStringLiteral("delete from JOBLINES"));
        b->btnRun->click();
        // A refused statement leaves the builder open with its text, so the same dialog can be
        // used again for the erased statement below.
        EXPECT_TRUE(b->isVisible());
        b->memSQL->clear();
        b->btnRun->click();
    });
    EXPECT_EQ(GetLookupValue(1153, QStringLiteral("select * from JOBLINES")), QStringLiteral("[blank]"));
    EXPECT_TRUE(messageTexts().contains(QStringLiteral("Delete is not permitted")));
    // ISDELETED contains the letters of "delete" but is a column name. The check must look at
    // whole words, or a harmless select would be refused; an empty message means the statement is
    // accepted.
    EXPECT_EQ(common::RefusedStatementMessage(QStringLiteral("select ISDELETED from X")), QString());
    EXPECT_EQ(common::RefusedStatementMessage(QStringLiteral("UPDATE X set A=1")), QStringLiteral("Update is not permitted"));

    // Customer or supplier e-mail.
    onNextModal([&](QWidget *question) {
        EXPECT_EQ(question->objectName(), QStringLiteral("frmTvnQuestion"));
        EXPECT_EQ(question->findChild<QLabel *>(QStringLiteral("lblQuestion"))->text(),
                  QStringLiteral("Please choose Customer or Supplier"));
        // The second lambda is queued from inside the first, before the Supplier button is
        // clicked, because that click leads on to the e-mail list and the list needs its driver
        // ready.
        onNextModal([&](QWidget *) {
            EXPECT_EQ(frmqryLookup()->windowTitle(), QStringLiteral("Select a Supplier Email"));
            // "example" occurs in the e-mail address and not in the supplier's name, so the search
            // must cover the address column as well.
            search(frmqryLookup(), QStringLiteral("example"));
            choose(frmqryLookup(), QStringLiteral("SUPPLIER"), QStringLiteral("O'Brien Supplies"));
        });
        QPushButton *supplier = nullptr;
        // The button is found by its caption among the visible ones, since the question dialog may
        // also hold buttons it does not show for this question.
        for (QPushButton *b : question->findChildren<QPushButton *>())
            if (b->isVisible() && b->text() == QLatin1String("Supplier"))
                supplier = b;
        ASSERT_NE(supplier, nullptr);
        supplier->click();
    });
    // The row was chosen by supplier name, but the answer is the address in that row.
    EXPECT_EQ(GetLookupValue(1152), QStringLiteral("ob@example.com"));

    // Field names of a table, without the system columns.
    onNextModal([&](QWidget *) {
        common::TfrmqryLookup *f = frmqryLookup();
        const QStringList names = column(f->DBView, QStringLiteral("FieldName"));
        EXPECT_TRUE(names.contains(QStringLiteral("CUSTOMER")));
        EXPECT_FALSE(names.contains(QStringLiteral("SYSUNIQUEID")));
        EXPECT_EQ(f->DBView->columnByFieldName(QStringLiteral("FieldName"))->caption(), QStringLiteral("Field Name"));
        choose(f, QStringLiteral("FieldName"), QStringLiteral("CUSTOMER"));
    });
    EXPECT_EQ(GetLookupValue(1205), QStringLiteral("CUSTOMER"));

    // A menu option answers its name and keeps its type.
    onNextModal([&](QWidget *) { choose(frmqryLookup(), QStringLiteral("CUSTOMOPTIONNAME"), QStringLiteral("Stock View")); });
    EXPECT_EQ(GetLookupValue(1163), QStringLiteral("Stock View"));
    // The type is not part of the answer; it is left in the run state as a side effect, where the
    // next use of this picker may replace it.
    EXPECT_EQ(core::run().LastCustomMenuOptionType, QStringLiteral("Edit View"));

    // The system actions and outputs.
    onNextModal([&](QWidget *) { choose(frmqryLookup(), QStringLiteral("SystemAction"), QStringLiteral("Stock View")); });
    // Both numbers use the SystemAction list but answer in different shapes: 1254 gives three
    // parts joined by bars, 1175 gives two joined by a semicolon. A caller has to split by the
    // form that belongs to its number.
    EXPECT_EQ(GetLookupValue(1254), QStringLiteral("Stock|Stock View|Edit View"));
    onNextModal([&](QWidget *) { choose(frmqryLookup(), QStringLiteral("SystemAction"), QStringLiteral("Suppliers")); });
    EXPECT_EQ(GetLookupValue(1175), QStringLiteral("Purchasing;Suppliers"));

    // A script's own list.
    core::RunState &r = core::run();
    // These three run settings are the input of lookup 1149, so they have to be set before the
    // call. GONE is the only inactive supplier, which makes the answer certain without choosing a
    // row.
    r.ScriptLookupSQL = QStringLiteral("select SUPPLIER, SUPPLIERSTATUS from SUPPLIERMASTER where SUPPLIERSTATUS = 'InActive'");
    r.ScriptLookupCaption = QStringLiteral("Old suppliers");
    r.ScriptLookupResultField = QStringLiteral("SUPPLIER");
    onNextModal([&](QWidget *dialog) {
        auto *s = qobject_cast<common::TfrmSimpleInquiry *>(dialog);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->windowTitle(), QStringLiteral("Old suppliers"));
        s->btnClose->click();
    });
    EXPECT_EQ(GetLookupValue(1149), QStringLiteral("GONE"));

    // A purchase order's lines for viewing only.
    onNextModal([&](QWidget *dialog) {
        auto *s = qobject_cast<common::TfrmSimpleInquiry *>(dialog);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->windowTitle(), QStringLiteral("View Purchase Order Lines"));
        // Only the line of PO'1 is listed; the NUT line of PO2 is not. The quoted order number
        // again has to reach the database unbroken.
        EXPECT_EQ(s->qrySearch_->recordCount(), 1);
        EXPECT_EQ(s->qrySearch_->fieldByName(QStringLiteral("LINECODE")).asString(), QStringLiteral("BOLT"));
        s->btnClose->click();
    });
    // OK was pressed on a filled list and the answer is still empty, because this number is for
    // looking and returns nothing.
    EXPECT_EQ(GetLookupValueWithParam(3014, QStringLiteral("PO'1")), QString());
}


// The pickers over lists of their own: the domains of the edit repository,
// the allowed values of an additional field, and the records a scanned code
// matched, each answering from the row confirmed.
TEST_F(PickListTest, DomainsFieldValuesAndMultipleMatches)
{
    core::RepositoryComboEditor *status = dm->Repository->findCombo(QStringLiteral("ITEM_STATUS"));
    ASSERT_NE(status, nullptr);
    // The domain gets a known set of values, so the joined text in the DomainValues column,
    // "Active, Obsolete", can be checked exactly.
    status->items = {QStringLiteral("Active"), QStringLiteral("Obsolete")};
    QString domain = QStringLiteral("before");
    onNextModal([&](QWidget *) {
        common::TfrmqryLookup *f = frmqryLookup();
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Select a Database Domain"));
        EXPECT_EQ(f->DBView->tag(), -1);
        const QStringList names = column(f->DBView, QStringLiteral("DomainName"));
        EXPECT_TRUE(names.contains(QStringLiteral("SCRIPT_STYLE")));
        EXPECT_FALSE(names.contains(QStringLiteral("FilterScreensCombo"))) << "not a domain";
        // The row found in the name column is used to read the value column, as the two lists run
        // in parallel.
        const int at = int(names.indexOf(QStringLiteral("ITEM_STATUS")));
        ASSERT_GE(at, 0);
        EXPECT_EQ(column(f->DBView, QStringLiteral("DomainValues")).at(at), QStringLiteral("Active, Obsolete"));
        choose(f, QStringLiteral("DomainName"), QStringLiteral("ITEM_STATUS"));
    });
    common::SelectDatabaseDomain(domain);
    EXPECT_EQ(domain, QStringLiteral("ITEM_STATUS"));
    onNextModal([&](QWidget *) { frmqryLookup()->btnCancel->click(); });
    common::SelectDatabaseDomain(domain);
    // Cancelling here empties the caller's variable. SelectAdditionalFieldValue below leaves its
    // variable as it was, so the two must not be treated alike.
    EXPECT_EQ(domain, QString());

    // The allowed values are stored in one field, one per line, separated by carriage return and
    // line feed. They must come out as two rows with no stray carriage return on "Gold".
    exec(QStringLiteral("insert into ADDITIONALFIELDS (MODULENAME, FIELDASSIGNEDTO, ADDFIELDVALUES) "
                        "values ('Customers', 'ADDITIONALFIELD_1', 'Gold' || ascii_char(13) || ascii_char(10) || 'Silver')"));
    QString value = QStringLiteral("Bronze");
    onNextModal([&](QWidget *) {
        common::TfrmqryLookup *f = frmqryLookup();
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Select a Value"));
        EXPECT_EQ(column(f->DBView, QStringLiteral("PropertyValue")), (QStringList{"Gold", "Silver"}));
        choose(f, QStringLiteral("PropertyValue"), QStringLiteral("Silver"));
    });
    common::SelectAdditionalFieldValue(QStringLiteral("Customers"), QStringLiteral("ADDITIONALFIELD_1"), value);
    EXPECT_EQ(value, QStringLiteral("Silver"));
    onNextModal([&](QWidget *) { frmqryLookup()->btnCancel->click(); });
    common::SelectAdditionalFieldValue(QStringLiteral("Customers"), QStringLiteral("ADDITIONALFIELD_1"), value);
    EXPECT_EQ(value, QStringLiteral("Silver")) << "unchanged on cancel";
    bool opened = false;
    onNextModal([&](QWidget *) { opened = true; });
    // Without a module name there is nothing to look up, so no dialog may open. The waiting lambda
    // is then removed, as it would otherwise catch the multiple-match picker below.
    common::SelectAdditionalFieldValue(QString(), QStringLiteral("ADDITIONALFIELD_1"), value);
    lookuptest::stopModalDrivers();
    EXPECT_FALSE(opened);

    // A stock row and a descriptor matched the code; the stock quantity
    // shows to three decimals.
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('BOLT', 'Hex bolt', 'EA')"));
    exec(QStringLiteral("insert into INVENTORY (SYSUNIQUEID, ITEMCODE, INVENTORYUNIT, WAREHOUSECODE, LOCATIONCODE, "
                        "INVENTORYQTY, BATCHNO) values (7001, 'BOLT', 'EA', 'MAIN', 'A1', 12.34567, 'B9')"));
    exec(QStringLiteral("insert into DESCRIPTORMASTER (SYSUNIQUEID, DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT) "
                        "values (7002, 'FIT', 'Fitting', 'HR')"));
    // Each line names a table and a key, with an optional part after a bar. The third line, a
    // customer, yields no row, so three candidates give a list of two.
    const QString candidates = QStringLiteral("INVENTORY=7001|B9\nDESCRIPTORMASTER=7002\nCUSTOMERMASTER=1");
    QString result = QStringLiteral("before");
    onNextModal([&](QWidget *) {
        common::TfrmqryLookup *f = frmqryLookup();
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Multiple records for 4006 were found"));
        EXPECT_EQ(column(f->DBView, QStringLiteral("CodeType")), (QStringList{"Item Code", "Descriptor Code"}));
        EXPECT_EQ(column(f->DBView, QStringLiteral("LineDescription")), (QStringList{"Hex bolt", "Fitting"}));
        // 12.34567 is rounded to 12.346 for display.
        EXPECT_EQ(column(f->DBView, QStringLiteral("QtyString")).first(), QStringLiteral("12.346"));
        for (const char *hidden : {"TableName", "SYSUNIQUEID"}) {
            // A column that is missing and a column that is hidden both pass; what matters is that
            // the user does not see these internal names.
            ui::TGridColumn *c = f->DBView->columnByFieldName(QLatin1String(hidden));
            EXPECT_TRUE(!c || !c->isVisible()) << hidden;
        }
        choose(f, QStringLiteral("LineCode"), QStringLiteral("BOLT"));
    });
    common::SelectFromMultipleMatches(candidates, QStringLiteral("4006"), true, result);
    // The answer is the candidate's own line, including the "|B9" part, so the caller can match it
    // against the text it passed in.
    EXPECT_EQ(result, QStringLiteral("INVENTORY=7001|B9"));
    onNextModal([&](QWidget *) { choose(frmqryLookup(), QStringLiteral("LineCode"), QStringLiteral("FIT")); });
    common::SelectFromMultipleMatches(candidates, QStringLiteral("4006"), false, result);
    EXPECT_EQ(result, QStringLiteral("DESCRIPTORMASTER=7002"));
    onNextModal([&](QWidget *) { frmqryLookup()->btnCancel->click(); });
    common::SelectFromMultipleMatches(candidates, QStringLiteral("4006"), false, result);
    // A cancelled choice clears the result, here the descriptor left over from the call before.
    EXPECT_EQ(result, QString());
    // The tracking fields live in the shared lookup state and must be gone after the last call, or
    // a later lookup would find them still set.
    EXPECT_FALSE(common::lookupState().MultiMatchTrackingFields.has_value());
}

// A scanned item offers each unit it is handled in, its own first: the
// answer names the item in the chosen unit, whichever of its keys the
// candidate gave, and a unit set InActive is not offered.
TEST_F(PickListTest, AScannedItemOffersEachOfItsUnits)
{
    exec(QStringLiteral("insert into ITEMMASTER (SYSUNIQUEID, ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, DEFAULTISSUEWHOUSE, "
                        "DEFAULTISSUELOCATION) values (8001, 'NUT', 'Hex nut', 'EA', 'MAIN', 'A1')"));
    exec(QStringLiteral("insert into ITEMMASTER (SYSUNIQUEID, ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) "
                        "values (8002, 'WASHER', 'Washer', 'EA')"));
    // The rows are out of order on purpose for the check: BOX is inserted first but listed last.
    // "ea" is the item's own unit EA in another case and must not appear twice, and PALLET is
    // inactive.
    for (const char *unit : {"(8011, 'NUT', 'BOX', 100, 'Active')", "(8012, 'NUT', 'ea', 1, 'Active')",
                             "(8013, 'NUT', 'PALLET', 5000, 'InActive')", "(8014, 'NUT', 'BAG', 50, 'Active')"})
        exec(QStringLiteral("insert into ITEMUNITS (SYSUNIQUEID, ITEMCODE, TOUNIT, CONVERSIONFACTOR, ITEMUNITSTATUS) "
                            "values ")
             + QLatin1String(unit));

    // One run of the picker: units and keys are the expected rows from top to bottom, choose is
    // the unit to pick, and result is the full answer for it.
    struct Case {
        const char *candidates;
        QStringList units;
        QStringList keys;
        const char *choose;
        const char *result;
    };
    // For item 8001, picking BOX answers ITEMMASTER=8011: the table name stays, but the key is
    // that of the unit row. Starting from the unit key 8014 gives the same three rows. The own
    // unit is listed with key 8012, as a unit row exists for it. In the last case 999999 matches
    // no record and adds no row.
    const Case cases[] = {
        {"ITEMMASTER=8001", {"ea", "BAG", "BOX"}, {"8012", "8014", "8011"}, "BOX", "ITEMMASTER=8011"},
        {"ITEMMASTER=8014", {"ea", "BAG", "BOX"}, {"8012", "8014", "8011"}, "ea", "ITEMMASTER=8012"},
        // An item without conversions is offered in its own unit, by its key.
        {"ITEMMASTER=8002\nITEMMASTER=999999", {"EA"}, {"8002"}, "EA", "ITEMMASTER=8002"},
    };
    for (const Case &c : cases) {
        QString result;
        onNextModal([&](QWidget *) {
            common::TfrmqryLookup *f = frmqryLookup();
            EXPECT_EQ(column(f->DBView, QStringLiteral("LineUnit")), c.units) << c.candidates;
            EXPECT_EQ(column(f->DBView, QStringLiteral("BarcodeID")), c.keys) << c.candidates;
            choose(f, QStringLiteral("LineUnit"), QLatin1String(c.choose));
        });
        common::SelectFromMultipleMatches(QLatin1String(c.candidates), QStringLiteral("NUT"), false, result);
        EXPECT_EQ(result, QLatin1String(c.result)) << c.candidates;
    }

    // The item's own warehouse and location come with each of its units.
    onNextModal([&](QWidget *) {
        common::TfrmqryLookup *f = frmqryLookup();
        // Only the NUT record itself holds MAIN; the unit rows were inserted without a warehouse,
        // so each of the three takes it from the item.
        EXPECT_EQ(column(f->DBView, QStringLiteral("WarehouseCode")), (QStringList{"MAIN", "MAIN", "MAIN"}));
        EXPECT_EQ(column(f->DBView, QStringLiteral("LineDescription")).first(), QStringLiteral("Hex nut"));
        choose(f, QStringLiteral("LineUnit"), QStringLiteral("BAG"));
    });
    QString result;
    common::SelectFromMultipleMatches(QStringLiteral("ITEMMASTER=8001"), QStringLiteral("NUT"), true, result);
    EXPECT_EQ(result, QStringLiteral("ITEMMASTER=8014"));
    // None of the calls above may have shown a message, including the one with the unknown key
    // 999999.
    EXPECT_TRUE(ui::shownMessages().isEmpty()) << ui::shownMessages().first().text.toStdString();
}

} // namespace

namespace {

// A search text the quick search refuses (longer than any searched column
// holds: 8,192 characters and more) is refused here with the same message,
// and the list keeps its rows.
TEST_F(PickListTest, ASearchTooLongForTheListIsRefusedAndTheRowsStay)
{
    onNextModal([&](QWidget *) {
        common::TfrmqryLookup *f = frmqryLookup();
        // The count is taken before the search, so the later comparison does not depend on the
        // slice size.
        const int rows = f->DBView->dataModel()->rowCount();
        ASSERT_GT(rows, 0);
        // Earlier messages are cleared so that the count of one below can only mean the refusal of
        // this search.
        ui::clearShownMessages();
        const QString text(8192, QLatin1Char('x'));
        search(f, text);
        ASSERT_EQ(messageTexts().size(), 1);
        EXPECT_TRUE(messageTexts().first().startsWith(QLatin1String("The search text is longer than any column of this list holds (")))
            << messageTexts().first().toStdString();
        // The quick search says the same of that text in that list.
        EXPECT_EQ(messageTexts().first(), common::quickSearchRefusal(f->DBView, text));
        EXPECT_EQ(f->DBView->dataModel()->rowCount(), rows);
        // The refused text stays in the box, fully selected, so the user can replace it by typing.
        EXPECT_EQ(f->GridSearch->selectedText(), text);
        f->btnCancel->click();
    });
    GetLookupValue(1001);
}

} // namespace

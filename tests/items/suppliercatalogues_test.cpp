// Supplier catalogues: a catalogue's number skipping numbers taken, the
// header and price-level rules refused with what is wrong, a line made an
// item kept as it is, the ticks and the conversion of codes into items,
// lines held until Save and never dropped unseen, the import wizard asked
// for on a stored header, the database's stamps and price write-through,
// and a catalogue code priced for a trade customer by the engine.
#include "pricingtest.h"

#include "common/linedrecord.h"
#include "core/messagedialog.h"
#include "items/catalogues/cataloguerules.h"
#include "items/catalogues/frmsuppliercatalogues.h"
#include "items/pricing/priceengine.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbcontrols.h"

#include <QDate>
#include <QPushButton>
#include <QTabWidget>

namespace {

using namespace items;

// Drives the supplier catalogues screen, its rule check, the code conversion and the price engine
// against one seeded catalogue, HF-2026, with three lines and one price rule. Most tests enter
// through open() or openLines(), work the screen's actions or datasets, and then compare what the
// screen holds with what text() and count() read back from the database, which is how held changes
// are told from stored ones. Messages are answered by a callback that SetUp() installs and that
// looks at answerYes each time, so a test can change the answer midway. Steps are followed by
// processEvents() where their effect may be queued. Other tests call the rule, conversion or
// pricing routine directly, or change rows with plain SQL.
class SupplierCataloguesTest : public pricingtest::PricingScreensTest {
protected:
    // The rows go in parents first: levels, supplier, customer and item, then the catalogue, then
    // its lines and rule. Only BOLT-M8 starts as an item, and only its catalogue line has
    // LINKEDITEMCODE filled, so WASHER-M8 and NUT-M10 are the codes still free to convert.
    // Expected counts in the tests below rest on exactly these rows, so a row added here can
    // change them.
    void SetUp() override
    {
        PricingScreensTest::SetUp();
        for (const char *sql : {
                 "insert into PRICELEVELS (PRICELEVEL) values ('TRADE')",
                 "insert into PRICELEVELS (PRICELEVEL) values ('RETAIL')",
                 "insert into SUPPLIERMASTER (SUPPLIER) values ('Harbour Fasteners')",
                 "insert into CUSTOMERMASTER (CUSTOMER, PRICELEVEL) values ('Harbour Marine', 'TRADE')",
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, STDSELLPRICE, STDBUYPRICE) "
                 "values ('BOLT-M8', 'Bolt M8', 'EA', 0.45, 0.18)",
                 "insert into ITEMBUYPRICES (ITEMCODE, SUPPLIER, UNITBUYPRICE) values ('BOLT-M8', 'Harbour Fasteners', 0.18)",
                 "insert into CATALOGUEMASTER (CATALOGUENO, CATALOGUENAME, CATALOGUEDESCRIPTION, CATALOGUESUPPLIER, "
                 "CATALOGUESTATUS) values (1, 'HF-2026', 'Price list 2026', 'Harbour Fasteners', 'Active')",
                 "insert into CATALOGUELINES (CATALOGUENO, CATALOGUECODE, CODEDESCRIPTION, CODEUNIT, STDBUYPRICE, "
                 "STDSELLPRICE) values (1, 'WASHER-M8', 'Washer M8', 'EA', 0.02, 0.05)",
                 "insert into CATALOGUELINES (CATALOGUENO, CATALOGUECODE, CODEDESCRIPTION, CODEUNIT, STDBUYPRICE, "
                 "STDSELLPRICE) values (1, 'NUT-M10', 'Nut M10', 'EA', 0.06, 0.15)",
                 "insert into CATALOGUELINES (CATALOGUENO, CATALOGUECODE, CODEDESCRIPTION, CODEUNIT, STDBUYPRICE, "
                 "STDSELLPRICE, LINKEDITEMCODE) values (1, 'BOLT-M8', 'Bolt M8', 'EA', 0.18, 0.45, 'BOLT-M8')",
                 "insert into CATALOGUESELLPRICES (CATALOGUENO, PRICELEVEL, CALCULATIONMETHOD, PRICEFACTOR) "
                 "values (1, 'TRADE', 'Std Sell Price + (%Value)', 20)",
             })
            exec(QString::fromLatin1(sql));
        // Confirmations answered as the test says (Yes unless told).
        ui::setMessageAnswerer([this](const ui::MessageRequest &r) {
            // Only a message that offers Yes follows the flag. Any other, such as a refusal with a
            // single button, gets its own default button, so it closes without holding up the
            // test.
            if (r.buttons & ui::BtnYes)
                return int(answerYes ? ui::mrYes : ui::mrNo);
            return ui::modalResultOf(r.defaultButton);
        });
    }

    // Goes through the screen's entry routine instead of constructing the form, then picks up the
    // screen that routine has shown. The tests check the pointer before using it.
    static TfrmSupplierCatalogues *open()
    {
        ShowSupplierCatalogues();
        return shownScreen<TfrmSupplierCatalogues>();
    }

    // The screen on HF-2026's lines.
    TfrmSupplierCatalogues *openLines()
    {
        TfrmSupplierCatalogues *f = open();
        EXPECT_NE(f, nullptr);
        // The catalogue has to be the current record before the page is switched, since the lines
        // page shows the lines of the current catalogue.
        EXPECT_TRUE(f->qryMaster_->locate(QStringLiteral("CATALOGUENAME"), QStringLiteral("HF-2026")));
        f->pcMaster->setCurrentWidget(f->linesPage());
        QCoreApplication::processEvents();
        return f;
    }

    // Finds the grid row by its code, so that no test depends on the order of the lines. The
    // answer holds only until the lines are read again or changed, which is why callers ask anew
    // after a save, an import or a page switch. It is -1 when no row has the code.
    static int rowOf(TfrmSupplierCatalogues *f, const char *code)
    {
        for (int r = 0; r < f->DBViewLines->model()->rowCount(); ++r)
            if (cell(f->DBViewLines, r, QStringLiteral("CATALOGUECODE")) == QLatin1String(code))
                return r;
        return -1;
    }

    // Ticks with a real mouse click, not by setting a value, so the grid's own handling of the
    // tick column is tested. visualRect() gives coordinates within the viewport, so the click must
    // be sent to the viewport and not to the view itself. The row has to be scrolled into sight
    // for the rectangle to be usable.
    static void tick(TfrmSupplierCatalogues *f, int row)
    {
        const QModelIndex at = f->DBViewLines->model()->index(row, columnOf(f->DBViewLines, QStringLiteral("Selected")));
        QTest::mouseClick(f->DBViewLines->viewport(), Qt::LeftButton, {}, f->DBViewLines->visualRect(at).center());
        QCoreApplication::processEvents();
    }

    // A null value comes back as an empty string, so a test that expects text also fails when the
    // column was left null.
    QString text(const char *sql) const { return committed(QString::fromLatin1(sql)).toString(); }
    // Returns the first value as a number, so it also serves to read a single CATALOGUENO and not
    // just a count(*). A value that is no number becomes 0.
    int count(const char *sql) const { return committed(QString::fromLatin1(sql)).toInt(); }

    // The answerer captures the fixture and not a copy of this flag, so a change takes effect from
    // the next question on. The test framework makes a new fixture for each test, so every test
    // begins with Yes.
    bool answerYes = true;
};

// Number 5 is taken while the sequence is set back to 4, so the saved catalogue must come out as
// 6. The refusals on the way there must neither store a header nor lose what was typed.
TEST_F(SupplierCataloguesTest, NewCatalogueCheckedInOrderAndNumberedPastTakenNumbers)
{
    exec(QStringLiteral("alter sequence SUPPLIERCATALOGUENO restart with 4"));
    exec(QStringLiteral("insert into CATALOGUEMASTER (CATALOGUENO, CATALOGUENAME, CATALOGUEDESCRIPTION, "
                        "CATALOGUESUPPLIER) values (5, 'OLD', 'Taken', 'Harbour Fasteners')"));
    TfrmSupplierCatalogues *f = open();
    ASSERT_NE(f, nullptr);
    f->acAdd->trigger();
    QCoreApplication::processEvents();
    // The defaults below are read while the record is still being inserted, before anything is
    // typed, so they come from adding the record and not from saving it.
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("CATALOGUESTATUS")).asString(), QStringLiteral("Active"));
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("CATALOGUEDATE")).asDateTime().date(), QDate::currentDate());

    // Each check in its turn, with what was typed kept.
    auto *name = f->component<QWidget>(QStringLiteral("edtCatalogueName"));
    auto *description = f->component<QWidget>(QStringLiteral("edtDescription"));
    auto *supplier = f->component<QWidget>(QStringLiteral("edtSupplier"));
    ASSERT_TRUE(name && description && supplier);
    // Each step fills one more field and then saves, so the refusal moves on to the next empty
    // one. The first step types nothing and meets the check on the name; after "FIXINGS" the
    // description is missing, and after "Fixings 2026" the supplier. The order of the rows
    // matters, because each step relies on what the earlier ones typed.
    const struct {
        QWidget *edit;
        const char *typed;
        const char *refusal;
    } steps[] = {{nullptr, "", "Please type a Name"},
                 {name, "FIXINGS", "Please type a Description"},
                 {description, "Fixings 2026", "Please select a Supplier"}};
    for (const auto &s : steps) {
        if (s.edit)
            typeInto(s.edit, QString::fromLatin1(s.typed), f->component<QWidget>(QStringLiteral("edtCostCentre")));
        // Cleared before each save, so that the text compared below can only come from this
        // attempt.
        ui::clearShownMessages();
        f->acSave->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(lastMessageText(), QString::fromLatin1(s.refusal));
        EXPECT_TRUE(f->qryMasterEntry_->isEditing());
        // The two are HF-2026 and OLD: a refused save has added no header.
        EXPECT_EQ(count("select count(*) from CATALOGUEMASTER"), 2);
    }
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("CATALOGUEDESCRIPTION")).asString(),
              QStringLiteral("Fixings 2026"));
    typeInto(supplier, QStringLiteral("Harbour Fasteners"), f->component<QWidget>(QStringLiteral("edtCostCentre")));
    f->acSave->trigger();
    QCoreApplication::processEvents();
    EXPECT_FALSE(f->qryMasterEntry_->isEditing()) << lastMessageText().toStdString();
    // count() reads the number itself here, not how many rows there are.
    EXPECT_EQ(count("select CATALOGUENO from CATALOGUEMASTER where CATALOGUENAME = 'FIXINGS'"), 6);
    // Stored, the name is the catalogue's for good.
    EXPECT_FALSE(name->isEnabled());
}

// The rule is tested twice: as a function, over a table of inputs, and then through the screen,
// where a refusal must also leave the row open for correction.
TEST_F(SupplierCataloguesTest, PriceLevelRules)
{
    // An empty refusal means the rule is accepted. Catalogue 1 already has a TRADE rule, so a new
    // TRADE is a duplicate while RETAIL is free. A zero value is refused only where the method
    // uses one: "Std Sell Price" passes with 0, but "Std Buy Price + (%Value)" does not.
    const struct {
        const char *level, *method;
        double value;
        bool isNew;
        const char *refusal;
    } cases[] = {
        {"", "Std Sell Price", 0, true, "Please select a Price Level"},
        {"RETAIL", "", 0, true, "Please select a Calculation Method"},
        {"RETAIL", "Std Sell Price", 0, true, ""},
        {"RETAIL", "Std Buy Price + (%Value)", 0, true, "Please enter a value"},
        {"RETAIL", "Std Cost - ($Value)", 1.5, true, ""},
        {"TRADE", "Std Sell Price", 0, true, "Sorry - Duplicate Price Levels are not allowed"},
        // A rule changed to a level taken is not tested again.
        {"TRADE", "Std Sell Price", 0, false, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CataloguePriceRuleRefusal(1, QString::fromLatin1(c.level), QString::fromLatin1(c.method), c.value,
                                            c.isNew),
                  QString::fromLatin1(c.refusal))
            << c.level << " " << c.method;
    // Fixes the size of the method list, so adding or removing a method means changing this number
    // as well.
    EXPECT_EQ(CataloguePriceMethods().size(), 13);

    // On the screen: the second TRADE rule refused, the row kept, nothing stored.
    TfrmSupplierCatalogues *f = open();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("CATALOGUENAME"), QStringLiteral("HF-2026")));
    f->showEntryPage();
    // The detail page has to be chosen before acAdd is triggered, because the same action adds a
    // catalogue, a price rule or a line depending on the page in front. The state check that
    // follows proves the new row went to the price rules.
    f->pcDetail->setCurrentWidget(f->tsPricingLevels);
    QCoreApplication::processEvents();
    f->acAdd->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(f->qryCataloguePrices_->state(), db::DataSetState::Insert);
    // recNo() is used directly as the grid row, which relies on the dataset's record numbers and
    // the grid's rows counting alike.
    typeIntoCell(f->DBPricesView, f->qryCataloguePrices_->recNo(), columnOf(f->DBPricesView, QStringLiteral("PRICELEVEL")),
                 QStringLiteral("TRADE"), Qt::Key_Tab);
    chooseInCell(f->DBPricesView, f->qryCataloguePrices_->recNo(), QStringLiteral("CALCULATIONMETHOD"),
                 QStringLiteral("Std Sell Price"));
    ui::clearShownMessages();
    f->acSave->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(lastMessageText(), QStringLiteral("Sorry - Duplicate Price Levels are not allowed"));
    EXPECT_TRUE(f->qryCataloguePrices_->isEditing());
    // The one row is the TRADE rule from SetUp().
    EXPECT_EQ(count("select count(*) from CATALOGUESELLPRICES"), 1);
}

// A line with a linked item takes no edits and is passed over by Select All. Ticks are kept apart
// from the line data, so ticking alone must never lead to a question about saving.
TEST_F(SupplierCataloguesTest, LinkedLineKeptAndSelectAllLeavesItOut)
{
    TfrmSupplierCatalogues *f = openLines();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->component<QWidget>(QStringLiteral("gbLines"))->property("title").toString(),
              QStringLiteral("Catalogue Name: HF-2026 [Active]"));
    ASSERT_EQ(f->DBViewLines->model()->rowCount(), 3);
    const int bolt = rowOf(f, "BOLT-M8");
    ASSERT_GE(bolt, 0);
    ui::clearShownMessages();
    const QModelIndex at = f->DBViewLines->model()->index(bolt, columnOf(f->DBViewLines, QStringLiteral("CODEDESCRIPTION")));
    f->DBViewLines->setFocus();
    f->DBViewLines->setCurrentIndex(at);
    f->DBViewLines->edit(at);
    QCoreApplication::processEvents();
    // The grid may refuse as soon as editing starts, in which case there is no editor to type
    // into, or only once something is typed. Both ways are accepted; what counts is the message
    // and that the line is left neither in edit nor pending.
    if (auto *editor = qobject_cast<QLineEdit *>(f->DBViewLines->indexWidget(at))) {
        QTest::keyClicks(editor, QStringLiteral("x"));
        QTest::keyClick(editor, Qt::Key_Return);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(lastMessageText(), QStringLiteral("Sorry - This Catalogue Code is already linked to an Item"));
    EXPECT_FALSE(f->qryDetailLines_->isEditing());
    EXPECT_FALSE(f->linesPending());

    f->acSelectAll->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->isSelected(rowOf(f, "WASHER-M8")));
    EXPECT_TRUE(f->isSelected(rowOf(f, "NUT-M10")));
    // BOLT-M8 already has its item, so selecting it for conversion would have no purpose.
    EXPECT_FALSE(f->isSelected(bolt));
    f->acDeSelectAll->trigger();
    EXPECT_EQ(f->selectedCount(), 0);
    // The tick is the grid's: nothing is pending for it.
    tick(f, rowOf(f, "NUT-M10"));
    EXPECT_TRUE(f->isSelected(rowOf(f, "NUT-M10")));
    EXPECT_FALSE(f->linesPending());
}

// Runs the conversion from the screen, first with nothing ticked and then with one code, and
// follows the result through the new item, the line's link and the supplier's buy price.
TEST_F(SupplierCataloguesTest, ConvertingTickedCodesMakesItemsAndLinksTheLines)
{
    TfrmSupplierCatalogues *f = openLines();
    ASSERT_NE(f, nullptr);
    // Nothing ticked: nothing made, and said so.
    ui::clearShownMessages();
    f->acConvert->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(lastMessageText(), QStringLiteral("Conversion Complete"));
    // Still only the BOLT-M8 of SetUp(). The completion message is the same with or without ticks,
    // so the count is what shows that nothing was made.
    EXPECT_EQ(count("select count(*) from ITEMMASTER"), 1);

    tick(f, rowOf(f, "WASHER-M8"));
    ui::clearShownMessages();
    f->acConvert->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(lastMessageText(), QStringLiteral("Conversion Complete"));
    // Joins six columns so that one comparison covers them all. A null in any of them makes the
    // whole text null in SQL, so a column left unfilled fails the test too. The line's 0.02 and
    // 0.05 read back as 0.0200 and 0.0500, and the supplier comes from the catalogue's header,
    // since the line has none.
    EXPECT_EQ(text("select ITEMUNIT || '|' || STDBUYPRICE || '|' || STDSELLPRICE || '|' || PRIMARYSUPPLIER || '|' || "
                   "SOURCEDBY || '|' || ITEMSTATUS from ITEMMASTER where ITEMCODE = 'WASHER-M8'"),
              QStringLiteral("EA|0.0200|0.0500|Harbour Fasteners|Purchasing|Active"));
    EXPECT_EQ(text("select LINKEDITEMCODE from CATALOGUELINES where CATALOGUECODE = 'WASHER-M8'"),
              QStringLiteral("WASHER-M8"));
    EXPECT_EQ(text("select UNITBUYPRICE from ITEMBUYPRICES where ITEMCODE = 'WASHER-M8' "
                   "and SUPPLIER = 'Harbour Fasteners'"),
              QStringLiteral("0.0200"));
    // The lines read again show the link, and no tick is left.
    EXPECT_EQ(cell(f->DBViewLines, rowOf(f, "WASHER-M8"), QStringLiteral("LINKEDITEMCODE")), QStringLiteral("WASHER-M8"));
    EXPECT_EQ(f->selectedCount(), 0);
}

// Stopping a conversion is not an undo: codes converted before the stop keep their items, and the
// caller learns of the stop through RecordRefused.
TEST_F(SupplierCataloguesTest, EscapeStopsTheRunAfterTheCodesMade)
{
    exec(QStringLiteral("insert into CATALOGUELINES (CATALOGUENO, CATALOGUECODE, CODEUNIT) values (1, 'PIN-4', 'EA')"));
    try {
        // The callback returns true to go on and false to stop. With converted < 1 it goes on at 0
        // and stops at 1, so of the three codes exactly one becomes an item.
        ConvertCatalogueCodes({QStringLiteral("WASHER-M8"), QStringLiteral("NUT-M10"), QStringLiteral("PIN-4")},
                              QStringLiteral("HF-2026"), [](int converted) { return converted < 1; });
        // Reached only when the conversion returns normally, which would mean the callback's false
        // was ignored.
        FAIL() << "not stopped";
    } catch (const core::RecordRefused &e) {
        EXPECT_EQ(e.text(), QStringLiteral("Operation cancelled by user"));
    }
    EXPECT_EQ(count("select count(*) from ITEMMASTER where ITEMCODE in ('WASHER-M8', 'NUT-M10', 'PIN-4')"), 1);
    // A code made an item already stays the item it was.
    EXPECT_EQ(ConvertCatalogueCodes({QStringLiteral("BOLT-M8")}, QStringLiteral("HF-2026"), {}), 1);
    EXPECT_EQ(text("select STDSELLPRICE from ITEMMASTER where ITEMCODE = 'BOLT-M8'"), QStringLiteral("0.4500"));
}

// Follows one edit through every way out of the lines page: leaving with No, leaving with Yes,
// Save, Cancel and closing. After each step the screen's pending state and the stored row are
// checked separately. The steps build on each other, so their order cannot be changed freely.
TEST_F(SupplierCataloguesTest, HeldLinesAreAskedAboutAndStoredOnlyWhenSaid)
{
    TfrmSupplierCatalogues *f = openLines();
    ASSERT_NE(f, nullptr);
    const int nut = rowOf(f, "NUT-M10");
    const int description = columnOf(f->DBViewLines, QStringLiteral("CODEDESCRIPTION"));
    typeIntoCell(f->DBViewLines, nut, description, QStringLiteral("Nut M10 heavy"));
    // Posted into the held changes, not the database.
    f->qryDetailLines_->post();
    EXPECT_TRUE(f->linesPending());
    EXPECT_EQ(text("select CODEDESCRIPTION from CATALOGUELINES where CATALOGUECODE = 'NUT-M10'"),
              QStringLiteral("Nut M10"));

    // Back to the list, No: dropped.
    answerYes = false;
    ui::clearShownMessages();
    // Switching the page is what raises the question; no Save or Cancel is triggered here.
    f->pcMaster->setCurrentWidget(f->tsList);
    QCoreApplication::processEvents();
    EXPECT_EQ(lastMessageText(), QStringLiteral("Do you wish to save pending changes?"));
    EXPECT_FALSE(f->linesPending());
    EXPECT_EQ(text("select CODEDESCRIPTION from CATALOGUELINES where CATALOGUECODE = 'NUT-M10'"),
              QStringLiteral("Nut M10"));

    // Again, Yes: stored, the line and its catalogue stamped today.
    exec(QStringLiteral("update CATALOGUEMASTER set CATALOGUELASTUPDATED = null"));
    f->pcMaster->setCurrentWidget(f->linesPage());
    QCoreApplication::processEvents();
    // This time the test does not post the row itself, so leaving the page has to store the typing
    // in whatever state it was left. The row is looked up again because the lines were left and
    // reopened.
    typeIntoCell(f->DBViewLines, rowOf(f, "NUT-M10"), description, QStringLiteral("Nut M10 heavy"));
    answerYes = true;
    f->pcMaster->setCurrentWidget(f->tsList);
    QCoreApplication::processEvents();
    EXPECT_EQ(text("select CODEDESCRIPTION from CATALOGUELINES where CATALOGUECODE = 'NUT-M10'"),
              QStringLiteral("Nut M10 heavy"));
    EXPECT_EQ(committed(QStringLiteral("select LASTUPDATEDATE from CATALOGUELINES where CATALOGUECODE = 'NUT-M10'"))
                  .toDate(),
              QDate::currentDate());
    // The header's stamp was set to null just before, so today's date can only come from storing
    // the line.
    EXPECT_EQ(committed(QStringLiteral("select CATALOGUELASTUPDATED from CATALOGUEMASTER where CATALOGUENO = 1")).toDate(),
              QDate::currentDate());

    // Save on "Lines" writes a new line with the catalogue's number.
    f->pcMaster->setCurrentWidget(f->linesPage());
    QCoreApplication::processEvents();
    f->acAdd->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(f->qryDetailLines_->state(), db::DataSetState::Insert);
    // Only the code is typed. The catalogue's number is not, yet the stored line must belong to
    // catalogue 1.
    typeIntoCell(f->DBViewLines, f->qryDetailLines_->recNo(), columnOf(f->DBViewLines, QStringLiteral("CATALOGUECODE")),
                 QStringLiteral("SCREW-6"));
    f->acSave->trigger();
    QCoreApplication::processEvents();
    EXPECT_FALSE(f->linesPending());
    EXPECT_EQ(count("select CATALOGUENO from CATALOGUELINES where CATALOGUECODE = 'SCREW-6'"), 1);

    // A deleted line waits for Save as well; Cancel gives up a held edit.
    focusRow(f->DBViewLines, rowOf(f, "SCREW-6"));
    // The grid's focus and the dataset's current record are both put on SCREW-6, so that Delete
    // cannot take another line.
    f->qryDetailLines_->moveTo(rowOf(f, "SCREW-6"));
    f->acDelete->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->linesPending());
    // Still stored although it was deleted on the screen: the deletion is held like an edit, and
    // the count drops to 0 only after Save.
    EXPECT_EQ(count("select count(*) from CATALOGUELINES where CATALOGUECODE = 'SCREW-6'"), 1);
    f->acSave->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(count("select count(*) from CATALOGUELINES where CATALOGUECODE = 'SCREW-6'"), 0);
    typeIntoCell(f->DBViewLines, rowOf(f, "NUT-M10"), description, QStringLiteral("Nut M10 light"));
    f->qryDetailLines_->post();
    // Without a change actually held, the check after Cancel would pass without proving anything.
    ASSERT_TRUE(f->linesPending());
    f->acCancel->trigger();
    QCoreApplication::processEvents();
    EXPECT_FALSE(f->linesPending());
    // Cancel goes back to the last stored text, "heavy", and not to the "Nut M10" the test began
    // with.
    EXPECT_EQ(cell(f->DBViewLines, rowOf(f, "NUT-M10"), QStringLiteral("CODEDESCRIPTION")), QStringLiteral("Nut M10 heavy"));

    // Closing with a held change asks too.
    typeIntoCell(f->DBViewLines, rowOf(f, "WASHER-M8"), description, QStringLiteral("Washer M8 wide"));
    ui::clearShownMessages();
    f->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(lastMessageText(), QStringLiteral("Do you wish to save pending changes?"));
    // answerYes is still true from above, so closing stores the edit. The result is read from the
    // database because the screen has been closed.
    EXPECT_EQ(text("select CODEDESCRIPTION from CATALOGUELINES where CATALOGUECODE = 'WASHER-M8'"),
              QStringLiteral("Washer M8 wide"));
}

TEST_F(SupplierCataloguesTest, ImportStoresTheNewHeaderThenAsksTheWizardAndReadsTheLinesAgain)
{
    QList<QVariantList> &calls = stubCalls[QStringLiteral("ShowImportWizard")];
    // The wizard's stand-in writes a row for the catalogue it was given.
    core::RegisterOpenRoutine(QStringLiteral("ShowImportWizard"), [this, &calls](const QVariantList &args) {
        calls << args;
        // Looks the header up among the stored rows, which makes this a check of order too: if the
        // wizard were asked before the header was saved, no number would be found and the line
        // would not belong to the new catalogue.
        const int number = committed(QStringLiteral("select CATALOGUENO from CATALOGUEMASTER where CATALOGUENAME = 'NEW'"))
                               .toInt();
        exec(QStringLiteral("insert into CATALOGUELINES (CATALOGUENO, CATALOGUECODE) values (:N, 'FROM-FILE')"),
             {{QStringLiteral("N"), number}});
        return QVariant();
    });
    TfrmSupplierCatalogues *f = open();
    ASSERT_NE(f, nullptr);
    f->acAdd->trigger();
    QCoreApplication::processEvents();
    auto *next = f->component<QWidget>(QStringLiteral("edtCostCentre"));
    typeInto(f->component<QWidget>(QStringLiteral("edtCatalogueName")), QStringLiteral("NEW"), next);
    typeInto(f->component<QWidget>(QStringLiteral("edtDescription")), QStringLiteral("New list"), next);
    typeInto(f->component<QWidget>(QStringLiteral("edtSupplier")), QStringLiteral("Harbour Fasteners"), next);
    ASSERT_TRUE(f->acImport->isVisible());
    f->acImport->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(calls.size(), 1) << lastMessageText().toStdString();
    EXPECT_FALSE(f->qryMasterEntry_->isEditing());
    // Number 1 belongs to HF-2026, so the new catalogue's must be higher.
    EXPECT_GT(count("select CATALOGUENO from CATALOGUEMASTER where CATALOGUENAME = 'NEW'"), 1);
    const QVariantList &args = calls.first();
    // The arguments go to the wizard by position, so their number, order and values are all fixed
    // here. A change to the call has to be made in the wizard's routine and in this list together.
    ASSERT_EQ(args.size(), 10);
    EXPECT_EQ(args[0].toString(), QStringLiteral("CATALOGUENO"));
    EXPECT_EQ(args[1].toInt(), 0);
    EXPECT_EQ(args[2].value<QObject *>(), f->qryDetailLines_);
    EXPECT_FALSE(args[3].toBool());
    EXPECT_TRUE(args[4].toBool());
    EXPECT_EQ(args[5].toInt(), 0);
    EXPECT_EQ(args[6].toInt(), -1);
    EXPECT_EQ(args[7].toString(), QString());
    EXPECT_EQ(args[8].toInt(), -1);
    EXPECT_EQ(args[9].toInt(), -1);
    // Read again: the wizard's row shows.
    ASSERT_EQ(f->qryDetailLines_->recordCount(), 1);
    EXPECT_EQ(f->qryDetailLines_->valueAt(0, QStringLiteral("CATALOGUECODE")).toString(), QStringLiteral("FROM-FILE"));
    // A catalogue with lines keeps its supplier.
    EXPECT_FALSE(f->component<QWidget>(QStringLiteral("edtSupplier"))->isEnabled());

    // A file's update of a linked line's price, through the lines it was
    // given, is stored and reaches the item on the catalogue's flag.
    exec(QStringLiteral("update CATALOGUEMASTER set UPDATELINKEDITEMSELLPRICE = 1 where CATALOGUENAME = 'HF-2026'"));
    core::RegisterOpenRoutine(QStringLiteral("ShowImportWizard"), [&calls](const QVariantList &args) {
        calls << args;
        auto *lines = qobject_cast<db::DataSet *>(args.value(2).value<QObject *>());
        // If the dataset or the line is not found, nothing is changed and the price checks at the
        // end fail.
        if (!lines || !lines->locate(QStringLiteral("CATALOGUECODE"), QStringLiteral("BOLT-M8")))
            return QVariant();
        lines->edit();
        lines->fieldByName(QStringLiteral("STDSELLPRICE")).setValue(0.5);
        // Posting puts the change among the held lines only; storing it is left to the screen once
        // the wizard returns.
        lines->post();
        return QVariant();
    });
    // Going back to the list allows another catalogue to be made current before its lines are
    // opened.
    f->pcMaster->setCurrentWidget(f->tsList);
    QCoreApplication::processEvents();
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("CATALOGUENAME"), QStringLiteral("HF-2026")));
    f->pcMaster->setCurrentWidget(f->linesPage());
    QCoreApplication::processEvents();
    ui::clearShownMessages();
    f->acImport->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(calls.size(), 2);
    // No message means the wizard's changes were stored without the question that held typing
    // brings up, and without a refusal.
    EXPECT_EQ(lastMessageText(), QString());
    EXPECT_FALSE(f->linesPending());
    EXPECT_EQ(text("select STDSELLPRICE from CATALOGUELINES where CATALOGUECODE = 'BOLT-M8'"), QStringLiteral("0.5000"));
    EXPECT_EQ(text("select STDSELLPRICE from ITEMMASTER where ITEMCODE = 'BOLT-M8'"), QStringLiteral("0.5000"));
}

// The changes are made with plain SQL and no screen is open, so passing prices on to the item and
// removing a catalogue's rows must be the database's own work.
TEST_F(SupplierCataloguesTest, LinkedPricesWrittenThroughOnTheirFlagsAndHeaderDeleteTakesItsRows)
{
    // Reads the item's three prices as one text. The item is seeded without a standard cost, and a
    // null would blank the whole text, so it is read as 0.0000.
    const auto bolt = [this] {
        return text("select STDSELLPRICE || '|' || STDBUYPRICE || '|' || coalesce(STANDARDCOST, 0.0000) from ITEMMASTER "
                    "where ITEMCODE = 'BOLT-M8'");
    };
    exec(QStringLiteral("update CATALOGUELINES set STDSELLPRICE = 0.5 where CATALOGUECODE = 'BOLT-M8'"));
    // With the flags unset, the line's new 0.5 stays on the line and the item keeps 0.45.
    EXPECT_EQ(bolt(), QStringLiteral("0.4500|0.1800|0.0000"));
    exec(QStringLiteral("update CATALOGUEMASTER set UPDATELINKEDITEMSELLPRICE = 1, UPDATELINKEDITEMBUYPRICE = 1"));
    exec(QStringLiteral("update CATALOGUELINES set STDSELLPRICE = 0.55, STDBUYPRICE = 0.2, STANDARDCOST = 0.19 "
                        "where CATALOGUECODE = 'BOLT-M8'"));
    // Three prices changed on the line but only two flags are on: sell and buy reach the item,
    // while the cost of 0.19 does not.
    EXPECT_EQ(bolt(), QStringLiteral("0.5500|0.2000|0.0000"));
    // The buy price goes to two places, the item itself and the item's row for the supplier.
    EXPECT_EQ(text("select UNITBUYPRICE from ITEMBUYPRICES where ITEMCODE = 'BOLT-M8'"), QStringLiteral("0.2000"));
    exec(QStringLiteral("update CATALOGUEMASTER set UPDATELINKEDITEMSTDCOST = 1"));
    exec(QStringLiteral("update CATALOGUELINES set STANDARDCOST = 0.21 where CATALOGUECODE = 'BOLT-M8'"));
    // Setting the cost flag does not bring over the earlier 0.19 by itself; the 0.21 arrives with
    // the next update of the line. Sell and buy stay as they were.
    EXPECT_EQ(bolt(), QStringLiteral("0.5500|0.2000|0.2100"));

    exec(QStringLiteral("delete from CATALOGUEMASTER where CATALOGUENO = 1"));
    EXPECT_EQ(count("select count(*) from CATALOGUELINES"), 0);
    EXPECT_EQ(count("select count(*) from CATALOGUESELLPRICES"), 0);
}

// NUT-M10 exists only as a catalogue line and has no item, so the price has to come from the line
// and the catalogue's own rule.
TEST_F(SupplierCataloguesTest, CatalogueCodePricedByItsLevelRuleForATradeCustomer)
{
    PriceLine l;
    l.CodeType = QStringLiteral("Catalogue Code");
    l.Code = QStringLiteral("NUT-M10");
    l.CatalogueName = QStringLiteral("HF-2026");
    l.Customer = QStringLiteral("Harbour Marine");
    l.Quantity = 1;
    l.PriceDate = QDateTime::currentDateTime();
    // Fills in the price on the line it is given. The customer's level is TRADE, and HF-2026's
    // rule for TRADE adds 20 per cent to the standard sell price, so 0.15 gains 0.03 and becomes
    // 0.18. The comparison uses decimals, so no rounding of binary fractions can disturb it.
    PriceLineDetails(l);
    // 0.15 x 1.2
    EXPECT_EQ(l.NetUnitPrice, db::Decimal::parse(QStringLiteral("0.18"))) << l.NetUnitPrice.toString().toStdString();
}

} // namespace

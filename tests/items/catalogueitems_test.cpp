// Catalogue codes on document lines: which catalogues hold a code, the
// catalogue-item picker of purchase, issue and picking lines with its
// catalogue choice and line list, the line readers and the catalogue line
// behind a delivery's catalogue-code line.
#include "itemstest.h"

#include "common/frmqrylookup.h"
#include "core/messagedialog.h"
#include "documents/documentservices.h"
#include "documents/pickers.h"
#include "items/cataloguehost.h"
#include "items/itemservices.h"
#include "platform/db/dberror.h"

#include <QTableWidget>

namespace {

// The seeded rows cover the supplier cases: S1 has one catalogue, S2 has two and S3 has none. The
// AB codes are held only by CAT1, while ZZ-9 is in both CAT2 and CAT3 with different units, so the
// unit shows which line was taken.
class CatalogueItemsTest : public itemstest::ItemsTest {
protected:
    void SetUp() override
    {
        ItemsTest::SetUp();
        // AB-1 is the only line with a tax group. Its PG together with S1's SG leads through
        // TAXMATRIX to GST15, the tax code the first test expects.
        for (const char *sql : {
                 "insert into SUPPLIERMASTER (SUPPLIER, TAXGROUP) values ('S1', 'SG')",
                 "insert into SUPPLIERMASTER (SUPPLIER) values ('S2')",
                 "insert into SUPPLIERMASTER (SUPPLIER) values ('S3')",
                 "insert into TAXCODES (TAXCODE, TAXRATE) values ('GST15', 15)",
                 "insert into TAXMATRIX (COMPANYTAXGROUP, PRODUCTTAXGROUP, TAXCODE) values ('SG', 'PG', 'GST15')",
                 "insert into CATALOGUEMASTER (CATALOGUENO, CATALOGUENAME, CATALOGUESUPPLIER) values (1, 'CAT1', 'S1')",
                 "insert into CATALOGUEMASTER (CATALOGUENO, CATALOGUENAME, CATALOGUESUPPLIER) values (2, 'CAT2', 'S2')",
                 "insert into CATALOGUEMASTER (CATALOGUENO, CATALOGUENAME, CATALOGUESUPPLIER) values (3, 'CAT3', 'S2')",
                 "insert into CATALOGUELINES (SYSUNIQUEID, CATALOGUENO, CATALOGUECODE, CODEDESCRIPTION, CODEUNIT, "
                 "ANALYSISGROUP, TAXGROUP, PURCHASENOTES, STDSELLPRICE) values (9501, 1, 'AB-1', 'Angle bracket', "
                 "'EA', 'HARDWARE', 'PG', 'Order in tens', 12.5)",
                 "insert into CATALOGUELINES (SYSUNIQUEID, CATALOGUENO, CATALOGUECODE, CODEDESCRIPTION, CODEUNIT) "
                 "values (9504, 1, 'AB-5', 'Angle bracket, long', 'PK')",
                 "insert into CATALOGUELINES (SYSUNIQUEID, CATALOGUENO, CATALOGUECODE, CODEDESCRIPTION, CODEUNIT) "
                 "values (9502, 2, 'ZZ-9', 'Zinc plate', 'EA')",
                 "insert into CATALOGUELINES (SYSUNIQUEID, CATALOGUENO, CATALOGUECODE, CODEDESCRIPTION, CODEUNIT) "
                 "values (9503, 3, 'ZZ-9', 'Zinc plate', 'BOX')",
             })
            exec(QLatin1String(sql));
    }

    // The line a screen hands the picker, and what it holds afterwards.
    struct Line {
        // Every field but the code starts with a recognisable old text, so a test can tell a field
        // that was overwritten or cleared from one that was left alone.
        QString code, name = QStringLiteral("old name"), tax = QStringLiteral("old tax"),
                      unit = QStringLiteral("old unit"), description = QStringLiteral("old description"),
                      analysis = QStringLiteral("old group"), notes = QStringLiteral("old notes");
        // The order here is the order in which the tests write their expected lists.
        QStringList all() const { return {code, name, tax, unit, description, analysis, notes}; }
    };
    // Hands the line's own fields to the picker, which changes them in place. The result is the
    // number of the catalogue taken, or 0 when the choice was cancelled or could not be made.
    static qint64 pick(const QString &supplier, Line &l)
    {
        return items::PickCatalogueItem(supplier, l.code, l.name, l.tax, l.unit, l.description, l.analysis, l.notes);
    }

    // The names the next catalogue choice offers, and the one chosen (none:
    // cancelled).
    void chooseCatalogue(const QString &name, std::function<void()> then = {})
    {
        // Must be called before the pick: the dialog is modal, so the pick does not return until
        // this handler has closed it. The name and the follow-up are captured by value because
        // chooseCatalogue has already returned when the handler runs.
        whenModal([this, name, then](QWidget *modal) {
            auto *dialog = qobject_cast<documents::TfrmSelectCatalogue *>(modal);
            ASSERT_NE(dialog, nullptr) << "no catalogue choice";
            offered.clear();
            int row = -1;
            for (int r = 0; r < dialog->grdCatalogues->rowCount(); ++r) {
                offered << dialog->grdCatalogues->item(r, 1)->text();
                if (offered.last() == name)
                    row = r;
            }
            // A name that is not offered, the empty one included, presses Cancel, and the
            // follow-up is then not run.
            if (row < 0) {
                dialog->btnCancel->click();
                return;
            }
            dialog->grdCatalogues->setCurrentCell(row, 0);
            dialog->btnOK->click();
            // Runs after OK but still inside the handler, which is early enough to prepare for a
            // dialog that opens next.
            if (then)
                then();
        });
    }
    // Filled anew each time the choice opens; it keeps the last list until then.
    QStringList offered;

    // Tests compare this count before and after a call to show that it ran no statement.
    static quint64 executed() { return core::companyDatabase().statementCounts().executed; }
};

TEST_F(CatalogueItemsTest, ASupplierWithOneCatalogueIsNeverAsked)
{
    bool asked = false;
    // Only notes that a dialog came up, which would be the failure here.
    whenModal([&](QWidget *) { asked = true; });
    Line l;
    l.code = QStringLiteral("ab-1");
    EXPECT_EQ(pick(QStringLiteral("S1"), l), 1);
    // The code typed in lower case comes back as it is stored, and every other field is replaced
    // from the catalogue line.
    EXPECT_EQ(l.all(), QStringList({"AB-1", "CAT1", "GST15", "EA", "Angle bracket", "HARDWARE", "Order in tens"}));
    // No dialog came, so the watch is dropped here; it refers to a local variable of this test and
    // must not outlive it.
    modalTimers.reset();
    EXPECT_FALSE(asked);
    EXPECT_TRUE(ui::shownMessages().isEmpty());
}

TEST_F(CatalogueItemsTest, RefusalsReachTheScreenAndLeaveTheLine)
{
    struct Case {
        const char *supplier, *code, *choose, *message;
    };
    // In order: the supplier's only catalogue lacks the code, the supplier has no catalogue at
    // all, and the catalogue picked out of two lacks the code. Only the last one opens the choice.
    const Case cases[] = {
        {"S1", "AB-2", nullptr, "The catalogue code was not found"},
        {"S3", "AB-1", nullptr, "No catalogue exists for this supplier"},
        {"S2", "QQ", "CAT2", "The code was not found in this catalogue"},
    };
    for (const Case &c : cases) {
        if (c.choose)
            chooseCatalogue(QLatin1String(c.choose));
        Line l;
        l.code = QLatin1String(c.code);
        const QStringList before = l.all();
        try {
            pick(QLatin1String(c.supplier), l);
            // Reached only when the pick did not throw, which means the code was accepted.
            ADD_FAILURE() << c.code << " was taken";
        } catch (const core::RecordRefused &e) {
            EXPECT_EQ(e.text(), QLatin1String(c.message)) << c.code;
        }
        // The exception must leave the line exactly as it was, with no field half filled.
        EXPECT_EQ(l.all(), before) << c.code;
        if (c.choose) {
            // With a supplier given, only that supplier's catalogues are offered, so CAT1 is
            // absent.
            EXPECT_EQ(offered, QStringList({"CAT2", "CAT3"}));
        }
    }
    // The refusals travel as exceptions to the caller; the picker itself shows no message for
    // them.
    EXPECT_TRUE(ui::shownMessages().isEmpty());
}

TEST_F(CatalogueItemsTest, WithoutASupplierTheCataloguesThatHoldTheCodeAreOffered)
{
    Line l;
    l.code = QStringLiteral("zz-9");
    chooseCatalogue(QStringLiteral("CAT3"));
    EXPECT_EQ(pick(QString(), l), 3);
    // CAT1 is missing because it does not hold the code; here the code narrows the list, not a
    // supplier.
    EXPECT_EQ(offered, QStringList({"CAT2", "CAT3"}));
    EXPECT_EQ(l.code, QStringLiteral("ZZ-9"));
    EXPECT_EQ(l.name, QStringLiteral("CAT3"));
    // BOX is the unit in CAT3, where CAT2 has EA, so the line was read from the chosen catalogue
    // and not from the first one holding the code.
    EXPECT_EQ(l.unit, QStringLiteral("BOX"));

    // A code held by one catalogue only needs no choice.
    bool asked = false;
    whenModal([&](QWidget *) { asked = true; });
    Line one;
    one.code = QStringLiteral("ab-5");
    EXPECT_EQ(pick(QString(), one), 1);
    EXPECT_EQ(one.code, QStringLiteral("AB-5"));
    EXPECT_EQ(one.unit, QStringLiteral("PK"));
    modalTimers.reset();
    EXPECT_FALSE(asked);

    // Cancelled: nothing is taken.
    Line cancelled;
    cancelled.code = QStringLiteral("zz-9");
    const QStringList before = cancelled.all();
    // The empty name matches no row, so the helper cancels the choice.
    chooseCatalogue(QString());
    EXPECT_EQ(pick(QString(), cancelled), 0);
    EXPECT_EQ(cancelled.all(), before);
    EXPECT_TRUE(ui::shownMessages().isEmpty());
}

TEST_F(CatalogueItemsTest, ABlankCodeIsChosenFromTheCataloguesLines)
{
    QString title;
    QStringList captions, codes;
    // Two dialogs follow each other within one pick. The follow-up arms the handler for the line
    // list once the catalogue is chosen; armed earlier, it would compete for the first dialog.
    // Capturing by reference works because the pick is still running in this test while the
    // handlers run.
    chooseCatalogue(QStringLiteral("CAT1"), [&] {
        whenModal([&](QWidget *modal) {
            auto *lookup = qobject_cast<common::TfrmqryLookup *>(modal);
            ASSERT_NE(lookup, nullptr) << "no line list";
            title = lookup->windowTitle();
            for (ui::TGridColumn *c : lookup->DBView->visibleColumns())
                captions << c->caption();
            ui::TGridDBTableView *view = lookup->DBView;
            const int at = int(view->columns().indexOf(view->columnByFieldName(QStringLiteral("CATALOGUECODE"))));
            for (int r = 0; r < view->dataModel()->rowCount(); ++r)
                codes << view->dataModel()->text(r, at);
            // The focused row is the one taken when the list is closed. AB-5 is the second row, so
            // the result cannot come from simply taking the first.
            view->setFocusedRow(int(codes.indexOf(QStringLiteral("AB-5"))));
            lookup->btnClose->click();
        });
    });
    Line l;
    EXPECT_EQ(pick(QString(), l), 1);
    // Without a code or a supplier there is nothing to narrow the choice, so every catalogue is
    // offered.
    EXPECT_EQ(offered, QStringList({"CAT1", "CAT2", "CAT3"}));
    EXPECT_EQ(title, QStringLiteral("Select a Catalogue Item"));
    EXPECT_EQ(captions, QStringList({"Code", "Description", "Uint"}));
    // The list holds the lines of the chosen catalogue only; ZZ-9 does not appear.
    EXPECT_EQ(codes, QStringList({"AB-1", "AB-5"}));
    EXPECT_EQ(l.code, QStringLiteral("AB-5"));
    EXPECT_EQ(l.name, QStringLiteral("CAT1"));
    EXPECT_EQ(l.description, QStringLiteral("Angle bracket, long"));

    // Cancelling the catalogue choice opens no line list.
    bool listed = false;
    chooseCatalogue(QString(), [&] { listed = true; });
    Line none;
    EXPECT_EQ(pick(QString(), none), 0);
    EXPECT_FALSE(listed);
    EXPECT_EQ(none.code, QString());
}

// The chosen catalogue lacks the code: the line takes the catalogue's name,
// and its unit, description and tax code are cleared, so that nothing of
// an earlier code stays on it.
TEST_F(CatalogueItemsTest, AChosenCatalogueWithoutTheCodeTakesItsNameAndClearsTheLine)
{
    // The number is the catalogue expected back: the choice stands although the code was not found
    // in it.
    struct Case {
        const char *code, *choose;
        qint64 number;
    };
    // Held by no catalogue, every catalogue offered; held by other
    // catalogues than the one chosen.
    for (const Case &c : {Case{"QQ-1", "CAT1", 1}, Case{"NOPE", "CAT2", 2}}) {
        // Cleared for each case, as exactly one message is expected from each pick.
        ui::clearShownMessages();
        chooseCatalogue(QLatin1String(c.choose));
        Line l;
        l.code = QLatin1String(c.code);
        // Starts as a copy of the line and then gets only the expected changes. The code as typed,
        // the analysis group and the notes therefore have to stay as they were.
        Line expected = l;
        EXPECT_EQ(pick(QString(), l), c.number) << c.code;
        expected.name = QLatin1String(c.choose);
        expected.tax.clear();
        expected.unit.clear();
        expected.description.clear();
        EXPECT_EQ(l.all(), expected.all()) << c.code;
        // An assertion rather than an expectation, because the next line reads the first message.
        // With a supplier given, the same text arrives as an exception; here it is shown and the
        // pick goes on.
        ASSERT_EQ(ui::shownMessages().size(), 1) << c.code;
        EXPECT_EQ(ui::shownMessages().first().text, QStringLiteral("The code was not found in this catalogue"));
    }
}

TEST_F(CatalogueItemsTest, TheCatalogueChoiceSaysWhenItIsMissing)
{
    // Takes away the host that provides the catalogue choice. S2 has two catalogues, so the pick
    // cannot do without it.
    items::installCatalogueHost(nullptr);
    Line l;
    l.code = QStringLiteral("ZZ-9");
    const qint64 chosen = pick(QStringLiteral("S2"), l);
    // Put back before any check, because a failed ASSERT leaves the test and later tests would
    // then run without a host.
    items::installCatalogueHost(&documents::catalogueHost());
    EXPECT_EQ(chosen, 0);
    ASSERT_EQ(ui::shownMessages().size(), 1);
    EXPECT_EQ(ui::shownMessages().first().text, items::kCatalogueChoiceUnavailable);
}

TEST_F(CatalogueItemsTest, CataloguesOfACodeAndTheLineReaders)
{
    // Starts at a value no catalogue has, which shows that the number is left alone when several
    // catalogues hold the code.
    qint64 number = -1;
    QString list;
    // The result is 0 both for several catalogues and for none; the list tells them apart. It
    // holds one catalogue number per line, each ended by a line break, and is empty when none
    // holds the code.
    EXPECT_EQ(items::FindCataloguesForCode(QStringLiteral("zz-9"), number, list), 0);
    EXPECT_EQ(number, -1);
    EXPECT_EQ(list, QStringLiteral("2\n3\n"));
    EXPECT_EQ(items::FindCataloguesForCode(QStringLiteral("ab-1"), number, list), 1);
    EXPECT_EQ(number, 1);
    EXPECT_EQ(list, QStringLiteral("1\n"));
    EXPECT_EQ(items::FindCataloguesForCode(QStringLiteral("NOPE"), number, list), 0);
    EXPECT_EQ(list, QString());

    // A line of another code type, or one whose catalogue name is blank, counts as existing
    // without a look at the database, even for a code no catalogue holds.
    const quint64 before = executed();
    EXPECT_TRUE(items::CatalogueLineExists(QStringLiteral("Item Code"), QStringLiteral("NOPE"), QStringLiteral("CAT1")));
    EXPECT_TRUE(items::CatalogueLineExists(QStringLiteral("Catalogue Code"), QStringLiteral("NOPE"), QStringLiteral(" ")));
    EXPECT_EQ(executed(), before) << "answered without reading";
    EXPECT_TRUE(items::CatalogueLineExists(QStringLiteral("Catalogue Code"), QStringLiteral("AB-1"), QStringLiteral("CAT1")));
    // This check takes the code exactly as written, while the reader of the line's id below also
    // finds it in lower case.
    EXPECT_FALSE(items::CatalogueLineExists(QStringLiteral("Catalogue Code"), QStringLiteral("ab-1"), QStringLiteral("CAT1")));
    EXPECT_FALSE(items::CatalogueLineExists(QStringLiteral("Catalogue Code"), QStringLiteral("AB-1"), QStringLiteral("CAT9")));
    EXPECT_TRUE(items::GetCatalogueLineID(QStringLiteral("ab-1"), QStringLiteral("CAT1")));
    EXPECT_FALSE(items::GetCatalogueLineID(QStringLiteral("ZZ-9"), QStringLiteral("CAT1")));

    QString text = QStringLiteral("old");
    items::GetCatalogueLineText(QStringLiteral("ab-1"), QStringLiteral("CODEUNIT"), text, 1);
    EXPECT_EQ(text, QStringLiteral("EA"));
    EXPECT_EQ(items::GetCatalogueLineValue(QStringLiteral("AB-1"), QStringLiteral("STDSELLPRICE"), 1), 12.5);
    // Catalogue 2 does not hold AB-1, so the earlier unit is cleared and not left in the text.
    items::GetCatalogueLineText(QStringLiteral("AB-1"), QStringLiteral("CODEUNIT"), text, 2);
    EXPECT_EQ(text, QString());
    // A column name that is no column is refused before any statement.
    text = QStringLiteral("old");
    // A column name cannot be passed as a statement parameter, so it has to be checked before it
    // becomes part of the SQL. The text keeps its old value and the four seeded lines are still
    // there.
    EXPECT_THROW(items::GetCatalogueLineText(QStringLiteral("AB-1"), QStringLiteral("CODEUNIT; DELETE"), text, 1),
                 db::UsageError);
    EXPECT_EQ(text, QStringLiteral("old"));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from CATALOGUELINES")).toInt(), 4);
}

TEST_F(CatalogueItemsTest, ADeliveryLineFindsItsCatalogueLineThroughItsSalesLine)
{
    // The way to the catalogue line runs from the delivery line through SALESLINESYSID to the
    // sales line, and from its linked catalogue name to the line with that code: delivery 7 leads
    // to 9601, then CAT1, then 9501.
    exec(QStringLiteral("insert into SALESLINES (SYSUNIQUEID, ORDERNUMBER, CODETYPE, LINECODE, LINKEDCATALOGUENAME) "
                        "values (9601, 'SO1', 'Catalogue Code', 'AB-1', 'CAT1')"));
    exec(QStringLiteral("insert into SALESLINES (SYSUNIQUEID, ORDERNUMBER, CODETYPE, LINECODE) "
                        "values (9602, 'SO2', 'Catalogue Code', 'AB-1')"));
    exec(QStringLiteral("insert into SALESDELLINES (SYSUNIQUEID, DELIVERYNO, LINECODE, CODETYPE, SALESLINESYSID) "
                        "values (9611, 7, 'AB-1', 'Catalogue Code', 9601)"));
    exec(QStringLiteral("insert into SALESDELLINES (SYSUNIQUEID, DELIVERYNO, LINECODE, CODETYPE, SALESLINESYSID) "
                        "values (9612, 8, 'AB-1', 'Catalogue Code', 9602)"));
    // Points to the same sales line as delivery 7 and differs in its code type, so the type alone
    // must make the lookup give 0.
    exec(QStringLiteral("insert into SALESDELLINES (SYSUNIQUEID, DELIVERYNO, LINECODE, CODETYPE, SALESLINESYSID) "
                        "values (9613, 9, 'AB-1', 'Item Code', 9601)"));
    EXPECT_EQ(items::GetDeliveryLineCatalogueLineID(QStringLiteral("AB-1"), 7), 9501);
    EXPECT_EQ(items::FindDeliveryCatalogueLineId(QStringLiteral("AB-1"), 7), 9501);
    EXPECT_EQ(items::GetDeliveryLineCatalogueLineID(QStringLiteral("AB-1"), 8), 0) << "no catalogue named";
    EXPECT_EQ(items::GetDeliveryLineCatalogueLineID(QStringLiteral("AB-1"), 9), 0) << "not a catalogue line";
    EXPECT_EQ(items::GetDeliveryLineCatalogueLineID(QStringLiteral("AB-1"), 99), 0) << "no delivery";
    // ZZ-9 exists in two catalogues, but delivery 7 has no line with that code.
    EXPECT_EQ(items::GetDeliveryLineCatalogueLineID(QStringLiteral("ZZ-9"), 7), 0);
}

} // namespace

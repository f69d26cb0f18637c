// Query results rendered for scripts and the web service, compared as whole
// texts written out by hand, and the screen on which the inquiries' Goto
// entries are kept.
#include "reportingtest.h"

#include "core/maindm.h"
#include "core/screenregistry.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"
#include "reporting/frminquirydrilldown.h"
#include "reporting/htmlrendering.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

using namespace reporting;

namespace {

const QString kBr = QStringLiteral("\r\n");

// The rendered texts end each line with a carriage return and line feed, the last one too, so one
// more is added behind the join.
QString lines(const QStringList &Lines)
{
    return Lines.join(kBr) + kBr;
}

// Indents are compared to the exact blank, and a count is easier to check than a run of blanks in
// a literal.
QString blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}

} // namespace

class HtmlRenderingTest : public reportingtest::ReportingTest {};

// RDB$DATABASE is Firebird's system table with exactly one row, which makes it a handy source for
// a row of constants here and below. Both fragments close a table they do not open, so the caller
// has to write the <table> tag in front.
TEST_F(HtmlRenderingTest, TableFragmentsHaveTheirHeadBodyAndIndents)
{
    // A card: the first row only, one blank row per column, no head.
    EXPECT_EQ(SQLToHTMLTable(QStringLiteral("select 'x' as A, 1 as B from RDB$DATABASE"), true),
              lines({blanks(15) + "<tbody>", "<tr><td>&nbsp;</td><td>&nbsp;</td></tr>",
                     "<tr><td>&nbsp;</td><td>&nbsp;</td></tr>", blanks(15) + "</tbody>", blanks(12) + "</table>"}));
    // A table: the column names as the query gives them, database values
    // escaped, system columns left out.
    EXPECT_EQ(SQLToHTMLTable(QStringLiteral("select 'a<b & \"c\"' as A, 5 as B, 9 as SYSUNIQUEID, 3 as GRIDSYSUNIQUEID "
                                            "from RDB$DATABASE"),
                             false),
              lines({blanks(15) + "<thead>", blanks(20) + "<tr>", "<th>A</th>", "<th>B</th>", blanks(18) + "</tr>",
                     blanks(15) + "</thead>", blanks(15) + "<tbody>", blanks(18) + "<tr>",
                     "<td>a&lt;b &amp; &quot;c&quot;</td>", "<td>5</td>", blanks(18) + "</tr>",
                     blanks(15) + "</tbody>", blanks(12) + "</table>"}));
}

TEST_F(HtmlRenderingTest, JsonRowsBlankRecordsAndTheJsonpCall)
{
    // The false condition yields the columns but no row. With the last argument true, a record is
    // made up in which each field is an empty string, even the numeric B.
    const QString none = QStringLiteral("select cast('' as varchar(5)) as A, 1 as B from RDB$DATABASE where 1 = 0");
    EXPECT_EQ(SQLToJSON(none, QString(), false, QString(), false, true),
              lines({"[", "{", "\"A\":\"\",", "\"B\":\"\"", "}", "]"}));
    // With the last argument false, the same query gives an empty array.
    EXPECT_EQ(SQLToJSON(none, QString(), false, QString(), false, false), lines({"[", "]"}));

    // The last column excluded leaves no comma behind the one before it; a
    // null number is null; quotes and backslashes escaped, line feeds as
    // their character code.
    const QString row = QStringLiteral("select 'a\"b' || ascii_char(10) || '\\c' as T, cast(null as integer) as N, "
                                       "2.50 as P, 7 as SYSUNIQUEID from RDB$DATABASE");
    // The three characters a"b, the line feed and \c come out as a\"b&#10\\c. The decimal 2.50
    // keeps its last zero and is not quoted.
    EXPECT_EQ(SQLToJSON(row, QString(), false, QString(), false, true),
              lines({"[", "{", "\"T\":\"a\\\"b&#10\\\\c\",", "\"N\":null,", "\"P\":2.50", "}", "]"}));
    // The fifth argument brings the system column in. P is then no longer last and gets its comma.
    EXPECT_EQ(SQLToJSON(row, QString(), false, QString(), true, true),
              lines({"[", "{", "\"T\":\"a\\\"b&#10\\\\c\",", "\"N\":null,", "\"P\":2.50,", "\"SYSUNIQUEID\":7", "}",
                     "]"}));

    // The key value is the first parameter; two rows are separated by a
    // comma line; the JSONP call counts them.
    const QString keyed = QStringLiteral("select cast(:K as varchar(10)) as K from RDB$DATABASE "
                                         "union all select 'two' from RDB$DATABASE");
    // The key "one" fills :K, which is cast because Firebird cannot tell the type of a bare
    // parameter in a select list. Giving the name cb7 wraps the rows in a call, with the count
    // ahead of the data.
    EXPECT_EQ(SQLToJSON(keyed, QStringLiteral("one"), true, QStringLiteral("cb7"), false, true),
              lines({"cb7({", "\"totalResultsCount\":2,", "\"jsondata\":", "[", "{", "\"K\":\"one\"", "}", ",", "{",
                     "\"K\":\"two\"", "}", "]", "})"}));
}

TEST_F(HtmlRenderingTest, ADataSetBecomesAPageOrATable)
{
    db::SqlDataSet ds(core::dmModule()->IBDatabase);
    ds.setTransaction(core::dmModule()->ReadTransaction);
    ds.setSelectSql(QStringLiteral("select 'Bolt <M8>' as NAME, 3 as QTY from RDB$DATABASE"));
    HtmlTableOptions o;
    // Closed: nothing.
    EXPECT_EQ(DataSetToHtmlTable(ds, o), QString());
    // Opened once and rendered three times below, so each rendering has to start at the first row
    // wherever the one before left off.
    ds.open();
    // Gives the table alone, without the page around it.
    o.TableCodeOnly = true;
    o.Caption = QStringLiteral("Stock");
    // Without a width for its field a cell gets width 0. QTY is a number and is aligned right,
    // while NAME carries no align attribute. The markup characters in the value are escaped.
    const QString table =
        QStringLiteral("<Center><table border=1 cellspacing=0 cellpadding=0 bordercolor=\"#aca899\">"
                       "<b><caption>Stock</caption></b>"
                       "<tr align=\"center\">"
                       "<td  width=\"0\" bgcolor=\"#b0cbf0\"><font color=\"#000000\">NAME</font></td>"
                       "<td  width=\"0\" bgcolor=\"#b0cbf0\"><font color=\"#000000\">QTY</font></td></tr>"
                       "<tr><td  width=\"0\" bgcolor=\"#ffffff\"><font color=\"#000000\">Bolt &lt;M8&gt;</font></td>"
                       "<td  align=\"Right\" width=\"0\" bgcolor=\"#ffffff\"><font color=\"#000000\">3</font></td></tr>"
                       "</table></Center>");
    EXPECT_EQ(DataSetToHtmlTable(ds, o), table);

    // The page around it; a caption holding markup is the script's own.
    o.TableCodeOnly = false;
    o.Caption = QStringLiteral("<caption>Mine</caption>");
    o.Title = QStringLiteral("Stock list");
    o.HeaderText = QStringLiteral("<h1>Stock</h1>");
    o.FooterText = QStringLiteral("<p>end</p>");
    // Derived from the table above, so the caption is the one difference allowed between the two.
    // It loses the bold wrapper and stands exactly as given.
    QString page = table;
    page.replace(QStringLiteral("<b><caption>Stock</caption></b>"), QStringLiteral("<caption>Mine</caption>"));
    EXPECT_EQ(DataSetToHtmlTable(ds, o),
              QStringLiteral("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html\"><title>Stock list"
                             "</title></head><body><h1>Stock</h1>")
                  + page + QStringLiteral("<p>end</p></body></html>"));

    // A selection grid: numbered clickable rows, data cells uncoloured;
    // field widths by name in any case; a numeric custom column.
    HtmlTableOptions s;
    s.TableCodeOnly = true;
    s.SelectionGrid = true;
    s.GridAlign = QStringLiteral("Left");
    s.RowClickFunctionName = QStringLiteral("pick");
    // The entry is in lower case but must reach the column NAME. QTY and Extra have no entry and
    // keep width 0.
    s.FieldWidths = QStringLiteral("name=120");
    // Adds a column behind those of the data set. Its type NUMERIC is what aligns it right.
    s.CustomFields = QStringLiteral("Extra=NUMERIC");
    // For this value no colour attribute is written, which the HtmlColourAttribute check in the
    // next test shows directly. The header cells therefore have no bgcolor.
    s.HeaderColor = 536870911;
    // Called with the data set standing on the row being written, and returns one text for each
    // custom column. With QTY 3 the extra cell shows 6.
    s.CustomFieldData = [](db::DataSet &d) { return QStringList{QString::number(d.fieldByName("QTY").asInt() * 2)}; };
    EXPECT_EQ(DataSetToHtmlTable(ds, s),
              QStringLiteral("<Left><table border=1 cellspacing=0 cellpadding=0 bordercolor=\"#aca899\">"
                             "<b><caption></caption></b>"
                             "<tr align=\"center\">"
                             "<td  width=\"120\"><font color=\"#000000\">NAME</font></td>"
                             "<td  width=\"0\"><font color=\"#000000\">QTY</font></td>"
                             "<td  width=\"0\"><font color=\"#000000\">Extra</font></td></tr>"
                             "<tr onMouseOver=\"this.bgColor = '#C0C0C0'\" onMouseOut=\"this.bgColor = '#FFFFFF'\" "
                             "bgcolor=\"#FFFFFF\" id=\"r1\" onclick=\"pick(this);\">"
                             "<td  width=\"120\"><font color=\"#000000\">Bolt &lt;M8&gt;</font></td>"
                             "<td  align=\"Right\" width=\"0\"><font color=\"#000000\">3</font></td>"
                             "<td  align=\"Right\" width=\"0\"><font color=\"#000000\">6</font></td></tr>"
                             "</table></Left>"));
}

TEST(HtmlRendering, ColoursFileNamesAndAlignment)
{
    // The number holds red in its lowest byte and blue in its highest, the reverse of the HTML
    // order. 15780784 is F0CBB0 in hexadecimal and so becomes #b0cbf0, the header colour in the
    // tables above.
    EXPECT_EQ(HtmlColour(15780784), QStringLiteral("#b0cbf0"));
    EXPECT_EQ(HtmlColour(16777215), QStringLiteral("#ffffff"));
    EXPECT_EQ(HtmlColour(10070188), QStringLiteral("#aca899"));
    EXPECT_EQ(HtmlColourAttribute(QStringLiteral("bgcolor"), 536870911), QString());
    // Each forbidden character is replaced one for one. Without a second argument, as in the next
    // check, they are simply dropped.
    EXPECT_EQ(ReplaceInvalidFileNameChars(QStringLiteral("a/b:c"), QStringLiteral("_")), QStringLiteral("a_b_c"));
    EXPECT_EQ(ReplaceInvalidFileNameChars(QStringLiteral("\\/:*?\"<>|x")), QStringLiteral("x"));
    EXPECT_TRUE(IsRightAlignedType(int(db::FieldType::Numeric)));
    // Not every number type is aligned right: BigInt is treated like text.
    EXPECT_FALSE(IsRightAlignedType(int(db::FieldType::BigInt)));
    EXPECT_FALSE(IsRightAlignedType(int(db::FieldType::VarChar)));
}

TEST_F(HtmlRenderingTest, TheDefaultChargesTaxCodeMustBeAnActiveCode)
{
    // No company row, then one without a default code: refused alike.
    EXPECT_FALSE(CheckDefaultChargesTaxCode().isEmpty());
    exec(QStringLiteral("insert into SYSTEMMASTER (COMPANYNAME) values ('T')"));
    EXPECT_FALSE(CheckDefaultChargesTaxCode().isEmpty());
    // Matching on the code makes the statement work whether or not a TX9 row is already there, and
    // sets it to active in both cases.
    exec(QStringLiteral("update or insert into TAXCODES (TAXCODE, CODEDESCRIPTION, TAXRATE, TAXINACTIVE) "
                        "values ('TX9', 'Test', 10, 0) matching (TAXCODE)"));
    exec(QStringLiteral("update SYSTEMMASTER set DEFAULTTAXCODE = 'TX9'"));
    // An empty text means that the code is accepted; anything else is the message to show.
    EXPECT_EQ(CheckDefaultChargesTaxCode(), QString());
    exec(QStringLiteral("update TAXCODES set TAXINACTIVE = 1 where TAXCODE = 'TX9'"));
    // The code is still set and its row still exists, so the inactive flag alone causes this
    // message.
    EXPECT_EQ(CheckDefaultChargesTaxCode(), QStringLiteral("The Default Tax Code TX9 is not an active Tax Code"));
}

// --- the Goto entries' screen

class InquiryDrillDownTest : public reportingtest::ReportingTest {
protected:
    void SetUp() override
    {
        ReportingTest::SetUp();
        // Makes the routine known under the name by which open() calls it.
        RegisterInquiryDrillDown();
    }
    // The form is closed and deleted while the base fixture is still up. If it is already gone the
    // pointer is null, and deleting null does nothing.
    void TearDown() override
    {
        if (form)
            form->close();
        delete form.data();
        QCoreApplication::processEvents();
        ReportingTest::TearDown();
    }

    // The open routine hands back no form, so it is looked for among the visible top-level
    // windows. If none is found the result is null, which the ASSERT in each test catches.
    TfrmInquiryDrillDown *open()
    {
        core::CallOpenRoutine(QStringLiteral("ShowInquiryDrillDown"));
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TfrmInquiryDrillDown *>(w); f && f->isVisible())
                form = f;
        QCoreApplication::processEvents();
        return form;
    }

    // The position in the view's column list is also the column number in its model, so it can be
    // used for a model index.
    static int columnOf(ui::TGridDBTableView *view, const QString &field)
    {
        return int(view->columns().indexOf(view->columnByFieldName(field)));
    }

    // Edits a cell the way a user does, through the editor the grid opens. The row is the current
    // one, or the first when no cell is current.
    static void typeInCell(ui::TGridDBTableView *view, const QString &field, const QString &text)
    {
        const QModelIndex at = view->model()->index(view->currentIndex().isValid() ? view->currentIndex().row() : 0,
                                                    columnOf(view, field));
        view->setFocus();
        view->setCurrentIndex(at);
        // Lets the change of focus and cell take effect before the editor is opened.
        QCoreApplication::processEvents();
        view->edit(at);
        QWidget *editor = view->indexWidget(at);
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            // A list entry is picked by its text instead of being typed. A text that is not in the
            // list leaves nothing selected.
            combo->setCurrentIndex(combo->findText(text));
            QTest::keyClick(combo, Qt::Key_Return);
        } else if (auto *line = editor ? editor->findChild<QLineEdit *>() : nullptr; line || qobject_cast<QLineEdit *>(editor)) {
            // The editor may be a line edit itself or a widget that contains one. The search among
            // its children finds just the second kind, so the first is taken here.
            if (!line)
                line = qobject_cast<QLineEdit *>(editor);
            line->selectAll();
            // Typed key by key after selecting the old text, so the first key replaces it and the
            // editor handles each one as real input. The conversion limits the texts to Latin-1
            // characters.
            for (const QChar c : text) {
                QTest::keyClick(line, c.toLatin1());
                QCoreApplication::processEvents();
            }
            QTest::keyClick(line, Qt::Key_Return);
        } else {
            // Records the failure without leaving the test, and names the field because the helper
            // is called for several.
            ADD_FAILURE() << "no editor for " << field.toStdString();
        }
        QCoreApplication::processEvents();
    }

    // Counts the stored rows that meet the condition, or the whole table by default. A row merely
    // entered in the form must not show up here.
    int stored(const QString &where = QStringLiteral("1 = 1")) const
    {
        return committed(QStringLiteral("select count(*) from OUTPUTMASTERLINKS where ") + where).toInt();
    }

    // Becomes null by itself when the form is destroyed, which the checks in TearDown depend on.
    QPointer<TfrmInquiryDrillDown> form;
};

TEST_F(InquiryDrillDownTest, EachPageKeepsItsOwnKindOfRow)
{
    // A row of the 'Screen' kind, put in before the form opens. It has to appear on the first page
    // and on neither of the others.
    exec(QStringLiteral("insert into OUTPUTMASTERLINKS (OUTPUTNAME, INQUIRYTO, SCREENNAME) "
                        "values ('Stock Inquiry', 'Screen', 'Items')"));
    ASSERT_TRUE(open());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Inquiry Drill-Down"));
    EXPECT_GE(form->minimumWidth(), 550);
    EXPECT_GE(form->minimumHeight(), 368);
    QStringList pages;
    for (int i = 0; i < form->pcMaster->count(); ++i)
        pages << form->pcMaster->tabText(i);
    EXPECT_EQ(pages, (QStringList{"To Screen", "To Inquiry", "To Script"}));
    QStringList captions;
    for (ui::TGridColumn *c : form->DBView2->columns())
        captions << c->caption();
    EXPECT_EQ(captions, (QStringList{"Inquiry From", "From Field", "Linked To", "Inquiry To", "To Field"}));
    EXPECT_EQ(form->qryMaster_->recordCount(), 1);
    EXPECT_TRUE(form->acDelete->isEnabled());

    form->pcMaster->setCurrentWidget(form->tsLinktoInquiry);
    QCoreApplication::processEvents();
    // The pages share one data set, which is filled anew when the page changes. The count drops
    // from 1 to 0 although the row is still in the table.
    EXPECT_EQ(form->qryMaster_->recordCount(), 0);
    EXPECT_FALSE(form->acDelete->isEnabled());
    form->acAdd->trigger();
    EXPECT_TRUE(form->acSave->isEnabled());
    // The new row can be saved, but it cannot be deleted while it is still being added.
    EXPECT_FALSE(form->acDelete->isEnabled());
    // Typed in lower case here and expected in upper case in the table.
    typeInCell(form->DBView2, QStringLiteral("QUERYFIELDNAME"), QStringLiteral("itemcode"));
    typeInCell(form->DBView2, QStringLiteral("KEYFIELDNAME"), QStringLiteral("code"));
    form->acSave->trigger();
    // INQUIRYTO was never typed, so finding 'Inquiry' shows that the page itself gave the new row
    // its kind.
    EXPECT_EQ(stored(QStringLiteral("INQUIRYTO = 'Inquiry' and QUERYFIELDNAME = 'ITEMCODE' and KEYFIELDNAME = 'CODE'")),
              1);

    form->pcMaster->setCurrentWidget(form->tsLinktoScript);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->qryMaster_->recordCount(), 0);
    form->pcMaster->setCurrentWidget(form->tsLinktoScreen);
    QCoreApplication::processEvents();
    // The row from the start is back, so neither changing pages nor saving on another page has
    // touched it.
    EXPECT_EQ(form->qryMaster_->recordCount(), 1);
    EXPECT_EQ(form->qryMaster_->fieldByName("SCREENNAME").asString(), QStringLiteral("Items"));
}

TEST_F(InquiryDrillDownTest, TheScreenListFollowsTheRowsModule)
{
    ASSERT_TRUE(open());
    // The choices offered in the module column, copied before a row is added.
    const QStringList modules = form->DBView->columnByFieldName(QStringLiteral("MODULENAME"))->properties.items;
    EXPECT_FALSE(modules.isEmpty());
    for (const char *left : {"File", "Help", "System Configuration", "Reporting"})
        EXPECT_FALSE(modules.contains(QLatin1String(left))) << left;
    // An ASSERT, because the rest of the test picks this module from the list.
    ASSERT_TRUE(modules.contains(QStringLiteral("Inventory")));

    form->acAdd->trigger();
    ui::TGridColumn *screen = form->DBView->columnByFieldName(QStringLiteral("SCREENNAME"));
    const QModelIndex screenCell = form->DBView->model()->index(form->qryMaster_->recNo(), columnOf(form->DBView, "SCREENNAME"));
    // The list of screens is built for the row when its cell is entered. With no module chosen yet
    // there is nothing to offer.
    form->DBView->setCurrentIndex(screenCell);
    QCoreApplication::processEvents();
    EXPECT_TRUE(screen->properties.items.isEmpty());

    typeInCell(form->DBView, QStringLiteral("MODULENAME"), QStringLiteral("Inventory"));
    // Choosing the module moved the current cell away, so going back to the screen cell is what
    // brings the new list.
    form->DBView->setCurrentIndex(screenCell);
    QCoreApplication::processEvents();
    const QStringList screens = screen->properties.items;
    // The doubled ampersand is how a menu caption writes a single one, and the list keeps the
    // caption in that form.
    for (const char *inventory : {"Items", "Categories", "Drag && Drop Items", "Mass Rental Availability"})
        EXPECT_TRUE(screens.contains(QLatin1String(inventory))) << inventory;
    // Another module's screen, the module's own caption and its menus' are
    // not offered.
    for (const char *left : {"Customers", "Views", "Reports", "Settings", "Inquiries", "Inventory"})
        EXPECT_FALSE(screens.contains(QLatin1String(left))) << left;
    // Again not typed: a row added on the first page gets the kind 'Screen'.
    EXPECT_EQ(form->qryMaster_->fieldByName("INQUIRYTO").asString(), QStringLiteral("Screen"));
}

TEST_F(InquiryDrillDownTest, ClosingWithoutSavingLeavesTheTableAsItWas)
{
    ASSERT_TRUE(open());
    form->acAdd->trigger();
    typeInCell(form->DBView, QStringLiteral("QUERYFIELDNAME"), QStringLiteral("ordernumber"));
    // The capitals are already there in the unsaved row, so they do not wait for the save.
    EXPECT_EQ(form->qryMaster_->fieldByName("QUERYFIELDNAME").asString(), QStringLiteral("ORDERNUMBER"));
    QStringList asked;
    // Set before closing, because the question comes during close(). Answering No lets the form
    // close and gives up the changes.
    ui::setMessageAnswerer([&](const ui::MessageRequest &r) {
        asked << r.text;
        return ui::mrNo;
    });
    form->close();
    QCoreApplication::processEvents();
    // The question must come exactly once.
    EXPECT_EQ(asked, QStringList{QStringLiteral("Do you wish to save pending changes?")});
    EXPECT_EQ(stored(), 0);
}

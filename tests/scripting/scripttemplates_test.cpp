// Script templates as the script editor offers them, with the program's own
// providers: the version header of a stored script, the comparison of
// versions, and the two pick lists that offer the templates that suit a
// script and the required templates to install.
#include "common/frmqrylookup.h"
#include "common/lookuppickers.h"
#include "common/lookuptest.h"
#include "core/coretest.h"
#include "core/runstate.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"
#include "scripting/scriptingservices.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using lookuptest::onNextModal;

// The value is read from the first line alone, with or without braces round it, and a missing name
// gives an empty text.
TEST(ScriptHeaderTest, VersionAndOriginalNameComeFromTheFirstLine)
{
    struct Case {
        const char *text;
        const char *name;
        const char *value;
    };
    // The name is matched without regard to case, and a value ends at the comma or the closing
    // brace but keeps its inner blanks, as in Invoice Export. A header on the second line, after
    // begin, is not found.
    const Case cases[] = {
        {"{Version=2, OriginalName=Invoice Export}\nbegin end.", "Version", "2"},
        {"{Version=2, OriginalName=Invoice Export}\nbegin end.", "originalname", "Invoice Export"},
        {"{OriginalName=Invoice Export}\r\nbegin end.", "Version", ""},
        {"Version=1.5\nbegin end.", "Version", "1.5"},
        {"begin\n{Version=3}\nend.", "Version", ""},
        {"", "Version", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(scripting::GetScriptHeaderValue(QString::fromLatin1(c.text), QLatin1String(c.name)),
                  QLatin1String(c.value))
            << c.text << " / " << c.name;
}

// Versions are read as decimal numbers in the user's number format, not compared part by part or
// as text.
TEST(ScriptHeaderTest, VersionsCompareAsNumbers)
{
    // The format settings are shared by the whole program, so the test keeps the present locale
    // and puts it back as its last step.
    const QLocale workstation = core::run().RunFormatSettings.locale;
    core::run().RunFormatSettings.locale = QLocale(QLocale::English, QLocale::UnitedKingdom);
    struct Case {
        const char *first;
        const char *second;
        bool lower;
    };
    // An empty version counts as lower than 1 but not lower than another empty one. 1.10 is the
    // number 1.1, so 1.5 is not below it, while 1.09 is below 1.1. As text 10 would sort before 9;
    // as a number it does not.
    const Case cases[] = {
        {"", "", false},  {"", "1", true},     {"1", "", false},      {"1.5", "1.10", false},
        {"1.5", "2", true}, {"2", "2", false}, {"1.09", "1.1", true}, {"10", "9", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(scripting::IsVersionLower(QLatin1String(c.first), QLatin1String(c.second)), c.lower)
            << c.first << " < " << c.second;
    // A text that is no number is an error and does not count as an empty version.
    EXPECT_THROW(scripting::IsVersionLower(QStringLiteral("1.5"), QStringLiteral("two")), db::ValueError);
    // In the German format the comma is the decimal sign, so 1,5 and 1,6 are valid versions there.
    core::run().RunFormatSettings.locale = QLocale(QLocale::German, QLocale::Germany);
    EXPECT_TRUE(scripting::IsVersionLower(QStringLiteral("1,5"), QStringLiteral("1,6")));
    core::run().RunFormatSettings.locale = workstation;
}

// Stores three scripts with known versions for the tests to compare with the template list below:
// one older than its template by a whole number, one by a half and one equal to it.
class ScriptTemplateTest : public coretest::CoreTest {
protected:
    void SetUp() override
    {
        // The base class goes first, as the helpers used below come from it.
        CoreTest::SetUp();
        company = singleUserCompany();
        execOn(company, {script("Invoice Export", "{Version=2}"), script("Stock Sync", "{Version=1.5}"),
                         script("Orders Web", "{Version=3, OriginalName=Orders Web}")});
        dm = createFor(company);
        // A fatal failure here makes gtest skip the test body, so no test runs against a database
        // that is not open.
        ASSERT_TRUE(dm->IBDatabase->isConnected());
        // The versions in the data are written with a point, so the locale must read 1.5 as one
        // and a half.
        core::run().RunFormatSettings.locale = QLocale(QLocale::English, QLocale::UnitedKingdom);
        // Tests below expect exactly one message, which holds only if the list starts empty.
        ui::clearShownMessages();
    }
    void TearDown() override
    {
        // A handler still waiting for a dialog refers to variables of the finished test, so it is
        // removed before anything else is taken down.
        lookuptest::stopModalDrivers();
        CoreTest::TearDown();
    }

    static QString script(const char *name, const char *header)
    {
        // ascii_char(10) puts a line break behind the header, which makes the header the whole
        // first line of the script. The texts go into the statement as they are, so they must not
        // contain a quote.
        return QStringLiteral("insert into CUSTOMSCRIPTS (SCRIPTDESCRIPTION, CUSTOMSCRIPT, SCRIPTSTYLE) "
                              "values ('%1', '%2' || ascii_char(10) || 'begin end.', 'Standard')")
            .arg(QLatin1String(name), QLatin1String(header));
    }

    static QStringList column(ui::TGridView *view, const QString &field)
    {
        return lookuptest::columnTexts(view, field);
    }
    static QStringList shownCaptions(ui::TGridView *view)
    {
        QStringList captions;
        // Just the visible columns, in the order the view gives them; fields the list holds but
        // does not show are left out.
        for (ui::TGridColumn *c : view->visibleColumns())
            captions << c->caption();
        return captions;
    }

    // One template per line: name=style;category;link;description;version;required.
    const QString templates = QStringLiteral(
        "Invoice Export=Standard;Accounting;http://t/ie;Exports the invoices;3;Stock Sync,Tax Tables\n"
        "Order Check=Order;Sales;http://t/oc;Checks an order;1;\n"
        "Partner API=API;Links;http://t/api;The partner link;1;\n"
        "Order Screen=Edit View;Sales;http://t/os;An order screen;1;\n"
        "Orders Web=Web Service;Web;http://t/ow;Orders on the web;3;\n"
        "Stock Sync=Standard;Stock;http://t/ss;Syncs the stock;2;\n"
        "Tax Tables=Standard;Accounting;http://t/tt;Loads the tax tables;1;\n");
    QString company;
    core::TdmModule *dm = nullptr;
};

// The lookup by name is exact, upper and lower case included, and a script that is not stored
// gives an empty version instead of an error.
TEST_F(ScriptTemplateTest, TheVersionInUseIsTheStoredScriptsHeader)
{
    EXPECT_EQ(scripting::GetCustomScriptVersion(QStringLiteral("Invoice Export")), QStringLiteral("2"));
    EXPECT_EQ(scripting::GetCustomScriptVersion(QStringLiteral("invoice export")), QString()) << "the name as stored";
    EXPECT_EQ(scripting::GetCustomScriptVersion(QStringLiteral("Tax Tables")), QString());
}

// The styles a script is offered templates of: its own style only for the
// four that keep to themselves, otherwise every template but those four.
TEST_F(ScriptTemplateTest, TemplatesOfferedByTheScriptsStyle)
{
    struct Case {
        const char *style;
        QStringList names;
    };
    // The style itself is matched without regard to case: web service and EDIT VIEW find their
    // templates. Standard and Related get the same five names, which leave out the Web Service and
    // Edit View templates.
    const Case cases[] = {
        {"web service", {"Orders Web"}},
        {"Standard", {"Invoice Export", "Order Check", "Partner API", "Stock Sync", "Tax Tables"}},
        {"Related", {"Invoice Export", "Order Check", "Partner API", "Stock Sync", "Tax Tables"}},
        {"EDIT VIEW", {"Order Screen"}},
    };
    for (const Case &c : cases) {
        // Set before the call, as SelectScriptTemplate does not return until its dialog is closed.
        onNextModal([&](QWidget *) {
            common::TfrmqryLookup *f = common::frmqryLookup();
            EXPECT_EQ(f->windowTitle(), QStringLiteral("Select a Script Template"));
            EXPECT_EQ(column(f->DBView, QStringLiteral("Name")), c.names) << c.style;
            f->btnCancel->click();
        });
        QString name, link, category, description, templateVersion, currentVersion, required;
        EXPECT_FALSE(common::SelectScriptTemplate(QString(), QLatin1String(c.style), templates, name, link, category,
                                                  description, templateVersion, currentVersion, required));
        // Ends this round's handler even if no dialog came up; otherwise it could answer the
        // dialog of the next round with references to a case that is gone.
        lookuptest::stopModalDrivers();
    }

    // A style that is none of the script styles is offered nothing.
    QString name, link, category, description, templateVersion, currentVersion = QStringLiteral("x"), required;
    EXPECT_FALSE(common::SelectScriptTemplate(QString(), QStringLiteral("Before Report"), templates, name, link,
                                              category, description, templateVersion, currentVersion, required));
    // Exactly one message, so the loop above showed none. Asserted, because first() needs a list
    // that is not empty.
    ASSERT_EQ(ui::shownMessages().size(), 1);
    EXPECT_EQ(ui::shownMessages().first().text,
              QStringLiteral("No script template is currently available for this script style"));
    // It held x before the call, so the outputs are cleared even when nothing can be offered.
    EXPECT_EQ(currentVersion, QString());
}

TEST_F(ScriptTemplateTest, AConfirmedTemplateGivesItsValuesAndTheVersionInUse)
{
    onNextModal([&](QWidget *) {
        common::TfrmqryLookup *f = common::frmqryLookup();
        EXPECT_EQ(shownCaptions(f->DBView),
                  (QStringList{"Category", "Name", "Description", "Current Version", "Template Version"}));
        // One entry per row: Invoice Export has 2 and Stock Sync 1.5 in use, the other three
        // templates have no stored script and stay blank.
        EXPECT_EQ(column(f->DBView, QStringLiteral("CurrentVersion")), (QStringList{"2", "", "", "1.5", ""}));
        // The row is found by its name, so the test does not depend on where the list puts it.
        f->DBView->setFocusedRow(int(column(f->DBView, QStringLiteral("Name")).indexOf(QStringLiteral("Invoice Export"))));
        // On this form btnClose confirms the focused row, while btnCancel makes the call return
        // false.
        f->btnClose->click();
    });
    QString name, link, category, description, templateVersion, currentVersion, required;
    EXPECT_TRUE(common::SelectScriptTemplate(QString(), QStringLiteral("Standard"), templates, name, link, category,
                                             description, templateVersion, currentVersion, required));
    // Link and required templates are handed back although the grid has no visible column for
    // them.
    EXPECT_EQ(QStringList({name, link, category, description, templateVersion, currentVersion, required}),
              (QStringList{"Invoice Export", "http://t/ie", "Accounting", "Exports the invoices", "3", "2",
                           "Stock Sync,Tax Tables"}));

    // Named: only that template, beside the version of the script being
    // edited (the copy "Stock Sync" keeps of it).
    onNextModal([&](QWidget *) {
        common::TfrmqryLookup *f = common::frmqryLookup();
        EXPECT_EQ(column(f->DBView, QStringLiteral("Name")), QStringList{"Invoice Export"});
        f->btnCancel->click();
    });
    // name works in both directions: filled in before the call it narrows the list to that
    // template, and afterwards it holds the result.
    name = QStringLiteral("Invoice Export");
    EXPECT_FALSE(common::SelectScriptTemplate(QStringLiteral("Stock Sync"), QStringLiteral("Standard"), templates, name,
                                              link, category, description, templateVersion, currentVersion, required));
    // 1.5 is the version of the edited script Stock Sync, not the 2 that the stored Invoice Export
    // has.
    EXPECT_EQ(currentVersion, QStringLiteral("1.5")) << "the outputs follow the focused row on cancel too";

    bool opened = false;
    // Does nothing but note that a dialog appeared; a list of blanks must return before it opens
    // one.
    onNextModal([&](QWidget *) { opened = true; });
    EXPECT_FALSE(common::SelectScriptTemplate(QString(), QStringLiteral("Standard"), QStringLiteral("  "), name, link,
                                              category, description, templateVersion, currentVersion, required));
    // The handler was not used up, so it has to be withdrawn before the test ends.
    lookuptest::stopModalDrivers();
    EXPECT_FALSE(opened);
    EXPECT_EQ(name, QStringLiteral("Invoice Export")) << "untouched for a blank list";
}

// The required templates start ticked where the script is missing or older;
// the user ticks the others to install in the list itself.
TEST_F(ScriptTemplateTest, RequiredTemplatesStartTickedWhereTheScriptIsMissingOrOlder)
{
    onNextModal([&](QWidget *) {
        common::TfrmqryLookup *f = common::frmqryLookup();
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Select Required Templates"));
        // The rows do not follow the order in which the required names were given, which was Stock
        // Sync, Tax Tables, Orders Web.
        EXPECT_EQ(column(f->DBView, QStringLiteral("Name")), (QStringList{"Orders Web", "Stock Sync", "Tax Tables"}));
        ui::TGridColumn *select = f->DBView->columnByFieldName(QStringLiteral("Select"));
        ASSERT_TRUE(select && select->isVisible());
        // The position among all columns of the view, used below as the column of the data model
        // for reading and for ticking.
        const int at = int(f->DBView->columns().indexOf(select));
        QStringList ticks;
        // The check state comes as a number: 0 is unchecked and 2 is checked.
        for (int row = 0; row < 3; ++row)
            ticks << f->DBView->dataModel()->data(f->DBView->dataModel()->index(row, at), Qt::CheckStateRole).toString();
        // Orders Web 3 in use against 3, Stock Sync 1.5 against 2, Tax Tables not stored.
        EXPECT_EQ(ticks, (QStringList{"0", "2", "2"}));

        // The user ticks Orders Web with the space bar and clears Tax Tables.
        auto *view = qobject_cast<QAbstractItemView *>(f->DBView->widget());
        ASSERT_TRUE(view);
        view->setFocus();
        // Space flips the tick of the current cell, so the cell is made current first. Row 0 goes
        // from 0 to 2 and row 2 from 2 to 0, while Stock Sync keeps its tick.
        for (int row : {0, 2}) {
            view->setCurrentIndex(view->model()->index(row, at));
            QTest::keyClick(view, Qt::Key_Space);
        }
        f->btnClose->click();
    });
    // A text no result could have, so that the comparison below shows the output was written.
    QString selected = QStringLiteral("before");
    // The required names are matched without regard to case, and a blank after the comma does no
    // harm.
    EXPECT_TRUE(common::SelectRequiredTemplates(templates, QStringLiteral("stock sync, Tax Tables,Orders Web"), selected));
    // One line per ticked template, each ended by CR LF. The description comes before the link
    // here, the reverse of the template list, and the last field is the version in use: 3 for
    // Orders Web, 1.5 for Stock Sync.
    EXPECT_EQ(selected, QStringLiteral("Orders Web=Web Service;Web;Orders on the web;http://t/ow;3;3\r\n"
                                       "Stock Sync=Standard;Stock;Syncs the stock;http://t/ss;2;1.5\r\n"));

    // Cancelled: the ticks as they stand are still handed back.
    onNextModal([&](QWidget *) { common::frmqryLookup()->btnCancel->click(); });
    EXPECT_FALSE(common::SelectRequiredTemplates(templates, QStringLiteral("Tax Tables"), selected));
    // Tax Tables was ticked from the start, as no such script is stored. For the same reason the
    // last field, the version in use, is empty.
    EXPECT_EQ(selected, QStringLiteral("Tax Tables=Standard;Accounting;Loads the tax tables;http://t/tt;1;\r\n"));

    // No handler is set for this call: with no name matching a template it has to return with a
    // message and without a dialog.
    EXPECT_FALSE(common::SelectRequiredTemplates(templates, QStringLiteral("Nothing Like It"), selected));
    ASSERT_EQ(ui::shownMessages().size(), 1);
    EXPECT_EQ(ui::shownMessages().first().text, QStringLiteral("No required scripts were defined"));
}

} // namespace

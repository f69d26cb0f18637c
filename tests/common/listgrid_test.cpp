// The list page as a user meets it: the list set up when the screen shows,
// the quick search typed into the box (every word a bound parameter, done
// by the database, rows still in slices), the status box, the
// cross-reference hits as detail rows, and the shape of the search
// condition the pick lists share.
#include "listscreen.h"
#include "core/coresettings.h"

#include "common/commonsettings.h"
#include "core/schemaqueries.h"
#include "core/frmdberror.h"
#include "core/frmmain.h"
#include "core/valuelists.h"
#include "platform/db/query.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QRegularExpression>

namespace {

using namespace listtest;

class ListGridTest : public ListScreenTest {
protected:
    static void setCompanyOption(const char *column, bool on)
    {
        db::MemTable *setup = core::dmModule()->SetupInformation;
        if (setup->isEmpty())
            setup->append();
        else
            setup->edit();
        setup->fieldByName(QString::fromLatin1(column)).setValue(on ? 1 : 0);
        // The settings post only with a default site.
        setup->fieldByName(QStringLiteral("DEFAULTSITENAME")).setValue(QStringLiteral("Head Office"));
        setup->post();
    }
};

// A customer list: the cities are searched as the user types them.
class TfrmTestCustomers : public ui::TScreenForm {
public:
    TfrmTestCustomers() : TScreenForm(QStringLiteral("frmTestCustomers"), QStringLiteral("Test Customers"))
    {
        ui::ScreenDeclaration d;
        d.master.selectSql = QStringLiteral("select CUSTOMER, CUSTOMERCITY from CUSTOMERMASTER order by CUSTOMER");
        d.master.updateTable = QStringLiteral("CUSTOMERMASTER");
        d.master.description = QStringLiteral("GoFirst");
        d.entry.selectSql = QStringLiteral("select * from CUSTOMERMASTER where CUSTOMER=:CUSTOMER");
        d.entry.updateTable = QStringLiteral("CUSTOMERMASTER");
        d.listColumns = {{QStringLiteral("CUSTOMER"), QStringLiteral("Customer"), 120},
                         {QStringLiteral("CUSTOMERCITY"), QStringLiteral("City"), 200}};
        d.entryFields = {{.field = QStringLiteral("CUSTOMER"), .caption = QStringLiteral("Customer")}};
        declare(d, common::companyScreenContext());
        resize(600, 400);
    }
};

inline QPointer<TfrmTestCustomers> frmTestCustomers;

TEST_F(ListGridTest, TypedWordsAreSearchedInTheDatabaseAsTheyAreTyped)
{
    // The desktop as the user has it: the main window, the list screen on it.
    core::TfrmMain main;
    main.show();
    TfrmTestItems *f = ShowTestItems();
    ASSERT_TRUE(activate(f));
    db::SqlDataSet *ds = f->qryMaster_;
    // Set up when shown: open, on the first row ("GoFirst"), one slice read.
    ASSERT_TRUE(ds->isActive());
    EXPECT_EQ(ds->recNo(), 0);
    EXPECT_EQ(ds->recordCount(), ds->fetchSize);
    EXPECT_EQ(cells(f, 0).first(), QStringLiteral("ITM00001"));

    // Two words: rows whose one column holds both, in any case, in slices.
    search(f, QStringLiteral("steel BOLT"));
    QStringList descriptions = cells(f, 1);
    ASSERT_FALSE(descriptions.isEmpty());
    EXPECT_LE(descriptions.size(), ds->fetchSize);
    EXPECT_FALSE(ds->isAllFetched());
    for (const QString &d : descriptions)
        EXPECT_TRUE(d.startsWith(QStringLiteral("Steel bolt"))) << d.toStdString();
    EXPECT_EQ(cells(f, 0).first(), QStringLiteral("ITM00012"));
    EXPECT_EQ(ds->recNo(), 0);

    // The words in different columns: nothing, and the box's text selected
    // for the next try.
    search(f, QStringLiteral("walnut crate"));
    EXPECT_TRUE(cells(f, 0).isEmpty());
    EXPECT_EQ(f->GridSearch->selectedText(), QStringLiteral("walnut crate"));
    search(f, QStringLiteral("walnut panel"));
    EXPECT_EQ(cells(f, 0), QStringList{QStringLiteral("WAL1")});

    // A quote is a character like any other; text cannot become SQL.
    search(f, QStringLiteral("O'Brien"));
    EXPECT_EQ(cells(f, 0), QStringList{QStringLiteral("OB1")});
    EXPECT_EQ(cells(f, 1), QStringList{QStringLiteral("O'Brien fitting")});
    const int before = committed(QStringLiteral("select count(*) from ITEMMASTER")).toInt();
    search(f, QStringLiteral("x') or 1=1 or (ITEMCODE containing 'y"));
    EXPECT_TRUE(cells(f, 0).isEmpty());
    search(f, QStringLiteral("'; delete from ITEMMASTER; --"));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from ITEMMASTER")).toInt(), before);
    // Quoted words stay together; integer-looking words search text.
    search(f, QStringLiteral("\"nylon washer M8\""));
    for (const QString &d : cells(f, 1))
        EXPECT_EQ(d, QStringLiteral("Nylon washer M8"));
    EXPECT_TRUE(ui::shownMessages().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();

    // Obsolete items only while the status box is ticked; the box searches
    // again with the typed text.
    search(f, QStringLiteral("retired"));
    EXPECT_TRUE(cells(f, 0).isEmpty());
    f->chbxListStatus->setChecked(true);
    EXPECT_EQ(cells(f, 0), QStringList{QStringLiteral("OLD1")});
    f->chbxListStatus->setChecked(false);
    EXPECT_TRUE(cells(f, 0).isEmpty());

    // The clear button empties the box and shows the list again.
    f->GridSearch->findChild<QAction *>(QStringLiteral("GridSearchClear"))->trigger();
    EXPECT_TRUE(f->GridSearch->text().isEmpty());
    EXPECT_EQ(cells(f, 0).first(), QStringLiteral("ITM00001"));
    EXPECT_EQ(ds->recordCount(), ds->fetchSize);
}

TEST_F(ListGridTest, SearchConditionShapes)
{
    TfrmTestItems *f = ShowTestItems();
    struct Case {
        const char *text;
        const char *op;
        QStringList words;
        // The word index narrows the rows first: 750 items hold "bolt",
        // 250 "steel bolt"; "steel" or "bolt" are 1,500, more than it
        // hands to a search.
        bool narrowed;
    };
    const Case cases[] = {
        {"", "AND", {QString()}, false},
        {"bolt", "AND", {QStringLiteral("bolt")}, true},
        {"steel bolt", "AND", {QStringLiteral("steel"), QStringLiteral("bolt")}, true},
        {"steel,bolt", "OR", {QStringLiteral("steel"), QStringLiteral("bolt")}, false},
        {"\"steel bolt\" m8", "AND", {QStringLiteral("steel bolt"), QStringLiteral("m8")}, true},
    };
    const QStringList columns = {QStringLiteral("ITEMMASTER.ITEMCODE"), QStringLiteral("ITEMMASTER.ITEMDESCRIPTION"),
                                 QStringLiteral("ITEMMASTER.ITEMUNIT"), QStringLiteral("ITEMMASTER.ITEMSTATUS"),
                                 QStringLiteral("ITEMMASTER.ITEMBARCODE")};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        core::coreSettings().MultiValueSearchOperator = QString::fromLatin1(c.op);
        const common::SearchCondition s =
            common::BuildSearchCondition(f->ListGrid, QStringLiteral("ITEMMASTER"), QStringLiteral("A, B"), nullptr, {},
                                         QString(), true, QString::fromLatin1(c.text), QStringLiteral("ITEMCODE"), QString());
        QStringList items;
        for (const QString &column : columns) {
            QStringList terms;
            for (int i = 0; i < c.words.size(); ++i)
                terms << column + QStringLiteral(" Containing CAST(:TVSW%1 AS VARCHAR(%2))")
                                      .arg(i)
                                      .arg(qMax(1, int(c.words.at(i).size())));
            items << terms.join(QLatin1Char(' ') + QLatin1String(c.op) + QLatin1Char(' '));
        }
        const QString terms = items.join(QStringLiteral(" or "));
        if (c.narrowed) {
            const QRegularExpression shape(
                QStringLiteral("^SELECT A, B from ITEMMASTER where \\(\\(ITEMMASTER\\.SYSUNIQUEID in \\([0-9,]+\\) and \\(")
                + QRegularExpression::escape(terms) + QStringLiteral("\\)\\)\\) order by ITEMCODE$"));
            EXPECT_TRUE(shape.match(s.text).hasMatch()) << s.text.left(300).toStdString();
        } else {
            EXPECT_EQ(s.text, QStringLiteral("SELECT A, B from ITEMMASTER where (") + terms
                                  + QStringLiteral(") order by ITEMCODE"));
        }
        ASSERT_EQ(s.params.size(), c.words.size());
        for (int i = 0; i < c.words.size(); ++i)
            EXPECT_EQ(s.params.value(QStringLiteral("TVSW%1").arg(i)).toString(), c.words.at(i));
    }
    core::coreSettings().MultiValueSearchOperator.clear();

    // A condition for a fixed WHERE part, an aliased column, a group-by and
    // the cross-reference hits (values upper-cased by the database as the
    // keys are, names that are names).
    f->DBView->column(0)->alternateCaption = QStringLiteral("I.ITEMCODE");
    const common::SearchCondition s = common::BuildSearchCondition(
        f->ListGrid, QString(), QString(), f->DBView,
        {QStringLiteral("ITEMCODE=itm00042"), QStringLiteral("bad name=x"), QStringLiteral("T.ITEMCODE=a'b")},
        QStringLiteral("and"), false, QStringLiteral("nut"), QString(), QStringLiteral("ITEMUNIT"));
    EXPECT_TRUE(s.text.startsWith(QStringLiteral(" and (I.ITEMCODE Containing CAST(:TVSW0 AS VARCHAR(3)) or ")));
    EXPECT_TRUE(s.text.endsWith(QStringLiteral(" or upper(ITEMCODE) = upper(CAST(:TVSX0 AS VARCHAR(8))) or "
                                               "upper(T.ITEMCODE) = upper(CAST(:TVSX1 AS VARCHAR(3)))) group by ITEMUNIT")))
        << s.text.toStdString();
    EXPECT_EQ(s.params.value(QStringLiteral("TVSX0")).toString(), QStringLiteral("itm00042"));
    EXPECT_EQ(s.params.value(QStringLiteral("TVSX1")).toString(), QStringLiteral("a'b"));
    // A word that grows when upper-cased has room for both forms.
    const common::SearchCondition grows = common::BuildSearchCondition(
        f->ListGrid, QString(), QString(), f->DBView, {QStringLiteral("ITEMCODE=Maß")}, QStringLiteral("and"), false,
        QStringLiteral("straße"), QString(), QString());
    EXPECT_TRUE(grows.text.contains(QStringLiteral("Containing CAST(:TVSW0 AS VARCHAR(7))"))) << grows.text.toStdString();
    EXPECT_TRUE(grows.text.contains(QStringLiteral("upper(CAST(:TVSX0 AS VARCHAR(4)))"))) << grows.text.toStdString();
    EXPECT_FALSE(s.text.contains(QStringLiteral("bad name")));
    // Key columns (BIGINT) are never searched.
    EXPECT_FALSE(s.text.contains(QStringLiteral("SYSUNIQUEID")));
    EXPECT_TRUE(common::IsDateParameterType(510));
    EXPECT_TRUE(common::IsDateParameterType(570));
    EXPECT_FALSE(common::IsDateParameterType(560));
}

TEST_F(ListGridTest, AFixedWherePartKeepsOneSearchLine)
{
    TfrmTestItems *f = ShowTestItems();
    db::SqlDataSet *ds = f->qryMaster_;
    ds->close();
    ds->setSelectSql(QStringLiteral("select SYSUNIQUEID, ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, ITEMBARCODE "
                                    "from ITEMMASTER where ITEMUNIT = 'EA' order by ITEMCODE"));
    ds->open();
    common::SearchListGrid(f->ListGrid, ds, QStringLiteral("steel"), nullptr, QStringLiteral("and"), false);
    common::SearchListGrid(f->ListGrid, ds, QStringLiteral("nut"), nullptr, QStringLiteral("and"), false);
    const QString sql = ds->baseSelectSql();
    EXPECT_EQ(sql.count(QStringLiteral("Containing")), 5) << sql.toStdString(); // one per column, one search
    EXPECT_TRUE(sql.contains(QStringLiteral("ITEMUNIT = 'EA'")));
    EXPECT_FALSE(sql.contains(QStringLiteral("TVSW1")));
    for (const QString &d : cells(f, 1))
        EXPECT_TRUE(d.contains(QStringLiteral("nut"))) << d.toStdString();
    for (const QString &u : cells(f, 2))
        EXPECT_EQ(u, QStringLiteral("EA"));
    EXPECT_EQ(ds->orderByClause, QStringLiteral("ITEMCODE"));
    // A statement without a WHERE part gets one.
    ds->close();
    ds->setSelectSql(QStringLiteral("select SYSUNIQUEID, ITEMCODE, ITEMDESCRIPTION from ITEMMASTER order by ITEMCODE"));
    ds->open();
    common::SearchListGrid(f->ListGrid, ds, QStringLiteral("walnut"), nullptr, QStringLiteral("and"), false);
    EXPECT_EQ(cells(f, 0), QStringList{QStringLiteral("WAL1")});
    EXPECT_TRUE(ui::shownMessages().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
}

TEST_F(ListGridTest, ListsWithoutGoFirstStartAndSearchOnTheirLastRow)
{
    TfrmTestItems *f = ShowTestItems(0, false);
    db::SqlDataSet *ds = f->qryMaster_;
    ASSERT_TRUE(ds->isActive());
    EXPECT_EQ(ds->fieldByName(QStringLiteral("ITEMCODE")).asString(), QStringLiteral("WAL1"));
    EXPECT_LE(ds->recordCount(), 2 * ds->fetchSize);
    search(f, QStringLiteral("brass nut"));
    EXPECT_EQ(ds->fieldByName(QStringLiteral("ITEMCODE")).asString(), QStringLiteral("ITM02989"));
    EXPECT_LE(ds->recordCount(), 2 * ds->fetchSize);
    EXPECT_EQ(f->DBView->currentIndex().row(), f->DBView->dataModel()->rowCount() - 1);

    // Without a dataset the set-up says so.
    ui::TGrid grid(QStringLiteral("LooseGrid"));
    ui::TGridDBTableView *view = grid.addTableView(QStringLiteral("LooseView"));
    common::SetListGrid(view, false);
    ASSERT_FALSE(ui::shownMessages().isEmpty());
    EXPECT_EQ(ui::shownMessages().last().text, QStringLiteral("SetListGrid failed, DataSet not assigned"));
    EXPECT_EQ(ui::shownMessages().last().kind, ui::MsgKind::Error);
}

TEST_F(ListGridTest, AFilterLeftInTheListIsKeptOnlyAsTheUserChose)
{
    // The user filtered the list and closed the screen.
    {
        TfrmTestItems *f = ShowTestItems();
        f->cbxFilter->setChecked(true);
        EXPECT_FALSE(f->DBView->gridMode);
        EXPECT_TRUE(f->DBView->columnSorting);
        f->DBView->setColumnFilters({{QStringLiteral("ITEMDESCRIPTION"), QStringLiteral("washer")}});
        for (const QString &d : cells(f, 1))
            EXPECT_TRUE(d.contains(QStringLiteral("washer"))) << d.toStdString();
        // Sorting by a header click is done by the database.
        QTest::mouseClick(f->DBView->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(f->DBView->columnViewportPosition(0) + 5, 5));
        QTest::mouseClick(f->DBView->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(f->DBView->columnViewportPosition(0) + 5, 5));
        EXPECT_EQ(cells(f, 0).first(), QStringLiteral("ITM02998"));
        EXPECT_EQ(f->DBView->sortOrder, Qt::DescendingOrder);
        // The footer counts the whole filtered list, not the slice read.
        EXPECT_EQ(f->DBView->footerText(f->DBView->column(0)), QStringLiteral("750"));
        common::SaveGridLayout(f, f->ListGrid, f->DBView, QString());
        closeScreens(false);
    }
    auto reopen = [&] {
        closeScreens(false);
        return ShowTestItems();
    };
    // Not kept: the filter is cleared.
    TfrmTestItems *f = reopen();
    EXPECT_TRUE(f->DBView->filterText.isEmpty());
    EXPECT_EQ(cells(f, 1).first(), QStringLiteral("Brass nut M8"));
    // Kept, the box switched on by itself: the filtered list, box ticked.
    common::commonSettings().AutoActivateFilter = true;
    f = reopen();
    EXPECT_FALSE(f->DBView->filterText.isEmpty());
    EXPECT_TRUE(f->cbxFilter->isChecked());
    for (const QString &d : cells(f, 1))
        EXPECT_TRUE(d.contains(QStringLiteral("washer"))) << d.toStdString();
    common::commonSettings().AutoActivateFilter = false;
    common::commonSettings().SaveListFilter = true;
    f = reopen();
    EXPECT_FALSE(f->DBView->filterText.isEmpty());
    EXPECT_FALSE(f->cbxFilter->isChecked());
    // Untick: plain list in its own order again.
    f->cbxFilter->setChecked(true);
    f->cbxFilter->setChecked(false);
    EXPECT_TRUE(f->DBView->filterText.isEmpty());
    EXPECT_EQ(cells(f, 0).first(), QStringLiteral("ITM00001"));
    common::commonSettings().SaveListFilter = false;
}

TEST_F(ListGridTest, CrossReferenceHitsShowAsExpandedDetailRows)
{
    exec(QStringLiteral("CREATE VIEW ITEMMASTER_CRVIEW (ITEMCODE, CROSSREFTYPE, CROSSREFNAME, CROSSREFVALUE) AS "
                        "SELECT ITEMCODE, CAST('Supplier Code' AS VARCHAR(30)), CAST('Acme' AS VARCHAR(30)), "
                        "CAST('SUP-' || ITEMCODE AS VARCHAR(40)) FROM ITEMMASTER"));
    const auto setOption = setCompanyOption;
    setOption("ADVANCEDSEARCH", true);
    setOption("COLLAPSEONADVANCEDSEARCH", false);

    TfrmTestItems *f = ShowTestItems();
    ASSERT_TRUE(activate(f));
    search(f, QStringLiteral("sup-itm00042"));
    EXPECT_EQ(cells(f, 0), QStringList{QStringLiteral("ITM00042")});
    EXPECT_TRUE(f->cbxFilter->isChecked());
    ui::TGridLevel *level = f->ListGrid->level(QStringLiteral("lvl_frmTestItems"));
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->isVisible());
    EXPECT_EQ(level->view()->name(), QStringLiteral("LDetailView"));
    EXPECT_TRUE(f->DBView->isRowExpanded(0));
    ui::TDataSetModel *detail = level->view()->dataModel();
    ASSERT_EQ(detail->rowCount(), 1);
    EXPECT_EQ(detail->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Type"));
    EXPECT_EQ(detail->index(0, 0).data().toString(), QStringLiteral("Supplier Code"));
    EXPECT_EQ(detail->index(0, 2).data().toString(), QStringLiteral("SUP-ITM00042"));

    // Collapsed on request; no hits hide the level.
    setOption("COLLAPSEONADVANCEDSEARCH", true);
    search(f, QStringLiteral("sup-itm00043"));
    EXPECT_EQ(cells(f, 0), QStringList{QStringLiteral("ITM00043")});
    EXPECT_FALSE(f->DBView->isRowExpanded(0));
    search(f, QStringLiteral("walnut"));
    EXPECT_FALSE(level->isVisible());
    EXPECT_TRUE(ui::shownMessages().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    setOption("ADVANCEDSEARCH", false);
}

// "ß" upper-cases to "SS" in Qt and stays "ß" in the database: a search
// text upper-cased by Qt into a parameter sized from the typed text did not
// fit ("string right truncation"), and would have matched nothing.
TEST_F(ListGridTest, ATextThatGrowsWhenUpperCasedFindsItsRows)
{
    exec(QStringLiteral("INSERT INTO CUSTOMERMASTER (CUSTOMER, CUSTOMERCITY) VALUES ('HAUPT', 'Hauptstraße')"));
    exec(QStringLiteral("INSERT INTO CUSTOMERMASTER (CUSTOMER, CUSTOMERCITY) VALUES ('RING', 'Ringweg')"));
    exec(QStringLiteral("INSERT INTO CUSTOMERMASTER (CUSTOMER, CUSTOMERCITY) VALUES ('GROSS', 'Großstadt')"));
    exec(QStringLiteral("CREATE VIEW CUSTOMERMASTER_CRVIEW (CUSTOMER, CROSSREFTYPE, CROSSREFNAME, CROSSREFVALUE) AS "
                        "SELECT CUSTOMER, CAST('Address' AS VARCHAR(30)), CAST('City' AS VARCHAR(30)), CUSTOMERCITY "
                        "FROM CUSTOMERMASTER"));
    // Without the cross references and with them (the statement then also
    // looks the text up in the view).
    core::clearShownDBErrors();
    for (const bool advanced : {false, true}) {
        SCOPED_TRACE(advanced ? "advanced search" : "plain search");
        setCompanyOption("ADVANCEDSEARCH", advanced);
        TfrmTestCustomers *f = common::OpenScreen(frmTestCustomers);
        ASSERT_TRUE(activate(f));
        const auto typed = [f](const QString &text) {
            f->GridSearch->clear();
            QTest::keyClicks(f->GridSearch, text);
            QTest::keyClick(f->GridSearch, Qt::Key_Return);
            QStringList customers;
            ui::TDataSetModel *m = f->DBView->dataModel();
            for (int row = 0; row < m->rowCount(); ++row)
                customers << m->index(row, 0).data().toString();
            return customers;
        };
        EXPECT_EQ(typed(QStringLiteral("straße")), QStringList{QStringLiteral("HAUPT")});
        EXPECT_EQ(typed(QStringLiteral("STRAßE")), QStringList{QStringLiteral("HAUPT")});
        EXPECT_EQ(typed(QStringLiteral("ß")), (QStringList{QStringLiteral("GROSS"), QStringLiteral("HAUPT")}));
        EXPECT_EQ(typed(QStringLiteral("groß straße")), QStringList());
        EXPECT_TRUE(ui::shownMessages().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(core::shownDBErrors().isEmpty()) << core::shownDBErrors().join(QLatin1Char('|')).toStdString();
        closeScreens(false);
    }
    setCompanyOption("ADVANCEDSEARCH", false);
}

TEST_F(ListGridTest, AFailingSearchSaysSoAndKeepsTheText)
{
    TfrmTestItems *f = ShowTestItems();
    search(f, QStringLiteral("walnut"));
    ASSERT_EQ(cells(f, 0), QStringList{QStringLiteral("WAL1")});
    const int dbErrors = int(core::shownDBErrors().size());
    f->DBView->column(1)->alternateCaption = QStringLiteral("X.NOSUCHCOLUMN");
    search(f, QStringLiteral("bolt"));
    // The search's one message, not the database's error box.
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Search has encountered an unexpected error")});
    EXPECT_EQ(ui::shownMessages().last().kind, ui::MsgKind::Error);
    EXPECT_EQ(core::shownDBErrors().size(), dbErrors) << core::shownDBErrors().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(f->GridSearch->text(), QStringLiteral("bolt"));
    // The list is back on the search before, with its rows.
    EXPECT_TRUE(f->qryMaster_->isActive());
    EXPECT_EQ(cells(f, 0), QStringList{QStringLiteral("WAL1")});
    // The next search, with the column fixed, works.
    f->DBView->column(1)->alternateCaption.clear();
    ui::clearShownMessages();
    search(f, QStringLiteral("O'Brien"));
    EXPECT_EQ(cells(f, 0), QStringList{QStringLiteral("OB1")});
    EXPECT_TRUE(ui::shownMessages().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(core::shownDBErrors().size(), dbErrors);
}

// A text with a NUL, and texts no statement should be made of: 10,000
// characters pasted into the box, more words than a search takes. The long
// ones are refused with a plain message before anything reaches the
// database, and the list stays on the search before with its rows.
TEST_F(ListGridTest, HostileSearchTextsLeaveTheListOnThePreviousSearch)
{
    TfrmTestItems *f = ShowTestItems();
    ASSERT_TRUE(activate(f));
    auto paste = [f](const QString &text) {
        f->GridSearch->clear();
        QApplication::clipboard()->setText(text);
        QTest::keySequence(f->GridSearch, QKeySequence::Paste);
        QTest::keyClick(f->GridSearch, Qt::Key_Return);
    };
    paste(QStringLiteral("wal") + QChar(0) + QStringLiteral("nut"));
    EXPECT_EQ(cells(f, 0), QStringList{QStringLiteral("WAL1")});
    EXPECT_TRUE(ui::shownMessages().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();

    // The widest searched column, ITEMDESCRIPTION, holds 100 characters.
    const QString tooLong =
        QStringLiteral("The search text is longer than any column of this list holds (100 characters).");
    const QString tooMany = QStringLiteral("Please search for at most 10 words at a time.");
    const int dbErrors = int(core::shownDBErrors().size());
    db::Database &database = *core::dmModule()->IBDatabase;
    struct Case {
        QString text;
        bool pasted;
        QString message;
    };
    const Case cases[] = {
        {QString(10000, QLatin1Char('x')), true, tooLong},
        {QString(101, QLatin1Char('x')), true, tooLong},
        {QStringLiteral("zz") + QString(9000, QChar(0x20AC)), true, tooLong},
        {QStringLiteral("a b c d e f g h i j k"), false, tooMany},
        {QStringLiteral("a,b,c,d,e,f,g,h,i,j,\"k l\""), false, tooMany},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.left(40).toStdString());
        ui::clearShownMessages();
        const quint64 executed = database.statementCounts().executed;
        const quint64 prepared = database.statementCounts().prepared;
        if (c.pasted) {
            paste(c.text);
        } else {
            f->GridSearch->clear();
            QTest::keyClicks(f->GridSearch, c.text);
            QTest::keyClick(f->GridSearch, Qt::Key_Return);
        }
        EXPECT_EQ(f->GridSearch->text(), c.text);
        EXPECT_EQ(messageTexts(), QStringList{c.message});
        EXPECT_EQ(database.statementCounts().executed, executed);
        EXPECT_EQ(database.statementCounts().prepared, prepared);
        EXPECT_TRUE(f->qryMaster_->isActive());
        EXPECT_EQ(cells(f, 0), QStringList{QStringLiteral("WAL1")});
    }
    EXPECT_EQ(core::shownDBErrors().size(), dbErrors);

    // At the bounds the text is searched: ten words, a text as wide as the
    // description.
    ui::clearShownMessages();
    search(f, QStringLiteral("s t e e l b o l t s"));
    EXPECT_EQ(cells(f, 0).value(0), QStringLiteral("ITM00012"));
    for (const QString &d : cells(f, 1))
        EXPECT_TRUE(d.startsWith(QStringLiteral("Steel bolt"))) << d.toStdString();
    paste(QString(100, QLatin1Char('x')));
    EXPECT_TRUE(cells(f, 0).isEmpty());
    paste(QStringLiteral("walnut panel"));
    EXPECT_EQ(cells(f, 0), QStringList{QStringLiteral("WAL1")});
    EXPECT_TRUE(ui::shownMessages().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    QApplication::clipboard()->clear();
}

// The connection lost in the middle of a search: once the user's Retry has
// brought it back, the list is open on the previous search again and the
// next search works.
TEST_F(ListGridTest, AConnectionLostMidSearchLeavesTheListUsableAfterRetry)
{
    TfrmTestItems *f = ShowTestItems();
    search(f, QStringLiteral("walnut"));
    ASSERT_EQ(cells(f, 0), QStringList{QStringLiteral("WAL1")});

    // Another attachment ends this program's, as a stopped server would.
    db::Database &ours = *core::dmModule()->IBDatabase;
    {
        db::Database admin;
        admin.setDatabaseName(ours.databaseName());
        admin.open();
        db::runInOwnTransaction(admin, [&](db::Transaction &t) {
            db::execSql(admin, QStringLiteral("delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID <> CURRENT_CONNECTION"),
                        {}, &t);
        });
        admin.close();
    }
    const QString lost = QStringLiteral("Connectivity with Database has been lost, Retry?");
    ui::setMessageAnswerer([&](const ui::MessageRequest &r) {
        return r.text == lost ? int(ui::mrRetry) : ui::modalResultOf(r.defaultButton);
    });
    search(f, QStringLiteral("bolt"));
    EXPECT_TRUE(messageTexts().contains(lost)) << messageTexts().join(QLatin1Char('|')).toStdString();

    EXPECT_TRUE(QTest::qWaitFor([&] { return f->qryMaster_->isActive(); }, 15000));
    EXPECT_EQ(cells(f, 0), QStringList{QStringLiteral("WAL1")});
    search(f, QStringLiteral("O'Brien"));
    EXPECT_EQ(cells(f, 0), QStringList{QStringLiteral("OB1")});
}

} // namespace

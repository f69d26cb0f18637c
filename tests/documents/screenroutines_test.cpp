// Statements and list filters, locating records, grid captions and values,
// and opening or closing screens by caption.
#include "documentstest.h"

#include "common/datasetlocate.h"
#include "common/screenprep.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/ui/dbgrid.h"

#include <QLineEdit>
#include <QTest>

#include <memory>

namespace {

using documentstest::DocumentsTest;

// Fixture for tests of helpers that mostly work on an open dataset or a grid over one. Tests that
// need sales lines insert them first and call openLines afterwards, because the select runs when
// the dataset opens.
class ScreenRoutinesTest : public DocumentsTest {
protected:
    // Hands the caller an open dataset that it owns. It runs on the data module's connection and
    // read transaction, so it has to go before they do; held in a test's local variable, it is
    // destroyed before TearDown. The order by fixes the row positions that the tests compare with
    // recNo, which counts from 0.
    std::unique_ptr<db::SqlDataSet> openLines()
    {
        auto lines = std::make_unique<db::SqlDataSet>(core::dmModule()->IBDatabase);
        lines->setTransaction(core::dmModule()->ReadTransaction);
        lines->setSelectSql(QStringLiteral(
            "select L.ORDERNUMBER, L.LINENUMBER, L.LINECODE from SALESLINES L order by L.ORDERNUMBER, L.LINENUMBER"));
        lines->open();
        return lines;
    }
};

TEST_F(ScreenRoutinesTest, StatementsAndFilters)
{
    struct OrderCase {
        const char *sql, *fields, *expected;
    };
    // An order by already in the statement wins over the requested fields, and a blank field list
    // adds nothing. Otherwise the clause is appended after a single carriage return, as in the
    // third case.
    const OrderCase orders[] = {
        {"select * from T order by A", "B", "select * from T order by A"},
        {"select * from T", "  ", "select * from T"},
        {"select * from T", "A", "select * from T\rORDER BY A"},
    };
    for (const OrderCase &c : orders) {
        QString result;
        common::AddOrderByClause(QLatin1String(c.sql), QLatin1String(c.fields), result);
        EXPECT_EQ(result, QLatin1String(c.expected)) << c.sql;
    }

    struct TermCase {
        const char *days, *status, *expected;
    };
    // The date window appears only for a positive number of days. For 0, an empty text or anything
    // else, the term falls back to the status alone. Either way it ends in "or", so the caller has
    // to put another condition after it.
    const TermCase terms[] = {
        {"0", "Invoiced", "(DELIVERYSTATUS = 'Invoiced') or"},
        {"", "Invoiced", "(DELIVERYSTATUS = 'Invoiced') or"},
        {"90", "Invoiced", "((sysdatecreated > (current_date - 90)) and DELIVERYSTATUS = 'Invoiced') or"},
        // Only a whole number of days goes into the statement, and a quote
        // in the word stays inside its literal.
        {"90) or (1=1", "Invoiced", "(DELIVERYSTATUS = 'Invoiced') or"},
        {"-5", "Invoiced", "(DELIVERYSTATUS = 'Invoiced') or"},
        {"0", "O'Neil", "(DELIVERYSTATUS = 'O''Neil') or"},
    };
    for (const TermCase &c : terms) {
        QString term;
        common::BuildArchiveStatusTerm(QStringLiteral("DELIVERYSTATUS"), QLatin1String(c.status),
                                       QLatin1String(c.days), term);
        EXPECT_EQ(term, QLatin1String(c.expected)) << c.days << " " << c.status;
    }

    struct DateCase {
        const char *days, *alias, *expected;
    };
    // The marker stands in capitals here and is passed in small letters below, so the search for
    // it ignores case. The blank before the marker stays and the inserted condition brings its
    // own, hence the two blanks in the expected texts.
    const QString sql = QStringLiteral("select * from CUSTOMERMASTER C where 1=1 /*ARCHIVEDAYS*/");
    // An empty alias drops the "C." prefix as well. With 0 days the statement comes back
    // unchanged, marker included, which the database reads as a plain comment.
    const DateCase dates[] = {
        {"30", "C", "select * from CUSTOMERMASTER C where 1=1  and (C.sysdatecreated > (current_date - 30))"},
        {"30", "", "select * from CUSTOMERMASTER C where 1=1  and (sysdatecreated > (current_date - 30))"},
        {"0", "C", "select * from CUSTOMERMASTER C where 1=1 /*ARCHIVEDAYS*/"},
    };
    for (const DateCase &c : dates) {
        QString result;
        common::BuildArchiveDateCondition(sql, QStringLiteral("/*archivedays*/"), QLatin1String(c.alias),
                                          QLatin1String(c.days), result);
        EXPECT_EQ(result, QLatin1String(c.expected)) << c.days << " " << c.alias;
    }

    // The company's own option.
    setOption(QStringLiteral("DYNAMICARCHIVEDAYS"), QStringLiteral("90"));
    QString term;
    // Without a days argument the number comes from the option set just above, so 90 gives the
    // same term as the explicit "90" case.
    common::BuildArchiveStatusTerm(QStringLiteral("DELIVERYSTATUS"), QStringLiteral("Invoiced"), term);
    EXPECT_EQ(term, QStringLiteral("((sysdatecreated > (current_date - 90)) and DELIVERYSTATUS = 'Invoiced') or"));
}

TEST_F(ScreenRoutinesTest, LocatingRecords)
{
    // In the order openLines asks for, A is row 0, B is row 1 and C is row 2.
    rows({QStringLiteral("insert into SALESLINES (ORDERNUMBER, LINENUMBER, LINECODE) values ('S1', 10, 'A')"),
          QStringLiteral("insert into SALESLINES (ORDERNUMBER, LINENUMBER, LINECODE) values ('S1', 20, 'B')"),
          QStringLiteral("insert into SALESLINES (ORDERNUMBER, LINENUMBER, LINECODE) values ('S2', 10, 'C')")});
    auto lines = openLines();
    ASSERT_TRUE(common::LocateDataSourceByKey(lines.get(), QStringLiteral("LINECODE"), QStringLiteral("B")));
    EXPECT_EQ(lines->recNo(), 1);
    // A blank key counts as not found and leaves the cursor alone: it is still on row 1, where B
    // was located.
    EXPECT_FALSE(common::LocateDataSourceByKey(lines.get(), QStringLiteral("LINECODE"), QStringLiteral("   ")));
    EXPECT_EQ(lines->recNo(), 1);
    EXPECT_FALSE(common::LocateDataSourceByKey(lines.get(), QStringLiteral("LINECODE"), QStringLiteral("Z")));

    // Both keys must match. Line number 10 also occurs in S1 at row 0, so landing on row 2 shows
    // that the order number was compared too.
    ASSERT_TRUE(common::LocateDataSourceByTwoKeys(lines.get(), QStringLiteral("ORDERNUMBER"),
                                                     QStringLiteral("LINENUMBER"), QStringLiteral("S2"),
                                                     QStringLiteral("10")));
    EXPECT_EQ(lines->recNo(), 2);
    // Only the first value is tested for blank.
    EXPECT_FALSE(common::LocateDataSourceByTwoKeys(lines.get(), QStringLiteral("ORDERNUMBER"),
                                                      QStringLiteral("LINENUMBER"), QStringLiteral(" "),
                                                      QStringLiteral("10")));
    EXPECT_EQ(lines->recNo(), 2);
    // An empty second value is searched for like any other, and no S1 line has an empty number, so
    // this fails for want of a match.
    EXPECT_FALSE(common::LocateDataSourceByTwoKeys(lines.get(), QStringLiteral("ORDERNUMBER"),
                                                      QStringLiteral("LINENUMBER"), QStringLiteral("S1"),
                                                      QString()));
}

TEST_F(ScreenRoutinesTest, GridCaptionsAndValues)
{
    rows({QStringLiteral("insert into SALESLINES (ORDERNUMBER, LINENUMBER, LINECODE) values ('S1', 10, 'A')"),
          QStringLiteral("insert into SALESLINES (ORDERNUMBER, LINENUMBER, LINECODE) values ('S1', 20, 'B')")});
    auto lines = openLines();
    ui::TGridDBTableView view(QStringLiteral("cxView"));
    view.gridMode = false;
    view.addColumn(QStringLiteral("ORDERNUMBER"), QStringLiteral("Order"));
    view.addColumn(QStringLiteral("LINECODE"), QStringLiteral("Code"));
    view.setDataSet(lines.get());

    // The stale entry shows that the list is replaced, not appended to.
    QStringList captions{QStringLiteral("stale")};
    common::GetGridColumnCaptions(&view, captions);
    EXPECT_EQ(captions, QStringList({"Order", "Code"}));
    // One caption for two columns is refused before any is changed; reading the captions back
    // proves that the first column kept its own.
    EXPECT_THROW(common::SetGridColumnCaptions(&view, {QStringLiteral("Only one")}), db::UsageError);
    common::GetGridColumnCaptions(&view, captions);
    EXPECT_EQ(captions, QStringList({"Order", "Code"}));
    common::SetGridColumnCaptions(&view, {QStringLiteral("Order No"), QStringLiteral("Line Code")});
    common::GetGridColumnCaptions(&view, captions);
    EXPECT_EQ(captions, QStringList({"Order No", "Line Code"}));

    QString values = QStringLiteral("stale");
    common::GetGridColumnValues(&view, QStringLiteral("LINECODE"), values);
    EXPECT_EQ(values, QStringLiteral("A\r\nB"));
    // LINENUMBER is a field of the dataset but not a column of this view, so the result is
    // emptied, not filled from the dataset.
    common::GetGridColumnValues(&view, QStringLiteral("LINENUMBER"), values);
    EXPECT_EQ(values, QString());

    // With false, each search caption checked here is the table and field name. It names the table
    // SALESLINES, although the select calls it L. True clears it again.
    common::SetGridSearchCaptions(&view, false);
    EXPECT_EQ(view.column(1)->alternateCaption, QStringLiteral("SALESLINES.LINECODE"));
    common::SetGridSearchCaptions(&view, true);
    EXPECT_EQ(view.column(1)->alternateCaption, QString());
}

// A memory table's grid filtered as the user filters it: the values and
// the rows of the helpers are those the grid shows, in order; cleared,
// every row again.
TEST_F(ScreenRoutinesTest, GridHelpersWalkTheRowsTheGridShows)
{
    // Declared before the view, so the table outlives the grid that reads from it.
    db::MemTable rows;
    rows.addField(QStringLiteral("CODE"), db::FieldType::VarChar, 20);
    rows.addField(QStringLiteral("QTY"), db::FieldType::Integer);
    rows.open();
    // The codes alternate so that a filter leaves rows that are not neighbours, and QTY is the row
    // position plus 1, so each value tells which row it came from.
    for (const auto &[code, qty] : {std::pair{"BOLT-M8", 1}, std::pair{"NUT-M8", 2}, std::pair{"BOLT-M8", 3},
                                    std::pair{"NUT-M8", 4}}) {
        rows.append();
        rows.fieldByName(QStringLiteral("CODE")).setValue(QLatin1String(code));
        rows.fieldByName(QStringLiteral("QTY")).setValue(qty);
        rows.post();
    }
    ui::TGridDBTableView view(QStringLiteral("cxView"));
    view.gridMode = false;
    view.addColumn(QStringLiteral("CODE"), QStringLiteral("Code"));
    view.addColumn(QStringLiteral("QTY"), QStringLiteral("Qty"));
    view.setDataSet(&rows);
    view.optionsChanged();
    view.show();
    auto *filter = view.findChild<QLineEdit *>(QStringLiteral("fltCODE"));
    ASSERT_NE(filter, nullptr);
    filter->setFocus();
    // Small letters and only part of the code: the filter matches NUT-M8 regardless of case.
    // Return applies it, and the pending events are run before the result is read.
    QTest::keyClicks(filter, QStringLiteral("nut"));
    QTest::keyClick(filter, Qt::Key_Return);
    QCoreApplication::processEvents();

    // The numbers are positions in the dataset, not in the filtered view: rows 1 and 3 hold the
    // quantities 2 and 4.
    EXPECT_EQ(common::GetGridShownRows(&view), (QList<int>{1, 3}));
    QString values;
    common::GetGridColumnValues(&view, QStringLiteral("QTY"), values);
    EXPECT_EQ(values, QStringLiteral("2\r\n4"));

    filter->selectAll();
    QTest::keyClick(filter, Qt::Key_Delete);
    QTest::keyClick(filter, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(common::GetGridShownRows(&view), (QList<int>{0, 1, 2, 3}));
    common::GetGridColumnValues(&view, QStringLiteral("QTY"), values);
    EXPECT_EQ(values, QStringLiteral("1\r\n2\r\n3\r\n4"));
}

TEST_F(ScreenRoutinesTest, ScreensByCaption)
{
    // An unknown screen must be ignored quietly, so the number of top-level windows, hidden ones
    // included, has to stay the same.
    const int before = int(QApplication::topLevelWidgets().size());
    common::GotoScreenRecord(QStringLiteral("Sales"), QStringLiteral("No Such Screen"), QStringLiteral("ORDERNUMBER"),
                             0, QStringLiteral("S1"));
    EXPECT_EQ(int(QApplication::topLevelWidgets().size()), before);

    // This title merely begins with the one to be closed, so it shows that the whole caption is
    // compared.
    auto near = std::make_unique<QWidget>();
    near->setWindowTitle(QStringLiteral("Sales Orders 2"));
    auto exact = std::make_unique<QWidget>();
    exact->setWindowTitle(QStringLiteral("Sales Orders"));
    near->show();
    exact->show();
    // Closing a plain widget only hides it, so the pointer is still valid for the check below.
    common::CloseScreenByCaption(QStringLiteral("Sales Orders"));
    EXPECT_TRUE(near->isVisible());
    EXPECT_FALSE(exact->isVisible());
}

TEST_F(ScreenRoutinesTest, ScreenParametersLocateThroughABoundKey)
{
    rows({QStringLiteral("insert into SALESLINES (ORDERNUMBER, LINENUMBER, LINECODE) values ('S1', 10, 'A')"),
          QStringLiteral("insert into SALESLINES (ORDERNUMBER, LINENUMBER, LINECODE) values ('S2', 10, 'B''s')")});
    QWidget form;
    form.setObjectName(QStringLiteral("frmSalesOrders"));
    // The form owns the list and deletes it when the test ends.
    auto *list = new db::SqlDataSet(core::dmModule()->IBDatabase, &form);
    list->setObjectName(QStringLiteral("qryMaster_"));
    list->setTransaction(core::dmModule()->ReadTransaction);
    list->setSelectSql(QStringLiteral("select ORDERNUMBER, LINECODE from SALESLINES"));
    list->open();
    // Left pending on purpose: applying parameters must also empty this list, as checked below.
    core::run().ScriptScreenParameters << QStringLiteral("KEYFIELD=LINECODE");
    common::ApplyScreenParameters(QStringLiteral("KEYFIELD=LINECODE\r\nKEYVALUE=B's\r\nTABINDEX=0"), &form);
    // Fetches every row so that the count covers the whole result. The list is narrowed to the
    // matching record, not just positioned on it: one row of two remains. The quote in B's reaches
    // the comparison unharmed.
    list->fetchAll();
    EXPECT_EQ(list->recordCount(), 1);
    EXPECT_EQ(list->fieldByName(QStringLiteral("ORDERNUMBER")).value().toString(), QStringLiteral("S2"));
    EXPECT_TRUE(core::run().ScriptScreenParameters.isEmpty());
    // A key field the list does not have finds nothing.
    common::ApplyScreenParameters(QStringLiteral("KEYFIELD=1=1 or LINECODE\r\nKEYVALUE=A"), &form);
    // The count drops from 1 to 0, so the unknown field replaces the earlier B's match with an
    // empty list instead of leaving it in place.
    list->fetchAll();
    EXPECT_EQ(list->recordCount(), 0);
}

} // namespace

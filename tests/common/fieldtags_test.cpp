// Field tags in user texts: tags of fields, of company settings and of
// stored selects, expanded against a row or every row of a dataset, and
// the tags of a text that are columns of a table.
#include "lookuptest.h"

#include "common/fieldtags.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"

namespace {

// The four tests share this fixture. The values they expect come straight from its rows, so a row
// added to or changed in a table read here also changes the counts and texts checked below.
class FieldTagsTest : public lookuptest::LookupTest {
protected:
    // Delivery 7 has three lines, AX, BY and CZ in LINENUMBER order, and no other delivery has
    // any. The one deposit is negative, so that the money test reaches the mask's negative
    // section.
    QStringList fixtureRows() const override
    {
        return {
            QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERINVOICENAME) values ('C1', 'First')"),
            QStringLiteral("insert into SALESDELLINES (DELIVERYNO, LINENUMBER, LINECODE) values (7, 1, 'AX')"),
            QStringLiteral("insert into SALESDELLINES (DELIVERYNO, LINENUMBER, LINECODE) values (7, 2, 'BY')"),
            QStringLiteral("insert into SALESDELLINES (DELIVERYNO, LINENUMBER, LINECODE) values (7, 3, 'CZ')"),
            QStringLiteral("insert into CUSTOMERDEPOSITS (DEPOSITNUMBER, CUSTOMER, UNAPPLIEDAMOUNT) values (1, 'C1', -12.5)"),
            // A selectable procedure that writes, as a user might call it.
            QStringLiteral("create procedure TAG_WRITER returns (N integer) as begin "
                           "delete from SALESDELLINES; N = 1; suspend; end"),
        };
    }

    // The caller owns the returned dataset, which is already open. Ordering by LINENUMBER makes AX
    // the first row. DELIVERYNO is selected so that it can feed a select tag's :DELIVERYNO
    // parameter; a field outside the select list, such as CUSTOMERNAME, counts as unknown.
    std::unique_ptr<db::SqlDataSet> openLines()
    {
        core::TdmModule *dm = core::dmModule();
        auto lines = std::make_unique<db::SqlDataSet>(dm->IBDatabase);
        lines->setTransaction(dm->ReadTransaction);
        lines->setSelectSql(
            QStringLiteral("select DELIVERYNO, LINECODE from SALESDELLINES where DELIVERYNO = 7 order by LINENUMBER"));
        lines->open();
        return lines;
    }
};

TEST_F(FieldTagsTest, TagContents)
{
    // Brackets, quotes and the SYS_ prefix are all taken off, so the returned text alone does not
    // tell a company setting from a field. An empty tag gives an empty string.
    EXPECT_EQ(common::GetTagContent(QStringLiteral("[LINECODE]")), QStringLiteral("LINECODE"));
    EXPECT_EQ(common::GetTagContent(QStringLiteral("[\"LINE CODE\"]")), QStringLiteral("LINE CODE"));
    EXPECT_EQ(common::GetTagContent(QStringLiteral("[SYS_COMPANYNAME]")), QStringLiteral("COMPANYNAME"));
    EXPECT_EQ(common::GetTagContent(QStringLiteral("[]")), QString());
}

TEST_F(FieldTagsTest, TextsExpandAgainstTheRecordAndItsRows)
{
    auto lines = openLines();
    struct Case {
        const char *text;
        bool everyRow;
        const char *expected;
    };
    // A closing bracket without an opening one is plain text. An unknown field leaves its message
    // in place and the rest still expands. With everyRow the whole text repeats for each row with
    // nothing added between, so the semicolons come from the text itself. An unclosed tag is
    // dropped up to the end of the text, and a text of blanks gives nothing.
    for (const Case &c : {Case{"no tags ] here", false, "no tags ] here"}, Case{"Code [LINECODE]!", false, "Code AX!"},
                          Case{"[\"LINECODE\"]", false, "AX"},
                          Case{"[CUSTOMERNAME] of [LINECODE]", false, "Invalid Field(CUSTOMERNAME) of AX"},
                          Case{"line [LINECODE];", true, "line AX;line BY;line CZ;"},
                          Case{"kept [LINECODE", false, "kept "}, Case{"   ", false, ""}}) {
        // Each case starts on the AX row, wherever the case before left the dataset.
        lines->first();
        EXPECT_EQ(common::ExpandFieldTags(lines.get(), QString::fromUtf8(c.text), c.everyRow, nullptr),
                  QString::fromUtf8(c.expected))
            << c.text;
    }

    // A select tag takes its parameters from the parameter dataset.
    lines->first();
    // The same dataset serves twice, for the field tags and for the parameters. Its current row
    // binds 7 to :DELIVERYNO, the count gives 3, and the text after the tag stays.
    EXPECT_EQ(common::ExpandFieldTags(lines.get(),
                                      QStringLiteral("[SELECT count(*) FROM SALESDELLINES WHERE DELIVERYNO = "
                                                     ":DELIVERYNO] lines"),
                                      false, lines.get()),
              QStringLiteral("3 lines"));
    // A select without rows is no error.
    EXPECT_EQ(common::RunTagSelect(QStringLiteral("select LINECODE from SALESDELLINES where DELIVERYNO = 99"), nullptr),
              QString());
    // A parameter that matches no field of the dataset is refused.
    EXPECT_THROW(common::RunTagSelect(QStringLiteral("select LINECODE from SALESDELLINES where DELIVERYNO = :NOFIELD"),
                                      lines.get()),
                 db::UsageError);
    // A quoted semicolon is part of the one select.
    EXPECT_EQ(common::RunTagSelect(QStringLiteral("select ';' from RDB$DATABASE"), nullptr), QStringLiteral(";"));
    EXPECT_THROW(common::RunTagSelect(QStringLiteral("select 1 from RDB$DATABASE; delete from SALESDELLINES"), nullptr),
                 db::UsageError);
    EXPECT_THROW(common::RunTagSelect(QStringLiteral("delete from SALESDELLINES"), nullptr), db::UsageError);
    // Both tags begin with SELECT, and the first one writes only inside the procedure. The final
    // count leaves out LINECODE 'X', so it would fall from 3 to 0 if either the delete or the
    // update had taken effect.
    EXPECT_ANY_THROW(common::ExpandFieldTags(lines.get(), QStringLiteral("[SELECT N from TAG_WRITER]"), false, nullptr));
    EXPECT_ANY_THROW(common::ExpandFieldTags(lines.get(), QStringLiteral("[SELECT update SALESDELLINES set LINECODE='X']"),
                                             false, nullptr));
    ui::clearShownMessages();
    lines->close();
    // The select runs on the read-only transaction: nothing was written.
    EXPECT_EQ(common::RunTagSelect(QStringLiteral("select count(*) from SALESDELLINES where LINECODE <> 'X'"), nullptr),
              QStringLiteral("3"));
}

TEST_F(FieldTagsTest, MoneyShowsWithTheCurrencyMask)
{
    // This is a reference to the settings of the whole run, so the expansion sees the changes made
    // through it. The copy has to be taken before the first of them.
    core::FormatSettings &f = core::run().RunFormatSettings;
    const core::FormatSettings saved = f;
    f.currencyString = QStringLiteral("$");
    f.thousandSeparator = QLatin1Char(',');
    f.decimalSeparator = QLatin1Char('.');
    f.currencyFormat = 0;
    f.negCurrencyFormat = 0;
    core::TdmModule *dm = core::dmModule();
    db::SqlDataSet deposits(dm->IBDatabase);
    deposits.setTransaction(dm->ReadTransaction);
    deposits.setSelectSql(QStringLiteral("select CUSTOMER, UNAPPLIEDAMOUNT from CUSTOMERDEPOSITS"));
    deposits.open();
    // A negative amount takes the mask's negative section: in brackets.
    EXPECT_EQ(common::ExpandFieldTags(&deposits, QStringLiteral("[CUSTOMER] owes [UNAPPLIEDAMOUNT]"), false, nullptr),
              QStringLiteral("C1 owes ($12.50)"));
    deposits.close();
    // Later tests in the same process would otherwise format money with these settings.
    f = saved;
}

TEST_F(FieldTagsTest, TheTagsThatAreColumnsOfATable)
{
    // The marker text shows whether a call wrote its output argument.
    QString fields = QStringLiteral("untouched");
    // Names come back comma-separated, and one unknown tag among known ones is left out without
    // making the result false.
    EXPECT_TRUE(common::ListTableFieldTags(QStringLiteral("CUSTOMERMASTER"),
                                           QStringLiteral("[CUSTOMER] is [CUSTOMERINVOICENAME], not [NOSUCH]"), fields));
    EXPECT_EQ(fields, QStringLiteral("CUSTOMER,CUSTOMERINVOICENAME"));
    // A select tag is no column, yet the result is true and the earlier list is replaced by an
    // empty one.
    EXPECT_TRUE(common::ListTableFieldTags(QStringLiteral("CUSTOMERMASTER"),
                                           QStringLiteral("[select 1 from RDB$DATABASE]"), fields));
    EXPECT_EQ(fields, QString());
    EXPECT_FALSE(common::ListTableFieldTags(QStringLiteral("CUSTOMERMASTER"), QStringLiteral("[NOSUCH]"), fields));
    // For an empty text the result is false too, but here the argument is not written at all.
    fields = QStringLiteral("untouched");
    EXPECT_FALSE(common::ListTableFieldTags(QStringLiteral("CUSTOMERMASTER"), QString(), fields));
    EXPECT_EQ(fields, QStringLiteral("untouched"));
}

} // namespace

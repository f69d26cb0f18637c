// HTML pages and tables built from queries for scripts.
#include "scriptfunctions.h"

#include "scripting/host/dmscripter.h"

#include "core/fieldlookups.h"
#include "core/systemsettings.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "reporting/htmlrendering.h"

#include <QRegularExpression>

namespace scripting {

namespace {

// The running script's CustomFieldData, when it declares one: called with
// the dataset on its row, its text read as one line per custom field.
std::function<QStringList(db::DataSet &)> scriptCustomFieldData()
{
    const ScriptHostContext *host = callingHostContext();
    if (!host || !host->Engine->hasRoutine(QStringLiteral("CustomFieldData")))
        return {};
    script::Engine *engine = host->Engine;
    return [engine](db::DataSet &Rows) {
        const script::Value lines = engine->callRoutine(
            QStringLiteral("CustomFieldData"),
            {script::Value::hostObject(&Rows, engine->parent().classInfo(QStringLiteral("TpFIBDataSet")))});
        static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
        QStringList list = lines.toText().split(breaks);
        if (!list.isEmpty() && list.constLast().isEmpty())
            list.removeLast();
        return list;
    };
}

// The rows of a select on a read transaction of their own, rendered by
// DataSetToHtmlTable; empty when there is no row and EmptyGivesNothing.
QString renderedRows(const QString &SQL, reporting::HtmlTableOptions Options, bool EmptyGivesNothing)
{
    db::Database &database = core::companyDatabase();
    db::Transaction transaction(&database, db::TransactionParams::read());
    transaction.start();
    db::SqlDataSet rows(&database);
    rows.setTransaction(&transaction);
    rows.setSelectSql(SQL);
    rows.open();
    QString page;
    if (!(EmptyGivesNothing && rows.isEmpty())) {
        Options.CustomFieldData = scriptCustomFieldData();
        page = reporting::DataSetToHtmlTable(rows, Options);
    }
    rows.close();
    if (transaction.inTransaction())
        transaction.commit();
    return page;
}

// An argument given, else its declared default.
QString textOr(const std::vector<script::Value> &Args, size_t Index, const QString &Default)
{
    return Index < Args.size() ? Args[Index].toText() : Default;
}
int intOr(const std::vector<script::Value> &Args, size_t Index, int Default)
{
    return Index < Args.size() ? int(intArg(Args, Index)) : Default;
}

// The arguments both page functions take first (SQL aside) and last: the
// title to the alignment, and the six colours and sizes of the table.
reporting::HtmlTableOptions pageOptions(const std::vector<script::Value> &a, const QString &GridAlign,
                                        size_t ColoursFrom)
{
    reporting::HtmlTableOptions o;
    o.Title = textOr(a, 1, QStringLiteral("Tarvane Web Service"));
    o.Caption = textArg(a, 2);
    o.CellWidth = intOr(a, 3, 0);
    o.FieldWidths = textArg(a, 4);
    o.GridAlign = textOr(a, 5, GridAlign);
    o.HeaderColor = intOr(a, ColoursFrom, 15780784);
    o.DataColor = intOr(a, ColoursFrom + 1, 16777215);
    o.BorderColor = intOr(a, ColoursFrom + 2, 10070188);
    o.BorderWidth = intOr(a, ColoursFrom + 3, 1);
    o.CellSpacing = intOr(a, ColoursFrom + 4, 0);
    o.CellPadding = intOr(a, ColoursFrom + 5, 0);
    return o;
}

QString SQLToHTML(const std::vector<script::Value> &a)
{
    reporting::HtmlTableOptions o = pageOptions(a, QStringLiteral("Center"), 11);
    o.TableCodeOnly = boolArg(a, 6);
    o.CurrencyCode = textArg(a, 7);
    o.CustomFields = textArg(a, 8);
    o.HeaderText = textArg(a, 9);
    o.FooterText = textArg(a, 10);
    return renderedRows(textArg(a, 0), o, true);
}

// RowHighlightColor stands where a page's data colour does.
QString SQLToHTMLSelectionGrid(const std::vector<script::Value> &a)
{
    reporting::HtmlTableOptions o = pageOptions(a, QStringLiteral("Left"), 10);
    o.RowClickFunctionName = textOr(a, 6, QStringLiteral("table_row_click"));
    o.TableCodeOnly = boolArg(a, 7);
    o.CurrencyCode = textArg(a, 8);
    o.CustomFields = textArg(a, 9);
    o.SelectionGrid = true;
    return renderedRows(textArg(a, 0), o, false);
}

QString DefaultWebTheme()
{
    // The table is meant to hold one row; the first is the one read.
    db::Query q(&core::companyDatabase(), QStringLiteral("select first 1 DEFAULTWEBTHEME from CUSTOMSCRIPTPREFERENCES"),
                core::companyReadTransaction());
    q.execute();
    const QString theme = q.next() ? q.value(0).toString() : QString();
    q.close();
    return theme;
}

} // namespace

void AddHtmlFunctions(FunctionTable &t)
{
    using script::Value;
    using Args = std::vector<Value>;
    t.insert(QStringLiteral("SQLToHTML"), [](const QString &, Args &a) -> Value { return SQLToHTML(a); });
    t.insert(QStringLiteral("SQLToHTMLSelectionGrid"),
             [](const QString &, Args &a) -> Value { return SQLToHTMLSelectionGrid(a); });
    t.insert(QStringLiteral("SQLToDOMTable"),
             [](const QString &, Args &a) -> Value { return reporting::SQLToHTMLTable(textArg(a, 0), false); });
    t.insert(QStringLiteral("SQLToDOMCardTable"),
             [](const QString &, Args &a) -> Value { return reporting::SQLToHTMLTable(textArg(a, 0), true); });
    t.insert(QStringLiteral("DefaultWebTheme"), [](const QString &, Args &) -> Value { return DefaultWebTheme(); });
    t.insert(QStringLiteral("ResolvePath"),
             [](const QString &, Args &a) -> Value { return core::ExpandPath(textArg(a, 0)); });
}

} // namespace scripting

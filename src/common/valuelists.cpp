/*
 * Turns a list number into the text of its allowed values, and holds small conversions that keep
 * no state between calls. A number is looked up first among the code tables, whose keys are read
 * from the company database, then among the fixed lists, which are either literal text or the name
 * of a database domain. The comma-text helpers leave parsing and quoting to the core routines, so
 * their results follow the same rules as the domain lists. The remaining helpers work on their
 * arguments alone, except for the truncation, which asks the server.
 */
#include "common/valuelists.h"

#include "core/fieldlookups.h"
#include "core/schemaqueries.h"
#include "core/valuelists.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dbgrid.h"

#include <QObject>
#include <QWidget>

namespace common {

namespace {

// The number is what callers pass, so it must be unique over this table and kFixedLists: the first
// match wins.
struct CodeTable {
    int number;
    const char *table;
    const char *key;
};

// The code tables whose key values a list offers.
constexpr CodeTable kCodeTables[] = {
    {3001, "ADJUSTMENTTYPES", "ADJUSTMENTTYPE"},
    {3002, "ANALYSISGROUPS", "ANALYSISGROUP"},
    {3003, "ARTICLECATEGORIES", "ARTICLECATEGORY"},
    {3004, "ARTICLETYPES", "ARTICLETYPE"},
    {3005, "ASSETTYPES", "ASSETTYPE"},
    {3006, "CATEGORIES", "CATEGORY"},
    {3007, "COSTGROUPS", "COSTGROUP"},
    {3008, "CREDITTERMS", "CREDITTERM"},
    {3009, "CUSTASSETTYPES", "ASSETTYPE"},
    {3011, "CUSTOMERTYPES", "CUSTOMERTYPE"},
    {3012, "DEPARTMENTS", "DEPARTMENTCODE"},
    {3013, "JOBCATEGORIES", "CATEGORY"},
    {3014, "JOBTYPES", "ORDERTYPE"},
    {3015, "JOBWORKFLOWSTATUSES", "WORKFLOWSTATUS"},
    {3016, "LOCATIONGROUPS", "LOCATIONGROUP"},
    {3017, "LOCATIONMASTER", "LOCATIONCODE"},
    {3018, "PRICELEVELS", "PRICELEVEL"},
    {3019, "PRICINGGROUPS", "PRICINGGROUP"},
    {3020, "PROJECTTYPES", "PROJECTTYPE"},
    {3021, "PURCHASETYPES", "ORDERTYPE"},
    {3022, "PURCHASEWORKFLOWSTATUSES", "WORKFLOWSTATUS"},
    {3023, "RATELEVELS", "RATELEVEL"},
    {3024, "SALESTYPES", "ORDERTYPE"},
    {3025, "SALESWORKFLOWSTATUSES", "WORKFLOWSTATUS"},
    {3026, "SERVICEPLANS", "SERVICEPLANCODE"},
    {3027, "STANDARDUNITS", "STANDARDUNIT"},
    {3028, "SUPPLIERREGIONS", "REGIONCODE"},
    {3029, "SUPPLIERTYPES", "SUPPLIERTYPE"},
    {3030, "TAXCODES", "TAXCODE"},
    {3031, "TAXGROUPS", "TAXGROUP"},
    {3032, "WAREHOUSEMASTER", "WAREHOUSECODE"},
};

// A value with a blank needs its own quotes inside the literal, as "Booked In" has in list 4009,
// because literal lists are returned as written.
struct FixedList {
    int number;
    const char *values; // a comma text, or "domain:" and the domain's name
};

// The fixed vocabularies and the domain lists.
constexpr FixedList kFixedLists[] = {
    {4001, "domain:ORDER_STATUS"},
    {4002, "Open,Closed"},
    {4003, "\"Waiting Approval\",Approved,\"Approval OnHold\""},
    {4004, "Chargeable,Warranty,Contract,Non-Charge"},
    {4005, "\"Item Code\",\"Descriptor Code\",\"Kitset Code\",\"Task Bill Code\",\"Labour Code\",\"Catalogue Code\""},
    {4006, "InProgress,Updated"},
    {4007, "domain:INVOICE_STYLE"},
    {4008, "Active,Planned,RunOut,Obsolete"},
    {4009, "\"Not Booked In\",\"Booked In\""},
    {4010, "Customer,\"Customer Asset\",\"Company Asset\""},
    {4011, "Open,Closed"},
    {4012, "Open,Closed,OnHold"},
    {4013, "Planned,InPicking,Shipped"},
    {4014, "Planned,Updated"},
    {4015, "Email,Phone,Letter"},
    {4016, "Asset,Employee"},
    {4017, "Planned,Invoiced"},
    {4018, "Planned,InProgress,OnHold,Closed"},
    {4019, "\"Labour and Parts\",\"Labour Only\",\"Parts Only\",\"See Detailed Cover\""},
};

QString codeTableValues(const CodeTable &entry)
{
    QString table;
    QString key;
    // The table name is resolved first because the column check needs it. Only a usage error
    // becomes an empty list; other exceptions reach the caller.
    try {
        // A subsystem whose tables are not in this database has no values.
        table = core::CheckIdentifier(core::IdentifierKind::Relation, QString::fromLatin1(entry.table));
        key = core::CheckColumnName(table, QString::fromLatin1(entry.key));
    } catch (const db::UsageError &) {
        return QString();
    }
    return core::GetFieldValueList(table, key, key, QString(), QString(), 0);
}

QString fixedListValues(const FixedList &entry)
{
    const QString values = QString::fromUtf8(entry.values);
    if (!values.startsWith(QLatin1String("domain:")))
        return values;
    // The prefix "domain:" has seven characters, so "domain:INVOICE_STYLE" leaves INVOICE_STYLE.
    const QString domain = values.mid(7);
    // The order screens' filters offer the statuses of orders still open.
    QStringList items = core::ParseCommaText(core::GetDomainCheckValues(domain));
    // Only this domain loses Closed; the literal lists such as 4002 still offer it.
    if (domain == QLatin1String("ORDER_STATUS"))
        items.removeIf([](const QString &v) { return v.compare(QLatin1String("Closed"), Qt::CaseInsensitive) == 0; });
    // Written as the fixed lists are: only values with blanks are quoted.
    return core::BuildCommaText(items);
}

} // namespace

// An empty result does not tell an unknown number from a code table that is absent.
QString GetListValuesByNumber(int ListNumber)
{
    for (const CodeTable &entry : kCodeTables)
        if (entry.number == ListNumber)
            return codeTableValues(entry);
    for (const FixedList &entry : kFixedLists)
        if (entry.number == ListNumber)
            return fixedListValues(entry);
    return QString();
}

// Only the first match goes: taking "b" from "A,b,B" leaves "A,B". On a match the text is rebuilt,
// so its quoting may change; without one it comes back character for character.
QString RemoveCommaItem(const QString &List, const QString &Item)
{
    QStringList items = core::ParseCommaText(List);
    for (int i = 0; i < items.size(); ++i)
        if (items.at(i).compare(Item, Qt::CaseInsensitive) == 0) {
            items.removeAt(i);
            return core::BuildCommaText(items);
        }
    return List;
}

// The length is counted in UTF-16 units, so a character that needs two of them also gives 0.
// Letter case counts.
int CountCharOccurrences(const QString &Text, const QString &Char)
{
    if (Char.size() != 1)
        return 0;
    return int(Text.count(Char.at(0)));
}

// Lines are added to what List already holds, and a null or closed table adds nothing. The table
// is left at its end, so a caller that needs the current row must restore it. A second row with
// Quantity, QTY, >= and no lookup table gives "Quantity;QTY>=:par1;", with no blanks put between
// the parts.
void BuildConditionList(db::DataSet *ConditionTable, QStringList &List)
{
    if (!ConditionTable || !ConditionTable->isActive())
        return;
    int i = 0;
    for (ConditionTable->first(); !ConditionTable->eof(); ConditionTable->next(), ++i)
        List << ConditionTable->fieldByName(QStringLiteral("DisplayName")).asString() + QLatin1Char(';')
                    + ConditionTable->fieldByName(QStringLiteral("FieldName")).asString()
                    + ConditionTable->fieldByName(QStringLiteral("Operator")).asString() + QStringLiteral(":par")
                    + QString::number(i) + QLatin1Char(';')
                    + ConditionTable->fieldByName(QStringLiteral("LookupTable")).asString();
}

double TruncOnServer(double Value)
{
    // The cast gives the parameter a type, which it would lack on its own in a select list. The
    // table is there to supply a row, not a value.
    db::Query q(&core::companyDatabase(), QStringLiteral("select trunc(cast(:fvalue as double precision)) as trunc from systemmaster"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("fvalue"), Value);
    q.execute();
    // Without a row there is no result, and returning 0 would look like a real one.
    if (!q.next())
        throw db::UsageError(QStringLiteral("The company settings row is missing"));
    const double result = q.value(0).toDouble();
    q.close();
    return result;
}

// Sunday is 1 here, whereas QDate::dayOfWeek() has Monday as 1 and Sunday as 7. Passing Qt's
// number unchanged would name a Sunday "Saturday".
QString GetDayName(int DayNumber)
{
    static const char *const names[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday",
                                        "Saturday"};
    return DayNumber >= 1 && DayNumber <= 7 ? QString::fromLatin1(names[DayNumber - 1]) : QString();
}

// The names are fixed English text and do not follow the user's locale.
QString GetMonthAbbreviation(int MonthNumber)
{
    static const char *const names[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    return MonthNumber >= 1 && MonthNumber <= 12 ? QString::fromLatin1(names[MonthNumber - 1]) : QString();
}

// The validity test is needed because dayOfWeek() gives 0 for an invalid date, which would pass as
// a weekday.
bool IsMondayToFriday(const QDate &Date)
{
    return Date.isValid() && Date.dayOfWeek() <= 5;
}

bool IsMondayToSaturday(const QDate &Date)
{
    return Date.isValid() && Date.dayOfWeek() <= 6;
}

Qt::CheckState BoolToCheckState(bool Value)
{
    return Value ? Qt::Checked : Qt::Unchecked;
}

// A partly checked box (1) counts as false, like an unchecked one.
bool CheckStateToBool(int State)
{
    return State == Qt::Checked;
}

// Climbs from the source itself through its parents, so the nearest enclosing view wins.
ui::TGridView *GetSiteGridView(QObject *DragSource)
{
    for (QObject *o = DragSource; o; o = o->parent())
        if (ui::TGridView *view = ui::asGridView(o))
            return view;
    return nullptr;
}

void HandleFormKeyDown(QWidget *, int &, Qt::KeyboardModifiers)
{
}

// "R&D" becomes "R&&D". Apply it once, just before display: a second pass would double the signs
// again.
QString EscapeAmpersands(const QString &Text)
{
    QString out = Text;
    return out.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Later signs stay in the result: "A=B=C" gives "B=C".
QString TextAfterEquals(const QString &Text)
{
    const qsizetype eq = Text.indexOf(QLatin1Char('='));
    return eq < 0 ? Text : Text.mid(eq + 1);
}

// The two halves treat a missing sign differently: for "NAME" this gives "" while TextAfterEquals
// gives "NAME".
QString TextBeforeEquals(const QString &Text)
{
    const qsizetype eq = Text.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : Text.left(eq);
}

// Whole items are compared, so "Open" is not found in "Opened,Closed".
bool IsInCommaText(const QString &CommaText, const QString &Value)
{
    return core::ParseCommaText(CommaText).contains(Value, Qt::CaseInsensitive);
}

QString GetDelimitedItem(const QString &Text, QChar Delimiter, int Index)
{
    // Blanks travel as "~" through the split, so a "~" of the text comes
    // back as a blank too.
    QString protectedText = Text;
    protectedText.replace(QLatin1Char(' '), QLatin1Char('~'));
    const QStringList items = protectedText.split(Delimiter);
    // Empty parts keep their place: "A||C" split at "|" has "C" at index 2, and index 1 gives "",
    // the same as an index out of range.
    if (Text.isEmpty() || Index < 0 || Index >= items.size())
        return QString();
    return QString(items.at(Index)).replace(QLatin1Char('~'), QLatin1Char(' '));
}

// Entries split at the delimiter, where double quotes enclose text that
// holds it (the quotes are not kept; a doubled one inside is one quote).
QStringList SplitQuotedItems(const QString &Text, QChar Delimiter, QChar Quote)
{
    QStringList entries;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar c = Text.at(i);
        if (c == Quote) {
            // Inside quotes a doubled quote adds one and the second is skipped, so the quoted
            // state holds: "5"" pipe",x gives 5" pipe and x.
            if (quoted && i + 1 < Text.size() && Text.at(i + 1) == Quote) {
                current += c;
                ++i;
            } else {
                // A quote may open anywhere in an entry, so a"b,c"d is the single entry ab,cd. One
                // left open takes the rest of the text, delimiters included.
                quoted = !quoted;
            }
        } else if (c == Delimiter && !quoted) {
            entries << current;
            current.clear();
        } else {
            current += c;
        }
    }
    // The last entry has no delimiter after it, so it is added here. This also makes "a," give "a"
    // and an empty entry.
    entries << current;
    return entries;
}

QString FirstPipeItem(const QString &Text)
{
    const qsizetype pipe = Text.indexOf(QLatin1Char('|'));
    return pipe < 0 ? Text : Text.left(pipe);
}

QString RemoveTrailingLineBreak(const QString &Text)
{
    // Text with an earlier line feed is left whole, closing break included. Two characters are
    // cut, so the line feed must follow a carriage return: "AB" with CR LF has its feed at 3 of 4
    // characters and keeps 2.
    const qsizetype lf = Text.indexOf(QLatin1Char('\n'));
    return lf >= 0 && lf == Text.size() - 1 ? Text.left(Text.size() - 2) : Text;
}

} // namespace common

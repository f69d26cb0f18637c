/*
 * Answers questions about a report or view definition from its output type number and a few
 * strings, with no database or window involved. The functions are independent, and the only state
 * they keep is constant lists built on first use. DefinitionProblem is the one function that
 * changes its argument. LayoutTitle supplies the common start of the keys that ClearLayoutKeys and
 * ChangedQueryLayoutKeys build, so a definition's keys agree between the two. Column and row names
 * that no list mentions fall through to a permissive answer: copied, or shown.
 */
#include "reporting/developer/creatorrules.h"

namespace reporting {

namespace {

// Type 2, the chart, has no constant because no rule singles it out; it takes the general branch
// everywhere, for example 20 detail queries and no layout keys.
constexpr int kReport = 0, kAnalysis = 1, kPivot = 3, kInquiry = 4, kEditView = 5;

// Searches the text in any letter case without parsing it. A star is accepted because "select *"
// can bring the key field without naming it.
bool namesKeyField(const QString &sql)
{
    const QString upper = sql.toUpper();
    return upper.contains(QLatin1String("SYSUNIQUEID")) || upper.contains(QLatin1String("GRIDUNIQUEINDEX"))
           || upper.contains(QLatin1Char('*'));
}

} // namespace

// The place in the list is the type number, so the order must not change: 5 gives "Edit View",
// while -1 and 6 give a null string. The import stores this word as OUTPUTTYPENAME.
QString OutputTypeWord(int OutputType)
{
    static const QStringList words{QStringLiteral("Report"), QStringLiteral("Analysis"), QStringLiteral("Chart"),
                                   QStringLiteral("Pivot"),  QStringLiteral("Inquiry"),  QStringLiteral("Edit View")};
    return OutputType >= 0 && OutputType < words.size() ? words.at(OutputType) : QString();
}

// Draft can be changed even when a message comes back: an edit view whose SQL lacks the key field
// is refused, but its group is already "Custom" by then. Only a blank master SQL returns before
// that.
QString DefinitionProblem(DefinitionDraft &Draft)
{
    // Trimmed for the test only; the SQL in Draft keeps its blanks.
    if (Draft.MasterSql.trimmed().isEmpty())
        return QStringLiteral("Please type a Master Query SQL Statement");
    if (Draft.OutputType == kEditView)
        Draft.OutputGroup = QStringLiteral("Custom");
    else if (Draft.OutputGroup.isEmpty())
        return QStringLiteral("Please select a category");
    if (Draft.OutputType == kReport) {
        if (Draft.OutputFileName.isEmpty())
            return QStringLiteral("A report file name is required");
        // The dot is looked for before the backslash, so "C:\Sales.rpt" is first refused for its
        // extension and, once that is removed, for its path.
        if (Draft.OutputFileName.contains(QLatin1Char('.')))
            return QStringLiteral("Please remove the file extention from the report file name");
        if (Draft.OutputFileName.contains(QLatin1Char('\\')))
            return QStringLiteral("Please remove the file path from the report file name");
    }
    if (Draft.OutputType == kInquiry && !namesKeyField(Draft.MasterSql))
        return QStringLiteral("The Master SQL for an Inquiry must contain the field SYSUNIQUEID or GRIDUNIQUEINDEX");
    if (Draft.OutputType == kEditView && !namesKeyField(Draft.MasterSql))
        return QStringLiteral("The Master SQL for an Edit View contain the field SYSUNIQUEID or GRIDUNIQUEINDEX");
    return QString();
}

bool MasterRowShown(const QString &RowName, int OutputType)
{
    // Both the full object name and the bare column name are understood: "CardViewMasterMENUORDER"
    // and "MENUORDER" give the same answer. The comparison is case-sensitive, as "ScriptName"
    // shows.
    static const QString prefix = QStringLiteral("CardViewMaster");
    const QString row = RowName.startsWith(prefix) ? RowName.mid(prefix.size()) : RowName;
    static const QStringList reportOnly{QStringLiteral("REPORTORFORM"),     QStringLiteral("ScriptName"),
                                        QStringLiteral("ARCHIVEREPORT"),    QStringLiteral("ARCHIVEREFERENCE"),
                                        QStringLiteral("ARCHIVEDIRECTORY"), QStringLiteral("SPECIFICSCREEN")};
    static const QStringList notEditView{QStringLiteral("INCLUDEMAIN"), QStringLiteral("MENUORDER"),
                                         QStringLiteral("OUTPUTGROUP")};
    static const QStringList analysisOnly{QStringLiteral("ANALYSISMASTERKEY"), QStringLiteral("ANALYSISDETAILKEY"),
                                          QStringLiteral("MERGEDATAFILE"), QStringLiteral("MERGEDOCUMENT")};
    // The lists and single names do not overlap, so a row meets at most one of these tests and
    // their order does not matter.
    if (reportOnly.contains(row))
        return OutputType == kReport;
    if (notEditView.contains(row))
        return OutputType != kEditView;
    if (row == QLatin1String("EDITVIEWSTYLE"))
        return OutputType == kEditView;
    if (row == QLatin1String("OUTPUTFILENAME"))
        return OutputType == kReport || OutputType == kEditView;
    if (row == QLatin1String("ANALYSISTITLE"))
        return OutputType != kReport;
    if (analysisOnly.contains(row))
        return OutputType == kAnalysis;
    // A row that no test names is shown for every type, so a new restricted row has to be added to
    // a list above.
    return true;
}

FileNameRow FileNameRowFor(int OutputType, bool LayoutsInDatabase)
{
    // An edit view's script keeps its own row: edit views have no layout.
    if (OutputType == kEditView)
        return {QStringLiteral("Script Name"), true, false};
    // Reached only by types other than the edit view, which must be tested first to keep its
    // script row when layouts are in the database.
    if (LayoutsInDatabase)
        return {QStringLiteral("Layout"), true, true};
    return {QStringLiteral("Report File Name"), false, false};
}

int DetailQueriesShown(int OutputType)
{
    if (OutputType == kAnalysis || OutputType == kEditView)
        return 1;
    // The 12 matches the number of "Grid_D" keys that ClearLayoutKeys lists for an inquiry; the
    // two must change together.
    return OutputType == kInquiry ? 12 : 20;
}

QString DetailQueryCaption(int Query, int OutputType)
{
    return QStringLiteral("Query #") + QString::number(Query)
           + (OutputType == kInquiry ? QStringLiteral("   Tab Caption ") : QStringLiteral("   Description "));
}

bool EditShown(int OutputType, const QString &OutputLevel, bool MakerMode)
{
    if (OutputType == kEditView)
        return true;
    // The level must be exactly "Company", letter case included, unless MakerMode is on. Types
    // other than report and edit view never get here with a true result.
    return OutputType == kReport && (MakerMode || OutputLevel == QLatin1String("Company"));
}

const QStringList &ReportFormNames()
{
    static const QStringList names{
        QStringLiteral("Invoice"),           QStringLiteral("Proforma Invoice"),  QStringLiteral("Statement"),
        QStringLiteral("Sales Order"),       QStringLiteral("Job Order"),         QStringLiteral("Delivery Document"),
        QStringLiteral("Pick List"),         QStringLiteral("Purchase Order"),    QStringLiteral("Purchase Shipment"),
        QStringLiteral("Job Quote"),         QStringLiteral("Job Delivery"),      QStringLiteral("Job Pick List"),
        QStringLiteral("Job Shipping Labels"), QStringLiteral("Sales Quote"),     QStringLiteral("Customer Aging"),
        QStringLiteral("Assembly Order"),    QStringLiteral("Shipping Labels"),   QStringLiteral("Deposit Slip"),
        QStringLiteral("Reminder Letter"),   QStringLiteral("Reminder List"),     QStringLiteral("Layby Sheet"),
        QStringLiteral("Workshop Sheet"),    QStringLiteral("Layby Receipt"),     QStringLiteral("POS Receipt"),
        QStringLiteral("Service Sheet")};
    // The list is static, so the returned reference stays valid after the call.
    return names;
}

bool CopiedByCopy(const QString &Column)
{
    static const QStringList kept{QStringLiteral("SYSUNIQUEID"),    QStringLiteral("SYSUSERCREATED"),
                                  QStringLiteral("SYSUSERMODIFIED"), QStringLiteral("OUTPUTNAME"),
                                  QStringLiteral("OUTPUTLEVEL"),    QStringLiteral("OUTPUTTYPENAME"),
                                  QStringLiteral("LAYOUTID"),       QStringLiteral("LAYOUTDESCRIPTION")};
    // The list names what a copy does not take, so a column added to the table later is copied
    // unless it is entered here.
    return !kept.contains(Column.toUpper());
}

bool CopiedByImport(const QString &Column, bool LayoutsInDatabase)
{
    static const QStringList own{QStringLiteral("RECID"), QStringLiteral("SYSUNIQUEID"),
                                 QStringLiteral("SYSDATECREATED"), QStringLiteral("SYSDATEMODIFIED")};
    const QString upper = Column.toUpper();
    if (own.contains(upper))
        return false;
    // LAYOUTID is refused only while layouts are kept in the database; otherwise the file's value
    // is taken like that of other columns.
    return !(LayoutsInDatabase && upper == QLatin1String("LAYOUTID"));
}

QString LayoutTitle(const QString &Title)
{
    QString t = Title;
    // Works on a copy because replace changes the string in place: "Sales by Item" becomes
    // "Sales_by_Item".
    return t.replace(QLatin1Char(' '), QLatin1Char('_'));
}

QStringList ClearLayoutKeys(int OutputType, const QString &Title)
{
    const QString t = LayoutTitle(Title);
    switch (OutputType) {
    case kAnalysis:
        return {t + QStringLiteral("AnalysisGridDBView"), t + QStringLiteral("AnalysisGridDBViewDetail")};
    case kPivot:
        return {t + QStringLiteral("PivotGrid")};
    case kInquiry: {
        QStringList keys{t + QStringLiteral("InqListGridDBView"), t + QStringLiteral("LinesGridDBViewDetail")};
        // Both %1 marks take the same number, so n = 3 gives "Grid_D3DBView_D3" after the title.
        // The arg call binds to the literal before the title is joined on, so a percent sign in a
        // title is left alone.
        for (int n = 1; n <= 12; ++n)
            keys << t + QStringLiteral("Grid_D%1DBView_D%1").arg(n);
        return keys;
    }
    case kEditView:
        return {t + QStringLiteral("EditListGridDBView"), t + QStringLiteral("LinesGridDBViewDetail"),
                t + QStringLiteral("DetailOnlyGridDBViewDetailOnly")};
    default:
        return {};
    }
}

// Each key returned here is also in ClearLayoutKeys for the same type and must be spelled the same
// there. A changed inquiry master drops one key, a changed edit view master two; the "Grid_D" keys
// of an inquiry are not touched.
QStringList ChangedQueryLayoutKeys(int OutputType, const QString &Title, bool MasterChanged, bool DetailChanged)
{
    const QString t = LayoutTitle(Title);
    QStringList keys;
    if (OutputType != kInquiry && OutputType != kEditView)
        return keys;
    if (MasterChanged) {
        if (OutputType == kInquiry)
            keys << t + QStringLiteral("InqListGridDBView");
        else
            keys << t + QStringLiteral("EditListGridDBView") << t + QStringLiteral("DetailOnlyGridDBViewDetailOnly");
    }
    if (DetailChanged)
        keys << t + QStringLiteral("LinesGridDBViewDetail");
    return keys;
}

} // namespace reporting

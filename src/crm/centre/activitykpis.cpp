/*
 * Fills three pages of a tab widget, reading a page when it comes to the front. The KPI and
 * statistics pages work alike: a stored procedure returns results for the chosen company and
 * dates, and the name in the current row finds a stored statement whose rows appear in a second
 * grid below. The information page runs one statement picked by company type. The selection is
 * asked of the centre at each read, so a later read follows a changed selection. While results
 * open, a silence flag holds back the drill-downs that row changes would start, and one drill-down
 * is opened at the end.
 */
#include "crm/centre/activitykpis.h"

#include "common/datasetlayouts.h"
#include "common/storedselect.h"
#include "common/valuelists.h"
#include "core/editrepository.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "crm/centre/activitycontext.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/decimal.h"
#include "platform/db/query.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/verticalgrid.h"

#include <QHash>
#include <QSplitter>
#include <QLocale>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>

namespace crm {

namespace {

const QString kKpiTitle = QStringLiteral("Key Performance Indicators");
const QString kStatsTitle = QStringLiteral("Key Statistics");
const QString kInfoTitle = QStringLiteral("Information");
// Format words that the result rows carry beside their values. They are compared exactly, so
// "currency" in lower case would be shown as an ordinary value.
const QString kCurrencyFormat = QStringLiteral("Currency");
const QString kDateFormat = QStringLiteral("Date");

// "2.0000" → "2", "1.5000" → "1.5"; text without a decimal point unchanged.
QString withoutTrailingZeros(QString Text)
{
    // The separator is that of the default locale: where it is a comma, "1,5000" becomes "1,5".
    const QChar point = QLocale().decimalPoint().at(0);
    // Whole numbers must leave here, or the loop below would turn "100" into "1".
    if (!Text.contains(point))
        return Text;
    while (Text.endsWith(QLatin1Char('0')))
        Text.chop(1);
    // "100.00" has become "100." by now, and dropping the bare separator gives "100". The loop
    // cannot go past the separator, so the zeros before it stay.
    if (Text.endsWith(point))
        Text.chop(1);
    return Text;
}

// The four parameter names are the keys that selection() fills. The sequence number orders the
// rows, and the name settles ties.
const QString kKpiResultsSql = QStringLiteral(
    "select * from RETURN_KPIRESULTS(:COMPANYTYPE, :COMPANYNAME, :DATEFROM, :DATETO) order by SEQUENCENO, KPINAME");
const QString kStatsResultsSql = QStringLiteral(
    "select * from RETURN_STATSRESULTS(:COMPANYTYPE, :COMPANYNAME, :DATEFROM, :DATETO) order by SEQUENCENO, STATNAME");
// Unlike a statistic, a KPI is looked up by name and company type together, so the same name can
// have a different drill-down for each type.
const QString kKpiDrillDownSql = QStringLiteral(
    "select COMPANYDRILLDOWNSQL, SYSTEMDRILLDOWNSQL from OPCENTREKPIS where KPINAME = :NAME and COMPANYTYPE = :TYPE");
// A statistic's drill-down is found by its name alone.
const QString kStatsDrillDownSql = QStringLiteral(
    "select first 1 COMPANYDRILLDOWNSQL, SYSTEMDRILLDOWNSQL from OPCENTRESTATS where STATISTICSNAME = :NAME "
    "order by SYSUNIQUEID");

// The information statement of each company type in OC Rules.
QString infoColumnFor(const QString &CompanyType)
{
    static const QHash<QString, QString> columns = {
        {QStringLiteral("Customer"), QStringLiteral("CUSTOMERINFOSQL")},
        {QStringLiteral("Supplier"), QStringLiteral("SUPPLIERINFOSQL")},
        {QStringLiteral("Customer Asset"), QStringLiteral("CUSTOMERASSETINFOSQL")},
        {QStringLiteral("Sales"), QStringLiteral("SALESINFOSQL")},
        {QStringLiteral("Jobs"), QStringLiteral("JOBSINFOSQL")},
        {QStringLiteral("Purchasing"), QStringLiteral("PURCHASINGINFOSQL")},
        {QStringLiteral("Manufacturing"), QStringLiteral("MANUFACTURINGINFOSQL")},
    };
    // A type outside the table gives an empty name, which OpenCompanyInfo takes as having no
    // information statement.
    return columns.value(CompanyType);
}

// Copies the repository's currency settings and then forces the kind and the read-only state, so a
// results cell cannot be edited whatever the repository says. Without a data module or repository
// it starts from default properties instead.
ui::EditorProperties currencyEditor()
{
    core::TdmModule *dm = core::dmModule();
    ui::EditorProperties p = dm && dm->Repository ? dm->Repository->CurrencyEditor : ui::EditorProperties();
    p.kind = ui::EditorKind::Currency;
    p.readOnly = true;
    return p;
}

// A read-only results grid over its own dataset.
ui::TGridDBTableView *resultsGrid(const QString &Name, db::SqlDataSet *DataSet, QWidget *Parent)
{
    auto *view = new ui::TGridDBTableView(Name, Parent);
    view->columnFiltering = false;
    view->setDataSet(DataSet);
    return view;
}

// Returns the column so that the caller can attach per-row hooks to it.
ui::TGridColumn *shownColumn(ui::TGridDBTableView *View, const QString &Field, const QString &Caption)
{
    ui::TGridColumn *c = View->addColumn(Field, Caption);
    c->readOnly = true;
    return c;
}

// For fields that steer the display without being shown. The row hooks read these fields from the
// dataset, not from the column.
void hiddenColumn(ui::TGridDBTableView *View, const QString &Field, const QString &Caption = QString())
{
    ui::TGridColumn *c = View->addColumn(Field, Caption);
    c->readOnly = true;
    c->setVisible(false);
}

// The parent owns the dataset. Callers pass the page, so the dataset goes when its page goes.
db::SqlDataSet *newDataSet(const QString &Name, QObject *Parent)
{
    auto *set = new db::SqlDataSet(&core::companyDatabase(), Parent);
    set->setObjectName(Name);
    set->description = QStringLiteral("GoFirst");
    return set;
}

// A page of results over its drill-down, one above the other.
struct ResultsPage {
    QWidget *page = nullptr;
    db::SqlDataSet *results = nullptr;
    db::SqlDataSet *drillDown = nullptr;
    ui::TGridDBTableView *grid = nullptr;
    ui::TGridDBTableView *drillDownGrid = nullptr;
    QSplitter *splitter = nullptr;
};

// Builds the part that both result pages share and hands back the pieces, which the caller copies
// into its own fields. The page has no parent until the constructor inserts it in the tab widget.
ResultsPage resultsPage(const QString &Page, const QString &Results, const QString &DrillDown, const QString &Grid,
                        const QString &DrillDownGrid, const QString &Splitter, int DrillDownTag)
{
    ResultsPage p;
    p.page = new QWidget;
    p.page->setObjectName(Page);
    p.results = newDataSet(Results, p.page);
    p.drillDown = newDataSet(DrillDown, p.page);
    p.splitter = new QSplitter(Qt::Vertical, p.page);
    p.splitter->setObjectName(Splitter);
    // The order of creation is the order in the splitter: results above, drill-down below.
    p.grid = resultsGrid(Grid, p.results, p.splitter);
    p.drillDownGrid = resultsGrid(DrillDownGrid, p.drillDown, p.splitter);
    p.drillDownGrid->setTag(DrillDownTag);
    // The lower grid stays hidden until openDrillDown has rows for it, so the results have the
    // whole page at first.
    p.drillDownGrid->hide();
    auto *layout = new QVBoxLayout(p.page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(p.splitter);
    return p;
}

// Gives an empty text for a missing or closed dataset and for a row outside the loaded range, so
// callers can pass the current row of an empty result without testing it first.
QString textAt(db::DataSet *DataSet, int Row, const QString &Field)
{
    if (!DataSet || !DataSet->isActive() || Row < 0 || Row >= DataSet->recordCount())
        return QString();
    return DataSet->valueAt(Row, Field).toString();
}

} // namespace

struct TActivityKpiPages::Private {
    IActivityCentre *centre = nullptr;
    QTabWidget *pages = nullptr;

    QWidget *kpi = nullptr;
    db::SqlDataSet *qryKPIResults_ = nullptr;
    db::SqlDataSet *qryKPIDrillDown_ = nullptr;
    ui::TGridDBTableView *DBViewKPI = nullptr;
    ui::TGridDBTableView *DBViewKPIDrillDown = nullptr;
    QSplitter *splKPI = nullptr;
    // While the results open, their focus changes do not open drill-downs.
    bool drillDownSilenced = false;

    QWidget *stats = nullptr;
    db::SqlDataSet *qryStatsResults_ = nullptr;
    db::SqlDataSet *qryStatsDrillDown_ = nullptr;
    ui::TGridDBTableView *DBViewStats = nullptr;
    ui::TGridDBTableView *DBViewStatsDrillDown = nullptr;
    QSplitter *splStats = nullptr;

    QWidget *info = nullptr;
    db::SqlDataSet *qryCompanyInfo_ = nullptr;
    ui::TDBVerticalGrid *vgInfo = nullptr;
    // The statement the information sheet was last made from.
    QString infoSql;

    // Parameters of the two result procedures, read from the centre anew at each call.
    QVariantMap selection() const
    {
        return {{QStringLiteral("COMPANYTYPE"), centre->companyType()},
                {QStringLiteral("COMPANYNAME"), centre->companyName()},
                {QStringLiteral("DATEFROM"), centre->dateFrom()},
                {QStringLiteral("DATETO"), centre->dateTo()}};
    }

    // Parameters offered to a stored drill-down statement. The dates have other names here than in
    // selection(), and stored statements rely on these names, so renaming a key would break them.
    QVariantMap drillDownParams() const
    {
        return {{QStringLiteral("COMPANYNAME"), centre->companyName()},
                {QStringLiteral("PASSEDDATEFROM"), centre->dateFrom()},
                {QStringLiteral("PASSEDDATETO"), centre->dateTo()}};
    }

    // The company's drill-down when it has one, else the system's; blank
    // when there is no row.
    static QString drillDownQuery(const QString &Sql, const QVariantMap &Params)
    {
        db::Query q(&core::companyDatabase(), Sql, core::companyReadTransaction());
        for (auto it = Params.cbegin(); it != Params.cend(); ++it)
            q.setParam(it.key(), it.value());
        q.execute();
        QString text;
        // Only null passes the choice on to the system's statement. A company text that is blank
        // but not null is returned as it is, and openDrillDown then hides the grid.
        if (q.next())
            text = q.isNull(QStringLiteral("COMPANYDRILLDOWNSQL"))
                       ? q.value(QStringLiteral("SYSTEMDRILLDOWNSQL")).toString()
                       : q.value(QStringLiteral("COMPANYDRILLDOWNSQL")).toString();
        q.close();
        return text;
    }

    // Runs a drill-down statement and shows the lower grid only when there are rows. A blank
    // statement hides the grid without opening anything.
    void openDrillDown(const QString &Query, db::SqlDataSet *DataSet, ui::TGridDBTableView *View)
    {
        if (Query.trimmed().isEmpty()) {
            View->hide();
            return;
        }
        if (!common::OpenStoredSelect(*DataSet, Query, drillDownParams()))
            return;
        if (DataSet->isEmpty()) {
            View->hide();
            return;
        }
        View->show();
        // The columns are made anew after each opening, because another KPI or statistic can bring
        // a statement with quite different fields.
        common::BuildGridColumnsFromDataset(View);
    }

    void buildKpiPage()
    {
        const ResultsPage p = resultsPage(QStringLiteral("tsKPI"), QStringLiteral("qryKPIResults_"),
                                          QStringLiteral("qryKPIDrillDown_"), QStringLiteral("DBViewKPI"),
                                          QStringLiteral("DBViewKPIDrillDown"), QStringLiteral("splKPI"), 1);
        kpi = p.page;
        qryKPIResults_ = p.results;
        qryKPIDrillDown_ = p.drillDown;
        DBViewKPI = p.grid;
        DBViewKPIDrillDown = p.drillDownGrid;
        splKPI = p.splitter;
        hiddenColumn(DBViewKPI, QStringLiteral("SEQUENCENO"));
        shownColumn(DBViewKPI, QStringLiteral("KPINAME"), QStringLiteral("Name"));
        for (const auto &[field, caption] : {std::pair{"KPIVALUE", "Key Value"},
                                             std::pair{"KPICOMPARATIVEVALUE", "Comparative Value"}}) {
            ui::TGridColumn *c = shownColumn(DBViewKPI, QLatin1String(field), QLatin1String(caption));
            // The format belongs to the row, not to the column: one row may hold money and the
            // next a count, so the currency editor is chosen cell by cell.
            c->rowProperties = [this](int Row, ui::EditorProperties &Properties) {
                if (textAt(qryKPIResults_, Row, QStringLiteral("KPIVALUEFORMAT")) == kCurrencyFormat)
                    Properties = currencyEditor();
            };
            // A count or ratio comes with the procedure's four places; it reads
            // as the number it is ("2", "1.5").
            const QString name = QLatin1String(field);
            // The field name is captured as a copy, since the hook runs long after the loop
            // variable has gone.
            c->cellStyle = [this, name](int Row, ui::TGridColumn::CellStyle &Style) {
                // Currency rows leave before any text is set, so the money format chosen in
                // rowProperties stands and its zeros are kept: the trimming applies to the other
                // rows only.
                if (Row < 0 || Row >= qryKPIResults_->recordCount()
                    || textAt(qryKPIResults_, Row, QStringLiteral("KPIVALUEFORMAT")) == kCurrencyFormat)
                    return;
                const QVariant value = qryKPIResults_->valueAt(Row, name);
                if (!value.isNull())
                    Style.shownText = withoutTrailingZeros(ui::displayText(value, ui::EditorProperties(), QString()));
            };
        }
        ui::TGridColumn *percent = shownColumn(DBViewKPI, QStringLiteral("KPICOMPARATIVEPERCENT"),
                                               QStringLiteral("Percentage"));
        percent->cellStyle = [this](int Row, ui::TGridColumn::CellStyle &Style) {
            if (Row < 0 || Row >= qryKPIResults_->recordCount())
                return;
            const QVariant value = qryKPIResults_->valueAt(Row, QStringLiteral("KPICOMPARATIVEPERCENT"));
            // The stored number already is a percentage. Nothing is multiplied by 100; the text
            // just gets " %" behind it, and a null stays without a sign.
            if (!value.isNull())
                Style.shownText = ui::displayText(value, ui::EditorProperties(), QString()) + QStringLiteral(" %");
            // The colour is tested apart from the percentage, so a row can be coloured even where
            // its percentage is null.
            const QVariant colour = qryKPIResults_->valueAt(Row, QStringLiteral("KPICOMPARATIVECOLOUR"));
            if (!colour.isNull())
                Style.backgroundColour = ui::storedValueToColour(colour.toInt());
        };
        hiddenColumn(DBViewKPI, QStringLiteral("KPICOMPARATIVECOLOUR"));
        hiddenColumn(DBViewKPI, QStringLiteral("KPIVALUEFORMAT"), QStringLiteral("Format"));
    }

    void buildStatsPage()
    {
        const ResultsPage p = resultsPage(QStringLiteral("tsStatistics"), QStringLiteral("qryStatsResults_"),
                                          QStringLiteral("qryStatsDrillDown_"), QStringLiteral("DBViewStats"),
                                          QStringLiteral("DBViewStatsDrillDown"), QStringLiteral("splStats"), 2);
        stats = p.page;
        qryStatsResults_ = p.results;
        qryStatsDrillDown_ = p.drillDown;
        DBViewStats = p.grid;
        DBViewStatsDrillDown = p.drillDownGrid;
        splStats = p.splitter;
        hiddenColumn(DBViewStats, QStringLiteral("SEQUENCENO"));
        shownColumn(DBViewStats, QStringLiteral("STATNAME"), QStringLiteral("Name"));
        ui::TGridColumn *value = shownColumn(DBViewStats, QStringLiteral("STATVALUE"), QStringLiteral("Statistic  Value"));
        // The procedure hands every statistic over as text; its format word
        // says what the text holds.
        value->rowProperties = [this](int Row, ui::EditorProperties &Properties) {
            const QString format = textAt(qryStatsResults_, Row, QStringLiteral("STATVALUEFORMAT"));
            if (format == kCurrencyFormat)
                Properties = currencyEditor();
            else if (format == kDateFormat) {
                Properties.kind = ui::EditorKind::Date;
                Properties.readOnly = true;
            }
        };
        // Turns the text into a typed value to match the editor chosen above: "1234.50" with the
        // word "Currency" becomes a decimal amount. Empty text, another format word, or text that
        // does not parse gives an invalid QVariant.
        value->shownValue = [this](int Row) -> QVariant {
            const QString format = textAt(qryStatsResults_, Row, QStringLiteral("STATVALUEFORMAT"));
            const QString text = textAt(qryStatsResults_, Row, QStringLiteral("STATVALUE"));
            if (text.isEmpty())
                return QVariant();
            if (format == kCurrencyFormat) {
                db::Decimal amount;
                if (db::Decimal::fromString(text, &amount))
                    return QVariant::fromValue(amount);
            } else if (format == kDateFormat) {
                // The first ten characters are the yyyy-MM-dd part of an ISO text, so a time that
                // follows does not spoil the parse.
                if (const QDate date = QDate::fromString(text.left(10), Qt::ISODate); date.isValid())
                    return date;
            }
            return QVariant();
        };
        hiddenColumn(DBViewStats, QStringLiteral("STATVALUEFORMAT"), QStringLiteral("Format"));
    }

    // The sheet gets no rows here. They depend on the stored statement and are laid out by
    // OpenCompanyInfo.
    void buildInfoPage()
    {
        info = new QWidget;
        info->setObjectName(QStringLiteral("tsInfo"));
        qryCompanyInfo_ = newDataSet(QStringLiteral("qryCompanyInfo_"), info);
        vgInfo = new ui::TDBVerticalGrid(QStringLiteral("vgInfo"), info);
        vgInfo->setDataSet(qryCompanyInfo_);
        auto *layout = new QVBoxLayout(info);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(vgInfo);
    }
};

// The tab widget is the parent of this object and, once they are inserted, the owner of the three
// pages.
TActivityKpiPages::TActivityKpiPages(IActivityCentre &Centre, QTabWidget &MainPages)
    : QObject(&MainPages), d(new Private)
{
    d->centre = &Centre;
    d->pages = &MainPages;
    d->buildKpiPage();
    d->buildStatsPage();
    d->buildInfoPage();
    // The pages go in before currentChanged is connected, so inserting them cannot start a read.
    MainPages.insertTab(1, d->kpi, QStringLiteral("KPI"));
    MainPages.insertTab(2, d->stats, QStringLiteral("Statistics"));
    MainPages.insertTab(3, d->info, QStringLiteral("Info"));

    // Each page is read when it comes to the front, and only then.
    connect(&MainPages, &QTabWidget::currentChanged, this, [this](int Index) {
        // With no tab in front the index is -1 and the widget null, which matches none of the
        // three pages.
        QWidget *page = d->pages->widget(Index);
        core::RunHandler([this, page] {
            if (page == d->kpi)
                OpenKPIResults();
            else if (page == d->stats)
                OpenStatsResults();
            else if (page == d->info)
                OpenCompanyInfo();
        });
    });
    // Moving to another result row opens that row's drill-down. OpenKPIResults silences this while
    // it opens the results and then calls the drill-down itself.
    connect(d->qryKPIResults_, &db::DataSet::currentRowChanged, this, [this] {
        if (!d->drillDownSilenced)
            core::RunHandler([this] { OpenKPIDrillDown(); });
    });
    connect(d->qryStatsResults_, &db::DataSet::currentRowChanged, this, [this] {
        if (!d->drillDownSilenced)
            core::RunHandler([this] { OpenStatsDrillDown(); });
    });
}

// Frees the private data only; the pages belong to the tab widget.
TActivityKpiPages::~TActivityKpiPages() { delete d; }

QWidget *TActivityKpiPages::kpiPage() const { return d->kpi; }
QWidget *TActivityKpiPages::statisticsPage() const { return d->stats; }
QWidget *TActivityKpiPages::infoPage() const { return d->info; }

// Hides the tabs but keeps the pages in the tab widget, so indexOf still finds them when they are
// shown again.
void TActivityKpiPages::setPagesVisible(bool Visible)
{
    for (QWidget *page : {d->kpi, d->stats, d->info})
        d->pages->setTabVisible(d->pages->indexOf(page), Visible);
}

QString TActivityKpiPages::titleFor(QWidget *Page) const
{
    if (Page == d->kpi)
        return kKpiTitle;
    if (Page == d->stats)
        return kStatsTitle;
    if (Page == d->info)
        return kInfoTitle;
    return QString();
}

void TActivityKpiPages::OpenKPIResults()
{
    emit titleChanged(kKpiTitle);
    // Opening the results can change the current row. The flag must be up before that and stay up
    // until the one drill-down below is done, or the same statement could run more than once.
    d->drillDownSilenced = true;
    common::OpenStoredSelect(*d->qryKPIResults_, kKpiResultsSql, d->selection());
    OpenKPIDrillDown();
    d->drillDownSilenced = false;
}

void TActivityKpiPages::OpenKPIDrillDown()
{
    // The record number serves as the row index. With no results the name comes back empty, and
    // the lookup still runs with it.
    const QString name = textAt(d->qryKPIResults_, d->qryKPIResults_->recNo(), QStringLiteral("KPINAME"));
    QString query;
    try {
        query = Private::drillDownQuery(kKpiDrillDownSql, {{QStringLiteral("NAME"), name},
                                                           {QStringLiteral("TYPE"), d->centre->companyType()}});
    } catch (const db::DbError &) {
        return; // reported by the database's error handler
    }
    d->openDrillDown(query, d->qryKPIDrillDown_, d->DBViewKPIDrillDown);
}

void TActivityKpiPages::OpenStatsResults()
{
    emit titleChanged(kStatsTitle);
    d->drillDownSilenced = true;
    common::OpenStoredSelect(*d->qryStatsResults_, kStatsResultsSql, d->selection());
    OpenStatsDrillDown();
    d->drillDownSilenced = false;
}

void TActivityKpiPages::OpenStatsDrillDown()
{
    const QString name = textAt(d->qryStatsResults_, d->qryStatsResults_->recNo(), QStringLiteral("STATNAME"));
    QString query;
    try {
        query = Private::drillDownQuery(kStatsDrillDownSql, {{QStringLiteral("NAME"), name}});
    } catch (const db::DbError &) {
        // A failed lookup leaves the lower grid as it was, the same as for a KPI.
        return;
    }
    d->openDrillDown(query, d->qryStatsDrillDown_, d->DBViewStatsDrillDown);
}

// Runs in three steps: find the column for the company type, read the statement stored there, and
// open it. The sheet's rows are laid out again only when the statement differs from the last one
// opened, since another company of the same type has the same fields.
void TActivityKpiPages::OpenCompanyInfo()
{
    emit titleChanged(kInfoTitle);
    const QString column = infoColumnFor(d->centre->companyType());
    QString query;
    if (!column.isEmpty()) {
        try {
            // A column name cannot be bound as a parameter, so it is put into the text. It comes
            // from the fixed table in infoColumnFor, not from input.
            query = db::selectValue(core::companyDatabase(),
                                    QStringLiteral("select first 1 %1 from OPCENTRERULES order by SYSUNIQUEID").arg(column),
                                    {}, core::companyReadTransaction())
                        .toString();
        } catch (const db::DbError &) {
            return;
        }
    }
    // A statement stored with its own closing line break is the same
    // statement as the one the sheet was laid out from.
    const bool changed = common::RemoveTrailingLineBreak(d->infoSql) != common::RemoveTrailingLineBreak(query);
    // Without a statement the sheet is emptied, but infoSql and the rows stay. Coming back to the
    // former company type then needs no new layout.
    if (query.trimmed().isEmpty()) {
        d->qryCompanyInfo_->close();
        return;
    }
    if (!common::OpenStoredSelect(*d->qryCompanyInfo_, query, {{QStringLiteral("COMPANYNAME"), d->centre->companyName()}}))
        return;
    // Recorded only after a successful opening. Had a failed statement been recorded, the next try
    // would count as unchanged and the rows would not be laid out.
    d->infoSql = query;
    if (changed)
        common::BuildVerticalGridRowsFromDataset(d->vgInfo);
}

} // namespace crm

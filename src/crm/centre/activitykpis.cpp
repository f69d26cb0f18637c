#include "crm/centre/activitykpis.h"

#include "crm/centre/activitycontext.h"

#include <QTabWidget>
#include <QWidget>

namespace crm {

struct TActivityKpiPages::Private {
    IActivityCentre *centre = nullptr;
    QWidget *kpi = nullptr;
    QWidget *stats = nullptr;
    QWidget *info = nullptr;
};

TActivityKpiPages::TActivityKpiPages(IActivityCentre &Centre, QTabWidget &MainPages)
    : QObject(&MainPages), d(new Private)
{
    d->centre = &Centre;
    d->kpi = new QWidget;
    d->stats = new QWidget;
    d->info = new QWidget;
    MainPages.insertTab(1, d->kpi, QStringLiteral("KPI"));
    MainPages.insertTab(2, d->stats, QStringLiteral("Statistics"));
    MainPages.insertTab(3, d->info, QStringLiteral("Info"));
}

TActivityKpiPages::~TActivityKpiPages() { delete d; }

QWidget *TActivityKpiPages::kpiPage() const { return d->kpi; }
QWidget *TActivityKpiPages::statisticsPage() const { return d->stats; }
QWidget *TActivityKpiPages::infoPage() const { return d->info; }
void TActivityKpiPages::setPagesVisible(bool Visible) { Q_UNUSED(Visible); }
QString TActivityKpiPages::titleFor(QWidget *Page) const
{
    Q_UNUSED(Page);
    return QString();
}
void TActivityKpiPages::OpenKPIResults() {}
void TActivityKpiPages::OpenStatsResults() {}
void TActivityKpiPages::OpenCompanyInfo() {}

} // namespace crm

#pragma once
// The "KPI", "Statistics" and "Info" pages of the "Operations Centre": key
// figures and statistics of the selected company or area for the selected
// dates, each with a drill-down, and the company's information sheet. The
// figures come from database procedures and from statements the
// administrator stores; those run read-only and only when they are one
// select.

#include <QObject>
#include <QString>

class QTabWidget;
class QWidget;

namespace crm {

class IActivityCentre;

class TActivityKpiPages : public QObject {
    Q_OBJECT
public:
    // Adds the pages "KPI", "Statistics" and "Info" after "List" (index 0)
    // of the centre's main page control.
    TActivityKpiPages(IActivityCentre &Centre, QTabWidget &MainPages);
    ~TActivityKpiPages() override;

    QWidget *kpiPage() const;
    QWidget *statisticsPage() const;
    QWidget *infoPage() const;
    // Hidden for "Un-Assigned Emails" and "To Do".
    void setPagesVisible(bool Visible);
    // The top bar's title for the page in front ("Key Performance
    // Indicators", "Key Statistics", "Information"); empty for another page.
    QString titleFor(QWidget *Page) const;

    void OpenKPIResults();
    void OpenStatsResults();
    void OpenCompanyInfo();
    // The drill-down of the focused KPI or statistic; hidden when it has
    // no statement or no rows.
    void OpenKPIDrillDown();
    void OpenStatsDrillDown();

signals:
    // A page of ours came to the front: the centre shows the title.
    void titleChanged(const QString &Title);

private:
    struct Private;
    Private *d;
};

} // namespace crm

/*
 * Builds the budget screen mostly from data: a declaration starts as a copy of the shared job
 * list, replaces what differs, and is handed to the base form. The base form also receives two
 * callbacks, one that turns a line's style word into a lookup number and one that finds the month
 * a job's budget starts in. Adding a line first makes sure the Detail page is showing, so the line
 * falls to the current job. The window is opened through the shared opener, which works on one
 * file-level pointer.
 */
#include "jobs/frmjobbudgets.h"

#include "common/screenmenus.h"
#include "core/fieldlookups.h"
#include "jobs/frmjobhazards.h"
#include "platform/db/dataset.h"

#include <QDate>
#include <QHash>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace jobs {

namespace {

common::SubformDeclaration jobBudgets()
{
    // What is not assigned below keeps its shared value, among it the list order and the condition
    // on closed jobs. The header is replaced as a whole, so a field added to the shared header
    // does not appear here by itself.
    common::SubformDeclaration d = JobRecordsSubform();
    d.parent.header = {{QStringLiteral("ORDERNUMBER"), QStringLiteral("Order No"), QStringLiteral("edtOrderNumber"), 90},
                       {QStringLiteral("ORDERSTATUS"), QStringLiteral("Status"), QStringLiteral("edtStatus"), 80},
                       {QStringLiteral("ORDERDESCRIPTION"), QStringLiteral("Description"),
                        QStringLiteral("edtDescription"), 220},
                       {QStringLiteral("JOBTYPE"), QStringLiteral("Job Type"), QStringLiteral("edtJobType"), 100},
                       {QStringLiteral("INVOICESTYLE"), QStringLiteral("Invoice Style"), QStringLiteral("edtInvoiceStyle"),
                        120},
                       {QStringLiteral("CUSTOMER"), QStringLiteral("Customer"), QStringLiteral("edtCustomer"), 160},
                       {QStringLiteral("ORIGINALORDERAMOUNT"), QStringLiteral("Job Value"), QStringLiteral("edtJobValue"),
                        90},
                       {QStringLiteral("INVOICEDNETTAMOUNT"), QStringLiteral("Invoice Value"),
                        QStringLiteral("edtInvoiceValue"), 90}};
    // A lost job was never won: it has nothing to budget.
    d.listCondition = QStringLiteral("coalesce(ORDERSTATUS, '')<>'Lost'");
    d.formName = QStringLiteral("frmJobBudgets");
    d.caption = QStringLiteral("Job Budgets");
    d.storeName = QStringLiteral("JobBudgets");
    d.modal = false;
    d.table = QStringLiteral("JOBBUDGETS");
    // SYSUNIQUEID settles the order of lines with an equal SYSDATECREATED, so their order does not
    // shift from one read to the next.
    d.entrySelect = QStringLiteral("select * from JOBBUDGETS where ORDERNUMBER=:ORDERNUMBER "
                                   "order by SYSDATECREATED, SYSUNIQUEID");
    // "Task" picks from the job's own tasks.
    d.columns = BudgetLineColumns(QStringLiteral("JOBBUDGET_STYLE"), QStringLiteral("JOBBUDGET_STYLE2"),
                                  QStringLiteral("DS;qryMasterEntry_;ORDERNUMBER"));
    d.entryReadOnlyFields = {QStringLiteral("BUDGETTOTALVALUE")};
    d.windowSize = QSize(1200, 560);
    return d;
}

// A QPointer turns null when its window is destroyed, so a later call cannot reach a deleted form.
QPointer<TfrmJobBudgets> frmJobBudgets;

// The month of the job's order date; null without one.
QDate orderMonth(const QString &OrderNumber)
{
    const QDateTime ordered = core::GetDateFieldByKey(QStringLiteral("JOBHEADER"), QStringLiteral("ORDERDATE"),
                                                      OrderNumber, QStringLiteral("ORDERNUMBER"));
    // An invalid date and one not after ZeroDateTime both count as no date. The date comes back
    // whole: an order of 17 March gives 17 March, not 1 March.
    return ordered.isValid() && ordered.date() > core::ZeroDateTime().date() ? ordered.date() : QDate();
}

} // namespace

int JobBudgetStyleLookup(const QString &StyleField, const QString &Style)
{
    static const QHash<QString, int> lookups{{QStringLiteral("Task"), 3022},           {QStringLiteral("Line Type"), 1176},
                                             {QStringLiteral("Analysis Group"), 1027}, {QStringLiteral("Item Code"), 1004},
                                             {QStringLiteral("Descriptor Code"), 1047}, {QStringLiteral("Labour Code"), 1063}};
    const QString s = Style.trimmed();
    // Any field name other than BUDGETSTYLE is treated as the second style.
    const bool first = StyleField == QLatin1String("BUDGETSTYLE");
    // The word for "no value" depends on the style: "Job" gives 0 for the first style but -1 for
    // the second, and "None" the reverse.
    if (s.isEmpty() || s == QLatin1String(first ? "Job" : "None"))
        return 0;
    // A job's tasks break down only the first style.
    if (!first && s == QLatin1String("Task"))
        return -1;
    return lookups.value(s, -1);
}

TfrmJobBudgets::TfrmJobBudgets()
    : TBudgetLinesForm(jobBudgets(), {.styleLookup = &JobBudgetStyleLookup, .firstMonth = &orderMonth})
{
    // The company's reports of this screen, for the budget line current.
    btnReports = common::MakeReportsButton(pnlDBButtons, this, QStringLiteral("acBTNJobBudgetReports"),
                                           QStringLiteral("pumnuJobBudgetsReports"), pumnuJobBudgetsReports);
    memberButtonsLayout()->addWidget(btnReports);
}

void TfrmJobBudgets::acAddExecute()
{
    // A line is the current job's: its Detail page comes first.
    if (!onDetailPage() && !currentCode().isEmpty())
        pcMaster->setCurrentWidget(tsDetail);
    // Still not on Detail means there is no current job or the page change did not go through; no
    // line is added then.
    if (!onDetailPage())
        return;
    TBudgetLinesForm::acAddExecute();
    followStyles();
}

void ShowJobBudgets(const QString &OrderNumber)
{
    common::ShowSubformWith(frmJobBudgets, OrderNumber, [] { return new TfrmJobBudgets; });
}

} // namespace jobs

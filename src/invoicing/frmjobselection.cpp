/*
 * Lists the job orders that can be invoiced and returns the ones the user picks. loadJobs fills
 * the grid from JOBHEADER, the selection handler keeps the picked row numbers in m_order, and
 * acceptSelected turns those rows into order numbers for BuildSelectedJobs. Row numbers stay valid
 * as keys because the grid is filled once and is not sorted or changed afterwards.
 */
#include "invoicing/frmjobselection.h"

#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "invoicing/invoicelines.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace invoicing {

namespace {

// One entry serves as both the selected database column and the grid heading, so the two cannot
// get out of step. ORDERNUMBER must stay the first entry, since acceptSelected reads the order
// number from grid column 0.
struct JobColumn {
    const char *field;
    const char *caption;
};

// The job orders an invoice may be made of, oldest first.
const JobColumn kJobColumns[] = {
    {"ORDERNUMBER", "Order No"},
    {"ORDERSTATUS", "Status"},
    {"ORDERDATE", "Order Date"},
    {"ORDERDESCRIPTION", "Description"},
    {"JOBTYPE", "Job Type"},
    {"JOBSTYLE", "Job Style"},
    {"INVOICESTYLE", "Invoice Style"},
    {"BOOKINGSTATUS", "Print Status"},
    {"BILLINGCUSTOMER", "Billing Customer"},
    {"CUSTOMER", "Order Customer"},
    {"ORIGINALTOTALAMOUNT", "Order Total"},
    {"TOBEINVOICEDTOTALAMOUNT", "To Be Invoiced Total"},
    {"INVOICEDTOTALAMOUNT", "Invoiced Total"},
};

} // namespace

TfrmJobSelection::TfrmJobSelection(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmJobSelection"));
    setWindowTitle(QStringLiteral("Job Selection"));
    auto *column = new QVBoxLayout(this);
    column->addWidget(
        new QLabel(QStringLiteral("Use Ctrl && Shift keys with Arrow keys or mouse to multi select records"), this));
    grdJobs = new QTableWidget(this);
    grdJobs->setObjectName(QStringLiteral("grdJobs"));
    grdJobs->setColumnCount(int(std::size(kJobColumns)));
    QStringList captions;
    for (const JobColumn &c : kJobColumns)
        captions << QLatin1String(c.caption);
    grdJobs->setHorizontalHeaderLabels(captions);
    grdJobs->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdJobs->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The cells are for display only; acceptSelected takes the order number from the cell text, so
    // that text must not be editable.
    grdJobs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdJobs->verticalHeader()->hide();
    column->addWidget(grdJobs, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnAccept = new QPushButton(QStringLiteral("Accept Selected Jobs"), this);
    btnAccept->setObjectName(QStringLiteral("btnAccept"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnAccept);
    buttons->addWidget(btnCancel);
    column->addLayout(buttons);
    connect(btnAccept, &QPushButton::clicked, this, [this] { core::RunHandler([this] { acceptSelected(); }); });
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        m_selectedJobs.clear();
        reject();
    });
    loadJobs();
    // The rows in the order the user picked them: a row picked is added at
    // the end, one let go leaves the list.
    connect(grdJobs->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection &Selected, const QItemSelection &Deselected) {
                // Whole rows are selected, so the indexes hold one entry for each cell; looking at
                // column 0 alone counts a row once. Picking rows 4, 1 and 7 with Ctrl and then
                // letting go of 1 leaves 4, 7.
                for (const QModelIndex &i : Deselected.indexes())
                    if (i.column() == 0)
                        m_order.removeAll(i.row());
                for (const QModelIndex &i : Selected.indexes())
                    if (i.column() == 0 && !m_order.contains(i.row()))
                        m_order << i.row();
            });
    resize(900, 420);
}

void TfrmJobSelection::loadJobs()
{
    QString sql = QStringLiteral("select ");
    // The columns are selected in the order of kJobColumns, which lets the loop below use the grid
    // column number as the query's column number.
    for (qsizetype i = 0; i < qsizetype(std::size(kJobColumns)); ++i)
        sql += (i ? QStringLiteral(", ") : QString()) + QLatin1String(kJobColumns[i].field);
    sql += QStringLiteral(" from JOBHEADER where ORDERSTATUS in ('Open', 'InProgress', 'Finished', 'OnHold') "
                          "order by SYSUNIQUEID");
    db::Query q(&core::companyDatabase(), sql, core::companyReadTransaction());
    q.execute();
    while (q.next()) {
        const int row = grdJobs->rowCount();
        grdJobs->insertRow(row);
        for (int c = 0; c < grdJobs->columnCount(); ++c) {
            const QVariant v = q.value(c);
            QString shown = db::variantText(v);
            // Dates and timestamps both show as day, month and year, with the time of day dropped:
            // 5 March 2024 14:30 becomes 05/03/2024.
            if (v.metaType().id() == QMetaType::QDateTime || v.metaType().id() == QMetaType::QDate)
                shown = v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
            grdJobs->setItem(row, c, new QTableWidgetItem(shown));
        }
    }
    q.close();
}

// The order numbers go out in the order of picking, not of the grid. With nothing picked the
// dialog is still accepted, and BuildSelectedJobs gets an empty list.
void TfrmJobSelection::acceptSelected()
{
    QStringList jobs;
    for (int row : std::as_const(m_order))
        if (QTableWidgetItem *item = grdJobs->item(row, 0))
            jobs << item->text();
    // The list is stored before accept closes the dialog, as SelectJobOrdersForInvoicing reads it
    // straight after exec returns.
    m_selectedJobs = BuildSelectedJobs(jobs);
    accept();
}

QString SelectJobOrdersForInvoicing()
{
    TfrmJobSelection dialog(QApplication::activeWindow());
    dialog.exec();
    // The result is tested because Escape rejects the dialog without passing through the Cancel
    // button's handler.
    return dialog.result() == QDialog::Accepted ? dialog.selectedJobs() : QString();
}

} // namespace invoicing

/*
 * Lists the rows of a query in a read-only grid and hands back one number taken from the focused
 * row. The spec supplies the caption, SQL, table fields and grid columns, so one class serves
 * several lists. The constructor builds an empty table and grid, the first show loads them, and OK
 * or a double click accepts. RunAllocationLinkDialog owns the dialog's life and asks for the
 * result before deleting it.
 */
#include "purchasing/allocationlinkdialog.h"

#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/ui/dbgrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace purchasing {

TAllocationLinkDialog::TAllocationLinkDialog(const AllocationLinkSpec &Spec, const QString &Code,
                                             const QVariantMap &Params, QWidget *parent)
    : QDialog(parent), m_spec(Spec), m_code(Code), m_params(Params)
{
    setObjectName(Spec.formName);
    setWindowTitle(Spec.caption);
    setModal(true);
    // Naming the hints explicitly leaves a title bar without a close button.
    if (!Spec.closeBox)
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(560, 320);
    auto *layout = new QVBoxLayout(this);
    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    layout->addWidget(lblInfo);
    cxGrid1 = new ui::TGrid(QStringLiteral("cxGrid1"), this);
    DBView = cxGrid1->addTableView(QStringLiteral("DBView"));
    // Filtering and sorting stay off because focusedValue uses the grid's row number directly as
    // the table's row number.
    DBView->columnFiltering = false;
    DBView->columnSorting = false;
    DBView->gridMode = false;
    DBView->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBView->setSelectionMode(QAbstractItemView::SingleSelection);
    DBView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(cxGrid1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    buttons->addWidget(btnOk);
    layout->addLayout(buttons);

    tblJobAlloc_ = new db::MemTable(this);
    tblJobAlloc_->setObjectName(QStringLiteral("tblJobAlloc_"));
    // The fields must follow the order of the query's columns, since FormShow fills them by
    // position.
    for (const AllocationLinkSpec::Field &f : Spec.fields)
        tblJobAlloc_->addField(QLatin1String(f.name), f.type, f.size);
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(DBView, &QAbstractItemView::doubleClicked, this, [this] { DBViewCellDblClick(); });
}

// A dialog can be shown more than once. The flag is set before FormShow runs, so a repeated show
// cannot append the rows and columns again.
void TAllocationLinkDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    core::RunHandler([this] { FormShow(); });
}

void TAllocationLinkDialog::FormShow()
{
    // The prefix has to bring the opening bracket: "Order (" with code "A1" reads "Order (A1)".
    lblInfo->setText(m_spec.infoPrefix + m_code + QLatin1Char(')'));
    tblJobAlloc_->disableControls();
    {
        // The list shows again whatever the read did.
        auto resume = qScopeGuard([this] { tblJobAlloc_->enableControls(); });
        tblJobAlloc_->open();
        db::Query q(&core::companyDatabase(), m_spec.sql, core::companyReadTransaction());
        for (auto it = m_params.cbegin(); it != m_params.cend(); ++it)
            q.setParam(it.key(), it.value());
        q.execute();
        while (q.next()) {
            tblJobAlloc_->append();
            for (int i = 0; i < m_spec.fields.size(); ++i) {
                const AllocationLinkSpec::Field &f = m_spec.fields.at(i);
                const QVariant v = q.value(i);
                // Null stays null instead of turning into 0; other values of Double fields are
                // converted to a plain double.
                tblJobAlloc_->fieldByName(QLatin1String(f.name))
                    .setValue(db::isNullValue(v) || f.type != db::FieldType::Double ? v
                                                                                   : QVariant(db::variantDouble(v)));
            }
            tblJobAlloc_->post();
        }
        q.close();
        tblJobAlloc_->first();
    }
    // Attached after loading, so the grid meets a filled table.
    DBView->setDataSet(tblJobAlloc_);
    for (const AllocationLinkSpec::Column &c : m_spec.columns)
        DBView->addColumn(QLatin1String(c.field), QLatin1String(c.caption), c.width)->readOnly = true;
    // Focusing the first row lets OK return a row even when the user picks none.
    if (!tblJobAlloc_->isEmpty())
        DBView->setFocusedRow(0);
    DBView->setFocus();
}

void TAllocationLinkDialog::btnOkClick()
{
    accept();
}

void TAllocationLinkDialog::DBViewCellDblClick()
{
    // Goes through the button so that a double click and OK share one path.
    btnOk->click();
}

// Falls back to the table's current record when the grid has no focused row. 0 means there was no
// row to read.
double TAllocationLinkDialog::focusedValue(const QString &Field) const
{
    if (tblJobAlloc_->isEmpty())
        return 0;
    int row = DBView->focusedRow();
    if (row < 0)
        row = tblJobAlloc_->recNo();
    if (row < 0)
        return 0;
    return db::variantDouble(tblJobAlloc_->valueAt(row, Field));
}

double RunAllocationLinkDialog(QPointer<TAllocationLinkDialog> &Instance,
                               const std::function<TAllocationLinkDialog *()> &Make,
                               const std::function<double(TAllocationLinkDialog &)> &Result)
{
    // A dialog already open is brought forward, and this second call gives 0 without waiting.
    if (common::BringFormToFront(Instance.data()))
        return 0;
    Instance = Make();
    // Deletes the dialog on every way out, exceptions included. The QPointer clears itself if the
    // dialog dies earlier, which makes this delete harmless and the last line return 0.
    auto release = qScopeGuard([&Instance] { delete Instance.data(); });
    common::PrepareScreen(Instance.data(), -1, QString());
    Instance->exec();
    return Instance ? Result(*Instance) : 0;
}

} // namespace purchasing

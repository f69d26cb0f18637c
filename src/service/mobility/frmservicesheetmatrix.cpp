/*
 * Builds a screen with no entry page over SERVICESHEETMATRIX, so the grid is both the list of
 * rules and the place where they are typed. The declaration names the table and its columns; the
 * constructor hands it to the base form, opens the grid for editing and puts a button strip on
 * top. The strip and the grid work on the same data set, and updateActions corrects the Delete
 * button after the base form has set it.
 */
#include "service/mobility/frmservicesheetmatrix.h"

#include "common/frmsubform.h"
#include "common/recordscreen.h"
#include "common/screenprep.h"
#include "core/editrepository.h"
#include "platform/db/dataset.h"
#include "platform/ui/actionstrip.h"

#include <QBoxLayout>

namespace service {

namespace {

// A QPointer becomes null by itself when the form is destroyed, so a closed screen leaves no
// dangling pointer for the next opening.
QPointer<TfrmServiceSheetMatrix> frmServiceSheetMatrix;

ui::ColumnDecl lookupColumn(const char *Field, const char *Caption, int Lookup, int Width)
{
    return common::SubformLookupColumn(QLatin1String(Field), QLatin1String(Caption), Lookup, Width);
}

ui::ScreenDeclaration matrixDeclaration()
{
    ui::ScreenDeclaration d;
    // There is no order by, so the rules appear in whatever order the database returns them.
    d.master.selectSql = QStringLiteral("select * from SERVICESHEETMATRIX");
    d.master.updateTable = QStringLiteral("SERVICESHEETMATRIX");
    d.master.description = QStringLiteral("GoFirst");
    d.entryPage = false;
    d.listColumns = {common::SubformComboColumn(QStringLiteral("CUSTOMERORJOB"), QStringLiteral("Data Sheet Style"),
                                                QStringLiteral("CUSTOMER_JOB"), 130),
                     lookupColumn("JOBTYPE", "Job Type", 1049, 130),
                     lookupColumn("CUSTOMERTYPE", "Customer Type", 1028, 130),
                     lookupColumn("CUSTOMER", "Customer", 1015, 170),
                     lookupColumn("SUPPLIERTYPE", "Supplier Type", 1035, 130),
                     lookupColumn("SUPPLIER", "Supplier", 1001, 170),
                     lookupColumn("EMPLOYEENAME", "Employee", 1040, 140),
                     lookupColumn("STYLENAME", "Style Name", 1196, 170)};
    d.listPageCaption = QStringLiteral("Style Template Matrix");
    return d;
}

} // namespace

TfrmServiceSheetMatrix::TfrmServiceSheetMatrix(QWidget *parent)
    : TScreenForm(QStringLiteral("frmServiceSheetMatrix"), QStringLiteral("Style Template Matrix"), parent)
{
    declare(matrixDeclaration(), common::companyScreenContext());
    // These are second names for the base form's own data set and grid, not further objects, so
    // they are taken only after declare has run.
    qryMatrix_ = qryMaster_;
    DBMatrixView = DBView;
    DBView->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // With header sorting off, a click on a caption cannot rearrange the rows that are being
    // edited in place.
    DBView->setSortingEnabled(false);
    useStandardKeys();
    // The style chosen is what a rule is for: it takes the spare width.
    if (ui::TGridColumn *style = DBView->columnByFieldName(QStringLiteral("STYLENAME")))
        style->takesSpareWidth = true;
    auto *strip = new ui::TActionStrip(this, Qt::Horizontal);
    strip->addCloseButton();
    strip->addRecordButtons(MasterActions);
    strip->followDataSet(qryMaster_);
    if (auto *box = qobject_cast<QBoxLayout *>(layout()))
        box->insertWidget(0, strip);
    // Removing the last rule or opening an empty table must grey Delete, so the buttons are worked
    // out again after both.
    connect(qryMaster_, &db::DataSet::rowRemoved, this, [this] { updateActions(); });
    connect(qryMaster_, &db::DataSet::opened, this, [this] { updateActions(); });
    resize(1200, 520);
}

TfrmServiceSheetMatrix::~TfrmServiceSheetMatrix() = default;

void TfrmServiceSheetMatrix::updateActions()
{
    // The base runs first because it sets the same action; the check below then has the last word.
    // While a rule is being edited, the base's answer stands.
    TScreenForm::updateActions();
    // Delete works on a rule of the grid, whichever page that is.
    if (acDelete && qryMaster_ && !qryMaster_->isEditing())
        acDelete->setEnabled(qryMaster_->isActive() && !qryMaster_->isEmpty());
}

void ShowServiceSheetMatrix()
{
    common::OpenScreen(frmServiceSheetMatrix);
}

} // namespace service

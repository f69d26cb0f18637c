/*
 * The dialog edits one new row of COSTCENTRETRANSREPORT and starts the report on it. The
 * constructor opens the dataset, appends the row and sets its defaults before the form builder
 * binds the input fields to it. Print then posts the row, reads its REPORTID and passes that to
 * the output host, so the report's criteria travel through the table and not through the call.
 */
#include "invoicing/frmcostcentretrans.h"

#include "common/recordscreen.h"
#include "common/datasetops.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/outputhost.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/formspec.h"

#include <QApplication>
#include <QDate>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace invoicing {

namespace {

using namespace ui;

const GroupSpec kRequestFields{.name = "grpRequest", .columns = 2, .fields = {
    {.name = "edtDateFrom", .field = "TRANSACTIONDATEFROM", .kind = FieldKind::Date, .caption = "Transaction Date From"},
    {.name = "edtDateTo", .field = "TRANSACTIONDATETO", .kind = FieldKind::Date, .caption = "Transaction Date To"},
    lookupField("edtSpecificGroup", "SPECIFICGROUP", "Specific Cost Centre Group", 1107),
    lookupField("edtSpecificCostCentre", "SPECIFICCOSTCENTRE", "Specific Cost Centre", 1086),
    fieldOf(FieldKind::Check, "chbxDetail", "DETAILREPORTING", "Print Details")}};

} // namespace

TfrmCostCentreTrans::TfrmCostCentreTrans(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCostCentreTrans"));
    setWindowTitle(QStringLiteral("Cost Centre Transactions"));
    common::InstallFormServices();
    qryMasterEntry_ = new db::SqlDataSet(&core::companyDatabase(), this);
    qryMasterEntry_->setObjectName(QStringLiteral("qryMasterEntry_"));
    // The select is there for the table's columns; the row the user edits is the one appended
    // below, not one that was read.
    qryMasterEntry_->setSelectSql(QStringLiteral("select * from COSTCENTRETRANSREPORT where SYSUNIQUEID = -1"));
    qryMasterEntry_->setUpdateTable(QStringLiteral("COSTCENTRETRANSREPORT"));
    qryMasterEntry_->setKeyFields({QStringLiteral("SYSUNIQUEID")});
    // Reading uses the shared company read transaction, while the post goes through the main
    // module's write transaction.
    qryMasterEntry_->setTransaction(core::companyReadTransaction());
    qryMasterEntry_->setUpdateTransaction(core::dmModule()->WriteTransaction);
    qryMasterEntry_->open();
    qryMasterEntry_->append();
    // Qt turns the invalid QTime() into midnight, so both dates start as today at 00:00 and the
    // default period is the single current day.
    const QDateTime today(QDate::currentDate(), QTime());
    qryMasterEntry_->fieldByName(QStringLiteral("TRANSACTIONDATEFROM")).setValue(today);
    qryMasterEntry_->fieldByName(QStringLiteral("TRANSACTIONDATETO")).setValue(today);
    qryMasterEntry_->fieldByName(QStringLiteral("DETAILREPORTING")).setValue(0);

    auto *column = new QVBoxLayout(this);
    TFormBuilder builder(qryMasterEntry_);
    auto *fields = new QWidget(this);
    builder.fillGroup(kRequestFields, fields);
    column->addWidget(fields);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnPrint = new QPushButton(QStringLiteral("Print"), this);
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnPrint);
    buttons->addWidget(btnCancel);
    column->addLayout(buttons);
    connect(btnPrint, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnPrintClick(); }); });
    // Cancel only rejects the dialog. The appended row is not posted on this path.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmCostCentreTrans::btnPrintClick()
{
    common::PostDataSetWithRetry(*qryMasterEntry_);
    // A dataset still editing after the call means the row was not stored. Returning here keeps
    // the dialog open with the user's entries and starts no report without a stored request.
    if (qryMasterEntry_->isEditing())
        return;
    // Has to follow the post: nothing in this dialog assigns REPORTID, so before that there is no
    // number to rely on.
    const QString id = db::variantText(qryMasterEntry_->fieldByName(QStringLiteral("REPORTID")).value());
    core::OutputRunArgs args = core::OutputByName(QStringLiteral("Cost Centre Transactions"), 0);
    // The quotation marks are part of the value: for REPORTID 57 the text is "SCREENPARAM;57" with
    // the quotes included.
    args.ConditionValues = QStringLiteral("\"SCREENPARAM;%1\"").arg(id);
    args.PrinterName = QStringLiteral("Default");
    args.Copies = 1;
    args.DeviceIndex = 0;
    core::outputHost().RunOutputByName(args);
    // The constructor appends just one row, so one opening of the dialog stands for one request;
    // another report needs a new dialog.
    accept();
}

void ShowCostCentreTransactions()
{
    TfrmCostCentreTrans dialog(QApplication::activeWindow());
    dialog.exec();
}

} // namespace invoicing

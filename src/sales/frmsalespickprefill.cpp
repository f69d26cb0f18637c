/*
 * Asks for a sales order and a line date in a modal dialog, and separately reads the lines of an
 * order that are still to be picked. The dialog edits one row of an in-memory table: the
 * constructor binds the controls to it, FormShow adds the row, and a change of order number brings
 * in the description. "Create" posts the row and copies it into Result, which
 * SelectSalesPickPrefill hands back once the dialog closes. SalesPickPrefillLines shares no state
 * with the dialog and gets its order number as an argument.
 */
#include "sales/frmsalespickprefill.h"

#include "common/datasetops.h"
#include "common/rowreads.h"
#include "common/screenprep.h"
#include "core/editrepository.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace sales {

namespace {

constexpr int kSalesOrderLookup = 1092;

} // namespace

TfrmSalesPickPrefill::TfrmSalesPickPrefill(const QString &OrderNumber, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSalesPickPrefill"));
    setWindowTitle(QStringLiteral("Prefill Sales Order Pick Qty's"));
    tblPrefill_ = new db::MemTable(this);
    tblPrefill_->setObjectName(QStringLiteral("tblPrefill_"));
    using FT = db::FieldType;
    tblPrefill_->addField(QStringLiteral("OrderNumber"), FT::VarChar, 50);
    tblPrefill_->addField(QStringLiteral("Description"), FT::VarChar, 100);
    tblPrefill_->addField(QStringLiteral("LineDate"), FT::Timestamp);

    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    edtOrderNo = new ui::TButtonEdit(this);
    edtOrderNo->setObjectName(QStringLiteral("edtOrderNo"));
    edtOrderNo->setRepositoryItem(core::kEditOneButtonLookup);
    edtOrderNo->setTag(kSalesOrderLookup);
    edtOrderNo->setDataBinding(tblPrefill_, QStringLiteral("OrderNumber"));
    form->addRow(QStringLiteral("Order No"), edtOrderNo);
    auto *description = new ui::TDBEdit(this);
    description->setObjectName(QStringLiteral("edtDescription"));
    description->setDataBinding(tblPrefill_, QStringLiteral("Description"));
    description->setEnabled(false);
    edtDescription = description;
    form->addRow(QStringLiteral("Description"), description);
    auto *date = new ui::TDBDateEdit(this);
    date->setObjectName(QStringLiteral("dteDateToUse"));
    date->setDataBinding(tblPrefill_, QStringLiteral("LineDate"));
    dteDateToUse = date;
    form->addRow(QStringLiteral("Date to be used for lines"), date);
    layout->addLayout(form);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("Create"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnOKClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Assigned before FormShow runs, so an order number passed in gets its description the same
    // way as one typed by the user. The name test keeps the write to Description from starting
    // another lookup.
    tblPrefill_->onFieldChange = [this](db::DataSet &ds, db::Field &field) {
        if (field.name() == QLatin1String("OrderNumber") && ds.isEditing())
            OrderNoChange();
    };
    FormShow(OrderNumber);
}

// Runs from the constructor, not from a show event, so the row is there before the dialog appears.
// The date starts at midnight today and stays editable; a blank order number leaves the order
// editor enabled.
void TfrmSalesPickPrefill::FormShow(const QString &OrderNumber)
{
    tblPrefill_->open();
    tblPrefill_->append();
    tblPrefill_->fieldByName(QStringLiteral("LineDate")).setValue(QDate::currentDate().startOfDay());
    if (!OrderNumber.trimmed().isEmpty()) {
        tblPrefill_->fieldByName(QStringLiteral("OrderNumber")).setValue(OrderNumber);
        edtOrderNo->setEnabled(false);
    }
}

void TfrmSalesPickPrefill::OrderNoChange()
{
    tblPrefill_->fieldByName(QStringLiteral("Description"))
        .setValue(core::GetFieldValueByKey(QStringLiteral("SALESHEADER"), QStringLiteral("ORDERDESCRIPTION"),
                                           tblPrefill_->fieldByName(QStringLiteral("OrderNumber")).asString(),
                                           QStringLiteral("ORDERNUMBER"), true));
}

void TfrmSalesPickPrefill::btnOKClick()
{
    db::DataSet &ds = *tblPrefill_;
    const QString order = ds.fieldByName(QStringLiteral("OrderNumber")).asString();
    if (order.trimmed().isEmpty())
        throw db::UsageError("Please select a Sales Order No");
    // A row still in edit after this was not posted: the dialog then stays open and Result.Result
    // stays false.
    common::PostDataSetWithRetry(ds);
    if (ds.isEditing())
        return;
    // The values are copied out before the table closes, since the row can't be read afterwards.
    // The order number goes out as entered; trimming is used only for the blank test.
    Result.Result = true;
    Result.OrderNo = order;
    Result.Description = ds.fieldByName(QStringLiteral("Description")).asString();
    Result.LineDate = ds.fieldByName(QStringLiteral("LineDate")).value().toDateTime();
    ds.close();
    accept();
}

TSalesPickPrefill SelectSalesPickPrefill(const QString &OrderNumber)
{
    TfrmSalesPickPrefill dialog(OrderNumber);
    common::PrepareScreen(&dialog, -1, QString());
    dialog.exec();
    // result() is QDialog's own exit code, Result the answer filled by btnOKClick. Any exit other
    // than accept gives a default answer, whose Result is false.
    return dialog.result() == QDialog::Accepted ? dialog.Result : TSalesPickPrefill{};
}

// Ordered 10 with 4 picked leaves 6, so the line is returned; 10 with 10 picked leaves 0 and is
// not. Ordered -5 with -5 picked also leaves 0 but is returned through the ORDERQTY<0 test. Fields
// is joined straight after SYSUNIQUEID, hence its leading comma. A null CODETYPE fails the <>
// comparison, so such a line is left out.
QVector<QVariantMap> SalesPickPrefillLines(const QString &OrderNumber, const QString &Fields)
{
    // Fields are the table's own column names (GetAdditionalFieldNames).
    const QString sql =
        QStringLiteral("select CODETYPE, LINENUMBER, LINEDESCRIPTION, LINECODE, LINEUNIT, ORDERQTY, TOTALPICKEDQTY, ANALYSISCODE, SYSUNIQUEID")
        + Fields + QStringLiteral(" from SALESLINES where ORDERNUMBER=:ORDERNUMBER") + QLatin1Char(' ')
        + QStringLiteral("and CODETYPE<>:CODETYPE and ( ((ORDERQTY-TOTALPICKEDQTY)>0) or (ORDERQTY<0) ) order by LINENUMBER,LINECODE");
    return common::ReadRows(*core::companyReadTransaction(), sql,
                            {{QStringLiteral("ORDERNUMBER"), OrderNumber},
                             {QStringLiteral("CODETYPE"), QStringLiteral("Labour Code")}});
}

} // namespace sales

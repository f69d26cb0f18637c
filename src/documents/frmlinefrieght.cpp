/*
 * Works out a line's freight price from rows of weight and volume. The constructor wires the row
 * events and FormShow opens the data; from then on each posted row gets its rate in beforePost,
 * and calculateTotal adds the rates up again after a post or a delete. ShowLineFreight runs the
 * dialog and hands the sum back, and EnterCurrentLineFreight feeds it from the current order line.
 * The order line itself isn't written here: the caller gets the price and decides what to do with
 * it.
 */
#include "documents/frmlinefrieght.h"

#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "documents/frmlineqtydimensions.h"
#include "items/itemservices.h"
#include "items/pricing/pricereads.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace documents {

namespace {

// One dialog at a time is kept here; the pointer turns null by itself if the dialog is destroyed.
QPointer<TfrmLineFrieght> freightInstance;

const QString kFreightStore = QStringLiteral("LineFreight");
// The rows of a freight line among the line's breakdown rows.
const QString kFreightRowType = QStringLiteral("Descriptor Code");

db::Decimal freightDecimal(db::DataSet &Row, const char *Field)
{
    return items::pricing::decimalOf(Row.fieldByName(QLatin1String(Field)).value());
}

// Keeps the price table at a single row. The first call appends it and later calls edit it, so
// setting one price leaves the other as it was.
void showFreightPrice(db::MemTable &Prices, const char *Field, const db::Money &Value)
{
    if (Prices.recordCount() == 0)
        Prices.append();
    else
        Prices.edit();
    Prices.fieldByName(QLatin1String(Field)).setValue(QVariant::fromValue(Value));
    Prices.post();
}

} // namespace

// Both queries are only described here and stay closed, since their parameters are set in
// FormShow. The price table is different: it lives in memory and is opened and filled at once.
TfrmLineFrieght::TfrmLineFrieght(bool IsSalesLine, const QString &DescriptorCode, const db::Money &UnitPrice,
                                 qint64 LineId, const db::Decimal &ExchangeRate, QWidget *parent)
    : TLineRowsDialog(QStringLiteral("frmLineFrieght"), QStringLiteral("Line Freight"), kFreightStore,
                      QStringLiteral("Update Order Line Price with Calculated Price (F12)"), parent),
      m_code(DescriptorCode), m_lineId(LineId), m_exchangeRate(ExchangeRate)
{
    setMinimumSize(560, 380);
    resize(720, 440);
    auto *layout = new QVBoxLayout(this);

    qryDescriptor_ = new db::SqlDataSet(&core::companyDatabase(), this);
    qryDescriptor_->setObjectName(QStringLiteral("qryDescriptor_"));
    qryDescriptor_->setTransaction(core::companyReadTransaction());
    // clang-format off
    qryDescriptor_->setSelectSql(QStringLiteral(
        "select SYSUNIQUEID, DESCRIPTORCODE, DESCRIPTORDESCRIPTION,DESCRIPTORUNIT from DESCRIPTORMASTER where DESCRIPTORCODE=:DESCRIPTORCODE"
        " order by DESCRIPTORCODE"));
    // clang-format on

    tblPrices_ = new db::MemTable(this);
    tblPrices_->setObjectName(QStringLiteral("tblPrices_"));
    tblPrices_->addField(QStringLiteral("CURRENTUNITPRICE"), db::FieldType::Numeric, 18, 4);
    tblPrices_->addField(QStringLiteral("CALCULATEDUNITPRICE"), db::FieldType::Numeric, 18, 4);
    tblPrices_->open();
    showFreightPrice(*tblPrices_, "CURRENTUNITPRICE", UnitPrice);
    showFreightPrice(*tblPrices_, "CALCULATEDUNITPRICE", db::Money(0));

    // The boxes are bound to data sets and fill themselves: the prices from the memory row, the
    // descriptor once its query is opened.
    const auto readOnlyEdit = [this](QFormLayout *Form, const char *Name, const char *Caption, db::DataSet *DataSet,
                                     const char *Field) {
        auto *e = new ui::TDBEdit(this);
        e->setObjectName(QLatin1String(Name));
        e->setReadOnly(true);
        e->setDataBinding(DataSet, QLatin1String(Field));
        Form->addRow(QLatin1String(Caption), e);
        return e;
    };
    auto *descriptor = new QGroupBox(QStringLiteral("Descriptor"), this);
    descriptor->setObjectName(QStringLiteral("grpDescriptor"));
    auto *descriptorFields = new QFormLayout(descriptor);
    edtDescriptorCode = readOnlyEdit(descriptorFields, "edtDescriptorCode", "Descriptor Code", qryDescriptor_,
                                     "DESCRIPTORCODE");
    edtDescription = readOnlyEdit(descriptorFields, "edtDescription", "Description", qryDescriptor_,
                                  "DESCRIPTORDESCRIPTION");
    edtUnit = readOnlyEdit(descriptorFields, "edtUnit", "Unit", qryDescriptor_, "DESCRIPTORUNIT");
    auto *prices = new QFormLayout;
    edtCurrentPrice = readOnlyEdit(prices, "edtCurrentPrice", "Current Unit Price", tblPrices_, "CURRENTUNITPRICE");
    edtCalculatedPrice =
        readOnlyEdit(prices, "edtCalculatedPrice", "Calculated Unit Price", tblPrices_, "CALCULATEDUNITPRICE");
    for (ui::TDBEdit *money : {edtCurrentPrice, edtCalculatedPrice}) {
        money->setProperty("currencyEdit", true);
        money->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    auto *top = new QHBoxLayout;
    top->addWidget(descriptor, 1);
    top->addLayout(prices);
    layout->addLayout(top);

    // The table is the line kind's own, never a caller's text.
    const QString table = LineDimensionsTable(IsSalesLine ? 0 : 1);
    qryFreight_ = new db::SqlDataSet(&core::companyDatabase(), this);
    qryFreight_->setObjectName(QStringLiteral("qryFreight_"));
    qryFreight_->setTransaction(core::companyReadTransaction());
    // Rows are read in the shared read transaction, but changes go through the write transaction.
    qryFreight_->setUpdateTransaction(core::companyWriteTransaction());
    // A table name can't be a bound parameter, so it is put into the text; the line's id and the
    // row type stay parameters.
    qryFreight_->setSelectSql(QStringLiteral("select * from %1 where HEADERSYSUNIQUEID=:HEADERSYSUNIQUEID "
                                             "and CODETYPE=:CODETYPE order by SYSUNIQUEID")
                                  .arg(table));
    qryFreight_->setUpdateTable(table);
    qryFreight_->setKeyFields({QStringLiteral("SYSUNIQUEID")});
    qryFreight_->setKeyGenerator(QStringLiteral("SYSUNIQUEID"));
    // The order of these events matters: beforePost puts the rate into the row, so the sum taken
    // in afterPost already includes it.
    qryFreight_->onNewRecord = [this](db::DataSet &) { newRow(); };
    qryFreight_->beforePost = [this](db::DataSet &) { beforePost(); };
    qryFreight_->afterPost = [this](db::DataSet &) { calculateTotal(); };
    qryFreight_->afterDelete = [this](db::DataSet &) { calculateTotal(); };
    qryFreight_->afterScroll = [this](db::DataSet &) { updateActions(); };

    addRowsGrid(layout);
    DBView->setDataSet(qryFreight_);
    DBView->addColumn(QStringLiteral("DIMWEIGHT"), QStringLiteral("Weight"), 110);
    DBView->addColumn(QStringLiteral("DIMVOLUME"), QStringLiteral("Volume"), 110);
    // The database works each row's rate out.
    ui::TGridColumn *rate = DBView->addColumn(QStringLiteral("DIMRATE"), QStringLiteral("Calculated Rate"), 130);
    rate->readOnly = true;
    rate->properties.kind = ui::EditorKind::Currency;
    setRows(qryFreight_);
    addRowButtons(layout);
}

// A row's rate is looked up by the descriptor code, so rows can be added only when that descriptor
// was found. Before FormShow the query is closed and the answer is false.
bool TfrmLineFrieght::canAddRows() const
{
    return qryDescriptor_->isActive() && !qryDescriptor_->isEmpty();
}

void TfrmLineFrieght::FormShow()
{
    // Closing first lets the new parameter take effect on a fresh read, also when the form is
    // shown again.
    qryDescriptor_->close();
    qryDescriptor_->setParam(QStringLiteral("DESCRIPTORCODE"), m_code);
    qryDescriptor_->open();

    qryFreight_->close();
    qryFreight_->setParam(QStringLiteral("HEADERSYSUNIQUEID"), m_lineId);
    qryFreight_->setParam(QStringLiteral("CODETYPE"), kFreightRowType);
    qryFreight_->open();
    // calculateTotal goes by the rows loaded so far, so all of them must be fetched before it
    // runs.
    qryFreight_->fetchAll();
    // Opening the rows posts nothing, so the first total has to be asked for here.
    calculateTotal();
    DBView->setFocus();
}

// Ties a new row to its order line and puts the user on its weight cell.
void TfrmLineFrieght::newRow()
{
    db::DataSet &row = *qryFreight_;
    row.fieldByName(QStringLiteral("LINECODE")).setValue(m_code);
    row.fieldByName(QStringLiteral("HEADERSYSUNIQUEID")).setValue(m_lineId);
    // This must be the same value the select filters by, or the stored row would be gone at the
    // next opening.
    row.fieldByName(QStringLiteral("CODETYPE")).setValue(kFreightRowType);
    DBView->setFocus();
    // recNo can be below zero when there is no current row; qMax then picks row 0. Without a
    // weight column only the grid gets the focus.
    if (ui::TGridColumn *weight = DBView->columnByFieldName(QStringLiteral("DIMWEIGHT")))
        DBView->setCurrentIndex(
            DBView->model()->index(qMax(0, qryFreight_->recNo()), int(DBView->columns().indexOf(weight))));
}

// Works the rate out afresh at every post, so a changed weight or volume can't keep its old rate.
// A row that isn't posted again keeps the rate it was stored with, even if the order's exchange
// rate has changed since.
void TfrmLineFrieght::beforePost()
{
    db::DataSet &row = *qryFreight_;
    const db::Money rate = items::GetFreightRate(row.fieldByName(QStringLiteral("LINECODE")).asString(),
                                                 freightDecimal(row, "DIMWEIGHT"), freightDecimal(row, "DIMVOLUME"),
                                                 m_exchangeRate);
    row.fieldByName(QStringLiteral("DIMRATE")).setValue(QVariant::fromValue(rate));
}

void TfrmLineFrieght::calculateTotal()
{
    db::Money sum(0);
    if (qryFreight_->isActive())
        for (int r = 0; r < qryFreight_->recordCount(); ++r)
            sum = sum + items::pricing::decimalOf(qryFreight_->valueAt(r, QStringLiteral("DIMRATE")));
    m_calculated = sum;
    showFreightPrice(*tblPrices_, "CALCULATEDUNITPRICE", sum);
    updateActions();
}

TfrmLineFrieght *frmLineFrieght()
{
    return freightInstance.data();
}

// True only when the user accepted the price. UnitPrice is overwritten with the calculated price
// even after a cancel, so look at the result before using it; if the dialog was already open it
// stays unchanged.
bool ShowLineFreight(bool IsSalesLine, const QString &DescriptorCode, db::Money &UnitPrice, qint64 LineID,
                     const QString &CurrencyCode, const db::Decimal &ExchangeRate)
{
    // The modal pattern of the other line dialogs, prepared in the order's
    // currency.
    if (common::BringFormToFront(freightInstance.data()))
        return false;
    freightInstance = new TfrmLineFrieght(IsSalesLine, DescriptorCode, UnitPrice, LineID, ExchangeRate);
    // The dialog has no parent to delete it, so this guard does it on every way out, exceptions
    // included. It runs after the return value has been worked out, and deleting a null pointer
    // does no harm.
    const struct Release {
        ~Release() { delete freightInstance.data(); }
    } release;
    common::PrepareScreen(freightInstance.data(), -1, CurrencyCode);
    freightInstance->exec();
    // The dialog may have been destroyed while exec() ran its event loop; its price can't be read
    // then.
    if (!freightInstance)
        return false;
    UnitPrice = freightInstance->calculatedPrice();
    return freightInstance->accepted();
}

std::optional<db::Money> EnterCurrentLineFreight(bool IsSalesLine, db::SqlDataSet &Lines, const QString &CurrencyCode,
                                                 const db::Decimal &ExchangeRate)
{
    // Freight rows are stored under the line's SYSUNIQUEID, so there must be a current line, and
    // one that isn't in the middle of an edit.
    if (!Lines.isActive() || Lines.recNo() < 0 || Lines.isEditing())
        return std::nullopt;
    // This local copy goes in as the current price and comes back as the calculated one: 20.00 in,
    // with rates of 12.50 and 7.25, returns 19.75.
    db::Money price = freightDecimal(Lines, "ORDERUNITPRICE");
    if (!ShowLineFreight(IsSalesLine, Lines.fieldByName(QStringLiteral("LINECODE")).asString(), price,
                         db::variantInt64(Lines.fieldByName(QStringLiteral("SYSUNIQUEID")).value()), CurrencyCode,
                         ExchangeRate))
        return std::nullopt;
    return price;
}

} // namespace documents

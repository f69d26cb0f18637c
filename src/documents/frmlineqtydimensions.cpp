/*
 * Breaks one order line's quantity into measured rows and hands their total back to the line.
 * EnterCurrentLineQtyDimensions posts the line, checks that it is an item line and calls
 * EnterLineQtyDimensions, which runs the dialog modally and copies the total out if it was
 * accepted. Inside the dialog, FormShow points the query at the order kind's table and opens it;
 * after that the data set's events do the work: newRow fills the defaults, beforePost works out
 * the row's quantity and calculateTotal adds the rows again after a post or a delete.
 */
#include "documents/frmlineqtydimensions.h"

#include "common/datasetops.h"
#include "common/existencetests.h"
#include "common/gridlayouts.h"
#include "common/screenprep.h"
#include "core/editrepository.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "items/itemservices.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/decimal.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbgrid.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace documents {

namespace {

// A QPointer clears itself when the dialog is destroyed, so frmLineQtyDimensions answers null
// after closing and not a dangling pointer.
QPointer<TfrmLineQtyDimensions> dimensionsInstance;

const QString kDimensionsStore = QStringLiteral("LineDims");

QString numberText(double Value)
{
    return QString::number(Value, 'g', 15);
}

// A null measurement counts as zero, so a row can be worked out while some of its measurements are
// still unfilled.
db::Decimal measureOf(db::DataSet &Row, const char *Field)
{
    const QVariant v = Row.fieldByName(QLatin1String(Field)).value();
    return db::isNullValue(v) ? db::Decimal(0) : db::Decimal::fromDouble(db::variantDouble(v));
}

} // namespace

// FormShow takes a blank name as the sign that there is nothing to load, and leaves the dialog
// unfilled.
QString LineDimensionsTable(int OrderKind)
{
    switch (OrderKind) {
    case 0: return QStringLiteral("SALESLINEDIMLIST");
    case 1: return QStringLiteral("JOBLINEDIMLIST");
    case 2: return QStringLiteral("PURCHASELINEDIMLIST");
    default: return QString();
    }
}

// Builds the controls and wires the data set but opens nothing: the select depends on the order
// kind and is set in FormShow. The events are in place before the rows open, so the first row
// added already gets its defaults.
TfrmLineQtyDimensions::TfrmLineQtyDimensions(int OrderKind, const QString &ItemCode, double Qty,
                                             qint64 LineSysUniqueId, QWidget *parent)
    : TLineRowsDialog(QStringLiteral("frmLineQtyDimensions"), QStringLiteral("Line Qty Dimensions"), kDimensionsStore,
                      QStringLiteral("Update Order Line Qty with Calculated Qty (F12)"), parent),
      m_kind(OrderKind), m_itemCode(ItemCode), m_qty(Qty), m_lineId(LineSysUniqueId)
{
    setMinimumSize(600, 400);
    resize(820, 460);
    auto *layout = new QVBoxLayout(this);
    auto *info = new QFormLayout;
    const auto infoEdit = [this, info](const char *Name, const char *Caption) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(Name));
        e->setReadOnly(true);
        info->addRow(QLatin1String(Caption), e);
        return e;
    };
    edtItemCode = infoEdit("edtItemCode", "Item Code");
    edtItemDescription = infoEdit("edtItemDescription", "Description");
    edtCurrentQty = infoEdit("edtCurrentQty", "Current Order Line Qty");
    edtConversionFactor = infoEdit("edtConversionFactor", "Conversion Factor");
    layout->addLayout(info);

    addRowsGrid(layout);

    auto *total = new QFormLayout;
    edtTotalQty = new QLineEdit(this);
    edtTotalQty->setObjectName(QStringLiteral("edtTotalQty"));
    edtTotalQty->setReadOnly(true);
    total->addRow(QStringLiteral("Total Calculated Qty"), edtTotalQty);
    layout->addLayout(total);

    qryLineDims_ = new db::SqlDataSet(&core::companyDatabase(), this);
    qryLineDims_->setObjectName(QStringLiteral("qryLineDims_"));
    qryLineDims_->setTransaction(core::companyReadTransaction());
    // Rows are read in the shared read transaction and stored in the write transaction, each as it
    // is posted and not when the dialog closes.
    qryLineDims_->setUpdateTransaction(core::companyWriteTransaction());
    qryLineDims_->onNewRecord = [this](db::DataSet &) { newRow(); };
    qryLineDims_->beforePost = [this](db::DataSet &) { beforePost(); };
    qryLineDims_->afterPost = [this](db::DataSet &) { calculateTotal(); };
    // A delete does not pass through a post, so the total needs its own recalculation here.
    qryLineDims_->afterDelete = [this](db::DataSet &) { calculateTotal(); };
    qryLineDims_->afterScroll = [this](db::DataSet &) { updateActions(); };
    setRows(qryLineDims_);
    addRowButtons(layout);
}

// Fills the header edits, opens the line's rows and builds the grid for the item. It also settles
// m_itemExists, from which canAddRows answers: with a blank or unknown item code the stored rows
// are still listed, but canAddRows is false and the measurement columns stay hidden.
void TfrmLineQtyDimensions::FormShow()
{
    const QString table = LineDimensionsTable(m_kind);
    if (table.isEmpty())
        return;
    edtItemCode->setText(m_itemCode);
    edtCurrentQty->setText(numberText(m_qty));
    // The blank test comes first, so no lookup is made for a line without an item code.
    m_itemExists = !m_itemCode.trimmed().isEmpty()
                   && common::CheckRowCountByKey(QStringLiteral("ITEMMASTER"), QStringLiteral("ITEMCODE"), m_itemCode,
                                                 QStringLiteral("Exists"));
    if (m_itemExists) {
        edtItemDescription->setText(core::GetFieldValueByKey(QStringLiteral("ITEMMASTER"),
                                                             QStringLiteral("ITEMDESCRIPTION"), m_itemCode,
                                                             QStringLiteral("ITEMCODE")));
        edtConversionFactor->setText(numberText(core::GetFloatFieldByKey(
            QStringLiteral("ITEMMASTER"), QStringLiteral("QTYDIMCONVFACTOR"), m_itemCode, QStringLiteral("ITEMCODE"))));
    }

    // The table is the kind's own, never a caller's text. Only the item
    // rows: a line that was a freight line keeps its consignments there.
    qryLineDims_->close();
    // A row with a null CODETYPE counts as an item row: coalesce turns null into 'Item Code',
    // which matches the parameter, while a stored 'Descriptor Code' does not. Ordering by the key
    // keeps the rows in one steady order each time the dialog opens.
    qryLineDims_->setSelectSql(QStringLiteral("select * from %1 where HEADERSYSUNIQUEID = :HEADERSYSUNIQUEID "
                                              "and coalesce(CODETYPE, 'Item Code') = :CODETYPE order by SYSUNIQUEID")
                                   .arg(table));
    qryLineDims_->setUpdateTable(table);
    qryLineDims_->setKeyFields({QStringLiteral("SYSUNIQUEID")});
    qryLineDims_->setKeyGenerator(QStringLiteral("SYSUNIQUEID"));
    qryLineDims_->setParam(QStringLiteral("HEADERSYSUNIQUEID"), m_lineId);
    qryLineDims_->setParam(QStringLiteral("CODETYPE"), QStringLiteral("Item Code"));
    qryLineDims_->open();
    qryLineDims_->fetchAll();

    DBView->setDataSet(qryLineDims_);
    struct Column {
        const char *field, *caption, *uses;
        int width;
    };
    // "uses" names the ITEMMASTER flag that decides whether the column shows. Qty and Calc Qty
    // have none and so stay visible for every item.
    static const Column columns[] = {{"DIMQTY", "Qty", nullptr, 70},
                                     {"DIMLENGTH", "Length", "QTYDIMLENGTH", 80},
                                     {"DIMWIDTH", "Width", "QTYDIMWIDTH", 80},
                                     {"DIMDEPTH", "Depth", "QTYDIMDEPTH", 80},
                                     {"DIMPACKSIZE", "Pack Size", "QTYDIMPACKSIZE", 110},
                                     {"DIMCALCULATEDQTY", "Calc Qty", nullptr, 90}};
    for (const Column &c : columns) {
        const bool packSize = qstrcmp(c.field, "DIMPACKSIZE") == 0;
        ui::TGridColumn *column =
            DBView->addColumn(QLatin1String(c.field), QLatin1String(c.caption), c.width, packSize ? 3021 : 0);
        if (packSize)
            column->properties =
                core::RepositoryEditor(core::kParamGridOneButtonLookup, QStringLiteral("DS;qryLineDims_;LINECODE"));
        // A measurement the item does not use is hidden, not left out. beforePost still reads its
        // field, so a value stored there goes into the calculation even though the user does not
        // see it.
        if (c.uses)
            column->setVisible(m_itemExists
                               && core::GetBooleanFieldByKey(QStringLiteral("ITEMMASTER"), QLatin1String(c.uses),
                                                             m_itemCode, QStringLiteral("ITEMCODE")));
    }
    // The database works each row's quantity out.
    if (ui::TGridColumn *calculated = DBView->columnByFieldName(QStringLiteral("DIMCALCULATEDQTY")))
        calculated->readOnly = true;
    // Opening the rows raises neither afterPost nor afterDelete, so the first total has to be
    // asked for.
    calculateTotal();
    updateActions();
    DBView->setFocus();
}

// Runs as the data set's onNewRecord, while the row is being inserted and before the user types.
// DIMQTY starts at 1, so a single piece needs only its measurements filled in.
void TfrmLineQtyDimensions::newRow()
{
    db::DataSet &row = *qryLineDims_;
    row.fieldByName(QStringLiteral("LINECODE")).setValue(m_itemCode);
    row.fieldByName(QStringLiteral("DIMQTY")).setValue(1);
    // Ties the row to this order line. FormShow selects by this key, so a row stored without it
    // would not be found when the dialog is opened again.
    row.fieldByName(QStringLiteral("HEADERSYSUNIQUEID")).setValue(m_lineId);
    row.fieldByName(QStringLiteral("CODETYPE")).setValue(QStringLiteral("Item Code"));
    // An item measured in its one pack size starts every row in it.
    if (core::GetBooleanFieldByKey(QStringLiteral("ITEMMASTER"), QStringLiteral("QTYDIMPACKSIZE"), m_itemCode,
                                   QStringLiteral("ITEMCODE"))
        && common::CheckRowCountByKey(QStringLiteral("ITEMPACKSIZES"), QStringLiteral("ITEMCODE"), m_itemCode,
                                      QStringLiteral("OnlyOne")))
        row.fieldByName(QStringLiteral("DIMPACKSIZE"))
            .setValue(core::GetFieldValueByKey(QStringLiteral("ITEMPACKSIZES"), QStringLiteral("PACKSIZE"), m_itemCode,
                                               QStringLiteral("ITEMCODE")));
    // Puts the cursor in the new row's Qty cell, ready for typing. qMax turns a recNo of -1 into
    // row 0, since a negative row would give an invalid index.
    DBView->setFocus();
    if (ui::TGridColumn *qty = DBView->columnByFieldName(QStringLiteral("DIMQTY")))
        DBView->setCurrentIndex(
            DBView->model()->index(qMax(0, qryLineDims_->recNo()), int(DBView->columns().indexOf(qty))));
}

// Works out the row's quantity from its item, pack size and four measures, and writes it into the
// row before it is stored. Doing this ahead of the post means the saved row carries the figure and
// calculateTotal, which runs after the post, reads the new value.
void TfrmLineQtyDimensions::beforePost()
{
    db::DataSet &row = *qryLineDims_;
    const db::Decimal qty = items::CalculateDimensionQty(
        row.fieldByName(QStringLiteral("LINECODE")).asString(), row.fieldByName(QStringLiteral("DIMPACKSIZE")).asString(),
        measureOf(row, "DIMQTY"), measureOf(row, "DIMLENGTH"), measureOf(row, "DIMWIDTH"), measureOf(row, "DIMDEPTH"));
    row.fieldByName(QStringLiteral("DIMCALCULATEDQTY")).setValue(qty.toDouble());
}

// Adds the rows by index and does not move the cursor, so the user's current row stays where it
// is. Rows of 2.5 and 4 give 6.5; a closed or empty data set gives 0. FormShow's fetchAll matters
// here, as recordCount must cover all the line's rows and not just those the grid has shown.
void TfrmLineQtyDimensions::calculateTotal()
{
    double sum = 0;
    if (qryLineDims_->isActive())
        for (int r = 0; r < qryLineDims_->recordCount(); ++r)
            sum += db::variantDouble(qryLineDims_->valueAt(r, QStringLiteral("DIMCALCULATEDQTY")));
    m_total = sum;
    edtTotalQty->setText(QLocale().toString(sum, 'g', 15));
    updateActions();
}

TfrmLineQtyDimensions *frmLineQtyDimensions()
{
    return dimensionsInstance.data();
}

// Qty goes in as the quantity to show and comes out as the total.
bool EnterLineQtyDimensions(int OrderKind, const QString &ItemCode, double &Qty, qint64 LineSysUniqueId)
{
    bool taken = false;
    common::RunModalScreen(
        dimensionsInstance,
        [&] { return new TfrmLineQtyDimensions(OrderKind, ItemCode, Qty, LineSysUniqueId); },
        [&](TfrmLineQtyDimensions &d) {
            // This is the one place where taken and Qty change. If the dialog is closed without
            // the update action, or this callback is not run, the caller's quantity stays as it
            // was.
            taken = d.accepted();
            if (taken)
                Qty = d.totalQty();
        });
    return taken;
}

// Closed covers every case in which an item line is left as it was, including a line that could
// not be posted; NotItemLine is kept apart so that the caller can tell the user why no dialog came
// up.
LineDimensionsResult EnterCurrentLineQtyDimensions(int OrderKind, db::SqlDataSet &Lines)
{
    // The dialog works from the stored line, so pending edits are posted first. If the line is
    // still being edited afterwards the post did not go through, and opening the dialog would
    // attach rows to an unsaved line.
    if (Lines.isEditing()) {
        common::PostDataSetWithRetry(Lines);
        if (Lines.isEditing())
            return LineDimensionsResult::Closed;
    }
    // A negative recNo means there is no current line to read from.
    if (!Lines.isActive() || Lines.recNo() < 0)
        return LineDimensionsResult::Closed;
    if (Lines.fieldByName(QStringLiteral("CODETYPE")).asString() != QLatin1String("Item Code"))
        return LineDimensionsResult::NotItemLine;
    // With an ORDERQTY of 10 and rows that total 12.34561, qty is 10 on the way in and 12.34561 on
    // the way out, and the line is stored with 12.3456.
    double qty = db::variantDouble(Lines.fieldByName(QStringLiteral("ORDERQTY")).value());
    if (!EnterLineQtyDimensions(OrderKind, Lines.fieldByName(QStringLiteral("LINECODE")).asString(), qty,
                                db::variantInt64(Lines.fieldByName(QStringLiteral("SYSUNIQUEID")).value())))
        return LineDimensionsResult::Closed;
    Lines.edit();
    // Order quantities are held to four places.
    Lines.fieldByName(QStringLiteral("ORDERQTY")).setValue(QVariant::fromValue(db::Decimal::fromDouble(qty, 4)));
    common::PostDataSetWithRetry(Lines);
    return LineDimensionsResult::Taken;
}

} // namespace documents

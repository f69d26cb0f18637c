/*
 * Puts a second grid of order lines under the rule grid and ties the two together. The lines query
 * takes its key from the current rule, and a new line is given that key as it is created. Keyboard
 * focus decides which grid is current: the event filter sees it arrive, pending edits of the other
 * grid are posted, and the record buttons then follow through actionDataSet. The rule's style
 * decides whether the lines can be used at all, and a line's type decides its pick list and
 * whether its unit can be typed.
 */
#include "items/pricing/frmorderpricingmatrix.h"

#include "common/datasetops.h"
#include "common/screenprep.h"
#include "core/editrepository.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFrame>

namespace items {

namespace {

QPointer<TfrmOrderPricingMatrix> frmOrderPricingMatrix;

const QString kStyle = QStringLiteral("ORDERPRICESTYLE");
const QString kCodeType = QStringLiteral("CODETYPE");
const QString kLineCode = QStringLiteral("LINECODE");
const QString kLineUnit = QStringLiteral("LINEUNIT");

QList<ui::ColumnDecl> ruleColumns()
{
    ui::ColumnDecl value{"ORDERPRICEVALUE", "Value From", 90};
    ui::ColumnDecl valueTo{"ORDERPRICEVALUETO", "Value To", 90};
    ui::ColumnDecl discount{"FIXEDDISCOUNT", "Fixed Discount", 90};
    return {MatrixComboColumn("ORDERPRICELEVEL", "Matrix Level", 110, QStringLiteral("DISCOUNT_LEVEL")),
            MatrixLookupColumn("ORDERPRICELEVELCODE", "Matrix Level Name", 1015, 140),
            MatrixComboColumn("PRODUCTLEVEL", "Product Level", 110, QString()),
            MatrixLookupColumn("PRODUCTLEVELCODE", "Product Level Code", 1004, 130),
            MatrixLookupColumn("SUBCATEGORY", "Sub Category", 3011, 100, kMatrixCodeParams),
            MatrixLookupColumn("PRODUCTLEVELUNIT", "Product Level Unit", 1002, 90, kMatrixCodeParams),
            MatrixComboColumn("ORDERPRICEFOR", "Based On", 100, QStringLiteral("ORDERPRICE_FOR")),
            value,
            valueTo,
            MatrixComboColumn("ORDERPRICESTYLE", "Style", 110, QStringLiteral("ORDERPRICE_STYLE")),
            discount,
            MatrixDateColumn("ORDERPRICESTARTDATE", "Start Date"),
            MatrixDateColumn("ORDERPRICEFINISHDATE", "Finish Date"),
            {"MATRIXDESCRIPTION", "Matrix Description", 220}};
}

// The current grid has a 2-pixel frame, the other none.
void frameView(ui::TGridDBTableView *View, bool Current)
{
    View->setFrameShape(Current ? QFrame::Box : QFrame::NoFrame);
    View->setLineWidth(Current ? 2 : 0);
}

} // namespace

TfrmOrderPricingMatrix::TfrmOrderPricingMatrix(QWidget *parent)
    : TPricingMatrixScreen(QStringLiteral("frmOrderPricingMatrix"), QStringLiteral("Order Pricing Matrix"),
                           QStringLiteral("ORDERPRICEMATRIX"), QStringLiteral("ORDERPRICELEVEL"),
                           QStringLiteral("ORDERPRICELEVELCODE"), ruleColumns(), parent)
{
    // Read-only is decided per row from that row's own style, so two rules in the same grid can
    // differ in whether their fixed discount can be typed.
    if (ui::TGridColumn *discount = DBView->columnByFieldName(QStringLiteral("FIXEDDISCOUNT")))
        discount->cellStyle = [this](int row, ui::TGridColumn::CellStyle &style) {
            style.readOnly = !FixedDiscountEditable(ruleText(row, kStyle));
        };

    // The lines of the rule shown.
    ui::DataSetDecl lines;
    // The parameter has the name of the rule's key field and is filled through the master source
    // set below, so the lines shown change with the current rule.
    lines.selectSql = QStringLiteral("select * from ORDERPRICELINES where HEADERSYSUNIQUEID = :SYSUNIQUEID");
    lines.updateTable = QStringLiteral("ORDERPRICELINES");
    lines.fetchSize = 0;
    qryLines_ = addDataSet(QStringLiteral("qryLines_"), lines);
    qryLines_->setMasterSource(qryMaster_);
    cxGridLines = new ui::TGrid(QStringLiteral("cxGridLines"), m_body);
    DBViewLines = cxGridLines->addTableView(QStringLiteral("DBViewLines"));
    DBViewLines->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                 | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // Carries over the field, caption, width, tag and editor properties. Any other setting of a
    // declaration has to be made on the returned column, as is done for the unit's cell style.
    const auto add = [this](const ui::ColumnDecl &c) {
        ui::TGridColumn *col = DBViewLines->addColumn(c.field, c.caption, c.width, c.tag);
        col->properties = c.properties;
        return col;
    };
    add(MatrixComboColumn("CODETYPE", "Line Type", 110, QStringLiteral("ORDERPRICE_CODETYPE")));
    add(MatrixLookupColumn("LINECODE", "Line Code", 1004, 130));
    // The parameter text names the dataset as it was registered with addDataSet above, and its
    // code field. A rename of either has to be made in both places.
    add(MatrixLookupColumn("LINEUNIT", "Unit", 3000, 80, QStringLiteral("DS1;qryLines_;LINECODE;")))->cellStyle =
        [this](int row, ui::TGridColumn::CellStyle &style) {
            style.readOnly = !OrderPriceLineUnitEditable(lineText(row, kCodeType));
        };
    add({"LINEDESCRIPTION", "Description", 220});
    add(MatrixComboColumn("QTYMETHOD", "Qty Method", 120, QStringLiteral("ORDERPRICE_QTYMETHOD")));
    add({"LINEQTY", "Qty", 70});
    ui::ColumnDecl price{"UNITPRICE", "Unit Price", 90};
    price.properties.kind = ui::EditorKind::Currency;
    add(price);
    add(MatrixComboColumn("PRICETAX", "Price is", 80, QStringLiteral("PRICING_TAX")));
    ui::ColumnDecl notes{"LINENOTES", "Line Notes", 200};
    notes.properties.kind = ui::EditorKind::Memo;
    add(notes);
    DBViewLines->setDataSet(qryLines_);
    if (auto *box = qobject_cast<QBoxLayout *>(m_body->layout()))
        box->addWidget(cxGridLines, 1);

    // Without the rule's key the line would not be found again by the select above. The starting
    // type is the one followLine also assumes when there is no line.
    qryLines_->onNewRecord = [this](db::DataSet &line) {
        line.fieldByName(QStringLiteral("HEADERSYSUNIQUEID")).setValue(qryMaster_->fieldByName(QStringLiteral("SYSUNIQUEID")).value());
        line.fieldByName(kCodeType).setValue(QStringLiteral("Item Code"));
        line.fieldByName(QStringLiteral("UNITPRICE")).setValue(0);
    };
    qryLines_->afterInsert = [this](db::DataSet &) {
        followLine();
        DBViewLines->setFocus();
    };
    qryLines_->onFieldChange = [this](db::DataSet &, db::Field &f) { lineFieldChanged(f); };
    // Moving to another line can change the type, and moving to another rule can change the style,
    // so both dependent states are worked out again on each move.
    connect(qryLines_, &db::DataSet::currentRowChanged, this, [this] { followLine(); });
    connect(qryMaster_, &db::DataSet::currentRowChanged, this, [this] { ApplyStyleRules(); });
    // After a delete in either grid, Delete stays offered only while rules
    // remain.
    for (db::SqlDataSet *ds : {qryMaster_, qryLines_})
        ds->afterDelete = [this](db::DataSet &) {
            if (acDelete)
                acDelete->setEnabled(qryMaster_->recordCount() > 0);
        };
    followActionDataSet(qryLines_);
    watchPendingChanges(qryLines_);
    // Both views report their focus events to eventFilter, which is what switches the current
    // grid.
    DBView->installEventFilter(this);
    DBViewLines->installEventFilter(this);
    // Must come after both views and qryLines_ exist, because it frames the two views and
    // refreshes the buttons for the chosen dataset.
    MakeGridCurrent(false);
    resize(1300, 640);
}

db::SqlDataSet *TfrmOrderPricingMatrix::actionDataSet() const
{
    // The rules are returned while qryLines_ is still null, as it is until the constructor has
    // added that dataset.
    return m_linesCurrent && qryLines_ ? qryLines_ : qryMaster_;
}

void TfrmOrderPricingMatrix::MakeGridCurrent(bool Lines)
{
    // The grid being left is posted before the flag changes. If that post throws, the old grid
    // stays current and keeps its frame, so the buttons still act on the row that could not be
    // stored. Entering the lines in this way also stores a pending rule before a line is added to
    // it.
    db::SqlDataSet *other = Lines ? qryMaster_ : qryLines_;
    if (other && other->isEditing())
        common::PostDataSetWithRetry(*other);
    m_linesCurrent = Lines;
    frameView(DBView, !Lines);
    frameView(DBViewLines, Lines);
    updateActions();
}

void TfrmOrderPricingMatrix::ApplyStyleRules()
{
    // A rule still being typed counts as a rule even when the record count is zero. Without any
    // rule the style stays empty and the lines are disabled.
    const bool has = qryMaster_->isActive() && (qryMaster_->recordCount() > 0 || qryMaster_->isEditing());
    const QString style = has ? ruleText(qryMaster_->recNo(), kStyle) : QString();
    cxGridLines->setEnabled(has && OrderPriceLinesEnabled(style));
    // Repainted because the fixed discount cell takes its read-only state from the style.
    DBView->viewport()->update();
}

bool TfrmOrderPricingMatrix::eventFilter(QObject *watched, QEvent *event)
{
    // Focus returning to the grid that is already current is ignored, so nothing is posted
    // needlessly. The event is passed on to the base class in either case.
    if (event->type() == QEvent::FocusIn && (watched == DBView || watched == DBViewLines)) {
        const bool lines = watched == DBViewLines;
        if (lines != m_linesCurrent)
            runGuarded([this, lines] { MakeGridCurrent(lines); });
    }
    return TPricingMatrixScreen::eventFilter(watched, event);
}

QString TfrmOrderPricingMatrix::lineText(int Row, const QString &Field) const
{
    if (!qryLines_->isActive())
        return QString();
    // The row being edited is read through its fields, so that a type just chosen counts before
    // the line is stored.
    if (qryLines_->isEditing() && Row == qryLines_->recNo())
        return qryLines_->fieldByName(Field).asString();
    return qryLines_->valueAt(Row, Field).toString();
}

// The code's pick list by the line type of the line shown.
void TfrmOrderPricingMatrix::followLine()
{
    const bool has = qryLines_->isActive() && (qryLines_->recordCount() > 0 || qryLines_->isEditing());
    const QString type = has ? lineText(qryLines_->recNo(), kCodeType) : QStringLiteral("Item Code");
    // The tag selects the pick list for the whole column, not for one row, so it has to be set
    // again whenever the current line or its type changes.
    if (ui::TGridColumn *code = DBViewLines->columnByFieldName(kLineCode))
        code->setTag(OrderPriceLineCodeLookup(type));
    DBViewLines->viewport()->update();
}

void TfrmOrderPricingMatrix::lineFieldChanged(db::Field &Field)
{
    // Changes made while the defaults below are being filled in are ignored, as are changes that
    // do not come from an edit.
    if (m_settingLine || !qryLines_->isEditing())
        return;
    if (Field.name().compare(kCodeType, Qt::CaseInsensitive) == 0) {
        followLine();
        return;
    }
    if (Field.name().compare(kLineCode, Qt::CaseInsensitive) != 0)
        return;
    m_settingLine = true;
    // The destructor lowers the flag even when the lookup or a setValue throws. A flag left raised
    // would make the screen ignore later changes of type and code.
    struct Done {
        bool &flag;
        ~Done() { flag = false; }
    } done{m_settingLine};
    // Both texts are written whatever the lookup finds, so a new code replaces a description or
    // unit typed earlier.
    QString description;
    QString unit;
    OrderPriceLineCodeDefaults(qryLines_->fieldByName(kCodeType).asString(), Field.asString(), description, unit);
    qryLines_->fieldByName(QStringLiteral("LINEDESCRIPTION")).setValue(description);
    qryLines_->fieldByName(kLineUnit).setValue(unit);
}

void ShowOrderPricingMatrix()
{
    // The level rules and the style rules are applied explicitly on opening, so the grids do not
    // have to wait for a first row change or edit to be right.
    common::OpenScreen(frmOrderPricingMatrix, {}, [](TfrmOrderPricingMatrix &f) {
        f.restoreSize();
        f.ApplyLevelRules();
        f.ApplyStyleRules();
    });
}

} // namespace items

/*
 * Turns an OrderClosingDeclaration into an editable grid screen with a button strip. The
 * constructor derives the column list and the select from the declaration, hands both to
 * declare(), then adds the buttons and the related link. The fill procedure runs from the
 * listShown callback, and the user's ticks and dates go into the work table through qryMaster_.
 * CloseSelectedOrders passes the close procedure no arguments, so the ticks must be stored in that
 * table before it runs.
 */
#include "documents/orderclosingscreen.h"

#include "common/listgrid.h"
#include "common/screenmenus.h"
#include "common/screenprep.h"
#include "core/dbroutines.h"
#include "core/messagedialog.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbgrid.h"

#include <QApplication>
#include <QBoxLayout>
#include <QPushButton>
#include <QToolButton>

namespace documents {

namespace {

ui::ColumnDecl closingColumn(const QString &Field, const QString &Caption, int Width, bool ReadOnly)
{
    return ui::ColumnDecl{.field = Field, .caption = Caption, .width = Width, .readOnly = ReadOnly};
}

// The append order is the order of the returned list. Read-only columns go through the add lambda;
// the ones that take input are built singly because they need an editor kind or come ready-made
// from the declaration.
QList<ui::ColumnDecl> closingColumns(const OrderClosingDeclaration &Declaration)
{
    ui::ColumnDecl selected = closingColumn(Declaration.selectedField, QStringLiteral("Selected"), 60, false);
    selected.properties.kind = ui::EditorKind::CheckBox;
    QList<ui::ColumnDecl> columns{selected};
    // An entry without a width gets the 90 of OrderClosingColumn: "ORDERNUMBER" becomes 90 wide,
    // "ORDERSTATUS" keeps its 80.
    const auto add = [&columns](const QList<OrderClosingColumn> &List) {
        for (const OrderClosingColumn &c : List)
            columns << closingColumn(QLatin1String(c.field), QLatin1String(c.caption), c.width, true);
    };
    add({{"ORDERNUMBER", "Order No"}, {"ORDERSTATUS", "Status", 80}, {"ORDERDATE", "Order Date"}});
    add(Declaration.whatColumns);
    add({{"REQUIREDDATE", "Required Date"}, {"ORDERSTARTDATE", "Start Date"}, {"ORDERFINISHDATE", "Finish Date"}});
    add(Declaration.figureColumns);
    ui::ColumnDecl closeDate = closingColumn(Declaration.closeDateField, QStringLiteral("Close Date"), 90, false);
    closeDate.properties.kind = ui::EditorKind::Date;
    columns << closeDate;
    // Each column is taken by value, so readOnly can be cleared whatever the declaration says
    // without touching the const declaration.
    for (ui::ColumnDecl c : Declaration.furtherEditable) {
        c.readOnly = false;
        columns << c;
    }
    ui::ColumnDecl allowed = closingColumn(QStringLiteral("ALLOWEDTOCLOSE"), QStringLiteral("Allow Close"), 70, false);
    allowed.properties.kind = ui::EditorKind::CheckBox;
    columns << allowed;
    return columns;
}

} // namespace

TOrderClosingScreen::TOrderClosingScreen(const OrderClosingDeclaration &Declaration, QWidget *parent)
    : TScreenForm(Declaration.formName, Declaration.caption, parent), m_declaration(Declaration)
{
    ui::ScreenDeclaration d;
    // The table name is the declaration's own, never a user's text; the
    // rows are this workstation's.
    d.master.selectSql = QStringLiteral("select * from ") + Declaration.table
        + QStringLiteral(" where CONNECTIONID = CURRENT_CONNECTION order by ORDERNUMBER");
    d.master.updateTable = Declaration.table;
    d.master.description = QStringLiteral("GoFirst");
    d.entryPage = false;
    d.listColumns = closingColumns(Declaration);
    ui::ScreenDataContext context = common::companyScreenContext();
    // The callback runs after the constructor's argument may be gone, so it captures its own copy
    // of the procedure name, not a reference to Declaration.
    const QString fill = Declaration.fillProcedure;
    context.listShown = [fill](ui::TScreenForm &form) {
        // The candidates are read afresh each time the screen opens; a
        // failed fill still shows what the table holds.
        try {
            core::ExecuteStoredProcedure(fill);
        } catch (const std::exception &e) {
            core::ReportHandlerError(e);
        }
        if (form.DBView)
            common::SetListGrid(form.DBView, false);
    };
    // The lines below use DBView and qryMaster_ without a null test, so they must stay after this
    // call.
    declare(d, context);
    DBView->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // Rows are the procedure's: the user neither adds nor removes them.
    qryMaster_->beforeInsert = [](db::DataSet &) { throw db::Abort(); };

    auto *strip = new ui::TActionStrip(this, Qt::Horizontal);
    const QList<QPushButton *> record = strip->addRecordButtons(MasterActions);
    // The two buttons are picked by object name and null entries are skipped.
    for (QPushButton *b : record)
        if (b && (b->objectName() == QLatin1String("btnAdd") || b->objectName() == QLatin1String("btnDelete")))
            b->hide();
    btnCloseOrders = new QPushButton(Declaration.closeCaption, strip);
    btnCloseOrders->setObjectName(QStringLiteral("btnCloseOrders"));
    strip->addWidget(btnCloseOrders);
    // CloseSelectedOrders lets errors out, and Qt does not support an exception passing from a
    // slot into its event loop, hence the call through RunHandler.
    connect(btnCloseOrders, &QPushButton::clicked, this, [this] { core::RunHandler([this] { CloseSelectedOrders(); }); });
    btnCancelScreen = new QPushButton(QStringLiteral("Cancel"), strip);
    btnCancelScreen->setObjectName(QStringLiteral("btnCancelScreen"));
    strip->addWidget(btnCancelScreen);
    connect(btnCancelScreen, &QPushButton::clicked, this, [this] { close(); });
    btnRelated = common::MakeRelatedButton(strip, linksMenu());
    strip->addWidget(btnRelated, true);
    // Both lambdas read the current row when they are called, so the link follows the grid; the
    // condition is false while there is no order number.
    common::AddRelatedLink(this, MasterActions, linksMenu(), Declaration.relatedAction, Declaration.relatedCaption,
                           Declaration.relatedRoutine, [this] { return QVariantList{currentOrderNumber()}; },
                           [this] { return !currentOrderNumber().isEmpty(); });
    // Index 0 puts the strip ahead of what the layout already holds.
    if (auto *box = qobject_cast<QBoxLayout *>(layout()))
        box->insertWidget(0, strip);
    useStandardKeys();
    resize(1300, 600);
}

// Empty when the dataset is closed or has no rows. A row in editing counts even at a record count
// of 0, because its fields can already be read.
QString TOrderClosingScreen::currentOrderNumber() const
{
    if (!qryMaster_->isActive() || (qryMaster_->recordCount() == 0 && !qryMaster_->isEditing()))
        return QString();
    return qryMaster_->fieldByName(QStringLiteral("ORDERNUMBER")).asString();
}

void TOrderClosingScreen::CloseSelectedOrders()
{
    // A save writes the cell still open for editing to its row and stores
    // the row: the tick being edited counts. A refused save stops here.
    acSaveExecute();
    // Still being in editing is how a refused save shows here. Without this test the procedure
    // would run on the stored row, which lacks the refused change.
    if (qryMaster_->isEditing())
        return;
    // Qt stacks override cursors, so this one needs exactly one restore on each way out.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        core::ExecuteStoredProcedure(m_declaration.closeProcedure);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        // Rethrowing skips close(), so the screen stays open with its rows.
        throw;
    }
    QApplication::restoreOverrideCursor();
    close();
}

} // namespace documents

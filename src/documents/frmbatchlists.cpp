/*
 * Turns the lines of a stored list into lines of a target document such as an order or a POS sale.
 * However a list code is entered, it ends in edtListCodePropertiesEditValueChanged, which copies
 * the list into the memory table qryDetailLines_ and sets HistoryList and OrderPad, the two flags
 * that decide what the grid shows and how lines are chosen. The user ticks lines or changes
 * quantities in that table, and for a POS sale this also asks for stock. btnCreateClick then
 * gathers the chosen rows with takenRows and hands them to runAndClose. The flag m_inRules is
 * raised while code changes the table, so that such changes do not set off the POS stock question.
 */
#include "documents/frmbatchlists.h"

#include "common/commonsettings.h"
#include "common/existencetests.h"
#include "common/frmqrylookup.h"
#include "common/gridlayouts.h"
#include "common/listgrid.h"
#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/progress.h"
#include "documents/batchlistrules.h"
#include "items/itemservices.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/ui/dbgrid.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace documents {

namespace {

const QString kStore = QStringLiteral("BatchLists");
// This field exists only in the memory table; the list procedures do not return it.
const QString kSelect = QStringLiteral("SelectLine");
const QString kNoStock = QStringLiteral("Sorry - There is no stock of this Item");

// The columns the list procedures give, in the order they are read.
struct LineField {
    const char *name;
    db::FieldType type;
    int size;
};
// One table serves for the memory table's fields, the select list and the copying of rows by
// position. A new entry therefore needs a column of that name from each of the three list
// procedures. Size counts for the text fields and is 0 for the others.
const LineField kLineFields[] = {
    {"LISTGROUP", db::FieldType::VarChar, 50},     {"LINENUMBER", db::FieldType::Integer, 0},
    {"CODETYPE", db::FieldType::VarChar, 30},      {"LINECODE", db::FieldType::VarChar, 50},
    {"LINEDESCRIPTION", db::FieldType::VarChar, 255}, {"LINEUNIT", db::FieldType::VarChar, 15},
    {"LINEQTY", db::FieldType::Double, 0},         {"ITEMGRADE", db::FieldType::VarChar, 50},
    {"ITEMCOLOUR", db::FieldType::VarChar, 50},    {"ITEMSIZE", db::FieldType::VarChar, 50},
    {"SYSUNIQUEID", db::FieldType::BigInt, 0},     {"ORDERNUMBER", db::FieldType::VarChar, 15},
    {"ORDERDATE", db::FieldType::Timestamp, 0},    {"ORDERQTY", db::FieldType::Double, 0},
    {"LINKEDCATALOGUENAME", db::FieldType::VarChar, 50}, {"SERIALNO", db::FieldType::VarChar, 30},
    {"EXPIRYDATE", db::FieldType::Timestamp, 0},   {"BATCHNO", db::FieldType::VarChar, 50},
    {"REVISIONNO", db::FieldType::VarChar, 10},    {"WAREHOUSECODE", db::FieldType::VarChar, 50},
    {"LOCATIONCODE", db::FieldType::VarChar, 50},  {"SPECIALINSTRUCTIONS", db::FieldType::VarChar, 250},
    {"ONHANDQTY", db::FieldType::Double, 0},       {"AVAILABLEQTY", db::FieldType::Double, 0},
    {"FREEQTY", db::FieldType::Double, 0},
};

QString text(db::DataSet &d, const char *field)
{
    return d.fieldByName(QLatin1String(field)).asString();
}

} // namespace

// btnCreate and btnCancel are not made here, only placed in the bottom row.
TfrmBatchLists::TfrmBatchLists(const BatchTarget &Target, const QString &ListCode, QWidget *parent)
    : TfrmBatchEntry(BatchFlavour::Lists, Target, parent), ListCode(ListCode)
{
    setObjectName(QStringLiteral("frmBatchLists"));
    setWindowTitle(QStringLiteral("Batch Entry - Lists"));
    setMinimumSize(650, 500);
    resize(760, 540);

    auto *layout = new QVBoxLayout(this);
    gbListSelection = new QGroupBox(QStringLiteral("List Selection"), this);
    gbListSelection->setObjectName(QStringLiteral("gbListSelection"));
    auto *header = new QHBoxLayout(gbListSelection);
    header->addWidget(new QLabel(QStringLiteral("List Code"), gbListSelection));
    edtListCode = new QComboBox(gbListSelection);
    edtListCode->setObjectName(QStringLiteral("edtListCode"));
    // Editable, so a code can be typed even when the drop-down is empty; its entries are read when
    // the box gets the focus.
    edtListCode->setEditable(true);
    edtListCode->setMinimumWidth(140);
    header->addWidget(edtListCode);
    btnListCode = new QPushButton(QStringLiteral("..."), gbListSelection);
    btnListCode->setObjectName(QStringLiteral("btnListCode"));
    btnListCode->setFixedWidth(28);
    header->addWidget(btnListCode);
    header->addWidget(new QLabel(QStringLiteral("Description"), gbListSelection));
    edtListDescription = new QLineEdit(gbListSelection);
    edtListDescription->setObjectName(QStringLiteral("edtListDescription"));
    edtListDescription->setEnabled(false);
    edtListDescription->setMinimumWidth(160);
    header->addWidget(edtListDescription, 1);
    lblMultiplyBy = new QLabel(QStringLiteral("Multiply Contents by"), gbListSelection);
    lblMultiplyBy->setObjectName(QStringLiteral("lblMultiplyBy"));
    header->addWidget(lblMultiplyBy);
    edtMultiplyBy = new QLineEdit(QStringLiteral("1"), gbListSelection);
    edtMultiplyBy->setObjectName(QStringLiteral("edtMultiplyBy"));
    edtMultiplyBy->setFixedWidth(60);
    header->addWidget(edtMultiplyBy);
    btnReCalculate = new QPushButton(QStringLiteral("Re Calculate"), gbListSelection);
    btnReCalculate->setObjectName(QStringLiteral("btnReCalculate"));
    header->addWidget(btnReCalculate);
    layout->addWidget(gbListSelection);

    gbListContents = new QGroupBox(QStringLiteral("List Contents"), this);
    gbListContents->setObjectName(QStringLiteral("gbListContents"));
    auto *contents = new QVBoxLayout(gbListContents);
    qryDetailLines_ = new db::MemTable(this);
    qryDetailLines_->setObjectName(QStringLiteral("qryDetailLines_"));
    cxGrid = new ui::TGrid(QStringLiteral("cxGrid"), gbListContents);
    DBView = cxGrid->addTableView(QStringLiteral("DBView"));
    DBView->gridMode = false;
    // Grid row numbers are used directly as record numbers of qryDetailLines_, for reading values,
    // moving to a record and testing the filter, so the rows have to stay in the table's order.
    DBView->columnSorting = false;
    defineLines();
    contents->addWidget(cxGrid);
    layout->addWidget(gbListContents, 1);

    auto *buttons = new QHBoxLayout;
    btnSelectAll = new QPushButton(QStringLiteral("Select All Contents"), this);
    btnSelectAll->setObjectName(QStringLiteral("btnSelectAll"));
    btnSelectAll->setProperty("tag", 1);
    btnDeselectAll = new QPushButton(QStringLiteral("De-Select All Contents"), this);
    btnDeselectAll->setObjectName(QStringLiteral("btnDeselectAll"));
    btnDeselectAll->setProperty("tag", 0);
    buttons->addWidget(btnSelectAll);
    buttons->addWidget(btnDeselectAll);
    buttons->addStretch();
    buttons->addWidget(btnCreate);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    auto *f3 = new QAction(this);
    f3->setShortcut(QKeySequence(Qt::Key_F3));
    // F3 opens the list lookup wherever the focus is in this window.
    f3->setShortcutContext(Qt::WindowShortcut);
    addAction(f3);
    connect(f3, &QAction::triggered, this, [this] { core::RunHandler([this] { edtListCodePropertiesButtonClick(); }); });
    connect(btnListCode, &QPushButton::clicked, this,
            [this] { core::RunHandler([this] { edtListCodePropertiesButtonClick(); }); });
    // editingFinished comes on Enter and on leaving the box, activated on a choice from the
    // drop-down. The same code can thus be reported more than once; the handler drops the repeats
    // by comparing with m_loadedCode.
    connect(edtListCode->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { core::RunHandler([this] { edtListCodePropertiesEditValueChanged(); }); });
    connect(edtListCode, &QComboBox::activated, this,
            [this] { core::RunHandler([this] { edtListCodePropertiesEditValueChanged(); }); });
    edtListCode->installEventFilter(this);
    connect(edtMultiplyBy, &QLineEdit::editingFinished, this,
            [this] { core::RunHandler([this] { tblListData_MultiplyByChange(); }); });
    connect(btnSelectAll, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnCheckAllClick(1); }); });
    connect(btnDeselectAll, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnCheckAllClick(0); }); });
    // Connected after defineLines has given the view its data, because Qt gives a view a new
    // selection model whenever its model is set. Only moves within one row are passed on; a step
    // to another row is ignored.
    connect(DBView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &Current, const QModelIndex &Previous) {
                if (Current.isValid() && Previous.isValid() && Current.row() == Previous.row())
                    core::RunHandler([=, this] { DBViewFocusedItemChanged(Previous.column(), Current.row(), Current.column()); });
            });
    // Reports changes made by code as well as by the user; lineFieldChanged sorts them out with
    // m_inRules.
    qryDetailLines_->onFieldChange = [this](db::DataSet &, db::Field &Field) { lineFieldChanged(Field.name()); };

    // Comes after the resize above, so that a stored size takes the place of the 760 by 540
    // default.
    common::RestoreFormSizeFromRegistry(this, kStore);
    common::PlaceNewScreen(this);
    keepEnterForTheFields();
}

// Edits in these columns change the memory table alone, not the stored list; takenRows carries
// them into the new lines.
void TfrmBatchLists::defineLines()
{
    for (const LineField &f : kLineFields)
        qryDetailLines_->addField(QLatin1String(f.name), f.type, f.size);
    // Added last, so that the fields from kLineFields keep the positions 0 to 24 by which the rows
    // are filled.
    qryDetailLines_->addField(kSelect, db::FieldType::Boolean);
    DBView->setDataSet(qryDetailLines_);
    struct Col {
        const char *field;
        const char *caption;
        int width;
        bool readOnly;
    };
    // ExtendedQty is no field of the table: its value is calculated for display, which is also why
    // it is read-only.
    const Col cols[] = {
        {"SelectLine", "Select", 50, false},          {"LINEQTY", "Per Qty", 70, false},
        {"ExtendedQty", "Extended Qty", 80, true},    {"LINEUNIT", "Unit", 60, false},
        {"CODETYPE", "Component Type", 110, false},   {"LINECODE", "Component Code", 120, false},
        {"LINEDESCRIPTION", "Description", 200, false}, {"ONHANDQTY", "OnHand Qty", 80, true},
        {"AVAILABLEQTY", "Available Qty", 80, true},  {"FREEQTY", "Free Qty", 70, true},
        {"LISTGROUP", "Group", 80, true},             {"ITEMGRADE", "Grade", 60, true},
        {"ITEMCOLOUR", "Colour", 60, true},           {"ITEMSIZE", "Size", 60, true},
        {"ORDERNUMBER", "Order No", 80, true},        {"ORDERDATE", "Order Date", 90, true},
        {"ORDERQTY", "Order Qty", 70, true},          {"SPECIALINSTRUCTIONS", "Special Instructions", 160, false},
    };
    for (const Col &c : cols) {
        ui::TGridColumn *col = DBView->addColumn(QLatin1String(c.field), QLatin1String(c.caption), c.width);
        col->readOnly = c.readOnly;
        if (QLatin1String(c.field) == kSelect) {
            col->properties.kind = ui::EditorKind::CheckBox;
            col->properties.postImmediately = true;
        }
    }
    column("ExtendedQty")->calculatedValue = [this](int Row) -> QVariant { return qryDetailLines_CalcFields(Row); };
    column("LINEDESCRIPTION")->takesSpareWidth = true;
}

// The callers use the result without a null test, so Field has to be one of the columns added in
// defineLines.
ui::TGridColumn *TfrmBatchLists::column(const char *Field) const
{
    return DBView->columnByFieldName(QLatin1String(Field));
}

void TfrmBatchLists::showEvent(QShowEvent *Event)
{
    TfrmBatchEntry::showEvent(Event);
    // A show event can come again, for instance after the window was hidden; the flag keeps
    // FormShow from resetting the factor and loading the list a second time.
    if (m_shown)
        return;
    m_shown = true;
    // After the screen is up, so that a pick-list opened now sits on it.
    QMetaObject::invokeMethod(this, [this] { core::RunHandler([this] { FormShow(); }); }, Qt::QueuedConnection);
}

void TfrmBatchLists::FormShow()
{
    common::SetListGrid(DBView, false);
    // The number and its text are set together, since the text is only read back when the user
    // finishes editing it.
    MultiplyBy = 1;
    edtMultiplyBy->setText(QStringLiteral("1"));
    column("SPECIALINSTRUCTIONS")->setVisible(Target.Kind == btJobOrder || Target.Kind == btSalesOrder);
    showMode();
    edtListCode->setFocus();
    // A list code given by the caller is loaded at once; without one the lookup opens. Setting the
    // text from code sends neither editingFinished nor activated, so the handler is called
    // directly.
    if (!ListCode.trimmed().isEmpty()) {
        edtListCode->setEditText(ListCode.trimmed());
        edtListCodePropertiesEditValueChanged();
    } else {
        edtListCodePropertiesButtonClick();
    }
}

void TfrmBatchLists::FormClose()
{
    common::SaveGridLayout(this, cxGrid, DBView, QString());
    common::SaveFormSizeToRegistry(this, kStore);
}

// The grid layout and form size are saved before the base class closes the screen.
void TfrmBatchLists::done(int Result)
{
    core::RunHandler([this] { FormClose(); });
    TfrmBatchEntry::done(Result);
}

bool TfrmBatchLists::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == edtListCode && Event->type() == QEvent::FocusIn)
        core::RunHandler([this] { edtListCodeEnter(); });
    // The focus event is only observed and goes on to the base class, so the combo box still
    // handles it.
    return TfrmBatchEntry::eventFilter(Watched, Event);
}

void TfrmBatchLists::edtListCodePropertiesButtonClick()
{
    // Stays empty when nothing is chosen, and the list already loaded then remains. The condition
    // depends on the kind of target, and PARTY is passed along as a parameter.
    QString chosen;
    common::LookupRecord(QStringLiteral("LISTMASTER"), QStringLiteral("LISTCODE, LISTDESCRIPTION"),
                         QStringLiteral("T,T,"), QStringLiteral("List Code,Description,"), QStringLiteral("LISTCODE"),
                         QStringLiteral("LISTCODE"), QStringLiteral("Select a List"), QString(),
                         ListPickCondition(Target.Kind), QStringLiteral("LISTCODE"), QString(), QString(), QString(),
                         -1, chosen, {{QStringLiteral("PARTY"), Target.Party}});
    if (chosen.trimmed().isEmpty())
        return;
    edtListCode->setEditText(chosen.trimmed());
    edtListCodePropertiesEditValueChanged();
}

// Reads the codes afresh on each entry to the box, so lists added meanwhile appear. With the
// setting off no query runs, and codes are typed or looked up.
void TfrmBatchLists::edtListCodeEnter()
{
    if (!common::commonSettings().UseEditLookupItems)
        return;
    // Clearing the box also wipes its edit text, and the first item added would become the current
    // one. What was typed is therefore kept here and put back after the fill.
    const QString typed = edtListCode->currentText();
    edtListCode->clear();
    db::Query q(&core::companyDatabase(),
                QStringLiteral("select LISTCODE from LISTMASTER where ") + ListPickCondition(Target.Kind, false)
                    + QStringLiteral(" order by LISTCODE"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("PARTY"), Target.Party);
    q.execute();
    while (q.next())
        edtListCode->addItem(db::variantText(q.value(0)));
    q.close();
    edtListCode->setEditText(typed);
}

void TfrmBatchLists::edtListCodePropertiesEditValueChanged()
{
    const QString code = edtListCode->currentText().trimmed();
    // An empty code leaves the present list standing. A repeat of the loaded code is ignored too,
    // as a reload would throw away the ticks and changed quantities.
    if (code.isEmpty() || code == m_loadedCode)
        return;
    m_loadedCode = code;
    ListCode = code;
    qryDetailLines_->disableControls();
    // The destructor switches the controls back on however the function is left, an exception
    // included.
    struct Release {
        db::DataSet *d;
        ~Release() { d->enableControls(); }
    } release{qryDetailLines_};
    qryDetailLines_->close();
    // Needed before the SQL is built: it selects the procedure, the filter, the sorting and the
    // parameters.
    HistoryList = core::GetBooleanFieldByKey(QStringLiteral("LISTMASTER"), QStringLiteral("GENERATEDFROMHISTORY"), code,
                                             QStringLiteral("LISTCODE"));
    const int kind = Target.Kind;
    const QString columns = [] {
        QStringList names;
        for (const LineField &f : kLineFields)
            names << QLatin1String(f.name);
        return names.join(QLatin1Char(','));
    }();
    QString sql;
    // The history flag is tested first, so a history list used in a POS sale is read with
    // RETURN_LISTHISTORY and not with the POS procedure.
    if (HistoryList)
        sql = QStringLiteral("select %1 from RETURN_LISTHISTORY(:LISTCODE, :PARTY, :ORDERNUMBER, :STYLE)").arg(columns);
    else if (kind == btPOSSale)
        sql = QStringLiteral("select %1 from RETURN_POSINVENTORYLIST(:LISTCODE)").arg(columns);
    else
        sql = QStringLiteral("select %1 from RETURN_LIST(:LISTCODE)").arg(columns);
    QStringList where;
    // The two filters are independent. An ordinary list for a sales order leaves out labour lines
    // but keeps catalogue lines, while for a POS sale it is the other way round. A history list is
    // spared the labour filter, not the catalogue one.
    if (!HistoryList && kind == btSalesOrder)
        where << QStringLiteral("CODETYPE <> 'Labour Code'");
    // catalogue lines go only to job, sales and purchase orders and to
    // supplier and sales invoices
    const bool catalogues = kind == btJobOrder || kind == btSalesOrder || kind == btPurchaseOrder
                            || kind == btSupplierInvoiceBatch || kind == btSalesInvoice;
    if (!catalogues)
        where << QStringLiteral("CODETYPE <> 'Catalogue Code'");
    if (!where.isEmpty())
        sql += QStringLiteral(" where ") + where.join(QStringLiteral(" and "));
    // History lists keep the order in which the procedure returns them.
    if (!HistoryList)
        sql += QStringLiteral(" order by LINENUMBER, CODETYPE, LINECODE");
    db::Query q(&core::companyDatabase(), sql, core::companyReadTransaction());
    q.setParam(QStringLiteral("LISTCODE"), code);
    // These three parameters occur only in the history statement, so they are set for it alone.
    if (HistoryList) {
        q.setParam(QStringLiteral("PARTY"), Target.Party);
        q.setParam(QStringLiteral("ORDERNUMBER"), Target.OrderNumber);
        q.setParam(QStringLiteral("STYLE"), ListHistoryOrderStyle(kind));
    }
    q.execute();
    qryDetailLines_->open();
    // Without this flag, filling LINEQTY for a POS sale would ask for stock on row after row. It
    // stays up until the function returns.
    m_inRules = true;
    struct Lower {
        bool &flag;
        ~Lower() { flag = false; }
    } lower{m_inRules};
    const int fieldCount = int(std::size(kLineFields));
    while (q.next()) {
        qryDetailLines_->append();
        // Query column i goes to table field i; this holds because both come from kLineFields in
        // the same order.
        for (int i = 0; i < fieldCount; ++i)
            qryDetailLines_->field(i).setValue(q.value(i));
        // Lines start unticked, so nothing is created from an ordinary list until the user
        // chooses.
        qryDetailLines_->fieldByName(kSelect).setValue(false);
        qryDetailLines_->post();
    }
    q.close();
    qryDetailLines_->first();
    OrderPad = core::GetFieldValueByKey(QStringLiteral("LISTMASTER"), QStringLiteral("LISTSTYLE"), code,
                                        QStringLiteral("LISTCODE"), true)
               == QLatin1String("Order Pad");
    ListDescription = core::GetFieldValueByKey(QStringLiteral("LISTMASTER"), QStringLiteral("LISTDESCRIPTION"), code,
                                               QStringLiteral("LISTCODE"), true);
    edtListDescription->setText(ListDescription);
    // Must follow the reading of HistoryList and OrderPad, which decide the columns and buttons
    // shown.
    showMode();
    DBView->setFocus();
    common::FocusFirstGridItem(cxGrid);
}

// On an Order Pad the quantity itself is the choice, so the tick column, the tick buttons and the
// factor are hidden and the code, unit and description are locked. The order columns appear only
// for history lists. Also called before a list is loaded, to set the starting state.
void TfrmBatchLists::showMode()
{
    for (const char *history : {"ORDERNUMBER", "ORDERDATE", "ORDERQTY"})
        column(history)->setVisible(HistoryList);
    for (QWidget *w : {static_cast<QWidget *>(btnSelectAll), static_cast<QWidget *>(btnDeselectAll),
                       static_cast<QWidget *>(lblMultiplyBy), static_cast<QWidget *>(edtMultiplyBy),
                       static_cast<QWidget *>(btnReCalculate)})
        w->setVisible(!OrderPad);
    column("ExtendedQty")->setVisible(!OrderPad);
    column("SelectLine")->setVisible(!OrderPad);
    for (const char *field : {"CODETYPE", "LINECODE", "LINEUNIT", "LINEDESCRIPTION"})
        column(field)->readOnly = OrderPad;
    DBView->columnsChanged();
}

void TfrmBatchLists::tblListData_MultiplyByChange()
{
    bool ok = false;
    const double factor = edtMultiplyBy->text().trimmed().toDouble(&ok);
    if (!ok) {
        core::ShowMessageDialog(QStringLiteral("Please enter a number to multiply the contents by"),
                                core::MsgKind::Information, ui::BtnOK);
        edtMultiplyBy->setText(QString::number(MultiplyBy));
        return;
    }
    // The stored quantities are not touched, so factors do not build up: a line of 4 shows 8 with
    // factor 2, and 12 when the factor then becomes 3.
    MultiplyBy = factor;
    // The extended quantities follow the factor.
    DBView->viewport()->update();
}

// Gives zero-based record numbers. Lines hidden by the grid's filter are missing, so they are
// neither ticked by the buttons nor created, even if they were ticked before the filter was set.
QList<int> TfrmBatchLists::shownRows() const
{
    QList<int> rows;
    if (!qryDetailLines_->isActive())
        return rows;
    for (int r = 0; r < qryDetailLines_->recordCount(); ++r)
        if (DBView->rowPassesFilter(r))
            rows << r;
    return rows;
}

void TfrmBatchLists::btnCheckAllClick(int Tag)
{
    if (!qryDetailLines_->isActive())
        return;
    // A change still being typed is posted before the loop below moves to other records.
    if (qryDetailLines_->isEditing())
        qryDetailLines_->post();
    const int current = qryDetailLines_->recNo();
    qryDetailLines_->disableControls();
    struct Release {
        db::DataSet *d;
        ~Release() { d->enableControls(); }
    } release{qryDetailLines_};
    // Keeps a tick set here from opening the stock question for each line of a POS sale.
    m_inRules = true;
    struct Lower {
        bool &flag;
        ~Lower() { flag = false; }
    } lower{m_inRules};
    for (int r : shownRows()) {
        qryDetailLines_->moveTo(r);
        // A line with no quantity is not ticked, and loses a tick it had: with quantities 2, 0 and
        // 5, Select All ticks the first and third.
        const bool tick = Tag == 1 && qryDetailLines_->fieldByName(QStringLiteral("LINEQTY")).asDouble() != 0;
        if (qryDetailLines_->fieldByName(kSelect).asBool() == tick)
            continue;
        qryDetailLines_->edit();
        qryDetailLines_->fieldByName(kSelect).setValue(tick);
        qryDetailLines_->post();
    }
    // Returns to the line the user was on; a negative number means there was none.
    if (current >= 0)
        qryDetailLines_->moveTo(current);
}

// Makes quantity entry on an Order Pad run down the list: going from the quantity to another
// column of row 3 moves on to row 4. Special Instructions is excepted so that it can be reached,
// and the last row has no next one to go to.
void TfrmBatchLists::DBViewFocusedItemChanged(int PreviousColumn, int Row, int Column)
{
    if (!OrderPad)
        return;
    ui::TGridColumn *previous = DBView->column(PreviousColumn);
    ui::TGridColumn *current = DBView->column(Column);
    if (!previous || previous->fieldName() != QLatin1String("LINEQTY") || !current
        || current->fieldName() == QLatin1String("SPECIALINSTRUCTIONS"))
        return;
    if (Row + 1 >= qryDetailLines_->recordCount())
        return;
    // Queued, because the view is still reporting the current move. The jump changes the row, so
    // the connected handler ignores it and no chain of jumps arises.
    QMetaObject::invokeMethod(
        this,
        [this, Row] {
            // Finds the first visible column's place among all columns, since hidden ones count in
            // the index. With no visible column indexOf gives -1, which qMax turns into 0.
            const int first = int(DBView->columns().indexOf(DBView->visibleColumns().value(0)));
            DBView->setCurrentIndex(DBView->model()->index(Row + 1, qMax(0, first)));
        },
        Qt::QueuedConnection);
}

// The same product takenRows uses for the new line, so what is shown is what is created: 4 with
// factor 2.5 gives 10. A null quantity counts as 0.
double TfrmBatchLists::qryDetailLines_CalcFields(int Row) const
{
    return qryDetailLines_->valueAt(Row, QStringLiteral("LINEQTY")).toDouble() * MultiplyBy;
}

// Only a POS sale ties lines to stock while the list is edited. Changes made by code under
// m_inRules are passed over.
void TfrmBatchLists::lineFieldChanged(const QString &Field)
{
    if (m_inRules || Target.Kind != btPOSSale)
        return;
    if (Field == kSelect)
        DBViewSelectLinePropertiesEditValueChanged();
    else if (Field == QLatin1String("LINEQTY"))
        qryDetailLines_LINEQTYChange();
}

void TfrmBatchLists::DBViewSelectLinePropertiesEditValueChanged()
{
    // Taking a tick away asks nothing and leaves the stock details on the line.
    if (qryDetailLines_->fieldByName(kSelect).asBool())
        tieLineToStock();
}

void TfrmBatchLists::qryDetailLines_LINEQTYChange()
{
    tieLineToStock();
}

void TfrmBatchLists::tieLineToStock()
{
    db::DataSet &l = *qryDetailLines_;
    // Without a positive quantity there is nothing to take from stock, so clearing a quantity
    // raises no question.
    if (l.fieldByName(QStringLiteral("LINEQTY")).asDouble() <= 0)
        return;
    // The fields set below and in PickPOSStockForListLine would otherwise come back here through
    // lineFieldChanged.
    m_inRules = true;
    struct Lower {
        bool &flag;
        ~Lower() { flag = false; }
    } lower{m_inRules};
    bool cancelled = false;
    if (PickPOSStockForListLine(cancelled))
        return;
    // No stock was settled on, so the line is taken out of the selection: its quantity goes to 0,
    // and its tick too where ticks are used.
    l.fieldByName(QStringLiteral("LINEQTY")).setValue(0.0);
    if (!OrderPad)
        l.fieldByName(kSelect).setValue(false);
    // When the user gave up the question the line is reset without a message; the message is for
    // missing stock.
    if (!cancelled)
        core::ShowMessageDialog(kNoStock, core::MsgKind::Information, ui::BtnOK);
}

// True means the line may stay. False with Cancelled unset means a tracked item has no INVENTORY
// row; false with Cancelled set means the question was left without an answer.
bool TfrmBatchLists::PickPOSStockForListLine(bool &Cancelled)
{
    Cancelled = false;
    db::DataSet &l = *qryDetailLines_;
    const QString code = text(l, "LINECODE");
    if (text(l, "CODETYPE") == QLatin1String("Item Code") && items::IsItemTracked(code)
        && !common::CheckRowCountByKey(QStringLiteral("INVENTORY"), QStringLiteral("ITEMCODE"), code,
                                       QStringLiteral("Exists")))
        return false;
    QString answer;
    items::ResolveItemBarcode(code, false, false, answer);
    answer = answer.trimmed();
    if (answer.isEmpty()) {
        Cancelled = true;
        return false;
    }
    // Any other answer is accepted as it is, and the line keeps the details it came with.
    if (!answer.startsWith(QLatin1String("INVENTORY=")))
        return true;
    db::Query q(&core::companyDatabase(),
                QStringLiteral("select INVENTORYUNIT, SERIALNO, EXPIRYDATE, BATCHNO, REVISIONNO, ITEMGRADE, ITEMCOLOUR, "
                               "ITEMSIZE, WAREHOUSECODE, LOCATIONCODE from INVENTORY where SYSUNIQUEID = :ID"),
                core::companyReadTransaction());
    // The prefix INVENTORY= is ten characters long, so INVENTORY=1234 gives the row id 1234.
    q.setParam(QStringLiteral("ID"), answer.mid(10).trimmed().toLongLong());
    q.execute();
    if (q.next()) {
        // Must match the select list above position by position. INVENTORYUNIT goes into LINEUNIT;
        // the other nine have the same name on both sides.
        const char *fields[] = {"LINEUNIT", "SERIALNO", "EXPIRYDATE", "BATCHNO", "REVISIONNO", "ITEMGRADE",
                                "ITEMCOLOUR", "ITEMSIZE", "WAREHOUSECODE", "LOCATIONCODE"};
        for (int i = 0; i < 10; ++i)
            l.fieldByName(QLatin1String(fields[i])).setValue(q.value(i));
    }
    q.close();
    return true;
}

// Looks at the whole list, including unticked and filtered lines, because one variant line sets
// VariantMode for the entire run.
bool TfrmBatchLists::listHoldsVariantItems() const
{
    for (int r = 0; r < qryDetailLines_->recordCount(); ++r)
        if (IsVariantItemListLine(qryDetailLines_->valueAt(r, QStringLiteral("CODETYPE")).toString(),
                                  qryDetailLines_->valueAt(r, QStringLiteral("ITEMGRADE")).toString(),
                                  qryDetailLines_->valueAt(r, QStringLiteral("ITEMCOLOUR")).toString(),
                                  qryDetailLines_->valueAt(r, QStringLiteral("ITEMSIZE")).toString()))
            return true;
    return false;
}

QList<BatchSourceRow> TfrmBatchLists::takenRows()
{
    QList<BatchSourceRow> rows;
    // Remembers the number found for each catalogue name, so that many lines of one catalogue cost
    // a single lookup.
    QHash<QString, qint64> catalogues;
    const bool supersession = IsSupersessionActive();
    db::DataSet &l = *qryDetailLines_;
    for (int r : shownRows()) {
        const auto value = [&](const char *field) { return l.valueAt(r, QLatin1String(field)); };
        const double perQty = value("LINEQTY").toDouble();
        // Order Pad lines count as ticked, which leaves the quantity to decide. A ticked line with
        // quantity 0 is dropped as well.
        const bool ticked = OrderPad || value("SelectLine").toBool();
        if (!ticked || perQty == 0)
            continue;
        BatchSourceRow row;
        row.CodeType = value("CODETYPE").toString();
        // Lines of a type the target cannot take are left out without a message.
        if (!IsListLineAllowedForTarget(Target.Kind, row.CodeType))
            continue;
        row.Code = value("LINECODE").toString();
        row.Description = value("LINEDESCRIPTION").toString();
        row.Unit = value("LINEUNIT").toString();
        // The factor is applied here and nowhere earlier: 3 per list with factor 2 gives a line of
        // 6.
        row.Quantity = db::Decimal::fromDouble(perQty * MultiplyBy);
        row.ListLineId = value("SYSUNIQUEID").toLongLong();
        row.ListLineNumber = value("LINENUMBER").toInt();
        row.SpecialInstructions = value("SPECIALINSTRUCTIONS").toString();
        row.LinkedCatalogueName = value("LINKEDCATALOGUENAME").toString();
        row.SerialNo = value("SERIALNO").toString();
        row.ExpiryDate = value("EXPIRYDATE").toDate();
        row.BatchNo = value("BATCHNO").toString();
        row.RevisionNo = value("REVISIONNO").toString();
        row.ItemGrade = value("ITEMGRADE").toString();
        row.ItemColour = value("ITEMCOLOUR").toString();
        row.ItemSize = value("ITEMSIZE").toString();
        row.WarehouseCode = value("WAREHOUSECODE").toString();
        row.LocationCode = value("LOCATIONCODE").toString();
        // Comes before the notes are fetched, as ListLineNotes works with the code and type then
        // standing in the row.
        ApplyListLineSupersession(row, supersession);
        // Stays 0 for a line without a linked catalogue.
        qint64 catalogueNo = 0;
        if (!row.LinkedCatalogueName.trimmed().isEmpty()) {
            auto it = catalogues.find(row.LinkedCatalogueName);
            if (it == catalogues.end())
                it = catalogues.insert(row.LinkedCatalogueName,
                                       qint64(core::GetFloatFieldByKey(QStringLiteral("CATALOGUEMASTER"),
                                                                       QStringLiteral("CATALOGUENO"),
                                                                       row.LinkedCatalogueName,
                                                                       QStringLiteral("CATALOGUENAME"))));
            catalogueNo = *it;
        }
        row.Notes = ListLineNotes(Target.Kind, row.CodeType, row.Code, catalogueNo);
        rows << row;
    }
    return rows;
}

void TfrmBatchLists::btnCreateClick()
{
    core::ShowWaitMessage(QStringLiteral("Creating Lines..."));
    // Takes the wait message down on every way out, an exception included. Where a message or
    // question comes first, HideProgress is called earlier and then simply runs again.
    struct Hide {
        ~Hide() { core::HideProgress(); }
    } hide;
    Result = true;
    // Brings a cell still being edited into the record before the rows are read.
    if (qryDetailLines_->isActive() && qryDetailLines_->isEditing())
        qryDetailLines_->post();
    // An Order Pad has no ticks to test. Only the tick is looked at here, so with ticked lines of
    // quantity 0 the list of rows handed on can still be empty.
    if (!OrderPad) {
        bool any = false;
        for (int r : shownRows())
            any = any || qryDetailLines_->valueAt(r, kSelect).toBool();
        if (!any) {
            Result = false;
            core::HideProgress();
            core::ShowMessageDialog(QStringLiteral("Please select at least one line"), core::MsgKind::Information,
                                    ui::BtnOK);
            return;
        }
    }
    BatchListRun list;
    list.NumberingAdded = IsListNumberingAdded(ListCode);
    list.VariantMode = listHoldsVariantItems();
    const QList<BatchSourceRow> rows = takenRows();
    // A task or step may be asked for: no wait message over the question.
    const int kind = Target.Kind;
    // The range test relies on the order of the kinds between btAssemblyOrder and btItemBOM; a
    // kind inserted between them is included.
    if (kind == btJobOrder || (kind >= btAssemblyOrder && kind <= btItemBOM))
        core::HideProgress();
    runAndClose(rows, list);
}

bool ShowBatchLists(const QString &OrderNumber, const QString &Party, int Kind, const QDateTime &Date,
                    const QString &ListCode, const QString &CurrencyCode, const db::Decimal &ExchangeRate,
                    qint64 ParentLineId, const QString &SiteName)
{
    // There is one screen of this flavour at a time. If it is open it comes to the front and the
    // new request is dropped, with false telling the caller that nothing was added.
    if (common::BringFormToFront(batchScreenSlot(BatchFlavour::Lists).data()))
        return false;
    BatchTarget t = batchTargetOf(OrderNumber, Party, Kind, Date, CurrencyCode, ExchangeRate, ParentLineId);
    t.SiteName = SiteName;
    return showBatchScreen(new TfrmBatchLists(t, ListCode));
}

} // namespace documents

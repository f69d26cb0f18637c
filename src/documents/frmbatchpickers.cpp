/*
 * Shows a master list above a selection, so that items, descriptors, kitsets or catalogue lines
 * can be picked, given quantities and put on an order. The base picker owns the widgets and the
 * flow, while three subclasses supply the select, the grid columns and the conversion of the
 * current master row into a BatchSourceRow. Picks normally gather in Rows and are handed over on
 * Create. Items for a sales order are written to SALESLINES at once under a batch number, which
 * Create records and Cancel uses to delete them. The entry routines at the end build the target
 * and allow one open screen per flavour.
 */
#include "documents/frmbatchpickers.h"

#include "common/commonsettings.h"
#include "common/currencydisplay.h"
#include "common/generators.h"
#include "common/gridlayouts.h"
#include "common/listconfiguration.h"
#include "common/listgrid.h"
#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "documents/additionalfields.h"
#include "documents/deliveryops.h"
#include "documents/document.h"
#include "documents/numbering.h"
#include "documents/orderlines.h"
#include "items/itemservices.h"
#include "items/pricing/priceengine.h"
#include "items/pricing/taxcodes.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/ui/dbgrid.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace documents {

namespace {

// Serves both as the CODETYPE written to live sales lines and as the value that tells
// ShowLineCodeAlert to read ITEMCODE rather than DESCRIPTORCODE.
const QString kItemCode = QStringLiteral("Item Code");
// The user-defined columns of the item and descriptor masters.
const QString kAdditionalColumns = QStringLiteral("ADDITIONALFIELD_1, ADDITIONALFIELD_2, ADDITIONALFIELD_3, ADDITIONALFIELD_4, ADDITIONALFIELD_5, ADDITIONALFIELD_6, ADDITIONALFIELD_7, ADDITIONALFIELD_8, ADDITIONALDATEFIELD_1, ADDITIONALDATEFIELD_2, ADDITIONALDATEFIELD_3, ADDITIONALDATEFIELD_4, ADDITIONALDATEFIELD_5, ADDITIONALDATEFIELD_6, ADDITIONALDATEFIELD_7, ADDITIONALDATEFIELD_8");

// Picks one of the four default notes by the kind of document. A POS sale takes the sales notes
// for an item and none for a descriptor; the two invoice kinds take the assembly notes for an item
// and none for a descriptor. Kinds not listed fall back to the assembly notes.
QString notesByKind(int Kind, bool Descriptor, const QString &Job, const QString &Sales, const QString &Purchase,
                    const QString &Assembly)
{
    switch (Kind) {
    case btJobOrder: return Job;
    case btSalesOrder: return Sales;
    case btPurchaseOrder: return Purchase;
    case btPOSSale: return Descriptor ? QString() : Sales;
    case btSupplierInvoiceBatch:
    case btSalesInvoice: return Descriptor ? QString() : Assembly;
    default: return Assembly;
    }
}

} // namespace

// Names the module whose line code alerts apply to a document kind. An item BOM gives an empty
// string, which ShowLineCodeAlert takes as no alerts at all; a kind without a case of its own
// counts as SALES.
QString BatchAlertModule(int Kind)
{
    switch (Kind) {
    case btJobOrder:
    case btJobLineBOM: return QStringLiteral("JOB");
    case btPurchaseOrder:
    case btSupplierInvoiceBatch: return QStringLiteral("PURCHASE");
    case btAssemblyOrder: return QStringLiteral("ASSEMBLY");
    case btItemBOM: return QString();
    default: return QStringLiteral("SALES");
    }
}

// Builds the widgets and datasets but opens nothing. The select and the columns come from methods
// of the subclass, which cannot be reached while the base is still being constructed, so FormShow
// sets them later.
TfrmBatchPicker::TfrmBatchPicker(BatchFlavour Flavour, const BatchTarget &Target, QWidget *parent)
    : TfrmBatchEntry(Flavour, Target, parent)
{
    setMinimumSize(650, 500);
    resize(900, 620);
    // Decides between the two ways of working for the whole life of the screen. When true,
    // qryDetailLines_ and DBViewLive are created; when false, DBViewSelected is created and Rows
    // holds the picks. Code that touches either grid has to allow for the other mode.
    m_live = Flavour == BatchFlavour::Items && Target.Kind == btSalesOrder;

    auto *layout = new QVBoxLayout(this);
    auto *splitter = new QSplitter(Qt::Vertical, this);
    gbMaster = new QGroupBox(this);
    gbMaster->setObjectName(QStringLiteral("gbMaster"));
    auto *upper = new QVBoxLayout(gbMaster);
    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Search"), gbMaster));
    GridSearch = new QLineEdit(gbMaster);
    GridSearch->setObjectName(QStringLiteral("GridSearch"));
    GridSearch->setClearButtonEnabled(true);
    search->addWidget(GridSearch, 1);
    cbxFilter = new QCheckBox(QStringLiteral("Filtering && Sorting"), gbMaster);
    cbxFilter->setObjectName(QStringLiteral("cbxFilter"));
    search->addWidget(cbxFilter);
    upper->addLayout(search);
    qryMaster_ = new db::SqlDataSet(&core::companyDatabase(), this);
    qryMaster_->setObjectName(QStringLiteral("qryMaster_"));
    qryMaster_->setTransaction(core::companyReadTransaction());
    qryMaster_->fetchSize = 100;
    qryMaster_->description = QStringLiteral("GoFirst");
    ListGrid = new ui::TGrid(QStringLiteral("ListGrid"), gbMaster);
    DBView = ListGrid->addTableView(QStringLiteral("DBView"));
    // Filtering and sorting start switched off, in step with the unticked check box;
    // cbxFilterClick turns both on together.
    DBView->columnFiltering = false;
    DBView->columnSorting = false;
    DBView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBView->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The event filter turns Enter in the master list into an add.
    DBView->installEventFilter(this);
    upper->addWidget(ListGrid, 1);
    lblAlert = new QLabel(gbMaster);
    lblAlert->setObjectName(QStringLiteral("lblAlert"));
    lblAlert->setWordWrap(true);
    lblAlert->hide();
    upper->addWidget(lblAlert);
    splitter->addWidget(gbMaster);

    gbSelected = new QGroupBox(this);
    gbSelected->setObjectName(QStringLiteral("gbSelected"));
    auto *lower = new QVBoxLayout(gbSelected);
    auto *pick = new QHBoxLayout;
    const bool descriptors = Flavour == BatchFlavour::Descriptors;
    btnAdd = new QPushButton(descriptors ? QStringLiteral("Add to selected Descriptors")
                                         : QStringLiteral("Add to selected Items"),
                             gbSelected);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnRemove = new QPushButton(descriptors ? QStringLiteral("Remove from selected Descriptors")
                                            : QStringLiteral("Remove from selected Items"),
                                gbSelected);
    btnRemove->setObjectName(QStringLiteral("btnRemove"));
    pick->addWidget(btnAdd);
    pick->addWidget(btnRemove);
    pick->addStretch();
    lower->addLayout(pick);
    if (m_live) {
        qryDetailLines_ = new db::SqlDataSet(&core::companyDatabase(), this);
        qryDetailLines_->setObjectName(QStringLiteral("qryDetailLines_"));
        qryDetailLines_->setTransaction(core::companyReadTransaction());
        qryDetailLines_->setUpdateTransaction(core::companyWriteTransaction());
        // Restricting the select to BATCHID keeps the lines the order already had out of this
        // grid, so they can be neither edited nor removed from here.
        qryDetailLines_->setSelectSql(QStringLiteral("select * from SALESLINES where BATCHID = :BATCHID "
                                                     "order by LINENUMBER"));
        qryDetailLines_->setUpdateTable(QStringLiteral("SALESLINES"));
        qryDetailLines_->setKeyFields({QStringLiteral("SYSUNIQUEID")});
        // The key of an appended line comes from the generator SYSUNIQUEID, the same one from
        // which FormShow draws BatchId.
        qryDetailLines_->setKeyGenerator(QStringLiteral("SYSUNIQUEID"), QStringLiteral("SYSUNIQUEID"));
        qryDetailLines_->description = QStringLiteral("GoFirst");
        qryDetailLines_->fetchSize = 0;
        // Pricing hangs on the post itself, so a new line and a later change of its quantity go
        // through the same calculation. This is why the price columns below can be read-only.
        qryDetailLines_->beforePost = [this](db::DataSet &Line) { PriceBatchSalesLine(Line); };
        SelectedGrid = new ui::TGrid(QStringLiteral("SelectedGrid"), gbSelected);
        DBViewLive = SelectedGrid->addTableView(QStringLiteral("DBViewSelected"));
        DBViewLive->gridMode = false;
        DBViewLive->columnFiltering = false;
        DBViewLive->columnSorting = false;
        DBViewLive->setDataSet(qryDetailLines_);
        DBViewLive->installEventFilter(this);
        DBViewLive->addColumn(QStringLiteral("ORDERQTY"), QStringLiteral("Qty"), 70);
        DBViewLive->addColumn(QStringLiteral("LINECODE"), QStringLiteral("Item Code"), 140)->readOnly = true;
        DBViewLive->addColumn(QStringLiteral("LINEUNIT"), QStringLiteral("Unit"), 60)->readOnly = true;
        DBViewLive->addColumn(QStringLiteral("LINEDESCRIPTION"), QStringLiteral("Description"), 260)->readOnly = true;
        DBViewLive->addColumn(QStringLiteral("ORDERUNITPRICE"), QStringLiteral("Unit Price"), 80)->readOnly = true;
        DBViewLive->addColumn(QStringLiteral("EXTENDEDTOTALPRICE"), QStringLiteral("Total"), 80)->readOnly = true;
        lower->addWidget(SelectedGrid, 1);
    } else {
        // The column order matters: column 0 is the quantity, which the change handler and the key
        // handling rely on, and the subclasses rename the header of column 1.
        DBViewSelected = new QTableWidget(0, 4, gbSelected);
        DBViewSelected->setObjectName(QStringLiteral("DBViewSelected"));
        DBViewSelected->setHorizontalHeaderLabels({QStringLiteral("Qty"), QStringLiteral("Item Code"),
                                                   QStringLiteral("Unit"), QStringLiteral("Description")});
        DBViewSelected->horizontalHeader()->setStretchLastSection(true);
        DBViewSelected->installEventFilter(this);
        // Copies a typed quantity into the row of Rows with the same index. Other columns are
        // ignored, and the row check guards against a table that is longer than the list.
        connect(DBViewSelected, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *Item) {
            if (Item->column() != 0 || Item->row() >= Rows.size())
                return;
            bool ok = false;
            // The conversion uses the C locale whatever the user's settings: " 2.5 " is trimmed
            // and gives 2.5, while "2,5" or an empty cell fails and ends in the message below.
            const double qty = Item->text().trimmed().toDouble(&ok);
            if (ok)
                Rows[Item->row()].Quantity = db::Decimal::fromDouble(qty);
            else {
                core::ShowMessageDialog(ui::notANumberMessage(Item->text()), core::MsgKind::Error, ui::BtnOK);
                // Putting the old quantity back is itself a change of the item. Without the
                // blocker this handler would run again for its own correction.
                const QSignalBlocker block(DBViewSelected);
                Item->setText(Rows[Item->row()].Quantity.toString());
            }
        });
        lower->addWidget(DBViewSelected, 1);
    }
    splitter->addWidget(gbSelected);
    layout->addWidget(splitter, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnCreate);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    connect(btnAdd, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnAddClick(); }); });
    connect(btnRemove, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnRemoveClick(); }); });
    connect(cbxFilter, &QCheckBox::toggled, this, [this] { core::RunHandler([this] { cbxFilterClick(); }); });
    connect(GridSearch, &QLineEdit::returnPressed, this, [this] { core::RunHandler([this] { GridSearchKeyPress(); }); });
    // A search normally waits for Enter. Emptying the field, by the clear button or by deleting
    // the text, runs it at once so that the list does not stay narrowed to a search no longer
    // visible.
    connect(GridSearch, &QLineEdit::textChanged, this, [this](const QString &Text) {
        if (Text.isEmpty())
            core::RunHandler([this] { GridSearchKeyPress(); });
    });
    connect(DBView, &QAbstractItemView::doubleClicked, this, [this] { core::RunHandler([this] { btnAddClick(); }); });
    connect(qryMaster_, &db::DataSet::currentRowChanged, this, [this] { core::RunHandler([this] { qryMaster_EndScroll(); }); });
    keepEnterForTheFields();
}

// Reads a field of the current master row as text. A closed or empty master gives an empty string,
// so callers such as ShowLineCodeAlert need no check of their own.
QString TfrmBatchPicker::masterText(const char *Field) const
{
    if (!qryMaster_->isActive() || qryMaster_->isEmpty())
        return QString();
    return qryMaster_->fieldByName(QLatin1String(Field)).asString();
}

// Qt sends a show event each time the window appears again, so m_shown limits the preparation to
// the first one. The flag is set before FormShow runs, which also covers a show event that arrives
// during it.
void TfrmBatchPicker::showEvent(QShowEvent *Event)
{
    TfrmBatchEntry::showEvent(Event);
    if (m_shown)
        return;
    m_shown = true;
    common::RestoreFormSizeFromRegistry(this, storeName());
    core::RunHandler([this] { FormShow(); });
}

// The order of steps counts: the select and the columns must be in place, and the beforeOpen hook
// attached, before the master opens. The catalogue select has a parameter that only this hook
// fills.
void TfrmBatchPicker::FormShow()
{
    qryMaster_->setSelectSql(masterSql());
    addMasterColumns();
    AddAdditionalFieldGridColumns();
    qryMaster_->beforeOpen = [this](db::DataSet &) { qryMaster_BeforeOpen(); };
    common::SetListGrid(DBView, false);
    qryMaster_->open();
    if (Flavour == BatchFlavour::Catalogue)
        common::SetGridCurrencyFormats(DBView, false, false);
    if (m_live) {
        // A new number for each showing marks the lines added in this visit. It must be drawn
        // before the detail query opens, since the query selects by it, and before any line is
        // added, since addLiveLine stores it.
        BatchId = common::GetNextGeneratorValue(QStringLiteral("SYSUNIQUEID"), 1);
        qryDetailLines_->setParam(QStringLiteral("BATCHID"), BatchId);
        qryDetailLines_->open();
    }
    showSelection();
    // Called directly so that the alert matches the starting row even if no change of row was
    // signalled while opening.
    qryMaster_EndScroll();
    DBView->setFocus();
}

// Adds the user-defined columns, unless the flavour has no module for them or list configuration
// is allowed and the user has a saved one for this grid. m_additionalColumns remembers that they
// were added, so that FormClose removes them only in that case.
void TfrmBatchPicker::AddAdditionalFieldGridColumns()
{
    const QString module = additionalFieldsModule();
    if (module.isEmpty()
        || (common::commonSettings().AllowListConfig
            && common::UserListConfigExists(objectName() + DBView->objectName())))
        return;
    ApplyAdditionalFieldsToTableView(DBView, module, QStringLiteral("_") + DBView->objectName(), false);
    m_additionalColumns = true;
}

// The user-defined columns are taken out before the layout is saved, so the stored layout holds
// just the columns of the screen itself. Swapping the two steps would write them into it.
void TfrmBatchPicker::FormClose()
{
    if (m_additionalColumns) {
        RemoveAdditionalFieldColumns(DBView);
        m_additionalColumns = false;
    }
    common::SaveGridLayout(this, ListGrid, DBView, QString());
    common::SaveFormSizeToRegistry(this, storeName());
}

// Accepting and rejecting a QDialog both end here, so the layout and the size are saved whichever
// way the dialog finishes. This has to happen before the base class closes it.
void TfrmBatchPicker::done(int Result)
{
    core::RunHandler([this] { FormClose(); });
    TfrmBatchEntry::done(Result);
}

// Gives Enter its meaning in the two grids: in the master list it adds the current row, in the
// selection it moves down. Returning true consumes the key, which keeps it from reaching a default
// button of the dialog.
bool TfrmBatchPicker::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(Event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && Watched == DBView) {
            core::RunHandler([this] { btnAddClick(); });
            return true;
        }
        // In live mode DBViewSelected is null and never equals the watched object, so the
        // comparison must stay in front of the calls through the pointer. While a cell editor is
        // open the key is left to it.
        if (enter && Watched == DBViewSelected && !DBViewSelected->isPersistentEditorOpen(DBViewSelected->currentIndex())) {
            DBViewSelectedKeyPress();
            return true;
        }
    }
    // The focus event is only observed here and still goes on to the base class, so the grid
    // handles its focus as usual.
    if (Event->type() == QEvent::FocusIn && (Watched == DBViewSelected || Watched == DBViewLive))
        ContentsGridEnter();
    return TfrmBatchEntry::eventFilter(Watched, Event);
}

// Refills the whole table from Rows, which is the master copy; table row r stands for Rows[r]. In
// live mode there is no such table and the call does nothing, so FormShow can make it in either
// mode.
void TfrmBatchPicker::showSelection()
{
    if (!DBViewSelected)
        return;
    // Filling column 0 would otherwise fire the change handler for each row and write the
    // displayed text back into Rows.
    const QSignalBlocker block(DBViewSelected);
    DBViewSelected->setRowCount(int(Rows.size()));
    for (int r = 0; r < int(Rows.size()); ++r) {
        const BatchSourceRow &row = Rows[r];
        const QStringList cells{row.Quantity.toString(), row.Code, row.Unit, row.Description};
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            // Leaves the quantity as the one cell of a row that can be edited or selected.
            if (c > 0)
                item->setFlags(item->flags() & ~(Qt::ItemIsEditable | Qt::ItemIsSelectable));
            DBViewSelected->setItem(r, c, item);
        }
    }
}

// Runs on each opening of the master. The parameter is set for the catalogue alone because the
// selects of the other flavours do not contain it.
void TfrmBatchPicker::qryMaster_BeforeOpen()
{
    if (Flavour == BatchFlavour::Catalogue)
        qryMaster_->setParam(QStringLiteral("CATALOGUENO"), Target.CatalogueNo);
}

// Moves to the quantity of the next row and stays put on the last one. With three rows, row 1
// leads to row 2, and from row 2 the next would be 3, which is not below the count. With no
// current row, -1 leads to row 0.
void TfrmBatchPicker::DBViewSelectedKeyPress()
{
    const int next = DBViewSelected->currentRow() + 1;
    if (next < DBViewSelected->rowCount())
        DBViewSelected->setCurrentCell(next, 0);
}

// Acts on the first entry into the selection only; later entries keep the row the user was on. The
// flag is set even when the selection is still empty.
void TfrmBatchPicker::ContentsGridEnter()
{
    if (m_selectionEntered)
        return;
    m_selectionEntered = true;
    if (DBViewSelected && DBViewSelected->rowCount() > 0 && DBViewSelected->currentRow() < 0)
        DBViewSelected->setCurrentCell(0, 0);
    if (qryDetailLines_ && qryDetailLines_->isActive())
        qryDetailLines_->first();
}

void TfrmBatchPicker::qryMaster_EndScroll()
{
    ShowLineCodeAlert();
}

// Runs for each master row the user moves to. Every way out without a message hides the label,
// since otherwise the alert of the previous row would remain beside a code it does not belong to.
void TfrmBatchPicker::ShowLineCodeAlert()
{
    const QString codeType = alertCodeType();
    const QString module = BatchAlertModule(Target.Kind);
    if (codeType.isEmpty() || module.isEmpty()) {
        lblAlert->hide();
        return;
    }
    QString message;
    const QString code = masterText(codeType == kItemCode ? "ITEMCODE" : "DESCRIPTORCODE");
    if (code.isEmpty()
        || !items::GetLineCodeMessage(codeType, code, module, message)) {
        lblAlert->hide();
        return;
    }
    lblAlert->setText(QStringLiteral("Alert: ") + message);
    lblAlert->show();
}

void TfrmBatchPicker::GridSearchKeyPress()
{
    common::SearchListGrid(ListGrid, qryMaster_, GridSearch->text(), DBView, QString(), false);
}

// Switches filtering, sorting and the row count in the footer together, with grid mode as their
// opposite.
void TfrmBatchPicker::cbxFilterClick()
{
    const bool on = cbxFilter->isChecked();
    DBView->gridMode = !on;
    DBView->columnFiltering = on;
    DBView->columnSorting = on;
    // With no visible column, value(0) yields a null pointer and the footer is skipped.
    if (ui::TGridColumn *first = DBView->visibleColumns().value(0))
        first->setFooterKind(on ? ui::SummaryKind::Count : ui::SummaryKind::None);
    // The master is read in portions of 100 rows, so filters, sorting and the count would
    // otherwise cover only what has been fetched so far.
    if (on)
        qryMaster_->fetchAll();
    // Comes last so that the grid takes up the new settings together, with the full set of rows
    // already loaded.
    DBView->optionsChanged();
}

// Adds the current master row to the selection. Nothing checks for duplicates: adding the same
// code twice makes two rows, each with its own quantity.
void TfrmBatchPicker::btnAddClick()
{
    if (!qryMaster_->isActive() || qryMaster_->isEmpty())
        return;
    const BatchSourceRow row = rowFromMaster();
    if (m_live)
        addLiveLine(row);
    else {
        Rows << row;
        showSelection();
        DBViewSelected->setCurrentCell(int(Rows.size()) - 1, 0);
    }
    // Moving on after each add lets repeated presses of Enter take consecutive rows of the master.
    qryMaster_->next();
}

// Appends one line to SALESLINES and posts it straight away. The code, unit, quantity and tax code
// must be set before the post, because PriceBatchSalesLine reads them from the record at that
// moment.
void TfrmBatchPicker::addLiveLine(const BatchSourceRow &Row)
{
    db::SqlDataSet &l = *qryDetailLines_;
    l.append();
    const auto set = [&l](const char *Field, const QVariant &Value) { l.fieldByName(QLatin1String(Field)).setValue(Value); };
    set("BATCHID", BatchId);
    set("CODETYPE", kItemCode);
    set("LINECODE", Row.Code);
    set("LINEUNIT", Row.Unit);
    set("LINEDESCRIPTION", Row.Description);
    set("LINENOTES", Row.Notes);
    set("ORDERQTY", QVariant::fromValue(Row.Quantity));
    set("LINENUMBER", GetNextSalesLineNumber(Target.OrderNumber));
    set("LINESTATUS", QStringLiteral("Open"));
    set("ORDERNUMBER", Target.OrderNumber);
    set("PRICEOVERRIDE", 0);
    set("ANALYSISCODE", core::GetFieldValueByKey(QStringLiteral("ITEMMASTER"), QStringLiteral("ANALYSISGROUP"), Row.Code,
                                                 QStringLiteral("ITEMCODE"), true));
    QString tax;
    // The tax code is looked up for this customer and item. It has to be known here because the
    // pricing takes it from the line.
    items::GetTaxCodeFromMatrix(Target.Party, Row.Code, 0, items::CustomerParty, QStringLiteral("0"), QString(), tax);
    set("TAXCODE", tax);
    l.post();
}

// Prices a line just before it is stored. It reads the code, unit, quantity and tax code from the
// line and takes the customer, date, currency and rate from the target, so the price follows the
// date of the order rather than the day of entry. It must not post the line itself, as it runs
// inside the post.
void TfrmBatchPicker::PriceBatchSalesLine(db::DataSet &Line)
{
    items::PriceLine price;
    price.CodeType = kItemCode;
    price.PriceDate = Target.Date;
    price.Customer = Target.Party;
    price.Code = Line.fieldByName(QStringLiteral("LINECODE")).asString();
    price.Unit = Line.fieldByName(QStringLiteral("LINEUNIT")).asString();
    price.Quantity = decimalValue(Line.fieldByName(QStringLiteral("ORDERQTY")).value());
    price.TaxCode = Line.fieldByName(QStringLiteral("TAXCODE")).asString();
    price.OverridePriceLevels = items::GetSalesOrderPriceLevel(price.OrderPriceLevel, Target.OrderNumber);
    price.CurrencyCode = Target.CurrencyCode;
    price.ExchangeRate = Target.ExchangeRate;
    // All inputs have to be filled in by now; the fields written below are taken from the results
    // this call leaves in the same structure.
    items::PriceLineDetails(price);
    const auto set = [&Line](const char *Field, const db::Decimal &Value) {
        Line.fieldByName(QLatin1String(Field)).setValue(decimalParam(Value));
    };
    set("STANDARDUNITPRICE", price.StandardPrice);
    set("CUSTOMERUNITPRICE", price.CustomerPrice);
    set("CALCULATEDUNITPRICE", price.CustomerPrice);
    // The percentage bypasses the helper above, so it is stored without the decimalParam
    // conversion that the amounts go through.
    Line.fieldByName(QStringLiteral("DISCOUNTPERCENT")).setValue(QVariant::fromValue(price.DiscountPercent));
    set("ORDERUNITPRICE", price.NetUnitPrice);
    set("EXTENDEDNETTPRICE", price.ExtendedPrice);
    set("DISCOUNTAMOUNT", price.DiscountAmount);
    set("ORDERUNITTAX", price.UnitTax);
    set("EXTENDEDTAX", price.ExtendedTax);
    set("EXTENDEDTOTALPRICE", price.ExtendedTotal);
}

// In live mode the line is deleted from the dataset, and so from the order, at once. Otherwise
// only the pick in Rows disappears, before anything has been written.
void TfrmBatchPicker::btnRemoveClick()
{
    if (m_live) {
        if (qryDetailLines_->isActive() && !qryDetailLines_->isEmpty())
            qryDetailLines_->deleteRecord();
        return;
    }
    const int r = DBViewSelected->currentRow();
    // The current row is -1 when no cell is current, and then nothing is removed.
    if (r < 0 || r >= Rows.size())
        return;
    Rows.removeAt(r);
    showSelection();
}

// In live mode the lines are already in SALESLINES, so Create only completes the batch. The other
// mode leaves the work to the base class.
void TfrmBatchPicker::btnCreateClick()
{
    if (!m_live) {
        TfrmBatchEntry::btnCreateClick();
        return;
    }
    Result = true;
    // An edit still open is posted first, which also prices it, so that the batch is recorded with
    // the last quantity typed.
    if (qryDetailLines_->isEditing())
        qryDetailLines_->post();
    RecordSalesLinesBatch(Target.OrderNumber, BatchId);
    // Set before the dialog closes; from then on acCancelExecute no longer deletes the lines of
    // this batch.
    m_created = true;
    accept();
}

// Takes back what live mode has already written by deleting the lines of this batch; other lines
// of the order carry a different number and stay. A BatchId of 0 means FormShow has not drawn a
// number yet, so there is nothing to delete.
void TfrmBatchPicker::acCancelExecute()
{
    if (m_live && !m_created && BatchId != 0) {
        // An unfinished edit is dropped before the delete, so that it cannot be posted afterwards
        // for a line that is gone.
        if (qryDetailLines_->isEditing())
            qryDetailLines_->cancel();
        DeleteSalesLinesOfBatch(Target.OrderNumber, BatchId);
    }
    closeScreen();
}

// --- items

TfrmBatchItems::TfrmBatchItems(const BatchTarget &Target, QWidget *parent)
    : TfrmBatchPicker(BatchFlavour::Items, Target, parent)
{
    // The object name is part of the key under which AddAdditionalFieldGridColumns looks for the
    // user's list configuration, so changing it would cut the screen off from a saved one.
    setObjectName(QStringLiteral("frmBatchItems"));
    setWindowTitle(QStringLiteral("Batch Entry - Items"));
    gbMaster->setTitle(QStringLiteral("All Items"));
    gbSelected->setTitle(QStringLiteral("Selected Items Only"));
}

// The coalesce calls keep items whose status or source is null. In SQL a comparison of null with
// 'InActive' is not true, so without them those items would vanish from the list.
QString TfrmBatchItems::masterSql() const
{
    return QStringLiteral(
        "select SYSUNIQUEID, ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ONHANDQTY, AVAILABLEQTY, ITEMCATEGORY, "
        "ITEMSUBCATEGORY, PRICINGGROUP, MANUFACTURER, BRANDNAME, MODELNAME, ANALYSISGROUP, PRIMARYSUPPLIER, "
        "%1 from ITEMMASTER where coalesce(ITEMSTATUS, '') <> 'InActive' and coalesce(ITEMSTATUS, '') <> 'Obsolete' "
        "and coalesce(SOURCEDBY, '') <> 'Custom' order by ITEMCODE")
        .arg(kAdditionalColumns);
}

// Each pair is a field of the select and its caption. The user-defined fields are selected too but
// get their columns from AddAdditionalFieldGridColumns.
void TfrmBatchItems::addMasterColumns()
{
    DBView->setDataSet(qryMaster_);
    const char *cols[][2] = {{"ITEMCODE", "Item Code"},         {"ITEMUNIT", "Unit"},
                             {"ITEMDESCRIPTION", "Description"}, {"ONHANDQTY", "Qty on Hand"},
                             {"AVAILABLEQTY", "Available Qty"},  {"ITEMCATEGORY", "Category"},
                             {"ITEMSUBCATEGORY", "Sub Category"}, {"PRICINGGROUP", "Pricing Group"},
                             {"MANUFACTURER", "Manufacturer"},   {"BRANDNAME", "Brand"},
                             {"MODELNAME", "Model"},             {"ANALYSISGROUP", "Analysis Group"},
                             {"PRIMARYSUPPLIER", "Primary Supplier"}};
    for (const auto &c : cols)
        DBView->addColumn(QLatin1String(c[0]), QLatin1String(c[1]), 100)->readOnly = true;
}

// Turns the current item into a pick with quantity 1. The code may change on the way, and a POS
// sale may also replace the unit and add stock details.
BatchSourceRow TfrmBatchItems::rowFromMaster()
{
    BatchSourceRow row;
    const QString code = masterText("ITEMCODE");
    // Starts as the item's own code, so it stays valid if no superseding item is found; an empty
    // result falls back to the original as well.
    QString newCode = code;
    items::GetSupersedingItem(code, true, newCode, db::Decimal(1));
    row.Code = newCode.isEmpty() ? code : newCode;
    QString job, sales, purchase, assembly;
    // Asked with the final code, so that unit, description and notes belong to the superseding
    // item when there is one.
    items::GetLineCodeDefaults(QStringLiteral("ITEMMASTER"), row.Code, row.Unit, row.Description, job, sales, purchase,
                               assembly);
    row.Notes = notesByKind(Target.Kind, false, job, sales, purchase, assembly);
    row.Quantity = db::Decimal(1);
    if (Target.Kind == btPOSSale) {
        QString answer;
        items::ResolveItemBarcode(row.Code, false, false, answer);
        answer = answer.trimmed();
        // The answer is a table name, an equals sign and a key. "INVENTORY=512" names stock row
        // 512, and mid(10) skips the ten characters of the prefix; "ITEMMASTER=" is one longer,
        // hence mid(11) below.
        if (answer.startsWith(QLatin1String("INVENTORY="))) {
            db::Query q(&core::companyDatabase(),
                        QStringLiteral("select INVENTORYUNIT, SERIALNO, EXPIRYDATE, BATCHNO, REVISIONNO, ITEMGRADE, "
                                       "ITEMCOLOUR, ITEMSIZE, WAREHOUSECODE, LOCATIONCODE from INVENTORY "
                                       "where SYSUNIQUEID = :ID"),
                        core::companyReadTransaction());
            q.setParam(QStringLiteral("ID"), answer.mid(10).trimmed().toLongLong());
            q.execute();
            // When the stock row is not found, the unit from the item defaults stays and the
            // serial, batch and location fields remain empty.
            if (q.next()) {
                row.Unit = db::variantText(q.value(0));
                row.SerialNo = db::variantText(q.value(1));
                row.ExpiryDate = q.value(2).toDate();
                row.BatchNo = db::variantText(q.value(3));
                row.RevisionNo = db::variantText(q.value(4));
                row.ItemGrade = db::variantText(q.value(5));
                row.ItemColour = db::variantText(q.value(6));
                row.ItemSize = db::variantText(q.value(7));
                row.WarehouseCode = db::variantText(q.value(8));
                row.LocationCode = db::variantText(q.value(9));
            }
            q.close();
        } else if (answer.startsWith(QLatin1String("ITEMMASTER="))) {
            // This form of the answer carries a key of the unit view, so only the unit is replaced
            // and no stock details are set.
            row.Unit = core::GetFieldValueByKey(QStringLiteral("ITEMUNITMASTER_VIEW"), QStringLiteral("ITEMUNIT"),
                                                answer.mid(11).trimmed(), QStringLiteral("SYSUNIQUEID"));
        }
    }
    return row;
}

// --- descriptors and kitsets

TfrmBatchDescriptors::TfrmBatchDescriptors(const BatchTarget &Target, QWidget *parent)
    : TfrmBatchPicker(BatchFlavour::Descriptors, Target, parent)
{
    // Kitsets and general descriptors share this class; the mode changes the captions here and the
    // DESCRIPTORUSE filter in masterSql.
    const bool kitsets = Target.KitsetMode;
    setObjectName(QStringLiteral("frmBatchDescriptors"));
    setWindowTitle(kitsets ? QStringLiteral("Batch Entry - Kitsets") : QStringLiteral("Batch Entry - Descriptors"));
    gbMaster->setTitle(kitsets ? QStringLiteral("All Kitsets") : QStringLiteral("All Descriptors"));
    gbSelected->setTitle(kitsets ? QStringLiteral("Selected Kitsets Only") : QStringLiteral("Selected Descriptors Only"));
    if (DBViewSelected)
        DBViewSelected->horizontalHeaderItem(1)->setText(kitsets ? QStringLiteral("KitSet Code")
                                                                 : QStringLiteral("Descriptor Code"));
}

// The markers are filled by number, not by position: %1 is the use near the end of the text and %2
// the column list before it. A descriptor with no DESCRIPTORUSE matches neither mode and does not
// appear.
QString TfrmBatchDescriptors::masterSql() const
{
    return QStringLiteral("select SYSUNIQUEID, DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT, "
                          "DESCRIPTORCATEGORY, PRICINGGROUP, ANALYSISGROUP, PRIMARYSUPPLIER, %2 from DESCRIPTORMASTER "
                          "where coalesce(DESCRIPTORSTATUS, '') <> 'InActive' and DESCRIPTORUSE = '%1' "
                          "order by DESCRIPTORCODE")
        .arg(Target.KitsetMode ? QStringLiteral("Kitset Code") : QStringLiteral("General Purpose"), kAdditionalColumns);
}

void TfrmBatchDescriptors::addMasterColumns()
{
    DBView->setDataSet(qryMaster_);
    const char *cols[][2] = {{"DESCRIPTORCODE", Target.KitsetMode ? "KitSet Code" : "Descriptor Code"},
                             {"DESCRIPTORUNIT", "Unit"},
                             {"DESCRIPTORDESCRIPTION", "Description"},
                             {"DESCRIPTORCATEGORY", "Category"},
                             {"PRICINGGROUP", "Pricing Group"},
                             {"ANALYSISGROUP", "Analysis Group"},
                             {"PRIMARYSUPPLIER", "Primary Supplier"}};
    for (const auto &c : cols)
        DBView->addColumn(QLatin1String(c[0]), QLatin1String(c[1]), 110)->readOnly = true;
}

// Takes the code as it stands, with no search for a successor and no barcode step as for items.
// Passing true to notesByKind leaves the notes empty for POS sales and the two invoice kinds.
BatchSourceRow TfrmBatchDescriptors::rowFromMaster()
{
    BatchSourceRow row;
    row.Code = masterText("DESCRIPTORCODE");
    QString job, sales, purchase, assembly;
    items::GetLineCodeDefaults(QStringLiteral("DESCRIPTORMASTER"), row.Code, row.Unit, row.Description, job, sales,
                               purchase, assembly);
    row.Notes = notesByKind(Target.Kind, true, job, sales, purchase, assembly);
    row.Quantity = db::Decimal(1);
    return row;
}

// --- catalogue lines

TfrmBatchCatalogue::TfrmBatchCatalogue(const BatchTarget &Target, int CatalogueKind, QWidget *parent)
    : TfrmBatchPicker(BatchFlavour::Catalogue, Target, parent), CatalogueKind(CatalogueKind)
{
    // CatalogueKind keeps the caller's own numbering, which rowFromMaster needs, whereas
    // Target.Kind holds the batch kind converted from it.
    setObjectName(QStringLiteral("frmBatchCatalogue"));
    setWindowTitle(QStringLiteral("Batch Entry - Catalogue"));
    const QString name = core::GetFieldValueByKey(QStringLiteral("CATALOGUEMASTER"), QStringLiteral("CATALOGUENAME"),
                                                  QString::number(Target.CatalogueNo), QStringLiteral("CATALOGUENO"));
    gbMaster->setTitle(QStringLiteral("All Items from the (") + name + QStringLiteral(") Catalogue"));
    gbSelected->setTitle(QStringLiteral("Selected Items Only"));
    if (DBViewSelected)
        DBViewSelected->horizontalHeaderItem(1)->setText(QStringLiteral("Catalogue Code"));
}

// The parameter is bound in qryMaster_BeforeOpen. The currency is selected along with the prices
// because each line may have its own.
QString TfrmBatchCatalogue::masterSql() const
{
    return QStringLiteral("select SYSUNIQUEID, CATALOGUENO, CATALOGUECODE, CODEDESCRIPTION, CODEUNIT, CATEGORY, "
                          "STDSELLPRICE, STDBUYPRICE, STANDARDCOST, LINKEDITEMCODE, MANUFACTURER, BRANDNAME, "
                          "MODELNAME, ALTERNATECODE, TAXGROUP, ANALYSISGROUP, JOBNOTES, SALESNOTES, PURCHASENOTES, "
                          "CURRENCYCODE from CATALOGUELINES "
                          "where CATALOGUENO = :CATALOGUENO order by CATALOGUECODE");
}

void TfrmBatchCatalogue::addMasterColumns()
{
    DBView->setDataSet(qryMaster_);
    const char *cols[][2] = {{"CATALOGUECODE", "Catalogue Code"}, {"CODEUNIT", "Unit"},
                             {"CODEDESCRIPTION", "Description"},  {"CATEGORY", "Category"},
                             {"STDSELLPRICE", "Std Sell Price"},  {"STDBUYPRICE", "Std Buy Price"},
                             {"LINKEDITEMCODE", "Linked Item Code"}, {"MANUFACTURER", "Manufacturer"},
                             {"BRANDNAME", "Brand"},              {"MODELNAME", "Model"},
                             {"ALTERNATECODE", "Substitute Code"}};
    for (const auto &c : cols)
        DBView->addColumn(QLatin1String(c[0]), QLatin1String(c[1]), 100)->readOnly = true;
    // The prices show in the currency of their line.
    ui::TGridColumn *currency = DBView->addColumn(QStringLiteral("CURRENCYCODE"), QStringLiteral("Currency Code"), 60);
    currency->readOnly = true;
    // The currency column is part of the view but not shown, so the prices have their currency at
    // hand without taking up room.
    currency->setVisible(false);
}

// Builds a pick from a catalogue line. The id is read without a check for an empty master, which
// relies on btnAddClick having made it.
BatchSourceRow TfrmBatchCatalogue::rowFromMaster()
{
    BatchSourceRow row;
    row.CatalogueLineId = qryMaster_->fieldByName(QStringLiteral("SYSUNIQUEID")).asInt64();
    QString job, sales, purchase, assembly;
    // The defaults are looked up by the id of the line, not by its code, so the code is read from
    // the master separately below.
    items::GetLineCodeDefaults(QStringLiteral("CATALOGUELINES"), QString::number(row.CatalogueLineId), row.Unit,
                               row.Description, job, sales, purchase, assembly);
    row.Code = masterText("CATALOGUECODE");
    row.Quantity = db::Decimal(1);
    // Chooses by the catalogue numbering: 0 gives the job notes, 1 and 5 the sales notes, 2 the
    // purchase notes. Any other kind leaves the notes empty.
    switch (CatalogueKind) {
    case 0: row.Notes = job; break;
    case 1:
    case 5: row.Notes = sales; break;
    case 2: row.Notes = purchase; break;
    default: break;
    }
    return row;
}

// --- the entry routines

bool ShowBatchItems(const QString &OrderNumber, const QString &Party, int Kind, const QDateTime &Date,
                    const QString &CurrencyCode, const db::Decimal &ExchangeRate, qint64 ParentLineId,
                    const QString &SiteName)
{
    // If an items screen is already open it is brought forward and the call returns false, without
    // taking over the new order or its arguments.
    if (common::BringFormToFront(batchScreenSlot(BatchFlavour::Items).data()))
        return false;
    BatchTarget t = batchTargetOf(OrderNumber, Party, Kind, Date, CurrencyCode, ExchangeRate, ParentLineId);
    t.SiteName = SiteName;
    return showBatchScreen(new TfrmBatchItems(t));
}

// Descriptors and kitsets use the same slot, so an open kitset screen also stops a descriptor
// screen from opening, and the other way round.
bool ShowBatchDescriptors(const QString &OrderNumber, const QString &Party, int Kind, const QDateTime &Date,
                          const QString &CurrencyCode, const db::Decimal &ExchangeRate, qint64 ParentLineId,
                          bool KitsetMode)
{
    if (common::BringFormToFront(batchScreenSlot(BatchFlavour::Descriptors).data()))
        return false;
    BatchTarget t = batchTargetOf(OrderNumber, Party, Kind, Date, CurrencyCode, ExchangeRate, ParentLineId);
    t.KitsetMode = KitsetMode;
    return showBatchScreen(new TfrmBatchDescriptors(t));
}

// Takes the kind in the catalogue numbering and returns false without opening when it has no batch
// kind, shown by a negative result, or when the catalogue number is 0.
bool ShowBatchCatalogue(const QString &OrderNumber, const QString &Party, int Kind, const QDateTime &Date,
                        qint64 CatalogueNo, const QString &CurrencyCode, const db::Decimal &ExchangeRate)
{
    if (common::BringFormToFront(batchScreenSlot(BatchFlavour::Catalogue).data()))
        return false;
    const int kind = batchKindOfCatalogueKind(Kind);
    if (CatalogueNo == 0 || kind < 0)
        return false;
    // The target gets the converted kind and no parent line, while the original Kind goes to the
    // constructor separately for the choice of notes.
    BatchTarget t = batchTargetOf(OrderNumber, Party, kind, Date, CurrencyCode, ExchangeRate, 0);
    t.CatalogueNo = CatalogueNo;
    return showBatchScreen(new TfrmBatchCatalogue(t, Kind));
}

} // namespace documents

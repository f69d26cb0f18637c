/*
 * Runs a modal screen on which quantities typed into a style's matrix become lines of a sales or
 * purchase order. The current row of m_list drives the rest: moving to another row, or choosing
 * its style, rebuilds m_grid and opens the style's images. A typed quantity passes through
 * MatrixCellDelegate, the table item and cellChanged into m_grid; UpdateOrderFromMatrix then posts
 * the style row, writes the lines and reloads the list for its new totals. Two flags keep this
 * loop from feeding itself: m_filling marks text set by code, and m_keepGrid holds the typed grid
 * during the reload.
 */
#include "documents/frmbatchmatrices.h"

#include "common/commontext.h"
#include "common/datasetops.h"
#include "common/generators.h"
#include "common/gridlayouts.h"
#include "common/propertyvalueeditor.h"
#include "common/screenprep.h"
#include "core/editrepository.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "core/systemsettings.h"
#include "documents/document.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/values.h"
#include "platform/settings/settings.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace documents {

namespace {

// A QPointer falls back to null when the dialog is deleted, so frmBatchMatrices() cannot hand out
// a dangling pointer once the screen is gone.
QPointer<TfrmBatchMatrices> batchMatricesInstance;

// Also the text UpdateOrderFromMatrix puts back after its "Updating Order..." title.
const QString kCaption = QStringLiteral("Batch Entry - Matrices");
const QString kStore = QStringLiteral("BatchMatrix");
// Holds the height of gbLines: done() writes it and the constructor reads it to place the
// splitter.
const QString kLinesHeightKey = QStringLiteral("\\SOFTWARE\\Tarvane\\BatchMatrix\\gbLines");
constexpr int kMinimumColumnWidth = 70;

// A data cell takes a number in the user's format or nothing: other text
// is refused in the editor, so it never reaches the order.
class MatrixCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // A refused text leaves the model untouched, so itemChanged is not emitted, the cell keeps its
    // former text and no order update starts.
    void setModelData(QWidget *Editor, QAbstractItemModel *Model, const QModelIndex &Index) const override
    {
        auto *edit = qobject_cast<QLineEdit *>(Editor);
        if (!edit) {
            QStyledItemDelegate::setModelData(Editor, Model, Index);
            return;
        }
        const QString text = edit->text().trimmed();
        db::Decimal qty;
        bool ok = true;
        // The parsed number is dropped and ok alone decides; the cell stores the text as the user
        // typed it, less the outer spaces.
        ParseMatrixQuantity(text, qty, &ok);
        if (!ok) {
            core::ShowMessageDialog(ui::notANumberMessage(text), ui::MsgKind::Error, ui::BtnOK);
            return;
        }
        Model->setData(Index, text, Qt::EditRole);
    }
};

// Gives an empty string for a null, closed or empty dataset, so callers can read the current style
// without checking first; an empty style then means "no style row".
QString fieldText(db::DataSet *DataSet, const char *Name)
{
    if (!DataSet || !DataSet->isActive() || DataSet->isEmpty())
        return QString();
    return DataSet->fieldByName(QLatin1String(Name)).asString();
}

} // namespace

// Creates the datasets of both order kinds, but wires just the pair of this order's kind into the
// grids and rules. Nothing is opened here: the queries wait for FormShow, when the handlers set
// below are in place.
TfrmBatchMatrices::TfrmBatchMatrices(const MatrixOrder &Order, QWidget *parent)
    : QDialog(parent)
    , m_order(Order)
{
    setObjectName(QStringLiteral("frmBatchMatrices"));
    setWindowTitle(kCaption);
    setModal(true);
    setMinimumSize(650, 500);
    resize(900, 640);

    db::Database *database = &core::companyDatabase();
    const auto styleSet = [&](const char *Name, const QString &Table) {
        auto *q = new db::SqlDataSet(database, this);
        q->setObjectName(QLatin1String(Name));
        q->setTransaction(core::companyReadTransaction());
        // Style rows post through the write transaction, each post committed.
        q->setUpdateTransaction(core::companyWriteTransaction());
        // Table is one of the two literals passed below, so joining it into the statement is fixed
        // text; the order number goes in as a parameter, set in beforeOpen.
        q->setSelectSql(QStringLiteral("select * from ") + Table
                        + QStringLiteral(" where ORDERNUMBER=:ORDERNUMBER order by MATRIXSTYLE, REQUIREDDATE"));
        q->setUpdateTable(Table);
        // No key generator is named for the style rows, unlike the property rows below: beforePost
        // draws their key.
        q->setKeyFields({QStringLiteral("SYSUNIQUEID")});
        // The database keeps the total of the row's lines.
        q->setReadOnlyFields({QStringLiteral("MATRIXQTY")});
        q->description = QStringLiteral("GoFirst");
        return q;
    };
    qryMasterSales_ = styleSet("qryMasterSales_", QStringLiteral("SALESMATRIXSTYLES"));
    qryMasterPurchases_ = styleSet("qryMasterPurchases_", QStringLiteral("PURCHASEMATRIXSTYLES"));
    const auto propertySet = [&](const char *Name, const QString &Table) {
        auto *q = new db::SqlDataSet(database, this);
        q->setObjectName(QLatin1String(Name));
        q->setTransaction(core::companyReadTransaction());
        q->setUpdateTransaction(core::companyWriteTransaction());
        // The parameter carries the name of the style row's key field, because m_list becomes the
        // master source of this query and its current row decides which properties are listed.
        q->setSelectSql(QStringLiteral("select * from ") + Table
                        + QStringLiteral(" where HEADERSYSUNIQUEID=:SYSUNIQUEID order by SYSUNIQUEID"));
        q->setUpdateTable(Table);
        q->setKeyFields({QStringLiteral("SYSUNIQUEID")});
        q->setKeyGenerator(QStringLiteral("SYSUNIQUEID"), QStringLiteral("SYSUNIQUEID"));
        q->description = QStringLiteral("GoFirst");
        return q;
    };
    qryMatrixSalesProperties_ = propertySet("qryMatrixSalesProperties_", QStringLiteral("SALESMATRIXPROPERTIES"));
    qryMatrixPOProperties_ = propertySet("qryMatrixPOProperties_", QStringLiteral("PURCHASEMATRIXPROP"));
    // Has neither an update table nor an update transaction: the images are just read here.
    qryImages_ = new db::SqlDataSet(database, this);
    qryImages_->setObjectName(QStringLiteral("qryImages_"));
    qryImages_->setTransaction(core::companyReadTransaction());
    qryImages_->setSelectSql(QStringLiteral("select IMAGENAME, IMAGEFILE, SYSUNIQUEID from IMAGEMASTER "
                                            "where IMAGETYPE=:IMAGETYPE and LINKEDTO=:LINKEDTO order by SYSUNIQUEID"));
    qryImages_->description = QStringLiteral("GoFirst");

    // Must come before buildStyleGrid, buildPropertiesGrid and the binding of memNotes, which all
    // take m_list or m_properties as they find them.
    m_list = m_order.sales() ? qryMasterSales_ : qryMasterPurchases_;
    m_properties = m_order.sales() ? qryMatrixSalesProperties_ : qryMatrixPOProperties_;
    m_properties->setMasterSource(m_list);

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    pcUpper = new QTabWidget(this);
    pcUpper->setObjectName(QStringLiteral("pcUpper"));
    tsStyles = new QWidget(pcUpper);
    tsStyles->setObjectName(QStringLiteral("tsStyles"));
    new QVBoxLayout(tsStyles);
    pcUpper->addTab(tsStyles, QStringLiteral("Styles"));
    tsProperties = new QWidget(pcUpper);
    tsProperties->setObjectName(QStringLiteral("tsProperties"));
    new QVBoxLayout(tsProperties);
    pcUpper->addTab(tsProperties, QStringLiteral("Properties"));
    mnuRecordInfo = new QLabel(tsProperties);
    mnuRecordInfo->setObjectName(QStringLiteral("mnuRecordInfo"));
    tsProperties->layout()->addWidget(mnuRecordInfo);
    buildStyleGrid();
    buildPropertiesGrid();
    top->addWidget(pcUpper, 1);

    gbImage = new QGroupBox(QStringLiteral("Matrix Style Image"), this);
    gbImage->setObjectName(QStringLiteral("gbImage"));
    auto *imageLayout = new QVBoxLayout(gbImage);
    imgStyle = new QLabel(gbImage);
    imgStyle->setObjectName(QStringLiteral("imgStyle"));
    imgStyle->setFixedSize(160, 120);
    imgStyle->setScaledContents(true);
    imageLayout->addWidget(imgStyle);
    auto *navigator = new QHBoxLayout;
    btnImagePrior = new QPushButton(QStringLiteral("<"), gbImage);
    btnImagePrior->setObjectName(QStringLiteral("btnImagePrior"));
    btnImageNext = new QPushButton(QStringLiteral(">"), gbImage);
    btnImageNext->setObjectName(QStringLiteral("btnImageNext"));
    navigator->addWidget(btnImagePrior);
    navigator->addWidget(btnImageNext);
    imageLayout->addLayout(navigator);
    gbImage->hide();
    top->addWidget(gbImage);

    // The right-hand panel: the actions on the active page's dataset.
    auto *panel = new QVBoxLayout;
    // Makes one action with its shortcut and its button. The dataset is looked up when the action
    // fires, not when it is built, so F5 adds a style on the Styles page and a property on the
    // Properties page.
    const auto action = [&](QAction *&Action, QPushButton *&Button, const char *Name, const QString &Caption,
                            Qt::Key Key, std::function<void(db::DataSet &)> Run) {
        Action = new QAction(Caption, this);
        Action->setObjectName(QLatin1String(Name));
        Action->setShortcut(QKeySequence(Key));
        Action->setShortcutContext(Qt::WindowShortcut);
        addAction(Action);
        Button = new QPushButton(Caption, this);
        Button->setObjectName(QStringLiteral("btn") + Caption);
        panel->addWidget(Button);
        connect(Action, &QAction::triggered, this, [this, Run] {
            core::RunHandler([this, Run] {
                if (db::DataSet *d = activeDataSet())
                    Run(*d);
                dsListStateChange();
            });
        });
        // The click goes through the action, so the key and the button share one path; the next
        // connection copies the action's enabled state to the button, and dsListStateChange
        // therefore sets the actions alone.
        connect(Button, &QPushButton::clicked, Action, &QAction::trigger);
        connect(Action, &QAction::changed, Button, [Action, Button] { Button->setEnabled(Action->isEnabled()); });
    };
    action(acAdd, btnAdd, "acAdd", QStringLiteral("Add"), Qt::Key_F5,
           [](db::DataSet &d) { common::AppendDataSetRecord(d); });
    action(acSave, btnSave, "acSave", QStringLiteral("Save"), Qt::Key_F6,
           [](db::DataSet &d) { common::PostDataSetWithRetry(d); });
    action(acCancel, btnCancel, "acCancel", QStringLiteral("Cancel"), Qt::Key_F7,
           [](db::DataSet &d) { common::CancelDataSetWithConfirm(d); });
    action(acDelete, btnDelete, "acDelete", QStringLiteral("Delete"), Qt::Key_F8,
           [](db::DataSet &d) { common::DeleteRecordWithConfirm(d); });
    panel->addStretch();
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    panel->addWidget(btnClose);
    // Accepting ends in done(), which posts a style row still being edited.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    top->addLayout(panel);

    auto *upper = new QWidget(this);
    upper->setLayout(top);
    gbLines = new QGroupBox(this);
    gbLines->setObjectName(QStringLiteral("gbLines"));
    auto *linesLayout = new QVBoxLayout(gbLines);
    pcLower = new QTabWidget(gbLines);
    pcLower->setObjectName(QStringLiteral("pcLower"));
    tsMatrix = new QWidget(pcLower);
    tsMatrix->setObjectName(QStringLiteral("tsMatrix"));
    auto *matrixLayout = new QVBoxLayout(tsMatrix);
    MatrixView = new QTableWidget(tsMatrix);
    MatrixView->setObjectName(QStringLiteral("MatrixView"));
    // The headers are hidden because the matrix carries its own labels and totals as cells;
    // showGrid gives these the button colour.
    MatrixView->horizontalHeader()->hide();
    MatrixView->verticalHeader()->hide();
    MatrixView->setItemDelegate(new MatrixCellDelegate(MatrixView));
    MatrixView->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                                | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    MatrixView->installEventFilter(this);
    matrixLayout->addWidget(MatrixView);
    pcLower->addTab(tsMatrix, QStringLiteral("Matrix"));
    tsNotes = new QWidget(pcLower);
    tsNotes->setObjectName(QStringLiteral("tsNotes"));
    auto *notesLayout = new QVBoxLayout(tsNotes);
    memNotes = new ui::TDBMemo(tsNotes);
    memNotes->setObjectName(QStringLiteral("memNotes"));
    // Bound to the same field as the Notes column of the style grid, so both edit the notes of the
    // current style row.
    memNotes->setDataBinding(m_list, QStringLiteral("MATRIXNOTES"));
    memNotes->installEventFilter(this);
    notesLayout->addWidget(memNotes);
    pcLower->addTab(tsNotes, QStringLiteral("Notes"));
    linesLayout->addWidget(pcLower);
    mnuInfo = new QLabel(gbLines);
    mnuInfo->setObjectName(QStringLiteral("mnuInfo"));
    linesLayout->addWidget(mnuInfo);

    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(upper);
    splitter->addWidget(gbLines);
    layout->addWidget(splitter);

    // --- the rules
    m_list->beforeOpen = [this](db::DataSet &) {
        // Set at the opening rather than once in the constructor, so a reopen after an order
        // update also asks for this order.
        m_list->setParam(QStringLiteral("ORDERNUMBER"), m_order.OrderNumber);
    };
    m_list->onNewRecord = [this](db::DataSet &d) {
        // Without the order number the posted row would not be found again by the select, which
        // filters on it.
        d.fieldByName(QStringLiteral("ORDERNUMBER")).setValue(m_order.OrderNumber);
        // An order without a valid date gives the row a null date, not an invalid one.
        d.fieldByName(QStringLiteral("REQUIREDDATE"))
            .setValue(m_order.RequiredDate.isValid() ? QVariant(m_order.RequiredDate) : QVariant());
        // Repaints the grid because the style cell's read-only state depends on the insert state
        // and the current row.
        MatrixStyleGrid->viewport()->update();
    };
    // The key is drawn at the post, and for inserts alone: an edited row keeps its key, and until
    // the first post a new row has none. Code that needs the key must therefore post first, as
    // pcUpperChange and UpdateOrderFromMatrix do.
    m_list->beforePost = [](db::DataSet &d) {
        if (d.state() == db::DataSetState::Insert)
            d.fieldByName(QStringLiteral("SYSUNIQUEID"))
                .setValue(common::GetNextGeneratorValue(QStringLiteral("SYSUNIQUEID"), 1));
    };
    // Reacts to the style field alone. The two values set below raise this handler again under
    // their own names, and those calls return at the first test, so there is no endless loop.
    m_list->onFieldChange = [this](db::DataSet &d, db::Field &f) {
        if (f.name() != QLatin1String("MATRIXSTYLE"))
            return;
        if (d.state() == db::DataSetState::Insert) {
            const QString style = f.asString();
            // Has to be filled before styleChanged(), because BuildMatrixGrid reads the type from
            // the row, not from the master table.
            d.fieldByName(QStringLiteral("MATRIXTYPE"))
                .setValue(core::GetFieldValueByKey(QStringLiteral("MATRIXMASTER"), QStringLiteral("MATRIXTYPE"), style,
                                                   QStringLiteral("MATRIXSTYLE"), true));
            d.fieldByName(QStringLiteral("MATRIXDESCRIPTION"))
                .setValue(core::GetFieldValueByKey(QStringLiteral("MATRIXMASTER"), QStringLiteral("MATRIXDESCRIPTION"),
                                                   style, QStringLiteral("MATRIXSTYLE"), true));
        }
        styleChanged();
    };
    // A new row is marked so that the properties added to it find their
    // style row.
    m_properties->onNewRecord = [this](db::DataSet &d) {
        // Relies on the style row having been posted, since its key is filled in beforePost;
        // pcUpperChange sees to the post when the Properties page is opened.
        d.fieldByName(QStringLiteral("HEADERSYSUNIQUEID"))
            .setValue(m_list->fieldByName(QStringLiteral("SYSUNIQUEID")).value());
    };
    // A row change that finds m_keepGrid set is swallowed and clears the flag, so one setting
    // covers one row change. Other moves rebuild the matrix and the images for the new row.
    connect(m_list, &db::DataSet::currentRowChanged, this, [this] {
        core::RunHandler([this] {
            if (m_keepGrid) {
                m_keepGrid = false;
                return;
            }
            styleChanged();
        });
    });
    // Serves the first opening, where the matrix of the first row has to be built. Unlike the row
    // change above, it leaves m_keepGrid as it is, so a reopen does not use the flag up.
    connect(m_list, &db::DataSet::opened, this, [this] {
        core::RunHandler([this] {
            if (!m_keepGrid)
                styleChanged();
        });
    });
    for (db::DataSet *d : {static_cast<db::DataSet *>(m_list), static_cast<db::DataSet *>(m_properties)})
        connect(d, &db::DataSet::stateChanged, this, [this] { dsListStateChange(); });
    connect(pcUpper, &QTabWidget::currentChanged, this, [this] { core::RunHandler([this] { pcUpperChange(); }); });
    // The signal also comes when code sets a text, which is why showGrid and showTotals raise
    // m_filling around their work.
    connect(MatrixView, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) { cellChanged(item); });
    // Moving onto a label, a total or a cell closed to typing empties the info line, so it does
    // not go on describing the cell just left.
    connect(MatrixView, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        core::RunHandler([this, row, column] {
            if (IsMatrixCellEditable(m_grid, row, column))
                ShowMatrixCellInfo(row, column);
            else
                mnuInfo->clear();
        });
    });
    connect(btnImagePrior, &QPushButton::clicked, this, [this] {
        qryImages_->prior();
        ShowMatrixStyleImage();
    });
    connect(btnImageNext, &QPushButton::clicked, this, [this] {
        qryImages_->next();
        ShowMatrixStyleImage();
    });

    // The size is restored before the splitter is set, because the split is worked out from
    // height().
    common::RestoreFormSizeFromRegistry(this, kStore);
    const int linesHeight = settings::readValue(settings::Hive::CurrentUser, kLinesHeightKey, 0).toInt();
    // With a dialog 640 high and a stored height of 300 the panes are asked for 340 and 300; with
    // 600 stored the upper one gets 100, as the remaining 40 is below the floor. Zero means
    // nothing is stored, and the splitter keeps its own division.
    if (linesHeight > 0)
        splitter->setSizes({qMax(100, height() - linesHeight), linesHeight});
    common::PlaceNewScreen(this);
}

TfrmBatchMatrices::~TfrmBatchMatrices() = default;

// Expects m_list to be chosen already. Description and total are read-only: the first is copied
// from the matrix master when the style is chosen, the second is kept by the database.
void TfrmBatchMatrices::buildStyleGrid()
{
    cxGridStyles = new ui::TGrid(QStringLiteral("cxGridStyles"), tsStyles);
    MatrixStyleGrid = cxGridStyles->addTableView(QStringLiteral("MatrixStyleGrid"));
    MatrixStyleGrid->gridMode = false;
    MatrixStyleGrid->columnFiltering = false;
    MatrixStyleGrid->setDataSet(m_list);
    ui::TGridColumn *style =
        MatrixStyleGrid->addColumn(QStringLiteral("MATRIXSTYLE"), QStringLiteral("Matrix Style"), 100, 1171);
    style->properties = core::RepositoryEditor(core::kGridOneButtonLookup);
    // The style of a saved row stays: only a new row chooses it.
    style->cellStyle = [this](int Row, ui::TGridColumn::CellStyle &Style) {
        // Both tests are needed: during an insert the other rows stay locked, and the new row
        // locks as soon as it is posted.
        Style.readOnly = !(m_list->state() == db::DataSetState::Insert && Row == m_list->recNo());
    };
    MatrixStyleGrid->addColumn(QStringLiteral("MATRIXDESCRIPTION"), QStringLiteral("Description"), 150)->readOnly =
        true;
    MatrixStyleGrid->addColumn(QStringLiteral("MATRIXQTY"), QStringLiteral("Total Qty"), 70)->readOnly = true;
    MatrixStyleGrid->addColumn(QStringLiteral("REQUIREDDATE"), QStringLiteral("Required Date"), 100);
    MatrixStyleGrid->addColumn(QStringLiteral("MATRIXNOTES"), QStringLiteral("Notes"), 100);
    // Lets eventFilter see the grid lose the focus, which is when an unsaved style row is posted.
    MatrixStyleGrid->installEventFilter(this);
    tsStyles->layout()->addWidget(cxGridStyles);
}

void TfrmBatchMatrices::buildPropertiesGrid()
{
    cxGridProperties = new ui::TGrid(QStringLiteral("cxGridProperties"), tsProperties);
    DBViewMatrixProperties = cxGridProperties->addTableView(QStringLiteral("DBViewMatrixProperties"));
    DBViewMatrixProperties->gridMode = false;
    DBViewMatrixProperties->columnFiltering = false;
    DBViewMatrixProperties->setDataSet(m_properties);
    DBViewMatrixProperties->addColumn(QStringLiteral("PROPERTYNAME"), QStringLiteral("Property"), 180, 1087)
        ->properties = core::RepositoryEditor(core::kGridOneButtonLookup);
    ui::TGridColumn *value =
        DBViewMatrixProperties->addColumn(QStringLiteral("PROPERTYVALUE"), QStringLiteral("Value"), 240);
    // Attached to the value column and given the property dataset; the dialog is its parent and so
    // deletes it.
    m_valueEditor =
        new common::PropertyValueEditor(value, m_properties, QStringLiteral("MatrixPropertyValue"), false, this);
    tsProperties->layout()->addWidget(cxGridProperties);
}

// Qt sends a show event each time the window is shown; m_shown lets the data be opened on the
// first one alone.
void TfrmBatchMatrices::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    core::RunHandler([this] { FormShow(); });
}

void TfrmBatchMatrices::FormShow()
{
    // The style list is opened first because it is the master of the properties. Its opening also
    // builds the matrix and the images through the opened signal.
    m_list->open();
    m_properties->open();
    dsListStateChange();
}

void TfrmBatchMatrices::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    common::ScaleBarManagerToMonitor(this);
}

// Accepting and rejecting both end here, so a style row still being edited is posted whichever way
// the dialog is closed. The sizes are stored before the base class hides the window.
void TfrmBatchMatrices::done(int Result)
{
    if (m_list->isEditing())
        core::RunHandler([this] { common::PostDataSetWithRetry(*m_list); });
    common::SaveFormSizeToRegistry(this, kStore);
    settings::writeValue(settings::Hive::CurrentUser, kLinesHeightKey, gbLines->height());
    QDialog::done(Result);
}

// Watches focus changes and then passes the event to the base class, so the watched widgets still
// handle it themselves.
bool TfrmBatchMatrices::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() == QEvent::FocusOut && Watched == MatrixView)
        MatrixGridExit();
    if (Event->type() == QEvent::FocusOut && Watched == MatrixStyleGrid)
        core::RunHandler([this] { MatrixStyleGridExit(); });
    if (Watched == memNotes) {
        if (Event->type() == QEvent::FocusIn)
            common::CommonTextMouseEnter(memNotes);
        else if (Event->type() == QEvent::FocusOut)
            common::CommonTextMouseLeave(memNotes);
    }
    return QDialog::eventFilter(Watched, Event);
}

// Any page other than Properties counts as the style list.
db::DataSet *TfrmBatchMatrices::activeDataSet() const
{
    return pcUpper->currentWidget() == tsProperties ? static_cast<db::DataSet *>(m_properties)
                                                    : static_cast<db::DataSet *>(m_list);
}

// Sets the four actions from the state of the page's dataset. While a row is being edited, Save
// and Cancel are open and Delete is closed; with a closed dataset all four are off. The test of
// active comes first in the last line, so a null dataset is not asked whether it is empty.
void TfrmBatchMatrices::dsListStateChange()
{
    db::DataSet *d = activeDataSet();
    const bool editing = d && d->isEditing();
    const bool active = d && d->isActive();
    acAdd->setEnabled(active);
    acSave->setEnabled(editing);
    acCancel->setEnabled(editing);
    acDelete->setEnabled(active && !editing && !d->isEmpty());
}

void TfrmBatchMatrices::pcUpperChange()
{
    if (pcUpper->currentWidget() == tsProperties) {
        // The post gives a new style row its key, which the properties about to be listed or added
        // refer to.
        if (m_list->isEditing())
            common::PostDataSetWithRetry(*m_list);
        mnuRecordInfo->setText(QStringLiteral("Style: ") + fieldText(m_list, "MATRIXSTYLE") + QStringLiteral("    ")
                               + fieldText(m_list, "MATRIXDESCRIPTION") + QStringLiteral("    Required Date: ")
                               + fieldText(m_list, "REQUIREDDATE"));
    }
    dsListStateChange();
}

void TfrmBatchMatrices::MatrixStyleGridExit()
{
    // An editor of the grid, a lookup opened from it or another window
    // taking the focus is no leaving of the list.
    QWidget *to = QApplication::focusWidget();
    // At a focus-out Qt already reports the new focus widget. It is null when the application
    // loses the focus, has another window when a lookup opens, and lies inside the grid when a
    // cell editor starts. Posting in these cases would save a new row while its style is still
    // being chosen.
    if (!to || to->window() != this || MatrixStyleGrid->isAncestorOf(to))
        return;
    if (m_list->isEditing())
        common::PostDataSetWithRetry(*m_list);
}

void TfrmBatchMatrices::MatrixGridExit()
{
    // Leaving the matrix ends the protection of the typed grid, so the next change of style
    // rebuilds it.
    m_keepGrid = false;
}

// The matrix step returns at once while m_keepGrid is set; the images are reopened regardless.
void TfrmBatchMatrices::styleChanged()
{
    BuildMatrixGrid();
    openImages();
}

// Builds the empty matrix, marks the undefined cells, loads the ordered quantities, adds up and
// shows, in that order: the totals need the quantities, and showGrid copies what m_grid then
// holds.
void TfrmBatchMatrices::BuildMatrixGrid()
{
    if (m_keepGrid)
        return;
    const QString style = fieldText(m_list, "MATRIXSTYLE").trimmed();
    // The documents:: prefix reaches the free function; the bare name would find this member,
    // which takes no arguments.
    m_grid = documents::BuildMatrixGrid(style, fieldText(m_list, "MATRIXTYPE"));
    MarkUndefinedMatrixCells(m_grid);
    // A row still being inserted has no key to find lines by, so its matrix starts without
    // quantities.
    if (m_list->isActive() && !m_list->isEmpty() && m_list->state() != db::DataSetState::Insert)
        LoadMatrixLineQuantities(m_grid, m_order, m_list->fieldByName(QStringLiteral("REQUIREDDATE")).value().toDate(),
                                 m_list->fieldByName(QStringLiteral("SYSUNIQUEID")).asInt64());
    ComputeMatrixTotals(m_grid);
    showGrid();
}

// Rebuilds each table item from m_grid. On a matrix with Z values the first column is merged in
// blocks: with three Z values and the total row at 7, spans start at rows 1 and 4 and the loop
// stops at 7.
void TfrmBatchMatrices::showGrid()
{
    m_filling = true;
    // Spans belong to the table, not to its items, so those of the former style would otherwise
    // lie over the new matrix.
    MatrixView->clearSpans();
    MatrixView->setRowCount(m_grid.rowCount());
    MatrixView->setColumnCount(m_grid.columnCount());
    const QBrush face = palette().brush(QPalette::Button);
    for (int r = 0; r < m_grid.rowCount(); ++r)
        for (int c = 0; c < m_grid.columnCount(); ++c) {
            auto *item = new QTableWidgetItem(m_grid.cell(r, c));
            // Labels and totals are enabled only; a data cell can be selected, and typed in just
            // when IsMatrixCellEditable agrees.
            Qt::ItemFlags flags = Qt::ItemIsEnabled;
            if (m_grid.isDataCell(r, c))
                flags |= Qt::ItemIsSelectable;
            if (IsMatrixCellEditable(m_grid, r, c))
                flags |= Qt::ItemIsEditable;
            item->setFlags(flags);
            if (!m_grid.isDataCell(r, c))
                item->setBackground(face);
            MatrixView->setItem(r, c, item);
        }
    // Equal neighbouring Y labels make one cell on the Z rows.
    if (m_grid.HasZ && m_grid.ZValues.size() > 1)
        for (int r = 1; r < m_grid.totalRow(); r += int(m_grid.ZValues.size()))
            MatrixView->setSpan(r, 0, int(m_grid.ZValues.size()), 1);
    MatrixView->horizontalHeader()->setMinimumSectionSize(kMinimumColumnWidth);
    MatrixView->resizeColumnsToContents();
    // Fits the columns to their contents, then lifts the narrow ones: a column of 40 becomes 70,
    // one of 120 stays.
    for (int c = 0; c < MatrixView->columnCount(); ++c)
        MatrixView->setColumnWidth(c, qMax(kMinimumColumnWidth, MatrixView->columnWidth(c)));
    m_filling = false;
}

// Rewrites the cells outside the data area, so the quantities keep the text, the selection and the
// place the user left them with.
void TfrmBatchMatrices::showTotals()
{
    m_filling = true;
    for (int r = 0; r < m_grid.rowCount(); ++r)
        for (int c = 0; c < m_grid.columnCount(); ++c)
            if (!m_grid.isDataCell(r, c))
                if (QTableWidgetItem *item = MatrixView->item(r, c))
                    item->setText(m_grid.cell(r, c));
    m_filling = false;
}

void TfrmBatchMatrices::cellChanged(QTableWidgetItem *Item)
{
    // Drops changes made by code and changes outside the data area; only typing gets past this
    // point.
    if (m_filling || !Item || !m_grid.isDataCell(Item->row(), Item->column()))
        return;
    // An editor closed without a change would otherwise post the style row and rewrite the order
    // for nothing.
    if (Item->text() == m_grid.cell(Item->row(), Item->column()))
        return;
    // m_grid must hold the new text first, since the update writes the order from m_grid and not
    // from the table.
    m_grid.setCell(Item->row(), Item->column(), Item->text().trimmed());
    core::RunHandler([this] { UpdateOrderFromMatrix(); });
}

void TfrmBatchMatrices::ShowMatrixCellInfo(int Row, int Column)
{
    mnuInfo->clear();
    mnuInfo->setText(MatrixCellInfo(m_grid, m_order, Row, Column));
}

// Writes the whole matrix of the current style row to the order, after the change of a single cell
// too, then reloads the list and refreshes the totals on screen.
void TfrmBatchMatrices::UpdateOrderFromMatrix()
{
    if (!m_list->isActive() || m_list->isEmpty())
        return;
    if (m_list->isEditing())
        common::PostDataSetWithRetry(*m_list);
    // Still editing means the post did not go through; no lines are written for a style row that
    // is not saved.
    if (m_list->isEditing())
        return;
    // Read after the post, which gives a new row its key, and before the reopen, which loses the
    // current row.
    const qint64 id = m_list->fieldByName(QStringLiteral("SYSUNIQUEID")).asInt64();
    const QDate date = m_list->fieldByName(QStringLiteral("REQUIREDDATE")).value().toDate();
    setWindowTitle(QStringLiteral("Batch Entry - Matrices [ Updating Order... ]"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor restores the cursor and the title on each way out of the method, also when
    // the update throws.
    const struct Restore {
        TfrmBatchMatrices *form;
        ~Restore()
        {
            QApplication::restoreOverrideCursor();
            form->setWindowTitle(kCaption);
        }
    } restore{this};
    documents::UpdateOrderFromMatrix(m_grid, m_order, date, id);
    // The list shows the totals the database now keeps; the grid stays as
    // typed.
    m_keepGrid = true;
    // MATRIXQTY is kept by the database, so the new total appears only after reading the rows
    // again. The reopen loses the place in the list, and the key read earlier finds it.
    m_list->reopen();
    m_list->locate(QStringLiteral("SYSUNIQUEID"), id);
    // Cleared here whether or not a row change has already used the flag up, so it does not block
    // a later move to another style.
    m_keepGrid = false;
    ComputeMatrixTotals(m_grid);
    showTotals();
}

void TfrmBatchMatrices::openImages()
{
    // Closed first, so that without a style the query stays closed and ShowMatrixStyleImage hides
    // the box instead of showing the former style's images.
    qryImages_->close();
    const QString style = fieldText(m_list, "MATRIXSTYLE").trimmed();
    if (!style.isEmpty()) {
        qryImages_->setParam(QStringLiteral("IMAGETYPE"), QStringLiteral("Matrix"));
        qryImages_->setParam(QStringLiteral("LINKEDTO"), style);
        qryImages_->open();
    }
    ShowMatrixStyleImage();
}

void TfrmBatchMatrices::ShowMatrixStyleImage()
{
    imgStyle->clear();
    if (!qryImages_->isActive()) {
        gbImage->hide();
        return;
    }
    // All rows are fetched so that recordCount() is the full number: none hides the box, one hides
    // the arrows, two or more show both.
    qryImages_->fetchAll();
    gbImage->setVisible(qryImages_->recordCount() > 0);
    btnImagePrior->setVisible(qryImages_->recordCount() > 1);
    btnImageNext->setVisible(qryImages_->recordCount() > 1);
    const QString file = fieldText(qryImages_, "IMAGEFILE").trimmed();
    if (file.isEmpty())
        return;
    const QString path = core::ExpandPath(file);
    // When the file is not found the box stays visible with the picture cleared, so the arrows can
    // still lead to the other images.
    if (!QFileInfo::exists(path))
        return;
    QPixmap picture;
    if (!picture.load(path)) {
        gbImage->hide();
        return;
    }
    imgStyle->setPixmap(picture);
}

// Null while no such screen exists, so callers have to test the result.
TfrmBatchMatrices *frmBatchMatrices()
{
    return batchMatricesInstance.data();
}

// Opens the screen modally for one order. The result is true on every path and so says nothing
// about whether the order was changed.
bool ShowBatchMatrices(const QString &OrderNumber, const QString &PartyCode, int OrderKind, const QDate &RequiredDate,
                       const QString &CurrencyCode, const db::Decimal &ExchangeRate)
{
    MatrixOrder order;
    order.OrderNumber = OrderNumber;
    order.PartyCode = PartyCode;
    // Only 2 is kept; any other number counts as 1, so 0 or 5 opens the screen as kind 1.
    order.OrderKind = OrderKind == 2 ? 2 : 1;
    order.RequiredDate = RequiredDate;
    order.CurrencyCode = CurrencyCode;
    order.ExchangeRate = ExchangeRate;
    common::RunModalScreen(
        batchMatricesInstance, [&] { return new TfrmBatchMatrices(order); }, nullptr);
    return true;
}

// Makes the screen callable by name, with its arguments by position: order number, party code,
// order kind, required date, currency code, exchange rate.
void RegisterBatchMatrices()
{
    core::RegisterOpenRoutine(QStringLiteral("ShowBatchMatrices"), [](const QVariantList &args) {
        // value() gives an invalid variant for a missing argument. A call with just two arguments
        // therefore runs with kind 0, which becomes 1, an empty currency and an invalid date,
        // which leaves the date of new style rows null.
        const QVariant date = args.value(3);
        return QVariant(ShowBatchMatrices(args.value(0).toString(), args.value(1).toString(), args.value(2).toInt(),
                                          date.toDate(), args.value(4).toString(), decimalValue(args.value(5))));
    });
}

} // namespace documents

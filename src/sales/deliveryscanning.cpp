/*
 * Puts the picks grid of the Lines page onto a dataset of its own over SALESDELLINESPICKED and
 * drives each scan from the grid's focus changes. Entering the page runs pcMasterChange, which
 * sets the layout and starts a row; leaving the code cell runs codeLeft, which resolves the text,
 * lets ApplyScannedCode fill the row and linkScanLine tie it to a delivery line, then starts the
 * next row or stops at the quantity. m_autoAdvance carries ApplyScannedCode's verdict to the later
 * focus moves, and m_processing keeps the focus moves made here from being taken for the user's.
 * The dataset's events hold the last checks, so a row is examined again when it is posted.
 */
#include "sales/deliveryscanning.h"

#include "common/datasetops.h"
#include "common/existencetests.h"
#include "common/frmqrylookup.h"
#include "common/rowreads.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "documents/deliveryops.h"
#include "items/itemservices.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "sales/deliveries.h"
#include "sales/deliverylines.h"
#include "sales/frmsalesdeliveries.h"
#include "sales/pickposting.h"
#include "sales/salesparts.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTimer>

namespace sales {

namespace {

// Leaving a cell of this column or of the quantity column is what sets off processing; the names
// serve both as dataset fields and as grid columns.
const QString kCode = QStringLiteral("LINECODE");
const QString kQty = QStringLiteral("PICKEDQTY");
// The scanning grid holds picks of the whole delivery, so applyLayout shows all of these columns
// whatever item the current row is for.
const QStringList kTrackingFields = {QStringLiteral("SERIALNO"),   QStringLiteral("EXPIRYDATE"),
                                     QStringLiteral("BATCHNO"),    QStringLiteral("REVISIONNO"),
                                     QStringLiteral("ITEMGRADE"),  QStringLiteral("ITEMCOLOUR"),
                                     QStringLiteral("ITEMSIZE"),   QStringLiteral("PICKWAREHOUSE"),
                                     QStringLiteral("PICKLOCATION")};

// A stored expiry of the empty date (day 0 or the editors' -700000) is none.
QVariant expiryOf(const QVariant &Stored)
{
    // Only the date part is kept; a value that does not count as entered comes back as an empty
    // QVariant, so the field is left without a date.
    const QDate date = Stored.toDate();
    return DateEntered(date) ? QVariant(date) : QVariant();
}

} // namespace

// Page becomes the QObject parent, so Qt deletes this object together with the page. The view is
// the screen's own picks grid, shared with the standard layout; nothing about it is switched here,
// as m_active starts false and applyLayout does the switching.
TDeliveryScanning::TDeliveryScanning(TfrmSalesDeliveries *Screen, TDeliveryLinesPage *Page)
    : QObject(Page), m_screen(Screen), m_page(Page), m_view(Screen->subView())
{
    setObjectName(QStringLiteral("DeliveryScanning"));
    ui::DataSetDecl picks;
    picks.selectSql = QStringLiteral("select * from SALESDELLINESPICKED where DELIVERYNO=:DELIVERYNO "
                                     "order by PICKWAREHOUSE, PICKLOCATION");
    picks.updateTable = QStringLiteral("SALESDELLINESPICKED");
    qryPickedLinesScan_ = Screen->addDataSet(QStringLiteral("qryPickedLinesScan_"), picks);
    // The select's :DELIVERYNO parameter is given no value in this class; the link to the delivery
    // entry is there to supply it.
    qryPickedLinesScan_->setMasterSource(Screen->qryMasterEntry_);
    Screen->followActionDataSet(qryPickedLinesScan_);
    Screen->watchPendingChanges(qryPickedLinesScan_);
    // Each Add posts the scan line before: the picking defaults first.
    qryPickedLinesScan_->beforeInsert = [this](db::DataSet &) { common::PostDataSetWithRetry(*m_page->tblHeader_); };
    qryPickedLinesScan_->onNewRecord = [this](db::DataSet &pick) { scan_NewRecord(pick); };
    qryPickedLinesScan_->beforePost = [this](db::DataSet &pick) { scan_BeforePost(pick); };
    // A stored or deleted pick changes what the delivery lines in the other grid have to show, so
    // they are read again after both events.
    qryPickedLinesScan_->afterPost = [this](db::DataSet &) {
        m_page->qryPickedLines_AfterPost();
        core::RunHandler([this] { common::RefreshDataSet(*m_screen->qryDetailLines_, false, true, false); });
    };
    qryPickedLinesScan_->afterDelete = [this](db::DataSet &ds) {
        m_page->qryPickedLines_AfterDelete(ds);
        m_screen->UpdateStatusControls();
        core::RunHandler([this] { common::RefreshDataSet(*m_screen->qryDetailLines_, false, true, false); });
    };

    // The editor is registered under a name holding this object's address, so two delivery screens
    // open at once do not share one button handler.
    m_codeEditor = std::make_unique<ui::ButtonEditorItem>();
    m_codeEditor->name = QStringLiteral("DeliveryScanCode%1").arg(quintptr(this));
    m_codeEditor->buttonClick = [this](ui::TButtonEdit &, int) {
        core::RunHandler([this] { DBViewPickLinesLINECODEPropertiesButtonClick(); });
    };
    ui::registerButtonEditorItem(m_codeEditor.get());
    // A copy of the column's original editor settings, taken before applyLayout overwrites them,
    // so that leaving the scanning layout can put them back.
    if (ui::TGridColumn *code = m_view->columnByFieldName(kCode))
        m_standardCode = std::make_unique<ui::EditorProperties>(code->properties);

    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &, const QModelIndex &previous) { DBViewPickLinesFocusedItemChanged(previous); });
    // A scanner ends its code with Enter: the code is taken as the cell is
    // left for the quantity.
    connect(m_view->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget *, QAbstractItemDelegate::EndEditHint hint) {
                // Qt's delegate gives this hint when Enter closes the editor. Tab gives another
                // one and moves to the next cell by itself, so it needs no help here.
                if (!m_active || hint != QAbstractItemDelegate::SubmitModelCache)
                    return;
                ui::TGridColumn *column = m_view->column(m_view->currentIndex().column());
                if (column && column->fieldName() == kCode && qryPickedLinesScan_->isEditing()
                    && !qryPickedLinesScan_->fieldByName(kCode).asString().trimmed().isEmpty())
                    QTimer::singleShot(0, this, [this] { core::RunHandler([this] { focusColumn("PICKEDQTY"); }); });
            });
}

TDeliveryScanning::~TDeliveryScanning()
{
    // The registration holds a raw pointer to the item, so it has to end before the unique_ptr
    // frees the item.
    ui::unregisterButtonEditorItem(m_codeEditor.get());
}

// Read from the delivery entry at each call instead of being kept, so the queries here follow the
// record the screen is on.
int TDeliveryScanning::deliveryNo() const
{
    return m_screen->qryMasterEntry_->fieldByName(QStringLiteral("DELIVERYNO")).asInt();
}

// Relies on m_mode, which is read on entering the page, so a changed rule takes effect at the next
// entry. In this mode ApplyScannedCode fills in a quantity of 1 for more kinds of code and
// codeLeft goes on to a new row without stopping at the quantity.
bool TDeliveryScanning::singleScan() const
{
    return m_mode == QLatin1String("SingleScan");
}

void TDeliveryScanning::pcMasterChange()
{
    // The mode is stored before singleScan() is asked, as that reads m_mode. A value other than
    // the two scanning modes gives the standard layout.
    m_mode = db::variantText(SalesRule("DELIVERYLINEENTRYMODE"));
    applyLayout(m_mode == QLatin1String("Scanning") || singleScan());
    if (!m_active)
        return;
    // Turning to the page captions the lines by their order again.
    if (auto *lines = m_screen->linesPage()->findChild<QGroupBox *>(QStringLiteral("gbLines")))
        lines->setTitle(QStringLiteral("Lines"));
    // An idle dataset is closed and opened again to read the picks afresh. One with a row in edit
    // stays open, so coming back to the page does not drop a half-entered scan.
    if (qryPickedLinesScan_->isActive() && !qryPickedLinesScan_->isEditing())
        qryPickedLinesScan_->close();
    if (!qryPickedLinesScan_->isActive())
        qryPickedLinesScan_->open();
    // Filled at each entry, because the codes offered depend on the delivery the screen is on now.
    items::FillLineCodeColumnLookupItems(m_view->columnByFieldName(kCode), QStringLiteral("Sales Deliveries"),
                                         deliveryNo());
    runAdd();
}

// Switches the one grid between the two datasets, together with the order of the group boxes, the
// code column's editor and the visible columns. m_active is changed here and nowhere else.
void TDeliveryScanning::applyLayout(bool Scanning)
{
    // The page is entered many times in the same mode; without this test the boxes would be moved
    // and the dataset set again each time. It also means that a first entry in standard mode
    // changes nothing.
    if (Scanning == m_active)
        return;
    m_active = Scanning;
    auto *lines = m_screen->linesPage()->findChild<QGroupBox *>(QStringLiteral("gbLines"));
    auto *picks = m_screen->linesPage()->findChild<QGroupBox *>(QStringLiteral("gbPickedLines"));
    // The grid being worked in goes on top: the picks when scanning, the delivery lines otherwise.
    // Equal stretch factors share the height between them. If a box or the box layout is not
    // found, the order stays as it is and the dataset is still switched.
    if (auto *layout = qobject_cast<QBoxLayout *>(m_screen->linesPage()->layout()); layout && lines && picks) {
        layout->removeWidget(lines);
        layout->removeWidget(picks);
        layout->insertWidget(0, Scanning ? picks : lines, 1);
        layout->addWidget(Scanning ? lines : picks, 1);
    }
    // An open edit in the standard picks is stored before the grid is pointed at a dataset, as the
    // row could otherwise be left in edit with no grid showing it.
    if (m_screen->qryPickedLines_->isEditing())
        common::PostDataSetWithRetry(*m_screen->qryPickedLines_);
    m_view->setDataSet(Scanning ? static_cast<db::DataSet *>(qryPickedLinesScan_) : m_screen->qryPickedLines_);
    // The column's properties are changed in place: the registered button editor while scanning,
    // the saved copy afterwards.
    if (ui::TGridColumn *code = m_view->columnByFieldName(kCode)) {
        code->setVisible(Scanning);
        if (Scanning) {
            code->properties.kind = ui::EditorKind::ButtonLookup;
            code->properties.repositoryName = m_codeEditor->name;
        } else if (m_standardCode) {
            code->properties = *m_standardCode;
        }
    }
    if (ui::TGridColumn *notes = m_view->columnByFieldName(QStringLiteral("PICKEDNOTE")))
        notes->setVisible(!Scanning);
    if (Scanning) {
        m_page->pnlImport->hide();
        for (const QString &field : kTrackingFields)
            if (ui::TGridColumn *c = m_view->columnByFieldName(field))
                c->setVisible(true);
    } else {
        // The import panel and the tracking columns are not put back by this method itself; the
        // page's own scroll handler is run for the current delivery line instead.
        m_page->qryDetailLines_EndScroll();
    }
    // The columns were altered directly above, so the view has to be told before it shows the
    // change.
    m_view->columnsChanged();
    m_screen->updateActions();
}

// Fills what is known before a code is scanned. HEADERSYSUNIQUEID is left for linkTo, and until
// then scan_BeforePost refuses the row. m_autoAdvance goes back to false so that the verdict on
// the previous code cannot move the cursor on from a row that has none yet.
void TDeliveryScanning::scan_NewRecord(db::DataSet &Pick)
{
    db::DataSet &header = *m_screen->qryMasterEntry_;
    Pick.fieldByName(QStringLiteral("PICKEDDATE")).setValue(m_page->dtePickDate->date());
    Pick.fieldByName(QStringLiteral("ORDERNUMBER")).setValue(header.fieldByName(QStringLiteral("ORDERNUMBER")).value());
    Pick.fieldByName(QStringLiteral("DELIVERYNO")).setValue(header.fieldByName(QStringLiteral("DELIVERYNO")).value());
    m_autoAdvance = false;
}

// The last gate before a pick is stored: the link to a delivery line first, then the checks the
// page makes for ordinary picks, then the serial number. An exception from one of them keeps the
// later ones from running.
void TDeliveryScanning::scan_BeforePost(db::DataSet &Pick)
{
    // A pick belongs to a line of the delivery: one on none would be
    // shipped and invoiced against nothing.
    if (Pick.fieldByName(QStringLiteral("HEADERSYSUNIQUEID")).value().isNull())
        throw db::UsageError(QStringLiteral("Please select a Delivery Line"));
    m_page->qryPickedLines_BeforePost(Pick);
    // ApplyScannedCode checks the serial of a scanned stock record only. This covers whatever
    // serial the row holds at posting, and it is read after the page's handler has had the row.
    const QString serial = Pick.fieldByName(QStringLiteral("SERIALNO")).asString();
    if (!serial.trimmed().isEmpty())
        checkSerialNotPicked(Pick.fieldByName(kCode).asString(), serial);
}

// Throws if another stored pick of this delivery has the same code and serial. Both sides are put
// in upper case, so "ab12" clashes with "AB12". Other deliveries are not looked at.
void TDeliveryScanning::checkSerialNotPicked(const QString &ItemCode, const QString &Serial) const
{
    db::DataSet &scan = *qryPickedLinesScan_;
    // The row's own id is left out of the search, or a stored pick could not be posted again after
    // an edit. A new row may have no id yet; 0 stands in for it, because in SQL a comparison with
    // null is never true and the query would then find no clash at all.
    const QVariant id = scan.fieldByName(QStringLiteral("SYSUNIQUEID")).value();
    const common::FirstRow picked = common::ReadFirstRow(
        QStringLiteral("select first 1 1 from SALESDELLINESPICKED where DELIVERYNO=:DELIVERYNO and LINECODE=:CODE "
                       "and upper(SERIALNO)=upper(:SERIAL) and SYSUNIQUEID<>:ID"),
        {{QStringLiteral("DELIVERYNO"), deliveryNo()},
         {QStringLiteral("CODE"), ItemCode},
         {QStringLiteral("SERIAL"), Serial},
         {QStringLiteral("ID"), id.isNull() ? QVariant(qint64(0)) : id}});
    if (picked.Found)
        throw db::UsageError(QStringLiteral("Serial Number: ") + Serial
                             + QStringLiteral(" is already picked on this delivery"));
}

// Moves the grid to a column of the dataset's current row; an unknown column gives -1 and nothing
// happens. setCurrentIndex raises currentChanged at once, so a caller that does not want the move
// handled as the user's must have m_processing set.
void TDeliveryScanning::focusColumn(const char *Field)
{
    const int column = int(m_view->columns().indexOf(m_view->columnByFieldName(QLatin1String(Field))));
    const int row = qryPickedLinesScan_->recNo();
    if (column < 0 || row < 0)
        return;
    m_view->setFocus();
    m_view->setCurrentIndex(m_view->model()->index(row, column));
}

// Goes through the screen's Add action, as a click on it would. Adding posts the row before, and
// that post can be refused, so the cursor moves only once the dataset has really reached the
// insert state.
void TDeliveryScanning::runAdd()
{
    m_screen->acAdd->execute();
    if (qryPickedLinesScan_->state() == db::DataSetState::Insert)
        focusColumn("LINECODE");
}

// Notes which column was left and handles it a moment later: the quantity may start the next row,
// the code is resolved. Moves made while m_processing is set are dropped, or the focus changes of
// codeLeft and runAdd would start the same work again.
void TDeliveryScanning::DBViewPickLinesFocusedItemChanged(const QModelIndex &Previous)
{
    if (!m_active || m_processing || !Previous.isValid())
        return;
    ui::TGridColumn *left = m_view->column(Previous.column());
    if (!left || (left->fieldName() != kQty && left->fieldName() != kCode))
        return;
    // Once the grid has finished its own move (Tab opens the next cell's
    // editor): the focus is then ours to move.
    QTimer::singleShot(0, this, [this, field = left->fieldName()] {
        // Tested a second time because the layout may have been switched, or other processing
        // begun, between the focus change and the timer.
        if (!m_active || m_processing)
            return;
        m_processing = true;
        // codeLeft throws on a refused code, so the flag is lowered by a guard; if it stayed set,
        // later focus changes would be ignored.
        const auto done = qScopeGuard([this] { m_processing = false; });
        core::RunHandler([&] {
            if (field == kQty) {
                // Without m_autoAdvance the cursor stays on this row, for instance for an item
                // with a choice of units.
                if (!qryPickedLinesScan_->fieldByName(kCode).asString().trimmed().isEmpty() && m_autoAdvance)
                    runAdd();
            } else if (qryPickedLinesScan_->isEditing()) {
                // Reached only for a row in edit: walking over stored picks must not resolve their
                // codes again.
                codeLeft();
            }
        });
    });
}

// Turns the text of the code cell into a filled and linked row and decides where the cursor goes
// next. An unknown code, a serial already picked and a code without a delivery line all end in an
// exception with the cursor back on the code.
void TDeliveryScanning::codeLeft()
{
    const QString text = qryPickedLinesScan_->fieldByName(kCode).asString().trimmed();
    // Nothing typed or scanned: nothing to resolve.
    if (text.isEmpty())
        return;
    QString resolved;
    if (const qint64 line = items::FindDeliveryCatalogueLineId(text, deliveryNo()); line != 0)
        resolved = QStringLiteral("CATALOGUELINES=") + QString::number(line);
    else
        items::ResolveItemBarcode(text, false, false, resolved);
    if (resolved.trimmed().isEmpty()) {
        focusColumn("LINECODE");
        throw db::UsageError(QStringLiteral("The Code entered was not found"));
    }
    // A code scanned again over the line replaces what the last one filled.
    for (const char *field : {"HEADERSYSUNIQUEID", "SALESLINESYSID", "SERIALNO", "EXPIRYDATE", "BATCHNO", "REVISIONNO",
                              "ITEMGRADE", "ITEMCOLOUR", "ITEMSIZE"})
        qryPickedLinesScan_->fieldByName(QLatin1String(field)).clear();
    try {
        // The order matters: linkScanLine counts delivery lines by the LINECODE and CODETYPE that
        // ApplyScannedCode has just written.
        ApplyScannedCode(resolved, text);
        linkScanLine();
    } catch (...) {
        // Refused: the code cell takes the next scan.
        focusColumn("LINECODE");
        throw;
    }
    // Happens when several delivery lines carry the code and the user closes the list without
    // choosing.
    if (qryPickedLinesScan_->fieldByName(QStringLiteral("HEADERSYSUNIQUEID")).value().isNull()) {
        // No line chosen: the pick waits for one, nothing moves on.
        focusColumn("PICKEDQTY");
        return;
    }
    // A serial stands for a single piece whose quantity ApplyScannedCode has already set to 1, so
    // both scanning modes go straight on to the next row.
    if (!qryPickedLinesScan_->fieldByName(QStringLiteral("SERIALNO")).asString().trimmed().isEmpty())
        runAdd();
    else if (singleScan() && m_autoAdvance)
        runAdd();
    else
        focusColumn("PICKEDQTY");
}

// Ties the row to the delivery line with its code: none is an error, a single one is taken without
// asking, and from two upwards the user picks from a list. The row stays unlinked if that list is
// closed without a choice.
void TDeliveryScanning::linkScanLine()
{
    db::DataSet &scan = *qryPickedLinesScan_;
    const QString code = scan.fieldByName(kCode).asString();
    const QString type = scan.fieldByName(QStringLiteral("CODETYPE")).asString();
    // Code and code type are counted together, so an item and a descriptor that share a code are
    // not mixed up.
    const int lines = documents::CountDeliveryLinesForCode(deliveryNo(), code, type);
    if (lines == 0)
        throw db::UsageError(QStringLiteral("Sorry no DeliveryLine exists for this Code"));
    if (lines == 1) {
        linkTo(common::ReadFirstRow(QStringLiteral("select first 1 SYSUNIQUEID from SALESDELLINES where "
                                                   "DELIVERYNO=:DELIVERYNO and LINECODE=:CODE and CODETYPE=:TYPE"),
                                    {{QStringLiteral("DELIVERYNO"), deliveryNo()},
                                     {QStringLiteral("CODE"), code},
                                     {QStringLiteral("TYPE"), type}})
                   .value(QStringLiteral("SYSUNIQUEID")));
        return;
    }
    const QString chosen = chooseDeliveryLine(QStringLiteral("SYSUNIQUEID"));
    if (!chosen.trimmed().isEmpty())
        linkTo(chosen.trimmed().toLongLong());
}

// Reads the line again by its id, because the callers know only that id and the pick also needs
// the sales line behind it.
void TDeliveryScanning::linkTo(const QVariant &DeliveryLineId)
{
    const common::FirstRow line = common::ReadFirstRow(
        QStringLiteral("select SYSUNIQUEID, SALESLINESYSID from SALESDELLINES where SYSUNIQUEID=:ID"),
        {{QStringLiteral("ID"), DeliveryLineId}});
    // The row stays unlinked: codeLeft then stops at the quantity, and scan_BeforePost refuses to
    // store it.
    if (!line.Found)
        return;
    db::DataSet &scan = *qryPickedLinesScan_;
    db::DataSet &header = *m_screen->qryMasterEntry_;
    scan.fieldByName(QStringLiteral("HEADERSYSUNIQUEID")).setValue(line.value(QStringLiteral("SYSUNIQUEID")));
    scan.fieldByName(QStringLiteral("SALESLINESYSID")).setValue(line.value(QStringLiteral("SALESLINESYSID")));
    // scan_NewRecord sets these two on new rows only; a stored pick whose code is scanned again
    // gets them here.
    scan.fieldByName(QStringLiteral("ORDERNUMBER")).setValue(header.fieldByName(QStringLiteral("ORDERNUMBER")).value());
    scan.fieldByName(QStringLiteral("DELIVERYNO")).setValue(header.fieldByName(QStringLiteral("DELIVERYNO")).value());
}

// Lists the lines of this delivery and gives back the chosen line's ReturnField: linkScanLine asks
// for the id, the Code button for the line code. The callers take an empty result as no choice
// made.
QString TDeliveryScanning::chooseDeliveryLine(const QString &ReturnField)
{
    QString chosen;
    common::LookupRecord(QStringLiteral("SALESDELLINES"), QStringLiteral("LINENUMBER,LINECODE,LINEDESCRIPTION"),
                         QString(), QStringLiteral("Line No,Code,Description,"), ReturnField,
                         QStringLiteral("SYSUNIQUEID"), QStringLiteral("Select a Delivery Line"), QString(),
                         QStringLiteral("DELIVERYNO=:DELIVERYNO"), QStringLiteral("LINENUMBER"), QString(), QString(),
                         QString(), -1, chosen, {{QStringLiteral("DELIVERYNO"), deliveryNo()}});
    return chosen;
}

// Puts the chosen line's code where a scan would have put it and lets the usual processing do the
// rest. There are two ways on, depending on whether the cursor is in the code cell when the button
// is used.
void TDeliveryScanning::DBViewPickLinesLINECODEPropertiesButtonClick()
{
    if (!m_active || !qryPickedLinesScan_->isEditing())
        return;
    QString code;
    {
        m_asking = true;
        // While the list is open processing() reports true; the guard ends that however the list
        // is left.
        const auto asked = qScopeGuard([this] { m_asking = false; });
        code = chooseDeliveryLine(kCode);
    }
    if (code.trimmed().isEmpty())
        return;
    // The cell's editor writes its text as the focus moves on to the
    // quantity, and leaving the cell processes the code as if typed.
    const QModelIndex at = m_view->currentIndex();
    if (auto *edit = qobject_cast<ui::TButtonEdit *>(m_view->indexWidget(at)))
        edit->setText(code);
    else
        qryPickedLinesScan_->fieldByName(kCode).setValue(code);
    ui::TGridColumn *column = m_view->column(at.column());
    // Leaving the code cell makes the focus handler call codeLeft, so calling it here as well
    // would process the code twice.
    if (column && column->fieldName() == kCode) {
        focusColumn("PICKEDQTY");
        return;
    }
    // The cursor was in another column, so no move away from the code cell will come and codeLeft
    // is called directly. The flag keeps the focus moves in between from starting the focus
    // handler's work on top of it.
    m_processing = true;
    const auto done = qScopeGuard([this] { m_processing = false; });
    focusColumn("PICKEDQTY");
    codeLeft();
}

// Reads the record that Resolved names and copies its code, unit and, where it has them, tracking
// values and location into the scan row. An unknown table or a missing record leaves the row's
// values as they were. m_autoAdvance is set to tell codeLeft and the focus handler whether the row
// may be left without further entry.
void TDeliveryScanning::ApplyScannedCode(const QString &Resolved, const QString &Scanned)
{
    if (Resolved.trimmed().isEmpty())
        return;
    // Cleared before the lookup, so that a record that is not found cannot inherit the verdict on
    // the previous code.
    m_autoAdvance = false;
    // Only the first line counts, and spaces and letter case do not matter: "inventory = 42" gives
    // the table INVENTORY and the key 42. A key that is not a number becomes 0.
    const QString first = Resolved.split(QLatin1Char('\n')).value(0).trimmed();
    const QString table = first.section(QLatin1Char('='), 0, 0).trimmed().toUpper();
    const QVariant key = first.section(QLatin1Char('='), 1).trimmed().toLongLong();
    db::DataSet &scan = *qryPickedLinesScan_;
    // The field values can be set only on a row in edit, and a stored pick may be the current one.
    if (!scan.isEditing())
        scan.edit();
    const auto set = [&scan](const char *field, const QVariant &value) {
        scan.fieldByName(QLatin1String(field)).setValue(value);
    };
    const auto read = [&key](const QString &sql) {
        return common::ReadFirstRow(sql, {{QStringLiteral("K"), key}});
    };
    const bool single = singleScan();
    // With the override on, the warehouse and location of the picking defaults take the place of
    // those found for the item or held by the stock record.
    const bool override = m_page->tblHeader_->fieldByName(QStringLiteral("OverrideLocation")).asBool();
    const QString defaultWarehouse = m_page->tblHeader_->fieldByName(QStringLiteral("Warehouse")).asString();
    const QString defaultLocation = m_page->tblHeader_->fieldByName(QStringLiteral("Location")).asString();
    const auto text = [](const common::FirstRow &row, const char *name) {
        return db::variantText(row.value(QLatin1String(name)));
    };
    if (table == QLatin1String("ITEMMASTER")) {
        const QString columns = QStringLiteral("select first 1 V.ITEMCODE, V.ITEMDESCRIPTION, V.ITEMUNIT, "
                                               "V.ANALYSISGROUP, V.DEFAULTISSUEWHOUSE, V.DEFAULTISSUELOCATION "
                                               "from ITEMUNITMASTER_VIEW V ");
        // The key is first taken as that of a unit row, which settles the unit as well as the
        // item.
        common::FirstRow item = read(columns + QStringLiteral("where V.SYSUNIQUEID=:K"));
        // An item found by its own key whose unit is one of its unit rows
        // is listed by that row's key: its own unit's row.
        if (!item.Found)
            item = read(columns + QStringLiteral("join ITEMMASTER I on I.SYSUNIQUEID=V.ITEMSYSUNIQUEID "
                                                 "where I.SYSUNIQUEID=:K order by case when "
                                                 "upper(V.ITEMUNIT)=upper(I.ITEMUNIT) then 0 else 1 end"));
        if (!item.Found)
            return;
        const QString code = text(item, "ITEMCODE");
        // With exactly one unit row there is nothing left to choose. Otherwise the cursor has to
        // stay on the row so that the unit can be corrected.
        m_autoAdvance = common::CheckRowCountByKey(QStringLiteral("ITEMUNITS"), QStringLiteral("ITEMCODE"), code,
                                                   QStringLiteral("OnlyOne"));
        set("CODETYPE", kItemCode);
        set("LINECODE", code);
        if (override) {
            set("PICKWAREHOUSE", defaultWarehouse);
            set("PICKLOCATION", defaultLocation);
        } else {
            // Picked for the sales order, also on a job order's delivery.
            const QString order = m_screen->qryMasterEntry_->fieldByName(QStringLiteral("ORDERNUMBER")).asString();
            const QString site = core::GetFieldValueByKey(QStringLiteral("SALESHEADER"), QStringLiteral("SITENAME"),
                                                          order, QStringLiteral("ORDERNUMBER"));
            QString issueWarehouse, issueLocation, receiptWarehouse, receiptLocation;
            // The call gives back issue and receipt places together; a pick leaves the stock, so
            // only the issue pair is used.
            items::GetItemSiteWarehouseLocationForOrder(code, site, QStringLiteral("Sales"), order, issueWarehouse,
                                                        issueLocation, receiptWarehouse, receiptLocation);
            set("PICKWAREHOUSE", issueWarehouse);
            set("PICKLOCATION", issueLocation);
        }
        QString unit, batch, revision, grade, colour, size;
        QDateTime expiry;
        // A bar code with attributes of its own decides the unit and tracking values; without them
        // the unit of the row found above is used. The zero date-time stands for no expiry and is
        // not stored as a date.
        if (items::GetBarcodeAttributes(code, Scanned, unit, expiry, batch, revision, grade, colour, size)) {
            set("PICKUNIT", unit);
            set("BATCHNO", batch);
            set("REVISIONNO", revision);
            set("ITEMGRADE", grade);
            set("ITEMCOLOUR", colour);
            set("ITEMSIZE", size);
            set("EXPIRYDATE", expiry == core::ZeroDateTime() ? QVariant() : expiryOf(QVariant(expiry.date())));
        } else {
            set("PICKUNIT", text(item, "ITEMUNIT"));
        }
        // An item with a choice of units gets no quantity, as 1 would mean something different for
        // each unit.
        if (single && m_autoAdvance)
            set("PICKEDQTY", 1);
    } else if (table == QLatin1String("INVENTORY")) {
        // The left join still finds a stock record whose item is missing from the item master.
        const common::FirstRow stock = read(QStringLiteral(
            "select first 1 S.ITEMCODE, S.INVENTORYUNIT, S.SERIALNO, S.EXPIRYDATE, S.BATCHNO, S.REVISIONNO, "
            "S.ITEMGRADE, S.ITEMCOLOUR, S.ITEMSIZE, S.WAREHOUSECODE, S.LOCATIONCODE, I.ITEMDESCRIPTION, "
            "I.ANALYSISGROUP from INVENTORY S left join ITEMMASTER I on I.ITEMCODE=S.ITEMCODE "
            "where S.SYSUNIQUEID=:K"));
        if (!stock.Found)
            return;
        // Checked before anything is written, so a serial already picked is refused while the row
        // still lacks the stock record's values.
        const QString serial = text(stock, "SERIALNO");
        // One serial goes out once.
        if (!serial.trimmed().isEmpty())
            checkSerialNotPicked(text(stock, "ITEMCODE"), serial);
        m_autoAdvance = true;
        set("CODETYPE", kItemCode);
        set("LINECODE", text(stock, "ITEMCODE"));
        set("PICKUNIT", text(stock, "INVENTORYUNIT"));
        set("SERIALNO", stock.value(QStringLiteral("SERIALNO")));
        set("EXPIRYDATE", expiryOf(stock.value(QStringLiteral("EXPIRYDATE"))));
        set("BATCHNO", stock.value(QStringLiteral("BATCHNO")));
        set("REVISIONNO", stock.value(QStringLiteral("REVISIONNO")));
        set("ITEMGRADE", stock.value(QStringLiteral("ITEMGRADE")));
        set("ITEMCOLOUR", stock.value(QStringLiteral("ITEMCOLOUR")));
        set("ITEMSIZE", stock.value(QStringLiteral("ITEMSIZE")));
        set("PICKWAREHOUSE", override ? QVariant(defaultWarehouse) : stock.value(QStringLiteral("WAREHOUSECODE")));
        set("PICKLOCATION", override ? QVariant(defaultLocation) : stock.value(QStringLiteral("LOCATIONCODE")));
        set("PICKEDQTY", 1);
    } else if (table == QLatin1String("DESCRIPTORMASTER")) {
        const common::FirstRow descriptor = read(QStringLiteral(
            "select first 1 DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT, ANALYSISGROUP, DESCRIPTORUSE "
            "from DESCRIPTORMASTER where SYSUNIQUEID=:K"));
        if (!descriptor.Found)
            return;
        m_autoAdvance = true;
        // A descriptor used as a kitset is picked under the kitset code type, and linkScanLine
        // looks for a delivery line of that same type.
        const bool kitset = text(descriptor, "DESCRIPTORUSE") == kKitsetCode;
        set("CODETYPE", kitset ? kKitsetCode : kDescriptorCode);
        // A kitset pick also records whether the override was on. Its warehouse and location are
        // written only in that case; a plain descriptor gets neither here.
        if (kitset) {
            set("OVERRIDELOCATIONS", override ? 1 : 0);
            if (override) {
                set("PICKWAREHOUSE", defaultWarehouse);
                set("PICKLOCATION", defaultLocation);
            }
        }
        set("LINECODE", text(descriptor, "DESCRIPTORCODE"));
        set("PICKUNIT", text(descriptor, "DESCRIPTORUNIT"));
        // In the other scanning mode the quantity is left for the user, and codeLeft puts the
        // cursor there.
        if (single)
            set("PICKEDQTY", 1);
    } else if (table == QLatin1String("CATALOGUELINES")) {
        // Reached with the key codeLeft found among the delivery's own catalogue lines, or with
        // one from the bar code search. No warehouse or location is written for these.
        const common::FirstRow line = read(QStringLiteral(
            "select first 1 CATALOGUECODE, CODEDESCRIPTION, CODEUNIT, ANALYSISGROUP from CATALOGUELINES "
            "where SYSUNIQUEID=:K"));
        if (!line.Found)
            return;
        m_autoAdvance = true;
        set("CODETYPE", kCatalogueCode);
        set("LINECODE", text(line, "CATALOGUECODE"));
        set("PICKUNIT", text(line, "CODEUNIT"));
        if (single)
            set("PICKEDQTY", 1);
    }
}

} // namespace sales

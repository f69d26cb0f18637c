/*
 * Runs the lines page of a sales delivery: it lays out the picking box, keeps its defaults in a
 * one-row memory table and hooks the picks dataset so that each new pick is filled from the
 * current delivery line. Moving to another line decides which tracking and place columns show and
 * whether serial import is offered. Picks come from typing in the grid, from the stock selection,
 * from a serial file or from the automatic pick, which the database side does before header and
 * lines are read again. Leaving the grid posts or drops a half-entered pick. The scanning object
 * shares the page, and several handlers stand back while it is active or busy.
 */
#include "sales/deliverylines.h"

#include "common/datasetops.h"
#include "common/existencetests.h"
#include "core/editrepository.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/progress.h"
#include "documents/deliveryops.h"
#include "documents/inventoryselection.h"
#include "documents/serialfile.h"
#include "items/itemservices.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/values.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/formspec.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/messagebox.h"
#include "sales/deliveryscanning.h"
#include "sales/frmsalesdeliveries.h"
#include "sales/pickposting.h"
#include "sales/salesparts.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>

namespace sales {

bool IsScanningEntry()
{
    // Read as the screen's other sales rules are: the first row's.
    const QString mode = db::variantText(SalesRule("DELIVERYLINEENTRYMODE"));
    // The match is exact, so a blank or other value of the rule means standard entry.
    return mode == QLatin1String("Scanning") || mode == QLatin1String("SingleScan");
}

namespace {

// The picks' tracking columns and the kind of tracking each shows for.
const struct {
    // The kind is both the argument to IsItemTrackedBy and the bit number in trackedKinds, so a
    // new row here also needs the loop bound there to cover its kind.
    const char *field;
    int kind;
} kTracking[] = {{"SERIALNO", 0}, {"EXPIRYDATE", 1}, {"REVISIONNO", 2}, {"BATCHNO", 3},
                 {"ITEMCOLOUR", 4}, {"ITEMGRADE", 5}, {"ITEMSIZE", 6}};

} // namespace

// Dataset and grid pointers are borrowed from the screen, which is also the QObject parent. The
// order of the body counts: the memory table exists before the controls bind to it, and the
// controls exist before the signals that use them are connected.
TDeliveryLinesPage::TDeliveryLinesPage(TfrmSalesDeliveries *Screen)
    : QObject(Screen), m_screen(Screen), m_lines(Screen->qryDetailLines_), m_picks(Screen->qryPickedLines_),
      m_linesView(Screen->linesView()), m_picksView(Screen->subView())
{
    setObjectName(QStringLiteral("DeliveryLinesPage"));
    // One row of picking defaults, held in memory only. Its handlers are set before open and
    // append, so that the first row already gets its default from tblHeader_NewRecord.
    tblHeader_ = new db::MemTable(Screen);
    tblHeader_->setObjectName(QStringLiteral("tblHeader_"));
    tblHeader_->addField(QStringLiteral("OverrideLocation"), db::FieldType::Boolean);
    tblHeader_->addField(QStringLiteral("Warehouse"), db::FieldType::VarChar, 20);
    tblHeader_->addField(QStringLiteral("Location"), db::FieldType::VarChar, 20);
    tblHeader_->onNewRecord = [this](db::DataSet &ds) { tblHeader_NewRecord(ds); };
    tblHeader_->beforePost = [this](db::DataSet &ds) { tblHeader_BeforePost(ds); };
    tblHeader_->open();
    tblHeader_->append();

    // The picking box, between the delivery lines and their picks.
    QWidget *page = Screen->linesPage();
    gbPicking = new QGroupBox(page);
    gbPicking->setObjectName(QStringLiteral("gbPicking"));
    // Two rows, so that the box never makes the window wider than its
    // header needs.
    auto *box = new QGridLayout(gbPicking);
    btnPrefill = new QPushButton(QStringLiteral("Auto Pick"), gbPicking);
    btnPrefill->setObjectName(QStringLiteral("btnPrefill"));
    box->addWidget(btnPrefill, 0, 0);
    chbxOverrideLoc = new ui::TDBCheckBox(QStringLiteral("Override Default Warehouse / Location"), gbPicking);
    chbxOverrideLoc->setObjectName(QStringLiteral("chbxOverrideLoc"));
    chbxOverrideLoc->setDataBinding(tblHeader_, QStringLiteral("OverrideLocation"));
    box->addWidget(chbxOverrideLoc, 0, 1, 1, 3);
    auto *lblWarehouse = new QLabel(QStringLiteral("Default Warehouse"), gbPicking);
    box->addWidget(lblWarehouse, 1, 0);
    edtIssueWarehouse = new ui::TButtonEdit(gbPicking);
    ui::nameFieldByCaption(lblWarehouse, edtIssueWarehouse);
    edtIssueWarehouse->setObjectName(QStringLiteral("edtIssueWarehouse"));
    edtIssueWarehouse->setRepositoryItem(core::kEditOneButtonLookup);
    edtIssueWarehouse->setTag(1059);
    edtIssueWarehouse->setDataBinding(tblHeader_, QStringLiteral("Warehouse"));
    box->addWidget(edtIssueWarehouse, 1, 1);
    auto *lblLocation = new QLabel(QStringLiteral("Default Location"), gbPicking);
    box->addWidget(lblLocation, 1, 2);
    edtIssueLocation = new ui::TButtonEdit(gbPicking);
    ui::nameFieldByCaption(lblLocation, edtIssueLocation);
    edtIssueLocation->setObjectName(QStringLiteral("edtIssueLocation"));
    edtIssueLocation->setRepositoryItem(core::kEditOneButtonLookup);
    edtIssueLocation->setTag(1003);
    edtIssueLocation->setDataBinding(tblHeader_, QStringLiteral("Location"));
    box->addWidget(edtIssueLocation, 1, 3);
    auto *lblPickDate = new QLabel(QStringLiteral("Pick Date"), gbPicking);
    box->addWidget(lblPickDate, 0, 4);
    dtePickDate = new QDateEdit(QDate::currentDate(), gbPicking);
    ui::nameFieldByCaption(lblPickDate, dtePickDate);
    dtePickDate->setObjectName(QStringLiteral("dtePickDate"));
    dtePickDate->setCalendarPopup(true);
    box->addWidget(dtePickDate, 0, 5);
    // Shown in standard entry for a line of a serial-tracked item.
    pnlImport = new QWidget(gbPicking);
    pnlImport->setObjectName(QStringLiteral("pnlImport"));
    auto *importBox = new QHBoxLayout(pnlImport);
    importBox->setContentsMargins(0, 0, 0, 0);
    btnImport = new QPushButton(QStringLiteral("Import Serial Numbers"), pnlImport);
    btnImport->setObjectName(QStringLiteral("btnImport"));
    importBox->addWidget(btnImport);
    // Stays hidden until qryDetailLines_EndScroll finds a current line that qualifies.
    pnlImport->hide();
    box->addWidget(pnlImport, 1, 4, 1, 2);
    box->setColumnStretch(6, 1);
    // Index 1 puts the box after the first widget of the page's layout.
    if (auto *layout = qobject_cast<QBoxLayout *>(page->layout()))
        layout->insertWidget(1, gbPicking);
    // Clicks go through core::RunHandler, while btnPrefillClick and btnImportClick can also be
    // called directly, in which case an exception reaches the caller.
    connect(btnPrefill, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnPrefillClick(); }); });
    connect(btnImport, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnImportClick(); }); });

    // The picks: their defaults, their place, their editing.
    m_picks->beforeInsert = [this](db::DataSet &) { common::PostDataSetWithRetry(*tblHeader_); };
    m_picks->onNewRecord = [this](db::DataSet &pick) { qryPickedLines_NewRecord(pick); };
    m_picks->beforePost = [this](db::DataSet &pick) { qryPickedLines_BeforePost(pick); };
    // The handler already on the dataset is kept and called after the page's own; replacing it
    // outright would lose whatever the screen had attached. The delete handler below is chained
    // the same way.
    const auto previousAfterPost = m_picks->afterPost;
    m_picks->afterPost = [this, previousAfterPost](db::DataSet &ds) {
        qryPickedLines_AfterPost();
        if (previousAfterPost)
            previousAfterPost(ds);
    };
    const auto previousAfterDelete = m_picks->afterDelete;
    m_picks->afterDelete = [this, previousAfterDelete](db::DataSet &ds) {
        qryPickedLines_AfterDelete(ds);
        if (previousAfterDelete)
            previousAfterDelete(ds);
    };
    // A column the grid does not have is passed over. For the others the read-only state is worked
    // out per cell, since in scanning neighbouring rows can hold different items.
    for (const auto &t : kTracking) {
        ui::TGridColumn *column = m_picksView->columnByFieldName(QLatin1String(t.field));
        if (!column)
            continue;
        // Copied as a QString because the lambda outlives this loop.
        const QString field = column->fieldName();
        column->cellStyle = [this, field](int row, ui::TGridColumn::CellStyle &s) {
            s.readOnly = !DBViewPickLinesEditing(row, field);
        };
    }
    connect(Screen->pcMaster, &QTabWidget::currentChanged, this, [this] {
        if (m_screen->pcMaster->currentWidget() == m_screen->linesPage())
            pcMasterChange();
    });
    m_qtyEditor = std::make_unique<ui::ButtonEditorItem>();
    // The page's own address makes the name unique, so two delivery screens open together each
    // find their own editor and their own click handler.
    m_qtyEditor->name = QStringLiteral("DeliveryPickedQty%1").arg(quintptr(this));
    m_qtyEditor->buttonClick = [this](ui::TButtonEdit &, int) {
        core::RunHandler([this] { DBViewLineAllocationsPICKEDQTYPropertiesButtonClick(); });
    };
    // The registry is handed a raw pointer to an object this page owns; the destructor has to take
    // it out again. Registration comes before the column below refers to the editor by name.
    ui::registerButtonEditorItem(m_qtyEditor.get());
    if (ui::TGridColumn *qty = m_picksView->columnByFieldName(QStringLiteral("PICKEDQTY"))) {
        qty->properties.kind = ui::EditorKind::ButtonLookup;
        qty->properties.repositoryName = m_qtyEditor->name;
    }
    // Moving to another line and reopening the dataset can both change the current item, so both
    // bring the columns up to date.
    connect(m_lines, &db::DataSet::currentRowChanged, this, [this] { qryDetailLines_EndScroll(); });
    connect(m_lines, &db::DataSet::opened, this, [this] { qryDetailLines_EndScroll(); });
    // The filter is how leaving the grid is noticed; see eventFilter.
    m_picksView->installEventFilter(this);
    // Made last, after the signals above are connected, which is why qryDetailLines_EndScroll and
    // PickLinesGridExit test the pointer before using it.
    scanning_ = new TDeliveryScanning(Screen, this);
}

TDeliveryLinesPage::~TDeliveryLinesPage()
{
    // Must happen here: the body runs before m_qtyEditor is destroyed, so the registry never holds
    // a pointer to a freed editor.
    ui::unregisterButtonEditorItem(m_qtyEditor.get());
}

// Text of a field of the current delivery line. A missing field or no current row gives an empty
// string, so callers comparing code types simply find no match.
QString TDeliveryLinesPage::lineText(const char *Field) const
{
    db::Field *f = m_lines->findField(QLatin1String(Field));
    return f && m_lines->recNo() >= 0 ? f->asString() : QString();
}

// Scanning goes first, because the column setup that follows depends on whether it is active.
void TDeliveryLinesPage::pcMasterChange()
{
    scanning_->pcMasterChange();
    qryDetailLines_EndScroll();
}

void TDeliveryLinesPage::tblHeader_NewRecord(db::DataSet &Header)
{
    Header.fieldByName(QStringLiteral("OverrideLocation")).setValue(false);
}

// Warehouse and location are required only with the override on; without it they may stay blank,
// as new picks then do not use them. Text of spaces counts as blank. Throwing keeps the row from
// being posted.
void TDeliveryLinesPage::tblHeader_BeforePost(db::DataSet &Header)
{
    if (!Header.fieldByName(QStringLiteral("OverrideLocation")).asBool())
        return;
    if (Header.fieldByName(QStringLiteral("Warehouse")).asString().trimmed().isEmpty())
        throw db::UsageError("Please enter a Default Warehouse");
    if (Header.fieldByName(QStringLiteral("Location")).asString().trimmed().isEmpty())
        throw db::UsageError("Please enter a Default Location");
}

// Only item picks must have a location. A kit pick may be posted without one, which happens when
// the override is off, since qryPickedLines_NewRecord then leaves its place blank.
void TDeliveryLinesPage::qryPickedLines_BeforePost(db::DataSet &Pick)
{
    if (Pick.fieldByName(QStringLiteral("CODETYPE")).asString() == kItemCode
        && Pick.fieldByName(QStringLiteral("PICKLOCATION")).asString().trimmed().isEmpty())
        throw db::UsageError("Please enter a Location");
}

void TDeliveryLinesPage::qryPickedLines_AfterPost()
{
    // The database keeps the header's picked totals.
    m_headerStale = true;
}

void TDeliveryLinesPage::qryPickedLines_AfterDelete(db::DataSet &Picks)
{
    if (Picks.isEmpty())
        m_headerStale = true;
}

// Packs the item's seven tracking kinds into one integer, bit n standing for kind n, and remembers
// it for as long as the page lives. The cache is mutable because the const cell tests fill it.
int TDeliveryLinesPage::trackedKinds(const QString &ItemCode) const
{
    // Asked as cells are painted: each item's kinds are read once.
    auto it = m_trackedKinds.constFind(ItemCode);
    if (it != m_trackedKinds.cend())
        return *it;
    int kinds = 0;
    // An item tracked by serial number (kind 0) and batch (kind 3) gives 1 + 8 = 9.
    for (int kind = 0; kind < 7; ++kind)
        if (items::IsItemTrackedBy(ItemCode, kind))
            kinds |= 1 << kind;
    m_trackedKinds.insert(ItemCode, kinds);
    return kinds;
}

// Tests the column's bit in the item's mask. With a mask of 9, BATCHNO gives 9 & 8 = 8 and may be
// edited, while EXPIRYDATE gives 9 & 2 = 0 and is read-only. Columns that are not in kTracking can
// always be edited here.
bool TDeliveryLinesPage::DBViewPickLinesEditing(int Row, const QString &FieldName) const
{
    // The grid shows the line's picks, or in scanning all of the delivery.
    db::DataSet *picks = m_picksView->dataSet();
    const QString item = picks ? picks->valueAt(Row, QStringLiteral("LINECODE")).toString() : QString();
    for (const auto &t : kTracking)
        if (FieldName == QLatin1String(t.field))
            return trackedKinds(item) & (1 << t.kind);
    return true;
}

// A tracked item is refused before the picks are counted, as its quantity has to be entered pick
// by pick with the tracking values.
bool TDeliveryLinesPage::DBViewLinesEditing(int Row) const
{
    const QString code = m_lines->valueAt(Row, QStringLiteral("LINECODE")).toString();
    if (m_lines->valueAt(Row, QStringLiteral("CODETYPE")).toString() == kItemCode && items::IsItemTracked(code))
        return false;
    // A pick's HEADERSYSUNIQUEID holds the SYSUNIQUEID of its delivery line, not of the delivery
    // header; qryPickedLines_NewRecord writes it so. No picks, or two and more, both refuse the
    // edit.
    return common::CheckRowCountByKey(QStringLiteral("SALESDELLINESPICKED"), QStringLiteral("HEADERSYSUNIQUEID"),
                                      m_lines->valueAt(Row, QStringLiteral("SYSUNIQUEID")).toString(),
                                      QStringLiteral("OnlyOne"));
}

// Fills a new pick from the current delivery line, the delivery header and the picking box. The
// place depends on the code type: an item takes the override or its site's issue place, a kit
// takes a place only from the override, and other types get none.
void TDeliveryLinesPage::qryPickedLines_NewRecord(db::DataSet &Pick)
{
    const auto set = [&Pick](const char *field, const QVariant &value) {
        Pick.fieldByName(QLatin1String(field)).setValue(value);
    };
    db::DataSet &header = *m_screen->qryMasterEntry_;
    set("PICKEDDATE", dtePickDate->date());
    set("PICKUNIT", lineText("LINEUNIT"));
    set("CODETYPE", lineText("CODETYPE"));
    set("LINECODE", lineText("LINECODE"));
    set("ORDERNUMBER", header.fieldByName(QStringLiteral("ORDERNUMBER")).value());
    set("DELIVERYNO", header.fieldByName(QStringLiteral("DELIVERYNO")).value());
    set("SALESLINESYSID", m_lines->fieldByName(QStringLiteral("SALESLINESYSID")).value());
    set("HEADERSYSUNIQUEID", m_lines->fieldByName(QStringLiteral("SYSUNIQUEID")).value());
    // Already checked at this point for an ordinary insert, because beforeInsert posts the
    // defaults row before the new pick is set up.
    const bool override = tblHeader_->fieldByName(QStringLiteral("OverrideLocation")).asBool();
    const QString warehouse = tblHeader_->fieldByName(QStringLiteral("Warehouse")).asString();
    const QString location = tblHeader_->fieldByName(QStringLiteral("Location")).asString();
    const QString type = lineText("CODETYPE");
    if (type == kItemCode) {
        // Only the place is skipped: the links, unit and date above are set for imported picks
        // too. The caller must then write warehouse and location itself before posting, or the
        // location check refuses the pick.
        if (m_placesGiven)
            return;
        if (override) {
            set("PICKWAREHOUSE", warehouse);
            set("PICKLOCATION", location);
        } else {
            // A job order's delivery takes the site rules for jobs, and the
            // job's own site.
            const bool job = header.fieldByName(QStringLiteral("DELIVERYCLASS")).asString()
                             == QLatin1String("Job Order");
            const QString order = header.fieldByName(QStringLiteral("ORDERNUMBER")).asString();
            // The site name is looked up by order number, in JOBHEADER for a job order and in
            // SALESHEADER otherwise.
            const QString site =
                core::GetFieldValueByKey(job ? QStringLiteral("JOBHEADER") : QStringLiteral("SALESHEADER"),
                                         QStringLiteral("SITENAME"), order, QStringLiteral("ORDERNUMBER"));
            const QString kind = job ? QStringLiteral("Job") : QStringLiteral("Sales");
            // The call gives back both issue and receipt places; a delivery takes stock out, so
            // only the issue pair is used.
            QString issueWarehouse, issueLocation, receiptWarehouse, receiptLocation;
            items::GetItemSiteWarehouseLocationForOrder(lineText("LINECODE"), site, kind, order, issueWarehouse,
                                                        issueLocation, receiptWarehouse, receiptLocation);
            set("PICKWAREHOUSE", issueWarehouse);
            set("PICKLOCATION", issueLocation);
        }
    } else if (type == kKitsetCode) {
        set("OVERRIDELOCATIONS", override ? 1 : 0);
        if (override) {
            set("PICKWAREHOUSE", warehouse);
            set("PICKLOCATION", location);
        }
    }
}

// Fits the picks grid to the current line. A line that is not an item, or no line at all, hides
// the tracking and place columns and the import button.
void TDeliveryLinesPage::qryDetailLines_EndScroll()
{
    // In scanning the grid holds picks of every line: all columns show.
    if (scanning_ && scanning_->active())
        return;
    const bool item = lineText("CODETYPE") == kItemCode;
    const QString code = lineText("LINECODE");
    for (const auto &t : kTracking)
        if (ui::TGridColumn *c = m_picksView->columnByFieldName(QLatin1String(t.field)))
            c->setVisible(item && items::IsItemTrackedBy(code, t.kind));
    for (const char *place : {"PICKWAREHOUSE", "PICKLOCATION"})
        if (ui::TGridColumn *c = m_picksView->columnByFieldName(QLatin1String(place)))
            c->setVisible(item);
    if (item)
        items::SetupTrackingColumns(code, m_picksView);
    // Needs all three: an item line, standard entry and serial tracking. The checks run left to
    // right, so the item is not looked up for other lines.
    pnlImport->setVisible(item && !IsScanningEntry() && items::IsItemSerialTracked(code));
}

// Settles a pick left open when the user leaves the grid. It works on the grid's own dataset,
// which in scanning need not be the current line's picks.
void TDeliveryLinesPage::PickLinesGridExit()
{
    db::DataSet *picks = m_picksView->dataSet();
    // A scan being processed asks the user (a line to choose, a refusal):
    // the scan line is not left.
    if (!picks || !picks->isEditing() || (scanning_ && scanning_->processing()))
        return;
    core::RunHandler([this, picks] {
        // The text still in the open cell has to reach the field first, or the quantity tested
        // next would be the old one.
        ui::commitOpenCell(m_picksView);
        const QVariant qty = picks->fieldByName(QStringLiteral("PICKEDQTY")).value();
        // A pick with no quantity or 0 is taken as abandoned and goes to the confirmed cancel; a
        // quantity of 3, say, is posted and so passes qryPickedLines_BeforePost.
        if (qty.isNull() || qty.toDouble() == 0)
            common::CancelDataSetWithConfirm(*picks);
        else
            common::PostDataSetWithRetry(*picks);
    });
}

bool TDeliveryLinesPage::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == m_picksView && Event->type() == QEvent::FocusOut) {
        // Leaving for the cell's own editor is not leaving the grid.
        QWidget *to = QApplication::focusWidget();
        if (!to || !m_picksView->isAncestorOf(to))
            PickLinesGridExit();
    }
    // The event is only observed; the grid still handles it in the usual way.
    return QObject::eventFilter(Watched, Event);
}

// Opens the stock selection for the current pick. Type and code are asked for first, because the
// selection is made for one item; other code types, kits included, end here without a message.
void TDeliveryLinesPage::DBViewLineAllocationsPICKEDQTYPropertiesButtonClick()
{
    // The cast yields null both for a grid without a dataset and for one of another kind, so the
    // one test covers both.
    auto *picks = qobject_cast<db::SqlDataSet *>(m_picksView->dataSet());
    if (!picks || !picks->isActive() || picks->recNo() < 0)
        return;
    const QString type = picks->fieldByName(QStringLiteral("CODETYPE")).asString();
    const QString code = picks->fieldByName(QStringLiteral("LINECODE")).asString();
    if (type.trimmed().isEmpty()) {
        core::ShowInformationMessage(QStringLiteral("Please select a Code Type"));
        return;
    }
    if (code.trimmed().isEmpty()) {
        core::ShowInformationMessage(QStringLiteral("Please enter a Code"));
        return;
    }
    if (type != kItemCode)
        return;
    documents::SelectInventory(code, picks->fieldByName(QStringLiteral("PICKUNIT")).asString(), picks,
                               documents::SalesPicking);
}

void TDeliveryLinesPage::btnImportClick()
{
    // An empty name means no file was chosen, and nothing happens.
    const QString file = documents::ChooseSerialNumberFile(m_screen);
    if (!file.isEmpty())
        ImportSerialNumberFile(file);
}

// Returns true only when every serial has been picked and committed. A file that cannot be used
// gives false, with a message where there is something to tell; a failure while writing is thrown
// on to the caller after clean-up.
bool TDeliveryLinesPage::ImportSerialNumberFile(const QString &FileName)
{
    const documents::SerialNumberFile file = documents::ReadSerialNumberFile(FileName);
    if (!file.Read)
        return false;
    if (!file.Refusal.isEmpty()) {
        core::ShowMessageDialog(file.message(), core::MsgKind::Information, ui::BtnOK);
        return false;
    }
    const QString item = lineText("LINECODE");
    // Stays -1 when every serial is found; otherwise it is the index of a serial the item does not
    // have, used below to name it.
    qsizetype missing = -1;
    const QList<items::SerialPlace> places = items::GetSerialLocations(item, file.Serials, missing);
    if (missing >= 0) {
        core::ShowMessageDialog(QStringLiteral("Serial Number: ") + file.Serials.at(missing)
                                    + QStringLiteral(" doesn't exist for Item Code: ") + item,
                                core::MsgKind::Information, ui::BtnOK);
        return false;
    }
    // An empty list would open a unit of work for nothing.
    if (file.Serials.isEmpty())
        return false;
    // A pick the user was still entering is posted before the unit begins, so it does not belong
    // to the import and a failure of its own stops the import before any serial is added.
    if (m_picks->isEditing())
        common::PostDataSetWithRetry(*m_picks);
    // One unit of work: a pick that fails leaves none of the file picked.
    m_picks->disableControls();
    core::ShowProgress(documents::kImportingSerialNumbers, int(file.Serials.size()), false);
    // Runs on the normal return and on the rethrow alike. It outlives the catch block, so the grid
    // stays quiet until the picks have been read again.
    const auto end = qScopeGuard([this] {
        core::HideProgress();
        m_picks->enableControls();
    });
    // Each pick's place is the serial's own: the new row's default places
    // are not looked up for it.
    m_placesGiven = true;
    // The flag must not survive an exception, or later picks typed by hand would get no default
    // place.
    const auto placesGiven = qScopeGuard([this] { m_placesGiven = false; });
    try {
        db::UnitOfWork unit(m_picks->updateTransaction());
        for (qsizetype k = 0; k < file.Serials.size(); ++k) {
            // The append runs beforeInsert and qryPickedLines_NewRecord, which supply the line's
            // keys and item; only what belongs to the serial is set here.
            m_picks->append();
            m_picks->fieldByName(QStringLiteral("SERIALNO")).setValue(file.Serials.at(k));
            // Places and serials run in parallel: places.at(k) belongs to Serials.at(k).
            m_picks->fieldByName(QStringLiteral("PICKWAREHOUSE")).setValue(places.at(k).Warehouse);
            m_picks->fieldByName(QStringLiteral("PICKLOCATION")).setValue(places.at(k).Location);
            // A serial number stands for one piece, so a file of 12 serials makes 12 picks of 1.
            m_picks->fieldByName(QStringLiteral("PICKEDQTY")).setValue(1);
            m_picks->post();
            core::UpdateProgress(int(k + 1));
        }
        // Reached only after the last pick is posted. On an exception the unit is destroyed
        // uncommitted, before the catch block starts.
        unit.commit();
    } catch (...) {
        // The row that failed is still in edit and has to be dropped before the dataset can be
        // read again.
        if (m_picks->isEditing())
            m_picks->cancel();
        // The reread removes rows the grid still shows from the abandoned import. Its own failure
        // is swallowed so that the rethrow below reports the error that stopped the import.
        try {
            common::RefreshDataSet(*m_picks, false, true, true);
        } catch (...) {
        }
        throw;
    }
    return true;
}

// Has the whole delivery picked in one call, using the picking box's override, date and place,
// then rereads what was written. Without a current header it does nothing.
void TDeliveryLinesPage::btnPrefillClick()
{
    db::DataSet &header = *m_screen->qryMasterEntry_;
    if (header.recNo() < 0)
        return;
    // Qt stacks override cursors, so each path out of here must restore exactly once; hence the
    // restore in the catch block as well as at the end.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        documents::AutoPickDeliveryLines(header.fieldByName(QStringLiteral("ORDERNUMBER")).asString(),
                                         header.fieldByName(QStringLiteral("DELIVERYNO")).asInt(),
                                         tblHeader_->fieldByName(QStringLiteral("OverrideLocation")).asBool() ? 1 : 0,
                                         dtePickDate->date(),
                                         tblHeader_->fieldByName(QStringLiteral("Warehouse")).asString(),
                                         tblHeader_->fieldByName(QStringLiteral("Location")).asString());
        // The header, its lines and their picks as the database left them.
        common::RefreshDataSet(header, false, true, false);
        common::RefreshDataSet(*m_lines, false, true, false);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
}

} // namespace sales

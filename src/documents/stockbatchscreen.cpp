/*
 * Builds a stock batch screen from a declaration and keeps its saving, posting and page changes in
 * step. documentSpecOf turns the declaration into the spec the base screen is constructed with,
 * and the constructor then chains its own hooks onto the lines' data set. pageChanging saves what
 * is in edit and can refuse to leave a page; pageChangedTo then refreshes what the new page shows.
 * postBatch makes a batch final by saving it with the status kUpdated, and m_newBatch carries the
 * news of a new record to the next visit to the list.
 */
#include "documents/stockbatchscreen.h"

#include "common/datasetops.h"
#include "common/generators.h"
#include "core/dberrorhandler.h"
#include "core/editrepository.h"
#include "core/messagedialog.h"
#include "items/itemservices.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QDate>
#include <QTabWidget>

namespace documents {

namespace {

// Climbs from the object itself through its parents, so a hook that is handed only a data set can
// reach the screen owning it; null when no ancestor is such a screen.
TStockBatchScreen *batchScreenOf(const QObject *o)
{
    for (; o; o = o->parent())
        if (auto *s = qobject_cast<TStockBatchScreen *>(const_cast<QObject *>(o)))
            return s;
    return nullptr;
}

const char *const kBatchTrackingFields[] = {"SERIALNO", "EXPIRYDATE", "BATCHNO", "REVISIONNO",
                                       "ITEMGRADE", "ITEMCOLOUR", "ITEMSIZE"};

} // namespace

ui::ColumnDecl BatchLookupColumn(const char *Field, const char *Caption, int Width, int Lookup, const QString &Param)
{
    return ui::ColumnDecl{.field = QLatin1String(Field), .caption = QLatin1String(Caption), .width = Width,
                          .tag = Lookup, .properties = core::RepositoryEditor(core::kGridOneButtonLookup, Param)};
}

std::unique_ptr<ui::ButtonEditorItem> BatchColumnButtonEditor(const QString &Name, ui::TGridColumn *Column)
{
    // The caller owns the item. The registration is given a bare pointer and the column only the
    // item's name, so dropping the result would destroy the item while the column still names it.
    auto item = std::make_unique<ui::ButtonEditorItem>();
    item->name = Name;
    ui::registerButtonEditorItem(item.get());
    if (Column) {
        Column->properties.kind = ui::EditorKind::ButtonLookup;
        Column->properties.repositoryName = item->name;
    }
    return item;
}

// Runs as the argument of the base class's constructor, before m_decl exists, so it may use
// nothing of the screen. For the same reason the hooks capture copies of what they need from Decl,
// which need not outlive the constructor.
DocumentScreenSpec TStockBatchScreen::documentSpecOf(const StockBatchDecl &Decl)
{
    DocumentScreenSpec d;
    d.document.record.headerTable = Decl.headerTable;
    d.statusField = Decl.statusField;
    d.editableGroups = Decl.editableGroups;
    d.partyMessage = Decl.partyMessage;
    // A posted batch is final: nothing of it can be edited.
    d.statuses = {{.status = kInProgress},
                  {.status = kInTransit},
                  {.status = kUpdated, .readOnly = {QStringLiteral("qryDetailLines_")}, .editable = false}};
    // The number is drawn at the first save; a save that then fails has
    // used it up.
    d.totals = [number = Decl.numberField, generator = Decl.generator,
                marker = Decl.removesScriptMarker](db::DataSet &header) {
        if (marker)
            if (auto *h = qobject_cast<db::SqlDataSet *>(&header))
                core::RemoveScriptAbortedMarker(*h);
        // Only a header being inserted without a number draws one. While the entry keeps its
        // number, a second try at the same insert does not draw another.
        if (header.state() == db::DataSetState::Insert && header.fieldByName(number).isNull())
            header.fieldByName(number).setValue(common::GetNextGeneratorValue(generator, 1));
    };
    d.lines = DocumentLinesDecl{
        .dataSet = QStringLiteral("qryDetailLines_"),
        .table = Decl.linesTable,
        .linkField = Decl.numberField,
        .orderBy = Decl.linesOrderBy,
        .columns = Decl.lineColumns,
        .caption = QStringLiteral("Lines"),
        .frame = QStringLiteral("gbLines"),
        .grid = QStringLiteral("cxGridLines"),
        .view = QStringLiteral("DBViewLines"),
        .deletedWithHeader = true};
    // With the prefix "Batch ", number 12 and status Updated the frame reads "Batch 12 [Updated]".
    d.lines->frameCaption = [prefix = Decl.linesCaptionPrefix, number = Decl.numberField,
                             status = Decl.statusField](db::DataSet &header) {
        return prefix + header.fieldByName(number).asString() + QStringLiteral(" [")
               + header.fieldByName(status).asString() + QStringLiteral("]");
    };

    common::RecordScreenSpec &s = d.record;
    s.formName = Decl.formName;
    s.caption = Decl.caption;
    // The key is selected besides the declared columns because pageChangedTo locates a new batch
    // in the list by it.
    QStringList columns{QStringLiteral("SYSUNIQUEID")};
    for (const ui::ColumnDecl &c : Decl.listColumns)
        columns << c.field;
    s.list = common::MasterList(Decl.headerTable,
                                QStringLiteral("select %1 from %2 order by %3")
                                    .arg(columns.join(QStringLiteral(", ")), Decl.headerTable, Decl.numberField),
                                Decl.listColumns);
    s.list.master.fetchSize = 100;
    // Needs at least one declared list column, since first() may not be called on an empty list.
    s.list.listColumns.first().footer = ui::SummaryKind::Count;
    // A blank statusExclude falls back on the status field: "STATUS" gives STATUS<>'Updated'.
    common::ExcludeStatusUnlessAsked(s.list, QStringLiteral("Include Updated Status"),
                                     Decl.statusExclude.isEmpty() ? Decl.statusField + QStringLiteral("<>'Updated'")
                                                                  : Decl.statusExclude);
    s.detail = Decl.detail;
    s.codeField = Decl.numberField;
    s.additionalModule = Decl.additionalModule;
    s.storeName = Decl.storeName;
    s.reportsAction = Decl.reportsAction;
    s.reportsMenu = Decl.reportsMenu;
    s.links = Decl.links;
    s.listAfterCancelledInsert = true;
    // The declaration's own defaults run last, so they can overrule the status, the date and the
    // fixed values. The flag set at the end makes the next visit to the list look for the new
    // record.
    s.defaults = [status = Decl.statusField, date = Decl.dateField, values = Decl.newBatchValues,
                  own = Decl.newBatchDefaults](db::DataSet &entry, const QString &) {
        entry.fieldByName(status).setValue(kInProgress);
        entry.fieldByName(date).setValue(QDate::currentDate());
        for (auto it = values.begin(); it != values.end(); ++it)
            entry.fieldByName(it.key()).setValue(it.value());
        if (own)
            own(entry);
        if (TStockBatchScreen *screen = batchScreenOf(&entry))
            screen->m_newBatch = true;
    };
    return d;
}

// Each hook below keeps the handler that the base screen may have installed and calls it as well;
// assigning without that would switch the base's handling off.
TStockBatchScreen::TStockBatchScreen(const StockBatchDecl &Decl, QWidget *parent)
    : TDocumentScreen(documentSpecOf(Decl), parent), m_decl(Decl)
{
    qryDetailLines_ = documentLines();
    DBViewLines = documentLinesView();
    // Each line is stored as it is posted or deleted; inside a loop (the
    // stock selection, a drop) the loop stores them at its end.
    qryDetailLines_->afterPost = [this, earlier = qryDetailLines_->afterPost](db::DataSet &ds) {
        if (earlier)
            earlier(ds);
        // The inner test matters in loops: saving after each row there would store a half-finished
        // selection and cost one save a line.
        if (!linesLooping())
            saveDocument();
    };
    qryDetailLines_->afterDelete = [this, earlier = qryDetailLines_->afterDelete](db::DataSet &ds) {
        if (earlier)
            earlier(ds);
        if (!linesLooping())
            saveDocument();
    };
    qryDetailLines_->onNewRecord = [this, earlier = qryDetailLines_->onNewRecord](db::DataSet &ds) {
        if (earlier)
            earlier(ds);
        lineNewRecord(ds);
    };
    qryDetailLines_->onFieldChange = [this, earlier = qryDetailLines_->onFieldChange](db::DataSet &ds, db::Field &f) {
        if (earlier)
            earlier(ds, f);
        lineFieldChanged(ds, f);
    };
    // Here the order is turned round: this screen's lineBeforePost works on the row first, and the
    // earlier handler then sees the row as it left it.
    qryDetailLines_->beforePost = [this, earlier = qryDetailLines_->beforePost](db::DataSet &ds) {
        lineBeforePost(ds);
        if (earlier)
            earlier(ds);
    };
    connect(qryMasterEntry_, &db::DataSet::currentRowChanged, this, [this] {
        // A change of row, a refresh included, has to bring the controls into line with the status
        // of the header now current.
        core::RunHandler([this] {
            batchScrolled();
            UpdateBatchControls();
        });
    });
}

bool TStockBatchScreen::batchUpdated() const
{
    return status() == kUpdated;
}

// Posts the current batch: the stored status is checked, then the status and Values are written to
// the header and saved together. True means saved. Every refusal raised here goes through the
// refused helper, so that the screen is back on stored data before the message appears.
bool TStockBatchScreen::postBatch(const QVariantMap &Values)
{
    const QVariant key = qryMasterEntry_->fieldByName(QStringLiteral("SYSUNIQUEID")).value();
    // The order counts: the header's edit and the document's pending changes are dropped first,
    // then the record is read again, and only then are the status and the controls worked out from
    // it. The dialog comes last, over a screen that is already up to date.
    const auto refused = [this](const QString &Message) {
        if (qryMasterEntry_->isEditing())
            qryMasterEntry_->cancel();
        document().cancel();
        // Only the header is read again: the list, which leaves posted
        // batches out, would take it away.
        if (qryMasterEntry_->isActive() && qryMasterEntry_->recNo() >= 0)
            qryMasterEntry_->refreshRecord();
        applyStatus();
        UpdateBatchControls();
        core::ShowMessageDialog(Message, ui::MsgKind::Information, ui::BtnOK);
    };
    // The header shown may be older than the stored one.
    const QVariant stored = db::selectValue(
        *documentTransaction()->database(),
        QStringLiteral("select %1 from %2 where SYSUNIQUEID = :ID").arg(m_decl.statusField, m_decl.headerTable),
        {{QStringLiteral("ID"), key}}, documentTransaction());
    // Without this check a batch posted meanwhile at another workstation would be posted a second
    // time from a header that still shows the old status.
    if (db::variantText(stored) == kUpdated) {
        refused(QStringLiteral("This batch has been posted and cannot be changed"));
        return false;
    }
    try {
        qryMasterEntry_->edit();
        qryMasterEntry_->fieldByName(m_decl.statusField).setValue(kUpdated);
        // Values are set after the status and in the same edit, so they reach the database with it
        // or not at all.
        for (auto it = Values.begin(); it != Values.end(); ++it)
            qryMasterEntry_->fieldByName(it.key()).setValue(it.value());
        // On a plain false only the header's edit is cancelled and no message is shown here; a
        // database error takes the other way, through refused with its composed text.
        if (!saveDocument()) {
            if (qryMasterEntry_->isEditing())
                qryMasterEntry_->cancel();
            return false;
        }
    } catch (const db::DbError &e) {
        refused(db::composedMessage(e, db::errorEventKind(e)).trimmed());
        return false;
    }
    return true;
}

bool TStockBatchScreen::headerInserting() const
{
    return qryMasterEntry_->state() == db::DataSetState::Insert;
}

// Answers whether the page may be changed; false keeps the user where they are. The header is
// saved before the lines, since a line belongs to a header that has to be stored first.
bool TStockBatchScreen::pageChanging(QWidget *From, QWidget *To)
{
    // Leaving the Detail page for any other saves the header; a refused
    // save keeps the page and what was typed.
    if (To != tsDetail && qryMasterEntry_->isEditing()) {
        // A save that reports success but leaves the header in edit counts as refused too.
        if (!saveDocument() || qryMasterEntry_->isEditing())
            return false;
    }
    if (From == tsLines && qryDetailLines_ && qryDetailLines_->isEditing()) {
        // The row is posted first, because the save can only take in what has been posted. A post
        // that is turned down leaves the row in edit, and the page stays.
        qryDetailLines_->post();
        if (qryDetailLines_->isEditing() || !saveDocument())
            return false;
    }
    // Catches line changes that are posted but not yet stored when no row is in edit any more.
    if (From == tsLines && document().hasPendingChanges() && !saveDocument())
        return false;
    // A batch stored since the list was read (a company's first) counts.
    if (To != tsList && !headerInserting() && !entryHoldsRecord() && !common::DataSetHasRows(*qryMaster_))
        return false;
    return true;
}

// Runs after the change has been allowed, so whatever pageChanging had to save is stored by the
// time the list or the lines are read here.
void TStockBatchScreen::pageChangedTo(QWidget *Page)
{
    if (Page == tsList) {
        // The key is taken before the list is refreshed, since the refresh may move the entry to
        // another record.
        const QVariant key = qryMasterEntry_->isActive() && qryMasterEntry_->recNo() >= 0
                                 ? qryMasterEntry_->fieldByName(QStringLiteral("SYSUNIQUEID")).value()
                                 : QVariant();
        if (m_newBatch) {
            // Cleared at once, so the search for the new batch happens on one visit only; later
            // visits take the other branch and do no locate. A batch that the list's filter leaves
            // out is simply not found.
            m_newBatch = false;
            common::RefreshDataSet(*qryMaster_, false, false, false);
            if (key.isValid() && !key.isNull())
                qryMaster_->locate(QStringLiteral("SYSUNIQUEID"), key);
        } else {
            common::RefreshDataSet(*qryMaster_, false, true, false);
        }
        if (ListGrid)
            ListGrid->setFocus();
    } else if (Page == tsLines) {
        // A new batch is stored on its way here; the lines shown while it
        // was being entered are still those of the batch shown before it.
        if (qryDetailLines_ && qryMasterEntry_->isActive() && !headerInserting() && qryMasterEntry_->recNo() >= 0
            && qryDetailLines_->param(m_decl.numberField)
                   != qryMasterEntry_->fieldByName(m_decl.numberField).value())
            readLines();
        // Done at each visit to the page, so a change in which tracking fields are in use shows
        // without reopening the screen.
        showTrackingColumns();
    }
    UpdateBatchControls();
}

void TStockBatchScreen::showTrackingColumns()
{
    if (!DBViewLines)
        return;
    // A tracking field without a column in this batch's declaration is passed over, so one list
    // serves all kinds of batch.
    for (const char *field : kBatchTrackingFields)
        if (ui::TGridColumn *c = DBViewLines->columnByFieldName(QLatin1String(field)))
            c->setVisible(items::TrackingFieldInUse(QLatin1String(field)));
}

void TStockBatchScreen::updateActions()
{
    TDocumentScreen::updateActions();
    // UpdateBatchControls can change actions and so set off another update; the flag turns such a
    // nested call back after the base's part, which would otherwise recurse.
    if (m_updatingControls)
        return;
    m_updatingControls = true;
    core::RunHandler([this] { UpdateBatchControls(); });
    m_updatingControls = false;
}

void TStockBatchScreen::recordShown()
{
    // The base shows the record first, so that the batch's controls are set from the new record
    // and have the last word.
    TDocumentScreen::recordShown();
    UpdateBatchControls();
}

} // namespace documents

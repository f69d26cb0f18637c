/*
 * Runs a document screen on top of the record screen, with header and lines held by one TDocument
 * and written in one transaction. That transaction and document are made by a hook while the base
 * class is being built, and the constructor then finds them by name. Showing a header starts a
 * short timer that reads its lines, and applies the rules of its status. Each save goes from
 * saveDocument through the conflict retry and the automatic numbering to saveOnce, which locks the
 * header row before writing. A marker in the lines dataset's description tells the readers that a
 * loop is walking the lines, so they put off reading until it ends.
 */
#include "documents/documentscreen.h"
#include "documents/batchlines.h"

#include "core/systemsettings.h"
#include "core/dberrorhandler.h"

#include "common/commontext.h"
#include "common/currencydisplay.h"
#include "common/recordscreen.h"
#include "common/datasetops.h"
#include "common/existencetests.h"
#include "common/generators.h"
#include "common/reportprocessing.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "common/frmqrylookup.h"
#include "common/lookupvalues.h"
#include "common/screenprep.h"
#include "core/documenthost.h"
#include "core/questiondialogs.h"
#include "core/screenregistry.h"
#include "core/workstation.h"
#include "documents/documentservices.h"
#include "crm/partyreads.h"
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/sqltext.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QVBoxLayout>

namespace documents {

namespace {

// Starts at the object itself and climbs its parents; null when no document screen is among them,
// in which case the caller falls back on the plain save.
TDocumentScreen *screenOf(const QObject *o)
{
    for (; o; o = o->parent())
        if (auto *s = qobject_cast<TDocumentScreen *>(const_cast<QObject *>(o)))
            return s;
    return nullptr;
}

// The ways to start editing that applyStatus gives back to a view whose dataset is not read-only
// in the current status.
const QAbstractItemView::EditTriggers kEditable = QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                                  | QAbstractItemView::AnyKeyPressed
                                                  | QAbstractItemView::SelectedClicked;

// One field of the numbering source's row for a type; a blank type asks the database nothing and
// gives an empty text.
QString sourceValue(const DocumentNumberingDecl &n, const QString &Type, const QString &Field)
{
    if (Type.trimmed().isEmpty())
        return QString();
    // The type as typed, else in any letter case.
    QString v = core::GetFieldValueByKey(n.sourceTable, Field, Type, n.sourceKey);
    // The search in any letter case runs only when no row has the exact key, so an exact row whose
    // field is empty keeps its empty answer.
    if (v.isEmpty() && !common::RecordExists(n.sourceTable, n.sourceKey, Type, true))
        v = db::selectValue(core::companyDatabase(),
                            QStringLiteral("select first 1 %1 from %2 where upper(%3)=upper(:KEY)")
                                .arg(Field, n.sourceTable, n.sourceKey),
                            {{QStringLiteral("KEY"), Type}}, core::companyReadTransaction())
                .toString();
    return v;
}

// Joins one test per word: STATUS with Open and Won't gives (STATUS='Open') or (STATUS='Won''t').
// The quote is doubled because the words go into the SQL as literals. No words give an empty text.
QString statusTerms(const QString &Field, const QStringList &Words)
{
    QStringList terms;
    for (QString w : Words) {
        w.replace(QLatin1Char('\''), QStringLiteral("''"));
        terms << QStringLiteral("(%1='%2')").arg(Field, w);
    }
    return terms.join(QStringLiteral(" or "));
}

} // namespace

// The condition text for the list. Without the archived documents it holds only the Leading and
// open statuses; with them it adds the archive term and the closed statuses.
QString DocumentStatusFilter(const DocumentListStatusDecl &Decl, bool IncludeArchived, const QStringList &Leading,
                             const QString &ArchiveDays)
{
    const QString open = statusTerms(Decl.field, Leading + Decl.open);
    if (!IncludeArchived)
        return QStringLiteral("( ") + open + QStringLiteral(" )");
    QString archived;
    // Null and empty differ here: a null ArchiveDays leaves the days to the shorter overload,
    // while an empty but non-null text is passed on as given.
    if (ArchiveDays.isNull())
        common::BuildArchiveStatusTerm(Decl.field, Decl.archived, archived);
    else
        common::BuildArchiveStatusTerm(Decl.field, Decl.archived, ArchiveDays, archived);
    QString closed = statusTerms(Decl.field, Decl.closed);
    // The joining "or" is added only when there are closed statuses, since a dangling one would
    // break the SQL.
    if (!closed.isEmpty())
        closed.prepend(QStringLiteral(" or "));
    return QStringLiteral("(") + archived + QLatin1Char(' ') + open + closed + QLatin1Char(')');
}

// The word is compared in any letter case. A blank type gives an empty value, which matches only
// if automaticWord is empty too.
bool NumbersAutomatically(const DocumentNumberingDecl &Numbering, const QString &Type)
{
    return sourceValue(Numbering, Type, Numbering.automaticField).compare(Numbering.automaticWord, Qt::CaseInsensitive)
           == 0;
}

QString NumberPrefix(const DocumentNumberingDecl &Numbering, const QString &Type)
{
    return sourceValue(Numbering, Type, Numbering.prefixField);
}

// The number is tested, not reserved: another workstation can still store it before this one does,
// and postNumbered deals with that. With prefix "SO", a generator that gives 104 and then 105, and
// SO104 already stored, the result is SO105.
QString NextFreeNumber(const DocumentNumberingDecl &Numbering, const QString &Table, const QString &Prefix)
{
    // A value whose number is held (typed by hand earlier) is used up.
    for (;;) {
        const QString number = Prefix + QString::number(common::GetNextGeneratorValue(Numbering.generator, 1));
        if (!common::RecordExists(Table, Numbering.keyField, number))
            return number;
    }
}

QString OrderLinesCaption(const QString &OrderNumber, const QString &Status, const QString &Customer)
{
    QString caption = QStringLiteral("Order No: ") + OrderNumber + QStringLiteral(" [") + Status + QStringLiteral("]")
                      + QStringLiteral(" Customer:") + Customer;
    // Qt takes a single & in a caption as the mark of a shortcut letter, so "A & B" becomes "A &&
    // B" and shows as typed.
    return caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Opens the order that supplies the current row, but only when the user's main menu action for
// that kind of order is enabled. Any other SOURCEDBY value, or no current row, does nothing.
void GotoSourceOrder(db::DataSet *Source)
{
    if (!Source || !Source->isActive() || Source->recNo() < 0)
        return;
    const QString by = Source->fieldByName(QStringLiteral("SOURCEDBY")).asString();
    const QString number = Source->fieldByName(QStringLiteral("PURCHASEORDERNUMBER")).asString();
    if (by == QLatin1String("Purchasing") && common::MainActionEnabled(QStringLiteral("acPurchaseOrders")))
        core::CallOpenRoutine(QStringLiteral("ShowPurchaseOrder"), {number, 0});
    else if ((by == QLatin1String("Assembly") || by == QLatin1String("Custom"))
             && common::MainActionEnabled(QStringLiteral("acAssemblyOrders")))
        core::CallOpenRoutine(QStringLiteral("ShowAssemblyOrder"), {number, 0});
}

bool TScreenGuards::anyRaised() const
{
    for (auto it = m_raised.cbegin(); it != m_raised.cend(); ++it)
        if (it.value() > 0)
            return true;
    return false;
}

// Guards are counted, not switched, so nested scopes may raise the same name: the count goes 1, 2,
// then back to 1, and the guard falls only when the outer scope ends.
GuardScope::GuardScope(TScreenGuards &Guards, const QStringList &Names) : m_guards(Guards), m_names(Names)
{
    for (const QString &n : m_names)
        ++m_guards.m_raised[n];
}

GuardScope::~GuardScope()
{
    // A name is removed at zero, so the map holds just the guards that are up. Names is the
    // scope's own copy, so the same names are lowered as were raised.
    for (const QString &n : m_names)
        if (--m_guards.m_raised[n] <= 0)
            m_guards.m_raised.remove(n);
}

// A copy of Base whose validation is replaced by Check. Check answers true for an accepted value,
// and the item's validate answers the opposite, true for a refused one.
std::unique_ptr<ui::ButtonEditorItem> CheckedEditorItem(const QString &Name, const ui::ButtonEditorItem &Base,
                                                        std::function<bool(QString &Value, QString &Message)> Check,
                                                        std::function<QWidget *()> RefusalFocus)
{
    auto item = std::make_unique<ui::ButtonEditorItem>(Base);
    item->name = Name;
    item->validate = [Check, RefusalFocus](ui::TButtonEdit &edit, QString &value, QString &message) {
        const bool accepted = Check(value, message);
        if (!accepted) {
            QWidget *elsewhere = RefusalFocus ? RefusalFocus() : nullptr;
            // The focus is set from the event loop, after the event that is moving it now has
            // finished, or that event would take it away again. The widget may be destroyed before
            // then, hence the QPointer; with the edit as context, the call is dropped if the edit
            // goes.
            QTimer::singleShot(0, &edit, [e = QPointer<QWidget>(elsewhere ? elsewhere : &edit)] {
                if (e)
                    e->setFocus();
            });
        }
        return !accepted;
    };
    return item;
}

// Spec.listStatus must be set before this is called, as it is read without a test. The filter made
// here leaves the archived and closed documents out.
void ListOpenDocumentsPaged(DocumentScreenSpec &Spec, const QString &IncludeCaption)
{
    Spec.record.list.master.fetchSize = 100;
    common::ExcludeStatusUnlessAsked(Spec.record.list, IncludeCaption, DocumentStatusFilter(*Spec.listStatus, false));
}

// The caller owns the item while the registry is given its bare pointer, so keep the result for as
// long as an editor may use it. Edit may be null: the item is then only registered, to be used by
// its name.
std::unique_ptr<ui::ButtonEditorItem> InstallCheckedEditor(ui::TButtonEdit *Edit, const QString &Name,
                                                           const ui::ButtonEditorItem &Base,
                                                           std::function<bool(QString &Value, QString &Message)> Check,
                                                           std::function<QWidget *()> RefusalFocus)
{
    auto item = CheckedEditorItem(Name, Base, std::move(Check), std::move(RefusalFocus));
    ui::registerButtonEditorItem(item.get());
    if (Edit)
        Edit->setRepositoryItem(item->name);
    return item;
}

// Turns the lines declaration into a line set of the document and a lines page of the record
// screen. The spec is a copy, so the caller's own is not changed; without a lines declaration it
// comes back as it was.
DocumentScreenSpec TDocumentScreen::withLines(DocumentScreenSpec spec)
{
    if (!spec.lines)
        return spec;
    const DocumentLinesDecl &l = *spec.lines;
    // Put first here and among the lines pages below, because the constructor takes page 0 and
    // dataset 0 as the document's lines whatever else the screen declares. The link column has the
    // same name in the header and the lines.
    spec.document.record.lineSets.prepend({.name = l.dataSet, .table = l.table, .linkField = l.linkField,
                                           .headerField = l.linkField, .orderBy = l.orderBy,
                                           .deletedWithHeader = l.deletedWithHeader});
    common::LinesPageDecl page{.page = spec.pages.lines, .caption = l.caption, .frame = l.frame,
                               .dataSet = l.dataSet, .table = l.table, .linkField = l.linkField,
                               .orderBy = l.orderBy, .columns = l.columns, .grid = l.grid, .view = l.view,
                               .existingDataSet = true};
    if (l.frameCaption)
        page.frameCaption = l.frameCaption;
    else
        page.frameCaption = [caption = l.caption](db::DataSet &) { return caption; };
    spec.record.linesPages.prepend(page);
    spec.record.lineEntryPages = l.entryPages;
    return spec;
}

// Adds the document's hooks to the record screen's spec, keeping those the screen gave. It runs
// before the base class exists, so the hooks cannot hold the screen: one finds it from the
// dataset, the other is handed it.
common::RecordScreenSpec TDocumentScreen::recordSpec(const DocumentScreenSpec &spec)
{
    common::RecordScreenSpec r = spec.record;
    const auto adapt = r.adaptContext;
    r.adaptContext = [adapt](ui::ScreenDataContext &c) {
        if (adapt)
            adapt(c);
        // The header is saved as the document: every save of it (the
        // command, a page left, the question on close) locks it first.
        c.save = [plain = c.save](db::DataSet &ds) {
            // Only the header's own dataset is saved as the document. Another dataset keeps the
            // save it had, or is simply posted when it had none.
            TDocumentScreen *s = screenOf(&ds);
            if (s && &ds == s->qryMasterEntry_)
                s->saveDocument();
            else if (plain)
                plain(ds);
            else
                ds.post();
        };
        // The screen goes whatever becomes of its layouts.
        c.closing = [plain = c.closing](ui::TScreenForm &form) {
            if (!plain)
                return;
            try {
                plain(form);
            } catch (const std::exception &) {
            }
        };
    };
    const auto before = r.beforeLinesPages;
    // Copied because the hook stays in the returned spec, which can outlive the spec passed in by
    // reference.
    const DocumentDecl decl = spec.document;
    const int timeout = spec.lockTimeoutSeconds;
    r.beforeLinesPages = [before, decl, timeout](common::TRecordScreen &screen) {
        common::TRecordScreen &s = screen;
        db::TransactionParams params = db::TransactionParams::write();
        // A save waits for another workstation's lock, but only for the given number of seconds;
        // after that the lock fails as a conflict, which saveOnce answers with a message.
        params.wait = true;
        params.lockTimeoutSeconds = timeout;
        auto *transaction = new db::Transaction(s.qryMasterEntry_->database(), params, &s);
        // The constructor looks the transaction and the document up by these two names, so a
        // change here must be made there too.
        transaction->setObjectName(QStringLiteral("DocumentTransaction"));
        // The document writes in a transaction of its own; its statements
        // still go past the screen data scripts that check them.
        transaction->beforeExecute = core::WriteTransactionBeforeSQLExecute;
        // Set before the document is built over this dataset, so that header and lines are written
        // through the same transaction and are stored or undone together.
        s.qryMasterEntry_->setUpdateTransaction(transaction);
        auto *document = new TDocument(decl, s.qryMasterEntry_, &s);
        document->setObjectName(QStringLiteral("Document"));
        if (before)
            before(screen);
    };
    return r;
}

// withLines runs twice on the same spec, once for the base class and once for m_docSpec, and must
// give equal results both times, since page 0 is taken from one and described by the other.
TDocumentScreen::TDocumentScreen(const DocumentScreenSpec &spec, QWidget *parent)
    : common::TRecordScreen(recordSpec(withLines(spec)), parent), m_docSpec(withLines(spec))
{
    if (tsList)
        tsList->setObjectName(m_docSpec.pages.list);
    tsDetail = tsEntry;
    if (tsDetail)
        tsDetail->setObjectName(m_docSpec.pages.detail);
    if (m_docSpec.lines) {
        tsLines = linesPage(0);
        m_lines = linesDataSet(0);
        m_linesView = linesView(0);
        buildLineEntry();
        // Without a number field the lines are stored with the values they were given.
        if (auto *set = qobject_cast<common::TLineSet *>(m_lines); set && !m_docSpec.lines->numberField.isEmpty())
            set->prepareNewRow = [this](common::TLineSet &l, QVariantList &v) { numberNewLine(l, v); };
    } else {
        tsLines = pcMaster->findChild<QWidget *>(m_docSpec.pages.lines);
    }
    for (const QString &name : m_docSpec.commonTextMemos)
        if (auto *memo = findChild<QPlainTextEdit *>(name))
            memo->installEventFilter(this);
    // The starting point for masterPageChanged, which needs the page being left; the signal tells
    // only the new one.
    m_pageShown = pcMaster->currentWidget();
    // After the record screen's own page rules (the list, the detail page
    // and the lines pages have had their say).
    connect(pcMaster, &QTabWidget::currentChanged, this, [this] { masterPageChanged(); });
    // Made while the record screen was being built, before these members
    // were.
    m_transaction = findChild<db::Transaction *>(QStringLiteral("DocumentTransaction"), Qt::FindDirectChildrenOnly);
    m_document = findChild<TDocument *>(QStringLiteral("Document"), Qt::FindDirectChildrenOnly);
    m_database = qryMasterEntry_->database();
    ActiveTimer.setObjectName(QStringLiteral("ActiveTimer"));
    // Each start begins the delay again, so several activations in quick succession lead to one
    // refresh.
    ActiveTimer.setSingleShot(true);
    ActiveTimer.setInterval(qMax(0, spec.activationDelayMs));
    connect(&ActiveTimer, &QTimer::timeout, this, [this] { core::RunHandler([this] { subScreensRefresh(); }); });
    // Restarted for each header shown, so scrolling quickly through the list reads the lines of
    // the document it stops on and not of those passed by.
    m_linesTimer.setSingleShot(true);
    m_linesTimer.setInterval(spec.linesDelayMs);
    connect(&m_linesTimer, &QTimer::timeout, this, [this] { core::RunHandler([this] { readLines(); }); });
    // A search or a refresh of the list that stays on the document shown
    // reads its header again; when nothing in it changed, its controls,
    // views and money formats stay as they are. The screen's own rules and
    // the lines still follow it (recordShown), and so do its details.
    qryMasterEntry_->announceOnlyChanges = true;
}

TDocumentScreen::~TDocumentScreen() = default;

// Adds the tabs of the line entry under the lines' frame, with a first page of its own when one is
// declared. It needs tsLines, so it runs after the lines page is known.
void TDocumentScreen::buildLineEntry()
{
    const DocumentLinesDecl &l = *m_docSpec.lines;
    auto *frame = tsLines->findChild<QWidget *>(l.frame);
    m_lineEntry = new QTabWidget(tsLines);
    m_lineEntry->setObjectName(l.entryPages);
    if (!l.firstEntryPage.isEmpty()) {
        auto *first = new QWidget(m_lineEntry);
        first->setObjectName(l.firstEntryPage);
        new QVBoxLayout(first);
        m_lineEntry->addTab(first, l.firstEntryCaption);
    }
    // Relies on the lines page being laid out in a QVBoxLayout; with another layout the cast would
    // be invalid. The tabs go in right after the frame.
    auto *layout = static_cast<QVBoxLayout *>(tsLines->layout());
    layout->insertWidget(layout->indexOf(frame) + 1, m_lineEntry);
}

// The tab has already changed when this is called, so a refusal means turning back to the page
// left. When the change is allowed, the formats, the screen's own work and the party message
// follow in that order.
void TDocumentScreen::masterPageChanged()
{
    if (m_turningBack)
        return;
    QWidget *from = m_pageShown;
    QWidget *to = pcMaster->currentWidget();
    // Turned back already by the rules before these.
    if (to == from)
        return;
    bool allowed = true;
    core::RunHandler([&] { allowed = pageChanging(from, to); });
    if (!allowed) {
        // Turning back raises the same signal; the flag keeps that second call from asking
        // pageChanging again.
        m_turningBack = true;
        pcMaster->setCurrentWidget(from);
        m_turningBack = false;
        updateActions();
        return;
    }
    // Moved on only once the change is allowed, so that after a refusal it still names the page to
    // return to.
    m_pageShown = to;
    if (to == tsDetail || to == tsLines)
        core::RunHandler([this] { applyCurrencyFormats(displayCurrencyCode()); });
    core::RunHandler([&] { pageChangedTo(to); });
    core::RunHandler([this] { showPartyMessage(); });
    updateActions();
}

QString TDocumentScreen::displayCurrencyCode() const
{
    return m_docSpec.currencyField.isEmpty() ? QString() : common::EntryText(qryMasterEntry_, m_docSpec.currencyField);
}

// Looks up the currency's symbol and puts it into the money formats of the detail and lines pages.
// Before the first call m_currencyShown holds nothing, so even a blank code is applied once; a
// blank code gives an empty symbol without a lookup.
void TDocumentScreen::applyCurrencyFormats(const QString &CurrencyCode)
{
    // Scrolling through documents of one currency changes nothing.
    if (m_currencyShown && *m_currencyShown == CurrencyCode)
        return;
    m_currencyShown = CurrencyCode;
    const QString symbol = CurrencyCode.trimmed().isEmpty()
                               ? QString()
                               : core::GetFieldValueByKey(QStringLiteral("CURRENCYCODES"),
                                                          QStringLiteral("CURRENCYSYMBOL"), CurrencyCode,
                                                          QStringLiteral("CURRENCYCODE"));
    if (tsDetail)
        common::SetCurrencyDisplayFormats(tsDetail, symbol);
    if (tsLines)
        common::SetCurrencyDisplayFormats(tsLines, symbol);
}

// Marks the lines as being walked. The description is saved only when the marker is not there yet,
// as a second call would otherwise save the marker itself and the real text could not be put back.
void TDocumentScreen::beginLinesLoop()
{
    m_linesNeedReopen = false;
    // Scripts and the line rules read the description as it is.
    if (m_lines && !linesLooping()) {
        m_linesDescription = m_lines->description;
        m_lines->description = kLoopingMarker;
    }
}

// Runs a routine over the lines and leaves the user where they were. The routine must call the
// function it is given after each post, because that is what writes the line to the database.
void TDocumentScreen::runLinesLoop(const std::function<void(db::DataSet &)> &Post,
                                   const std::function<void()> &AfterEachPost,
                                   const std::function<void(const std::function<void()> &AfterPost)> &Run)
{
    if (!m_lines)
        return;
    db::SqlDataSet &l = *m_lines;
    auto *set = qobject_cast<common::TLineSet *>(&l);
    // A line still in edit is posted by the caller's routine before the loop begins, since the
    // loop's first move would leave it.
    if (l.isEditing())
        Post(l);
    // The loop walks every line; the user is put back on the focused one.
    const QVariant focused = l.isActive() && l.recNo() >= 0 ? l.fieldByName(QStringLiteral("SYSUNIQUEID")).value()
                                                             : QVariant();
    const auto backToFocused = [&l, focused] {
        if (focused.isValid() && !focused.isNull())
            l.locate(QStringLiteral("SYSUNIQUEID"), focused);
    };
    // Each line is written as it is posted, in the loop's unit of work, so
    // that the order pricing after it sees it.
    const QString key = m_docSpec.lines->linkField;
    // The link column and the document's key are taken once, before the loop, and used for each
    // line it writes.
    const int link = l.fieldByName(key).index();
    const QVariant order = qryMasterEntry_->fieldByName(key).value();
    const auto afterPost = [set, link, order, AfterEachPost] {
        if (set && set->hasHeldChanges()) {
            // Written first and marked as stored after, so a write that throws leaves the change
            // held and the handler below can discard it.
            set->writePending(link, order);
            set->pendingStored();
        }
        if (AfterEachPost)
            AfterEachPost();
    };
    beginLinesLoop();
    // The controls must be enabled again on both ways out, or the grid would stay frozen.
    l.disableControls();
    try {
        Run(afterPost);
    } catch (...) {
        // Nothing of the loop was stored: the lines as they are.
        if (set)
            set->discardHeld();
        l.enableControls();
        // Comes before readLines because it takes the looping marker away; while that stands,
        // readLines only notes that a reading is wanted.
        ReopenLinesIfNeeded();
        readLines();
        backToFocused();
        throw;
    }
    l.enableControls();
    // Read again, the lines land on the focused one at once: landing on
    // the loop's last first would read every line to find it.
    m_reopenAt = focused;
    // Cleared however this ends, so that a later reopenLines goes by its own current line and not
    // by this old one.
    const auto landed = qScopeGuard([this] { m_reopenAt = QVariant(); });
    ReopenLinesIfNeeded();
    backToFocused();
}

// Shows the document with this number. If the list is not on it already, the list is narrowed to
// it by the KEYLOCATE condition, which stays on after a success until dropKeyCondition removes it.
// A blank number or a closed list does nothing.
void TDocumentScreen::openByKey(const QString &KeyField, const QString &Number)
{
    const QString number = Number.trimmed();
    if (number.isEmpty())
        return;
    if (chbxListStatus && !chbxListStatus->isChecked())
        chbxListStatus->setChecked(true);
    if (!qryMaster_->isActive())
        return;
    if (common::EntryText(qryMaster_, KeyField) == number) {
        showEntryPage();
        return;
    }
    const QString locate = QStringLiteral("KEYLOCATE");
    // A condition left by an earlier call is removed first, so the list is not bound to the old
    // number too.
    if (qryMaster_->hasCondition(locate))
        qryMaster_->removeCondition(locate);
    qryMaster_->setParam(QStringLiteral("KEYLOCATEVALUE"), number);
    qryMaster_->addCondition(locate, KeyField + QStringLiteral(" = :KEYLOCATEVALUE"));
    qryMaster_->applyConditions();
    if (qryMaster_->locate(KeyField, number)) {
        showEntryPage();
        return;
    }
    // Not found: the condition would leave the list empty, so it is taken off and the list is read
    // as before.
    qryMaster_->removeCondition(locate);
    qryMaster_->applyConditions();
}

// Widens a list that openByKey narrowed to one document. Without that condition nothing happens,
// and the status box is left alone.
void TDocumentScreen::dropKeyCondition()
{
    const QString locate = QStringLiteral("KEYLOCATE");
    if (!qryMaster_->hasCondition(locate))
        return;
    // Read before the conditions are applied, because that reads the list again and loses the
    // current row; the locate at the end goes back to it.
    const QVariant key = qryMaster_->fieldByName(QStringLiteral("SYSUNIQUEID")).value();
    qryMaster_->removeCondition(locate);
    if (chbxListStatus)
        chbxListStatus->setChecked(false);
    qryMaster_->applyConditions();
    qryMaster_->locate(QStringLiteral("SYSUNIQUEID"), key);
}

bool TDocumentScreen::linesLooping() const
{
    return m_lines && m_lines->description == kLoopingMarker;
}

// Reads the lines again and returns to the current one. During a loop it only leaves a note, which
// ReopenLinesIfNeeded carries out. When pending changes cannot be saved, nothing is read and they
// stay.
void TDocumentScreen::reopenLines()
{
    if (linesLooping()) {
        m_linesNeedReopen = true;
        return;
    }
    if (!m_lines)
        return;
    // What is pending is written first: reading again must not drop it.
    if (m_document->hasPendingChanges() && !saveDocument())
        return;
    QVariant key = m_lines->isActive() && m_lines->recNo() >= 0
                       ? m_lines->fieldByName(QStringLiteral("SYSUNIQUEID")).value()
                       : QVariant();
    // The line remembered by runLinesLoop wins over the current one, which after a loop is merely
    // the last line it visited.
    if (m_reopenAt.isValid() && !m_reopenAt.isNull())
        key = m_reopenAt;
    readLines();
    if (key.isValid() && !key.isNull())
        m_lines->locate(QStringLiteral("SYSUNIQUEID"), key);
}

void TDocumentScreen::ReopenLinesIfNeeded()
{
    // The marker goes first: with it still in place reopenLines would just raise the flag again
    // and read nothing.
    if (linesLooping())
        m_lines->description = m_linesDescription;
    if (m_linesNeedReopen) {
        // Lowered before the call, so that a request made while reading is not lost.
        m_linesNeedReopen = false;
        reopenLines();
    }
}

// The answer comes from the header's state after the save, not from the save's result. A header
// that is not in edit gives true at once and saves nothing, even when lines are still pending.
bool TDocumentScreen::postHeader()
{
    if (!qryMasterEntry_->isEditing())
        return true;
    saveDocument();
    return !qryMasterEntry_->isEditing();
}

// Makes the screen's commands, each run through RunHandler. A name that already exists is not made
// twice; it keeps its caption and shortcut, and its handler is replaced only for an entry of the
// Links category.
void TDocumentScreen::addScreenCommands(const QString &Category, const QList<ScreenCommand> &Commands)
{
    for (const ScreenCommand &c : Commands) {
        if (ui::TAction *made = MasterActions->find(QLatin1String(c.name))) {
            // A Related entry of the same name made the command before the
            // screen's own: the entry runs the screen's command.
            if (made->category() == QLatin1String("Links"))
                made->setHandler([work = c.work] { core::RunHandler(work); });
            continue;
        }
        ui::TAction *main = common::MainAction(QLatin1String(c.name));
        // The command's own caption comes first, then the text of the main window's action of that
        // name, then the name itself.
        const QString caption = *c.caption ? QLatin1String(c.caption) : main ? main->text() : QLatin1String(c.name);
        ui::TAction *a = MasterActions->add(QLatin1String(c.name), Category, caption);
        if (*c.shortcut)
            a->setShortcut(QKeySequence(QLatin1String(c.shortcut)));
        a->setHandler([work = c.work] { core::RunHandler(work); });
    }
    // Set on those of the four that exist by now, whether made here or earlier, so this must
    // follow the loop above.
    const std::pair<const char *, int> destinations[] = {
        {"acPrint", 0}, {"acDirectPrint", 2}, {"acDirectEmail", 4}, {"acDirectScreen", 5}};
    for (const auto &[name, tag] : destinations)
        if (ui::TAction *a = MasterActions->find(QLatin1String(name)))
            a->setTag(tag);
    ui::TAction *detail = MasterActions->add(QStringLiteral("acDetailTab"), Category, QString());
    detail->setShortcut(QKeySequence(QStringLiteral("Ctrl+F5")));
    detail->setHandler([this] {
        core::RunHandler([this] {
            // The detail page is shown before the new record is started, so the page change is
            // dealt with while nothing new is in edit.
            pcMaster->setCurrentWidget(tsDetail);
            acAdd->execute();
        });
    });
    // In Qt a shortcut works only once its action belongs to a widget. Commands made before this
    // call are included.
    for (ui::TAction *a : MasterActions->actions())
        if (!a->shortcut().isEmpty())
            addAction(a);
}

void TDocumentScreen::SetDimensionCaptions()
{
    const std::pair<const char *, const char *> captions[] = {
        {"lblPlannedWeight", "WEIGHTUNIT"}, {"lblActualWeight", "WEIGHTUNIT"}, {"lblPlannedVolume", "VOLUMEUNIT"},
        {"lblActualVolume", "VOLUMEUNIT"},  {"lblPlannedArea", "AREAUNIT"},    {"lblActualArea", "AREAUNIT"}};
    // The bracket marks a caption that has its unit already, so calling this again adds nothing:
    // "Planned Weight" becomes "Planned Weight (kg)" and stays that way. Labels the screen does
    // not have are passed over.
    for (const auto &[label, option] : captions)
        if (auto *l = findChild<QLabel *>(QLatin1String(label)); l && !l->text().contains(QLatin1Char('(')))
            l->setText(l->text() + QStringLiteral(" (") + core::GetSystemMasterValue(QLatin1String(option), false)
                       + QStringLiteral(")"));
}

bool TDocumentScreen::headerNumbersAutomatically() const
{
    if (!m_docSpec.numbering)
        return false;
    return NumbersAutomatically(*m_docSpec.numbering, common::EntryText(qryMasterEntry_, m_docSpec.numbering->typeField));
}

// Puts a fresh number in the header's key field. The screen must declare its numbering, which
// postNumbered checks before it calls this; each call uses up at least one generator value.
void TDocumentScreen::numberHeader()
{
    const DocumentNumberingDecl &n = *m_docSpec.numbering;
    const QString type = common::EntryText(qryMasterEntry_, n.typeField);
    qryMasterEntry_->fieldByName(n.keyField)
        .setValue(NextFreeNumber(n, m_docSpec.document.record.headerTable, NumberPrefix(n, type)));
}

// Runs post, giving a new header its number first when its type is numbered automatically.
// Existing headers and those numbered by hand are posted once with the number they hold.
void TDocumentScreen::postNumbered(const std::function<void()> &post)
{
    db::SqlDataSet &h = *qryMasterEntry_;
    const bool automatic =
        m_docSpec.numbering && h.state() == db::DataSetState::Insert && headerNumbersAutomatically();
    if (!automatic) {
        post();
        return;
    }
    const QString key = m_docSpec.numbering->keyField;
    const QString description = h.description;
    // A number taken by another workstation since it was tested is ours to
    // answer, not the database error handler's.
    h.description = description + QStringLiteral(" nodberror");
    // Put back on success and on error alike; otherwise later errors of the header would go past
    // the database error handler as well.
    const auto restore = qScopeGuard([&] { h.description = description; });
    for (int attempt = 0;; ++attempt) {
        numberHeader();
        try {
            post();
            return;
        } catch (const db::DbError &e) {
            // Tried again only when this very number is now stored; a unique error of some other
            // column would come back each time, so it is passed on. Attempts run from 0 to 50, so
            // the error of the 51st post goes to the caller.
            if (e.kind() != db::ErrorKind::Unique || attempt >= 50
                || !common::RecordExists(m_docSpec.document.record.headerTable, key, h.fieldByName(key).asString()))
                throw;
        }
    }
}

// Pending changes are first turned back into edits where possible. If that puts a dataset in edit,
// the base class's close deals with it; the question here is for changes no dataset in edit stands
// for.
void TDocumentScreen::closeEvent(QCloseEvent *event)
{
    // An output of the screen still running needs its datasets.
    if (common::CheckReportProcessingOnClose(objectName())) {
        event->ignore();
        return;
    }
    // Lines posted on the screen and not stored (a save answered No) are
    // pending changes as much as an edit is: the close asks about them too.
    if (m_document && m_document->hasPendingChanges()) {
        keepUnsaved();
        bool editing = false;
        for (db::SqlDataSet *ds : findChildren<db::SqlDataSet *>())
            editing = editing || ds->isEditing();
        if (!editing) {
            const ui::ScreenDataContext &c = dataContext();
            // Stays false when the context has no confirmSavePending, and the changes are then
            // cancelled.
            bool save = false;
            core::RunHandler([&] { save = c.confirmSavePending && c.confirmSavePending(*this); });
            bool kept = false;
            core::RunHandler([&] {
                if (save)
                    kept = !saveDocument();
                else
                    m_document->cancel();
            });
            // Tests the document as well as kept: a save or cancel that ended early may not have
            // set kept, yet its changes are still pending and the screen must stay open.
            if (kept || m_document->hasPendingChanges()) {
                event->ignore();
                return;
            }
        }
    }
    common::TRecordScreen::closeEvent(event);
    // Once the close is accepted, a waiting timer must not read lines for a screen that is going.
    if (event->isAccepted())
        m_linesTimer.stop();
}

QString TDocumentScreen::status() const
{
    return m_docSpec.statusField.isEmpty() ? QString() : common::EntryText(qryMasterEntry_, m_docSpec.statusField);
}

// Follows each header shown. A header in edit starts no reading of lines, and neither does
// rereadHeader, which raises m_rereadingHeader around its call; the status rules and the party
// message are applied in every case.
void TDocumentScreen::recordShown()
{
    // A new header has no lines to wait for; another record's lines come
    // once the header has settled.
    if (qryMasterEntry_->state() == db::DataSetState::Insert)
        readLines();
    else if (qryMasterEntry_->state() == db::DataSetState::Browse && !m_rereadingHeader)
        m_linesTimer.start();
    applyStatus();
    showPartyMessage();
}

// Reads the line sets for the header now shown. It does nothing while changes are pending, since
// reading again would drop them, so a caller that wants the lines read must save or discard first.
void TDocumentScreen::readLines()
{
    m_linesTimer.stop();
    // A loop over the lines (its progress lets the timers run) reads them
    // once, when it ends.
    if (linesLooping()) {
        m_linesNeedReopen = true;
        return;
    }
    // Nothing to read once the connection is gone (the screen closing
    // after it).
    if (!m_document || m_document->hasPendingChanges() || !m_database || !m_database->isConnected())
        return;
    db::SqlDataSet &h = *qryMasterEntry_;
    // With no header row the parameters are set to null, so the lines of the document shown before
    // do not stay on the screen. A new header counts as a row although its recNo is below zero.
    const bool none = !h.isActive() || (h.recNo() < 0 && h.state() != db::DataSetState::Insert);
    for (common::TLineSet *s : m_document->lineSets()) {
        // A line set shown as the Detail page's rows follows its owner
        // itself, at once.
        if (s->masterSource())
            continue;
        // Stays true only if the set was open and none of its parameters changes. Each old value
        // must be compared before setParam replaces it.
        bool sameDocument = s->isActive();
        for (const QString &name : s->paramNames()) {
            db::Field *f = none ? nullptr : h.findField(name);
            const QVariant value = f ? f->value() : QVariant();
            sameDocument = sameDocument && s->param(name) == value;
            s->setParam(name, value);
        }
        // The same document read again (its header saved or refreshed) stays
        // on the line the user was on.
        const db::Field *key = s->findField(QStringLiteral("SYSUNIQUEID"));
        const QVariant focused = sameDocument && key && s->recNo() >= 0 ? key->value() : QVariant();
        s->close();
        s->open();
        if (focused.isValid() && !focused.isNull())
            s->locate(QStringLiteral("SYSUNIQUEID"), focused);
    }
}

// Applies the declared rule of the current status to the controls, from the groups down to single
// names. The screen's own hooks run before and after it, so statusApplied has the last word.
void TDocumentScreen::applyStatus()
{
    const QString word = status();
    statusApplying(word);
    // With no rule for the status this stays null and the document is editable. The search does
    // not stop at a match, so of two rules for one status the later is used.
    const DocumentStatusRule *rule = nullptr;
    for (const DocumentStatusRule &r : m_docSpec.statuses)
        if (r.status == word)
            rule = &r;
    // A command of that name is taken before a widget of that name, and a name found as neither is
    // passed over.
    const auto setEnabled = [this](const QString &name, bool on) {
        if (ui::TAction *a = MasterActions->find(name))
            a->setEnabled(on);
        else if (auto *w = findChild<QWidget *>(name))
            w->setEnabled(on);
    };
    // The groups first: single controls of the row change them again.
    const bool editable = !rule || rule->editable;
    for (const QString &group : m_docSpec.editableGroups)
        if (auto *w = findChild<QWidget *>(group))
            common::EnableNonLabelControls(w, editable);
    QStringList readOnly;
    if (rule) {
        for (const QString &n : rule->enabled)
            setEnabled(n, true);
        // Done after the enabled names, so a name listed in both ends up disabled.
        for (const QString &n : rule->disabled)
            setEnabled(n, false);
        for (const auto &[name, caption] : rule->captions) {
            if (auto *b = findChild<QAbstractButton *>(name))
                b->setText(caption);
            else if (auto *l = findChild<QLabel *>(name))
                l->setText(caption);
        }
        readOnly = rule->readOnly;
    }
    // What a row shows, the other rows hide.
    QStringList shown = rule ? rule->shown : QStringList();
    // If one status shows X and another shows Y, the first makes X visible and hides Y; a status
    // without a rule hides both. Without this, what an earlier status showed would stay.
    QStringList hidden = rule ? rule->hidden : QStringList();
    for (const DocumentStatusRule &r : m_docSpec.statuses)
        for (const QString &n : r.shown)
            if (!shown.contains(n) && !hidden.contains(n))
                hidden << n;
    for (const QString &n : shown)
        if (auto *w = findChild<QWidget *>(n))
            w->setVisible(true);
    // Hidden after the shown ones, so a name the rule lists in both is hidden.
    for (const QString &n : hidden)
        if (auto *w = findChild<QWidget *>(n))
            w->setVisible(false);
    // Read-only lines are named by their dataset, for the lines view and its sub-view separately.
    // Views not named get their editing back, which also undoes the rule of the document shown
    // before.
    for (int i = 0; i < spec().linesPages.size(); ++i) {
        if (ui::TGridDBTableView *v = linesView(i))
            v->setEditTriggers(readOnly.contains(linesDataSet(i)->objectName()) ? QAbstractItemView::NoEditTriggers
                                                                                 : kEditable);
        if (ui::TGridDBTableView *v = subView(i))
            v->setEditTriggers(readOnly.contains(subDataSet(i)->objectName()) ? QAbstractItemView::NoEditTriggers
                                                                               : kEditable);
    }
    statusApplied(word);
}

// Saves header and lines together; true when they are stored or there was nothing to save. When
// false, the user's entries are still on the screen and in edit.
bool TDocumentScreen::saveDocument()
{
    db::SqlDataSet &h = *qryMasterEntry_;
    if (!h.isEditing() && !m_document->hasPendingChanges())
        return true;
    // A header or line another workstation stored since it was read is the
    // record screens' question: Yes writes the user's changes over what is
    // stored now, No keeps them on the screen, unsaved.
    bool saved = false;
    bool written = false;
    // A count, so that a save started inside another does not end the outer one's mark.
    ++m_saving;
    const auto saving = qScopeGuard([this] { --m_saving; });
    try {
        written = common::SaveWithConflictRetry([&] { postNumbered([&] { saved = saveOnce(); }); }, {},
                                                [this] { rereadPending(); });
    } catch (...) {
        // Whatever refused the save, what was not stored does not look
        // stored, and a Cancel reads the document again.
        m_document->noteSaveNotMade();
        // An error while putting lines back in edit is dropped, so that the caller gets the one
        // that stopped the save.
        try {
            keepUnsaved();
        } catch (const std::exception &) {
        }
        throw;
    }
    if (!written || !saved) {
        m_document->noteSaveNotMade();
        keepUnsaved();
    }
    return written && saved;
}

// Called by the conflict retry so the user's changes can be written over the rows as they are
// stored now. Only a header in Edit is read again: a new one has no stored row.
void TDocumentScreen::rereadPending()
{
    db::SqlDataSet &h = *qryMasterEntry_;
    if (h.state() == db::DataSetState::Edit)
        h.refreshEditedRecord();
    for (common::TLineSet *s : m_document->lineSets())
        s->rereadPending();
}

void TDocumentScreen::keepUnsaved()
{
    // A line posted on the screen but not stored is in edit again: it must
    // not look saved, and the next Save (or the question on close) writes it.
    for (common::TLineSet *s : m_document->lineSets())
        s->resumeEditing();
}

// Takes the database's lock on the header row, which lasts until m_transaction ends, so it must be
// called inside the unit of work that does the writing. If the row no longer exists, nothing is
// locked and no error is raised here.
void TDocumentScreen::lockHeader()
{
    db::SqlDataSet &h = *qryMasterEntry_;
    const QString key = m_docSpec.document.record.headerKey;
    db::Query lock(h.database(),
                   QStringLiteral("select %1 from %2 where %1=:KEY with lock")
                       .arg(key, m_docSpec.document.record.headerTable),
                   m_transaction);
    // A held header is an answer here, not an error to report.
    lock.description = QStringLiteral("document header lock nodberror");
    lock.setParam(QStringLiteral("KEY"), h.fieldByName(key).value());
    lock.execute();
    // The row is locked as it is fetched.
    lock.next();
    lock.close();
}

// One attempt at the save: totals, lock, write, commit. False means only that the header is locked
// elsewhere; other failures are thrown.
bool TDocumentScreen::saveOnce()
{
    db::SqlDataSet &h = *qryMasterEntry_;
    if (m_docSpec.totals && h.isEditing())
        m_docSpec.totals(h);
    db::UnitOfWork unit(m_transaction);
    // An existing header is locked even when only its lines changed, because numberNewLine relies
    // on that lock. A header being inserted has no row to lock yet.
    if (h.state() == db::DataSetState::Edit || (!h.isEditing() && h.recNo() >= 0)) {
        try {
            lockHeader();
        } catch (const db::DbError &e) {
            if (!e.isConflict())
                throw;
            // Ended before the message, so the transaction is not held open while the user reads
            // it.
            unit.rollback();
            core::ShowMessageDialog(kDocumentBusyMessage, core::MsgKind::Information, ui::BtnOK);
            return false;
        }
    }
    // What fails here (another workstation's change of the header or of a
    // line among them) rolls the unit back: the datasets keep what the user
    // entered.
    m_document->save();
    // Runs before the commit, so what it writes is stored with the document, and an exception from
    // it undoes both.
    if (afterDocumentWrite)
        afterDocumentWrite(*m_transaction);
    unit.commit();
    return true;
}

// Gives a new line another number when its own is already used in the document. Values is in the
// order of fieldDefs, and only the number in it is changed.
void TDocumentScreen::numberNewLine(common::TLineSet &Lines, QVariantList &Values)
{
    const DocumentLinesDecl &l = *m_docSpec.lines;
    int number = -1;
    int link = -1;
    for (int c = 0; c < Lines.fieldDefs().size(); ++c) {
        if (Lines.fieldDefs().at(c).name.compare(l.numberField, Qt::CaseInsensitive) == 0)
            number = c;
        if (Lines.fieldDefs().at(c).name.compare(l.linkField, Qt::CaseInsensitive) == 0)
            link = c;
    }
    // A line without a number, or a set without these columns, is left as it is.
    if (number < 0 || link < 0 || number >= Values.size() || link >= Values.size() || db::isNullValue(Values.at(number)))
        return;
    // Inside the writing transaction, after the header row was locked: the
    // lines of the document stored by others are all committed now, and
    // those written by this save before this one are seen too. A number
    // another workstation took since the line was started gives way to the
    // next one, silently.
    const QString table = db::SqlScanner::quoteIdentifier(l.table);
    const QString numberColumn = db::SqlScanner::quoteIdentifier(l.numberField);
    const QString linkColumn = db::SqlScanner::quoteIdentifier(l.linkField);
    // Asked in the writing transaction; another one would not see the lines this save has written
    // and could find their numbers free.
    const bool taken =
        db::selectValue(*Lines.database(),
                        QStringLiteral("select first 1 1 from %1 where %2 = :LINK and %3 = :N")
                            .arg(table, linkColumn, numberColumn),
                        {{QStringLiteral("LINK"), Values.at(link)}, {QStringLiteral("N"), Values.at(number)}},
                        Lines.updateTransaction())
            .isValid();
    if (!taken)
        return;
    const QVariant highest = db::selectValue(
        *Lines.database(), QStringLiteral("select max(%1) from %2 where %3 = :LINK").arg(numberColumn, table, linkColumn),
        {{QStringLiteral("LINK"), Values.at(link)}}, Lines.updateTransaction());
    // Ten above the highest: with 10, 20 and 30 stored, a new line numbered 30 becomes 40.
    Values[number] = (db::isNullValue(highest) ? 0 : highest.toInt()) + 10;
}

// ------------------------------------------------------------ shared rules

void TDocumentScreen::chooseDeliveryAddress()
{
    if (!m_docSpec.deliveryAddress)
        return;
    const DocumentAddressDecl &d = *m_docSpec.deliveryAddress;
    db::SqlDataSet &h = *qryMasterEntry_;
    // The positions 0 to 9 used below are fixed: three address lines, post code, state, city,
    // country, contact, phone and fax. A shorter list of fields cannot be filled.
    if (!h.isActive() || (h.recNo() < 0 && h.state() != db::DataSetState::Insert) || d.fields.size() < 10)
        return;
    // A disabled address editor means the address may not be changed now, so the user is not
    // asked.
    if (!d.editor.isEmpty())
        if (auto *w = findChild<QWidget *>(d.editor); w && !w->isEnabled())
            return;
    const auto set = [&](int i, const QString &value) { h.fieldByName(d.fields.at(i)).setValue(value); };
    if (core::AskButtonQuestion(QStringLiteral("Choose Delivery Address From..."), 3, QString()) == 2) {
        // Another customer's delivery address, its code as the first line.
        const QString customer = common::GetLookupValue(1015);
        crm::PartyAddress a;
        if (customer.trimmed().isEmpty() || !crm::GetCustomerDeliveryAddress(customer, a))
            return;
        // The header goes into edit only once an address was found, so giving up the lookup leaves
        // it untouched. Positions 7 and 9, contact and fax, keep what they held.
        common::EnsureDataSetEditing(h);
        set(0, a.Party);
        set(1, a.Address1);
        set(2, a.Address2);
        set(3, a.PostalCode);
        set(4, a.State);
        set(5, a.City);
        set(6, a.Country);
        set(8, a.Phone);
        return;
    }
    // One of the customer's own delivery addresses.
    QString chosen;
    common::LookupRecord(QStringLiteral("CUSTOMERDADDRESSES"),
                         QStringLiteral("DELIVERYNAME,CUSTOMER,DELIVERYADDRESS1,DELIVERYADDRESS2,DELIVERYADDRESS3,"
                                        "DELIVERYCONTACT,DELIVERYPHONE,DELIVERYFAX,DELIVERYCITY,DELIVERYSTATE,"
                                        "DELIVERYPOSTALCODE,DELIVERYCOUNTRY,SYSUNIQUEID"),
                         QStringLiteral("T,F,T,T,T,T,T,T,T,T,T,T,F,"),
                         QStringLiteral("Delivery Name,Customer Name,Address 1,Address 2,Address 3,Contact,Phone,Fax,City,State,Post Code,Country")
                             + QStringLiteral(",ID,"),
                         QStringLiteral("SYSUNIQUEID"), QStringLiteral("SYSUNIQUEID"),
                         QStringLiteral("Select a Delivery Address"), QString(), QStringLiteral("CUSTOMER=:CUSTOMER"),
                         QStringLiteral("DELIVERYNAME"), QString(), QString(), QString(), -1, chosen,
                         {{QStringLiteral("CUSTOMER"), h.fieldByName(d.customerField).asString()}});
    bool isKey = false;
    // The key is the part before the first semicolon, so "57;x" gives 57. With nothing chosen the
    // text is no number, isKey is false and the header stays as it is.
    const qint64 id = chosen.section(QLatin1Char(';'), 0, 0).trimmed().toLongLong(&isKey);
    core::DeliveryAddress a;
    if (!isKey || !GetDeliveryAddressByID(id, true, a))
        return;
    common::EnsureDataSetEditing(h);
    const QString values[] = {a.Address1, a.Address2, a.Address3, a.PostalCode, a.State,
                              a.City,     a.Country,  a.Contact,  a.Phone,      a.Fax};
    for (int i = 0; i < 10; ++i)
        set(i, values[i]);
}

// Shows the message kept for the header's customer or supplier in the declared label. It is called
// when a record is shown and when the page changes.
void TDocumentScreen::showPartyMessage()
{
    if (!m_docSpec.partyMessage)
        return;
    const DocumentMessageDecl &d = *m_docSpec.partyMessage;
    auto *label = findChild<QLabel *>(d.label);
    if (!label)
        return;
    // Cleared before the tests, so the message of the party shown before does not stay when this
    // one has none or the list page is in front.
    label->clear();
    if (pcMaster->currentWidget() == tsList || !qryMasterEntry_->isActive()
        || (qryMasterEntry_->recNo() < 0 && qryMasterEntry_->state() != db::DataSetState::Insert))
        return;
    const QString party = common::EntryText(qryMasterEntry_, d.partyField);
    QString message;
    if (!party.trimmed().isEmpty() && crm::GetCustomerSupplierMessage(d.kind, party, d.prefix, qryMasterEntry_, message))
        label->setText(message);
}

// Changes which statuses the list shows. The condition is replaced under its one name, since a
// second one beside it would narrow the list by both texts.
void TDocumentScreen::applyListStatus(bool IncludeArchived, const QStringList &Leading)
{
    if (!m_docSpec.listStatus)
        return;
    const QString name = QStringLiteral("StatusExclude");
    const QString text = DocumentStatusFilter(*m_docSpec.listStatus, IncludeArchived, Leading);
    if (qryMaster_->hasCondition(name))
        qryMaster_->setConditionText(name, text);
    else
        qryMaster_->addCondition(name, text);
    qryMaster_->setConditionEnabled(name, true);
    // A list not opened yet only keeps the condition for when it is.
    if (qryMaster_->isActive())
        searchList();
}

// Looks at every SQL dataset below the screen, not just the header and lines, and then at changes
// that were posted on the screen but not yet stored.
bool TDocumentScreen::hasPendingEdits() const
{
    for (db::SqlDataSet *ds : findChildren<db::SqlDataSet *>())
        if (ds->isEditing())
            return true;
    return m_document && m_document->hasPendingChanges();
}

// Reads the header row again without touching its lines. A header in edit is left alone, so what
// the user typed is not overwritten.
void TDocumentScreen::rereadHeader()
{
    db::SqlDataSet &h = *qryMasterEntry_;
    if (!h.isActive() || h.isEditing() || h.recNo() < 0)
        return;
    // A header just saved new is not the list's row yet: opened again, the
    // header would follow the list onto another document, and what is typed
    // next would land there. It is read again by its own key.
    const bool listOnIt = qryMaster_->isActive() && qryMaster_->recNo() >= 0
                          && qryMaster_->fieldByName(QStringLiteral("SYSUNIQUEID")).value().toLongLong()
                                 == h.fieldByName(QStringLiteral("SYSUNIQUEID")).value().toLongLong();
    // The header's own row is read again and shown as opened: opening it
    // again would read every line of the document once more after each
    // line's save.
    h.refreshRecord();
    {
        // Keeps recordShown from starting the lines timer; the status rules and the party message
        // still follow the values just read.
        const QScopedValueRollback<bool> headerOnly(m_rereadingHeader, true);
        recordShown();
    }
    // The list's row shows the status the header now holds (the list reads
    // its rows a page at a time, and stays on this one). The header follows
    // the list: left attached, it would read itself and its lines again.
    if (listOnIt && !qryMaster_->isEditing()) {
        db::DataSet *follows = h.masterSource();
        h.setMasterSource(nullptr);
        const auto reattach = qScopeGuard([&h, follows] { h.setMasterSource(follows); });
        common::RefreshDataSet(*qryMaster_, false, true, false);
    }
}

// Ties the common texts to the focus of the declared memos; a read-only memo does not start them.
// The event still goes on to the base class, so the memo handles its focus as usual.
bool TDocumentScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (auto *memo = qobject_cast<QPlainTextEdit *>(watched);
        memo && m_docSpec.commonTextMemos.contains(memo->objectName())) {
        if (event->type() == QEvent::FocusIn && !memo->isReadOnly())
            common::CommonTextMouseEnter(memo);
        else if (event->type() == QEvent::FocusOut)
            common::CommonTextMouseLeave(memo);
    }
    return common::TRecordScreen::eventFilter(watched, event);
}

// A sub-screen is recognised by its form's name or, among the placeholders, by its opening
// routine. Only visible ones count, so a hidden form is taken as closed.
bool SubScreenStillOpen(const DocumentSubScreenWatch &Watch)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (Watch.formNames.contains(w->objectName()) && w->isVisible())
            return true;
    for (core::TfrmPlaceholder *p : core::OpenPlaceholders())
        if (Watch.routines.contains(p->routine()) && p->isVisible())
            return true;
    return false;
}

// Brings the document up to date after screens opened from it may have changed it. Watches whose
// flag is not set are passed over, and with none set nothing is read.
void TDocumentScreen::subScreensRefresh()
{
    // This is also called without the timer, and a timer still waiting would then run the same
    // refresh twice.
    ActiveTimer.stop();
    QList<const DocumentSubScreenWatch *> fired;
    bool lines = false;
    for (const DocumentSubScreenWatch &w : m_docSpec.subScreenWatches)
        if (m_subScreensOpened.contains(w.flag)) {
            fired << &w;
            // One watch that asks for the lines is enough; they are read once for all of them.
            lines = lines || w.readsLines;
        }
    if (fired.isEmpty())
        return;
    // A flag goes once its screens have gone, even when the reading fails;
    // until then every activation reads the document again.
    const auto clear = qScopeGuard([this, fired] {
        for (const DocumentSubScreenWatch *w : fired)
            if (!SubScreenStillOpen(*w))
                m_subScreensOpened.remove(w->flag);
    });
    rereadHeader();
    if (lines)
        reopenLines();
    for (const DocumentSubScreenWatch *w : fired)
        subScreenRefreshed(w->flag);
}

// Refreshes the document when its window becomes active. The event also comes when the window
// loses activation, which the isActiveWindow tests leave out.
void TDocumentScreen::changeEvent(QEvent *event)
{
    common::TRecordScreen::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_subScreensOpened.isEmpty()) {
        if (m_docSpec.activationDelayMs > 0)
            ActiveTimer.start();
        else
            core::RunHandler([this] { subScreensRefresh(); });
    }
    if (event->type() != QEvent::ActivationChange || !isActiveWindow()
        || !(m_refreshOnActivation || activationRefreshWanted()))
        return;
    // Lowered before the refresh, so that an activation caused by the refresh itself, such as a
    // message being closed, does not start it again through this flag.
    m_refreshOnActivation = false;
    core::RunHandler([this] { activationRefresh(); });
}

bool TDocumentScreen::bringToFront(QWidget *Screen)
{
    return common::BringFormToFront(Screen);
}

// Prepares, places and then shows a new screen, in that order, so it does not appear half set up
// or in the wrong place.
void TDocumentScreen::showNewScreen(TDocumentScreen *Screen)
{
    // A script that asked for the screen fills the list itself.
    if (core::IsScriptRequestPending())
        Screen->qryMaster_->addCondition(QStringLiteral("TEMPNOREC"), QStringLiteral("SYSUNIQUEID=0"));
    common::PrepareScreen(Screen, -1, QString());
    common::PlaceNewScreen(Screen);
    Screen->show();
}

// Only output that was printed or mailed counts as printed; every other outcome leaves the
// document's printed mark to the caller as not earned.
bool MarksPrinted(core::OutputOutcome Outcome)
{
    return Outcome == core::OutputOutcome::Printed || Outcome == core::OutputOutcome::Mailed;
}

} // namespace documents

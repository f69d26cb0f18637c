#include "crm/attachments/frmhistorynotes.h"

#include "common/commontext.h"
#include "common/datasetops.h"
#include "common/gridlayouts.h"
#include "common/listconfiguration.h"
#include "common/listgrid.h"
#include "common/screenprep.h"
#include "core/messagedialog.h"
#include "crm/attachments/ownerkinds.h"
#include "crm/crmservices.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/enablingrules.h"
#include "platform/ui/formspec.h"

#include <QCheckBox>
#include <QDate>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTime>
#include <QVBoxLayout>

namespace crm {

namespace {

using K = ui::FieldKind;
using common::AppendDataSetRecord;
using common::PostDataSetWithRetry;
using common::RefreshDataSet;

QPointer<TfrmHistoryNotes> frmHistoryNotes;

const QString kNotesTable = QStringLiteral("NOTESHISTORYMASTER");

// The focused note's entry, above the grid of the owner's notes.
const ui::GroupSpec kNoteEntry{.name = "grpEntry", .caption = " ", .columns = 2, .fields = {
    ui::fieldOf(K::Date, "edtNoteDate", "HISTORYNOTEDATE", "Date"),
    ui::editField("edtNoteTime", "HISTORYNOTETIME", "Time"),
    ui::editField("edtReference", "HISTORYNOTEREFERENCE", "Reference", 100),
    ui::lookupField("edtMobileEmployee", "FOLLOWUPEMPLOYEENAME", "Mobile Employee", 1040),
    ui::lookupField("edtCallClass", "CALLCLASSIFICATION", "Call Class", 1098),
    ui::lookupField("edtCallSubClass", "CALLSUBCLASS", "Sub Class", 3007, "DS1;qryNotes_;CALLCLASSIFICATION;"),
    ui::checkField("chbxFollowUpRequired", "FOLLOWUPREQUIRED", "Follow-up Required"),
    ui::fieldOf(K::Date, "edtFollowUpDate", "FOLLOWUPDATE", "Follow-up Date"),
    ui::checkField("chbxFollowUpActioned", "FOLLOWUPACTIONED", "Follow-up Actioned"),
    ui::checkField("chbxPriorityNote", "PRIORITYNOTE", "Priority Note"),
    ui::wholeRow(ui::fieldOf(K::Memo, "memNotes", "RECORDEDHISTORYNOTES", "Notes"))}};

const QStringList kSystemFields = {QStringLiteral("RECID"), QStringLiteral("SYSDATECREATED"),
                                   QStringLiteral("SYSDATEMODIFIED"), QStringLiteral("SYSUNIQUEID")};

const NotesOwnerKind &kindAt(int Number) { return NotesOwnerKinds().at(qMax(0, Number)); }

common::RecordScreenSpec notesSpec()
{
    common::RecordScreenSpec s{.formName = "frmHistoryNotes", .caption = "History Notes"};
    ui::ScreenDeclaration &d = s.list;
    // The owner list and its record are set for the kind before the screen
    // shows; until then they stand on the first kind.
    d.master.selectSql = QStringLiteral("select SYSUNIQUEID, SYSDATECREATED from ITEMMASTER order by SYSDATECREATED");
    d.master.description = QStringLiteral("GoFirst");
    d.entry.selectSql = QStringLiteral("select SYSUNIQUEID from ITEMMASTER where SYSUNIQUEID=:SYSUNIQUEID");
    s.storeName = QStringLiteral("\\Software\\Tarvane\\HistoryNotes");
    s.standardKeys = true;
    s.adaptContext = [](ui::ScreenDataContext &context) {
        // A kind listed under a condition of its own keeps it: the search
        // is joined to it with "and".
        context.search = [](ui::TScreenForm &form, const QString &text) {
            auto *notes = qobject_cast<TfrmHistoryNotes *>(&form);
            const bool conditioned = notes && !kindAt(notes->kindNumber()).condition.isEmpty();
            const QString connector = conditioned ? QStringLiteral("and") : QString();
            common::SearchListGrid(form.ListGrid, form.qryMaster_, text, nullptr, connector, !conditioned);
        };
        context.closing = [](ui::TScreenForm &form) {
            auto *notes = qobject_cast<TfrmHistoryNotes *>(&form);
            try {
                common::SaveGridLayout(&form, nullptr, nullptr, notes ? notes->kind() : QString());
            } catch (const std::exception &) {
            }
        };
    };
    return s;
}

} // namespace

TfrmHistoryNotes::TfrmHistoryNotes(const QString &Kind, const QString &Key, QWidget *parent)
    : TRecordScreen(notesSpec(), parent), m_kind(Kind), m_key(Key.trimmed())
{
    resize(1000, 700);
    buildNotes();
    configureOwnerList();
    actionStrip()->addCloseButton();
    // A button follows its action's state; on the List page it stays
    // hidden all the same (the keys still work there).
    for (ui::TAction *a : {acAdd, acSave, acCancel, acDelete})
        if (a)
            connect(a, &QAction::changed, this, &TfrmHistoryNotes::showRecordButtons);
    showRecordButtons();
    connect(pcMaster, &QTabWidget::currentChanged, this, [this] {
        showRecordButtons();
        if (pcMaster->currentWidget() == tsEntry) {
            m_unfoundKeyRow = QVariant();
            core::RunHandler([this] { notesShown(); });
            return;
        }
        // Back on the list after a note was posted: the list as stored now.
        if (pcMaster->currentWidget() == tsList && m_notePosted) {
            m_notePosted = false;
            core::RunHandler([this] { RefreshDataSet(*qryMaster_, false, true, true); });
            DBView->setFocus();
        }
    });
}

TfrmHistoryNotes::~TfrmHistoryNotes() = default;

void TfrmHistoryNotes::buildNotes()
{
    ui::DataSetDecl d;
    d.selectSql = QStringLiteral("select * from NOTESHISTORYMASTER where 1=0");
    d.updateTable = kNotesTable;
    d.fetchSize = 0;
    qryNotes_ = addDataSet(QStringLiteral("qryNotes_"), d);
    qryNotes_->setMasterSource(qryMaster_);
    qryNotes_->onNewRecord = [this](db::DataSet &note) {
        const auto set = [&note](const char *field, const QVariant &value) {
            note.fieldByName(QLatin1String(field)).setValue(value);
        };
        set("HISTORYNOTEDATE", QDate::currentDate());
        set("HISTORYNOTETIME", QTime::currentTime());
        if (!m_kind.trimmed().isEmpty())
            set("HISTORYNOTETYPE", m_kind);
        set("LINKEDTO", ownerKey());
    };
    qryNotes_->afterPost = [this](db::DataSet &) {
        if (qryMaster_->isActive() && qryMaster_->isEmpty())
            RefreshDataSet(*qryMaster_, false, true, true);
        m_notePosted = true;
    };
    qryNotes_->afterDelete = [this](db::DataSet &) { m_noteDeleted = true; };
    qryNotes_->beforeCancel = [this](db::DataSet &note) { m_noteInserted = note.state() == db::DataSetState::Insert; };
    qryNotes_->afterCancel = [this](db::DataSet &) {
        // A new note given up: back to the owners.
        if (m_noteInserted)
            pcMaster->setCurrentWidget(tsList);
        m_noteInserted = false;
    };
    followActionDataSet(qryNotes_);
    watchPendingChanges(qryNotes_);

    // The Detail page: the note's entry, then the notes of the owner.
    grpDetail->hide();
    auto *page = static_cast<QVBoxLayout *>(tsEntry->layout());
    m_noteBuilder = std::make_unique<ui::TFormBuilder>(qryNotes_);
    auto *holder = new QWidget(tsEntry);
    auto *holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    m_noteBuilder->build(ui::FormSpec{{{.name = "tsNoteEntry", .groups = {kNoteEntry}}}}, holderLayout);
    page->insertWidget(0, holder);
    grpEntry = findChild<QGroupBox *>(QStringLiteral("grpEntry"));
    common::OfferCommonTexts(findChild<ui::TDBMemo *>(QStringLiteral("memNotes")));
    cxGridNotes = new ui::TGrid(QStringLiteral("cxGridNotes"), tsEntry);
    DBViewNotes = cxGridNotes->addTableView(QStringLiteral("DBViewNotes"));
    DBViewNotes->setDataSet(qryNotes_);
    // The columns a note is read by are shown; the rest (the note's text,
    // which shows whole as the line under each note, where it came from and
    // the audit columns) wait in the column chooser, so that the grid fits
    // the window without scrolling sideways. The reference takes the width
    // left over; the yes/no columns are ticks.
    struct Column {
        const char *field, *caption;
        int width;
        int lookup = 0;
        bool shown = true;
        bool tick = false;
    };
    for (const Column &c : {Column{"HISTORYNOTEDATE", "Date", 90}, Column{"HISTORYNOTETIME", "Time", 70},
                            Column{"HISTORYNOTEREFERENCE", "Reference", 140},
                            Column{"CALLCLASSIFICATION", "Call Class", 110, 1098},
                            Column{"CALLSUBCLASS", "Sub Class", 110, 3007},
                            Column{"FOLLOWUPREQUIRED", "Follow-up Required", 90, 0, true, true},
                            Column{"FOLLOWUPDATE", "Follow-up Date", 90},
                            Column{"RECORDEDHISTORYNOTES", "Notes", 200, 0, false},
                            Column{"PRIORITYNOTE", "Priority Note", 80, 0, true, true},
                            Column{"FOLLOWUPACTIONED", "Follow-up Actioned", 90, 0, true, true},
                            Column{"FOLLOWUPEMPLOYEENAME", "Mobile Employee", 110, 0, false},
                            Column{"SOURCEOFNOTE", "Note Source", 100, 0, false},
                            Column{"SOURCEREFERENCE", "Source Reference", 110, 0, false},
                            Column{"SYSDATECREATED", "Date Created", 110, 0, false},
                            Column{"SYSUSERCREATED", "User Created", 100, 0, false},
                            Column{"SYSDATEMODIFIED", "Date Modified", 110, 0, false},
                            Column{"SYSUSERMODIFIED", "User Modified", 100, 0, false}}) {
        ui::TGridColumn *col = DBViewNotes->addColumn(QLatin1String(c.field), QLatin1String(c.caption), c.width, c.lookup);
        col->readOnly = QLatin1String(c.field).startsWith(QLatin1String("SYS"));
        col->setVisible(c.shown);
        col->takesSpareWidth = QLatin1String(c.field) == QLatin1String("HISTORYNOTEREFERENCE");
        if (c.tick)
            col->properties.kind = ui::EditorKind::CheckBox;
    }
    // The note's text also as a line of its own under each note.
    DBViewNotes->setPreviewField(QStringLiteral("RECORDEDHISTORYNOTES"));
    page->insertWidget(1, cxGridNotes, 1);

    // The follow-up date only while a follow-up is asked for.
    m_noteRules = new ui::TEnablingRules(this, qryNotes_);
    m_noteRules->add({ui::enabledWhileSet({QStringLiteral("edtFollowUpDate")}, QStringLiteral("FOLLOWUPREQUIRED"))});
    connect(qryNotes_, &db::DataSet::stateChanged, this, &TfrmHistoryNotes::updateActions);
}

void TfrmHistoryNotes::configureOwnerList()
{
    m_kindNumber = NotesOwnerKindIndex(m_kind);
    const NotesOwnerKind &k = kindAt(m_kindNumber);
    setWindowTitle(k.caption);
    DBView->setTag(m_kindNumber);
    qryMaster_->close();
    const QString where = k.condition.isEmpty() ? QString() : QStringLiteral(" where ") + k.condition;
    qryMaster_->setSelectSql(QStringLiteral("select SYSUNIQUEID, SYSDATECREATED, %1 from %2%3 order by SYSDATECREATED")
                                 .arg(k.fields.join(QStringLiteral(", ")), k.table, where));
    qryMasterEntry_->close();
    qryMasterEntry_->setSelectSql(
        QStringLiteral("select SYSUNIQUEID from %1 where SYSUNIQUEID=:SYSUNIQUEID").arg(k.table));
    // The notes of the owner: those under its key of its own family of
    // kinds (a job's and its quote's are one), and the older ones that
    // carry no kind.
    qryNotes_->close();
    qryNotes_->setSelectSql(QStringLiteral("select * from NOTESHISTORYMASTER where LINKEDTO = cast(:%1 as varchar(100)) "
                                           "and (upper(HISTORYNOTETYPE) in (upper(:KIND1), upper(:KIND2)) "
                                           "or coalesce(trim(HISTORYNOTETYPE), '') = '') "
                                           "order by HISTORYNOTEDATE, HISTORYNOTETIME desc")
                                .arg(k.keyColumn));
    const QStringList family = NotesFamily(k.word);
    qryNotes_->setParam(QStringLiteral("KIND1"), family.value(0));
    qryNotes_->setParam(QStringLiteral("KIND2"), family.value(family.size() - 1));
}

void TfrmHistoryNotes::formShow() { showOwners(); }

void TfrmHistoryNotes::showOwners()
{
    const NotesOwnerKind &k = kindAt(m_kindNumber);
    qryMaster_->open();
    if (DBView->columnCount() == 0) {
        for (int i = 0; i < k.fields.size(); ++i)
            if (db::Field *f = qryMaster_->findField(k.fields.at(i)))
                f->displayLabel = k.captions.value(i);
        common::CreateViewColumnsFromDataSet(DBView);
        for (ui::TGridColumn *c : QList<ui::TGridColumn *>(DBView->columns()))
            if (kSystemFields.contains(c->fieldName(), Qt::CaseInsensitive))
                DBView->removeColumn(c);
    }
    common::SetListGrid(DBView, true);
    // Every owner column at least 100 wide, whatever the list's set-up
    // gave it.
    for (ui::TGridColumn *c : DBView->columns())
        c->setMinWidth(100);
    DBView->bestFitColumns();
    common::RestoreGridLayout(this, ListGrid, DBView, m_kind);
    // The owner asked for, when it is there; a key no owner has leaves the
    // list where it is, showing no one's notes.
    m_unfoundKeyRow = QVariant();
    if (!m_kind.trimmed().isEmpty() && !m_key.isEmpty()) {
        // Read up to the owner without the grid following each row read.
        qryMaster_->disableControls();
        const bool found = qryMaster_->locate(k.keyColumn, m_key);
        qryMaster_->enableControls();
        if (found)
            pcMaster->setCurrentWidget(tsEntry);
        else
            m_unfoundKeyRow = listRowId();
    }
    updateActions();
}

void TfrmHistoryNotes::reopenFor(const QString &Kind, const QString &Key)
{
    core::RunHandler([&] {
        if (!postPendingNote())
            return;
        pcMaster->setCurrentWidget(tsList);
        if (pcMaster->currentWidget() != tsList)
            return;
        m_kind = Kind;
        m_key = Key.trimmed();
        m_notePosted = m_noteInserted = false;
        cbxFilter->setChecked(false);
        GridSearch->clear();
        DBView->clearColumns();
        configureOwnerList();
        showOwners();
    });
}

bool TfrmHistoryNotes::postPendingNote()
{
    if (!qryNotes_->isEditing())
        return true;
    if (!editorsAllowSave(qryNotes_))
        return false;
    PostDataSetWithRetry(*qryNotes_);
    return !qryNotes_->isEditing();
}

QVariant TfrmHistoryNotes::listRowId() const
{
    if (!qryMaster_->isActive() || qryMaster_->isEmpty())
        return QVariant(QStringLiteral("no row"));
    return qryMaster_->fieldByName(QStringLiteral("SYSUNIQUEID")).value();
}

QString TfrmHistoryNotes::ownerKey() const
{
    return common::EntryText(qryMaster_, kindAt(m_kindNumber).keyColumn);
}

void TfrmHistoryNotes::notesShown()
{
    if (!qryNotes_->isEditing()) {
        qryNotes_->close();
        qryNotes_->open();
    }
    grpEntry->setTitle(ownerKey());
    m_noteRules->apply();
    updateActions();
}

bool TfrmHistoryNotes::pageLeaving(QWidget *Left, QWidget *Shown)
{
    if (Left != tsEntry || Shown == tsEntry || !qryNotes_->isEditing())
        return TRecordScreen::pageLeaving(Left, Shown);
    bool posted = false;
    core::RunHandler([&] { posted = postPendingNote(); });
    return posted && TRecordScreen::pageLeaving(Left, Shown);
}

db::SqlDataSet *TfrmHistoryNotes::actionDataSet() const { return qryNotes_ ? qryNotes_ : TRecordScreen::actionDataSet(); }

QString TfrmHistoryNotes::addRefusal()
{
    const QString word = kindAt(m_kindNumber).word;
    // A note belongs to the owner the list stands on: stored under none it
    // could never be shown again.
    if (!qryMaster_->isActive() || qryMaster_->isEmpty())
        return QStringLiteral("There is no %1 in the list to add a note to").arg(word);
    // Asked for an owner who is not there, the list's row is no one's
    // choice yet; asked once, the row is taken as chosen.
    const bool unchosen = m_unfoundKeyRow.isValid() && pcMaster->currentWidget() == tsList
        && listRowId() == m_unfoundKeyRow;
    m_unfoundKeyRow = QVariant();
    if (unchosen)
        return QStringLiteral("There is no %1 \"%2\": choose one in the list before adding a note").arg(word, m_key);
    return QString();
}

void TfrmHistoryNotes::acAddExecute()
{
    core::RunHandler([this] {
        if (const QString refusal = addRefusal(); !refusal.isEmpty()) {
            core::ShowMessageDialog(refusal, core::MsgKind::Information, ui::BtnOK);
            return;
        }
        if (!postPendingNote())
            return;
        pcMaster->setCurrentWidget(tsEntry);
        if (pcMaster->currentWidget() != tsEntry)
            return;
        if (!qryNotes_->isActive())
            qryNotes_->open();
        m_noteInserted = true;
        AppendDataSetRecord(*qryNotes_);
        m_noteRules->apply();
        updateActions();
        if (grpEntry->isEnabled())
            if (auto *reference = findChild<QWidget *>(QStringLiteral("edtReference")))
                reference->setFocus();
    });
}

void TfrmHistoryNotes::acDeleteExecute()
{
    m_noteDeleted = false;
    TRecordScreen::acDeleteExecute();
    if (!m_noteDeleted)
        return;
    m_noteDeleted = false;
    // The owners read again as stored now, the list kept on the owner whose
    // note went, so that the page goes on showing that owner's notes.
    core::RunHandler([this] { RefreshDataSet(*qryMaster_, false, true, true); });
    updateActions();
}

void TfrmHistoryNotes::showRecordButtons()
{
    const bool onNotes = pcMaster && pcMaster->currentWidget() == tsEntry;
    for (ui::TAction *a : {acAdd, acSave, acCancel, acDelete})
        if (a)
            if (QPushButton *b = actionStrip()->button(QStringLiteral("btn") + a->name().mid(2)))
                b->setHidden(!onNotes || !a->isVisible());
}

void TfrmHistoryNotes::updateActions()
{
    TRecordScreen::updateActions();
    if (!acAdd || !qryNotes_)
        return;
    const bool onNotes = pcMaster->currentWidget() == tsEntry;
    const bool editing = qryNotes_->isEditing();
    const bool hasNotes = qryNotes_->isActive() && !qryNotes_->isEmpty();
    acSave->setEnabled(editing);
    acCancel->setEnabled(editing);
    acDelete->setEnabled(acDelete->isEnabled() && onNotes && !editing && hasNotes);
    if (grpEntry)
        grpEntry->setEnabled(editing || hasNotes);
}

void AddHistoryNote(const QString &OwnerKind, const QString &Key)
{
    ShowHistoryNotes(OwnerKind, Key);
    // A kind refused, or a note of the previous owner that could not be
    // saved, leaves the screen on that owner: no note of it is started.
    if (!frmHistoryNotes || NotesOwnerKindIndex(OwnerKind) < 0
        || frmHistoryNotes->kind().compare(OwnerKind, Qt::CaseInsensitive) != 0
        || frmHistoryNotes->key() != Key.trimmed())
        return;
    common::ApplyScreenParameters(QStringLiteral("FUNCTION=ADD"), nullptr, QStringLiteral("frmHistoryNotes"));
}

void ShowHistoryNotes(const QString &OwnerKind, const QString &Key)
{
    // A kind with no owner list has no notes to show: showing the previous
    // kind's owners under it would file notes under the wrong owners.
    if (NotesOwnerKindIndex(OwnerKind) < 0) {
        core::ShowMessageDialog(QStringLiteral("This kind of record has no history notes"), core::MsgKind::Information,
                                ui::BtnOK);
        return;
    }
    common::OpenScreen<TfrmHistoryNotes>(
        frmHistoryNotes, [&](TfrmHistoryNotes &f) { f.reopenFor(OwnerKind, Key); }, {}, OwnerKind, Key);
}

} // namespace crm

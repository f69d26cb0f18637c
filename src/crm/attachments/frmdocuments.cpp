#include "crm/attachments/frmdocuments.h"

#include "common/commontext.h"
#include "common/datasetops.h"
#include "common/documentfolders.h"
#include "common/listgrid.h"
#include "common/screenprep.h"
#include "core/actionhandlers.h"
#include "core/messagedialog.h"
#include "core/workstation.h"
#include "crm/attachments/ownerkinds.h"
#include "crm/crmservices.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"
#include "reporting/documentfoldersync.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace crm {

namespace {

using namespace ui;

QPointer<TfrmDocuments> frmDocuments;

const QString kDocumentTable = QStringLiteral("DOCUMENTMASTER");
const QString kTypeField = QStringLiteral("DOCUMENTTYPE");
const QString kLinkField = QStringLiteral("LINKEDTO");
const QString kFileField = QStringLiteral("DOCUMENTFILE");

// The settings boxes, each shown only for the types whose rule names it;
// "Correspondence" is every type's.
const struct {
    const char *name;
    DocumentBox box;
} kBoxes[] = {
    {"chbxCopyToJobs", CopyToJobs},
    {"chbxCopyToSales", CopyToSales},
    {"chbxCopyToPurchases", CopyToPurchases},
    {"chbxCopyToAssemblies", CopyToAssemblies},
    {"chbxPrintWithOrder", PrintWithOrder},
    {"chbxPrintWithStatement", PrintWithStatement},
    {"chbxPrintWithQuote", PrintWithQuote},
    {"chbxCopyToSalesInvoice", CopyToSalesInvoice},
};

const FormSpec kDocumentDetail{{
    {.name = "pnlDocument", .groups = {
        {.name = "grpDocument", .columns = 1, .fields = {
            editField("edtDocumentName", "DOCUMENTNAME", "Document Name", 100),
            comboField("cbxDocumentType", "DOCUMENTTYPE", "Document Type", "DocumentTypes"),
            labelled(lookupField("edtLinkedTo", "LINKEDTO", "Linked To", 0), "lblLinkedTo"),
            editField("edtDocumentFile", "DOCUMENTFILE", "Filename", 500),
            besidePrevious(buttonField("btnFile", "...")),
            comboField("cbxMobilityAccess", "MOBILITYACCESS", "Mobility Access", "MOBILITY_ACCESS")}},
        {.name = "grpSettings", .caption = "Settings", .columns = 1, .fields = {
            checkField("chbxCopyToJobs", "COPYPROPERTYTOJOBS", "Copy to Jobs"),
            checkField("chbxCopyToSales", "COPYPROPERTYTOSALES", "Copy to Sales"),
            checkField("chbxCopyToPurchases", "COPYPROPERTYTOPURCHASEORDERS", "Copy to Purchases"),
            checkField("chbxCopyToAssemblies", "COPYPROPERTYTOASSEMBLIES", "Copy to Assemblies"),
            checkField("chbxPrintWithOrder", "PRINTWITHORDER", "Print / Email with order"),
            checkField("chbxPrintWithStatement", "PRINTWITHSTATEMENT", "Print / Email with statement"),
            checkField("chbxPrintWithQuote", "PRINTWITHQUOTE", "Print / Email with quote"),
            checkField("chbxCopyToSalesInvoice", "COPYPROPERTYTOSALESINVOICES", "Copy to Sales Invoice"),
            checkField("chbxCorrespondence", "CORRESPONDENCE", "Correspondence")},
         .besidePrevious = true}}},
    {.name = "pnlNotes", .groups = {{.name = "grpNotes", .caption = "Notes", .fields = {
        wholeRow(fieldOf(FieldKind::Memo, "memNotes", "DOCUMENTNOTES"))}}}},
}};

} // namespace

const QList<ui::ColumnDecl> &DocumentListColumns()
{
    static const QList<ColumnDecl> columns = {
        {"DOCUMENTTYPE", "Type", 110},
        {"DOCUMENTNAME", "Document Name", 220},
        {"LINKEDTO", "Linked To", 160},
        {"DOCUMENTFILE", "File Name", 320},
    };
    return columns;
}

void SetDocumentListStatement(db::SqlDataSet &List, const QString &Kind, const QString &Key)
{
    const QString kind = Kind.trimmed();
    const QString key = Key.trimmed();
    QString where;
    if (!kind.isEmpty())
        where = key.isEmpty()
                    ? QStringLiteral(" where upper(DOCUMENTTYPE) = upper(cast(:OWNERKIND as varchar(30)))")
                    : QStringLiteral(" where LINKEDTO = cast(:OWNERKEY as varchar(100)) and "
                                     "upper(DOCUMENTTYPE) = upper(cast(:OWNERKIND as varchar(30)))");
    List.close();
    List.setSelectSql(QStringLiteral("select SYSUNIQUEID, DOCUMENTTYPE, DOCUMENTNAME, LINKEDTO, DOCUMENTFILE from "
                                     "DOCUMENTMASTER")
                      + where + QStringLiteral(" order by DOCUMENTTYPE, DOCUMENTNAME"));
    if (!kind.isEmpty())
        List.setParam(QStringLiteral("OWNERKIND"), kind);
    if (!kind.isEmpty() && !key.isEmpty())
        List.setParam(QStringLiteral("OWNERKEY"), key);
}

void SyncOwnerDocumentFolder(const QString &Kind, const QString &Key)
{
    if (Kind.trimmed().isEmpty() || Key.trimmed().isEmpty())
        return;
    if (common::ForceDocumentFolder(Kind, Key, false))
        reporting::SyncDocumentFolder(Kind, Key, false, false);
}

void OpenDocumentFile(const QString &File)
{
    if (File.trimmed().isEmpty())
        return;
    core::RunHandler([&] { core::OpenFileWithShell(File, QStringLiteral("OPEN")); });
}

common::RecordScreenSpec TfrmDocuments::documentsSpec(TfrmDocuments *self)
{
    common::RecordScreenSpec s{.formName = "frmDocuments", .caption = "Document Management"};
    s.list = common::MasterList(kDocumentTable, QStringLiteral("select SYSUNIQUEID from DOCUMENTMASTER"),
                                DocumentListColumns());
    // The search narrows the documents listed, never widens them to other
    // owners.
    s.list.searchConnector = QStringLiteral("and");
    s.detail = kDocumentDetail;
    s.storeName = QStringLiteral("\\Software\\Tarvane\\Documents");
    s.standardKeys = true;
    s.listAfterCancelledInsert = true;
    s.defaults = [self](db::DataSet &entry, const QString &) {
        if (!self->m_kind.isEmpty())
            entry.fieldByName(kTypeField).setValue(self->m_kind);
        if (!self->m_key.isEmpty())
            entry.fieldByName(kLinkField).setValue(self->m_key);
        if (auto *name = self->component<QWidget>(QStringLiteral("edtDocumentName"))) {
            name->setEnabled(true);
            name->setFocus();
        }
    };
    return s;
}

TfrmDocuments::TfrmDocuments(const QString &Kind, const QString &Key, QWidget *parent)
    : TRecordScreen(documentsSpec(this), parent), m_kind(Kind.trimmed()), m_key(Key.trimmed())
{
    resize(980, 640);
    SetDocumentListStatement(*qryMaster_, m_kind, m_key);

    acView = MasterActions->add(QStringLiteral("acView"), QStringLiteral("Documents"), QStringLiteral("View"));
    acView->setHandler([this] { viewDocument(); });
    actionStrip()->addActionButton(acView);

    btnFile = component<QPushButton>(QStringLiteral("btnFile"));
    if (btnFile)
        connect(btnFile, &QPushButton::clicked, this, [this] { core::RunHandler([this] { chooseFile(); }); });
    common::OfferCommonTexts(component<TDBMemo>(QStringLiteral("memNotes")));

    db::SqlDataSet *entry = qryMasterEntry_;
    entry->beforePost = [this](db::DataSet &ds) { m_newDocument = ds.state() == db::DataSetState::Insert; };
    entry->afterPost = [this](db::DataSet &) { documentPosted(); };
    for (db::DataSet *ds : {static_cast<db::DataSet *>(qryMaster_), static_cast<db::DataSet *>(entry)}) {
        connect(ds, &db::DataSet::opened, this, &TfrmDocuments::updateActions);
        connect(ds, &db::DataSet::closed, this, &TfrmDocuments::updateActions);
        connect(ds, &db::DataSet::rowRemoved, this, &TfrmDocuments::updateActions);
        connect(ds, &db::DataSet::rowsFetched, this, &TfrmDocuments::updateActions);
    }
    connect(pcMaster, &QTabWidget::currentChanged, this, [this] { recordShown(); });
    recordShown();
}

TfrmDocuments::~TfrmDocuments() = default;

void TfrmDocuments::formShow() { updateActions(); }

void TfrmDocuments::showDocuments()
{
    SetDocumentListStatement(*qryMaster_, m_kind, m_key);
    common::SetListGrid(DBView, false);
    recordShown();
    updateActions();
}

void TfrmDocuments::reopenFor(const QString &Kind, const QString &Key)
{
    core::RunHandler([&] {
        if (!saveEntry())
            return;
        pcMaster->setCurrentWidget(tsList);
        if (pcMaster->currentWidget() != tsList)
            return;
        m_kind = Kind.trimmed();
        m_key = Key.trimmed();
        m_newDocument = false;
        GridSearch->clear();
        showDocuments();
    });
}

void TfrmDocuments::documentPosted()
{
    listSavedRecordIfListEmpty();
    const bool wasNew = m_newDocument;
    m_newDocument = false;
    // A document added for one owner: the owner's folder is made and the
    // files already in it registered too. The document itself is stored
    // whatever the folder's fate.
    if (wasNew && !m_kind.isEmpty() && !m_key.isEmpty())
        core::RunHandler([this] { SyncOwnerDocumentFolder(m_kind, m_key); });
}

void TfrmDocuments::applyTypeRules()
{
    const QString type = common::EntryText(qryMasterEntry_, kTypeField).trimmed();
    const DocumentTypeRule *rule = FindDocumentType(type);
    const unsigned boxes = rule ? rule->boxes : kDefaultDocumentBoxes;
    for (const auto &b : kBoxes)
        if (auto *box = component<QWidget>(QLatin1String(b.name)))
            box->setVisible((boxes & b.box) != 0);
    if (auto *print = component<QCheckBox>(QStringLiteral("chbxPrintWithOrder")))
        print->setText(rule && rule->printsWithInvoice ? QStringLiteral("Print / Email with invoice")
                                                       : QStringLiteral("Print / Email with order"));

    const bool inserting = qryMasterEntry_->state() == db::DataSetState::Insert;
    if (auto *type = component<QWidget>(QStringLiteral("cbxDocumentType")))
        type->setEnabled(m_kind.isEmpty());
    if (auto *link = component<TButtonEdit>(QStringLiteral("edtLinkedTo"))) {
        if (rule)
            link->setTag(rule->linkLookup);
        // Opened for one owner, its documents stay its own.
        const bool linkLocked = !m_key.isEmpty() && (!m_kind.isEmpty() || inserting);
        link->setEnabled(!type.isEmpty() && !(rule && rule->linkLookup == 0) && !linkLocked);
    }
}

void TfrmDocuments::recordShown()
{
    if (!component<QWidget>(QStringLiteral("edtLinkedTo")))
        return;
    applyTypeRules();
}

void TfrmDocuments::fieldChanged(db::Field &field)
{
    if (field.name().compare(kTypeField, Qt::CaseInsensitive) != 0)
        return;
    // A saved document given another type belongs to no owner until one of
    // the new type is chosen.
    if (qryMasterEntry_->state() == db::DataSetState::Edit)
        qryMasterEntry_->fieldByName(kLinkField).clear();
    applyTypeRules();
}

bool TfrmDocuments::validateEntry(db::DataSet &entry)
{
    if (!TRecordScreen::validateEntry(entry))
        return false;
    const struct {
        const char *field;
        const char *control;
        const char *message;
    } checks[] = {
        {"DOCUMENTNAME", "edtDocumentName", "Please enter a Document Name"},
        {"DOCUMENTTYPE", "cbxDocumentType", "Please select a Document Type"},
        {"LINKEDTO", "edtLinkedTo", "Please select a link for this document"},
        {"DOCUMENTFILE", "edtDocumentFile", "Please enter a Filename"},
    };
    for (const auto &c : checks) {
        if (!entry.fieldByName(QLatin1String(c.field)).asString().trimmed().isEmpty())
            continue;
        if (dataContext().showWarning)
            dataContext().showWarning(QLatin1String(c.message));
        if (auto *control = component<QWidget>(QLatin1String(c.control)); control && control->isEnabled())
            control->setFocus();
        return false;
    }
    return true;
}

void TfrmDocuments::viewDocument()
{
    const bool onEntry = pcMaster->currentWidget() == tsEntry;
    OpenDocumentFile(common::EntryText(onEntry ? qryMasterEntry_ : qryMaster_, kFileField));
}

void TfrmDocuments::chooseFile()
{
    const QString file = core::PromptOpenFile(QStringLiteral("Linked Document"), QStringLiteral("All Files|*.*"));

    db::SqlDataSet *entry = qryMasterEntry_;
    if (file.isEmpty() || !entry->isActive() || (entry->recNo() < 0 && !entry->isEditing()))
        return;
    common::EnsureDataSetEditing(*entry);
    entry->fieldByName(kFileField).setValue(file);
}

void TfrmDocuments::updateActions()
{
    TRecordScreen::updateActions();
    if (acView)
        acView->setEnabled(qryMaster_ && qryMaster_->isActive() && !qryMaster_->isEmpty());
}

void ShowDocumentManagement(const QString &OwnerKind, const QString &Key)
{
    common::OpenScreen<TfrmDocuments>(
        frmDocuments, [&](TfrmDocuments &f) { f.reopenFor(OwnerKind, Key); }, {}, OwnerKind, Key);
}

} // namespace crm

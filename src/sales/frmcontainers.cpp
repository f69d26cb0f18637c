/*
 * Declares the containers screen as data, namely a list, a detail form, field rules and four line
 * pages, and hands it to TRecordScreen, which runs it. The class adds what the declaration cannot
 * express: the product code cell with its item lookup, the alternating hold status, the dialog for
 * creating containers, and labels. ShowContainers keeps one shared browsing instance and makes a
 * separate one for each request to add. setAdding has to come before the screen is shown and Add
 * is run, because both read what it stores.
 */
#include "sales/frmcontainers.h"

#include "common/datasetlocate.h"
#include "common/datasetops.h"
#include "common/existencetests.h"
#include "common/lookupeditors.h"
#include "common/lookupvalues.h"
#include "common/rowreads.h"
#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "items/itemservices.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "sales/frmnewcontainer.h"

#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace sales {

namespace {

using namespace ui;

// Only the browsing instance is kept here. A QPointer turns null when the form is destroyed, so a
// closed screen is not reached through a stale pointer.
QPointer<TfrmContainers> frmContainers;

const QString kContainerId = QStringLiteral("CONTAINERID");
const QString kContainerStatus = QStringLiteral("CONTAINERSTATUS");
const QString kProductCode = QStringLiteral("LINECODE");
const QString kProductDescription = QStringLiteral("LINEDESCRIPTION");

// The values are positions in the linesPages list of containersSpec and are passed to
// linesDataSet, linesView and newLineDefaults. A page added or moved there must be added or moved
// here too.
enum Page { Contents, CleanLog, Restrict, HoldLog };

// Takes and returns the column by value, so it can wrap a declaration inside a column list and be
// combined with containerTimeColumn, as the hold time does.
ColumnDecl readOnlyContainerColumn(ColumnDecl c)
{
    c.readOnly = true;
    return c;
}

ColumnDecl containerTimeColumn(ColumnDecl c)
{
    c.properties.kind = EditorKind::DateTime;
    return c;
}

// The control names are used beyond this table: the rules of containersSpec name the container ID,
// the scrap box and the SSCC editor with its label, and addContainers looks up edtReference. A
// renamed control has to be renamed there as well.
const FormSpec kContainerDetail{QList<PageSpec>{
    {.name = "pnlDetail", .groups = {{.name = "grpContainer", .columns = 4, .fields = {
        editField("edtContainerID", "CONTAINERID", "Container ID", 50),
        editField("edtReference", "CONTAINERREFERENCE", "Reference", 100),
        readOnlyField("edtStatus", "CONTAINERSTATUS", "Status"),
        readOnlyField("edtContainerType", "CONTAINERTYPE", "Container Type"),
        readOnlyField("edtLastCleanTime", "LASTCLEANDATE", "Last Clean Time"),
        editField("edtTareWeight", "TAREWEIGHT", "Tare Weight"),
        editField("edtMaxWeight", "MAXWEIGHT", "Max Weight"),
        editField("edtMaxVolume", "MAXVOLUME", "Max Volume"),
        editField("edtMaxLength", "MAXLENGTH", "Max Length"),
        editField("edtMaxWidth", "MAXWIDTH", "Max Width"),
        editField("edtMaxHeight", "MAXHEIGHT", "Max Height"),
        comboField("cbxPrintStatus", "PRINTSTATUS", "Print Status", "ORDER_PRINTSTATUS"),
        {.name = "edtCertificationExpiry", .field = "CERTIFICATIONEXPIRY", .kind = FieldKind::Date,
         .caption = "Certification Expiry"},
        {.name = "chkCertificationApplies", .field = "CERTIFICATIONAPPLIES", .kind = FieldKind::Check,
         .caption = "Certification Applies", .readOnly = true},
        editField("edtCertificationReference", "CERTIFICATIONREFERENCE", "Certification Reference", 100),
        readOnlyField("edtContentsWeight", "CALCULATEDWEIGHT", "Contents Weight"),
        readOnlyField("edtContentsVolume", "CALCULATEDVOLUME", "Contents Volume"),
        editField("edtActualWeight", "ACTUALWEIGHT", "Actual Weight"),
        editField("edtActualVolume", "ACTUALVOLUME", "Actual Volume"),
        checkField("chkScrapContainer", "SCRAPCONTAINER", "Scrap Container"),
        labelled(editField("edtSSCCCode", "SSCCCODE", "SSCC Code", 50), "lblSSCCCode"),
        editField("edtContainerStyle", "CONTAINERSTYLE", "Container Style", 30),
        readOnlyField("edtUploadStatus", "UPLOADSTATUS", "Upload Status"),
        readOnlyField("edtUploadTime", "UPLOADTIME", "Latest Upload Time")}}}},
    {.name = "tsNotes", .caption = "Notes", .tabs = "pcNotes", .groups = {{.fields = {
        fieldOf(FieldKind::Memo, "memContainerNotes", "CONTAINERNOTES")}}}}}};

} // namespace

// Runs to build the base class's argument, before the object itself exists, so it must not use any
// member of the form.
common::RecordScreenSpec TfrmContainers::containersSpec()
{
    common::RecordScreenSpec s;
    s.formName = QStringLiteral("frmContainers");
    s.caption = QStringLiteral("Containers");
    s.list = common::MasterList(QStringLiteral("PACKINGCONTAINERS"),
                                QStringLiteral("select * from PACKINGCONTAINERS order by CONTAINERID"),
                                {{"CONTAINERID", "Container ID", 120}, {"CONTAINERSTATUS", "Status", 90},
                                 {"CONTAINERTYPE", "Container Type", 120}, {"CONTAINERREFERENCE", "Reference", 260},
                                 containerTimeColumn({"LASTCLEANDATE", "Last Clean Time", 130})});
    // Shipped containers are hidden until the user asks for them. The condition on scrapped ones
    // is added in the constructor and comes with no such choice.
    common::ExcludeStatusUnlessAsked(s.list, QStringLiteral("Include Shipped Status"),
                                     QStringLiteral("CONTAINERSTATUS<>'Shipped'"));
    s.detail = kContainerDetail;
    s.codeField = kContainerId;
    s.storeName = QStringLiteral("Containers");
    s.reportsAction = QStringLiteral("acBTNContainerReports");
    s.reportsMenu = QStringLiteral("pumnuContainerReports");
    s.standardKeys = true;
    // The ID can be typed only while the container is new. The scrap box shows for an empty
    // container alone, and the SSCC editor and its label are named together so that one does not
    // stay behind without the other.
    s.rules = {enabledWhileNew({"edtContainerID"}),
               {.targets = {"chkScrapContainer"}, .effect = RuleEffect::Show, .fields = {kContainerStatus},
                .predicate = [](db::DataSet &d) { return d.fieldByName(kContainerStatus).asString() == QLatin1String("Empty"); }},
               {.targets = {"edtSSCCCode", "lblSSCCCode"}, .effect = RuleEffect::Show, .fields = {"SSCCOPTION"},
                .predicate = [](db::DataSet &d) {
                    return d.fieldByName(QStringLiteral("SSCCOPTION")).asString() == QLatin1String("Manual SSCC");
                }}};
    const auto page = [](const char *name, const char *caption, const char *dataSet, const char *table,
                         const char *orderBy, QList<ColumnDecl> columns) {
        // The first two letters of the page name are dropped to form the other names: "tsContents"
        // gives gbContents, grdContents and DBContentsView. A page name therefore has to start
        // with a two-letter prefix. All four pages are linked to the container by CONTAINERID.
        return common::LinesPageDecl{.page = name, .caption = caption, .frame = QStringLiteral("gb") + QLatin1String(name + 2),
                                     .framePrefix = "Container ID: ", .dataSet = dataSet, .table = table,
                                     .linkField = kContainerId, .orderBy = orderBy, .columns = std::move(columns),
                                     .grid = QStringLiteral("grd") + QLatin1String(name + 2),
                                     .view = QStringLiteral("DB") + QLatin1String(name + 2) + QStringLiteral("View")};
    };
    common::LinesPageDecl contents =
        page("tsContents", "Contents", "qryContents_", "PACKINGCONTAINERCONTENTS", "LINECODE",
             {{"CODETYPE", "Code Type", 100}, {"LINECODE", "Code", 120}, {"LINEDESCRIPTION", "Description", 220},
              {"PICKUNIT", "Unit", 60}, {"PICKEDQTY", "Picked Qty", 80},
              containerTimeColumn({"PICKEDDATE", "Picked Date", 120}), {"SERIALNO", "Serial No", 100},
              {"EXPIRYDATE", "Expiry Date", 90}, {"BATCHNO", "Batch No", 90}, {"REVISIONNO", "Revision No", 80},
              {"ITEMGRADE", "Grade", 80}, {"ITEMCOLOUR", "Colour", 80}, {"ITEMSIZE", "Size", 70},
              {"ISSUEORRECEIPT", "Transaction Style", 110}, {"SOURCEORDERTYPE", "Source", 100},
              {"SOURCEREFERENCE", "Source Reference", 160}});
    contents.readOnly = true;
    common::LinesPageDecl cleaning =
        page("tsCleanLog", "Cleaning Log", "qryCleanLog_", "PACKINGCONTAINERCLEANLOG", "CLEANDATE desc",
             {containerTimeColumn({"CLEANDATE", "Clean Date", 130}), {"CLEANREFERENCE", "Clean Reference", 220},
              {"CLEANNOTES", "Clean Notes", 300}});
    // 1004 is the same lookup number that buildProductCell passes to GetLookupValue. The
    // description cannot be typed, as it is filled from the item.
    common::LinesPageDecl restrict =
        page("tsRestrict", "Allowable Products", "qryRestrict_", "PACKINGCONTAINERRESTRICT", "LINECODE",
             {{"LINECODE", "Item Code", 140, 1004}, readOnlyContainerColumn({"LINEDESCRIPTION", "Description", 300})});
    // Time and status are read-only because newLineDefaults sets them; the user adds the reason
    // and the notes.
    common::LinesPageDecl holds =
        page("tsHoldLog", "Hold Log", "qryHoldLog_", "PACKINGCONTAINERHOLD", "SYSUNIQUEID",
             {readOnlyContainerColumn(containerTimeColumn({"HOLDTIMESTAMP", "Hold Time", 130})),
              readOnlyContainerColumn({"HOLDSTATUS", "Hold Status", 90}), {"HOLDREASON", "Hold Reason", 220},
              {"HOLDNOTES", "Hold Notes", 300}});
    // The status of a new entry is worked out from the latest one, so the log is kept whole
    // instead of offering deletion.
    holds.offersDelete = false;
    s.linesPages = {contents, cleaning, restrict, holds};
    return s;
}

TfrmContainers::TfrmContainers(QWidget *parent) : TRecordScreen(containersSpec(), parent)
{
    resize(980, 640);
    // The base constructor has built the pages by now; the pointers are fetched by position, in
    // the order of the Page values.
    qryContents_ = linesDataSet(Contents);
    qryCleanLog_ = linesDataSet(CleanLog);
    qryRestrict_ = linesDataSet(Restrict);
    qryHoldLog_ = linesDataSet(HoldLog);
    // The scrapped containers are never listed.
    qryMaster_->addCondition(QStringLiteral("Scrapped"), QStringLiteral("CONTAINERSTATUS <>'Scrapped'"));
    acContainerLabels = MasterActions->add(QStringLiteral("acContainerLabels"), QStringLiteral("Containers"),
                                           QStringLiteral("Labels"));
    acContainerLabels->setHandler([this] { core::RunHandler([this] { acContainerLabelsExecute(); }); });
    btnLabels = actionStrip()->addActionButton(acContainerLabels, QStringLiteral("btnLabels"));
    // Comes after qryRestrict_ has been set, because it attaches handlers to that dataset.
    buildProductCell();
}

// The editor item is registered by raw pointer, so the registration has to end before the member
// is freed.
TfrmContainers::~TfrmContainers()
{
    if (m_productCode)
        ui::unregisterButtonEditorItem(m_productCode.get());
}

// Stores how the screen was opened. The reference is offered by the next new-container dialog, and
// formShow drops it when the screen was not opened to add.
void TfrmContainers::setAdding(bool Adding, const QString &Reference)
{
    m_adding = Adding;
    m_reference = Reference;
}

void TfrmContainers::formShow()
{
    // Grade or colour carries the container number when the company
    // tracks stock by container; the contents then show that column.
    ui::TGridDBTableView *contents = linesView(Contents);
    if (ui::TGridColumn *c = contents->columnByFieldName(QStringLiteral("ITEMGRADE")))
        c->setVisible(items::IsGradeUsedForContainers());
    if (ui::TGridColumn *c = contents->columnByFieldName(QStringLiteral("ITEMCOLOUR")))
        c->setVisible(items::IsColourUsedForContainers());
    // A screen opened for browsing starts its new containers without a reference.
    if (!m_adding)
        m_reference.clear();
}

// The item code of an allowable product: picked from the items (F3 or the
// button) or typed; a typed code must be an item and is stored as the item
// master holds it, with the item's description.
void TfrmContainers::buildProductCell()
{
    m_productCode = std::make_unique<ui::ButtonEditorItem>();
    // The address in the name keeps the editors apart when a browsing and an adding screen are
    // open together.
    m_productCode->name = QStringLiteral("ContainerProductCode%1").arg(quintptr(this));
    m_productCode->buttonCaptions = QStringList{QString()};
    m_productCode->buttonClick = [this](ui::TButtonEdit &edit, int) {
        core::RunHandler([&] {
            QString typed;
            common::GetTextBeforeCursor(&edit, typed);
            // The search starts from the text left of the cursor, so typing the beginning of a
            // code and pressing the button narrows it.
            const QString chosen = common::GetLookupValue(1004, typed);
            if (chosen.trimmed().isEmpty())
                return;
            // The row may only be browsed when the button is pressed, and a field can be set only
            // in edit. The code then goes into the editor as well as the field, so that the editor
            // does not later write its old text back.
            common::EnsureDataSetEditing(*qryRestrict_);
            qryRestrict_->fieldByName(kProductCode).setValue(chosen);
            edit.setText(chosen);
        });
    };
    // The value is passed by reference, which lets the check replace the typed spelling with the
    // one the item master holds. True means the entry is refused, with the reason in error.
    m_productCode->validate = [](ui::TButtonEdit &, QString &value, QString &error) {
        bool refused = false;
        core::RunHandler([&] { refused = common::RefuseUnknownItemCode(value, error); });
        return refused;
    };
    ui::registerButtonEditorItem(m_productCode.get());
    if (ui::TGridColumn *c = linesView(Restrict)->columnByFieldName(kProductCode)) {
        c->properties.kind = ui::EditorKind::ButtonLookup;
        c->properties.repositoryName = m_productCode->name;
    }
    const auto description = [](const QString &code) {
        return core::GetFieldValueByKey(QStringLiteral("ITEMMASTER"), QStringLiteral("ITEMDESCRIPTION"), code,
                                        QStringLiteral("ITEMCODE"), true);
    };
    // Writing the description is itself a field change; the test on the field name stops the
    // handler from answering its own write. The lambda is captured by copy because it is local to
    // this method and the handlers outlive it.
    qryRestrict_->onFieldChange = [description](db::DataSet &row, db::Field &field) {
        if (field.name() == kProductCode)
            row.fieldByName(kProductDescription).setValue(description(field.asString()));
    };
    // What is stored is the item's description as it is now.
    qryRestrict_->beforePost = [description](db::DataSet &row) {
        row.fieldByName(kProductDescription).setValue(description(row.fieldByName(kProductCode).asString()));
    };
}

// Index is the position of the page the row is added to. Contents and allowable products get no
// defaults here.
void TfrmContainers::newLineDefaults(int Index, db::DataSet &Row)
{
    const QDateTime now = QDateTime::currentDateTime();
    if (Index == CleanLog) {
        Row.fieldByName(QStringLiteral("CLEANDATE")).setValue(now);
    } else if (Index == HoldLog) {
        // Each new entry turns the hold the other way; the first puts the
        // container on hold.
        const QString latest = items::GetContainerHoldStatus(common::EntryText(qryMasterEntry_, kContainerId));
        Row.fieldByName(QStringLiteral("HOLDTIMESTAMP")).setValue(now);
        // After "On Hold" comes "Off Hold". Any other latest status, including none at all, gives
        // "On Hold".
        Row.fieldByName(QStringLiteral("HOLDSTATUS"))
            .setValue(latest == QLatin1String("On Hold") ? QStringLiteral("Off Hold") : QStringLiteral("On Hold"));
    }
}

// On one of the line pages Add means a new line and is left to the base class; a negative index
// means that no line page is shown, and new containers are asked for.
void TfrmContainers::acAddExecute()
{
    if (linesPageShown() >= 0) {
        TRecordScreen::acAddExecute();
        return;
    }
    core::RunHandler([this] { addContainers(); });
}

// One container is started as an unsaved entry for the user to complete; two or more are inserted
// at once and the list is moved to the last of them. Type, quantity and reference go into the
// dialog as suggestions and come back as the user's answers.
void TfrmContainers::addContainers()
{
    // An entry still being edited is saved first. If that fails nothing is added, and the user
    // stays on the entry.
    if (qryMasterEntry_->isEditing() && !saveEntry())
        return;
    QString type = db::variantText(common::ReadFirstRow(QStringLiteral("select first 1 CONTAINERTYPE from SYSTEMMASTER"), {})
                                       .value(QStringLiteral("CONTAINERTYPE")));
    int quantity = 1;
    QString reference = m_reference;
    const bool accepted = AskNewContainer(type, quantity, reference);
    // Done before the answer is looked at, so the screen is in front again after a cancelled
    // dialog too.
    activateWindow();
    if (!accepted)
        return;
    // The reference handed to the screen serves its first containers only.
    m_reference.clear();
    if (quantity < 2) {
        TRecordScreen::acAddExecute();
        // The base class may not have started a new entry; writing the type and reference would
        // then change the container shown.
        if (qryMasterEntry_->state() != db::DataSetState::Insert)
            return;
        qryMasterEntry_->fieldByName(QStringLiteral("CONTAINERTYPE")).setValue(type);
        qryMasterEntry_->fieldByName(QStringLiteral("CONTAINERREFERENCE")).setValue(reference);
        if (auto *edit = component<QWidget>(QStringLiteral("edtReference")))
            edit->setFocus();
        return;
    }
    items::InsertPackingContainers(type, quantity, reference);
    // The list is read again first, as the new containers are not in it until then and could not
    // be located.
    searchList();
    const double last = items::GetLastPackingContainerID();
    // The id arrives as a double. Turned into text directly, 1234567 would become "1.23457e+06"
    // and match no key, so it is made a whole number first.
    if (last > 0)
        common::LocateDataSourceByKey(qryMaster_, QStringLiteral("SYSUNIQUEID"), QString::number(qint64(last)));
}

// On the list the labels are for the selected row. Elsewhere they are for the open entry, which is
// saved first so that the labels do not run ahead of the stored container.
void TfrmContainers::acContainerLabelsExecute()
{
    QString id;
    if (pcMaster->currentWidget() == tsList) {
        id = common::EntryText(qryMaster_, kContainerId);
    } else {
        if (qryMasterEntry_->isEditing() && !saveEntry())
            return;
        id = common::EntryText(qryMasterEntry_, kContainerId);
    }
    // Nothing is selected, for example in an empty list.
    if (id.trimmed().isEmpty())
        return;
    ShowContainerLabels(id, 1);
}

// Browsing reuses the open main screen if there is one; a request to add gets a new instance every
// time and leaves the main one alone.
void ShowContainers(bool Adding, const QString &Reference)
{
    TfrmContainers *f = nullptr;
    if (!Adding && common::BringFormToFront(frmContainers.data())) {
        f = frmContainers.data();
        f->setAdding(false, Reference);
        return;
    }
    // An adding instance stands beside the main one, on its own.
    f = new TfrmContainers();
    // Has to precede showing the form, because formShow reads the adding flag to decide whether
    // the reference is kept.
    f->setAdding(Adding, Reference);
    if (!Adding)
        frmContainers = f;
    common::PrepareScreen(f, -1, QString());
    common::PlaceNewScreen(f);
    f->show();
    // Run after the form is shown, so the new-container dialog opens over a visible screen and
    // formShow is done with the reference.
    if (Adding)
        f->acAdd->execute();
}

// Makes the screen available by name to callers that do not link to it. The first argument is the
// adding flag and the second the reference; QVariantList::value gives an empty variant for a
// missing one, so a call without arguments opens the screen for browsing.
void RegisterContainerScreens()
{
    core::RegisterOpenRoutine(QStringLiteral("ShowContainers"), [](const QVariantList &args) {
        ShowContainers(args.value(0).toBool(), args.value(1).toString());
        return QVariant();
    });
}

} // namespace sales

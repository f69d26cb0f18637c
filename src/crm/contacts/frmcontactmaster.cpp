#include "crm/contacts/frmcontactmaster.h"

#include "common/datasetops.h"
#include "common/outlookcontacts.h"
#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "crm/partyfields.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/formspec.h"
#include "platform/ui/grideditors.h"

#include <QApplication>
#include <QComboBox>
#include <QRegularExpression>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace crm {

namespace {

QPointer<TfrmContactMaster> frmContactMaster;

const QString kKindCustomer = QStringLiteral("Customer");
const QString kKindSupplier = QStringLiteral("Supplier");

// Another stored contact of this name (in any letter case) at the same
// company of the same kind: a second one could not be told from it.
bool contactNameTaken(db::DataSet &Entry)
{
    const auto text = [&Entry](const char *field) { return Entry.fieldByName(QLatin1String(field)).asString(); };
    return db::selectValue(core::companyDatabase(),
                           QStringLiteral("select first 1 1 from CONTACTMASTER where upper(CONTACTNAME)=upper(:NAME) "
                                          "and CONTACTTYPE=:KIND and upper(COMPANYLINKEDTO)=upper(:COMPANY) and "
                                          "SYSUNIQUEID is distinct from :ID"),
                           {{QStringLiteral("NAME"), text("CONTACTNAME").trimmed()},
                            {QStringLiteral("KIND"), text("CONTACTTYPE").trimmed()},
                            {QStringLiteral("COMPANY"), text("COMPANYLINKEDTO").trimmed()},
                            {QStringLiteral("ID"), Entry.fieldByName(QStringLiteral("SYSUNIQUEID")).value()}},
                           core::companyReadTransaction())
        .isValid();
}

} // namespace

common::RecordScreenSpec TfrmContactMaster::contactSpec(const QString &kind, const QString &company,
                                                        TfrmContactMaster *self)
{
    using namespace ui;
    common::RecordScreenSpec s{.formName = "frmContactMaster", .caption = "Contacts", .codeField = "CONTACTNAME"};
    ScreenDeclaration &d = s.list;
    QString where;
    if (!kind.isEmpty())
        where = company.isEmpty() ? QStringLiteral(" where CONTACTTYPE=:CONTACTTYPE")
                                    : QStringLiteral(" where CONTACTTYPE=:CONTACTTYPE and COMPANYLINKEDTO=:COMPANYLINKEDTO");
    d.master = {.selectSql = QStringLiteral("select SYSUNIQUEID, CONTACTTYPE, CONTACTNAME, COMPANYLINKEDTO, CONTACTTITLE, "
                                            "CONTACTFIRSTNAME, CONTACTLASTNAME, CONTACTPOSITION, CONTACTPHONE, "
                                            "CONTACTMOBILE, CONTACTFAX, CONTACTEMAIL, CONTACTSTATUS from CONTACTMASTER")
                    + where + QStringLiteral(" order by CONTACTTYPE, CONTACTNAME"),
                .description = "GoFirst"};
    d.entry = {.selectSql = "select * from CONTACTMASTER where SYSUNIQUEID=:SYSUNIQUEID", .updateTable = "CONTACTMASTER"};
    // The footer counts the contacts only while "Filtering && Sorting" is
    // ticked (the list's own rule).
    d.listColumns = {{"CONTACTTYPE", "Contact Type", 90},
                     {"CONTACTNAME", "Contact Name", 150},
                     {"COMPANYLINKEDTO", "Company", 150},
                     {"CONTACTTITLE", "Title", 60},
                     {"CONTACTFIRSTNAME", "First Name", 100},
                     {"CONTACTLASTNAME", "Last Name", 100},
                     {"CONTACTPOSITION", "Position", 100},
                     {"CONTACTPHONE", "Phone", 90},
                     {"CONTACTMOBILE", "Mobile", 90},
                     {"CONTACTFAX", "Fax", 90},
                     {"CONTACTEMAIL", "Email", 150},
                     {"CONTACTSTATUS", "Status", 70}};
    if (!kind.isEmpty())
        d.searchConnector = QStringLiteral("and");
    s.detail.pages = {
        {.name = "pnlContact", .groups = {{.name = "grpContact", .fields = {
             {.name = "edtContactName", .field = "CONTACTNAME", .caption = "Contact Name", .maxLength = 100,
              .required = true, .requiredMessage = "Please enter a Contact Name"},
             comboField("cbxContactType", "CONTACTTYPE", "Contact Type", "CONTACT_TYPE"),
             labelled(lookupField("edtCompany", "COMPANYLINKEDTO", "Company", 1015), "lblCompany"),
             besidePrevious(editField("edtCompanyText", "COMPANYLINKEDTO", QString(), 50)),
             comboField("cbxContactStatus", "CONTACTSTATUS", "Status", "ACTIVE_INACTIVE"),
             editField("edtTitle", "CONTACTTITLE", "Title", 100),
             editField("edtFirstName", "CONTACTFIRSTNAME", "First Name", 50),
             editField("edtLastName", "CONTACTLASTNAME", "Last Name", 50),
             editField("edtPosition", "CONTACTPOSITION", "Position", 100),
             editField("edtPhone", "CONTACTPHONE", "Phone", 30),
             editField("edtMobile", "CONTACTMOBILE", "Mobile", 30),
             editField("edtFax", "CONTACTFAX", "Fax", 30),
             editField("edtEmail", "CONTACTEMAIL", "Email", 255)}}}},
        {.name = "tsNotes", .caption = "Notes", .tabs = "pcContactDetails", .groups = {{.fields = {
             fieldOf(FieldKind::Memo, "memNotes", "CONTACTNOTES")}}}},
        {.name = "tsAdditional", .caption = "Additional Fields", .tabs = "pcContactDetails", .groups = {{.fields = {
             fieldOf(FieldKind::AdditionalFields, "cvAdditionalFields", {})}}}},
    };
    s.additionalModule = QStringLiteral("Contacts");
    s.storeName = QStringLiteral("Contacts");
    s.settingsReturnToFirstTab = true;
    s.reportsAction = QStringLiteral("acBTNContactReports");
    s.reportsMenu = QStringLiteral("pumnuContactReports");
    s.links = {{.action = "acContactProperties", .caption = "Contact Properties", .routine = "ShowContactProperties",
                .arguments = [self](const QString &) { return self->propertiesArguments(); }}};
    s.defaults = [self](db::DataSet &e, const QString &) {
        const QString &m_kind = self->m_kind;
        const QString &m_company = self->m_company;
        e.fieldByName(QStringLiteral("CONTACTSTATUS")).setValue(QStringLiteral("Active"));
        if (!m_kind.isEmpty())
            e.fieldByName(QStringLiteral("CONTACTTYPE")).setValue(m_kind);
        if (!m_kind.isEmpty() && !m_company.isEmpty())
            e.fieldByName(QStringLiteral("COMPANYLINKEDTO")).setValue(m_company);
        if (auto *name = self->component<QLineEdit>(QStringLiteral("edtContactName"))) {
            name->setReadOnly(false);
            StartNewRecordAtName(*self, name);
        }
    };
    return s;
}

TfrmContactMaster::TfrmContactMaster(const QString &Kind, const QString &Company, QWidget *parent)
    : TRecordScreen(contactSpec(Kind.trimmed(), Kind.trimmed().isEmpty() ? QString() : Company.trimmed(), this),
                    parent),
      m_kind(Kind.trimmed()), m_company(m_kind.isEmpty() ? QString() : Company.trimmed())
{
    resize(900, 640);
    if (!m_kind.isEmpty())
        qryMaster_->setParam(QStringLiteral("CONTACTTYPE"), m_kind);
    if (!m_company.isEmpty())
        qryMaster_->setParam(QStringLiteral("COMPANYLINKEDTO"), m_company);
    StripQuotesAsTyped(component<QLineEdit>(QStringLiteral("edtContactName")));
    AddOpenLinkButton(*this, QStringLiteral("edtEmail"), QStringLiteral("CONTACTEMAIL"), LinkKind::Email);

    btnOutlook = new QToolButton(pnlToolBar);
    btnOutlook->setObjectName(QStringLiteral("btnOutlook"));
    btnOutlook->setText(QStringLiteral("Outlook"));
    static_cast<QHBoxLayout *>(pnlToolBar->layout())->insertWidget(pnlToolBar->layout()->indexOf(btnRelated),
                                                                   btnOutlook);
    connect(btnOutlook, &QToolButton::clicked, this, [this] { core::RunHandler([this] { addContactsToOutlook(); }); });
    bindEvents();
    recordShown();
}

TfrmContactMaster::~TfrmContactMaster() = default;

void TfrmContactMaster::bindEvents()
{
    FollowPartyEntry(*this, [this] { recordShown(); });
    connect(pcMaster, &QTabWidget::currentChanged, this, [this] { recordShown(); });
}

QVariantList TfrmContactMaster::propertiesArguments() const
{
    const bool onList = pcMaster->currentWidget() == tsList;
    db::DataSet *from = onList ? static_cast<db::DataSet *>(qryMaster_) : qryMasterEntry_;
    return {common::EntryText(from, QStringLiteral("CONTACTNAME")), common::EntryText(from, QStringLiteral("CONTACTTYPE")),
            common::EntryText(from, QStringLiteral("COMPANYLINKEDTO"))};
}

// ------------------------------------------------------------ kind rules

void TfrmContactMaster::applyKindRules(bool clearCompany)
{
    db::SqlDataSet *entry = qryMasterEntry_;
    const QString kind = common::EntryText(entry, QStringLiteral("CONTACTTYPE")).trimmed();
    auto *lookup = component<ui::TButtonEdit>(QStringLiteral("edtCompany"));
    auto *text = component<QLineEdit>(QStringLiteral("edtCompanyText"));
    if (!lookup || !text)
        return;
    if (clearCompany && entry->state() == db::DataSetState::Edit)
        entry->fieldByName(QStringLiteral("COMPANYLINKEDTO")).clear();
    const bool customer = kind.compare(kKindCustomer, Qt::CaseInsensitive) == 0;
    const bool supplier = kind.compare(kKindSupplier, Qt::CaseInsensitive) == 0;
    lookup->setTag(customer ? 1015 : 1001);
    lookup->setVisible(customer || supplier);
    text->setVisible(!customer && !supplier);
    // The caption names the editor that is shown, so that it is reached by
    // it (its mnemonic, a screen reader); the hidden one keeps the name.
    auto *caption = component<QLabel>(QStringLiteral("lblCompany"));
    text->setAccessibleName(caption ? caption->text().remove(QLatin1Char('&')).trimmed() : QString());
    ui::nameFieldByCaption(caption, customer || supplier ? static_cast<QWidget *>(lookup) : text);
    lookup->setEnabled(!kind.isEmpty());
    text->setEnabled(!kind.isEmpty());
}

void TfrmContactMaster::applyLocks()
{
    const bool inserting = qryMasterEntry_->state() == db::DataSetState::Insert;
    if (auto *name = component<QLineEdit>(QStringLiteral("edtContactName")))
        name->setReadOnly(!inserting);
    // Opened for a kind (and a company), contacts stay with it.
    if (!m_kind.isEmpty())
        component<QWidget>(QStringLiteral("cbxContactType"))->setEnabled(false);
    if (!m_company.isEmpty())
        for (const char *name : {"edtCompany", "edtCompanyText"})
            component<QWidget>(QLatin1String(name))->setEnabled(false);
}

void TfrmContactMaster::recordShown()
{
    if (!component<QWidget>(QStringLiteral("edtCompany")))
        return;
    applyKindRules(false);
    applyLocks();
}

void TfrmContactMaster::fieldChanged(db::Field &field)
{
    if (field.name() == QLatin1String("CONTACTTYPE")) {
        applyKindRules(true);
        applyLocks();
    }
}

bool TfrmContactMaster::validateEntry(db::DataSet &entry)
{
    if (!TRecordScreen::validateEntry(entry))
        return false;
    const auto refuse = [this](const QString &message) {
        if (dataContext().showWarning)
            dataContext().showWarning(message);
        return false;
    };
    const QString kind = entry.fieldByName(QStringLiteral("CONTACTTYPE")).asString().trimmed();
    if (kind.isEmpty())
        return refuse(QStringLiteral("Please select a Contact type"));
    if (entry.fieldByName(QStringLiteral("COMPANYLINKEDTO")).asString().trimmed().isEmpty()) {
        if (kind.toUpper() == kKindCustomer.toUpper())
            return refuse(QStringLiteral("Please link this contact to a Customer"));
        if (kind.toUpper() == kKindSupplier.toUpper())
            return refuse(QStringLiteral("Please link this contact to a Supplier"));
        return refuse(QStringLiteral("Please link this contact to a Company"));
    }
    if (contactNameTaken(entry))
        return refuse(QStringLiteral("Sorry - This Contact already exists for this Company"));
    return true;
}

// --------------------------------------------------------------- Outlook

QStringList TfrmContactMaster::listedContactLines() const
{
    // The list's dataset holds what the grid shows: its filter and order
    // are applied by the database.
    QStringList lines;
    db::SqlDataSet *list = qryMaster_;
    if (!list->isActive() || list->isEmpty())
        return lines;
    for (list->first(); !list->eof(); list->next())
        lines << common::OutlookContactLine(
            common::ReadContactForOutlook(list->fieldByName(QStringLiteral("SYSUNIQUEID")).asInt64()));
    return lines;
}

void TfrmContactMaster::addContactsToOutlook()
{
    const QString question = QStringLiteral("All contacts shown in list will be added to Outlook\rplease use filtering to add only specific contacts\rDo you wish to continue?");
    if (core::ShowMessageDialog(question, core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo) != ui::mrYes)
        return;
    const QString folders = common::GetOutlookContactFolders();
    QString folder;
    if (!common::IsSingleFolderList(folders) && !SelectOutlookContactFolder(folders, folder))
        return;
    // Without the address book's library nothing can be added: the command
    // ends here, as it would after a library that was not found.
    if (!common::OutlookLibraryAvailable())
        return;
    const QVariant position = qryMaster_->isActive() && !qryMaster_->isEmpty()
        ? qryMaster_->fieldByName(QStringLiteral("SYSUNIQUEID")).value()
        : QVariant();
    ListGrid->setUpdatesEnabled(false);
    const QStringList lines = listedContactLines();
    common::ExportContactsToOutlook(lines.join(QLatin1Char('\n')), 0, folder);
    ListGrid->setUpdatesEnabled(true);
    if (position.isValid())
        qryMaster_->locate(QStringLiteral("SYSUNIQUEID"), position);
}

TfrmSelectOLFolder::TfrmSelectOLFolder(const QString &FolderNames, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelectOLFolder"));
    setWindowTitle(QStringLiteral("Select a Folder"));
    auto *layout = new QVBoxLayout(this);
    lblPrompt = new QLabel(QStringLiteral("Please Select a Contact Folder"), this);
    lblPrompt->setObjectName(QStringLiteral("lblPrompt"));
    layout->addWidget(lblPrompt);
    cbxFolders = new QComboBox(this);
    cbxFolders->setObjectName(QStringLiteral("cbxFolders"));
    cbxFolders->setEditable(true);
    for (const QString &name : FolderNames.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
        if (!name.trimmed().isEmpty())
            cbxFolders->addItem(name);
    cbxFolders->setCurrentIndex(cbxFolders->count() > 0 ? 0 : -1);
    layout->addWidget(cbxFolders);
    auto *buttons = new QDialogButtonBox(this);
    btnOK = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

bool SelectOutlookContactFolder(const QString &FolderNames, QString &Chosen)
{
    TfrmSelectOLFolder dialog(FolderNames, QApplication::activeWindow());
    const bool accepted = dialog.exec() == QDialog::Accepted;
    Chosen = dialog.cbxFolders->currentText();
    return accepted;
}

void ShowContacts(const QString &Kind, const QString &Company)
{
    common::OpenScreen<TfrmContactMaster>(frmContactMaster, {}, {}, Kind, Company);
}

} // namespace crm

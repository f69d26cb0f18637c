/*
 * Shows customers in a list with one customer's mobility fields for editing, and makes, mails and
 * stores their passwords. The send command saves pending edits, checks the key, makes a password,
 * hands the mail to the output host and writes the password only after a send is reported. The
 * free functions below the class split this into making, encoding and storing, so a password can
 * also be generated without the screen or a mail. Both routes store through
 * StoreCustomerMobilityPassword, which writes past the entry data set, so the screen rereads its
 * row afterwards.
 */
#include "crm/frmcustomermobility.h"

#include "common/gridlayouts.h"
#include "common/screenprep.h"
#include "core/editrepository.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/outputhost.h"
#include "core/systemsettings.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>

namespace crm {

namespace {

// The pointer turns null by itself when the form is destroyed, so the next ShowCustomerMobility
// builds a new one.
QPointer<TfrmCustomerMobility> frmCustomerMobility;

// Shown from two places: before a mail is opened, and by the storing function for callers that did
// not check the key themselves.
const QString kNoKey = QStringLiteral("The installation setting MobilityPasswordKey is not set, so no Mobility "
                                      "password can be made");
const QString kNotSent = QStringLiteral("The Mobility password was not changed, as the e-mail was not sent");

QString text(db::DataSet *ds, const QString &field)
{
    return ds->fieldByName(field).asString();
}

} // namespace

TfrmCustomerMobility::TfrmCustomerMobility(const QString &Customer, QWidget *parent)
    : TScreenForm(QStringLiteral("frmCustomerMobility"), QStringLiteral("Customer Mobility"), parent),
      m_customer(Customer)
{
    ui::ScreenDeclaration d;
    d.master.selectSql = QStringLiteral("select SYSUNIQUEID, CUSTOMER, MEMBERSHIPNUMBER, MOBILITYLINKEDEMPLOYEE "
                                        "from CUSTOMERMASTER order by CUSTOMER");
    d.master.description = QStringLiteral("GoFirst");
    // One row by its SYSUNIQUEID, with the mobility fields that the list statement leaves out.
    d.entry.selectSql = QStringLiteral("select SYSUNIQUEID, CUSTOMER, MEMBERSHIPNUMBER, MOBILITYBTOBACTIVE, "
                                       "MOBILITYLINKEDEMPLOYEE, MOBILITYEMAILADDRESS, MOBILITYPASSWORD "
                                       "from CUSTOMERMASTER where SYSUNIQUEID=:SYSUNIQUEID");
    d.entry.updateTable = QStringLiteral("CUSTOMERMASTER");
    // The password changes only through the mail that gives it out.
    d.entry.readOnlyFields = {QStringLiteral("CUSTOMER"), QStringLiteral("MOBILITYPASSWORD")};
    d.listColumns = {{QStringLiteral("CUSTOMER"), QStringLiteral("Customer"), 180},
                     {QStringLiteral("MEMBERSHIPNUMBER"), QStringLiteral("Membership/Mobility ID"), 160},
                     {QStringLiteral("MOBILITYLINKEDEMPLOYEE"), QStringLiteral("Mobility Settings Employee"), 180}};
    ui::FieldDecl active{.field = QStringLiteral("MOBILITYBTOBACTIVE"), .caption = QStringLiteral("Activate Customer Mobility")};
    active.properties.kind = ui::EditorKind::CheckBox;
    ui::FieldDecl password{.field = QStringLiteral("MOBILITYPASSWORD"), .caption = QStringLiteral("Mobility Password"),
                           .readOnly = true};
    password.properties.password = true;
    password.properties.readOnly = true;
    d.entryFields = {{.field = QStringLiteral("CUSTOMER"), .caption = QStringLiteral("Customer"), .readOnly = true},
                     {.field = QStringLiteral("MEMBERSHIPNUMBER"), .caption = QStringLiteral("Membership/Mobility ID")},
                     active,
                     {.field = QStringLiteral("MOBILITYLINKEDEMPLOYEE"),
                      .caption = QStringLiteral("Mobility Settings Employee"),
                      .tag = 1040,
                      .properties = core::RepositoryEditor(core::kGridOneButtonLookup)},
                     {.field = QStringLiteral("MOBILITYEMAILADDRESS"),
                      .caption = QStringLiteral("Mobility Registration Email Address")},
                     password};
    declare(d, common::companyScreenContext());
    useStandardKeys();

    btnSendPassword = new QPushButton(QStringLiteral("Send Password"), tsEntry);
    btnSendPassword->setObjectName(QStringLiteral("btnSendPassword"));
    // If the page's layout is not a box layout the cast gives null, and the button exists without
    // being placed by a layout.
    if (auto *box = qobject_cast<QBoxLayout *>(tsEntry->layout()))
        box->addWidget(btnSendPassword, 0, Qt::AlignLeft);
    connect(btnSendPassword, &QPushButton::clicked, this, [this] { btnSendPasswordClick(); });
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    if (auto *box = qobject_cast<QBoxLayout *>(layout()))
        box->addWidget(btnClose, 0, Qt::AlignRight);
    // Going through close() means closeEvent runs here as it does for the window's own close
    // button.
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    resize(640, 440);
    // Comes after resize, so that 640 by 440 is only the starting size and does not overwrite a
    // restored one.
    common::RestoreFormSizeFromRegistry(this, QStringLiteral("CustomerMobility"));
}

void TfrmCustomerMobility::updateActions()
{
    // The base class goes first; run last, it could enable again what is switched off below.
    TScreenForm::updateActions();
    // Customers are made and removed on their own screen.
    if (acAdd)
        acAdd->setEnabled(false);
    if (acDelete)
        acDelete->setEnabled(false);
    // Null until the constructor has made the button, which happens after declare.
    if (btnSendPassword)
        btnSendPassword->setEnabled(qryMaster_->isActive() && !qryMaster_->isEmpty());
}

void TfrmCustomerMobility::closeEvent(QCloseEvent *event)
{
    TScreenForm::closeEvent(event);
    // A refused close leaves the event unaccepted and the window open, so no size is written then.
    if (event->isAccepted())
        common::SaveFormSizeToRegistry(this, QStringLiteral("CustomerMobility"));
}

void TfrmCustomerMobility::showEvent(QShowEvent *event)
{
    TScreenForm::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring a minimized window;
    // neither they nor a later show may move the user off the current record.
    if (m_positioned || event->spontaneous())
        return;
    // Set before the work starts, so a failure while opening the list is not repeated at each
    // later show.
    m_positioned = true;
    core::RunHandler([this] {
        if (!qryMaster_->isActive())
            qryMaster_->open();
        // With a blank or unknown customer the Detail page is not opened from here.
        if (!m_customer.trimmed().isEmpty() && qryMaster_->locate(QStringLiteral("CUSTOMER"), m_customer))
            showEntryPage();
    });
}

void TfrmCustomerMobility::btnSendPasswordClick()
{
    core::RunHandler([this] {
        if (!qryMaster_->isActive() || qryMaster_->isEmpty())
            return;
        // The mail tells what is stored: pending edits are saved first.
        if (qryMasterEntry_->isEditing() && !saveEntry())
            return;
        if (!qryMasterEntry_->isActive())
            qryMasterEntry_->open();
        // No mail goes out with a password that could not be stored.
        quint16 key = 0;
        // Asked before the mail is made, although storing asks again: by then the customer would
        // already have been sent the password.
        if (!core::MobilityPasswordKey(key)) {
            core::ShowMessageDialog(kNoKey, core::MsgKind::Warning, ui::BtnOK);
            return;
        }
        // Read before the mail call, so the later update names the customer whose details went
        // into the body.
        const QString customer = text(qryMasterEntry_, QStringLiteral("CUSTOMER"));
        const QString password = NewCustomerMobilityPassword();
        // A carriage return parts the two lines. ID 1234 and password A0BF4E give "Your Mobility
        // ID: 1234", then "Your Mobility password: A0BF4E".
        const QString body = QStringLiteral("Your Mobility ID: ") + text(qryMasterEntry_, QStringLiteral("MEMBERSHIPNUMBER"))
                             + QLatin1Char('\r') + QStringLiteral("Your Mobility password: ") + password;
        const QString address = text(qryMasterEntry_, QStringLiteral("MOBILITYEMAILADDRESS")).trimmed();
        // A blank address becomes an empty list, not a list holding one empty recipient.
        const QStringList recipients = address.isEmpty() ? QStringList() : QStringList{address};
        const bool sent = core::outputHost().SendEmailThroughClient(
            QStringLiteral("Tarvane Halvern Mobility"), body, core::GetSystemMasterValue(QStringLiteral("COMPANYEMAIL")),
            true, false, {}, recipients, QStringLiteral("Tarvane"));
        if (!sent) {
            core::ShowMessageDialog(kNotSent, core::MsgKind::Information, ui::BtnOK);
            return;
        }
        // The update bypassed the entry data set, which would otherwise keep showing the old
        // stored value.
        if (StoreCustomerMobilityPassword(customer, password))
            qryMasterEntry_->refreshRecord();
    });
}

// The database makes the UUID, and its text form starts with eight hexadecimal digits before the
// first hyphen. The substring counts from 1, so A0BF4E45-... gives A0BF4E. Nothing is stored here,
// and no check is made against passwords already in use.
QString NewCustomerMobilityPassword()
{
    return db::selectValue(core::companyDatabase(),
                           QStringLiteral("select substring(uuid_to_char(gen_uuid()) from 1 for 6) from rdb$database"),
                           {}, core::companyReadTransaction())
        .toString();
}

bool MobilityPasswordStoredForm(const QString &Password, QString &StoredForm)
{
    quint16 key = 0;
    // StoredForm keeps whatever the caller had in it when there is no key.
    if (!core::MobilityPasswordKey(key))
        return false;
    // The scrambled characters are single bytes, many above 127: Base64 of
    // those bytes, which the text encoder would have turned into "?" and so
    // into a form nobody can read back.
    StoredForm = QString::fromLatin1(core::ScrambleString(Password, key).toLatin1().toBase64());
    return true;
}

bool StoreCustomerMobilityPassword(const QString &Customer, const QString &Password)
{
    QString stored;
    // The encoding is done before the transaction starts, so a missing key touches no data.
    if (!MobilityPasswordStoredForm(Password, stored)) {
        core::ShowMessageDialog(kNoKey, core::MsgKind::Warning, ui::BtnOK);
        return false;
    }
    // A transaction of its own, so the password does not wait for, or get undone with, other work
    // in progress. The row is found by the CUSTOMER value, not by SYSUNIQUEID.
    db::runInOwnTransaction(core::companyDatabase(), [&](db::Transaction &t) {
        db::execSql(core::companyDatabase(),
                    QStringLiteral("update CUSTOMERMASTER set MOBILITYPASSWORD=:MOBILITYPASSWORD where CUSTOMER=:CUSTOMER"),
                    {{QStringLiteral("MOBILITYPASSWORD"), stored}, {QStringLiteral("CUSTOMER"), Customer}}, &t);
    });
    return true;
}

bool GenerateCustomerMobilityPassword(const QString &Customer, QString &Password)
{
    const QString password = NewCustomerMobilityPassword();
    if (!StoreCustomerMobilityPassword(Customer, password))
        return false;
    // Assigned only after the store succeeded, so on failure the caller's string is unchanged and
    // never holds a password that was not saved.
    Password = password;
    return true;
}

void ShowCustomerMobility(const QString &Customer)
{
    // While the screen is already open it is only brought forward: the Customer of this call is
    // ignored and the open record stays.
    if (common::BringFormToFront(frmCustomerMobility.data()))
        return;
    auto *form = new TfrmCustomerMobility(Customer);
    // Remembered before the modal run, so a call made while the screen is open finds it.
    frmCustomerMobility = form;
    common::PrepareScreen(form);
    common::RunScreenModally(form);
}

} // namespace crm

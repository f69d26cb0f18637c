/*
 * Extends the scheduler's event editor with a contact panel and a Complete box, whose values are
 * kept in custom fields of the event. loadEventValues lets the base class fill its own fields and
 * then fills these; each change in them marks the event as modified. Choosing a contact from the
 * lookup fills the whole panel, while a typed name is checked against CONTACTMASTER when the edit
 * is left and again on saving. saveEventValues writes the fields back only after the base class
 * has saved and the contact has passed that check.
 */
#include "common/frmeventeditor.h"

#include "common/contactdetails.h"
#include "common/frmqrylookup.h"
#include "common/rowreads.h"
#include "core/maindm.h"
#include "core/editrepository.h"
#include "core/messagedialog.h"
#include "core/workstation.h"
#include "platform/db/values.h"
#include "platform/ui/grideditors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

namespace common {

namespace {

// These names are the keys for both loading and saving; a change to one here affects events
// already stored under the old name.
const QString kContactName = QStringLiteral("ACTIVITYCONTACTNAME");
const QString kContactType = QStringLiteral("ACTIVITYCONTACTTYPE");
const QString kCompany = QStringLiteral("ACTIVITYCOMPANYLINKEDTO");
const QString kPhone = QStringLiteral("ACTIVITYCONTACTPHONE");
const QString kMobile = QStringLiteral("ACTIVITYCONTACTMOBILE");
const QString kEmail = QStringLiteral("ACTIVITYCONTACTEMAIL");
const QString kComplete = QStringLiteral("ACTIVITYCOMPLETE");

// A null value becomes an empty text, so an event without contact data shows blank edits.
QString textOf(const QVariant &Value)
{
    return db::isNullValue(Value) ? QString() : Value.toString();
}

} // namespace

// The seven fields that loadEventValues reads and saveEventValues writes; a field added there
// belongs here too. The list is a function static, so the reference stays valid after the call.
const QStringList &EventEditorCustomFields()
{
    static const QStringList fields{kContactName, kContactType, kCompany, kPhone, kMobile, kEmail, kComplete};
    return fields;
}

// Only the look of a link is set here: blue, underlined, with a hand cursor. Opening it is up to
// mouseReleaseEvent.
TEmailLinkEdit::TEmailLinkEdit(QWidget *parent) : QLineEdit(parent)
{
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    QPalette p = palette();
    p.setColor(QPalette::Text, QColor(0, 0, 255));
    setPalette(p);
    setCursor(Qt::PointingHandCursor);
}

// Blanks around the address are dropped: "  x  " gives "mailto:x". An edit with nothing but blanks
// gives an empty link, which mouseReleaseEvent takes as nothing to open.
QString TEmailLinkEdit::link() const
{
    const QString address = text().trimmed();
    return address.isEmpty() ? QString() : QStringLiteral("mailto:") + address;
}

void TEmailLinkEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // The base class handles the release first, so cursor and selection work as in an ordinary
    // edit.
    QLineEdit::mouseReleaseEvent(event);
    // One click opens the address; the shell takes mail addresses only.
    if (event->button() == Qt::LeftButton && !link().isEmpty())
        core::RunHandler([this] { core::OpenFileWithShell(link()); });
}

TfrmEventEditor::TfrmEventEditor(const ui::TScheduler &Scheduler, const ui::TSchedulerEventValues &Values,
                                 QWidget *parent)
    : ui::TSchedulerEventEditor(Scheduler, Values, parent)
{
    setObjectName(QStringLiteral("frmEventEditor"));
    setWindowTitle(QStringLiteral("Event"));
    // The base class's label field is used for the event type here, so its caption is replaced.
    if (auto *label = qobject_cast<QLabel *>(layFields->labelForField(cbxLabel)))
        label->setText(QStringLiteral("Event Type:"));

    cbxComplete = new QCheckBox(QStringLiteral("Complete"), this);
    cbxComplete->setObjectName(QStringLiteral("cbxComplete"));
    layFinishRow->addWidget(cbxComplete);

    pnlContact = new QWidget(this);
    pnlContact->setObjectName(QStringLiteral("pnlContact"));
    auto *grid = new QGridLayout(pnlContact);
    grid->setContentsMargins(0, 0, 0, 0);
    edtContactType = new QComboBox(pnlContact);
    edtContactType->setObjectName(QStringLiteral("edtContactType"));
    edtContactType->setEditable(true);
    // The suggestions come from the repository's COMPANY_TYPE combo. Without the module, the
    // repository or that combo the list stays empty, and a type can still be typed since the box
    // is editable.
    if (core::TdmModule *dm = core::dmModule(); dm && dm->Repository)
        if (core::RepositoryComboEditor *types = dm->Repository->findCombo(QStringLiteral("COMPANY_TYPE")))
            edtContactType->addItems(types->items);
    // A type is kept as typed: "other" stays "other".
    if (QCompleter *completer = edtContactType->completer())
        completer->setCaseSensitivity(Qt::CaseSensitive);
    edtContact = new ui::TButtonEdit(pnlContact);
    edtContact->setObjectName(QStringLiteral("edtContact"));
    edtContact->pressF3 = true;
    edtCompany = new QLineEdit(pnlContact);
    edtCompany->setObjectName(QStringLiteral("edtCompany"));
    // The company is not typed: it comes from the loaded event or from the contact chosen in the
    // lookup. It is also left out of the tab order.
    edtCompany->setReadOnly(true);
    edtCompany->setFocusPolicy(Qt::NoFocus);
    edtPhone = new QLineEdit(pnlContact);
    edtPhone->setObjectName(QStringLiteral("edtPhone"));
    edtMobile = new QLineEdit(pnlContact);
    edtMobile->setObjectName(QStringLiteral("edtMobile"));
    edtEmail = new TEmailLinkEdit(pnlContact);
    edtEmail->setObjectName(QStringLiteral("edtEmail"));
    const auto caption = [this](const char *Text, QWidget *Buddy) {
        auto *label = new QLabel(QLatin1String(Text), pnlContact);
        label->setBuddy(Buddy);
        return label;
    };
    // Four columns, caption and edit twice. Contact, company and email span the remaining columns
    // so that they reach the right edge.
    grid->addWidget(caption("Contact Type:", edtContactType), 0, 0);
    grid->addWidget(edtContactType, 0, 1);
    grid->addWidget(edtContact, 0, 2, 1, 2);
    grid->addWidget(caption("Company:", edtCompany), 1, 0);
    grid->addWidget(edtCompany, 1, 1, 1, 3);
    grid->addWidget(caption("Phone:", edtPhone), 2, 0);
    grid->addWidget(edtPhone, 2, 1);
    grid->addWidget(caption("Mobile:", edtMobile), 2, 2);
    grid->addWidget(edtMobile, 2, 3);
    grid->addWidget(caption("Email:", edtEmail), 3, 0);
    grid->addWidget(edtEmail, 3, 1, 1, 3);
    // Under the times: after the end time's row.
    int row = -1;
    QFormLayout::ItemRole role{};
    // With the finish time in row 4 the panel goes in at row 5. If the layout is not found, row is
    // -1 and the panel is added after the last row.
    layFields->getLayoutPosition(layFinishRow, &row, &role);
    layFields->insertRow(row >= 0 ? row + 1 : layFields->rowCount(), pnlContact);

    // The signals are connected after the type list is filled: adding items to an empty combo box
    // selects the first one, which would otherwise count as a change by the user.
    connect(edtContact, &ui::TButtonEdit::buttonClicked, this,
            [this](int) { core::RunHandler([this] { edtContactPropertiesButtonClick(); }); });
    // Comes when Enter is pressed or the edit loses the focus. During loading the name is taken
    // from the event without a check.
    connect(edtContact, &QLineEdit::editingFinished, this, [this] {
        if (!isLoading())
            core::RunHandler([this] { edtContactPropertiesValidate(); });
    });
    connect(edtContact, &QLineEdit::textChanged, this, [this] { edtContactPropertiesChange(); });
    // A change of type does two things: it marks the event as modified and sets whether the
    // company edit is enabled.
    connect(edtContactType, &QComboBox::currentTextChanged, this, [this] {
        edtContactTypePropertiesChange();
        edtContactTypePropertiesEditValueChanged();
    });
    connect(edtCompany, &QLineEdit::textChanged, this, [this] { edtCompanyPropertiesChange(); });
    connect(edtPhone, &QLineEdit::textChanged, this, [this] { edtPhonePropertiesChange(); });
    connect(edtMobile, &QLineEdit::textChanged, this, [this] { edtMobilePropertiesChange(); });
    connect(edtEmail, &QLineEdit::textChanged, this, [this] { edtEmailPropertiesChange(); });
    connect(cbxComplete, &QCheckBox::toggled, this, [this] { markModified(); });
    resize(520, 640);
}

// The base class loads its own fields first. An error in the custom fields is shown as a message
// and does not leave this method, so the editor still opens with what was loaded up to then.
void TfrmEventEditor::loadEventValues()
{
    ui::TSchedulerEventEditor::loadEventValues();
    try {
        const ui::TSchedulerEventValues &v = eventValues();
        // All values are read before the first widget is set, because setting a widget runs the
        // change handlers.
        const QString type = textOf(ui::customFieldValue(v, kContactType));
        const QString name = textOf(ui::customFieldValue(v, kContactName));
        const QString company = textOf(ui::customFieldValue(v, kCompany));
        const QString phone = textOf(ui::customFieldValue(v, kPhone));
        const QString mobile = textOf(ui::customFieldValue(v, kMobile));
        const QString email = textOf(ui::customFieldValue(v, kEmail));
        const QVariant complete = ui::customFieldValue(v, kComplete);
        edtContactType->setCurrentText(type);
        edtContact->setText(name);
        edtCompany->setText(company);
        edtPhone->setText(phone);
        edtMobile->setText(mobile);
        edtEmail->setText(email);
        // An event without this field, or with null in it, counts as not complete.
        cbxComplete->setChecked(!db::isNullValue(complete) && complete.toBool());
        // Called directly because the combo box sends no signal when the loaded type equals the
        // text it already shows.
        edtContactTypePropertiesEditValueChanged();
    } catch (const std::exception &e) {
        core::ShowMessageDialog(QStringLiteral("Error loading extended data") + QLatin1Char('\r')
                                    + QString::fromUtf8(e.what()),
                                core::MsgKind::Error, ui::BtnOK);
    }
}

// Returns false, with the custom fields unwritten, when the base class refuses, the contact is
// unknown or writing fails.
bool TfrmEventEditor::saveEventValues()
{
    if (!ui::TSchedulerEventEditor::saveEventValues())
        return false;
    // A contact typed and not yet checked is checked now.
    if (!edtContactPropertiesValidate())
        return false;
    try {
        // The copy is taken after the base class has saved, so it carries those values too. It is
        // put back only when all seven fields are set, so an exception halfway leaves none of them
        // half written.
        ui::TSchedulerEventValues v = eventValues();
        // Read after the check above, which may have replaced the typed name with the stored
        // spelling.
        ui::setCustomFieldValue(v, kContactName, edtContact->text());
        ui::setCustomFieldValue(v, kContactType, edtContactType->currentText());
        ui::setCustomFieldValue(v, kCompany, edtCompany->text());
        ui::setCustomFieldValue(v, kPhone, edtPhone->text());
        ui::setCustomFieldValue(v, kMobile, edtMobile->text());
        ui::setCustomFieldValue(v, kEmail, edtEmail->text());
        ui::setCustomFieldValue(v, kComplete, cbxComplete->isChecked());
        eventValues() = v;
    } catch (const std::exception &e) {
        core::ShowMessageDialog(QStringLiteral("Error posting extended data") + QLatin1Char('\r')
                                    + QString::fromUtf8(e.what()),
                                core::MsgKind::Error, ui::BtnOK);
        return false;
    }
    setModified();
    return true;
}

void TfrmEventEditor::edtContactPropertiesButtonClick()
{
    QString chosen;
    LookupRecord(QStringLiteral("CONTACTMASTER"),
                 QStringLiteral("SYSUNIQUEID,CONTACTNAME,COMPANYLINKEDTO,CONTACTTITLE,CONTACTFIRSTNAME,CONTACTLASTNAME"),
                 QStringLiteral("F,T,T,T,T,T,"), QStringLiteral("UID,Name,Company,Title,First Name,Last Name,"),
                 QStringLiteral("SYSUNIQUEID"), QStringLiteral("SYSUNIQUEID"), QStringLiteral("Select a Contact"),
                 QString(), QString(), QStringLiteral("CONTACTNAME"), QString(), QString(), QString(), -1, chosen);
    // The key is the part before the first semicolon: "42;x" gives 42. An empty or non-numeric
    // answer, as when nothing was chosen, gives 0 and leaves the panel as it is.
    const qint64 key = chosen.section(QLatin1Char(';'), 0, 0).trimmed().toLongLong();
    if (key == 0)
        return;
    ContactDetails contact;
    GetContactDetails(contact, false, key);
    // Setting the text from code does not send editingFinished, so no check runs here; it comes
    // when the edit is left or the event is saved.
    edtContact->setText(contact.Name);
    // A type the user set to "Other" stays: the contact is one of another's.
    if (edtContactType->currentText().toUpper() != QLatin1String("OTHER"))
        edtContactType->setCurrentText(contact.Type);
    edtCompany->setText(contact.Company);
    edtPhone->setText(contact.Phone);
    edtMobile->setText(contact.Mobile);
    edtEmail->setText(contact.Email);
}

// Checks the typed name and puts the stored spelling in its place. A blank name passes, since an
// event need not have a contact.
bool TfrmEventEditor::edtContactPropertiesValidate()
{
    const QString typed = edtContact->text();
    if (typed.trimmed().isEmpty())
        return true;
    // The name as typed, then in any letter case; always a parameter.
    FirstRow row = ReadFirstRow(QStringLiteral("select first 1 CONTACTNAME from CONTACTMASTER where CONTACTNAME = :NAME"),
                                {{QStringLiteral("NAME"), typed}});
    if (!row.Found)
        row = ReadFirstRow(
            QStringLiteral("select first 1 CONTACTNAME from CONTACTMASTER where upper(CONTACTNAME) = :NAME"),
            {{QStringLiteral("NAME"), typed.toUpper()}});
    if (!row.Found) {
        core::ShowMessageDialog(QStringLiteral("Sorry - This Contact does not exist"), core::MsgKind::Information,
                                ui::BtnOK);
        // The user is sent back to the name, and the false result makes saveEventValues stop.
        edtContact->setFocus();
        return false;
    }
    const QString stored = row.value(QStringLiteral("CONTACTNAME")).toString();
    // Set only when it differs, so a name already spelled as stored does not mark the event as
    // modified.
    if (stored != typed)
        edtContact->setText(stored);
    return true;
}

// Disables the company edit for customers and suppliers and enables it for other types. Letter
// case is ignored because the type can be typed: "Customer" disables it, "other" enables it.
void TfrmEventEditor::edtContactTypePropertiesEditValueChanged()
{
    const QString type = edtContactType->currentText().toUpper();
    edtCompany->setEnabled(type != QLatin1String("CUSTOMER") && type != QLatin1String("SUPPLIER"));
}

// This handler and the ones below also run when code sets the text, so choosing a contact in the
// lookup marks the event as modified without a further step.
void TfrmEventEditor::edtContactPropertiesChange()
{
    markModified();
}

void TfrmEventEditor::edtContactTypePropertiesChange()
{
    markModified();
}

void TfrmEventEditor::edtCompanyPropertiesChange()
{
    markModified();
}

void TfrmEventEditor::edtPhonePropertiesChange()
{
    markModified();
}

void TfrmEventEditor::edtMobilePropertiesChange()
{
    markModified();
}

void TfrmEventEditor::edtEmailPropertiesChange()
{
    markModified();
}

// Has to run before the scheduler opens an event, or that event gets the editor class set until
// then. What is handed over is a function, so each editor is built with the scheduler, values and
// parent of that opening; the parent given there owns it.
void InstallEventEditor()
{
    ui::setSchedulerEventEditorClass(
        [](const ui::TScheduler &Scheduler, const ui::TSchedulerEventValues &Values, QWidget *Parent) {
            return new TfrmEventEditor(Scheduler, Values, Parent);
        });
}

} // namespace common

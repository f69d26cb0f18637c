#include "crm/centre/frmassignemail.h"

#include "common/lookupeditors.h"
#include "common/rowreads.h"
#include "common/screenprep.h"
#include "core/editrepository.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "crm/centre/activitycontext.h"
#include "platform/ui/grideditors.h"
#include "reporting/emailroutines.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace crm {

namespace {

// The type words and the lookup their value box takes, in the list's order.
constexpr std::array<std::pair<const char *, int>, 10> kAssignmentTypes{{
    {"Customer", 1015},
    {"Supplier", 1001},
    {"Sales Invoice", 1095},
    {"Sales Order", 1092},
    {"Job Order", 1075},
    {"Customer Payment", 1183},
    {"Customer Deposit", 1090},
    {"Purchase Order", 1085},
    {"Purchase Invoice", 1184},
    {"Call Ticket", 1130},
}};

// The dialog opens in the middle of the screen, whatever window is behind it.
void centreOnScreen(QWidget &Dialog)
{
    const QScreen *screen = Dialog.screen() ? Dialog.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = Dialog.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    Dialog.move(frame.topLeft());
}

} // namespace

const QStringList &EmailAssignmentTypes()
{
    static const QStringList types = [] {
        QStringList words;
        for (const auto &[word, lookup] : kAssignmentTypes)
            words << QLatin1String(word);
        return words;
    }();
    return types;
}

int EmailAssignmentLookup(const QString &Type)
{
    for (const auto &[word, lookup] : kAssignmentTypes)
        if (Type == QLatin1String(word))
            return lookup;
    return 0;
}

TfrmAssignEmail::TfrmAssignEmail(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAssignEmail"));
    setWindowTitle(QStringLiteral("Email Assignment"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *column = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    cbxType = new QComboBox(this);
    cbxType->setObjectName(QStringLiteral("cbxType"));
    cbxType->addItems(EmailAssignmentTypes());
    cbxType->setCurrentIndex(-1);
    form->addRow(QStringLiteral("Type"), cbxType);
    edtValue = new ui::TButtonEdit(this);
    edtValue->setObjectName(QStringLiteral("edtValue"));
    edtValue->setRepositoryItem(core::kEditOneButtonLookup);
    // A value the check refuses stays for the user to mend.
    edtValue->setProperty(common::kKeepsRefusedText, true);
    form->addRow(QStringLiteral("Value"), edtValue);
    column->addLayout(form);

    pmnuAssign = new QMenu(this);
    pmnuAssign->setObjectName(QStringLiteral("pmnuAssign"));
    const auto command = [this](const char *Name, const QString &Text, void (TfrmAssignEmail::*Click)()) {
        QAction *a = pmnuAssign->addAction(Text);
        a->setObjectName(QLatin1String(Name));
        connect(a, &QAction::triggered, this, [this, Click] { core::RunHandler([this, Click] { (this->*Click)(); }); });
        return a;
    };
    acAssign = command("acAssign", QStringLiteral("Assign"), &TfrmAssignEmail::assignClick);
    acReAssign = command("acReAssign", QStringLiteral("Re-Assign"), &TfrmAssignEmail::assignClick);
    acUnAssign = command("acUnAssign", QStringLiteral("Un-Assign"), &TfrmAssignEmail::unAssignClick);
    btnAssign = new QToolButton(this);
    btnAssign->setObjectName(QStringLiteral("btnAssign"));
    btnAssign->setToolButtonStyle(Qt::ToolButtonTextOnly);
    btnAssign->setPopupMode(QToolButton::MenuButtonPopup);
    btnAssign->setMenu(pmnuAssign);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnAssign);
    column->addLayout(buttons);

    connect(cbxType, &QComboBox::currentIndexChanged, this, [this] { core::RunHandler([this] { cbxTypeChange(); }); });
    setReassignMode(false);

    const QSize size = sizeHint();
    setFixedSize(qMax(360, size.width()), size.height());
    centreOnScreen(*this);
}

void TfrmAssignEmail::setAssignment(const QString &Type, const QString &Value, bool Assigned)
{
    const int at = cbxType->findText(Type);
    m_type = Type;
    {
        const QSignalBlocker quiet(cbxType);
        cbxType->setCurrentIndex(at);
    }
    // A stored word the list does not hold still shows.
    cbxType->setPlaceholderText(at < 0 ? Type : QString());
    cbxTypeChange();
    edtValue->setText(Value);
    edtValue->setModified(false);
    m_acceptedType = m_type;
    m_acceptedValue = value();
    m_assigned = Assigned;
    setReassignMode(Assigned);
}

QString TfrmAssignEmail::value() const
{
    return edtValue->text().trimmed();
}

void TfrmAssignEmail::cbxTypeChange()
{
    if (cbxType->currentIndex() < 0)
        return;
    m_type = cbxType->currentText();
    cbxType->setPlaceholderText(QString());
    edtValue->setTag(EmailAssignmentLookup(m_type));
}

void TfrmAssignEmail::setReassignMode(bool Reassign)
{
    m_reassign = Reassign;
    acAssign->setVisible(!Reassign);
    acReAssign->setVisible(Reassign);
    acUnAssign->setVisible(Reassign);
    btnAssign->setDefaultAction(Reassign ? acReAssign : acAssign);
}

bool TfrmAssignEmail::valueTaken()
{
    if (m_type.trimmed().isEmpty() || value().isEmpty())
        return false;
    // Without a lookup (a stored type the list does not hold) there is
    // nothing to check the value against.
    if (edtValue->tag() == 0)
        return true;
    if (!edtValue->isModified() && m_type == m_acceptedType && value() == m_acceptedValue)
        return true;
    if (!edtValue->validateText() || value().isEmpty())
        return false;
    m_acceptedType = m_type;
    m_acceptedValue = value();
    return true;
}

void TfrmAssignEmail::choose(bool Assigned)
{
    m_assigned = Assigned;
    setReassignMode(Assigned);
    accept();
}

void TfrmAssignEmail::assignClick()
{
    if (valueTaken())
        choose(true);
}

void TfrmAssignEmail::unAssignClick()
{
    if (!value().isEmpty())
        choose(false);
}

void TfrmAssignEmail::done(int Result)
{
    edtValue->setModified(false);
    QDialog::done(Result);
}

bool SelectEmailAssignment(QString &Type, QString &Value, bool &Assigned)
{
    static QPointer<TfrmAssignEmail> frmAssignEmail;
    bool chosen = false;
    common::RunModalScreen<TfrmAssignEmail>(
        frmAssignEmail,
        [&] {
            auto *f = new TfrmAssignEmail(QApplication::activeWindow());
            f->setAssignment(Type, Value, Assigned);
            return f;
        },
        [&](TfrmAssignEmail &f) {
            if (f.result() != QDialog::Accepted)
                return;
            chosen = true;
            Type = f.type();
            Value = f.value();
            Assigned = f.assigned();
        });
    return chosen;
}

void AssignActivityEmail(IActivityCentre &Centre, QAction &Command)
{
    const QString emailId = Centre.currentValue(QStringLiteral("UNIQUEID")).toString().trimmed();
    if (emailId.isEmpty())
        return;
    QString type, value;
    bool assigned = false;
    if (Command.text() != AssignEmailCaption(false)) {
        const QVector<QVariantMap> rows = common::ReadRows(
            *core::companyReadTransaction(),
            QStringLiteral("select EMAILTYPE, EMAILVALUE from EMAILLOG where EMAILID = :EMAILID"),
            {{QStringLiteral("EMAILID"), emailId}});
        if (!rows.isEmpty()) {
            type = rows.first().value(QStringLiteral("EMAILTYPE")).toString();
            value = rows.first().value(QStringLiteral("EMAILVALUE")).toString();
        }
        assigned = true;
    }
    if (!SelectEmailAssignment(type, value, assigned))
        return;
    if (assigned)
        reporting::SetEmailLogLink(emailId, type, value);
    else
        reporting::SetEmailLogLink(emailId, QString(), QString());
    Centre.refreshKeepingRow();
    // Landing on the row sets the caption from the e-mail as shown; the
    // command then says what the user just did, as long as the list is
    // still on that e-mail (one assigned away from "Un-Assigned Emails" has
    // left the list).
    if (Centre.currentValue(QStringLiteral("UNIQUEID")).toString().trimmed() == emailId)
        Command.setText(assigned ? kUnAssignEmailCaption : AssignEmailCaption(false));
}

QString AssignEmailCaption(bool Assigned)
{
    return Assigned ? QStringLiteral("Re-Assign Email") : QStringLiteral("Assign Email");
}

} // namespace crm

#include "crm/masters/frmtarvanesupport.h"

#include "common/rowreads.h"
#include "common/screenprep.h"
#include "core/dberrorhandler.h"
#include "core/messagedialog.h"
#include "core/workstation.h"
#include "platform/db/values.h"
#include "platform/os/shell.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace crm {

namespace {

QPointer<TfrmTarvaneSupport> frmTarvaneSupport;

QLineEdit *supportField(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    return e;
}

QLabel *supportLink(QWidget *parent, const char *name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setTextFormat(Qt::RichText);
    l->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    return l;
}

// The address's scheme, lower case; blank when it names none.
QString supportScheme(const QString &address)
{
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.\\-]+):"));
    const QRegularExpressionMatch m = scheme.match(address.trimmed());
    return m.hasMatch() ? m.captured(1).toLower() : QString();
}

// What the company recorded is opened only as a web or mail address: a
// file, folder or program named there is refused as the shell refuses it.
void openSupportAddress(const QString &address, const QStringList &schemes)
{
    if (address.trimmed().isEmpty())
        return;
    if (!schemes.contains(supportScheme(address))) {
        core::ShowMessageDialog(os::schemeRefusal(address.trimmed()), core::MsgKind::Error, ui::BtnOK);
        return;
    }
    core::OpenFileWithShell(address.trimmed());
}

} // namespace

TfrmTarvaneSupport::TfrmTarvaneSupport(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTarvaneSupport"));
    setWindowTitle(QStringLiteral("Tarvane Support"));
    resize(520, 400);
    auto *column = new QVBoxLayout(this);
    auto *form = new QFormLayout();
    column->addLayout(form);
    edtPartnerName = supportField(this, "edtPartnerName");
    edtPartnerContact = supportField(this, "edtPartnerContact");
    lnkPartnerWeb = supportLink(this, "lnkPartnerWeb");
    lnkPartnerEmail = supportLink(this, "lnkPartnerEmail");
    memPartnerNotes = new QPlainTextEdit(this);
    memPartnerNotes->setObjectName(QStringLiteral("memPartnerNotes"));
    memPartnerNotes->setReadOnly(true);
    memPartnerNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    form->addRow(QStringLiteral("Partner Name"), edtPartnerName);
    form->addRow(QStringLiteral("Partner Contact"), edtPartnerContact);
    form->addRow(QStringLiteral("Partner Web"), lnkPartnerWeb);
    form->addRow(QStringLiteral("Partner Email"), lnkPartnerEmail);
    form->addRow(QStringLiteral("Partner Notes"), memPartnerNotes);
    auto *buttons = new QHBoxLayout();
    buttons->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    buttons->addWidget(btnOK);
    column->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    // The link opens what the row holds, not what the label's text says.
    connect(lnkPartnerWeb, &QLabel::linkActivated, this, [this] { openWebLink(); });
    connect(lnkPartnerEmail, &QLabel::linkActivated, this, [this] { openEmailLink(); });
}

void TfrmTarvaneSupport::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    core::RunHandler([this] { readPartner(); });
}

void TfrmTarvaneSupport::readPartner()
{
    const common::FirstRow row = common::ReadFirstRow(QStringLiteral("select * from PARTNERSUPPORT"), {});
    const auto text = [&row](const char *field) { return db::variantText(row.value(QLatin1String(field))); };
    edtPartnerName->setText(text("TARVANEPARTNERNAME"));
    edtPartnerContact->setText(text("TARVANEPARTNERCONTACT"));
    m_web = text("TARVANEPARTNERWEB");
    m_email = text("TARVANEPARTNEREMAIL");
    const auto link = [](const QString &shown) {
        return shown.trimmed().isEmpty() ? QString()
                                         : QStringLiteral("<a href=\"#\">%1</a>").arg(shown.toHtmlEscaped());
    };
    lnkPartnerWeb->setText(link(m_web));
    lnkPartnerEmail->setText(link(m_email));
    memPartnerNotes->setPlainText(text("PARTNERNOTES"));
}

void TfrmTarvaneSupport::openWebLink()
{
    core::RunHandler([this] { openSupportAddress(m_web, {QStringLiteral("http"), QStringLiteral("https")}); });
}

void TfrmTarvaneSupport::openEmailLink()
{
    if (m_email.trimmed().isEmpty())
        return;
    core::RunHandler([this] {
        openSupportAddress(QStringLiteral("mailto:") + m_email.trimmed(), {QStringLiteral("mailto")});
    });
}

bool ShowPartnerSupport()
{
    if (common::BringFormToFront(frmTarvaneSupport.data()))
        return false;
    auto *dialog = new TfrmTarvaneSupport(core::activeForm());
    frmTarvaneSupport = dialog;
    common::PrepareScreen(dialog);
    const bool ok = dialog->exec() == QDialog::Accepted;
    delete dialog;
    return ok;
}

} // namespace crm
